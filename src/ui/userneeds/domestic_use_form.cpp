#include "ui/userneeds/domestic_use_form.h"

#include <algorithm>
#include <filesystem>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "base/environment/env_manager.h"
#include "base/environment/init_var.h"
#include "base/objects/obj_pv_types.h"
#include "plot/content/curve_set_plot.h"
#include "plot/editing/hour_def_plot.h"
#include "project/needs/needs_plot_data.h"
#include "project/needs/user_needs.h"
#include "tools/presizing/dimens_isole.h"
#include "ui/components/common/component_plot_pane.h"
#include "ui/components/common/component_texts.h"
#include "ui/framework/button_row.h"
#include "ui/framework/control_helpers.h"
#include "ui/framework/object_choice_form.h"
#include "ui/framework/save_object_form.h"
#include "ui/framework/ui_text.h"
#include "ui/userneeds/domestic_use_rules.h"
#include "ui/userneeds/hour_dial_view.h"
#include "ui/userneeds/user_needs_copy_form.h"
#include "ui/userneeds/needs_widgets.h"
#include "util/core/error_codes.h"
#include "util/core/log.h"
#include "util/text/dates.h"

namespace tarvik::ui {

namespace {

int DomesticKindOf(tUsesModul aModul) { return aModul == umSeasonal ? 2 : aModul == umMonthly ? 3 : 1; }
tUsesModul DomesticModulOf(int aKind) { return aKind == 2 ? umSeasonal : aKind == 3 ? umMonthly : umYearly; }

// Orange, the colour of the hours drawn and of a row to adjust ($BBGGRR 33023).
constexpr TPlotColor kDomesticOrange = 33023;

QString DomesticColorStyle(const QColor& aColor) { return QStringLiteral("color: %1;").arg(aColor.name()); }

}  // namespace

TDomesticUseForm::TDomesticUseForm(QWidget* aParent) : TFormAnc(aParent, QStringLiteral("DomesticUseForm")) {
  setObjectName(QStringLiteral("DomesticUseForm"));
  // The uses are given back before the needs: the needs' copy may replace the uses object the first points to.
  fUsesCopy = &KeepWholeCopy(fUses);
  fNeedsCopy = &KeepWholeCopy(fNeeds);
  auto* layout = new QVBoxLayout(this);
  fPages = new QTabWidget(this);
  fTableTab = new QWidget(fPages);
  fTableTab->setObjectName(QStringLiteral("ConsumptionTab"));
  fDialsTab = new QWidget(fPages);
  fDialsTab->setObjectName(QStringLiteral("HourlyDistribTab"));
  fPages->addTab(fTableTab, QString());
  fPages->addTab(fDialsTab, QString());
  BuildTable(fTableTab);
  BuildDials(fDialsTab);
  layout->addWidget(fPages, 1);
  fInfoPanel = new QWidget(this);
  fInfoPanel->setObjectName(QStringLiteral("InfoPanel"));
  auto* info = new QHBoxLayout(fInfoPanel);
  info->setContentsMargins(0, 0, 0, 0);
  fInfo = new QLabel(fInfoPanel);
  fInfo->setObjectName(QStringLiteral("InfoLabel"));
  info->addWidget(fInfo);
  layout->addWidget(fInfoPanel);
  fErrorPanel = NeedsMessagePanel(this, "ErrorPanel", {{&fError, "ErrorLabel"}});
  // Hidden or shorter, the message keeps its room: the dials above it stay where the user clicks them.
  QSizePolicy keep = fErrorPanel->sizePolicy();
  keep.setRetainSizeWhenHidden(true);
  fErrorPanel->setSizePolicy(keep);
  // Room for a message of three lines from the opening: the window does not grow when one comes as the user types.
  fError->setText(QStringLiteral("X\nX\nX"));
  fErrorPanel->setMinimumHeight(fErrorPanel->sizeHint().height());
  fError->clear();
  layout->addWidget(fErrorPanel);
  auto* bottom = new QHBoxLayout;
  fModelGroup = NeedsModelGroup(this, "LoadGroupB", fLoadBtn, &fSaveBtn);
  fHelpGeneralBtn = ComponentHelpButton(fModelGroup, *this, kDomesticUseHelpTopic, "HelpLoadBtn");
  fModelGroup->layout()->addWidget(fHelpGeneralBtn);
  bottom->addWidget(fModelGroup);
  bottom->addStretch(1);
  fProfileBtn = new QPushButton(this);
  fProfileBtn->setObjectName(QStringLiteral("ProfileBtn"));
  bottom->addWidget(fProfileBtn);
  fButtons = AddButtonRow(bottom, brOKCancel);
  layout->addLayout(bottom);
  connect(fLoadBtn, &QPushButton::clicked, this, [this] { OnClickRead(); });
  connect(fSaveBtn, &QPushButton::clicked, this, [this] { OnClickSave(); });
  connect(fProfileBtn, &QPushButton::clicked, this, [this] {
    if (TransferController().RestoreVariables() != 0 || CanClose() == mrNone) return;
    done(kDomesticUseOtherProfile);
  });
  connect(fPeriod, &QComboBox::activated, this, [this] { OnChangeMois(); });
  connect(fPages, &QTabWidget::currentChanged, this, [this] {
    if (TransferController().NTransferControls() > 0) OnChangePageControl();
  });
  WatchPageControl(fPages);
  SetHelpScreen(kDomesticUseHelpTopic);
  ChooseModel = [this](std::unique_ptr<TObjPV>& bObj) { return ChooseSavedNeedsModel(this, bObj, Tell); };
  SaveModel = [this](TUserNeeds& bNeeds) {
    return SaveObjPVDialog(bNeeds, this, 147, UiText("SaveDomesticUsesAs", toCapital) + QStringLiteral(" ..."),
                           QString::fromStdString(ObjPVTypeDir(pvLoad)));
  };
  Tell = [this](const QString& aCaption, const QString& aText) { QMessageBox::warning(this, aCaption, aText); };
  RunCopy = [this](TDomesticUseCopyForm& bCopy) { return bCopy.Execute(this, *fUses); };
}

// The pane belongs to its group box; it lets go of the plot first.
TDomesticUseForm::~TDomesticUseForm() { fDailyPane->SetPlot(nullptr); }

namespace {

// A figure and its unit label side by side in one cell of the table, so that the columns still line up with the
// other grid's.
QWidget* DomesticFigureCell(QWidget* aParent, QLabel*& bValue, const QString& aValueName, QLabel*& bUnit,
                            const QString& aUnitName) {
  auto* cell = new QWidget(aParent);
  auto* box = new QHBoxLayout(cell);
  box->setContentsMargins(0, 0, 0, 0);
  bValue = new QLabel(cell);
  bValue->setObjectName(aValueName);
  bValue->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  bUnit = new QLabel(cell);
  bUnit->setObjectName(aUnitName);
  box->addWidget(bValue);
  box->addWidget(bUnit);
  box->addStretch(1);
  return cell;
}

}  // namespace

void TDomesticUseForm::BuildTable(QWidget* aPage) {
  auto* v = new QVBoxLayout(aPage);
  fTableGroup = new QGroupBox(aPage);
  fTableGroup->setObjectName(QStringLiteral("DailyConsGroupB"));
  auto* grid = new QGridLayout(fTableGroup);
  fTableGrid = grid;
  static constexpr std::array<const char*, 6> kTitleNames{"NAppTLabel",       "AppNameTLabel",     "PowerTitLabel",
                                                          "DailyUseTitLabel", "HourlyDistrTLabel", "DailyEnergyTitLabel"};
  for (size_t c = 0; c < fTitles.size(); ++c) {
    fTitles[c] = new QLabel(fTableGroup);
    fTitles[c]->setObjectName(QLatin1String(kTitleNames[c]));
    grid->addWidget(fTitles[c], 0, static_cast<int>(c == 0 ? 0 : c == 1 ? 1 : c == 2 ? 2 : c == 3 ? 4 : c == 4 ? 5 : 6));
  }
  // The appliance rows scroll under the titles, seven in sight; the stand-by row and the totals stay under them.
  fRowsArea = new QScrollArea(fTableGroup);
  fRowsArea->setObjectName(QStringLiteral("appliancesArea"));
  fRowsArea->setFrameShape(QFrame::NoFrame);
  fRowsArea->setWidgetResizable(true);
  fRowsArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  fRowsArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  fRowsArea->verticalScrollBar()->setObjectName(QStringLiteral("appliancesScroll"));
  auto* rowsWidget = new QWidget(fRowsArea);
  rowsWidget->setObjectName(QStringLiteral("appliancesRows"));
  fRowsGrid = new QGridLayout(rowsWidget);
  fRowsGrid->setContentsMargins(0, 0, 0, 0);
  // One spacing for both grids, so that their columns can line up.
  const int hSpacing = std::max(grid->horizontalSpacing(), 0);
  grid->setHorizontalSpacing(hSpacing);
  fRowsGrid->setHorizontalSpacing(hSpacing);
  fRowsGrid->setVerticalSpacing(std::max(grid->verticalSpacing(), 0));
  auto edit = [rowsWidget](const QString& aName, const char* aWidth) {
    return NeedsNumberEdit(rowsWidget, aName, aWidth);
  };
  for (int r = 1; r <= kDuRows; ++r) {
    TDuRow& row = fRows[static_cast<size_t>(r)];
    row.Count = edit(QStringLiteral("NApp%1Edit").arg(r), "000000");
    row.Name = new QLineEdit(rowsWidget);
    row.Name->setObjectName(QStringLiteral("AppName%1Edit").arg(r));
    row.Power = edit(QStringLiteral("Power%1Edit").arg(r), "0000000");
    row.PowerUnit = new QLabel(rowsWidget);
    row.PowerUnit->setObjectName(QStringLiteral("Power%1ULabel").arg(r));
    // The hours and their unit share one cell, so that the columns still line up with the stand-by row's.
    auto* hoursCell = new QWidget(rowsWidget);
    auto* hoursBox = new QHBoxLayout(hoursCell);
    hoursBox->setContentsMargins(0, 0, 0, 0);
    row.Hours = NeedsNumberEdit(hoursCell, QStringLiteral("NHour%1Edit").arg(r), "000000");
    row.HoursUnit = new QLabel(hoursCell);
    row.HoursUnit->setObjectName(QStringLiteral("NHour%1ULabel").arg(r));
    hoursBox->addWidget(row.Hours);
    hoursBox->addWidget(row.HoursUnit);
    row.State = new QLabel(rowsWidget);
    row.State->setObjectName(QStringLiteral("HourlyDistr%1VLabel").arg(r));
    QWidget* energyCell = DomesticFigureCell(rowsWidget, row.Energy, QStringLiteral("DailyEn%1VLabel").arg(r),
                                             row.EnergyUnit, QStringLiteral("DailyEn%1ULabel").arg(r));
    const int at = r - 1;
    fRowsGrid->addWidget(row.Count, at, 0);
    UpDownBesideEdit(row.Count, QStringLiteral("NApp%1UpDown").arg(r).toLatin1().constData(), row.CountUp, row.CountDown);
    fRowsGrid->addWidget(row.Name, at, 1);
    fRowsGrid->addWidget(row.Power, at, 2);
    fRowsGrid->addWidget(row.PowerUnit, at, 3);
    fRowsGrid->addWidget(hoursCell, at, 4);
    fRowsGrid->addWidget(row.State, at, 5);
    fRowsGrid->addWidget(energyCell, at, 6);
  }
  fRowsGrid->setColumnStretch(1, 1);
  fRowsArea->setWidget(rowsWidget);
  // The rows lie on the group as the titles do.
  fRowsArea->viewport()->setAutoFillBackground(false);
  rowsWidget->setAutoFillBackground(false);
  // Seven rows in sight, one row a step of the bar.
  const int spacing = std::max(fRowsGrid->verticalSpacing(), 0);
  const int rowHeight = std::max(fRows[1].Count->sizeHint().height(), fRows[1].Name->sizeHint().height());
  fRowsArea->setFixedHeight(kDuRowsInSight * rowHeight + (kDuRowsInSight - 1) * spacing);
  fRowsArea->verticalScrollBar()->setSingleStep(rowHeight + spacing);
  grid->addWidget(fRowsArea, 1, 0, 1, 8);
  // A row reached from the keyboard (Tab or the arrows) scrolls into sight.
  connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* aNow) {
    if (aNow != nullptr && fRowsArea->widget()->isAncestorOf(aNow)) fRowsArea->ensureWidgetVisible(aNow, 0, 0);
  });
  fStandbyName = new QLabel(fTableGroup);
  fStandbyName->setObjectName(QStringLiteral("AppName9Label"));
  fStandby = NeedsNumberEdit(fTableGroup, QStringLiteral("Power9Edit"), "0000000");
  fStandbyUnit = new QLabel(fTableGroup);
  fStandbyUnit->setObjectName(QStringLiteral("Power9ULabel"));
  fStandbyHours = new QLabel(fTableGroup);
  fStandbyHours->setObjectName(QStringLiteral("NHour9VLabel"));
  grid->addWidget(fStandbyName, 2, 1);
  grid->addWidget(fStandby, 2, 2);
  grid->addWidget(fStandbyUnit, 2, 3);
  grid->addWidget(fStandbyHours, 2, 4);
  grid->addWidget(DomesticFigureCell(fTableGroup, fStandbyEnergy, QStringLiteral("DailyEn9VLabel"), fStandbyEnergyUnit,
                                     QStringLiteral("DailyEn9ULabel")),
                  2, 6);
  fDayTotalLabel = new QLabel(fTableGroup);
  fDayTotalLabel->setObjectName(QStringLiteral("TotalDailyLabel"));
  fMonthTotalLabel = new QLabel(fTableGroup);
  fMonthTotalLabel->setObjectName(QStringLiteral("TotalMonthlyLabel"));
  grid->addWidget(fDayTotalLabel, 3, 4, 1, 2, Qt::AlignRight);
  grid->addWidget(DomesticFigureCell(fTableGroup, fDayTotal, QStringLiteral("TotalDailyVLabel"), fDayTotalUnit,
                                     QStringLiteral("TotalDailyULabel")),
                  3, 6);
  // What the appliances' figures stand for, under the names.
  fAppliancesHelpBtn = new QPushButton(fTableGroup);
  fAppliancesHelpBtn->setObjectName(QStringLiteral("AplianceHelpBtn"));
  connect(fAppliancesHelpBtn, &QPushButton::clicked, this, [this] { WHelp(kDomesticUseAppliancesHelpTopic); });
  grid->addWidget(fAppliancesHelpBtn, 3, 1, 2, 1, Qt::AlignLeft);
  grid->addWidget(fMonthTotalLabel, 4, 4, 1, 2, Qt::AlignRight);
  grid->addWidget(DomesticFigureCell(fTableGroup, fMonthTotal, QStringLiteral("TotalMonthlyVLabel"), fMonthTotalUnit,
                                     QStringLiteral("TotalMonthlyULabel")),
                  4, 6);
  grid->setColumnStretch(1, 1);
  v->addWidget(fTableGroup);

  auto* row = new QHBoxLayout;
  fKindGroup = new QGroupBox(aPage);
  fKindGroup->setObjectName(QStringLiteral("TypeValRadioGr"));
  auto* kinds = new QVBoxLayout(fKindGroup);
  static constexpr std::array<const char*, 4> kKindNames{"", "TypeValRadioGrYear", "TypeValRadioGrSeasons",
                                                         "TypeValRadioGrMonths"};
  for (size_t k = 1; k < fKinds.size(); ++k) {
    fKinds[k] = new QRadioButton(fKindGroup);
    fKinds[k]->setObjectName(QLatin1String(kKindNames[k]));
    kinds->addWidget(fKinds[k]);
  }
  row->addWidget(fKindGroup);
  fWeekGroup = new QGroupBox(aPage);
  fWeekGroup->setObjectName(QStringLiteral("WeekEndGroupB"));
  auto* week = new QGridLayout(fWeekGroup);
  fWeekUseBox = new QCheckBox(fWeekGroup);
  fWeekUseBox->setObjectName(QStringLiteral("W_EndUseCheckB"));
  fWorkingDays = NeedsNumberEdit(fWeekGroup, QStringLiteral("NJW_EEdit"), "00000");
  fDaysLabel = new QLabel(fWeekGroup);
  fDaysLabel->setObjectName(QStringLiteral("DaysByWeekLabel"));
  fAllWeek = new QCheckBox(fWeekGroup);
  fAllWeek->setObjectName(QStringLiteral("AllWeekCheckB"));
  week->addWidget(fWeekUseBox, 0, 0, 1, 2);
  week->addWidget(fWorkingDays, 1, 0);
  UpDownBesideEdit(fWorkingDays, "NJW_EndUpDown", fWorkingDaysUp, fWorkingDaysDown);
  week->addWidget(fDaysLabel, 1, 1);
  week->addWidget(fAllWeek, 2, 0, 1, 2);
  row->addWidget(fWeekGroup);
  fPeriodGroup = new QGroupBox(aPage);
  fPeriodGroup->setObjectName(QStringLiteral("MonthsGroupB"));
  auto* period = new QVBoxLayout(fPeriodGroup);
  // The box chooses the month, the four buttons the season; the box keeps the seasons' names with their months for
  // the information line.
  fPeriod = new QComboBox(fPeriodGroup);
  fPeriod->setObjectName(QStringLiteral("MonthsComboB"));
  period->addWidget(fPeriod);
  period->addLayout(BuildSeasonButtons(fPeriodGroup, fSeasons, ""));
  fCopyBtn = new QPushButton(fPeriodGroup);
  fCopyBtn->setObjectName(QStringLiteral("CopyValuesBtn"));
  period->addWidget(fCopyBtn);
  connect(fCopyBtn, &QPushButton::clicked, this, [this] { OnCopyValues(); });
  row->addWidget(fPeriodGroup);
  v->addLayout(row);
}

