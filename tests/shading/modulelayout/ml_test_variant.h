#pragma once
// What the module layout's scene tests share: the grid variant they start from (one sub-array of strings of a
// generic module, three diodes along its length, cells in one column, on generic inverters; each test then gives
// it its plane and scene), and the fixture that stamps the files they write with the program's own version.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "base/environment/app_version.h"

#include "components/converters/grid_inverter.h"
#include "components/pv_module/pv_module.h"
#include "project/array/main_array.h"
#include "project/array/sub_array.h"
#include "project/project/project.h"
#include "project/variant/vcalcul.h"

namespace tarvik::ml_test {

struct TMLTestArray {
  double PNom = 400;        // W
  double Length = 2.0;      // m, the module's long side
  double Width = 1.0;       // m
  int32_t NSerie = 8;       // modules in a string
  int32_t NStrings = 1;
  int32_t NInverters = 1;
};

inline std::unique_ptr<TVCalcul> MLTestGridVariant(const TMLTestArray& aArray) {
  auto v = std::make_unique<TVCalcul>(std::make_shared<TProjet>(false));
  TSubArray& sa = *v->GetMainArray()->SubArray(1);
  sa.NomFPann = "Module.PAN";
  sa.PVModule = std::make_unique<TPVModule>();
  sa.PVModule->PNom = aArray.PNom;
  sa.PVModule->LongApp = aArray.Length;
  sa.PVModule->LargApp = aArray.Width;
  sa.PVModule->NDiode = 3;
  sa.PVModule->NCelP = 1;
  sa.PVModule->SubModLayout = slInLength;
  sa.PVModule->SetParentObj(&sa);
  sa.NomFInverter = "Inverter.OND";
  sa.Inverter = std::make_unique<TGridInverter>();
  sa.Inverter->SetParentObj(&sa);
  sa.NModSerie = aArray.NSerie;
  sa.NStringCh = aArray.NStrings;
  sa.NInverter = aArray.NInverters;
  sa.NoOrientation = 1;
  return v;
}

// Files are stamped with the program's own version, as the program does.
class TMLVersionStampedTest : public ::testing::Test {
 protected:
  void SetUp() override { SetRuntimeVersion(kAppVersion); }
  void TearDown() override { SetRuntimeVersion(fSaved); }
  TVersion fSaved = RuntimeVersion();
};

}  // namespace tarvik::ml_test
