/*
 * Runs the checks of a variant area by area and condenses them into one finding. VerifVCalcul goes
 * through the areas in a fixed order, stops looking further at the first blocking finding and
 * holds a warning aside until the end. SetAllVEStatus instead runs its whole list of areas
 * whatever they find, keeps one record for each in VEStatus and returns the gravest kind found.
 * The checks read the variant through fSource, but some also write to it: the horizon's
 * calculation bit, stale ageing results, and the flags of the array and the system. For that
 * reason the array, the system and the grid limitation must be checked in that order.
 */
#include "project/variant_checks/variant_checks.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <string>
#include <utility>

#include "base/environment/params.h"
#include "meteo/meteo.h"
#include "project/array/main_array.h"
#include "project/orientation/coll_plane.h"
#include "site/horizon.h"
#include "util/core/log.h"
#include "util/core/system_folders.h"
#include "util/core/texts.h"
#include "util/text/units.h"

namespace tarvik {

namespace {

// Limits in radians for the deviation of a horizontal tracking axis: above 40° is an error, above
// 20° a warning.
constexpr double kDeg40 = 0.6981316;
constexpr double kDeg20 = 0.3490658;
constexpr double kShedsFlatTilt = 0.008726645;  // 0.5°

std::string Fixed0(double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.0f", v);
  return buf;
}

// Depends on the order of TFieldType, as does the copy in system_checks.cpp.
bool IsTrackingField(TFieldType aKind) { return aKind >= ftTrackHorizNSAxis && aKind <= ftTrackFrameEW; }

// Severity filter of the driver: information is dropped, a warning is kept aside (replacing an earlier one).
void FilterIntoSaved(tErrorRec& aResult, tErrorRec& aSaved, bool aDropWellDef = false) {
  // An emptied result is what lets the driver go on to the next area; anything graver than a
  // warning stays in aResult and stops it. A warning on the orientation followed by one on the
  // losses leaves only the one on the losses.
  const tErrorSeverity s = aResult.GetSeverity();
  if (s == esInfo || (aDropWellDef && s == esWellDef)) {
    aResult = tErrorRec{};
  } else if (s == esWarning) {
    aSaved = aResult;
    aResult = tErrorRec{};
  }
}

// Times the steps of one driver run for the developer log. The steady clock keeps the figures
// right when the system time is changed meanwhile.
class TElapsed {
 public:
  TElapsed() : fStart(std::chrono::steady_clock::now()) {}
  void Log(const std::string& aText, const char* aMethod) const {
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - fStart).count();
    char buf[32];
    // The text follows the figure directly, which is why callers begin theirs with a comma.
    std::snprintf(buf, sizeof buf, "%.3f", s);
    WriteLogMsg(std::string(buf) + aText, "TVCalcul", aMethod, ltDev);
  }

 private:
  std::chrono::steady_clock::time_point fStart;
};

}  // namespace

// VerifAreas reads its upper fatal area limit through this method, while its other limits come
// straight from the global parameters.
double TVariantCheckSource::ProjectParam(TParamIdent aIdent, double aDefault) const {
  return GlobalParams().GetVal(aIdent, aDefault);
}

// Collects the design temperatures from the global parameters; the numbers are the fallbacks
// handed to GetVal.
TPVModule::TProjectDesign TVariantCheckSource::ProjectDesign() const {
  const TParams& p = GlobalParams();
  TPVModule::TProjectDesign d;
  d.DesignTempMin = p.GetVal(pi_TempAbsMin, -10.0);
  d.TempOperMin = p.GetVal(pi_TempOperMin, 20.0);
  d.TempOper = p.GetVal(pi_TempOper, 50.0);
  d.TempOperMax = p.GetVal(pi_TempOperMax, 60.0);
  return d;
}

const char* CheckAreaName(TCheckArea aArea) {
  // Indexed by the value of TCheckArea, so names and enumerators must keep the same order. One
  // name too many does not compile, but one too few would leave a null pointer at the end.
  static constexpr const char* kNames[kCheckAreaCount] = {
      "None",         "EnIncid", "Horizon",     "ShdScene",  "MainArray", "System",    "UserNeeds",
      "ModuleLayout", "Losses",  "GridStorage", "SystemAdd", "EvalEcon",  "AgeingRes", "Last"};
  const int i = static_cast<int>(aArea);
  // A value outside the table gives an empty name instead of reading past its end.
  return i >= 0 && i < kCheckAreaCount ? kNames[i] : "";
}

