#include "common/range_refusal.h"
#include "project/orientation/coll_plane.h"
#include "project/orientation/orientation_report.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/environment/params.h"
#include "components/pv_module/pv_module.h"
#include "meteo/meteo.h"
#include "meteo/meteo_format.h"
#include "project/array/main_array.h"
#include "project/array/sub_array.h"
#include "project/project/project.h"
#include "simvars/par_simul.h"
#include "site/geo_site.h"
#include "site/irradiance_models.h"
#include "site/sun_position.h"
#include "util/core/log.h"
#include "util/core/runtime_env.h"
#include "util/core/texts.h"
#include "util/core/ui_bridge.h"
#include "util/files/dos_str.h"
#include "util/text/dates.h"
#include "common/shipped_texts.h"

namespace tarvik {
namespace {

constexpr double kD = kOrDeg;
constexpr double kR = 3.14159265358979323846 / 180.0;

std::string WriteText(TPlanCapteurs& p) {
  auto st = TDOSStr::FromString({}, dosCreate);
  p.Write(*st);
  return st->TakeText();
}

tErrorRec ReadText(const std::string& text, TPlanCapteurs& p) {
  auto st = TDOSStr::FromString(text);
  return p.Read(*st);
}

void Greensboro(TGeoSite& s) {
  s.SiteName = "Greensboro";
  s.Latitude = 36.1 * kR;
  s.Longitude = -79.95 * kR;
  s.TimeZone = -5;
  s.Altitude = 273;
  s.HLeg = true;
}

TEST(CollPlane, NewPlaneWritesItsFixedOrientation) {
  TPlanCapteurs p;
  EXPECT_EQ(p.FieldType, ftFixedPlane);
  EXPECT_NEAR(p.InclPlR, 30 * kD, 1e-12);
  EXPECT_EQ(p.NOrient, 1);
  const std::string text = WriteText(p);
  EXPECT_NE(text.find("FieldType=FixedPlane"), std::string::npos) << text;
  EXPECT_NE(text.find("IsDefined=False"), std::string::npos) << text;
  EXPECT_NE(text.find("InclPlR=30.0"), std::string::npos) << text;
  EXPECT_EQ(text.find("AzimPlR"), std::string::npos);  // an azimuth of 0 is not written
  TPlanCapteurs blank;
  blank.InitInst(1);
  EXPECT_EQ(WriteText(blank).find("FieldType="), std::string::npos);
}

TEST(CollPlane, TrackerRoundTripKeepsTheWindStowAsEntered) {
  // The stored wind stow goes through the angle conversion of the file (12 m/s as 687.5): reading gives back the
  // tenths entered, not 11.9991.
  TPlanCapteurs p;
  p.FieldType = ftTrackTiltedAxis;
  p.SetDefaultValues();
  p.UsesWindStow = true;
  p.WindStowTresh = 12.0;
  p.WindStowPos = 30.0;
  const std::string text = WriteText(p);
  EXPECT_NE(text.find("WindStowTresh=687.5"), std::string::npos) << text;
  EXPECT_NE(text.find("WindStowPos=1718.9"), std::string::npos) << text;
  EXPECT_EQ(text.find("NSheds="), std::string::npos);  // rows only with backtracking
  EXPECT_EQ(text.find("CentralGap"), std::string::npos);
  TPlanCapteurs back;
  ASSERT_TRUE(ReadText(text, back).IsEmpty());
  EXPECT_EQ(back.FieldType, ftTrackTiltedAxis);
  EXPECT_EQ(back.WindStowTresh, 12.0);
  EXPECT_EQ(back.WindStowPos, 30.0);
  EXPECT_TRUE(back.UsesWindStowTracking());
  EXPECT_NEAR(back.InclAxe, 10 * kD, 1e-6);
  EXPECT_EQ(back.IsEqual(p), 0u);

  p.SetBacktracking(true);
  p.CentralGap = 0.2;
  const std::string withRows = WriteText(p);
  EXPECT_NE(withRows.find("BTNoTrackers="), std::string::npos);
  EXPECT_NE(withRows.find("CentralGap=0.20"), std::string::npos);
}

TEST(CollPlane, ReadingNormalisesKindsAndOlderForms) {
  TPlanCapteurs p;
  p.FieldType = ftTrackTiltedAxis;
  p.InclAxe = 0.05 * kD;
  p.UpdateVariables();
  EXPECT_EQ(p.FieldType, ftTrackHorizNSAxis);
  // A two-axis plane does not count as backtracking even with its flag.
  TPlanCapteurs two;
  two.FieldType = ftTrackTwoAxis;
  two.SetBacktracking(true);
  EXPECT_FALSE(two.IsBacktracking());
  // A seasonal plane of a 6.3 file kept its month set in AzimMax.
  struct Case {
    double azimMax;
    int32_t months;
  } cases[] = {{1.0, 3591}, {1027.0, 1027}};
  for (const Case& c : cases) {
    TPlanCapteurs s;
    s.FieldType = ftSeasonalTilt;
    s.AzimMax = c.azimMax;
    s.NormaliseAfterRead(TVersion(6, 3, 0));
    EXPECT_EQ(s.WinterMonths, c.months);
    EXPECT_TRUE(s.IsDefined);
  }
  // Two heterogeneous planes of a 4.0 file become two orientations.
  TPlanCapteurs h;
  h.FieldType = ftHeteroPlanes;
  h.InclPlR = 20 * kD;
  h.AzPlR = -10 * kD;
  h.InclAxe = 35 * kD;
  h.AzimAxe = 15 * kD;
  h.NormaliseAfterRead(TVersion(4, 0, 0));
  EXPECT_EQ(h.FieldType, ftMultiOrient);
  EXPECT_EQ(h.NOrient, 2);
  EXPECT_NEAR(h.InclPlMulti[2], 35 * kD, 1e-12);
  EXPECT_NEAR(h.AzimPlMulti[1], -10 * kD, 1e-12);
}

// A plane is read from a block that names it or one of the bifacial models (which keep their plane's orientation
// under their own kind); any other kind is refused.
TEST(CollPlane, ReadsTheBlocksOfTheBifacialModels) {
  TPlanCapteurs p;
  p.FieldType = ftSheds;
  p.Pitch = 5;
  p.LargCapt = 2;
  const std::string good = WriteText(p);
  ASSERT_NE(good.find("pvCollPlane"), std::string::npos) << good;
  for (const auto& [kind, read] :
       {std::pair{"pvCollPlane", true}, {"pvBiFacialSheds", true}, {"pvBiFacialTrackers", true}, {"pvSubArray", false}}) {
    std::string text = good;
    text.replace(text.find("pvCollPlane"), 11, kind);
    TPlanCapteurs back;
    const tErrorRec rec = ReadText(text, back);
    EXPECT_EQ(rec.IsEmpty(), read) << kind << ": " << rec.EMessage;
    if (read) EXPECT_EQ(back.Pitch, 5) << kind;
    else EXPECT_EQ(rec.ErrCode, efIOE_UnexpectedPVObject) << kind;
  }
}

// A failure of the owner while the plane looks up its array is traced in debug mode under the plane's method and
// reaches the caller unchanged.
TEST(CollPlane, ArrayLookUpFailureIsTracedAndThrownOn) {
  class TFailingOwner : public TCollPlaneOwner {
   public:
    bool IsConcentrating() const override { throw std::runtime_error("no module list"); }
    const TObjPV* OwnerArray() const override { throw std::runtime_error("no array"); }
  } owner;
  class TTraceBridge : public THeadlessUiBridge {
   public:
    void DebugOutput(const std::string& text) override { Traces.push_back(text); }
    std::vector<std::string> Traces;
  } bridge;
  const TRuntimeEnv savedEnv = RuntimeEnv();
  SetUiBridge(&bridge);
  RuntimeEnv().Debug = true;
  SetDebugTraceOn(true);
  TPlanCapteurs p;
  p.SetOwner(&owner);
  std::string array, concentrating;
  try {
    (void)p.ChampPVAss();
  } catch (const std::runtime_error& e) {
    array = e.what();
  }
  try {
    (void)p.IsConcentrating();
  } catch (const std::runtime_error& e) {
    concentrating = e.what();
  }
  SetDebugTraceOn(false);
  SetUiBridge(nullptr);
  RuntimeEnv() = savedEnv;
  EXPECT_EQ(array, "no array");
  EXPECT_EQ(concentrating, "no module list");
  EXPECT_EQ(bridge.Traces, (std::vector<std::string>{"Tarvik.TPlanCapteurs.ChampPVAss: no array",
                                                     "Tarvik.TPlanCapteurs.IsConcentrating: no module list"}));
}

// The distance between rows of a sheds plane that is negative or no number is refused by name, with the value read
// and its range; 0 (rows touching) is read.
TEST(CollPlane, RowPitchNoFieldHasIsRefusedByName) {
  const test::TShippedTexts texts;  // the range in the message
  TPlanCapteurs p;
  p.FieldType = ftSheds;
  p.Pitch = 5;
  p.LargCapt = 2;
  const std::string good = WriteText(p);
  for (const auto& [value, refused] : {std::pair{"-25", true}, {"NaN", true}, {"1e308", true}, {"0", false}}) {
    const std::string text = test::WithTagValue(good, "Pitch", value);
    ASSERT_FALSE(text.empty()) << good;
    TPlanCapteurs back;
    test::ExpectRangeRefusal(ReadText(text, back), refused, "Pitch", value, std::string("Pitch=") + value);
  }
}

TEST(CollPlane, OrientationsInsertDeleteMatchAndSeason) {
  TPlanCapteurs p;
  EXPECT_EQ(p.NoOrientMulti(30.4 * kD, 0.3 * kD), 1);
  EXPECT_EQ(p.NoOrientMulti(30.6 * kD, 0), 0);
  EXPECT_EQ(p.NoOrientSeason(TDate{26, 11, 5, 12, 0, 0}), 2);
  EXPECT_EQ(p.NoOrientSeason(TDate{26, 6, 5, 12, 0, 0}), 1);
  p.FieldType = ftMultiOrient;
  p.NOrient = 3;
  p.InclPlMulti[1] = 20 * kD;
  p.InclPlMulti[2] = 20.3 * kD;
  p.AzimPlMulti[2] = 0.2 * kD;
  p.InclPlMulti[3] = 35 * kD;
  EXPECT_EQ(p.NoOrientDouble(), 2);
  EXPECT_EQ(p.InsertOrient(0), 1);
  EXPECT_EQ(p.NOrient, 4);
  EXPECT_NEAR(p.InclPlMulti[1], 30 * kD, 1e-12);
  EXPECT_NEAR(p.InclPlMulti[4], 35 * kD, 1e-12);
  EXPECT_EQ(p.DeleteOrient(4), 3);
  EXPECT_EQ(p.NOrient, 3);
  TPlanCapteurs one;
  EXPECT_EQ(one.DeleteOrient(1), 1);
  EXPECT_EQ(one.NOrient, 1);
}

TEST(CollPlane, SceneOrientationsAreCappedAtEight) {
  // The scene may hold more orientations than a plane keeps: the plane takes the first eight and stays valid.
  double tilts[10], azims[10];
  for (int i = 0; i < 10; ++i) {
    tilts[i] = (10 + i) * kD;
    azims[i] = (-40 + 8 * i) * kD;
  }
  TPlanCapteurs p;
  EXPECT_TRUE(p.SetFixedMultiOrientations(tilts, azims, 10));
  EXPECT_EQ(p.FieldType, ftMultiOrient);
  EXPECT_EQ(p.NOrient, 8);
  EXPECT_NEAR(p.InclPlMulti[8], 17 * kD, 1e-12);
  EXPECT_TRUE(p.Calcul & kPCFixedFromScene);
  EXPECT_FALSE(p.SetFixedMultiOrientations(tilts, azims, 10));  // nothing changes the second time
  TPlanCapteurs f;
  EXPECT_FALSE(f.SetFixedSingleOrientation(f.InclPlR, f.AzPlR));
  EXPECT_FALSE(f.Calcul & kPCFixedFromScene);
}

TEST(CollPlane, RecordConversionsRoundTrip) {
  TPlanCapteurs p;
  p.FieldType = ftTrackTiltedAxis;
  p.SetDefaultValues();
  p.InclAxe = 15 * kD;
  p.AzimAxe = 5 * kD;
  p.AzimMin = -50 * kD;
  p.AzimMax = 55 * kD;
  p.Pitch = 5;
  p.LargCapt = 2;
  p.SetBacktracking(true);
  p.UsesWindStow = true;
  p.WindStowTresh = 14;
  TOrientParams o;
  p.ToOrientParams(0, o);
  EXPECT_EQ(o.FieldType(), ftTrackTiltedAxis);
  EXPECT_NEAR(o.AxisTilt, 15 * kD, 1e-12);
  EXPECT_TRUE(o.UsesBacktracking);
  TPlanCapteurs q;
  q.FromOrientParams(o, 0);
  EXPECT_EQ(q.IsEqual(p, 0xFFFFFFFFu | (1u << 10)) & ~1u, 0u);
  EXPECT_TRUE(q.UsesWindStowTracking());
  EXPECT_EQ(q.WindStowTresh, 14.0);
  // Multi-orientation: one fixed record per orientation.
  TPlanCapteurs m;
  m.FieldType = ftMultiOrient;
  m.NOrient = 3;
  m.InclPlMulti[2] = 42 * kD;
  TOrientParams r2;
  m.ToOrientParams(2, r2);
  EXPECT_EQ(r2.FieldType(), ftFixedPlane);
  EXPECT_NEAR(r2.Tilt, 42 * kD, 1e-12);
  EXPECT_NEAR(r2.InstTilt, 42 * kD, 1e-12);
  TOrientationList groups;
  CreateNewOrientGroups(m, groups);
  EXPECT_EQ(groups.size(), 3u);
  TPlanCapteurs flat;
  flat.InitInst(1);
  groups.clear();
  CreateNewOrientGroups(flat, groups);
  EXPECT_TRUE(groups.empty());
}

TEST(CollPlane, ComparisonTolerances) {
  TPlanCapteurs a, b;
  b.CopyInst(a);
  b.InclPlR += 0.05 * kD;
  EXPECT_EQ(a.IsEqual(b) & (1u << 4), 0u);
  EXPECT_EQ(a.GetModif(b), 0u);
  b.InclPlR += 0.45 * kD;
  EXPECT_NE(a.IsEqual(b) & (1u << 4), 0u);
  EXPECT_EQ(a.GetModif(b), 0u);
  TPlanCapteurs c;
  c.Pitch += 1;
  EXPECT_EQ(a.GetModif(c), 0u);  // the pitch does not matter to a fixed plane
  a.FieldType = c.FieldType = ftSheds;
  EXPECT_EQ(a.GetModif(c), 1u << 12);
  // Trackers whose stroke limits alone differ are the same geometry for the simulation.
  TPlanCapteurs t1, t2;
  t1.FieldType = ftTrackHorizAxis;
  t1.SetDefaultValues();
  t2.CopyInst(t1);
  t2.InclMin -= 10 * kD;
  t2.InclMax += 10 * kD;
  EXPECT_NE(t1.GetModif(t2), 0u);
  EXPECT_EQ(t1.GetModifSignif(t2), 0u);
  t2.AzimAxe += 10 * kD;
  EXPECT_NE(t1.GetModifSignif(t2), 0u);
}

// The scene's trackers against the variant's plane: which differences the scene reports, and its message.
TEST(CollPlane, SceneTrackersAgreementAndItsMessage) {
  const tarvik::test::TShippedTexts texts;
  constexpr uint32_t kAll = 0xFFFFFFFFu & ~(1u << 10);
  std::string msg = "stale";
  TPlanCapteurs ns, tilted;
  ns.FieldType = ftTrackHorizNSAxis;
  ns.SetDefaultValues();
  tilted.CopyInst(ns);
  tilted.FieldType = ftTrackTiltedAxis;
  ns.AzimShdObject = tilted.AzimAxe;
  // A horizontal north-south axis agrees with a tilted axis of the same parameters.
  EXPECT_EQ(ns.CompareParams(tilted, TPlanCapteurs::kNoAzimuth, TPlanCapteurs::kNoAzimuth, msg, kAll), 0u);
  EXPECT_EQ(msg, "");

  // An axis azimuth measured in the scene 5° away from the plane's axis: bit 17, with the difference in the text.
  EXPECT_EQ(ns.CompareParams(tilted, 5 * kD, TPlanCapteurs::kNoAzimuth, msg, kAll), 1u << 17);
  EXPECT_EQ(msg, "The axis azimuths differ by 5.0°, too much. ");
  // Within the scene's tolerance (1°): agreement.
  EXPECT_EQ(ns.CompareParams(tilted, 0.5 * kD, TPlanCapteurs::kNoAzimuth, msg, kAll), 0u);
  // Both azimuths measured: they are compared with each other, not with the plane.
  EXPECT_EQ(ns.CompareParams(tilted, 3 * kD, 2.5 * kD, msg, kAll), 0u);

  // Only the central gaps differ: the literal message.
  TPlanCapteurs gap;
  gap.CopyInst(tilted);
  gap.CentralGap = ns.CentralGap + 0.2;
  EXPECT_EQ(ns.CompareParams(gap, TPlanCapteurs::kNoAzimuth, TPlanCapteurs::kNoAzimuth, msg, kAll), 1u << 12);
  EXPECT_EQ(msg, "The central gaps don't match.");

  // Only the widths differ on a tracker without backtracking: nothing the scene cares about.
  ns.SetBacktracking(false);
  TPlanCapteurs wide;
  wide.CopyInst(ns);
  wide.LargCapt = ns.LargCapt + 1;
  EXPECT_EQ(ns.CompareParams(wide, TPlanCapteurs::kNoAzimuth, TPlanCapteurs::kNoAzimuth, msg, kAll), 0u);
  EXPECT_EQ(msg, "");
  // With backtracking the widths set the backtracking limit: they must match.
  ns.SetBacktracking(true);
  wide.SetBacktracking(true);
  EXPECT_EQ(ns.CompareParams(wide, TPlanCapteurs::kNoAzimuth, TPlanCapteurs::kNoAzimuth, msg, kAll), 1u << 7);
  EXPECT_EQ(msg, "The backtracking parameters don't match. ");

  // A fixed plane against a tracker: the kinds differ, first message without the closing full stop.
  TPlanCapteurs fixed;
  EXPECT_NE(fixed.CompareParams(ns, TPlanCapteurs::kNoAzimuth, TPlanCapteurs::kNoAzimuth, msg, kAll) & 2u, 0u);
  EXPECT_EQ(msg, "The fields are not of the same kind");
}

// The plane's clear day is the sum of its clear-sky irradiances: its diffuse the isotropic sky's with the albedo
// (the circumsolar part goes with the beam), below the record's, which counts the circumsolar part as diffuse.
TEST(CollPlane, ClearDayOfThePlaneSumsItsOwnDiffuse) {
  TGeoSite site;
  Greensboro(site);
  TPlanCapteurs p;
  p.FieldType = ftFixedPlane;
  p.InclPlR = 30 * kD;
  p.AzPlR = 20 * kD;  // not facing the equator: the whole day is sampled
  p.SetSiteRef(&site);
  const TDate day{26, 6, 21, 0, 0, 0};
  double hG = 0, hD = 0, hE = 0, gMax = 0, len = 0;
  p.EnsolBeauJour(day, 40, hG, hD, hE, gMax, len);
  double sumG = 0, sumD = 0;
  for (int minute = 0; minute < 24 * 60; ++minute) {
    TDate at = day;
    at.Hour = static_cast<uint8_t>(minute / 60);
    at.Minute = static_cast<uint8_t>(minute % 60);
    double d = 0, a = 0, e = 0;
    sumG += p.GlobalCielClair(at, d, a, e) * 60 / 1e6;
    sumD += (d + a) * 60 / 1e6;
  }
  EXPECT_NEAR(hG, sumG, 0.02 * sumG);
  EXPECT_NEAR(hD, sumD, 0.02 * sumD);
  TOrientParams o;
  o.SetFieldType(ftFixedPlane);
  o.InstTilt = p.InclPlR;
  o.InstAzim = p.AzPlR;
  double rG = 0, rD = 0, rE = 0, rMax = 0, rLen = 0;
  TOrientCalc::EnsolBeauJour(o, site, day, 40, rG, rD, rE, rMax, rLen);
  EXPECT_NEAR(rG, hG, 1e-9);
  EXPECT_GT(rD, hD * 1.05);
}

// The horizontal split of a measured beam on the plane: a weak beam takes a quarter of the plane's own clear-sky
// global (its tilt and azimuth, not the horizontal's), a sun at 2 degrees or less and a plane without site give 0.
TEST(CollPlane, HorizontalSplitOfAMeasuredBeam) {
  TGeoSite site;
  Greensboro(site);
  TPlanCapteurs p;
  p.FieldType = ftFixedPlane;
  p.InclPlR = 60 * kD;
  p.AzPlR = -40 * kD;
  double g = -1, d = -1;
  EXPECT_EQ(p.GetGlobDiffHor_FromDNI(TDate{26, 6, 21, 10, 0, 0}, 10, g, d), 0);
  EXPECT_EQ(g, 0);  // no site
  p.SetSiteRef(&site);
  const TDate morning{26, 6, 21, 9, 0, 0};
  const TSunGeom sun(site, morning, site.HLeg);
  ASSERT_GT(sun.HSolR, 10 * kR);
  double cd = 0, ca = 0, ce = 0;
  const double clear = p.GlobalCielClair(morning, cd, ca, ce);
  TOrientParams flat;
  flat.SetFieldType(ftHorizontal);
  double fg = 0, fd = 0;
  TOrientCalc::GetGlobDiffHor_FromDNI(flat, site, morning, 10, fg, fd);
  ASSERT_GT(std::fabs(clear / 4 - fg), 5.0);  // the plane's own global differs from the horizontal's
  EXPECT_EQ(p.GetGlobDiffHor_FromDNI(morning, 10, g, d), 0);
  EXPECT_NEAR(g, 0.25 * clear, 1e-9);
  EXPECT_NEAR(d, g - 10 * sun.SinHSol, 1e-9);
  g = d = -1;
  EXPECT_EQ(p.GetGlobDiffHor_FromDNI(TDate{26, 6, 21, 2, 0, 0}, 700, g, d), 0);  // night
  EXPECT_EQ(g, 0);
  EXPECT_EQ(d, 0);
}

TEST(CollPlane, HourlyOrientationWindStowAndOptimisedTracking) {
  TGeoSite site;
  Greensboro(site);
  TPlanCapteurs p;
  p.FieldType = ftTrackHorizNSAxis;
  p.SetDefaultValues();
  p.SetSiteRef(&site);
  TSunGeom sun(site, TDate{26, 6, 21, 16, 0, 0}, true);
  double tilt = 0, azim = 0;
  p.OrientationPlanCapteursSun(sun, 1, tilt, azim);
  EXPECT_GT(p.PhiAxe, 0.0);  // afternoon: toward the west
  EXPECT_NEAR(azim, 90 * kD, 1e-6);
  // Stowing puts the rotation at the stow position, without limits.
  p.UsesWindStow = true;
  p.WindStowOrientTracker(20, 75);
  EXPECT_NEAR(p.PhiAxe, 75 * kD, 1e-12);
  EXPECT_NEAR(p.InclPlR, 75 * kD, 1e-9);
  // Under an overcast sky (all diffuse) the flatter plane collects more: the search turns back toward 0.
  p.UsesWindStow = false;
  p.Calcul |= kPCIrradOptim;
  p.OrientationPlanCapteursSun(sun, 1, p.InclPlR, p.AzPlR);
  const double phiLaw = p.PhiAxe;
  const double gain = p.OptimizOrientTracker(sun, 200, 195, false);
  EXPECT_GT(gain, 0.0);
  EXPECT_LT(p.PhiAxe, phiLaw);
  // Without a sun given, the search transposes at the site's working date.
  p.OrientationPlanCapteursSun(sun, 1, p.InclPlR, p.AzPlR);
  const double gainSun = p.OptimizOrientTracker(sun, 500, 300, false), phiSun = p.PhiAxe;
  ASSERT_GT(gainSun, 0.1);
  for (const TDate& date : {TDate{26, 6, 21, 16, 0, 0}, TDate{26, 6, 21, 10, 0, 0}}) {
    site.DateMI = date;
    const bool sameHour = date.Hour == 16;
    p.OrientationPlanCapteursSun(sun, 1, p.InclPlR, p.AzPlR);
    const double g = p.OptimizOrientTracker(500, 300, false);
    EXPECT_EQ(g == gainSun && p.PhiAxe == phiSun, sameHour) << static_cast<int>(date.Hour);
  }
  // A clear sky: the tracking law is already best.
  p.OrientationPlanCapteursSun(sun, 1, p.InclPlR, p.AzPlR);
  EXPECT_LT(p.OptimizOrientTracker(sun, 800, 80, false), 0.005 * 800);
}

// The incidence that a tracker leaves, against the geometry of a perfect tracker: a plane turning about a horizontal
// N-S axis sees the sun at asin(|cos h cos az|), one tilting about a horizontal E-W axis at asin(|cos h sin az|).
TEST(CollPlane, TrackersOrientationAndIncidenceForASunPosition) {
  TGeoSite site;
  Greensboro(site);
  const double h = 30 * kD, az = -60 * kD;  // a morning sun, south-east
  TPlanCapteurs ns;
  ns.FieldType = ftTrackHorizNSAxis;
  ns.SetDefaultValues();
  ns.SetSiteRef(&site);
  ns.AzimMin = -90 * kD;
  ns.AzimMax = 90 * kD;
  const double phi = std::atan(std::sin(az) / std::tan(h));  // the rotation toward the sun, east negative
  EXPECT_NEAR(ns.SuivAxeOblIncl(h, az), std::fabs(phi), 1e-6);
  EXPECT_NEAR(ns.SuivAxeOblAzim(h, az), -90 * kD, 1e-6);
  ns.InclPlR = ns.AzPlR = 0;  // the law, not the orientation left by the calls above, gives the incidence
  EXPECT_NEAR(ns.SuivAxeOblIncid(h, az), std::asin(std::cos(h) * std::cos(az)), 1e-6);
  EXPECT_NEAR(ns.SuivAxeOblIncid(-5 * kD, az), std::acos(0.0), 1e-8);  // a sun below the horizon

  TPlanCapteurs ew;
  ew.FieldType = ftTrackHorizAxis;
  ew.SetDefaultValues();
  ew.SetSiteRef(&site);
  ew.AzimAxe = 0;
  ew.InclMin = 0;
  ew.InclMax = 90 * kD;
  EXPECT_NEAR(ew.SuivAxeHorIncid(h, az), std::asin(std::fabs(std::cos(h) * std::sin(az))), 1e-6);
  EXPECT_NEAR(ew.InclPlR, 90 * kD - std::atan(std::tan(h) / std::cos(az)), 1e-6);

  // The Ext form of the unlimited tracker gives the plane back as it was.
  TPlanCapteurs un;
  un.FieldType = ftUnlimTracking;
  un.SetDefaultValues();
  un.SetSiteRef(&site);
  un.InclPlR = 0.3;
  un.AzPlR = 0.1;
  EXPECT_DOUBLE_EQ(un.PhiUnlimTrackerSExt(h, az, false), un.PhiUnlimTrackerS(h, az, false));
  un.InclPlR = 0.3;
  un.AzPlR = 0.1;
  (void)un.PhiUnlimTrackerSExt(h, az, false);
  EXPECT_DOUBLE_EQ(un.InclPlR, 0.3);
  EXPECT_DOUBLE_EQ(un.AzPlR, 0.1);
}

TEST(CollPlane, TitleAndDescriptionOfThePlane) {
  TPlanCapteurs m;
  m.FieldType = ftMultiOrient;
  m.NOrient = 2;
  m.InclPlMulti[2] = 45 * kD;
  m.AzimPlMulti[2] = -90 * kD;
  const std::string t = m.TitrePlan(2);
  EXPECT_NE(t.find("45°"), std::string::npos) << t;
  EXPECT_NE(t.find("-90°"), std::string::npos) << t;
  TPlanCapteurs tr;
  tr.FieldType = ftTrackTiltedAxis;
  tr.SetDefaultValues();
  EXPECT_EQ(tr.DisplayStr(4).rfind("\r\nTracking parameters : ", 0), 0u);
  EXPECT_NE(tr.DisplayStr(2).find("NOrient = 0"), std::string::npos);
  // A two-axis tracker whose variant's modules concentrate: its title says so with their acceptance angles.
  struct TConcentrating : TCollPlaneOwner {
    bool IsConcentrating() const override { return true; }
    bool AcceptAngles(double& bFull, double& bNull) const override {
      bFull = 0.8;
      bNull = 1.6;
      return true;
    }
  } owner;
  TPlanCapteurs two;
  two.FieldType = ftTrackTwoAxis;
  two.SetDefaultValues();
  two.SetOwner(&owner);
  const std::string c = two.TitrePlan(2);
  EXPECT_NE(c.find(T("Concentration")), std::string::npos) << c;
  EXPECT_NE(c.find("0.8° /Lim 1.6°"), std::string::npos) << c;
}

// A record's title in the open project: a concentrating PV array gives a two-axis tracker its acceptance angles,
// and the project's hemisphere orders a seasonal plane's winter months.
TEST(CollPlane, RecordTitleWithTheArrayAndTheOpenProject) {
  TMainArray array;
  if (array.NSubArrays() == 0) array.AddSubArray(std::make_unique<TSubArray>(&array));
  TSubArray& sa = *array.SubArray(1);
  sa.PVModule = std::make_unique<TPVModule>();
  sa.PVModule->FullAcceptAngle = 0.8 * kD;
  sa.PVModule->NullAcceptAngle = 1.6 * kD;
  TOrientParams two;
  two.SetFieldType(ftTrackTwoAxis);
  EXPECT_EQ(OrientTitle(two, 2, &array).find(T("Concentration")), std::string::npos);  // not concentrating
  sa.PVModule->SetCalculBit(kPVMConcentrating, true);
  const std::string c = OrientTitle(two, 2, &array);
  EXPECT_NE(c.find(T("Concentration")), std::string::npos) << c;
  EXPECT_NE(c.find("0.8° /Lim 1.6°"), std::string::npos) << c;
  EXPECT_EQ(OrientTitle(two, 2, nullptr), two.Title(2));

  TOrientParams seasonal;
  seasonal.SetFieldType(ftSeasonalTilt);
  seasonal.WinterMonths = (1 << 0) | (1 << 11);  // January and December
  const std::shared_ptr<TProjet> before = CurrentProject();
  auto south = std::make_shared<TProjet>(false);
  south->SitePrj.Latitude = -30 * kD;
  SetCurrentProject(south);
  const std::string s = OrientTitle(seasonal, 18, nullptr);
  SetCurrentProject(before);
  const std::string jan = MonthName(1, 4, true), dec = MonthName(12, 4, true);
  EXPECT_NE(s.find(jan + "-" + dec), std::string::npos) << s;  // southern order: from January
  EXPECT_NE(OrientTitle(seasonal, 18, nullptr).find(dec + "-" + jan), std::string::npos);
}

TEST(CollPlane, ReportSectionAndDiffusePlotContent) {
  TPlanCapteurs p;
  p.FieldType = ftTrackHorizNSAxis;
  p.SetDefaultValues();
  p.SetBacktracking(true);
  p.UsesWindStow = true;
  p.WindStowTresh = 15;
  const TReportBlockContent s = OrientationReportSection(p);
  EXPECT_EQ(s.Name, "TPlanCapteursPrint");
  ASSERT_NE(s.Find("TPlanCapteursOrientation"), nullptr);
  const TReportBlockContent* algo = s.Find("TPlanCapteursShedTrackDetails");
  ASSERT_NE(algo, nullptr);
  ASSERT_NE(algo->FindLine(T("WindStowThresh")), nullptr);
  EXPECT_EQ(algo->FindLine(T("WindStowThresh"))->Value, "15");
  EXPECT_EQ(s.Find("TPlanCapteursUsedModels")->Lines.size(), 0u);  // no variant: no transposition line
  // Orientation alone: its block has no title.
  TPlanCapteurs f;
  const TReportBlockContent only = OrientationReportSection(f, {true, false});
  EXPECT_TRUE(only.Find("TPlanCapteursOrientation")->Title.empty());
  // The diffuse distribution of a 30 degree plane in 18 classes sums to 100 %.
  TOrientParams o;
  o.InstTilt = 30 * kD;
  const TCurveSetContent plot = DiffuseDistributionPlot(o, 1);
  ASSERT_EQ(plot.Channels.size(), 1u);
  double sum = 0;
  for (const TContentPoint& pt : plot.Channels[0].Points) sum += pt.Y;
  EXPECT_NEAR(sum, 100.0, 1e-6);
  // Bars, one in the middle of each 5 degree class.
  EXPECT_EQ(plot.Channels[0].Kind, TContentCurveKind::ckHisto);
  EXPECT_EQ(plot.Channels[0].Points[0].X, 2.5);
  EXPECT_EQ(plot.Channels[0].Points[1].X, 7.5);
}

TEST(CollPlane, DiffuseIntegralOfSheds) {
  TPlanCapteurs p;
  EXPECT_EQ(p.FOmbreShedsDiffus(1), 1.0);  // a fixed plane: no rows
  p.FieldType = ftSheds;
  p.SetDefaultValues();
  const double sky = p.FOmbreShedsDiffus(1), ground = p.FOmbreShedsDiffus(2);
  EXPECT_GT(sky, 0.8);
  EXPECT_LT(sky, 1.0);
  EXPECT_LT(ground, sky);  // the ground in front of a row is mostly hidden by the row before it
  EXPECT_NEAR(p.InclPlR, 20 * kD, 1e-12);  // the plane is given back
}

}  // namespace
}  // namespace tarvik