QGridLayout* TDomesticUseForm::BuildSeasonButtons(QGroupBox* aGroup, std::array<QRadioButton*, 5>& bButtons,
                                                  const char* aPrefix) {
  static constexpr std::array<const char*, 5> kNames{"", "SummerRadioB", "AutumnRadioB", "WinterRadioB", "SpringRadioB"};
  auto* grid = new QGridLayout;
  for (int season = 1; season <= 4; ++season) {
    QRadioButton*& b = bButtons[static_cast<size_t>(season)];
    b = new QRadioButton(aGroup);
    b->setObjectName(QLatin1String(aPrefix) + QLatin1String(kNames[static_cast<size_t>(season)]));
    grid->addWidget(b, (season - 1) / 2, (season - 1) % 2);
    connect(b, &QRadioButton::clicked, this, [this] { OnChangeMois(); });
  }
  return grid;
}

void TDomesticUseForm::BuildDials(QWidget* aPage) {
  auto* page = new QVBoxLayout(aPage);
  fDialsGrid = new QGridLayout;
  page->addLayout(fDialsGrid, 1);
  for (int r = 1; r <= kDuRows; ++r) {
    fDialGroups[static_cast<size_t>(r)] = new QGroupBox(aPage);
    fDialGroups[static_cast<size_t>(r)]->setObjectName(QStringLiteral("HourDistrib%1GroupB").arg(r));
    fDialGroups[static_cast<size_t>(r)]->hide();  // placed by the refresh, once defined
    auto* g = new QVBoxLayout(fDialGroups[static_cast<size_t>(r)]);
    fDials[static_cast<size_t>(r)] = std::make_unique<THourDefPlot>(tPlotMode::pmBitMap, true);
    fDials[static_cast<size_t>(r)]->ColorSel = kDomesticOrange;
    auto* view = new THourDialView(fDialGroups[static_cast<size_t>(r)], *fDials[static_cast<size_t>(r)]);
    view->setObjectName(QStringLiteral("HourDistrib%1Image").arg(r));
    view->OnChanged = [this, r] { OnDialChanged(r); };
    view->OnReleased = [this] {
      Refresh();
      TransferController().StoreVariables();
      TransferController().ClearActualSender();  // a stroke's end: the next event comes from where it comes
    };
    fDialViews[static_cast<size_t>(r)] = view;
    g->addWidget(view);
  }
  // Beyond seven dials, the bar shows the others; it takes the eighth place of the page.
  fMoreDials = new QGroupBox(aPage);
  fMoreDials->setObjectName(QStringLiteral("NAppDefinedGroupB"));
  auto* more = new QVBoxLayout(fMoreDials);
  fShowOthers = new QLabel(fMoreDials);
  fShowOthers->setObjectName(QStringLiteral("ShowOtherLabel"));
  fMoreDialsBar = new QScrollBar(Qt::Horizontal, fMoreDials);
  fMoreDialsBar->setObjectName(QStringLiteral("ShowAppScrollB"));
  fMoreDialsBar->setFocusPolicy(Qt::StrongFocus);
  fMoreDialsBar->setRange(0, 0);
  fShowOthers->setBuddy(fMoreDialsBar);
  more->addWidget(fShowOthers);
  more->addWidget(fMoreDialsBar);
  more->addStretch(1);
  fMoreDials->hide();
  fDialsGrid->addWidget(fMoreDials, 1, 3);
  // Under the dials: the day they draw, hour by hour, and the period shown, so that the user who draws the hours
  // sees what they make and goes from one period to the next without leaving the page.
  auto* lower = new QHBoxLayout;
  fDailyGroup = new QGroupBox(aPage);
  fDailyGroup->setObjectName(QStringLiteral("DailyGlobalGroupB"));
  auto* daily = new QVBoxLayout(fDailyGroup);
  // One day's 24 hours as bars, not a series over the year's days: the histogram of the day, not the time plot.
  fDailyPlot = std::make_unique<TCurveSetPlot>(TCurveSetContent{});
  fDailyPane = new TComponentPlotPane(fDailyGroup, fDailyPlot.get());
  fDailyPane->setObjectName(QStringLiteral("DailyGlobalImage"));
  daily->addWidget(fDailyPane);
  lower->addWidget(fDailyGroup, 1);
  fPeriodGroupH = new QGroupBox(aPage);
  fPeriodGroupH->setObjectName(QStringLiteral("HDisplayValuesGroupB"));
  auto* periodH = new QVBoxLayout(fPeriodGroupH);
  fPeriodH = new QComboBox(fPeriodGroupH);
  fPeriodH->setObjectName(QStringLiteral("HMonthsComboB"));
  periodH->addWidget(fPeriodH);
  periodH->addLayout(BuildSeasonButtons(fPeriodGroupH, fSeasonsH, "H"));
  periodH->addStretch(1);
  lower->addWidget(fPeriodGroupH, 0, Qt::AlignTop);
  page->addLayout(lower);
  // The developer's line, in debug mode only.
  fTestLabel = new QLabel(aPage);
  fTestLabel->setObjectName(QStringLiteral("TestLabel"));
  fTestLabel->hide();
  page->addWidget(fTestLabel);
  connect(fPeriodH, &QComboBox::activated, this, [this] { OnChangeMois(); });
  connect(fMoreDialsBar, &QScrollBar::valueChanged, this, [this](int) {
    PlaceDials();
    for (int r = 1; r <= kDuRows; ++r)
      if (fDialPlace[static_cast<size_t>(r)] > 0) fDialViews[static_cast<size_t>(r)]->Redraw();
  });
}

