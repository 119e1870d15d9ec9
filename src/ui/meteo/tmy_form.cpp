/*
 * Builds a typical year from a series of yearly files and shows it beside the long-term means. The
 * constructor scans the meteo folder; OnExecute fills the lists, binds the choices and makes the
 * first year. fGen holds the loaded years, the weights, the method and the results. A new series,
 * year selection, weight, method or option ends in Regenerate, while the plot choices only redraw.
 * The grids, the plots and saving depend on fResultCurrent, which says that the results belong to
 * the choices shown. fTreeReady, fSettingWeights and signal blockers keep the code's own writes
 * from passing for user input.
 */
#include "ui/meteo/tmy_form.h"

#include "base/databases/database_lists.h"

#include <algorithm>
#include <filesystem>

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTreeWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "base/objects/obj_pv.h"
#include "base/objects/obj_pv_types.h"
#include "base/objects/sort_object.h"
#include "meteo/meteo.h"
#include "meteo/meteo_sources.h"
#include "plot/comparison/cumul_distrib_plot.h"
#include "plot/meteo/meteo_check_plots.h"
#include "site/site_form_rules.h"
#include "ui/framework/plot_form.h"
#include "ui/framework/save_object_form.h"
#include "ui/framework/thread_progress_form.h"
#include "ui/framework/transfer_controller.h"
#include "ui/framework/typed_bindings.h"
#include "ui/framework/ui_text.h"
#include "ui/framework/button_row.h"
#include "ui/meteo/meteo_file_form.h"
#include "ui/meteo/source_type_combo.h"
#include "ui/framework/tool_openers.h"
#include "util/core/global_vars.h"
#include "util/core/ui_bridge.h"
#include "util/text/dates.h"
#include "util/text/number_format.h"
#include "util/text/string_utils.h"

namespace tarvik::ui {

namespace {

namespace fs = std::filesystem;

// The form's bindings: the generation method, and the plot's kind, variable and month.
constexpr int kTMYMethodId = 100, kTMYPlotTypeId = 200, kTMYPlotVarId = 300, kTMYPlotMonthId = 400;

// The unit a site shows its irradiations in: its own display unit, kWh/m2 a month when it names none.
tUnitIdent TMYFormUnit(const TGeoSite* aSite) { return SiteDisplayUnit(aSite ? aSite->UnitAff : uiNone); }

// Reads one year by its file name in the meteo folder. Null stands for each failure alike: a fatal
// read error, an object of another kind, or a meteo whose VarMeteo is not set.
std::unique_ptr<TMeteo> TMYFormLoadYear(const std::string& aNomF) {
  std::unique_ptr<TObjPV> obj;
  const tErrorRec e = ReadObjetPV(pvMeteo, (fs::path(ObjPVTypeDir(pvMeteo)) / aNomF).string(), obj);
  auto* met = dynamic_cast<TMeteo*>(obj.get());
  if (e.HasFatalError() || !met || !met->VarMeteo) return nullptr;
  // Ownership passes from the base pointer to the typed one. The early return above comes before
  // the release, so a rejected object is still freed by obj.
  obj.release();
  std::unique_ptr<TMeteo> out(met);
  // The bare file name is the key by which ContainsMetForTMY and RemoveMetForTMY are asked for
  // this year later.
  out->NomF = aNomF;
  return out;
}

// Dates in order: year, month, day, hour.
long TMYFormDateKey(const TDate& aDate) {
  // The fields become one decimal number, so a plain comparison orders dates: 31 December 2005,
  // hour 23, gives 2005123123, below the 2006010100 of the following midnight. Such values fit a
  // 32-bit long for years up to 2146.
  return ((static_cast<long>(FullYear(aDate.Year)) * 100 + aDate.Month) * 100 + aDate.Day) * 100 + aDate.Hour;
}

std::string TMYFormDateText(const TDate& aBeg, const TDate& aEnd) {
  const int y0 = FullYear(aBeg.Year), y1 = FullYear(aEnd.Year);
  return y0 == y1 ? YearStr(y0) : YearStr(y0) + " " + T("To") + " " + YearStr(y1);
}

}  // namespace

void RegisterTMYTool() {
  RegisterToolOpener(TToolKind::TMYGeneration, [](TFormAnc& aParent) { TGenerTMYForm::Execute(&aParent); });
}

TGenerTMYForm::TGenerTMYForm(QWidget* aParent) : TFormAnc(aParent, QStringLiteral("GenerTMYForm")) {
  setObjectName(QStringLiteral("GenerTMYForm"));
  SetHelpScreen(kTMYHelpTopic);
  // The object name is also the text key: SetTextLanguage translates the labels of fTitles by it,
  // and FillPlotVarCombo finds the Variable and Month captions by it.
  const auto title = [this](QWidget* aParentW, const char* aKey) {
    auto* l = new QLabel(aParentW);
    l->setObjectName(QString::fromLatin1(aKey));
    fTitles.push_back(l);
    return l;
  };
  // The "?" beside the tool's description and beside its options: the tool's page and the page of the methods.
  const auto help = [this](QWidget* aParentW, const char* aName, int aTopic) {
    auto* b = new QToolButton(aParentW);
    b->setObjectName(QString::fromLatin1(aName));
    b->setText(QStringLiteral("?"));
    b->setAutoRaise(true);
    connect(b, &QToolButton::clicked, this, [this, aTopic] { WHelp(aTopic); });
    return b;
  };
  auto* layout = new QVBoxLayout(this);
  auto* desc = new QHBoxLayout;
  desc->addWidget(title(this, "TMYGenerationToolDesc"), 1);
  TMYGenerHelpBtn = help(this, "TMYGenerHelpBtn", kTMYHelpTopic);
  desc->addWidget(TMYGenerHelpBtn);
  layout->addLayout(desc);
  auto* top = new QHBoxLayout;
  top->addWidget(title(this, "Site"));
  MeteoComboB = new QComboBox(this);
  MeteoComboB->setObjectName(QStringLiteral("MeteoComboB"));
  MeteoComboB->setSizeAdjustPolicy(QComboBox::AdjustToContents);
  fItemList = std::make_unique<TListeMeteo>(nullptr, 0, pvMeteo);
  // The delegate calls back into the form for a row's layout, which reads fItemList; that list is
  // therefore created first.
  MeteoComboB->setItemDelegate(new TMeteoListItemDelegate(
      [this](int aRow, bool aSelected) { return SeriesComboLayout(aRow, aSelected); }, MeteoComboB));
  top->addWidget(MeteoComboB, 1);
  layout->addLayout(top);

  auto* middle = new QHBoxLayout;
  auto* years = new QGroupBox(this);
  years->setObjectName(QStringLiteral("MeteoLabel"));
  auto* yl = new QVBoxLayout(years);
  // A plain tree widget: the years are ticked in their check boxes, nothing else is edited or filtered.
  MeteoTreeView = new QTreeWidget(years);
  MeteoTreeView->setObjectName(QStringLiteral("MeteoTreeView"));
  MeteoTreeView->setColumnCount(3);
  MeteoTreeView->setMinimumWidth(480);
  MeteoTreeView->header()->setStretchLastSection(true);
  MeteoTreeView->header()->setSectionResizeMode(0, QHeaderView::Fixed);
  MeteoTreeView->header()->setSectionResizeMode(1, QHeaderView::Fixed);
  MeteoTreeView->setColumnWidth(0, 280);
  MeteoTreeView->setColumnWidth(1, 150);
  yl->addWidget(MeteoTreeView);
  middle->addWidget(years, 1);

  auto* options = new QGroupBox(this);
  options->setObjectName(QStringLiteral("TMYGenParamLabel"));
  auto* ol = new QVBoxLayout(options);
  auto* method = new QHBoxLayout;
  method->addWidget(title(options, "GenerationMethod"));
  TMYGenMethodComboB = new QComboBox(options);
  TMYGenMethodComboB->setObjectName(QStringLiteral("TMYGenMethodComboB"));
  method->addWidget(TMYGenMethodComboB, 1);
  TMYGenParamHelpBtn = help(options, "TMYGenParamHelpBtn", kTMYParamHelpTopic);
  method->addWidget(TMYGenParamHelpBtn);
  ol->addLayout(method);
  // A plain tree widget: a weight is typed in place through the item's own editor and checked as the item changes,
  // and which rows take an edit follows the method chosen (item flags), not a set of columns.
  TMYVarTreeView = new QTreeWidget(options);
  TMYVarTreeView->setObjectName(QStringLiteral("TMYVarTreeView"));
  TMYVarTreeView->setColumnCount(3);
  TMYVarTreeView->setRootIsDecorated(false);
  TMYVarTreeView->setMinimumHeight(230);  // the thirteen weights of the custom method without scrolling
  TMYVarTreeView->header()->setStretchLastSection(true);
  TMYVarTreeView->header()->setSectionResizeMode(0, QHeaderView::Fixed);
  TMYVarTreeView->header()->setSectionResizeMode(1, QHeaderView::Interactive);
  TMYVarTreeView->header()->setMinimumSectionSize(50);
  TMYVarTreeView->setColumnWidth(0, 180);
  TMYVarTreeView->setColumnWidth(1, 80);
  TMYVarTreeView->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked |
                                  QAbstractItemView::EditKeyPressed);
  ol->addWidget(TMYVarTreeView, 1);
  auto* add = new QGroupBox(options);
  add->setObjectName(QStringLiteral("TMYAddParamGroupB"));
  auto* al = new QVBoxLayout(add);
  TMYParamISOCheckB = new QCheckBox(add);
  TMYParamISOCheckB->setObjectName(QStringLiteral("TMYParamISOCheckB"));
  TMYParamSandiaCheckB = new QCheckBox(add);
  TMYParamSandiaCheckB->setObjectName(QStringLiteral("TMYParamSandiaCheckB"));
  al->addWidget(TMYParamISOCheckB);
  al->addWidget(TMYParamSandiaCheckB);
  ol->addWidget(add);
  middle->addWidget(options, 1);
  layout->addLayout(middle, 1);

