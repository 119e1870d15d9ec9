#pragma once
// What the pump controller dialog computes, without the window: what a device category shows (its group on the
// General page, the power conditioning group, the converter mode of the Input page, the battery page), the
// converter's rescaling between one unit for the whole pump set and one unit per pump, and the nominal output
// current.
#include <cstdint>

#include "util/tags/enum_codes.h"

namespace tarvik {

class TConverter;
class TPmpController;

// The General page group a category shows.
enum class TPmpCtlGroup : uint8_t { None, Booster, Cascading, Reconfig, BatteryBuffer };

struct TPmpCtlCategoryView {
  TPmpCtlGroup Group = TPmpCtlGroup::None;
  bool PCUGroup = false;       // the power conditioning unit group (and the short protections layout)
  tConvertType Mode = cvNone;  // the converter mode of the Input page (cvNone: no converter)
  bool BatteryPage = false;
};
TPmpCtlCategoryView PmpCtlCategoryView(tTypeRegulPmp aCategory);

// Whether the Input page is shown: a converter in MPPT or DC-DC mode, and the device universal or its converter
// not within the pump; the Efficiency page needs that and a nominal power above 1e-9 kW.
bool PmpCtlShowsInputPage(const TPmpController& aController);
bool PmpCtlShowsEfficiencyPage(const TPmpController& aController);

// One converter per pump (aPerPump true) or one for the whole set of aNSeries x aNParall pumps: the powers and
// the threshold divided (multiplied) by the pump count, the input and nominal output voltages by the pumps in
// series, the input current by the pumps in parallel. The output voltage limits stay.
void PmpCtlRescaleConverter(TConverter& bConverter, bool aPerPump, int32_t aNSeries, int32_t aNParall);

// The nominal output current (A) of PNomConv (kW) at VOutConv (V); false when either is not positive.
bool PmpCtlNominalOutputCurrent(const TConverter& aConverter, double& bCurrent);

}  // namespace tarvik
