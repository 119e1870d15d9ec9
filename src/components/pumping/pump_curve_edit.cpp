#include "components/pumping/pump_curve_edit.h"

#include <algorithm>

#include "components/pumping/pump.h"
#include "util/core/texts.h"
#include "util/math/profile.h"
#include "util/text/units.h"

namespace tarvik {

namespace {

double MultF() { return GlobalUnits != nullptr ? GlobalUnits->MultF() : 1.0; }
double MultH() { return GlobalUnits != nullptr ? GlobalUnits->MultH() : 1.0; }
std::string NameF() { return GlobalUnits != nullptr ? GlobalUnits->UNameF(false) : TUnits::UName(uim3_h); }
std::string NameH() { return GlobalUnits != nullptr ? GlobalUnits->UNameH(false) : TUnits::UName(uimeterW); }

std::string Title(const char* key, const std::string& unit) { return T(key, toCapital) + " [" + unit + "]"; }

double MultYOf(int t, double aPowerMult) {
  switch (t) {
    case 1:
    case 3: return 1 / MultF();
    case 2: return 1 / MultH();
    case 5:
    case 6: return 1 / aPowerMult;
    default: return 1;
  }
}

std::string Cut10(std::string s) {
  if (s.size() > 10) s.resize(10);
  return s;
}

}  // namespace

TPumpCurveEditAxes PumpCurveEditAxes(tPumpParamType aShown, tPumpParamType aOther, double aPowerMult,
                                     const std::string& aPowerUnit) {
  TPumpCurveEditAxes a;
  const int t = static_cast<int>(aShown);
  if (aPowerMult <= 0) aPowerMult = 1;
  switch (t) {
    case 1: a.TitleX = Title("Power", aPowerUnit); break;
    case 2:
    case 6:
    case 7: a.TitleX = Title("FlowRate", NameF()); break;
    case 3:
    case 4:
    case 5: a.TitleX = Title("Head", NameH()); break;
    case 8: a.TitleX = Title("Voltage", TUnits::UName(uiV)); break;
    default: break;
  }
  switch (t) {
    case 1:
    case 3: a.TitleY = Title("FlowRate", NameF()); break;
    case 2: a.TitleY = Title("Head", NameH()); break;
    case 4:
    case 8: a.TitleY = Title("DCCurrent", TUnits::UName(uiA)); break;
    case 5:
    case 6: a.TitleY = Title("Power", aPowerUnit); break;
    case 7: a.TitleY = Title("Efficiency", TUnits::UName(uiPCent)); break;
    default: break;
  }
  switch (t) {
    case 1: a.MultX = 1 / aPowerMult; break;
    case 2:
    case 6:
    case 7: a.MultX = 1 / MultF(); break;
    case 3:
    case 4:
    case 5: a.MultX = 1 / MultH(); break;
    default: a.MultX = 1;
  }
  a.MultY = MultYOf(t, aPowerMult);
  a.MultZ = MultYOf(static_cast<int>(aOther), aPowerMult);
  switch (t) {
    case 1: a.TitXL = T("PIn"); break;
    case 3:
    case 4:
    case 5: a.TitXL = T("Head", toCapital); break;
    case 8: a.TitXL = T("VDC"); break;
    case 2:
    case 6:
    case 7: a.TitXL = T("FlowR_Short", toCapital); break;
    default: break;
  }
  switch (t) {
    case 1:
    case 3: a.TitYL = T("FlowR_Short", toCapital); break;
    case 2: a.TitYL = T("Head", toCapital); break;
    case 4:
    case 8: a.TitYL = T("IDC"); break;
    case 5:
    case 6: a.TitYL = T("PDC"); break;
    case 7: a.TitYL = T("Effic_Short"); break;
    default: break;
  }
  a.TitXL = Cut10(a.TitXL);
  a.TitYL = Cut10(a.TitYL);
  return a;
}

void PumpCurveEditLimits(const TPump& aPump, tPumpParamType aShown, const TProfile* aEdit, int aNoCourbe,
                         const TPumpCurveEditAxes& aAxes, TContentAxis& bX, TContentAxis& bY) {
  if (aEdit == nullptr) return;
  const int t = static_cast<int>(aShown);
  bX.ValMin = bX.ValMax = bY.ValMin = bY.ValMax = 0;
  if (aNoCourbe != 1 || aEdit->NPtsEff > 1) {
    for (int k = 1; k <= cNProfMax; ++k) {
      const TProfile* c = aPump.GetCurveByType(aShown, k);
      if (c == nullptr || c->NPtsEff < 1) continue;
      bX.ValMin = std::min(bX.ValMin, c->PointXMin(1) * aAxes.MultX);
      bX.ValMax = std::max(bX.ValMax, c->PointXMax(1) * aAxes.MultX);
      bY.ValMin = std::min(bY.ValMin, c->PointYMin(1) * aAxes.MultY);
      bY.ValMax = std::max(bY.ValMax, c->PointYMax(1) * aAxes.MultY);
    }
    return;
  }
  // The first curve still empty: the pump's limits for the family.
  double hx = 0, vy = 0;
  switch (t) {
    case 1: hx = aPump.PNom_HMax, vy = aPump.FlowR_HMin; break;
    case 2: hx = aPump.FlowR_HMax, vy = aPump.Head_Max; break;
    case 3: hx = aPump.Head_Max, vy = aPump.FlowR_HMin; break;
    case 4: hx = aPump.Head_Max, vy = aPump.IMax_Abs; break;
    case 5: hx = aPump.Head_Max, vy = aPump.PNom_HMax; break;
    case 6: hx = aPump.FlowR_HMax, vy = aPump.PNom_HMax; break;
    case 7: hx = aPump.FlowR_HMax, vy = 60; break;
    case 8: hx = aPump.UMax_Abs, vy = aPump.IMax_Abs; break;
    default: return;
  }
  const bool hasPoint = !aEdit->Pts.empty() && aEdit->NPtsEff >= 1;
  const double px = hasPoint ? aEdit->Pts[0].X : 0, py = hasPoint ? aEdit->Pts[0].Y : 0;
  bX.ValMax = std::max(hx, px) * aAxes.MultX;
  bY.ValMax = t == 7 ? 60.0 : std::max(vy, py) * aAxes.MultY;
}

std::vector<TContentPoint> PumpCurveEditLine(const TProfile& aCurve, const TPumpCurveEditAxes& aAxes, double aXLow,
                                             double aXUp, int aNValues) {
  std::vector<TContentPoint> out;
  const int n = aCurve.NPtsEff;
  if (n < 1 || n > static_cast<int>(aCurve.Pts.size()) || aNValues < 2 || aAxes.MultX == 0) return out;
  const double x0 = std::max(aAxes.MultX * aCurve.Pts[0].X, aXLow);
  const double x1 = std::min(aAxes.MultX * aCurve.Pts[static_cast<size_t>(n - 1)].X, aXUp);
  out.reserve(static_cast<size_t>(aNValues));
  for (int i = 0; i < aNValues; ++i) {
    const double x = x0 + i * (x1 - x0) / (aNValues - 1);
    out.push_back({x, aAxes.MultY * aCurve.Interpole(x / aAxes.MultX, 1)});
  }
  return out;
}

TContentPoint PumpCurveDragPoint(TProfile& bCurve, int aNoPoint, double aX, double aY, const TPumpCurveEditAxes& aAxes,
                                 const TContentAxis& aXAxis, const TContentAxis& aYAxis) {
  const int n = bCurve.NPtsEff;
  if (aNoPoint < 1 || aNoPoint > n || aNoPoint > static_cast<int>(bCurve.Pts.size()) || aAxes.MultX == 0 ||
      aAxes.MultY == 0)
    return {};
  const double d = (aXAxis.ValMax - aXAxis.ValMin) / 30;
  const size_t i = static_cast<size_t>(aNoPoint - 1);
  const double lo = aNoPoint == 1 ? aXAxis.ValMin : bCurve.Pts[i - 1].X * aAxes.MultX + d;
  const double hi = aNoPoint == n ? aXAxis.ValMax : bCurve.Pts[i + 1].X * aAxes.MultX - d;
  auto limit = [](double v, double a, double b) { return a < b ? std::clamp(v, a, b) : v; };
  TProfilePoint& p = bCurve.Pts[i];
  p.X = limit(aX / aAxes.MultX, lo / aAxes.MultX, hi / aAxes.MultX);
  p.Y = limit(aY / aAxes.MultY, aYAxis.ValMin / aAxes.MultY, aYAxis.ValMax / aAxes.MultY);
  (void)bCurve.Compile(0x8095);
  return {bCurve.Pts[i].X, bCurve.Pts[i].Y};
}

}  // namespace tarvik