  const char* groupNames[2] = {"LongTermMeanGroupB", "TMYResultGroupB"};
  const char* rowKeys[3] = {"Global", "Diffuse", "Temper_short"};
  for (size_t g = 0; g < 2; ++g) {
    auto* box = new QGroupBox(this);
    box->setObjectName(QLatin1String(groupNames[g]));
    auto* grid = new QGridLayout(box);
    for (int m = 1; m <= 13; ++m) {
      auto* h = new QLabel(box);
      h->setObjectName(QStringLiteral("MonthTitle%1_%2").arg(g).arg(m));
      h->setAlignment(Qt::AlignRight);
      grid->addWidget(h, 0, m);
      if (g == 1 && m <= 12) TMYMonthTitles[static_cast<size_t>(m - 1)] = h;
    }
    for (size_t row = 0; row < 3; ++row) {
      grid->addWidget(title(box, rowKeys[row]), static_cast<int>(row) + 1, 0);
      for (size_t m = 0; m < 13; ++m) {
        auto* v = new QLabel(box);
        v->setObjectName(QStringLiteral("Value%1_%2_%3").arg(g).arg(row).arg(m + 1));
        v->setAlignment(Qt::AlignRight);
        v->setMinimumWidth(44);
        // Indexed by grid, row and month from 0: Values[1][2][12] is the typical year's mean
        // temperature over the year, named Value1_2_13.
        Values[g][row][m] = v;
        grid->addWidget(v, static_cast<int>(row) + 1, static_cast<int>(m) + 1);
      }
    }
    auto* unit = new QLabel(box);
    unit->setObjectName(g == 0 ? QStringLiteral("GlobalULabel") : QStringLiteral("TMYGlobULabel"));
    (g == 0 ? GlobalULabel : TMYGlobULabel) = unit;
    grid->addWidget(unit, 1, 14);
    auto* diffUnit = new QLabel(box);
    diffUnit->setObjectName(g == 0 ? QStringLiteral("DiffuseULabel") : QStringLiteral("TMYDiffULabel"));
    (g == 0 ? DiffuseULabel : TMYDiffULabel) = diffUnit;
    grid->addWidget(diffUnit, 2, 14);
    layout->addWidget(box);
  }

