// Checks of the PV array and of the system: the sub-array of DC-grid and pumping systems, the system kind's own
// check, the grid-connected sub-arrays, orientations and inverter count, DC grids, and the grid power limitation.
#include <cmath>
#include <cstdio>

#include "components/converters/grid_inverter.h"
#include "components/converters/optimizer.h"
#include "components/storage/sa_controller.h"
#include "components/pv_module/pv_module.h"
#include "base/environment/params.h"
#include "meteo/meteo.h"
#include "project/array/main_array.h"
#include "project/array_checks/grid_checks.h"
#include "project/losses/power_sharing.h"
#include "project/orientation/coll_plane.h"
#include "project/system/system.h"
#include "project/variant_checks/sharing_view.h"
#include "project/variant_checks/variant_checks.h"
#include "util/core/log.h"
#include "util/core/system_folders.h"
#include "util/core/texts.h"
#include "util/text/string_utils.h"
#include "util/text/units.h"

namespace tarvik {

namespace {

// Degrees per radian. The plane's angles are held in radians and multiplied by this for messages:
// a tilt of 0.5236 shows as 30°.
constexpr double kDeg = 57.29577951308232;

// Rounds to the given number of decimals, so Fixed(2.456, 1) gives "2.5". snprintf cuts a longer
// text at 63 characters and still terminates it.
std::string Fixed(double v, int decimals) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
  return buf;
}

// Relies on the order of TFieldType: a kind inserted between the two bounds counts as tracking.
// VerifAreas uses a separate copy of this test in variant_checks.cpp, so the two must change
// together.
bool IsTrackingField(TFieldType aKind) { return aKind >= ftTrackHorizNSAxis && aKind <= ftTrackFrameEW; }

// Warning and fatal-error flags of an object from a record's severity (both cleared first).
void FlagsFromSeverity(TObjPV& aObj, const tErrorRec& aRec) {
  aObj.SetWarning(false);
  aObj.SetFatalError(false);
  // A severity that is neither a warning nor at least esSerious leaves both flags off, so a plain
  // information marks nothing on the object.
  const tErrorSeverity s = aRec.GetSeverity();
  if (s == esWarning) aObj.SetWarning(true);
  else if (s >= esSerious) aObj.SetFatalError(true);
}

// The finding of a sub-array copied into a variant's result: named after the sub-array when there are several.
void LabelSubArray(tErrorRec& aRec, const TMainArray& aArray, const TSubArray& aSubArray) {
  // A context of one space is a marker that the finding wants no label. Otherwise the label goes
  // in front of the message when the context already holds text, and becomes the context when it
  // is empty.
  if (aArray.NSubArrays() <= 1 || aRec.EContext == " ") return;
  const std::string label = T("SubArrayXX", {aSubArray.Comment});
  if (!aRec.EContext.empty())
    aRec.EMessage = label + "\r\n" + aRec.EMessage;
  else
    aRec.EContext = label;
}

// A component that names no parent reads its owner's settings from nowhere: the developer log tells which one
// (the last found), no finding results.
void LogOrphanComponents(std::initializer_list<std::pair<const TObjPV*, const char*>> aParts, const char* aClass) {
  // Components the owner does not have arrive as null and are skipped, so callers can list every
  // possible part without testing each one.
  const char* orphan = nullptr;
  for (const auto& [obj, name] : aParts)
    if (obj != nullptr && obj->GetParentObj() == nullptr) orphan = name;
  if (orphan != nullptr)
    WriteLogMsg(std::string(orphan) + " parentObj is not assigned", aClass, "VerifSubArrayGrid", ltErr);
}

}  // namespace

