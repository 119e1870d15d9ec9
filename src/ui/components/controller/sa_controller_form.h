#pragma once
// The stand-alone charge controller dialog ("Battery charge controller definition"): the caller's controller edited
// in place on six pages (General data, Thresholds, MPPT converter, Efficiency profile, Other data / Sizes,
// Commercial), a copy taken at opening before anything is set up.
// OK: the controller's check must pass (a fatal error keeps the dialog open, said in a box); a changed controller
// (or changed prices) that is not a universal one goes through the component save dialog, whose Cancel keeps this
// dialog open; the saved copy then replaces the edited controller (13, 14). OK without a change closes with 1.
// Cancel, Escape and the close box (2) give the controller back as it was at opening, with its battery, its prices
// and the program's currency, and write no file. The default battery the dialog loads for a controller without one
// lives only as long as the dialog: the controller never keeps a battery that dies with it.
#include <functional>
#include <memory>

#include <QString>

#include "ui/components/common/component_form.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTextEdit;

namespace tarvik {
class TBattery;
class TCurveSetPlot;
class TSAController;
}  // namespace tarvik

namespace tarvik::ui {

class TComponentCommercialBlock;
class TComponentPlotPane;
class TEfficProfileEditor;
class TEfficProfileWidget;
class TSaveComponentForm;
class TVoltageOptimiseSession;

// Binding ids the other pieces refer to.
inline constexpr int kCtlUniversalId = 111, kCtlTechnologyId = 112, kCtlIMaxChargeId = 131, kCtlIMaxDischId = 132,
                     kCtlConvPowerId = 134, kCtlBattTechnolId = 146;
inline constexpr int kCtlThreshVEffId = 161, kCtlThreshSOCId = 171, kCtlBattTempId = 154;
inline constexpr int kCtlVMppMinId = 211, kCtlPNomId = 215, kCtlPMaxId = 216;
inline constexpr int kCtlEffMaxId = 305, kCtlEffEuroId = 306, kCtlEffAutoId = 307;
// The three input voltages of the efficiency profiles (high, medium, low) and the buttons choosing the one edited.
inline constexpr int kCtlEffHighVId = 342, kCtlEffHighRadioId = 345;  // medium and low follow
inline constexpr int kCtlHelpGeneral = 84, kCtlHelpConverter = 87;
// The battery a controller without one is shown with.
inline constexpr const char* kCtlDefaultBattery = "Generic_Solar_12V160Ah";

class TSAControllerForm : public TComponentForm {
 public:
  explicit TSAControllerForm(QWidget* aParent);
  ~TSAControllerForm() override;

  // Runs the dialog on aController for the variant aVCalcul (none from the databases): 1, 13, 14 accepted, 2
  // cancelled, 0 without a controller.
  static int Run(QWidget* aParent, const TObjPV* aVCalcul, TSAController* aController);
  int Execute(const TObjPV* aVCalcul, TSAController* aController);
  // As Execute up to its loop (tests, pictures); false (said in a box) without a controller.
  bool Prepare(const TObjPV* aVCalcul, TSAController* aController);

  TSAController& Ctl() const { return *ControllerDLG; }
  TSAController* ControllerDLG = nullptr;
  std::unique_ptr<TBattery> BatteryDlg;
  const TObjPV* VCalcul = nullptr;
  int NWarnings = 0;
  bool IRefUpdated = false;
  double PNomConvA = 0, PThreshA = 0, IMax_ChargeOperA = 0, IMax_DischOperA = 0;

  void InitializeAllVariables();
  void InitializeIRef_ForThresholds();
  void StoreVariables() override;

  // ---- Pages ----
  QTabWidget* PageControl() const { return fPages; }
  QWidget* Page(const char* aObjectName) const;
  QWidget* ActivePage() const;
  bool IsActive(const char* aObjectName) const;
  void SetActivePage(const char* aObjectName);
  TEfficProfileWidget* EfficiencyEditor() const { return fEffWidget; }
  // The fixed input voltage's study drawn on the converter page in place of its output side (within a variant
  // whose meteo holds its hours); a click on the page's groups puts the output side back.
  bool ViewVoltagePlot = false;
  TComponentPlotPane* VoltageOptimisePane() const { return fVoltPane; }
  TCurveSetPlot* VoltageOptimisePlot() const { return fVoltPlot.get(); }
  TEfficProfileEditor* ProfileEditor() const { return fEffEditor.get(); }

