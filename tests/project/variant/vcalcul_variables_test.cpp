// The result variables a variant's options call for, on top of the defaults of its system kind, and the monthly
// tables of a concentrating array.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "components/pumping/pump_controller.h"
#include "components/pv_module/pv_module.h"
#include "project/array/main_array.h"
#include "project/array/sub_array.h"
#include "project/project/project.h"
#include "project/needs/user_needs.h"
#include "project/system/grid_storage.h"
#include "project/system/system.h"
#include "project/variant/vcalcul.h"
#include "simvars/var_simul.h"
#include "simvars/var_simul_list.h"

namespace tarvik {
namespace {

std::unique_ptr<TVCalcul> Variant(tSystemType aKind) {
  auto v = std::make_unique<TVCalcul>(std::make_shared<TProjet>(false));
  v->Systeme->SystemType = aKind;
  v->SetVersion(TVersion{7, 0, 0, 0});
  return v;
}

TSubArray& First(TVCalcul& v) { return *v.MainArray()->SubArray(1); }

void PumpRegulation(TVCalcul& v, tTypeRegulPmp aRegul, uint16_t aThresholds) {
  auto c = std::make_unique<TPmpController>();
  c->TypeRegulPmp = aRegul;
  c->NCascThresh = aThresholds;
  First(v).Controller = std::move(c);
}

// A grid storage of aStrategy; the strategies that serve a user have a constant load.
void WithStorage(TVCalcul& v, tGridStorageStrategy aStrategy) {
  v.Systeme->SetBit(kSysBitGridStorage, true);
  v.GridStorage = std::make_unique<TGridStorage>(&v);
  v.GridStorage->Strategy = aStrategy;
  v.GridStorage->CheckChargingStrategy();
  if (aStrategy != gsPeakShaving) {
    v.UserNeeds->LoadType = ltConstant;
    v.UserNeeds->ChargeCte = 0.8;
  }
}

TEST(VariantContextVariables, OptionsAddAndRemoveVariables) {
  struct Case {
    const char* name;
    tSystemType kind;
    std::function<void(TVCalcul&)> setup;
    std::vector<TVarIdent> present, absent;
  } const cases[] = {
      {"plain grid", stGrid, [](TVCalcul&) {}, {viE_Grid}, {viDegrLss, viEHVTrfL, viEHVOhmL, viI_Boost, viGlobBak}},
      {"degradation", stGrid, [](TVCalcul& v) { v.MainArray()->SetDegradation(true); }, {viDegrLss}, {}},
      {"HV transformer and line", stGrid,
       [](TVCalcul& v) {
         v.MainArray()->SetHVTransfoDefined(true);
         v.MainArray()->HVWireLength = 5;
       },
       {viEHVTrfL, viEHVOhmL}, {}},
      {"HV transformer, no line", stGrid,
       [](TVCalcul& v) {
         v.MainArray()->SetHVTransfoDefined(true);
         v.MainArray()->HVWireLength = 0.5;
       },
       {viEHVTrfL}, {viEHVOhmL}},
      {"module quality loss", stGrid,
       [](TVCalcul& v) {
         First(v).SetCalculBit(sa_bits::kDefaultPQuality, false);
         First(v).PQualityModP = -1.5;
       },
       {viModQual}, {}},
      {"stand-alone, MPPT converter", stBattery,
       [](TVCalcul& v) { First(v).SetCalcul2Bit(sa_bits::kMPPTConverter, true); },
       {viConvert, viOutConv, viCL_Pmax, viCL_Vmin, viCL_Vmax}, {viMPPLoss}},
      {"stand-alone, DC-DC converter", stBattery,
       [](TVCalcul& v) { First(v).SetCalcul2Bit(sa_bits::kDCDCConverter, true); },
       {viConvert, viCL_Pmax, viMPPLoss}, {viCL_Vmin, viCL_Vmax}},
      {"stand-alone, direct coupling", stBattery, [](TVCalcul&) {}, {viMPPLoss}, {viConvert, viCL_Pmax}},
      {"pumping, cascade of two thresholds", stPumping, [](TVCalcul& v) { PumpRegulation(v, rpCascade, 2); },
       {vi1_PmpON, vi2_PmpON, viA_PmpON, viEPmpThr}, {vi3_PmpON, viSOCmean, viEPmpOvr}},
      {"pumping, battery buffer", stPumping, [](TVCalcul& v) { PumpRegulation(v, rpBatteryBuff, 1); },
       {viSOCmean, viU_Batt, viEBatCh, viEUnused}, {viA_PmpON, viEPmpThr, viEPmpOvr}},
      {"pumping, direct coupling", stPumping, [](TVCalcul& v) { PumpRegulation(v, rpDirectCpl, 1); },
       {viEPmpOvr, viHeadOvr, viEPmpThr}, {viA_PmpON, viSOCmean}},
      // A storage that serves the user's load records what the user receives and from where, whether or not the
      // variant's self-consumption option is set (the storage's strategy is the choice); peak shaving has no user.
      {"grid storage, self-consumption", stGrid, [](TVCalcul& v) { WithStorage(v, gsSelfConsumption); },
       {viE_Avail, viEBatCh, viE_User, viEFrGrid, viE_Solar, viSolFrac, viEDirect}, {}},
      {"grid storage, weak grid", stGrid, [](TVCalcul& v) { WithStorage(v, gsWeakGrid); },
       {viE_Avail, viE_User, viEFrGrid, viE_Solar, viE_Miss}, {}},
      {"grid storage, peak shaving", stGrid, [](TVCalcul& v) { WithStorage(v, gsPeakShaving); },
       {viE_Avail, viEBatCh, viCL_Over}, {viE_User, viE_Solar, viEDirect}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto v = Variant(c.kind);
    c.setup(*v);
    v->CreateDefaultVariables();
    v->SetContextVariables();
    for (TVarIdent id : c.present) EXPECT_TRUE(v->VarList->Contains(id)) << VarIdentToStr(id);
    for (TVarIdent id : c.absent) EXPECT_FALSE(v->VarList->Contains(id)) << VarIdentToStr(id);
  }
}

// The solar fraction is the user's share drawn from the array on a grid variant that feeds a user, and the load's
// share met on DC-grid and stand-alone ones: each keeps the measures of its own ratio.
TEST(VariantContextVariables, SolarFractionMeasuresOfEachKind) {
  struct Case {
    const char* name;
    tSystemType kind;
    std::function<void(TVCalcul&)> setup;
    TVarIdent assoc1;
  } const cases[] = {
      {"DC grid", stDCGrid, [](TVCalcul&) {}, viE_Load},
      {"stand-alone", stBattery, [](TVCalcul&) {}, viE_Load},
      {"grid storage, self-consumption", stGrid, [](TVCalcul& v) { WithStorage(v, gsSelfConsumption); }, viE_User},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto v = Variant(c.kind);
    c.setup(*v);
    v->CreateDefaultVariables();
    v->SetContextVariables();
    const TVarSimul* sf = v->VarList->VarSimulByIdent(viSolFrac);
    ASSERT_NE(sf, nullptr);
    EXPECT_EQ(sf->VarAssoc1, c.assoc1) << VarIdentToStr(sf->VarAssoc1);
    if (c.kind == stGrid) {
      EXPECT_EQ(sf->VarAssoc2, viE_Solar);
    }
  }
}

// A concentrating array: its effective irradiance is the beam's, without incidence-angle losses; its balance and
// optical tables show the beam and the focusing losses.
TEST(VariantContextVariables, ConcentratingArray) {
  auto v = Variant(stGrid);
  First(*v).PVModule = std::make_unique<TPVModule>();
  First(*v).PVModule->SetCalculBit(kPVMConcentrating, true);
  ASSERT_TRUE(v->MainArray()->IsConcentrating());
  v->CreateDefaultVariables();
  v->SetContextVariables();
  for (TVarIdent id : {viFocLoss, viBeamNor, viEffArrB, viSpctCor}) EXPECT_TRUE(v->VarList->Contains(id)) << VarIdentToStr(id);
  for (TVarIdent id : {viIAMLoss, viFIAMGl, viDiffEff}) EXPECT_FALSE(v->VarList->Contains(id)) << VarIdentToStr(id);
  EXPECT_EQ(v->VarList->VarSimulByIdent(viGlobEff)->Acronym, "BeamEff");
  v->SetContextMonthTables(true);
  const TMonthTable& balance = v->MonthTables[mtG_Balances];
  EXPECT_EQ(balance.Column(3), viBeamInc);
  EXPECT_EQ(balance.Column(8), viEffSysB);
  EXPECT_EQ(v->MonthTables[mtGDBP_EffectiveEnergy].Column(6), viFocLoss);
  EXPECT_EQ(v->MonthTables[mtGDBP_OpticalFactors].Column(7), viFFocLss);
}

}  // namespace
}  // namespace tarvik
