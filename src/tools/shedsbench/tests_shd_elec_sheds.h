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
#include <utility>
#include <vector>

#include "shading/objects/shd_enums.h"
#include "tools/shedsbench/tests_shd_sheds_rec.h"
#include "util/core/error_rec.h"

namespace tarvik {

class TGeoSite;
class TProjet;
class TPVModule;
class TShdScene;

// A component file of the bench's table turned into a PV module (the caller's component databases); the result
// says why none came.
using TShdTestsModuleLoader = std::function<std::unique_ptr<TPVModule>(const std::string& aFileName, tErrorRec& bRes)>;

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
// The case's objects in a cleared scene: for the 3D modes one sheds field of the case's rows with its module grid
// and string partitions, then a front screen of a shed's size one pitch ahead, or a chimney in its place.
tErrorRec ShdTestsBuildShdScene(const TTestsShdShedsRec& aRec, const TPVModule* aPVModule, TShdScene& bScene);

class TTests_ShdElecSheds {
 public:
  TTests_ShdElecSheds();
  ~TTests_ShdElecSheds();
  TTests_ShdElecSheds(const TTests_ShdElecSheds&) = delete;
  TTests_ShdElecSheds& operator=(const TTests_ShdElecSheds&) = delete;

  // The bench's project (the demo project at a site) and its component table.
  tErrorRec BuildProject(const TGeoSite& aSite);
  void SetModuleLoader(TShdTestsModuleLoader aLoader) { fModuleLoader = std::move(aLoader); }
  // The file of a component key (exact, case and spaces count); null when the key is not in the table.
  const std::string* ComponentFile(const std::string& aKey) const;
  const std::vector<std::pair<std::string, std::string>>& ComponentsFiles() const { return fComponentsFiles; }

  bool isfTestsRecValid() const;
  bool isfTestsResultsValid() const;

  // The case's system: module, inverter count, sub-module layout, pitch and ground cover, scene modes and objects.
  tErrorRec BuildVCalcul(TTestsShdShedsRec& bRec);
  tErrorRec DefineSunConditions(TTestsShdShedsRec& bRec);
  // The case's calculation at its sun position, by the mode of its scene (the unlimited rows only so far: the 3D
  // modes are refused with the case's identifier).
  tErrorRec CalculateByMode(TTestsShdShedsRec& bRec, const char* aIdPrefix);
  // The case at sun heights of 1 to 35 deg (its azimuth kept): one output line per point.
  tErrorRec GenerateHSol_Curve(TTestsShdShedsRec& bRec);
  // The case every quarter hour of its day from 00:15 to 23:00 with the sun above 1 deg, under a clear sky.
  tErrorRec GenerateDay_Curve(TTestsShdShedsRec& bRec);
  // Every "TS_" line of a text (lines copied from the spreadsheet) as a case: built, run and compared; the output
  // lines go to fResult. Gives a copy of fErrorLines.
  tErrorRec ExecuteLines(const std::string& aText);

  tErrorRec fInfoRec, fErrorLines, fErrorResult;
  int32_t fLastLength = 0;
  std::string fResult;
  std::unique_ptr<TTestsShdShedsRec> fTestsShdShedsRec;
  TTestsShdShedsRecs TestsShdShedsRecs;
  std::unique_ptr<TProjet> fProject;
  // The current case's module and scene.
  std::unique_ptr<TPVModule> fPVModule;
  std::unique_ptr<TShdScene> fScene;
  int32_t fNInverter = 0, fNCelP = 1;

 private:
  std::vector<std::pair<std::string, std::string>> fComponentsFiles;
  TShdTestsModuleLoader fModuleLoader;
};

}  // namespace tarvik
