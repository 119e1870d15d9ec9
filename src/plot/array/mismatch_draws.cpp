/*
 * Makes random draws of an array built from unequal modules or cells, measures what each draw
 * loses against identical units, and turns the study into plot contents. The shared state is the
 * TMismatch study, held by reference: a draw leaves its array curve and maximum power there,
 * MismatchLosses reads them, and the content functions only format what they find. One plot adds
 * the units of a single draw one by one and can then show its result; the other gathers the losses
 * of many draws in TMismatchStats and shows them as a histogram. A content made before a new draw
 * or sum must be built again to show it.
 */
#include "plot/array/mismatch_draws.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "components/pv_module/pv_module.h"
#include "project/losses/mismatch.h"
#include "util/core/texts.h"
#include "util/tags/units_display.h"
#include "util/text/number_format.h"
#include "util/text/units.h"

namespace tarvik {

namespace {

// Colours as $BBGGRR.
constexpr uint32_t kMdBlack = 0x000000, kMdGreen = 0x00FF00, kMdMagenta = 0xFF00FF, kMdBlue = 0xFF0000;

std::string MdModuleName(const TMismatch& aStudy) {
  const TPVModule* m = aStudy.PVModuleObj();
  return m != nullptr && m->Commercial ? m->Commercial->Manuf_Model() : std::string();
}

// "6 modules in series, 10 strings in parallel" (cells: "36 cells in series").
std::string MdArrayLine(const TMismatch& aStudy) {
  std::string s = std::to_string(aStudy.NSerieM) + " " + T(aStudy.CellsGr ? "CellsInSeries" : "ModulesInSeries");
  if (aStudy.NParallM > 1) s += ", " + std::to_string(aStudy.NParallM) + " " + T("StringsinParallel");
  return s;
}

void MdBin(std::array<int, TMismatchStats::kBins>& bBins, double aLoss) {
  // Written as a negated test so that a NaN is dropped along with the negative losses, before it
  // reaches the conversion to an integer. A loss past the last bin is dropped below as well.
  if (!(aLoss >= 0)) return;
  const auto k = static_cast<long>(std::floor(aLoss / TMismatchStats::kBinWidth));
  if (k < TMismatchStats::kBins) ++bBins[static_cast<size_t>(k)];
}

// The curve of identical units times a factor on the current and one on the voltage, scaled to the array.
TContentChannel MdUnitCurve(const TMismatch& aStudy, int aNumber, double aCurFactor, double aVoltFactor) {
  // Units in series multiply the voltage and strings in parallel the current: with a voltage
  // factor of 1.02 and 6 units in series, a point at 40 V lands at 244.8 V. An empty curve, or one
  // of a single point, gives a channel without points.
  TContentChannel ch;
  ch.Number = aNumber;
  const TIVCurve& u = aStudy.CaractI_VPann;
  // The first point (at negative voltage) is left out: the array curve starts at 0 V.
  for (int32_t k = 1; k < u.Size(); ++k)
    ch.Points.push_back({u.X[static_cast<size_t>(k)] * aVoltFactor * aStudy.NSerieM,
                         u.Y[static_cast<size_t>(k)] * aCurFactor * aStudy.NParallM});
  return ch;
}

}  // namespace

TMismatchLoss MismatchLosses(const TMismatch& s) {
  // The nominal values are those of NSerieM x NParallM identical units at the study's conditions (for cells
  // too, whose unit is one cell), and both currents are read at the same voltage. The identical units are the
  // study's own sum of them, on the draws' grids, when it has one: no spread then loses nothing.
  TMismatchLoss l;
  const bool summed = s.CaractNom.Size() > 0;
  l.PNom = summed ? s.PMaxNom : s.VMaxMod * s.NSerieM * s.IMaxMod * s.NParallM;
  l.PRes = s.PMaxRes;
  // The voltage at which both currents are compared, for the whole array: a unit maximum at 30 V,
  // a ratio of 0.9 and 6 units in series give 162 V.
  l.V90 = s.VMaxMod * s.Vref_mppRatio * s.NSerieM;
  // CaractNom is an array curve and is read at the array voltage; CaractI_VPann is the curve of
  // one unit, so it is read at the unit's share of that voltage and its current multiplied by the
  // strings.
  l.INom90 = summed ? TMismatch::CurveCurrent(s.CaractNom, l.V90)
                    : TMismatch::CurveCurrent(s.CaractI_VPann, s.VMaxMod * s.Vref_mppRatio) * s.NParallM;
  l.IRes90 = TMismatch::CurveCurrent(s.CaractChamp, l.V90);
  // 3000 W nominal and 2940 W obtained give 2 %. The floor of 0.1 keeps a study without power from
  // dividing by zero; a result above the nominal gives a negative loss.
  l.PLossPc = (l.PNom - l.PRes) * 100.0 / std::max(l.PNom, 0.1);
  l.ILossPc = (l.INom90 - l.IRes90) * 100.0 / std::max(l.INom90, 0.1);
  return l;
}

// Calls add up: 50 draws and then 50 more leave Draws at 100, and the averages cover both runs.
// The study's histograms and bStats are filled together, since MismatchHistoContent compares their
// counts.
void AddMismatchDraws(TMismatch& bStudy, TMismatchStats& bStats, int aDraws) {
  // Fresh statistics start the study's histograms afresh, on its present bins.
  if (bStats.Draws == 0 || !bStudy.HistoPmpp || !bStudy.HistoVmpp) bStudy.ResetHistos();
  for (int k = 0; k < aDraws; ++k) {
    // Must come before MismatchLosses, which computes nothing new on the array and reads the
    // results standing in the study.
    bStudy.GlobalPResult(false);
    const TMismatchLoss l = MismatchLosses(bStudy);
    const double lp = l.PLossPc, li = l.ILossPc;
    // The sums take every loss, also those MdBin leaves out, so the bars of the bins may add up to
    // fewer than Draws.
    bStats.AccumPLoss += lp;
    bStats.AccumILoss += li;
    ++bStats.Draws;
    MdBin(bStats.PLossBins, lp);
    MdBin(bStats.ILossBins, li);
    bStudy.HistoPmpp->Accumule(lp, 1);
    // Despite its name, this histogram receives the current loss at the fixed voltage, and
    // MismatchHistoContent reads it as such.
    bStudy.HistoVmpp->Accumule(li, 1);
  }
}

// Shows the study's present array curve beside that of identical units, without making a draw. The
// envelopes and the axes follow from the spread, the marks and the last text lines from
// MismatchLosses.
TCurveSetContent MismatchResultContent(const TMismatch& s) {
  TCurveSetContent c;
  const bool normal = s.DistribType != 2;
  // How many spreads the envelopes stand from the average: two RMS for the normal distribution,
  // one half-width for the square one, whose values go no further. With an ISCEff of 10 A and an
  // ISCRMS of 0.2 A, the normal envelopes carry 1.04 and 0.96 times the current.
  const double k = normal ? 2.0 : 1.0;
  const double iRel = s.ISCEff > 1e-9 ? s.ISCRMS / s.ISCEff : 0.0;
  const double vRel = s.VocEff > 1e-9 ? s.VocRMS / s.VocEff : 0.0;
  c.TitleLines.push_back(T("PVModule", toCapital) + ": " + MdModuleName(s));
  c.TitleLines.push_back(MdArrayLine(s));
  c.AxisX.Title = T("Voltage", toCapital) + " [" + TUnits::UName(uiV) + "]";
  c.AxisY.Title = T("Current", toCapital) + " [" + TUnits::UName(uiA) + "]";
  // The axes end just above the upper envelope: 40 V with a spread of 0.5 V, normal, 6 in series,
  // gives 41 x 1.01 x 6 = 248.5 V. The floor keeps the range from being zero when the study has no
  // values yet.
  c.AxisX.ValMax = std::max((s.VocEff + k * s.VocRMS) * 1.01 * s.NSerieM, 1e-3);
  c.AxisY.ValMax = std::max((s.ISCEff + k * s.ISCRMS) * 1.03 * s.NParallM, 1e-3);

  TContentChannel res;
  res.Number = 1;
  res.Title = T("ResultantCharact");
  res.Line = TContentLine::clDouble;
  res.Color = kMdBlack;
  const TIVCurve& a = s.CaractChamp;
  for (int32_t i = 0; i < a.Size(); ++i) res.Points.push_back({a.X[static_cast<size_t>(i)], a.Y[static_cast<size_t>(i)]});
  c.Channels.push_back(std::move(res));

  TContentChannel avg = MdUnitCurve(s, 2, 1, 1);
  avg.Title = T("AverageCharact");
  avg.Color = kMdGreen;
  c.Channels.push_back(std::move(avg));
  TContentChannel up = MdUnitCurve(s, 3, 1 + k * iRel, 1 + k * vRel);
  up.Title = T(normal ? "2_RMSenvelopes" : "ExtremParameterVal");
  up.Line = TContentLine::clDottedH;
  up.Color = kMdMagenta;
  c.Channels.push_back(std::move(up));
  // The lower envelope carries no title, as the upper one's, in the same colour and line, speaks
  // for both.
  TContentChannel low = MdUnitCurve(s, 4, 1 - k * iRel, 1 - k * vRel);
  low.Line = TContentLine::clDottedH;
  low.Color = kMdMagenta;
  c.Channels.push_back(std::move(low));

  const TMismatchLoss l = MismatchLosses(s);
  const bool summed = s.CaractNom.Size() > 0;
  // The same choice as in MismatchLosses, so that the green mark stands at the power printed as
  // nominal.
  const double vNom = summed ? s.VMaxNom : s.VMaxMod * s.NSerieM, iNom = summed ? s.IMaxNom : s.IMaxMod * s.NParallM;
  const double pNom = l.PNom;
  c.Marks.push_back({{vNom, iNom}, 1, 1, 1.0, kMdGreen});
  c.Marks.push_back({{s.VMaxRes, s.IMaxRes}, 1, 1, 1.0, kMdBlack});
  // These two marks share one voltage, so their vertical distance is the current loss of the last
  // text line.
  c.Marks.push_back({{l.V90, l.IRes90}, 4, 1, 1.5, kMdBlack});
  c.Marks.push_back({{l.V90, l.INom90}, 4, 1, 1.5, kMdGreen});

  std::vector<std::string>& t = c.ColumnLines;
  t.push_back(T(s.PannTries ? "ModulesSortedAccToIsc" : "ModulesNotSorted"));
  t.push_back(T(normal ? "NormalDistributionOf" : "SquareDistributionOf") + " " + T(s.CellsGr ? "Cells" : "Modules") +
              ":");
  const std::string spread = T(normal ? "RMS" : "HalfWidth") + " = ";
  if (s.ISCRMS > 1e-7)
    t.push_back(T("Isc", toCapital) + ": " + spread + ReStr(s.ISCRMS, 5, 2) + " " + TUnits::UName(uiA) + ", " +
                T("IE") + " " + AddPercentSign(ReStr(s.ISCRMS * 100 / std::max(s.ISCEff, 1e-9), 5, 1)));
  if (s.VocRMS > 1e-7)
    t.push_back(T("Voc") + ": " + spread + ReStr(s.VocRMS, 5, 1) + " " + TUnits::UName(uiV) + ", " + T("IE") + " " +
                AddPercentSign(ReStr(s.VocRMS * 100 / std::max(s.VocEff, 1e-9), 5, 1)));
  t.push_back(T("MaxPowerPointsForIrrad") + " = " + ReStr(s.GlobInc, 5, 0) + " " + TUnits::UName(uiW_m2) + ", " +
              T("T_Short", toCapital) + "c = " + ReStr(s.TempPann, 0, 0) + " " + TUnits::UName(uiDegC));
  tUnitsAff pu;
  // The unit is chosen once, from the power obtained, and serves both powers so that they can be
  // compared at sight.
  UnitsAffAuto(pu, s.PMaxRes, uiW, 200);
  t.push_back(T("NominalPower", toCapital) + " " + pu.ValueStr(pNom, 8) + " " + pu.UName + ", " + T("AndActual") +
              ": " + pu.ValueStr(s.PMaxRes, 8) + " " + pu.UName);
  // Sized before the two loss lines are added, so that back() is the last line above them and the
  // 6 mm gap sets the losses apart.
  c.ColumnGapsAftermm.resize(t.size());
  c.ColumnGapsAftermm.back() = 6;
  c.ColumnLinesBold.resize(t.size());
  t.push_back(T("PowerLossAtMpp") + " = " + ReStr(l.PLossPc, 0, 1) + " %");
  t.push_back(T("CurrentLossAt90pcVmpp") + " " + ReStr(l.ILossPc, 5, 1) + " %");
  // This resize gives true to the added entries alone: the lines counted by the first resize stay
  // plain and the two losses are bold. Moving a push_back across either resize changes which lines
  // are bold.
  c.ColumnLinesBold.resize(t.size(), true);
  return c;
}

TCurveSetContent MismatchHistoContent(const TMismatch& s, const TMismatchStats& st) {
  TCurveSetContent c;
  c.TitleLines.push_back(T("MismatchLossStatistics") + ", " + T("Module") + " " + MdModuleName(s));
  c.TitleLines.push_back(MdArrayLine(s));
  c.AxisX.Title = T("Loss", toCapital) + " [%]";
  c.AxisY.Title = T("NbOfTrysRandomConfig");
  constexpr int n = TMismatchStats::kBins;
  constexpr double w = TMismatchStats::kBinWidth;
  // The current loss on the study's own bins (PasH wide) once its histogram holds these draws.
  std::vector<double> iBins(st.ILossBins.begin(), st.ILossBins.end());
  double wI = w;
  // The three counts must add up to the draws, for instance 95 + 2 + 3 for 100; otherwise the
  // histogram belongs to other draws and the bins of the statistics are kept.
  if (const THistogramme* h = s.HistoVmpp.get();
      h != nullptr && h->NCan > 0 && h->XPas > 1e-9 && h->SumBins() + h->AccInf + h->AccSup == st.Draws) {
    iBins = h->Accum;
    wI = h->XPas;
  }
  c.AxisX.ValMax = std::max(n * w, static_cast<double>(iBins.size()) * wI);
  // Starting at 1 gives the axis a height even before the first draw.
  double top = 1;
  for (int i = 0; i < n; ++i) top = std::max(top, static_cast<double>(st.PLossBins[static_cast<size_t>(i)]));
  for (const double b : iBins) top = std::max(top, b);
  c.AxisY.ValMax = 1.15 * top;
  // Each series as the outline of its bars, so that the two stand side by side rather than stacked.
  auto series = [&](int aNumber, const std::vector<double>& aBins, double aWidth, std::string aTitle, uint32_t aColor) {
    TContentChannel ch;
    ch.Number = aNumber;
    ch.Kind = TContentCurveKind::ckSteps;
    ch.Line = TContentLine::clDouble;
    ch.Color = aColor;
    ch.Title = std::move(aTitle);
    for (size_t i = 0; i < aBins.size(); ++i) ch.Points.push_back({aWidth * static_cast<double>(i), aBins[i]});
    // Each bin gives the point at its left edge, so the last bar needs this one to close it: four
    // bins of width 0.5 start at 0, 0.5, 1 and 1.5, and the outline ends at 2.
    ch.Points.push_back({aWidth * static_cast<double>(aBins.size()), 0.0});
    c.Channels.push_back(std::move(ch));
  };
  series(1, std::vector<double>(st.PLossBins.begin(), st.PLossBins.end()), w, T("PmppLoss") + ": " + T("Average_fem") + " = " + ReStr(st.MeanPLoss(), 0, 1) + " %", kMdGreen);
  series(2, iBins, wI, T("CurrentLossAtFixedV") + ": " + T("Average_Short") + " = " + ReStr(st.MeanILoss(), 0, 1) + " %",
         kMdBlue);
  c.ColumnLines.push_back(T("Calcul", toCapital) + " " + std::to_string(st.Draws) + " " + T("RandomConfigurations"));
  return c;
}

// Keeps the module's title and the axes of the result content, so that the curves being summed are
// drawn on the scale the result will have.
TCurveSetContent MismatchSumsContent(const TMismatch& s) {
  TCurveSetContent c = MismatchResultContent(s);
  c.TitleLines.resize(1);
  c.TitleLines.push_back(T(s.CellsGr ? "SummingVoltagesCurCell" : "SummingVoltagesCurMod"));
  c.Channels.clear();
  c.Marks.clear();
  c.ColumnLines.clear();
  c.Texts.clear();
  c.Segments.clear();
  c.Straights.clear();
  c.Arrows.clear();
  return c;
}

// Draws the array as it would be with the string under way connected. From the second string on,
// the current of the strings already in CaractChamp is added at equal voltage: 9 A of the string
// and 18 A of two others give 27 A. It must run before AddModSerie takes in that string, which
// would otherwise count twice.
void AddMismatchSumCurve(TCurveSetContent& bContent, const TMismatch& s, int32_t aNoParall) {
  TContentChannel ch;
  ch.Number = 2;
  ch.Line = TContentLine::clSingle;
  ch.Color = kMdBlack;
  const TIVCurve& serie = s.CaractSerie;
  ch.Points.reserve(static_cast<size_t>(serie.Size()));
  for (int32_t k = 0; k < serie.Size(); ++k) {
    const double x = serie.X[static_cast<size_t>(k)];
    const double i = serie.Y[static_cast<size_t>(k)] + (aNoParall > 1 ? TMismatch::CurveCurrent(s.CaractChamp, x) : 0);
    ch.Points.push_back({x, i});
  }
  // The oldest curve makes room before the new one enters, so a content that started empty never
  // exceeds the limit.
  if (bContent.Channels.size() >= kMaxMismatchSumCurves) bContent.Channels.erase(bContent.Channels.begin());
  bContent.Channels.push_back(std::move(ch));
}

TMismatchPlot::TMismatchPlot(TMismatch& bMismatch)
    : TCurveSetPlot(TCurveSetContent{}, tPlotMode::pmForm), Mismatch(bMismatch) {
  // The unit's curve at the study's conditions; the spread stays the one the user set.
  const double iscRms = Mismatch.ISCRMS, vocRms = Mismatch.VocRMS;
  (void)Mismatch.InitPVModuleCurves();
  Mismatch.ISCRMS = iscRms;
  Mismatch.VocRMS = vocRms;
  Content = MismatchSumsContent(Mismatch);
}

// A paint requested while one is running returns at once. Content is drawn as it stands;
// PaintIVSums and PaintIVResult are what change it.
void TMismatchPlot::Paint() {
  if (IsPainting) return;
  IsPainting = true;
  TCurveSetPlot::Paint();
  IsPainting = false;
}

// Sums one draw unit by unit, leaving a curve in Content after each. Returns false when a sum is
// already running, which a callback could cause, or when Interrupted stopped it.
bool TMismatchPlot::PaintIVSums() {
  if (fSumming) return false;
  fSumming = true;
  TMismatch& m = Mismatch;
  const double iscRms = m.ISCRMS, vocRms = m.VocRMS;
  m.GlobalPResult(true);  // the unit's curve and a new draw of the spread, nothing summed yet
  // The drawing recomputes the unit's values: the spread stays the one the user set.
  m.ISCRMS = iscRms;
  m.VocRMS = vocRms;
  // The array curve starts empty, as AddModSerie adds each string to it.
  m.CaractChamp.Clear();
  // At zero, PaintIVResult does nothing until this sum has ended.
  CalculEff = 0;
  Content = MismatchSumsContent(m);
  bool stopped = false;
  for (int32_t p = 1; p <= m.NParallM && !stopped; ++p) {
    for (int32_t u = 1; u <= m.NSerieM && !stopped; ++u) {
      m.AddModule(u, p);
      AddMismatchSumCurve(Content, m, p);
      if (UnitAdded) UnitAdded();
      // Asked after the unit has been added and shown. A stop at unit 4 of string 2 therefore
      // leaves one full string and one of four units. Without a callback the sum runs to its end.
      stopped = Interrupted && Interrupted();
    }
    m.AddModSerie(p);  // the string under way goes in parallel even when stopped
  }
  // The maximum is sought here, on the curve just summed, because the draw above was made without
  // summing.
  TMismatch::CurveMaxPower(m.CaractChamp, m.PMaxRes, m.VMaxRes, m.IMaxRes);
  m.IRefRes = TMismatch::CurveCurrent(m.CaractChamp, m.VMaxRes * m.Vref_mppRatio);
  ++CalculEff;
  fSumming = false;
  return !stopped;
}

// Changes the content and leaves the painting to the caller; without a finished sum, or during
// one, the content stays as it is.
void TMismatchPlot::PaintIVResult() {
  if (!fSumming && CalculEff > 0) Content = MismatchResultContent(Mismatch);
}

TMismatchHisto::TMismatchHisto(TMismatch& bMismatch, TMismatchStats& bStats)
    : TCurveSetPlot(TCurveSetContent{}, tPlotMode::pmForm), Mismatch(bMismatch), Stats(bStats) {
  Content = MismatchHistoContent(Mismatch, Stats);
}

// Adds to the statistics given at construction and renews the content, without painting.
void TMismatchHisto::AddDraws(int aDraws) {
  AddMismatchDraws(Mismatch, Stats, aDraws);
  Content = MismatchHistoContent(Mismatch, Stats);
}

void TMismatchHisto::Paint() {
  // The statistics as they stand (the study's module or spread may have been set since the last draws).
  Content = MismatchHistoContent(Mismatch, Stats);
  TCurveSetPlot::Paint();
}

}  // namespace tarvik