  auto* plot = new QGroupBox(this);
  plot->setObjectName(QStringLiteral("PlotLabel"));
  auto* pl = new QVBoxLayout(plot);
  auto* pc = new QHBoxLayout;
  PlotTypeComboB = new QComboBox(plot);
  PlotTypeComboB->setObjectName(QStringLiteral("PlotTypeComboB"));
  PlotTypeComboB->setSizeAdjustPolicy(QComboBox::AdjustToContents);
  PlotVarComboB = new QComboBox(plot);
  PlotVarComboB->setObjectName(QStringLiteral("PlotVarComboB"));
  PlotVarComboB->setSizeAdjustPolicy(QComboBox::AdjustToContents);
  PlotMonthComboB = new QComboBox(plot);
  PlotMonthComboB->setObjectName(QStringLiteral("PlotMonthComboB"));
  pc->addWidget(title(plot, "Type"));
  pc->addWidget(PlotTypeComboB);
  pc->addWidget(title(plot, "Variable"));
  pc->addWidget(PlotVarComboB);
  pc->addWidget(title(plot, "Month"));
  pc->addWidget(PlotMonthComboB);
  pc->addStretch();
  pl->addLayout(pc);
  PlotImage = new TPlotView(plot);
  PlotImage->setObjectName(QStringLiteral("PlotImage"));
  PlotImage->setMinimumSize(520, 260);
  pl->addWidget(PlotImage, 1);
  layout->addWidget(plot, 1);

  WarningLabel = new QLabel(this);
  WarningLabel->setObjectName(QStringLiteral("WarningLabel"));
  WarningLabel->setWordWrap(true);
  WarningLabel->setStyleSheet(QStringLiteral("color: rgb(255, 128, 0);"));
  WarningLabel->hide();
  layout->addWidget(WarningLabel);
  // Close leaves what was generated and typed as it is (no Cancel to give back).
  TButtonRow* row = AddButtonRow(layout, brClose);
  row->SetOnClose([this] { done(mrCancel); });
  CloseBtn = row->Button(brClose);
  SaveMeteoBtn = row->AddRightButton(QStringLiteral("SaveMeteoBtn"), {"Save_Infin", toCapital, QStringLiteral(" TMY")},
                                     [this] { OnClickSaveMeteo(); });
  SaveMeteoBtn->setDefault(true);  // the window's default button, as it always was
  setTabOrder(SaveMeteoBtn, CloseBtn);

  ShowMessage = [](const QString& aText) {
    ThreadGlobalVars().WMHelpSection = kTMYHelpTopic;
    (void)MessageBoxSafe(aText.toStdString(), T("Error", toCapital),
                         static_cast<uint16_t>(kMbOK | kMbIconWarning | kMbHelp));
  };
  SaveDialog = [this](TMeteo& aMeteo) {
    return SaveObjPVDialog(aMeteo, this, 3, QString::fromStdString(T("SaveXXFile", {T("Meteo")})),
                           QString::fromStdString(ObjPVTypeDir(pvMeteo)));
  };
  connect(MeteoComboB, &QComboBox::activated, this, [this] { OnChangeMetCombo(); });
  connect(TMYParamISOCheckB, &QCheckBox::clicked, this, [this] { OnClickTMYParam(true); });
  connect(TMYParamSandiaCheckB, &QCheckBox::clicked, this, [this] { OnClickTMYParam(false); });
  // Unlike activated and clicked above, which setCurrentIndex and setChecked do not emit,
  // itemChanged is also emitted when the code changes an item. Hence the guards in OnYearChecked
  // and OnWeightEdited.
  connect(MeteoTreeView, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* aItem, int) { OnYearChecked(aItem); });
  connect(TMYVarTreeView, &QTreeWidget::itemChanged, this,
          [this](QTreeWidgetItem* aItem, int aColumn) { OnWeightEdited(aItem, aColumn); });
  FindSeries();
}

// The plots are members and are destroyed before the child widgets, which QWidget's destructor
// deletes; the view must let go of its plot while that plot still exists.
TGenerTMYForm::~TGenerTMYForm() { PlotImage->SetPlot(nullptr); }

int TGenerTMYForm::Execute(QWidget* aParentForm) {
  TGenerTMYForm form(aParentForm);
  // Without a series there is nothing to choose, so the message is given instead of the window,
  // with the same answer as Close.
  if (form.fSeries.empty()) {
    form.ShowMessage(UiText("InsufficientMetDataForTMY"));
    return mrCancel;
  }
  return form.TFormAnc::Execute();
}

// Groups the folder's files into series from what TSortObject reads of each; the years themselves
// are loaded when a series is shown. A folder that cannot be opened gives no entries, through ec,
// instead of an exception. The extension is compared in capitals, so 2005.met is taken as well,
// and a file with a fatal read error is passed over.
void TGenerTMYForm::FindSeries() {
  std::vector<TTMYFileKeys> keys;
  std::error_code ec;
  const fs::path dir = ObjPVTypeDir(pvMeteo);
  for (const auto& entry : fs::directory_iterator(dir, ec)) {
    if (!entry.is_regular_file(ec) || UpperCaseStr(entry.path().extension().string()) != ".MET") continue;
    TSortObject s;
    s.ObjPVType = pvMeteo;
    if (s.ReadFromFile(entry.path().string()).HasFatalError()) continue;
    keys.push_back({entry.path().filename().string(), s.DateBeg, s.DateEnd, s.Site, s.SourceM});
    fFileSites[keys.back().NomF] = {s.Site, s.SourceM};
  }
  // The order of a folder's listing is the system's: the years go in the order of their names.
  std::sort(keys.begin(), keys.end(), [](const TTMYFileKeys& a, const TTMYFileKeys& b) { return a.NomF < b.NomF; });
  fSeries = FindTMYSeries(keys);
}

