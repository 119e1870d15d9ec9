#pragma once
// The picture of the day's shading loss that follows a scene's animation (the plot engine's day plot, made above
// this layer over the scene and its day's results): the scene keeps it and paints it after each step shown.
#include <functional>
#include <memory>

namespace tarvik {

class TShdScene;
class TDayShadingFactors;

class TShdDayPlotView {
 public:
  virtual ~TShdDayPlotView() = default;
  virtual void Paint() = 0;
};

using TShdDayPlotMaker =
    std::function<std::unique_ptr<TShdDayPlotView>(const TShdScene& aScene, const TDayShadingFactors& aDay)>;

}  // namespace tarvik
