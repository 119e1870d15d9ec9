/*
 * The dialog edits a project's user needs on tabbed pages: kind of load, monthly values, hourly
 * profile, power distribution and a graph of the year. The constructor builds the controls,
 * SetNeeds takes the copy used by Cancel, and OnExecute binds the controls to the needs through
 * the transfer controller. After that, most handlers read the controls into the needs, change the
 * needs, call Refresh and write the controls again. Refresh derives the sums, units, messages and
 * visible pages from the needs, so its steps depend on their order. CanClose compares the needs
 * with the copy to decide what was edited.
 */
#include "ui/userneeds/user_needs_form.h"

#include "ui/framework/save_object_form.h"
#include "ui/framework/summary_window.h"
#include "ui/userneeds/domestic_use_form.h"
#include "ui/userneeds/hourly_params_form.h"
#include "ui/userneeds/user_needs_copy_form.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "base/environment/init_var.h"
#include "base/objects/obj_pv_types.h"
#include "project/system/system.h"
#include "simvars/hourly_params.h"
#include "plot/content/curve_set_plot.h"
#include "plot/needs/needs_plots.h"
#include "project/needs/needs_plot_data.h"
#include "project/needs/needs_report.h"
#include "report/document/content_print.h"
#include "report/document/print.h"
#include "util/core/log.h"
#include "util/core/texts.h"
#include "project/variant/vcalcul.h"
#include "project/variant/vcalcul_check_source.h"
#include "project/variant_checks/variant_checks.h"
#include "ui/components/common/component_plot_pane.h"
#include "ui/components/common/component_texts.h"
#include "components/converters/converter_plot_data.h"
#include "ui/framework/button_row.h"
#include "ui/framework/control_helpers.h"
#include "ui/framework/object_choice_form.h"
#include "ui/framework/typed_bindings.h"
#include "ui/framework/ui_text.h"
#include "ui/framework/orientation_views.h"
#include "ui/report/report_preview_form.h"
#include "ui/userneeds/needs_graph.h"
#include "ui/userneeds/needs_widgets.h"
#include "util/text/number_format.h"
#include "util/text/units.h"

