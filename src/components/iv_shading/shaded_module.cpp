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

int32_t ShadeSubModuleCount(const TPVModuleShd& aShd) {
  const int32_t nSub = std::max<int32_t>(aShd.NDiode, 1);
  return aShd.IsTwinLayout() ? 2 * nSub : nSub;
}

bool ShadeableModule(const TPVModule& aShd, std::string& bWhy) {
  if (aShd.NCelS < 1) {
    bWhy = "the module has no cells in series";
    return false;
  }
  if (aShd.NDiode > 0 && aShd.NCelS % aShd.NDiode != 0) {
    // Sub-modules of unequal cells would be summed as equal ones: the remaining cells would be lost.
    bWhy = "the module's " + IntStr(aShd.NCelS) + " cells in series do not divide evenly among its " +
           IntStr(aShd.NDiode) + " bypass diodes";
    return false;
  }
  return true;
}

bool AnyShadeCosts(const std::vector<TSubModuleShade>& aShades) {
  for (const TSubModuleShade& s : aShades)
    if (s.Cells > 0 && s.Fraction > 0) return true;
  return false;
}

namespace {

// The curve of sub-module (or twin half) aIndex from 1 into bSub: the lit entry, or its shaded cells made for the
// shade's irradiance.
tErrorRec ShadedSubCurve(TPVModuleShd& aShd, double aGlob, double aTemp, const std::vector<TSubModuleShade>& aShades,
                         int32_t aIndex, TProfile& bSub) {
  const TSubModuleShade* shade = nullptr;
  for (const TSubModuleShade& s : aShades)
    if (s.SubModule == aIndex && s.Cells > 0 && s.Fraction > 0) shade = &s;
  if (shade == nullptr) {
    bSub.CopyInst(aShd.ShdSubModuleProfile(0));
    return {};
  }
  // The shaded cells keep at least 1 W/m², below which the cell model gives no curve.
  const double diff = std::max(aGlob * (1 - shade->Fraction), 1.0);
  // The cells are made as the sub-module curves were: outside twin layouts each cell carries the whole module
  // current, whatever cells the module's file puts in parallel (the lit cell kept from those curves was made so).
  const int32_t savedNCelP = aShd.NCelP;
  if (!aShd.IsTwinLayout()) aShd.NCelP = 1;
  tErrorRec res = aShd.SetShdSubModule_IVProfile(aGlob, diff, aTemp, 1, aShd.NDiode, -shade->Cells);
  aShd.NCelP = savedNCelP;
  bSub.CopyInst(aShd.ShdSubModuleProfile(1));
  return res;
}

}  // namespace

tErrorRec ShadedModuleCurve(TPVModuleShd& aShd, double aGlob, double aTemp,
                            const std::vector<TSubModuleShade>& aShades, TProfile& bCurve) {
  return ShadedStringCurve(aShd, aGlob, aTemp, aShades, 1, bCurve);
}

tErrorRec ShadedStringCurve(TPVModuleShd& aShd, double aGlob, double aTemp,
                            const std::vector<TSubModuleShade>& aShades, int32_t aNModules, TProfile& bCurve) {
  tErrorRec res;
  bCurve.RAZTableC(0);
  const int32_t nSub = std::max<int32_t>(aShd.NDiode, 1);
  const bool twin = aShd.IsTwinLayout();
  auto shaded = [&aShades](int32_t aIndex) {
    for (const TSubModuleShade& s : aShades)
      if (s.SubModule == aIndex && s.Cells > 0 && s.Fraction > 0) return true;
    return false;
  };
  // The units in series: sub-modules, or for a twin module pairs of halves in parallel behind one bypass diode.
  TProfile unit(1, aShd.Npoints), half(1, aShd.Npoints), other(1, aShd.Npoints);
  auto makeUnit = [&](int32_t i, bool lit) {
    const std::vector<TSubModuleShade> none;
    const std::vector<TSubModuleShade>& sh = lit ? none : aShades;
    if (!twin) {
      res.KeepFirstError(ShadedSubCurve(aShd, aGlob, aTemp, sh, i, unit));
      return;
    }
    res.KeepFirstError(ShadedSubCurve(aShd, aGlob, aTemp, sh, i, half));
    res.KeepFirstError(ShadedSubCurve(aShd, aGlob, aTemp, sh, i + nSub, other));
    unit.RAZTableC(0);
    res.KeepFirstError(aShd.AddSerie(&half, &unit, 1, aShd.Npoints, 0));
    res.KeepFirstError(aShd.AddParall(&other, &unit, 2, 1, 1, aShd.Npoints, 0));
    // The halves share one bypass diode: its current is counted once.
    if (unit.NPtsEff >= 1) unit.P(1).Y /= 2;
  };
  int32_t nLit = std::max<int32_t>(aNModules, 1) * nSub;
  for (int32_t i = 1; i <= nSub; ++i)
    if (shaded(i) || (twin && shaded(i + nSub))) --nLit;
  // The lit units first, all at once: an empty sum takes n identical elements exactly (their voltages times n),
  // so that an unshaded string is its sub-module's curve scaled, without the error of a sum stepped in current.
  if (nLit > 0) {
    makeUnit(1, true);
    res.KeepFirstError(aShd.AddSerie(&unit, &bCurve, nLit, 0, 0));
  }
  for (int32_t i = 1; i <= nSub; ++i) {
    if (!shaded(i) && !(twin && shaded(i + nSub))) continue;
    makeUnit(i, false);
    res.KeepFirstError(aShd.AddSerie(&unit, &bCurve, 1, 0, 0));
  }
  return res;
}

