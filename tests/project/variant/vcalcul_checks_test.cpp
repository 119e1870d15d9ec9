// The input checks run on real variants: the array, system, losses, transformers, layout and shading checks with
// their codes, arguments and state bits, the stored-results check, and the dashboard's status of a whole variant.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "components/converters/converter.h"
#include "components/converters/grid_inverter.h"
#include "components/pumping/pump.h"
#include "components/pv_module/pv_module.h"
#include "project/array/main_array.h"
#include "project/project/project.h"
#include "project/needs/user_needs.h"
#include "project/system/grid_storage.h"
#include "project/system/system.h"
#include "project/variant/en_incidente.h"
#include "project/variant/vcalcul.h"
#include "project/variant/vcalcul_check_source.h"
#include "project/variant_checks/variant_checks.h"
#include "simulation/variables/var_simul_list.h"
#include "util/core/texts.h"
#include "util/files/dos_str.h"
#include "util/text/dates.h"

namespace tarvik {
namespace {

bool Bit(const tErrorRec& r, int n) { return ((r.EState >> n) & 1u) != 0; }

// A grid variant on a fixed plane.
std::unique_ptr<TVCalcul> GridVariant() {
  auto v = std::make_unique<TVCalcul>(std::make_shared<TProjet>(false));
  TPlanCapteurs& pc = *v->fLegacyEnIncidente->PlanCapteurs;
  pc.FieldType = ftFixedPlane;
  pc.IsDefined = true;
  pc.NOrient = 1;
  v->Systeme->SystemType = stGrid;
  return v;
}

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
  const TSceneAreaFacts* Scene() const override { return nullptr; }
  double ModulesArea(int) const override { return 0; }
  bool IsSimulationDone() const override { return false; }
  bool HasValidResults() const override { return false; }
  TMainArray* PVArray() override { return &array; }
  TSysteme* System() override { return &system; }
  TPlanCapteurs plane;
  TMainArray array;
  TSysteme system;
};

// A sub-array of nSer x nStr modules of pnom W on nInv inverters of pInv kW (the new variant's first sub-array,
// then new ones).
TSubArray* AddSubArray(TVCalcul& v, int nSer, int nStr, double pnom, int nInv = 1, double pInv = 5) {
  TMainArray& a = *v.MainArray();
  const bool reuse = a.NSubArrays() == 1 && a.SubArray(1)->NomFPann.empty() && !a.SubArray(1)->PVModule;
  auto fresh = reuse ? nullptr : std::make_unique<TSubArray>(&a);
  TSubArray* sa = reuse ? a.SubArray(1) : fresh.get();
  sa->Comment = "Roof " + std::to_string(a.NSubArrays() + (reuse ? 0 : 1));
  sa->NomFPann = "Module.PAN";
  sa->PVModule = std::make_unique<TPVModule>();
  sa->PVModule->PNom = pnom;
  sa->PVModule->SetParentObj(sa);
  sa->NomFInverter = "Inverter.OND";
  sa->Inverter = std::make_unique<TGridInverter>();
  sa->Inverter->Converter->PNomConv = pInv;
  sa->Inverter->SetParentObj(sa);
  sa->NModSerie = nSer;
  sa->NStringCh = nStr;
  sa->NInverter = nInv;
  sa->NoOrientation = 1;
  if (fresh) a.AddSubArray(std::move(fresh));
  return sa;
}

struct Checks {
  explicit Checks(TVCalcul& v) : source(v), checks(source) {}
  TVCalculCheckSource source;
  TVariantChecks checks;
};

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

TEST(VariantInputChecks, WiringResistanceAndTransformers) {
  struct Case {
    const char* name;
    double wiringPC;           // % at STC
    double trfKVA;             // MV transformer from data sheets, 0: none
    double pLimGrid;           // kW, 0: no limitation
    bool hvBelowMV;
    TErrorCode expected;
    const char* argument;
  } const cases[] = {
      {"wiring far too high", 35, 0, 0, false, efLSS_RwiringVeryHigh, "35 % STC"},
      {"wiring slightly high", 10, 0, 0, false, ewLSS_RwiringSlightlyHigh, "10.0 %"},
      // 1000 kW of inverters limited to 800 kW: 780 kVA is not below 800 x 0.95 = 760.
      {"transformer above the limited power", 1.5, 780, 800, false, ecNone, ""},
      {"transformer below the limited power", 1.5, 700, 800, false, efTRF_PnomTrf_LT_GridLim, ""},
      {"transformer below the inverters' power", 1.5, 700, 0, false, efTRF_PnomTrf_LT_PNomAC, ""},
      {"transformer twice the inverters' power", 1.5, 2100, 0, false, efTRF_PnomTrf_GT_PNomAC, ""},
      {"HV grid voltage below three times the MV", 1.5, 0, 0, true, ewTRF_GridVoltIrrealist, ""},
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
    Checks k(*v);
    const tErrorRec r = k.checks.VerifLosses({});
    EXPECT_EQ(r.ErrCode, c.expected) << r.EMessage;
    EXPECT_EQ(Bit(r, 3), r.GetSeverity() == esWarning);
    EXPECT_EQ(Bit(r, 4), r.GetSeverity() >= esFatal);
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
  } const cases[] = {
      {"no sub-array", stDCGrid, false, false, false, 1, ebARR_SubArrayNotDefined},
      {"grid systems are checked elsewhere", stGrid, true, false, false, 1, ecNone},
      {"orientation not chosen", stPumping, true, true, false, 0, efORI_OrientNotDefined},
      {"module not chosen", stDCGrid, true, false, false, 1, ebSAR_PVModuleNotDefined},
      {"module without a model", stDCGrid, true, true, false, 1, efSAR_PVModuleInvalid},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto v = GridVariant();
    v->Systeme->SystemType = c.system;
    if (c.subArray) {
      TSubArray* sa = AddSubArray(*v, 10, 1, 400);
      sa->NoOrientation = static_cast<int16_t>(c.noOrientation);
      if (!c.module) sa->PVModule.reset();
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
    sys.PmpSystLayout = plLake;
    AddSubArray(*v, 10, 1, 400);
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
