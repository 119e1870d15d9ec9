/*
 * Draws a small sketch of one scanned parameter, with its range and nominal value, in page
 * millimetres. Show only stores what to draw; Paint recomputes the margins for the current page
 * size and hands the stored values to the drawing method of the kind. Such a method prints the
 * title first, which moves the top margin, then the values, which move PicLimit to the left, and
 * only then fits its drawing into the room left. The geometry of rows and compass comes from two
 * free functions without canvas access, PitchSketchLayout and AzimSketchAngles. Spec limits of
 * angles are in degrees, while the line and arrow helpers take radians.
 */
#include "plot/optimizer/parameter_sketch.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "plot/engine/canvas.h"
#include "util/core/texts.h"
#include "util/text/number_format.h"

namespace tarvik {

namespace {
// Degrees to radians as the pictures have always turned them.
constexpr double kSkDeg = 0.01745329;
constexpr double kSkPi = 3.14159265358979323846;
// The smallest table drawn, the gap of a break and the room a break takes, mm.
constexpr double kMinTable = 5, kBreakGap = 2, kBreakRoom = 6;
// The arrowheads: length and base, mm; the extension of a short dimension line.
constexpr double kArrowLength = 4, kArrowBase = 2, kExtension = 4 * 1.2;

// A number with 3 significant digits, no trailing zeros: 0, 4.5, 12.3, 180.
std::string General3(double aValue) {
  // Zero and non-finite values leave here, because log10 below would give an infinity or NaN that
  // cannot be cast to int.
  if (!std::isfinite(aValue) || std::fabs(aValue) < 1e-12) return ReStrCompact(std::isfinite(aValue) ? 0.0 : aValue, 0);
  // The decimals follow the decade: 12.3 has floor(log10) = 1 and gets 1 decimal, 0.456 has -1 and
  // gets 3. From 1000 up the count would be negative and is clamped to 0, so 1234 keeps its four
  // digits.
  const int decimals = std::clamp(2 - static_cast<int>(std::floor(std::log10(std::fabs(aValue)))), 0, 6);
  return ReStrCompact(aValue, static_cast<uint8_t>(decimals));
}
}  // namespace

// With the arrow constants 4 and 2 the corners are (0, 0), (-4, 1) and (-4, -1): the body lies
// behind the tip.
sketch::TTriangle::TTriangle(double aHeight, double aWidth) {
  Xval = {0, -aHeight, -aHeight};
  YVal = {0, aWidth / 2, -aWidth / 2};
}

// Turns about the origin, not about the tip, so it has to run before Offset, while the tip still
// is the origin.
void sketch::TTriangle::Rotate(double aPhi) {
  const double c = std::cos(aPhi), s = std::sin(aPhi);
  for (size_t i = 0; i < 3; ++i) {
    // Both old coordinates are kept, since the new Y needs the X that the next line overwrites.
    const double x = Xval[i], y = YVal[i];
    Xval[i] = x * c - y * s;
    YVal[i] = x * s + y * c;
  }
}

void sketch::TTriangle::Offset(double aOffX, double aOffY) {
  for (size_t i = 0; i < 3; ++i) Xval[i] += aOffX, YVal[i] += aOffY;
}

TPitchSketchLayout PitchSketchLayout(double aPicWidth, double aPicHeight, double aPMin, double aPMax, double aWidth,
                                     double aTilt) {
  TPitchSketchLayout l;
  const double c = std::cos(aTilt);
  // The floor of 1 m keeps the division finite for flat tables, whose height is 0.
  const double sV = aPicHeight / std::max(aWidth * std::sin(aTilt), 1.0);
  // The third table stands aPMax from the first and needs its own horizontal extent as well. For
  // 100 mm, pitches of 5 to 10 m and flat tables of 4 m the scale is 100 / 14 = 7.14 mm/m, with
  // feet at 35.7 and 71.4 mm, and the last table ends at 100.
  const double sH = aPicWidth / (aPMax + aWidth * c);
  if (aWidth * sH >= kMinTable) {
    l.Scale = std::min(sH, sV);
    l.X1 = aPMin * l.Scale;
    l.X2 = aPMax * l.Scale;
    return l;
  }
  // Scales with one break: sA keeps the first pitch true and cuts before the third table, sB keeps
  // the distance between the second and third tables true and cuts before the second. Each counts
  // two table extents, plus the fixed room of the break.
  const double sA = (aPicWidth - kBreakRoom) / (aPMin + 2 * aWidth * c);
  const double sB = (aPicWidth - kBreakRoom) / (aPMax - aPMin + 2 * aWidth * c);
  // sB is the smaller one when the range is wider than aPMin. With 100 mm, flat tables of 1 m and
  // pitches of 5 to 30 m, sA = 94 / 7 = 13.4 and sB = 94 / 27 = 3.5: the feet stand at 67.1 and
  // 86.6 mm, and the second table ends 6 mm before the third.
  if (sB < sA && aWidth * sA >= kMinTable) {
    l.Scale = sA;
    l.X1 = aPMin * l.Scale;
    l.X2 = aPicWidth - aWidth * l.Scale * c;
    l.BreakBefore2 = true;
  } else if (aWidth * sB >= kMinTable) {
    l.Scale = sB;
    l.X2 = aPicWidth - aWidth * l.Scale * c;
    l.X1 = l.X2 - (aPMax - aPMin) * l.Scale;
    l.BreakBefore1 = true;
  } else {
    // Neither single break gives a table of 5 mm, so only the tables are to scale and their
    // distances are not: the second simply stands halfway. The limit sV matters for steep tables,
    // whose small cosine makes the other scale huge.
    l.Scale = std::min((aPicWidth - 2 * kBreakRoom) / (3 * aWidth * c), sV);
    l.X2 = aPicWidth - aWidth * l.Scale * c;
    l.X1 = l.X2 / 2;
    l.BreakBefore1 = l.BreakBefore2 = true;
  }
  return l;
}

// Azimuth 0 points down (-90 degrees) and positive azimuths turn towards the west: clockwise in
// the north, counter-clockwise in the south. A range of -30 to 60 gives -150 to -60 in the north
// and -120 to -30 in the south. The ends are swapped with the hemisphere so that From never
// exceeds To. A latitude sign of 0 counts as north, as it does for the letters in DrawAzim.
TAzimSketchAngles AzimSketchAngles(double aNomAzimDeg, double aMin, double aMax, int aSgnLat) {
  const double s = aSgnLat < 0 ? -1.0 : 1.0;
  const double lo = std::min(aMin, aMax), hi = std::max(aMin, aMax);
  TAzimSketchAngles a;
  a.Nominal = (-90 - aNomAzimDeg * s) * kSkDeg;
  if (s > 0) {
    a.From = (-90 - hi) * kSkDeg;
    a.To = (-90 - lo) * kSkDeg;
  } else {
    a.From = (lo - 90) * kSkDeg;
    a.To = (hi - 90) * kSkDeg;
  }
  return a;
}

// Only the millimetres are stored here; the fractions stay 0 until Paint or a setter derives them
// from the page size.
TParameterSketch::TParameterSketch(tPlotMode aPlotMode, double aMrgTop, double aMrgBottom, double aMrgLeft,
                                   double aMrgRight)
    : TPlot(aPlotMode, true),
      fMrgTopMm(aMrgTop), fMrgBottomMm(aMrgBottom), fMrgLeftMm(aMrgLeft), fMrgRightMm(aMrgRight) {
  ColorFondPlot = kClWhite;
  ColorFondText = kClWhite;
}

void TParameterSketch::DrawFrame() {
  if (Canvas == nullptr) return;
  const double l = AbsMrgLeft(), r = AbsMrgRight(), t = AbsMrgTop(), b = AbsMrgBottom();
  Pen(SketchColor, 1);
  LigneObj(l, b, r, b);
  LigneObj(r, b, r, t);
  LigneObj(r, t, l, t);
  LigneObj(l, t, l, b);
  LigneObj(PicLimit, b, PicLimit, t);
}

// Draws nothing itself; the values appear at the next Paint. For skGCR aNominal is not used: the
// nominal ratio is computed from aNomPitch and aWidth, so the pitch must not be 0.
void TParameterSketch::Show(TSketchKind aKind, const TParSpec& aSpec, double aNominal, double aNomPitch,
                            double aNomTilt, double aWidth) {
  fKind = aKind;
  fSpec = aSpec;
  fNominal = aNominal;
  fNomPitch = aNomPitch;
  fNomTilt = aNomTilt;
  fWidth = aWidth;
}

void TParameterSketch::Paint() {
  if (Canvas == nullptr) return;
  InitDimPlot();
  ColorFondPlot = kClWhite;
  // The margins follow the page: the same millimetres at every size, the top one below the title. The sketches
  // grow and shrink with the dialog, and fractions fixed at the first size would widen the margins with it.
  fMrgTop = PageY > 0 ? fMrgTopMm / PageY : 0;
  fMrgBottom = PageY > 0 ? fMrgBottomMm / PageY : 0;
  fMrgLeft = PageX > 0 ? fMrgLeftMm / PageX : 0;
  fMrgRight = PageX > 0 ? fMrgRightMm / PageX : 0;
  // PrintRange of an earlier paint has moved this limit, so it starts again at the right margin,
  // where it stays for skNone.
  PicLimit = AbsMrgRight();
  ClearClient(kClWhite);
  switch (fKind) {
    case TSketchKind::skTilt: DrawTilt(fSpec, fNominal); break;
    case TSketchKind::skAzimuth: DrawAzim(fSpec, fNominal); break;
    case TSketchKind::skPitch: DrawPitch(fSpec, fNominal, fNomTilt, fWidth); break;
    case TSketchKind::skGCR: DrawGCR(fSpec, fNomPitch, fNomTilt, fWidth); break;
    case TSketchKind::skHeight: DrawHeight(fSpec, fNominal, fNomPitch, fNomTilt, fWidth); break;
    case TSketchKind::skNone: break;
  }
  RunFlush();
}

// The flush precedes the change so that pending lines still get the old pen. The brush is left
// alone: callers that draw arrowheads set its colour themselves.
void TParameterSketch::Pen(TPlotColor aColor, int aWidth) {
  RunFlush();
  Canvas->Pen.Color = aColor;
  Canvas->Pen.Width = aWidth;
  Canvas->Pen.Style = TPenStyle::psSolid;
}

void TParameterSketch::LineAt(double aX, double aY, double aPhi, double aLength) {
  LigneObj(aX, aY, aX + aLength * std::cos(aPhi), aY + aLength * std::sin(aPhi));
}

// The tip lies on (aX, aY) and the body extends backwards against aPhi (rad). The fill takes the
// brush colour of the caller.
void TParameterSketch::Arrowhead(double aX, double aY, double aPhi) {
  sketch::TTriangle t(kArrowLength, kArrowBase);
  t.Rotate(aPhi);
  t.Offset(aX, aY);
  RunFlush();
  // The outline is switched off so that the pen width does not enlarge the small triangle; the
  // whole pen is put back afterwards.
  const TCanvasPen pen = Canvas->Pen;
  Canvas->Pen.Style = TPenStyle::psClear;
  Canvas->Pen.Width = 1;
  Canvas->Brush.Style = TBrushStyle::bsSolid;
  Polygonmm(t.Xval, t.YVal);
  Canvas->Pen = pen;
}

// Takes degrees, unlike LineAt, and draws chords of at most 2 degrees: 0 to 45 makes 23 of them.
// Equal ends still give one chord, of no length.
void TParameterSketch::ArcLine(double aXc, double aYc, double aRadius, double aFromDeg, double aToDeg) {
  const double lo = std::min(aFromDeg, aToDeg), hi = std::max(aFromDeg, aToDeg);
  const int n = std::max(1, static_cast<int>(std::ceil((hi - lo) / 2.0)));
  double px = aXc + aRadius * std::cos(lo * kSkDeg), py = aYc + aRadius * std::sin(lo * kSkDeg);
  for (int i = 1; i <= n; ++i) {
    const double a = (lo + (hi - lo) * i / n) * kSkDeg;
    const double x = aXc + aRadius * std::cos(a), y = aYc + aRadius * std::sin(a);
    LigneObj(px, py, x, y);
    px = x, py = y;
  }
}

void TParameterSketch::DottedLine(double aX1, double aY1, double aX2, double aY2, TPlotColor aColor) {
  RunFlush();
  const std::array<double, 2> x{aX1, aX2}, y{aY1, aY2};
  DrawCurve(std::span<const double>(x), std::span<const double>(y), 2, true, GetLineFmtRec(TLineFmt::lfDottedS),
            aColor, 0);
}

double TParameterSketch::SketchTilt(double aNomTilt) const {
  // Trackers have no tilt of their own: their tables are drawn slightly tilted so that they read as tables.
  return SketchType == TSketchType::sktTracker ? 0.1745329 : aNomTilt;
}

void TParameterSketch::PrintTitle(const std::string& aTitle) {
  TStyleText st = TextTit2;
  st.Size = 16;
  st.PosHor = st.PosVer = 1;
  const double h = HautTextmm(aTitle, st);
  // The title is centred h below the page top, so the margin of 2 h leaves half a text height
  // under it.
  TextOutmm((AbsMrgLeft() + AbsMrgRight()) / 2, PageY - h, aTitle, st);
  // The setter also replaces the stored millimetres, so the next Paint starts from this margin
  // instead of the constructor's. Anything that reads AbsMrgTop or PicHeight belongs after this
  // call.
  SetMrgTop(2 * h);
}

// The limits and aNomVal are printed as they come, so they must already be in aUnit; DrawTilt
// converts its nominal value for that reason.
void TParameterSketch::PrintRange(const TParSpec& aSpec, double aNomVal, tUnitIdent aUnit) {
  const double ym = (AbsMrgBottom() + AbsMrgTop()) / 2, step = 5;
  const std::array<std::string, 3> labels{T("Minimum_Short") + ":  ", T("Maximum_Short") + ":  ",
                                          T("Nominal_Short") + ":  "};
  const auto text = [aUnit](double v) {
    return aUnit == uiPCent ? PercentStr(v, 4, 1) : General3(v) + TUnits::UName(aUnit, false);
  };
  const std::array<std::string, 3> values{text(aSpec.Min), text(aSpec.Max), text(aNomVal)};
  TStyleText a = TextG;
  a.Size = 12;
  a.Gras = false;
  a.Color = kClBlack;
  a.PosHor = 2;
  a.PosVer = 1;
  TStyleText b = a;
  b.Gras = true;
  b.Color = NomColor;
  const std::array<double, 3> ys{ym + step, ym, ym - step};
  // Two passes: the values are set against the right margin and measured, then the labels end
  // where the widest value begins, which aligns them in a column.
  double w1 = 0, w2 = 0;
  for (size_t i = 0; i < 3; ++i) {
    const TStyleText& st = i == 2 ? b : a;
    TextOutmm(AbsMrgRight(), ys[i], values[i], st);
    w1 = std::max(w1, LargTextmm(values[i], st));
  }
  for (size_t i = 0; i < 3; ++i) {
    const TStyleText& st = i == 2 ? b : a;
    TextOutmm(AbsMrgRight() - w1, ys[i], labels[i], st);
    w2 = std::max(w2, LargTextmm(labels[i], st));
  }
  // With the right margin at 150 mm, values 12 mm wide and labels 20 mm wide, the drawing ends at
  // 118 mm. PicWidth depends on this, so drawing comes after it.
  PicLimit = AbsMrgRight() - (w1 + w2);
}

// aNomTilt is in radians, the limits of aSpec in degrees.
void TParameterSketch::DrawTilt(const TParSpec& aSpec, double aNomTilt) {
  PrintTitle(T("Tilt"));
  PrintRange(aSpec, aNomTilt / kSkDeg, uiDeg);
  // All lines start at x1, f left of PicLimit, and are at most 0.9 f long, so even a flat table
  // stays inside the drawing; 40 mm caps the size on large pages.
  const double f = std::min({PicWidth(), PicHeight(), 40.0});
  Pen(SketchColor, 2);
  LigneObj(AbsMrgLeft(), AbsMrgBottom(), PicLimit, AbsMrgBottom());
  const double x1 = PicLimit - f, y0 = AbsMrgBottom();
  DottedLine(x1, y0, x1, AbsMrgTop() - 0.1 * PicHeight(), SketchColor);
  Pen(NomColor, 2);
  LineAt(x1, y0, aNomTilt, 0.85 * f);
  Pen(RangeColor, 2);
  const double lo = std::min(aSpec.Min, aSpec.Max), hi = std::max(aSpec.Min, aSpec.Max);
  ArcLine(x1, y0, 0.8 * f, lo, hi);
  LineAt(x1, y0, lo * kSkDeg, 0.9 * f);
  LineAt(x1, y0, hi * kSkDeg, 0.9 * f);
}

void TParameterSketch::DrawAzim(const TParSpec& aSpec, double aNomAzim) {
  PrintTitle(T("Azimuth"));
  PrintRange(aSpec, aNomAzim, uiDeg);
  TStyleText letter = TextG;
  letter.Size = 9;
  letter.PosHor = letter.PosVer = 1;
  const double hN = HautTextmm("NS", letter), wW = LargTextmm("W", letter);
  // A letter's height or width is kept free at either end of both axes, where the four letters are
  // centred.
  const double d = std::min(PicHeight() - 2 * hN, PicWidth() - 2 * wW);
  const double cx = (AbsMrgLeft() + PicLimit) / 2, cy = (AbsMrgBottom() + AbsMrgTop()) / 2;
  Pen(SketchColor, 2);
  LigneObj(cx, cy - d / 2, cx, cy + d / 2);
  LigneObj(cx - d / 2, cy, cx + d / 2, cy);
  // The bottom of the compass faces the equator.
  const bool north = SgnLat >= 0;
  TextOutmm(cx, cy - (d + hN) / 2, north ? "S" : "N", letter);
  TextOutmm(cx, cy + (d + hN) / 2, north ? "N" : "S", letter);
  TextOutmm(cx - (d + wW) / 2, cy, north ? "W" : "E", letter);
  TextOutmm(cx + (d + wW) / 2, cy, north ? "E" : "W", letter);
  const TAzimSketchAngles a = AzimSketchAngles(aNomAzim, aSpec.Min, aSpec.Max, SgnLat);
  Pen(NomColor, 2);
  Canvas->Brush.Color = NomColor;
  LineAt(cx, cy, a.Nominal, d / 2);
  Arrowhead(cx + d / 2 * std::cos(a.Nominal), cy + d / 2 * std::sin(a.Nominal), a.Nominal);
  Pen(RangeColor, 2);
  Canvas->Brush.Color = RangeColor;
  // The angles come back in radians and ArcLine wants degrees.
  ArcLine(cx, cy, 0.8 * d / 2, a.From / kSkDeg, a.To / kSkDeg);
  for (double phi : {a.From, a.To}) {
    LineAt(cx, cy, phi, 0.9 * d / 2);
    Arrowhead(cx + 0.9 * d / 2 * std::cos(phi), cy + 0.9 * d / 2 * std::sin(phi), phi);
  }
}

// The first table stands at the left edge, the second aPMin and the third aPMax from it. The texts
// are passed in because DrawGCR labels the same distances with ratios.
void TParameterSketch::DrawRows(double aPMin, double aPMax, const std::string& aMinText, const std::string& aMaxText,
                                double aTilt, double aWidth) {
  TStyleText label = TextG;
  label.Size = 9;
  label.PosHor = label.PosVer = 1;
  const double hT = HautTextmm("XYZ", label);
  const double t = SketchTilt(aTilt);
  // The ground line is raised by 2.5 text heights to make room for two dimension lines below it,
  // at 1.5 and 0.5.
  const double y0 = AbsMrgBottom() + 2.5 * hT, left = AbsMrgLeft();
  fLastPitch = PitchSketchLayout(PicWidth(), PicHeight(), aPMin, aPMax, aWidth, t);
  const TPitchSketchLayout& l = fLastPitch;
  Pen(SketchColor, 2);
  LineAt(left, y0, t, aWidth * l.Scale);
  Pen(RangeColor, 2);
  LineAt(left + l.X1, y0, t, aWidth * l.Scale);
  LineAt(left + l.X2, y0, t, aWidth * l.Scale);
  Pen(RangeColor, 1);
  Canvas->Brush.Color = RangeColor;
  DrawDimension(left, AbsMrgBottom() + 1.5 * hT, left + l.X1, AbsMrgBottom() + 1.5 * hT, aMinText, label);
  DrawDimension(left, AbsMrgBottom() + 0.5 * hT, left + l.X2, AbsMrgBottom() + 0.5 * hT, aMaxText, label);
  Pen(SketchColor, 2);
  LigneObj(left, y0, left + PicWidth(), y0);
  // The breaks come after the ground line, since they erase a piece of it. The 3 mm put them in
  // the middle of the 6 mm that the layout reserved.
  if (l.BreakBefore1) DrawLineBreak(left + l.X1 - 3, y0, kBreakGap);
  if (l.BreakBefore2) DrawLineBreak(left + l.X2 - 3, y0, kBreakGap);
}

void TParameterSketch::DrawPitch(const TParSpec& aSpec, double aNomPitch, double aNomTilt, double aWidth) {
  PrintTitle(T("Pitch"));
  PrintRange(aSpec, aNomPitch, uim);
  const double pMin = std::min(aSpec.Min, aSpec.Max), pMax = std::max(aSpec.Min, aSpec.Max);
  DrawRows(pMin, pMax, General3(pMin) + " m", General3(pMax) + " m", aNomTilt, aWidth);
}

// Ratio and pitch are reciprocal, pitch = width * 100 / ratio: tables of 2 m at 25 to 50 % stand 8
// to 4 m apart. Neither limit may be 0.
void TParameterSketch::DrawGCR(const TParSpec& aSpec, double aNomPitch, double aNomTilt, double aWidth) {
  PrintTitle(T("Gcr"));
  PrintRange(aSpec, aWidth * 100 / aNomPitch, uiPCent);
  const double gMin = std::min(aSpec.Min, aSpec.Max), gMax = std::max(aSpec.Min, aSpec.Max);
  // The larger ratio is the smaller pitch: the second table.
  DrawRows(aWidth * 100 / gMax, aWidth * 100 / gMin, PercentStr(gMax, 3, 1), PercentStr(gMin, 3, 1), aNomTilt, aWidth);
}

void TParameterSketch::DrawHeight(const TParSpec& aSpec, double aNomHeight, double /*aNomPitch*/, double aNomTilt,
                                  double aWidth) {
  PrintTitle(T("Height"));
  PrintRange(aSpec, aNomHeight, uim);
  TStyleText label = TextG;
  label.Size = 9;
  label.PosHor = label.PosVer = 1;
  // The limits are taken in the given order, and the scale below is fitted to hMax, which
  // therefore has to be the larger.
  const double hMin = aSpec.Min, hMax = aSpec.Max;
  const double t = SketchTilt(aNomTilt);
  const double left = AbsMrgLeft(), span = PicLimit - left, y0 = AbsMrgBottom();
  Pen(SketchColor, 2);
  LigneObj(left, y0, PicLimit, y0);
  // The upper edge of the higher table just reaches the top: with 60 mm, hMax 2.5 m and a table
  // rising 0.5 m, the scale is 20 mm/m.
  const double s = PicHeight() / (hMax + aWidth * std::sin(t));
  const double yMin = y0 + hMin * s, yMax = y0 + hMax * s;
  // This line stops 0.2 span before the limit, so the dimension of hMax, at 0.15 span, passes
  // beside it, while that of hMin, at 0.3 span, still ends on it.
  DottedLine(left, yMin, PicLimit - 0.2 * span, yMin, SketchColor);
  DottedLine(left, yMax, PicLimit, yMax, SketchColor);
  Pen(SketchColor, 2);
  const double x0 = left + 0.1 * span;
  LineAt(x0, yMin, t, aWidth * s);
  LineAt(x0, yMax, t, aWidth * s);
  Pen(SketchColor, 1);
  Canvas->Brush.Color = RangeColor;
  DrawDimension(PicLimit - 0.3 * span, y0, PicLimit - 0.3 * span, yMin, General3(hMin) + " m", label);
  DrawDimension(PicLimit - 0.15 * span, y0, PicLimit - 0.15 * span, yMax, General3(hMax) + " m", label);
}

// Pen colour and width and the brush come from the caller. aStyle is a copy, so the alignment
// changes below stay local.
void TParameterSketch::DrawDimension(double aX1, double aY1, double aX2, double aY2, const std::string& aText,
                                     TStyleText aStyle) {
  // Equal end points, such as a height of 0, give an angle of 0 and count as horizontal and short.
  const double phi = std::atan2(aY2 - aY1, aX2 - aX1);
  const double length = std::hypot(aX2 - aX1, aY2 - aY1);
  const bool horizontal = std::fabs(aX2 - aX1) >= std::fabs(aY2 - aY1);
  const double textSize = horizontal ? LargTextmm(aText, aStyle) : HautTextmm(aText, aStyle);
  // The text needs 4 mm more than its own size along the line: a text 10 mm wide goes between the
  // arrows from 14 mm up.
  const bool isShort = length < 2 * 2 + textSize;
  RunFlush();
  const TPenStyle kept = Canvas->Pen.Style;
  Canvas->Pen.Style = TPenStyle::psSolid;
  if (!isShort) {
    LigneObj(aX1, aY1, aX2, aY2);
    Arrowhead(aX2, aY2, phi);
    Arrowhead(aX1, aY1, phi + kSkPi);
  } else {
    // Too short for the arrows and the text between them: the arrows point in from outside.
    LineAt(aX1, aY1, phi + kSkPi, kExtension);
    LineAt(aX2, aY2, phi, kExtension);
    Arrowhead(aX2, aY2, phi + kSkPi);
    Arrowhead(aX1, aY1, phi);
  }
  RunFlush();
  Canvas->Pen.Style = kept;
  if (!isShort) {
    TextOutmm((aX1 + aX2) / 2, (aY1 + aY2) / 2, aText, aStyle);
  } else if (horizontal) {
    // The text moves beyond the extension on the side with more room up to the margins; equal room
    // puts it on the left.
    const double roomLeft = std::min(aX1, aX2) - AbsMrgLeft(), roomRight = AbsMrgRight() - std::max(aX1, aX2);
    if (roomLeft < roomRight) {
      aStyle.PosHor = 0;
      TextOutmm(std::max(aX1, aX2) + kExtension, aY1, aText, aStyle);
    } else {
      aStyle.PosHor = 2;
      TextOutmm(std::min(aX1, aX2) - kExtension, aY1, aText, aStyle);
    }
  } else {
    // Placed beyond the second point, so vertical callers pass the upper end last, as DrawHeight
    // does.
    aStyle.PosVer = 0;
    TextOutmm(aX2, aY2 + kExtension, aText, aStyle);
  }
}

// Erases aGap of the line with the background colour, then draws a slanted stroke through each end
// of the hole. At aX = 30 with a gap of 2, the part from 29 to 31 goes and the strokes cross the
// line at 29 and 31, rising from aY - 1 to aY + 1.
void TParameterSketch::DrawLineBreak(double aX, double aY, double aGap) {
  Pen(ColorFondPlot, 2);
  LigneObj(aX + aGap / 2, aY, aX - aGap / 2, aY);
  Pen(SketchColor, 2);
  for (double c : {aX + aGap / 2, aX - aGap / 2}) LigneObj(c - aGap / 2, aY - aGap / 2, c + aGap / 2, aY + aGap / 2);
}

}  // namespace tarvik
