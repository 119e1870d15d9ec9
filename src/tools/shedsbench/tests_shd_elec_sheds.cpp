// The sheds test bench: building a case's system and running its sun position or its curves.
#include "tools/shedsbench/tests_shd_elec_sheds.h"

#include <algorithm>

#include "components/pv_module/pv_module.h"
#include "project/project/demo_project.h"
#include "project/project/project.h"
#include "shading/elementary/elem_object.h"
#include "shading/fields/shed_field.h"
#include "shading/scene/shd_scene.h"
#include "site/geo_site.h"
#include "site/sun_position.h"
#include "tools/shedsbench/sheds_bench_runs.h"
#include "util/tags/enum_codes.h"
#include "util/text/dates.h"
#include "util/text/numeric.h"
#include "util/text/separated_fields.h"
#include "util/text/string_utils.h"

namespace tarvik {

namespace {

// The components the test lines name, by their key in the lines.
constexpr std::pair<const char*, const char*> kShdTestsComponents[] = {
    {"440 Wp, 72 cells", "Generic_Mono_440W_Bifacial.PAN"},
    {"30 kW, 1 MPPT", "Generic_30kW.OND"},
    {"SE5500H", "SolarEdge_SE5500H-JP.OND"},
    {"SE 30KUS", "SolarEdge_SE30K_US.OND"},
    {"Huawei 5KTL", "Huawei_SUN2000_5KTL_L1.OND"},
    {"SolarEdge S440", "SolarEdge_S440_Worldwide.DCC"},
    {"SolarEdge P950", "SolarEdge_P950.DCC"},
    {"SolarEdge P960 US", "SolarEdge_P960 US.DCC"},
    {"Huawei 450 W", "Huawei_Merc_450W_P.DCC"},
    {"TIGO TS4 500W", "Tigo_TS4_A_O.DCC"},
};

std::string ShdTestsQuoted(const std::string& aText) { return "\"" + aText + "\""; }

bool ShdTestsContainsNoCase(const std::string& aText, const std::string& aWord) {
  return SameStrOpt(aWord, aText, 15);
}

}  // namespace

tErrorRec ShdTestsCompletePitch(TTestsShdShedsRec& bRec, const TPVModule* aPVModule) {
  tErrorRec res;
  if (IsUndefVal(bRec.Pitch)) {
    if (IsUndefVal(bRec.GCR)) {
      res.SetError(efGEN_Err, {}, "Define either Pitch or GCR");
      return res;
    }
    bRec.Pitch = bRec.GetPitch(aPVModule);
  } else {
    bRec.GCR = bRec.GetGCR(aPVModule);
  }
  return res;
}

tErrorRec ShdTestsInverterCount(const TTestsShdShedsRec& aRec, int32_t& bNInverter) {
  tErrorRec res;
  bNInverter = 0;
  // An inverter has at least one input: a count below makes the division meaningless.
  if (aRec.InvNbMPPT < 1 || aRec.NInvMPPT < 1) {
    res.SetError(efGEN_Err, {}, "Inconsistency NInvMPPT: nb. of inverters is not integer");
    return res;
  }
  bNInverter = aRec.NInvMPPT / aRec.InvNbMPPT;
  if (aRec.NInvMPPT % aRec.InvNbMPPT != 0)
    res.SetError(efGEN_Err, {}, "Inconsistency NInvMPPT: nb. of inverters is not integer");
  return res;
}

tErrorRec ShdTestsSubModLayoutNCelP(tSubModLayout aLayout, int32_t& bNCelP) {
  tErrorRec res;
  switch (aLayout) {
    case slNotDef:
    case slInLength:
    case slInWidth:
      bNCelP = 1;
      break;
    case slTwinHalfCells:
    case slTwinHalfCells4:
    case slTwinThrdCells5:
    case slTwinThrdCells6:
      bNCelP = 2;
      break;
    default:
      res.SetError(efGEN_Err, {}, "PV Module ModLayout " + ShdTestsQuoted(SubModLayoutStr(aLayout)) + " invalid");
  }
  return res;
}

tErrorRec ShdTestsSceneModes(const TTestsShdShedsRec& aRec, TShadingsMode& bModes) {
  tErrorRec res;
  bModes = ShadingsModeBit(foLinear);
  switch (aRec.ShdCalcMode) {
    case scUnlimited:
      bModes = 0;
      break;
    case scByStrings:
      bModes |= ShadingsModeBit(foModules);
      break;
    case scModuleLayout:
      bModes |= ShadingsModeBit(foModLayout);
      break;
    default:
      res.SetError(efGEN_Err, {}, "The Shading Calcul Mode is not well defined (Col AC)");
  }
  return res;
}

tErrorRec ShdTestsBuildShdScene(const TTestsShdShedsRec& aRec, const TPVModule* aPVModule, TShdScene& bScene) {
  TShadingsMode modes = 0;
  tErrorRec res = ShdTestsSceneModes(aRec, modes);
  bScene.ShadingsMode = modes;
  if (res.HasErrorOrWarning() || (modes & ShadingsModeBit(foLinear)) == 0) return res;
  const double shedLength = aRec.ShedLength(aPVModule), shedHeight = aRec.ShedHeight(aPVModule);
  const double activeHeight = aRec.ActiveHeight(aPVModule);
  auto rows = std::make_unique<TShdShedField>();
  rows->DOrigine = {0, 0, 0};
  rows->DInclin = aRec.InclShed;
  rows->DAzimut = aRec.AzimShed;
  rows->ModuleOrient = aRec.ModOrient;
  rows->TypeOrigine = 2;
  rows->XOPtsOmbre = rows->YOPtsOmbre = 0;
  rows->ModSpacingX = rows->ModSpacingY = aRec.ModSpacing;
  rows->NModInLength = static_cast<int16_t>(std::max(aRec.NModInLength, 0));
  rows->NModInHeight = static_cast<int16_t>(std::max(aRec.NModInHeight, 0));
  rows->LongShed = shedLength;
  rows->LargShed = shedHeight;
  // Bottom band, then top band; a negative (or undefined) band counts none.
  rows->Cadre = {0.0, std::max(aRec.BottomInactive, 0.0), 0.0, std::max(aRec.TopInactive, 0.0)};
  rows->NTablesInArray = std::max(aRec.NbSheds, 1);
  rows->PitchNS = aRec.Pitch;
  rows->PitchEW = rows->PitchSlope = 0;
  rows->DefModules = foModules;
  rows->DXStrMod = shedLength / std::max(IsUndefVal(aRec.StrPartInLength) ? 1.0 : aRec.StrPartInLength, 1.0);
  rows->DYStrMod = activeHeight / std::max(IsUndefVal(aRec.StrPartInHeight) ? 1.0 : aRec.StrPartInHeight, 1.0);
  rows->ConstruitObjet3D();
  rows->Comment = "Array of " + std::to_string(rows->NTablesInArray) + " tables";
  bScene.AddObject(std::move(rows));
  auto obstacle = std::make_unique<TShdElemObject>();
  if (aRec.Has(spChimney)) {
    obstacle->SetKind(oeParallelepipede);
    obstacle->SetLength(0.8);
    obstacle->SetWidth(0.8);
    obstacle->SetHeight(0.8);
    obstacle->DOrigine = {-0.4, 0.5, 0};
    obstacle->Comment = "Chimney";
  } else {
    obstacle->SetKind(oeRectangle);
    obstacle->SetLength(shedLength);
    obstacle->SetWidth(shedHeight);
    obstacle->DOrigine = {shedLength / 2, aRec.Pitch, 0};
    obstacle->DInclin = aRec.InclShed;
    obstacle->DAzimut = aRec.AzimShed;
    obstacle->Comment = "Front screen";
  }
  obstacle->ConstruitObjet3D();
  bScene.AddObject(std::move(obstacle));
  bScene.BottomCellWidthAver = IsUndefVal(aRec.CellWidth) ? 0.0 : aRec.CellWidth;
  bScene.ShedsWidthAver = activeHeight;
  // The orientations of the rows and their PV areas.
  bScene.ConstruitScene(1);
  return res;
}

TTests_ShdElecSheds::TTests_ShdElecSheds() : fTestsShdShedsRec(std::make_unique<TTestsShdShedsRec>()) {
  fErrorResult.SetError(eiGEN_Info, {}, "No data available");
}

TTests_ShdElecSheds::~TTests_ShdElecSheds() = default;

tErrorRec TTests_ShdElecSheds::BuildProject(const TGeoSite& aSite) {
  tErrorRec res;
  fProject = BuildDemoProject(aSite);
  fComponentsFiles.assign(std::begin(kShdTestsComponents), std::end(kShdTestsComponents));
  return res;
}

const std::string* TTests_ShdElecSheds::ComponentFile(const std::string& aKey) const {
  for (const auto& [key, file] : fComponentsFiles)
    if (key == aKey) return &file;
  return nullptr;
}

bool TTests_ShdElecSheds::isfTestsRecValid() const { return fTestsShdShedsRec && fTestsShdShedsRec->isValid(); }

bool TTests_ShdElecSheds::isfTestsResultsValid() const {
  return isfTestsRecValid() && ShdTestsContainsNoCase(fErrorResult.EMessage, "Ready");
}

tErrorRec TTests_ShdElecSheds::BuildVCalcul(TTestsShdShedsRec& bRec) {
  tErrorRec res;
  fErrorResult.SetError(eiGEN_Info, {}, "Building VCalcul");
  fScene.reset();
  // The PV module, from the component table.
  const std::string* file = ComponentFile(bRec.PVModuleName);
  if (file == nullptr) {
    res.SetError(efGEN_Err, {}, "PV modules file for " + ShdTestsQuoted(bRec.PVModuleName) + " not found");
    return res;
  }
  fPVModule.reset();
  if (fModuleLoader) fPVModule = fModuleLoader(*file, res);
  if (res.HasErrorOrWarning()) return res;
  if (fPVModule == nullptr) {
    res.SetError(efGEN_Err, {}, "PV modules file for " + ShdTestsQuoted(bRec.PVModuleName) + " not found");
    return res;
  }
  // The inverter's inputs.
  if (ComponentFile(bRec.InverterName) == nullptr) {
    res.SetError(efGEN_Err, {}, "Inverter file for " + ShdTestsQuoted(bRec.InverterName) + " not found");
    return res;
  }
  res = ShdTestsInverterCount(bRec, fNInverter);
  if (res.HasErrorOrWarning()) return res;
  if (!bRec.OptimizerName.empty() && ComponentFile(bRec.OptimizerName) == nullptr) {
    res.SetError(efGEN_Err, {}, "Optimizer file for " + ShdTestsQuoted(bRec.OptimizerName) + " not found");
    return res;
  }
  res = ShdTestsSubModLayoutNCelP(bRec.SubModLayout, fNCelP);
  if (res.HasErrorOrWarning()) return res;
  if (IsUndefVal(bRec.NOptSerie)) bRec.NOptSerie = 1;
  if (!bRec.OptimizerName.empty() && (bRec.NOptSerie < 1 || bRec.OptIN_NModSerie < 1 || bRec.OptIN_NModParall < 1)) {
    res.SetError(efGEN_Err, {}, "The parameters for the optimizer are not well defined");
    return res;
  }
  res = ShdTestsCompletePitch(bRec, fPVModule.get());
  if (res.HasErrorOrWarning()) return res;
  fScene = std::make_unique<TShdScene>(fProject && fProject->SitePrj.Latitude < 0 ? -1 : 1);
  res = ShdTestsBuildShdScene(bRec, fPVModule.get(), *fScene);
  return res;
}

tErrorRec TTests_ShdElecSheds::DefineSunConditions(TTestsShdShedsRec& bRec) {
  return ShdTestsDefineSunConditions(bRec, fProject ? &fProject->SitePrj : nullptr, fPVModule.get());
}

tErrorRec TTests_ShdElecSheds::CalculateByMode(TTestsShdShedsRec& bRec, const char* aIdPrefix) {
  tErrorRec res;
  const TShadingsMode modes = fScene ? fScene->ShadingsMode : 0;
  if (modes == 0) return ShdTestsCalculateUnlimited(bRec, fPVModule.get());
  // The by-strings and module layout calculations need the case's circuits, which the bench does not build yet.
  const std::string prefix = aIdPrefix != nullptr ? std::string(aIdPrefix) + std::to_string(bRec.IDent) + ": " : "";
  res.SetError(efGEN_Error, {}, prefix + "Calculation not defined for this Shading Calcul Mode");
  return res;
}

tErrorRec TTests_ShdElecSheds::GenerateHSol_Curve(TTestsShdShedsRec& bRec) {
  tErrorRec res;
  std::string lines;
  int32_t count = 0;
  for (int x = 1; x <= 35; ++x) {
    bRec.HSol = x * kShdTestsDegToRad;
    res = CalculateByMode(bRec, "Id = ");
    if (res.HasNoFatalError()) {
      lines += ShdTestsRecToLine(bRec) + "\n";
      ++count;
    }
    if (res.HasErrorOrWarning()) break;
  }
  if (res.HasNoErrorOrWarning()) {
    fResult += lines;
    fLastLength = static_cast<int32_t>(lines.size());
    res.SetError(eiGEN_Info, {}, "Results ready, " + std::to_string(count) + " lines");
  }
  return res;
}

tErrorRec TTests_ShdElecSheds::GenerateDay_Curve(TTestsShdShedsRec& bRec) {
  tErrorRec res;
  if (!fProject) {
    res.SetError(efGEN_Error, {}, "No project: the day's sun is unknown");
    return res;
  }
  const TGeoSite& site = fProject->SitePrj;
  TDate d = bRec.DateShd;
  TDateStartOfPeriod(d, 1);
  std::string lines;
  int32_t count = 0;
  do {
    TDateAddMinutes(d, 15);
    bRec.DateShd = d;
    const TSunGeom sun(site, d);
    bRec.HSol = sun.HSolR;
    bRec.AzSol = sun.AzSolR;
    bRec.HourOfDay = d.Hour + d.Minute / 60.0 + d.Second / 3600.0;
    if (bRec.HSol > kShdTestsDegToRad) {
      bRec.GlobP = kShdTestsUndef;  // the clear sky whatever the point before gave
      tErrorRec sunRes = ShdTestsDefineSunConditions(bRec, &site, fPVModule.get());
      res = sunRes.HasFatalError() ? sunRes : CalculateByMode(bRec, "Id = ");
      if (res.HasNoFatalError()) {
        lines += ShdTestsRecToLine(bRec) + "\n";
        ++count;
      }
    }
  } while (d.Hour != 23);
  if (res.HasNoErrorOrWarning()) {
    fResult += lines;
    fLastLength = static_cast<int32_t>(lines.size());
    fErrorResult.SetError(eiGEN_Info, {}, "Results ready, " + std::to_string(count) + " lines");
  }
  return res;
}

tErrorRec TTests_ShdElecSheds::ExecuteLines(const std::string& aText) {
  fErrorLines = {};
  fLastLength = 0;
  fResult.clear();
  const int32_t nLines = FieldCount(aText, '\n');
  size_t pos = 0;
  while (pos < aText.size()) {
    size_t end = aText.find('\n', pos);
    if (end == std::string::npos) end = aText.size();
    std::string line = aText.substr(pos, end - pos);
    pos = end + 1;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    fTestsShdShedsRec = std::make_unique<TTestsShdShedsRec>();
    TTestsShdShedsRec& rec = *fTestsShdShedsRec;
    fLastLength = static_cast<int32_t>(line.size());
    if (TrimSpaces(line).rfind("TS_", 0) != 0) continue;
    fErrorResult.SetError(eiGEN_Info, {}, "No input data");
    tErrorRec lineRes = ShdTestsLineToRec(line, rec);
    if (lineRes.HasNoErrorOrWarning()) lineRes = BuildVCalcul(rec);
    if (lineRes.HasErrorOrWarning() && fErrorLines.HasNoErrorOrWarning()) {
      std::string msg = nLines > 1 ? "ID = " + std::to_string(rec.IDent) + ": " : "";
      msg += "After VCalcul construction: ";
      msg += lineRes.HasFatalError() ? "error = " : "warning = ";
      msg += "\r\n" + lineRes.EMessage;
      fErrorLines.SetError(lineRes.HasFatalError() ? efGEN_Err : ewGEN_Warn, {}, msg);
    }
    if (lineRes.HasNoFatalError()) lineRes = DefineSunConditions(rec);
    if (lineRes.HasNoFatalError()) {
      if (rec.Has(spHSun_Curve))
        lineRes = GenerateHSol_Curve(rec);
      else if (rec.Has(spDay_Curve))
        lineRes = GenerateDay_Curve(rec);
      else if (rec.IsYearRun())
        lineRes.SetError(efGEN_Error, {}, "The year run is not available in this bench");
      else
        lineRes = CalculateByMode(rec, "ID = ");
    }
    rec.Error = lineRes.HasErrorOrWarning() ? lineRes.EMessage : ShdTestsVerifResults(rec).EMessage;
    if (lineRes.HasNoFatalError() && !rec.IsCurve()) {
      const std::string out = ShdTestsRecToLine(rec) + "\n";
      fResult += out;
      fLastLength = static_cast<int32_t>(out.size());
      fErrorResult.SetError(eiGEN_Info, {}, "Results ready in clipboard");
    }
  }
  if (fErrorLines.HasFatalError())
    fInfoRec.SetError(eiGEN_Info, {}, "Error: please copy a line again");
  else
    fInfoRec.SetError(eiGEN_Info, {}, "Calculated, you can paste the results in the EXCEL file");
  return fErrorLines;
}

}  // namespace tarvik
