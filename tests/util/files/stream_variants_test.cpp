#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "common/developer_boxes.h"
#include "util/files/buf_str.h"
#include "util/files/file_errors.h"
#include "util/files/mem_str.h"

namespace tarvik {
namespace {

namespace fs = std::filesystem;

class StreamVariants : public ::testing::Test {
 protected:
  void SetUp() override {
    fDir = fs::temp_directory_path() / ("tarvik_var_" + std::to_string(::getpid()) + "_" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(fDir);
    fs::create_directories(fDir);
  }
  void TearDown() override { fs::remove_all(fDir); }
  std::string Write(const std::string& name, const std::string& bytes) {
    std::string p = (fDir / name).string();
    std::ofstream(p, std::ios::binary) << bytes;
    return p;
  }
  static std::string Slurp(const std::string& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }
  static std::vector<std::string> AllLines(TBufStr& s) {
    std::vector<std::string> out;
    std::string line;
    while (!s.FinFichier && s.Readln(line)) out.push_back(line);
    return out;
  }
  fs::path fDir;
};

TEST_F(StreamVariants, MemStrKeepsTheOldContent) {
  std::string p = Write("five.txt", "1\r\n2\r\n3\r\n4\r\n5\r\n");
  TDOSMemStr s(p, dosRead, false, 40000, false, 0, 1);
  ASSERT_EQ(s.IOError, 0);
  fs::remove(p);
  EXPECT_EQ(s.ReadLn(), "1");
  EXPECT_EQ(s.ReadLn(), "2");
  EXPECT_EQ(s.LineCount(), 3);
  EXPECT_EQ(s.NoLigne, 5);
  EXPECT_EQ(TDOSMemStr((fDir / "none.txt").string()).IOError, kIOErrFileNotFound);
}

TEST_F(StreamVariants, AnsiStreamWrites1252WithoutMark) {
  std::string p = (fDir / "obj.txt").string();
  {
    TDosStrANSI w(p);
    ASSERT_EQ(w.IOError, 0);
    w.WriteLn("\xC3\xA9t\xC3\xA9");
  }
  EXPECT_EQ(Slurp(p), "\xE9t\xE9\r\n");
  TDOSStr r(p, dosRead);
  EXPECT_EQ(r.ReadLn(), "\xC3\xA9t\xC3\xA9");
}

// A write the system refuses (a full disk) is reported when it happens, once: the stream's later writes fail alike.
TEST_F(StreamVariants, AnsiStreamReportsAWriteErrorOnce) {
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  test::TDeveloperBoxes boxes;
  TDosStrANSI w("/dev/full");
  ASSERT_EQ(w.IOError, 0);
  const std::string text(70000, 'a');  // beyond the stream's buffer: written at once
  EXPECT_EQ(w.WriteStr(text), 0);
  ASSERT_NE(w.IOError, 0);
  EXPECT_EQ(w.WriteLn("b"), 0);
  boxes.End();
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0], "TDosStrANSI.WriteStr: " + FileErrorText(w.IOError) + " " + text);
}

TEST_F(StreamVariants, BufStrLineEnds) {
  const std::vector<std::string> expected = {"ab", "cd", "ef"};
  for (const char* text : {"ab\r\ncd\r\nef\r\n", "ab\n\rcd\n\ref", "ab\ncd\nef\n"}) {
    TBufStr s(Write("f.txt", text), dosRead, 500, 300);
    ASSERT_EQ(s.IOError, 0);
    EXPECT_TRUE(s.CheckASCIIFile(0).IsEmpty());
    EXPECT_EQ(AllLines(s), expected) << text;
  }
  TBufStr lf(Write("lf.txt", "ab\ncd\n"), dosRead, 500, 300);
  lf.CheckASCIIFile(0);
  EXPECT_EQ(lf.CarF1, u'\n');
  EXPECT_EQ(lf.CarF2, 0);
  EXPECT_EQ(AllLines(lf), (std::vector<std::string>{"ab", "cd"}));
  TBufStr crcr(Write("cr.txt", "ab\r\rcd"), dosRead, 500, 300);
  EXPECT_EQ(AllLines(crcr), (std::vector<std::string>{"ab", "", "cd"}));
  EXPECT_TRUE(crcr.FinFichier);  // last line without end
  EXPECT_TRUE(crcr.EndFile());
}

TEST_F(StreamVariants, BufStrLongLinesAndCounts) {
  TBufStr s(Write("long.txt", std::string(30, 'x') + "\r\nnext\r\n"), dosRead, 8, 20);
  EXPECT_EQ(s.Readln(), std::string(20, 'x'));
  EXPECT_TRUE(s.NCMaxError);
  EXPECT_EQ(s.Readln(), "next");
  EXPECT_FALSE(s.NCMaxError);

  TBufStr bom(Write("bom.txt", "\xEF\xBB\xBFone\r\ntwo\r\nthree"), dosRead, 4, 300);
  EXPECT_EQ(bom.NLignes(), 3);
  EXPECT_EQ(bom.Readln(), "one");
}

TEST_F(StreamVariants, BufStrTextCheck) {
  TBufStr s(Write("bin.txt", std::string("ab\0c\x07\r\n", 7)), dosRead, 500, 300);
  tErrorRec r = s.CheckASCIIFile(0);
  EXPECT_EQ(r.ErrCode, efIOF_NotASCIICtl);
  EXPECT_NE(r.EMessage.find("Car[3] = #0"), std::string::npos) << r.EMessage;
  EXPECT_NE(r.EMessage.find("Car[5] = #7"), std::string::npos) << r.EMessage;
  EXPECT_EQ(s.Position(), 0);
  TBufStr noEol(Write("one.txt", "no line end"), dosRead, 500, 300);
  EXPECT_EQ(noEol.CheckASCIIFile(0).ErrCode, efIOF_NotASCIIEOL);
}

// A file of a byte-order mark alone holds no character: it has ended from its opening and after a reset, so a
// reader looping to the end gets no empty line. A line of a marked UTF-8 file whose bytes are not UTF-8 comes back
// empty, and the lines after it are read as they are.
TEST_F(StreamVariants, TheMarkIsNoCharacterAndALineNotUtf8ComesBackEmpty) {
  for (const char* mark : {"\xEF\xBB\xBF", "\xFF\xFE", "\xFE\xFF"}) {
    SCOPED_TRACE(mark);
    const std::string p = Write("mark.txt", mark);
    TDOSStr plain(p, dosRead);
    EXPECT_TRUE(plain.EndFile());
    TBufStr buffered(p, dosRead, 500, 300);
    EXPECT_TRUE(buffered.EndFile());
    buffered.ResetFile();
    EXPECT_TRUE(buffered.EndFile());
    EXPECT_TRUE(buffered.FinFichier);
  }
  TDOSStr s(Write("bad.txt", "\xEF\xBB\xBFok\r\nbad \xFF\xC3 bytes\r\nlast\r\n"), dosRead);
  ASSERT_EQ(s.Encoding, dosUTF8);
  EXPECT_EQ(s.ReadLn(), "ok");
  EXPECT_EQ(s.ReadLn(), "");
  EXPECT_EQ(s.ReadLn(), "last");
  EXPECT_TRUE(s.EndFile());
}

// Blocks are decoded whole: a character the block's end would cut goes into that block, the mark is never
// decoded, and the end of the file gives an empty block at the size + 1.
TEST_F(StreamVariants, BufStrBlocksKeepCharactersWhole) {
  struct Case {
    const char* name;
    std::string bytes;
    int sizeBuf;
    std::vector<std::string> blocks;
  };
  const Case cases[] = {
      {"single-byte", "abcdefg", 3, {"abc", "def", "g"}},
      {"mark and cut character", "\xEF\xBB\xBF" "ab\xC3\xA9z", 3, {"ab\xC3\xA9", "z"}},
      {"whole file", "\xEF\xBB\xBF" "one", 0, {"one"}},
      {"1252", "\xE9t\xE9", 2, {"\xC3\xA9t", "\xC3\xA9"}},
  };
  for (const Case& c : cases) {
    const std::string path = Write("b.txt", c.bytes);
    TBufStr s(path, dosRead, c.sizeBuf, 300);
    ASSERT_EQ(s.IOError, 0) << c.name;
    for (const std::string& expected : c.blocks) {
      const int64_t start = s.Position();
      const int n = s.ReadBuffer();
      EXPECT_EQ(s.BlockChars(), expected) << c.name;
      EXPECT_EQ(n, static_cast<int>(std::count_if(expected.begin(), expected.end(),
                                                  [](char ch) { return (ch & 0xC0) != 0x80; })))
          << c.name;
      EXPECT_EQ(s.DebBuf, start + 1) << c.name;
      EXPECT_EQ(s.PosBuf, 1) << c.name;
    }
    EXPECT_EQ(s.ReadBuffer(), 0) << c.name;
    EXPECT_EQ(s.DebBuf, static_cast<int32_t>(c.bytes.size()) + 1) << c.name;
    s.ResetFile();
    EXPECT_EQ(s.DebBuf, 0) << c.name;
    EXPECT_EQ(s.PosBuf, 0) << c.name;
  }
}

// A file marked UTF-8 whose block is no UTF-8 cannot be decoded: the reading ends there, nothing half-decoded.
TEST_F(StreamVariants, BufStrBlockThatCannotBeDecodedEndsTheReading) {
  TBufStr s(Write("bad.txt", "\xEF\xBB\xBF" "abc\xFF\xFE" "def"), dosRead, 4, 300);
  EXPECT_EQ(s.ReadBuffer(), 0);
  EXPECT_EQ(s.RealSizeBuf, 0);
  EXPECT_TRUE(s.BlockChars().empty());
  EXPECT_TRUE(s.FinFichier);
  EXPECT_EQ(s.ReadBuffer(), 0);
}

TEST_F(StreamVariants, BufStrReadsRealsOfBothFormats) {
  // 1.0 as the 6-byte real (exponent 0x81, mantissa 0), then 100.0 as a double, then a cut double.
  std::string bytes("\x81\0\0\0\0\0", 6);
  const double hundred = 100.0;
  bytes.append(reinterpret_cast<const char*>(&hundred), 8);
  bytes += "\x01\x02";
  TBufStr s(Write("r.bin", bytes), dosRead, 500, 300);
  s.FormatDble = false;
  EXPECT_EQ(s.ReadReal(), 1.0);
  s.FormatDble = true;
  EXPECT_EQ(s.ReadReal(), 100.0);
  EXPECT_FALSE(s.FinFichier);
  s.ReadReal();
  EXPECT_TRUE(s.FinFichier);
}

}  // namespace
}  // namespace tarvik
