// The carbon balance: the definitions file's sections and failures, the shipped file, the balance over years
// (degradation, year 0), items by unit, grid LCE by choice, and the stored form (round trip, comments, custom sets,
// the older field-pair layout). Figures by hand in the comments.
#include "project/economics/carbon_balance.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "base/databases/database_list.h"
#include "base/objects/obj_load.h"
#include "util/core/runtime_env.h"
#include "util/files/dos_str.h"

namespace tarvik {
namespace {

class TFakeCarbonVariant : public ICarbonBalanceVCalculInfo {
 public:
  double GetAnnualProduction(tUnitIdent) const override { return Production; }
  double GetPNomPV() const override { return PNom; }
  double GetPNomInvAC() const override { return 12; }
  int32_t GetNModules() const override { return NModules; }
  int32_t GetNInverters() const override { return NInverters; }
  double GetModulesArea() const override { return 40; }
  std::string GetSiteCountry() const override { return Country; }
  int32_t GetNTrackers() const override { return 0; }
  double GetModulesWeight() const override { return 400; }
  bool HasTracking() const override { return false; }
  double Production = 10000, PNom = 8;
  int32_t NModules = 20, NInverters = 2;
  std::string Country = "Testland";
};

const char* const kCarbonDefsText =
    "Comment;ignored;\n"
    "CO2_Emission_IEA_Countries;Start;\n"
    "  Testland;500; Mixland: 300, ;0;\n"
    "CO2_Emission_IEA_Countries;End;\n"
    "Energy_Mix_LCE_Definitions;Start;\n"
    "IPCC 50 percentile;TEnergyMixSet;\n"
    "  TEnergyMixSet;Start; Coal;1000; SolarPV;50;\n"
    "  TEnergyMixSet;End;\n"
    "Broken;TEnergyMixSet;\n"
    "  Coal;1;\n"  // no Start: the pair is consumed, the set stays at 0
    "Energy_Mix_LCE_Definitions;End;\n"
    "Energy_Mix_Fractions;Start;\n"
    "Mixland;TEnergyMixSet; TEnergyMixSet;Start; Coal;0.25; SolarPV;0.75; TEnergyMixSet;End;\n"
    "Energy_Mix_Fractions;End;\n";

class CarbonBalanceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    TCarbonDefinitions d;
    ASSERT_TRUE(ParseCarbonDefinitions(kCarbonDefsText, "defs", d).IsEmpty());
    TCarbonBalance::SetDefinitions(d);
  }
  TFakeCarbonVariant variant;
};

TEST_F(CarbonBalanceTest, DefinitionsSections) {
  const TCarbonDefinitions& d = TCarbonBalance::Definitions();
  ASSERT_EQ(d.GridEmission.size(), 2u);  // the pair with an empty name is skipped
  EXPECT_EQ(d.GridEmission.at("Testland"), 500);
  EXPECT_EQ(d.GridEmission.at("Mixland"), 300);
  const TEnergyMixSet& ipcc = d.LceDefinitions.at("IPCC 50 percentile");
  EXPECT_EQ(ipcc.Values[10], 1000);  // Coal
  EXPECT_EQ(ipcc.Values[8], 50);     // SolarPV
  EXPECT_EQ(ipcc.Values[0], 0);      // Oil not named
  EXPECT_EQ(d.LceDefinitions.at("Broken").Sum(), 0);
  EXPECT_DOUBLE_EQ(d.Fractions.at("Mixland").Sum(), 1.0);

  struct TCase {
    const char* Name;
    std::string Text;
    std::string Message;
  } cases[] = {
      {"emissions without end", "CO2_Emission_IEA_Countries;Start;A;1;",
       "Error in reading CO2 emissions IEA Countries: reached end of file without end tag "},
      {"definitions without end", "Energy_Mix_LCE_Definitions;Start;K;TEnergyMixSet;TEnergyMixSet;Start;Coal;1;",
       "Error in reading LCE Definitions: reached end of file without end tag "},
      {"fractions without end", "Energy_Mix_Fractions;Start;",
       "Error in reading Energy Mix Fractions: reached end of file without end tag "},
      {"country twice", "CO2_Emission_IEA_Countries;Start;A;1;A;2;CO2_Emission_IEA_Countries;End;",
       "Country given twice in CO2_Emission_IEA_Countries: A"},
  };
  for (const TCase& c : cases) {
    TCarbonDefinitions x;
    const tErrorRec e = ParseCarbonDefinitions(c.Text, "defs", x);
    EXPECT_TRUE(e.HasFatalError() || e.HasErrorOrWarning()) << c.Name;
    EXPECT_EQ(e.EMessage, c.Message) << c.Name;
  }
}

