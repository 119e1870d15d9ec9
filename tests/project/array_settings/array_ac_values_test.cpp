// The smallest MV and HV line sections at the reference currents, against the admissible currents of the
// standard sections (copper 13.5 x s^0.625 A, aluminium 10.5 x s^0.625 A); the system's options that the AC side
// takes (monthly power factors, auxiliary consumption).
#include <gtest/gtest.h>

#include "base/objects/obj_pv.h"
#include "project/array/main_array.h"
#include "project/array/sub_array.h"
#include "project/array_operation/ac_circuit.h"
#include "project/array_settings/array_ac_values.h"
#include "project/system/system.h"

namespace tarvik {
namespace {

TEST(ArrayACValues, SmallestLineSectionsAtReference) {
  struct Case {
    const char* what;
    bool grid, globalMV;
    int32_t nTransfos;
    double iMV, iHV;
    TWireMaterial metal;
    int32_t mv, hv;  // section numbers
  };
  const Case cases[] = {
      // 120 A over 2 transformers: 60 A each; copper 10 mm2 carries 56.9 A, 16 mm2 76.4 A: section 6 (16 mm2).
      // 150 A on the HV line: 35 mm2 carries 124 A, 50 mm2 156 A: section 9 (50 mm2).
      {"copper", true, true, 2, 120, 150, wmCopper, 6, 9},
      // Aluminium: 16 mm2 carries 59.4 A, 25 mm2 78.5 A: section 7; 70 mm2 carries 149 A, short of 150: 95 mm2, 11.
      {"aluminium", true, true, 2, 120, 150, wmAluminium, 7, 11},
      // A small current still asks for section 2 (2.5 mm2).
      {"small currents", true, true, 1, 5, 5, wmCopper, 2, 2},
      // No transformer: no MV line.
      {"no transformer", true, false, 0, 120, 150, wmCopper, 0, 9},
      {"not grid", false, true, 2, 120, 150, wmCopper, 0, 0},
  };
  for (const Case& c : cases) {
    TArrayAC a;
    a.IsGrid = c.grid;
    a.MVTransfoDefined = c.globalMV;
    a.MVNbTransfos = c.nTransfos;
    a.IAC_Ref_MV = c.iMV;
    a.IAC_Ref_HV = c.iHV;
    a.MVWireMetal = a.HVWireMetal = c.metal;
    EXPECT_EQ(MVWireNoSectMin_Ref(a), c.mv) << c.what;
    EXPECT_EQ(HVWireNoSectMin_Ref(a), c.hv) << c.what;
  }
}

// What an array sees of its variant: the system.
struct TSystemOfArray : TObjPV, TArrayVariantLinks {
  TSysteme* Sys = nullptr;
  TSystemOfArray() : TObjPV(pvVCalcul) {}
  TSysteme* SystemeObj() const override { return Sys; }
};

// The AC estimate of an hour counts the system's auxiliaries (40 W from 1 kW of output, 5 W per kW from 2 kW) on an
// array without any AC circuit: 90 W at 10 kW, 40 W at 1.5 kW, nothing at 0.5 kW or when the system has none.
TEST(ArrayACValues, TakesTheSystemsMonthlyPowerFactorsAndAuxiliaries) {
  struct Case {
    const char* what;
    bool monthly, aux;
    double pkW, losskW;
  };
  const Case cases[] = {
      {"both, full power", true, true, 10, 0.09},
      {"above the constant's threshold", false, true, 1.5, 0.04},
      {"below both thresholds", true, true, 0.5, 0},
      {"no auxiliaries", true, false, 10, 0},
  };
  for (const Case& c : cases) {
    TSysteme sys;
    sys.SetBit(kSysBitMonthlyPF, c.monthly);
    sys.SetBit(kSysBitAuxiliaries, c.aux);
    sys.AuxPower_Const = 40;
    sys.AuxPower_CThresh = 1;
    sys.AuxPower_Pout = 5;
    sys.AuxPower_PThresh = 2;
    TSystemOfArray links;
    links.Sys = &sys;
    TMainArray a;
    a.SetParentObj(&links);
    const TArrayAC ac = ArrayACValues(a);
    EXPECT_EQ(ac.UsesMonthlyPowerFactor, c.monthly) << c.what;
    EXPECT_NEAR(ac.CalculACLosses(c.pkW, 6), c.losskW, 1e-12) << c.what;
    a.SetParentObj(nullptr);
  }
}

// Without an inverter on its first sub-array, the array's reference keeps the inverter voltage it had.
TEST(ArrayACValues, TheInverterVoltageStandsWithoutAnInverter) {
  TSysteme sys;
  sys.SystemType = stGrid;
  TSystemOfArray links;
  links.Sys = &sys;
  TMainArray a;
  a.SetParentObj(&links);
  a.AddSubArray(std::make_unique<TSubArray>());
  ASSERT_EQ(a.SubArray(1)->UsedConverter(), nullptr);
  a.VAC_Inv = 400;
  (void)InitValuesAC_Ref(a);
  EXPECT_DOUBLE_EQ(a.VAC_Inv, 400);
  a.SetParentObj(nullptr);
}

}  // namespace
}  // namespace tarvik