// Checks that the array has sub-arrays, and looks into the effective sub-array for DC-grid and
// pumping systems only; grid sub-arrays get their detailed check in VerifGridSystem. The result is
// also written to the flags of the array and of the system. Without an array the record stays
// empty and no flag is touched.
tErrorRec TVariantChecks::VerifPVArray(tErrOptions aOptions, TErrorCode aErrCodeBeg) {
  tErrorRec r;
  TMainArray* a = fSource.PVArray();
  if (a == nullptr) return r;
  const tSystemType st = fSource.SystemType();
  const bool dcOrPumping = st == stDCGrid || st == stPumping;
  if (CheckRuns(aErrCodeBeg, ebARR_SubArrayNotDefined) && a->NSubArrays() == 0) {
    r.ErrCode = ebARR_SubArrayNotDefined;
    r.EMessage = "Please define at least one subarray";
  } else if (a->NSubArrays() > 0 && dcOrPumping) {
    const TSubArray* s = a->SubArrayEff();
    const TPVModule* m = s->PVModule.get();
    // The first finding of the chain is the one reported, so the order goes from the general to
    // the particular: orientation, module named, module valid, module size. The later tests guard
    // m against null themselves because a caller's starting code can switch off the test that
    // would have caught it.
    if (CheckRuns(aErrCodeBeg, efORI_OrientNotDefined) && !s->IsTracking() && s->NoOrientation == 0)
      r.SetError(efORI_OrientNotDefined, aOptions);
    else if (CheckRuns(aErrCodeBeg, ebSAR_PVModuleNotDefined) && (m == nullptr || s->NomFPann.empty()))
      r.SetError(ebSAR_PVModuleNotDefined, aOptions);
    else if (CheckRuns(aErrCodeBeg, efSAR_PVModuleInvalid) && m != nullptr && !s->NomFPann.empty() &&
             (m->IsNewObj() || !m->IsValidModel()))
      r.SetError(efSAR_PVModuleInvalid, aOptions);
    else if (CheckRuns(aErrCodeBeg, efSAR_PVModuleSizesNotDef) && m != nullptr && m->ModuleAreaEff() < 0.01)
      r.SetError(efSAR_PVModuleSizesNotDef, aOptions);
  }
  if (r.HasNoErrorOrWarning() && dcOrPumping && a->NSubArrays() > 0) {
    const TSubArray* s = a->SubArrayEff();
    LogOrphanComponents({{s->PVModule.get(), "The PV module"},
                         {s->Inverter.get(), "The inverter"},
                         {s->Optimizer.get(), "The optimizer"},
                         {s->Controller.get(), "The controller"}},
                        "TSubArray");
  }
  // An array whose sub-arrays all name their module is defined: its indicator is lit.
  if (r.HasNoErrorOrWarning() && a->NSubArrays() > 0) {
    // The flag starts true, so it means something only with at least one sub-array, which the
    // condition above ensures. One sub-array without a module name is enough to keep the indicator
    // unlit.
    bool named = true;
    for (int i = 1; i <= a->NSubArrays(); ++i) named = named && !a->SubArray(i)->NomFPann.empty();
    if (named) r.SetLEDOn();
  }
  // The record gets its own state from its severity, then the array object gets matching flags
  // from the same record.
  SetStateBySeverity(r);
  FlagsFromSeverity(*a, r);
  // The system takes over the array's flags here. VerifSystem rewrites them from its own result,
  // so it has to run after this method when both are called.
  if (TSysteme* sys = fSource.System()) {
    sys->SetWarning(a->GetWarning());
    sys->SetFatalError(a->GetFatalError());
  }
  return r;
}

