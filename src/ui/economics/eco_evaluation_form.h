#pragma once
// The economic evaluation of a variant: its installation and operating costs (two trees edited in place), the
// financing (own funds, subsidies, up to three loans), the project period and rates, the electricity sale tariff,
// and the financial results (LCOE, NPV, IRR, ROI, payback and the yearly cash flows). Above the pages, the system's
// summary, the financial summary (the water cost for a pumping system) and the evaluation's check in its
// severity's colour. Every edit runs the evaluation again (tariff options, income, check) and shows the page.
//
// The dialog edits working copies of the variant's evaluation and carbon balance (eco_evaluation_session.h).
//   OK      is on once something changed (the costs proposed to a variant without an evaluation are no change).
//           It writes both objects back into the variant and sets its flags
//           (an evaluation whose check is an error is not flagged valid); a serious finding asks first, and No
//           keeps the dialog open; a warning is told once.
//   Cancel  (Escape, the close box) after a change asks whether to drop the changes, also while an entry is refused
//           (the earlier edits would go with it); No keeps the dialog open with
//           every edit, Yes closes it with the variant as it was (a variant without an evaluation keeps none).
//   Help    opens the topic of the dialog (F1), each page's help button its own.
#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "ui/economics/eco_evaluation_session.h"
#include "ui/framework/form_anc.h"
#include "ui/userneeds/hour_dial_view.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGridLayout;
class QGroupBox;
class QLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QScrollBar;
class QTabWidget;
class QToolButton;
class QTableWidget;
class QTreeWidget;
class QTreeWidgetItem;
class QVBoxLayout;
class QWidget;

namespace tarvik::ui {
class TPlotView;
class TTablView;
}

namespace tarvik {
class TVCalcul;
class THourDefPlot;
class TPlot;
class TCarbonBalancePlot;
class TFinIncomeChart;
class TFinResultsTab;
class THourlyParams;
class TVarSimul;
class TVarSimulPlot;
struct TScrollRange;
class TInvestmentCost;
class TOperatingCost;
}  // namespace tarvik