namespace tarvik {
namespace {

// The sun comes onto a vertical plane facing the equator when it crosses the plane's east-west line: its azimuth
// is then -90 degrees (east) at sunrise on the plane and +90 (west) at sunset, whatever the date. In winter the
// sun rises and sets in front of such a plane, so the plane sees the whole day; a horizontal plane sees the day
// of the horizon.
TEST(CollPlaneSun, SunriseAndSunsetOnThePlane) {
  TGeoSite site;
  site.Latitude = 36.1 * kR;
  site.Longitude = -79.95 * kR;
  site.TimeZone = -5;
  site.HLeg = true;
  TPlanCapteurs p;
  p.SetOwnedSite(site);
  p.FieldType = ftFixedPlane;
  p.AzPlR = 0;

  const TDate summer{26, 6, 21, 12, 0, 0}, winter{26, 12, 21, 12, 0, 0};
  p.InclPlR = 0;
  for (const TDate& d : {summer, winter}) {
    const TSunGeom sun(site, d, true);
    double rise = 0, set = 0;
    const double length = p.DayDurationOnPlane(d, rise, set);
    EXPECT_NEAR(rise, sun.HSunrise, 1e-9);
    EXPECT_NEAR(set, sun.HSunset, 1e-9);
    EXPECT_NEAR(length, sun.HSunset - sun.HSunrise, 1e-9);
  }

  p.InclPlR = 90 * kD;
  double rise = 0, set = 0;
  p.DayDurationOnPlane(summer, rise, set);
  TSunGeom at(site, summer, true);
  at.SetDateHour(2026, 6, 21, rise);
  EXPECT_NEAR(at.AzSolR, -90 * kR, 0.5 * kR) << rise;  // within the 10 s tolerance of the search
  at.SetDateHour(2026, 6, 21, set);
  EXPECT_NEAR(at.AzSolR, 90 * kR, 0.5 * kR) << set;
  EXPECT_NEAR(p.HSunrisePlan(summer), rise, 1e-12);
  EXPECT_NEAR(p.HSunsetPlan(summer), set, 1e-12);
  // Later than the sunrise on the horizontal (the sun rises in the north-east, behind the plane).
  const TSunGeom june(site, summer, true);
  EXPECT_GT(rise, june.HSunrise + 1);
  EXPECT_LT(set, june.HSunset - 1);

  const TSunGeom dec(site, winter, true);
  p.DayDurationOnPlane(winter, rise, set);
  EXPECT_NEAR(rise, dec.HSunrise, 1e-9);
  EXPECT_NEAR(set, dec.HSunset, 1e-9);
}

// The clear sky of a plane is the site's own: Linke turbidity 3 while the hidden parameters' range holds it, else
// the site's value of the month (the default turbidity without one); the beam maximum takes the month's value.
// Hand references: the ESRA model at the June solar noon of Geneva with the turbidity each case names.
TEST(CollPlaneSun, ClearSkyFollowsTheSitesTurbidityRule) {
  const auto place = [](TGeoSite& s) {
    s.Latitude = 46.2 * kR;
    s.Longitude = 6.1 * kR;
    s.TimeZone = 1;
    s.Altitude = 400;
    s.HLeg = false;  // dates in solar time
  };
  TGeoSite site;
  place(site);
  const TDate noon{26, 6, 21, 12, 0, 0};
  const TSunGeom sun(site, noon, false);
  const auto esra = [&](double linke) { return ClearSkyEsra(sun.HSolR, 400, linke, sun.SolarConst); };
  struct Case {
    const char* what;
    bool monthlyLinke;  // the site defines June's turbidity as 5
    double rangeMin;    // pi_LinkeTurbidityMin
    bool beam;
    double expected;
  };
  const Case cases[] = {
      {"3 within the range", true, 2, false, esra(3).Global},
      {"3 below the range: the month's 5", true, 3.5, false, esra(5).Global},
      {"beam, the month's 5", true, 2, true, esra(5).Global - esra(5).Diffuse},
      {"beam, no monthly value: the default 3.5", false, 2, true, esra(3.5).Global - esra(3.5).Diffuse},
  };
  const TParams keep = GlobalParams();
  for (const Case& c : cases) {
    TParams params;
    params.LoadBuiltInDefaults();
    params.SetVal(pi_LinkeTurbidityMin, c.rangeMin);
    SetGlobalParams(params);
    TGeoSite s;
    place(s);
    s.SetSiteOption(lgoLinkeMDef, c.monthlyLinke);
    s.LinkeM[6] = 5;
    TPlanCapteurs p;
    p.SetOwnedSite(s);
    p.FieldType = ftFixedPlane;
    p.InclPlR = p.AzPlR = 0;
    TDate at = noon;
    if (c.beam) {
      // Beam normal at its noon maximum: the beam on the horizontal over the sine of the height.
      EXPECT_NEAR(p.GlobPMaxDay(1, true, at), c.expected / sun.SinHSol, 3) << c.what;
    } else {
      double d = 0, a = 0, e = 0;
      EXPECT_NEAR(p.GlobalCielClair(noon, d, a, e), c.expected, 0.5) << c.what;
      EXPECT_NEAR(p.GlobPMaxDay(1, false, at), c.expected, 3) << c.what;
    }
  }
  SetGlobalParams(keep);
  // The cases tell the turbidities apart.
  EXPECT_GT(esra(3).Global - esra(5).Global, 50);
  EXPECT_GT((esra(3).Global - esra(3).Diffuse) - (esra(3.5).Global - esra(3.5).Diffuse), 20);
}

// The year's clear-sky maximum on a plane is searched from the default date whatever date the caller gave; a
// date beyond the year byte's range is a developer's warning (a box in debug mode) titled by the routine.
TEST(CollPlaneSun, TheYearsClearSkyMaximumStartsFromTheDefaultDate) {
  TGeoSite site;
  site.Latitude = 46.2 * kR;
  site.Longitude = 6.1 * kR;
  site.TimeZone = 1;
  TPlanCapteurs p;
  p.SetOwnedSite(site);
  p.FieldType = ftFixedPlane;
  p.InclPlR = 30 * kD;
  p.AzPlR = 0;
  TDate fromDefault = kDefaultDate;
  const double max = p.GlobPMaxYear(1, false, fromDefault);
  EXPECT_GT(max, 900.0);
  struct TBoxes : THeadlessUiBridge {
    int MessageBox(const std::string& aText, const std::string& aCaption, uint16_t) override {
      if (aCaption == "TPlanCapteurs.GlobPMaxYear") ++Count;
      Last = aText;
      return 1;
    }
    int Count = 0;
    std::string Last;
  } boxes;
  const TRuntimeEnv saved = RuntimeEnv();
  RuntimeEnv().Debug = true;
  RuntimeEnv().RunContext = rcGUI;
  SetUiBridge(&boxes);
  TDate late{121, 6, 1, 0, 0, 0};
  const double again = p.GlobPMaxYear(1, false, late);
  SetUiBridge(nullptr);
  RuntimeEnv() = saved;
  EXPECT_EQ(boxes.Count, 1);
  EXPECT_NE(boxes.Last.find("bDateMax[1] = 121"), std::string::npos) << boxes.Last;
  EXPECT_DOUBLE_EQ(again, max);
  EXPECT_EQ(late.Month, fromDefault.Month);
  EXPECT_EQ(late.Day, fromDefault.Day);
}

// Which limits a batch run may vary, by tracker kind.
TEST(CollPlaneLimits, StrokeAnglesByKind) {
  struct Case {
    TFieldType kind;
    bool tilt, azim, phi;
  };
  const Case cases[] = {
      {ftFixedPlane, false, false, false},     {ftUnlimTracking, false, false, true},
      {ftTrackHorizNSAxis, false, false, true}, {ftTrackTiltedAxis, false, false, true},
      {ftTrackHorizAxis, true, false, false},   {ftTrackSunShield, true, false, false},
      {ftTrackVertAxis, false, true, false},    {ftTrackTwoAxis, true, true, false},
      {ftTrackFrameNS, true, false, true},      {ftTrackFrameEW, true, false, true},
  };
  for (const Case& c : cases) {
    TPlanCapteurs p;
    p.FieldType = c.kind;
    EXPECT_EQ(p.HasStrokeAngle(piTrackTiltMin), c.tilt) << c.kind;
    EXPECT_EQ(p.HasStrokeAngle(piTrackTiltMax), c.tilt) << c.kind;
    EXPECT_EQ(p.HasStrokeAngle(piTrackAzimMin), c.azim) << c.kind;
    EXPECT_EQ(p.HasStrokeAngle(piTrackAzimMax), c.azim) << c.kind;
    EXPECT_EQ(p.HasStrokeAngle(piTrackPhiMin), c.phi) << c.kind;
    EXPECT_EQ(p.HasStrokeAngle(piTrackPhiMax), c.phi) << c.kind;
    EXPECT_FALSE(p.HasStrokeAngle(piTrackAxisTilt)) << c.kind;
  }
}

// The plane and its orientation record keep a tracker's limits in fields of their own but answer by one rule of
// which kinds have which limit: a limit set on the plane (whatever it held before, even nothing defined) reads
// the same on the plane and on its record, and a kind without it answers NaN on both.
TEST(CollPlaneLimits, LimitsSetOnThePlaneReadTheSameOnItsRecord) {
  const double nan = std::nan("");
  struct Case {
    TFieldType kind;
    bool tilt, azim, phi, planeTilt;
    double axisTilt;  // NaN: the kind has no axis
  };
  const Case cases[] = {
      {ftFixedPlane, false, false, false, false, nan},   {ftUnlimTracking, false, false, true, false, nan},
      {ftTrackHorizNSAxis, false, false, true, false, 0}, {ftTrackTiltedAxis, false, false, true, false, 12 * kD},
      {ftTrackHorizAxis, true, false, false, false, 0},   {ftTrackSunShield, true, false, false, false, 0},
      {ftTrackVertAxis, false, true, false, true, nan},   {ftTrackTwoAxis, true, true, false, false, nan},
      {ftTrackFrameNS, true, false, true, false, nan},    {ftTrackFrameEW, true, false, true, false, nan},
  };
  const auto same = [](double got, bool has, double want) { return has ? got == want : std::isnan(got); };
  for (const Case& c : cases) {
    TPlanCapteurs p;
    p.FieldType = c.kind;
    p.InclMin = p.InclMax = p.AzimMin = p.AzimMax = nan;
    p.InclAxe = 3 * kD;
    p.SetTrackTiltMin(10 * kD);
    p.SetTrackTiltMax(50 * kD);
    p.SetTrackAzimMin(-100 * kD);
    p.SetTrackAzimMax(110 * kD);
    p.SetTrackPhiMin(-55 * kD);
    p.SetTrackPhiMax(58 * kD);
    p.SetAxisTilt(12 * kD);
    if (c.planeTilt) p.SetPlaneTilt(20 * kD);
    TOrientParams o;
    p.ToOrientParams(0, o);
    const bool axis = !std::isnan(c.axisTilt);
    const struct {
      const char* what;
      double plane, record, want;
      bool has;
    } reads[] = {
        {"tilt min", p.GetTrackTiltMin(), o.GetTrackTiltMin(), 10 * kD, c.tilt},
        {"tilt max", p.GetTrackTiltMax(), o.GetTrackTiltMax(), 50 * kD, c.tilt},
        {"azim min", p.GetTrackAzimMin(), o.GetTrackAzimMin(), -100 * kD, c.azim},
        {"azim max", p.GetTrackAzimMax(), o.GetTrackAzimMax(), 110 * kD, c.azim},
        {"phi min", p.GetTrackPhiMin(), o.GetTrackPhiMin(), -55 * kD, c.phi},
        {"phi max", p.GetTrackPhiMax(), o.GetTrackPhiMax(), 58 * kD, c.phi},
        {"plane tilt", p.GetPlaneTilt(), o.GetPlaneTilt(), 20 * kD, c.planeTilt},
        {"axis tilt", p.GetAxisTilt(), o.GetAxisTilt(), c.axisTilt, axis},
    };
    for (const auto& r : reads) {
      EXPECT_TRUE(same(r.plane, r.has, r.want)) << c.kind << " plane " << r.what << " = " << r.plane;
      EXPECT_TRUE(same(r.record, r.has, r.want)) << c.kind << " record " << r.what << " = " << r.record;
    }
    EXPECT_EQ(o.HasTrackTilt(), c.tilt) << c.kind;
    EXPECT_EQ(o.HasTrackAzim(), c.azim) << c.kind;
    EXPECT_EQ(o.HasTrackPhi(), c.phi) << c.kind;
  }
}

}  // namespace
}  // namespace tarvik