void TDomesticUseForm::PlaceDials() {
  const THouseAppliances& s = fShown;
  // The stand-by is drawn all day long: its dial is not among them.
  const int n = s.NAppDefined(1);
  {
    const QSignalBlocker quiet(fMoreDialsBar);
    fMoreDialsBar->setRange(0, std::max(n - kDuRowsInSight, 0));
    fMoreDialsBar->setPageStep(1);  // Page Up and Page Down (the bar's keys) move by one dial, as the arrows do
  }
  fMoreDials->setVisible(n > kDuRowsInSight);
  const int offset = n > kDuRowsInSight ? fMoreDialsBar->value() : 0;
  int rank = 0;
  for (int r = 1; r <= kDuRows; ++r) {
    const size_t i = static_cast<size_t>(r);
    QGroupBox* group = fDialGroups[i];
    group->setTitle(QString::fromStdString(s.AppName[i]));
    fDialPlace[i] = 0;
    fDialsGrid->removeWidget(group);
    group->hide();
    if (s.NApp[i] <= 0) continue;
    const int place = ++rank - offset;
    if (place < 1 || place > kDuRowsInSight) continue;
    fDialPlace[i] = place;
    fDialsGrid->addWidget(group, (place - 1) / 4, (place - 1) % 4);
    group->show();
  }
}