namespace tarvik::ui {

// Help topics of the dialog and of its pages.
inline constexpr int kEcoHelpTopic = 58;
inline constexpr int kEcoCostsHelpTopic = 59;
inline constexpr int kEcoTariffHelpTopic = 60;
inline constexpr int kEcoResultsHelpTopic = 95;
inline constexpr int kEcoTariffFileHelpTopic = 65;
inline constexpr int kEcoFinancialHelpTopic = 96;
inline constexpr int kEcoCarbonHelpTopic = 720;

// Ids of the dialog's bindings.
inline constexpr int kEcoPriceKindId = 123;
inline constexpr int kEcoProjectLifeId = 200;
inline constexpr int kEcoStartYearId = 201;
inline constexpr int kEcoInflationId = 202;
inline constexpr int kEcoDiscountRateId = 203;
inline constexpr int kEcoOwnFundsId = 204;
inline constexpr int kEcoSubsidiesId = 205;
inline constexpr int kEcoDividendRateId = 206;
inline constexpr int kEcoIncomeTaxId = 207;
inline constexpr int kEcoIncomeTax2Id = 208;
inline constexpr int kEcoProdVariationId = 209;
inline constexpr int kEcoProdLinearId = 210;
inline constexpr int kEcoProdAgingId = 211;
inline constexpr int kEcoLoanFirstId = 220;  // four a loan: type, amount, duration, rate
inline constexpr int kEcoSalePrintId = 300;
inline constexpr int kEcoSaleNoneId = 301;
inline constexpr int kEcoSaleFixedId = 302;
inline constexpr int kEcoSaleFixedPriceId = 307;
inline constexpr int kEcoSaleWinterPriceId = 308;
inline constexpr int kEcoSaleHourlyId = 304;
inline constexpr int kEcoSaleSeasonalId = 305;
inline constexpr int kEcoSaleCsvId = 306;
inline constexpr int kEcoSaleSummerOffPeakId = 309;
inline constexpr int kEcoSaleSummerPeakId = 310;
inline constexpr int kEcoSaleWinterOffPeakId = 311;
inline constexpr int kEcoSaleWinterPeakId = 312;
inline constexpr int kEcoConnectionTaxId = 313;
inline constexpr int kEcoSaleEvolId = 314;
inline constexpr int kEcoWarrantyId = 315;
inline constexpr int kEcoSaleDropId = 316;
inline constexpr int kEcoSaleUseDstId = 317;
inline constexpr int kEcoSaleWinterMonthId = 318;  // then the winter day, the summer month, the summer day
inline constexpr int kEcoSoldWaterRatioId = 322;
inline constexpr int kEcoSaleSummerMonthId = 331;  // month m: 330 + m
inline constexpr int kEcoSaleWinterMonthFirstId = 351;  // month m: 350 + m
inline constexpr int kEcoSaleCsvHourlyId = 370;  // then daily, monthly, the days shown (the imported tariff's plot)
inline constexpr int kEcoSaleCsvDaysId = 373;
inline constexpr int kEcoResultsPrintId = 400;
inline constexpr int kEcoCarbonPrintId = 500;  // then the carbon balance's figures, the mix from 505
inline constexpr int kEcoCarbonGridSelId = 541;
inline constexpr int kEcoCarbonSystSelId = 542;
inline constexpr int kEcoConsPrintId = 700;  // the consumption tariff's bindings follow the sale's from 700
inline constexpr int kEcoConsFixedPriceId = 707;
inline constexpr int kEcoConsSummerPeakId = 710;
inline constexpr int kEcoConsEvolId = 714;
inline constexpr int kEcoConsCsvHourlyId = 770;
inline constexpr int kEcoConsCsvDaysId = 773;
inline constexpr int kEcoExpensesYearId = 401;
inline constexpr int kEcoResultsOwnFundsId = 402;
inline constexpr int kEcoResultsSubsidiesId = 403;

inline constexpr int kEcoMaxLoans = 3;

// The colours of the peak (orange) and off-peak (green) hours, as platform colour values (red in the low byte).
inline constexpr uint32_t kEcoPeakColour = 33023;
inline constexpr uint32_t kEcoOffPeakColour = 32768;

// The dial of a tariff's peak hours: a press paints the hour under it (left button peak, right button off-peak)
// and is taken by the dialog at once; a drag paints on, and the dialog takes it when the pointer leaves the dial.
class TTariffHourDial : public THourDialView {
 public:
  TTariffHourDial(QWidget* aParent, THourDefPlot& aDial, std::function<void()> aCommit)
      : THourDialView(aParent, aDial), fCommit(std::move(aCommit)) {}

 protected:
  void mousePressEvent(QMouseEvent* aEvent) override;
  void leaveEvent(QEvent* aEvent) override;

 private:
  std::function<void()> fCommit;
};

// The pages, in their order.
enum class tEcoPage { Costs, Financial, Sale, Economy, Results, Carbon };

class TEcoEvaluationForm : public TFormAnc {
 public:
  // The variant's evaluation is read at once; ReadError tells when it could not be (the dialog then shows nothing
  // to edit and Run answers mrCancel without showing it).
  TEcoEvaluationForm(QWidget* aParent, TVCalcul& bVariant);
  ~TEcoEvaluationForm() override;
  // Runs the dialog on the variant; true when OK wrote a change into it (the project then needs saving).
  static bool Run(QWidget* aParent, TVCalcul& bVariant);
  // Cancel, Escape and the close box: after a change, the question whether to drop it.
  void reject() override;

