#include "project_variant.h"

#include <filesystem>
#include <iostream>
#include <optional>
#include <vector>

#include "base/environment/env_manager.h"
#include "base/objects/obj_pv_types.h"
#include "cli_format.h"
#include "project/project/project.h"
#include "project/project/project_save_as.h"
#include "project/project/variant_files.h"
#include "project/system/system.h"
#include "project/variant/vcalcul.h"
#include "meteo/meteo.h"
#include "util/core/error_list.h"
#include "util/files/file_utils.h"

namespace tarvik::cli {

bool ParseVariantNumber(std::string_view aValue, int& bVariant) {
  const auto n = ParseIntArg<int>(aValue);
  if (!n || *n < 0 || *n >= 36 * 24) return false;
  bVariant = *n;
  return true;
}

int ParseProjectVariantArgs(std::string_view aCmd, const std::vector<std::string_view>& aArgs, std::string& bProject,
                            int& bVariant) {
  for (size_t i = 0; i < aArgs.size(); ++i) {
    const std::string_view name = aArgs[i];
    if (!name.starts_with("--")) {
      if (!bProject.empty()) return FailCommand(aCmd, "only one project file is read");
      bProject = std::string(name);
      continue;
    }
    if (name != "--variant") return FailCommand(aCmd, "unknown option " + std::string(name));
    if (i + 1 >= aArgs.size()) return FailCommand(aCmd, "missing value after --variant");
    if (!ParseVariantNumber(aArgs[++i], bVariant)) return FailCommand(aCmd, "--variant takes a variant number from 0");
  }
  if (bProject.empty()) return FailCommand(aCmd, "a project file (.PRJ) is needed");
  return 0;
}

bool LoadProjectVariant(std::string_view aCmd, const std::string& aProject, int aVariant, TLoadedVariant& bOut) {
  const std::optional<std::string> path = InputFile(aCmd, aProject);
  if (!path) return false;
  // Components and meteo files named by the variant are looked for in the user's data folder first.
  if (ObjPVTypeDataRoot().empty()) SetObjPVTypeDataRoot(ResolveSystemFolders().DataPath);
  bOut.ProjectPath = *path;
  bOut.Project = std::make_shared<TProjet>();
  if (bOut.Project->ReadObjet(*path) != 0) {
    // Reader messages span several lines; the command line reports one.
    std::cerr << aCmd << ": cannot read the project '" << aProject << "': " << OneLine(bOut.Project->LastReadError.EMessage)
              << '\n';
    return false;
  }
  const std::string folder = std::filesystem::path(*path).parent_path().string();
  const std::vector<std::string> variants = ListVariantFiles(folder, *path, kVariantCalc);
  bOut.VariantFile.clear();
  for (const std::string& v : variants)
    if (aVariant < 0 || VariantIndexFromName(v) == aVariant) {
      bOut.VariantFile = v;
      break;
    }
  if (bOut.VariantFile.empty()) {
    std::cerr << aCmd << ": the project '" << aProject << "' has no "
              << (aVariant < 0 ? std::string("variant")
                              : "variant " + VariantExtension(aVariant) + " (--variant " + std::to_string(aVariant) + ")") << '\n';
    return false;
  }
  // Without --variant the first variant is taken: when it is not the project's .VC0 the run says which one it is,
  // so that a project that lost its .VC0 is not taken for its first variant's figures.
  if (aVariant < 0 && VariantIndexFromName(bOut.VariantFile) != 0)
    std::cerr << aCmd << ": the project '" << aProject << "' has no variant " << VariantExtension(0) << ": its first variant '"
              << NomFichSansChemin(bOut.VariantFile) << "' is used\n";
  const tErrorRec rec = TVCalcul::LoadVariant(bOut.VariantFile, bOut.Project, bOut.Variant);
  if (!bOut.Variant || !rec.HasNoFatalError()) {
    std::cerr << aCmd << ": cannot read the variant '" << NomFichSansChemin(bOut.VariantFile) << "': " << OneLine(rec.EMessage)
              << '\n';
    return false;
  }
  // A component the variant names that could not be loaded with it was left to be chosen again (its name cleared):
  // what the command would compute is not this variant's, so it ends with the loading's reason.
  if (bOut.Variant->Systeme)
    for (const tErrorRec& e : bOut.Variant->Systeme->ErrorList)
      if (e.HasFatalError()) {
        std::cerr << aCmd << ": a component of the variant '" << NomFichSansChemin(bOut.VariantFile)
                  << "' cannot be read: " << OneLine(e.EMessage) << '\n';
        return false;
      }
  // What the reading warns of (a horizon point below the horizontal, a field given twice) is told once.
  if (rec.HasWarning())
    std::cerr << aCmd << ": warning: " << NomFichSansChemin(bOut.VariantFile) << ": " << OneLine(rec.EMessage) << '\n';
  return true;
}

std::vector<std::string> LoadedVariantInputs(const TLoadedVariant& aLoaded) {
  std::vector<std::string> files = ProjectInputFiles(aLoaded.ProjectPath, aLoaded.Project.get());
  files.push_back(aLoaded.VariantFile);
  return files;
}

}  // namespace tarvik::cli
