#pragma once
// The open project of the desktop program, without any toolkit: the project file, its variants, the variant being
// edited, whether it has unsaved changes, its checks, and its run with the yearly results it gave. The dashboard
// window shows it; the tests drive it the same way.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "plot/results/hourly_plot_choice.h"
#include "project/project/project_save_as.h"
#include "util/core/error_rec.h"
#include "util/tags/enum_codes.h"

namespace tarvik {
class TPlot;
class TSimulPlotSet;
class TVarSimulList;
struct TRunObjects;
struct TVariantRunSource;
class TProjet;
class TVCalcul;
}  // namespace tarvik

namespace tarvik::ui {

// One yearly value of a run, as tarvik-cli simulate prints it.
struct TYearlyValue {
  std::string Name;   // the variable's name (E_Grid ...)
  std::string Value;  // printed with its decimals
  std::string Unit;
};

// One picture of a run: the loss diagram, the normalised productions, the performance ratio.
struct TResultPlot {
  std::string TitleKey;  // the text key of its caption
  std::unique_ptr<TPlot> Plot;
};

// Called on the run's thread at each report of the hour loop with the variables and plots being filled; the run
// waits while it works (the results window draws the values so far from there).
using TSessionLive = std::function<void(TVarSimulList&, TSimulPlotSet&)>;

// One input area of the variant and the state of its check (severity: tErrorSeverity; esWellDef for an area
// defined without remark, esNone for one not defined or not in use).
struct TAreaStatus {
  std::string Area;
  int Severity = 0;
  std::string Message;
};

// The light of an area from its check's record.
tErrorSeverity AreaLightSeverity(const tErrorRec& aRec);

// One site of the dashboard's site list, shown as the program's site lists show a site: its name and, when known,
// its country ("Greensboro (USA)"); a file that names no site shows its file name.
struct TSiteChoice {
  std::string Name;
  std::string Path;  // empty for the project's own site when no file offered holds it
  bool Current = false;
};
// The sites offered (aFiles, full paths), the project's marked current: the file chosen last (aChosenFile, a file
// name), else the first whose site bears the project's site name aSiteName; when none does, the project's site
// (aSiteName in aSiteCountry) stands first.
std::vector<TSiteChoice> SiteChoices(const std::vector<std::string>& aFiles, const std::string& aChosenFile,
                                     const std::string& aSiteName, const std::string& aSiteCountry = {});
// A variant of the list with its title: its extension (VC0 ...) and aTitle, or its file's own title when aTitle is
// null ("VC1: Fixed plane 30 deg"; the extension alone for a file without title).
std::string VariantListCaption(const std::string& aFile, const std::string* aTitle = nullptr);

class TProjectSession {
 public:
  TProjectSession();
  ~TProjectSession();

  // ---- Project ----
  tErrorRec Open(const std::string& aProjectPath);
  // A new project in aFolder named aFileName (".PRJ"), with the site and meteo of aTemplate's project and its
  // first variant (the components it names copied where the new project finds them), for a system of aKind
  // (stNone: the template's); the project is titled with its name, dated today, for no client, and the variant as
  // a new one, without the template's results and costs; both written at once.
  tErrorRec NewFromProject(const std::string& aTemplatePath, const std::string& aFolder, const std::string& aFileName,
                           tSystemType aKind = stNone);
  void Close();
  bool IsOpen() const { return fProject != nullptr; }
  const std::string& ProjectPath() const { return fProjectPath; }
  TProjet* Project() const { return fProject.get(); }
  // The project's title (its comment: the dashboard, the summary and the report's cover show it); a change is a
  // change of the project, saved with it.
  std::string ProjectTitle() const;
  void SetProjectTitle(const std::string& aTitle);
  // Writes the current variant, then the project, each through an atomic save. aNewPath saves them under another
  // name (".PRJ" added to a name without it), the other variants copied beside them, replacing the project of
  // that name whole (see project_save_as.h: a save killed at any moment leaves no project file beside variants of
  // another), and the components the variants name copied into the workspace when the new place would not find
  // them. Refused with the reason (CheckSaveAs): a name that would replace a file the project reads, a name in the
  // read-only data.
  tErrorRec Save(const std::string& aNewPath = {});
  // Why saving as aNewPath is refused (the file it would replace named); no error when it may be.
  tErrorRec CheckSaveAs(const std::string& aNewPath) const;

  // ---- Where it is written ----
  // The program's read-only data folder; the running program's when none is set.
  void SetReadOnlyFolder(const std::string& aFolder) { fReadOnlyFolder = aFolder; }
  std::string ReadOnlyFolder() const;
  // Whether aPath lies in the read-only data folder.
  bool InReadOnlyData(const std::string& aPath) const;
  // A project of the read-only data (the demo) opens as a template: it is saved only under another name, and its
  // variants are neither copied nor deleted there.
  bool IsTemplate() const { return IsOpen() && InReadOnlyData(fProjectPath); }
  // The files of another project that saving as aNewPath would replace or remove: its project file, variants and
  // comparisons (full paths, empty when none). The window asks before it replaces them.
  std::vector<std::string> FilesReplacedBySaveAs(const std::string& aNewPath) const;