void TDomesticUseForm::KeepFiguresRoom() {
  // The figures the table computes as the user types keep the room of a large one (seven digits) and the states
  // that of their longest word: the window neither grows nor moves as the values change.
  const QFontMetrics m(font());
  const auto room = [&m](QLabel* aLabel, const QString& aSample) {
    aLabel->setMinimumWidth(m.horizontalAdvance(aSample) + 2 * aLabel->margin() + 2);
  };
  const QString wh = QStringLiteral("0000000");
  int states = 0;
  for (const char* k : {"DefPower", "SpecifyHours", "OK", "AdjustHours"}) states = std::max(states, m.horizontalAdvance(UiText(k)));
  for (int r = 1; r <= kDuRows; ++r) {
    room(fRows[static_cast<size_t>(r)].Energy, wh);
    fRows[static_cast<size_t>(r)].State->setMinimumWidth(states + 2);
  }
  room(fStandbyEnergy, wh);
  room(fDayTotal, QStringLiteral("0000000"));
  room(fMonthTotal, QStringLiteral("000000.0"));
}

void TDomesticUseForm::AlignTableColumns() {
  // The rows scroll in a grid of their own: each column takes the widest of both grids, and the titles' grid keeps
  // the scroll bar's width free on its right. No column of either grid is left empty: an empty column takes no
  // spacing, and the two grids would part by it.
  const auto widthIn = [](const QGridLayout* aGrid, int aColumn) {
    int w = 0;
    for (int k = 0; k < aGrid->count(); ++k) {
      int row = 0, col = 0, rowSpan = 0, colSpan = 0;
      aGrid->getItemPosition(k, &row, &col, &rowSpan, &colSpan);
      const QWidget* widget = aGrid->itemAt(k)->widget();
      if (col != aColumn || colSpan != 1 || widget == nullptr) continue;
      w = std::max(w, std::clamp(widget->sizeHint().width(), widget->minimumWidth(), widget->maximumWidth()));
    }
    return w;
  };
  for (const int c : {0, 2, 3, 4, 5, 6}) {
    const int w = std::max(widthIn(fTableGrid, c), widthIn(fRowsGrid, c));
    fTableGrid->setColumnMinimumWidth(c, w);
    fRowsGrid->setColumnMinimumWidth(c, w);
  }
  const int bar = fRowsArea->verticalScrollBar()->sizeHint().width();
  fTableGrid->setColumnMinimumWidth(7, std::max(bar - fTableGrid->horizontalSpacing(), 0));
}

