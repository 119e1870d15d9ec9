#pragma once
// The curve plot: up to five channels of (x, y) values drawn as curves, points with error bars and fits, steps,
// bars or filled areas, with a legend entry per channel; straight lines, half-lines and segments across the axes;
// the nearest point to a pixel, point dragging, profile editing and the axis scale steps of the showing window.
#include <array>
#include <string>
#include <vector>

#include "plot/engine/plot_base.h"
#include "util/math/statistics.h"
#include "util/text/date_type.h"

namespace tarvik {

class TProfile;

enum class tCurveType : uint8_t { ctNone, ctCurve, ctPoints, ctPtsErrY, ctPtsErrXY, ctPtsFitLin, ctPtsFitWgh,
                                  ctPaliers, ctHistoCumul, ctHisto, ctHistoNeg, ctFill };

inline constexpr int64_t kNoSecondColor = 0x3000000;

class TPlotCourbe : public TPlot {
 public:
  explicit TPlotCourbe(tPlotMode aPlotMode = tPlotMode::pmBitMap, bool aDisplayErrors = false);

  void Paint() override;
  virtual TPlotColor BinColor(TPlotColor aColor, int, int) { return aColor; }

  // Channels 1..5 (index 0 unused).
  std::array<int, 6> NPlotVal{};
  std::array<std::vector<float>, 6> XPl, YPl;
  std::array<std::vector<TPlotColor>, 6> ColorBin;
  std::array<std::string, 6> TitC;
  uint8_t ResInterne = 0;
  int NCurves = 0;
  double TitCL = 8, TitCDX = 2, TitCDY = 4;
  double RayonPt = 2;
  double LargExtrErr = 2;
  double LargBin = 0.7;
  double BinWithFrac = 1;
  std::array<double, 7> DebBins{};  // 1..6
  bool YDebPalier = false, YFinPalier = false;
  // Companion channels of the error kinds: the x array of ErrChannelV gives the upward and its y array the
  // downward error of each point; the x and y arrays of ErrChannelH the left and right errors (data units).
  std::array<int, 6> ErrChannelV{}, ErrChannelH{};
  TRegLinResult RegLinPl;
  int ClipBEnable = 0;
  std::string BufClipB;
  // Mouse editing.
  TProfile* ProfilePlt = nullptr;
  int PointDragChannel = 0, NoPointDrag = 0;
  bool ButtonDown = false, FirstMove = false, PaintEnable = true, Drawing = false;
  double PtDistMin = 2;
  std::string XValMLabel, YValMLabel;
  int XNDecMLabel = 1, YNDecMLabel = 1;
  int PointEditChannel = 0;
  bool PointEditModified = false;
  // The names, units, factors and decimals of the edited values, for the plot classes' point dialogs.
  std::string XValLabel, XValULabel, YValLabel, YValULabel;
  double XMultEdit = 1, YMultEdit = 1;
  int XNDecEdit = 1, YNDecEdit = 1;
  // Histogram threshold, first class start, class width and number of classes, for the histogram plot classes.
  double SeuilHisto = 0, XDebHisto = 0, PasHisto = 0;
  int NCanHisto = 0;
  std::vector<std::string> LastMouseLabel;  // the lines of the drag read-out
  // Days shown by day-scrolled plots.
  int NJourScrOpt = 0;
  TDate DateDebD = kDefaultDate, DateFinD = kDefaultDate;
  int NoJourDeb = 0;
  int NJoursPl = 365;
  TScrollRange* JoursScrollB = nullptr;  // the window's day scroll bar, not owned
  bool fPrintTitle = true;  // the title is printed with the plot
  bool Painting = false;    // set by plot classes while they paint

  void GetMemVal(int resInt);
  void CheckMemVal(int aNoCanal);
  void RAZMemVal(int aNoCanal);
  int AddValue(int aNoChannel, double aX, double aY);
  void InsertValue(int aNoChannel, int aPos, double aX, double aY);
  void FreeTextes();
  void InitTextes();
  void SetDebBin(double aDX, double aLargTot, int aNBinTot, int aNoBinDeb, double aBinWidthFrac);
  void SetDebBinShift(double aXShift);
  void ChoixPosTexte(int opt, int noV, int nText, double largText, TStyleText& style);
  void DrawLabel(int aNoChannel, tCurveType aCurveType, TLineFmt aLineFmt, int aPointFmt, TPlotColor aColor);
  int ShowPlot(const std::string& aTitle);