TMeteoItemLayout TGenerTMYForm::SeriesComboLayout(int aRow, bool aSelected) const {
  return MeteoComboLayout(*fItemList, *MeteoComboB, aRow, aSelected, {200, 350, 100, 0});
}

// Null covers index -1, which an empty combo reports, and a row past the end. The pointer leads
// into fSeries and holds as long as that vector is not changed.
const TTMYSeries* TGenerTMYForm::SelectedSeries() const {
  return fSelected >= 0 && fSelected < static_cast<int>(fSeries.size()) ? &fSeries[static_cast<size_t>(fSelected)]
                                                                         : nullptr;
}

// The order counts. Combos are filled before they are bound; the method is set before the years
// are applied, since the rule for the years depends on it; and Regenerate comes last, when the
// generator holds the selected years and the weight rows exist.
void TGenerTMYForm::OnExecute() {
  {
    const QSignalBlocker block(MeteoComboB);
    MeteoComboB->clear();
    for (const TTMYSeries& s : fSeries) {
      // Drawn in columns: the series, the site and source of its first year, its number of years.
      const auto site = s.Files.empty() ? fFileSites.end() : fFileSites.find(s.Files.front());
      const std::string years = std::to_string(s.Files.size()) + " " + T("Years");
      // The columns the delegate draws are kept as the item's data, joined by semicolons: name,
      // site, source, number of years. A series whose first file is not in fFileSites keeps its
      // separators around empty fields, so the number of years stays in the fourth column. The
      // item's own text is the short form, the name with the years in brackets.
      const std::string line = s.Name + ";" + (site != fFileSites.end() ? site->second.first : std::string()) + ";" +
                               (site != fFileSites.end() ? site->second.second : std::string()) + ";" + years;
      MeteoComboB->addItem(QString::fromStdString(s.Name + " (" + years + ")"), QString::fromStdString(line));
    }
    MeteoComboB->setCurrentIndex(0);
  }
  {
    const QSignalBlocker block(TMYGenMethodComboB);
    TMYGenMethodComboB->clear();
    for (tSourceTypeMet m : TMYMethodsOffered()) {
      const std::string name = m == tSourceTypeMet::stTMY_custom ? T("UserPersoTMY") : TMYMethodName(m);
      AddSourceTypeItem(TMYGenMethodComboB, QString::fromStdString(name), m);
    }
  }
  {
    const QSignalBlocker block(PlotTypeComboB);
    PlotTypeComboB->clear();
    PlotTypeComboB->addItem(UiText("Site") + QStringLiteral(" - ") + UiText("Comparisons"), int{tpoSiteCompare});
    PlotTypeComboB->addItem(UiText("CumulativeDistribution") + QStringLiteral(" - ") + UiText("Comparisons"),
                            int{tpoDistribCompare});
    const QSignalBlocker block2(PlotMonthComboB);
    PlotMonthComboB->clear();
    for (int m = 1; m <= 12; ++m) PlotMonthComboB->addItem(QString::fromStdString(MonthName(m, 3, true)), m);
  }
  // The method and the plot's choices are read back through the form's bindings, which tell the change handler
  // which one the user chose.
  TTransferController& tc = TransferController();
  tc.AddTransferControl(std::make_unique<TTransferControlSourceTypeComboB>(
      kTMYMethodId, [this] { return fGen.GetTMYGenerMethod(); },
      [this](tSourceTypeMet aMethod) { fGen.SetTMYGenerMethod(aMethod); }, TMYGenMethodComboB));
  tc.AddRecComboBox(kTMYPlotTypeId, fPlotType, PlotTypeComboB);
  tc.AddRecComboBox(kTMYPlotVarId, fPlotVar, PlotVarComboB);
  AddRecComboVar(tc, kTMYPlotMonthId, fPlotMonth, PlotMonthComboB);
  // A new method changes the result, which is generated again. The plot's kind, variable and month
  // only choose what is drawn of the results held, but a new kind first shows or hides the
  // variable and month lists.
  tc.OnVariableChanged = [this] {
    QWidget* s = TransferController().ActualSender();
    if (s == TMYGenMethodComboB) {
      OnChangeMethod();
      return;
    }
    if (s == PlotTypeComboB) FillPlotVarCombo();
    DrawPlot();
  };
  fSelected = 0;
  const TTMYSeries* s = SelectedSeries();
  // The first method depends on the number of files listed, before they are loaded in full; years
  // dropped later as unusable do not change it.
  fGen.SetTMYGenerMethod(TMYInitialMethod(s ? static_cast<int>(s->Files.size()) : 0));
  TMYGenMethodComboB->setEnabled(s && s->Files.size() >= 10);
  fGen.SetTMYOption(TGenerTMY::gtoISOWindSelection);
  TMYVarTreeView->clear();
  // Each row carries its variable in the user role, so it is found without relying on its
  // position. Writing column 0 raises itemChanged, which OnWeightEdited ignores because the
  // weights are in column 1.
  for (int v = vwGlobalIrrad; v <= vwTotalWeight; ++v) {
    auto* item = new QTreeWidgetItem(TMYVarTreeView);
    item->setData(0, Qt::UserRole, v);
    item->setText(0, QString::fromStdString(VarWeightLabel(static_cast<tVarWeight>(v))));
  }
  UpdateVarWeightTree();
  FillMeteoTreeView();
  ApplyYearSelection();
  Regenerate();
}

