#pragma once
// The user needs of a variant (or of no variant): the kind of load (unlimited, constant, monthly values, daily
// profiles, probability profiles, household consumers, hourly file), its modulation over the year, the fixed load
// in the unit chosen, the twelve monthly energies, the yearly figures and, with a variant, its array's power and
// estimated yield against the load. A line under the kinds says what the definition still lacks, in its colour;
// the variant's check of the needs shows above it in its severity's colour. A stored needs model is taken
// through the object choice (only an electrical load: unlimited and water needs are refused) and the needs are
// saved as a model through the save dialog.
//
// The monthly and daily profile pages each open in the needs' own display unit and keep a unit of their own; the
// unit the user chooses on either becomes the needs' display unit; the graph page's unit (W, kW, kWh, MWh) lives
// with the dialog only.
//
// The needs are edited in place. OK makes them consistent for the system (see TUserNeeds::CloseNormalise) and,
// when they differ from what they were at opening, flags them edited for the simulation; another display unit alone
// is no change of the load: the needs are to be saved, their results stay valid (NeedsEditAtClose). Cancel,
// Escape and the close box put back the copy taken at opening, whatever was typed, loaded or chosen in between.
#include <array>
#include <functional>
#include <memory>

#include "ui/framework/form_anc.h"
#include "ui/userneeds/needs_graph.h"
#include "ui/userneeds/user_needs_rules.h"
#include "util/core/error_rec.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QScrollBar;
class QTabWidget;
class QToolButton;

namespace tarvik {
class TCurveSetPlot;
class TPrint;
class TSysteme;
class TVCalcul;
class TObjPV;
}  // namespace tarvik

namespace tarvik::ui {

class TButtonRow;

class TComponentPlotPane;
class TOrientDrawView;

inline constexpr int kUserNeedsHelpTopic = 43;
inline constexpr int kUserNeedsFileHelpTopic = 48;

inline constexpr int kUnCommentId = 100;
inline constexpr int kUnFixedLoadId = 101;
inline constexpr int kUnWorkingDaysId = 106;
inline constexpr int kUnLoadType1Id = 110;  // to 116, unlimited to hourly file
inline constexpr int kUnModul1Id = 121;     // to 124, yearly to weekly
inline constexpr int kUnGridInjectId = 130;
inline constexpr int kUnMonth1Id = 201;     // to 212, January to December
inline constexpr int kUnMonthOperValueId = 230;
inline constexpr int kUnMonthUnitId = 231;
inline constexpr int kUnMonthOper1Id = 232;  // to 235, identical to renormalise
inline constexpr int kUnHour0Id = 301;       // to 324, hours 0 to 23
inline constexpr int kUnHourOperValueId = 330;
inline constexpr int kUnHourUnitId = 331;
inline constexpr int kUnHourOper1Id = 332;   // to 335
inline constexpr int kUnGraphHourlyId = 501;  // to 503: hours, days, months
inline constexpr int kUnGraphDaysId = 504;
inline constexpr int kUnGraphFirstDayId = 505;
inline constexpr int kUnGraphUnit1Id = 511;  // to 514: W, kW, kWh, MWh
inline constexpr int kUnBin1Id = 401;        // to 412
inline constexpr int kUnProbUnitWId = 431;
inline constexpr int kUnProbUnitkWId = 432;
inline constexpr int kUnBinWidthId = 433;

class TUserNeedsForm : public TFormAnc {
 public:
  explicit TUserNeedsForm(QWidget* aParent);
  ~TUserNeedsForm() override;
  // Runs the dialog modally on the needs (their parent a variant or none); its modal result.
  int Execute(TUserNeeds& bNeeds);
  using TFormAnc::Execute;
  // Prepares the dialog on the needs without running it (the screenshot and tests show it then).
  void SetNeeds(TUserNeeds& bNeeds);

