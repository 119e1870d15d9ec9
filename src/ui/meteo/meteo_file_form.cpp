/*
 * Shows one weather or measured-data file at a time from a list of files, lets the user choose
 * variables, values and period, and opens graphs, tables, checks and reports on it. LoadCurrent
 * reads the chosen file into fMeteo and sets the window's state from it; Refresh then writes that
 * state to the widgets. A click handler usually reads the edits back through RestoreVariables,
 * stops if one does not read, changes the state and calls Refresh again. Before a graph or a
 * table, GetPlotParams copies the state into the file's PlotParams, from which the drawing code
 * works. The plot, table and print objects refer to the file shown, so they go before it does.
 * OfferSave compares the file with the state noted in fLoaded and guards closing and changing
 * file.
 */
#include "ui/meteo/meteo_file_form.h"

#include "ui/framework/save_object_form.h"
#include "ui/components/inverter/inverter_compare_form.h"

#include "base/databases/database_lists.h"
#include "site/site_lists.h"

#include <QCheckBox>
#include <QColor>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <string_view>
#include <tuple>

#include "base/environment/env_manager.h"
#include "base/environment/init_var.h"
#include "base/environment/workspace.h"
#include "base/objects/obj_pv_types.h"
#include "base/objects/obj_load.h"
#include "base/objects/sort_object.h"
#include "meteo/data_mes.h"
#include "plot/comparison/inverter_compare.h"
#include "plot/meteo/measured_plots.h"
#include "plot/meteo/meteo_check_plots.h"
#include "plot/meteo/meteo_plot.h"
#include "plot/simulation/normalised_plot.h"
#include "simvars/var_simul.h"
#include "simvars/var_simul_list.h"
#include "plot/meteo/meteo_table.h"
#include "report/document/print.h"
#include "report/objects/object_print.h"
#include "ui/report/report_preview_form.h"
#include "report/document/table_print.h"
#include "report/objects/meteo_tab_print.h"
#include "ui/framework/plot_form.h"
#include "ui/framework/plot_histo_def_form.h"
#include "ui/framework/recycle_bin.h"
#include "ui/framework/typed_bindings.h"
#include "ui/framework/ui_text.h"
#include "ui/framework/button_row.h"
#include "ui/site/optimise_param_form.h"
#include "ui/site/site_form.h"
#include "util/core/log.h"
#include "util/core/runtime_env.h"
#include "util/core/texts.h"
#include "util/core/ui_bridge.h"
#include "util/files/file_utils.h"
#include "util/text/dates.h"
#include "util/text/number_format.h"
#include "util/text/string_utils.h"
#include "util/text/units.h"

namespace tarvik::ui {

namespace {

// Text keys of the fourteen variables. The order is shared by index with kMeteoFileGraphBoxes,
// GraphBoxes, TableBoxes and kMeteoPlotVarIdents, while fChecked counts from 1: the fifth key,
// GlPMeas, is index 4 here and fChecked[5]. An entry moved in one of these must be moved in the
// others, or a box would tick another variable than its caption says.
constexpr const char* kMeteoFileVarKeys[14] = {"HorizGlobal", "HorizDiffuse", "HorizBeam",   "NormalBeam",
                                               "GlPMeas",     "GlobTilted",   "KT",          "AmbientTemper",
                                               "WindVelocity", "ArrayTemp",   "PrecWat",     "RelHum",
                                               "Linke",       "AoD"};
constexpr const char* kMeteoFileGraphBoxes[14] = {"GlobHCBox", "DiffHCBox",  "BeamHCBox", "BeamNCBox",  "GlobPMeasCBox",
                                                  "GlobPCBox", "KTCBox",     "TambCBox",  "WindCBox",   "TArrayCBox",
                                                  "PrecWatCBox", "RelHumCBox", "LinkeCBox", "AoDCBox"};

// The site dialog over the site embedded in a meteo file: viewed, the file's own site is not saved from there.
constexpr tSiteFormOptions kMeteoFileSiteView = 16423;

// Runs Before ahead of every paint of the widgets it watches.
class TMeteoPaintHook : public QObject {
 public:
  // Keeps its own copy of the function, which is called without a test for an empty one, so a
  // callable one has to be given. What the function captures by reference must outlive this
  // object.
  explicit TMeteoPaintHook(std::function<void(QWidget*)> aBefore) : fBefore(std::move(aBefore)) {}
  bool eventFilter(QObject* aWatched, QEvent* aEvent) override {
    if (aEvent->type() == QEvent::Paint)
      if (auto* w = qobject_cast<QWidget*>(aWatched)) fBefore(w);
    // False lets the paint go on to the widget itself, so the function adds to the painting and
    // does not replace it.
    return false;
  }

