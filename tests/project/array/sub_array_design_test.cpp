// What a sub-array's components and checks read of their surroundings: the design temperatures come from the
// project, else from the hidden parameters; the inverter's accepted SolarEdge ratio comes from its array's rule
// list.
#include <gtest/gtest.h>

#include <memory>

#include "base/environment/params.h"
#include "components/converters/grid_inverter.h"
#include "project/array/array_fakes.h"
#include "project/array/main_array.h"
#include "project/array/sub_array.h"
#include "project/array_checks/grid_checks.h"
#include "project/array_operation/array_fixtures.h"
#include "project/array_operation/sub_array_fill.h"
#include "project/project/project.h"
#include "project/vendor/array_parts.h"

namespace tarvik {
namespace {

TSubArray& AddSubArray(TMainArray& aMain) {
  auto sa = std::make_unique<TSubArray>(&aMain);
  sa->NomFPann = "M400.PAN";
  sa->NomFInverter = "Inv10.OND";
  sa->PVModule = testing_array::Module400();
  sa->Inverter = testing_array::Inverter10kW();
  sa->NModSerie = 16;
  sa->NStringCh = 2;
  aMain.AddSubArray(std::move(sa));
  TSubArray& s = *aMain.SubArray(aMain.NSubArrays());
  s.SetComponentsParentObj();
  return s;
}

// The hidden parameters changed for one test and restored after it.
struct TParamsScope {
  TParams Saved;
  TParamsScope() { Saved.CopyInst(GlobalParams()); }
  ~TParamsScope() { SetGlobalParams(Saved); }
  void Set(TParamIdent aIdent, double aValue) {
    TParams changed;
    changed.CopyInst(GlobalParams());
    changed.Add(aIdent, aValue);
    SetGlobalParams(changed);
  }
};

TEST(SubArrayDesign, ProjectTemperaturesReachTheChecksAndTheHourlyModel) {
  testing::FakeArrayVariant variant;
  TProjet prj;
  prj.DesignTempMin = -25;
  prj.TempOperMin = 15;
  prj.TempOperMax = 70;
  variant.Projet = &prj;
  TMainArray main(&variant);
  TSubArray& s = AddSubArray(main);
  TSubArrayModel m;
  FillSubArrayModel(s, m);
  EXPECT_EQ(m.DesignTempMin, -25);
  const TGridCheckInputs x = GridCheckInputsOf(s);
  EXPECT_EQ(x.DesignTempMin, -25);
  EXPECT_EQ(x.TempOperMin, 15);
  EXPECT_EQ(x.TempOperMax, 70);
  // The open-circuit voltage the checks compare is the module's at -25 C, higher than at -10 C.
  EXPECT_NEAR(x.VocDesignMin, s.PVModule->Voc_TMin(-25), 1e-6);
  EXPECT_GT(x.VocDesignMin, s.PVModule->Voc_TMin(-10) + 0.5);
}

TEST(SubArrayDesign, WithoutProjectTheHiddenParametersApply) {
  TParamsScope scope;
  scope.Set(pi_TempAbsMin, -30);
  scope.Set(pi_TempOperMin, 10);
  scope.Set(pi_TempOperMax, 65);
  const TPVModule::TProjectDesign d;
  EXPECT_EQ(d.DesignTempMin, -30);
  EXPECT_EQ(d.TempOperMin, 10);
  EXPECT_EQ(d.TempOperMax, 65);
  TMainArray main;
  TSubArray& s = AddSubArray(main);
  ASSERT_EQ(s.ProjectDesign(), nullptr);
  TSubArrayModel m;
  FillSubArrayModel(s, m);
  EXPECT_EQ(m.DesignTempMin, -30);
  const TGridCheckInputs x = GridCheckInputsOf(s);
  EXPECT_EQ(x.DesignTempMin, -30);
  EXPECT_EQ(x.TempOperMin, 10);
  EXPECT_EQ(x.TempOperMax, 65);
  // The voltage and the temperature shown with it agree.
  EXPECT_NEAR(x.VocDesignMin, s.PVModule->Voc_TMin(-30), 1e-6);
}

// The rules accept 1 + 75 % above 25 kW and 1 + 35 % up to 25 kW for inverters outside the HD-Wave category.
TEST(SubArrayDesign, SolarEdgeRatioOfTheInverterFromItsArraysRules) {
  RegisterArrayParts();
  TMainArray main;
  TSubArray& s = AddSubArray(main);
  s.Inverter->Converter->PNomConv = 30;
  // Without rule list, the usual ratio.
  EXPECT_DOUBLE_EQ(s.Inverter->SEPNomRatioMax(), 1.35);
  main.SEInverterList = CreateArrayPart(apSEInverterList, &main);
  EXPECT_DOUBLE_EQ(s.Inverter->SEPNomRatioMax(), 1.75);
  s.Inverter->Converter->PNomConv = 20;
  EXPECT_DOUBLE_EQ(s.Inverter->SEPNomRatioMax(), 1.35);
  // An inverter taken out of its sub-array knows no list.
  TGridInverter loose;
  loose.Converter->PNomConv = 30;
  EXPECT_DOUBLE_EQ(loose.SEPNomRatioMax(), 1.35);
}

}  // namespace
}  // namespace tarvik
