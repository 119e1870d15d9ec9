#include "project/project/p50_p90_plot.h"

#include <cmath>
#include <string>

#include "util/core/texts.h"
#include "util/math/statistics.h"
#include "util/tags/units_display.h"

namespace tarvik {

// The distribution as plot content, as every plot of this layer is made: the shared plot window, the dialog's image
// and the report draw it with the one curve-set plot, which also rescales its axes whenever the content changes
// (so no plot object keeps the energy kind of its last paint). Positions are values here, not page millimetres.
TCurveSetContent P50_P90Plot(const TP50_P90& pp, bool aForReport, bool aApparent) {
  TCurveSetContent plot;
  const bool density = pp.PlotKind != 2;
  plot.TitleLines.push_back(T(density ? "ProbabilityDistribution" : "CumulativeDistribution", toCapital));
  const double p = pp.P50_Energy();
  const double sigma = pp.SigmaEnergy();
  tUnitsAff aff;
  UnitsAffByThresholds(aff, p, aApparent ? uikVAh : uikWh, 200, 2000, 20000, 200000, 0, 0);
  const double mult = aff.Mult;
  const double spread = 2.8 * pp.AverageRMS_PC() / 100.0;
  plot.AxisX.Title =
      T(aApparent ? "EAppGridSystemProduction" : "EGridSystemProduction", toCapital) + " " + aff.UName;
  plot.AxisX.ValMin = p * (1 - spread) * mult;
  plot.AxisX.ValMax = p * (1 + spread) * mult;
  // The axis reaches above the curve's top (0.4 on the density, 1 on the cumulative): room for the texts of the
  // points near the P50 inside the frame.
  plot.AxisY = density ? TContentAxis{T("Probability"), 0, 0.5, 0.05, 0, true}
                       : TContentAxis{T("ProbUnder", toCapital), 0, 1.1, 0.1, 0, true};
  const auto y = [&](double e) { return density ? GaussDensity(e, p, sigma) : NormalCDF(sigma > 1e-9 ? (e - p) / sigma : 0); };
  TContentChannel curve;
  curve.Number = 1;
  curve.Color = 0;
  // The 60 points span the energy range given to the axis, not its graded ends: the plot layer grades the axis
  // (rounds its ends out to a division) when it draws, above this content, so the ends are not known here; the
  // curve therefore stops within the axis by less than one division on each side, where the density is ~0.
  const double step = (plot.AxisX.ValMax - plot.AxisX.ValMin) / 59;
  for (int i = 1; i <= 60; ++i) {
    const double x = static_cast<float>(plot.AxisX.ValMin + (i - 1) * step);
    curve.Points.push_back({x, y(mult > 0 ? x / mult : x)});
  }
  plot.Channels.push_back(std::move(curve));

  constexpr uint32_t kGreen = 0x008000, kOrange = 0x0080FF;
  const double values[4] = {p, pp.PXX_Energy(pp.P90Custom), pp.PXX_Energy(pp.PxxCustom), pp.E_AvailSimulation()};
  const std::string labels[4] = {"P50 = ", "P" + std::to_string(pp.P90Custom) + " = ",
                                 "P" + std::to_string(pp.PxxCustom) + " = ",
                                 aApparent ? "EApp_Grid simul = " : "E_Grid simul = "};
  for (int k = 0; k < 4; ++k) {
    if (k == 2 && aForReport && !pp.PxxReport) continue;
    const double v = values[k];
    const TContentPoint at{v * mult, y(v)};
    const uint32_t color = k == 3 ? kOrange : kGreen;
    plot.Marks.push_back({at, 1, 1, 1.0, color});
    // The text begins 3 mm right of the point; the P50's is centred above it on the density; the simulated
    // energy's ends 3 mm left of it when it lies left of the P50 (or on the cumulative curve), its label on a line
    // of its own when the point lies under the P50's.
    double dx = 3, dy = 0;
    int posHor = 0;
    if (k == 0 && density) dx = 0, dy = 3, posHor = 1;
    if (k == 3 && (!density || v < p)) dx = -3, posHor = 2;
    const std::string value = UnitsAffFormat(v, aff, true);
    // Split as soon as the point lies under the P50's, without the 3 mm margin a page layout would measure: this
    // content is built in values before any page scale is known, and a split label never runs into the P50's text
    // where a joined one just under it could.
    if (k == 3 && at.Y < y(p)) {
      plot.Texts.push_back({value, at, dx, -2, posHor});
      plot.Texts.push_back({labels[k], at, dx, 2, posHor});
    } else {
      plot.Texts.push_back({labels[k] + value, at, dx, dy, posHor});
    }
  }
  return plot;
}

}  // namespace tarvik
