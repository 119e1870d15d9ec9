#include "tools/presizing/standalone_studies.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <memory>
#include <string>
#include <thread>

#include <tbb/parallel_for.h>
#include <tbb/parallel_invoke.h>

#include "base/environment/env_manager.h"
#include "tools/presizing/dimens_isole.h"
#include "util/core/global_vars.h"
#include "util/core/texts.h"
#include "util/math/statistics.h"
#include "util/text/numeric.h"
#include "util/text/number_format.h"
#include "util/text/units.h"

namespace tarvik {

namespace {

// A power axis in W, kW or MW by the range's top.
struct TPowerUnit {
  double Factor = 1;
  tUnitIdent Unit = uiWp;
};
TPowerUnit PowerUnitOf(double aW) {
  if (aW > 2e6) return {1e-6, uiMWp};
  if (aW > 2000) return {1e-3, uikWp};
  return {1, uiWp};
}

// A copy that computes as the model does, with uses of its own: the household's uses are read by every simulation
// and are not to be shared between threads.
std::unique_ptr<TDimensIsole> WorkingCopy(const TDimensIsole& aModel) {
  auto c = std::make_unique<TDimensIsole>();
  c->CopyInst(aModel);
  return c;
}

double SearchAt(TDimensIsole& bCopy, double aLol) {
  bCopy.RequiredLOL = aLol;
  bCopy.CalculSyst = false;
  return bCopy.CalculPNomPVReq(0.1);
}

// The frame of one task of the parallel loops: a pool thread computes with the calling thread's settings (number
// format, math messages) and drops its copy when the task ends (TEnvManager::EndThread, which also frees its
// per-thread singletons). The copy is taken from a snapshot made before the loop, not from the main thread's live
// settings (TEnvManager::StartThread): the calling thread joins the work and writes its own settings as it runs.
// The calling thread keeps its own.
class TTaskSettings {
 public:
  TTaskSettings(const TGlobalVars& aCallerSettings, std::thread::id aCaller)
      : fWorker(std::this_thread::get_id() != aCaller) {
    if (fWorker) ThreadGlobalVars().CopyInst(aCallerSettings);
  }
  ~TTaskSettings() {
    if (fWorker) TEnvManager::EndThread();
  }
  TTaskSettings(const TTaskSettings&) = delete;
  TTaskSettings& operator=(const TTaskSettings&) = delete;

