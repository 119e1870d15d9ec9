/*
 * Turns controller figures into display choices and applies a few changes directly to the
 * controller, keeping no state between calls. After a change of converter power, CtlCurrentsScale
 * yields the factor, or nothing, and CtlScaleCurrents applies it. Undefined figures, NaN or -9999,
 * are left out of both.
 */
#include "ui/components/controller/controller_rules.h"

#include <cmath>

#include "components/converters/grid_inverter_edit.h"
#include "components/storage/sa_controller.h"
#include "util/text/number_format.h"

namespace tarvik::ui {

TCtlPowerDisplay CtlPowerDisplay(double aPNomConvKW) {
  if (aPNomConvKW < 1) return {1000, 0, uiW};
  return {1, aPNomConvKW < 10 ? 2 : aPNomConvKW < 50 ? 1 : 0, uikW};
}

std::string CtlNomCurrentText(double aPNomConvKW, double aVOutConv) {
  if (aVOutConv < 1e-9) return {};
  const double i = aPNomConvKW * 1000 / aVOutConv;
  return ReStr(i, 6, i < 100 ? 1 : 0);
}

std::optional<double> CtlCurrentsScale(double aPNomBefore, double aPNomAfter) {
  const auto usable = [](double p) { return std::isfinite(p) && p != -9999.0 && p > 1e-9; };
  if (!usable(aPNomBefore) || !usable(aPNomAfter)) return std::nullopt;
  const double r = aPNomAfter / aPNomBefore;
  // From 10 to 10.4 kW the ratio is 1.04 and nothing is scaled; from 10 to 12 kW it returns 1.2.
  if (r >= 0.95 && r <= 1.05) return std::nullopt;
  return r;
}

void CtlScaleCurrents(TSAController& bCtl, double aScale) {
  for (double* i : {&bCtl.IMax_ChargeSpec, &bCtl.IMax_DischSpec, &bCtl.IMax_ChargeOper, &bCtl.IMax_DischOper})
    if (std::isfinite(*i) && *i != -9999.0 && *i > 0) *i *= aScale;
}

TCtlThreshDisplay CtlThreshDisplay(TBattModeAff aMode, int32_t aNElem) {
  if (aMode == bmByElement) return {1, 3};
  return {static_cast<double>(aNElem > 0 ? aNElem : 1), 2};
}

// The step follows the charging current, not the value rounded: with 40 A charging the step is 5,
// so 12 A becomes 10 A.
double CtlRoundStudyCurrent(double aCurrent, double aChargingCurrent) {
  const double c = std::fabs(aChargingCurrent);
  const double step = c < 5 ? 0.5 : c < 30 ? 1 : c < 200 ? 5 : 10;
  return std::round(aCurrent / step) * step;
}

// One bit can raise several flags: 0x10000 sets ModifSyst, Thresholds and ModifUniv, but not
// ModifRegul.
TCtlModifFlags CtlModifFlags(uint32_t aDiff) {
  return {(aDiff & kCtlModifRegulMask) != 0, (aDiff & kCtlModifSystMask) != 0, (aDiff & kCtlThresholdsMask) != 0,
          (aDiff & kCtlModifUnivMask) != 0};
}

bool CtlIsLeadAcid(TBattTechnol aTechnol) { return aTechnol >= btPb_Open_Tub && aTechnol <= btLead_Acid; }

void CtlApplyTechnology(TSAController& aCtl) {
  // Both bits are cleared first so that a switch from MPPT to DC-DC cannot leave the two set
  // together.
  aCtl.SetMPPT(false);
  aCtl.SetDCDC(false);
  if (aCtl.RegTechnol == rtMPPT) aCtl.RegTechnol = rtMPPT_Conv;
  if (aCtl.RegTechnol == rtDCDC) aCtl.RegTechnol = rtDCDC_Conv;
  if (aCtl.RegTechnol == rtMPPT_Conv) aCtl.SetMPPT(true);
  if (aCtl.RegTechnol == rtDCDC_Conv) aCtl.SetDCDC(true);
  if (aCtl.Converter)
    aCtl.Converter->ModeOper = aCtl.RegTechnol == rtMPPT_Conv ? cvMPPT : aCtl.RegTechnol == rtDCDC_Conv ? cvDCDC : cvNone;
}

void CtlSelectEditedProfile(TSAController& bCtl) {
  if (bCtl.Converter) ConverterSelectEditedProfile(*bCtl.Converter, bCtl.UsesEffic3V());
}

}  // namespace tarvik::ui
