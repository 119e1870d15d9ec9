/*
 * Draws the monthly bar charts of the three pre-sizing models. A Paint first runs the base
 * class's, stops if there is no canvas or X axis, and reads the model afresh into its channels
 * through PresizingFill. The filling has to come before PresizingFrame, because the upper bound of
 * the Y axis is taken from the largest stored value; the frame and then the bars follow. The grid
 * and stand-alone plots share PresizingBars, while the pumping plot draws its own bars because one
 * of them uses the right-hand axis.
 */
#include "plot/presizing/presizing_plots.h"

#include <algorithm>
#include <array>
#include <functional>

#include "plot/engine/plot_axis.h"
#include "tools/presizing/dimens_grid.h"
#include "tools/presizing/dimens_isole.h"
#include "tools/presizing/dimens_pump.h"
#include "util/core/texts.h"
#include "util/text/dates.h"
#include "util/text/number_format.h"
#include "util/text/units.h"

namespace tarvik {

namespace {

// Index 0 is a filler, so that 1 to 12 index their month directly and 13 the year. February has 28
// days, and the twelve months add up to the 365 of position 13.
constexpr int kPresizingDays[14] = {0, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31, 365};

// One channel of the 13 positions, from a value of the position (1..13).
void PresizingFill(TPlotCourbe& p, int aChannel, const std::function<double(int)>& aValue) {
  const size_t c = static_cast<size_t>(aChannel);
  p.NPlotVal[c] = 13;
  p.CheckMemVal(aChannel);
  for (int k = 0; k < 13; ++k) {
    // X runs from 0 to 12 while aValue is asked for 1 to 13, so index and position differ by one
    // here.
    p.XPl[c][static_cast<size_t>(k)] = static_cast<float>(k);
    p.YPl[c][static_cast<size_t>(k)] = static_cast<float>(aValue(k + 1));
  }
}

// Starts from 0, so an empty channel or one of negative values gives 0.
double PresizingMax(const TPlotCourbe& p, int aChannel) {
  double m = 0;
  const size_t c = static_cast<size_t>(aChannel);
  for (int k = 0; k < p.NPlotVal[c]; ++k) m = std::max(m, static_cast<double>(p.YPl[c][static_cast<size_t>(k)]));
  return m;
}

// The frame of the months and the year: 7 mm below, the frame 11 mm shorter than the page.
void PresizingFrame(TPlotCourbe& p, bool aFixY, double aYMax, bool aRightAxis) {
  p.MargeY = 7;
  p.CadreY = p.PageY - 11;
  p.TitCDY = 4;
  if (aRightAxis) p.CadreX = p.PageX - 1.7 * p.MargeX;
  p.AxeX->SetCadre();
  p.AxeY->SetCadre();
  if (aRightAxis) p.AxeZ->SetCadre();
  // A months axis of 13 positions (the twelve months and the year) from the default date, so the bars stand
  // under month names.
  TDate fin = kDefaultDate;
  TDateAddMonths(fin, 13);
  (void)p.AxeX->SetAxeTime(tAxeType::atMonths, kDefaultDate, fin, false);
  // Without aFixY the Y bounds stay as they are, which is how the pumping plot keeps them from one
  // paint to the next.
  if (aFixY) {
    // From 0, with 15 % of room above the largest bar.
    p.AxeY->ValMin = p.AxeY->ValLow = 0;
    // A largest bar of 20 gives an axis up to 23. With no value above 0 the bound is 1, so that
    // the axis still has a range.
    p.AxeY->ValMax = p.AxeY->ValUp = aYMax > 0 ? 1.15 * aYMax : 1;
    p.AxeY->SetAxe = saValDiv | saSubDiv;
  }
}

// The bars side by side within 70 % of each position, and the dotted line setting the year apart.
void PresizingBars(TPlotCourbe& p, std::initializer_list<int> aColours) {
  p.SetDebBin(1, 0.7, 0, 1, 1);
  int c = 1;
  for (int colour : aColours) {
    // c advances for a channel without values too, so a colour stays tied to its channel number.
    // With three of the grid plot's channels drawn, the last two colours are passed over.
    if (p.NPlotVal[static_cast<size_t>(c)] > 0)
      p.DrawValues(c, tCurveType::ctHisto, TLineFmt::lfSingle, 0, p.ColorPlotPr(colour, 1));
    ++c;
  }
  p.DrawDroiteP(100000, 12, TLineFmt::lfDottedN, kClBlack);
}

// The title brings its own spacing before the number, and aYear must already be in aUnit: nothing
// is converted here.
std::string PresizingLegend(const std::string& aTitle, double aYear, const std::string& aUnit) {
  return aTitle + ReStrN(aYear, 1) + " " + aUnit;
}

}  // namespace

// A position out of range is clamped: 0 gives January's 31 and 20 the year's 365.
int PresizingPlotDays(int aPos) { return kPresizingDays[std::clamp(aPos, 1, 13)]; }

// ---- Grid ----

TDimensGridPlot::TDimensGridPlot(TDimensGrid& aModel, int aNoPlot, tPlotMode aPlotMode)
    : TPlotCourbe(aPlotMode, false), DimensGrid(aModel), NoPlot(std::clamp(aNoPlot, 1, 2)) {
  for (int c = 1; c <= 5; ++c) NPlotVal[static_cast<size_t>(c)] = 13;
  GetMemVal(5);
}

void TDimensGridPlot::Paint() {
  TPlotCourbe::Paint();
  if (!Canvas || !AxeX) return;
  // Clears what the previous paint left, so that a channel since switched off in the model shows
  // neither bars nor a legend.
  for (int c = 1; c <= 5; ++c) NPlotVal[static_cast<size_t>(c)] = 0, TitC[static_cast<size_t>(c)].clear();
  const TMeteoMens& met = DimensGrid.Meteo;
  NDrawn = 0;
  auto channel = [&](const std::function<double(int)>& mj, const std::string& title, const std::string& unit) {
    // Daily means of the month's (the year's) MJ.
    auto perDay = [&](int pos) { return mj(pos) / (3.6 * kPresizingDays[pos]); };
    // The year decides whether a channel is drawn: 1314 MJ give 1314 / (3.6 * 365) = 1 kWh a day.
    // The negated comparison also turns away a NaN. Channels take the next free number, so a
    // skipped one leaves no gap.
    if (!(perDay(13) > 0) || NDrawn >= 5) return;
    ++NDrawn;
    PresizingFill(*this, NDrawn, perDay);
    TitC[static_cast<size_t>(NDrawn)] = PresizingLegend(title, perDay(13), unit);
  };
  if (NoPlot == 1) {
    const std::string unit = TUnits::UName(uikWh_m2_d, true);
    AxeY->Title = T("Irradiation") + " " + unit;
    const TGeoSite& site = DimensGrid.Site;
    channel(
        [&](int pos) {
          // The year of the site's global irradiation is summed here from its months, whereas the
          // other stages get theirs from met.Global.
          if (pos <= 12) return site.GlobalM[static_cast<size_t>(pos)];
          double s = 0;
          for (int m = 1; m <= 12; ++m) s += site.GlobalM[static_cast<size_t>(m)];
          return s;
        },
        "Global horizontal   ", unit);
    // met.Global counts from 0, so position 13 asks for index 12. st is captured by value because
    // the returned function outlives this call.
    auto stage = [&](int st) { return [&met, st](int pos) { return met.Global(st, pos - 1); }; };
    // Stages 2, 4 and 5 depend on their TypeCalcul switch; stage 3, the tilted plane, does not.
    if (met.TypeCalcul[2]) channel(stage(2), "Horizontal with horizon   ", unit);
    channel(stage(3), "Global on tilted plane   ", unit);
    if (met.TypeCalcul[4]) channel(stage(4), "With Sheds shading   ", unit);
    if (met.TypeCalcul[5]) channel(stage(5), "With Sun-shields shading   ", unit);
  } else {
    const std::string unit = TUnits::UName(uikWh_d, true);
    AxeY->Title = T("Energy") + " " + unit;
    // The empty title is a placeholder: the legend is replaced below by the yearly total.
    channel([&](int pos) { return DimensGrid.EOutOndul[static_cast<size_t>(pos)]; }, "", unit);
    if (NDrawn > 0) {
      // In MJ, so the limit of 3600000 is a million kWh: 1800000 is written as 500000 kWh a year,
      // 7200000 as 2000.0 MWh.
      const double y = DimensGrid.EOutOndul[13];
      TitC[1] = T("SystemOutputEnergy") + "   " +
                (y < 3600000 ? ReStrN(y / 3.6, 0) + " kWh/year" : ReStrN(y / 3600, 1) + " MWh/year");
    }
  }
  double yMax = 0;
  for (int c = 1; c <= NDrawn; ++c) yMax = std::max(yMax, PresizingMax(*this, c));
  NCurves = NDrawn;
  PresizingFrame(*this, true, yMax, false);
  DrawFrame(0, true, true, true, true, false);
  PresizingBars(*this, {1, 2, 3, 4, 5});
}

// ---- Stand-alone ----

TDimensIsolePlot::TDimensIsolePlot(TDimensIsole& aModel, int aNoPlot, tPlotMode aPlotMode)
    : TPlotCourbe(aPlotMode, false), DimensIsole(aModel), NoPlot(std::clamp(aNoPlot, 1, 2)) {
  NPlotVal[1] = NPlotVal[2] = 13;
  GetMemVal(2);
}

void TDimensIsolePlot::Paint() {
  TPlotCourbe::Paint();
  if (!Canvas || !AxeX) return;
  const TDimensIsole& m = DimensIsole;
  auto at = [](const TDimensIsole::TMonthly& a, int pos) { return a[static_cast<size_t>(pos)]; };
  if (NoPlot == 1) {
    const std::string unit = TUnits::UName(uikWh_d, true);
    AxeY->Title = T("Energy") + " " + unit;
    auto daily = [&](const TDimensIsole::TMonthly& a) {
      return [&a, &at](int pos) { return at(a, pos) / (3.6 * kPresizingDays[pos]); };
    };
    PresizingFill(*this, 1, daily(m.EOutChamp));
    PresizingFill(*this, 2, daily(m.EDemande));
    TitC[1] = PresizingLegend(T("E_Avail") + "   ", daily(m.EOutChamp)(13), unit);
    TitC[2] = PresizingLegend(T("UsersNeeds") + "   ", daily(m.EDemande)(13), unit);
  } else {
    const std::string pct = TUnits::UName(uiPCent, true);
    AxeY->Title = pct;
    // The mean state of charge is a fraction, so it is scaled to percent and not divided by days.
    PresizingFill(*this, 1, [&](int pos) { return at(m.SOCMoyen, pos) * 100; });
    // The loss of load is held in days: 3.1 days in January are 3.1 * 100 / 31 = 10 %.
    PresizingFill(*this, 2, [&](int pos) { return at(m.TLossLoad, pos) * 100 / kPresizingDays[pos]; });
    TitC[1] = PresizingLegend(T("AverageSOCOfBatteries") + "   ", at(m.SOCMoyen, 13) * 100, "%");
    TitC[2] = PresizingLegend(T("Pr_LOL") + "    ", at(m.TLossLoad, 13) * 100 / 365, "%");
  }
  NCurves = 2;
  PresizingFrame(*this, true, std::max(PresizingMax(*this, 1), PresizingMax(*this, 2)), false);
  DrawFrame(0, true, true, true, true, false);
  // The state of charge takes the second colour and the loss of load the first.
  if (NoPlot == 1) PresizingBars(*this, {1, 2});
  else PresizingBars(*this, {2, 1});
}

// ---- Pumping ----

TDimensPumpPlot::TDimensPumpPlot(TDimensPump& aModel, int aNoPlot, tPlotMode aPlotMode)
    : TPlotCourbe(aPlotMode, false), DimensPump(aModel), NoPlot(std::clamp(aNoPlot, 1, 2)) {
  NPlotVal[1] = NPlotVal[2] = NPlotVal[3] = 13;
  GetMemVal(3);
}

void TDimensPumpPlot::Paint() {
  TPlotCourbe::Paint();
  if (!Canvas || !AxeX) return;
  const TDimensPump& m = DimensPump;
  auto at = [](const TDimensIsole::TMonthly& a, int pos) { return a[static_cast<size_t>(pos)]; };
  // The axes take their bounds from the values only while they ask for it; later paints keep them.
  const bool scaleY = AxeY->SetAxe != 0, scaleZ = AxeZ->SetAxe != 0;
  if (NoPlot == 1) {
    const std::string unit = TUnits::UName(uikWh_d, true), water = TUnits::UName(uim3_day, true);
    AxeY->Title = T("Energy") + " " + unit;
    AxeZ->Title = T("WaterNeeds") + " [" + water + "]";
    auto daily = [&](const TDimensIsole::TMonthly& a) {
      return [&a, &at](int pos) { return at(a, pos) / (3.6 * kPresizingDays[pos]); };
    };
    PresizingFill(*this, 1, daily(m.EOutChamp));
    PresizingFill(*this, 2, daily(m.EDemande));
    // Water is held in m³ per period, so just the days divide it and not the 3.6 of the energies:
    // 310 m³ in January are 10 a day.
    PresizingFill(*this, 3, [&](int pos) { return at(m.WDemande, pos) / kPresizingDays[pos]; });
    TitC[1] = PresizingLegend(T("E_Avail") + "  ", daily(m.EOutChamp)(13), unit);
    TitC[2] = PresizingLegend(T("EnergyNeeds") + "  ", daily(m.EDemande)(13), unit);
    TitC[3] = PresizingLegend(T("WaterNeeds") + "  ", at(m.WDemande, 13) / 365, water);
    NCurves = 3;
  } else {
    AxeY->Title = T("Percentage");
    // Empties the third channel, which the constructor filled to 13 positions and which this kind
    // does not use.
    NPlotVal[3] = 0;
    PresizingFill(*this, 1, [&](int pos) { return at(m.SOCMoyen, pos) * 100; });
    // Here TLossLoad is a fraction already, unlike the stand-alone model's, which is in days;
    // dividing by the days would be wrong.
    PresizingFill(*this, 2, [&](int pos) { return at(m.TLossLoad, pos) * 100; });
    TitC[1] = PresizingLegend(T("AverageTankFillingState") + "  ", at(m.SOCMoyen, 13) * 100, "%");
    TitC[2] = PresizingLegend(T("W_Miss") + "  ", at(m.TLossLoad, 13) * 100, "%");
    TitC[3].clear();
    NCurves = 2;
  }
  // The water channel is left out of the maximum, since it has its own scale on the right-hand
  // axis.
  PresizingFrame(*this, scaleY, std::max(PresizingMax(*this, 1), PresizingMax(*this, 2)), NoPlot == 1);
  if (NoPlot == 1 && scaleZ) {
    AxeZ->ValMin = AxeZ->ValLow = 0;
    const double z = PresizingMax(*this, 3);
    AxeZ->ValMax = AxeZ->ValUp = z > 0 ? 1.15 * z : 1;
    AxeZ->SetAxe = saValDiv | saSubDiv;
  }
  DrawFrame(ScaleUpDowns, true, true, true, NoPlot != 1, NoPlot == 1);
  // Repeats the steps of PresizingBars by hand, because the third channel must be drawn between
  // two axis swaps.
  SetDebBin(1, 0.7, 0, 1, 1);
  if (NoPlot == 1) {
    DrawValues(1, tCurveType::ctHisto, TLineFmt::lfSingle, 0, ColorPlotPr(1, 1));
    DrawValues(2, tCurveType::ctHisto, TLineFmt::lfSingle, 0, ColorPlotPr(2, 1));
    // The water needs against the right-hand axis.
    SwapPlotAxes(*this);
    DrawValues(3, tCurveType::ctHisto, TLineFmt::lfSingle, 0, ColorPlotPr(4, 1));
    // Swaps back, so that the dotted line and later paints find the axes in their usual places.
    SwapPlotAxes(*this);
  } else {
    // The colours are crossed as in the stand-alone plot: the filling takes the second and the
    // missing water the first.
    DrawValues(1, tCurveType::ctHisto, TLineFmt::lfSingle, 0, ColorPlotPr(2, 1));
    DrawValues(2, tCurveType::ctHisto, TLineFmt::lfSingle, 0, ColorPlotPr(1, 1));
  }
  DrawDroiteP(100000, 12, TLineFmt::lfDottedN, kClBlack);
  // After this paint the bounds stay, for the scale buttons of the result page.
  AxeY->SetAxe = 0;
  // The next paint reads these zeros into scaleY and scaleZ and then leaves the bounds alone. To
  // fit them to the values again, SetAxe must be non-zero by then.
  AxeZ->SetAxe = 0;
}

}  // namespace tarvik
