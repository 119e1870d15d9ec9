// The compass rose, the day scroll range and the diagnostic text of the curve plot.
#include <cmath>

#include "plot/engine/curve_plot.h"
#include "plot/engine/recording_canvas.h"
#include "util/core/log.h"
#include "util/core/texts.h"
#include "util/text/dates.h"
#include "util/text/number_format.h"

namespace tarvik {

// The four arrows are drawn by turning one arrow through quarter turns, each as two triangles in
// different greys. Nothing is drawn without a canvas and both axes, though the coordinates are
// page mm.
void TPlotCourbe::DrawCompass(double aX0, double aY0, double aSize, double aAzimR, int aOptions) {
  if (!Canvas || !AxeX || !AxeY) return;
  InitStyleText(TextG);
  TextG.PosHor = 1;
  TextG.PosVer = 1;
  // Radians become whole degrees: 0.5236 gives 30. The angle is taken before the wrapping below,
  // so 3.5 rad gives 201 and not a negative angle.
  TextG.Dir = aAzimR == -9999 ? 0 : RoundEven(aAzimR / 0.01745329);
  const char* east[4] = {"East_Char", "Nord_Char", "West_Char", "South_Char"};
  const char* west[4] = {"West_Char", "South_Char", "East_Char", "Nord_Char"};
  // The shoulder points lie at (e, e) and (e, -e), on the diagonals, so after a quarter turn
  // neighbouring arrows share a shoulder and the rose closes without gaps. A size of 20 gives e =
  // 3.
  const double e = 0.15 * aSize;
  double a = aAzimR;
  for (int i = 1; i <= 4; ++i) {
    while (a > M_PI) a -= 2 * M_PI;
    while (a <= -M_PI) a += 2 * M_PI;
    const RealXY tip = Rotation(aX0, aY0, aX0 + aSize, aY0, a);
    const RealXY up = Rotation(aX0, aY0, aX0 + e, aY0 + e, a);
    const RealXY down = Rotation(aX0, aY0, aX0 + e, aY0 - e, a);
    const double xu[4] = {aX0, tip.X, up.X, aX0}, yu[4] = {aY0, tip.Y, up.Y, aY0};
    DrawPolyColor(xu, yu, kClBlack, 0xE2E2E2);
    const double xd[4] = {aX0, tip.X, down.X, aX0}, yd[4] = {aY0, tip.Y, down.Y, aY0};
    DrawPolyColor(xd, yd, kClBlack, 0xC0C0C0);
    // The letter is placed 2 mm beyond the tip, along the arrow's own direction.
    const RealXY at = Rotation(aX0, aY0, aX0 + aSize + 2, aY0, a);
    if (!(TextG.Dir > -90 && TextG.Dir < 90))
      WriteLogMsg("Call TextOutmm: lNoOrient = " + std::to_string(i) + ", TextG.Dir = " + std::to_string(TextG.Dir),
                  "TPlotCourbe", "DrawCompass", ltNorm);
    // Both tables follow the order of the quarter turns; the second is the first shifted by two
    // places, which exchanges opposite letters.
    TextOutmm(at.X, at.Y, T((aOptions & 16) ? west[i - 1] : east[i - 1]), TextG);
    a += 1.57079633;
  }
}

void TPlotCourbe::SetJoursScrollB() {
  if (PlotMode != tPlotMode::pmForm || JoursScrollB == nullptr) return;
  TScrollRange& b = *JoursScrollB;
  // The start is capped by the Max still held from before, so Min cannot pass it while the new Max
  // is being worked out.
  b.Min = std::min(TDateDayOfYear(DateDebD), b.Max);
  const int d = TDateDayDiff(DateFinD, DateDebD);
  // Max is the last first day that still shows a full span. With Min = 1, d = 364 and NJoursPl =
  // 30 it is 336, and days 336 to 365 are 30 days. It is replaced only when the result lies above
  // Min.
  if (b.Min + d - NJoursPl + 1 > b.Min) b.Max = b.Min + d - NJoursPl + 1;
  b.Visible = b.Min < b.Max;
  b.SmallChange = 1;
  // A page is a week once more than 13 days are shown, otherwise the whole span, and at least 1:
  // 30 gives 7, 10 gives 10, 0 gives 1.
  b.LargeChange = NJoursPl > 13 ? 7 : std::max(NJoursPl, 1);
}

// Bit 0 of opt must be set for any text at all; bit 1 adds the product of each pair. An unknown
// channel number gives an empty string.
std::string TPlotCourbe::DisplayStr(int opt, int noCan, int nPts) const {
  if (!(opt & 1) || noCan < 1 || noCan > 5) return {};
  std::string s = "Courbe no " + std::to_string(noCan) + ", NVal = " + std::to_string(NPlotVal[noCan]) +
                  ", TitC = " + TitC[noCan] + "\r\n";
  if (XPl[noCan].empty() || YPl[noCan].empty()) {
    s += "Self = " + std::to_string(reinterpret_cast<uintptr_t>(this)) + "  IS TPlotCourbe =  True\r\n\r\n";
  } else {
    // The count is held to the shortest of the request, NPlotVal and the two arrays, so the loop
    // cannot read past either. With nPts = 0, NPlotVal = 10 and arrays of 8 values, 8 lines are
    // written.
    const int n = std::min<int>({nPts > 0 ? nPts : NPlotVal[noCan], NPlotVal[noCan],
                                 static_cast<int>(std::min(XPl[noCan].size(), YPl[noCan].size()))});
    for (int i = 0; i < n; ++i) {
      s += "NoP = " + std::to_string(i + 1) + ", X = " + ReStr(XPl[noCan][i], 0, 3) + ", Y = " +
           ReStr(YPl[noCan][i], 0, 3);
      if (opt & 2) s += ", X*Y = " + ReStr(double(XPl[noCan][i]) * YPl[noCan][i], 0, 3);
      s += "\r\n";
    }
  }
  while (s.size() >= 2 && s.compare(s.size() - 2, 2, "\r\n") == 0) s.erase(s.size() - 2);
  return s;
}


std::string TPlotCourbe::CopyValuesText() {
  // The sizes are raised to at least 1 for a plot that has no page size yet. The scratch canvas is
  // local, so Canvas must not point to it after the return.
  TRecordingCanvas scratch(std::max(XPMax, 1), std::max(YPMax, 1));
  TPlotCanvas* old = Canvas;
  const tPlotMode oldMode = PlotMode;
  if (!Canvas) SetCanvas(&scratch, tPlotMode::pmBitMap);
  // The dump is on only around this one Paint, and the buffer is emptied first so that earlier
  // text does not end up in the result.
  ClipBEnable = 2;
  BufClipB.clear();
  Paint();
  ClipBEnable = 0;
  std::string text = std::move(BufClipB);
  // A moved-from string has no specified content, hence the explicit clear.
  BufClipB.clear();
  if (!old) {
    // Only a plot that came without a canvas is put back; one that had its own was painted on it
    // and keeps it.
    Canvas = nullptr;
    PlotMode = oldMode;
  }
  return text;
}

}  // namespace tarvik

