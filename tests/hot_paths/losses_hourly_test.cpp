// The spectral factor is computed every simulated hour: nothing allocated, from the factor of the model to the
// look-up in the hourly variables.
#include <gtest/gtest.h>

#include <cmath>

#include "hot_paths/allocation_counter.h"
#include "project/losses/spectral_correction.h"
#include "simvars/var_simul_list.h"

namespace tarvik {
namespace {

using testing_alloc::AllocationsOfThisThread;

TEST(HourlyRoutines, SpectralFactorAllocatesNothing) {
  TSpectralCorrection s;
  s.SetCoeffSet(scSiPoly);
  TVarSimulList vars;
  double sum = 0;
  auto hour = [&] {
    for (double am = 1.0; am < 6; am += 0.5)
      for (double w : {0.1, 1.0, 3.0}) sum += s.FirstSolarSpectCorr(w, am);
    const double f = s.CalculateSpectCorr(vars, 1.5);
    sum += std::isnan(f) ? 0.0 : f;
  };
  hour();
  const long before = AllocationsOfThisThread();
  hour();
  EXPECT_EQ(AllocationsOfThisThread() - before, 0);
  EXPECT_TRUE(std::isfinite(sum));
}

}  // namespace
}  // namespace tarvik