// Hands over to the check of the system's kind, then adds the context, the state and the system's
// flags common to all kinds. A kind without a case below leaves the record without a finding.
tErrorRec TVariantChecks::VerifSystem(tErrOptions aOptions, TErrorCode) {
  tErrorRec r;
  TSysteme* sys = fSource.System();
  if (sys == nullptr) return r;
  WriteLogMsg(ElapsedSecStr(0, 3), "TVCalcul", "VerifSystem IN", ltTst);
  const tSystemType st = sys->SystemType;
  TMainArray* a = fSource.PVArray();
  // With eoSpecial, a component that is not even named is reported before the detailed check,
  // which is then skipped. A battery system needs both names: a controller without a battery
  // counts as missing. DC-grid systems have no such test here.
  if (aOptions.Contains(eoSpecial) && a != nullptr && a->NSubArrays() > 0) {
    const TSubArray* s1 = a->SubArray(1);
    const bool missing = (st == stGrid && s1->NomFInverter.empty()) ||
                         (st == stBattery && (s1->NomFController.empty() || sys->NomFBattery.empty())) ||
                         (st == stPumping && sys->NomFPump.empty());
    if (missing) r.SetError(efSYS_SystemNotDefined);
  }
  if (r.HasNoErrorOrWarning()) {
    switch (st) {
      case stGrid: r = VerifGridSystem(aOptions, ecNone); break;
      case stDCGrid: r = VerifDCGridSystem(aOptions, ecNone); break;
      case stBattery: r = VerifBatterySystem(aOptions, ecNone); break;
      // The pumping check gets four more options on top of the caller's; the other kinds receive
      // the options unchanged.
      case stPumping: r = VerifPumpingSystem(aOptions | tErrOptions{eoParam1, eoParam2, eoParam3, eoParam4}, ecNone); break;
      default: break;
    }
    WriteLogMsg(ElapsedSecStr(0, 3) + ", after VerifGridSystem", "TVCalcul", "VerifSystem A", ltTst);
    // The prefix goes into the context and leaves the message alone. The older-configuration
    // information is left as it is, and VerifVCalcul recognises it by its code.
    if (aOptions.Contains(eoSpecial) && r.ErrCode != eiSAO_SEOldConfig && !r.EMessage.empty())
      r.EContext = T("SystemDefinition", toCapital) + ": " + r.EContext;
  }
  if (r.HasNoErrorOrWarning())
    LogOrphanComponents({{sys->Batterie.get(), "The battery"},
                         {sys->Generatrice.get(), "The generatrice"},
                         {sys->Pump.get(), "The pump"}},
                        "TSubArray");
  // Significant and lit are set whatever the finding, then the severity adds its own state. The
  // last call replaces the flags that the array checks copied to the system.
  r.SetSignificant();
  r.SetLEDOn();
  SetStateBySeverity(r);
  FlagsFromSeverity(*sys, r);
  return r;
}

