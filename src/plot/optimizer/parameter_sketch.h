#pragma once
// The small picture beside each scanned parameter of the optimisation tool: what the parameter means and the range
// the scan covers. A title at the top, the minimum, maximum and nominal values at the right, and the drawing in what
// is left: a tilted table for a tilt, a compass seen from above for an azimuth, rows of tables for a pitch or a
// ground cover ratio, two tables at their heights for a height. Page millimetres, Y upwards; the nominal value in
// blue, the range in grey.
//
// The picture keeps what it shows and draws it again at each paint, so that it follows its control's size.
#include <array>
#include <string>

#include "plot/engine/plot_base.h"
#include "tools/scans/scan_parameters.h"
#include "util/text/units.h"

namespace tarvik {

enum class TSketchType { sktFixedTilt, sktTracker };
enum class TSketchKind { skNone, skTilt, skAzimuth, skPitch, skGCR, skHeight };

namespace sketch {
// A filled arrowhead: its tip at the origin pointing along +X, turned and moved into place. In a namespace of its
// own: the ground mesh's triangle record has the same name, and two classes of one name in one program are one class
// to the linker, which keeps one copy of their inline members with one of the two layouts.
struct TTriangle {
  std::array<double, 3> Xval{}, YVal{};
  TTriangle(double aHeight, double aWidth);
  void Rotate(double aPhi);
  void Offset(double aOffX, double aOffY);
};
}  // namespace sketch

// Where the rows of a pitch (or GCR) picture stand: the scale (mm a metre), the feet of the second and third tables
// from the drawing's left edge (mm), and the break symbols drawn before them on the ground line.
struct TPitchSketchLayout {
  double Scale = 0, X1 = 0, X2 = 0;
  bool BreakBefore1 = false, BreakBefore2 = false;
};
// For pitches aPMin..aPMax (m) of tables aWidth m wide at aTilt (rad) in a drawing aPicWidth by aPicHeight mm: the
// whole range at one scale when the smallest table stays 5 mm long, else a break before the third, the second or
// both tables.
TPitchSketchLayout PitchSketchLayout(double aPicWidth, double aPicHeight, double aPMin, double aPMax, double aWidth,
                                     double aTilt);
// The compass's directions (rad, counter-clockwise from +X): the nominal azimuth (degrees) and the range's two
// ends, the bottom of the compass facing the equator. aSgnLat: -1 in the southern hemisphere.
struct TAzimSketchAngles {
  double Nominal = 0, From = 0, To = 0;
};
TAzimSketchAngles AzimSketchAngles(double aNomAzimDeg, double aMin, double aMax, int aSgnLat);

class TParameterSketch : public TPlot {
 public:
  // Margins in mm, kept as fractions of the page so that the layout follows the picture's size.
  TParameterSketch(tPlotMode aPlotMode, double aMrgTop, double aMrgBottom, double aMrgLeft, double aMrgRight);

  // What the picture shows (skNone: nothing). Nominal values: tilt in rad, azimuth in degrees, lengths in m.
  void Show(TSketchKind aKind, const TParSpec& aSpec, double aNominal, double aNomPitch = 0, double aNomTilt = 0,
            double aWidth = 0);
  TSketchKind Kind() const { return fKind; }
  void Paint() override;

  TSketchType SketchType = TSketchType::sktFixedTilt;
  // The hemisphere of the project's site: -1 turns the compass for the south.
  int SgnLat = 1;
  // Colours as $00BBGGRR: black, grey 128, blue.
  TPlotColor SketchColor = kClBlack, RangeColor = 0x808080, NomColor = 0xFF0000;
  // The right edge (mm) of the drawing, left of the value block; moved by PrintRange.
  double PicLimit = 0;

