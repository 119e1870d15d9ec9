/*
 * Builds and runs a dialog whose controls are a twelve-row window on an array's inverter list. The
 * constructor lays out the controls, and OnExecute then binds them through the transfer controller
 * to the fields fNoSAString and fNStringInMPPT. A user's edit comes back through the
 * OnVariableChanged handler, which finds the row and input of the sender and changes the list.
 * StoreVariables then reads the list again and refreshes the controls, refilling the combo boxes
 * when the first inverter shown has moved or Refresh(true) asked for it. The row on screen and the
 * inverter's number differ by fNoHWInvBeg - 1, so code that goes from one to the other must use
 * that offset.
 */
#include "ui/array/hw_inverter_form.h"

#include <algorithm>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

#include "base/environment/params.h"
#include "project/array/main_array.h"
#include "project/array/sub_array.h"
#include "project/vendor/huawei.h"
#include "ui/array/inverter_list_rules.h"
#include "ui/components/common/component_texts.h"
#include "ui/framework/ui_text.h"
#include "util/core/log.h"
#include "util/core/texts.h"
#include "util/core/ui_bridge.h"
#include "util/text/units.h"

namespace tarvik::ui {

namespace {

// The inverters' inputs as "first/second" string identifiers, one line an inverter, for the program log.
std::string HWFormListStr(const THWInverterList& aList) {
  // HWStringsID and HWStrings2ID are read with indexes 1 to 4 directly, whereas this form's own
  // arrays start at 0 and go through idx(). An inverter numbered 2 with identifier 7, whose first
  // input holds strings 5 and 6, gives a line that starts "2 (7) model: 5/6".
  std::string s;
  for (int32_t k = 1; k <= aList.NInverters(); ++k) {
    const THWInverter* inv = aList.HWInverter(k);
    s += std::to_string(inv->NoInverter) + " (" + std::to_string(inv->InverterID) + ") " + inv->InverterModel + ":";
    for (size_t c = 1; c <= 4; ++c)
      s += " " + std::to_string(inv->HWStringsID[c]) + "/" + std::to_string(inv->HWStrings2ID[c]);
    s += "\r\n";
  }
  return s;
}

}  // namespace

THWInverterDefForm::THWInverterDefForm(QWidget* aParent, TMainArray& bArray)
    : TInverterListForm(aParent, QStringLiteral("HWInverterDefForm"), bArray) {
  // A borrowed pointer into the array's own list, null when the array has none. The entry points
  // test it, but FillAllCombos, StoreSAStrings, StoreSubArrays and the two change handlers don't:
  // they count on their callers for that. ListReplaced must set it again whenever the array's list
  // is exchanged.
  fList = fArray.HWInverterList ? fArray.HWInverterList->HWList() : nullptr;
  auto* main = new QVBoxLayout(this);

  QGridLayout* sg = MakeSubArraysGroup(this);
  fSATitle = InvListLabel(fSAGroup, "SubArraysTitleLabel");
  sg->addWidget(fSATitle, 0, 0);
  const char* heads[] = {"NOptSerParallLabel", "NMPPTSubTLabel", "NStrAttrTLabel",
                         "SAInvModelTLabel",   "NInvAttrTLabel", "PhysicalInvTLabel"};
  // The last entry only fills the place of the sixth heading, which is put by hand in row 0 over
  // columns 4 to 6. The first heading spans columns 1 and 2, as it covers both the optimizers in
  // series and the parallel strings.
  const int headCols[] = {1, 3, 4, 5, 6, 4};
  for (int c = 0; c < 6; ++c) {
    fSAHead[c] = InvListLabel(fSAGroup, heads[c]);
    // The physical inverters' title stands over their two columns, the others over their own.
    if (c == 5) sg->addWidget(fSAHead[c], 0, 4, 1, 3, Qt::AlignHCenter);
    else sg->addWidget(fSAHead[c], 1, headCols[c], 1, c == 0 ? 2 : 1);
  }
  for (int i = 0; i < kHWSubArrayRows; ++i) {
    static constexpr const char* kStems[] = {"SubArray", "NOptSerie",  "NOptParall", "NMPPTSub",
                                             "NStrAttr", "SAInvModel", "NInvAttr",   "SAWarning"};
    const auto c = AddSubArrayRow(sg, kStems, i + 1, i + 2);
    // The order of kStems must match the order of the fields in TSARow: this aggregate assignment
    // pairs them by position alone, and since they are all labels the compiler would not notice
    // two that were swapped.
    fSA[static_cast<size_t>(i)] = {c[0], c[1], c[2], c[3], c[4], c[5], c[6], c[7]};
  }
  sg->addWidget(fSAScroll, 2, 8, kHWSubArrayRows, 1);
  fSAHelp = new QPushButton(QStringLiteral("?"), fSAGroup);
  fSAHelp->setObjectName(QStringLiteral("SubArraysHelpBtn"));
  fSAHelp->setMaximumWidth(fSAHelp->fontMetrics().horizontalAdvance(QStringLiteral("  ?  ")) + 16);
  sg->addWidget(fSAHelp, kHWSubArrayRows + 2, 0, Qt::AlignLeft);
  sg->addWidget(fAdjust, kHWSubArrayRows + 2, 5, 1, 3);
  main->addWidget(fSAGroup);

  QGridLayout* pg = MakeParamsGroup(this);
  fRatio2Label = InvListLabel(fParamsGroup, "NomPNomRatio2Label");
  pg->addWidget(fRatioLabel, 0, 0);
  pg->addWidget(fRatio, 0, 1);
  pg->addWidget(fRatioDefault, 0, 2);
  pg->addWidget(fShowSA, 0, 3);
  pg->addWidget(fReinit, 0, 4);
  pg->addWidget(fRatio2Label, 1, 0, 1, 3);
  pg->addWidget(fShowSeries, 1, 3);
  pg->addWidget(fHelp, 1, 4, Qt::AlignRight);
  main->addWidget(fParamsGroup);

  QGridLayout* ig = MakeInvertersGroup(this);
  fInvGroup->installEventFilter(this);
  // Columns: number, model, then a combo box and a strings edit for each MPPT input, DC power, ratio, the two
  // buttons, the scroll bar.
  constexpr int kPNomCol = 2 + 2 * kHWMPPTCols;
  // Input c takes two neighbouring columns, 2 + 2c for its combo box and 3 + 2c for its strings
  // edit. With four inputs they fill columns 2 to 9, so kPNomCol is 10, the ratio stands in 11,
  // the buttons in 12 and 13 and the scroll bar in 14.
  for (int c = 0; c < kHWMPPTCols; ++c) {
    const std::string n = std::to_string(c + 1);
    fMPPTHead[static_cast<size_t>(c)] = InvListLabel(fInvGroup, ("MPPT" + n + "_ColLabel").c_str());
    fNStrHead[static_cast<size_t>(c)] = InvListLabel(fInvGroup, ("NStr" + n + "_ColLabel").c_str());
    ig->addWidget(fMPPTHead[static_cast<size_t>(c)], 0, 2 + 2 * c);
    ig->addWidget(fNStrHead[static_cast<size_t>(c)], 0, 3 + 2 * c);
  }
  fAddSupprHead = InvListLabel(fInvGroup, "AddSupprLabel");
  ig->addWidget(fPNomHead, 0, kPNomCol);
  ig->addWidget(fRatioHead, 0, kPNomCol + 1);
  ig->addWidget(fAddSupprHead, 0, kPNomCol + 2, 1, 2);
  // The menu opens on the rows; the right button's press has designated the row by then.
  auto withMenu = [this](QWidget* w) {
    w->installEventFilter(this);
    w->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(w, &QWidget::customContextMenuRequested, this, [this, w](const QPoint& p) { fMenu->exec(w->mapToGlobal(p)); });
  };
  withMenu(fInvGroup);
  for (int j = 0; j < kHWInvRows; ++j) {
    TInvRow& r = fRows[static_cast<size_t>(j)];
    r.Nb = RowLabel(fInvGroup, "InverterNb", j + 1);
    r.Model = RowLabel(fInvGroup, "InvModel", j + 1);
    ig->addWidget(r.Nb, j + 1, 0);
    ig->addWidget(r.Model, j + 1, 1);
    for (int c = 0; c < kHWMPPTCols; ++c) {
      auto* cb = new QComboBox(fInvGroup);
      // The names of the first input's combo boxes are spelled otherwise than the rest: row 3 has
      // "Str1_3Combob" but "Str2_3ComboB". A lookup by object name must keep the exact case.
      cb->setObjectName(c == 0 ? QStringLiteral("Str1_%1Combob").arg(j + 1)
                               : QStringLiteral("Str%1_%2ComboB").arg(c + 1).arg(j + 1));
      cb->setMinimumContentsLength(10);
      cb->addItem(QString(), 0);  // a row out of view holds no string: its value stays a valid choice
      r.Str[static_cast<size_t>(c)] = cb;
      auto* ed = new QLineEdit(fInvGroup);
      ed->setObjectName(QStringLiteral("NStr%1_%2_Edit").arg(c + 1).arg(j + 1));
      ed->setMaximumWidth(ed->fontMetrics().horizontalAdvance(QStringLiteral("0000")));
      r.NStr[static_cast<size_t>(c)] = ed;
      ig->addWidget(cb, j + 1, 2 + 2 * c);
      ig->addWidget(ed, j + 1, 3 + 2 * c);
    }
    r.PNomDC = RowLabel(fInvGroup, "PNomDC", j + 1);
    r.Ratio = RowLabel(fInvGroup, "PNomRatio", j + 1);
    r.Insert = new QToolButton(fInvGroup);
    r.Insert->setObjectName(QStringLiteral("AddInv%1Btn").arg(j + 1));
    r.Insert->setText(QStringLiteral("+"));
    r.Delete = new QToolButton(fInvGroup);
    r.Delete->setObjectName(QStringLiteral("DeleteInv%1btn").arg(j + 1));
    r.Delete->setText(QStringLiteral("X"));
    ig->addWidget(r.PNomDC, j + 1, kPNomCol);
    ig->addWidget(r.Ratio, j + 1, kPNomCol + 1);
    ig->addWidget(r.Insert, j + 1, kPNomCol + 2);
    ig->addWidget(r.Delete, j + 1, kPNomCol + 3);
    for (QWidget* w : std::initializer_list<QWidget*>{r.Nb, r.Model, r.Ratio, r.Insert, r.Delete}) withMenu(w);
    for (int c = 0; c < kHWMPPTCols; ++c) {
      withMenu(r.Str[static_cast<size_t>(c)]);
      withMenu(r.NStr[static_cast<size_t>(c)]);
    }
    // A button acts on its own row, also when pressed from the keyboard.
    connect(r.Insert, &QToolButton::clicked, this, [this, j] {
      // The row is set here because a click from the keyboard brings no mouse press for
      // eventFilter to see. The loop counts from 0 and fLineSelected from 1, as 0 stands for no
      // row.
      fLineSelected = j + 1;
      OnClickInsertInverter();
    });
    connect(r.Delete, &QToolButton::clicked, this, [this, j] {
      fLineSelected = j + 1;
      OnClickDeleteInverter();
    });
  }
  ig->addWidget(fInvScroll, 1, kPNomCol + 4, kHWInvRows, 1);
  fTotal = InvListLabel(fInvGroup, "TotalInvertersLabel");
  ig->addWidget(fTotal, kHWInvRows + 1, 0, 1, 4);
  ig->setRowStretch(kHWInvRows + 2, 1);
  main->addWidget(fInvGroup, 1);

  QVBoxLayout* wl = MakeWarningPanel(this, main);
  fAdvice = InvListLabel(fWarningPanel, "InvAdviceLabel");
  fAdvice->setWordWrap(true);
  wl->addWidget(fAdvice);

  AddButtonRow(main, brOKCancel);
  ConnectCommon({fSAScroll, fInvScroll}, kHWStringsConfigHelpTopic, [this] { OnClickDeleteInverter(); });
  connect(fSAHelp, &QPushButton::clicked, this, [this] { WHelp(kHWStringsConfigHelpTopic); });
  // Looks for the control that changed among the row's combo boxes and edits. The handlers called
  // from here take their value from the bound arrays, not from the widget. A sender outside the
  // rows has RowOf give 0, so the loop is skipped and the form is only refreshed; the rows are
  // rebuilt just for the two radio buttons.
  TransferController().OnVariableChanged = [this] {
    QWidget* s = TransferController().ActualSender();
    const int j = RowOf(s);
    for (int c = 1; c <= kHWMPPTCols && j > 0; ++c) {
      if (s == GetCombo(j, c)) return OnChangeStringCombo(j, c);
      if (s == GetNStrEdit(j, c)) return OnChangeNStrings(j, c);
    }
    // The radio buttons show the combo items otherwise: the rows are filled anew.
    Refresh(s == fShowSA || s == fShowSeries);
  };
  SetHelpScreen(kHWInverterHelpContext);
}

THWInverterDefForm::~THWInverterDefForm() = default;

QComboBox* THWInverterDefForm::GetCombo(int aNoLig, int aNoCol) const {
  // The range test must come before idx(): row or column 0 would turn into a huge unsigned index,
  // and the array's operator[] does not check it.
  if (aNoLig < 1 || aNoLig > kHWInvRows || aNoCol < 1 || aNoCol > kHWMPPTCols) return nullptr;
  return fRows[idx(aNoLig)].Str[idx(aNoCol)];
}

QLineEdit* THWInverterDefForm::GetNStrEdit(int aNoLig, int aNoCol) const {
  if (aNoLig < 1 || aNoLig > kHWInvRows || aNoCol < 1 || aNoCol > kHWMPPTCols) return nullptr;
  return fRows[idx(aNoLig)].NStr[idx(aNoCol)];
}

// Compares addresses only, so it is also fit for a null pointer, such as childAt gives for a bare
// spot of the group. Rows are counted from 1 to leave 0 free for "not a row control".
int THWInverterDefForm::RowOf(const QObject* aWidget) const {
  if (aWidget == nullptr) return 0;
  for (int j = 1; j <= kHWInvRows; ++j) {
    const TInvRow& r = fRows[idx(j)];
    if (aWidget == r.Nb || aWidget == r.Model || aWidget == r.Ratio || aWidget == r.Insert || aWidget == r.Delete ||
        std::find(r.Str.begin(), r.Str.end(), aWidget) != r.Str.end() ||
        std::find(r.NStr.begin(), r.NStr.end(), aWidget) != r.NStr.end())
      return j;
  }
  return 0;
}

// Only notes the row and never swallows the press on its own account: the event goes on to the
// base class, so buttons, edits and the context menu still get it. Rows past the last inverter
// count as no row; with 5 inverters in the list, a press on a control of row 8 sets fLineSelected
// to 0.
bool THWInverterDefForm::eventFilter(QObject* aWatched, QEvent* aEvent) {
  if (aEvent->type() == QEvent::MouseButtonPress && fList != nullptr) {
    const int m = std::min(fList->NInverters(), kHWInvRows);
    if (aWatched == fInvGroup) {
      // A press that a row's label passed on to the group is that row's; only one on the group itself clears.
      const auto* me = static_cast<QMouseEvent*>(aEvent);
      if (RowOf(fInvGroup->childAt(me->position().toPoint())) == 0) fLineSelected = 0;
    } else if (const int j = RowOf(aWatched); j > 0) {
      fLineSelected = j <= m ? j : 0;
    }
  }
  return TFormAnc::eventFilter(aWatched, aEvent);
}

void THWInverterDefForm::ListReplaced() {
  // The copy brought its own inverter list: the one held until now is gone.
  fList = fArray.HWInverterList ? fArray.HWInverterList->HWList() : nullptr;
}

void THWInverterDefForm::OnExecute() {
  // Must come before anything below touches the list, because filling the rows can already write a
  // model name into an inverter that has none, and Cancel has to give back the state before that.
  KeepArrayAsOpened();
  fNoSALineBeg = 1;
  fShowSAMode = true;
  fNotConfirmDeleteInv = false;
  if (fList == nullptr) return;
  TTransferController& tc = TransferController();
  // Both radio buttons are bound to the same variable, one for its value true and the other for
  // false, so fShowSAMode alone tells which text the combo items carry.
  tc.AddRecBoolean(kHWShowSubArraysId, true, fShowSAMode, fShowSA);
  tc.AddRecBoolean(kHWShowNbSeriesId, false, fShowSAMode, fShowSeries);
  tc.SetDefault(tc.AddRecReal(kHWRatioLimId, 6, 2, 0.5, 2.0, 1, fList->PNomRatioLim, fRatio, tcoForceMinMaxNoMsg),
                fRatioDefault, GlobalParams().GetVal(pi_HWPNomRatioMax, 1.5));
  // The ratio limit holds for the SUN2000 optimizers only.
  const bool sun = fArray.HasHuawei(1) > 0;
  SetControlsVisible({fRatioLabel, fRatio, fRatioDefault}, sun);
  fRatio2Label->setVisible(sun && fArray.HasHuawei(2) > 0);
  ResetSubArrayScroll(kHWSubArrayRows);
  for (int j = 0; j < kHWInvRows; ++j)
    for (int c = 0; c < kHWMPPTCols; ++c) {
      TTransferControlOptions o = tcoUseItemPointer;
      if (c >= 2) o = static_cast<TTransferControlOptions>(o | tcoNAValue);
      const auto sj = static_cast<size_t>(j), sc = static_cast<size_t>(c);
      // The control numbers must not collide. The combo boxes use 111 to 122 for the first input,
      // 131 to 142 for the second and so on up to 182; the edits use the same pattern from 211 to
      // 282. The step of 20 for each input leaves room for the twelve rows, so kHWInvRows can't go
      // past 20 without new numbers.
      tc.AddRecInt(110 + 20 * c + j + 1, fNoSAString[sj][sc], fRows[sj].Str[sc], o);
      tc.AddRecInt(210 + 20 * c + j + 1, 1, 2, fNStringInMPPT[sj][sc], fRows[sj].NStr[sc], tcoForceMinMaxNoMsg);
    }
  WriteLogMsg(HWFormListStr(*fList), "THWInverterDefForm", "OnExecute", ltDev);
  fNoHWInvBeg = 1;
  // The combo boxes need their items before StoreVariables hands them values. FillAllCombos also
  // records 1 as the first inverter shown, so the StoreVariables call below doesn't fill the same
  // rows twice.
  fNColMax = FillAllCombos(1);
  StoreSAStrings();
  fLineSelected = 0;
  StoreVariables();
}

void THWInverterDefForm::FillSubArrayCombo(QComboBox* aCombo, const THWInverter& aInv) {
  // Clearing and refilling a combo box changes its current index, which would signal a change as
  // if the user had chosen another sub-array. The blocker holds those signals back until the
  // function returns.
  const QSignalBlocker block(aCombo);
  aCombo->clear();
  aCombo->addItem(QString(), 0);
  const TVendorArray* va = fList->MainArray;
  if (va == nullptr) return;
  // The orientation number goes into the item's text only when some sub-array has an orientation
  // above 1; otherwise the number of optimizers in series is enough to tell the strings apart.
  bool mixed = false;
  for (int s = 1; s <= fArray.NSubArrays(); ++s)
    if (const TSubArray* sa = fArray.SubArray(s); sa != nullptr && sa->NoOrientation > 1) mixed = true;
  for (int s = 1; s <= va->NSubArrays(); ++s) {
    const TVendorSubArray* vs = va->SubArray(s);
    const TSubArray* sa = fArray.SubArray(s);
    // Unsuited sub-arrays are left out, so an item's position says nothing about its sub-array. If
    // only the first and third are suited, the items carry 0, the first's identifier and the
    // third's, and it is this item data, not the index, that stands for the choice.
    if (vs == nullptr || sa == nullptr || !aInv.IsSubArraySuited(vs, false)) continue;
    QString text;
    if (fShowSAMode) text = QString::fromStdString(vs->Comment());
    else if (mixed)
      text = QString::fromStdString(
          T("NSerNN_OrientOO", {std::to_string(vs->NOptSerie()), std::to_string(sa->NoOrientation)}, toCapital));
    else text = QString::fromStdString(T("NOptSerie_NN", {std::to_string(vs->NOptSerie())}, toCapital));
    aCombo->addItem(text, vs->SubArrayID());
  }
}

// Returns the number of MPPT inputs of the inverter, or 0 for an empty row, and the caller keeps
// the largest to decide which column headings show. An aNoHWInverter of 0 hides the whole row. The
// number returned can be above kHWMPPTCols; the loop over the controls is capped, the result
// isn't.
int THWInverterDefForm::FillOneInverterCombos(int aNoHWInverter, int aNoLineEdit) {
  const TInvRow& r = fRows[idx(aNoLineEdit)];
  THWInverter* inv = aNoHWInverter > 0 ? fList->HWInverter(aNoHWInverter) : nullptr;
  SetControlsVisible({r.Nb, r.Model, r.PNomDC, r.Ratio, r.Insert, r.Delete}, inv != nullptr);
  // All inputs are hidden first and the existing ones shown again below. A row that passes from a
  // four-input model to a two-input one by scrolling would otherwise keep its last two combo boxes
  // on screen.
  for (int c = 1; c <= kHWMPPTCols; ++c) SetControlsVisible({r.Str[idx(c)], r.NStr[idx(c)]}, false);
  if (inv == nullptr) return 0;
  // This writes to the list, not just to the screen: an inverter without a model takes the
  // inverter and optimizer models of the first sub-array. It has to happen before the next step,
  // which looks up the number of inputs by these two names.
  if (inv->InverterModel.empty() && fList->MainArray != nullptr)
    if (const TVendorSubArray* first = fList->MainArray->SubArray(1)) {
      inv->InverterModel = first->InverterModel();
      inv->OptimizerModel = first->OptimizerModel();
    }
  const int n = std::max(fList->NMPPTMaxPerInverter(inv->InverterModel, inv->OptimizerModel), 0);
  const bool sun = fArray.HasHuawei(1) > 0;
  for (int c = 1; c <= std::min(n, kHWMPPTCols); ++c) {
    r.Str[idx(c)]->setVisible(true);
    FillSubArrayCombo(r.Str[idx(c)], *inv);
    r.NStr[idx(c)]->setVisible(sun);
  }
  r.Nb->setText(UiText("Inverter", toCapital) + QStringLiteral(" #") + QString::number(inv->NoInverter));
  r.Model->setText(QString::fromStdString(inv->InverterModel));
  r.Model->setToolTip(r.Model->text());
  r.PNomDC->setText(ComponentNumUnit(inv->PNomPV(), 1, uikW));
  r.Ratio->setText(ComponentNum(inv->PNomRatio(), 2));
  r.Insert->setToolTip(UiText("InsertInvOfThisModel", toCapital));
  r.Delete->setToolTip(UiText("SuppressesThisInverter", toCapital));
  return n;
}

// Row j shows inverter aNoInvBeg + j - 1. Starting at 4 in a list of 10, rows 1 to 7 show
// inverters 4 to 10, and rows 8 to 12 get 0, which hides them.
int THWInverterDefForm::FillAllCombos(int aNoInvBeg) {
  int n = 0;
  for (int j = 1; j <= kHWInvRows; ++j) {
    const int k = aNoInvBeg + j - 1;
    n = std::max(n, FillOneInverterCombos(k <= fList->NInverters() ? k : 0, j));
  }
  // Remembers which inverter the combo boxes were filled for; StoreVariables compares it with the
  // scroll position to see whether they still fit.
  fNoHWInvBegA = aNoInvBeg;
  ++fRowsRebuilt;
  return n;
}

// Copies the list into the two bound arrays for the rows in view. It also writes the power and
// ratio again, as a choice of sub-array or string count can alter them without the rows being
// rebuilt.
void THWInverterDefForm::StoreSAStrings() {
  // Rows without an inverter and inputs without a string keep these values. 0 matches the empty
  // item of every combo box and 1 lies within the edits' range of 1 to 2, so the controls out of
  // view always hold something valid.
  for (auto& row : fNoSAString) row.fill(0);
  for (auto& row : fNStringInMPPT) row.fill(1);
  for (int k = 1; k <= fList->NInverters(); ++k) {
    // The inverse of the offset used in the change handlers: with inverter 4 in the first row,
    // inverter 6 goes to row 3, while 3 gives row 0 and is skipped.
    const int j = k - fNoHWInvBeg + 1;
    if (j < 1 || j > kHWInvRows) continue;
    const THWInverter* inv = fList->HWInverter(k);
    for (int c = 1; c <= kHWMPPTCols; ++c) {
      const THWString* s = inv->HWString(c, 1);
      fNoSAString[idx(j)][idx(c)] = s != nullptr ? s->SubArrayID : 0;
      if (inv->NStrPerMPPT(c) == 2) fNStringInMPPT[idx(j)][idx(c)] = 2;
    }
    fRows[idx(j)].PNomDC->setText(ComponentNumUnit(inv->PNomPV(), 1, uikW));
    fRows[idx(j)].Ratio->setText(ComponentNum(inv->PNomRatio(), 2));
  }
}

void THWInverterDefForm::StoreSubArrays() {
  const int n = std::min(fArray.NSubArrays(), kHWSubArrayRows);
  fNoSALineBeg = FirstSubArrayShown();
  for (int i = 1; i <= kHWSubArrayRows; ++i) {
    const TSARow& r = fSA[idx(i)];
    SetControlsVisible({r.Name, r.NSerie, r.NParall, r.NMPPT, r.NStrAttr, r.Model, r.NInvAttr, r.Warning}, i <= n);
    if (i > n) continue;
    // Here r is the line on screen and s the sub-array it shows. With more than six sub-arrays the
    // two differ as soon as the list is scrolled, so the status below has to be asked for s.
    const int s = fNoSALineBeg + i - 1;
    const TVendorSubArray* sa = fList->MainArray != nullptr ? fList->MainArray->SubArray(s) : nullptr;
    if (sa == nullptr) continue;
    r.Name->setText(QString::fromStdString(sa->Comment()));
    r.Name->setToolTip(r.Name->text());
    r.NSerie->setText(QString::number(sa->NOptSerie()));
    r.NParall->setText(QString::number(sa->NStringCh()));
    r.NMPPT->setText(QString::number(sa->NInvMPPT()));
    r.NStrAttr->setText(QString::number(fList->NStrAttribPerSubarray(sa->SubArrayID())));
    r.Model->setText(sa->HasInverter() ? QString::fromStdString(sa->InverterModel()) : UiText("UndefinedInverter"));
    r.Model->setToolTip(r.Model->text());
    r.NInvAttr->setText(QString::number(fList->NMPPTDefOneSubArray(sa->SubArrayID())));
    const TInvListStatus st = HWSubArrayStatus(*fList, s);
    ShowStatus(r.Warning, st, QString::fromStdString(st.Text));
  }
}

void THWInverterDefForm::Refresh(bool aRebuildRows) {
  // StoreVariables takes no argument, so the request travels in this field and is reset there once
  // it is met. Pass true when inverters were added, removed or renumbered: the first one shown may
  // still have the same number, and the rows would then keep their old contents.
  fRebuildRows = aRebuildRows;
  StoreVariables();
}

void THWInverterDefForm::StoreVariables() {
  TTransferController& tc = TransferController();
  if (fList == nullptr) {
    WriteLogMsg("No Huawei inverter list", "THWInverterDefForm", "StoreVariables", ltDev);
    return;
  }
  // The rows may take a moment to fill on a large array.
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // A destructor puts the cursor back, so it is restored on every way out of the function, an
  // exception included. It is declared after the test for a missing list, where no cursor has been
  // set yet.
  const struct TDefaultCursor {
    ~TDefaultCursor() { QApplication::restoreOverrideCursor(); }
  } defaultCursor;
  StoreSubArrays();
  const int m = fList->NInverters();
  fTotal->setText(QString::fromStdString(T("TotalXXPhysicalInverters", {std::to_string(m)}, toCapital)));
  fInvScroll->setVisible(m > kHWInvRows);
  // The range ends at the inverter that stands in the first row when the last one stands in the
  // twelfth: for 15 inverters that is 15 - 12 + 1 = 4, showing 4 to 15.
  if (m > kHWInvRows) SetScroll(fInvScroll, m - kHWInvRows + 1, kHWInvRows - 1);
  // isHidden() tells whether the scroll bar itself was hidden just above. isVisible() would not
  // do, as it is also false for each control as long as the dialog isn't on screen, and the
  // position would be ignored then.
  fNoHWInvBeg = fInvScroll->isHidden() ? 1 : fInvScroll->value();
  // Order matters from here on: the rows are filled first, then the bound arrays, and only after
  // that does the controller pass the values to the controls. A value sent to a combo box before
  // its items exist would find nothing to select.
  if (fNoHWInvBeg != fNoHWInvBegA || fRebuildRows) fNColMax = FillAllCombos(fNoHWInvBeg);
  fRebuildRows = false;
  StoreSAStrings();
  const bool sun = fList->NOptimizers(1) > 0;
  for (int c = 1; c <= kHWMPPTCols; ++c) {
    fNStrHead[idx(c)]->setText(UiText("NStr", toCapital));
    fNStrHead[idx(c)]->setVisible(sun && (c == 1 || fNColMax >= c));
    fMPPTHead[idx(c)]->setText(UiText("MPPT", toCapital) + QStringLiteral(" #") + QString::number(c));
    fMPPTHead[idx(c)]->setVisible(c == 1 || fNColMax >= c);
  }
  const tErrorRec rec = fList->VerifHWInverters(0);
  ShowCheck(rec, QString::fromStdString(rec.EMessage));
  fAdvice->setText(QString::fromStdString(rec.EAdvice));
  fAdvice->setVisible(!rec.EAdvice.empty());
  tc.StoreVariables();
  InvListComboTips(fRows, std::min(m, kHWInvRows));
  // Forgets the control that set off this refresh, so that a later change is not taken for one of
  // its own.
  tc.SetActualSender(nullptr);
  WriteLogMsg(std::to_string(m) + " inverters shown from " + std::to_string(fNoHWInvBeg), "THWInverterDefForm",
              "StoreVariables", ltDev);
}

void THWInverterDefForm::OnChangeStringCombo(int aRow, int aCol) {
  THWInverter* inv = fList->HWInverter(fNoHWInvBeg + aRow - 1);
  if (inv == nullptr) return;
  const int id = fNoSAString[idx(aRow)][idx(aCol)];
  // The new identifier is already in the bound array, with 0 when the empty item was chosen. The
  // refresh that follows leaves the combo items alone, since the inverters in view and their
  // models have not moved.
  HWChooseSubArray(*fList, *inv, aCol, id);
  ++fList->NManualModif;
  WriteLogMsg(id > 0 ? "Chosen subarray " + std::to_string(id) : std::string("No subarray chosen"), "THWInverterDefForm",
              "OnChangeStringCombo", ltDev);
  StoreVariables();
}

void THWInverterDefForm::OnChangeNStrings(int aRow, int aCol) {
  THWInverter* inv = fList->HWInverter(fNoHWInvBeg + aRow - 1);
  if (inv == nullptr) return;
  HWSetStringsOnInput(*fList, *inv, aCol, fNStringInMPPT[idx(aRow)][idx(aCol)]);
  ++fList->NManualModif;
  StoreVariables();
}

void THWInverterDefForm::OnClickAddInverter() {
  if (fList == nullptr) return;
  if (AskUser(UiText("Warning", toCapital), UiText("AddInverterConfirm", toCapital))) {
    THWInverter* inv = fList->AddInverter();
    inv->NoInverter = fList->NInverters();
    inv->InverterID = inv->GetNextID();
    WriteLogMsg("Inverter added", "THWInverterDefForm", "OnClickAddInverter", ltDev);
    fLineSelected = 0;
    Refresh(true);
  }
  fLineSelected = 0;
}

void THWInverterDefForm::OnClickInsertInverter() {
  if (fList == nullptr || fLineSelected <= 0) return;
  // The number is worked out before the selection is cleared and before the question is asked, so
  // neither can shift it. Row 3 with inverter 4 at the top means inverter 6. Clearing at once also
  // keeps a refused question from leaving a row behind for the next command.
  const int k = fLineSelected + fNoHWInvBeg - 1;
  fLineSelected = 0;
  const QString text = QString::fromStdString(T("InsertInverterBeforeXXConfirm", {std::to_string(k)}, toCapital));
  if (!AskUser(UiText("Warning", toCapital), text)) return;
  if (HWInsertCopy(*fList, k) != nullptr) {
    WriteLogMsg(HWFormListStr(*fList), "THWInverterDefForm", "OnClickInsertInverter", ltDev);
    Refresh(true);
  }
}

void THWInverterDefForm::OnClickDeleteInverter() {
  if (fList == nullptr || fLineSelected <= 0) return;
  const int k = fLineSelected + fNoHWInvBeg - 1;
  fLineSelected = 0;
  const QString text = QString::fromStdString(T("SuppressInverterXXConfirm", {std::to_string(k)}, toCapital));
  // The order of the two conditions counts: the list is touched only after the user has agreed,
  // and the rows are rebuilt only when an inverter was really removed.
  if (ConfirmDelete(text) && HWDeleteInverter(*fList, k)) {
    WriteLogMsg(HWFormListStr(*fList), "THWInverterDefForm", "OnClickDeleteInverter", ltDev);
    Refresh(true);
  }
}

void THWInverterDefForm::OnClickInitializeInverters() {
  if (fList == nullptr) return;
  // What goes wrong here shows in the warning panel by the refresh's check.
  tErrorRec rec = fList->CreateHWStringsList();
  // Each stage works on what the one before made, so an error or even a warning stops the chain.
  // The inverters are then not created again, but the count of manual changes goes back to 0 and
  // the rows are refreshed all the same.
  if (rec.HasNoErrorOrWarning()) rec = fList->SortHWStringsList();
  if (rec.HasNoErrorOrWarning()) fList->CreateHWInverterList();
  fList->NManualModif = 0;
  TransferController().SetActualSender(fReinit);
  Refresh(true);
}

void THWInverterDefForm::OnClickUpdateSubArrays() {
  if (fList == nullptr) return;
  fList->UpDateSubArrays();
  TransferController().SetActualSender(fAdjust);
  // The inverters themselves stay as they are here, only the sub-arrays are adapted to them, so
  // there is no request to rebuild the rows.
  Refresh(false);
}

int THWInverterDefForm::CanClose() {
  int r = TFormAnc::CanClose();
  if (fList == nullptr) return r;
  // The list is tidied before it is checked, so that the verdict is on what would be kept. This
  // changes the list even when the dialog then stays open, hence the full refresh at the end.
  fList->CleanInverters();
  fList->CleanHWStringsList();
  const tErrorRec rec = fList->VerifHWInverters(0);
  if (rec.ErrCode == efSAO_SENStrSA_NE_NStrInv) {
    const QString text = UiText("AdjustNumberOfStrings", toCapital) + QStringLiteral("\n\n") +
                         UiText("DoYouWantToDoThatNow", toCapital);
    // Two outcomes differ here. After a yes the sub-arrays take over the string counts and r keeps
    // the base class's answer, so the closing goes on; after a no, mrNone holds the dialog open
    // for corrections.
    if (AskUser(UiText("Error", toCapital), text)) fList->UpDateSubArrays();
    else r = mrNone;
  } else if (rec.HasFatalError()) {
    const QString text =
        QString::fromStdString(rec.EMessage) + QStringLiteral("\n\n") + UiText("DoYouWantToExitWOModif", toCapital);
    if (AskUser(UiText("Error", toCapital), text)) reject();  // the array goes back as it came in
    // Holds for both answers: a list with a fatal error is never accepted by this path, and
    // leaving goes through reject() alone.
    r = mrNone;
  }
  // The tidied list shows, also when the dialog stays open.
  if (r == mrNone && isVisible()) Refresh(true);
  return r;
}

void THWInverterDefForm::SetTextLanguage() {
  // The headings of the MPPT and strings columns and the total are not set here, because
  // StoreVariables writes them at each refresh together with their numbers or visibility.
  TInverterListForm::SetTextLanguage();
  setWindowTitle(UiText("InverterDefHuaweiOpt", toCapital));
  fSATitle->setText(UiText("SubArrays", toCapital));
  fSAHead[0]->setText(UiText("NOptSerParall_short", toCapital));
  fSAHead[1]->setText(UiText("MPPT", toCapital));
  fSAHead[2]->setText(UiText("NStrHead"));
  fSAHead[3]->setText(UiText("Model", toCapital));
  fSAHead[4]->setText(UiText("NMPPTHead"));
  fSAHead[5]->setText(UiText("PhysicalInverters", toCapital));
  fRatio2Label->setText(UiText("SUN2000OptOnly", toCapital));
  fAddSupprHead->setText(UiText("AddSuppressinverter", toCapital));
  for (const TInvRow& r : fRows) {
    r.Insert->setToolTip(UiText("InsertInvOfThisModel", toCapital));
    r.Delete->setToolTip(UiText("SuppressesThisInverter", toCapital));
  }
}

}  // namespace tarvik::ui