// Loads the selected series into the tree and the generator together. Child i of the top item is
// the year in fYearFiles[i], an invariant ApplyYearSelection relies on, so a skipped file must
// enter neither. fTreeReady stays false until the end, and remains so when no year is usable.
void TGenerTMYForm::FillMeteoTreeView() {
  fTreeReady = false;
  const QSignalBlocker block(MeteoTreeView);
  MeteoTreeView->clear();
  fYearFiles.clear();
  const TTMYSeries* s = SelectedSeries();
  if (!s) return;
  auto* top = new QTreeWidgetItem(MeteoTreeView);
  top->setText(0, QString::fromStdString(s->Name));
  top->setFlags(top->flags() | Qt::ItemIsUserCheckable | Qt::ItemIsAutoTristate);
  TDate first{}, last{};
  // The series' own files (FindTMYSeries: dated January to December of a year of 1991..2059, the site of its first
  // file) rather than every file whose name holds the series' name: years of another station named alike stay out.
  for (const std::string& nomF : s->Files) {
    std::unique_ptr<TMeteo> met = TMYFormLoadYear(nomF);
    // A year whose data the check finds unusable is left out of the series.
    if (!met || met->VerifMeteo(-1, 0, false, 0).GetSeverity() > esSerious) continue;
    // The dates are copied out before met is handed to AddMetForTMY, after which it is no longer
    // used here.
    const TDate beg = met->DateDebF, end = met->DateFinF;
    if (fYearFiles.empty() || TMYFormDateKey(beg) < TMYFormDateKey(first)) first = beg;
    if (fYearFiles.empty() || TMYFormDateKey(end) > TMYFormDateKey(last)) last = end;
    fGen.AddMetForTMY(met);
    fYearFiles.push_back(nomF);
    auto* item = new QTreeWidgetItem(top);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(0, Qt::Checked);
    item->setText(0, QString::fromStdString(nomF));
    item->setText(1, QStringLiteral("  ") + QString::fromStdString(YearStr(FullYear(beg.Year))));
  }
  // Deleting the top item takes it out of the tree, so YearItem and ApplyYearSelection find
  // nothing and return.
  if (fYearFiles.empty()) {
    delete top;
    // No year of the series is usable: the tool has nothing to work on and closes (once its loop runs, when
    // this comes from the opening).
    QMetaObject::invokeMethod(this, [this] { OnClickClose(); }, Qt::QueuedConnection);
    return;
  }
  top->setText(1, QString::fromStdString(TMYFormDateText(first, last)));
  MeteoTreeView->expandAll();
  fTreeReady = true;
}

QTreeWidgetItem* TGenerTMYForm::YearItem(int aIndex) const {
  QTreeWidgetItem* top = MeteoTreeView->topLevelItem(0);
  return top && aIndex >= 0 && aIndex < top->childCount() ? top->child(aIndex) : nullptr;
}

QTreeWidgetItem* TGenerTMYForm::WeightItem(tVarWeight aVar) const {
  for (int i = 0; i < TMYVarTreeView->topLevelItemCount(); ++i)
    if (TMYVarTreeView->topLevelItem(i)->data(0, Qt::UserRole).toInt() == aVar) return TMYVarTreeView->topLevelItem(i);
  return nullptr;
}

// Turns the ticks into the generator's set of years. ApplyTMYYearSelection is given the ticks and
// may alter them; the tree is then written back from the same vector before the generator is
// matched to it, so that both follow one final selection.
void TGenerTMYForm::ApplyYearSelection() {
  QTreeWidgetItem* top = MeteoTreeView->topLevelItem(0);
  if (!top || top->childCount() == 0) return;
  std::vector<bool> used;
  for (int i = 0; i < top->childCount(); ++i) used.push_back(top->child(i)->checkState(0) == Qt::Checked);
  const TTMYYearSelection r = ApplyTMYYearSelection(used, fGen.GetTMYGenerMethod() == tSourceTypeMet::stTMY_custom);
  // The rule's warning is kept only while fewer than ten years are ticked after the completion:
  // nine can still warn, ten cannot.
  fDisplayCountWarning = r.CountWarning && std::count(used.begin(), used.end(), true) < 10;
  {
    // Without the blocker, each changed tick would come back through OnYearChecked and start
    // another selection and generation.
    const QSignalBlocker block(MeteoTreeView);
    for (int i = 0; i < top->childCount(); ++i)
      top->child(i)->setCheckState(0, used[static_cast<size_t>(i)] ? Qt::Checked : Qt::Unchecked);
  }
  if (r.Message && ShowMessage)
    ShowMessage(QString::fromStdString(T("TMYXXYearsAndConsec", {std::to_string(r.Required)})));
  // The generator holds the checked years only; a year checked again is read from its file once more.
  for (int i = 0; i < top->childCount(); ++i) {
    const std::string& nomF = fYearFiles[static_cast<size_t>(i)];
    // Only differences are acted on, so years already held are not read from disk again. If 1998
    // was unticked and 2003 ticked, the first is removed, the second is loaded and the others
    // stay.
    const bool held = fGen.ContainsMetForTMY(nomF);
    if (used[static_cast<size_t>(i)] && !held) {
      if (std::unique_ptr<TMeteo> met = TMYFormLoadYear(nomF)) fGen.AddMetForTMY(met);
    } else if (!used[static_cast<size_t>(i)] && held) {
      fGen.RemoveMetForTMY(nomF);
    }
  }
}

// Shows the generator's weights rather than what was typed, so it also undoes a rejected entry.
// fSettingWeights marks the writes as the code's own; otherwise OnWeightEdited would take them for
// input and call this method again.
void TGenerTMYForm::UpdateVarWeightTree() {
  const bool custom = fGen.GetTMYGenerMethod() == tSourceTypeMet::stTMY_custom;
  fSettingWeights = true;
  for (int i = 0; i < TMYVarTreeView->topLevelItemCount(); ++i) {
    QTreeWidgetItem* item = TMYVarTreeView->topLevelItem(i);
    const auto v = static_cast<tVarWeight>(item->data(0, Qt::UserRole).toInt());
    const int w = fGen.GetVarWeight(v);
    item->setText(1, QString::fromStdString(TMYWeightText(v, w)));
    // Only the custom method's own weights are typed; the total follows the others.
    const bool editable = custom && v != vwTotalWeight;
    // Three cases: under the custom method a weight can be edited while the total is readable but
    // fixed, and under another method the rows are disabled.
    item->setFlags(editable ? (item->flags() | Qt::ItemIsEditable | Qt::ItemIsEnabled)
                            : custom ? (item->flags() & ~Qt::ItemIsEditable) | Qt::ItemIsEnabled
                                     : item->flags() & ~(Qt::ItemIsEditable | Qt::ItemIsEnabled));
    // The other methods list only the variables they weigh; the custom one shows zero weights too,
    // or the user could not raise them.
    item->setHidden(!custom && w <= 0);
  }
  fSettingWeights = false;
}

