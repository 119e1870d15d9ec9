// The workspace folder layout.
#include "base/environment/workspace.h"

#include <filesystem>
#include <system_error>

#include "base/databases/database_lists.h"
#include "base/environment/env_manager.h"
#include "base/environment/init_var.h"
#include "base/objects/obj_pv_types.h"
#include "util/core/log.h"
#include "util/core/runtime_env.h"
#include "util/core/system_folders.h"
#include "util/core/texts.h"
#include "util/files/file_ops.h"
#include "util/files/file_utils.h"
#include "util/files/path_utils.h"
#include "util/text/string_utils.h"

namespace tarvik {

namespace fs = std::filesystem;

namespace {

constexpr const char* kUnit = "Base.Workspace";

char UpperAscii(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// Folder names are compared without case: a data folder made or copied on a system that ignores case keeps the
// names it was given ("projects", "PROJECTS") and is still recognised here.
bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (UpperAscii(a[i]) != UpperAscii(b[i])) return false;
  return true;
}

std::string UpperAsciiStr(std::string_view s) {
  std::string r(s);
  for (char& c : r) c = UpperAscii(c);
  return r;
}

template <typename Names>
bool NameIn(std::string_view name, const Names& names) {
  for (std::string_view n : names)
    if (SameName(name, n)) return true;
  return false;
}

// All eight data folder names, current first.
const std::array<std::string_view, 8>& AllDataFolderNames() {
  static const std::array<std::string_view, 8> names{
      kDataFolderCurrent, "Tarvik680_Data", "Tarvik660_Data", "Tarvik640_Data",
      "Tarvik6_Data",     "Tarvik_data",    "Data",           "Tarvik_ExtData"};
  return names;
}

std::string StripSlash(std::string s) {
  while (s.size() > 1 && s.back() == '/') s.pop_back();
  return s;
}

std::string WithSlash(std::string s) {
  if (!s.empty() && s.back() != '/') s += '/';
  return s;
}

// The folder joined with a relative path, without trailing "/".
std::string Join(const std::string& folder, std::string_view rel) {
  if (folder.empty()) return std::string(rel);
  return StripSlash(folder) + "/" + std::string(rel);
}

// The path's full form, without trailing "/".
std::string FullForm(const std::string& path) {
  std::error_code ec;
  fs::path p = fs::absolute(fs::path(path), ec);
  if (ec) return StripSlash(path);
  return StripSlash(p.lexically_normal().string());
}

std::string ParentFolder(const std::string& path) { return fs::path(StripSlash(path)).parent_path().string(); }

std::string LastName(const std::string& path) { return NomDernierDossier(path, false, false); }

// The folder as it exists on disk (case ignored), or empty when it does not exist.
std::string ExistingFolder(const std::string& path) {
  const std::string found = FindFolderIgnoringCase(StripSlash(path));
  return DossierExiste(found) ? found : std::string();
}

tErrorRec SwitchError(TErrorCode code, const std::string& message) {
  tErrorRec rec;
  rec.SetError(code);
  rec.EMessage = message;
  rec.EContext = "SwitchWorkspace";
  return rec;
}

std::string UserDataPathReader() { return ObjPVTypeDataRoot(); }

}  // namespace

const std::array<std::string_view, kWorkspaceFolderCount>& WorkspaceFolderTable() {
  static const std::array<std::string_view, kWorkspaceFolderCount> table{"ComposPV/PVmodules;pan;fav",
                                                                         "ComposPV/Inverters;ond;fav",
                                                                         "ComposPV/Batteries;btr;fav",
                                                                         "ComposPV/Regulators;rlt;fav",
                                                                         "ComposPV/Gensets;gen;fav",
                                                                         "ComposPV/Pumps;pmp;fav",
                                                                         "ComposPV/RegulPmp;rlp;fav",
                                                                         "ComposPV/Sellers;rev;fav",
                                                                         "Sites;sit;fav",
                                                                         "Meteo;mef;met;mem;med;tft;fav",
                                                                         "DataMeas;daf;dam;fav",
                                                                         "Projects;prj;v??;cm?;pss;psp;psg;fav",
                                                                         "Shadings;bld;hor;shd;sho;fav",
                                                                         "Models;gsy;lod;cmm;sfi;smc;fav",
                                                                         "Other;*",
                                                                         "UserData;*",
                                                                         "UserBatch;*",
                                                                         "UserHourly;*",
                                                                         "UserOptimization;*",
                                                                         "UserHourlyParams;*",
                                                                         "UserImages;*",
                                                                         "UserRecycleBin;*",
                                                                         "Templates;*",
                                                                         "ComposPV/Clients;clt;fav"};
  return table;
}

TWorkspaceFolder WorkspaceFolderEntry(int i) {
  TWorkspaceFolder entry;
  if (i < 1 || i > kWorkspaceFolderCount) return entry;
  std::string_view text = WorkspaceFolderTable()[static_cast<size_t>(i - 1)];
  size_t pos = text.find(';');
  entry.Folder = text.substr(0, pos);
  while (pos != std::string_view::npos) {
    const size_t next = text.find(';', pos + 1);
    entry.Extensions.push_back(text.substr(pos + 1, next == std::string_view::npos ? next : next - pos - 1));
    pos = next;
  }
  return entry;
}

bool WorkspaceSubFolderExists(const std::string& parent, std::string_view name) {
  return !ExistingFolder(Join(parent, name)).empty();
}

std::string CheckWorkspaceStructure(const std::string& aDataDir, int aOptions) {
  const std::string n = LastName(aDataDir);
  if ((aOptions & kWksCheckName) != 0 &&
      !NameIn(n, std::array<std::string_view, 7>{kDataFolderCurrent, "Tarvik_data", "Tarvik_ExtData", "Tarvik680_Data",
                                                 "Tarvik660_Data", "Tarvik640_Data", "Tarvik6_Data"})) {
    return "Actual data subdir = \\" + n + "\\, it should be  \\" + std::string(kDataFolderCurrent) +
           "\\  or  \\Tarvik680_Data\\  or  \\Tarvik660_Data\\  or\\Tarvik640_Data\\  or  \\Tarvik6_Data\\  or  "
           "\\Tarvik_data\\";
  }
  const bool readOnly = (aOptions & kWksReadOnlyData) != 0;
  const bool older = (aOptions & kWksOlderLayout) != 0;
  const std::string root = ExistingFolder(aDataDir).empty() ? aDataDir : ExistingFolder(aDataDir);
  std::string missing;
  const auto need = [&](const std::string& parent, std::string_view name, bool required) {
    if (required && !WorkspaceSubFolderExists(parent, name)) missing += ", " + std::string(name);
  };
  need(root, "Sites", !readOnly);
  for (std::string_view name : {"Meteo", "DataMeas", "Projects", "Shadings", "Models"}) need(root, name, true);
  if (!older) {
    need(root, "Other", !readOnly);
    need(root, "UserData", true);
    need(root, "ComposPV", true);
  }
  std::string compos = ExistingFolder(Join(root, "ComposPV"));
  if (compos.empty() && older) compos = ExistingFolder(root);
  if (!compos.empty()) {
    need(compos, "PVmodules", true);
    need(compos, "Inverters", !readOnly);
    need(compos, "Batteries", !readOnly);
    need(compos, "Regulators", !readOnly);
    need(compos, "Gensets", true);
    need(compos, "Pumps", !readOnly);
    need(compos, "RegulPmp", !readOnly);
    need(compos, "Sellers", true);
    need(compos, "Clients", SameName(n, kDataFolderCurrent));
  }
  if (missing.empty()) return {};
  const std::string list = missing.substr(2);
  std::string text = T("MissingFolderWorkspace", {list});
  // Without the text table the key comes back alone: the folders must still be named.
  if (text.find(list) == std::string::npos) text += " " + list;
  return text;
}

bool CreateWorkspaceFolders(const std::string& aRoot, bool aInPlace) {
  if (aRoot.empty()) return false;
  const std::string d = aInPlace ? StripSlash(aRoot) : Join(FullForm(aRoot), kDataFolderCurrent);
  if (!aInPlace && !ExistingFolder(d).empty()) return false;
  bool ok = true;
  for (int i = 1; i <= kWorkspaceFolderCount && ok; ++i) {
    const std::string sub = Join(d, WorkspaceFolderEntry(i).Folder);
    if (ExistingFolder(sub).empty() && ForceDossier(sub) != 0) ok = false;
  }
  if (!ok && !aInPlace) DeleteDirectory(d);
  return ok;
}

void CreateUserSubFolders(const std::string& aDataDir) {
  for (std::string_view name : kUserSubFolders) {
    const std::string sub = Join(aDataDir, name);
    if (ExistingFolder(sub).empty()) ForceDossier(sub);
  }
}

std::string FindWorkspaceDataDir(const std::string& aPath, bool aAcceptOlder) {
  if (aPath.empty()) return {};
  std::string p = FullForm(aPath);
  if (!NameIn(LastName(p), AllDataFolderNames())) {
    for (std::string_view name : AllDataFolderNames()) {
      const std::string candidate = ExistingFolder(Join(p, name));
      if (!candidate.empty()) {
        p = candidate;
        break;
      }
    }
  }
  if (!aAcceptOlder && !SameName(LastName(p), kDataFolderCurrent) && NameIn(LastName(p), AllDataFolderNames()))
    return {};
  const std::string found = ExistingFolder(p);
  if (found.empty() || VerifNomDir(found, true, false) != 0) return {};
  if (!CheckWorkspaceStructure(found, kWksOlderLayout).empty()) return {};
  return WithSlash(found);
}

std::string FindDataDirInFolder(const std::string& aBase) {
  if (aBase.empty()) return {};
  std::string result;
  for (std::string_view prefix : {"Tarvik", "Tarvik4", "Tarvik5", "Tarvik_data", "Tarvik640_data", ""}) {
    const std::string s = prefix.empty() ? FullForm(aBase) : Join(FullForm(aBase), prefix);
    for (std::string_view name :
         {kDataFolderCurrent, std::string_view("Tarvik680_Data"), std::string_view("Tarvik660_Data"),
          std::string_view("Tarvik640_Data"), std::string_view("Tarvik6_Data"), std::string_view("Tarvik_data"),
          std::string_view("Data")}) {
      const std::string found = FindWorkspaceDataDir(Join(s, name), true);
      if (!found.empty()) {
        result = found;
        break;
      }
    }
  }
  return result;
}

std::string FindOlderWorkspace() {
  std::string r = FindDataDirInFolder(GetCommonAppDataPath());
  for (const std::string& base : {GetLocalAppDataPath(), GetUserHomePath()}) {
    const std::string f = FindDataDirInFolder(base);
    if (!f.empty() && FileTimeStamp(StripSlash(f)) > FileTimeStamp(StripSlash(r))) r = f;
  }
  return r;
}

bool CopyWorkspace(const std::string& aSource, const std::string& aRoot, TProgressBarControl* aProgress) {
  if (ExistingFolder(aSource).empty() || ExistingFolder(aRoot).empty()) return false;
  if (FindWorkspaceDataDir(aSource, true).empty()) return false;
  std::string ds = ExistingFolder(aSource);
  const std::string dd = Join(ExistingFolder(aRoot), kDataFolderCurrent);
  if (!NameIn(LastName(ds),
              std::array<std::string_view, 7>{kDataFolderCurrent, "Tarvik_data", "Tarvik6_Data", "Tarvik640_Data",
                                              "Tarvik660_Data", "Tarvik680_Data", "Tarvik_ExtData"})) {
    std::string found;
    for (std::string_view name :
         {kDataFolderCurrent, std::string_view("Tarvik680_Data"), std::string_view("Tarvik660_Data"),
          std::string_view("Tarvik640_Data"), std::string_view("Tarvik6_Data"), std::string_view("Tarvik_data"),
          std::string_view("Tarvik_ExtData")}) {
      found = ExistingFolder(Join(ds, name));
      if (!found.empty()) break;
    }
    if (found.empty()) return false;
    ds = found;
  }
  constexpr int kProgressMax = 100;
  int position = 0;
  if (aProgress) {
    aProgress->SetRange(0, kProgressMax);
    aProgress->SetPosition(0);
  }
  bool ok = true;
  for (int i = 1; i <= kWorkspaceFolderCount && ok; ++i) {
    const TWorkspaceFolder entry = WorkspaceFolderEntry(i);
    std::string source = ExistingFolder(Join(ds, entry.Folder));
    // Older data folders held the component folders directly.
    if (source.empty() && entry.Folder.find("ComposPV") != std::string_view::npos)
      source = ExistingFolder(Join(ds, LastName(std::string(entry.Folder))));
    const std::string target = ExistingFolder(Join(dd, entry.Folder));
    // A folder the older layout does not have holds nothing to copy.
    if (!source.empty()) {
      for (std::string_view ext : entry.Extensions) {
        if (target.empty() || !CopyFolderFiles(source, target, ext)) {
          ok = false;
          break;
        }
      }
    }
    position += kProgressMax / kWorkspaceFolderCount;
    if (aProgress) {
      aProgress->SetPosition(position);
      aProgress->Repaint();
    }
  }
  return ok;
}

std::string WorkspaceSubFolderOfFile(std::string_view aFileName) {
  const std::string ext = UpperAsciiStr(TrimSpaces(ExtensionFich(aFileName)));
  if (ext.empty()) return {};
  struct TRow {
    std::string_view Exts;
    std::string_view Folder;
  };
  static constexpr TRow kRows[] = {{"PAN", "ComposPV/PVmodules"},
                                   {"OND", "ComposPV/Inverters"},
                                   {"BTR", "ComposPV/Batteries"},
                                   {"RLT", "ComposPV/Regulators"},
                                   {"GEN", "ComposPV/Gensets"},
                                   {"PMP", "ComposPV/Pumps"},
                                   {"RLP", "ComposPV/RegulPmp"},
                                   {"REV", "ComposPV/Sellers"},
                                   {"CLT", "ComposPV/Clients"},
                                   {"SIT", "Sites"},
                                   {"MEF MET MEM MED TFT", "Meteo"},
                                   {"DAF DAM", "DataMeas"},
                                   {"BLD HOR SHD SHO", "Shadings"},
                                   {"GSY LOD CMM SFI SMC", "Models"},
                                   {"DAT", "Other"},
                                   {"PRJ PSS PSP PSG", "Projects"}};
  for (const TRow& row : kRows) {
    std::string_view exts = row.Exts;
    while (!exts.empty()) {
      const size_t sp = exts.find(' ');
      if (exts.substr(0, sp) == ext) return std::string(row.Folder);
      exts = sp == std::string_view::npos ? std::string_view() : exts.substr(sp + 1);
    }
    // Variants and comparisons come right after the project files.
    if (row.Folder == "Projects" && (ext[0] == 'V' || ext.rfind("CM", 0) == 0)) return "Projects";
  }
  if (ext == "GIM") return "UserImages";
  return "UserData";
}

std::string WorkspaceFolderOfFile(std::string_view aFileName) {
  const std::string rel = WorkspaceSubFolderOfFile(aFileName);
  if (rel.empty()) return {};
  const std::string root = InitVar && !InitVar->DataPath.empty() ? InitVar->DataPath : ObjPVTypeDataRoot();
  return WithSlash(Join(root, rel));
}

namespace {
std::string WorkspaceOwnDir(std::string_view name) {
  const std::string root = InitVar && !InitVar->DataPath.empty() ? InitVar->DataPath : ObjPVTypeDataRoot();
  const std::string path = Join(root, name);
  const std::string found = ExistingFolder(path);
  return WithSlash(found.empty() ? path : found);
}
}  // namespace

std::string UserRecycleBinDir() { return WorkspaceOwnDir("UserRecycleBin"); }
std::string UserDataDir() { return WorkspaceOwnDir("UserData"); }
std::string UserBatchDir() { return WorkspaceOwnDir("UserBatch"); }
std::string UserOptimizationDir() { return WorkspaceOwnDir("UserOptimization"); }
std::string UserHourlyParamsDir() { return WorkspaceOwnDir("UserHourlyParams"); }
std::string TemplatesDir() { return WorkspaceOwnDir("Templates"); }

int ReloadWorkspaceTemplates(const std::string& aNameFilter, std::string* bError) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::path source = fs::path(ExistingFolder(Join(Join(RuntimeEnv().DataROPath, kDataFolderCurrent), "Templates")));
  if (!fs::is_directory(source, ec)) return 0;
  const fs::path target(StripSlash(TemplatesDir()));
  const std::string filter = UpperCaseStr(aNameFilter);
  int copied = 0;
  for (const fs::directory_entry& e : fs::directory_iterator(source, ec)) {
    if (!e.is_regular_file(ec)) continue;
    const std::string name = e.path().filename().string();
    if (UpperCaseStr(name).find(filter) == std::string::npos) continue;
    fs::create_directories(target, ec);
    if (!fs::copy_file(e.path(), target / name, fs::copy_options::overwrite_existing, ec)) {
      if (bError) *bError = (target / name).string() + ": " + ec.message();
      return -1;
    }
    ++copied;
  }
  return copied;
}

