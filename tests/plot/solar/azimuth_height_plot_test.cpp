// The sun-path diagram on the recording canvas: its axes by latitude, the day paths against the sun's noon height
// and sunrise azimuth worked out by hand, the hour lines (the noon line of solar time on the meridian, the closed
// figure-of-eight of legal time), the limit behind a plane and the sheds' limit by hand, and the horizon drag.
#include "plot/solar/azimuth_height_plot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "common/shipped_texts.h"
#include "plot/engine/canvas.h"
#include "plot/engine/recording_canvas.h"
#include "site/horizon.h"
#include "site/sun_position.h"
#include "util/core/texts.h"
#include "util/text/string_utils.h"

namespace tarvik {
namespace {

constexpr double kAhpD = kPi / 180;

void PathSite(TGeoSite& s, double aLatDeg, bool aLegal = true) {
  s.InitInst();
  s.SiteName = "Testville";
  s.Latitude = aLatDeg * kAhpD;
  s.Longitude = 0;
  s.TimeZone = 0;
  s.HLeg = aLegal;
}

TOrientParams Plane(double aTiltDeg, double aAzimDeg, TFieldType aKind = ftFixedPlane) {
  TOrientParams o;
  o.SetFieldType(aKind);
  o.InstTilt = o.Tilt = aTiltDeg * kAhpD;
  o.InstAzim = o.Azim = aAzimDeg * kAhpD;
  return o;
}

TEST(AzimuthHeightPlot, AzimuthAxisByLatitude) {
  struct Case {
    double Lat, Low, Up;
  } const cases[] = {{45, -120, 120}, {60, -150, 150}, {0, -180, 180}, {10, -180, 180}, {-70, 180, -180},
                     {-45, 120, -120}, {75, -180, 180}};
  for (const Case& c : cases) {
    TGeoSite site;
    PathSite(site, c.Lat);
    TRecordingCanvas canvas(800, 500);
    TAzimuthHeightPlot p(tPlotMode::pmBitMap, "", 60, TAzimuthHeightPlot::kSiteReportOptions, Plane(0, 0), &site,
                         nullptr);
    p.SetCanvas(&canvas, tPlotMode::pmBitMap);
    p.Paint();
    EXPECT_DOUBLE_EQ(p.AxeX->ValLow, c.Low) << c.Lat;
    EXPECT_DOUBLE_EQ(p.AxeX->ValUp, c.Up) << c.Lat;
    EXPECT_DOUBLE_EQ(p.AxeY->ValLow, 0);
    EXPECT_DOUBLE_EQ(p.AxeY->ValUp, 90);
    EXPECT_DOUBLE_EQ(p.AxeX->MainDiv, c.Lat < 0 ? -30 : 30) << c.Lat;
  }
}

TEST(AzimuthHeightPlot, DayPathsByHand) {
  struct Case {
    double Lat;
  } const cases[] = {{45}, {-33.9}, {60}};
  for (const Case& c : cases) {
    TGeoSite site;
    PathSite(site, c.Lat, false);
    TRecordingCanvas canvas(800, 500);
    TAzimuthHeightPlot p(tPlotMode::pmBitMap, "", 60, TAzimuthHeightPlot::kSiteReportOptions, Plane(0, 0), &site,
                         nullptr);
    p.SetCanvas(&canvas, tPlotMode::pmBitMap);
    p.Paint();
    for (int m : {6, 9, 12}) {
      // The declination of the path's day by the almanac's low-precision sun (1994).
      const int doy = m == 6 ? 173 : m == 9 ? 266 : 356;
      const double n = -2191.5 + doy - 1 + 0.5;  // days from J2000 at noon UT
      const double L = 280.460 + 0.9856474 * n, g = (357.528 + 0.9856003 * n) * kAhpD;
      const double decl = std::asin(std::sin(23.439 * kAhpD) * std::sin((L + 1.915 * std::sin(g) + 0.02 * std::sin(2 * g)) * kAhpD));
      const auto& pieces = p.DayPaths[static_cast<size_t>(m - 6)];
      ASSERT_EQ(pieces.size(), 1u) << c.Lat << " " << m;
      const auto& path = pieces.front();
      ASSERT_EQ(path.X.size(), 60u);
      // The highest point is the noon height (60 points: within a few hundredths of a degree).
      // The highest of the 60 points lies at most some minutes from noon: a little below the noon height.
      const double noon = 90 - std::fabs(c.Lat - decl / kAhpD);
      EXPECT_LT(p.YFl[static_cast<size_t>(m)], noon + 0.02) << c.Lat << " " << m;
      EXPECT_GT(p.YFl[static_cast<size_t>(m)], noon - 0.25) << c.Lat << " " << m;
      EXPECT_NEAR(p.XFl[static_cast<size_t>(m)], 0, 12) << c.Lat << " " << m;
      // It starts 0.02 h after the sunrise of the upper limb (-0.833 deg), east of the meridian, at the azimuth
      // that the height gives: cos A = (sin h sin lat - sin decl) / (cos h cos lat) from the south.
      const double h = path.Y.front() * kAhpD, phi = c.Lat * kAhpD;
      EXPECT_GT(path.Y.front(), -0.84);
      EXPECT_LT(path.Y.front(), 0);
      const double south = std::acos((std::sin(h) * std::sin(phi) - std::sin(decl)) / (std::cos(h) * std::cos(phi))) / kAhpD;
      // (The declination of noon: 0.1 degree off by the sunrise near the equinox.)
      EXPECT_NEAR(path.X.front(), -(c.Lat > 0 ? south : 180 - south), 0.3) << c.Lat << " " << m;
    }
  }
  // The drawn legend names the seven days.
  TGeoSite site;
  PathSite(site, 45);
  TRecordingCanvas canvas(800, 500);
  TAzimuthHeightPlot p(tPlotMode::pmBitMap, "", 60, TAzimuthHeightPlot::kSiteReportOptions, Plane(0, 0), &site, nullptr);
  p.SetCanvas(&canvas, tPlotMode::pmBitMap);
  p.Paint();
  EXPECT_NE(canvas.FindText("1: " + T("22June")), nullptr);
  EXPECT_NE(canvas.FindText("7: " + T("22December")), nullptr);
  EXPECT_EQ(p.Tit1, ReplaceAll(T("SolarPathsAt"), "XX", site.TitreLieu()) + " - " + T("LegalTime"));
}

// A site on the equator itself is drawn as a hundredth of a degree north, every hemisphere choice the same way
// (the reference days of the hour labels, the summer path of the year band), and keeps its own latitude.
TEST(AzimuthHeightPlot, TheEquatorIsDrawnJustNorthOfIt) {
  const auto texts = [](double aLatDeg, bool aPolar, double* bKept) {
    TGeoSite site;
    PathSite(site, aLatDeg);
    TRecordingCanvas canvas(800, 500);
    TAzimuthHeightPlot p(tPlotMode::pmBitMap, "", 60, TAzimuthHeightPlot::kSiteReportOptions, Plane(0, 0), &site,
                         nullptr);
    p.AxesPolar = aPolar;
    p.SetCanvas(&canvas, tPlotMode::pmBitMap);
    p.Paint();
    if (bKept != nullptr) *bKept = site.Latitude;
    std::vector<std::pair<std::string, TPixPoint>> out;
    for (const TRecordedPrimitive* r : canvas.OfKind(TRecordedKind::rkText)) out.emplace_back(r->Text, r->Points[0]);
    return out;
  };
  for (const bool polar : {false, true}) {
    double kept = -1;
    const auto equator = texts(0, polar, &kept);
    const auto north = texts(0.01, polar, nullptr);
    ASSERT_EQ(equator.size(), north.size()) << polar;
    for (size_t i = 0; i < equator.size(); ++i) {
      EXPECT_EQ(equator[i].first, north[i].first) << polar;
      EXPECT_NEAR(equator[i].second.X, north[i].second.X, 1) << polar << " " << equator[i].first;
      EXPECT_NEAR(equator[i].second.Y, north[i].second.Y, 1) << polar << " " << equator[i].first;
    }
    EXPECT_EQ(kept, 0.0);
  }
}

TEST(AzimuthHeightPlot, HourLines) {
  // Solar time on the meridian: the noon line stands at azimuth 0, half a year long.
  TGeoSite site;
  PathSite(site, 45, false);
  TRecordingCanvas canvas(800, 500);
  TAzimuthHeightPlot p(tPlotMode::pmBitMap, "", 60, TAzimuthHeightPlot::kSiteReportOptions, Plane(0, 0), &site,
                       nullptr);
  p.SetCanvas(&canvas, tPlotMode::pmBitMap);
  p.Paint();
  const auto noon = std::find_if(p.HourLines.begin(), p.HourLines.end(), [](const auto& l) { return l.Hour == 12; });
  ASSERT_NE(noon, p.HourLines.end());
  for (const auto& piece : noon->Pieces)
    for (double x : piece.X) EXPECT_NEAR(x, 0, 1e-6);
  // From 21 December to 21 June, one point a week (60 points: every 7 days).
  EXPECT_EQ(noon->Pieces.front().X.size(), 27u);
  // Hours between sunrise and sunset of 21 June at 45 N with 0.6 h to spare: 5 to 19.
  EXPECT_EQ(p.HourLines.front().Hour, 5);
  EXPECT_EQ(p.HourLines.back().Hour, 19);
  // Legal time: the noon line is a figure-of-eight closed on its first point, spread by the equation of time
  // (about +-4 degrees of azimuth at noon).
  TGeoSite legal;
  PathSite(legal, 45, true);
  TAzimuthHeightPlot q(tPlotMode::pmBitMap, "", 60, TAzimuthHeightPlot::kSiteReportOptions, Plane(0, 0), &legal,
                       nullptr);
  q.SetCanvas(&canvas, tPlotMode::pmBitMap);
  q.Paint();
  const auto eight = std::find_if(q.HourLines.begin(), q.HourLines.end(), [](const auto& l) { return l.Hour == 12; });
  ASSERT_NE(eight, q.HourLines.end());
  ASSERT_EQ(eight->Pieces.size(), 1u);
  const auto& e = eight->Pieces.front();
  EXPECT_EQ(e.X.front(), e.X.back());
  EXPECT_EQ(e.Y.front(), e.Y.back());
  const auto [mn, mx] = std::minmax_element(e.X.begin(), e.X.end());
  EXPECT_GT(*mx - *mn, 5);
  EXPECT_LT(*mx - *mn, 12);
}

// The polar form draws the seven day paths and the hour lines even when the options leave them out; the Cartesian
// form follows the options.
TEST(AzimuthHeightPlot, PolarFormAlwaysDrawsPathsAndHourLines) {
  TGeoSite site;
  PathSite(site, 45);
  for (bool polar : {true, false}) {
    TRecordingCanvas canvas(800, 800);
    TAzimuthHeightPlot p(tPlotMode::pmBitMap, "", 60, TAzimuthHeightPlot::kOptYearBand, Plane(0, 0), &site, nullptr);
    p.SetCanvas(&canvas, tPlotMode::pmBitMap);
    p.AxesPolar = polar;
    p.Paint();
    for (size_t m = 0; m < 7; ++m) EXPECT_EQ(p.DayPaths[m].empty(), !polar) << polar << " path " << m;
    EXPECT_EQ(p.HourLines.empty(), !polar) << polar;
  }
}

// The day paths' legend at the frame's upper right, on diagrams of several proportions: each of its lines within
// the frame (the widest one, the sixth, ran over its edge), and no hour's label under it (those it would cover are
// written at their line's winter end).
TEST(AzimuthHeightPlot, TheLegendStaysInTheFrameAndOffTheHourLabels) {
  const tarvik::test::TShippedTexts texts;
  struct TBox {
    std::string Text;
    int X0, Y0, X1, Y1;
  };
  for (const auto& [width, height] : {std::pair{800, 500}, {640, 300}, {1000, 420}, {560, 480}})
    for (const double lat : {36.1, 45.0}) {
      SCOPED_TRACE(std::to_string(width) + " x " + std::to_string(height) + " at " + std::to_string(lat));
      TGeoSite site;
      PathSite(site, lat);
      TRecordingCanvas canvas(width, height);
      TAzimuthHeightPlot p(tPlotMode::pmBitMap, "", 60, TAzimuthHeightPlot::kSiteReportOptions, Plane(0, 0), &site,
                           nullptr);
      p.SetCanvas(&canvas, tPlotMode::pmBitMap);
      p.Paint();
      std::vector<TBox> legend, hours;
      for (const TRecordedPrimitive* t : canvas.OfKind(TRecordedKind::rkText)) {
        canvas.Font = t->Font;
        canvas.FontDpi = t->FontDpi;
        const TBox b{t->Text, t->Points[0].X, t->Points[0].Y, t->Points[0].X + canvas.TextExtent(t->Text).Width,
                     t->Points[0].Y + FontPixelHeight(t->Font.Size, t->FontDpi)};
        const std::string& x = t->Text;
        if (x.size() > 3 && x[1] == ':' && x[0] >= '1' && x[0] <= '7') legend.push_back(b);
        if (x.size() >= 2 && x.size() <= 3 && x.back() == 'h' && std::isdigit(static_cast<unsigned char>(x[0])))
          hours.push_back(b);
      }
      ASSERT_EQ(legend.size(), 7u);
      ASSERT_GE(hours.size(), 10u);
      const int right = p.XPix(p.MargeX + p.CadreX, true);
      for (const TBox& l : legend) {
        EXPECT_LE(l.X1, right) << l.Text;
        for (const TBox& h : hours)
          EXPECT_FALSE(h.X0 < l.X1 && l.X0 < h.X1 && h.Y0 < l.Y1 && l.Y0 < h.Y1) << h.Text << " under " << l.Text;
      }
    }
}

// In the tropics the June path passes north of the zenith: it reaches the azimuth axis's edge and goes on from
// the other edge at the same height.
TEST(AzimuthHeightPlot, ATropicalPathRunsToTheAxisEdgeAndOnFromTheOther) {
  TGeoSite site;
  PathSite(site, 10, false);
  TRecordingCanvas canvas(800, 500);
  TAzimuthHeightPlot p(tPlotMode::pmBitMap, "", 60, TAzimuthHeightPlot::kSiteReportOptions, Plane(0, 0), &site,
                       nullptr);
  p.SetCanvas(&canvas, tPlotMode::pmBitMap);
  p.Paint();
  const auto& pieces = p.DayPaths[0];
  ASSERT_EQ(pieces.size(), 2u);
  const double edge = pieces[0].X.back();
  EXPECT_EQ(std::fabs(edge), 180.0);
  EXPECT_EQ(pieces[1].X.front(), -edge);
  EXPECT_EQ(pieces[1].Y.front(), pieces[0].Y.back());
  // Near the top of the path (90 - |10 - 23.4| degrees high).
  EXPECT_NEAR(pieces[0].Y.back(), 90 - 13.4, 1.5);
}

// The polar form names the region behind the plane once, straight behind it; the Cartesian one beside each half.
TEST(AzimuthHeightPlot, BehindThePlaneOnceInPolarForm) {
  TGeoSite site;
  PathSite(site, 45);
  for (const bool polar : {false, true}) {
    TRecordingCanvas canvas(800, 800);
    TAzimuthHeightPlot p(tPlotMode::pmBitMap, "", 60,
                         TAzimuthHeightPlot::kSiteReportOptions | TAzimuthHeightPlot::kOptPlaneLimit, Plane(30, 40),
                         &site, nullptr);
    p.AxesPolar = polar;
    p.SetCanvas(&canvas, tPlotMode::pmBitMap);
    p.Paint();
    size_t whole = 0, parts = 0;
    for (const TRecordedPrimitive* r : canvas.OfKind(TRecordedKind::rkText)) {
      if (r->Text == T("BehindThePlane")) ++whole;
      else if (!r->Text.empty() && T("BehindThePlane").find(r->Text) != std::string::npos) ++parts;
    }
    if (polar) {
      EXPECT_EQ(whole, 1u);
      EXPECT_EQ(parts, 0u);
      const TRecordedPrimitive* t = canvas.FindText(T("BehindThePlane"));
      // Ending at azimuth 40 + 180 = -140 degrees and the height 30 (40 is beyond 15 degrees: not raised).
      EXPECT_LT(t->Points[0].X, p.XPix(p.PageXOf(-140, 30)));
      EXPECT_NEAR(t->Points[0].Y, p.YPix(p.PageYOf(-140, 30)), 15);
    } else {
      // The axis of 45 N spans -120 to 120 degrees: only the half east of the plane's back is drawn and named.
      EXPECT_GE(whole + parts, 1u);
      EXPECT_LE(whole + parts, 2u);
    }
  }
}

TEST(AzimuthHeightPlot, PlaneAndShedLimits) {
  TGeoSite site;
  PathSite(site, 45);
  // By hand: tilt 30 toward the equator, the sun is behind the plane below atan(-cos(A) tan 30).
  TAzimuthHeightPlot p(tPlotMode::pmBitMap, "", 60, TAzimuthHeightPlot::kSiteReportOptions |
                       TAzimuthHeightPlot::kOptPlaneLimit, Plane(30, 0), &site, nullptr);
  EXPECT_NEAR(p.HSolLimPlan(180 * kAhpD), 30 * kAhpD, 1e-6);
  EXPECT_NEAR(p.HSolLimPlan(120 * kAhpD), std::atan(0.5 * std::tan(30 * kAhpD)), 1e-6);
  EXPECT_EQ(p.HSolLimPlan(60 * kAhpD), 0);
  EXPECT_TRUE(p.TraceLimPlan);
  TRecordingCanvas canvas(800, 500);
  p.SetCanvas(&canvas, tPlotMode::pmBitMap);
  p.Paint();
  ASSERT_EQ(p.PlaneLimit.size(), 2u);
  EXPECT_DOUBLE_EQ(p.PlaneLimit[0].X.front(), -120);
  EXPECT_DOUBLE_EQ(p.PlaneLimit[0].X.back(), -90);
  EXPECT_NEAR(p.PlaneLimit[0].Y.front(), std::atan(0.5 * std::tan(30 * kAhpD)) / kAhpD, 1e-4);
  // A vertical plane facing the equator: two vertical lines at -90 and +90 degrees.
  p.SetOrient(Plane(90, 0));
  p.Paint();
  ASSERT_EQ(p.PlaneLimit.size(), 2u);
  for (int k = 0; k < 2; ++k) {
    EXPECT_EQ(p.PlaneLimit[k].X, (std::vector<double>{k ? 90.0 : -90.0, k ? 90.0 : -90.0}));
    EXPECT_EQ(p.PlaneLimit[k].Y, (std::vector<double>{0, 90}));
  }
  EXPECT_NEAR(p.HSolLimPlan(180 * kAhpD), 1.5707961, 1e-9);
  // A tilt of half a degree draws neither the plane's nor the sheds' limits.
  TOrientParams flat = Plane(0.5, 0, ftSheds);
  flat.Pitch = 5;
  flat.CollectorWidth = 2;
  p.OptionsPlot |= TAzimuthHeightPlot::kOptShedLimits;
  p.SetOrient(flat);
  p.Paint();
  EXPECT_FALSE(p.TraceLimPlan);
  EXPECT_FALSE(p.TraceLimShed);
  EXPECT_TRUE(p.PlaneLimit.empty());
  EXPECT_TRUE(p.ShedLimits.empty());
  // The program's degree of tilt draws the limit from the start, but a plane set afterwards needs more than it.
  TOrientParams oneDeg = Plane(0, 0);
  oneDeg.InstTilt = oneDeg.Tilt = 0.01745329;
  TAzimuthHeightPlot q1(tPlotMode::pmBitMap, "", 60, TAzimuthHeightPlot::kOptPlaneLimit, oneDeg, &site, nullptr);
  EXPECT_TRUE(q1.TraceLimPlan);
  q1.SetOrient(oneDeg);
  EXPECT_FALSE(q1.TraceLimPlan);
  // Sheds 2 m wide, 25 degrees, pitch 5 m: tan(alpha) = W sin t / (P - W cos t) in the plane's azimuth.
  TOrientParams sheds = Plane(25, 0, ftSheds);
  sheds.Pitch = 5;
  sheds.CollectorWidth = 2;
  sheds.TopBandWidth = sheds.BottomBandWidth = 0;
  p.SetOrient(sheds);
  p.Paint();
  ASSERT_EQ(p.ShedLimits.size(), 3u);
  const auto& c1 = p.ShedLimits[0];
  const size_t mid = c1.X.size() / 2;
  const double alpha = std::atan(2 * std::sin(25 * kAhpD) / (5 - 2 * std::cos(25 * kAhpD))) / kAhpD;
  EXPECT_NEAR(c1.X[mid], 0, 3);
  EXPECT_NEAR(*std::max_element(c1.Y.begin(), c1.Y.end()), alpha, 0.05);
  // 80 % of the width: the lower band of 0.4 m raises the shaded rows' edge, a lower limit.
  EXPECT_LT(*std::max_element(p.ShedLimits[1].Y.begin(), p.ShedLimits[1].Y.end()), alpha);
  // Sun shields facing 20 deg: in the polar form the facade's label lies beside the zenith along the facade, in the
  // Cartesian form upward beside each facade line.
  TOrientParams shields = Plane(30, 20, ftSunShields);
  shields.Pitch = 2;
  shields.CollectorWidth = 1;
  for (const bool polar : {false, true}) {
    TRecordingCanvas c(800, 800);
    TAzimuthHeightPlot q(tPlotMode::pmBitMap, "", 60,
                         TAzimuthHeightPlot::kSiteReportOptions | TAzimuthHeightPlot::kOptShedLimits, shields, &site,
                         nullptr);
    q.AxesPolar = polar;
    q.SetCanvas(&c, tPlotMode::pmBitMap);
    q.Paint();
    const TRecordedPrimitive* label = c.FindText(T("BehindTheFacade"));
    ASSERT_NE(label, nullptr) << polar;
    // One label per facade line; in the polar form the lines meet at the zenith and share one.
    const auto texts = c.OfKind(TRecordedKind::rkText);
    EXPECT_EQ(std::count_if(texts.begin(), texts.end(), [](auto* t) { return t->Text == T("BehindTheFacade"); }),
              polar ? 1 : 2);
    EXPECT_EQ(label->Angle, polar ? 20 : 90);
    if (polar) {
      const double cx = q.XPix(q.PageXOf(0, 90)), cy = q.YPix(q.PageYOf(0, 90));
      const double r = std::fabs(q.XPix(q.PageXOf(90, 0)) - cx);
      EXPECT_LT(std::hypot(label->Points[0].X - cx, label->Points[0].Y - cy), 0.3 * r);
    }
  }
}

TEST(AzimuthHeightPlot, HorizonDragAndRepaintSwitch) {
  TGeoSite site;
  PathSite(site, 45);
  THorizon horizon;
  horizon.SetLine({{-60 * kAhpD, 10 * kAhpD}, {0, 20 * kAhpD}, {60 * kAhpD, 5 * kAhpD}});
  TAzimuthHeightPlot p(tPlotMode::pmBitMap, "", 60,
                       TAzimuthHeightPlot::kSiteReportOptions | TAzimuthHeightPlot::kOptHorizonEdit, Plane(0, 0),
                       &site, &horizon);
  TRecordingCanvas canvas(800, 500);
  p.SetCanvas(&canvas, tPlotMode::pmBitMap);
  p.DisableRePaint();
  p.Paint();
  EXPECT_TRUE(canvas.Items.empty());
  p.EnableRePaint();
  p.Paint();
  EXPECT_FALSE(canvas.Items.empty());
  // Grab the middle point (the press alone, on the point, modifies nothing) and drag it past its right
  // neighbour and below the axis.
  p.OnButtonDown(p.AxeX->ValPixS(0, false), p.AxeY->ValPixS(20, false));
  ASSERT_EQ(p.NoPointDrag, 2);
  EXPECT_FALSE(p.SiteModified);
  p.OnMouseMoveHAPlot(p.AxeX->ValPixS(0, false) + 2, p.AxeY->ValPixS(20, false));
  EXPECT_FALSE(p.SiteModified);
  p.OnMouseMoveHAPlot(p.AxeX->ValPixS(100, false), p.AxeY->ValPixS(-10, false) + 5);
  const auto& line = horizon.HorizonLine();
  EXPECT_NEAR(line[1].Azimuth / kAhpD, 59.5, 0.051);
  EXPECT_EQ(line[1].Height, 0);
  EXPECT_TRUE(p.SiteModified);
  ASSERT_EQ(p.LastMouseLabel.size(), 2u);
  EXPECT_EQ(p.LastMouseLabel[0], T("Height") + "=0.0" + TUnits::UName(uiDeg, true));
  EXPECT_EQ(p.LastMouseLabel[1], T("Azimuth") + "=59.5" + TUnits::UName(uiDeg, true));
  p.OnButtonUp();
  EXPECT_EQ(p.NoPointDrag, 0);
  EXPECT_EQ(horizon.Calcul & 1u, 1u);
}


// A point whose neighbours are closer than the 0.5 degree gap on both sides cannot move in azimuth at all (only
// in height): a drag toward either neighbour never takes it past one, whatever the pointer does.
TEST(AzimuthHeightPlot, ADragNeverPassesANeighbour) {
  TGeoSite site;
  PathSite(site, 45);
  THorizon horizon;
  horizon.SetLine({{-60 * kAhpD, 10 * kAhpD}, {10 * kAhpD, 8 * kAhpD}, {10.2 * kAhpD, 12 * kAhpD},
                   {10.4 * kAhpD, 9 * kAhpD}, {60 * kAhpD, 5 * kAhpD}});
  TAzimuthHeightPlot p(tPlotMode::pmBitMap, "", 60,
                       TAzimuthHeightPlot::kSiteReportOptions | TAzimuthHeightPlot::kOptHorizonEdit, Plane(0, 0),
                       &site, &horizon);
  TRecordingCanvas canvas(800, 500);
  p.SetCanvas(&canvas, tPlotMode::pmBitMap);
  p.Paint();
  p.ButtonDown = true;
  p.NoPointDrag = 3;  // the middle one of the three close points
  for (double toward : {-40.0, 50.0}) {
    p.OnMouseMoveHAPlot(p.AxeX->ValPixS(toward, false), p.AxeY->ValPixS(30, false));
    const auto& line = horizon.HorizonLine();
    ASSERT_EQ(line.size(), 5u);
    EXPECT_NEAR(line[2].Azimuth / kAhpD, 10.2, 1e-4) << toward;
    EXPECT_NEAR(line[2].Height / kAhpD, 30, 0.6) << toward;
    for (size_t i = 0; i + 1 < line.size(); ++i) EXPECT_LT(line[i].Azimuth, line[i + 1].Azimuth) << toward;
  }
  // With room on one side the point stops 0.5 degree before its neighbour, on the 0.1 degree grid.
  p.NoPointDrag = 5;
  p.OnMouseMoveHAPlot(p.AxeX->ValPixS(-100, false), p.AxeY->ValPixS(5, false));
  EXPECT_NEAR(horizon.HorizonLine()[4].Azimuth / kAhpD, 10.9, 1e-4);
}

// The polar form: the zenith at the centre, the horizon on the circle of the radial axis, azimuth 0 (the equator
// side) down in the north and up in the south, the west on the right in the north; the noon point of 21 June at
// 45 deg north (height 90 - 45 + 23.44 = 68.44 deg, solar time) lies on a drawn line at (90 - 68.44) / 90 of the
// radius below the centre.
TEST(AzimuthHeightPlot, PolarForm) {
  for (double lat : {45.0, -33.9}) {
    TGeoSite site;
    PathSite(site, lat, false);
    TRecordingCanvas canvas(800, 800);
    TAzimuthHeightPlot p(tPlotMode::pmBitMap, "", 120, TAzimuthHeightPlot::kSiteReportOptions, Plane(0, 0), &site,
                         nullptr);
    p.SetCanvas(&canvas, tPlotMode::pmBitMap);
    p.AxesPolar = true;
    p.Paint();
    const double r = p.AxeY->RadPolar, cx = p.CentreX, cy = p.CentreY;
    ASSERT_GT(r, 10);
    // The west is on the right in the north, on the left in the south (the program's degree: 1e-4 mm).
    const double west = lat > 0 ? 1 : -1;
    EXPECT_NEAR(p.PageXOf(0, 0), cx, 1e-4) << lat;
    EXPECT_NEAR(p.PageYOf(0, 0), cy - r, 1e-4) << lat;
    EXPECT_NEAR(p.PageXOf(0, 90), cx, 1e-4) << lat;
    EXPECT_NEAR(p.PageYOf(0, 90), cy, 1e-4) << lat;
    EXPECT_NEAR(p.PageXOf(90, 0), cx + west * r, 1e-4) << lat;
    EXPECT_NEAR(p.PageXOf(45, 45), cx + west * r / 2 * std::sqrt(0.5), 1e-4) << lat;
    EXPECT_NE(canvas.FindText(T("North")), nullptr);
    // The year band is filled inside the circle, where the paths are.
    const auto polygons = canvas.OfKind(TRecordedKind::rkPolygon);
    ASSERT_FALSE(polygons.empty());
    for (const TRecordedPrimitive* g : polygons)
      for (const TPixPoint& q : g->Points)
        EXPECT_LE(std::hypot(q.X - p.XPix(cx), q.Y - p.YPix(cy)), r / p.DimPixX + 2) << lat;
    if (lat < 0) continue;
    const double noonY = cy - r * (90 - 68.44) / 90;
    const int px = p.XPix(cx), py = p.YPix(noonY);
    int best = 1 << 30;
    for (const TRecordedPrimitive* l : canvas.OfKind(TRecordedKind::rkPolyline))
      for (const TPixPoint& q : l->Points) best = std::min(best, std::abs(q.X - px) + std::abs(q.Y - py));
    EXPECT_LE(best, 3) << "no drawn point near the June noon point " << px << " " << py;
    // The day paths keep their degrees: the June path peaks at 68.44 deg.
    double top = 0;
    for (const auto& piece : p.DayPaths[0]) top = std::max(top, *std::max_element(piece.Y.begin(), piece.Y.end()));
    EXPECT_NEAR(top, 68.44, 0.1);
  }
}

// At 70 deg N the June sun never sets (3.4 deg at midnight, 43.4 deg at noon) and the December sun never rises: in
// polar form the year band is the ring between the June path and the horizon. The zenith, which the sun never
// reaches there, stays outside it; the equator side at 20 deg and near the pole side at 2 deg are inside.
TEST(AzimuthHeightPlot, PolarBandOfAMidnightSun) {
  TGeoSite site;
  PathSite(site, 70.0, false);
  TRecordingCanvas canvas(800, 800);
  TAzimuthHeightPlot p(tPlotMode::pmBitMap, "", 120, TAzimuthHeightPlot::kSiteReportOptions, Plane(0, 0), &site,
                       nullptr);
  p.SetCanvas(&canvas, tPlotMode::pmBitMap);
  p.AxesPolar = true;
  p.Paint();
  const TRecordedPrimitive* band = nullptr;
  for (const TRecordedPrimitive* g : canvas.OfKind(TRecordedKind::rkPolygon))
    if (band == nullptr || g->Points.size() > band->Points.size()) band = g;
  ASSERT_NE(band, nullptr);
  const auto inside = [&](double aAzim, double aHeight) {
    const double x = p.XPix(p.PageXOf(aAzim, aHeight)), y = p.YPix(p.PageYOf(aAzim, aHeight));
    bool in = false;
    const auto& q = band->Points;
    for (size_t i = 0, j = q.size() - 1; i < q.size(); j = i++)
      if ((q[i].Y > y) != (q[j].Y > y) && x < q[j].X + (q[i].X - q[j].X) * (y - q[j].Y) / double(q[i].Y - q[j].Y))
        in = !in;
    return in;
  };
  EXPECT_FALSE(inside(0, 90));
  EXPECT_FALSE(inside(0, 60));
  EXPECT_TRUE(inside(0, 20));
  EXPECT_TRUE(inside(165, 2));
  EXPECT_TRUE(inside(90, 10));
}

// Above 70 deg of latitude the polar form draws every hour line: at 75 deg N the midnight line of solar time
// reaches 75 + 23.44 - 90 = 8.44 deg at the June solstice; the labels stand 3 deg above the June sun of their hour. The
// Cartesian form keeps to the hours between sunrise and sunset with 0.6 h to spare, and has no midnight line.
TEST(AzimuthHeightPlot, PolarHourLinesNearThePole) {
  for (bool polar : {true, false}) {
    TGeoSite site;
    PathSite(site, 75.0, false);
    TRecordingCanvas canvas(800, 800);
    TAzimuthHeightPlot p(tPlotMode::pmBitMap, "", 120, TAzimuthHeightPlot::kSiteReportOptions, Plane(0, 0), &site,
                         nullptr);
    p.SetCanvas(&canvas, tPlotMode::pmBitMap);
    p.AxesPolar = polar;
    p.Paint();
    const auto midnight =
        std::find_if(p.HourLines.begin(), p.HourLines.end(), [](const auto& l) { return l.Hour == 0; });
    if (!polar) {
      EXPECT_EQ(midnight, p.HourLines.end());
      continue;
    }
    EXPECT_EQ(p.HourLines.size(), 24u);
    ASSERT_NE(midnight, p.HourLines.end());
    double top = -90;
    for (const auto& piece : midnight->Pieces) top = std::max(top, *std::max_element(piece.Y.begin(), piece.Y.end()));
    EXPECT_NEAR(top, 8.44, 0.15);
    // The 6 h label starts at the June sun of 6 h raised by 3 deg: hour angle -90 deg, sin h = sin 75 sin 23.44
    // (h = 22.6 deg), azimuth atan2(-1, -tan 23.44 cos 75) = -96.4 deg.
    const TRecordedPrimitive* label = canvas.FindText("6h");
    ASSERT_NE(label, nullptr);
    const double d = 23.44 * kAhpD, f = 75 * kAhpD;
    const double h6 = std::asin(std::sin(f) * std::sin(d)) / kAhpD, a6 = std::atan2(-1, -std::tan(d) * std::cos(f)) / kAhpD;
    EXPECT_NEAR(label->Points.front().X, p.XPix(p.PageXOf(a6, h6 + 3)), 3);
    EXPECT_GT(std::abs(label->Points.front().X - p.XPix(p.PageXOf(a6, h6))), 8);
    EXPECT_NE(canvas.FindText("0h"), nullptr);
    EXPECT_EQ(canvas.FindText("12h"), nullptr);
  }
}

// The horizon's points dragged in polar form: the pointer's distance from the centre gives the height and its
// direction the azimuth (reversed in the south), with the same limits as in the Cartesian form.
TEST(AzimuthHeightPlot, PolarHorizonDrag) {
  for (double lat : {45.0, -33.9}) {
    TGeoSite site;
    PathSite(site, lat);
    THorizon horizon;
    horizon.SetLine({{-60 * kAhpD, 10 * kAhpD}, {0, 20 * kAhpD}, {60 * kAhpD, 5 * kAhpD}});
    TAzimuthHeightPlot p(tPlotMode::pmBitMap, "", 60,
                         TAzimuthHeightPlot::kSiteReportOptions | TAzimuthHeightPlot::kOptHorizonEdit, Plane(0, 0),
                         &site, &horizon);
    TRecordingCanvas canvas(800, 800);
    p.SetCanvas(&canvas, tPlotMode::pmBitMap);
    p.AxesPolar = true;
    p.Paint();
    const auto pix = [&](double aAz, double aH) {
      return std::pair{p.XPix(p.PageXOf(aAz, aH)), p.YPix(p.PageYOf(aAz, aH))};
    };
    // The red line follows the horizon's heights between its points (15 deg halfway between -60 and 0), where a
    // straight page line would cut inside the circle; the points' dots stand on the points.
    const auto near = [](const std::vector<const TRecordedPrimitive*>& aItems, std::pair<int, int> aAt) {
      int best = 1 << 30;
      for (const TRecordedPrimitive* g : aItems) {
        if (g->Pen.Color != 0x0000FF && g->Brush.Color != 0x0000FF) continue;
        int sx = 0, sy = 0;
        for (const TPixPoint& q : g->Points) {
          best = std::min(best, std::abs(q.X - aAt.first) + std::abs(q.Y - aAt.second));
          sx += q.X, sy += q.Y;
        }
        if (!g->Points.empty() && g->Kind == TRecordedKind::rkEllipse) {
          const int n = static_cast<int>(g->Points.size());
          best = std::min(best, std::abs(sx / n - aAt.first) + std::abs(sy / n - aAt.second));
        }
      }
      return best;
    };
    EXPECT_LE(near(canvas.OfKind(TRecordedKind::rkPolyline), pix(-30, 15)), 3) << lat;
    for (auto [a, h] : {std::pair{-60.0, 10.0}, std::pair{0.0, 20.0}, std::pair{60.0, 5.0}})
      EXPECT_LE(near(canvas.OfKind(TRecordedKind::rkEllipse), pix(a, h)), 2) << lat << " " << a;
    // A pixel 30 deg up from the horizon circle toward the west of azimuth 0.
    const double r = p.AxeY->RadPolar, west = lat > 0 ? 1 : -1;
    const double mx = p.CentreX + west * r * (60.0 / 90) * std::sin(30 * kAhpD);
    const double my = p.CentreY - r * (60.0 / 90) * std::cos(30 * kAhpD);
    double az = 0, ht = 0;
    ASSERT_TRUE(p.SunPosOfPixel(p.XPix(mx), p.YPix(my), az, ht));
    EXPECT_NEAR(az, 30, 0.5) << lat;
    EXPECT_NEAR(ht, 30, 0.5) << lat;
    auto [x0, y0] = pix(0, 20);
    p.OnButtonDown(x0, y0);
    ASSERT_EQ(p.NoPointDrag, 2) << lat;
    p.OnMouseMoveHAPlot(p.XPix(mx), p.YPix(my));
    EXPECT_NEAR(horizon.HorizonLine()[1].Azimuth / kAhpD, 30, 0.5) << lat;
    EXPECT_NEAR(horizon.HorizonLine()[1].Height / kAhpD, 30, 0.5) << lat;
    // Past the right neighbour and outside the circle: 0.5 deg before it, on the horizon.
    auto [x1, y1] = pix(100, -10);
    p.OnMouseMoveHAPlot(x1, y1);
    EXPECT_NEAR(horizon.HorizonLine()[1].Azimuth / kAhpD, 59.5, 0.051) << lat;
    EXPECT_EQ(horizon.HorizonLine()[1].Height, 0) << lat;
    p.OnButtonUp();
    EXPECT_EQ(p.NoPointDrag, 0);
  }
}

// The horizon's attenuation factors: inside the frame's upper left corner, in the polar form at the page's lower
// left (5 and 8 mm), outside the circle.
// The hour labels are written in the legend's text style, the editing hints and the horizon's factors in the
// general one: a font the user gives either reaches them.
TEST(AzimuthHeightPlot, TextsTakeThePlotsTextStyles) {
  TGeoSite site;
  PathSite(site, 45);
  THorizon horizon;
  horizon.SetLine({{-60 * kAhpD, 10 * kAhpD}, {0, 20 * kAhpD}, {60 * kAhpD, 5 * kAhpD}});
  TAzimuthHeightPlot p(tPlotMode::pmBitMap, "", 60,
                       TAzimuthHeightPlot::kSiteReportOptions | TAzimuthHeightPlot::kOptHorizonFromArray |
                           TAzimuthHeightPlot::kOptHorizonFactors,
                       Plane(0, 0), &site, &horizon);
  TRecordingCanvas canvas(1600, 1000);
  p.SetCanvas(&canvas, tPlotMode::pmBitMap);
  p.Paint();  // the styles are set up by the first paints, then kept
  p.TextTitC.Font = "Legend Face";
  p.TextG.Font = "General Face";
  canvas.Clear();
  p.Paint();
  const TRecordedPrimitive* hour = canvas.FindText("9h");
  ASSERT_NE(hour, nullptr);
  EXPECT_EQ(hour->Font.Name, "Legend Face");
  for (const char* key : {"MovePointsInfo", "HorizonSeenFromPVArray"}) {
    const TRecordedPrimitive* hint = canvas.FindText(T(key));
    ASSERT_NE(hint, nullptr) << key;
    EXPECT_EQ(hint->Font.Name, "General Face") << key;
    EXPECT_TRUE(hint->Font.Bold) << key;
  }
  const TRecordedPrimitive* factor = nullptr;
  for (const TRecordedPrimitive* r : canvas.OfKind(TRecordedKind::rkText))
    if (r->Text.starts_with(T("AttenuationForDiffuse") + " : ")) factor = r;
  ASSERT_NE(factor, nullptr);
  EXPECT_EQ(factor->Font.Name, "General Face");
}

TEST(AzimuthHeightPlot, HorizonFactorTexts) {
  TGeoSite site;
  PathSite(site, 45);
  THorizon horizon;
  horizon.SetLine({{-60 * kAhpD, 10 * kAhpD}, {0, 20 * kAhpD}, {60 * kAhpD, 5 * kAhpD}});
  for (const bool polar : {false, true}) {
    TAzimuthHeightPlot p(tPlotMode::pmBitMap, "", 60,
                         TAzimuthHeightPlot::kSiteReportOptions | TAzimuthHeightPlot::kOptHorizonFactors, Plane(0, 0),
                         &site, &horizon);
    TRecordingCanvas canvas(800, 800);
    p.SetCanvas(&canvas, tPlotMode::pmBitMap);
    p.AxesPolar = polar;
    p.Paint();
    const TRecordedPrimitive* diffuse = nullptr;
    for (const TRecordedPrimitive* r : canvas.OfKind(TRecordedKind::rkText))
      if (r->Text.starts_with(T("AttenuationForDiffuse") + " : ")) diffuse = r;
    ASSERT_NE(diffuse, nullptr) << polar;
    const int x = diffuse->Points[0].X, y = diffuse->Points[0].Y;
    if (polar) {
      EXPECT_EQ(x, p.XPix(5, true));
      const int r = p.XPix(p.CentreX + p.AxeY->RadPolar) - p.XPix(p.CentreX);
      EXPECT_GT(std::hypot(x - p.XPix(p.CentreX), y - p.YPix(p.CentreY)), r);
    } else {
      EXPECT_EQ(x, p.XPix(p.MargeX + 3, true));
      EXPECT_GT(y, p.YPix(p.MargeY + p.CadreY));
    }
  }
}

}  // namespace
}  // namespace tarvik
