#include "ui/session/project_session.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "base/environment/init_var.h"
#include "base/environment/env_manager.h"
#include "base/objects/obj_pv.h"
#include "base/objects/obj_pv_types.h"
#include "base/objects/sort_object.h"
#include "components/converters/grid_inverter.h"
#include "components/converters/optimizer.h"
#include "components/pv_module/pv_module.h"
#include "components/storage/sa_controller.h"
#include "project/array/main_array.h"
#include "project/array/sub_array.h"
#include "project/circuit/circuit_builder.h"
#include "project/array_yield/irradiance_histogram.h"
#include "project/modulelayout/module_layout.h"
#include "project/system/component_files.h"
#include "project/system/system.h"
#include "project/project/new_project.h"
#include "project/project/project.h"
#include "project/project/project_save_as.h"
#include "project/project/variant_files.h"
#include "project/project/variant_manage.h"
#include "project/variant/vcalcul.h"
#include "project/variant/vcalcul_mes.h"
#include "project/variant_checks/variant_checks.h"
#include "simulation/engine/simulate_variant.h"
#include "simulation/engine/variant_run.h"
#include "simulation/engine/variant_source.h"
#include "simulation/output/simul_plot.h"
#include "simulation/output/simul_plot_store.h"
#include "simulation/output/yearly_balance.h"
#include "plot/simulation/loss_diagram_plot.h"
#include "meteo/meteo.h"
#include "plot/simulation/normalised_plot.h"
#include "simvars/var_print.h"
#include "ui/framework/recycle_bin.h"
#include "site/geo_site.h"
#include "simvars/var_simul_list.h"
#include "tarvik/build_info.h"
#include "util/core/error_codes.h"
#include "util/core/runtime_env.h"
#include "util/core/texts.h"
#include "util/files/dos_str.h"
#include "util/files/file_ops.h"
#include "util/files/file_utils.h"
#include "util/text/dates.h"
#include "util/text/number_format.h"
#include "util/files/path_utils.h"
#include "util/text/string_utils.h"

