/*
 * Gathers a project's files into a zip archive and brings such an archive into a data folder.
 * Export lists the project file, its variants and the dependencies found under the data folder,
 * then zips that list. Import runs in two stages: planning works from entry names alone and gives
 * each accepted entry a target, then the archive is unpacked into a scratch folder, compared with
 * the workspace and copied. Both stages walk the entries in archive order, and the plan's target
 * list links them, so their rules for passing over entries must stay the same.
 */
#include "project/project/project_archive.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <system_error>

#include "base/environment/workspace.h"
#include "base/objects/obj_pv_types.h"
#include "project/project/project.h"
#include "project/project/variant_files.h"
#include "project/system/component_files.h"
#include "util/files/directory.h"
#include "util/files/file_ops.h"
#include "util/files/file_utils.h"
#include "util/files/path_utils.h"
#include "util/files/zip_archive.h"
#include "util/core/texts.h"
#include "util/text/string_utils.h"

namespace tarvik {

namespace fs = std::filesystem;

namespace {

// An entry's file name is kept as the archive gives it, but only when it is plain: the length a file system takes.
constexpr size_t kMaxEntryNameLength = 1024;

std::string JoinList(const std::vector<std::string>& aNames) {
  std::string list;
  for (const std::string& n : aNames) list += (list.empty() ? "" : "\n") + n;
  return list;
}

// A dependency ("ComposPV/PVmodules/x.pan") in the data folder, its folders matched without regard to case; else
// in the demo tree's layout, the kind's folder beside the projects' folder. Empty when found nowhere.
std::string FindDependency(const fs::path& aDataRoot, const std::string& aProjectFolder, const std::string& aRel) {
  std::error_code ec;
  const fs::path rel(aRel);
  const fs::path folder = FindFolderIgnoringCase((aDataRoot / rel.parent_path()).string());
  const fs::path inWorkspace = folder / rel.filename();
  // The data folder wins: the layout beside the project is tried only when no regular file stands
  // here.
  if (fs::is_regular_file(inWorkspace, ec)) return inWorkspace.string();
  const tObjPVType kind = ObjPVTypeOfFile(rel.filename().string());
  if (kind == pvNone) return {};
  return ComponentBesideProject(kind, rel.filename().string(), aProjectFolder);
}

// A scratch folder of its own beside the system's temporary files.
fs::path NewScratchFolder() {
  // The counter keeps two calls within one clock tick apart, also from different threads.
  static std::atomic<unsigned> counter{0};
  const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
  std::error_code ec;
  for (;;) {
    const fs::path p = fs::temp_directory_path(ec) /
                       ("tarvik_import_" + std::to_string(stamp) + "_" + std::to_string(counter.fetch_add(1)));
    // False without an error means the name is already taken, so the loop goes on with the next
    // counter value; a real error ends it with an empty path.
    if (fs::create_directory(p, ec)) return p;
    if (ec) return {};
  }
}

}  // namespace

// Walks the name step by step: "Projects/A.PRJ" is checked as "Projects", then "A.PRJ", while
// "Projects/../A.PRJ" fails at its second step and "a//b" at the empty one.
bool IsSafeArchiveEntryName(const std::string& aName) {
  if (aName.empty() || aName.size() > kMaxEntryNameLength) return false;
  if (aName.front() == '/') return false;
  std::string_view rest(aName);
  if (rest.back() == '/') rest.remove_suffix(1);  // a folder entry
  if (rest.empty()) return false;
  while (!rest.empty()) {
    const size_t slash = rest.find('/');
    const std::string_view step = rest.substr(0, slash);
    if (step.empty() || step == "." || step == "..") return false;
    // The cast matters where char is signed: bytes of 128 and above, as in UTF-8 names, would
    // otherwise be negative and count as control characters.
    for (char c : step)
      if (static_cast<unsigned char>(c) < 32 || c == '\\' || c == ':') return false;
    rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
  }
  return true;
}

std::vector<TProjectArchiveFile> ProjectArchiveFiles(const std::string& aProjectPath, std::vector<std::string>& bMissing) {
  std::vector<TProjectArchiveFile> files;
  std::error_code ec;
  // Made absolute first, since a bare file name has no parent folders to derive the data folder
  // from.
  const fs::path project = fs::absolute(aProjectPath, ec);
  if (!fs::is_regular_file(project, ec)) return files;
  const fs::path projectFolder = project.parent_path();
  const fs::path dataRoot = projectFolder.parent_path();
  const std::string projectsEntry = projectFolder.filename().string() + "/";
  // The project file is always first in a non-empty result; ExportProjectArchive derives the
  // archive's root from it.
  files.push_back({project.string(), projectsEntry + project.filename().string()});
  for (const std::string& v :
       ListVariantFiles(projectFolder.string(), project.filename().string(), kVariantCalc | kVariantMeas))
    files.push_back({v, projectsEntry + fs::path(v).filename().string()});
  for (const std::string& rel : ListProjectDependencies(project.string())) {
    const std::string found = FindDependency(dataRoot, projectFolder.string(), rel);
    // Only a file of the data folder goes into the archive: a shipped database's component is in every workspace.
    const fs::path foundRel = found.empty() ? fs::path() : fs::path(found).lexically_relative(dataRoot);
    // With the data folder /d/Data, /d/Data/ComposPV/x.pan gives "ComposPV/x.pan" and is kept,
    // while /opt/x.pan gives "../../opt/x.pan" and is reported as missing.
    if (found.empty() || foundRel.empty() || *foundRel.begin() == "..") {
      bMissing.push_back(rel);
      continue;
    }
    // Two dependency names can lead to the same file; it is listed once.
    const bool listed = std::any_of(files.begin(), files.end(),
                                    [&](const TProjectArchiveFile& f) { return f.Source == found; });
    if (!listed) files.push_back({found, foundRel.generic_string()});
  }
  return files;
}

bool ExportProjectArchive(const std::string& aProjectPath, const std::string& aArchivePath, std::string& bError,
                          std::vector<std::string>* bMissing) {
  std::vector<std::string> missing;
  const std::vector<TProjectArchiveFile> files = ProjectArchiveFiles(aProjectPath, missing);
  // Filled before the check below, so the caller gets the list even when the export fails.
  if (bMissing) *bMissing = missing;
  if (files.empty()) {
    bError = T("FileNotFound", toCapital) + ": " + aProjectPath;
    return false;
  }
  std::vector<std::string> paths;
  paths.reserve(files.size());
  for (const TProjectArchiveFile& f : files) paths.push_back(f.Source);
  // Two levels up from /d/Data/Projects/A.PRJ is /d/Data, the folder the entry names were made
  // relative to.
  const std::string root = fs::path(files.front().Source).parent_path().parent_path().string();
  return ZipFiles(aArchivePath, root, paths, bError);
}

bool PlanProjectImport(const std::string& aArchivePath, const std::string& aDataDir, TProjectImportPlan& bPlan,
                       std::string& bError) {
  bPlan = TProjectImportPlan{};
  std::vector<std::string> names;
  if (!ZipEntryNames(aArchivePath, names, bError)) return false;
  // All names are checked before the first target is planned; the calls to back() below also rely
  // on it, as an empty name is refused here.
  for (const std::string& name : names)
    if (!IsSafeArchiveEntryName(name)) {
      bError = T("UiImportUnsafeEntry", {name});
      return false;
    }
  std::vector<std::string> fileNames;
  for (const std::string& name : names) {
    if (name.back() == '/') continue;
    const std::string file = NomFichSansChemin(name);
    const std::string folder = WorkspaceSubFolderOfFile(file);
    // Only the kinds a project uses come in: nothing lands among the user's own files.
    if (folder.empty() || folder == "UserData" || folder == "UserImages") {
      // The full entry name is kept, because ImportProjectArchive looks it up to pass over the
      // same entries.
      bPlan.Skipped.push_back(name);
      continue;
    }
    // The archive's folders are dropped, so "X/a.pan" and "Y/A.PAN" would meet in one folder;
    // comparing in upper case catches them even where the file system tells the two apart.
    const std::string upper = UpperCaseStr(file);
    if (std::find(fileNames.begin(), fileNames.end(), upper) != fileNames.end()) {
      bError = T("UiImportDuplicateEntry", {file});
      return false;
    }
    fileNames.push_back(upper);
    const fs::path target = fs::path(FindFolderIgnoringCase((fs::path(aDataDir) / folder).string())) / file;
    bPlan.Targets.push_back(target.string());
    if (folder == "Projects" && UpperCaseStr(ExtensionFich(file)) == "PRJ") {
      if (!bPlan.ProjectFile.empty()) {
        bError = T("UiImportOneProject");
        return false;
      }
      bPlan.ProjectFile = target.string();
    }
  }
  if (bPlan.ProjectFile.empty()) {
    bError = T("UiImportOneProject");
    return false;
  }
  return true;
}

bool ImportProjectArchive(const std::string& aArchivePath, const std::string& aDataDir, bool aReplace,
                          TProjectImportPlan& bPlan, std::string& bError) {
  if (!PlanProjectImport(aArchivePath, aDataDir, bPlan, bError)) return false;
  const fs::path scratch = NewScratchFolder();
  if (scratch.empty()) {
    bError = T("UiImportNoScratch");
    return false;
  }
  // Removes the scratch folder on every return below, successful or not; the error code overload
  // keeps the destructor from throwing.
  struct TCleanup {
    fs::path P;
    ~TCleanup() {
      std::error_code ec;
      fs::remove_all(P, ec);
    }
  } cleanup{scratch};
  if (!ExtractZip(aArchivePath, scratch.string(), bError)) return false;
  // The unpacked files in archive order, each beside its target.
  std::vector<std::string> names;
  if (!ZipEntryNames(aArchivePath, names, bError)) return false;
  std::vector<std::pair<fs::path, fs::path>> moves;
  size_t t = 0;
  std::error_code ec;
  for (const std::string& name : names) {
    if (name.back() == '/' || std::find(bPlan.Skipped.begin(), bPlan.Skipped.end(), name) != bPlan.Skipped.end())
      continue;
    const fs::path source = scratch / fs::path(name);
    // The index advances only for entries that are neither folders nor skipped, exactly those
    // PlanProjectImport gave a target.
    const fs::path target = bPlan.Targets[t++];
    // The status is that of the entry itself, not of what a link points to; an entry that was not
    // unpacked fails here too.
    if (fs::symlink_status(source, ec).type() != fs::file_type::regular) {
      bError = T("UiImportUnsafeEntry", {name});
      return false;
    }
    // A link counts as existing even when what it points to is gone.
    if (fs::exists(fs::symlink_status(target, ec))) {
      if (CompareFile(source.string(), target.string())) {
        bPlan.Unchanged.push_back(target.string());
        continue;
      }
      bPlan.Replaced.push_back(target.string());
    }
    moves.emplace_back(source, target);
  }
  // Tested after the whole loop, so the message names every differing file, and before the first
  // write to the workspace.
  if (!bPlan.Replaced.empty() && !aReplace) {
    bError = T("UiImportReplacesFiles", {JoinList(bPlan.Replaced)});
    return false;
  }
  for (const auto& [source, target] : moves) {
    fs::create_directories(target.parent_path(), ec);
    // A link standing where the file goes is replaced by the file, never written through.
    if (fs::is_symlink(fs::symlink_status(target, ec))) fs::remove(target, ec);
    // Without the overwrite option, copying onto a file listed in Replaced would fail.
    if (!fs::copy_file(source, target, fs::copy_options::overwrite_existing, ec)) {
      bError = T("UiImportFileNotWritten", {target.string(), ec.message()});
      return false;
    }
  }
  return true;
}

}  // namespace tarvik
