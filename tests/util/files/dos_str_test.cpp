#include "util/files/dos_str.h"

#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "common/legacy_bytes.h"
#include "util/core/cipher.h"
#include "util/core/global_vars.h"
#include "util/core/runtime_env.h"
#include "util/core/texts.h"
#include "util/core/ui_bridge.h"
#include "util/files/file_utils.h"

namespace tarvik {
namespace {

namespace fs = std::filesystem;
const std::string kData = std::string(TARVIK_TEST_DATA_DIR);

std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

void Spit(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out << bytes;
}

class DOSStrFile : public ::testing::Test {
 protected:
  void SetUp() override {
    fDir = fs::temp_directory_path() / ("tarvik_dos_" + std::to_string(::getpid()) + "_" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(fDir);
    fs::create_directories(fDir);
    SetOpenRetryDelay(std::chrono::milliseconds(10));
  }
  void TearDown() override {
    fs::remove_all(fDir);
    SetOpenRetryDelay(std::chrono::milliseconds(1000));
  }
  std::string Path(const std::string& name) const { return (fDir / name).string(); }
  int FilesInDir() const {
    int n = 0;
    for (auto it = fs::directory_iterator(fDir); it != fs::directory_iterator(); ++it) ++n;
    return n;
  }
  fs::path fDir;
};

TEST(DOSStr, ReadLinesWithEveryLineEnd) {
  auto s = TDOSStr::FromString(
      "\xEF\xBB\xBF"
      "a  \r\nb;/ \nc\rd");
  EXPECT_EQ(s->ReadLn(0, kStripSpaces), "a");
  EXPECT_EQ(s->ReadLn(0, kStripSpacesSlashSemicolon), "b");
  EXPECT_EQ(s->ReadLn(), "c");
  EXPECT_FALSE(s->EndFile());
  EXPECT_EQ(s->ReadLn(), "d");
  EXPECT_TRUE(s->EndFile());
  EXPECT_EQ(s->NoLigne, 4);
  EXPECT_EQ(s->ReadLn(), "");  // at the end: empty, not counted
  EXPECT_EQ(s->NoLigne, 4);
}

// Each fixture holds the same kind of text in another encoding; every one reads back as UTF-8 lines.
TEST(DOSStr, EncodingsFoundFromTheMark) {
  struct Case {
    const char* file;
    tDOSEncoding encoding;
    int bom;
    const char* line1;
    const char* line2;
  };
  const Case cases[] = {
      {"stream_utf8_bom.txt", dosUTF8, 3, "h\xC3\xA9llo", "w\xC3\xB6rld"},
      {"stream_utf16le.txt", dosUTF16LE, 2, "ab", "\xC3\xA9\xE2\x82\xAC"},
      {"stream_utf16be.txt", dosUTF16BE, 2, "ab", "\xC3\xA9\xE2\x82\xAC"},
      {"stream_cp1252.txt", dosANSI, 0, "caf\xC3\xA9 \xE2\x82\xAC", "second"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    TDOSStr s(kData + "/" + c.file, dosRead);
    ASSERT_EQ(s.IOError, 0);
    EXPECT_EQ(s.Encoding, c.encoding);
    EXPECT_EQ(s.BomLength(), c.bom);
    EXPECT_EQ(s.ReadLn(), c.line1);
    EXPECT_EQ(s.ReadLn(), c.line2);
    EXPECT_TRUE(s.EndFile());
  }
}

// A UTF-16 file cut after an odd number of bytes once returned empty lines forever without moving on, so every
// reader looping to the end of the stream hung. The stray byte ends the stream like the end of the data.
TEST(DOSStr, Utf16CutAfterAnOddByteEnds) {
  struct Case {
    std::string bytes;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {std::string("\xFE\xFF\x41", 3), {}},
      {std::string("\xFF\xFE\x41", 3), {}},
      {std::string("\xFE\xFF\x00\x61\x00\x0A\x00", 7), {"a"}},
      {std::string("\xFF\xFE\x61\x00\x62\x00\x63", 7), {"ab"}},
  };
  for (const Case& c : cases) {
    auto s = TDOSStr::FromBytes(c.bytes);
    std::vector<std::string> got;
    std::string line;
    while (s->ReadLine(line) && got.size() < 10) got.push_back(line);
    EXPECT_EQ(got, c.lines);
    EXPECT_TRUE(s->EndFile());
    EXPECT_EQ(s->ReadLn(), "");
  }
}

TEST(DOSStr, CrRunsAndLoneCrEndLines) {
  TDOSStr s(kData + "/stream_line_ends.txt", dosRead);  // "abc" CR CR LF "x" CR "y" LF "z"
  std::string line;
  std::vector<std::string> got;
  while (s.ReadLine(line)) got.push_back(line);
  EXPECT_EQ(got, (std::vector<std::string>{"abc", "x", "y", "z"}));
}

// A file ending its lines by CR alone keeps its empty lines; CRs before a LF are one line end.
TEST(DOSStr, CrOnlyFilesKeepTheirEmptyLines) {
  struct TCase {
    std::string Text;
    std::vector<std::string> Lines;
  };
  for (const TCase& c : {TCase{"abc\r\rx", {"abc", "", "x"}}, TCase{"abc\r\r\nx", {"abc", "x"}},
                         TCase{"a\r\r\r", {"a", "", ""}}, TCase{"a\r\n\r\nb", {"a", "", "b"}}}) {
    auto s = TDOSStr::FromString(c.Text);
    std::string line;
    std::vector<std::string> got;
    while (s->ReadLine(line)) got.push_back(line);
    EXPECT_EQ(got, c.Lines) << c.Text.size();
  }
}

// A failed read stays in IOError for the caller who tests it after a block of reads; the line end written
// follows the two line-end characters.
TEST(DOSStr, AFailedReadStaysReportedAndTheLineEndIsTheStreamsOwn) {
  auto r = TDOSStr::FromString("ab");
  r->ReadCharsUpToNull();  // no zero byte: a record that ends early
  EXPECT_EQ(r->IOError, 9);
  auto t = TDOSStr::FromString("abc\r\ndef");
  std::string line;
  t->ReadLine(line);
  t->IOError = 9;
  EXPECT_TRUE(t->ReadLine(line));
  EXPECT_EQ(line, "def");
  EXPECT_EQ(t->IOError, 9);
  auto w = TDOSStr::FromString("", dosCreate);
  w->WriteMark = false;
  w->CarF1 = 0;
  w->WriteLn("x", -1);
  w->CarF1 = u'\r';
  w->CarF2 = u'\n';
  w->WriteLn("y", -1);
  EXPECT_EQ(w->Text(), "x\ny\r\n");
}

TEST(DOSStr, LineLimitReturnsTheRestNext) {
  struct Case {
    std::string text;
    std::vector<std::string> lines;
    bool tooLong;
  };
  const std::string l25 = "abcdefghijklmnopqrstuvwxy";
  const Case cases[] = {
      {l25 + "\n", {"abcdefghij", "klmnopqrst", "uvwxy"}, true},
      {"123456789\nz", {"123456789", "z"}, false},
      {"123456789\rz", {"123456789", "z"}, false},
      {"123456789\r\nz", {"123456789", "z"}, false},
      {"1234567890\nz", {"1234567890", "", "z"}, true},
      // Characters, not bytes: five two-byte letters and five ASCII letters fit.
      {"\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9"
       "abcd\n",
       {"\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9"
        "abcd"},
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    auto s = TDOSStr::FromString(c.text);
    s->NByteMax = 10;
    std::vector<std::string> got;
    std::string line;
    bool flagged = false;
    while (s->ReadLine(line)) {
      got.push_back(line);
      if (got.size() == 1) flagged = s->IOError == kIOErrLineTooLong;
    }
    EXPECT_EQ(got, c.lines);
    EXPECT_EQ(flagged, c.tooLong);
    EXPECT_EQ(s->IOError, c.tooLong ? kIOErrLineTooLong : 0);  // later reads do not clear it
  }
}

TEST(DOSStr, UnreadPeekAndSeek) {
  auto s = TDOSStr::FromString("one\r\ntwo\r\nthree;/ \r\nfour\\\r\nfive\r\n");
  s->ReadLn();
  int64_t p = s->Position();
  EXPECT_EQ(s->ReadLn(), "two");
  EXPECT_TRUE(s->UnreadLine());
  EXPECT_FALSE(s->UnreadLine());
  EXPECT_EQ(s->NoLigne, 1);
  EXPECT_EQ(s->Position(), p);
  EXPECT_EQ(s->ReadNextLn(), "two");
  EXPECT_EQ(s->ReadNextLns(2), "two\r\nthree");
  EXPECT_EQ(s->NoLigne, 1);
  EXPECT_EQ(s->Position(), p);
  EXPECT_EQ(s->ReadLineUpToCLn(), "twothree;/ four\\");
  EXPECT_EQ(s->ReadLineUpToCLn(), "five");  // no backslash: stops at the end
  s->Seek(0);
  EXPECT_EQ(s->ReadLn(), "one");
}

TEST(DOSStr, WriteLnForms) {
  auto s = TDOSStr::FromString({}, dosCreate);
  EXPECT_EQ(s->WriteLn("a", 0), 4);
  EXPECT_EQ(s->WriteLn("a", -1), 3);
  EXPECT_EQ(s->WriteLn("ab", 5), 8);
  EXPECT_EQ(s->WriteLn("abcdef", 2), 9);  // a fixed-width record is never cut
  EXPECT_EQ(s->Text(), "a;\r\na\r\nab   /\r\nabcdef/\r\n");
  EXPECT_EQ(s->NoLigne, 4);
  auto r = TDOSStr::FromString(s->TakeText());
  EXPECT_EQ(r->ReadLn(), "a;");
  r->ReadLn();
  EXPECT_EQ(r->ReadLn(5), "ab");  // fixed-width: blanks cut, record end checked
  EXPECT_EQ(r->IOError, 0);
  EXPECT_EQ(r->WriteLn("y"), 0);  // a read stream refuses writes
  EXPECT_EQ(r->IOError, kIOErrNotOpenForOutput);
}

TEST(DOSStr, SafeFieldsRoundTrip) {
  auto s = TDOSStr::FromString({}, dosCreate);
  s->WriteFieldSafe("a;;b", ';');
  s->WriteFieldPair("name", "x,y:z", ';', "  ");
  EXPECT_EQ(s->Text(),
            "a[separator_semicolon][separator_semicolon]b;  name;x[separator_comma]y[separator_colon]z;\r\n");
  auto r = TDOSStr::FromString(s->TakeText());
  EXPECT_EQ(r->ReadFieldSafe(';', 1000), "a;;b");
  std::string f1, f2;
  r->ReadFieldPair(f1, f2, ';', 1000);
  EXPECT_EQ(f1, "name");
  EXPECT_EQ(f2, "x,y:z");
  auto any = TDOSStr::FromString("k:v,w;");
  EXPECT_EQ(any->ReadFieldSafe(0, 100), "k");
  EXPECT_EQ(any->ReadFieldSafe(0, 100), "v");
  EXPECT_EQ(any->ReadField(';', 100), "w");
}

TEST(DOSStr, Real48KnownBytes) {
  struct Case {
    double value;
    uint8_t bytes[6];
  };
  // Bytes of the 6-byte real: exponent + 129, then the mantissa without its leading 1, sign in the top bit.
  const Case cases[] = {
      {0.0, {0, 0, 0, 0, 0, 0}},          {1.0, {0x81, 0, 0, 0, 0, 0}},
      {0.5, {0x80, 0, 0, 0, 0, 0}},       {100.0, {0x87, 0, 0, 0, 0, 0x48}},
      {-1.5, {0x81, 0, 0, 0, 0, 0xC0}},   {3.0, {0x82, 0, 0, 0, 0, 0x40}},
  };
  for (const Case& c : cases) {
    uint8_t b[6];
    ASSERT_TRUE(DoubleToReal48(c.value, b));
    EXPECT_EQ(0, std::memcmp(b, c.bytes, 6)) << c.value;
    EXPECT_EQ(Real48ToDouble(c.bytes), c.value);
  }
  uint8_t b[6];
  ASSERT_TRUE(DoubleToReal48(0.1, b));
  EXPECT_NEAR(Real48ToDouble(b), 0.1, 1e-12);  // 39-bit mantissa
  EXPECT_FALSE(DoubleToReal48(1e39, b));
}

// The fixture builder of the binary-layout tests encodes reals on its own; it must agree with the hand bytes and
// with the reader, or every binary fixture would test the wrong values.
TEST(DOSStr, LegacyFixtureRealsMatchHandBytes) {
  using tarvik_testing::legacy::Bytes;
  using tarvik_testing::legacy::Real48;
  EXPECT_EQ(Real48(1), Bytes({0x81, 0, 0, 0, 0, 0}));
  EXPECT_EQ(Real48(600), Bytes({0x8A, 0, 0, 0, 0, 0x16}));
  EXPECT_EQ(Real48(-5), Bytes({0x83, 0, 0, 0, 0, 0xA0}));
  EXPECT_EQ(Real48(100), Bytes({0x87, 0, 0, 0, 0, 0x48}));
  EXPECT_EQ(Real48(0), std::string(6, '\0'));
  for (double v : {0.5, 12.25, -1013.0, 0.1, 45.678}) {
    const std::string r = Real48(v);
    EXPECT_NEAR(Real48ToDouble(reinterpret_cast<const uint8_t*>(r.data())), v, std::fabs(v) * 1e-11) << v;
  }
}

TEST(DOSStr, LegacyBinaryRecord) {
  TDOSStr s(kData + "/stream_legacy.bin", dosRead);
  ASSERT_EQ(s.IOError, 0);
  EXPECT_EQ(s.ReadInt(), -2);
  EXPECT_EQ(s.ReadWord(), 65535);
  EXPECT_EQ(s.ReadInteger(), -100000);
  EXPECT_EQ(s.ReadReal(), 100.0);
  EXPECT_EQ(s.ReadReal(), -1.5);
  EXPECT_EQ(s.ReadDate(), (TDate{99, 12, 24, 12, 34, 56}));
  s.ReadCLN();
  EXPECT_EQ(s.IOError, 0);
  EXPECT_TRUE(s.EndFile());
  s.ReadCLN();  // at the end: nothing
  EXPECT_EQ(s.IOError, 0);

  auto w = TDOSStr::FromString({}, dosCreate);
  w->WriteInt(-2);
  w->WriteWord(65535);
  w->WriteInteger(-100000);
  w->WriteReal(100.0);
  w->WriteReal(-1.5);
  w->WriteDate(TDate{99, 12, 24, 12, 34, 56});
  w->WriteCLN();
  EXPECT_EQ(w->Text(), Slurp(kData + "/stream_legacy.bin"));
}

TEST(DOSStr, RealsAndArrays) {
  auto w = TDOSStr::FromString({}, dosCreate);
  w->FormatDble = true;
  w->WriteRealDynArray({1.25, -2.5});
  w->FormatDble = false;
  w->WriteReal(1e300);  // not storable in 6 bytes: the undefined value
  w->WriteDateDynArray({TDate{20, 2, 29, 0, 0, 0}});
  auto r = TDOSStr::FromString(w->TakeText());
  r->FormatDble = true;
  std::vector<double> v;
  r->ReadRealDynArray(v, 2);
  EXPECT_EQ(v, (std::vector<double>{1.25, -2.5}));
  r->FormatDble = false;
  EXPECT_EQ(r->ReadReal(), -9999.0);
  std::vector<TDate> d(1);
  r->ReadDateDynArray(d);
  EXPECT_EQ(d[0], (TDate{20, 2, 29, 0, 0, 0}));
  EXPECT_EQ(r->IOError, 0);
  r->FormatDble = true;
  EXPECT_EQ(r->ReadReal(), 0.0);  // incomplete double
  EXPECT_EQ(r->IOError, kIOErrRead);
  std::vector<double> many(5000);
  auto z = TDOSStr::FromString(std::string(8 * 5000, '\0'));
  z->FormatDble = true;
  EXPECT_EQ(z->ReadReals(many.data(), 5000), 4000);
}

TEST(DOSStr, DisplayBytesAroundThePosition) {
  auto s = TDOSStr::FromString("abcdefghij");
  s->Seek(4);
  EXPECT_EQ(s->DisplayBytes(1, -3, 4, 2),
            "Read File, Actual position = 4 / File Size = 10 bytes\r\n3 bytes before:\r\nCar  1: bc\r\nCar  3: d\r\n"
            "4 bytes after:\r\nCar  1: ef\r\nCar  3: gh");
  EXPECT_EQ(s->Position(), 4);

  // The counts are held to the bytes there are, and to 1000 in all.
  auto big = TDOSStr::FromString(std::string(2000, 'x'));
  struct Case {
    int64_t position;
    int before, after;
    const char* counts;
  } cases[] = {
      {4, 10, 3, "4 bytes before:|3 bytes after:"},       // not before the start
      {1995, 0, 10, "0 bytes before:|5 bytes after:"},    // not beyond the end
      {1500, 990, 50, "990 bytes before:|10 bytes after:"},
      {1500, -1200, 50, "1200 bytes before:|0 bytes after:"},
  };
  for (const Case& c : cases) {
    big->Seek(c.position);
    const std::string text = big->DisplayBytes(1, c.before, c.after, 100);
    const std::string counts(c.counts);
    const std::string first = counts.substr(0, counts.find('|')), second = counts.substr(counts.find('|') + 1);
    EXPECT_NE(text.find("\r\n" + first + "\r\n"), std::string::npos) << c.position << " " << c.before;
    EXPECT_NE(text.find("\r\n" + second), std::string::npos) << c.position << " " << c.after;
  }
}

TEST(DOSStr, RecordEndErrors) {
  ThreadGlobalVars().ErrStr = 0;
  auto s = TDOSStr::FromString("ab/xyz");
  s->ReadCLN();  // "ab/" is not a record end
  EXPECT_EQ(s->IOError, kIOErrRead);
  EXPECT_NE(ThreadGlobalVars().ErrStr & (1 << 8), 0);
  EXPECT_NE(s->ErrorBuf.find("Error ReadCLN at position 3 / size = 6"), std::string::npos);
  EXPECT_EQ(s->Position(), 3);
  ThreadGlobalVars().ErrStr = 0;

  // With the diagnostic asked for, the developer is shown the bytes around the position, in the program's words.
  struct : THeadlessUiBridge {
    int MessageBox(const std::string& text, const std::string& caption, uint16_t) override {
      shown.push_back(caption + ": " + text);
      return kIdOK;
    }
    std::vector<std::string> shown;
  } bridge;
  const TRuntimeEnv savedEnv = RuntimeEnv();
  const int32_t savedMessages = ThreadGlobalVars().ValErrMessage;
  RuntimeEnv().RunContext = rcGUI;
  RuntimeEnv().Debug = true;
  ThreadGlobalVars().ValErrMessage |= 1 << 8;
  SetUiBridge(&bridge);
  auto d = TDOSStr::FromString("ab/xyz");
  d->ReadCLN(2);
  SetUiBridge(nullptr);
  RuntimeEnv() = savedEnv;
  ThreadGlobalVars().ValErrMessage = savedMessages;
  ThreadGlobalVars().ErrStr = 0;
  ASSERT_EQ(bridge.shown.size(), 1u);
  EXPECT_EQ(bridge.shown[0],
            "File : Error ReadCLN: Position actuelle après ReadCln = 3 / size = 6 bytes\r\n\n2 bytes mémoire avant, en "
            "caractères:\r\nb/\r\n2 bytes mémoire après, en caractères:\r\nxy");

  auto u = TDOSStr::FromString("abcdef/\r\ntail");
  EXPECT_EQ(u->ReadUpToCLN(5), -1);
  EXPECT_EQ(u->Position(), 0);
  EXPECT_GE(u->ReadUpToCLN(100), 0);
  EXPECT_EQ(u->ReadLn(), "tail");
  auto n = TDOSStr::FromString(std::string("name\0rest", 9));
  EXPECT_EQ(n->ReadCharsUpToNull(), "name");
  EXPECT_EQ(n->ReadTest(2), "re");
  EXPECT_EQ(n->Position(), 5);
}

// A failed open that asks for a message shows its box only once the texts are read: before that the user would
// see bare keys. The failure is still the stream's code either way.
TEST_F(DOSStrFile, OpenErrorBoxOnlyWithTextsLoaded) {
  struct : THeadlessUiBridge {
    int MessageBox(const std::string& text, const std::string& caption, uint16_t) override {
      shown.push_back(caption + ": " + text);
      return kIdOK;
    }
    std::vector<std::string> shown;
  } bridge;
  const TRuntimeEnv savedEnv = RuntimeEnv();
  RuntimeEnv().RunContext = rcGUI;
  std::unique_ptr<TTexts> savedTexts = std::move(GlobalTexts);
  SetUiBridge(&bridge);
  struct Case {
    bool textsLoaded;
    bool errorMess;
    size_t boxes;
  };
  for (const Case& c : {Case{false, true, 0}, Case{true, true, 1}, Case{true, false, 0}}) {
    bridge.shown.clear();
    GlobalTexts.reset();
    if (c.textsLoaded) {
      GlobalTexts = std::make_unique<TTexts>();
      ASSERT_EQ(GlobalTexts->ReadText("File;CantOpenFile;cannot open the file\nGen;Error;error\n"), 0);
    }
    TDOSStr s(Path("absent.txt"), dosRead, false, 0, c.errorMess);
    EXPECT_NE(s.IOError, 0);
    ASSERT_EQ(bridge.shown.size(), c.boxes) << c.textsLoaded << c.errorMess;
    if (c.boxes > 0) {
      EXPECT_EQ(bridge.shown[0].rfind("Error: Cannot open the file: ", 0), 0u) << bridge.shown[0];
    }
  }
  SetUiBridge(nullptr);
  GlobalTexts = std::move(savedTexts);
  RuntimeEnv() = savedEnv;
}

TEST_F(DOSStrFile, Cp1252ReadsAndIsWrittenBackAsUtf8WithMark) {
  Spit(Path("in.txt"), "caf\xE9\r\n");
  TDOSStr in(Path("in.txt"), dosRead);
  std::string line = in.ReadLn();
  EXPECT_EQ(line, "caf\xC3\xA9");
  {
    TDOSStr out(Path("out.txt"), dosCreate);
    ASSERT_EQ(out.IOError, 0);
    out.Write(line);
    out.Write("!");  // the mark only once
  }
  EXPECT_EQ(Slurp(Path("out.txt")), "\xEF\xBB\xBF" "caf\xC3\xA9!");
}

TEST_F(DOSStrFile, CreateReplacesTheFileOnlyOnClose) {
  Spit(Path("f.txt"), "old");
  TDOSStr out(Path("f.txt"), dosCreate);
  ASSERT_EQ(out.IOError, 0);
  out.WriteLn("new", -1);
  out.Flush();
  EXPECT_EQ(Slurp(Path("f.txt")), "old");  // a crash now leaves the old file
  out.Close();
  EXPECT_EQ(out.IOError, 0);
  EXPECT_EQ(Slurp(Path("f.txt")), "\xEF\xBB\xBFnew\r\n");
  EXPECT_EQ(FilesInDir(), 1);  // no temporary file left
  {
    TDOSStr dropped(Path("f.txt"), dosCreate);
    dropped.WriteLn("half");
    dropped.Abandon();
  }
  EXPECT_EQ(Slurp(Path("f.txt")), "\xEF\xBB\xBFnew\r\n");
  EXPECT_EQ(FilesInDir(), 1);
}

// A save killed between its write and its rename leaves its temporary file beside the target. The next file
// created in that folder removes the temporaries of our saves that no running save holds, however fresh (a user
// runs the program again at once), and those of earlier versions ("<name>.tmp~") untouched for a while; the
// temporary of a save running now in another process, a fresh ".tmp~", a file of another name and a link stay.
TEST_F(DOSStrFile, StaleTemporariesOfKilledSavesGoWhenTheFolderIsWritten) {
  Spit(Path("g.txt"), "whole");
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    TDOSStr out(Path("g.txt"), dosCreate);
    out.WriteLn("half");
    out.Flush();
    ::_exit(0);  // killed before the close: no destructor, no rename
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  std::vector<fs::path> killed;
  for (const auto& e : fs::directory_iterator(fDir))
    if (e.path().filename() != "g.txt") killed.push_back(e.path());
  ASSERT_EQ(killed.size(), 1u);
  EXPECT_EQ(Slurp(Path("g.txt")), "whole");

  // A save of r.txt running in another process: its temporary file is written, the process waits before the rename.
  int go[2], ready[2];
  ASSERT_EQ(::pipe(go), 0);
  ASSERT_EQ(::pipe(ready), 0);
  const pid_t running = ::fork();
  ASSERT_GE(running, 0);
  if (running == 0) {
    TDOSStr out(Path("r.txt"), dosCreate);
    out.WriteLn("running");
    out.Flush();
    char c = 'r';
    (void)!::write(ready[1], &c, 1);
    (void)!::read(go[0], &c, 1);
    out.Close();
    ::_exit(out.IOError == 0 ? 0 : 1);
  }
  char c = 0;
  ASSERT_EQ(::read(ready[0], &c, 1), 1);
  std::string runningTemp;
  for (const auto& e : fs::directory_iterator(fDir))
    if (e.path().filename().string().starts_with(".r.txt.tmp-")) runningTemp = e.path().filename().string();
  ASSERT_FALSE(runningTemp.empty());

  const auto old = fs::file_time_type::clock::now() - std::chrono::hours(1);
  struct Case {
    std::string name;
    bool stale;
    bool removed;
  };
  const Case cases[] = {
      {killed[0].filename().string(), false, true},  // killed a moment ago
      {".b.PAN.tmp-Ab12Cd", true, true},
      {".d.txt.tmp-Xy34Zw", false, true},  // fresh, and held by no save
      {runningTemp, true, false},          // held by the save running now, however old
      {"c.PAN.tmp~", true, true},
      {"d.PAN.tmp~", false, false},
      {"e.tmp", true, false},
      {".f.tmp-abc", true, false},
      {"g.txt", true, false},
  };
  for (const Case& c : cases) {
    if (!fs::exists(Path(c.name))) Spit(Path(c.name), "x");
    if (c.stale) fs::last_write_time(Path(c.name), old);
  }
  fs::create_symlink(Path("g.txt"), Path(".h.txt.tmp-Qq11Qq"));
  {
    TDOSStr other(Path("other.txt"), dosCreate);
    other.WriteLn("saved");
  }
  for (const Case& c : cases) EXPECT_EQ(fs::exists(Path(c.name)), !c.removed) << c.name;
  EXPECT_TRUE(fs::is_symlink(Path(".h.txt.tmp-Qq11Qq")));
  EXPECT_EQ(Slurp(Path("g.txt")), "whole");
  // The running save ends whole.
  ASSERT_EQ(::write(go[1], "g", 1), 1);
  ::waitpid(running, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_EQ(Slurp(Path("r.txt")), "\xEF\xBB\xBFrunning\r\n");
  EXPECT_FALSE(fs::exists(Path(runningTemp)));
  for (int fd : {go[0], go[1], ready[0], ready[1]}) ::close(fd);
}

// A report killed while it assembles its pages leaves its work folder beside the target: the folders of writers
// whose process is gone, or left untouched for a while, go with the stale temporaries; a fresh one of a process
// alive (this one) stays, and so does anything not of that name or not a folder.
TEST_F(DOSStrFile, WorkFoldersOfKilledWritersGo) {
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) ::_exit(0);
  int status = 0;
  ::waitpid(child, &status, 0);  // its process id now belongs to nobody
  const std::string dead = std::to_string(child), alive = std::to_string(::getpid());
  const auto old = fs::file_time_type::clock::now() - std::chrono::hours(1);
  struct Case {
    std::string name;
    bool folder, stale, removed;
  };
  const Case cases[] = {
      {".tarvik-report-" + dead + "-1", true, false, true},    // its process is gone, however fresh
      {".tarvik-report-" + alive + "-2", true, false, false},  // a report running now
      {".tarvik-report-" + alive + "-3", true, true, true},    // left for an hour: its process id reused
      {".tarvik-report-" + dead + "-4", false, true, false},   // a file of that name
      {".tarvik-report-x-5", true, true, false},
      {".tarvik-report-" + dead, true, true, false},
      {"tarvik-report-" + dead + "-6", true, true, false},
  };
  for (const Case& c : cases) {
    if (c.folder) {
      fs::create_directory(Path(c.name));
      Spit(Path(c.name) + "/page1.pdf", "x");
      if (c.stale) fs::last_write_time(Path(c.name) + "/page1.pdf", old);
    } else {
      Spit(Path(c.name), "x");
    }
    if (c.stale) fs::last_write_time(Path(c.name), old);
  }
  // A fresh page in an old folder: the report still runs.
  fs::create_directory(Path(".tarvik-report-" + alive + "-7"));
  Spit(Path(".tarvik-report-" + alive + "-7/page2.pdf"), "x");
  fs::last_write_time(Path(".tarvik-report-" + alive + "-7"), old);
  EXPECT_EQ(RemoveStaleSaveTemporaries(fDir.string()), 2);
  for (const Case& c : cases) EXPECT_EQ(fs::exists(Path(c.name)), !c.removed) << c.name;
  EXPECT_TRUE(fs::exists(Path(".tarvik-report-" + alive + "-7/page2.pdf")));
  EXPECT_EQ(SaveWorkFolderName("report", "12"), ".tarvik-report-" + alive + "-12");
}

// Clear cuts what was written, whether still pending or already in the file, and the next write goes on there.
TEST_F(DOSStrFile, ClearCutsTheWrittenFile) {
  const std::string bom = "\xEF\xBB\xBF";
  struct Case {
    const char* name;
    tDOSMode mode;
    const char* before;  // the file before the open
    bool flush;          // the text is in the file when cut
    int64_t cut;
    std::string expected;
  };
  const Case cases[] = {
      {"pending", dosCreate, "", false, 5, bom + "abZ"},
      {"flushed", dosCreate, "", true, 4, bom + "aZ"},
      {"longer than the file", dosCreate, "", true, 100, bom + "abcdefZ"},
      {"appended file cut in place", dosAppend, "hello world", true, 13, "hello worldabZ"},
      {"appended cut into its old part", dosAppend, "hello world", true, 2, "heZ"},
  };
  for (const Case& c : cases) {
    Spit(Path("c.txt"), c.before);
    TDOSStr out(Path("c.txt"), c.mode);
    ASSERT_EQ(out.IOError, 0) << c.name;
    out.Write("abcdef");
    if (c.flush) {
      ASSERT_TRUE(out.Flush()) << c.name;
    }
    out.Clear(c.cut);
    out.Write("Z");
    out.Close();
    EXPECT_EQ(out.IOError, 0) << c.name;
    EXPECT_EQ(Slurp(Path("c.txt")), c.expected) << c.name;
  }
  Spit(Path("r.txt"), "keep");
  TDOSStr in(Path("r.txt"), dosRead);
  in.Clear(0);
  EXPECT_EQ(in.IOError, kIOErrNotOpenForOutput);
  EXPECT_EQ(Slurp(Path("r.txt")), "keep");
}

TEST_F(DOSStrFile, FailedWriteLeavesTheOldFile) {
  Spit(Path("f.txt"), "old content");
  // A file size limit makes the writes fail the way a full disk does.
  struct rlimit saved;
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = saved;
  small.rlim_cur = 4096;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  int16_t err = 0;
  {
    TDOSStr out(Path("f.txt"), dosCreate);
    EXPECT_EQ(out.IOError, 0);
    std::string big(1000, 'x');
    for (int k = 0; k < 200; ++k) out.WriteLn(big);
    out.Close();
    err = out.IOError;
  }
  setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, oldHandler);
  EXPECT_NE(err, 0);
  EXPECT_EQ(Slurp(Path("f.txt")), "old content");
  EXPECT_EQ(FilesInDir(), 1);
}

TEST_F(DOSStrFile, OpenErrors) {
  // A missing file is not worth another attempt: with a long retry delay, any wait would show plainly
  // (the bound stays far above what a loaded machine needs for one failed open).
  SetOpenRetryDelay(std::chrono::milliseconds(5000));
  auto t0 = std::chrono::steady_clock::now();
  TDOSStr missing(Path("missing.txt"), dosRead, false, 0, false, 0, 3);
  EXPECT_EQ(missing.IOError, kIOErrFileNotFound);
  EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::milliseconds(2500));  // no attempts, no waits
  SetOpenRetryDelay(std::chrono::milliseconds(10));
  EXPECT_EQ(TDOSStr(Path("a|b.txt"), dosCreate).IOError, kIOErrInvalidFileName);
  EXPECT_EQ(TDOSStr(Path("x|y/a.txt"), dosCreate).IOError, kIOErrInvalidPath);
  EXPECT_EQ(TDOSStr(Path("nofolder/a.txt"), dosCreate).IOError, kIOErrFileNotFound);
  EXPECT_EQ(TDOSStr(Path("e.txt"), dosCreate, true).IOError, kIOErrInvalidAccessCode);  // never enciphered
}

TEST_F(DOSStrFile, FileInUseIsTriedAgain) {
  Spit(Path("busy.txt"), "x");
  int fd = ::open(Path("busy.txt").c_str(), O_RDONLY);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::flock(fd, LOCK_EX), 0);
  auto t0 = std::chrono::steady_clock::now();
  TDOSStr busy(Path("busy.txt"), dosRead, false, 0, false, 0, 3);
  EXPECT_EQ(busy.IOError, kIOErrAccessDenied);
  EXPECT_GE(std::chrono::steady_clock::now() - t0, std::chrono::milliseconds(20));  // three attempts, two waits
  {
    TDOSStr alt(Path("busy.txt"), dosCreate, false, 0, false, kDOSOptAlternateName, 2);
    EXPECT_EQ(alt.IOError, 0);
    EXPECT_EQ(alt.NomFich, Path("busy_1.txt"));
    alt.WriteLn("y");
  }
  EXPECT_TRUE(FichExiste(Path("busy_1.txt")));
  EXPECT_EQ(Slurp(Path("busy.txt")), "x");
  ::flock(fd, LOCK_UN);
  ::close(fd);
  EXPECT_EQ(TDOSStr(Path("busy.txt"), dosRead).IOError, 0);
}

TEST_F(DOSStrFile, EncipheredFileReadInMemory) {
  const std::string phrase = "test pass phrase of thirty ch.";
  Spit(Path("db.csv"), DecipherData("\xEF\xBB\xBFline 1\r\nline 2\r\n", phrase));  // RC4 is symmetric
  SetReadOnlyDataPassPhrase(phrase);
  {
    TDOSStr s(Path("db.csv"), dosRead, true);
    ASSERT_EQ(s.IOError, 0);
    EXPECT_EQ(s.NomFichOrig, Path("db.csv"));
    EXPECT_EQ(s.ReadLn(), "line 1");
    EXPECT_EQ(s.ReadLn(), "line 2");
    EXPECT_EQ(FilesInDir(), 1);  // no deciphered copy on disk
  }
  SetReadOnlyDataPassPhrase("");
  EXPECT_EQ(TDOSStr(Path("db.csv"), dosRead, true).IOError, kIOErrAccessDenied);
}

}  // namespace
}  // namespace tarvik
