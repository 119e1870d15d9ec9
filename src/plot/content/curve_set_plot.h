#pragma once
// The drawing of plot content: a curve plot that paints any TCurveSetContent (titles, graded or fixed axes, an
// optional secondary Y axis, channels, marks, texts, straight lines, the legend and the text column), so that
// every model object that describes its plot as content gets a picture.
#include "components/content/report_content.h"
#include "plot/engine/curve_plot.h"

namespace tarvik {

TLineFmt LineFmtOfContent(TContentLine line);

class TCurveSetPlot : public TPlotCourbe {
 public:
  explicit TCurveSetPlot(TCurveSetContent content, tPlotMode mode = tPlotMode::pmBitMap)
      : TPlotCourbe(mode, true), Content(std::move(content)) {}

  void Paint() override;

  TCurveSetContent Content;
  tErrorRec LastFrameError;  // the axes' error of the last paint

 private:
  void SetUpAxis(TPlotAxe& axe, const TContentAxis& a, bool vertical, int secondaryOnly);
  void DrawChannel(const TContentChannel& ch);
};

}  // namespace tarvik
