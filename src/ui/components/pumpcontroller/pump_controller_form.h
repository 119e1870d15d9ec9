#pragma once
// The pump controller dialog: the caller's pump controller edited in place by its pages (General, the input
// converter, Battery management, Commercial Data), a copy taken at opening. The device category decides which
// groups and pages show; every edit ends in the central refresh, which shows the page in front and the
// controller's check on the General page.
// OK: the check must pass (else the dialog stays open, the box saying why); a universal device closes at once (1);
// a controller or prices that changed go through the component save dialog (13 under its own name, 14 under a new
// one, the controller then added to the list of pump controller files; its Cancel cancels this dialog, its back
// keeps it open). Cancel, Escape and the close box (2) give back the controller as it was at opening, its prices
// and the program's currency too, and write no file.
#include <functional>
#include <memory>
#include <vector>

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
class QToolButton;

namespace tarvik {
class TCurveSetPlot;
class TObjPV;
class TPmpController;
class TPump;
class TSubArray;
}  // namespace tarvik

namespace tarvik::ui {

class TComponentCommercialBlock;
class TComponentPlotPane;
class TVoltageOptimiseForm;
class TComponentSizesGroup;
class TEfficProfileEditor;
class TEfficProfileWidget;
class TSaveComponentForm;
class TVoltageOptimiseSession;

// Binding ids.
inline constexpr int kPCTypeId = 101, kPCModelId = 102, kPCManufacturerId = 103, kPCFileId = 104,
                     kPCDataSourceId = 105, kPCUniversalId = 106, kPCTechnologyId = 107, kPCDisplayId = 108;
inline constexpr int kPCMaxPowerBitId = 110, kPCMaxVoltageBitId = 111, kPCMaxCurrentBitId = 112,
                     kPCTempBitId = 113, kPCMainSwitchBitId = 114, kPCTankBitId = 115, kPCInletBitId = 116,
                     kPCDefinedHereId = 117, kPCWithPumpId = 118, kPCMaxPowerId = 120, kPCMaxVoltageId = 121,
                     kPCMaxCurrentId = 122, kPCLimId = 123, kPCCutId = 124, kPCCascIrradId = 131,
                     kPCCascPowerId = 132, kPCNCascId = 133, kPCCascThreshId = 134, kPCGEffThreshId = 141;
inline constexpr int kPCVMppMinId = 211, kPCVMppMaxId = 212, kPCPThreshId = 213, kPCVOutNomId = 214,
                     kPCVOutMinId = 215, kPCVOutMaxId = 216, kPCVAbsMaxId = 217, kPCIDCMaxId = 218,
                     kPCPNomId = 219, kPCMultConvId = 222;
inline constexpr int kPCModeAffId = 297, kPCUnitWId = 301, kPCUnitkWId = 302, kPCEfficMaxId = 305,
                     kPCEfficEuroId = 306, kPCBuildProfileId = 307, kPCRowXId = 310, kPCRowYId = 330;
inline constexpr int kPCChTrigOffId = 401, kPCChTrigOnId = 402, kPCChIMaxId = 403, kPCDischTrigOffId = 404,
                     kPCDischTrigOnId = 405, kPCDischIMaxId = 406, kPCBattModeId = 407, kPCTempCoeffId = 411,
                     kPCRefTempId = 412, kPCTempTypeId = 413, kPCBattVNomId = 421, kPCBattV2Id = 422,
                     kPCSwitchableId = 423, kPCBattTechnolId = 424;
inline constexpr int kPCCommentId = 501, kPCWidthId = 502, kPCDepthId = 503, kPCHeightId = 504, kPCWeightId = 505,
                     kPCDateId = 511, kPCUnitPriceId = 513, kPCQuantity1Id = 517;
// Help topics.
inline constexpr int kPCHelp = 584, kPCHelpPCU = 592, kPCHelpPrices = 492, kPCHelpVOptimise = 689,
                     kPCHelpAutoProfile = 426, kPCHelpEffEur = 423, kPCHelpBattVolt = 445;

class TPumpControllerForm : public TComponentDialog<TPumpControllerForm> {
 public:
  explicit TPumpControllerForm(QWidget* aParent);
  ~TPumpControllerForm() override;

  // Run(aParent, aController, aVCalcul) and Execute(aController, aVCalcul) run the dialog on aController of the
  // variant aVCalcul (null outside a variant): 13, 14, 1 or 2. Prepare is Execute up to its loop (tests, pictures).
  void Prepare(TPmpController& aController, TObjPV* aVCalcul);

  TPmpController* PmpController = nullptr;
  TObjPV* VCalcul = nullptr;
  // Battery thresholds shown per cell (1) or for the whole battery (2).
  int BattModeAff = 2;

  void StoreVariables() override;