// A record below a warning keeps its state, so a light switched on earlier stays on.
void SetStateBySeverity(tErrorRec& aRec) {
  const tErrorSeverity s = aRec.GetSeverity();
  if (s == esWarning) aRec.SetWarning();
  else if (s >= esSerious) aRec.SetFatalError();
}

tErrorRec TVariantChecks::NotChecked() {
  tErrorRec r;
  r.SetNotSignificant();
  return r;
}

// Checks the collector plane: defined, allowed for the system's kind, axis direction, and
// agreement with irradiance measured in a tilted plane. The later tests run only while nothing has
// been found.
tErrorRec TVariantChecks::VerifEnIncid(tErrOptions aOptions, TErrorCode aErrCodeBeg) {
  tErrorRec r;
  const TPlanCapteurs* plane = fSource.CollectorPlane();
  if (plane == nullptr) return r;
  // In a dialog an undefined plane is let through to the other tests. Elsewhere it ends the check,
  // and the fatal state is set by hand because this return skips the common call at the end.
  if (!plane->IsDefined && !aOptions.Contains(eoDialog)) {
    r.SetError(efORI_OrientNotDefined, aOptions);
    r.SetFatalError();
    return r;
  }
  r.SetLEDOn();
  const tSystemType st = fSource.SystemType();
  if (CheckRuns(aErrCodeBeg, efORI_Multi_Not_Authorized) && plane->FieldType == ftMultiOrient &&
      (st == stDCGrid || st == stBattery || st == stPumping)) {
    const char* key = st == stDCGrid ? "WithDCgridSystem" : st == stBattery ? "WithStandAloneSystem" : "WithPumpingSystem";
    r.SetError(efORI_Multi_Not_Authorized, aOptions, " " + T(key) + ". ");
  }
  if (r.IsEmpty() && plane->FieldType == ftTrackHorizAxis) {
    const std::string facing = T(fSource.SgnLat() > 0 ? "South" : "North", toCapital);
    // The absolute value treats deviations to either side alike. An axis at -50° is an error and
    // one at 30° a warning, so the larger limit has to be tested first.
    const double az = std::fabs(plane->AzimAxe);
    if (CheckRuns(aErrCodeBeg, efSHT_EWAxis_LowAzimuth) && az > kDeg40) {
      r.SetError(efSHT_EWAxis_LowAzimuth, aOptions, " +/-" + Fixed0(40) + "°.", facing);
    } else if (CheckRuns(aErrCodeBeg, ewSHT_EWAxis_LowAzimuth) && az > kDeg20) {
      // The warning's message has no place for the limit: its only argument is the facing side.
      r.SetError(ewSHT_EWAxis_LowAzimuth, aOptions, facing);
    }
  }
  if (r.IsEmpty() && CheckRuns(aErrCodeBeg, ewORI_Orient_NE_POAMeas)) {
    const TMeteo* meteo = fSource.ProjectMeteo();
    if (meteo != nullptr && meteo->isPOAMeasured()) {
      // The tolerance is converted from degrees to radians. With the fallback of 3°, tilts may
      // differ by 3° and azimuths by 6°: against a measured plane at 30° and 0°, one at 32° and 5°
      // passes, while a tilt of 34° is reported.
      const double t = GlobalParams().GetVal(pi_MeasMeteoOrientDiff, 3.0) * 0.01745329;
      if (std::fabs(meteo->InclSol - plane->InclPlR) > t || std::fabs(meteo->AzimSol - plane->AzPlR) > 2.0 * t) {
        const std::string deg = TUnits::UName(uiDeg);
        r.SetError(ewORI_Orient_NE_POAMeas, aOptions, meteo->NomF, Fixed0(meteo->InclSol / 0.01745329) + deg,
                   Fixed0(meteo->AzimSol / 0.01745329) + deg);
      }
    }
  }
  SetStateBySeverity(r);
  return r;
}

