// The snapshot taken from a real sub-array on its plane.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "../array/array_fakes.h"
#include "components/converters/optimizer.h"
#include "project/array/main_array.h"
#include "project/project/project.h"
#include "project/array/sub_array.h"
#include "project/array_checks/grid_checks.h"
#include "project/array_checks/stand_alone_checks.h"
#include "project/array_checks/sub_array_checks.h"
#include "project/orientation/coll_plane.h"

namespace tarvik {
namespace {

using testing::FakeArrayVariant;
using testing::FakeBifacial;

// Before its check a grid sub-array is settled on its plane: a valid orientation number, the mixed flag of a
// sub-array over two orientations, a one-orientation plane made fixed, all strings effective. A sub-array of a
// stand-alone system is read as it is.
TEST(SubArrayChecks, CheckingSettlesOrientationAndPlane) {
  struct Case {
    tSystemType system;
    TFieldType kind;
    int32_t nOrient;
    int16_t stored;
    bool mixedBefore;
    int16_t orientAfter;
    bool mixedAfter;
    TFieldType kindAfter;
    TErrorCode code;
  };
  const Case cases[] = {
      {stGrid, ftMultiOrient, 1, -1, false, 1, false, ftFixedPlane, ebSAR_PVModuleNotDefined},
      {stGrid, ftMultiOrient, 3, -1, false, 1, true, ftMultiOrient, ebSAR_PVModuleNotDefined},
      {stGrid, ftMultiOrient, 2, 5, false, 0, false, ftMultiOrient, efORI_OrientNotDefined},
      {stGrid, ftMultiOrient, 3, 2, true, 2, true, ftMultiOrient, ebSAR_PVModuleNotDefined},
      {stGrid, ftFixedPlane, 1, 0, true, 1, false, ftFixedPlane, ebSAR_PVModuleNotDefined},
      {stGrid, ftSheds, 1, -1, true, 1, false, ftSheds, ebSAR_PVModuleNotDefined},
      {stGrid, ftTrackTwoAxis, 1, 1, false, 0, false, ftTrackTwoAxis, ebSAR_PVModuleNotDefined},
      {stGrid, ftHeteroPlanes, 4, 3, true, 3, true, ftHeteroPlanes, ebSAR_PVModuleNotDefined},
      {stBattery, ftMultiOrient, 1, -1, true, -1, true, ftMultiOrient, ecNone},
  };
  for (const Case& c : cases) {
    FakeArrayVariant v;
    v.System = std::make_unique<TSysteme>();
    v.System->SystemType = c.system;
    v.Plane = std::make_unique<TPlanCapteurs>();
    v.Plane->FieldType = c.kind;
    v.Plane->NOrient = c.nOrient;
    TMainArray a(&v);
    TSubArray* sa = a.SubArrayEff();
    sa->NoOrientation = c.stored;
    sa->SetMixedOrientation(c.mixedBefore);
    sa->NStringCh = 4;
    sa->NStringChEff = 0;
    const TGridCheckInputs x = GridCheckInputsOf(*sa);
    EXPECT_EQ(VerifSubArrayGrid(x, {}, ecNone).ErrCode, c.code) << c.kind << " " << c.stored;
    EXPECT_EQ(x.NoOrientation, c.orientAfter) << c.kind << " " << c.stored;
    EXPECT_EQ(sa->NoOrientation, c.orientAfter) << c.kind << " " << c.stored;
    EXPECT_EQ(sa->IsMixedOrientation(), c.mixedAfter) << c.kind << " " << c.stored;
    EXPECT_EQ(v.Plane->FieldType, c.kindAfter) << c.kind << " " << c.stored;
    EXPECT_EQ(sa->NStringChEff, c.system == stGrid ? 4 : 0) << c.kind;
  }
}

// Sheds and unlimited trackers always allow the bifacial model; fixed planes and single-axis trackers only on
// the regular rows of a shading scene (empty status, or one mild flag alone); other planes never.
TEST(SubArrayChecks, BifacialModelThePlaneAllows) {
  struct Case {
    TFieldType kind;
    bool scene;
    uint32_t pitch, width;
    tBifacialModelKind expected;
    int32_t orientAsked;  // -1: the scene is not asked
  };
  const Case cases[] = {
      {ftSheds, false, 0, 0, bmSheds2D, -1},
      {ftUnlimTracking, false, 0, 0, bmTrackers2D, -1},
      {ftFixedPlane, false, 0, 0, bmNotUsed, 1},
      {ftFixedPlane, true, 0, 0, bmSheds2D, 1},
      {ftFixedPlane, true, 1, 2, bmSheds2D, 1},
      {ftFixedPlane, true, 3, 0, bmNotUsed, 1},         // two flags at once
      {ftFixedPlane, true, 0, 1u << 4, bmNotUsed, 1},   // no width known
      {ftTrackHorizNSAxis, true, 2, 0, bmTrackers2D, 0},
      {ftTrackTiltedAxis, false, 0, 0, bmNotUsed, 0},
      {ftMultiOrient, true, 0, 0, bmNotUsed, -1},
  };
  for (const Case& c : cases) {
    FakeArrayVariant v;
    v.Plane = std::make_unique<TPlanCapteurs>();
    v.Plane->FieldType = c.kind;
    v.HasScene = c.scene;
    v.PitchFlags = c.pitch;
    v.WidthFlags = c.width;
    TMainArray a(&v);
    EXPECT_EQ(a.AllowedBiFacial(), c.expected) << c.kind << " " << c.pitch << " " << c.width;
    EXPECT_EQ(v.SceneOrientAsked, c.orientAsked) << c.kind;
  }
  FakeArrayVariant none;
  EXPECT_EQ(TMainArray(&none).AllowedBiFacial(), bmNotUsed);
}

// The model object decides whether bifacial modules are modelled; the check hands over the model's own check.
TEST(SubArrayChecks, BifacialModelOfTheArray) {
  FakeArrayVariant v;
  v.System = std::make_unique<TSysteme>();
  v.System->SystemType = stGrid;
  v.Plane = std::make_unique<TPlanCapteurs>();
  v.Plane->FieldType = ftSheds;
  TMainArray a(&v);
  TSubArray* sa = a.SubArrayEff();
  a.SetCalculBit(ma_bits::kBiFacial, true);
  // Flagged but without a model object, or with a model that is not used: not modelled.
  EXPECT_FALSE(a.UsesBiFacial());
  EXPECT_EQ(a.BiFacialityFactor(), 0.0);
  a.BiFacial = std::make_unique<FakeBifacial>(bmNotUsed);
  EXPECT_FALSE(a.UsesBiFacial());
  auto model = std::make_unique<FakeBifacial>(bmSheds2D, 0.75);
  model->Outcome.SetError(efSAG_BiFacial_AllSubArrays);
  a.BiFacial = std::move(model);
  EXPECT_TRUE(a.UsesBiFacial());
  EXPECT_DOUBLE_EQ(a.BiFacialityFactor(), 0.75);
  EXPECT_DOUBLE_EQ(static_cast<const TArrayContext&>(a).BiFacialityFactor(), 0.75);
  const TGridCheckInputs x = GridCheckInputsOf(*sa);
  EXPECT_TRUE(x.BiFacial);
  EXPECT_TRUE(x.ArrayHasBiFacial);
  EXPECT_EQ(x.AllowedBiFacial, bmSheds2D);
  EXPECT_EQ(x.BifacialModelKind, bmSheds2D);
  ASSERT_TRUE(x.BifacialCheck);
  EXPECT_EQ(x.BifacialCheck(tErrOptions{eoFatal}, ecNone).ErrCode, efSAG_BiFacial_AllSubArrays);
}

// The check of the sub-array itself refreshes the module's summary values at the project's design temperature,
// links the optimizer to its sub-array and leaves the outcome in the sub-array's state bits.
TEST(SubArrayChecks, CheckingASubArrayRefreshesItsComponentsAndState) {
  std::unique_ptr<TObjPV> m;
  ASSERT_EQ(ReadObjetPV(pvModule, std::string(TARVIK_SOURCE_DATA_DIR) +
                                      "/DataRO/Demo/PVModules/Tarvik_TarvikDemo400M.pan", m).ErrCode,
            ecNone);
  FakeArrayVariant v;
  v.System = std::make_unique<TSysteme>();
  v.System->SystemType = stGrid;
  v.Plane = std::make_unique<TPlanCapteurs>();
  v.Plane->FieldType = ftFixedPlane;
  TProjet project(false);
  project.DesignTempMin = -20;
  v.Projet = &project;
  TMainArray a(&v);
  TSubArray* sa = a.SubArrayEff();
  sa->NomFPann = "Demo.PAN";
  sa->PVModule.reset(dynamic_cast<TPVModule*>(m.release()));
  sa->PVModule->VocMax = 0;  // stale summary
  TObjPV elsewhere;
  sa->Optimizer = std::make_unique<TOptimizer>(&elsewhere);
  sa->SetCalculBit(sa_bits::kOptimizer, true);
  sa->OptimizerType = opTigo;

  const tErrorRec r = CheckSubArrayGrid(*sa, {}, ecNone);
  // Voc of the datasheet is 49.6 V at 25 degC: higher at -20 degC.
  EXPECT_GT(sa->PVModule->VocMax, 49.6);
  EXPECT_EQ(sa->Optimizer->GetParentObj(), sa);
  EXPECT_EQ(r.ErrCode, ebSAG_InverterNotDefined);
  EXPECT_TRUE(sa->GetFatalError());
  EXPECT_FALSE(sa->GetWarning());

  // A sub-array of another system is not a grid check's business: empty outcome, state kept.
  v.System->SystemType = stBattery;
  EXPECT_TRUE(CheckSubArrayGrid(*sa, {}, ecNone).IsEmpty());
  EXPECT_TRUE(sa->GetFatalError());
  // The check by system kind takes the stand-alone one, which wants a controller.
  const tErrorRec sa1 = VerifSubArray(*sa, {}, ecNone);
  EXPECT_NE(sa1.ErrCode, ecNone);
  EXPECT_NE(sa1.ErrCode, ebSAG_InverterNotDefined);
  v.System->SystemType = stGrid;
  EXPECT_EQ(VerifSubArray(*sa, {}, ecNone).ErrCode, ebSAG_InverterNotDefined);
}

// The stand-alone check of a sub-array settles its orientation number on its plane (a fixed plane keeps a mixed
// flag as it is), its effective strings, and a direct coupling's least diode drop, whatever it finds.
TEST(SubArrayChecks, StandAloneCheckWritesWhatItSettles) {
  std::unique_ptr<TObjPV> m;
  ASSERT_EQ(ReadObjetPV(pvModule, std::string(TARVIK_SOURCE_DATA_DIR) +
                                      "/DataRO/Demo/PVModules/Tarvik_TarvikDemo400M.pan", m).ErrCode,
            ecNone);
  FakeArrayVariant v;
  v.System = std::make_unique<TSysteme>();
  v.System->SystemType = stBattery;
  v.Plane = std::make_unique<TPlanCapteurs>();
  v.Plane->FieldType = ftFixedPlane;
  TMainArray a(&v);
  TSubArray* sa = a.SubArrayEff();
  sa->NomFPann = "Demo.PAN";
  sa->PVModule.reset(dynamic_cast<TPVModule*>(m.release()));
  sa->NoOrientation = 3;
  sa->SetMixedOrientation(true);
  sa->NStringCh = 4;
  sa->NStringChEff = 1;
  sa->VDiodeSerie = 0.5;
  EXPECT_EQ(VerifSubArray(*sa, {}, ecNone).ErrCode, ebSAR_ControllerNotDefined);
  EXPECT_EQ(sa->NoOrientation, 1);
  EXPECT_TRUE(sa->IsMixedOrientation());
  EXPECT_EQ(sa->NStringChEff, 4);
  EXPECT_NEAR(sa->VDiodeSerie, 0.7, 1e-12);  // no controller: direct coupling
  EXPECT_TRUE(sa->GetFatalError());
  // The outcome carries the state bit of its severity (4: worse than a warning).
  const tErrorRec battery = VerifSubArrayBattery(*sa, {}, ecNone);
  EXPECT_EQ(battery.ErrCode, ebSAR_ControllerNotDefined);
  EXPECT_NE(battery.EState & (uint32_t{1} << 4), 0u);
  EXPECT_EQ(battery.EState & (uint32_t{1} << 3), 0u);

  // A multi-orientation plane with one orientation becomes a fixed plane of that orientation.
  v.Plane->FieldType = ftMultiOrient;
  v.Plane->NOrient = 1;
  v.Plane->InclPlMulti[1] = 0.5;
  v.Plane->AzimPlMulti[1] = -0.2;
  sa->NoOrientation = -1;
  sa->SetMixedOrientation(false);
  (void)VerifSubArray(*sa, {}, ecNone);
  EXPECT_EQ(sa->NoOrientation, 1);
  EXPECT_FALSE(sa->IsMixedOrientation());
  EXPECT_EQ(v.Plane->FieldType, ftFixedPlane);
  EXPECT_EQ(v.Plane->InclPlR, 0.5);
  EXPECT_EQ(v.Plane->AzPlR, -0.2);
  // Of two orientations, the not yet chosen one is the first, mixed with the second.
  v.Plane->FieldType = ftMultiOrient;
  v.Plane->NOrient = 2;
  sa->NoOrientation = -1;
  (void)VerifSubArray(*sa, {}, ecNone);
  EXPECT_EQ(sa->NoOrientation, 1);
  EXPECT_TRUE(sa->IsMixedOrientation());
  EXPECT_EQ(v.Plane->FieldType, ftMultiOrient);
  // A tracker has no orientation number.
  v.Plane->FieldType = ftTrackTwoAxis;
  (void)VerifSubArray(*sa, {}, ecNone);
  EXPECT_EQ(sa->NoOrientation, 0);

  // A grid sub-array is not the stand-alone check's: nothing written.
  v.System->SystemType = stGrid;
  sa->VDiodeSerie = 0.5;
  EXPECT_TRUE(VerifSubArrayBattery(*sa, {}, ecNone).IsEmpty());
  EXPECT_EQ(sa->VDiodeSerie, 0.5);
}

}  // namespace
}  // namespace tarvik