  // Whether OK left the needs otherwise than they opened.
  bool Changed() const { return fChanged; }
  const TUserNeeds* NeedsAtOpen() const { return fNeedsCopy->AtOpen(); }
  QTabWidget* Pages() const { return fPages; }
  QWidget* GeneralPage() const { return fGeneralTab; }
  QWidget* MonthlyPage() const { return fMonthlyTab; }
  QWidget* ProbabilityPage() const { return fProbTab; }
  QWidget* HourlyPage() const { return fHourlyTab; }
  QWidget* GraphPage() const { return fGraphTab; }
  QRadioButton* GraphStepButton(int aStep) const { return fGraphSteps[static_cast<size_t>(aStep)]; }
  // The graph's unit buttons, 0 W, 1 kW, 2 kWh, 3 MWh (kNeedsGraphUnits).
  QRadioButton* GraphUnitButton(int aUnit) const { return fGraphUnits[static_cast<size_t>(aUnit)]; }
  QLineEdit* GraphDaysEdit() const { return fGraphDays; }
  QLineEdit* GraphFirstDayEdit() const { return fGraphFirst; }
  TNeedsGraph& Graph() { return *fGraph; }
  TComponentPlotPane* GraphPane() const { return fGraph->Pane(); }
  QScrollBar* GraphDayScroll() const { return fGraph->DayScroll(); }
  QLineEdit* HourEdit(int aHour) const { return fHours[static_cast<size_t>(aHour)]; }
  QComboBox* HourUnitCombo() const { return fHourUnit; }
  QComboBox* HourSeriesCombo() const { return fHourSeries; }
  QRadioButton* HourOperButton(tNeedsOperator aOper) const { return fHourOpers[aOper]; }
  QLineEdit* HourOperEdit() const { return fHourOperEdit; }
  QPushButton* HourWorkOutButton() const { return fHourWorkOut; }
  QPushButton* CopyValuesButton() const { return fCopyValues; }
  QPushButton* NormalizeButton() const { return fNormalize; }
  QLabel* DaySumLabel() const { return fDaySum; }
  QLabel* HourAverageLabel() const { return fHourAverage; }
  QLabel* HourMonthSumLabel() const { return fHourMonthSum; }
  QLabel* DaySumUnitLabel() const { return fDaySumUnit; }
  QLabel* HourMonthSumUnitLabel() const { return fHourMonthSumUnit; }
  QLabel* HourOperUnitLabel() const { return fHourOperUnit; }
  QLabel* HourSpecValueLabel() const { return fHourSpecValue; }
  QLabel* HourAverageUnitLabel() const { return fHourAverageUnit; }
  // The plots of the monthly, daily profile and probability pages, whose columns are dragged with the mouse.
  TOrientDrawView* MonthPlotView() const { return fMonthView; }
  TOrientDrawView* HourPlotView() const { return fHourView; }
  TOrientDrawView* ProbPlotView() const { return fProbView; }
  TCurveSetPlot& MonthPlot() { return *fMonthPlot; }
  TCurveSetPlot& HourPlot() { return *fHourPlot; }
  TCurveSetPlot& ProbPlot() { return *fProbPlot; }
  // The copy dialog over the needs (its modal result); tests replace it.
  std::function<int(TUserNeeds&)> RunCopy;
  // The household dialog over the needs (its modal result); tests replace it.
  std::function<int(TUserNeeds&)> RunHousehold;
  QPushButton* HouseholdButton() const { return fProfileBtn; }
  // The report preview of a document (tests replace it); and the Print button.
  std::function<void(TPrint&)> RunPreview;
  QPushButton* PrintButton() const { return fPrintBtn; }
  // System overview (grid-connected and DC-grid systems): the entries read back (a wrong one stops it), then the
  // variant's summary window over the dialog.
  QPushButton* SystemOverviewButton() const { return fOverviewBtn; }
  void SystemOverviewActionExecute();
  // The hourly file dialog over the needs; tests replace it.
  std::function<int(TUserNeeds&)> RunHourlyFile;
  QPushButton* CsvButton() const { return fCsvBtn; }
  QRadioButton* MonthOperButton(tNeedsOperator aOper) const { return fMonthOpers[aOper]; }
  QLineEdit* MonthOperEdit() const { return fMonthOperEdit; }
  // The units of kNeedsMonthUnits, in their order; this chooser and the daily profile page's (kNeedsHourUnits) open
  // on the needs' own display unit, each page then keeps its own, and the one the user chooses becomes the needs'.
  QComboBox* MonthUnitCombo() const { return fMonthUnitCombo; }
  QLabel* MonthAverageLabel() const { return fMonthAver; }
  // The note that a daily or probability profile is one shape for all the months.
  QGroupBox* MonthInfoGroup() const { return fMonthInfoGroup; }
  QLabel* MonthInfoLabel() const { return fMonthInfo; }
  QPushButton* MonthWorkOutButton() const { return fMonthWorkOut; }
  QLineEdit* BinEdit(int aBin) const { return fBins[static_cast<size_t>(aBin - 1)]; }
  QLabel* BinLabel(int aBin) const { return fBinLabels[static_cast<size_t>(aBin - 1)]; }
  QLineEdit* BinWidthEdit() const { return fBinWidth; }
  QRadioButton* ProbUnitButton(bool aKilowatt) const { return aKilowatt ? fProbkW : fProbW; }
  QComboBox* ProbSeriesCombo() const { return fProbSeries; }
  // The copy of the season or period shown into others (seasonal and weekly), the yearly distribution's note, and
  // what the distribution still lacks, in its colour.
  QPushButton* ProbCopyValuesButton() const { return fProbCopyValues; }
  QLabel* ProbConstLabel() const { return fProbConst; }
  QLabel* ProbWarningLabel() const { return fProbWarning; }
  QLabel* ProbAverageLabel() const { return fProbAverage; }
  QLabel* ProbDaySumLabel() const { return fProbDaySum; }
  QLabel* ProbMonthSumLabel() const { return fProbMonthSum; }
  QLabel* ProbAverageUnitLabel() const { return fProbAverageUnit; }
  QLabel* ProbMonthSumUnitLabel() const { return fProbMonthSumUnit; }
  QRadioButton* LoadTypeButton(tLoadType aType) const { return fLoadTypes[static_cast<size_t>(aType)]; }
  QRadioButton* ModulButton(tUsesModul aModul) const { return fModuls[static_cast<size_t>(aModul)]; }
  // 0 kW, 1 kWh a year, 2 MWh a year.
  QRadioButton* FixedUnitButton(int aUnit) const { return fFixedUnits[static_cast<size_t>(aUnit)]; }
  QLineEdit* CommentEdit() const { return fComment; }
  QLineEdit* FixedLoadEdit() const { return fFixedLoad; }
  QLineEdit* WorkingDaysEdit() const { return fWorkingDays; }
  QLineEdit* MonthEdit(int aMonth) const { return fMonths[static_cast<size_t>(aMonth - 1)]; }
  QLabel* YearSumLabel() const { return fYearSum; }
  QLabel* YearSumUnitLabel() const { return fYearSumUnit; }
  QLabel* MonthUnitLabel(int aMonth) const { return fMonthUnits[static_cast<size_t>(aMonth - 1)]; }
  QLabel* MonthAverageUnitLabel() const { return fMonthAverUnit; }
  QLabel* AveragePowerLabel() const { return fAveragePower; }
  QLabel* YearlyEnergyLabel() const { return fYearlyEnergy; }
  QLabel* PnomLabel() const { return fPnom; }
  QLabel* InfoLabel() const { return fInfo; }
  QLabel* WarningLabel() const { return fWarning; }
  QGroupBox* FixedGroup() const { return fFixedGroup; }
  QGroupBox* YearlyGroup() const { return fYearlyGroup; }
  QGroupBox* ProfileGroup() const { return fProfileGroup; }
  QGroupBox* SystemGroup() const { return fSystemGroup; }
  QCheckBox* GridInjectBox() const { return fGridInject; }
  QPushButton* LoadButton() const { return fLoadBtn; }
  QPushButton* SaveButton() const { return fSaveBtn; }
  QAbstractButton* OkButton() const;
  QAbstractButton* CancelButton() const;
  const TNeedsInfo& Info() const { return fInfoMsg; }

