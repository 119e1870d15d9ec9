/*
 * Runs the dialog that lists the stored tables of Folder, loads the chosen one into fSession and
 * shows its period as a graph or a table. Control goes from OnExecute to FillTables, then
 * OnTableChosen, then Refresh, and a later click changes the session first and then calls Refresh,
 * so the widgets mirror the session and hold no state of their own. Outputs need a fixed order:
 * the session sums its factors, a plot or table is built on the stack from the session's table,
 * and a modal window shows it before it goes out of scope. ShowPlot, ShowTable and RunCreate are
 * replaceable functions, given working defaults by the constructor.
 */
#include "ui/site/transposition_form.h"

#include <filesystem>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "base/objects/obj_pv_types.h"
#include "plot/meteo/meteo_transp_views.h"
#include "report/document/print.h"
#include "report/document/table_print.h"
#include "report/objects/object_print.h"
#include "ui/framework/plot_form.h"
#include "ui/framework/tabl_form.h"
#include "site/horizon.h"
#include "ui/framework/ui_text.h"
#include "ui/framework/tool_openers.h"
#include "ui/site/horizon_form.h"
#include "ui/site/solar_parameters_form.h"
#include "ui/site/transposition_create_form.h"
#include "util/text/dates.h"
#include "util/text/string_utils.h"

