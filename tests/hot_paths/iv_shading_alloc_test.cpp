// The shaded-module sums run for every string and inverter input of a module layout each hour: once the curves
// have reached their size, a series sum, a parallel sum and a string found in the configuration cache allocate
// nothing.
#include <gtest/gtest.h>

#include <string>

#include "common/test_paths.h"
#include "components/iv_shading/pv_module_shd.h"
#include "hot_paths/allocation_counter.h"

namespace tarvik {
namespace {

using testing_alloc::AllocationsOfThisThread;

class TIVAllocCircuit : public TShdInvCircuitView {
 public:
  int32_t NModSerie() const override { return 20; }
  int32_t NSubModShdStr(int32_t aString, int32_t aNCorners) const override {
    if (aNCorners < 0) return aString == 1 ? 3 : 0;
    if (aString == 1) return aNCorners == 0 ? 57 : aNCorners == 4 ? 0 : 1;
    return aNCorners == 0 ? 60 : 0;
  }
  const TShdModuleView* ModuleInv(int32_t, int32_t) const override { return nullptr; }
};

TEST(IVShadingAllocation, SumsAndCachedStringsAllocateNothing) {
  TPVModule m;
  ASSERT_EQ(m.ReadObjet(std::string(TARVIK_SOURCE_DATA_DIR) + "/DataRO/Demo/PVModules/Tarvik_TarvikDemo330M.pan"), 0);
  TPVModuleShd shd;
  shd.CopyInstShd(m, msModLayout);
  ASSERT_TRUE(shd.SetMain_IVProfiles(900, 120, 40, 1, msModLayout).HasNoErrorOrWarning());
  TProfile str(1, 60), arr(1, 60);
  auto sums = [&] {
    str.RAZTableC(0);
    shd.AddSerie(shd.ShdSubModuleProfile(0), &str, 57, 0, 0);
    for (int k = 1; k <= 3; ++k) shd.AddSerie(shd.ShdSubModuleProfile(k), &str, 1, 0, 0);
    shd.AddParall(&str, &arr, 1, 1, 20, 0, 0);
    shd.AddParall(&str, &arr, 2, 2, 20, 0, 0);
  };
  TIVAllocCircuit circuit;
  auto input = [&] {
    shd.SetMain_IVProfiles(900.2, 120, 40, 1, msModLayout);
    shd.SetShdArray_IVProfile(nullptr, circuit, 1, 2);
  };
  sums();
  input();
  const long before = AllocationsOfThisThread();
  sums();
  EXPECT_EQ(AllocationsOfThisThread() - before, 0);
  const long between = AllocationsOfThisThread();
  input();
  EXPECT_EQ(AllocationsOfThisThread() - between, 0);
  EXPECT_GT(shd.ShdArray_IVProfile->NPtsEff, 10);
}

}  // namespace
}  // namespace tarvik