// Checks the sub-arrays twice around the array-wide tests. The first pass lets a fatal sub-array
// finding override what was found before it; the array-wide tests then run only while nothing has
// been found; the second pass weighs the sub-array findings against the result so far. The outcome
// goes to the array's state and from there to the system's flags.
tErrorRec TVariantChecks::VerifGridSystem(tErrOptions aOptions, TErrorCode aErrCodeBeg) {
  tErrorRec r;
  TMainArray* a = fSource.PVArray();
  if (a == nullptr) return r;
  // Clears what an earlier run left: bit 7 is set below for a fatal sub-array, bit 6 for unpaired
  // inputs or a fractional inverter count.
  a->RAZModifBit(6);
  a->RAZModifBit(7);
  // Captures r by reference, so each call judges the result as it stands at that moment. The
  // array-wide tests ask it first, which keeps an earlier finding from being overwritten by a
  // later one.
  auto clean = [&r] { return r.HasNoErrorOrWarning(); };
  if (clean() && CheckRuns(aErrCodeBeg, ebARR_SubArrayNotDefined) && a->NSubArrays() == 0) {
    r.ErrCode = ebARR_SubArrayNotDefined;
    r.EMessage = "Please define at least one subarray";
  }
  if (fSource.IsMeasuredData()) {
    const std::string name = fSource.MeasuredDataName();
    if (clean() && CheckRuns(aErrCodeBeg, ebSYR_DataMeasNameNotDef) && name.empty()) {
      r.SetError(ebSYR_DataMeasNameNotDef, aOptions);
    } else if (clean() && CheckRuns(aErrCodeBeg, efSYR_DataMeasNotDefined) && !name.empty()) {
      // The name alone is not enough: the meteo object must be present, already stored and carry
      // the same file name as the measured data.
      const TMeteo* m = fSource.SimulMeteo();
      if (m == nullptr || m->IsNewObj() || !SameStrOpt(m->NomF, name, 7)) r.SetError(efSYR_DataMeasNotDefined, aOptions, name);
    }
  }
  // First pass: a fatal finding of any sub-array wins, whatever was found above.
  for (int32_t i = 1; i <= a->NSubArrays(); ++i) {
    TSubArray& sa = *a->SubArray(i);
    tErrorRec s = CheckSubArrayGrid(sa, aOptions, aErrCodeBeg);
    if (s.GetSeverity() >= esFatal) {
      r = s;
      // Labelled only after the copy, so the sub-array's name is added just to the finding the
      // variant reports.
      LabelSubArray(r, *a, sa);
      a->SetModifBit(7);
      break;
    }
  }
  WriteLogMsg(ElapsedSecStr(0, 3) + "After VerifSubArrayGrid", "TVCalcul", "VerifGridSystem", ltTst);
  const TPlanCapteurs* plane = fSource.CollectorPlane();
  // Without a plane the field counts as fixed, so a concentrating array is then reported as not
  // tracking.
  const TFieldType field = plane != nullptr ? plane->FieldType : ftFixedPlane;
  if (clean() && CheckRuns(aErrCodeBeg, efSYR_Concentr_NotTracking) && a->IsConcentrating() &&
      field != ftTrackTwoAxis && field != ftTrackFrameNS && field != ftTrackFrameEW)
    r.SetError(efSYR_Concentr_NotTracking, aOptions);
  if (clean() && CheckRuns(aErrCodeBeg, efSYR_OrientWithoutSubArray) && plane != nullptr &&
      !IsTrackingField(field) && field != ftSeasonalTilt) {
    // Orientations are numbered from 1. The first one without a sub-array is reported with its
    // number, tilt and azimuth, and the search stops there.
    for (int i = 1; i <= plane->NOrient; ++i) {
      if (a->NoSubArrayByOrient(i) != 0) continue;
      r.SetError(efSYR_OrientWithoutSubArray, aOptions, std::to_string(i), Fixed(plane->InclPlMulti[i] * kDeg, 0) + "°",
                 Fixed(plane->AzimPlMulti[i] * kDeg, 0) + "°");
      break;
    }
  }
  // Main and secondary inputs of unbalanced inverters must come in pairs: counted by the pairing the run makes,
  // which also sets the second converters the run simulates with.
  if (clean() && CheckRuns(aErrCodeBeg, efSYR_Unbal_MainSecExist) && a->UsesUnbalancedMPPT()) {
    // The sign tells which side is left over: 2 gives "2 Main", -2 gives "2 Secondary", and 0
    // means that the inputs pair up.
    const int32_t n = a->SetConverterEff();
    if (n != 0) {
      r.SetError(efSYR_Unbal_MainSecExist, aOptions, n > 0 ? std::to_string(n) + " Main" : std::to_string(-n) + " Secondary");
      a->SetModifBit(6);
    }
  }
  // The configurations of inverters whose nominal power is shared between sub-arrays.
  bool sharing = false;
  // AllowsPNomSharing is asked only of sub-arrays that use sharing, and one sub-array meeting both
  // conditions is enough to have the configurations verified.
  for (int32_t i = 1; i <= a->NSubArrays(); ++i)
    sharing = sharing || (a->SubArray(i)->UsesPNomSharing() && a->SubArray(i)->AllowsPNomSharing(true));
  if (clean() && sharing) {
    // The sharing object works on raw pointers to these views, so they must outlive it; both end
    // with this block. A finding below esFatal is dropped.
    TArraySharingViews views(*a);
    const tErrorRec s = TPowerSharing(views.Refs).Verify();
    if (s.GetSeverity() >= esFatal) r = s;
  }
  // Second pass: the first sub-array whose finding is at least as severe as the result.
  for (int32_t i = 1; i <= a->NSubArrays(); ++i) {
    TSubArray& sa = *a->SubArray(i);
    tErrorRec s = CheckSubArrayGrid(sa, aOptions, aErrCodeBeg);
    if (s.GetSeverity() >= r.GetSeverity()) {
      r = s;
      if (r.ErrCode != eiSAO_SEOldConfig) LabelSubArray(r, *a, sa);
      a->SetModifBit(8);
      break;
    }
  }
  if (clean() && CheckRuns(aErrCodeBeg, ewSYR_UnusedMPPT) && a->HasHuawei(3) == 0) {
    // The total can be fractional. 2.5 leaves 0.5 and is reported with "2.5", while 2.9 and 3.1
    // lie close enough to a whole number and pass.
    const double n = a->NInverterTot();
    const double frac = n - std::floor(n);
    if (frac > 0.2 && frac < 0.8) {
      r.SetError(ewSYR_UnusedMPPT, aOptions, Fixed(n, 1));
      a->SetModifBit(6);
    }
  }
  // The array takes its state from the final result first, because the system's flags below are
  // copied from the array.
  a->UpdateEState(r);
  if (TSysteme* sys = fSource.System()) {
    sys->SetWarning(a->GetWarning());
    sys->SetFatalError(a->GetFatalError());
  }
  return r;
}