namespace tarvik::ui {

namespace {

// A $00BBGGRR colour as a label's text colour.
QString UserNeedsColorStyle(uint32_t aColor) {
  // The lowest byte is red, so 0x0000FF gives "color: rgb(255, 0, 0);" and 0xFF0000 gives blue.
  return QStringLiteral("color: rgb(%1, %2, %3);").arg(aColor & 0xFF).arg((aColor >> 8) & 0xFF).arg((aColor >> 16) & 0xFF);
}

QString UserNeedsSignif(double aValue) { return QString::fromStdString(ReStrSignif(aValue, 0, 3, 3)); }

// A value and its unit in one label.
void UserNeedsShow(QLabel* aLabel, const TNeedsScaled& aValue) {
  aLabel->setText(UserNeedsSignif(aValue.Value) + QLatin1Char(' ') + ComponentUnit(aValue.Unit));
}

// Stored monthly energies in MJ, shown in kWh per month.
constexpr double kUserNeedsMonthMult = 1.0 / 3.6;

}  // namespace

// Only widgets and callbacks are set up here; no needs are known yet. The texts come from
// SetTextLanguage and the bindings from OnExecute, so nothing here may read fNeeds' contents.
TUserNeedsForm::TUserNeedsForm(QWidget* aParent) : TFormAnc(aParent, QStringLiteral("UserNeedsForm")) {
  PosX = PosY = -4;  // on its parent's corner
  // The copy is registered while fNeeds is still null and is taken later, by TakeWholeCopies in
  // SetNeeds. RevertModel and CanClose read it through AtOpen.
  fNeedsCopy = &KeepWholeCopy(fNeeds);
  setObjectName(QStringLiteral("UserNeedsForm"));
  auto* layout = new QVBoxLayout(this);
  fComment = NeedsCommentRow(*this, layout);
  fPages = new QTabWidget(this);
  layout->addWidget(fPages, 1);
  BuildGeneralPage();
  BuildMonthlyPage();
  BuildHourlyPage();
  BuildProbabilityPage();
  BuildGraphPage();
  fButtons = AddButtonRow(layout, brOKCancel);
  fPrintBtn = fButtons->AddButton(QStringLiteral("PrintBtn"), {"Print", toCapital}, [this] { OnClickPrint(); });
  fOverviewBtn = fButtons->AddButton(QStringLiteral("SystemOverviewBtn"), {"SystemOverview", toCapital},
                                     [this] { SystemOverviewActionExecute(); });
  WatchPageControl(fPages);
  // Connected after the pages are added, because a tab widget reports a page change when its first
  // tab is inserted. OnPageChanged also returns early while no needs are set or no controls are
  // bound.
  connect(fPages, &QTabWidget::currentChanged, this, [this] { OnPageChanged(); });
  // The preview, the file dialogs, the messages and the sub-dialogs are all called through
  // function members. The click handlers know only these members, so one of them can be replaced
  // without touching the handlers.
  RunPreview = [this](TPrint& aPrint) {
    TReportPreviewForm preview;
    preview.Execute(this, aPrint, fVariant);
  };
  SetHelpScreen(kUserNeedsHelpTopic);
  // Tell is assigned a few lines further down. That is fine because the lambda captures the form
  // and reads the member when it is called, not when it is made.
  ChooseModel = [this](std::unique_ptr<TObjPV>& bObj) { return ChooseSavedNeedsModel(this, bObj, Tell); };
  SaveModel = [this](TUserNeeds& bNeeds) {
    return SaveObjPVDialog(bNeeds, this, 147, UiText("SaveUsersNeedsAs", toCapital) + QStringLiteral(" ..."),
                           QString::fromStdString(ObjPVTypeDir(pvLoad)));
  };
  Tell = [this](const QString& aCaption, const QString& aText) { QMessageBox::warning(this, aCaption, aText); };
  // The sub-dialogs live on the stack for the length of one call and work directly on the needs
  // passed in. The handlers ignore the result and refresh in either case.
  RunHousehold = [this](TUserNeeds& bNeeds) {
    TDomesticUseForm dlg(this);
    return dlg.Execute(2, nullptr, &bNeeds);
  };
  RunHourlyFile = [this](TUserNeeds& bNeeds) {
    THourlyParamsForm dlg(this);
    return dlg.Execute(bNeeds);
  };
  RunCopy = [this](TUserNeeds& bNeeds) {
    TUserNeedsCopyForm dlg(this);
    return dlg.Execute(bNeeds);
  };
}

TUserNeedsForm::~TUserNeedsForm() = default;

// The left column holds the kinds of load over three grid rows, beside the fixed load, the yearly
// figures and the system figures. Which of these are seen is decided later by StoreGeneralTab,
// from the kind of load and the system.
void TUserNeedsForm::BuildGeneralPage() {
  fGeneralTab = new QWidget(fPages);
  fGeneralTab->setObjectName(QStringLiteral("GeneralTab"));
  fPages->addTab(fGeneralTab, QString());
  auto* grid = new QGridLayout(fGeneralTab);

  fTypeGroup = new QGroupBox(fGeneralTab);
  fTypeGroup->setObjectName(QStringLiteral("TypeGroupBox"));
  auto* types = new QVBoxLayout(fTypeGroup);
  static constexpr std::array<const char*, 7> kTypeNames{"UnlimitedRadioB",   "ConstantRadioB",  "MonthlyRadioB",
                                                         "DailyRadioB",       "ProbabilityRadioB",
                                                         "HouseHoldRadioB",   "ReadFileRadioB"};
  // The index of a button is the value of its load type: OnExecute binds button t to value t, and
  // SetTextLanguage captions the buttons by the same constants. The names must therefore stay in
  // the order of the load types.
  for (size_t i = 0; i < fLoadTypes.size(); ++i) {
    fLoadTypes[i] = new QRadioButton(fTypeGroup);
    fLoadTypes[i]->setObjectName(QLatin1String(kTypeNames[i]));
    types->addWidget(fLoadTypes[i]);
  }
  fProfileGroup = new QGroupBox(fTypeGroup);
  fProfileGroup->setObjectName(QStringLiteral("ProfileGroupB"));
  auto* moduls = new QVBoxLayout(fProfileGroup);
  static constexpr std::array<const char*, 5> kModulNames{"", "ConstantYearRadioB", "SeasonalModRadioB",
                                                          "MonthlyNormRadioB", "WeeklyModRadioB"};
  // Slot 0 stands for no modulation and gets no button. Code that walks through fModuls has to
  // start at 1, as the binding loop does with umYearly.
  for (size_t i = 1; i < fModuls.size(); ++i) {
    fModuls[i] = new QRadioButton(fProfileGroup);
    fModuls[i]->setObjectName(QLatin1String(kModulNames[i]));
    moduls->addWidget(fModuls[i]);
  }
  auto* daysRow = new QHBoxLayout;
  fWorkingDaysLabel = new QLabel(fProfileGroup);
  fWorkingDaysLabel->setObjectName(QStringLiteral("WeekEndLabel"));
  fWorkingDays = NeedsNumberEdit(fProfileGroup, QStringLiteral("WeekEndEdit"), "00000");
  fWorkingDaysLabel->setBuddy(fWorkingDays);
  fWorkingDaysUp = new QToolButton(fProfileGroup);
  fWorkingDaysUp->setArrowType(Qt::UpArrow);
  fWorkingDaysDown = new QToolButton(fProfileGroup);
  fWorkingDaysDown->setArrowType(Qt::DownArrow);
  daysRow->addWidget(fWorkingDaysLabel);
  daysRow->addWidget(fWorkingDays);
  daysRow->addWidget(fWorkingDaysUp);
  daysRow->addWidget(fWorkingDaysDown);
  daysRow->addStretch(1);
  moduls->addLayout(daysRow);
  types->addWidget(fProfileGroup);
  auto* typeButtons = new QHBoxLayout;
  fProfileBtn = new QPushButton(fTypeGroup);
  fProfileBtn->setObjectName(QStringLiteral("ProfileBtn"));
  fCsvBtn = new QPushButton(fTypeGroup);
  fCsvBtn->setObjectName(QStringLiteral("ChooseCSVFileBtn"));
  fHelpFileBtn = ComponentHelpButton(fTypeGroup, *this, kUserNeedsFileHelpTopic, "HelpFileBtn");
  typeButtons->addWidget(fProfileBtn);
  typeButtons->addWidget(fCsvBtn);
  typeButtons->addStretch(1);
  typeButtons->addWidget(fHelpFileBtn);
  types->addLayout(typeButtons);
  types->addStretch(1);
  grid->addWidget(fTypeGroup, 0, 0, 3, 1);

  fFixedGroup = new QGroupBox(fGeneralTab);
  fFixedGroup->setObjectName(QStringLiteral("FixedConstGroupB"));
  auto* fixed = new QGridLayout(fFixedGroup);
  // The unit is chosen among the radio buttons beside the edit: the row has no unit label of its own.
  fFixedLoad = AddRow(fixed, 0, {"FixedConsumption", toCapital},
                      NeedsNumberEdit(fFixedGroup, QStringLiteral("FixedLoadEdit"), "0000000000"), {},
                      QStringLiteral("FixedLoadEdit"));
  static constexpr std::array<const char*, 3> kUnitNames{"YearkWRadioB", "YearkWhRadioB", "YearMWhRadioB"};
  for (size_t i = 0; i < fFixedUnits.size(); ++i) {
    fFixedUnits[i] = new QRadioButton(fFixedGroup);
    fFixedUnits[i]->setObjectName(QLatin1String(kUnitNames[i]));
    fixed->addWidget(fFixedUnits[i], static_cast<int>(i), 2);
    // The position i is also the unit number given to FixedLoadMultiplier, so the order kW, kWh a
    // year, MWh a year must agree with the captions. The clicked signal comes from the user only;
    // checking a button by code, as OnExecute does, does not run OnClickKW.
    connect(fFixedUnits[i], &QRadioButton::clicked, this, [this, i] { OnClickKW(static_cast<int>(i)); });
  }
  grid->addWidget(fFixedGroup, 0, 1);

  fYearlyGroup = new QGroupBox(fGeneralTab);
  fYearlyGroup->setObjectName(QStringLiteral("YearlyEnergyGroupB"));
  auto* yearly = new QFormLayout(fYearlyGroup);
  fYearlyEnergy =
      AddRow(yearly, {"YearlyEnergy", toCapital}, new QLabel(fYearlyGroup), {}, QStringLiteral("YearlyEnergyVLabel"));
  fAveragePower =
      AddRow(yearly, {"AveragePower", toCapital}, new QLabel(fYearlyGroup), {}, QStringLiteral("AveragePowerVLabel"));
  grid->addWidget(fYearlyGroup, 1, 1);

  fSystemGroup = new QGroupBox(fGeneralTab);
  fSystemGroup->setObjectName(QStringLiteral("SystemInfoGroupB"));
  auto* sys = new QFormLayout(fSystemGroup);
  fPnom = AddRow(sys, {"NominalPVPower", toCapital}, new QLabel(fSystemGroup), {}, QStringLiteral("PnomPVVLabel"));
  fYield = AddRow(sys, {"EstimatedSystemYield", toCapital}, new QLabel(fSystemGroup), {},
                  QStringLiteral("SystemYieldVLabel"));
  // The two ratios are plain numbers: their captions say what they divide, and no unit stands beside them (the
  // words "Pnom ratio" there read as a unit, and alone where the ratio has no value).
  fRatioAver = AddRow(sys, "PnomPV_PLoadAverage", new QLabel(fSystemGroup), {}, QStringLiteral("PNomPVPaveRatioVLabel"));
  fRatioMax = AddRow(sys, "PnomPV_PLoadMax", new QLabel(fSystemGroup), {}, QStringLiteral("PnomPVPmaxRatioVLabel"));
  grid->addWidget(fSystemGroup, 2, 1);

  fInfoPanel = NeedsMessagePanel(fGeneralTab, "InfoPanel", {{&fWarning, "WarningLabel"}, {&fInfo, "InfoLabel"}});
  grid->addWidget(fInfoPanel, 3, 0, 1, 2);

  auto* bottom = new QHBoxLayout;
  // The group creates the two buttons and hands them back through its last arguments. The
  // connections below need them, so they must come after this call.
  fModelGroup = NeedsModelGroup(fGeneralTab, "ModelGroupB", fLoadBtn, &fSaveBtn);
  bottom->addWidget(fModelGroup);
  fGridInject = new QCheckBox(fGeneralTab);
  fGridInject->setObjectName(QStringLiteral("AllowsGridInjectCheckB"));
  bottom->addWidget(fGridInject);
  bottom->addStretch(1);
  grid->addLayout(bottom, 4, 0, 1, 2);
  connect(fLoadBtn, &QPushButton::clicked, this, [this] { OnClickRead(); });
  connect(fSaveBtn, &QPushButton::clicked, this, [this] { OnClickSave(); });
  // Both open their dialog over this one: the household's appliances, or an hourly file read in.
  connect(fProfileBtn, &QPushButton::clicked, this, [this] { OnClickProfile(false); });
  connect(fCsvBtn, &QPushButton::clicked, this, [this] { OnClickProfile(true); });
}

// Rows 0 to 11 hold the months, row 12 the average, row 13 the year's sum and row 14 the unit box.
// The plot, the operator and the note on the profile stand beside them.
void TUserNeedsForm::BuildMonthlyPage() {
  static constexpr std::array<const char*, 12> kMonthNames{"January", "February", "March",     "April",
                                                           "May",     "June",     "July",      "August",
                                                           "September", "October", "November", "December"};
  fMonthlyTab = new QWidget(fPages);
  fMonthlyTab->setObjectName(QStringLiteral("MonthlyValuesTab"));
  fPages->addTab(fMonthlyTab, QString());
  auto* v = new QVBoxLayout(fMonthlyTab);
  fMonthGroup = new QGroupBox(fMonthlyTab);
  fMonthGroup->setObjectName(QStringLiteral("MonthValuesGroupB"));
  auto* grid = new QGridLayout(fMonthGroup);
  // Each line its label, its value and its unit; the unit box under the units.
  const auto line = [this, grid](int aRow, const QString& aName, QWidget* aValue, QLabel*& bLabel, QLabel*& bUnit) {
    bLabel = new QLabel(fMonthGroup);
    // For the months this name is more than an identifier. SetTextLanguage cuts the last five
    // letters off "JanuaryLabel" and uses "January" as the text key, so another suffix or another
    // spelling would lose the month's caption.
    bLabel->setObjectName(aName + QStringLiteral("Label"));
    bUnit = new QLabel(fMonthGroup);
    bUnit->setObjectName(aName + QStringLiteral("ULabel"));
    grid->addWidget(bLabel, aRow, 0);
    grid->addWidget(aValue, aRow, 1);
    grid->addWidget(bUnit, aRow, 2);
  };
  for (int m = 0; m < 12; ++m) {
    // The arrays and the grid rows count months from 0, while the unit functions called in
    // RefreshMonthly count them from 1 and take 0 as a 30-day month.
    const size_t k = static_cast<size_t>(m);
    const QString name = QLatin1String(kMonthNames[k]);
    QLineEdit* e = NeedsNumberEdit(fMonthGroup, name + QStringLiteral("Edit"), "0000000000");
    fMonths[k] = e;
    line(m, name, e, fMonthLabels[k], fMonthUnits[k]);
    fMonthLabels[k]->setBuddy(e);
  }
  fMonthAver = new QLabel(fMonthGroup);
  fMonthAver->setObjectName(QStringLiteral("MonthAverVLabel"));
  line(12, QStringLiteral("MonthAver"), fMonthAver, fMonthAverLabel, fMonthAverUnit);
  fYearSum = new QLabel(fMonthGroup);
  fYearSum->setObjectName(QStringLiteral("YearSumVLabel"));
  line(13, QStringLiteral("YearSum"), fYearSum, fYearSumLabel, fYearSumUnit);
  fMonthUnitCombo = new QComboBox(fMonthGroup);
  fMonthUnitCombo->setObjectName(QStringLiteral("MonthsUnitsComboB"));
  fMonthUnitCombo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  fMonthUnitCombo->setMinimumContentsLength(8);  // "MWh/mth" whole
  grid->addWidget(fMonthUnitCombo, 14, 1, 1, 2);
  // The first name is empty because the operators are numbered from 1: the binding loop runs from
  // noIdentical to noRenormalise and uses the operator's value as the index into the buttons.
  fMonthOperGroup = NeedsOperatorGroup(
      fMonthlyTab,
      {{QString(), QStringLiteral("MonthIdentRadioB"), QStringLiteral("MonthAddRadioB"),
        QStringLiteral("MonthMultRadioB"), QStringLiteral("MonthRenormRadioB")},
       QStringLiteral("MonthOperLabel"), QStringLiteral("MonthOperEdit"), QStringLiteral("MonthOperULabel"),
       QStringLiteral("MonthsWorkoutBtn")},
      fMonthOpers, fMonthOperLabel, fMonthOperEdit, fMonthOperUnit, fMonthWorkOut);
  fMonthOperGroup->setObjectName(QStringLiteral("MonthOperGroupB"));
  connect(fMonthWorkOut, &QPushButton::clicked, this, [this] { OnClickMonthWorkOut(); });
  auto* row = new QHBoxLayout;
  row->addWidget(fMonthGroup);
  auto* side = new QVBoxLayout;
  // NewPlotView fills fMonthPlot through its reference and returns the view built on it.
  // RedrawPlots needs the plot objects of all three pages, even when a page is hidden.
  side->addWidget(fMonthView = NewPlotView(fMonthlyTab, fMonthPlot, 0), 1);
  side->addWidget(fMonthOperGroup);
  fMonthInfoGroup = new QGroupBox(fMonthlyTab);
  fMonthInfoGroup->setObjectName(QStringLiteral("MonthInfoGroupB"));
  fMonthInfo = new QLabel(fMonthInfoGroup);
  fMonthInfo->setObjectName(QStringLiteral("MonthInfoLabel"));
  fMonthInfo->setWordWrap(true);
  (new QVBoxLayout(fMonthInfoGroup))->addWidget(fMonthInfo);
  side->addWidget(fMonthInfoGroup);
  row->addLayout(side, 1);
  v->addLayout(row);
}

// The page shows one series of 24 hourly energies at a time. The operator, the series box and the
// plot all act on that series, whose number is NoValAff.
void TUserNeedsForm::BuildHourlyPage() {
  fHourlyTab = new QWidget(fPages);
  fHourlyTab->setObjectName(QStringLiteral("HourlyValuesTab"));
  fPages->addTab(fHourlyTab, QString());
  auto* v = new QHBoxLayout(fHourlyTab);
  fHourGroup = new QGroupBox(fHourlyTab);
  fHourGroup->setObjectName(QStringLiteral("HourlyValGroupB"));
  auto* grid = new QGridLayout(fHourGroup);
  // Two columns of twelve hours: 0 to 11 h and 12 to 23 h.
  for (int h = 0; h < 24; ++h) {
    fHourLabels[static_cast<size_t>(h)] = new QLabel(fHourGroup);
    fHourLabels[static_cast<size_t>(h)]->setObjectName(QStringLiteral("H%1Label").arg(h));
    QLineEdit* e = NeedsNumberEdit(fHourGroup, QStringLiteral("H%1Edit").arg(h), "000000000");
    fHourLabels[static_cast<size_t>(h)]->setBuddy(e);
    fHours[static_cast<size_t>(h)] = e;
    // The remainder gives the row and the quotient the pair of columns: 15 h goes to row 3, with
    // its label in column 2 and its edit in column 3.
    grid->addWidget(fHourLabels[static_cast<size_t>(h)], h % 12, (h / 12) * 2);
    grid->addWidget(e, h % 12, (h / 12) * 2 + 1);
  }
  fHourUnit = new QComboBox(fHourGroup);
  fHourUnit->setObjectName(QStringLiteral("HourUnitsComboB"));
  auto* sums = new QGridLayout;
  fDaySumLabel = new QLabel(fHourGroup);
  fDaySumLabel->setObjectName(QStringLiteral("DaySumLabel"));
  fDaySum = new QLabel(fHourGroup);
  fDaySum->setObjectName(QStringLiteral("DaySumVLabel"));
  fHourAverageLabel = new QLabel(fHourGroup);
  fHourAverageLabel->setObjectName(QStringLiteral("HourAverageLabel"));
  fHourAverage = new QLabel(fHourGroup);
  fHourAverage->setObjectName(QStringLiteral("HourAverageVLabel"));
  fHourMonthSumLabel = new QLabel(fHourGroup);
  fHourMonthSumLabel->setObjectName(QStringLiteral("MonthSumLabel"));
  fHourMonthSum = new QLabel(fHourGroup);
  fHourMonthSum->setObjectName(QStringLiteral("MonthSumVLabel"));
  // Each figure its caption, its value and its unit.
  const auto sumLine = [this, sums](int aRow, QLabel* aLabel, QLabel* aValue, QLabel*& bUnit, const char* aName) {
    bUnit = new QLabel(fHourGroup);
    bUnit->setObjectName(QLatin1String(aName));
    bUnit->setText(ComponentUnit(uikWh));  // until the first refresh
    sums->addWidget(aLabel, aRow, 0);
    sums->addWidget(aValue, aRow, 1);
    sums->addWidget(bUnit, aRow, 2);
  };
  sumLine(0, fDaySumLabel, fDaySum, fDaySumUnit, "DaySumULabel");
  sumLine(1, fHourAverageLabel, fHourAverage, fHourAverageUnit, "HourAverageULabel");
  sumLine(2, fHourMonthSumLabel, fHourMonthSum, fHourMonthSumUnit, "MonthSumULabel");
  // The sums span the first three columns below the hours, which leaves the fourth for the unit
  // box in the same row.
  grid->addLayout(sums, 12, 0, 1, 3);
  grid->addWidget(fHourUnit, 12, 3, Qt::AlignTop);
  v->addWidget(fHourGroup);

  auto* side = new QVBoxLayout;
  fHourOperGroup = NeedsOperatorGroup(
      fHourlyTab,
      {{QString(), QStringLiteral("HourIdentRadioB"), QStringLiteral("HourAddRadioB"), QStringLiteral("HourMultRadioB"),
        QStringLiteral("HourRenormRadioB")},
       QStringLiteral("HourOperLabel"), QStringLiteral("HourOperEdit"), QStringLiteral("HourOperULabel"),
       QStringLiteral("HOurWorkoutBtn")},
      fHourOpers, fHourOperLabel, fHourOperEdit, fHourOperUnit, fHourWorkOut);
  fHourOperGroup->setObjectName(QStringLiteral("HourOperGroupB"));
  side->addWidget(fHourOperGroup);
  fHourDisplayGroup = new QGroupBox(fHourlyTab);
  fHourDisplayGroup->setObjectName(QStringLiteral("HourDisplayGroupB"));
  auto* disp = new QVBoxLayout(fHourDisplayGroup);
  fHourSeries = new QComboBox(fHourDisplayGroup);
  fHourSeries->setObjectName(QStringLiteral("HourMonthsComboB"));
  fHourSpecLabel = new QLabel(fHourDisplayGroup);
  fHourSpecLabel->setObjectName(QStringLiteral("HourSpecCommentLabel"));
  fHourSpecValue = new QLabel(fHourDisplayGroup);
  fHourSpecValue->setObjectName(QStringLiteral("HourSpecValueLabel"));
  fCopyValues = new QPushButton(fHourDisplayGroup);
  fCopyValues->setObjectName(QStringLiteral("CopyValuesBtn"));
  fNormalize = new QPushButton(fHourDisplayGroup);
  fNormalize->setObjectName(QStringLiteral("HourNormalizeBtn"));
  disp->addWidget(fHourSeries);
  disp->addWidget(fHourSpecLabel);
  disp->addWidget(fHourSpecValue);
  disp->addWidget(fCopyValues);
  disp->addWidget(fNormalize);
  side->addWidget(fHourDisplayGroup);
  side->addWidget(fHourView = NewPlotView(fHourlyTab, fHourPlot, 1), 1);
  v->addLayout(side, 1);
  connect(fHourWorkOut, &QPushButton::clicked, this, [this] { OnClickHourWorkOut(); });
  // The activated signal is sent for a choice by the user only. RefreshHourly can therefore empty
  // and refill this box without being called again through the handler.
  connect(fHourSeries, &QComboBox::activated, this, [this](int i) { OnChangeMonthAffHour(i); });
  connect(fCopyValues, &QPushButton::clicked, this, [this] { OnClickCopyValues(); });
  connect(fNormalize, &QPushButton::clicked, this, [this] { OnClickNormalize(); });
}

// The kind (0 months, 1 hours, 2 power bins) is captured by the mouse callbacks, which choose the
// plot and the meaning of the dragged number from it. A view made with the wrong kind would write
// its drags into other values.
TOrientDrawView* TUserNeedsForm::NewPlotView(QWidget* aParent, std::unique_ptr<TCurveSetPlot>& bPlot, int aKind) {
  // These are the definition's own bars (twelve months, 24 hours of a day, the power classes), which the user drags
  // to edit: no series over time, so not the time plot of the graph page.
  bPlot = std::make_unique<TCurveSetPlot>(TCurveSetContent{}, tPlotMode::pmImage);
  // The plot has to exist before the view, which is constructed on it.
  auto* view = new TOrientDrawView(aParent, *bPlot);
  static constexpr std::array<const char*, 3> kImageNames{"MonthsImage", "HourImage", "ProbImage"};
  view->setObjectName(QLatin1String(kImageNames[static_cast<size_t>(aKind)]));
  view->OnPress = [this, aKind](int aX, int aY) { OnPlotPress(aKind, aX, aY); };
  view->OnMove = [this, aKind](int aX, int aY) { OnPlotMove(aKind, aX, aY); };
  // The label beside the pointer while a value is dragged (70 pixels wide on the months, 60 on the others).
  auto* label = new QLabel(view);
  label->setObjectName(QStringLiteral("MouseLabel"));
  label->setStyleSheet(QStringLiteral("background-color: rgb(255, 255, 225); border: 1px solid gray"));
  label->setMinimumSize(aKind == 0 ? 70 : 60, 18);
  label->hide();
  // The value -1 means that nothing is held. OnPlotMove returns at once on it, so moving the mouse
  // after the release changes nothing.
  view->OnRelease = [this, label] {
    fDragged = -1;
    label->hide();
  };
  // The new value is already in the needs, not in the edits, so the controls are not read first as
  // the click handlers do. Clearing the sender keeps Refresh from taking an earlier edit as the
  // cause of this change, and StoreVariables then writes the result into the edits.
  view->OnDragged = [this] {
    TransferController().ClearActualSender();
    Refresh();
    TransferController().StoreVariables();
  };
  return view;
}

namespace {

// The values a drag takes, marked: the first channel drawn again as red points over its bars, the curve titles
// emptied (the page's own labels say what is shown).
void MarkValuePoints(TCurveSetPlot& bPlot) {
  // Works on the channels that PlotProfil has just filled. A plot without channels has no values
  // to mark and is left alone.
  std::vector<TContentChannel>& channels = bPlot.Content.Channels;
  if (channels.empty()) return;
  for (TContentChannel& ch : channels) ch.Title.clear();
  // A copy, not a reference: the bars must keep their own look, and adding to the vector below may
  // move its elements.
  TContentChannel points = channels.front();
  points.Number = static_cast<int>(channels.size()) + 1;
  points.Kind = TContentCurveKind::ckPoints;
  points.Line = TContentLine::clDouble;
  points.PointStyle = 1;
  points.PointRadiusMm = 0.6;
  points.Color = 0x0000FF;      // red, as $BBGGRR
  points.NegColor = 50331648;   // the plot engine's colour of negative values
  points.BarColors.clear();
  // The points go to the end so that the first channel remains the bars. OnPlotPress takes the
  // draggable values from that first channel.
  channels.push_back(std::move(points));
  bPlot.Paint();
}

}  // namespace

// One temporary copy serves the three plots in turn, with its load type and unit set before each
// PlotProfil call. Changing the needs themselves instead would alter the user's kind of load and
// stored unit.
void TUserNeedsForm::RedrawPlots() {
  // The plots draw a copy in the units the pages show; the needs keep their own unit.
  TUserNeeds shown;
  shown.CopyInst(*fNeeds);
  shown.NoValAff = std::clamp(fNeeds->NoValAff, 1, 4);
  shown.LoadType = ltMonthly;
  // The unit actually shown is used, not the one chosen, so that the bars agree with the edits
  // when a percentage falls back to an energy or power unit.
  shown.UnitIdCh = MonthUnitShown();
  PlotProfil(shown, *fMonthPlot, ltMonthly);
  MarkValuePoints(*fMonthPlot);
  shown.LoadType = ltDailyProfile;
  shown.UnitIdCh = HourUnitShown();
  PlotProfil(shown, *fHourPlot, ltDailyProfile);
  MarkValuePoints(*fHourPlot);
  // The bins in the unit the page writes them in.
  shown.LoadType = ltProbability;
  shown.UnitIdCh = fProbUnit == 0 ? uiW : uikW;
  // All three plots are rebuilt, but only views that exist and are visible are redrawn below. A
  // page opened later gets its drawing through OnPageChanged, which refreshes again.
  PlotProfil(shown, *fProbPlot, ltProbability);
  for (TOrientDrawView* v : {fMonthView, fHourView, fProbView})
    if (v != nullptr && v->isVisible()) v->Redraw();
}

// Decides which value a drag will move. The press position is turned into plot coordinates, and
// the distance to the points is then measured in millimetres, so it does not depend on the scales
// of the two axes.
void TUserNeedsForm::OnPlotPress(int aKind, int aX, int aY) {
  TCurveSetPlot& plot = aKind == 0 ? *fMonthPlot : aKind == 1 ? *fHourPlot : *fProbPlot;
  double x = 0, y = 0;
  plot.DataAt(aX, aY, x, y);
  // A value is taken by its point (the top of its bar, the first channel's points in order) within 0.8 mm on the
  // page; a press elsewhere in its column leaves the values as they are.
  static const std::vector<TContentPoint> kNone;
  const std::vector<TContentPoint>& points = plot.Content.Channels.empty() ? kNone : plot.Content.Channels.front().Points;
  const int n = NearestPointWithin(points, x, y, plot.MmPerUnitX(), plot.MmPerUnitY(), 0.8);
  // Limits the hit to real values: 24 hours, or 12 months or bins.
  const int count = aKind == 1 ? 24 : 12;
  // Points are counted from 1. Months and bins keep that count while hours are stored from 0, so
  // the first point gives 1 for January but 0 for 0 h. OnPlotMove and ShowDragLabel rely on this
  // difference.
  fDragged = n >= 1 && n <= count ? (aKind == 1 ? n - 1 : n) : -1;
}

// Runs for each move of the mouse while a value is held. It writes the height under the pointer
// into the needs, converted from the unit shown, and leaves the edits to OnDragged.
void TUserNeedsForm::OnPlotMove(int aKind, int aX, int aY) {
  if (fDragged < 0) return;
  TCurveSetPlot& plot = aKind == 0 ? *fMonthPlot : aKind == 1 ? *fHourPlot : *fProbPlot;
  double x = 0, y = 0;
  plot.DataAt(aX, aY, x, y);
  if (aKind == 0) {
    // In percent the year keeps its sum: the other months give way.
    const double year = fNeeds->ValMens.size() > 12 ? fNeeds->ValMens[12] : 0.0;
    const tUnitIdent unit = MonthUnitShown();
    // The factor turns the unit shown into the stored MJ, the reverse of the division in
    // ShowDragLabel. The last argument asks for the year's sum to be kept, which applies only when
    // the months are shown in percent.
    DragMonth(fNeeds->ValMens, fDragged, y * NeedsMonthUnitFactor(unit, fDragged, year), unit == uiPCent);
  } else if (aKind == 1) {
    // In % of a day scaled to its month, the month keeps its energy: the other hours give way.
    const bool share = HourUnitShown() == uiPCent && fNeeds->UsesModul == umMonthly;
    // HourMult turns MJ into the unit shown, so the height is divided by it: 2 kW becomes 2 × 3.6
    // = 7.2 MJ. Whether the month is to be kept was settled before this line, because
    // HourUnitShown depends on the day's sum, which the drag changes.
    DragHour(fNeeds->ValHoraire.GetSeries(std::clamp(fNeeds->NoValAff, 1, 4)), fDragged, y / HourMult());
    if (share) fNeeds->RenormJour(fNeeds->NoMois, fDayValue);
  } else {
    // The bins are stored in percent as they are drawn, so the height needs no conversion.
    DragBin(fNeeds->ValHoraire.GetSeries(std::clamp(fNeeds->NoValAff, 1, 4)), fDragged, y);
  }
  ShowDragLabel(aKind, aX, aY);
}

// Shows the value as it stands in the needs after the drag, not the raw height of the pointer. It
// uses the decimals left by the last RefreshMonthly or RefreshHourly, so the label reads like the
// edit.
void TUserNeedsForm::ShowDragLabel(int aKind, int aX, int aY) {
  TOrientDrawView* view = aKind == 0 ? fMonthView : aKind == 1 ? fHourView : fProbView;
  // The label is found by the object name NewPlotView gave it. Each view has its own, so looking
  // inside the view is enough to get the right one.
  auto* label = view != nullptr ? view->findChild<QLabel*>(QStringLiteral("MouseLabel")) : nullptr;
  if (label == nullptr) return;
  const std::vector<double>& s = fNeeds->ValHoraire.GetSeries(std::clamp(fNeeds->NoValAff, 1, 4));
  QString text;
  if (aKind == 0) {
    const double year = fNeeds->ValMens.size() > 12 ? fNeeds->ValMens[12] : 0.0;
    const tUnitIdent unit = MonthUnitShown();
    text = ComponentNumUnit(fNeeds->ValMens[static_cast<size_t>(fDragged - 1)] /
                                NeedsMonthUnitFactor(unit, fDragged, year),
                            fMonthDecimals, unit);
  } else if (aKind == 1) {
    // The dragged hour is used as an index as it is, since hours are counted from 0. Months and
    // bins, counted from 1, need the minus one.
    text = QString::fromStdString(ReStr(s[static_cast<size_t>(fDragged)] * HourMult(), 6,
                                        static_cast<uint8_t>(fHourDecimals))) +
           QLatin1Char(' ') + ComponentUnit(HourUnitShown());
  } else {
    text = QString::fromStdString(PercentStr(s[static_cast<size_t>(fDragged - 1)], 6, 1));
  }
  label->setText(text);
  // The size must be known before the label is placed. For a pointer at (100, 50) and a label 18
  // pixels high, the upper-left corner goes to (103, 29). The max calls below keep the bounds in
  // order when the label is larger than the view.
  label->adjustSize();
  // Its lower-left corner 3 pixels right of and above the pointer, kept within the plot.
  label->move(std::clamp(aX + 3, 0, std::max(0, view->width() - label->width())),
              std::clamp(aY - 3 - label->height(), 0, std::max(0, view->height() - label->height())));
  label->show();
  label->raise();
}

// The graph page sets how the year is drawn: the step, the first day, the number of days and the
// unit. None of these settings is stored in the needs.
void TUserNeedsForm::BuildGraphPage() {
  fGraphTab = new QWidget(fPages);
  fGraphTab->setObjectName(QStringLiteral("GraphTab"));
  fPages->addTab(fGraphTab, QString());
  auto* v = new QVBoxLayout(fGraphTab);
  auto* row = new QHBoxLayout;
  fGraphValuesGroup = new QGroupBox(fGraphTab);
  fGraphValuesGroup->setObjectName(QStringLiteral("PlotValuesGroupB"));
  auto* values = new QHBoxLayout(fGraphValuesGroup);
  static constexpr std::array<const char*, 4> kStepNames{"", "PlotHourlyRadioB", "PlotDailyRadioB", "PlotMonthlyRadioB"};
  // The steps are numbered 1 hourly, 2 daily and 3 monthly, the values that fGraphStep takes. Slot
  // 0 has no button.
  for (size_t k = 1; k < fGraphSteps.size(); ++k) {
    fGraphSteps[k] = new QRadioButton(fGraphValuesGroup);
    fGraphSteps[k]->setObjectName(QLatin1String(kStepNames[k]));
    values->addWidget(fGraphSteps[k]);
  }
  // The first day shown is an edit too, beside the scroll bar that moves it: a day far in the year is reached
  // by its number rather than through hundreds of steps, and the two always show the same day.
  fGraphFirstLabel = new QLabel(fGraphValuesGroup);
  fGraphFirst = NeedsNumberEdit(fGraphValuesGroup, QStringLiteral("graphFirstDay"), "000000");
  fGraphFirstLabel->setBuddy(fGraphFirst);
  fGraphDaysLabel = new QLabel(fGraphValuesGroup);
  fGraphDaysLabel->setObjectName(QStringLiteral("NDaysPlotLabel"));
  fGraphDays = NeedsNumberEdit(fGraphValuesGroup, QStringLiteral("NDaysPlotEdit"), "000000");
  fGraphDaysLabel->setBuddy(fGraphDays);
  values->addWidget(fGraphFirstLabel);
  values->addWidget(fGraphFirst);
  values->addWidget(fGraphDaysLabel);
  values->addWidget(fGraphDays);
  UpDownBesideEdit(fGraphDays, "NDaysPlotUpDown", fGraphDaysUp, fGraphDaysDown);
  row->addWidget(fGraphValuesGroup);
  fGraphUnitsGroup = new QGroupBox(fGraphTab);
  fGraphUnitsGroup->setObjectName(QStringLiteral("PlotUnitsGroupB"));
  auto* units = new QHBoxLayout(fGraphUnitsGroup);
  static constexpr std::array<const char*, 4> kUnitNames{"PlotWRadioB", "PlotkWRadioB", "PlotkWhRadioB", "PlotMWhRadioB"};
  for (size_t k = 0; k < fGraphUnits.size(); ++k) {
    fGraphUnits[k] = new QRadioButton(fGraphUnitsGroup);
    fGraphUnits[k]->setObjectName(QLatin1String(kUnitNames[k]));
    units->addWidget(fGraphUnits[k]);
  }
  row->addWidget(fGraphUnitsGroup);
  // An empty frame, kept for settings still to come.
  fGraphParamsGroup = new QGroupBox(fGraphTab);
  fGraphParamsGroup->setObjectName(QStringLiteral("ParameterGroupB"));
  row->addWidget(fGraphParamsGroup);
  row->addStretch(1);
  v->addLayout(row);
  fGraph = std::make_unique<TNeedsGraph>(fGraphTab, "PlotImage");
  fGraph->DayAndMonthBars = true;
  fGraph->Pane()->setMinimumHeight(260);
  auto* plotLine = new QHBoxLayout;
  plotLine->addWidget(fGraph->Pane(), 1);
  plotLine->addWidget(fGraph->DayScroll());
  v->addLayout(plotLine, 1);
  // Moving the scroll bar arrives here as a day number. OnGraphScroll then updates the first-day
  // edit, which keeps the two in step.
  fGraph->Scrolled = [this](int aDay) { OnGraphScroll(aDay); };
}

void TUserNeedsForm::RefreshGraph() {
  // The year's load as the simulation will see it, hour by hour, day by day or month by month; monthly values
  // have no hours or days to show.
  const bool monthly = fNeeds->LoadType == ltMonthly;
  // Set before the step is used below, so that the unit, the visible controls and the drawing all
  // follow the forced monthly step.
  if (monthly) fGraphStep = 3;
  // Hours start on one day, days on a month.
  const QWidget* sender = TransferController().ActualSender();
  // The number of days is reset only when the step's own button caused the refresh. A number typed
  // afterwards comes with another sender and is kept.
  if (sender == fGraphSteps[1]) fGraphNDays = 1;
  else if (sender == fGraphSteps[2]) fGraphNDays = 30;
  SetControlsEnabled({fGraphSteps[1], fGraphSteps[2]}, !monthly);
  SetControlsVisible({fGraphDaysLabel, fGraphDays, fGraphDaysUp, fGraphDaysDown, fGraphFirstLabel, fGraphFirst},
                     fGraphStep != 3);
  // The unit follows the values: hours have no energy unit, months no power unit.
  const tVarAcc acc = fGraphStep == 1 ? vaHour : fGraphStep == 2 ? vaDay : vaMonth;
  // The unit is corrected before the buttons are enabled and the graph is drawn. Otherwise a unit
  // left over from another step could stay selected although the new step does not offer it.
  fGraphUnit = NeedsGraphUnit(acc, static_cast<tUnitIdent>(fGraphUnit));
  for (size_t k = 0; k < fGraphUnits.size(); ++k) fGraphUnits[k]->setEnabled(NeedsGraphUnitOffered(acc, kNeedsGraphUnits[k]));
  fGraph->Show(*fNeeds, fGraphStep, fGraphFirstDay, fGraphNDays, true, static_cast<tUnitIdent>(fGraphUnit));
}

void TUserNeedsForm::OnGraphScroll(int aDay) {
  TTransferController& c = TransferController();
  // The edits are read first so that a number just typed is not overwritten by the StoreVariables
  // below. A nonzero result stops the handler before anything is changed.
  if (c.RestoreVariables() != 0) return;
  fGraphFirstDay = std::clamp(aDay, 1, 365);
  // Naming the scroll bar as the sender replaces an earlier one. If a step button were still the
  // sender, RefreshGraph would reset the number of days at each scroll.
  c.SetActualSender(fGraph->DayScroll());
  Refresh();
  c.StoreVariables();
}

// Twelve power bins in percent, with their width, sums and plot. As with the hours, one series is
// shown at a time.
void TUserNeedsForm::BuildProbabilityPage() {
  fProbTab = new QWidget(fPages);
  fProbTab->setObjectName(QStringLiteral("ProbabilityTab"));
  fPages->addTab(fProbTab, QString());
  auto* v = new QHBoxLayout(fProbTab);
  fProbGroup = new QGroupBox(fProbTab);
  fProbGroup->setObjectName(QStringLiteral("PowerProbGroupB"));
  auto* grid = new QGridLayout(fProbGroup);
  for (int b = 0; b < 12; ++b) {
    fBinLabels[static_cast<size_t>(b)] = new QLabel(fProbGroup);
    fBinLabels[static_cast<size_t>(b)]->setObjectName(QStringLiteral("Prob%1Label").arg(b + 1));
    // The object names count the bins from 1 while the arrays count from 0: fBins[0] is Prob1Edit.
    QLineEdit* e = NeedsNumberEdit(fProbGroup, QStringLiteral("Prob%1Edit").arg(b + 1), "00000000");
    fBinLabels[static_cast<size_t>(b)]->setBuddy(e);
    fBins[static_cast<size_t>(b)] = e;
    grid->addWidget(fBinLabels[static_cast<size_t>(b)], b, 0);
    grid->addWidget(e, b, 1);
    auto* unit = new QLabel(QStringLiteral("%"), fProbGroup);
    unit->setObjectName(QStringLiteral("Prob%1ULabel").arg(b + 1));
    grid->addWidget(unit, b, 2);
  }
  auto* sums = new QGridLayout;
  fProbAverageLabel = new QLabel(fProbGroup);
  fProbAverageLabel->setObjectName(QStringLiteral("ProbAverageLabel"));
  fProbAverage = new QLabel(fProbGroup);
  fProbAverage->setObjectName(QStringLiteral("ProbAverageVLabel"));
  fProbDaySumLabel = new QLabel(fProbGroup);
  fProbDaySumLabel->setObjectName(QStringLiteral("ProbDaySumLabel"));
  fProbDaySum = new QLabel(fProbGroup);
  fProbDaySum->setObjectName(QStringLiteral("ProbDaySumVLabel"));
  fProbMonthSumLabel = new QLabel(fProbGroup);
  fProbMonthSumLabel->setObjectName(QStringLiteral("ProbMonthSumLabel"));
  fProbMonthSum = new QLabel(fProbGroup);
  fProbMonthSum->setObjectName(QStringLiteral("ProbMonthSumVLabel"));
  const auto sumLine = [this, sums](int aRow, QLabel* aLabel, QLabel* aValue, QLabel*& bUnit, const char* aName) {
    bUnit = new QLabel(fProbGroup);
    bUnit->setObjectName(QLatin1String(aName));
    sums->addWidget(aLabel, aRow, 0);
    sums->addWidget(aValue, aRow, 1);
    sums->addWidget(bUnit, aRow, 2);
  };
  sumLine(0, fProbAverageLabel, fProbAverage, fProbAverageUnit, "ProbAverageULabel");
  sumLine(1, fProbDaySumLabel, fProbDaySum, fProbDaySumUnit, "ProbDaySumULabel");
  sumLine(2, fProbMonthSumLabel, fProbMonthSum, fProbMonthSumUnit, "ProbMonthSumULabel");
  grid->addLayout(sums, 12, 0, 1, 3);
  v->addWidget(fProbGroup);
  auto* side = new QVBoxLayout;
  fProbScaleGroup = new QGroupBox(fProbTab);
  fProbScaleGroup->setObjectName(QStringLiteral("ProbScaleGroupB"));
  auto* scale = new QGridLayout(fProbScaleGroup);
  fBinWidthLabel = new QLabel(fProbScaleGroup);
  fBinWidthLabel->setObjectName(QStringLiteral("ProbBinStepLabel"));
  fBinWidth = NeedsNumberEdit(fProbScaleGroup, QStringLiteral("ProbBinStepEdit"), "00000000");
  fBinWidthLabel->setBuddy(fBinWidth);
  fProbW = new QRadioButton(fProbScaleGroup);
  fProbW->setObjectName(QStringLiteral("ProbWattRadioB"));
  fProbkW = new QRadioButton(fProbScaleGroup);
  fProbkW->setObjectName(QStringLiteral("ProbkWRadioB"));
  scale->addWidget(fBinWidthLabel, 0, 0);
  scale->addWidget(fBinWidth, 0, 1);
  scale->addWidget(fProbW, 1, 0);
  scale->addWidget(fProbkW, 1, 1);
  side->addWidget(fProbScaleGroup);
  fProbDisplayGroup = new QGroupBox(fProbTab);
  fProbDisplayGroup->setObjectName(QStringLiteral("ProbDisplayGroupB"));
  auto* disp = new QVBoxLayout(fProbDisplayGroup);
  fProbConst = new QLabel(fProbDisplayGroup);
  fProbConst->setObjectName(QStringLiteral("ProbConstValueLabel"));
  fProbSeries = new QComboBox(fProbDisplayGroup);
  fProbSeries->setObjectName(QStringLiteral("ProbMonthsComboB"));
  fProbCopyValues = new QPushButton(fProbDisplayGroup);
  fProbCopyValues->setObjectName(QStringLiteral("ProbCopyValuesBtn"));
  disp->addWidget(fProbConst);
  disp->addWidget(fProbSeries);
  disp->addWidget(fProbCopyValues);
  side->addWidget(fProbDisplayGroup);
  fProbWarningPanel = NeedsMessagePanel(fProbTab, "ProbWarningPanel", {{&fProbWarning, "ProbWarningLabel"}});
  side->addWidget(fProbWarningPanel);
  side->addWidget(fProbView = NewPlotView(fProbTab, fProbPlot, 2), 1);
  v->addLayout(side, 1);
  connect(fProbSeries, &QComboBox::activated, this, [this](int i) { OnChangeMonthAffProb(i); });
  connect(fProbCopyValues, &QPushButton::clicked, this, [this] { OnClickCopyValues(); });
}

QAbstractButton* TUserNeedsForm::OkButton() const { return fButtons->OkButton(); }
QAbstractButton* TUserNeedsForm::CancelButton() const { return fButtons->CancelButton(); }

// The edits are read and the derived values refreshed first, so that the summary is opened on what
// the pages show. Input that cannot be read stops it.
void TUserNeedsForm::SystemOverviewActionExecute() {
  if (TransferController().RestoreVariables() != 0) return;
  Refresh();
  ShowSummaryWindow(this);
}

// Null when the needs do not belong to a variant, or when the variant has no system. Callers test
// the result and leave out whatever depends on the system.
TSysteme* TUserNeedsForm::System() const { return fVariant != nullptr ? fVariant->Systeme.get() : nullptr; }

void TUserNeedsForm::SetNeeds(TUserNeeds& bNeeds) {
  fNeeds = &bNeeds;
  // Needs whose parent is not a variant give null here. The dialog then works on the needs alone:
  // the system figures and checks are left out, and CanClose takes its simpler comparison.
  fVariant = dynamic_cast<TVCalcul*>(bNeeds.GetParentObj());
  // Taken before the dialog prepares the needs for its pages: Cancel gives back what the caller gave.
  TakeWholeCopies();
  // The system's word is kept apart because it is not part of the needs, although the grid
  // injection box and the closing adjustments work on it.
  if (const TSysteme* s = System()) fSystemCalculIN = s->Calcul;
}

int TUserNeedsForm::Execute(TUserNeeds& bNeeds) {
  SetNeeds(bNeeds);
  return TFormAnc::Execute();
}

void TUserNeedsForm::SetTextLanguage() {
  TFormAnc::SetTextLanguage();
  {
    QString caption = UiText("UsersNeedsDefinition");
    // One blank between the caption and "Variant", which would otherwise run together as one word.
    if (fVariant != nullptr)
      caption += QLatin1Char(' ') + UiText("Variant", toCapital) + QStringLiteral(":   \"") +
                 QString::fromStdString(fVariant->Comment) + QLatin1Char('"');
    setWindowTitle(caption);
  }
  // First letter up here and on the unlimited button: these texts are kept in lower case for use inside sentences.
  fPages->setTabText(fPages->indexOf(fGeneralTab), UiText("GeneralFeatures", toCapital));
  fPages->setTabText(fPages->indexOf(fMonthlyTab), UiText("MonthlyValues", toCapital));
  fGridInject->setText(UiText("AllowsSolarInjToGrid", toCapital));
  fTypeGroup->setTitle(UiText("KindOfLoadProfile"));
  // The unlimited load has another meaning for a grid system, where it stands for no
  // self-consumption. Its caption changes accordingly and is set in bold.
  const bool grid = System() != nullptr && System()->SystemType == stGrid;
  fLoadTypes[ltUnlimited]->setText(UiText(grid ? "NoSelfConsumption" : "UnlimitedLoad_Grid", toCapital));
  QFont f = fLoadTypes[ltUnlimited]->font();
  f.setBold(grid);
  fLoadTypes[ltUnlimited]->setFont(f);
  fLoadTypes[ltConstant]->setText(UiText("FixedConstantConsumption"));
  fFixedGroup->setTitle(UiText("FixedConstantConsumption"));
  fLoadTypes[ltMonthly]->setText(UiText("MonthlyValues", toCapital));
  fLoadTypes[ltDailyProfile]->setText(UiText("DailyProfiles"));
  fLoadTypes[ltProbability]->setText(UiText("ProbabilityProfiles", toCapital));
  fLoadTypes[ltHouseHold]->setText(UiText("HouseholdConsumers"));
  fLoadTypes[ltHourlyFile]->setText(UiText("LoadValuesFromCSV"));
  fModuls[umYearly]->setText(UiText("ConstantOverYear"));
  fModuls[umSeasonal]->setText(UiText("SeasonalModulation"));
  fModuls[umMonthly]->setText(UiText("MonthlyNormalizations"));
  fModuls[umWeekly]->setText(UiText("WeeklyModulation", toCapital));
  fWorkingDaysLabel->setText(UiText("NumberOfWorkingDays"));
  fYearlyGroup->setTitle(UiText("UsersNeedsYearlyEnergyDef"));
  fFixedUnits[0]->setText(ComponentUnit(uikW));
  fFixedUnits[1]->setText(ComponentUnit(uikWh_y));
  fFixedUnits[2]->setText(ComponentUnit(uiMWh_y));
  fSystemGroup->setTitle(UiText("InfoSystemPVArray"));
  fModelGroup->setTitle(UiText("Model_comp", toCapital));
  fLoadBtn->setText(UiText("Load"));
  fSaveBtn->setText(UiText("Save_Infin", toCapital));
  fProfileBtn->setText(UiText("DefineHousehold", toCapital));
  fCsvBtn->setText(UiText("ChooseCSVFile", toCapital));
  fMonthGroup->setTitle(UiText("MonthlyValues", toCapital));
  // The month labels are named after their month's key.
  for (QLabel* l : fMonthLabels)
    l->setText(UiText(l->objectName().chopped(5).toLatin1().constData(), toCapital));
  fYearSumLabel->setText(UiText("Sum", toCapital));
  fMonthAverLabel->setText(UiText("Average_Name", toCapital));
  fMonthInfoGroup->setTitle(UiText("Info", toCapital));
  {
    // Emptying and refilling the box changes its current row. The blocker keeps these changes from
    // being taken as a unit chosen by the user.
    const QSignalBlocker block(fMonthUnitCombo);
    fMonthUnitCombo->clear();
    for (const tUnitIdent u : kNeedsMonthUnits) fMonthUnitCombo->addItem(ComponentUnit(u));
  }
  NeedsOperatorTexts(fMonthOperGroup, fMonthOpers, fMonthWorkOut);
  fPages->setTabText(fPages->indexOf(fProbTab), UiText("ProbabilityProfiles", toCapital));
  fPages->setTabText(fPages->indexOf(fHourlyTab), UiText("DailyProfile", toCapital));
  fHourGroup->setTitle(UiText("HourlyValues", toCapital));
  for (int h = 0; h < 24; ++h)
    fHourLabels[static_cast<size_t>(h)]->setText(
        QString::fromStdString(T("Hour_Val", {std::to_string(h)})));
  fDaySumLabel->setText(UiText("DaySum_Short"));
  fHourAverageLabel->setText(UiText("Average_Name", toCapital));
  fHourMonthSumLabel->setText(UiText("MonthSum_Short"));
  NeedsOperatorTexts(fHourOperGroup, fHourOpers, fHourWorkOut);
  fHourDisplayGroup->setTitle(UiText("ShowsValuesOf"));
  fCopyValues->setText(UiText("CopyValues"));
  fNormalize->setText(UiText("Renormalize"));
  {
    const QSignalBlocker block(fHourUnit);
    // The row is remembered and set again, so a change of language keeps the hourly unit. At the
    // first filling the box is empty and gives -1, which the max turns into the first row.
    const int at = fHourUnit->currentIndex();
    fHourUnit->clear();
    for (const tUnitIdent u : kNeedsHourUnits) fHourUnit->addItem(ComponentUnit(u));
    fHourUnit->setCurrentIndex(std::max(at, 0));
  }
  fProbGroup->setTitle(UiText("PowerProbability", toCapital));
  fProbAverageLabel->setText(UiText("Average_Name", toCapital));
  fProbDaySumLabel->setText(UiText("DaySum_Short"));
  fProbMonthSumLabel->setText(UiText("MonthSum_Short"));
  fProbScaleGroup->setTitle(UiText("Scale", toCapital));
  fProbDisplayGroup->setTitle(UiText("ShowsValuesOf"));
  fProbConst->setText(UiText("ConstantOverYear"));
  fProbCopyValues->setText(UiText("CopyValues"));
  fBinWidthLabel->setText(UiText("BinStep", toCapital));
  fProbW->setText(ComponentUnit(uiW));
  fProbkW->setText(ComponentUnit(uikW));
  fPages->setTabText(fPages->indexOf(fGraphTab), UiText("Graph", toCapital));
  fGraphSteps[1]->setText(UiText("Hourly", toCapital));
  fGraphSteps[2]->setText(UiText("Daily", toCapital));
  fGraphSteps[3]->setText(UiText("Monthly", toCapital));
  fGraphDaysLabel->setText(UiText("Days", toCapital));
  fGraphValuesGroup->setTitle(UiText("Values", toCapital));
  fGraphUnitsGroup->setTitle(UiText("Units", toCapital));
  fGraphParamsGroup->setTitle(UiText("Parameters", toCapital));
  // The captions come from the same table as the values bound in OnExecute and the enabling in
  // RefreshGraph, so one index means one unit in all three places.
  for (size_t k = 0; k < fGraphUnits.size(); ++k) fGraphUnits[k]->setText(ComponentUnit(kNeedsGraphUnits[k]));
  fGraphFirstLabel->setText(UiText("FirstDay", toCapital));
}

// The needs are first brought into a form that the pages can index without checks, then bound, and
// only then refreshed. SetNeeds must have run before, since the changes made here come after the
// copy that Cancel gives back.
void TUserNeedsForm::OnExecute() {
  TUserNeeds& n = *fNeeds;
  // The system summary is written for grid-connected and DC-grid systems (none without a system).
  const TSysteme* system = System();
  fOverviewBtn->setVisible(system != nullptr && (system->SystemType == stGrid || system->SystemType == stDCGrid));
  // The system's whole output (0: the sum of the sub-arrays): sub-array 2 alone would give part of the yield, and
  // nothing at all for a system of one sub-array.
  if (fVariant != nullptr) fPreProdPV = fVariant->PreCalculProduction(3, 0);
  // The water kinds belong to the pumping dialogs: here such needs start as an unlimited load.
  if (n.LoadType > ltHourlyFile) n.LoadType = ltUnlimited;
  // A household load keeps its modulation with the household uses. It is copied over before the
  // modulation buttons are bound, so that they show the household's choice.
  if (n.LoadType == ltHouseHold && n.HouseHoldUses) n.UsesModul = n.HouseHoldUses->UsesModul;
  // Slots 0 to 11 hold the months in MJ and slot 12 the year's sum, which RefreshMonthly works out
  // again each time. The length of 15 lets all the code below use these slots directly.
  if (n.ValMens.size() < 15) n.ValMens.resize(15, 0.0);
  // The buffers are prepared before the code and the bindings below reach into series 1 to 4.
  n.ValHoraire.PrepareBuffers(0x1E, false);

  TTransferController& c = TransferController();
  c.AddRecString(kUnCommentId, 50, n.Comment, fComment);
  c.AddRecReal(kUnFixedLoadId, 8, 2, 0, 0, 1, n.ChargeCte, fFixedLoad);
  TTransferControlEdit* days = c.AddRecByte(kUnWorkingDaysId, 2, 1, 7, n.NJourSem, fWorkingDays);
  c.AttachUpDown(days, fWorkingDaysUp, fWorkingDaysDown, 1.0, true);
  for (int t = ltUnlimited; t <= ltHourlyFile; ++t) {
    // Each button stands for one value of the same variable: checking button t makes LoadType
    // equal to t. The object is made without a variable and gets it through SetVar on the next
    // line.
    auto* b = static_cast<TTransferControlRadioButton*>(c.AddTransferControl(std::make_unique<TTransferControlRadioButton>(
        kUnLoadType1Id + t, fLoadTypes[static_cast<size_t>(t)], t, nullptr, nullptr)));
    b->SetVar(n.LoadType);
  }
  for (int m = umYearly; m <= umWeekly; ++m) {
    auto* b = static_cast<TTransferControlRadioButton*>(c.AddTransferControl(std::make_unique<TTransferControlRadioButton>(
        kUnModul1Id + m - 1, fModuls[static_cast<size_t>(m)], m, nullptr, nullptr)));
    b->SetVar(n.UsesModul);
  }
  // Hidden until StoreGeneralTab decides whether it applies. Without a system the box is not even
  // bound, since the bit it edits is in the system's word.
  fGridInject->hide();
  if (TSysteme* s = System()) {
    fSystemCalculIN = s->Calcul;
    // The bit forbids injection while the box allows it, hence the inversion: a checked box means
    // that the bit is clear.
    c.AddRecBit(kUnGridInjectId, kSystemBitNoGridInjection, s->Calcul, fGridInject, tcoInvert);
  }
  // Through the needs each time: a loaded model gives the needs other monthly values.
  for (int m = 0; m < 12; ++m)
    c.AddRecReal(
        kUnMonth1Id + m, 8, 1, 0, 0, kUserNeedsMonthMult,
        [this, m] { return static_cast<size_t>(m) < fNeeds->ValMens.size() ? fNeeds->ValMens[static_cast<size_t>(m)] : 0.0; },
        [this, m](double aValue) {
          // A loaded model may bring a shorter vector, so the setter makes room before it writes.
          // The getter answers 0 for a month that is not there.
          if (fNeeds->ValMens.size() < 15) fNeeds->ValMens.resize(15, 0.0);
          fNeeds->ValMens[static_cast<size_t>(m)] = aValue;
        },
        fMonths[static_cast<size_t>(m)], tcoElimRounded);
  c.AddRecReal(kUnMonthOperValueId, 6, 2, 0, 0, kUserNeedsMonthMult, fMonthValOper, fMonthOperEdit);
  // Each page its own unit, from the needs' unit at open. A stored unit that a list lacks opens in its counterpart
  // there rather than the first entry: the needs' default kWh, which most stored projects hold, reads as kWh/month,
  // not W. The unit the user chooses on a page becomes the needs' own at once, and only then: a page merely shown
  // must not change the stored unit (the project would ask to be saved with nothing edited).
  fMonthUnitIdAff = kNeedsMonthUnits[static_cast<size_t>(NeedsUnitPosition(kNeedsMonthUnits, vaMonth, n.UnitIdCh) - 1)];
  // NeedsUnitPosition counts from 1, so one is taken off for the table index. The same holds in
  // the month line above and in the two unit boxes.
  fHourUnitAff = kNeedsHourUnits[static_cast<size_t>(NeedsUnitPosition(kNeedsHourUnits, vaHour, n.UnitIdCh) - 1)];
  c.AddTransferControl(std::make_unique<TTransferControlComboBox>(
      kUnMonthUnitId, fMonthUnitCombo,
      [this] { return NeedsUnitPosition(kNeedsMonthUnits, vaMonth, fMonthUnitIdAff); },
      [this](int aPos) {
        // The clamp keeps the position within the eight entries of the table, even if the box
        // reports none. In the line below, the stored unit is written only when the position means
        // another unit than the one shown.
        const tUnitIdent u = kNeedsMonthUnits[static_cast<size_t>(std::clamp(aPos, 1, 8) - 1)];
        if (u != fMonthUnitIdAff) fNeeds->UnitIdCh = u;
        fMonthUnitIdAff = u;
      },
      0));
  for (int o = noIdentical; o <= noRenormalise; ++o)
    c.AddRecInt(kUnMonthOper1Id + o - 1, o, fMonthOperType, fMonthOpers[static_cast<size_t>(o)]);
  // The hours of the series shown, through the needs each time (the series changes with the season or period).
  n.NValHoraire = static_cast<uint8_t>(n.UsesModul == umNone ? n.NValHoraire : n.NSeriesOfModul());
  // The month is used from here on as an index into ValMens and for its number of days, so a
  // stored value outside 1 to 12 is brought into range first.
  n.NoMois = std::clamp(n.NoMois, 1, 12);
  // For a daily profile only: a probability profile's series are the shares of its power bins, which a flat day
  // of energies would overwrite.
  if (n.LoadType == ltDailyProfile && n.UsesModul == umMonthly) {
    // A month's daily energy spread over the shape; an empty shape starts as a flat day.
    fDayValue = n.ValMens[static_cast<size_t>(n.NoMois - 1)] / NeedsMonthDays(n.NoMois);
    std::vector<double>& s1 = n.ValHoraire.GetSeries(1);
    double daySum = 0;
    for (int h = 0; h < 24; ++h) daySum += s1[static_cast<size_t>(h)];
    // A shape that holds less than a tenth of the day's energy counts as empty. With 36 MJ a day
    // the limit is 3.6 MJ: a sum of 2 is replaced by 1.5 MJ in each hour, while a sum of 24 keeps
    // its shape and is scaled. A day value of 0 never passes this test.
    if (daySum < 0.1 * fDayValue)
      for (int h = 0; h < 24; ++h) s1[static_cast<size_t>(h)] = fDayValue / 24;
    n.RenormJour(n.NoMois, fDayValue);
  }
  for (int h = 0; h < 24; ++h)
    c.AddRecReal(
        kUnHour0Id + h, 8, 1, 0, 0, 1,
        [this, h] {
          // The series is looked up at each call because NoValAff changes with the season or
          // period chosen. A pointer kept from the opening would go on editing the first series.
          const std::vector<double>* s = fNeeds->ValHoraire.Series(std::clamp(fNeeds->NoValAff, 1, 4));
          return s != nullptr && static_cast<size_t>(h) < s->size() ? (*s)[static_cast<size_t>(h)] : 0.0;
        },
        [this, h](double aValue) {
          std::vector<double>& s = fNeeds->ValHoraire.GetSeries(std::clamp(fNeeds->NoValAff, 1, 4));
          s[static_cast<size_t>(h)] = aValue;
        },
        fHours[static_cast<size_t>(h)], tcoElimRounded);
  c.AddTransferControl(std::make_unique<TTransferControlComboBox>(
      kUnHourUnitId, fHourUnit, [this] { return NeedsUnitPosition(kNeedsHourUnits, vaHour, fHourUnitAff); },
      [this](int aPos) {
        const tUnitIdent u = kNeedsHourUnits[static_cast<size_t>(std::clamp(aPos, 1, 4) - 1)];
        if (u != fHourUnitAff) fNeeds->UnitIdCh = u;
        fHourUnitAff = u;
      },
      0));
  c.AddRecReal(kUnHourOperValueId, 6, 2, 0, 0, 1, fHourOperValue, fHourOperEdit);
  for (int o = noIdentical; o <= noRenormalise; ++o)
    c.AddRecInt(kUnHourOper1Id + o - 1, o, fHourOperType, fHourOpers[static_cast<size_t>(o)]);
  // The bins of the series shown, through the needs each time (the series changes with the season or period).
  n.NoValAff = 1;
  // Slot 14 of a series holds its bin width, after the twelve shares. A width of 0 counts as not
  // given and leaves the needs' own width in place.
  if (std::vector<double>& s1 = n.ValHoraire.GetSeries(1); s1.size() > 14 && s1[14] > 0) n.PasPuissance = s1[14];
  for (int b = 0; b < 12; ++b)
    c.AddRecReal(
        kUnBin1Id + b, 8, 1, 0, 0, 1,
        [this, b] {
          const std::vector<double>* s = fNeeds->ValHoraire.Series(fNeeds->NoValAff);
          return s != nullptr && static_cast<size_t>(b) < s->size() ? (*s)[static_cast<size_t>(b)] : 0.0;
        },
        [this, b](double aValue) {
          std::vector<double>& s = fNeeds->ValHoraire.GetSeries(fNeeds->NoValAff);
          // The series needs 15 slots, not 12, so that RefreshProbability can store the bin width
          // in slot 14.
          if (s.size() < 15) s.resize(15, 0.0);
          s[static_cast<size_t>(b)] = aValue;
        },
        fBins[static_cast<size_t>(b)]);
  c.AddRecInt(kUnProbUnitWId, 0, fProbUnit, fProbW);
  c.AddRecInt(kUnProbUnitkWId, 1, fProbUnit, fProbkW);
  // The width is stored in kW and shown in W with the factor 1000, so 0.1 is written as 100.
  // RefreshProbability changes the factor to 1 when kW is chosen.
  c.AddRecReal(kUnBinWidthId, 6, 2, 0, 0, 1000, n.PasPuissance, fBinWidth);
  for (int k = 1; k <= 3; ++k) c.AddRecInt(kUnGraphHourlyId + k - 1, k, fGraphStep, fGraphSteps[static_cast<size_t>(k)]);
  c.AttachUpDown(c.AddRecInt(kUnGraphDaysId, 1, 93, fGraphNDays, fGraphDays), fGraphDaysUp, fGraphDaysDown, 1.0, true);
  // The edit and the scroll bar share fGraphFirstDay and the same range of 1 to 365, which
  // OnGraphScroll applies with its clamp.
  c.AddRecInt(kUnGraphFirstDayId, 1, 365, fGraphFirstDay, fGraphFirst);
  for (size_t k = 0; k < fGraphUnits.size(); ++k)
    c.AddRecInt(kUnGraphUnit1Id + static_cast<int>(k), static_cast<int>(kNeedsGraphUnits[k]), fGraphUnit, fGraphUnits[k]);
  // The months one column, the hours two of twelve (0 to 11 h, 12 to 23 h), the bins one column.
  NeedsArrowGrid(c, kUnMonth1Id, 12, 1, 0);
  // The grid of 12 rows and 2 columns repeats the layout of the hourly page, so the arrow keys
  // move as the eye does. It must change with that layout.
  NeedsArrowGrid(c, kUnHour0Id, 12, 2, 12);
  NeedsArrowGrid(c, kUnBin1Id, 12, 1, 0);
  c.OnVariableChanged = [this] { Refresh(); };
  // The fixed load was bound above with the factor 1, so the first button, kW, is the one that
  // fits the number shown.
  fFixedUnits[0]->setChecked(true);
  fPages->setCurrentWidget(fGeneralTab);
  Refresh();
}

void TUserNeedsForm::RevertModel() {
  // The needs come back whole (their copy); the system's word is the dialog's to give back.
  if (fNeedsCopy->AtOpen() == nullptr) return;
  // Both the grid injection box and CloseNormalise can have changed this word, and it is not part
  // of the needs' copy.
  if (TSysteme* s = System()) s->Calcul = fSystemCalculIN;
}

// Brings everything shown into line with the needs. It changes the needs as well (sums, normalised
// bins, modulation), so callers write the controls again afterwards with StoreVariables.
void TUserNeedsForm::Refresh() {
  // A bin typed in keeps its value; the others share what is left of the 100 % (before any sum brings the
  // twelve back to 100 as they stand).
  for (int b = 0; b < 12; ++b)
    if (TransferController().ActualSender() == fBins[static_cast<size_t>(b)] &&
        ControlChanged(fBins[static_cast<size_t>(b)]))
      fNeeds->RenormProb(std::clamp(fNeeds->NoValAff, 1, 4), b + 1);
  // The modulation is settled for the kind of load before anything is derived from it: the
  // message, the visible groups and the series shown all depend on it.
  NeedsModulOfKind(*fNeeds);
  // Worked out before StoreGeneralTab, which shows the message and also uses it to decide what is
  // visible and whether the needs can be saved.
  fInfoMsg = NeedsInfoMessage(*fNeeds);
  StoreGeneralTab();
  // This step brings the year's sum in slot 12 up to date. RedrawPlots has to come later, because
  // the unit of the monthly plot depends on that sum.
  RefreshMonthly();
  RefreshHourly();
  RefreshProbability();
  RedrawPlots();
  // The graph is drawn only while its page is open. Turning to the page calls Refresh through
  // OnPageChanged, so it is up to date when it appears.
  if (fPages->currentWidget() == fGraphTab) RefreshGraph();
}

// Despite its name this method stores nothing in the needs. It writes the figures and messages of
// the general page, then shows, hides or enables groups, buttons and whole pages.
void TUserNeedsForm::StoreGeneralTab() {
  TUserNeeds& n = *fNeeds;
  const TSysteme* sys = System();
  const double year = n.NeedsYear();
  UserNeedsShow(fAveragePower, NeedsAveragePower(year));
  UserNeedsShow(fYearlyEnergy, NeedsYearlyEnergy(year));
  fSystemGroup->setVisible(fVariant != nullptr);
  fCheck.Clear();
  if (fVariant != nullptr) {
    const double pnom = fVariant->PNomPV();
    // Below 2 kW the figures are given in the smaller units. A nominal power of 1.5 shows as 1500
    // Wp and a production of 1800 as 1800 kWh a year; with 5 kWp and 6000 they read 5 kWp and 6
    // MWh a year.
    const double s = pnom < 2 ? 1000.0 : 1.0;
    fPnom->setText(UserNeedsSignif(pnom * s) + QLatin1Char(' ') + ComponentUnit(pnom < 2 ? uiWp : uikWp));
    fYield->setText(UserNeedsSignif(fPreProdPV * 0.001 * s) + QLatin1Char(' ') +
                    ComponentUnit(pnom < 2 ? uikWh_y : uiMWh_y));
    // A load of zero would give a division by zero, so a ratio is written only when its load is
    // above a tiny threshold. Otherwise its label is left empty.
    const double aver = n.PLoadAver();
    // Both loads in kW: a household of a few tens of watts (the stand-alone demo's 62 W) has its ratios too.
    fRatioAver->setText(aver > 1e-6 ? ComponentNum(pnom / aver, 2) : QString());
    // The maximum is asked for only when the needs are valid; the ratio stays empty in the other
    // case.
    const double pmax = n.IsValidUserneeds() ? n.PLoadMax() : 0.0;
    fRatioMax->setText(pmax > 1e-6 ? ComponentNum(pnom / pmax, 2) : QString());
    TVCalculCheckSource source(*fVariant);
    TVariantChecks checks(source);
    fCheck = checks.VerifUserNeeds({}, ecNone);
    // A result without an error code is emptied, so that IsEmpty below means that there is nothing
    // to report. The colour, the visible warning and the severity given to NeedsViewOf all rest on
    // this.
    if (fCheck.ErrCode == ecNone) fCheck.Clear();
  }
  const QString warning = QString::fromStdString(fCheck.EMessage);
  fWarning->setText(warning);
  fWarning->setToolTip(warning);
  fWarning->setVisible(!warning.isEmpty());
  const QColor wc = fCheck.IsEmpty() ? QColor(0, 0, 205) : ComponentSeverityColor(fCheck);
  fWarning->setStyleSheet(QStringLiteral("color: %1;").arg(wc.name()));
  const QString info = QString::fromStdString(fInfoMsg.Text);
  fInfo->setText(info);
  fInfo->setToolTip(info);
  fInfo->setStyleSheet(UserNeedsColorStyle(fInfoMsg.Color));
  fInfo->setVisible(!info.isEmpty());
  // The panel is hidden when neither line has a text, so that no empty frame remains.
  fInfoPanel->setVisible(!info.isEmpty() || !warning.isEmpty());

  // All the rules on what is visible come from this one result; the lines below only apply it. A
  // new rule belongs in NeedsViewOf, so that the pages and groups cannot disagree.
  const TNeedsView v = NeedsViewOf(n, sys != nullptr, sys != nullptr ? sys->SystemType : stNone, fInfoMsg,
                                   fCheck.IsEmpty() ? esNone : fCheck.GetSeverity());
  fLoadTypes[ltUnlimited]->setEnabled(v.UnlimitedEnabled);
  fFixedGroup->setVisible(v.FixedGroup);
  fYearlyGroup->setVisible(v.YearlyGroup);
  fProfileGroup->setVisible(v.ProfileGroup);
  fProfileGroup->setTitle(UiText(v.ProfileCaption));
  fModuls[umMonthly]->setVisible(v.MonthlyNorm);
  SetControlsVisible({fWorkingDaysLabel, fWorkingDays, fWorkingDaysUp, fWorkingDaysDown}, v.WorkingDays);
  fProfileBtn->setVisible(v.HouseholdBtn);
  fCsvBtn->setVisible(v.CsvBtn);
  fGridInject->setVisible(v.GridInjection);
  fSaveBtn->setEnabled(v.SaveEnabled);
  // The tab numbers are looked up from the page widgets each time, so the order in which the pages
  // were added does not matter here.
  fPages->setTabVisible(fPages->indexOf(fMonthlyTab), v.MonthlyPage);
  fPages->setTabVisible(fPages->indexOf(fProbTab), v.ProbabilityPage);
  fPages->setTabVisible(fPages->indexOf(fHourlyTab), v.HourlyPage);
  fPages->setTabVisible(fPages->indexOf(fGraphTab), v.GraphPage);
}

// The unit chosen stays selected in the box; only the display changes. The monthly edits, plot and
// drag all ask this method, so they use the same unit even while the year is empty.
tUnitIdent TUserNeedsForm::MonthUnitShown() const {
  const tUnitIdent u = MonthUnitChosen();
  const double year = fNeeds->ValMens.size() > 12 ? fNeeds->ValMens[12] : 0.0;
  // A percentage of an empty year is no number: the months show in kWh/month until the year holds some energy.
  return u == uiPCent && year <= 1e-9 ? uikWh_m : u;
}

void TUserNeedsForm::RefreshMonthly() {
  TUserNeeds& n = *fNeeds;
  if (n.ValMens.size() < 15) n.ValMens.resize(15, 0.0);
  // The sum is built again from the twelve months because an edit, a drag or an operator may have
  // changed any of them. The unit is asked for after this, since a percentage is possible only
  // with a year above zero.
  n.ValMens[12] = 0;
  for (int m = 0; m < 12; ++m) n.ValMens[12] += n.ValMens[static_cast<size_t>(m)];
  const double year = n.ValMens[12];
  const tUnitIdent unit = MonthUnitShown();
  const tUnitIdent yearUnit = NeedsMonthYearUnit(unit);
  const double yearMult = TUnits::Mult(yearUnit, vaYear, 13, year);
  // Three significant digits on the largest month, read as a 30-day month.
  double largest = 0;
  for (int m = 0; m < 12; ++m) largest = std::max(largest, n.ValMens[static_cast<size_t>(m)]);
  // The number of decimals is taken once, from the largest month, and used for all months so that
  // the column lines up. The divisor matters for power units: 1 kW over a 30-day month is 2592 MJ,
  // over 31 days 2678.4 MJ.
  const int ndec = SignifDecimals(largest / NeedsMonthUnitFactor(unit, 0, year), 3, 3);
  // Kept for the label shown while a month is dragged.
  fMonthDecimals = ndec;
  fYearSum->setText(ComponentNum(year / yearMult, SignifDecimals(year / yearMult, 3, 3)));
  fMonthAver->setText(ComponentNum(NeedsMonthAverage(unit, year), ndec));
  for (QLabel* u : fMonthUnits) u->setText(ComponentUnit(unit));
  fMonthAverUnit->setText(ComponentUnit(unit));
  fYearSumUnit->setText(ComponentUnit(yearUnit));
  // Each month its own factor: W, kW and the daily units depend on its days.
  for (int m = 0; m < 12; ++m)
    if (auto* e = dynamic_cast<TTransferControlEdit*>(TransferController().GetTransferControl(kUnMonth1Id + m)))
      e->SetParams(8, ndec, 0, 0, 1 / NeedsMonthUnitFactor(unit, m + 1, year));
  // The operator's value: a 30-day month's (Identical, Add), a factor (Multiply), the year's (Renormalise).
  const bool factor = fMonthOperType == noMultiply;
  // The three meanings of the operator's number need three factors: none for a multiplier, the
  // year's unit for a new sum, and the months' unit otherwise. Caption, unit and factor must
  // change together.
  const bool renorm = fMonthOperType == noRenormalise;
  fMonthOperLabel->setText(UiText(renorm ? "Sum" : "Value", toCapital));
  fMonthOperUnit->setText(factor ? QString() : ComponentUnit(renorm ? yearUnit : unit));
  if (auto* e = dynamic_cast<TTransferControlEdit*>(TransferController().GetTransferControl(kUnMonthOperValueId)))
    e->SetParams(6, 2, 0, 0, factor ? 1.0 : renorm ? 1 / yearMult : 1 / NeedsMonthUnitFactor(unit, 0, year));
  // A daily or probability profile is one shape for every month, scaled to the month's energy.
  const bool same = n.LoadType == ltDailyProfile || n.LoadType == ltProbability;
  fMonthInfoGroup->setVisible(same);
  fMonthInfo->setText(same ? UiText(n.LoadType == ltDailyProfile ? "DailyProfileIdentical" : "ProbaProfileIdentical", toCapital)
                           : QString());
}

// Adds up the hours of the series shown, in MJ. A missing series gives 0 and a short one the sum
// of what it has, so the unit can be asked for at any time.
double TUserNeedsForm::HourDaySum() const {
  const std::vector<double>* s = fNeeds->ValHoraire.Series(std::clamp(fNeeds->NoValAff, 1, 4));
  double day = 0;
  if (s != nullptr)
    for (size_t h = 0; h < 24 && h < s->size(); ++h) day += (*s)[h];
  return day;
}

// A percentage is returned only for a day above 0.1 MJ. HourMult relies on this, because it
// divides by the same sum.
tUnitIdent TUserNeedsForm::HourUnitShown() const {
  const tUnitIdent u = HourUnitChosen();
  // A percentage of an empty day is no number: the hours show in kW until the day holds some energy.
  return u == uiPCent && HourDaySum() <= 0.1 ? uikW : u;
}

double TUserNeedsForm::HourMult() const {
  // MJ in an hour: 1 MJ/h is 277.8 W.
  switch (HourUnitShown()) {
    // One watt for an hour is 0.0036 MJ, so an hour of 3.6 MJ shows as 1000 W, and in the next
    // case as 1 kW.
    case uiW: return 1 / 0.0036;
    case uikW: return 1 / 3.6;
    // Each hour as its share of the day: with 48 MJ in the day, an hour of 2.4 MJ shows as 5 %.
    // The factor changes with each edit, which is why RefreshHourly sets the edits' factors anew
    // each time.
    case uiPCent: return 100 / HourDaySum();
    default: return 1.0;
  }
}

// Works out the sums, units, decimals and factors of the hourly page for the series shown. The
// hours are stored in MJ whatever the unit; only the factor of the edits changes.
void TUserNeedsForm::RefreshHourly() {
  TUserNeeds& n = *fNeeds;
  TTransferController& c = TransferController();
  // Seasons and kinds of day have a series each, and the user picks one. Monthly normalisation
  // also offers a choice, but of months that share one series, so it is treated apart below.
  const bool pick = n.UsesModul == umSeasonal || n.UsesModul == umWeekly;
  // Monthly normalisation keeps its one series as it stands: NoValAff is 1 there from the opening on, and the month
  // shown is NoMois.
  if (!pick && n.UsesModul != umMonthly) n.NoValAff = 1;
  const int serie = std::clamp(n.NoValAff, 1, 4);
  const std::vector<double>& s = n.ValHoraire.GetSeries(serie);
  double day = 0;
  for (int h = 0; h < 24; ++h) day += s[static_cast<size_t>(h)];
  const tUnitIdent unit = HourUnitShown();
  // Three significant digits of the hourly average (MJ), in the unit shown.
  const double average = day / 24;
  // The average is converted to the unit before its decimals are counted, because the same energy
  // is a much larger number in W than in kW. Percentages have two decimals.
  const int ndec = unit == uiMJ_h ? SignifDecimals(average, 3, 3)
                   : unit == uiW  ? SignifDecimals(average * 1000 / 3.6, 3, 1)
                   : unit == uikW ? SignifDecimals(average / 3.6, 3, 3)
                                  : 2;
  fHourDecimals = ndec;
  for (int h = 0; h < 24; ++h)
    if (auto* e = dynamic_cast<TTransferControlEdit*>(c.GetTransferControl(kUnHour0Id + h)))
      e->SetParams(8, ndec, 0, 0, HourMult());
  // The day's and the month's sums in the daily and monthly forms of the unit chosen (kWh for %).
  const tUnitIdent chosen = HourUnitChosen();
  const tUnitIdent dayUnit = NeedsHourDayUnit(chosen), monthUnit = NeedsHourMonthUnit(chosen);
  // The divisor from MJ to the daily unit. The day's sum, the month's sum and the operator's sum
  // all use it, so that they can be compared.
  const double dayMult = TUnits::Mult(dayUnit, vaDay, std::clamp(n.NoMois, 1, 12), day);
  // The operator's value: an hour's energy in the unit shown (Identical, Add), a factor, or the day's sum.
  const double operMult = fHourOperType == noMultiply ? 1.0 : fHourOperType == noRenormalise ? 1 / dayMult : HourMult();
  if (auto* e = dynamic_cast<TTransferControlEdit*>(c.GetTransferControl(kUnHourOperValueId)))
    e->SetParams(6, 2, 0, 0, operMult);
  fHourOperLabel->setText(UiText(fHourOperType == noRenormalise ? "Sum" : "Value", toCapital));
  fHourOperUnit->setText(fHourOperType == noMultiply      ? QString()
                         : fHourOperType == noRenormalise ? ComponentUnit(dayUnit)
                                                          : ComponentUnit(unit));
  // The true length of the month is used only when a month is chosen. In the other cases the
  // month's sum stands for 30 days.
  const int days = n.UsesModul == umMonthly ? NeedsMonthDays(n.NoMois) : 30;
  fDaySum->setText(ComponentNum(day / dayMult, SignifDecimals(day / dayMult, 3, 3)));
  fDaySumUnit->setText(ComponentUnit(dayUnit));
  fHourAverage->setText(ComponentNum(average * HourMult(), ndec));
  fHourAverageUnit->setText(ComponentUnit(unit));
  // A day of 36 MJ is 10 kWh, which gives 300 kWh for 30 days.
  fHourMonthSum->setText(UserNeedsSignif(day * days / dayMult));
  fHourMonthSumUnit->setText(ComponentUnit(monthUnit));
  std::vector<std::string> names = pick || n.UsesModul == umMonthly ? NeedsSeriesNames(n) : std::vector<std::string>{};
  {
    // The list is rebuilt at each refresh, since its names follow the modulation. The blocker
    // keeps the rebuilding and the new selection from sending signals.
    const QSignalBlocker block(fHourSeries);
    fHourSeries->clear();
    for (const std::string& name : names) fHourSeries->addItem(QString::fromStdString(name));
    // With monthly normalisation the list holds the twelve months and the row follows NoMois,
    // although the series is the same for all. Otherwise the row is the series, and -1 leaves an
    // empty list without a selection.
    fHourSeries->setCurrentIndex(names.empty() ? -1 : (n.UsesModul == umMonthly ? n.NoMois : serie) - 1);
  }
  fHourSeries->setVisible(!names.empty());
  // Copying makes sense only between separate series. The months of a normalised profile share
  // one, so the button is hidden for them.
  fCopyValues->setVisible(pick);
  const bool norm = n.UsesModul == umYearly || n.UsesModul == umMonthly;
  SetControlsVisible({fNormalize, fHourSpecLabel, fHourSpecValue}, norm);
  fHourSpecLabel->setText(UiText(n.UsesModul == umMonthly ? "SpecForThisMonth" : "ConstantOverYear",
                                 toSpaceColonAfter));
  fHourSpecValue->setText(n.UsesModul == umMonthly && n.ValMens.size() > 12
                              ? UserNeedsSignif(n.ValMens[static_cast<size_t>(n.NoMois - 1)] / dayMult) +
                                    QLatin1Char(' ') + ComponentUnit(monthUnit)
                              : QString());
}

// Applies the operator to all the hours of the series shown. The edits are read first, so that the
// operator works on the hours and on the value as last typed.
void TUserNeedsForm::OnClickHourWorkOut() {
  TTransferController& c = TransferController();
  if (c.RestoreVariables() != 0) return;
  const bool done = ApplyHourOperator(fNeeds->ValHoraire.GetSeries(std::clamp(fNeeds->NoValAff, 1, 4)),
                                      fHourOperType, fHourOperValue);
  // Put back to 0 so that a second press does not repeat the same addition or factor.
  fHourOperValue = 0;
  if (!done) Tell(UiText("Error", toCapital), UiText("PleaseDefineNotNullValue"));
  c.SetActualSender(fHourWorkOut);
  Refresh();
  c.StoreVariables();
}

// The controls are read before the series changes. The edits still hold the hours of the former
// period, and reading them after the switch would write those hours into the period just chosen.
void TUserNeedsForm::OnChangeMonthAffHour(int aIndex) {
  TTransferController& c = TransferController();
  if (c.RestoreVariables() != 0) return;
  TUserNeeds& n = *fNeeds;
  // Both numbers start from 1, and then only the one that the modulation uses is set: row 2 gives
  // series 3 with seasons, but month 3 with monthly normalisation.
  n.NoMois = 1;
  n.NoValAff = 1;
  if (n.UsesModul == umSeasonal || n.UsesModul == umWeekly) n.NoValAff = aIndex + 1;
  if (n.UsesModul == umMonthly) {
    // One shape for every month: shown scaled to the month chosen.
    n.NoMois = aIndex + 1;
    // The month's energy divided by its days gives the day to scale to: 310 MJ in a month of 31
    // days makes 10 MJ a day. The value is also kept for the percentage drag in OnPlotMove and for
    // OnClickNormalize.
    fDayValue = n.ValMens[static_cast<size_t>(n.NoMois - 1)] / NeedsMonthDays(n.NoMois);
    n.RenormJour(n.NoMois, fDayValue);
  }
  n.CalculSommes();
  c.SetActualSender(fHourSeries);
  Refresh();
  c.StoreVariables();
}

void TUserNeedsForm::OnClickCopyValues() {
  TTransferController& c = TransferController();
  if (c.RestoreVariables() != 0) return;
  // The copy dialog works directly on the needs, so the edits are read before it opens. They are
  // written again afterwards whether it copied or not, and the result is not needed.
  RunCopy(*fNeeds);
  c.ClearActualSender();
  Refresh();
  c.StoreVariables();
}

void TUserNeedsForm::OnClickNormalize() {
  TTransferController& c = TransferController();
  if (c.RestoreVariables() != 0) return;
  fNeeds->RenormJour(fNeeds->NoMois, fDayValue);
  fNeeds->CalculSommes();
  c.ClearActualSender();
  Refresh();
  c.StoreVariables();
}

void TUserNeedsForm::RefreshProbability() {
  TUserNeeds& n = *fNeeds;
  TTransferController& c = TransferController();
  const int serie = std::clamp(n.NoValAff, 1, 4);
  // The series is touched only for a probability load. Other kinds keep daily energies in the same
  // buffers, and normalising those as shares would destroy them.
  if (n.LoadType == ltProbability) {
    std::vector<double>& s = n.ValHoraire.GetSeries(serie);
    if (s.size() < 15) s.resize(15, 0.0);
    // The width typed on the page is stored with the series, so that each season or period can
    // have its own. OnChangeMonthAffProb reads it back from the same slot.
    s[14] = n.PasPuissance;
    // The shares are brought to their total before the sums and the average are worked out from
    // them.
    NeedsNormaliseBins(s);
    n.CalculSommes();
  }
  const bool inW = fProbUnit == 0;
  if (auto* e = dynamic_cast<TTransferControlEdit*>(c.GetTransferControl(kUnBinWidthId)))
    e->SetParams(6, 2, 0, 0, inW ? 1000 : 1);
  for (int b = 1; b <= 12; ++b)
    fBinLabels[static_cast<size_t>(b - 1)]->setText(QString::fromStdString(NeedsBinLabel(n.PasPuissance, b, inW)));
  // The average power of the distribution, its day (24 h) and a 30-day month.
  const double aver = n.LoadType == ltProbability ? n.MoyenneProb(serie) : 0.0;
  // For any other kind of load the average is 0, so the sums on this hidden page show zeros and
  // not figures made from hourly energies.
  fProbAverage->setText(UserNeedsSignif(aver * (inW ? 1000 : 1)));
  fProbAverageUnit->setText(ComponentUnit(inW ? uiW : uikW));
  fProbDaySum->setText(UserNeedsSignif(aver * 24));
  fProbDaySumUnit->setText(ComponentUnit(uikWh));
  // A 30-day month has 720 hours: an average of 0.5 kW gives 12 kWh a day and 360 kWh a month.
  // From 100000 kWh the month is shown in MWh, so 150 kW reads 108 MWh.
  const double month = aver * 720;
  fProbMonthSum->setText(UserNeedsSignif(month < 100000 ? month : month / 1000));
  fProbMonthSumUnit->setText(ComponentUnit(month < 100000 ? uikWh : uiMWh));
  const std::vector<std::string> names = n.UsesModul == umSeasonal || n.UsesModul == umWeekly
                                             ? NeedsSeriesNames(n)
                                             : std::vector<std::string>{};
  // The blocker lasts to the end of the method, so neither the refilling nor the selection below
  // sends a signal.
  const QSignalBlocker block(fProbSeries);
  fProbSeries->clear();
  for (const std::string& name : names) fProbSeries->addItem(QString::fromStdString(name));
  // The row is limited to the names there are, since the number of series differs between seasons
  // and kinds of day.
  fProbSeries->setCurrentIndex(names.empty() ? -1 : std::min<int>(serie, static_cast<int>(names.size())) - 1);
  fProbSeries->setVisible(!names.empty());
  fProbCopyValues->setVisible(!names.empty());
  fProbConst->setVisible(n.UsesModul == umYearly);
  // What the distribution lacks, from the width just written (the general page's line may predate it).
  const TNeedsInfo info = n.LoadType == ltProbability ? NeedsInfoMessage(n) : TNeedsInfo{};
  fProbWarning->setText(QString::fromStdString(info.Text));
  fProbWarning->setStyleSheet(UserNeedsColorStyle(info.Color));
  fProbWarningPanel->setVisible(!info.Text.empty());
}

void TUserNeedsForm::OnChangeMonthAffProb(int aIndex) {
  TTransferController& c = TransferController();
  // As on the hourly page, the edits are read while NoValAff still points to the former series, so
  // that its last changes go where they belong.
  if (c.RestoreVariables() != 0) return;
  const bool pick = fNeeds->UsesModul == umSeasonal || fNeeds->UsesModul == umWeekly;
  fNeeds->NoValAff = pick ? aIndex + 1 : 1;
  // The series' own width, even one too small: the page then asks for a width rather than showing another's.
  const std::vector<double>& s = fNeeds->ValHoraire.GetSeries(fNeeds->NoValAff);
  // This must come before Refresh. RefreshProbability writes PasPuissance into slot 14 of the
  // series shown, so the former series' width would otherwise replace the one stored here.
  fNeeds->PasPuissance = s.size() > 14 ? s[14] : 0.0;
  c.SetActualSender(fProbSeries);
  Refresh();
  c.StoreVariables();
}

void TUserNeedsForm::OnPageChanged() {
  // Page changes also occur while the dialog is being set up. Refreshing then would follow a null
  // pointer or find no controls.
  if (fNeeds == nullptr || TransferController().NTransferControls() == 0) return;  // not bound yet
  if (fPages->currentWidget() == fProbTab) {
    // The distributions are made ready when the page is opened, and the width of the series shown
    // is then taken over, for the same reason as in OnChangeMonthAffProb.
    NeedsDefaultDistributions(*fNeeds);
    const std::vector<double>& s = fNeeds->ValHoraire.GetSeries(std::clamp(fNeeds->NoValAff, 1, 4));
    if (s.size() > 14) fNeeds->PasPuissance = s[14];
  }
  // Turning a page is not an edit. With a former sender still set, Refresh could share out the
  // bins again or reset the number of days of the graph.
  TransferController().ClearActualSender();
  Refresh();
  TransferController().StoreVariables();
}

void TUserNeedsForm::OnClickMonthWorkOut() {
  TTransferController& c = TransferController();
  if (c.RestoreVariables() != 0) return;
  // A false result means that the operator could not be applied with this value, and the user is
  // told. The page is refreshed in both cases.
  if (!ApplyMonthOperator(fNeeds->ValMens, fMonthOperType, fMonthValOper))
    Tell(UiText("Error", toCapital), UiText("PleaseDefineNotNullValue"));
  c.SetActualSender(fMonthWorkOut);
  Refresh();
  c.StoreVariables();
}

// The edits are read first so that the report shows the needs as they stand on the pages, before
// they are confirmed with OK.
void TUserNeedsForm::OnClickPrint() {
  if (TransferController().RestoreVariables() != 0) return;
  // The needs' own pages, without the summary lines and tables that the variant's report prints elsewhere.
  const TPrintOptions options = TPrintOptions{}
                                    .Include(TPrintOption::proNeedsFullTitle)
                                    .Include(TPrintOption::proNeedsDetailedTables)
                                    .Include(TPrintOption::proNeedsPlots);
  TUserNeeds& needs = *fNeeds;
  TContentPrint printable("UserNeeds", T("UserNeeds"), options,
                          [&needs](const TPrintOptions& aOpt) { return NeedsReportContent(needs, aOpt); });
  TPrint print("UserNeeds", T("UserNeeds"));
  // The print job is given the address of a local object, and the content function refers to the
  // needs. This works because RunPreview is called inside this method, while all of them still
  // exist.
  print.AddPrintObject(&printable, options);
  try {
    RunPreview(print);
  } catch (const std::exception& e) {
    // Told here and not raised again: out of this button's handler it would cross Qt's event loop, which carries
    // no exception, and the user would lose the dialog and its unsaved definition.
    const std::string text = std::string("PrintPreviewForm: ") + e.what();
    WriteLogMsg(text, "TUserNeedsForm", "OnClickPrint", ltErr);
    Tell(UiText("Error", toCapital), QString::fromStdString(text));
  }
}

void TUserNeedsForm::OnClickProfile(bool aHourlyFile) {
  TTransferController& c = TransferController();
  if (c.RestoreVariables() != 0) return;
  // The household's button opens the household dialog, the file's button the hourly file's.
  if (aHourlyFile) {
    // The hourly data are created at the first use only, with the needs as their parent. Data
    // already there are kept, so opening the dialog again continues from them.
    if (!fNeeds->HourlyLoad) fNeeds->HourlyLoad = std::make_unique<THourlyParams>(fNeeds, viELoadIN);
    RunHourlyFile(*fNeeds);
  } else {
    RunHousehold(*fNeeds);
  }
  c.ClearActualSender();
  Refresh();
  c.StoreVariables();
}

void TUserNeedsForm::OnClickKW(int aUnit) {
  TTransferController& c = TransferController();
  // The edit has to be read with its old factor. If the factor were changed first, the number
  // typed in the old unit would be taken as one in the new unit and the load would change.
  if (c.RestoreVariables() != 0) return;
  fFixedUnit = aUnit;
  // Only the factor of the edit changes here. The load itself stays as stored, and StoreVariables
  // writes it as a new number.
  if (auto* e = dynamic_cast<TTransferControlEdit*>(c.GetTransferControl(kUnFixedLoadId)))
    e->SetParams(8, 2, 0, 0, FixedLoadMultiplier(aUnit));
  c.SetActualSender(fFixedUnits[static_cast<size_t>(aUnit)]);
  Refresh();
  c.StoreVariables();
}

void TUserNeedsForm::OnClickRead() {
  std::unique_ptr<TObjPV> chosen;
  // Both a cancelled dialog and one that gives no object leave the needs as they are.
  if (ChooseModel(chosen) == mrCancel || chosen == nullptr) return;
  // The file dialog returns a general object. The cast gives null for any other kind, which the
  // test below refuses together with loads that are not electrical.
  const auto* model = dynamic_cast<const TUserNeeds*>(chosen.get());
  // Only an electrical load may replace the needs here: an unlimited one holds nothing, water needs belong to the
  // pumping dialogs.
  if (model == nullptr || !model->IsElectricalLoadModel()) {
    Tell(UiText("Error", toCapital),
         UiText("FileNotValidEnergyLoad", toCommaAfter) + QLatin1Char('\n') + UiText("YouCantUseItHere", toExclamAfter));
    return;
  }
  // The needs' own parent is put back after the copy. The system and the variant are reached
  // through it, and the model comes from a file outside this project.
  TObjPV* parent = fNeeds->GetParentObj();
  fNeeds->CopyInst(*model);
  fNeeds->SetParentObj(parent);
  fNeeds->NoValAff = 1;
  // A model read from a file needs the same preparation as the needs in OnExecute, since the pages
  // reach into the months and the series directly.
  if (fNeeds->ValMens.size() < 15) fNeeds->ValMens.resize(15, 0.0);
  fNeeds->ValHoraire.PrepareBuffers(0x1E, false);
  // The controls are not read in this method: they still hold the values of the needs just
  // replaced, and would overwrite the model. StoreVariables writes the new ones over them.
  TransferController().ClearActualSender();
  Refresh();
  TransferController().StoreVariables();
}

void TUserNeedsForm::OnClickSave() {
  TTransferController& c = TransferController();
  if (c.RestoreVariables() != 0) return;
  // A model is saved as OK would keep the needs: with the closing adjustments made.
  if (CanClose() != mrOk) return;
  SaveNeedsAsModel(*fNeeds, SaveModel);
  // The closing adjustments may have changed the needs, so the pages are brought into line with
  // them while the dialog stays open.
  Refresh();
  c.StoreVariables();
}

// Makes the needs consistent for the system and finds out what was edited. It is called for saving
// a model as well as for closing, so it must be able to run more than once.
int TUserNeedsForm::CanClose() {
  TUserNeeds& n = *fNeeds;
  if (TSysteme* s = System()) {
    n.CloseNormalise({s->SystemType, s->VNomBatt(), &s->Calcul});
    // Compared with the needs of the opening made consistent the same way: what the closing alone changes (an
    // unused series freed, a zero load made unlimited) is no edit.
    TUserNeeds ref;
    ref.CopyInst(*fNeedsCopy->AtOpen());
    // A copy of the word as it was at the opening. The adjustment may write through the pointer it
    // gets, and the value kept for Cancel must not change.
    uint32_t refCalcul = fSystemCalculIN;
    ref.CloseNormalise({s->SystemType, s->VNomBatt(), &refCalcul});
    const tNeedsEdit edit = NeedsEditAtClose(n, ref, s->Calcul != fSystemCalculIN);
    // Only a changed load concerns the results, so only here is the variant marked as well. The
    // variant is not tested for null because a system can only be reached through one.
    if (edit == tNeedsEdit::neLoad) {
      n.RAZNewObj();
      n.SetSimulParEdited();
      fVariant->SetSimulParEdited();  // the variant's results were run on the needs as they were
      n.LoadUtilDomJour();
      fChanged = true;
    } else if (edit == tNeedsEdit::neDisplay) {
      // Another unit to show the same load in: kept with the project, the results still those of this load.
      n.SetObjectEdited();
      fChanged = true;
    }
  } else {
    // Without a system there is nothing to adjust the needs to, so they are compared directly with
    // the copy. The comment is compared on its own, so that a changed name alone also counts as an
    // edit.
    const TUserNeeds& atOpen = *fNeedsCopy->AtOpen();
    fChanged = n.IsEqual(atOpen) != 0 || n.Comment != atOpen.Comment;
  }
  return mrOk;
}

void TUserNeedsForm::keyPressEvent(QKeyEvent* aEvent) {
  // The dialog's own topic is set again before the base class handles the key, so F1 does not
  // depend on the topic last used.
  if (aEvent->key() == Qt::Key_F1) SetHelpScreen(kUserNeedsHelpTopic);
  TFormAnc::keyPressEvent(aEvent);
}

}  // namespace tarvik::ui
