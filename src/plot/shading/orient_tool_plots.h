#pragma once
// The two plots of the orientation analysis tool, with the series they draw computed apart (degrees throughout):
//   - the real tilt and azimuth of a plane of given nominal tilt and azimuth when the base line of its table is
//     sloped, against the base slope from -90 to 90 degrees;
//   - the angle between the normals of two planes, against the tilt difference (the band of every angle the two
//     planes can make with that difference, their azimuths kept) or against the azimuth difference (their tilts
//     kept).
// Each plot reads the angles of its sample tables (radians) at each paint.
#include <cstdint>
#include <vector>

#include "plot/engine/curve_plot.h"

namespace tarvik {

class TShdField;

// The real orientation of a plane as its base slope goes from -90 to 90 degrees (aNStep points), and where the
// current slope stands.
struct TSlopeSeries {
  std::vector<double> Slope, RealTilt, RealAzim;
  double CurSlope = 0, CurTilt = 0, CurAzim = 0;
};
TSlopeSeries SlopeSeries(double aTiltR, double aAzimR, double aSlopeR, int aLatSign, int aNStep = 90);

// Against the tilt difference (type 1): the band's closed outline, the smallest angle of each difference forward
// then the largest back; against the azimuth difference (type 2): one curve. Min and Max over all the angles
// found (both from 0); the current difference and angle.
struct TPlanesDiffSeries {
  std::vector<double> X, Y;
  double Min = 0, Max = 0;
  double CurDiff = 0, CurAngle = 0;
};
TPlanesDiffSeries PlanesDiffSeries(int aPlotType, double aTilt1R, double aAzim1R, double aTilt2R, double aAzim2R,
                                   int aNStep = 90);

class TTiltAzimSlopePlot : public TPlotCourbe {
 public:
  explicit TTiltAzimSlopePlot(const TShdField& aField, tPlotMode aPlotMode = tPlotMode::pmImage);
  void Paint() override;
  int LatitudeSign = 1;
  // The series of the last paint.
  TSlopeSeries Series;

 private:
  const TShdField& fField;
  int fNStep = 90;
};

class TTiltAzimDiffPlot : public TPlotCourbe {
 public:
  TTiltAzimDiffPlot(const TShdField& aField1, const TShdField& aField2, tPlotMode aPlotMode = tPlotMode::pmImage);
  void Paint() override;
  uint8_t PlotType = 1;  // 1 against the tilt difference, 2 against the azimuth difference
  TPlanesDiffSeries Series;

 private:
  const TShdField &fField1, &fField2;
  int fNStep = 90;
};

}  // namespace tarvik