TEST_F(CarbonBalanceTest, ShippedDefinitionsFile) {
  std::ifstream in(std::string(TARVIK_SOURCE_DATA_DIR) + "/DataRO/CarbonBalance_Definitions.txt");
  ASSERT_TRUE(in);
  std::stringstream s;
  s << in.rdbuf();
  TCarbonDefinitions d;
  ASSERT_TRUE(ParseCarbonDefinitions(s.str(), "shipped", d).IsEmpty());
  // The figures of the sources named in data/README.md.
  EXPECT_EQ(d.GridEmission.at("China"), 582);
  EXPECT_EQ(d.GridEmission.at("Chile"), 291);
  EXPECT_EQ(d.GridEmission.at("France"), 56);
  const TEnergyMixSet& ipcc = d.LceDefinitions.at("IPCC 50 percentile");
  EXPECT_EQ(ipcc.Values[10], 1001);  // Coal
  EXPECT_EQ(ipcc.Values[1], 469);    // NaturalGas
  EXPECT_EQ(ipcc.Values[8], 46);     // SolarPV
}

TEST_F(CarbonBalanceTest, BalanceOverTheYears) {
  TCarbonBalance c(&variant);
  EXPECT_EQ(c.LCE_Grid_Selection, lcegridCountry);
  EXPECT_EQ(c.GetLCE_Grid(), 500);
  c.AnnualDegradation = 0.005;
  // (1 - 0.995^25) / 0.005 = 23.556
  EXPECT_NEAR(c.ProductionFactor(25), 23.556, 5e-4);
  c.AnnualDegradation = 0;
  EXPECT_DOUBLE_EQ(c.ProductionFactor(25), 25);
  c.LCE_System_Selection = lcesysManual;
  c.Custom_LCE_System = 2e7;
  EXPECT_DOUBLE_EQ(c.GetCO2BalanceForYear(0), -2e7);
  // 10000 kWh x 30 years x 500 g - 20 t = 130 t.
  c.SystemLifetime = 30;
  EXPECT_NEAR(c.GetCO2Balance(tCO2BalanceMode::absolut), 1.3e8, 1e-3);
  EXPECT_NEAR(c.GetCO2Balance(tCO2BalanceMode::yearly), 1.3e8 / 30, 1e-6);
  EXPECT_NEAR(c.GetCO2Balance(tCO2BalanceMode::pnom_yearly), 1.3e8 / 30 / 8, 1e-6);
  EXPECT_NEAR(c.GetReplacedEmissions(uitCO2), 150, 1e-9);
  // 46 g per kWh produced over the lifetime.
  c.LCE_System_Selection = lcesysDefault;
  EXPECT_NEAR(c.GetLCE_System(), 10000 * 46 * 30, 1e-6);
  variant.PNom = 0;
  EXPECT_EQ(c.GetCO2Balance(tCO2BalanceMode::pnom), 0);
  // The energy mix: 1000 x 0.25 + 50 x 0.75.
  c.LCE_Grid_Selection = lcegridEnergy_Mix;
  c.Set_Fractions("Mixland");
  EXPECT_NEAR(c.GetLCE_Grid(), 287.5, 1e-9);
  c.Set_LCE_Definitions("Custom");
  EXPECT_TRUE(c.CheckIfCustomLceDefinitions());
  EXPECT_EQ(c.GetLCE_Grid(), 0);
}

