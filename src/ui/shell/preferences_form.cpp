/*
 * Builds the preferences dialog and ties its controls to the preferences and units objects handed
 * to it. The constructor makes the controls, some still without a caption; SetTextLanguage fills
 * these in the current language, and OnExecute registers the controls with the transfer
 * controller. Combo items and radio buttons carry the stored value itself, as item data or button
 * id, so a choice needs no translation table. CanClose writes the preferences to the ini file
 * first and applies them to the running program only once that has succeeded.
 */
#include "ui/shell/preferences_form.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "base/environment/init_var.h"
#include "ui/framework/button_row.h"
#include "ui/framework/enum_combo.h"
#include "ui/framework/ui_text.h"
#include "util/core/runtime_env.h"
#include "util/core/texts.h"

namespace tarvik::ui {

namespace {


// A separator held as a one-character text (empty: none) travels as its character code.
int PrefsCharCode(const std::string& aText) { return aText.empty() ? 0 : static_cast<unsigned char>(aText[0]); }
// The inverse of PrefsCharCode: ";" travels as 59 and comes back as ";". Code 0 must give an empty
// text, not a text holding one NUL character, or "no separator" would come back as a separator.
std::string PrefsCharText(int aCode) { return aCode == 0 ? std::string() : std::string(1, static_cast<char>(aCode)); }

// The button group is a child of the box, so it lives as long as the box does; bGroup only hands
// it out. Each id is the enum value its button stands for, which lets the caller cast a checked id
// straight back.
QGroupBox* PrefsRadioBox(QWidget* aParent, const QString& aTitle, QButtonGroup*& bGroup,
                         std::initializer_list<std::pair<QString, int>> aItems) {
  auto* box = new QGroupBox(aTitle, aParent);
  auto* layout = new QHBoxLayout(box);
  bGroup = new QButtonGroup(box);
  for (const auto& [caption, id] : aItems) {
    auto* b = new QRadioButton(caption, box);
    layout->addWidget(b);
    bGroup->addButton(b, id);
  }
  layout->addStretch(1);
  return box;
}

}  // namespace

TPreferencesForm::TPreferencesForm(QWidget* aParent, TInitVar& aPrefs, TUnits& aUnits, const QString& aIniPath)
    : TFormAnc(aParent, QStringLiteral("PreferencesForm")), fPrefs(aPrefs), fUnits(aUnits), fIniPath(aIniPath) {
  SetHelpScreen(kPreferencesHelpTopic);
  auto* layout = new QVBoxLayout(this);
  fNumbersBox = new QGroupBox(this);
  auto* form = new QFormLayout(fNumbersBox);
  fDecimal = new QComboBox(fNumbersBox);
  fDecimal->addItem(QStringLiteral("."), int('.'));
  fDecimal->addItem(QStringLiteral(","), int(','));
  fThousand = new QComboBox(fNumbersBox);
  // Data 0 is what PrefsCharCode gives for an empty text, so this item means no separator.
  // SetTextLanguage captions this item and the next by their positions 0 and 1, so a new item
  // belongs after them.
  fThousand->addItem(QString(), 0);
  fThousand->addItem(QString(), int(' '));
  fThousand->addItem(QStringLiteral("'"), int('\''));
  fList = new QComboBox(fNumbersBox);
  fList->addItem(QStringLiteral(";"), int(';'));
  fList->addItem(QStringLiteral(","), int(','));
  // Captioned by SetTextLanguage at position 2, since a tab has no visible character of its own.
  fList->addItem(QString(), int('\t'));
  fUSDates = new QCheckBox(fNumbersBox);
  AddRow(form, "UiDecimalSeparator", fDecimal, {}, QStringLiteral("DecimalCombo"));
  AddRow(form, "UiThousandSeparator", fThousand, {}, QStringLiteral("ThousandCombo"));
  AddRow(form, "UiListSeparator", fList, {}, QStringLiteral("ListCombo"));
  form->addRow(fUSDates);
  layout->addWidget(fNumbersBox);
  auto* language = new QFormLayout;
  fLanguage = AddRow(language, "UiLanguage", new QComboBox(this), {}, QStringLiteral("LanguageCombo"));
  // The list ends with the value just before lgCustom, so lgCustom itself is not offered.
  FillEnumCombo<tLanguage>(fLanguage, lgEnglish, static_cast<tLanguage>(static_cast<int>(lgCustom) - 1));
  layout->addLayout(language);
  fEnergyBox = PrefsRadioBox(this, QString(), fEnergy,
                             {{QString::fromStdString(TUnits::UName(uikWh)), uikWh}, {QString::fromStdString(TUnits::UName(uiMJ)), uiMJ}});
  fIrradBox = PrefsRadioBox(this, QString(), fIrrad,
                            {{QString::fromStdString(TUnits::UName(uiW_m2)), uiW_m2},
                             {QString::fromStdString(TUnits::UName(uiMJ_m2_h)), uiMJ_m2_h}});
  // The captions are empty here because they depend on the language; SetTextLanguage finds each
  // button by its id, so their order in the box is free.
  fACLossesBox = PrefsRadioBox(this, QString(), fACLosses, {{QString(), lrSTC}, {QString(), lrPNom}});
  layout->addWidget(fEnergyBox);
  layout->addWidget(fIrradBox);
  layout->addWidget(fACLossesBox);
  TButtonRow* buttons = AddButtonRow(layout, brOKCancel | brHelp);
  fOk = buttons->OkButton();
  fCancel = buttons->CancelButton();
  Tell = [this](const QString& aText) { QMessageBox::warning(this, UiText("UiPreferences"), aText); };
  Inform = [this](const QString& aText) { QMessageBox::information(this, UiText("UiPreferences"), aText); };
}

void TPreferencesForm::SetTextLanguage() {
  TFormAnc::SetTextLanguage();
  setWindowTitle(UiText("UiPreferences"));
  fNumbersBox->setTitle(UiText("UiNumberFormat"));
  fThousand->setItemText(0, UiText("UiNone"));
  fThousand->setItemText(1, UiText("UiSpace"));
  fList->setItemText(2, UiText("UiTab"));
  fUSDates->setText(UiText("UiUSDates"));
  fEnergyBox->setTitle(UiText("UiEnergyUnits"));
  fIrradBox->setTitle(UiText("UiIrradianceUnits"));
  fACLossesBox->setTitle(UiText("UiACLossesRef"));
  fACLosses->button(lrSTC)->setText(UiText("UiACLossesAtSTC"));
  fACLosses->button(lrPNom)->setText(UiText("UiACLossesAtPNom"));
}

void TPreferencesForm::OnExecute() {
  TTransferController& c = TransferController();
  // The inner lambdas outlive this helper's call. They may capture aVar by reference because it
  // refers to the preferences' own string, not to a local copy.
  auto separator = [&c](int aID, std::string& aVar, QComboBox* aCombo) {
    c.AddRecEnum(aID, [&aVar] { return PrefsCharCode(aVar); }, [&aVar](int v) { aVar = PrefsCharText(v); }, aCombo);
  };
  separator(kPrefDecimalId, fPrefs.DecimalChar, fDecimal);
  separator(kPrefThousandId, fPrefs.ThousandChar, fThousand);
  separator(kPrefListId, fPrefs.CSVChar, fList);
  c.AddRecBoolean(kPrefUSDatesId, fPrefs.DateUS, fUSDates);
  c.AddRecRadioGroup(kPrefEnergyUnitId, [this] { return static_cast<int>(fUnits.EnergyUnitPref); },
                     [this](int v) { fUnits.EnergyUnitPref = static_cast<tUnitIdent>(v); }, fEnergyBox, fEnergy);
  c.AddRecRadioGroup(kPrefIrradUnitId, [this] { return static_cast<int>(fUnits.IrradUnitPref); },
                     [this](int v) { fUnits.IrradUnitPref = static_cast<tUnitIdent>(v); }, fIrradBox, fIrrad);
  AddRecRadioEnumT<tACLossesRef>(
      c, kPrefACLossesId, [this] { return fPrefs.ACLossesRef; }, [this](tACLossesRef v) { fPrefs.ACLossesRef = v; }, fACLossesBox,
      fACLosses);
  // The language in force when the file names none: the program's, not the English that F9 may show for a while.
  // The language shown at opening chosen again (Cancel gives it back so too) leaves the preferences as they were,
  // naming none when they named none.
  const tLanguage atOpen = fPrefs.Language;
  // Read afresh at each call: once a language is chosen, fPrefs.Language is no longer lgNone and
  // is the one returned.
  const auto inForce = [this] { return fPrefs.Language != lgNone ? fPrefs.Language : RuntimeEnv().Language; };
  // Both values are fixed at opening because fPrefs.Language changes with each choice. With lgNone
  // stored and the program in lgEnglish, the combo shows lgEnglish; choosing another language
  // stores that one, and going back to lgEnglish stores lgNone again.
  AddRecEnumT<tLanguage>(
      c, kPrefLanguageId, inForce,
      [this, atOpen, shownAtOpen = inForce()](tLanguage v) { fPrefs.Language = v == shownAtOpen ? atOpen : v; },
      fLanguage);
  // Units take effect at once: what the other windows show follows the choice, and the values Cancel gives back.
  c.OnVariableChanged = [this] { fUnits.InitUnitsfromPref(); };
}

// Writes what fPrefs holds, so the controls' values must have been transferred before. On a fatal
// write error it tells the reason with the file's path and answers mrNone before anything is
// applied to the running program.
int TPreferencesForm::CanClose() {
  const tErrorRec rec = fPrefs.WriteIniFile(fIniPath.toStdString());
  if (!rec.HasNoFatalError()) {
    if (Tell) Tell(QString::fromStdString(rec.FullMessage(0)) + QStringLiteral("\n") + fIniPath);
    return mrNone;
  }
  // The file now holds the choices: the running program takes them from it (number format, units).
  fPrefs.ApplyToRuntime();
  // Said only when a language is named and differs from the running one; the text is asked for in
  // the language chosen, not the current one.
  if (fPrefs.Language != lgNone && fPrefs.Language != RuntimeEnv().Language && Inform)
    Inform(QString::fromStdString(T("UiLanguageAtNextStart", toCapital, false, fPrefs.Language)));
  return mrOk;
}

}  // namespace tarvik::ui
