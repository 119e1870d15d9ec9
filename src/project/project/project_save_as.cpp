#include "project/project/project_save_as.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "meteo/meteo.h"
#include "project/project/project.h"
#include "project/project/project_archive.h"
#include "project/project/variant_files.h"
#include "util/core/error_codes.h"
#include "util/files/dos_str.h"
#include "util/files/file_utils.h"
#include "util/text/string_utils.h"

namespace tarvik {

namespace fs = std::filesystem;

namespace {

tErrorRec SaveAsError(const std::string& aText) {
  tErrorRec r;
  r.SetError(efGEN_Error, {}, aText);
  return r;
}

bool SamePath(const std::string& aFirst, const std::string& aSecond) {
  std::error_code ec;
  const fs::path a = fs::weakly_canonical(fs::absolute(aFirst, ec), ec);
  const fs::path b = fs::weakly_canonical(fs::absolute(aSecond, ec), ec);
  return a == b || SameFile(aFirst, aSecond);
}

bool AmongFiles(const std::string& aFile, const std::vector<std::string>& aFiles) {
  return std::any_of(aFiles.begin(), aFiles.end(), [&aFile](const std::string& f) { return SamePath(aFile, f); });
}

}  // namespace

std::vector<std::string> ProjectInputFiles(const std::string& aProjectPath, const TProjet* aProject) {
  std::vector<std::string> files = {aProjectPath};
  const std::string folder = fs::path(aProjectPath).parent_path().string();
  for (std::string& v : ListVariantFiles(folder, aProjectPath, kVariantCalc | kVariantMeas)) files.push_back(std::move(v));
  const TObjPV* site = aProject != nullptr ? &aProject->SitePrj : nullptr;
  const TObjPV* meteo = aProject != nullptr ? aProject->MeteoPrj.get() : nullptr;
  for (const TObjPV* o : {site, meteo})
    if (o != nullptr && !o->NomF.empty()) files.push_back(AddChemin(o->CheminS, o->NomF));
  // The components the variants use (modules, inverters, batteries...), as the project's export finds them.
  std::vector<std::string> missing;
  for (const TProjectArchiveFile& f : ProjectArchiveFiles(aProjectPath, missing)) files.push_back(f.Source);
  return files;
}

std::string ProjectSaveAsPath(const std::string& aName) {
  if (aName.empty()) return {};
  std::error_code ec;
  std::string path = fs::absolute(fs::path(aName), ec).lexically_normal().string();
  if (ec) path = aName;
  // A name ending with a separator names a folder: CheckOutputPath says so, no ending is added.
  if (path.back() == '/') return path;
  const std::string ext = fs::path(path).extension().string();
  if (!SameTextAscii(ext, kProjectExtension)) path += kProjectExtension;
  return path;
}

TProjectSaveAsPlan PlanProjectSaveAs(const std::string& aName, const std::string& aProjectPath,
                                     const std::vector<std::string>& aVariantExtensions,
                                     const std::vector<std::string>& aInputs) {
  TProjectSaveAsPlan plan;
  plan.ProjectFile = ProjectSaveAsPath(aName);
  plan.Check = CheckOutputPath(plan.ProjectFile, {}, kProjectExtension);
  if (!plan.Check.Ok()) return plan;
  const fs::path target(plan.ProjectFile);
  for (const std::string& ext : aVariantExtensions)
    plan.Variants.push_back((target.parent_path() / (target.stem().string() + ext)).string());
  const bool sameProject = !aProjectPath.empty() && SamePath(plan.ProjectFile, aProjectPath);
  // Saved under its own name, the project writes its own files: they are no inputs of that save.
  std::vector<std::string> inputs;
  std::vector<std::string> written = plan.Variants;
  written.push_back(plan.ProjectFile);
  for (const std::string& in : aInputs)
    if (!sameProject || !AmongFiles(in, written)) inputs.push_back(in);
  for (const std::string& f : written) {
    plan.Check = CheckOutputPath(f, inputs);
    if (!plan.Check.Ok()) return plan;
  }
  if (sameProject) return plan;
  // The files of the project of that name, with the variants the new one does not write: they go with it.
  std::vector<std::string> own;
  if (!aProjectPath.empty()) {
    own = ListVariantFiles(fs::path(aProjectPath).parent_path().string(), aProjectPath, kVariantCalc | kVariantMeas);
    own.push_back(aProjectPath);
  }
  std::error_code ec;
  std::vector<std::string> other;
  if (fs::exists(fs::symlink_status(target, ec))) other.push_back(plan.ProjectFile);
  for (std::string& v : ListVariantFiles(target.parent_path().string(), plan.ProjectFile, kVariantCalc | kVariantMeas))
    other.push_back(std::move(v));
  for (std::string& f : other)
    if (!AmongFiles(f, own)) plan.Replaced.push_back(std::move(f));
  return plan;
}

tErrorRec CommitProjectSaveAs(const TProjectSaveAsPlan& aPlan, const std::string& aWorkFolder,
                              const std::function<void(size_t)>& aAfterStep) {
  if (!aPlan.Ok()) return SaveAsError(aPlan.Check.Message);
  size_t step = 0;
  const auto done = [&] {
    if (aAfterStep) aAfterStep(step);
    ++step;
  };
  std::error_code ec;
  const auto remove = [&ec](const std::string& aFile) {
    fs::remove(aFile, ec);
    return !ec;
  };
  // The project file of that name goes first: from then on no project stands under the name until the new one
  // does, so that its variants, replaced one by one, are never read as one project with those of another.
  if (!aPlan.Replaced.empty() && aPlan.Replaced.front() == aPlan.ProjectFile) {
    if (!remove(aPlan.ProjectFile))
      return SaveAsError("cannot remove " + aPlan.ProjectFile + ": " + ec.message());
    done();
  }
  for (const std::string& f : aPlan.Replaced) {
    if (f == aPlan.ProjectFile || std::find(aPlan.Variants.begin(), aPlan.Variants.end(), f) != aPlan.Variants.end())
      continue;  // replaced by its new file below
    if (!remove(f)) return SaveAsError("cannot remove " + f + ": " + ec.message());
    done();
  }
  std::vector<std::string> moved = aPlan.Variants;
  moved.push_back(aPlan.ProjectFile);
  for (const std::string& f : moved) {
    const fs::path from = fs::path(aWorkFolder) / fs::path(f).filename();
    fs::rename(from, f, ec);
    if (ec) return SaveAsError("cannot write " + f + ": " + ec.message());
    done();
  }
  fs::remove_all(aWorkFolder, ec);
  return {};
}

}  // namespace tarvik
