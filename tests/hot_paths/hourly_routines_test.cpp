// The routines a simulation calls every hour for every sub-array must not allocate: thousands of sub-array hours
// a year, in parallel threads, would otherwise contend on the allocator. Each routine is set up and called once
// (first use may build caches), then called over a spread of conditions with the allocation count watched.
#include <gtest/gtest.h>

#include <cmath>

#include "base/objects/obj_pv.h"
#include "components/converters/converter.h"
#include "components/pv_module/iam.h"
#include "components/pv_module/pv_module.h"
#include "components/test_modules.h"
#include "hot_paths/allocation_counter.h"

namespace tarvik {
namespace {

using testing_alloc::AllocationsOfThisThread;

// The allocations made by f, called after one warming call.
template <class F>
long AllocationsOf(F&& f) {
  f();
  const long before = AllocationsOfThisThread();
  f();
  return AllocationsOfThisThread() - before;
}

// Where the guard's own allocation goes: a volatile pointer is stored and read back, so the optimiser can neither
// drop the new/delete pair nor fold it away (it does in Release when the pointer stays local).
double* volatile gEscapedAllocation = nullptr;

TEST(HourlyRoutines, CounterSeesAnAllocation) {
  // Guards the guard: a routine that allocates is counted, whatever the build's optimisation.
  EXPECT_GE(AllocationsOf([] {
              gEscapedAllocation = new double(1);
              delete gEscapedAllocation;
              gEscapedAllocation = nullptr;
            }),
            1);
}

TEST(HourlyRoutines, OneDiodeModelAllocatesNothing) {
  TPVModule m;
  testing_modules::Fill400WpModule(m);
  ASSERT_FALSE(m.CalculModele(false, true, false).HasFatalError());
  double sum = 0;
  const long n = AllocationsOf([&] {
    for (double g : {5.0, 50.0, 200.0, 600.0, 1000.0, 1250.0}) {
      for (double t : {-20.0, 10.0, 25.0, 45.0, 75.0}) {
        sum += m.PMaxPV(g, t, 1, 1e-5);
        sum += m.CaractI(g, t, 0.5 * m.VMax, 1, 1e-6);
        sum += m.CaractV(g, t, 0.5 * m.IMax, 1, 1e-5);
        sum += m.CaractV(g, t, -2.0 * m.ISC, 1, 1e-5);  // reverse side, bypass diodes
        sum += m.TempModule(g, t, 29, 2, 0);
      }
    }
  });
  EXPECT_EQ(n, 0);
  EXPECT_TRUE(std::isfinite(sum));
}

TEST(HourlyRoutines, IncidenceAngleModifierAllocatesNothing) {
  for (tIAMMode mode : {imAshrae, imFresnelSmooth, imFresnelAR, imSandia, imUserProfile}) {
    TIAM iam;
    iam.IAMMode = mode;
    iam.InitProfil();
    double sum = 0;
    const long n = AllocationsOf([&] {
      for (int deg = 0; deg <= 90; deg += 5) sum += iam.FacteurIAM(deg * 0.017453292519943295);
    });
    EXPECT_EQ(n, 0) << static_cast<int>(mode);
    EXPECT_TRUE(std::isfinite(sum));
  }
}

TEST(HourlyRoutines, ConverterAllocatesNothing) {
  TObjPV owner{pvGInverter, nullptr};
  TConverter conv{&owner};
  conv.PNomConv = 5;
  conv.PThresh = 20;
  conv.VMppMin = 200;
  conv.VMPPMax = 600;
  conv.VAbsMax = 800;
  conv.EfficMax = 97.5;
  conv.EfficEuro = 96.8;
  ASSERT_FALSE(conv.SetAutoProfile(0, false).HasFatalError());
  double sum = 0;
  const long n = AllocationsOf([&] {
    for (double p = 0; p <= 6000; p += 250) {
      sum += conv.POutBrute(p, conv.CompPMax, 350, 0);
      sum += conv.PInBrute(0.9 * p, conv.CompPMax, 350, 0);
    }
  });
  EXPECT_EQ(n, 0);
  EXPECT_GT(sum, 0);
}

TEST(HourlyRoutines, ThreeCurveConverterAllocatesNothing) {
  TObjPV owner{pvGInverter, nullptr};
  owner.Calcul |= 1u << kConvBit3Voltages;
  TConverter conv{&owner};
  conv.PNomConv = 5;
  conv.VMppMin = 200;
  conv.VMPPMax = 600;
  for (int n = 1; n <= 3; ++n) {
    TProfile* p = conv.NewVoltageProfile(n);
    p->AddPoint(20, 0);
    p->AddPoint(6000, 6000 * (0.93 + 0.01 * n));
    ASSERT_TRUE(p->Compile(141));
    conv.VNomEff[static_cast<size_t>(n)] = 150.0 * (n + 1);
  }
  double sum = 0;
  const long n = AllocationsOf([&] {
    for (double v = 200; v <= 700; v += 50)
      for (double p = 0; p <= 6000; p += 500) {
        sum += conv.POutBrute(p, clNone, v, 0);
        sum += conv.PInBrute(0.9 * p, clNone, v, 0);
      }
  });
  EXPECT_EQ(n, 0);
  EXPECT_GT(sum, 0);
}

}  // namespace
}  // namespace tarvik
