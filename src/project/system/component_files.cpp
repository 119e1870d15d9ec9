#include "project/system/component_files.h"

#include <filesystem>
#include <string_view>

#include "base/databases/database_list.h"
#include "base/objects/obj_load.h"
#include "base/objects/obj_pv_types.h"
#include "util/core/texts.h"
#include "util/files/file_utils.h"
#include "util/files/path_utils.h"
#include "util/text/string_utils.h"

namespace tarvik {

namespace {

// The name an older data tree gives the folder of a kind, when it is not the workspace's: demo trees copied from
// earlier versions keep their charge controllers and generators under "Controllers" and "Generators"; still read.
std::string_view OlderFolderName(tObjPVType aKind) {
  switch (aKind) {
    case pvRegulator: return "controllers";
    case pvGenerator: return "generators";
    default: return {};
  }
}

// A fatal read record whose message does not say which file it is about (a value read out of its range) gets the
// file's path in front, so that one line tells the user which file to mend.
tErrorRec NamedAfterItsFile(tErrorRec aRec) {
  if (aRec.HasFatalError() && !aRec.EFileName.empty() && aRec.EMessage.find(aRec.EFileName) == std::string::npos &&
      aRec.EMessage.find(NomFichSansChemin(aRec.EFileName)) == std::string::npos)
    aRec.EMessage = aRec.EFileName + ": " + aRec.EMessage;
  return aRec;
}

// Whether aFile, its links followed, lies in aFolder (its links followed too): a file a project's tree holds may be
// a link, and one that leads out of the folder it stands in is not read (a received project would show any file).
bool StaysInFolder(const std::filesystem::path& aFile, const std::filesystem::path& aFolder) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::path file = fs::canonical(aFile, ec);
  if (ec) return false;
  const fs::path folder = fs::canonical(aFolder, ec);
  if (ec) return false;
  return file.parent_path() == folder;
}

// The file of aName in the folder of aKind beside aProjectFolder; bLinkedOut names a file found there that is a link
// out of its folder (and is not returned).
std::string BesideProject(tObjPVType aKind, const std::string& aName, const std::string& aProjectFolder,
                          std::string& bLinkedOut) {
  namespace fs = std::filesystem;
  bLinkedOut.clear();
  std::error_code ec;
  // Only a bare file name is looked for: a name with folders would reach outside the project's tree.
  if (aProjectFolder.empty() || !IsPlainFileName(aName)) return {};
  fs::path folder(aProjectFolder);
  if (!folder.has_filename()) folder = folder.parent_path();
  const fs::path root = folder.parent_path();
  const std::string want = LowerCaseStr(std::string(ObjPVTypeSubDir(aKind)));
  const std::string_view older = OlderFolderName(aKind);
  if (want.empty() || root.empty()) return {};
  for (const fs::directory_entry& e : fs::directory_iterator(root, ec)) {
    const std::string name = LowerCaseStr(e.path().filename().string());
    if (!e.is_directory(ec) || (name != want && (older.empty() || name != older))) continue;
    const fs::path f = e.path() / aName;
    if (!fs::is_regular_file(f, ec)) continue;
    if (StaysInFolder(f, e.path())) return f.string();
    bLinkedOut = f.string();
  }
  return {};
}

// The tag under which a project or a variant names the file of a kind ("" for a kind named otherwise), so that a
// refusal says which line of the file to mend.
std::string_view NamingTag(tObjPVType aKind) {
  switch (aKind) {
    case pvMeteo: return "MeteoFileName";
    case pvModule: return "PVModule";
    case pvGInverter: return "GInverter";
    case pvRegulator:
    case pvRegulPumping: return "Controller";
    case pvBattery: return "BatteryFile";
    case pvGenerator: return "GensetFile";
    case pvPump: return "PumpFile";
    default: return {};
  }
}

// A file that holds no object of the kind asked (any file given that name): refused with its path and the kind,
// never with its first line, which the reader's record quotes (a project received could show any file's content).
tErrorRec NotOfItsKind(tObjPVType aKind, tErrorRec aRec, const std::string& aNamedAs) {
  // (A kind without a class fails before any file is opened: its record names no file and stays as it is.)
  if ((aRec.ErrCode != efIOE_UnrecognizedPVObject && aRec.ErrCode != efIOE_UnexpectedPVObject) ||
      aRec.EFileName.empty())
    return aRec;
  tErrorRec rec;
  rec.SetError(aRec.ErrCode);
  rec.EFileName = aRec.EFileName;
  rec.EMessage = (aRec.EFileName.empty() ? std::string() : aRec.EFileName + ": ") + "not a file of the kind " +
                 std::string(ObjPVTypeValueName(aKind)) + " (" + ObjPVTypeExt(aKind, true) + "), named by " +
                 aNamedAs;
  return rec;
}

}  // namespace

std::string ProjectFileName(const std::string& aName) { return NomFichSansChemin(TrimSpaces(aName)); }

std::string ComponentBesideProject(tObjPVType aKind, const std::string& aName, const std::string& aProjectFolder) {
  std::string linkedOut;
  return BesideProject(aKind, aName, aProjectFolder, linkedOut);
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
  const std::string_view older = OlderFolderName(aKind);
  std::string beside = (root / ObjPVTypeSubDir(aKind)).string() + "/";
  std::error_code ec;
  for (const fs::directory_entry& e : fs::directory_iterator(root, ec)) {
    const std::string name = LowerCaseStr(e.path().filename().string());
    if (e.is_directory(ec) && (name == want || (!older.empty() && name == older))) beside = e.path().string() + "/";
  }
  folders.push_back(beside);
  return folders;
}