void TGenerTMYForm::UpdateOptionBoxes() {
  const tSourceTypeMet m = fGen.GetTMYGenerMethod();
  const QSignalBlocker b1(TMYParamISOCheckB), b2(TMYParamSandiaCheckB);
  if (m == tSourceTypeMet::stTMY_custom) {
    const TGenerTMY::TGenerTMYOptions o = fGen.GetTMYOption();
    // The option is a single value, so the two boxes exclude each other: with one ticked the other
    // is disabled until the first is unticked, and with gtoNone both are free. The ticks are set
    // first because the enabling reads them.
    TMYParamISOCheckB->setChecked(o == TGenerTMY::gtoISOWindSelection);
    TMYParamSandiaCheckB->setChecked(o == TGenerTMY::gtoSandiaMonthExclusion);
    TMYParamISOCheckB->setEnabled(!TMYParamSandiaCheckB->isChecked());
    TMYParamSandiaCheckB->setEnabled(!TMYParamISOCheckB->isChecked());
  } else {
    // Methods other than the custom one show a fixed choice that the user cannot change: stTMY_ISO
    // ticks the first box, the rest tick the second.
    TMYParamISOCheckB->setChecked(m == tSourceTypeMet::stTMY_ISO);
    TMYParamSandiaCheckB->setChecked(m != tSourceTypeMet::stTMY_ISO);
    TMYParamISOCheckB->setEnabled(false);
    TMYParamSandiaCheckB->setEnabled(false);
  }
  // The method may have been changed by code, as OnChangeMetCombo does for a short series, so the
  // combo is set from the generator, without a signal.
  const QSignalBlocker b3(TMYGenMethodComboB);
  TMYGenMethodComboB->setCurrentIndex(TMYGenMethodComboB->findData(static_cast<int>(m)));
}

// Run on a worker under a progress window rather than in the main thread under the hourglass: a generation over
// tens of years of hourly data holds the window for many seconds, with no way out but to wait; the window keeps
// painting and the user may abort (the year then neither shown nor saved).
void TGenerTMYForm::Regenerate() {
  UpdateOptionBoxes();
  // Cleared first, so that a selection of fewer than three years, a run that does not finish and
  // an abort all end with blank grids, no plot and a disabled save button.
  fResultCurrent = false;
  // The plots point into the generator's results, which the generation replaces: the view must not paint them
  // while the progress window runs its events.
  PlotImage->SetPlot(nullptr);
  if (fGen.NYears() >= 3) {
    TThreadProgressForm progress(this, UiText("TMYGeneration"));
    if (OnProgressWindow) OnProgressWindow(progress);
    TGenerTMY& gen = fGen;
    // GenerateTMY is given no sink, so the progress goes from 0.05 to 1.0 in one step and the work
    // function learns of an abort only after that call returns.
    const int run = progress.Run([&gen](TProgressSink& aSink) {
      if (!aSink.Update(0.05, T("TMYGeneration"))) return false;
      gen.GenerateTMY();
      return aSink.Update(1.0);
    });
    // After an abort the year held is not that of the choices shown: it is neither shown nor saved.
    fResultCurrent = run == trDone && !progress.Sink().AbortRequested() && fGen.HasResult();
  }
  // FillPlotVarCombo has to precede DrawPlot, since it may replace an fPlotVar that the new result
  // does not contain.
  ShowMonthlyMeans();
  FillPlotVarCombo();
  DrawPlot();
  SaveMeteoBtn->setEnabled(fResultCurrent && fGen.GetTMYMeteo() != nullptr);
}

// Grid 0 shows the long-term site, grid 1 the typical year. Without a current result both pointers
// are null, and the same loops then clear the cells.
void TGenerTMYForm::ShowMonthlyMeans() {
  const TGeoSite* sites[2] = {fResultCurrent ? fGen.GetLongTermSite() : nullptr,
                              fResultCurrent ? fGen.GetTMYSite() : nullptr};
  for (size_t g = 0; g < 2; ++g) {
    const TGeoSite* site = sites[g];
    const tUnitIdent unit = TMYFormUnit(site);
    const int dec = SiteIrradDecimals(unit);
    const QString unitName = QString::fromStdString(TUnits::UName(unit, true));
    (g == 0 ? GlobalULabel : TMYGlobULabel)->setText(unitName);
    (g == 0 ? DiffuseULabel : TMYDiffULabel)->setText(unitName);
    for (size_t row = 0; row < 3; ++row) {
      const bool defined =
          site && (row == 0 ? site->isGlobMDefined() : row == 1 ? site->isDiffusMDefined() : site->isTempMDefined());
      double sum = 0;
      for (int m = 1; m <= 13; ++m) {
        QLabel* l = Values[g][row][static_cast<size_t>(m - 1)];
        if (!defined) {
          l->clear();
          continue;
        }
        const TMonthlyRow& values = row == 0 ? site->GlobalM : row == 1 ? site->DiffusM : site->TempM;
        double v = 0;
        // The year is formed from the stored values and then converted with the factor for index
        // 13; temperatures are averaged and not converted. Twelve months of 150 sum to 1800 before
        // the factor, while temperatures summing to 144 give 12.0.
        if (m <= 12) {
          v = values[static_cast<size_t>(m)];
          sum += v;
        } else {
          v = row == 2 ? sum / 12 : sum;
        }
        if (row != 2) v *= SiteIrradDisplayFactor(*site, unit, m);
        l->setText(QString::fromStdString(ReStr(v, 0, row == 2 ? 1 : dec)));
      }
    }
  }
  // With a typical year that names the year of each of its twelve months, each title is the short month name and
  // that year; else the full month names, as over the long-term grid.
  const std::array<std::string, 12> months = fResultCurrent ? fGen.GetTMYMonths() : std::array<std::string, 12>{};
  // All or nothing: a single month without a year, or no current result at all, gives plain names
  // to all twelve.
  const bool named = std::all_of(months.begin(), months.end(), [](const std::string& y) { return !y.empty(); });
  for (int m = 1; m <= 12; ++m) {
    const std::string& y = months[static_cast<size_t>(m - 1)];
    TMYMonthTitles[static_cast<size_t>(m - 1)]->setText(
        QString::fromStdString(named ? MonthName(m, 3, true) + " (" + y + ")" : MonthName(m, 0, true)));
  }
  WarningLabel->setVisible(fDisplayCountWarning);
  WarningLabel->setText(fDisplayCountWarning ? UiText("TMYCustomFewYearsSelected") : QString());
}