TEST_F(CarbonBalanceTest, ItemsByUnit) {
  TCarbonBalance c(&variant);
  TLceItemFields& m = c.Items[liModules];
  m.EstimateLce = false;
  m.Qty = 20;
  m.LCE = 1000;  // g per module
  c.SetLceSystUnit(liModules, uiModules);
  const double subtotal = c.GetLceSystSubtotal(liModules);
  EXPECT_DOUBLE_EQ(subtotal, 20000);
  // 20 modules of 0.4 kWp: 8 kWp at 2500 g/kWp, the same subtotal.
  EXPECT_DOUBLE_EQ(c.SetLceSystUnit(liModules, uikWp), 0.4);
  EXPECT_DOUBLE_EQ(c.GetLceSystQuantity(liModules), 8);
  EXPECT_DOUBLE_EQ(c.GetLceSystValue(liModules), 2500);
  EXPECT_DOUBLE_EQ(c.GetLceSystSubtotal(liModules), subtotal);
  // 100 km at 50 g per tonne-km with 2 t.
  c.Items[liTransport1].Qty = 100;
  c.Items[liTransport1].LCE = 50;
  c.F_Transport_Load = 2;
  EXPECT_DOUBLE_EQ(c.GetLceSystSubtotal(liTransport1), 10000);
  // 100 km are 62.137 miles.
  c.SetLceSystUnit(liTransport1, uimi);
  EXPECT_NEAR(c.GetLceSystQuantity(liTransport1), 62.137, 1e-3);
  EXPECT_DOUBLE_EQ(c.GetLceSystSubtotal(liTransport1), 10000);
  // Grey energy times the grid emission of the conversion country: 2 kWh x 500 g for each of 3 kg of supports.
  TLceItemFields& s = c.Items[liSupports];
  s.Qty = 3;
  s.GreyEnergy = 2;
  s.EstimateLce = s.EstimateConvFactor = true;
  s.ConvFactCountry = "Testland";
  EXPECT_DOUBLE_EQ(c.GetLceSystSubtotal(liSupports), 3000);
  s.ConvFactCountry = "Nowhere";  // no table value: factor 1
  EXPECT_DOUBLE_EQ(c.GetLceSystSubtotal(liSupports), 6);
}

TEST_F(CarbonBalanceTest, DefaultsByCountry) {
  variant.Country = "Mixland";
  TCarbonBalance c(&variant);
  EXPECT_EQ(c.LCE_Grid_Selection, lcegridCountry);
  variant.Country = "Fractionsonly";
  TCarbonDefinitions d = TCarbonBalance::Definitions();
  d.Fractions["Fractionsonly"] = {};
  TCarbonBalance::SetDefinitions(d);
  TCarbonBalance f(&variant);
  EXPECT_EQ(f.LCE_Grid_Selection, lcegridManual);
  EXPECT_EQ(f.Key_Fractions_Dict, "Fractionsonly");
  EXPECT_EQ(f.Key_CO2_Emission_Dict, "");
  EXPECT_EQ(f.Key_LCE_Definitions_Dict, "IPCC 50 percentile");
  EXPECT_DOUBLE_EQ(f.F_Transport_Load, 0.4);
  EXPECT_EQ(f.Items[liModules].Qty, 20);
  EXPECT_EQ(f.Items[liSupports].Qty, 200);
  TCarbonBalance alone;
  EXPECT_EQ(alone.LCE_Grid_Selection, lcegridManual);
}

std::string CarbonText(const TOpaqueBlock& b) {
  std::string t;
  for (const std::string& l : b.Lines) t += l + "\n";
  return t;
}

TOpaqueBlock CarbonBlockOf(const std::vector<std::string>& aLines) {
  TOpaqueBlock b;
  b.Lines = aLines;
  return b;
}

// A balance stored for one variant and read with another one (a project made from it: another country, another
// array): what was the first variant's by default is the second's, the country of its site and the counts of its
// array; what the user typed stays. (The balance had kept the first one's country and quantities: a project made
// from the demo's printed "Country: USA" and 15 modules for 252 in the Netherlands.)
TEST_F(CarbonBalanceTest, WhatFollowsTheVariantFollowsTheVariantItIsReadWith) {
  TCarbonDefinitions d = TCarbonBalance::Definitions();
  d.GridEmission["Otherland"] = 200;
  TCarbonBalance::SetDefinitions(d);
  TCarbonBalance typed(&variant);
  typed.Items[liSupports].Qty = 77;  // typed by the user
  const TOpaqueBlock block = typed.ToBlock(2);
  TFakeCarbonVariant other;
  other.Country = "Otherland";
  other.NModules = 252;
  other.NInverters = 5;
  TCarbonBalance back(&other);
  ASSERT_TRUE(back.FromBlock(block).IsEmpty());
  EXPECT_EQ(back.LCE_Grid_Selection, lcegridCountry);
  EXPECT_EQ(back.Key_CO2_Emission_Dict, "Otherland");
  EXPECT_DOUBLE_EQ(back.GetLCE_Grid(), 200);
  EXPECT_DOUBLE_EQ(back.Items[liModules].Qty, 252);
  EXPECT_DOUBLE_EQ(back.Items[liInverters].Qty, 5);
  EXPECT_DOUBLE_EQ(back.Items[liSupports].Qty, 77);
  // A country chosen by the user is kept too.
  typed.Key_CO2_Emission_Dict = "Mixland";
  TCarbonBalance chosen(&other);
  ASSERT_TRUE(chosen.FromBlock(typed.ToBlock(2)).IsEmpty());
  EXPECT_EQ(chosen.Key_CO2_Emission_Dict, "Mixland");
}

