/*
 * Works out, from a category or a controller, what the dialog shows, and converts converter
 * ratings between a pump set and a single pump. The functions keep no state: only
 * PmpCtlRescaleConverter changes an object it is given, and the page tests build on each other.
 */
#include "components/pumping/pump_controller_edit.h"

#include "components/converters/converter.h"
#include "components/pumping/pump_controller.h"

namespace tarvik {

TPmpCtlCategoryView PmpCtlCategoryView(tTypeRegulPmp aCategory) {
  TPmpCtlCategoryView v;
  switch (aCategory) {
    case rpBooster:
      v.Group = TPmpCtlGroup::Booster;
      break;
    case rpCascade:
    case rpDC_Cascade:
      v.Group = TPmpCtlGroup::Cascading;
      break;
    case rpReconfig:
      v.Group = TPmpCtlGroup::Reconfig;
      break;
    case rpBatteryBuff:
    case rpMPPT_Batt:
      v.Group = TPmpCtlGroup::BatteryBuffer;
      break;
    default:
      break;
  }
  // Gives the same modes as TPmpController::ConverterModeOfType, so a new type with a converter
  // must be added in both places.
  switch (aCategory) {
    case rpMPPT_DCConv:
    case rpMPPT_Batt:
    case rpMPPT_ACInv:
    case rpMPPT_Batt_ACInv:
      v.Mode = cvMPPT;
      break;
    case rpDC_DCConv:
    case rpDC_Cascade:
    case rpDC_ACInv:
    case rpDC_Batt_ACInv:
      v.Mode = cvDCDC;
      break;
    default:
      break;
  }
  // Categories 1 to 4, 7 and 8 have no power conditioning unit of their own.
  const int k = static_cast<int>(aCategory);
  v.PCUGroup = !(k >= 1 && k <= 4) && k != 7 && k != 8 && aCategory != rpNone && aCategory != rpLast;
  v.BatteryPage = aCategory == rpBatteryBuff || aCategory == rpMPPT_Batt_ACInv;
  return v;
}

bool PmpCtlShowsInputPage(const TPmpController& aController) {
  if (!aController.Converter) return false;
  // The mode is taken from the converter, not from the MPPT and DC-DC flags, so it must be up to
  // date, as SetConverterFromType leaves it.
  const tConvertType m = aController.Converter->ModeOper;
  if (m != cvMPPT && m != cvDCDC) return false;
  const bool universal = (aController.Calcul & (1u << kPmpCtlBitUniversal)) != 0;
  const bool inPump = (aController.Calcul & (1u << kPmpCtlBitConvInPump)) != 0;
  return universal || !inPump;
}

bool PmpCtlShowsEfficiencyPage(const TPmpController& aController) {
  // The first test also ensures that Converter exists, so it must stay before the access.
  return PmpCtlShowsInputPage(aController) && aController.Converter->PNomConv > 1e-9;
}

// Six kW, 400 V and 30 A for 2 pumps in series by 3 in parallel become 1 kW, 200 V and 10 A per
// pump. Nothing records the current state, so a second call in the same direction scales again.
void PmpCtlRescaleConverter(TConverter& bConverter, bool aPerPump, int32_t aNSeries, int32_t aNParall) {
  // A count of zero or less is taken as 1, which also avoids a division by zero.
  const double ns = aNSeries > 0 ? aNSeries : 1;
  const double np = aNParall > 0 ? aNParall : 1;
  const double all = aPerPump ? 1 / (ns * np) : ns * np;
  const double series = aPerPump ? 1 / ns : ns;
  const double parall = aPerPump ? 1 / np : np;
  TConverter& c = bConverter;
  c.PMaxOUT *= all;
  c.PNomConv *= all;
  c.PThresh *= all;
  // An undefined voltage stays undefined.
  for (double* v : {&c.VMppMin, &c.VMPPMax, &c.VAbsMax, &c.VOutConv})
    if (*v > 0) *v *= series;
  if (c.IDCMax > 0) c.IDCMax *= parall;
}

bool PmpCtlNominalOutputCurrent(const TConverter& aConverter, double& bCurrent) {
  bCurrent = 0;
  // Written as a negated comparison so that NaN is refused too; bCurrent is then 0. As an example,
  // 2.2 kW at 220 V gives 10 A.
  if (!(aConverter.VOutConv > 0) || !(aConverter.PNomConv > 0)) return false;
  bCurrent = aConverter.PNomConv * 1000 / aConverter.VOutConv;
  return true;
}

}  // namespace tarvik
