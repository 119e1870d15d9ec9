/*
 * Turns the string counts of each inverter into a layout of boxes, then draws that layout. The
 * sub-array overload gathers the counts and hands them to the vector overload, which needs neither
 * a canvas nor axes. Paint rebuilds the layout and sets both axes from it before the first box,
 * because PaintInverter works in data units.
 */
#include "plot/array/mixed_inv_distrib_plot.h"

#include <algorithm>
#include <map>

#include "components/converters/grid_inverter.h"
#include "plot/engine/plot_axis.h"
#include "project/array/sub_array.h"
#include "util/core/texts.h"
#include "util/text/string_utils.h"

namespace tarvik {

TMixedInvDistribLayout MixedInvDistribLayout(const std::vector<TMixedInvStrings>& aStrings, bool aMultiMPPT,
                                             int32_t aNbMPPT) {
  TMixedInvDistribLayout l;
  l.MultiMPPT = aMultiMPPT;
  l.NbMPPT = std::max(aNbMPPT, 1);
  const int32_t n = static_cast<int32_t>(aStrings.size());
  int32_t maxStr = 0;
  for (const TMixedInvStrings& s : aStrings) maxStr = std::max(maxStr, s.NString);
  // More than 10 strings an inverter: the string lines would only blacken the left half, which is cut off.
  if (maxStr > 10) l.XMin = 1;
  // The single box keeps the default height range of 0 to 1 and an empty label, so no text is
  // drawn for it.
  if (n == 1) {
    l.OneInverter = true;
    l.Boxes.push_back({1, aStrings[0].NString, aStrings[0].NStr1, 0.1, {}});
    return l;
  }
  // Inverters wired alike stand under the first one of their pattern.
  std::vector<int32_t> reps;
  std::map<std::pair<int32_t, int32_t>, size_t> patterns;
  std::vector<int32_t> counts;
  for (int32_t i = 0; i < n; ++i) {
    // The inner max keeps the upper bound from falling below 0, which std::clamp requires.
    const int32_t ns = aStrings[i].NString, n1 = std::clamp(aStrings[i].NStr1, 0, std::max(ns, 0));
    // The mapped value is the shared index into reps and counts, so boxes follow the order in
    // which patterns first appear. Inverters (6,3), (6,3), (5,5) give reps 0 and 2 with counts 2
    // and 1, hence boxes for inverters 1 and 3.
    const auto [it, isNew] = patterns.emplace(std::make_pair(ns, n1), reps.size());
    if (isNew) {
      reps.push_back(i);
      counts.push_back(0);
    }
    ++counts[it->second];
  }
  // Each pattern takes one unit of height: its box spans r + 0.1 to r + 0.9.
  l.YMax = static_cast<double>(reps.size());
  for (size_t r = 0; r < reps.size(); ++r) {
    const TMixedInvStrings& s = aStrings[reps[r]];
    const int32_t a = std::clamp(s.NStr1, 0, std::max(s.NString, 0));
    // A blank between the count and the text, which does not start with one.
    std::string label = std::to_string(counts[r]) + "x " + T("Inverter") + " (" + std::to_string(s.NString) + " " +
                        T("Strings");
    if (a > 0) label += ", " + std::to_string(a) + " " + T("InOrientationXX", {"#1"});
    if (s.NString - a > 0) label += ", " + std::to_string(s.NString - a) + " " + T("InOrientationXX", {"#2"});
    label += ")";
    l.Boxes.push_back({reps[r] + 1, s.NString, s.NStr1, static_cast<double>(r) + 0.1, label});
  }
  return l;
}

TMixedInvDistribLayout MixedInvDistribLayout(const TSubArray& aSubArray) {
  std::vector<TMixedInvStrings> strings;
  // At least one entry is made even with no inverter count, so the layout has a box and a Y range
  // above 0.
  for (int32_t i = 1; i <= std::max(aSubArray.NInverter, 1); ++i)
    strings.push_back({aSubArray.NStringPerInverter(i, false, isAlternate),
                       aSubArray.NStringPerInverterOrient(i, 1, false, isAlternate)});
  const int32_t nb = aSubArray.Inverter ? aSubArray.Inverter->NbMPPT : 1;
  return MixedInvDistribLayout(strings, aSubArray.UsesMultiMPPT(), nb);
}

TMixedInvDistribPlot::TMixedInvDistribPlot(const TSubArray* aSubArray)
    : TPlotCourbe(tPlotMode::pmImage, true), SubArrayPlt(aSubArray) {
  for (int c = 1; c <= 4; ++c) NPlotVal[c] = 20;
  GetMemVal(15);
}

namespace {

void MixedPlotFixAxis(TPlotAxe& aAxe, double aLow, double aUp) {
  aAxe.ValMin = aLow;
  aAxe.ValMax = aUp;
  aAxe.ValExtMin = aAxe.ValExtMax = 0;
  aAxe.ValLow = aLow;
  aAxe.ValUp = aUp;
  aAxe.SetAxe = saValDiv | saSubDiv;
}

}  // namespace

void TMixedInvDistribPlot::Paint() {
  TPlotCourbe::Paint();
  // On this return Layout still holds the result of the previous paint.
  if (Canvas == nullptr || SubArrayPlt == nullptr) return;
  MargeX = MargeY = 5;
  CadreX = PageX - 10;
  CadreY = PageY - 10;
  AxeX->SetCadre();
  AxeY->SetCadre();
  Layout = MixedInvDistribLayout(*SubArrayPlt);
  MixedPlotFixAxis(*AxeX, Layout.OneInverter ? 0 : Layout.XMin, Layout.XMax);
  MixedPlotFixAxis(*AxeY, Layout.YMin, Layout.YMax);
  DrawFrame(0, true, true, false, false, false);
  // With more than 10 strings the single box is now mapped over 1 to 2, although the frame was
  // drawn over 0 to 2.
  if (Layout.OneInverter) MixedPlotFixAxis(*AxeX, Layout.XMin, Layout.XMax);
  fXInvPaint = 0;
  for (const TMixedInvBox& b : Layout.Boxes) {
    PaintInverter(Layout, b);
    ++fXInvPaint;
  }
}

void TMixedInvDistribPlot::PaintInverter(const TMixedInvDistribLayout& aLayout, const TMixedInvBox& aBox) {
  const double y0 = aBox.Y0, h = kMixedInvBoxHeight;
  if (aBox.NStr1 > 0) FillRectSuj(1, y0, 1, h, kMixedOrient1Color, 0);
  // NString is tested by itself because it divides below. With 5 strings, 2 of them on #1, this
  // fill starts 0.32 above the bottom and is 0.48 high.
  if (aBox.NString - aBox.NStr1 > 0 && aBox.NString > 0)
    FillRectSuj(1, y0 + h * aBox.NStr1 / aBox.NString, 1, h * (aBox.NString - aBox.NStr1) / aBox.NString,
                kMixedOrient2Color, 0);
  // The channels are reused for each box, so the count restarts at 0 to keep earlier points out.
  NPlotVal[1] = 0;
  for (const auto& [x, y] : {std::pair{1.0, y0}, {2.0, y0}, {2.0, y0 + h}, {1.0, y0 + h}, {1.0, y0}}) AddValue(1, x, y);
  DrawValues(1, tCurveType::ctCurve, TLineFmt::lfDouble, 0, 0);
  if (aLayout.MultiMPPT)
    for (int32_t g = 2; g <= aLayout.NbMPPT; ++g) {
      const double y = y0 + h * (g - 1) / aLayout.NbMPPT;
      NPlotVal[2] = 0;
      AddValue(2, 1, y);
      AddValue(2, 2, y);
      DrawValues(2, tCurveType::ctCurve, TLineFmt::lfDottedN, 0, 0);
    }
  if (aLayout.XMin < 1 && aBox.NString > 0)
    for (int32_t j = 1; j <= aBox.NString; ++j) {
      const double y = y0 + 0.1 * h + (j - 1) * 0.9 * h / aBox.NString;
      NPlotVal[3] = 0;
      AddValue(3, 0, y);
      AddValue(3, 1, y);
      DrawValues(3, tCurveType::ctCurve, TLineFmt::lfSingle, 0, 0);
    }
  if (!TrimSpacesView(aBox.Label).empty()) {
    TStyleText ts;
    ts.PosHor = 1;
    TextOutmm(AxeX->ValObj((aLayout.XMin + aLayout.XMax) / 2), AxeY->ValObj(y0 - 0.1), aBox.Label, ts);
  }
}

}  // namespace tarvik