  // Drawing of a channel and of lines across the axes.
  void DrawValues(int aNoChannel, tCurveType aCurveType, TLineFmt aLineFmt, int aStylePoint, TPlotColor aColor,
                  int64_t aColorNeg = kNoSecondColor);
  void DrawProfile(int aNoChannel, int aOption, TLineFmt aLineFmt, int aDotFmt, const TProfile* aProfile,
                   TPlotColor aColor);
  // The ends of a straight line y = slope x + yOrig cut to the axes; slope >= 100000 is the vertical line x = yOrig.
  struct TSegmentSuj {
    double X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
  };
  TSegmentSuj DroitePEnds(double pente, double yOrig) const;
  void DrawDroiteP(double pente, double yOrig, TLineFmt aLineFmt, int64_t aColor);
  void DrawDemiDroite(double x0, double y0, double angle, bool obj, std::array<float, 2>& xc,
                      std::array<float, 2>& yc, TLineFmt aLineFmt);
  void DrawSegment(double xs1, double ys1, double xs2, double ys2, TLineFmt aLineFmt, TPlotColor aColor);
  void DrawSegmentObj(double xo1, double yo1, double xo2, double yo2, TLineFmt aLineFmt, TPlotColor aColor);
  bool InterDroite(int noV, double xDeb, double xO, double yO, double angleD, double& xI, double& yI) const;
  void TraceIndicCourbe(int noV, double xO, double yO, double lTiret, double inclD, double rPoint);
  void InitRegLin();
  // A four-arrow compass rose at (aX0, aY0) in page mm turned by aAzimR (radians; -9999 keeps the letters
  // upright); bit 4 of aOptions swaps east/west and north/south.
  void DrawCompass(double aX0, double aY0, double aSize, double aAzimR, int aOptions);
  // The range of the day scroll bar (window plots only); a plot that browses other days gives its own.
  virtual void SetJoursScrollB();
  std::string DisplayStr(int opt, int noCan, int nPts) const;
  // The values of the channels as the plot draws them, as text for the clipboard: the plot is painted once on
  // its canvas (or on a recording one when it has none) with the values dump on.
  std::string CopyValuesText();

  // The step polyline of a channel in data units (2N + 2 points).
  void StepPoints(int aNoChannel, std::vector<double>& x, std::vector<double>& y) const;

  // Mouse. The handlers are not virtual: the plot classes' own handlers take other arguments and tell the window
  // what they changed, and a window calls those of the class it shows.
  int NoPointProche(int aNoChannel, int aX, int aY, double aDistMax, double& bDistMin) const;
  // Nothing: the windows and plot classes grab a point themselves (NoPointProche, NoPointDrag, ButtonDown).
  void OnMouseDown(int /*x*/, int /*y*/) {}
  // Drags the grabbed point; with a MouseLabel it shows the point's values beside the mouse.
  void OnMouseMove(int x, int y);
  // The end of a drag: the plot repainted and its mouse label freed.
  void OnMouseUp();
  // A menu command of a plot class's own (aSender: which, kSpecialMenu...; 0 none said); nothing here.
  static constexpr int kSpecialMenuElimData = 1, kSpecialMenuGraphType = 2;
  virtual void OnClickSpecialMenu(int aSender = 0) { (void)aSender; }
  // A diagnostic sample of a line format in debug mode: a segment at aYFrac of the Y range and a sine in
  // channel 5 titled with the format's name.
  void TestLineFmtRec(double aYFrac, TLineFmt aLineFmt, TPlotColor aColor);
  void SetProfileToXpl(int aNoChannel, TProfile* aProfile);
  tErrorRec UpDateProfile(int aNoChannel, int aOptCompile);
  // The scale buttons: the upper (or, with low, the lower) end of an axis one step up or down.
  void OnClickScaleUpDown(TPlotAxe* aAxe, bool up, bool low = false);
  void OnClickScaleUpDownLow(TPlotAxe* aAxe, bool up) { OnClickScaleUpDown(aAxe, up, true); }

 protected:
  // The legend of the channels holding values when the frame is laid out (one line per titled channel), and their
  // values as polylines for the legend to keep clear of.
  TFrameLegend FrameLegend() override;
  void FrameObstacles(TFrameObstacles& bObstacles) override;
};

}  // namespace tarvik
