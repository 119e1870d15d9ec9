#include "ui/framework/transfer_control.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <climits>
#include <optional>
#include <random>

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDateTimeEdit>
#include <QTimeEdit>
#include <QLabel>
#include <QGuiApplication>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>
#include <QSlider>

#include "ui/framework/control_helpers.h"
#include "ui/framework/labeled_edit.h"
#include "util/core/log.h"
#include "util/core/texts.h"
#include "util/core/global_vars.h"
#include "util/text/date_parse.h"
#include "util/text/dates.h"
#include "util/text/encoding.h"
#include "util/text/number_format.h"
#include "util/text/string_utils.h"

namespace tarvik::ui {

namespace {

QString TransferQString(const std::string& aText) { return QString::fromStdString(aText); }

// The busy cursor while a setter that may compute for a while runs.
class TTransferHourGlass {
 public:
  explicit TTransferHourGlass(bool aOn) : fOn(aOn) {
    if (fOn) QGuiApplication::setOverrideCursor(Qt::WaitCursor);
  }
  ~TTransferHourGlass() {
    if (fOn) QGuiApplication::restoreOverrideCursor();
  }
  TTransferHourGlass(const TTransferHourGlass&) = delete;
  TTransferHourGlass& operator=(const TTransferHourGlass&) = delete;

