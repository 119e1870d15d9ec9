#pragma once
// File error codes: the small integers that every stream and file routine returns instead of raising, and their
// translated texts. The common codes are the operating system's own numbers, so system errors show through the
// same table.
#include <cstdint>
#include <exception>
#include <string>
#include <string_view>

#include "util/core/error_rec.h"

namespace tarvik {

inline constexpr int16_t kIOErrNone = 0;
inline constexpr int16_t kIOErrFileNotFound = 2;
inline constexpr int16_t kIOErrPathNotFound = 3;
inline constexpr int16_t kIOErrTooManyFiles = 4;
inline constexpr int16_t kIOErrAccessDenied = 5;  // file in use or refused by the system
inline constexpr int16_t kIOErrInvalidHandle = 6;
inline constexpr int16_t kIOErrCopyOnItself = 7;
inline constexpr int16_t kIOErrOutOfMemory = 8;
inline constexpr int16_t kIOErrRead = 9;   // incomplete value, missing record end
inline constexpr int16_t kIOErrWrite = 10;
inline constexpr int16_t kIOErrInvalidAccessCode = 12;
inline constexpr int16_t kIOErrInvalidPath = 13;  // invalid folder part of a path
inline constexpr int16_t kIOErrReadPastEnd = 19;  // a record that goes on past the end of the file
inline constexpr int16_t kIOErrDiskFull = 20;
inline constexpr int16_t kIOErrMeteoDate = 30;
inline constexpr int16_t kIOErrMeasDataIndex = 31;
inline constexpr int16_t kIOErrSharingViolation = 32;
inline constexpr int16_t kIOErrLineTooLong = 33;  // a text line longer than the stream's limit
inline constexpr int16_t kIOErrFileTooLarge = 34;  // beyond the size limit of its kind (read_limits.def)
inline constexpr int16_t kIOErrNotRegularFile = 35;  // a device, pipe or folder given as a file to read
inline constexpr int16_t kIOErrInvalidFileName = 66;
inline constexpr int16_t kIOErrFileExists = 80;
inline constexpr int16_t kIOErrDiskRead = 100;
inline constexpr int16_t kIOErrDiskWrite = 101;
inline constexpr int16_t kIOErrFileNotOpen = 103;
inline constexpr int16_t kIOErrNotOpenForInput = 104;
inline constexpr int16_t kIOErrNotOpenForOutput = 105;
inline constexpr int16_t kIOErrUnexpected = 201;  // 201..210: unexpected failure while opening a stream

// The translated text of a file error code; never fails. 201..210: "Unexpected error while reading file" (not
// translated); codes outside the table: the text of "UnregisteredI_OError", a blank and the code.
std::string FileErrorText(int16_t code);
// The key and capital option of a code of the table; false for codes outside it (30, 31, 201..210 included).
bool FileErrorKey(int16_t code, std::string_view& key, bool& capital);

// Maps an errno value to the file error codes above (5 for a denied or locked access, 20 for a full disk...).
int16_t IOErrorFromErrno(int err, bool writing = false);

// The error record of an exception met while opening or reading a file: a stream / file-system failure gives
// efIOF_ErrorReadingFile (texts: the file name, "<unit>.<method>:<message>"), out of memory efGEN_Memory, anything
// else efGEN_Err (text "<unit>.<method>:<message> file:<file name>"). log: also writes "Error opening: ..." at
// error level.
tErrorRec FileExceptionError(const std::exception& e, std::string_view unitName, std::string_view methodName,
                             std::string_view fileName, bool log);

// Kinds of image decoding failures, mapped by the image readers from their library's errors.
enum tImageFileFailure : uint8_t {
  ifOther,     // not an image failure: the record of FileExceptionError stands
  ifDecoding,  // invalid image, graphic or any decoding error
  ifMissing,   // image resource not found
  ifMemory,    // memory or size limits
};
// FileExceptionError for image files, with the image failure kind the caller recognised.
tErrorRec ImageFileExceptionError(const std::exception& e, tImageFileFailure kind, std::string_view unitName,
                                  std::string_view methodName, std::string_view fileName, bool log);

}  // namespace tarvik
