#include "ui/session/variant_selection_rules.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>

#include "project/project/project.h"
#include "project/project/variant_files.h"
#include "project/project/variant_manage.h"
#include "base/environment/env_manager.h"
#include "base/environment/init_var.h"
#include "util/core/runtime_env.h"
#include "util/files/dos_str.h"
#include "util/files/file_utils.h"

namespace tarvik::ui {

namespace fs = std::filesystem;

namespace {

std::string Upper(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return s;
}

// The files of the folders whose extension matches aMatch, the first folder's hiding a later one's of the same name
// (case ignored), sorted by upper-case name.
std::vector<fs::path> ListedFiles(const std::vector<std::string>& aFolders, bool (*aMatch)(const fs::path&)) {
  std::map<std::string, fs::path> byName;
  for (const std::string& folder : aFolders) {
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
      const fs::path p = it->path();
      const std::string name = p.filename().string();
      if (!it->is_regular_file(ec) || name.empty() || name[0] == '$' || !aMatch(p)) continue;
      byName.emplace(Upper(name), p);  // a name already listed stays
    }
  }
  std::vector<fs::path> out;
  for (auto& [k, p] : byName) out.push_back(p);
  return out;
}

bool IsProject(const fs::path& p) { return Upper(p.extension().string()) == ".PRJ"; }
bool IsVariant(const fs::path& p) { return VariantIndexFromName(p.filename().string()) >= 0; }

tSystemType ProjectKind(const fs::path& aPath) {
  // A project that cannot be opened is told to the user (the stream's message) and left out.
  TDOSStr file(aPath.string(), dosRead, false, 40000, true);
  if (file.IOError != 0) return stNone;
  TProjet project;
  project.ReadTObjPV(file);
  return project.GetSystemType();
}

}  // namespace

std::vector<TSelectableProject> SelectableProjects(const std::vector<std::string>& aFolders, tSystemType aKind,
                                                   const std::string& aCurrent) {
  const std::vector<fs::path> variants = ListedFiles(aFolders, IsVariant);
  const std::string current = fs::path(aCurrent).stem().string();
  std::vector<TSelectableProject> out;
  for (const fs::path& p : ListedFiles(aFolders, IsProject)) {
    if (ProjectKind(p) != aKind) continue;
    TSelectableProject s{p.stem().string(), p.string(), false};
    s.HasVariants = std::any_of(variants.begin(), variants.end(),
                                [&](const fs::path& v) { return Upper(v.stem().string()) == Upper(s.Name); });
    if (!current.empty() && s.Name == current)
      out.insert(out.begin(), std::move(s));
    else
      out.push_back(std::move(s));
  }
  return out;
}

std::vector<TSelectableVariant> SelectableVariants(const std::vector<std::string>& aFolders,
                                                   const std::string& aProjectName, tSystemType aKind) {
  std::vector<TSelectableVariant> out;
  for (const fs::path& p : ListedFiles(aFolders, IsVariant)) {
    if (Upper(p.stem().string()) != Upper(aProjectName)) continue;
    {
      // The light reads below are silent: a variant that cannot be opened is told here, and left out.
      TDOSStr probe(p.string(), dosRead, false, 0, true);
      if (probe.IOError != 0) continue;
    }
    if (ReadVariantSystemType(p.string()) != aKind) continue;
    out.push_back({p.string(), p.extension().string().substr(1) + " : " + ReadVariantComment(p.string())});
  }
  return out;
}

std::vector<std::string> VariantSelectionFolders(const std::string& aCurrentFolder) {
  std::vector<std::string> folders;
  auto add = [&folders](const std::string& aFolder) {
    if (aFolder.empty()) return;
    std::error_code ec;
    const std::filesystem::path p = std::filesystem::weakly_canonical(aFolder, ec);
    for (const std::string& f : folders)
      if (std::filesystem::weakly_canonical(f, ec) == p) return;
    folders.push_back(aFolder);
  };
  // The current project's folder first: its variants are offered even when it lies outside the user's projects.
  add(aCurrentFolder);
  if (InitVar && !InitVar->DataPath.empty()) add(AddChemin(InitVar->DataPath, "Projects"));
  if (!RuntimeEnv().DataROPath.empty())
    add(AddChemin(AddChemin(RuntimeEnv().DataROPath, std::string(kUserDataRootName)), "Projects"));
  return folders;
}

}  // namespace tarvik::ui