void CheckSwitchTarget(tErrorRec& E, std::string& P) {
  E.Clear();
  if (P.empty()) {
    E = SwitchError(efWKS_CannotSwitch, T("WksSwitchCanNotSwitch") + " " + P);
    return;
  }
  const std::string f = NameIn(LastName(P), AllDataFolderNames())
                            ? FindWorkspaceDataDir(ParentFolder(FullForm(P)), true)
                            : FindWorkspaceDataDir(P, true);
  if (f.empty()) {
    E = SwitchError(efWKS_CannotSwitch,
                    T("WksSwitchDirNotContainsWorkspace") + " (" + std::string(kDataFolderCurrent) + "/)");
    return;
  }
  if (SameName(LastName(f), kDataFolderCurrent)) {
    P = f;
    return;
  }
  if (!NameIn(LastName(f), kDataFoldersPrevious)) {
    E = SwitchError(efWKS_CannotSwitch, T("WksSwitchDirNotContainsWorkspace"));
    return;
  }
  const std::string parent = ParentFolder(f);
  if (!FindWorkspaceDataDir(parent, false).empty()) {
    P = WithSlash(Join(parent, kDataFolderCurrent));
    return;
  }
  E = SwitchError(eiWKS_OldDataDetected, T("WksSwitchOldDataDetected"));
  P = f;
}

