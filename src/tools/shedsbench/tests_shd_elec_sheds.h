#pragma once
// The sheds electrical-shading test bench: it takes the cases of "TS_" lines one after the other, builds each
// case's system (components from the bench's component table, pitch and ground cover ratio, the calculation mode
// of its scene, the near-shading scene of one sheds field with a front screen or a chimney), fixes its sun
// condition, runs the case's calculation at one sun position or along a sun-height or a day curve, compares the
// results with the case's references and collects the output lines for pasting back into the spreadsheet.
//
// The status records tell the user what to do next (fInfoRec), how the last run of lines went as a whole
// (fErrorLines) and where the current case stands (fErrorResult).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "shading/objects/shd_enums.h"
#include "tools/shedsbench/tests_shd_sheds_rec.h"
#include "util/core/error_rec.h"

namespace tarvik {

class TMeteo;

class TGeoSite;
class TGridInverter;
class TOptimizer;
class TProjet;
class TPVModule;
class TShdScene;
class TSubArray;
class TVCalcul;

// A component file of the bench's table turned into a component (the caller's component databases); the result
// says why none came.
using TShdTestsModuleLoader = std::function<std::unique_ptr<TPVModule>(const std::string& aFileName, tErrorRec& bRes)>;
using TShdTestsInverterLoader =
    std::function<std::unique_ptr<TGridInverter>(const std::string& aFileName, tErrorRec& bRes)>;
using TShdTestsOptimizerLoader =
    std::function<std::unique_ptr<TOptimizer>(const std::string& aFileName, tErrorRec& bRes)>;
// Loaders reading the component files from folders (the first folder holding the file wins).
TShdTestsModuleLoader ShdTestsModuleFromFolders(std::vector<std::string> aFolders);
TShdTestsInverterLoader ShdTestsInverterFromFolders(std::vector<std::string> aFolders);
TShdTestsOptimizerLoader ShdTestsOptimizerFromFolders(std::vector<std::string> aFolders);

// The pitch and the ground cover ratio of a case made consistent: a given pitch wins and gives the ratio, a ratio
// alone gives the pitch; neither is refused.
tErrorRec ShdTestsCompletePitch(TTestsShdShedsRec& bRec, const TPVModule* aPVModule);
// The number of inverters of a case: its MPPT inputs over the inputs of one inverter, which must divide them.
tErrorRec ShdTestsInverterCount(const TTestsShdShedsRec& aRec, int32_t& bNInverter);
// The cell strings in parallel of a sub-module layout (1 or 2); another layout is refused.
tErrorRec ShdTestsSubModLayoutNCelP(tSubModLayout aLayout, int32_t& bNCelP);
// The scene's shading modes for the case's calculation mode: none for the unlimited rows, the linear mode with the
// modules' or the module layout's electrical mode for the 3D calculations.
tErrorRec ShdTestsSceneModes(const TTestsShdShedsRec& aRec, TShadingsMode& bModes);
// The case's objects in a cleared scene: for the 3D modes one sheds field of the case's rows with its module (and
// its size text), module grid and string partitions, then a front screen of a shed's size one pitch ahead unless
// the case has a chimney in its place (added by the caller).
tErrorRec ShdTestsBuildShdScene(const TTestsShdShedsRec& aRec, TPVModule* aPVModule, const std::string& aPVModSizeStr,
                                TShdScene& bScene);
// The chimney in the front screen's place: a cube of 0.8 m beside the rows' first corner.
void ShdTestsAddChimney(TShdScene& bScene);

class TTests_ShdElecSheds;
// The bench on the program's read-only demo data: the demo site, its typical year (or the meteo file aMeteoPath),
// the components read from aFolders and then from the demo's modules and inverters. A site that cannot be read is
// a fatal error (no project then).
tErrorRec ShdTestsBenchOnDemo(TTests_ShdElecSheds& bBench, std::vector<std::string> aFolders,
                              const std::string& aMeteoPath = {});
// The PV module files (.PAN) of the folders, by name, each name once: the files the cell-size check goes through
// (the module loader finds each in the first folder holding it).
std::vector<std::string> ShdTestsModuleFiles(const std::vector<std::string>& aFolders);
// The demo's PV module folder, where the bench's own modules are read from.
std::string ShdTestsDemoModuleFolder();

class TTests_ShdElecSheds {
 public:
  TTests_ShdElecSheds();
  ~TTests_ShdElecSheds();
  TTests_ShdElecSheds(const TTests_ShdElecSheds&) = delete;
  TTests_ShdElecSheds& operator=(const TTests_ShdElecSheds&) = delete;

  // The bench's project (the demo project at a site, with the meteo given for the year runs) and its component
  // table.
  tErrorRec BuildProject(const TGeoSite& aSite, std::unique_ptr<TMeteo> aMeteo = nullptr);
  // The project built and, with aOption not 0, the end of the test said in the log.
  void Execute(int aOption, const TGeoSite& aSite);
  void SetModuleLoader(TShdTestsModuleLoader aLoader) { fModuleLoader = std::move(aLoader); }
  void SetInverterLoader(TShdTestsInverterLoader aLoader) { fInverterLoader = std::move(aLoader); }
  void SetOptimizerLoader(TShdTestsOptimizerLoader aLoader) { fOptimizerLoader = std::move(aLoader); }
  // The file of a component key (exact, case and spaces count); null when the key is not in the table.
  const std::string* ComponentFile(const std::string& aKey) const;
  const std::vector<std::pair<std::string, std::string>>& ComponentsFiles() const { return fComponentsFiles; }

  bool isfTestsRecValid() const;
  bool isfTestsResultsValid() const;

