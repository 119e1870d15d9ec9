// Economic records of versions before 6.7.8 converted into the current evaluation: a tag block written by hand,
// and the binary record of an untagged grid variant (bytes built by hand) through the variant's legacy reader.
#include <gtest/gtest.h>

#include <string>

#include "../../common/legacy_bytes.h"
#include "project/economics/currencies.h"
#include "project/economics/eco_evaluation.h"
#include "util/core/runtime_env.h"
#include "project/economics/eco_fake_source.h"
#include "project/variant/legacy_blocks.h"
#include "util/files/dos_str.h"

namespace tarvik {
namespace {

// A variant of two sub-arrays of 10 and 6 modules on one inverter each, 8 batteries and 2 pumps.
class TLegacyEcoSource : public eco_test::TFakeEcoSource {
 public:
  double ComponentQuantity(tInvestmentCostIdent aIdent, int aSub) const override {
    switch (aIdent) {
      case invPVModule: return aSub == 0 ? 16 : aSub == 1 ? 10 : aSub == 2 ? 6 : 0;
      case invInverter: return aSub == 0 ? 2 : aSub <= 2 ? 1 : 0;
      case invBattery: return 8;
      case invPump: return 2;
      default: return 0;
    }
  }
  int NSubArrays() const override { return 2; }
  int NModuleTypes() const override { return ModuleTypes; }
  std::string ModuleModel(int aSub) const override { return "Model " + std::to_string(aSub); }
  int ModuleTypes = 1;
};

TOpaqueBlock LegacyBlock(const std::string& aBody) {
  TOpaqueBlock b;
  b.Lines.push_back("  EconomicEval=TEvalEconomique");
  std::string line;
  for (char c : aBody) {
    if (c == '\n') {
      b.Lines.push_back("    " + line);
      line.clear();
    } else {
      line += c;
    }
  }
  b.Lines.push_back("  End of TEvalEconomique");
  return b;
}

const TInvestmentCost* ItemOf(const TEcoEvaluation& e, tInvestmentCostIdent id, int nth = 1) {
  for (const auto& c : e.InvestmentCostList)
    if (c->CostIdent == id && --nth == 0) return c.get();
  return nullptr;
}

// A converted record is of a version before both tariff reforms: an hourly, peak or seasonal sale is a variable
// tariff, self-consumption is priced the same way, and the evaluation-wide depreciation is linear.
TEST(EcoLegacy, ConvertedTariffFlagsTakeTheFixesOfTheirAge) {
  struct Case {
    const char* Flags;
    tTariffType Type;
    bool HourlyPeak;
    bool Seasonal;
  };
  const Case cases[] = {
      {"", taFixed, false, false},
      {"TarifHourly=True\n", taVariable, true, false},
      {"TarifPeak=True\n", taVariable, true, false},
      {"TarifSeasonal=True\n", taVariable, false, true},
  };
  TLegacyEcoSource src;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Flags);
    TEcoEvaluation e(&src);
    ASSERT_FALSE(e.FromBlock(LegacyBlock(std::string(c.Flags) + "TarifValues=0.10\n"), TVersion(6, 5, 0))
                     .HasErrorOrWarning());
    EXPECT_EQ(e.SellingPriceType, c.Type);
    EXPECT_EQ(e.ConsumptionPriceType, c.Type);
    EXPECT_EQ(e.ConsumptionPriceHourlyPeak, c.HourlyPeak);
    EXPECT_EQ(e.ConsumptionPriceSeasonal, c.Seasonal);
    EXPECT_FALSE(e.ConsumptionPriceCsv);
    EXPECT_EQ(e.LegacyDepreciationType, deLinear);
  }
}

