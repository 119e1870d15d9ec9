// The quick yearly production estimate of a variant, against hand figures: the site's monthly values on a
// horizontal plane, the array's power, the wiring loss of the demo array, and the system's factor.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "base/environment/app_version.h"
#include "components/pv_module/iam.h"
#include "components/pv_module/pv_module.h"
#include "project/array/main_array.h"
#include "project/array/sub_array.h"
#include "project/project/project.h"
#include "project/system/system.h"
#include "project/variant/en_incidente.h"
#include "project/variant/vcalcul.h"
#include "site/geo_site.h"
#include "util/core/runtime_env.h"
#include "util/files/dos_str.h"

namespace tarvik {
namespace {

constexpr double kDeg = 0.017453292519943295;
// Monthly global and diffuse horizontal irradiation (MJ/m2): 6010 MJ/m2 = 1669.4 kWh/m2 in the year.
constexpr double kGlob[13] = {0, 300, 370, 520, 620, 690, 700, 690, 620, 510, 420, 310, 260};
constexpr double kDiff[13] = {0, 120, 150, 200, 240, 270, 280, 270, 240, 190, 150, 120, 110};
constexpr double kYearKWh = 6010 / 3.6;

// A variant on a horizontal plane of a site with those months, whose sub-array 1 holds 15 modules of 400 W
// (6 kWp) whose incidence modifier loses nothing.
std::unique_ptr<TVCalcul> HorizontalVariant() {
  auto prj = std::make_shared<TProjet>(false);
  TGeoSite& site = prj->SitePrj;
  site.SiteName = "Testville";
  site.Latitude = 36.1 * kDeg;
  site.Longitude = 0;
  site.TimeZone = 0;
  site.HLeg = false;
  for (int m = 1; m <= 12; ++m) {
    site.GlobalM[m] = kGlob[m];
    site.DiffusM[m] = kDiff[m];
  }
  site.SetSiteOption(lgoGlobMDef, true);
  site.SetSiteOption(lgoDiffusMDef, true);
  auto v = std::make_unique<TVCalcul>(prj);
  TPlanCapteurs& pc = *v->fLegacyEnIncidente->PlanCapteurs;
  pc.FieldType = ftFixedPlane;
  pc.InclPlR = pc.InclPlMulti[1] = 0;
  pc.AzPlR = pc.AzimPlMulti[1] = 0;
  TSubArray& sa = *v->MainArray()->SubArray(1);
  sa.PVModule = std::make_unique<TPVModule>();
  sa.PVModule->PNom = 400;
  sa.NModSerie = 15;
  sa.NStringCh = 1;
  sa.IAM = std::make_unique<TIAM>();
  sa.IAM->B0_IAM = 0;
  v->Systeme->SystemType = stGrid;
  return v;
}

TEST(VariantProduction, ModesAndSystemsOnAHorizontalPlane) {
  auto v = HorizontalVariant();
  // The plane receives the site's year; only the sun within 4.6 degrees of the horizon is lost to the modifier.
  const double h = v->PreCalculProduction(1, 1);
  EXPECT_NEAR(h, kYearKWh, 0.015 * kYearKWh);
  EXPECT_LE(h, kYearKWh * 1.001);
  // 6 kWp with 10 % of array losses and no wiring given by a module file.
  EXPECT_NEAR(v->PreCalculProduction(2, 1), h * 6.0 * 0.9, 1e-9 * h);
  struct Case {
    tSystemType System;
    double Factor;
  } const cases[] = {{stGrid, 0.92}, {stDCGrid, 0.95}, {stBattery, 0.8}, {stPumping, 0.0}};
  for (const Case& c : cases) {
    v->Systeme->SystemType = c.System;
    EXPECT_NEAR(v->PreCalculProduction(3, 1), h * 6.0 * 0.9 * c.Factor, 1e-9 * h) << static_cast<int>(c.System);
    EXPECT_NEAR(v->PreCalculProduction(3, 0), h * 6.0 * 0.9 * c.Factor, 1e-9 * h) << "one sub-array";
  }
  EXPECT_EQ(v->PreCalculProduction(4, 1), 0.0);
  EXPECT_EQ(v->PreCalculProduction(2, 2), 0.0) << "no such sub-array";
  EXPECT_EQ(v->PreCalculProduction(2, -1), 0.0);
  EXPECT_EQ(v->PreCalculProduction(0, 1), 0.0);

  // A second sub-array of half the power: the sum over the array, and the last one asked stays selected.
  v->Systeme->SystemType = stGrid;
  auto second = std::make_unique<TSubArray>(v->MainArray());
  second->PVModule = std::make_unique<TPVModule>();
  second->PVModule->PNom = 300;
  second->NModSerie = 10;
  second->NStringCh = 1;
  second->IAM = std::make_unique<TIAM>();
  second->IAM->B0_IAM = 0;
  v->MainArray()->AddSubArray(std::move(second));
  EXPECT_NEAR(v->PreCalculProduction(2, 0), h * 9.0 * 0.9, 1e-9 * h);
  EXPECT_EQ(v->MainArray()->NoSubArrayEff(), 2);
  // A sub-array without module produces nothing.
  v->MainArray()->SubArray(2)->PVModule.reset();
  EXPECT_EQ(v->PreCalculProduction(2, 2), 0.0);
}

TEST(VariantProduction, ModifierAndTiltOfThePlane) {
  auto v = HorizontalVariant();
  const double flat = v->PreCalculProduction(1, 1);
  v->MainArray()->SubArray(1)->IAM->B0_IAM = 0.05;
  EXPECT_LT(v->PreCalculProduction(1, 1), flat);
  EXPECT_GT(v->PreCalculProduction(1, 1), 0.94 * flat);
  TPlanCapteurs& pc = *v->fLegacyEnIncidente->PlanCapteurs;
  pc.InclPlR = pc.InclPlMulti[1] = 30 * kDeg;
  EXPECT_GT(v->PreCalculProduction(1, 1), 1.05 * flat);
}

TEST(VariantProduction, DemoArrayLosesItsWiring) {
  struct VersionScope {
    VersionScope() { SetRuntimeVersion(kAppVersion); }
    ~VersionScope() { SetRuntimeVersion(saved); }
    TVersion saved = RuntimeVersion();
  } version;
  const std::filesystem::path dir = std::filesystem::path(TARVIK_SOURCE_DATA_DIR) / "DataRO/Demo/Projects";
  auto prj = std::make_shared<TProjet>(false);
  prj->LoadMeteoOnRead = false;
  {
    TDOSStr in((dir / "Greensboro_Demo.PRJ").string(), dosRead);
    ASSERT_TRUE(prj->Read(in).HasNoFatalError());
  }
  prj->CheminS = dir.string() + "/";
  prj->NomF = "Greensboro_Demo.PRJ";
  std::unique_ptr<TVCalcul> v;
  ASSERT_TRUE(TVCalcul::LoadVariant("VC0", prj, v).HasNoFatalError());
  TSubArray& sa = *v->MainArray()->SubArray(1);
  if (!sa.PVModule) {  // the module file beside the project, when the workspace does not hold it
    auto module = std::make_unique<TPVModule>();
    TDOSStr in((dir.parent_path() / "PVModules" / sa.NomFPann).string(), dosRead);
    ASSERT_TRUE(module->Read(in).HasNoFatalError());
    sa.PVModule = std::move(module);
  }
  ASSERT_TRUE(sa.PVModule->IsValidModel());
  // 950 mOhm of wiring against the string's load resistance at its maximum power point, 15 x 41.2 V / 9.71 A =
  // 63.64 Ohm (the module's data sheet): 1.49 % of the DC energy is lost. The model's maximum power point splits
  // its 400 W between voltage and current within 2 % of the data sheet, hence the tolerance.
  sa.RSCablageCh = 950;
  const double h = v->PreCalculProduction(1, 1);
  const double e = v->PreCalculProduction(2, 1);
  EXPECT_NEAR(e / (h * 6.0 * 0.9), 1.0 - 0.950 / (15 * 41.2 / 9.71), 3e-4);
  // Without the module's file name the wiring is not counted.
  sa.NomFPann.clear();
  EXPECT_NEAR(v->PreCalculProduction(2, 1), h * 6.0 * 0.9, 1e-9 * h);
  EXPECT_NEAR(v->PreCalculProduction(3, 0), h * 6.0 * 0.9 * 0.92, 1e-9 * h);
}

}  // namespace
}  // namespace tarvik
