#pragma once
// A project carried to another workspace as one zip archive: the project file, its variants and comparisons, and
// the files they use (meteo, components) as found in the project's data folder.
//
// The import reads outside input: an entry is taken only as a plain file name under plain folder names (no
// absolute name, no drive, no "." or ".." step, no backslash, no link), and the archive is refused as a whole when
// one entry is not. Each file goes into the workspace folder of its kind, whatever folder the archive gave it, so
// that an archive written from a differently laid-out data tree lands where the program looks. A file of the
// workspace is never replaced silently: the import first says which files differ, and replaces them only when
// asked.
#include <string>
#include <vector>

namespace tarvik {

// One file of an export: its full path and its name in the archive (relative to the data folder, "/" separated).
struct TProjectArchiveFile {
  std::string Source;
  std::string Entry;
};

// The files an export of the project writes: the project file, its variants and comparisons, then each file of
// ListProjectDependencies found in the project's data folder (the folder holding its "Projects" folder), in the
// workspace's layout or in the demo tree's (a kind's folder beside the projects' one). A dependency found nowhere
// there (a shipped database's component, a file missing) is named in bMissing and left out.
std::vector<TProjectArchiveFile> ProjectArchiveFiles(const std::string& aProjectPath, std::vector<std::string>& bMissing);

// Writes the archive of the project (an existing archive of that name replaced once the new one is complete).
// False with bError set when the project file is missing or the archive cannot be written.
bool ExportProjectArchive(const std::string& aProjectPath, const std::string& aArchivePath, std::string& bError,
                          std::vector<std::string>* bMissing = nullptr);

// What an import does in a data folder.
struct TProjectImportPlan {
  std::string ProjectFile;             // the project's path in the data folder
  std::vector<std::string> Targets;    // every file's path in the data folder, in archive order
  std::vector<std::string> Replaced;   // those that exist there with other contents
  std::vector<std::string> Unchanged;  // those that exist there with the same contents (left as they are)
  std::vector<std::string> Skipped;    // entries of no known kind (not imported)
};

// Whether an archive entry's name may be used: relative, plain folder and file names, no step out. Folder entries
// ("name/") pass; an empty name does not.
bool IsSafeArchiveEntryName(const std::string& aName);

// Reads the archive's entry names and plans the import into aDataDir (the data folder "Tarvik7.0_Data"). False
// with bError set when the archive cannot be read, when one entry's name is not safe (the archive is refused), when
// it holds no project file or more than one, or two entries of the same file name.
bool PlanProjectImport(const std::string& aArchivePath, const std::string& aDataDir, TProjectImportPlan& bPlan,
                       std::string& bError);

// Imports the archive into aDataDir as planned: the files that differ are replaced only with aReplace (otherwise
// false, bError naming them, nothing written). The archive is unpacked into a scratch folder first (the extraction
// refuses links, entries out of its folder and archives beyond its size limits), so that a refused or broken
// archive leaves the workspace as it was. bPlan receives the plan followed.
bool ImportProjectArchive(const std::string& aArchivePath, const std::string& aDataDir, bool aReplace,
                          TProjectImportPlan& bPlan, std::string& bError);

}  // namespace tarvik
