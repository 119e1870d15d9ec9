// The check of a stand-alone (or pumping) controller: technology, current limits, SOC thresholds and their
// hysteresis, temperature coefficient and embedded converter; the first finding is the result.
#include <cmath>

#include "base/environment/env_manager.h"
#include "base/environment/params.h"
#include "components/storage/battery.h"
#include "components/storage/sa_controller.h"
#include "util/core/texts.h"
#include "util/text/number_format.h"

namespace tarvik {

namespace {

// The limits below are looked up in the global parameters; the number written beside each id is
// handed over as its fallback.
double P(TParamIdent id, double fallback) { return GlobalParams().GetVal(id, fallback); }

}  // namespace

// The tests run in a fixed order, and that order decides which of several faults is reported.
// Currents and temperature passed as 0 mean "not given" and are replaced further down, so
// GetFromString can call this with zeros and a null aVCalcul. Besides returning the record, the
// call changes the object: it may rename NomF, and it sets the fatal and warning states.
tErrorRec TSAController::VerifController(tErrOptions aOptions, TErrorCode aErrCodeBeg, const TObjPV* aVCalcul,
                                         bool aUsesBackUp, double aICharge, double aIDischarge, double aIChargeBUp,
                                         double aTempBatt1, double /*aTempBatt2*/) {
  tErrorRec rec;
  const bool hasParent = GetParentObj() != nullptr;
  const bool backUp = aUsesBackUp || UsesBackUp();
  TConverter* conv = HasConverter() ? Converter.get() : nullptr;
  // NomF gets a default name when it is empty, or when it is still the one NewNomF gives and
  // manufacturer and model are both filled in. Another name is kept, and eoParam1 switches the
  // renaming off.
  if (!aOptions.Contains(eoParam1)) {
    const bool named = Commercial && !Commercial->Manufacturer.empty() && !Commercial->Model.empty();
    if (NomF.empty() || (NomF == NewNomF() && named)) NomF = NomFDefault();
  }
  if (!aOptions.Contains(eoNotErr1)) rec = Commercial->VerifHeader(0);
  // A test runs only while nothing has been found and its code is not below aErrCodeBeg, which
  // lets a caller start the check from a given code.
  auto runs = [&](TErrorCode code) { return rec.ErrCode == ecNone && aErrCodeBeg <= code; };
  const bool sa = ObjPVType == pvRegulator;
  if (runs(efREG_UndefSATechnol) && sa && RegTechnol == rtNone) rec.SetError(efREG_UndefSATechnol);
  if (runs(efREG_UndefPmpTechnol) && ObjPVType == pvRegulPumping && IsPumpTypeUndefined())
    rec.SetError(efREG_UndefPmpTechnol);
  if (runs(efREG_MaxChargCurrent) && sa && !IsUniversal() && IMax_ChargeSpec <= 1e-9)
    rec.SetError(efREG_MaxChargCurrent);
  if (runs(efREG_MaxDischCurrent) && sa && !IsUniversal() && (hasParent || HasLoadControl()) &&
      IMax_DischSpec <= 1e-9)
    rec.SetError(efREG_MaxDischCurrent);
  if (runs(efREG_MaxBkUpCurrent) && sa && !IsUniversal() && UsesBackUp() && (hasParent || HasBackUpControl()) &&
      IMax_BackUpSpec <= 1e-9)
    rec.SetError(efREG_MaxBkUpCurrent);
  // Remembered so that the general advice below is attached only to a finding of the SOC threshold
  // tests.
  const bool hadFinding = rec.HasErrorOrWarning();

  // Charging currents are positive and the discharge current is negative, hence the mirrored test
  // and the minus sign on the next line.
  if (aICharge < 1e-9) aICharge = IRefCharging(aVCalcul, 0);
  if (aIDischarge > -1e-9) aIDischarge = -IRefDisCharging(aVCalcul, 0);
  if (aIChargeBUp < 1e-9) aIChargeBUp = IRefBackUp(aVCalcul, 0);
  if (std::fabs(aTempBatt1) < 1e-9) aTempBatt1 = RegTempBRef;

  // Without a calculation object, having the back-up output is enough for its thresholds to be
  // checked, even if no back-up is in use.
  const bool backUpLines = backUp || (aVCalcul == nullptr && HasBackUpControl());
  if (BatterieReg != nullptr && SpecSOCThresholds() && !(IsUniversal() && !AreThreshAdjusted)) {
    // Both limits are allowed values. With the fallbacks, a SOCChEncl of 0.85 passes, while 0.90
    // is reported along with 0.60 and 0.85.
    auto range = [&](TErrorCode code, double v, TParamIdent lo, double loDef, TParamIdent hi, double hiDef) {
      if (!rec.HasNoErrorOrWarning()) return;
      const double a = P(lo, loDef), b = P(hi, hiDef);
      if (v < a || v > b) rec.SetError(code, {}, ReStr(v, 0, 2), ReStr(a, 0, 2), ReStr(b, 0, 2));
    };
    auto order = [&](TErrorCode code, bool fails, const std::string& arg = {}) {
      if (runs(code) && fails) rec.SetError(code, {}, arg);
    };
    range(efREG_SOCChargeOFF_OUT, SOCChDecl, pi_SOCChargOFF_Min, 0.08, pi_SOCChargOFF_Max, 0.99);
    range(efREG_SOCChargeON_OUT, SOCChEncl, pi_SOCChargON_Min, 0.6, pi_SOCChargON_Max, 0.85);
    order(efREG_SOCChargeThresh_LT, SOCChDecl < SOCChEncl);
    // The gap tested here is the minimum that is accepted; a wider one is tested as a warning near
    // the end. With the fallbacks, 0.90 and 0.85 leave 0.05, below 0.07, which is an error; 0.90
    // and 0.80 leave 0.10, which passes here but is below the 0.12 of the warning.
    const double hCh = P(pi_ChargeSOCHystMinAbs, 0.07);
    order(efREG_SOCChargeThresh_Hyst, SOCChDecl - SOCChEncl < hCh, ReStr(hCh, 0, 2));
    range(efREG_SOCDischOFF_OUT, SOCDechDecl, pi_SOCDischOFF_Min, 0.1, pi_SOCDischOFF_Max, 0.6);
    range(efREG_SOCDischON_OUT, SOCDechEncl, pi_SOCDischON_Min, 0.25, pi_SOCDischON_Max, 0.8);
    order(efREG_SOCDischThresh_LT, SOCDechEncl < SOCDechDecl);
    const double hD = P(pi_DischSOCHystMinAbs, 0.1);
    order(efREG_SOCDischThresh_Hyst, SOCDechEncl - SOCDechDecl < hD, ReStr(hD, 0, 2));
    if (backUpLines) {
      range(efREG_SOCBackUpON_OUT, SOCBkUpEncl, pi_SOCBackUpON_Min, 0.1, pi_SOCBackUpON_Max, 0.4);
      range(efREG_SOCBackUpOFF_OUT, SOCBkUpDecl, pi_SOCBackUpOFF_Min, 0.3, pi_SOCBackUpOFF_Max, 0.8);
      order(efREG_SOCBkUpThresh_LT, SOCBkUpDecl < SOCBkUpEncl);
      order(efREG_SOCBkUpThresh_Hyst, SOCBkUpDecl - SOCBkUpEncl < hD, ReStr(hD, 0, 2));
      // The generator has to start at a higher charge than the one that cuts the load, and equal
      // values are refused too; otherwise the load would be cut before the back-up could help.
      order(efREG_SOCBkUpLTDisch, SOCBkUpEncl <= SOCDechDecl);
    }
    if (!hadFinding && rec.HasErrorOrWarning()) {
      tErrorRec advice;
      advice.SetError(eiREG_CheckController);
      rec.EAdvice = advice.EMessage;
    }
  }
  // The temperature coefficient matters as much with voltage thresholds (they move with it) as with SOC ones:
  // it is checked whatever form the thresholds have.
  if (runs(efREG_CoeffTemp) && ControlsLABattery() &&
      CorrTempMode != ctNoCorrTemp && (RegCoeffTemp >= 0 || RegCoeffTemp < -10))
    rec.SetError(efREG_CoeffTemp);

  if (rec.GetSeverity() < esWellDef && conv != nullptr) rec = conv->VerifConverter({}, ecNone);
  if (rec.HasNoErrorOrWarning() && aOptions.Contains(eoAddErr1) && !aOptions.Contains(eoNotErr1)) {
    rec = ErrorList.GetFirst(esFatal);
    if (rec.HasErrorOrWarning()) rec.EMessage = T("ErrorWhileReadingFile") + ":\r\n" + rec.EMessage;
  }
  if (runs(ewREG_NoAssocBattery) && TEnvManager::Instance() != nullptr && TEnvManager::Instance()->Debug() && sa &&
      BatterieReg == nullptr)
    rec.SetError(ewREG_NoAssocBattery);
  if (runs(ewREG_ErrChargCurrent) && sa && conv != nullptr && !IsUniversal()) {
    const double iRef = IMaxConvRef();
    // A reference of 1 A or less is not compared, which also keeps the division away from zero.
    // With the fallbacks and a reference of 20 A, specified currents from 18 to 22 A pass.
    if (iRef > 1) {
      const double ratio = IMax_ChargeSpec / iRef;
      if (ratio < P(pi_IMaxChargeErrMin, 90) / 100 || ratio > P(pi_IMaxChargeErrMax, 110) / 100)
        rec.SetError(ewREG_ErrChargCurrent, {}, ReStr(iRef, 0, 1) + " " + UName_A());
    }
  }
  if (rec.ErrCode == ecNone && (BatterieReg != nullptr || UsesSOCThresholds())) {
    const double np = NBattPackParall() > 0 ? NBattPackParall() : 1;
    // Thresholds specified as voltages are turned into a state of charge for the current of one
    // battery pack, hence the division by np at the calls. The disconnect points of charge and
    // load are taken under current, their reconnect points at zero current.
    auto socOf = [&](TThreshIndex k, double i) {
      return SpecSOCThresholds() ? SOCAt(k) : GetSOCThresh(k, BatterieReg, 1, i, aTempBatt1);
    };
    const double hChW = P(pi_ChargeSOCHystMinWrn, 0.12);
    if (runs(ewREG_SOCChargeThresh_Hyst) && socOf(thChDecl, aICharge / np) - socOf(thChEncl, 0) < hChW)
      rec.SetError(ewREG_SOCChargeThresh_Hyst, {}, ReStr(hChW, 0, 2));
    const double hDW = P(pi_DischSOCHystMinWrn, 0.15);
    const bool dischDefined = std::fabs(aIDischarge + 9999) > 1e-6;
    if (runs(ewREG_SOCDischThresh_Hyst) && dischDefined &&
        socOf(thDechEncl, 0) - socOf(thDechDecl, aIDischarge / np) < hDW)
      rec.SetError(ewREG_SOCDischThresh_Hyst, {}, ReStr(hDW, 0, 2));
    if (runs(ewREG_SOCBkUpThresh_Hyst) && dischDefined && aIChargeBUp > 0.1 && backUpLines &&
        socOf(thBkUpDecl, aIChargeBUp / np) - socOf(thBkUpEncl, aIDischarge / np) < hDW)
      rec.SetError(ewREG_SOCBkUpThresh_Hyst, {}, ReStr(hDW, 0, 2));
  }
  // A warning left in the error list by the reading of the file may take the place of the
  // missing-battery warning, but not of another finding.
  if ((rec.HasNoErrorOrWarning() || rec.ErrCode == ewREG_NoAssocBattery) && aOptions.Contains(eoAddErr2) &&
      !aOptions.Contains(eoNotErr1)) {
    rec = ErrorList.GetFirst(esWarning);
    if (rec.HasErrorOrWarning()) rec.EMessage = T("ErrorWhileReadingFile") + " :\r\n" + rec.EMessage;
  }
  // Only the message is filled in: ErrCode stays ecNone, so a caller testing the code still sees
  // no finding.
  if (rec.ErrCode == ecNone) {
    tErrorRec ok;
    ok.SetError(edREG_NoErrors);
    rec.EMessage = ok.EMessage;
  }
  const tErrorSeverity sev = rec.GetSeverity();
  if (sev == esWarning) rec.EState |= 1u << eoWarning;
  if (rec.HasFatalError()) rec.EState |= 1u << eoFatal;
  SetFatalError(rec.HasFatalError());
  SetWarning(sev == esWarning);
  return rec;
}

}  // namespace tarvik
