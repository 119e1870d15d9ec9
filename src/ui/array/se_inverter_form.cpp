/*
 * Builds and runs a dialog that shows a list of inverter inputs, a limited number of rows and
 * string columns at a time, with one combo per string to choose its sub-array. The constructor
 * makes the widgets; OnExecute binds them to variables through the transfer controller and starts
 * the first refresh. StoreVariables is the centre: it copies the visible part of fList into
 * fNoSAString, fills the combos and runs the check. A changed combo goes the other way, from
 * fNoSAString into fList, before that refresh. Most actions first read the controls back, then
 * change the list and refresh.
 */
#include "ui/array/se_inverter_form.h"

#include <algorithm>

#include <QAction>
#include <QCheckBox>
#include <QColor>
#include <QComboBox>
#include <QElapsedTimer>
#include <QGridLayout>
#include <QGuiApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "base/environment/env_manager.h"
#include "project/array/main_array.h"
#include "project/array/sub_array.h"
#include "project/vendor/solar_edge.h"
#include "ui/array/inverter_list_rules.h"
#include "ui/components/common/component_texts.h"
#include "ui/framework/control_helpers.h"
#include "ui/framework/ui_text.h"
#include "util/core/log.h"
#include "util/core/ui_bridge.h"
#include "util/text/number_format.h"
#include "util/text/string_utils.h"
#include "util/text/units.h"