QAbstractButton* TDomesticUseForm::OkButton() const { return fButtons->OkButton(); }
QAbstractButton* TDomesticUseForm::CancelButton() const { return fButtons->CancelButton(); }
QRadioButton* TDomesticUseForm::KindButton(tUsesModul aModul) const {
  return fKinds[static_cast<size_t>(DomesticKindOf(aModul))];
}

void TDomesticUseForm::Prepare(int aMode, THouseHoldUses* bUses, TUserNeeds* bNeeds) {
  fMode = aMode;
  fNeeds = bNeeds;
  fUses = bNeeds != nullptr ? bNeeds->HouseHoldUses.get() : bUses;
  // The copies are taken first, so that Cancel also takes away the uses given to needs that had none, and gives
  // back a kind the dialog does not offer (weekly, none).
  TakeWholeCopies();
  if (bNeeds != nullptr) {
    if (!bNeeds->HouseHoldUses) {
      bNeeds->HouseHoldUses = std::make_unique<THouseHoldUses>();
      bNeeds->HouseHoldUses->SgnLat = bNeeds->Sgnlat();
    }
    fUses = bNeeds->HouseHoldUses.get();
  }
  if (fUses == nullptr) return;
  if (fUses->UsesModul == umNone || fUses->UsesModul == umWeekly) fUses->UsesModul = umYearly;
}

int TDomesticUseForm::Execute(int aMode, THouseHoldUses* bUses, TUserNeeds* bNeeds) {
  Prepare(aMode, bUses, bNeeds);
  if (fUses == nullptr) return mrCancel;
  return TFormAnc::Execute();
}

void TDomesticUseForm::PreparePreSizing(TDimensIsole& bPreSizing) {
  THouseHoldUses* uses = bPreSizing.HouseHoldUses();
  if (uses != nullptr) uses->SgnLat = bPreSizing.Site.Latitude < 0 ? -1 : 1;
  Prepare(1, uses, nullptr);
}

int TDomesticUseForm::ExecutePreSizing(TDimensIsole& bPreSizing) {
  PreparePreSizing(bPreSizing);
  if (fUses == nullptr) return mrCancel;
  return TFormAnc::Execute();
}

void TDomesticUseForm::SetTextLanguage() {
  TFormAnc::SetTextLanguage();
  const TObjPV* owner = fNeeds != nullptr ? fNeeds->GetParentObj() : nullptr;
  if (fMode >= 2) {
    // Over the needs or the dashboard: the daily use of the variant the needs belong to.
    QString title = UiText("DailyUseOfEnergy") + QStringLiteral(", ") + UiText("Variant") + QStringLiteral(" \"");
    if (owner != nullptr) title += QString::fromStdString(owner->Comment) + QLatin1Char('"');
    setWindowTitle(title);
  } else if (owner != nullptr)
    setWindowTitle(UiText("DefUserNeedsAsDomesticUse") + QStringLiteral(" - ") + UiText("Variant", toCapital) +
                   QStringLiteral(" \"") + QString::fromStdString(owner->Comment) + QLatin1Char('"'));
  else
    setWindowTitle(UiText("StandAloneSystemPresizing") + QStringLiteral(" - ") + UiText("DailyUseOfEnergy"));
  fPages->setTabText(0, UiText("Consumption", toCapital));
  fPages->setTabText(1, UiText("HourlyDistribution", toCapital));
  fTableGroup->setTitle(UiText("DailyConsumptions", toCapital));
  static constexpr std::array<const char*, 6> kTitleKeys{"Number", "Appliance", "Power", "DailyUse_short",
                                                         "HourlyDistrib", "Daily energy"};
  for (size_t c = 0; c < fTitles.size(); ++c) fTitles[c]->setText(UiText(kTitleKeys[c], toCapital));
  const QString w = ComponentUnit(uiW);
  fRows[1].PowerUnit->setText(w + QLatin1Char('/') + UiText("Lamp"));
  for (int r : {2, 3, 6, 7, 8}) fRows[static_cast<size_t>(r)].PowerUnit->setText(w + QLatin1Char('/') + UiText("Appliance_Short"));
  fRows[4].PowerUnit->setText(ComponentUnit(uikWh_d));
  fRows[5].PowerUnit->setText(w + QLatin1Char(' ') + UiText("Aver_short"));
  // The fridges' row carries no hours unit: its energy is given per day already (kWh/d beside the power).
  for (int r = 1; r <= kDuRows; ++r)
    fRows[static_cast<size_t>(r)].HoursUnit->setText(r == 4 ? QString() : UiText("UnitIdent_h_day"));
  fStandbyName->setText(UiText("StandbyConsumers", toCapital));
  fStandbyUnit->setText(w + QLatin1Char(' ') + UiText("Total_Short"));
  fStandbyHours->setText(QStringLiteral("24 ") + UiText("UnitIdent_h_day"));
  for (int r = 1; r <= kDuRows; ++r) fRows[static_cast<size_t>(r)].EnergyUnit->setText(ComponentUnit(uiWh));
  fStandbyEnergyUnit->setText(ComponentUnit(uiWh));
  fDayTotalUnit->setText(ComponentUnit(uiWh_d));
  fMonthTotalUnit->setText(ComponentUnit(uikWh_m));
  fDayTotalLabel->setText(UiText("TotalDailyEnergy", toCapital));
  fMonthTotalLabel->setText(UiText("MonthlyEnergy", toCapital));
  KeepFiguresRoom();
  fKindGroup->setTitle(UiText("ConsumptionDefinitionBy", toCapital));
  fKinds[1]->setText(UiText("Years_2", toCapital));
  fKinds[2]->setText(UiText("Seasons", toCapital));
  fKinds[3]->setText(UiText("Months", toCapital));
  fWeekGroup->setTitle(UiText("WeekendOrWeeklyUse", toCapital));
  fWeekUseBox->setText(UiText("UseOnlyDuring", toCapital));
  fDaysLabel->setText(UiText("DaysInAWeek"));
  fAllWeek->setText(QStringLiteral("7 ") + UiText("days") + QStringLiteral("/7"));
  static constexpr std::array<const char*, 5> kSeasonKeys{"", "Summer", "Autumn", "Winter", "Spring"};
  for (int season = 1; season <= 4; ++season)
    for (QRadioButton* b : {fSeasons[static_cast<size_t>(season)], fSeasonsH[static_cast<size_t>(season)]})
      b->setText(UiText(kSeasonKeys[static_cast<size_t>(season)], toCapital));
  fPeriodGroup->setTitle(UiText("ShowValuesOf", toCapital));
  fPeriodGroupH->setTitle(UiText("ShowValuesOf", toCapital));
  fDailyGroup->setTitle(UiText("DailyGlobalConsumption", toCapital));
  fCopyBtn->setText(UiText("CopyValues"));
  fModelGroup->setTitle(UiText("Model_Templ", toCapital));
  fLoadBtn->setText(UiText("Load"));
  fSaveBtn->setText(UiText("Save_Infin", toCapital));
  fProfileBtn->setText(UiText("OtherProfile", toCapital));
  fAppliancesHelpBtn->setText(UiText("AppliancesInfo", toCapital));
  fMoreDials->setTitle(UiText("AppliancesDefined", toCapital));
  fShowOthers->setText(UiText("ShowOthers", toCapital));
}