namespace tarvik {
namespace {

// Automatic backtracking follows the scene's reference tracker field and takes its rows; chosen trackers need no
// scene; automatic without such a field is not defined.
TEST(CollPlaneScene, BacktrackingTrackersFromTheScene) {
  struct SceneOwner : TCollPlaneOwner {
    bool SceneTrackerRefPlane(double& p, double& w, double& t, double& b) const override {
      if (!hasField) return false;
      p = 5.5, w = 2.2, t = 0.02, b = 0.03;
      return true;
    }
    bool hasField = true;
  } owner;
  TPlanCapteurs p;
  p.FieldType = ftTrackHorizNSAxis;
  p.SetDefaultValues();
  p.Pitch = 5;
  p.LargCapt = 2;
  ASSERT_EQ(p.BTNoTrackers[1], -1);
  EXPECT_FALSE(p.Is3DBacktrackingDefined(true));  // no scene
  p.SetOwner(&owner);
  EXPECT_TRUE(p.Is3DBacktrackingDefined(false));
  EXPECT_DOUBLE_EQ(p.Pitch, 5);
  EXPECT_TRUE(p.Is3DBacktrackingDefined(true));
  EXPECT_DOUBLE_EQ(p.Pitch, 5.5);
  EXPECT_DOUBLE_EQ(p.LargCapt, 2.2);
  EXPECT_DOUBLE_EQ(p.LargHaut, 0.02);
  EXPECT_DOUBLE_EQ(p.LargBas, 0.03);
  owner.hasField = false;
  EXPECT_FALSE(p.Is3DBacktrackingDefined(true));
  p.BTNoTrackers[1] = 0;  // manual
  EXPECT_TRUE(p.Is3DBacktrackingDefined(true));
  p.SetOwner(nullptr);
}

}  // namespace
}  // namespace tarvik

