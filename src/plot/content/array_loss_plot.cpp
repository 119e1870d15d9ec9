#include "plot/content/array_loss_plot.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "project/array/main_array.h"
#include "project/array/sub_array.h"
#include "util/core/texts.h"
#include "util/text/number_format.h"

namespace tarvik {

namespace {
constexpr std::array<uint32_t, 8> kStepColor{0x000000, 0x000080, 0x008000, 0xFF0080, 0x800000,
                                             0x0080FF, 0x808080, 0xC000C0};
}  // namespace

TCurveSetContent ArrayLossPlotContent(const TArrayPlotValues& v) {
  TCurveSetContent out;
  out.TitleLines = {T("EffectOfEachLoss")};
  out.AxisX.Title = T("Voltage", toCapital) + " [V]";
  out.AxisY.Title = T("Current", toCapital) + " [A]";
  double vMax = 0, iMax = 0;
  int n = 0;
  for (const TArrayPlotStep& s : v.Steps) {
    TContentChannel ch;
    ch.Number = ++n;
    ch.Line = n == 1 ? TContentLine::clDouble : TContentLine::clSingle;
    ch.Color = kStepColor[static_cast<size_t>(std::clamp(s.Step, 0, 7))];
    const size_t m = std::min(s.V.size(), s.I.size());
    for (size_t k = 0; k < m; ++k) {
      ch.Points.push_back({s.V[k], s.I[k]});
      vMax = std::max(vMax, s.V[k]);
      iMax = std::max(iMax, s.I[k]);
    }
    ch.Title = ReStr(s.PMax * v.PowerFactor, 0, static_cast<uint8_t>(v.PowerDecimals)) + " " + v.PowerUnit;
    // The change from the step before, its sign written once: a loss falls ("-5.9 %"), a gain (modules better
    // than their label) rises ("+1.2 %").
    if (n > 1) ch.Title += std::string("  (") + (s.LossPC < 0 ? "+" : "-") + ReStr(std::fabs(s.LossPC), 0, 1) + " %)";
    out.Marks.push_back({{s.VMax, s.IMax}, 1, 1, 0.8, ch.Color});
    out.Channels.push_back(std::move(ch));
  }
  out.AxisX.ValMin = 0;
  out.AxisX.ValMax = vMax > 0 ? vMax * 1.05 : 1;
  out.AxisY.ValMin = 0;
  out.AxisY.ValMax = iMax > 0 ? iMax * 1.1 : 1;
  out.ColumnLines = {T("GlobalLoss", toCapital) + " = " + ReStr(v.GlobalLossPC, 0, 1) + " %"};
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