namespace tarvik::ui {

namespace fs = std::filesystem;

namespace {

tErrorRec SessionError(const std::string& aText) {
  tErrorRec r;
  r.SetError(efGEN_Error, {}, aText);
  return r;
}

// aFrom copied to aTo through the atomic save: a temporary file beside aTo renamed over it once complete, so that a
// copy that fails leaves aTo as it was.
tErrorRec CopyFileAtomically(const fs::path& aFrom, const fs::path& aTo) {
  std::ifstream in(aFrom, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (!in.good() && !in.eof()) return SessionError("cannot read " + aFrom.string());
  std::string temp;
  std::FILE* out = OpenSaveTemporary(aTo.string(), temp);
  if (out == nullptr) return SessionError("cannot write " + aTo.string() + ": " + std::strerror(errno));
  if (std::fwrite(bytes.data(), 1, bytes.size(), out) != bytes.size()) {
    std::fclose(out);
    std::error_code ec;
    if (!temp.empty()) fs::remove(temp, ec);
    return SessionError("cannot write " + aTo.string());
  }
  if (CommitSaveTemporary(out, temp, aTo.string()) != 0) return SessionError("cannot write " + aTo.string());
  return {};
}

struct TNamedComponent {
  tObjPVType Kind;
  std::string Name;
};

void AddNamed(std::vector<TNamedComponent>& bList, tObjPVType aKind, const std::string& aName) {
  const std::string name = TrimSpaces(aName);
  if (name.empty()) return;
  for (const TNamedComponent& c : bList)
    if (c.Kind == aKind && c.Name == name) return;
  bList.push_back({aKind, name});
}

// The component files a variant names: each sub-array's module, inverter, optimizer and controller, the system's
// battery, generator and pump.
void AddVariantComponents(TVCalcul& aVariant, std::vector<TNamedComponent>& bList) {
  const bool pumping = aVariant.GetSystemType() == stPumping;
  if (TMainArray* array = aVariant.MainArray())
    for (int32_t i = 1; i <= array->NSubArrays(); ++i) {
      const TSubArray* sa = array->SubArray(i);
      if (sa == nullptr) continue;
      AddNamed(bList, pvModule, sa->NomFPann);
      AddNamed(bList, pvGInverter, sa->NomFInverter);
      AddNamed(bList, pvDCConverter, sa->NomFOptimizer);
      AddNamed(bList, pumping ? pvRegulPumping : pvRegulator, sa->NomFController);
    }
  if (const TSysteme* sys = aVariant.Systeme.get()) {
    AddNamed(bList, pvBattery, sys->NomFBattery);
    AddNamed(bList, pvGenerator, sys->NomFGenset);
    AddNamed(bList, pvPump, sys->NomFPump);
  }
}

// A component the user chose in a dialog from a line of a database has no file of its own: the variant names it by
// the file name the line gives, which a reader of the variant looks for among files only (the program's other
// readers of a saved project, the command line among them, have no database lists). Such a component is written into
// the workspace's folder of its kind when the variant is saved, so that the project reads back as it was left. A
// component found where a reader looks (the workspace's and the shipped folders, the tree beside the project) is left
// as it is, and the universal controllers, read from their database lines by design, are not written.
tErrorRec WriteComponentsWithoutFile(TVCalcul& aVariant, const std::string& aProjectFolder) {
  struct THeld {
    tObjPVType Kind;
    const std::string& Name;
    TObjPV* Obj;
  };
  std::vector<THeld> held;
  const bool pumping = aVariant.GetSystemType() == stPumping;
  if (TMainArray* array = aVariant.MainArray())
    for (int32_t i = 1; i <= array->NSubArrays(); ++i)
      if (TSubArray* sa = array->SubArray(i)) {
        held.push_back({pvModule, sa->NomFPann, sa->PVModule.get()});
        held.push_back({pvGInverter, sa->NomFInverter, sa->Inverter.get()});
        held.push_back({pvDCConverter, sa->NomFOptimizer, sa->Optimizer.get()});
        held.push_back({pumping ? pvRegulPumping : pvRegulator, sa->NomFController, sa->Controller.get()});
      }
  if (TSysteme* sys = aVariant.Systeme.get()) {
    held.push_back({pvBattery, sys->NomFBattery, sys->Batterie.get()});
    held.push_back({pvGenerator, sys->NomFGenset, sys->Generatrice.get()});
    held.push_back({pvPump, sys->NomFPump, sys->Pump.get()});
  }
  for (const THeld& h : held) {
    const std::string name = TrimSpaces(h.Name);
    if (h.Obj == nullptr || !IsPlainFileName(name) || UpperCaseStr(name).rfind("UNIVERSAL_", 0) == 0) continue;
    std::error_code ec;
    const std::string folder = ObjPVTypeDir(h.Kind, false);
    const fs::path own(folder);
    if (own.empty() || fs::exists(own / name, ec) || fs::exists(fs::path(ObjPVTypeDir(h.Kind, true)) / name, ec) ||
        !ComponentBesideProject(h.Kind, name, aProjectFolder).empty())
      continue;
    fs::create_directories(own, ec);
    if (tErrorRec r = h.Obj->WriteObj(name, folder); !r.HasNoFatalError()) return r;
  }
  return {};
}

// The array's circuit (its single-line diagram) brought in step with the sub-arrays before the variant is written:
// the file then holds what any later refresh of it gives (a report's diagram refreshes it), whatever edit of the
// wiring came after the dialogs that keep it so.
void CircuitInStep(TVCalcul& bVariant) {
  TMainArray* array = bVariant.MainArray();
  if (array == nullptr || array->SystemCircuit == nullptr) return;
  bool inverter = false;
  for (int32_t i = 1; i <= array->NSubArrays(); ++i) inverter = inverter || array->SubArray(i)->Inverter != nullptr;
  if (!inverter) return;
  TCircuitBuilder builder(array);
  TErrorList findings;
  builder.UpdateCircuit(findings);
}

// The run's progress handler: forwards the fraction of the hours done and answers the caller's wish to stop.
class TSessionProgress {
 public:
  TSessionProgress(const std::function<bool(double)>& aProgress, const TSessionLive& aLive,
                   const TVariantRunSource& aSource, TSimulPlotSet* aPlots)
      : fProgress(aProgress), fLive(aLive), fSource(aSource), fPlots(aPlots), fHourLoop(T("ExecutesSimulationByHour")) {}
  TProgressState Update(double, double aFraction2, const std::string& aMessage, const std::string&) {
    // Only the hour loop has values worth showing; the steps before it are the run's preparations.
    if (fLive && fSource.Objects.VarList != nullptr && aMessage == fHourLoop) fLive(*fSource.Objects.VarList, *fPlots);
    return !fProgress || fProgress(aFraction2) ? prsContinue : prsAbort;
  }

 private:
  const std::function<bool(double)>& fProgress;
  const TSessionLive& fLive;
  // The run's variables, made by its preparation.
  const TVariantRunSource& fSource;
  TSimulPlotSet* fPlots;
  std::string fHourLoop;
};

// The same text as the command line prints: fixed decimals, no "-0.00".
std::string FixedStr(double aValue, int aDecimals) {
  return FixedPointText(aValue, aDecimals);
}

std::string SessionYearValue(TVarSimulList& aList, TVarIdent aVar) {
  const tUnitVarType kind = aList.VarType(aVar);
  return FixedStr(aList.ValueN(aVar, 14, vaYear, VarPrintUnit(kind), 1.0), VarPrintDecimals(kind));
}

}  // namespace

TProjectSession::TProjectSession() = default;
TProjectSession::~TProjectSession() { LetGoOfOpenProject(); }

void TProjectSession::LetGoOfOpenProject() {
  // Only the session that made it the open project lets go of it: a template read on the side while a new project
  // is made from it must not leave the dialogs without the project they work on.
  if (fProject && CurrentProject() == fProject) SetCurrentProject(nullptr);
}

// ---- Project ----

tErrorRec TProjectSession::Open(const std::string& aProjectPath) {
  std::error_code ec;
  if (!fs::is_regular_file(aProjectPath, ec)) return SessionError("the project file '" + aProjectPath + "' does not exist");
  if (ObjPVTypeDataRoot().empty()) SetObjPVTypeDataRoot(ResolveSystemFolders().DataPath);
  auto project = std::make_shared<TProjet>();
  if (project->ReadObjet(aProjectPath) != 0) return project->LastReadError;
  Close();
  fProject = std::move(project);
  // The dialogs fall back on the open project (its site for a horizon or a scene, its name for the files they
  // propose).
  if (fSetsOpenProject) SetCurrentProject(fProject);
  fProjectPath = fs::absolute(aProjectPath, ec).string();
  // The project the user opened is the last project read: the needs models and the variant lists are named after
  // it. A template read on the side for a new project is not (the new project is, when it is opened).
  if (fSetsOpenProject && InitVar) InitVar->NomFProjet = fs::path(fProjectPath).filename().string();
  KeepProjectAsSaved();
  fVariantFiles = ListVariantFiles(VariantFolder(), fProjectPath, fVariantKinds);
  if (fVariantFiles.empty())
    return SessionError("the project '" + aProjectPath + "' has no " +
                        (MeasuredData() ? "measured-data variant (.CM0 ...)" : "variant"));
  return SelectVariant(0);
}

tErrorRec TProjectSession::NewFromProject(const std::string& aTemplatePath, const std::string& aFolder,
                                          const std::string& aFileName, tSystemType aKind) {
  TProjectSession source;
  source.fSetsOpenProject = false;
  source.fReadOnlyFolder = fReadOnlyFolder;
  if (tErrorRec r = source.Open(aTemplatePath); !r.HasNoFatalError()) return r;
  std::error_code ec;
  const fs::path target = fs::absolute(fs::path(aFolder) / aFileName, ec);
  if (fs::exists(target, ec)) return SessionError("the project file '" + target.string() + "' exists already");
  // A new project replaces nothing: variants left under its name by another project stop it too.
  if (const std::vector<std::string> taken = source.FilesReplacedBySaveAs(target.string()); !taken.empty())
    return SessionError("the file '" + taken.front() + "' exists already");
  if (tErrorRec r = RefuseInReadOnlyData(target.string()); !r.HasNoFatalError()) return r;
  // Only the template's first variant comes along: the others are the template's own studies (other systems,
  // other planes) that would silently keep its site when the user sets the new project's. The new project and its
  // variant get titles of their own, not the template's (the report's cover reads them).
  source.fVariantFiles.resize(1);
  source.fSaveListedOnly = true;
  // Dated today, for no client yet, without the template's results and costs (they belong to its system).
  const tSystemType kind = aKind == stNone ? source.fVariant->GetSystemType() : aKind;
  PrepareNewProject(*source.fProject, target.stem().string(), GetTDateNow(), kind);
  PrepareNewProjectVariant(*source.fVariant, T("UiNewVariantTitle"), kind);
  fs::create_directories(aFolder, ec);
  if (tErrorRec r = source.Save(target.string()); !r.HasNoFatalError()) return r;
  return Open(target.string());
}

void TProjectSession::SetProjectTitle(const std::string& aTitle) {
  if (!fProject || fProject->Comment == aTitle) return;
  fProject->Comment = aTitle;
  fModified = true;
}

std::string TProjectSession::ProjectTitle() const { return fProject ? fProject->Comment : std::string(); }

void TProjectSession::ClearResults() {
  fPlots.clear();
  fSimulPlots.reset();
  fRun.reset();
  fYearly.clear();
  fLosses.clear();
}

void TProjectSession::Close() {
  ClearResults();
  fVariant.reset();
  HourlyPlots = {};
  OutputFolder.clear();
  LetGoOfOpenProject();
  fProject.reset();
  fProjectSaved.reset();
  fProjectPath.clear();
  fVariantFiles.clear();
  fCurrent = -1;
  fModified = false;
  fSiteFile.clear();
  fSitePath.clear();
}

std::string TProjectSession::VariantFolder() const { return fs::path(fProjectPath).parent_path().string(); }

std::string TProjectSession::ReadOnlyFolder() const {
  return fReadOnlyFolder.empty() ? RuntimeEnv().DataROPath : fReadOnlyFolder;
}

bool TProjectSession::InReadOnlyData(const std::string& aPath) const { return LiesWithin(aPath, ReadOnlyFolder()); }

tErrorRec TProjectSession::RefuseInReadOnlyData(const std::string& aPath) const {
  if (!InReadOnlyData(aPath)) return {};
  tErrorRec r;
  r.SetError(efGEN_Error, {}, T("UiReadOnlyDataNotWritten", {fs::path(aPath).filename().string()}));
  return r;
}

std::vector<std::string> TProjectSession::FilesReplacedBySaveAs(const std::string& aNewPath) const {
  if (!fProject || aNewPath.empty()) return {};
  return PlanSaveAs(aNewPath).Replaced;
}

tErrorRec TProjectSession::CopyComponentsForFolder(const std::string& aNewFolder) const {
  const std::string oldFolder = VariantFolder();
  std::error_code ec;
  if (ObjPVTypeDataRoot().empty() || fs::equivalent(oldFolder, aNewFolder, ec)) return {};
  std::vector<TNamedComponent> named;
  AddNamed(named, pvMeteo, fProject->NomFMeteo);
  for (size_t i = 0; i < fVariantFiles.size(); ++i) {
    if (static_cast<int>(i) == fCurrent && fVariant) {
      AddVariantComponents(*fVariant, named);
      continue;
    }
    std::unique_ptr<TVCalcul> v;
    if (TVCalcul::LoadVariant(fVariantFiles[i], fProject, v).HasNoFatalError() && v) AddVariantComponents(*v, named);
  }
  for (const TNamedComponent& c : named) {
    // Found by name from anywhere: in the workspace or the shipped databases.
    const auto inFolders = [&c] {
      std::error_code e;
      return fs::exists(fs::path(ObjPVTypeDir(c.Kind, false)) / c.Name, e) ||
             fs::exists(fs::path(ObjPVTypeDir(c.Kind, true)) / c.Name, e);
    };
    if (inFolders()) continue;
    // Read from beside this project (the demo's tree): the workspace gets a copy, unless the new place has the same
    // tree beside it.
    const std::string from = ComponentBesideProject(c.Kind, c.Name, oldFolder);
    if (from.empty() || !ComponentBesideProject(c.Kind, c.Name, aNewFolder).empty()) continue;
    const fs::path to = fs::path(ObjPVTypeDir(c.Kind, false)) / c.Name;
    fs::create_directories(to.parent_path(), ec);
    if (tErrorRec r = CopyFileAtomically(from, to); !r.HasNoFatalError()) return r;
  }
  return {};
}

std::vector<std::string> TProjectSession::SaveAsInputs() const {
  std::vector<std::string> inputs = ProjectInputFiles(fProjectPath, fProject.get());
  if (!fSitePath.empty()) inputs.push_back(fSitePath);
  // The components the variant names as it stands now (changed since its last save, too), wherever they are found.
  std::vector<TNamedComponent> named;
  if (fVariant) AddVariantComponents(*fVariant, named);
  for (const TNamedComponent& c : named) {
    for (const bool shipped : {false, true}) inputs.push_back((fs::path(ObjPVTypeDir(c.Kind, shipped)) / c.Name).string());
    if (std::string beside = ComponentBesideProject(c.Kind, c.Name, VariantFolder()); !beside.empty())
      inputs.push_back(std::move(beside));
  }
  return inputs;
}

std::vector<std::string> TProjectSession::AllVariantFiles() const {
  // Both kinds: a project saved under another name takes all its variants along, whichever kind is listed.
  if (fSaveListedOnly || fProjectPath.empty()) return fVariantFiles;
  return ListVariantFiles(VariantFolder(), fProjectPath, kVariantCalc | kVariantMeas);
}

std::vector<std::string> TProjectSession::VariantExtensions() const {
  std::vector<std::string> out;
  for (const std::string& v : AllVariantFiles()) out.push_back(fs::path(v).extension().string());
  if (out.empty() && fVariant) out.push_back(".VC0");
  return out;
}

TProjectSaveAsPlan TProjectSession::PlanSaveAs(const std::string& aNewPath) const {
  if (!fProject) return {};
  return PlanProjectSaveAs(aNewPath, fProjectPath, VariantExtensions(), SaveAsInputs());
}

tErrorRec TProjectSession::CheckSaveAs(const std::string& aNewPath) const {
  if (!fProject) return SessionError("no project is open");
  const TProjectSaveAsPlan plan = PlanSaveAs(aNewPath);
  if (plan.Check.Error == tOutputPathError::opIsInput) {
    tErrorRec r;
    r.SetError(efGEN_Error, {}, T("UiSaveAsReplacesInput", {plan.Check.Path, plan.Check.Input}));
    return r;
  }
  if (!plan.Ok()) return SessionError(plan.Check.Message);
  return RefuseInReadOnlyData(plan.ProjectFile);
}

tErrorRec TProjectSession::Save(const std::string& aNewPath) {
  if (!fProject) return SessionError("no project is open");
  std::error_code ec;
  if (!aNewPath.empty()) {
    if (tErrorRec r = CheckSaveAs(aNewPath); !r.HasNoFatalError()) return r;
    const TProjectSaveAsPlan plan = PlanSaveAs(aNewPath);
    if (!fs::equivalent(plan.ProjectFile, fProjectPath, ec)) return SaveUnderAnotherName(plan);
  }
  if (tErrorRec r = RefuseInReadOnlyData(fProjectPath); !r.HasNoFatalError()) return r;
  const fs::path target(fProjectPath);
  const std::string folder = target.parent_path().string();
  // The variant before the project: a project file never stands newer than the variant it was saved with; its
  // components before the variant, which names them.
  if (fVariant) {
    if (tErrorRec r = WriteComponentsWithoutFile(*fVariant, folder); !r.HasNoFatalError()) return r;
    // The file keeps the areas their states call significant (an empty horizon is dropped): states of now, so
    // that the file is the same whether or not a window showed them before.
    (void)fVariant->SetAllVEStatus();
    CircuitInStep(*fVariant);
    const std::string ext = fCurrent >= 0 && fCurrent < static_cast<int>(fVariantFiles.size())
                                ? fs::path(fVariantFiles[static_cast<size_t>(fCurrent)]).extension().string()
                                : std::string(".VC0");
    if (tErrorRec r = fVariant->WriteObj(target.stem().string() + ext, folder); !r.HasNoFatalError()) return r;
  }
  if (tErrorRec r = fProject->WriteObj(target.filename().string(), folder); !r.HasNoFatalError()) return r;
  fModified = false;
  KeepProjectAsSaved();
  return {};
}

tErrorRec TProjectSession::SaveUnderAnotherName(const TProjectSaveAsPlan& aPlan) {
  const fs::path target(aPlan.ProjectFile);
  const std::string folder = target.parent_path().string();
  std::error_code ec;
  // The components first: a project that is written can then find them.
  if (tErrorRec r = CopyComponentsForFolder(folder); !r.HasNoFatalError()) return r;
  if (fVariant) {
    if (tErrorRec r = WriteComponentsWithoutFile(*fVariant, folder); !r.HasNoFatalError()) return r;
    (void)fVariant->SetAllVEStatus();  // as Save does
    CircuitInStep(*fVariant);
  }
  // Every new file is written whole into a work folder beside the target before any file there changes. A work
  // folder or a temporary file left there by a save that was killed is gone already: the plan's check that the
  // folder can be written wrote a probe file there, and every file written sweeps its folder first.
  static std::atomic<unsigned> saves{0};
  const fs::path work = target.parent_path() / SaveWorkFolderName("saveas", std::to_string(++saves));
  if (!fs::create_directory(work, ec)) return SessionError("cannot write in " + folder + ": " + ec.message());
  const std::string projectName = fProject->NomF, projectFolder = fProject->CheminS;
  const std::string variantName = fVariant ? fVariant->NomF : std::string(), variantFolder = fVariant ? fVariant->CheminS : std::string();
  const auto giveUp = [&](tErrorRec aError) {
    fs::remove_all(work, ec);
    fProject->NomF = projectName;
    fProject->CheminS = projectFolder;
    if (fVariant) {
      fVariant->NomF = variantName;
      fVariant->CheminS = variantFolder;
    }
    return aError;
  };
  if (tErrorRec r = fProject->WriteObj(target.filename().string(), work.string()); !r.HasNoFatalError()) return giveUp(r);
  // The plan's variants follow the project's files of both kinds; the one being edited is written from memory.
  const std::vector<std::string> sources = AllVariantFiles();
  const std::string currentFile = fCurrent >= 0 && fCurrent < static_cast<int>(fVariantFiles.size())
                                      ? fs::path(fVariantFiles[static_cast<size_t>(fCurrent)]).filename().string()
                                      : std::string();
  for (size_t i = 0; i < aPlan.Variants.size(); ++i) {
    const std::string name = fs::path(aPlan.Variants[i]).filename().string();
    const bool current = i < sources.size() ? fs::path(sources[i]).filename().string() == currentFile : sources.empty();
    if (current && fVariant) {
      if (tErrorRec r = fVariant->WriteObj(name, work.string()); !r.HasNoFatalError()) return giveUp(r);
      continue;
    }
    if (i >= sources.size()) continue;
    // A variant left behind would be lost to the project under its new name: the save fails and says so; the
    // session stays on the project as it was.
    if (tErrorRec r = CopyFileAtomically(sources[i], work / name); !r.HasNoFatalError())
      return giveUp(SessionError("cannot copy the variant " + sources[i] + " to " + aPlan.Variants[i] + ": " + r.EMessage));
  }
  if (tErrorRec r = CommitProjectSaveAs(aPlan, work.string()); !r.HasNoFatalError()) return giveUp(r);
  const std::string written = folder + "/";
  fProject->CheminS = written;
  if (fVariant) fVariant->CheminS = written;
  const int current = fCurrent;
  fProjectPath = target.string();
  fVariantFiles = ListVariantFiles(folder, fProjectPath, fVariantKinds);
  fCurrent = std::min(current, static_cast<int>(fVariantFiles.size()) - 1);
  fModified = false;
  KeepProjectAsSaved();
  return {};
}

// ---- Variants ----

bool TProjectSession::MeasuredData() const { return fVariantKinds == kVariantMeas; }

tErrorRec TProjectSession::LoadVariantFile(const std::string& aPath) {
  std::unique_ptr<TVCalcul> v;
  const tErrorRec rec = TVCalcul::LoadVariant(aPath, fProject, v);
  if (!v || !rec.HasNoFatalError()) return rec.HasNoFatalError() ? SessionError("cannot read " + aPath) : rec;
  ClearResults();
  fVariant = std::move(v);
  HourlyPlots = {};
  OutputFolder.clear();
  TakeStoredResults();
  fModified = false;
  return {};
}

void TProjectSession::AdoptVariant(std::unique_ptr<TVCalcul> aVariant) {
  ClearResults();
  fVariant = std::move(aVariant);
  HourlyPlots = {};
  OutputFolder.clear();
  fModified = false;
}

tErrorRec TProjectSession::SelectVariant(int aIndex) {
  if (aIndex < 0 || aIndex >= static_cast<int>(fVariantFiles.size())) return SessionError("no such variant");
  if (tErrorRec r = LoadVariantFile(fVariantFiles[static_cast<size_t>(aIndex)]); !r.HasNoFatalError()) return r;
  fCurrent = aIndex;
  FillIrradianceHistograms();
  return {};
}

int TProjectSession::ListVariantsAgain(const std::string& aFileName) {
  if (!fProject) return -1;
  const std::string current =
      fCurrent >= 0 && fCurrent < static_cast<int>(fVariantFiles.size()) ? fVariantFiles[static_cast<size_t>(fCurrent)] : "";
  fVariantFiles = ListVariantFiles(VariantFolder(), fProjectPath, fVariantKinds);
  int found = -1;
  for (size_t i = 0; i < fVariantFiles.size(); ++i) {
    if (!current.empty() && fVariantFiles[i] == current) fCurrent = static_cast<int>(i);
    if (!aFileName.empty() && fs::path(fVariantFiles[i]).filename() == fs::path(aFileName).filename())
      found = static_cast<int>(i);
  }
  return found;
}

void TProjectSession::FillIrradianceHistograms() {
  // The checks of the array's sizing (the inverter's overload loss) read the year's plane irradiance: filled for
  // the variant shown, so that the dashboard judges the design as the system dialog and the run do, whether or
  // not that dialog was opened.
  if (!fVariant || !fProject || !fProject->MeteoPrj || fVariant->GetMainArray() == nullptr) return;
  TMainArray& a = *fVariant->GetMainArray();
  (void)FillGlobPHistosKeepingPlane(a, a.IsConcentrating());
}

tErrorRec TProjectSession::CopyVariant() {
  if (!fVariant || fCurrent < 0) return SessionError("no variant is open");
  if (tErrorRec r = RefuseInReadOnlyData(fProjectPath); !r.HasNoFatalError()) return r;
  const std::string folder = VariantFolder();
  const std::string next = NextFreeVariantFile(folder, fs::path(fVariantFiles[static_cast<size_t>(fCurrent)]).filename().string());
  if (next.empty()) return SessionError("no variant name is free");
  // A copy is a new variant: it has not run yet (the source's results answer for the source only), and it takes a
  // title of its own among the project's.
  std::unique_ptr<TVCalcul> copy =
      MeasuredData() ? std::make_unique<TVCalculMes>(fProject) : std::make_unique<TVCalcul>(fProject);
  copy->CopyInst(*fVariant);
  copy->RAZSimul();
  copy->SetSimulParEdited();
  std::vector<std::string> titles;
  for (const std::string& f : fVariantFiles) titles.push_back(ReadVariantComment(f));
  copy->Comment = CopiedVariantTitle(fVariant->Comment, titles);
  if (tErrorRec r = copy->WriteObj(fs::path(next).filename().string(), folder); !r.HasNoFatalError()) return r;
  fVariantFiles = ListVariantFiles(folder, fProjectPath, fVariantKinds);
  for (size_t i = 0; i < fVariantFiles.size(); ++i)
    if (fs::path(fVariantFiles[i]).filename() == fs::path(next).filename()) return SelectVariant(static_cast<int>(i));
  return SessionError("the copy '" + next + "' cannot be found");
}

tErrorRec TProjectSession::ImportVariant(const TVCalcul& aSource) {
  if (!fProject || fCurrent < 0 || fVariantFiles.empty()) return SessionError("no project is open");
  if (tErrorRec r = RefuseInReadOnlyData(fProjectPath); !r.HasNoFatalError()) return r;
  const std::string folder = VariantFolder();
  const std::string next = NextFreeVariantFile(folder, fs::path(fVariantFiles[static_cast<size_t>(fCurrent)]).filename().string());
  if (next.empty()) return SessionError("no variant name is free");
  // The copy belongs to this project: it reads this project's site and meteo, not those of the one it came from.
  // A measured-data file (".CM?") holds a measured-data variant: a plain one there would not read back.
  std::unique_ptr<TVCalcul> v =
      MeasuredData() ? std::make_unique<TVCalculMes>(fProject) : std::make_unique<TVCalcul>(fProject);
  v->CopyInst(aSource);
  // A new variant of this project: the source's results were run at another site, with another meteo.
  v->RAZSimul();
  v->SetSimulParEdited();
  if (tErrorRec r = v->WriteObj(fs::path(next).filename().string(), folder); !r.HasNoFatalError()) return r;
  fVariantFiles = ListVariantFiles(folder, fProjectPath, fVariantKinds);
  for (size_t i = 0; i < fVariantFiles.size(); ++i)
    if (fs::path(fVariantFiles[i]).filename() == fs::path(next).filename()) return SelectVariant(static_cast<int>(i));
  return SessionError("the imported variant '" + next + "' cannot be found");
}

tErrorRec TProjectSession::NewMeasuredVariant() {
  if (!LacksMeasuredVariant()) return SessionError("the project has its measured-data variants already");
  if (tErrorRec r = RefuseInReadOnlyData(fProjectPath); !r.HasNoFatalError()) return r;
  const std::string folder = VariantFolder();
  const std::vector<std::string> plain = ListVariantFiles(folder, fProjectPath, kVariantCalc);
  if (plain.empty()) return SessionError("the project '" + fProjectPath + "' has no variant to compare measured data with");
  std::unique_ptr<TVCalcul> source;
  if (tErrorRec r = TVCalcul::LoadVariant(plain.front(), fProject, source); !source || !r.HasNoFatalError())
    return r.HasNoFatalError() ? SessionError("cannot read " + plain.front()) : r;
  auto made = std::make_unique<TVCalculMes>(fProject);
  made->CopyInst(*source);
  // Named for the user after the variant it takes its system from, not by its class.
  made->Comment = T("MeasuredData", toCapital) + ": " + source->Comment;
  const std::string name = fs::path(fProjectPath).stem().string() + ObjPVTypeExt(pvVCalculMes, true);
  std::error_code ec;
  if (fs::exists(fs::path(folder) / name, ec)) return SessionError("the file '" + name + "' exists already");
  if (tErrorRec r = made->WriteObj(name, folder); !r.HasNoFatalError()) return r;
  fVariantFiles = ListVariantFiles(folder, fProjectPath, fVariantKinds);
  if (fVariantFiles.empty()) return SessionError("the new variant '" + name + "' cannot be found");
  return SelectVariant(0);
}

tErrorRec TProjectSession::DeleteVariant(const std::string& aRecycleDir) {
  if (!fVariant || fCurrent < 0) return SessionError("no variant is open");
  if (fVariantFiles.size() < 2) return SessionError("the last variant of a project is kept");
  if (tErrorRec r = RefuseInReadOnlyData(fProjectPath); !r.HasNoFatalError()) return r;
  std::string why;
  if (!MoveToRecycleBin(fVariantFiles[static_cast<size_t>(fCurrent)], aRecycleDir, why)) return SessionError(why);
  // The preferences remember the variant used last by its number in the list (from 1): that one is gone.
  if (InitVar && InitVar->LastVCalcul == fCurrent + 1) InitVar->LastVCalcul = 0;
  fVariantFiles = ListVariantFiles(VariantFolder(), fProjectPath, fVariantKinds);
  return SelectVariant(0);
}

// ---- Site and meteo ----

std::vector<std::string> TProjectSession::OfferedFiles(const char* aFolder, const char* aExtension) const {
  std::vector<std::string> out;
  std::vector<fs::path> dirs;
  if (!fProjectPath.empty()) dirs.push_back(fs::path(fProjectPath).parent_path().parent_path() / aFolder);
  if (!ObjPVTypeDataRoot().empty()) dirs.push_back(fs::path(ObjPVTypeDataRoot()) / aFolder);
  const std::string ext = UpperCaseStr(aExtension);
  for (const fs::path& d : dirs) {
    std::error_code ec;
    std::vector<std::string> here;
    for (fs::directory_iterator it(d, ec), end; !ec && it != end; it.increment(ec))
      if (it->is_regular_file(ec) && UpperCaseStr(it->path().extension().string()) == ext) here.push_back(it->path().string());
    std::sort(here.begin(), here.end());
    for (std::string& f : here)
      if (std::find(out.begin(), out.end(), f) == out.end()) out.push_back(std::move(f));
  }
  return out;
}

std::vector<std::string> TProjectSession::SiteFiles() const { return OfferedFiles("Sites", ".SIT"); }
std::vector<std::string> TProjectSession::MeteoFiles() const {
  if (!MeasuredData()) return OfferedFiles("Meteo", ".MET");
  std::vector<std::string> out;
  const std::string ext = UpperCaseStr(ObjPVTypeExt(pvDataMeas, true));
  std::error_code ec;
  for (fs::directory_iterator it(ObjPVTypeDir(pvDataMeas), ec), end; !ec && it != end; it.increment(ec))
    if (it->is_regular_file(ec) && UpperCaseStr(it->path().extension().string()) == ext) out.push_back(it->path().string());
  std::sort(out.begin(), out.end());
  return out;
}

tErrorRec TProjectSession::ChooseMeasuredData(const std::string& aPath) {
  auto* measured = dynamic_cast<TVCalculMes*>(fVariant.get());
  if (measured == nullptr) return SessionError("the variant is no measured-data variant");
  // Read by its bare name from the measured data's folder, where the variant looks for it when it is read again.
  const std::string name = fs::path(aPath).filename().string();
  std::unique_ptr<TObjPV> obj;
  tErrorRec r = ReadObjetPV(pvDataMeas, name, obj);
  auto* data = dynamic_cast<TMeteo*>(obj.get());
  if (r.HasFatalError()) return r;
  if (data == nullptr || data->IsNewObj()) return SessionError("cannot read the measured data " + aPath);
  obj.release();
  ClearResults();
  measured->MeteoSimul.reset(data);
  measured->NomDataMes = name;
  measured->OnLoadDataMeas();
  measured->RAZSimul();
  measured->SetSimulParEdited();
  fModified = true;
  return r;
}

namespace {

// Two sites alike in all they hold but their names of file and record: what each writes, compared.
bool SameSiteValues(const TGeoSite& aOne, const TGeoSite& aOther) {
  const auto written = [](const TGeoSite& aSite, const TGeoSite& aNamedAs) {
    TGeoSite copy;
    copy.CopyInst(aSite);
    copy.Comment = aNamedAs.Comment;
    copy.NomF = aNamedAs.NomF;
    copy.CheminS = aNamedAs.CheminS;
    std::unique_ptr<TDOSStr> out = TDOSStr::FromString({}, dosCreate);
    (void)copy.Write(*out);
    return out->TakeText();
  };
  return written(aOne, aOne) == written(aOther, aOne);
}

}  // namespace

tErrorRec TProjectSession::ChooseSite(const std::string& aPath) {
  if (!fVariant || !fProject) return SessionError("no variant is open");
  TGeoSite site;
  if (site.ReadObjet(aPath) != 0) return site.LastReadError;
  // The site the variant already runs at, saved again as it was (under a name of the site list), is no change.
  const bool same = fVariant->SiteSimul && SameSiteValues(*fVariant->SiteSimul, site);
  fProject->SetSitePrj(site);
  // The site lists open next on the region of the site the user chose last. Set here and not in SetSitePrj:
  // batch runs change a project's site on worker threads, where the shared preferences are not to be written,
  // and a batch line's site is no choice of the user's.
  if (InitVar) InitVar->LastRegion = site.Region;
  if (!fVariant->SiteSimul) fVariant->SiteSimul = std::make_unique<TGeoSite>();
  fVariant->SiteSimul->CopyInst(site);
  fSiteFile = fs::path(aPath).filename().string();
  std::error_code ec;
  fSitePath = fs::absolute(aPath, ec).string();
  if (!same) {
    fModified = true;
    FillIrradianceHistograms();
  }
  return {};
}

tErrorRec TProjectSession::ChooseMeteo(const std::string& aPath) {
  if (!fVariant || !fProject) return SessionError("no variant is open");
  if (MeasuredData()) return ChooseMeasuredData(aPath);
  // The meteo of the project that the variant runs and the session saves: one project, so that the file saved
  // names the data the run used; the site stays the one the user chose (a distant meteo is warned about, not
  // taken for the site).
  std::unique_ptr<TObjPV> obj;
  (void)ReadObjetPV(pvMeteo, aPath, obj);
  auto* meteo = dynamic_cast<TMeteo*>(obj.get());
  tErrorRec r;
  if (meteo == nullptr || meteo->IsNewObj()) {
    r.SetError(efMET_MeteoFileNotFound, {}, aPath);
    return r;
  }
  r = meteo->VerifMeteo(-1, 0, false, 0);
  if (r.GetSeverity() >= esBlocking) return r;
  obj.release();
  fProject->SetMeteoPrj(std::unique_ptr<TMeteo>(meteo));
  fProject->NomFMeteo = fs::path(aPath).filename().string();
  fModified = true;
  FillIrradianceHistograms();
  return r;
}

std::string TProjectSession::SiteMeteoDistanceWarning() const {
  if (!fVariant || !fProject || !fProject->MeteoPrj) return {};
  const TGeoSite* site = fVariant->GetSiteEff();
  return site != nullptr ? MeteoDistanceWarning(*site, *fProject->MeteoPrj) : std::string();
}

std::string TProjectSession::SiteName() const {
  if (fVariant && fVariant->SiteSimul) return fVariant->SiteSimul->SiteName;
  return fProject ? fProject->SitePrj.SiteName : std::string();
}

std::string TProjectSession::MeteoFileName() const {
  if (const auto* measured = dynamic_cast<const TVCalculMes*>(fVariant.get()); measured != nullptr && MeasuredData())
    return measured->NomDataMes;
  return fProject ? fProject->NomFMeteo : std::string();
}

// ---- Checks ----

tErrorRec TProjectSession::CheckVariant() const {
  if (!fVariant) return SessionError("no variant is open");
  return fVariant->VerifVCalcul(tErrOptions{eoSpecial, eoPrjForm, eoDistFields, eoParam4}, ecNone);
}

tErrorRec TProjectSession::CheckProject(int aMeteoFilesOffered) const {
  if (!fProject) return SessionError("no project is open");
  tErrorRec rec = fProject->VerifProjet(static_cast<int>(tErrOptions{eoDialog}.Bits()), aMeteoFilesOffered);
  // Meteo data chosen here were taken with the findings of their check told, refused only when these block
  // (ChooseMeteo), and the same data run once the project is saved and read again: a fatal finding of that check
  // is said as a warning, not a refusal of the run until the project is saved.
  if (rec.ErrCode == efPRJ_InvalidMeteo && fProject->MeteoPrj && fProject->MeteoPrj->VerifMeteoSeverity < esBlocking) {
    tErrorRec warning;
    warning.SetError(ewGEN_Warn, {}, rec.EMessage);
    return warning;
  }
  return rec;
}

tErrorRec TProjectSession::CheckBeforeRun() const {
  if (!fVariant) return SessionError("no variant is open");
  // A run offers no meteo list: the project is checked as the batch runs check it.
  const tErrorRec project = CheckProject(0);
  if (project.HasFatalError()) return project;
  const tErrorRec variant = fVariant->VerifVCalcul(tErrOptions{eoDialog}, ecNone);
  return variant.HasFatalError() ? variant : project;
}

tErrorRec TProjectSession::ProjectChanges() const {
  if (!fProject || !fProjectSaved) return {};
  return fProject->VerifIsEqual(*fProjectSaved);
}

std::string TProjectSession::MeteoLoadFailure() const {
  if (!fProject || TrimSpaces(fProject->NomFMeteo).empty() || fProject->MeteoError.HasNoErrorOrWarning()) return {};
  return fProject->MeteoErrorStr();
}

void TProjectSession::KeepProjectAsSaved() {
  if (!fProject) {
    fProjectSaved.reset();
    return;
  }
  fProjectSaved = std::make_unique<TProjet>();
  fProjectSaved->CopyInst(*fProject);
}

tErrorSeverity AreaLightSeverity(const tErrorRec& aRec) {
  // The area checks say more than the code of their record: an area not in use (its note not significant, its
  // warning and error marks taken away) shows nothing, and a defined area without remark lights its indicator
  // or gives a significant note, with no code at all.
  const bool marked = (aRec.EState & (kStateWarning | kStateFatal)) != 0;
  if ((aRec.EState & kStateNotSignificant) != 0 && !marked) return esNone;
  if (aRec.HasErrorOrWarning()) return aRec.GetSeverity();
  // A check that ended without any other remark (the economic evaluation's, the shadings') found its area defined.
  if (aRec.GetSeverity() >= esInfo || (aRec.EState & (kStateLED | kStateNoOther)) != 0) return esWellDef;
  return esNone;
}

namespace {

std::string SiteCaption(const std::string& aName, const std::string& aCountry) {
  const std::string country = TrimSpaces(aCountry);
  return country.empty() ? aName : aName + " (" + country + ")";
}

}  // namespace

std::vector<TSiteChoice> SiteChoices(const std::vector<std::string>& aFiles, const std::string& aChosenFile,
                                     const std::string& aSiteName, const std::string& aSiteCountry) {
  std::vector<TSiteChoice> out;
  std::vector<std::string> names;  // the sites' own names, for the project's to be found among them
  for (const std::string& f : aFiles) {
    // Only the keys of the file's head are read, as the site lists read them.
    TSortObject keys;
    keys.ObjPVType = pvSite;
    const bool read = keys.ReadFromFile(f).HasNoFatalError() && !TrimSpaces(keys.Site).empty();
    names.push_back(read ? TrimSpaces(keys.Site) : std::string());
    out.push_back({read ? SiteCaption(TrimSpaces(keys.Site), keys.Pays) : fs::path(f).filename().string(), f, false});
  }
  const auto mark = [&out](auto aMatches) {
    for (size_t i = 0; i < out.size(); ++i)
      if (aMatches(i)) {
        out[i].Current = true;
        return true;
      }
    return false;
  };
  if (!aChosenFile.empty() &&
      mark([&](size_t i) { return fs::path(out[i].Path).filename().string() == aChosenFile; }))
    return out;
  if (TrimSpaces(aSiteName).empty()) return out;
  if (mark([&](size_t i) { return !names[i].empty() && SameTextTrimmed(names[i], aSiteName); })) return out;
  out.insert(out.begin(), {SiteCaption(TrimSpaces(aSiteName), aSiteCountry), {}, true});
  return out;
}

std::string VariantListCaption(const std::string& aFile, const std::string* aTitle) {
  const std::string ext = fs::path(aFile).extension().string();
  std::string caption = ext.size() > 1 ? ext.substr(1) : fs::path(aFile).filename().string();
  const std::string title = TrimSpaces(aTitle != nullptr ? *aTitle : ReadVariantComment(aFile));
  return title.empty() ? caption : caption + ": " + title;
}

std::vector<TAreaStatus> TProjectSession::AreaStatus() const {
  std::vector<TAreaStatus> out;
  if (!fVariant) return out;
  fVariant->SetAllVEStatus();
  const TEnumTypeInfo& info = EnumTypeInfo<TVCalculElement>();
  for (int i = static_cast<int>(veEnIncid); i < static_cast<int>(veLast); ++i) {
    const tErrorRec& r = fVariant->VEStatus[static_cast<size_t>(i)];
    std::string_view name = info.Name(i);
    if (name.starts_with(info.Prefix())) name.remove_prefix(info.Prefix().size());
    tErrorSeverity light = AreaLightSeverity(r);
    // A module layout made whole (every module of the array placed and given its string) is a defined area, lit
    // as one, though the run uses it only once the near shadings are linear: its note says so.
    if (i == static_cast<int>(veModuleLayout) && light == esNone && fVariant->ModuleLayout) {
      const TModuleLayout& l = *fVariant->ModuleLayout;
      const int n = l.NModInMainArray();
      if (n > 0 && l.NModDefined(0) == n && l.NModAttributed(0) == n) light = esWellDef;
    }
    out.push_back({std::string(name), static_cast<int>(light), r.EMessage});
  }
  return out;
}

// ---- Run ----

tErrorRec TProjectSession::Simulate(const std::function<bool(double)>& aProgress, const TSessionLive& aLive) {
  if (!fVariant) return SessionError("no variant is open");
  // The project's meteo data were read when it opened: a file renamed, moved or deleted since is said and not run
  // on silently, since the project saved would name a file that is no longer there (a measured-data variant runs on
  // its own data).
  const TProjet* project = fVariant->Projet.get();
  const TMeteo* read = project != nullptr ? project->MeteoPrj.get() : nullptr;
  const bool ownData = fVariant->ObjPVType == pvVCalculMes;
  if (!ownData && read != nullptr && !read->CheminS.empty() && !TrimSpaces(project->NomFMeteo).empty()) {
    std::error_code ec;
    if (!fs::is_regular_file(fs::path(read->CheminS) / project->NomFMeteo, ec))
      return SessionError(T("UiSimMeteoFileGone", {project->NomFMeteo, read->CheminS}));
  }
  auto source = std::make_unique<TVariantRunSource>();
  // The variant's own plots and the predefined plots of its kind, filled by the run for the results window.
  auto plots = std::make_unique<TSimulPlotSet>();
  TSessionProgress progress(aProgress, aLive, *source, plots.get());
  TVariantRunOptions options;
  // The run replaces the variant's variables: the former ones are kept aside, so that a run aborted or failed
  // leaves the results of the last good run as they were (their pictures read them).
  options.KeepFormerResults = true;
  options.FormerResultsValid = HasResults();
  // The variant's own output file, when it asks for one; the window says where it is once the run is over.
  options.OutputFolder = OutputFolderOfRun();
  options.OutputVersion = build_info::kVersion;
  options.Plots = plots.get();
  options.Progress = TDoubleProgressEvent(&progress, &TSessionProgress::Update);
  // The run goes on the thread of the progress window that calls this, not on a simulation thread of its own
  // (TSimulationHandling): the window reads the run's progress from its sink every 50 ms, which is the throttling
  // such a thread gives, and the run's handlers must stay on the run's thread, where the live drawing waits for
  // the window and a held sink holds the run; handed to the window's thread, they would block it.
  const TVariantRunOutcome run = SimulateVariant(*fVariant, *source, options);
  if (run.OutputFile.HasFatalError()) return run.OutputFile;
  if (run.End == tVariantRunEnd::NotPrepared)
    return run.Prepared.HasNoFatalError() ? SessionError("the variant cannot be simulated") : run.Prepared;
  fLastOutputFile.clear();
  fLastRunWarnings.clear();
  if (run.End == tVariantRunEnd::Aborted) return run.Finished;
  if (!run.Simulated()) {
    const TErrorList& errors = *run.Errors;
    for (int i = 1; i <= errors.Count(); ++i)
      if (errors.GetError(i).HasFatalError()) return errors.GetError(i);
    return run.Finished.HasErrorOrWarning() ? run.Finished : SessionError("no hour was simulated");
  }
  fLastRunWarnings = source->ComponentWarnings;
  // The plots the run filled are the variant's own from now on, their values with them: saved with its results,
  // they are drawn again when it is read back (results reset free their values with the results).
  WriteSimulPlotsBlockInPlace(*plots, fVariant->SimulPlots);
  TakeResults(std::move(source), std::move(plots), run.OutputPath);
  return {};
}

void TProjectSession::TakeResults(std::unique_ptr<TVariantRunSource> aSource, std::unique_ptr<TSimulPlotSet> aPlots,
                                  const std::string& aOutputPath) {
  ClearResults();
  TVarSimulList& L = *aSource->Objects.VarList;
  const tSystemType kind = aSource->Objects.SystemKind;
  // The command line's yearly balance, with the performance ratio of a system that delivers energy.
  std::vector<TVarIdent> vars = YearlyBalanceVars(kind);
  if (kind != stBattery && kind != stPumping) vars.push_back(viPR);
  for (const TVarIdent v : vars) {
    if (!L.Contains(v)) {
      if (v == viPR) {
        // Without the run's own variable: the energy delivered over what the nominal power gives at the plane's
        // irradiation.
        const double pNom = aSource->Objects.Array != nullptr ? aSource->Objects.Array->PNomPV(0, 0) : 0.0;
        const double inc = L.ValueN(viGlobInc, 14, vaYear, uikWh_m2, 1.0);
        const double eGrid = L.ValueN(DeliveredEnergyVar(kind), 14, vaYear, uikWh, 1.0);
        if (pNom > 0 && inc > 0)
          fYearly.push_back({"PR", FixedStr(eGrid / (pNom * inc), VarPrintDecimals(tUnitVarType::vtFactor)), ""});
      }
      continue;
    }
    const tUnitVarType vk = L.VarType(v);
    fYearly.push_back({VarIdentToStr(v), SessionYearValue(L, v), VarPrintUnitName(vk)});
  }
  TLossTree tree;
  const TLossTreeFacts lossFacts = LossTreeFactsOf(*fVariant);
  tree.Fill(L, lossFacts);
  LossTreeDebugChecks(*fVariant, L, lossFacts, 14);
  for (const TLossListingRow& r : LossTreeListing(tree))
    fLosses.push_back({std::string(2 * static_cast<size_t>(r.Depth), ' ') + r.Label, r.Value, r.Unit, r.Share});
  fPlots.push_back({"UiLossDiagram", std::make_unique<TLossDiagramPlot>(tree, lossFacts)});
  // The normalised productions and the performance ratio, as the main results page shows them.
  TNormalisedInputs norm;
  norm.SystemKind = kind;
  norm.PNomkWp = aSource->Objects.Array != nullptr ? aSource->Objects.Array->PNomPV(0, 0) : 0.0;
  norm.SelfConsumption = aSource->Objects.SelfConsumption;
  norm.GridStorage = aSource->Objects.GridStorage != nullptr;
  norm.CorrectedPR = L.Contains(viPRTAux);
  norm.LoadedDCGrid = kind == stDCGrid && aSource->Objects.UserNeeds != nullptr;
  const TMeteo* met = aSource->Objects.Meteo;
  norm.MeteoWithoutYear = met != nullptr && (met->isRefYear() || met->isSynthetic());
  norm.DateDebS = aSource->Objects.DateDebS;
  norm.DateFinS = aSource->Objects.DateFinS;
  norm.PumpRegul = NormalisedPumpRegul(aSource->Objects.Array);
  fPlots.push_back({"UiNormalisedProductions", std::make_unique<TVarNormaliseePlot>(L, norm, 2, true)});
  fPlots.push_back({"UiPerformanceRatio", std::make_unique<TVarNormaliseePlot>(L, norm, 4, true)});
  fMeteoWithoutYear = norm.MeteoWithoutYear;
  if (!aOutputPath.empty() && std::filesystem::exists(aOutputPath)) fLastOutputFile = aOutputPath;
  fRun = std::move(aSource);
  fSimulPlots = std::move(aPlots);
}

void TProjectSession::TakeStoredResults() {
  if (!fVariant || !fVariant->VarList || !fVariant->HasValidResults()) return;
  // Results of other settings of the project (its albedo changed since their run, by the dashboard of another
  // variant) are not this project's: they are not offered, as those of the variant shown when it changed.
  if (!fVariant->ResultsOfProjectSettings()) {
    fVariant->RAZSimul();
    fVariant->SetSimulationAborted();
    return;
  }
  // The run's objects (components, meteo, dates) are made as for a run, then the stored variables put back in
  // place of the fresh list a run would fill: the figures are those the file keeps, not a new run's.
  std::unique_ptr<TVarSimulList> stored = std::move(fVariant->VarList);
  auto source = std::make_unique<TVariantRunSource>();
  const tErrorRec rec = PrepareVariantRun(*fVariant, *source);
  fVariant->VarList = std::move(stored);
  fVariant->SetResultsLoaded();
  if (!rec.HasNoFatalError()) return;
  // The list was read before the array's components: the nominal power (and the kind) its shown variables derive
  // from (the performance ratio, the normalised productions and losses) are taken again now that they are known.
  fVariant->VarList->SetSystemParams();
  source->Objects.VarList = fVariant->VarList.get();
  auto plots = std::make_unique<TSimulPlotSet>();
  (void)ReadSimulPlotsBlock(fVariant->SimulPlots, *plots, fVariant.get());
  source->Objects.Plots = plots.get();
  source->Objects.PlotsParent = fVariant.get();
  TakeResults(std::move(source), std::move(plots), {});
}

std::string TProjectSession::OutputFolderOfRun() const {
  if (!OutputFolder.empty()) return OutputFolder;
  return AddChemin(ObjPVTypeDataRoot(), "UserHourly/");
}

const TRunObjects* TProjectSession::RunObjects() const { return fRun ? &fRun->Objects : nullptr; }

std::string TProjectSession::YearlyValue(const std::string& aName) const {
  for (const TYearlyValue& y : fYearly)
    if (y.Name == aName) return y.Value;
  return {};
}

}  // namespace tarvik::ui
