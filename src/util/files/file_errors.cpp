/*
 * Turns an errno value, a caught exception or an image decoding failure into the program's file
 * error codes and records, and gives a code its display text. Texts come from a constant table
 * filled from file_errors.def, which is searched only after a few codes with fixed answers.
 * Exception records are built in one place; the image variant starts from that record and replaces
 * it when the caller names a more exact kind. Nothing here keeps state.
 */
#include "util/files/file_errors.h"

#include <cerrno>
#include <filesystem>
#include <ios>
#include <new>
#include <system_error>

#include "util/core/log.h"
#include "util/core/texts.h"

namespace tarvik {

namespace {

struct tFileErrorEntry {
  int16_t code;
  std::string_view key;
  bool capital;
};

// Each line of the .def file becomes one entry through the macro, so a new table code needs no
// change here. The braces refuse at compile time a code that does not fit int16_t.
constexpr tFileErrorEntry kFileErrors[] = {
#define TARVIK_FILE_ERROR(code, key, capital) {code, key, capital},
#include "util/files/file_errors.def"
#undef TARVIK_FILE_ERROR
};

std::string KeyText(std::string_view key, bool capital) {
  return T(key, capital ? toCapital : tTextOptions{0});
}

}  // namespace

// Linear search: the first entry with the code wins, and on a miss both outputs keep their values.
// A returned key points into static data and stays valid.
bool FileErrorKey(int16_t code, std::string_view& key, bool& capital) {
  for (const tFileErrorEntry& e : kFileErrors) {
    if (e.code == code) {
      key = e.key;
      capital = e.capital;
      return true;
    }
  }
  return false;
}

std::string FileErrorText(int16_t code) {
  if (code >= 201 && code <= 210) return "Unexpected error while reading file";
  if (code == kIOErrMeteoDate) return T("MeteoFile") + ": " + T("DateReadError");
  if (code == kIOErrMeasDataIndex) return T("MeasuredDataFile") + ": " + T("UndefinedDataIndex");
  if (code == 149) return T("File") + " :";
  std::string_view key;
  bool capital = false;
  if (FileErrorKey(code, key, capital)) return KeyText(key, capital);
  return T("UnregisteredI_OError") + " " + std::to_string(code);
}

int16_t IOErrorFromErrno(int err, bool writing) {
  switch (err) {
    case 0:
      return 0;
    case ENOENT:
      return kIOErrFileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
      return kIOErrPathNotFound;
    case EMFILE:
    case ENFILE:
      return kIOErrTooManyFiles;
    case EACCES:
    case EPERM:
    case EISDIR:
    case EBUSY:
    case ETXTBSY:
    case EAGAIN:
      return kIOErrAccessDenied;
    case EROFS:
      return 150;  // disk protected for writing
    case EBADF:
      return kIOErrInvalidHandle;
    case ENOMEM:
      return kIOErrOutOfMemory;
    case ENOSPC:
    case EFBIG:
    case EDQUOT:
      return kIOErrDiskFull;
    case EEXIST:
      return kIOErrFileExists;
    default:
      // Only this fallback looks at writing: EIO, for instance, gives 101 when writing and 100
      // when reading.
      return writing ? kIOErrDiskWrite : kIOErrDiskRead;
  }
}

tErrorRec FileExceptionError(const std::exception& e, std::string_view unitName, std::string_view methodName,
                             std::string_view fileName, bool log) {
  tErrorRec r;
  const std::string context = std::string(unitName) + "." + std::string(methodName) + ":" + e.what();
  const std::string file(fileName);
  // Only these two classes count as read errors; a plain std::system_error, their common base,
  // falls through to efGEN_Err.
  if (dynamic_cast<const std::ios_base::failure*>(&e) != nullptr ||
      dynamic_cast<const std::filesystem::filesystem_error*>(&e) != nullptr) {
    r.SetError(efIOF_ErrorReadingFile, {}, file, context);
  } else if (dynamic_cast<const std::bad_alloc*>(&e) != nullptr) {
    r.SetError(efGEN_Memory, {}, context + " file:" + file);
  } else {
    r.SetError(efGEN_Err, {}, context + " file:" + file);
  }
  if (log) WriteLogMsg("Error opening: " + file + " : " + e.what(), unitName, methodName, ltErr);
  return r;
}

tErrorRec ImageFileExceptionError(const std::exception& e, tImageFileFailure kind, std::string_view unitName,
                                  std::string_view methodName, std::string_view fileName, bool log) {
  // Logging is off in this call because the message is written once, at the end of this method.
  tErrorRec r = FileExceptionError(e, unitName, methodName, fileName, false);
  const std::string context = std::string(unitName) + "." + std::string(methodName) + ":" + e.what();
  const std::string file(fileName);
  switch (kind) {
    case ifDecoding:
      r.Clear();
      r.SetError(efIOF_ErrorReadingFile, {}, file, context);
      break;
    case ifMissing:
      r.Clear();
      r.SetError(ebIOF_FileNotFound, {}, file);
      break;
    case ifMemory:
      r.Clear();
      r.SetError(efGEN_Memory, {}, context + " file:" + file);
      break;
    case ifOther:
      break;
  }
  if (log) WriteLogMsg("Error opening: " + file + " : " + e.what(), unitName, methodName, ltErr);
  return r;
}

}  // namespace tarvik
