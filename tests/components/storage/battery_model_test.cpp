// The battery cell model against hand calculations: technology defaults, capacity (Peukert law and capacity
// profile, temperature factor, datasheet renormalisation), every zone of the voltage law, and the SOC that
// matches a voltage with its error codes.
#include <cmath>

#include <gtest/gtest.h>

#include "components/storage/battery.h"
#include "util/core/texts.h"

namespace tarvik {
namespace {

TEST(BatteryDefaults, NewLeadAcidCell) {
  TBattery b;
  EXPECT_EQ(b.BattTechnol, btLead_Acid);
  EXPECT_EQ(b.Category, bcElement);
  EXPECT_DOUBLE_EQ(b.CapNomC10, 100);
  EXPECT_DOUBLE_EQ(b.VNomCell, 2.0);
  EXPECT_DOUBLE_EQ(b.VHalfSOC, 2.045);
  EXPECT_DOUBLE_EQ(b.AlphaSOC, 0.1782);
  EXPECT_NEAR(b.ResInterne, 100 * 0.001 / (100.0 / 10), 1e-12);
  EXPECT_NEAR(b.ISelfDischRef, 0.008, 1e-12);
  EXPECT_NEAR(b.EfficI, 0.97, 1e-12);
  EXPECT_DOUBLE_EQ(b.SOCLD, 0.3);
  EXPECT_DOUBLE_EQ(b.DVDech, 0.2);
  EXPECT_DOUBLE_EQ(b.SOCLG, 0.8);
  EXPECT_DOUBLE_EQ(b.CVGass, 11.7);
  EXPECT_DOUBLE_EQ(b.DureeVie20, 5);
  EXPECT_DOUBLE_EQ(b.BattCoeffTemp, -5);
  EXPECT_EQ(b.Capa_DischRate->NPtsEff, 6);
  EXPECT_EQ(b.DVGassShape->NPtsEff, 8);
}

TEST(BatteryDefaults, ChangingTechnology) {
  TBattery b;
  b.BattTechnol = btLi_NMC;
  b.SetDefaultParameters(0);
  EXPECT_DOUBLE_EQ(b.CapNomC10, 3);
  EXPECT_DOUBLE_EQ(b.VNomCell, 3.7);
  EXPECT_DOUBLE_EQ(b.VHalfSOC, 3.7);
  EXPECT_DOUBLE_EQ(b.AlphaSOC, 0.75);
  EXPECT_NEAR(b.ResInterne, 16 * 0.001 / 0.3, 1e-9);
  EXPECT_DOUBLE_EQ(b.IMaxCharge, 1.5);
  EXPECT_DOUBLE_EQ(b.IMaxDischarge, 1.5);
  EXPECT_DOUBLE_EQ(b.VMaxCharge, 4.2);
  EXPECT_DOUBLE_EQ(b.VMinDischarge, 1.8);
  EXPECT_TRUE(std::isnan(b.BattCoeffTemp));
  EXPECT_DOUBLE_EQ(b.CVGass, 0);
  EXPECT_EQ(b.Category, bcCell);
  EXPECT_EQ(b.Capa_DischRate->NPtsEff, 0);
  EXPECT_EQ(b.DVGassShape->NPtsEff, 0);
  EXPECT_DOUBLE_EQ(b.Capa_Temperature->P(1).Y, 0.709);
  EXPECT_NEAR(b.ValDefault(bpResIntAcoeff), 1 / 0.5, 1e-12);

  // NiCd keeps what the previous technology set, and recomputes the capacity-bound defaults.
  b.CapNomC10 = 50;
  b.BattTechnol = btNiCd_Open_Plates;
  b.SetDefaultParameters(1);
  EXPECT_DOUBLE_EQ(b.CapNomC10, 50);
  EXPECT_EQ(b.Category, bcCell);
  EXPECT_NEAR(b.ResInterne, 100 * 0.001 / 5, 1e-12);
  EXPECT_NEAR(b.ISelfDischRef, 0.008 * 50 / 100, 1e-12);
  EXPECT_DOUBLE_EQ(b.VNomCell, 1.2);
}

TEST(BatteryDefaults, CountsProfilesAndDummy) {
  TBattery b;
  b.NCellSerie = 2;
  b.NBlockParall = 3;
  b.SetDefaultParameters(1);
  EXPECT_EQ(b.NCellSerie, 2);
  EXPECT_EQ(b.NBlockParall, 3);
  b.SetDefaultParameters(0);
  EXPECT_EQ(b.NCellSerie, 1);
  EXPECT_EQ(b.NBlockParall, 1);

  b.BattTechnol = btLi_LCO;
  EXPECT_NEAR(b.ValDefault(bpResIntAcoeff), 1 / 0.011, 1e-9);
  b.CapNomC10 = 0;
  EXPECT_DOUBLE_EQ(b.ValDefault(bpResInterne), 0);

  TBattery start;
  start.BattTechnol = btPb_Sealed_Start;
  start.SetDefaultParameters(0);
  EXPECT_TRUE(start.IsDefaultProfile(bfNbCycleMax));
  start.NbCycleMax->P(2).Y += 1;
  EXPECT_FALSE(start.IsDefaultProfile(bfNbCycleMax));

  TBattery d;
  d.AdjustSize(0, 12);
  EXPECT_DOUBLE_EQ(d.CapNomC10, 100);
  d.AdjustSize(5, 12);
  EXPECT_DOUBLE_EQ(d.CapNomC10, 100);
  EXPECT_EQ(d.NCellSerie, 6);
  EXPECT_EQ(d.NomF, "Dummy.BTR");
  EXPECT_EQ(d.Comment.rfind("Dummy Battery C10 = 100 Ah, 12 ", 0), 0u) << d.Comment;
}

// ---- Capacity ----

TEST(BatteryCapacity, PeukertLawAgainstHandValues) {
  TBattery b;
  b.BattTechnol = btLi_LFP;
  b.SetDefaultParameters(0);
  b.CapNomC10 = 100;
  b.PeukertCoeff = 1.02;
  struct Case {
    double current, expected;
  } cases[] = {
      {10, 100.0},                           // the C10 current gives C10
      {20, 100 * std::pow(2.0, -0.02)},      // 98.623
      {1, 100 * std::pow(0.1, -0.02)},       // 104.713
      {100, 100 * std::pow(5.0, -0.02)},     // limited to C10 / 2 = 50 A
      {0.1, 100 * std::pow(0.05, -0.02)},    // raised to C10 / 200 = 0.5 A
      {-20, 100 * std::pow(2.0, -0.02)},     // the sign does not matter
  };
  for (const Case& c : cases) EXPECT_NEAR(b.GetCapa_DischAmps(c.current, 0), c.expected, 1e-9) << c.current;
  // An explicit coefficient overrides the battery's.
  EXPECT_NEAR(b.GetCapa_DischAmps(20, 1.1), 100 * std::pow(2.0, -0.1), 1e-9);
  // 1.2 lies outside 1.005 to 1.15: no rate effect over a duration for a non-lead-acid battery.
  EXPECT_DOUBLE_EQ(b.GetCapa_DischHours(100, 1.2), 100);
  // Within the range: the fixed point C = C10 (C/t / I10)^(1-k) at t = 100 h, C = 100 (C/1000)^-0.02.
  const double c = b.GetCapa_DischHours(100, 1.02);
  EXPECT_NEAR(c, 100 * std::pow(c / 1000, -0.02), 1e-3);
}

TEST(BatteryCapacity, LeadAcidProfileTemperatureAndDatasheet) {
  TBattery b;  // 100 Ah lead-acid, default profiles
  EXPECT_NEAR(b.GetCapa_DischAmps(10, 0), 100, 1e-9);        // 10 h: 1.0
  EXPECT_NEAR(b.GetCapa_DischAmps(100.0 / 24, 0), 117, 1e-9);  // 24 h: 1.17
  EXPECT_NEAR(b.GetCapa_DischHours(72, 0), 140, 1e-9);
  EXPECT_NEAR(b.RelCapa_Temperature(0), 0.79, 1e-12);
  EXPECT_NEAR(b.CapacityEffCell(-1000, 0), 100 * 0.79, 1e-9);
  // A zero current counts as C10 / 200 = 0.5 A, a 200 h discharge: 1.48.
  EXPECT_NEAR(b.CapacityEffCell(0, 20), 148, 1e-9);
  // The factor never falls below 0.01, however far the profile is extrapolated.
  EXPECT_GE(b.RelCapa_Temperature(-400), 0.01);

  EXPECT_DOUBLE_EQ(b.CapNomC10FromDataSheet(), kBattUndef);
  b.DataSheetCap = 117;
  b.DataSheetDischHours = 24;
  b.NCellParall = 2;
  EXPECT_NEAR(b.CapNomC10FromDataSheet(), 200, 1e-9);
}

TEST(BatteryCapacity, CategoryUnitAndPower) {
  TBattery b;
  b.Category = bcBatteryModule;
  b.NCellSerie = 6;
  b.NCellParall = 2;
  // C10 current of the module: 2 x 10 A, each cell at its C10 capacity.
  EXPECT_NEAR(b.CapacityEffGlob(1, std::nan(""), std::nan("")), 200, 1e-9);
  // With option 3 and a current, the capacity of the last discharge.
  b.LastDischCapacity = 90;
  EXPECT_NEAR(b.CapacityEffGlob(3, 5, 20), 180, 1e-9);
  // Power at the 10-hour rate: 200 Ah / 10 h x 12 V.
  EXPECT_NEAR(b.PNomDisch(10), 240, 1e-6);
  EXPECT_NEAR(b.CRateDisch(240), 10, 1e-6);
}

// ---- Voltage ----

TEST(BatteryVoltage, LeadAcidZones) {
  TBattery b;
  struct Case {
    double current, temp, soc, expected;
  } cases[] = {
      {0, 20, 0.5, 2.045},                                   // open circuit at half charge
      {0, 20, 0.15, 2.045 - 0.1782 * 0.35 - 0.5 * 0.2 * 0.25},  // 1.9576: deep zone, half drop at open circuit
      {-5, 20, 0.15, 2.045 - 0.1782 * 0.35 - 0.2 * 0.25 - 0.01 * 5},  // 1.9326 - 0.01 i: full drop in discharge
      {-20, 20, 0.15, 2.045 - 0.1782 * 0.35 - 0.2 * 0.25 - 0.01 * 20},
      {0, 20, 1.2, 2.045 + 0.1782 * 0.49},                   // SOC limited to 0.99
      {0, 20, -0.5, 2.045 + 0.1782 * -0.49 - 0.5 * 0.2 * std::pow(1 - 0.01 / 0.3, 2)},
      {0, 30, 0.5, 2.045 - 0.005 * 10},                      // -5 mV/°C
  };
  for (const Case& c : cases)
    EXPECT_NEAR(b.VBattCell(c.current, c.temp, c.soc), c.expected, 1e-9) << c.current << " " << c.soc;
  EXPECT_NEAR(b.VBattCell(0, 20, 0.15), 1.9576, 5e-5);
}

TEST(BatteryVoltage, LeadAcidGassingAtAKnownChargeRate) {
  TBattery b;
  // 10.309 A x 0.97 = 10 A effective: a 10 h charge, where the profile reads 2.647 V; SOC 0.95 is a knot of the
  // gassing shape (0.523).
  const double i = 10 / 0.97;
  TBattVoltOutputs o;
  const double v = b.VBattCell(i, 20, 0.95, &o);
  const double norm = 2.647 - (2.045 + 0.5 * 0.1782 + 0.01 * 10);
  const double dv = 0.523 * norm;
  EXPECT_NEAR(o.NormGass, norm, 1e-9);
  EXPECT_NEAR(o.DVGass, dv, 1e-9);
  EXPECT_NEAR(o.IGass, 10 * std::exp(11.7 * (dv - norm)), 1e-9);
  EXPECT_NEAR(o.IEfficLoss, i * 0.03, 1e-9);
  EXPECT_NEAR(v, 2.045 + 0.1782 * 0.45 + dv + 10 * 0.01, 1e-9);
  // Below the gassing threshold SOC no overvoltage.
  b.VBattCell(i, 20, 0.7, &o);
  EXPECT_DOUBLE_EQ(o.DVGass, 0);
  // A 100 A charge is a 1.03 h charge, held at 3 h by the law.
  b.VBattCell(100, 20, 0.9, &o);
  EXPECT_NEAR(o.NormGass, b.VMaxCharge_Rate->Interpole(3, 1) - (2.045 + 0.0891 + 0.01 * 97), 1e-9);
}

TEST(BatteryVoltage, LithiumResistanceCorrections) {
  TBattery b;
  b.BattTechnol = btLi_LFP;
  b.SetDefaultParameters(0);
  b.ResCorrAmpl = b.ValDefault(bpResIntAcoeff);
  TBattVoltOutputs o;
  // No temperature term on the open-circuit voltage, no gassing.
  EXPECT_NEAR(b.VBattCell(0, 40, 0.5, &o), 3.3, 1e-12);
  (void)b.VBattCell(1, 20, 0.95, &o);
  EXPECT_DOUBLE_EQ(o.DVGass, 0);
  EXPECT_DOUBLE_EQ(o.IGass, 0);
  // The SOC factor is ResCorrAmpl at SOC 1 and 1 + (A - 1) x 0.2 / A at SOCLG.
  const double a = b.ResCorrAmpl;
  EXPECT_NEAR(b.ResIntSOCCorr(1), a, 1e-9);
  EXPECT_NEAR(b.ResIntSOCCorr(b.SOCLG), 1 + (a - 1) * 0.2 / a, 1e-9);
  // Arrhenius: 30 kJ/mol from 20 to 0 °C.
  EXPECT_NEAR(b.ResIntTempCorr(30, 0), std::exp(30 / 0.008315 * (1 / 273.0 - 1 / 293.0)), 1e-12);
  // An unset factor (0) is no increase, not the logarithm of 0.
  b.ResCorrAmpl = 0;
  EXPECT_DOUBLE_EQ(b.ResIntSOCCorr(0.95), 1);
}

// ---- SOC from a voltage ----

TEST(BatteryGetSOC, InverseOfTheVoltageAndItsErrors) {
  TBattery b;
  for (double soc : {0.35, 0.6, 0.9}) {
    const double v = 6 * b.VBattCell(-2, 20, soc);
    EXPECT_NEAR(b.GetSOC(v, -2, 20, 6), soc, 2e-3) << soc;
  }
  EXPECT_TRUE(b.ErrorList.GetFirst(esFatal).ErrCode == ecNone);

  struct Case {
    double volts, current;
    int cells;
    double expected;
    TErrorCode code;
  } cases[] = {
      {0, 0, 6, 0, efBTR_SOC_VBattNull},
      {17.0, 0, 6, 1, efBTR_SOC_VBattHigh},        // 2.83 V per cell above 2.8 V
      {6 * 2.6, 0, 6, 0.99, ecNone},               // above the model's voltage at SOC 1
      {6 * 1.5, 0, 6, 0.01, ecNone},               // below it at SOC 0
      {6 * 2.05, 30, 6, -1, efBTR_SOC_IBattChHigh},   // above C10 / 4
      {6 * 1.95, -30, 6, -1, efBTR_SOC_IBattDischHigh},
  };
  for (const Case& c : cases) {
    TBattery fresh;
    TErrorCode err = ecNone;
    const double soc = fresh.GetSOCQuiet(c.volts, c.current, 20, c.cells, err);
    EXPECT_EQ(err, c.code) << c.volts;
    if (c.expected >= 0) {
      EXPECT_NEAR(soc, c.expected, 1e-12) << c.volts;
    }
    EXPECT_GE(soc, 0);
    EXPECT_LE(soc, 1);
    fresh.IBattTemp = 7;
    fresh.TBattTemp = 33;
    fresh.GetSOC(c.volts, c.current, 20, c.cells);
    EXPECT_EQ(fresh.ErrorList.GetFirst(esFatal).ErrCode, c.code);
    // The current and temperature of the search are kept unless the voltage itself is refused.
    const bool refused = c.code == efBTR_SOC_VBattNull || c.code == efBTR_SOC_VBattHigh;
    EXPECT_EQ(fresh.IBattTemp, refused ? 7 : c.current) << c.volts;
    EXPECT_EQ(fresh.TBattTemp, refused ? 33 : 20) << c.volts;
  }
}

// The pack's resistive loss in W: R x NSeries / NParallel x fT x fS x I^2 / 1000 (R in mOhm), the lithium cell's
// resistance rising with its charge, the lead-acid one's not.
TEST(BatteryVoltage, PackResistiveLossClosedForm) {
  for (const TBattTechnol k : {btPb_Sealed_Gel, btLi_LFP}) {
    TBattery b;
    b.BattTechnol = k;
    b.SetDefaultParameters(0);
    b.ResCorrAmpl = IsLithium(k) ? b.ValDefault(bpResIntAcoeff) : 0;
    b.ResInterne = 4;  // mOhm
    b.NCellSerie = 12;
    b.NCellParall = 3;
    const double fT = b.ResIntTempCorr(b.ActivEResInt, 10), fS = b.ResIntSOCCorr(0.8);
    if (IsLithium(k)) EXPECT_GT(fS, 1.0);
    else EXPECT_DOUBLE_EQ(fS, 1.0);
    EXPECT_NEAR(b.ResLossGlob(25, 0.8, 10), 4.0 * 12 / 3 * fT * fS * 25 * 25 / 1000, 1e-9) << k;
    EXPECT_DOUBLE_EQ(b.ResLossGlob(0, 0.8, 10), 0.0);
  }
}

// The charging voltage offered for sizing: the cell at 90 % charge under the given current, or under C10 / 20
// when no current is given.
TEST(BatteryVoltage, ChargeVoltageForSizing) {
  TBattery b;
  EXPECT_DOUBLE_EQ(b.VBattCharge_Sizing(0, 25), b.VBattCell(b.CapNomC10 / 20, 25, 0.9));
  EXPECT_DOUBLE_EQ(b.VBattCharge_Sizing(8, 25), b.VBattCell(8, 25, 0.9));
  EXPECT_GT(b.VBattCharge_Sizing(0, 25), b.VBattCell(0, 25, 0.9));
}

TEST(BatteryGetSOC, NiCdCellAboveItsGassingVoltageIsRefused) {
  // A NiCd cell has no charge cut-off of its own: 1.9 V per cell is no voltage of a cell whose open-circuit
  // voltage is 1.3 V at half charge, and must not be inverted (1.3 / 2.045 x 2.8 = 1.78 V at most).
  TBattery b;
  b.BattTechnol = btNiCd_Open_Plates;
  b.SetDefaultParameters(0);
  b.VHalfSOC = 1.3;
  TErrorCode err = ecNone;
  EXPECT_DOUBLE_EQ(b.GetSOCQuiet(1.9, 0, 20, 1, err), 1);
  EXPECT_EQ(err, efBTR_SOC_VBattHigh);
  // Over a string of cells the message gives the cell's voltage with its unit once.
  tErrorRec rec;
  (void)b.GetSOCQuiet(22.8, 0, 20, 12, err, &rec);
  EXPECT_EQ(err, efBTR_SOC_VBattHigh);
  EXPECT_NE(rec.EMessage.find("1.90 " + T("V_element")), std::string::npos) << rec.EMessage;
  EXPECT_EQ(rec.EMessage.find(T("V_Element")), std::string::npos) << rec.EMessage;
  (void)b.GetSOCQuiet(1.4, 0, 20, 1, err);
  EXPECT_EQ(err, ecNone);
}

}  // namespace
}  // namespace tarvik
