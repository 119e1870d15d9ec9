#pragma once
// How the planes of a scene's PV fields spread, in the orientations window: the histogram of each field's angular
// deviation from its orientation's mean plane, or a scatter of the field planes (azimuth against tilt; azimuth or
// tilt against the base slope of rows of tables). Either every PV field or those of one orientation.
//
// The picture reads each field's own plane: the scene's averaging of its orientations is switched off while the
// values are taken and given back as it was.
#include <cstdint>

#include "components/content/report_content.h"
#include "plot/content/curve_set_plot.h"

namespace tarvik {

class TShdScene;

enum class tShdOrientPlotMode : int32_t {
  opDeviationHisto = 1,  // fields per 0.2 degree bin of deviation from the mean plane
  opAzimTilt = 2,        // plane azimuth across, plane tilt up
  opSlopeAzim = 3,       // base slope of rows of tables across, plane azimuth up
  opSlopeTilt = 4,       // base slope across, plane tilt up
};

inline constexpr int kShdOrientHistoBins = 60;
inline constexpr double kShdOrientHistoStep = 0.2;  // degrees

// The content of one mode for the fields of orientation aNoOrient (0: every PV field). No channel when no field
// is drawn. The scene is changed only for the time of the reading (its averaging switch).
TCurveSetContent ShdOrientationsContent(TShdScene& bScene, tShdOrientPlotMode aMode, int aNoOrient);

class TShdOrientationsPlot : public TCurveSetPlot {
 public:
  explicit TShdOrientationsPlot(TShdScene& bScene) : TCurveSetPlot({}, tPlotMode::pmImage), fScene(bScene) {}
  void Paint() override;

  int VarAff = 2;    // the mode, 1 to 4, bound to the window's list
  int NoOrient = 1;  // 0 every PV field
  // The current orientation's reference plane the window works out (radians), kept with the plot.
  double TiltAverage = 0, TiltMinimal = 0, AzimAverage = 0;
  uint32_t ColorPt = 0xFF0000;  // blue

 private:
  TShdScene& fScene;
};

}  // namespace tarvik
