#pragma once
// Zip archives (deflate) of a folder or of a list of files and folders, and the safe extraction of an archive.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace tarvik {

// Called after each entry with the fraction done (0..1) and the path just stored; true cancels the run.
using TZipProgressHandler = std::function<bool(double fraction, const std::string& path)>;

// Writes every file and sub-folder of the folder, recursively, under its path relative to the folder (folders as
// empty entries "name/"). An existing archive of that name is replaced when the new one is complete. True on
// success; false with error set ("DirectoryInvalidCharacters", "DirectoryErrorMissing", the archive library's
// message, or "cancelled" after a cancel: no archive is written then, and a caller must not take it as made).
bool ZipDirectory(const std::string& archivePath, const std::string& folder, std::string& error,
                  const TZipProgressHandler& handler = {});

// The same for a list of full paths under rootFolder: first the folders (empty entries), then the files, each under
// its path relative to the root; the handler gets the entries stored so far divided by the number of paths. Paths
// outside the root are left out (logged). A cancel writes no archive. False with error set on failure.
bool ZipFiles(const std::string& archivePath, const std::string& rootFolder, const std::vector<std::string>& paths,
              std::string& error, const TZipProgressHandler& handler = {});

// What an extraction may write. An archive of a few hundred kilobytes can inflate to gigabytes (a "zip bomb"):
// an archive is refused before anything is written when its entries are more than MaxEntries, when their stated
// sizes add up to more than MaxTotalBytes, or when they inflate the archive more than MaxRatio times (and to more
// than RatioFloorBytes, so that small archives of text, which pack well, always pass). Stated sizes may lie: the
// bytes actually inflated are counted too, and the extraction stops (the file being written is removed) once they
// pass the stated total or MaxTotalBytes.
struct TZipLimits {
  uint64_t MaxEntries = 20000;
  uint64_t MaxTotalBytes = 4ull << 30;     // 4 GiB
  double MaxRatio = 100;                   // packed text and meteo data stay far below it
  uint64_t RatioFloorBytes = 16ull << 20;  // 16 MiB
};

// Extracts the archive into the folder (created when missing). An archive holding an entry that would land
// outside the folder (an absolute name, a drive name, a ".." step, a symbolic link, or a path through a link of
// the target folder) is refused as a whole: nothing is written, false with error naming the entry. Existing files
// are replaced only with overwrite (otherwise false, "FileXXExistsOverwrite"-style error, nothing more written).
// The handler gets the entries done divided by the number of entries. An archive beyond the limits is refused
// (false, error "ZipTooLarge" with the figure that passed its limit).
bool ExtractZip(const std::string& archivePath, const std::string& folder, std::string& error, bool overwrite = false,
                const TZipProgressHandler& handler = {}, const TZipLimits& limits = {});

// The names of the archive's entries in stored order; false with error when it cannot be read.
bool ZipEntryNames(const std::string& archivePath, std::vector<std::string>& names, std::string& error);

}  // namespace tarvik
