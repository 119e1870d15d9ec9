#pragma once
// Path and file-name helpers: taking paths apart, checking names before a file is created, making valid file
// names from free text, whether a file is in use. POSIX paths ("/" separator); a "\" in a name is treated as a
// separator too when paths are taken apart, so names read from older files split the same way. No state.
#include <cstdint>
#include <string>
#include <string_view>

namespace tarvik {

// Longest file name accepted (NomFichValide cuts to it; the checks reject longer ones) and longest folder path.
inline constexpr size_t kMaxFileNameLength = 120;
inline constexpr size_t kMaxFolderPathLength = 250;

// Result bits of VerifNomFich / VerifNomFichStrict / VerifNomDir.
inline constexpr uint16_t kNameWildcard = 1;          // '*' or '?'
inline constexpr uint16_t kNameEmptyOrLong = 2;       // empty (only spaces) or longer than 120 characters
inline constexpr uint16_t kNameControlFirst = 4;      // (strict) first character with a code from 2 to 30
inline constexpr uint16_t kNameForbiddenChar = 8;     // one of " * / : < > ? \ |
inline constexpr uint16_t kNameWrongExtension = 128;  // (files) not the required extension
inline constexpr uint16_t kDirMissing = 128;          // (folders, existence test) the folder does not exist
inline constexpr uint16_t kDirNoRoot = 256;           // no root part after expansion
inline constexpr uint16_t kDirForbiddenChar = 512;    // forbidden or control character
inline constexpr uint16_t kDirTooLong = 4096;         // full path longer than 250 characters

// The file name without folder and extension; empty for an empty path.
std::string NomFichSansExt(std::string_view path);
// The extension without its point; empty for none (a leading point of a hidden name is no extension).
std::string ExtensionFich(std::string_view path);
// The path with its extension replaced ("csv" and ".csv" alike); an empty extension removes it.
std::string ChangeExtensionFich(std::string_view path, std::string_view extension);
// The name of the last folder of the (absolute) path, a trailing separator ignored, with "/" before and/or after
// as asked; empty for an empty path.
std::string NomDernierDossier(std::string_view path, bool leadingSeparator, bool trailingSeparator);
// Last-write time of a file or folder, in days (the platform date-time: days since 30 December 1899, local time);
// 0 when it does not exist.
double FileTimeStamp(std::string_view path);
// The folder names as the file manager shows them; this platform has no localized names: the plain ones.
std::string GetLocalizedLastDir(std::string_view path);
std::string GetLocalizedPath(std::string_view path);

// A valid file name made from free text (see the character sets in path_utils.cpp). spaceToUnderscore: every
// space becomes "_"; allPoints: every "." becomes "_" (else only points before the last four characters).
std::string NomFichValide(std::string_view text, bool spaceToUnderscore, bool allPoints);
// Checks of a file name (no folder). requiredExtension may be empty. showMessage: an information box on failure.
uint16_t VerifNomFich(std::string_view name, std::string_view requiredExtension, bool showMessage);
uint16_t VerifNomFichStrict(std::string_view name, std::string_view requiredExtension, bool showMessage);
// Checks of a folder path, expanded against the current folder first ("" is the current folder).
uint16_t VerifNomDir(std::string_view folder, bool checkExists, bool showMessage);

// Whether the expanded path lies inside the workspace root's data folder ("<root>/Tarvik7.0_Data").
bool IsInWorkspace(std::string_view path, std::string_view workspaceRoot);
// The data folder name of the current workspace layout.
inline constexpr std::string_view kWorkspaceDataFolderName = "Tarvik7.0_Data";

// 5 when the file exists and is held by another opener (an advisory lock through flock: mode 0 (read) is refused
// by an exclusive lock, any other mode by any lock), else 0 (also for a missing file).
int16_t FichEnUsage(std::string_view path, int mode);

// Whether a name taken from a file or a database line is a plain file name that stays in its folder: not empty,
// not "." or "..", no "/" or "\" separator, no NUL byte.
bool IsPlainFileName(std::string_view name);
// The folder joined with a plain file name (see IsPlainFileName). False, with result empty, for any other name:
// a name read from data never leaves its folder. Use this instead of AddChemin for names that come from data.
bool AddCheminChecked(std::string_view folder, std::string_view name, std::string& result);

// Whether aPath is aFolder or lies below it, both taken absolute with their links and ".." resolved as far as they
// exist (a prefix of the name is not enough: "DataRO2" does not lie in "DataRO").
bool LiesWithin(const std::string& aPath, const std::string& aFolder);

}  // namespace tarvik