tErrorRec SwitchWorkspace(const std::string& aPath) {
  tErrorRec e;
  std::string p = aPath;
  CheckSwitchTarget(e, p);
  if (e.HasErrorOrWarning()) return e;
  std::string newData;
  if (NameIn(LastName(p), kDataFoldersPrevious)) {
    const std::string r = ParentFolder(p);
    const std::string current = FindWorkspaceDataDir(r, false);
    if (!current.empty()) {
      newData = current;
    } else if (CreateWorkspaceFolders(r, false) && CopyWorkspace(p, r, nullptr)) {
      newData = WithSlash(Join(r, kDataFolderCurrent));
    } else {
      return SwitchError(efWKS_CannotSwitch, T("WksSwitchCanNotSwitch") + " " + p);
    }
  } else {
    newData = WithSlash(p);
  }
  if (!InitVar) InitVar = std::make_unique<TInitVar>();
  InitVar->DataPath = newData;
  InitVar->AddRecentWorkspace(newData);
  const tErrorRec written = InitVar->WriteIniFile();
  if (written.HasErrorOrWarning()) WriteLogMsg(written.EMessage, kUnit, "SwitchWorkspace", ltWarn);
  ApplyWorkspaceDataPath(newData);
  CreateDatabaseLists();
  // The open project is not freed here: the caller closes it before the switch (the main window's BeforeSwitch),
  // where the user is asked about unsaved work and may still keep the workspace by cancelling.
  WriteLogMsg("Workspace switched to " + newData, kUnit, "SwitchWorkspace", ltNorm);
  return e;
}

