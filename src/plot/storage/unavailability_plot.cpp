#include "plot/storage/unavailability_plot.h"

#include <string>

#include "plot/engine/plot_axis.h"
#include "project/system/unavailability.h"
#include "simvars/var_simul.h"
#include "util/core/texts.h"
#include "util/text/dates.h"

namespace tarvik {

namespace {

// The longest month has 744 hours: channel 1 holds a month at a time.
constexpr int kMonthValues = 750;
constexpr TPlotColor kBlack = 0x000000;

void FixAxis(TPlotAxe& a, double aLow, double aUp, double aDiv, int aSubDiv) {
  a.ValMin = a.ValLow = aLow;
  a.ValMax = a.ValUp = aUp;
  a.ValExtMin = a.ValExtMax = 0;
  a.MainDiv = aDiv;
  a.NSubDiv = aSubDiv;
  a.SetAxe = 0;
}

}  // namespace

TUnavailabilityPlot::TUnavailabilityPlot(tPlotMode aPlotMode, const TUnavailability* aUnavail)
    : TPlotCourbe(aPlotMode, true), Unavail(aUnavail) {
  NPlotVal[1] = kMonthValues;
  GetMemVal(1);
}

void TUnavailabilityPlot::Paint() {
  TPlotCourbe::Paint();
  if (Canvas == nullptr || AxeX == nullptr || AxeY == nullptr) return;
  MargeX = 11;
  MargeY = 8;
  CadreY = 0.89 * PageY - 8;
  AxeX->SetCadre();
  AxeY->SetCadre();
  // The hours of a 31-day month, a division every three days; the days are numbered by the plot itself.
  FixAxis(*AxeX, 0, 744, 72, 3);
  AxeX->Title = T("DayOfMonth");
  AxeX->LabelSide[1] = tLabelSide::lsNone;
  // The day numbers take the place of the labels under the frame: the title goes below them, at the page's foot,
  // and the frame keeps its own margins (the month names and counts stand beside it).
  AxeX->TitleStyle.Y = HautTextmm(AxeX->Title, AxeX->TitleStyle) / 2 + 0.5;
  AutoFrameRoom = false;
  // One row per month, its name and count written by the plot.
  FixAxis(*AxeY, 0, 13.5, 1, 0);
  AxeY->Title.clear();
  AxeY->LabelSide[1] = AxeY->LabelSide[2] = tLabelSide::lsNone;
  AxeY->GradSide[1] = AxeY->GradSide[2] = tGradSide::gsNone;
  Tit1 = T("GridUnavailability", toCapital);
  (void)DrawFrame(0, true, true, true, true, false, TAspectRatioMode::arCenter);

  TStyleText day = TextG;
  day.PosHor = 1;
  day.PosVer = 2;
  for (int d = 1; d <= 31; ++d) {
    if (d % 2 == 1) TextOutmm(AxeX->ValObj((d - 0.5) * 24), MargeY - 2, std::to_string(d), day);
    DrawDroiteP(100000, 24.0 * d, TLineFmt::lfDottedN, kBlack);
  }
  const bool values = Unavail != nullptr && Unavail->NHourValues() > 0;
  TStyleText name = TextG, count = TextG;
  name.PosHor = 0;
  count.PosHor = 2;
  for (int m = 1; m <= 12; ++m) {
    const double y = AxeY->ValObj(13.4 - m);
    TextOutmm(2, y, MonthName(m, 3, true), name);
    TextOutmm(PageX - 2, y, std::to_string(values ? Unavail->NHoursUnavail(m) : 0) + " H", count);
  }
  // The months of the year of the hourly values (leap years counted), hour after hour from the year's first.
  const int n = values ? Unavail->NHourValues() : 0;
  const int yearByte = values ? Unavail->HourlyVal->DateDebut.Year : 90;
  int hour = 0;
  for (int m = 1; m <= 12; ++m) {
    NPlotVal[1] = 0;
    const int hours = MonthLength(yearByte, m) * 24;
    for (int k = 1; k <= hours; ++k) {
      ++hour;
      const double v = hour <= n ? Unavail->HourValue(hour) : 1.0;
      AddValue(1, k - 1, 13 - m + 0.6 * v);
    }
    DrawValues(1, tCurveType::ctCurve, TLineFmt::lfDouble, 0, kBlack);
  }
}

}  // namespace tarvik
