/*
 * Edits a list of comparisons one at a time through a single working copy: fShown is bound to the
 * controls, while fList holds the comparisons as last accepted. OnExecute fills fList with copies
 * and binds the controls, then Show or NewComparison loads fShown and Refresh puts it on the
 * screen. AcceptShown carries fShown back into fList, and CanClose writes fList to the variant
 * when the two differ. fNo counts from 1, so the comparison shown is fList[fNo - 1] and row fNo -
 * 1 of the title combo. RestoreVariables reads the controls into fShown and StoreVariables goes
 * the other way, so handlers call the first before they rely on fShown.
 */
#include "ui/measured/compare_mes_form.h"

#include <algorithm>
#include <tuple>
#include <utility>

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "meteo/meteo.h"
#include "project/variant/vcalcul_mes.h"
#include "simvars/var_simul.h"
#include "simvars/var_simul_list.h"
#include "ui/framework/button_row.h"
#include "ui/measured/compare_condition_form.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_text.h"
#include "util/core/texts.h"
#include "util/core/ui_bridge.h"
#include "util/text/text_tokens.h"

namespace tarvik::ui {

namespace {

QString CmpQ(const std::string& s) { return QString::fromStdString(s); }

// The measured variables a comparison may take: not the flags, the duration, nor the meteo inputs the simulation
// reads as they are (comparing them with themselves says nothing).
bool CmpComparable(TVarIdent aVar) {
  return aVar != viFlags && aVar != viTMeas && aVar != viGlobHor && aVar != viDiffHor && aVar != viT_Amb &&
         aVar != viWindVel;
}

// Length handed to NextCopyName when the automatic label must be told apart from a title already
// listed.
constexpr int kCmpTitleCopyLength = 50;

}  // namespace

TCompareMesForm::TCompareMesForm(QWidget* aParent, TVCalculMes& bVariant)
    : TFormAnc(aParent, QStringLiteral("CompareMesForm")),
      fVariant(bVariant),
      fShown(std::make_unique<TCompareMes>()) {
  setObjectName(QStringLiteral("TCompareMesForm"));
  SetHelpScreen(kCompareMesHelpTopic);
  SetCaption(this, "CompMesTitle");
  setMinimumSize(700, 400);
  auto* layout = new QVBoxLayout(this);
  auto* top = new QGridLayout;
  layout->addLayout(top);
  fCompare = AddRow(top, 0, "AccumDefined", new QComboBox(this), {}, QStringLiteral("CompareComboBox"));
  fCompare->setEditable(true);
  // Without NoInsert, Enter would add the typed text as a row of its own, and the rows would no
  // longer match fList one for one. Editable must be set before lineEdit() is used below, which is
  // null otherwise.
  fCompare->setInsertPolicy(QComboBox::NoInsert);
  fCompare->setMinimumContentsLength(40);
  auto* tools = new QHBoxLayout;
  auto button = [&](const char* aName, const char* aKey) {
    auto* b = new QPushButton(this);
    b->setObjectName(QLatin1String(aName));
    SetCaption(b, aKey);
    tools->addWidget(b);
    return b;
  };
  fLabelBtn = button("SetCommentBtn", "UiCmpAutomaticLabel");
  fNewBtn = button("NewAccumBtn", "NewAccum");
  fDeleteBtn = button("DeleteAccumBtn", "DeleteAccum");
  top->addLayout(tools, 0, 3);
  fVar = AddRow(top, 1, "VarToBeCompared", new QComboBox(this), {}, QStringLiteral("MeasVarComboB"));
  fVar->setMaxVisibleItems(10);
  top->setColumnStretch(1, 1);

  auto* middle = new QHBoxLayout;
  layout->addLayout(middle, 1);
  auto* condBox = new QGroupBox(this);
  condBox->setObjectName(QStringLiteral("ConditionsGroupB"));
  SetCaption(condBox, "AccumConditions");
  auto* cl = new QVBoxLayout(condBox);
  fConditions = new QListWidget(condBox);
  fConditions->setObjectName(QStringLiteral("ConditionsListB"));
  // Each click turns one condition on or off.
  fConditions->setSelectionMode(QAbstractItemView::MultiSelection);
  cl->addWidget(fConditions, 1);
  fDefineBtn = new QPushButton(condBox);
  fDefineBtn->setObjectName(QStringLiteral("DefConditionBtn"));
  SetCaption(fDefineBtn, "DefineCondition");
  cl->addWidget(fDefineBtn, 0, Qt::AlignLeft);
  middle->addWidget(condBox, 1);

  auto* right = new QVBoxLayout;
  middle->addLayout(right);
  auto* period = new QGroupBox(this);
  period->setObjectName(QStringLiteral("PeriodGroupB"));
  SetCaption(period, "Accumulation");
  auto* pl = new QGridLayout(period);
  auto* defaults = new QLabel(period);
  SetCaption(defaults, "BegEnd");
  pl->addWidget(defaults, 0, 3);
  auto picker = [&](const char* aName) {
    auto* d = new QDateEdit(period);
    d->setObjectName(QLatin1String(aName));
    d->setCalendarPopup(true);
    d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    return d;
  };
  fBegin = AddRow(pl, 1, "FromDate", picker("DebDateTimeP"), {}, QStringLiteral("DebDateTimeP"));
  fEnd = AddRow(pl, 2, "ToDate", picker("FinDateTimeP"), {}, QStringLiteral("FinDateTimeP"));
  fBeginDefault = new QCheckBox(period);
  fBeginDefault->setObjectName(QStringLiteral("BegCheckB"));
  SetCaption(fBeginDefault, "File");
  pl->addWidget(fBeginDefault, 1, 3);
  fEndDefault = new QCheckBox(period);
  fEndDefault->setObjectName(QStringLiteral("EndCheckB"));
  SetCaption(fEndDefault, "File");
  pl->addWidget(fEndDefault, 2, 3);
  right->addWidget(period);
  auto* step = new QGroupBox(this);
  step->setObjectName(QStringLiteral("ValuesRadioGr"));
  SetCaption(step, {"Values", toCapital});
  fStepFrame = step;
  auto* sl = new QVBoxLayout(step);
  fStepGroup = new QButtonGroup(step);
  // The buttons' ids are the steps they stand for.
  for (const auto& [name, key, acc] : {std::tuple{"HourlyRadioB", "Hourly", vaHour},
                                       std::tuple{"DailyRadioB", "Daily", vaDay},
                                       std::tuple{"MonthlyRadioB", "Monthly", vaMonth}}) {
    auto* b = new QRadioButton(step);
    b->setObjectName(QLatin1String(name));
    SetCaption(b, {key, toCapital});
    fStepGroup->addButton(b, acc);
    sl->addWidget(b);
  }
  right->addWidget(step);
  right->addStretch(1);

  AddButtonRow(layout, brOKCancel | brHelp);
  connect(fNewBtn, &QPushButton::clicked, this, [this] { NewComparison(); });
  connect(fDeleteBtn, &QPushButton::clicked, this, [this] { DeleteComparison(); });
  connect(fLabelBtn, &QPushButton::clicked, this, [this] { OnAutomaticLabel(); });
  connect(fDefineBtn, &QPushButton::clicked, this, [this] {
    // The Refresh after the dialog rewrites the controls from fShown, so what they hold is read
    // first; a refused entry keeps the condition dialog from opening.
    if (TransferController().RestoreVariables() != 0) return;
    // The condition is edited on the comparison shown; its Cancel gives the comparison back.
    TCompareConditionForm dlg(this, fVariant, *fShown);
    if (OnConditionDialog) OnConditionDialog(dlg);
    dlg.Execute();
    Refresh();
  });
  connect(fCompare, &QComboBox::activated, this, [this](int i) { OnComboChosen(i); });
  // textEdited comes from the user's typing, not from setEditText, so filling the combo in code
  // leaves no title pending.
  connect(fCompare->lineEdit(), &QLineEdit::textEdited, this, [this] { fTitlePending = true; });
  connect(fCompare->lineEdit(), &QLineEdit::editingFinished, this, [this] { AcceptTitle(); });
  connect(fConditions, &QListWidget::itemSelectionChanged, this, [this] { OnConditionsChanged(); });
  TransferController().OnVariableChanged = [this] { Refresh(); };
}

// The child widgets are deleted by the QWidget base, after fShown and fList are gone, so their
// links to this object are cut here.
TCompareMesForm::~TCompareMesForm() {
  // The title edit finishes its editing when it loses the focus, also while the window is being destroyed: its
  // handler would then run on a dialog that is no longer this one.
  if (fCompare != nullptr) {
    if (fCompare->lineEdit() != nullptr) QObject::disconnect(fCompare->lineEdit(), nullptr, this, nullptr);
    QObject::disconnect(fCompare, nullptr, this, nullptr);
  }
  if (fConditions != nullptr) QObject::disconnect(fConditions, nullptr, this, nullptr);
}

// The bindings read and write through fShown at the time of each call. They stay valid when
// another comparison is shown, because its values are copied into the same object.
void TCompareMesForm::OnExecute() {
  fList = WorkingComparisons(fVariant);
  fVarAdaptor = TransferController().AddRecAdaptor<TVarIdent>(
      kCmpVarId, [this] { return fShown->VarIdentC; }, [this](TVarIdent v) { fShown->VarIdentC = v; }, fVar);
  // Without simulated meteo or its variable list the combo simply stays empty.
  if (const TMeteo* m = fVariant.MeteoSimul.get(); m != nullptr && m->VarMeteo)
    for (int i = 0; i < m->VarMeteo->Count(); ++i)
      if (TVarSimul* v = m->VarMeteo->GetVarSimul(i); v != nullptr && CmpComparable(v->VarIdent))
        fVarAdaptor->AddEntry(CmpQ(v->Libelle(stNone, false, false)), v->VarIdent);
  const TDate first = fVariant.DateDebS, last = fVariant.DateFinS;
  auto* beg = TransferController().AddRecDate(
      kCmpDateBegId, [this] { return fShown->DatesC[0]; }, [this](TDate d) { fShown->DatesC[0] = d; }, fBegin, first,
      last);
  // The box beside each date ties it to a default value, the variant's first date here and its
  // last one below.
  TransferController().SetDefault(beg, fBeginDefault, first);
  auto* fin = TransferController().AddRecDate(
      kCmpDateEndId, [this] { return fShown->DatesC[1]; }, [this](TDate d) { fShown->DatesC[1] = d; }, fEnd, first,
      last);
  TransferController().SetDefault(fin, fEndDefault, last);
  TransferController().AddRecRadioGroup(
      kCmpStepId, [this] { return static_cast<int>(fShown->VarAccC); },
      [this](int v) { fShown->VarAccC = static_cast<tVarAcc>(v); }, fStepFrame, fStepGroup);
  // The rows must exist before the first Show, which selects those the comparison has.
  FillConditions();
  if (fList.empty()) {
    NewComparison();
  } else {
    Show(1);
  }
}

void TCompareMesForm::SetTextLanguage() {
  TFormAnc::SetTextLanguage();
  if (fLabelBtn != nullptr) fLabelBtn->setToolTip(UiText("SetCommentHint"));
  if (fConditions != nullptr && fConditions->count() > 0) {
    // Only the texts are asked again; the rows keep their place and their selection.
    for (int i = 0; i < fConditions->count(); ++i)
      fConditions->item(i)->setText(CmpQ(ConditionText(fConditionNos[static_cast<size_t>(i)])));
  }
}

void TCompareMesForm::FillConditions() {
  const QSignalBlocker block(fConditions);
  fConditions->clear();
  const int elim = fVariant.MeteoSimul ? fVariant.MeteoSimul->TypeElim : 0;
  // Rows and fConditionNos are filled together, and the other methods go from a row to its number
  // through this vector. For a grid system row 7 is condition 8, but row 8 is condition 12 and row
  // 9 is condition 24.
  fConditionNos = OfferedConditions(fVariant.GetSystemType(), elim);
  for (const int n : fConditionNos) fConditions->addItem(CmpQ(ConditionText(n)));
}

void TCompareMesForm::ShowConditions() {
  // Selecting a row would otherwise run OnConditionsChanged, which would rebuild the set from a
  // half-updated list and come back here through Refresh.
  const QSignalBlocker block(fConditions);
  for (int i = 0; i < fConditions->count(); ++i)
    fConditions->item(i)->setSelected(HasCondition(fShown->Conditions, fConditionNos[static_cast<size_t>(i)]));
}

void TCompareMesForm::FillCompareCombo() {
  const QSignalBlocker block(fCompare);
  fCompare->clear();
  for (const auto& c : fList) fCompare->addItem(CmpQ(c->Comment));
  // The inner max keeps the upper bound of the clamp from falling under the lower one when the
  // list is empty: fNo 0 with no comparison gives clamp(0, 1, 1) - 1 = 0.
  fCompare->setCurrentIndex(std::clamp(fNo, 1, std::max<int>(1, static_cast<int>(fList.size()))) - 1);
  // Set after the index, because changing the current row of an editable combo replaces the text
  // of its edit.
  fCompare->setEditText(CmpQ(fShown->Comment));
}

// Brings the window in line with fShown after a change to it. It ends by overwriting the controls,
// so an entry that has not been read with RestoreVariables is lost here.
void TCompareMesForm::Refresh() {
  // The heading of the elimination lines is no condition.
  fShown->Conditions &= ~(1u << (kElimHeading - 1));
  if (fVariant.MeteoSimul) (void)fVariant.MeteoSimul->SetLimDates(fShown->DatesC[0], fShown->DatesC[1]);
  fDefineBtn->setVisible(HasCondition(fShown->Conditions, kUserCondition));
  ShowConditions();
  TransferController().StoreVariables();
}

// Expects aNo from 1 to the list's size and does not check it. What fShown held is dropped, so a
// caller that wants to keep it goes through AcceptShown first.
void TCompareMesForm::Show(int aNo) {
  fNo = aNo;
  fShown->CopyInst(*fList[static_cast<size_t>(aNo - 1)]);
  fMade.reset();
  fTitlePending = false;
  FillCompareCombo();
  Refresh();
}

void TCompareMesForm::NewComparison() {
  // An empty list has nothing to accept. Otherwise the one shown must pass first, and if it was
  // itself new and untouched it is dropped there: with 2 comparisons, pressing New twice gives 3,
  // not 4.
  if (!fList.empty() && !AcceptShown()) return;
  auto c = std::make_unique<TCompareMes>();
  c->DatesC = {fVariant.DateDebS, fVariant.DateFinS};
  fMade = std::make_unique<TCompareMes>();
  // Taken after the dates are set, so that the snapshot equals what the user first sees and
  // LeftAsMade can tell an edit from the starting values.
  fMade->CopyInst(*c);
  fList.push_back(std::move(c));
  fNo = static_cast<int>(fList.size());
  fShown->CopyInst(*fMade);
  fTitlePending = false;
  FillCompareCombo();
  Refresh();
}

void TCompareMesForm::DeleteComparison() {
  // An entry that cannot be read stops the deletion, and the list stays as it is.
  if (TransferController().RestoreVariables() != 0 || fList.empty()) return;
  fList.erase(fList.begin() + (fNo - 1));
  fMade.reset();
  if (fList.empty()) {
    NewComparison();
    return;
  }
  // The next comparison takes the number of the one removed: deleting 2 of 3 shows the former
  // third as number 2, while deleting 3 of 3 shows number 2.
  Show(std::min<int>(fNo, static_cast<int>(fList.size())));
}

std::vector<std::string> TCompareMesForm::OtherTitles() const {
  std::vector<std::string> t;
  // The title of the one shown is left out; otherwise keeping it unchanged would count as a
  // duplicate.
  for (size_t i = 0; i < fList.size(); ++i)
    if (static_cast<int>(i) + 1 != fNo) t.push_back(fList[i]->Comment);
  return t;
}

bool TCompareMesForm::TitleAccepted(const std::string& aTitle) {
  const tCompareTitle check = CheckCompareTitle(aTitle, OtherTitles());
  if (check == tCompareTitle::Ok) return true;
  const QString text = check == tCompareTitle::NotMeaningful
                           ? UiText("PleaseDefineSignifTitle")
                           : CmpQ(aTitle) + QStringLiteral("\r\n\n") + UiText("TitleAlreadyExists");
  UiMessages().Tell(this, text, UiText("NewComparison"), mtWarning);
  // The focus goes back to the title so that it can be corrected; the callers decide what happens
  // to the text typed.
  fCompare->setFocus();
  return false;
}

void TCompareMesForm::AcceptTitle() {
  if (!fTitlePending) return;
  // Cleared before anything else: the warning for a refused title takes the focus from the edit,
  // whose editingFinished would call this method again, and that second call must return at once.
  fTitlePending = false;
  if (TransferController().RestoreVariables() != 0) return;
  const std::string typed = fCompare->currentText().toStdString();
  if (TitleAccepted(typed)) {
    fShown->Comment = typed;
    const QSignalBlocker block(fCompare);
    // The row takes the new title now, but the entry in fList keeps its old one until AcceptShown
    // copies fShown over it.
    fCompare->setItemText(fNo - 1, CmpQ(typed));
  }
  const QSignalBlocker block(fCompare);
  // Runs for both outcomes: an accepted title is shown as stored, and a refused one is replaced by
  // the title fShown still has.
  fCompare->setCurrentIndex(fNo - 1);
  fCompare->setEditText(CmpQ(fShown->Comment));
  Refresh();
}

// The order matters: the title being typed and then the controls are read into fShown, and only
// then can it be compared with its starting state, checked and copied into the list. False means
// that the comparison shown stays and the caller must stop.
bool TCompareMesForm::AcceptShown() {
  AcceptTitle();
  const int bad = TransferController().RestoreVariables();
  if (bad != 0) {
    FocusTransferControl(bad);
    return false;
  }
  // New appends at the end, so only the last entry can be the untouched one. This test comes
  // before the title check, which would refuse the new comparison's own title.
  if (fMade && fNo == static_cast<int>(fList.size()) && LeftAsMade(*fShown, *fMade)) {
    // Made by New and left as it came: it goes, and the one before is shown.
    fList.pop_back();
    fMade.reset();
    fNo = static_cast<int>(fList.size());
    if (fNo > 0) fShown->CopyInst(*fList[static_cast<size_t>(fNo - 1)]);
    FillCompareCombo();
    return true;
  }
  // Checked again even after AcceptTitle, which returns early when nothing was typed and so lets a
  // title that was never edited through.
  if (!TitleAccepted(fShown->Comment)) return false;
  if (fVariant.MeteoSimul) (void)fVariant.MeteoSimul->SetLimDates(fShown->DatesC[0], fShown->DatesC[1]);
  fMade.reset();
  fShown->ResetModifVal();
  fShown->Calcul |= 1u << 15;
  fList[static_cast<size_t>(fNo - 1)]->CopyInst(*fShown);
  return true;
}

void TCompareMesForm::OnComboChosen(int aIndex) {
  // While a typed title is pending, the activation is taken as the end of that typing: the title
  // is accepted or put back, and the comparison shown stays the same.
  if (fTitlePending) {
    AcceptTitle();
    return;
  }
  if (aIndex + 1 == fNo) return;
  const int target = aIndex + 1;
  const size_t before = fList.size();
  if (!AcceptShown()) {
    // The combo has already moved to the row chosen, so it is put back on the comparison that
    // could not be left.
    const QSignalBlocker block(fCompare);
    fCompare->setCurrentIndex(fNo - 1);
    fCompare->setEditText(CmpQ(fShown->Comment));
    return;
  }
  // A new comparison dropped on the way took no line before the one chosen.
  if (fList.size() < before && target > static_cast<int>(fList.size())) return;
  Show(target);
}

void TCompareMesForm::OnConditionsChanged() {
  std::vector<int> selected;
  for (int i = 0; i < fConditions->count(); ++i)
    if (fConditions->item(i)->isSelected()) selected.push_back(fConditionNos[static_cast<size_t>(i)]);
  // The heading can be clicked like a row, but ConditionsOf leaves it out and Refresh deselects it
  // again.
  if (std::ranges::find(selected, kElimHeading) != selected.end()) BeepIfEnabled();
  // The set is rebuilt from the rows alone, so a condition that has no row for this system does
  // not outlast the first click.
  fShown->Conditions = ConditionsOf(selected);
  Refresh();
}

void TCompareMesForm::OnAutomaticLabel() {
  if (TransferController().RestoreVariables() != 0) return;
  // A temporary variable, made just to obtain the same label that the variable combo shows.
  TVarSimul scratch(nullptr, nullptr, fShown->VarIdentC);
  std::string label = scratch.Libelle(stNone, false, false);
  std::vector<std::string> lines;
  for (int i = 0; i < fCompare->count(); ++i) lines.push_back(fCompare->itemText(i).toStdString());
  // The rows include the title shown now, so asking again for a label already in use gives a copy
  // name. The guard allows at most one try more than there are rows, which ends the search even if
  // no free name turns up.
  for (size_t guard = 0; guard <= lines.size() && std::ranges::find(lines, label) != lines.end(); ++guard)
    label = NextCopyName(label, kCmpTitleCopyLength);
  fCompare->setEditText(CmpQ(label));
  // setEditText does not raise textEdited, so the flag is set by hand; without it AcceptTitle
  // would return at once.
  fTitlePending = true;
  AcceptTitle();
}

int TCompareMesForm::CanClose() {
  if (!AcceptShown()) return mrNone;
  // Compared after AcceptShown, when the last edits are in fList or an untouched new comparison
  // has left it.
  fChanged = ComparisonsChanged(fList, fVariant);
  // Skipped when nothing differs, because storing also resets the variant's results.
  if (fChanged) StoreComparisons(fVariant, fList);
  return mrOk;
}

}  // namespace tarvik::ui
