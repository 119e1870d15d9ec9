#pragma once
// The battery dialog ("DefinitionOfBattery"): the caller's battery edited in place on five pages, Basic Data
// (identity, technology and category, cells and blocks, nominal voltage and capacity, datasheet capacity, lithium
// limits, the full-battery indicators and the battery's check), Detailed model parameters (open-circuit voltage,
// capacity law, end-of-charge resistance or gassing, self-discharge, lifetime with its cycle-life curve, and a
// parameter plot whose capacity and cycle-life points are dragged with the mouse and edited by the right button), Graphs (charge and discharge
// curves of three currents and the full model's values), Sizes and technology, Commercial data.
// The display mode (per element or whole battery) is shown on three pages and multiplies voltages, capacities,
// currents and resistances there; a change of technology resets the model to the new technology's defaults.
// OK: when the battery or its prices changed, the component save dialog (13 under its own name, 14 under a new one,
// the battery then added to the list of stored batteries; its Cancel keeps this dialog open); with option bit 4 the
// user is first asked whether to save at all. Cancel, Close, Escape and the close box give back the battery as it
// was at opening, its prices and the program's currency too (2).
#include <array>
#include <functional>
#include <memory>

#include "components/storage/storage_plot_data.h"
#include "ui/components/common/component_form.h"
#include "util/tags/enum_codes.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace tarvik {
class TBattery;
class TBatteryParamsPlot;
class TBatteryPlot;
class TPrint;
}  // namespace tarvik

namespace tarvik::ui {

class TBattPointEditForm;
class TComponentCommercialBlock;
class TPlotView;
class TSaveComponentForm;

// Option bits of the dialog.
inline constexpr int kBatteryEdit = 1 << 0;
inline constexpr int kBatteryOpenCommercial = 1 << 3;
inline constexpr int kBatteryAskSave = 1 << 4;

// Bindings by page (hundreds: the page).
inline constexpr int kBattModelId = 100, kBattFileId = 101, kBattManufId = 102, kBattDataSourceId = 103;
inline constexpr int kBattTechnoId = 104, kBattCategoryId = 105, kBattNBlockParallId = 106, kBattNBlockSerieId = 107;
inline constexpr int kBattPerElemBasicId = 108, kBattWholeBasicId = 109;
inline constexpr int kBattNCellParallId = 110, kBattNCellSerieId = 111, kBattVNomId = 112, kBattC10Id = 113;
inline constexpr int kBattTempRefId = 114, kBattResIntId = 115, kBattEfficIId = 116, kBattBDRateUnitId = 117;
inline constexpr int kBattDSCapId = 118, kBattDSAmpsId = 120, kBattDSHoursId = 121, kBattDODIndicId = 122;
inline constexpr int kBattVMaxChargeId = 130, kBattVMinDischId = 131, kBattTMinChargeId = 132;
inline constexpr int kBattTMinDischId = 133, kBattIMaxChargeId = 134, kBattIMaxDischId = 135;
inline constexpr int kBattVHalfSOCId = 201, kBattAlphaSOCId = 202, kBattCoeffTempId = 203, kBattPeukertId = 206;
inline constexpr int kBattPerElemModelId = 208, kBattWholeModelId = 209, kBattSelfDischId = 211;
inline constexpr int kBattSelfDischMonthId = 212, kBattLifeTimeId = 213, kBattDegradId = 214, kBattSOCLGId = 218;
inline constexpr int kBattActivEId = 219, kBattLTDOD1Id = 220, kBattLTNb1Id = 225, kBattVocSOCId = 230;
inline constexpr int kBattVocAxisId = 231, kBattMPRateUnitId = 237, kBattCapaCorrId = 238, kBattTechLimId = 239;
inline constexpr int kBattTempCorrId = 240;
inline constexpr int kBattWidthId = 301, kBattCylCellId = 311, kBattDiameterId = 312, kBattHeightCylId = 313;
inline constexpr int kBattWeightCylId = 314;
inline constexpr int kBattPlotKindId = 501;  // to 505
inline constexpr int kBattPerElemPlotId = 508, kBattWholePlotId = 509, kBattPlotBoxId = 511;  // to 513
inline constexpr int kBattPlotCurrentId = 514, kBattPlotDurationId = 517, kBattPlotTempId = 520;  // three each
inline constexpr int kBattTRefPlotId = 524, kBattFullSOCId = 534, kBattFullModeId = 535;

class TBatteryForm : public TComponentDialog<TBatteryForm> {
 public:
  explicit TBatteryForm(QWidget* aParent);
  ~TBatteryForm() override;

  // Run(aParent, aBattery, aOption), Execute(aBattery, aOption); Prepare is Execute up to its loop (tests, pictures).
  void Prepare(TBattery& aBattery, int aOption);

