#pragma once
// A curve plot on a recording canvas of a given size, with the screen pixel size of the worked examples
// (0.2646 mm), restored after each test.
#include <gtest/gtest.h>

#include "plot/engine/curve_plot.h"
#include "plot/engine/recording_canvas.h"

namespace tarvik::test {

class PlotTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fSaved = PlotSettings();
    PlotSettings().ScreenPixDim = 0.2646;
    PlotSettings().RefPixelSize = 0.2646;
  }
  void TearDown() override { PlotSettings() = fSaved; }

  // A plot of w x h pixels on its recording canvas.
  void Make(int w = 640, int h = 480) {
    canvas = std::make_unique<TRecordingCanvas>(w, h);
    plot = std::make_unique<TPlotCourbe>(tPlotMode::pmBitMap, false);
    plot->SetCanvas(canvas.get(), tPlotMode::pmBitMap);
  }
  // Linear axes with fixed bounds.
  void FixAxes(double x0, double x1, double y0, double y1) {
    for (auto [a, lo, hi] : {std::tuple{plot->AxeX, x0, x1}, std::tuple{plot->AxeY, y0, y1}}) {
      a->SetAxe = 0;
      a->ValLow = lo;
      a->ValUp = hi;
      a->SetCadre();
      a->SetValScale();
    }
  }

  std::unique_ptr<TRecordingCanvas> canvas;
  std::unique_ptr<TPlotCourbe> plot;

 private:
  TPlotSettings fSaved;
};

}  // namespace tarvik::test
