#pragma once
// An array of sub-arrays of the demo module (400 W, Vmp 41.2 V, Imp 9.71 A) with a grid inverter each, and the
// mismatch study on one of them.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/objects/obj_pv.h"
#include "components/converters/grid_inverter.h"
#include "components/pv_module/pv_module.h"
#include "project/array/main_array.h"
#include "project/array/sub_array.h"
#include "tools/mismatch/mismatch_strings.h"

namespace tarvik::test {

inline std::unique_ptr<TPVModule> MismDemoModule() {
  std::unique_ptr<TObjPV> m;
  const std::string file = std::string(TARVIK_SOURCE_DATA_DIR) + "/DataRO/Demo/PVModules/Tarvik_TarvikDemo400M.pan";
  EXPECT_EQ(ReadObjetPV(pvModule, file, m).ErrCode, ecNone);
  return std::unique_ptr<TPVModule>(dynamic_cast<TPVModule*>(m.release()));
}

// A sub-array of nSer x nStr demo modules on nMPPT inputs of a grid inverter (none when nMPPT is 0).
inline TSubArray* AddMismSubArray(TMainArray& aArray, int nSer, int nStr, int nMPPT) {
  auto sa = std::make_unique<TSubArray>(&aArray);
  sa->PVModule = MismDemoModule();
  sa->NModSerie = nSer;
  sa->NStringCh = nStr;
  sa->NInvMPPT = std::max(nMPPT, 1);
  if (nMPPT > 0) sa->Inverter = std::make_unique<TGridInverter>();
  TSubArray* raw = sa.get();
  aArray.AddSubArray(std::move(sa));
  return raw;
}

// Each string's outline a strip whose length gives its wire the resistance asked (mΩ), from an inverter at the
// plan's origin.
inline void SetMismStringResistances(TMismatchStrings& bStudy, const std::vector<double>& aResMilli) {
  const double perMetre = bStudy.StringWireSpecRes();
  for (size_t k = 0; k < aResMilli.size(); ++k) {
    TPoly2D& p = bStudy.ModuleStrings[k]->Sommets;
    p.FreeAll();
    p.AddXY(0, 0);
    p.AddXY(aResMilli[k] / perMetre, 0);
    p.AddXY(aResMilli[k] / perMetre, 1);
    p.AddXY(0, 1);
  }
}

}  // namespace tarvik::test