TEST(EcoLegacy, TariffsHoursMiscellaneousAndTaxOfAGridRecord) {
  TLegacyEcoSource src;
  TEcoEvaluation e(&src);
  const tErrorRec rec = e.FromBlock(LegacyBlock("PriceKind=ByPiece\n"
                                                "Currency=\xE2\x82\xAC\n"
                                                "Label2=Cables\n"
                                                "ModulePrice=200.00\n"
                                                "SupportsPrice=30.00\n"
                                                "InverterPrice=1500.00\n"
                                                "DiversePrice=0.00,150.00,0.00,0.00,80.00\n"
                                                "YearlyMaintenance=120.00\n"
                                                "InvestTaxRate=0.050\n"
                                                "TarifPeak=True\n"
                                                "TarifHour=1,2,3,4,1,1,1,2,2,2,2,2,2,2,2,2,2,2,2,2,1,1,1,1\n"
                                                "TarifValues=0.10,0.20,0.30,0.40,0.50,0.60\n"
                                                "TarifConsumption=0.15,0.25\n"),
                                    TVersion(6, 5, 0));
  ASSERT_FALSE(rec.HasErrorOrWarning()) << rec.EMessage << rec.EContext;
  EXPECT_EQ(e.Currency, "EUR");
  EXPECT_EQ(e.PriceKind, pkByPiece);
  // No start year and no project life stored: 0 and the record's 30 years.
  EXPECT_EQ(e.StartYear, 0);
  EXPECT_EQ(e.ProjectLife, 30);
  // Peak tariffs of class 2, off-peak of class 3 with TarifPeak.
  EXPECT_DOUBLE_EQ(e.SummerPeakSaleTariff, 0.2);
  EXPECT_DOUBLE_EQ(e.SummerOffPeakSaleTariff, 0.3);
  EXPECT_DOUBLE_EQ(e.WinterPeakSaleTariff, 0.5);
  EXPECT_DOUBLE_EQ(e.WinterOffPeakSaleTariff, 0.6);
  EXPECT_DOUBLE_EQ(e.SummerPeakConsumptionTariff, 0.25);
  EXPECT_DOUBLE_EQ(e.WinterOffPeakConsumptionTariff, 0.15);
  EXPECT_TRUE(e.SellingPriceHourlyPeak);
  // Codes 1, 2, 3, 4 are off-peak, peak, off-peak, peak.
  EXPECT_EQ(e.SellingHourType[0], 2);
  EXPECT_EQ(e.SellingHourType[1], 1);
  EXPECT_EQ(e.SellingHourType[2], 2);
  EXPECT_EQ(e.SellingHourType[3], 1);
  // One module type: the 16 modules of both sub-arrays as one sub-item beside the supports (an item with
  // sub-items counts them alone), 16 x 200 + 16 x 30.
  const TInvestmentCost* m = ItemOf(e, invPVModule);
  ASSERT_NE(m, nullptr);
  ASSERT_EQ(m->Subcosts.size(), 2u);
  EXPECT_EQ(m->Subcosts[0]->CostIdent, invPVModule);
  EXPECT_DOUBLE_EQ(m->Subcosts[0]->Quantity, 16);
  EXPECT_EQ(m->Subcosts[1]->CostIdent, invSupport);
  EXPECT_DOUBLE_EQ(m->Subcosts[1]->Quantity, 16);
  EXPECT_DOUBLE_EQ(m->Total(false), 3200 + 480);
  // The converted items carry their names, as the dialog would have given them.
  EXPECT_FALSE(m->Name.empty());
  EXPECT_EQ(m->Name, e.InvestmentCostName(invPVModule, ""));
  EXPECT_EQ(m->Subcosts[1]->Name, e.InvestmentCostName(invSupport, ""));
  // Both inverters: 2 x 1500.
  ASSERT_NE(ItemOf(e, invInverter), nullptr);
  EXPECT_DOUBLE_EQ(ItemOf(e, invInverter)->Total(false), 3000);
  const TInvestmentCost* misc1 = ItemOf(e, invMisc, 1);
  const TInvestmentCost* misc2 = ItemOf(e, invMisc, 2);
  ASSERT_NE(misc1, nullptr);
  ASSERT_NE(misc2, nullptr);
  EXPECT_EQ(misc1->Name, "Cables");
  EXPECT_DOUBLE_EQ(misc1->UnitPrice, 150);
  EXPECT_DOUBLE_EQ(misc2->UnitPrice, 80);
  const TInvestmentCost* tax = ItemOf(e, invTaxes);
  ASSERT_NE(tax, nullptr);
  EXPECT_EQ(e.InvestmentCostList.back().get(), tax);
  EXPECT_DOUBLE_EQ(tax->Total(false), 0.05 * (3200 + 480 + 3000 + 150 + 80));
  ASSERT_EQ(e.OperatingCostList.size(), 1u);
  EXPECT_EQ(e.OperatingCostList[0]->CostIdent, opeMaintenance);
  EXPECT_EQ(e.OperatingCostList[0]->Name, e.OperatingCostName(opeMaintenance, ""));
  EXPECT_DOUBLE_EQ(e.OperatingCostList[0]->Total(), 120);
  // Without TarifPeak the off-peak tariffs are those of class 1.
  TEcoEvaluation flat(&src);
  ASSERT_FALSE(flat.FromBlock(LegacyBlock("TarifValues=0.10,0.20,0.30,0.40,0.50,0.60\n"), TVersion(6, 5, 0))
                   .HasErrorOrWarning());
  EXPECT_DOUBLE_EQ(flat.SummerOffPeakSaleTariff, 0.1);
  EXPECT_DOUBLE_EQ(flat.WinterOffPeakSaleTariff, 0.4);
  EXPECT_DOUBLE_EQ(flat.PumpsLifeTime, 5);
  // A record without fuel price or pump lifetime takes those of the program's parameters.
  SetHiddenParamReader([](TParamIdent id, double def) {
    return id == pi_PumpLifeTime ? 8.0 : id == pi_FuelPrice ? 2.0 : def;
  });
  TEcoEvaluation param(&src);
  const tErrorRec prec = param.FromBlock(LegacyBlock("TarifValues=0.10\n"), TVersion(6, 5, 0));
  SetHiddenParamReader(nullptr);
  ASSERT_FALSE(prec.HasErrorOrWarning());
  EXPECT_DOUBLE_EQ(param.PumpsLifeTime, 8);
  const double f = ProgramCurrencies().EUROFactor;
  EXPECT_DOUBLE_EQ(param.FuelPricePerLiter, f != 0 ? 2.0 / f : 2.0);
}