TShadedCurveFigures ShadedCurveFigures(const TProfile& aCurve) {
  TShadedCurveFigures f;
  const int32_t n = aCurve.NPtsEff;
  if (n < 2) return f;
  f.Isc = aCurve.Interpole(0, 1);
  // The open-circuit voltage: the last crossing of zero current (the curve ends there).
  f.Voc = aCurve.P(n).X;
  for (int32_t k = n - 1; k >= 1; --k) {
    const TProfilePoint& a = aCurve.P(k);
    const TProfilePoint& b = aCurve.P(k + 1);
    if (a.Y >= 0 && b.Y <= 0 && a.Y != b.Y) {
      f.Voc = a.X + (b.X - a.X) * a.Y / (a.Y - b.Y);
      break;
    }
  }
  // The highest power along the curve's segments at positive voltage: on a straight segment the power is a
  // parabola in its parameter, whose top is found exactly.
  auto consider = [&f](double v, double i) {
    if (v > 0 && v * i > f.Pmpp) {
      f.Pmpp = v * i;
      f.Vmpp = v;
      f.Impp = i;
    }
  };
  int32_t best = 0;
  for (int32_t k = 1; k <= n; ++k)
    if (aCurve.P(k).X > 0 && (best == 0 || aCurve.P(k).X * aCurve.P(k).Y > aCurve.P(best).X * aCurve.P(best).Y))
      best = k;
  for (int32_t k = 1; k < n; ++k) {
    const TProfilePoint& a = aCurve.P(k);
    const TProfilePoint& b = aCurve.P(k + 1);
    consider(a.X, a.Y);
    consider(b.X, b.Y);
    const double dV = b.X - a.X, dI = b.Y - a.Y;
    if (dV * dI < 0) {
      const double t = -(a.X * dI + a.Y * dV) / (2 * dV * dI);
      if (t > 0 && t < 1) consider(a.X + t * dV, a.Y + t * dI);
    }
  }
  // The curve's points lie on the true curve, its straight segments under it: where the power is smooth around
  // its top, the parabola through the best point and its neighbours finds the maximum between them. It is kept
  // only where it stays between those neighbours and close above the segments' best.
  if (best > 1 && best < n && aCurve.P(best - 1).X > 0) {
    const TProfilePoint& a = aCurve.P(best - 1);
    const TProfilePoint& m = aCurve.P(best);
    const TProfilePoint& b = aCurve.P(best + 1);
    const double pa = a.X * a.Y, pm = m.X * m.Y, pb = b.X * b.Y;
    const double d1 = (pm - pa) / (m.X - a.X), d2 = (pb - pm) / (b.X - m.X);
    const double curv = (d2 - d1) / (b.X - a.X);
    if (curv < 0) {
      const double v = 0.5 * (a.X + m.X) - d1 / (2 * curv);
      // The parabola through the three points in divided differences, at its top.
      const double pv = pa + d1 * (v - a.X) + curv * (v - a.X) * (v - m.X);
      if (v > a.X && v < b.X && pv >= f.Pmpp && pv <= 1.003 * f.Pmpp) {
        f.Pmpp = pv;
        f.Vmpp = v;
        f.Impp = pv / v;
      }
    }
  }
  return f;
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
  // Bit 1 also writes each label in its curve's colour; the lit one is registered (bit 2), and the shaded one
  // kept 4 mm from it (bit 3) where it would overwrite it.
  aShd.DrawIVProfile(2 | 4 | 16 | 32, &lit, &plot, 1, TContentLine::clDouble, 0x000080);
  aShd.DrawIVProfile(2 | 16, &shaded, &plot, 2, TContentLine::clDouble, 0x0000FF);
  double vMpp = 0, iMpp = 0;
  shaded.MaximumProduit(1e-4, vMpp, iMpp, 3, 0.995, 0.98);
  aShd.DrawMPPLabel(2 | 8 | 32 | (1 << 9), &plot, vMpp, iMpp, 1.5, 1.0, {}, 0x0000FF);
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
