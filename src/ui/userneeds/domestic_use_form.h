#pragma once
// The household consumption of a stand-alone system: a table of appliances (count, power, hours of use a day, the
// hours drawn on a dial, the day's energy) for the year, each season or each month, the days of use a week, the
// stand-by consumers, and the day's and the month's totals; a second page holds the hour dials of the appliances
// defined, with the day's consumption hour by hour under them and the period shown, chosen there too. The line
// under the table says what the shown day still lacks, in its severity's colour.
//
// The table holds every appliance channel a household keeps, the reserve one included: seven rows are in sight
// and the others scroll (the day's total and its check count them all, so none may hide from the user). The dials'
// page shows seven dials of the appliances defined, in their order; with more, its scroll bar shows the others.
//
// Opened by the pre-sizing (mode 1, household uses alone), by the user needs dialog (mode 2) and by the dashboard
// (mode 3), the household uses are edited in place. A change of period (and OK) first checks the day shown and
// writes it back into its period; a day that lacks a power, a drawing, or whose drawing differs from its typed hours
// keeps the dialog on it and says why. OK on the dials' page goes back to the table. OK flags the needs and the
// household uses edited only when they differ from what they were. Cancel, Escape and the close box put back the
// household uses as they were at opening, also after a model was loaded. "Other profile" (modes 2 and 3) closes with
// kDomesticUseOtherProfile after the same checks. It opens on its parent window's corner in the pre-sizing, one
// caption height in from it otherwise (a place the user left it at last time comes first).
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "project/needs/household.h"
#include "ui/framework/form_anc.h"
#include "util/core/error_rec.h"

class QCheckBox;
class QComboBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QScrollArea;
class QScrollBar;
class QToolButton;
class QTabWidget;
class QToolButton;

namespace tarvik {
class TDimensIsole;
class TCurveSetPlot;
class THourDefPlot;
class TObjPV;
class TUserNeeds;
}  // namespace tarvik

namespace tarvik::ui {

class TButtonRow;
class TComponentPlotPane;
class TDomesticUseCopyForm;

class THourDialView;

inline constexpr int kDomesticUseHelpTopic = 47;
inline constexpr int kDomesticUseAppliancesHelpTopic = 662;
inline constexpr int kDomesticUseOtherProfile = 16;

// The appliance rows of the table (channels 1 to 8, the reserve last) and how many of them, and of the dials,
// are in sight at once. The reserve is a row like the others rather than hidden: the household's load counts it
// and the appliance check refuses it when it has a count without power or hours, so a stored household that uses
// it must be seen, totalled and mended here.
inline constexpr int kDuRows = 8;
inline constexpr int kDuRowsInSight = 7;

inline constexpr int kDuKind1Id = 502;     // to 504: year, seasons, months
inline constexpr int kDuNApp1Id = 511;     // to 518
inline constexpr int kDuName1Id = 521;     // to 528
inline constexpr int kDuPower1Id = 531;    // to 538 (534 the fridge's kWh a day)
inline constexpr int kDuStandbyId = 539;
inline constexpr int kDuHours1Id = 541;    // to 548
inline constexpr int kDuAllWeekId = 549;
inline constexpr int kDuWeekUseId = 558;
inline constexpr int kDuWorkingDaysId = 559;
inline constexpr int kDuSeason1Id = 551;  // to 554: summer, autumn, winter, spring
inline constexpr int kDuMonthId = 555;

class TDomesticUseForm : public TFormAnc {
 public:
  explicit TDomesticUseForm(QWidget* aParent);
  ~TDomesticUseForm() override;
  // Runs the dialog on the household uses of aNeeds (made when missing) or, without needs, on bUses; its modal
  // result (mrOk, mrCancel, kDomesticUseOtherProfile).
  // Neither needs nor household uses: nothing to edit, mrCancel at once.
  int Execute(int aMode, THouseHoldUses* bUses, TUserNeeds* bNeeds);
  using TFormAnc::Execute;
  void Prepare(int aMode, THouseHoldUses* bUses, TUserNeeds* bNeeds);
  // The stand-alone pre-sizing (mode 1) on its own household uses, whose seasons are those of its site's
  // hemisphere; no user needs, no other profile to choose.
  int ExecutePreSizing(TDimensIsole& bPreSizing);
  void PreparePreSizing(TDimensIsole& bPreSizing);