TEST(EcoLegacy, SubArrayModulesDCGridCouplingAndAnUnreadableValue) {
  TLegacyEcoSource src;
  src.ModuleTypes = 2;
  src.Kind = stDCGrid;
  TEcoEvaluation e(&src);
  ASSERT_FALSE(e.FromBlock(LegacyBlock("ModulePrice=200\nInverterPrice=900\nPVModulePriceSubF=210,190\n"),
                           TVersion(6, 0, 0))
                   .HasErrorOrWarning());
  const TInvestmentCost* m = ItemOf(e, invPVModule);
  ASSERT_NE(m, nullptr);
  ASSERT_EQ(m->Subcosts.size(), 2u);
  EXPECT_EQ(m->Subcosts[1]->Name, "Model 2");
  EXPECT_EQ(m->Subcosts[1]->SubFieldNb, 2);
  EXPECT_DOUBLE_EQ(m->Subcosts[1]->Quantity, 6);
  EXPECT_DOUBLE_EQ(m->Subcosts[1]->UnitPrice, 190);
  // A DC grid's inverter price is a power coupling device of quantity 1.
  EXPECT_EQ(ItemOf(e, invInverter), nullptr);
  const TInvestmentCost* c = ItemOf(e, invPowerCouplingDevice);
  ASSERT_NE(c, nullptr);
  EXPECT_DOUBLE_EQ(c->Total(false), 900);
  // A value that cannot be read converts nothing.
  TEcoEvaluation bad(&src);
  EXPECT_TRUE(bad.FromBlock(LegacyBlock("ModulePrice=two hundred\n"), TVersion(6, 0, 0)).HasErrorOrWarning());
  EXPECT_TRUE(bad.InvestmentCostList.empty());
}

