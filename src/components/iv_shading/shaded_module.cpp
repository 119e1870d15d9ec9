// One module with shaded cells: reading the shades, the module's curve under them and its plot.
#include "components/iv_shading/shaded_module.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "base/objects/commercial.h"
#include "util/core/texts.h"
#include "util/text/number_format.h"
#include "util/text/units.h"

namespace tarvik {

namespace {

bool ShadeField(std::string_view f, double& v) {
  while (!f.empty() && f.front() == ' ') f.remove_prefix(1);
  while (!f.empty() && f.back() == ' ') f.remove_suffix(1);
  if (f.empty()) return false;
  const auto r = std::from_chars(f.data(), f.data() + f.size(), v);
  return r.ec == std::errc() && r.ptr == f.data() + f.size() && std::isfinite(v);
}

bool ShadeWhole(double v) { return std::fabs(v - std::round(v)) < 1e-9; }

}  // namespace

bool ParseSubModuleShades(std::string_view aText, int32_t aNSub, int32_t aNCelSub,
                          std::vector<TSubModuleShade>& bShades, std::string& bError) {
  bShades.clear();
  if (aText.empty()) {
    bError = "no shade given: SUB:CELLS:FRACTION[,...]";
    return false;
  }
  while (true) {
    const size_t comma = aText.find(',');
    const std::string_view item = aText.substr(0, comma);
    double v[3] = {0, 0, 0};
    bool ok = std::count(item.begin(), item.end(), ':') == 2;
    std::string_view rest = item;
    for (int n = 0; n < 3 && ok; ++n) {
      const size_t colon = rest.find(':');
      ok = ShadeField(rest.substr(0, colon), v[n]);
      rest = colon == std::string_view::npos ? std::string_view{} : rest.substr(colon + 1);
    }
    if (!ok) {
      bError = "shade '" + std::string(item) + "' is not SUB:CELLS:FRACTION";
      return false;
    }
    if (!ShadeWhole(v[0]) || v[0] < 1 || v[0] > aNSub) {
      bError = "sub-module of '" + std::string(item) + "' is not from 1 to " + IntStr(aNSub);
      return false;
    }
    if (!ShadeWhole(v[1]) || v[1] < 0 || v[1] > aNCelSub) {
      bError = "cells of '" + std::string(item) + "' are not from 0 to " + IntStr(aNCelSub);
      return false;
    }
    if (v[2] < 0 || v[2] > 1) {
      bError = "fraction of '" + std::string(item) + "' is not from 0 to 1";
      return false;
    }
    const int32_t sub = static_cast<int32_t>(std::lround(v[0]));
    for (const TSubModuleShade& s : bShades)
      if (s.SubModule == sub) {
        bError = "sub-module " + IntStr(sub) + " is given twice";
        return false;
      }
    bShades.push_back({sub, static_cast<int32_t>(std::lround(v[1])), v[2]});
    if (comma == std::string_view::npos) break;
    aText.remove_prefix(comma + 1);
  }
  return true;
}

tErrorRec ShadedModuleCurve(TPVModuleShd& aShd, double aGlob, double aTemp,
                            const std::vector<TSubModuleShade>& aShades, TProfile& bCurve) {
  tErrorRec res;
  bCurve.RAZTableC(0);
  const int32_t nSub = std::max<int32_t>(aShd.NDiode, 1);
  TProfile sub(1, aShd.Npoints);
  for (int32_t i = 1; i <= nSub; ++i) {
    const TSubModuleShade* shade = nullptr;
    for (const TSubModuleShade& s : aShades)
      if (s.SubModule == i && s.Cells > 0 && s.Fraction > 0) shade = &s;
    if (shade == nullptr) {
      sub.CopyInst(aShd.ShdSubModuleProfile(0));
    } else {
      // The shaded cells keep at least 1 W/m², below which the cell model gives no curve.
      const double diff = std::max(aGlob * (1 - shade->Fraction), 1.0);
      res.KeepFirstError(aShd.SetShdSubModule_IVProfile(aGlob, diff, aTemp, 1, aShd.NDiode, -shade->Cells));
      sub.CopyInst(aShd.ShdSubModuleProfile(1));
    }
    res.KeepFirstError(aShd.AddSerie(&sub, &bCurve, 1, 0, 0));
  }
  return res;
}

TCurveSetContent ShadedModulePlotContent(TPVModuleShd& aShd, double aGlob, double aTemp,
                                         const std::vector<TSubModuleShade>& aShades) {
  TCurveSetContent plot;
  const std::string manufModel = aShd.Commercial ? aShd.Commercial->Manuf_Model() : T("NotDefined");
  plot.TitleLines.push_back(AddColon(T("PVModule", toCapital)) + " " + manufModel);
  aShd.SetMain_IVProfiles(aGlob, aGlob, aTemp, 1, msModLayout);
  TProfile shaded(1, aShd.Npoints);
  ShadedModuleCurve(aShd, aGlob, aTemp, aShades, shaded);
  TProfile& lit = *aShd.Module_IVProfile;
  plot.AxisX.Title = T("Voltage", toCapital | toSpaceAfter) + TUnits::UName(uiV, true);
  plot.AxisX.ValMin = 0;
  plot.AxisX.ValMax = 1.05 * aShd.VocPrf;
  plot.AxisY.Title = T("Current", toCapital | toSpaceAfter) + TUnits::UName(uiA, true);
  plot.AxisY.ValMin = 0;
  plot.AxisY.ValMax = 1.1 * aShd.IscPrf;
  // Without the diode point and the knee, which lie at negative voltage; dots and labels at both maxima.
  aShd.DrawIVProfile(2 | 16 | 32, &lit, &plot, 1, TContentLine::clDouble, 0x000080);
  aShd.DrawIVProfile(2 | 16, &shaded, &plot, 2, TContentLine::clDouble, 0x0000FF);
  // The shaded maximum's label 4 mm below the lit one's, which it would otherwise overwrite.
  double vMpp = 0, iMpp = 0;
  shaded.MaximumProduit(1e-4, vMpp, iMpp, 3, 0.995, 0.98);
  aShd.DrawMPPLabel(32 | (1 << 9), &plot, vMpp, iMpp, 1.5, -4.0, {}, 0x0000FF);
  plot.ColumnLines.push_back(T("IncidentIrrad", toCapital | toEqualAfter) + ReStr(aGlob, 0, 0) + " " +
                             TUnits::UName(uiW_m2));
  plot.ColumnLines.push_back(T("CellsTemp", toCapital | toEqualAfter) + ReStr(aTemp, 0, 0) + " " +
                             TUnits::UName(uiDegC));
  for (const TSubModuleShade& s : aShades)
    plot.ColumnLines.push_back("Sub-module " + IntStr(s.SubModule) + ": " + IntStr(s.Cells) + " cells at " +
                               ReStr(100 * (1 - s.Fraction), 0, 0) + " %");
  return plot;
}

}  // namespace tarvik
