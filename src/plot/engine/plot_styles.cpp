/*
 * Turns line formats into pen widths and dash lengths for a given output, and holds the numbering
 * of line styles, the default channel colours and the per-thread plot settings. Widths are rounded
 * to whole pixels of the output through the shared rounding function, while dash lengths stay in
 * mm. Apart from the settings, the functions keep no state and can be called in any order.
 */
#include "plot/engine/plot_styles.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace tarvik {

namespace {
// Indexed by the numeric value of TLineFmt, so the order must follow the enum. A new format needs
// its name here as well as a higher kLineFmtCount, since an entry left out at the end would be a
// null pointer.
constexpr const char* kLineFmtNames[kLineFmtCount] = {
    "",          "Single",     "Double",     "Triple",      "FourP",       "SixP",        "DottedS",
    "DottedN",   "DottedL",    "DottedH",    "DotLineS",    "DotLineE",    "DotLineM",    "DotLineL",
    "MixtS",     "MixtL",      "DottedSDbl", "DottedNDbl",  "DottedNTrp",  "DottedHDbl",  "DotLineSDbl",
    "DotLineMDbl", "MixtSDbl", "MixtLDbl",   "Custom"};
}  // namespace

int RoundEven(double x) {
  // Both tests are negated so that the cast below never sees a value an int cannot hold. NaN fails
  // the first comparison and gives INT_MAX.
  if (!(x < static_cast<double>(INT_MAX)) ) return INT_MAX;
  if (!(x > static_cast<double>(INT_MIN))) return INT_MIN;
  // For example 2.5 gives 2 and 3.5 gives 4.
  return static_cast<int>(std::nearbyint(x));  // the default rounding mode rounds halves to even
}

std::string LineFmtName(TLineFmt aLineFmt) {
  const int i = static_cast<int>(aLineFmt);
  return (i >= 0 && i < kLineFmtCount) ? kLineFmtNames[i] : "";
}

TLineFmt GetLineFmt(int aNoLineFmt) {
  switch (aNoLineFmt) {
    case 0: return TLineFmt::lfSingle;
    case 1: return TLineFmt::lfDouble;
    case 2: return TLineFmt::lfTriple;
    case 3: return TLineFmt::lfDottedS;
    case 4: return TLineFmt::lfDottedH;
    case 5: return TLineFmt::lfDotLineS;
    case 6: return TLineFmt::lfDotLineL;
    case 7: return TLineFmt::lfDottedN;
    case 8: return TLineFmt::lfDottedL;
    case 11: return TLineFmt::lfMixtS;
    case 12: return TLineFmt::lfMixtL;
    // Unassigned numbers such as 9 and 10, and the -1 of GetNoLineFmt, end up as a single line.
    default: return TLineFmt::lfSingle;
  }
}

// Not a strict inverse of GetLineFmt: lfDotLineM gives 6, which reads back as lfDotLineL, and
// lfCustom gives 1, which reads back as lfDouble.
int GetNoLineFmt(TLineFmt f) {
  switch (f) {
    case TLineFmt::lfSingle: return 0;
    case TLineFmt::lfDouble:
    case TLineFmt::lfCustom: return 1;
    case TLineFmt::lfTriple: return 2;
    case TLineFmt::lfDottedS: return 3;
    case TLineFmt::lfDottedH: return 4;
    case TLineFmt::lfDotLineS: return 5;
    case TLineFmt::lfDotLineM:
    case TLineFmt::lfDotLineL: return 6;
    case TLineFmt::lfDottedN: return 7;
    case TLineFmt::lfDottedL: return 8;
    case TLineFmt::lfMixtS: return 11;
    case TLineFmt::lfMixtL: return 12;
    default: return -1;
  }
}

