#pragma once
// The pump dialog ("Solar pump definition"): the caller's pump edited in place on its pages (general data,
// detailed parameters, the curve pages, thresholds, sizes, commercial, graphs and running conditions), a copy
// taken at opening. Every accepted entry ends in the central refresh: the pages shown by the pump's technology and
// data set, the unit of its powers, the page in front, the complete check in the warning panel and the model's
// state below the pages.
// OK (option bit 0): when the pump or its prices changed, the pump goes through the component save dialog (13 saved
// under its name, 14 under a new one, then added to the list of pump files); the save dialog's Cancel keeps this
// dialog open with the edits. With option bit 4 the user is first asked whether to save at all (No closes with 1,
// the edits kept in the pump). OK without any change closes with 1. An entry that does not read back keeps the
// dialog open on it. Cancel, Close (view mode), Escape and the close box give the pump its state at opening (the
// opening copy), and its prices and the program's currency too (2).
#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "components/pumping/pump_curve_edit.h"
#include "components/pumping/pump_edit.h"
#include "ui/components/common/component_form.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QScrollBar;
class QTabWidget;
class QToolButton;

namespace tarvik {
class TPump;
class TPumpPlot;
class TPumpPlotView;
class TPumpProfilePlot;
}  // namespace tarvik

namespace tarvik::ui {

class TPVModelImage;
class TPlotForm;
class TScaleUpDown;
class TSaveComponentForm;

// The length of a pump table on the clipboard without its final line end: a pump is two lines of the table (its
// data, then its curves), and the dialog's own export is known by this length.
int PumpTableLength(const std::string& aText);

// Option bits of the dialog.
inline constexpr int kPumpEdit = 1 << 0;
inline constexpr int kPumpOpenCommercial = 1 << 3;
inline constexpr int kPumpAskSave = 1 << 4;

// Pages, in tab order.
enum TPumpPage : int {
  kPumpBasicTab,
  kPumpDetailedTab,
  kPumpInputCurvesTab,
  kPumpF_PCurveTab,
  kPumpHF_PFCurveTab,
  kPumpHF_EFCurveTab,
  kPumpFH_IHCurveTab,
  kPumpFH_PHCurveTab,
  kPumpI_VCurveTab,
  kPumpThresholdTab,
  kPumpSizesTab,
  kPumpCommercialTab,
  kPumpGraphTab,
  kPumpI_HCurveTab,
  kPumpPageCount
};

// Binding ids: the page's hundred, as the pages are numbered.
inline constexpr int kPumpModelId = 100, kPumpFileId = 101, kPumpManufId = 102, kPumpSourceId = 103,
                     kPumpMotorId = 110, kPumpNoPCUId = 111, kPumpDCPCUId = 112, kPumpMPPTPCUId = 113,
                     kPumpNomVoltageId = 114, kPumpPMinId = 115, kPumpPNomId = 116, kPumpPMaxId = 117,
                     kPumpStepDownId = 119, kPumpTechnolId = 120, kPumpSurfaceId = 121, kPumpDeepWellId = 122,
                     kPumpHMinId = 124, kPumpHNomId = 126, kPumpHMaxId = 128, kPumpHeadUnitId = 131,
                     kPumpFlowUnitId = 132;
inline constexpr int kPumpIVProfileId = 205, kPumpDataSetId = 206, kPumpAvParamId = 210;  // 211..216
inline constexpr int kPumpCurveParamId = 301, kPumpXId = 310, kPumpYId = 330, kPumpZId = 350;  // + row 1..8
inline constexpr int kPumpThrId = 400;  // 401..406
inline constexpr int kPumpThrVoltDefId = 410, kPumpThrResId = 411;
// The property of the edits whose click ends an armed point deletion (and deletes the point of a value row).
inline constexpr const char* kPumpEndsPointDelete = "EndsPointDelete";
inline constexpr int kPumpWidthId = 501, kPumpDepthId = 502, kPumpHeightId = 503, kPumpWeightId = 504;
inline constexpr int kPumpCommentId = 601, kPumpPriceDateId = 611, kPumpUnitPriceId = 613, kPumpQ1Id = 617;
inline constexpr int kPumpPlotTypeId = 700;  // 701..709
inline constexpr int kPumpParamPId = 710;    // 711..715
inline constexpr int kPumpToolVId = 721, kPumpToolIId = 722, kPumpToolPId = 723, kPumpToolHId = 724,
                     kPumpToolFId = 725;

// Help topics.
inline constexpr int kPumpHelpGeneral = 571, kPumpHelpDetailed = 572, kPumpHelpCurves = 573,
                     kPumpHelpThresholds = 574, kPumpHelpPCU = 575, kPumpHelpTechnol = 577, kPumpHelpModel = 578,
                     kPumpHelpMotor = 591, kPumpHelpPrices = 492;

class TPumpForm : public TComponentDialog<TPumpForm> {
 public:
  explicit TPumpForm(QWidget* aParent);
  ~TPumpForm() override;

