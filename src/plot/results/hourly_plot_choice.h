#pragma once
// What the hourly result plots show of a variant: the time step, days per plot, curves or steps, the first day,
// the display units and the variables of each axis (hourly or daily plots, monthly plots; viNone an empty slot,
// the slots fill from the first). It goes with the loaded variant and is never written to the variant's file.
#include <array>
#include <cstdint>

#include "simvars/var_ident.h"
#include "util/text/date_type.h"
#include "util/text/units.h"

namespace tarvik {

struct THourlyPlotChoice {
  tVarAcc TypeValH = vaHour;
  int32_t NJoursPlotH = 1;
  int32_t CurveMode = 1;  // 1 curves (hourly) or bars (daily, monthly), 2 steps
  TDate DateDebH = kDefaultDate;
  tUnitIdent UnitsHR = uiW_m2, UnitsHE = uikWh, UnitsHH = uibar, UnitsHF = uim3_h;
  std::array<TVarIdent, 5> ValHorAffG{}, ValHorAffD{}, ValMensAffG{}, ValMensAffD{};
};

}  // namespace tarvik
