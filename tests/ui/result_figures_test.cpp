// The results window's figures say what the main results, the tables and the command line say:
//  - a grid project whose storage serves the user's load (the demo's grid variant, its lithium pack, a constant
//    0.8 kW by the self-consumption strategy, as the storage dialog sets it): its results close their energy
//    balances after the run and once reopened (no false "Incoherent simulation results").
#include <cmath>
#include <memory>
#include <string>

#include <QDir>
#include <QString>

#include <gtest/gtest.h>

#include "base/objects/obj_pv.h"
#include "project/needs/user_needs.h"
#include "project/system/grid_storage.h"
#include "project/system/system.h"
#include "project/variant/vcalcul.h"
#include "simvars/var_simul_list.h"
#include "ui/session/project_session.h"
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

}  // namespace
}  // namespace tarvik::ui