  const tErrorRec& ReadError() const { return fReadError; }
  bool WroteChange() const { return fWrote; }
  TEcoEvaluationSession& Session() { return fSession; }
  QTabWidget* Pages() const { return fPages; }
  QTreeWidget* InvestmentTree() const { return fInvTree; }
  QTreeWidget* OperatingTree() const { return fOpeTree; }
  QComboBox* CurrencyCombo() const { return fCurrency; }
  // The imported tariff: the "Import" button, the plot's group and its plot, of the sale or the consumption page.
  QPushButton* TariffImportButton(bool aConsumption) const { return TariffOf(aConsumption).ImportBtn; }
  QGroupBox* TariffSeriesBox(bool aConsumption) const { return TariffOf(aConsumption).CsvBox; }
  TVarSimulPlot* TariffSeriesPlot(bool aConsumption) const { return TariffOf(aConsumption).CsvPlot.get(); }
  QScrollBar* TariffSeriesScroll(bool aConsumption) const { return TariffOf(aConsumption).CsvScroll; }
  // An hourly tariff file read into the page's series (what "Import" does after its file dialog); a file that
  // cannot be read leaves the series as it was and says why.
  void ImportTariffFile(bool aConsumption, const QString& aPath);
  QLabel* WarningLabel() const { return fWarning; }
  QLabel* PaybackSummary() const { return fPaybackV; }
  QLabel* LcoeSummary() const { return fLcoeV; }
  QLabel* InstallCostSummary() const { return fInstallV; }
  QLabel* UsedEnergyLabel() const { return fUsedEnergyV; }
  QLabel* FinancingBalance() const { return fBalanceV; }
  QPushButton* AddLoanButton() const { return fAddLoan; }
  QPushButton* DeleteLoanButton(int aRow) const;
  QLabel* ResultLabel(const char* aName) const;
  TTariffHourDial* SellingDial() const { return fSaleTariff.DialView; }
  TTariffHourDial* ConsumptionDial() const { return fConsTariff.DialView; }
  // The yearly results table of view 1, its surface and its scroll bar (rows from the bar's position on).
  TFinResultsTab* DetailedTable() const { return fDetailTable.get(); }
  QWidget* DetailedTableView() const;
  QScrollBar* DetailedTableScroll() const { return fDetailScroll; }
  TPlotView* FinancingView() const { return fFinancingView; }
  QTabWidget* CarbonPages() const { return fCarbonPages; }
  // The carbon balance's comment boxes: 0 the grid factor's, 1 the system's, 2 the emission set's, 3 the shares'.
  QPlainTextEdit* CarbonComment(int aK) const { return fCarbonComments[static_cast<size_t>(aK)]; }
  // The results view shown: 1 the yearly table, 2 the yearly cash flow, 3 the cumulative one, 4 the use of
  // income; the plot of views 2 to 4 in its view.
  int ResultView() const { return fResultView; }
  void ShowResultView(int aView);
  TPlotView* ResultPlotView() const { return fResultPlotView; }
  TPlot* ResultPlot() const;
  // The page the refresh shows.
  tEcoPage ActivePage() const;
  // A cost tree's tool button by its name ("removeCost", "upCost", ...), investment or operating.
  QPushButton* CostButton(bool aInvestment, const char* aName) const;
  // The template file a save or a load goes to (empty: none chosen); the file dialogs unless set (tests).
  std::function<QString(bool aSave, bool aInvestment)> ChooseTemplateFile;
  // Scripted forms of Edit, Save as template and Load from template on the tree named aTreeName
  // ("InvestmentCostsTree" or "OperatingCostsTree"; any other name does nothing), without validating the dialog.
  void UpdateCostFromTests(const QString& aTreeName);
  void SaveCostTemplateFromTests(const QString& aTreeName);
  void LoadCostTemplateFromTests(const QString& aTreeName);
  // The component dialog a component row's price button opens (sub-field aSubField: the sub-array of a module or
  // an inverter), answering its result (1 OK, 13 and 14 saved); the component's own dialog unless set (tests).
  std::function<int(tInvestmentCostIdent aIdent, int aSubField)> RunComponentDialog;
  // The tariff file "Import" reads (empty: none chosen); the file dialog unless set (tests).
  std::function<QString(bool aConsumption)> ChooseTariffFile;
  // Values given to the cost trees as if typed into their cells (the cells' rules apply, the display factor too):
  // the unit price of the aIndex-th investment row (from 0, in tree order) of the item aIdent; the quantity, the
  // rate and base of a percentage, of its first row; the price of the first operating row of aIdent. Nothing
  // happens without such a row.
  void EditInvestmentCostPrice(tInvestmentCostIdent aIdent, double aPrice, int aIndex);
  void EditInvestmentCostQuantity(tInvestmentCostIdent aIdent, double aQuantity);
  void EditInvestmentCostRate(tInvestmentCostIdent aIdent, double aRate, double aBase);
  void EditOperatingCostPrice(tOperatingCostIdent aIdent, double aPrice);