namespace tarvik {
namespace {

// The lowest sun height that reaches the front of a plane at a sun azimuth, against hand figures: behind a
// 30 deg plane facing the equator the sun must rise above 30 deg; from the side or the front any height does.
TEST(CollPlaneSun, LowestSunOnTheFrontOfThePlane) {
  constexpr double r = 3.14159265358979323846 / 180.0;
  struct Case {
    const char* what;
    TFieldType kind;
    double tilt, azim;  // degrees
    double sunAz;       // degrees
    int noOrient;
    double h;           // degrees
  };
  const Case cases[] = {
      {"behind a 30 deg plane", ftFixedPlane, 30, 0, 180, 0, 30},
      {"from the side", ftFixedPlane, 30, 0, 90, 0, 0},
      {"from the front", ftFixedPlane, 30, 0, 0, 0, 0},
      // 45 deg off the back: atan(cos 45 x tan 30) = 22.21 deg.
      {"45 deg off the back", ftFixedPlane, 30, 0, 135, 0, 22.208},
      {"vertical, sun behind", ftFixedPlane, 90, 0, 180, 0, 89.99998},
      {"vertical, sun in front", ftFixedPlane, 90, 0, 10, 0, 0},
      {"horizontal", ftFixedPlane, 0, 0, 180, 0, 0},
      {"second orientation of a multi-orientation plane", ftMultiOrient, 10, 0, 180, 2, 45},
      {"tracker", ftTrackTwoAxis, 30, 0, 180, 0, 0},
  };
  for (const Case& c : cases) {
    TPlanCapteurs p;
    p.FieldType = c.kind;
    p.InclPlR = c.tilt * r;
    p.AzPlR = c.azim * r;
    p.InclPlMulti[2] = 45 * r;
    p.AzimPlMulti[2] = 0;
    EXPECT_NEAR(p.HSolLimPlan(c.sunAz * r, c.noOrient) / r, c.h, 1e-3) << c.what;
  }
}

// An older .MET file holds the orientation of its import as an embedded collector plane ("PlanCapImport"): read
// back, it becomes the meteo data's imported orientation.
TEST(CollPlane, TheImportPlaneOfAnOlderMeteoFileBecomesItsImportedOrientation) {
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("tarvik_plancap_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  TMeteo m;
  m.SiteMet.SiteName = "Old";
  ASSERT_TRUE(m.WriteObj("Old.MET", dir.string() + "/").HasNoFatalError());
  std::string text;
  {
    std::ifstream in(dir / "Old.MET", std::ios::binary);
    text.assign(std::istreambuf_iterator<char>(in), {});
  }
  const size_t end = text.rfind("End of PVObject pvMeteo");
  ASSERT_NE(end, std::string::npos);
  text.insert(end, "  PVObject_PlanCapImport=pvCollPlane\r\n    Flags=$00\r\n    FieldType=FixedPlane\r\n"
                   "    IsDefined=True\r\n    InclPlR=35.0\r\n    AzimPlR=20.0\r\n  End of PVObject pvCollPlane\r\n");
  {
    std::ofstream out(dir / "Old.MET", std::ios::binary);
    out << text;
  }
  TMeteo back;
  EXPECT_EQ(back.ReadObjet((dir / "Old.MET").string()), 0) << back.LastReadError.EMessage;
  EXPECT_EQ(back.ImportedOrient().fFieldType, ftFixedPlane);
  EXPECT_NEAR(back.ImportedOrient().InstTilt, 35 * kD, 1e-6);
  EXPECT_NEAR(back.ImportedOrient().InstAzim, 20 * kD, 1e-6);
  std::filesystem::remove_all(dir);
}

// An older .MEF file holds the plane of its measured irradiance as an embedded collector plane ("PlanCapMes"):
// read back, it becomes the format's measured orientation.
TEST(CollPlane, TheMeasuredPlaneOfAnOlderFormatFileBecomesItsMeasuredOrientation) {
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("tarvik_plancapmes_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  TMeteoFormat f;
  ASSERT_TRUE(f.WriteObj("Old.MEF", dir.string() + "/").HasNoFatalError());
  std::string text;
  {
    std::ifstream in(dir / "Old.MEF", std::ios::binary);
    text.assign(std::istreambuf_iterator<char>(in), {});
  }
  const size_t end = text.rfind("End of PVObject pvMeteoFormat");
  ASSERT_NE(end, std::string::npos);
  text.insert(end, "  PVObject_PlanCapMes=pvCollPlane\r\n    Flags=$00\r\n    FieldType=FixedPlane\r\n"
                   "    IsDefined=True\r\n    InclPlR=25.0\r\n    AzimPlR=-15.0\r\n  End of PVObject pvCollPlane\r\n");
  {
    std::ofstream out(dir / "Old.MEF", std::ios::binary);
    out << text;
  }
  TMeteoFormat back;
  EXPECT_EQ(back.ReadObjet((dir / "Old.MEF").string()), 0) << back.LastReadError.EMessage;
  EXPECT_EQ(back.MeasOrient().fFieldType, ftFixedPlane);
  EXPECT_NEAR(back.MeasOrient().InstTilt, 25 * kD, 1e-6);
  EXPECT_NEAR(back.MeasOrient().InstAzim, -15 * kD, 1e-6);
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace tarvik

namespace tarvik {
namespace {

std::string LogOf(const std::function<void()>& f) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::temp_directory_path() / ("tarvik_plane_links_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  SetGlobalLog(std::make_unique<TLogFile>(dir.string() + "/", 16, 20, 5, 5));
  f();
  CloseGlobalLog();
  std::string log;
  for (const auto& e : fs::directory_iterator(dir)) {
    std::ifstream in(e.path(), std::ios::binary);
    log.append(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  fs::remove_all(dir);
  return log;
}

// The parent links answer the variant's objects through the owner, the scene of a tracker field through the
// parent chain, and none for a plane that nothing holds, which the log then tells for the three links that do.
TEST(CollPlaneLinks, ParentLinksAndTheirNoParentLog) {
  TObjPV variant(pvVCalcul), meteo(pvMeteo), array(pvMainArray), scene(pvShading);
  struct Owner : TCollPlaneOwner {
    const TObjPV *v, *m, *a, *s;
    const TObjPV* OwnerVariant() const override { return v; }
    const TObjPV* OwnerMeteo() const override { return m; }
    const TObjPV* OwnerArray() const override { return a; }
    const TObjPV* OwnerScene() const override { return s; }
  } owner;
  owner.v = &variant, owner.m = &meteo, owner.a = &array, owner.s = &scene;
  TPlanCapteurs p;
  p.SetOwner(&owner);
  EXPECT_EQ(p.VCalcul(), &variant);
  EXPECT_EQ(p.MeteoAss(), &meteo);
  EXPECT_EQ(p.ChampPVAss(), &array);
  EXPECT_EQ(p.OmbrageAss(), &scene);
  p.SetOwner(nullptr);

  TObjPV field(pvShdArrayTracking, &scene), other(pvShdObject, &scene);
  p.SetParentObj(&field);
  EXPECT_EQ(p.OmbrageAss(), &scene);
  EXPECT_EQ(p.VCalcul(), nullptr);
  p.SetParentObj(&other);
  EXPECT_EQ(p.OmbrageAss(), nullptr);
  const std::string held = LogOf([&] { (void)p.VCalcul(); });
  EXPECT_EQ(held.find("ParentObj = nil"), std::string::npos) << held;

  p.SetParentObj(nullptr);
  const std::string log = LogOf([&] {
    EXPECT_EQ(p.VCalcul(), nullptr);
    EXPECT_EQ(p.MeteoAss(), nullptr);
    EXPECT_EQ(p.ChampPVAss(), nullptr);
    EXPECT_EQ(p.OmbrageAss(), nullptr);
  });
  for (const char* method : {"VCalcul", "ChampPVAss", "OmbrageAss"}) {
    const size_t at = log.find(std::string("|") + method);
    ASSERT_NE(at, std::string::npos) << method << "\n" << log;
    EXPECT_NE(log.find("TPlanCapteurs.ParentObj = nil", at), std::string::npos) << method << "\n" << log;
  }
  EXPECT_EQ(log.find("|MeteoAss"), std::string::npos) << log;
}

}  // namespace
}  // namespace tarvik
