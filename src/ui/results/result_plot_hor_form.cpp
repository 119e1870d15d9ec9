/*
 * Lets the user choose which simulated variables to plot, on which axis, at which time step and in
 * which units, then draws them in the shared plot window. OnExecute loads fSession.HourlyPlots
 * into the row arrays and variable flags and registers the controls with the transfer controller;
 * without a run it registers nothing. A change to a registered control goes through
 * VariableChanged, which settles the row state and ends in Refresh, which writes it back to the
 * controls. Before a graph, a default or a close, StoreSelection gathers the rows into the choice.
 */
#include "ui/results/result_plot_hor_form.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QEvent>
#include <QVBoxLayout>
#include <algorithm>

#include "base/environment/init_var.h"
#include "plot/results/hourly_result_plot.h"
#include "project/orientation/coll_plane.h"
#include "project/variant/vcalcul.h"
#include "project/project/project.h"
#include "simvars/var_simul.h"
#include "simvars/var_simul_list.h"
#include "ui/framework/plot_form.h"
#include "ui/session/project_session.h"
#include "ui/results/result_plot_hor_rules.h"
#include "util/core/texts.h"
#include "util/text/dates.h"

namespace tarvik::ui {

namespace {

QString RhpQ(const std::string& s) { return QString::fromStdString(s); }

std::string RhpLabel(TVarSimul& aVar) { return aVar.Libelle(stNone, false, false); }

// A monthly row's combo: its drop-down opens the variable tree, its own list is not used to choose.
class TMensComboBox : public QComboBox {
 public:
  using QComboBox::QComboBox;
  std::function<void()> OnDropDown;
  // The base class is not called, so Qt's own popup never opens; the callback alone decides what
  // happens on a click.
  void showPopup() override {
    if (OnDropDown) OnDropDown();
  }
};

// Mirrors the model's nodes depth first; a null parent makes top-level items. The variable's
// identifier travels in Qt::UserRole, where TreeClicked reads it back, so text and identifier must
// stay on the same item.
void AddMensTreeNodes(QTreeWidgetItem* aParent, QTreeWidget* aTree, const std::vector<TVarTreeNode>& aNodes) {
  for (const TVarTreeNode& n : aNodes) {
    auto* item = aParent != nullptr ? new QTreeWidgetItem(aParent) : new QTreeWidgetItem(aTree);
    item->setText(0, RhpQ(n.Text));
    item->setData(0, Qt::UserRole, static_cast<int>(n.Data));
    AddMensTreeNodes(item, aTree, n.Children);
  }
}

}  // namespace

// Only builds and connects the widgets; no variant is read here, so the dialog can be constructed
// before there is a run. Handlers that need one test HasRun first.
TResultPlotHorForm::TResultPlotHorForm(QWidget* aParent, TProjectSession& bSession)
    : TFormAnc(aParent, QStringLiteral("ResultPlotHorForm")), fSession(bSession) {
  setObjectName(QStringLiteral("ResultPlotHorForm"));
  SetHelpScreen(kResultPlotHorHelpTopic);
  SetCaption(this, {"HourlyGraphs", toCapital});
  auto* layout = new QVBoxLayout(this);
  auto* heading = new QGridLayout;
  fProject = AddRow(heading, 0, {"Project", toCapital}, new QLabel(this), {}, QStringLiteral("ProjectVLabel"));
  fVariant = AddRow(heading, 1, {"SimulationVariant", toCapital}, new QLabel(this), {}, QStringLiteral("VersionVLabel"));
  layout->addLayout(heading);
  auto* columns = new QHBoxLayout;
  layout->addLayout(columns, 1);

  // The hourly and daily selection: ten rows over the hourly variables, a left and a right box each.
  fHorGroup = new QGroupBox(this);
  fHorGroup->setObjectName(QStringLiteral("ChoixVarGroupB"));
  SetCaption(fHorGroup, {"VarToBeDrawn", toCapital});
  auto* hg = new QHBoxLayout(fHorGroup);
  auto* rows = new QGridLayout;
  auto* lh = new QLabel(fHorGroup);
  lh->setObjectName(QStringLiteral("LeftLabel"));
  SetCaption(lh, "Left");
  auto* rh = new QLabel(fHorGroup);
  rh->setObjectName(QStringLiteral("RightLabel"));
  SetCaption(rh, "Right");
  auto* ah = new QLabel(fHorGroup);
  ah->setObjectName(QStringLiteral("AxisLabel"));
  SetCaption(ah, "Axis");
  rows->addWidget(lh, 0, 0);
  rows->addWidget(rh, 0, 1);
  rows->addWidget(ah, 0, 2);
  for (int j = 0; j < kRhpRows; ++j) {
    fHorLeft[j] = new QCheckBox(fHorGroup);
    fHorLeft[j]->setObjectName(QStringLiteral("VarGauche%1CheckB").arg(j + 1));
    fHorRight[j] = new QCheckBox(fHorGroup);
    fHorRight[j]->setObjectName(QStringLiteral("VarDroite%1CheckB").arg(j + 1));
    rows->addWidget(fHorLeft[j], j + 1, 0);
    rows->addWidget(fHorRight[j], j + 1, 1);
  }
  rows->setColumnStretch(1, 1);
  auto* hl = new QVBoxLayout;
  hl->addLayout(rows);
  hl->addStretch(1);
  auto* info = new QLabel(fHorGroup);
  info->setObjectName(QStringLiteral("InfoLabel"));
  info->setWordWrap(true);
  hl->addWidget(info);
  auto* defHor = new QPushButton(fHorGroup);
  defHor->setObjectName(QStringLiteral("SetDefaultHorBtn"));
  SetCaption(defHor, TTextKey("SetAsDefault", toCapital));
  connect(defHor, &QPushButton::clicked, this, [this] { SetDefault(false); });
  hl->addWidget(defHor, 0, Qt::AlignLeft);
  hg->addLayout(hl, 1);
  fScroll = new QScrollBar(Qt::Vertical, fHorGroup);
  fScroll->setObjectName(QStringLiteral("ChoixVarScrollB"));
  // The rows on show are saved to their variables before the first row moves, because
  // ShowHourlyRows overwrites fLeft and fRight. StoreVariables then brings the check boxes in line
  // with the new rows.
  connect(fScroll, &QScrollBar::valueChanged, this, [this](int aValue) {
    if (!HasRun()) return;
    KeepHourlyRows();
    fNoVarFirst = aValue;
    ShowHourlyRows();
    TransferController().StoreVariables();
  });
  hg->addWidget(fScroll);
  columns->addWidget(fHorGroup, 3);

  // The monthly selection: five rows, each its variable chosen in the tree its combo opens.
  fMensGroup = new QGroupBox(this);
  fMensGroup->setObjectName(QStringLiteral("ChoixVarMensGroupB"));
  SetCaption(fMensGroup, {"VarToBeDrawn", toCapital});
  auto* mg = new QGridLayout(fMensGroup);
  auto* lm = new QLabel(fMensGroup);
  lm->setObjectName(QStringLiteral("Left2Label"));
  SetCaption(lm, "Left");
  auto* rm = new QLabel(fMensGroup);
  rm->setObjectName(QStringLiteral("Right2Label"));
  SetCaption(rm, "Right");
  auto* am = new QLabel(fMensGroup);
  am->setObjectName(QStringLiteral("Axis2Label"));
  SetCaption(am, "Axis");
  mg->addWidget(lm, 0, 0);
  mg->addWidget(rm, 0, 1);
  mg->addWidget(am, 0, 2);
  for (int n = 0; n < kRhpMensRows; ++n) {
    fMensLeft[n] = new QCheckBox(fMensGroup);
    fMensLeft[n]->setObjectName(QStringLiteral("VarGMens%1CheckB").arg(n + 1));
    fMensRight[n] = new QCheckBox(fMensGroup);
    fMensRight[n]->setObjectName(QStringLiteral("VarDMens%1CheckB").arg(n + 1));
    auto* combo = new TMensComboBox(fMensGroup);
    // Row numbers passed to DropDownMonthly count from 1, because 0 in fNoVarMens means that no
    // row is waiting for a variable. The arrays count from 0.
    combo->OnDropDown = [this, n] { DropDownMonthly(n + 1); };
    fMensCombo[n] = combo;
    fMensCombo[n]->setObjectName(QStringLiteral("VarMens%1ComboB").arg(n + 1));
    fMensCombo[n]->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    fMensCombo[n]->setMinimumContentsLength(24);
    mg->addWidget(fMensLeft[n], n + 1, 0);
    mg->addWidget(fMensRight[n], n + 1, 1);
    mg->addWidget(fMensCombo[n], n + 1, 2);
  }
  mg->setColumnStretch(2, 1);
  auto* info2 = new QLabel(fMensGroup);
  info2->setObjectName(QStringLiteral("Info2Label"));
  info2->setWordWrap(true);
  SetCaption(info2, "ResPlotMonthlyInfo");
  mg->addWidget(info2, kRhpMensRows + 1, 0, 1, 3);
  auto* defMens = new QPushButton(fMensGroup);
  defMens->setObjectName(QStringLiteral("SetDefaultMensBtn"));
  SetCaption(defMens, TTextKey("SetAsDefault", toCapital));
  connect(defMens, &QPushButton::clicked, this, [this] { SetDefault(true); });
  mg->addWidget(defMens, kRhpMensRows + 2, 0, 1, 3, Qt::AlignLeft);
  mg->setRowStretch(kRhpMensRows + 3, 1);
  columns->addWidget(fMensGroup, 3);
  // Over the rows, out of the layout: placed under the combo that opens it.
  fTree = new QTreeWidget(fMensGroup);
  fTree->setObjectName(QStringLiteral("ParamTreeV"));
  fTree->setHeaderHidden(true);
  fTree->hide();
  connect(fTree, &QTreeWidget::itemClicked, this, [this] { TreeClicked(); });
  // The tree is shown once the combo's own drop-down has finished.
  fComboTimer = new QTimer(this);
  fComboTimer->setObjectName(QStringLiteral("ComboTimer"));
  fComboTimer->setSingleShot(true);
  fComboTimer->setInterval(1);
  connect(fComboTimer, &QTimer::timeout, this, [this] {
    fTree->show();
    fTree->raise();
    fTree->setFocus();
  });

  // The time scale and the units.
  auto* right = new QVBoxLayout;
  auto* time = new QGroupBox(this);
  time->setObjectName(QStringLiteral("TimeGroupB"));
  SetCaption(time, "TimeAxisDefinition");
  auto* tl = new QVBoxLayout(time);
  // Builds a column of radio buttons and hands back both the frame and, through bGroup, the button
  // group, as the transfer controller is given the two together. The ids run from 1 in the order
  // of the items, so reordering the items changes which value each button stands for.
  auto radios = [this](QWidget* aParent, QButtonGroup*& bGroup, const char* aFrame,
                       std::initializer_list<std::pair<const char*, const char*>> aItems) {
    auto* frame = new QWidget(aParent);
    frame->setObjectName(QString::fromLatin1(aFrame));
    auto* fl = new QVBoxLayout(frame);
    fl->setContentsMargins(0, 0, 0, 0);
    bGroup = new QButtonGroup(frame);
    int id = 1;
    for (const auto& [name, key] : aItems) {
      auto* b = new QRadioButton(frame);
      b->setObjectName(QString::fromLatin1(name));
      SetCaption(b, {key, toCapital});
      bGroup->addButton(b, id++);
      fl->addWidget(b);
    }
    return frame;
  };
  auto* dataLabel = new QLabel(time);
  SetCaption(dataLabel, {"Data", toCapital});
  tl->addWidget(dataLabel);
  fTypeFrame = radios(time, fTypeGroup, "TypeDataRadioG",
                      {{"HourlyRadioB", "HourlyValues"}, {"DailyRadioB", "DailyValues"}, {"MonthlyRadioB", "MonthlyValues"}});
  tl->addWidget(fTypeFrame);
  auto* line = new QFrame(time);
  line->setFrameShape(QFrame::HLine);
  line->setFrameShadow(QFrame::Sunken);
  tl->addWidget(line);
  auto* graphTypeLabel = new QLabel(time);
  SetCaption(graphTypeLabel, {"GraphType", toCapital});
  tl->addWidget(graphTypeLabel);
  fCurveFrame = radios(time, fCurveGroup, "CurveModeRadioG", {{"CurveRadioB", "Curve"}, {"StepsRadioB", "Steps"}});
  tl->addWidget(fCurveFrame);
  auto* days = new QGridLayout;
  fNbDays = AddEditRow(days, 0, "NDaysDrawn", {}, QStringLiteral("NbDaysEdit"));
  // The first day typed or picked in the calendar, or stepped a day at a time by the arrows beside it.
  fStartDay = AddRow(days, 1, "FirstDate", new QDateEdit(time), {}, QStringLiteral("StartDayPicker"));
  fStartDay->setDisplayFormat(QStringLiteral("dd/MM/yy"));
  fStartDay->setCalendarPopup(true);
  auto* arrows = new QHBoxLayout;
  fDayDown = new QToolButton(time);
  fDayDown->setObjectName(QStringLiteral("StartDayDownBtn"));
  fDayDown->setArrowType(Qt::LeftArrow);
  fDayUp = new QToolButton(time);
  fDayUp->setObjectName(QStringLiteral("StartDayUpBtn"));
  fDayUp->setArrowType(Qt::RightArrow);
  connect(fDayDown, &QToolButton::clicked, this, [this] { StepStartDay(false); });
  connect(fDayUp, &QToolButton::clicked, this, [this] { StepStartDay(true); });
  arrows->addWidget(fDayDown);
  arrows->addWidget(fDayUp);
  days->addLayout(arrows, 1, 3);
  tl->addLayout(days);
  fNbDaysUpDown = UpDownBesideEdit(fNbDays, "NbDaysUpDown", fNbDaysUp, fNbDaysDown);
  right->addWidget(time);
  fTimeGroup = time;
  auto* units = new QGroupBox(this);
  units->setObjectName(QStringLiteral("UnitsGroupB"));
  SetCaption(units, {"Units", toCapital});
  auto* ul = new QGridLayout(units);
  fIrrad = AddRow(ul, 0, {"Irradiance", toCapital}, new QComboBox(units), {}, QStringLiteral("IrradUnitsComboB"));
  fEnergy = AddRow(ul, 1, {"Power", toCapital}, new QComboBox(units), {}, QStringLiteral("EnergyUnitsComboB"));
  fHead = AddRow(ul, 2, {"Head", toCapital}, new QComboBox(units), {}, QStringLiteral("HeadUnitsComboB"));
  fFlow = AddRow(ul, 3, {"FlowR_Short", toCapital}, new QComboBox(units), {}, QStringLiteral("FlowRUnitsComboB"));
  right->addWidget(units);
  fUnitsGroup = units;
  // A click on a panel closes the tree.
  for (QWidget* panel : {static_cast<QWidget*>(fMensGroup), fTimeGroup, fUnitsGroup}) panel->installEventFilter(this);
  right->addStretch(1);
  columns->addLayout(right, 2);

  TButtonRow* row = AddButtonRow(layout, brHelp);
  row->AddButton(QStringLiteral("GraphBtn"), {"Graph", toCapital}, [this] { ShowGraph(); });
  row->AddButton(QStringLiteral("CloseBtn"), {"Close", toCapital}, [this] { accept(); });
  // The choice lives in the variant; Escape gives back the one of the opening.
  KeepWholeCopy(fSession.HourlyPlots);
  setMinimumSize(700, 500);
  resize(820, 560);
}

// This text has another translated text inserted into it, so it is composed here each time the
// texts are set, instead of being bound to a single key with SetCaption.
void TResultPlotHorForm::SetTextLanguage() {
  TFormAnc::SetTextLanguage();
  if (auto* info = findChild<QLabel*>(QStringLiteral("InfoLabel")))
    info->setText(QString::fromStdString(T("OtherVarGraphEnableXXBeforeSim", {T("ShowAllVariables")})));
}

THourlyPlotChoice& TResultPlotHorForm::Choice() const { return fSession.HourlyPlots; }

// Prepares the dialog for the current run. The order counts: the variable flags are set from the
// choice before ShowHourlyRows reads them, and the controls are registered before the closing
// ChangeTypeData stores values into them.
void TResultPlotHorForm::OnExecute() {
  TVCalcul* v = fSession.Variant();
  if (v == nullptr || v->VarList == nullptr) return;
  // The opening changes the choice (the time step, the first day): the copy is taken before.
  TakeWholeCopies();
  TVarSimulList& list = *v->VarList;
  THourlyPlotChoice& c = Choice();
  fProject->setText(RhpQ(fSession.Project() != nullptr ? fSession.Project()->Comment : std::string()));
  fVariant->setText(RhpQ(v->Comment));
  const tSystemType kind = v->GetSystemType();
  // An empty first left slot is taken as no selection at all, and the default saved for this kind
  // of system is read instead. Without InitVar or a matching preference the choice stays as it is.
  if (c.ValHorAffG[0] == viNone)
    if (const std::string* pref = InitVar ? PlotSelectionPref(*InitVar, kind, false) : nullptr)
      ReadPlotSelection(*pref, c.ValHorAffG, c.ValHorAffD);
  // The axis flags belong to the run's variables, not to the dialog, so marks from an earlier
  // opening are wiped before the five left and five right slots are applied. An identifier this
  // run does not have is passed over.
  for (TVarSimul* var : list) var->LeftAxisSelected = var->RightAxisSelected = false;
  for (int s = 0; s < 5; ++s) {
    if (TVarSimul* var = list.VarSimulByIdent(c.ValHorAffG[s])) var->LeftAxisSelected = true;
    if (TVarSimul* var = list.VarSimulByIdent(c.ValHorAffD[s])) var->RightAxisSelected = true;
  }
  fNoVarFirst = 1;
  fNVarHor = static_cast<int>(HourlyPlotVariables(list).size());
  ShowHourlyRows();
  for (int j = 0; j < kRhpRows; ++j) {
    TransferController().AddRecBoolean(kRhpHorLeftId + j, fLeft[j], fHorLeft[j]);
    TransferController().AddRecBoolean(kRhpHorRightId + j, fRight[j], fHorRight[j]);
    // With fewer variables than rows the surplus boxes are hidden: 7 variables leave the rows from
    // the eighth on invisible.
    fHorLeft[j]->setVisible(j < fNVarHor);
    fHorRight[j]->setVisible(j < fNVarHor);
  }
  {
    // Blocked because changing the range or the value could run the scroll handler in the middle
    // of the opening, before the remaining controls are registered.
    const QSignalBlocker quiet(fScroll);
    // The value is the 1-based number of the variable in the top row. With ten rows and 25
    // variables the range is 1 to 16, and at 16 the bottom row shows the 25th. With few variables
    // the upper end is held at 2, and the bar is hidden below.
    fScroll->setRange(1, std::max(2, fNVarHor - kRhpRows + 1));
    fScroll->setPageStep(kRhpRows);
    fScroll->setValue(1);
  }
  fScroll->setVisible(fNVarHor > kRhpRows);
  if (c.ValMensAffG[0] == viNone) {
    c.ValMensAffG.fill(viNone);
    c.ValMensAffD.fill(viNone);
    if (const std::string* pref = InitVar ? PlotSelectionPref(*InitVar, kind, true) : nullptr)
      ReadPlotSelection(*pref, c.ValMensAffG, c.ValMensAffD);
  }
  FillMonthlyRows();
  for (int n = 0; n < kRhpMensRows; ++n) {
    TransferController().AddRecBoolean(kRhpMensLeftId + n, fMLeft[n], fMensLeft[n]);
    TransferController().AddRecBoolean(kRhpMensRightId + n, fMRight[n], fMensRight[n]);
  }
  HideTree();
  fTree->clear();
  {
    TVarTreeModel model;
    list.FillTreeView(&model, false);
    AddMensTreeNodes(nullptr, fTree, model.Nodes);
  }
  fNoVarMens = 0;
  // The first day goes back to the start of the simulated period at each opening, which keeps it
  // within the limits given to the date control below, even after a run over other dates.
  c.DateDebH = v->DateDebS;
  // The button's value is cast straight to tVarAcc and back, so the order of the radio buttons is
  // tied to the values of that enumeration.
  TransferController().AddRecRadioGroup(kRhpTypeDataId, [this] { return static_cast<int>(Choice().TypeValH); },
                                        [this](int aType) { Choice().TypeValH = static_cast<tVarAcc>(aType); },
                                        fTypeFrame, fTypeGroup);
  TransferController().AddRecRadioGroup(kRhpCurveModeId, [this] { return Choice().CurveMode; },
                                        [this](int aMode) { Choice().CurveMode = aMode; }, fCurveFrame,
                                        fCurveGroup);
  TransferController().AttachUpDown(TransferController().AddRecInt(kRhpNbDaysId, 1, 365, c.NJoursPlotH, fNbDays),
                                    fNbDaysUp, fNbDaysDown, 1);
  // Any day of the simulated period.
  TransferController().AddRecDate(kRhpStartDayId, [this] { return Choice().DateDebH; },
                                  [this](TDate aDay) { Choice().DateDebH = aDay; }, fStartDay, v->DateDebS, v->DateFinS);
  // Registers one unit combo over a field of the choice, named by a member pointer. Choice() is
  // asked at each transfer, so no reference to the field is kept.
  auto unit = [this](int aId, tUnitIdent THourlyPlotChoice::* aField, QComboBox* aCombo) {
    TransferController().AddRecEnum(aId, [this, aField] { return static_cast<int>(Choice().*aField); },
                                    [this, aField](int u) { Choice().*aField = static_cast<tUnitIdent>(u); }, aCombo);
  };
  unit(kRhpIrradUnitId, &THourlyPlotChoice::UnitsHR, fIrrad);
  unit(kRhpEnergyUnitId, &THourlyPlotChoice::UnitsHE, fEnergy);
  unit(kRhpHeadUnitId, &THourlyPlotChoice::UnitsHH, fHead);
  unit(kRhpFlowUnitId, &THourlyPlotChoice::UnitsHF, fFlow);
  const bool pumping = kind == stPumping;
  SetRowVisible(fHead, pumping);
  SetRowVisible(fFlow, pumping);
  TransferController().OnVariableChanged = [this] { VariableChanged(); };  // registered only over a run
  // Forgets the time step the unit combos were last filled for. Otherwise a second opening at the
  // same step would skip the refill, though the units in the choice may have changed.
  fUnitsAcc = vaNone;
  // Last step of the opening: it picks the time step and, through Refresh, shows the right panel,
  // fills the units and stores the values into the controls.
  ChangeTypeData(false);
}

// Shows the variables from fNoVarFirst on: with fNoVarFirst = 4, row 0 takes index 3 of the list.
// Rows past the end get an empty label and both boxes off. The check boxes themselves change only
// at the next StoreVariables.
void TResultPlotHorForm::ShowHourlyRows() {
  const std::vector<TVarSimul*> vars = HourlyPlotVariables(*fSession.Variant()->VarList);
  for (int j = 0; j < kRhpRows; ++j) {
    const int i = fNoVarFirst + j - 1;
    TVarSimul* v = i >= 0 && i < static_cast<int>(vars.size()) ? vars[static_cast<size_t>(i)] : nullptr;
    fHorRight[j]->setText(v != nullptr ? RhpQ(RhpLabel(*v)) : QString());
    fLeft[j] = v != nullptr && v->LeftAxisSelected;
    fRight[j] = v != nullptr && v->RightAxisSelected;
  }
  // Remembers which variables the row arrays now describe. KeepHourlyRows relies on it, since
  // fNoVarFirst may already have moved on.
  fNoVarFLast = fNoVarFirst;
}

// The reverse of ShowHourlyRows: copies the row states into the variables' flags. It counts from
// fNoVarFLast, the position last shown, so the states reach the variables they were read from.
// Rows without a variable are skipped.
void TResultPlotHorForm::KeepHourlyRows() {
  const std::vector<TVarSimul*> vars = HourlyPlotVariables(*fSession.Variant()->VarList);
  for (int j = 0; j < kRhpRows; ++j) {
    const int i = fNoVarFLast + j - 1;
    if (i < 0 || i >= static_cast<int>(vars.size())) continue;
    vars[static_cast<size_t>(i)]->LeftAxisSelected = fLeft[j];
    vars[static_cast<size_t>(i)]->RightAxisSelected = fRight[j];
  }
}

// Lays the stored left and right slots out as rows, alternating the axes slot by slot: left {A, B}
// and right {C} give A left, C right, B left. The two sides can hold ten identifiers together;
// those beyond the last row are not shown.
void TResultPlotHorForm::FillMonthlyRows() {
  TVarSimulList& list = *fSession.Variant()->VarList;
  const THourlyPlotChoice& c = Choice();
  for (int n = 0; n < kRhpMensRows; ++n) {
    fMLeft[n] = fMRight[n] = false;
    fMVar[n] = 0;
  }
  int row = 0;
  for (int s = 0; s < 5 && row < kRhpMensRows; ++s) {
    for (int axis = 0; axis < 2 && row < kRhpMensRows; ++axis) {
      const TVarIdent id = axis == 0 ? c.ValMensAffG[s] : c.ValMensAffD[s];
      if (id == viNone) continue;
      // A variable the list lacks keeps its row, empty.
      fMVar[row] = list.Contains(id) ? static_cast<int>(id) : 0;
      (axis == 0 ? fMLeft : fMRight)[row] = true;
      ++row;
    }
  }
  // Done for each row, the unused ones too, so that a combo still showing an earlier variable is
  // emptied.
  for (int n = 0; n < kRhpMensRows; ++n) ShowMonthlyCombo(n);
}

// Keeps the combo's list at the one variable of its row, or empty when fMVar is 0.
void TResultPlotHorForm::ShowMonthlyCombo(int aRow) {
  QComboBox* combo = fMensCombo[aRow];
  const TVarSimul* v =
      fMVar[aRow] != 0 ? fSession.Variant()->VarList->VarSimulByIdent(static_cast<TVarIdent>(fMVar[aRow])) : nullptr;
  const QString label = v != nullptr ? RhpQ(RhpLabel(const_cast<TVarSimul&>(*v))) : QString();
  // VariableChanged calls this for each row after each change; a combo that already shows the
  // right label is left alone, not rebuilt.
  if (combo->count() == (v != nullptr ? 1 : 0) && (v == nullptr || combo->itemText(0) == label)) return;
  const QSignalBlocker quiet(combo);
  combo->clear();
  if (v != nullptr) {
    combo->addItem(label, fMVar[aRow]);
    combo->setCurrentIndex(0);
  }
}

// Clearing the selection does not clear the current item in Qt, so both are reset: TreeClicked
// works from the current item. Collapsing makes the next opening start at the top level.
void TResultPlotHorForm::HideTree() {
  fTree->hide();
  fTree->clearSelection();
  fTree->setCurrentItem(nullptr);
  fTree->collapseAll();
}

// Opens the tree for a row, or closes it if it is already open. The second case does not look at
// the row: with the tree open under row 1, a click on row 3's combo only closes it, and another
// click opens it there.
void TResultPlotHorForm::DropDownMonthly(int aRow) {
  if (fTree->isVisible()) {
    HideTree();
    return;
  }
  if (aRow >= 1 && aRow <= kRhpMensRows) {
    const QComboBox* combo = fMensCombo[aRow - 1];
    // The tree is a child of fMensGroup, so the position is worked out in that group's
    // coordinates.
    const QPoint at = combo->mapTo(fMensGroup, QPoint(0, combo->height()));
    // The tree fills the group below the combo, less 4 pixels, but is at least 240 wide and 120
    // high. In a group 400 high, a combo ending at 100 gives 296; one ending at 330 would leave
    // 66, so 120 is used.
    fTree->setGeometry(at.x(), at.y(), std::max(combo->width(), 240),
                       std::max(120, fMensGroup->height() - at.y() - 4));
  }
  // TreeClicked comes later and knows nothing of the combo, so the row it must fill is remembered
  // here.
  fNoVarMens = aRow >= 1 && aRow <= kRhpMensRows ? aRow : 0;
  fComboTimer->start();
}

// Puts the clicked variable into the row that opened the tree, then lets SetCheckBoxMens pick an
// axis for it. If no row is waiting, the click only closes the tree.
void TResultPlotHorForm::TreeClicked() {
  const QTreeWidgetItem* item = fTree->currentItem();
  if (item == nullptr || !HasRun()) return;
  const int data = item->data(0, Qt::UserRole).toInt();
  TVarSimulList& list = *fSession.Variant()->VarList;
  // The number is checked before it is relied on as a variable identifier; items outside the range
  // do nothing and leave the tree open.
  if (data < 1 || data > 336) return;
  const TVarSimul* v = list.VarSimulByIdent(static_cast<TVarIdent>(data));
  if (v == nullptr || v->VarStore == vsGroup) return;  // a heading: the tree stays open
  if (fNoVarMens >= 1 && fNoVarMens <= kRhpMensRows) {
    fMVar[fNoVarMens - 1] = data;
    ShowMonthlyCombo(fNoVarMens - 1);
    SetCheckBoxMens(fNoVarMens);
  }
  HideTree();
}

// Chooses an axis for the row just filled. AutoAxisOfMonthlyRow is given the type character and
// boxes of all rows, with '\0' for a row without a variable, and answers 1 for left or 2 for
// right; with any other answer the boxes stay as they are. aRow counts from 1.
void TResultPlotHorForm::SetCheckBoxMens(int aRow) {
  TVarSimulList& list = *fSession.Variant()->VarList;
  std::array<TMonthlyPlotRow, kRhpMensRows> rows{};
  for (int i = 0; i < kRhpMensRows; ++i) {
    const TVarSimul* v = fMVar[i] != 0 ? list.VarSimulByIdent(static_cast<TVarIdent>(fMVar[i])) : nullptr;
    rows[i] = {v != nullptr ? v->VarTypeChar() : '\0', fMLeft[i], fMRight[i]};
  }
  const int axis = AutoAxisOfMonthlyRow(rows, aRow - 1);
  if (axis == 1) fMLeft[aRow - 1] = true;
  if (axis == 2) fMRight[aRow - 1] = true;
  Refresh();
}

bool TResultPlotHorForm::eventFilter(QObject* aWatched, QEvent* aEvent) {
  if (aEvent->type() == QEvent::MouseButtonPress &&
      (aWatched == fMensGroup || aWatched == fTimeGroup || aWatched == fUnitsGroup))
    HideTree();
  // The press is passed on, not consumed, so closing the tree does not swallow the click.
  return TFormAnc::eventFilter(aWatched, aEvent);
}

// Settles the time step and what hangs on it. At the opening (aByUser false) it takes hourly
// values if the run accumulated hourly variables, otherwise monthly ones. A user who asks for
// hourly or daily values without them is warned and put back on monthly.
void TResultPlotHorForm::ChangeTypeData(bool aByUser) {
  THourlyPlotChoice& c = Choice();
  const bool noHourly = fSession.Variant()->VarList->NVarHour() == 0;
  if (!aByUser) c.TypeValH = noHourly ? vaMonth : vaHour;
  if (noHourly && c.TypeValH != vaMonth) {
    if (aByUser)
      UiMessages().Tell(this, UiText("GraphRequireVarAccumRunSim"), UiText("Warning", toCapital), mtWarning);
    c.TypeValH = vaMonth;
  }
  // The number of days follows the step: 1 for hourly values, 30 otherwise. A number typed earlier
  // is replaced whenever the step is set.
  c.NJoursPlotH = c.TypeValH == vaHour ? 1 : 30;
  Refresh();
}

void TResultPlotHorForm::FillUnitCombos() {
  const THourlyPlotChoice& c = Choice();
  // The units on offer depend on the time step, so the lists are rebuilt only when it has changed.
  if (fUnitsAcc == c.TypeValH) return;
  fUnitsAcc = c.TypeValH;
  auto fill = [](QComboBox* aCombo, tUnitVarType aKind, tVarAcc aStep, tUnitIdent& bUnit) {
    TUnitChooser ch;
    // SetCombo returns the unit to use, and this goes back into the choice, so that a unit chosen
    // for one step is replaced where SetCombo settles on another.
    bUnit = TUnits::SetCombo(&ch, nullptr, aKind, aStep, bUnit, 0, true);
    // Clearing and refilling would otherwise send index changes as if the user had picked a unit.
    const QSignalBlocker quiet(aCombo);
    aCombo->clear();
    for (size_t i = 0; i < ch.Items.size() && i < ch.ItemUnits.size(); ++i)
      aCombo->addItem(QString::fromStdString(ch.Items[i]), static_cast<int>(ch.ItemUnits[i]));
  };
  THourlyPlotChoice& m = Choice();
  fill(fIrrad, tUnitVarType::vtIrrad, m.TypeValH, m.UnitsHR);
  fill(fEnergy, tUnitVarType::vtEnergy, m.TypeValH, m.UnitsHE);
  // Head is the one unit filled without a time step: it passes vaNone where the others pass the
  // current step.
  fill(fHead, tUnitVarType::vtHead, vaNone, m.UnitsHH);
  fill(fFlow, tUnitVarType::vtFlowR, m.TypeValH, m.UnitsHF);
}

// Brings the panels, captions, units and control values in line with the choice. It changes no
// selection, so it can be called after any change of state.
void TResultPlotHorForm::Refresh() {
  const THourlyPlotChoice& c = Choice();
  const bool monthly = c.TypeValH == vaMonth;
  fHorGroup->setVisible(!monthly);
  fMensGroup->setVisible(monthly);
  SetRowVisible(fNbDays, !monthly);
  SetRowVisible(fStartDay, !monthly);
  SetControlsVisible({fDayDown, fDayUp, fNbDaysUpDown}, !monthly);
  // The first button keeps its id and its stored value at each step; only its caption changes, to
  // a curve for hourly values and a bar chart for daily and monthly ones.
  SetCaption(fCurveGroup->button(1), c.TypeValH == vaHour ? "Curve" : "BarChart");
  // The combos must hold the units of the current step before StoreVariables selects one in them.
  FillUnitCombos();
  TransferController().StoreVariables();
}

// Called after a registered control has changed, when the row arrays already hold the new state.
// It applies the rules between boxes, then has the controls redrawn from the result.
void TResultPlotHorForm::VariableChanged() {
  QWidget* sender = TransferController().ActualSender();
  for (int j = 0; j < kRhpRows; ++j) {
    // A variable has one axis at most.
    if (sender == fHorLeft[j] && fLeft[j]) fRight[j] = false;
    if (sender == fHorRight[j] && fRight[j]) fLeft[j] = false;
  }
  // Comes after the exclusion above, so the variables' flags never take over both axes from a box
  // just ticked.
  KeepHourlyRows();
  for (int n = 0; n < kRhpMensRows; ++n) {
    // Unchecking the only box of a row removes its variable.
    if (sender == fMensLeft[n]) {
      if (fMLeft[n]) fMRight[n] = false;
      else fMVar[n] = 0;
    }
    if (sender == fMensRight[n]) {
      if (fMRight[n]) fMLeft[n] = false;
      else fMVar[n] = 0;
    }
    ShowMonthlyCombo(n);
  }
  // The sender can be the frame of the radio group or one of its buttons, so both are recognised.
  // A new time step needs ChangeTypeData, which itself ends in Refresh.
  if (sender == fTypeFrame || (sender != nullptr && fTypeGroup->buttons().contains(qobject_cast<QAbstractButton*>(sender))))
    ChangeTypeData(true);
  else
    Refresh();
}

// Gathers the selection of the current time step into the choice; the selection of the other panel
// is left untouched. In its present form it returns true in each case.
bool TResultPlotHorForm::StoreSelection() {
  THourlyPlotChoice& c = Choice();
  TVarSimulList& list = *fSession.Variant()->VarList;
  if (c.TypeValH != vaMonth) {
    // The flags on the variables are the full selection, including variables scrolled out of
    // sight; the rows on show are added to them first.
    KeepHourlyRows();
    StoreHourlySelection(list, c.ValHorAffG, c.ValHorAffD);
    return true;
  }
  c.ValMensAffG.fill(viNone);
  c.ValMensAffD.fill(viNone);
  // Each side is packed without gaps: rows A left, empty, B right, C left give left {A, C} and
  // right {B}. A row with a variable but no box on is not stored.
  size_t nLeft = 0, nRight = 0;
  for (int n = 0; n < kRhpMensRows; ++n) {
    // A box on without a variable goes off.
    if (fMVar[n] == 0) {
      fMLeft[n] = fMRight[n] = false;
      continue;
    }
    if (fMLeft[n]) c.ValMensAffG[nLeft++] = static_cast<TVarIdent>(fMVar[n]);
    else if (fMRight[n]) c.ValMensAffD[nRight++] = static_cast<TVarIdent>(fMVar[n]);
  }
  // OnExecute and ShowGraph judge whether anything is chosen by the first left slot alone, so a
  // selection must not be left standing on the right side only.
  RightAloneGoesLeft(c.ValMensAffG, c.ValMensAffD);
  return true;
}

// Closing keeps the latest rows even if no graph was drawn. Without a run there is nothing to
// gather, and the close goes ahead.
int TResultPlotHorForm::CanClose() {
  if (HasRun()) StoreSelection();
  return mrOk;
}

bool TResultPlotHorForm::HasRun() const { return fSession.Variant() != nullptr && fSession.Variant()->VarList; }

// Saves the current selection as the default for this kind of system. StoreSelection follows the
// time step, not aMonthly; the two agree because each button is visible only with its own panel.
void TResultPlotHorForm::SetDefault(bool aMonthly) {
  if (!HasRun() || TransferController().RestoreVariables() != 0) return;
  StoreSelection();
  const THourlyPlotChoice& c = Choice();
  if (std::string* pref = InitVar ? PlotSelectionPref(*InitVar, fSession.Variant()->GetSystemType(), aMonthly) : nullptr)
    *pref = aMonthly ? PlotSelectionText(c.ValMensAffG, c.ValMensAffD) : PlotSelectionText(c.ValHorAffG, c.ValHorAffD);
  // StoreSelection may have switched off boxes of rows without a variable, so the controls are
  // brought up to date.
  TransferController().StoreVariables();
}

void TResultPlotHorForm::StepStartDay(bool aUp) {
  // The controls are read first, so that a number of days or a date just typed counts in the step.
  // A result other than 0 stops the action before anything is changed.
  if (!HasRun() || TransferController().RestoreVariables() != 0) return;
  TVCalcul& v = *fSession.Variant();
  THourlyPlotChoice& c = Choice();
  // The qualified name reaches the free function that works out the day within the simulated
  // period; the bare name would find this method instead.
  c.DateDebH = tarvik::StepStartDay(c.DateDebH, aUp, c.NJoursPlotH, v.DateDebS, v.DateFinS);
  TransferController().StoreVariables();
}

// Reads the controls, gathers the selection and runs the plot window over it. Nothing chosen gives
// a warning and no window.
void TResultPlotHorForm::ShowGraph() {
  if (!HasRun() || TransferController().RestoreVariables() != 0) return;
  StoreSelection();
  TVCalcul& v = *fSession.Variant();
  THourlyPlotChoice& c = Choice();
  const bool monthly = c.TypeValH == vaMonth;
  if ((monthly ? c.ValMensAffG[0] : c.ValHorAffG[0]) == viNone) {
    UiMessages().Tell(this, UiText("PleaseChooseVarGraph"), UiText("Warning", toCapital), mtWarning);
    // Shows the boxes that StoreSelection has just switched off for rows without a variable.
    Refresh();
    return;
  }
  TOrientParams plane;
  const TPlanCapteurs* pc = v.GetPlanCapteurs();
  // The plane is filled only if the variant has one; otherwise the plot is given a null pointer,
  // not the default values.
  if (pc != nullptr) pc->ToOrientParams(1, plane);
  TResultPlotHor plot(*v.VarList, c, v.DateDebS, v.DateFinS, v.SiteSimul.get(), pc != nullptr ? &plane : nullptr,
                      v.Comment, tPlotMode::pmForm);
  TPlotForm& window = SharedPlotForm();
  window.Plot = &plot;
  plot.FormCaption = JoinWithSepar(T("SimulationVersion", toCapital), v.Comment, ":");
  const auto repaint = [&window] {
    if (window.View() != nullptr) window.View()->Invalidate();
  };
  const bool hourly = c.TypeValH == vaHour;
  window.PrevDayMenu->setVisible(hourly);
  window.NextDayMenu->setVisible(hourly);
  // Stepping by day makes sense for hourly values only, by month for hourly and daily ones; a
  // monthly graph offers neither.
  window.PrevMonthMenu->setVisible(!monthly);
  window.NextMonthMenu->setVisible(!monthly);
  window.ClearSkyMenu->setVisible(plot.ClearSkyOffered());
  window.PrevDayMenuEvent = [&plot, repaint](QObject*) { plot.OnClickPreviousDay(), repaint(); };
  window.NextDayMenuEvent = [&plot, repaint](QObject*) { plot.OnClickNextDay(), repaint(); };
  window.PrevMonthMenuEvent = [&plot, repaint](QObject*) { plot.OnClickPreviousMonth(), repaint(); };
  window.NextMonthMenuEvent = [&plot, repaint](QObject*) { plot.OnClickNextMonth(), repaint(); };
  window.ClearSkyMenuEvent = [&plot, repaint](QObject*) { plot.OnClickClearSky(), repaint(); };
  if (hourly) {
    // The day scroll bar: the first day plotted, counted from the first simulated day.
    QScrollBar* bar = window.PlotScrollBarVer;
    {
      const QSignalBlocker quiet(bar);
      // The last position still leaves the full number of days to draw. Over 365 simulated days
      // the difference is 364: one day drawn gives 0 to 364, seven days give 0 to 358, the last
      // week ending on the last day.
      bar->setRange(0, std::max(0, TDateDayDiff(v.DateFinS, v.DateDebS) - c.NJoursPlotH + 1));
      bar->setSingleStep(std::max(1, c.NJoursPlotH));
      bar->setPageStep(30);
      bar->setValue(TDateDayDiff(c.DateDebH, v.DateDebS));
    }
    bar->setVisible(true);
    window.ChangeScrollBarEvent = [&plot, &v, bar, repaint](QObject*) {
      TDate d = v.DateDebS;
      // The time of day is cleared so that the plot begins at midnight, whatever hour the
      // simulation started at.
      d.Hour = d.Minute = d.Second = 0;
      TDateAddDays(d, bar->value());
      plot.DateBegP = d;
      repaint();
    };
  }
  // Called once the window is fully set up and before Execute, which returns only after the window
  // is closed.
  if (OnPlotWindow) OnPlotWindow(window, plot);
  window.Execute(this);
  // The window is shared and outlives this call, while the plot is a local variable, so the
  // pointer is taken back before returning.
  window.Plot = nullptr;
  Refresh();
}

}  // namespace tarvik::ui
