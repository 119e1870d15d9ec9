/*
 * Builds a comparison plot from a set of measured and simulated values, and carries what the user
 * changed in it back to that set. ComparisonPlotMode gives a mode for MakeComparisonPlot, which
 * copies dates, flags and settings into a new plot and divides both series by one unit factor.
 * ComparisonSiteDay makes the function the plot can call for sunrise, sunset and solar time. Once
 * the plot is done with, EliminationsChanged tells whether point flags differ, and
 * TakeEliminations writes flags, settings and view back.
 */
#include "plot/comparison/compare_graph.h"

#include <algorithm>
#include <cmath>

#include "project/variant/compare_mes.h"
#include "site/geo_site.h"
#include "site/sun_position.h"
#include "simvars/var_ident.h"
#include "util/core/texts.h"
#include "util/text/dates.h"

namespace tarvik {

int ComparisonPlotMode(int aTypePlotComp, tVarAcc aAcc) {
  const int m = std::clamp(aTypePlotComp, 1, 4);
  // Mode 4 plots against the hour, which daily and monthly values lack, so they get the month's
  // bars instead. An aTypePlotComp of 0 has become 1 and one of 9 has become 4 before this test.
  return m == 4 && aAcc != vaHour ? 10 : m;
}

tUnitSize ComparisonSizeClass(tUnitVarType aKind, tVarAcc aAcc, double aMaxSimulated) {
  switch (aKind) {
    case tUnitVarType::vtEnergy:
      return aMaxSimulated <= 7.2 ? usUnits : aMaxSimulated <= 7200 ? usKilo : usMega;
    case tUnitVarType::vtIrrad: return aAcc == vaHour ? usUnits : usKilo;
    case tUnitVarType::vtCurrent: return aMaxSimulated <= 1000 ? usUnits : usKilo;
    default: return usUndef;
  }
}

std::unique_ptr<TComparePlot> MakeComparisonPlot(const TCompareMes& aCompare, const TCompareView& aView, int aMode,
                                                 const TUnits& aUnits, tPlotMode aPlotMode) {
  // The shortest of the four lengths wins, so no later loop reads past an array: a count of 24
  // with 20 measured values gives 20 points, and a negative count gives none.
  const size_t n = std::min({static_cast<size_t>(std::max(aCompare.NValeurs, 0)), aCompare.DateMes.size(),
                             aCompare.ValMes.size(), aCompare.ValSimul.size()});
  if (n == 0) return nullptr;
  auto p = std::make_unique<TComparePlot>(aPlotMode, static_cast<int>(n), TComparePlot::kCompareOwnArrays, aMode,
                                          aCompare.VarAccC);
  p->Tit1 = aCompare.Comment;
  std::copy_n(aCompare.DateMes.begin(), n, p->DatesPl.begin());
  const double xMax = *std::max_element(aCompare.ValSimul.begin(), aCompare.ValSimul.begin() + static_cast<long>(n));
  const tUnitVarType kind = VarTypeOf(aCompare.VarIdentC);
  const auto unitType = static_cast<tUnitType>(std::clamp(static_cast<int>(aCompare.VarAccC), 1, 3));
  const tUnitIdent unit =
      aUnits.UnitByVType(kind, aCompare.VarAccC, unitType, ucCurrent, ComparisonSizeClass(kind, aCompare.VarAccC, xMax));
  p->NomUniteC = TUnits::UName(unit);
  const double d = TUnits::Mult(unit, aCompare.VarAccC, 4, 1.0);
  for (size_t i = 0; i < n; ++i) {
    p->YPl[5][i] = static_cast<float>(aCompare.ValMes[i] / d);
    p->XPl[5][i] = static_cast<float>(aCompare.ValSimul[i] / d);
  }
  p->TraceLignes = 17;
  // Bits 1, 2 and 4 add the count and mean, the error in units and the error in percent. The
  // scatter shows all three (7), ratios leave out the error in units (5) and the other modes leave
  // out the percent (3).
  p->ModeStat = aMode == 1 ? 7 : aMode == 3 ? 5 : 3;
  p->ElimAff = aCompare.ElimAffC;
  p->ElimMem = aCompare.ElimMemC;
  for (size_t k = 0; k < 2; ++k) {
    p->ElimMin[k] = aCompare.ElimMinC[k];
    p->ElimMax[k] = aCompare.ElimMaxC[k];
    p->ElimSeuil[k] = aCompare.ElimSeuilC[k];
  }
  p->MaskElim = aCompare.MaskElimC;
  p->TypeCutJour = aView.TypeCutJour;
  p->HMin = aView.HMin;
  p->HMax = aView.HMax;
  p->TypePeriode = aView.TypePeriode;
  p->DateDebAff = aView.DateDebAff;
  p->DateFinAff = aView.DateFinAff;
  p->DateDebF = aCompare.DatesC[0];
  p->DateFinF = aCompare.DatesC[1];
  // The date axis' title, for whichever graph against time the user turns to.
  const int y0 = aCompare.DateMes.front().Year, y1 = aCompare.DateMes[n - 1].Year;
  p->YearTitle = T("Year_fem", toCapital) + "  " + YearStr(y0) + (y1 != y0 ? " - " + YearStr(y1) : "");
  if (aMode == 2 || aMode == 3 || aMode == 10) p->AxeX->Title = p->YearTitle;
  return p;
}

std::function<bool(const TDate&, double&, double&, double&)> ComparisonSiteDay(const TGeoSite& aSite) {
  if (!aSite.IsValid()) return nullptr;
  const auto orZero = [](double aValue) { return std::isfinite(aValue) && aValue != -9999.0 ? aValue : 0.0; };
  const double lat = aSite.Latitude, lon = aSite.Longitude, zone = orZero(aSite.TimeZone), alt = orZero(aSite.Altitude);
  const bool legal = aSite.HLeg;
  // The values are captured as copies, so the function may outlive aSite.
  return [lat, lon, zone, alt, legal](const TDate& aDate, double& bRise, double& bSet, double& bLegMinusSol) {
    TDate noon = aDate;
    noon.Hour = 12;
    // Second carries a point's elimination flags rather than a time, so it is cleared along with
    // the minutes. Fixing noon gives every hour of a day the same sunrise and sunset.
    noon.Minute = noon.Second = 0;
    const TSunGeom sun(lat, lon, zone, alt, noon, legal);
    bRise = sun.HSunrise;
    bSet = sun.HSunset;
    bLegMinusSol = sun.DHLegHSol;
    return true;
  };
}

bool EliminationsChanged(const TCompareMes& aCompare, const TComparePlot& aPlot) {
  const size_t n = std::min(aCompare.DateMes.size(), aPlot.DatesPl.size());
  for (size_t i = 0; i < n; ++i)
    if (aCompare.DateMes[i].Second != aPlot.DatesPl[i].Second) return true;
  return false;
}

void TakeEliminations(TCompareMes& bCompare, const TComparePlot& aPlot, TCompareView& bView) {
  const size_t n = std::min(bCompare.DateMes.size(), aPlot.DatesPl.size());
  // Points are matched by index, so both sides must still hold the same dates in the same order.
  for (size_t i = 0; i < n; ++i) bCompare.DateMes[i].Second = aPlot.DatesPl[i].Second;
  bCompare.ElimAffC = static_cast<uint8_t>(aPlot.ElimAff);
  bCompare.ElimMemC = aPlot.ElimMem;
  for (size_t k = 0; k < 2; ++k) {
    bCompare.ElimMinC[k] = aPlot.ElimMin[k];
    bCompare.ElimMaxC[k] = aPlot.ElimMax[k];
    bCompare.ElimSeuilC[k] = aPlot.ElimSeuil[k];
  }
  bCompare.MaskElimC = aPlot.MaskElim;
  bView.TypeCutJour = aPlot.TypeCutJour;
  bView.HMin = aPlot.HMin;
  bView.HMax = aPlot.HMax;
  bView.TypePeriode = aPlot.TypePeriode;
  bView.DateDebAff = aPlot.DateDebAff;
  bView.DateFinAff = aPlot.DateFinAff;
}

}  // namespace tarvik