 private:
  bool fOn;
};

}  // namespace

ETransferControlException::ETransferControlException(const std::string& aMsg, const TTransferControl* aCtrl)
    : std::runtime_error(aMsg + "[Ctrl.ID = " + (aCtrl == nullptr ? std::string("Unknown") : std::to_string(aCtrl->ID())) +
                         "]"),
      fCtrl(aCtrl) {}

bool TTransferControl::Showing() const { return IsControlShowing(fControl); }

namespace {

std::mt19937_64& TransferRandomEngine() {
  thread_local std::mt19937_64 engine{std::random_device{}()};
  return engine;
}

}  // namespace

std::optional<long long> TTransferControl::DefaultWhole(long long aMin, long long aMax) const {
  const double v = std::round(fDefaultVal);
  if (!std::isfinite(v) || v < static_cast<double>(aMin) || v > static_cast<double>(aMax)) return std::nullopt;
  return static_cast<long long>(v);
}

long long TTransferControl::RandomWhole(long long aMin, long long aMax) {
  if (aMax <= aMin + 1) return aMin;
  // The span of the full 64-bit range does not fit a signed number: draw it unsigned.
  const unsigned long long span = static_cast<unsigned long long>(aMax) - static_cast<unsigned long long>(aMin);
  std::uniform_int_distribution<unsigned long long> draw(0, span - 1);
  return static_cast<long long>(static_cast<unsigned long long>(aMin) + draw(TransferRandomEngine()));
}

double TTransferControl::RandomUnit() {
  return std::uniform_real_distribution<double>(0.0, 1.0)(TransferRandomEngine());
}

// ---- Number in an edit ----

namespace {

// The characters an edit of aNCar takes: a whole number aNCar digits, and one more for the sign when it may be
// negative. A real (a sum of money too) has no limit: its width is only the least one of its text, and a value
// within its limits may be wider (a 12000000 m3 tank in an edit of 6), which a cut text would read back changed.
int TransferEditMaxLength(const TValueFormat& aFormat, int aNCar) {
  constexpr int kNoLimit = 32767;  // what a line edit takes when nothing limits it
  if (aFormat.Kind != tValueKind::vkInteger) return kNoLimit;
  return aFormat.KindMin >= 0 ? aNCar : aNCar + 1;
}

}  // namespace

TTransferControlEdit::TTransferControlEdit(int aID, QLineEdit* aEdit, const TValueFormat& aFormat,
                                           TGetter<double> aGetter, TSetter<double> aSetter,
                                           TTransferControlOptions aOptions)
    : TTransferControl(aID, aEdit), fFormat(aFormat), fGetter(std::move(aGetter)), fSetter(std::move(aSetter)) {
  SetOptions(aOptions);
  if (fFormat.NCar > 0) aEdit->setMaxLength(TransferEditMaxLength(fFormat, fFormat.NCar));
}

QLineEdit* TTransferControlEdit::Edit() const { return static_cast<QLineEdit*>(fControl.data()); }

void TTransferControlEdit::OptionsChanged() {
  fFormat.NAValue = HasOption(tcoNAValue);
  fFormat.NoEmpty = HasOption(tcoNoEmpty);
  fFormat.ForceMinMax = HasOption(tcoForceMinMaxNoMsg);
  fFormat.Money = HasOption(tcoMoney);
  fFormat.ElimRounded = HasOption(tcoElimRounded);
  fFormat.LimHintIgnoreMin = HasOption(tcoLimHintIgnoreMin);
  fFormat.LimHintIgnoreMax = HasOption(tcoLimHintIgnoreMax);
  ApplyEntryValidator();
}

void TTransferControlEdit::ApplyEntryValidator() {
  QLineEdit* edit = Edit();
  if (edit == nullptr) return;
  // A validator a dialog set itself stays: only the one put here is replaced or taken away.
  static const QString kOwnName = QStringLiteral("transferDigitsOnly");
  const QValidator* had = edit->validator();
  if (had != nullptr && had->objectName() != kOwnName) return;
  const bool unsignedWhole =
      fDateVar == nullptr && fFormat.Kind == tValueKind::vkInteger && fFormat.KindMin >= 0 && !fFormat.Money;
  // A whole number that cannot be negative takes digits only as typed; with "N/A" allowed, its letters and slash
  // too (the read-back still judges the whole text).
  static const QRegularExpression kDigits(QStringLiteral("\\s*\\d*\\s*"));
  static const QRegularExpression kDigitsOrNA(QStringLiteral("\\s*(\\d*|[A-Za-z/]*)\\s*"));
  const QRegularExpression& rx = fFormat.NAValue ? kDigitsOrNA : kDigits;
  if (const auto* v = qobject_cast<const QRegularExpressionValidator*>(had);
      unsignedWhole && v != nullptr && v->regularExpression() == rx)
    return;
  edit->setValidator(nullptr);
  delete had;
  if (!unsignedWhole) return;
  auto* validator = new QRegularExpressionValidator(rx, edit);
  validator->setObjectName(kOwnName);
  edit->setValidator(validator);
}

namespace {
// The error colours (light red behind black text) on or off an edit, its own style sheet kept aside meanwhile. A
// style sheet, not the edit's style elements: Qt draws a line edit's ground from its sheet or palette, and a sheet
// is what the style in use always honours.
void SetEditErrorColours(QLineEdit* aEdit, bool aOn, bool& bErrored, QString& bSavedStyle) {
  if (aOn == bErrored || aEdit == nullptr) return;
  bErrored = aOn;
  if (aOn) {
    bSavedStyle = aEdit->styleSheet();
    aEdit->setStyleSheet(QStringLiteral("background-color: rgb(240, 128, 128); color: black;"));
  } else {
    aEdit->setStyleSheet(bSavedStyle);
  }
}
}  // namespace

void TTransferControlEdit::SetErrorState(bool aErrorState) {
  SetEditErrorColours(Edit(), aErrorState, fErrored, fSavedStyle);
}

double TTransferControlEdit::ReadValue() const {
  if (fGetter) return fGetter();
  if (fArrayIndex >= 0 && fArrayGetter) return fArrayGetter(fArrayIndex);
  if (fVarGetter) return fVarGetter();
  return 0.0;
}

void TTransferControlEdit::WriteValue(double aValue) {
  // Only a setter may compute for a while: a value written at its address shows no busy cursor.
  const bool busy = HasOption(tcoHourGlass) && fFormat.Kind == tValueKind::vkReal;
  if (fSetter) {
    const TTransferHourGlass cursor(busy);
    fSetter(aValue);
  } else if (fArrayIndex >= 0 && fArraySetter) {
    const TTransferHourGlass cursor(busy);
    fArraySetter(fArrayIndex, aValue);
  } else if (fVarSetter) {
    fVarSetter(aValue);
  }
}

TTransferControlEdit* TTransferControlEdit::SetAccessors(TGetter<double> aGetter, TSetter<double> aSetter) {
  fGetter = std::move(aGetter);
  fSetter = std::move(aSetter);
  fVarGetter = {};
  fVarSetter = {};
  fDateVar = nullptr;
  DropVar();
  return this;
}

TTransferControlEdit* TTransferControlEdit::SetAccessors(std::function<double(int)> aGetter,
                                                         std::function<void(int, double)> aSetter) {
  fArrayGetter = std::move(aGetter);
  fArraySetter = std::move(aSetter);
  fVarGetter = {};
  fVarSetter = {};
  fDateVar = nullptr;
  DropVar();
  return this;
}

bool TTransferControl::SetControl(QWidget* aControl) {
  // The kinds cast their control back to the class they were made for: only that class will do.
  if (aControl == nullptr || fControl == nullptr || aControl->metaObject() != fControl->metaObject()) {
    fMessage = std::string(ClassName()) + ", trying to affect an invalid control type : " +
               (aControl == nullptr ? std::string("nil") : std::string(aControl->metaObject()->className()));
    return false;
  }
  fControl = aControl;
  return true;
}

void TTransferControl::ShowDefault(double aValue, double aTolerance) const {
  if (fDefaultCtrl != nullptr) CheckBoxSetCheckedNoEvent(fDefaultCtrl, std::fabs(aValue - fDefaultVal) < aTolerance);
}

void TTransferControlEdit::DoStoreVariable() {
  if (!fEnableStore) return;
  if (fDateVar != nullptr) {
    WriteLogMsg(std::string(ClassName()) + ", unhandled variable type : Date", ClassName(), "StoreVariable", ltWarn);
    return;
  }
  const double value = ReadValue();
  const QString text = TransferQString(ValueText(value, fFormat));
  // A refused entry stays before the user's eyes while the value still shows as it did at the last store: showing
  // the dialog again after another control's change must not wipe out what the user has to mend.
  bool wrote = false;
  if (text != Edit()->text() && (!fErrored || text != fLastStore)) {
    EditSetTextNoEvent(Edit(), text);
    fLastStore = text;
    wrote = true;
  }
  if (HasOption(tcoHighlightRequired)) {
    const QString shown = Edit()->text().trimmed();
    // An empty edit is coloured unless empty is refused anyway: then the entry's own check judges it (with the
    // limits forced without a message, an empty entry is taken as a limit and is no fault).
    SetErrorState(!CheckEntry() || (shown.isEmpty() && !HasOption(tcoNoEmpty)) ||
                  IsNotAvailableText(shown.toStdString()));
  } else if (wrote) {
    SetErrorState(false);
  }
  if (fDefaultCtrl != nullptr) {
    // Within what the shown decimals tell apart, in stored units.
    double shown = 0.000099;
    if (fFormat.Kind != tValueKind::vkReal) shown = 0.1;
    else if (fFormat.NDec >= 0 && fFormat.NDec <= 3) shown = std::array{0.9, 0.099, 0.0099, 0.00099}[fFormat.NDec];
    const double m = std::fabs(fFormat.Multiplier) > 1e-30 ? std::fabs(fFormat.Multiplier) : 1.0;
    ShowDefault(value, fFormat.Kind != tValueKind::vkReal ? shown : shown / m);
  }
}

void TTransferControlEdit::RestoreDefault() {
  // Within what the variable's type holds: a whole number's default rounded, one out of its reach left alone.
  const double v = fFormat.Kind == tValueKind::vkInteger ? std::round(fDefaultVal) : fDefaultVal;
  const double shown = v * fFormat.Multiplier;
  if (!std::isfinite(v) || shown < std::min(fFormat.KindMin, fFormat.KindMax) ||
      shown > std::max(fFormat.KindMin, fFormat.KindMax))
    return;
  WriteValue(v);
}

TTransferMemValue TTransferControlEdit::GetRandomValue() const {
  const double m = std::fabs(fFormat.Multiplier) > 1e-30 ? fFormat.Multiplier : 1.0;
  const double lo = fFormat.HasRange() ? fFormat.ValMin : fFormat.KindMin;
  const double hi = fFormat.HasRange() ? fFormat.ValMax : fFormat.KindMax;
  if (fFormat.Kind == tValueKind::vkInteger) {
    // The whole-number kinds are at most 32 bits wide: their limits fit a long long.
    const auto whole = [](double v) { return static_cast<long long>(std::clamp(std::round(v), -9.2e18, 9.2e18)); };
    return MakeRealValue(static_cast<double>(RandomWhole(whole(lo), whole(hi))) / m);
  }
  const double u = RandomUnit();
  if (std::fabs(hi - lo) > 1e-9 && lo + 1 > -1.79e308 && hi - 1 < 1.79e308) {
    const double scale = std::pow(10.0, std::clamp(fFormat.NDec, 0, 15));
    // Rounded to the shown decimals, but never past a limit that is not itself a round figure.
    const double shown = std::clamp(std::round((lo + u * (hi - lo)) * scale) / scale, lo, hi);
    return MakeRealValue(shown / m);
  }
  return MakeRealValue(m * (2000.0 * u - 1000.0));
}

bool TTransferControlEdit::DoCheckEntry() {
  if (fDateVar != nullptr) {
    // A date has no characters of its own to test: its reading judges it at the read-back; only an empty text is
    // refused here where empty is not allowed.
    const bool empty = TrimSpaces(Edit()->text().toStdString()).empty();
    fMessage = empty && fFormat.NoEmpty ? T("ValueCannotBeEmpty", toCapital) : std::string();
    return fMessage.empty();
  }
  const TValueCheck c = CheckValue(Edit()->text().toStdString(), fFormat);
  fMessage = c.Message;
  return c.Valid;
}

// A hidden edit answers true before its entry is checked: see TTransferControlEditString::DoRestoreVariable.
bool TTransferControlEdit::DoRestoreVariable() {
  fChanged = false;
  if (!fEnableRestore || !Showing()) return true;
  if (fDateVar != nullptr) return RestoreDate();
  double value = ReadValue();
  const std::string text = Edit()->text().toStdString();
  const bool ok = tarvik::ui::RestoreValue(text, fFormat, value, fChanged, &fMessage);
  if (ok && fChanged) WriteValue(value);
  const std::string shown = TrimSpaces(text);
  // A refused entry is coloured whatever the options: its hint goes after a while, and OK refuses it again, so
  // the colour is what still tells the user which entry to mend.
  SetErrorState(!ok || (HasOption(tcoHighlightRequired) &&
                         ((shown.empty() && !HasOption(tcoNoEmpty)) || IsNotAvailableText(shown))));
  return ok;
}

// The edit's whole text read as a date, day first as the program writes its dates; the variable takes it when its day
// differs, so that a text naming the same day leaves the variable's hour alone.
bool TTransferControlEdit::RestoreDate() {
  const std::string text = Edit()->text().toStdString();
  TGlobalVars& gv = ThreadGlobalVars();
  gv.ErrStr = 0;
  // A date that does not read writes nothing (the reader's answer then is its default date, not the user's).
  const TDate read = ValDate(TrimSpaces(text), 0, -1);
  const bool ok = gv.ErrStr == 0;
  fMessage = ok ? std::string() : T("ConversionErrorOfString");
  if (ok && CompareTDate(read, *fDateVar, 3) != 0) {
    *fDateVar = read;
    fChanged = true;
  }
  SetErrorState(!ok);
  return ok;
}

// ---- Number in a labeled edit ----

TTransferControlLabeledEdit::TTransferControlLabeledEdit(int aID, TLabeledEdit* aEdit, const TValueFormat& aFormat,
                                                         TGetter<double> aGetter, TSetter<double> aSetter,
                                                         TTransferControlOptions aOptions)
    : TTransferControlEdit(aID, aEdit, aFormat, std::move(aGetter), std::move(aSetter), aOptions) {}

TLabeledEdit* TTransferControlLabeledEdit::LabeledEdit() const { return static_cast<TLabeledEdit*>(fControl.data()); }

bool TTransferControlLabeledEdit::SetControl(QWidget* aControl) {
  if (dynamic_cast<TLabeledEdit*>(aControl) == nullptr) {
    fMessage = std::string(ClassName()) + ", trying to affect an invalid control type : " +
               (aControl == nullptr ? std::string("nil") : std::string(aControl->metaObject()->className()));
    return false;
  }
  fControl = aControl;
  return true;
}

void TTransferControlEdit::SetUpDown(QAbstractButton* aUp, QAbstractButton* aDown, double aIncr) {
  // The same buttons given again still take the new step: the PV module's plot page keeps its buttons and changes
  // only the step when another parameter is chosen, and a second call has no other way to tell it.
  fUp = aUp;
  fDown = aDown;
  if (aIncr != 0) fIncr = aIncr;
}

void TTransferControlEdit::Step(int aSteps) {
  if (Edit() == nullptr) return;
  const TValueCheck c = CheckValue(Edit()->text().toStdString(), fFormat);
  // A number outside the limits is read as the limit it passed (as typed, before the range test).
  const bool number = (c.Valid || c.OutOfRange) && !c.NotAvailable && !c.Empty;
  double v = number ? c.Shown : ReadValue() * fFormat.Multiplier;
  const double step = aSteps * StepSize();
  // The text read within the limits less the step, so that a text below the lower limit steps from that limit.
  if (fFormat.HasRange() && fFormat.ValMax - std::fabs(step) >= fFormat.ValMin)
    v = step >= 0 ? std::clamp(v, fFormat.ValMin, fFormat.ValMax - step) : std::clamp(v, fFormat.ValMin - step, fFormat.ValMax);
  v += step;
  if (fFormat.HasRange()) v = std::clamp(v, fFormat.ValMin, fFormat.ValMax);
  // Written as every value of the program's edits is, without leading blanks: a text padded to the edit's width
  // would show its number pushed to the right after each click, and read back the same.
  TValueFormat shown = fFormat;
  shown.Multiplier = 1.0;
  shown.NAValue = false;
  EditSetTextNoEvent(Edit(), TransferQString(ValueText(v, shown)));
}

void TTransferControlEdit::StepValue(int aSign, bool aChangeVal) {
  fChanged = false;
  if (!aChangeVal) {
    Step(aSign);
    return;
  }
  const double current = ReadValue();
  if (fFormat.NAValue && (std::isnan(current) || std::fabs(current - fFormat.NotAvailable) <= 1e-9)) return;  // nothing to step
  double shown = current * fFormat.Multiplier + aSign * StepSize();
  // Within the type's limits, and within the dialog's where it gives some: a step past them would write a value
  // the edit itself refuses at its next read-back, and the dialog would then stop on its own arrow's value.
  shown = std::clamp(shown, fFormat.KindMin, fFormat.KindMax);
  if (fFormat.HasRange()) shown = std::clamp(shown, fFormat.ValMin, fFormat.ValMax);
  double v = StoredOfShown(shown, fFormat.Multiplier);
  if (fFormat.Kind == tValueKind::vkInteger) v = std::round(v);
  if (std::fabs(v - current) <= 1e-9) return;
  WriteValue(v);
  StoreVariable();  // the edit shows the new value
  fChanged = true;
}

namespace {

// A limit as the kind takes it: whole for the whole-number kinds; nothing for one its type cannot hold.
std::optional<double> TransferEditLimit(double aValue, const TValueFormat& aFormat) {
  if (aFormat.Kind == tValueKind::vkInteger) aValue = std::round(aValue);
  if (!std::isfinite(aValue) || aValue < aFormat.KindMin || aValue > aFormat.KindMax) return std::nullopt;
  return aValue;
}

}  // namespace

void TTransferControlEdit::SetValMin(double aValue) {
  if (const auto v = TransferEditLimit(aValue, fFormat)) fFormat.ValMin = *v;
}

void TTransferControlEdit::SetValMax(double aValue) {
  if (const auto v = TransferEditLimit(aValue, fFormat)) fFormat.ValMax = *v;
}

TTransferControlEdit* TTransferControlEdit::SetParams(int aNCar, int aNDec, double aMin, double aMax, double aMult) {
  fFormat.NCar = aNCar;
  fFormat.NDec = aNDec;
  if (std::fabs(aMult) > 1e-9) {
    // The type's range follows the scale it is shown in.
    const double ratio = std::fabs(aMult / fFormat.Multiplier);
    if (fFormat.Kind == tValueKind::vkReal && fFormat.KindMax < 1e308) {
      fFormat.KindMin *= ratio;
      fFormat.KindMax *= ratio;
    }
    fFormat.Multiplier = aMult;
  }
  // 0 and 0 for an integer kind too give the kind's whole range, not the range 0..0: the callers pass 0, 0 for
  // "no limits of its own", and a range of 0 alone would refuse every other value typed.
  if (std::fabs(aMin) <= 1e-9 && std::fabs(aMax) <= 1e-9) {
    const bool whole = fFormat.KindMin <= -1e308 && fFormat.KindMax >= 1e308;
    fFormat.ValMin = whole ? 0.0 : fFormat.KindMin;  // 0 and 0: no range test at all
    fFormat.ValMax = whole ? 0.0 : fFormat.KindMax;
  } else if (aMin <= aMax + 1e-9) {
    // Reversed limits (aMin above aMax) leave the limits as they were: taken as given, no value could be typed
    // and every entry would be refused.
    const auto lo = TransferEditLimit(std::max(aMin, fFormat.KindMin), fFormat);
    const auto hi = TransferEditLimit(std::min(aMax, fFormat.KindMax), fFormat);
    if (lo && hi && *lo <= *hi) {
      fFormat.ValMin = *lo;
      fFormat.ValMax = *hi;
    }
  }
  if (aNCar > 0 && Edit() != nullptr) Edit()->setMaxLength(TransferEditMaxLength(fFormat, aNCar));
  ApplyEntryValidator();
  return this;
}

// ---- Text in an edit ----

TTransferControlEditString::TTransferControlEditString(int aID, QLineEdit* aEdit, int aNCar,
                                                       TGetter<std::string> aGetter, TSetter<std::string> aSetter,
                                                       TTransferControlOptions aOptions)
    : TTransferControl(aID, aEdit), fNCar(aNCar), fGetter(std::move(aGetter)), fSetter(std::move(aSetter)) {
  fOptions = aOptions;
  if (fNCar > 0) aEdit->setMaxLength(fNCar);
}

void TTransferControlEditString::DoStoreVariable() {
  if (!fEnableStore) return;
  std::string text = fGetter();
  // Cut by characters, not bytes: a cut inside an accented letter showed a broken character, and read back wrote it.
  if (fNCar > 0) text.resize(Utf8PrefixBytes(text, static_cast<size_t>(fNCar)));
  auto* edit = static_cast<QLineEdit*>(fControl.data());
  // As a number's edit: a refused entry stays before the user's eyes, in its colours, while the text still is what
  // it was at the last store; showing the dialog again after another control's change must not wipe it out.
  const QString stored = TransferQString(text);
  bool wrote = false;
  if (stored != edit->text() && (!fErrored || stored != fLastStore)) {
    EditSetTextNoEvent(edit, stored);
    fLastStore = stored;
    wrote = true;
  }
  if (HasOption(tcoHighlightRequired)) {
    const std::string shown = TrimSpaces(edit->text().toStdString());
    SetEditErrorColours(edit, !CheckEntry() || shown.empty() || IsNotAvailableText(shown), fErrored, fSavedStyle);
  } else if (wrote) {
    SetEditErrorColours(edit, false, fErrored, fSavedStyle);
  }
}

bool TTransferControlEditString::DoCheckEntry() {
  const bool ok = (fOptions & tcoNoEmpty) == 0 || !static_cast<QLineEdit*>(fControl.data())->text().trimmed().isEmpty();
  fMessage = ok ? std::string() : T("ValueCannotBeEmpty", toCapital);
  return ok;
}

// A control that is not showing answers true before its entry is checked, as a number's edit does: OK checks the
// hidden entries on its own (FirstInvalidHidden), brings their page to the front and says why, where a refusal here
// would stop a Run on an entry the user cannot see, with no word of where it is.
bool TTransferControlEditString::DoRestoreVariable() {
  fChanged = false;
  if (!fEnableRestore || !Showing()) return true;
  auto* edit = static_cast<QLineEdit*>(fControl.data());
  if (!CheckEntry()) {
    // Refused: coloured whatever the options, as a number's refused entry is.
    SetEditErrorColours(edit, true, fErrored, fSavedStyle);
    return false;
  }
  const std::string text = edit->text().toStdString();
  const std::string shown = TrimSpaces(text);
  SetEditErrorColours(edit, HasOption(tcoHighlightRequired) && (shown.empty() || IsNotAvailableText(shown)),
                      fErrored, fSavedStyle);
  if (text != fGetter()) {
    fChanged = true;
    if (fSetter) fSetter(text);
  }
  return true;
}

namespace {

// The characters a random text is drawn from: the blank, the digits, the Latin letters, punctuation, symbols and
// accented letters (each one whole, in UTF-8).
const std::vector<std::string>& TransferRandomAlphabet() {
  static const std::vector<std::string> alphabet = [] {
    std::vector<std::string> a{" "};
    for (char c = '0'; c <= '9'; ++c) a.emplace_back(1, c);
    for (char c = 'a'; c <= 'z'; ++c) a.emplace_back(1, c);
    for (char c = 'A'; c <= 'Z'; ++c) a.emplace_back(1, c);
    for (const char* c : {"!", "\"", "#", "$", "%", "&", "'", "(", ")", "*", "+", ",", "-", ".", "/", ":", ";", "<",
                          "=", ">", "?", "@", "[", "]", "_", "{", "|", "}", "~", "\u00b0", "\u00b2", "\u00b5",
                          "\u00e0", "\u00e2", "\u00e4", "\u00e7", "\u00e8", "\u00e9", "\u00ea", "\u00eb",
                          "\u00ee", "\u00ef", "\u00f4", "\u00f6", "\u00fc"})
      a.emplace_back(c);
    return a;
  }();
  return alphabet;
}

}  // namespace

TTransferMemValue TTransferControlEditString::GetRandomValue() const {
  // Two characters at least; within the width, which the edit would cut the text to.
  long long length = RandomWhole(0, fNCar) + 2;
  if (fNCar > 0) length = std::min<long long>(length, fNCar);
  const auto& alphabet = TransferRandomAlphabet();
  std::string text;
  for (long long i = 0; i < length; ++i)
    text += alphabet[static_cast<size_t>(RandomWhole(0, static_cast<long long>(alphabet.size())))];
  return text;
}

// ---- Check box ----

TTransferControlCheckBox::TTransferControlCheckBox(int aID, QCheckBox* aBox, TGetter<bool> aGetter,
                                                   TSetter<bool> aSetter)
    : TTransferControl(aID, aBox), fGetter(std::move(aGetter)), fSetter(std::move(aSetter)) {}

TTransferControlCheckBox::TTransferControlCheckBox(int aID, QCheckBox* aBox, long long aUncheckedVal,
                                                   long long aCheckedVal, TGetter<long long> aGetter,
                                                   TSetter<long long> aSetter)
    : TTransferControl(aID, aBox),
      fValueGetter(std::move(aGetter)),
      fValueSetter(std::move(aSetter)),
      fUncheckedEnumValue(aUncheckedVal),
      fCheckedEnumValue(aCheckedVal) {}

bool TTransferControlCheckBox::ValueOn() const {
  return fValueGetter ? fValueGetter() == fCheckedEnumValue : fGetter ? fGetter() : false;
}

void TTransferControlCheckBox::DoStoreVariable() {
  if (!fEnableStore) return;
  const bool v = ValueOn();
  CheckBoxSetCheckedNoEvent(static_cast<QCheckBox*>(fControl.data()), v != HasOption(tcoInvert));
  ShowDefault(v ? 1.0 : 0.0, 0.1);
}

void TTransferControlCheckBox::RestoreDefault() {
  if (fSetter) fSetter(std::fabs(fDefaultVal) >= 1e-9);
  if (fValueSetter) fValueSetter(std::llround(fDefaultVal));
}

bool TTransferControlCheckBox::DoRestoreVariable() {
  fChanged = false;
  if (!fEnableRestore || !Showing()) return true;
  const bool v = static_cast<QCheckBox*>(fControl.data())->isChecked() != HasOption(tcoInvert);
  if (fValueGetter) {
    // The box says which of its two values the variable holds (a value of neither becomes the unchecked one).
    const long long before = fValueGetter();
    const long long want = v ? fCheckedEnumValue : fUncheckedEnumValue;
    if (want != before && fValueSetter) fValueSetter(want);
    fChanged = fValueGetter() != before;
    return true;
  }
  if (v != fGetter()) {
    fChanged = true;
    if (fSetter) fSetter(v);
  }
  return true;
}

// ---- Combo box ----

TTransferControlComboBox::TTransferControlComboBox(int aID, QComboBox* aCombo, TGetter<int> aGetter,
                                                   TSetter<int> aSetter, TTransferControlOptions aOptions)
    : TTransferControl(aID, aCombo), fGetter(std::move(aGetter)), fSetter(std::move(aSetter)) {
  fOptions = aOptions;
}

TTransferControlComboBox::TTransferControlComboBox(int aID, QComboBox* aCombo, TGetter<std::string> aGetter,
                                                   TSetter<std::string> aSetter, TTransferControlOptions aOptions)
    : TTransferControl(aID, aCombo), fTextGetter(std::move(aGetter)), fTextSetter(std::move(aSetter)), fIsText(true) {
  fOptions = aOptions;
}

void TTransferControlComboBox::DoStoreVariable() {
  if (!fEnableStore) return;
  auto* combo = static_cast<QComboBox*>(fControl.data());
  if (fTextGetter) {
    const QString text = TransferQString(fTextGetter());
    const int at = HasOption(tcoUseItemPointer) ? combo->findData(text) : combo->findText(text, Qt::MatchFixedString);
    if (at >= 0) ComboBoxSetItemIndexNoEvent(combo, at);
    else if (combo->isEditable()) ComboBoxSetTextNoEvent(combo, text);
    return;  // a list-only combo box keeps its choice
  }
  const int value = fGetter();
  // A value no item stands for (0 and below by position) shows no choice. Items are matched by their whole value,
  // not by its low bits at the variable's width: a byte holding 44 would otherwise show the item carrying 300.
  ComboBoxSetItemIndexNoEvent(combo, HasOption(tcoUseItemPointer) ? combo->findData(value) : value - 1);
}

bool TTransferControlComboBox::DoCheckEntry() {
  const auto* combo = static_cast<QComboBox*>(fControl.data());
  // Nothing chosen is refused, not read back as valid: the dialogs rely on OK staying open until the user chooses
  // (a stored value that no item stands for would otherwise close the dialog over a choice never made).
  const bool ok = combo->currentIndex() >= 0 || (fTextGetter && combo->isEditable());
  fMessage = ok ? std::string() : T("UiNoItemChosen");
  return ok;
}

bool TTransferControlComboBox::DoRestoreVariable() {
  fChanged = false;
  if (!fEnableRestore) return true;
  auto* combo = static_cast<QComboBox*>(fControl.data());
  // A drop-down bound to a string gives what was typed in it even while it is not showing.
  if (!Showing()) return fTextGetter && combo->isEditable() ? RestoreText() : true;
  if (!CheckEntry()) return false;
  if (fTextGetter) return RestoreText();
  int v = combo->currentIndex() + 1;
  if (HasOption(tcoUseItemPointer)) {
    if (HasOption(tcoNoNilObject)) {
      // An item for "nothing" (data 0) stands for the first item below it with a value; none below: no choice.
      int i = combo->currentIndex();
      while (i < combo->count() && combo->itemData(i).toInt() == 0) ++i;
      if (i >= combo->count()) {
        fMessage = T("UiNoItemChosen");
        return false;
      }
      if (i != combo->currentIndex()) ComboBoxSetItemIndexNoEvent(combo, i);
    }
    bool isInt = false;
    v = combo->currentData().toInt(&isInt);
    // An item carrying no number writes nothing, and a choice never holds the dialog open.
    if (!isInt) return true;
  }
  if (v != fGetter()) {
    fChanged = true;
    if (fSetter) fSetter(v);
  }
  return true;
}

void TTransferControlComboBox::RestoreDefault() {
  if (fTextGetter) return;
  if (const auto v = DefaultWhole(INT_MIN, INT_MAX); v && fSetter) fSetter(static_cast<int>(*v));
}

TTransferMemValue TTransferControlComboBox::GetRandomValue() const {
  if (fTextGetter) return {};
  return static_cast<double>(RandomWhole(INT_MIN, INT_MAX));
}

bool TTransferControlComboBox::RestoreText() {
  const auto* combo = static_cast<QComboBox*>(fControl.data());
  const QString text = HasOption(tcoUseItemPointer) && combo->currentIndex() >= 0 ? combo->currentData().toString()
                                                                                  : combo->currentText();
  const std::string v = text.toStdString();
  if (v != fTextGetter()) {
    fChanged = true;
    if (fTextSetter) fTextSetter(v);
  }
  return true;
}

// ---- Label ----

TTransferControlLabel::TTransferControlLabel(int aID, QLabel* aLabel, TGetter<std::string> aGetter)
    : TTransferControl(aID, aLabel), fGetter(std::move(aGetter)) {}

TTransferControlLabel::TTransferControlLabel(int aID, QLabel* aLabel, const TValueFormat& aFormat,
                                             TGetter<double> aGetter, TTransferControlOptions aOptions)
    : TTransferControl(aID, aLabel), fFormat(aFormat), fNumberGetter(std::move(aGetter)) {
  SetOptions(aOptions);
}

void TTransferControlLabel::OptionsChanged() {
  fFormat.NAValue = HasOption(tcoNAValue);
  fFormat.Money = HasOption(tcoMoney);
}

void TTransferControlLabel::DoStoreVariable() {
  if (!fEnableStore) return;
  std::string text = fNumberGetter ? ValueText(fNumberGetter(), fFormat) : fGetter ? fGetter() : std::string();
  // A whole number wider than the label's characters is cut and led by an asterisk, as a table cell shows it.
  if (const int width = fNCar > 0 ? fNCar : fFormat.NCar;
      fNumberGetter && fFormat.Kind == tValueKind::vkInteger && width > 0 && text != "N/A") {
    const double v = std::clamp(std::round(fNumberGetter()), -2147483648.0, 2147483647.0);
    text = TrimSpaces(IntStr(static_cast<int32_t>(v), static_cast<uint8_t>(std::min(width, 255))));
  }
  // A text keeps to the width its caller gave, where a label's text is otherwise shown whole: the one label given
  // one (a plot definition's title, 80 characters) relies on it to keep its dialog within the screen when the
  // variant's comment is long.
  if (!fNumberGetter && fNCar > 0) text.resize(Utf8PrefixBytes(text, static_cast<size_t>(fNCar)));
  static_cast<QLabel*>(fControl.data())->setText(TransferQString(text));
}

bool TTransferControlLabel::DoRestoreVariable() {
  fChanged = false;
  return true;
}

// ---- Radio group ----

TTransferControlRadioGroup::TTransferControlRadioGroup(int aID, QWidget* aFrame, QButtonGroup* aGroup,
                                                       TGetter<int> aGetter, TSetter<int> aSetter)
    : TTransferControl(aID, aFrame), fGroup(aGroup), fGetter(std::move(aGetter)), fSetter(std::move(aSetter)) {}

void TTransferControlRadioGroup::DoStoreVariable() {
  if (!fEnableStore) return;
  const int value = fGetter();
  const QList<QAbstractButton*> buttons = fGroup->buttons();
  // By the buttons' ids, or by position: the first button for 1 (a value past the buttons shows none). Ids are
  // matched whole, as a combo box's items are, never by their low bits at the variable's width.
  QAbstractButton* chosen = HasOption(tcoUseItemPointer) ? fGroup->button(value)
                            : value >= 1 && value <= buttons.size() ? buttons[value - 1]
                                                                    : nullptr;
  RadioGroupSetItemIndexNoEvent(fGroup, chosen == nullptr ? -1 : static_cast<int>(buttons.indexOf(chosen)));
}

bool TTransferControlRadioGroup::DoCheckEntry() {
  // As a combo box: no button checked keeps OK refused until the user chooses (rather than writing 0 unasked).
  const bool ok = fGroup->checkedButton() != nullptr;
  fMessage = ok ? std::string() : T("UiNoItemChosen");
  return ok;
}

bool TTransferControlRadioGroup::DoRestoreVariable() {
  fChanged = false;
  if (!fEnableRestore || !Showing()) return true;
  if (!CheckEntry()) return false;
  const int v = HasOption(tcoUseItemPointer) ? fGroup->checkedId()
                                             : static_cast<int>(fGroup->buttons().indexOf(fGroup->checkedButton())) + 1;
  if (v != fGetter()) {
    fChanged = true;
    if (fSetter) fSetter(v);
  }
  return true;
}

void TTransferControlRadioGroup::RestoreDefault() {
  if (const auto v = DefaultWhole(INT_MIN, INT_MAX); v && fSetter) fSetter(static_cast<int>(*v));
}

TTransferMemValue TTransferControlRadioGroup::GetRandomValue() const {
  return static_cast<double>(RandomWhole(INT_MIN, INT_MAX));
}

// ---- Radio button ----

TTransferControlRadioButton::TTransferControlRadioButton(int aID, QRadioButton* aButton, long long aCheckedValue,
                                                         TGetter<long long> aGetter, TSetter<long long> aSetter)
    : TTransferControl(aID, aButton), fCheckedValue(aCheckedValue), fGetter(std::move(aGetter)),
      fSetter(std::move(aSetter)) {}

bool TTransferControlRadioButton::On() const {
  const long long v = fGetter();
  if (HasOption(tcoModifyBit)) return fBit < 64 && ((static_cast<unsigned long long>(v) >> fBit) & 1u) != 0;
  return v == fCheckedValue;
}

void TTransferControlRadioButton::DoStoreVariable() {
  if (!fEnableStore) return;
  RadioButtonSetCheckedNoEvent(static_cast<QRadioButton*>(fControl.data()), On() != HasOption(tcoInvert));
}

bool TTransferControlRadioButton::DoRestoreVariable() {
  fChanged = false;
  if (!fEnableRestore || !Showing()) return true;
  const bool checked = static_cast<QRadioButton*>(fControl.data())->isChecked();
  const long long current = fGetter();
  long long v = current;
  if (HasOption(tcoModifyBit)) {
    // A checked button says the bit (its negation under tcoInvert); an unchecked one says nothing.
    if (!checked || fBit >= 64) return true;
    const unsigned long long mask = 1ull << fBit;
    const auto u = static_cast<unsigned long long>(current);
    v = static_cast<long long>(HasOption(tcoInvert) ? u & ~mask : u | mask);
  } else {
    if (checked == HasOption(tcoInvert)) return true;  // off
    v = fCheckedValue;
  }
  if (v == current) return true;
  fChanged = true;
  if (fSetter) fSetter(v);
  return true;
}

TTransferMemValue TTransferControlRadioButton::GetKindValue() const {
  return fGetter ? TTransferMemValue{fGetter()} : TTransferMemValue{};
}
void TTransferControlRadioButton::SetKindValue(const TTransferMemValue& aValue) {
  if (const auto* v = std::get_if<long long>(&aValue); v && fSetter) fSetter(*v);
}

void TTransferControlRadioButton::RestoreDefault() {
  if (const auto v = DefaultWhole(fKindMin, fKindMax); v && fSetter) fSetter(*v);
}

TTransferMemValue TTransferControlRadioButton::GetRandomValue() const {
  return static_cast<double>(RandomWhole(std::max<long long>(fKindMin, INT_MIN), std::min<long long>(fKindMax, INT_MAX)));
}

// ---- Track bar ----

TTransferControlTrackBar::TTransferControlTrackBar(int aID, QSlider* aSlider, TGetter<int> aGetter,
                                                   TSetter<int> aSetter)
    : TTransferControl(aID, aSlider), fGetter(std::move(aGetter)), fSetter(std::move(aSetter)) {}

void TTransferControlTrackBar::DoStoreVariable() {
  if (!fEnableStore) return;
  TrackBarSetPositionNoEvent(static_cast<QSlider*>(fControl.data()), fGetter());
}

bool TTransferControlTrackBar::DoRestoreVariable() {
  fChanged = false;
  if (!fEnableRestore || !Showing()) return true;
  const int v = static_cast<QSlider*>(fControl.data())->value();
  if (v != fGetter()) {
    fChanged = true;
    if (fSetter) fSetter(v);
  }
  return true;
}

void TTransferControlTrackBar::RestoreDefault() {
  const auto* slider = static_cast<const QSlider*>(fControl.data());
  if (slider == nullptr) return;  // its range is gone with it
  if (const auto v = DefaultWhole(slider->minimum(), slider->maximum()); v && fSetter) fSetter(static_cast<int>(*v));
}

TTransferMemValue TTransferControlTrackBar::GetRandomValue() const {
  const auto* slider = static_cast<const QSlider*>(fControl.data());
  if (slider == nullptr) return {};
  // The slider's last position counts too: a range of 0 .. 10 has eleven of them.
  return static_cast<double>(RandomWhole(slider->minimum(), static_cast<long long>(slider->maximum()) + 1));
}

// ---- Date and time ----

namespace {

TTransferControlDateTime::tPickerPart TransferPickerPart(const QDateTimeEdit* aEdit) {
  using tPart = TTransferControlDateTime::tPickerPart;
  if (qobject_cast<const QTimeEdit*>(aEdit) != nullptr) return tPart::ppTime;
  if (qobject_cast<const QDateEdit*>(aEdit) != nullptr) return tPart::ppDate;
  return tPart::ppDateTime;
}

}  // namespace

TTransferControlDateTime::TTransferControlDateTime(int aID, QDateTimeEdit* aEdit, TGetter<TDate> aGetter,
                                                   TSetter<TDate> aSetter)
    : TTransferControl(aID, aEdit), fGetter(std::move(aGetter)), fSetter(std::move(aSetter)),
      fPart(TransferPickerPart(aEdit)) {}

void TTransferControlDateTime::DoStoreVariable() {
  if (!fEnableStore) return;
  auto* edit = static_cast<QDateTimeEdit*>(fControl.data());
  const TDate d = fGetter();
  DatePickerSetDateNoEvent(edit, d);
  if (fDefaultCtrl != nullptr) {
    const TDate& def = fDefaultDate;
    const bool sameDay = d.Year == def.Year && d.Month == def.Month && d.Day == def.Day;
    const bool sameTime = d.Hour == def.Hour && d.Minute == def.Minute && d.Second == def.Second;
    CheckBoxSetCheckedNoEvent(fDefaultCtrl, fPart == tPickerPart::ppDate   ? sameDay
                                            : fPart == tPickerPart::ppTime ? sameTime
                                                                           : sameDay && sameTime);
  }
}

TTransferControlDateTime* TTransferControlDateTime::SetParams(const TDate& aMin, const TDate& aMax) {
  TDate lo = TDateValid(aMin) ? aMin : kDefaultDate;
  TDate hi = TDateValid(aMax) ? aMax : kLatestDate;
  lo.Hour = lo.Minute = lo.Second = 0;
  hi.Hour = 23;
  hi.Minute = hi.Second = 59;
  auto* edit = static_cast<QDateTimeEdit*>(fControl.data());
  if (CompareTDate(lo, hi) > 0 || edit == nullptr) return this;
  // A value moved into the new limits is the program's doing, not the user's.
  const QSignalBlocker block(edit);
  edit->setDateTimeRange(QDateTime(QDate(FullYear(lo.Year), lo.Month, lo.Day), QTime(0, 0, 0)),
                         QDateTime(QDate(FullYear(hi.Year), hi.Month, hi.Day), QTime(23, 59, 59)));
  return this;
}

void TTransferControlDateTime::RestoreDefault() {
  if (fSetter) fSetter(fDefaultDate);
}

bool TTransferControlDateTime::DoRestoreVariable() {
  fChanged = false;
  if (!fEnableRestore || !Showing()) return true;
  const QDateTime t = static_cast<QDateTimeEdit*>(fControl.data())->dateTime();
  const TDate was = fGetter();
  // A date-only picker replaces the day and keeps the time of day; a time-only one the other way round.
  TDate v = MakeTDate(t.date().year(), t.date().month(), t.date().day(), t.time().hour(), t.time().minute(),
                      t.time().second());
  if (fPart == tPickerPart::ppDate) {
    v.Hour = was.Hour;
    v.Minute = was.Minute;
    v.Second = was.Second;
  } else if (fPart == tPickerPart::ppTime) {
    v.Year = was.Year;
    v.Month = was.Month;
    v.Day = was.Day;
  }
  if (!(v == fGetter())) {
    fChanged = true;
    if (fSetter) fSetter(v);
  }
  return true;
}

// ---- The remembered value ----

void TTransferControl::StoreValue() { fMem = GetKindValue(); }

void TTransferControl::RestoreValue() {
  if (HasStoredValue()) SetKindValue(fMem);
}

bool TTransferControl::ValueToGiveBack() const {
  if (!HasStoredValue()) return false;
  if (const auto* v = std::get_if<double>(&fMem); v != nullptr && !std::isfinite(*v)) return false;
  return !(GetKindValue() == fMem);
}

bool TTransferControl::ModifValue() const {
  if (!HasStoredValue()) return false;
  const TTransferMemValue now = GetKindValue();
  if (now.index() != fMem.index()) return false;
  constexpr double kEps = 1e-9;
  if (const auto* m = std::get_if<long long>(&fMem)) {
    // Both come from numbers of at most 32 bits: the difference of two long longs cannot overflow.
    const long long d = std::get<long long>(now) - *m;
    return static_cast<double>(d < 0 ? -d : d) > fModifTolerance + kEps;
  }
  if (const auto* m = std::get_if<double>(&fMem)) {
    const double v = std::get<double>(now);
    if (std::isnan(*m) || std::isnan(v)) return std::isnan(*m) != std::isnan(v);
    return std::fabs(*m - v) > fModifTolerance + kEps;
  }
  return !(now == fMem);
}

TTransferMemValue TTransferControlEdit::GetKindValue() const {
  if (fDateVar != nullptr) return *fDateVar;
  const bool any = fGetter || (fArrayIndex >= 0 && fArrayGetter) || fVarGetter;
  return any ? MakeRealValue(ReadValue()) : TTransferMemValue{};
}
void TTransferControlEdit::SetKindValue(const TTransferMemValue& aValue) {
  if (const auto* d = std::get_if<TDate>(&aValue); d != nullptr && fDateVar != nullptr) *fDateVar = *d;
  if (const auto* v = std::get_if<double>(&aValue)) WriteValue(*v);
}

TTransferMemValue TTransferControlEditString::GetKindValue() const {
  return fGetter ? fGetter() : TTransferMemValue{};
}
void TTransferControlEditString::SetKindValue(const TTransferMemValue& aValue) {
  if (const auto* v = std::get_if<std::string>(&aValue); v && fSetter) fSetter(*v);
}

TTransferMemValue TTransferControlCheckBox::GetKindValue() const {
  if (fValueGetter) return fValueGetter();
  return fGetter ? fGetter() : TTransferMemValue{};
}
void TTransferControlCheckBox::SetKindValue(const TTransferMemValue& aValue) {
  if (const auto* n = std::get_if<long long>(&aValue); n && fValueSetter) fValueSetter(*n);
  if (const auto* v = std::get_if<bool>(&aValue); v && fSetter) fSetter(*v);
}

TTransferMemValue TTransferControlComboBox::GetKindValue() const {
  if (fTextGetter) return fTextGetter();
  return fGetter ? TTransferMemValue{static_cast<long long>(fGetter())} : TTransferMemValue{};
}
void TTransferControlComboBox::SetKindValue(const TTransferMemValue& aValue) {
  if (const auto* v = std::get_if<long long>(&aValue); v && fSetter) fSetter(static_cast<int>(*v));
  if (const auto* t = std::get_if<std::string>(&aValue); t && fTextSetter) fTextSetter(*t);
}

TTransferMemValue TTransferControlLabel::GetKindValue() const {
  if (fNumberGetter) return fNumberGetter();
  return fGetter ? fGetter() : TTransferMemValue{};
}

TTransferMemValue TTransferControlRadioGroup::GetKindValue() const {
  return fGetter ? TTransferMemValue{static_cast<long long>(fGetter())} : TTransferMemValue{};
}
void TTransferControlRadioGroup::SetKindValue(const TTransferMemValue& aValue) {
  if (const auto* v = std::get_if<long long>(&aValue); v && fSetter) fSetter(static_cast<int>(*v));
}

TTransferMemValue TTransferControlTrackBar::GetKindValue() const {
  return fGetter ? TTransferMemValue{static_cast<long long>(fGetter())} : TTransferMemValue{};
}
void TTransferControlTrackBar::SetKindValue(const TTransferMemValue& aValue) {
  if (const auto* v = std::get_if<long long>(&aValue); v && fSetter) fSetter(static_cast<int>(*v));
}

TTransferMemValue TTransferControlDateTime::GetKindValue() const { return fGetter ? fGetter() : TTransferMemValue{}; }
void TTransferControlDateTime::SetKindValue(const TTransferMemValue& aValue) {
  if (const auto* v = std::get_if<TDate>(&aValue); v && fSetter) fSetter(*v);
}

// ---- Binding a variable by its address ----

const char* VarKindName(const TVarRef& aVar) {
  static constexpr const char* kNames[] = {"None",    "Boolean", "Byte", "ShortInt", "Word",   "SmallInt",   "Cardinal",
                                           "Integer", "Single",  "Real", "String",   "Date", "Enumeration"};
  static_assert(std::size(kNames) == std::variant_size_v<TVarRef>);
  return kNames[aVar.index()];
}

void SingleKindLimits(TValueFormat& aFormat) {
  const double big = static_cast<double>(std::numeric_limits<float>::max()) * std::fabs(aFormat.Multiplier);
  aFormat.KindMin = -big;
  aFormat.KindMax = big;
  if (!aFormat.HasRange()) {
    aFormat.ValMin = -big;
    aFormat.ValMax = big;
  } else {
    aFormat.ValMin = std::max(aFormat.ValMin, -big);
    aFormat.ValMax = std::min(aFormat.ValMax, big);
  }
}

namespace {

const void* TransferVarAddress(const TVarRef& aVar) {
  return std::visit(
      [](const auto& p) -> const void* {
        using P = std::decay_t<decltype(p)>;
        if constexpr (std::is_same_v<P, TEnumVarRef>) return p.Var;
        else if constexpr (std::is_pointer_v<P>) return p;
        else return nullptr;
      },
      aVar);
}

// A whole-number variable (an enumeration's too) as a long long, and what its type holds. Every whole type is taken,
// a signed byte and an unsigned 32-bit count as well as the byte, word, small and long integers: the model holds
// counts and codes in each of them, and each is read, limited and written by its own type's range, so none of them
// needs a binding of its own nor is refused. Written, a number the type cannot hold is dropped, never wrapped; aBits reads and writes the bits as they are instead (a bit's binding:
// the sign bit of a signed type is one bit like the others).
struct TTransferWhole {
  TGetter<long long> Get;
  TSetter<long long> Set;
  long long Min = 0, Max = 0;
};

std::optional<TTransferWhole> TransferWholeAccess(const TVarRef& aVar, bool aBits = false) {
  return std::visit(
      [aBits](const auto& p) -> std::optional<TTransferWhole> {
        using P = std::decay_t<decltype(p)>;
        if constexpr (std::is_same_v<P, TEnumVarRef>) {
          TEnumVarRef e = p;
          return TTransferWhole{[e] { return e.Get(e.Var); },
                                [e, aBits](long long v) { e.Set(e.Var, aBits ? v : std::clamp(v, e.Min, e.Max)); },
                                e.Min, e.Max};
        } else if constexpr (std::is_pointer_v<P>) {
          using T = std::remove_pointer_t<P>;
          if constexpr (std::is_integral_v<T> && !std::is_same_v<T, bool>) {
            using U = std::make_unsigned_t<T>;
            using L = std::numeric_limits<T>;
            T* var = p;
            if (aBits)
              return TTransferWhole{[var] { return static_cast<long long>(static_cast<U>(*var)); },
                                    [var](long long v) { *var = static_cast<T>(static_cast<U>(v)); },
                                    static_cast<long long>(L::min()), static_cast<long long>(L::max())};
            // A value beyond the type's range is limited to it, never wrapped.
            return TTransferWhole{[var] { return static_cast<long long>(*var); },
                                  [var](long long v) {
                                    *var = static_cast<T>(std::clamp(v, static_cast<long long>(L::min()),
                                                                     static_cast<long long>(L::max())));
                                  },
                                  static_cast<long long>(L::min()), static_cast<long long>(L::max())};
          } else {
            return std::nullopt;
          }
        } else {
          return std::nullopt;
        }
      },
      aVar);
}

// A whole number carried as an int (the combo boxes, groups and sliders): the type's values beyond an int's are
// shown as the nearest an int holds.
TGetter<int> TransferIntGetter(TGetter<long long> aGet) {
  return [g = std::move(aGet)] {
    return static_cast<int>(std::clamp<long long>(g(), std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
  };
}

// A choice's value (a combo box's item, a group's button) as the variable takes it: limited to the variable's
// range, which the setter does, and never below -2147483647, so that its opposite is a whole number too.
TSetter<int> TransferChoiceSetter(TSetter<long long> aSet) {
  return [s = std::move(aSet)](int v) { s(std::max(v, -std::numeric_limits<int>::max())); };
}

template <typename T>
T* TransferVarOf(const TVarRef& aVar) {
  const auto* p = std::get_if<T*>(&aVar);
  return p == nullptr ? nullptr : *p;
}

}  // namespace

TTransferControl* TTransferControl::BindVarRef(const TVarRef& aVar) {
  if (!BindVar(aVar)) {
    WriteLogMsg(std::string(ClassName()) + ", unhandled variable type : " + VarKindName(aVar), ClassName(), "SetVar",
                ltWarn);
    return this;
  }
  fVarRef = aVar;
  fVarPtr = TransferVarAddress(aVar);
  fMem = {};
  return this;
}

TTransferControl* TTransferControl::SetEnumVar(void* aVar) {
  if (aVar == nullptr) return this;
  if (std::holds_alternative<std::monostate>(fVarRef)) {
    // Through a getter and a setter: they stay, the binding answers to the new address.
    fVarPtr = aVar;
    fMem = {};
    return this;
  }
  const TVarRef moved = std::visit(
      [aVar](const auto& p) -> TVarRef {
        using P = std::decay_t<decltype(p)>;
        if constexpr (std::is_same_v<P, TEnumVarRef>) {
          TEnumVarRef e = p;
          e.Var = aVar;
          return e;
        } else if constexpr (std::is_pointer_v<P>) {
          return static_cast<P>(aVar);
        } else {
          return {};
        }
      },
      fVarRef);
  return BindVarRef(moved);
}

bool TTransferControlEdit::BindVar(const TVarRef& aVar) {
  TGetter<double> get;
  TSetter<double> set;
  // A variable of another kind starts with its kind's whole range: the limits given were the other kind's.
  const auto takeKind = [this](tValueKind aKind, double aMin, double aMax) {
    if (fFormat.Kind != aKind || fFormat.KindMin != aMin || fFormat.KindMax != aMax) fFormat.ValMin = fFormat.ValMax = 0.0;
    fFormat.Kind = aKind;
    fFormat.KindMin = aMin;
    fFormat.KindMax = aMax;
  };
  if (auto w = TransferWholeAccess(aVar)) {
    fDateVar = nullptr;
    get = [g = w->Get] { return static_cast<double>(g()); };
    set = [s = w->Set](double v) {
      if (std::isfinite(v) && std::fabs(v) < 9.2e18) s(std::llround(v));
    };
    takeKind(tValueKind::vkInteger, static_cast<double>(w->Min), static_cast<double>(w->Max));
    const bool ranged = fFormat.HasRange();
    fFormat.ValMin = ranged ? std::clamp(fFormat.ValMin, fFormat.KindMin, fFormat.KindMax) : fFormat.KindMin;
    fFormat.ValMax = ranged ? std::clamp(fFormat.ValMax, fFormat.KindMin, fFormat.KindMax) : fFormat.KindMax;
    // "N/A" stands for -9999, which a type without it would wrap into another number; a word's is 9999. A byte
    // holds neither: it has no "N/A".
    fFormat.NotAvailable = w->Min == 0 && w->Max == 65535 ? -kNAValue : kNAValue;
    if (w->Min > fFormat.NotAvailable || w->Max < fFormat.NotAvailable)
      fOptions = static_cast<TTransferControlOptions>(fOptions & ~tcoNAValue);
    OptionsChanged();
    if (fFormat.NCar > 0 && Edit() != nullptr) Edit()->setMaxLength(TransferEditMaxLength(fFormat, fFormat.NCar));
  } else if (float* f = TransferVarOf<float>(aVar)) {
    get = [f] { return static_cast<double>(*f); };
    set = [f](double v) { *f = static_cast<float>(v); };
    const double big = static_cast<double>(std::numeric_limits<float>::max()) * std::fabs(fFormat.Multiplier);
    takeKind(tValueKind::vkReal, -big, big);
    SingleKindLimits(fFormat);
  } else if (double* d = TransferVarOf<double>(aVar)) {
    get = [d] { return *d; };
    set = [d](double v) { *d = v; };
    takeKind(tValueKind::vkReal, -1.79e308, 1.79e308);
  } else if (TDate* date = TransferVarOf<TDate>(aVar)) {
    fGetter = {};
    fSetter = {};
    fVarGetter = {};
    fVarSetter = {};
    fDateVar = date;
    ApplyEntryValidator();  // a date's slashes and blanks are typed too
    return true;
  } else {
    return false;
  }
  // The address takes over from a getter and a setter; an array's element, when one is named, still comes first.
  fDateVar = nullptr;
  fGetter = {};
  fSetter = {};
  fVarGetter = std::move(get);
  fVarSetter = std::move(set);
  return true;
}

bool TTransferControlEditString::BindVar(const TVarRef& aVar) {
  std::string* t = TransferVarOf<std::string>(aVar);
  if (t == nullptr) return false;
  fGetter = [t] { return *t; };
  fSetter = [t](std::string v) { *t = std::move(v); };
  return true;
}

bool TTransferControlCheckBox::BindVar(const TVarRef& aVar) {
  if (bool* b = TransferVarOf<bool>(aVar)) {
    fGetter = [b] { return *b; };
    fSetter = [b](bool v) { *b = v; };
    fValueGetter = {};
    fValueSetter = {};
    return true;
  }
  if (HasOption(tcoModifyBit)) {
    auto w = TransferWholeAccess(aVar, true);
    if (!w || fBit >= 64) return false;
    const unsigned long long mask = 1ULL << fBit;
    fGetter = [g = w->Get, mask] { return (static_cast<unsigned long long>(g()) & mask) != 0; };
    fSetter = [g = w->Get, s = w->Set, mask](bool v) {
      const auto now = static_cast<unsigned long long>(g());
      s(static_cast<long long>(v ? now | mask : now & ~mask));
    };
    fValueGetter = {};
    fValueSetter = {};
    return true;
  }
  auto w = TransferWholeAccess(aVar);
  if (!w) return false;
  if (std::holds_alternative<TEnumVarRef>(aVar)) {
    // An enumeration's two values: a value of neither shows the box off and is left as it is until the user
    // ticks or unticks the box.
    fGetter = [g = w->Get, on = fCheckedEnumValue] { return g() == on; };
    fSetter = [s = w->Set, on = fCheckedEnumValue, off = fUncheckedEnumValue](bool v) { s(v ? on : off); };
    fValueGetter = {};
    fValueSetter = {};
    return true;
  }
  // Two values of a whole number: the one shown is written, limited to what the type holds; none given, 0 and 1.
  if (fCheckedEnumValue == fUncheckedEnumValue) SetEnumValues(0, 1);
  fValueGetter = w->Get;
  fValueSetter = [s = w->Set, lo = w->Min, hi = w->Max](long long v) { s(std::clamp(v, lo, hi)); };
  fGetter = {};
  fSetter = {};
  return true;
}

bool TTransferControlComboBox::BindVar(const TVarRef& aVar) {
  if (std::string* t = TransferVarOf<std::string>(aVar)) {
    fTextGetter = [t] { return *t; };
    fTextSetter = [t](std::string v) { *t = std::move(v); };
    fGetter = {};
    fSetter = {};
    fIsText = true;
    return true;
  }
  if (bool* b = TransferVarOf<bool>(aVar)) {
    // By position: false is the first item (1), true the second (2).
    fGetter = [b] { return *b ? 2 : 1; };
    fSetter = [b](int v) { *b = v == 2; };
  } else if (auto w = TransferWholeAccess(aVar)) {
    fGetter = TransferIntGetter(w->Get);
    fSetter = TransferChoiceSetter(w->Set);
  } else {
    return false;
  }
  fTextGetter = {};
  fTextSetter = {};
  fIsText = false;
  return true;
}

bool TTransferControlLabel::BindVar(const TVarRef& aVar) {
  if (std::string* t = TransferVarOf<std::string>(aVar)) {
    fGetter = [t] { return *t; };
    fNumberGetter = {};
    return true;
  }
  if (auto w = TransferWholeAccess(aVar)) {
    fNumberGetter = [g = w->Get] { return static_cast<double>(g()); };
    fFormat.Kind = tValueKind::vkInteger;
  } else if (float* f = TransferVarOf<float>(aVar)) {
    fNumberGetter = [f] { return static_cast<double>(*f); };
  } else if (double* d = TransferVarOf<double>(aVar)) {
    fNumberGetter = [d] { return *d; };
  } else {
    return false;
  }
  fGetter = {};
  return true;
}

bool TTransferControlRadioGroup::BindVar(const TVarRef& aVar) {
  if (bool* b = TransferVarOf<bool>(aVar)) {
    fGetter = [b] { return *b ? 2 : 1; };
    fSetter = [b](int v) { *b = v == 2; };
    return true;
  }
  auto w = TransferWholeAccess(aVar);
  if (!w) return false;
  fGetter = TransferIntGetter(w->Get);
  fSetter = TransferChoiceSetter(w->Set);
  return true;
}

bool TTransferControlRadioButton::BindVar(const TVarRef& aVar) {
  if (bool* b = TransferVarOf<bool>(aVar)) {
    fGetter = [b] { return *b ? 1LL : 0LL; };
    fSetter = [b](long long v) { *b = v != 0; };
    return true;
  }
  // One bit reads and writes the number's bits as they are.
  auto w = TransferWholeAccess(aVar, HasOption(tcoModifyBit));
  if (!w) return false;
  fGetter = w->Get;
  fSetter = w->Set;
  SetKindRange(w->Min, w->Max);
  return true;
}

bool TTransferControlTrackBar::BindVar(const TVarRef& aVar) {
  auto w = TransferWholeAccess(aVar);
  if (!w) return false;
  fGetter = TransferIntGetter(w->Get);
  fSetter = [s = w->Set](int v) { s(v); };
  // The slider offers only what the type holds.
  auto* slider = static_cast<QSlider*>(fControl.data());
  if (slider == nullptr) return true;
  const auto toInt = [](long long v) {
    return static_cast<int>(std::clamp<long long>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
  };
  slider->setRange(std::max(slider->minimum(), toInt(w->Min)), std::min(slider->maximum(), toInt(w->Max)));
  return true;
}

bool TTransferControlDateTime::BindVar(const TVarRef& aVar) {
  TDate* d = TransferVarOf<TDate>(aVar);
  if (d == nullptr) return false;
  fGetter = [d] { return *d; };
  fSetter = [d](TDate v) { *d = v; };
  return true;
}

// ---- Getters and setters given later ----

TTransferControlEditString* TTransferControlEditString::SetAccessors(TGetter<std::string> aGetter,
                                                                     TSetter<std::string> aSetter) {
  fGetter = std::move(aGetter);
  fSetter = std::move(aSetter);
  DropVar();
  return this;
}

TTransferControlCheckBox* TTransferControlCheckBox::SetAccessors(TGetter<bool> aGetter, TSetter<bool> aSetter) {
  fGetter = std::move(aGetter);
  fSetter = std::move(aSetter);
  fValueGetter = {};
  fValueSetter = {};
  DropVar();
  return this;
}

TTransferControlComboBox* TTransferControlComboBox::SetAccessors(TGetter<int> aGetter, TSetter<int> aSetter) {
  fGetter = std::move(aGetter);
  fSetter = std::move(aSetter);
  fTextGetter = {};
  fTextSetter = {};
  fIsText = false;
  DropVar();
  return this;
}

TTransferControlComboBox* TTransferControlComboBox::SetAccessors(TGetter<std::string> aGetter,
                                                                 TSetter<std::string> aSetter) {
  fTextGetter = std::move(aGetter);
  fTextSetter = std::move(aSetter);
  fGetter = {};
  fSetter = {};
  fIsText = true;
  DropVar();
  return this;
}

TTransferControlLabel* TTransferControlLabel::SetAccessors(TGetter<std::string> aGetter) {
  fGetter = std::move(aGetter);
  fNumberGetter = {};
  DropVar();
  return this;
}

TTransferControlLabel* TTransferControlLabel::SetAccessors(TGetter<double> aGetter) {
  fNumberGetter = std::move(aGetter);
  fGetter = {};
  DropVar();
  return this;
}

TTransferControlRadioGroup* TTransferControlRadioGroup::SetAccessors(TGetter<int> aGetter, TSetter<int> aSetter) {
  fGetter = std::move(aGetter);
  fSetter = std::move(aSetter);
  DropVar();
  return this;
}

TTransferControlRadioButton* TTransferControlRadioButton::SetAccessors(TGetter<long long> aGetter,
                                                                       TSetter<long long> aSetter) {
  fGetter = std::move(aGetter);
  fSetter = std::move(aSetter);
  DropVar();
  return this;
}

TTransferControlTrackBar* TTransferControlTrackBar::SetAccessors(TGetter<int> aGetter, TSetter<int> aSetter) {
  fGetter = std::move(aGetter);
  fSetter = std::move(aSetter);
  DropVar();
  return this;
}

TTransferControlDateTime* TTransferControlDateTime::SetAccessors(TGetter<TDate> aGetter, TSetter<TDate> aSetter) {
  fGetter = std::move(aGetter);
  fSetter = std::move(aSetter);
  DropVar();
  return this;
}

}  // namespace tarvik::ui