 private:
  std::function<void(QWidget*)> fBefore;
};

// Gives the display unit for a variable by its kind, not by the variable itself: two variables of
// the same kind get the same unit for the same values. Without the global units the result is
// uiNone.
tUnitIdent MeteoFileUnitOf(TVarIdent aVar, tVarAcc aAcc) {
  if (!GlobalUnits) return uiNone;
  return GlobalUnits->UnitByVType(VarTypeOf(aVar), aAcc, utGlob, ucCurrent, usUnits);
}

}  // namespace

// Adds the weather table's own menu items and the help button to the general table window. What
// depends on a table stays hidden here, since none is attached yet; PrepareMeteoTable decides on
// it once Tableau is set.
TMeteoTabForm::TMeteoTabForm(QWidget* aParent) : TTablForm(aParent, QStringLiteral("MeteoTabForm")) {
  setObjectName(QStringLiteral("MeteoTabForm"));
  // A failed preview of the meteo table is logged as the reports opened from the project are.
  fPrintLogClass = "TProjectForm";
  fPrintLogMethod = "OpenReportActionExecute";
  ChangePlaneMenu = AddFormMenuItem(this, TablMenu, "ChangePlaneMenu", [this] { OnClickChangePlane(); });
  ChangePlaneMenu->setVisible(false);
  // The copy as text goes to the file's end; the displayed page has an item of its own (hourly tables).
  disconnect(CopyClipBoardMenu, &QAction::triggered, nullptr, nullptr);
  // The disconnect above takes away every slot of the action, the one given by the general window
  // included. Without it a click would copy twice, once for each slot.
  connect(CopyClipBoardMenu, &QAction::triggered, this, [this] { OnClickCopyText(false); });
  CopyClipbPageMenu = AddFormMenuItem(this, ExportMenu, "CopyClipbPageMenu", [this] { OnClickCopyText(true); });
  // The copy to a file offers the whole file's period, not the page shown.
  disconnect(CopyFileMenu, &QAction::triggered, nullptr, nullptr);
  // The dates are written into the table before OnClickCopyToFile runs, which starts from them.
  // Without a table or without data the dates stay as they are and the general handling still
  // follows.
  connect(CopyFileMenu, &QAction::triggered, this, [this] {
    if (TMeteoTab* t = MeteoTable(); t != nullptr && t->Meteo.VarMeteo) {
      t->DateDebW = t->Meteo.VarMeteo->DateBeg;
      t->DateFinW = t->Meteo.DateFinF;
    }
    OnClickCopyToFile();
  });
  DataEliminationMenu = AddFormMenuItem(this, TablMenu, "DataEliminationMenu", [this] { WHelp(68); });
  DataEliminationMenu->setVisible(false);
  // The button is a child of the table's surface, so PlaceHelpElimCodeBtn can position it in the
  // same coordinates as the cells.
  HelpElimCodeBtn = new QToolButton(TableSurface());
  HelpElimCodeBtn->setObjectName(QStringLiteral("HelpElimCodeBtn"));
  HelpElimCodeBtn->setText(QStringLiteral("?"));
  HelpElimCodeBtn->setAutoRaise(true);
  HelpElimCodeBtn->hide();
  connect(HelpElimCodeBtn, &QToolButton::clicked, this, [this] { WHelp(371); });
  TableSurface()->installEventFilter(this);
  // Ask and EditPlane are replaceable functions, so a caller can answer in place of the dialogs.
  // EditPlane changes its three arguments directly and returns true when the dialog was accepted.
  Ask = [this](const QString& aCaption, const QString& aText) {
    return QMessageBox::question(this, aCaption, aText, QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
  };
  EditPlane = [this](double& bTilt, double& bAzim, double& bAlbedo) {
    TPlanCapteursForm dlg(parentWidget() != nullptr ? parentWidget() : this);
    return dlg.Execute(bTilt, bAzim, bAlbedo) == mrOk;
  };
}

// The filter comes off while this class's part of the object still exists: the eventFilter
// override and its button are no longer there once the general window's destructor runs.
TMeteoTabForm::~TMeteoTabForm() { TableSurface()->removeEventFilter(this); }

// Null when no table is attached or when the attached one is of another type. The methods below
// test for it, since menus and events can come while Tableau is null.
TMeteoTab* TMeteoTabForm::MeteoTable() const { return dynamic_cast<TMeteoTab*>(Tableau); }

// Falls back on a general title when the table has nothing to name the window with: both its
// caption and its first title are missing or blank. Otherwise the title is left as the general
// window sets it.
void TMeteoTabForm::SetTextLanguage() {
  TTablForm::SetTextLanguage();
  const bool named = Tableau != nullptr && !(TrimSpaces(Tableau->Caption).empty() && TrimSpaces(Tableau->TitTab1).empty());
  if (!named) setWindowTitle(UiText("TablesMeteoHourlyFiles"));
}

// Shows a table that stays the caller's. Tableau must be set before PrepareMeteoTable and still be
// set for FinishMeteoTable, as both reach the table through it; it is cleared last so that no
// pointer to the caller's table is left. OnClickTable repeats these steps one by one when
// WhileTableOpen is given, so a change here belongs there too.
int TMeteoTabForm::Execute(QWidget* aParentForm, TMeteoTab& aTable) {
  Tableau = &aTable;
  PrepareMeteoTable();
  const int r = TTablForm::Execute(aParentForm);
  FinishMeteoTable();
  Tableau = nullptr;
  return r;
}

// Fits menus and scroll bar to the attached table. It also copes with no table: the items that
// need one are hidden and the method ends before the scroll bar.
void TMeteoTabForm::PrepareMeteoTable() {
  TMeteoTab* t = MeteoTable();
  ChangePlaneMenu->setText(UiText("ChangePlane", toCapital));
  ChangePlaneMenu->setVisible(t != nullptr && t->VarSimulIncInVarIDAff());
  const bool hourly = t != nullptr && t->Params.VarAccDisp == vaHour;
  CopyClipbPageMenu->setVisible(hourly);
  CopyClipbPageMenu->setText(UiText("CopyToClipboardAsTextDisplayedPage"));
  CopyClipBoardMenu->setText(UiText(hourly ? "CopyToClipboardAsTextEndFile" : "CopyToClipboardAsText", toCapital));
  DataEliminationMenu->setText(UiText("M_Elim", toCapital));
  // Measured data whose eliminations are shown.
  DataEliminationMenu->setVisible(t != nullptr && t->Params.TypeForm != 1 && t->Params.MaskElim != 0);
  HelpElimCodeBtn->hide();
  if (t == nullptr) return;
  // The confirmation of eliminations is armed again for each table shown; OnTableClick disarms it
  // at the first click on a data row.
  t->Params.FirstElim = true;
  const TVarSimulList* list = t->Meteo.VarMeteo.get();
  const tVarAcc acc = t->Params.VarAccDisp;
  // Counts the values the scroll bar runs over: hours for an hourly table, days for a daily one. A
  // monthly table passes the day count as well, with acc beside it to tell the cases apart. No
  // data gives 0.
  const int values = list == nullptr ? 0 : acc == vaHour ? list->NValHour() : list->NValDay();
  const TMeteoTableScroll range = MeteoTableScrollRange(acc, values, t->NLig);
  t->ScrollBar.Attached = range.Attached;
  t->ScrollBar.Min = range.Min;
  t->ScrollBar.Max = range.Max;
  t->ScrollBar.SmallChange = range.SmallStep;
  t->ScrollBar.LargeChange = range.LargeStep;
  t->ScrollBar.Position = range.Position;
}

// Ends the showing of a table. The print is cleared before fPrintTable is freed, since the print
// set up in OnClickPrint draws that table through fPrintTableObject.
void TMeteoTabForm::FinishMeteoTable() {
  ClearPrint();
  fPrintTable.reset();
  TMeteoTab* t = MeteoTable();
  // The daily flags follow the hourly ones edited in the table in the window of one meteo file (type 2).
  if (t == nullptr || t->Params.TypeForm != 2 || (t->Meteo.GetModifVal() & kMetModifDataElim) == 0 ||
      !t->Meteo.VarMeteo)
    return;
  // The clicks in an hourly table change flags hour by hour; the daily flags are derived from them
  // once here, at the end, and only if the file is marked as having changed eliminations.
  if (TVarSimul* flags = t->Meteo.VarMeteo->VarSimulByIdent(viFlags)) flags->SetFlagsDays();
}

// Puts the help button over the flags column, provided the table is hourly and flags are its last
// column. Column 1 holds the dates and VarIDAff counts its variables from 1, so column NCol shows
// VarIDAff[NCol - 1]: with five columns the last one is VarIDAff[4]. The test NCol >= 2 keeps the
// index at 1 or more.
void TMeteoTabForm::PlaceHelpElimCodeBtn() {
  TMeteoTab* t = MeteoTable();
  const bool flagsLast = t != nullptr && t->Params.VarAccDisp == vaHour && t->NCol >= 2 &&
                         t->Params.VarIDAff[static_cast<size_t>(t->NCol - 1)] == viFlags;
  if (!flagsLast) {
    HelpElimCodeBtn->hide();
    return;
  }
  // Centred on the column's title cell (its units row), just above its top.
  const int left = t->XClient + t->XCadre(t->NCol), right = t->XClient + t->XCadre(t->NCol + 1);
  const int top = t->YClient + t->YCadre(2);
  const QSize size = HelpElimCodeBtn->sizeHint();
  // The middle of the column less half the button's width: with edges at 400 and 480 and a button
  // 20 wide, (880 - 20) / 2 puts it at 430, so it ends at 450 around the centre 440.
  HelpElimCodeBtn->setGeometry((left + right - size.width()) / 2, top - 2, size.width(), size.height());
  HelpElimCodeBtn->show();
}

// The button is placed again at each paint and resize, because the column edges it is computed
// from change with the layout. These two events then go on as usual, while a left or right press
// is consumed.
bool TMeteoTabForm::eventFilter(QObject* aWatched, QEvent* aEvent) {
  if (aWatched == TableSurface() && (aEvent->type() == QEvent::Paint || aEvent->type() == QEvent::Resize))
    PlaceHelpElimCodeBtn();
  if (aWatched == TableSurface() && aEvent->type() == QEvent::MouseButtonPress) {
    // The event type has been tested just above, which is what makes this cast valid.
    auto* e = static_cast<QMouseEvent*>(aEvent);
    if (e->button() == Qt::LeftButton || e->button() == Qt::RightButton) {
      OnTableClick(static_cast<int>(e->position().x()), static_cast<int>(e->position().y()),
                   e->button() == Qt::LeftButton);
      // The press ends here, whether or not it hit a data row: the surface and the general window
      // do not handle it a second time.
      return true;
    }
  }
  return TTablForm::eventFilter(aWatched, aEvent);
}

// Eliminates or restores the measurement of the clicked row, the left button for the one and the
// right for the other. It acts on hourly and daily tables of a file that holds flags; anything
// else is left without a word.
void TMeteoTabForm::OnTableClick(int aX, int aY, bool aLeft) {
  TMeteoTab* t = MeteoTable();
  if (t == nullptr || !t->Meteo.Contains(viFlags)) return;
  const tVarAcc acc = t->Params.VarAccDisp;
  if (acc != vaHour && acc != vaDay) return;
  const int row = t->NoLigClicked(aX, aY);
  // Rows 1 and 2 are the titles, so data starts at row 3. A click outside the rows is refused here
  // too, before any question is put to the user.
  if (row <= 2 || row > t->NLig) return;
  // After a first answer of no, this click changes nothing, but FirstElim is already off: the next
  // click goes ahead without a question because go starts as true.
  bool go = true;
  if (t->Params.FirstElim) {
    // Asked once per table, whatever the answer.
    t->Params.FirstElim = false;
    const QString text = UiText("EliminationOfBadMeasurements") + QStringLiteral("\n\n") +
                         UiText("LeftClickEliminatesMeasurement") + QStringLiteral("\n") +
                         UiText("RigthClickRestoresMeasurement") + QStringLiteral("\n\n") +
                         UiText(aLeft ? "EliminateMeasurementConfirm" : "RestoreMeasurementConfirm");
    go = Ask(UiText("Warning"), text);
  }
  // The first data row (row 3) shows the value at the scroll position.
  const int position = t->ScrollBar.Attached ? t->ScrollBar.Position : 1;
  // Turns the row on the screen into the number of the value in the file. Unscrolled, row 3 gives
  // 3 + 1 - 3 = 1, the first value; scrolled to position 25, row 5 gives 5 + 25 - 3 = 27.
  if (go) (void)MeteoTableRowFlag(t->Meteo, acc, row + position - 3, aLeft);
  TableSurface()->update();
}

// Copies the table as text. For the page alone the table's dates and WriteON stay untouched; for
// the whole, the period is set from the first row shown to the end of the file before the common
// copy runs.
void TMeteoTabForm::OnClickCopyText(bool aPageOnly) {
  TMeteoTab* t = MeteoTable();
  if (t == nullptr) return;
  if (!aPageOnly && t->Meteo.VarMeteo) {
    // From the first row shown to the end of the file.
    TDate first = t->Meteo.VarMeteo->DateBeg;
    // The position counts from 1, so the first row shown lies Position - 1 steps after the file's
    // start. At position 49 an hourly table skips 48 hours and starts with the third day; the same
    // 48 would be months or days in the other tables.
    const int skip = (t->ScrollBar.Attached ? t->ScrollBar.Position : 1) - 1;
    if (t->Params.VarAccDisp == vaHour) TDateAddHours(first, skip);
    else if (t->Params.VarAccDisp == vaMonth) TDateAddMonths(first, skip);
    else TDateAddDays(first, skip);
    t->DateDebW = first;
    t->DateFinW = t->Meteo.DateFinF;
    t->WriteON = kTabClipboard2;
  }
  OnClickCopyClipboard();
}

// EditPlane writes straight into the file's tilt, azimuth and albedo. The irradiance on the plane
// is computed again only when the dialog was accepted; the repaint comes in both cases.
void TMeteoTabForm::OnClickChangePlane() {
  TMeteoTab* t = MeteoTable();
  if (t == nullptr) return;
  TMeteo& m = t->Meteo;
  if (EditPlane(m.InclPlan, m.AzimPlan, m.AlbedoPl)) m.SetGlobInc(false, 0);
  TableSurface()->update();
}

// Builds a print of two objects, the file's description and a table of its own, then hands over to
// the general window. The objects are kept in members because the general print works on pointers
// to them after this block has ended.
void TMeteoTabForm::OnClickPrint() {
  TMeteoTab* t = MeteoTable();
  if (t != nullptr) {
    // The file's description first, then the table over the print's period: from the day of the first row
    // shown, two days of hours, a page of days and one more, or twelve months.
    TPrint& print = InitPrint(t->Meteo.NomF + "-Table");
    fMeteoPrint = MakeObjectPrint(t->Meteo);
    if (fMeteoPrint) {
      // The monthly table and the daily graph are left out of the description, as the table itself
      // follows it in the document.
      TPrintOptions o = fMeteoPrint->GetPrintOptions();
      o.Exclude(TPrintOption::proMetMonthTable).Exclude(TPrintOption::proMetDayGraph);
      print.SetPrintObject(fMeteoPrint.get(), o);
    }
    TMeteo& m = t->Meteo;
    const tVarAcc acc = t->Params.VarAccDisp;
    fPrintDates = MeteoTablePrintDates(acc, t->DateDebTab, t->NLig, m.DateDebF, m.DateFinF);
    print.MinDate = fPrintDates.MinDate;
    print.MaxDate = fPrintDates.MaxDate;
    print.DatesOptions = fPrintDates.DatesOptions;
    print.StartDate = fPrintDates.StartDate;
    print.EndDate = fPrintDates.EndDate;
    print.VarStepPr = acc;
    // The file's parameters are brought in line with the table shown before a second table is made
    // from the file on the next line.
    m.PlotParams = t->Params;
    // The document gets its own table, so that the layout given below for printing does not
    // disturb the rows and dates of the one on the screen.
    fPrintTable = std::make_unique<TMeteoTab>(m, tmForm, 640, 480);
    // The rows of the range the document prints: the report options may choose another one.
    TTablePrint::TLayout rows;
    // A monthly table keeps the layout it was made with: rows stays empty for it. The end date is
    // copied into the function, which can run later, while the document is laid out.
    if (acc != vaMonth)
      rows = [acc, last = m.DateFinF](TTableau& bTable, const TPrint& aPrint) {
        bTable.SetTabMode(tmForm);
        bTable.WClient = 640;
        bTable.HClient = 480;
        // Two more lines than values, for the two title rows: a range of 48 hourly values asks for
        // 50 lines.
        bTable.SetNLig(MeteoTablePrintValues(acc, aPrint.StartDate, aPrint.EndDate, last) + 2);
        bTable.DateDebTab = aPrint.StartDate;
      };
    fPrintTableObject = std::make_unique<TMeteoTabPrint>(*fPrintTable, std::move(rows));
    print.AddPrintObject(fPrintTableObject.get(), {});
  }
  TTablForm::OnClickPrint();
}

// Builds the window and loads the first file before it is shown. Several steps depend on their
// order: BuildDescription makes the label that BuildDataPanel places, PageControl must exist
// before its pages, and LoadCurrent comes last because it fills all these widgets and reports a
// failed reading through Tell, which SetDefaultHooks sets. aNoObjet counts from 1; LoadCurrent
// brings a number outside the list back to the first file.
TMeteoTablesGraphsForm::TMeteoTablesGraphsForm(QWidget* aParent, int aTypeForm, std::vector<std::string> aFiles,
                                               int aNoObjet)
    : TFormAnc(aParent, QStringLiteral("MeteoTablesGraphsForm")),
      fTypeForm(aTypeForm),
      fFiles(std::move(aFiles)),
      fNo(aNoObjet) {
  setObjectName(QStringLiteral("MeteoTablesGraphsForm"));
  if (InitVar) {
    // The last site and region are noted here and written back by the destructor, so what is
    // viewed in this window does not change them. Only an exported site replaces the noted values.
    fNoLastSite = InitVar->LastSite;
    fLastRegion = InitVar->LastRegion;
  }
  SetHelpScreen(Measured() ? 77 : 94);
  setMinimumWidth(960);
  auto* layout = new QVBoxLayout(this);
  auto* topRow = new QHBoxLayout;
  topRow->addLayout(BuildDescription(), 1);
  topRow->addWidget(BuildDataPanel(), 2);
  layout->addLayout(topRow);
  // The pages under their caption: what the file holds, shown and checked.
  auto* display = new QWidget(this);
  display->setObjectName(QStringLiteral("DataDisplayPanel"));
  auto* displayLayout = new QVBoxLayout(display);
  displayLayout->setContentsMargins(0, 0, 0, 0);
  displayLayout->setSpacing(2);
  auto* displayLabel = new QLabel(display);
  displayLabel->setObjectName(QStringLiteral("DataDisplayLabel"));
  displayLayout->addWidget(displayLabel);
  PageControl = new QTabWidget(display);
  PageControl->setObjectName(QStringLiteral("PageControl"));
  BuildGraphsAndTablesPages();
  BuildCheckPage();
  displayLayout->addWidget(PageControl, 1);
  layout->addWidget(display, 1);
  ConnectFileAndPages();
  BuildButtonRow(layout);
  SetDefaultHooks();
  LoadCurrent();
}

// Builds the list of files and the three description edits. SourceNameLabel is created here too,
// but it has no place until BuildDataPanel puts it in its grid.
QGridLayout* TMeteoTablesGraphsForm::BuildDescription() {
  auto* top = new QGridLayout;
  MeteoFileCBox = new QComboBox(this);
  MeteoFileCBox->setObjectName(QStringLiteral("MeteoFileCBox"));
  // The closed combo shows the file's name, its list the meteo list's columns.
  fItemList = std::make_unique<TListeMeteo>(nullptr, 0, Measured() ? pvDataMeas : pvMeteo);
  // Each item carries two texts: the file's name, shown when the list is closed, and the line with
  // the list's columns as its data. OfferSave sets both again for a file saved under a new name.
  for (const std::string& f : fFiles)
    MeteoFileCBox->addItem(QFileInfo(QString::fromStdString(f)).fileName(), MeteoFileComboText(f));
  MeteoFileCBox->setItemDelegate(new TMeteoListItemDelegate(
      [this](int aRow, bool aSelected) { return MeteoFileComboLayout(aRow, aSelected); }, MeteoFileCBox));
  MeteoFileCBox->setMaxVisibleItems(15);
  // The file can be changed in window types 1 and 3; in the others the list shows the file without
  // letting the user leave it.
  MeteoFileCBox->setEnabled(fTypeForm == 1 || fTypeForm == 3);
  const auto edit = [this](const char* aName, int aMax) {
    auto* e = new QLineEdit(this);
    e->setObjectName(QString::fromLatin1(aName));
    e->setMaxLength(aMax);
    return e;
  };
  SiteMEdit = edit("SiteMEdit", 50);
  SourceMEdit = edit("SourceMEdit", 100);
  KindMEdit = edit("KindMEdit", 30);
  SourceNameLabel = new QLabel(this);
  SourceNameLabel->setObjectName(QStringLiteral("SourceNameLabel"));
  AddRow(top, 0, Measured() ? "DataMeas" : "MeteoFile", MeteoFileCBox, {}, QStringLiteral("MeteoFileCBox"));
  AddRow(top, 1, {"SiteName", toCapital}, SiteMEdit, {}, QStringLiteral("SiteMEdit"));
  AddRow(top, 2, "Source", SourceMEdit, {}, QStringLiteral("SourceMEdit"));
  AddRow(top, 3, "KindYear", KindMEdit, {}, QStringLiteral("KindMEdit"));
  MeteoHelpBtn = AddHelpButton(this, 351, "MeteoHelpBtn");
  top->addWidget(MeteoHelpBtn, 0, 2);
  return top;
}

// Builds what the graphs and tables pages have in common, and stores the widgets in the members of
// the page asked for. The returned layout is the right-hand column, still open so that the caller
// can insert its own groups. It starts as the values group at index 0 and a stretch at index 1;
// the insertions made later count on this.
QVBoxLayout* TMeteoTablesGraphsForm::BuildVariablesPage(const char* aName, bool aGraphs) {
  auto* page = new QWidget(PageControl);
  page->setObjectName(QString::fromLatin1(aName));
  (aGraphs ? GraphsTab : TablesTab) = page;
  // The page's outermost layout must stay a QHBoxLayout: BuildMeasuredControls looks for that type
  // when it inserts the list of measured variables.
  auto* h = new QHBoxLayout(page);
  auto* vars = new QGroupBox(page);
  vars->setObjectName(aGraphs ? QStringLiteral("MeteoGrVarGroupB") : QStringLiteral("MeteoTabVarGroupB"));
  (aGraphs ? MeteoGrVarGroupB : MeteoTabVarGroupB) = vars;
  // The fourteen variables in two columns of seven (irradiances, then the others): one column would make the page
  // taller than a laptop's screen leaves under the file's description.
  auto* vl = new QGridLayout(vars);
  std::array<QCheckBox*, 14>& boxes = aGraphs ? GraphBoxes : TableBoxes;
  for (int n = 1; n <= 14; ++n) {
    auto* b = new QCheckBox(vars);
    // The tables page names its boxes after the graphs page's with a "T" before, but for the measured plane
    // irradiance, whose table box has a name of its own.
    b->setObjectName(!aGraphs && n == 5 ? QStringLiteral("TGlPMeasCheckB")
                                        : QString::fromLatin1(kMeteoFileGraphBoxes[n - 1]).prepend(aGraphs ? "" : "T"));
    boxes[static_cast<size_t>(n - 1)] = b;
    // Column by column from the number: n = 1 goes to row 0, column 0; n = 10 gives 9 % 7 = 2 and
    // 9 / 7 = 1, hence row 2 of the second column.
    vl->addWidget(b, (n - 1) % 7, (n - 1) / 7);
    // The signal clicked comes from the user and not from setChecked, so Refresh can set the ticks
    // without landing in OnVarClicked again.
    connect(b, &QCheckBox::clicked, this, [this, n, aGraphs] { OnVarClicked(n, aGraphs); });
  }
  h->addWidget(vars);
  auto* right = new QVBoxLayout;
  auto* values = new QGroupBox(page);
  values->setObjectName(aGraphs ? QStringLiteral("GraphTypeValGroupB") : QStringLiteral("TableTypeValRGroupB"));
  // The values and the graph type each in a row: stacked, the graphs page would pass a laptop's screen.
  auto* rl = new QHBoxLayout(values);
  const char* prefix = aGraphs ? "Graph" : "Table";
  // References to the pointer members: the buttons created below are stored directly in the
  // members of this page.
  QRadioButton*& hourly = aGraphs ? GraphHourlyRB : TableHourlyRB;
  QRadioButton*& daily = aGraphs ? GraphDailyRB : TableDailyRB;
  QRadioButton*& monthly = aGraphs ? GraphMonthlyRB : TableMonthlyRB;
  hourly = new QRadioButton(values);
  daily = new QRadioButton(values);
  monthly = new QRadioButton(values);
  const std::tuple<QRadioButton*, tVarAcc, const char*> radios[] = {
      {hourly, vaHour, "HourlyRB"}, {daily, vaDay, "DailyRB"}, {monthly, vaMonth, "MonthlyRB"}};
  for (const auto& [rb, acc, suffix] : radios) {
    rb->setObjectName(QString::fromLatin1(prefix) + QString::fromLatin1(suffix));
    rl->addWidget(rb);
    connect(rb, &QRadioButton::clicked, this, [this, a = acc] { OnValuesClicked(a); });
  }
  rl->addStretch(1);
  right->addWidget(values);
  right->addStretch(1);
  h->addLayout(right, 1);
  // The page gets no text yet. SetTextLanguage names the tabs by index, so the order in which
  // pages are added matters: graphs 0, tables 1, check 2.
  PageControl->addTab(page, QString());
  return right;
}

// Completes both pages by inserting groups at fixed indices. Traced for the graphs' column:
// values, graph type and accumulation come first; the plane and power tabs then go in at 2, ahead
// of accumulation, and the dates group goes in at 2 again. The final order is values, graph type,
// dates, plane and power, accumulation, stretch, warning, button. Changing the order of the calls
// changes the order on the screen.
void TMeteoTablesGraphsForm::BuildGraphsAndTablesPages() {
  QVBoxLayout* graphsRight = BuildVariablesPage("GraphsTab", true);
  auto* graphType = new QGroupBox(GraphsTab);
  graphType->setObjectName(QStringLiteral("GraphTypeGroupB"));
  auto* gtl = new QHBoxLayout(graphType);
  GraphTypeTimeEvolRB = new QRadioButton(graphType);
  GraphTypeHistogramRB = new QRadioButton(graphType);
  GraphTypeSortedValRB = new QRadioButton(graphType);
  const std::pair<QRadioButton*, const char*> typeRadios[] = {{GraphTypeTimeEvolRB, "GraphTypeTimeEvolRB"},
                                                              {GraphTypeHistogramRB, "GraphTypeHistogramRB"},
                                                              {GraphTypeSortedValRB, "GraphTypeSortedValRB"}};
  // The buttons get the numbers 1, 2 and 3 in the order of typeRadios. These are the values of
  // TypeGraphique: 1 for the evolution in time, 2 for the histogram, 3 for the sorted values, so
  // the table above must keep its order.
  int graphTypeNo = 1;
  for (const auto& [rb, name] : typeRadios) {
    rb->setObjectName(QString::fromLatin1(name));
    gtl->addWidget(rb);
    connect(rb, &QRadioButton::clicked, this, [this, t = graphTypeNo++] { OnGraphTypeClicked(t); });
  }
  gtl->addStretch(1);
  graphsRight->insertWidget(1, graphType);
  AccumGroupB = new QGroupBox(GraphsTab);
  AccumGroupB->setObjectName(QStringLiteral("AccumGroupB"));
  auto* accl = new QHBoxLayout(AccumGroupB);
  AccumTimeRB = new QRadioButton(AccumGroupB);
  AccumTimeRB->setObjectName(QStringLiteral("AccumTimeRB"));
  AccumEnergyRB = new QRadioButton(AccumGroupB);
  AccumEnergyRB->setObjectName(QStringLiteral("AccumEnergyRB"));
  accl->addWidget(AccumTimeRB);
  accl->addWidget(AccumEnergyRB);
  accl->addStretch(1);
  graphsRight->insertWidget(2, AccumGroupB);
  for (auto [rb, value] : {std::pair{AccumTimeRB, uint8_t{1}}, std::pair{AccumEnergyRB, uint8_t{2}}})
    connect(rb, &QRadioButton::clicked, this, [this, v = value] {
      fTypeAccum = v;
      Refresh();
    });
  GraphWarningLabel = new QLabel(GraphsTab);
  GraphWarningLabel->setObjectName(QStringLiteral("GraphWarningLabel"));
  GraphWarningLabel->setWordWrap(true);
  GraphBtn = new QPushButton(GraphsTab);
  GraphBtn->setObjectName(QStringLiteral("GraphBtn"));
  graphsRight->addWidget(GraphWarningLabel);
  graphsRight->addWidget(GraphBtn);
  connect(GraphBtn, &QPushButton::clicked, this, &TMeteoTablesGraphsForm::OnClickGraph);
  QVBoxLayout* tablesRight = BuildVariablesPage("TablesTab", false);
  TablesBtn = new QPushButton(TablesTab);
  TablesBtn->setObjectName(QStringLiteral("TablesBtn"));
  tablesRight->addWidget(TablesBtn);
  connect(TablesBtn, &QPushButton::clicked, this, &TMeteoTablesGraphsForm::OnClickTable);
  // Needs both pages to exist already, and has to come before the next lines, which place the
  // widgets it makes.
  BuildMeasuredControls();
  graphsRight->insertWidget(2, DMPageControl);
  ElimHelpBtn = AddHelpButton(TablesTab, 67, "ElimHelpBtn");
  ElimHelpBtn->setVisible(false);
  auto* elimRow = new QHBoxLayout;
  elimRow->addWidget(ElimCheckB);
  elimRow->addWidget(ElimHelpBtn);
  elimRow->addStretch(1);
  tablesRight->insertLayout(1, elimRow);
  BuildPeriodAndUnits(graphsRight, tablesRight);
}

// Builds the page of the data quality check: warning, time shift found, correction to apply,
// monthly plot and the buttons of the check's graphs. The texts and colours are set by Refresh
// from the result of the check.
void TMeteoTablesGraphsForm::BuildCheckPage() {
  CheckTab = new QWidget(PageControl);
  CheckTab->setObjectName(QStringLiteral("CheckTab"));
  auto* cl = new QVBoxLayout(CheckTab);
  CheckWarningLabel = new QLabel(CheckTab);
  CheckWarningLabel->setObjectName(QStringLiteral("CheckWarningLabel"));
  CheckWarningLabel->setWordWrap(true);
  CheckWarningLabel->setAutoFillBackground(true);
  TimeShiftValLabel = new QLabel(CheckTab);
  TimeShiftValLabel->setObjectName(QStringLiteral("TimeShiftValLabel"));
  TimeShiftEffValLabel = new QLabel(CheckTab);
  TimeShiftEffValLabel->setObjectName(QStringLiteral("TimeShiftEffValLabel"));
  auto* tsRow = new QHBoxLayout;
  TimeShiftCheckB = new QCheckBox(CheckTab);
  TimeShiftCheckB->setObjectName(QStringLiteral("TimeShiftCheckB"));
  TimeShiftEdit = new QLineEdit(CheckTab);
  TimeShiftEdit->setObjectName(QStringLiteral("TimeShiftEdit"));
  TimeShiftEdit->setMaximumWidth(60);
  TimeShiftULabel = new QLabel(CheckTab);
  TimeShiftULabel->setObjectName(QStringLiteral("TimeShiftULabel"));
  tsRow->addWidget(TimeShiftCheckB);
  tsRow->addWidget(TimeShiftEdit);
  tsRow->addWidget(TimeShiftULabel);
  TShiftHelpBtn = AddHelpButton(CheckTab, 352, "TShiftHelpBtn");
  tsRow->addWidget(TShiftHelpBtn);
  tsRow->addStretch(1);
  DataQualityHelpBtn = AddHelpButton(CheckTab, 353, "DataQualityHelpBtn");
  auto* warnRow = new QHBoxLayout;
  warnRow->addWidget(CheckWarningLabel, 1);
  warnRow->addWidget(DataQualityHelpBtn, 0, Qt::AlignTop);
  cl->addLayout(warnRow);
  cl->addWidget(TimeShiftValLabel);
  cl->addWidget(TimeShiftEffValLabel);
  cl->addLayout(tsRow);
  // The check's graphs: the hourly clearness index (with the time shift on its scroll bar), the best clear day of
  // each month, and the clear days' index against the clear-sky model.
  auto* graphs = new QHBoxLayout;
  const std::array<const char*, 3> graphNames = {"GraphHrlyKtBtn", "GraphBestClearBtn", "GraphBestKTCCBtn"};
  for (size_t i = 0; i < graphNames.size(); ++i) {
    CheckGraphBtn[i] = new QPushButton(CheckTab);
    CheckGraphBtn[i]->setObjectName(QLatin1String(graphNames[i]));
    graphs->addWidget(CheckGraphBtn[i]);
    // The three buttons pass 1, 2 and 3 to OnClickCheckGraph, the index plus one, so the order of
    // graphNames decides which graph a button opens.
    connect(CheckGraphBtn[i], &QPushButton::clicked, this, [this, i] { OnClickCheckGraph(static_cast<int>(i) + 1); });
  }
  graphs->addStretch(1);
  ClearSkyCorrBtn = new QPushButton(CheckTab);
  ClearSkyCorrBtn->setObjectName(QStringLiteral("ClearSkyCorrBtn"));
  // Return typed in an edit of the page then does not start the correction.
  ClearSkyCorrBtn->setAutoDefault(false);
  graphs->addWidget(ClearSkyCorrBtn);
  connect(ClearSkyCorrBtn, &QPushButton::clicked, this, &TMeteoTablesGraphsForm::OnClickClearSkyCorr);
  // The monthly time shifts found on the clear days; its plot is made on the meteo object shown (Refresh).
  TimeShiftImage = new TPlotView(CheckTab);
  TimeShiftImage->setObjectName(QStringLiteral("TimeShiftImage"));
  TimeShiftImage->setMinimumSize(360, 170);
  TimeShiftImage->setMaximumSize(560, 210);
  cl->addWidget(TimeShiftImage);
  cl->addLayout(graphs);
  cl->addStretch(1);
  PageControl->addTab(CheckTab, QString());
}

// Connects the signals once the pages exist, so that adding the tabs does not set off the page
// handler. The handlers test fFilling because some of these signals also come when the program
// writes to a widget, and not just on the user's action.
void TMeteoTablesGraphsForm::ConnectFileAndPages() {
  connect(TimeShiftCheckB, &QCheckBox::clicked, this, [this](bool on) {
    if (!fMeteo || fFilling) return;
    fMeteo->SetTimeShiftUsed(on);
    // The sender tells the rule in Refresh where the change came from: ticking the box and typing
    // a shift are treated differently by fShiftRule.
    Refresh(TTimeShiftSender::CheckBox);
  });
  connect(TimeShiftEdit, &QLineEdit::editingFinished, this, [this] {
    if (!fMeteo || fFilling) return;
    bool ok = false;
    const int v = TimeShiftEdit->text().trimmed().toInt(&ok);
    // A text that is not a whole number changes nothing in the file. It stays in the edit until
    // the next Refresh writes the current shift over it.
    if (!ok) return;
    fMeteo->TimeShift = v;
    Refresh(TTimeShiftSender::Edit);
  });
  // A change of page also changes what is shown: fShown depends on the page, so the Refresh at the
  // end is needed even when no choice was made.
  connect(PageControl, &QTabWidget::currentChanged, this, [this] {
    if (fFilling) return;
    // RestoreVariables reads the edits back into the variables bound to them, and a result other
    // than 0 means that one of them did not read. The handler then stops before it changes the
    // state, as the other handlers of this window do.
    if (FormReady() && TransferController().RestoreVariables() != 0) return;
    // Back on the graphs page, the irradiance rule of the first box applies to the common ticks.
    if (GraphsShown()) ApplyMeteoVarClick(fChecked, 1);
    // The period follows the values of the page shown: a number of days for an hourly evolution, else the whole file.
    if (fMeteo) MeteoPeriodOnValues(fPeriod, fMeteo->DateDebF, fMeteo->DateFinF);
    SetHelpScreen(PageControl->currentWidget() == CheckTab ? 353 : Measured() ? 77 : 94);
    if (fMeteo && PageControl->currentWidget() == CheckTab)
      WriteLogMsg("Meteo " + fMeteo->Comment + ", TimeShitf = " + std::to_string(fMeteo->TimeShift) + ", used = " +
                      BoolStr(fMeteo->GetTimeShiftUsed()),
                  "TMeteoTablesGraphsForm", "OnChangePageControl", ltNorm);
    Refresh();
  });
  // This signal also follows from a selection set by the program. The places that move the list
  // themselves block it, since it would otherwise load a file again. The list counts from 0 and
  // fNo from 1.
  connect(MeteoFileCBox, &QComboBox::currentIndexChanged, this, [this](int i) {
    if (!fFilling) ChooseFile(i + 1);
  });
  // The three description texts go to the file as they are typed. OfferSave later finds the change
  // by comparing the file with fLoaded.
  const auto descEdited = [this] {
    if (!fMeteo || fFilling) return;
    fMeteo->SiteM = SiteMEdit->text().toStdString();
    fMeteo->SourceM = SourceMEdit->text().toStdString();
    fMeteo->TypeM = KindMEdit->text().toStdString();
  };
  for (QLineEdit* e : {SiteMEdit, SourceMEdit, KindMEdit}) connect(e, &QLineEdit::textEdited, this, descEdited);
}

// Builds the row of buttons. Save and Close share OfferSave: Save ignores its answer, while Close
// leaves the window only if the answer is true.
void TMeteoTablesGraphsForm::BuildButtonRow(QVBoxLayout* aLayout) {
  // Close offers to save the file first and stays open when the user goes back to it.
  TButtonRow* row = AddButtonRow(aLayout, brClose);
  row->SetOnClose([this] {
    if (OfferSave()) reject();
  });
  CloseBtn = row->Button(brClose);
  MetPrintBtn = row->AddButton(QStringLiteral("MetPrintBtn"), {"Print", toCapital}, [this] { OnClickPrint(); });
  MetDeleteBtn = row->AddButton(QStringLiteral("MetDeleteBtn"), {"Delete", toCapital}, [this] { OnClickDelete(); });
  // Save keeps its place beside Close, on the right of the row, apart from the file's Print and Delete.
  SaveBtn = row->AddRightButton(QStringLiteral("SaveBtn"), {"Save_Infin", toCapital}, [this] { (void)OfferSave(); });
  // The keyboard goes through them as it always did: Delete, Save, Close, then Print.
  setTabOrder(SaveBtn, CloseBtn);
  setTabOrder(CloseBtn, MetPrintBtn);
}

// Sets the functions through which the window asks, tells and opens other dialogs. They are
// members so that a caller can replace them and drive the window without these dialogs.
void TMeteoTablesGraphsForm::SetDefaultHooks() {
  Ask = [this](const QString& aCaption, const QString& aText) {
    return QMessageBox::question(this, aCaption, aText, QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
  };
  EditPlane = [this](double& bTilt, double& bAzim, double& bAlbedo) {
    // The plane dialog goes over the graph's window while a graph has asked for it, and over this
    // window otherwise.
    TPlanCapteursForm dlg(fPlaneDialogOwner != nullptr ? fPlaneDialogOwner : this);
    return dlg.Execute(bTilt, bAzim, bAlbedo) == mrOk;
  };
  Tell = [this](const QString& aCaption, const QString& aText) { QMessageBox::warning(this, aCaption, aText); };
  ViewSite = [this](TGeoSite& bSite) {
    TGeoSiteForm dlg(this);
    (void)dlg.Execute(bSite, 0, kMeteoFileSiteView);
  };
  SaveSiteAs = [this](TGeoSite& bSite) {
    const QString title = UiText("Save_Indic") + QStringLiteral(" ") + UiText("TheGeographicalSiteFile");
    // Two results of the save dialog count as a site saved, and any other as given up. OfferSave
    // reads the same dialog in the same way.
    const int r = SaveObjPVDialog(bSite, this, 80, title, QString::fromStdString(ObjPVTypeDir(pvSite)));
    return r == mrNoToAll || r == mrYesToAll;
  };
  RunPreview = [this](TPrint& aPrint) {
    TReportPreviewForm preview;
    preview.Execute(this, aPrint);
  };
}

// Gives the last site and region back to the settings, with the exported site's number if there
// was one, and drops the plot while the file it was made on still exists.
TMeteoTablesGraphsForm::~TMeteoTablesGraphsForm() {
  if (InitVar) {
    InitVar->LastSite = fNoLastSite;
    InitVar->LastRegion = fLastRegion;
  }
  DropTimeShiftPlot();
}

// The view lets go of the plot before the plot is freed. This has to run before fMeteo is replaced
// or freed, because the plot is made on the file shown; Refresh makes a new one when it finds
// none.
void TMeteoTablesGraphsForm::DropTimeShiftPlot() {
  if (TimeShiftImage) TimeShiftImage->SetPlot(nullptr);
  fTimeShiftPlot.reset();
}

QString TMeteoTablesGraphsForm::MeteoFileComboText(const std::string& aFile) const {
  return MeteoListLine(aFile, Measured() ? pvDataMeas : pvMeteo);
}

// Lays out one line of the opened list. fItemList serves just as the source of the columns'
// layout; the files themselves come from the combo's items.
TMeteoItemLayout TMeteoTablesGraphsForm::MeteoFileComboLayout(int aRow, bool aSelected) const {
  return MeteoComboLayout(*fItemList, *MeteoFileCBox, aRow, aSelected, kMeteoFileComboCols);
}

namespace {

// Collects the files of one kind in its folder, sorted by path. aExt must be in capitals and
// include the dot, as the extension found is turned to capitals before the comparison: "site.met"
// matches ".MET". A folder that cannot be opened gives an empty list, since the error goes to ec.
std::vector<std::string> MeteoFormFolderFiles(tObjPVType aKind, const char* aExt) {
  std::vector<std::string> files;
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator(ObjPVTypeDir(aKind), ec)) {
    std::string ext = e.path().extension().string();
    // The cast to unsigned char is required: toupper is undefined for the negative values a plain
    // char may hold for letters outside ASCII.
    for (char& c : ext) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (e.is_regular_file(ec) && ext == aExt) files.push_back(e.path().string());
  }
  // OfferSave looks for the place of a new file name with a binary search, which is right only in
  // a sorted list.
  std::sort(files.begin(), files.end());
  return files;
}

}  // namespace

std::vector<std::string> TMeteoTablesGraphsForm::WorkspaceMeteoFiles() { return MeteoFormFolderFiles(pvMeteo, ".MET"); }

std::vector<std::string> TMeteoTablesGraphsForm::WorkspaceMeasuredFiles() {
  return MeteoFormFolderFiles(pvDataMeas, ".DAM");
}

// Opens the window on the workspace's files. Types 3 and 4 are measured data, the others weather
// files. A number of 0 asks for the file used last; if that one is not found, the first file is
// taken. An empty folder is no special case here, since LoadCurrent turns the number back to 0.
int TMeteoTablesGraphsForm::Run(QWidget* aParentForm, int aTypeForm, int aNoObjet) {
  const bool measured = aTypeForm == 3 || aTypeForm == 4;
  std::vector<std::string> files = measured ? WorkspaceMeasuredFiles() : WorkspaceMeteoFiles();
  if (aNoObjet == 0 && InitVar) {
    // The remembered number is the database list's: its file is looked for among the folder's.
    aNoObjet = 1;
    const int no = measured ? InitVar->LastMeasData : InitVar->LastMeteo;
    const TListeObjetsPV* list = DatabaseListOfType(measured ? pvDataMeas : pvMeteo);
    // The path stays empty when there is no list or no remembered number, and the search below
    // then does not run.
    const std::string remembered = list != nullptr && no > 0 ? list->FullPath(no) : std::string();
    std::error_code ec;
    for (size_t i = 0; i < files.size() && !remembered.empty(); ++i)
      if (std::filesystem::equivalent(files[i], remembered, ec)) aNoObjet = static_cast<int>(i) + 1;
  }
  TMeteoTablesGraphsForm dlg(aParentForm, aTypeForm, std::move(files), aNoObjet);
  return dlg.Execute();
}

// Opens the window on a given file, provided it is one of the workspace's. The paths are compared
// by equivalent, so two spellings of the same file on disk match. A path that is not found leads
// to the file used last, through Run with 0.
int TMeteoTablesGraphsForm::RunOnFile(QWidget* aParentForm, int aTypeForm, const std::string& aPath) {
  const bool measured = aTypeForm == 3 || aTypeForm == 4;
  std::vector<std::string> files = measured ? WorkspaceMeasuredFiles() : WorkspaceMeteoFiles();
  std::error_code ec;
  for (size_t i = 0; i < files.size(); ++i)
    if (std::filesystem::equivalent(files[i], aPath, ec)) {
      // The list of files is moved into the window inside the loop over it. This works because the
      // method returns right after: the emptied list is not read again.
      TMeteoTablesGraphsForm dlg(aParentForm, aTypeForm, std::move(files), static_cast<int>(i) + 1);
      return dlg.Execute();
    }
  return Run(aParentForm, aTypeForm, 0);
}

// Binds the edits to the state when the window is run. The file was already loaded by the
// constructor, so the bindings start from its values; SetTextLanguage comes last because it ends
// in a Refresh that shows them.
void TMeteoTablesGraphsForm::OnExecute() {
  RegisterPeriodAndUnits();
  if (Measured()) {
    TTransferController& tc = TransferController();
    // The bindings reach the file shown through the window: another file takes them over as it is loaded.
    tc.AddRecReal(
        kMetFilePNomId, 6, 1, 0.0, 0.0, 1.0,
        [this] { return fMeteo ? fMeteo->PNomChamp * (fUnitPNom == 1 ? 1000.0 : 1.0) : 0.0; },
        [this](double v) {
          // The file keeps the power in kilowatts while the edit may show watts. With fUnitPNom at
          // 1 a typed 4500 is stored as 4.5, and the reading function above turns 4.5 into 4500
          // again.
          if (fMeteo) fMeteo->PNomChamp = v / (fUnitPNom == 1 ? 1000.0 : 1.0);
        },
        PNomArrayEdit);
    // The two radio buttons share one byte: 1 stands for watts, 2 for kilowatts. It changes what
    // the edit shows and not the stored power.
    tc.AddRecByte(kMetFileWattId, 1, fUnitPNom, WattRadioB);
    tc.AddRecByte(kMetFileKiloWattId, 2, fUnitPNom, kWattRadioB);
    tc.AddRecAngle(
        kMetFileTiltId, 6, 0, 0.0, 90.0, [this] { return fMeteo ? fMeteo->InclPlan : 0.0; },
        [this](double v) {
          if (fMeteo) fMeteo->InclPlan = v;
        },
        DMArrayTiltEdit);
    tc.AddRecAngle(
        kMetFileAzimId, 6, 0, -180.0, 180.0, [this] { return fMeteo ? fMeteo->AzimPlan : 0.0; },
        [this](double v) {
          if (fMeteo) fMeteo->AzimPlan = v;
        },
        DMArrayAzimEdit);
    // The box is tied to bit 0 of fEffectElim, the bit that RefreshMeasured and OnClickTable test
    // with & 1.
    AddRecBitCheckBox(tc, kMetFileElimId, fEffectElim, 0, ElimCheckB);
  }
  // Called for a change in any bound variable, units and array power included, and not just for
  // the period as its name suggests.
  TransferController().OnVariableChanged = [this] { OnPeriodChanged(); };
  // The clear-sky correction rewrites the measured hours: a developer's tool, out of the user's way.
  ClearSkyCorrBtn->setVisible(RuntimeEnv().Debug);
  SetTextLanguage();
}

namespace {

// The caption labels and value labels of the data characteristics panel, row by row ("" for none).
constexpr std::pair<const char*, const char*> kMeteoDataPanelRows[] = {
    {"DataLabel", ""},
    {"DataTypeLabel", ""},
    {"RandomSeedLabel", ""},
    {"Year1990Label", ""},
    {"TimeShiftLabel", "TimeShiftVLabel"},
    {"TimeLabel", ""},
    {"BegHourLabel", "BegHourVLabel"},
    {"EndHourLabel", "EndHourVLabel"},
    {"SourceFileLabel", ""},
    {"SourceLabel", "SourceNameLabel"},
    {"FormatLabel", "FormatNameLabel"},
    {"DateTypeLabel", "DateTypeVLabel"},
    {"TimeReferenceLabel", "TimeReferenceVLabel"},
    {"TimeStepLabel", "TimeStepVLabel"},
    {"TShiftImpLabel", "HrShiftImpVLabel"},  // with TShiftImpVLabel under it (BuildDataPanel)
    {"SummarizationLabel", "SummarizationVLabel"},
    {"UsedParamLabel", "Param1Label"},
    {"", "Param2Label"},
    {"", "Param3Label"},
    {"", "Param4Label"},
    {"", "Param5Label"},
    {"", "Param6Label"},
    {"", "Param7Label"},
    {"", "Param8Label"},
    {"ExtTempLabel", ""},
};

}  // namespace

// Builds the two boxes beside the description: the site kept in the file and the characteristics
// of its data. The labels get no values here; StoreDataCharacteristics finds them by their object
// names.
QWidget* TMeteoTablesGraphsForm::BuildDataPanel() {
  auto* box = new QWidget(this);
  auto* h = new QHBoxLayout(box);
  h->setContentsMargins(0, 0, 0, 0);
  MetSiteGroupB = new QGroupBox(box);
  MetSiteGroupB->setObjectName(QStringLiteral("MetSiteGroupB"));
  auto* sg = new QGridLayout(MetSiteGroupB);
  CountryEdit = AddRow(sg, 0, {"Country", toCapital}, new QLineEdit(MetSiteGroupB), {}, QStringLiteral("CountryEdit"));
  CountryEdit->setEnabled(false);
  const std::pair<const char*, const char*> site[] = {{"Latitude", "LatitudeVLabel"},
                                                      {"Longitude", "LongitudeVLabel"},
                                                      {"Altitude", "AltitudeVLabel"},
                                                      {"TimeZone", "TimeZoneVLabel"}};
  int r = 1;
  for (const auto& [caption, value] : site)
    AddRow(sg, r++, caption, new QLabel(MetSiteGroupB), {}, QString::fromLatin1(value));
  MetSiteOpenBtn = new QPushButton(MetSiteGroupB);
  MetSiteOpenBtn->setObjectName(QStringLiteral("MetSiteOpenBtn"));
  MetSiteExportBtn = new QPushButton(MetSiteGroupB);
  MetSiteExportBtn->setObjectName(QStringLiteral("MetSiteExportBtn"));
  MetSiteHelpBtn = AddHelpButton(MetSiteGroupB, 358, "MetSiteHelpBtn");
  sg->addWidget(MetSiteHelpBtn, 0, 2);
  sg->addWidget(MetSiteOpenBtn, r++, 0, 1, 2);
  sg->addWidget(MetSiteExportBtn, r++, 0, 1, 2);
  // Return in an edit of the window opens no dialog.
  for (QPushButton* b : {MetSiteOpenBtn, MetSiteExportBtn}) b->setAutoDefault(false);
  connect(MetSiteOpenBtn, &QPushButton::clicked, this, &TMeteoTablesGraphsForm::OnClickViewSites);
  connect(MetSiteExportBtn, &QPushButton::clicked, this, &TMeteoTablesGraphsForm::OnClickExportSite);
  // The free row under the buttons takes the spare height, so the lines above stay together at the
  // top.
  sg->setRowStretch(r, 1);
  sg->setColumnStretch(1, 1);
  MetSiteGroupB->setMinimumWidth(190);
  h->addWidget(MetSiteGroupB);

  SourceAndDataPanel = new QGroupBox(box);
  SourceAndDataPanel->setObjectName(QStringLiteral("SourceAndDataPanel"));
  auto* dg = new QGridLayout(SourceAndDataPanel);
  dg->setVerticalSpacing(1);
  r = 0;
  for (const auto& [caption, value] : kMeteoDataPanelRows) {
    // A caption without a value label spans both columns and may wrap; one with a value keeps to
    // the first column.
    const bool wide = *value == '\0';
    if (*caption != '\0') {
      auto* l = new QLabel(SourceAndDataPanel);
      // These names are the link to StoreDataCharacteristics and SetTextLanguage. A label renamed
      // here alone would stay without its text, as a name that is not found is passed over there
      // in silence.
      l->setObjectName(QString::fromLatin1(caption));
      l->setWordWrap(wide);
      dg->addWidget(l, r, 0, 1, wide ? 2 : 1);
      if (std::string_view(caption) == "SourceFileLabel") {
        SourceFileHelpBtn = AddHelpButton(SourceAndDataPanel, 357, "SourceFileHelpBtn");
        dg->addWidget(SourceFileHelpBtn, r, 2);
      }
    }
    if (!wide) {
      // The source name's label already exists from BuildDescription. It is moved here and not
      // made again, because Refresh writes to it through the member.
      auto* v = std::string_view(value) == "SourceNameLabel" ? SourceNameLabel : new QLabel(SourceAndDataPanel);
      v->setParent(SourceAndDataPanel);
      v->setObjectName(QString::fromLatin1(value));
      if (std::string_view(value) == "HrShiftImpVLabel") {
        // The two import shifts share the caption's row: the minutes one under the hours one, or in its place
        // when the file has no hour shift, so that the caption never stands over an empty line.
        auto* shifts = new QVBoxLayout;
        shifts->setSpacing(1);
        shifts->addWidget(v);
        auto* minutes = new QLabel(SourceAndDataPanel);
        minutes->setObjectName(QStringLiteral("TShiftImpVLabel"));
        shifts->addWidget(minutes);
        dg->addLayout(shifts, r, 1);
      } else {
        dg->addWidget(v, r, 1);
      }
    }
    ++r;
  }
  DataCharHelpBtn = AddHelpButton(SourceAndDataPanel, 356, "DataCharHelpBtn");
  dg->addWidget(DataCharHelpBtn, 0, 2);
  dg->setColumnStretch(1, 1);
  SourceAndDataPanel->setMinimumWidth(380);
  h->addWidget(SourceAndDataPanel, 1);
  return box;
}

// Fills both boxes from the file. MeteoDataPanel decides on texts and visibility, and this method
// carries them to the labels. It runs after a file is loaded and after the site dialog, which may
// have changed the embedded site.
void TMeteoTablesGraphsForm::StoreDataCharacteristics() {
  if (!fMeteo) return;
  // Looks up the source of a site of the given name in the site list. Nothing is returned when the
  // name is not listed, when reading the site fails fatally, or when what was read is not a site.
  const auto listedSite = [](const std::string& aName) -> std::optional<std::string> {
    auto* sites = dynamic_cast<TListeLieuGeogr*>(DatabaseListOfType(pvSite));
    const int no = sites != nullptr ? sites->SiteExists(aName, 0, 0, "") : 0;
    if (no <= 0) return std::nullopt;
    // The list reads its current entry, so the number found has to be set before LoadCurrentSite.
    // The list stays on that entry afterwards.
    sites->NoObjet = no;
    std::unique_ptr<TObjPV> obj;
    const tErrorRec load = sites->LoadCurrentSite(obj);
    const auto* site = dynamic_cast<const TGeoSite*>(obj.get());
    if (!load.HasNoFatalError() || site == nullptr) return std::nullopt;
    return site->GetSourceName();
  };
  // The time shift shown here is the one the file had when loaded or last saved, from fLoaded, and
  // not the one being tried on the check page.
  const TMeteoDataPanel p = MeteoDataPanel(*fMeteo, Measured(), fLoaded.TimeShiftOn, fLoaded.TimeShift,
                                           ObjPVTypeDir(pvSite), listedSite);
  // Sets text and visibility together, so that a hidden label does not keep the text of the
  // previous file. An unknown name has no effect.
  const auto set = [this](const char* aName, const std::string& aText, bool aVisible = true) {
    if (auto* l = findChild<QLabel*>(QString::fromLatin1(aName))) {
      l->setText(QString::fromStdString(aText));
      l->setVisible(aVisible);
    }
  };
  const auto show = [this](const char* aName, bool aVisible) {
    if (auto* l = findChild<QLabel*>(QString::fromLatin1(aName))) l->setVisible(aVisible);
  };
  set("LatitudeVLabel", p.Latitude);
  set("LongitudeVLabel", p.Longitude);
  set("AltitudeVLabel", p.Altitude);
  set("TimeZoneVLabel", p.TimeZone);
  CountryEdit->setText(QString::fromStdString(fMeteo->SiteMet.Country));
  set("DataLabel", p.DataCaption, p.DataVisible && !p.DataCaption.empty());
  set("DataTypeLabel", p.DataType, !p.DataType.empty());
  set("RandomSeedLabel", p.RandomSeed, !p.RandomSeed.empty());
  show("Year1990Label", p.Year1990Visible);
  show("TimeShiftLabel", p.TimeShiftVisible);
  set("TimeShiftVLabel", p.TimeShift, p.TimeShiftVisible);
  set("TimeLabel", p.Time);
  set("BegHourVLabel", p.BegHour);
  set("EndHourVLabel", p.EndHour);
  show("SourceLabel", p.SourceVisible);
  show("FormatLabel", p.FormatVisible);
  set("FormatNameLabel", fMeteo->NomFormat, p.FormatVisible);
  show("DateTypeLabel", p.DateTypeVisible);
  set("DateTypeVLabel", p.DateType, p.DateTypeVisible);
  set("TimeReferenceVLabel", p.TimeReference);
  set("TimeStepVLabel", p.TimeStep);
  // One caption serves two values, the shift in hours and the one in minutes, so it shows as soon
  // as one of them does.
  show("TShiftImpLabel", p.HrShiftImpVisible || p.TShiftImpVisible);
  set("HrShiftImpVLabel", p.HrShiftImp, p.HrShiftImpVisible);
  set("TShiftImpVLabel", p.TShiftImp, p.TShiftImpVisible);
  show("SummarizationLabel", p.SummarizationVisible);
  set("SummarizationVLabel", p.Summarization, p.SummarizationVisible);
  show("UsedParamLabel", p.UsedParamVisible);
  // Runs over the fixed number of lines and not over the parameters present: the lines beyond
  // p.Params are emptied and hidden. With three parameters, Param4Label and those after it
  // disappear.
  for (size_t i = 0; i < kMeteoPanelParamLines; ++i) {
    const std::string name = "Param" + std::to_string(i + 1) + "Label";
    set(name.c_str(), i < p.Params.size() ? p.Params[i] : std::string(), p.UsedParamVisible && i < p.Params.size());
  }
  set("ExtTempLabel", p.ExtTemp, p.ExtTempVisible);
}

// Builds the dates group and the unit lists of both pages. The number of days and the dates are
// bound later, in RegisterPeriodAndUnits; the month is handled by hand, through the arrows and the
// edit's own signal.
void TMeteoTablesGraphsForm::BuildPeriodAndUnits(QVBoxLayout* aGraphsRight, QVBoxLayout* aTablesRight) {
  GraphDatesGroup = new QGroupBox(GraphsTab);
  GraphDatesGroup->setObjectName(QStringLiteral("GraphDatesGroup"));
  auto* g = new QGridLayout(GraphDatesGroup);
  const auto radio = [this](const char* aName) {
    auto* rb = new QRadioButton(GraphDatesGroup);
    rb->setObjectName(QString::fromLatin1(aName));
    return rb;
  };
  const auto check = [this](const char* aName) {
    auto* b = new QCheckBox(GraphDatesGroup);
    b->setObjectName(QString::fromLatin1(aName));
    return b;
  };
  const auto picker = [this](const char* aName) {
    auto* e = new QDateTimeEdit(GraphDatesGroup);
    e->setObjectName(QString::fromLatin1(aName));
    e->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    return e;
  };
  const auto arrows = [this](const char* aUp, const char* aDown, QToolButton*& bUp, QToolButton*& bDown) {
    bUp = new QToolButton(GraphDatesGroup);
    bUp->setObjectName(QString::fromLatin1(aUp));
    bUp->setArrowType(Qt::UpArrow);
    bDown = new QToolButton(GraphDatesGroup);
    bDown->setObjectName(QString::fromLatin1(aDown));
    bDown->setArrowType(Qt::DownArrow);
    auto* l = new QHBoxLayout;
    l->setSpacing(0);
    l->addWidget(bUp);
    l->addWidget(bDown);
    return l;
  };
  DatesFromToRButton = radio("DatesFromToRButton");
  DaysRButton = radio("DaysRButton");
  MonthRButton = radio("MonthRButton");
  DateDebPicker = picker("DateDebPicker");
  DateFinPicker = picker("DateFinPicker");
  DateBegCheckB = check("DateBegCheckB");
  DateEndCheckB = check("DateEndCheckB");
  auto* to = new QLabel(GraphDatesGroup);
  to->setObjectName(QStringLiteral("DatesToLabel"));
  g->addWidget(DatesFromToRButton, 0, 0);
  g->addWidget(DateBegCheckB, 0, 1);
  g->addWidget(DateDebPicker, 0, 2);
  g->addWidget(to, 0, 3);
  g->addWidget(DateEndCheckB, 0, 4);
  g->addWidget(DateFinPicker, 0, 5);
  NDaysEdit = new QLineEdit(GraphDatesGroup);
  NDaysEdit->setObjectName(QStringLiteral("NDaysEdit"));
  NDaysEdit->setMaximumWidth(40);
  const auto withArrows = [](QWidget* aEdit, QLayout* aArrows) {
    auto* l = new QHBoxLayout;
    l->addWidget(aEdit);
    l->addLayout(aArrows);
    l->addStretch(1);
    return l;
  };
  g->addWidget(DaysRButton, 1, 0);
  g->addLayout(withArrows(NDaysEdit, arrows("NDaysUpBtn", "NDaysDownBtn", NDaysUpBtn, NDaysDownBtn)), 1, 2);
  MonthEdit = new QLineEdit(GraphDatesGroup);
  MonthEdit->setObjectName(QStringLiteral("MonthEdit"));
  MonthEdit->setMaximumWidth(60);
  g->addWidget(MonthRButton, 2, 0);
  g->addLayout(withArrows(MonthEdit, arrows("MonthUpBtn", "MonthDownBtn", MonthUpBtn, MonthDownBtn)), 2, 2);
  g->setColumnStretch(6, 1);
  // Index 2 is just below the graph type, ahead of the plane and power tabs inserted there before.
  aGraphsRight->insertWidget(2, GraphDatesGroup);
  connect(MonthUpBtn, &QToolButton::clicked, this, [this] { OnMonthStep(1); });
  connect(MonthDownBtn, &QToolButton::clicked, this, [this] { OnMonthStep(-1); });
  connect(MonthEdit, &QLineEdit::editingFinished, this, &TMeteoTablesGraphsForm::OnMonthTyped);

  // Makes a titled box with a unit list in it. The list is handed back through bCombo, the box as
  // the result.
  const auto unitBox = [](QWidget* aPage, const char* aGroup, const char* aCombo, QComboBox*& bCombo) {
    auto* b = new QGroupBox(aPage);
    b->setObjectName(QString::fromLatin1(aGroup));
    bCombo = new QComboBox(b);
    bCombo->setObjectName(QString::fromLatin1(aCombo));
    (new QHBoxLayout(b))->addWidget(bCombo);
    return b;
  };
  // The units beside the values they apply to, in one row: below them the graphs page would pass a laptop's
  // screen.
  const auto besideValues = [this](QVBoxLayout* aRight, const char* aValues, QLayout* aUnits) {
    auto* values = findChild<QGroupBox*>(QString::fromLatin1(aValues));
    // The place is taken before the group is removed, as it has none afterwards; the new row with
    // the values and the units then goes to that same index.
    const int at = aRight->indexOf(values);
    aRight->removeWidget(values);
    auto* row = new QHBoxLayout;
    row->addWidget(values, 1);
    row->addLayout(aUnits, 1);
    aRight->insertLayout(at, row);
  };
  auto* grUnits = new QHBoxLayout;
  grUnits->addWidget(unitBox(GraphsTab, "GrIrrUnitsGrBox", "GrIrradUnitsCBox", GrIrradUnitsCBox));
  grUnits->addWidget(unitBox(GraphsTab, "GrEnUnitsGrBox", "GrEnUnitsCBox", GrEnUnitsCBox));
  besideValues(aGraphsRight, "GraphTypeValGroupB", grUnits);
  auto* tUnits = new QHBoxLayout;
  tUnits->addWidget(unitBox(TablesTab, "TIrrUnitsGrBox", "TIrradUnitsCBox", TIrradUnitsCBox));
  tUnits->addWidget(unitBox(TablesTab, "TEnUnitsGrBox", "TEnUnitsCBox", TEnUnitsCBox));
  besideValues(aTablesRight, "TableTypeValRGroupB", tUnits);
  // Energy units mean something for measured data alone, so their boxes are hidden for a weather
  // file, though they exist and are filled in both cases.
  for (const char* energy : {"GrEnUnitsGrBox", "TEnUnitsGrBox"})
    if (auto* b = findChild<QGroupBox*>(QString::fromLatin1(energy))) b->setVisible(Measured());
}

// Binds period and units to their controls. The three radio buttons share TypeDate: 1 for a period
// from date to date, 2 for a number of days, 3 for a month.
void TMeteoTablesGraphsForm::RegisterPeriodAndUnits() {
  TTransferController& tc = TransferController();
  tc.AddRecInt(kMetFilePeriodDatesId, 1, fPeriod.TypeDate, DatesFromToRButton);
  tc.AddRecInt(kMetFilePeriodDaysId, 2, fPeriod.TypeDate, DaysRButton);
  tc.AddRecInt(kMetFilePeriodMonthId, 3, fPeriod.TypeDate, MonthRButton);
  const TDate first = fMeteo ? fMeteo->DateDebF : kDefaultDate, last = fMeteo ? fMeteo->DateFinF : kDefaultDate;
  // The dates are bound only when a file is shown, since their limits and defaults are its first
  // and last day. LoadCurrent sets the defaults again for another file.
  if (fMeteo) {
    auto* deb = tc.AddRecDate(
        kMetFileDateBegId, [this] { return fPeriod.DateDebP; }, [this](TDate d) { fPeriod.DateDebP = d; }, DateDebPicker, first,
        last);
    tc.SetDefault(deb, DateBegCheckB, first);
    // The first date given back is a period from date to date.
    connect(DateBegCheckB, &QCheckBox::clicked, this, [this] {
      fPeriod.TypeDate = 1;
      Refresh();
    });
    auto* fin = tc.AddRecDate(
        kMetFileDateEndId, [this] { return fPeriod.DateFinP; }, [this](TDate d) { fPeriod.DateFinP = d; }, DateFinPicker, first,
        last);
    tc.SetDefault(fin, DateEndCheckB, last);
  }
  // The number of days is held between 1 and 15; the arrows change it in steps of 1.
  auto* days = tc.AddRecInt(kMetFileNDaysId, 1, 15, fPeriod.NDays, NDaysEdit);
  tc.AttachUpDown(days, NDaysUpBtn, NDaysDownBtn, 1.0, true);
  // The display units shared by every window.
  const auto unitBinding = [&tc](int aID, QComboBox* aCombo, bool aIrrad) {
    tc.AddRecEnum(
        aID,
        [aIrrad] { return GlobalUnits ? static_cast<int>(aIrrad ? GlobalUnits->IrradUnit : GlobalUnits->EnergyUnit) : 0; },
        [aIrrad](int v) {
          // The choice goes to the units shared by the program. The lists of both pages are bound
          // to the same two units, so a choice made on one page shows on the other after the next
          // store.
          if (GlobalUnits) (aIrrad ? GlobalUnits->IrradUnit : GlobalUnits->EnergyUnit) = static_cast<tUnitIdent>(v);
        },
        aCombo);
  };
  unitBinding(kMetFileGraphIrradUnitId, GrIrradUnitsCBox, true);
  unitBinding(kMetFileGraphEnergyUnitId, GrEnUnitsCBox, false);
  unitBinding(kMetFileTableIrradUnitId, TIrradUnitsCBox, true);
  unitBinding(kMetFileTableEnergyUnitId, TEnUnitsCBox, false);
}

// Follows a change that was read back. A new kind of period may call for other values, in which
// case the period is set again on them; Refresh then shows the result, whatever changed.
void TMeteoTablesGraphsForm::OnPeriodChanged() {
  TTransferController& tc = TransferController();
  if (fMeteo) {
    if (tc.HasVariableChanged(kMetFilePeriodDatesId) || tc.HasVariableChanged(kMetFilePeriodDaysId) ||
        tc.HasVariableChanged(kMetFilePeriodMonthId)) {
      // Dates and days are drawn from hourly values, a month's evolution from daily ones.
      if (MeteoPeriodOnKind(fPeriod)) MeteoPeriodOnValues(fPeriod, fMeteo->DateDebF, fMeteo->DateFinF);
    }
    // Typing a number of days selects the period by days, without a click on its radio button.
    if (tc.HasVariableChanged(kMetFileNDaysId)) fPeriod.TypeDate = 2;
  }
  Refresh();
}

// Moves the month shown by one. The sum is passed on without a limit, so it can be 0 for a step
// back from January or 13 for a step on from December; MeteoPeriodOnMonth receives it with the
// file's dates.
void TMeteoTablesGraphsForm::OnMonthStep(int aStep) {
  if (!fMeteo || (FormReady() && TransferController().RestoreVariables() != 0)) return;
  MeteoPeriodOnMonth(fPeriod, fPeriod.DateDebM.Month + aStep, fMeteo->DateDebF, fMeteo->DateFinF);
  Refresh();
}

// Takes a month typed by its three-letter name, in the language in use and whatever the capitals.
// Anything else is replaced by the current month's name. The year stays that of DateDebM: with
// July 15 shown, typing the name of March gives March 1 of the same year, which RefreshPeriod then
// brings within the file.
void TMeteoTablesGraphsForm::OnMonthTyped() {
  if (!fMeteo || fFilling) return;
  const QString typed = MonthEdit->text().trimmed();
  int month = 0;
  for (int mo = 1; mo <= 12 && month == 0; ++mo)
    if (typed.compare(QString::fromStdString(MonthName(mo, 3, true)), Qt::CaseInsensitive) == 0) month = mo;
  if (month == 0 || month == fPeriod.DateDebM.Month) {
    Refresh();  // the current month's name again
    return;
  }
  fPeriod.TypeDate = 3;
  fPeriod.DateDebM.Month = static_cast<uint8_t>(month);
  fPeriod.DateDebM.Day = 1;
  fPeriod.DateDebP = fPeriod.DateDebM;
  Refresh();
}

// Refills the unit lists when the kind of values has changed, as the units on offer depend on it:
// fUnitsAcc remembers the kind they were last filled for. This keeps the Refresh after a plain
// click from rebuilding them.
void TMeteoTablesGraphsForm::FillUnitCombos() {
  if (!GlobalUnits || fUnitsAcc == fPeriod.VarAccDisp) return;
  fUnitsAcc = fPeriod.VarAccDisp;
  const auto fill = [this](QComboBox* aCombo, tUnitVarType aKind, tUnitIdent& bUnit) {
    TUnitChooser ch;
    // SetCombo gives back the unit to use for these values, and it is stored in the program's
    // units at once: passing from hourly to monthly values can change the shared unit itself.
    bUnit = TUnits::SetCombo(&ch, nullptr, aKind, fPeriod.VarAccDisp, bUnit, 0, true);
    // Clearing and filling the list would otherwise pass for a choice made by the user.
    const QSignalBlocker block(aCombo);
    aCombo->clear();
    for (size_t i = 0; i < ch.Items.size() && i < ch.ItemUnits.size(); ++i)
      aCombo->addItem(QString::fromStdString(ch.Items[i]), static_cast<int>(ch.ItemUnits[i]));
    // If the unit is not in the list, findData gives -1 and nothing is selected.
    aCombo->setCurrentIndex(aCombo->findData(static_cast<int>(bUnit)));
  };
  for (QComboBox* c : {GrIrradUnitsCBox, TIrradUnitsCBox}) fill(c, tUnitVarType::vtIrrad, GlobalUnits->IrradUnit);
  for (QComboBox* c : {GrEnUnitsCBox, TEnUnitsCBox}) fill(c, tUnitVarType::vtEnergy, GlobalUnits->EnergyUnit);
}

// Brings the period into a state the page can show before the controls are written. It relies on a
// file being present, which Refresh has tested. It changes fPeriod as well as widgets, so it must
// run before StoreVariables.
void TMeteoTablesGraphsForm::RefreshPeriod() {
  TMeteo& m = *fMeteo;
  (void)TDateClamp(fPeriod.DateDebP, m.DateDebF, m.DateFinF);
  (void)TDateClamp(fPeriod.DateFinP, m.DateDebF, m.DateFinF);
  GraphDatesGroup->setVisible(fPeriod.VarAccDisp != vaMonth);
  // With monthly values the dates group is hidden and the period is from date to date, so that no
  // hidden choice of days or month remains in force.
  if (fPeriod.VarAccDisp == vaMonth) fPeriod.TypeDate = 1;
  // Days and months are offered for an hourly time evolution only.
  const bool daysOffered = fPeriod.VarAccDisp == vaHour && fPeriod.TypeGraphique == 1;
  SetControlsVisible({DaysRButton, NDaysEdit, NDaysUpBtn, NDaysDownBtn, MonthEdit, MonthUpBtn, MonthDownBtn},
                     daysOffered);
  // A period by days cannot stay when days are not on offer; it becomes one from date to date with
  // the same dates.
  if (!daysOffered && fPeriod.TypeDate == 2) fPeriod.TypeDate = 1;
  // The month shown follows the start of the period, so a change of dates also moves the starting
  // point of the month arrows.
  fPeriod.DateDebM = fPeriod.DateDebP;
  MonthEdit->setText(QString::fromStdString(MonthName(fPeriod.DateDebM.Month, 3, true)));
  FillUnitCombos();
}

// The dialog works on the site inside the file itself, passed by reference, which is why the panel
// is filled again afterwards.
void TMeteoTablesGraphsForm::OnClickViewSites() {
  if (!fMeteo || (FormReady() && TransferController().RestoreVariables() != 0)) return;
  ViewSite(fMeteo->SiteMet);
  StoreDataCharacteristics();
}

// Writes the file's site to the workspace as a site of its own. A free name goes through the save
// dialog. A name already taken is first asked about: yes writes over it directly, no leads to the
// save dialog, where another name can be given. No site from ExportSiteMetSecurely ends the method
// quietly.
void TMeteoTablesGraphsForm::OnClickExportSite() {
  if (!fMeteo) return;
  std::unique_ptr<TGeoSite> site = fMeteo->ExportSiteMetSecurely(true);
  if (!site) return;
  const std::filesystem::path target = std::filesystem::path(ObjPVTypeDir(pvSite)) / site->NomF;
  bool saved = false;
  std::error_code ec;
  if (std::filesystem::exists(target, ec)) {
    const QString question = UiText("TheGeographicalSiteFile", toCapital) + QStringLiteral(" \"") +
                             QString::fromStdString(site->NomF) + QStringLiteral("\" ") + UiText("AlreadyExists") +
                             QStringLiteral(", \n\n") + UiText("DoYoWantToOverwriteIt");
    if (Ask(UiText("WritingFile"), question)) {
      const tErrorRec rec = site->WriteObj(target.string());
      // Anything below a serious error counts as written; the dialog path has its own answer and
      // does not pass here.
      saved = rec.GetSeverity() < esSerious;
      if (!saved) Tell(UiText("Error"), QString::fromStdString(rec.EMessage));
    } else {
      saved = SaveSiteAs(*site);
    }
  } else {
    saved = SaveSiteAs(*site);
  }
  if (saved) {
    Tell(UiText("Information", toCapital),
         QString::fromStdString(T("GeoSiteXXisNowSavedInDB", {site->NomF})));
    // The site written is one of the site list, the last one used when the window goes.
    if (auto* sites = DatabaseListOfType(pvSite)) {
      const int no = sites->AddFromNomFich(site->NomF);
      // The number is kept for the destructor, which writes it to the settings. Setting it in
      // InitVar here would be undone when the window closes.
      if (no > 0) fNoLastSite = no;
    }
    fLastRegion = rnCountries;
  }
  Refresh();
}

// Prints the report of the file. The page's choices are copied first and then partly replaced, so
// the report covers the file's variables and not just those ticked. The replaced values do not
// last, since GetPlotParams fills them again before the next graph or table.
void TMeteoTablesGraphsForm::OnClickPrint() {
  if (!fMeteo) return;
  if (FormReady() && TransferController().RestoreVariables() != 0) return;
  TMeteo& m = *fMeteo;
  std::unique_ptr<IPrintable> printable = MakeObjectPrint(m);
  if (!printable) return;
  TPrintOptions options = printable->GetPrintOptions();
  options.Exclude(TPrintOption::proMetSiteName).Exclude(TPrintOption::proMetHourTable);
  if (m.isSynthetic()) options.Exclude(TPrintOption::proMetMonthTable);
  // Declared after printable, so it is destroyed before it: the print holds a bare pointer to that
  // object.
  TPrint print(m.NomF, "");
  print.SetPrintObject(printable.get(), options);
  // The report draws every variable of the file as daily irradiations over the whole data.
  GetPlotParams();
  TMeteoPlotParams& p = m.PlotParams;
  p.NVarAff = 0;
  p.VarIDAff.fill(viNone);
  if (m.VarMeteo) {
    for (TVarSimul* v : *m.VarMeteo) {
      // The measuring time is not a quantity to draw, and the list ends at fourteen variables. The
      // counter is raised before it is used as an index, so the entries fill places 1 to 14 and
      // place 0 stays viNone.
      if (v == nullptr || v->VarIdent == viTMeas || p.NVarAff >= 14) continue;
      p.VarIDAff[++p.NVarAff] = v->VarIdent;
    }
  }
  p.VarTypeLeft = tUnitVarType::vtIrrad;
  p.UnitPlot = uikWh_m2;
  p.TypeGraphique = 1;
  try {
    RunPreview(print);
  } catch (const std::exception& e) {
    // Told, not thrown on: the window stays usable.
    const std::string text = std::string("PrintPreviewForm: ") + e.what();
    WriteLogMsg(text, "TMeteoTablesGraphsForm", "OnClickPrint", ltErr);
    Tell(UiText("Warning", toCapital), QString::fromStdString(text));
  }
}

// Makes the controls for measured data in either kind of window and then hides those that do not
// apply. The rest of the code can therefore use the pointers without asking which kind of file is
// shown.
void TMeteoTablesGraphsForm::BuildMeasuredControls() {
  const auto listGroup = [this](QWidget* aPage, const char* aGroup, const char* aList) {
    auto* g = new QGroupBox(aPage);
    g->setObjectName(QString::fromLatin1(aGroup));
    auto* l = new QListWidget(g);
    l->setObjectName(QString::fromLatin1(aList));
    l->setSelectionMode(QAbstractItemView::MultiSelection);
    (new QVBoxLayout(g))->addWidget(l);
    // The list goes in beside the group of boxes, at index 1; as one of the two is hidden, they
    // appear in the same place.
    if (auto* h = qobject_cast<QHBoxLayout*>(aPage->layout())) h->insertWidget(1, g);
    return std::pair{g, l};
  };
  std::tie(DataMesGrVarGroupB, DataMesGrListB) = listGroup(GraphsTab, "DataMesGrVarGroupB", "DataMesGrListB");
  std::tie(DataMesTabVarGroupB, DataMesTabListB) = listGroup(TablesTab, "DataMesTabVarGroupB", "DataMesTabListB");
  connect(DataMesGrListB, &QListWidget::itemClicked, this,
          [this](QListWidgetItem* aItem) { OnClickChoixVariablesGr(DataMesGrListB->row(aItem)); });
  connect(DataMesTabListB, &QListWidget::itemClicked, this,
          [this](QListWidgetItem* aItem) { OnClickChoixVariablesTab(DataMesTabListB->row(aItem)); });
  ElimCheckB = new QCheckBox(TablesTab);
  ElimCheckB->setObjectName(QStringLiteral("ElimCheckB"));

  DMPageControl = new QTabWidget(GraphsTab);
  DMPageControl->setObjectName(QStringLiteral("DMPageControl"));
  auto* orient = new QWidget(DMPageControl);
  orient->setObjectName(QStringLiteral("DMOrientationTab"));
  auto* ol = new QGridLayout(orient);
  const auto edit = [](QWidget* aParent, const char* aName) {
    auto* e = new QLineEdit(aParent);
    e->setObjectName(QString::fromLatin1(aName));
    e->setMaximumWidth(70);
    return e;
  };
  DMArrayTiltEdit = edit(orient, "DMArrayTiltEdit");
  DMArrayAzimEdit = edit(orient, "DMArrayAzimEdit");
  AddRow(ol, 0, "PlaneTilt", DMArrayTiltEdit, uiDeg, QStringLiteral("DMArrayTiltEdit"));
  AddRow(ol, 1, "PlaneAzimut", DMArrayAzimEdit, uiDeg, QStringLiteral("DMArrayAzimEdit"));
  auto* pnom = new QWidget(DMPageControl);
  pnom->setObjectName(QStringLiteral("DMPNomTab"));
  auto* pl = new QGridLayout(pnom);
  PNomArrayEdit = edit(pnom, "PNomArrayEdit");
  AddRow(pl, 0, "PnomSTC", PNomArrayEdit, {}, QStringLiteral("PNomArrayEdit"));
  WattRadioB = new QRadioButton(pnom);
  WattRadioB->setObjectName(QStringLiteral("WattRadioB"));
  kWattRadioB = new QRadioButton(pnom);
  kWattRadioB->setObjectName(QStringLiteral("kWattRadioB"));
  auto* units = new QHBoxLayout;
  units->addWidget(WattRadioB);
  units->addWidget(kWattRadioB);
  pl->addLayout(units, 0, 2);
  PMaxArrayLabel = new QLabel(pnom);
  PMaxArrayLabel->setObjectName(QStringLiteral("PMaxArrayLabel"));
  pl->addWidget(PMaxArrayLabel, 1, 0, 1, 3);
  DMPageControl->addTab(orient, QString());
  DMPageControl->addTab(pnom, QString());
  const bool measured = Measured();
  MeteoGrVarGroupB->setVisible(!measured);
  MeteoTabVarGroupB->setVisible(!measured);
  DataMesGrVarGroupB->setVisible(measured);
  DataMesTabVarGroupB->setVisible(measured);
  // The elimination box and the plane and power tabs depend on the file and on the graph chosen;
  // RefreshMeasured shows them when they apply.
  ElimCheckB->setVisible(false);
  DMPageControl->setVisible(false);
}

// Fills both lists from the variables of the file and forgets the former choice, as another file
// may hold other variables. With no data the lists are left empty.
void TMeteoTablesGraphsForm::FillMeasuredLists() {
  const QSignalBlocker blockGr(DataMesGrListB);
  const QSignalBlocker blockTab(DataMesTabListB);
  DataMesGrListB->clear();
  DataMesTabListB->clear();
  fGrItems.clear();
  fTabItems.clear();
  fMesGrShown.clear();
  fMesTabShown.clear();
  if (!fMeteo || !fMeteo->VarMeteo) return;
  const auto fill = [](QListWidget* aList, std::vector<TVarIdent>& bItems, const TVarStrings& aStrings) {
    for (const TVarStringItem& it : aStrings) {
      auto* item = new QListWidgetItem(QString::fromStdString(it.Text), aList);
      item->setData(Qt::UserRole, static_cast<int>(it.Object));
      // The heading of the special graphs is never chosen.
      if (it.Object == viM_Graph) item->setFlags(item->flags() & ~Qt::ItemIsSelectable);
      // The heading is added like the others: a row of the list must be the same index in bItems,
      // because the click handlers go from one to the other by number.
      bItems.push_back(it.Object);
    }
  };
  TVarStrings strings;
  fMeteo->VarMeteo->FillListeVar(strings, viNone, false, true, false);
  fill(DataMesGrListB, fGrItems, strings);
  fMeteo->VarMeteo->FillListeVar(strings, viNone, false, false, true);
  fill(DataMesTabListB, fTabItems, strings);
}

// Handles a click in the list of graph variables. The list has already changed its selection, but
// whether the choice is allowed is decided by MeasuredGraphListClick, which corrects both the
// selection and fMesGrShown; the result is then written back to the list.
void TMeteoTablesGraphsForm::OnClickChoixVariablesGr(int aRow) {
  if (!fMeteo || aRow < 0 || aRow >= std::ssize(fGrItems)) return;
  if (FormReady() && TransferController().RestoreVariables() != 0) return;
  std::vector<bool> selected(fGrItems.size());
  for (int i = 0; i < DataMesGrListB->count(); ++i) selected[static_cast<size_t>(i)] = DataMesGrListB->item(i)->isSelected();
  const TMeasuredGraphClick r = MeasuredGraphListClick(fGrItems, selected, fMesGrShown, aRow);
  {
    // The selection is set row by row, and no signal of the list should come from these half-way
    // states.
    const QSignalBlocker block(DataMesGrListB);
    for (int i = 0; i < DataMesGrListB->count(); ++i) DataMesGrListB->item(i)->setSelected(selected[static_cast<size_t>(i)]);
  }
  if (r.KindRefused) Tell(QStringLiteral("Error"), UiText("LimitDataKinds"));
  // A special graph has its own period. It is the sole or first variable chosen at this point, so
  // fMesGrShown is expected to hold it at the front.
  if (r.SpecialChosen) MeasuredSpecialPeriod(fPeriod, fMesGrShown.front(), fMeteo->DateDebF, fMeteo->DateFinF);
  Refresh();
}

// Handles a click in the list of table columns. When a new column pushes another out,
// MeasuredTableClick names the dropped variable and its row is deselected, so that the list keeps
// showing the columns the table will have.
void TMeteoTablesGraphsForm::OnClickChoixVariablesTab(int aRow) {
  if (!fMeteo || aRow < 0 || aRow >= std::ssize(fTabItems)) return;
  if (FormReady() && TransferController().RestoreVariables() != 0) return;
  const bool selected = DataMesTabListB->item(aRow)->isSelected();
  const TVarIdent dropped = MeasuredTableClick(fMesTabShown, fTabItems[static_cast<size_t>(aRow)], selected);
  if (dropped != viNone) {
    const auto it = std::find(fTabItems.begin(), fTabItems.end(), dropped);
    const QSignalBlocker block(DataMesTabListB);
    if (it != fTabItems.end()) DataMesTabListB->item(static_cast<int>(it - fTabItems.begin()))->setSelected(false);
  }
  Refresh();
}

// Adds what is particular to measured data to what Refresh has set. It must come after the common
// part, since it extends the text of the warning label and sets both buttons by its own rules.
void TMeteoTablesGraphsForm::RefreshMeasured() {
  TMeteo& m = *fMeteo;
  const bool elim = m.isDataMeasElim();
  ElimCheckB->setVisible(elim);
  ElimHelpBtn->setVisible(elim);
  if (elim && (fEffectElim & 1) == 0 && !fTabItems.empty() && fTabItems.back() == viFlags) {
    // Without eliminations the flags column has nothing to say.
    const QSignalBlocker block(DataMesTabListB);
    DataMesTabListB->item(static_cast<int>(fTabItems.size()) - 1)->setSelected(false);
    std::erase(fMesTabShown, viFlags);
    // Refresh worked out the shown variables before the flags column was taken away, so on the
    // tables page they are worked out again.
    if (!GraphsShown()) fShown = MeasuredShownVars(fTabItems, fMesTabShown);
  }
  const TVarIdent first = fMesGrShown.empty() ? viNone : fMesGrShown.front();
  const bool normalised = MeasuredNormalisedGraph(first);
  const bool powerDefined = m.PNomChamp > 1e-9;
  // A plane counts as defined once its tilt or its azimuth is not zero. A horizontal plane facing
  // azimuth 0 is therefore taken as not yet given.
  const bool orientDefined = m.InclPlan > 1e-9 || m.AzimPlan != 0.0;
  DMPageControl->setVisible(normalised);
  // Normalised graphs need the plane and the power. One request is made at a time, the plane
  // first, and it is added under any warning already there; trimmed removes the leading line feed
  // when there was none.
  if (normalised && fMesGrShown.size() <= 3) {
    QString text = GraphWarningLabel->text();
    // A line feed alone: the label breaks its lines at it, a carriage return would add nothing.
    if (!orientDefined) text += QStringLiteral("\n") + UiText("PleaseDefineOrientation");
    else if (!powerDefined) text += QStringLiteral("\n") + UiText("PleaseDefinePower");
    GraphWarningLabel->setText(text.trimmed());
    GraphWarningLabel->setVisible(!GraphWarningLabel->text().isEmpty());
  }
  // Some variable must be chosen, and a normalised graph also needs plane and power. The same
  // result colours the title of the list, red while something is missing.
  const bool graphOk = !fMesGrShown.empty() && (!normalised || (orientDefined && powerDefined));
  GraphBtn->setEnabled(graphOk);
  TablesBtn->setEnabled(!fMesTabShown.empty());
  const auto title = [](QGroupBox* aGroup, bool aOk) {
    aGroup->setTitle(aOk ? UiText("Variables") : UiText("ChooseVariables"));
    aGroup->setStyleSheet(aOk ? QString() : QStringLiteral("QGroupBox { color: #ff0000 }"));
  };
  title(DataMesGrVarGroupB, graphOk);
  title(DataMesTabVarGroupB, !fMesTabShown.empty());
  if (auto* g = findChild<QGroupBox*>(QStringLiteral("GraphTypeGroupB"))) g->setVisible(!MeasuredSpecialGraph(first));
  QString pmax;
  // The peak is worked out when a graph or a table is opened; until then it is 0 and the line
  // stays empty. It is held in kilowatts, so 4.25 is shown as 4250 when watts are chosen.
  if (fPMaxChamp != 0.0) {
    pmax = fUnitPNom == 1 ? QString::fromStdString(T("DamPMaxArray", {ReStrCompact(fPMaxChamp * 1000.0, 0),
                                                                        TUnits::UName(uiW)}))
                          : QString::fromStdString(T("DamPMaxArray", {ReStrCompact(fPMaxChamp, 1), TUnits::UName(uikW)}));
  }
  PMaxArrayLabel->setText(pmax);
}


// Gives the texts in the current language. It closes with a Refresh because several texts are
// composed from the state, such as warnings, month name and time shifts, and would otherwise stay
// in the former language.
void TMeteoTablesGraphsForm::SetTextLanguage() {
  TFormAnc::SetTextLanguage();
  setWindowTitle(UiText(Measured() ? "DataTableGraph" : "MeteoTableGraph", toCapital));
  const auto label = [this](const char* aName, const char* aKey) {
    if (auto* l = findChild<QLabel*>(QString::fromLatin1(aName))) l->setText(UiText(aKey));
  };
  DMPageControl->setTabText(0, UiText("Orientation", toCapital));
  DMPageControl->setTabText(1, UiText("ArrayNomPower"));
  WattRadioB->setText(QString::fromStdString(TUnits::UName(uiWp)));
  kWattRadioB->setText(QString::fromStdString(TUnits::UName(uikWp)));
  ElimCheckB->setText(UiText("TakeElimIntoAccount"));
  MeteoGrVarGroupB->setTitle(UiText("Variables"));
  MeteoTabVarGroupB->setTitle(UiText("Variables"));
  const std::pair<const char*, const char*> panelTexts[] = {
      {"BegHourLabel", "BeginningDate"},    {"EndHourLabel", "EndDate"},
      {"Year1990Label", "Year1990"},        {"SourceLabel", "Name"},
      {"FormatLabel", "Format"},            {"DateTypeLabel", "DateType"},
      {"TimeReferenceLabel", "TimeRef"},    {"SummarizationLabel", "Summarization"},
      {"UsedParamLabel", "UsedParameterSF"}};
  for (const auto& [name, key] : panelTexts) label(name, key);
  for (const auto& [name, key] : {std::pair{"TimeShiftLabel", "TimeShift"},
                                  std::pair{"SourceFileLabel", "SourceFile"}, std::pair{"TimeStepLabel", "TimeStep"},
                                  std::pair{"TShiftImpLabel", "TimeShift"}})
    if (auto* l = findChild<QLabel*>(QString::fromLatin1(name))) l->setText(UiText(key, toCapital));
  MetSiteGroupB->setTitle(UiText("SiteIncluded"));
  if (auto* l = findChild<QLabel*>(QStringLiteral("DataDisplayLabel"))) l->setText(UiText("DataDisplayVerification"));
  MetSiteOpenBtn->setText(UiText("MeteoSiteOpen"));
  MetSiteExportBtn->setText(UiText("MeteoSiteExport"));
  GraphDatesGroup->setTitle(UiText("GraphDates"));
  DatesFromToRButton->setText(UiText("From_Masc", toCapital));
  DaysRButton->setText(UiText("Days", toCapital));
  MonthRButton->setText(UiText("Month", toCapital));
  label("DatesToLabel", "ToDate");
  for (const char* g : {"GrIrrUnitsGrBox", "TIrrUnitsGrBox"})
    if (auto* b = findChild<QGroupBox*>(QString::fromLatin1(g))) b->setTitle(UiText("IrradiationUnits"));
  for (const char* g : {"GrEnUnitsGrBox", "TEnUnitsGrBox"})
    if (auto* b = findChild<QGroupBox*>(QString::fromLatin1(g))) b->setTitle(UiText("EnergyUnits"));
  SourceAndDataPanel->setTitle(UiText("DataCharacteristics"));
  for (int n = 0; n < 14; ++n) {
    QString text = UiText(kMeteoFileVarKeys[n]);
    // Index 6 is the clearness index, whose symbol is added after its name.
    if (n == 6) text += QStringLiteral(" Kt");
    GraphBoxes[static_cast<size_t>(n)]->setText(text);
    TableBoxes[static_cast<size_t>(n)]->setText(text);
  }
  for (QRadioButton* rb : {GraphHourlyRB, TableHourlyRB}) rb->setText(UiText("Hourly", toCapital));
  for (QRadioButton* rb : {GraphDailyRB, TableDailyRB}) rb->setText(UiText("Daily", toCapital));
  for (QRadioButton* rb : {GraphMonthlyRB, TableMonthlyRB}) rb->setText(UiText("Monthly", toCapital));
  // The indices follow the order in which the constructor adds the pages.
  PageControl->setTabText(0, UiText("Graphs"));
  PageControl->setTabText(1, UiText("Tables"));
  // "CheckDataQualityTab" is the wording the messages use to send the user here ("Check data quality" tab, with
  // its quotes): the tab itself takes the page's plain name.
  PageControl->setTabText(2, UiText("CheckDataQuality"));
  GraphBtn->setText(UiText("ShowGraph"));
  GraphTypeTimeEvolRB->setText(UiText("GraphTimeBased"));
  GraphTypeHistogramRB->setText(UiText("Histogram"));
  GraphTypeSortedValRB->setText(UiText("GraphSortedValues"));
  AccumGroupB->setTitle(UiText("Accumulation"));
  for (const char* g : {"GraphTypeValGroupB", "TableTypeValRGroupB"})
    if (auto* box = findChild<QGroupBox*>(QLatin1String(g))) box->setTitle(UiText("Values", toCapital));
  AccumTimeRB->setText(UiText("Time", toCapital));
  AccumEnergyRB->setText(UiText("Energy", toCapital));
  if (auto* g = findChild<QGroupBox*>(QStringLiteral("GraphTypeGroupB"))) g->setTitle(UiText("GraphType"));
  TablesBtn->setText(UiText("ShowTable"));
  TimeShiftCheckB->setText(UiText("ApplyTimeShift"));
  TimeShiftULabel->setText(QString::fromStdString(TUnits::UName(uiMin)));
  const std::array<const char*, 3> graphKeys = {"DataQualHrlyKt", "DataQualBestClearDay", "DataQualBestDaysKtcs"};
  for (size_t i = 0; i < graphKeys.size(); ++i) CheckGraphBtn[i]->setText(UiText(graphKeys[i], toCapital));
  ClearSkyCorrBtn->setText(UiText("ClearSkyCorrection", toCapital));
  // Its Close from the window's own text, with a capital as the row's other buttons.
  CloseBtn->setText(UiText("Close", toCapital));
  Refresh();
}

// The help page is set before the key is handled, so a help key opens the page for the tab in
// view, even after a graph has set another one.
void TMeteoTablesGraphsForm::keyPressEvent(QKeyEvent* aEvent) {
  SetHelpScreen(PageControl->currentWidget() == CheckTab ? 353 : Measured() ? 77 : 94);
  TFormAnc::keyPressEvent(aEvent);
}

// Decides between the two sets of choices: it is false on the check page as well, which is then
// treated like the tables page.
bool TMeteoTablesGraphsForm::GraphsShown() const { return PageControl->currentWidget() == GraphsTab; }

// Reads file number fNo and sets the window's state from it. What belongs to the former file goes
// first, the plot before the file it was made on. If nothing can be read, fMeteo stays null and
// Refresh disables the window's controls. Unsaved changes are not asked about here; callers see to
// that beforehand.
void TMeteoTablesGraphsForm::LoadCurrent() {
  DropTimeShiftPlot();
  fMeteo.reset();
  fHoursCorrected = false;
  fCheck.Invalidate();
  // A new number for each load, so that the check does not take the new file for the one it has
  // already examined.
  ++fGeneration;
  // Brings the number back into the list: 0 when there are no files, else 1 for a number out of
  // range.
  if (fNo < 1 || fNo > static_cast<int>(fFiles.size())) fNo = fFiles.empty() ? 0 : 1;
  if (fNo > 0) {
    std::unique_ptr<TObjPV> obj;
    const tErrorRec rec = ReadObjetPV(Measured() ? pvDataMeas : pvMeteo, fFiles[static_cast<size_t>(fNo - 1)], obj);
    if (auto* m = dynamic_cast<TMeteo*>(obj.get())) {
      (void)obj.release();
      // Ownership passes from the general object to fMeteo. The release above happens only after
      // the cast succeeded; an object of another type stays with obj and is freed by it.
      fMeteo.reset(m);
    } else if (Tell) {
      Tell(UiText("Error"), QString::fromStdString(rec.EMessage));
    }
  }
  {
    // Setting the list would otherwise call ChooseFile. With no file the index becomes -1, and
    // nothing is selected.
    const QSignalBlocker block(MeteoFileCBox);
    MeteoFileCBox->setCurrentIndex(fNo - 1);
  }
  if (!fMeteo) {
    Refresh();
    return;
  }
  RememberCurrentFile();
  // A file with a time shift opens with the correction on. This comes before fLoaded is taken, so
  // it does not count as a change made by the user.
  fMeteo->SetTimeShiftUsed(fMeteo->TimeShift != 0);
  // The reference for later: OfferSave compares the file with this state to find what the user
  // changed.
  fLoaded = MeteoFileState(*fMeteo);
  fShiftRule.Load(fLoaded.TimeShiftOn, fLoaded.TimeShift);
  StoreDataCharacteristics();
  if (fPeriodSet) {
    // The plot state lives as long as the window: another file keeps the graph and its values, its dates within it.
    MeteoPeriodOnNewFile(fPeriod, fMeteo->DateDebF, fMeteo->DateFinF);
  } else {
    fPeriod = TMeteoPeriod{};
    fPeriod.DateDebP = fPeriod.DateDebM = fMeteo->DateDebF;
    fPeriod.DateFinP = fMeteo->DateFinF;
    // The hourly values the window opens on come over a number of days, as a click on Hourly gives them: over the
    // whole file they would be drawn as daily sums under the hourly choice.
    MeteoPeriodOnValues(fPeriod, fMeteo->DateDebF, fMeteo->DateFinF);
    fPeriodSet = true;
  }
  fMeteo->CheckVarAvailable(1);
  // The ticks start from what the file has available, after CheckVarAvailable has looked through
  // it.
  fChecked = fMeteo->PlotParams.VarChecked;
  fPMaxChamp = 0.0;
  if (Measured()) FillMeasuredLists();
  // The default dates follow the file shown.
  TTransferController& tc = TransferController();
  // For the first file this runs inside the constructor, before the date bindings exist;
  // RegisterPeriodAndUnits then gives them the same defaults itself.
  tc.SetDefault(tc.GetTransferControl(kMetFileDateBegId), DateBegCheckB, fMeteo->DateDebF);
  tc.SetDefault(tc.GetTransferControl(kMetFileDateEndId), DateEndCheckB, fMeteo->DateFinF);
  // The edits are written under fFilling so that their handlers do not take the file's own texts
  // for typed ones.
  fFilling = true;
  SiteMEdit->setText(QString::fromStdString(fMeteo->SiteM));
  SourceMEdit->setText(QString::fromStdString(fMeteo->SourceM));
  KindMEdit->setText(QString::fromStdString(fMeteo->TypeM));
  fFilling = false;
  fCheckRec = fCheck.Check(*fMeteo, fGeneration, fLoaded.TimeShift);
  {
    const QSignalBlocker block(PageControl);
    // A file whose check gives a warning or worse opens on the check page, any other on the graphs
    // page. The blocked signal avoids a Refresh here, as one follows anyway.
    PageControl->setCurrentWidget(fCheckRec.GetSeverity() >= esWarning ? CheckTab : GraphsTab);
  }
  Refresh();
}

// Keeps the file as the one used last. What is stored is its number in the database list, not fNo,
// which counts in this window's own files; Run turns it back into a path.
void TMeteoTablesGraphsForm::RememberCurrentFile() {
  if (!InitVar || fNo < 1 || fNo > static_cast<int>(fFiles.size())) return;
  TListeObjetsPV* list = DatabaseListOfType(Measured() ? pvDataMeas : pvMeteo);
  if (list == nullptr) return;
  const std::filesystem::path file = fFiles[static_cast<size_t>(fNo - 1)];
  const int no = list->NoObjetFich(file.filename().string());
  std::error_code ec;
  // A file of the same name elsewhere is not the list's.
  if (no > 0 && std::filesystem::equivalent(list->FullPath(no), file, ec))
    (Measured() ? InitVar->LastMeasData : InitVar->LastMeteo) = no;
}

// Goes to another file unless the user steps back from the save dialog. In that case the list is
// put back on the file still shown, with its signal blocked so that this method is not called
// again.
void TMeteoTablesGraphsForm::ChooseFile(int aNo) {
  if (aNo == fNo && fMeteo) return;
  if (!OfferSave()) {
    const QSignalBlocker block(MeteoFileCBox);
    MeteoFileCBox->setCurrentIndex(fNo - 1);
    return;
  }
  fNo = aNo;
  LoadCurrent();
}

// Writes the whole state to the widgets and corrects the state where its parts do not agree. It is
// called after each change, so it must give the same result when called twice. The order matters:
// shown variables, then period, then time shift and check, then what measured data add, and the
// bound edits last.
void TMeteoTablesGraphsForm::Refresh(TTimeShiftSender aSender) {
  WriteLogMsg("ActualSender = " + ActualSenderStr().toStdString(), "TMeteoTablesGraphsForm", "StoreVariables IN", ltDev);
  const bool has = fMeteo != nullptr;
  // The files shown are those the caller gives, the user's folder of the kind by default, never the read-only
  // database's: each may be deleted.
  for (QWidget* w : std::initializer_list<QWidget*>{PageControl, SaveBtn, MetDeleteBtn, SiteMEdit, SourceMEdit,
                                                   KindMEdit})
    w->setEnabled(has);
  // Without a file the controls have just been disabled and nothing below could be worked out.
  if (!has) return;
  TMeteo& m = *fMeteo;
  // Until this is reset at the end, the signals caused by writing to the widgets are ignored by
  // the handlers that test it.
  fFilling = true;
  // The whole source name when it fits in its label, else the file name alone (the whole one in the hint).
  const QString source = QString::fromStdString(m.NomFSource);
  // Measures the text in the label's own font. A long path is cut to its file name, for instance
  // "C:/data/in.csv" to "in.csv".
  const bool fits = SourceNameLabel->fontMetrics().horizontalAdvance(source) < SourceNameLabel->width();
  SourceNameLabel->setText(fits ? source : QFileInfo(source).fileName());
  SourceNameLabel->setToolTip(QString::fromStdString(m.NomFSource));
  // The ticks common to both pages, with the boxes of the variables the file lacks disabled.
  for (int n = 1; n <= 14; ++n) {
    const TVarIdent v = kMeteoPlotVarIdents[static_cast<size_t>(n - 1)];
    // Derived variables, which need not be in the file, can be ticked at any time; the others need
    // to be among the file's data.
    const bool enabled = !MeteoPlotVarNeedsFile(v) || (m.VarMeteo && m.VarMeteo->Contains(v));
    // The measured plane irradiance and array temperature are offered only for a file that measured them.
    const bool offered = v == viTArrMes ? m.isTempArrayMeasured() : v == viGlPMeas ? m.isPOAMeasured() : true;
    for (QCheckBox* b : {GraphBoxes[static_cast<size_t>(n - 1)], TableBoxes[static_cast<size_t>(n - 1)]}) {
      b->setChecked(fChecked[static_cast<size_t>(n)]);
      b->setEnabled(enabled);
      b->setVisible(offered);
    }
  }
  // The variables for the page in view, in the order the graph or the table takes them: from the
  // ticks for weather files, from the two lists for measured data.
  fShown = !Measured()     ? MeteoShownVars(fChecked, GraphsShown())
           : GraphsShown() ? fMesGrShown
                           : MeasuredShownVars(fTabItems, fMesTabShown);
  const TMeteoGraphWarning w = MeteoGraphWarning(static_cast<int>(fShown.size()));
  GraphWarningLabel->setText(w.Key.empty() ? QString() : UiText(w.Key));
  // The warning stands on the light blue of the program's notice panels.
  GraphWarningLabel->setStyleSheet(QStringLiteral("color: #%1; background-color: #DEE8F8")
                                       .arg(w.Color, 6, 16, QLatin1Char('0')));
  GraphWarningLabel->setVisible(!w.Key.empty());
  // No variable shown is no graph and no table to open: both buttons wait for one (an empty window otherwise).
  GraphBtn->setEnabled(w.GraphEnabled && !fShown.empty());
  TablesBtn->setEnabled(!fShown.empty());
  for (auto [h, d, mo] : {std::tuple{GraphHourlyRB, GraphDailyRB, GraphMonthlyRB},
                          std::tuple{TableHourlyRB, TableDailyRB, TableMonthlyRB}}) {
    h->setChecked(fPeriod.VarAccDisp == vaHour);
    d->setChecked(fPeriod.VarAccDisp == vaDay);
    mo->setChecked(fPeriod.VarAccDisp == vaMonth);
  }
  GraphTypeTimeEvolRB->setChecked(fPeriod.TypeGraphique == 1);
  GraphTypeHistogramRB->setChecked(fPeriod.TypeGraphique == 2);
  GraphTypeSortedValRB->setChecked(fPeriod.TypeGraphique == 3);
  AccumTimeRB->setChecked(fTypeAccum == 1);
  AccumEnergyRB->setChecked(fTypeAccum == 2);
  // Histograms and sorted values only; a special graph of measured data has its own axes.
  const bool special = Measured() && !fMesGrShown.empty() && MeasuredSpecialGraph(fMesGrShown.front());
  AccumGroupB->setVisible((fPeriod.TypeGraphique == 2 || fPeriod.TypeGraphique == 3) && !special);
  // Monthly values are offered for time evolutions only.
  GraphMonthlyRB->setVisible(fPeriod.TypeGraphique == 1);
  RefreshPeriod();

  // The plane is the graphs' own choice (a graph on a tilted plane asks for one): only a change made since the
  // last refresh counts as a change of the file at closing.
  fLoaded.InclPlan = m.InclPlan;
  fLoaded.AzimPlan = m.AzimPlan;
  // A special graph of the check page counts only while it is being drawn.
  fTypeGraphSpec = 0;
  // The time shift follows the correction box; the check runs again only when the shift changed.
  int shift = m.TimeShift;
  // The rule may change the shift, through the copy, according to the correction box and to who
  // changed it: a typed shift, a ticked box and a plain refresh are told apart by the sender.
  fShiftRule.Apply(m.GetTimeShiftUsed(), aSender, shift);
  m.TimeShift = shift;
  fCheckRec = fCheck.Check(m, fGeneration, fLoaded.TimeShift);
  // A shift beyond the limit, whether it was the user's or what it leaves over, is cut to the
  // limit and checked again, so that the message shown belongs to the shift in force.
  if (fCheckRec.ErrCode == efMET_TSUdef_GT_Max || fCheckRec.ErrCode == efMET_TSEff_GT_Max) {
    m.TimeShift = m.TimeShiftLimited();
    fCheckRec = fCheck.Check(m, fGeneration, fLoaded.TimeShift);
    // The shift was cut to its limit: the edit that shows it is where the user looks again.
    if (TimeShiftEdit->isEnabled() && TimeShiftEdit->isVisible()) TimeShiftEdit->setFocus();
  } else {
    m.IsTimeShiftLimited = false;
  }
  // From a blocking error on, the correction and the check's graphs are disabled; a lesser fault
  // leaves them open.
  const bool checkUsable = fCheckRec.GetSeverity() < esBlocking;
  TimeShiftCheckB->setEnabled(checkUsable);
  for (QPushButton* b : CheckGraphBtn) b->setEnabled(checkUsable);
  TimeShiftCheckB->setChecked(m.GetTimeShiftUsed());
  TimeShiftEdit->setText(QString::number(m.TimeShift));
  TimeShiftEdit->setEnabled(m.GetTimeShiftUsed());
  TimeShiftULabel->setEnabled(m.GetTimeShiftUsed());
  QString msg = QString::fromStdString(fCheckRec.EMessage);
  if (!fCheckRec.EContext.empty()) msg += QStringLiteral("\n\n") + QString::fromStdString(fCheckRec.EContext);
  CheckWarningLabel->setText(msg);
  // The check's colour ($00BBGGRR, as the plots take it) by severity, an information in green as a clean file.
  const TPlotColor checkColour = GetErrorColor(fCheckRec.ErrCode, 0x008000u);
  // The plots' colour has red in its lowest byte, the reverse of the web notation. 0x0000FF is
  // taken apart as red 255, green 0, blue 0 and becomes #ff0000, while 0x008000 stays the green
  // #008000.
  const QString colour = QColor(static_cast<int>(checkColour & 0xFF), static_cast<int>((checkColour >> 8) & 0xFF),
                                static_cast<int>((checkColour >> 16) & 0xFF))
                             .name();
  CheckWarningLabel->setStyleSheet(QStringLiteral("color: %1; background: #dee8f8").arg(colour));
  // The average is shown with its sign reversed, as a whole number of minutes: a value of 12.4
  // rounds to 12 and appears as -12.
  TimeShiftValLabel->setText(QString::fromStdString(
      T("AverageTimeShiftXXmm", {std::to_string(-std::lround(m.TimeShiftM[0])), TUnits::UName(uiMin)})));
  // What is left of the clear days' shift once the correction is applied, in the check's colour.
  TimeShiftEffValLabel->setVisible(m.GetTimeShiftUsed() && m.TimeShift != 0 && fCheckRec.GetSeverity() < esFatal);
  TimeShiftEffValLabel->setText(
      QString::fromStdString(T("WithCorrectionXXTime", {std::to_string(m.TimeShiftEff()), TUnits::UName(uiMin)})));
  TimeShiftEffValLabel->setStyleSheet(QStringLiteral("color: %1").arg(colour));
  // The plot shows the shift the data apply in the same colour, drawn afresh from the meteo object.
  if (!fTimeShiftPlot) {
    // Made once for each file and kept over later refreshes; DropTimeShiftPlot takes it away with
    // the file. The colour and the repaint follow every time.
    fTimeShiftPlot = std::make_unique<TTimeShiftPlot>(m, tPlotMode::pmImage);
    TimeShiftImage->SetPlot(fTimeShiftPlot.get());
  }
  fTimeShiftPlot->TimeShiftEffColor = checkColour;
  fTimeShiftPlot->RAZMemVal(0);
  TimeShiftImage->Invalidate();
  if (Measured()) RefreshMeasured();
  // The edits are written from the state last, after the corrections above, so they show the final
  // values. Before the window is ready the bindings are not complete, and this is left out.
  if (FormReady()) TransferController().StoreVariables();
  fFilling = false;
}

// Takes over one tick. The boxes count from 0 and fChecked from 1, hence n - 1 and n. On the
// graphs page ApplyMeteoVarClick then settles which ticks may stand together; the tables page
// takes the tick as it is.
void TMeteoTablesGraphsForm::OnVarClicked(int n, bool aGraphs) {
  if (!fMeteo) return;
  const std::array<QCheckBox*, 14>& boxes = aGraphs ? GraphBoxes : TableBoxes;
  // Taken before the read-back, whose refresh shows the boxes as they were.
  const bool ticked = boxes[static_cast<size_t>(n - 1)]->isChecked();
  // An edit that does not read back (the days, a date) is mended first: the box keeps its former state.
  if (FormReady() && TransferController().RestoreVariables() != 0) {
    boxes[static_cast<size_t>(n - 1)]->setChecked(fChecked[static_cast<size_t>(n)]);
    return;
  }
  fChecked[static_cast<size_t>(n)] = ticked;
  if (aGraphs) ApplyMeteoVarClick(fChecked, n);
  Refresh();
}

// Changes the type of graph. The former values are noted in VarAccDispA before types 2 and 3 turn
// them to hourly. If the values were hourly already, the period is left alone.
void TMeteoTablesGraphsForm::OnGraphTypeClicked(int aType) {
  if (FormReady() && TransferController().RestoreVariables() != 0) return;
  fPeriod.TypeGraphique = aType;
  // Histograms and sorted values are made of hourly values; the period chosen stays unless the values changed.
  const tVarAcc former = fPeriod.VarAccDisp;
  fPeriod.VarAccDispA = former;
  if (aType != 1) fPeriod.VarAccDisp = vaHour;
  if (fMeteo && fPeriod.VarAccDisp != former) MeteoPeriodOnValues(fPeriod, fMeteo->DateDebF, fMeteo->DateFinF);
  Refresh();
}

void TMeteoTablesGraphsForm::OnValuesClicked(tVarAcc aValues) {
  if (FormReady() && TransferController().RestoreVariables() != 0) {
    // The values stay as they were until the faulty edit is mended.
    for (auto [h, d, mo] : {std::tuple{GraphHourlyRB, GraphDailyRB, GraphMonthlyRB},
                            std::tuple{TableHourlyRB, TableDailyRB, TableMonthlyRB}}) {
      // The click has already moved the mark, so the buttons of both pages are set back by hand to
      // the values in force.
      h->setChecked(fPeriod.VarAccDisp == vaHour);
      d->setChecked(fPeriod.VarAccDisp == vaDay);
      mo->setChecked(fPeriod.VarAccDisp == vaMonth);
    }
    return;
  }
  fPeriod.VarAccDisp = aValues;
  if (fMeteo) MeteoPeriodOnValues(fPeriod, fMeteo->DateDebF, fMeteo->DateFinF);
  Refresh();
}

// Corrects the hours that lie above the clear day. This changes the data in memory; the file on
// disk changes when the user saves.
void TMeteoTablesGraphsForm::OnClickClearSkyCorr() {
  if (!fMeteo) return;
  {
    // The block ends before the refresh, so the busy cursor covers the calculation alone.
    TBusyCursor busy;
    fMeteo->CleanAboveClearDay();
  }
  // The hours changed: leaving the window offers to save them.
  fHoursCorrected = true;
  Refresh();
}

// Offers to save the file if it was changed. True means that the caller may leave the file:
// nothing had changed, the user declined, or the file was saved. False means that the save dialog
// was not completed, and the caller must stay. Files whose check is fatal are not offered at all.
bool TMeteoTablesGraphsForm::OfferSave() {
  if (!fMeteo || fMeteo->VerifMeteoSeverity >= esFatal) return true;
  TMeteo& m = *fMeteo;
  const uint32_t word = MeteoModifWord(m.GetModifVal(), fLoaded, MeteoFileState(m));
  m.SetModifVal(word);
  std::string reason = MeteoModifReasonKey(word);
  // A correction of hours is not seen in the comparison of descriptions, so it has its own mark
  // and its own reason.
  if (reason.empty() && fHoursCorrected) reason = "ModifiedHourlyData";
  if (reason.empty()) return true;
  const std::string kindWord = T(m.ObjPVType == pvDataMeas ? "DataMeas" : "Meteo");
  const QString question = UiText(reason) + QStringLiteral("\n\n") +
                           QString::fromStdString(T("SaveModifsOnFile", {kindWord}));
  if (!Ask(UiText("Info"), question)) return true;
  if (word & kMetModifFileDesc) m.Comment = MeteoDescComment(m);
  const std::filesystem::path current = fFiles[static_cast<size_t>(fNo - 1)];
  // The dialog starts from the name of the file on disk. It can change NomF, which is why the path
  // is built again from it afterwards.
  m.NomF = current.filename().string();
  const int r = SaveObjPVDialog(m, this, 150, QString::fromStdString(T("SaveXXFile", {kindWord})),
                                QString::fromStdString(current.parent_path().string()), WhileSaveOpen,
                                QString::fromStdString(kindWord));
  if (r != mrNoToAll && r != mrYesToAll) return false;
  // The file saved is the one the list shows from now on: a new name takes its place among the others.
  const std::string file = (current.parent_path() / m.NomF).string();
  std::error_code ec;
  if (!std::filesystem::equivalent(file, current, ec)) {
    // Finds the place that keeps the list sorted. With A and C in the list, a new B is put at
    // index 1 and fNo becomes 2; the combo gets it at the same index, as both must run in
    // parallel.
    const auto at = std::lower_bound(fFiles.begin(), fFiles.end(), file);
    fNo = static_cast<int>(at - fFiles.begin()) + 1;
    fFiles.insert(at, file);
    const QSignalBlocker block(MeteoFileCBox);
    MeteoFileCBox->insertItem(fNo - 1, QFileInfo(QString::fromStdString(file)).fileName());
    MeteoFileCBox->setCurrentIndex(fNo - 1);
  }
  if (TListeObjetsPV* list = DatabaseListOfType(Measured() ? pvDataMeas : pvMeteo))
    (void)list->AddFromNomFich(m.NomF);
  RememberCurrentFile();
  // The change marks and the reference state are set afresh, so closing right after saving asks
  // nothing.
  m.ResetModifVal();
  fHoursCorrected = false;
  MeteoFileCBox->setItemData(fNo - 1, MeteoFileComboText(file));
  fLoaded = MeteoFileState(m);
  fShiftRule.Load(fLoaded.TimeShiftOn, fLoaded.TimeShift);
  return true;
}

// Removes the file shown after a confirmation. It goes to the recycle bin and is not erased; if
// the move fails, the reason is told and the window stays as it was.
void TMeteoTablesGraphsForm::OnClickDelete() {
  if (!fMeteo || fNo < 1) return;
  // A copy and not a reference, since the entry is taken out of fFiles further down.
  const std::string file = fFiles[static_cast<size_t>(fNo - 1)];
  const QString name = QFileInfo(QString::fromStdString(file)).fileName();
  if (!Ask(UiText("Warning", toCapital), QString::fromStdString(T("ConfirmFileXXDelete", {name.toStdString()})))) return;
  std::string why;
  if (!MoveToRecycleBin(file, UserRecycleBinDir(), why)) {
    Tell(UiText("MovingFile"), UiText("FileMoveFailed") + QStringLiteral("\n") + QString::fromStdString(why));
    return;
  }
  // The file is gone: nothing of it is offered for saving.
  DropTimeShiftPlot();
  fMeteo.reset();
  fFiles.erase(fFiles.begin() + (fNo - 1));
  {
    const QSignalBlocker block(MeteoFileCBox);
    // Removing the current item would move the selection and so load another file before the lists
    // agree again.
    MeteoFileCBox->removeItem(fNo - 1);
  }
  // The number now stands for the file that followed. Deleting the second of three shows the
  // former third as number 2; deleting the third leaves fNo at 2, and deleting the last remaining
  // file leaves it at 0.
  if (fNo > static_cast<int>(fFiles.size())) fNo = static_cast<int>(fFiles.size());
  LoadCurrent();
}

// Copies the window's choices into the file's parameters, which graphs, tables and reports read.
// It takes fShown as the last Refresh left it and needs a file to be present. Callers change
// single values afterwards for their own needs.
void TMeteoTablesGraphsForm::GetPlotParams() {
  TMeteoPlotParams& p = fMeteo->PlotParams;
  p.TypeForm = fTypeForm;
  p.TypeGraphique = fPeriod.TypeGraphique;
  p.TypeGraphSpec = fTypeGraphSpec;
  p.TypeAccum = fTypeAccum;
  p.VarAccDisp = fPeriod.VarAccDisp;
  p.VarAccDispA = fPeriod.VarAccDispA;
  p.TypeDate = static_cast<uint8_t>(fPeriod.TypeDate);
  p.DateDebP = fPeriod.DateDebP;
  p.DateFinP = fPeriod.DateFinP;
  p.DateDebM = fPeriod.DateDebM;
  p.NDays = fPeriod.NDays;
  p.NoMonth = fPeriod.DateDebM.Month;
  p.NVarAff = static_cast<uint8_t>(fShown.size());
  p.VarIDAff.fill(viNone);
  // Places start at 1 and place 0 stays viNone: two variables shown fill VarIDAff[1] and
  // VarIDAff[2], with NVarAff at 2.
  for (size_t i = 0; i < fShown.size(); ++i) p.VarIDAff[i + 1] = fShown[i];
  p.VarChecked = fChecked;
  // The left axis is the first shown variable's kind, not the last clicked one's: the graph titles that axis with
  // this kind and UnitPlot together, and UnitPlot is the first shown variable's unit (a box ticked beside it, or
  // one unticked, would name another variable's kind over these values).
  p.VarTypeLeft = fShown.empty() ? tUnitVarType::vtUndef : VarTypeOf(fShown.front());
  p.VarTypeRight = tUnitVarType::vtUndef;
  // Measured variables of two kinds (irradiance and power, say) share the graph on two axes, as the list chose.
  if (Measured() && GraphsShown() && !fShown.empty() && !MeasuredSpecialGraph(fShown.front()))
    (void)MeasuredGraphKinds(fShown, p.VarTypeLeft, p.VarTypeRight);
  p.UnitPlot = fShown.empty() ? uiNone : MeteoFileUnitOf(fShown.front(), p.VarAccDisp);
  p.UnitGlob = TUnits::UnitGlob(p.UnitPlot);
  // Graphs take this mask as it is; OnClickTable replaces it with one that follows the elimination
  // box.
  p.MaskElim = 65535;
}

// Fills the parameters and computes the shown variables that are derived from others. False means
// just one thing: a plane was needed and its dialog was not accepted, so nothing should be opened.
// Measured data need no derived variable here.
bool TMeteoTablesGraphsForm::PreparePlotParams() {
  GetPlotParams();
  if (Measured()) return true;
  TMeteo& m = *fMeteo;
  // The derived variables the file does not store.
  for (TVarIdent v : fShown) {
    if (v == viBeamHor) m.SetBeamHor();
    if (v == viBeamNor) m.SetBeamNor();
    if (v == viKT) m.SetKT();
    if (v == viGlPMeas || v == viGlobInc) {
      // Irradiance on a plane is found in one of three ways: brought up to date when the file
      // already holds it, derived from the measured plane irradiance when there is one, or
      // computed for a plane asked from the user.
      if (m.VarMeteo && m.VarMeteo->Contains(viGlobInc)) {
        m.SetGlobInc(false, 3);
      } else if (m.isPOAMeasured()) {
        // The measured plane irradiance is transposed by Hay for this file only: the user's own choice of
        // transposition model in the preferences stays as it is.
        m.SetGlobInc(true, 1);
        m.UsesPerez = false;
      } else {
        if (!EditPlane(m.InclPlan, m.AzimPlan, m.AlbedoPl)) return false;
        m.SetGlobInc(false, 0);
      }
    }
  }
  return true;
}

// Shows a plot in the window shared by all graphs and returns when it is closed. The plot belongs
// to the caller and the print objects are local, so whatever the shared window holds of them must
// be taken back before returning.
void TMeteoTablesGraphsForm::ShowPlot(TPlot& aPlot, const std::string& aSuffix, const QString& aCaption,
                                      const std::function<void(TPlotForm&)>& aBeforeShow) {
  TPlotForm& form = SharedPlotForm();
  // Wraps the plot for the document; like meteoPrint it lives until the end of this method, which
  // is why ClearPrint comes before that.
  TPlotPrint plotPrint(aPlot);
  TPrint& print = form.InitPrint(fMeteo->NomF + aSuffix);
  // The printed graph comes under the file's description (its site, source and period), not alone.
  std::unique_ptr<IPrintable> meteoPrint = MakeObjectPrint(*fMeteo);
  if (meteoPrint) {
    TPrintOptions o = meteoPrint->GetPrintOptions();
    o.Exclude(TPrintOption::proMetSiteName).Exclude(TPrintOption::proMetHourTable);
    o.Exclude(TPrintOption::proMetMonthTable).Exclude(TPrintOption::proMetDayGraph);
    print.SetPrintObject(meteoPrint.get(), o);
  }
  print.AddPrintObject(&plotPrint, {});
  form.Plot = &aPlot;
  if (!aCaption.isEmpty()) form.setWindowTitle(aCaption);
  // The caller's chance to set up menus, scroll bar and events on the shared window, just before
  // it is shown.
  if (aBeforeShow) aBeforeShow(form);
  // With this function set, the window is shown without waiting for the user: the function works
  // on the open window, which is then hidden.
  if (WhileGraphOpen) {
    form.PrepareShow();
    form.show();
    WhileGraphOpen(form);
    form.hide();
  } else {
    form.Execute(this);
  }
  // The shared window lets the plot and its print go: both end here.
  if (form.View() != nullptr && form.View()->Plot() == &aPlot) form.View()->SetPlot(nullptr);
  form.Plot = nullptr;
  form.ClearPrint();
  // The events hold references to the caller's plot, which is about to go; the visible menus are
  // reset with them, so the next graph starts from a plain window.
  form.ClearEvents();
  form.ClearVisible();
}

// Opens the graph of the variables shown. The first of them decides which one it is: input against
// output, normalised values, inverter efficiency or the general plot. The period is adapted to the
// graph beforehand, except for a special graph, which chose its own when it was selected.
void TMeteoTablesGraphsForm::OnClickGraph() {
  if (!fMeteo || fShown.empty()) return;
  if (FormReady() && TransferController().RestoreVariables() != 0) return;
  const TVarIdent first = fShown.front();
  fPeriod.VarAccDispA = fPeriod.VarAccDisp;  // the values before the graph may turn them daily
  if (!MeasuredSpecialGraph(first)) MeteoPeriodForGraph(fPeriod, fMeteo->DateDebF, fMeteo->DateFinF);
  if (!PreparePlotParams()) {
    // The period may have turned daily for the graph: the window shows what it now holds.
    Refresh();
    return;
  }
  if (Measured()) fPMaxChamp = MeasuredArrayPeak(*fMeteo);
  if (first == viMI_O) {
    PlotInputOutput();
  } else if (MeasuredNormalisedGraph(first)) {
    PlotNormalised(first);
  } else if (first == viMInvEff) {
    if (fPeriod.VarAccDisp == vaHour) {
      // The inverter comparison over the hours of the period shown.
      TInverterComparisonForm dlg(this, *fMeteo, fPeriod.DateDebP, fPeriod.DateFinP);
      // The comparison window reports in BufErr what kept it from being set up; it is shown only
      // if that is empty.
      if (!dlg.BufErr.empty()) {
        Tell(UiText("Error", toCapital), QString::fromStdString(dlg.BufErr));
      } else {
        if (OnInverterComparison) OnInverterComparison(dlg);
        dlg.Execute();
      }
    } else if (fPeriod.VarAccDisp == vaDay) {
      PlotInverterEfficiencyDays();
    }
    // Monthly values say too little of an inverter's efficiency: nothing opens.
  } else if (!FileHoldsOrSays(first)) {
  } else {
    ShowMeteoPlot();
  }
  Refresh();
}

// Opens one of the check's graphs: 1 for the hourly clearness index, 2 for the best clear day, any
// other for the clear days against the model. The kind is noted in fTypeGraphSpec for the drawing,
// and the Refresh that follows sets it back to 0.
void TMeteoTablesGraphsForm::OnClickCheckGraph(int aKind) {
  if (!fMeteo || (FormReady() && TransferController().RestoreVariables() != 0)) return;
  TMeteo& m = *fMeteo;
  fTypeGraphSpec = static_cast<uint8_t>(aKind);
  if (aKind == 1) {
    // The time shift is tried on the graph's scroll bar; moved while the correction is off, it is applied only
    // when the user says so.
    const bool used = m.GetTimeShiftUsed();
    WriteLogMsg("IN Graph: TimeShift = " + std::to_string(m.TimeShift) + ", used = " + BoolStr(used),
                "TMeteoTablesGraphsForm", "OnClickGraph", ltNorm);
    // With the correction off the trial starts from no shift, so that a value other than 0
    // afterwards can only come from the scroll bar.
    if (!used) m.TimeShift = 0;
    TKtMorningAfternoonPlot plot(m, tPlotMode::pmForm);
    ShowPlot(plot, "-KtGraph", UiText("MeteoDataQualHrlyClearness", toCapital), [&m](TPlotForm& aForm) {
      aForm.PrevDayMenu->setVisible(false);
      aForm.NextDayMenu->setVisible(false);
      QScrollBar* bar = aForm.PlotScrollBarVer;
      bar->setRange(-30, 30);
      // Range and value are set before the event below is attached, so that placing the bar is not
      // taken for a shift tried by the user.
      bar->setValue(std::clamp(m.TimeShift, -30, 30));
      bar->setVisible(true);
      aForm.ChangeScrollBarEvent = [&m, &aForm, bar](QObject*) {
        // The graph draws the shift only while it is in use, so it is switched on for the trial;
        // the former state is given back once the window is closed.
        m.SetTimeShiftUsed(true);
        m.TimeShift = bar->value();
        if (aForm.View() != nullptr) aForm.View()->Invalidate();
      };
    });
    WriteLogMsg("OUT Graph: TimeShift = " + std::to_string(m.TimeShift) + ", used = " + BoolStr(m.GetTimeShiftUsed()),
                "TMeteoTablesGraphsForm", "OnClickGraph", ltNorm);
    // After the trial the correction is as it was. If it was on, the moved shift is kept without a
    // question; if it was off, the user either adopts the new shift or it returns to 0.
    m.SetTimeShiftUsed(used);
    if (!used && m.TimeShift != 0) {
      if (Ask(UiText("Warning", toCapital),
              QString::fromStdString(T("TimeShiftChanged", {std::to_string(m.TimeShift)}, toCapital))))
        m.SetTimeShiftUsed(true);
      else
        m.TimeShift = 0;
    }
    // Moved on the graph, not typed: the shift typed last stays the one ticking the correction again gives back.
    Refresh(TTimeShiftSender::None);
  } else if (aKind == 2) {
    // The global and diffuse of the best clear day, the first month that has one.
    if (m.DatesKTCSMin <= 0) return;
    // The choice of variables and the period are put aside for this one graph and given back after
    // it, so the pages look as before.
    const std::vector<TVarIdent> shown = fShown;
    const TMeteoPeriod period = fPeriod;
    fShown = {viGlobHor, viDiffHor};
    fPeriod.TypeGraphique = 1;
    fPeriod.VarAccDisp = vaHour;
    fPeriod.TypeDate = 2;
    fPeriod.NDays = 1;
    // The clamp keeps the month within the places 1 to 13 of the table of dates. The period then
    // runs from the start of that day to the same moment one day later.
    fPeriod.DateDebP = TDateStartOfPeriodOf(m.DatesKTCSM[static_cast<size_t>(std::clamp(m.DatesKTCSMin, 1, 13))], 1);
    fPeriod.DateFinP = fPeriod.DateDebP;
    TDateAddDays(fPeriod.DateFinP, 1);
    // If the preparation fails nothing is shown, but the saved choices below are given back all
    // the same.
    if (PreparePlotParams()) ShowMeteoPlot();
    fShown = shown;
    fPeriod = period;
    Refresh();
  } else {
    TKtccClearDaysPlot plot(m, tPlotMode::pmForm);
    ShowPlot(plot, "-QualityCheck", UiText("MeteoDataQualClearDay", toCapital));
    Refresh();
  }
}

// Shows the general plot for the parameters already in the file. The axes are settled before the
// plot is made, as it starts from these parameters. The menus then work on the plot's own copy, so
// leafing through days or months does not move the period on the page.
void TMeteoTablesGraphsForm::ShowMeteoPlot() {
  TMeteo& m = *fMeteo;
  const bool clearSky = MeteoGraphPrepareAxes(m.PlotParams);
  TMeteoPlot plot(m, tPlotMode::pmForm);
  plot.ModeleCCInd = clearSky;
  SetHelpScreen(Measured() ? 77 : 94);
  const TDate first = m.DateDebF, last = m.DateFinF;
  // Captures the plot by reference, which holds because ShowPlot returns after the window is
  // closed and its events are cleared.
  const auto beforeShow = [this, &plot, &m, first, last](TPlotForm& aForm) {
    const TMeteoGraphMenus menus = MeteoGraphMenus(plot.Params);
    const auto repaint = [&aForm] {
      if (aForm.View() != nullptr) aForm.View()->Invalidate();
    };
    aForm.HistoScaleMenu->setVisible(menus.HistoScale);
    aForm.PrevDayMenu->setVisible(menus.Days);
    aForm.NextDayMenu->setVisible(menus.Days);
    aForm.PrevMonthMenu->setVisible(menus.Months);
    aForm.NextMonthMenu->setVisible(menus.Months);
    aForm.ChangePlaneMenu->setVisible(menus.ChangePlane);
    aForm.ClearSkyMenu->setVisible(menus.ClearSky);
    if (menus.Days) {
      aForm.PrevDayMenuEvent = [&plot, first, last, repaint](QObject*) {
        MeteoGraphPrevDays(plot.Params, first, last);
        repaint();
      };
      aForm.NextDayMenuEvent = [&plot, first, last, repaint](QObject*) {
        MeteoGraphNextDays(plot.Params, first, last);
        repaint();
      };
    }
    if (menus.Months) {
      aForm.PrevMonthMenuEvent = [&plot, first, last, repaint](QObject*) {
        MeteoGraphPrevMonth(plot.Params, first, last);
        repaint();
      };
      aForm.NextMonthMenuEvent = [&plot, first, last, repaint](QObject*) {
        MeteoGraphNextMonth(plot.Params, first, last);
        repaint();
      };
    }
    if (menus.ClearSky) {
      aForm.ClearSkyMenuEvent = [&plot, repaint](QObject*) {
        plot.ModeleCCInd = !plot.ModeleCCInd;
        repaint();
      };
    }
    if (menus.HistoScale) {
      aForm.HistoScaleMenuEvent = [this, &plot, &aForm, repaint](QObject*) {
        // A given function replaces the dialog for the histogram's classes; either way the plot is
        // drawn again.
        if (EditHistoBins) EditHistoBins(aForm, plot);
        else (void)TPlotHistoDefForm::Execute(&aForm, plot.Params.UnitPlot, plot);
        repaint();
      };
    }
    if (menus.ChangePlane) {
      aForm.ChangePlaneMenuEvent = [this, &m, &plot, repaint, &aForm](QObject*) {
        // Whatever the answer, the plane irradiance is computed again for the plane the file now holds. The plane
        // dialog runs over the plot's window, from whose menu it was asked.
        fPlaneDialogOwner = &aForm;
        (void)EditPlane(m.InclPlan, m.AzimPlan, m.AlbedoPl);
        fPlaneDialogOwner = nullptr;
        m.SetGlobInc(false, 3);
        repaint();
      };
    }
    const TMeteoDayScroll scroll = MeteoGraphDayScroll(plot.Params, first, last, m.DatesKTCSMin, m.DatesKTCSMax);
    QScrollBar* bar = aForm.PlotScrollBarVer;
    {
      // Range and value change in several steps, and each could call the scroll event left on the
      // bar before the plot is ready for it.
      const QSignalBlocker quiet(bar);
      // A maximum below the minimum is raised to it, which leaves a bar with a single position.
      bar->setRange(scroll.Min, std::max(scroll.Min, scroll.Max));
      bar->setSingleStep(scroll.SmallStep);
      bar->setPageStep(scroll.LargeStep);
      bar->setValue(scroll.Position);
    }
    bar->setVisible(scroll.Visible);
    if (scroll.Visible) {
      // The lambda holds the plot it scrolls: there is no case of a scroll without its plot to warn about.
      aForm.ChangeScrollBarEvent = [&plot, &m, scroll, first, last, repaint](QObject* aSender) {
        auto* sb = qobject_cast<QScrollBar*>(aSender);
        if (sb == nullptr) return;
        // The scroll moves the dates in the file's parameters; the two lines after it carry them
        // over to the plot, which draws from its own.
        MeteoGraphScrollTo(m.PlotParams, sb->value(), scroll, first, last, m.DatesKTCSM);
        plot.Params.DateDebP = m.PlotParams.DateDebP;
        plot.Params.DateFinP = m.PlotParams.DateFinP;
        repaint();
      };
    }
  };
  ShowPlot(plot, "-Graph", UiText(Measured() ? "MeasDataGraphs" : "MeteoDataGraphs"), beforeShow);
}

// Draws the system's output against the irradiance on the plane. If one of the two is missing, the
// message names it, the output first when both are.
void TMeteoTablesGraphsForm::PlotInputOutput() {
  TMeteo& m = *fMeteo;
  const TMeasuredInOutVars vars = MeasuredInOutVars(m);
  if (vars.In == viNone || vars.Out == viNone) {
    const QString name = vars.Out == viNone ? UiText("SystemOutputEnergy") : UiText("GlobInc");
    Tell(UiText("Error"), name + QStringLiteral(" not available\n\nI/O diagram not defined"));
    return;
  }
  const tVarAcc acc = fPeriod.VarAccDisp;
  // The plane irradiance takes the unit of the horizontal one, as units go by kind of variable.
  const tUnitIdent unitIn = MeteoFileUnitOf(viGlobHor, acc);
  const tUnitIdent unitOut = GlobalUnits ? GlobalUnits->UnitByVType(tUnitVarType::vtEnergy, acc, utGlob, ucCurrent,
                                                                    usUnits)
                                         : uiNone;
  TStandardPlot plot(tPlotMode::pmForm);
  (void)FillMeasuredInOutPlot(plot, m, acc, fPeriod.DateDebP, fPeriod.DateFinP, unitIn, unitOut);
  SetHelpScreen(77);
  // An empty caption leaves the window's title as it is.
  ShowPlot(plot, "-InOutGraph", QString());
}

// Draws the inverters' efficiency from daily energies, as hand over to the plot of two parallel
// lists, array output and inverter output. Both must be measured for at least one day.
void TMeteoTablesGraphsForm::PlotInverterEfficiencyDays() {
  TMeteo& m = *fMeteo;
  TVarSimulList* list = m.VarMeteo.get();
  TVarSimul* arr = list ? list->VarSimulByIdent(viEArray) : nullptr;
  TVarSimul* out = list ? list->VarSimulByIdent(viEOutInv) : nullptr;
  // A file without the inverters' own output is taken at the grid, so the energy fed in stands for
  // it.
  if (out == nullptr && list) out = list->VarSimulByIdent(viE_Grid);
  if (arr == nullptr || out == nullptr || arr->NValDay < 1 || out->NValDay < 1) {
    Tell(UiText("Error", toCapital), UiText("UiInvCmpNotMeasured").arg(UiText(arr == nullptr ? "UiInvCmpArrayOutput"
                                                                                             : "UiInvCmpOutput")));
    return;
  }
  // The measured efficiency of each day of the period: the day's inverters' output over its array output.
  TEffOnduleurPlot plot(tPlotMode::pmForm, 1);
  // Days are counted from 1 at the start of the data: a period that begins two days later gives 2
  // + 1 = 3, and one that begins earlier is cut to day 1.
  const int from = std::max(TDateDayDiff(fPeriod.DateDebP, arr->DateDebut) + 1, 1);
  // The last day is cut to the shorter of the two series. If it falls before the first one, the
  // loop adds nothing and the plot has no points.
  const int to = std::min({TDateDayDiff(fPeriod.DateFinP, arr->DateDebut) + 1, arr->NValDay, out->NValDay});
  for (int d = from; d <= to; ++d) {
    plot.EArr.push_back(arr->ValueN(d, vaDay));
    plot.EOut.push_back(out->ValueN(d, vaDay));
  }
  const tUnitIdent unit = GlobalUnits != nullptr ? TUnits::UnitDay(GlobalUnits->EnergyUnit) : uikWh;
  plot.Mult = TUnits::Mult(unit, vaDay, 4, 1.0);
  plot.UnitName = TUnits::UName(unit);
  plot.DataName = NomFichSansChemin(m.NomF);
  plot.SetTitles();
  SetHelpScreen(77);
  ShowPlot(plot, "-InvEffGraph", QString());
}

// Shows the normalised graphs of yields, factors and performance ratio. The plane irradiance is
// computed before anything is tested, since the test for it depends on that result. Plane and
// power are then both required, each with its own message.
void TMeteoTablesGraphsForm::PlotNormalised(TVarIdent aGraph) {
  TMeteo& m = *fMeteo;
  // These graphs have no hourly form. The change is made in the window's period, so the page shows
  // daily values after the graph.
  if (fPeriod.VarAccDisp == vaHour) fPeriod.VarAccDisp = vaDay;
  WriteLogMsg("Creation Plot pour Varident = " + VarIdentToStr(aGraph), "TMeteoTablesGraphsForm", "FromGraphTab A",
              ltDev);
  // The plane irradiance of the array's orientation, from the user's transposition model.
  (void)m.SetGlobInc(false, 0);
  {
    // Which model and which plane the normalised values came from, for a figure the user questions.
    constexpr double kDeg = 57.29577951308232;
    std::string trace = std::string("Used for transposition: Perez = ") + (InitVar && InitVar->UsesPerez() ? "True" : "False") +
                        "\r\nInstTilt = " + ReStr(m.OrientParams().InstTilt * kDeg, 0, 1) +
                        ", AzimTilt = " + ReStr(m.OrientParams().InstAzim * kDeg, 0, 1) + "\r\n";
    if (TVarSimul* inc = m.VarMeteo ? m.VarMeteo->VarSimulByIdent(viGlobInc) : nullptr) trace += inc->DisplayStr(4);
    WriteLogMsg(trace, "TMeteoTablesGraphsForm", "FromGraphTab B", ltDev);
  }
  if (!m.Contains(viGlobInc)) {
    Tell(UiText("Warning", toCapital), UiText("YrYfPrDefineOrientation"));
    return;
  }
  if (m.PNomChamp <= 1e-9) {
    Tell(UiText("Warning", toCapital), UiText("YrYfPrDefinePower"));
    return;
  }
  TVarSimulList& list = *m.VarMeteo;
  // Numbers the kind of graph for the plot: 1, 2 and 3 for the three named here, 4 for the rest.
  int kind = aGraph == viM_Yr ? 1 : aGraph == viM_YNorm ? 2 : aGraph == viM_FNorm ? 3 : 4;
  // The ratio is computed once and added to the file's data; a later graph finds it there. It is
  // marked as a variable for display, then summed up from the hours to the longer periods.
  if (aGraph == viM_PR && !list.Contains(viPR)) {
    if (TVarSimul* pr = list.CreateAndAddVarSimul(viPR, vaHour, vsMeas, smSingle)) {
      pr->VarStore = vsShow;
      pr->AccumAllData();
    }
  }
  TNormalisedInputs in;
  // Data that name no kind of system are treated as a grid-connected one.
  in.SystemKind = m.SystemType == stNone ? stGrid : m.SystemType;
  in.PNomkWp = m.PNomChamp;
  in.MeasuredData = true;
  in.MeteoWithoutYear = false;
  in.DateDebS = m.DateDebF;
  in.DateFinS = m.DateFinF;
  // The performance ratio reads the ratios just stored in the data.
  std::unique_ptr<TVarNormaliseePlot> shown =
      aGraph == viM_PR ? std::make_unique<TPerformanceRatioPlot>(list, in, true, tPlotMode::pmForm)
                       : std::make_unique<TVarNormaliseePlot>(list, in, kind, true, tPlotMode::pmForm);
  TVarNormaliseePlot& plot = *shown;
  plot.DateDebP = m.DateDebF;
  plot.DateFinP = m.DateFinF;
  // Daily values chosen on the page open the daily view (its first month); else the monthly view.
  if (fPeriod.VarAccDisp == vaDay) plot.ChangeTypeVal(false);
  SetHelpScreen(77);
  const TDate first = m.DateDebF, last = m.DateFinF;
  // The switch's caption is given again at every paint: the window gives its menus their own texts when it first
  // shows (and again on F9).
  QString viewCaption;
  // Both the hook and the caption it refers to are local. The hook is destroyed when this method
  // returns, which also removes it from the window's view.
  TMeteoPaintHook hook([&viewCaption](QWidget* aView) {
    if (auto* form = dynamic_cast<TPlotForm*>(aView->window())) form->NextDayMenu->setText(viewCaption);
  });
  const auto beforeShow = [&plot, &viewCaption, &hook, first, last](TPlotForm& aForm) {
    const auto repaint = [&aForm] {
      if (aForm.View() != nullptr) aForm.View()->Invalidate();
    };
    if (aForm.View() != nullptr) aForm.View()->installEventFilter(&hook);
    // One item switches between the daily and the monthly view; the month items page the daily view.
    const auto showView = [&plot, &aForm, &viewCaption](const char* aDailyKey, const char* aMonthlyKey) {
      const bool daily = plot.VarAccPl == vaDay;
      viewCaption = UiText(daily ? aDailyKey : aMonthlyKey, toCapital);
      aForm.NextDayMenu->setText(viewCaption);
      aForm.NextDayMenu->setVisible(true);
      aForm.PrevMonthMenu->setVisible(daily);
      aForm.NextMonthMenu->setVisible(daily);
      // The view starts at the first month, so there is none before it; the month function below
      // sets both items anew after each step.
      aForm.PrevMonthMenu->setEnabled(false);
      aForm.NextMonthMenu->setEnabled(true);
    };
    showView("DailyValues", "MonthlyValues");
    // The item for the next day serves as the switch here: it changes the kind of view, then the
    // captions and the month items that go with it, and repaints.
    aForm.NextDayMenuEvent = [&plot, showView, repaint](QObject*) {
      plot.ChangeTypeVal(false);
      showView("DailyData", "MonthlyData");
      repaint();
    };
    const auto month = [&plot, &aForm, first, last, repaint](int aKind) {
      TDate deb = plot.DateDebP, fin = plot.DateFinP;
      // The result tells where the new month lies: below 0 there is none before it, above 0 none
      // after it, and 0 leaves both ways open. The dates are passed as copies and written back to
      // the plot.
      const int r = GetMonthPeriod(aKind, first, last, deb, fin);
      plot.DateDebP = deb;
      plot.DateFinP = fin;
      aForm.PrevMonthMenu->setEnabled(r >= 0);
      aForm.NextMonthMenu->setEnabled(r <= 0);
      repaint();
    };
    aForm.PrevMonthMenuEvent = [month](QObject*) { month(3); };
    aForm.NextMonthMenuEvent = [month](QObject*) { month(2); };
  };
  ShowPlot(plot, "-NormPerf", QString(), beforeShow);
  // The shared window's item is "Next day" again for the graphs that follow.
  SharedPlotForm().NextDayMenu->setText(UiText("NextDay", toCapital));
}

// True when the file has the variable. Otherwise the user is told which one is missing and what
// the file does hold, so the caller has nothing to add.
bool TMeteoTablesGraphsForm::FileHoldsOrSays(TVarIdent aVar) {
  if (fMeteo->VarMeteo != nullptr && fMeteo->VarMeteo->Contains(aVar)) return true;
  // A variable the file does not hold is said, with what it holds, in place of an empty graph or table.
  Tell(UiText("Error", toCapital),
       QString::fromStdString(T("VariableNotAvailableInMeteoFile",
                                {VarIdentToStr(aVar), fMeteo->VarMeteo ? fMeteo->VarMeteo->VarNameList() : ""})));
  return false;
}

// Opens the table of the variables shown. PreparePlotParams comes before the test of the first
// variable, because a derived one enters the data only there. A refused plane ends the method
// without a message.
void TMeteoTablesGraphsForm::OnClickTable() {
  if (!fMeteo || fShown.empty()) return;
  if (FormReady() && TransferController().RestoreVariables() != 0) return;
  if (!PreparePlotParams()) return;
  if (!FileHoldsOrSays(fShown.front())) {
    Refresh();
    return;
  }
  // Set after PreparePlotParams, which fills the mask for graphs. With the elimination box off the
  // mask is 0, and PrepareMeteoTable then hides the item on eliminations.
  fMeteo->PlotParams.MaskElim = (fEffectElim & 1) != 0 ? 255 : 0;
  if (Measured()) fPMaxChamp = MeasuredArrayPeak(*fMeteo);
  TMeteoTab table(*fMeteo, tmForm, 640, 480);
  // Declared after the table, so the window is destroyed first and does not outlive what it shows.
  TMeteoTabForm form(this);
  if (WhileTableOpen) {
    form.Tableau = &table;
    form.PrepareMeteoTable();
    form.PrepareShow();
    form.show();
    WhileTableOpen(form);
    form.hide();
    form.FinishMeteoTable();
    form.Tableau = nullptr;
  } else {
    form.Execute(this, table);
  }
  Refresh();
}

}  // namespace tarvik::ui
