#pragma once
// The properties of a sub-array's DC wires: the metal and its resistivity, the admissible current and the
// resistance per metre of the standard sections, and the price per metre of the sections 1 to 16 in a currency,
// eight rows at a time. It edits the wiring in place. OK orders the prices (a price below the smaller section's is
// raised to it, sections after the last priced one stay without price) and keeps the currency and the sixteen
// prices as the defaults of new wirings; it stays open on a wrong entry. Cancel, Escape and the close box give the
// wiring back whole as it was at opening (prices converted by a currency change included) and the program's
// current currency with it.
#include <array>

#include "project/losses/wiring_resistance.h"
#include "ui/array/wiring_rules.h"
#include "ui/framework/form_anc.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QScrollBar;

namespace tarvik::ui {

inline constexpr int kWirePropertiesHelpTopic = 40;
inline constexpr int kWireResistivityHelpTopic = 643;
inline constexpr int kWirePriceFirstId = 101;  // row i: 100 + i
inline constexpr int kWireCopperId = 121;
inline constexpr int kWireAluId = 122;
inline constexpr int kWireResistivityId = 123;

class TWirePropertiesForm : public TFormAnc {
 public:
  TWirePropertiesForm(QWidget* aParent, TWiringResistance& bWiring);

  QLineEdit* PriceEdit(int aRow) const { return fPriceEdits[static_cast<size_t>(aRow - 1)]; }
  QLabel* SectionLabel(int aRow) const { return fSectionLabels[static_cast<size_t>(aRow - 1)]; }
  QLabel* CurrentLabel(int aRow) const { return fCurrLabels[static_cast<size_t>(aRow - 1)]; }
  QLabel* ResistanceLabel(int aRow) const { return fResLabels[static_cast<size_t>(aRow - 1)]; }
  QRadioButton* CopperRadio() const { return fCopper; }
  QRadioButton* AluRadio() const { return fAlu; }
  QLineEdit* ResistivityEdit() const { return fResistivity; }
  QCheckBox* ResistivityDefaultBox() const { return fResDefault; }
  QScrollBar* RowsScrollBar() const { return fScroll; }
  QComboBox* CurrencyBox() const { return fCurrencyBox; }
  QPushButton* RatesButton() const { return fRates; }
  QPushButton* OkButton() const { return fOk; }
  QPushButton* CancelButton() const { return fCancel; }
  int NoWireDeb() const { return fNoWireDeb; }

  // The user moved the rows to start at section aPosition.
  void OnScrollRows(int aPosition);
  // The user chose the currency at aIndex of the list.
  void OnChangeCurrency(int aIndex);
  // The currencies and exchange-rates dialog; on OK the box filled again on the wiring's currency.
  void OnClickRates();
  void StoreVariables();

 protected:
  void OnExecute() override;
  void SetTextLanguage() override;
  void RevertModel() override;
  int CanClose() override;

 private:
  void CopyRowsToPrices();
  void FillCurrencyBox();

  TWiringResistance& fWiring;
  int fCurrencyAtOpen = 0;
  int fNoWireDeb = 1;
  // The metal the dialog shows: a metal chosen by the user differs from it until the next display.
  int16_t fMetalShown = 1;
  std::array<double, kWirePriceRows> fRowPrice{};
  std::array<QLabel*, kWirePriceRows> fSectionLabels{};
  std::array<QLabel*, kWirePriceRows> fCurrLabels{};
  std::array<QLabel*, kWirePriceRows> fResLabels{};
  std::array<QLineEdit*, kWirePriceRows> fPriceEdits{};
  QGroupBox* fMetalGroup = nullptr;
  QRadioButton* fCopper = nullptr;
  QRadioButton* fAlu = nullptr;
  QLineEdit* fResistivity = nullptr;
  QCheckBox* fResDefault = nullptr;
  QLabel* fResUnit = nullptr;
  QPushButton* fHelp = nullptr;
  QGroupBox* fWireGroup = nullptr;
  QLabel* fSectionHead = nullptr;
  QLabel* fSectionUnit = nullptr;
  QLabel* fMaxHead = nullptr;
  QLabel* fCurrentUnit = nullptr;
  QLabel* fResHead = nullptr;
  QLabel* fResHeadUnit = nullptr;
  QLabel* fPriceHead = nullptr;
  QLabel* fPriceUnit = nullptr;
  QScrollBar* fScroll = nullptr;
  QGroupBox* fCurrencyGroup = nullptr;
  QComboBox* fCurrencyBox = nullptr;
  QPushButton* fRates = nullptr;
  QPushButton* fOk = nullptr;
  QPushButton* fCancel = nullptr;
};

}  // namespace tarvik::ui
