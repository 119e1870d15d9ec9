// The AC side against hand figures: standard sections and resistances, the three-phase grouping of single-phase
// inverters, wire losses at reference and the length for a wanted loss, transformers from fractions and data
// sheets, night losses, and the hourly estimate kept apart from the accounting.
#include "project/array_operation/ac_circuit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>

#include "../../common/temp_folder.h"
#include "util/core/log.h"

namespace tarvik {
namespace {

// 100 kW of inverters at 400 V three-phase, reference power 100 kW (STC output).
TArrayAC Array100kW() {
  TArrayAC a;
  TSubArrayAC s;
  s.VOutConv = 400;
  s.MonoTri = coTri;
  s.NInverter = s.NInverterTot = 4;
  s.PNomInvAC = 100;
  s.PNomPV = 120;
  s.PAC_STC = 100;
  a.SubArrays.push_back(s);
  a.ResACDefined = true;
  a.ACWireLength = 30;
  return a;
}

TEST(Wires, SectionsAndResistances) {
  struct Case {
    double current;
    TWireMaterial metal;
    double section;
  };
  // Copper carries 13.5 s^0.625 A: 16 mm² 76.4 A, 25 mm² 101.0 A, 50 mm² 155.7 A; aluminium 10.5 s^0.625.
  for (const Case c : {Case{76, wmCopper, 16}, Case{100, wmCopper, 25}, Case{144.3, wmCopper, 50},
                       Case{100, wmAluminium, 50}, Case{1e9, wmCopper, 100000}}) {
    EXPECT_EQ(WireSection(WireNoSectionMin(c.current, c.metal)), c.section) << c.current;
  }
  // 100 m of 25 mm²: 100 x 18.8 / 25 mΩ of copper, 100 x 31.5 / 25 of aluminium.
  EXPECT_NEAR(WireResistance(7, 100, wmCopper), 75.2, 1e-9);
  EXPECT_NEAR(WireResistance(7, 100, wmAluminium), 126, 1e-9);
}

TEST(Wires, SmallestSectionForTheReferenceCurrent) {
  struct Case {
    double current;
    TWireMaterial metal;
    bool grid;
    int32_t expected;
  };
  // 10 A fits 1.5 mm² of copper (17.4 A) but no wire below 2.5 mm² (number 2) is proposed; 100 A needs 25 mm²
  // of copper (number 7), 50 mm² of aluminium (number 9).
  const Case cases[] = {{10, wmCopper, true, 2},
                        {100, wmCopper, true, 7},
                        {100, wmAluminium, true, 9},
                        {0, wmCopper, true, 2},
                        {100, wmCopper, false, 0}};
  for (const Case& c : cases) {
    TArrayAC a;
    a.IsGrid = c.grid;
    a.ACWireMetal = c.metal;
    a.IAC_Ref = c.current;
    TSubArrayAC s;
    s.IAC_Ref_Inv = c.current;
    EXPECT_EQ(a.ACWireNoSectMin_Ref(), c.expected) << c.current;
    EXPECT_EQ(ACWireNoSectMin_Ref(a, s), c.expected) << c.current;
  }
}

// The sum of the sub-arrays' STC outputs is used whatever the array's output at 1000 W/m² and 25 °C; when that
// output is more than 2 % above the sum, the developer is warned (outside debug mode: the error log), once.
TEST(ACCircuit, STCOutputWellBelowTheArrayOutputWarnsTheDeveloperOnce) {
  struct Case {
    double arrayOutput;
    bool warned;
  };
  for (const Case c : {Case{0, false}, Case{101.9, false}, Case{103, true}}) {
    SCOPED_TRACE(c.arrayOutput);
    test::TTempFolder logDir;
    SetGlobalLog(std::make_unique<TLogFile>(logDir.Dir(), 16, 20, 5, 5));
    TArrayAC a = Array100kW();
    a.PACOper1000_25 = c.arrayOutput;
    EXPECT_DOUBLE_EQ(a.GetPAC_STC(), 100);
    a.InitValuesAC_Ref(0);
    EXPECT_DOUBLE_EQ(a.PAC_Ref, 100);
    std::stringstream log;
    log << std::ifstream(GlobalLogFileName()).rdbuf();
    CloseGlobalLog();
    const std::string text = log.str();
    const size_t at = text.find("GetPAC_STC = 100.00 kW");
    EXPECT_EQ(at != std::string::npos, c.warned) << text;
    if (c.warned) {
      EXPECT_NE(text.find("PAC_STC_Old = 103.00 kW", at), std::string::npos) << text;
      EXPECT_NE(text.find("|Err |MessageTest"), std::string::npos) << text;
      EXPECT_EQ(text.find("GetPAC_STC = ", at + 1), std::string::npos) << text;
    }
  }
}

TEST(ACCircuit, SinglePhaseInvertersInThreesMakeThreePhases) {
  struct Case {
    int inverters;
    tConvertOut array;
    double arrayVolts;
    tConvertOut sub;
    double subVolts;
  };
  // The array groups three inverters in all; each sub-array groups any multiple of three.
  for (const Case c : {Case{3, coTri, 400, coTri, 400}, Case{6, coMono, 230, coTri, 400},
                       Case{4, coMono, 230, coMono, 230}}) {
    TArrayAC a = Array100kW();
    a.SubArrays[0].VOutConv = 230;
    a.SubArrays[0].MonoTri = coMono;
    a.SubArrays[0].NInverter = a.SubArrays[0].NInverterTot = c.inverters;
    a.InitValuesAC_Ref(-1);
    EXPECT_EQ(a.MonoTriCh, c.array) << c.inverters;
    EXPECT_EQ(a.VAC_Inv, c.arrayVolts) << c.inverters;
    EXPECT_EQ(a.SubArrays[0].MonoTriCh, c.sub) << c.inverters;
    EXPECT_EQ(a.SubArrays[0].VAC_Inv, c.subVolts) << c.inverters;
  }
}

TEST(ACCircuit, WireLossAtReferenceAndLengthForALoss) {
  TArrayAC a = Array100kW();
  // 100 kW at 400 V: 144.34 A per phase, 50 mm² copper; 30 m is 11.28 mΩ; 3 x R I² = 0.7050 kW.
  const double i = 100000 / 400 / 1.73205081;
  const double r = 30 * 18.8 / 50;
  const double loss = 3 * r * 1e-3 * i * i / 1000;
  EXPECT_NEAR(a.ACWireLosskW_Ref(0), loss, 1e-9);
  EXPECT_EQ(WireSection(a.ACWireNoSect), 50);
  EXPECT_NEAR(a.ACWireLossFrac_Ref(), loss / 100, 1e-12);
  // The fraction is proportional to the length: 1 % needs 30 x 1 / 0.705 m.
  EXPECT_NEAR(a.ACWireLengthFromLossFrac(0.01), 30 * 0.01 / (loss / 100), 0.1);
  // No target: the present length.
  EXPECT_NEAR(a.ACWireLengthFromLossFrac(0), 30, 0.1);
  // Without a reference power there is no loss, and the search stops at once.
  a.ACLossesRef = lrNone;
  a.InitValuesAC_Ref(0);
  EXPECT_EQ(a.ACWireLossFrac_Ref(), 0);
  EXPECT_EQ(a.ACWireLengthFromLossFrac(0.01), 0);
}

TEST(ACCircuit, TransformerFromFractionsAndDataSheets) {
  TArrayAC a = Array100kW();
  a.MVTransfoDefined = true;
  a.MVTrfIronLossFrac = DefaultTrfIronLossFrac();
  a.MVTrfResLossFrac = DefaultTrfResLossFrac();
  a.InitValuesAC_Ref(0);
  // 0.1 % iron of 100 kW; 1.5 % resistive at nominal power, with the square of the load.
  EXPECT_NEAR(a.MVTrfIronLoss(), 0.1, 1e-12);
  EXPECT_NEAR(a.MVTrfResLoss(100, 0), 1.5, 1e-9);
  EXPECT_NEAR(a.MVTrfResLoss(50, 0), 0.375, 1e-9);
  EXPECT_NEAR(a.CalculTransfoLoss(false, 50, 0), 0.475, 1e-9);
  // At night the iron loss stays, unless the transformer is disconnected.
  EXPECT_NEAR(a.CalculTransfoLoss(false, 0, 0), 0.1, 1e-12);
  a.TrfNightDisconnect = true;
  EXPECT_EQ(a.CalculTransfoLoss(false, 0, 0), 0);
  // A data sheet: the copper loss at nominal power and cos phi 1, whatever the inverter voltage.
  a.MVTrfDSNomPower = 160;
  a.MVTrfDSCopperLoss = 2.35;
  for (double v : {400.0, 800.0}) {
    a.VAC_Inv = v;
    EXPECT_NEAR(a.MVTrfResLoss(160, 0), 2.35, 1e-9) << v;
  }
}

TEST(ACCircuit, DefaultLossFractionsOfTransformers) {
  // One default for the global transformers and those of the sub-arrays.
  EXPECT_NEAR(DefaultTrfIronLossFrac(), 0.001, 1e-12);
  EXPECT_NEAR(DefaultTrfResLossFrac(), 0.015, 1e-12);
  TSubArrayAC s;
  EXPECT_NEAR(s.MVTrfResLossFrac, DefaultTrfResLossFrac(), 1e-12);
  EXPECT_NEAR(TArrayAC{}.MVTrfResLossFrac, DefaultTrfResLossFrac(), 1e-12);
}

TEST(ACCircuit, SubArrayTransformerDayAndNight) {
  TArrayAC a = Array100kW();
  TSubArrayAC& s = a.SubArrays[0];
  s.HasOwnMVTrf = true;
  a.InitValuesAC_Ref(1);
  TACLossesHour h;
  // In operation: iron 0.1 kW plus 1.5 % x (50/100)² x 100 kW, even with night disconnection.
  a.TrfNightDisconnect = true;
  CalculACCircuit(a, s, 50000, 1, h);
  EXPECT_NEAR(h.EMVTrfL, (0.1 + 0.375) * 3.6, 1e-9);
  CalculACCircuit(a, s, 0, 1, h);
  EXPECT_EQ(h.EMVTrfL, 0);
  a.TrfNightDisconnect = false;
  CalculACCircuit(a, s, 0, 1, h);
  EXPECT_NEAR(h.EMVTrfL, 0.1 * 3.6, 1e-12);
}

// One description of the sub-arrays' own transformers serves when they all agree with the first one's.
TEST(ACCircuit, IdenticalTransformersOfSubArrays) {
  struct Case {
    const char* what;
    bool global, dataSheets;
    bool otherOwn;          // the second sub-array has its own transformer
    double dIron, dNom;     // the second one's differences: iron fraction (or iron loss, kW) and nominal kVA
    bool expected;
  };
  const Case cases[] = {
      {"equal fractions", false, false, true, 0, 0, true},
      {"iron fraction apart by 5e-5", false, false, true, 5e-5, 0, true},
      {"iron fraction apart by 2e-4", false, false, true, 2e-4, 0, false},
      {"a sub-array without its own transformer is not compared", false, false, false, 0.01, 0, true},
      {"a global transformer: always one", true, false, true, 0.01, 0, true},
      {"data sheets 0.5 kVA apart", false, true, true, 0, 0.5, true},
      {"data sheets 2 kVA apart", false, true, true, 0, 2, false},
      {"data sheets, iron 0.001 kW apart", false, true, true, 0.001, 0, false},
  };
  for (const Case& c : cases) {
    TArrayAC a = Array100kW();
    a.SubArrays.push_back(a.SubArrays[0]);
    a.MVTransfoDefined = c.global;
    a.MVTrfFromDataSheets = c.dataSheets;
    for (TSubArrayAC& s : a.SubArrays) {
      s.HasOwnMVTrf = true;
      s.MVTrfDSNomPower = 250;
      s.MVTrfDSIronLoss = 0.3;
      s.MVTrfDSCopperLoss = 2.5;
    }
    TSubArrayAC& o = a.SubArrays[1];
    o.HasOwnMVTrf = c.otherOwn;
    if (c.dataSheets) {
      o.MVTrfDSIronLoss += c.dIron;
      o.MVTrfDSNomPower += c.dNom;
    } else {
      o.MVTrfIronLossFrac += c.dIron;
    }
    a.InitValuesAC_Ref(0);
    EXPECT_EQ(AreIdenticalTransfos(a), c.expected) << c.what;
  }
}

TEST(ACCircuit, BipolarCurrentDivisors) {
  TArrayAC a = Array100kW();
  TSubArrayAC& s = a.SubArrays[0];
  s.MonoTri = coBi;
  a.ResACByInverter = true;
  s.ACWireNoSect = 9;
  s.ACWireLength = 10;
  a.InitValuesAC_Ref(-1);
  // Reference current divided by 2.7071, the hour's by 1.41421356 over three wires.
  EXPECT_NEAR(s.IAC_Ref, 100000 / 400 / 2.7071067823730948, 1e-9);
  TACLossesHour h;
  CalculACCircuit(a, s, 40000, 1, h);
  const double ii = 40000 / (400 * 1.41421356) / 4;
  EXPECT_NEAR(h.EACOhmL, 3 * 4 * (10 * 18.8 / 50) * 1e-3 * ii * ii * 0.0036, 1e-12);
}

// A sub-array on shared inverters counts its share of them: half an inverter carries twice the sub-array's current
// on its own wire, so the reference loss per inverter is four times that of the whole current over one inverter,
// and the hour's loss is e x n x R x (I / n)^2.
TEST(ACCircuit, SharedInvertersCountTheirFraction) {
  for (const double n : {0.5, 2.5}) {
    TArrayAC a = Array100kW();
    TSubArrayAC& s = a.SubArrays[0];
    s.NInverterTot = n;
    a.ResACByInverter = true;
    s.ACWireNoSect = 9;
    s.ACWireLength = 10;
    a.InitValuesAC_Ref(-1);
    const double iRef = 100000 / 400 / 1.73205081;
    EXPECT_NEAR(s.IAC_Ref_Inv, iRef / n, 1e-9) << n;
    const double r = 10 * 18.8 / 50;
    EXPECT_NEAR(ACWireLosskW_Ref(a, s, true, -1), 3 * r * 1e-3 * (iRef / n) * (iRef / n) * 1e-3, 1e-9) << n;
    EXPECT_NEAR(ACWireLosskW_Ref(a, s, false, -1), n * 3 * r * 1e-3 * (iRef / n) * (iRef / n) * 1e-3, 1e-9) << n;
    TACLossesHour h;
    CalculACCircuit(a, s, 40000, 1, h);
    const double ii = 40000 / (400 * 1.73205081) / n;
    EXPECT_NEAR(h.EACOhmL, 3 * n * r * 1e-3 * ii * ii * 0.0036, 1e-9) << n;
  }
}

TEST(ACCircuit, EstimateAndAccountingStayApart) {
  TArrayAC a = Array100kW();
  a.ACWireNoSect = 9;
  a.InitValuesAC_Ref(0);
  // The LV loss alone: the estimate at 80 kW and the accounting of 80 kW for an hour agree.
  const double i = 80000 / 400 / 1.73205081;
  const double lv = 3 * (30 * 18.8 / 50) * 1e-3 * i * i;
  EXPECT_NEAR(a.CalculACLosses(80, 6) * 1000, lv, 1e-9);
  TACLossesHour h;
  a.CalculACCircuit(80 * 3.6, 6, h);
  EXPECT_NEAR(h.EACOhmL / 0.0036, lv, 1e-9);
  // The estimate also deducts and includes the auxiliaries; the accounting leaves them to the system.
  a.AuxiliariesLoss = [](const void*, double) { return 500.0; };
  const double i2 = 79500.0 / 400 / 1.73205081;
  EXPECT_NEAR(a.CalculACLosses(80, 6), (3 * (30 * 18.8 / 50) * 1e-3 * i2 * i2 + 500) / 1000, 1e-9);
  a.CalculACCircuit(80 * 3.6, 6, h);
  EXPECT_NEAR(h.EACOhmL / 0.0036, lv, 1e-9);
}

TEST(ACCircuit, HVTransformerWithoutMVHasNoLineCurrent) {
  TArrayAC a = Array100kW();
  a.HVTransfoDefined = true;
  a.HVTrfDSIronLoss = 0.5;
  a.HVWireLength = 1000;
  a.HVWireNoSect = 5;
  a.VAC_Trf_HV = 110000;
  a.InitValuesAC_Ref(0);
  TACLossesHour h;
  a.CalculACCircuit(50 * 3.6, 6, h);
  EXPECT_EQ(h.EHVOhmL, 0);
  EXPECT_NEAR(h.EHVTrfL, 0.5 * 3.6, 1e-12);
}

TEST(ACCircuit, SubArrayMVLinesShareTheCurrentByNominalPower) {
  TArrayAC a = Array100kW();
  a.SubArrays.push_back(a.SubArrays[0]);
  a.SubArrays[0].PNomPV = 90;
  a.SubArrays[1].PNomPV = 30;
  for (TSubArrayAC& s : a.SubArrays) {
    s.HasOwnMVTrf = true;
    s.MVWireLength = 500;
  }
  a.MVWireNoSect = 3;
  a.InitValuesAC_Ref(0);
  TACLossesHour h;
  a.CalculACCircuit(100 * 3.6, 6, h);
  const double imv = 100000 / 400 / 1.73205081 * 400 / 20000;
  const double r = 500 * 18.8 / 4;
  EXPECT_NEAR(h.EMVOhmL / 0.0036, 3 * r * 1e-3 * (imv * imv * (0.75 * 0.75 + 0.25 * 0.25)), 1e-9);
}

TEST(ACCircuit, PerInverterWireLengthForALoss) {
  TArrayAC a = Array100kW();
  a.ResACByInverter = true;
  TSubArrayAC& s = a.SubArrays[0];
  // Never initialised: no reference power, no fraction.
  EXPECT_EQ(ACWireLossFrac_Ref(a, s), 0);
  a.InitValuesAC_Ref(0);
  // Four inverters of 25 kW: 36.08 A each, 6 mm² copper; 2 m are first taken as 5 m.
  s.ACWireLength = 2;
  const double frac5 = ACWireLossFrac_Ref(a, s, 5);
  EXPECT_EQ(s.ACWireLength, 5);
  const double i = 25000.0 / 400 / 1.73205081;
  EXPECT_EQ(WireSection(s.ACWireNoSect), 6);
  EXPECT_NEAR(frac5, 3 * (5 * 18.8 / 6) * 1e-3 * i * i / 1000 / 25, 1e-12);
  // The length for twice that loss: 10 m.
  EXPECT_NEAR(ACWireLengthFromLossFrac(a, s, 2 * frac5), 10, 0.05);
}

}  // namespace
}  // namespace tarvik