// The variable and the month matter only to the distribution plot, so they and their captions are
// hidden for the site comparison. The variable list is left empty while there is no current
// result.
void TGenerTMYForm::FillPlotVarCombo() {
  const bool distrib = fPlotType == tpoDistribCompare;
  for (QWidget* w : std::initializer_list<QWidget*>{PlotVarComboB, PlotMonthComboB}) w->setVisible(distrib);
  for (QLabel* l : fTitles)
    if (l->objectName() == QLatin1String("Variable") || l->objectName() == QLatin1String("Month"))
      l->setVisible(distrib);
  const QSignalBlocker block(PlotVarComboB);
  PlotVarComboB->clear();
  if (!fResultCurrent) return;
  for (int v = vwGlobalIrrad; v <= vwTotalWeight; ++v)
    if (fGen.ContainsVar(static_cast<tVarWeight>(v)))
      PlotVarComboB->addItem(QString::fromStdString(VarWeightLabel(static_cast<tVarWeight>(v))), v);
  if (PlotVarComboB->count() == 0) return;
  int i = PlotVarComboB->findData(static_cast<int>(fPlotVar));
  // The variable chosen before is kept when the new result still has it, else the first one listed
  // takes its place. Signals are blocked, so fPlotVar must be written here for the combo and the
  // variable to agree.
  if (i < 0) {
    i = 0;
    fPlotVar = static_cast<tVarWeight>(PlotVarComboB->itemData(0).toInt());
  }
  PlotVarComboB->setCurrentIndex(i);
}

// At most one of the two plots exists at a time. The view is detached before the other plot is
// reset, since it may still point at it. When a result, a site or a distribution is lacking, shown
// stays null and the view is left without a plot.
void TGenerTMYForm::DrawPlot() {
  TPlot* shown = nullptr;
  if (fResultCurrent && fPlotType == tpoSiteCompare && fGen.GetLongTermSite() && fGen.GetTMYSite()) {
    PlotImage->SetPlot(nullptr);
    fDistribComparePlot.reset();
    if (!fSiteComparePlot) fSiteComparePlot = std::make_unique<TSiteComparePlot>(tPlotMode::pmImage);
    // Set on each draw, even on a plot kept from before, because a generation may have replaced
    // the sites it points to.
    fSiteComparePlot->SiteA = fGen.GetLongTermSite();
    fSiteComparePlot->SiteB = fGen.GetTMYSite();
    fSiteComparePlot->UnitAff = TMYFormUnit(fGen.GetLongTermSite());
    fSiteComparePlot->TitC[1] = T("LongTermMeanValues") + " " + T("Global");
    fSiteComparePlot->TitC[2] = "TMY " + T("Global");
    fSiteComparePlot->TitC[3] = T("LongTermMeanValues") + " " + T("Diffuse");
    fSiteComparePlot->TitC[4] = "TMY " + T("Diffuse");
    shown = fSiteComparePlot.get();
  } else if (fResultCurrent && fPlotType == tpoDistribCompare) {
    TCumulativeDistribution* longTerm = fGen.GetLongTermMonthDistrib(fPlotMonth, fPlotVar);
    TCumulativeDistribution* selected = fGen.GetSelectedMonthDistrib(fPlotMonth, fPlotVar);
    if (longTerm && selected) {
      PlotImage->SetPlot(nullptr);
      fSiteComparePlot.reset();
      if (!fDistribComparePlot) fDistribComparePlot = std::make_unique<TCumulDistribCompare>(tPlotMode::pmImage);
      const std::string month = MonthName(fPlotMonth, 3, true);
      // The form counts months from 1 and this array from 0: March, month 3, reads entry 2.
      const std::string year = fGen.GetTMYMonths()[static_cast<size_t>(fPlotMonth - 1)];
      fDistribComparePlot->SetCumulDistrib(1, longTerm, T("TMYLongTermDailyVal") + " (" + month + " " +
                                                            fGen.GetTMYYears() + ")");
      fDistribComparePlot->SetCumulDistrib(2, selected, T("SelectedMonths") + " (" + month + " " + year + ")");
      fDistribComparePlot->ConvIrradUnit =
          fPlotVar == vwGlobalIrrad || fPlotVar == vwDirectIrrad || fPlotVar == vwDiffuseIrrad;
      fDistribComparePlot->ConvRatioUnit = fPlotVar == vwMeanRelHum;
      fDistribComparePlot->AxeXTitle = VarWeightLabel(fPlotVar) + " [" + VarWeightUnit(fPlotVar) + "]";
      fDistribComparePlot->AxeYTitle = T("CumulativeDistribution");
      shown = fDistribComparePlot.get();
    }
  }
  PlotImage->SetPlot(shown);
  PlotImage->Invalidate();
}

