// Two arrays in parallel on one input (see hetero_array_plot.h).
#include "plot/array/hetero_array_plot.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "base/objects/commercial.h"
#include "components/iv_shading/pv_module_shd.h"
#include "site/geo_site.h"
#include "site/orient_calc.h"
#include "site/orient_params.h"
#include "site/sun_position.h"
#include "site/transposition.h"
#include "util/core/error_rec.h"
#include "util/core/log.h"
#include "util/core/texts.h"
#include "util/text/number_format.h"
#include "util/text/string_utils.h"
#include "util/text/units.h"

namespace tarvik {

namespace {
// The share of the incident light that heats the module (absorbed, less what leaves as electricity).
constexpr double kHetHeatShare = 0.81;
// Two maxima closer than this are one.
constexpr double kHetTwoMaxDist = 1.0;  // V
}  // namespace

THeteroConditions HeteroConditionsAt(const TGeoSite& aSite, const TDate& aDate, double aFracGlobCC,
                                     double aFracDiffus, double aTAmb, double aKTh,
                                     const std::array<THeteroArray, 2>& aArrays) {
  THeteroConditions c;
  TOrientParams flat;
  double diffCS = 0, albCS = 0, extra = 0;
  const double globH = TOrientCalc::GlobalCielClair(flat, aSite, aDate, diffCS, albCS, extra) * aFracGlobCC;
  const double diffH = std::max(globH * aFracDiffus, diffCS * aFracGlobCC);
  for (size_t k = 0; k < 2; ++k) {
    TTranspositionResult t;
    if (globH > 0) TransposeOrientAtDate(t, aArrays[k].Tilt, aArrays[k].Azim, false, aDate, aSite, globH, diffH);
    c.GInc[k] = std::max(t.GlobT, 0.0);
    c.TModule[k] = aTAmb + c.GInc[k] * kHetHeatShare / std::max(aKTh, 1e-6);
  }
  return c;
}

bool HeteroArrayCurves(const std::array<THeteroArray, 2>& aArrays, const THeteroConditions& aCond, int32_t aNPts,
                       THeteroResult& r) {
  const int32_t n = std::max<int32_t>(aNPts, 20);
  for (TProfile* p : {&r.Array[0], &r.Array[1], &r.WithDiode, &r.WithoutDiode}) p->RAZTableC(n);
  r.PArray = {0, 0};
  r.P5 = r.V5 = r.P6 = r.V6 = r.PBest = r.LossPc = 0;
  r.Ok = false;
  for (size_t k = 0; k < 2; ++k) {
    const THeteroArray& a = aArrays[k];
    if (a.Module == nullptr || !a.Module->IsValidModel()) return false;
    tErrorRec e = a.Module->IVProfile(aCond.GInc[k], aCond.TModule[k], 1, r.Array[k], false, false, 0, 0,
                                      "HeteroArrayCurves");
    if (e.HasErrorOrWarning() || r.Array[k].NPtsEff < 2) return false;
    e = r.Array[k].MultTableC(std::max(a.NSerie, 1), std::max(a.NParall, 1), 0);
    if (e.HasErrorOrWarning()) return false;
    double v = 0, i = 0;
    r.PArray[k] = r.Array[k].MaximumProduit(1e-4, v, i, 3, 0.995, 0.98);
  }
  // Module 2's sums join array 2 to a copy of array 1: option 1 puts a diode in each branch.
  TPVModuleShd& m2 = *aArrays[1].Module;
  r.WithDiode.CopyInst(&r.Array[0]);
  (void)m2.AddParall(&r.Array[1], &r.WithDiode, 2, 1, std::max(aArrays[0].NSerie, 1), n, 1);
  r.WithoutDiode.CopyInst(&r.Array[0]);
  (void)m2.AddParall(&r.Array[1], &r.WithoutDiode, 2, 1, std::max(aArrays[0].NSerie, 1), n, 0);
  double i5 = 0, i6 = 0;
  r.P5 = r.WithDiode.MaximumProduit(1e-4, r.V5, i5, 5, 0.995, 0.98);
  r.P6 = r.WithDiode.MaximumProduit(1e-4, r.V6, i6, 6, 0.995, 0.98);
  if (r.V6 - r.V5 < kHetTwoMaxDist) r.P6 = 0;
  r.PBest = std::max(r.P5, r.P6);
  const double sum = r.PArray[0] + r.PArray[1];
  r.LossPc = sum > 0 ? (1 - r.PBest / sum) * 100 : 0;
  r.Ok = true;
  return true;
}

THeteroDayRange HeteroDayRange(const TGeoSite& aSite, const TDate& aDate) {
  TDate day = aDate;
  day.Hour = day.Minute = day.Second = 0;
  const TSunGeom sun(aSite, day, aSite.HLeg);
  const double rise = sun.HSunrise;
  const double set = std::max(sun.HSunset, rise + 0.5);
  THeteroDayRange d;
  while (rise + 0.3 > d.Min / 4.0 && d.Min < d.Max) ++d.Min;
  while (d.Max / 4.0 > set - 0.3 && d.Min < d.Max) --d.Max;
  return d;
}

namespace {

constexpr uint32_t kHetBlue = 0xFF0000, kHetGreen = 0x008000, kHetBlack = 0x000000;  // $BBGGRR

std::vector<TContentPoint> HetPoints(const TProfile& aP, bool aPower) {
  std::vector<TContentPoint> pts;
  pts.reserve(static_cast<size_t>(std::max(aP.NPtsEff, 0)));
  for (int32_t k = 1; k <= aP.NPtsEff; ++k) pts.push_back({aP.P(k).X, aPower ? aP.P(k).X * aP.P(k).Y : aP.P(k).Y});
  return pts;
}

std::string Two(int aV) { return (aV < 10 ? "0" : "") + IntStr(aV); }

// The modules of the two arrays: the one module of both, or each array's own when they differ.
std::string HeteroTitle(const std::array<THeteroArray, 2>& aArrays) {
  const TPVModuleShd *m1 = aArrays[0].Module, *m2 = aArrays[1].Module;
  const auto manufModel = [](const TPVModuleShd* m) { return m && m->Commercial ? m->Commercial->Manuf_Model() : std::string(); };
  const bool differ = m1 != nullptr && m2 != nullptr && (m1->NomF != m2->NomF || manufModel(m1) != manufModel(m2));
  if (differ)
    return T("Array", toCapital) + " #1: " + m1->Comment + "," + T("Array", toCapital) + " #2: " + m2->Comment;
  return T("PVModule", toCapital) + " " + manufModel(m1);
}

}  // namespace

TCurveSetContent HeteroArrayContent(const THeteroStudy& aStudy, THeteroResult& bResult) {
  TCurveSetContent c;
  // The curve titles low in the frame, four of their lines above the bottom margin, at the engine's usual X, where
  // the curves falling to 0 A leave the room.
  constexpr double kTitleStepMm = 4;
  c.LegendPlace = TContentLegendPlace{
      .YFromMarge = true, .YMm = 4 * kTitleStepMm, .StepMm = kTitleStepMm, .XFromMarge = true, .XMm = 3.5};
  c.AxisX.Title = T("Voltage", toCapital) + " [" + TUnits::UName(uiV) + "]";
  c.AxisY.Title = aStudy.PVMode ? T("Power", toCapital) + " [" + TUnits::UName(uiW) + "]"
                                : T("Current", toCapital) + " [" + TUnits::UName(uiA) + "]";
  bResult.Ok = false;
  if (aStudy.Site == nullptr) return c;
  const THeteroConditions cond = HeteroConditionsAt(*aStudy.Site, aStudy.Date, aStudy.FracGlobCC, aStudy.FracDiffus,
                                                    aStudy.TAmb, aStudy.KTh, aStudy.Arrays);
  HeteroArrayCurves(aStudy.Arrays, cond, aStudy.NPts, bResult);
  const TDate& d = aStudy.Date;
  std::string sub = Two(d.Day) + "/" + Two(d.Month) + "/" + Two(d.Year) + " " + TrimSpaces(T("AtXX", {""})) + " " +
                    Two(d.Hour) + "h" + Two(d.Minute);
  // One ", " between the parts and none at the end: appending ", " and then ", Gincid." doubles the separator.
  if (std::fabs(cond.GInc[0] - cond.GInc[1]) < 2)
    sub += ", Gincid. = " + ReStr(cond.GInc[0], 0, 0) + " W/m²";
  else
    sub += ", Gincid. 1/2 = " + ReStr(cond.GInc[0], 0, 0) + " / " + ReStr(cond.GInc[1], 0, 0) + " W/m²";
  if (std::fabs(cond.TModule[0] - cond.TModule[1]) < 0.5)
    sub += ", Module temper. = " + ReStr(cond.TModule[0], 0, 0) + "°C";
  else
    sub += ", Module temper. 1/2 = " + ReStr(cond.TModule[0], 0, 0) + " / " + ReStr(cond.TModule[1], 0, 0) + "°C";
  // The title is made at each paint: the tool's modules may change while the plot lives (it is made once, when the
  // tool opens), and a title made then would name modules no longer drawn.
  c.TitleLines = {HeteroTitle(aStudy.Arrays), sub};
  if (!bResult.Ok) return c;

  const bool pv = aStudy.PVMode;
  const THeteroArray &a1 = aStudy.Arrays[0], &a2 = aStudy.Arrays[1];
  const double vMax = std::max(bResult.Array[0].PointXMax(), bResult.Array[1].PointXMax());
  c.AxisX.ValMin = 0;
  c.AxisX.ValMax = vMax * 1.03;
  c.AxisY.ValMin = 0;
  // I-V: the resultant's current at 0 V, its largest, whichever voltage its first points stand at.
  c.AxisY.ValMax = (pv ? bResult.PBest : bResult.WithDiode.Interpole(0, 1)) * 1.05;
  const std::string branch = T(a1.NParall > 1 || a2.NParall > 1 ? "Array" : "String", toCapital);
  const uint32_t colours[2] = {kHetBlue, kHetGreen};
  for (size_t k = 0; k < 2; ++k) {
    const THeteroArray& a = aStudy.Arrays[k];
    TContentChannel& ch = c.Channels.emplace_back();
    ch.Number = static_cast<int>(k) + 1;
    ch.Line = TContentLine::clDouble;
    ch.Color = colours[k];
    ch.Title = branch + " #" + IntStr(static_cast<int>(k) + 1) + ", " + T("XXModsInSerie", {IntStr(a.NSerie)}) + ", " +
               (a.NParall > 1 ? T("XXModsInParallel", {IntStr(a.NParall)}) + ", " : std::string()) +
               T("Pmpp", toCapital) + " = " + ReStr(bResult.PArray[k], 0, 0) + " " + TUnits::UName(uiW);
    ch.Points = HetPoints(bResult.Array[k], pv);
  }
  const double pb = bResult.PBest;
  const std::string power = pb < 1000 ? ReStr(pb, 0, 0) + " " + TUnits::UName(uiW)
                                      : ReStrCompact(pb / 1000, 2) + " " + TUnits::UName(uikW);
  TContentChannel& res = c.Channels.emplace_back();
  res.Number = 3;
  res.Line = TContentLine::clDouble;
  res.Color = kHetBlack;
  // A blank between the branch word and "in parallel", whose text has none of its own.
  res.Title = T("Resultant", toCapital) + ", " + branch + " " + T("inParallel") + ", " + power + ", " +
              T("Loss", toCapital) + " " + ReStr(bResult.LossPc, 0, 1) + " %";
  res.Points = HetPoints(bResult.WithDiode, pv);
  TContentChannel& wod = c.Channels.emplace_back();
  wod.Number = 4;
  wod.Line = TContentLine::clDotLineM;
  wod.Color = kHetBlack;
  wod.Title = T("WithoutSerieDiodeEachBranch", toCapital);
  wod.Points = HetPoints(bResult.WithoutDiode, pv);
  // The maxima: each array's and the connection's best one.
  auto mark = [&](const TProfile& aP, double aPower, uint32_t aColour) {
    double v = 0, i = 0;
    TProfile& p = const_cast<TProfile&>(aP);
    if (aPower <= 0 || p.MaximumProduit(1e-4, v, i, 3, 0.995, 0.98) <= 0) return;
    c.Marks.push_back({{v, pv ? v * i : i}, 0, 1, 0.9, aColour});
    TContentText& t = c.Texts.emplace_back();
    t.Text = "Pmpp = " + ReStr(v * i, 0, 1) + " " + TUnits::UName(uiW);
    t.At = {v, pv ? v * i : i};
    t.OffsetXmm = 1.5;
    t.OffsetYmm = 1;
    t.Color = aColour;
  };
  mark(bResult.Array[0], bResult.PArray[0], kHetBlue);
  mark(bResult.Array[1], bResult.PArray[1], kHetGreen);
  mark(bResult.WithDiode, pb, kHetBlack);
  return c;
}

void TCaractHeteroPlot::Paint() {
  const auto start = std::chrono::steady_clock::now();
  const bool pvBefore = Paints > 0 && Content.AxisY.Title.find(T("Power", toCapital)) != std::string::npos;
  TCurveSetContent next = HeteroArrayContent(Study, Last);
  // The axes keep their scale through the day (or the one the user stepped), so that the curves are compared; the
  // resultant leaving it (its open-circuit voltage, its largest Y: the current at 0 V, or in P-V its best power,
  // since that axis holds no current) or a new view scales them again.
  bool rescale = Paints == 0 || pvBefore != Study.PVMode || AxeX == nullptr || AxeY == nullptr;
  if (!rescale && Last.Ok) {
    const double yRes = Study.PVMode ? Last.PBest : Last.WithDiode.Interpole(0, 1);
    rescale = Last.WithDiode.PointXMax() > AxeX->ValUp || yRes > AxeY->ValUp;
  }
  if (!rescale) {
    for (const auto& [content, axe] : {std::pair{&next.AxisX, AxeX}, std::pair{&next.AxisY, AxeY}}) {
      content->ValMin = axe->ValLow;
      content->ValMax = axe->ValUp;
      content->MainDiv = axe->MainDiv;
      content->NSubDiv = axe->NSubDiv;
    }
  }
  next.AxisX.Fixed = next.AxisY.Fixed = true;
  Content = std::move(next);
  ++Paints;
  TCurveSetPlot::Paint();
  // How long a paint takes as the day's hour is dragged.
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
  WriteLogMsg("Paint #" + IntStr(Paints) + ", elapsed = " + IntStr(static_cast<int>(ms.count())) + " ms",
              "TCaractHeteroPlot", "Paint", ltNorm);
}

}  // namespace tarvik