namespace tarvik {
namespace {

// The LV, MV and HV wires have no resistance outside a grid-connected system, whatever section and length they
// were given.
TEST(ACCircuit, NoWireResistanceOutsideAGridSystem) {
  for (const bool grid : {true, false}) {
    TArrayAC a;
    a.IsGrid = grid;
    a.ACWireNoSect = a.MVWireNoSect = a.HVWireNoSect = 6;
    a.ACWireLength = 50;
    EXPECT_EQ(a.ACOneWireRes() > 0, grid);
    EXPECT_EQ(a.MVOneWireRes(200, 0) > 0, grid);
    EXPECT_EQ(a.HVOneWireRes(300) > 0, grid);
  }
}

// Without a target the HV length search keeps the line's present loss, taken once the probe has given the line
// its 1 m least length: a line of no length comes back at 1 m.
TEST(ACCircuit, HVLengthSearchWithoutTargetKeepsThePresentLine) {
  TArrayAC a;
  a.IsGrid = true;
  a.HVTransfoDefined = true;
  a.HVWireNoSect = 8;
  a.MonoTriCh = coTri;
  a.IAC_Ref_HV = 2000;
  a.PAC_Ref_HV = 5000;
  a.HVWireLength = 0;
  EXPECT_NEAR(a.HVWireLengthFromLossFrac(0), 1.0, 0.05);
  a.HVWireLength = 800;
  EXPECT_NEAR(a.HVWireLengthFromLossFrac(0), 800, 1);
}

}  // namespace
}  // namespace tarvik