namespace tarvik::ui {

namespace {

// The inputs as text, for the program log.
std::string SEFormListStr(const TSEInverterList& aList) {
  // The inputs are numbered from 1, and each gives one line ended by CR LF; an empty list gives an
  // empty string.
  std::string s;
  for (int32_t k = 1; k <= aList.NSEInverter(); ++k) s += aList.SEInverterInputs(k)->DisplayStr(0) + "\r\n";
  return s;
}

// The busy cursor for the time of a refresh or a rebuild of the list.
class TSEBusyCursor {
 public:
  // Qt keeps override cursors on a stack, so each set needs its own restore. Tying the pair to a
  // scope covers early returns, and lets OnClickInitializeInverters hold one while StoreVariables
  // pushes a second.
  TSEBusyCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
  ~TSEBusyCursor() { QGuiApplication::restoreOverrideCursor(); }
  // A copy would restore a cursor it never set, so copying is ruled out.
  TSEBusyCursor(const TSEBusyCursor&) = delete;
  TSEBusyCursor& operator=(const TSEBusyCursor&) = delete;
};

// Without an environment manager the answer is false, so the debug tab and label stay hidden.
bool SEDebugMode() { return TEnvManager::Instance() != nullptr && TEnvManager::Instance()->Debug(); }

}  // namespace

// Only widgets and connections are made here. Values and bindings wait for OnExecute, and most
// texts for SetTextLanguage and StoreVariables.
TSEInverterDefForm::TSEInverterDefForm(QWidget* aParent, TMainArray& bArray)
    : TInverterListForm(aParent, QStringLiteral("SEInverterDefForm"), bArray) {
  // fList does not belong to the form. It is null when the array has no such list, and OnExecute
  // then returns before it binds anything.
  fList = fArray.SEInverterList ? fArray.SEInverterList->SEList() : nullptr;
  auto* main = new QVBoxLayout(this);
  fPages = new QTabWidget(this);
  fPages->setObjectName(QStringLiteral("PageControl1"));
  fInputsTab = new QWidget(fPages);
  fInputsTab->setObjectName(QStringLiteral("InvertersInputsTab"));
  fMixedTab = new QWidget(fPages);
  fMixedTab->setObjectName(QStringLiteral("MixedStringsTab"));
  fPages->addTab(fInputsTab, QString());
  fPages->addTab(fMixedTab, QString());
  main->addWidget(fPages, 1);
  auto* tab = new QVBoxLayout(fInputsTab);

  QGridLayout* sg = MakeSubArraysGroup(fInputsTab);
  const char* heads[] = {"SubArrayTLabel", "NOptSerParallLabel", "NbInvInputsTLabel", "SAInvModelTLabel",
                         "SAWarningTLabel"};
  // The second heading spans grid columns 1 and 2, above both optimizer counts, hence the jump
  // from 1 to 3.
  const int headCols[] = {0, 1, 3, 4, 5};
  for (int c = 0; c < 5; ++c) {
    fSAHead[c] = InvListLabel(fSAGroup, heads[c]);
    sg->addWidget(fSAHead[c], 0, headCols[c], 1, c == 1 ? 2 : 1);
  }
  for (int i = 0; i < kSESubArrayRows; ++i) {
    static constexpr const char* kStems[] = {"SubArray",   "NOptSerie",  "NOptParall",
                                             "NInverters", "SAInvModel", "SAWarning"};
    const auto c = AddSubArrayRow(sg, kStems, i + 1, i + 1);
    // The labels come back in the order of kStems and fill the fields of the row in that same
    // order, so a stem added or moved must be matched here. Grid row 0 holds the headings, so row
    // i sits at i + 1.
    fSA[static_cast<size_t>(i)] = {c[0], c[1], c[2], c[3], c[4], c[5]};
  }
  sg->addWidget(fSAScroll, 1, 6, kSESubArrayRows, 1);
  sg->addWidget(fAdjust, kSESubArrayRows + 1, 4, 1, 2);
  tab->addWidget(fSAGroup);

  QGridLayout* pg = MakeParamsGroup(fInputsTab);
  fNbStringsMaxLabel = InvListLabel(fParamsGroup, "NbStringsMaxLabel");
  fNbStringsMax = new QLineEdit(fParamsGroup);
  fNbStringsMax->setObjectName(QStringLiteral("NbStringsMaxEdit"));
  fNbStringsMax->setMaximumWidth(fNbStringsMax->fontMetrics().horizontalAdvance(QStringLiteral("000000")));
  // The up-down: a column of two arrow buttons beside the edit, one step each.
  fStrUpDown = UpDownColumn(fParamsGroup, "NbStringsMaxUpDown", fStrUp, fStrDown);
  pg->addWidget(fNbStringsMaxLabel, 0, 0);
  pg->addWidget(fNbStringsMax, 0, 1);
  pg->addWidget(fStrUpDown, 0, 2);
  pg->addWidget(fShowSA, 0, 3);
  pg->addWidget(fReinit, 0, 4);
  pg->addWidget(fRatioLabel, 1, 0);
  pg->addWidget(fRatio, 1, 1);
  pg->addWidget(fRatioDefault, 1, 2);
  pg->addWidget(fShowSeries, 1, 3);
  pg->addWidget(fHelp, 1, 4, Qt::AlignRight);
  tab->addWidget(fParamsGroup);

  QGridLayout* ig = MakeInvertersGroup(fInputsTab);
  fMoreLeft = InvListLabel(fInvGroup, "MoreStringsLeftLabel");
  fMoreRight = InvListLabel(fInvGroup, "MoreStringsRightLabel");
  ig->addWidget(fMoreLeft, 0, 2);
  ig->addWidget(fMoreRight, 0, 5, Qt::AlignRight);
  for (int c = 0; c < kSEStrCols; ++c) {
    fColHead[static_cast<size_t>(c)] = InvListLabel(fInvGroup, ("String" + std::to_string(c + 1) + "ColLabel").c_str());
    ig->addWidget(fColHead[static_cast<size_t>(c)], 1, c + 2);
  }
  // The figures have fixed grid columns from 6 on, which leaves columns 2 to 5 for the strings. A
  // larger kSEStrCols would overlap them unless these numbers, and the span of the horizontal
  // scroll bar, move too.
  ig->addWidget(fPNomHead, 1, 6);
  ig->addWidget(fRatioHead, 1, 7);
  // The menu works on the row of the control it was opened from: that control keeps the focus.
  auto withMenu = [this](QWidget* w) {
    w->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(w, &QWidget::customContextMenuRequested, this, [this, w](const QPoint& p) {
      // NoActiveInverter finds the row by the focus. A control that takes no focus leaves it where
      // it was, so the menu then works on the row that had it before.
      if (w->focusPolicy() != Qt::NoFocus) w->setFocus();
      fMenu->exec(w->mapToGlobal(p));
    });
  };
  for (int j = 0; j < kSEInvRows; ++j) {
    TInvRow& r = fRows[static_cast<size_t>(j)];
    const std::string n = std::to_string(j + 1);
    r.Nb = RowLabel(fInvGroup, "InverterNb", j + 1);
    r.Model = RowLabel(fInvGroup, "InvModel", j + 1);
    ig->addWidget(r.Nb, j + 2, 0);
    ig->addWidget(r.Model, j + 2, 1);
    withMenu(r.Nb);
    for (int c = 0; c < kSEStrCols; ++c) {
      auto* cb = new QComboBox(fInvGroup);
      // The column comes first in the name, then the row: the second string of the third row is
      // Str2_3ComboB.
      cb->setObjectName(QStringLiteral("Str%1_%2ComboB").arg(c + 1).arg(j + 1));
      cb->setMinimumContentsLength(10);
      cb->addItem(QString(), 0);  // a row out of view holds no string: its value stays a valid choice
      r.Str[static_cast<size_t>(c)] = cb;
      ig->addWidget(cb, j + 2, c + 2);
      withMenu(cb);
    }
    r.PNomDC = RowLabel(fInvGroup, "PNomDC", j + 1);
    r.Ratio = RowLabel(fInvGroup, "PNomRatio", j + 1);
    r.Delete = new QToolButton(fInvGroup);
    r.Delete->setObjectName(QString::fromStdString("DeleteInv" + n + "btn"));
    r.Delete->setText(QStringLiteral("X"));
    // A tool button takes focus only by the Tab key by default. With strong focus a click gives it
    // too, and NoActiveInverter can recognise the row by its button.
    r.Delete->setFocusPolicy(Qt::StrongFocus);
    ig->addWidget(r.PNomDC, j + 2, 6);
    ig->addWidget(r.Ratio, j + 2, 7);
    ig->addWidget(r.Delete, j + 2, 8);
    for (QLabel* l : {r.Model, r.PNomDC, r.Ratio}) withMenu(l);
    // The button is passed on, not an inverter number: which inverter a row shows depends on the
    // scroll position, so the number is worked out at the click.
    connect(r.Delete, &QToolButton::clicked, this, [this, b = r.Delete] { OnClickDeleteInverter(b); });
  }
  withMenu(fMoreLeft);
  withMenu(fMoreRight);
  ig->addWidget(fInvScroll, 2, 9, kSEInvRows, 1);
  fStrScroll = new QScrollBar(Qt::Horizontal, fInvGroup);
  fStrScroll->setObjectName(QStringLiteral("StringsScrollB"));
  ig->addWidget(fStrScroll, kSEInvRows + 2, 2, 1, 4);
  ig->setRowStretch(kSEInvRows + 3, 1);
  tab->addWidget(fInvGroup, 1);

  MakeWarningPanel(fInputsTab, tab);

  auto* bottom = new QHBoxLayout;
  fTestLabel = InvListLabel(this, "TestLabel");
  bottom->addWidget(fTestLabel);
  AddButtonRow(bottom, brOKCancel);
  main->addLayout(bottom);

  // The shared delete action has no button of a row to pass, so null makes OnClickDeleteInverter
  // look for the row that has the focus.
  ConnectCommon({fSAScroll, fInvScroll, fStrScroll}, kSEStringsConfigHelpTopic,
                [this] { OnClickDeleteInverter(nullptr); });
  // A string combo must first be written into the inverter inputs, since the refresh reloads
  // fNoSAString from them and would otherwise discard the choice. The other controls need the
  // refresh alone.
  TransferController().OnVariableChanged = [this] {
    QWidget* s = TransferController().ActualSender();
    if (auto* cb = qobject_cast<QComboBox*>(s)) OnChangeStringCombo(cb);
    else StoreVariables();
  };
  SetHelpScreen(kSEInverterHelpTopic);
}

TSEInverterDefForm::~TSEInverterDefForm() = default;

void TSEInverterDefForm::OnExecute() {
  // The inputs, the sub-arrays' counts and the modified flags change outside the bindings: Cancel gives the array
  // back whole, as it is before the ratio limit is brought within its range below.
  KeepArrayAsOpened();
  fNoSEInvBeg = fNoStrINBeg = fNoSALineBeg = 1;
  fPages->setTabVisible(fPages->indexOf(fMixedTab), SEDebugMode());
  fPages->setCurrentWidget(fInputsTab);
  fTestLabel->setVisible(SEDebugMode());
  fStrScroll->setVisible(false);
  // Without a list there is nothing to bind; the dialog opens with its controls unfilled.
  if (fList == nullptr) return;
  // The maximum must be known before the limit is brought within it and before the edit below
  // takes it as upper bound and as default.
  fRatioMax = fList->SEPNomRatioMax(0);
  fList->PNomRatioLim = SEEntryRatioLim(fList->PNomRatioLim, fRatioMax);
  fStringsMax = SEStringsMax(*fList);
  TTransferController& tc = TransferController();
  tc.AttachUpDown(tc.AddRecInt(kSEStringsMaxId, 1, fStringsMax, fList->NStringMax, fNbStringsMax, tcoForceMinMaxNoMsg),
                  fStrUp, fStrDown, 1, true);
  // Both radio buttons share fShowSAMode: the first stands for true, the second for false.
  // SubArrayItemText reads it to name the combo items.
  tc.AddRecBoolean(kSEShowSubArraysId, true, fShowSAMode, fShowSA);
  tc.AddRecBoolean(kSEShowNbSeriesId, false, fShowSAMode, fShowSeries);
  tc.SetDefault(tc.AddRecReal(kSERatioLimId, 6, 2, 0.5, fRatioMax, 1, fList->PNomRatioLim, fRatio, tcoForceMinMaxNoMsg),
                fRatioDefault, fRatioMax);
  ResetSubArrayScroll(kSESubArrayRows);
  fShowSAMode = true;
  // While this is set, the check gets eoParam2. It is cleared once a low power ratio has been
  // reported.
  fFirstPNomLow = true;
  fNotConfirmDeleteInv = false;
  for (int j = 0; j < kSEInvRows; ++j)
    for (int c = 0; c < kSEStrCols; ++c) {
      TTransferControlOptions o = tcoUseItemPointer;
      if (c >= 2) o = static_cast<TTransferControlOptions>(o | tcoNAValue);
      // The identifiers run by column, 20 apart: row 0 of column 0 is 111, row 0 of column 1 is
      // 131, row 2 of column 3 is 173. More than 20 rows would make two columns share an
      // identifier.
      tc.AddRecInt(110 + 20 * c + j + 1, fNoSAString[static_cast<size_t>(j)][static_cast<size_t>(c)],
                   fRows[static_cast<size_t>(j)].Str[static_cast<size_t>(c)], o);
    }
  WriteLogMsg(SEFormListStr(*fList), "TSEInverterDefForm", "OnExecute", ltDev);
  // The first refresh comes last, as it needs the bindings and the start values above to fill the
  // controls.
  StoreVariables();
}

// Fills the sub-array rows from the first one the scroll bar shows. Row i stands for sub-array
// fNoSALineBeg + i - 1, so with a first line of 3 the second row shows sub-array 4. Rows beyond
// the number of sub-arrays are hidden.
void TSEInverterDefForm::StoreSubArrays() {
  const int nSA = fArray.NSubArrays();
  const int n = std::min(nSA, kSESubArrayRows);
  fNoSALineBeg = FirstSubArrayShown();
  for (int i = 1; i <= kSESubArrayRows; ++i) {
    const TSARow& r = fSA[idx(i)];
    SetControlsVisible({r.Name, r.NSerie, r.NParall, r.NInv, r.Model, r.Warning}, i <= n);
    if (i > n) continue;
    const int s = fNoSALineBeg + i - 1;
    const TVendorSubArray* sa = fList->MainArray != nullptr ? fList->MainArray->SubArray(s) : nullptr;
    if (sa == nullptr) continue;
    r.Name->setText(QString::fromStdString(sa->Comment()));
    r.Name->setToolTip(r.Name->text());
    r.NSerie->setText(QString::number(sa->NOptSerie()));
    r.NParall->setText(QString::number(sa->NStringCh()));
    r.NInv->setText(QString::number(sa->NInverter()));
    // A sub-array without an inverter gets an empty text, which also clears the model left by an
    // earlier refresh.
    r.Model->setText(sa->HasInverter() ? QString::fromStdString(sa->InverterModel()) : QString());
    r.Model->setToolTip(r.Model->text());
    const TInvListStatus st = SESubArrayStatus(*fList, s);
    ShowStatus(r.Warning, st, QString::fromStdString(CapitalizeStr(st.Text)));
  }
}

// Rebuilds the choices of one combo: an empty item with value 0 for no string, then the sub-arrays
// that use the inverter file aNomFInverter. The item data is the sub-array number, which differs
// from the item's index as soon as a sub-array is left out. The former choice is lost here and
// comes back with tc.StoreVariables.
void TSEInverterDefForm::FillSubArrayCombo(QComboBox* aCombo, const std::string& aNomFInverter) {
  // Clearing and refilling change the current index; without the block this would signal a choice
  // the user did not make.
  const QSignalBlocker block(aCombo);
  aCombo->clear();
  aCombo->addItem(QString(), 0);
  for (int s = 1; s <= fArray.NSubArrays(); ++s) {
    const TSubArray* sa = fArray.SubArray(s);
    if (sa == nullptr || !SameTextTrimmed(sa->NomFInverter, aNomFInverter)) continue;
    aCombo->addItem(SubArrayItemText(s), s);
  }
}

// Gives the sub-array's name, or in the other mode its series count and orientation, such as
// "NSer=20, Or#1". A number without a sub-array still gets a text, such as "#5", because
// StoreVariables may have to show it.
QString TSEInverterDefForm::SubArrayItemText(int aNoSubArray) const {
  const TSubArray* sa = fArray.SubArray(aNoSubArray);
  if (sa == nullptr) return QStringLiteral("#%1").arg(aNoSubArray);
  return fShowSAMode ? QString::fromStdString(sa->Comment)
                     : QStringLiteral("NSer=%1, Or#%2").arg(sa->NOptSerie).arg(sa->NoOrientation);
}

// Redraws the form from fList and checks the configuration. Whatever stands in fNoSAString is
// overwritten, so edits must be in the list before this is called. The order matters: scroll
// positions first, then the visible strings, the combo items, the check, and last the values into
// the controls.
void TSEInverterDefForm::StoreVariables() {
  if (fList == nullptr) return;
  const TSEBusyCursor busy;
  QElapsedTimer elapsed;
  elapsed.start();
  TTransferController& tc = TransferController();
  StoreSubArrays();
  const int m = fList->NSEInverter();
  // Places past the end of an input's strings are not written below, so they must start at 0, the
  // value of the empty item.
  for (auto& row : fNoSAString) row.fill(0);
  fInvScroll->setVisible(m > kSEInvRows);
  // The scroll value is the first inverter shown. If 10 rows were available, 12 inverters would
  // give a maximum of 3, which shows inverters 3 to 12.
  if (m > kSEInvRows) SetScroll(fInvScroll, m - kSEInvRows + 1, kSEInvRows - 1);
  // isHidden tells whether the bar itself was hidden. isVisible would also be false while the
  // dialog or its tab is not on screen, and the position would then fall back to 1.
  fNoSEInvBeg = fInvScroll->isHidden() ? 1 : fInvScroll->value();
  fStrScroll->setVisible(fList->NStringMax > kSEStrCols);
  fMoreLeft->setVisible(false);
  fMoreRight->setVisible(false);
  if (fList->NStringMax > kSEStrCols) {
    SetScroll(fStrScroll, fList->NStringMax - kSEStrCols + 1, kSEStrCols - 1);
    fMoreLeft->setVisible(fStrScroll->value() > 1);
    // The hint on the right depends on the strings really present, not on the number allowed: with
    // four columns from string 1, it appears once some input has a fifth string.
    fMoreRight->setVisible(fStrScroll->value() + kSEStrCols - 1 < std::max(fList->NStringsOnInvMax(), 1));
  }
  fNoStrINBeg = fStrScroll->isHidden() ? 1 : fStrScroll->value();
  const int nCols = std::min(fList->NStringMax, kSEStrCols);
  for (int j = 1; j <= kSEInvRows; ++j) {
    const TInvRow& r = fRows[idx(j)];
    const bool shown = j <= std::min(m, kSEInvRows);
    SetControlsVisible({r.Nb, r.Model, r.PNomDC, r.Ratio, r.Delete}, shown);
    for (int c = 1; c <= kSEStrCols; ++c) r.Str[idx(c)]->setVisible(shown && c <= nCols);
    if (!shown) continue;
    const TSEInverterInputs* in = fList->SEInverterInputs(fNoSEInvBeg + j - 1);
    if (in == nullptr) continue;
    for (int c = 1; c <= nCols; ++c) {
      const int t = fNoStrINBeg + c - 1;
      // Column c shows string fNoStrINBeg + c - 1: from string 3 on, the second column holds
      // string 4.
      if (t <= in->NStrings()) fNoSAString[idx(j)][idx(c)] = in->NoSAStringsList[idx(t)];
    }
    // The reference sub-array gives the row its inverter model and decides, through its inverter
    // file, which sub-arrays the combos offer.
    const TSubArray* ref = fArray.SubArray(in->NoSubArrayRef);
    if (ref == nullptr) {
      ReportError("lSubArray not assigned", "TSEInverterDefForm", "StoreVariables");
      continue;
    }
    r.Nb->setText(UiText("Inverter", toCapital) + QStringLiteral(" #") + QString::number(in->NoInvInputsID));
    r.Model->setText(ref->Inverter ? QString::fromStdString(in->InverterModel()) : QString());
    r.PNomDC->setText(ComponentNumUnit(in->PRefInverter(pfNone), 2, uikW));
    r.Ratio->setText(ComponentNum(in->PNomRatio(pfNone), 2));
    r.Delete->setToolTip(UiText("SuppressesThisInverter", toCapital));
    for (int c = 1; c <= nCols; ++c) {
      QComboBox* cb = r.Str[idx(c)];
      FillSubArrayCombo(cb, ref->NomFInverter);
      // A string of a sub-array the combo does not offer (another inverter file, or a sub-array gone since the list
      // was stored) is still shown: a combo without a choice would make every read-back fail, blocking the actions
      // and OK, and the user must see the string the rule check complains of to clear it.
      const int v = fNoSAString[idx(j)][idx(c)];
      if (v != 0 && cb->findData(v) < 0) {
        const QSignalBlocker block(cb);
        cb->addItem(SubArrayItemText(v), v);
      }
    }
  }
  for (int c = 1; c <= kSEStrCols; ++c) {
    fColHead[idx(c)]->setText(UiText("String", toCapital) + QStringLiteral("#") + QString::number(fNoStrINBeg + c - 1));
    fColHead[idx(c)]->setVisible(c <= nCols);
  }
  // Only a refresh caused by a string combo counts as a manual change. The sender is cleared at
  // the end, so a later refresh does not count the same edit again.
  if (qobject_cast<QComboBox*>(tc.ActualSender()) != nullptr) ++fList->NManualModif;
  tErrOptions opts{eoParam1};
  if (fFirstPNomLow) opts.Include(eoParam2);
  // The list remembers a check passed and skips the next ones; here every refresh may follow an edit of the
  // inputs, and a configuration broken after a sound one must show its fault.
  fList->SEInvListChecked = false;
  const tErrorRec rec = fList->VerifSEInverters(opts);
  QString msg = QString::fromStdString(rec.EMessage);
  if (!rec.EAdvice.empty()) msg += QStringLiteral("\n\n") + QString::fromStdString(rec.EAdvice);
  ShowCheck(rec, msg);
  // The low ratio has now been reported, so the next checks run without eoParam2 until the
  // inverters are initialized again or the dialog is reopened.
  if (rec.ErrCode == ewSAO_SEPNomRatioLow) fFirstPNomLow = false;
  // The values go to the controls after the combos are filled: a combo can only select a number
  // that is already among its items.
  tc.StoreVariables();
  InvListComboTips(fRows, std::min(m, kSEInvRows));
  tc.SetActualSender(nullptr);
  WriteLogMsg("Refresh in " + std::to_string(elapsed.elapsed()) + " ms", "TSEInverterDefForm", "StoreVariables", ltDev);
}

// Takes the strings from fNoSAString, not from the combo that changed. Rows and columns are placed
// by the scroll positions of the last refresh, the ones fNoSAString was loaded with, so nothing
// may move them before this loop ends.
void TSEInverterDefForm::OnChangeStringCombo(QComboBox* /*aCombo*/) {
  const int m = fList->NSEInverter();
  const int nCols = std::min(fList->NStringMax, kSEStrCols);
  // Every row shown writes its columns back, so that places kept empty stay where the user left them.
  for (int j = 1; j <= std::min(m, kSEInvRows); ++j) {
    TSEInverterInputs* in = fList->SEInverterInputs(fNoSEInvBeg + j - 1);
    if (in == nullptr) continue;
    for (int c = 1; c <= nCols; ++c) SESetString(*in, fNoStrINBeg + c - 1, fNoSAString[idx(j)][idx(c)]);
  }
  StoreVariables();
}

// Returns the number, from 1, of the inverter whose combo or delete button has the focus, or 0
// when none has. focusWidget remembers the form's last focused child, so the row is still known
// while a menu is open.
int TSEInverterDefForm::NoActiveInverter() const {
  const QWidget* f = focusWidget();
  const int m = fList != nullptr ? fList->NSEInverter() : 0;
  for (int j = 1; j <= kSEInvRows && f != nullptr; ++j) {
    const TInvRow& r = fRows[idx(j)];
    // The clamp keeps a focused row beyond the end of the list on the last inverter. The inner max
    // keeps the upper bound at 1 or more, since std::clamp needs bounds in order even when the
    // list is empty.
    if (f == r.Delete || std::find(r.Str.begin(), r.Str.end(), f) != r.Str.end())
      return std::clamp(fNoSEInvBeg + j - 1, 1, std::max(m, 1));
  }
  return 0;
}

void TSEInverterDefForm::OnClickAddInverter() {
  // A non-zero result means the controls could not be read back. The action then stops without a
  // refresh, which would replace what the user typed.
  if (fList == nullptr || TransferController().RestoreVariables() != 0) return;
  if (AskUser(UiText("Warning", toCapital), UiText("AddInverterConfirm", toCapital))) {
    fList->CreateInverter(fList->NSEInverter() + 1);
    fArray.SetModified(true);
  }
  StoreVariables();
}

// Puts a new inverter at the place of the focused row's one: with the focus on inverter 3, the new
// one is created at number 3. Without a focused row the user is told to select one, and nothing is
// inserted.
void TSEInverterDefForm::OnClickInsertInverter() {
  if (fList == nullptr || TransferController().RestoreVariables() != 0) return;
  const int k = NoActiveInverter();
  if (k == 0) {
    // Inform, when set, takes the place of the message box.
    if (Inform) Inform(UiText("Info", toCapital), UiText("SelectInverterComboboxToInsert", toCapital));
    else MessageDlgD(UiText("SelectInverterComboboxToInsert", toCapital).toStdString(), mtInformation, DlgButtons({mbOK}));
  } else if (AskUser(UiText("Warning", toCapital),
                     QString::fromStdString(T("InsertInverterBeforeXXConfirm", {std::to_string(k)}, toCapital)))) {
    fList->CreateInverter(k);
    fArray.SetModified(true);
  }
  StoreVariables();
}

// Deletes the inverter of the row whose button is aSender or, when it is null, of the row that has
// the focus. The form is refreshed even if the user declines.
void TSEInverterDefForm::OnClickDeleteInverter(QWidget* aSender) {
  if (fList == nullptr || TransferController().RestoreVariables() != 0) return;
  if (aSender != nullptr) aSender->setFocus();
  int k = aSender != nullptr ? [&] {
    // The row is found by comparing buttons and turned into an inverter number by the scroll
    // position, held to the last inverter; a widget that is no delete button gives 0.
    for (int j = 1; j <= kSEInvRows; ++j)
      if (fRows[idx(j)].Delete == aSender) return std::min(fNoSEInvBeg + j - 1, fList->NSEInverter());
    return 0;
  }()
                             : NoActiveInverter();
  if (k == 0) {
    if (Inform) Inform(UiText("Info", toCapital), UiText("SelectComboboxOfInverterToSuppress", toCapital));
    else MessageDlgD(UiText("SelectComboboxOfInverterToSuppress", toCapital).toStdString(), mtInformation, DlgButtons({mbOK}));
    // The focus is looked up once more after the message; if there is still no row, k stays 0 and
    // the refresh alone follows.
    k = NoActiveInverter();
  }
  if (k > 0) {
    const QString text = QString::fromStdString(T("SuppressInverterXXConfirm", {std::to_string(k)}, toCapital));
    if (ConfirmDelete(text)) {
      fList->DeleteInverter(k);
      const int m = fList->NSEInverter();
      fInvScroll->setVisible(m > kSEInvRows);
      if (m > kSEInvRows) SetScroll(fInvScroll, m - kSEInvRows + 1, kSEInvRows - 1);
      fArray.SetModified(true);
    }
  }
  StoreVariables();
}

// Fills the list of inputs anew. Unlike the other actions it does not read the controls back
// first, so an entry that cannot be read does not block it.
void TSEInverterDefForm::OnClickInitializeInverters() {
  if (fList == nullptr) return;
  const TSEBusyCursor busy;
  fArray.SetSimulParEdited();
  fList->FillSEInvInputList();
  fFirstPNomLow = true;
  WriteLogMsg("PNomRatioLim = " + ReStr(fList->PNomRatioLim, 0, 2) + "\r\n" + SEFormListStr(*fList),
              "TSEInverterDefForm", "OnClickInitializeInverters", ltDev);
  // With the button as sender, the refresh does not count this as a manual change of a string.
  TransferController().SetActualSender(fReinit);
  StoreVariables();
}

// Works from the inverters to the sub-arrays, so the edits are read back first; the refresh then
// shows the sub-arrays' new counts.
void TSEInverterDefForm::OnClickUpdateSubArrays() {
  if (fList == nullptr || TransferController().RestoreVariables() != 0) return;
  fList->UpdateSubArraysFromInverters();
  TransferController().SetActualSender(fAdjust);
  StoreVariables();
}

// The AC power is shared out among the inputs after the base class has run, whatever its answer,
// so also when the form stays open.
int TSEInverterDefForm::CanClose() {
  const int r = TFormAnc::CanClose();
  if (fList != nullptr) fList->DispatchPNomAC_InMPPT();
  return r;
}

// The row texts and the string column heads are not set here but in StoreVariables, so they take a
// new language at the next refresh.
void TSEInverterDefForm::SetTextLanguage() {
  TInverterListForm::SetTextLanguage();
  setWindowTitle(UiText("InverterDefSolarEdge", toCapital));
  fNbStringsMaxLabel->setText(UiText("MaxNumberOfStrings", toCapital));
  fNbStringsMaxLabel->setToolTip(UiText("MaxNbStringsGiverInverterInput", toCapital));
  fPages->setTabText(fPages->indexOf(fInputsTab), UiText("InverterInputs", toCapital));
  fPages->setTabText(fPages->indexOf(fMixedTab), UiText("StringMixedOrientOptim", toCapital));
  fSAHead[1]->setText(UiText("NOptSerParall_short", toCapital));
  fSAHead[2]->setText(UiText("NbInvInputs", toCapital));
  fMoreLeft->setText(QStringLiteral("<= ") + UiText("MoreStrings", toCapital));
  fMoreRight->setText(UiText("MoreStrings", toCapital) + QStringLiteral(" =>"));
  for (const TInvRow& r : fRows) r.Delete->setToolTip(UiText("SuppressesThisInverter", toCapital));
}

}  // namespace tarvik::ui