void TGenerTMYForm::OnChangeMetCombo() {
  fSelected = MeteoComboB->currentIndex();
  const TTMYSeries* s = SelectedSeries();
  if (!s) return;
  TMYGenMethodComboB->setEnabled(s->Files.size() >= 10);
  // A series of fewer than ten files is put on the custom method, with the combo locked. Returning
  // to a longer one unlocks the combo but keeps the custom method until the user picks another.
  if (s->Files.size() < 10) fGen.SetTMYGenerMethod(tSourceTypeMet::stTMY_custom);
  UpdateVarWeightTree();
  // The generator is emptied before the new series is loaded; otherwise the years of the old one
  // would be mixed with it.
  fGen.ResetMeteoList();
  FillMeteoTreeView();
  ApplyYearSelection();
  Regenerate();
}

// The rule for the years differs between the custom method and the others, so the ticks are
// applied again before generating; this can change them and show a message.
void TGenerTMYForm::OnChangeMethod() {
  UpdateVarWeightTree();
  ApplyYearSelection();
  Regenerate();
}

// aIso tells which box was clicked, and its new state is read here: ticked sets its option,
// unticked sets gtoNone. UpdateOptionBoxes, called by Regenerate, then locks or frees the other
// box.
void TGenerTMYForm::OnClickTMYParam(bool aIso) {
  QCheckBox* box = aIso ? TMYParamISOCheckB : TMYParamSandiaCheckB;
  fGen.SetTMYOption(!box->isChecked()       ? TGenerTMY::gtoNone
                    : aIso                  ? TGenerTMY::gtoISOWindSelection
                                            : TGenerTMY::gtoSandiaMonthExclusion);
  Regenerate();
}

void TGenerTMYForm::OnYearChecked(QTreeWidgetItem* aItem) {
  if (!fTreeReady || !aItem) return;
  // The series box follows its years (partly ticked after a year's click): only its unticking is the user's.
  // Either way the completed selection is generated again, so that the year shown is that of the years ticked.
  if (!aItem->parent() && aItem->checkState(0) != Qt::Unchecked) return;
  // The selection is completed and passed on first: Regenerate works on the years the generator
  // holds and does not look at the ticks.
  ApplyYearSelection();
  Regenerate();
}

void TGenerTMYForm::OnWeightEdited(QTreeWidgetItem* aItem, int aColumn) {
  if (fSettingWeights || !aItem || aColumn != 1) return;
  const auto v = static_cast<tVarWeight>(aItem->data(0, Qt::UserRole).toInt());
  // A text that is not a whole number of 0 or more is dropped: the row shows its weight again.
  if (const std::optional<int> w = TMYWeightFromText(aItem->text(1).toStdString());
      w && fGen.GetTMYGenerMethod() == tSourceTypeMet::stTMY_custom && v != vwTotalWeight) {
    // The weight goes to the generator first and the tree is then read back from it, which also
    // renews the row of the total.
    fGen.SetVarWeight(v, *w);
    UpdateVarWeightTree();
    Regenerate();
    return;
  }
  // Rejected entries end here, including one set through EditVarWeight while a method other than
  // the custom one is chosen.
  UpdateVarWeightTree();
}

// Writes the cell as typing would, so that itemChanged carries the text through the checks of
// OnWeightEdited. A variable without a row is ignored.
void TGenerTMYForm::EditVarWeight(tVarWeight aVar, const QString& aText) {
  if (QTreeWidgetItem* item = WeightItem(aVar)) item->setText(1, aText);
}

void TGenerTMYForm::EditVarWeightForTest(tVarWeight aVarWeight, int aVal) {
  EditVarWeight(aVarWeight, QString::number(aVal));
}

// Saves only a year that matches the choices shown. The dialog gets the meteo by reference, and
// the file name is read after the answer, so that a name given there is the one registered.
void TGenerTMYForm::OnClickSaveMeteo() {
  TMeteo* met = fGen.GetTMYMeteo();
  if (!fResultCurrent || !met || !SaveDialog) return;
  const int r = SaveDialog(*met);
  if (r == 13 || r == 14) {
    fSaved = met->NomF;
    // The new file joins the meteo list and becomes the last meteo chosen, as an imported one does.
    (void)RegisterImportedFile(met->NomF);
  }
}

void TGenerTMYForm::SetTextLanguage() {
  TFormAnc::SetTextLanguage();
  setWindowTitle(UiText("TMYGeneration"));
  for (QLabel* l : fTitles) l->setText(UiText(l->objectName().toStdString(), toCapital));
  const std::pair<const char*, const char*> groups[] = {{"MeteoLabel", "MeteoData"},
                                                        {"TMYGenParamLabel", "GenerationOptions"},
                                                        {"TMYAddParamGroupB", "AdditionalParameter"},
                                                        {"LongTermMeanGroupB", "LongTermMeanValues"},
                                                        {"TMYResultGroupB", "TMYGenMthlyVal"},
                                                        {"PlotLabel", "Graph"}};
  for (const auto& [name, key] : groups)
    if (auto* g = findChild<QGroupBox*>(QLatin1String(name))) g->setTitle(UiText(key, toCapital));
  MeteoTreeView->setHeaderLabels({UiText("MeteoFile"), UiText("MeteoDates"), UiText("Comment")});
  TMYVarTreeView->setHeaderLabels({UiText("Variable", toCapital), UiText("Weight", toCapital), UiText("Comment")});
  // The second grid's month titles are left out, as ShowMonthlyMeans writes them with their years;
  // its thirteenth title is set here, like the first grid's.
  for (size_t g = 0; g < 2; ++g)
    for (int m = 1; m <= 13; ++m)
      if (auto* h = findChild<QLabel*>(QStringLiteral("MonthTitle%1_%2").arg(g).arg(m)); h && (g == 0 || m == 13))
        h->setText(m <= 12 ? QString::fromStdString(MonthName(m, 0, true)) : UiText("Year", toCapital));
  ShowMonthlyMeans();  // the typical year's month titles name their years
  TMYParamISOCheckB->setText(UiText("TMYISOMthChoice"));
  TMYParamSandiaCheckB->setText(UiText("TMYSandiaMthChoice"));
}

}  // namespace tarvik::ui