 protected:
  void SetTextLanguage() override;
  void OnExecute() override;
  // The working copies are dropped with the dialog: the variant was never written, nothing to give back.
  void RevertModel() override {}
  int CanClose() override;
  void OnAccepted() override;
  void keyPressEvent(QKeyEvent* aEvent) override;
  void resizeEvent(QResizeEvent* aEvent) override;
  // A click on the tab of a disabled page: the page stays unentered and the user is told what it waits for.
  bool eventFilter(QObject* aWatched, QEvent* aEvent) override;

 private:
  QWidget* BuildCostsPage();
  QWidget* BuildFinancialPage();
  QWidget* BuildSalePage();
  QWidget* BuildConsumptionPage();
  QWidget* BuildCarbonPage();
  void BindCarbon();
  void UpdateCarbonPage();
  // A named set of the energy mix copied into the user's own, which then is the one in use.
  void CopyCarbonSetToCustom(bool aFractions);
  QWidget* BuildCarbonDetailPage(QWidget* aParent);
  void BindCarbonDetail();
  void UpdateCarbonDetailPage();
  QWidget* BuildResultsPage();
  void BindFinancial();
  void BindSale();
  void BindConsumption();
  void BindResults();
  void BuildLoanRows();
  void OnAddLoan();
  void OnDeleteLoan(const TLoan* aLoan);
  // aAskUnknown (at opening): a currency the list lacks is offered for adding, to be defined in the rates.
  void FillCurrencies(bool aAskUnknown = false);
  void OnCurrencyChosen(int aIndex);
  // The box's entry of the evaluation's currency selected: currency number aCurrencyNb, else its own last entry.
  void ShowEvaluationCurrency(int aCurrencyNb);
  // The currencies and exchange-rates dialog; on OK the box offers the list again.
  void OnClickRates();
  void FillTrees();
  void AddCostToolbar(QLayout* aLayout, bool aInvestment);
  void UpdateCostActions();
  QTreeWidget* TreeOf(bool aInvestment) const { return aInvestment ? fInvTree : fOpeTree; }
  TCostItemSet SelectedItems(bool aInvestment) const;
  void OnAddCost(bool aInvestment);
  void OnComputedCost(tOperatingCostIdent aIdent);
  int OpenComponentDialog(tInvestmentCostIdent aIdent, int aSubField);
  void OnOpenComponent(tInvestmentCostIdent aIdent, int aSubField);
  void OnEditCost(bool aInvestment);
  void OnRemoveCosts(bool aInvestment);
  void OnMoveCosts(bool aInvestment, bool aUp);
  void OnRestoreCosts(bool aInvestment);
  void OnSaveTemplate(bool aInvestment);
  void OnLoadTemplate(bool aInvestment);
  // The actions' work once the dialog is valid.
  void EditSelectedCost(bool aInvestment);
  void SaveCostsAsTemplate(bool aInvestment);
  void LoadCostsFromTemplate(bool aInvestment);
  // The tree a scripted entry point names: 1 investment, 0 operating, -1 none.
  static int CostTreeNamed(const QString& aTreeName);
  void OnCostEdited(QTreeWidgetItem* aItem, int aColumn);
  bool UniversalBattery() const;
  // The aIndex-th row (from 0, each row once, a parent before its sub-costs) of aTree whose item has aIdent.
  QTreeWidgetItem* CostRow(QTreeWidget* aTree, int aIdent, int aIndex) const;
  void Refresh();
  void UpdateSummary();
  // The volume unit of the pumped water and of its cost: the yearly counterpart of the user's pumping unit.
  static tUnitIdent WaterVolumeUnit();
  void UpdateCostsPage();
  void PlaceTotals();
  void UpdateFinancialPage();
  void UpdateResultsPage();
  void UpdateSalePage();
  void UpdateConsumptionPage();
  void FillTimeChangeDays();
  void FillExpensesYears();
  tTariffSender SenderOfTariff() const;
  bool IsOpenPumping() const;

  TEcoEvaluationSession fSession;
  tErrorRec fReadError;
  bool fWrote = false;
  bool fFilling = false;  // the trees are being filled: their changes are no user's
  TCostDisplay fDisplay;