// Besides reporting, keeps bit 0 of the horizon's Calcul in step with whether the horizon is
// defined. The light is lit in both cases; only the significance differs.
tErrorRec TVariantChecks::VerifHorizon(tErrOptions, TErrorCode) {
  tErrorRec r;
  THorizon* h = fSource.Horizon();
  if (h != nullptr && h->IsDefined()) {
    h->Calcul |= 1u;
    r.SetSignificant();
  } else {
    if (h != nullptr) h->Calcul &= ~1u;
    r.SetNotSignificant();
  }
  r.SetLEDOn();
  return r;
}

// Compares the active area of the 3D scene with the area of the modules, for one orientation or
// for all of them when aNoOrient is 0. The options choose the tests: eoFatal the hard limits,
// eoWarning the softer ones. Sheds on a flat scene area follow their own rule and return early.
tErrorRec TVariantChecks::VerifAreas(tErrOptions aOptions, TErrorCode aErrCodeBeg, int aNoOrient) {
  tErrorRec r;
  const TPlanCapteurs* plane = fSource.CollectorPlane();
  const TVariantScene* scene = fSource.Scene();
  if (plane == nullptr || scene == nullptr) return r;
  const TParams& params = GlobalParams();
  const double wrnMin = params.GetVal(pi_ShdFldAreaWrnMin, 0.97);

  if (plane->FieldType == ftSheds && scene->SimulUses(TSceneShading::Linear) && scene->OrientTilt(1) < kShedsFlatTilt) {
    if (CheckRuns(aErrCodeBeg, efSHA_ShedsBaseTooSmall) && plane->Pitch > 0.1 && plane->LargCapt > 0.1) {
      // Here the scene holds the ground, so its area is scaled by the share the bands cover. With
      // w 2, a pitch of 5 and 1000 of ground, 400 remains for the modules; for 500 of modules the
      // ratio is 0.8, below 0.97, and the message asks for 500 * 5 / 2 = 1250.
      const double a = fSource.ModulesArea(0);
      const double s = scene->SurfActive(0, false);
      const double w = (plane->LargBas + plane->LargCapt + plane->LargHaut) * std::cos(plane->InclPlR);
      // Without modules or without a band width there is no ground to compare.
      if (a > 0.0 && w > 0.0 && s * (w / plane->Pitch) / a < wrnMin)
        r.SetError(efSHA_ShedsBaseTooSmall, aOptions, Fixed0(a * plane->Pitch / w) + " " + TUnits::UName(uim2));
    }
    return r;
  }

  // A given orientation narrows the range to itself. Otherwise seasonal tilt counts as one
  // orientation, and a plane reporting none is still checked once.
  const int first = aNoOrient > 0 ? aNoOrient : 1;
  const int last = aNoOrient > 0 ? aNoOrient
                   : plane->FieldType == ftSeasonalTilt ? 1
                                                         : std::max<int>(plane->NOrient, 1);
  const bool tracking = IsTrackingField(plane->FieldType);
  int lastUsed = 0;
  auto loop = [&](bool fatal) {
    for (int i = first; i <= last && r.IsEmpty(); ++i) {
      // Tracking fields are looked up under number 0. lastUsed then stays 0, which keeps the
      // orientation prefix off the message.
      const int no = tracking ? 0 : i;
      lastUsed = no;
      const double m = fSource.ModulesArea(no);
      // The scene's area on the plane's orientation: a scene orientation the plane holds under another number
      // counts there, one it does not hold nowhere.
      const double p = scene->SurfActivePC(no, false);
      // With practically no modules the ratio is 0 instead of a division by zero. With the
      // fallback limits, 950 of scene for 1000 of modules gives 0.95, which passes the fatal 0.92
      // but is warned about below 0.97.
      const double ratio = m > 0.01 ? p / m : 0.0;
      if (fatal) {
        // A missing field and a missing sub-array are tested before the ratio, because both would
        // otherwise show up as a mere area mismatch.
        if (CheckRuns(aErrCodeBeg, efSHA_NoFieldThisOrient) && scene->NFields() == 0 && p < 1e-9) {
          std::string where;
          if (plane->NOrient == 1) where = T("InThe3DScene");
          else if (aNoOrient > 0) where = T("ForOrientationXX", {std::to_string(i)});
          r.SetError(efSHA_NoFieldThisOrient, {}, where);
        } else if (CheckRuns(aErrCodeBeg, efSHA_NoSubArrayThisOrient) && m < 1e-9) {
          r.SetError(efSHA_NoSubArrayThisOrient, {}, std::to_string(i));
        } else if (CheckRuns(aErrCodeBeg, efSHA_ShdArea_LT_ModulesArea) &&
                   ratio < params.GetVal(pi_ShdFldAreaAbsMin, 0.92)) {
          r.SetError(efSHA_ShdArea_LT_ModulesArea);
        } else if (CheckRuns(aErrCodeBeg, efSHA_ShdArea_GT_ModulesArea) &&
                   ratio > fSource.ProjectParam(pi_ShdFldAreaAbsMax, 2.5)) {
          r.SetError(efSHA_ShdArea_GT_ModulesArea);
        }
      } else {
        if (CheckRuns(aErrCodeBeg, ewSHA_ShdArea_LT_ModulesArea) && ratio < wrnMin) {
          r.SetError(ewSHA_ShdArea_LT_ModulesArea);
        } else if (CheckRuns(aErrCodeBeg, ewSHA_ShdArea_GT_ModulesArea) &&
                   ratio > params.GetVal(pi_ShdFldAreaWrnMax, 1.5)) {
          r.SetError(ewSHA_ShdArea_GT_ModulesArea);
        }
      }
    }
  };
  // The fatal pass covers all orientations before the warnings start, so a warning on the first
  // orientation cannot hide a fatal finding on the third.
  if (aOptions.Contains(eoFatal)) loop(true);
  if (r.IsEmpty() && aOptions.Contains(eoWarning)) loop(false);
  if (r.NotEmpty() && lastUsed > 0 && plane->NOrient > 1)
    r.EMessage = T("Orientation", toCapital) + " #" + std::to_string(lastUsed) + ":  " + r.EMessage;
  // Set even without a finding: it is then the last orientation examined, or 0 if none was or the
  // field is tracking.
  r.ErrParam = lastUsed;
  return r;
}

