/*
 * Runs the dialog that plots and tabulates solar parameters from one session, which holds the
 * tool, its site and its orientation. The constructor only builds widgets; OnExecute then binds
 * them to the session's variables through the transfer controller and fills the lists. Most
 * handlers follow one path: RestoreVariables takes the edits over, the tool is changed,
 * UpdatePlaneKind settles the plane, and Refresh adapts the visible controls and writes the
 * variables back to the edits. A handler that gets a non-zero answer from RestoreVariables stops
 * before it changes anything. The outputs leave through ShowPlot and ShowTable, function members
 * that a caller can replace.
 */
#include "ui/site/solar_parameters_form.h"
#include "ui/site/sheds_drawing_form.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <iterator>
#include <numbers>

#include "base/databases/database_list.h"
#include "base/databases/database_lists.h"
#include "base/environment/init_var.h"
#include "base/environment/params.h"
#include "base/objects/obj_pv_types.h"
#include "base/objects/sort_object.h"
#include "site/site_lists.h"
#include "plot/solar/azimuth_height_plot.h"
#include "plot/solar/solar_param_plots.h"
#include "plot/solar/solar_param_tables.h"
#include "report/objects/param_solaires_print.h"
#include "ui/framework/control_helpers.h"
#include "ui/framework/ui_text.h"
#include "ui/site/sun_path_form.h"
#include "ui/site/transposition_form.h"
#include "util/text/dates.h"
#include "util/text/number_format.h"
#include "util/text/units.h"
#include "util/core/ui_bridge.h"

