#pragma once
// The sun-path diagram of a site: the sun height against its azimuth, with the paths of the sun on seven days of
// the year, the hour lines (the figure-of-eight of the equation of time in legal time), the band the sun sweeps
// over the year, the far horizon, the limit behind a tilted plane and the shading limits of sheds or sun shields.
// The horizon's points can be dragged (mouse operations in canvas pixels, without any toolkit).
//
// Angles of the model in radians; the diagram's axes in degrees. The site is the caller's (never written) or the
// diagram's own at latitude 0; the horizon is the caller's and is edited in place by the drag.
#include <array>
#include <limits>
#include <string>
#include <vector>

#include "plot/engine/curve_plot.h"
#include "site/geo_site.h"
#include "site/orient_params.h"
#include "util/text/date_type.h"

namespace tarvik {

class THorizon;

class TAzimuthHeightPlot : public TPlotCourbe {
 public:
  // Option bits of OptionsPlot.
  static constexpr int kOptPlaneLimit = 1 << 2, kOptShedLimits = 1 << 3, kOptLegend = 1 << 4,
                       kOptHorizonEdit = 1 << 9, kOptHorizonFill = 1 << 10, kOptHorizonFromArray = 1 << 11,
                       kOptHorizonFactors = 1 << 13, kOptDayPaths = 1 << 16, kOptHourLines = 1 << 17,
                       kOptYearBand = 1 << 18;
  // The site report's diagram: legend, day paths, hour lines and the year band.
  static constexpr int kSiteReportOptions = kOptLegend | kOptDayPaths | kOptHourLines | kOptYearBand;

  TAzimuthHeightPlot(tPlotMode aPlotMode, const std::string& aTitle, int aNPas, int aOptionsPlot,
                     const TOrientParams& aOrient, const TGeoSite* aSite, THorizon* aHorizon);

  void Paint() override;
  // A copy of the plane; the limits it allows are taken again.
  void SetOrient(const TOrientParams& aOrient);
  void SetHorizon(THorizon* aHorizon) { fHorizon = aHorizon; }
  const THorizon* Horizon() const { return fHorizon; }
  // The sun height below which the sun is behind the plane at an azimuth (radians).
  double HSolLimPlan(double aAzimR) const;
  void DisableRePaint() { fAllowRePaint = false; }
  void EnableRePaint() { fAllowRePaint = true; }

  // Horizon editing (option bit 9), pointer positions in canvas pixels. OnButtonDown grabs the horizon point under
  // the pointer (HorizonPointAt), OnMouseMoveHAPlot drags it, OnButtonUp ends the drag.
  // The number (from 1) of the horizon point within 1 mm of a pixel, the nearest; 0 for none.
  int HorizonPointAt(int aX, int aY) const;
  void OnButtonDown(int aX, int aY);
  void OnMouseMoveHAPlot(int aX, int aY);
  void OnButtonUp();

  const TGeoSite& Site() const { return *fGeoSite; }
  const TOrientParams& Orient() const { return fOrient; }

  // The azimuth axis's width in degrees for a latitude (radians).
  static double DXLatOf(double aLatitude);
  // The page position (mm) of a sun position in degrees, in the form of the last paint: in polar form the zenith at
  // the centre and the horizon on the circle, azimuth 0 (the equator side) down in the north and up in the south,
  // the west on the right in the north.
  double PageXOf(double aAzimDeg, double aHeightDeg) const;
  double PageYOf(double aAzimDeg, double aHeightDeg) const;
  // The sun position (degrees) under a canvas pixel, in the form of the last paint; false before any paint.
  bool SunPosOfPixel(int aX, int aY, double& bAzimDeg, double& bHeightDeg) const;

  // The azimuth window of the Cartesian form: its first azimuth (degrees; the axis's left end in the north, its
  // right end in the south), the axis then spanning DXLat from it. NaN: centred on the equator side.
  double AzimWindowStart = std::numeric_limits<double>::quiet_NaN();
  int TypeGraphique = 0;
  int NPas = 60;
  double DXLat = 240;
  bool AxesPolarA = false;
  bool HLegPlot = true;
  TDate Date{94, 6, 21, 0, 0, 0};
  int OptionsPlot = 0;
  bool TraceLimPlan = false, TraceLimShed = false, AfficheMois = false;
  // Per day path (months 6 to 12) the azimuth and height of its highest point (degrees).
  std::array<float, 13> XFl{}, YFl{};
  int NoPointDrag = 0;
  std::string TitleBase;
  // Set once a drag moved a horizon point by more than 2 pixels: the caller flags its site (the diagram never
  // writes the site) as modified. Never cleared here.
  bool SiteModified = false;

  // What the last paint drew, in degrees (azimuth, height): each day path's pieces (index month - 6), each hour
  // line's pieces with its hour, the plane limit's halves and the sheds' limit curves.
  struct TCurve {
    std::vector<double> X, Y;
  };
  std::array<std::vector<TCurve>, 7> DayPaths;
  struct THourLine {
    int Hour = 0;
    std::vector<TCurve> Pieces;
  };
  std::vector<THourLine> HourLines;
  std::vector<TCurve> PlaneLimit, ShedLimits;
  // The day paths' legend as drawn, in page millimetres (its left and right, its top and bottom); empty without a
  // legend. An hour's label it would cover is written at its line's winter end.
  struct TLegendBox {
    double X0 = 0, X1 = 0, Top = 0, Bottom = 0;
    bool Empty() const { return !(X1 > X0) || !(Top > Bottom); }
  };
  TLegendBox DayPathsLegend;

 private:
  // The limits' flags from the options and the plane: from 1 degree of tilt at creation, above it for a new plane.
  void UpdateLimitFlags(bool aStrict);
  double AzimMin() const;
  double AzimMax() const;
  TCurve DayPath(int aMonth) const;
  void DrawPieces(const std::vector<TCurve>& aPieces, TLineFmt aFmt, TPlotColor aColor);
  void DrawYearBand();
  void DrawDayPaths();
  void DrawHourLines();
  void DrawPlaneLimit();
  void DrawShedLimits();
  void DrawHorizon(int aMode);
  void DrawPolarTexts();

  TOrientParams fOrient;
  const TGeoSite* fGeoSite = nullptr;
  TGeoSite fOwnSite;
  mutable TGeoSite fDrawSite;  // the site as drawn at the equator (see DrawSite)
  double DrawLatitude() const;
  const TGeoSite& DrawSite() const;
  THorizon* fHorizon = nullptr;
  bool fAllowRePaint = true;
  bool fDrawing = false;
  bool fPolar = false;  // the form of the current paint
};

}  // namespace tarvik
