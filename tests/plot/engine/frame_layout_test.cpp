// The frame's room for its texts, drawn at the sizes the dialogs show them: on the recording canvas (fixed text
// metrics), every text stays whole inside the picture, no two texts overlap, no text lies under a tick, a curve, a
// bar, a point or a line, and the scale arrows stay off the frame, the texts and the drawing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/objects/obj_pv.h"
#include "components/converters/efficiency_curve_edit.h"
#include "common/shipped_texts.h"
#include "components/test_modules.h"
#include "plot/content/curve_set_plot.h"
#include "plot/content/module_plots.h"
#include "plot/engine/recording_canvas.h"
#include "plot/meteo/meteo_plot.h"
#include "plot/meteo/meteo_plot_fixture.h"
#include "plot/solar/orientation_plot.h"
#include "plot/solar/solar_param_plots.h"
#include "project/needs/needs_plot_data.h"
#include "project/needs/user_needs.h"
#include "util/math/profile.h"

namespace tarvik::test {
namespace {

// A box of pixels, right and bottom excluded.
struct TBox {
  int Left = 0, Top = 0, Right = 0, Bottom = 0;
  bool Intersects(const TBox& o) const {
    return Left < Right && Top < Bottom && o.Left < o.Right && o.Top < o.Bottom && Left < o.Right &&
           o.Left < Right && Top < o.Bottom && o.Top < Bottom;
  }
  bool Contains(const TBox& o) const { return Left <= o.Left && Top <= o.Top && o.Right <= Right && o.Bottom <= Bottom; }
};

// The pixels a recorded text covers, with the recording canvas's fixed metrics, turned about its corner.
TBox RecordedTextRect(const TRecordedPrimitive& t) {
  const int h = FontPixelHeight(t.Font.Size, t.FontDpi);
  int chars = 0;
  for (unsigned char c : t.Text) chars += (c & 0xC0) != 0x80;
  const int w = chars * std::max(h / 2, 1);
  const double a = t.Angle * 3.14159265358979 / 180, c = std::cos(a), s = std::sin(a);
  const int x = t.Points[0].X, y = t.Points[0].Y;
  double x1 = x, x2 = x, y1 = y, y2 = y;
  for (auto [u, v] : {std::pair{w, 0}, std::pair{0, h}, std::pair{w, h}}) {
    x1 = std::min(x1, x + u * c + v * s), x2 = std::max(x2, x + u * c + v * s);
    y1 = std::min(y1, y - u * s + v * c), y2 = std::max(y2, y - u * s + v * c);
  }
  return {static_cast<int>(std::lround(x1)), static_cast<int>(std::lround(y1)), static_cast<int>(std::lround(x2)),
          static_cast<int>(std::lround(y2))};
}

// Whether the segment crosses the inside of the rectangle (its border excluded: a line along a text's edge
// touches it without covering it).
bool SegmentCrosses(double x1, double y1, double x2, double y2, const TBox& r) {
  const double L = r.Left + 0.5, R = r.Right - 0.5, T = r.Top + 0.5, B = r.Bottom - 0.5;
  if (L >= R || T >= B) return false;
  double t0 = 0, t1 = 1;
  const double dx = x2 - x1, dy = y2 - y1;
  for (auto [p, q] : {std::pair{-dx, x1 - L}, std::pair{dx, R - x1}, std::pair{-dy, y1 - T}, std::pair{dy, B - y1}}) {
    if (std::fabs(p) < 1e-12) {
      if (q < 0) return false;
      continue;
    }
    const double t = q / p;
    if (p < 0) t0 = std::max(t0, t);
    else t1 = std::min(t1, t);
    if (t0 > t1) return false;
  }
  return true;
}

TBox Cut(const TBox& r, const TBox& clip) {
  return {std::max(r.Left, clip.Left), std::max(r.Top, clip.Top), std::min(r.Right, clip.Right),
          std::min(r.Bottom, clip.Bottom)};
}

// Everything wrong with the picture's layout, one line each.
std::vector<std::string> LayoutFaults(const TRecordingCanvas& canvas, const TPlot& plot) {
  std::vector<std::string> faults;
  const TBox page{0, 0, canvas.Width(), canvas.Height()};
  struct TText {
    std::string Text;
    TBox Box;
    size_t Order = 0;  // its place among what is drawn
  };
  std::vector<TText> texts;
  std::vector<std::array<double, 4>> segments;  // what is drawn, cut to the clip in force
  std::vector<std::pair<TBox, size_t>> areas;  // with its place among what is drawn
  TBox clip = page;
  auto addSegment = [&](TPixPoint a, TPixPoint b) {
    // Cut to the clip by walking the segment: fine enough for the drawing's short pieces.
    const int n = std::max({std::abs(b.X - a.X), std::abs(b.Y - a.Y), 1});
    bool in = false;
    double sx = 0, sy = 0, px = a.X, py = a.Y;
    for (int i = 0; i <= n; ++i) {
      const double x = a.X + (b.X - a.X) * double(i) / n, y = a.Y + (b.Y - a.Y) * double(i) / n;
      const bool inside = x >= clip.Left && x <= clip.Right && y >= clip.Top && y <= clip.Bottom;
      if (inside && !in) sx = x, sy = y;
      if (!inside && in) segments.push_back({sx, sy, px, py});
      in = inside, px = x, py = y;
    }
    if (in) segments.push_back({sx, sy, px, py});
  };
  for (size_t order = 0; order < canvas.Items.size(); ++order) {
    const TRecordedPrimitive& p = canvas.Items[order];
    switch (p.Kind) {
      case TRecordedKind::rkText:
        texts.push_back({p.Text, RecordedTextRect(p), order});
        break;
      case TRecordedKind::rkLine:
      case TRecordedKind::rkPolyline:
        for (size_t i = 1; i < p.Points.size(); ++i) addSegment(p.Points[i - 1], p.Points[i]);
        break;
      case TRecordedKind::rkPolygon: {
        TBox r{p.Points[0].X, p.Points[0].Y, p.Points[0].X, p.Points[0].Y};
        for (const TPixPoint& q : p.Points)
          r.Left = std::min(r.Left, q.X), r.Right = std::max(r.Right, q.X), r.Top = std::min(r.Top, q.Y),
          r.Bottom = std::max(r.Bottom, q.Y);
        areas.push_back({Cut(r, clip), order});
        break;
      }
      case TRecordedKind::rkEllipse:
        areas.push_back({Cut({p.Points[0].X, p.Points[0].Y, p.Points[1].X, p.Points[1].Y}, clip), order});
        break;
      case TRecordedKind::rkFillRect: {
        const TBox r{p.Points[0].X, p.Points[0].Y, p.Points[1].X, p.Points[1].Y};
        if ((r.Right - r.Left) * (r.Bottom - r.Top) < 0.8 * page.Right * page.Bottom) areas.push_back({Cut(r, clip), order});
        break;
      }
      case TRecordedKind::rkClip:
        clip = {p.Points[0].X, p.Points[0].Y, p.Points[1].X, p.Points[1].Y};
        break;
      case TRecordedKind::rkClearClip:
        clip = page;
        break;
      default:
        break;
    }
  }
  auto shrink = [](TBox r) { return TBox{r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1}; };
  for (size_t i = 0; i < texts.size(); ++i) {
    const TText& t = texts[i];
    const TBox& b = t.Box;
    if (b.Left < 0 || b.Top < 0 || b.Right > page.Right || b.Bottom > page.Bottom)
      faults.push_back("'" + t.Text + "' leaves the picture");
    for (size_t j = i + 1; j < texts.size(); ++j)
      if (shrink(b).Intersects(shrink(texts[j].Box))) faults.push_back("'" + t.Text + "' on '" + texts[j].Text + "'");
    for (const auto& s : segments)
      if (SegmentCrosses(s[0], s[1], s[2], s[3], b)) {
        faults.push_back("'" + t.Text + "' under a line");
        break;
      }
    // A box drawn first that holds the whole text is that text's own background (a label), not a shape over it.
    for (const auto& [a, drawnAt] : areas)
      if (shrink(a).Intersects(shrink(b)) && !(drawnAt < t.Order && a.Contains(b))) {
        faults.push_back("'" + t.Text + "' under a shape");
        break;
      }
  }
  const TBox frame{plot.XPix(plot.MargeX, true), plot.YPix(plot.MargeY + plot.CadreY, true),
                       plot.XPix(plot.MargeX + plot.CadreX, true), plot.YPix(plot.MargeY, true)};
  for (size_t k = 0; k < plot.ScaleButtons.size(); ++k) {
    const TScaleButtonPlace& s = plot.ScaleButtons[k];
    if (!s.Visible) continue;
    const TBox b{s.Left, s.Top, s.Left + s.Width, s.Top + s.Height};
    const std::string name = "arrows " + std::to_string(k);
    if (b.Left < 0 || b.Top < 0 || b.Right > page.Right || b.Bottom > page.Bottom)
      faults.push_back(name + " leave the picture");
    if (b.Intersects(frame)) faults.push_back(name + " on the frame");
    for (const TText& t : texts)
      if (b.Intersects(t.Box)) faults.push_back(name + " on '" + t.Text + "'");
    for (const auto& seg : segments)
      if (SegmentCrosses(seg[0], seg[1], seg[2], seg[3], b)) {
        faults.push_back(name + " on a line");
        break;
      }
    for (size_t j = k + 1; j < plot.ScaleButtons.size(); ++j) {
      const TScaleButtonPlace& o = plot.ScaleButtons[j];
      if (o.Visible && b.Intersects({o.Left, o.Top, o.Left + o.Width, o.Top + o.Height}))
        faults.push_back(name + " on arrows " + std::to_string(j));
    }
  }
  return faults;
}

std::string Joined(const std::vector<std::string>& v) {
  std::string s;
  for (const std::string& x : v) s += "\n  " + x;
  return s;
}

// Curves falling from the frame's top left to its bottom right, as a string mismatch's I-V curves run.
TCurveSetContent StringCurves() {
  TCurveSetContent c;
  c.TitleLines = {"15 modules, different wiring resistances"};
  c.AxisX = {"String voltage [V]", 450, 750, 50, 1, true};
  c.AxisY = {"String current [A]", 0, 12, 2, 1, true};
  const char* titles[3] = {"Min. length = 20 m", "Max. length = 200 m", "Mismatched characteristics"};
  for (int k = 0; k < 3; ++k) {
    TContentChannel& ch = c.Channels.emplace_back();
    ch.Number = k + 1;
    ch.Title = titles[k];
    ch.Color = 0x008000 + 0x40 * k;
    for (double v = 450; v <= 730; v += 5) {
      const double i = 10.4 * (1 - std::exp((v - 720 - 4 * k) / 30));
      ch.Points.push_back({v, std::max(i, 0.0)});
    }
  }
  c.Marks.push_back({{580, 9.8}, 21, 2, 1.5, 0x008000});
  return c;
}

// A pump's head against its flow rate: points from the axis's top left corner to its bottom right one.
TCurveSetContent PumpCurve() {
  TCurveSetContent c;
  c.AxisX = {"Flow rate [m³/h]", 0, 12, 2, 1, true};
  c.AxisY = {"Head [mWC]", 0, 30, 5, 1, true};
  c.Channels.reserve(2);  // the references below stay valid
  TContentChannel& line = c.Channels.emplace_back();
  line.Number = 1;
  TContentChannel& pts = c.Channels.emplace_back();
  pts.Number = 2;
  pts.Kind = TContentCurveKind::ckPoints;
  pts.PointStyle = 11;
  for (int k = 0; k <= 6; ++k) {
    const double q = 2.0 * k, h = 30.6 - 0.2 * q * q;
    line.Points.push_back({q, h});
    pts.Points.push_back({q, h});
  }
  return c;
}

// A power and an energy on two axes, with the arrows of all three axes.
TCurveSetContent TwoAxes() {
  TCurveSetContent c;
  c.TitleLines = {"Power and energy of the year", "second line of the title"};
  c.AxisX = {"Month", 0, 12, 1, 1, true};
  c.AxisY = {"Power [kW]", 0, 0, 0, 0, false};
  c.AxisY2 = TContentAxis{"Energy [MWh]", 0, 2000, 500, 1, true};
  c.Channels.reserve(2);  // the references below stay valid
  TContentChannel& p = c.Channels.emplace_back();
  p.Number = 1;
  p.Title = "power";
  TContentChannel& e = c.Channels.emplace_back();
  e.Number = 2;
  e.Title = "energy";
  e.SecondaryAxis = true;
  for (int m = 0; m <= 12; ++m) {
    p.Points.push_back({double(m), 1000 + 800 * std::sin(m / 12.0 * 3.14159)});
    e.Points.push_back({double(m), 1900.0 - 100 * m});
  }
  return c;
}

void OptSite(TGeoSite& site) {
  site.SiteName = "Testville";
  site.Country = "Testland";
  site.Latitude = 36.1 * 0.017453292519943295;
  site.Altitude = 200;
  constexpr double kGlob[13] = {0, 300, 370, 520, 620, 690, 700, 690, 620, 510, 420, 310, 260};
  for (int m = 1; m <= 12; ++m) site.GlobalM[m] = kGlob[m], site.TempM[m] = 5 + m;
  site.SetSiteOption(lgoGlobMDef, true);
  site.SetSiteOption(lgoTempMDef, true);
}

class FrameLayout : public ::testing::Test {
 protected:
  void SetUp() override {
    fSaved = PlotSettings();
    PlotSettings().ScreenPixDim = 0.2646;
    PlotSettings().RefPixelSize = 0.2646;
  }
  void TearDown() override { PlotSettings() = fSaved; }
  TPlotSettings fSaved;
  TShippedTexts fTexts;  // the words the user reads, with their lengths
};

TEST_F(FrameLayout, PlotsAtTheirDialogsSizes) {
  struct TCase {
    const char* Name;
    int Width, Height;
    tPlotMode Mode;
    std::function<std::unique_ptr<TCurveSetPlot>()> Make;
  };
  // The model objects the plots draw; they outlive the plots.
  TPVModule module;
  testing_modules::Fill400WpModule(module);
  ASSERT_FALSE(module.CalculModele(false, true, false).HasFatalError());
  TObjPV owner{pvGInverter, nullptr};
  TConverter conv{&owner};
  conv.PNomConv = 5;
  conv.PThresh = 15;
  conv.UnitAff = uikW;
  conv.ModeAff = caEfficf_PIn;
  TProfile& prof = *conv.ProfilPIO;
  prof.RAZTableC(0);
  prof.AddPoint(0.03, 0);
  for (const auto& n : {std::pair{0.25, 0.932}, {0.5, 0.962}, {1.0, 0.977}, {1.5, 0.98}, {3.0, 0.982}, {5.0, 0.979}})
    prof.AddPoint(n.first / n.second, n.first);
  ASSERT_TRUE(prof.Compile(141));
  TConvertPlotNew edit(&conv, false);
  TUserNeeds needs;
  needs.LoadType = ltProbability;
  needs.UnitIdCh = uiW;
  std::vector<double>& bins = needs.ValHoraire.GetSeries(1);
  bins.assign(15, 0.0);
  for (size_t k = 0; k < 6; ++k) bins[k] = std::vector<double>{45, 25, 15, 8, 5, 2}[k];
  bins[14] = 0.1;  // 100 W bins

  const std::vector<TCase> cases = {
      {"module I-V curves", 370, 470, tPlotMode::pmImage,
       [&] { return std::make_unique<TPVModulePlot>(module); }},
      {"inverter efficiency", 320, 500, tPlotMode::pmImage,
       [&] { return std::make_unique<TEfficiencyCurveView>(edit); }},
      {"string mismatch curves", 360, 280, tPlotMode::pmImage,
       [] {
         auto p = std::make_unique<TCurveSetPlot>(StringCurves());
         p->ScaleUpDownBits = 1 | 16;
         return p;
       }},
      {"pump curve", 440, 330, tPlotMode::pmImage,
       [] {
         auto p = std::make_unique<TCurveSetPlot>(PumpCurve());
         p->ScaleUpDownBits = 3;
         return p;
       }},
      {"needs probability", 310, 255, tPlotMode::pmImage,
       [&] { return std::make_unique<TCurveSetPlot>(NeedsProfilePlotContent(needs, true)); }},
      {"two axes with arrows", 420, 300, tPlotMode::pmForm,
       [] {
         auto p = std::make_unique<TCurveSetPlot>(TwoAxes());
         p->ScaleUpDownBits = 0x77;
         return p;
       }},
  };
  for (const TCase& c : cases) {
    TRecordingCanvas canvas(c.Width, c.Height);
    std::unique_ptr<TCurveSetPlot> plot = c.Make();
    plot->SetCanvas(&canvas, c.Mode);
    plot->Paint();
    ASSERT_FALSE(canvas.Texts().empty()) << c.Name;
    const std::vector<std::string> faults = LayoutFaults(canvas, *plot);
    EXPECT_TRUE(faults.empty()) << c.Name << ":" << Joined(faults);
  }
}

// The orientation dialog's profile of the tilt, in its small picture.
TEST_F(FrameLayout, OrientationProfile) {
  TGeoSite site;
  OptSite(site);
  TOrientParams o;
  o.InstTilt = o.Tilt = 30 * 0.017453292519943295;
  TOrientationPlot plot(tPlotMode::pmBitMap, 2, o, site);
  ASSERT_TRUE(plot.ValidSite);
  plot.ActualTilt = 30;
  TRecordingCanvas canvas(370, 335);
  plot.SetCanvas(&canvas, tPlotMode::pmBitMap);
  plot.Paint();
  EXPECT_TRUE(LayoutFaults(canvas, plot).empty()) << Joined(LayoutFaults(canvas, plot));
}

// A year of daily irradiations with the clear-sky curve over them: the legend finds its room above the data.
TEST_F(FrameLayout, MeteoDailyIrradiations) {
  auto meteo = GenevaMeteo({90, 1, 1, 0, 0, 0}, {90, 12, 31, 23, 0, 0});
  const auto sun = [](int h, const TDate& d) {
    const int hod = (h - 1) % 24;
    const double season = 0.55 + 0.45 * std::sin((TDateDayOfYear(d) - 80) / 365.0 * 2 * 3.14159265);
    return hod >= 7 && hod <= 17 ? 2.2 * season * (1 - std::abs(hod - 12) / 6.0) : 0.0;
  };
  AddHourlyVar(*meteo, viGlobHor, sun);
  AddHourlyVar(*meteo, viDiffHor, [&](int h, const TDate& d) { return 0.4 * sun(h, d); });
  ShowVariables(*meteo, {viGlobHor, viDiffHor}, vaDay);
  TMeteoPlotParams& pp = meteo->PlotParams;
  pp.TypeGraphique = 1;
  pp.VarTypeLeft = tUnitVarType::vtIrrad;
  pp.UnitPlot = uikWh_m2;
  pp.DateDebP = {90, 1, 1, 0, 0, 0};
  pp.DateFinP = {90, 12, 31, 0, 0, 0};
  TMeteoPlot plot(*meteo);
  plot.ModeleCCInd = true;
  TRecordingCanvas canvas(640, 420);
  plot.SetCanvas(&canvas, tPlotMode::pmForm);
  plot.Paint();
  ASSERT_GE(plot.NPlotVal[4], 2);  // the clear-sky curve is there
  EXPECT_TRUE(LayoutFaults(canvas, plot).empty()) << Joined(LayoutFaults(canvas, plot));
  // Each of the three legend lines keeps its sample (a dot, a triangle, a line), wherever the legend stands.
  if (plot.LegendAboveFrame) {
    const int top = plot.YPix(plot.MargeY + plot.CadreY, true);
    int samples = 0;
    for (const TRecordedPrimitive& p : canvas.Items)
      if (p.Kind != TRecordedKind::rkText && p.Kind != TRecordedKind::rkFillRect && !p.Points.empty() &&
          p.Points[0].Y < top - 2)
        ++samples;
    EXPECT_GE(samples, 3);
  }
}

// A plot that writes its legend itself under its curves: the frame stays right under the titles, with no room
// kept above it for a legend that never goes there.
TEST_F(FrameLayout, LegendPlacedByThePlotKeepsNoRoomAboveTheFrame) {
  TParSolLatPlot plot(30 * 0.017453292519943295, 0);
  TRecordingCanvas canvas(638, 380);
  plot.SetCanvas(&canvas, tPlotMode::pmForm);
  plot.Paint();
  const TRecordedPrimitive* sub = canvas.FindText(plot.Tit2);
  ASSERT_NE(sub, nullptr);
  const int frameTop = plot.YPix(plot.MargeY + plot.CadreY, true);
  const TBox title = RecordedTextRect(*sub);
  EXPECT_FALSE(plot.LegendAboveFrame);
  EXPECT_GE(frameTop, title.Bottom);                                  // the title stays clear of the frame
  EXPECT_LE(frameTop - title.Bottom, 2 * (title.Bottom - title.Top));  // and no empty band lies between them
}

}  // namespace
}  // namespace tarvik::test
