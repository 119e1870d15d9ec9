#pragma once
// The electrical effect of partial shading on one module of the module layout: the module's sub-modules summed in
// their shading states (or the input and output of the optimizer it feeds), against the unshaded curve, with the
// shading loss split into its linear part (the shaded area, on the beam) and its electrical part. It only shows:
// the curve kind is its one choice, and Close ends it.
#include <memory>
#include <string>
#include <vector>

#include "components/iv_shading/pv_module_shd.h"
#include "plot/pvmodule/shaded_module_plots.h"
#include "project/modulelayout/ml_table.h"
#include "ui/framework/form_anc.h"

class QGroupBox;
class QLabel;
class QRadioButton;

namespace tarvik {
class TVCalcul;
class TOptimizer;
}

namespace tarvik::ui {

class TPVModelImage;

inline constexpr int kShdFormModeId = 101;

// One line of where the module stands: its caption and its value.
struct TShadedModulePlace {
  std::string Label, Value;
};

// What the dialog shows: the module model (a copy made for the layout's use), the layout's module or the modules of
// its optimizer with their shading states, the conditions of the layout's shading date, and the texts naming it.
struct TShadedModuleCase {
  std::unique_ptr<TPVModuleShd> Module;
  // The copies of the modules of the curves its inverter input made (the module, or those of its optimizer), and
  // the same as the curves read them.
  std::vector<std::unique_ptr<TModule>> ModulesIN;
  std::vector<const TShdModuleView*> Modules;
  double ShadedArea = 0, ModArea = 0;  // m², of the module or group: the sums over ModulesIN
  int32_t NSubModules = 1;
  tSubModLayout Layout = slNotDef;
  TOptimizer* Optimizer = nullptr;  // not owned
  int32_t NPar = 1;
  double GlobPrf = 0, DiffPrf = 0, TempPrf = 25;
  std::string DateText;
  // Table, sub-array (empty when the array has one), string, position; empty values when no input holds it.
  TShadedModulePlace Table, SubArray, String, Position;
  TShadedModuleDrawing Drawing;
  std::string Error;  // why the case cannot be shown (empty when it can)
  // The module is in no inverter input: the window opens with nothing drawn, after this message.
  std::string NotInCircuit;
  bool Drawable() const { return Error.empty() && NotInCircuit.empty() && Module != nullptr; }
};

// Where the window opens: at (aPosX, aPosY) as long as it stays within the screen (2 pixels from its right
// edge, the height of a task bar from its bottom).
void ShadedModuleFormPlace(int aPosX, int aPosY, int aWinWidth, int aWinHeight, int aScreenWidth, int aScreenHeight,
                           int& bLeft, int& bTop);

// The case of module aNoModule (from 1) of table aNoMLTable (from 1) of the variant's module layout.
TShadedModuleCase ShadedModuleCaseFromLayout(TVCalcul& aVariant, int32_t aNoMLTable, int32_t aNoModule);

class TPVModule_IVShadingForm : public TFormAnc {
 public:
  TPVModule_IVShadingForm(QWidget* aParent, TShadedModuleCase aCase);
  ~TPVModule_IVShadingForm() override;
  const TShadedModuleCase& Case() const { return fCase; }
  QRadioButton* ModeRadio(int aIndex) const { return fMode[aIndex]; }
  QLabel* GlobalShdFactorVLabel() const { return fFactorV[0]; }
  QLabel* LinearShdFactorVLabel() const { return fFactorV[1]; }
  QLabel* ElecShdFactorVLabel() const { return fFactorV[2]; }
  QLabel* ShadedPmppVLabel() const { return fPmppV; }
  const TShadedPlotResult& Result() const { return fCurves->Result; }
  const TShadedModuleIVPlot& Curves() const { return *fCurves; }
  TShadingLoss Loss() const { return fLoss; }
  void StoreVariables();

 protected:
  void OnExecute() override;
  void SetTextLanguage() override;
  void showEvent(QShowEvent* aEvent) override;

 private:
  TShadedModuleCase fCase;
  std::unique_ptr<TShadedModuleIVPlot> fCurves;
  std::unique_ptr<TShadedModulePlot> fDrawing;
  TPVModelImage *fCurvesImage, *fDrawingImage;
  QLabel* fPlaceL[4];
  QLabel* fPlaceV[4];
  QLabel* fTestLabel;
  QLabel *fGlobalV, *fDiffuseV, *fTemperV, *fPmppV;
  QLabel *fGlobalL, *fDiffuseL, *fTemperL, *fPmppL;
  QLabel* fFactorL[3];
  QLabel* fFactorV[3];
  QGroupBox *fIrrGroup, *fShdGroup, *fCurveGroup;
  QRadioButton* fMode[3];
  int fPlotIVMode = 1;
  TShadingLoss fLoss;
};

}  // namespace tarvik::ui