  // The margins in mm (top and bottom of the page's height, left and right of its width), as fractions, and as the
  // edges of the drawing area; each setter keeps the others in step.
  double MrgTop() const { return fMrgTop * PageY; }
  double MrgBottom() const { return fMrgBottom * PageY; }
  double MrgLeft() const { return fMrgLeft * PageX; }
  double MrgRight() const { return fMrgRight * PageX; }
  void SetMrgTop(double aMm) { SetMargin(fMrgTop, fMrgTopMm, aMm, PageY); }
  void SetMrgBottom(double aMm) { SetMargin(fMrgBottom, fMrgBottomMm, aMm, PageY); }
  void SetMrgLeft(double aMm) { SetMargin(fMrgLeft, fMrgLeftMm, aMm, PageX); }
  void SetMrgRight(double aMm) { SetMargin(fMrgRight, fMrgRightMm, aMm, PageX); }
  double FracMrgTop() const { return fMrgTop; }
  double FracMrgBottom() const { return fMrgBottom; }
  double FracMrgLeft() const { return fMrgLeft; }
  double FracMrgRight() const { return fMrgRight; }
  void SetFracMrgTop(double aFrac) { SetMrgTop(aFrac * PageY); }
  void SetFracMrgBottom(double aFrac) { SetMrgBottom(aFrac * PageY); }
  void SetFracMrgLeft(double aFrac) { SetMrgLeft(aFrac * PageX); }
  void SetFracMrgRight(double aFrac) { SetMrgRight(aFrac * PageX); }
  void SetAbsMrgTop(double aY) { SetMrgTop(PageY - aY); }
  void SetAbsMrgBottom(double aY) { SetMrgBottom(aY); }
  void SetAbsMrgLeft(double aX) { SetMrgLeft(aX); }
  void SetAbsMrgRight(double aX) { SetMrgRight(PageX - aX); }
  double AbsMrgTop() const { return PageY * (1 - fMrgTop); }
  double AbsMrgBottom() const { return PageY * fMrgBottom; }
  double AbsMrgLeft() const { return PageX * fMrgLeft; }
  double AbsMrgRight() const { return PageX * (1 - fMrgRight); }
  double PicWidth() const { return PicLimit - AbsMrgLeft(); }
  double PicHeight() const { return AbsMrgTop() - AbsMrgBottom(); }
  // The layout of the last pitch or GCR picture drawn.
  const TPitchSketchLayout& LastPitchLayout() const { return fLastPitch; }

  // The margin box's four edges and the drawing's right limit, for seeing where a picture stands.
  void DrawFrame();
  void PrintTitle(const std::string& aTitle);
  void PrintRange(const TParSpec& aSpec, double aNomVal, tUnitIdent aUnit);
  void DrawTilt(const TParSpec& aSpec, double aNomTilt);
  void DrawAzim(const TParSpec& aSpec, double aNomAzim);
  void DrawPitch(const TParSpec& aSpec, double aNomPitch, double aNomTilt, double aWidth);
  void DrawGCR(const TParSpec& aSpec, double aNomPitch, double aNomTilt, double aWidth);
  void DrawHeight(const TParSpec& aSpec, double aNomHeight, double aNomPitch, double aNomTilt, double aWidth);

 private:
  // A margin of aMm on a page side of aSide mm: its fraction (0 on a page without size) and the mm kept for the
  // next page size.
  static void SetMargin(double& bFrac, double& bMm, double aMm, double aSide) {
    bFrac = aSide > 0 ? aMm / aSide : 0;
    bMm = aMm;
  }
  void Pen(TPlotColor aColor, int aWidth);
  void LineAt(double aX, double aY, double aPhi, double aLength);
  void Arrowhead(double aX, double aY, double aPhi);
  void ArcLine(double aXc, double aYc, double aRadius, double aFromDeg, double aToDeg);
  void DottedLine(double aX1, double aY1, double aX2, double aY2, TPlotColor aColor);
  void DrawDimension(double aX1, double aY1, double aX2, double aY2, const std::string& aText, TStyleText aStyle);
  void DrawLineBreak(double aX, double aY, double aGap);
  void DrawRows(double aPMin, double aPMax, const std::string& aMinText, const std::string& aMaxText, double aTilt,
                double aWidth);
  double SketchTilt(double aNomTilt) const;

  double fMrgTop = 0, fMrgBottom = 0, fMrgLeft = 0, fMrgRight = 0;
  double fMrgTopMm = 0, fMrgBottomMm = 0, fMrgLeftMm = 0, fMrgRightMm = 0;
  TSketchKind fKind = TSketchKind::skNone;
  TParSpec fSpec;
  double fNominal = 0, fNomPitch = 0, fNomTilt = 0, fWidth = 0;
  TPitchSketchLayout fLastPitch;
};

}  // namespace tarvik
