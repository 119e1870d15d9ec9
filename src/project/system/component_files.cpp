#include "project/system/component_files.h"

#include <filesystem>

#include "base/databases/database_list.h"
#include "base/objects/obj_load.h"
#include "base/objects/obj_pv_types.h"
#include "util/core/texts.h"
#include "util/files/file_utils.h"
#include "util/files/path_utils.h"
#include "util/text/string_utils.h"

namespace tarvik {

namespace {

// A fatal read record whose message does not say which file it is about (a value read out of its range) gets the
// file's path in front, so that one line tells the user which file to mend.
tErrorRec NamedAfterItsFile(tErrorRec aRec) {
  if (aRec.HasFatalError() && !aRec.EFileName.empty() && aRec.EMessage.find(aRec.EFileName) == std::string::npos &&
      aRec.EMessage.find(NomFichSansChemin(aRec.EFileName)) == std::string::npos)
    aRec.EMessage = aRec.EFileName + ": " + aRec.EMessage;
  return aRec;
}

}  // namespace

std::string ComponentBesideProject(tObjPVType aKind, const std::string& aName, const std::string& aProjectFolder) {
  namespace fs = std::filesystem;
  std::error_code ec;
  // Only a bare file name is looked for: a name with folders would reach outside the project's tree.
  if (aProjectFolder.empty() || aName.empty() || fs::path(aName).has_parent_path()) return {};
  fs::path folder(aProjectFolder);
  if (!folder.has_filename()) folder = folder.parent_path();
  const fs::path root = folder.parent_path();
  const std::string want = LowerCaseStr(std::string(ObjPVTypeSubDir(aKind)));
  if (want.empty() || root.empty()) return {};
  for (const fs::directory_entry& e : fs::directory_iterator(root, ec)) {
    const std::string name = LowerCaseStr(e.path().filename().string());
    if (!e.is_directory(ec) || name != want) continue;
    const fs::path f = e.path() / aName;
    if (fs::is_regular_file(f, ec)) return f.string();
  }
  return {};
}

std::vector<std::string> ComponentFoldersSearched(tObjPVType aKind, const std::string& aProjectFolder) {
  namespace fs = std::filesystem;
  std::vector<std::string> folders = {ObjPVTypeDir(aKind), ObjPVTypeDir(aKind, true)};
  fs::path folder(aProjectFolder);
  if (!folder.has_filename()) folder = folder.parent_path();
  if (aKind == pvMeteo && !folder.empty()) folders.push_back(folder.string() + "/");
  const fs::path root = folder.parent_path();
  if (root.empty() || ObjPVTypeSubDir(aKind).empty()) return folders;
  // The folder beside the project as the tree names it (found without regard to case), else the kind's name.
  const std::string want = LowerCaseStr(std::string(ObjPVTypeSubDir(aKind)));
  std::string beside = (root / ObjPVTypeSubDir(aKind)).string() + "/";
  std::error_code ec;
  for (const fs::directory_entry& e : fs::directory_iterator(root, ec)) {
    const std::string name = LowerCaseStr(e.path().filename().string());
    if (e.is_directory(ec) && name == want) beside = e.path().string() + "/";
  }
  folders.push_back(beside);
  return folders;
}

tErrorRec ReadComponentFile(tObjPVType aKind, const std::string& aName, const std::string& aProjectFolder,
                            std::unique_ptr<TObjPV>& bObj) {
  tErrorRec rec = ReadObjetPV(aKind, aName, bObj);
  if (rec.HasNoErrorOrWarning()) return rec;
  const std::string name = TrimSpaces(aName);
  // A file found first (the user's own copy in the workspace) is the one the variant means: when it reads with a
  // warning it is used, when it cannot be read at all the component is refused with its path and why, never
  // silently replaced by another copy beside the project (an edited module would give way to the shipped one).
  if (rec.ErrCode != ebIOF_FileNotFound) return NamedAfterItsFile(rec);
  std::string beside = ComponentBesideProject(aKind, name, aProjectFolder);
  // A meteo file is also found in the project's own folder, where a copied project keeps it.
  if (beside.empty() && aKind == pvMeteo && !aProjectFolder.empty() && IsPlainFileName(name)) {
    std::error_code ec;
    const std::filesystem::path own = std::filesystem::path(aProjectFolder) / name;
    if (std::filesystem::is_regular_file(own, ec)) beside = own.string();
  }
  // The universal controllers and the universal battery come with the program as lines of its databases, not as
  // files (a save writes none of them): read there as their files would be; the system sets them to itself after
  // loading. Any other component must be its own file, never a database line that happens to bear its name. A list
  // of its own, so that a run on a worker reads it as safely as the dialogs do.
  const bool universal = (aKind == pvRegulator || aKind == pvRegulPumping || aKind == pvBattery) &&
                         UpperCaseStr(name).rfind("UNIVERSAL_", 0) == 0;
  if (beside.empty() && universal && rec.ErrCode == ebIOF_FileNotFound && IsPlainFileName(name)) {
    TListeObjetsPV database(nullptr, 20, 0, aKind);
    std::unique_ptr<TObjPV> line;
    if (database.SetListeFromCSV() == 0 && database.fNObjCSV > 0 &&
        database.SetObjetPV(0, name).HasNoErrorOrWarning() && database.isReadCSV(database.NoObjet)) {
      const tErrorRec read = LoadObjPV(database, line);
      if (!read.HasFatalError() && line) {
        bObj = std::move(line);
        return read;
      }
    }
  }
  if (beside.empty()) {
    // A file found nowhere: the message names where it was looked for, so that the user knows where to put it.
    if (rec.ErrCode == ebIOF_FileNotFound && IsPlainFileName(name)) {
      std::string where;
      for (const std::string& f : ComponentFoldersSearched(aKind, aProjectFolder))
        where += (where.empty() ? "" : ", ") + f;
      rec.EMessage += " (looked for in " + where + ")";
    }
    return rec;
  }
  tErrorRec again = NamedAfterItsFile(ReadObjetPV(aKind, beside, bObj));
  // The object keeps the bare name by which the variant refers to it, and the folder it was read from, where the
  // component lists find it again.
  if (again.HasNoErrorOrWarning() && bObj) {
    bObj->NomF = TrimSpaces(aName);
    bObj->CheminS = std::filesystem::path(beside).parent_path().string() + "/";
  }
  return again;
}

tErrorRec InvalidComponentRec(TErrorCode aCode, const std::string& aName, const tErrorRec& aReadResult) {
  tErrorRec rec;
  rec.SetError(aCode, {}, aName, T(aReadResult.ErrCode == ebIOF_FileNotFound ? "FileNotFound" : "InvalidFile", toCapital));
  return rec;
}

}  // namespace tarvik
