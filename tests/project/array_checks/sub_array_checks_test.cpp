// The snapshot taken from a real sub-array on its plane.
#include <gtest/gtest.h>

#include <memory>

#include "../array/array_fakes.h"
#include "project/array/main_array.h"
#include "project/array/sub_array.h"
#include "project/array_checks/grid_checks.h"
#include "project/orientation/coll_plane.h"

namespace tarvik {
namespace {

using testing::FakeArrayVariant;

TEST(SubArrayChecks, CheckingLeavesOrientationAndPlaneAlone) {
  FakeArrayVariant v;
  v.System = std::make_unique<TSysteme>();
  v.System->SystemType = stGrid;
  v.Plane = std::make_unique<TPlanCapteurs>();
  v.Plane->FieldType = ftMultiOrient;
  v.Plane->NOrient = 1;
  TMainArray a(&v);
  TSubArray* sa = a.SubArrayEff();
  sa->NoOrientation = -1;
  sa->SetMixedOrientation(false);
  const TGridCheckInputs x = GridCheckInputsOf(*sa);
  EXPECT_EQ(x.NoOrientation, 1);  // checked as the plane's first orientation
  EXPECT_EQ(VerifSubArrayGrid(x, {}, ecNone).ErrCode, ebSAR_PVModuleNotDefined);
  EXPECT_EQ(sa->NoOrientation, -1);
  EXPECT_FALSE(sa->IsMixedOrientation());
  EXPECT_EQ(v.Plane->FieldType, ftMultiOrient);
}

}  // namespace
}  // namespace tarvik
