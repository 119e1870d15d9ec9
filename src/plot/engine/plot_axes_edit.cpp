/*
 * Carries the axes dialog's edits straight into the two axes of the plot it refers to, and keeps
 * the numbers of divisions in step with them. Open reads the counts and grid flags from the axes;
 * a later change of a value is followed by StoreValues, which recomputes what depends on it. The
 * step methods end in that same call, while SetDefault leaves the work to the axis's own scaling.
 */
#include "plot/engine/plot_axes_edit.h"

#include <algorithm>
#include <cmath>

#include "plot/engine/curve_plot.h"
#include "util/text/number_format.h"

namespace tarvik {

namespace {

int PlotAxesLabelDecimals(const TPlotAxe& aAxe) {
  return std::min(4, std::max(SignifDecimals(aAxe.ValMin, 3, 4), SignifDecimals(aAxe.ValMax, 3, 4)));
}

}  // namespace

// Axis dereferences both pointers without a test, so a plot lacking either axis is initialised
// first.
TPlotAxesEdit::TPlotAxesEdit(TPlotCourbe& aPlot) : fPlot(aPlot) {
  if (!fPlot.AxeX || !fPlot.AxeY) fPlot.InitDimPlot();
}

TPlotAxe& TPlotAxesEdit::Axis(tPlotAxisId aAxis) const {
  return aAxis == tPlotAxisId::X ? *fPlot.AxeX : *fPlot.AxeY;
}

bool TPlotAxesEdit::IsLog(tPlotAxisId aAxis) const {
  return Axis(aAxis).AxeType() == (aAxis == tPlotAxisId::X ? tAxeType::atLogHor : tAxeType::atLogVert);
}

bool TPlotAxesEdit::AxisEditable(tPlotAxisId aAxis) const {
  // A plot that scales its X axis itself (any automatic element) keeps it so.
  return aAxis == tPlotAxisId::Y || fPlot.AxeX->SetAxe == 0;
}

// A range of 0 to 50 with a division of 10 counts 5. The zero test comes first because the
// division is the divisor.
void TPlotAxesEdit::UpdateNDiv(tPlotAxisId aAxis) {
  const TPlotAxe& a = Axis(aAxis);
  NDiv(aAxis) = std::fabs(a.MainDiv) < 1e-9 || IsLog(aAxis)
                    ? 1
                    : std::max(1, static_cast<int>(std::lround((a.ValUp - a.ValLow) / a.MainDiv)));
}

void TPlotAxesEdit::Open() {
  fPlot.XNDecMLabel = PlotAxesLabelDecimals(*fPlot.AxeX);
  fPlot.YNDecMLabel = PlotAxesLabelDecimals(*fPlot.AxeY);
  UpdateNDiv(tPlotAxisId::X);
  UpdateNDiv(tPlotAxisId::Y);
  GrilleXOpt = fPlot.AxeX->GridStyle != TLineFmt::lfNone;
  GrilleYOpt = fPlot.AxeY->GridStyle != TLineFmt::lfNone;
}

void TPlotAxesEdit::StoreValues(tPlotAxisId aAxis, tPlotAxesSender aSender) {
  if (IsLog(aAxis)) return;
  TPlotAxe& a = Axis(aAxis);
  int& n = NDiv(aAxis);
  switch (aSender) {
    case tPlotAxesSender::Extremity: {
      const double div = a.MainDiv;
      // SetValDiv leaves a fixed, non-zero division alone; the count then stays as the caller left
      // it.
      a.SetValDiv();
      // The count shown is the range over the division: a division recomputed here would leave it stale.
      if (a.MainDiv != div) UpdateNDiv(aAxis);
      break;
    }
    case tPlotAxesSender::MainDiv:
      if (std::fabs(a.MainDiv) > 1e-9) {
        // From 0 to 47 by 20 gives 2, which is below 3, so the upper end moves to 40. A count from
        // 3 to NDivMax leaves the end where it is.
        n = static_cast<int>(std::lround((a.ValUp - a.ValLow) / a.MainDiv));
        // A count out of the usual range: the upper extremity on a whole number of divisions.
        if (n < 3 || n > a.NDivMax) a.ValUp = a.ValLow + a.MainDiv * n;
      }
      break;
    case tPlotAxesSender::NDiv:
      a.ValUp = a.ValLow + n * a.MainDiv;
      break;
    case tPlotAxesSender::None:
      break;
  }
}

void TPlotAxesEdit::StepUpper(tPlotAxisId aAxis, bool aUp) {
  TPlotAxe& a = Axis(aAxis);
  int& n = NDiv(aAxis);
  if (aUp && n <= a.NDivMax) {
    a.ValUp += a.MainDiv;
    ++n;
  } else if (!aUp && n > 1) {
    a.ValUp -= a.MainDiv;
    --n;
  }
  StoreValues(aAxis, tPlotAxesSender::Extremity);
}

void TPlotAxesEdit::StepLower(tPlotAxisId aAxis, bool aUp) {
  TPlotAxe& a = Axis(aAxis);
  int& n = NDiv(aAxis);
  if (aUp && n > 1) {
    a.ValLow += a.MainDiv;
    --n;
  } else if (!aUp && n <= a.NDivMax) {
    a.ValLow -= a.MainDiv;
    ++n;
  }
  StoreValues(aAxis, tPlotAxesSender::Extremity);
}

void TPlotAxesEdit::SetDefault(tPlotAxisId aAxis, uint8_t aSetAxeBit) {
  TPlotAxe& a = Axis(aAxis);
  a.SetAxe |= aSetAxeBit;
  // Both bits are cleared before SetAxeValues so that the data is not scanned again for ValMin and
  // ValMax, unless an automatic extremity meets an empty range.
  constexpr uint8_t kRange = saMinVal | saMaxVal;
  fPlot.AxeX->SetAxe &= static_cast<uint8_t>(~kRange);
  fPlot.AxeY->SetAxe &= static_cast<uint8_t>(~kRange);
  a.SetAxeValues();
  UpdateNDiv(aAxis);
}

void TPlotAxesEdit::ClearDefault(tPlotAxisId aAxis, uint8_t aSetAxeBit) {
  Axis(aAxis).SetAxe &= static_cast<uint8_t>(~aSetAxeBit);
}

bool TPlotAxesEdit::IsDefault(tPlotAxisId aAxis, uint8_t aSetAxeBit) const {
  return (Axis(aAxis).SetAxe & aSetAxeBit) != 0;
}

void TPlotAxesEdit::ApplyGrid() {
  // Open reads any style but lfNone as true, and it comes back here as lfDotLineE.
  fPlot.AxeX->GridStyle = GrilleXOpt ? TLineFmt::lfDotLineE : TLineFmt::lfNone;
  fPlot.AxeY->GridStyle = GrilleYOpt ? TLineFmt::lfDotLineE : TLineFmt::lfNone;
}

int TPlotAxesEdit::PointCount() const {
  int n = 0;
  for (int i = 1; i <= 5; ++i) n = std::max(n, fPlot.NPlotVal[static_cast<size_t>(i)]);
  return n;
}

// Series without points are skipped, so a place in the list is not a series number.
std::vector<std::string> TPlotAxesEdit::SeriesTitles() const {
  std::vector<std::string> titles;
  for (int i = 1; i <= 5; ++i)
    if (fPlot.NPlotVal[static_cast<size_t>(i)] > 0) titles.push_back(fPlot.TitC[static_cast<size_t>(i)]);
  return titles;
}

}  // namespace tarvik
