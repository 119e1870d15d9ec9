// The ageing plot (see ageing_plot.h).
#include "plot/array/ageing_plot.h"

#include <string>
#include <utility>
#include <vector>

#include "project/losses/ageing.h"
#include "project/losses/ageing_plot_data.h"
#include "util/core/texts.h"
#include "util/text/number_format.h"
#include "util/text/units.h"

namespace tarvik {

namespace {
// Colours ($BBGGRR).
constexpr uint32_t kAgBlue = 0xFF0000, kAgOrange = 0x0080FF, kAgGreen = 0x008000, kAgBlack = 0x000000;

TContentChannel AgCurve(int aNumber, std::string aTitle, uint32_t aColour, TContentLine aLine) {
  TContentChannel c;
  c.Number = aNumber;
  c.Title = std::move(aTitle);
  c.Color = aColour;
  c.Line = aLine;
  return c;
}
}  // namespace

TCurveSetContent AgeingPlotContent(const TAgeing& aAgeing, int32_t aNoYear) {
  const TAgeingPlotData d = AgeingPlotValues(aAgeing, aNoYear);
  const bool remaining = aAgeing.PlotKind != 2;
  // The curve titles stand where the curves leave room: 12 mm into the frame for the remaining performance, 4 mm
  // inside the frame's far side for the loss (the frame is TAgeingPlot's).
  TCurveSetContent c;
  TContentLegendPlace legend;
  legend.XFromMarge = true;
  legend.XMm = 3.5;
  legend.YFromMarge = true;
  legend.YFromFrameEnd = !remaining;
  legend.YMm = remaining ? 12 : -4;
  c.LegendPlace = legend;
  // The years graded by the plot engine; the remaining performance on a fixed scale of 70 to 105 % in tens, the
  // loss graded from 0 to its own top.
  c.AxisX = {T("Year", toCapital), 0, static_cast<double>(aAgeing.NoYearMax), 0, 0, false};
  c.AxisY = {T(remaining ? "Degradation" : "DegradationFactor", toCapital) + " [" + TUnits::UName(uiPCent) + "]",
             d.YMin,
             d.YMax,
             remaining ? 10.0 : 0.0,
             remaining ? 1 : 0,
             remaining};
  TContentChannel basic = AgCurve(1, T("BasicDegradation", toCapital), kAgBlue, TContentLine::clDouble);
  for (size_t k = 0; k < d.Years.size() && k < d.Basic.size(); ++k) basic.Points.push_back({d.Years[k], d.Basic[k]});
  c.Channels.push_back(std::move(basic));
  if (!d.WithMismatch.empty()) {
    TContentChannel mism = AgCurve(2, T("WithAnnualIncreasingMismatch", toCapital), kAgOrange, TContentLine::clDouble);
    for (size_t k = 0; k < d.Years.size() && k < d.WithMismatch.size(); ++k)
      mism.Points.push_back({d.Years[k], d.WithMismatch[k]});
    c.Channels.push_back(std::move(mism));
  }
  // The warranty on channel 5: the linear one and the staircase in turn, one title for both.
  if (!d.WarrantyLinear.empty() || !d.WarrantySteps.empty()) {
    TContentChannel w = AgCurve(5, T("ModuleWarranty", toCapital), kAgBlack, TContentLine::clDouble);
    for (const auto& [x, y] : d.WarrantyLinear) w.Points.push_back({x, y});
    if (!w.Points.empty()) c.Channels.push_back(w);
    if (!d.WarrantySteps.empty()) {
      TContentChannel steps = AgCurve(5, d.WarrantyLinear.empty() ? T("ModuleWarranty", toCapital) : std::string(),
                                      kAgBlack, TContentLine::clDouble);
      for (const auto& [x, y] : d.WarrantySteps) steps.Points.push_back({x, y});
      c.Channels.push_back(std::move(steps));
    }
  }
  // A year past the axis is not marked: its dot would be cut by the frame and its texts left beside nothing.
  if (d.HasYear && d.YearX <= aAgeing.NoYearMax) {
    // The simulated year: a green dot, then "used in the simulation" and its loss, beside it (to its left from year
    // 20 on, so that the texts stay in the frame).
    c.Marks.push_back({{d.YearX, d.YearY}, 1, 1, 1.5, kAgGreen});
    const double dx = d.TextsLeft ? -2 : 3;
    const double dy = d.TextsLeft ? (remaining ? -1 : 3) : (remaining ? 4 : 3);
    const std::string lines[2] = {T("UseInSimulation", toCapital),
                                  T("Loss", toCapital) + " = " + ReStr(d.YearLoss, 0, 1) + " %"};
    for (int k = 0; k < 2; ++k) {
      TContentText t;
      t.Text = lines[k];
      t.At = {d.YearX, d.YearY};
      t.OffsetXmm = dx;
      t.OffsetYmm = dy - 3.5 * k;
      t.PosHor = d.TextsLeft ? 2 : 0;
      t.Color = kAgGreen;
      t.Bold = true;
      t.KeepsItsPlace = true;  // beside the dot, even where a curve passes
      c.Texts.push_back(std::move(t));
    }
  }
  return c;
}

TAgeingPlot::TAgeingPlot(const TAgeing* aAgeing, tPlotMode aMode) : TCurveSetPlot({}, aMode), Ageing(aAgeing) {}

void TAgeingPlot::Paint() {
  // Drawn from the model as it stands at each paint, as the dialog edits it.
  if (Ageing != nullptr) Content = AgeingPlotContent(*Ageing, fNoYear);
  TCurveSetPlot::Paint();
}

void TAgeingPlot::AdjustPageLayout() {
  MargeX = 10;
  MargeY = 9;
  CadreX = PageX - 14;
  CadreY = PageY - 13;
  AxeX->SetCadre();
  AxeY->SetCadre();
}

}  // namespace tarvik
