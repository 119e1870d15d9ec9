#pragma once
// The orientation analysis tool: a small 3D editor of sample tables on which the user studies two questions
// without touching the project's scene:
//   - "Base slope": the real tilt and azimuth of a plane of given nominal tilt and azimuth when the base line of
//     its table is sloped, with the plot of both against the slope;
//   - "Angle between planes": the angle between the normals of two planes, each given by its tilt and azimuth, with
//     the plot of that angle against the tilt or the azimuth difference.
// Each angle is typed, stepped with its arrows or dragged with its slider. The tool hands nothing back: Close ends
// it (there is no Cancel); the opener's scene is not read but for the sign of its latitude.
#include <functional>
#include <memory>

#include "ui/shading/editor/perspective_form.h"

class QGridLayout;
class QLabel;
class QRadioButton;
class QSlider;
class QTabWidget;

namespace tarvik {
class TShdBuildingObject;
class TShdTableField;
class TTiltAzimDiffPlot;
class TTiltAzimSlopePlot;
}  // namespace tarvik

namespace tarvik::ui {

class TPlotView;

inline constexpr int kOrientToolTilt1Id = 100, kOrientToolAzim1Id = 101, kOrientToolSlopeId = 102;
inline constexpr int kOrientToolTilt21Id = 200, kOrientToolAzim21Id = 201, kOrientToolTilt22Id = 210,
                     kOrientToolAzim22Id = 211;
inline constexpr int kOrientToolByTiltId = 220, kOrientToolByAzimId = 221;

// The view, the camera and the measures; nothing that selects or edits.
extern const TPerspectiveOptions kOrientToolOptions;

class TOrientToolForm : public TPerspectiveForm {
 public:
  // aLatSign: the sign of the project's latitude, which turns the real azimuth's side.
  TOrientToolForm(QWidget* aParent, int aLatSign, TPerspectiveOptions aOptions = {});
  ~TOrientToolForm() override;
  // What the 3D editor's orientation analysis runs (its scene gives the latitude's sign).
  static int Run(TPerspectiveForm& aEditor);
  int Execute();
  // Told of every such window before it opens (tests drive it from there).
  static std::function<void(TOrientToolForm&)>& OnOpen();

  TShdTableField& Field1() const { return *fField1; }
  TShdTableField& Field21() const { return *fField21; }
  TShdTableField& Field22() const { return *fField22; }
  TTiltAzimSlopePlot& SlopePlot() const { return *fPlot1; }
  TTiltAzimDiffPlot& DiffPlot() const { return *fPlot2; }
  // The tab whose tables the 3D view shows (0 base slope, 1 angle between planes).
  int ShownTab() const { return fShownTab; }
  // The orientation figures of the view, by their index there: the first tab's plane; the second tab's angle
  // between the normals (at the origin) and its two planes.
  static constexpr int kFigurePlane = 0, kFigureAngle = 1, kFigurePlane1 = 2, kFigurePlane2 = 3;

 protected:
  void OnExecute() override;
  void SetTextLanguage() override;

 private:
  // The one refresh of the tab shown: its sliders, values, tables and plot, then the bindings.
  void Refresh();
  void ShowTabObjects(int aTab);
  // The figures' items, colours and texts; their angles and places from the tables of the tab shown.
  void SetUpFigures();
  void TextFigures();
  void UpdateFigures();
  void TabsChange();
  void WidenRightPanelToItsRows();
  QWidget* BuildOnePlaneTab();
  QWidget* BuildTwoPlanesTab();
  // An angle's row: caption, edit, arrows, slider and unit.
  struct TAngleRow {
    QLineEdit* Edit = nullptr;
    QToolButton *Up = nullptr, *Down = nullptr;
    QSlider* Slider = nullptr;
  };
  TAngleRow AddAngleRow(QGridLayout* aGrid, int aRow, const char* aCaption, const QString& aName, int aMin, int aMax);
  void BindAngle(int aID, const TAngleRow& aRow, double& bVar, double aMinDeg, double aMaxDeg);

  int fLatSign = 1;
  // Three sample tables under one container, the 3D editor's edited object: the first for the base slope, the
  // two others on either side of the origin for the angle between planes.
  std::unique_ptr<TShdBuildingObject> fFields;
  TShdTableField *fField1 = nullptr, *fField21 = nullptr, *fField22 = nullptr;
  std::unique_ptr<TTiltAzimSlopePlot> fPlot1;
  std::unique_ptr<TTiltAzimDiffPlot> fPlot2;
  QTabWidget* fCustomTabs = nullptr;
  QWidget *fOnePlaneTab = nullptr, *fTwoPlanesTab = nullptr;
  TAngleRow fTilt1, fAzim1, fSlope1, fTilt21, fAzim21, fTilt22, fAzim22;
  QLabel *fRealTilt = nullptr, *fRealAzim = nullptr, *fAngle = nullptr;
  QRadioButton *fByTilt = nullptr, *fByAzim = nullptr;
  TPlotView *fPlot1View = nullptr, *fPlot2View = nullptr;
  int fShownTab = 0;
  int fEditorPanelWidth = 0;  // the right panel's width in the 3D editor
};

}  // namespace tarvik::ui
