// What the output file dialog computes without its window: the separators, the units of a period, the definition
// prepared from the variant's and written back.
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "common/temp_folder.h"
#include "project/variant/vcalcul.h"
#include "simulation/output/simul_fich.h"
#include "ui/results/simul_fich_rules.h"

namespace tarvik::ui {
namespace {

TEST(OutputFileRules, SeparatorsAndDecimals) {
  struct TCase {
    char16_t Stored;
    int Index;
    char16_t Written;
  };
  for (const TCase& c : {TCase{u';', 1, u';'}, TCase{u',', 2, u','}, TCase{u'\t', 3, u'\t'}, TCase{u' ', 4, u' '},
                         TCase{u'|', 1, u';'}}) {
    EXPECT_EQ(SeparatorIndexOf(c.Stored), c.Index) << static_cast<int>(c.Stored);
    EXPECT_EQ(SeparatorOfIndex(c.Index), c.Written) << static_cast<int>(c.Stored);
  }
  EXPECT_TRUE(DecimalCommaOf(u',', false));
  EXPECT_FALSE(DecimalCommaOf(u'.', true));
  EXPECT_TRUE(DecimalCommaOf(u'x', true));
  EXPECT_FALSE(DecimalCommaOf(u'x', false));
}

TEST(OutputFileRules, UnitsOfThePeriod) {
  struct TCase {
    tUnitVarType Kind;
    tVarAcc Period;
    tUnitIdent In, Out;
  };
  // The program's scale of the periods: a month's kWh is an hour's W, a day's is kWh/day; a unit the period
  // offers is kept; one without counterpart in the list gives the list's first.
  for (const TCase& c : {TCase{tUnitVarType::vtEnergy, vaHour, uikWh, uiW},
                         TCase{tUnitVarType::vtEnergy, vaDay, uikWh, uikWh_d},
                         TCase{tUnitVarType::vtEnergy, vaMonth, uikW, uikWh},
                         TCase{tUnitVarType::vtEnergy, vaMonth, uiMWh, uiMWh},
                         TCase{tUnitVarType::vtIrrad, vaHour, uikWh_m2, uiW_m2},
                         TCase{tUnitVarType::vtIrrad, vaDay, uikWh_m2, uikWh_m2},
                         TCase{tUnitVarType::vtIrrad, vaMonth, uiW_m2, uikWh_m2}}) {
    EXPECT_EQ(UnitIdentStr(OutputUnitFor(c.Kind, c.Period, c.In)), UnitIdentStr(c.Out))
        << static_cast<int>(c.Period) << " " << UnitIdentStr(c.In);
  }
  // A power in W in the files' figures becomes kW when the period changes.
  TSimulFich d;
  d.TypeValW = vaHour;
  d.UnitWE = uiW;
  FitOutputUnits(d, false);
  EXPECT_EQ(d.UnitWE, uiW);
  FitOutputUnits(d, true);
  EXPECT_EQ(d.UnitWE, uikW);
}

TEST(OutputFileRules, PreparedFromTheVariantAndWrittenBack) {
  test::TTempFolder dir;
  TVCalcul v;
  // A stored layout the dialog does not know, and a separator it does not offer.
  TSimulFich stored(&v);
  stored.ASCIIFmt = 7;
  stored.Separateur = u'|';
  stored.DecimalSep = u',';
  stored.VarIdentWr = {viE_Grid};
  stored.TypeValW = vaMonth;
  stored.SetOutputOn(false);
  WriteSimulFichBlock(stored, v.SimulFich, 2);
  // The name proposed is free in the folder.
  std::ofstream(dir.File("Demo_VC0_HourlyRes_0.CSV")) << "x";

  TSimulFichEdit e;
  PrepareOutputDefinition(v, kSimulFichFromSimulation, "/p/Demo.PRJ", "/p/Demo.VC0", dir.Dir(), "/data/", e);
  EXPECT_EQ(e.Def.ASCIIFmt, kSimulFichSeparated);
  EXPECT_EQ(e.NoSepar, 1);
  EXPECT_TRUE(e.DecimalComma);
  EXPECT_EQ(e.Def.NomChemin, dir.Dir());
  EXPECT_EQ(e.Def.NomFichWr, "Demo_VC0_HourlyRes_1.CSV");
  EXPECT_FALSE(e.Def.UsesHourlyFile());
  EXPECT_EQ(e.Def.VarIdentWr, TVarIdentSet{viE_Grid});
  // From a batch the file is on whatever was stored.
  TSimulFichEdit b;
  PrepareOutputDefinition(v, kSimulFichFromBatch, "/p/Demo.PRJ", "/p/Demo.VC0", dir.Dir(), "/data/", b);
  EXPECT_TRUE(b.Def.UsesHourlyFile());

  // OK: the comma between the fields forces the decimal point, the variant's switch follows the definition.
  e.NoSepar = 2;
  e.Def.SetOutputOn(true);
  ASSERT_TRUE(StoreOutputDefinition(e, {viE_Grid, viGlobInc}, v));
  EXPECT_TRUE(v.isSimulFichDefined());
  TSimulFich back(&v);
  ASSERT_FALSE(ReadSimulFichBlock(v.SimulFich, back).HasFatalError());
  EXPECT_EQ(back.Separateur, u',');
  EXPECT_EQ(back.DecimalSep, u'.');
  EXPECT_EQ(back.VarIdentWr, (TVarIdentSet{viE_Grid, viGlobInc}));
  EXPECT_EQ(back.TypeValW, vaMonth);
  // The same again changes nothing.
  EXPECT_FALSE(StoreOutputDefinition(e, {viE_Grid, viGlobInc}, v));
  // Switched off: the variant's switch goes off with it.
  e.Def.SetOutputOn(false);
  EXPECT_TRUE(StoreOutputDefinition(e, {viE_Grid, viGlobInc}, v));
  EXPECT_FALSE(v.isSimulFichDefined());
}

TEST(OutputFileRules, DefaultVariables) {
  EXPECT_EQ(DefaultOutputVars(""), (TVarIdentSet{viGlobInc, viGlobEff, viEArray, viE_Grid, viE_Avail, viPR}));
  EXPECT_EQ(DefaultOutputVars("E_Grid;T_Amb;"), (TVarIdentSet{viE_Grid, viT_Amb}));
}

}  // namespace
}  // namespace tarvik::ui
