#pragma once
// Two arrays of their own module, size and plane connected in parallel on one input, at one instant of a
// clear-sky day at a site. Each array's I-V curve comes from its module's one-diode model at its own plane
// irradiance and module temperature; the parallel connection is summed at equal voltage, once with a series
// diode in each branch (a branch never takes a reverse current: it stops at its own open-circuit voltage) and
// once without (the branch of lower voltage is driven backwards above its open-circuit voltage). The loss
// compares the best maximum of the connection with the sum of the two arrays' own maxima.
#include <array>
#include <cstdint>

#include <string>

#include "components/content/report_content.h"
#include "plot/content/curve_set_plot.h"
#include "util/math/profile.h"
#include "util/text/date_type.h"

namespace tarvik {

class TGeoSite;
class TPVModuleShd;

// One of the two arrays: its module (borrowed), its counts and its plane (rad, program convention).
struct THeteroArray {
  TPVModuleShd* Module = nullptr;
  int32_t NSerie = 1, NParall = 1;
  double Tilt = 0, Azim = 0;
};

// The two planes' conditions at one instant.
struct THeteroConditions {
  std::array<double, 2> GInc{0, 0};     // W/m², on each plane
  std::array<double, 2> TModule{0, 0};  // °C
};

// The curves and figures of the parallel connection.
struct THeteroResult {
  std::array<TProfile, 2> Array{TProfile(1, 100), TProfile(1, 100)};
  TProfile WithDiode{1, 100}, WithoutDiode{1, 100};
  std::array<double, 2> PArray{0, 0};  // each array's own maximum power, W
  double P5 = 0, V5 = 0;  // first maximum of the connection from its low-voltage end
  double P6 = 0, V6 = 0;  // first maximum from its high-voltage end (0 when within 1 V of the first)
  double PBest = 0;       // the larger of the two
  double LossPc = 0;      // of the parallel connection against PArray[0] + PArray[1], %
  bool Ok = false;        // false: a curve could not be computed (nothing of the connection is valid)
};

// The clear-sky conditions of both planes at aDate: horizontal global of the clear-sky model x aFracGlobCC, its
// diffuse the larger of aFracDiffus of it and the model's own diffuse (x aFracGlobCC), transposed onto each plane
// (Hay); the module temperature aTAmb + G x 0.81 / aKTh (the share of light turned into heat over the thermal
// loss factor).
THeteroConditions HeteroConditionsAt(const TGeoSite& aSite, const TDate& aDate, double aFracGlobCC,
                                     double aFracDiffus, double aTAmb, double aKTh,
                                     const std::array<THeteroArray, 2>& aArrays);

// The two curves (aNPts points each) and their parallel connections at the given conditions, into bResult (its
// curves are reused: a profile is not copied). Returns bResult.Ok.
bool HeteroArrayCurves(const std::array<THeteroArray, 2>& aArrays, const THeteroConditions& aCond, int32_t aNPts,
                       THeteroResult& bResult);

// The hours the day's track bar may reach, in quarter hours from 0:00: from the first quarter after sunrise +
// 0.3 h to the last before sunset - 0.3 h (a day shorter than half an hour taken as half an hour).
struct THeteroDayRange {
  int32_t Min = 0, Max = 96;
};
THeteroDayRange HeteroDayRange(const TGeoSite& aSite, const TDate& aDate);

// What the plot draws: the tool's bound values, read at each paint.
struct THeteroStudy {
  std::array<THeteroArray, 2> Arrays;
  const TGeoSite* Site = nullptr;  // borrowed; none: only the frame
  TDate Date{};
  double FracGlobCC = 1, FracDiffus = 0.15, TAmb = 20, KTh = 29;
  int32_t NPts = 100;
  bool PVMode = false;
};

// The whole content: both arrays (blue, green), the connection with a diode in each branch (black, double) with
// its power and loss against the two arrays' own maxima, and without the diodes (black, dotted); the hour, the
// planes' irradiances and temperatures in the title. bResult receives the curves and figures.
TCurveSetContent HeteroArrayContent(const THeteroStudy& aStudy, THeteroResult& bResult);

// The plot the tool shows in its side window, built again from the study at each paint.
class TCaractHeteroPlot : public TCurveSetPlot {
 public:
  // The side window offers the upper ends of both axes; a scale the user steps stays until a curve leaves it.
  TCaractHeteroPlot() : TCurveSetPlot({}, tPlotMode::pmImage) { ScaleUpDownBits = 1 | 2; }
  void Paint() override;
  THeteroStudy Study;
  THeteroResult Last;
  int Paints = 0;
};

}  // namespace tarvik