// The binary record of an untagged grid variant of version 5.0.0 (two sub-arrays, prices, tariffs), read by the
// variant's legacy reader into its block and converted.
TEST(EcoLegacy, BinaryRecordOfAnUntaggedGridVariant) {
  using namespace tarvik_testing::legacy;
  std::string s = U8(2) + U8(0) + ShortStr("\x80", 5);  // by piece; the euro sign of code page 1252
  for (const char* l : {"", "Cables", "", "Transport", "Engineering"}) s += ShortStr(l, 30);
  s += U8(0);
  auto reals = [](std::initializer_list<double> v) {
    std::string r;
    for (double x : v) r += Real48(x);
    return r;
  };
  // Module 250, supports 40, inverter 1200, settings 150; miscellaneous 0 150 0 0 80; incentive 500, maintenance
  // 120; fuel 1.25, tax rate 0.0625, paying-off 20, interest 0.5, pump life 5.
  s += reals({250, 40, 1200, 0, 150, 0, 0, 0, 0, 0, 230, 0, 150, 0, 0, 80, 0, 500, 120, 0, 0, 0, 0, 0, 0, 0, 0, 1.25,
              0.0625, 20, 0.5, 5});
  s += reals({240, 260, 0, 0, 0, 0, 0, 0}) + reals({1, 1, 0, 0, 0, 0, 0, 0}) + reals({1100, 1300, 0, 0, 0, 0, 0, 0}) +
       reals({1, 1, 0, 0, 0, 0, 0, 0});
  s += Bytes({1, 1, 0, 1, 0, 0, 0, 0});  // defined, printed, peak
  for (int h = 0; h < 24; ++h) s += U8(h < 7 ? 1 : h < 20 ? 2 : 3);
  for (int m = 1; m <= 12; ++m) s += U8(m >= 4 && m <= 9 ? 1 : 2);
  s += Bytes({10, 25, 15, 0});  // start year 10, 25 years, 15 years of warranty
  s += reals({0.125, 0.25, 0.375, 0.5, 0.625, 0.75, 0.125, 0.25, 100, 0.25, 0.5, 0.125, 0.375, 0, 0, 0});
  s += CLN();
  auto in = TDOSStr::FromBytes(s);
  TOpaqueBlock block;
  ASSERT_TRUE(ReadLegacyEcoEvaluationAsBlock(*in, TVersion(5, 0, 0), stGrid, 2, 2, block).IsEmpty());
  TLegacyEcoSource src;
  TEcoEvaluation e(&src);
  const tErrorRec rec = e.FromBlock(block, TVersion(5, 0, 0));
  ASSERT_FALSE(rec.HasErrorOrWarning()) << rec.EMessage << rec.EContext;
  EXPECT_EQ(e.Currency, "EUR");
  EXPECT_EQ(e.ProjectLife, 25);
  EXPECT_EQ(e.StartYear, 10);
  EXPECT_EQ(e.Warranty_Duration, 15);
  EXPECT_DOUBLE_EQ(e.Subsidies, 500);
  EXPECT_TRUE(e.PrintFinancial);
  EXPECT_DOUBLE_EQ(e.SummerPeakSaleTariff, 0.25);
  EXPECT_DOUBLE_EQ(e.SummerOffPeakSaleTariff, 0.38);  // the block keeps tariffs with 2 decimals
  EXPECT_DOUBLE_EQ(e.ConnectionTax, 100);
  EXPECT_DOUBLE_EQ(e.SaleDrop_AfterWarr, 0.5);
  ASSERT_NE(ItemOf(e, invPVModule), nullptr);
  EXPECT_DOUBLE_EQ(ItemOf(e, invPVModule)->Total(false), 16 * 250 + 16 * 40);
  ASSERT_NE(ItemOf(e, invInverter), nullptr);
  EXPECT_DOUBLE_EQ(ItemOf(e, invInverter)->Total(false), 2 * 1200);
  ASSERT_NE(ItemOf(e, invSettings), nullptr);
  const TInvestmentCost* tax = ItemOf(e, invTaxes);
  ASSERT_NE(tax, nullptr);
  // The rate as the block keeps it (3 decimals): 0.063.
  EXPECT_NEAR(tax->Total(false), 0.063 * (4000 + 640 + 2400 + 150 + 150 + 80), 1e-9);
  // The converted evaluation is written in the current form and reads back equal.
  const TOpaqueBlock out = e.ToBlock(2, false);
  TEcoEvaluation back(&src);
  ASSERT_FALSE(back.FromBlock(out, TVersion(8, 0, 0)).HasFatalError());
  // (The depreciation settings of items of the older forms are not part of the current form.)
  back.LegacyDepreciationType = e.LegacyDepreciationType;
  back.LegacyDepreciationDuration = e.LegacyDepreciationDuration;
  EXPECT_EQ(back.IsEqual(&e), 0u);
}

}  // namespace
}  // namespace tarvik