TEST_F(CarbonBalanceTest, StoredFormRoundTrip) {
  TCarbonBalance c(&variant);
  c.LCE_System_Comment = {"from the supplier", "second line"};
  c.Custom_LCE_Definitions.Values[10] = 900;
  c.Key_LCE_Definitions_Dict = "Custom";
  c.Items[liInverters].Unit = uikWac;
  c.Items[liCabling].ConvFactCountry = "Chile";
  c.F_Other_LCE = 1234;
  const TOpaqueBlock out = c.ToBlock(2);
  const std::string text = CarbonText(out);
  EXPECT_EQ(text.find("LCE_Grid_Comment"), std::string::npos);  // empty: not written
  EXPECT_NE(text.find("    LCE_System_Comment=second line\n"), std::string::npos);
  // The variant's own country and counts are its defaults: not stored (see the next test).
  EXPECT_EQ(text.find("LCE_Grid_Selection="), std::string::npos) << text;
  EXPECT_EQ(text.find("Key_CO2_Emission_Dict="), std::string::npos) << text;
  EXPECT_EQ(text.find("Modules_Qty="), std::string::npos) << text;
  EXPECT_NE(text.find("    Modules_Unit=kWp\n"), std::string::npos);
  // The user's own set keeps its values.
  EXPECT_NE(text.find("    Custom_LCE_Definitions=TEnergyMixSet\n      Coal=900.000000\n    EndTags\n"),
            std::string::npos)
      << text;
  TCarbonBalance back(&variant);
  ASSERT_TRUE(back.FromBlock(out).IsEmpty());
  EXPECT_EQ(back.Custom_LCE_Definitions.Values[10], 900);
  EXPECT_EQ(back.Key_LCE_Definitions_Dict, "Custom");
  EXPECT_TRUE(back.IsEqual(c));
  // Files written before closed each set with its class's own end line: read the same, tags after the sets too.
  TOpaqueBlock older = out;
  for (std::string& l : older.Lines)
    if (l == "    EndTags") l = "    End of TEnergyMixSet";
  TCarbonBalance olderBack(&variant);
  ASSERT_TRUE(olderBack.FromBlock(older).IsEmpty());
  EXPECT_TRUE(olderBack.IsEqual(c));
  EXPECT_EQ(CarbonText(back.ToBlock(2)), text);
  // Only the report switch differs: equal.
  back.PrintInReport = false;
  EXPECT_TRUE(back.IsEqual(c));
  back.Items[liCabling].ConvFactCountry = "China";
  EXPECT_FALSE(back.IsEqual(c));
  // A copy keeps its own report switch and link.
  TCarbonBalance copy;
  copy.PrintInReport = false;
  copy.CopyInst(c);
  EXPECT_TRUE(copy.IsEqual(c));
  EXPECT_FALSE(copy.PrintInReport);
  EXPECT_EQ(copy.VCalculInfo, nullptr);
}