tErrorRec TVariantChecks::VerifAgeingResult(tErrOptions, TErrorCode) {
  // Stale ageing results are dropped, but the tool keeps the user's settings: freeing it here would lose them
  // on a mere status refresh.
  if (fSource.HasAgingTool() && !fSource.HasValidResults()) fSource.DropAgingResults();
  // The ageing the variant simulates (its modules' degradation) is an area defined: its light is lit. The record
  // is not left empty because the project dashboard lights each area from its own record: an empty one would show
  // the ageing as undefined to a user whose simulation applies the modules' degradation.
  tErrorRec r;
  if (TMainArray* a = fSource.PVArray(); a != nullptr && a->UsesDegradation()) r.SetLEDOn();
  return r;
}

// Reports on the economic evaluation if there is one. Without valid simulation results the
// evaluation itself is not consulted, unless the starting code skips that test.
tErrorRec TVariantChecks::VerifEconomicEval(tErrOptions aOptions, TErrorCode aErrCodeBeg) {
  tErrorRec r;
  const bool hasEval = fSource.HasEcoEvaluation();
  if (hasEval) {
    if (CheckRuns(aErrCodeBeg, efECO_SimulNotPerformed) && !fSource.HasValidResults()) {
      r.SetError(efECO_SimulNotPerformed, aOptions);
    } else {
      const tErrorRec e = fSource.VerifyEcoEvaluation();
      // Only the code and the text are taken over; the state is rebuilt below for this area.
      r.ErrCode = e.ErrCode;
      r.EMessage = e.EMessage;
    }
  }
  r.EState = 0;
  // A missing simulation and an undefined investment keep their code and text but leave the area
  // not significant, as if there were no evaluation.
  if (hasEval && r.ErrCode != efECO_SimulNotPerformed && r.ErrCode != ewECO_InvestNotDefined) {
    const tErrorSeverity s = r.GetSeverity();
    // An evaluation without findings gets a state of its own, which the test for 0 at the end
    // would otherwise turn into not significant.
    if (r.IsEmpty()) r.EState |= kStateNoOther;
    else if (s == esWarning) r.SetWarning();
    else if (s >= esFatal) r.SetFatalError();
  } else {
    r.SetNotSignificant();
  }
  // A carbon balance waiting to be saved makes the area count even when the evaluation does not.
  if ((r.EState & kStateNotSignificant) != 0 && fSource.CarbonBalanceNeedsSaving()) {
    r.SetSignificant();
    r.EState |= kStateNoOther;
  }
  if (r.EState == 0) r.SetNotSignificant();
  return r;
}