  // ---- The form's data ----
  TBattery* Battery = nullptr;
  int Option = 0;
  std::unique_ptr<TBatteryParamsPlot> BatteryParamsPlot;
  std::unique_ptr<TBatteryPlot> BatteryPlot;
  double SelfDischMonth = 0;
  double DODIndicRef = 0.8;
  std::array<double, 5> LTSOCDlg{};
  std::array<double, 5> LTNbCycle{};
  TBattTechnol BattTechnolA = btNone;
  TBattCategory BattCategoryA = bcNone;
  tFullModelMode FullModelMode = fmCapacity;

  // The whole dialog shown again: the page in front, the dialog's buttons.
  void StoreVariables() override;

  // ---- Pages and controls ----
  QTabWidget* PageControl() const { return fPages; }
  QWidget* Page(const char* aObjectName) const;
  void SetActivePage(const char* aObjectName);
  TPlotView* ParamsView() const { return fParamsView; }
  TPlotView* CurvesView() const { return fCurvesView; }
  TComponentCommercialBlock* CommercialBox() const { return fCommercial; }
  QPlainTextEdit* RemarksEdit() const { return fRemarks; }

  // ---- The five lifetime points to and from the battery's cycle-life curve ----
  void GetFromNbcycleMax();
  void SetToNbcycleMax();

  // ---- Model page actions ----
  void OnClickProfile(tBattPlotKind aKind);
  void OnClickLifeTimePlot();
  // The cycle-life curve rebuilt through one lifetime point; aClicked asks first and starts from no degradation.
  void OnClickSetHyperbola(bool aClicked);
  // "Graph": the battery plot in the shared plot window, with the battery's data sheet.
  void OnClickGraph();

  // ---- Data exchange (battery_exchange.cpp) ----
  void OnClickExport();
  void OnClickPaste();
  void OnClickCheckLinesFromEXCEL();
  void OnClickPrint();

  // ---- Hooks ----
  std::function<int(TBatteryForm& aForm, bool aChanged, bool aPricesChanged)> RunSave;
  std::function<void(TSaveComponentForm&)> WhileSaveOpen;
  std::function<void(TBatteryForm&)> OnPrint;
  // Runs in place of the report preview window, given the document Print built (tests).
  std::function<void(TPrint&)> PreviewRunner;
  // The shared plot window's run, instead of its modal loop (tests): given the window while it shows the plot.
  std::function<void(QWidget& aPlotWindow)> WhileGraphOpen;
  // The point-edit dialog's run, instead of its modal loop (tests): given the dialog while it shows.
  std::function<void(TBattPointEditForm& aPointEdit)> WhilePointEditOpen;

 protected:
  void OnExecute() override;
  void SetTextLanguage() override;
  int CanClose() override;
  void OnVariableChanged() override;
  void keyPressEvent(QKeyEvent* aEvent) override;

 private:
  // Pages: widgets (battery_pages.cpp, battery_graphs.cpp), bindings, display, texts.
  void BuildBasicPage();
  void BuildModelPage();
  void BuildPlotPage();
  void BuildSizesPage();
  void BuildCommercialPage();
  void DefVarBasic();
  void DefVarModel();
  void DefVarPlot();
  void DefVarSizesTechno();
  void StoreLimits();
  void StoreVarBasic();
  void StoreVarModel();
  void StoreVarPlot();
  void StoreVarSizesTechno();
  void StoreCylCellSizes();
  void FillLiCategoryCBox();
  void SetTextsBasic();
  void SetTextsModel();
  void SetTextsPlot();
  void SetTextsSizes();
  void OnChangePageControl();
  void OnChangeTechnology();
  void OnChangeCategory();
  void UpdateButtons();
  bool RefuseNiCd();
  void SetEditFormat(int aID, int aNDec, double aMin, double aMax, double aMult);
  void OnParamsMouse(int aKind, int aX, int aY);
  void OnParamsRightClick(int aX, int aY);
  void RepaintPlots();

  QTabWidget* fPages = nullptr;
  TPlotView* fParamsView = nullptr;
  TPlotView* fCurvesView = nullptr;
  TComponentCommercialBlock* fCommercial = nullptr;
  QPlainTextEdit* fRemarks = nullptr;
  QPushButton* fPaste = nullptr;
  QPushButton* fCheckLines = nullptr;
  QLabel* fMouseLabel = nullptr;
  // The lifetime point (1 to 5) "Set hyperbola" starts from: the one typed last, else the first.
  int fHyperbolaPoint = 1;
  bool fRefreshing = false;
  // The battery as it was at opening: Cancel gives it back whole, OK compares with it.
  const TWholeCopy<TBattery>* fAtOpen = nullptr;
};

}  // namespace tarvik::ui