 private:
  const bool fWorker;
};

std::string CapacityTitle(double aAh, const std::string& aSuffix) {
  return T("BatteryCapacity") + " " + ReStrN(aAh, 0) + " " + TUnits::UName(uiAh) + aSuffix;
}

}  // namespace

bool TPlolCurves::SameConditions(const TDimensIsole& aModel) const {
  return RequiredLOL == aModel.RequiredLOL && Capacity == aModel.CBatteries && Voltage == aModel.UBatterie &&
         SOCMin == aModel.SOCMin && Effic == aModel.EfficChamp && Years == aModel.NPNomPV_Accum;
}

bool ComputePlolCurves(const TDimensIsole& aModel, TPlolCurves& bCurves, const std::function<bool(double)>& aReport) {
  TPlolCurves c;
  c.RequiredLOL = aModel.RequiredLOL, c.Capacity = aModel.CBatteries, c.Voltage = aModel.UBatterie;
  c.SOCMin = aModel.SOCMin, c.Effic = aModel.EfficChamp, c.Years = aModel.NPNomPV_Accum;
  // Three searches, then three curves of kPlolCurvePoints simulations: the fraction done counts simulations, a
  // search as ten.
  constexpr int kTotal = 3 * 10 + 3 * kPlolCurvePoints;
  std::atomic<int> done{0};
  std::atomic<bool> stop{false};
  const auto step = [&](int aUnits) {
    const int n = done += aUnits;
    if (aReport && !aReport(static_cast<double>(n) / kTotal)) stop = true;
    return !stop.load();
  };
  std::array<std::unique_ptr<TDimensIsole>, 3> copies;
  for (auto& k : copies) k = WorkingCopy(aModel);
  TGlobalVars settings;
  settings.CopyInst(ThreadGlobalVars());
  const std::thread::id caller = std::this_thread::get_id();
  tbb::parallel_invoke(
      [&] {
        const TTaskSettings frame(settings, caller);
        c.PReq = SearchAt(*copies[0], aModel.RequiredLOL);
        (void)step(10);
      },
      [&] {
        const TTaskSettings frame(settings, caller);
        c.PMax = SearchAt(*copies[1], 0);
        (void)step(10);
      },
      [&] {
        const TTaskSettings frame(settings, caller);
        c.PMin = SearchAt(*copies[2], 20);
        (void)step(10);
      });
  if (stop) return false;
  const double dx = (c.PMax * 1.05 - c.PMin) / (kPlolCurvePoints - 1);
  c.Power.resize(kPlolCurvePoints);
  for (int i = 0; i < kPlolCurvePoints; ++i) c.Power[static_cast<size_t>(i)] = c.PMin + i * dx;
  c.CurveCapacity = {aModel.CBatteries, aModel.CBatteries * 0.5, aModel.CBatteries * 1.5};
  tbb::parallel_for(0, 3, [&](int k) {
    const TTaskSettings frame(settings, caller);
    TDimensIsole& m = *copies[static_cast<size_t>(k)];
    m.RequiredLOL = aModel.RequiredLOL;
    m.CBatteries = c.CurveCapacity[static_cast<size_t>(k)];
    auto& lol = c.Lol[static_cast<size_t>(k)];
    lol.assign(kPlolCurvePoints, 0);
    for (int i = 0; i < kPlolCurvePoints && !stop; ++i) {
      lol[static_cast<size_t>(i)] = m.CalculPLOL_PC(c.Power[static_cast<size_t>(i)]);
      (void)step(1);
    }
  });
  if (stop) return false;
  bCurves = std::move(c);
  return true;
}

TCurveSetContent PlolCurvesContent(const TPlolCurves& aCurves) {
  TCurveSetContent p;
  const TPowerUnit u = PowerUnitOf(aCurves.PMax);
  p.TitleLines = {T("PLOLAsFunctionOfPower")};
  // A blank before the bracket as on every other axis: the text has none of its own, "power[kWp]" would run on.
  p.AxisX = {T("NominalPVPower") + " [" + TUnits::UName(u.Unit) + "]", aCurves.PMin * u.Factor,
             aCurves.PMax * u.Factor, 0, 0, true};
  p.AxisY = {T("PLOLProbability") + " [" + TUnits::UName(uiPCent) + "]", 0, 19.9, 0, 0, true};
  if (aCurves.Power.empty()) return p;
  // The capacities' titles from 40 % of the frame's width, at the plot's usual height under the frame's top.
  TContentLegendPlace legend;
  legend.XFromMarge = true;
  legend.XFrame = 0.4;
  legend.YFromMarge = true;
  legend.YFromFrameEnd = true;
  legend.YMm = -5;
  p.LegendPlace = legend;
  const std::string half = AddPercentSign("50");
  const std::string suffixes[3] = {"", " (-" + half + ")", " (+" + half + ")"};
  // Green for the battery as it is, lime for half of it, orange for one and a half.
  const uint32_t colours[3] = {0x008000, 0x00FF00, 0x0080FF};
  for (int k = 0; k < 3; ++k) {
    TContentChannel ch;
    ch.Number = k + 1;
    ch.Title = CapacityTitle(aCurves.CurveCapacity[static_cast<size_t>(k)], suffixes[k]);
    ch.Line = k == 0 ? TContentLine::clDouble : TContentLine::clSingle;
    ch.Color = colours[k];
    for (size_t i = 0; i < aCurves.Power.size(); ++i)
      ch.Points.push_back({aCurves.Power[i] * u.Factor, aCurves.Lol[static_cast<size_t>(k)][i]});
    p.Channels.push_back(std::move(ch));
  }
  // A loss of load of 0 has no line to show: the power that meets it is the range's top.
  const double l = aCurves.RequiredLOL;
  if (l > 0) {
    p.Straights.push_back({0, l, TContentLine::clDottedN, kContentPenColor});
    p.Texts.push_back({T("RequiredPLOL"), {aCurves.PMin * u.Factor, l}, 5, 1.5, 0});
    // Its own channel, the fourth: the content holds every channel at once, so the first keeps the battery's
    // curve rather than being filled again after this line is drawn.
    TContentChannel at;
    at.Number = 4;
    at.Line = TContentLine::clDottedN;
    at.PointStyle = 1;
    at.Points = {{aCurves.PReq * u.Factor, l}, {aCurves.PReq * u.Factor, 0}};
    p.Channels.push_back(std::move(at));
    p.Marks.push_back({{aCurves.PReq * u.Factor, l}, 1, 1, 1, 0x008000});
  }
  return p;
}

TPowerHistogram PowerHistogramOf(const TDimensIsole& aModel) {
  TPowerHistogram h;
  const double aver = aModel.PNomPV_Aver, rms = aModel.PNomPV_RMS;
  const int years = std::clamp<int>(aModel.NPNomPV_Accum, 0, static_cast<int>(aModel.PNomPVYears.size()));
  const bool spread = rms >= 1e-5;
  h.BinWidth = NiceStep(spread ? rms * 6 / kPowerHistoBins : std::max(aver * 0.01, 1.0), 2, 3, 5, 10);
  h.Lower = std::max(aver - kPowerHistoBins * h.BinWidth / 2, 0.0);
  if (years == 0) return h;
  const double n = spread ? years * h.BinWidth / rms : years;
  for (int k = 0; k < years; ++k) {
    const double j = std::floor((aModel.PNomPVYears[static_cast<size_t>(k)] - h.Lower) / h.BinWidth);
    if (j >= 0 && j < kPowerHistoBins) h.Bars[static_cast<size_t>(j)] += 100 / n;
  }
  if (!spread) return h;
  const double span = kPowerHistoBins * h.BinWidth;
  for (int i = 0; i < kPowerGaussPoints; ++i) {
    const double x = h.Lower + span * i / (kPowerGaussPoints - 1);
    h.GaussX.push_back(x);
    h.GaussY.push_back(100 * GaussDensity((x - aver) / rms, 0, 1));
  }
  return h;
}

TCurveSetContent PowerHistogramContent(const TPowerHistogram& aHisto) {
  TCurveSetContent p;
  const TPowerUnit u = PowerUnitOf(aHisto.Lower);
  p.AxisX = {T("NominalPVPower") + " [" + TUnits::UName(u.Unit) + "]", aHisto.Lower * u.Factor,
             (aHisto.Lower + kPowerHistoBins * aHisto.BinWidth) * u.Factor, 0, 0, true};
  p.AxisY = {T("Probabilities") + " [" + TUnits::UName(uiPCent) + "]", 0, 50, 0, 0, true};
  TContentChannel bars;
  bars.Number = 1;
  bars.Title = T("NumberOfYears100");
  bars.Kind = TContentCurveKind::ckHisto;
  bars.Line = TContentLine::clDouble;
  bars.Color = 0xA00000;  // dark blue
  // Each bar at its bin's start, laid over the middle 60 % of the bin.
  for (int j = 0; j < kPowerHistoBins; ++j)
    bars.Points.push_back({(aHisto.Lower + j * aHisto.BinWidth) * u.Factor, aHisto.Bars[static_cast<size_t>(j)]});
  p.Bins = TCurveSetContent::TBins{0.6, 1, 1, 1.0, 0, aHisto.BinWidth * u.Factor};
  p.Channels.push_back(std::move(bars));
  if (!aHisto.GaussX.empty()) {
    TContentChannel law;
    law.Number = 2;
    law.Title = T("GaussianApproximation");
    law.Line = TContentLine::clDouble;
    law.Color = 0x008000;
    for (size_t i = 0; i < aHisto.GaussX.size(); ++i) law.Points.push_back({aHisto.GaussX[i] * u.Factor, aHisto.GaussY[i]});
    p.Channels.push_back(std::move(law));
  }
  return p;
}

}  // namespace tarvik