void ApplyWorkspaceDataPath(const std::string& aDataPath) {
  SetObjPVTypeDataRoot(aDataPath);
  SetUserDataPathReader(&UserDataPathReader);
}

std::string InitWorkspace() {
  std::string dataPath;
  if (InitVar && !InitVar->DataPath.empty()) {
    dataPath = InitVar->DataPath;
  } else if (TEnvManager* env = TEnvManager::Instance(); env && !env->UserRootPath().empty()) {
    dataPath = WithSlash(Join(env->UserRootPath(), kDataFolderCurrent));
  }
  if (!dataPath.empty()) ApplyWorkspaceDataPath(dataPath);
  return dataPath;
}

namespace {

std::unique_ptr<TDirectory> ProjectFiles(const std::string& aFolder, const std::string& aProjectFile,
                                                  bool variants, bool comparisons) {
  if (aFolder.empty() || aProjectFile.empty() || !FichExiste(AddChemin(aFolder, aProjectFile))) return nullptr;
  const std::string base = NomFichSansExt(aProjectFile);
  constexpr uint8_t kFilesAttr = faReadOnly | faHidden | faArchive | faNormal;  // 163
  auto dir = std::make_unique<TDirectory>(20, aFolder, base + (variants ? ".V*" : ".CM?"), kFilesAttr, false);
  dir->MessagesDir = 0;
  dir->GetDir(false, false);
  if (variants && comparisons) {
    dir->Mask = base + ".CM?";
    dir->AddDir(false, true, false);
  }
  return dir;
}

}  // namespace

