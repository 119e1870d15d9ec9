#pragma once
// Text styles, line formats and channel palettes of the plot engine.
#include <array>
#include <cstdint>
#include <string>

#include "plot/engine/canvas.h"

namespace tarvik {

// How a text is written: font, direction and anchoring on its page position.
struct TStyleText {
  bool InitT = true;     // the curve plot places the style at each paint; false keeps the caller's settings
  double X = 0;          // anchor on the page in mm, Y upwards; used when a text call gives no position
  double Y = 0;
  std::string Font = "Arial";
  int Dir = 0;           // degrees, counter-clockwise
  int Size = 10;
  bool Gras = false;     // bold
  bool Italic = false;
  int PosHor = 1;        // 0 the text begins at X, 1 centred on X, 2 ends at X
  int PosVer = 1;        // 0 bottom at Y, 1 centred on Y, 2 top at Y
  int64_t Color = -1;    // text colour; -1 keeps the canvas font colour
};

inline void InitStyleText(TStyleText& style) { style = TStyleText{}; }

// The line formats; their widths and dash patterns come from GetLineFmtRec for the plot's pixel size.
enum class TLineFmt : uint8_t {
  lfNone, lfSingle, lfDouble, lfTriple, lfFourP, lfSixP, lfDottedS, lfDottedN, lfDottedL, lfDottedH,
  lfDotLineS, lfDotLineE, lfDotLineM, lfDotLineL, lfMixtS, lfMixtL, lfDottedSDbl, lfDottedNDbl, lfDottedNTrp,
  lfDottedHDbl, lfDotLineSDbl, lfDotLineMDbl, lfMixtSDbl, lfMixtLDbl, lfCustom
};
inline constexpr int kLineFmtCount = 25;

// Pen width in pixels and the dash pattern in mm: dash, gap, dash, gap; all zero for a solid line.
struct TLineFmtRec {
  int WidthPix = 0;
  std::array<double, 4> Trait{};
  bool operator==(const TLineFmtRec&) const = default;
};

// The value's name without its prefix ("Single", "DottedS", "Custom"); empty for lfNone.
std::string LineFmtName(TLineFmt aLineFmt);

// Line-style numbers used when printing without colours.
TLineFmt GetLineFmt(int aNoLineFmt);
int GetNoLineFmt(TLineFmt aLineFmt);

// The record of a format for a pixel size dimPix (mm); dashes are multiples of the screen pixel size
// screenPixDim whatever the output, so that a pattern keeps its look in mm. custom is the record of lfCustom.
TLineFmtRec LineFmtRecFor(TLineFmt aLineFmt, double dimPix, double screenPixDim, const TLineFmtRec& custom);

// Channel colours 0..5 of the palettes 1..5 (palette 4: grey levels for printing without colours).
using TColorTable = std::array<std::array<TPlotColor, 6>, 6>;  // [channel][palette], palette index 0 unused
TColorTable DefaultColorTable();

// Settings the plots share: screen and reference pixel sizes, default size and background.
struct TPlotSettings {
  TPlotColor PlotBackColor = kClWhite;
  int DefaultPlotWidth = 640;
  int DefaultPlotHeight = 480;
  double RefPixelSize = 0.2646;        // mm
  double ScreenPixDim = 25.4 / 96.0;   // mm per pixel of the screen
  double ScreenScale = 1.0;            // magnification of screen units
  bool DebugMode = false;
};
// The calling thread's plot settings (plots are drawn in one thread; tests change them locally).
TPlotSettings& PlotSettings();

// Rounding of the plot engine: to the nearest integer, halves to the even neighbour.
int RoundEven(double x);
// Truncation toward zero.
inline long long TruncZ(double x) { return static_cast<long long>(x); }

}  // namespace tarvik
