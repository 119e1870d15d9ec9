// The stand-alone hour runs every simulated hour: nothing allocated once set up, for an array directly on the
// battery and behind a converter, by day and by night, across a controller switching.
#include <gtest/gtest.h>

#include "components/storage/battery.h"
#include "components/storage/sa_controller.h"
#include "hot_paths/allocation_counter.h"
#include "simulation/engine/standalone_fixture.h"

namespace tarvik {
namespace {

using testing_alloc::AllocationsOfThisThread;
using namespace standalone_test;

TEST(HourlyRoutines, StandAloneHourAllocatesNothing) {
  for (bool converter : {false, true}) {
    TYearOwner owner;
    TVarSimulList list{&owner};
    AddStandAloneVariables(list);
    TBattery batt;
    batt.Category = bcBatteryModule;
    batt.NCellSerie = 6;
    batt.SOC = 0.5;
    TSAController ctrl;
    // A series regulator: without the converter the array is on the battery.
    ctrl.RegTechnol = rtSerTrans;
    ctrl.SetBit(kRegBitUsesSOC, true);
    ctrl.SOCChDecl = 0.55;
    ctrl.SOCChEncl = 0.5;
    ctrl.SOCDechDecl = 0.3;
    ctrl.SOCDechEncl = 0.4;
    ctrl.Status.ChampPVON = ctrl.Status.DechargeON = true;
    ctrl.SetMPPT(converter);
    TBatteryPack pack;
    pack.Batterie = &batt;
    pack.NBattSerie = 2;
    TStandAloneSubArray sub[1];
    sub[0].Controller = &ctrl;
    TFixedChain chain(list);
    sub[0].Array = &chain.array;
    chain.POutConv = converter ? 300 : 0;
    TStandAloneStep step(list, pack, sub, &chain);
    TStandAloneHour hour;
    hour.E_Load = 0.5;
    hour.Date = TDate{23, 6, 10, 0, 0, 0};
    // A first day: the first occurrence of a diagnostic is logged, the others only counted.
    auto day = [&] {
      for (int h = 0; h < 24; ++h) {
        hour.Date.Hour = h;
        chain.G = (h > 6 && h < 18) ? 900 : 0;
        step.CalculStandAloneSystem(hour);
      }
    };
    day();
    const long before = AllocationsOfThisThread();
    day();
    day();
    EXPECT_EQ(AllocationsOfThisThread() - before, 0) << converter;
  }
}

}  // namespace
}  // namespace tarvik
