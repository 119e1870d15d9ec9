#include "plot/solar/azimuth_height_plot.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "site/horizon.h"
#include "site/sun_position.h"
#include "util/core/texts.h"
#include "util/text/dates.h"
#include "util/text/number_format.h"
#include "util/text/string_utils.h"
#include "util/text/units.h"

namespace tarvik {

namespace {

constexpr double kAhDeg = 0.01745329;  // the program's radians per degree
constexpr double kAhTropic = 0.4089305847;
constexpr double kEquatorDrawLatitude = 0.0001745329;  // 0.01 deg
constexpr TPlotColor kAhBlue = 0xFF0000;  // $BBGGRR
constexpr TPlotColor kAhRed = 0x0000FF;
constexpr TPlotColor kAhLime = 0x00FF00;
constexpr TPlotColor AhRgb(int r, int g, int b) { return static_cast<TPlotColor>(r | (g << 8) | (b << 16)); }

struct TAhDayPath {
  int Month, Day;
  const char* Number;
  const char* Key;
};
constexpr std::array<TAhDayPath, 7> kAhDayPaths{{{6, 22, "1: ", "22June"},
                                                 {7, 23, "2: ", "22May_23July"},
                                                 {8, 23, "3: ", "20Apr_23Aug"},
                                                 {9, 23, "4: ", "20Mar_23Sep"},
                                                 {10, 23, "5: ", "21Feb_23Oct"},
                                                 {11, 22, "6: ", "19Jan_22Nov"},
                                                 {12, 22, "7: ", "22December"}}};

double AhTanOffPole(double a) {
  // The tangent taken 1e-5 away from a right angle.
  if (std::fabs(std::fabs(a) - 1.57079633) < 1e-5) a = (a > 0 ? 1 : -1) * (1.57079633 - 1e-5);
  return std::tan(a);
}

// A vertical plane, whether its tilt came from 90 times the program's degree (1.5707961), from its right angle
// (1.57079633) or from the exact one: the three differ by more than 1e-9.
bool AhVertical(double aTilt) { return std::fabs(aTilt - 1.57079633) < 1e-6; }

}  // namespace

double TAzimuthHeightPlot::DXLatOf(double aLatitude) {
  const double a = std::fabs(aLatitude);
  if (a < kAhTropic) return 360;
  if (a < 0.92502437) return 240;
  if (a < 1.15191714) return 300;
  return 360;
}

TAzimuthHeightPlot::TAzimuthHeightPlot(tPlotMode aPlotMode, const std::string& aTitle, int aNPas, int aOptionsPlot,
                                       const TOrientParams& aOrient, const TGeoSite* aSite, THorizon* aHorizon)
    // The count is bounded: each path divides its span by NPas - 1 and each plane limit half takes NPas / 2 points
    // (fewer than 4 would divide by zero or leave a half of one point), and a count far past the drawing's pixels
    // would only fill memory with points no one sees.
    : TPlotCourbe(aPlotMode), NPas(std::clamp(aNPas, 4, 2000)), OptionsPlot(aOptionsPlot), fOrient(aOrient),
      fHorizon(aHorizon) {
  if (aSite != nullptr) {
    fGeoSite = aSite;
  } else {
    // A site of its own, in legal time, at latitude 0 or at the horizon's latitude. Longitude 0: the horizon value
    // holds no longitude (the stored horizon object keeps it, and the callers without a site hand over the value).
    fOwnSite.InitInst();
    fOwnSite.HLeg = true;
    fOwnSite.Latitude = aHorizon != nullptr && std::isfinite(aHorizon->Latitude) ? aHorizon->Latitude : 0.0;
    fOwnSite.Longitude = 0;
    fOwnSite.TimeZone = 0;
    fGeoSite = &fOwnSite;
  }
  AfficheMois = (OptionsPlot & kOptLegend) != 0;
  HLegPlot = fGeoSite->HLeg;
  UpdateLimitFlags(false);
  if (!aTitle.empty()) TitleBase = aTitle;
  else if (!fGeoSite->TitreLieu().empty())
    TitleBase = ReplaceAll(T(aHorizon != nullptr ? "HorizonLineAt" : "SolarPathsAt"), "XX", fGeoSite->TitreLieu());
  const double lat = std::isfinite(fGeoSite->Latitude) ? fGeoSite->Latitude : 0.0;
  Date = TDate{94, static_cast<uint8_t>(lat > 0 ? 6 : 12), 21, 0, 0, 0};
  DXLat = DXLatOf(lat);
  ChoixAutoEnable = false;
}

// At the equator itself the hemisphere's choices (the reference days, the summer path, the hour labels) would not
// agree: the diagram is drawn a hundredth of a degree north, the given site left as it is.
double TAzimuthHeightPlot::DrawLatitude() const {
  const double lat = fGeoSite->Latitude;
  return std::isfinite(lat) && lat != 0 ? lat : kEquatorDrawLatitude;
}

const TGeoSite& TAzimuthHeightPlot::DrawSite() const {
  if (std::isfinite(fGeoSite->Latitude) && fGeoSite->Latitude != 0) return *fGeoSite;
  fDrawSite.CopyInst(*fGeoSite);
  fDrawSite.Latitude = kEquatorDrawLatitude;
  return fDrawSite;
}

void TAzimuthHeightPlot::UpdateLimitFlags(bool aStrict) {
  TraceLimPlan = (OptionsPlot & kOptPlaneLimit) != 0;
  TraceLimShed = (OptionsPlot & kOptShedLimits) != 0;
  const TFieldType k = fOrient.FieldType();
  const bool planeKind =
      k == ftFixedPlane || k == ftMultiOrient || k == ftSeasonalTilt || k == ftSheds || k == ftSunShields;
  const bool tilted = aStrict ? fOrient.InstTilt > kAhDeg : fOrient.InstTilt >= kAhDeg;
  if (!planeKind || !tilted) TraceLimPlan = false;
  if (!(k == ftSheds || k == ftSunShields) || !tilted) TraceLimShed = false;
}

void TAzimuthHeightPlot::SetOrient(const TOrientParams& aOrient) {
  fOrient = aOrient;
  Tit2.clear();
  UpdateLimitFlags(true);
}

double TAzimuthHeightPlot::HSolLimPlan(double aAzimR) const {
  const TFieldType k = fOrient.FieldType();
  if (!(k == ftFixedPlane || k == ftMultiOrient || k == ftSeasonalTilt || k == ftSheds || k == ftSunShields)) return 0;
  if (AhVertical(fOrient.InstTilt)) return std::cos(aAzimR - fOrient.InstAzim) > 0 ? 0 : 1.5707961;
  const double v = -std::cos(aAzimR - fOrient.InstAzim) * AhTanOffPole(fOrient.InstTilt);
  return v <= 0 ? 0 : std::atan(v);
}

double TAzimuthHeightPlot::AzimMin() const {
  if (fPolar) return -180;
  return std::isfinite(AzimWindowStart) ? AzimWindowStart : -DXLat / 2;
}
double TAzimuthHeightPlot::AzimMax() const { return fPolar ? 180 : AzimMin() + DXLat; }

double TAzimuthHeightPlot::PageXOf(double aAzimDeg, double aHeightDeg) const {
  return fPolar ? AxeX->ValObjPolar(aAzimDeg, aHeightDeg) : AxeX->ValObj(aAzimDeg);
}

double TAzimuthHeightPlot::PageYOf(double aAzimDeg, double aHeightDeg) const {
  return fPolar ? AxeY->ValObjPolar(aAzimDeg, aHeightDeg) : AxeY->ValObj(aHeightDeg);
}

TAzimuthHeightPlot::TCurve TAzimuthHeightPlot::DayPath(int aMonth) const {
  TCurve c;
  const TAhDayPath& d = kAhDayPaths[static_cast<size_t>(aMonth - 6)];
  const int fullYear = FullYear(Date.Year);
  TSunGeom sun(DrawSite(), TDate{Date.Year, static_cast<uint8_t>(d.Month), static_cast<uint8_t>(d.Day), 0, 0, 0},
               HLegPlot);
  const double h1 = sun.HSunrise + 0.02, h2 = sun.HSunset - 0.02;
  if (!(h2 > h1)) return c;
  for (int i = 0; i < NPas; ++i) {
    sun.SetDateHour(fullYear, d.Month, d.Day, h1 + (h2 - h1) * i / (NPas - 1));
    c.X.push_back(sun.AzSolR / kAhDeg);
    c.Y.push_back(sun.HSolR / kAhDeg);
  }
  return c;
}

void TAzimuthHeightPlot::DrawPieces(const std::vector<TCurve>& aPieces, TLineFmt aFmt, TPlotColor aColor) {
  for (const TCurve& p : aPieces) {
    if (p.X.size() < 2) continue;
    TCanvasSaver save(Canvas);
    const TLineFmtRec rec = GetLineFmtRec(aFmt);
    Canvas->Pen = {aColor, std::max(rec.WidthPix, 1), TPenStyle::psSolid};
    if (fPolar) {
      std::vector<double> ox(p.X.size()), oy(p.X.size());
      for (size_t i = 0; i < p.X.size(); ++i) ox[i] = PageXOf(p.X[i], p.Y[i]), oy[i] = PageYOf(p.X[i], p.Y[i]);
      DrawCurve(std::span<const double>(ox), std::span<const double>(oy), static_cast<int>(ox.size()), true, rec,
                aColor, LinePos);
    } else {
      DrawCurve(std::span<const double>(p.X), std::span<const double>(p.Y), static_cast<int>(p.X.size()), false, rec,
                aColor, LinePos);
    }
  }
}

void TAzimuthHeightPlot::Paint() {
  if (!fAllowRePaint || fDrawing) return;
  fDrawing = true;
  TPlotCourbe::Paint();
  if (Canvas == nullptr) {
    fDrawing = false;
    return;
  }
  double lat = DrawLatitude();
  const bool south = lat < 0;
  DXLat = DXLatOf(lat);
  fPolar = AxesPolar;
  // Axes: the azimuth runs the other way in the south, the equator side in the middle (polar form: at the bottom
  // in the north, at the top in the south).
  AxeX->SetAxeType(fPolar ? tAxeType::atPhi : tAxeType::atHoriz);
  AxeY->SetAxeType(fPolar ? tAxeType::atRadial : tAxeType::atVert);
  if (fPolar) {
    AxeX->ValLow = AxeX->ValMin = south ? 180 : -180;
    AxeX->ValUp = AxeX->ValMax = south ? -180 : 180;
    AxeX->MainDiv = south ? -15 : 15;
    AxeX->OrigPolar = AxeY->OrigPolar = south ? 90 : -90;
  } else {
    AxeX->ValMin = AxeX->ValLow = south ? AzimMax() : AzimMin();
    AxeX->ValMax = AxeX->ValUp = south ? AzimMin() : AzimMax();
    AxeX->MainDiv = south ? -30 : 30;
  }
  AxeX->NSubDiv = 3;
  AxeX->SetAxe = 0;
  AxeY->ValMin = AxeY->ValLow = 0;
  AxeY->ValMax = AxeY->ValUp = 90;
  AxeY->MainDiv = 15;
  AxeY->NSubDiv = 3;
  AxeY->SetAxe = 0;
  AxeX->Title = T("Azimuth", toCapital) + " " + TUnits::UName(uiDeg, true);
  AxeY->Title = T("SunHeight") + " " + TUnits::UName(uiDeg, true);
  AxesPolarA = AxesPolar;
  // Titles.
  if (SameStrOpt(TitleBase, "NoTitle", 7)) Tit1.clear();
  else Tit1 = TitleBase + " - " + T(HLegPlot ? "LegalTime" : "SolarTime");
  if (TraceLimPlan && Tit2.empty()) {
    Tit2 = fOrient.Title(0, south ? -1 : 1);
    TextTit2.Size = 11;
    TextTit2.Color = kAhBlue;
  }
  AxeX->SetCadre();
  AxeY->SetCadre();
  DrawFrame(0, true, true, true, true, false);
  if (fPolar) DrawPolarTexts();
  DayPaths = {};
  HourLines.clear();
  DayPathsLegend = {};
  PlaneLimit.clear();
  ShedLimits.clear();
  // The polar form lies inside its circle: the frame's clipping (the axes' rectangle) does not apply.
  ClipAxes = fPolar ? 0 : 15;
  if (OptionsPlot & kOptYearBand) DrawYearBand();
  if (fHorizon != nullptr && (OptionsPlot & kOptHorizonFill)) DrawHorizon(1);
  // The polar form always shows the paths and the hour lines.
  const bool dayPaths = fPolar || (OptionsPlot & kOptDayPaths) != 0;
  if (dayPaths) DrawDayPaths();
  if (fPolar || (OptionsPlot & kOptHourLines)) DrawHourLines();
  if (AfficheMois && dayPaths) {
    TStyleText num;
    num.Gras = true;
    num.PosHor = 1;
    num.PosVer = 1;
    for (int m = 6; m <= 12; ++m) {
      if (DayPaths[static_cast<size_t>(m - 6)].empty()) continue;
      double x = XFl[static_cast<size_t>(m)];
      if (std::fabs(x) <= 5) x = 0;
      const double y = YFl[static_cast<size_t>(m)];
      {
        TCanvasSaver save(Canvas);
        Canvas->Font.Color = Canvas->Brush.Color = Canvas->Pen.Color = kClWhite;
        DrawDotObj(21, 1, PageXOf(x, y), PageYOf(x, y), 2, 0, 0, 0, 0, 0);
      }
      TextOutmm(PageXOf(x, y), PageYOf(x, y), std::to_string(m - 5), num);
    }
  }
  if (TraceLimPlan && fOrient.InstTilt > 0) DrawPlaneLimit();
  if (TraceLimShed && fOrient.InstTilt > 1e-8 && fOrient.CollectorWidth > 1e-9) DrawShedLimits();
  if (fHorizon != nullptr) DrawHorizon(2);
  if (OptionsPlot & kOptHorizonFromArray) {
    TStyleText hint = TextG;
    hint.Size = 14;
    hint.Gras = true;
    hint.Dir = 0;
    hint.PosHor = 1;
    hint.Color = kAhRed;
    // Three lines at the top of the frame, each within it (sized down on a narrow diagram): below the frame the
    // last one stood over the azimuth axis's title.
    const auto line = [&](int aLine, const char* aKey) {
      TStyleText style = hint;
      const std::string text = FitText(T(aKey), style, CadreX - 4);
      TextOutmm(MargeX + CadreX / 2, MargeY + CadreY - 5 * aLine, text, style);
    };
    line(1, "MovePointsInfo");
    line(2, "AddSuppressPointsInfo");
    hint.Color = kAhLime;
    line(3, "HorizonSeenFromPVArray");
  }
  ClipAxes = 0;
  fDrawing = false;
}

void TAzimuthHeightPlot::DrawYearBand() {
  const double lat = DrawLatitude();
  const TCurve summer = DayPath(lat >= 0 ? 6 : 12), winter = DayPath(lat >= 0 ? 12 : 6);
  if (summer.X.empty()) return;
  const double lo = std::min(AzimMin(), AzimMax()), hi = std::max(AzimMin(), AzimMax());
  std::vector<double> x, y;
  auto add = [&](double az, double h) {
    x.push_back(PageXOf(std::clamp(az, lo, hi), std::clamp(h, 0.0, 90.0)));
    y.push_back(PageYOf(std::clamp(az, lo, hi), std::clamp(h, 0.0, 90.0)));
  };
  // In polar form the paths are joined along the horizon circle, a point every 3 degrees at least.
  auto alongHorizon = [&](double aFrom, double aTo) {
    const int n = std::max(21, static_cast<int>(std::fabs(aTo - aFrom) / 3) + 1);
    for (int i = 1; i < n; ++i) add(aFrom + (aTo - aFrom) * i / n, 0);
  };
  // A path that starts above the axis (midnight sun, beyond 60 degrees of latitude) is closed down along the axis
  // edges.
  const bool closeDown = std::fabs(lat) > 60 * kAhDeg && summer.Y.front() > 1;
  if (closeDown) add(summer.X.front(), 0);
  for (size_t i = 0; i < summer.X.size(); ++i) {
    // A path that passes the azimuth +-180 (tropics) is joined over the top of the diagram.
    if (!fPolar && i > 0 && std::fabs(summer.X[i] - summer.X[i - 1]) > 90) {
      const double e1 = summer.X[i - 1] < 0 ? lo : hi, e2 = summer.X[i] < 0 ? lo : hi;
      add(e1, summer.Y[i - 1]);
      add(e1, 90);
      add(e2, 90);
      add(e2, summer.Y[i]);
    }
    add(summer.X[i], summer.Y[i]);
  }
  if (closeDown) add(summer.X.back(), 0);
  if (winter.X.empty()) {
    // Polar night in winter: the band reaches down to the horizon. In polar form that is the horizon circle back
    // through the equator side; a midnight sun's path goes round the zenith, so that the band is the ring between
    // it and the horizon, not the disc it encloses.
    add(summer.X.back(), 0);
    if (fPolar) alongHorizon(summer.X.back(), summer.X.front());
    add(summer.X.front(), 0);
  }
  if (fPolar && !winter.X.empty()) alongHorizon(summer.X.back(), winter.X.back());
  for (size_t i = winter.X.size(); i-- > 0;) add(winter.X[i], winter.Y[i]);
  if (fPolar && !winter.X.empty()) alongHorizon(winter.X.front(), summer.X.front());
  const TPlotColor fill = PrintingWithoutColors() ? AhRgb(226, 226, 226) : AhRgb(255, 255, 128);
  DrawPolyColor(x, y, fill, fill);
  // The equinox path over the band.
  if (!(OptionsPlot & kOptDayPaths)) DrawPieces({DayPath(9)}, TLineFmt::lfSingle, kClBlack);
}

void TAzimuthHeightPlot::DrawDayPaths() {
  const double lat = DrawLatitude();
  // The legend: at the frame's upper right, or centred low in the tropics; as wide as its widest line, whichever
  // it is in the language shown (the sixth one, "19 January - 22 November", ran over the frame's edge).
  double w = 0;
  for (const TAhDayPath& d : kAhDayPaths) w = std::max(w, LargTextmm(std::string(d.Number) + T(d.Key), TextTitC));
  w += 2;
  // The polar disc leaves the page's corners free: there the legend ends 2 mm inside the page edge.
  TextTitC.X = (fPolar ? PageX - 2 : MargeX + CadreX) - w;
  TextTitC.Y = MargeY + CadreY - 3;
  if (!fPolar && std::fabs(lat) < kAhTropic) {
    TextTitC.X = MargeX + CadreX / 2 - w / 2;
    TextTitC.Y = MargeY + 35;
  }
  const double keepL = TitCL, keepDX = TitCDX;
  TitCL = 0;
  TitCDX = 0;
  DayPathsLegend = {};
  const double legendX = TextTitC.X, legendTop = TextTitC.Y + TitCDY / 2;
  for (int m = 6; m <= 12; ++m) {
    TCurve c = DayPath(m);
    if (c.X.empty()) continue;
    const auto top = std::max_element(c.Y.begin(), c.Y.end()) - c.Y.begin();
    XFl[static_cast<size_t>(m)] = static_cast<float>(c.X[static_cast<size_t>(top)]);
    YFl[static_cast<size_t>(m)] = static_cast<float>(c.Y[static_cast<size_t>(top)]);
    // A path that crosses the azimuth +-180 (tropics) is cut there: the piece goes on to the axis edge in the
    // direction of its last two points, and the next one starts at the other edge, at the same height.
    std::vector<TCurve>& pieces = DayPaths[static_cast<size_t>(m - 6)];
    pieces.push_back({});
    for (size_t i = 0; i < c.X.size(); ++i) {
      if (!fPolar && i > 0 && std::fabs(c.X[i] - c.X[i - 1]) > 90) {
        const size_t b = i >= 2 ? i - 2 : i - 1;
        const double edge = c.X[i - 1] < 0 ? -180.0 : 180.0;
        const double dx = c.X[i - 1] - c.X[b];
        const double slope = std::fabs(dx) > 1e-9 ? (c.Y[i - 1] - c.Y[b]) / dx : 0.0;
        const double yEdge = c.Y[i - 1] + slope * (edge - c.X[i - 1]);
        pieces.back().X.push_back(edge);
        pieces.back().Y.push_back(yEdge);
        pieces.push_back({{-edge}, {yEdge}});
      }
      pieces.back().X.push_back(c.X[i]);
      pieces.back().Y.push_back(c.Y[i]);
    }
    if (AfficheMois) {
      const TAhDayPath& d = kAhDayPaths[static_cast<size_t>(m - 6)];
      TitC[1] = std::string(d.Number) + T(d.Key);
      DrawLabel(1, tCurveType::ctCurve, TLineFmt::lfSingle, 0, kClBlack);
      TitC[1].clear();
    }
    DrawPieces(pieces, TLineFmt::lfSingle, kClBlack);
  }
  // The next line's place: the last one's foot lies half a line above it.
  if (AfficheMois) DayPathsLegend = {legendX, legendX + w, legendTop, TextTitC.Y + TitCDY / 2};
  TitCL = keepL;
  TitCDX = keepDX;
}

void TAzimuthHeightPlot::DrawHourLines() {
  const double lat = DrawLatitude();
  const bool north = lat > 0;
  int step = 6;
  while (NPas < 375 / step) ++step;
  const int refMonth = north ? 6 : 12, startMonth = north ? 12 : 6;
  TSunGeom ref(DrawSite(), TDate{90, static_cast<uint8_t>(refMonth), 21, 0, 0, 0}, HLegPlot);
  const double h1 = ref.HSunrise, h2 = ref.HSunset;
  const int fullYear = FullYear(90);
  // The arrow's day: 19 February (north) or October, counted from the line's start.
  const int arrowDay = north ? 60 : 120;
  // The labels take the legend's text style (the user's plot settings), anchored here.
  TStyleText label = TextTitC;
  label.Dir = 0;
  label.PosVer = 0;
  // Near the poles the polar form shows every hour: the sun may stand above the horizon at any of them.
  const bool everyHour = fPolar && std::fabs(lat) > 1.2217303;
  for (int h = 0; h <= 23; ++h) {
    if (!everyHour && !(h1 + 0.6 < h && h < h2 - 0.6)) continue;
    THourLine line;
    line.Hour = h;
    TSunGeom sun(DrawSite(), TDate{90, static_cast<uint8_t>(startMonth), 21, 0, 0, 0}, HLegPlot);
    sun.SetDateHour(fullYear, startMonth, 21, h);
    const int lastDay = HLegPlot ? 365 : 183;
    std::vector<double> ax, ay;  // all the points in order, with their day counts
    std::vector<int> days;
    for (int day = 0; day <= lastDay; day += step) {
      if (day > 0) sun.IncDateDay(step);
      if (sun.HSolR <= 0) {
        ax.push_back(NAN);
        ay.push_back(NAN);
      } else {
        ax.push_back(sun.AzSolR / kAhDeg);
        ay.push_back(sun.HSolR / kAhDeg);
      }
      days.push_back(day);
    }
    // The figure-of-eight closes on its first point.
    if (HLegPlot && !ax.empty() && std::isfinite(ax.front())) {
      ax.push_back(ax.front());
      ay.push_back(ay.front());
      days.push_back(365);
    }
    line.Pieces.push_back({});
    double labelX = NAN, labelY = NAN;
    int arrowAt = -1;
    for (size_t i = 0; i < ax.size(); ++i) {
      if (!std::isfinite(ax[i])) {
        if (!line.Pieces.back().X.empty()) line.Pieces.push_back({});
        continue;
      }
      TCurve& cur = line.Pieces.back();
      if (!fPolar && !cur.X.empty() && std::fabs(ax[i] - cur.X.back()) > 30) {
        if (std::abs(days[i] - 182) > 181) break;
        line.Pieces.push_back({});
      }
      line.Pieces.back().X.push_back(ax[i]);
      line.Pieces.back().Y.push_back(ay[i]);
      if (days[i] <= 182) labelX = ax[i], labelY = ay[i];
      if (arrowAt < 0 && days[i] > arrowDay && i + 1 < ax.size() && std::isfinite(ax[i + 1])) arrowAt = static_cast<int>(i);
    }
    std::erase_if(line.Pieces, [](const TCurve& c) { return c.X.size() < 2; });
    if (line.Pieces.empty()) continue;
    DrawPieces(line.Pieces, TLineFmt::lfSingle, kClBlack);
    if (HLegPlot && arrowAt >= 0) {
      const size_t a0 = static_cast<size_t>(arrowAt);
      const double xo = PageXOf(ax[a0], ay[a0]), yo = PageYOf(ax[a0], ay[a0]);
      const double xn = PageXOf(ax[a0 + 1], ay[a0 + 1]), yn = PageYOf(ax[a0 + 1], ay[a0 + 1]);
      const double angle = std::atan2(yn - yo, xn - xo) / kAhDeg;
      TCanvasSaver save(Canvas);
      Canvas->Pen.Color = Canvas->Brush.Color = kClBlack;
      DrawDotObj(8, 1, xo, yo, 4, 30, angle, 0, 0, 0);
    }
    if (fPolar) {
      // At the sun of the reference solstice at that hour, 3 deg higher; none at 12 and 13 h, where the lines
      // of the two halves of the year cross the meridian.
      TSunGeom at(DrawSite(), TDate{90, static_cast<uint8_t>(refMonth), 21, 0, 0, 0}, HLegPlot);
      at.SetDateHour(fullYear, refMonth, 21, h);
      if (h != 12 && h != 13 && at.HSolR > 0) {
        const double a = at.AzSolR / kAhDeg, hh = at.HSolR / kAhDeg + 3;
        label.PosHor = h < 12 ? 0 : 2;
        TextOutmm(PageXOf(a, hh), PageYOf(a, hh), std::to_string(h) + "h", label);
      }
    } else if (std::isfinite(labelX)) {
      label.PosHor = north ? (h < 12 ? 2 : h <= 13 ? 1 : 0) : (h < 12 ? 0 : h == 12 ? 1 : 2);
      const std::string text = std::to_string(h) + "h";
      double x = PageXOf(labelX, labelY), y = PageYOf(labelX, labelY) + 1;
      // A label the day paths' legend would cover is written under the line's other end, the winter one, below
      // the year's band.
      const double width = LargTextmm(text, label), height = HautTextmm(text, label);
      const double left = x - width * label.PosHor / 2;
      const TLegendBox& box = DayPathsLegend;
      const bool covered =
          !box.Empty() && left < box.X1 && left + width > box.X0 && y < box.Top && y + height > box.Bottom;
      const auto first = std::find_if(ax.begin(), ax.end(), [](double a) { return std::isfinite(a); });
      if (covered && first != ax.end()) {
        const size_t i = static_cast<size_t>(first - ax.begin());
        x = PageXOf(ax[i], ay[i]);
        y = PageYOf(ax[i], ay[i]) - 1;
        label.PosHor = 1;
        label.PosVer = 2;
      }
      TextOutmm(x, y, text, label);
      label.PosVer = 0;
    }
    HourLines.push_back(std::move(line));
  }
}

void TAzimuthHeightPlot::DrawPlaneLimit() {
  const double aMin = std::min(AzimMin(), AzimMax()), aMax = std::max(AzimMin(), AzimMax());
  const double az = fOrient.InstAzim / kAhDeg;
  const bool vertical = AhVertical(fOrient.InstTilt);
  const double ends[2][2] = {{aMin, std::max(az - 90, aMin)}, {aMax, std::min(az + 90, aMax)}};
  TStyleText txt;
  txt.Color = kAhBlue;
  txt.PosVer = 1;
  const int n = std::max(NPas / 2, 2);
  for (const auto& e : ends) {
    TCurve c;
    if (std::fabs(e[1] - e[0]) < 1e-9) {
      PlaneLimit.push_back(c);
      continue;
    }
    if (vertical) {
      c.X = {e[1], e[1]};
      c.Y = {0, 90};
    } else {
      for (int i = 0; i < n; ++i) {
        const double a = e[0] + (e[1] - e[0]) * i / (n - 1);
        c.X.push_back(a);
        c.Y.push_back(HSolLimPlan(a * kAhDeg) / kAhDeg);
      }
    }
    DrawPieces({c}, TLineFmt::lfDouble, kAhBlue);
    if (fPolar) {
      PlaneLimit.push_back(std::move(c));
      continue;
    }
    // The text beside the half, in two lines.
    const std::string text = T("BehindThePlane");
    const size_t mid = text.find(' ', text.size() / 2 > 0 ? text.size() / 2 - 1 : 0);
    const double am = (e[0] + e[1]) / 2, hm = std::min(c.Y[c.Y.size() / 2] + 8, 85.0);
    const double xm = PageXOf(am, hm), ym = PageYOf(am, hm);
    txt.PosHor = 1;
    if (mid == std::string::npos) {
      TextOutmm(xm, ym, text, txt);
    } else {
      TextOutmm(xm, ym + 2, text.substr(0, mid), txt);
      TextOutmm(xm, ym - 2, text.substr(mid + 1), txt);
    }
    PlaneLimit.push_back(std::move(c));
  }
  if (fPolar) {
    // Once, at the point of the sky straight behind the plane; raised off the limit line when the plane faces
    // near the equator, anchored away from the disc's centre otherwise.
    double a = az + 180;
    if (a > 180) a -= 360;
    double h = fOrient.InstTilt / kAhDeg;
    if (std::fabs(az) <= 15) h += 1 + az / 3;
    txt.PosHor = az < -15 ? 0 : az > 15 ? 2 : 1;
    TextOutmm(PageXOf(a, h), PageYOf(a, h), T("BehindThePlane"), txt);
  }
}

void TAzimuthHeightPlot::DrawShedLimits() {
  const double aMin = std::min(AzimMin(), AzimMax()), aMax = std::max(AzimMin(), AzimMax());
  const double az = fOrient.InstAzim / kAhDeg;
  const double from = std::max(aMin, az - 90), to = std::min(aMax, az + 90);
  constexpr TLineFmt kFmt[3] = {TLineFmt::lfDottedSDbl, TLineFmt::lfDottedHDbl, TLineFmt::lfDotLineSDbl};
  const double keepL = TitCL, keepDX = TitCDX;
  TitCL = 8;
  TitCDX = 3;
  TextTitC.X = fPolar ? 6 : MargeX + 6;
  TextTitC.Y = MargeY + CadreY - 6;
  for (int k = 1; k <= 3; ++k) {
    TOrientParams o = fOrient;
    const double total = o.CollectorWidth + o.TopBandWidth + o.BottomBandWidth;
    o.CollectorWidth *= 1 - 0.2 * (k - 1);
    if (o.FieldType() == ftSunShields) o.TopBandWidth = total - o.CollectorWidth - o.BottomBandWidth;
    else o.BottomBandWidth = total - o.CollectorWidth - o.TopBandWidth;
    const double alpha = o.AngPrfLimSheds(o.Pitch, false);
    TCurve c;
    for (int i = 0; i < NPas; ++i) {
      const double a = from + (to - from) * i / std::max(NPas - 1, 1);
      c.X.push_back(a);
      c.Y.push_back(std::atan(AhTanOffPole(alpha) * std::cos((a - az) * kAhDeg)) / kAhDeg);
    }
    TitC[1] = k == 1 ? T("ShadingLimit_angle") + " " + ReStr(alpha / kAhDeg, 0, 1) + TUnits::UName(uiDeg)
                     : T(k == 2 ? "Shading20pc" : "Shading40pc");
    DrawLabel(1, tCurveType::ctCurve, kFmt[k - 1], 0, kClBlack);
    TitC[1].clear();
    DrawPieces({c}, kFmt[k - 1], kClBlack);
    ShedLimits.push_back(std::move(c));
  }
  TitCL = keepL;
  TitCDX = keepDX;
  if (fOrient.FieldType() == ftSunShields) {
    TStyleText txt;
    txt.Color = kAhBlue;
    txt.Dir = 90;
    txt.PosHor = 1;
    for (int s : {-1, 1}) {
      const double a = az + 90 * s;
      if (a < aMin || a > aMax) continue;
      DrawPieces({TCurve{{a, a}, {0, 90}}}, TLineFmt::lfTriple, kAhBlue);
      const double side = (a > (aMin + aMax) / 2 ? 4 : -4) * (AxeX->MainDiv < 0 ? -1 : 1);
      if (!fPolar) TextOutmm(AxeX->ValObj(a) + side, MargeY + CadreY / 2, T("BehindTheFacade"), txt);
    }
    if (fPolar) {
      // Once, beside the zenith, along the facade: both lines meet there.
      TStyleText along = txt;
      along.Dir = static_cast<int>(std::lround(az));
      TextOutmm(PageXOf(0, 90) - 3 * std::sin(fOrient.InstAzim), PageYOf(0, 90) + 3 * std::cos(fOrient.InstAzim),
                T("BehindTheFacade"), along);
    }
  }
}

void TAzimuthHeightPlot::DrawHorizon(int aMode) {
  const std::vector<THorizonPoint>& line = fHorizon->HorizonLine();
  if (line.empty()) return;
  TCurve c;
  for (const THorizonPoint& p : line) {
    c.X.push_back(p.Azimuth / kAhDeg);
    c.Y.push_back(p.Height / kAhDeg);
  }
  const bool edit = (OptionsPlot & kOptHorizonEdit) != 0;
  if (aMode == 1) {
    const double lo = std::min(AzimMin(), AzimMax()), hi = std::max(AzimMin(), AzimMax());
    std::vector<double> x, y;
    auto add = [&](double a, double h) {
      x.push_back(PageXOf(a, h));
      y.push_back(PageYOf(a, h));
    };
    if (fPolar) {
      // The horizon's heights along its azimuths, back along the circle just above the horizon.
      const double a0 = c.X.front(), a1 = c.X.back();
      const int n = std::max(NPas, 2);
      for (int i = 0; i < n; ++i) {
        const double a = a0 + (a1 - a0) * i / (n - 1);
        add(a, fHorizon->Hauteur(a * kAhDeg) / kAhDeg);
      }
      for (int i = n; i-- > 0;) add(a0 + (a1 - a0) * i / (n - 1), 0.5);
      DrawPolyColor(x, y, AhRgb(226, 226, 226), AhRgb(226, 226, 226));
      return;
    }
    add(lo, 0);
    add(lo, fHorizon->Hauteur(lo * kAhDeg) / kAhDeg);
    for (size_t i = 0; i < c.X.size(); ++i)
      if (c.X[i] > lo && c.X[i] < hi) add(c.X[i], c.Y[i]);
    add(hi, fHorizon->Hauteur(hi * kAhDeg) / kAhDeg);
    add(hi, 0);
    const TPlotColor fill = (OptionsPlot & kOptHorizonFromArray) ? kAhLime : AhRgb(226, 226, 226);
    DrawPolyColor(x, y, fill, fill);
    return;
  }
  if (fPolar) {
    // Straight page lines between the points would cut across the disc: the line follows the heights.
    TCurve along;
    const double a0 = c.X.front(), a1 = c.X.back();
    const int n = std::max(NPas, 2);
    for (int i = 0; i < n; ++i) {
      const double a = a0 + (a1 - a0) * i / (n - 1);
      along.X.push_back(a);
      along.Y.push_back(fHorizon->Hauteur(a * kAhDeg) / kAhDeg);
    }
    DrawPieces({along}, TLineFmt::lfDouble, edit ? kAhRed : kClBlack);
  } else {
    DrawPieces({c}, TLineFmt::lfDouble, edit ? kAhRed : kClBlack);
  }
  if (edit)
    for (size_t i = 0; i < c.X.size(); ++i) DrawDotSuj(21, 1, c.X[i], c.Y[i], 0.6, kAhRed);
  if (OptionsPlot & kOptHorizonFactors) {
    THorizon h = *fHorizon;
    h.CalculFDiffus(TraceLimPlan ? fOrient.InstTilt : 0, TraceLimPlan ? fOrient.InstAzim : 0);
    TStyleText t = TextG;
    t.Size = 11;
    t.PosHor = 0;
    t.Dir = 0;
    // Inside the frame's upper left corner; in the polar form at the page's lower left, clear of the circle.
    const double x = fPolar ? 5 : MargeX + 3, y = fPolar ? 8 : MargeY + CadreY - 4;
    TextOutmm(x, y, T("AttenuationForDiffuse") + " : " + ReStr(h.FHPDiffus, 0, 3), t);
    if (TraceLimPlan) TextOutmm(x, y - 3.5, T("AndAlbedo") + ": " + ReStr(h.FHPAlbedo, 0, 3), t);
  }
}

void TAzimuthHeightPlot::DrawPolarTexts() {
  // The cardinal points around the circle; azimuth 0 (the equator side) is down in the north.
  const bool north = !(DrawLatitude() < 0);
  const double r = AxeY->RadPolar;
  TStyleText t;
  t.PosHor = 1;
  t.PosVer = 0;
  TextOutmm(CentreX, CentreY + r + 1, T(north ? "North" : "South"), t);
  t.PosVer = 2;
  TextOutmm(CentreX, CentreY - r - 1, T(north ? "South" : "North"), t);
  t.PosVer = 1;
  t.PosHor = 2;
  TextOutmm(CentreX - r - 1, CentreY, T(north ? "East" : "West"), t);
  t.PosHor = 0;
  TextOutmm(CentreX + r + 1, CentreY, T(north ? "West" : "East"), t);
}

bool TAzimuthHeightPlot::SunPosOfPixel(int aX, int aY, double& bAzimDeg, double& bHeightDeg) const {
  if (AxeX == nullptr || AxeY == nullptr) return false;
  if (!fPolar) {
    bAzimDeg = AxeX->ValSujP(aX);
    bHeightDeg = AxeY->ValSujP(aY);
    return true;
  }
  // The inverse of the polar form: the height from the distance to the centre (90 deg there, 0 on the circle),
  // the azimuth from the direction, with the axis's origin and sense.
  const double r = AxeY->RadPolar;
  if (!(r > 0)) return false;
  const double dx = XObjP(aX) - CentreX, dy = YObjP(aY) - CentreY;
  const double lo = AxeY->ValLow, up = AxeY->ValUp;
  bHeightDeg = up + std::hypot(dx, dy) / r * (lo - up);
  const double sigma = AxeX->MainDiv < 0 ? -1 : 1;
  double a = sigma * std::atan2(dy, dx) * 180 / std::numbers::pi - AxeX->OrigPolar;
  while (a > 180) a -= 360;
  while (a <= -180) a += 360;
  bAzimDeg = a;
  return true;
}

int TAzimuthHeightPlot::HorizonPointAt(int aX, int aY) const {
  if (fHorizon == nullptr || AxeX == nullptr) return 0;
  const std::vector<THorizonPoint>& line = fHorizon->HorizonLine();
  int found = 0;
  double best = 1.0 / DimPixX;  // 1 mm in pixels
  for (size_t i = 0; i < line.size(); ++i) {
    const double az = line[i].Azimuth / kAhDeg, ht = line[i].Height / kAhDeg;
    const double px = XPix(PageXOf(az, ht)), py = YPix(PageYOf(az, ht));
    const double d = std::hypot(px - aX, py - aY);
    if (d <= best) {
      best = d;
      found = static_cast<int>(i) + 1;
    }
  }
  return found;
}

void TAzimuthHeightPlot::OnButtonDown(int aX, int aY) {
  if (!(OptionsPlot & kOptHorizonEdit) || fHorizon == nullptr || AxeX == nullptr) return;
  NoPointDrag = HorizonPointAt(aX, aY);
  ButtonDown = NoPointDrag > 0;
  OnMouseMoveHAPlot(aX, aY);
}

void TAzimuthHeightPlot::OnMouseMoveHAPlot(int aX, int aY) {
  if (!ButtonDown || Drawing || fHorizon == nullptr || NoPointDrag <= 0) return;
  std::vector<THorizonPoint> line = fHorizon->HorizonLine();
  if (NoPointDrag > static_cast<int>(line.size())) return;
  const size_t k = static_cast<size_t>(NoPointDrag - 1);
  double az = 0, ht = 0;
  if (!SunPosOfPixel(aX, aY, az, ht)) return;
  // A pointer more than 2 pixels off the point changes the horizon the site holds.
  {
    const double a0 = line[k].Azimuth / kAhDeg, h0 = line[k].Height / kAhDeg;
    if (std::abs(XPix(PageXOf(a0, h0)) - aX) > 2 || std::abs(YPix(PageYOf(a0, h0)) - aY) > 2) SiteModified = true;
  }
  // Kept 0.5 degree from each neighbour, the bounds taken to the 0.1 degree the point is stored at: a point
  // closer than that to both its neighbours keeps its azimuth, and no drag moves a point past another.
  double lo = -180.0, hi = 180.0;
  if (k > 0) lo = std::max(lo, std::ceil((line[k - 1].Azimuth / kAhDeg + 0.5) * 10 - 1e-3) / 10);
  if (k + 1 < line.size()) hi = std::min(hi, std::floor((line[k + 1].Azimuth / kAhDeg - 0.5) * 10 + 1e-3) / 10);
  az = lo <= hi ? std::clamp(std::round(az * 10) / 10, lo, hi) : line[k].Azimuth / kAhDeg;
  const double h = std::clamp(ht, 0.0, 90.0);
  line[k].Azimuth = az * kAhDeg;
  line[k].Height = std::round(h * 10) / 10 * kAhDeg;
  fHorizon->SetLine(std::move(line));
  LastMouseLabel = {T("Height") + "=" + ReStr(h, 0, 1) + TUnits::UName(uiDeg, true),
                    T("Azimuth") + "=" + ReStr(az, 0, 1) + TUnits::UName(uiDeg, true)};
}

void TAzimuthHeightPlot::OnButtonUp() {
  if (ButtonDown && fHorizon != nullptr) {
    NoPointDrag = 0;
    fHorizon->Calcul |= 1u;
    Paint();
  }
  ButtonDown = false;
}

}  // namespace tarvik
