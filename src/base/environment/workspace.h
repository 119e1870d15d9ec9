#pragma once
// The layout of the user's workspace: a root folder holding the data folder "Tarvik7.0_Data", whose sub-folders
// hold the object files by kind (the component folders under "ComposPV"). One table (WorkspaceFolderTable) gives
// the sub-folders and the file extensions each holds; the routines check, create, find, migrate and switch data
// folders, place a file in its kind's sub-folder, list a project's variant files and step file names to a free one.
//
// Folder names are matched without regard to case: the layout is spelled with varying case ("PVModules",
// "PVmodules") while this platform's file system tells cases apart. Paths use "/".
//
// The workspace in use is the preferences' DataPath (TInitVar). ApplyWorkspaceDataPath makes a data folder the
// one every object kind and folder list works in; InitWorkspace does so at start-up, SwitchWorkspace at a switch.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "util/core/error_rec.h"
#include "util/files/directory.h"

namespace tarvik {

// Data folder names: the current one, those of the previous generation (migrated by a switch) and older ones
// (still recognised).
inline constexpr std::string_view kDataFolderCurrent = "Tarvik7.0_Data";
inline constexpr std::array<std::string_view, 4> kDataFoldersPrevious{"Tarvik680_Data", "Tarvik660_Data",
                                                                      "Tarvik640_Data", "Tarvik6_Data"};
inline constexpr std::array<std::string_view, 3> kDataFoldersOlder{"Tarvik_data", "Data", "Tarvik_ExtData"};

// One entry of the workspace folder table: "folder;ext;ext..." ("*" every file; "?" any one character).
struct TWorkspaceFolder {
  std::string_view Folder;  // relative to the data folder, "/" separated
  std::vector<std::string_view> Extensions;
};
inline constexpr int kWorkspaceFolderCount = 24;
// The 24 entries as texts, in table order ("ComposPV/PVmodules;pan;fav" ...).
const std::array<std::string_view, kWorkspaceFolderCount>& WorkspaceFolderTable();
// Entry i (1..24) taken apart; an empty entry out of range.
TWorkspaceFolder WorkspaceFolderEntry(int i);

// The user sub-folders created on demand.
inline constexpr std::array<std::string_view, 6> kUserSubFolders{"UserBatch",        "UserHourly", "UserOptimization",
                                                                 "UserHourlyParams", "UserImages", "UserRecycleBin"};

// Options of CheckWorkspaceStructure.
inline constexpr int kWksCheckName = 1;     // bit 0: the data folder's own name
inline constexpr int kWksReadOnlyData = 4;  // bit 2: the read-only data folder's smaller layout
inline constexpr int kWksOlderLayout = 8;   // bit 3: older layouts (component folders directly in the data folder)
// The checks at start-up: the user's data folder (its name), the read-only one (its name and smaller layout). Bit 1
// has no meaning of its own.
inline constexpr int kWksPreferencesCheck = 3;
inline constexpr int kWksReadOnlyStartCheck = 7;

// Whether the path's sub-folder exists, its name matched without regard to case.
bool WorkspaceSubFolderExists(const std::string& parent, std::string_view name);

// Empty when the data folder is complete, else the problem text (a wrong name, or the translated
// "MissingFolderWorkspace" with the missing folders).
std::string CheckWorkspaceStructure(const std::string& aDataDir, int aOptions);
// Creates a data folder with its 24 sub-folders: in place (aRoot is the data folder) or as aRoot/Tarvik7.0_Data,
// which must not exist yet. False on failure; a failed creation not in place leaves nothing behind.
bool CreateWorkspaceFolders(const std::string& aRoot, bool aInPlace);
// Creates the six user folders when missing (failures ignored).
void CreateUserSubFolders(const std::string& aDataDir);
// The data folder a path designates (the path itself or a data folder in it), complete; empty when none. Without
// aAcceptOlder a data folder of an older version gives empty.
std::string FindWorkspaceDataDir(const std::string& aPath, bool aAcceptOlder);
// A data folder found under a base folder of the system (empty when none).
std::string FindDataDirInFolder(const std::string& aBase);
// The most recently changed data folder under the shared data, the user's data and the home folders.
std::string FindOlderWorkspace();
// Copies the object files of an older data folder into aRoot/Tarvik7.0_Data, which must hold its sub-folders.
bool CopyWorkspace(const std::string& aSource, const std::string& aRoot, TProgressBarControl* aProgress = nullptr);

// The sub-folder of a file by its extension, relative to the data folder ("ComposPV/PVmodules", "Projects" ...);
// empty for an empty name or a name without extension.
std::string WorkspaceSubFolderOfFile(std::string_view aFileName);
// The same folder in the current data folder (DataPath), with a trailing "/"; empty as above.
std::string WorkspaceFolderOfFile(std::string_view aFileName);

// The workspace's own folders in the current data folder, each with a trailing "/": the spelling found on disk
// when the folder exists (case ignored), else the table's.
std::string UserRecycleBinDir();
std::string UserDataDir();
std::string UserBatchDir();
std::string UserOptimizationDir();
std::string UserHourlyParamsDir();
std::string TemplatesDir();

// Copies, from the "Templates" folder of the read-only data folder's "Tarvik7.0_Data", every file whose name
// contains aNameFilter (case ignored; an empty filter takes every file) into the workspace's "Templates" folder
// (made when missing), replacing the files of the same name there. Answers the number of files copied, or -1
// when the workspace's folder cannot be made or a file cannot be copied (bError then says which); a read-only
// data folder without templates copies nothing.
int ReloadWorkspaceTemplates(const std::string& aNameFilter, std::string* bError = nullptr);

// Checks and resolves the folder chosen for a switch (efWKS_CannotSwitch; eiWKS_OldDataDetected for a data folder
// of the previous generation without a current one beside it, which a switch migrates).
void CheckSwitchTarget(tErrorRec& E, std::string& P);
// Makes a workspace current: the preferences' DataPath and recent workspaces, the preferences file, the object
// kinds' folders, the global database lists. An older data folder is copied into a new current one beside it. On
// failure nothing is switched.
tErrorRec SwitchWorkspace(const std::string& aPath);

// Makes a data folder the one of every object kind (SetObjPVTypeDataRoot) and of the folder lists' origin test.
void ApplyWorkspaceDataPath(const std::string& aDataPath);
// At start-up: the preferences' DataPath, else the environment's user root joined with "Tarvik7.0_Data".
// Returns the data folder applied (empty when none is known).
std::string InitWorkspace();

// A project's variant files (name + ".V*") and comparisons (name + ".CM?") in its folder; none when the folder or
// the name is empty or the project file is missing. The caller owns the list.
std::unique_ptr<TDirectory> ProjectVariantFiles(const std::string& aFolder, const std::string& aProjectFile);
std::unique_ptr<TDirectory> ProjectCalcVariantFiles(const std::string& aFolder,
                                                             const std::string& aProjectFile);
std::unique_ptr<TDirectory> ProjectComparisonFiles(const std::string& aFolder,
                                                            const std::string& aProjectFile);
// The counts of the variants' list (variants and comparisons) and of the comparisons alone.
int ProjectVariantCount(const std::string& aFolder, const std::string& aProjectFile);
int ProjectComparisonCount(const std::string& aFolder, const std::string& aProjectFile);

// Steps one character of a file name to a free name (candidates "0".."9", "A".."Z" after aStartChar). Modes: 2 and
// 6 count aPos from the end (6 carries into the character before: VCZ -> VD0), 3 after the first ".", 4 before it,
// others from the start. Without folder the character is stepped in place. When every candidate is taken (other
// modes than 6) the result is empty: no free name exists.
std::string GetNextFreeFileName(const std::string& aFolder, const std::string& aName, int aMode, int aPos,
                                const std::string& aFolder2 = {}, char aStartChar = '/');

// The file's size in bytes; 0 when it cannot be read.
int64_t FileSize64(const std::string& aFileName);

}  // namespace tarvik
