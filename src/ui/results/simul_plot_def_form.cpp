/*
 * Lets the user edit the plots of a variant, chosen in a tree on the left and defined on the panel
 * at the right. The controls are tied not to the plots but to one working copy, fWork, through the
 * transfer controller; fPlots owns the plot behind each tree item. Choosing an item copies its
 * plot into fWork, and leaving a custom one reads the entries and copies fWork back. Predefined
 * plots are shown but cannot be edited. The variant is written only in CanClose, when the custom
 * plots differ from the stored ones.
 */
#include "ui/results/simul_plot_def_form.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <system_error>
#include <utility>

#include <QAction>
#include <QButtonGroup>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSplitter>
#include <QSizePolicy>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "base/objects/obj_pv_types.h"
#include "meteo/meteo.h"
#include "project/variant/vcalcul.h"
#include "simulation/engine/variant_run.h"
#include "simvars/var_simul_list.h"
#include "ui/framework/button_row.h"
#include "ui/framework/file_dialogs.h"
#include "ui/framework/object_choice_form.h"
#include "ui/framework/save_object_form.h"
#include "ui/framework/result_var_rules.h"
#include "ui/framework/ui_text.h"
#include "ui/framework/var_ident_combo.h"
#include "ui/results/simul_plot_def_rules.h"
#include "util/core/texts.h"
#include "util/files/file_utils.h"
#include "util/files/path_utils.h"
#include "util/text/dates.h"
#include "util/text/units.h"