tErrorRec ReadComponentFile(tObjPVType aKind, const std::string& aName, const std::string& aProjectFolder,
                            std::unique_ptr<TObjPV>& bObj, bool aOwnFolderFirst) {
  // A project names its files by their file names (as it stores them), found in the places below: folders in front
  // of a name (an absolute path, "../", another machine's path) are not followed, so that a project received from
  // someone else reads nothing outside them.
  const std::string given = TrimSpaces(aName);
  const std::string name = ProjectFileName(given);
  const std::string_view tag = NamingTag(aKind);
  const std::string namedAs = tag.empty() ? given : std::string(tag) + "=" + given;
  const bool withFolders = name != given;
  tErrorRec rec;
  if (!IsPlainFileName(name)) {
    if (!bObj || bObj->ObjPVType != aKind) (void)CreateObjPVOfType(aKind, bObj);
    rec.SetError(ebIOF_FileNotFound, {}, given);
    rec.EFileName = given;
    rec.EMessage += " (" + namedAs + ": a project names its files by their file names)";
    return rec;
  }
  // The file in the project's own folder, unless it is a link out of it (then named in linkedOut).
  std::string linkedOut;
  const auto inOwnFolder = [&]() -> std::string {
    if (aProjectFolder.empty()) return {};
    std::error_code ec;
    const std::filesystem::path own = std::filesystem::path(aProjectFolder) / name;
    if (!std::filesystem::is_regular_file(own, ec)) return {};
    if (StaysInFolder(own, own.parent_path())) return own.string();
    linkedOut = own.string();
    return {};
  };
  std::string beside = aOwnFolderFirst ? inOwnFolder() : std::string();
  if (beside.empty()) {
    rec = NotOfItsKind(aKind, ReadObjetPV(aKind, name, bObj), namedAs);
    if (rec.HasNoErrorOrWarning()) return rec;
    // A file found first (the user's own copy in the workspace) is the one the variant means: when it reads with a
    // warning it is used, when it cannot be read at all the component is refused with its path and why, never
    // silently replaced by another copy beside the project (an edited module would give way to the shipped one).
    if (rec.ErrCode != ebIOF_FileNotFound) return NamedAfterItsFile(rec);
    std::string linkedBeside;
    beside = BesideProject(aKind, name, aProjectFolder, linkedBeside);
    if (linkedOut.empty()) linkedOut = linkedBeside;
    // A meteo file is also found in the project's own folder, where a copied project keeps it.
    if (beside.empty() && aKind == pvMeteo && !aOwnFolderFirst) beside = inOwnFolder();
  }
  if (beside.empty() && !linkedOut.empty()) {
    rec = {};
    rec.SetError(efIOF_ErrorReadingFile, {}, linkedOut,
                 "a link to a file outside the folder it stands in, not followed (a project's files are read from "
                 "its own folders only), named by " + namedAs);
    return rec;
  }
  // The universal controllers and the universal battery come with the program as lines of its databases, not as
  // files (a save writes none of them): read there as their files would be; the system sets them to itself after
  // loading. Any other component must be its own file, never a database line that happens to bear its name. A list
  // of its own, so that a run on a worker reads it as safely as the dialogs do.
  const bool universal = (aKind == pvRegulator || aKind == pvRegulPumping || aKind == pvBattery) &&
                         UpperCaseStr(name).rfind("UNIVERSAL_", 0) == 0;
  if (beside.empty() && universal && rec.ErrCode == ebIOF_FileNotFound) {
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
    if (rec.ErrCode == ebIOF_FileNotFound) {
      std::string where;
      for (const std::string& f : ComponentFoldersSearched(aKind, aProjectFolder))
        where += (where.empty() ? "" : ", ") + f;
      rec = {};
      rec.SetError(ebIOF_FileNotFound, {}, name);
      rec.EFileName = name;
      // A name given with folders: the message says that only its file name was looked for.
      rec.EMessage += withFolders ? " (" + namedAs + ": looked for by its file name in " + where + ")"
                                  : " (looked for in " + where + ")";
    }
    return rec;
  }
  tErrorRec again = NamedAfterItsFile(NotOfItsKind(aKind, ReadObjetPV(aKind, beside, bObj), namedAs));
  // The object keeps the bare name by which the variant refers to it, and the folder it was read from, where the
  // component lists find it again.
  if (again.HasNoErrorOrWarning() && bObj) {
    bObj->NomF = name;
    bObj->CheminS = std::filesystem::path(beside).parent_path().string() + "/";
  }
  return again;
}

tErrorRec InvalidComponentRec(TErrorCode aCode, const std::string& aName, const tErrorRec& aReadResult) {
  tErrorRec rec;
  rec.SetError(aCode, {}, aName, T(aReadResult.ErrCode == ebIOF_FileNotFound ? "FileNotFound" : "InvalidFile", toCapital));
  return rec;
}

tErrorRec NotLoadedComponentRec(TErrorCode aCode, const std::string& aName, const tErrorRec& aReadResult) {
  tErrorRec rec = InvalidComponentRec(aCode, aName, aReadResult);
  // The loading clears the component's name: its record is then the only place that tells where the file was
  // looked for or why it was refused, which the short reason leaves out.
  if (!aReadResult.EMessage.empty()) rec.EMessage += "\r\n" + aReadResult.EMessage;
  return rec;
}

}  // namespace tarvik