  bool Changed() const { return fChanged; }
  THouseAppliances& Shown() { return fShown; }
  QTabWidget* Pages() const { return fPages; }
  QWidget* DialsPage() const { return fDialsTab; }
  QLineEdit* CountEdit(int aRow) const { return fRows[static_cast<size_t>(aRow)].Count; }
  QLineEdit* NameEdit(int aRow) const { return fRows[static_cast<size_t>(aRow)].Name; }
  QLineEdit* PowerEdit(int aRow) const { return fRows[static_cast<size_t>(aRow)].Power; }
  QLineEdit* HoursEdit(int aRow) const { return fRows[static_cast<size_t>(aRow)].Hours; }
  QLabel* StateLabel(int aRow) const { return fRows[static_cast<size_t>(aRow)].State; }
  QLabel* EnergyLabel(int aRow) const { return fRows[static_cast<size_t>(aRow)].Energy; }
  QLabel* EnergyUnitLabel(int aRow) const { return fRows[static_cast<size_t>(aRow)].EnergyUnit; }
  // The table's rows scroll in this area; its vertical bar shows when they do not all fit.
  QScrollArea* RowsArea() const { return fRowsArea; }
  // The dials' page: the group and the bar that show the dials beyond the seven in sight.
  QGroupBox* MoreDialsGroup() const { return fMoreDials; }
  QScrollBar* MoreDialsBar() const { return fMoreDialsBar; }
  // Whether the dial of a row is in sight on its page, and in which place (1 to 7; 0 out of sight).
  int DialPlace(int aRow) const { return fDialPlace[static_cast<size_t>(aRow)]; }
  QLineEdit* StandbyEdit() const { return fStandby; }
  QLabel* StandbyEnergyLabel() const { return fStandbyEnergy; }
  QLabel* DayTotalLabel() const { return fDayTotal; }
  QLabel* MonthTotalLabel() const { return fMonthTotal; }
  QLabel* StandbyEnergyUnitLabel() const { return fStandbyEnergyUnit; }
  QLabel* DayTotalUnitLabel() const { return fDayTotalUnit; }
  QLabel* MonthTotalUnitLabel() const { return fMonthTotalUnit; }
  QLabel* ErrorLabel() const { return fError; }
  QRadioButton* KindButton(tUsesModul aModul) const;
  QComboBox* PeriodCombo() const { return fPeriod; }
  // The dials' page: its own choice of the period shown (the twin of the table's) and the day's chart.
  QComboBox* DialsPeriodCombo() const { return fPeriodH; }
  QGroupBox* DialsPeriodGroup() const { return fPeriodGroupH; }
  // Season aSeason (1..4) of the table's page, or of the dials' page with aDials.
  QRadioButton* SeasonButton(int aSeason, bool aDials) const {
    return (aDials ? fSeasonsH : fSeasons)[static_cast<size_t>(aSeason)];
  }
  const TCurveSetPlot& DailyPlot() const { return *fDailyPlot; }
  QCheckBox* WeekUseBox() const { return fWeekUseBox; }
  QLineEdit* WorkingDaysEdit() const { return fWorkingDays; }
  QToolButton* WorkingDaysUpButton() const { return fWorkingDaysUp; }
  QToolButton* CountUpButton(int aRow) const { return fRows[static_cast<size_t>(aRow)].CountUp; }
  QToolButton* CountDownButton(int aRow) const { return fRows[static_cast<size_t>(aRow)].CountDown; }
  QCheckBox* AllWeekBox() const { return fAllWeek; }
  QPushButton* SaveButton() const { return fSaveBtn; }
  QPushButton* LoadButton() const { return fLoadBtn; }
  QPushButton* ProfileButton() const { return fProfileBtn; }
  QPushButton* CopyValuesButton() const { return fCopyBtn; }
  // Help on the dialog (beside the model buttons) and on the appliances (under the table).
  QToolButton* HelpGeneralButton() const { return fHelpGeneralBtn; }
  QPushButton* AppliancesHelpButton() const { return fAppliancesHelpBtn; }
  // Runs the copy dialog, made over the household uses with the period shown as its source; tests replace it.
  std::function<int(TDomesticUseCopyForm&)> RunCopy;
  QAbstractButton* OkButton() const;
  QAbstractButton* CancelButton() const;
  THourDialView* DialView(int aRow) const { return fDialViews[static_cast<size_t>(aRow)]; }
  const tErrorRec& Check() const { return fCheck; }

