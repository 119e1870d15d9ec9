/*
 * Checks how file errors are turned into texts, codes and records. Numbers go to texts, errno
 * values go to numbers, and exceptions go to records whose ErrCode is compared. Translated wording
 * is fetched through T() on the expected side too, so those checks follow the text table, not a
 * fixed phrase.
 */
#include "util/files/file_errors.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <ios>
#include <new>
#include <stdexcept>

#include "util/core/texts.h"

namespace tarvik {
namespace {

TEST(FileErrors, TextsOfTheTable) {
  EXPECT_EQ(FileErrorText(14), T("UnregisteredI_OError") + " 14");
  EXPECT_EQ(FileErrorText(205), "Unexpected error while reading file");
  EXPECT_EQ(FileErrorText(201), "Unexpected error while reading file");
  EXPECT_EQ(FileErrorText(30), T("MeteoFile") + ": " + T("DateReadError"));
  EXPECT_EQ(FileErrorText(2), T("FileNotFound", toCapital));
  EXPECT_EQ(FileErrorText(5), T("FileAccessDenied"));
  EXPECT_EQ(FileErrorText(149), T("File") + " :");
  // 63 and 15 share their key; every code of the table has one.
  std::string_view key;
  // Starts as false so that the later check proves the lookup set it.
  bool capital = false;
  ASSERT_TRUE(FileErrorKey(63, key, capital));
  EXPECT_EQ(key, "InvalidDiskUnit");
  EXPECT_TRUE(capital);
  // A number without a key is reported by the return value.
  EXPECT_FALSE(FileErrorKey(24, key, capital));
}

TEST(FileErrors, SystemErrorsMapToTheSameCodes) {
  EXPECT_EQ(IOErrorFromErrno(ENOENT), kIOErrFileNotFound);
  EXPECT_EQ(IOErrorFromErrno(EACCES), kIOErrAccessDenied);
  EXPECT_EQ(IOErrorFromErrno(ENOSPC, true), kIOErrDiskFull);
  EXPECT_EQ(IOErrorFromErrno(EIO, true), kIOErrDiskWrite);
}

TEST(FileErrors, ExceptionRecords) {
  std::bad_alloc memory;
  EXPECT_EQ(FileExceptionError(memory, "U", "M", "f.txt", false).ErrCode, efGEN_Memory);
  // The exception type decides here: bad_alloc gives the memory code even though the reason passed
  // is ifOther.
  EXPECT_EQ(ImageFileExceptionError(memory, ifOther, "U", "M", "f.png", false).ErrCode, efGEN_Memory);
  std::ios_base::failure stream("read failed");
  EXPECT_EQ(FileExceptionError(stream, "U", "M", "f.txt", false).ErrCode, efIOF_ErrorReadingFile);
  std::filesystem::filesystem_error fsErr("open", std::make_error_code(std::errc::permission_denied));
  // The permission_denied inside the exception does not select an access code; the general reading
  // error is expected.
  EXPECT_EQ(FileExceptionError(fsErr, "U", "M", "f.txt", false).ErrCode, efIOF_ErrorReadingFile);
  std::runtime_error other("boom");
  EXPECT_EQ(FileExceptionError(other, "U", "M", "f.txt", false).ErrCode, efGEN_Err);
  // A runtime_error says nothing about the cause, so the same object yields three different codes,
  // depending on the reason passed with it.
  EXPECT_EQ(ImageFileExceptionError(other, ifDecoding, "U", "M", "f.png", false).ErrCode, efIOF_ErrorReadingFile);
  EXPECT_EQ(ImageFileExceptionError(other, ifMissing, "U", "M", "f.png", false).ErrCode, ebIOF_FileNotFound);
  EXPECT_EQ(ImageFileExceptionError(other, ifMemory, "U", "M", "f.png", false).ErrCode, efGEN_Memory);
}

}  // namespace
}  // namespace tarvik
