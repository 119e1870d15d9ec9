/*
 * Samples the ageing loss curves once a year and turns them into plot series, as losses or as 100
 * minus the loss. The mismatch loss is added to the basic one before that choice. Curves are only
 * read here, so they must be computed beforehand; a missing basic curve plots as zero loss.
 */
#include "project/losses/ageing_plot_data.h"

#include <algorithm>

#include "project/losses/ageing.h"

namespace tarvik {

namespace {

// Linear between points, held at the end values outside them: with 0 at year 0 and 2 at year 5,
// year 3 gives 1.2.
double LossAt(const TProfile* c, double x) {
  if (c == nullptr || c->NPtsEff < 1) return 0.0;
  if (x <= c->P(1).X) return c->P(1).Y;
  for (int32_t k = 2; k <= c->NPtsEff; ++k)
    if (x <= c->P(k).X) {
      const TProfilePoint &a = c->P(k - 1), &b = c->P(k);
      return b.X == a.X ? b.Y : a.Y + (x - a.X) * (b.Y - a.Y) / (b.X - a.X);
    }
  return c->P(c->NPtsEff).Y;
}

double CurveYMax(const TProfile* c) {
  double m = 0;
  if (c != nullptr)
    for (int32_t k = 1; k <= c->NPtsEff; ++k) m = std::max(m, c->P(k).Y);
  return m;
}

}  // namespace

TAgeingPlotData AgeingPlotValues(const TAgeing& a, int32_t aNoYear) {
  TAgeingPlotData d;
  const bool remaining = a.PlotKind != 2;
  const TProfile* pure = a.AgeingLossPure.get();
  const TProfile* aver = a.AgeingLossAver.get();
  for (int32_t y = 0; y <= a.NoYearMax; ++y) {
    d.Years.push_back(y);
    const double basic = LossAt(pure, y);
    d.Basic.push_back(remaining ? 100 - basic : basic);
    if (aver != nullptr) {
      const double total = basic + LossAt(aver, y);
      d.WithMismatch.push_back(remaining ? 100 - total : total);
    }
  }
  if (remaining) {
    d.YMin = 70;
    d.YMax = 105;
    const auto& yw = a.ModuleYearWarr;
    const auto& w = a.ModuleWarranty;
    if ((a.CurveWarranty & 1) != 0)
      for (size_t k = 1; k <= 4; ++k) d.WarrantyLinear.emplace_back(yw[k], w[k]);
    // Each level spans two warranty years; the defaults give 91 up to year 10, 84 to 20, 80 to 25.
    if ((a.CurveWarranty & 2) != 0)
      d.WarrantySteps = {{yw[1], w[2]}, {yw[2], w[2]}, {yw[2], w[3]}, {yw[3], w[3]}, {yw[3], w[4]}, {yw[4], w[4]}};
  } else {
    d.YMin = 0;
    d.YMax = std::max(CurveYMax(pure), 1.0);
    // The two peaks may fall in different years, so their sum bounds the total from above.
    if (aver != nullptr) d.YMax += CurveYMax(aver);
    d.YMax = std::max(d.YMax, 20.0);
  }
  if (aNoYear > 0) {
    d.HasYear = true;
    d.YearLoss = a.GetDegradLossTotal(aNoYear);
    d.YearX = aNoYear - 0.5;
    d.YearY = remaining ? 100 - d.YearLoss : d.YearLoss;
    d.TextsLeft = aNoYear > 19;
  }
  return d;
}

}  // namespace tarvik