namespace tarvik::ui {

namespace {
// Keys under which OnExecute registers the bindings with the transfer controller. OnPageChanged
// uses the axis azimuth and the two limit ids again to move those bindings to other edits, so the
// values must stay distinct.
enum : int {
  kSpfLatId = 81, kSpfLonId = 82, kSpfAltId = 83, kSpfTzId = 84, kSpfSolarId = 85, kSpfLegalId = 86,
  kSpfTiltId = 91, kSpfAzimId = 92, kSpfB0Id = 93, kSpfGraphDateId = 101, kSpfGraphTypeId = 102,
  kSpfTableDateId = 103, kSpfClearDayDateId = 104, kSpfStepId = 205, kSpfAxisTiltId = 301, kSpfAxisAzimId = 302,
  kSpfPhiMinId = 303, kSpfPhiMaxId = 304, kSpfTiltBeginId = 501, kSpfTiltStepId = 502, kSpfTiltNbId = 503,
  kSpfAzimBeginId = 504, kSpfAzimStepId = 505, kSpfAzimNbId = 506, kSpfCDAlbedoId = 507, kSpfCDB0Id = 508,
  kSpfCDStepId = 509, kSpfAngUnitId = 95, kSpfEnerUnitId = 96,
};
// Tab indexes, which must match the order in which the constructor calls the Build methods;
// BuildTrackerPages adds two tabs, 2 and 3. A page inserted in between without renumbering would
// give the wrong tabs their titles and visibility.
enum : int { kSpfGraphPage = 0, kSpfTablePage = 1, kSpfTrackPage = 2, kSpfTrackHPage = 3, kSpfClearDayPage = 4 };
// The graph kinds in the order of the tool's PlotTypePS (1 ..). The ninth, the inverse transposition's check, is
// offered too: the tool's refresh and its plot draw that kind, which the list would otherwise leave unreachable.
constexpr const char* kSpfGraphTypes[9] = {"InstantaneousParametersOneDayMonth", "InstantaneousParametersOneGivenDay",
                                           "DailyParametersYearlyEvolution",     "SunPathHeightAzimuthDiagram",
                                           "ClearDayModelTiltedPlane",           "ClearDayModelFunctionOfLatitude",
                                           "ShadingOptimizationOfSheds",         "ShadingOptimizationOfSunShields",
                                           "InverseTranspositionCheck"};

// At most the old edits' 80 pixels at the default font.
constexpr int kSpfEditDigits = 11;
}  // namespace

// Creates the widgets without any value in them: captions come from SetTextLanguage, bindings and
// list contents from OnExecute. Callers can therefore still set SiteFolder or replace the function
// members between construction and execution.
TSolarParametersForm::TSolarParametersForm(QWidget* aParent)
    : TFormAnc(aParent, QStringLiteral("SolarParametersForm")) {
  setObjectName(QStringLiteral("SolarParametersForm"));
  SetHelpScreen(kSolarParametersHelpTopic);
  auto* layout = new QVBoxLayout(this);
  auto* top = new QHBoxLayout;
  // The site's rows two by two: caption, edit and unit in columns 0 .. 2 and 3 .. 5.
  fSiteGroup = new QGroupBox(this);
  auto* sg = new QGridLayout(fSiteGroup);
  fSiteLabel = new QLabel(fSiteGroup);
  fSites = new QComboBox(fSiteGroup);
  fSites->setObjectName(QStringLiteral("sites"));
  fCountryLabel = new QLabel(fSiteGroup);
  fCountries = new QComboBox(fSiteGroup);
  fCountries->setObjectName(QStringLiteral("CountryCBox"));
  // The country (or all) and its towns on one line.
  sg->addWidget(fCountryLabel, 0, 0);
  sg->addWidget(fCountries, 0, 1, 1, 2);
  sg->addWidget(fSiteLabel, 0, 3);
  sg->addWidget(fSites, 0, 4, 1, 2);
  // Row 0 already holds the country and town boxes, so the edits start at row 1. The final 3 on
  // the longitude and time zone moves their caption, edit and unit to the right-hand columns.
  fLat = AddEditRow(sg, 1, {"Latitude", toCapital}, uiDeg, QStringLiteral("latitude"), kSpfEditDigits);
  fLon = AddEditRow(sg, 1, {"Longitude", toCapital}, uiDeg, QStringLiteral("longitude"), kSpfEditDigits, 3);
  fAlt = AddEditRow(sg, 2, {"Altitude", toCapital}, uim, QStringLiteral("altitude"), kSpfEditDigits);
  fTz = AddEditRow(sg, 2, {"TimeZone", toCapital}, {}, QStringLiteral("timeZone"), kSpfEditDigits, 3);
  fTimeGroup = new QGroupBox(fSiteGroup);
  fTimeGroup->setObjectName(QStringLiteral("TimeRGroup"));
  auto* tg = new QHBoxLayout(fTimeGroup);
  fSolarTime = new QRadioButton(fTimeGroup);
  fLegalTime = new QRadioButton(fTimeGroup);
  tg->addWidget(fSolarTime);
  tg->addWidget(fLegalTime);
  sg->addWidget(fTimeGroup, 3, 0, 1, 6);
  fAverageLTSTLabel = new QLabel(fSiteGroup);
  fTZoneLabel = new QLabel(fSiteGroup);
  fTZoneLabel->setObjectName(QStringLiteral("TZoneLabel"));
  sg->addWidget(fAverageLTSTLabel, 4, 0, 1, 3);
  sg->addWidget(fTZoneLabel, 4, 3, 1, 3);
  top->addWidget(fSiteGroup, 1);
  fPlaneGroup = new QGroupBox(this);
  auto* pg = new QGridLayout(fPlaneGroup);
  fTilt = AddEditRow(pg, 0, {"Tilt", toCapital}, uiDeg, QStringLiteral("tilt"), kSpfEditDigits);
  fAzim = AddEditRow(pg, 1, {"Azimuth", toCapital}, uiDeg, QStringLiteral("azimuth"), kSpfEditDigits);
  fB0 = AddEditRow(pg, 2, {"BatchParIAMb0", toCapital}, {}, QStringLiteral("b0"), kSpfEditDigits);
  fB0Label = RowCaption(fB0);
  fShedBtn = new QPushButton(fPlaneGroup);
  fShedBtn->setObjectName(QStringLiteral("ShedBtn"));
  SetCaption(fShedBtn, {"Sheds", toCapital});
  fSunShieldBtn = new QPushButton(fPlaneGroup);
  fSunShieldBtn->setObjectName(QStringLiteral("SunShieldBtn"));
  SetCaption(fSunShieldBtn, {"SunShields", toCapital});
  pg->addWidget(fShedBtn, 3, 0, 1, 3);
  pg->addWidget(fSunShieldBtn, 4, 0, 1, 3);
  top->addWidget(fPlaneGroup);
  fAngUnits = new QGroupBox(this);
  fAngUnits->setObjectName(QStringLiteral("AngUnitsRGroup"));
  auto* ul = new QVBoxLayout(fAngUnits);
  fAngDeg = new QRadioButton(fAngUnits);
  fAngRad = new QRadioButton(fAngUnits);
  // OnExecute hands this group, together with its frame, to the byte binding, so that the two
  // buttons answer to one stored unit choice. The energy units below work the same way.
  fAngGroup = new QButtonGroup(fAngUnits);
  fAngGroup->addButton(fAngDeg);
  fAngGroup->addButton(fAngRad);
  ul->addWidget(fAngDeg);
  ul->addWidget(fAngRad);
  fEnerUnits = new QGroupBox(this);
  fEnerUnits->setObjectName(QStringLiteral("EnerUnitRGroup"));
  auto* el = new QVBoxLayout(fEnerUnits);
  fEnerKWh = new QRadioButton(fEnerUnits);
  fEnerMJ = new QRadioButton(fEnerUnits);
  fEnerGroup = new QButtonGroup(fEnerUnits);
  fEnerGroup->addButton(fEnerKWh);
  fEnerGroup->addButton(fEnerMJ);
  el->addWidget(fEnerKWh);
  el->addWidget(fEnerMJ);
  auto* units = new QVBoxLayout;
  units->addWidget(fAngUnits);
  units->addWidget(fEnerUnits);
  top->addLayout(units);
  layout->addLayout(top);

  // The pages are built here because the arrows, the minimum widths and the connections further
  // down use edits that the Build methods create.
  fPages = new QTabWidget(this);
  BuildGraphsPage();
  BuildTablesPage();
  BuildTrackerPages();
  BuildClearDayPage();
  layout->addWidget(fPages, 1);

  // These calls only place the arrow buttons. What an arrow changes, and by how much, is settled
  // by AttachUpDown in OnExecute, so a new pair needs an entry in both places.
  UpDownBesideEdit(fTz, "TZoneUpDown", fTZoneUD.Up, fTZoneUD.Down);
  UpDownBesideEdit(fTilt, "TiltUpDown", fTiltUD.Up, fTiltUD.Down);
  UpDownBesideEdit(fAzim, "AzimUpDown", fAzimUD.Up, fAzimUD.Down);
  UpDownBesideEdit(fStep, "TimeStepUpDown", fStepUD.Up, fStepUD.Down);
  UpDownBesideEdit(fAxisTilt, "TrackTiltUpDown", fTrackTiltUD.Up, fTrackTiltUD.Down);
  UpDownBesideEdit(fAxisAzim, "TrackAzUpDown", fTrackAzUD.Up, fTrackAzUD.Down);
  UpDownBesideEdit(fPhiMin, "PhiAxeMinTUpDown", fPhiMinTUD.Up, fPhiMinTUD.Down);
  UpDownBesideEdit(fPhiMax, "PhiAxeMaxTUpDown", fPhiMaxTUD.Up, fPhiMaxTUD.Down);
  UpDownBesideEdit(fTrackHAzim, "TrackHAzUpDown", fTrackHAzUD.Up, fTrackHAzUD.Down);
  UpDownBesideEdit(fPhiMinH, "PhiAxeMinHUpDown", fPhiMinHUD.Up, fPhiMinHUD.Down);
  UpDownBesideEdit(fPhiMaxH, "PhiAxeMaxHUpDown", fPhiMaxHUD.Up, fPhiMaxHUD.Down);

  // At least the old edits' 64 pixels: the groups never squeeze an edit below its figures.
  for (QLineEdit* e : {fLat, fLon, fAlt, fTz, fTilt, fAzim, fB0, fStep, fAxisTilt, fAxisAzim, fPhiMin, fPhiMax,
                       fTrackHAzim, fPhiMinH, fPhiMaxH, fTiltBegin, fTiltStep, fTiltNb, fAzimBegin, fAzimStep, fAzimNb,
                       fCDAlbedo, fCDB0, fCDStep})
    e->setMinimumWidth(64);

  // Close ends the dialog (OnClickClose); Graph and Table open the shared windows.
  AddButtonRow(layout, brClose);
  // AddButtonRow must have run before this, since ButtonRow() gives the row to which Graph and
  // Table are added. Refresh shows one of the two at a time, according to the page.
  fGraph = ButtonRow()->AddButton(QStringLiteral("GraphBtn"), {"Graph", toCapital}, [this] { OnGraph(); });
  fTable = ButtonRow()->AddButton(QStringLiteral("TableBtn"), {"Table", toCapital}, [this] { OnTableOut(); });
  fClose = ButtonRow()->Button(brClose);
  setTabOrder(fTable, fClose);  // the keyboard goes along the row as it shows

  SiteFolder.clear();  // the program's site list
  // Tell and Warn are called without a test for an empty function, so a replacement must be
  // callable. ShowPlot and ShowTable may be emptied: Refresh then disables their button and the
  // output methods return early.
  Tell = [this](const QString& aText) { QMessageBox::warning(this, UiText("Warning", toCapital), aText); };
  Warn = [this](const QString& aText, const QString& aCaption) { QMessageBox::warning(this, aCaption, aText); };
  // The reports of the plot and of the table begin with the tool's own block (its site and plane).
  ShowPlot = [this](TPlot& aPlot, const QString& aName) {
    // The block is made anew from the tool at each call, so it carries the site and plane of that
    // moment. The window gets a plain pointer to it, valid until this function returns.
    const std::unique_ptr<IPrintable> tool = ParamSolairesPrint(fSession.Tool());
    ShowInPlotWindow(this, aPlot, aName, tool.get(),
                     TPrintOptions(tool->GetPrintOptions())
                         .Exclude(TPrintOption::proPCAlbedo)
                         .Exclude(TPrintOption::proMetMonthTable));
  };
  // The table of parameters has a print of its own: its cells are set up for the page before it prints. The
  // report's dates follow the tool's step from its first date.
  ShowTable = [this](TTableau& aTable, const QString& aName) {
    const std::unique_ptr<IPrintable> tool = ParamSolairesPrint(fSession.Tool());
    // The cast picks the page layout by the table's actual type: a TParamSolairesTab gets the
    // layout made for it, and another table the default one. The last argument sets the report's
    // dates from the tool when the print is prepared.
    ShowInTableWindow(this, aTable, aName,
                      dynamic_cast<TParamSolairesTab*>(&aTable) != nullptr ? ParamSolairesTabPrintLayout()
                                                                            : TTablePrint::TLayout{},
                      tool.get(), TPrintOptions(tool->GetPrintOptions()).Exclude(TPrintOption::proPCAlbedo),
                      [this](TPrint& bPrint) { SetParamSolairesTablePrintDates(bPrint, fSession.Tool()); });
  };
  // QComboBox::activated comes from the user's choice and not from setCurrentIndex, so filling the
  // lists in code does not load a site by itself. Code that fills the town list has to call
  // OnSiteChosen, as FillSites does.
  connect(fSites, &QComboBox::activated, this, [this] { OnSiteChosen(); });
  // The first item may read "Undefined" after a position was edited by hand, so its normal text is
  // put back first. FillListSites then selects a town of the chosen country, and OnSiteChosen
  // loads it without a further click.
  connect(fCountries, &QComboBox::activated, this, [this] {
    fCountries->setItemText(0, UiText("AllCountries", toCapital));
    FillListSites();
    OnSiteChosen();
  });
  connect(fGraphType, &QComboBox::activated, this, [this] { OnGraphType(); });
  connect(fGraphParam, &QComboBox::activated, this, [this] { OnGraphParam(); });
  // The clicked row is also the list's current item, and that is the row OnTableParams and
  // UpdatePlaneKind deselect when they refuse a choice.
  connect(fTableParams, &QListWidget::itemClicked, this, [this] { OnTableParams(); });
  // Unlike the combo boxes' signal, currentChanged also fires when code changes the tab, so
  // OnPageChanged must cope with a call that does not come from a click.
  connect(fPages, &QTabWidget::currentChanged, this, [this] { OnPageChanged(); });
  connect(fShedBtn, &QPushButton::clicked, this, [this] { OnSheds(); });
  connect(fSunShieldBtn, &QPushButton::clicked, this, [this] { OnSheds(); });
  // These three buttons have no binding in the transfer controller: the click writes VarStep
  // directly, and Refresh sets their checks from it. The connections copy the lambda because the
  // local ends with the constructor.
  const auto step = [this](tVarAcc aStep) {
    fSession.Tool().VarStep = aStep;
    Refresh();
  };
  connect(fStepMinutes, &QRadioButton::clicked, this, [step] { step(vaNone); });
  connect(fStepHours, &QRadioButton::clicked, this, [step] { step(vaHour); });
  connect(fStepDays, &QRadioButton::clicked, this, [step] { step(vaDay); });
  // The clear-day edits are taken over before the session switches between minutes and daily sums,
  // so an unacceptable entry stops the switch and leaves the session as it was.
  connect(fCDMinutes, &QRadioButton::clicked, this, [this] {
    if (TransferController().RestoreVariables() != 0) return;
    fSession.SetClearDayDaily(false);
    Refresh();
  });
  connect(fCDDaily, &QRadioButton::clicked, this, [this] {
    if (TransferController().RestoreVariables() != 0) return;
    fSession.SetClearDayDaily(true);
    Refresh();
  });
}

// The two combo boxes stay empty here. SetTextLanguage fills the graph types, whose texts depend
// on the language, and FillGraphParams fills the parameters, which depend on the type.
void TSolarParametersForm::BuildGraphsPage() {
  auto* graphs = new QWidget(fPages);
  auto* gl = new QGridLayout(graphs);
  fGraphType = AddRow(gl, 0, {"GraphType", toCapital}, new QComboBox(graphs), {}, QStringLiteral("graphType"));
  fGraphParam = AddRow(gl, 1, {"ParameterInfo", toCapital}, new QComboBox(graphs), {},
                       QStringLiteral("graphParameter"));
  fGraphDate = AddRow(gl, 2, {"Date", toCapital}, new QDateTimeEdit(graphs), {}, QStringLiteral("graphDate"));
  fGraphDate->setDisplayFormat(QStringLiteral("dd/MM/yyyy HH:mm"));
  gl->setRowStretch(3, 1);
  fPages->addTab(graphs, QString());
}

void TSolarParametersForm::BuildTablesPage() {
  auto* tables = new QWidget(fPages);
  auto* tl = new QGridLayout(tables);
  fNParamLabel = new QLabel(tables);
  fTableParams = new QListWidget(tables);
  fTableParams->setObjectName(QStringLiteral("tableParameters"));
  // In this mode a click toggles one row and leaves the others alone. A refused choice can thus be
  // undone by deselecting the current row, without losing the earlier selection.
  fTableParams->setSelectionMode(QAbstractItemView::MultiSelection);
  fTableDateLabel = new QLabel(tables);
  // One date-and-time edit per page in place of a date picker and a time picker: the platform's edit holds both
  // parts of the one start date the page binds.
  fTableDate = new QDateTimeEdit(tables);
  fTableDate->setDisplayFormat(QStringLiteral("dd/MM/yyyy HH:mm"));
  fStepGroup = new QGroupBox(tables);
  fStepGroup->setObjectName(QStringLiteral("TimeStepGroupB"));
  auto* sg = new QVBoxLayout(fStepGroup);
  fStepMinutes = new QRadioButton(fStepGroup);
  fStepHours = new QRadioButton(fStepGroup);
  fStepDays = new QRadioButton(fStepGroup);
  tl->addWidget(fNParamLabel, 0, 0, 1, 2);
  tl->addWidget(fTableParams, 1, 0, 3, 1);
  tl->addWidget(fTableDateLabel, 1, 1);
  tl->addWidget(fTableDate, 2, 1);
  tl->addWidget(fStepGroup, 3, 1, Qt::AlignTop);
  sg->addWidget(fStepMinutes);
  sg->addWidget(fStepHours);
  sg->addWidget(fStepDays);
  auto* stepRow = new QGridLayout;
  sg->addLayout(stepRow);
  fStep = AddEditRow(stepRow, 0, {"TimeStep", toCapital}, {}, QStringLiteral("timeStep"), kSpfEditDigits);
  fPages->addTab(tables, QString());
}

// Builds both tracker tabs, with separate edits for the same three variables. One binding per
// variable exists, and OnPageChanged points it at the edits of the page in use.
void TSolarParametersForm::BuildTrackerPages() {
  // Each page holds the axis's orientation and the tracking's limit angles in a group each.
  const auto group = [this](QWidget* aPage, QVBoxLayout* aPageLayout, const char* aName) {
    auto* g = new QGroupBox(aPage);
    // The object name also decides the title: SetTextLanguage looks for "Limit" in it.
    // "TrackingAngleLimitsGroupB" gets the limit-angle title, while "AxisOrientationGroupB" gets
    // the axis title. Renaming a group can therefore change its caption.
    g->setObjectName(QLatin1String(aName));
    fTrackerGroups.push_back(g);
    aPageLayout->addWidget(g);
    return new QGridLayout(g);
  };
  fTrackPage = new QWidget(fPages);
  auto* kp = new QVBoxLayout(fTrackPage);
  QGridLayout* ko = group(fTrackPage, kp, "AxisOrientation2GroupB");
  fAxisAzim = AddEditRow(ko, 0, {"Azimuth", toCapital}, {}, QStringLiteral("axisAzimuth"), kSpfEditDigits);
  fAxisAzimLabel = RowCaption(fAxisAzim);
  // The tilt and limits take the captions without the bracketed unit: the unit stands in its own label beside the
  // edit, as on the other pages.
  fAxisTilt = AddEditRow(ko, 1, {"UiSpfAxisTilt", toCapital}, uiDeg, QStringLiteral("axisTilt"), kSpfEditDigits);
  QGridLayout* kl = group(fTrackPage, kp, "TrackingLimitGroupB");
  fPhiMin = AddEditRow(kl, 0, {"UiSpfPhiMin", toCapital}, uiDeg, QStringLiteral("phiMin"), kSpfEditDigits);
  fPhiMax = AddEditRow(kl, 1, {"UiSpfPhiMax", toCapital}, uiDeg, QStringLiteral("phiMax"), kSpfEditDigits);
  kp->addStretch(1);
  fPages->addTab(fTrackPage, QString());

  // The horizontal-axis tracker: the same axis azimuth and limits as the tilted axis, in edits of its own; the
  // bindings move between the two pages.
  fTrackHPage = new QWidget(fPages);
  auto* hp = new QVBoxLayout(fTrackHPage);
  QGridLayout* ho = group(fTrackHPage, hp, "AxisOrientationGroupB");
  fTrackHAzim = AddEditRow(ho, 0, {"Azimuth", toCapital}, {}, QStringLiteral("axisAzimuthH"), kSpfEditDigits);
  fTrackHAzimLabel = RowCaption(fTrackHAzim);
  // The last entry is the orientation group just created for this page. The line has to stay
  // before the next call of group, which appends the limits' group and would make that one the
  // last.
  QWidget* orientGroup = fTrackerGroups.back();
  fNormalAzimLabel = new QLabel(orientGroup);
  fNormalAzimInfo = new QLabel(orientGroup);
  fNormalAzimInfo->setWordWrap(true);
  ho->addWidget(fNormalAzimLabel, 1, 0, 1, 2);
  ho->addWidget(fNormalAzimInfo, 2, 0, 1, 2);
  QGridLayout* hl = group(fTrackHPage, hp, "TrackingAngleLimitsGroupB");
  fPhiMinH = AddEditRow(hl, 0, {"MinimumTiltHorizontal", toCapital}, {}, QStringLiteral("phiMinH"), kSpfEditDigits);
  fPhiMaxH = AddEditRow(hl, 1, {"MaximumTiltVertical", toCapital}, {}, QStringLiteral("phiMaxH"), kSpfEditDigits);
  hp->addStretch(1);
  fPages->addTab(fTrackHPage, QString());
}

// Lays out the grid of orientations: a row for the tilts and one for the azimuths, each with first
// value, step, number of values and last value. The last value is a label, not an edit, because
// Refresh derives it from the session.
void TSolarParametersForm::BuildClearDayPage() {
  auto* clear = new QWidget(fPages);
  auto* cl = new QGridLayout(clear);
  fCDInfo = new QLabel(clear);
  fCDInfo->setWordWrap(true);
  cl->addWidget(fCDInfo, 0, 0, 1, 5);
  // Column 0 is left for the row captions, so heading i stands over column i + 1. SetTextLanguage
  // fills the four headings in the same order, and the edits below must keep to it.
  for (int i = 0; i < 4; ++i) {
    fGridHeads[i] = new QLabel(clear);
    cl->addWidget(fGridHeads[i], 1, i + 1);
  }
  fTiltValuesLabel = new QLabel(clear);
  fTiltBegin = NewEdit(QStringLiteral("tiltBegin"), kSpfEditDigits, clear);
  fTiltStep = NewEdit(QStringLiteral("tiltStep"), kSpfEditDigits, clear);
  fTiltNb = NewEdit(QStringLiteral("tiltValues"), kSpfEditDigits, clear);
  fTiltEnd = new QLabel(clear);
  fAzimValuesLabel = new QLabel(clear);
  fAzimBegin = NewEdit(QStringLiteral("azimuthBegin"), kSpfEditDigits, clear);
  fAzimStep = NewEdit(QStringLiteral("azimuthStep"), kSpfEditDigits, clear);
  fAzimNb = NewEdit(QStringLiteral("azimuthValues"), kSpfEditDigits, clear);
  fAzimEnd = new QLabel(clear);
  cl->addWidget(fTiltValuesLabel, 2, 0);
  cl->addWidget(fTiltBegin, 2, 1);
  cl->addWidget(fTiltStep, 2, 2);
  cl->addWidget(fTiltNb, 2, 3);
  cl->addWidget(fTiltEnd, 2, 4);
  cl->addWidget(fAzimValuesLabel, 3, 0);
  cl->addWidget(fAzimBegin, 3, 1);
  cl->addWidget(fAzimStep, 3, 2);
  cl->addWidget(fAzimNb, 3, 3);
  cl->addWidget(fAzimEnd, 3, 4);
  fCDAlbedo = AddEditRow(cl, 4, {"Albedo", toCapital}, {}, QStringLiteral("clearDayAlbedo"), kSpfEditDigits);
  // The albedo has no unit, which leaves column 2 of this row free for the caption of b0. The step
  // buttons use the same gap beside the time step in the next row.
  fCDB0 = AddEditRow(cl, 4, "bo_IAM", {}, QStringLiteral("clearDayB0"), kSpfEditDigits, 2);
  fCDB0Label = RowCaption(fCDB0);
  fCDStep = AddEditRow(cl, 5, {"TimeStep", toCapital}, {}, QStringLiteral("clearDayStep"), kSpfEditDigits);
  fCDStepGroup = new QGroupBox(clear);
  fCDStepGroup->setObjectName(QStringLiteral("TimeStepsGroupB"));
  auto* csg = new QHBoxLayout(fCDStepGroup);
  fCDMinutes = new QRadioButton(fCDStepGroup);
  fCDDaily = new QRadioButton(fCDStepGroup);
  csg->addWidget(fCDMinutes);
  csg->addWidget(fCDDaily);
  fTotalLabel = new QLabel(clear);
  fTotal = new QLabel(clear);
  fTotal->setObjectName(QStringLiteral("totalValues"));
  cl->addWidget(fCDStepGroup, 5, 2, 1, 3);
  fCDDateLabel = new QLabel(clear);
  fCDDateLabel->setObjectName(QStringLiteral("BeginningDate2Label"));
  fCDDate = new QDateTimeEdit(clear);
  fCDDate->setObjectName(QStringLiteral("ClearDayDatePicker"));
  fCDDate->setDisplayFormat(QStringLiteral("dd/MM/yyyy HH:mm"));
  cl->addWidget(fCDDateLabel, 6, 0);
  cl->addWidget(fCDDate, 6, 1, 1, 2);
  cl->addWidget(fTotalLabel, 7, 0, 1, 2);
  cl->addWidget(fTotal, 7, 2);
  cl->setRowStretch(8, 1);
  fPages->addTab(clear, QString());
}

TSolarParametersForm::~TSolarParametersForm() = default;

// Sets the captions without touching the bound variables, so it may run again when the language
// changes. It is also the one place here that fills the graph-type list, so it must run before the
// user can pick a graph.
void TSolarParametersForm::SetTextLanguage() {
  TFormAnc::SetTextLanguage();
  setWindowTitle(UiText("GraphsTablesSolarParameter", toCapital));
  fSiteGroup->setTitle(UiText("Site", toCapital));
  fSiteLabel->setText(UiText("Town", toCapital));
  fCountryLabel->setText(UiText("Country", toCapital) + QStringLiteral(" / ") + UiText("Region", toCapital));
  fTimeGroup->setTitle(UiText("Time", toCapital));
  fSolarTime->setText(UiText("SolarTime", toCapital));
  fLegalTime->setText(UiText("LegalTime", toCapital));
  fPlaneGroup->setTitle(UiText("TiltedPlane", toCapital));
  fPages->setTabText(kSpfGraphPage, UiText("Graphs", toCapital));
  fPages->setTabText(kSpfTablePage, UiText("Tables", toCapital));
  fPages->setTabText(kSpfTrackPage, UiText("TrackingPlaneTiltedAxis", toCapital));
  fPages->setTabText(kSpfTrackHPage, UiText("TrackingPlaneHorizEWAxis", toCapital));
  for (QGroupBox* g : fTrackerGroups)
    g->setTitle(UiText(g->objectName().contains(QLatin1String("Limit")) ? "TrackingLimitAngle" : "AxisOrient",
                       toCapital));
  fNormalAzimInfo->setText(UiText("NormalAzimuthInfo"));
  fAngUnits->setTitle(UiText("Units", toCapital));
  fAngDeg->setText(UiText("Degre", toCapital));
  fAngRad->setText(UiText("Radian", toCapital));
  fEnerKWh->setText(QString::fromStdString(TUnits::UName(uikWh)));
  fEnerMJ->setText(QString::fromStdString(TUnits::UName(uiMJ)));
  // The bracket opened here is closed in Refresh, where the next label gets the time difference
  // followed by ")". The two labels read as one text, so a change to one needs the other.
  fAverageLTSTLabel->setText(QStringLiteral("(") + UiText("AverageLTST"));
  fPages->setTabText(kSpfClearDayPage, UiText("ClearDayMultiOrientation", toCapital));
  fTableDateLabel->setText(UiText("BeginningDate", toCapital));
  fCDDateLabel->setText(UiText("BeginningDate", toCapital));
  fStepGroup->setTitle(UiText("TimeStep", toCapital));
  fCDStepGroup->setTitle(UiText("TimeStep", toCapital));
  fStepMinutes->setText(UiText("Minutes", toCapital));
  fStepHours->setText(UiText("Hours", toCapital));
  fStepDays->setText(UiText("Days", toCapital));
  fCDInfo->setText(UiText("ClearDayInfo", toCapital));
  const char* heads[4] = {"BeginningValue", "Step", "NbValues", "LastValue"};
  for (int i = 0; i < 4; ++i) fGridHeads[i]->setText(UiText(heads[i], toCapital));
  fTiltValuesLabel->setText(UiText("TiltValues", toCapital));
  fAzimValuesLabel->setText(UiText("AzimuthValues", toCapital));
  fCDMinutes->setText(UiText("Minutes", toCapital));
  fCDDaily->setText(UiText("DailyAccumulations", toCapital));
  fTotalLabel->setText(UiText("TotalNbValues", toCapital));
  // The row texts Close "Close"; this dialog's has always been the lower-case "close".
  fClose->setText(UiText("Close"));
  // Clearing the list would lose the chosen graph, so its index is kept and set again afterwards.
  // On the first call the list is empty and the index is -1, which the maximum below turns into 0,
  // the first graph.
  const int type = fGraphType->currentIndex();
  {
    const QSignalBlocker block(fGraphType);
    fGraphType->clear();
    // The item's data is its position plus one, the number the tool holds in PlotTypePS. The sun
    // path diagram, for example, stands at index 3, carries 4, and reaches case 4 in OnGraph. The
    // array's order is therefore part of the code's logic.
    for (int i = 0; i < static_cast<int>(std::size(kSpfGraphTypes)); ++i)
      fGraphType->addItem(UiText(kSpfGraphTypes[i], toCapital), i + 1);
    fGraphType->setCurrentIndex(std::max(type, 0));
  }
}

// Binds the tool, site and orientation to the edits, then sets the starting date and fills the
// lists. The bindings hold references into fSession, so these three objects must stay in place
// while the dialog works. The lists come after the bindings because choosing a site already ends
// in a Refresh, which stores the variables into the edits.
void TSolarParametersForm::OnExecute() {
  TTransferController& c = TransferController();
  TParamSolaires& t = fSession.Tool();
  TGeoSite& s = fSession.Site();
  TOrientParams& o = t.OrientParams();
  // Angles are bound through a getter and a setter rather than a plain reference. The limits are
  // written in degrees, the unit shown beside the edit.
  c.AddRecAngle(kSpfLatId, {.NCar = 6, .NDec = 1, .Min = -90.0, .Max = 90.0}, [&s] { return s.Latitude; },
                [&s](double v) { s.Latitude = v; }, fLat);
  c.AddRecAngle(kSpfLonId, {.NCar = 6, .NDec = 1, .Min = -180.0, .Max = 180.0}, [&s] { return s.Longitude; },
                [&s](double v) { s.Longitude = v; }, fLon);
  // The altitude's limits are hidden parameters.
  c.AddRecReal(kSpfAltId, 5, 0, GlobalParams().GetVal(pi_AltitudeSiteMin, -450),
               GlobalParams().GetVal(pi_AltitudeSiteMax, 6000), 1, s.Altitude, fAlt);
  // The arrows move the time zone by 0.1 between -12 and 12. The tilt below moves by 1 and the
  // plane's azimuth by 5, each within the limits of its own binding.
  c.AttachUpDown(c.AddRecReal(kSpfTzId, 6, 1, -12, 12, 1, s.TimeZone, fTz), fTZoneUD.Up, fTZoneUD.Down, 0.1, true);
  // Both buttons are bound to the one flag HLeg: solar time stands for false and legal time for
  // true, so the pair cannot disagree.
  c.AddRecBoolean(kSpfSolarId, false, s.HLeg, fSolarTime);
  c.AddRecBoolean(kSpfLegalId, true, s.HLeg, fLegalTime);
  c.AttachUpDown(c.AddRecAngle(kSpfTiltId, {.NCar = 6, .NDec = 1, .Min = 0.0, .Max = 90.0},
                                [&o] { return o.InstTilt; }, [&o](double v) { o.InstTilt = v; }, fTilt),
                 fTiltUD.Up, fTiltUD.Down, 1, true);
  c.AttachUpDown(c.AddRecAngle(kSpfAzimId, {.NCar = 6, .NDec = 1, .Min = -180.0, .Max = 180.0},
                                [&o] { return o.InstAzim; }, [&o](double v) { o.InstAzim = v; }, fAzim),
                 fAzimUD.Up, fAzimUD.Down, 5, true);
  c.AddRecReal(kSpfB0Id, 5, 2, 0, 0.5, 1, t.B0IAM, fB0);
  // Both unit choices go back to 1 at each execution, whatever the tool held before. This precedes
  // the bindings so that they start from that value.
  t.TypeUnitA = t.TypeUnitE = 1;
  c.AddRecByte(kSpfAngUnitId, t.TypeUnitA, fAngUnits, fAngGroup);
  c.AddRecByte(kSpfEnerUnitId, t.TypeUnitE, fEnerUnits, fEnerGroup);
  // The three pages' date edits share the tool's one start date. A date set on one page, or
  // changed by OnPageChanged, therefore appears on the others after the next StoreVariables.
  const auto date = [&t] { return t.DateDeb; };
  const auto setDate = [&t](TDate v) { t.DateDeb = v; };
  c.AddRecDateTime(kSpfGraphDateId, date, setDate, fGraphDate);
  c.AddRecDateTime(kSpfTableDateId, date, setDate, fTableDate);
  c.AddRecDateTime(kSpfClearDayDateId, date, setDate, fCDDate);
  c.AttachUpDown(c.AddRecSmallInt(kSpfStepId, 3, 1, 60, t.StepValue, fStep), fStepUD.Up, fStepUD.Down, 1, true);
  c.AttachUpDown(c.AddRecAngle(kSpfAxisTiltId, {.NCar = 6, .NDec = 0, .Min = 0.0, .Max = 90.0},
                                [&o] { return o.AxisTilt; }, [&o](double v) { o.AxisTilt = v; }, fAxisTilt),
                 fTrackTiltUD.Up, fTrackTiltUD.Down, 1, true);
  // The axis azimuth and the limits move between the two tracker pages (OnPageChanged): each page's arrows step
  // the binding in whichever edit it shows.
  TTransferControlEdit* axisAzim = c.AddRecAngle(kSpfAxisAzimId, {.NCar = 6, .NDec = 0, .Min = -180.0, .Max = 180.0},
                                                 [&o] { return o.AxisAzim; }, [&o](double v) { o.AxisAzim = v; },
                                                 fAxisAzim);
  TTransferControlEdit* phiMin = c.AddRecAngle(kSpfPhiMinId, {.NCar = 6, .NDec = 0, .Min = -90.0, .Max = 90.0},
                                               [&o] { return o.MinPhi; }, [&o](double v) { o.MinPhi = v; }, fPhiMin);
  TTransferControlEdit* phiMax = c.AddRecAngle(kSpfPhiMaxId, {.NCar = 6, .NDec = 0, .Min = -90.0, .Max = 90.0},
                                               [&o] { return o.MaxPhi; }, [&o](double v) { o.MaxPhi = v; }, fPhiMax);
  c.AttachUpDown(axisAzim, fTrackAzUD.Up, fTrackAzUD.Down, 5, true);
  c.AttachUpDown(axisAzim, fTrackHAzUD.Up, fTrackHAzUD.Down, 5, true);
  c.AttachUpDown(phiMin, fPhiMinTUD.Up, fPhiMinTUD.Down, 1, true);
  c.AttachUpDown(phiMin, fPhiMinHUD.Up, fPhiMinHUD.Down, 1, true);
  c.AttachUpDown(phiMax, fPhiMaxTUD.Up, fPhiMaxTUD.Down, 1, true);
  c.AttachUpDown(phiMax, fPhiMaxHUD.Up, fPhiMaxHUD.Down, 1, true);
  // The first value and the step are bound separately, each with its own limits, so these limits
  // do not bound the last tilt that results. Refresh shows that one from the session's LastTilt.
  c.AddRecAngle(kSpfTiltBeginId, {.NCar = 6, .NDec = 0, .Min = 0.0, .Max = 150.0}, [&t] { return t.TiltBegin; },
                [&t](double v) { t.TiltBegin = v; }, fTiltBegin);
  c.AddRecAngle(kSpfTiltStepId, {.NCar = 6, .NDec = 0, .Min = 0.0, .Max = 150.0}, [&t] { return t.TiltStep; },
                [&t](double v) { t.TiltStep = v; }, fTiltStep);
  c.AddRecSmallInt(kSpfTiltNbId, 3, 1, 15, t.TiltNbVal, fTiltNb);
  c.AddRecAngle(kSpfAzimBeginId, {.NCar = 6, .NDec = 0, .Min = -180.0, .Max = 180.0}, [&t] { return t.AzimBegin; },
                [&t](double v) { t.AzimBegin = v; }, fAzimBegin);
  c.AddRecAngle(kSpfAzimStepId, {.NCar = 6, .NDec = 0, .Min = 0.0, .Max = 90.0}, [&t] { return t.AzimStep; },
                [&t](double v) { t.AzimStep = v; }, fAzimStep);
  // At least one value is required in each direction. With at most 15 tilts and 30 azimuths, the
  // table covers no more than 15 x 30 = 450 orientations.
  c.AddRecSmallInt(kSpfAzimNbId, 3, 1, 30, t.AzimNBVal, fAzimNb);
  // The clear-day inputs within the model's range (the albedo a share, b0 as the plane's, the step in minutes).
  c.AddRecReal(kSpfCDAlbedoId, 5, 2, 0, TSolarParametersSession::kAlbedoMax, 1, t.CDAlbedo, fCDAlbedo);
  c.AddRecReal(kSpfCDB0Id, 5, 2, 0, TSolarParametersSession::kB0Max, 1, t.CDB0IAM, fCDB0);
  c.AddRecSmallInt(kSpfCDStepId, 3, TSolarParametersSession::kStepMin, TSolarParametersSession::kStepMax,
                   t.CDStepValue, fCDStep);
  // Called by the controller after a bound variable changed. When the session finds that the
  // position no longer belongs to the chosen town, the town is deselected, so that no list entry
  // claims coordinates typed by hand. The signals are blocked while the boxes change, and Refresh
  // runs in either case.
  c.OnVariableChanged = [this] {
    if (fSession.CheckHandEditedPosition(fCountries->currentData().toString().toStdString())) {
      const QSignalBlocker block(fSites), blockCountries(fCountries);
      fSites->setCurrentIndex(-1);
      // The country box says the site is no town of the list: its first item, until a country is chosen again.
      fCountries->setCurrentIndex(0);
      fCountries->setItemText(0, UiText("Undefined", toCapital));
    }
    Refresh();
  };
  // The start date is today at 12:00:00, not the date the tool held before. It is written to the
  // variable, and the next Refresh brings it into the three date edits.
  TDate now;
  TDateNow(now);
  now.Hour = 12;
  now.Minute = now.Second = 0;
  t.DateDeb = now;
  FillSites();
  {
    const QSignalBlocker block(fTableParams);
    fTableParams->clear();
    for (const TSolarParametersSession::TItem& i : TSolarParametersSession::TableItems()) {
      auto* item = new QListWidgetItem(QString::fromStdString(i.Text), fTableParams);
      // A negative number marks a heading among the parameters. The next line leaves a heading
      // enabled but not selectable, so a click on it adds nothing to the selection.
      item->setData(Qt::UserRole, i.Param);
      if (i.Param < 0) item->setFlags(Qt::ItemIsEnabled);
    }
  }
  FillGraphParams();
  // The page is set before UpdatePlaneKind because that method reads the current tab to decide
  // whether the graph's one parameter or the table's selection counts.
  fPages->setCurrentIndex(kSpfGraphPage);
  UpdatePlaneKind();
  Refresh();
}

// Fills the town list from one of two sources and loads the selected entry. With an empty
// SiteFolder the program's list is used, with its country filter; otherwise the list holds the
// folder's site files and the country box is hidden.
void TSolarParametersForm::FillSites() {
  fCountryLabel->setVisible(SiteFolder.isEmpty());
  fCountries->setVisible(SiteFolder.isEmpty());
  if (SiteFolder.isEmpty()) {
    FillListCountries();
    FillListSites();
  } else {
    const QSignalBlocker block(fSites);
    fSites->clear();
    // The files come sorted by name, and each item carries its full path as data. In the other
    // mode the data is an entry number instead, so OnSiteChosen must test SiteFolder before it
    // reads it.
    for (const QString& f : QDir(SiteFolder).entryList({QStringLiteral("*.SIT")}, QDir::Files, QDir::Name))
      fSites->addItem(QFileInfo(f).completeBaseName(), QDir(SiteFolder).filePath(f));
    fSites->setCurrentIndex(fSites->count() > 0 ? 0 : -1);
  }
  // The site last used may have gone since (a file deleted): at the opening the tool then waits for a choice, its
  // outputs disabled, rather than greeting the user with an error.
  OnSiteChosen(false);
}

// Without a list of sites the box keeps its first item alone, and the method ends early. The
// signals stay blocked to the end, since filling and selecting are not the user's choice.
void TSolarParametersForm::FillListCountries() {
  // The countries of the program's sites (database towns and the user's own), all of them first; the country of
  // the site last used chosen.
  const QSignalBlocker block(fCountries);
  fCountries->clear();
  // The empty text stored as this item's data stands for no filter; FillListSites and the check of
  // a hand-edited position both read it. The visible caption may change to "Undefined" without
  // changing that meaning.
  fCountries->addItem(UiText("AllCountries", toCapital), QString());
  auto* sites = dynamic_cast<TListeLieuGeogr*>(DatabaseListOfType(pvSite));
  if (sites == nullptr) return;
  if (sites->NObjets == 0) {
    // Read once for the program (the database towns and the user's site files).
    std::unique_ptr<TObjPV> first;
    sites->SetupListe(first, 0, 2);
  }
  for (const std::string& country : sites->SiteCountries()) {
    const QString c = QString::fromStdString(country);
    fCountries->addItem(c, c);
  }
  // Entry numbers start at 1, so 0 means that no site was used yet. The stored number may also
  // exceed a list that has shrunk: with 12 stored and 10 entries, no country is looked up, and the
  // first item is selected.
  const int last = InitVar ? InitVar->LastSite : 0;
  const TSortObject* lastSite = last > 0 && last <= sites->NObjets ? sites->SortObject(last) : nullptr;
  const int at = lastSite != nullptr ? fCountries->findData(QString::fromStdString(lastSite->Pays)) : -1;
  fCountries->setCurrentIndex(std::max(0, at));
}

// Rebuilds the towns for the country now selected, so the country box has to be filled first. It
// does not load the selected town; the caller does that with OnSiteChosen.
void TSolarParametersForm::FillListSites() {
  // The sites of the chosen country, by the number of their entry; the site last used chosen when it is listed.
  const QSignalBlocker block(fSites);
  fSites->clear();
  auto* sites = dynamic_cast<TListeLieuGeogr*>(DatabaseListOfType(pvSite));
  if (sites == nullptr) return;
  const std::string country = fCountries->currentData().toString().toStdString();
  const int last = InitVar ? InitVar->LastSite : 0;
  int select = -1;
  // Skips null entries, entries without a name and those of other countries. An item's row thus
  // differs from its entry number k, and k is stored as its data for OnSiteChosen.
  for (int k = 1; k <= sites->NObjets; ++k) {
    const TSortObject* o = sites->SortObject(k);
    if (o == nullptr || o->Site.empty() || (!country.empty() && o->Pays != country)) continue;
    // The count before the item is added is the row it will get. If the last used site is the
    // third one to pass the filter, the count is 2 here, and row 2 is selected at the end.
    if (k == last) select = fSites->count();
    fSites->addItem(QString::fromStdString(o->Site + (o->Pays.empty() ? "" : " (" + o->Pays + ")")), k);
  }
  fSites->setCurrentIndex(select >= 0 ? select : fSites->count() > 0 ? 0 : -1);
}

// Reads the selected site and gives it to the session. When the reading fails, the session keeps
// the site it had, and the error is shown if aTell is true; Refresh runs all the same. With
// nothing selected it returns at once.
void TSolarParametersForm::OnSiteChosen(bool aTell) {
  if (fSites->currentIndex() < 0) return;
  std::unique_ptr<TObjPV> obj;
  tErrorRec rec;
  if (SiteFolder.isEmpty()) {
    // A town of the database from its line, a user's site from its file; the preferences keep it as the last.
    auto* sites = dynamic_cast<TListeLieuGeogr*>(DatabaseListOfType(pvSite));
    if (sites == nullptr) return;
    // LoadCurrentSite takes no entry number, so the list's current entry must be set first.
    sites->NoObjet = fSites->currentData().toInt();
    rec = sites->LoadCurrentSite(obj);
    if (auto* site = dynamic_cast<TGeoSite*>(obj.get()); site != nullptr && !rec.HasFatalError() && InitVar) {
      // A site that brings no region of its own gets one from its entry number before the region
      // is stored in the preferences. These lines run after a successful reading only, so a failed
      // one does not become the last used site.
      if (site->Region == rnNone) site->Region = sites->SetRegionFromNoObj(sites->NoObjet);
      InitVar->LastSite = sites->NoObjet;
      InitVar->LastRegion = site->Region;
    }
  } else {
    rec = ReadObjetPV(pvSite, fSites->currentData().toString().toStdString(), obj);
  }
  if (const auto* site = dynamic_cast<TGeoSite*>(obj.get()); site != nullptr && !rec.HasFatalError())
    fSession.SetSite(*site);
  else if (aTell)
    Tell(QString::fromStdString(rec.EMessage));
  Refresh();
}

// Lists the parameters that suit the current graph and selects the row of ParamPlot. Both
// PlotTypePS and ParamPlot must therefore be up to date before the call.
void TSolarParametersForm::FillGraphParams() {
  TParamSolaires& t = fSession.Tool();
  // Graphs 1 and 2 take instantaneous parameters; the other kinds get the daily list. For kinds
  // above 3 the list is filled too, but Refresh hides its row.
  const bool inst = t.PlotTypePS == 1 || t.PlotTypePS == 2;
  const QSignalBlocker block(fGraphParam);
  fGraphParam->clear();
  for (const TSolarParametersSession::TItem& i : TSolarParametersSession::GraphItems(inst)) {
    fGraphParam->addItem(QString::fromStdString(i.Text), i.Param);
    if (i.Param == t.ParamPlot) fGraphParam->setCurrentIndex(fGraphParam->count() - 1);
  }
}

// Derives the kind of plane from the parameters in use and applies it to the session. Parameters
// that need different planes cannot be shown together: the user is told which two clash, and the
// last click in the table's list is undone.
void TSolarParametersForm::UpdatePlaneKind() {
  TParamSolaires& t = fSession.Tool();
  std::vector<int> params;
  if (fPages->currentIndex() == kSpfGraphPage) {
    params.push_back(t.ParamPlot);
  } else {
    // The tool counts its chosen parameters from 1, so slot 0 of ParamR is passed over. With two
    // chosen, slots 1 and 2 are read.
    for (int i = 1; i <= t.NSelParam; ++i) params.push_back(t.ParamR[static_cast<size_t>(i)]);
  }
  const TSolarParametersSession::TPlaneKind kind = TSolarParametersSession::PlaneKindOf(params, t.PlotTypePS);
  if (!kind.Clash.empty()) {
    Tell(QString::fromStdString(T("IncompatibleParametersXXandYY", {kind.First, kind.Clash})));
    // The last choice is taken back.
    if (QListWidgetItem* item = fTableParams->currentItem()) {
      const QSignalBlocker block(fTableParams);
      item->setSelected(false);
    }
    // The selection has changed, so it is read again. OnTableParams rewrites ParamR and calls back
    // into this method, which applies the plane kind there; hence the return below without
    // applying the refused one.
    OnTableParams();
    return;
  }
  fSession.ApplyPlaneKind(kind);
}

// Takes over the chosen graph and finds a parameter that fits it. The edits are read first,
// because the Refresh at the end writes the variables over them.
void TSolarParametersForm::OnGraphType() {
  if (TransferController().RestoreVariables() != 0) return;
  TParamSolaires& t = fSession.Tool();
  t.PlotTypePS = static_cast<uint8_t>(fGraphType->currentData().toInt());
  // These two kinds offer no choice of parameter: the number is fixed, and Refresh hides the
  // parameter's row.
  if (t.PlotTypePS == 5 || t.PlotTypePS == 6) t.ParamPlot = 51;
  // Going from graph 1 to graph 3 with an instantaneous parameter brings back fLastValD, and the
  // way back brings fLastValI. Going from 1 to 2 keeps the parameter, as both take the
  // instantaneous kind.
  if (t.PlotTypePS <= 3) {
    // The parameter last chosen of the kind the graph takes (instantaneous or daily) comes back.
    if (t.PlotTypePS == 3 && TParamSolaires::TypeValR(t.ParamPlot, 2) == 'I') t.ParamPlot = fLastValD;
    if (t.PlotTypePS != 3 && TParamSolaires::TypeValR(t.ParamPlot, 2) != 'I') t.ParamPlot = fLastValI;
  }
  // The order matters: the list selects the row of the parameter settled above, and the plane kind
  // depends on that same parameter and on the graph type.
  FillGraphParams();
  UpdatePlaneKind();
  Refresh();
}

// Makes the chosen row the plotted parameter. It is also remembered by its kind, instantaneous or
// daily, for OnGraphType to bring back when the graph changes.
void TSolarParametersForm::OnGraphParam() {
  if (TransferController().RestoreVariables() != 0) return;
  // A heading stands for the first parameter under it.
  int i = fGraphParam->currentIndex();
  while (i >= 0 && i + 1 < fGraphParam->count() && fGraphParam->itemData(i).toInt() < 0) ++i;
  {
    const QSignalBlocker block(fGraphParam);
    fGraphParam->setCurrentIndex(i);
  }
  // The parameter is looked up by the text of its row, so the texts in the list must be those the
  // tool knows. An answer of 0 or less leaves ParamPlot as it was.
  const std::string text = fGraphParam->currentText().toStdString();
  int unused = 0;
  if (const int n = TParamSolaires::NoValRB(nullptr, &text, unused); n > 0) {
    fSession.Tool().ParamPlot = n;
    (TParamSolaires::TypeValR(n, 2) == 'I' ? fLastValI : fLastValD) = n;
  }
  UpdatePlaneKind();
  Refresh();
}

// Turns the selected rows into the tool's numbered parameters. It starts over from the list at
// each call and keeps no selection of its own, which lets it call itself after undoing a click.
void TSolarParametersForm::OnTableParams() {
  if (TransferController().RestoreVariables() != 0) return;
  TParamSolaires& t = fSession.Tool();
  std::vector<TParamSolaires::TListItem> items;
  for (int r = 0; r < fTableParams->count(); ++r) {
    const QListWidgetItem* item = fTableParams->item(r);
    items.push_back({item->text().toStdString(), item->isSelected()});
  }
  std::vector<int> chosen;
  // The loop has no step of its own: NoValRB gets sel by reference and moves it on through the
  // rows. The headings are passed along with the other rows, so sel stays a true row number.
  for (int sel = 0; sel < static_cast<int>(items.size());) {
    const int n = TParamSolaires::NoValRB(&items, nullptr, sel);
    if (n > 0) chosen.push_back(n);
  }
  // The table takes eight parameters at most. A ninth click raises the warning, its row is
  // deselected, and the method runs again on the eight that remain.
  if (chosen.size() > 8) {
    BeepIfEnabled();
    Warn(QString::fromStdString(T("MaximumXXParameters", {"8"})), UiText("ParametersChoice", toCapital));
    if (QListWidgetItem* item = fTableParams->currentItem()) {
      const QSignalBlocker block(fTableParams);
      item->setSelected(false);
    }
    OnTableParams();
    return;
  }
  // Parameters are stored from slot 1 in the order of the rows, after the old ones were wiped. Two
  // rows giving 12 and 31 leave NSelParam at 2, ParamR[1] at 12 and ParamR[2] at 31.
  t.NSelParam = static_cast<int>(chosen.size());
  t.ParamR.fill(0);
  for (size_t i = 0; i < chosen.size(); ++i) t.ParamR[i + 1] = chosen[i];
  UpdatePlaneKind();
  Refresh();
}

// Adjusts the bindings, the date and the plane to the page now shown. The edits are taken over
// first: once a binding has moved, a value typed in the edit it left would no longer reach the
// variable.
void TSolarParametersForm::OnPageChanged() {
  if (TransferController().RestoreVariables() != 0) return;
  TParamSolaires& t = fSession.Tool();
  // The axis azimuth and the limits are one set of values, shown on the tracker page in use.
  TTransferController& c = TransferController();
  // On the other pages the bindings stay with the tracker page last used, as neither branch
  // applies. The three ids must move together, or one page would show a mixture of bound and
  // unbound edits.
  if (fPages->currentIndex() == kSpfTrackPage) {
    c.MoveControl(kSpfAxisAzimId, fAxisAzim);
    c.MoveControl(kSpfPhiMinId, fPhiMin);
    c.MoveControl(kSpfPhiMaxId, fPhiMax);
  } else if (fPages->currentIndex() == kSpfTrackHPage) {
    c.MoveControl(kSpfAxisAzimId, fTrackHAzim);
    c.MoveControl(kSpfPhiMinId, fPhiMinH);
    c.MoveControl(kSpfPhiMaxId, fPhiMaxH);
  }
  if (fPages->currentIndex() == kSpfClearDayPage) {
    // The clear-day table starts at the first day of its month.
    t.DateDeb.Day = 1;
    // Opening the clear-day page on 17 May at 12:00 sets the date to 1 May at 00:00. The date is
    // shared, so the graph and table pages keep this new start after the page is left.
    t.DateDeb.Hour = t.DateDeb.Minute = t.DateDeb.Second = 0;
  }
  UpdatePlaneKind();
  Refresh();
}

// Shows or hides the plane's group: 0 hides it, 1 shows it, and 2 lets the bits of Calcul decide.
// Refresh does not call it when the group is to stay as it is.
void TSolarParametersForm::ShowParPlan(int aOpt) {
  const TParamSolaires& t = fSession.Tool();
  // For option 2, bit 1 must be set and bit 4 clear: a Calcul of 3 shows the group, and a Calcul
  // of 5 hides it. Bit 2 then decides on the b0 row, so 3 shows that row and 1 does not.
  const bool visible = aOpt == 1 || (aOpt == 2 && (t.Calcul & 1u) != 0 && (t.Calcul & 4u) == 0);
  fPlaneGroup->setVisible(visible);
  if (visible) SetControlsVisible({fB0Label, fB0}, (t.Calcul & 2u) != 0);
}

// Brings the dialog in line with the session: visible controls, derived labels, enabled buttons
// and finally the edits. It does not read the edits, so a handler that must keep typed values
// calls RestoreVariables beforehand.
void TSolarParametersForm::Refresh() {
  TParamSolaires& t = fSession.Tool();
  const int page = fPages->currentIndex();
  const bool tables = page == kSpfTablePage || page == kSpfClearDayPage;
  fNParamLabel->setText(QString::fromStdString(T("XXParametersChoosen", {IntStr(t.NSelParam, 2)})));
  // The plane group: on the tables' pages for the parameters that need a plane; on the graphs' page by the kind of
  // graph (the sheds and sun-shields drawings, 7 and 8, leave it as it was); the tracking pages leave it too.
  const int planeOption = page == kSpfTablePage || page == kSpfClearDayPage ? 2
                          : page != kSpfGraphPage                          ? -1
                          : t.PlotTypePS >= 1 && t.PlotTypePS <= 3          ? 2
                          : t.PlotTypePS == 4                               ? 0
                          : t.PlotTypePS == 5 || t.PlotTypePS == 6 || t.PlotTypePS == 9 ? 1
                                                                                         : -1;
  // The value -1 stands for "leave the group as it is", which is why it is not passed on as an
  // option.
  if (planeOption >= 0) ShowParPlan(planeOption);
  const TFieldType k = t.OrientParams().FieldType();
  // A horizontal-axis tracker gets both tracker tabs, a tilted-axis one the first only, and other
  // planes neither.
  fPages->setTabVisible(kSpfTrackPage, k == ftTrackTiltedAxis || k == ftTrackHorizAxis);
  fPages->setTabVisible(kSpfTrackHPage, k == ftTrackHorizAxis);
  fShedBtn->setVisible(k == ftSheds);
  fSunShieldBtn->setVisible(k == ftSunShields);
  fTZoneLabel->setText(QString::fromStdString(HoursToHMStr(fSession.AverageLegalMinusSolar())) + QStringLiteral(")"));
  // The normal to the axis, where a horizontal-axis tracker faces at noon.
  fNormalAzimLabel->setText(UiText("NormalAzimuth", toCapital) + QStringLiteral(" = ") +
                            QString::fromStdString(DegStr(t.OrientParams().AxisAzim + std::numbers::pi / 2, 0, 0)) +
                            QStringLiteral("\u00B0"));
  SetRowVisible(fGraphParam, t.PlotTypePS >= 1 && t.PlotTypePS <= 3);
  {
    // The buttons follow the tool and not the other way round, so their signals are blocked while
    // the checks are set. The clear-day pair treats a step other than a day as minutes.
    const QSignalBlocker b1(fStepMinutes), b2(fStepHours), b3(fStepDays), b4(fCDMinutes), b5(fCDDaily);
    fStepMinutes->setChecked(t.VarStep == vaNone);
    fStepHours->setChecked(t.VarStep == vaHour);
    fStepDays->setChecked(t.VarStep == vaDay);
    fCDMinutes->setChecked(t.CDVarStep != vaDay);
    fCDDaily->setChecked(t.CDVarStep == vaDay);
  }
  // The total has to be brought up to date before NbValTotal is read for the label below.
  fSession.UpdateNbValTotal();
  fTiltEnd->setText(QString::fromStdString(DegStr(fSession.LastTilt(), 0, 0)) + QStringLiteral("\u00B0"));
  fAzimEnd->setText(QString::fromStdString(DegStr(fSession.LastAzimuth(), 0, 0)) + QStringLiteral("\u00B0"));
  fTotal->setText(QString::number(t.NbValTotal));
  const bool b0 = fSession.ClearDayB0Enabled();
  SetControlsEnabled({fCDB0Label, fCDB0}, b0);
  // A clear-day b0 other than zero is shown in maroon, edit and caption alike. The small tolerance
  // lets a value such as 1e-12 count as zero.
  const QString colour = std::fabs(t.CDB0IAM) > 1e-9 ? QStringLiteral("maroon") : QStringLiteral("black");
  for (QWidget* w : {static_cast<QWidget*>(fCDB0), static_cast<QWidget*>(fCDB0Label)})
    w->setStyleSheet(QStringLiteral("color: %1;").arg(colour));
  fGraph->setVisible(!tables);
  fTable->setVisible(tables);
  // A site whose position is valid, rather than one merely not new: a hand-edited site out of range draws nothing.
  const bool siteOk = fSession.Site().IsValid();
  fGraph->setEnabled(siteOk && static_cast<bool>(ShowPlot));
  // The parameter table needs at least one chosen parameter, whereas the clear-day table is
  // defined by its tilts and azimuths and can be opened without one.
  fTable->setEnabled(siteOk && static_cast<bool>(ShowTable) && (page == kSpfClearDayPage || t.NSelParam >= 1));
  // This comes last because the steps above may still change the tool's values; stored earlier,
  // the edits could show outdated ones.
  TransferController().StoreVariables();
}

// Opens the output that belongs to PlotTypePS. The plots are local objects that end with their
// case, so ShowPlot must be done with the plot when it returns.
void TSolarParametersForm::OnGraph() {
  if (TransferController().RestoreVariables() != 0 || !ShowPlot) return;
  TParamSolaires& t = fSession.Tool();
  TGeoSite& s = fSession.Site();
  // A latitude of exactly 0 is replaced in the session's own site by 1e-8, so the outputs do not
  // start from zero at the equator. The change is far below the one decimal of the latitude's
  // edit.
  if (std::fabs(s.Latitude) < 1e-9) s.Latitude = 1e-8;
  // The reset bit is added to the bits already there, not assigned: ShowParPlan reads the lower
  // bits later to decide what to show.
  t.Calcul |= TParamSolaires::kCalculResetBit;
  switch (t.PlotTypePS) {
    case 1:
    case 2:
    case 5: {
      TParSolInstPlot plot(t, tPlotMode::pmForm);
      ShowPlot(plot, QStringLiteral("SolarParams-Table"));
      break;
    }
    case 3: {
      TParSolJourPlot plot(t, tPlotMode::pmForm);
      ShowPlot(plot, QStringLiteral("SolarParams-Table"));
      break;
    }
    case 4: {
      // The sun paths of the site, for a horizontal plane: the tool's tilt is left as it was.
      TOrientParams flat = t.OrientParams();
      // The tilt is cleared in the copy alone, so the tool's plane still has its own tilt when
      // another graph is chosen.
      flat.InstTilt = 0;
      // Its own window: the solar-time, polar and collector-plane menus are the tool's.
      OpenSunPathWindow(this, {}, kSolarParamsSunPathOptions, flat, s, nullptr);
      break;
    }
    case 6: {
      // This plot gets the plane's tilt and azimuth and no site, since latitude is what varies
      // along it.
      TParSolLatPlot plot(t.OrientParams().InstTilt, t.OrientParams().InstAzim, tPlotMode::pmForm);
      ShowPlot(plot, QStringLiteral("SolarParams-Table"));
      break;
    }
    case 7:
    case 8:
      // The field type is set before the drawing opens, as OnSheds gets nothing else that tells
      // sheds from sun shields. The choice stays in the tool, and the Refresh in OnSheds then
      // shows the matching button in the plane's group.
      t.OrientParams().SetFieldType(t.PlotTypePS == 7 ? ftSheds : ftSunShields);
      OnSheds();
      break;
    case 9: {
      // The check of the inverse transposition runs on the tool's plane as a fixed plane.
      t.OrientParams().SetFieldType(ftFixedPlane);
      TInvTranspPlot plot(t, tPlotMode::pmForm);
      ShowPlot(plot, QStringLiteral("SolarParams-Table"));
      break;
    }
    default: break;
  }
}

// Opens the table of the current page: the clear-day orientations on their own tab, the chosen
// parameters otherwise. As with the plots, the table ends with this method, so ShowTable must not
// keep it.
void TSolarParametersForm::OnTableOut() {
  if (TransferController().RestoreVariables() != 0 || !ShowTable) return;
  TParamSolaires& t = fSession.Tool();
  t.Calcul |= TParamSolaires::kCalculResetBit;
  if (fPages->currentIndex() == kSpfClearDayPage) {
    TClearDayMultiTab table(tTablMode::tmForm, 640, 480, t);
    ShowTable(table, QStringLiteral("SolarParams-Table"));
  } else {
    TParamSolairesTab table(tTablMode::tmForm, 640, 480, t);
    ShowTable(table, QStringLiteral("SolarParams-Table"));
  }
}

// Serves both plane buttons and the graph kinds 7 and 8. The edits are taken over first because
// the drawing works on the tool's own orientation, not on a copy.
void TSolarParametersForm::OnSheds() {
  if (TransferController().RestoreVariables() != 0) return;
  TOrientParams& o = fSession.Tool().OrientParams();
  // A caller can install its own function for the drawing; without one, the program's sheds dialog
  // runs.
  if (ShowShedsDrawing)
    ShowShedsDrawing(o, fSession.Site());
  else
    TDessinShedForm::Run(this, o, &fSession.Site());
  // The orientation may come back changed from the drawing, so the tabs, buttons and edits are
  // brought in line with it.
  Refresh();
}

}  // namespace tarvik::ui
