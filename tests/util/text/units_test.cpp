#include "util/text/units.h"

#include <gtest/gtest.h>

#include <map>

#include "util/core/global_vars.h"
#include "util/tags/units_display.h"

namespace tarvik {
namespace {

using enum tUnitVarType;

// Multipliers against published conversion figures (internal units: MJ, MJ/m2, MJ/h, m, m/s, bar, m3/h).
TEST(UnitsTable, MultipliersMatchPublishedFigures) {
  struct Case {
    tUnitIdent unit;
    double internal;  // one unit in the internal unit of its kind
  } cases[] = {
      {uikWh, 3.6},            // 1 kWh = 3.6 MJ
      {uiMWh, 3600},           // 1 MWh = 3600 MJ
      {uiWh, 0.0036},          // 1 Wh = 3600 J
      {uiGJ, 1000},            // 1 GJ = 1000 MJ
      {uiW_m2, 0.0036},        // 1 W/m2 during an hour = 3600 J/m2
      {uikWh_m2, 3.6},         // 1 kWh/m2 = 3.6 MJ/m2
      {uikW, 3.6},             // 1 kW during an hour = 3.6 MJ
      {uikm_h, 1 / 3.6},       // 1 km/h = 0.2778 m/s
      {uimi, 1609.34},         // statute mile
      {uiNM, 1852},            // nautical mile
      {uiin, 0.0254},          // inch
      {uil_sec, 3.6},          // 1 l/s = 3.6 m3/h
      {uil_min, 0.06},         // 1 l/min = 0.06 m3/h
      {uikPa, 0.01},           // 1 kPa = 0.01 bar
      {uiPSI, 0.06894},        // 1 psi = 0.0689 bar
      {uiDeg, 0.01745329},     // degree in radians
      {uiSec, 1.0 / 3600},     // hours
      {uiDegF, 5.0 / 9.0},     // a temperature difference of 1 F is 5/9 K
  };
  for (const Case& c : cases) EXPECT_NEAR(TUnits::Multiplier(c.unit), c.internal, 1e-12) << UnitIdentStr(c.unit);
  // Absolute temperatures: 32 F is 0 C and 212 F is 100 C.
  EXPECT_NEAR(32 * TUnits::Multiplier(uiDegF) + TUnits::UnitOffset(uiDegF), 0, 1e-12);
  EXPECT_NEAR(212 * TUnits::Multiplier(uiDegF) + TUnits::UnitOffset(uiDegF), 100, 1e-12);
}

TEST(UnitsTable, PropertiesAndRowlessUnits) {
  int32_t oldNo = -1;
  tUnitVarType kind = vtEco;
  tUnitType ut = utExt;
  EXPECT_DOUBLE_EQ(TUnits::Properties(uikWh_m2_d, oldNo, kind, ut), 3.6);
  EXPECT_EQ(oldNo, 25);
  EXPECT_EQ(kind, vtIrrad);
  EXPECT_EQ(ut, utDay);
  EXPECT_DOUBLE_EQ(TUnits::Properties(uimA, oldNo, kind, ut), 1);
  EXPECT_EQ(oldNo, 0);
  EXPECT_EQ(kind, vtUndef);
  EXPECT_EQ(ut, utUndef);
}

TEST(UnitsTable, OldNumbersAndKindOrder) {
  EXPECT_EQ(TUnits::UnitByOldNo(25), uikWh_m2_d);  // shared with uiYR: the first wins
  EXPECT_EQ(TUnits::UnitByOldNo(40), uiLiter);
  EXPECT_EQ(TUnits::UnitByOldNo(0), uiNone);
  EXPECT_EQ(TUnits::UnitByOldNo(9999), uiNone);
  EXPECT_EQ(TUnits::UnitByOldNo(137), uikAh_d);
  EXPECT_EQ(TUnits::OldNoByUnit(uimA), 0);
  EXPECT_EQ(TUnits::NextUnitByVType(vtLength, 0), uim);
  EXPECT_EQ(TUnits::NextUnitByVType(vtLength, 4), uikm);
  EXPECT_EQ(TUnits::NextUnitByVType(vtLength, 10), uiNone);
  EXPECT_EQ(TUnits::UnitInternal(vtEnergy, vaDay), uiMJ_d);
  EXPECT_EQ(TUnits::UnitInternal(vtIrrad, vaYear), uiMJ_m2);
  EXPECT_EQ(TUnits::UnitInternal(vtHead, vaMonth), uibar);
  EXPECT_EQ(TUnits::UnitInternal(vtEco, vaHour), uiNone);
}

TEST(UnitsNames, DisplayNamesWithoutTextTable) {
  EXPECT_EQ(TUnits::UName(uiNone, true), "");
  EXPECT_EQ(TUnits::UName(uiLast, false), "");
  EXPECT_EQ(TUnits::UName(uikWh, false), "kWh");
  EXPECT_EQ(TUnits::UName(uikWh, true), "[kWh]");
  EXPECT_EQ(UName_W_m2(), "W/m²");
  EXPECT_EQ(UnitByName("MWh"), uiMWh);
  EXPECT_EQ(UnitByName("mA"), uimA);  // first of the two units named so
  EXPECT_EQ(UnitByName("kwh"), uiNone);
}

TEST(UnitsNames, IdentifierTexts) {
  EXPECT_EQ(UnitIdentStr(uikWh), "kWh");
  EXPECT_EQ(UnitIdentStr(uiNone), "");
  EXPECT_EQ(UnitIdentStr(uiNone, true), "None");
  EXPECT_EQ(UnitIdentStr(uiLast, true), "None");
  EXPECT_EQ(StrToUnitIdent("kwh", uiNone), uikWh);
  EXPECT_EQ(StrToUnitIdent("", uim3_h), uim3_h);
  EXPECT_EQ(StrToUnitIdent("furlong", uim3_h), uim3_h);
  EXPECT_EQ(StrToUnitIdent("Last", uiW), uiW);
  for (int i = uiFactor; i < uiLast; ++i) {
    const auto u = static_cast<tUnitIdent>(i);
    EXPECT_EQ(StrToUnitIdent(UnitIdentStr(u), uiNone), u);
  }
  EXPECT_EQ(VarAccStr(vaMonth), "Month");
  EXPECT_EQ(StrToVarAcc("month"), vaMonth);
  EXPECT_EQ(StrToVarAcc("fortnight"), vaNone);
  EXPECT_EQ(UnitVarTypeStr(vtEnergy), "Energy");
  EXPECT_EQ(StrToUnitVarType("volpmp"), vtVolPmp);
  EXPECT_EQ(StrToUnitVarType(""), vtUndef);
}

TEST(UnitsPeriods, Counterparts) {
  EXPECT_EQ(TUnits::UnitHour(uiMWh), uikW);
  EXPECT_EQ(TUnits::UnitHour(uikWh_m), uiW);
  EXPECT_EQ(TUnits::UnitGlob(uikWh_y), uikWh_y);
  EXPECT_EQ(TUnits::UnitDay(uiGWh), uiGWh);
  EXPECT_EQ(TUnits::UnitDay(uiW), uikWh_d);
  EXPECT_EQ(TUnits::UnitMonth(uikA), uiMAh);
  EXPECT_EQ(TUnits::UnitYear(uiGalUS_d), uikGalUS);
  EXPECT_EQ(TUnits::UnitGlob(uiDisch_Amps), uiDisch_Hours);
  EXPECT_EQ(TUnits::UnitVAcc(uikWh, vaYear), uikWh);
  EXPECT_EQ(TUnits::UnitVAcc(uikWh, vaInst), uikWh);
  TUnits units;
  EXPECT_EQ(units.UnitFlowR_FromVolPmp(uiGalUK_d), uiGpm_UK);
  EXPECT_EQ(units.UnitFlowR_FromVolPmp(uim3_day), uim3_h);
  units.FlowRUnitPref = uil_min;
  EXPECT_EQ(units.UnitFlowR_FromVolPmp(uim3_day), uil_min);
}

class UnitsMult : public ::testing::Test {
 protected:
  void SetUp() override { saved_ = ThreadGlobalVars(); }
  void TearDown() override { ThreadGlobalVars() = saved_; }
  TGlobalVars saved_;
};

TEST_F(UnitsMult, PeriodsAndTotals) {
  TGlobalVars& gv = ThreadGlobalVars();
  gv.NbJourMois[2] = 28;
  gv.NBJourAn = 365;
  struct Case {
    tUnitIdent unit;
    tVarAcc period;
    int noMois;
    double total;
    double expected;
  } cases[] = {
      {uikWh_d, vaHour, 0, 1, 3.6 / 24},       // a daily unit for hourly values
      {uikWh_d, vaMonth, 2, 1, 3.6 * 28},      // February: 28 days
      {uikWh, vaMonth, 5, 1, 3.6},             // a total keeps its multiplier
      {uikWh_m, vaHour, 1, 1, 3.6 / (24 * 31)},
      {uiMJ_h, vaDay, 0, 1, 24},
      {uiW, vaDay, 0, 1, 0.0036},              // powers keep their multiplier outside the instantaneous period
      {uikWh_d, vaMonth, 13, 1, 3.6 * 365},    // month 13 is the year
      {uikWh_d, vaMonth, 0, 1, 3.6 * 365},
      {uikWh_d, vaYear, 4, 1, 3.6 * 365},      // a year ignores the month
      {uikWh_m, vaDay, 20, 1, 3.6 / 30},       // no such month: 30 days
      {uikWh_m, vaDay, -10, 1, 3.6 / 10},      // -n: n days
      {uiPCent, vaNone, 0, 0, 0.01},           // a zero total counts as 1
      {uiPCent, vaNone, 0, 250, 2.5},
      {uikW, vaNone, 0, 1, 1000},              // instantaneous power in W
      {uikW, vaHour, 0, 1, 3.6},
      {uikWac, vaNone, 0, 1, 1000},
      {uiMW, vaNone, 0, 1, 1e6},
      {uim3_month, vaMonth, -2, 1, 1.0 / 28},  // daily means of February shown per month
      {uim3_day, vaMonth, -2, 1, 1},
      {uiGalUK_h, vaYear, -1, 1, 24 * 0.00455},
      {uim, vaMonth, 3, 1, 1},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(TUnits::Mult(c.unit, c.period, c.noMois, c.total), c.expected, 1e-12)
        << UnitIdentStr(c.unit) << " " << VarAccStr(c.period) << " " << c.noMois;
  // Zero results become 1.
  EXPECT_EQ(TUnits::Mult(uiRatio, vaNone, 0, 1e-12), 1.0);
}

TEST_F(UnitsMult, MultKW) {
  EXPECT_NEAR(TUnits::MultKW(uiMJ, vaHour, 0, 1) * 3.6, 1, 1e-12);
  EXPECT_NEAR(TUnits::MultKW(uiGJ, vaHour, 0, 1), 1000 / 3.6, 1e-9);
  EXPECT_EQ(TUnits::MultKW(uiMJ_h, vaHour, 0, 1), 1);
  EXPECT_EQ(TUnits::MultKW(uiPCent, vaHour, 0, 50), 0.5);
  EXPECT_EQ(TUnits::MultKW(uiW, vaHour, 0, 1), 0.001);
}

TEST(UnitsChoice, UnitByVType) {
  TUnits u;
  EXPECT_EQ(u.UnitByVType(vtEnergy, vaHour, utUndef, ucPref, usKilo), uikW);
  EXPECT_EQ(u.UnitByVType(vtEnergy, vaHour, utUndef, ucPref, usMega), uiMW);
  EXPECT_EQ(u.UnitByVType(vtEnergy, vaMonth, utDay, ucPref, usUnits), uikWh_d);
  EXPECT_EQ(u.UnitByVType(vtEnergy, vaYear, utMonth, ucPref, usKilo), uiMWh_m);
  u.EnergyUnitPref = uiMJ;
  EXPECT_EQ(u.UnitByVType(vtEnergy, vaHour, utUndef, ucPref, usUnits), uiMJ_h);
  EXPECT_EQ(u.UnitByVType(vtEnergy, vaYear, utUndef, ucPref, usKilo), uiGJ);
  u.EnergyUnit = uiMWh;
  EXPECT_EQ(u.UnitByVType(vtEnergy, vaHour, utUndef, ucCurrent, usUnits), uikW);
  EXPECT_EQ(u.UnitByVType(vtEnerPF, vaDay, utUndef, ucCurrent, usUnits), uiMVAh);
  u.EnergyUnit = uiNone;
  EXPECT_EQ(u.UnitByVType(vtEnergy, vaDay, utUndef, ucCurrent, usUnits), uiMJ_d);
  EXPECT_EQ(u.UnitByVType(vtIrrad, vaMonth, utDay, ucPref, usUnits), uikWh_m2_d);
  EXPECT_EQ(u.UnitByVType(vtIrrad, vaHour, utUndef, ucCurrent, usUnits), uiW_m2);
  EXPECT_EQ(u.UnitByVType(vtCurrent, vaMonth, utUndef, ucCurrent, usKilo), uikAh_d);
  EXPECT_EQ(u.UnitByVType(vtVolPmp, vaNone, utUndef, ucCurrent, usUnits), uim3);
  EXPECT_EQ(u.UnitByVType(vtVolPmp, vaMonth, utUndef, ucPref, usUnits), uim3_month);
  u.VolPmpUnit = uiNone;
  EXPECT_EQ(u.UnitByVType(vtVolPmp, vaYear, utUndef, ucCurrent, usUnits), uim3);
  EXPECT_EQ(u.UnitByVType(vtDischRate, vaHour, utUndef, ucPref, usUnits), uiDisch_Hours);
  EXPECT_EQ(u.UnitByVType(vtLength, vaHour, utUndef, ucPref, usUnits), uim);
  EXPECT_EQ(u.UnitByVType(vtUndef, vaHour, utUndef, ucPref, usUnits), uiNone);
}

TEST(UnitsChoice, ListsAndValidity) {
  EXPECT_EQ(TUnits::SetNoType(vtEnergy, vaMinute, 0), 16);
  EXPECT_EQ(TUnits::SetNoType(vtIrrad, vaYear, 0), 0);
  EXPECT_EQ(TUnits::SetNoType(vtUndef, vaYear, 7), 7);
  EXPECT_EQ(TUnits::GetComboUnits(vtHead, vaHour, 0), (TUnitIdentSet{uimeterW, uibar, uikPa, uifeetW, uiPSI}));
  EXPECT_TRUE(TUnits::GetComboUnits(vtEco, vaHour, 0).empty());
  EXPECT_TRUE(TUnits::GetComboUnits(vtUndef, vaHour, 25).empty());  // beyond the table
  EXPECT_TRUE(TUnits::IsValidUnit(uiPSI, vtHead, vaHour));
  EXPECT_FALSE(TUnits::IsValidUnit(uiNone, vtHead, vaHour));  // although list 9 has empty places
  EXPECT_FALSE(TUnits::IsValidUnit(uimmW, vtHead, vaHour));
  EXPECT_FALSE(TUnits::IsValidUnit(uiW, vtEco, vaHour));
}

TEST(UnitsChoice, SetComboFillsAndSelects) {
  TUnitChooser combo;
  // Hourly energy list with an input of MWh: its hourly counterpart kW is selected.
  EXPECT_EQ(TUnits::SetCombo(&combo, nullptr, vtEnergy, vaHour, uiMWh, 0, true), uikW);
  EXPECT_EQ(combo.Items, (std::vector<std::string>{"W", "kW", "MW", "MJ/h", "GJ/h"}));
  EXPECT_EQ(combo.ItemIndex, 1);
  EXPECT_EQ(TUnits::UnitFromCombo(&combo), uikW);
  // A unit not in the list: index 0 and the first unit.
  EXPECT_EQ(TUnits::SetCombo(&combo, nullptr, vtHead, vaHour, uiPa, 0, true), uimeterW);
  EXPECT_EQ(combo.ItemIndex, 0);
  // uiNone takes the chooser's selection; without labels the items keep their texts.
  combo.ItemIndex = 4;
  EXPECT_EQ(TUnits::SetCombo(&combo, nullptr, vtHead, vaHour, uiNone, 0, false), uiPSI);
  EXPECT_EQ(combo.ItemIndex, 4);
  // A kind without a list leaves nothing selected.
  TUnitChooser radio;
  EXPECT_EQ(TUnits::SetCombo(nullptr, &radio, vtEco, vaHour, uiW, 0, true), uiW);
  EXPECT_EQ(radio.ItemIndex, -1);
  EXPECT_EQ(TUnits::UnitFromCombo(nullptr), uiNone);
}

TEST(UnitsDecimals, NDecUnits) {
  EXPECT_EQ(TUnits::NDecUnits(uiMWh, 1), 4);
  EXPECT_EQ(TUnits::NDecUnits(uiGWh, 1), 1);
  EXPECT_EQ(TUnits::NDecUnits(uiW, 2), 0);    // never below 0
  EXPECT_EQ(TUnits::NDecUnits(uiPa, 7), 2);
  EXPECT_EQ(TUnits::NDecInvUnits(uiPCent, 3), 5);
}

TEST(UnitsDisplaySettings, LossDiagramUnits) {
  struct Case {
    double eMax;
    tUnitIdent print, before, unit;
    int nDec;
  } cases[] = {
      {800, uiGWh, uikWh, uikWh, 0},          // GWh steps down to MWh, then to kWh
      {300, uiMWh, uikWh, uikWh, 1},
      {20, uiNone, uikWh, uikWh, 2},
      {10, uiNone, uiMWh, uiMWh, 2},          // a current MWh stays
      {1e9, uiNone, uiMWh, uiMWh, 0},
      {6000000, uiNone, uiMJ, uiGWh, 2},      // not in the family: chosen from the size
      {60000, uiNone, uiMJ, uiMWh, 1},
  };
  for (const Case& c : cases) {
    TUnits u;
    u.EnergyUnit = c.before;
    u.IrradUnit = uiW_m2;
    u.VolPmpUnit = uim3_day;
    u.SetLossDiagramUnits(c.eMax, c.print);
    EXPECT_EQ(u.EnergyUnit, c.unit) << c.eMax;
    EXPECT_EQ(u.EnergyNDec, c.nDec) << c.eMax;
    EXPECT_EQ(u.IrradUnit, uikWh_m2);
    EXPECT_EQ(u.VolPmpUnit, uim3);
  }
}

TEST(UnitsDisplaySettings, PowerUnit) {
  double mult = 0;
  uint8_t nDec = 9;
  EXPECT_EQ(TUnits::SetUnitPower(0.5, 1, mult, nDec), uiW);
  EXPECT_EQ(mult, 1000);
  EXPECT_EQ(nDec, 0);  // 500 W with 3 significant digits
  EXPECT_EQ(TUnits::SetUnitPower(2.5, 1, mult, nDec), uikW);
  EXPECT_EQ(mult, 1);
  EXPECT_EQ(nDec, 2);
}

TEST(UnitsDisplaySettings, EnergyText) {
  TUnits u;
  // 36 MJ internal = 10 kWh.
  EXPECT_EQ(u.EnergyStr(36, 0, 1, true), "10.0 kWh");
  EXPECT_EQ(u.EnergyStr(3600, 0, 2, false, uiMWh), "1.00");
  // Monthly values in W/m2 are means over the hours of the month (April: 30 days).
  EXPECT_EQ(u.IrradStr(100 * 0.0036 * 24 * 30, 0, 0, true), "100 W/m²");
}

class MapPrefs : public TUnitPrefSource {
 public:
  std::map<std::string, std::string, std::less<>> values;
  std::string ReadString(std::string_view section, std::string_view key) const override {
    if (section != "Preferences") return {};
    auto it = values.find(key);
    return it == values.end() ? std::string() : it->second;
  }
};

TEST(UnitsPreferences, ReadBackWhatWasWritten) {
  MapPrefs prefs;
  prefs.values["Energy Units"] = UnitIdentStr(uiMJ);
  prefs.values["Radiation Units"] = UnitIdentStr(uiMJ_m2_h);
  prefs.values["Pressure Units"] = "psi";
  prefs.values["Flowrate Units"] = "mmW";  // a head unit: not offered for flow rates
  // The MJ energy preference offered by the preferences dialog survives a save and a restart.
  EXPECT_EQ(TUnits::SetUnitPref(vtEnergy, &prefs, "Energy Units", uikWh), uiMJ);
  EXPECT_EQ(TUnits::SetUnitPref(vtIrrad, &prefs, "Radiation Units", uiW_m2), uiMJ_m2_h);
  EXPECT_EQ(TUnits::SetUnitPref(vtHead, &prefs, "Pressure Units", uimeterW), uiPSI);
  EXPECT_EQ(TUnits::SetUnitPref(vtFlowR, &prefs, "Flowrate Units", uim3_h), uim3_h);
  EXPECT_EQ(TUnits::SetUnitPref(vtVolPmp, &prefs, "VolPmp Units", uim3_day), uim3_day);
  EXPECT_EQ(TUnits::SetUnitPref(vtHead, nullptr, "Pressure Units", uimeterW), uimeterW);
  prefs.values["Energy Units"] = "GJ_h";
  EXPECT_EQ(TUnits::SetUnitPref(vtEnergy, &prefs, "Energy Units", uikWh), uiMJ);

  TUnits u;
  u.EnergyUnitPref = uiMJ;
  u.HeadUnitPref = uiPSI;
  u.PowerUnit = uiMW;
  u.InitUnitsfromPref();
  EXPECT_EQ(u.EnergyUnit, uiMJ);
  EXPECT_EQ(u.HeadUnit, uiPSI);
  EXPECT_EQ(u.PowerUnit, uiMW);
}

TEST(UnitsFamilies, NextLargerAndApparent) {
  EXPECT_EQ(NextLargerUnit(uikWh), uiMWh);
  EXPECT_EQ(NextLargerUnit(uiGWh), uiNone);
  EXPECT_EQ(NextLargerUnit(uimOhm), uiOhm);
  EXPECT_EQ(ApparentEnergyUnit(uiGWh), uiGVAh);
  EXPECT_EQ(ApparentEnergyUnit(uiMJ), uikVAh);
  EXPECT_EQ(ReactiveEnergyUnit(uiMWh), uiMVARh);
}

// ---- Display scaling ----

TEST(UnitsAff, AutomaticScalingSteps) {
  struct Case {
    double value;
    const char* name;
    double mult;
    int nDec;
  } cases[] = {
      {150, "kWh", 1, 2},           {1999, "kWh", 1, 1},          {19999, "kWh", 1, 0},
      {25000, "MWh", 0.001, 2},     {1999999, "MWh", 0.001, 2},   {2000000, "MWh", 0.001, 1},
      {199999999, "MWh", 0.001, 0}, {3e8, "GWh", 0.000001, 2},    {3e9, "GWh", 0.000001, 1},
      {3e10, "GWh", 0.000001, 0},
  };
  for (const Case& c : cases) {
    tUnitsAff a;
    UnitsAffAuto(a, c.value, uikWh, 200);
    EXPECT_EQ(a.UName, c.name) << c.value;
    EXPECT_DOUBLE_EQ(a.Mult, c.mult) << c.value;
    EXPECT_EQ(a.NDec, c.nDec) << c.value;
  }
  tUnitsAff a;
  UnitsAffAuto(a, 25000, uikWh, 200);
  EXPECT_EQ(a.Value_UStr(25000, 0), "25.00 MWh");
  // A unit without a larger one stays put.
  UnitsAffAuto(a, 1e9, uiV, 200);
  EXPECT_EQ(a.UName, "V");
  EXPECT_EQ(a.Mult, 1);
  // Three thresholds only: no step to a larger unit.
  EXPECT_EQ(ValueStrByThresholds(1500, uiW, 10, 100, 1000, true), "1500 W");
  EXPECT_EQ(ValueStrByThresholds(50, uiW, 10, 100, 1000, true), "50.0 W");
  UnitsAffByFourThresholds(a, 0.5, uikWh, 1, 200, 2000, 20000, 0, 0, 0);
  EXPECT_EQ(a.NDec, 3);
}

TEST(UnitsAff, ForceUnitWithinFamily) {
  tUnitsAff a = tUnitsAff::New(uikWh, 1, 0);
  EXPECT_TRUE(a.ForceUnit(uiGWh));
  EXPECT_DOUBLE_EQ(a.Mult, 0.000001);
  EXPECT_EQ(a.NDec, 3);
  EXPECT_EQ(a.UName, "GWh");
  EXPECT_TRUE(a.ForceUnit(uikWh));
  EXPECT_DOUBLE_EQ(a.Mult, 1);
  EXPECT_EQ(a.NDec, 0);
  a = tUnitsAff::New(uiMVA, 0.001, 2);
  EXPECT_TRUE(a.ForceUnit(uikVA));
  EXPECT_DOUBLE_EQ(a.Mult, 1);
  // Outside the table: factor and name stay, 2 decimals.
  a = tUnitsAff::New(uikWh, 1, 0);
  EXPECT_FALSE(a.ForceUnit(uiV));
  EXPECT_EQ(a.UName, "kWh");
  EXPECT_EQ(a.Mult, 1);
  EXPECT_EQ(a.NDec, 2);
  EXPECT_FALSE(a.ForceUnit(uiMVAh));  // energies do not turn into apparent energies
  a.UName = "MWh";
  a.ForcekVA();
  EXPECT_EQ(a.UName, "MVAh");
  a.ForcekW();
  EXPECT_EQ(a.UName, "MWh");
}

TEST(UnitsAff, FlowRateAndHeadMultiplyTheInternalValue) {
  GlobalUnits = std::make_unique<TUnits>();
  GlobalUnits->FlowRUnit = uil_sec;
  GlobalUnits->HeadUnit = uimeterW;
  tUnitsAff a;
  UnitsAffFlowR(a);
  EXPECT_NEAR(3.6 * a.Mult, 1, 1e-12);  // 3.6 m3/h shows as 1 l/s
  EXPECT_EQ(a.UName, "l/s");
  EXPECT_EQ(a.NDec, 3);
  UnitsAffHead(a);
  EXPECT_NEAR(0.981 * a.Mult, 10, 1e-9);  // 0.981 bar is a 10 m water column
  GlobalUnits.reset();
}

}  // namespace
}  // namespace tarvik

namespace tarvik {
namespace {

// The shipped text file names the units as their fixed names in English: stored files, the display scaling
// (which recognises "kWh", "MWh" ...) and the display agree.
TEST(UnitsNames, ShippedEnglishNamesAreTheFixedNames) {
  auto texts = std::make_unique<TTexts>();
  ASSERT_EQ(texts->ReadFile(std::string(TARVIK_SOURCE_DATA_DIR) + "/DataRO/Texts.csv"), 0);
  GlobalTexts = std::move(texts);
  for (int i = uiFactor; i < uiLast; ++i) {
    const auto u = static_cast<tUnitIdent>(i);
    EXPECT_EQ(TUnits::UName(u), TUnits::FixedName(u)) << UnitIdentStr(u);
  }
  EXPECT_EQ(UnitLabelText(), "Unit");
  EXPECT_EQ(VarAccValuesText(vaMonth), "monthly values");
  EXPECT_EQ(VarAccValuesText(vaInst), "");
  GlobalTexts.reset();
}

}  // namespace
}  // namespace tarvik
