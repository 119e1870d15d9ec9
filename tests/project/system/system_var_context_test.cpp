// The variables reach the variant's system through its narrow view: derived values that need the system's
// components and options, against hand figures.
#include <gtest/gtest.h>

#include <memory>

#include "components/storage/generator.h"
#include "project/project/project.h"
#include "project/system/system.h"
#include "project/variant/vcalcul.h"
#include "simvars/var_simul.h"
#include "simvars/var_simul_list.h"

namespace tarvik {
namespace {

TVarSimul* MonthlyVar(TVarSimulList& aList, TVarIdent aId, double aJanuary) {
  TVarSimul* v = aList.CreateAndAddVarSimul(aId, vaMonth, vsSimul, smSingle);
  v->ValMonth[0] = aJanuary;
  return v;
}

TEST(SystemVarContext, TheVariantShowsItsSystem) {
  TVCalcul v(std::make_shared<TProjet>(false));
  ASSERT_NE(v.Systeme, nullptr);
  const TVariantContext& ctx = v;
  const TSystemContext* sys = ctx.Systeme();
  ASSERT_EQ(sys, &v.Systeme->VarContext());
  // The view reads the system at every call: edits show at once.
  v.Systeme->SystemType = stBattery;
  v.Systeme->NBattSerie = 4;
  v.Systeme->NBattParall = 0;  // a count that divides is never below one
  EXPECT_EQ(sys->SystemType(), stBattery);
  EXPECT_EQ(ctx.SystemType(), stBattery);
  EXPECT_EQ(sys->NBattSerie(), 4);
  EXPECT_EQ(sys->NBattParall(), 1);
  EXPECT_EQ(sys->Batterie(), nullptr);
  EXPECT_EQ(sys->Generatrice(), nullptr);
  EXPECT_FALSE(sys->UsesBackUp());
  v.Systeme->SystemType = stGrid;
  v.Systeme->SetBit(kSysBitNoGridInjection, true);
  EXPECT_TRUE(sys->IsNoGridInjection());
  // Battery temperature by kind 2: the month's own value.
  v.Systeme->TypeTempBatt = 2;
  v.Systeme->TempBattMois[7] = 31;
  EXPECT_DOUBLE_EQ(sys->TempBatterie(12, 7), 31);
  // No system: none.
  v.Systeme.reset();
  EXPECT_EQ(ctx.Systeme(), nullptr);
}

TEST(SystemVarContext, DerivedValuesThatNeedTheSystem) {
  TVCalcul v(std::make_shared<TProjet>(false));
  v.Systeme->SystemType = stBattery;
  TVarSimulList& list = *v.VarList;
  list.SetSystemParams();
  // Back-up fuel: 36 MJ (10 kWh) from a 5 kW generator burning 2 l/h at nominal power are 2 h, 4 litres.
  MonthlyVar(list, viE_BkUp, 36.0);
  list.AddVariable(viFuelBU);
  TVarSimul* fuel = list.VarSimulByIdent(viFuelBU);
  ASSERT_NE(fuel, nullptr);
  EXPECT_DOUBLE_EQ(fuel->ValueN(1, vaMonth), 0.0);  // no generator: nothing to burn
  auto gen = std::make_unique<TGenerator>();
  gen->PNomGen = 5;
  gen->CFuelHor = 2;
  v.Systeme->Generatrice = std::move(gen);
  EXPECT_NEAR(fuel->ValueN(1, vaMonth), 4.0, 1e-12);

  // Battery discharge fed by the array while a back-up runs: charge from the array 50, charge 30, discharge
  // 10 give 50 - 30 + 10 = 30; without the back-up option the value is not derived.
  MonthlyVar(list, viEBatCPV, 50.0);
  MonthlyVar(list, viEBatCh, 30.0);
  MonthlyVar(list, viEBatDis, 10.0);
  list.AddVariable(viEBatDPV);
  TVarSimul* dpv = list.VarSimulByIdent(viEBatDPV);
  ASSERT_NE(dpv, nullptr);
  const double without = dpv->ValueN(1, vaMonth);
  v.Systeme->SetBit(kSysBitBackUp, true);
  EXPECT_NEAR(dpv->ValueN(1, vaMonth), 30.0, 1e-12);
  EXPECT_NE(without, 30.0);
}

}  // namespace
}  // namespace tarvik
