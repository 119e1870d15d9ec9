#pragma once
// The iso-shading diagram of a near-shading scene, in the program's plot window: over the sun paths of the site,
// the curves along which the beam shading loss of a factor table reaches given percentages (1, 5, 10, 20 and 40 %
// by default), for one orientation of the plane and the linear or the module strings' table. The menu switches
// between solar and legal time and between polar and rectangular axes, and opens the curves' parameters.
//
// The window only looks at the scene: choosing an orientation redraws the diagram for it without making it the
// plane's current orientation, so that nothing seen here survives a Cancel of the dialog that opened it.
#include <functional>
#include <memory>

#include "shading/objects/shd_enums.h"
#include "ui/framework/plot_form.h"

class QAction;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;

namespace tarvik {
class TShdScene;
class TShdFactorPlot;
}  // namespace tarvik

namespace tarvik::ui {

inline constexpr int kIsoShadingHelpTopic = 32;

class TIsoShadingPlotForm : public TPlotForm {
 public:
  // aTitle: the project's description, the diagram's title.
  TIsoShadingPlotForm(QWidget* aParent, TShdScene& bScene, const std::string& aTitle);
  ~TIsoShadingPlotForm() override;

  using TPlotForm::Execute;
  // Runs the window modally over aParentForm on the linear table of orientation 1.
  int Execute(QWidget* aParentForm, tFOCalcul aFOCalcul);

  TShdFactorPlot& Diagram() { return *fDiagram; }
  // ---- Commands of the menu and the controls ----
  void OnClickSolarTime();
  void OnClickPolarMenu();
  void OnClickCurveParam();
  void ShowOrientation(int aNoOrient);
  void ShowKind(tFOCalcul aKind);
  // Tests: sees the parameters dialog before it opens, and the window once it shows.
  std::function<void(class TIsoShadingParamForm&)> OnParams;
  std::function<void(TIsoShadingPlotForm&)> OnShown;

  QAction *SolarTimeIOMenu = nullptr, *PolarCoordIOMenu = nullptr, *CurveParametersIOMenu = nullptr;

 protected:
  void OnExecute() override;
  void SetTextLanguage() override;
  void showEvent(QShowEvent* aEvent) override;

 private:
  TShdScene& fScene;
  std::unique_ptr<TShdFactorPlot> fDiagram;
  QComboBox* fOrientCombo = nullptr;
  QGroupBox* fShowBox = nullptr;
  QRadioButton* fLinear = nullptr;
  QRadioButton* fStrings = nullptr;
  QLabel* fFieldType = nullptr;
};

// The five levels of the curves, in percent (0 hides a curve), edited on the caller's diagram as typed.
class TIsoShadingParamForm : public TFormAnc {
 public:
  TIsoShadingParamForm(QWidget* aParent, TShdFactorPlot& bPlot);

 protected:
  void OnExecute() override;
  void SetTextLanguage() override;
  // Close only closes: the entries read back, the dialog ends with mrClose.
  int CanClose() override { return mrClose; }

 private:
  TShdFactorPlot& fPlot;
  QLineEdit* fEdits[5] = {};
};

}  // namespace tarvik::ui
