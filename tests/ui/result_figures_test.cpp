// The results window's figures say what the main results, the tables and the command line say:
//  - a grid project whose storage serves the user's load (the demo's grid variant, its lithium pack, a constant
//    0.8 kW by the self-consumption strategy, as the storage dialog sets it): its results close their energy
//    balances after the run and once reopened (no false "Incoherent simulation results"), and the
//    performance-ratio graph and the loss diagram say what the main results say;
//  - a stand-alone system whose genset covers part of the needs: one solar fraction in the graph, the table and
//    the command line.
#include <cmath>
#include <memory>
#include <optional>
#include <string>

#include <QDir>
#include <QString>

#include <gtest/gtest.h>

#include "base/objects/obj_pv.h"
#include "plot/engine/recording_canvas.h"
#include "plot/simulation/loss_diagram_plot.h"
#include "plot/simulation/normalised_plot.h"
#include "project/array/main_array.h"
#include "project/needs/user_needs.h"
#include "project/system/grid_storage.h"
#include "project/system/system.h"
#include "project/variant/vcalcul.h"
#include "simvars/var_simul_list.h"
#include "ui/session/project_session.h"
#include "util/text/number_format.h"
#include "ui_test_app.h"

namespace tarvik::ui {
namespace {

class StorageResults : public ::testing::Test {
 protected:
  void SetUp() override {
    tarvik_testing::EnsureUiApp();
    Projects = tarvik_testing::CopyDemoTree(QStringLiteral("storage_results"));
    ASSERT_TRUE(Session.Open(Prj()).HasNoFatalError());
    TVCalcul& v = *Session.Variant();
    ASSERT_NE(v.UserNeeds, nullptr);
    v.UserNeeds->LoadType = ltConstant;
    v.UserNeeds->ChargeCte = 0.8;
    std::unique_ptr<TObjPV> b;
    const QString battery = QDir(Projects).filePath(QStringLiteral("../Batteries/Tarvik_DemoLFP51_2V100Ah.BTR"));
    ASSERT_TRUE(ReadObjetPV(pvBattery, battery.toStdString(), b).HasNoFatalError());
    b->SetParentObj(v.Systeme.get());
    v.Systeme->Batterie = std::move(b);
    v.Systeme->NomFBattery = "Tarvik_DemoLFP51_2V100Ah.BTR";
    v.Systeme->NBattSerie = 1;
    v.Systeme->NBattParall = 4;
    v.Systeme->SetBit(kSysBitGridStorage, true);
    v.Systeme->SetBit(kSysBitBattery, true);
    v.GridStorage = std::make_unique<TGridStorage>(&v);
    v.GridStorage->Strategy = gsSelfConsumption;
    v.GridStorage->CheckChargingStrategy();
    v.GridStorage->PMaxCharge = 2.5;
    v.GridStorage->PMaxDisch = 1.0;
    (void)v.GridStorage->Transfer_To_Controllers();
    Session.SetModified();
    ASSERT_TRUE(Session.Simulate({}).HasNoFatalError());
  }
  std::string Prj() const { return QDir(Projects).filePath(QStringLiteral("Greensboro_Demo.PRJ")).toStdString(); }
  static double Year(const TVCalcul& aVariant, TVarIdent aVar) {
    return aVariant.VarList->ValueN(aVar, 0, vaMonth, uikWh, 1.0);
  }
  QString Projects;
  TProjectSession Session;
};

// What the inverters give is the storage's available energy; through the battery (charger, charge, discharge,
// battery inverter) it becomes the energy behind the battery: the stored results close that balance, so the
// dashboard's check of them finds nothing, after the save and in the project reopened. The available energy had
// been kept as a ratio of other variables, which a grid system does not have: it read 0 and the battery's balance
// failed by the whole of it ("-103.98%").
TEST_F(StorageResults, ItsBalancesCloseAfterTheRunAndOnceReopened) {
  ASSERT_TRUE(Session.Save().HasNoFatalError());
  TProjectSession reopened;
  ASSERT_TRUE(reopened.Open(Prj()).HasNoFatalError());
  for (TProjectSession* s : {&Session, &reopened}) {
    SCOPED_TRACE(s == &Session ? "after the run" : "reopened");
    const TVCalcul& v = *s->Variant();
    ASSERT_TRUE(v.isSimulationDone());
    const double outInv = Year(v, viEOutInv), avail = Year(v, viE_Avail), availB = Year(v, viEAvailB);
    ASSERT_GT(outInv, 1000);
    // The demo's array has no AC wiring, transformer or auxiliaries: what leaves the inverters is available.
    EXPECT_NEAR(avail, outInv, 0.001 * outInv);
    const double through = avail - Year(v, viCL_Chrg) - Year(v, viEBatCh) + Year(v, viEBatDis) - Year(v, viCL_InvB);
    EXPECT_NEAR(through, availB, 0.005 * availB);
    const tErrorRec check = s->Variant()->VerifSimulResults();
    EXPECT_FALSE(check.HasErrorOrWarning()) << check.EMessage << "\n" << check.EAdvice;
    EXPECT_NE(s->CheckVariant().ErrCode, ewSIM_ResultsIncoherency);
  }
}

// The window's performance-ratio graph gives the main results' ratio in its legend and each month's ratio in its
// bars (it had counted the grid's energy alone: 0.25 against 0.74); the loss diagram shares the charger's loss out
// of the available energy (it had shown "+100.0%" of nothing).
TEST_F(StorageResults, ItsGraphsSayWhatTheMainResultsSay) {
  const TVCalcul& v = *Session.Variant();
  const std::string pr = Session.YearlyValue("PR");
  ASSERT_FALSE(pr.empty());
  const double ratio = std::stod(pr);
  // The grid's energy and the user's solar part over what the array's nominal power gives at the plane's irradiation.
  const double pNom = v.GetMainArray()->PNomPV(0, 0);
  const double globInc = v.VarList->ValueN(viGlobInc, 0, vaMonth, uikWh_m2, 1.0);
  EXPECT_NEAR(ratio, (Year(v, viE_Grid) + Year(v, viE_Solar)) / (pNom * globInc), 0.0015);
  // The command line's listing of the same tree gives the charger's share too.
  const double charger = 100 * Year(v, viCL_Chrg) / Year(v, viE_Avail);
  bool listed = false;
  for (const auto& row : Session.LossTree())
    if (row.size() == 4 && row[0].find("Charger converter loss") != std::string::npos) {
      listed = true;
      EXPECT_EQ(row[3], ReStr(charger, 0, 2));
    }
  EXPECT_TRUE(listed);
  bool graphed = false, diagram = false;
  for (const TResultPlot& p : Session.ResultPlots()) {
    TRecordingCanvas canvas{1000, 1300};
    p.Plot->SetCanvas(&canvas, tPlotMode::pmBitMap);
    p.Plot->Paint();
    if (auto* n = dynamic_cast<TVarNormaliseePlot*>(p.Plot.get()); n != nullptr && n->TypePlot == 4) {
      graphed = true;
      EXPECT_NE(n->TitC[1].find(pr), std::string::npos) << n->TitC[1] << ", main results " << pr;
      ASSERT_EQ(n->NPlotVal[1], 12);
      for (int m = 1; m <= 12; ++m)
        EXPECT_NEAR(n->YPl[1][static_cast<size_t>(m - 1)], v.VarList->ValueN(viPR, m, vaMonth, uiNone, 1.0), 0.002)
            << "month " << m;
    }
    if (dynamic_cast<TLossDiagramPlot*>(p.Plot.get()) != nullptr) {
      diagram = true;
      const double share = -charger;
      ASSERT_LT(share, -0.5);
      EXPECT_NE(canvas.FindText(PercentStr(share, 0, 1)), nullptr) << PercentStr(share, 0, 1);
      EXPECT_EQ(canvas.FindText("+100.0%"), nullptr);
    }
  }
  EXPECT_TRUE(graphed);
  EXPECT_TRUE(diagram);
}

// The demo's stand-alone household with a constant 160 W load (about 1400 kWh a year, over twice what it had): the
// genset covers part of every month. The performance-ratio graph's solar fraction is the run's own, each month's
// bar the balances table's SolFrac and the legend the year's, which the command line prints for the saved project
// (the graph had divided the user's energy less the genset's by the needs, a definition of its own).
TEST(StandAloneResults, TheSolarFractionIsOneFigureInTheGraphTheTableAndTheCommandLine) {
  tarvik_testing::EnsureUiApp();
  const QString projects = tarvik_testing::CopyDemoTree(QStringLiteral("stand_alone_figures"));
  const std::string prj = QDir(projects).filePath(QStringLiteral("Greensboro_StandAlone.PRJ")).toStdString();
  TProjectSession s;
  ASSERT_TRUE(s.Open(prj).HasNoFatalError());
  TVCalcul& v = *s.Variant();
  ASSERT_NE(v.UserNeeds, nullptr);
  v.UserNeeds->LoadType = ltConstant;
  v.UserNeeds->ChargeCte = 0.16;
  s.SetModified();
  ASSERT_TRUE(s.Simulate({}).HasNoFatalError());
  ASSERT_TRUE(s.Save().HasNoFatalError());
  TVarSimulList& L = *v.VarList;
  const auto month = [&L](TVarIdent aVar, int aMonth) { return L.ValueN(aVar, aMonth, vaMonth, uikWh, 1.0); };
  ASSERT_GT(month(viE_BkUp, 0), 0.1 * month(viE_Load, 0)) << "the genset takes its part";
  const tarvik_testing::TCliRun cli = tarvik_testing::RunCli(
      {QStringLiteral("simulate"), QString::fromStdString(prj), QStringLiteral("--vars"), QStringLiteral("SolFrac")});
  const std::optional<QString> cliSF = tarvik_testing::CliColumnValue(cli.Text, QStringLiteral("SolFrac"));
  ASSERT_TRUE(cliSF.has_value()) << cli.Text;
  bool graphed = false;
  for (const TResultPlot& p : s.ResultPlots()) {
    auto* n = dynamic_cast<TVarNormaliseePlot*>(p.Plot.get());
    if (n == nullptr || n->TypePlot != 4) continue;
    graphed = true;
    TRecordingCanvas canvas{1000, 700};
    n->SetCanvas(&canvas, tPlotMode::pmBitMap);
    n->Paint();
    ASSERT_EQ(n->NParam, 2);
    EXPECT_NE(n->TitC[2].find(cliSF->toStdString()), std::string::npos) << n->TitC[2] << ", command line " << cliSF->toStdString();
    ASSERT_EQ(n->NPlotVal[2], 12);
    for (int m = 1; m <= 12; ++m) {
      const double sf = L.ValueN(viSolFrac, m, vaMonth, uiNone, 1.0);
      // The array's part of what the user receives over the needs: its direct use, and the battery's discharge in
      // the share of the charge the array gave.
      const double fromArray =
          month(viEDirect, m) + month(viEBatDis, m) * month(viEBatCPV, m) / month(viEBatCh, m);
      EXPECT_NEAR(sf, fromArray / month(viE_Load, m), 1e-3) << "month " << m;
      // At the battery the array's and the genset's energy go to the user or into the battery, each once: what
      // the battery keeps or loses of the genset's charge is why the solar part and E_BkUp together exceed E_User.
      EXPECT_NEAR(month(viEArray, m) + month(viE_BkUp, m), month(viE_User, m) + month(viEBatCh, m) - month(viEBatDis, m),
                  0.01 * month(viE_Load, m))
          << "month " << m;
      EXPECT_NEAR(n->YPl[2][static_cast<size_t>(m - 1)], sf, 5e-4) << "month " << m;
    }
  }
  EXPECT_TRUE(graphed);
}

}  // namespace
}  // namespace tarvik::ui
