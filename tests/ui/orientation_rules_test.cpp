// What the orientation dialog shows and derives for each field type, without a window: the pages and fields by
// type, the change of type (what is kept, what takes the defaults, which flags go), and the rows' figures against
// hand calculations (ground cover ratio W / P, the sheds' limit angle atan(W sin t / (P - W cos t)), the rotation
// where backtracking starts acos(GCR), and the backtracked rotation of the published closed form). The tracking law
// keeps 1 cm of margin on the rows' width: its ratio is (W + 0.01) / P.
#include <cmath>
#include <numbers>
#include <string>

#include <gtest/gtest.h>

#include "project/orientation/coll_plane.h"
#include "ui/project/orientation_rules.h"
#include "util/text/enum_info.h"

namespace tarvik::ui {
namespace {

constexpr double kOrtDeg = std::numbers::pi / 180.0;
// The stored defaults are whole degrees of the program's rounded constant.
constexpr double kOrtDefTol = 2e-7;

std::string OrtKindName(TFieldType k) { return std::string(EnumTypeInfo<TFieldType>().Name(k)); }

TEST(OrientationRules, PagesAndFieldsByFieldType) {
  struct Case {
    TFieldType Kind;
    bool Backtracking;
    tOrientPage Page;
    int Drawing;
    uint32_t Shown;
    uint32_t Hidden;
  } const cases[] = {
      {ftFixedPlane, false, tOrientPage::Plane, 1, ofTilt | ofAzim, ofPitch | ofPhiLimits | ofBacktracking},
      {ftSeasonalTilt, false, tOrientPage::Seasonal, 1, ofSeason | ofAzim, ofTilt | ofMulti},
      {ftMultiOrient, false, tOrientPage::Multi, 1, ofMulti, ofTilt | ofSeason},
      {ftSheds, false, tOrientPage::Rows, 2, ofTilt | ofPitch | ofLimitAngle | ofGCR | ofNRows, ofBacktracking},
      {ftSunShields, false, tOrientPage::Rows, 2, ofPitch | ofTopBand | ofBottomBand, ofAxisAzim},
      {ftUnlimTracking, true, tOrientPage::Tracker, 3, ofPhiLimits | ofPitch | ofGCR | ofBTLimit | ofTrackingLaw,
       ofTilt | ofTiltLimits | ofLimitAngle},
      {ftUnlimTracking, false, tOrientPage::Tracker, 3, ofPitch | ofBacktracking, ofBTLimit | ofWindStow},
      // A single tracker has rows only when it backtracks.
      {ftTrackHorizNSAxis, false, tOrientPage::Tracker, 1, ofPhiLimits | ofAxisAzim | ofBacktracking | ofWindStow,
       ofPitch | ofAxisTilt | ofGCR},
      {ftTrackHorizNSAxis, true, tOrientPage::Tracker, 3, ofPitch | ofGCR, ofBTLimit},
      {ftTrackTiltedAxis, false, tOrientPage::Tracker, 1, ofAxisTilt | ofPhiLimits, ofTiltLimits},
      {ftTrackHorizAxis, false, tOrientPage::Tracker, 1, ofTiltLimits | ofAxisAzim, ofPhiLimits | ofTrackingLaw},
      {ftTrackVertAxis, false, tOrientPage::Tracker, 1, ofPlaneTilt | ofAzimLimits, ofBacktracking | ofAxisAzim},
      {ftTrackTwoAxis, false, tOrientPage::Tracker, 1, ofTiltLimits | ofAzimLimits, ofBacktracking | ofPhiLimits},
      {ftTrackFrameNS, false, tOrientPage::Tracker, 1, ofPhiLimits | ofTiltLimits, ofAzimLimits},
      {ftHeteroPlanes, false, tOrientPage::Hetero, 1, 0, ofTilt | ofAzim},
  };
  for (const Case& c : cases) {
    const TOrientLayout l = OrientLayoutOf(c.Kind, c.Backtracking);
    const std::string name = OrtKindName(c.Kind) + (c.Backtracking ? " with backtracking" : "");
    EXPECT_EQ(l.Page, c.Page) << name;
    EXPECT_EQ(l.Drawing, c.Drawing) << name;
    EXPECT_EQ(l.Fields & c.Shown, c.Shown) << name;
    EXPECT_EQ(l.Fields & c.Hidden, 0u) << name;
  }
}

TEST(OrientationRules, OfferedTypesByCaller) {
  const auto variant = OfferedFieldTypes(kOrientCallVariant, ftFixedPlane);
  EXPECT_EQ(variant.size(), 14u);
  EXPECT_EQ(std::count(variant.begin(), variant.end(), ftHeteroPlanes), 0);
  EXPECT_EQ(std::count(variant.begin(), variant.end(), ftHorizontal), 0);
  // The heterogeneous planes come from the scene: offered only to a plane that is one.
  const auto hetero = OfferedFieldTypes(kOrientCallVariant, ftHeteroPlanes);
  EXPECT_EQ(hetero.back(), ftHeteroPlanes);
  // A meteo sensor: no rows, no several orientations.
  const auto sensor = OfferedFieldTypes(kOrientCallMeteoSensor, ftFixedPlane);
  for (TFieldType k : {ftSheds, ftSunShields, ftUnlimTracking, ftMultiOrient, ftSeasonalTilt})
    EXPECT_EQ(std::count(sensor.begin(), sensor.end(), k), 0) << OrtKindName(k);
  EXPECT_EQ(sensor.front(), ftFixedPlane);
}

TEST(OrientationRules, ChangingTheTypeKeepsTheOrientationAndDropsTheOldFlags) {
  // A fixed plane 30 deg facing 20 deg east becomes sheds: its orientation stays, the rows take the defaults.
  TPlanCapteurs p;
  p.FieldType = ftFixedPlane;
  p.InclPlR = 30 * kOrtDeg;
  p.AzPlR = -20 * kOrtDeg;
  ChangeFieldType(p, ftSheds);
  EXPECT_EQ(p.FieldType, ftSheds);
  EXPECT_NEAR(p.InclPlR, 30 * kOrtDeg, 1e-12);
  EXPECT_NEAR(p.AzPlR, -20 * kOrtDeg, 1e-12);
  EXPECT_NEAR(p.Pitch, 6.6, 1e-12);
  EXPECT_NEAR(p.LargCapt, 3.0, 1e-12);
  EXPECT_TRUE(p.IsDefined);
  // Sheds 5 m apart become unlimited trackers: the rows stay, the rotation limits are the defaults.
  p.Pitch = 5;
  p.LargCapt = 2;
  p.LargHaut = p.LargBas = 0;
  ChangeFieldType(p, ftUnlimTracking);
  EXPECT_NEAR(p.Pitch, 5, 1e-12);
  EXPECT_NEAR(p.LargCapt, 2, 1e-12);
  EXPECT_NEAR(p.GetTrackPhiMin(), -60 * kOrtDeg, kOrtDefTol);
  EXPECT_NEAR(p.GetTrackPhiMax(), 60 * kOrtDeg, kOrtDefTol);
  EXPECT_FALSE(p.IsBacktracking());
  // Backtracking and optimised tracking set, then a fixed plane: neither flag is left on the plane.
  p.Calcul |= kPCBacktracking | kPCIrradOptim | kPCShedsElec;
  ChangeFieldType(p, ftFixedPlane);
  EXPECT_EQ(p.Calcul & (kPCBacktracking | kPCIrradOptim | kPCShedsElec), 0u);
  EXPECT_NEAR(p.InclPlR, 20 * kOrtDeg, kOrtDefTol);  // a tracker has no plane orientation to keep
  // A seasonal plane keeps the fixed plane's tilt as its summer tilt and its azimuth for both seasons.
  p.InclPlR = 25 * kOrtDeg;
  p.AzPlR = 10 * kOrtDeg;
  ChangeFieldType(p, ftSeasonalTilt);
  EXPECT_NEAR(p.InclPlMulti[1], 25 * kOrtDeg, 1e-12);
  EXPECT_NEAR(p.InclPlMulti[2], 50 * kOrtDeg, kOrtDefTol);
  EXPECT_NEAR(p.AzimPlMulti[2], 10 * kOrtDeg, 1e-12);
  EXPECT_EQ(p.WinterMonths, 3591);
  // A single tracker's backtracking rows, never drawn, take the rows of unlimited trackers: never a pitch of 0.
  ChangeFieldType(p, ftTrackTiltedAxis);
  EXPECT_NEAR(p.Pitch, 6.6, 1e-12);
  EXPECT_NEAR(p.LargCapt, 3.0, 1e-12);
  EXPECT_EQ(p.NOrient, 0);
}

// Rows drawn by the user keep their pitch, width and both inactive bands through a change between kinds with
// rows: none takes the new kind's defaults (6.6 m, 3 m, 2 cm bands).
TEST(OrientationRules, ChangingBetweenKindsWithRowsKeepsTheRowsAndTheirBands) {
  struct Case {
    TFieldType From, To;
  } const cases[] = {
      {ftSheds, ftUnlimTracking},
      {ftUnlimTracking, ftSheds},
      {ftSunShields, ftSheds},
      {ftSheds, ftSunShields},
  };
  for (const Case& c : cases) {
    TPlanCapteurs p;
    ChangeFieldType(p, c.From);
    p.Pitch = 5;
    p.LargCapt = 2;
    p.LargHaut = 0.05;
    p.LargBas = 0.12;
    ChangeFieldType(p, c.To);
    const std::string name = OrtKindName(c.From) + " to " + OrtKindName(c.To);
    EXPECT_EQ(p.FieldType, c.To) << name;
    EXPECT_NEAR(p.Pitch, 5, 1e-12) << name;
    EXPECT_NEAR(p.LargCapt, 2, 1e-12) << name;
    EXPECT_NEAR(p.LargHaut, 0.05, 1e-12) << name;
    EXPECT_NEAR(p.LargBas, 0.12, 1e-12) << name;
  }
}

TEST(OrientationRules, RowFiguresByHand) {
  struct Case {
    TFieldType Kind;
    double Pitch, Width, TiltDeg;
    bool Backtracking;
    double GCR, LimitDeg, BTStartDeg;
    double Bands = 0;  // each inactive band, m
  } const cases[] = {
      // atan(2 sin 25 / (5 - 2 cos 25)) = 14.85 deg; atan(3 sin 40 / (6 - 3 cos 40)) = 27.52 deg.
      {ftSheds, 5, 2, 25, false, 0.4, 14.85, 0},
      {ftSheds, 6, 3, 40, false, 0.5, 27.52, 0},
      // Unlimited trackers: backtracking starts where cos(rotation) = (W + 0.01) / P: acos(0.402) = 66.30,
      // acos(0.5025) = 59.83 (the law's bisection stops at 0.1 deg).
      {ftUnlimTracking, 5, 2, 0, true, 0.4, 0, 66.30},
      {ftUnlimTracking, 4, 2, 0, true, 0.5, 0, 59.83},
      // The ground cover ratio is the collector's width over the pitch, the inactive bands left out: 3.00 / 6.60 =
      // 45.5 % for a tracker of 3.00 m with two bands of 2 cm (not 3.04 / 6.60 = 46.1 %); a shed of 2 m with 5 cm
      // bands over 5 m, 40 %; the shed's limit angle takes its top band, atan(2.05 sin 25 / (5 - 2.05 cos 25)) =
      // 15.42 deg.
      {ftUnlimTracking, 6.6, 3, 0, false, 3.0 / 6.6, 0, 0, 0.02},
      {ftSheds, 5, 2, 25, false, 0.4, 15.42, 0, 0.05},
  };
  for (const Case& c : cases) {
    TPlanCapteurs p;
    ChangeFieldType(p, c.Kind);
    p.Pitch = c.Pitch;
    p.LargCapt = c.Width;
    p.LargHaut = p.LargBas = c.Bands;
    p.InclPlR = c.TiltDeg * kOrtDeg;
    p.SetBacktracking(c.Backtracking);
    const TRowFigures f = RowFiguresOf(p);
    const std::string name = OrtKindName(c.Kind) + " pitch " + std::to_string(c.Pitch);
    EXPECT_NEAR(f.GCR, c.GCR, 1e-9) << name;
    EXPECT_NEAR(f.LimitAngle / kOrtDeg, c.LimitDeg, 0.01) << name;
    EXPECT_NEAR(std::fabs(f.BTStartAngle) / kOrtDeg, c.BTStartDeg, 0.1) << name;
  }
}

TEST(OrientationRules, TheEntriesCheckOverlappingRowsAndTooFewOrientations) {
  struct Case {
    TFieldType Kind;
    double Pitch, Width, Bands;  // m
    int NOrient;
    TErrorCode Code;  // ecNone: the entries hold
  } const cases[] = {
      // A shed's row is its collector width and its top band, 2 + 0.25 = 2.25 m; a row of trackers takes both
      // bands, 2 + 2 x 0.25 = 2.5 m. Rows that only touch overlap already.
      {ftSheds, 2.3, 2, 0.25, 0, ecNone},
      {ftSheds, 2.25, 2, 0.25, 0, efSHT_BTPitchONLtotFarToolow},
      {ftSheds, 2.2, 2, 0.25, 0, efSHT_BTPitchONLtotFarToolow},
      {ftUnlimTracking, 2.6, 2, 0.25, 0, ecNone},
      {ftUnlimTracking, 2.5, 2, 0.25, 0, efSHT_BTPitchONLtotFarToolow},
      {ftFixedPlane, 1, 2, 0, 0, ecNone},  // no rows: the pitch is not asked
      {ftMultiOrient, 1, 2, 0, 2, ecNone},
      {ftMultiOrient, 1, 2, 0, 1, efORI_OrientNotDefined},
      {ftMultiOrient, 1, 2, 0, 0, efORI_OrientNotDefined},
  };
  for (const Case& c : cases) {
    TPlanCapteurs p;
    ChangeFieldType(p, c.Kind);
    p.Pitch = c.Pitch;
    p.LargCapt = c.Width;
    p.LargHaut = p.LargBas = c.Bands;
    p.NOrient = c.NOrient;
    if (c.Kind == ftUnlimTracking) p.SetBacktracking(true);  // the trackers' rows are asked with backtracking
    const tErrorRec check = OrientEntryCheck(p);
    const std::string name = OrtKindName(c.Kind) + " pitch " + std::to_string(c.Pitch) + " n " + std::to_string(c.NOrient);
    if (c.Code == ecNone) {
      EXPECT_TRUE(check.IsEmpty()) << name << ": " << check.EMessage;
    } else {
      EXPECT_EQ(check.ErrCode, c.Code) << name;
      EXPECT_FALSE(check.EMessage.empty()) << name;
    }
  }
}

TEST(OrientationRules, BacktrackedRotationOfTheClosedForm) {
  // A sun 10 deg high due west: the ideal rotation of a horizontal N-S axis is atan(cos 10 / sin 10) = 80 deg. With
  // rows 2 m wide 5 m apart (the law's ratio 2.01 / 5 = 0.402) would shade: the backtracked rotation is
  // 80 - acos(cos 80 / 0.402) = 80 - 64.41 = 15.59 deg.
  // Without backtracking the limit of 60 deg holds it.
  TPlanCapteurs p;
  ChangeFieldType(p, ftUnlimTracking);
  p.Pitch = 5;
  p.LargCapt = 2;
  p.LargHaut = p.LargBas = 0;
  const double h = 10 * kOrtDeg, az = 90 * kOrtDeg;
  p.SetBacktracking(true);
  EXPECT_NEAR(std::fabs(TrackerRotationFor(p, h, az)) / kOrtDeg, 15.59, 0.02);
  p.SetBacktracking(false);
  EXPECT_NEAR(std::fabs(TrackerRotationFor(p, h, az)) / kOrtDeg, 60.0, 1e-4);
  // A high sun due west (h = 60 deg): ideal 30 deg, cos 30 = 0.866 > GCR, no backtracking.
  p.SetBacktracking(true);
  EXPECT_NEAR(std::fabs(TrackerRotationFor(p, 60 * kOrtDeg, az)) / kOrtDeg, 30.0, 0.05);
  // Not a single-axis tracker: no rotation.
  ChangeFieldType(p, ftFixedPlane);
  EXPECT_TRUE(std::isnan(TrackerRotationFor(p, h, az)));
}

}  // namespace
}  // namespace tarvik::ui
