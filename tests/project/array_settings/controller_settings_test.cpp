// Controller settings of stand-alone and pumping sub-arrays: currents, thresholds and temperatures the system
// imposes, the pump controller's converter sized from the pumps, and the universal pump controller files.
#include <gtest/gtest.h>

#include <array>

#include <cmath>
#include <memory>
#include <string>

#include "components/converters/converter.h"
#include "components/pumping/pump.h"
#include "components/pumping/pump_controller.h"
#include "components/storage/battery.h"
#include "components/storage/sa_controller.h"
#include "project/array/array_fakes.h"
#include "project/array_operation/array_fixtures.h"
#include "project/array_settings/controller_settings.h"
#include "project/project_fakes.h"

namespace tarvik {
namespace {

// A battery component that is also the system's battery model (24 V, 100 Ah).
class TestBattery : public TBattery, public testing::IdealBattery {};

struct TStandAlone {
  explicit TStandAlone(tSystemType aKind = stBattery) {
    v.System = std::make_unique<TSysteme>();
    v.System->SystemType = aKind;
    a = std::make_unique<TMainArray>(&v);
    s = testing::AddModuleSubArray(*a, "M", 250, 8, 1);
    s->PVModule->Imp = 8;
    s->PVModule->Vmp = 31.25;  // 250 W at the maximum power point: 2 kWp of Imp x Vmp
    s->Controller = std::make_unique<TSAController>();
  }
  void GiveBattery(double aVolt) {
    auto b = std::make_unique<TestBattery>();
    b->vNom = aVolt;
    v.System->Batterie = std::move(b);
    v.System->NomFBattery = "B.BTR";
  }
  testing::FakeArrayVariant v;
  std::unique_ptr<TMainArray> a;
  TSubArray* s = nullptr;
};

TEST(ControllerSettings, UniversalControllerCurrentsFromTheArray) {
  TStandAlone x;
  x.GiveBattery(24);
  x.s->Controller->SetBit(kRegBitUniversal, true);
  SetSystem_to_Controller(*x.s);
  const TSAController& c = *x.s->Controller;
  // 2 kWp x 1100 / 24 V = 91.7 A; without user needs the discharge and back-up currents take the same value.
  EXPECT_NEAR(c.IMax_ChargeSpec, 2 * 1100.0 / 24, 1e-9);
  EXPECT_NEAR(c.IMax_DischSpec, c.IMax_ChargeSpec, 1e-12);
  EXPECT_NEAR(c.IMax_BackUpSpec, c.IMax_ChargeSpec, 1e-12);
  EXPECT_EQ(c.VNomAssocBatt[0], 24);
  EXPECT_TRUE(c.HasAdjustableThresholds());
  // Thresholds as states of charge, their defaults copied into the sub-array.
  EXPECT_TRUE(x.s->SpecSOCThresholds());
  EXPECT_GT(x.s->VChDecl_syst, 0);
  EXPECT_EQ(x.s->VChDecl_syst, c.SOCChDecl);
}

// The universal controller's absolute maximum voltage is the string's cold open-circuit voltage with a 5 % margin,
// also for a module whose cold voltage was not derived yet (a module just built or read).
TEST(ControllerSettings, UniversalControllerMaximumVoltageFromTheColdString) {
  TStandAlone x;
  x.GiveBattery(24);
  x.s->PVModule = testing_array::Module400();  // Voc 49.5 V at 25 degrees
  ASSERT_LE(x.s->PVModule->VocMax, 0);
  x.s->SetCalcul2Bit(sa_bits::kUniversalController, true);
  x.s->Controller->SetBit(kRegBitUniversal, true);
  x.s->Controller->Converter = std::make_unique<TConverter>(x.s->Controller.get());
  SetSystem_to_Controller(*x.s);
  const double vAbsMax = x.s->Controller->Converter->VAbsMax;
  // Colder than 25 degrees the open-circuit voltage is higher, by far less than a fifth.
  EXPECT_GT(vAbsMax, 8 * 49.5 * 1.05);
  EXPECT_LT(vAbsMax, 8 * 49.5 * 1.2 * 1.05);
  EXPECT_DOUBLE_EQ(vAbsMax, 8 * x.s->PVModule->VocMax * 1.05);
}

TEST(ControllerSettings, OperatingTemperaturesFromTheBatteryMode) {
  TStandAlone x;
  x.GiveBattery(24);
  x.v.System->TypeTempBatt = 2;
  for (size_t m = 1; m <= 12; ++m) x.v.System->TempBattMois[m] = static_cast<int16_t>(5 + (m - 1) * 25 / 11);
  SetSystem_to_Controller(*x.s);
  EXPECT_EQ(x.s->Controller->OperTempMin, 5);
  EXPECT_EQ(x.s->Controller->OperTempMax, 30);
  // A system that has a range keeps it.
  x.v.System->OperTempMin_syst = 10;
  x.v.System->OperTempMax_syst = 20;
  SetSystem_to_Controller(*x.s);
  EXPECT_EQ(x.s->Controller->OperTempMin, 10);
  EXPECT_EQ(x.s->Controller->OperTempMax, 20);
}

TEST(ControllerSettings, LithiumBatteryTurnsVoltageThresholdsIntoStatesOfCharge) {
  TStandAlone x;
  x.GiveBattery(24);
  static_cast<TBattery*>(x.v.System->Batterie.get())->BattTechnol = btLi_LFP;
  x.s->Controller->SetBit(kRegBitSpecSOC, false);
  SetSystem_to_Controller(*x.s);
  EXPECT_TRUE(x.s->Controller->SpecSOCThresholds());
  EXPECT_GT(x.s->Controller->SOCChEncl, 0);
}

TEST(ControllerSettings, ControllerToSystemCopiesFlagsAndThresholds) {
  TStandAlone x;
  TSAController& c = *x.s->Controller;
  c.SetBit(kRegBitAdjustable, true);
  c.SetBit(kRegBitSpecSOC, false);  // thresholds as voltages
  c.SetMPPT(true);
  c.VChDeclRef = 2.4;
  c.SelfCurrentN = 0.02;
  x.s->SetCalcul2Bit(sa_bits::kDCDCConverter, true);  // stale: cleared
  SetController_to_System(*x.s);
  EXPECT_TRUE(x.s->UsesMPPTConverter());
  EXPECT_FALSE(x.s->UsesDCDCConverter());
  EXPECT_TRUE(x.s->UsesAdjustableController());
  EXPECT_EQ(x.s->VChDecl_syst, 2.4);
  EXPECT_EQ(x.s->SelfCurrentN_syst, 0.02);
  EXPECT_EQ(x.v.System->OperTempMin_syst, c.OperTempMin);
}

// A universal controller whose thresholds the user set as states of charge (discharge off at 0.30, back-up on at
// 0.35) and a sub-array that holds them so, as the file gives them back: the controller made again on reading (from
// the program's list, whose line states the other mode) takes them as states of charge, and handed back to the
// system (as the run and the dialogs do) leaves the sub-array's flag and its six values as they were. Thresholds
// set by voltages keep their voltages the same way.
TEST(ControllerSettings, AUniversalControllersThresholdsComeBackInTheirModeAndValues) {
  struct Case {
    const char* name;
    bool soc;
    std::array<double, 6> values;  // charging off, on, discharging off, on, back-up on, off
  } const cases[] = {{"states of charge", true, {0.92, 0.75, 0.30, 0.50, 0.35, 0.80}},
                     {"voltages", false, {2.45, 2.30, 1.96, 2.10, 1.98, 2.25}}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    TStandAlone x;
    x.GiveBattery(24);
    TSubArray& s = *x.s;
    s.SetCalcul2Bit(sa_bits::kUniversalController, true);
    s.SetCalcul2Bit(sa_bits::kAdjustableController, true);
    s.SetCalcul2Bit(sa_bits::kSpecSOCThresholds, k.soc);
    double* stored[6] = {&s.VChDecl_syst, &s.VChEncl_syst, &s.VDechDecl_syst, &s.VDechEncl_syst, &s.VBkUpEncl_syst,
                         &s.VBkUpDecl_syst};
    for (size_t i = 0; i < 6; ++i) *stored[i] = k.values[i];
    const uint32_t flags = s.Calcul2;
    // The controller as reading makes it: the universal one of the program's list, whose own line states its
    // thresholds in the other mode.
    s.Controller->SetBit(kRegBitUniversal, true);
    s.Controller->SetBit(kRegBitSpecSOC, !k.soc);
    SetSystem_to_Controller(s);
    EXPECT_EQ(s.Controller->SpecSOCThresholds(), k.soc);
    const double dischargeOff = k.soc ? s.Controller->SOCAt(static_cast<TThreshIndex>(2))
                                      : s.Controller->VRefAt(static_cast<TThreshIndex>(2));
    EXPECT_DOUBLE_EQ(dischargeOff, k.values[2]);
    SetController_to_System(s);
    EXPECT_EQ(s.SpecSOCThresholds(), k.soc);
    EXPECT_EQ(s.Calcul2 & (1u << sa_bits::kSpecSOCThresholds), flags & (1u << sa_bits::kSpecSOCThresholds));
    for (size_t i = 0; i < 6; ++i) EXPECT_DOUBLE_EQ(*stored[i], k.values[i]) << i;
  }
}

// A universal controller is made for its system: the temperature its compensation refers to is the battery's, the
// same for the one the dialog makes new (the class's own 20 degrees) as for the one reading takes from the program's
// list (whose line states 25 degrees), so that a saved project prints and runs the same thresholds once reopened.
TEST(ControllerSettings, AUniversalControllerRefersToTheBatterysTemperatureHoweverMade) {
  struct Case {
    const char* name;
    double ownReference;
  } const cases[] = {{"made new", 20}, {"read from the program's list", 25}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    TStandAlone x;
    x.GiveBattery(24);
    static_cast<TBattery*>(x.v.System->Batterie.get())->BattTempRef = 15;
    x.s->Controller->SetBit(kRegBitUniversal, true);
    x.s->Controller->RegTempBRef = k.ownReference;
    SetSystem_to_Controller(*x.s);
    EXPECT_EQ(x.s->Controller->RegTempBRef, 15);
  }
}

TEST(ControllerSettings, PumpConverterSizedFromThePumps) {
  TStandAlone x(stPumping);
  auto pump = std::make_unique<TPump>();
  pump->PMax_Abs = 1500;
  pump->IntegrPCU = cvMPPT;
  pump->UMin_Conv = 100;
  pump->UMax_Conv = 200;
  pump->CnvEfficMax = 50;
  pump->CnvEfficEURO = 50;
  x.v.System->Pump = std::move(pump);
  x.v.System->NPumpsESerie = 2;
  x.v.System->NPumpsEParall = 2;
  TPmpController ctrl;
  ctrl.SetBit(kPmpCtlBitUniversal, true);
  ctrl.Converter = std::make_unique<TConverter>(&ctrl);
  // Two by two pumps on one controller: b = 4 pumps, 1.5 kW x 4 = 6 kW, the output limit 6 x 4 = 24 kW.
  EXPECT_EQ(SetParamPmpConverter(*x.s, ctrl), 150);
  EXPECT_NEAR(ctrl.Converter->PNomConv, 6, 1e-12);
  EXPECT_NEAR(ctrl.Converter->PMaxOUT, 24, 1e-12);
  EXPECT_NEAR(ctrl.Converter->PThresh, 60, 1e-12);
  // The pump's converter efficiencies below 60 % take the defaults.
  const TPump& p = *static_cast<TPump*>(x.v.System->Pump.get());
  EXPECT_EQ(p.CnvEfficMax, 97);
  EXPECT_EQ(p.CnvEfficEURO, 95);
  EXPECT_EQ(x.s->VmppMin_User, 100);
  // Nothing without a pump.
  x.v.System->Pump.reset();
  EXPECT_EQ(SetParamPmpConverter(*x.s, ctrl), 0);
}

TEST(ControllerSettings, PumpConverterInputDefaultsFromTheArrayOrThePump) {
  TStandAlone x(stPumping);
  // Eight modules of 400 W (Vmp 40.4 V, Voc 49.5 V at STC) in series: the string's MPP near 323 V at STC.
  x.s->PVModule = testing_array::Module400();
  double vMin = -1, vMax = -1;
  ASSERT_TRUE(PmpConverterInputDefaults(*x.s, nullptr, cvMPPT, vMin, vMax));
  // The MPP range: under the STC MPP when hot and dim, above it when cold, never beyond 8 Voc at 0 degC (about
  // 8 x 49.5 x 1.08 = 428 V); each on a multiple of 10 V.
  EXPECT_EQ(std::fmod(vMin, 10), 0);
  EXPECT_EQ(std::fmod(vMax, 10), 0);
  EXPECT_GT(vMin, 200);
  EXPECT_LT(vMin, 8 * 40.404);
  EXPECT_GT(vMax, 8 * 40.404);
  EXPECT_LT(vMax, 430);
  // A DC-DC converter without meteo hours: its fixed voltage is the middle of that range; the maximum untouched.
  double fixed = -1, untouched = -1;
  ASSERT_TRUE(PmpConverterInputDefaults(*x.s, nullptr, cvDCDC, fixed, untouched));
  EXPECT_DOUBLE_EQ(fixed, (vMin + vMax) / 2);
  EXPECT_EQ(untouched, -1);
  // A pump with its own MPPT converter imposes its window; a pump with a DC-DC one does not.
  TPump pump;
  pump.UMin_Conv = 120;
  pump.UMax_Conv = 380;
  struct TCase {
    tConvertType Integr;
    double VMin, VMax;
  };
  for (const TCase& k : {TCase{cvMPPT, 120, 380}, TCase{cvDCDC, vMin, vMax}, TCase{cvNone, vMin, vMax}}) {
    pump.IntegrPCU = k.Integr;
    double a = -1, b = -1;
    ASSERT_TRUE(PmpConverterInputDefaults(*x.s, &pump, cvMPPT, a, b)) << static_cast<int>(k.Integr);
    EXPECT_EQ(a, k.VMin) << static_cast<int>(k.Integr);
    EXPECT_EQ(b, k.VMax) << static_cast<int>(k.Integr);
  }
  // No converter mode, or a module without a valid model: nothing.
  double a = -1, b = -1;
  EXPECT_FALSE(PmpConverterInputDefaults(*x.s, nullptr, cvNone, a, b));
  x.s->PVModule = testing::MakeModule("M", 250);
  EXPECT_FALSE(PmpConverterInputDefaults(*x.s, nullptr, cvMPPT, a, b));
  EXPECT_EQ(a, -1);
  EXPECT_EQ(b, -1);
}

TEST(ControllerSettings, PumpControllersOfEverySubArray) {
  TStandAlone x(stPumping);
  auto pump = std::make_unique<TPump>();
  pump->PNom_HMax = 1000;
  pump->PMax_Abs = 1200;
  x.v.System->Pump = std::move(pump);
  x.v.System->NPumpsESerie = 2;
  x.v.System->NPumpsEParall = 2;
  TSubArray* second = testing::AddModuleSubArray(*x.a, "M", 250, 8, 1);
  TSubArray* third = testing::AddModuleSubArray(*x.a, "M", 250, 8, 1);
  third->Controller = std::make_unique<TSAController>();  // not a pump controller: left alone
  for (TSubArray* s : {x.s, second}) {
    auto c = std::make_unique<TPmpController>();
    c->SetBit(kPmpCtlBitUniversal, true);
    s->Controller = std::move(c);
  }
  x.s->NInverter = 1;
  second->NInverter = 2;
  auto nominal = [](const TSubArray* s) { return static_cast<const TPmpController*>(s->Controller.get())->PNomPompe; };
  // Not a pumping system: nothing.
  x.v.System->SystemType = stBattery;
  SetSystem_to_PmpControllers(*x.a);
  EXPECT_EQ(nominal(x.s), -9999);
  // Four pumps shared by each sub-array's controllers: 1 kW x 4 / 1 and 1 kW x 4 / 2.
  x.v.System->SystemType = stPumping;
  SetSystem_to_PmpControllers(*x.a);
  EXPECT_DOUBLE_EQ(nominal(x.s), 4000);
  EXPECT_DOUBLE_EQ(nominal(second), 2000);
}

// The universal controller of the battery-buffered pumps regulates the pack as the system's thresholds say (states
// of charge, the sub-array's copies): the pump's own settings must not turn it back to voltage thresholds it has
// none of, under which the array would never charge the battery.
TEST(ControllerSettings, BatteryBufferedPumpControllerKeepsTheSystemsThresholds) {
  TStandAlone x(stPumping);
  x.GiveBattery(48);
  x.v.System->SetBit(kSysBitBattery, true);
  x.v.System->Pump = std::make_unique<TPump>();
  auto c = std::make_unique<TPmpController>();
  c->TypeRegulPmp = rpBatteryBuff;
  c->SetBit(kPmpCtlBitUniversal, true);
  TPmpController& ctl = *c;
  x.s->Controller = std::move(c);
  SetSystem_to_PmpController(*x.s, ctl);
  EXPECT_TRUE(ctl.UsesSOCThresholds());
  EXPECT_GT(x.s->VChDecl_syst, 0);
  EXPECT_EQ(ctl.SOCAt(thChDecl), x.s->VChDecl_syst);
  EXPECT_EQ(ctl.SOCAt(thDechDecl), x.s->VDechDecl_syst);
  // The pumps on the battery: one controller, no converter of each pump.
  EXPECT_FALSE(ctl.Bit(kPmpCtlBitConvPerPump));
  EXPECT_EQ(x.s->NInverter, 1);
}

// A pump controller turned from a battery kind to a direct one keeps no battery it would regulate.
TEST(ControllerSettings, DirectPumpControllerForgetsItsBattery) {
  TStandAlone x(stPumping);
  x.GiveBattery(48);
  auto c = std::make_unique<TPmpController>();
  TPmpController& ctl = *c;
  x.s->Controller = std::move(c);
  for (const tTypeRegulPmp k : {rpBatteryBuff, rpDirectCpl}) {
    ctl.TypeRegulPmp = k;
    ctl.BatterieReg = static_cast<TestBattery*>(x.v.System->Batterie.get());
    SetSystem_to_PmpController(*x.s, ctl);
    EXPECT_EQ(ctl.BatterieReg != nullptr, k == rpBatteryBuff) << k;
    EXPECT_EQ(ctl.HasAssocBattery(), k == rpBatteryBuff) << k;
  }
}

TEST(ControllerSettings, UniversalPumpControllerFiles) {
  TSubArray s;
  struct Case {
    const char* name;
    const char* renamed;
    tTypeRegulPmp kind;
  };
  for (const Case& c : {Case{"  default_BOOSTER.rlp ", "Universal_PmpController_Booster.RLP", rpNone},
                        Case{"Default_Booster.RLP", "Universal_PmpController_Booster.RLP", rpBooster},
                        Case{"Universal_PmpController_Cascade.RLP", "Universal_PmpController_Cascade.RLP", rpCascade},
                        Case{"MyController.RLP", "MyController.RLP", rpNone}}) {
    s.NomFController = c.name;
    EXPECT_EQ(NewUniversalFileName(s), c.renamed) << c.name;
    EXPECT_EQ(GetTypeRegulPmpFromUniversalName(s), c.kind) << c.name;
  }
  EXPECT_EQ(GetUniversalNameFromTypeRegulPmp(rpMPPT_Batt), "");
  EXPECT_EQ(GetUniversalNameFromTypeRegulPmp(rpDC_ACInv), "Universal_PmpController_DC_ACInv.RLP");
}

}  // namespace
}  // namespace tarvik