  QLabel* fProjectV = nullptr;
  QLabel* fPNomV = nullptr;
  QLabel* fSystemV = nullptr;
  QLabel* fUsedEnergyCaption = nullptr;
  QLabel* fUsedEnergyV = nullptr;
  QLabel* fUsedEnergyU = nullptr;
  QLabel* fExcessCaption = nullptr;
  QLabel* fExcessV = nullptr;
  QLabel* fExcessU = nullptr;
  QGroupBox* fFinSummary = nullptr;
  QGroupBox* fWaterSummary = nullptr;
  QLabel* fYearlyCostV = nullptr;
  QLabel* fYearlyCostU = nullptr;
  QLabel* fLcoeCaption = nullptr;
  QLabel* fLcoeV = nullptr;
  QLabel* fLcoeU = nullptr;
  QLabel* fInstallV = nullptr;
  QLabel* fInstallU = nullptr;
  QLabel* fPaybackV = nullptr;
  QLabel* fPaybackU = nullptr;
  QLabel* fWaterUsedV = nullptr;
  QLabel* fWaterCostV = nullptr;
  QLabel* fWaterM3V = nullptr;
  QLabel* fWarning = nullptr;
  QTabWidget* fPages = nullptr;

  // Costs page.
  QComboBox* fCurrency = nullptr;
  QPushButton* fRates = nullptr;
  QWidget* fValuesFrame = nullptr;
  QButtonGroup* fValues = nullptr;
  QTreeWidget* fInvTree = nullptr;
  QTreeWidget* fOpeTree = nullptr;
  QLabel* fTotalInstallV = nullptr;
  QLabel* fDepreciableV = nullptr;
  QLabel* fYearlyOpeV = nullptr;
  std::vector<QPushButton*> fCostButtons;  // both tool bars' buttons
  std::vector<const char*> fCostButtonKeys;  // their hints' keys

  // Financial page.
  QGroupBox* fVariationsBox = nullptr;
  QRadioButton* fProdLinear = nullptr;
  QRadioButton* fProdAging = nullptr;
  QLabel* fInvestmentV = nullptr;
  QGridLayout* fLoanGrid = nullptr;
  // A loan's row: its four bindings take the first four IDs free from kEcoLoanFirstId on, FirstId the first.
  struct TLoanRow {
    TLoan* Loan = nullptr;
    int FirstId = 0;
    QComboBox* Type = nullptr;
    QLineEdit* Amount = nullptr;
    QLineEdit* Duration = nullptr;
    QLineEdit* Rate = nullptr;
    QLabel* Currency = nullptr;
    QLabel* Years = nullptr;
    QLabel* Percent = nullptr;
    QPushButton* Delete = nullptr;
    // In their order on the row.
    std::vector<QWidget*> Widgets() const;
  };
  void AddLoanRow(TLoan& bLoan);
  void PlaceLoanRow(const TLoanRow& aRow, int aIndex);
  // The smallest loan ID no binding holds.
  int NextFreeLoanId();
  std::vector<TLoanRow> fLoanRows;
  QPushButton* fAddLoan = nullptr;
  QLabel* fBalanceCaption = nullptr;
  QLabel* fBalanceV = nullptr;
  QTreeWidget* fDeprecTree = nullptr;
  TPlotView* fFinancingView = nullptr;
  std::unique_ptr<TFinIncomeChart> fFinancingChart;
  QLabel* fTotalDeprecV = nullptr;
  // Each tree's totals panel placed under it (the investment, operating and depreciable trees).
  std::vector<std::function<void()>> fPlaceTotals;