namespace tarvik::ui {

namespace {
// Indexed from 0 for January, while the session counts months from 1: box m belongs to month m +
// 1.
constexpr const char* kTfMonthKeys[12] = {"January_short", "February_short", "March_short",     "April_short",
                                          "May_short",     "June_short",     "July_short",      "August_short",
                                          "September_short", "October_Short", "November_short", "December_short"};
}  // namespace

// Builds the widgets mostly without text: SetTextLanguage fills in the captions, so a change of
// language needs no rebuilding. The three std::function members get their defaults here, and a
// caller may replace them before the dialog runs.
TTranspositionForm::TTranspositionForm(QWidget* aParent) : TFormAnc(aParent, QStringLiteral("TranspositionForm")) {
  setObjectName(QStringLiteral("TranspositionForm"));
  SetHelpScreen(kTranspositionHelpTopic);
  auto* layout = new QVBoxLayout(this);
  fTitle1 = new QLabel(this);
  fTitle1->setStyleSheet(QStringLiteral("font-weight: bold;"));
  fTitle2 = new QLabel(this);
  fTitle2->setWordWrap(true);
  layout->addWidget(fTitle1);
  layout->addWidget(fTitle2);
  auto* tables = new QGridLayout;
  fTables = AddRow(tables, 0, {"TranspositionFactorTable", toCapital}, new QComboBox(this), {},
                   QStringLiteral("tables"));
  fTables->setSizeAdjustPolicy(QComboBox::AdjustToContents);
  tables->setColumnStretch(1, 1);
  fCreate = new QPushButton(this);
  fCreate->setObjectName(QStringLiteral("CreateBtn"));
  tables->addWidget(fCreate, 0, 2);
  layout->addLayout(tables);
  fModeGroup = new QGroupBox(this);
  auto* ml = new QGridLayout(fModeGroup);
  for (int i = 0; i < 4; ++i) {
    fMode[i] = new QRadioButton(fModeGroup);
    // Each mode button spans six columns, the width of one row of month boxes, so a long caption
    // does not widen the first month column.
    ml->addWidget(fMode[i], i, 0, 1, 6);
  }
  for (int m = 0; m < 12; ++m) {
    fMonths[m] = new QCheckBox(fModeGroup);
    // The months take two rows of six below the four mode rows: August (m = 7) lands in row 5,
    // column 1.
    ml->addWidget(fMonths[m], 4 + m / 6, m % 6);
  }
  layout->addWidget(fModeGroup);
  fCharGroup = new QGroupBox(this);
  auto* cl = new QGridLayout(fCharGroup);
  // The meteo file's text runs on under the horizon's button: its row is laid here across two columns.
  fMeteo = AddRow(static_cast<QGridLayout*>(nullptr), 0, {"Meteo", toCapital, QStringLiteral(" :")},
                  new QLabel(fCharGroup), {}, QStringLiteral("meteoText"));
  cl->addWidget(RowCaption(fMeteo), 0, 0);
  cl->addWidget(fMeteo, 0, 1, 1, 2);
  fHorizonText = AddRow(cl, 1, {"Horizon", toCapital, QStringLiteral(" :")}, new QLabel(fCharGroup), {},
                        QStringLiteral("horizonText"));
  fHorizon = new QPushButton(fCharGroup);
  cl->addWidget(fHorizon, 1, 2);
  cl->setColumnStretch(1, 1);
  layout->addWidget(fCharGroup);
  AddButtonRow(layout, brClose);
  fGraph = ButtonRow()->AddButton(QStringLiteral("GraphBtn"), {"Graph", toCapital}, [this] { OnGraph(); });
  fGraph->setDefault(true);  // Enter draws the graph
  fTable = ButtonRow()->AddButton(QStringLiteral("TableBtn"), {"Table", toCapital}, [this] { OnTableOut(); });
  fMonthly = ButtonRow()->AddButton(QStringLiteral("MonthlyBtn"), {"MonthlyTable", toCapital}, [this] { OnMonthly(); });
  fClose = ButtonRow()->Button(brClose);
  setTabOrder(fMonthly, fClose);  // the keyboard goes along the row as it shows

  // OnExecute reads Folder only when the dialog runs, so a caller may point it elsewhere after
  // construction.
  Folder = QString::fromStdString(ObjPVTypeDir(pvMeteoTransp));
  // The display mode and the months live in the loaded table (each table keeps its own): the user's clicks write
  // them there, the refresh shows them with the signals blocked.
  for (int i = 0; i < 4; ++i)
    connect(fMode[i], &QRadioButton::clicked, this, [this, i] {
      // Buttons 0 to 3 stand for modes 1 to 4. The clicked signal comes from the user and not from
      // setChecked, so Refresh cannot loop back into this handler.
      fSession.SetDisplayMode(i + 1);
      Refresh();
    });
  for (int m = 0; m < 12; ++m)
    connect(fMonths[m], &QCheckBox::clicked, this, [this, m](bool on) {
      fSession.SetMonth(m + 1, on);
      Refresh();
    });
  // The activated signal also fires when the user picks the entry already shown, which reads that
  // file again, and it stays silent when code changes the index. That is why FillTables calls
  // OnTableChosen itself.
  connect(fTables, &QComboBox::activated, this, [this] { OnTableChosen(); });
  connect(fCreate, &QPushButton::clicked, this, [this] { OnCreate(); });
  connect(fHorizon, &QPushButton::clicked, this, [this] { OnHorizon(); });
  // The reports hold the table of factors as their object (its site, meteo file and horizon), with its options
  // for the table window.
  ShowPlot = [this](TPlot& aPlot, const QString& aName) {
    // The print object is owned here and lent as a raw pointer. This works because
    // ShowInPlotWindow returns only after its form's Execute, so the object outlives the report
    // that uses it.
    std::unique_ptr<IPrintable> object = fSession.Table() ? MakeObjectPrint(*fSession.Table()) : nullptr;
    ShowInPlotWindow(this, aPlot, aName, object.get(), object ? object->GetPrintOptions() : TPrintOptions{});
  };
  // The shared table window is captioned by the table it shows (the monthly table names its site and meteo file,
  // as every table of the program does), the caption given here only when the table names nothing.
  ShowTable = [this](TTableau& aTable, const QString& aName, const QString& aCaption) {
    std::unique_ptr<IPrintable> object = fSession.Table() ? MakeObjectPrint(*fSession.Table()) : nullptr;
    // A caption of blanks counts as none. The given caption is then lent to the table for the time
    // of the window and cleared afterwards, so the caller's table does not keep it.
    const bool named = !TrimSpaces(aTable.Caption).empty();
    if (!named) aTable.Caption = aCaption.toStdString();
    ShowInTableWindow(this, aTable, aName, {}, object.get(), object ? object->GetPrintOptions() : TPrintOptions{});
    if (!named) aTable.Caption.clear();
  };
  // A click on the horizon's text loads the chosen table again, as choosing it does.
  fHorizonText->installEventFilter(this);
  RunCreate = [this](std::unique_ptr<TMeteoTransp>& bTable) {
    TTransposCreateForm dlg(this);
    const int result = dlg.Execute();
    // The table is moved out whatever the result, because the dialog and its session end with this
    // function. OnCreate decides from the result code whether to use it.
    bTable = dlg.Session().TakeTable();
    return result;
  };
}

TTranspositionForm::~TTranspositionForm() = default;

bool TTranspositionForm::eventFilter(QObject* aWatched, QEvent* aEvent) {
  // The event is not consumed: it goes on to the base class after the reload, so the label still
  // gets its normal handling.
  if (aWatched == fHorizonText && aEvent->type() == QEvent::MouseButtonRelease) OnTableChosen();
  return TFormAnc::eventFilter(aWatched, aEvent);
}

void TTranspositionForm::SetTextLanguage() {
  TFormAnc::SetTextLanguage();
  setWindowTitle(UiText("TranspositionFactorTool", toCapital));
  fTitle1->setText(UiText("TranspositionFactorToolTitle1", toCapital));
  fTitle2->setText(UiText("TranspositionFactorToolTitle2", toCapital));
  fCreate->setText(UiText("CreateNewTable", toCapital));
  fModeGroup->setTitle(UiText("DisplayMode", toCapital));
  fMode[0]->setText(UiText("WholeYear", toCapital));
  fMode[3]->setText(UiText("SelectedMonths", toCapital) + QStringLiteral(" :"));
  for (int m = 0; m < 12; ++m) fMonths[m]->setText(UiText(kTfMonthKeys[m]));
  fCharGroup->setTitle(UiText("TableCharacteristics", toCapital));
  fHorizon->setText(UiText("Horizon", toCapital));
  // The row texts Close "Close"; this dialog's has always been the lower-case "close".
  fClose->setText(UiText("Close"));
  // Refresh comes last because the captions of the two season modes and the horizon text depend on
  // both the language and the loaded table.
  Refresh();
}

void TTranspositionForm::OnExecute() {
  // An empty name selects the first table of the sorted list.
  FillTables(QString());
}

// Rebuilds the list from the folder, selects aSelect and loads it. A name that is not in the list
// falls back to the first entry, since findText gives -1 and max turns it into 0; an empty list
// gets index -1, and OnTableChosen then loads nothing.
void TTranspositionForm::FillTables(const QString& aSelect) {
  {
    // Without the blocker, clearing and refilling would announce passing selections while the list
    // is half built. The inner braces end the blocking before the chosen table is loaded.
    const QSignalBlocker block(fTables);
    fTables->clear();
    for (const std::string& f : TranspositionTableFiles(Folder.toStdString()))
      fTables->addItem(QString::fromStdString(f), QDir(Folder).filePath(QString::fromStdString(f)));
    const int at = aSelect.isEmpty() ? 0 : std::max(0, fTables->findText(aSelect));
    fTables->setCurrentIndex(fTables->count() > 0 ? at : -1);
  }
  OnTableChosen();
}

// Loads the current entry from the path stored as its item data, then shows the session.
// FillTables and this method call each other, but the recursion goes on only while a listed file
// has vanished from the disk, and the new listing no longer holds that file.
void TTranspositionForm::OnTableChosen() {
  if (fTables->currentIndex() >= 0) {
    // The reading asks, for a file it cannot read, whether to set it aside: one set aside leaves the list.
    const std::string path = fTables->currentData().toString().toStdString();
    std::error_code ec;
    // The error_code form of exists does not throw, so an unreadable path simply counts as absent
    // here.
    if (fSession.Load(path).HasFatalError() && !std::filesystem::exists(path, ec)) {
      FillTables(QString());
      return;
    }
  }
  Refresh();
}

// Copies the session's state to the widgets and changes nothing in the session, so it may be
// called at any time. Without a table it shows mode 1, greys the mode buttons and leaves the
// months unticked.
void TTranspositionForm::Refresh() {
  TMeteoTransp* t = fSession.Table();
  const int mode = t ? t->TypeAff : 1;
  for (int i = 0; i < 4; ++i) {
    const QSignalBlocker block(fMode[i]);
    fMode[i]->setChecked(mode == i + 1);
    fMode[i]->setEnabled(t != nullptr);
  }
  for (int m = 1; m <= 12; ++m) {
    const QSignalBlocker block(fMonths[m - 1]);
    // MoisAff is indexed 1 to 12, hence the shift for the boxes. Boxes show the months of every
    // mode, so mode 2 ticks April to September, but they accept clicks only in mode 4.
    fMonths[m - 1]->setChecked(t && t->MoisAff[static_cast<size_t>(m)]);
    fMonths[m - 1]->setEnabled(fSession.MonthBoxesEnabled());
  }
  fMode[1]->setText(UiText(fSession.SummerKey(), toCapital));
  fMode[2]->setText(UiText(fSession.WinterKey(), toCapital));
  fMeteo->setText(QString::fromStdString(fSession.MeteoText()));
  fHorizonText->setText(QString::fromStdString(fSession.HorizonText()));
  fHorizon->setVisible(fSession.HorizonUsed());
  const bool outputs = fSession.OutputsEnabled();
  // An output also needs its show function: an emptied ShowPlot or ShowTable disables the buttons
  // that would call it.
  fGraph->setEnabled(outputs && static_cast<bool>(ShowPlot));
  fTable->setEnabled(outputs && static_cast<bool>(ShowTable));
  fMonthly->setEnabled(outputs && static_cast<bool>(ShowTable));
}

void TTranspositionForm::OnCreate() {
  std::unique_ptr<TMeteoTransp> made;
  const int result = RunCreate(made);
  // A table saved (under its name or a new one) joins the list and is shown; else the list stays as it was.
  if ((result == mrNoToAll || result == mrYesToAll) && made) {
    // NomF must equal the file name as the folder listing gives it, otherwise FillTables selects
    // the first table.
    FillTables(QString::fromStdString(made->NomF));
    return;
  }
  // Reads the current table from its file again, so display choices made since it was loaded give
  // way to those in the file.
  OnTableChosen();
}

// Opens the loaded table's horizon in the horizon form. It returns silently without a table,
// without a horizon in use, or when the horizon is not a TStoredHorizon, the type the form's
// Execute is given.
void TTranspositionForm::OnHorizon() {
  TMeteoTransp* t = fSession.Table();
  if (t == nullptr || !fSession.HorizonUsed()) return;
  auto* h = dynamic_cast<TStoredHorizon*>(t->Horizon.get());
  if (h == nullptr) return;
  THorizonForm dlg(this);
  dlg.HauteurAzimutOpt &= ~(1 << 9);  // shown, not edited: the factors were computed with it
  dlg.Execute(&t->fGeoSite, *h);
  Refresh();
}

void TTranspositionForm::OnGraph() {
  if (!ShowPlot || !fSession.OutputsEnabled()) return;
  // The sums must be made before the plot is built: the monthly output may have left sums over all
  // twelve months in the same table.
  fSession.PreparePeriod();
  TMeteoTranspPlot plot(*fSession.Table());
  ShowPlot(plot, QStringLiteral("MeteoTransposition-Table"));
}

void TTranspositionForm::OnTableOut() {
  if (!ShowTable || !fSession.OutputsEnabled()) return;
  fSession.PreparePeriod();
  TMeteoTranspTab table(*fSession.Table(), tTablMode::tmForm, 640, 480);
  ShowTable(table, QStringLiteral("MeteoTransposition-Table"), QString());
}

void TTranspositionForm::OnMonthly() {
  if (!ShowTable || !fSession.OutputsEnabled()) return;
  // This output covers the twelve months whatever is ticked; the session puts the user's choice
  // back before the table is built.
  fSession.PrepareAllMonths();
  TMeteoTranspMensTab table(*fSession.Table(), tTablMode::tmForm, 640, 480);
  ShowTable(table, QStringLiteral("MeteoTransposition-MonthGraph"), UiText("MonthlyTransposFactors", toCapital));
}

// The form is shared by its callers and only borrows the plot, so the pointer is set for the modal
// run and reset after it. InitPrint starts the document first, then the object and the plot are
// added in the order they print.
void ShowInPlotWindow(QWidget* aParent, TPlot& aPlot, const QString& aReportName, IPrintable* aObject,
                      const TPrintOptions& aObjectOptions) {
  TPlotForm& form = SharedPlotForm();
  form.Plot = &aPlot;
  TPlotPrint printable(aPlot);
  TPrint& print = form.InitPrint(aReportName.toStdString());
  if (aObject != nullptr) print.SetPrintObject(aObject, aObjectOptions);
  print.AddPrintObject(&printable, printable.GetPrintOptions());
  form.Execute(aParent);
  // The plot usually lives on the caller's stack; a pointer left here would dangle once the caller
  // returns.
  form.Plot = nullptr;
}

// Works as ShowInPlotWindow does, with aSetup called after the object is set and before the table
// is added. aPrintLayout is moved into the form, so it cannot be used after that call.
void ShowInTableWindow(QWidget* aParent, TTableau& aTable, const QString& aReportName,
                       TTablePrint::TLayout aPrintLayout, IPrintable* aObject, const TPrintOptions& aObjectOptions,
                       const std::function<void(TPrint&)>& aSetup) {
  TTablForm& form = SharedTablForm();
  TPrint& print = form.InitPrint(aReportName.toStdString());
  if (aObject != nullptr) print.SetPrintObject(aObject, aObjectOptions);
  if (aSetup) aSetup(print);
  form.Tableau = &aTable;
  form.AddTablePrint(aTable, {}, std::move(aPrintLayout));
  form.Execute(aParent, true);
  form.Tableau = nullptr;
}

// Each opening builds a new dialog on the stack, so nothing chosen in one opening carries over to
// the next through the dialog itself.
void RegisterSiteTools() {
  RegisterToolOpener(TToolKind::SolarParameters, [](TFormAnc& aParent) {
    TSolarParametersForm dlg(&aParent);
    dlg.Execute();
  });
  RegisterToolOpener(TToolKind::PlaneOrientation, [](TFormAnc& aParent) {
    TTranspositionForm dlg(&aParent);
    dlg.Execute();
  });
}

}  // namespace tarvik::ui
