#pragma once
// The ageing plot of the detailed losses: the array's performance (or loss) over the years of operation, from the
// modules' basic degradation alone and with the mismatch that grows between modules degrading each at its own
// rate, beside the module warranty (its points joined, or its steps), with the simulated year marked.
#include <cstdint>

#include "components/content/report_content.h"
#include "plot/content/curve_set_plot.h"

namespace tarvik {

class TAgeing;

// aNoYear: the year of operation simulated (0 or less: none marked).
TCurveSetContent AgeingPlotContent(const TAgeing& aAgeing, int32_t aNoYear);

// The plot drawn from that content on its own page: 10 mm and 9 mm margins, the frame up to 4 mm from the page's
// right and top edges, so that the curve titles' places (measured from the margin and the frame) are the plot's.
// Its content is made from Ageing and fNoYear at each paint.
class TAgeingPlot : public TCurveSetPlot {
 public:
  explicit TAgeingPlot(const TAgeing* aAgeing = nullptr, tPlotMode aMode = tPlotMode::pmImage);
  void Paint() override;

  const TAgeing* Ageing = nullptr;  // not owned
  int32_t fNoYear = 0;              // the simulated year shown (0: none), set by the dialog

 protected:
  void AdjustPageLayout() override;
};

}  // namespace tarvik