  // Sale and consumption pages: the controls of one tariff.
  struct TTariffControls {
    TTariffControls();
    ~TTariffControls();
    bool Consumption = false;
    QString Prefix;      // of the object names: "Selling", "Consumption"
    QString EditPrefix;  // of the price edits' names: "Feed", "Consumption"
    int IdBase = 0;      // the page's bindings from here
    QGroupBox* KindBox = nullptr;
    QButtonGroup* Kind = nullptr;
    QRadioButton* None = nullptr;  // the sale's only
    QRadioButton* Fixed = nullptr;
    QRadioButton* Variable = nullptr;
    QCheckBox* Hourly = nullptr;
    QCheckBox* Seasonal = nullptr;
    QCheckBox* Csv = nullptr;
    QGroupBox* PriceBox = nullptr;
    QGridLayout* PriceGrid = nullptr;
    QLineEdit* FixedEdit = nullptr;
    QLineEdit* WinterEdit = nullptr;
    std::array<QLineEdit*, 4> SplitEdits{};  // summer peak, summer off-peak, winter peak, winter off-peak
    std::array<QLabel*, 4> SplitUnits{};
    QLabel* SummerHead = nullptr;
    QLabel* WinterHead = nullptr;
    QLabel* PeakLabel = nullptr;
    QLabel* OffPeakLabel = nullptr;
    QLabel* PeakLegend = nullptr;
    QLabel* OffPeakLegend = nullptr;
    QGroupBox* MonthsBox = nullptr;
    std::array<QRadioButton*, 12> SummerMonths{};
    std::array<QRadioButton*, 12> WinterMonths{};
    QGroupBox* HoursBox = nullptr;
    std::unique_ptr<THourDefPlot> Dial;
    TTariffHourDial* DialView = nullptr;
    std::array<QLabel*, 16> PeriodLabels{};  // peak then off-peak; per period its start and end
    QGroupBox* DstBox = nullptr;
    QCheckBox* UseDst = nullptr;
    QComboBox* WinterMonth = nullptr;
    QComboBox* WinterDay = nullptr;
    QComboBox* SummerMonth = nullptr;
    QComboBox* SummerDay = nullptr;
    // The imported hourly tariff: its file's button, its plot by hours, days or months over a window of days.
    QPushButton* ImportBtn = nullptr;
    QPushButton* CsvHelpBtn = nullptr;
    QGroupBox* CsvBox = nullptr;
    TPlotView* CsvView = nullptr;
    QScrollBar* CsvScroll = nullptr;
    std::array<QRadioButton*, 3> CsvSteps{};  // hourly, daily, monthly
    QLineEdit* CsvDaysEdit = nullptr;
    QToolButton* CsvDaysUp = nullptr;
    QToolButton* CsvDaysDown = nullptr;
    QLabel* CsvDaysLabel = nullptr;
    int CsvStep = 3;  // 1 hours, 2 days, 3 months
    int CsvDays = 1;
    std::unique_ptr<TVarSimul> CsvSeries;  // the evaluation's values as the plot reads them
    std::vector<double> CsvShown;          // the values CsvSeries was made of
    std::unique_ptr<TVarSimulPlot> CsvPlot;
    std::unique_ptr<TScrollRange> CsvRange;
  };
  const TTariffControls& TariffOf(bool aConsumption) const { return aConsumption ? fConsTariff : fSaleTariff; }
  void BuildTariffSeriesGroup(TTariffControls& t, QWidget* aPage, QVBoxLayout* aRight);
  void ShowTariffSeries(TTariffControls& t, const std::vector<double>& aValues);
  void OnImportTariff(bool aConsumption);
  void BuildTariffGroups(TTariffControls& t, QWidget* aPage, QVBoxLayout* aLeft, QVBoxLayout* aRight);
  // A tariff's page: the report's box and the help over the tariff's boxes in two columns; aFill adds the page's
  // own controls below the left column's boxes.
  QWidget* BuildTariffPage(TTariffControls& t, const char* aPageName, const char* aPrintName, const char* aHelpName,
                           const std::function<void(QWidget*, QVBoxLayout*)>& aFill);
  // A tariff's boxes, each into its column: the pricing method, the prices; the seasons' months, the peak hours,
  // the time changes.
  void BuildTariffKindBox(TTariffControls& t, QWidget* aPage, QVBoxLayout* aColumn);
  void BuildTariffPriceBox(TTariffControls& t, QWidget* aPage, QVBoxLayout* aColumn);
  void BuildTariffMonthsBox(TTariffControls& t, QWidget* aPage, QVBoxLayout* aColumn);
  void BuildTariffHoursBox(TTariffControls& t, QWidget* aPage, QVBoxLayout* aColumn);
  void BuildTariffDstBox(TTariffControls& t, QWidget* aPage, QVBoxLayout* aColumn);
  void BindTariff(TTariffControls& t);
  void UpdateTariffPage(TTariffControls& t);
  // The dial's peak hours taken into the evaluation, the controls read back and the dialog refreshed.
  void CommitDial(TTariffControls& t);
  tTariffSender TariffSenderOf(const QWidget* aSender, const TTariffControls& t) const;
  TTariffControls fSaleTariff;
  TTariffControls fConsTariff;
  // The last tariff file read, by either page: the name the file dialog proposes next.
  std::unique_ptr<THourlyParams> fTariffParams;
  QLineEdit* fSoldWaterRatio = nullptr;
  bool fSaleToGrid = false;  // a grid system: its pricing group, no "no sale"

