#pragma once
// The PV module model optimisation view: a window beside the PV module dialog, on the dialog's own module, to tune
// Rshunt, Rserie and the recombination term (or fit Rserie on the low-light efficiencies) while watching I-V, P-V or
// efficiency curves for five irradiances or temperatures. Each change is at once the dialog's module; the view then
// asks the dialog to show it with a change code (1 Rshunt, 2 Rserie, 3 recombination, 4 relative efficiencies).
// The edited efficiencies are written into the module only when one of them was changed. Close ends it; when the
// series resistance is set from the efficiencies and they were changed, closing asks whether to keep them.
#include <memory>

#include "components/pv_module/pv_model_tuning.h"
#include "ui/framework/form_anc.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolButton;

namespace tarvik {
class TPVModule;
class TPVModulePlot;
}

namespace tarvik::ui {

class TPVModelImage;
class TPVModuleForm;

class TPanneauPVOptimizeForm : public TFormAnc {
 public:
  TPanneauPVOptimizeForm(TPVModuleForm& aParentForm, TPVModule& aPanneauPV);
  ~TPanneauPVOptimizeForm() override;
  void StoreVariables();
  // The PV module dialog refreshed: repaint, and refresh too unless the view asked for it.
  void AfterDialogRefresh(bool aAskedByView);
  QLineEdit* RShuntEdit() const { return fRShuntEdit; }
  QLineEdit* RSerieEdit() const { return fRSerieEdit; }
  QLineEdit* EfficEdit(int aIndex) const { return fEffEdits[aIndex]; }
  QLabel* EfficLabel(int aIndex) const { return fEffLabels[aIndex]; }
  QCheckBox* RSLowLightCheckB() const { return fRSLowLightCheckB; }
  TPVModelImage* Image() const { return fImage; }
  TPVModulePlot* Plot() const { return fPlot.get(); }
  // The arrows of the ordinate's (aY) or the abscissa's scale, enlarging (aUp) or reducing it.
  QToolButton* ScaleArrow(bool aY, bool aUp) const {
    return aY ? (aUp ? fScaleYUp : fScaleYDown) : (aUp ? fScaleXUp : fScaleXDown);
  }
  int LastChangeCode() const { return fLastChangeCode; }
  // The group of a module on the Sandia model: its parameters, the fits on the Sandia model and the differences of
  // the two models.
  QGroupBox* SandiaGroupB() const { return fSandiaGroup; }
  QGroupBox* StdParamsGroupB() const { return fStdGroup; }
  QPushButton* RserieOptimizeBtn() const { return fRserieOptBtn; }
  QPushButton* MuPmppOptimizeBtn() const { return fMuPmppOptBtn; }
  QPushButton* SandiaAdjustSTCBtn() const { return fAdjustSTCBtn; }
  QCheckBox* SandiaMuPmppCheckB() const { return fSandiaMuPmppCheckB; }
  QLabel* WarningLabel() const { return fWarningLabel; }
  QLabel* SandiaRSerieVLabel() const { return fSandiaRSerieVLabel; }
  QLabel* SandiaMuPmppVLabel() const { return fSandiaMuPmppVLabel; }
  // Pmax at 25 °C and at all temperatures, Voc at 25 °C and at all temperatures.
  QLabel* DiffLabel(int aIndex) const { return fDiffLabels[aIndex]; }
  int NoOptimize = 0;
  TOptimizeEfficEdits Edits;
  TOptimizeEfficEdits EditsIN;
  int CompPlotType = 4;

 protected:
  void OnExecute() override;
  void SetTextLanguage() override;
  void closeEvent(QCloseEvent* aEvent) override;
  void showEvent(QShowEvent* aEvent) override;

 private:
  void OnClickRShuntCheck();
  void OnClickRSerieCheck();
  void OnClickRecombCheckB();
  void OnClickSetRsEffCheckB();
  void OnClickmuPmppCheck();
  void OnClickSandiaFit(tSandiaFit aFit);
  void OnClickAdjustSTC();
  void StoreSandia();
  void LogOpening() const;

  TPVModuleForm& fForm;
  TPVModule& fModule;
  QLabel *fNameLabel, *fRShuntLabel, *fRSerieLabel, *fRecombLabel, *fRSerieAppVLabel, *fGammaVLabel, *fD2MaxVLabel;
  // The captions and unit of the read-outs beside them.
  QLabel *fRSerieAppLabel, *fRSerieAppULabel, *fGammaLabel, *fD2MaxLabel;
  QLabel *fRShuntULabel, *fRSerieULabel, *fRecombULabel, *fDefaultLabel;
  QGroupBox* fShowGroup;
  QLineEdit *fRShuntEdit, *fRSerieEdit, *fRecombEdit;
  QCheckBox *fRShuntCheckB, *fRSerieCheckB, *fRecombCheckB, *fRSLowLightCheckB;
  QPushButton* fCopyBtn = nullptr;
  QLabel* fTestLabel = nullptr;
  QLabel* fEffLabels[4];
  QLineEdit* fEffEdits[4];
  QRadioButton* fShow[4];
  QGroupBox *fStdGroup, *fSandiaGroup, *fSandiaParamsGroup, *fDiffPMaxGroup, *fDiffVocGroup;
  QGroupBox* fRelEffGroup = nullptr;
  QLabel *fSandiaRShuntLabel, *fSandiaRShuntVLabel, *fSandiaRSerieLabel, *fSandiaRSerieVLabel, *fSandiaMuPmppLabel,
      *fSandiaMuPmppVLabel, *fWarningLabel;
  QLabel* fDiffNames[4];
  QLabel* fDiffLabels[4];
  QCheckBox *fSandiaRShuntCheckB, *fSandiaRSerieCheckB, *fSandiaMuPmppCheckB;
  QPushButton *fRserieOptBtn, *fMuPmppOptBtn, *fAdjustSTCBtn;
  TPVModelImage* fImage;
  QToolButton *fScaleXUp, *fScaleXDown, *fScaleYUp, *fScaleYDown;
  std::unique_ptr<TPVModulePlot> fPlot;
  int fLastChangeCode = 0;
  bool fInRefresh = false;
};

// Opens the view beside the dialog (a previous one is closed first).
TPanneauPVOptimizeForm* ShowModelOptimizeView(TPVModuleForm& aForm);

}  // namespace tarvik::ui
