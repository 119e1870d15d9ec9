// The PV array object: sub-array list operations (ids, selection, order), look-ups by string and orientation,
// the main module, comparisons and copies.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "array_fakes.h"
#include "base/objects/obj_pv_types.h"
#include "components/pv_module/iam.h"
#include "components/storage/sa_controller.h"
#include "project/array/main_array.h"
#include "project/array/sub_array.h"
#include "project/project_fakes.h"
#include "project/vendor/array_parts.h"
#include "project/project/project.h"
#include "site/sun_position.h"
#include "util/core/texts.h"
#include "util/text/dates.h"

namespace tarvik {
namespace {

using testing::AddModuleSubArray;
using testing::FakeArrayVariant;

std::vector<int32_t> Ids(const TMainArray& a) {
  std::vector<int32_t> ids;
  for (int32_t i = 1; i <= a.NSubArrays(); ++i) ids.push_back(a.SubArray(i)->SubArrayID);
  return ids;
}

void AddBare(TMainArray& a, int32_t aId = 0) {
  auto sa = std::make_unique<TSubArray>(&a);
  sa->SubArrayID = aId;
  a.AddSubArray(std::move(sa));
}

TEST(MainArray, NewArrayHasNoSubArrayUntilOneIsAsked) {
  TMainArray a;
  EXPECT_EQ(a.NSubArrays(), 0);
  EXPECT_EQ(a.NoSubArrayEff(), 0);
  TSubArray* sa = a.SubArrayEff();
  ASSERT_NE(sa, nullptr);
  EXPECT_EQ(a.NSubArrays(), 1);
  EXPECT_EQ(sa->SubArrayID, 1);
  EXPECT_EQ(sa->Comment, T("PVArray"));
  EXPECT_EQ(a.NoSubArrayEff(), 1);
  EXPECT_EQ(sa->MainArray(), &a);
  EXPECT_EQ(sa->NoSubArray(), 1);
  EXPECT_FALSE(a.HasSpectralCorr());
}

TEST(MainArray, NewIdsAreOneAboveTheLargestPresent) {
  TMainArray a;
  AddBare(a);
  AddBare(a);
  AddBare(a);
  EXPECT_EQ(Ids(a), (std::vector<int32_t>{1, 2, 3}));
  a.DeleteSubArray(2);
  AddBare(a);
  EXPECT_EQ(Ids(a), (std::vector<int32_t>{1, 3, 4}));
  AddBare(a, 3);  // taken: largest + 1
  AddBare(a, 9);  // free: kept
  AddBare(a, -2);  // free negative id: kept too
  EXPECT_EQ(Ids(a), (std::vector<int32_t>{1, 3, 4, 5, 9, -2}));
  EXPECT_EQ(a.NoSubArrayEff(), 6);
  EXPECT_EQ(a.SubArrayById(9), a.SubArray(5));
  EXPECT_EQ(a.SubArrayById(0), nullptr);
  EXPECT_EQ(a.SubArrayById(7), nullptr);
}

TEST(MainArray, ReorderingAndDeletingMoveTheSelection) {
  TMainArray a;
  for (int i = 0; i < 3; ++i) AddBare(a);
  a.ChangeOrder(1, 3);
  EXPECT_EQ(Ids(a), (std::vector<int32_t>{3, 2, 1}));
  EXPECT_EQ(a.NoSubArrayEff(), 3);
  a.ChangeOrder(2, 2);
  a.ChangeOrder(0, 2);
  a.ChangeOrder(1, 4);
  EXPECT_EQ(Ids(a), (std::vector<int32_t>{3, 2, 1}));

  a.DeleteSubArray(0);
  a.DeleteSubArray(4);
  EXPECT_EQ(a.NSubArrays(), 3);
  a.DeleteSubArray(3);
  EXPECT_EQ(a.NoSubArrayEff(), 2);
  EXPECT_EQ(a.IdSubArrayEff(), 2);
  a.DeleteSubArray(1);
  a.DeleteSubArray(1);
  // The last one gone, a fresh first sub-array takes its place.
  ASSERT_EQ(a.NSubArrays(), 1);
  EXPECT_EQ(a.SubArray(1)->SubArrayID, 1);
  EXPECT_EQ(a.SubArray(1)->Comment, T("PVArray"));

  a.SelSubArrayById(42);
  EXPECT_EQ(a.NoSubArrayEff(), 0);
}

TEST(MainArray, SubArrayByStringNumbersStringsAcrossTheArray) {
  TMainArray a;
  AddBare(a);
  AddBare(a);
  a.SubArray(1)->NStringCh = 3;
  a.SubArray(2)->NStringCh = 2;
  const struct {
    int32_t string;
    int32_t expected;  // position, 0 for none
  } cases[] = {{-1, 0}, {0, 0}, {1, 1}, {3, 1}, {4, 2}, {5, 2}, {6, 0}};
  for (const auto& c : cases) {
    const TSubArray* sa = a.SubArrayByString(c.string);
    EXPECT_EQ(sa != nullptr ? a.IndexOf(sa) + 1 : 0, c.expected) << "string " << c.string;
  }
}

TEST(MainArray, OrientationLookUps) {
  FakeArrayVariant v;
  v.Plane = std::make_unique<TPlanCapteurs>();
  v.Plane->FieldType = ftMultiOrient;
  TMainArray a(&v);
  AddBare(a);
  AddBare(a);
  a.SubArray(1)->SetMixedOrientation(true);  // orientations 1 and 2
  a.SubArray(2)->NoOrientation = 3;
  EXPECT_EQ(a.NoSubArrayByOrient(2), 1);
  EXPECT_EQ(a.NoSubArrayByOrient(3), 2);
  EXPECT_EQ(a.NoSubArrayByOrient(4), 0);
  EXPECT_EQ(a.NoSubArrayIdByOrient(3), 2);
  EXPECT_EQ(a.NSubArrayOrient(0), 2);
  EXPECT_EQ(a.NSubArrayOrient(1), 1);
  EXPECT_EQ(a.NSubArrayOrient(2), 1);
  EXPECT_EQ(a.NSubArrayOrient(5), 0);
  v.Plane->FieldType = ftTrackHorizNSAxis;
  EXPECT_EQ(a.NoSubArrayByOrient(7), 1);
}

TEST(MainArray, MainModuleCarriesTheLargestPower) {
  {
    TMainArray a;
    AddModuleSubArray(a, "A", 300, 10, 1);  // 3 kW
    AddModuleSubArray(a, "B", 500, 10, 1);  // 5 kW
    AddModuleSubArray(a, "A", 300, 10, 1);  // A: 6 kW
    EXPECT_EQ(a.MainPVModule(), a.SubArray(1)->PVModule.get());
  }
  {
    TMainArray a;
    AddModuleSubArray(a, "B", 500, 1, 1);
    AddModuleSubArray(a, "A", 500, 10, 1);  // 5 kW
    AddModuleSubArray(a, "C", 500, 10, 1);  // 5 kW: a tie goes to the name met first
    EXPECT_EQ(a.MainPVModule(), a.SubArray(2)->PVModule.get());
  }
  TMainArray empty;
  EXPECT_EQ(empty.MainPVModule(), nullptr);
}

TEST(MainArray, LossComparisonUsesTolerances) {
  TMainArray a;
  AddModuleSubArray(a, "A", 300, 10, 2);
  TMainArray b;
  b.CopyInst(a);
  EXPECT_EQ(a.IsEqualLosses(b), 0u);
  EXPECT_EQ(a.IsEqual(b), 0u);
  b.KTh = a.KTh + 0.05;
  EXPECT_EQ(a.IsEqualLosses(b), 0u);
  b.KTh = a.KTh + 0.2;
  EXPECT_EQ(a.IsEqualLosses(b), 1u << 2);
  b.KTh = a.KTh;
  b.SubArray(1)->PMismMPP += 0.5;
  EXPECT_EQ(a.IsEqualLosses(b), 1u << 4);
  EXPECT_NE(a.IsEqual(b) & (1u << 18), 0u);
  AddModuleSubArray(b, "A", 300, 10, 2);
  EXPECT_NE(a.IsEqual(b) & (1u << 17), 0u);
}

// The SolarEdge lists are compared only in the current layout: an array still in the older one (stored by 6.6.3 or
// before and untouched since) is compared by its sub-arrays alone.
TEST(MainArray, SolarEdgeListsComparedOnlyInTheCurrentLayout) {
  RegisterArrayParts();
  const struct {
    TVersion stored;
    bool compared;
  } cases[] = {{{6, 6, 3}, false}, {{6, 6, 4}, true}, {{7, 0, 0}, true}};
  for (const auto& c : cases) {
    TMainArray a;
    TSubArray* sa = AddModuleSubArray(a, "A", 300, 10, 2);
    sa->OptimizerType = opSolarEdge;
    sa->SetCalculBit(sa_bits::kOptimizer, true);
    TMainArray b;
    b.CopyInst(a);
    a.SEInverterList = CreateArrayPart(apSEInverterList, &a);
    a.SetVersion(c.stored);
    ASSERT_TRUE(a.HasSolarEdge());
    ASSERT_FALSE(a.NeedsSaving());
    EXPECT_EQ((a.IsEqual(b) & (1u << 21)) != 0, c.compared) << c.stored.Major << "." << c.stored.Minor << "."
                                                             << c.stored.Release;
  }
}

TEST(MainArray, CopyIsIndependentAndKeepsIdsSelectionAndEdits) {
  FakeArrayVariant v;
  TMainArray a(&v);
  AddModuleSubArray(a, "A", 300, 10, 2);
  AddModuleSubArray(a, "B", 400, 8, 3);
  a.SelectSubArray(1);
  a.SubArray(2)->PVModule->PNom = 410;  // edited in memory, not in any file

  TMainArray c;
  c.CopyInst(a);
  ASSERT_EQ(c.NSubArrays(), 2);
  EXPECT_EQ(Ids(c), Ids(a));
  EXPECT_EQ(c.NoSubArrayEff(), 1);
  EXPECT_EQ(c.GetParentObj(), &v);
  for (int32_t i = 1; i <= 2; ++i) {
    EXPECT_EQ(c.SubArray(i)->MainArray(), &c);
    EXPECT_EQ(c.SubArray(i)->NoSubArray(), i);
    EXPECT_NE(c.SubArray(i)->PVModule.get(), a.SubArray(i)->PVModule.get());
  }
  // The module travels with its edit although no file of that name exists.
  ASSERT_NE(c.SubArray(2)->PVModule, nullptr);
  EXPECT_DOUBLE_EQ(c.SubArray(2)->PVModule->PNom, 410);
  EXPECT_EQ(c.SubArray(2)->PVModule->GetParentObj(), c.SubArray(2));
  EXPECT_DOUBLE_EQ(c.PNomPV(0, 0), 6 + 9.84);  // 10 x 2 x 300 W + 8 x 3 x 410 W
  c.SubArray(1)->NModSerie = 12;
  EXPECT_EQ(a.SubArray(1)->NModSerie, 10);
}

TEST(MainArray, SystemTypeComesFromTheVariantsSystem) {
  TMainArray alone;
  EXPECT_EQ(alone.SystemType(), stNone);
  FakeArrayVariant v;
  v.System = std::make_unique<TSysteme>();
  v.System->SystemType = stPumping;
  TMainArray a(&v);
  EXPECT_EQ(a.SystemType(), stPumping);
  AddBare(a);
  EXPECT_EQ(a.SubArray(1)->SystemType(), stPumping);
}

TEST(MainArray, CheckPVModulesReportsWithoutReplacing) {
  // The module's copy in the modules' folder of a workspace of its own, where the check finds it by its file name.
  testing::TempFolder work;
  struct TRootBack {
    std::string Saved = ObjPVTypeDataRoot();
    ~TRootBack() { SetObjPVTypeDataRoot(Saved); }
  } rootBack;
  SetObjPVTypeDataRoot(work.str());
  const std::string name = "Tarvik_TarvikDemo400M.pan";
  std::filesystem::create_directories(ObjPVTypeDir(pvModule));
  std::filesystem::copy_file(std::string(TARVIK_SOURCE_DATA_DIR) + "/DataRO/Demo/PVModules/" + name,
                             ObjPVTypeDir(pvModule) + name);
  const std::string file = ObjPVTypeDir(pvModule) + name;
  TMainArray a;
  TSubArray* sa = a.SubArrayEff();
  sa->NomFPann = name;
  std::unique_ptr<TObjPV> m;
  ASSERT_EQ(ReadObjetPV(pvModule, file, m).ErrCode, ecNone);
  sa->PVModule.reset(dynamic_cast<TPVModule*>(m.release()));
  ASSERT_NE(sa->PVModule, nullptr);
  const double pnom = sa->PVModule->PNom;

  EXPECT_FALSE(a.CheckPVModules().NotEmpty());
  sa->PVModule->PNom = pnom + 5;  // the project's own value
  const tErrorRec rec = a.CheckPVModules();
  EXPECT_EQ(rec.ErrCode, ewGEN_Warn);
  EXPECT_DOUBLE_EQ(sa->PVModule->PNom, pnom + 5);
  a.CheckPVModules(true);
  EXPECT_DOUBLE_EQ(sa->PVModule->PNom, pnom);
}

// The hour's irradiance on each orientation a sub-array uses, all of it diffuse (200 W/m2, isotropic with the Hay
// model and no beam): a horizontal plane gets the horizontal global; a vertical one half the sky's diffuse and
// half the ground's reflection at June's albedo, 0.5 x 200 + 0.5 x 0.6 x 200 = 160 W/m2.
TEST(MainArray, GlobalIrradianceOfTheHourOnEachOrientation) {
  testing::FakeArrayVariant v;
  v.Perez = false;
  v.Plane = std::make_unique<TPlanCapteurs>();
  v.Plane->InclPlMulti[1] = 0;
  v.Plane->InclPlMulti[2] = 90 * kDegToRad;
  v.Plane->AzimPlMulti[1] = v.Plane->AzimPlMulti[2] = 0;
  TProjet project(false);
  project.Albedo.fill(0.2);
  project.Albedo[6] = 0.6;
  v.Projet = &project;
  TMainArray a(&v);
  for (int orient : {2, 1, 9, 2}) testing::AddModuleSubArray(a, "M", 400, 10, 2)->NoOrientation = orient;
  const TDate june = MakeTDate(1990, 6, 21, 11, 0, 0);
  a.SetGlobInc(june, 200, 200);  // no site: nothing is computed
  EXPECT_EQ(a.GlobInc(1), 0.0);
  v.Site = std::make_unique<TGeoSite>();
  v.Site->Latitude = 45 * kDegToRad;
  v.Site->Longitude = 0;
  a.SetGlobInc(june, 200, 200);
  EXPECT_NEAR(a.GlobInc(1), 200, 1e-6);
  EXPECT_NEAR(a.GlobInc(2), 160, 1e-6);
  EXPECT_EQ(a.GlobInc(9), 0.0);
  EXPECT_DOUBLE_EQ(v.Site->Albedo, 0.6);
  // The plane is left at the last orientation transposed.
  EXPECT_DOUBLE_EQ(v.Plane->InclPlR, 0.0);
}

// The array's own IAM answers the mean of its sub-arrays' laws weighted by their nominal power. ASHRAE laws at
// 60 degrees: 1 - b0 (1 / cos 60 - 1) = 1 - b0, so 0.95 for b0 0.05 and 0.90 for b0 0.10; 3 kWp and 9 kWp give
// (0.95 x 3 + 0.90 x 9) / 12 = 0.9125.
TEST(MainArray, ArrayIAMIsTheNominalPowerWeightedMean) {
  constexpr double kDeg = 0.0174532925199;
  FakeArrayVariant v;
  TMainArray a(&v);
  TSubArray* small = AddModuleSubArray(a, "A", 300, 10, 1);
  TSubArray* large = AddModuleSubArray(a, "B", 300, 10, 3);
  small->IAM->IAMMode = large->IAM->IAMMode = imAshrae;
  small->IAM->B0_IAM = 0.05;
  large->IAM->B0_IAM = 0.10;
  ASSERT_NE(a.IAM, nullptr);
  EXPECT_NEAR(a.IAM->FacteurIAM(60 * kDeg), 0.9125, 1e-6);
  EXPECT_NEAR(small->IAM->FacteurIAM(60 * kDeg), 0.95, 1e-6);  // a sub-array's IAM is its own law
  // A sub-array without modules weighs nothing.
  small->NStringCh = 0;
  EXPECT_NEAR(a.IAM->FacteurIAM(60 * kDeg), 0.90, 1e-6);
}

// What the simulation variables read of the array through its view.
TEST(MainArray, VariablesViewOfTheArray) {
  FakeArrayVariant v;
  TMainArray a(&v);
  const TArrayContext& ctx = a;
  // An empty array: nothing converts, and the stand-alone output is the array's.
  EXPECT_FALSE(ctx.FirstControllerHasConverter());
  EXPECT_TRUE(ctx.FirstUsesMPPTConverter());
  AddModuleSubArray(a, "A", 400, 10, 2);
  AddModuleSubArray(a, "B", 300, 10, 1);
  EXPECT_DOUBLE_EQ(ctx.PNomPV(0, 0), 11.0);
  TSubArray* first = a.SubArray(1);
  first->Controller = std::make_unique<TSAController>();
  first->Controller->SetMPPT(false);
  first->Controller->SetDCDC(false);
  EXPECT_FALSE(ctx.FirstControllerHasConverter());
  first->Controller->SetDCDC(true);
  EXPECT_TRUE(ctx.FirstControllerHasConverter());
  first->SetCalcul2Bit(sa_bits::kMPPTConverter, false);
  EXPECT_FALSE(ctx.FirstUsesMPPTConverter());
}

TEST(SubArrayGroup, NonOwningSubsetOfAnArray) {
  TMainArray a;
  for (int i = 0; i < 3; ++i) AddBare(a);
  TSubArrayGroup g;
  EXPECT_EQ(g.Add(a.SubArray(3)), 0);
  g.Add(a.SubArray(1));
  g.AddRange(g);
  EXPECT_EQ(g.NSubArrays(), 4);
  EXPECT_EQ(g.IndexOf(a.SubArray(1)), 1);
  EXPECT_EQ(g.NoSubArray(a.SubArray(2)), 0);
  EXPECT_THROW(g.SubArray(5), std::out_of_range);
  EXPECT_EQ(a.SubArray(5), nullptr);
  g.Sort([](const TSubArray* x, const TSubArray* y) { return x->SubArrayID < y->SubArrayID; });
  auto e = g.GetEnumerator();
  std::vector<int32_t> order;
  while (e->MoveNext()) order.push_back(e->Current()->SubArrayID);
  EXPECT_EQ(order, (std::vector<int32_t>{1, 1, 3, 3}));
  // The array's sub-arrays keep the array as their collection.
  EXPECT_EQ(a.SubArray(3)->NoSubArray(), 3);
}

}  // namespace
}  // namespace tarvik