// A balance made here writes the common tags of a stored object first, with the running program's version; the
// comment, parameters and flags read (tagged or before the older pairs) are written back as they were.
TEST_F(CarbonBalanceTest, StoredFormWritesTheCommonObjectTags) {
  const TVersion saved = RuntimeVersion();
  SetRuntimeVersion(TVersion(7, 4, 2));
  TCarbonBalance fresh;
  const std::string made = CarbonText(fresh.ToBlock(2));
  EXPECT_EQ(made.rfind("  PVObject_CarbonBalance=pvCarbonBalance\n    Version=7.4.2\n    Flags=$00\n    Custom_LCE_Grid", 0),
            0u)
      << made;
  for (const char* pairs : {"", "TCarbonBalance;Start;System_Lifetime;25;TCarbonBalance;End;"}) {
    std::vector<std::string> lines = {"  PVObject_CarbonBalance=pvCarbonBalance", "    Comment=Roof balance",
                                      "    Version=6.8.1", "    ParObj1=3", "    Flags=$12"};
    if (*pairs != 0) lines.push_back(pairs);
    lines.push_back("  End of PVObject pvCarbonBalance");
    TCarbonBalance c;
    ASSERT_TRUE(c.FromBlock(CarbonBlockOf(lines)).IsEmpty()) << pairs;
    EXPECT_EQ(c.ObjComment, "Roof balance") << pairs;
    EXPECT_TRUE(c.ObjVersion.Equals(6, 8, 1)) << pairs;
    EXPECT_EQ(c.ParObj1, 3) << pairs;
    EXPECT_EQ(c.ObjFlags, 0x12u) << pairs;
    const std::string text = CarbonText(c.ToBlock(2));
    EXPECT_NE(text.find("pvCarbonBalance\n    Comment=Roof balance\n    Version=7.4.2\n    ParObj1=3\n    Flags=$12\n"),
              std::string::npos)
        << text;
    TCarbonBalance back;
    ASSERT_TRUE(back.FromBlock(c.ToBlock(2)).IsEmpty());
    EXPECT_EQ(CarbonText(back.ToBlock(2)), text) << pairs;
  }
  // The object writes its own comment and flags, as edited after reading.
  TCarbonBalanceObj obj;
  obj.Comment = "Edited";
  obj.Calcul = 5;
  auto out = TDOSStr::FromString("", dosCreate);
  obj.Write(*out);
  EXPECT_NE(out->Text().find("  Comment=Edited\r\n  Version=7.4.2\r\n  Flags=$05\r\n"), std::string::npos)
      << out->Text();
  SetRuntimeVersion(saved);
}

TEST_F(CarbonBalanceTest, StoredFormKeepsWhatItDoesNotRead) {
  const TOpaqueBlock in = CarbonBlockOf({"  PVObject_CarbonBalance=pvCarbonBalance", "    Flags=$00",
                                         "    Inverters_Unit=kWp", "    Later_Tag=7",
                                         "  End of PVObject pvCarbonBalance"});
  TCarbonBalance c;
  ASSERT_TRUE(c.FromBlock(in).IsEmpty());
  EXPECT_EQ(c.Items[liInverters].Unit, uikWac);  // an inverter's kWp reads as kWac
  const std::string text = CarbonText(c.ToBlock(2));
  EXPECT_NE(text.find("    Flags=$00\n"), std::string::npos);
  EXPECT_NE(text.find("    Later_Tag=7\n"), std::string::npos);
  // A value that does not read is reported.
  TCarbonBalance bad;
  EXPECT_FALSE(bad.FromBlock(CarbonBlockOf({"  PVObject_CarbonBalance=pvCarbonBalance", "    System_Lifetime=long",
                                            "  End of PVObject pvCarbonBalance"}))
                   .IsEmpty());
}

TEST_F(CarbonBalanceTest, OlderFieldPairLayout) {
  const TOpaqueBlock in = CarbonBlockOf(
      {"  PVObject_CarbonBalance=pvCarbonBalance", "    Flags=$00",
       "TCarbonBalance;Start;System_Lifetime;25;LCE_Grid_Selection;Country_IEA;LCE_System_Selection;Detailed;",
       "Modules_EstimateLce;True;Supports_EstimateLce;T;Modules_Unit;kWp;Inverters_Unit;kWp;",
       "Key_CO2_Emission_Dict;Nowhere;Key_Fractions_Dict;Mixland;",
       "LCE_Grid_Comment;Start;Line;a[separator]b;LCE_Grid_Comment;End;",
       "Custom_Fractions;TEnergyMixSet;TEnergyMixSet;Start;Wind;0.5;TEnergyMixSet;End;",
       "Unknown;1;TCarbonBalance;End;", "  End of PVObject pvCarbonBalance"});
  TCarbonBalance c;
  c.Key_CO2_Emission_Dict = "Testland";
  ASSERT_TRUE(c.FromBlock(in).IsEmpty());
  EXPECT_EQ(c.SystemLifetime, 25);
  EXPECT_EQ(c.LCE_Grid_Selection, lcegridCountry);
  EXPECT_EQ(c.LCE_System_Selection, lcesysDetailed);
  EXPECT_FALSE(c.Items[liModules].EstimateLce);  // only "T" is true
  EXPECT_TRUE(c.Items[liSupports].EstimateLce);
  EXPECT_EQ(c.Items[liModules].Unit, uikWp);
  EXPECT_EQ(c.Items[liInverters].Unit, uikWac);
  EXPECT_EQ(c.Key_CO2_Emission_Dict, "Testland");  // a country the table lacks is not taken
  EXPECT_EQ(c.Key_Fractions_Dict, "Mixland");
  ASSERT_EQ(c.LCE_Grid_Comment.size(), 1u);
  EXPECT_EQ(c.LCE_Grid_Comment[0], "a;b");
  EXPECT_EQ(c.Custom_Fractions.Values[3], 0.5);
}