  // Run(aParent, aPump, aOption) and Execute(aPump, aOption) answer 13, 14, 1 or 2 (see the header). Prepare is
  // Execute up to its loop (tests, pictures): the pump and the options taken, the buttons set.
  void Prepare(TPump& aPump, int aOption);

  TPump& Pump() const { return *Pompe; }
  TPump* Pompe = nullptr;
  int Option = 0;

  // ---- Pages ----
  QTabWidget* PageControl() const { return fPages; }
  QWidget* Page(TPumpPage aPage) const { return fTabs[aPage]; }
  TPumpPage ActivePage() const;
  // Where a page stands among the tabs (the Input curves page moves to the curve page it stands for).
  int TabIndex(TPumpPage aPage) const;
  bool PageShown(TPumpPage aPage) const;
  void SetActivePage(TPumpPage aPage);

  // The central refresh.
  void StoreVariables() override;

  // What the pages show (tests read them).
  const tUnitsAff& PowerUA() const { return fPowerUA; }
  const tErrorRec& ErrorRec() const { return fErrorRec; }
  double MaxEditH() const { return fMaxEditH; }
  TPumpCurveSession& Curves() { return *fCurves; }
  TPumpProfilePlot* ProfilPompePlot() const { return fProfilPlot.get(); }
  TPumpPlot* PompePlot() const { return fPompePlot.get(); }
  TPVModelImage* ProfilImage() const { return fProfilImage; }
  const TPumpTool& Tool() const { return fTool; }
  int NParams() const { return static_cast<int>(fParams.size()); }
  QScrollBar* ParamScrollBar() const { return fParamScroll; }
  bool PasteOffered() const { return fPasteOffered; }
  int InsertMode = 0;
  bool DeleteMode = false, InsertMess = true, DeleteMess = true;

  // ---- Hooks ----
  // The pump saved: (changed, prices changed) -> 1, 2, 3, 13, 14. Unset: the component save dialog.
  std::function<int(TPumpForm& aForm, bool aChanged, bool aPricesChanged)> RunSave;
  std::function<void(TSaveComponentForm&)> WhileSaveOpen;
  // Print, instead of the pump's report in the preview (tests).
  std::function<void(TPumpForm&)> OnPrint;
  // The shared plot window's run, instead of its modal loop (tests): given the window while it shows the full graph.
  std::function<void(TPlotForm& aPlotWindow)> WhileGraphOpen;

  // ---- Actions ----
  void OnClickAddCurve();
  void OnClickDeleteCurve();
  void OnChangeCurve();
  void OnClickInsert();
  void OnClickDelete();
  void OnMouseDownProfile(bool aRight, int aX, int aY);
  void OnMouseMoveProfile(int aX, int aY);
  void OnMouseUpProfile();
  void OnClickModelOKHelp();
  // The data set's help: the topic of the pump's model, or the note that the model is not implemented.
  void OnClickHelpDataSet();
  void OnClickGraph();
  void OnClickExport();
  void OnClickPaste();
  void OnClickPrint();
  void OnClickCheckLinesFromEXCEL();

 protected:
  void OnExecute() override;
  void SetTextLanguage() override;
  int CanClose() override;
  void OnVariableChanged() override;
  void keyPressEvent(QKeyEvent* aEvent) override;
  bool eventFilter(QObject* aWatched, QEvent* aEvent) override;
  // The plots' scale buttons where their last drawing asked for them.
  void PlaceScaleButtons();
  void OnClickPlotScale(bool aThresholds, int aAxis, bool aNext);

