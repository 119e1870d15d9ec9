// The hourly routines of a stand-alone system's battery and controller allocate nothing: the SOC step, the
// voltage law, self-discharge and wear, the SOC of a voltage, the threshold searches, and the controller's
// status machine with the crossing time of a switch.
#include <gtest/gtest.h>

#include <cmath>

#include "components/storage/battery.h"
#include "components/storage/sa_controller.h"
#include "components/storage/storage_fakes.h"
#include "hot_paths/allocation_counter.h"

namespace tarvik {
namespace {

using testing_alloc::AllocationsOfThisThread;

// Calls f twice and counts the second call alone, so buffers and tables set up on first use are
// left out. State that f captures by reference therefore advances twice, once before the count
// starts.
template <class F>
long AllocationsOf(F&& f) {
  f();
  const long before = AllocationsOfThisThread();
  f();
  return AllocationsOfThisThread() - before;
}

TEST(HourlyRoutines, BatteryStepAllocatesNothing) {
  TBattery b;
  b.CapacityMode = cmLastDischAver;
  b.LastDischCapacity = b.CapNomC10;
  double sum = 0;
  const long n = AllocationsOf([&] {
    // Declared inside the lambda, so the warm-up and the counted run start from the same charge
    // and take the same path.
    double soc = 0.7;
    for (double i : {25.0, 8.0, 0.0, -3.0, -12.0, -30.0}) {
      for (double t : {-5.0, 20.0, 40.0}) {
        soc = b.SOC_SelfDischOneHour(soc, t);
        TBattVoltOutputs o;
        // VBattCell has to run before the SOC step and the gassing mass, because it fills o.IGass,
        // which both of them take.
        sum += b.VBattCell(i, t, soc, &o);
        const double next = b.GetSOCNextGlob(cmCapaEff, soc, i, t, o.IGass, 1, true);
        sum += b.CycleWear(soc, next) + b.StaticWear(1, t) + b.GassingMass(o.IGass, t);
        sum += b.CapacityEffCell(i, t) + b.IChargeBalance(soc, next, i, t, 1);
        soc = next;
      }
    }
    sum += b.GetSOC(6 * b.VBattCell(-5, 20, 0.6), -5, 20, 6);
  });
  EXPECT_EQ(n, 0);
  // Adding each result to sum keeps the calls in use, and one NaN or infinity among them would
  // still show here.
  EXPECT_TRUE(std::isfinite(sum));
}

TEST(HourlyRoutines, ControllerStatusAndSearchesAllocateNothing) {
  storage_test::FakeSystem system;
  storage_test::FakeArray array;
  storage_test::FakeSubArray subArray;
  TSAController c;
  TBattery b;
  // The fakes, the battery and the controller are linked by address, so they are all declared in
  // this scope and outlive the calls below.
  array.SubArrays = {&subArray};
  system.Array = &array;
  subArray.Controller = &c;
  b.SetParentObj(&system);
  c.SetAssociatedBattery(&b);
  c.SetBit(kRegBitUsesBackUp, true);
  double sum = 0;
  for (bool socMode : {true, false}) {
    c.SetBit(kRegBitUsesSOC, socMode);
    c.SetBit(kRegBitSpecSOC, socMode);
    (void)c.SetDefaultThresholds(btPb_Sealed_AGM);
    // The same six cells as the factor 6 that turns the cell voltage into v below.
    c.NBattElemR = 6;
    const long n = AllocationsOf([&] {
      // The charge falls from 0.95 to 0.1 and rises again, so thresholds can be met from either
      // side. The controller keeps its state from the warm-up run to the counted one.
      for (double soc : {0.95, 0.8, 0.5, 0.22, 0.1, 0.3, 0.6}) {
        const double v = 6 * b.VBattCell(-5, 25, soc);
        c.Transfer_StatusA(-1);
        // The crossing time is worked out only when SetStatus reports something other than 0, over
        // a made-up step ending at the present soc and v.
        if (c.SetStatus(v, 25, soc, true) != 0) {
          int32_t kind = 0;
          sum += c.ModifStatusTime(soc - 0.05, soc, v - 0.1, v, -5, 25, kind, 0);
        }
        sum += b.DurationToSOCLimits(1, soc, -10, 25, 0).X;
        sum += b.GetCurrentForSOC(1, soc, 1, 15, 25).X;
      }
    });
    EXPECT_EQ(n, 0) << (socMode ? "SOC thresholds" : "voltage thresholds");
  }
  EXPECT_TRUE(std::isfinite(sum));
}

}  // namespace
}  // namespace tarvik
