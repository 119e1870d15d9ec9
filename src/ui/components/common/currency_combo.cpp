/*
 * Links a combo box to the one currency list the program shares. Entry index i stands for currency
 * i + 1, and both functions rely on that when they read or set the selection. Each access to the
 * list holds ProgramCurrenciesLock, which is released before a question or message opens, so the
 * list is fetched anew afterwards.
 */
#include "ui/components/common/currency_combo.h"

#include <mutex>

#include <QComboBox>
#include <QSignalBlocker>

#include "project/economics/currencies.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_text.h"
#include "util/core/texts.h"

namespace tarvik::ui {

void SetCurrencyList(QWidget* aParent, QComboBox* aBox, bool aSetCurrent, const std::string& aCode) {
  if (aBox == nullptr) return;
  int selected = 0;  // the currency's number, 0: none
  {
    std::lock_guard lock(ProgramCurrenciesLock());
    const TCurrencies& cur = ProgramCurrencies();
    // Clearing and filling move the box's current index; unblocked, its signals would reach
    // handlers as if the user had chosen a currency.
    const QSignalBlocker quiet(aBox);
    aBox->clear();
    for (int i = 1; i <= cur.Count(); ++i) {
      aBox->addItem(QString::fromStdString(cur.CurrencyCode(i) + " - " + cur.CurrencyName(i)), i);
      if (cur.CurrencyCode(i) == aCode) selected = i;
    }
  }
  // An empty code asks nothing and simply leaves no currency selected.
  if (!aCode.empty() && selected == 0) {
    // No lock held while the question waits for the user.
    const bool add = UiMessages().Ask(aParent,
                                      QString::fromStdString(T("TheCurrency", toCapital) + " \"" + aCode + "\" " +
                                                             T("CurrencyNotExist") + "\n\n" +
                                                             T("WouldYouLikeToAddIt", toCapital)),
                                      UiText("Warning", toCapital));
    if (add) {
      std::lock_guard lock(ProgramCurrenciesLock());
      ProgramCurrencies().Items.emplace_back(T("CurrencyName", toCapital), aCode);
    }
  }
  std::lock_guard lock(ProgramCurrenciesLock());
  TCurrencies& cur = ProgramCurrencies();
  if (aSetCurrent) {
    // A currency just added leaves selected at 0, so here the first one becomes current, not the
    // new one.
    if (selected == 0 && cur.Count() > 0) selected = 1;
    cur.SetCurrentCurrency(cur.CurrencyCode(selected));
  }
  const QSignalBlocker quiet(aBox);
  // With selected at 0 the index is -1, which shows no entry.
  aBox->setCurrentIndex(selected - 1);
}

std::string CurrencyNotDefinedText(const std::string& aCode) {
  // "isNotDefined" already ends in its full stop: another one would show as "..".
  return T("TheCurrency", toCapital) + " \"" + aCode + "\" " + T("isNotDefined") + "\n\n" +
         T("DefineCurrency", toCapital);
}

bool ChangeCurrency(QWidget* aParent, QComboBox* aBox, bool aMess) {
  if (aBox == nullptr) return false;
  std::string code;
  {
    std::lock_guard lock(ProgramCurrenciesLock());
    TCurrencies& cur = ProgramCurrencies();
    const int nb = aBox->currentIndex() + 1;
    if (cur.ChangeCurrency(nb)) return true;
    code = cur.CurrencyCode(nb);
    const QSignalBlocker quiet(aBox);
    // The box goes back to the currency still current in the list, silently, so that the refusal
    // does not set off another change.
    aBox->setCurrentIndex(cur.CurrentCurrencyNb - 1);
  }
  // No lock held while the message waits for the user.
  if (aMess) UiMessages().Tell(aParent, QString::fromStdString(CurrencyNotDefinedText(code)), UiText("Error", toCapital), mtWarning);
  return false;
}

}  // namespace tarvik::ui