// r holds the finding that stops the run, saved the latest warning. Each area is checked only
// while r is empty, so a fatal orientation skips all the others, while a warning there lets them
// run and comes back at the end if nothing graver turns up.
tErrorRec TVariantChecks::VerifVCalcul(tErrOptions aOptions, TErrorCode) {
  // Every check runs from the start: the starting code of the driver's caller selects nothing inside them.
  tErrorRec r, saved;
  const TElapsed elapsed;
  // The checks of the system inside log their times from here (ElapsedSecStr(0, ...)).
  SetReferenceTick();

  r = VerifEnIncid(aOptions, ecNone);
  FilterIntoSaved(r, saved);
  const tSystemType st = fSource.SystemType();
  if (r.IsEmpty() && (st == stBattery || st == stPumping)) {
    r = VerifUserNeeds(aOptions, ecNone);
    FilterIntoSaved(r, saved);
  }
  elapsed.Log(", after VerifUserNeeds", "VerifVCalcul A");
  if (r.IsEmpty()) {
    r = VerifSystem(aOptions, ecNone);
    if (r.ErrCode == eiSAO_SEOldConfig) {
      // An older SolarEdge configuration is worth showing although it is only an information.
      saved = r;
      r = tErrorRec{};
    } else {
      FilterIntoSaved(r, saved);
    }
  }
  elapsed.Log(", after VerifSystem", "VerifVCalcul A");
  if (r.IsEmpty()) {
    r = VerifLosses(aOptions);
    FilterIntoSaved(r, saved);
  }
  elapsed.Log(", after VerifLosses", "VerifVCalcul B");
  if (r.IsEmpty() && fSource.UsesGridStorage() && fSource.HasGridStorage()) {
    r = VerifGridStorage(aOptions, ecNone);
    // The prefix is added before the filter, so a warning set aside carries it too.
    if (r.HasErrorOrWarning()) r.EMessage = T("GridStorage") + ": " + r.EMessage;
    FilterIntoSaved(r, saved, true);
  }
  elapsed.Log(", after VerifGridStorage", "VerifVCalcul C");
  if (r.IsEmpty()) {
    const tErrorRec h = VerifHorizon({}, ecNone);
    if (h.NotEmpty()) r = h;
  }
  if (r.IsEmpty()) {
    r = VerifShadings(aOptions, ecNone);
    FilterIntoSaved(r, saved);
  }
  elapsed.Log(", after VerifShadings", "VerifVCalcul D");
  const TVariantScene* scene = fSource.Scene();
  if (r.IsEmpty() && scene != nullptr && scene->SimulUses(TSceneShading::Linear)) {
    // The layout is checked only when the simulation uses linear shadings, and without eoSpecial.
    r = VerifModuleLayout(aOptions - tErrOptions(eoSpecial), ecNone);
    const tErrorSeverity s = r.GetSeverity();
    if (s == esInfo) {
      r = tErrorRec{};
    } else if (s == esWarning) {
      // The layout's warnings and fatal findings count only if the simulation computes with the
      // layout; otherwise both are dropped and the run goes on.
      if (scene->SimulUses(TSceneShading::ModLayout)) saved = r;
      r = tErrorRec{};
    } else if (s == esFatal && !scene->SimulUses(TSceneShading::ModLayout)) {
      r = tErrorRec{};
    }
  }
  elapsed.Log(", after ModuleLayout", "VerifVCalcul E");
  // This result is not filtered, so a warning from it stays in r and takes precedence over the one
  // set aside.
  if (r.HasNoErrorOrWarning() && aOptions.Contains(eoParam4) && fSource.IsSimulationDone())
    r = VerifSimulResults({});
  elapsed.Log(", after VerifSimulResults", "VerifVCalcul F");
  if (r.IsEmpty() && saved.NotEmpty()) r = saved;
  elapsed.Log(", Error = " + r.EMessage, "VerifVCalcul OUT");
  return r;
}

