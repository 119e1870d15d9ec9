// A project saved, closed and reopened is the project the user left: the results it stores come back with every
// figure the run derived from them (the performance ratio, the normalised productions and losses, the loss tree),
// after the project is opened again and after switching variants in one session, for each variant of the demo; and
// the bifacial gain ratio the results window shows is the run's own, with or without a storage.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <memory>
#include <string>
#include <vector>

#include <QDir>
#include <QString>

#include <gtest/gtest.h>

#include "project/economics/eco_evaluation.h"
#include "project/economics/eco_variant_source.h"
#include "base/objects/obj_pv.h"
#include "project/needs/user_needs.h"
#include "project/system/grid_storage.h"
#include "project/system/system.h"
#include "project/variant/vcalcul.h"
#include "simulation/engine/simulate_variant.h"
#include "simulation/engine/variant_source.h"
#include "simvars/var_simul_list.h"
#include "ui/report/report_options_rules.h"
#include "ui/session/project_session.h"
#include "saved_files.h"
#include "ui_test_app.h"

namespace tarvik::ui {
namespace {

// What the run leaves a session showing: the yearly values of the variables derived from the stored ones (each
// computed from its associates, none stored in the file), the summary's yearly figures and the loss tree, each line
// a label and its figures.
struct TShownLine {
  std::string Label;
  std::vector<double> Figures;
};
struct TShownResults {
  std::vector<double> Derived;
  std::vector<TShownLine> Yearly;
  std::vector<TShownLine> Losses;
  size_t Plots = 0;
};

const std::vector<TVarIdent> kDerived = {viPR, viYf, viYa, viLc, viLs, viYr};

TShownLine Line(const std::vector<std::string>& aCells) {
  TShownLine l;
  for (const std::string& c : aCells) {
    char* end = nullptr;
    const double x = std::strtod(c.c_str(), &end);
    if (!c.empty() && end != nullptr && *end == 0)
      l.Figures.push_back(x);
    else
      l.Label += c + ";";
  }
  return l;
}

TShownResults Shown(const TProjectSession& aSession) {
  TShownResults r;
  TVarSimulList& L = *aSession.Variant()->VarList;
  for (TVarIdent v : kDerived) r.Derived.push_back(L.ValueN(v, 14, vaYear, uiNone, 1.0));
  for (const TYearlyValue& y : aSession.Yearly()) r.Yearly.push_back(Line({y.Name, y.Value, y.Unit}));
  for (const auto& row : aSession.LossTree()) r.Losses.push_back(Line(row));
  r.Plots = aSession.ResultPlots().size();
  return r;
}

// The file keeps the monthly values with five significant digits: a figure read back agrees with the run's to
// that, or to the last decimal shown.
bool Agree(double aRun, double aBack, double aShownStep = 0.0) {
  return std::fabs(aRun - aBack) <= std::max(1.5e-4 * std::fabs(aRun), 1.01 * aShownStep);
}

void ExpectSameLines(const std::vector<TShownLine>& aRun, const std::vector<TShownLine>& aBack, const char* aWhat) {
  ASSERT_EQ(aBack.size(), aRun.size()) << aWhat;
  for (size_t i = 0; i < aRun.size(); ++i) {
    EXPECT_EQ(aBack[i].Label, aRun[i].Label) << aWhat;
    ASSERT_EQ(aBack[i].Figures.size(), aRun[i].Figures.size()) << aWhat << " " << aRun[i].Label;
    for (size_t k = 0; k < aRun[i].Figures.size(); ++k)
      EXPECT_TRUE(Agree(aRun[i].Figures[k], aBack[i].Figures[k], 0.01))
          << aWhat << " " << aRun[i].Label << ": " << aRun[i].Figures[k] << " read back as " << aBack[i].Figures[k];
  }
}

void ExpectSame(const TShownResults& aRun, const TShownResults& aBack, const std::string& aWhen) {
  SCOPED_TRACE(aWhen);
  ASSERT_EQ(aBack.Derived.size(), aRun.Derived.size());
  for (size_t i = 0; i < kDerived.size(); ++i) {
    EXPECT_GT(aRun.Derived[i], 0.0) << VarIdentToStr(kDerived[i]);
    // The two losses are differences of yields (Lc = Yr - Ya, Ls = Ya - Yf): they are known to the yields' own
    // precision, not to five digits of themselves.
    const bool difference = kDerived[i] == viLc || kDerived[i] == viLs;
    const double step = difference ? 1.5e-4 * std::fabs(aRun.Derived[kDerived.size() - 1]) : 0.0;
    EXPECT_TRUE(Agree(aRun.Derived[i], aBack.Derived[i], step))
        << VarIdentToStr(kDerived[i]) << ": " << aRun.Derived[i] << " read back as " << aBack.Derived[i];
  }
  ExpectSameLines(aRun.Yearly, aBack.Yearly, "yearly");
  ExpectSameLines(aRun.Losses, aBack.Losses, "loss tree");
  EXPECT_EQ(aBack.Plots, aRun.Plots);
}

class ReopenedProject : public ::testing::Test {
 protected:
  void SetUp() override {
    tarvik_testing::EnsureUiApp();
    Projects = tarvik_testing::CopyDemoTree(QStringLiteral("reopened_demo"));
  }
  std::string Prj(const char* aName) const { return QDir(Projects).filePath(QString::fromLatin1(aName)).toStdString(); }
  QString Projects;
};

// The demo's grid variant simulated and saved: opened again in a new session, the results window's figures are
// those of the run; and so after loading another variant and this one again in that session.
TEST_F(ReopenedProject, StoredResultsComeBackWithTheFiguresTheRunDerived) {
  const std::string prj = Prj("Greensboro_Demo.PRJ");
  TShownResults run;
  std::vector<TReportPlotEntry> runPlots;
  {
    TProjectSession s;
    ASSERT_TRUE(s.Open(prj).HasNoFatalError());
    ASSERT_TRUE(s.Simulate({}).HasNoFatalError());
    run = Shown(s);
    runPlots = ReportOptionsStateOf({.Variant = s.Variant()}).Plots;
    ASSERT_TRUE(s.Save().HasNoFatalError());
  }
  TProjectSession back;
  ASSERT_TRUE(back.Open(prj).HasNoFatalError());
  ASSERT_TRUE(back.HasResults());
  ExpectSame(run, Shown(back), "reopened");
  // The report's predefined graphs, as its options offer them.
  EXPECT_EQ(ReportOptionsStateOf({.Variant = back.Variant()}).Plots, runPlots);

  ASSERT_GT(back.VariantFiles().size(), 1u);
  ASSERT_TRUE(back.SelectVariant(1).HasNoFatalError());
  ASSERT_TRUE(back.SelectVariant(0).HasNoFatalError());
  ASSERT_TRUE(back.HasResults());
  ExpectSame(run, Shown(back), "another variant, then this one");
}

using tarvik_testing::LinesThatDiffer;
std::string FileText(const std::string& aPath) { return tarvik_testing::SavedFileText(aPath); }

// The dashboard's lights: each area's severity and message.
std::vector<std::string> Lights(const TProjectSession& aSession) {
  std::vector<std::string> out;
  for (const TAreaStatus& a : aSession.AreaStatus())
    out.push_back(a.Area + ": " + std::to_string(a.Severity) + " " + a.Message);
  return out;
}

// A project simulated and saved, then reopened and saved without an edit: each of its files is written as it was,
// its stored results too; reopened, its areas have the lights they had, and simulated again it gives the yearly
// balance of its first run (grid, stand-alone and pumping).
TEST_F(ReopenedProject, ASecondSaveWithoutAnEditWritesTheFilesAgain) {
  for (const char* name : {"Greensboro_Demo", "Greensboro_StandAlone", "Greensboro_Pumping"}) {
    SCOPED_TRACE(name);
    const std::string prj = Prj((std::string(name) + ".PRJ").c_str());
    const std::string vc0 = Prj((std::string(name) + ".VC0").c_str());
    std::vector<std::string> lights;
    std::vector<TShownLine> yearly;
    {
      TProjectSession s;
      ASSERT_TRUE(s.Open(prj).HasNoFatalError());
      ASSERT_TRUE(s.Simulate({}).HasNoFatalError());
      lights = Lights(s);
      yearly = Shown(s).Yearly;
      ASSERT_TRUE(s.Save().HasNoFatalError());
    }
    const std::string firstPrj = FileText(prj), firstVc = FileText(vc0);
    ASSERT_NE(firstVc.find("VarList"), std::string::npos);
    {
      TProjectSession s;
      ASSERT_TRUE(s.Open(prj).HasNoFatalError());
      ASSERT_TRUE(s.HasResults());
      EXPECT_EQ(Lights(s), lights);
      ASSERT_TRUE(s.Save().HasNoFatalError());
    }
    EXPECT_EQ(LinesThatDiffer(firstPrj, FileText(prj)), "");
    EXPECT_EQ(LinesThatDiffer(firstVc, FileText(vc0)), "");
    TProjectSession again;
    ASSERT_TRUE(again.Open(prj).HasNoFatalError());
    ASSERT_TRUE(again.Simulate({}).HasNoFatalError());
    std::vector<TShownLine> rerun = Shown(again).Yearly;
    ASSERT_EQ(rerun.size(), yearly.size());
    for (size_t i = 0; i < yearly.size(); ++i) {
      EXPECT_EQ(rerun[i].Label, yearly[i].Label);
      EXPECT_EQ(rerun[i].Figures, yearly[i].Figures) << yearly[i].Label;
    }
  }
}

double NetPresentValue(TVCalcul& aVariant) {
  TEcoVariantSource source(&aVariant);
  TEcoEvaluation e(&source);
  EXPECT_FALSE(e.FromBlock(aVariant.EcoEvaluation, aVariant.GetVersion()).HasFatalError());
  e.UpdateResults();
  return e.NPV();
}

// The demo's economic evaluation reopened: its net present value (summed from the stored hourly results) is the
// run's, and a new run's (the command line's), to a fraction of a cent; coded at 1 Wh an hour it was 2.7 cents off.
TEST_F(ReopenedProject, TheEconomicsOfTheStoredResultsAreTheRunsToTheCent) {
  const std::string prj = Prj("Greensboro_Demo.PRJ");
  double run = 0;
  {
    TProjectSession s;
    ASSERT_TRUE(s.Open(prj).HasNoFatalError());
    ASSERT_TRUE(s.Simulate({}).HasNoFatalError());
    ASSERT_FALSE(s.Variant()->EcoEvaluation.IsEmpty());
    run = NetPresentValue(*s.Variant());
    ASSERT_TRUE(s.Save().HasNoFatalError());
  }
  TProjectSession back;
  ASSERT_TRUE(back.Open(prj).HasNoFatalError());
  ASSERT_TRUE(back.HasResults());
  EXPECT_NEAR(NetPresentValue(*back.Variant()), run, 0.005);
  TVariantRunSource source;
  ASSERT_TRUE(SimulateVariant(*back.Variant(), source, {}).Simulated());
  EXPECT_NEAR(NetPresentValue(*back.Variant()), run, 0.005);
}

// Each variant of the demo's grid project simulated and saved in its turn: reopened, each holds its results, which
// the results window shows (the dashboard's Results button follows HasResults), with the run's yearly figures.
TEST_F(ReopenedProject, EveryGridVariantSavedWithItsResultsOffersThemAgain) {
  const std::string prj = Prj("Greensboro_Demo.PRJ");
  std::vector<std::vector<TShownLine>> runs;
  size_t variants = 0;
  {
    TProjectSession s;
    ASSERT_TRUE(s.Open(prj).HasNoFatalError());
    variants = s.VariantFiles().size();
    ASSERT_GE(variants, 3u);
    for (size_t i = 0; i < variants; ++i) {
      SCOPED_TRACE(s.VariantFiles()[i]);
      ASSERT_TRUE(s.SelectVariant(static_cast<int>(i)).HasNoFatalError());
      ASSERT_TRUE(s.Simulate({}).HasNoFatalError());
      runs.push_back(Shown(s).Yearly);
      ASSERT_TRUE(s.Save().HasNoFatalError());
    }
  }
  TProjectSession back;
  ASSERT_TRUE(back.Open(prj).HasNoFatalError());
  for (size_t i = 0; i < variants; ++i) {
    SCOPED_TRACE(back.VariantFiles()[i]);
    ASSERT_TRUE(back.SelectVariant(static_cast<int>(i)).HasNoFatalError());
    ASSERT_TRUE(back.Variant()->HasValidResults());
    ASSERT_TRUE(back.HasResults()) << "the file holds results the window does not offer";
    ExpectSameLines(runs[i], Shown(back).Yearly, "yearly");
  }
}


// The value of aName on the yearly line `tarvik-cli simulate --vars` prints for aPrj's variant file VC<aVariant>.
double CliVar(const std::string& aPrj, int aVariant, const char* aVars, const char* aName) {
  const tarvik_testing::TCliRun r = tarvik_testing::RunCli(
      {QStringLiteral("simulate"), QString::fromStdString(aPrj), QStringLiteral("--variant"), QString::number(aVariant),
       QStringLiteral("--vars"), QLatin1String(aVars)}, true);
  const std::optional<QString> v = tarvik_testing::CliColumnValue(r.Text, QLatin1String(aName));
  EXPECT_TRUE(v.has_value()) << aName << "\n" << r.Text;
  return v ? v->toDouble() : -1;
}

// The demo's bifacial sheds, without and with a storage serving a constant 0.8 kW load (self-consumption on the
// demo's lithium pack): the results window's bifacial gain ratio is the performance ratio brought back to the front
// side's irradiance, PR / (1 + (GlobBak + BackShd) / GlobInc), from the run's own variables as the command line
// prints them for the saved project; and on the same array both ratios differ only by what the storage takes
// (0.795 with the storage, 0.832 without; it had read 0.246 with it, the user's energy left out of the ratio).
TEST_F(ReopenedProject, TheBifacialGainRatioIsTheRunsOwnWithOrWithoutStorage) {
  const std::string prj = Prj("Greensboro_Demo.PRJ");
  constexpr int kBifacial = 1, kBifacialFile = 2;  // the second variant, Greensboro_Demo.VC2
  constexpr const char* kVars = "PR,GlobInc,GlobBak,BackShd";
  double ratio[2] = {0, 0};
  for (int storage = 0; storage < 2; ++storage) {
    SCOPED_TRACE(storage ? "with storage" : "without storage");
    {
      TProjectSession s;
      ASSERT_TRUE(s.Open(prj).HasNoFatalError());
      ASSERT_TRUE(s.SelectVariant(kBifacial).HasNoFatalError());
      TVCalcul& v = *s.Variant();
      if (storage) {
        ASSERT_NE(v.UserNeeds, nullptr);
        v.UserNeeds->LoadType = ltConstant;
        v.UserNeeds->ChargeCte = 0.8;
        std::unique_ptr<TObjPV> b;
        ASSERT_TRUE(ReadObjetPV(pvBattery, QDir(Projects).filePath(QStringLiteral("../Batteries/Tarvik_DemoLFP51_2V100Ah.BTR")).toStdString(), b)
                        .HasNoFatalError());
        b->SetParentObj(v.Systeme.get());
        v.Systeme->Batterie = std::move(b);
        v.Systeme->NomFBattery = "Tarvik_DemoLFP51_2V100Ah.BTR";
        v.Systeme->NBattSerie = 1;
        v.Systeme->NBattParall = 4;
        // As the storage dialog sets them.
        v.Systeme->SetBit(kSysBitGridStorage, true);
        v.Systeme->SetBit(kSysBitBattery, true);
        v.GridStorage = std::make_unique<TGridStorage>(&v);
        v.GridStorage->Strategy = gsSelfConsumption;
        v.GridStorage->CheckChargingStrategy();
        v.GridStorage->PMaxCharge = 2.5;
        v.GridStorage->PMaxDisch = 1.0;
        (void)v.GridStorage->Transfer_To_Controllers();
        s.SetModified();
      }
      ASSERT_TRUE(s.Simulate({}).HasNoFatalError());
      ratio[storage] = v.GetBifacialPR();
      ASSERT_TRUE(s.Save().HasNoFatalError());
    }
    const double pr = CliVar(prj, kBifacialFile, kVars, "PR"), g = CliVar(prj, kBifacialFile, kVars, "GlobInc"),
                 back = CliVar(prj, kBifacialFile, kVars, "GlobBak"), shd = CliVar(prj, kBifacialFile, kVars, "BackShd");
    ASSERT_GT(g, 0);
    EXPECT_GT(back, 0.02 * g);
    EXPECT_NEAR(ratio[storage], pr / (1 + (back + shd) / g), 0.002) << "PR " << pr;
  }
  EXPECT_GT(ratio[1], 0.85 * ratio[0]) << ratio[1] << " with storage, " << ratio[0] << " without";
  EXPECT_LE(ratio[1], ratio[0] + 0.002);
}

}  // namespace
}  // namespace tarvik::ui

