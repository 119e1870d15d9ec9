// The energy balances on hand-made yearly results: each closes on coherent figures and reports the check's code,
// percentage and detail text on a figure that was lost or double-counted.
#include "project/variant_checks/energy_balances.h"

#include <gtest/gtest.h>

#include <cmath>

#include "simulation/output/pr_temp_corrected.h"
#include "simvars/var_context.h"
#include "simvars/var_simul.h"
#include "simvars/var_simul_list.h"
#include "util/core/texts.h"

namespace tarvik {
namespace {

class TYear2023 : public TVarOwnerContext {
 public:
  bool IsMeteo() const override { return true; }
  bool HasPeriod() const override { return true; }
  TDate PeriodBegin() const override { return TDate{23, 1, 1, 0, 0, 0}; }
  TDate PeriodEnd() const override { return TDate{23, 12, 31, 23, 0, 0}; }
};

// The shipped texts for one test: other tests rely on the bare keys of a program without texts.
struct TShippedTexts {
  bool Loaded = !GlobalTexts;
  TShippedTexts() {
    if (Loaded) {
      GlobalTexts = std::make_unique<TTexts>();
      GlobalTexts->ReadFile(std::string(TARVIK_SOURCE_DATA_DIR) + "/DataRO/Texts.csv");
    }
  }
  ~TShippedTexts() {
    if (Loaded) GlobalTexts.reset();
  }
};

// A list of yearly totals, given in kWh (or kWh/m2).
class BalanceTest : public ::testing::Test {
 protected:
  void Set(TVarIdent v, double kWh) {
    TVarSimul* var = list.VarSimulByIdent(v);
    if (var == nullptr) var = list.CreateAndAddVarSimul(v, vaMonth, vsSimul, smSingle);
    var->SetValMonth(14, kWh * 3.6);
  }
  TYear2023 owner;
  TVarSimulList list{&owner};
  TResultCheckContext ctx;
  void SetUp() override {
    ctx.SimulationDone = true;
    ctx.SystemType = stGrid;
    ctx.PNomPV = 10.0;
    ctx.PNomRef = 10.0;
    ctx.ModulesArea = 50.0;
  }
};

TEST_F(BalanceTest, NoResultsNoRecord) {
  ctx.SimulationDone = false;
  Set(viGlobInc, 1000);  // GlobEff missing: would fail with results
  EXPECT_TRUE(GlobEffBalance(list, ctx, 0).IsEmpty());
  EXPECT_TRUE(EArrNomBalance(list, ctx, 0).IsEmpty());
  EXPECT_TRUE(EArrMPPBalance(list, ctx, 0).IsEmpty());
  EXPECT_TRUE(EGridSystemBalance(list, ctx, 0).IsEmpty());
  EXPECT_TRUE(VerifSimulBalances(list, ctx).IsEmpty());
}

TEST_F(BalanceTest, IrradianceChainWithoutLossFactors) {
  // Factors absent read as 1: the balance is the incident global itself.
  Set(viGlobHor, 900);
  Set(viGlobInc, 1000);
  Set(viGincThr, 4);
  Set(viGlobIAM, 1000);
  Set(viGlobEff, 1000);
  EXPECT_TRUE(GlobEffBalance(list, ctx, 0).IsEmpty());
  // 10 kWh/m2 lost on the way: (1000 - 990) / 990 = 1.01 %.
  Set(viGlobEff, 990);
  const tErrorRec rec = GlobEffBalance(list, ctx, 0);
  EXPECT_EQ(rec.ErrCode, ewSIM_GlobEffBalance);
  // GlobHrz = GlobInc - GincThr, GlobShd repeats it, GlobSlg repeats GlobIAM.
  EXPECT_NE(rec.EAdvice.find("GlobHrz = 996.0 kWh/m2\r\nGlobShd = 996.0 kWh/m2\r\nGlobIAM = 1000.0 kWh/m2\r\n"
                             "GlobSlg = 1000.0 kWh/m2\r\n"),
            std::string::npos)
      << rec.EAdvice;
  EXPECT_NE(rec.EAdvice.find("FIAMShd = 0.00 %"), std::string::npos);
  EXPECT_NE(rec.EAdvice.find("EGlobErr =1.01 %"), std::string::npos) << rec.EAdvice;
}

class TConcentratingArray : public TArrayContext {
 public:
  bool IsConcentrating() const override { return true; }
};

class TConcentratingVariant : public TVariantContext {
 public:
  TDate PeriodBegin() const override { return TDate{23, 1, 1, 0, 0, 0}; }
  TDate PeriodEnd() const override { return TDate{23, 12, 31, 23, 0, 0}; }
  TVersion GetVersion() const override { return TVersion(8, 0, 0); }
  const TArrayContext* MainArray() const override { return &fArray; }
  TConcentratingArray fArray;
};

// A concentrator uses 900 of 1000 kWh/m2 (the rest of the diffuse and the albedo are lost), loses 90 by its
// acceptance and 2 % by soiling: 793.8 kWh/m2 reach the cells. Its incidence factor, 810 / 900, is its acceptance:
// the focusing loss is not taken a second time.
TEST(ConcentratorBalance, TheFocusingLossIsTakenOnce) {
  TConcentratingVariant variant;
  TVarSimulList list(&variant);
  list.SetSystemParams();
  auto set = [&](TVarIdent v, double kWh) {
    TVarSimul* var = list.VarSimulByIdent(v);
    if (var == nullptr) var = list.CreateAndAddVarSimul(v, vaMonth, vsSimul, smSingle);
    var->SetValMonth(14, kWh * 3.6);
  };
  for (const auto& [v, x] : std::initializer_list<std::pair<TVarIdent, double>>{
           {viGlobHor, 950}, {viGlobInc, 1000}, {viDifLoss, 100}, {viGlobHrz, 900}, {viGlobShd, 900},
           {viFocLoss, 90}, {viGlobIAM, 810}, {viGlobSlg, 793.8}, {viGlobEff, 793.8}})
    set(v, x);
  for (TVarIdent v : {viFHrzGl, viFShdGl, viFIAMGl, viFSlgGl}) list.AddVariable(v);
  TResultCheckContext ctx;
  ctx.SimulationDone = true;
  ctx.SystemType = stGrid;
  ctx.IsConcentrating = true;
  const tErrorRec rec = GlobEffBalance(list, ctx, 0);
  EXPECT_TRUE(rec.IsEmpty()) << rec.EMessage << "\n" << rec.EAdvice;
  // 10 kWh/m2 more lost on the way than the losses say: 1.26 % of 793.8.
  set(viGlobEff, 783.8);
  set(viGlobSlg, 793.8);
  EXPECT_EQ(GlobEffBalance(list, ctx, 0).ErrCode, ewSIM_GlobEffBalance);
}

TEST_F(BalanceTest, NominalEnergyFollowsEfficiencyAndArea) {
  // 10 kWp on 50 m2: 20 % at STC; 1500 kWh/m2 of effective irradiation give 15000 kWh.
  Set(viGlobEff, 1500);
  Set(viEArrNom, 15000);
  EXPECT_TRUE(EArrNomBalance(list, ctx, 0).IsEmpty());
  Set(viEArrNom, 14000);
  const tErrorRec rec = EArrNomBalance(list, ctx, 0);
  EXPECT_EQ(rec.ErrCode, ewSIM_EArrNomBalance);
  EXPECT_NE(rec.EAdvice.find("Effic   = 20.000 %"), std::string::npos) << rec.EAdvice;
  EXPECT_NE(rec.EAdvice.find("EArrNom calc  = 15000 kWh"), std::string::npos) << rec.EAdvice;
  // Without any energy the reference is 1 kWh: a tiny calculated energy already fails.
  Set(viGlobEff, 0.0001);
  Set(viEArrNom, 0);
  EXPECT_EQ(EArrNomBalance(list, ctx, 0).ErrCode, ewSIM_EArrNomBalance);
}

TEST_F(BalanceTest, ArrayLossesIncludingAGain) {
  Set(viEArrNom, 15000);
  Set(viGIncLss, 300);
  Set(viTempLss, 900);
  Set(viSpctCor, -50);  // a favourable spectrum is a negative loss
  Set(viOhmLoss, 150);
  Set(viEArrMPP, 15000 - 300 - 900 + 50 - 150);
  EXPECT_TRUE(EArrMPPBalance(list, ctx, 0).IsEmpty());
  // The gain counted as a loss in the simulation: 100 kWh short of 13700.
  Set(viEArrMPP, 13600);
  const tErrorRec rec = EArrMPPBalance(list, ctx, 0);
  EXPECT_EQ(rec.ErrCode, ewSIM_EArrMPPBalance);
  EXPECT_EQ(rec.EAdvice.find("OP_Oper"), std::string::npos);  // no optimizer
  EXPECT_EQ(rec.EAdvice.find("MixLoss"), std::string::npos);
  EXPECT_NE(rec.EAdvice.find("EArrMPPCalc = 13700.000\r\n"), std::string::npos) << rec.EAdvice;
}

TEST_F(BalanceTest, DecimalsFollowTheArraySize) {
  const std::pair<double, int> cases[] = {{10, 3}, {100, 3}, {150, 2}, {1001, 1}, {20000, 0}};
  for (auto [kWp, dec] : cases) EXPECT_EQ(BalanceDecimals(kWp), dec) << kWp;
}

TEST_F(BalanceTest, GridSystemReportsTheFirstFailingSubCheckOnly) {
  Set(viEArrMPP, 10000);
  Set(viIL_Oper, 300);
  Set(viIL_Nigh, 5);
  Set(viEOutInv, 9695);
  Set(viEACOhmL, 95);
  Set(viAux_Lss, 50);
  Set(viEGrdLim, 50);
  Set(viE_Grid, 9500);
  EXPECT_TRUE(EGridSystemBalance(list, ctx, 0).IsEmpty());
  // AC side loses 100 kWh more than its losses say.
  Set(viE_Grid, 9400);
  EXPECT_EQ(EGridSystemBalance(list, ctx, 0).ErrCode, ewSIM_ACLossesBalance);
  // An inverter mismatch hides the AC one.
  Set(viEOutInv, 9500);
  const tErrorRec rec = EGridSystemBalance(list, ctx, 0);
  EXPECT_EQ(rec.ErrCode, ewSIM_InvLossBalance);
  // With self-consumption the AC check is skipped; the energy management tolerates 30 x 0.2 = 6 %.
  ctx.UsesSelfConsumption = true;
  Set(viEOutInv, 9695);
  Set(viE_Grid, 4000);
  Set(viE_User, 5000);
  Set(viEFrGrid, 0);
  // A = 9695 - 145 = 9550; balance = 9550 - 50 - 4000 - 5000 = 500 kWh, 5.2 %: within tolerance.
  EXPECT_TRUE(EGridSystemBalance(list, ctx, 0).IsEmpty());
  Set(viE_User, 4800);  // 700 kWh, 7.3 %
  EXPECT_EQ(EGridSystemBalance(list, ctx, 0).ErrCode, ewSIM_EnergyManagBalance);
  // Other system kinds are not concerned.
  ctx.SystemType = stPumping;
  EXPECT_TRUE(EGridSystemBalance(list, ctx, 0).IsEmpty());
  EXPECT_TRUE(ESASystemBalance(list, ctx, 0).IsEmpty());
}

TEST_F(BalanceTest, StandAloneBalanceBeforeThroughAndAfterTheBattery) {
  TShippedTexts texts;
  ctx.SystemType = stBattery;
  ctx.Version = TVersion(7, 4, 3);
  // 1000 kWh from the converter: 400 to the battery, 600 used directly; the battery gives back 350 and loses 40
  // with 10 stored; the user takes 950 of a need of 960, 10 missing.
  Set(viEArray, 1030);
  Set(viCnvLoss, 30);
  Set(viCL_Oper, 30);
  Set(viOutConv, 1000);
  Set(viEBatCh, 400);
  Set(viEBatCPV, 400);
  Set(viEDirect, 600);
  Set(viEBatDis, 350);
  Set(viEBatLss, 40);
  Set(viESOCBal, 10);
  Set(viE_Miss, 10);
  Set(viE_User, 950);
  Set(viE_Load, 960);
  EXPECT_TRUE(ESASystemBalance(list, ctx, 0).IsEmpty());
  // The converter loses 1 % more than its losses: reported with "1.00".
  Set(viEArray, 1040);
  tErrorRec rec = ESASystemBalance(list, ctx, 0);
  EXPECT_EQ(rec.ErrCode, ewSIM_ConvLossBalance);
  EXPECT_NE(rec.EMessage.find("1.00"), std::string::npos) << rec.EMessage;
  EXPECT_TRUE(rec.EAdvice.empty());  // no part of the system balance is out
  // A user energy that was never produced: the part after the battery is named.
  Set(viEArray, 1030);
  Set(viE_Load, 1000);
  rec = ESASystemBalance(list, ctx, 0);
  EXPECT_EQ(rec.ErrCode, ewSIM_StandAloneBalance);
  EXPECT_NE(rec.EAdvice.find(": after battery: "), std::string::npos) << rec.EAdvice;
  EXPECT_EQ(rec.EAdvice.find(": before battery: "), std::string::npos) << rec.EAdvice;
}

// The first day of 2023: 1 kWh/m2 at 30 degC in the first hour, 0.5 kWh/m2 at 40 degC in the second.
class TOneDay : public TVarOwnerContext {
 public:
  bool IsMeteo() const override { return true; }
  bool HasPeriod() const override { return true; }
  TDate PeriodBegin() const override { return TDate{23, 1, 1, 0, 0, 0}; }
  TDate PeriodEnd() const override { return TDate{23, 1, 1, 23, 0, 0}; }
};

TEST(PRTempCorrected, ReferenceEnergyFollowsTheArrayTemperature) {
  TOneDay owner;
  TVarSimulList list(&owner);
  // Without the array temperature nothing is made.
  TVarSimul* gi = list.CreateAndAddVarSimul(viGlobInc, vaHour, vsSimul, smSingle);
  CalculPR_TempCorrected(list, 10.0, [](double) { return -0.4; });
  EXPECT_FALSE(list.Contains(viPRTAux));
  TVarSimul* t = list.CreateAndAddVarSimul(viTArrWtd, vaHour, vsSimul, smSingle);
  gi->SetValHorSingle(1, 3.6);
  gi->SetValHorSingle(2, 1.8);
  t->SetValHorSingle(1, 30.0);
  t->SetValHorSingle(2, 40.0);
  gi->AccumAllData();
  t->AccumAllData();
  // Irradiance-weighted yearly temperature: (30 x 1 + 40 x 0.5) / 1.5 = 33.33 degC; TRef = 32.33 degC.
  const double tYear = list.ValueN(viTArrWtd, 14, vaYear, uiNone, 1.0);
  const double tRef = tYear - 1.0;
  double muSeen = 0;
  for (int pass = 0; pass < 2; ++pass) {  // a second computation replaces the first
    CalculPR_TempCorrected(list, 10.0, [&](double tAt) {
      muSeen = tAt;
      return -0.4;
    });
  }
  EXPECT_DOUBLE_EQ(muSeen, tYear);
  int count = 0;
  for (TVarSimul* v : list) count += v->VarIdent == viPRTAux;
  EXPECT_EQ(count, 1);
  TVarSimul* aux = list.VarSimulByIdent(viPRTAux);
  ASSERT_NE(aux, nullptr);
  // 10 kWp x 1 kWh/m2 x (1 - 0.004 x (30 - TRef)) kWh, in MJ.
  EXPECT_NEAR(aux->GetValHorSingle(1), 10 * 1.0 * (1 - 0.004 * (30 - tRef)) * 3.6, 1e-4);
  EXPECT_NEAR(aux->GetValHorSingle(2), 10 * 0.5 * (1 - 0.004 * (40 - tRef)) * 3.6, 1e-4);
}

class TYearOwner : public TVarOwnerContext {
 public:
  bool IsMeteo() const override { return true; }
  bool HasPeriod() const override { return true; }
  TDate PeriodBegin() const override { return TDate{23, 1, 1, 0, 0, 0}; }
  TDate PeriodEnd() const override { return TDate{23, 12, 31, 23, 0, 0}; }
};

TEST(PRTempCorrected, MonthlyResultsGiveMonthlyReferenceEnergies) {
  // A run keeps the plane irradiation and the weighted temperature as monthly sums only.
  TYearOwner owner;
  TVarSimulList list(&owner);
  TVarSimul* gi = list.CreateAndAddVarSimul(viGlobInc, vaMonth, vsSimul, smSingle);
  TVarSimul* t = list.CreateAndAddVarSimul(viTArrWtd, vaMonth, vsSimul, smSingle);
  // 100 kWh/m2 at 20 degC in January, 200 kWh/m2 at 35 degC in July; nothing else. Weighted year: 30 degC.
  gi->SetValMonth(1, 100 * 3.6);
  gi->SetValMonth(7, 200 * 3.6);
  gi->SetValMonth(14, 300 * 3.6);
  t->SetValMonth(1, 20);
  t->SetValMonth(7, 35);
  t->SetValMonth(14, 30);
  CalculPR_TempCorrected(list, 10.0, [](double) { return -0.4; });
  TVarSimul* aux = list.VarSimulByIdent(viPRTAux);
  ASSERT_NE(aux, nullptr);
  // TRef = 29 degC: January 10 x 100 x (1 + 0.036) = 1036 kWh, July 10 x 200 x (1 - 0.024) = 1952 kWh.
  EXPECT_NEAR(list.ValueN(viPRTAux, 1, vaMonth, uikWh, 1.0), 1036, 1e-6);
  EXPECT_NEAR(list.ValueN(viPRTAux, 7, vaMonth, uikWh, 1.0), 1952, 1e-6);
  EXPECT_NEAR(list.ValueN(viPRTAux, 3, vaMonth, uikWh, 1.0), 0, 1e-9);
  EXPECT_NEAR(list.ValueN(viPRTAux, 14, vaYear, uikWh, 1.0), 2988, 1e-6);
}

}  // namespace
}  // namespace tarvik