THouseAppliances* TDomesticUseForm::StoredSet(int aPeriod) const {
  const int n = std::clamp(fUses->UsesModul == umYearly ? 1 : aPeriod, 1, 12);
  return fUses->HouseAppls[static_cast<size_t>(n)].get();
}

void TDomesticUseForm::OnExecute() {
  TTransferController& c = TransferController();
  THouseAppliances& s = fShown;
  // The table starts on the first set; the day shown, before and after the opening's set-up, in the developer's
  // log.
  s.CopyInst(StoredSet(1));
  WriteLogMsg(s.DisplayStr(0), "TDomesticUseForm", "OnExecute IN", ltDev);
  for (int k = 1; k <= 3; ++k) c.AddRecInt(kDuKind1Id + k - 1, k, fKind, fKinds[static_cast<size_t>(k)]);
  for (int r = 1; r <= kDuRows; ++r) {
    const size_t i = static_cast<size_t>(r);
    // Bounded at 0: without limits the down arrow would step a count below none, and the day's energy with it.
    c.AttachUpDown(c.AddRecSmallInt(kDuNApp1Id + r - 1, 5, 0, 32767, s.NApp[i], fRows[i].Count), fRows[i].CountUp,
                   fRows[i].CountDown, 1.0, true);
    c.AddRecString(kDuName1Id + r - 1, 50, s.AppName[i], fRows[i].Name);
    if (r == 4)
      c.AddRecReal(kDuPower1Id + 3, 6, 2, 0, 0, 1, fEnerJour4, fRows[i].Power);
    else
      c.AddRecReal(kDuPower1Id + r - 1, 6, r == 5 ? 1 : 0, 0, 0, 1, s.AppPower[i], fRows[i].Power);
    c.AddRecReal(kDuHours1Id + r - 1, 4, 1, 0, 24, 1, s.NHeDay[i], fRows[i].Hours);
  }
  c.AddRecReal(kDuStandbyId, 6, 0, 0, 0, 1, s.AppPower[kChannelStandBy], fStandby);
  c.AddRecBoolean(kDuAllWeekId, fAllWeekSA, fAllWeek);
  c.AddRecBoolean(kDuWeekUseId, fWeekUse, fWeekUseBox);
  // Days of use in a week: none would leave every appliance unused, more than seven is no week.
  c.AttachUpDown(c.AddRecSmallInt(kDuWorkingDaysId, 3, 1, 7, s.NWorkingDays, fWorkingDays), fWorkingDaysUp,
                 fWorkingDaysDown, 1.0, true);
  // The arrow keys over the table: counts, names, powers and hours in columns of eight, the stand-by power under
  // the last power.
  NeedsArrowGrid(c, kDuNApp1Id, kDuRows, 4, 10);
  c.GetTransferControl(kDuPower1Id + kDuRows - 1)->ArrDownID = kDuStandbyId;
  c.GetTransferControl(kDuStandbyId)->ArrUpID = kDuPower1Id + kDuRows - 1;
  // The period shown: the table page's controls first, those of the page shown after each change of page. The
  // month box holds the seasons' names too (for the information line): with the seasons it shows the season.
  for (int season = 1; season <= 4; ++season)
    c.AddRecInt(kDuSeason1Id + season - 1, season, fNoSeasonAff, fSeasons[static_cast<size_t>(season)]);
  c.AddTransferControl(std::make_unique<TTransferControlComboBox>(
      kDuMonthId, fPeriod,
      [this] { return fUses->UsesModul == umSeasonal ? fNoSeasonAff : fUses->UsesModul == umMonthly ? fNoMonthAff : 1; },
      [this](int aPos) {
        if (fUses->UsesModul == umMonthly) fNoMonthAff = std::clamp(aPos, 1, 12);
      },
      0));
  c.OnVariableChanged = [this] { OnChanged(); };
  fProfileBtn->setVisible(fMode > 1);
  fTestLabel->setVisible(TEnvManager::Instance() != nullptr && TEnvManager::Instance()->Debug());
  fKind = DomesticKindOf(fUses->UsesModul);
  FillPeriods();
  LoadPeriod(1);
  fPages->setCurrentWidget(fTableTab);
  PlaceOverParent();
  WriteLogMsg(s.DisplayStr(0), "TDomesticUseForm", "OnExecute OUT", ltDev);
}

void TDomesticUseForm::PlaceOverParent() {
  // The pre-sizing's dialog covers its parent's corner; opened over the needs or the dashboard it stands one
  // caption height lower and to the right, so that the caption it comes from stays in sight. Either way its own
  // caption lies over the parent, which is on the screen.
  PosX = PosY = DomesticUsePosCode(fMode);
}

void TDomesticUseForm::FillPeriods() {
  for (QComboBox* box : {fPeriod, fPeriodH}) {
    const QSignalBlocker block(box);
    box->clear();
    if (fUses->UsesModul == umSeasonal)
      for (int s = 1; s <= 4; ++s) box->addItem(QString::fromStdString(SeasonMonthsName(s, fUses->SgnLat)));
    else if (fUses->UsesModul == umMonthly)
      for (int m = 1; m <= 12; ++m) box->addItem(QString::fromStdString(MonthName(m, 0, true)));
    else
      box->addItem(UiText("YearlyValues", toCapital));
    box->setCurrentIndex(0);
  }
}

void TDomesticUseForm::ShowPeriodInCombos() {
  for (QComboBox* box : {fPeriod, fPeriodH}) {
    const QSignalBlocker block(box);
    box->setCurrentIndex(fUses->UsesModul == umYearly ? 0 : fPeriodA - 1);
  }
  for (auto* buttons : {&fSeasons, &fSeasonsH})
    for (int season = 1; season <= 4; ++season) {
      QRadioButton* b = (*buttons)[static_cast<size_t>(season)];
      const QSignalBlocker block(b);
      b->setChecked(fUses->UsesModul == umSeasonal && season == fPeriodA);
    }
}

