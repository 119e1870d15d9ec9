/*
 * Draws the bifacial model's monthly results and their year as thirteen stacked bars. The sums are
 * only read here, so the model's year has to be calculated before the paint. Each paint fills two
 * channels with the values of the chosen kind, builds the legend from the yearly sums, fits the Y
 * axis to the data, and draws the frame and then the bars. The kind and the size are plain fields
 * read at each paint, so a change shows at the next one.
 */
#include "plot/bifacial/bifacial_month_plot.h"

#include <algorithm>
#include <cmath>

#include "project/bifacial/bifacial.h"
#include "util/core/texts.h"
#include "util/text/dates.h"
#include "util/text/number_format.h"
#include "util/text/units.h"

namespace tarvik {

namespace {
constexpr TPlotColor BmpRgb(int r, int g, int b) { return static_cast<TPlotColor>(r | (g << 8) | (b << 16)); }
// A divisor near 0, as for a month without irradiation, gives 0 instead of an infinite bar.
double BmpRatio(double a, double b) { return std::fabs(b) > 1e-9 ? a / b : 0.0; }
}  // namespace

TBiFacialMonthPlot::TBiFacialMonthPlot(TBiFacial& aBiFacial, tPlotMode aPlotMode)
    : TPlotCourbe(aPlotMode, true), BiFacial(aBiFacial) {
  InitDimPlot();
}

void TBiFacialMonthPlot::Paint() {
  TPlotCourbe::Paint();
  if (Canvas == nullptr) return;
  const TBiFacial& b = BiFacial;
  AxeX->TitleStyle.Size = SmallPlot ? kBifiSmallTitleSize : TStyleText{}.Size;
  if (SmallPlot) {
    MargeX = 11, MargeY = 10;
    CadreX = PageX - MargeX - 2, CadreY = PageY - MargeY - 2;
  }
  for (int ch = 1; ch <= 3; ++ch) {
    XPl[ch].assign(13, 0.0f);
    YPl[ch].assign(13, 0.0f);
    NPlotVal[ch] = 0;
    TitC[ch].clear();
  }
  const std::string kwh = TUnits::UName(uikWh_m2);
  TPlotColor c1 = BmpRgb(0x80, 0xFF, 0x80), c2 = c1;
  bool known = true;
  // The model's sums are indexed from 1, with the year at 13, while the channels' arrays start at
  // 0; hence k on one side and k - 1 on the other.
  for (int i = 1; i <= 13; ++i) {
    const size_t k = static_cast<size_t>(i);
    const bool year = i == 13;
    double v1 = 0, v2 = 0;
    switch (PlotKind) {
      case TBiFacialPlotKind::bpGlobGndMonthly:
        // The ground's global already contains its diffuse part, so it serves directly as the top
        // of the stacked bar.
        v1 = b.DiffGndMonth[k], v2 = b.GlobGndMonth[k];
        // The year's sum is brought to a monthly mean to fit the scale of the other bars: 1200 is
        // drawn as 100. The factor kinds need no such division, as both terms of their ratio are
        // yearly sums.
        if (year) v1 /= 12, v2 /= 12;
        break;
      case TBiFacialPlotKind::bpGlobGndFactorMonthly:
        v1 = BmpRatio(b.DiffGndMonth[k], b.GlobHorMonth[k]), v2 = BmpRatio(b.GlobGndMonth[k], b.GlobHorMonth[k]);
        break;
      case TBiFacialPlotKind::bpGlobBakMonthly:
        // On the rear side the two sums are separate parts, sky and reflected, so they are added
        // here: parts of 3 and 9 give a first value of 3 and a second of 12.
        v1 = b.DiffBackMonth[k], v2 = b.DiffBackMonth[k] + b.GlobBackMonth[k];
        if (year) v1 /= 12, v2 /= 12;
        break;
      case TBiFacialPlotKind::bpGlobBakFactorMonthly:
        v1 = BmpRatio(b.DiffBackMonth[k], b.GlobIncMonth[k]);
        v2 = v1 + BmpRatio(b.GlobBackMonth[k], b.GlobIncMonth[k]);
        break;
      default:
        // Any other kind leaves all the values at 0, and the flag selects the plain bars at the
        // end.
        known = false;
        break;
    }
    // The bars centred on the months, the year beside them.
    XPl[1][k - 1] = XPl[2][k - 1] = static_cast<float>(i - 0.5);
    YPl[1][k - 1] = static_cast<float>(v1);
    YPl[2][k - 1] = static_cast<float>(v2);
  }
  NPlotVal[1] = NPlotVal[2] = 13;
  // The legend gives the full sums of the year, not the mean that the thirteenth bar shows: 1200
  // in the legend goes with a bar of 100.
  const double hor = b.GlobHorMonth[13], inc = b.GlobIncMonth[13];
  switch (PlotKind) {
    case TBiFacialPlotKind::bpGlobGndMonthly:
      AxeY->Title = T("IrradiationOnGround");
      TitC[1] = T("DiffuseOnGround") + " " + ReStr(b.DiffGndMonth[13], 0, 0) + " " + kwh;
      // The beam is what remains of the ground's global without its diffuse; no separate sum of it
      // is read.
      TitC[2] = T("BeamOnGround") + " " + ReStr(b.GlobGndMonth[13] - b.DiffGndMonth[13], 0, 0) + " " + kwh;
      c1 = BmpRgb(0xC2, 0xDA, 0xFF), c2 = BmpRgb(0xFF, 0xFF, 0x00);
      break;
    case TBiFacialPlotKind::bpGlobGndFactorMonthly:
      AxeY->Title = T("FractionOnGround");
      TitC[1] = T("DiffuseFraction") + " " + ReStr(100 * BmpRatio(b.DiffGndMonth[13], hor), 0, 1) + " %";
      TitC[2] = T("BeamFraction") + " " + ReStr(100 * BmpRatio(b.GlobGndMonth[13] - b.DiffGndMonth[13], hor), 0, 1) + " %";
      c1 = BmpRgb(0xC0, 0xC0, 0xFF), c2 = BmpRgb(0xFF, 0xFF, 0x80);
      break;
    case TBiFacialPlotKind::bpGlobBakMonthly:
      AxeY->Title = T("IrradRearSide") + " " + TUnits::UName(uikWh_m2_m, true);
      TitC[1] = T("FromSkyOnBack") + " " + ReStr(b.DiffBackMonth[13], 0, 0) + " " + kwh;
      TitC[2] = T("ReflectedOnBack") + " " + ReStr(b.GlobBackMonth[13], 0, 0) + " " + kwh;
      c1 = BmpRgb(0x00, 0xB0, 0x00), c2 = BmpRgb(0x00, 0xFF, 0x00);
      break;
    case TBiFacialPlotKind::bpGlobBakFactorMonthly:
      AxeY->Title = T("FractionGlobBack_GlobInc");
      TitC[1] = T("FromSkyOnBack") + " " + ReStr(100 * BmpRatio(b.DiffBackMonth[13], inc), 0, 1) + " " + T("PerCentOfGlobInc");
      TitC[2] = T("ReflectedOnBack") + " " + ReStr(100 * BmpRatio(b.GlobBackMonth[13], inc), 0, 1) + " " + T("PerCentOfGlobInc");
      c1 = BmpRgb(0x00, 0xB0, 0x00), c2 = BmpRgb(0x80, 0xFF, 0x80);
      break;
    default:
      break;
  }
  // X: months over 13 bars; Y from 0 to the data extended by 20 %.
  TDate end = kDefaultDate;
  // Thirteen months, not twelve, so that the year's bar has its own place on the axis.
  TDateAddMonths(end, 13);
  AxeX->SetAxeTime(tAxeType::atMonths, kDefaultDate, end, false);
  double top = 0;
  for (int i = 0; i < 13; ++i) top = std::max({top, static_cast<double>(YPl[1][static_cast<size_t>(i)]),
                                              static_cast<double>(YPl[2][static_cast<size_t>(i)])});
  AxeY->ValMin = 0;
  // Without data the axis goes to 1, so that it never has a zero length; a highest bar of 150
  // gives 180.
  AxeY->ValMax = top > 0 ? 1.2 * top : 1;
  AxeY->SetAxe = 60 & ~1;
  LegendPlacedByPlot = true;  // at the frame's top left, below
  DrawFrame(0, true, true, true, true, false);
  SetDebBin(1, 0.7, 1, 1, 1);
  TextTitC.X = MargeX + 4;
  TextTitC.Y = MargeY + CadreY - 8;
  ClipAxes = 15;
  if (known) {
    // The second channel holds the running total and not the second part, which is why both are
    // drawn as cumulated bars, the lower part first.
    DrawValues(1, tCurveType::ctHistoCumul, TLineFmt::lfSingle, 0, c1);
    DrawValues(2, tCurveType::ctHistoCumul, TLineFmt::lfSingle, 0, c2);
  } else {
    TitC[1].clear();
    DrawValues(1, tCurveType::ctHisto, TLineFmt::lfSingle, 0, BmpRgb(0x80, 0xFF, 0x80));
  }
  ClipAxes = 0;
}

}  // namespace tarvik
