#include "plot/comparison/inverter_compare.h"

#include <algorithm>
#include <cmath>

#include "components/converters/converter.h"
#include "plot/engine/plot_axis.h"
#include "util/core/texts.h"
#include "util/math/profile.h"
#include "util/text/number_format.h"

namespace tarvik {

namespace {

// An hour of 1 W is 0.0036 MJ.
constexpr double kMJPerWh = 0.0036;
constexpr double kMinArrayW = 10;
constexpr int kModelSamples = 100;
constexpr size_t kMaxFitPoints = 8000;
constexpr int32_t kProfileCompile = 133;
constexpr TPlotColor kInvRed = 0x0000FF;

struct TMeanSigma {
  double S = 0, S2 = 0;
  int N = 0;
  void Add(double x) {
    S += x;
    S2 += x * x;
    ++N;
  }
  double Mean() const { return N > 0 ? S / N : 0.0; }
  double Sigma() const { return N > 0 ? std::sqrt(std::max(S2 / N - Mean() * Mean(), 0.0)) : 0.0; }
};

}  // namespace

TEffOnduleurPlot::TEffOnduleurPlot(tPlotMode aPlotMode, int aTypePlot)
    : TPlotCourbe(aPlotMode, true), TypePlot(aTypePlot) {}

bool TEffOnduleurPlot::HourCounts(double aEArr, double aEOut) { return aEOut > 0 && aEArr / kMJPerWh > kMinArrayW; }

double TEffOnduleurPlot::ModelOut(double aEArr) const {
  if (Converter == nullptr || NInverter < 1) return 0.0;
  const double pNom = NInverter * kMJPerWh;
  return Converter->POutBrute(aEArr / pNom, clLim, 0, 0) * pNom;
}

void TEffOnduleurPlot::Compute() {
  const bool model = TypePlot >= 3 && Converter != nullptr;
  const size_t n = std::min(EArr.size(), EOut.size());
  NPlotVal[1] = static_cast<int>(n);
  CheckMemVal(1);
  TMeanSigma eff, out;
  int k = 0;
  const double pNom = std::max(NInverter, 1) * kMJPerWh;
  for (size_t i = 0; i < n; ++i) {
    const double eArr = EArr[i], eOut = EOut[i];
    if (!HourCounts(eArr, eOut)) continue;
    const double eMod = model ? ModelOut(eArr) : 0.0;
    double y = TypePlot % 2 == 1 ? eOut * 100 / eArr : eOut / Mult;
    if (model) {
      if (eArr / pNom > Converter->PThresh) eff.Add((eOut - eMod) * 100 / eArr);
      out.Add((eOut - eMod) / Mult);
      if (TypePlot == 5) y -= eMod * 100 / eArr;
      if (TypePlot == 6) y -= eMod / Mult;
    }
    XPl[1][static_cast<size_t>(k)] = static_cast<float>(eArr / Mult);
    YPl[1][static_cast<size_t>(k)] = static_cast<float>(y);
    ++k;
  }
  NPlotVal[1] = k;
  Stats = {eff.N, out.N, eff.Mean(), eff.Sigma(), out.Mean(), out.Sigma()};
}

bool TEffOnduleurPlot::NominalPoint(double& bX, double& bY) {
  if (Converter == nullptr || (TypePlot != 3 && TypePlot != 4) || NInverter < 1) return false;
  const double toW = Mult / kMJPerWh / NInverter;
  const double pOut = Converter->PNomConv * 1000;
  PInNom = Converter->PInBrute(pOut, clLim, 0, 0);
  bX = PInNom / toW;
  bY = TypePlot == 3 ? (PInNom > 0 ? pOut * 100 / PInNom : 0.0) : pOut / toW;
  return true;
}

void TEffOnduleurPlot::ModelCurve() {
  NPlotVal[2] = NPlotVal[3] = 0;
  if (Converter == nullptr || (TypePlot != 3 && TypePlot != 4) || NInverter < 1) return;
  const double n = NInverter;
  // Display value of all inverters to W of one, and back. The curve is drawn over the measured points on the same
  // axes, so it takes the points' unit (the program's hourly energy unit) whatever it is: a unit of the converter's
  // own (W for MWh, say) would draw the curve a thousand times off the points.
  const double toW = Mult / kMJPerWh / n;
  const double xMin = AxeX != nullptr ? std::max(AxeX->ValMin, 0.0) : 0.0;
  const double xMax = TypePlot == 3 && AxeX != nullptr ? AxeX->ValMax : Converter->PNomConv * 1000 / toW;
  const double s = (xMax - xMin) / 92;
  NPlotVal[2] = kModelSamples;
  CheckMemVal(2);
  double x = xMin;
  for (int i = 0; i < kModelSamples; ++i) {
    if (i > 0) x += i <= 9 ? 2.0 / 9 * s : s;
    const double p = x * toW;
    const double o = Converter->POutBrute(p, clLim, 0, 0);
    XPl[2][static_cast<size_t>(i)] = static_cast<float>(x);
    YPl[2][static_cast<size_t>(i)] =
        static_cast<float>(TypePlot == 3 ? (p > 0 ? o * 100 / p : 0.0) : o / toW);
  }
  const TProfile* prof = Converter->ProfilPIO;
  if (prof == nullptr) return;
  const int np = std::min<int>(prof->NPtsEff, static_cast<int>(prof->Pts.size()));
  NPlotVal[3] = np;
  CheckMemVal(3);
  for (int k = 1; k <= np; ++k) {
    const TProfilePoint& pt = prof->P(k);
    XPl[3][static_cast<size_t>(k - 1)] = static_cast<float>(pt.X / toW);
    YPl[3][static_cast<size_t>(k - 1)] =
        static_cast<float>(TypePlot == 3 ? (pt.X > 0 ? pt.Y * 100 / pt.X : 0.0) : pt.Y / toW);
  }
}

void TEffOnduleurPlot::HoldProfile(int aNo) {
  TProfile& p = *Converter->ProfilPIO;
  const int n = std::min<int>(p.NPtsEff, static_cast<int>(p.Pts.size()));
  TProfilePoint& pt = p.P(aNo);
  // Each move starts again from the pointer, so the step of 1 W does not add up: a point between its neighbours
  // stays under the pointer, the last one 1 W above it, the first 1 W below.
  if (aNo > 1) pt.X = std::max(pt.X, p.P(aNo - 1).X) + 1;
  if (aNo < n) pt.X = std::min(pt.X, p.P(aNo + 1).X) - 1;
  pt.X = std::max(pt.X, 1.0);
  pt.Y = std::clamp(pt.Y, 0.0, pt.X);
  if (aNo == 1 && n >= 2) pt.Y = std::min(pt.Y, 0.8 * p.P(2).Y);
}

bool TEffOnduleurPlot::DragPoint(int aNo, double aXDisp, double aYDisp) {
  if (Converter == nullptr || Converter->ProfilPIO == nullptr || NInverter < 1) return false;
  TProfile& p = *Converter->ProfilPIO;
  if (aNo < 1 || aNo > std::min<int>(p.NPtsEff, static_cast<int>(p.Pts.size()))) return false;
  const double toW = Mult / kMJPerWh / NInverter;
  TProfilePoint& pt = p.P(aNo);
  pt.X = aXDisp * toW;
  pt.Y = TypePlot == 3 ? aYDisp / 100 * pt.X : aYDisp * toW;
  HoldProfile(aNo);
  (void)p.Compile(kProfileCompile);
  Modified = true;
  return true;
}

int TEffOnduleurPlot::AdjustInverter() {
  if (Converter == nullptr || Converter->ProfilPIO == nullptr || NInverter < 1) return 0;
  std::vector<double> x, y;
  const size_t n = std::min(EArr.size(), EOut.size());
  for (size_t i = 0; i < n && x.size() < kMaxFitPoints; ++i) {
    if (!(EArr[i] / kMJPerWh > kMinArrayW)) continue;
    x.push_back(EArr[i] / kMJPerWh / NInverter);
    y.push_back(EOut[i] / kMJPerWh / NInverter);
  }
  if (x.empty()) return 0;
  TProfile& p = *Converter->ProfilPIO;
  (void)p.Ajuste(x, y, static_cast<int32_t>(x.size()), 5, 1.0);
  const int np = std::min<int>(p.NPtsEff, static_cast<int>(p.Pts.size()));
  for (int k = 1; k <= np; ++k) p.P(k).Y = std::clamp(p.P(k).Y, 0.0, p.P(k).X);
  if (np >= 2) p.P(1).Y = std::clamp(p.P(1).Y, 0.0, 0.8 * p.P(2).Y);
  (void)p.Compile(kProfileCompile);
  Modified = true;
  return static_cast<int>(x.size());
}

std::vector<std::string> TEffOnduleurPlot::StatLines() const {
  std::vector<std::string> l;
  if (TypePlot < 3 || Converter == nullptr) return l;
  std::string who = NInverter >= 2 ? std::to_string(NInverter) + " " + T("Inverters") : T("Inverters", toCapital);
  if (!InverterTitle.empty()) who += "  " + InverterTitle;
  l.push_back(who);
  if (TypePlot == 3 || TypePlot == 5)
    l.push_back(T("ErrorMbeRmse", {T("Efficiency"), ReStr(Stats.EffMean, 0, 2), ReStr(Stats.EffSigma, 0, 2)},
                  toCapital));
  l.push_back(T("ErrorMbeRmse", {"EOut " + T("Inv_short"), ReStr(Stats.OutMean, 0, 2), ReStr(Stats.OutSigma, 0, 2)},
                toCapital) +
              " " + UnitName);
  return l;
}

void TEffOnduleurPlot::SetTitles() {
  const bool effic = TypePlot == 1 || TypePlot == 3 || TypePlot == 5;
  Tit1 = T(TypePlot == 5 ? "InvCompPlotTit1" : TypePlot == 6 ? "InvCompPlotTit2" : "InvCompPlotTit3");
  // The window names the data.
  FormCaption = T("InvCompPlotTitle", {DataName});
  if (AxeX == nullptr || AxeY == nullptr) return;
  AxeX->Title = T("InvCompPlotXAxis") + "  " + UnitName;
  // The error graphs' axis says it holds the difference measured - model.
  const std::string quantity = TypePlot == 5   ? T("InvCompPlotYAxis3")
                               : TypePlot == 6 ? T("InvCompPlotYAxis4")
                               : effic         ? T("InvCompPlotYAxis1")
                                               : T("InvCompPlotYAxis2");
  // The two blanks of the X title before "%" too: the quantity's name is never run into its unit.
  AxeY->Title = quantity + "  " + (effic ? std::string("%") : UnitName);
}

void TEffOnduleurPlot::Paint() {
  if (fPainting) return;
  fPainting = true;
  TPlotCourbe::Paint();
  if (Canvas == nullptr) {
    fPainting = false;
    return;
  }
  SetTitles();
  if (fDragged == 0) Compute();
  if (TypePlot != fTypePlotA) {
    // Another graph type puts another quantity on Y only: Y scales itself again, X keeps the scale it has.
    AxeY->SetAxe = kSetAxeAll;
    fTypePlotA = TypePlot;
  }
  // What is automatic follows the points at every paint; a scale set by hand stays.
  if (AxeX->SetAxe != 0) {
    (void)AxeX->SetValMinMax(1, false);
    if ((AxeX->SetAxe & saMinVal) != 0) AxeX->ValMin = std::min(AxeX->ValMin, 0.0);
  }
  if (AxeY->SetAxe != 0) (void)AxeY->SetValMinMax(1, false);
  (void)DrawFrame(0, true, true, true, true, false);
  RayonPt = 0.7;  // the hourly values, small enough to see the cloud
  DrawValues(1, tCurveType::ctPoints, TLineFmt::lfNone, 1, kClBlack);
  if (TypePlot == 3 || TypePlot == 4) {
    if (fDragged == 0) ModelCurve();
    else {
      // While a point is dragged only the curve follows it.
      const int keep = NPlotVal[3];
      std::vector<float> x3 = XPl[3], y3 = YPl[3];
      ModelCurve();
      XPl[3] = std::move(x3);
      YPl[3] = std::move(y3);
      NPlotVal[3] = keep;
    }
    DrawValues(2, tCurveType::ctCurve, TLineFmt::lfSingle, 0, kInvRed);
    RayonPt = 0.8;
    DrawValues(3, tCurveType::ctPoints, TLineFmt::lfNone, 2, kInvRed);
    DrawNominal();
  } else if ((TypePlot == 5 || TypePlot == 6) && AxeY->ValLow < 0 && AxeY->ValUp > 0) {
    DrawDroiteP(0, 0, TLineFmt::lfSingle, kClBlack);
  }
  DrawStatBlock();
  fPainting = false;
}

void TEffOnduleurPlot::DrawNominal() {
  double x = 0, y = 0;
  if (!NominalPoint(x, y)) return;
  DrawDotSuj(0, 1, x, y, 0.8, kInvRed);
  TStyleText st = TextG;
  st.PosHor = 1;
  st.PosVer = 0;
  TextOutmm(AxeX->ValObj(x), AxeY->ValObj(y) + 4, T("PNom"), st);
}

void TEffOnduleurPlot::DrawStatBlock() {
  const std::vector<std::string> lines = StatLines();
  if (lines.empty()) return;
  TStyleText st = TextG;
  st.PosHor = 0;
  st.PosVer = 2;
  double widest = 0, h = 0;
  for (const std::string& l : lines) {
    widest = std::max(widest, LargTextmm(l, st));
    h = std::max(h, HautTextmm(l, st));
  }
  // The efficiency graphs leave the top right free (the efficiency rises to its plateau from the left); the output
  // graphs rise to the top right, so their block stays at the top left.
  const bool topRight = TypePlot == 1 || TypePlot == 3 || TypePlot == 5;
  const double x = topRight ? MargeX + CadreX - widest - 10 : MargeX + 5;
  const double top = MargeY + CadreY - 3.2 * h;
  for (size_t i = 0; i < lines.size(); ++i) TextOutmm(x, top - h * static_cast<double>(i), lines[i], st);
  if (!PrintON && OnStatBlockPlaced)
    OnStatBlockPlaced(XPix(x), YPix(top - h * static_cast<double>(lines.size())));
}

bool TEffOnduleurPlot::OnPointDown(int aXP, int aYP) {
  if (TypePlot != 3 && TypePlot != 4) return false;
  double dist = 0;
  fDragged = std::max(NoPointProche(3, aXP, aYP, 1.5, dist), 0);
  return fDragged > 0;
}

void TEffOnduleurPlot::OnPointMove(int aXP, int aYP) {
  if (fDragged <= 0 || AxeX == nullptr || AxeY == nullptr) return;
  const double x = AxeX->ValSujP(aXP), y = AxeY->ValSujP(aYP);
  if (!DragPoint(fDragged, x, y)) return;
  // The dot shows where the point was held.
  const TProfilePoint& pt = Converter->ProfilPIO->P(fDragged);
  const double toW = Mult / kMJPerWh / NInverter;
  const auto k = static_cast<size_t>(fDragged - 1);
  if (k < XPl[3].size()) {
    XPl[3][k] = static_cast<float>(pt.X / toW);
    YPl[3][k] = static_cast<float>(TypePlot == 3 ? pt.Y * 100 / pt.X : pt.Y / toW);
  }
}

void TEffOnduleurPlot::OnPointUp() { fDragged = 0; }

std::vector<std::string> TEffOnduleurPlot::DragLabelLines() const {
  const auto k = static_cast<size_t>(fDragged - 1);
  if (fDragged <= 0 || k >= XPl[3].size() || k >= YPl[3].size()) return {};
  // The hourly energies are shown as powers (W, kW, MJ/h, GJ/h ...).
  const std::string u = UnitName.substr(0, UnitName.find('/'));
  const uint8_t energyDec = (u == "W" || u == "Wh") ? 0 : (u == "GJ" || u == "MW" || u == "MWh") ? 3 : 2;
  const bool effic = TypePlot == 3;
  const std::string y = effic ? T("Efficiency", toCapital) + " = " + ReStr(YPl[3][k], 0, 2) + " %"
                              : T("UiInvCmpOutput") + " = " + ReStr(YPl[3][k], 0, energyDec) + " " + UnitName;
  return {y, T("UiInvCmpArrayOutput") + " = " + ReStr(XPl[3][k], 0, energyDec) + " " + UnitName};
}

}  // namespace tarvik