TLineFmtRec LineFmtRecFor(TLineFmt f, double p, double a, const TLineFmtRec& custom) {
  // The custom record is returned as it is, scaled by neither pixel size.
  if (f == TLineFmt::lfCustom) return custom;
  // Converts mm to output pixels, with a floor that keeps the wider formats distinct on coarse
  // pixels. With p = 25.4 / 600, 0.26 mm is about 6.14 pixels and gives 6.
  auto w = [p](double mm, int floor) { return std::max(RoundEven(mm / p), floor); };
  const int w1 = w(0.26, 1), w2 = w(0.52, 2), w3 = w(0.78, 3), w4 = w(1.04, 4), w6 = w(1.56, 4);
  TLineFmtRec r;
  // Formats that skip this call keep an all-zero pattern, which means a solid line.
  auto pat = [&r, a](double d1, double g1, double d2 = 0, double g2 = 0) { r.Trait = {d1 * a, g1 * a, d2 * a, g2 * a}; };
  switch (f) {
    case TLineFmt::lfNone:
    case TLineFmt::lfSingle: r.WidthPix = w1; break;
    case TLineFmt::lfDouble: r.WidthPix = w2; break;
    case TLineFmt::lfTriple: r.WidthPix = w3; break;
    case TLineFmt::lfFourP: r.WidthPix = w4; break;
    case TLineFmt::lfSixP: r.WidthPix = w6; break;
    case TLineFmt::lfDottedS: r.WidthPix = w1; pat(2, 2); break;
    case TLineFmt::lfDottedN: r.WidthPix = w1; pat(2, 4); break;
    case TLineFmt::lfDottedL: r.WidthPix = w1; pat(2, 6); break;
    case TLineFmt::lfDottedH: r.WidthPix = w1; pat(4, 4); break;
    case TLineFmt::lfDotLineS: r.WidthPix = w1; pat(6, 2); break;
    case TLineFmt::lfDotLineE: r.WidthPix = w1; pat(6, 4); break;
    case TLineFmt::lfDotLineM: r.WidthPix = w1; pat(8, 3); break;
    case TLineFmt::lfDotLineL: r.WidthPix = w1; pat(10, 3); break;
    case TLineFmt::lfMixtS: r.WidthPix = w1; pat(6, 3, 2, 3); break;
    case TLineFmt::lfMixtL: r.WidthPix = w1; pat(10, 3, 2, 3); break;
    case TLineFmt::lfDottedSDbl: r.WidthPix = w2; pat(2, 2); break;
    case TLineFmt::lfDottedNDbl: r.WidthPix = w2; pat(2, 4); break;
    case TLineFmt::lfDottedNTrp: r.WidthPix = w3; pat(2, 4); break;
    case TLineFmt::lfDottedHDbl: r.WidthPix = w2; pat(4, 4); break;
    case TLineFmt::lfDotLineSDbl: r.WidthPix = w2; pat(6, 2); break;
    case TLineFmt::lfDotLineMDbl: r.WidthPix = w2; pat(8, 3); break;
    case TLineFmt::lfMixtSDbl: r.WidthPix = w2; pat(6, 3, 2, 3); break;
    case TLineFmt::lfMixtLDbl: r.WidthPix = w2; pat(10, 3, 2, 3); break;
    case TLineFmt::lfCustom: break;
  }
  return r;
}

TColorTable DefaultColorTable() {
  TColorTable t{};
  // rows: channel; columns: palette 1..5
  const TPlotColor v[6][5] = {
      {0x000000, 0x000000, 0x000000, 0x000000, 0x000000},
      {0x000080, 0x0000FF, 0xFFFF00, 0x000000, 0x000080},
      {0x008000, 0xFF0000, 0x0000FF, 0xC0C0C0, 0x6000CC},
      {0xFF0080, 0x00FF00, 0x00FFFF, 0x808080, 0x00B000},
      {0x800000, 0xFF00FF, 0xFF0000, 0xE2E2E2, 0xCD0000},
      {0x808080, 0xFFFF00, 0x008000, 0xFFFFFF, 0x808080}};
  for (int c = 0; c < 6; ++c)
    for (int p = 1; p <= 5; ++p) t[c][p] = v[c][p - 1];
  return t;
}

TPlotSettings& PlotSettings() {
  // Each thread starts from the defaults and sees only its own changes, so a worker thread must
  // set its values itself.
  thread_local TPlotSettings settings;
  return settings;
}

}  // namespace tarvik
