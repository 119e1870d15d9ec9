// A sub-array object runs the hourly chain through the values filled from it: the array's maximum power point
// scales its module, and its inverter converts it.
#include "project/array_operation/sub_array_fill.h"

#include <gtest/gtest.h>

#include "base/objects/commercial.h"
#include "components/converters/grid_inverter.h"
#include "components/converters/optimizer.h"
#include "project/array/main_array.h"
#include "project/array/sub_array.h"
#include "project/array_operation/array_fixtures.h"
#include "project/array_operation/array_iv.h"
#include "project/array_operation/inverter_operation.h"
#include "project/vendor/array_parts.h"
#include "project/vendor/sungrow_rules.h"

namespace tarvik {
namespace {

TEST(SubArrayFill, ChainOfASubArrayObject) {
  TMainArray main;
  auto sa = std::make_unique<TSubArray>(&main);
  sa->PVModule = testing_array::Module400();
  sa->Inverter = testing_array::Inverter10kW();
  sa->NModSerie = 16;
  sa->NStringCh = 2;
  main.AddSubArray(std::move(sa));
  const TSubArray& s = *main.SubArray(1);
  TSubArrayModel m;
  FillSubArrayModel(s, m);
  EXPECT_EQ(m.Module, s.PVModule.get());
  EXPECT_EQ(m.Inverter, s.Inverter.get());
  EXPECT_EQ(m.NoSubArray, 1);
  EXPECT_EQ(m.NSubArrays, 1);
  m.HasSystem = true;  // no system around this array
  TSubArrayHour h;
  h.NStringChEff = h.NStrPerMPPTLow = 2;
  h.PNomAC_InMPPT = h.PNomAC_MPPTLow = h.PNomAC_MPPTHigh = 10;
  TArrayIV iv(m, h);
  const double p = iv.PMaxChamp(600, 40, 1, 1e-5, true);
  EXPECT_NEAR(p, 32 * s.PVModule->MppPoint(600, 40, 1, 1e-5).P, 1e-6);
  h.PArrMPPInv = h.PArrayInv = p;
  h.UArrayInv = h.VChMax;
  h.IArrayInv = h.IChMax;
  h.ArrayONInv = 1;
  const TDate noon{26, 6, 21, 12, 0, 0};
  EXPECT_NEAR(TInverterOperation(m, h).POutInverter(1, noon, 600, 600, 20, 40, 1e-5).RValue, 0.97 * p, 1e-6);
}

}  // namespace
}  // namespace tarvik

namespace tarvik {
namespace {

// The array's maximum power is that of all its modules: at STC, without wiring, the sum of the sub-arrays' module
// counts times the module's rated power; a sub-array without a module adds nothing.
TEST(SubArrayFill, ArrayMaximumPowerSumsItsSubArrays) {
  TMainArray main;
  for (const auto& [nSer, nStr] : {std::pair{16, 2}, std::pair{12, 3}}) {
    auto sa = std::make_unique<TSubArray>(&main);
    sa->PVModule = testing_array::Module400();
    sa->NModSerie = nSer;
    sa->NStringCh = nStr;
    main.AddSubArray(std::move(sa));
  }
  main.AddSubArray(std::make_unique<TSubArray>(&main));
  const double pNom = main.SubArray(1)->PVModule->PNom;
  EXPECT_NEAR(PMaxChamp(main, 1000, 25, 1, 1e-5, false), (32 + 36) * pNom, 0.01 * 68 * pNom);
  EXPECT_EQ(PMaxChamp(TMainArray(), 1000, 25, 1, 1e-5, false), 0.0);
}

// A Sungrow sub-array's hourly model takes its string voltage limit from the array's rules (the shipped line
// SG10RS;SP600S gives 600 V); a pair the rules do not allow, or an inverter of another maker, has none.
TEST(SubArrayFill, SungrowStringVoltageFromTheArraysRules) {
  RegisterArrayParts();
  TMainArray main;
  auto owned = std::make_unique<TSubArray>(&main);
  TSubArray& sa = *owned;
  main.AddSubArray(std::move(owned));
  sa.PVModule = testing_array::Module400();
  sa.NomFInverter = "Sungrow10.OND";
  sa.Inverter = testing_array::Inverter10kW();
  sa.NomFOptimizer = "Sungrow.OPT";
  sa.Optimizer = std::make_unique<TOptimizer>();
  sa.Optimizer->OptimizType = opSungrow;
  sa.OptimizerType = opSungrow;
  sa.SetCalculBit(sa_bits::kOptimizer, true);
  main.SGInverterList = CreateArrayPart(apSGInverterList, &main);
  ASSERT_NE(SungrowRules(main), nullptr);
  ASSERT_TRUE(SungrowRules(main)->ReadCSVFileFrom(std::string(TARVIK_SOURCE_DATA_DIR) + "/DataRO/Sungrow_Rules.csv")
                  .IsEmpty());
  const struct {
    const char* maker;
    const char* optimizer;
    double vMax;
  } cases[] = {{"Sungrow", "SP600S", 600}, {"Sungrow", "Other", 0}, {"Other", "SP600S", 0}};
  for (const auto& c : cases) {
    sa.Inverter->Commercial->Model = "SG10RS";
    sa.Inverter->Commercial->Manufacturer = c.maker;
    sa.Optimizer->Commercial->Model = c.optimizer;
    TSubArrayModel m;
    FillSubArrayModel(sa, m);
    EXPECT_DOUBLE_EQ(m.SGMaxVoltagePerString, c.vMax) << c.maker << " " << c.optimizer;
  }
}

}  // namespace
}  // namespace tarvik
