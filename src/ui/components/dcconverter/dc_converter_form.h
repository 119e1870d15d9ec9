#pragma once
// The DC converter (power optimizer) dialog ("Power optimizer definition"): the optimizer of one sub-array shown in
// its role there, with the sub-array's PV module. The manufacturer's parameters are display-only; the user chooses
// the modules at the optimizer's input (written into the sub-array at every refresh, as A + 50 x B for a
// dual-string optimizer), studies the output behaviour and the efficiency profiles, and edits sizes and commercial
// data.
// OK closes (1) unless the displayed seller's prices are inconsistent (the box says why, the dialog stays open);
// no save dialog runs, the caller keeps the edited objects. Cancel, Escape and the close box (2) give back the
// optimizer, the sub-array's input counts and the prices as they were at opening: the input page writes into the
// sub-array at each refresh, so without that copy a cancelled edit would stay in the variant.
#include <array>
#include <memory>

#include "ui/components/common/component_form.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QSlider;
class QTabWidget;
class QToolButton;

namespace tarvik {
class TCurveSetPlot;
class TConvertPlot;
class TOptimizer;
class TOptimizerInputPlot;
class TOptimizerOutputPlot;
class TSolarEdgeStringPlot;
class TPVModule;
class TSubArray;
}  // namespace tarvik

namespace tarvik::ui {

class TComponentCommercialBlock;
class TComponentPlotPane;
class TComponentSizesGroup;
class TEfficProfileEditor;
class TEfficProfileWidget;

// Binding ids.
inline constexpr int kDCCModelId = 100, kDCCFileId = 101, kDCCManufacturerId = 102, kDCCDataSourceId = 103;
inline constexpr int kDCCPNomId = 111, kDCCVMppMinId = 112, kDCCVMppMaxId = 113, kDCCVAbsMaxId = 114,
                     kDCCIInMaxId = 115, kDCCVOutMinId = 116, kDCCVOutMaxId = 117, kDCCIOutMaxId = 118,
                     kDCCPThreshId = 119, kDCCNInputsId = 120, kDCCVSlopeId = 121, kDCCISlopeId = 122;
inline constexpr int kDCCNModSerieId = 251, kDCCNModParallId = 252, kDCCNoConvId = 253;
inline constexpr int kDCCIVCurveId = 201, kDCCPVCurveId = 202, kDCCCurrMismatchId = 203, kDCCShadingsId = 204,
                     kDCCOneOptId = 205, kDCCFourOptId = 206, kDCCTwoOptId = 207, kDCCPOperId = 211,
                     kDCCGlobalId = 216, kDCCDiffuseId = 217, kDCCShadedId = 221;
inline constexpr int kDCCSEIVId = 271, kDCCSEPVId = 272, kDCCSEVoltageId = 275, kDCCSENOptId = 276,
                     kDCCSEIrradId = 277;
inline constexpr int kDCCModeAffId = 301, kDCCUnitWId = 298, kDCCUnitkWId = 299, kDCCEfficMaxId = 305,
                     kDCCEfficEuroId = 306, kDCCRowXId = 310, kDCCRowYId = 330, kDCCNoVEffId = 354;
inline constexpr int kDCCWidthId = 401, kDCCDepthId = 402, kDCCHeightId = 403, kDCCWeightId = 404;
inline constexpr int kDCCCommentId = 501, kDCCYearBegId = 503, kDCCYearEndId = 504, kDCCDateId = 505,
                     kDCCUnitPriceId = 506, kDCCQuantity1Id = 510;
// Help topics.
inline constexpr int kDCCHelp = 657, kDCCHelpSolarEdge = 658, kDCCHelpInput = 665, kDCCHelpPrices = 492;

// What the output study draws: the inputs of the output behaviour of one or several optimizers in series.
struct TOptimizerOutputStudy {
  int PlotKind = 1;      // 1 I/V, 2 P/V
  int MismatchKind = 1;  // 1 current mismatch, 2 partial shadings
  int PlotNModule = 1;   // optimizers (modules) in series: 1, 2 or 4
  std::array<double, 4> POper{};  // W, best to worst module (or sub-module)
  double GlobalP = 800, DiffusP = 200;  // W/m2
  std::array<std::array<bool, 4>, 4> ShadedMat{};  // sub-module j of module i shaded
};

// What the SolarEdge string study draws.
struct TSolarEdgeStringStudy {
  int PlotKind = 1;
  double InvVoltage = 350;  // V
  int NOptSerie = 20;
  int NOptMin = 0, NOptMax = 0;
  int GlobalI = 16;  // irradiance in steps of 50 W/m2
  double GlobalP = 800;
};

class TDCConverterForm : public TComponentForm {
 public:
  explicit TDCConverterForm(QWidget* aParent);
  ~TDCConverterForm() override;

  // Runs the dialog on the sub-array's optimizer and module: the input modules page first for aOpenTab 2, else the
  // main page. 1 (OK) or 2 (Cancel).
  int Execute(int aOpenTab, TOptimizer& aDCConverter, TPVModule* aPVModule, TSubArray* aSubArray);
  // As Execute up to its loop (tests, pictures).
  void Prepare(int aOpenTab, TOptimizer& aDCConverter, TPVModule* aPVModule, TSubArray* aSubArray);