  // The object choice of a stored needs model (answers the modal result and the object read); tests replace it.
  std::function<int(std::unique_ptr<TObjPV>&)> ChooseModel;
  // The save dialog over the needs (its result); tests replace it.
  std::function<int(TUserNeeds&)> SaveModel;
  // A message of the dialog (caption, text); tests replace it.
  std::function<void(const QString&, const QString&)> Tell;

 protected:
  void SetTextLanguage() override;
  void OnExecute() override;
  void RevertModel() override;
  int CanClose() override;
  void keyPressEvent(QKeyEvent* aEvent) override;

 private:
  void BuildGeneralPage();
  void BuildMonthlyPage();
  void BuildProbabilityPage();
  void BuildHourlyPage();
  void BuildGraphPage();
  void RefreshGraph();
  void OnGraphScroll(int aDay);
  void RefreshHourly();
  void OnClickHourWorkOut();
  void OnChangeMonthAffHour(int aIndex);
  void OnClickCopyValues();
  void OnClickNormalize();
  // The shown hourly value per MJ of the unit chosen (W, kW, MJ/h, % of the day), and that unit: a day too
  // small to share (below 0.1 MJ) shows in kW, as its plot does.
  double HourMult() const;
  tUnitIdent HourUnitShown() const;
  // The units the two pages' choosers show (each page its own, MonthUnitIdAff and HourUnitAff).
  tUnitIdent MonthUnitChosen() const { return fMonthUnitIdAff; }
  tUnitIdent HourUnitChosen() const { return fHourUnitAff; }
  double HourDaySum() const;  // MJ, of the series shown
  // The unit the monthly values show in (% only over a year that has energy to share).
  tUnitIdent MonthUnitShown() const;
  TOrientDrawView* NewPlotView(QWidget* aParent, std::unique_ptr<TCurveSetPlot>& bPlot, int aKind);
  void RedrawPlots();
  // A press selects the column under the pointer of plot aKind (0 months, 1 hours, 2 bins); a move sets its value.
  void OnPlotPress(int aKind, int aX, int aY);
  void OnPlotMove(int aKind, int aX, int aY);
  // While a value is dragged, its label beside the pointer: the value with its unit (a bin in percent).
  void ShowDragLabel(int aKind, int aX, int aY);
  void RefreshProbability();
  void OnClickMonthWorkOut();
  void OnChangeMonthAffProb(int aIndex);
  void OnPageChanged();
  void Refresh();
  void StoreGeneralTab();
  void RefreshMonthly();
  void OnClickKW(int aUnit);
  void OnClickProfile(bool aHourlyFile);
  void OnClickPrint();
  void OnClickRead();
  void OnClickSave();
  // Binding 130 follows the system (made when there is one).
  TSysteme* System() const;

