// The developer's texts of the rear-side model: empty outside debug mode, the geometry and the rear diffuse table
// in it, a tracking point's profiles one option at a time, the ground points' list, and the traces of the ground
// points and of the front face's incidence written only while the trace switch is on.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>

#include "project/bifacial/bifacial.h"
#include "project/bifacial/bifacial_model.h"
#include "shading/shading_log_capture.h"
#include "util/core/runtime_env.h"
#include "util/core/ui_bridge.h"
#include "util/text/number_format.h"

namespace tarvik {
namespace {

constexpr double kTxDeg = 0.017453292519943295;
constexpr double kTxPi = 3.141592653589793;

void TxRows(TBiFacial& b, bool aTrackers) {
  b.fBifacialModelKind = aTrackers ? bmTrackers2D : bmSheds2D;
  b.CreateModels();
  TOrientParams& o = b.GetBifiModel()->OrientParams();
  o.Pitch = 5;
  o.CollectorWidth = 2;
  o.TopBandWidth = o.BottomBandWidth = o.LeftBandWidth = o.RightBandWidth = 0;
  o.InstTilt = aTrackers ? 0 : 25 * kTxDeg;
  o.MinPhi = -60 * kTxDeg;
  o.MaxPhi = 60 * kTxDeg;
  b.GetBifiModel()->HeightGr = 1.5;
}

class TDebugOn {
 public:
  TDebugOn() : fSaved(RuntimeEnv()) {
    RuntimeEnv().Debug = true;
    RuntimeEnv().TestMode = false;
  }
  TDebugOn(const TDebugOn&) = delete;
  TDebugOn& operator=(const TDebugOn&) = delete;
  ~TDebugOn() {
    SetDebugTraceOn(false);
    RuntimeEnv() = fSaved;
  }