void TDomesticUseForm::LoadPeriod(int aPeriod) {
  fPeriodA = aPeriod;
  if (fUses->UsesModul == umSeasonal) fNoSeasonAff = aPeriod;
  if (fUses->UsesModul == umMonthly) fNoMonthAff = aPeriod;
  fShown.CopyInst(StoredSet(aPeriod));
  fWeekUse = fShown.NWorkingDays < 7;
  fAllWeekSA = fShown.NApp[kChannelStandBy] > 1;
  // The stand-by row has no count of its own: its power counts, as every edit of the table makes it count
  // (OnChanged), from the opening on (a new household's 1 W shows its 24 Wh at once, not 0 Wh until an edit).
  fShown.NApp[kChannelStandBy] = fAllWeekSA ? 2 : 1;
  fShown.NApp[kChannelExternal] = 0;
  // The typed hours start equal to the drawing.
  for (int c = 1; c <= 8; ++c) fShown.NHeDay[static_cast<size_t>(c)] = fShown.NHeDayCan(c, 0, 23);
  fEnerJour4 = fShown.NHeDay[4] * fShown.AppPower[4] / 1000;
  for (int r = 1; r <= kDuRows; ++r) {
    THourDefPlot& d = *fDials[static_cast<size_t>(r)];
    d.NValPerHour = std::clamp<int>(fShown.NValPerHour[static_cast<size_t>(r)], 1, 4);
    for (int k = 1; k <= 4; ++k)
      d.HoursDef[static_cast<size_t>(k)] = static_cast<uint32_t>(fShown.HoursDefined[static_cast<size_t>(r)][static_cast<size_t>(k)]);
  }
  ShowPeriodInCombos();
  Refresh();
  TransferController().StoreVariables();
}

void TDomesticUseForm::RestoreHouseAppliance() {
  StoredSet(fPeriodA)->CopyInst(&fShown);
  if (fNeeds != nullptr) fNeeds->UsesModul = fUses->UsesModul;
}

bool TDomesticUseForm::MayLeaveDay() {
  const TApplianceCheck check = CheckAppliances(fShown, *fUses, 0);
  if (check.MayClose) return true;
  Tell(UiText("Error", toCapital), QString::fromStdString(check.Rec.EMessage));
  return false;
}

void TDomesticUseForm::OnChangeMois() {
  TTransferController& c = TransferController();
  // The read-back takes the season or month chosen; a refusal puts back the period still shown.
  if (c.RestoreVariables() != 0 || !MayLeaveDay()) {
    if (fUses->UsesModul == umSeasonal) fNoSeasonAff = fPeriodA;
    if (fUses->UsesModul == umMonthly) fNoMonthAff = fPeriodA;
    ShowPeriodInCombos();
    Refresh();
    c.StoreVariables();
    return;
  }
  RestoreHouseAppliance();
  c.SetActualSender(fPages->currentWidget() == fDialsTab ? fPeriodH : fPeriod);
  LoadPeriod(fUses->UsesModul == umSeasonal ? fNoSeasonAff : fUses->UsesModul == umMonthly ? fNoMonthAff : 1);
}

void TDomesticUseForm::OnChangePageControl() {
  TTransferController& c = TransferController();
  const bool dials = fPages->currentWidget() == fDialsTab;
  for (int season = 1; season <= 4; ++season)
    c.SetControl(kDuSeason1Id + season - 1, (dials ? fSeasonsH : fSeasons)[static_cast<size_t>(season)]);
  c.SetControl(kDuMonthId, dials ? fPeriodH : fPeriod);
  Refresh();
  c.StoreVariables();
}

void TDomesticUseForm::OnChanged() {
  TTransferController& c = TransferController();
  if (!fWeekUse) fShown.NWorkingDays = 7;
  fShown.NApp[kChannelStandBy] = fAllWeekSA ? 2 : 1;
  fShown.NApp[kChannelExternal] = 0;
  const QWidget* sender = c.ActualSender();
  if (sender == fRows[4].Power || sender == fRows[4].Hours)
    fShown.AppPower[4] = FridgePowerW(fEnerJour4, fShown.NHeDay[4], fShown.AppPower[4]);
  if (DomesticModulOf(fKind) != fUses->UsesModul) {
    // The day shown goes into its period first; the table then shows the first period of the new kind.
    RestoreHouseAppliance();
    fUses->ChangeModul(DomesticModulOf(fKind));
    if (fNeeds != nullptr) fNeeds->UsesModul = fUses->UsesModul;
    FillPeriods();
    LoadPeriod(1);
    return;
  }
  Refresh();
}

void TDomesticUseForm::OnDialChanged(int aRow) {
  const size_t i = static_cast<size_t>(aRow);
  const THourDefPlot& d = *fDials[i];
  fShown.NValPerHour[i] = static_cast<int16_t>(d.NValPerHour);
  for (int k = 1; k <= 4; ++k) fShown.HoursDefined[i][static_cast<size_t>(k)] = static_cast<int32_t>(d.HoursDef[static_cast<size_t>(k)]);
  // The typed hours follow the drawing.
  fShown.NHeDay[i] = fShown.NHeDayCan(aRow, 0, 23);
  if (aRow == 4) fEnerJour4 = fShown.NHeDay[4] * fShown.AppPower[4] / 1000;
  TransferController().SetActualSender(fDialViews[i]);
  Refresh();
  TransferController().StoreVariables();
}