  TOptimizer* Optimizer = nullptr;
  TPVModule* PVModule = nullptr;
  TSubArray* SubArray = nullptr;
  // The converter of a dual-string optimizer whose string is edited: 1 A, 2 B.
  int NoConvString = 1;
  // Tigo-like two-input devices show the values per input.
  double PNomConvAff = 0, VMppMinAff = 0, VMppMaxAff = 0, VAbsMaxAff = 0, PSeuilAff = 0;
  TOptimizerOutputStudy OutputStudy;
  TSolarEdgeStringStudy StringStudy;
  // The drawings of the input connections, of the output study and of the SolarEdge string; each made at opening
  // when its page shows and there is a module to draw (else null), given the study's settings at each refresh.
  std::unique_ptr<TOptimizerInputPlot> OptimizerInputPlot;
  std::unique_ptr<TOptimizerOutputPlot> OptimizerOutputPlot;
  std::unique_ptr<TSolarEdgeStringPlot> SolarEdgeStringPlot;

  void StoreVariables() override;

  QTabWidget* PageControl() const { return fPages; }
  QWidget* Page(const char* aObjectName) const;
  void SetActivePage(const char* aObjectName);
  bool PageShown(const char* aObjectName) const;
  TComponentCommercialBlock* CommercialPanel() const { return fCommercial; }
  // The efficiency profile's check said on the page (it is refreshed at each refresh: no box).
  QLabel* EfficiencyWarning() const { return fEffWarning; }
  TEfficProfileWidget* EfficiencyWidget() const { return fEffWidget; }
  TComponentPlotPane* InputPlotPane() const { return fInputPane; }
  TComponentPlotPane* OutputPlotPane() const { return fOutputPane; }
  TComponentPlotPane* StringPlotPane() const { return fStringPane; }

 protected:
  void OnExecute() override;
  void SetTextLanguage() override;
  int CanClose() override;
  void RevertComponent() override;
  void keyPressEvent(QKeyEvent* aEvent) override;

 private:
  void BuildMainPage();
  void BuildInputPage();
  void BuildOutputPage();
  void BuildStringPage();
  void BuildEfficiencyPage();
  void BuildOtherPages();
  void DefVarMain();
  void DefVarInput();
  void DefVarOutput();
  void DefVarString();
  void DefVarEfficiency();
  void StoreVarMainParam();
  void StoreVarInputModules();
  void StoreVarOutputPlotTab();
  void StoreVarSolarEdgeOut();
  void StoreVarEfficiency();
  // The current boost choices, for a device that names them no other way.
  void SetBoostCaptionsByDefault();
  void ShowWarning(const tErrorRec& aRec);
  void SetShadingDefault();
  void MakePlots();
  // The studies' settings into their plots, which then draw again.
  void PlotOutputStudy();
  void PlotStringStudy();
  void SetPageShown(const char* aObjectName, bool aShown);

  QTabWidget* fPages = nullptr;
  std::vector<QWidget*> fPageList;
  std::vector<bool> fPageShown;
  bool fRefreshing = false;
  int fOpenTab = 1;
  // What Cancel gives back.
  int32_t fNModSerieIN = 1, fNModParallIN = 1;
  // The SolarEdge string page was hidden by the sub-array's check (it comes back once the check is clean).
  bool fStringPageAtOpening = false;

  // Main page.
  QWidget* fKindPanels[4] = {};  // SolarEdge, Ampt, Tigo-like, Maxim
  QLabel* fKindWarnings[4] = {};
  QWidget* fKindWarningPanels[4] = {};
  // Input page.
  QLabel* fInWarning = nullptr;
  QWidget* fInWarningPanel = nullptr;
  QComboBox* fNoConvCombo = nullptr;
  TComponentPlotPane* fInputPane = nullptr;
  TComponentPlotPane* fOutputPane = nullptr;
  TComponentPlotPane* fStringPane = nullptr;
  // Output page.
  QGroupBox* fCurrMismatchGroup = nullptr;
  QGroupBox* fShadingsGroup = nullptr;
  QRadioButton* fCurrRadios[3] = {};  // one, four, two
  QRadioButton* fShdRadios[3] = {};
  QWidget* fPOperRows[4][3] = {};
  QLineEdit* fPOperEdits[4] = {};
  QCheckBox* fShaded[4][4] = {};
  QWidget* fModulePanels[4] = {};
  // Efficiency page.
  QGroupBox* fBoostGroup = nullptr;
  QRadioButton* fProfileRadios[3] = {};
  QLabel* fEffWarning = nullptr;
  // The profile shown by the shared editor, display only (nine rows, in W).
  std::unique_ptr<TEfficProfileEditor> fEffEditor;
  TEfficProfileWidget* fEffWidget = nullptr;
  // Sizes and commercial pages.
  TComponentSizesGroup* fSizes = nullptr;
  TComponentCommercialBlock* fCommercial = nullptr;
  QPlainTextEdit* fRemarks = nullptr;
};

}  // namespace tarvik::ui
