#include "ui/components/common/currencies_form.h"

#include <mutex>

#include <QComboBox>
#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "base/environment/env_manager.h"
#include "base/environment/web_services.h"
#include "ui/components/common/currencies_rules.h"
#include "ui/framework/control_helpers.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_text.h"
#include "util/core/runtime_env.h"
#include "util/core/texts.h"
#include "util/files/file_utils.h"

namespace tarvik::ui {

namespace {

QString CurQ(const std::string& aText) { return QString::fromStdString(aText); }

QLabel* CurTitleLabel(QWidget* aParent) {
  auto* l = new QLabel(aParent);
  QFont f = l->font();
  f.setBold(true);
  l->setFont(f);
  return l;
}

}  // namespace

TCurrenciesForm::TCurrenciesForm(QWidget* aParent, TCurrencies& bList, std::string aUserOtherDir)
    : TFormAnc(aParent, QStringLiteral("CurrenciesForm")),
      RateService(CurrencyRateServiceSettings()),
      fList(bList),
      fUserOtherDir(std::move(aUserOtherDir)) {
  SetCaption(this, {"CurrenciesAndRates", toCapital});
  auto* layout = new QVBoxLayout(this);
  auto* top = new QHBoxLayout;
  auto* refLabel = CurTitleLabel(this);
  refLabel->setStyleSheet(QStringLiteral("color: #0000C0;"));
  SetCaption(refLabel, {"RefCurrency", toCapital});
  fReference = new QComboBox(this);
  fReference->setObjectName(QStringLiteral("ReferenceCBox"));
  fReference->setMinimumWidth(220);
  refLabel->setBuddy(fReference);
  top->addWidget(refLabel);
  top->addWidget(fReference);
  top->addStretch(1);
  layout->addLayout(top);
  auto* area = new QScrollArea(this);
  area->setObjectName(QStringLiteral("CurrencyScrollBox"));
  area->setWidgetResizable(true);
  area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  auto* rows = new QWidget(area);
  fRows = new QGridLayout(rows);
  fRows->setColumnStretch(2, 1);
  fRows->setRowStretch(1000, 1);
  for (const auto& [col, key] : {std::pair{1, "CurrencyCode"}, std::pair{2, "CurrencyName"}, std::pair{3, "RateCur"}}) {
    auto* t = CurTitleLabel(rows);
    SetCaption(t, {key, toCapital});
    fRows->addWidget(t, 0, col);
  }
  fPreviousTitle = CurTitleLabel(rows);
  fPreviousTitle->setObjectName(QStringLiteral("PreviousRateTitle"));
  SetCaption(fPreviousTitle, {"PreviousRate", toCapital});
  fPreviousTitle->setVisible(false);
  fRows->addWidget(fPreviousTitle, 0, 4);
  area->setWidget(rows);
  layout->addWidget(area, 1);
  AddButtonRow(layout, brOKCancel);
  ButtonRow()->AddButton(QStringLiteral("UpdateRatesBtn"), {"UpdateRates", toCapital}, [this] { OnUpdateRates(); });
  ButtonRow()->AddButton(QStringLiteral("AddBtn"), {"Add", toCapital}, [this] { OnAdd(); });
  connect(fReference, &QComboBox::activated, this, [this](int i) { OnReferenceChosen(i); });
  // Cancel gives the list back whole: rows added, deleted and rescaled rates included.
  KeepWholeCopy(fList);
  resize(640, 560);
}

TCurrenciesForm::~TCurrenciesForm() = default;

int TCurrenciesForm::Run(QWidget* aParent) {
  const std::string other = AddChemin(ResolveSystemFolders().DataPath, "Other");
  {
    std::lock_guard lock(ProgramCurrenciesLock());
    if (ProgramCurrencies().Count() == 0) (void)TCurrencies::Init(ProgramCurrencies(), other, RuntimeEnv().DataROPath);
  }
  // The dialog edits the list on the main thread, modally: no worker converts amounts meanwhile.
  TCurrenciesForm dlg(aParent, ProgramCurrencies(), other);
  return dlg.Execute();
}

void TCurrenciesForm::OnExecute() {
  for (TCurrency& c : fList.Items) c.PreviousRate = 0.0;
  fList.ChangeFactor = 1.0;
  fRateAtOpen = fList.Rate(fList.CurrentCurrencyNb);
  BuildRows();
}

void TCurrenciesForm::SetTextLanguage() {
  TFormAnc::SetTextLanguage();
  if (FormReady()) Refresh();
}

void TCurrenciesForm::BuildRows() {
  TTransferController& c = TransferController();
  for (QWidget* w : fRowWidgets) {
    c.RemoveTransferControl(w);
    w->setObjectName(QString());  // the new row takes the name
    w->hide();
    w->deleteLater();  // a row's own delete button may be the one being clicked
  }
  fRowWidgets.clear();
  QWidget* rows = fRows->parentWidget();
  for (int n = 1; n <= fList.Count(); ++n) {
    TCurrency& cur = fList.Items[static_cast<size_t>(n - 1)];
    const QString num = QString::number(n);
    auto* del = new QPushButton(QStringLiteral("\u2715"), rows);
    del->setObjectName(QStringLiteral("DeleteTSpeedBtn_") + num);
    del->setMaximumWidth(28);
    del->setFlat(true);
    del->setToolTip(UiText("UiCurDelete"));
    connect(del, &QPushButton::clicked, this, [this, n] { OnDelete(n); });
    auto* code = NewEdit(QStringLiteral("CodeTEdit_") + num, 5, rows);
    auto* name = NewEdit(QStringLiteral("NameTEdit_") + num, 0, rows);
    auto* rate = NewEdit(QStringLiteral("RateTEdit_") + num, 14, rows);
    auto* previous = new QLabel(rows);
    previous->setObjectName(QStringLiteral("PreviousRateTLabel_") + num);
    const bool reference = n == fList.RefCurrencyNb;
    // A complete currency keeps its code: the amounts stored in it are named by it.
    code->setReadOnly(fList.Valid(n));
    code->setMaxLength(fList.Valid(n) ? 5 : 3);
    code->setFrame(!fList.Valid(n));
    const QString colour = reference ? QStringLiteral("color: #0000C0;") : QString();
    for (QWidget* w : {static_cast<QWidget*>(code), static_cast<QWidget*>(name), static_cast<QWidget*>(rate)})
      w->setStyleSheet(colour);
    fRows->addWidget(del, n, 0);
    fRows->addWidget(code, n, 1);
    fRows->addWidget(name, n, 2);
    fRows->addWidget(rate, n, 3);
    fRows->addWidget(previous, n, 4);
    // Shown now, not at the layout's next turn: a row added is there to be typed into at once.
    for (QWidget* w : {static_cast<QWidget*>(code), static_cast<QWidget*>(name), static_cast<QWidget*>(rate)})
      w->setVisible(true);
    del->setVisible(!reference);
    previous->setVisible(fShowPrevious && cur.PreviousRate != 0.0);
    for (QLineEdit* e : {name, rate}) MarkCurrencyRow(e, n);
    if (!fList.Valid(n)) MarkCurrencyRow(code, n);
    c.AddRecString(CurrencyId(n, 1), 5, cur.CurrencyCode, code);
    // A name being defined takes 40 characters; a complete one is shown whole, as the file may hold up to 50.
    c.AddRecString(CurrencyId(n, 2), fList.Valid(n) ? 50 : 40, cur.CurrencyName, name);
    c.AddRecReal(CurrencyId(n, 3), {.NCar = 16, .NDec = 8, .Min = 1e-8, .Max = 1e9}, cur.Rate, rate);
    c.AddRecReal(CurrencyId(n, 4), 12, 4, 0, 0, 1, cur.PreviousRate, previous);
    fRowWidgets.insert(fRowWidgets.end(), {del, code, name, rate, previous});
  }
  fPreviousTitle->setVisible(fShowPrevious);
  Refresh();
}

void TCurrenciesForm::MarkCurrencyRow(QWidget* bEdit, int aNb) {
  bEdit->setProperty("CurrencyNb", aNb);
  bEdit->installEventFilter(this);
}

bool TCurrenciesForm::eventFilter(QObject* aWatched, QEvent* aEvent) {
  if (aEvent->type() == QEvent::FocusIn) {
    const int nb = aWatched->property("CurrencyNb").toInt();
    if (nb >= 1 && nb <= fList.Count()) fList.CurrentCurrencyNb = nb;
  }
  return TFormAnc::eventFilter(aWatched, aEvent);
}

void TCurrenciesForm::Refresh() {
  {
    // Filled here, not by the shared currency box: the box shows the list being edited (its codes half typed, the
    // reference always one of them), where asking to add a code or moving the current currency has no place.
    const QSignalBlocker blocker(fReference);
    fReference->clear();
    for (int n = 1; n <= fList.Count(); ++n)
      fReference->addItem(CurQ(fList.CurrencyCode(n) + " - " + fList.CurrencyName(n)), n);
    fReference->setCurrentIndex(fList.RefCurrencyNb - 1);
  }
  TransferController().StoreVariables();
}

QPushButton* TCurrenciesForm::DeleteButton(int aNb) const {
  return findChild<QPushButton*>(QStringLiteral("DeleteTSpeedBtn_") + QString::number(aNb));
}

void TCurrenciesForm::OnReferenceChosen(int aIndex) {
  if (TransferController().RestoreVariables() != 0) return;
  ChangeReferenceCurrency(fList, aIndex + 1);
  BuildRows();
}

void TCurrenciesForm::OnAdd() {
  if (TransferController().RestoreVariables() != 0) return;
  if (fList.Count() > 0 && !fList.Valid(fList.Count())) {
    UiMessages().Tell(this, UiText("LastCurrencyError"), UiText("Error", toCapital), mtWarning);
    return;
  }
  TCurrency c(T("CurrencyName", toCapital), "");
  c.Rate = 0.0;  // to be typed: the rate of a new currency is nobody's guess
  fList.Items.push_back(c);
  fList.CurrentCurrencyNb = fList.Count();
  BuildRows();
  if (QLineEdit* code = Control<QLineEdit>(CurrencyId(fList.Count(), 1))) SetFocusSafe(code);
}

void TCurrenciesForm::OnDelete(int aNb) {
  if (TransferController().RestoreVariables() != 0 || aNb < 1 || aNb > fList.Count()) return;
  if (aNb == fList.RefCurrencyNb) {
    UiMessages().Tell(this, UiText("RefCurrencyError"), UiText("Warning", toCapital), mtWarning);
    return;
  }
  if (!UiMessages().Ask(this, CurQ(T("DelCurrencyXXConfirm", {fList.CurrencyCode(aNb), fList.CurrencyName(aNb)})),
                        UiText("Delete", toCapital)))
    return;
  fList.DeleteCurrency(aNb);
  BuildRows();
}

void TCurrenciesForm::OnUpdateRates() {
  if (TransferController().RestoreVariables() != 0) return;
  for (TCurrency& c : fList.Items) c.PreviousRate = c.Rate;
  IHttpClient& client = HttpClient != nullptr ? *HttpClient : DefaultHttpClient();
  if (fList.UpdateRates(client, RateService) != 0) {
    // Said, not left silent: rates that did not move would look like the service's answer (only the log tells why).
    Tell(UiText("UiCurRatesNotUpdated"), mtWarning);
    return;
  }
  fShowPrevious = true;
  BuildRows();
}

int TCurrenciesForm::CanClose() {
  switch (CheckAndDropIncomplete(fList)) {
    case tCurrencyListCheck::ReferenceIncomplete:
      UiMessages().Tell(this, UiText("RefCurrencyError"), UiText("Error", toCapital), mtError);
      return mrNone;
    case tCurrencyListCheck::CurrentIncomplete:
      UiMessages().Tell(this, UiText("CurrCurrencyError"), UiText("Error", toCapital), mtError);
      return mrNone;
    case tCurrencyListCheck::Ok:
      break;
  }
  // The rows follow the list the check may have shortened, so that no binding outlives its currency.
  BuildRows();
  SetFactorsAfterEdit(fList, fRateAtOpen);
  if (fList.Count() < 3) {
    // The file holds three currencies at least (the model writes no shorter list): this one lives until the end of
    // the session, and the user is told rather than left to believe it saved.
    UiMessages().Tell(this, UiText("UiCurNotWritten"), UiText("Warning", toCapital), mtWarning);
    return mrOk;
  }
  const tErrorRec rec = fList.Write(fUserOtherDir);
  if (rec.HasFatalError()) {
    UiMessages().Tell(this, CurQ(rec.EMessage), UiText("Error", toCapital), mtError);
    return mrNone;
  }
  return mrOk;
}

}  // namespace tarvik::ui