  TUserNeeds* fNeeds = nullptr;
  const TWholeCopy<TUserNeeds>* fNeedsCopy = nullptr;
  TVCalcul* fVariant = nullptr;
  uint32_t fSystemCalculIN = 0;
  double fPreProdPV = 0;
  bool fChanged = false;
  int fFixedUnit = 0;
  TNeedsInfo fInfoMsg;
  tErrorRec fCheck;

  QTabWidget* fPages = nullptr;
  QWidget* fGeneralTab = nullptr;
  QWidget* fMonthlyTab = nullptr;
  QLineEdit* fComment = nullptr;
  QGroupBox* fTypeGroup = nullptr;
  std::array<QRadioButton*, 7> fLoadTypes{};
  QGroupBox* fProfileGroup = nullptr;
  std::array<QRadioButton*, 5> fModuls{};  // 1..4
  QLabel* fWorkingDaysLabel = nullptr;
  QLineEdit* fWorkingDays = nullptr;
  QToolButton* fWorkingDaysUp = nullptr;
  QToolButton* fWorkingDaysDown = nullptr;
  QToolButton* fHelpFileBtn = nullptr;
  QPushButton* fProfileBtn = nullptr;
  QPushButton* fCsvBtn = nullptr;
  QGroupBox* fFixedGroup = nullptr;
  QLineEdit* fFixedLoad = nullptr;
  std::array<QRadioButton*, 3> fFixedUnits{};
  QGroupBox* fYearlyGroup = nullptr;
  QLabel* fYearlyEnergy = nullptr;
  QLabel* fAveragePower = nullptr;
  QGroupBox* fSystemGroup = nullptr;
  QLabel* fPnom = nullptr;
  QLabel* fYield = nullptr;
  QLabel* fRatioAver = nullptr;
  QLabel* fRatioMax = nullptr;
  QWidget* fInfoPanel = nullptr;
  QLabel* fWarning = nullptr;
  QLabel* fInfo = nullptr;
  QGroupBox* fModelGroup = nullptr;
  QPushButton* fLoadBtn = nullptr;
  QPushButton* fSaveBtn = nullptr;
  QCheckBox* fGridInject = nullptr;
  QGroupBox* fMonthGroup = nullptr;
  std::array<QLabel*, 12> fMonthLabels{};
  std::array<QLineEdit*, 12> fMonths{};
  QLabel* fYearSumLabel = nullptr;
  QLabel* fYearSum = nullptr;
  std::array<QLabel*, 12> fMonthUnits{};
  QLabel* fDaySumUnit = nullptr;
  QLabel* fHourAverageUnit = nullptr;
  QLabel* fHourMonthSumUnit = nullptr;
  QLabel* fProbAverageUnit = nullptr;
  QLabel* fProbDaySumUnit = nullptr;
  QLabel* fProbMonthSumUnit = nullptr;
  QLabel* fMonthAverUnit = nullptr;
  QLabel* fYearSumUnit = nullptr;
  QGroupBox* fMonthOperGroup = nullptr;
  std::array<QRadioButton*, 5> fMonthOpers{};  // 1..4
  QLabel* fMonthOperLabel = nullptr;
  QLineEdit* fMonthOperEdit = nullptr;
  QLabel* fMonthOperUnit = nullptr;
  QPushButton* fMonthWorkOut = nullptr;
  int fMonthOperType = noIdentical;
  QComboBox* fMonthUnitCombo = nullptr;
  QLabel* fMonthAverLabel = nullptr;
  QLabel* fMonthAver = nullptr;
  QGroupBox* fMonthInfoGroup = nullptr;
  QLabel* fMonthInfo = nullptr;
  double fMonthValOper = 0;
  QWidget* fProbTab = nullptr;
  QGroupBox* fProbGroup = nullptr;
  std::array<QLabel*, 12> fBinLabels{};
  std::array<QLineEdit*, 12> fBins{};
  QLabel* fProbAverageLabel = nullptr;
  QLabel* fProbAverage = nullptr;
  QLabel* fProbDaySumLabel = nullptr;
  QLabel* fProbDaySum = nullptr;
  QLabel* fProbMonthSumLabel = nullptr;
  QLabel* fProbMonthSum = nullptr;
  QGroupBox* fProbScaleGroup = nullptr;
  QLabel* fBinWidthLabel = nullptr;
  QLineEdit* fBinWidth = nullptr;
  QRadioButton* fProbW = nullptr;
  QRadioButton* fProbkW = nullptr;
  QGroupBox* fProbDisplayGroup = nullptr;
  QLabel* fProbConst = nullptr;
  QPushButton* fProbCopyValues = nullptr;
  QWidget* fProbWarningPanel = nullptr;
  QLabel* fProbWarning = nullptr;
  int fProbUnit = 0;  // 0 W, 1 kW
  QComboBox* fProbSeries = nullptr;
  QWidget* fHourlyTab = nullptr;
  QGroupBox* fHourGroup = nullptr;
  std::array<QLabel*, 24> fHourLabels{};
  std::array<QLineEdit*, 24> fHours{};
  QComboBox* fHourUnit = nullptr;
  QLabel* fDaySumLabel = nullptr;
  QLabel* fDaySum = nullptr;
  QLabel* fHourAverageLabel = nullptr;
  QLabel* fHourAverage = nullptr;
  QLabel* fHourMonthSumLabel = nullptr;
  QLabel* fHourMonthSum = nullptr;
  QGroupBox* fHourOperGroup = nullptr;
  std::array<QRadioButton*, 5> fHourOpers{};
  QLabel* fHourOperLabel = nullptr;
  QLineEdit* fHourOperEdit = nullptr;
  QLabel* fHourOperUnit = nullptr;
  QPushButton* fHourWorkOut = nullptr;
  int fHourOperType = noIdentical;
  double fHourOperValue = 0;
  QGroupBox* fHourDisplayGroup = nullptr;
  QComboBox* fHourSeries = nullptr;
  QLabel* fHourSpecLabel = nullptr;
  QLabel* fHourSpecValue = nullptr;
  QPushButton* fCopyValues = nullptr;
  QPushButton* fNormalize = nullptr;
  double fDayValue = 0;  // MJ a day of the month shown, with monthly normalisation
  // The unit of each page, taken from the needs' UnitIdCh at open; a unit chosen on one page leaves the other's.
  tUnitIdent fMonthUnitIdAff = uikWh_m, fHourUnitAff = uiW;
  std::unique_ptr<TCurveSetPlot> fMonthPlot, fHourPlot, fProbPlot;
  TOrientDrawView* fMonthView = nullptr;
  TOrientDrawView* fHourView = nullptr;
  TOrientDrawView* fProbView = nullptr;
  int fDragged = -1;  // the column being dragged (months and bins 1.., hours 0..), -1 none
  int fMonthDecimals = 1, fHourDecimals = 3;  // of the values shown, as the last refresh set them
  QPushButton* fPrintBtn = nullptr;
  QPushButton* fOverviewBtn = nullptr;
  QWidget* fGraphTab = nullptr;
  QGroupBox* fGraphValuesGroup = nullptr;
  std::array<QRadioButton*, 4> fGraphSteps{};  // 1 hours, 2 days, 3 months
  QGroupBox* fGraphUnitsGroup = nullptr;
  std::array<QRadioButton*, 4> fGraphUnits{};
  int fGraphUnit = uiNone;  // a tUnitIdent: none until the page first shows, then one of kNeedsGraphUnits
  QLabel* fGraphDaysLabel = nullptr;
  QLineEdit* fGraphDays = nullptr;
  QToolButton* fGraphDaysUp = nullptr;
  QToolButton* fGraphDaysDown = nullptr;
  QGroupBox* fGraphParamsGroup = nullptr;
  QLabel* fGraphFirstLabel = nullptr;
  QLineEdit* fGraphFirst = nullptr;
  std::unique_ptr<TNeedsGraph> fGraph;
  int fGraphStep = 1;
  int fGraphNDays = 1;
  int fGraphFirstDay = 1;
  TButtonRow* fButtons = nullptr;
};

}  // namespace tarvik::ui
