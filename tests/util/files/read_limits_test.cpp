// How much the readers take in: the kind of a file from its extension, the refusal of a file beyond its kind's limit
// and of what is no regular file (at the open of every read stream), and the short quotation of an input in a
// message.
#include "util/files/read_limits.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "common/temp_folder.h"
#include "util/files/buf_str.h"
#include "util/files/dos_str.h"
#include "util/core/error_rec.h"
#include "util/files/file_errors.h"

namespace tarvik {
namespace {

// A file of the given size that takes no room on the disk.
std::string SparseFile(const test::TTempFolder& aDir, const std::string& aName, int64_t aSize) {
  const std::string path = aDir.File(aName);
  std::ofstream(path, std::ios::binary) << "x";
  std::filesystem::resize_file(path, static_cast<uintmax_t>(aSize));
  return path;
}

TEST(ReadLimits, KindOfAFileFromItsExtension) {
  const struct {
    const char* Path;
    tReadKind Kind;
  } cases[] = {{"/w/Projects/Farm.PRJ", rlObject}, {"Farm.vc3", rlObject}, {"Farm.CM0", rlObject},
               {"a.b/Geneva.MET", rlMeteo},      {"x.csv", rlOther},      {"noext", rlOther},
               {"Farm.VC", rlOther}};
  for (const auto& c : cases) EXPECT_EQ(ReadKindOfPath(c.Path), c.Kind) << c.Path;
  EXPECT_EQ(ReadLimitBytes(rlObject), int64_t{64} << 20);
  EXPECT_GT(ReadLimitBytes(rlMeteoImport), ReadLimitBytes(rlMeteo));
}

// A file just beyond its kind's limit is refused before a byte is read, one at the limit is read; the same size
// is fine for a kind with a larger limit.
TEST(ReadLimits, FileBeyondItsKindsLimitIsRefusedAtTheOpen) {
  test::TTempFolder dir;
  const int64_t limit = ReadLimitBytes(rlObject);
  const std::string big = SparseFile(dir, "Big.PRJ", limit + 1);
  EXPECT_EQ(CheckFileToRead(big), kIOErrFileTooLarge);
  TDOSStr s(big, dosRead);
  EXPECT_EQ(s.IOError, kIOErrFileTooLarge);
  EXPECT_FALSE(s.IsOpen());

  EXPECT_EQ(CheckFileToRead(SparseFile(dir, "Edge.PRJ", limit)), kIOErrNone);
  EXPECT_EQ(CheckFileToRead(big, rlMeteoImport), kIOErrNone);
  // The kind a reader states wins over the extension.
  const std::string csv = SparseFile(dir, "source.csv", ReadLimitBytes(rlOther) + 1);
  EXPECT_EQ(TBufStr(csv, dosRead, 4096, 0).IOError, kIOErrFileTooLarge);
  EXPECT_EQ(CheckFileToRead(csv, rlMeteoImport), kIOErrNone);
}

// A device or a folder given as a file: refused at once, never read without end.
TEST(ReadLimits, WhatIsNoRegularFileIsRefused) {
  test::TTempFolder dir;
  EXPECT_EQ(CheckFileToRead("/dev/zero"), kIOErrNotRegularFile);
  EXPECT_EQ(CheckFileToRead(dir.Path().string()), kIOErrNotRegularFile);
  TBufStr s("/dev/zero", dosRead, 4096, 0, false, false, DOSOptReadKind(rlMeteoImport));
  EXPECT_EQ(s.IOError, kIOErrNotRegularFile);
  std::string data = "old";
  EXPECT_EQ(ReadWholeFileLimited("/dev/zero", data), kIOErrNotRegularFile);
  EXPECT_TRUE(data.empty());
  // A missing file is the open's to report.
  EXPECT_EQ(CheckFileToRead(dir.File("none.PRJ")), kIOErrNone);
  EXPECT_EQ(TDOSStr(dir.File("none.PRJ"), dosRead).IOError, kIOErrFileNotFound);
}

// The bytes come back as they are at every size about the first guess and its growth (an empty file, a byte, about
// a 64 KiB buffer, a few of them). A file a save holds under its exclusive lock is not read when the caller asks
// so (its bytes may be half written), and is read when it does not.
TEST(ReadLimits, WholeFileBytesAndAFileASaveHolds) {
  test::TTempFolder dir;
  for (const size_t size : {size_t{0}, size_t{1}, size_t{65535}, size_t{65536}, size_t{65537}, size_t{200001}}) {
    std::string bytes(size, '\0');
    for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 7 + i / 251) & 0xFF);
    const std::string path = dir.File("f" + std::to_string(size) + ".PRJ");
    std::ofstream(path, std::ios::binary) << bytes;
    std::string data = "old";
    bool held = true;
    EXPECT_EQ(ReadWholeFileLimited(path, data, rlAuto, &held), kIOErrNone) << size;
    EXPECT_FALSE(held);
    EXPECT_TRUE(data == bytes) << size << " bytes read as " << data.size();
  }
  const std::string path = dir.File("Busy.PRJ");
  std::ofstream(path, std::ios::binary) << "saved";
  const int fd = ::open(path.c_str(), O_RDONLY);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::flock(fd, LOCK_EX), 0);
  std::string data = "old";
  bool held = false;
  EXPECT_EQ(ReadWholeFileLimited(path, data, rlAuto, &held), kIOErrAccessDenied);
  EXPECT_TRUE(held);
  EXPECT_TRUE(data.empty());
  EXPECT_EQ(ReadWholeFileLimited(path, data), kIOErrNone);  // not asked: read
  EXPECT_EQ(data, "saved");
  ::close(fd);
  EXPECT_EQ(ReadWholeFileLimited(path, data, rlAuto, &held), kIOErrNone);  // the save is over
  EXPECT_FALSE(held);
  EXPECT_EQ(data, "saved");
}

TEST(ReadLimits, QuotationOfAnInputIsShort) {
  EXPECT_EQ(QuoteInput("Tilt=30"), "Tilt=30");
  const std::string nuls(1 << 20, '\0');
  const std::string q = QuoteInput(nuls);
  EXPECT_EQ(q.size(), 240u * 4 + 3);
  EXPECT_EQ(q.substr(0, 8), "\\x00\\x00");
  EXPECT_EQ(q.substr(q.size() - 3), "...");
  // Characters, not bytes, and never half a character.
  const std::string e = QuoteInput("\xC3\xA9\xC3\xA9\xC3\xA9", 2);
  EXPECT_EQ(e, "\xC3\xA9\xC3\xA9...");
  // A caller that passes a whole damaged input to a message: the message stays of a readable size.
  tErrorRec rec;
  rec.SetError(ewIOF_NoTagIdentified, {}, std::string(10 << 20, '\0'), "TProjet");
  EXPECT_LT(rec.EMessage.size(), 5000u);
  EXPECT_EQ(rec.EMessage.find('\0'), std::string::npos);
}

}  // namespace
}  // namespace tarvik
