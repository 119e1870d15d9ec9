/*
 * Computes the figures of the sizing window in one pass, from the effective sub-array, its
 * inverter and the project's temperatures. A missing sub-array returns the defaults, and the Has
 * flags tell which of the later figures were set.
 */
#include "ui/losses/array_sizing_rules.h"

#include "components/converters/converter.h"
#include "components/converters/grid_inverter.h"
#include "plot/array/voltage_sizing_plot.h"
#include "project/array/main_array.h"
#include "project/array/sub_array.h"
#include "project/array_yield/irradiance_histogram.h"
#include "util/text/units.h"

namespace tarvik::ui {

TArraySizingFigures ArraySizingFigures(TMainArray& aArray, const TSizingTemps& aTemps) {
  TArraySizingFigures f;
  TSubArray* s = aArray.SubArrayEff();
  if (s == nullptr) return f;
  // An orientation outside 1 to 8 counts as 1, so 0 or 9 both read GlobMaxPlan[1].
  const int o = s->NoOrientation >= 1 && s->NoOrientation <= 8 ? s->NoOrientation : 1;
  // The clear-sky maximum and the year's distribution of the plane, when nobody has computed them yet.
  if (!(aArray.GlobMaxPlan[static_cast<size_t>(o)] > 0)) (void)FillGlobPHisto(aArray, o, false);
  f.PNomArray = aArray.PNomPV(0, 0);
  f.GlobMax = aArray.GlobMaxPlan[static_cast<size_t>(o)];
  f.TempMax = aTemps.TempOperMax;
  f.PMaxArray = aArray.PmppOperCh(f.GlobMax, f.TempMax, 0);
  f.PNomInvAC = s->PNomInvAC();
  f.OverloadKWh = s->ELossOverLoad(s->NModuleTot(0), f.PNomInvAC, uikWh);
  f.OverloadPc = s->ELossOverLoad(s->NModuleTot(0), f.PNomInvAC, uiPCent);
  // The ratio of the sub-array's own modules to its own inverters.
  const double pNomSub = s->PNomPV(0, 0);
  // The threshold also keeps the division away from 0. Modules of 120 kWp on 100 kW give 1.2; a
  // temperature factor of 0.9 makes that 90 kW and a PMaxRatio of 1.33.
  f.HasRatio = f.PNomInvAC > 0.1;
  if (f.HasRatio) f.PNomRatio = pNomSub / f.PNomInvAC;
  const TConverter* conv = s->Inverter ? s->Inverter->Converter.get() : nullptr;
  f.HasOverload = conv != nullptr && conv->HasPnomOverload();
  if (f.HasOverload) {
    f.TempInvMax = conv->TPMax;
    f.PMaxInvAC = f.PNomInvAC * conv->PNomTempFactor(f.TempInvMax);
    f.HasMaxRatio = f.PMaxInvAC > 0.1;
    if (f.HasMaxRatio) f.PMaxRatio = pNomSub / f.PMaxInvAC;
  }
  return f;
}

}  // namespace tarvik::ui