 private:
  TRuntimeEnv fSaved;
};

int LinesStartingWith(const std::string& aText, const std::string& aStart) {
  std::istringstream in(aText);
  int n = 0;
  for (std::string line; std::getline(in, line);) n += line.rfind(aStart, 0) == 0 ? 1 : 0;
  return n;
}

TEST(BifacialTexts, ModelTextInDebugModeOnly) {
  TBiFacial b;
  TxRows(b, false);
  TBiFacialShedModel& m = *b.GetBifiModel();
  const int all = (1 << 16) | (1 << 17) | (1 << 20);
  EXPECT_EQ(m.DisplayStr(all), "");
  TDebugOn debug;
  const TOrientParams before = m.OrientParams();
  const std::string s = m.DisplayStr(all);
  for (const char* label : {"BiFacialShedModel for ", "ParamsOrigin = ", ", BiFacial.SiteVC = ", "InclPlRSyst = ",
                            "ShedWidthSyst = "})
    EXPECT_NE(s.find(label), std::string::npos) << label;
  EXPECT_EQ(s.find("field type"), std::string::npos) << "the field type is named, not numbered";
  // One row per tilt of 5 to 50 degrees.
  EXPECT_EQ(LinesStartingWith(s, "   5 "), 1);
  EXPECT_EQ(LinesStartingWith(s, "  50 "), 1);
  EXPECT_EQ(LinesStartingWith(s, "  55 "), 0);
  // The table leaves the model's working orientation as it was.
  EXPECT_EQ(m.OrientParams().InstTilt, before.InstTilt);
  EXPECT_EQ(m.OrientParams().InstAzim, before.InstAzim);
  // At 25 degrees the table's mean without incidence losses is the model's own factor at that tilt.
  const size_t row = s.find("\n  25 ");
  ASSERT_NE(row, std::string::npos);
  TBiFacialShedModel probe;
  probe.CopyInst(m);
  const double expected = probe.CalculRearDiffuseFactor(imNone, -1);
  std::istringstream in(s.substr(row + 1));
  double tilt = 0, v = 0, mean = 0;
  in >> tilt;
  for (int k = 0; k < 5; ++k) in >> v;
  in >> mean;
  EXPECT_NEAR(mean, expected, 1.5e-3);
}

TEST(BifacialTexts, TrackersTableSpansTheRotations) {
  TBiFacial b;
  TxRows(b, true);
  TDebugOn debug;
  const std::string s = b.GetBifiModel()->DisplayStr(1 << 20);
  EXPECT_EQ(LinesStartingWith(s, " -50 "), 1);
  EXPECT_EQ(LinesStartingWith(s, "   0 "), 1);
  EXPECT_EQ(LinesStartingWith(s, "  50 "), 1);
}

TEST(BifacialTexts, TrackingPointProfilesOneOptionAtATime) {
  TBiFacial b;
  TxRows(b, true);
  TBiFacialShedModel& m = *b.GetBifiModel();
  m.CalculGroundPoints(false);
  ASSERT_GT(m.GroundPoints.size(), 2u);
  const TGroundPoint& g = m.GroundPoints[1];
  struct Case {
    int Option;
    const char* Label;
    const TProfile* Profile;
  };
  for (const Case c : {Case{2, " m, DiffuseAccept (Phi) = ", g.pDiffuseAccept.get()},
                       Case{4, " m,  ViewFactBack (Phi) = ", g.pViewFactBack.get()},
                       Case{8, " m, ViewFactFront (Phi) = ", g.pViewFactFront.get()}}) {
    std::string expected = "X =" + ReStr(g.X, 6, 2) + c.Label;
    for (int32_t k = 1; k <= 7; ++k) expected += ReStr(c.Profile->P(k).Y, 6, 3);
    // The profile's text replaces the bit-0 line.
    EXPECT_EQ(g.DisplayStr(1 | c.Option, 0), expected) << c.Label;
  }
  // A fixed point has no profiles to show.
  TGroundPoint fixed;
  fixed.X = 1;
  EXPECT_EQ(fixed.DisplayStr(2, 0), "");
  // The list: its count and its first three points.
  const std::string list = m.DisplayStrGroundP(4);
  EXPECT_NE(list.find("GroundPoints = "), std::string::npos);
  EXPECT_NE(list.find(", Count = " + std::to_string(m.GroundPoints.size())), std::string::npos);
  EXPECT_NE(list.find("\r\nGroundPoint[0] = "), std::string::npos);
  EXPECT_NE(list.find(", GroundPoint[2] = "), std::string::npos);
}

TEST(BifacialTexts, TracesOfTheGroundPointsAndTheFrontIncidence) {
  TBiFacial b;
  TxRows(b, false);
  TBiFacialShedModel& m = *b.GetBifiModel();
  TDebugOn debug;
  std::string quiet, traced;
  double xSeen = 0;
  {
    shading_test::TLogCapture log("bifacial_texts_quiet");
    m.CalculGroundPoints(true);
    m.XPosShed = 4;
    (void)m.IsFrontVisibleIAM(10 * kTxDeg, kTxPi);
    quiet = log.Text();
  }
  {
    shading_test::TLogCapture log("bifacial_texts_traced");
    SetDebugTraceOn(true);
    m.CalculGroundPoints(true);
    // A low sun of the north, seen from a point of the ground on a row's front face.
    bool seen = false;
    for (double x = 0; x < 5 && !seen; x += 0.25) {
      m.XPosShed = x;
      seen = m.IsFrontVisibleHA(10 * kTxDeg, kTxPi);
    }
    ASSERT_TRUE(seen);
    xSeen = m.XPosShed;
    (void)m.IsFrontVisibleIAM(10 * kTxDeg, kTxPi);
    SetDebugTraceOn(false);
    traced = log.Text();
  }
  EXPECT_EQ(quiet.find("lNoP ="), std::string::npos);
  EXPECT_EQ(quiet.find("lProdScal"), std::string::npos);
  EXPECT_NE(traced.find("lNoP =  1X =   0.00"), std::string::npos) << traced.substr(0, 400);
  EXPECT_NE(traced.find("lNoP =100"), std::string::npos);
  // Sun 10 degrees high in the north, rows tilted 25 degrees to the south: 90 - 10 + 25 = 105 degrees between the
  // sun and the front's normal (cos 105 = -0.2588), the ray from the ground meeting the face at 75 degrees.
  EXPECT_NE(traced.find("XPosShed = " + ReStr(xSeen, 0, 3) +
                        ", InclPlR = 25.0, AzPlR = 0.0, lAngInc = 75.0, lProdScal = -0.2588"),
            std::string::npos)
      << traced.substr(traced.find("XPosShed") == std::string::npos ? 0 : traced.find("XPosShed"), 200);
}

}  // namespace
}  // namespace tarvik
