#pragma once
// The vertical cross-section of the bifacial model's rows (sheds or horizontal-axis trackers) above the ground, in
// metres: the rows, and as the caller chooses the sun's beams between the rows on the ground, the sky seen from a
// ground point, the row faces seen from it, or the rays of the front-visibility test. For trackers the sun is drawn
// where its ray from the middle tracker's axis leaves the frame and can be dragged round the frame (the trackers
// turn for it at the next paint); the ground point can be dragged along the ground. Mouse positions in canvas
// pixels, without any toolkit.
//
// Cross-section conventions of the model (project/bifacial/bifacial_model.h): x from the rows' front toward their
// back, profile angles from the horizontal toward the front. Painting trackers turns the model's rotation.
#include <array>
#include <string>
#include <vector>

#include "plot/engine/curve_plot.h"

namespace tarvik {

class TBiFacial;
class TBiFacialShedModel;

class TBiFacialShedsPlot : public TPlotCourbe {
 public:
  explicit TBiFacialShedsPlot(TBiFacial& aBiFacial, tPlotMode aPlotMode = tPlotMode::pmImage);

  void SetXPosGroundPoint(double aNewXPos) { fXPosGroundPoint = aNewXPos; }
  double GetXPosGroundPoint() const { return fXPosGroundPoint; }

  void Paint() override;
  // A press within 2 mm of the sun starts dragging it, within 2 mm of the ground point moving that.
  void MouseDown(int aMouseX, int aMouseY);
  void MouseMove(int aMouseX, int aMouseY);
  void MouseUp();
  // The sun along the frame's top, or its side edges beyond the X range (at least 0.5 m above the reference
  // axis); the sun's profile angle seen from the reference tracker's axis.
  void MoveSunToMousePos(int aMouseX, int aMouseY);

  void ConstructSheds(double aTilt);
  void ConstructTrackers(double aPhi);

  TBiFacial& BiFacial;
  double NShedsDrawing = 2;
  double ProfileAngLim = 0;
  double ShedWidth = 0;
  double PhiTrackers = 0, PhiSun = 0;
  double SunXDiam = 10, SunYDiam = 10;
  double SunXPos = 0, SunYPos = 0;
  double RefXCenter = 0, RefYCenter = 0;
  int NoShedLim = 0;
  double XRLim = 0, YRLim = 0;
  std::array<double, 12> XL{}, YL{}, XC{}, YC{}, XR{}, YR{};
  double SunProfile = 0;
  bool MovingGroundPoint = false;
  bool DrawBeam = false, DrawDiffuse = false, DrawReflected = false, DrawIsVisibleTest = false;
  std::string TestLabelText;

  // What the last paint drew, in metres: each beam band (before its clipping to the frame) with its gap, each sky
  // wedge seen from the ground point (its two profile angles from the back, rad), each row face seen from it (front
  // or rear, its two ends) and the directions of the test rays (rad).
  struct TBand {
    int Gap = 0;
    std::array<double, 4> X{}, Y{};
  };
  struct TWedge {
    int Gap = 0;
    double AngLow = 0, AngHigh = 0;
  };
  struct TFace {
    int Row = 0;
    bool Front = false;
    double X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
  };
  std::vector<TBand> BeamBands;
  std::vector<TWedge> SkyWedges;
  std::vector<TFace> SeenFaces;
  std::vector<double> TestRays;
  // In debug mode, the two ground limits of the beam's lit strip drawn as dots (m; empty otherwise).
  std::vector<double> BeamLimitDots;
  // The order the layers were drawn in: 'B' beam, 'D' diffuse, 'R' reflected, 'T' test rays, 'S' rows, 'O' sun.
  std::string LayerOrder;

 private:
  bool IsTrackers() const;
  void PaintSheds();
  void PaintSun(int aNoTracker);
  void PaintBeam();
  void PaintDiffuse();
  void PaintReflected();
  void PaintIsSkyVisibleTest();
  void LogSkyVisibleTest(const TBiFacialShedModel& aModel, double aXG) const;
  // A polygon in metres clipped to the rectangle [x0, x1] x [y0, y1] and filled.
  void FillClipped(std::vector<double> aX, std::vector<double> aY, double aX0, double aX1, double aY0, double aY1,
                   TPlotColor aColor);
  double TopOfRays() const;
  double fXPosGroundPoint = 0.6;
  bool fPainted = false;
};

}  // namespace tarvik