  QTabWidget* PageControl() const { return fPages; }
  QWidget* Page(const char* aObjectName) const;
  void SetActivePage(const char* aObjectName);
  bool PageShown(const char* aObjectName) const;
  QLabel* WarningLabel() const { return fWarning; }
  TEfficProfileWidget* EfficiencyWidget() const { return fEffWidget; }
  // The profile's check on the Efficiency page, said there (the refresh opens no box).
  QLabel* EfficiencyWarning() const { return fEffWarning; }
  TComponentCommercialBlock* CommercialPanel() const { return fCommercial; }
  QTextEdit* RemarksEdit() const { return fRemarks; }

  // ---- Hooks ----
  // The controller saved: (changed, prices changed) -> 1, 2, 3, 13, 14. Unset: the component save dialog.
  std::function<int(TPumpControllerForm& aForm, bool aChanged, bool aPricesChanged)> RunSave;
  // Print, instead of the report preview (tests).
  std::function<void(TPumpControllerForm&)> OnPrint;

  // ---- Actions ----
  // Applies the category: groups, converter mode, pages; then the refresh.
  void OnChangeTypeRegul(bool aFromControl);
  // The multiple-converter box was clicked: the converter rescaled between one unit and one per pump.
  void OnClickMultipleConverter();
  // The best fixed input voltage of a DC-DC converter becomes its input voltage: within a variant computed on the
  // variant's meteo and array and drawn on the page (aFromButton: then the page is refreshed); outside one, by the
  // voltage optimisation tool (nothing when it found none).
  void OnClickVOptimisation(bool aFromButton);
  // The voltage optimisation tool, for the whole study; the page's drawing is closed after it.
  void OnClickFullVoltageGraph();
  void OnClickCloseGraph();
  // The page shows the optimisation's drawing in place of the output side and efficiencies.
  bool ViewVoltagePlot = false;
  TCurveSetPlot* VoltageOptimisePlot() const { return fVoltPlot.get(); }
  TComponentPlotPane* VoltageOptimisePane() const { return fVoltPane; }
  // The tool, run modally (tests answer in its place): the optimal voltage, 0 when none.
  std::function<double(QWidget* aParent)> RunVoltageOptimisation;
  // The full graph's tool within a variant, instead of its modal loop (tests): given the tool while it shows.
  std::function<void(TVoltageOptimiseForm& aTool)> WhileVoltageGraphOpen;
  void OnClickExport();
  void OnClickPaste();
  void OnClickPrint();

 protected:
  void OnExecute() override;
  void SetTextLanguage() override;
  int CanClose() override;
  void OnVariableChanged() override;
  // The copy at opening given back (the base's copy), its converter's values into the converter in place.
  void RevertComponent() override;
  void keyPressEvent(QKeyEvent* aEvent) override;

 private:
  void BuildGeneralPage();
  void BuildInputPage();
  void BuildBatteryPage();
  // The back-up generator's page: its texts only, never shown (no controller of the program commands one).
  void BuildBackUpPage();
  void BuildCommercialPage();
  // The commercial remarks shown in their editor, and the editor's text taken back (modification bit 0).
  void ShowRemarks();
  void OnChangeRemarks();
  void BuildEfficiencyPage();
  void DefVarEfficiency();
  void StoreVarEfficiency();
  void DefVarGeneral();
  void DefVarInput();
  void DefVarBattery();
  void StoreVarGeneral();
  void StoreVarInput();
  void StoreVarBattery();
  void SetPageShown(const char* aObjectName, bool aShown);
  // The first input voltage's caption: the minimum MPP voltage of an MPPT converter, else the fixed input voltage.
  QString InputVoltageCaption() const;
  // The variant's pump and effective sub-array (none outside a pumping variant).
  TPump* VariantPump() const;
  TSubArray* VariantSubArray() const;
  void PumpCounts(int32_t& bNSeries, int32_t& bNParall) const;

  QTabWidget* fPages = nullptr;
  std::vector<QWidget*> fPageList;
  QPushButton* fPaste = nullptr;
  bool fRefreshing = false;
  QComboBox* fTypeCombo = nullptr;
  QLabel* fWarning = nullptr;
  QWidget* fWarningPanel = nullptr;
  QCheckBox* fMultConv = nullptr;
  TComponentCommercialBlock* fCommercial = nullptr;
  QTextEdit* fRemarks = nullptr;
  TComponentSizesGroup* fSizes = nullptr;
  std::unique_ptr<TEfficProfileEditor> fEffEditor;
  TEfficProfileWidget* fEffWidget = nullptr;
  QLabel* fEffWarning = nullptr;
  // The input page's voltage optimisation: its study (made once, on copies of the variant's meteo and module)
  // and drawing.
  std::unique_ptr<TVoltageOptimiseSession> fVoltSession;
  std::unique_ptr<TCurveSetPlot> fVoltPlot;
  TComponentPlotPane* fVoltPane = nullptr;
  // The controller as the caller gave it (taken by Prepare): OK compares with it, Cancel gives it back into the
  // controller while its converter stays the one the bindings and the profile editor hold (RevertComponent).
  const TWholeCopy<TPmpController>* fAtOpen = nullptr;
};

}  // namespace tarvik::ui