namespace tarvik {

void TPlotCourbe::TestLineFmtRec(double aYFrac, TLineFmt aLineFmt, TPlotColor aColor) {
  if (!PlotSettings().DebugMode || !AxeX || !AxeY) return;
  const double low = AxeX->ValLow, w = AxeX->ValUp - AxeX->ValLow, h = AxeY->ValUp - AxeY->ValLow;
  const double y0 = AxeY->ValLow + aYFrac * h;
  DrawSegment(low + 0.05 * w, y0, low + 0.45 * w, y0, aLineFmt, aColor);
  constexpr int kN = 60;
  // Channel 5 is overwritten by the sample, its count and title included. The mask 1 << 4 below
  // selects that channel, and the loop needs 60 elements in both arrays.
  NPlotVal[5] = kN;
  GetMemVal(1 << 4);
  for (int k = 0; k < kN; ++k) {
    // The segment covers 5% to 45% of the X range, the curve starts at 55%, and its last point (k
    // = 59) falls just above 94%.
    XPl[5][k] = static_cast<float>(low + 0.55 * w + k * 0.4 * w / kN);
    // An X range of practically zero width gives a flat line, which avoids a division by zero.
    YPl[5][k] = static_cast<float>(std::fabs(w) > 1e-12 ? y0 + 0.1 * h * std::sin(k * 2 * M_PI / (0.4 * w)) : y0);
  }
  TitC[5] = LineFmtName(aLineFmt);
  DrawValues(5, tCurveType::ctCurve, aLineFmt, 1, aColor);
}

}  // namespace tarvik