void TDomesticUseForm::Refresh() {
  THouseAppliances& s = fShown;
  SetControlsVisible({fWorkingDays, fDaysLabel}, true);
  SetControlsEnabled({fWorkingDays, fWorkingDaysUp, fWorkingDaysDown}, fWeekUse);
  fAllWeek->setVisible(fWeekUse);
  fPeriodGroup->setVisible(fUses->UsesModul != umYearly);
  fPeriodGroupH->setVisible(fUses->UsesModul != umYearly);
  // The month box for the months only, the season buttons for the seasons only.
  SetControlsVisible({fPeriod, fPeriodH}, fUses->UsesModul == umMonthly);
  for (int season = 1; season <= 4; ++season)
    SetControlsVisible({fSeasons[static_cast<size_t>(season)], fSeasonsH[static_cast<size_t>(season)]},
                       fUses->UsesModul == umSeasonal);
  double total = 0;
  for (int r = 1; r <= kDuRows; ++r) {
    TDuRow& row = fRows[static_cast<size_t>(r)];
    const bool defined = s.NApp[static_cast<size_t>(r)] > 0;
    SetControlsEnabled({row.Name, row.Power, row.PowerUnit, row.Energy, row.EnergyUnit}, defined);
    row.Hours->setEnabled(defined || r == 4);
    row.HoursUnit->setEnabled(defined || r == 4);
    const tApplianceRowState state = ApplianceRowState(s, r);
    row.State->setVisible(defined);
    static constexpr std::array<const char*, 5> kStateKeys{"", "DefPower", "SpecifyHours", "OK", "AdjustHours"};
    static constexpr std::array<const char*, 5> kStateColors{"", "red", "red", "green", "#ff8000"};
    row.State->setText(UiText(kStateKeys[static_cast<size_t>(state)]));
    row.State->setStyleSheet(QStringLiteral("color: %1;").arg(QLatin1String(kStateColors[static_cast<size_t>(state)])));
    const double e = ApplianceRowEnergy(s, r);
    row.Energy->setText(ComponentNum(e, 0));
    total += e;
  }
  const double standby = s.EnerDayCan(kChannelStandBy, 0, 23, 0);
  fStandbyEnergy->setText(ComponentNum(standby, 0));
  total += standby;
  fDayTotal->setText(ComponentNum(total, 0));
  fMonthTotal->setText(ComponentNum(ApplianceMonthTotal(total, s.NWorkingDays), 1));
  AlignTableColumns();
  // The dials of the appliances defined, in their order.
  PlaceDials();
  if (fDialsTab->isVisible())
    for (int r = 1; r <= kDuRows; ++r)
      if (fDialPlace[static_cast<size_t>(r)] > 0) fDialViews[static_cast<size_t>(r)]->Redraw();
  fDailyPlot->Content = HouseAppliancesPlotContent(s);
  fDailyPlot->Content.TitleLines = {T("HourlyDistribution", toCapital)};
  fDailyPane->Invalidate();
  const QString period = fUses->UsesModul == umYearly ? UiText("TheYear") : fPeriod->currentText();
  fInfo->setText(QString::fromStdString(T("DefOfDailyHouseholdConsForXX", {period.toStdString()})));
  const TApplianceCheck check = CheckAppliances(s, *fUses, 2);
  fCheck = check.Rec;
  QString text = QString::fromStdString(fCheck.EMessage);
  if ((fCheck.ErrCode == efUHA_DistribHor_NotDef || fCheck.ErrCode == ewUHA_DistribHor_Adjust) &&
      fPages->currentWidget() == fTableTab)
    text += QLatin1Char('\n') + UiText("SecondPage");
  fError->setText(text);
  fError->setStyleSheet(DomesticColorStyle(ComponentSeverityColor(fCheck)));
  fErrorPanel->setVisible(!fCheck.IsEmpty());
  fErrorPanel->setMinimumHeight(std::max(fErrorPanel->minimumHeight(), fErrorPanel->sizeHint().height()));
  fSaveBtn->setEnabled(fCheck.IsEmpty() || fCheck.GetSeverity() < esSerious);
}

void TDomesticUseForm::accept() {
  // OK on the dials goes back to the table and keeps the dialog open; "Other profile" closes from either page.
  if (fPages->currentWidget() == fDialsTab) {
    fPages->setCurrentWidget(fTableTab);
    return;
  }
  TFormAnc::accept();
}

int TDomesticUseForm::CanClose() {
  if (!AcceptDay()) return mrNone;
  if (fNeeds != nullptr && fNeedsCopy->AtOpen() != nullptr && fNeeds->IsEqual(*fNeedsCopy->AtOpen()) != 0) {
    fNeeds->SetSimulParEdited();
    fChanged = true;
  }
  if (fUses->IsEqual(fUsesCopy->AtOpen()) != 0) {
    fUses->SetSimulParEdited();
    if (fNeeds != nullptr) fNeeds->SetSimulParEdited();
    fChanged = true;
  }
  return mrOk;
}

bool TDomesticUseForm::AcceptDay() {
  if (!MayLeaveDay()) return false;
  RestoreHouseAppliance();
  fUses->RAZModifBit(kHouseUsesNotDefinedBit);  // defined now
  return true;
}

void TDomesticUseForm::OnClickRead() {
  std::unique_ptr<TObjPV> chosen;
  if (ChooseModel(chosen) == mrCancel || chosen == nullptr) return;
  const auto* model = dynamic_cast<const TUserNeeds*>(chosen.get());
  if (model == nullptr || model->LoadType != ltHouseHold || !model->HouseHoldUses) {
    Tell(UiText("Error", toCapital),
         UiText("NotAHouseHoldDef") + QStringLiteral("\n\n") + UiText("ChooseAnotherUserNeeds"));
    return;
  }
  const int sgn = fUses->SgnLat;
  fUses->CopyInst(model->HouseHoldUses.get());
  fUses->SgnLat = sgn;
  fUses->SetSimulParEdited();
  if (fNeeds != nullptr) fNeeds->UsesModul = fUses->UsesModul;
  fKind = DomesticKindOf(fUses->UsesModul);
  FillPeriods();
  TransferController().ClearActualSender();
  LoadPeriod(1);
}

void TDomesticUseForm::OnCopyValues() {
  if (TransferController().RestoreVariables() != 0 || !MayLeaveDay()) return;
  // The day shown is held apart from its period's stored set, so it is checked and written back first (the copy
  // spreads the values in sight, never a set that fails its checks), and loaded again afterwards (a copy made into
  // the period shown would otherwise be overwritten by the stale set at the next change of period or OK).
  RestoreHouseAppliance();
  {
    TDomesticUseCopyForm copy(this);
    copy.NoVAff = fPeriodA;
    copy.SetHouseHoldUses(*fUses);
    RunCopy(copy);
  }
  TransferController().ClearActualSender();
  LoadPeriod(fPeriodA);
}

void TDomesticUseForm::OnClickSave() {
  // Accepted as OK would accept it, without counting as the user's change of the variant's needs.
  if (TransferController().RestoreVariables() != 0 || !AcceptDay()) return;
  TUserNeeds model;
  model.LoadType = ltHouseHold;
  model.HouseHoldUses = std::make_unique<THouseHoldUses>();
  model.HouseHoldUses->CopyInst(fUses);
  model.UsesModul = fUses->UsesModul;
  model.Comment = model.FullTitleStr();
  model.UsesTags = true;
  if (fMode > 1 && InitVar)
    model.NomF = std::filesystem::path(InitVar->NomFProjet).replace_extension("LOD").filename().string();
  SaveModel(model);
  Refresh();
  TransferController().StoreVariables();
}

void TDomesticUseForm::keyPressEvent(QKeyEvent* aEvent) {
  if (aEvent->key() == Qt::Key_F1) SetHelpScreen(kDomesticUseHelpTopic);
  TFormAnc::keyPressEvent(aEvent);
}

}  // namespace tarvik::ui
