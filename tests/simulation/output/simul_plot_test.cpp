// Simulation plots: bins, predefined definitions by system kind, the preparation before a run, the collection of a
// step, and the stored form.
#include "simulation/output/simul_plot.h"

#include <gtest/gtest.h>

#include "meteo/meteo.h"
#include "simvars/var_context.h"
#include "simvars/var_simul.h"
#include "simvars/var_simul_list.h"
#include "util/files/dos_str.h"
#include "util/text/dates.h"

namespace tarvik {
namespace {

using enum tPlotType;
using enum tPlotDefault;

TSimulPlotContext Grid() {
  TSimulPlotContext c;
  c.SystemKind = stGrid;
  c.HasArray = true;
  c.PNomPVkW = 10;
  c.UNomArray = 600;
  return c;
}

TEST(SimulPlot, BinCountsStayWithinOneTo4000) {
  TSimulPlot p;
  p.PlotType = ptHisto;
  p.BinDeb = 0;
  p.BinLarg = 10;
  p.NValRes = 100;  // 0 .. 1000
  struct Case {
    int NBins;
    int Expected;
  } cases[] = {{0, 1}, {5000, 4000}, {50, 50}};
  for (const Case& c : cases) {
    p.SetNBins(c.NBins);
    EXPECT_EQ(p.GetNBins(), c.Expected);
    EXPECT_NEAR(p.GetBinEnd(), 1000, 1e-9);
  }
  p.SetBinWidth(0);  // taken as 1e-9: as many bins as allowed
  EXPECT_EQ(p.GetNBins(), 4000);
  EXPECT_NEAR(p.GetBinEnd(), 1000, 1e-9);
  p.SetBinStart(200);
  EXPECT_NEAR(p.GetBinEnd(), 1000, 1e-9);
  EXPECT_NEAR(p.GetBinWidth(), 0.2, 1e-12);
}

TEST(SimulPlot, PredefinedPlotAppliesOnlyToItsSystemKinds) {
  TSimulPlotContext battery = Grid();
  battery.SystemKind = stBattery;
  TSimulPlot fresh;
  fresh.SetDefaultPlot(pdDistrESyst, battery);
  // A new plot takes the definition and the grid bit, whatever the variant.
  EXPECT_FALSE(fresh.Comment.empty());
  EXPECT_EQ(fresh.PlotType, ptHisto);
  EXPECT_EQ(fresh.VarX, viEUseful);
  EXPECT_NE(fresh.Calcul & (1u << 1), 0u);
  EXPECT_TRUE(fresh.ShowOnReport);
  // Defined again for a stand-alone variant, the grid-only plot loses its title and keeps its fields.
  fresh.VarX = viE_Grid;
  fresh.SetDefaultPlot(pdDistrESyst, battery);
  EXPECT_TRUE(fresh.Comment.empty());
  EXPECT_EQ(fresh.VarX, viE_Grid);
}

TEST(SimulPlot, DefaultBinsOfAnArrayPowerHistogram) {
  TSimulPlot p;
  TSimulPlotContext c = Grid();
  p.SetDefaultPlot(pdDistrEArray, c);
  // 10 kWp above 5 kW: kW bins, 200 of them, the nice step above 10 / 200 x 1.2 = 0.06 is 0.1.
  EXPECT_EQ(p.UnitX, uikW);
  EXPECT_EQ(p.GetNBins(), 200);
  EXPECT_NEAR(p.GetBinWidth(), 0.1, 1e-12);
  c.PNomPVkW = 3;  // 3000 W / 200 x 1.2 = 18 W: 20 W bins
  p.SetDefaultBins(pdDistrEArray, c);
  EXPECT_EQ(p.UnitX, uiW);
  EXPECT_NEAR(p.GetBinWidth(), 20, 1e-9);
}

TEST(SimulPlotSet, EachSystemKindGetsItsPredefinedPlots) {
  const struct {
    tSystemType Kind;
    size_t Count;
  } cases[] = {{stGrid, 14}, {stDCGrid, 11}, {stBattery, 11}, {stPumping, 13}};
  for (const auto& c : cases) {
    TSimulPlotSet set;
    TSimulPlotContext ctx = Grid();
    ctx.SystemKind = c.Kind;
    set.SetSimulPlotDefault(ctx, nullptr);
    EXPECT_EQ(set.Plots.size(), c.Count) << SystemTypeStr(c.Kind);
    // Installing again adds nothing.
    set.SetSimulPlotDefault(ctx, nullptr);
    EXPECT_EQ(set.Plots.size(), c.Count);
  }
}

// A predefined plot that names no X variable or no X unit leaves the plot's own as they were (here without an
// array, so that no default bins set the unit afterwards).
TEST(SimulPlot, APredefinedPlotKeepsTheXItDoesNotName) {
  const struct {
    tPlotDefault Value;
    tSystemType Kind;
    TVarIdent X;
    tUnitIdent UnitX;
  } cases[] = {{pdDistrSOC, stBattery, viGlobHor, uiRatio},
               {pdDistrEArray, stGrid, viEArray, uiW},
               {pdDistrESyst, stGrid, viEUseful, uiW},
               {pdClassESystH, stGrid, viEUseful, uiW},
               {pdESystDay, stGrid, viGlobHor, uiW}};
  for (const auto& c : cases) {
    TSimulPlotContext ctx = Grid();
    ctx.SystemKind = c.Kind;
    ctx.HasArray = false;
    TSimulPlot p;
    p.VarX = viGlobHor;
    p.UnitX = uiW;
    p.SetDefaultPlot(c.Value, ctx);
    EXPECT_EQ(p.VarX, c.X) << PlotDefaultStr(c.Value);
    EXPECT_EQ(p.UnitX, c.UnitX) << PlotDefaultStr(c.Value);
  }
}

TEST(SimulPlot, EnumerationTextsWithoutTheirPrefix) {
  EXPECT_EQ(PlotTypeStr(tPlotType::ptHistoClass), "HistoClass");
  EXPECT_EQ(StrToPlotType("VarNorm"), tPlotType::ptVarNorm);
  EXPECT_EQ(StrToPlotType("NoSuchKind"), tPlotType::ptNone);
  EXPECT_EQ(PlotDefaultStr(tPlotDefault::pdDistrSOC), "DistrSOC");
  EXPECT_EQ(StrToPlotDefault("I_OFlowD"), tPlotDefault::pdI_OFlowD);
  EXPECT_EQ(StrToPlotDefault(""), tPlotDefault::pdNone);
}

// A plot made for the variant starts within the project's meteo file: its null dates become the file's own.
TEST(SimulPlotSet, ANewPredefinedPlotTakesTheMeteoFilesDates) {
  TMeteo meteo;
  meteo.DateDebF = TDate{90, 1, 1, 0, 0, 0};
  meteo.DateFinF = TDate{90, 12, 31, 23, 0, 0};
  TSimulPlotSet set;
  TSimulPlotContext ctx = Grid();
  ctx.Meteo = &meteo;
  set.SetSimulPlotDefault(ctx, nullptr);
  ASSERT_FALSE(set.Plots.empty());
  for (const auto& p : set.Plots) {
    EXPECT_EQ(CompareTDate(p->DateDebP, meteo.DateDebF, 5), 0) << PlotDefaultStr(p->PlotDefault);
    EXPECT_EQ(CompareTDate(p->DateFinP, meteo.DateFinF, 5), 0) << PlotDefaultStr(p->PlotDefault);
  }
}

class TYear : public TVarOwnerContext {
 public:
  bool IsMeteo() const override { return true; }
  bool HasPeriod() const override { return true; }
  TDate PeriodBegin() const override { return TDate{23, 1, 1, 0, 0, 0}; }
  TDate PeriodEnd() const override { return TDate{24, 12, 31, 23, 0, 0}; }
};

TEST(SimulPlot, PreparationClipsTheDatesAndLimitsTheValues) {
  TYear owner;
  TVarSimulList list(&owner);
  TSimulPlot p;
  p.PlotType = ptTimeEvol;
  p.VarAccP = vaHour;
  p.VarY = viGlobHor;
  p.DateDebP = TDate{22, 6, 1, 0, 0, 0};   // before the run
  p.DateFinP = TDate{25, 6, 1, 0, 0, 0};   // after it
  const TDate beg{23, 1, 1, 0, 0, 0}, end{24, 12, 31, 23, 0, 0};
  p.InitForSimul(list, Grid(), beg, end);
  EXPECT_EQ(p.DateDebP, beg);
  // Two years of hours: the end moves back by whole days until at most 10900 values are reserved.
  EXPECT_LE(p.NValRes, kSimulPlotMaxValues);
  EXPECT_GT(p.NValRes, kSimulPlotMaxValues - 24);
  EXPECT_EQ(p.DateFinP.Hour, 23);
  EXPECT_EQ(p.ValY.size(), static_cast<size_t>(p.NValRes));
  // A start that is not before the end after clipping takes the whole run.
  p.DateDebP = TDate{24, 12, 31, 23, 0, 0};
  p.DateFinP = TDate{22, 1, 1, 0, 0, 0};
  p.VarAccP = vaDay;
  p.InitForSimul(list, Grid(), beg, end);
  EXPECT_EQ(p.DateDebP, beg);
  EXPECT_EQ(p.DateFinP, end);
  EXPECT_EQ(p.NValRes, 731);
}

// Two days of hours with a global of 10 x the hour of the day (W/m2, as MJ/m2 for the hour).
struct TTwoDays {
  TYear Owner;
  TVarSimulList List{&Owner};
  TTwoDays() {
    List.DateBeg = TDate{23, 1, 1, 0, 0, 0};
    List.DateEnd = TDate{23, 1, 2, 23, 0, 0};
    List.CreateAndAddVarSimul(viGlobHor, vaHour, vsSimul, smSimul);
    List.InitSimulData(smSimul);
  }
  // Feeds the hours to the plot as a run does: the hour's value stored, then the plot collects.
  void Run(TSimulPlot& p) {
    p.InitForSimul(List, Grid(), List.DateBeg, List.DateEnd);
    TVarSimul& g = *List.VarSimulByIdent(viGlobHor);
    for (int h = 1; h <= 48; ++h) {
      List.DateSim = List.DateBeg;
      TDateAddHours(List.DateSim, h - 1);
      List.NoValHSim = h;
      List.NoValDSim = (h - 1) / 24 + 1;
      List.DayEnd = List.DateSim.Hour == 23;
      g.ValHSim() = 10.0 * List.DateSim.Hour * 0.0036;
      List.SimulAccum(vaHour);
      if (List.DayEnd) {
        List.NormAverages(vaDay);
        List.SimulAccum(vaDay);
      }
      ASSERT_TRUE(p.AccumValues(List).HasNoErrorOrWarning());
      List.RAZValSimul(kDefaultDate);
    }
  }
};

TEST(SimulPlot, DailyPlotCollectsAtTheEndOfEachDayOnly) {
  TTwoDays d;
  TSimulPlot p;
  p.PlotType = ptTimeEvol;
  p.VarAccP = vaDay;
  p.VarY = viGlobHor;
  p.UnitY = uikWh_m2;
  d.Run(p);
  ASSERT_EQ(p.NValAcc, 2);
  // 10 x (0 + 1 + ... + 23) = 2760 Wh/m2 a day.
  EXPECT_NEAR(p.GetYVal(1), 2.76, 1e-4);
  EXPECT_NEAR(p.GetYVal(2), 2.76, 1e-4);
  EXPECT_EQ(p.GetYVal(3), 0.0);
}

TEST(SimulPlot, HistogramCountsOnlyValuesAboveItsThreshold) {
  TTwoDays d;
  TSimulPlot p;
  p.PlotType = ptHisto;
  p.VarAccP = vaHour;
  p.VarX = viGlobHor;
  p.UnitX = uiW_m2;
  p.BinDeb = 0;
  p.BinLarg = 50;
  p.NValRes = 6;
  p.SeuilAcc = 100;  // the hour at 100 W/m2 is not counted, the one at 110 is
  d.Run(p);
  ASSERT_NE(p.Histo, nullptr);
  p.Histo->Statistiques();
  // Hours 11 .. 23 of each day: 13 values a day.
  EXPECT_NEAR(p.Histo->SumBins(), 26, 1e-9);
}

// An hourly scatter takes both values of every hour until its reserved values are full; a plot without a step
// collects nothing.
TEST(SimulPlot, ScatterCollectsEveryHourUpToWhatItReserved) {
  TTwoDays d;
  TSimulPlot p;
  p.PlotType = ptScatter;
  p.VarAccP = vaHour;
  p.VarX = viGlobHor;
  p.UnitX = uiW_m2;
  p.VarY = viGlobHor;
  p.UnitY = uikWh_m2;
  p.DateDebP = TDate{23, 1, 1, 0, 0, 0};
  p.DateFinP = TDate{23, 1, 2, 23, 0, 0};
  d.Run(p);
  ASSERT_EQ(p.NValRes, 48);
  ASSERT_EQ(p.NValAcc, 48);
  // Value 40 is hour 15 of the second day: 150 W/m2, 0.15 kWh/m2.
  EXPECT_NEAR(p.GetXVal(40), 150, 1e-6);
  EXPECT_NEAR(p.GetYVal(40), 0.15, 1e-6);
  // One step more than the run reserved is an error and stores nothing.
  EXPECT_TRUE(p.AccumValues(d.List).HasErrorOrWarning());
  EXPECT_EQ(p.NValAcc, 48);
  EXPECT_TRUE(p.AccumScatterValues(d.List).HasErrorOrWarning());
  TSimulPlot none;
  none.PlotType = ptTimeEvol;
  none.VarY = viGlobHor;
  none.DateDebP = p.DateDebP;
  none.DateFinP = p.DateFinP;
  ASSERT_EQ(none.VarAccP, vaNone);
  d.Run(none);
  EXPECT_EQ(none.NValAcc, 0);
}

// A step of none is not written: a plot without one (a loss diagram) reads back without one, while a plot
// written with the hourly step (as every plot was, the loss diagram too) reads back hourly.
TEST(SimulPlot, AStoredPlotWithoutStepReadsBackWithout) {
  TSimulPlot loss;
  loss.SetDefaultPlot(pdLossDiagr, Grid());
  ASSERT_EQ(loss.PlotDefault, pdLossDiagr);
  auto out = TDOSStr::FromString({}, dosCreate);
  loss.Write(*out);
  std::string text = out->Text();
  EXPECT_EQ(text.find("VarAccP"), std::string::npos) << text;
  TSimulPlot back;
  auto in = TDOSStr::FromString(text);
  ASSERT_FALSE(back.Read(*in).HasFatalError());
  EXPECT_EQ(back.PlotDefault, pdLossDiagr);
  EXPECT_EQ(back.VarAccP, vaNone);
  // The same plot as written before, with its hourly step.
  const size_t at = text.find("PlotDefault=");
  ASSERT_NE(at, std::string::npos);
  const std::string indent = text.substr(text.rfind('\n', at) + 1, at - text.rfind('\n', at) - 1);
  text.insert(at - indent.size(), indent + "VarAccP=Hour\r\n");
  TSimulPlot older;
  auto in2 = TDOSStr::FromString(text);
  ASSERT_FALSE(older.Read(*in2).HasFatalError());
  EXPECT_EQ(older.VarAccP, vaHour) << text;
  EXPECT_EQ(older.PlotDefault, pdLossDiagr);
}

TEST(SimulPlot, StoredFormKeepsTheDefinitionAndTheValues) {
  TSimulPlot a;
  a.Comment = "Daily global";
  a.PlotType = ptScatter;
  a.VarAccP = vaDay;
  a.VarX = viGlobInc;
  a.VarY = viE_Grid;
  a.UnitX = uikWh_m2_d;
  a.UnitY = uikWh_d;
  a.PlotDefault = pdI_O;
  a.NValRes = 2;
  a.NValAcc = 2;
  a.ValX = {5.25, 6.5};
  a.ValY = {40.125, 51};
  a.SetValuesPresent(true);
  auto out = TDOSStr::FromString({}, dosCreate);
  a.Write(*out);
  const std::string text = out->Text();
  EXPECT_NE(text.find("PlotType=Scatter"), std::string::npos) << text;
  EXPECT_NE(text.find("VarY=E_Grid"), std::string::npos) << text;
  EXPECT_NE(text.find("PlotDefault=I_O"), std::string::npos) << text;
  TSimulPlot b;
  auto in = TDOSStr::FromString(text);
  ASSERT_FALSE(b.Read(*in).HasFatalError());
  EXPECT_EQ(b.Comment, a.Comment);
  EXPECT_EQ(b.PlotType, ptScatter);
  EXPECT_EQ(b.VarAccP, vaDay);
  EXPECT_EQ(b.GetVarY(), viE_Grid);
  EXPECT_EQ(b.GetVarX(), viGlobInc);
  EXPECT_EQ(b.GetXUnit(), uikWh_m2_d);
  EXPECT_EQ(b.NValAcc, 2);
  ASSERT_EQ(b.ValY.size(), 2u);
  EXPECT_NEAR(b.GetYVal(1), 40.125, 1e-9);
  EXPECT_EQ(b.Compare(a) & ~8u, 0u);
  // A file older than 7.3.0 shows its input-output diagram on the report.
  std::string old = text;
  const size_t v = old.find("Version=");
  ASSERT_NE(v, std::string::npos);
  old.replace(v, old.find('\n', v) - v, "Version=7.2.0");
  TSimulPlot c;
  auto in2 = TDOSStr::FromString(old);
  ASSERT_FALSE(c.Read(*in2).HasFatalError());
  EXPECT_TRUE(c.ShowOnReport);
}

}  // namespace
}  // namespace tarvik