  // ---- Handlers ----
  void OnClickRegulThresholds();
  void OnClickDefaultRegul();
  void OnChangeBatteryTechnol(bool aBySender);
  void OnClickVOptimisation();
  void OnClickExport();
  void OnClickPaste();
  void OnClickPrint();

  // ---- Hooks (tests) ----
  // The save dialog: (changed, prices changed) -> 1, 2, 3, 13, 14; unset: the component save dialog.
  std::function<int(TSAControllerForm& aForm, bool aChanged, bool aPricesChanged)> RunSave;
  // The thresholds detail dialog; unset: TRegulThresholdForm.
  std::function<int(TSAControllerForm& aForm)> RunThresholds;
  // The input voltage optimisation (the voltage found, 0 for none); unset: 15 V, the tool not being built.
  std::function<double(TSAControllerForm& aForm)> RunVoltageOptimisation;
  // The hook's answer outside a variant; within one the study is drawn on the page and the tool is not run.
  std::function<void(TSAControllerForm& aForm)> OnPrint;

 protected:
  void OnExecute() override;
  void SetTextLanguage() override;
  int CanClose() override;
  void OnVariableChanged() override;
  void done(int aResult) override;
  void keyPressEvent(QKeyEvent* aEvent) override;

 private:
  // Page construction, binding, refresh and texts (one file per page).
  QWidget* BuildGeneralPage();
  QWidget* BuildThresholdsPage();
  QWidget* BuildMPPTPage();
  QWidget* BuildEfficiencyPage();
  QWidget* BuildSecondPage();
  QWidget* BuildCommercialPage();
  void BindGeneralPage();
  void BindThresholdsPage();
  void BindMPPTPage();
  void BindEfficiencyPage();
  void BindSizesPage();
  void BindCommercialPage();
  void StoreVarGeneral();
  // The group of the variant's system battery: technology, pack voltage and whether the controller suits it.
  void StoreSystemBattery();
  void StoreVarThresholds();
  void StoreVarMPPT();
  void StoreVarEfficiency();
  void StoreVarSecond();
  void StoreVarCommercialPage();
  void TextsGeneral();
  void TextsThresholds();
  void TextsMPPT();
  void TextsEfficiency();
  void TextsSecond();
  void TextsCommercial();
  void OnChangePageControl();
  // The controller's check with the page's conditions into a status label (empty without a problem).
  tErrorRec CheckController(tErrOptions aOptions) const;
  void ShowCheck(QLabel* aLabel, const tErrorRec& aRec);
  // The check of the General and MPPT pages, with the universal controller's notice when it finds nothing.
  void ShowPageCheck(QLabel* aLabel);
  bool ClipboardHoldsController() const;
  // The battery the controller had at opening, given back to it before the dialog's own battery dies.
  void ReleaseDialogBattery();

  // The dialog's control of that class and object name.
  template <class T>
  T* W(const char* aName) const {
    return findChild<T*>(QLatin1String(aName));
  }

  QTabWidget* fPages = nullptr;
  QPushButton* fPaste = nullptr;
  QTextEdit* fRemarks = nullptr;
  TComponentCommercialBlock* fCommercial = nullptr;
  std::unique_ptr<TEfficProfileEditor> fEffEditor;
  TEfficProfileWidget* fEffWidget = nullptr;
  TBattery* fBatteryAtOpening = nullptr;
  // The study on the variant's array, its drawing and the pane it is drawn in.
  std::unique_ptr<TVoltageOptimiseSession> fVoltSession;
  std::unique_ptr<TCurveSetPlot> fVoltPlot;
  TComponentPlotPane* fVoltPane = nullptr;
  // Drawn within the variant: true when its array and meteo allowed the study (the optimum, else 0, in aVoltage).
  bool VoltageStudyInVariant(double& aVoltage);
  bool fRefreshing = false;
  bool fOpened = false;
  // The controller as the caller gave it: Cancel gives it back whole, OK compares with it.
  const TWholeCopy<TSAController>* fAtOpen = nullptr;
};

}  // namespace tarvik::ui