namespace tarvik::ui {

namespace {


QString SplQ(const std::string& s) { return QString::fromStdString(s); }

// The histograms' weights: the frequency, or one of the energies and irradiations a run keeps.
constexpr TVarIdent kSplWeights[] = {viArrayON, viGlobInc, viEArray, viEOutInv, viIL_Pmax, viE_Grid};

}  // namespace

// Builds the controls and their signals only; the links to fWork and the contents of the lists and
// the tree wait for OnExecute. Object names matter: Refresh finds the default title button by its
// name.
TSimulPlotDefForm::TSimulPlotDefForm(QWidget* aParent, TVCalcul& bVariant)
    : TFormAnc(aParent, QStringLiteral("SimulPlotForm")),
      fVariant(bVariant),
      fWork(std::make_unique<TSimulPlot>(&bVariant)) {
  setObjectName(QStringLiteral("TSimulPlotDefForm"));
  SetHelpScreen(kSimulPlotDefHelpTopic);
  SetCaption(this, "SimulPlotTitle");
  setMinimumSize(900, 500);
  auto* layout = new QVBoxLayout(this);
  auto* splitter = new QSplitter(Qt::Horizontal, this);
  splitter->setObjectName(QStringLiteral("Splitter1"));
  splitter->setChildrenCollapsible(false);
  layout->addWidget(splitter, 1);

  // The plots: the tool bar over the tree.
  auto* left = new QWidget(splitter);
  left->setMinimumWidth(160);
  auto* leftLayout = new QVBoxLayout(left);
  leftLayout->setContentsMargins(0, 0, 0, 0);
  // The actions in two rows of buttons, all in sight however narrow the tree is made.
  auto* bar = new QWidget(left);
  bar->setObjectName(QStringLiteral("PlotToolBar"));
  auto* barLayout = new QGridLayout(bar);
  barLayout->setContentsMargins(0, 0, 0, 0);
  int at = 0;
  auto action = [&](const char* aName, const char* aKey, void (TSimulPlotDefForm::*aSlot)()) {
    auto* a = new QAction(this);
    a->setObjectName(QLatin1String(aName));
    SetCaption(a, aKey);  // its hint too: an action without a tool tip of its own shows its text
    auto* b = new QToolButton(bar);
    b->setObjectName(QLatin1String(aName) + QStringLiteral("Btn"));
    b->setDefaultAction(a);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Three buttons to a row: the fourth action has at = 3, which gives row 1, column 0.
    barLayout->addWidget(b, at / 3, at % 3);
    ++at;
    connect(a, &QAction::triggered, this, [this, aSlot] { (this->*aSlot)(); });
    return a;
  };
  fNewAct = action("NewGraphAct", "NewGraph", &TSimulPlotDefForm::OnNewGraph);
  fCopyAct = action("CopyGraphAct", "CopyGraph", &TSimulPlotDefForm::OnCopyGraph);
  fSaveAct = action("SaveGraphAct", "SaveGraphAsTemplate", &TSimulPlotDefForm::OnSaveModel);
  fReadAct = action("ReadGraphAct", "ReadGraphFromTemplate", &TSimulPlotDefForm::OnReadModel);
  fDeleteAct = action("DeleteGraphAct", "DeleteGraph", &TSimulPlotDefForm::OnDeleteGraph);
  fTitleAct = action("DefaultTitleAct", "SetDefaultTitle", &TSimulPlotDefForm::OnDefaultTitle);
  leftLayout->addWidget(bar);
  // A plain tree widget without header: the plots chosen one at a time and defined on the panel beside it.
  fTree = new QTreeWidget(left);
  fTree->setObjectName(QStringLiteral("SimulPlotTreeView"));
  fTree->setHeaderHidden(true);
  fTree->setSelectionMode(QAbstractItemView::SingleSelection);
  leftLayout->addWidget(fTree, 1);
  connect(fTree, &QTreeWidget::currentItemChanged, this,
          [this](QTreeWidgetItem* c, QTreeWidgetItem* p) { OnCurrentChanged(c, p); });

  // The plot that has the focus.
  auto* right = new QWidget(splitter);
  right->setMinimumWidth(540);
  auto* rightLayout = new QVBoxLayout(right);
  rightLayout->setContentsMargins(0, 0, 0, 0);
  fTitleGroup = new QGroupBox(right);
  fTitleGroup->setObjectName(QStringLiteral("TitleGroupB"));
  auto* titleLayout = new QHBoxLayout(fTitleGroup);
  fTitleEdit = new QLineEdit(fTitleGroup);
  fTitleEdit->setObjectName(QStringLiteral("PlotTitleEdit"));
  fTitleEdit->setMaxLength(80);
  fTitleLabel = new QLabel(fTitleGroup);
  fTitleLabel->setObjectName(QStringLiteral("PlotTitleLabel"));
  titleLayout->addWidget(fTitleEdit, 1);
  titleLayout->addWidget(fTitleLabel, 1);
  rightLayout->addWidget(fTitleGroup);

  fEditPanel = new QWidget(right);
  fEditPanel->setObjectName(QStringLiteral("EditPanel"));
  auto* edit = new QGridLayout(fEditPanel);
  edit->setContentsMargins(0, 0, 0, 0);
  rightLayout->addWidget(fEditPanel, 1);

  // The button's id is the value the plot stores (plot type or step), so the transfer records and
  // the click handler cast between the two without a table. A new button needs its enum value as
  // id.
  auto Radio = [this](QWidget* aParent, QButtonGroup* aGroup, QLayout* aLayout, const char* aName, const TTextKey& aKey,
                      int aId) {
    auto* b = new QRadioButton(aParent);
    b->setObjectName(QLatin1String(aName));
    SetCaption(b, aKey);
    aGroup->addButton(b, aId);
    aLayout->addWidget(b);
    return b;
  };
  auto* typeBox = new QGroupBox(fEditPanel);
  typeBox->setObjectName(QStringLiteral("GraphTypeRadioGr"));
  SetCaption(typeBox, {"GraphType", toCapital});
  fTypeFrame = typeBox;
  auto* typeLayout = new QVBoxLayout(typeBox);
  fTypeGroup = new QButtonGroup(typeBox);
  Radio(typeBox, fTypeGroup, typeLayout, "TimeEvolRadioB", "TimeEvolution", static_cast<int>(tPlotType::ptTimeEvol));
  Radio(typeBox, fTypeGroup, typeLayout, "ScatterRadioB", "ScatterPlot", static_cast<int>(tPlotType::ptScatter));
  Radio(typeBox, fTypeGroup, typeLayout, "HistoRadioB", "ValuesDistribution", static_cast<int>(tPlotType::ptHisto));
  Radio(typeBox, fTypeGroup, typeLayout, "HistoClassRadioB", "OrderedValuesHistogram",
        static_cast<int>(tPlotType::ptHistoClass));
  edit->addWidget(typeBox, 0, 0);

  auto* stepBox = new QGroupBox(fEditPanel);
  stepBox->setObjectName(QStringLiteral("TimeStepsRadioGr"));
  SetCaption(stepBox, "TimeSteps");
  fStepFrame = stepBox;
  auto* stepLayout = new QVBoxLayout(stepBox);
  fStepGroup = new QButtonGroup(stepBox);
  Radio(stepBox, fStepGroup, stepLayout, "HourlyRadioB", TTextKey("Hourly", toCapital), vaHour);
  Radio(stepBox, fStepGroup, stepLayout, "DailyRadioB", TTextKey("Daily", toCapital), vaDay);
  stepLayout->addStretch(1);
  edit->addWidget(stepBox, 0, 1);

  auto* values = new QGroupBox(fEditPanel);
  values->setObjectName(QStringLiteral("ValuesGroupB"));
  SetCaption(values, {"Values", toCapital});
  auto* vl = new QGridLayout(values);
  // The unit has two controls side by side, a list and a plain label. UpdateUnitCombos shows one
  // of them at most, depending on whether the variable has units to choose from.
  auto valueRow = [&](int aRow, const char* aName, QLabel*& bCaption, QComboBox*& bValues, QComboBox*& bUnits,
                      QLabel*& bUnitLabel) {
    bCaption = new QLabel(values);
    bCaption->setObjectName(QLatin1String(aName) + QStringLiteral("ValuesLabel"));
    bValues = new QComboBox(values);
    bValues->setObjectName(QLatin1String(aName) + QStringLiteral("ValuesComboB"));
    bValues->setMinimumContentsLength(28);
    bUnits = new QComboBox(values);
    bUnits->setObjectName(QLatin1String(aName) + QStringLiteral("UnitsComboB"));
    bUnitLabel = new QLabel(values);
    bUnitLabel->setObjectName(QLatin1String(aName) + QStringLiteral("UnitsLabel"));
    bCaption->setBuddy(bValues);
    vl->addWidget(bCaption, aRow, 0);
    vl->addWidget(bValues, aRow, 1);
    vl->addWidget(bUnits, aRow, 2);
    vl->addWidget(bUnitLabel, aRow, 3);
  };
  valueRow(0, "X", fXLabel, fXValues, fXUnits, fXUnitLabel);
  valueRow(1, "Y", fYLabel, fYValues, fYUnits, fYUnitLabel);
  vl->setColumnStretch(1, 1);
  edit->addWidget(values, 1, 0, 1, 2);

  auto* range = new QGroupBox(fEditPanel);
  range->setObjectName(QStringLiteral("TimeRangeGroupB"));
  SetCaption(range, "TimeRange");
  auto* rl = new QGridLayout(range);
  auto picker = [&](const char* aName) {
    auto* d = new QDateTimeEdit(range);
    d->setObjectName(QLatin1String(aName));
    d->setCalendarPopup(true);
    // The minutes are literal text in the format, so only the date and the hour can be edited.
    d->setDisplayFormat(QStringLiteral("dd/MM/yyyy HH:00"));
    return d;
  };
  fBegin = AddRow(rl, 0, "From_Masc", picker("XDebTimePicker"), {}, QStringLiteral("XDebTimePicker"));
  fEnd = AddRow(rl, 1, "ToDate", picker("XFinTimePicker"), {}, QStringLiteral("XFinTimePicker"));
  edit->addWidget(range, 2, 0, 1, 2);

  fBinGroup = new QGroupBox(fEditPanel);
  fBinGroup->setObjectName(QStringLiteral("BinConfigGroupB"));
  SetCaption(fBinGroup, "BinConfiguration");
  auto* bl = new QGridLayout(fBinGroup);
  // The unit's text is left for later because it depends on the X variable: Refresh writes it for
  // the start, end, width and threshold. The number of bins has no unit and is left out there.
  fBinStart = AddEditRow(bl, 0, "Beginning", TRowUnit::Later(), QStringLiteral("BeginEdit"), 6);
  fBinEnd = AddEditRow(bl, 1, "End", TRowUnit::Later(), QStringLiteral("EndEdit"), 6);
  fBinWidth = AddEditRow(bl, 2, {"BinStep", toCapital}, TRowUnit::Later(), QStringLiteral("WidthEdit"), 6);
  fBinCount = AddEditRow(bl, 3, {"NumberOfBins", toCapital}, {}, QStringLiteral("NumberEdit"), 6);
  edit->addWidget(fBinGroup, 3, 0);

  fAccGroup = new QGroupBox(fEditPanel);
  fAccGroup->setObjectName(QStringLiteral("AccumulationGroupB"));
  SetCaption(fAccGroup, "Accumulation");
  auto* al = new QGridLayout(fAccGroup);
  fWeight = AddRow(al, 0, {"Weight", toCapital}, new QComboBox(fAccGroup), {}, QStringLiteral("HistoWeightComboB"));
  fThreshold = AddEditRow(al, 1, {"Threshold", toCapital}, TRowUnit::Later(), QStringLiteral("ThresholdEdit"), 6);
  al->setRowStretch(2, 1);
  edit->addWidget(fAccGroup, 3, 1);
  edit->setRowStretch(4, 1);

  splitter->addWidget(left);
  splitter->addWidget(right);
  splitter->setStretchFactor(1, 1);
  splitter->setSizes({260, 640});

  AddButtonRow(layout, brOKCancel | brHelp);
  // textEdited comes from typing only, not from setText, so a title put in the field by the
  // program does not come back through here.
  connect(fTitleEdit, &QLineEdit::textEdited, this, [this](const QString& aText) {
    // The tree's caption follows the title as it is typed.
    if (IsCustomItem(fTree->currentItem())) fTree->currentItem()->setText(0, aText);
  });
  // idClicked answers clicks only, not a button checked by the program. The type's transfer record
  // has no setter, so the handler writes the type itself.
  connect(fTypeGroup, &QButtonGroup::idClicked, this, [this](int aId) {
    // The type is the plot's kind: the variables it needs are given at once, the others stay for a later return.
    if (static_cast<int>(fWork->PlotType) == aId) return;
    fWork->PlotType = static_cast<tPlotType>(aId);
    // The variables come before the unit lists, which are built from the variables of fWork, and
    // Refresh comes last to select the units in the refilled lists.
    GiveTypeItsVariables(*fWork);
    UpdateUnitCombos();
    Refresh();
  });
  // The unit lists are rebuilt only when a variable or the step changed, since the units offered
  // depend on these. A change in a unit list leaves the lists alone. Refresh runs in each case, so
  // that fields computed from one another, such as the bins' limits, width and number, are shown
  // again from fWork.
  TransferController().OnVariableChanged = [this] {
    const QWidget* sender = TransferController().ActualSender();
    if (sender == fXValues || sender == fYValues || sender == fStepFrame || sender == fWeight) UpdateUnitCombos();
    Refresh();
  };
}

// Defined here, where the types held by the unique pointers are complete.
TSimulPlotDefForm::~TSimulPlotDefForm() = default;

// Finds an action by the object name given in the constructor, such as "NewGraphAct"; null for an
// unknown name.
QAction* TSimulPlotDefForm::Action(const char* aName) const { return findChild<QAction*>(QLatin1String(aName)); }

// Ties each control to a getter and a setter on fWork, then fills the lists, then the tree.
// FillTree has to come last: it ends in Refresh, which sends fWork's values to the controls and
// needs the records and their entries in place.
void TSimulPlotDefForm::OnExecute() {
  TransferController().AddRecRadioGroup(
      kSplTypeId, [this] { return static_cast<int>(fWork->PlotType); }, nullptr, fTypeFrame, fTypeGroup)
      ->DisableRestore();  // written by the group's click: a plot without a type yet is no wrong entry
  // Label and edit field show the same title; Refresh makes the edit field visible for a custom
  // plot and the label for a predefined one.
  TransferController().AddRecString(kSplTitleLabelId, 80, fWork->Comment, fTitleLabel);
  TransferController().AddRecString(kSplTitleId, 80, fWork->Comment, fTitleEdit);
  auto* xVars = TransferController().AddRecAdaptor<TVarIdent>(
      kSplVarXId, [this] { return fWork->VarX; }, [this](TVarIdent v) { fWork->SetVarX(v); }, fXValues, tcoNoNilObject);
  auto* yVars = TransferController().AddRecAdaptor<TVarIdent>(
      kSplVarYId, [this] { return fWork->VarY; }, [this](TVarIdent v) { fWork->SetVarY(v); }, fYValues, tcoNoNilObject);
  fUnitXAdaptor = TransferController().AddRecAdaptor<tUnitIdent>(
      kSplUnitXId, [this] { return fWork->UnitX; }, [this](tUnitIdent u) { fWork->SetXUnit(u); }, fXUnits);
  fUnitYAdaptor = TransferController().AddRecAdaptor<tUnitIdent>(
      kSplUnitYId, [this] { return fWork->UnitY; }, [this](tUnitIdent u) { fWork->UnitY = u; }, fYUnits);
  // A plot's dates lie within the simulation's.
  const TDate first = !TDateIsDefault(fVariant.DateDebSPrev) ? fVariant.DateDebSPrev : fVariant.DateDebS;
  // Each limit is chosen on its own: the Prev date when it is set, else the plain one.
  // CheckAndKeep and OnReadModel make the same choice, and the three have to stay alike for the
  // dates to be judged against the same range.
  const TDate last = !TDateIsDefault(fVariant.DateFinSPrev) ? fVariant.DateFinSPrev : fVariant.DateFinS;
  TransferController().AddRecDate(
      kSplDateBegId, [this] { return fWork->DateDebP; }, [this](TDate d) { fWork->DateDebP = d; }, fBegin, first,
      last);
  TransferController().AddRecDate(
      kSplDateEndId, [this] { return fWork->DateFinP; }, [this](TDate d) { fWork->DateFinP = d; }, fEnd, first, last);
  TransferController().AddRecRadioGroup(
      kSplStepId, [this] { return static_cast<int>(fWork->VarAccP); },
      [this](int v) {
        fWork->VarAccP = static_cast<tVarAcc>(v);
        // The units offered depend on the step: the variables' units are checked again for it.
        fWork->SetVarX(fWork->VarX);
        fWork->SetVarY(fWork->VarY);
      },
      fStepFrame, fStepGroup);
  // A histogram keeps its weight in VarY, the field the Y list also writes. Refresh shows the Y
  // list only when the plot has Y values and the weight list only for the two histogram types.
  auto* weight = TransferController().AddRecAdaptor<TVarIdent>(
      kSplWeightId, [this] { return fWork->VarY; }, [this](TVarIdent v) { fWork->SetVarY(v); }, fWeight);
  TransferController().AddRecReal(
      kSplBinStartId, {.NCar = 6, .NDec = 1}, [this] { return fWork->GetBinStart(); },
      [this](double v) { fWork->SetBinStart(v); }, fBinStart);
  TransferController().AddRecReal(
      kSplBinEndId, {.NCar = 6, .NDec = 1}, [this] { return fWork->GetBinEnd(); },
      [this](double v) { fWork->SetBinEnd(v); }, fBinEnd);
  TransferController().AddRecReal(
      kSplBinWidthId, {.NCar = 6, .NDec = 2}, [this] { return fWork->GetBinWidth(); },
      [this](double v) { fWork->SetBinWidth(v); }, fBinWidth);
  // The record works with reals while the plot holds an integer. The value is rounded, not cut:
  // 11.9999 gives 12 bins, where a plain cast would give 11.
  TransferController().AddRecReal(
      kSplBinCountId, {.NCar = 6, .NDec = 0, .Min = 1, .Max = kSimulPlotMaxBins},
      [this] { return static_cast<double>(fWork->GetNBins()); },
      [this](double v) { fWork->SetNBins(static_cast<int>(std::lround(v))); }, fBinCount);
  TransferController().AddRecReal(
      kSplThresholdId, {.NCar = 6, .NDec = 2}, [this] { return fWork->GetThresh(); },
      [this](double v) { fWork->SetThresh(v); }, fThreshold);

  // The variables the variant offers; one never simulated offers those a run of its kind makes.
  const TVarSimulList* offered = &OfferedRunVariables(fVariant, fOffered);
  const std::vector<TResultVarGroup> groups = OfferedResultVars(*offered, true);
  AddVarIdentEntries(*xVars, groups);
  AddVarIdentEntries(*yVars, groups);
  // This entry has to stay the first: SetTextLanguage rewrites the text of item 0. Its value
  // viNone means that the values are counted without a weight.
  weight->AddEntry(QStringLiteral("None (Frequency)"), viNone);
  for (const TResultVarGroup& g : groups)
    for (const TResultVarEntry& v : g.Vars)
      if (std::ranges::find(kSplWeights, v.Ident) != std::end(kSplWeights)) weight->AddEntry(SplQ(v.Label), v.Ident);
  FillTree();
}

// The tests allow a call before OnExecute, when the roots do not exist and the lists are empty.
// Refresh is left out until the tree has its roots, because it works on the current item.
void TSimulPlotDefForm::SetTextLanguage() {
  TFormAnc::SetTextLanguage();
  if (fDefaultRoot != nullptr) fDefaultRoot->setText(0, UiText("DefaultPlots"));
  if (fCustomRoot != nullptr) fCustomRoot->setText(0, UiText("CustomPlots"));
  if (fWeight != nullptr && fWeight->count() > 0) fWeight->setItemText(0, QStringLiteral("None (Frequency)"));
  if (fTree != nullptr && fTree->topLevelItemCount() > 0) Refresh();
}

// Rebuilds the tree and fPlots together, since the map's keys are the tree's items and clearing
// the tree deletes them. The tree's signals are blocked throughout, so OnCurrentChanged does not
// run for the first plot and its copy into fWork is made here by hand.
void TSimulPlotDefForm::FillTree() {
  const QSignalBlocker block(fTree);
  fTree->clear();
  fPlots.clear();
  fDefaultRoot = new QTreeWidgetItem(fTree, {UiText("DefaultPlots")});
  fCustomRoot = new QTreeWidgetItem(fTree, {UiText("CustomPlots")});
  // The roots gather the plots: they are no plot to show.
  fDefaultRoot->setFlags(Qt::ItemIsEnabled);
  fCustomRoot->setFlags(Qt::ItemIsEnabled);
  TSimulPlotSet plots;
  PlotsToEdit(fVariant, plots);
  QTreeWidgetItem* first = nullptr;
  for (auto& p : plots.Plots) {
    QTreeWidgetItem* item = AddPlotNode(std::move(p), false);
    if (first == nullptr) first = item;
  }
  fTree->expandAll();
  if (first != nullptr) {
    fTree->setCurrentItem(first);
    fWork->CopyInst(*PlotOf(first));
  }
  UpdateUnitCombos();
  Refresh();
}

// The plot's PlotDefault decides the root it goes under, so callers set it beforehand. The map
// entry has to exist before the item is made current: OnCurrentChanged runs within setCurrentItem,
// and an item without a plot would be taken for a root and the selection put back.
QTreeWidgetItem* TSimulPlotDefForm::AddPlotNode(std::unique_ptr<TSimulPlot> aPlot, bool aSelect) {
  QTreeWidgetItem* parent = aPlot->PlotDefault != tPlotDefault::pdNone ? fDefaultRoot : fCustomRoot;
  auto* item = new QTreeWidgetItem(parent, {SplQ(aPlot->Comment)});
  fPlots[item] = std::move(aPlot);
  if (aSelect) {
    parent->setExpanded(true);
    fTree->setCurrentItem(item);
  }
  return item;
}

// Null for the two roots and for a null item. The form relies on this to tell a plot from a root,
// so each plot item needs its entry in fPlots.
TSimulPlot* TSimulPlotDefForm::PlotOf(QTreeWidgetItem* aItem) const {
  const auto it = fPlots.find(aItem);
  return it == fPlots.end() ? nullptr : it->second.get();
}

// Custom or predefined is told by the parent in the tree, not by the plot's PlotDefault. The roots
// themselves have no parent and give false.
bool TSimulPlotDefForm::IsCustomItem(QTreeWidgetItem* aItem) const {
  return aItem != nullptr && aItem->parent() == fCustomRoot;
}

// Taken from the tree's captions, not from the plots: the caption follows the typing at once,
// while the plot gets its new title only when fWork is copied back. Predefined titles are
// included, so a new title differs from theirs too.
std::vector<std::string> TSimulPlotDefForm::Titles() const {
  std::vector<std::string> t;
  for (const auto& [item, plot] : fPlots) t.push_back(item->text(0).toStdString());
  return t;
}

// In the order of the tree. The pointers are borrowed from fPlots and hold only until the plot is
// deleted or the tree refilled.
std::vector<const TSimulPlot*> TSimulPlotDefForm::CustomPlots() const {
  std::vector<const TSimulPlot*> v;
  for (int i = 0; i < fCustomRoot->childCount(); ++i)
    if (const TSimulPlot* p = PlotOf(fCustomRoot->child(i))) v.push_back(p);
  return v;
}

// Going from custom plot A to B, the entries are read into fWork, fWork is copied to A, and only
// then does B replace it; in another order A's last entries would be lost. A predefined plot left
// behind needs no copy, as its panel is disabled. When the move is refused, the selection is put
// back with signals blocked, so this method does not call itself.
void TSimulPlotDefForm::OnCurrentChanged(QTreeWidgetItem* aCurrent, QTreeWidgetItem* aPrevious) {
  if (PlotOf(aCurrent) == nullptr) {
    // A root takes no focus: the plot shown stays the current one.
    const QSignalBlocker block(fTree);
    fTree->setCurrentItem(aPrevious);
    return;
  }
  if (PlotOf(aPrevious) != nullptr && IsCustomItem(aPrevious)) {
    // What was typed in the plot left goes with it; a wrong entry keeps it in front.
    const int bad = TransferController().RestoreVariables();
    if (bad != 0) {
      const QSignalBlocker block(fTree);
      fTree->setCurrentItem(aPrevious);
      FocusTransferControl(bad);
      return;
    }
    PlotOf(aPrevious)->CopyInst(*fWork);
    aPrevious->setText(0, SplQ(fWork->Comment));
  }
  fWork->CopyInst(*PlotOf(aCurrent));
  UpdateUnitCombos();
  Refresh();
}

// Copies fWork into the plot of the current item and renews its caption. Does nothing on a
// predefined plot, which thereby keeps its definition.
void TSimulPlotDefForm::UpdateFocusedNode() {
  QTreeWidgetItem* item = fTree->currentItem();
  if (!IsCustomItem(item) || PlotOf(item) == nullptr) return;
  PlotOf(item)->CopyInst(*fWork);
  item->setText(0, SplQ(fWork->Comment));
}

// Rebuilds both unit lists from fWork. An axis with several units to offer shows its list, one
// with an empty set shows the plain label, and an axis without values shows neither. Clearing the
// lists loses their selection, so each caller follows with Refresh. The null test covers calls
// made before OnExecute has created the records.
void TSimulPlotDefForm::UpdateUnitCombos() {
  if (fUnitXAdaptor == nullptr) return;
  const TSimulPlot& p = *fWork;
  fUnitXAdaptor->Clear();
  fUnitYAdaptor->Clear();
  const TUnitIdentSet xs = p.HasXVal() ? p.PossibleXUnits() : TUnitIdentSet{};
  const TUnitIdentSet ys = p.HasYVal() ? p.PossibleYUnits() : TUnitIdentSet{};
  for (tUnitIdent u : xs) fUnitXAdaptor->AddEntry(SplQ(TUnits::UName(u)), u);
  for (tUnitIdent u : ys) fUnitYAdaptor->AddEntry(SplQ(TUnits::UName(u)), u);
  fXUnitLabel->setText(SplQ(TUnits::UName(p.UnitX)));
  fYUnitLabel->setText(SplQ(TUnits::UName(p.UnitY)));
  fXUnits->setVisible(p.HasXVal() && !xs.empty());
  fXUnitLabel->setVisible(p.HasXVal() && xs.empty());
  fYUnits->setVisible(p.HasYVal() && !ys.empty());
  fYUnitLabel->setVisible(p.HasYVal() && ys.empty());
}

// Passes the two dates of fWork itself to the meteo data's limits. Without meteo data they stay as
// they are.
void TSimulPlotDefForm::ClampDates() {
  if (const TMeteo* meteo = fVariant.GetMeteoEff()) (void)meteo->SetLimDates(fWork->DateDebP, fWork->DateFinP);
}

// Sets captions, visibility and enabling from fWork and the current item, then sends fWork's
// values to the controls. It reads no entry back: whatever has not reached fWork before the call
// is overwritten on screen.
void TSimulPlotDefForm::Refresh() {
  const TSimulPlot& p = *fWork;
  const bool custom = IsCustomItem(fTree->currentItem());
  // One switch for the type, step, variables, dates and bins of a predefined plot. The title lies
  // outside this panel and is handled by showing the label in place of the edit field.
  fEditPanel->setEnabled(custom);
  fTitleEdit->setVisible(custom);
  fTitleLabel->setVisible(!custom);
  fDeleteAct->setEnabled(custom);
  fTitleAct->setVisible(custom);
  // A tool button takes its enabled state from its default action but not its visibility, so it is
  // hidden separately. The delete button needs no such line, as it is only disabled.
  if (auto* b = findChild<QToolButton*>(QStringLiteral("DefaultTitleActBtn"))) b->setVisible(custom);
  fTitleGroup->setTitle(UiText(custom ? "CustomGraph" : "DefaultGraph"));
  // The tree's caption follows the title as it is read back.
  if (custom) fTree->currentItem()->setText(0, SplQ(p.Comment));
  // The two families name their axes the other way round. For an hourly scatter plot the X caption
  // names the hourly values and Y reads as the parameter; for an hourly histogram X is the
  // parameter and Y names the hourly values.
  const bool stepX = p.PlotType == tPlotType::ptTimeEvol || p.PlotType == tPlotType::ptScatter;
  const bool histo = p.PlotType == tPlotType::ptHisto || p.PlotType == tPlotType::ptHistoClass;
  fXLabel->setText(stepX ? SplQ(VarAccValuesText(p.VarAccP, toCapital)) : UiText("Parameter", toCapital));
  fXLabel->setVisible(p.HasXVal());
  fXValues->setVisible(p.HasXVal());
  if (stepX) fYLabel->setText(UiText("Parameter", toCapital));
  if (histo) fYLabel->setText(SplQ(VarAccValuesText(p.VarAccP, toCapital)));
  fYLabel->setVisible(p.HasYVal());
  fYValues->setVisible(p.HasYVal());
  ClampDates();
  fBinGroup->setVisible(histo);
  fAccGroup->setVisible(histo);
  if (histo) {
    const QString unit = SplQ(TUnits::UName(p.UnitX));
    // Bins divide the X values, so their limits and width, like the threshold, are given in the X
    // unit.
    for (QLineEdit* e : {fBinStart, fBinEnd, fBinWidth, fThreshold}) RowUnit(e)->setText(unit);
  }
  // Last, so that the controls receive the dates as ClampDates left them.
  TransferController().StoreVariables();
}

// The gate before closing, adding, copying, saving or reading a plot: false means that the user
// has been sent back to a field and the caller must stop. On success fWork holds the entries, and
// for a custom plot the tree's plot holds them too. A predefined plot passes without the title and
// date steps.
bool TSimulPlotDefForm::CheckAndKeep() {
  const int bad = TransferController().RestoreVariables();
  if (bad != 0) {
    FocusTransferControl(bad);
    return false;
  }
  if (IsCustomItem(fTree->currentItem())) {
    if (!IsMeaningfulTitle(fWork->Comment)) {
      UiMessages().Tell(this, UiText("MeaningfulTitle"), QStringLiteral("Graph definition"), mtWarning);
      fTitleEdit->setFocus();
      return false;
    }
    ClampDates();
    const TDate first = !TDateIsDefault(fVariant.DateDebSPrev) ? fVariant.DateDebSPrev : fVariant.DateDebS;
    const TDate last = !TDateIsDefault(fVariant.DateFinSPrev) ? fVariant.DateFinSPrev : fVariant.DateFinS;
    // Comes after the clamping, so that the final dates are compared, and before
    // UpdateFocusedNode, so that the flag reaches the tree's plot with the rest.
    FlagOwnDates(*fWork, first, last);
    UpdateFocusedNode();
  }
  return true;
}

// Compares the custom plots with those read afresh from the variant, so that closing without a
// real change leaves the variant unwritten and fChanged false. A refused entry or title returns
// mrNone, which keeps the dialog open.
int TSimulPlotDefForm::CanClose() {
  if (!CheckAndKeep()) return mrNone;
  const std::vector<const TSimulPlot*> edited = CustomPlots();
  TSimulPlotSet stored;
  ReadVariantPlots(fVariant, stored);
  fChanged = CustomPlotsChanged(edited, stored);
  if (fChanged) StoreCustomPlots(fVariant, edited);
  return mrOk;
}

void TSimulPlotDefForm::OnNewGraph() {
  // Checked before the node is added: with a wrong entry, OnCurrentChanged would refuse to leave
  // the current plot, and the new one would stand in the tree without being selected.
  if (!CheckAndKeep()) return;
  // The same first title in every language: the user names the plot.
  AddPlotNode(NewCustomPlot(fVariant, UniqueTitle("Custom Graph", Titles())), true);
  Refresh();
}

// Copies fWork, which CheckAndKeep has just brought up to date with the entries. The titles to
// avoid include the original's, so the copy gets a different one. PlotDefault is cleared before
// AddPlotNode, which would otherwise put the copy of a predefined plot under the predefined root.
void TSimulPlotDefForm::OnCopyGraph() {
  if (PlotOf(fTree->currentItem()) == nullptr || !CheckAndKeep()) return;
  auto p = std::make_unique<TSimulPlot>(&fVariant);
  p->CopyInst(*fWork);
  p->Comment = UniqueTitle(fWork->Comment, Titles());
  // A copy of a predefined plot is the user's own.
  p->PlotDefault = tPlotDefault::pdNone;
  AddPlotNode(std::move(p), true);
  Refresh();
}

void TSimulPlotDefForm::OnDeleteGraph() {
  QTreeWidgetItem* item = fTree->currentItem();
  if (!IsCustomItem(item)) return;
  {
    // The plot goes without its entries being read back into it.
    const QSignalBlocker block(fTree);
    // Removed from the map while the item still exists; afterwards its key would be a dangling
    // pointer.
    fPlots.erase(item);
    delete item;
  }
  // Deleting the item makes the tree choose another current one, which may be a root or nothing.
  // The last custom plot is then taken, or the first predefined one when no custom plot is left.
  QTreeWidgetItem* next = fTree->currentItem();
  if (PlotOf(next) == nullptr) {
    next = fCustomRoot->childCount() > 0 ? fCustomRoot->child(fCustomRoot->childCount() - 1)
           : fDefaultRoot->childCount() > 0 ? fDefaultRoot->child(0)
                                            : nullptr;
    const QSignalBlocker block(fTree);
    fTree->setCurrentItem(next);
  }
  // Needed even when the tree chose a plot by itself: with the signals blocked, OnCurrentChanged
  // did not load it.
  if (TSimulPlot* p = PlotOf(next)) fWork->CopyInst(*p);
  UpdateUnitCombos();
  Refresh();
}

QString TSimulPlotDefForm::ModelFolder() const {
  return SplQ(AddChemin(ObjPVTypeDataRoot(), ObjPVTypeRelDir(pvSimulPlot)));
}

// Works on a local copy: removing the values or changing the comment in the save dialog leaves the
// plot being edited as it was.
void TSimulPlotDefForm::OnSaveModel() {
  if (PlotOf(fTree->currentItem()) == nullptr || !CheckAndKeep()) return;
  // A model holds the definition alone: no values of a run, and no predefined kind.
  TSimulPlot model(&fVariant);
  model.CopyInst(*fWork);
  model.SetValuesPresent(false);
  model.FreeData();
  model.PlotDefault = tPlotDefault::pdNone;
  model.NomF = NomFichValide(model.Comment, false, false) + ".SPL";
  std::error_code ec;
  // With the error code a failure does not throw; the save dialog opens in any case.
  std::filesystem::create_directories(ModelFolder().toStdString(), ec);
  (void)SaveObjPVDialog(model, this, kSaveStyleCommentEditable | 2, QStringLiteral("Save the graph as a model"),
                        ModelFolder(), WhileSavingModel);
  TransferController().StoreVariables();
}

void TSimulPlotDefForm::OnReadModel() {
  if (!CheckAndKeep()) return;
  std::unique_ptr<TObjPV> chosen;
  int no = 0;
  const int r = ChooseModel ? ChooseModel(chosen) : ChoixObjetPV(this, pvSimulPlot, 25, no, chosen);
  auto* read = dynamic_cast<TSimulPlot*>(chosen.get());
  if ((r != mrOk && r != 11) || read == nullptr) return;
  // Released only after the tests: an object of another type, or a cancelled choice, stays with
  // chosen and is deleted on return. From here p owns it, until AddPlotNode hands it to fPlots.
  chosen.release();
  std::unique_ptr<TSimulPlot> p(read);
  p->SetParentObj(&fVariant);
  p->PlotDefault = tPlotDefault::pdNone;
  p->SetValuesPresent(false);
  p->FreeData();
  const TDate first = !TDateIsDefault(fVariant.DateDebSPrev) ? fVariant.DateDebSPrev : fVariant.DateDebS;
  const TDate last = !TDateIsDefault(fVariant.DateFinSPrev) ? fVariant.DateFinSPrev : fVariant.DateFinS;
  // The model's own dates may lie outside this variant's simulation, so the plot starts with the
  // whole simulated period.
  p->DateDebP = first;
  p->DateFinP = last;
  p->Comment = UniqueTitle(p->Comment, Titles());
  AddPlotNode(std::move(p), true);
  Refresh();
}

// The entries are read first, because the title is made from the variables and the type in fWork.
// Only one matching title is taken out of the list: if another plot bears the same title, that one
// still counts and the new title avoids it.
void TSimulPlotDefForm::OnDefaultTitle() {
  if (!IsCustomItem(fTree->currentItem()) || TransferController().RestoreVariables() != 0) return;
  // The plot's own title is no other plot's: it is left out of the titles to avoid.
  std::vector<std::string> others = Titles();
  if (const auto at = std::ranges::find(others, fTree->currentItem()->text(0).toStdString()); at != others.end())
    others.erase(at);
  fWork->Comment = UniqueTitle(DefaultTitleOf(*fWork), others);
  UpdateFocusedNode();
  Refresh();
}

}  // namespace tarvik::ui