  std::function<int(std::unique_ptr<TObjPV>&)> ChooseModel;
  std::function<int(TUserNeeds&)> SaveModel;
  std::function<void(const QString&, const QString&)> Tell;

 protected:
  void SetTextLanguage() override;
  void OnExecute() override;
  int CanClose() override;
  void accept() override;
  void keyPressEvent(QKeyEvent* aEvent) override;

 private:
  struct TDuRow {
    QLineEdit* Count = nullptr;
    QLineEdit* Name = nullptr;
    QLineEdit* Power = nullptr;
    QLabel* PowerUnit = nullptr;
    QLineEdit* Hours = nullptr;
    QLabel* HoursUnit = nullptr;
    QLabel* State = nullptr;
    QLabel* Energy = nullptr;
    QLabel* EnergyUnit = nullptr;
    QToolButton* CountUp = nullptr;
    QToolButton* CountDown = nullptr;
  };
  void BuildTable(QWidget* aPage);
  void BuildDials(QWidget* aPage);
  // The four season buttons of a page (named aPrefix + "SummerRadioB" ...), each choosing its season.
  QGridLayout* BuildSeasonButtons(QGroupBox* aGroup, std::array<QRadioButton*, 5>& bButtons, const char* aPrefix);
  // The columns of the rows that scroll line up with the titles and the stand-by row above and under them.
  void KeepFiguresRoom();
  void AlignTableColumns();
  // The dials of the appliances defined, in their order, from the first the bar asks for.
  void PlaceDials();
  void Refresh();
  void OnChanged();
  // The set of the period shown (1 the year or the first period) into the table and the dials.
  void LoadPeriod(int aPeriod);
  void RestoreHouseAppliance();
  void FillPeriods();
  // Both period boxes show the period of the day shown.
  void ShowPeriodInCombos();
  void OnChangeMois();
  // The period controls of the page now shown take the bindings of the season and the month.
  void OnChangePageControl();
  void OnDialChanged(int aRow);
  // Checks the day shown before it is left; false (and said) when it may not be.
  bool MayLeaveDay();
  void OnClickRead();
  void OnClickSave();
  // The checks of the shown day and its writing back, shared by OK and Save: false (told) when refused.
  bool AcceptDay();
  // Opens over the parent window: on its corner in the pre-sizing, a caption height in otherwise.
  void PlaceOverParent();
  void OnCopyValues();
  THouseAppliances* StoredSet(int aPeriod) const;

  int fMode = 2;
  TUserNeeds* fNeeds = nullptr;
  THouseHoldUses* fUses = nullptr;
  const TWholeCopy<THouseHoldUses>* fUsesCopy = nullptr;
  const TWholeCopy<TUserNeeds>* fNeedsCopy = nullptr;
  THouseAppliances fShown;
  int fKind = 1;       // 1 year, 2 seasons, 3 months
  int fPeriodA = 1;    // the period fShown came from
  // The season and the month chosen in the period controls of the page shown (NoSeasonAff, NoMonthAff).
  int fNoSeasonAff = 1, fNoMonthAff = 1;
  double fEnerJour4 = 0;
  bool fWeekUse = false;
  bool fAllWeekSA = false;
  bool fChanged = false;
  tErrorRec fCheck;