// The older layout keeps the base object's tags before its pairs; a line there with nothing before its "=" is no
// tag, and kept it would be written once and dropped by the next read.
TEST_F(CarbonBalanceTest, OlderLayoutKeepsOnlyNamedTagsBeforeItsPairs) {
  const TOpaqueBlock in = CarbonBlockOf({"  PVObject_CarbonBalance=pvCarbonBalance", "    Flags=$00", " =$00",
                                         "    = 5", "    Later_Tag=7",
                                         "TCarbonBalance;Start;System_Lifetime;25;TCarbonBalance;End;",
                                         "  End of PVObject pvCarbonBalance"});
  TCarbonBalance c;
  ASSERT_TRUE(c.FromBlock(in).IsEmpty());
  const std::string once = CarbonText(c.ToBlock(2));
  EXPECT_NE(once.find("    Later_Tag=7\n"), std::string::npos);
  EXPECT_EQ(once.find("    =$00\n"), std::string::npos);
  TCarbonBalance again;
  ASSERT_TRUE(again.FromBlock(c.ToBlock(2)).IsEmpty());
  EXPECT_EQ(CarbonText(again.ToBlock(2)), once);
}

// A database list of the kind makes the empty balance of no variant and reads one from its file: the common tags
// into the object, the rest into the balance. A file of another kind gives no object.
TEST_F(CarbonBalanceTest, AListOfTheKindCreatesAndReadsTheBalance) {
  TListeObjetsPV list(nullptr, 10, 0, pvCarbonBalance);
  std::unique_ptr<TObjPV> obj;
  ASSERT_EQ(CreateListObjPV(list, obj).ErrCode, ecNone);
  const auto* empty = dynamic_cast<const TCarbonBalanceObj*>(obj.get());
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(empty->Balance.VCalculInfo, nullptr);
  EXPECT_DOUBLE_EQ(empty->Balance.SystemLifetime, 30);

  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("tarvik_carbon_obj_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  auto file = [&dir](const char* aName, std::initializer_list<const char*> aLines) {
    std::ofstream f(dir / aName, std::ios::binary);
    for (const char* l : aLines) f << l << "\r\n";
    return (dir / aName).string();
  };
  const std::string good = file("Roof.txt", {"PVObject_CarbonBalance=pvCarbonBalance", "  Comment=Roof balance",
                                             "  Version=7.0.0", "  Flags=$05", "  System_Lifetime=25",
                                             "  Custom_LCE_Grid=420", "End of PVObject pvCarbonBalance"});
  const std::string other = file("Other.txt", {"PVObject_AgingResult=pvAgingResult", "  SimCount=0",
                                               "End of PVObject pvAgingResult"});
  const std::string cut = file("Cut.txt", {"PVObject_CarbonBalance=pvCarbonBalance", "  System_Lifetime=25"});
  tErrorRec rec = ReadObjPV(list, good, obj);
  EXPECT_FALSE(rec.HasErrorOrWarning()) << rec.EMessage;
  const auto* read = dynamic_cast<const TCarbonBalanceObj*>(obj.get());
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->Comment, "Roof balance");
  EXPECT_TRUE(read->GetVersion().Equals(7, 0, 0));
  EXPECT_EQ(read->Calcul, 5u);
  EXPECT_DOUBLE_EQ(read->Balance.SystemLifetime, 25);
  EXPECT_DOUBLE_EQ(read->Balance.Custom_LCE_Grid, 420);
  for (const std::string& bad : {other, cut}) {
    rec = ReadObjPV(list, bad, obj);
    EXPECT_TRUE(rec.HasFatalError()) << bad;
    EXPECT_EQ(obj, nullptr) << bad;
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace tarvik
