#include "ui/modulelayout/ml_shading_rules.h"

#include "project/modulelayout/module_layout.h"
#include "project/modulelayout/module_layout_factors.h"

namespace tarvik::ui {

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
    case tMLShdRow::Global: return f.FactShd_Global(0);
    case tMLShdRow::Electrical: return aRelativeLosses ? f.FactShd_Glob_Elec(0) : f.FactShd_Beam_Elec(0);
    case tMLShdRow::Beam: return aRelativeLosses ? f.FactShd_Glob_Lin(0) : f.FactShd_Beam_Lin(0);
    case tMLShdRow::Diffuse: break;
  }
  return aRelativeLosses ? f.FactShd_Glob_Diff(0) : f.FactShd_Diffuse(0);
}

bool MLShowsSystemFactors(double aGlobPlane) { return aGlobPlane > kMLShdMinGlobPlane; }

std::optional<double> MLDiffuseRatioPct(double aGlobPlane, double aBeamPlane) {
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

std::string MLPlotIVModeKey(tPlotIVMode aMode) {
  switch (aMode) {
    case pmIVSimple: return "PVCurve";
    case pmPVSimple: return "DetailsIV";
    default: return "IVCurve";
  }
}

int MLStringSquaresPerRow(int aTreeWidth) { return aTreeWidth < 36 ? 0 : (aTreeWidth - 36) / 12; }

int MLStringNodeHeight(int aTreeWidth, int aNModules) {
  const int perRow = MLStringSquaresPerRow(aTreeWidth);
  if (perRow < 1 || aNModules < 1) return kMLTreeNodeHeight;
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

}  // namespace tarvik::ui