  // Results page.
  TTablView* fDetailView = nullptr;
  QScrollBar* fDetailScroll = nullptr;
  std::unique_ptr<TFinResultsTab> fDetailTable;
  QButtonGroup* fResultViews = nullptr;
  int fResultView = 1;
  TPlotView* fResultPlotView = nullptr;
  std::unique_ptr<TPlot> fResultPlot;
  // The use of income: made with the page, it lives as long as the dialog (the year chosen is read at each paint).
  std::unique_ptr<TFinIncomeChart> fIncomeChart;
  QLabel* fExpensesYearLabel = nullptr;
  QComboBox* fExpensesYear = nullptr;

  // Carbon balance page.
  QTabWidget* fCarbonPages = nullptr;
  QLabel* fCarbonProductionV = nullptr;
  QButtonGroup* fCarbonGrid = nullptr;
  QButtonGroup* fCarbonSystem = nullptr;
  QComboBox* fCarbonCountry = nullptr;
  QLabel* fCarbonGridV = nullptr;
  QLabel* fCarbonSystemV = nullptr;
  std::array<QLabel*, 4> fCarbonBalanceV{};
  QLabel* fCarbonPanel = nullptr;
  TPlotView* fCarbonPlotView = nullptr;
  std::unique_ptr<TCarbonBalancePlot> fCarbonPlot;
  QComboBox* fCarbonLceSets = nullptr;
  QComboBox* fCarbonFracSets = nullptr;
  QPushButton* fCarbonCopyLce = nullptr;
  QPushButton* fCarbonCopyFrac = nullptr;
  std::array<QLabel*, 11> fCarbonLceValues{};
  std::array<QLineEdit*, 11> fCarbonLceEdits{};
  std::array<QLabel*, 11> fCarbonFracValues{};
  std::array<QLineEdit*, 11> fCarbonFracEdits{};
  QLabel* fCarbonFracSum = nullptr;
  // The report's comments of the grid factor, the system's emissions, the user's emission set and shares typed.
  std::array<QLabel*, 4> fCarbonCommentLabels{};
  std::array<QPlainTextEdit*, 4> fCarbonComments{};
  QLabel* fCarbonMixGridV = nullptr;
  // The detailed emissions: one row an item (by its identifier), and a conversion factor row for four of them.
  struct TLceRow {
    QLabel* Caption = nullptr;
    QLineEdit* Quantity = nullptr;
    QComboBox* Unit = nullptr;
    QCheckBox* Estimate = nullptr;
    QLineEdit* GreyEnergy = nullptr;
    QLabel* GreyEnergyUnit = nullptr;  // kWh per unit of the item's quantity
    QLineEdit* Lce = nullptr;
    QLabel* PerUnit = nullptr;
    QLabel* Subtotal = nullptr;
    QLabel* ConvCaption = nullptr;
    QComboBox* Country = nullptr;
    QLineEdit* Factor = nullptr;
    QCheckBox* UseCountry = nullptr;
    QLabel* FactorInUse = nullptr;
    // Ticked while the figure beside is the variant's default; a click puts the default back.
    QCheckBox* QtyDefault = nullptr;
    QCheckBox* GreyEnergyDefault = nullptr;
    QCheckBox* LceDefault = nullptr;
    QCheckBox* FactorDefault = nullptr;
  };
  std::array<TLceRow, 11> fLceRows{};
  QLineEdit* fLceLoad = nullptr;
  QCheckBox* fLceLoadDefault = nullptr;
  // The defaults of the detailed emissions in the figures' shown units (they follow the units chosen).
  void SetCarbonDetailDefaults();
  struct TLceDefault {
    TTransferControl* Control = nullptr;
    QCheckBox* Box = nullptr;
    std::function<double()> Value;  // in the binding's own terms
  };
  std::vector<TLceDefault> fLceDefaults;
  QLabel* fLceSum = nullptr;
};

}  // namespace tarvik::ui
