// The rear side's hour on its edge cases: a dark hour, one row or a hundred, shading-free transparent rows, a
// model not initialised (no ground points, fractions not computed) and rows without pitch, which must give
// neutral values rather than -9999 sums or divisions by zero.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>

#include "project/bifacial/bifacial.h"
#include "project/bifacial/bifacial_model.h"
#include "common/developer_boxes.h"
#include "shading/shading_log_capture.h"
#include "util/core/runtime_env.h"
#include "util/core/ui_bridge.h"

namespace tarvik {
namespace {

constexpr double kBifiHourPi = 3.141592653589793;

TBifacialHourIn NoonHour() {
  TBifacialHourIn h;
  h.HSol = 60 * kBifiHourPi / 180;
  h.AzSol = 0.2;
  h.GlobH = 800;
  h.DiffH = 150;
  h.BeamH = 650;
  h.GlobEff = 700;
  h.DifITrp = 130;
  h.AlbTrp = 10;
  h.Month = 6;
  h.HasPlane = true;
  h.InclPlR = 25 * kBifiHourPi / 180;
  return h;
}

void Rows(TBiFacial& b, tBifacialModelKind aKind) {
  b.fBifacialModelKind = aKind;
  b.GroundAlbedo = 0.25;
  b.fBiFacialityFactor = 0.7;
  b.CreateModels();
  TOrientParams& o = b.GetBifiModel()->OrientParams();
  o.Pitch = 5;
  o.CollectorWidth = 2;
  o.TopBandWidth = o.BottomBandWidth = o.LeftBandWidth = o.RightBandWidth = 0;
  if (aKind == bmSheds2D) o.InstTilt = 25 * kBifiHourPi / 180;
  b.GetBifiModel()->HeightGr = 1.5;
}

TEST(BifacialHour, RowCountOfTheFirstRowsShare) {
  TBiFacial b;
  Rows(b, bmSheds2D);
  b.RearDiffuseFact = 0.04;
  const TBifacialHourIn h = NoonHour();
  const double first = h.DiffH - h.DifITrp + h.HBndTrp + h.AlbTrp;
  struct Case {
    int Rows;
    double Expected;
  };
  for (const Case c : {Case{1, first}, Case{100, (99 * 150 * 0.04 + first) / 100}, Case{0, (99 * 150 * 0.04 + first) / 100}}) {
    static_cast<TBiFacialShedModel*>(b.BiFacialShedModel.get())->NShedSyst = static_cast<int16_t>(c.Rows);
    TBifacialHourOut o;
    (void)b.CalculBifacial(h, o);
    EXPECT_NEAR(o.DifSBak, c.Expected, 1e-9) << c.Rows << " rows";
  }
}

TEST(BifacialHour, DarkHourAndTransparentRows) {
  TBiFacial b;
  Rows(b, bmSheds2D);
  b.PlaneOverride = nullptr;
  b.SimulInitialize(false, false, true);
  TBifacialHourIn h = NoonHour();
  h.GlobH = 5;  // the ground receives nothing worth counting
  TBifacialHourOut o;
  const double r = b.CalculBifacial(h, o);
  EXPECT_EQ(o.GlobGnd, 0);
  EXPECT_EQ(o.ReflBck, 0);
  EXPECT_EQ(o.ReflFrt, 0);
  EXPECT_NEAR(r, h.GlobEff + (o.DifSBak + o.BeamBak) * (1 - b.RearShdFactor) * 0.7, 1e-9);
  // Rows letting everything through: the ground gets the whole horizontal global.
  b.ShedTransparentFrac = 1;
  EXPECT_NEAR(b.GlobalOnGround(h.HSol, h.AzSol, 0, 800, 150), 800, 1e-9);
}

TEST(BifacialHour, NotInitialisedOrWithoutPitchStaysNeutral) {
  for (tBifacialModelKind kind : {bmSheds2D, bmTrackers2D}) {
    TBiFacial b;
    Rows(b, kind);
    // No initialisation: no ground points, no rear diffuse factor, no diffuse fraction of the trackers.
    TBifacialHourOut o;
    const double r = b.CalculBifacial(NoonHour(), o);
    EXPECT_TRUE(std::isfinite(r));
    EXPECT_GE(o.GlobGnd, 0) << "an uncomputed fraction is not summed as -9999";
    EXPECT_GE(o.DifSBak, 0);
    EXPECT_EQ(o.ReflBck, 0);
    // Rows without pitch: no coverage ratio to divide by.
    b.GetBifiModel()->OrientParams().Pitch = 0;
    const double r0 = b.CalculBifacial(NoonHour(), o);
    EXPECT_TRUE(std::isfinite(r0) && std::isfinite(o.BkVFLss)) << static_cast<int>(kind);
  }
}

TEST(BifacialHour, HourIdentities) {
  TBiFacial b;
  Rows(b, bmSheds2D);
  b.SimulInitialize(false, false, true);
  for (double hDeg : {10.0, 35.0, 70.0}) {
    TBifacialHourIn h = NoonHour();
    h.HSol = hDeg * kBifiHourPi / 180;
    TBifacialHourOut o;
    const double r = b.CalculBifacial(h, o);
    EXPECT_NEAR(o.GlobBak, o.ReflBck + o.DifSBak + o.BeamBak - o.BackShd, 1e-9) << hDeg;
    EXPECT_NEAR(r, h.GlobEff + o.ReflFrt + 0.7 * o.GlobBak, 1e-9) << hDeg;
    EXPECT_GT(o.ReflBck, 0) << hDeg;
    // Part of what the ground reflects goes to the sky and the front faces: the rear gets less than all of it.
    EXPECT_GT(o.BkVFLss, 0) << hDeg;
  }
}

// The rear beam asked of the object: neutral values without a model, the model's own with one; the hour's rear
// beam is the same, for a sun behind the rows.
TEST(BifacialHour, RearBeamIsTheModels) {
  TBiFacial none;
  const double hSol = 20 * kBifiHourPi / 180, azSol = 150 * kBifiHourPi / 180;
  EXPECT_EQ(none.ShadingFactorBack(hSol, azSol), 0);
  EXPECT_EQ(none.BeamIAMFactorBack(hSol, azSol), 1);
  EXPECT_EQ(none.BeamIncOnBack(hSol, azSol, 500), 0);
  EXPECT_EQ(none.BeamEffOnBack(hSol, azSol, 500), 0);
  TBiFacial b;
  Rows(b, bmSheds2D);
  b.SimulInitialize(false, false, true);
  const TBiFacialShedModel& m = *b.GetBifiModel();
  EXPECT_EQ(b.ShadingFactorBack(hSol, azSol), m.ShadingFactorBackSide(hSol, azSol));
  EXPECT_EQ(b.BeamIAMFactorBack(hSol, azSol), m.BeamIAMFactorBack(hSol, azSol));
  ASSERT_GT(b.BeamIncOnBack(hSol, azSol, 500), 1);
  EXPECT_EQ(b.BeamIncOnBack(hSol, azSol, 500), m.BeamIncOnBack(hSol, azSol, 500));
  EXPECT_NEAR(b.BeamEffOnBack(hSol, azSol, 500),
              m.BeamIncOnBack(hSol, azSol, 500) * m.ShadingFactorBackSide(hSol, azSol) *
                  m.BeamIAMFactorBack(hSol, azSol),
              1e-12);
  TBifacialHourIn h = NoonHour();
  h.HSol = hSol;
  h.AzSol = azSol;
  h.BeamH = 500;
  TBifacialHourOut o;
  b.CalculBifacial(h, o);
  EXPECT_NEAR(o.BeamBak, b.BeamEffOnBack(hSol, azSol, 500), 1e-12);
  EXPECT_EQ(o.BIAMFBk, b.BeamIAMFactorBack(hSol, azSol));
}

// A trackers model whose diffuse shares were not computed says so once per object, not once an hour, and not
// only in the first object of the program's run.
TEST(BifacialHour, AnUncomputedDiffuseShareIsToldOncePerObject) {
  test::TDeveloperBoxes boxes;
  for (int object = 0; object < 2; ++object) {
    TBiFacial b;
    Rows(b, bmTrackers2D);
    for (int hour = 0; hour < 3; ++hour) EXPECT_EQ(b.DiffOnGroundFraction(0.1), -9999);
  }
  size_t told = 0;
  for (const std::string& box : boxes.shown) told += box.find("DiffOnGroundFracValues not initialized") != std::string::npos;
  EXPECT_EQ(told, 2u);
}

// The log's line that holds a text (empty when none does).
std::string LogLineWith(const std::string& aLog, const std::string& aText) {
  std::istringstream in(aLog);
  for (std::string line; std::getline(in, line);)
    if (line.find(aText) != std::string::npos) return line;
  return {};
}

// The one-hour diagnostic: the switch on for one hour writes the hour's quantities once, then goes off, so the
// following hours are not traced.
TEST(BifacialHour, DiagnosticTraceOfOneHour) {
  TBiFacial b;
  Rows(b, bmSheds2D);
  b.SimulInitialize(false, false, true);
  const TRuntimeEnv saved = RuntimeEnv();
  RuntimeEnv().Debug = true;
  RuntimeEnv().TestMode = false;
  TBifacialHourIn h = NoonHour();
  h.Date = TDate{24, 6, 21, 12, 0, 0};
  TBifacialHourOut o;
  std::string text;
  {
    shading_test::TLogCapture log("bifacial_hour_trace");
    SetDebugTraceOn(true);
    (void)b.CalculBifacial(h, o);
    EXPECT_FALSE(DebugTraceIsOn()) << "the trace covers one hour";
    h.Date.Hour = 13;
    (void)b.CalculBifacial(h, o);
    text = log.Text();
  }
  SetDebugTraceOn(false);
  RuntimeEnv() = saved;
  EXPECT_NE(LogLineWith(text, "21/06/24 12:00  viPhiAng = 0.0, lPlanCapteurs.AzimAxe = "), "");
  EXPECT_EQ(LogLineWith(text, "21/06/24 13:00"), "");
  for (const char* label : {"Bifacial: GroundAlbedo = 0.250", "Tracking: lPhiR        = ", "GlobHor     =  800.0",
                            "GlobGnd", "GlobReflBak", "BkVFLss", "DifSBak", "BmIncBk", "BmSFBak", "BeamBak",
                            "BackShd", "GlobBak", "ReflFrt", "GlobEffTot", "%   Final GlobEff gain", "Rear / Horiz= "})
    EXPECT_NE(text.find(label), std::string::npos) << label;
  // The gain is the rear's share over the front, computed from the hour's own figures.
  const double gain = (o.GlobEffTot - o.GlobEff) * 100 / o.GlobEff;
  char buf[32];
  std::snprintf(buf, sizeof buf, "GlobEff gain= %6.2f%%", gain);
  EXPECT_NE(text.find(buf), std::string::npos) << buf;
}

// What the initialisation says goes to its level: a missing model is an error, a skipped or finished
// initialisation a normal entry (the tag stands on an entry's first line).
TEST(BifacialHour, InitialisationLogLevels) {
  const TRuntimeEnv saved = RuntimeEnv();
  RuntimeEnv().TestMode = false;
  std::string missing, first, second;
  {
    shading_test::TLogCapture log("bifacial_init_missing");
    TBiFacial none;
    none.fBifacialModelKind = bmNotUsed;
    none.SimulInitialize(false, false, true);
    missing = log.Text();
  }
  TBiFacial b;
  Rows(b, bmSheds2D);
  {
    shading_test::TLogCapture log("bifacial_init_first");
    b.SimulInitialize(false, false, true);
    first = log.Text();
  }
  {
    shading_test::TLogCapture log("bifacial_init_second");
    b.SimulInitialize(false, false, true);
    second = log.Text();
  }
  RuntimeEnv() = saved;
  EXPECT_NE(missing.find("but  BiFacialShedModel not defined"), std::string::npos);
  EXPECT_NE(LogLineWith(missing, "Call SimulInitialize").find("|Err |"), std::string::npos) << missing;
  EXPECT_NE(LogLineWith(first, ", BiFacialityFactor = ").find("|Norm|"), std::string::npos) << first;
  EXPECT_NE(second.find("No initialization because no modifications"), std::string::npos);
  EXPECT_NE(LogLineWith(second, "Call SimulInitialize").find("|Norm|"), std::string::npos) << second;
}

}  // namespace
}  // namespace tarvik