  // ---- Variants ----
  // The kind of variants the session works on (kVariantCalc, or kVariantMeas for the analysis of measured data:
  // the ".CM?" files); a project opened next lists only those.
  void SetVariantKinds(int aKinds) { fVariantKinds = aKinds; }
  int VariantKinds() const { return fVariantKinds; }
  bool MeasuredData() const;
  // A project read for the analysis of measured data that has no measured-data variant yet (Open said so).
  bool LacksMeasuredVariant() const { return fProject != nullptr && MeasuredData() && fVariantFiles.empty(); }
  // Its first measured-data variant, made from its first calculation variant (the system and inputs the measured
  // data are compared with; no measured data chosen yet): written beside the project as ".CM0" and opened.
  tErrorRec NewMeasuredVariant();
  const std::vector<std::string>& VariantFiles() const { return fVariantFiles; }
  int CurrentVariant() const { return fCurrent; }
  TVCalcul* Variant() const { return fVariant.get(); }
  // A variant made in memory (not read from a file of the project) becomes the one the session shows, without
  // results: as after loading it, nothing of the former variant's run is kept.
  void AdoptVariant(std::unique_ptr<TVCalcul> aVariant);
  // The variant's results were reset (what its run accumulates changed): the last run's results go with them.
  void DropResults() { ClearResults(); }
  tErrorRec SelectVariant(int aIndex);
  // The variant files listed again from the project's folder (a tool wrote new ones); the variant shown stays the
  // current one. The position of the file named aFileName in the new list, -1 when it is not there.
  int ListVariantsAgain(const std::string& aFileName);
  // A copy of the current variant under the next free variant name and a title of its own, without results,
  // selected and written.
  tErrorRec CopyVariant();
  // A variant of another project (or of this one) as the base of a new variant of this project: written under
  // the next free variant name and selected; the project's own site and meteo stay as they are.
  tErrorRec ImportVariant(const TVCalcul& aSource);
  // Moves the current variant's file to the recycle folder aRecycleDir and selects the first remaining one; the
  // last variant of a project is kept.
  tErrorRec DeleteVariant(const std::string& aRecycleDir);
  bool Modified() const { return fModified; }
  void SetModified(bool aModified = true) { fModified = aModified; }

  // ---- Site and meteo ----
  // The site (".SIT") and meteo (".MET") files on offer: those of the folders "Sites" and "Meteo" beside the
  // project's folder, then those of the user's data folder; full paths, sorted by name.
  std::vector<std::string> SiteFiles() const;
  // Working on measured-data variants, the "meteo" offered and chosen are the variant's measured data: the files
  // of the workspace's measured-data folder, which the variant names and finds again there.
  std::vector<std::string> MeteoFiles() const;
  // The site of the project and of the variant's simulation; the meteo data of the project. A file that cannot be
  // read changes nothing.
  tErrorRec ChooseSite(const std::string& aPath);
  tErrorRec ChooseMeteo(const std::string& aPath);
  std::string SiteName() const;
  // The site file chosen last (empty until one is).
  const std::string& SiteFile() const { return fSiteFile; }
  std::string MeteoFileName() const;
  // The warning that the meteo data were measured farther from the variant's site than the hidden parameter
  // allows, in the words the command line prints before a run; empty when they are near enough.
  std::string SiteMeteoDistanceWarning() const;
  // The variant's array gets the year's plane-irradiance histograms of the project's meteo (what its sizing checks
  // read): done when a variant is shown and when its site or meteo change; the dashboard asks again when the plane
  // changed.
  void FillIrradianceHistograms();

  // ---- Checks ----
  // The variant's check as the dashboard shows it: its own wording of the findings (the orientation to choose),
  // without the module layout's special checks, and the results of a run already made checked as well.
  tErrorRec CheckVariant() const;
  // The project's check as the dashboard shows it: its site, then its meteo data, the files offered in the meteo
  // list counted (aMeteoFilesOffered) for the advice when the project has none or its own is missing.
  tErrorRec CheckProject(int aMeteoFilesOffered) const;
  // The checks before a run: the project's (as a run makes them, no list offered), then the variant's (the results
  // of a former run, replaced by this one, do not stop it). The first fatal record, else the project's finding (a
  // warning or nothing).
  tErrorRec CheckBeforeRun() const;
  // What changed in the project since it was opened or saved last: the first difference, with the advice to save;
  // empty when the project is as saved.
  tErrorRec ProjectChanges() const;
  // The message about the project's meteo file that could not be loaded when the project was read; empty when it
  // was read or the project names none.
  std::string MeteoLoadFailure() const;
  std::vector<TAreaStatus> AreaStatus() const;

