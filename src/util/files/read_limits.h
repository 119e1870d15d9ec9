#pragma once
// How much a reader takes in: the size limit of each kind of file (read_limits.def), and the check of a path
// before its bytes are read (a regular file within the limit of its kind). Every file stream opened for reading
// goes through it, so that no reader meets a file it would have to hold without bound.
#include <cstdint>
#include <string>
#include <string_view>

namespace tarvik {

enum tReadKind : uint8_t {
#define TARVIK_READ_LIMIT(kind, mebibytes, extensions) kind,
#include "util/files/read_limits.def"
#undef TARVIK_READ_LIMIT
  rlAuto  // the kind found from the file's extension
};

// The limit in bytes of a kind (rlAuto: that of rlOther).
int64_t ReadLimitBytes(tReadKind aKind);
// The kind of a file from its extension (rlOther when no kind lists it).
tReadKind ReadKindOfPath(std::string_view aPath);

// 0 when the path is a regular file within the limit of its kind (rlAuto: found from the path); else the file
// error code: kIOErrNotRegularFile for a device, pipe or folder, kIOErrFileTooLarge beyond the limit. A missing
// file gives 0: the open reports it.
int16_t CheckFileToRead(const std::string& aPath, tReadKind aKind = rlAuto);

// Reads a whole file that CheckFileToRead accepts, never more than the kind's limit (a file that grows meanwhile is
// refused as too large). Returns 0 or the file error code; data is empty on failure. With bHeldByWriter, a file
// another process holds under its exclusive lock (a save in progress) is not read: kIOErrAccessDenied, and
// *bHeldByWriter set.
int16_t ReadWholeFileLimited(const std::string& aPath, std::string& aData, tReadKind aKind = rlAuto,
                             bool* bHeldByWriter = nullptr);

// At most aMaxChars characters of an input text for a message (the rest replaced by "..."): an error line quotes
// what it read, never a whole damaged file. Control characters are shown as "\xNN".
inline constexpr size_t kQuoteInputMax = 240;
std::string QuoteInput(std::string_view aText, size_t aMaxChars = kQuoteInputMax);
// The range of a value read, for a message: "[-90, 180]", "[0, 1e+06]".
std::string RangeText(double aMin, double aMax);

}  // namespace tarvik