void TVariantChecks::RAZVEStatus() {
  for (tErrorRec& rec : VEStatus) rec = tErrorRec{};
}

// Refreshes the record of each area for display. Unlike VerifVCalcul it does not stop at a
// finding, so the records are independent of one another until the adjustments after the calls.
tErrorRec TVariantChecks::SetAllVEStatus() {
  RAZVEStatus();
  // Returns a reference into VEStatus, so assigning to a slot stores the record.
  auto slot = [this](TCheckArea a) -> tErrorRec& { return VEStatus[static_cast<int>(a)]; };
  slot(TCheckArea::EnIncid) = VerifEnIncid({}, ecNone);
  slot(TCheckArea::Horizon) = VerifHorizon({}, ecNone);
  slot(TCheckArea::ShdScene) = VerifShadings(eoDistFields, ecNone);
  // The order of these calls matters: VerifPVArray copies its flags to the system, VerifSystem
  // replaces them with its own, and VerifSystemAdd further down only raises them.
  slot(TCheckArea::MainArray) = VerifPVArray({}, ecNone);
  slot(TCheckArea::System) = VerifSystem({}, ecNone);
  slot(TCheckArea::Losses) = VerifLosses({});
  slot(TCheckArea::UserNeeds) = VerifUserNeeds({}, ecNone);
  slot(TCheckArea::GridStorage) = VerifGridStorage({}, ecNone);
  slot(TCheckArea::ModuleLayout) = VerifModuleLayout({eoDialog, eoInfo}, ecNone);
  slot(TCheckArea::EvalEcon) = VerifEconomicEval({}, ecNone);
  slot(TCheckArea::SystemAdd) = VerifSystemAdd({}, ecNone);
  slot(TCheckArea::AgeingRes) = VerifAgeingResult({}, ecNone);

  // A faulty array shows on the system's light too.
  const tErrorRec& array = slot(TCheckArea::MainArray);
  // Only the state of the system's record is raised; its code and text stay those of VerifSystem.
  if (array.HasFatalError()) slot(TCheckArea::System).SetFatalError();
  else if (array.HasErrorOrWarning()) slot(TCheckArea::System).SetWarning();

  const TVariantScene* scene = fSource.Scene();
  // A variant without a scene counts as one without linear shadings.
  const bool linear = scene != nullptr && scene->SimulUses(TSceneShading::Linear);
  // The texts are looked up where they are named, so that the check of the texts table sees their keys.
  auto notActivated = [](tErrorRec& rec, std::string text) {
    // Turns the record into a plain notice: the warning and fatal bits go and the text is
    // replaced, while the error code stays.
    rec.SetNotSignificant();
    rec.EState &= ~(kStateWarning | kStateFatal);
    rec.EMessage = std::move(text);
  };
  tErrorRec& shd = slot(TCheckArea::ShdScene);
  // The two findings on tracking without shadings keep their state and text, which the notice
  // would otherwise overwrite.
  if (shd.ErrCode != efSHD_BkTracking_NoShadings && shd.ErrCode != ewSHD_Tracking_NoShadings) {
    if (linear) shd.SetSignificant();
    else notActivated(shd, T("ShadingsNotActivated"));
  }
  if (!linear) notActivated(slot(TCheckArea::ModuleLayout), T("MLRequiresShadings"));

  const int begin = static_cast<int>(TCheckArea::EnIncid), end = static_cast<int>(TCheckArea::AgeingRes);
  // The result follows the order of TCheckArea and not the order of the calls. Fatal findings are
  // searched first through all areas, so one in the losses comes before a warning on the
  // orientation.
  for (int i = begin; i <= end; ++i)
    if (VEStatus[i].HasFatalError()) return tErrorRec::Assign(VEStatus[i]);
  for (int i = begin; i <= end; ++i)
    if (VEStatus[i].HasErrorOrWarning()) return tErrorRec::Assign(VEStatus[i]);
  return {};
}

}  // namespace tarvik
