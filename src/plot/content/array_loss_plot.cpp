#include "plot/content/array_loss_plot.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "project/array/main_array.h"
#include "project/array/sub_array.h"
#include "util/core/texts.h"
#include "util/text/number_format.h"
#include "util/text/units.h"

namespace tarvik {

namespace {
constexpr std::array<uint32_t, 8> kStepColor{0x000000, 0x000080, 0x008000, 0xFF0080, 0x800000,
                                             0x0080FF, 0x808080, 0xC000C0};
}  // namespace

namespace {

// The legend of a step: what it applies, with its value.
std::string StepLegend(const TArrayPlotValues& v, const TArrayPlotStep& s) {
  constexpr double kDeg = 180.0 / 3.14159265358979323846;
  switch (s.Step) {
    case 1:
      return T("T_Mod", toCapital) + " = " + ReStr(s.T, 0, 0) + " " + TUnits::UName(uiDegC) + ",   " +
             T("PmppArray", toCapital) + " = " +
             ReStr(s.PMax * v.PowerFactor, 6, static_cast<uint8_t>(v.PowerDecimals)) + " " + v.PowerUnit;
    case 2: return T("ModuleQualityLoss") + ": ";
    case 3: return T("ModuleMismatch") + " " + ReStr(v.PMismMPP, 0, 1) + " %STC:";
    case 4:
      if (std::fabs(v.AngIncid) < 1e-9) return "IAM (" + T("DiffuseOnly") + ")";
      return "IAM (" + T("Diffuse") + ", " + T("Beam") + " " + ReStr(v.AngIncid * kDeg, 0, 0) + "°)";
    case 5: return T("ModuleTemperature", toCapital) + " = " + ReStr(s.T, 0, 1) + " °C :";
    case 6: return T("WiringResistance") + " " + " (" + ReStr(v.RSCablageCh, 4, 0) + " mOhm) :";
    case 7: return T("SerieDiodeLoss") + " " + "V=" + ReStr(v.VDiodeSerie, 3, 2) + " V) :";
    default: return {};
  }
}

}  // namespace

TCurveSetContent ArrayLossPlotContent(const TArrayPlotValues& v) {
  TCurveSetContent out;
  if (v.HasCommercial) {
    out.TitleLines = {T("CollectorFieldXXFromYY", {v.ModuleModel, v.ModuleManufacturer}),
                      IntStr(v.NModSerie) + " " + T("ModulesInSeries") + ", " + IntStr(v.NStrings) + " " +
                          T("StringsinParallel")};
  }
  out.AxisX.Title = T("Voltage", toCapital) + " [V]";
  out.AxisY.Title = T("Current", toCapital) + " [A]";
  // The heading of the legends, above the first step's; the loss of each later step beside its legend.
  out.LegendLinesSkipped = 1;
  out.ColumnLines.push_back(T("ArrayLosses") + " " + T("ForXX", {ReStr(v.GlobInc, 4, 0)}) + " W/m²: ");
  double vMax = 0, iMax = 0;
  int n = 0;
  for (const TArrayPlotStep& s : v.Steps) {
    TContentChannel ch;
    ch.Number = ++n;
    ch.Line = TContentLine::clSingle;
    ch.Color = kStepColor[static_cast<size_t>((std::clamp(s.Step, 1, 7) - 1) % 6)];
    const size_t m = std::min(s.V.size(), s.I.size());
    for (size_t k = 0; k < m; ++k) {
      ch.Points.push_back({s.V[k], s.I[k]});
      vMax = std::max(vMax, s.V[k]);
      iMax = std::max(iMax, s.I[k]);
    }
    ch.Title = StepLegend(v, s);
    // Each step's loss stands on its own legend line rather than in a column of its own: the plot engine places
    // the legends itself, and only the legend's line keeps a loss beside the step it belongs to.
    if (s.Step >= 2) ch.Title += "   " + T("Loss") + " " + ReStr(s.LossPC, 0, 1) + " %";
    // The maximum power point of the ideal array and of the array after every loss drawn.
    if (n == 1 || n == static_cast<int>(v.Steps.size())) out.Marks.push_back({{s.VMax, s.IMax}, 1, 1, 0.7, ch.Color});
    out.Channels.push_back(std::move(ch));
  }
  // The axes hold every curve drawn, not only the ideal one: an array hotter than 25 C gives a slightly higher
  // current than the ideal curve, which axes taken from that curve alone would cut.
  out.AxisX.ValMin = 0;
  out.AxisX.ValMax = vMax > 0 ? vMax : 1;
  out.AxisY.ValMin = 0;
  out.AxisY.ValMax = iMax > 0 ? iMax * 1.05 : 1;
  out.ColumnLines.push_back(T("Resultant") + ": " + T("PmppArray") + " = " +
                            ReStr(v.PFinal * v.PowerFactor, 6, static_cast<uint8_t>(v.PowerDecimals)) + " " +
                            v.PowerUnit + ", " + T("GlobalLoss", toCapital) + " = " + ReStr(v.GlobalLossPC, 4, 1) +
                            " %");
  return out;
}

TLossEffectsPlot ArrayLossEffectsPlot(const TMainArray& aArray) {
  TLossEffectsPlot r;
  const TSubArray* s = aArray.NSubArrays() >= 1 ? aArray.SubArray(1) : nullptr;
  if (s == nullptr) return r;
  const TArrayPlotConditions c = DefaultArrayPlotConditions(*s);
  r.Conditions = {c.GlobInc, c.Tamb, c.WindSpeed, c.AngIncid, c.Dir_Global};
  TArrayPlotValues v;
  if (ArrayCharacteristicsPlot(*s, c, v)) r.Plot = ArrayLossPlotContent(v);
  return r;
}

}  // namespace tarvik