// Checks the effective sub-array only, and stores the resulting state back in it.
tErrorRec TVariantChecks::VerifDCGridSystem(tErrOptions aOptions, TErrorCode aErrCodeBeg) {
  tErrorRec r;
  TMainArray* a = fSource.PVArray();
  if (a == nullptr || a->NSubArrays() == 0) return r;
  TSubArray& s = *a->SubArrayEff();
  const TPVModule* m = s.PVModule.get();
  // In a dialog, a sub-array with neither a module nor a planned power is asked for the power
  // first. Once a power is given, the next test asks for the module.
  if (aOptions.Contains(eoDialog) && s.NomFPann.empty() && s.PNomSizing == 0.0)
    r.SetError(efSYC_DefinePNomReq);
  else if (CheckRuns(aErrCodeBeg, ebSAR_PVModuleNotDefined) && s.NomFPann.empty())
    r.SetError(ebSAR_PVModuleNotDefined, aOptions);
  else if (CheckRuns(aErrCodeBeg, efSAR_PVModuleInvalid) && m != nullptr && !s.NomFPann.empty() &&
           (m->IsNewObj() || !m->IsValidModel()))
    r.SetError(efSAR_PVModuleInvalid);
  else if (CheckRuns(aErrCodeBeg, efSAR_PVModuleSizesNotDef) && m != nullptr && m->ModuleAreaEff() < 0.01)
    r.SetError(efSAR_PVModuleSizesNotDef);
  // Starts from the state stored in the sub-array with bits 3 and 4 cleared, so 26 becomes 2. The
  // severity of a new finding is added to that, and the other bits survive the round trip.
  r.EState = s.GetModifVal() & ~((1u << 3) | (1u << 4));
  if (r.NotEmpty()) SetStateBySeverity(r);
  s.SetModifVal(r.EState);
  return r;
}

// Compares the array's nominal power with the grid power limitation. Applies to grid-connected
// systems only; for the others the area is marked as not significant.
tErrorRec TVariantChecks::VerifSystemAdd(tErrOptions aOptions, TErrorCode aErrCodeBeg) {
  tErrorRec r;
  TSysteme* sys = fSource.System();
  if (sys == nullptr || sys->SystemType != stGrid) {
    r.SetNotSignificant();
    return r;
  }
  const TMainArray* a = fSource.PVArray();
  const double pnom = a != nullptr ? a->PNomPV(0, 0) : 0.0;
  const bool lim = sys->UsesPowerLimGrid();
  // A limit of zero gives a ratio of 0 instead of a division by zero. With the fallback limits,
  // 240 over a limit of 100 gives 2.40 and is too high, 110 gives 1.10 and is too low, and 150
  // passes.
  const double ratio = sys->PLimGrid > 1e-9 ? pnom / sys->PLimGrid : 0.0;
  const TParams& p = GlobalParams();
  if (CheckRuns(aErrCodeBeg, efSYA_PLimGridNotDef) && lim && sys->PLimGrid < 1)
    r.SetError(efSYA_PLimGridNotDef);
  else if (CheckRuns(aErrCodeBeg, ewSYA_PNomRatioTooHigh) && lim && sys->PLimGrid > 1 &&
           ratio > p.GetVal(pi_GridPNomRatioMax, 2.0))
    r.SetError(ewSYA_PNomRatioTooHigh, aOptions, Fixed(ratio, 2));
  else if (CheckRuns(aErrCodeBeg, ewSYA_PNomRatioTooLow) && lim && sys->PLimGrid > 1 &&
           ratio < p.GetVal(pi_GridPNomRatioMin, 1.2))
    r.SetError(ewSYA_PNomRatioTooLow, aOptions, Fixed(ratio, 2));
  // Without a finding, the light is lit only if the power factor, the limitation or P50/P90 is in
  // use. If none is, the state stays 0 and the area becomes not significant.
  const tErrorSeverity s = r.GetSeverity();
  if (s == esWarning) r.SetWarning();
  else if (s == esFatal) r.SetFatalError();
  else if (sys->UsesPowerFactor() || lim || fSource.P50P90Defined()) r.SetLEDOn();
  if (r.EState == 0) r.SetNotSignificant();
  // These flags are only raised here. VerifSystem clears and rewrites them, so calling it after
  // this method would lose them.
  if ((r.EState & kStateWarning) != 0) sys->SetWarning(true);
  if ((r.EState & kStateFatal) != 0) sys->SetFatalError(true);
  return r;
}

}  // namespace tarvik