  QTabWidget* fPages = nullptr;
  QWidget* fTableTab = nullptr;
  QWidget* fDialsTab = nullptr;
  QGroupBox* fTableGroup = nullptr;
  std::array<QLabel*, 6> fTitles{};
  std::array<TDuRow, kDuRows + 1> fRows{};  // 1..8
  QScrollArea* fRowsArea = nullptr;
  QGridLayout* fTableGrid = nullptr;
  QGridLayout* fRowsGrid = nullptr;
  QLabel* fStandbyName = nullptr;
  QLineEdit* fStandby = nullptr;
  QLabel* fStandbyUnit = nullptr;
  QLabel* fStandbyHours = nullptr;
  QLabel* fStandbyEnergy = nullptr;
  QLabel* fStandbyEnergyUnit = nullptr;
  QLabel* fDayTotalUnit = nullptr;
  QLabel* fMonthTotalUnit = nullptr;
  QLabel* fDayTotalLabel = nullptr;
  QLabel* fDayTotal = nullptr;
  QLabel* fMonthTotalLabel = nullptr;
  QLabel* fMonthTotal = nullptr;
  QGroupBox* fKindGroup = nullptr;
  std::array<QRadioButton*, 4> fKinds{};  // 1..3
  QGroupBox* fWeekGroup = nullptr;
  QCheckBox* fWeekUseBox = nullptr;
  QLineEdit* fWorkingDays = nullptr;
  QToolButton* fWorkingDaysUp = nullptr;
  QToolButton* fWorkingDaysDown = nullptr;
  QLabel* fDaysLabel = nullptr;
  QCheckBox* fAllWeek = nullptr;
  QGroupBox* fPeriodGroup = nullptr;
  QComboBox* fPeriod = nullptr;
  std::array<QRadioButton*, 5> fSeasons{};   // 1..4: summer, autumn, winter, spring (the table's page)
  std::array<QRadioButton*, 5> fSeasonsH{};  // the same on the dials' page
  QPushButton* fCopyBtn = nullptr;
  QWidget* fInfoPanel = nullptr;
  QLabel* fInfo = nullptr;
  QWidget* fErrorPanel = nullptr;
  QLabel* fError = nullptr;
  QGroupBox* fModelGroup = nullptr;
  QToolButton* fHelpGeneralBtn = nullptr;
  QPushButton* fAppliancesHelpBtn = nullptr;
  QPushButton* fLoadBtn = nullptr;
  QPushButton* fSaveBtn = nullptr;
  QPushButton* fProfileBtn = nullptr;
  std::array<QGroupBox*, kDuRows + 1> fDialGroups{};
  std::array<std::unique_ptr<THourDefPlot>, kDuRows + 1> fDials;
  std::array<THourDialView*, kDuRows + 1> fDialViews{};
  std::array<int, kDuRows + 1> fDialPlace{};
  QGridLayout* fDialsGrid = nullptr;
  QGroupBox* fMoreDials = nullptr;
  QLabel* fShowOthers = nullptr;
  QScrollBar* fMoreDialsBar = nullptr;
  QGroupBox* fDailyGroup = nullptr;
  std::unique_ptr<TCurveSetPlot> fDailyPlot;
  TComponentPlotPane* fDailyPane = nullptr;
  QGroupBox* fPeriodGroupH = nullptr;
  QComboBox* fPeriodH = nullptr;
  QLabel* fTestLabel = nullptr;
  TButtonRow* fButtons = nullptr;
};

}  // namespace tarvik::ui
