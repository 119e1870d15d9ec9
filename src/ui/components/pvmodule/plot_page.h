#pragma once
// The PV module dialog's "Graphs" page: a quick view of the module's characteristic curves by its one-diode model
// (I-V, P-V, efficiency against irradiance or temperature), up to five curves of one parameter (irradiance,
// temperature, series or shunt resistance; 0 draws no curve) at the main parameters the page shows, the module
// temperature following the irradiance on request. Shown only while the model is valid; entering it checks the
// module first (a fatal check goes back to the basic page, a module without area to the sizes page). "Full graph"
// shows the plot in the shared plot window.
#include <memory>

#include "ui/components/pvmodule/pv_module_controller.h"
#include "ui/components/pvmodule/pv_module_page.h"

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolButton;

namespace tarvik {
class TPVModulePlot;
}

namespace tarvik::ui {

class TPlotView;

inline constexpr int kPVPlotTypeId = 501;
inline constexpr int kPVPlotParamTypeId = 502;
inline constexpr int kPVPlotMainPar1Id = 503;
inline constexpr int kPVPlotMainPar2Id = 504;
inline constexpr int kPVPlotParam1Id = 505;  // to 509
inline constexpr int kPVPlotTempIrradId = 511;

class TPVModulePlotPage : public TPVModulePage {
 public:
  explicit TPVModulePlotPage(TPVModuleForm& aForm);
  ~TPVModulePlotPage() override;

  QString Caption() const override;
  void DefVar() override;
  void StoreVar() override;
  void SetTextLanguage() override;
  void OnEnter() override;
  void OnVariableChanged() override;
  int HelpTopic() const override;

  TPVModuleGraphs& Graphs() { return fGraphs; }
  TPVModulePlot* Plot() const { return fPlot.get(); }
  QRadioButton* CurveTypeButton(int aIndex) const { return fTypes[aIndex]; }
  QRadioButton* CurveParamButton(int aIndex) const { return fParams[aIndex]; }
  QLineEdit* MainPar1Edit() const { return fMainPar1; }
  QLineEdit* MainPar2Edit() const { return fMainPar2; }
  QLineEdit* ParamEdit(int aIndex) const { return fParamEdits[aIndex]; }
  QCheckBox* TempIrradBox() const { return fTempIrrad; }
  QLabel* MainPar1Label() const { return fMainPar1Label; }
  QToolButton* MainParUp(int aWhich) const { return aWhich == 1 ? fPar1Up : fPar2Up; }
  QToolButton* MainParDown(int aWhich) const { return aWhich == 1 ? fPar1Down : fPar2Down; }
  QPushButton* GraphButton() const { return fGraph; }
  // "Full graph": the same plot in the shared plot window, whose report holds the module's data sheet and the plot.
  void OnClickGraph();

 private:
  void DefVarPlot();
  // An arrow beside main parameter 1 or 2 clicked: the edit one step up (aSign 1) or down within the arrows' range.
  void OnClickArrow(int aWhich, int aSign);
  QString ParamLabel(int aType) const;

  TPVModuleGraphs fGraphs;
  std::unique_ptr<TPVModulePlot> fPlot;
  QLabel* fComment = nullptr;
  QLabel* fDescription = nullptr;  // the caption of the title row
  QGroupBox* fTypeGroup = nullptr;
  QGroupBox* fParamGroup = nullptr;
  QButtonGroup* fTypeButtons = nullptr;
  QButtonGroup* fParamButtons = nullptr;
  QRadioButton* fTypes[4] = {};
  QRadioButton* fParams[4] = {};
  QGroupBox* fMainGroup = nullptr;
  QLabel* fMainPar1Label = nullptr;
  QLabel* fMainPar2Label = nullptr;
  QLineEdit* fMainPar1 = nullptr;
  QLineEdit* fMainPar2 = nullptr;
  QToolButton* fPar1Up = nullptr;
  QToolButton* fPar1Down = nullptr;
  QToolButton* fPar2Up = nullptr;
  QToolButton* fPar2Down = nullptr;
  QCheckBox* fTempIrrad = nullptr;
  QGroupBox* fCurveGroup = nullptr;
  QLabel* fMainPar3Label = nullptr;
  QLineEdit* fParamEdits[5] = {};
  QLabel* fNullParam = nullptr;
  QLabel* fGraphView = nullptr;  // the title over the quick view
  QWidget* fViewHolder = nullptr;
  TPlotView* fView = nullptr;
  QPushButton* fGraph = nullptr;
  bool fDefined = false;
};

}  // namespace tarvik::ui