 private:
  // Construction of the pages (pump_form_build.cpp).
  void BuildGeneral(QWidget* aTab);
  void BuildDetailed(QWidget* aTab);
  void BuildCurves(QWidget* aTab);
  void BuildThresholds(QWidget* aTab);
  void BuildSizes(QWidget* aTab);
  void BuildCommercial(QWidget* aTab);
  void BuildGraphs(QWidget* aTab);
  void SetTextsGeneral();
  void SetTextsOthers();
  // Bindings (pump_form_pages.cpp and the curve and graph files).
  void DefVarGeneral();
  void DefVarDetailed();
  void DefVarCurves();
  void DefVarThresholds();
  void DefVarSizesCommercial();
  void DefVarGraphs();
  // Page refreshes.
  void StoreVarGeneral();
  void StoreVarDetail();
  void StoreVarInputCurves();
  void StoreVarThreshold();
  void StoreVarCommercial();
  void StoreVarGraphs();
  void StoreVarTool();
  void FillListeCurves();
  void OnChangePageControl();
  void ShowWarning(bool aFromComplete);
  void UpdateButtons();
  QString PageCaption(TPumpPage aPage) const;

  QTabWidget* fPages = nullptr;
  std::array<QWidget*, kPumpPageCount> fTabs{};
  QPushButton *fPaste = nullptr, *fCheckLines = nullptr;
  QGroupBox* fWarningPanel = nullptr;
  QLabel* fWarningLabel = nullptr;
  QLabel *fModelOK = nullptr, *fModelNotOK = nullptr;
  // General page.
  QComboBox *fMotorCombo = nullptr, *fTechnolCombo = nullptr;
  std::array<QComboBox*, 3> fHeadUnitCombos{}, fFlowUnitCombos{};  // general, curves, graphs
  QCheckBox* fStepDown = nullptr;
  QLabel* fCurrentLimitLabel = nullptr;
  // Detailed page.
  QComboBox* fDataSetCombo = nullptr;
  QScrollBar* fParamScroll = nullptr;
  QCheckBox* fIVProfile = nullptr;
  std::array<QCheckBox*, 6> fParamDefault{};
  std::vector<TPumpAvParam> fParams;
  double fParamBidon = 0;
  // Curves page.
  QComboBox* fCurveCombo = nullptr;
  QPushButton *fAddCurve = nullptr, *fDeleteCurve = nullptr, *fInsertPt = nullptr, *fDeletePt = nullptr;
  TPVModelImage* fProfilImage = nullptr;
  std::array<float, 8> fX1{}, fY1{}, fY5{};
  double fCurveParamBidon = 0;
  // Thresholds page.
  TPVModelImage* fThrImage = nullptr;
  QGroupBox* fThrSpecGroup = nullptr;
  // The scale buttons of the two plots (X and Y upper ends, as TPlot::ScaleButtons numbers them) and the drag
  // read-out of the curve plot.
  std::array<TScaleUpDown*, 7> fProfilScale{}, fThrScale{};
  QLabel* fMouseLabel = nullptr;
  // Commercial page.
  QListWidget* fSellers = nullptr;
  QComboBox* fCurrency = nullptr;
  QGroupBox *fSellersGroup = nullptr, *fPricesGroup = nullptr;
  QPushButton *fOpenSeller = nullptr, *fAddSeller = nullptr, *fRemoveSeller = nullptr, *fHelpPrices = nullptr,
              *fRates = nullptr;
  QPlainTextEdit *fSellerComment = nullptr, *fRemarks = nullptr, *fComRemarks = nullptr;
  // Graphs page.
  std::array<QRadioButton*, 9> fPlotRadios{};
  TPVModelImage* fGraphImage = nullptr;
  QLabel* fToolWarning = nullptr;

  // State.
  std::unique_ptr<TPumpCurveSession> fCurves;
  std::unique_ptr<TPumpProfilePlot> fProfilPlot;
  std::unique_ptr<TPumpPlot> fThrPlot, fPompePlot;
  std::unique_ptr<TPumpPlotView> fThrView, fPompeView;
  tPumpPlotType fPlotTypeA = pplNone;
  TPumpPage fLastPage = kPumpBasicTab;
  TPumpTool fTool;
  tUnitsAff fPowerUA;
  tErrorRec fErrorRec;
  double fMaxEditH = 0;
  int fNDecFBase = 2;
  bool fChanging = false, fRefreshing = false, fPasteOffered = false;
  // The pump as it was at opening: Cancel gives it back whole, OK compares with it.
  const TWholeCopy<TPump>* fAtOpen = nullptr;
};

}  // namespace tarvik::ui