std::unique_ptr<TDirectory> ProjectVariantFiles(const std::string& aFolder, const std::string& aProjectFile) {
  return ProjectFiles(aFolder, aProjectFile, true, true);
}

std::unique_ptr<TDirectory> ProjectCalcVariantFiles(const std::string& aFolder,
                                                             const std::string& aProjectFile) {
  return ProjectFiles(aFolder, aProjectFile, true, false);
}

std::unique_ptr<TDirectory> ProjectComparisonFiles(const std::string& aFolder,
                                                            const std::string& aProjectFile) {
  return ProjectFiles(aFolder, aProjectFile, false, true);
}

int ProjectVariantCount(const std::string& aFolder, const std::string& aProjectFile) {
  const auto dir = ProjectVariantFiles(aFolder, aProjectFile);
  return dir ? dir->Count() : 0;
}

int ProjectComparisonCount(const std::string& aFolder, const std::string& aProjectFile) {
  const auto dir = ProjectComparisonFiles(aFolder, aProjectFile);
  return dir ? dir->Count() : 0;
}

std::string GetNextFreeFileName(const std::string& aFolder, const std::string& aName, int aMode, int aPos,
                                const std::string& aFolder2, char aStartChar) {
  if (aName.empty()) return {};
  std::string n = aName;
  const int len = static_cast<int>(n.size());
  const int dot = static_cast<int>(n.find('.') == std::string::npos ? 0 : n.find('.') + 1);
  int p;
  switch (aMode) {
    case 2:
    case 6:
      p = len + 1 - aPos;
      break;
    case 3:
      p = dot + aPos;
      break;
    case 4:
      p = dot - aPos;
      break;
    default:
      p = aPos;
      break;
  }
  if (p < 1 || p > len) p = len;
  const auto idx = static_cast<size_t>(p - 1);

  if (aFolder.empty()) {
    const char c = n[idx];
    const bool alnum = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    if (!alnum || c == '9') {
      n[idx] = 'A';
    } else if (c < 'Z') {
      n[idx] = static_cast<char>(c + 1);
    } else {
      n[idx] = 'Z';
      if (aMode == 6 && idx > 0) {
        n[idx - 1] = static_cast<char>(n[idx - 1] + 1);
        n[idx] = '0';
      }
    }
    return n;
  }

  std::string mask = n;
  mask[idx] = '?';
  TDirectory dir(10, aFolder, mask, 175, false);
  dir.MessagesDir = 0;
  const int code = dir.GetDir(false, false);
  if ((code == 0 || code == kDirNoMatch) && !aFolder2.empty()) {
    dir.Chemin = aFolder2;
    dir.AddDir(false, false, false);
  }
  if (dir.Count() == 0) return n;
  const auto next = [](char c) { return c == '9' ? 'A' : static_cast<char>(c + 1); };
  char candidate = next(aStartChar);
  bool exhausted = false;
  for (;;) {
    bool taken = false;
    for (int i = 1; i <= dir.Count() && !taken; ++i) {
      const std::string name = dir.NomFich(i);
      taken = name.size() > idx && UpperAscii(name[idx]) == UpperAscii(candidate);
    }
    if (!taken) break;
    if (candidate >= 'Z') {
      exhausted = true;
      break;
    }
    candidate = next(candidate);
  }
  n[idx] = candidate;
  if (!exhausted) return n;
  // Mode 6 carries into the character before (after VCZ comes VD0); the others have no free name left.
  if (aMode != 6 || idx == 0) return {};
  n[idx - 1] = static_cast<char>(n[idx - 1] + 1);
  n[idx] = '0';
  return GetNextFreeFileName(aFolder, n, 6, 1, aFolder2, '/');
}

int64_t FileSize64(const std::string& aFileName) {
  std::error_code ec;
  const auto size = fs::file_size(fs::path(aFileName), ec);
  return ec ? 0 : static_cast<int64_t>(size);
}

}  // namespace tarvik