  // ---- Run ----
  // Simulates the current variant. aProgress (fraction 0..1) answers false to abort; the record then holds
  // efSIM_SimulAborted. Runs on the caller's thread: the window calls it from its worker. A run aborted or failed
  // keeps the results of the last good run (variables, yearly values, pictures).
  tErrorRec Simulate(const std::function<bool(double)>& aProgress, const TSessionLive& aLive = {});
  bool HasResults() const { return !fYearly.empty(); }
  const std::vector<TYearlyValue>& Yearly() const { return fYearly; }
  // The loss tree, one line a stage or a loss: name, value, unit, share.
  const std::vector<std::vector<std::string>>& LossTree() const { return fLosses; }
  std::string YearlyValue(const std::string& aName) const;
  // The run's pictures; they read the variant's results, so they go whenever the variant does.
  const std::vector<TResultPlot>& ResultPlots() const { return fPlots; }
  // What the last good run read and filled: its objects (site, array, system, meteo...) and its simulation plots;
  // null without results.
  const TRunObjects* RunObjects() const;
  TSimulPlotSet* SimulPlots() const { return fSimulPlots.get(); }
  // The run's meteo data are a reference or synthetic year (its dates are written without the year).
  bool MeteoWithoutYear() const { return fMeteoWithoutYear; }
  // What the hourly result plots show of the loaded variant: kept while it stays loaded, never in its file.
  THourlyPlotChoice HourlyPlots;
  // The folder the loaded variant's output file goes into, as the output file dialog chose it: kept while the
  // variant stays loaded, never in its file (empty: "UserHourly" of the data folder).
  std::string OutputFolder;
  // The folder a run writes the output file into: OutputFolder, or the default one.
  std::string OutputFolderOfRun() const;
  // The output file the last good run wrote (empty: none).
  const std::string& LastOutputFile() const { return fLastOutputFile; }
  // What the reading of the components the last run used found and let pass, one line each (empty after a run
  // that failed).
  const std::vector<std::string>& LastRunWarnings() const { return fLastRunWarnings; }

 private:
  std::string VariantFolder() const;
  std::vector<std::string> OfferedFiles(const char* aFolder, const char* aExtension) const;
  tErrorRec LoadVariantFile(const std::string& aPath);
  tErrorRec RefuseInReadOnlyData(const std::string& aPath) const;
  // What a Save as checks against: the files the project reads, the site chosen and the current variant's
  // components as they stand in memory.
  std::vector<std::string> SaveAsInputs() const;
  std::vector<std::string> VariantExtensions() const;
  std::vector<std::string> AllVariantFiles() const;
  tErrorRec ChooseMeasuredData(const std::string& aPath);
  TProjectSaveAsPlan PlanSaveAs(const std::string& aNewPath) const;
  tErrorRec SaveUnderAnotherName(const TProjectSaveAsPlan& aPlan);
  // Copies into the workspace the components that the variant files name and that a project in aNewFolder would not
  // find (those read from beside this project, as in the demo's tree).
  tErrorRec CopyComponentsForFolder(const std::string& aNewFolder) const;
  void ClearResults();
  // The results of a run (or of the variant's file) taken as the session's: yearly values, loss tree, pictures.
  void TakeResults(std::unique_ptr<TVariantRunSource> aSource, std::unique_ptr<TSimulPlotSet> aPlots,
                   const std::string& aOutputPath);
  // A variant read with the results of its last run shows them as after that run.
  void TakeStoredResults();
  void LetGoOfOpenProject();
  // The copy of the project that ProjectChanges compares with: taken when the project is read and each time it is saved.
  void KeepProjectAsSaved();

  std::shared_ptr<TProjet> fProject;
  // The project as opened or saved last, for what changed since (ProjectChanges).
  std::unique_ptr<TProjet> fProjectSaved;
  // Off for a project read on the side (a template): it never becomes the dialogs' open project.
  bool fSetsOpenProject = true;
  std::unique_ptr<TVCalcul> fVariant;
  std::string fProjectPath;
  std::string fLastOutputFile;
  std::vector<std::string> fLastRunWarnings;
  std::vector<std::string> fVariantFiles;
  int fCurrent = -1;
  int fVariantKinds = 1;  // kVariantCalc
  // Saved under another name, only the variants listed go along (a new project takes its template's first one).
  bool fSaveListedOnly = false;
  bool fModified = false;
  std::string fSiteFile;
  std::string fSitePath;
  std::string fReadOnlyFolder;
  std::vector<TYearlyValue> fYearly;
  std::vector<std::vector<std::string>> fLosses;
  std::vector<TResultPlot> fPlots;
  std::unique_ptr<TVariantRunSource> fRun;
  std::unique_ptr<TSimulPlotSet> fSimulPlots;
  bool fMeteoWithoutYear = true;
};

}  // namespace tarvik::ui
