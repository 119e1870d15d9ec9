// The stand-alone controller: defaults, element counts, reference currents, threshold conversions, the status
// machine as a transition table, the crossing time of a switch, and its checks.
#include <cmath>

#include <gtest/gtest.h>

#include "util/core/texts.h"

#include "components/storage/battery.h"
#include "components/storage/generator.h"
#include "components/storage/sa_controller.h"
#include "storage_fakes.h"

namespace tarvik {
namespace {

using namespace storage_test;

// A new controller starts in SOC form with no battery technology. Each pair of SOC thresholds
// leaves a gap between switching off and on again, such as 0.90 and 0.75 for charging, and the
// voltage threshold stays 0 until a technology or a battery supplies one.
TEST(ControllerDefaults, CreationAndDefaultValues) {
  TSAController c;
  EXPECT_TRUE(c.SpecSOCThresholds());
  EXPECT_EQ(c.BattTechnol, btNone);
  EXPECT_DOUBLE_EQ(c.SOCChDecl, 0.90);
  EXPECT_DOUBLE_EQ(c.SOCChEncl, 0.75);
  EXPECT_DOUBLE_EQ(c.SOCDechDecl, 0.20);
  EXPECT_DOUBLE_EQ(c.SOCDechEncl, 0.45);
  EXPECT_DOUBLE_EQ(c.SOCBkUpEncl, 0.25);
  EXPECT_DOUBLE_EQ(c.SOCBkUpDecl, 0.45);
  EXPECT_DOUBLE_EQ(c.VChDeclRef, 0);
  EXPECT_EQ(c.StatusDecNumber(0), 100011);
  // Present and previous status start equal, so a new controller has no switch pending between the
  // two.
  EXPECT_EQ(c.StatusA, c.Status);

  // The same parameter number gives a voltage per element or a SOC, depending on the flag:
  // parameter 1 is 2.23 V for the AGM battery in voltage form, but 0.92 for open plates in SOC
  // form. The temperature shifts the voltage: at 30 °C the tubular battery loses 5 mV x 10 = 0.05
  // V from 2.26 V.
  struct Case {
    uint8_t par;
    bool soc;
    TBattTechnol tech;
    double temp, expected;
  } cases[] = {
      {1, false, btLi_LFP, 0, 0},
      {1, false, btLi_LFP, 30, 0},  // no default voltage for lithium: no temperature term makes it negative
      {1, false, btPb_Open_Tub, 30, 2.26 - 0.05},
      {1, false, btPb_Sealed_AGM, 0, 2.23},
      {3, false, btNiCd_Open_Fiber, 0, 1.22},
      {1, true, btPb_Open_Plates, 0, 0.92},
      {1, true, btLi_NMC, 0, 0.96},
      {5, true, btLi_NMC, 0, 0.15},
      {8, true, btLi_NMC, 55, 20},
      {7, false, btNone, 0, -5},
      {9, false, btNone, 0, 0.07},
  };
  for (const Case& k : cases)
    EXPECT_NEAR(c.DefaultValue(k.par, k.soc, k.tech, k.temp), k.expected, 1e-12) << int(k.par) << " " << k.tech;
}

// SetDefaultThresholds writes the form that the SpecSOC bit selects. The bit must therefore be set
// before the call, or the defaults land in the other set of thresholds.
TEST(ControllerDefaults, DefaultThresholdsFollowTheForm) {
  TSAController c;
  c.SetBit(kRegBitSpecSOC, false);
  // A value that is no default, so that the 0 found afterwards proves the call overwrote it:
  // lithium has no default voltage threshold.
  c.VChDeclRef = 1;
  (void)c.SetDefaultThresholds(btLi_NMC);
  EXPECT_DOUBLE_EQ(c.VChDeclRef, 0);
  c.SetBit(kRegBitSpecSOC, true);
  // In SOC form the voltage thresholds must be left alone, so this 2.4 has to survive the call
  // while the SOC values change.
  c.VChDeclRef = 2.4;
  (void)c.SetDefaultThresholds(btLi_NMC);
  EXPECT_DOUBLE_EQ(c.SOCChDecl, 0.96);
  EXPECT_DOUBLE_EQ(c.SOCChEncl, 0.80);
  EXPECT_DOUBLE_EQ(c.SOCDechDecl, 0.10);
  EXPECT_DOUBLE_EQ(c.SOCBkUpDecl, 0.45);
  EXPECT_DOUBLE_EQ(c.VChDeclRef, 2.4);
}

// The number of elements in series is the battery voltage over the nominal voltage of one element,
// rounded: 24 V gives 12 lead-acid elements of 2 V. The two lithium rows divide by 3.2 V, which is
// not a whole number of cells.
TEST(ControllerBattery, ElementCounts) {
  struct Case {
    TBattTechnol tech;
    bool sw;
    uint8_t pos;
    double v1, v2;
    int32_t expected;
    // NElemBatterie also corrects the switch position it reads. Without a switch, position 2 goes
    // back to 1 and the first voltage counts (12 V, 6 elements); with one, position 5 is brought
    // down to 2. A caller that reads the position afterwards sees the corrected value.
    uint8_t posAfter;
  } cases[] = {
      {btPb_Sealed_AGM, true, 2, 12, 24, 12, 2},
      {btPb_Sealed_AGM, false, 2, 12, 24, 6, 1},
      {btLi_LFP, false, 1, 24, 0, 8, 1},  // 7.5 to the even neighbour
      {btLi_LFP, false, 1, 12, 0, 4, 1},  // 3.75
      {btPb_Sealed_AGM, true, 5, 12, 24, 12, 2},
  };
  for (const Case& k : cases) {
    TSAController c;
    c.BattTechnol = k.tech;
    c.VNomSwich = k.sw;
    c.VNomSwichPos = k.pos;
    c.VNomAssocBatt[0] = k.v1;
    c.VNomAssocBatt[1] = k.v2;
    EXPECT_EQ(c.NElemBatterie(), k.expected) << k.v1;
    EXPECT_EQ(c.VNomSwichPos, k.posAfter);
  }
  // A universal controller takes its element count as given: 17 comes back although no technology
  // or voltage is set, and 17 matches no usual battery voltage.
  TSAController u;
  u.SetBit(kRegBitUniversal, true);
  u.NBattElemR = 17;
  EXPECT_EQ(u.NElemBatterie(), 17);
}

// The battery voltage a switched controller works at: the second one only with the switch at its second position
// on a controller that is not universal.
TEST(ControllerBattery, NominalVoltageFromTheSwitch) {
  struct Case {
    bool universal, sw;
    uint8_t pos;
    double expected;
  } cases[] = {
      {false, true, 2, 24}, {false, true, 1, 12}, {false, false, 2, 12}, {true, true, 2, 12},
  };
  for (const Case& k : cases) {
    TSAController c;
    c.SetBit(kRegBitUniversal, k.universal);
    c.VNomSwich = k.sw;
    c.VNomSwichPos = k.pos;
    c.VNomAssocBatt[0] = 12;
    c.VNomAssocBatt[1] = 24;
    EXPECT_EQ(c.VNomBattEff_FromSwitch(), k.expected) << k.universal << k.sw << int(k.pos);
  }
}

// Reference thresholds hold at 20 °C; effective ones are shifted by the coefficient in mV/°C. From
// 20 to 30 °C that is -5 x 10 = -50 mV, so 2.23 V becomes 2.18 V, and the reverse conversion must
// give 2.23 V back.
TEST(ControllerThresholds, TemperatureForms) {
  TSAController c;
  c.VChDeclRef = 2.23;
  c.RegCoeffTemp = -5;
  c.RegTempBRef = 20;
  c.CorrTempMode = ctNoCorrTemp;
  EXPECT_DOUBLE_EQ(c.GetVThreshEffFromRef(30, 2.23), 2.23);
  // This method applies the temperature shift even with the correction mode off: 6 x 2.18 = 13.08
  // V, where the uncorrected threshold would give 6 x 2.23 = 13.38 V. The call above, in the same
  // mode, leaves its threshold unshifted.
  EXPECT_NEAR(c.GetVCharge_DeclEff(6, 30), 13.08, 1e-9);
  c.CorrTempMode = ctInternal;
  EXPECT_NEAR(c.GetVThreshEffFromRef(30, 2.23), 2.18, 1e-12);
  EXPECT_NEAR(c.GetVThreshRefFromEff(30, 2.18), 2.23, 1e-12);
  // The factor is the corrected threshold over the reference one, so a reference of 0 needs its
  // own answer: 1, meaning no correction, instead of a division by zero.
  EXPECT_DOUBLE_EQ(c.CorrTempFactor(30, 0), 1);
  EXPECT_NEAR(c.CorrTempFactor(30, 2.23), 2.18 / 2.23, 1e-12);
}

// The SOC thresholds are turned into voltages with the battery model, then back again by inverting
// it. Both directions must be given the same currents and temperature, because a cell's voltage
// depends on them as well as on its SOC. The inversion is a numerical search, hence the tolerance
// of 0.002.
TEST(ControllerThresholds, VoltageAndSOCFormsRoundTrip) {
  TBattery b;
  TSAController c;
  c.SetAssociatedBattery(&b);
  c.SOCChDecl = 0.9;
  c.SOCChEncl = 0.75;
  c.SOCDechDecl = 0.3;
  c.SOCDechEncl = 0.5;
  c.SOCBkUpEncl = 0.35;
  c.SOCBkUpDecl = 0.55;
  // Copied before the conversions overwrite the fields. The order must be that of TThreshIndex,
  // since the loop below casts its counter to that type.
  const double soc[6] = {c.SOCChDecl, c.SOCChEncl, c.SOCDechDecl, c.SOCDechEncl, c.SOCBkUpEncl, c.SOCBkUpDecl};
  c.SetVRefFromSOCThresholds(&b, 5, -5, 8, 20);
  EXPECT_NEAR(c.VChEnclRef, b.VBattCell(0, 20, 0.75), 1e-12);  // reconnection at no current
  c.SetSOCFromVRefThresholds(&b, 5, -5, 8, 20);
  for (int k = 0; k < 6; ++k) EXPECT_NEAR(c.SOCAt(static_cast<TThreshIndex>(k)), soc[k], 2e-3) << k;
  // With SOC thresholds in use the SOC form is the master: nothing changes.
  c.SetBit(kRegBitUsesSOC, true);
  c.SOCChDecl = 0.93;
  c.SetSOCFromVRefThresholds(&b, 5, -5, 8, 20);
  EXPECT_DOUBLE_EQ(c.SOCChDecl, 0.93);
}

// With no variant to read, the references come from the battery's capacity: 200 Ah over 30 h is
// 6.67 A for charging, over 20 h is 10 A for the load and the back-up. The 30 A specified for
// these last two is higher and does not show.
TEST(ControllerCurrents, FromTheBatteryAlone) {
  TBattery b;
  b.CapNomC10 = 200;
  TSAController c;
  c.IMax_DischSpec = 30;
  c.IMax_BackUpSpec = 30;
  c.SetAssociatedBattery(&b);
  EXPECT_NEAR(c.IRefCharging(nullptr, 0), 200.0 / 30, 1e-9);
  EXPECT_NEAR(c.IRefDisCharging(nullptr, 0), 10, 1e-9);
  EXPECT_NEAR(c.IRefBackUp(nullptr, 0), 10, 1e-9);
  // Two strings per controller: the charge and load references double, not the back-up one.
  FakeSystem sys;
  sys.Parall = 2;
  FakeSubArray sa;
  sa.System = &sys;
  c.SetParentObj(&sa);
  EXPECT_NEAR(c.IRefCharging(nullptr, 0), 2 * 200.0 / 30, 1e-9);
  EXPECT_NEAR(c.IRefDisCharging(nullptr, 0), 20, 1e-9);
  EXPECT_NEAR(c.IRefBackUp(nullptr, 0), 10, 1e-9);
  // Detaches the controller from the two-string system, so that the limits checked below are again
  // those of a single string. The sub-array is also destroyed before the controller, which must
  // not keep pointing to it.
  c.SetParentObj(nullptr);
  // Undefined specified currents.
  TSAController bare;
  // The undefined marker comes back unchanged for these two, so a caller has to test for it before
  // using the result as amperes.
  EXPECT_DOUBLE_EQ(bare.IRefDisCharging(nullptr, 0), -9999);
  EXPECT_DOUBLE_EQ(bare.IRefBackUp(nullptr, 0), -9999);
  // Not -7999 A (80 % of the undefined value): no reference current.
  EXPECT_DOUBLE_EQ(bare.IRefCharging(nullptr, 0), 0);
  // A universal controller's limits come from its battery; a duration of 0 takes the usual one, not a division
  // by zero.
  c.SetBit(kRegBitUniversal, true);
  EXPECT_NEAR(c.ILimCharging(nullptr, 0), 200.0 / 30, 1e-9);
  EXPECT_NEAR(c.ILimDisCharging(nullptr, 0), 10, 1e-9);
  EXPECT_NEAR(c.ILimBackUp(nullptr, 0), 10, 1e-9);
  EXPECT_NEAR(c.ILimCharging(nullptr, 15), 200.0 / 15, 1e-9);
}

TEST(ControllerCurrents, MPPTChargingCurrentFromTheVariant) {
  // 5 kW of PV on one MPPT controller of 3 kW at 48 V: Min(0.9 x 5, 3) x 1000 / 48 = 62.5 A.
  TPVModule module;
  TSAController sub;
  sub.SetMPPT(true);
  sub.Converter = std::make_unique<TConverter>(&sub);
  sub.Converter->PNomConv = 3;
  sub.Converter->VOutConv = 48;
  FakeSubArray sa;
  sa.Module = &module;
  sa.Controller = &sub;
  sa.PNomKW = 5;
  FakeArray array;
  array.SubArrays = {&sa};
  FakeVariant variant;
  variant.Array = &array;
  // The controller being asked has no converter of its own: the 3 kW and 48 V are read from the
  // sub-array's controller, reached through the variant's array.
  TSAController c;
  c.SetMPPT(true);
  EXPECT_NEAR(c.IRefCharging(&variant, 0), 62.5, 1e-9);
  // The converter's reference power is the PV power over a sizing ratio of 1.25, here 4 kW, and is
  // not held to the 3 kW of the converter present.
  EXPECT_NEAR(c.PNomConvRef(&variant), 5 / 1.25, 1e-12);
  EXPECT_DOUBLE_EQ(c.PNomConvRef(nullptr), -9999);
  // Without converter: the module's Imp times the strings.
  module.Imp = 8;
  sa.Strings = 3;
  // Only the asked controller leaves MPPT mode while the sub-array's keeps it, which shows whose
  // mode decides: 8 A x 3 strings = 24 A.
  c.SetMPPT(false);
  EXPECT_NEAR(c.IRefCharging(&variant, 0), 24, 1e-9);
  // Back-up reference from the system's generator: 1 kW at 24 V.
  TBattery b;
  b.NCellSerie = 12;
  TGenerator gen;
  FakeSystem sys;
  sys.Battery = &b;
  sys.Generator = &gen;
  sys.BackUp = true;
  variant.System = &sys;
  // With no specified back-up current, the reference is the generator's power over the battery
  // voltage: 12 cells x 2 V = 24 V, hence 41.7 A.
  c.IMax_BackUpSpec = 0;
  EXPECT_NEAR(c.IRefBackUp(&variant, 0), 1000.0 / 24, 1e-9);
}

// ---- Status machine ----

TEST(ControllerStatus, TransitionTable) {
  // SOC mode; thresholds 0.92 / 0.75 charging, 0.20 / 0.45 load, 0.25 / 0.45 back-up.
  struct Row {
    const char* what;
    bool backUpUsed;
    TControllerStatus prev;
    double soc;
    TControllerStatus expected;
    int32_t events;
  };
  // The first three flags are charging, load and back-up, in that order; the rows differ only in
  // these.
  const TControllerStatus allOn{true, true, false, false, false, false, 1};
  const TControllerStatus chOff{false, true, false, false, false, false, 1};
  const TControllerStatus loadOff{true, false, false, false, false, false, 1};
  const TControllerStatus bkOn{true, true, true, false, false, false, 1};
  // Comparisons are strict, so a SOC equal to a threshold changes nothing, and between two
  // thresholds the previous state holds. The back-up takes priority over the load cut: at 0.15,
  // under both 0.20 and 0.25, it starts and the load is reconnected in the same step, so two event
  // bits are combined.
  const Row rows[] = {
      {"full: charging off", false, allOn, 0.93, chOff, kStatChargeOff},
      {"hysteresis keeps off", false, chOff, 0.80, chOff, 0},
      {"below on threshold", false, chOff, 0.74, allOn, kStatChargeOn},
      {"exactly off threshold keeps", false, allOn, 0.92, allOn, 0},
      {"exactly on threshold keeps", false, chOff, 0.75, chOff, 0},
      {"empty: load off", false, allOn, 0.19, loadOff, kStatLoadOff},
      {"hysteresis keeps load off", false, loadOff, 0.30, loadOff, 0},
      {"load back on", false, loadOff, 0.46, allOn, kStatLoadOn},
      {"back-up starts with priority", true, loadOff, 0.15, bkOn, kStatBackUpOn | kStatLoadOn},
      {"back-up runs on", true, bkOn, 0.40, bkOn, 0},
      {"back-up stops", true, bkOn, 0.50, allOn, kStatBackUpOff},
      {"no back-up used: off", false, bkOn, 0.40, allOn, kStatBackUpOff},
  };
  for (const Row& r : rows) {
    // A new controller for each row, with both statuses set to the previous state, so that no row
    // inherits a switch from the one before. The thresholds not set here are the creation
    // defaults.
    TSAController c;
    c.SetBit(kRegBitUsesSOC, true);
    c.SetBit(kRegBitUsesBackUp, r.backUpUsed);
    c.SOCChDecl = 0.92;
    c.StatusA = r.prev;
    c.Status = r.prev;
    // The voltage of 0 plays no part here: in SOC mode only the third argument is compared with
    // the thresholds.
    const int32_t ev = c.SetStatus(0, 20, r.soc, true);
    EXPECT_EQ(ev, r.events) << r.what;
    EXPECT_EQ(c.Status.ChampPVON, r.expected.ChampPVON) << r.what;
    EXPECT_EQ(c.Status.DechargeON, r.expected.DechargeON) << r.what;
    EXPECT_EQ(c.Status.BackUpON, r.expected.BackUpON) << r.what;
  }
}

TEST(ControllerStatus, VoltageModeAndTemperatureAgreement) {
  TSAController c;
  c.SetBit(kRegBitSpecSOC, false);
  c.NBattElemR = 12;
  c.VChDeclRef = 2.23;
  c.VChEnclRef = 2.08;
  c.VDechDeclRef = 1.96;
  c.VDechEnclRef = 2.04;
  // 27.0 V on a 24 V pack is above 12 x 2.23 = 26.76 V: charging off whatever the temperature.
  for (double t : {0.0, 20.0, 45.0}) {
    // Charging must be on again before each pass, or the second one would find it already off and
    // report no event. At 0 °C a compensated threshold would be 2.33 V, or 27.96 V for the pack,
    // and 27.0 V would not cut the charge.
    c.Status = c.StatusA = TControllerStatus{true, true, false, false, false, false, 1};
    EXPECT_EQ(c.SetStatus(27.0, t, 0, true), kStatChargeOff) << t;
  }
  // With the compensation on, at 40 °C the threshold is 2.23 - 0.1 = 2.13 V per element (25.56 V): the switch is
  // decided, and timed, on that same threshold.
  c.CorrTempMode = ctInternal;
  c.Status = c.StatusA = TControllerStatus{true, true, false, false, false, false, 1};
  EXPECT_EQ(c.SetStatus(26.0, 40, 0, true), kStatChargeOff);
  int32_t kind = -1;
  // Times the switch that SetStatus has just decided, so it must follow that call. The result is
  // the fraction of the interval elapsed at the crossing, by linear interpolation: (25.56 - 25.0)
  // / (26.0 - 25.0) = 0.56.
  const double f = c.ModifStatusTime(0, 0, 25.0, 26.0, 5, 40, kind, 0);
  EXPECT_EQ(kind, 1);
  EXPECT_NEAR(f, 0.56, 1e-9);
  // A threshold already passed at the start of the interval.
  kind = -1;
  // At 25.8 V the interval already begins above 25.56 V. Interpolation would give a negative time,
  // so the result is held at 0, and the switch is still reported.
  EXPECT_DOUBLE_EQ(c.ModifStatusTime(0, 0, 25.8, 26.2, 5, 40, kind, 0), 0);
  EXPECT_EQ(kind, 1);
}

TEST(ControllerStatus, CrossingTimeInSOCMode) {
  TSAController c;
  c.SetBit(kRegBitUsesSOC, true);
  c.SOCChDecl = 0.92;
  // The switch to be timed is the difference between the two statuses, set by hand here: charging
  // was on and is now off.
  c.StatusA.ChampPVON = true;
  c.Status.ChampPVON = false;
  int32_t kind = -1;
  // The SOC goes from 0.90 to 0.95 and meets 0.92 after 0.02 / 0.05 = 0.4 of the interval.
  EXPECT_NEAR(c.ModifStatusTime(0.90, 0.95, 0, 0, 0, 20, kind, 0), 0.4, 1e-12);
  EXPECT_EQ(kind, 1);
  // A change of SOC of 0.0004 is no change: whole interval.
  EXPECT_DOUBLE_EQ(c.ModifStatusTime(0.9198, 0.9202, 0, 0, 0, 20, kind, 0), 1);
  EXPECT_EQ(kind, 0);
}

// A step of -1 moves the present status to StatusA and StatusA to StatusB; a step of 1 moves them
// back. The two states differ in several flags, so a wrong copy cannot go unnoticed.
TEST(ControllerStatus, HistoryStepsForwardAndBack) {
  TSAController c;
  const TControllerStatus a{false, true, true, false, false, false, 1};
  const TControllerStatus now{true, false, false, false, false, true, 1};
  c.StatusA = a;
  c.Status = now;
  c.Transfer_StatusA(-1);
  EXPECT_EQ(c.StatusB, a);
  EXPECT_EQ(c.StatusA, now);
  c.Transfer_StatusA(1);
  EXPECT_EQ(c.Status, now);
  EXPECT_EQ(c.StatusA, a);
}

// ---- Checks ----

struct CheckCase {
  const char* what;
  double chDecl, chEncl, dechDecl, dechEncl, bkEncl, bkDecl;
  // Code from which the checks start: order and hysteresis checks that come before it are skipped,
  // while the range checks are still made.
  TErrorCode beg;
  TErrorCode expected;
};

TEST(ControllerCheck, SOCThresholdTable) {
  const CheckCase cases[] = {
      {"valid", 0.95, 0.75, 0.2, 0.45, 0.25, 0.45, ecNone, ecNone},
      {"0.99 passes", 0.99, 0.75, 0.2, 0.45, 0.25, 0.45, ecNone, ecNone},
      {"0.995 fails", 0.995, 0.75, 0.2, 0.45, 0.25, 0.45, ecNone, efREG_SOCChargeOFF_OUT},
      {"hysteresis before order", 0.90, 0.85, 0.2, 0.45, 0.25, 0.45, ecNone, efREG_SOCChargeThresh_Hyst},
      {"load order", 0.95, 0.75, 0.45, 0.30, 0.25, 0.45, ecNone, efREG_SOCDischThresh_LT},
      {"back-up not above load off", 0.95, 0.75, 0.25, 0.45, 0.25, 0.45, ecNone, efREG_SOCBkUpLTDisch},
      {"skip definition checks", 0.95, 0.75, 0.2, 0.45, 0.25, 0.45, efREG_SOCDischOFF_OUT, ecNone},
      {"range checks ignore the start code", 0.995, 0.75, 0.2, 0.45, 0.25, 0.45, efREG_SOCDischOFF_OUT,
       efREG_SOCChargeOFF_OUT},
      // Order, hysteresis and the slight-hysteresis warnings below the start code are all skipped.
      {"order checks follow the start code", 0.90, 0.85, 0.45, 0.30, 0.25, 0.45, efREG_CoeffTemp, ecNone},
  };
  for (const CheckCase& k : cases) {
    TBattery b;
    TSAController c;
    // Technology and currents are filled in because the definition checks come first and would
    // otherwise report their own error before any threshold is looked at.
    c.RegTechnol = rtSerTrans;
    c.IMax_ChargeSpec = 20;
    c.IMax_DischSpec = 20;
    c.IMax_BackUpSpec = 20;
    c.SetBit(kRegBitBackUpControl, true);
    c.SetAssociatedBattery(&b);
    c.SOCChDecl = k.chDecl;
    c.SOCChEncl = k.chEncl;
    c.SOCDechDecl = k.dechDecl;
    c.SOCDechEncl = k.dechEncl;
    c.SOCBkUpEncl = k.bkEncl;
    c.SOCBkUpDecl = k.bkDecl;
    const tErrorRec r = c.VerifController({eoNotErr1, eoParam1}, k.beg, nullptr, false, 0, 0, 0, 0, 0);
    EXPECT_EQ(r.ErrCode, k.expected) << k.what << ": " << r.EMessage;
    if (k.expected == ecNone) {
      // A successful check still returns a message, so the caller must judge by the code and not
      // by whether the text is empty.
      EXPECT_FALSE(r.EMessage.empty());
      EXPECT_FALSE(c.GetFatalError());
    } else {
      EXPECT_TRUE(c.GetFatalError()) << k.what;
    }
  }
}

// A slightly low discharge hysteresis (reconnect 0.32 over disconnect 0.20: 0.12) names the advised minimum as such,
// not as if it were the hysteresis found.
TEST(ControllerCheck, LowHysteresisWarningSaysItsFigureIsTheMinimum) {
  // The wording comes from the text file, which must be loaded before the check builds its
  // message. The texts are global to the test program: they are read only if no earlier test has
  // done so, and stay loaded afterwards.
  if (!GlobalTexts) {
    GlobalTexts = std::make_unique<TTexts>();
    ASSERT_EQ(GlobalTexts->ReadFile(std::string(TARVIK_SOURCE_DATA_DIR) + "/DataRO/Texts.csv"), 0);
  }
  TBattery b;
  TSAController c;
  c.RegTechnol = rtSerTrans;
  c.IMax_ChargeSpec = c.IMax_DischSpec = c.IMax_BackUpSpec = 20;
  c.SetAssociatedBattery(&b);
  c.SOCChDecl = 0.95;
  c.SOCChEncl = 0.75;
  c.SOCDechDecl = 0.20;
  c.SOCDechEncl = 0.32;
  const tErrorRec r = c.VerifController({eoNotErr1, eoParam1}, ecNone, nullptr, false, 0, 0, 0, 0, 0);
  ASSERT_EQ(r.ErrCode, ewREG_SOCDischThresh_Hyst) << r.EMessage;
  EXPECT_NE(r.EMessage.find("minimum 0.15"), std::string::npos) << r.EMessage;
}

// Each step removes the cause of the previous error so that the next check is reached: first the
// technology, then the charging current. A universal controller passes without that current.
TEST(ControllerCheck, DefinitionAndTemperatureCoefficient) {
  TSAController c;
  EXPECT_EQ(c.VerifController({eoNotErr1, eoParam1}, ecNone, nullptr, false, 0, 0, 0, 0, 0).ErrCode,
            efREG_UndefSATechnol);
  c.RegTechnol = rtShunt;
  EXPECT_EQ(c.VerifController({eoNotErr1, eoParam1}, ecNone, nullptr, false, 0, 0, 0, 0, 0).ErrCode,
            efREG_MaxChargCurrent);
  c.SetBit(kRegBitUniversal, true);
  EXPECT_EQ(c.VerifController({eoNotErr1, eoParam1}, ecNone, nullptr, false, 0, 0, 0, 0, 0).ErrCode, ecNone);
  c.SetBit(kRegBitUniversal, false);
  c.IMax_ChargeSpec = 10;
  // The coefficient is examined here for a lead-acid battery with the temperature correction on,
  // so both are set before the loop.
  c.SetBit(kRegBitLABattery, true);
  c.CorrTempMode = ctExternal;
  // Whether the thresholds are SOC or voltages, a coefficient of 0 or beyond -10 mV/°C is not credible.
  for (bool soc : {true, false}) {
    c.SetBit(kRegBitSpecSOC, soc);
    for (double coeff : {-10.0, -10.01, 0.0}) {
      c.RegCoeffTemp = coeff;
      const TErrorCode code = c.VerifController({eoNotErr1, eoParam1}, ecNone, nullptr, false, 0, 0, 0, 0, 0).ErrCode;
      // The limit itself is accepted: -10 passes and -10.01 does not.
      EXPECT_EQ(code, coeff == -10.0 ? ecNone : efREG_CoeffTemp) << soc << " " << coeff;
    }
  }
}

}  // namespace
}  // namespace tarvik
