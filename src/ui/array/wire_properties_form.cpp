/*
 * Edits the wire metal, its resistivity and the prices per section of one wiring, in place. The
 * price rows are a window on a longer table: StoreVariables loads fRowPrice from the sections in
 * view, the transfer controller moves values between fRowPrice and the edits, and CopyRowsToPrices
 * writes them back. Scrolling, a currency change and the rates dialog therefore share one order:
 * take the typed values, copy the rows to the table, make the change, then call StoreVariables.
 * The program's currencies are shared, so they are read and changed here under their lock.
 */
#include "ui/array/wire_properties_form.h"

#include <mutex>

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "base/environment/env_manager.h"
#include "base/environment/init_var.h"
#include "base/environment/params.h"
#include "project/economics/currencies.h"
#include "ui/components/common/currencies_form.h"
#include "ui/components/common/currency_combo.h"
#include "ui/framework/ui_text.h"
#include "util/core/runtime_env.h"
#include "util/files/file_utils.h"
#include "util/text/number_format.h"
#include "util/text/units.h"

namespace tarvik::ui {

namespace {

QString WireUnit(tUnitIdent aUnit) { return QString::fromStdString(std::string(TUnits::FixedName(aUnit))); }

// Section numbers 1 and 2 are written with one decimal, the others as whole numbers.
QString WireSectionText(int32_t aNoSection) {
  return QString::fromStdString(ReStrN(TWiringResistance::Section(aNoSection), aNoSection <= 2 ? 1 : 0));
}

}  // namespace

// The wiring is held by reference and changed while the dialog is open, so it must outlive the
// form. Controls get their texts in SetTextLanguage and their values in OnExecute.
TWirePropertiesForm::TWirePropertiesForm(QWidget* aParent, TWiringResistance& bWiring)
    : TFormAnc(aParent, QStringLiteral("WirePropertiesForm")), fWiring(bWiring) {
  // Opening adjusts the wiring and the tools change it outside the bindings: Cancel gives it back whole, as it
  // came in (the copy is taken at the start of the opening).
  KeepWholeCopy(fWiring);
  setObjectName(QStringLiteral("WirePropertiesForm"));
  SetHelpScreen(kWirePropertiesHelpTopic);
  setMinimumSize(700, 350);
  auto* main = new QVBoxLayout(this);
  auto* top = new QHBoxLayout;
  fMetalGroup = new QGroupBox(this);
  fMetalGroup->setObjectName(QStringLiteral("CopperGroupB"));
  auto* mg = new QGridLayout(fMetalGroup);
  fCopper = new QRadioButton(fMetalGroup);
  fCopper->setObjectName(QStringLiteral("CopperRadioB"));
  fAlu = new QRadioButton(fMetalGroup);
  fAlu->setObjectName(QStringLiteral("AluRadioB"));
  fResistivity = new QLineEdit(fMetalGroup);
  fResistivity->setObjectName(QStringLiteral("CopperEdit"));
  fResistivity->setMaximumWidth(fResistivity->fontMetrics().horizontalAdvance(QStringLiteral("000000.0")));
  fResDefault = new QCheckBox(fMetalGroup);
  fResDefault->setObjectName(QStringLiteral("ResCheckB"));
  fResUnit = new QLabel(fMetalGroup);
  fResUnit->setObjectName(QStringLiteral("CopperULabel"));
  fHelp = new QPushButton(QStringLiteral("?"), fMetalGroup);
  fHelp->setMaximumWidth(fHelp->fontMetrics().horizontalAdvance(QStringLiteral("  ?  ")) + 16);
  fHelp->setObjectName(QStringLiteral("HelpBtn"));
  mg->addWidget(fCopper, 0, 0);
  mg->addWidget(fAlu, 1, 0);
  mg->addWidget(fResistivity, 0, 1);
  mg->addWidget(fResDefault, 0, 2);
  mg->addWidget(fResUnit, 0, 3);
  mg->addWidget(fHelp, 1, 3);
  top->addWidget(fMetalGroup);
  fCurrencyGroup = new QGroupBox(this);
  fCurrencyGroup->setObjectName(QStringLiteral("CurrencyGroupB"));
  auto* cg = new QVBoxLayout(fCurrencyGroup);
  fCurrencyBox = new QComboBox(fCurrencyGroup);
  fCurrencyBox->setObjectName(QStringLiteral("CurrencyBox"));
  fCurrencyBox->setSizeAdjustPolicy(QComboBox::AdjustToContents);
  fRates = new QPushButton(fCurrencyGroup);
  fRates->setObjectName(QStringLiteral("RatesButton"));
  connect(fRates, &QPushButton::clicked, this, [this] { OnClickRates(); });
  cg->addWidget(fCurrencyBox);
  cg->addWidget(fRates);
  top->addWidget(fCurrencyGroup);
  main->addLayout(top);

  fWireGroup = new QGroupBox(this);
  fWireGroup->setObjectName(QStringLiteral("WireGroupB"));
  auto* wg = new QGridLayout(fWireGroup);
  fSectionHead = new QLabel(fWireGroup);
  fSectionUnit = new QLabel(fWireGroup);
  fMaxHead = new QLabel(fWireGroup);
  fCurrentUnit = new QLabel(fWireGroup);
  fResHead = new QLabel(fWireGroup);
  fResHeadUnit = new QLabel(fWireGroup);
  fPriceHead = new QLabel(fWireGroup);
  fPriceUnit = new QLabel(fWireGroup);
  fPriceUnit->setObjectName(QStringLiteral("CurrencyLabel"));
  fSectionHead->setObjectName(QStringLiteral("SectionLabel"));
  fSectionUnit->setObjectName(QStringLiteral("SectionULabel"));
  fMaxHead->setObjectName(QStringLiteral("MaximumLabel"));
  fCurrentUnit->setObjectName(QStringLiteral("CurrentULabel"));
  fResHead->setObjectName(QStringLiteral("ResistanceLabel"));
  fResHeadUnit->setObjectName(QStringLiteral("ResistanceULabel"));
  fPriceHead->setObjectName(QStringLiteral("PriceLabel"));
  wg->addWidget(fSectionHead, 0, 0);
  wg->addWidget(fSectionUnit, 1, 0);
  wg->addWidget(fMaxHead, 0, 1);
  wg->addWidget(fCurrentUnit, 1, 1);
  wg->addWidget(fResHead, 0, 2);
  wg->addWidget(fResHeadUnit, 1, 2);
  wg->addWidget(fPriceHead, 0, 3);
  wg->addWidget(fPriceUnit, 1, 3);
  // Object names count from 1 and the arrays from 0: the first row is Section1Label at index 0.
  // The grid row is i + 2 because the headings and their units fill the first two.
  for (int i = 0; i < kWirePriceRows; ++i) {
    const QString n = QString::number(i + 1);
    auto* s = new QLabel(fWireGroup);
    s->setObjectName(QStringLiteral("Section") + n + QStringLiteral("Label"));
    auto* c = new QLabel(fWireGroup);
    c->setObjectName(QStringLiteral("Curr") + n + QStringLiteral("Label"));
    auto* r = new QLabel(fWireGroup);
    r->setObjectName(QStringLiteral("Res") + n + QStringLiteral("Label"));
    auto* p = new QLineEdit(fWireGroup);
    p->setObjectName(QStringLiteral("Price") + n + QStringLiteral("Edit"));
    p->setMaximumWidth(p->fontMetrics().horizontalAdvance(QStringLiteral("00000000.00")));
    for (QLabel* l : {s, c, r}) l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    fSectionLabels[static_cast<size_t>(i)] = s;
    fCurrLabels[static_cast<size_t>(i)] = c;
    fResLabels[static_cast<size_t>(i)] = r;
    fPriceEdits[static_cast<size_t>(i)] = p;
    wg->addWidget(s, i + 2, 0);
    wg->addWidget(c, i + 2, 1);
    wg->addWidget(r, i + 2, 2);
    wg->addWidget(p, i + 2, 3);
  }
  fScroll = new QScrollBar(Qt::Vertical, fWireGroup);
  fScroll->setObjectName(QStringLiteral("ScrollBar"));
  // The position is the number of the section in the first row. The range ends where the last row
  // reaches the last priced section, so no row is left without a section.
  fScroll->setRange(1, kWirePricedSections - kWirePriceRows + 1);
  fScroll->setPageStep(1);
  wg->addWidget(fScroll, 2, 4, kWirePriceRows, 1);
  main->addWidget(fWireGroup);

  // Enter in an edit confirms the dialog: OK is the row's default button.
  TButtonRow* row = AddButtonRow(main, brOKCancel);
  fOk = row->OkButton();
  fCancel = row->CancelButton();
  connect(fHelp, &QPushButton::clicked, this, [this] { WHelp(kWireResistivityHelpTopic); });
  // Only the user's moves: the program sets the position with the signals blocked.
  connect(fScroll, &QScrollBar::valueChanged, this, [this](int v) { OnScrollRows(v); });
  connect(fCurrencyBox, qOverload<int>(&QComboBox::activated), this, [this](int i) { OnChangeCurrency(i); });
  TransferController().OnVariableChanged = [this] {
    // Has to precede StoreVariables, which loads the rows from the wiring again and would
    // overwrite the price just typed.
    CopyRowsToPrices();
    // A metal chosen takes its own resistivity (the values the wire tools switch to, unless set otherwise).
    if (fWiring.TypeMetal != fMetalShown)
      fWiring.Resistivity =
          fWiring.TypeMetal == 2 ? GlobalParams().GetVal(pi_AluRes, 33) : GlobalParams().GetVal(pi_CopperRes, 22);
    // Also records the metal in fMetalShown, so the resistivity is replaced once per change of
    // metal, and a value typed afterwards is kept when another control changes.
    StoreVariables();
  };
}

void TWirePropertiesForm::RevertModel() {
  TFormAnc::RevertModel();
  // The wiring comes back whole (the framework's copy: the prices change outside the bindings too, in the rows'
  // window or by a currency change), after this; the program's currency is given back here.
  std::lock_guard lock(ProgramCurrenciesLock());
  TCurrencies& cur = ProgramCurrencies();
  // The position noted at opening is used only if it still lies within the list, which the rates
  // dialog may have changed; otherwise the current currency stays.
  if (fCurrencyAtOpen >= 1 && fCurrencyAtOpen <= cur.Count()) cur.SetCurrentCurrency(cur.CurrencyCode(fCurrencyAtOpen));
  // A factor left behind by a currency change must not be applied to other prices later.
  cur.ChangeFactor = 1;
}

void TWirePropertiesForm::OnExecute() {
  // What Cancel gives back: the wiring and the program's currency as they came in, before the currency list
  // below makes the wiring's currency the current one.
  TakeWholeCopies();
  {
    // The lock ends with this block and is not held across FillCurrencyBox, which may ask the user
    // about a missing currency.
    std::lock_guard lock(ProgramCurrenciesLock());
    // The first dialog that shows a price reads the currencies (the user's list, else the default one).
    if (ProgramCurrencies().Count() == 0)
      (void)TCurrencies::Init(ProgramCurrencies(), AddChemin(ResolveSystemFolders().DataPath, "Other"),
                              RuntimeEnv().DataROPath);
    fCurrencyAtOpen = ProgramCurrencies().CurrentCurrencyNb;
  }
  TTransferController& tc = TransferController();
  // The edits are bound to fRowPrice and not to the wiring's table, because the section a row
  // stands for changes with scrolling while the binding stays.
  for (int i = 0; i < kWirePriceRows; ++i)
    tc.AddRecReal(kWirePriceFirstId + i, 6, 2, 0, 0, 1, fRowPrice[static_cast<size_t>(i)],
                  fPriceEdits[static_cast<size_t>(i)]);
  // Both radio buttons are bound to the same field: TypeMetal is 1 for copper and 2 for aluminium.
  tc.AddRecSmallInt(kWireCopperId, 1, fWiring.TypeMetal, fCopper);
  tc.AddRecSmallInt(kWireAluId, 2, fWiring.TypeMetal, fAlu);
  // Copper's default serves for the registration only; StoreVariables at the end of this method
  // sets the default of the wiring's own metal.
  tc.SetDefault(tc.AddRecReal(kWireResistivityId, 4, 1, 10, 100, 1, fWiring.Resistivity, fResistivity), fResDefault,
                GlobalParams().GetVal(pi_CopperRes, 18.8));
  fNoWireDeb = 1;
  {
    // A change of value would otherwise run OnScrollRows, which copies the rows to the wiring
    // before StoreVariables has loaded them for the first time.
    const QSignalBlocker block(fScroll);
    fScroll->setValue(1);
  }
  FillCurrencyBox();
  {
    std::lock_guard lock(ProgramCurrenciesLock());
    const TCurrencies& cur = ProgramCurrencies();
    // Read back because the list may have settled on another currency than the wiring's. The
    // wiring then takes that code with its prices as they are.
    if (cur.CurrentCurrencyNb >= 1) fWiring.NomMonnWires = cur.CurrencyCode(cur.CurrentCurrencyNb);
  }
  StoreVariables();
}

void TWirePropertiesForm::FillCurrencyBox() {
  // The wiring's currency made the current one: a code the list lacks is offered for adding, else the list's
  // first currency is taken (the prices are not converted).
  SetCurrencyList(this, fCurrencyBox, true, fWiring.NomMonnWires);
}

void TWirePropertiesForm::OnClickRates() {
  // The prices typed in the rows are the wiring's before the rates change.
  if (TransferController().RestoreVariables() != 0) return;
  CopyRowsToPrices();
  // Only OK fills the box again, as the list of currencies may then be different.
  if (TCurrenciesForm::Run(this) == mrOk) FillCurrencyBox();
  StoreVariables();
}

// Brings the wiring's state to the screen: the sections in view with their current, resistance and
// price, the default resistivity, the price unit, and last the bound controls.
void TWirePropertiesForm::StoreVariables() {
  for (int i = 1; i <= kWirePriceRows; ++i) {
    const int32_t s = PriceRowSection(fNoWireDeb, i);
    fSectionLabels[static_cast<size_t>(i - 1)]->setText(WireSectionText(s));
    fCurrLabels[static_cast<size_t>(i - 1)]->setText(QString::fromStdString(ReStrN(fWiring.MaxCurrent(s), 0)));
    // Two significant digits, at most four decimals.
    fResLabels[static_cast<size_t>(i - 1)]->setText(QString::fromStdString(ReStrSignif(fWiring.SpecResistance(s), 0, 2, 4)));
    // Replaces what the row held. A caller whose rows may hold newer prices must have run
    // CopyRowsToPrices before, or they are lost.
    fRowPrice[static_cast<size_t>(i - 1)] = fWiring.Price[static_cast<size_t>(s)];
  }
  // The default follows the metal, so that the check box refers to aluminium's value when
  // TypeMetal is 2 and to copper's otherwise.
  if (TTransferControl* c = TransferController().GetTransferControl(kWireResistivityId))
    c->SetDefault(fResDefault,
                  fWiring.TypeMetal == 2 ? GlobalParams().GetVal(pi_AluRes, 31.5) : GlobalParams().GetVal(pi_CopperRes, 18.8));
  fPriceUnit->setText(QString::fromStdString(fWiring.NomMonnWires) + QStringLiteral("/") + WireUnit(uim));
  fMetalShown = fWiring.TypeMetal;
  TransferController().StoreVariables();
}

// The reverse of the price loading in StoreVariables. It must run while fNoWireDeb still has the
// value the rows were loaded with: if the window moved from 3 to 4 first, the rows' prices would
// go to the wrong sections.
void TWirePropertiesForm::CopyRowsToPrices() {
  for (int i = 1; i <= kWirePriceRows; ++i)
    fWiring.Price[static_cast<size_t>(PriceRowSection(fNoWireDeb, i))] = fRowPrice[static_cast<size_t>(i - 1)];
}

void TWirePropertiesForm::OnScrollRows(int aPosition) {
  // The prices typed in the rows go into the sections they showed before the rows move.
  if (TransferController().RestoreVariables() != 0) {
    // A typed value was not accepted, so the rows stay and the bar returns to their position. With
    // signals on, setting it back would call this method again.
    const QSignalBlocker block(fScroll);
    fScroll->setValue(fNoWireDeb);
    return;
  }
  CopyRowsToPrices();
  fNoWireDeb = std::clamp(aPosition, 1, kWirePricedSections - kWirePriceRows + 1);
  TransferController().SetActualSender(fScroll);
  StoreVariables();
}

// Converts the whole price table to the chosen currency. The typed prices are copied first, as
// they are still in the former currency and must be converted with the rest.
void TWirePropertiesForm::OnChangeCurrency(int aIndex) {
  if (TransferController().RestoreVariables() != 0) return;
  CopyRowsToPrices();
  // ChangeCurrency is given the box and not the index, so the box has to stand on the chosen line
  // when this is called with another one.
  if (fCurrencyBox->currentIndex() != aIndex) {
    const QSignalBlocker block(fCurrencyBox);
    fCurrencyBox->setCurrentIndex(aIndex);
  }
  if (!ChangeCurrency(this, fCurrencyBox, true)) {
    // Told, the former currency selected again: the rates dialog opens so that the currency can be defined.
    OnClickRates();
    return;
  }
  double factor = 1;
  {
    std::lock_guard lock(ProgramCurrenciesLock());
    TCurrencies& cur = ProgramCurrencies();
    // The factor is taken and set back to 1 under one lock, so that this conversion is applied
    // once only.
    factor = cur.ChangeFactor;
    cur.ChangeFactor = 1;
    fWiring.NomMonnWires = cur.CurrencyCode(cur.CurrentCurrencyNb);
  }
  // Covers the sections out of view as well, since one currency code holds for the whole table.
  // The index starts at 1: with a factor of 1.1, a price of 2.00 becomes 2.20.
  for (int i = 1; i <= kWirePricedSections; ++i) fWiring.Price[static_cast<size_t>(i)] *= factor;
  TransferController().SetActualSender(fCurrencyBox);
  StoreVariables();
}

// Copies the rows first, so that the ordering sees the prices typed last, and writes the texts for
// InitVar only after the ordering. The table is stored in two parts, sections 1 to 8 and 9 to 16,
// with the currency they are in. The answer is mrOk in all cases, so the prices never keep the
// dialog open.
int TWirePropertiesForm::CanClose() {
  CopyRowsToPrices();
  OrderWirePrices(fWiring.Price);
  if (InitVar) {
    InitVar->WireCurrency = fWiring.NomMonnWires;
    InitVar->WirePrices1 = WirePricesText(fWiring.Price, 1, 8);
    InitVar->WirePrices2 = WirePricesText(fWiring.Price, 9, 16);
  }
  return mrOk;
}

// The price unit is not written here: it contains the wiring's currency, so StoreVariables sets it
// whenever that may have changed.
void TWirePropertiesForm::SetTextLanguage() {
  TFormAnc::SetTextLanguage();
  setWindowTitle(UiText("WiresProperties", toCapital));
  fMetalGroup->setTitle(UiText("Resistivity", toCapital));
  fCopper->setText(UiText("Copper", toCapital));
  fAlu->setText(UiText("Aluminium", toCapital));
  fResDefault->setText(UiText("Default", toCapital));
  // In this unit the resistivity divided by the section is the resistance per metre: 18.8 over 2.5
  // mm² makes 7.52 mΩ per metre.
  fResUnit->setText(WireUnit(uimOhm) + QStringLiteral("·") + WireUnit(uimm2) + QStringLiteral(" / ") + WireUnit(uim));
  fWireGroup->setTitle(UiText("WiresSpecificProperties", toCapital));
  fSectionHead->setText(UiText("Section", toCapital));
  fSectionUnit->setText(WireUnit(uimm2));
  fMaxHead->setText(UiText("Maximum", toCapital));
  fCurrentUnit->setText(UiText("Current", 0) + QStringLiteral(" [") + WireUnit(uiA) + QStringLiteral("]"));
  fResHead->setText(UiText("Resistance", toCapital));
  fResHeadUnit->setText(WireUnit(uimOhm_m));
  fPriceHead->setText(UiText("Price", toCapital));
  fCurrencyGroup->setTitle(UiText("Currency", toCapital));
  fRates->setText(UiText("Rates", toCapital));
}

}  // namespace tarvik::ui
