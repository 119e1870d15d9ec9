#include "plot/array/mismatch_draws.h"

#include <gtest/gtest.h>

#include <numeric>
#include <string>
#include <vector>

#include "components/pv_module/pv_module.h"
#include "project/losses/mismatch.h"
#include "util/core/texts.h"
#include "util/files/dos_str.h"

namespace tarvik {
namespace {

const TPVModule& DemoModule() {
  static TPVModule* m = [] {
    auto* mod = new TPVModule();
    TDOSStr s(std::string(TARVIK_SOURCE_DATA_DIR) + "/DataRO/Demo/PVModules/Tarvik_TarvikDemo400M.pan", dosRead);
    mod->Read(s);
    if (!mod->IsValidModel()) mod->SetFullModele();
    return mod;
  }();
  return *m;
}

// 10 modules in series, 4 strings, an Isc spread of aIscPc % and a Voc spread of aVocPc %.
void SetUpStudy(TMismatch& m, double aIscPc, double aVocPc, uint64_t aSeed = 7) {
  m.SetPVModule(&DemoModule());
  m.NSerieM = 10;
  m.NParallM = 4;
  m.Seed = aSeed;
  m.Reseed();
  m.InitPVModuleCurves();
  m.ISCRMS = aIscPc / 100 * m.ISCEff;
  m.VocRMS = aVocPc / 100 * m.VocEff;
}

int Sum(const std::array<int, TMismatchStats::kBins>& a) { return std::accumulate(a.begin(), a.end(), 0); }

TEST(MismatchDraws, IdenticalModulesPutEveryDrawInTheFirstBin) {
  TMismatch m(nullptr, 50);
  SetUpStudy(m, 0, 0);
  TMismatchStats st;
  AddMismatchDraws(m, st, 20);
  EXPECT_EQ(st.Draws, 20);
  EXPECT_EQ(st.PLossBins[0], 20);
  EXPECT_EQ(st.ILossBins[0], 20) << st.MeanILoss();
  EXPECT_NEAR(st.MeanPLoss(), 0, 0.5);
  // Without spread the text column names no spread, and the resultant MPP is the nominal one.
  const TCurveSetContent c = MismatchResultContent(m);
  for (const std::string& line : c.ColumnLines) EXPECT_EQ(line.find(" = 0.00"), std::string::npos) << line;
  // The envelopes are heavy dotted; the two loss lines stand in bold, 6 mm under the powers, which 16 kW still
  // shows in W (the kilowatt comes from 20 kW on).
  ASSERT_GE(c.Channels.size(), 4u);
  EXPECT_EQ(c.Channels[2].Line, TContentLine::clDottedH);
  EXPECT_EQ(c.Channels[3].Line, TContentLine::clDottedH);
  const size_t n = c.ColumnLines.size();
  ASSERT_GE(n, 3u);
  ASSERT_EQ(c.ColumnLinesBold.size(), n);
  EXPECT_TRUE(c.ColumnLines[n - 2].starts_with(T("PowerLossAtMpp"))) << c.ColumnLines[n - 2];
  EXPECT_EQ(std::vector<bool>(c.ColumnLinesBold.end() - 3, c.ColumnLinesBold.end()), (std::vector<bool>{false, true, true}));
  ASSERT_EQ(c.ColumnGapsAftermm.size(), n - 2);
  EXPECT_EQ(c.ColumnGapsAftermm.back(), 6);
  EXPECT_TRUE(c.ColumnLines[n - 3].ends_with(" W")) << c.ColumnLines[n - 3];
  EXPECT_EQ(c.ColumnLines[n - 3].find("kW"), std::string::npos) << c.ColumnLines[n - 3];
  ASSERT_GE(c.Marks.size(), 2u);
  EXPECT_NEAR(c.Marks[1].At.X * c.Marks[1].At.Y, c.Marks[0].At.X * c.Marks[0].At.Y,
              0.005 * c.Marks[0].At.X * c.Marks[0].At.Y);
}

TEST(MismatchDraws, EachCallAddsItsDrawsAndASeedRepeatsThem) {
  TMismatch a(nullptr, 50), b(nullptr, 50);
  SetUpStudy(a, 5, 2);
  SetUpStudy(b, 5, 2);
  TMismatchStats sa, sb;
  AddMismatchDraws(a, sa, 20);
  // Drawing the statistics draws nothing more.
  (void)MismatchHistoContent(a, sa);
  const TCurveSetContent result = MismatchResultContent(a);
  EXPECT_EQ(sa.Draws, 20);
  // The spreads read "Isc: RMS = 0.xx A, i.e. 5.0%": absolute, then relative.
  int spreads = 0;
  for (const std::string& line : result.ColumnLines)
    if (line.starts_with(T("Isc", toCapital) + ":") || line.starts_with(T("Voc") + ":")) {
      ++spreads;
      EXPECT_NE(line.find(", " + T("IE") + " "), std::string::npos) << line;
    }
  EXPECT_EQ(spreads, 2);
  AddMismatchDraws(a, sa, 20);
  EXPECT_EQ(sa.Draws, 40);
  AddMismatchDraws(b, sb, 40);
  EXPECT_EQ(sb.PLossBins, sa.PLossBins);
  EXPECT_DOUBLE_EQ(sb.AccumPLoss, sa.AccumPLoss);
  // A 5 % current spread costs power on every draw; the loss stays within the bars.
  EXPECT_GT(sa.MeanPLoss(), 0.05);
  EXPECT_LT(sa.MeanPLoss(), 6);
  EXPECT_GE(Sum(sa.PLossBins), 30);
  // Another seed gives other draws.
  TMismatch c(nullptr, 50);
  SetUpStudy(c, 5, 2, 8);
  TMismatchStats sc;
  AddMismatchDraws(c, sc, 40);
  EXPECT_NE(sc.AccumPLoss, sa.AccumPLoss);
}

TEST(MismatchDraws, LossesOutsideTheBarsStillCount) {
  TMismatch m(nullptr, 50);
  SetUpStudy(m, 40, 0);
  TMismatchStats st;
  AddMismatchDraws(m, st, 20);
  EXPECT_EQ(st.Draws, 20);
  EXPECT_GT(st.MeanPLoss(), 6);
  EXPECT_LT(Sum(st.PLossBins), 20);
  // The bars' scale covers the largest bar.
  const TCurveSetContent h = MismatchHistoContent(m, st);
  ASSERT_EQ(h.Channels.size(), 2u);
  EXPECT_EQ(h.Channels[0].Points.size(), static_cast<size_t>(TMismatchStats::kBins + 1));
  EXPECT_DOUBLE_EQ(h.AxisX.ValMax, 6.0);
  // The study's own current-loss bins: six of 2 %, a scale over 12 %; the draws in both of the study's histograms.
  m.PasH = 2;
  m.NPasH = 6;
  st.Clear();
  AddMismatchDraws(m, st, 10);
  const TCurveSetContent h2 = MismatchHistoContent(m, st);
  ASSERT_EQ(h2.Channels.size(), 2u);
  ASSERT_EQ(h2.Channels[1].Points.size(), 7u);
  EXPECT_DOUBLE_EQ(h2.Channels[1].Points.back().X, 12.0);
  EXPECT_DOUBLE_EQ(h2.AxisX.ValMax, 12.0);
  ASSERT_TRUE(m.HistoPmpp && m.HistoVmpp);
  EXPECT_DOUBLE_EQ(m.HistoPmpp->SumBins() + m.HistoPmpp->AccInf + m.HistoPmpp->AccSup, 10);
  EXPECT_DOUBLE_EQ(m.HistoVmpp->SumBins() + m.HistoVmpp->AccInf + m.HistoVmpp->AccSup, 10);
}

TEST(MismatchDraws, LossesAgainstIdenticalUnitsAtOneVoltage) {
  // Unit: a straight I-V line from 10 A at 0 V to 0 A at 50 V, MPP 25 V x 5 A. Two in series: 250 W nominal, and
  // at 90 % of 50 V (45 V) two identical units give 5.5 A.
  TMismatch m(nullptr, 50);
  m.NSerieM = 2;
  m.NParallM = 1;
  m.VMaxMod = 25;
  m.IMaxMod = 5;
  m.CaractI_VPann = {{0, 50}, {10, 0}};
  // The array drawn: 9.5 A at 0 V down to 0 A at 100 V gives 5.225 A at 45 V; its MPP 237.5 W.
  m.CaractChamp = {{0, 100}, {9.5, 0}};
  m.PMaxRes = 237.5;
  TMismatchLoss l = MismatchLosses(m);
  EXPECT_NEAR(l.PNom, 250, 1e-9);
  EXPECT_NEAR(l.V90, 45, 1e-9);
  EXPECT_NEAR(l.PLossPc, 5, 1e-9);
  EXPECT_NEAR(l.ILossPc, 5, 1e-9);
  // Nothing nominal: divided by 0.1, never by 0.
  TMismatch empty(nullptr, 50);
  l = MismatchLosses(empty);
  EXPECT_EQ(l.PLossPc, 0);
  EXPECT_EQ(l.ILossPc, 0);
}

TEST(MismatchDraws, EnvelopesAreTwoRmsForNormalAndTheHalfWidthForSquare) {
  TMismatch m(nullptr, 50);
  SetUpStudy(m, 5, 0);
  m.GlobalPResult(false);
  for (const uint8_t kind : {uint8_t{1}, uint8_t{2}}) {
    m.DistribType = kind;
    const TCurveSetContent c = MismatchResultContent(m);
    const double k = kind == 1 ? 2 : 1;
    ASSERT_EQ(c.Channels.size(), 4u);
    // At 0 V (the second point of the unit curve is near it) the envelopes stand at (1 +- k x 5 %) of the mean.
    const double mean = c.Channels[1].Points[0].Y;
    EXPECT_NEAR(c.Channels[2].Points[0].Y, mean * (1 + k * 0.05), 1e-9);
    EXPECT_NEAR(c.Channels[3].Points[0].Y, mean * (1 - k * 0.05), 1e-9);
  }
}


// Identical modules lose nothing, whatever the array and the conditions: the resultant curve is then the curve of
// identical units, so both the power loss at the MPP and the current loss at 90 % of its voltage are 0 (a hand
// figure: no spread, no mismatch), while the nominal power stays that of the units, within the curve's resolution.
TEST(MismatchDraws, IdenticalModulesLoseNothingInAnyArray) {
  struct TCase {
    int32_t NSerie, NParall;
    double G, T;
    bool Cells;
  };
  const TCase cases[] = {{6, 3, 1000, 25, false}, {10, 4, 800, 50, false}, {1, 1, 1000, 25, false},
                         {20, 1, 400, 40, false}, {36, 2, 1000, 25, true}};
  for (const TCase& k : cases) {
    TMismatch m(nullptr, 50);
    m.SetPVModule(&DemoModule());
    m.NSerieM = k.NSerie;
    m.NParallM = k.NParall;
    m.GlobInc = k.G;
    m.TempPann = k.T;
    m.CellsGr = k.Cells;
    for (const uint8_t kind : {uint8_t{1}, uint8_t{2}}) {
      m.DistribType = kind;
      m.GlobalPResult(false);
      const TMismatchLoss l = MismatchLosses(m);
      EXPECT_NEAR(l.PLossPc, 0, 1e-9) << k.NSerie << "x" << k.NParall << " " << int(kind);
      EXPECT_NEAR(l.ILossPc, 0, 1e-9) << k.NSerie << "x" << k.NParall << " " << int(kind);
    }
    TPVModule mod;
    mod.CopyInst(DemoModule());
    const double unit = mod.MppPoint(k.G, k.T, 1, 1e-5).P / (k.Cells ? mod.NCelS * std::max(mod.NCelP, 1) : 1);
    EXPECT_NEAR(m.PMaxNom, unit * k.NSerie * k.NParall, 0.005 * unit * k.NSerie * k.NParall) << k.NSerie;
  }
  // A half-cut module (two strings of cells in parallel): one cell carries half the module's current, so 54 cells
  // in series make the module's power over two.
  TPVModule halfCut;
  TDOSStr f(std::string(TARVIK_SOURCE_DATA_DIR) + "/DataRO/Demo/PVModules/Tarvik_TarvikDemo410MH.pan", dosRead);
  ASSERT_TRUE(halfCut.Read(f).HasNoFatalError());
  if (!halfCut.IsValidModel()) halfCut.SetFullModele();
  ASSERT_EQ(halfCut.NCelP, 2);
  TMismatch cells(nullptr, 50);
  cells.SetPVModule(&halfCut);
  cells.CellsGr = true;
  cells.NSerieM = halfCut.NCelS;
  cells.NParallM = 1;
  cells.GlobInc = 1000;
  cells.TempPann = 25;
  cells.GlobalPResult(false);
  const double pModule = halfCut.MppPoint(1000, 25, 1, 1e-5).P;
  EXPECT_NEAR(cells.PMaxNom, pModule / 2, 0.01 * pModule);
  EXPECT_NEAR(MismatchLosses(cells).PLossPc, 0, 1e-9);
}

// The graph's plot: the summation unit by unit (stoppable at each unit, the string under way still put in
// parallel), its result only once summed, never a second summation inside the first.
TEST(MismatchPlot, SumsUnitByUnitStopsWhenAskedAndShowsTheResultOnceSummed) {
  TMismatch m(nullptr, 50);
  SetUpStudy(m, 3, 1);
  const double iscRms = m.ISCRMS;
  TMismatchPlot plot(m);
  EXPECT_EQ(plot.CalculEff, 0);
  EXPECT_TRUE(plot.Content.Channels.empty());
  int units = 0;
  bool nested = true;
  size_t whileSumming = 99;
  plot.UnitAdded = [&] {
    ++units;
    nested = plot.PaintIVSums();
    plot.PaintIVResult();  // nothing while summing
    whileSumming = plot.Content.Channels.size();
  };
  ASSERT_TRUE(plot.PaintIVSums());
  EXPECT_EQ(units, 40);
  EXPECT_FALSE(nested);
  EXPECT_EQ(whileSumming, 40u);
  EXPECT_EQ(plot.CalculEff, 1);
  EXPECT_DOUBLE_EQ(m.ISCRMS, iscRms);  // the spread the user set
  // Near the identical units' power (the drawn factors' mean is not exactly 1).
  const double p1 = m.PMaxRes;
  EXPECT_NEAR(p1, m.PMaxNom, 0.05 * m.PMaxNom);
  plot.PaintIVResult();
  EXPECT_EQ(plot.Content.Channels.size(), 4u);
  // Stopped after the 12th unit (the second unit of the second string): that string still goes in parallel.
  plot.UnitAdded = [&] { ++units; };
  units = 0;
  plot.Interrupted = [&] { return units == 12; };
  EXPECT_FALSE(plot.PaintIVSums());
  EXPECT_EQ(units, 12);
  EXPECT_EQ(plot.Content.Channels.size(), 12u);
  EXPECT_EQ(plot.CalculEff, 1);
  EXPECT_NE(m.PMaxRes, p1);
  EXPECT_GT(m.PMaxRes, 0);
  EXPECT_LT(m.PMaxRes, 0.5 * m.PMaxNom);  // one whole string of the four, two units of the next
}

// The histogram's plot adds configurations only when asked; its statistics outlive it.
TEST(MismatchPlot, TheHistogramAddsTwentyDrawsOnlyWhenAsked) {
  TMismatch m(nullptr, 50);
  SetUpStudy(m, 3, 1);
  TMismatchStats stats;
  {
    TMismatchHisto histo(m, stats);
    EXPECT_EQ(stats.Draws, 0);
    histo.AddDraws();
    EXPECT_EQ(stats.Draws, 20);
    histo.AddDraws();
    EXPECT_EQ(stats.Draws, 40);
    ASSERT_FALSE(histo.Content.ColumnLines.empty());
    EXPECT_NE(histo.Content.ColumnLines.front().find("40"), std::string::npos);
  }
  EXPECT_EQ(stats.Draws, 40);
}

}  // namespace
}  // namespace tarvik