  // The case's variant, made anew: the project's site and meteo, the sub-array of the case's components and
  // wiring, pitch and ground cover, the collector plane and orientation, the scene and, when the scene shades by
  // the module layout, the layout with its strings; the variant's input check last. The first refusal stops it.
  tErrorRec BuildVCalcul(TTestsShdShedsRec& bRec);
  tErrorRec BuildSubArray(TTestsShdShedsRec& bRec);
  tErrorRec BuildShdScene(TTestsShdShedsRec& bRec);
  // The chimney added to the case's scene; the result is left clear.
  tErrorRec BuildChimney(TTestsShdShedsRec& bRec);
  tErrorRec BuildModuleLayout(TTestsShdShedsRec& bRec);
  tErrorRec DefineSunConditions(TTestsShdShedsRec& bRec);
  // The unlimited-sheds model of the variant's plane (its rows as many as it takes) at the case's sun: the linear
  // and electrical beam factors, the plane's shaded width, the diffuse factor of the first orientation (outside
  // year runs) and the simplified model's losses. Without a variant, that of the case's own rows.
  tErrorRec CalculateUnlimited(TTestsShdShedsRec& bRec);
  // The record operations on the bench: the simplified model's losses, the comparison with the references, a
  // "TS_" line read and written, and the cases of the test file.
  void SimplifiedModelGlobalLoss(TTestsShdShedsRec& bRec);
  tErrorRec VerifResults(const TTestsShdShedsRec& aRec);
  tErrorRec GetFromString(std::string_view aLine, TTestsShdShedsRec& bRec);
  std::string SetToString(TTestsShdShedsRec& bRec);
  tErrorRec ReadTestsShdShedsRecs();
  void ClearTestsShdShedsRecs();
  PTestsShdShedsRec TestsShdShedsRecByID(int32_t aIdent) const;
  PTestsShdShedsRec TestsShdShedsRecByNo(int32_t aNoRec) const;
  // The case's calculation at its sun position, by the mode of its scene: the unlimited rows, the scene shaded by
  // module strings, or the module layout.
  tErrorRec CalculateByMode(TTestsShdShedsRec& bRec, const char* aIdPrefix);
  // The scene's linear and by-strings factors at the case's sun, from its tables (outside year runs) and from the
  // sun position itself; the shaded width, the diffuse factor and the simplified model's losses.
  tErrorRec CalculateModStrings(TTestsShdShedsRec& bRec);
  // The scene's shades on the layout's modules and every input's power unshaded, linearly and electrically
  // shaded (kW), with their losses relative to the unshaded power.
  tErrorRec CalculateModulelayout(TTestsShdShedsRec& bRec);
  // The case hour by hour over the project's meteo (its first 744 hours for January): beam-weighted factors,
  // diffuse- and global-weighted losses and, with the module layout, the energies of the inputs (kWh).
  tErrorRec CalculateYear(TTestsShdShedsRec& bRec);
  // The cell sizes of every module file the module loader reads among aFiles: the count of modules whose check
  // fails (other than an undefined cell size).
  tErrorRec CheckBottomCellWidth(const std::vector<std::string>& aFiles);
  // The cases of a test file read into TestsShdShedsRecs; always clear (the reading's findings go to the log).
  tErrorRec ExecuteFullList(const std::string& aFileName);
  // The same on the bench's own test file in the workspace's user data folder.
  tErrorRec ExecuteFullList();
  // The case at sun heights of 1 to 35 deg (its azimuth kept): one output line per point.
  tErrorRec GenerateHSol_Curve(TTestsShdShedsRec& bRec);
  // The case every quarter hour of its day from 00:15 to 23:00 with the sun above 1 deg, under a clear sky.
  tErrorRec GenerateDay_Curve(TTestsShdShedsRec& bRec);
  // Every "TS_" line of a text (lines copied from the spreadsheet) as a case: built, run and compared; the output
  // lines go to fResult. Gives a copy of fErrorLines.
  tErrorRec ExecuteLines(const std::string& aText);
  // The "TS_" lines copied from the spreadsheet onto the clipboard, run as ExecuteLines runs them: the clipboard is
  // emptied when it is read and, unless a line failed to build, given the output lines to paste back. Without a
  // test line on the clipboard fInfoRec says to copy one and nothing runs. Gives a copy of fErrorLines.
  tErrorRec ExecuteByClipB();

  tErrorRec fInfoRec, fErrorLines, fErrorResult;
  int32_t fLastLength = 0;
  std::string fResult;
  std::unique_ptr<TTestsShdShedsRec> fTestsShdShedsRec;
  TTestsShdShedsRecs TestsShdShedsRecs;
  std::shared_ptr<TProjet> fProject;
  // The current case's variant, its first sub-array and that sub-array's module (both the variant's).
  std::unique_ptr<TVCalcul> fVCalcul;
  TSubArray* fSubArray = nullptr;
  TPVModule* fPVModule = nullptr;
  int32_t fNInverter = 0, fNCelP = 1;
  // The variant's scene (none before a case is built).
  TShdScene* Scene() const;

 private:
  std::vector<std::pair<std::string, std::string>> fComponentsFiles;
  // The project file name of the user's preferences when the bench first read its project, put back when the
  // bench goes.
  std::string fNomFProjetIN;
  bool fHasNomFProjetIN = false;
  // The program's open project when the bench first made its own the open one.
  std::shared_ptr<TProjet> fProjectBefore;
  bool fProjectSet = false;
  TShdTestsModuleLoader fModuleLoader;
  TShdTestsInverterLoader fInverterLoader;
  TShdTestsOptimizerLoader fOptimizerLoader;
};

}  // namespace tarvik
