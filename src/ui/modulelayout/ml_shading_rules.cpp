/*
 * Chooses the caption and the value of each result row of a computed step, and does the small
 * calculations for the plot, lists and tree shown with them. Captions and values branch on the
 * same row and the same relative-losses flag, so a caller has to pass both functions the same pair
 * for text and number to agree. Captions and titles are returned as text keys, not as finished
 * texts. Nothing is stored between calls.
 */
#include "ui/modulelayout/ml_shading_rules.h"

#include "shading/scene/shading_factor_result.h"

#include <cmath>

#include <algorithm>

#include "project/modulelayout/module_layout.h"
#include "project/modulelayout/inv_circuit.h"
#include "project/modulelayout/module_layout_factors.h"

namespace tarvik::ui {

// Diffuse leaves the switch for the return after it, so a value outside the enumeration is
// captioned as diffuse too. The two factor functions below are built the same way.
TMLShdRowCaption MLShdRowCaption(tMLShdRow aRow, bool aRelativeLosses) {
  if (aRelativeLosses) {
    switch (aRow) {
      case tMLShdRow::Global: return {"RelativeShadingLossesGlobal", {}};
      case tMLShdRow::Electrical: return {"RelativeShadingLossesElectrical", {}};
      case tMLShdRow::Beam: return {"RelativeShadingLossesIrradiance", {}};
      case tMLShdRow::Diffuse: break;
    }
    return {"RelativeShadingLossesDiffuse", {}};
  }
  switch (aRow) {
    case tMLShdRow::Global: return {"ShadingFactorOnGlobal", {}};
    case tMLShdRow::Electrical: return {"ShadingFactorOnBeam", "Electrical"};
    case tMLShdRow::Beam: return {"ShadingFactorOnBeam", "Irradiance"};
    case tMLShdRow::Diffuse: break;
  }
  return {"ShadingFactorDiffuse", {}};
}

std::string MLShdGroupCaptionKey(bool aRelativeLosses) {
  return aRelativeLosses ? "RelativeShadingLosses" : "ShadingFactors";
}

double MLShdSystemFactor(const TModuleLayout& aLayout, tMLShdRow aRow, bool aRelativeLosses) {
  const TMLShadingFactors f(aLayout);
  switch (aRow) {
    // The global row gives the same number in both presentations; the flag changes the other
    // three.
    case tMLShdRow::Global: return f.FactShd_Global(0);
    case tMLShdRow::Electrical: return aRelativeLosses ? f.FactShd_Glob_Elec(0) : f.FactShd_Beam_Elec(0);
    case tMLShdRow::Beam: return aRelativeLosses ? f.FactShd_Glob_Lin(0) : f.FactShd_Beam_Lin(0);
    case tMLShdRow::Diffuse: break;
  }
  return aRelativeLosses ? f.FactShd_Glob_Diff(0) : f.FactShd_Diffuse(0);
}

std::optional<double> MLShdInputFactor(const TModuleLayout& aLayout, const TInvCircuit* aInput, tMLShdRow aRow,
                                       bool aRelativeLosses) {
  if (aInput == nullptr) return std::nullopt;
  // The clamp keeps the orientation within the layout's range for the lookups below: an input with
  // orientation 0 is read as orientation 1.
  const int32_t o = std::clamp<int32_t>(aInput->NoOrientChPar, 1, TModuleLayout::kMLNOrient);
  const TMLShadingFactors f(aLayout);
  const double glob = aLayout.GlobPlane(o);
  switch (aRow) {
    case tMLShdRow::Global:
      // The four parts are all fractions of the global irradiance and can be added: 0.03 + 0.01 +
      // 0.02 + 0.005 gives 0.065. As for the system, the flag plays no part.
      return aInput->FactShd_Glob_Lin() + aInput->FactShd_Glob_Elec() + f.FactShd_Glob_Diff(o) + f.FactShd_Glob_Alb(o);
    case tMLShdRow::Electrical: return aRelativeLosses ? aInput->FactShd_Glob_Elec() : aInput->FactShd_Beam_Elec(glob);
    case tMLShdRow::Beam: return aRelativeLosses ? aInput->FactShd_Glob_Lin() : aInput->FactShd_Beam_Lin(glob);
    case tMLShdRow::Diffuse: break;
  }
  return aRelativeLosses ? f.FactShd_Glob_Diff(o) : f.FactShd_Diffuse(o);
}

bool MLShdRowKnown(tMLShdRow aRow, bool aDiffuseKnown) {
  return aDiffuseKnown || (aRow != tMLShdRow::Diffuse && aRow != tMLShdRow::Global);
}

bool MLShowsSystemFactors(double aGlobPlane) { return aGlobPlane > kMLShdMinGlobPlane; }

std::optional<double> MLDiffuseRatioPct(double aGlobPlane, double aBeamPlane) {
  // The negated test refuses NaN as well as zero and protects the division. A global of 800 with a
  // beam of 600 gives 25 percent.
  if (!(aGlobPlane > 0.0)) return std::nullopt;
  return (aGlobPlane - aBeamPlane) * 100.0 / aGlobPlane;
}

tPlotIVMode MLNextPlotIVMode(tPlotIVMode aMode) {
  switch (aMode) {
    case pmIVDetailed: return pmIVSimple;
    case pmIVSimple: return pmPVSimple;
    case pmPVSimple: return pmIVDetailed;
    default: return aMode;
  }
}

// The key names the mode that MLNextPlotIVMode goes to, so the two switches have to change
// together. Modes outside the cycle share the key of pmIVDetailed.
std::string MLPlotIVModeKey(tPlotIVMode aMode) {
  switch (aMode) {
    case pmIVSimple: return "PVCurve";
    case pmPVSimple: return "DetailsIV";
    default: return "IVCurve";
  }
}

// The first test keeps the count from going negative. A width of 100 gives 64 / 12 = 5 squares,
// one of 40 gives 0.
int MLStringSquaresPerRow(int aTreeWidth) { return aTreeWidth < 36 ? 0 : (aTreeWidth - 36) / 12; }

int MLStringNodeHeight(int aTreeWidth, int aNModules) {
  const int perRow = MLStringSquaresPerRow(aTreeWidth);
  if (perRow < 1 || aNModules < 1) return kMLTreeNodeHeight;
  // Rounds up, so a partly filled row counts in full: 13 modules at 5 a row take 3 rows and a
  // height of 40.
  const int rows = (aNModules + perRow - 1) / perRow;
  return 12 * rows + 4;
}

int MLInvCircuitLineStep(const std::vector<bool>& aHeaders, int aIndex, bool aUp) {
  const int n = static_cast<int>(aHeaders.size());
  const int step = aUp ? -1 : 1;
  int j = aIndex + step;
  if (j >= 0 && j < n && aHeaders[static_cast<size_t>(j)]) j += step;
  if (j < 0 || j >= n || aHeaders[static_cast<size_t>(j)]) return aIndex;
  return j;
}

TCurveSetContent MLDayShadingContent(const std::vector<TShadingFactorResult>& aSteps) {
  TCurveSetContent c;
  c.TitleLines = {"ShadingsAnimation"};
  c.AxisX = {"Hour", 0, 24, 2, 2, true};
  c.AxisY = {"RelativeShadingLosses", 0, 100, 0, 0, false};
  TContentChannel lin, elec;
  lin.Number = 1;
  lin.Title = "RelativeShadingLossesIrradiance";
  lin.Color = 0x00C000;
  elec.Number = 2;
  elec.Title = "RelativeShadingLossesElectrical";
  elec.Color = 0x0000FF;
  // The hours start crossed over, so that without a usable step, or with a single one, high is not
  // above low and the axis keeps its 0 to 24.
  double low = 24, high = 0, top = 0;
  for (const TShadingFactorResult& r : aSteps) {
    const double g = r.PmppGlEff[0];
    // Besides steps without power this drops NaN, and it keeps the divisions by g below valid.
    if (!(g > 0.1)) continue;
    const double hour = r.FDate.Hour + r.FDate.Minute / 60.0;
    const double linLoss = 100 * (g - r.PmppShdLin[0]) / g;
    const double elecLoss = 100 * (g - r.PmppShaded[0]) / g;
    lin.Points.push_back({hour, linLoss});
    elec.Points.push_back({hour, elecLoss});
    low = std::min(low, hour);
    high = std::max(high, hour);
    top = std::max({top, linLoss, elecLoss});
  }
  // The hours of sun, in whole hours; the losses up to the next ten percent above the largest.
  if (high > low) c.AxisX = {"Hour", std::floor(low), std::ceil(high), 2, 2, true};
  // The small addition lifts an exact multiple to the next ten, so the curve stays below the top:
  // 23 gives 30, 20 gives 30 and 0 gives 10. The axis is capped at 100.
  c.AxisY = {"RelativeShadingLosses", 0, std::clamp(std::ceil(top / 10 + 1e-9) * 10, 10.0, 100.0), 0, 0, true};
  c.Channels = {std::move(lin), std::move(elec)};
  return c;
}

std::array<TMLInvColumn, 3> MLInvLineColumns(bool aHeader) {
  constexpr std::array<int, 3> kWidths{60, 70, 180};
  std::array<TMLInvColumn, 3> c{};
  int left = 0;
  for (size_t i = 0; i < c.size(); ++i) {
    // An input line gets the columns 0 to 61, 61 to 132 and 132 to 313; a header gets 0 to 131,
    // 131 to 133 and 133 to 314.
    const int width = !aHeader ? kWidths[i] : i == 0 ? kWidths[0] + kWidths[1] : i == 1 ? 1 : kWidths[i];
    c[i] = {left, left + width + 1};
    left = c[i].Right;
  }
  return c;
}

}  // namespace tarvik::ui
