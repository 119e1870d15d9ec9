// The input checks run on real variants: the array, system, losses, transformers, layout and shading checks with
// their codes, arguments and state bits, the stored-results check, and the dashboard's status of a whole variant.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "components/converters/converter.h"
#include "components/converters/grid_inverter.h"
#include "base/objects/hydraulic_circuit.h"
#include "components/pumping/pump.h"
#include "components/pumping/pump_controller.h"
#include "components/storage/battery.h"
#include "components/storage/generator.h"
#include "components/storage/sa_controller.h"
#include "components/pv_module/pv_module.h"
#include "base/environment/params.h"
#include "project/array/main_array.h"
#include "project/project/project.h"
#include "project/project_fakes.h"
#include "project/needs/user_needs.h"
#include "project/needs/water_use.h"
#include "project/system/grid_storage.h"
#include "project/system/system.h"
#include "project/system/unavailability.h"
#include "project/variant/en_incidente.h"
#include "project/variant/pumping_variant_fixture.h"
#include "project/variant/vcalcul.h"
#include "project/variant/vcalcul_check_source.h"
#include "project/variant/vcalcul_mes.h"
#include "shading/shading_log_capture.h"
#include "project/variant_checks/variant_checks.h"
#include "simvars/var_simul_list.h"
#include "util/core/error_messages.h"
#include "util/core/runtime_env.h"
#include "util/core/texts.h"
#include "util/files/dos_str.h"
#include "util/text/dates.h"

namespace tarvik {

using test::AddSubArray;
using test::ArrayVoltages;
using test::Checks;
using test::DemoComponent;
using test::GridVariant;
using test::OperatingValues;
using test::PumpingFixture;
using test::ValidWell;

namespace {

bool Bit(const tErrorRec& r, int n) { return ((r.EState >> n) & 1u) != 0; }

// A variant whose array holds no sub-array.
struct EmptyArraySource : TVariantCheckSource {
  explicit EmptyArraySource(tSystemType aSystem) {
    system.SystemType = aSystem;
    plane.IsDefined = true;
  }
  const TPlanCapteurs* CollectorPlane() const override { return &plane; }
  tSystemType SystemType() const override { return system.SystemType; }
  int SgnLat() const override { return 1; }
  const TMeteo* ProjectMeteo() const override { return nullptr; }
  THorizon* Horizon() override { return nullptr; }
  TVariantScene* Scene() const override { return nullptr; }
  double ModulesArea(int) const override { return 0; }
  bool IsSimulationDone() const override { return false; }
  bool HasValidResults() const override { return false; }
  TMainArray* PVArray() override { return &array; }
  TSysteme* System() override { return &system; }
  TPlanCapteurs plane;
  TMainArray array;
  TSysteme system;
};

// The checks read the limits the user set on the variant's project (a scene field area of up to four times the
// modules' area), and the program's own without a project or where the project sets none.
TEST(VariantInputChecks, TheProjectsOwnLimitsOverTheProgramsOnes) {
  auto prj = std::make_shared<TProjet>(false);
  prj->MaxSystem_ShdRatio = 4.0;
  TVCalcul v(prj);
  EXPECT_DOUBLE_EQ(TVCalculCheckSource(v).ProjectParam(pi_ShdFldAreaAbsMax, 2.5), 4.0);
  prj->MaxSystem_ShdRatio = 0;
  EXPECT_DOUBLE_EQ(TVCalculCheckSource(v).ProjectParam(pi_ShdFldAreaAbsMax, 2.5),
                   GlobalParams().GetVal(pi_ShdFldAreaAbsMax, 2.5));
  TVCalcul alone(nullptr);
  EXPECT_DOUBLE_EQ(TVCalculCheckSource(alone).ProjectParam(pi_ShdFldAreaAbsMax, 2.5),
                   GlobalParams().GetVal(pi_ShdFldAreaAbsMax, 2.5));
}

TEST(VariantInputChecks, GridPowerLimitAgainstTheArray) {
  struct Case {
    const char* name;
    bool limited;
    double pLim, kWp;
    TErrorCode expected;
    const char* ratio;
  } const cases[] = {
      {"limit not used", false, 0, 250, ecNone, ""},
      {"limit not defined", true, 0.5, 250, efSYA_PLimGridNotDef, ""},
      {"strongly high ratio", true, 100, 250, ewSYA_PNomRatioTooHigh, "2.50"},
      {"low ratio", true, 100, 110, ewSYA_PNomRatioTooLow, "1.10"},
      {"within the range", true, 100, 150, ecNone, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto v = GridVariant();
    AddSubArray(*v, 10, static_cast<int>(c.kWp / 5), 500);  // 5 kWp a string
    v->Systeme->SetBit(kSysBitPowerLimGrid, c.limited);
    v->Systeme->PLimGrid = c.pLim;
    Checks k(*v);
    const tErrorRec r = k.checks.VerifSystemAdd({}, ecNone);
    EXPECT_EQ(r.ErrCode, c.expected);
    EXPECT_EQ(Bit(r, 3), r.GetSeverity() == esWarning);
    EXPECT_EQ(Bit(r, 4), r.ErrCode == efSYA_PLimGridNotDef);
    EXPECT_EQ(Bit(r, 2), c.limited && r.IsEmpty());
    EXPECT_EQ(Bit(r, 1), !c.limited);
  }
  // Not a grid system: not significant.
  auto v = GridVariant();
  v->Systeme->SystemType = stBattery;
  Checks k(*v);
  EXPECT_TRUE(Bit(k.checks.VerifSystemAdd({}, ecNone), 1));
}

// An MV transformer for the whole array, described by its data sheets (kVA, kW).
void GlobalMVTransfo(TVCalcul& v, double aKVA, double aIronKW, double aCopperKW) {
  TMainArray& a = *v.MainArray();
  a.SetMVTransfoDefined(true);
  a.SetMVTrfFromDataSheets(true);
  a.MVTrfDSNomPower = aKVA;
  a.MVTrfDSIronLoss = aIronKW;
  a.MVTrfDSCopperLoss = aCopperKW;
}

// An HV transformer after the MV one: 20 kV to 66 kV unless changed, described by its data sheets.
void HVTransfo(TVCalcul& v, double aKVA, double aIronKW, double aCopperKW) {
  TMainArray& a = *v.MainArray();
  a.SetHVTransfoDefined(true);
  a.VAC_Trf_MV = 20000;
  a.VAC_Trf_HV = 66000;
  a.HVTrfDSNomPower = aKVA;
  a.HVTrfDSIronLoss = aIronKW;
  a.HVTrfDSCopperLoss = aCopperKW;
}

// Own MV transformers in the sub-arrays, given by their loss fractions (a second sub-array of the same size is
// added; aSecond false leaves it without transformer).
void SubArrayMVTransfos(TVCalcul& v, bool aSecond, double aSecondIron) {
  AddSubArray(v, 20, 100, 500, 10, 100);
  for (int i = 1; i <= 2; ++i) {
    TSubArray& sa = *v.MainArray()->SubArray(i);
    sa.SetMVTransfoDefined(i == 1 || aSecond);
    sa.MVTrfIronLossFrac = i == 1 ? 0.001 : aSecondIron;
    sa.MVTrfResLossFrac = 0.01;
  }
}

TEST(VariantInputChecks, WiringResistanceAndTransformers) {
  using V = TVCalcul;
  struct Case {
    const char* name;
    double wiringPC;           // % at STC
    double trfKVA;             // MV transformer from data sheets, 0: none
    double pLimGrid;           // kW, 0: no limitation
    bool hvBelowMV;
    TErrorCode expected;
    const char* argument;
    std::function<void(V&)> more;  // a further change of the variant
    tErrOptions options;
    const char* message;  // the whole message (the texts' bare keys), nullptr: not compared
  } const cases[] = {
      {"wiring far too high", 35, 0, 0, false, efLSS_RwiringVeryHigh, "35 % STC", nullptr, {}, nullptr},
      {"wiring slightly high", 10, 0, 0, false, ewLSS_RwiringSlightlyHigh, "10.0 %", nullptr, {}, nullptr},
      // 1000 kW of inverters limited to 800 kW: 780 kVA is not below 800 x 0.95 = 760.
      {"transformer above the limited power", 1.5, 780, 800, false, ecNone, "", nullptr, {}, nullptr},
      {"transformer below the limited power", 1.5, 700, 800, false, efTRF_PnomTrf_LT_GridLim, "", nullptr, {}, nullptr},
      {"transformer below the inverters' power", 1.5, 700, 0, false, efTRF_PnomTrf_LT_PNomAC, "", nullptr, {}, nullptr},
      {"transformer twice the inverters' power", 1.5, 2100, 0, false, efTRF_PnomTrf_GT_PNomAC, "", nullptr, {},
       nullptr},
      {"HV grid voltage below three times the MV", 1.5, 0, 0, true, ewTRF_GridVoltIrrealist, "", nullptr, {}, nullptr},
      // The grid voltage of an HV transformer below the MV voltage it receives.
      {"MV at 66 kV into HV at 20 kV", 1.5, 0, 0, false, efTRF_DefineGridVoltage, "",
       [](V& v) {
         GlobalMVTransfo(v, 1000, 1, 10);
         HVTransfo(v, 1000, 1, 10);
         std::swap(v.MainArray()->VAC_Trf_MV, v.MainArray()->VAC_Trf_HV);
       },
       {}, "TransfoHT_DefGridVoltage"},
      {"MV at 66 kV into HV at 20 kV, in the dialog", 1.5, 0, 0, false, efTRF_DefineGridVoltage, "",
       [](V& v) {
         GlobalMVTransfo(v, 1000, 1, 10);
         HVTransfo(v, 1000, 1, 10);
         std::swap(v.MainArray()->VAC_Trf_MV, v.MainArray()->VAC_Trf_HV);
       },
       eoDialog, "DefGridVoltage"},
      {"MV at 20 kV into HV at 66 kV", 1.5, 0, 0, false, ecNone, "",
       [](V& v) {
         GlobalMVTransfo(v, 1000, 1, 10);
         HVTransfo(v, 1000, 1, 10);
       },
       eoDialog, nullptr},
      // Data sheets with a value missing: the array's MV, a sub-array's own MV, the HV transformer.
      {"MV data sheet without copper loss", 1.5, 0, 0, false, efTRF_UndefDataSheets, "",
       [](V& v) { GlobalMVTransfo(v, 1000, 1, 0); }, {}, "MVTransformer :\r\nTransfoDataSheetsNotWellDef"},
      {"a sub-array's MV data sheet without power", 1.5, 0, 0, false, efTRF_UndefDataSheets, "",
       [](V& v) {
         v.MainArray()->SetMVTrfFromDataSheets(true);
         TSubArray& sa = *v.MainArray()->SubArray(1);
         sa.SetMVTransfoDefined(true);
         sa.MVTrfDSIronLoss = 1;
         sa.MVTrfDSCopperLoss = 10;
       },
       {}, "SubArray \"Roof 1\" MVtransformer :\r\nTransfoDataSheetsNotWellDef"},
      {"HV data sheet without iron loss", 1.5, 0, 0, false, efTRF_UndefDataSheets, "",
       [](V& v) {
         GlobalMVTransfo(v, 1000, 1, 10);
         HVTransfo(v, 1000, 0, 10);
       },
       {}, "HVtransformer: \r\nTransfoDataSheetsNotWellDef"},
      // Transformers in the sub-arrays: every sub-array needs its own.
      {"second sub-array without its transformer", 1.5, 0, 0, false, efTRF_MVTrfInAllSubArrays, "",
       [](V& v) { SubArrayMVTransfos(v, false, 0.001); }, {},
       "DefTransfoInSubArrays\r\nTransfoMissingInSubArray \"Roof 2\"."},
      // Loss fractions at the reference power, here the inverters' 1000 kW (iron up to 1 %, resistive up to 5 %):
      // from the data sheets of 1000 kVA, 20 kW of iron loss is 2.0 %, 5 kW 0.5 %; 100 kW of copper loss at
      // 1000 kW is 100 x 1000 / 1000² = 10.0 %, 40 kW 4.0 %. The fractions the dialog keeps aside do not count.
      {"MV data sheet, iron loss 2 %", 1.5, 0, 0, false, efTRF_TrfIronLoss, "",
       [](V& v) {
         v.Projet->ACLossesRef = lrPNom;
         GlobalMVTransfo(v, 1000, 20, 10);
         v.MainArray()->MVTrfIronLossFrac = 0.001;
       },
       {}, "MVtransfo: \r\nIronLossIrrealistic\r\nIronLossShouldBe"},
      {"MV data sheet, iron loss 0.5 %", 1.5, 0, 0, false, ecNone, "",
       [](V& v) {
         v.Projet->ACLossesRef = lrPNom;
         GlobalMVTransfo(v, 1000, 5, 10);
         v.MainArray()->MVTrfIronLossFrac = 0.05;
       },
       {}, nullptr},
      {"MV data sheet, resistive loss 10 %", 1.5, 0, 0, false, efTRF_TrfResLoss, "",
       [](V& v) {
         v.Projet->ACLossesRef = lrPNom;
         GlobalMVTransfo(v, 1000, 1, 100);
         v.MainArray()->MVTrfResLossFrac = 0.01;
       },
       {}, "MVtransfo: \r\nResLossIrrealistic (10.0 %)\r\nResLossShouldBe"},
      {"MV data sheet, resistive loss 4 %", 1.5, 0, 0, false, ecNone, "",
       [](V& v) {
         v.Projet->ACLossesRef = lrPNom;
         GlobalMVTransfo(v, 1000, 1, 40);
       },
       {}, nullptr},
      // Fractions entered for the transformer itself (of the inverters' power, here also the reference).
      {"MV iron loss of 2 % entered", 1.5, 0, 0, false, efTRF_TrfIronLoss, "",
       [](V& v) {
         v.Projet->ACLossesRef = lrPNom;
         v.MainArray()->SetMVTransfoDefined(true);
         v.MainArray()->MVTrfIronLossFrac = 0.02;
         v.MainArray()->MVTrfResLossFrac = 0.01;
       },
       {}, nullptr},
      {"MV resistive loss of -1 % entered", 1.5, 0, 0, false, efTRF_TrfResLoss, "",
       [](V& v) {
         v.Projet->ACLossesRef = lrPNom;
         v.MainArray()->SetMVTransfoDefined(true);
         v.MainArray()->MVTrfIronLossFrac = 0.001;
         v.MainArray()->MVTrfResLossFrac = -0.01;
       },
       {}, "MVtransfo: \r\nResLossIrrealistic (-1.0 %)\r\nResLossShouldBe"},
      {"a sub-array's MV iron loss of 1.5 %", 1.5, 0, 0, false, efTRF_TrfIronLoss, "",
       [](V& v) {
         v.Projet->ACLossesRef = lrPNom;
         SubArrayMVTransfos(v, true, 0.015);
       },
       {}, "SubArray \"Roof 2\", MVtransfo: \r\nIronLossIrrealistic\r\nIronLossShouldBe"},
      // The HV transformer (checked when there is no MV one) has its fractions of its own power: 15 kW and 60 kW
      // of 1000 kVA.
      {"HV iron loss 1.5 %", 1.5, 0, 0, false, efTRF_TrfIronLoss, "", [](V& v) { HVTransfo(v, 1000, 15, 10); },
       {}, "HVtransfo: \r\nIronLossIrrealistic\r\nIronLossShouldBe"},
      {"HV resistive loss 6 %", 1.5, 0, 0, false, efTRF_TrfResLoss, "", [](V& v) { HVTransfo(v, 1000, 1, 60); }, {},
       "HVtransfo: \r\nResLossIrrealistic (6.0 %)\r\nResLossShouldBe"},
      {"HV losses 0.5 % and 4 %", 1.5, 0, 0, false, ecNone, "",
       [](V& v) {
         HVTransfo(v, 1000, 5, 40);
         v.MainArray()->KTh = 29;  // a loss of its own: not all at their defaults
       },
       {}, nullptr},
      // Transformers in the sub-arrays that differ: an information, the report showing the first one. A thermal
      // factor of its own keeps the losses from counting as all at their defaults.
      {"sub-arrays' transformers alike", 1.5, 0, 0, false, ecNone, "",
       [](V& v) {
         SubArrayMVTransfos(v, true, 0.001);
         v.MainArray()->KTh = 29;
       },
       {}, nullptr},
      {"sub-arrays' transformers alike, other values left in their data sheets", 1.5, 0, 0, false, ecNone, "",
       [](V& v) {
         SubArrayMVTransfos(v, true, 0.001);
         v.MainArray()->SubArray(2)->MVTrfDSNomPower = 630;
         v.MainArray()->KTh = 29;
       },
       {}, nullptr},
      {"sub-arrays' transformers differ", 1.5, 0, 0, false, eiTRF_MVTrfIdenticalInSA, "",
       [](V& v) {
         SubArrayMVTransfos(v, true, 0.002);
         v.MainArray()->KTh = 29;
       },
       {},
       "TransfoIdenticalInSubArrays\r\nTransfoDifferentInSubArray \"Roof 2\".\r\nReportShowsTransfoInFirstSA"},
      // Every loss at its default: the thermal factor is worth a look on an open plane without shadings, not
      // on unlimited trackers.
      {"losses at their defaults, no shading scene", 1.5, 0, 0, false, eiLSS_AllLossesDefault, "", nullptr, {},
       "DetailedLossesAsDefault\r\nCheckThermalParamUc"},
      {"losses at their defaults, unlimited trackers", 1.5, 0, 0, false, eiLSS_AllLossesDefault, "",
       [](V& v) { v.fLegacyEnIncidente->PlanCapteurs->FieldType = ftUnlimTracking; }, {},
       "DetailedLossesAsDefault"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto v = GridVariant();
    TSubArray* sa = AddSubArray(*v, 20, 100, 500, 10, 100);  // 1000 kWp on 10 x 100 kW
    sa->RSCablagePC = c.wiringPC;
    TMainArray& a = *v->MainArray();
    if (c.trfKVA > 0) {
      a.SetMVTransfoDefined(true);
      a.SetMVTrfFromDataSheets(true);
      a.MVTrfDSNomPower = c.trfKVA;
      a.MVTrfDSIronLoss = 0.001 * c.trfKVA;
      a.MVTrfDSCopperLoss = 0.01 * c.trfKVA;
      a.MVTrfIronLossFrac = 0.001;
      a.MVTrfResLossFrac = 0.01;
    }
    if (c.hvBelowMV) {
      a.SetMVTransfoDefined(true);
      a.SetHVTransfoDefined(true);
      a.VAC_Trf_MV = 20000;
      a.VAC_Trf_HV = 50000;
      a.HVTrfDSNomPower = 1000;
      a.HVTrfDSIronLoss = 1;
      a.HVTrfDSCopperLoss = 10;
    }
    if (c.pLimGrid > 0) {
      v->Systeme->SetBit(kSysBitPowerLimGrid, true);
      v->Systeme->PLimGrid = c.pLimGrid;
    }
    if (c.more) c.more(*v);
    Checks k(*v);
    const tErrorRec r = k.checks.VerifLosses(c.options);
    EXPECT_EQ(r.ErrCode, c.expected) << r.EMessage;
    EXPECT_EQ(Bit(r, 3), r.GetSeverity() == esWarning);
    EXPECT_EQ(Bit(r, 4), r.GetSeverity() >= esFatal);
    if (c.message != nullptr) {
      EXPECT_EQ(r.EMessage, c.message);
    }
  }
}

TEST(VariantInputChecks, LossParametersAtTheirDefaults) {
  auto v = GridVariant();
  AddSubArray(*v, 10, 2, 400);
  Checks k(*v);
  TMainArray& a = *v->MainArray();
  EXPECT_EQ(k.checks.isLossParamsDefault(1u << 12 | 1u << 0 | 1u << 2 | 1u << 15), 0u);
  // Soiling is a fraction of the irradiance: 0.1 % is not a change, 0.11 % is.
  a.SoilingLoss = 0.001;
  EXPECT_EQ(k.checks.isLossParamsDefault(1u << 12), 0u);
  a.SoilingLoss = 0.0011;
  EXPECT_EQ(k.checks.isLossParamsDefault(0xFFFFFFFFu) & (1u << 12), 1u << 12);
  // Groups 8 to 11 are never set, and only the groups asked for are answered.
  a.KTh = 29;
  EXPECT_EQ(k.checks.isLossParamsDefault(0xF00u), 0u);
  EXPECT_EQ(k.checks.isLossParamsDefault(1u), 1u);
  a.SetResACDefined(true);
  v->Systeme->AuxPower_Night = 5;
  EXPECT_EQ(k.checks.isLossParamsDefault(0xFFFFFFFFu) & (1u << 2 | 1u << 14), 1u << 2 | 1u << 14);
}

TEST(VariantInputChecks, ArrayOfDCGridAndPumpingSystems) {
  struct Case {
    const char* name;
    tSystemType system;
    bool subArray, module, tracking;
    int noOrientation;
    TErrorCode expected;
    double demoModuleM2;  // the demo module (a valid model) cut to this area, m²; 0: the fixture's bare module
  } const cases[] = {
      {"no sub-array", stDCGrid, false, false, false, 1, ebARR_SubArrayNotDefined, 0},
      {"grid systems are checked elsewhere", stGrid, true, false, false, 1, ecNone, 0},
      {"orientation not chosen", stPumping, true, true, false, 0, efORI_OrientNotDefined, 0},
      {"module not chosen", stDCGrid, true, false, false, 1, ebSAR_PVModuleNotDefined, 0},
      {"module without a model", stDCGrid, true, true, false, 1, efSAR_PVModuleInvalid, 0},
      // 0.05 m x 0.1 m = 0.005 m², 0.1 m x 0.11 m = 0.011 m² against the 0.01 m² a module needs.
      {"DC grid, module of 0.005 m2", stDCGrid, true, true, false, 1, efSAR_PVModuleSizesNotDef, 0.005},
      {"pumping, module of 0.005 m2", stPumping, true, true, false, 1, efSAR_PVModuleSizesNotDef, 0.005},
      {"DC grid, module of 0.011 m2", stDCGrid, true, true, false, 1, ecNone, 0.011},
      {"grid, module of 0.005 m2: checked elsewhere", stGrid, true, true, false, 1, ecNone, 0.005},
      {"DC grid, the demo module at its size", stDCGrid, true, true, false, 1, ecNone, 2.012},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto v = GridVariant();
    v->Systeme->SystemType = c.system;
    if (c.subArray) {
      TSubArray* sa = AddSubArray(*v, 10, 1, 400);
      sa->NoOrientation = static_cast<int16_t>(c.noOrientation);
      if (!c.module) sa->PVModule.reset();
      if (c.demoModuleM2 > 0) {
        sa->PVModule.reset(static_cast<TPVModule*>(
            DemoComponent(pvModule, "DataRO/Demo/PVModules/Tarvik_TarvikDemo400M.pan").release()));
        ASSERT_TRUE(sa->PVModule && sa->PVModule->IsValidModel() && sa->PVModule->Commercial);
        sa->PVModule->SetParentObj(sa);
        sa->PVModule->LargApp = sa->PVModule->LongApp = 0;
        if (c.demoModuleM2 < 1) {
          sa->PVModule->Commercial->Largeur = 0.1;
          sa->PVModule->Commercial->Hauteur = c.demoModuleM2 / 0.1;
        }
        EXPECT_NEAR(sa->PVModule->ModuleAreaEff(), c.demoModuleM2, 0.001);
      }
    } else {
      EmptyArraySource empty(c.system);
      TVariantChecks checks(empty);
      EXPECT_EQ(checks.VerifPVArray({}, ecNone).ErrCode, c.expected);
      EXPECT_TRUE(empty.array.GetFatalError());
      EXPECT_TRUE(empty.system.GetFatalError());
      continue;
    }
    Checks k(*v);
    const tErrorRec r = k.checks.VerifPVArray({}, ecNone);
    EXPECT_EQ(r.ErrCode, c.expected);
    // The array's and the system's flags follow the finding.
    EXPECT_EQ(v->MainArray()->GetFatalError(), r.GetSeverity() >= esSerious);
    EXPECT_EQ(v->Systeme->GetFatalError(), r.GetSeverity() >= esSerious);
  }
}

TEST(VariantInputChecks, DCGridSystemModuleAndPower) {
  // None, a module without a model, the demo module, the demo module cut to 0.005 m², the demo module whose model
  // is not computed.
  enum Module { kNone, kBare, kDemo, kTiny, kDemoInvalid };
  struct Case {
    const char* name;
    tErrOptions options;
    bool fileName;
    double pNomSizing;  // kWp asked for the sizing
    Module module;
    TErrorCode errBeg, expected;
    const char* message;
  } const cases[] = {
      {"dialog, no module nor power", eoDialog, false, 0, kNone, ecNone, efSYC_DefinePNomReq, "DefineInstalledPower"},
      // Not subject to the starting code.
      {"dialog, no module nor power, starting at its code", eoDialog, false, 0, kNone, efSYC_DefinePNomReq,
       efSYC_DefinePNomReq, "DefineInstalledPower"},
      {"dialog, no module, 3 kWp asked", eoDialog, false, 3, kNone, ecNone, ebSAR_PVModuleNotDefined, nullptr},
      {"no module nor power", {}, false, 0, kNone, ecNone, ebSAR_PVModuleNotDefined, nullptr},
      {"module without a model", {}, true, 0, kBare, ecNone, efSAR_PVModuleInvalid, nullptr},
      // A module object left without its file name is not what the model check looks at.
      {"module without its file name, starting past that", {}, false, 0, kDemoInvalid, ebSAR_PVModuleNotDefined,
       ecNone, nullptr},
      {"module of a model not computed", {}, true, 0, kDemoInvalid, ecNone, efSAR_PVModuleInvalid, nullptr},
      {"module of 0.005 m2", eoDialog, true, 0, kTiny, ecNone, efSAR_PVModuleSizesNotDef,
       "ChosenPVModuleNotValid\r\nModuleSizesNotDef"},
      {"module of 0.005 m2, starting at its code", {}, true, 0, kTiny, efSAR_PVModuleSizesNotDef, ecNone, nullptr},
      {"the demo module", {}, true, 0, kDemo, ecNone, ecNone, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto v = GridVariant();
    v->Systeme->SystemType = stDCGrid;
    TSubArray* sa = AddSubArray(*v, 10, 1, 400);
    sa->Inverter.reset();
    sa->NomFInverter.clear();
    sa->PNomSizing = c.pNomSizing;
    if (!c.fileName) sa->NomFPann.clear();
    if (c.module == kNone) sa->PVModule.reset();
    if (c.module == kDemo || c.module == kTiny || c.module == kDemoInvalid) {
      sa->PVModule.reset(static_cast<TPVModule*>(
          DemoComponent(pvModule, "DataRO/Demo/PVModules/Tarvik_TarvikDemo400M.pan").release()));
      ASSERT_TRUE(sa->PVModule && sa->PVModule->Commercial);
      sa->PVModule->SetParentObj(sa);
      if (c.module == kTiny) {
        sa->PVModule->LargApp = sa->PVModule->LongApp = 0;
        sa->PVModule->Commercial->Largeur = 0.05;
        sa->PVModule->Commercial->Hauteur = 0.1;
      }
      if (c.module == kDemoInvalid) sa->PVModule->SetCalculBit(kPVMValidModel, false);
    }
    // Flags of an earlier finding are replaced.
    sa->SetWarning(true);
    sa->SetFatalError(true);
    Checks k(*v);
    const tErrorRec r = k.checks.VerifDCGridSystem(c.options, c.errBeg);
    EXPECT_EQ(r.ErrCode, c.expected) << r.EMessage;
    if (c.message != nullptr) {
      EXPECT_EQ(r.EMessage, c.message);
    }
    EXPECT_EQ(Bit(r, 4), r.GetSeverity() >= esSerious);
    EXPECT_FALSE(Bit(r, 3));
    EXPECT_EQ(sa->GetFatalError(), r.GetSeverity() >= esSerious);
    EXPECT_FALSE(sa->GetWarning());
  }
}

TEST(VariantInputChecks, SystemComponentsChosenFirst) {
  // With eoSpecial the components of the kind of system must be chosen before the system's own check runs.
  enum Missing { kNothing, kInverter, kBattery, kController, kPump };
  struct Case {
    const char* name;
    tSystemType system;
    tErrOptions options;
    Missing missing;
    bool systemNotDefined;
  } const cases[] = {
      {"grid, no inverter", stGrid, eoSpecial, kInverter, true},
      {"grid, no inverter, not asked", stGrid, {}, kInverter, false},
      {"grid, inverter chosen", stGrid, eoSpecial, kNothing, false},
      {"stand-alone, no battery", stBattery, eoSpecial, kBattery, true},
      {"stand-alone, no controller", stBattery, eoSpecial, kController, true},
      {"stand-alone, battery and controller chosen", stBattery, eoSpecial, kNothing, false},
      {"pumping, no pump", stPumping, eoSpecial, kPump, true},
      {"DC grid, nothing to choose", stDCGrid, eoSpecial, kInverter, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto v = GridVariant();
    TSysteme& sys = *v->Systeme;
    sys.SystemType = c.system;
    TSubArray* sa = AddSubArray(*v, 10, 1, 400);
    sa->NomFController = c.missing == kController ? "" : "Controller.RLT";
    if (c.missing == kInverter) sa->NomFInverter.clear();
    sys.NomFBattery = c.missing == kBattery ? "" : "Battery.BTR";
    sys.NomFPump = c.missing == kPump ? "" : "Pump.PMP";
    Checks k(*v);
    const tErrorRec r = k.checks.VerifSystem(c.options, ecNone);
    if (c.systemNotDefined) {
      // Alone: the system's own check did not run.
      EXPECT_EQ(r.ErrCode, efSYS_SystemNotDefined);
      EXPECT_EQ(r.GetSeverity(), esFatal);
      EXPECT_EQ(r.EMessage, "DefineSystem");
      EXPECT_TRUE(r.EContext.empty()) << r.EContext;
      EXPECT_TRUE(Bit(r, 4));
      EXPECT_TRUE(sys.GetFatalError());
      continue;
    }
    EXPECT_NE(r.ErrCode, efSYS_SystemNotDefined);
    // In the system dialog the kind's own finding says where it comes from.
    if (c.options.Contains(eoSpecial) && !r.EMessage.empty()) {
      EXPECT_EQ(r.EContext.rfind("SystemDefinition: ", 0), 0u) << r.EContext;
    }
  }
}

TEST(VariantInputChecks, GridSystemConcentratorsAndInverterCount) {
  // Rows start past the codes of the sub-arrays' own checks that the fixture's bare components would raise.
  struct Case {
    const char* name;
    TFieldType field;
    bool concentrating;
    int nbMPPT, nInvMPPT;  // inputs an inverter has and inputs used (nbMPPT 0: one whole inverter)
    TErrorCode errBeg, expected;
    const char* count;  // the inverter count shown
  } const cases[] = {
      {"concentrators on a fixed plane", ftFixedPlane, true, 0, 0, efSYR_DataMeasNotDefined,
       efSYR_Concentr_NotTracking, nullptr},
      {"concentrators on a N-S axis", ftTrackHorizNSAxis, true, 0, 0, efSYR_DataMeasNotDefined,
       efSYR_Concentr_NotTracking, nullptr},
      {"concentrators on two axes", ftTrackTwoAxis, true, 0, 0, efSYR_DataMeasNotDefined, ecNone, nullptr},
      {"concentrators on N-S frames", ftTrackFrameNS, true, 0, 0, efSYR_DataMeasNotDefined, ecNone, nullptr},
      {"concentrators on E-W frames", ftTrackFrameEW, true, 0, 0, efSYR_DataMeasNotDefined, ecNone, nullptr},
      {"flat modules on a fixed plane", ftFixedPlane, false, 0, 0, efSYR_DataMeasNotDefined, ecNone, nullptr},
      {"concentrators on a fixed plane, starting at the code", ftFixedPlane, true, 0, 0, efSYR_Concentr_NotTracking,
       ecNone, nullptr},
      // Inverters counted by their inputs: 15 of 10 inputs is 1.5 inverters, an idle half; 1.9 and 1.1 are not
      // worth a word, nor are 1.2 and 1.8 (the bounds are excluded).
      {"1.5 inverters", ftFixedPlane, false, 10, 15, efSYR_Unbal_MainSecExist, ewSYR_UnusedMPPT, "1.5"},
      {"2.3 inverters", ftFixedPlane, false, 10, 23, efSYR_Unbal_MainSecExist, ewSYR_UnusedMPPT, "2.3"},
      {"2.7 inverters", ftFixedPlane, false, 10, 27, efSYR_Unbal_MainSecExist, ewSYR_UnusedMPPT, "2.7"},
      {"1.9 inverters", ftFixedPlane, false, 10, 19, efSYR_Unbal_MainSecExist, ecNone, nullptr},
      {"1.1 inverters", ftFixedPlane, false, 10, 11, efSYR_Unbal_MainSecExist, ecNone, nullptr},
      {"1.2 inverters", ftFixedPlane, false, 10, 12, efSYR_Unbal_MainSecExist, ecNone, nullptr},
      {"1.8 inverters", ftFixedPlane, false, 10, 18, efSYR_Unbal_MainSecExist, ecNone, nullptr},
      {"1.25 inverters", ftFixedPlane, false, 4, 5, efSYR_Unbal_MainSecExist, ewSYR_UnusedMPPT, nullptr},
      {"1.5 inverters, starting at the code", ftFixedPlane, false, 10, 15, ewSYR_UnusedMPPT, ecNone, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto v = GridVariant();
    v->fLegacyEnIncidente->PlanCapteurs->FieldType = c.field;
    // A string on every input used.
    TSubArray* sa = AddSubArray(*v, 12, std::max(2, c.nInvMPPT), 400);
    sa->PVModule->SetCalculBit(kPVMConcentrating, c.concentrating);
    if (c.nbMPPT > 0) {
      sa->Inverter->SetMultiMPPT(true);
      sa->Inverter->NbMPPT = c.nbMPPT;
      sa->SetCalculBit(sa_bits::kMultiMPPT, true);
      sa->NInvMPPT = c.nInvMPPT;
      ASSERT_NEAR(v->MainArray()->NInverterTot(), static_cast<double>(c.nInvMPPT) / c.nbMPPT, 1e-12);
    }
    Checks k(*v);
    const tErrorRec r = k.checks.VerifGridSystem({}, c.errBeg);
    EXPECT_EQ(r.ErrCode, c.expected) << r.EMessage;
    EXPECT_EQ(v->MainArray()->GetModifBit(6), c.expected == ewSYR_UnusedMPPT);
    EXPECT_EQ(v->MainArray()->GetWarning(), r.GetSeverity() == esWarning);
    EXPECT_EQ(v->MainArray()->GetFatalError(), r.GetSeverity() >= esSerious);
    if (c.count != nullptr) {
      EXPECT_EQ(r.EMessage.rfind(std::string("TotalNumberInvIs") + c.count + ", (SomeMPPTInputsNotUsed).", 0), 0u)
          << r.EMessage;
    }
  }
}

TEST(VariantInputChecks, GridSystemNamesTheFaultySubArray) {
  auto v = GridVariant();
  AddSubArray(*v, 12, 1, 400);
  TSubArray* second = AddSubArray(*v, 12, 1, 400);
  second->Comment = "East roof";
  second->NomFPann.clear();
  second->PVModule.reset();
  Checks k(*v);
  const tErrorRec r = k.checks.VerifGridSystem({}, ecNone);
  ASSERT_GE(r.GetSeverity(), esFatal) << r.EMessage;
  // Named after its sub-array (the label of the second one; the first has no finding).
  EXPECT_EQ(r.EContext.empty() ? r.EMessage.substr(0, r.EMessage.find("\r\n")) : r.EContext,
            T("SubArrayXX", {"East roof"}));
  EXPECT_TRUE(v->MainArray()->GetModifBit(7));
  EXPECT_TRUE(v->MainArray()->GetFatalError());
  // Without sub-arrays the system check stops the run.
  EmptyArraySource empty(stGrid);
  TVariantChecks checks(empty);
  EXPECT_EQ(checks.VerifVCalcul({eoDistFields}, ecNone).ErrCode, ebARR_SubArrayNotDefined);
}

TEST(VariantInputChecks, UnbalancedInverterInputsComeInPairs) {
  // Sub-arrays on the main and on the secondary inputs of one unbalanced 4-input inverter (the demo 50 kW one,
  // taken as unbalanced): the inputs of one kind left without partner are counted, and the kind in excess named.
  struct Case {
    int mainInputs, secInputs;
    TErrorCode code;
    const char* argument;
    bool otherFile = false;
  } const cases[] = {
      {3, 1, efSYR_Unbal_MainSecExist, "2 Main"},
      {1, 4, efSYR_Unbal_MainSecExist, "3 Secondary"},
      {2, 2, ecNone, ""},
      // The secondary sub-array's inverter read from another file: the run pairs the inputs all the same (3 - 2
      // left), and the check counts as the run does.
      {3, 2, efSYR_Unbal_MainSecExist, "1 Main", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.mainInputs) + " / " + std::to_string(c.secInputs));
    auto v = GridVariant();
    for (bool main : {true, false}) {
      TSubArray* sa = AddSubArray(*v, 12, main ? c.mainInputs : c.secInputs, 400);
      const auto file = std::filesystem::path(TARVIK_SOURCE_DATA_DIR) / "DataRO/Demo/Inverters/Generic_Grid_50kW.OND";
      std::unique_ptr<TObjPV> inv;
      ReadObjetPV(pvGInverter, file.string(), inv);
      ASSERT_TRUE(dynamic_cast<TGridInverter*>(inv.get()));
      sa->Inverter.reset(static_cast<TGridInverter*>(inv.release()));
      if (c.otherFile && !main) sa->Inverter->NomF = "Other_Grid_50kW.OND";
      sa->Inverter->SetMultiMPPT(true);
      sa->Inverter->SetUnbalanced(true);
      sa->Inverter->IscMaxMain = 30;
      sa->Inverter->IscMaxSec = 10;
      sa->Inverter->SetParentObj(sa);
      sa->SetCalculBit(sa_bits::kMultiMPPT, true);
      sa->SetMainInput(main);
      sa->NInvMPPT = main ? c.mainInputs : c.secInputs;
    }
    testing::ShippedTexts texts;
    Checks k(*v);
    // The checks of the sub-arrays and the earlier system codes are left out by the starting code.
    const tErrorRec r = k.checks.VerifGridSystem({}, efSYR_OrientWithoutSubArray);
    EXPECT_EQ(r.ErrCode, c.code) << r.EMessage;
    EXPECT_EQ(v->MainArray()->GetModifBit(6), c.code != ecNone);
    if (c.code != ecNone) {
      EXPECT_NE(r.EMessage.find(std::string("Unbalanced: ") + c.argument + " inputs"), std::string::npos) << r.EMessage;
    }
  }
}

TEST(VariantInputChecks, ModulesForTheElectricalShadingModel) {
  struct Case {
    const char* name;
    std::vector<int> diodes;
    tSubModLayout layout;
    int nCelP;
    TErrorCode errBeg;
    TErrorCode expected;
    const char* argument;
  } const cases[] = {
      {"three diodes in length", {3}, slInLength, 1, ecNone, ecNone, ""},
      {"the last offending sub-array", {1, 3, 5}, slInLength, 1, ecNone, efMLA_NDiodes_Out, "5"},
      {"layout not defined", {3}, slNotDef, 1, ecNone, efMLA_SubModLayoutNotDef, ""},
      {"twin half cells in one string", {3}, slTwinHalfCells, 1, ecNone, efMLA_TwinWithNCelPNE2, ""},
      {"twin check ignores the starting code", {3}, slTwinHalfCells, 1, efMLA_TwinWithNCelPNE2, efMLA_TwinWithNCelPNE2, ""},
      {"twin half cells in two strings", {3}, slTwinHalfCells, 2, ecNone, ecNone, ""},
      {"cells in parallel along the length", {3}, slInLength, 2, ecNone, efMLA_InlengthWithNCelPNE1, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto v = GridVariant();
    for (int d : c.diodes) {
      TSubArray* sa = AddSubArray(*v, 10, 1, 400);
      sa->PVModule->NDiode = d;
      sa->PVModule->SubModLayout = c.layout;
      sa->PVModule->NCelP = c.nCelP;
    }
    Checks k(*v);
    const tErrorRec r = k.checks.VerifModuleLayout(eoSpecial, c.errBeg);
    EXPECT_EQ(r.ErrCode, c.expected) << r.EMessage;
  }
}

TEST(VariantInputChecks, ShadingSceneAsTheVariantHoldsIt) {
  struct Case {
    const char* name;
    TFieldType field;
    bool backtracking, sceneBlock;
    TErrorCode expected;
    bool notSignificant;
  } const cases[] = {
      {"fixed plane, no scene objects", ftFixedPlane, false, false, eiSHD_NoShadingsDefined, true},
      {"tracker with backtracking, no scene objects", ftTrackHorizNSAxis, true, false, efSHD_BkTracking_NoShadings,
       false},
      {"tracker without backtracking", ftTrackHorizNSAxis, false, false, ewSHD_Tracking_NoShadings, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto v = GridVariant();
    TPlanCapteurs& pc = *v->fLegacyEnIncidente->PlanCapteurs;
    pc.FieldType = c.field;
    pc.SetBacktracking(c.backtracking);
    Checks k(*v);
    const tErrorRec r = k.checks.VerifShadings(eoDistFields, ecNone);
    EXPECT_EQ(r.ErrCode, c.expected);
    EXPECT_EQ(Bit(r, 1), c.notSignificant);
  }
}

TEST(VariantInputChecks, StoredResultsPeriod) {
  struct Case {
    const char* name;
    int hours;
    TErrorCode expected;
  } const cases[] = {
      {"19 hours", 19, efSIM_InvalidDates},
      {"a day", 24, ecNone},
      {"366 days", 366 * 24, ecNone},
      {"367 days", 367 * 24, efSIM_InvalidDates},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto v = GridVariant();
    v->CreateDefaultVariables();
    v->SetSimulationSuccessful();
    v->SetBit(kVCBitSimulDone, true);
    v->VarList->DateBeg = TDate{90, 1, 1, 0, 0, 0};
    TDate last = v->VarList->DateBeg;
    TDateAddHours(last, c.hours);
    v->VarList->DateEnd = last;
    EXPECT_EQ(v->VerifSimulResults().ErrCode, c.expected);
  }
}

TEST(VariantInputChecks, DashboardStatusOfAWholeVariant) {
  auto v = GridVariant();
  AddSubArray(*v, 15, 1, 400);
  const tErrorRec r = v->SetAllVEStatus();
  (void)r;
  EXPECT_TRUE(v->VEStatus[veNone].IsEmpty());
  EXPECT_TRUE(v->VEStatus[veLast].IsEmpty());
  // Every area has its record: the plane lit, the scene and the layout not used without shadings.
  EXPECT_TRUE(Bit(v->VEStatus[veEnIncid], 2));
  EXPECT_TRUE(Bit(v->VEStatus[veShdScene], 1));
  EXPECT_TRUE(Bit(v->VEStatus[veModuleLayout], 1));
  EXPECT_TRUE(Bit(v->VEStatus[veSystem], 2));
  EXPECT_EQ(v->VEStatus[veLosses].ErrCode, eiLSS_AllLossesDefault);
  EXPECT_TRUE(Bit(v->VEStatus[veLosses], 1));
}

}  // namespace
}  // namespace tarvik

namespace tarvik {
namespace {

TEST(VariantInputChecks, PumpAgainstThePreSizedFlow) {
  const auto path = std::filesystem::path(TARVIK_SOURCE_DATA_DIR) / "DataRO/Demo/Pumps/Demo_Centrifugal_1kW.PMP";
  std::unique_ptr<TObjPV> demoPump;
  ReadObjetPV(pvPump, path.string(), demoPump);
  ASSERT_TRUE(demoPump && dynamic_cast<TPump*>(demoPump.get())->isModelValid());
  struct Case {
    const char* name;
    bool pump;
    double flowRatio;  // the pumps' maximum flow over the pre-sized nominal flow; 0: no pre-sizing
    TErrorCode errBeg;  // the heads (codes up to 804) are not what this test is about
    TErrorCode expected;
  } const cases[] = {
      {"no pump", false, 0, ecNone, ebSYP_PumpNotDefined},
      // The flows need the system's model of the pump, which no component adapts here: no finding on them.
      {"pre-sized flow without a pump model", true, 1000, efSYP_NPumpsSeriesTooLow, ecNone},
      {"no pre-sizing", true, 0, efSYP_NPumpsSeriesTooLow, ecNone},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto v = GridVariant();
    TSysteme& sys = *v->Systeme;
    sys.SystemType = stPumping;
    ValidWell(sys);
    TSubArray* sa = AddSubArray(*v, 10, 1, 400);
    // The strategy suits the demo pump (a DC motor).
    auto ctl = std::make_unique<TPmpController>();
    ctl->TypeRegulPmp = rpMPPT_DCConv;
    sa->Controller = std::move(ctl);
    if (c.pump) {
      auto copy = std::make_unique<TPump>();
      copy->CopyInst(*demoPump);
      copy->SetObjectLoaded();
      sys.Pump = std::move(copy);
      sys.Pump->SetParentObj(&sys);
      sys.NomFPump = "Demo_Centrifugal_1kW.PMP";
    }
    Checks k(*v);
    if (c.pump && c.flowRatio > 0) sys.PreSizingFlowRNom = 1.0 / c.flowRatio + 1.0;
    const tErrorRec r = k.checks.VerifPumpingSystem(eoParam1, c.errBeg);
    EXPECT_EQ(r.ErrCode, c.expected) << r.EMessage;
    EXPECT_EQ(v->Systeme->GetWarning(), r.GetSeverity() == esWarning);
  }
}

}  // namespace
}  // namespace tarvik

namespace tarvik {
namespace {

TEST(VariantInputChecks, UserNeedsByKindOfSystem) {
  struct Case {
    const char* name;
    tSystemType system;
    TErrorCode expected;
    bool notSignificant;
  } const cases[] = {
      {"grid without self-consumption", stGrid, eiUSN_SelfConsNotDefined, true},
      {"stand-alone without needs", stBattery, efUSN_InvalidUserNeeds, true},
      {"pumping without water needs", stPumping, efUSN_InvalidWaterNeeds, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto v = GridVariant();
    v->Systeme->SystemType = c.system;
    // The hydraulic circuit is checked first.
    if (c.system == stPumping) ValidWell(*v->Systeme);
    Checks k(*v);
    const tErrorRec r = k.checks.VerifUserNeeds({}, ecNone);
    EXPECT_EQ(r.ErrCode, c.expected);
    EXPECT_EQ(Bit(r, 1), c.notSignificant);
    EXPECT_EQ(v->UserNeeds->GetFatalError(), r.GetSeverity() >= esSerious);
  }
}

TEST(VariantInputChecks, GridStorageStrategy) {
  auto v = GridVariant();
  Checks k(*v);
  // No storage: an information for the dashboard, a blocking choice in the storage dialog.
  const tErrorRec plain = k.checks.VerifGridStorage({}, ecNone);
  EXPECT_EQ(plain.ErrCode, eiGST_StrategyNotDefined);
  EXPECT_TRUE(Bit(plain, 1));
  EXPECT_EQ(k.checks.VerifGridStorage(eoDialog, ecNone).ErrCode, ebGST_StrategyNotDefined);
  // Self-consumption storage without the user's needs.
  v->GridStorage = std::make_unique<TGridStorage>(v.get());
  v->GridStorage->Strategy = gsSelfConsumption;
  EXPECT_EQ(k.checks.VerifGridStorage({}, ecNone).ErrCode, efGST_SelfConsNotDef);
  v->GridStorage->Strategy = gsBackUp;
  EXPECT_EQ(k.checks.VerifGridStorage({}, ecNone).ErrCode, efGST_NotYetImplemented);
}

}  // namespace
}  // namespace tarvik

namespace tarvik {
namespace {

TEST(VariantInputChecks, PumpingArrayAgainstThePump) {
  // The array check alone (the array page of the system dialog has eoParam2 with eoParam3).
  const tErrOptions arrayPage{eoParam2, eoParam3};
  struct Case {
    const char* name;
    int nSer, nStr;
    tTypeRegulPmp kind;
    double pNomConvkW;   // the converter of a converter controller
    double vMin, vMax;   // its MPPT window (V)
    TErrorCode expected;
  } const cases[] = {
      {"no controller", 2, 2, rpNone, 0, 0, 0, ebSYP_ControllerNotDefined},
      // Direct coupling: about 37.5 V a module at 50 C against the pump's 48 V.
      {"direct, one module in series", 1, 3, rpDirectCpl, 0, 0, 0, efSYP_VArrayStronglyUndersized},
      {"direct, three modules in series", 3, 3, rpDirectCpl, 0, 0, 0, efSYP_VArrayStronglyOversized},
      {"direct, two in series: slightly high voltage", 2, 3, rpDirectCpl, 0, 0, 0, ewSYP_VArraySlightlyOversized},
      // An MPPT converter: the array's voltage in its window, its power against the pump's 1070.8 W.
      {"MPPT, voltage under the window", 2, 2, rpMPPT_DCConv, 1.1, 100, 400, efSAB_VmppStrongUndersized},
      {"MPPT, voltage above the window", 8, 1, rpMPPT_DCConv, 1.1, 60, 250, efSAB_VmppStrongOversized},
      {"MPPT, converter far too small", 4, 1, rpMPPT_DCConv, 0.5, 100, 400, efSAB_ConvStrongUndersized},
      {"MPPT, converter far too large", 4, 1, rpMPPT_DCConv, 3, 100, 400, efSAB_ConvStrongOversized},
      {"MPPT, converter slightly large", 4, 1, rpMPPT_DCConv, 1.5, 100, 400, ewSAB_ConvSlightOversized},
      {"MPPT, matched", 4, 1, rpMPPT_DCConv, 1.1, 100, 400, ecNone},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PumpingFixture f(c.nSer, c.nStr, c.kind);
    if (c.kind == rpDirectCpl) {
      // Enough current: the pump's nominal current over the array's, within the warning band.
      const double ip = f.Pump().IElecNom();
      f.sa->NStringCh = std::max(1, static_cast<int>(std::ceil(1.3 * ip / 9.0)));
    }
    if (f.ctl != nullptr && f.ctl->Converter) {
      TConverter& cv = *f.ctl->Converter;
      cv.ModeOper = cvMPPT;
      cv.PNomConv = c.pNomConvkW;
      cv.VMppMin = c.vMin;
      cv.VMPPMax = c.vMax;
      cv.VAbsMax = 1000;
    }
    Checks k(*f.v);
    const tErrorRec r = k.checks.VerifPumpingSystem(arrayPage, ecNone);
    EXPECT_EQ(r.ErrCode, c.expected) << r.EMessage;
    EXPECT_EQ(f.v->Systeme->GetWarning(), r.GetSeverity() == esWarning);
    EXPECT_EQ(f.v->Systeme->GetFatalError(), r.GetSeverity() >= esSerious);
  }
}

// Two strings of two modules (75 V, 19.6 A at 50 C) on a pump working at 75 V, the array matching the pump, and a
// buffer pack of aVoltageRatio times the pump's voltage with aNParall batteries of 100 Ah in parallel.
void BufferPack(PumpingFixture& f, double aVoltageRatio, int aNParall) {
  f.Pump().UNom_Oper = 2 * f.sa->PVModule->VMppOper;
  // On the battery's voltage: a pump given by its current-voltage curves.
  f.Pump().PumpModel = pmFP_IUCurves_ParamH;
  TSysteme& sys = *f.v->Systeme;
  auto batt = DemoComponent(pvBattery, "DataRO/Demo/Batteries/Tarvik_DemoLFP51_2V100Ah.BTR");
  auto* b = dynamic_cast<TBattery*>(batt.get());
  ASSERT_NE(b, nullptr);
  const double uNom = f.Pump().UElecNom();
  ASSERT_GT(uNom, 1.1);
  // A pack voltage of the ratio, the battery's cells in series chosen for it.
  const double vCell = b->VNomBattTechn(b->BattTechnol) / b->NCellSerieTot();
  b->NCellSerie = std::max(1, static_cast<int>(std::lround(aVoltageRatio * uNom / vCell)));
  b->NBlockSerie = 1;
  sys.Batterie = std::move(batt);
  sys.NomFBattery = "Tarvik_DemoLFP51_2V100Ah.BTR";
  sys.NBattSerie = 1;
  sys.NBattParall = static_cast<int16_t>(aNParall);
  sys.SetBit(kSysBitBattery, true);
}

TEST(VariantInputChecks, PumpingStrategyAgainstThePump) {
  // An AC motor needs an inverter among the controllers: a strategy that the system's own check of the choice lets
  // pass (a DC converter's cascade), then a controller with an inverter.
  {
    PumpingFixture f(2, 3, rpDC_Cascade);
    f.Pump().MotorType = mtACTri;
    Checks k(*f.v);
    EXPECT_EQ(k.checks.VerifPumpingSystem(eoParam1, ecNone).ErrCode, efSYP_DCACInvRequired);
    // Starting past the code: not tested.
    EXPECT_NE(k.checks.VerifPumpingSystem(eoParam1, efSYP_DCACInvRequired).ErrCode, efSYP_DCACInvRequired);
    f.ctl->TypeRegulPmp = rpMPPT_ACInv;
    EXPECT_NE(k.checks.VerifPumpingSystem(eoParam1, ecNone).ErrCode, efSYP_DCACInvRequired);
  }
  // Battery-buffered pumps: the pack's voltage against the pump's (0.7 to 1.3 times), and the pack's capacity
  // against the array's short-circuit current (at least 5 hours of it: 100 Ah against 2 strings of 10.35 A is 4.8
  // hours).
  struct Case {
    const char* name;
    double packVoltageRatio;  // the pack's nominal voltage over the pump's
    int nBattParall;
    TErrorCode expected;
  } const cases[] = {
      {"pack of the pump's voltage, 9.7 hours of current", 1.0, 2, ecNone},
      {"pack at 1.5 times the pump's voltage", 1.5, 2, efSYP_BattVoltageError},
      {"pack at 0.6 times the pump's voltage", 0.6, 2, efSYP_BattVoltageError},
      {"pack of 4.8 hours of the array's current", 1.0, 1, ewSYP_BattSizingLow},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PumpingFixture f(2, 2, rpBatteryBuff);
    BufferPack(f, c.packVoltageRatio, c.nBattParall);
    Checks k(*f.v);
    const tErrorRec r = k.checks.VerifPumpingSystem({}, ecNone);
    EXPECT_EQ(r.ErrCode, c.expected) << r.EMessage;
  }
  // The buffered mode without its battery (none chosen, or one the system does not say it uses, which a run drops):
  // the pumps would pump nothing, the check asks for a battery.
  for (const bool named : {false, true}) {
    SCOPED_TRACE(named ? "a battery the system does not use" : "no battery");
    PumpingFixture f(2, 2, rpBatteryBuff);
    f.Pump().UNom_Oper = 2 * f.sa->PVModule->VMppOper;
    TSysteme& sys = *f.v->Systeme;
    if (named) {
      sys.Batterie = DemoComponent(pvBattery, "DataRO/Demo/Batteries/Tarvik_DemoLFP51_2V100Ah.BTR");
      sys.NomFBattery = "Tarvik_DemoLFP51_2V100Ah.BTR";
      sys.SetBit(kSysBitBattery, false);
    }
    Checks k(*f.v);
    EXPECT_EQ(k.checks.VerifPumpingSystem({}, ecNone).ErrCode, ebSYB_BatteryNotDefined);
    // Another mode needs none.
    f.ctl->TypeRegulPmp = rpDC_DCConv;
    EXPECT_NE(k.checks.VerifPumpingSystem({}, ecNone).ErrCode, ebSYB_BatteryNotDefined);
  }
  // The demo's pump, given by its head and power curves only: nothing says what it draws at the battery's voltage.
  {
    PumpingFixture f(2, 2, rpBatteryBuff);
    TSysteme& sys = *f.v->Systeme;
    sys.Batterie = DemoComponent(pvBattery, "DataRO/Demo/Batteries/Tarvik_DemoLFP51_2V100Ah.BTR");
    sys.NomFBattery = "Tarvik_DemoLFP51_2V100Ah.BTR";
    sys.SetBit(kSysBitBattery, true);
    ASSERT_FALSE(f.Pump().IsI_UDefined(true));
    Checks k(*f.v);
    EXPECT_EQ(k.checks.VerifPumpingSystem({}, ecNone).ErrCode, efPCL_PumpWithoutIVCurve);
  }
}

// The pumping dialog's pages check their own groups: the array page reads no strategy (no pack sizing) and says
// nothing of the pump; the pump page says what the pump lacks. The whole check, and the system's, find both.
TEST(VariantInputChecks, PumpingDialogPagesCheckTheirOwnGroups) {
  PumpingFixture f(2, 2, rpBatteryBuff);
  BufferPack(f, 1.0, 1);  // 4.8 hours of the array's short-circuit current
  const tErrOptions arrayPage{eoDialog, eoParam2, eoParam3}, pumpPage{eoDialog, eoParam1};
  EXPECT_EQ(f.v->VerifPumpingSystem({eoDialog}, ecNone).ErrCode, ewSYP_BattSizingLow);
  EXPECT_EQ(f.v->VerifSystem({eoDialog}, ecNone).ErrCode, ewSYP_BattSizingLow);
  EXPECT_EQ(f.v->VerifPumpingSystem(pumpPage, ecNone).ErrCode, ecNone);
  EXPECT_EQ(f.v->VerifPumpingSystem(arrayPage, ecNone).ErrCode, ecNone);
  f.v->Systeme->NomFPump.clear();
  EXPECT_EQ(f.v->VerifPumpingSystem(pumpPage, ecNone).ErrCode, ebSYP_PumpNotDefined);
  EXPECT_EQ(f.v->VerifPumpingSystem(arrayPage, ecNone).ErrCode, ecNone);
  EXPECT_EQ(f.v->VerifSystem({}, ecNone).ErrCode, ebSYP_PumpNotDefined);
}

TEST(VariantInputChecks, StaticLevelOfTheWellAgainstThePump) {
  constexpr double kBarPerM = 0.0981;
  struct Case {
    const char* name;
    tUsesModul modul;
    double levelM;      // the lowest static level (m, negative below the ground)
    double pumpDepth;   // m
    bool finding;
  } const cases[] = {
      // -19.6 + 0.5 = -19.1 is at least -20.0: the pump inlet is not under water by half a metre.
      {"yearly level at 20 m, pump at 19.6 m", umYearly, -20, -19.6, true},
      {"yearly level at 20 m, pump at 20.6 m", umYearly, -20, -20.6, false},
      {"lowest seasonal level at 20 m, pump at 19.6 m", umSeasonal, -20, -19.6, true},
      {"lowest seasonal level at 20 m, pump at 21 m", umSeasonal, -20, -21, false},
      {"lowest monthly level at 20 m, pump at 19.6 m", umMonthly, -20, -19.6, true},
      {"lowest monthly level at 20 m, pump at 25 m", umMonthly, -20, -25, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto v = GridVariant();
    v->Systeme->SystemType = stPumping;
    ValidWell(*v->Systeme);
    // The well's own levels leave room for every pump depth of the table.
    v->Systeme->StaticDepth = -5;
    v->Systeme->DynamicLowerLevel = -15;
    v->Systeme->PumpDepth = c.pumpDepth;
    v->UserNeeds->LoadType = ltWaterNeeds;
    v->UserNeeds->WaterUse = std::make_unique<TWaterUse>();
    TWaterUse& w = *v->UserNeeds->WaterUse;
    w.FlowModul = umYearly;
    w.FlowAn = 10;
    w.HeadModul = c.modul;
    const double head = -c.levelM * kBarPerM;
    w.HeadAn = head;
    w.HeadSais = {head / 2, head, head / 2, head / 3};
    w.HeadMois.fill(head / 2);
    w.HeadMois[6] = head;
    Checks k(*v);
    const tErrorRec r = k.checks.VerifUserNeeds({}, ecNone);
    EXPECT_EQ(r.ErrCode == efUSN_StaticLevelLTPump, c.finding) << r.ErrCode << " " << r.EMessage;
  }
}

// A self-consumption storage on a pack of the demo lithium battery (51.2 V, 100 Ah).
struct StorageFixture {
  StorageFixture() : v(GridVariant()) {
    AddSubArray(*v, 20, 5, 400, 1, 30);
    TSysteme& sys = *v->Systeme;
    sys.Batterie = DemoComponent(pvBattery, "DataRO/Demo/Batteries/Tarvik_DemoLFP51_2V100Ah.BTR");
    sys.NomFBattery = "Tarvik_DemoLFP51_2V100Ah.BTR";
    sys.NBattSerie = 1;
    sys.NBattParall = 2;
    v->GridStorage = std::make_unique<TGridStorage>(v.get());
    TGridStorage& gs = *v->GridStorage;
    gs.Strategy = gsPeakShaving;
    gs.BattCharger = std::make_unique<TConverter>(&gs);
    gs.BattInverter = std::make_unique<TConverter>(&gs);
    gs.BattCharger->PNomConv = 5;
    gs.BattInverter->PNomConv = 5;
    gs.PMaxCharge = 5;
    gs.PMaxDisch = 5;
    gs.SOCDischDecl = 0.2;
    (void)gs.Transfer_To_Controllers();
    sys.PLimGrid = 10;
  }
  TBattery& Batt() { return *static_cast<TBattery*>(v->Systeme->Batterie.get()); }
  std::unique_ptr<TVCalcul> v;
};

TEST(VariantInputChecks, GridStoragePackAndPowers) {
  struct Case {
    const char* name;
    std::function<void(StorageFixture&)> change;
    TErrorCode expected;
  } const cases[] = {
      {"nothing wrong: the stored energy", [](StorageFixture&) {}, eiGST_StoredEnergy},
      {"no battery", [](StorageFixture& f) { f.v->Systeme->Batterie.reset(); }, ebSYB_BatteryNotDefined},
      {"pack voltage beyond 2000 V", [](StorageFixture& f) { f.v->Systeme->NBattSerie = 40; }, efGST_BatteryVoltage},
      {"no charger", [](StorageFixture& f) { f.v->GridStorage->BattCharger->PNomConv = 0; }, efGST_PMaxChNotDef},
      {"no battery inverter", [](StorageFixture& f) { f.v->GridStorage->BattInverter->PNomConv = 0; },
       efGST_PMaxDischNotDef},
      {"weak grid without outages", [](StorageFixture& f) { f.v->GridStorage->Strategy = gsWeakGrid; },
       efGST_SelfConsNotDef},
      {"charging beyond the lithium pack's current",
       [](StorageFixture& f) { f.v->GridStorage->PMaxCharge = 1000; }, efGST_PMaxChVeryHighLI},
      {"discharging beyond the lithium pack's current",
       [](StorageFixture& f) { f.v->GridStorage->PMaxDisch = 1000; }, efGST_PMaxDischVeryHighLI},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StorageFixture f;
    c.change(f);
    Checks k(*f.v);
    const tErrorRec r = k.checks.VerifGridStorage({}, ecNone);
    EXPECT_EQ(r.ErrCode, c.expected) << r.EMessage;
    if (c.expected == efGST_PMaxChVeryHighLI) {
      EXPECT_EQ(r.EAdvice, GetErrorMessage(eiGST_ConsiderIncrBatt));
    }
  }
}

// A battery the grid storage refuses: the developer's log describes it (its identity and its parameters).
TEST(VariantInputChecks, GridStorageRefusedBatteryDescribedInTheLog) {
  StorageFixture f;
  f.Batt().BattTechnol = btNone;
  shading_test::TDebugModeScope debug(true);
  shading_test::TLogCapture log("grid_storage_battery");
  Checks k(*f.v);
  EXPECT_EQ(k.checks.VerifGridStorage({}, ecNone).ErrCode, efSYB_BatteryError);
  const std::string text = log.Text();
  EXPECT_NE(text.find("Manufacturer = "), std::string::npos) << text;
  EXPECT_NE(text.find("CapNomC10 = "), std::string::npos) << text;
}

TEST(VariantInputChecks, GridStorageLithiumChargeLimitIncludesOnePercent) {
  // The charging limit of a lithium pack: the cells' charging current, the pack's parallel strings and voltage,
  // plus 1 %. The demo pack's limit is set from its own figures; 0.1 % below it passes, 1 % above it does not.
  StorageFixture f;
  TBattery& b = f.Batt();
  const double pl = b.IMaxCharge * 2 * b.MultCurrent(false) * b.VNomBattery() / 1000.0 * 1.01;
  ASSERT_GT(pl, 0.5);
  Checks k(*f.v);
  f.v->GridStorage->PMaxCharge = pl * 0.999;
  EXPECT_NE(k.checks.VerifGridStorage({}, ecNone).ErrCode, efGST_PMaxChVeryHighLI);
  f.v->GridStorage->PMaxCharge = pl * 1.01;
  EXPECT_EQ(k.checks.VerifGridStorage({}, ecNone).ErrCode, efGST_PMaxChVeryHighLI);
  // A nickel-cadmium battery has no such limit.
  b.BattTechnol = btNiCd_Open_Plates;
  EXPECT_NE(k.checks.VerifGridStorage({}, ecNone).ErrCode, efGST_PMaxChVeryHighLI);
}

TEST(VariantInputChecks, GridStorageDialogComparesPowers) {
  StorageFixture f;
  Checks k(*f.v);
  // A grid limit above the inverters' effective power: seen from the dashboard the powers are not compared, the
  // storage dialog finds it.
  f.v->Systeme->PLimGrid = 1e6;
  EXPECT_EQ(k.checks.VerifGridStorage({}, ecNone).ErrCode, eiGST_StoredEnergy);
  EXPECT_EQ(k.checks.VerifGridStorage(eoDialog, ecNone).ErrCode, efGST_PNomEffLTPLim);
}

}  // namespace
}  // namespace tarvik

namespace tarvik {
namespace {

TEST(VariantInputChecks, MeasuredDataOfAComparisonVariant) {
  TVCalculMes v(std::make_shared<TProjet>(false));
  v.fLegacyEnIncidente->PlanCapteurs->FieldType = ftFixedPlane;
  v.fLegacyEnIncidente->PlanCapteurs->IsDefined = true;
  v.fLegacyEnIncidente->PlanCapteurs->NOrient = 1;
  v.Systeme->SystemType = stGrid;
  AddSubArray(v, 10, 1, 400);
  Checks k(v);
  // The bare module and inverter of the fixture are not models (never saved): their findings are left out by the
  // starting code.
  const TErrorCode beg = efSAG_InverterInvalid;
  // No measured data chosen, then chosen but not loaded, then loaded under that name.
  EXPECT_EQ(k.checks.VerifGridSystem({}, beg).ErrCode, ebSYR_DataMeasNameNotDef);
  v.NomDataMes = "Plant.DAM";
  EXPECT_EQ(k.checks.VerifGridSystem({}, beg).ErrCode, efSYR_DataMeasNotDefined);
  v.MeteoSimul->NomF = "PLANT.DAM ";
  v.MeteoSimul->SetObjectLoaded();
  const TErrorCode code = k.checks.VerifGridSystem({}, beg).ErrCode;
  EXPECT_NE(code, ebSYR_DataMeasNameNotDef);
  EXPECT_NE(code, efSYR_DataMeasNotDefined);
}

}  // namespace
}  // namespace tarvik

namespace tarvik {
namespace {

TEST(VariantLinks, StorageAndSystemReadTheNeedsOfTheVariant) {
  // A constant load of 2 kW: 7.2 MJ an hour, 2 kWh in the hour for the storage, 2 kW on average and at most.
  auto v = GridVariant();
  v->UserNeeds->LoadType = ltConstant;
  v->UserNeeds->ChargeCte = 2;
  v->GridStorage = std::make_unique<TGridStorage>(v.get());
  v->GridStorage->Strategy = gsSelfConsumption;
  TVarSimulList list;
  list.DateSim = MakeTDate(90, 6, 1, 12, 0, 0);
  v->GridStorage->BattInitialize(list);
  EXPECT_NEAR(v->GridStorage->BattVar.E_User, 2.0, 1e-9);
  const TSystemVariantLinks& links = *v;
  EXPECT_NEAR(links.NeedsPLoadAver(), 2.0, 1e-9);
  EXPECT_NEAR(links.NeedsPLoadMax(), 2.0, 1e-9);
  EXPECT_TRUE(links.HasLoadType());
  EXPECT_FALSE(links.HasWaterNeeds());
  // Water needs of 10 m3 a day against 20 m of static head in July, 10 m otherwise.
  v->UserNeeds->WaterUse = std::make_unique<TWaterUse>();
  TWaterUse& w = *v->UserNeeds->WaterUse;
  w.FlowModul = umYearly;
  w.FlowAn = 10;
  w.HeadModul = umMonthly;
  w.HeadMois.fill(10 * 0.0981);
  w.HeadMois[6] = 20 * 0.0981;
  EXPECT_NEAR(links.WaterFlowAn(), 10.0, 1e-6);
  EXPECT_NEAR(links.WaterHeadMois(7), 20 * 0.0981, 1e-9);
  EXPECT_NEAR(links.WaterHeadMois(1), 10 * 0.0981, 1e-9);
}

}  // namespace
}  // namespace tarvik

namespace tarvik {
namespace {

// A small English table for the messages whose arguments a test reads, the process's table put back after.
class ScopedTexts {
 public:
  ScopedTexts() : fSaved(std::move(GlobalTexts)), fSavedEnv(RuntimeEnv()) {
    RuntimeEnv().Language = lgEnglish;
    GlobalTexts = std::make_unique<TTexts>();
    (void)GlobalTexts->ReadText(
        "Err;LoadCurrentXXGTControllerOutputYY;load current {1} above the controllers' {2}\n"
        "Err;ChargeInLessThanXXHours;charged in less than {1} hours\n"
        "Err;BackUpPowerInsufficientWRLoadXX;back-up power below the load of {1}\n"
        "Err;BattStoredEnergyXXAtDodYY;stored energy {1} at {2}\n"
        "Err;eiUSN_SelfConsDefined;self-consumption of {1}\n"
        "Err;DischMaxPowerXXVeryLow;maximum discharge {1} very low\n"
        "Err;ShouldBeGTUserNeedsMaxXX;should exceed the largest load of {1}\n");
  }
  ~ScopedTexts() {
    GlobalTexts = std::move(fSaved);
    RuntimeEnv() = fSavedEnv;
  }
  ScopedTexts(const ScopedTexts&) = delete;
  ScopedTexts& operator=(const ScopedTexts&) = delete;

 private:
  std::unique_ptr<TTexts> fSaved;
  TRuntimeEnv fSavedEnv;
};

// The transformers' powers in the findings read in the unit chosen for the inverters' power per MV transformer:
// 1000 kW gives MW with two decimals, 500 kW kW without decimals; the compared power of an oversized one too.
TEST(VariantInputChecks, TransformerPowersInTheUnitOfThePowerPerTransformer) {
  const ScopedTexts texts;
  (void)GlobalTexts->ReadText(
      "Err;TransfoPowerLTInverterXX;below the inverters' {1}\n"
      "Err;TransfoPowerLTGridLimXX;below the grid limit {1}\n"
      "Err;TransfoPowerGTInverterXX;above the inverters' {1}\n"
      "Err;MVTransfo;MV transformer\n"
      "Err;Transfo;transformer\n");
  // The message builder ends the text with a blank.
  struct Case {
    const char* name;
    double trfKVA;
    int nTrf;
    double pLimGrid;  // kW, 0: none
    TErrorCode expected;
    const char* message;
  } const cases[] = {
      {"limited to 800 kW", 700, 1, 800, efTRF_PnomTrf_LT_GridLim, "MV transformer: \r\nbelow the grid limit 0.80 MW "},
      {"below 1000 kW", 700, 1, 0, efTRF_PnomTrf_LT_PNomAC, "MV transformer: \r\nbelow the inverters' 1.00 MW "},
      {"above twice 1000 kW", 2100, 1, 0, efTRF_PnomTrf_GT_PNomAC, "MV transformer: \r\nabove the inverters' 1.00 MW "},
      {"two below 500 kW each", 300, 2, 0, efTRF_PnomTrf_LT_PNomAC,
       "MV transformer: \r\nbelow the inverters' 500 kW/ Transformer:  "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto v = GridVariant();
    TSubArray* sa = AddSubArray(*v, 20, 100, 500, 10, 100);  // 1000 kWp on 10 x 100 kW
    sa->RSCablagePC = 1.5;
    GlobalMVTransfo(*v, c.trfKVA, 0.001 * c.trfKVA, 0.01 * c.trfKVA);
    v->MainArray()->MVNbTransfos = c.nTrf;
    if (c.pLimGrid > 0) {
      v->Systeme->SetBit(kSysBitPowerLimGrid, true);
      v->Systeme->PLimGrid = c.pLimGrid;
    }
    v->MainArray()->MonoTriCh = coNone;
    Checks k(*v);
    const tErrorRec r = k.checks.VerifLosses({});
    EXPECT_EQ(r.ErrCode, c.expected) << r.EMessage;
    EXPECT_EQ(r.EMessage, c.message);
    // The check leaves the array's AC reference values up to date for the wiring texts read after it.
    EXPECT_NE(v->MainArray()->MonoTriCh, coNone);
  }
}

// A stand-alone system read through a source of its own: one sub-array of 100 W modules with a charge controller
// delivering 10 A, an array that belongs to no variant (so the sub-array's own stand-alone checks stay quiet and
// the system's conditions show alone), no battery chosen (12 V, 100 Ah by default: 0.96 kWh usable at 80 % depth
// of discharge) unless a row chooses one.
struct StandAloneFixture : TVariantCheckSource {
  explicit StandAloneFixture(int nModules = 3) {
    system.SystemType = stBattery;
    plane.IsDefined = true;
    auto sa = std::make_unique<TSubArray>(&array);
    sa->NomFPann = "Module.PAN";
    sa->PVModule = std::make_unique<TPVModule>();
    sa->PVModule->PNom = 100;
    sa->PVModule->SetParentObj(sa.get());
    sa->NModSerie = nModules;
    sa->NStringCh = 1;
    sa->NInverter = 1;
    sa->NoOrientation = 1;
    auto c = std::make_unique<TSAController>();
    c->IMax_DischOper = 10;
    controller = c.get();
    sa->Controller = std::move(c);
    sa->NomFController = "Controller.RLT";
    subArray = sa.get();
    array.AddSubArray(std::move(sa));
  }
  const TPlanCapteurs* CollectorPlane() const override { return &plane; }
  tSystemType SystemType() const override { return stBattery; }
  int SgnLat() const override { return 1; }
  const TMeteo* ProjectMeteo() const override { return nullptr; }
  THorizon* Horizon() override { return nullptr; }
  TVariantScene* Scene() const override { return nullptr; }
  double ModulesArea(int) const override { return 0; }
  bool IsSimulationDone() const override { return false; }
  bool HasValidResults() const override { return false; }
  TMainArray* PVArray() override { return noSubArray ? &emptyArray : &array; }
  TSysteme* System() override { return &system; }
  TUserNeeds* Needs() override { return needs ? &*needs : nullptr; }

  void DemoBattery() {
    system.Batterie = DemoComponent(pvBattery, "DataRO/Demo/Batteries/Tarvik_DemoLFP51_2V100Ah.BTR");
    system.NomFBattery = "Tarvik_DemoLFP51_2V100Ah.BTR";
    system.NBattSerie = 1;
    system.NBattParall = 1;
  }
  TBattery& Battery() { return *static_cast<TBattery*>(system.Batterie.get()); }
  // A constant load of aKW.
  void Load(double aKW) {
    needs.emplace();
    needs->LoadType = ltConstant;
    needs->ChargeCte = aKW;
  }
  // A back-up generator of 4 kW driven by the controller, 3 kW of it used.
  void BackUp() {
    system.SetBit(kSysBitBackUp, true);
    auto g = std::make_unique<TGenerator>();
    g->PNomGen = 4;
    system.Generatrice = std::move(g);
    system.NomFGenset = "Genset.GEN";
    controller->SetBit(kRegBitBackUpControl, true);
    system.PEffBackUp = 3;
  }

  TPlanCapteurs plane;
  TMainArray array, emptyArray;
  TSysteme system;
  std::optional<TUserNeeds> needs;
  TSubArray* subArray = nullptr;
  TSAController* controller = nullptr;
  bool noSubArray = false;
};

TEST(VariantInputChecks, StandAloneBatterySystem) {
  // Rows without a battery start past its codes (778 to 783) and so check the rest alone. Hand figures: the
  // charging time is 0.96 kWh over 0.9 times the array's power; the load current is the load's power over 12 V.
  const TErrorCode pastBattery = efSYB_BatteryNotValid;
  using F = StandAloneFixture;
  struct Case {
    const char* name;
    int nModules;
    std::function<void(F&)> change;
    TErrorCode errBeg, expected;
    const char* inMessage;
  } const cases[] = {
      {"0.3 kWp: 3.6 hours of charge, nothing to say", 3, [](F&) {}, pastBattery, ecNone, ""},
      {"no sub-array at all", 3, [](F& f) { f.noSubArray = true; }, ecNone, ebARR_SubArrayNotDefined,
       "Please define at least one subarray"},
      {"no battery", 3, [](F&) {}, ecNone, ebSYB_BatteryNotDefined, ""},
      {"a battery without its file name", 3, [](F& f) { f.DemoBattery(), f.system.NomFBattery.clear(); }, ecNone,
       ebSYB_BatteryNotDefined, ""},
      {"the demo battery", 1, [](F& f) { f.DemoBattery(); }, ecNone, ecNone, ""},
      {"universal battery without voltage", 1,
       [](F& f) {
         f.DemoBattery();
         f.Battery().Calcul |= 1u << kBattBitUniversal;
         f.system.BattCapacity_Syst = 200;
       },
       ecNone, efSYB_UnivBattVoltage, ""},
      // Not gated: a starting code at the code itself still reports it.
      {"universal battery without voltage, starting at its code", 1,
       [](F& f) {
         f.DemoBattery();
         f.Battery().Calcul |= 1u << kBattBitUniversal;
         f.system.BattCapacity_Syst = 200;
       },
       efSYB_UnivBattVoltage, efSYB_UnivBattVoltage, ""},
      {"universal battery without capacity", 1,
       [](F& f) {
         f.DemoBattery();
         f.Battery().Calcul |= 1u << kBattBitUniversal;
         f.system.BattVoltage_Syst = 48;
       },
       ecNone, efSYB_UnivBattCapacity, ""},
      {"battery of no technology", 1, [](F& f) { f.DemoBattery(), f.Battery().BattTechnol = btNone; }, ecNone,
       efSYB_BatteryNotValid, ""},
      {"battery of no technology, starting at its code", 1,
       [](F& f) { f.DemoBattery(), f.Battery().BattTechnol = btNone; }, efSYB_BatteryNotValid, ecNone, ""},
      // Load current against 10 A of controllers: up to 10.2 A passes.
      {"10.1 A of load", 3, [](F& f) { f.Load(0.1212); }, pastBattery, ecNone, ""},
      {"10.3 A of load", 3, [](F& f) { f.Load(0.1236); }, pastBattery, efSYB_LoadCurrentTooHigh, "10.3 A above the controllers' 10.0 A"},
      {"25 A of load: no decimals", 3, [](F& f) { f.Load(0.3); }, pastBattery, efSYB_LoadCurrentTooHigh, "25 A above the controllers' 10 A"},
      {"25 A of load, starting at its code", 3, [](F& f) { f.Load(0.3); }, efSYB_LoadCurrentTooHigh, ecNone, ""},
      {"controllers of 0.1 A are not compared", 3,
       [](F& f) {
         f.controller->IMax_DischOper = 0.1;
         f.Load(1);
       },
       pastBattery, ecNone, ""},
      {"two controllers of 10 A carry 15 A", 3,
       [](F& f) {
         f.subArray->NInverter = 2;
         f.Load(0.18);
       },
       pastBattery, ecNone, ""},
      // Charging time: 1.2 kWp gives 0.96 / 1.08 = 0.89 h, 1.0 kWp 1.07 h, 0.4 kWp 2.67 h.
      {"1.2 kWp: charged in 0.9 hours", 12, [](F&) {}, pastBattery, efSYB_ChargingTimeLow, "less than 0.9 hours"},
      {"1.0 kWp: charged in 1.1 hours", 10, [](F&) {}, pastBattery, ewSYB_ChargingTimeLow, "less than 1.1 hours"},
      {"0.4 kWp: charged in 2.7 hours", 4, [](F&) {}, pastBattery, ewSYB_ChargingTimeLow, "less than 2.7 hours"},
      {"1.2 kWp, starting past the warning", 12, [](F&) {}, ewSYB_ChargingTimeLow, efSYB_ChargingTimeLow, ""},
      // The back-up generator.
      {"back-up sound", 3, [](F& f) { f.BackUp(); }, pastBattery, ecNone, ""},
      {"back-up asked without generator", 3,
       [](F& f) {
         f.BackUp();
         f.system.Generatrice.reset();
       },
       pastBattery, ebSYB_GensetNotDefined, ""},
      {"back-up without a generator file", 3,
       [](F& f) {
         f.BackUp();
         f.system.NomFGenset.clear();
       },
       pastBattery, ebSYB_GensetNotDefined, ""},
      {"controller cannot drive the generator", 3,
       [](F& f) {
         f.BackUp();
         f.controller->SetBit(kRegBitBackUpControl, false);
       },
       pastBattery, efSYB_GensetNotSupported, ""},
      {"back-up power 0.05 kW", 3,
       [](F& f) {
         f.BackUp();
         f.system.PEffBackUp = 0.05;
       },
       pastBattery, efSYB_PNomBkUpNotDef, ""},
      {"back-up power 5 kW on a 4 kW generator", 3,
       [](F& f) {
         f.BackUp();
         f.system.PEffBackUp = 5;
       },
       pastBattery, efSYB_PNomBkUpGTPNomGen, ""},
      // Back-up against the loads: the smaller of 1.3 times the mean and the peak, 1 kW for a constant load, less
      // 0.01 kW (the controllers carry 100 A here, the load's 83 A).
      {"back-up 0.98 kW on 1 kW of loads", 3,
       [](F& f) {
         f.BackUp();
         f.system.PEffBackUp = 0.98;
         f.controller->IMax_DischOper = 100;
         f.Load(1);
       },
       pastBattery, ewSYB_PNomBkUpTooLow, "load of 1.0 kW"},
      {"back-up 0.995 kW on 1 kW of loads", 3,
       [](F& f) {
         f.BackUp();
         f.system.PEffBackUp = 0.995;
         f.controller->IMax_DischOper = 100;
         f.Load(1);
       },
       pastBattery, ecNone, ""},
      // The array's 300 W against the pre-sized power.
      {"1.67 times the pre-sizing", 3, [](F& f) { f.system.PreSizingPNomPV = 180; }, pastBattery,
       ewSYB_PNomPVFarOverPredim, ""},
      {"1.67 times, starting past the strong warning", 3, [](F& f) { f.system.PreSizingPNomPV = 180; },
       ewSYB_PNomPVFarOverPredim, ewSYB_PNomPVOverPredim, ""},
      {"1.5 times the pre-sizing", 3, [](F& f) { f.system.PreSizingPNomPV = 200; }, pastBattery,
       ewSYB_PNomPVOverPredim, ""},
      {"1.2 times the pre-sizing", 3, [](F& f) { f.system.PreSizingPNomPV = 250; }, pastBattery, ecNone, ""},
      {"0.43 times the pre-sizing", 3, [](F& f) { f.system.PreSizingPNomPV = 700; }, pastBattery,
       ewSYB_PNomPVFarUnderPredim, ""},
      {"0.6 times the pre-sizing", 3, [](F& f) { f.system.PreSizingPNomPV = 500; }, pastBattery,
       ewSYB_PNomPVUnderPredim, ""},
      {"0.8 times the pre-sizing", 3, [](F& f) { f.system.PreSizingPNomPV = 375; }, pastBattery, ecNone, ""},
      {"0.3 times the pre-sizing with a back-up", 3,
       [](F& f) {
         f.BackUp();
         f.system.PreSizingPNomPV = 1000;
       },
       pastBattery, ecNone, ""},
  };
  ScopedTexts texts;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StandAloneFixture f(c.nModules);
    c.change(f);
    if (!f.system.Batterie) {
      ASSERT_NEAR(f.system.ENomBatt(1), 0.96, 1e-9);
    }
    // Flags of an earlier finding are cleared by the check.
    f.system.SetWarning(true);
    f.system.SetFatalError(true);
    TVariantChecks checks(f);
    const tErrorRec r = checks.VerifBatterySystem({}, c.errBeg);
    EXPECT_EQ(r.ErrCode, c.expected) << r.EMessage;
    EXPECT_NE(r.EMessage.find(c.inMessage), std::string::npos) << r.EMessage;
    EXPECT_EQ(f.system.GetWarning(), r.GetSeverity() == esWarning);
    EXPECT_EQ(f.system.GetFatalError(), r.GetSeverity() >= esSerious);
    EXPECT_EQ(Bit(r, 3), r.GetSeverity() == esWarning);
    EXPECT_EQ(Bit(r, 4), r.GetSeverity() >= esSerious);
    if (c.expected == efSYB_ChargingTimeLow || c.expected == ewSYB_ChargingTimeLow) {
      EXPECT_FALSE(r.EAdvice.empty());
    }
  }
}

// The developer's log of the stand-alone check names the battery's own finding and the controller's currents.
TEST(VariantInputChecks, StandAloneCheckLogsTheBatteryFindingAndTheControllersCurrents) {
  StandAloneFixture f(3);
  f.DemoBattery();
  f.Battery().BattTechnol = btNone;
  f.controller->IMax_ChargeSpec = 12.5;
  // Its first line: the log starts every further line of a message afresh.
  std::string finding = f.Battery().VerifBattery({}, ecNone).EMessage;
  finding = finding.substr(0, finding.find_first_of("\r\n"));
  ASSERT_FALSE(finding.empty());
  shading_test::TDebugModeScope debug(true);
  shading_test::TLogCapture log("stand_alone_battery");
  TVariantChecks checks(f);
  EXPECT_EQ(checks.VerifBatterySystem({}, ecNone).ErrCode, efSYB_BatteryNotValid);
  const std::string text = log.Text();
  for (const std::string& part : {"VerifController: error = " + finding, std::string(" V (from Battery database)"),
                                  std::string("IMax_ChargeSpec =   12.50 A"), std::string("IMax_DischOper  =   10.00 A"),
                                  std::string("Systeme.IMaxControllers =   10.00 A  (Fct, based on IMax_DischOper)")})
    EXPECT_NE(text.find(part), std::string::npos) << part << "\n" << text;
}

}  // namespace
}  // namespace tarvik

namespace tarvik {
namespace {

// The storage fixture's variant seen with the array's clear-sky AC peak and its inverters' effective power set by
// the test (kW), so that the storage dialog's comparisons of powers can be placed around their limits.
struct StoragePowers : TVariantCheckSource {
  explicit StoragePowers(TVCalcul& v) : inner(v) {}
  const TPlanCapteurs* CollectorPlane() const override { return inner.CollectorPlane(); }
  tSystemType SystemType() const override { return inner.SystemType(); }
  int SgnLat() const override { return inner.SgnLat(); }
  const TMeteo* ProjectMeteo() const override { return inner.ProjectMeteo(); }
  THorizon* Horizon() override { return inner.Horizon(); }
  TVariantScene* Scene() const override { return inner.Scene(); }
  double ModulesArea(int n) const override { return inner.ModulesArea(n); }
  bool IsSimulationDone() const override { return inner.IsSimulationDone(); }
  bool HasValidResults() const override { return inner.HasValidResults(); }
  TSysteme* System() override { return inner.System(); }
  TUserNeeds* Needs() override { return inner.Needs(); }
  TGridStorage* Storage() override { return inner.Storage(); }
  TMainArray* PVArray() override { return inner.PVArray(); }
  double ArrayPMaxAC_ClearSky() override { return pc; }
  double ArrayPNomInvACEff(double, double) override { return pi; }
  TVCalculCheckSource inner;
  double pc = 20, pi = 25;
};

TEST(VariantInputChecks, GridStorageEachFinding) {
  // The fixture: peak shaving at a 10 kW grid limit, 5 kW of charge and discharge on two demo lithium batteries in
  // parallel (51.2 V, 100 Ah each: 51.2 x 200 x 0.8 = 8.19 kWh usable, 50 A of charge a battery: 5.17 kW with its
  // 1 % margin); an array of 20 kW clear-sky peak on inverters of 25 kW effective power.
  using F = StorageFixture;
  auto load = [](F& f, double aKW) {
    f.v->UserNeeds->LoadType = ltConstant;
    f.v->UserNeeds->ChargeCte = aKW;
  };
  auto leadAcid = [](F& f) {
    f.v->Systeme->Batterie = DemoComponent(pvBattery, "DataRO/Demo/Batteries/Tarvik_DemoOPzS2V500Ah.BTR");
    f.v->Systeme->NomFBattery = "Tarvik_DemoOPzS2V500Ah.BTR";
    f.v->Systeme->NBattSerie = 24;  // 2 V elements: a 48 V pack
  };
  // A weak grid missing the last 60 hours of the year, 2 kW of load, 18 kW of clear-sky peak.
  auto weakGrid = [&](F& f, StoragePowers& s) {
    load(f, 2);
    s.pc = 18;
    TGridStorage& gs = *f.v->GridStorage;
    gs.Strategy = gsWeakGrid;
    auto unavail = std::make_unique<TUnavailability>(&gs);
    for (int h = 1; h <= 8760; ++h) unavail->HourlyVal->SetValHorSingle(h, h <= 8700 ? 1.0 : 0.0);
    ASSERT_TRUE(unavail->IsValidHourlyVal());
    gs.GridUnavail = std::move(unavail);
  };
  struct Case {
    const char* name;
    std::function<void(F&, StoragePowers&)> change;
    tErrOptions options;
    TErrorCode expected;
    bool advice;
    const char* message;  // the whole message (the texts' bare keys), nullptr: not compared
  } const cases[] = {
      {"peak shaving with the user's needs", [&](F& f, StoragePowers&) { load(f, 2); }, {}, efGST_StrategyWOSelfCons,
       false, nullptr},
      {"peak shaving at a 0.5 kW grid limit", [](F& f, StoragePowers&) { f.v->Systeme->PLimGrid = 0.5; }, {},
       efGST_PLimGridNotDef, false, nullptr},
      {"peak shaving at a 1 kW grid limit", [](F& f, StoragePowers&) { f.v->Systeme->PLimGrid = 1; }, {},
       eiGST_StoredEnergy, false, nullptr},
      {"a battery of no technology", [](F& f, StoragePowers&) { f.Batt().BattTechnol = btNone; }, {},
       efSYB_BatteryError, false, nullptr},
      {"universal battery without voltage",
       [](F& f, StoragePowers&) {
         f.Batt().Calcul |= 1u << kBattBitUniversal;
         f.v->Systeme->BattCapacity_Syst = 200;
       },
       {}, efSYB_UnivBattVoltage, false, nullptr},
      {"universal battery without capacity",
       [](F& f, StoragePowers&) {
         f.Batt().Calcul |= 1u << kBattBitUniversal;
         f.v->Systeme->BattVoltage_Syst = 48;
       },
       {}, efSYB_UnivBattCapacity, false, nullptr},
      {"weak grid without its outages",
       [&](F& f, StoragePowers&) {
         load(f, 2);
         f.v->GridStorage->Strategy = gsWeakGrid;
       },
       {}, efGST_GridUnavailNotDef, false, nullptr},
      // Lead-acid: 24 elements of 2 V, 500 Ah; nothing near 1000 kW at a 3 or 2 hour rate.
      {"lead-acid charged at 1000 kW",
       [&](F& f, StoragePowers&) {
         leadAcid(f);
         f.v->GridStorage->PMaxCharge = 1000;
       },
       {}, efGST_PMaxChVeryHighLA, true, nullptr},
      {"lead-acid discharged at 1000 kW",
       [&](F& f, StoragePowers&) {
         leadAcid(f);
         f.v->GridStorage->PMaxDisch = 1000;
       },
       {}, efGST_PMaxDischVeryHighLA, false, nullptr},
      {"lead-acid at 5 kW", [&](F& f, StoragePowers&) { leadAcid(f); }, {}, eiGST_StoredEnergy, false, nullptr},
      // The storage dialog: peak shaving, 10 kW of grid limit.
      {"dialog, nothing wrong", [](F&, StoragePowers&) {}, eoDialog, eiGST_StoredEnergy, false, nullptr},
      {"dialog, inverters between the grid limit and the clear-sky peak", [](F&, StoragePowers& s) { s.pc = 30; },
       eoDialog, ewGST_PNomEffLTPMaxCS, false, nullptr},
      {"dialog, clear-sky peak at the inverters' power", [](F&, StoragePowers& s) { s.pc = 25; }, eoDialog,
       eiGST_StoredEnergy, false, nullptr},
      {"not the dialog, clear-sky peak above the inverters", [](F&, StoragePowers& s) { s.pc = 30; }, {},
       eiGST_StoredEnergy, false, nullptr},
      // 0.3 x (20 - 10) = 3 kW of charge at least.
      {"dialog, 2.9 kW of charge", [](F& f, StoragePowers&) { f.v->GridStorage->PMaxCharge = 2.9; }, eoDialog,
       ewGST_PMaxChargeLow, false, nullptr},
      {"dialog, 3.1 kW of charge", [](F& f, StoragePowers&) { f.v->GridStorage->PMaxCharge = 3.1; }, eoDialog,
       eiGST_StoredEnergy, false, nullptr},
      // 8.19 kWh: 16.4 hours at 0.5 kW, 11.7 at 0.7 kW.
      {"dialog, 0.5 kW of discharge", [](F& f, StoragePowers&) { f.v->GridStorage->PMaxDisch = 0.5; }, eoDialog,
       ewGST_PS_PMaxDischLow, false, nullptr},
      {"dialog, 0.7 kW of discharge", [](F& f, StoragePowers&) { f.v->GridStorage->PMaxDisch = 0.7; }, eoDialog,
       eiGST_StoredEnergy, false, nullptr},
      // Self-consumption of 2 kW: 0.3 x (18 - 2) = 4.8 kW of charge at least, 0.96 x 2 = 1.92 kW of discharge.
      {"dialog, self-consumption, 1.9 kW of discharge",
       [&](F& f, StoragePowers& s) {
         load(f, 2);
         s.pc = 18;
         f.v->GridStorage->Strategy = gsSelfConsumption;
         f.v->GridStorage->PMaxDisch = 1.9;
       },
       eoDialog, ewGST_SC_PMaxDischLow, false, nullptr},
      {"dialog, self-consumption, 1.95 kW of discharge",
       [&](F& f, StoragePowers& s) {
         load(f, 2);
         s.pc = 18;
         f.v->GridStorage->Strategy = gsSelfConsumption;
         f.v->GridStorage->PMaxDisch = 1.95;
       },
       eoDialog, eiGST_StoredEnergy, false, nullptr},
      {"dialog, self-consumption, clear-sky peak of 19 kW",
       [&](F& f, StoragePowers& s) {
         load(f, 2);
         s.pc = 19;
         f.v->GridStorage->Strategy = gsSelfConsumption;
       },
       eoDialog, ewGST_PMaxChargeLow, false, nullptr},
      // A pack without strings in parallel (or in series): a finding when the self-consumption a day asks for
      // much more than one battery stores. One demo battery stores 0.8 x 51.2 V x about 101 Ah at its 20-hour rate
      // (Peukert 1.02 on its 100 Ah at 10 hours) = about 4.15 kWh; the storage's default size is 80 % of a day's
      // needs, and 5 % of it must stay below that: 0.05 x 0.8 x 24 x 4.6 kW = 4.42 kWh is above, with 4.0 kW
      // 3.84 kWh is not (no power asked of the empty pack then, so that nothing else is found).
      {"self-consumption of 4.6 kW on no string in parallel",
       [&](F& f, StoragePowers&) {
         load(f, 4.6);
         f.v->GridStorage->Strategy = gsSelfConsumption;
         f.v->Systeme->NBattParall = 0;
       },
       {}, efSYB_BattPackNotDefined, false, "BatteryPackNotDefined"},
      {"self-consumption of 4.6 kW on no string in series, in the dialog",
       [&](F& f, StoragePowers&) {
         load(f, 4.6);
         f.v->GridStorage->Strategy = gsSelfConsumption;
         f.v->Systeme->NBattSerie = 0;
       },
       eoDialog, efSYB_BattPackNotDefined, false, "DefineBatteryPack\r\nDefineNBattSerieParall"},
      {"self-consumption of 4.0 kW on no string in parallel",
       [&](F& f, StoragePowers&) {
         load(f, 4.0);
         f.v->GridStorage->Strategy = gsSelfConsumption;
         f.v->GridStorage->PMaxCharge = f.v->GridStorage->PMaxDisch = 0;
         f.v->Systeme->NBattParall = 0;
       },
       {}, eiGST_StoredEnergy, false, nullptr},
      {"universal battery, 4.6 kW on no string in parallel",
       [&](F& f, StoragePowers&) {
         load(f, 4.6);
         f.v->GridStorage->Strategy = gsSelfConsumption;
         f.v->GridStorage->PMaxCharge = f.v->GridStorage->PMaxDisch = 0;
         f.v->Systeme->NBattParall = 0;
         f.Batt().Calcul |= 1u << kBattBitUniversal;
         f.v->Systeme->BattVoltage_Syst = 48;
         f.v->Systeme->BattCapacity_Syst = 200;
       },
       {}, eiGST_StoredEnergy, false, nullptr},
      // Weak grid, 2 kW of load at most: the storage dialog wants 0.95 x 2 = 1.9 kW of discharge (a clear-sky peak of
      // 18 kW asks 0.3 x (18 - 2) = 4.8 kW of charge, below the 5 kW given).
      {"dialog, weak grid, 1.8 kW of discharge",
       [&](F& f, StoragePowers& s) {
         weakGrid(f, s);
         f.v->GridStorage->PMaxDisch = 1.8;
       },
       eoDialog, ewGST_WG_PMaxDischLow, false, "DischMaxPowerXXVeryLow\r\nShouldBeGTUserNeedsMaxXX"},
      {"dialog, weak grid, 1.95 kW of discharge",
       [&](F& f, StoragePowers& s) {
         weakGrid(f, s);
         f.v->GridStorage->PMaxDisch = 1.95;
       },
       eoDialog, eiGST_StoredEnergy, false, nullptr},
      {"weak grid, 1.8 kW of discharge, not the dialog",
       [&](F& f, StoragePowers& s) {
         weakGrid(f, s);
         f.v->GridStorage->PMaxDisch = 1.8;
       },
       {}, eiGST_StoredEnergy, false, nullptr},
  };
    for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StorageFixture f;
    StoragePowers source(*f.v);
    c.change(f, source);
    TVariantChecks checks(source);
    const tErrorRec r = checks.VerifGridStorage(c.options, ecNone);
    EXPECT_EQ(r.ErrCode, c.expected) << r.EMessage;
    EXPECT_EQ(r.EAdvice == GetErrorMessage(eiGST_ConsiderIncrBatt), c.advice) << r.EAdvice;
    if (c.message != nullptr) {
      EXPECT_EQ(r.EMessage, c.message);
    }
    // The needs' flags follow the storage's finding.
    EXPECT_EQ(f.v->UserNeeds->GetWarning(), r.GetSeverity() == esWarning);
    EXPECT_EQ(f.v->UserNeeds->GetFatalError(), r.GetSeverity() >= esSerious);
  }
  // The stored energy and its depth of discharge.
  ScopedTexts texts;
  StorageFixture f;
  StoragePowers source(*f.v);
  TVariantChecks checks(source);
  const tErrorRec r = checks.VerifGridStorage({}, ecNone);
  EXPECT_NE(r.EMessage.find("stored energy 8.19 kWh at 80%"), std::string::npos) << r.EMessage;
  // The stored energy of one demo battery behind the pack threshold above, by hand about 4.15 kWh.
  EXPECT_NEAR(f.Batt().StoredEnergy(0.8, 20), 4.15, 0.03);
  // The weak grid's discharge and largest load in its message.
  StorageFixture weak;
  StoragePowers weakSource(*weak.v);
  weakGrid(weak, weakSource);
  weak.v->GridStorage->PMaxDisch = 1.8;
  TVariantChecks weakChecks(weakSource);
  const tErrorRec w = weakChecks.VerifGridStorage(eoDialog, ecNone);
  EXPECT_EQ(w.EMessage, "maximum discharge 1.8 kW very low. \r\nshould exceed the largest load of 2.0 kW. ");
  // The dashboard does not compare the powers: its status of the storage is the stored energy.
  weakChecks.SetAllVEStatus();
  EXPECT_EQ(weakChecks.Status(TCheckArea::GridStorage).ErrCode, eiGST_StoredEnergy);
}

TEST(VariantInputChecks, SelfConsumptionOfAGridSystem) {
  // A constant load of 1 kW is 24 kWh a day, of 0.1 kW 2.4 kWh a day (two decimals below 20); from 2000 kWh a day
  // the figure is in MWh: 100 kW make 2.40 MWh a day, 10 MW 240 MWh.
  struct Case {
    double kW;
    const char* shown;
  } const cases[] = {{1, "of 24.0 kWh/"}, {0.1, "of 2.40 kWh/"}, {100, "of 2.40 MWh/"}, {10000, "of 240 MWh/"}};
  ScopedTexts texts;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    auto v = GridVariant();
    v->UserNeeds->LoadType = ltConstant;
    v->UserNeeds->ChargeCte = c.kW;
    Checks k(*v);
    const tErrorRec r = k.checks.VerifUserNeeds({}, ecNone);
    EXPECT_EQ(r.ErrCode, eiUSN_SelfConsDefined);
    EXPECT_NE(r.EMessage.find(c.shown), std::string::npos) << r.EMessage;
    EXPECT_FALSE(Bit(r, 1));
    EXPECT_TRUE(Bit(r, 2));
  }
}

}  // namespace
}  // namespace tarvik

namespace tarvik {
namespace {

TEST(VariantInputChecks, PumpingConverterAgainstTheArray) {
  // Four demo modules in series on a converter of 1.1 kW against the pump's 1070.8 W: within 0.8 to 1.3 times.
  const tErrOptions arrayPage{eoParam2, eoParam3};
  using A = ArrayVoltages;
  struct Case {
    const char* name;
    std::function<void(TConverter&, const A&)> change;
    TErrorCode expected;
    double moduleVMax = 0;  // the module's maximum system voltage over the cold open-circuit voltage; 0: as it comes
  } const cases[] = {
      {"MPPT window around the array", [](TConverter&, const A&) {}, ecNone},
      {"cold open circuit above the converter's maximum",
       [](TConverter& c, const A& a) { c.VAbsMax = a.voc - 1; }, efSAB_VOCTMin_GT_VAbsMax},
      {"cold open circuit above the module's maximum", [](TConverter&, const A&) {}, efSAB_VOCTMin_GT_VMaxModule,
       0.98},
      {"cold open circuit under the module's maximum", [](TConverter&, const A&) {}, ecNone, 1.02},
      {"cold open circuit above the converter's and the module's maximum",
       [](TConverter& c, const A& a) { c.VAbsMax = a.voc - 1; }, efSAB_VOCTMin_GT_VAbsMax, 0.98},
      // Cold MPP voltage over the window's top: above 1.0 a warning, above 1.1 an error.
      {"cold MPP voltage 1.05 times the window's top",
       [](TConverter& c, const A& a) { c.VMPPMax = a.vt / 1.05; }, ewSAB_VmppSlightOversized},
      // Operating voltage over the window's bottom: below 1.0 a warning, below 0.9 an error.
      {"operating voltage 0.95 times the window's bottom",
       [](TConverter& c, const A& a) { c.VMppMin = a.va / 0.95; }, ewSAB_VmppSlightUndersized},
      // DC-DC converters: the operating voltage against the nominal one, 0.9 to 1.2, warnings outside 0.96 to 1.1.
      {"DC-DC at its nominal voltage",
       [](TConverter& c, const A& a) {
         c.ModeOper = cvDCDC;
         c.VmppNom = a.va;
       },
       ecNone},
      {"DC-DC 1.25 times its nominal voltage",
       [](TConverter& c, const A& a) {
         c.ModeOper = cvDCDC;
         c.VmppNom = a.va / 1.25;
       },
       efSAB_VmppStrongOverVNom},
      {"DC-DC 1.15 times its nominal voltage",
       [](TConverter& c, const A& a) {
         c.ModeOper = cvDCDC;
         c.VmppNom = a.va / 1.15;
       },
       ewSAB_VmppSlightOverVNom},
      {"DC-DC 0.85 times its nominal voltage",
       [](TConverter& c, const A& a) {
         c.ModeOper = cvDCDC;
         c.VmppNom = a.va / 0.85;
       },
       efSAB_VmppStrongUnderVNom},
      {"DC-DC 0.93 times its nominal voltage",
       [](TConverter& c, const A& a) {
         c.ModeOper = cvDCDC;
         c.VmppNom = a.va / 0.93;
       },
       ewSAB_VmppSlightUnderVNom},
      // 0.8 kW against 1070.8 W: 0.75, between 0.6 and 0.8.
      {"converter slightly small", [](TConverter& c, const A&) { c.PNomConv = 0.8; }, ewSAB_ConvSlightUndersized},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PumpingFixture f(4, 1, rpMPPT_DCConv);
    TConverter& cv = *f.ctl->Converter;
    cv.ModeOper = cvMPPT;
    cv.PNomConv = 1.1;
    cv.VMppMin = 100;
    cv.VMPPMax = 400;
    cv.VAbsMax = 1000;
    Checks k(*f.v);
    const A a = OperatingValues(f, k);
    ASSERT_GT(a.va, 100);
    ASSERT_LT(a.voc, 400);
    c.change(cv, a);
    // A whole number of volts, shown as it stands.
    const double vsMax = std::floor(c.moduleVMax * a.voc);
    if (c.moduleVMax > 0) f.sa->PVModule->VMaxIEC = vsMax;
    // The shipped texts, for the rows that read a message's arguments.
    std::optional<testing::ShippedTexts> texts;
    if (c.moduleVMax > 0) texts.emplace();
    const tErrorRec r = k.checks.VerifPumpingSystem(arrayPage, ecNone);
    EXPECT_EQ(r.ErrCode, c.expected) << r.EMessage;
    if (c.expected == efSAB_VOCTMin_GT_VMaxModule) {
      // The design's lowest temperature, then the module's limit.
      const std::string tMin = std::to_string(std::lround(k.source.ProjectDesign().DesignTempMin)) + " \u00b0C ";
      const std::string expected = "The array Voc " + tMin + " is greater than the maximum voltage of the inverter's module  (i.e. V=" +
                                   std::to_string(static_cast<int>(vsMax)) + " V)";
      EXPECT_EQ(r.EMessage.substr(0, expected.size()), expected);
    }
    EXPECT_EQ(f.v->Systeme->GetWarning(), r.GetSeverity() == esWarning);
    EXPECT_EQ(f.v->Systeme->GetFatalError(), r.GetSeverity() >= esSerious);
  }
}

TEST(VariantInputChecks, PumpingDirectCouplingCurrents) {
  // Two modules in series on a pump working at their operating voltage; the strings in parallel set the array's
  // current against the pump's: errors below 0.9 and above 3 times, warnings below 1.1 and above 1.8 times.
  const tErrOptions arrayPage{eoParam2, eoParam3};
  struct Case {
    const char* name;
    double currentRatio;  // aimed at; the row checks the ratio its whole strings give
    double lo, hi;        // the band that ratio must fall in
    double voltageRatio;  // the array's voltage over the pump's
    TErrorCode expected;
  } const cases[] = {
      {"matched", 1.4, 1.1, 1.8, 1.0, ecNone},
      {"far too little current", 0.5, 0.0, 0.9, 1.0, efSYP_IArrayStronglyUndersized},
      {"far too much current", 4.0, 3.0, 99, 1.0, efSYP_IArrayStronglyOversized},
      {"slightly too little current", 1.0, 0.9, 1.1, 1.0, ewSYP_IArraySlightlyUndersized},
      {"slightly too much current", 2.4, 1.8, 3.0, 1.0, ewSYP_IArraySlightlyOversized},
      // Below 0.97 times the pump's voltage (0.92 the error), reported before the deferred findings.
      {"voltage 0.95 times the pump's", 1.4, 1.1, 1.8, 0.95, ewSYP_VArraySlightlyUndersized},
      {"voltage 0.95 times, current slightly high", 2.4, 1.8, 3.0, 0.95, ewSYP_VArraySlightlyUndersized},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PumpingFixture f(2, 1, rpDirectCpl);
    Checks k(*f.v);
    const ArrayVoltages one = OperatingValues(f, k);
    f.Pump().UNom_Oper = one.va / c.voltageRatio;
    const double ip1 = f.Pump().IElecNom();
    ASSERT_GT(ip1, 0.1);
    // Whole strings and pumps in parallel: the pair nearest the aimed ratio within the row's band.
    double best = 1e9;
    for (int nPumps = 1; nPumps <= 12; ++nPumps)
      for (int nStr = 1; nStr <= 60; ++nStr) {
        const double ratio = nStr * one.ia / (nPumps * ip1);
        if (ratio > c.lo && ratio < c.hi && std::fabs(ratio - c.currentRatio) < std::fabs(best - c.currentRatio)) {
          best = ratio;
          f.sa->NStringCh = nStr;
          f.v->Systeme->NPumpsEParall = static_cast<int16_t>(nPumps);
        }
      }
    ASSERT_LT(best, 1e8);
    const tErrorRec r = k.checks.VerifPumpingSystem(arrayPage, ecNone);
    EXPECT_EQ(r.ErrCode, c.expected) << r.EMessage;
  }
}

// The fixture's demo module cut to 0.1 m x 0.05 m.
void TinyModule(PumpingFixture& f) {
  TPVModule& m = *f.sa->PVModule;
  m.LargApp = m.LongApp = 0;
  m.Commercial->Largeur = 0.1;
  m.Commercial->Hauteur = 0.05;
}

TEST(VariantInputChecks, PumpingModuleAndPump) {
  using F = PumpingFixture;
  struct Case {
    const char* name;
    std::function<void(F&)> change;
    tErrOptions options;
    TErrorCode errBeg, expected;
  } const cases[] = {
      {"array page without a module", [](F& f) { f.sa->NomFPann.clear(); }, {eoParam2}, ecNone,
       ebSAR_PVModuleNotDefined},
      {"system page without a module", [](F& f) { f.sa->NomFPann.clear(); }, {eoParam4}, ecNone,
       ebSYP_PVModuleNotDefined},
      {"both pages without a module", [](F& f) { f.sa->NomFPann.clear(); }, {eoParam2, eoParam4}, ecNone,
       ebSAR_PVModuleNotDefined},
      {"system page, starting past the module", [](F& f) { f.sa->NomFPann.clear(); }, {eoParam4},
       ebSYP_PVModuleNotDefined, ecNone},
      {"a module never computed",
       [](F& f) {
         f.sa->PVModule = std::make_unique<TPVModule>();
         f.sa->PVModule->SetParentObj(f.sa);
       },
       {eoParam4}, ecNone, efSAR_PVModuleInvalid},
      {"pump and well as they come", [](F&) {}, {eoParam1}, ecNone, ecNone},
      // A module of 0.1 m x 0.05 m: 0.005 m², short of the 0.01 m² a module needs; the module pages only.
      {"module of 0.005 m2, array page", [](F& f) { TinyModule(f); }, {eoParam2}, ecNone, efSAR_PVModuleSizesNotDef},
      {"module of 0.005 m2, system page", [](F& f) { TinyModule(f); }, {eoParam4}, ecNone, efSAR_PVModuleSizesNotDef},
      {"module of 0.005 m2, system page, starting at its code", [](F& f) { TinyModule(f); }, {eoParam4},
       efSAR_PVModuleSizesNotDef, ecNone},
      {"module of 0.005 m2, pump page", [](F& f) { TinyModule(f); }, {eoParam1}, ecNone, ecNone},
      {"pump's minimum head above the well's head at no flow",
       [](F& f) { f.Pump().Head_Min = 1.5 * f.v->Systeme->HeadTot(0, 0, true); }, {eoParam1}, ecNone,
       efSYP_HeadMax_LT_HeadPumpMin},
      {"two pumps in series, minimum head 0.6 times the head at no flow",
       [](F& f) {
         f.v->Systeme->NPumpsWSerie = 2;
         f.Pump().Head_Min = 0.6 * f.v->Systeme->HeadTot(0, 0, true);
       },
       {eoParam1}, ecNone, efSYP_NPumpsSeriesTooHigh},
      {"pump's maximum head below the well's head at no flow",
       [](F& f) { f.Pump().Head_Max = 0.5 * f.v->Systeme->HeadTot(0, 0, true); }, {eoParam1}, ecNone,
       efSYP_HeadMin_GT_HeadPumpMax},
      {"two pumps in series, maximum head 0.3 times the head at no flow",
       [](F& f) {
         f.v->Systeme->NPumpsWSerie = 2;
         f.Pump().Head_Max = 0.3 * f.v->Systeme->HeadTot(0, 0, true);
       },
       {eoParam1}, ecNone, efSYP_NPumpsSeriesTooLow},
      {"a pump of no model", [](F& f) { f.Pump().PumpModel = pmdNone; }, {eoParam1}, ecNone, efSYP_PumpInvalid},
      {"a pump of no model, starting at its code", [](F& f) { f.Pump().PumpModel = pmdNone; }, {eoParam1},
       efSYP_PumpInvalid, ecNone},
      // Its apparent size ahead of the maker's: 9 cm x 10 cm is 0.009 m2, 11 cm x 10 cm 0.011 m2.
      {"a module of 0.009 m2",
       [](F& f) {
         f.sa->PVModule->LargApp = 0.09;
         f.sa->PVModule->LongApp = 0.1;
       },
       {eoParam4}, ecNone, efSAR_PVModuleSizesNotDef},
      {"a module of 0.011 m2",
       [](F& f) {
         f.sa->PVModule->LargApp = 0.11;
         f.sa->PVModule->LongApp = 0.1;
       },
       {eoParam4}, ecNone, ecNone},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PumpingFixture f(2, 2, rpMPPT_DCConv);
    c.change(f);
    Checks k(*f.v);
    const tErrorRec r = k.checks.VerifPumpingSystem(c.options, c.errBeg);
    EXPECT_EQ(r.ErrCode, c.expected) << r.EMessage;
  }
}

}  // namespace
}  // namespace tarvik
