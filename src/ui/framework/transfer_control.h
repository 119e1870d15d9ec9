#pragma once
// The binding of one control to one value of the model. To store is to write the value into its control (without
// firing the control's signals); to restore is to read the control back into the value, with validation, and only
// while the control is showing. A binding reaches its value through a getter and a setter, so that the model's own
// setters (which keep dependent values right) are the ones that write.
//
// A binding may outlive its control (rows rebuilt, pages replaced, a test's widgets destroyed before the controller):
// it holds its controls as guarded pointers, and once its control is gone a store writes nothing, a read-back reads
// nothing and answers valid, and the remembered value can still be given back to the model.
#include <concepts>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QPointer>
#include <QString>
#include <QWidget>

#include "ui/framework/value_text.h"
#include "util/text/date_type.h"

class QDateEdit;
class QDateTimeEdit;
class QSlider;
class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;

namespace tarvik::ui {

template <typename T>
using TGetter = std::function<T()>;
template <typename T>
using TSetter = std::function<void(T)>;

// Options of a binding, one bit each (bit n for the option of ordinal n); a new binding has none.
enum TTransferControlOption : uint16_t {
  tcoModifyBit = 1u << 0,          // the binding shows one bit (Bit()) of a whole number (check and radio buttons)
  tcoFullTextHint = 1u << 1,       // kept for stored option sets; nothing reads it
  tcoForceMinMaxNoMsg = 1u << 2,   // a number outside the limits is taken as the nearest limit, without message
  tcoNoMsgBox = 1u << 3,           // no message box for a wrong number (the bindings show hints, never boxes)
  tcoHighlightRequired = 1u << 4,  // an empty, "N/A" or invalid entry is shown in the error colours after a store
  tcoIsFileName = 1u << 5,         // the text is a file name (SetFileExt)
  tcoUseItemPointer = 1u << 6,     // a list's items carry the values; without it the value is the position + 1
  tcoNAValue = 1u << 7,            // -9999 shown as "N/A"; a typed "N/A" gives -9999
  tcoElimRounded = 1u << 8,        // a typed real changes the value when it differs once both are rounded
  tcoInvert = 1u << 9,             // a check or radio button shows the negation of the value
  tcoNoNilObject = 1u << 10,       // a list's item for "nothing" is no choice: reading it takes the next real one
  tcoMoney = 1u << 11,             // reals shown with thousands separators, which a typed number may hold
  tcoHourGlass = 1u << 12,         // the busy cursor shows while a real is written through its setter
  tcoNoEmpty = 1u << 13,           // an empty text is invalid
  tcoLimHintIgnoreMin = 1u << 14,  // the range message says 0 for a negative lower limit
  tcoLimHintIgnoreMax = 1u << 15,  // the range message says 0 for a positive upper limit
};
using TTransferControlOptions = uint16_t;

// A value of the model as a binding remembers it: nothing yet, a flag, a whole number, a real, a text or a date.
using TTransferMemValue = std::variant<std::monostate, bool, long long, double, std::string, TDate>;
// A real as a binding's value (a random value drawn for an edit ...).
inline TTransferMemValue MakeRealValue(double aValue) { return TTransferMemValue(aValue); }

// A variable of an enumeration, reached by its address through functions that know its type: a binding moved to
// another variable of the same enumeration (SetEnumVar) keeps them. An enumeration is a kind of its own
// ("Enumeration") rather than the whole number of its width (Byte, Word...): an enum object read or written through
// a pointer to its underlying type is undefined behaviour in C++; its range and written width follow that type, so
// what the binding stores and refuses is the same.
struct TEnumVarRef {
  void* Var = nullptr;
  long long (*Get)(const void*) = nullptr;
  void (*Set)(void*, long long) = nullptr;
  long long Min = 0, Max = 0;  // what the enumeration's underlying type holds
};
template <typename E>
  requires std::is_enum_v<E>
TEnumVarRef MakeEnumVarRef(E& aVar) {
  using U = std::underlying_type_t<E>;
  return TEnumVarRef{&aVar, [](const void* p) { return static_cast<long long>(*static_cast<const E*>(p)); },
                     [](void* p, long long v) { *static_cast<E*>(p) = static_cast<E>(static_cast<U>(v)); },
                     static_cast<long long>(std::numeric_limits<U>::min()),
                     static_cast<long long>(std::numeric_limits<U>::max())};
}

// The variable a binding reads and writes at its address, with its type: the eleven kinds a binding can hold
// (flag, the whole numbers of 8, 16 and 32 bits, single and double reals, text, date), or an enumeration.
using TVarRef = std::variant<std::monostate, bool*, uint8_t*, int8_t*, uint16_t*, int16_t*, uint32_t*, int32_t*, float*,
                             double*, std::string*, TDate*, TEnumVarRef>;
template <typename T>
concept TransferVarType =
    std::same_as<T, bool> || std::same_as<T, uint8_t> || std::same_as<T, int8_t> || std::same_as<T, uint16_t> ||
    std::same_as<T, int16_t> || std::same_as<T, uint32_t> || std::same_as<T, int32_t> || std::same_as<T, float> ||
    std::same_as<T, double> || std::same_as<T, std::string> || std::same_as<T, TDate>;
// The name of a variable's kind, as the messages name it ("Byte", "Real", "String" ...).
const char* VarKindName(const TVarRef& aVar);
// The limits of a single-precision number in shown units (what a float holds times the multiplier), unless the
// format has narrower ones.
void SingleKindLimits(TValueFormat& aFormat);

class TTransferControl;

// A failure inside one binding's read-back (a setter of the model that threw), with the binding it came from: its
// message is the failure's own followed by "[Ctrl.ID = " and the binding's id ("Unknown" without one) and "]".
class ETransferControlException : public std::runtime_error {
 public:
  ETransferControlException(const std::string& aMsg, const TTransferControl* aCtrl);
  const TTransferControl* Ctrl() const { return fCtrl; }

 private:
  const TTransferControl* fCtrl;
};

class TTransferControl {
 public:
  TTransferControl(int aID, QWidget* aControl) : fID(aID), fControl(aControl) {}
  virtual ~TTransferControl() = default;
  TTransferControl(const TTransferControl&) = delete;
  TTransferControl& operator=(const TTransferControl&) = delete;

  int ID() const { return fID; }
  // The control, or null once it is destroyed.
  QWidget* Control() const { return fControl.data(); }

  // ---- Options, the variable's address and bit ----
  TTransferControlOptions Options() const { return fOptions; }
  bool HasOption(TTransferControlOption aOption) const { return (fOptions & aOption) != 0; }
  // Replaces the whole option set (the kinds whose format follows the options take it at once).
  TTransferControl* SetOptions(TTransferControlOptions aOptions) {
    fOptions = aOptions;
    OptionsChanged();
    return this;
  }
  // The binding shows bit aBit (0 = lowest) of a whole number: adds tcoModifyBit.
  TTransferControl* SetBitNum(uint8_t aBit) {
    fBit = aBit;
    SetOptions(static_cast<TTransferControlOptions>(fOptions | tcoModifyBit));
    // A variable bound before reads its bit from now on.
    if (!std::holds_alternative<std::monostate>(fVarRef)) BindVar(fVarRef);
    return this;
  }
  uint8_t Bit() const { return fBit; }
  // The address of the variable a registration by reference bound (null for getters and setters): the dialog finds
  // the binding of a field of its model by it (TTransferController::GetTransferControl).
  const void* VarPtr() const { return fVarPtr; }
  const TVarRef& VarRef() const { return fVarRef; }
  // Binds the variable itself: the binding reads and writes it at its address, in its own type, and remembers
  // nothing of the one before (RestoreValue gives nothing back until the next StoreValue). A kind of variable the
  // binding's control cannot show leaves the binding as it was and is logged ("..., unhandled variable type : ").
  template <typename T>
    requires TransferVarType<T>
  TTransferControl* SetVar(T& aVar) {
    return BindVarRef(TVarRef(&aVar));
  }
  template <typename E>
    requires std::is_enum_v<E>
  TTransferControl* SetVar(E& aVar) {
    return BindVarRef(TVarRef(MakeEnumVarRef(aVar)));
  }
  // Moves the binding to another variable of the kind it holds (a record of the same type): the same conversions,
  // nothing remembered. A binding through a getter and a setter keeps them and only answers to the new address.
  TTransferControl* SetEnumVar(void* aVar);
  // The element an edit of an array's element reaches through its array getter and setter; -1 (none) until given.
  TTransferControl* SetArrayIndex(int aIndex) {
    fArrayIndex = aIndex;
    return this;
  }
  int ArrayIndex() const { return fArrayIndex; }

  // ---- Store and restore allowed ----
  // A binding the dialog fills or reads itself for a while: its store leaves the control alone, its restore leaves
  // the variable alone and answers valid.
  void SetEnabled(bool aValue) { fEnableStore = fEnableRestore = aValue; }
  void Enable() { SetEnabled(true); }
  void Disable() { SetEnabled(false); }
  // Only the read-back forbidden: the control still shows the value (a value shown but computed elsewhere).
  void DisableRestore() { fEnableRestore = false; }
  bool StoreEnabled() const { return fEnableStore; }
  bool RestoreEnabled() const { return fEnableRestore; }
  // Gives the binding another control of the same class (the kind reads it as it read the first); false, and the
  // binding unchanged, for a null control or one of another class (Message() then says so: "<kind>, trying to
  // affect an invalid control type : <class>").
  virtual bool SetControl(QWidget* aControl);
  bool Showing() const;
  // Whether the last restore wrote the value.
  bool Changed() const { return fChanged; }
  // The message of the last refused entry.
  const std::string& Message() const { return fMessage; }

  // Writes the value into the control; nothing once the control is gone.
  void StoreVariable() {
    // What is shown now is the variable's own value: a change read back before it is no longer pending.
    fChanged = false;
    if (HasControl()) DoStoreVariable();
  }
  // Reads the control back when it is showing; false when it holds an invalid entry (the value is untouched). A
  // control that is gone has nothing to read: valid, nothing written.
  bool RestoreVariable() {
    if (HasControl()) return DoRestoreVariable();
    fChanged = false;
    return true;
  }
  // Whether the control's entry would be accepted, without writing anything (also for a hidden control; a control
  // that is gone holds no entry to refuse).
  bool CheckEntry() { return !HasControl() || DoCheckEntry(); }
  // Whether every control the binding reads is still there.
  virtual bool HasControl() const { return fControl != nullptr; }

  // The bindings whose controls take the focus on the arrow keys pressed in this one (a grid of edits); 0: none,
  // the key then acts in the control as usual.
  int ArrLeftID = 0, ArrUpID = 0, ArrRightID = 0, ArrDownID = 0;

  // A check box ticked while the value is its default (given through the controller's SetDefault, which makes a
  // click on the box give the default back).
  QCheckBox* DefaultCtrl() const { return fDefaultCtrl.data(); }
  double DefaultVal() const { return fDefaultVal; }
  void SetDefault(QCheckBox* aBox, double aValue) {
    fDefaultCtrl = aBox;
    fDefaultVal = aValue;
  }
  // The default of a date (1 January 1980 00:00:00 until one is given).
  const TDate& DefaultDate() const { return fDefaultDate; }
  void SetDefault(QCheckBox* aBox, const TDate& aValue) {
    fDefaultCtrl = aBox;
    fDefaultDate = aValue;
  }
  // Writes the default value into the variable; a kind without a default leaves it alone.
  virtual void RestoreDefault() {}

  // A random value the variable could take through this binding (within its limits, of its kind), to fill a dialog
  // for trying it out; nothing for a kind that draws none.
  virtual TTransferMemValue GetRandomValue() const { return {}; }

  // ---- The value remembered (to tell later whether the user changed it, or to give it back) ----
  // Remembers the variable's current value (a kind that holds its value in a type of its own remembers it itself).
  virtual void StoreValue();
  // Writes the remembered value back into the variable; nothing when none was remembered.
  virtual void RestoreValue();
  // Whether the variable now differs from the remembered value by more than the tolerance (flags, texts and dates:
  // any difference). False while nothing is remembered: no change can be told then.
  virtual bool ModifValue() const;
  // Whether Cancel has a value to give back: one is remembered, the variable no longer holds it exactly, and it was
  // no real that was not finite when remembered (a value the model had not computed yet is none to give back).
  virtual bool ValueToGiveBack() const;
  TTransferControl* SetTolerance(double aVal) {
    fModifTolerance = aVal;
    return this;
  }
  double Tolerance() const { return fModifTolerance; }
  virtual bool HasStoredValue() const { return !std::holds_alternative<std::monostate>(fMem); }

  // The variable's current value as the kind holds it (a flag, a whole number, a real, a text or a date), through
  // the getter, the array getter or the address, and its writing back; a kind without a variable answers nothing
  // and writes nothing.
  virtual TTransferMemValue GetKindValue() const { return {}; }
  virtual void SetKindValue(const TTransferMemValue&) {}

 protected:
  // The kind's store, read-back and check, called only while its controls are there.
  virtual void DoStoreVariable() = 0;
  virtual bool DoRestoreVariable() = 0;
  virtual bool DoCheckEntry() { return true; }
  // Called when the options change (a kind whose format follows them takes them over).
  virtual void OptionsChanged() {}
  // The kind's getter and setter over the variable aVar, in its type; false, nothing changed, for a variable the
  // kind cannot hold.
  virtual bool BindVar(const TVarRef&) { return false; }
  // The binding's class, for the messages.
  virtual const char* ClassName() const { return "TTransferControl"; }
  TTransferControl* BindVarRef(const TVarRef& aVar);
  // The binding goes through a getter and a setter from now on: it no longer answers to an address, and remembers
  // nothing of the variable before (its value is no value of the new one to give back).
  void DropVar() {
    fVarPtr = nullptr;
    fVarRef = {};
    fMem = {};
  }

  // Ticks the default box, without its click, exactly when aValue lies within aTolerance of the default.
  void ShowDefault(double aValue, double aTolerance) const;

  // The default as a whole number within aMin .. aMax (rounded), or nothing when it lies outside.
  std::optional<long long> DefaultWhole(long long aMin, long long aMax) const;
  // A whole number aMin + r, r drawn evenly in 0 .. aMax - aMin - 1 (aMin itself for a span under 1).
  static long long RandomWhole(long long aMin, long long aMax);
  // A real drawn evenly in [0, 1).
  static double RandomUnit();

  QPointer<QCheckBox> fDefaultCtrl;
  double fDefaultVal = 0.0;
  TDate fDefaultDate;
  int fID;
  QPointer<QWidget> fControl;
  bool fChanged = false;
  bool fEnableStore = true;
  bool fEnableRestore = true;
  TTransferControlOptions fOptions = 0;
  uint8_t fBit = 0;
  const void* fVarPtr = nullptr;
  TVarRef fVarRef;
  int fArrayIndex = -1;
  std::string fMessage;
  double fModifTolerance = 0.0;
  TTransferMemValue fMem;
};

// A number in an edit, with its format (decimals, multiplier, limits, "N/A"). The options that change how the
// number is shown or read (tcoNAValue, tcoNoEmpty, tcoForceMinMaxNoMsg, tcoMoney, tcoElimRounded, the range
// message's tcoLimHint*) are taken into the format whenever they are set.
class TTransferControlEdit : public TTransferControl {
 public:
  TTransferControlEdit(int aID, QLineEdit* aEdit, const TValueFormat& aFormat, TGetter<double> aGetter,
                       TSetter<double> aSetter, TTransferControlOptions aOptions = 0);
  QLineEdit* Edit() const;
  const TValueFormat& Format() const { return fFormat; }
 protected:
  void DoStoreVariable() override;
  bool DoRestoreVariable() override;
  bool DoCheckEntry() override;

 public:
  // Up and down buttons beside the edit step its number by aIncr (within the limits); an aIncr of 0 keeps the
  // step as it was.
  void SetUpDown(QAbstractButton* aUp, QAbstractButton* aDown, double aIncr);
  // The step in shown units: the one given, else one (the dialogs that step without giving a step count on a
  // degree or a unit a click).
  double StepSize() const { return fIncr; }
  QAbstractButton* UpButton() const { return fUp.data(); }
  QAbstractButton* DownButton() const { return fDown.data(); }
  // Steps the edit's text by aSteps increments, without reading it back.
  void Step(int aSteps);
  // One step up or down. With aChangeVal the variable itself moves by the step (within the limits, whole for the
  // whole-number kinds) and the edit shows it; Changed() tells whether it was written. Without it only the text
  // moves (Step), to be read back later.
  void Increment(bool aChangeVal) { StepValue(1, aChangeVal); }
  void Decrement(bool aChangeVal) { StepValue(-1, aChangeVal); }
  // The limits of the shown value, changed while the dialog runs (another entry decides them). A whole-number kind
  // takes the nearest whole number; a limit the variable's type cannot hold is dropped.
  double ValMin() const { return fFormat.ValMin; }
  double ValMax() const { return fFormat.ValMax; }
  void SetValMin(double aValue);
  void SetValMax(double aValue);
  // Width, decimals, limits and multiplier at once. Limits both within 1e-9 of 0 are the type's whole range; limits
  // given reversed leave the limits as they were (they would refuse every entry). A multiplier of about 0 is 1.
  TTransferControlEdit* SetParams(int aNCar, int aNDec, double aMin, double aMax, double aMult);
  void RestoreDefault() override;
  // A number within the limits (the type's range without them), whole for the whole-number kinds, a real rounded to
  // the shown decimals; a real without limits is drawn in +-1000 shown units. In stored units.
  TTransferMemValue GetRandomValue() const override;
  // The error colours (a light red behind black text), put on a refused entry and, with tcoHighlightRequired, on
  // an entry still missing; taken off gives the edit its own look back.
  void SetErrorState(bool aErrorState);
  bool Errored() const { return fErrored; }
  // Reaches the value through a getter and a setter from now on (the address bound before is no longer asked, the
  // value remembered forgotten), or through an array's getter and setter at the element ArrayIndex() names.
  TTransferControlEdit* SetAccessors(TGetter<double> aGetter, TSetter<double> aSetter);
  TTransferControlEdit* SetAccessors(std::function<double(int)> aGetter, std::function<void(int, double)> aSetter);

 protected:
  void OptionsChanged() override;
  // Unsigned whole numbers: a validator lets only digits (and the "N/A" text where allowed) be typed.
  void ApplyEntryValidator();
  // The value through the getter, else the array's element (ArrayIndex() 0 or more), else the address; 0 when none.
  double ReadValue() const;
 public:
  TTransferMemValue GetKindValue() const override;
  void SetKindValue(const TTransferMemValue& aValue) override;
 protected:
  bool BindVar(const TVarRef& aVar) override;
  const char* ClassName() const override { return "TTransferControlEdit"; }
  // Writes the variable through its setter (with the busy cursor for a real under tcoHourGlass).
  void WriteValue(double aValue);
  void StepValue(int aSign, bool aChangeVal);
  bool RestoreDate();

 private:
  TValueFormat fFormat;
  TGetter<double> fGetter;
  TSetter<double> fSetter;
  std::function<double(int)> fArrayGetter;
  std::function<void(int, double)> fArraySetter;
  TGetter<double> fVarGetter;  // over the address SetVar bound
  TSetter<double> fVarSetter;
  // A date bound by its address: read back from the typed text only, as an edit holds no date format to show one
  // in (its store says "unhandled variable type" and writes nothing).
  TDate* fDateVar = nullptr;
  QPointer<QAbstractButton> fUp;
  QPointer<QAbstractButton> fDown;
  double fIncr = 1.0;
  bool fErrored = false;
  QString fSavedStyle;  // the edit's own style sheet while the error colours are on
  QString fLastStore;   // the text the last store wrote
};

// A number in a labeled edit (an edit with its caption beside it): read and checked as in an edit, and refused as
// there (a wrong number keeps the dialog open and says why instead of being dropped without a word). Its limits are
// those of an edit too, in shown units, unscaled: its registrations give them so, as every edit's are given.
class TLabeledEdit;
class TTransferControlLabeledEdit : public TTransferControlEdit {
 public:
  TTransferControlLabeledEdit(int aID, TLabeledEdit* aEdit, const TValueFormat& aFormat, TGetter<double> aGetter,
                              TSetter<double> aSetter, TTransferControlOptions aOptions = 0);
  TLabeledEdit* LabeledEdit() const;
  // Another labeled edit only.
  bool SetControl(QWidget* aControl) override;

 protected:
  const char* ClassName() const override { return "TTransferControlLabeledEdit"; }
};

// A text in an edit, a plain or a labeled one alike: TTransferControlEdit and TTransferControlLabeledEdit hold a
// number through its format (decimals, multiplier, range, "N/A"), none of which a text has, and a labeled edit is
// a QLineEdit with its label, so the text registrations on either edit return this one class.
class TTransferControlEditString : public TTransferControl {
 public:
  TTransferControlEditString(int aID, QLineEdit* aEdit, int aNCar, TGetter<std::string> aGetter,
                             TSetter<std::string> aSetter, TTransferControlOptions aOptions);
  // The text is a file name with the extension aExt: adds tcoIsFileName.
  void SetFileExt(const std::string& aExt) {
    fFileExt = aExt;
    SetOptions(static_cast<TTransferControlOptions>(fOptions | tcoIsFileName));
  }
  bool IsFileName() const { return HasOption(tcoIsFileName); }
  const std::string& FileExt() const { return fFileExt; }
  // Reaches the text through a getter and a setter from now on.
  TTransferControlEditString* SetAccessors(TGetter<std::string> aGetter, TSetter<std::string> aSetter);
  // In the error colours, as a number's edit is: a refused entry, and with tcoHighlightRequired an empty or "N/A" one.
  bool Errored() const { return fErrored; }
 protected:
  void DoStoreVariable() override;
  bool DoRestoreVariable() override;
  bool DoCheckEntry() override;

 public:
  // A text of 2 characters or more (at most the width, when there is one) drawn from letters, digits, blanks,
  // punctuation and accented letters.
  TTransferMemValue GetRandomValue() const override;


 protected:
 public:
  TTransferMemValue GetKindValue() const override;
  void SetKindValue(const TTransferMemValue& aValue) override;
 protected:
  bool BindVar(const TVarRef& aVar) override;
  const char* ClassName() const override { return "TTransferControlEditString"; }

 private:
  int fNCar;
  TGetter<std::string> fGetter;
  TSetter<std::string> fSetter;
  std::string fFileExt;
  bool fErrored = false;
  QString fSavedStyle;  // the edit's own style sheet while the error colours are on
  QString fLastStore;   // the text written at the last store
};

// A flag in a check box; with tcoInvert the box is ticked while the flag is off. One bit of a whole number, or a
// value among two, is such a flag through its getter and setter (typed_bindings.h, control_adaptor.h).
class TTransferControlCheckBox : public TTransferControl {
 public:
  TTransferControlCheckBox(int aID, QCheckBox* aBox, TGetter<bool> aGetter, TSetter<bool> aSetter);
  // A whole number shown as ticked while it equals the checked value (SetEnumValues); read back, the box writes the
  // checked or the unchecked value (the setter limits it to what the variable holds).
  TTransferControlCheckBox(int aID, QCheckBox* aBox, long long aUncheckedVal, long long aCheckedVal,
                           TGetter<long long> aGetter, TSetter<long long> aSetter);
  void SetEnumValues(long long aUncheckedVal, long long aCheckedVal) {
    fUncheckedEnumValue = aUncheckedVal;
    fCheckedEnumValue = aCheckedVal;
  }
  // Reaches the flag through a getter and a setter from now on.
  TTransferControlCheckBox* SetAccessors(TGetter<bool> aGetter, TSetter<bool> aSetter);
 protected:
  void DoStoreVariable() override;
  bool DoRestoreVariable() override;

 public:
  // True for a default of 1e-9 or more in size.
  void RestoreDefault() override;

 protected:
 public:
  TTransferMemValue GetKindValue() const override;
  void SetKindValue(const TTransferMemValue& aValue) override;
 protected:
  bool BindVar(const TVarRef& aVar) override;
  const char* ClassName() const override { return "TTransferControlCheckBox"; }

 private:
  bool ValueOn() const;
  TGetter<bool> fGetter;
  TSetter<bool> fSetter;
  TGetter<long long> fValueGetter;
  TSetter<long long> fValueSetter;
  long long fUncheckedEnumValue = 0;
  long long fCheckedEnumValue = 0;
};

// A value chosen in a combo box. With tcoUseItemPointer each item's data holds the value it stands for (with
// tcoNoNilObject an item whose data is 0 is no choice: the next item with a value is taken); without it the value
// is the item's position + 1, the first item standing for 1. A combo box without a choice writes nothing and is
// invalid.
class TTransferControlComboBox : public TTransferControl {
 public:
  TTransferControlComboBox(int aID, QComboBox* aCombo, TGetter<int> aGetter, TSetter<int> aSetter,
                           TTransferControlOptions aOptions = tcoUseItemPointer);
  // A text: the item equal to it (in any case) is chosen, else an editable combo box shows the text itself. Read
  // back, the combo box's text (with tcoUseItemPointer the text its item's data holds); an editable one without a
  // choice gives its typed text.
  TTransferControlComboBox(int aID, QComboBox* aCombo, TGetter<std::string> aGetter, TSetter<std::string> aSetter,
                           TTransferControlOptions aOptions = 0);
  // Whether the binding holds a text (an editable combo box is then read back when its typing is left too).
  bool IsText() const { return fIsText; }
  // Reaches a whole number, or a text, through a getter and a setter from now on.
  TTransferControlComboBox* SetAccessors(TGetter<int> aGetter, TSetter<int> aSetter);
  TTransferControlComboBox* SetAccessors(TGetter<std::string> aGetter, TSetter<std::string> aSetter);
 protected:
  void DoStoreVariable() override;
  bool DoRestoreVariable() override;
  bool DoCheckEntry() override;

 public:
  // A whole number's default, rounded, when a whole number holds it (a text is left alone).
  void RestoreDefault() override;
  // A whole number of the variable's whole range; nothing for a text.
  TTransferMemValue GetRandomValue() const override;


 protected:
 public:
  TTransferMemValue GetKindValue() const override;
  void SetKindValue(const TTransferMemValue& aValue) override;
 protected:
  bool BindVar(const TVarRef& aVar) override;
  const char* ClassName() const override { return "TTransferControlComboBox"; }

 private:
  bool RestoreText();
  TGetter<int> fGetter;
  TSetter<int> fSetter;
  TGetter<std::string> fTextGetter;
  TSetter<std::string> fTextSetter;
  bool fIsText = false;
};

// A label that only shows a value: its restore writes nothing and is always valid. A number is shown as an edit
// shows it (decimals, multiplier, "N/A" with tcoNAValue, thousands with tcoMoney).
class TTransferControlLabel : public TTransferControl {
 public:
  TTransferControlLabel(int aID, QLabel* aLabel, TGetter<std::string> aGetter);
  TTransferControlLabel(int aID, QLabel* aLabel, const TValueFormat& aFormat, TGetter<double> aGetter,
                        TTransferControlOptions aOptions = 0);
  // A text longer than aNCar characters (0: no limit) shows its first aNCar.
  TTransferControlLabel* SetNCar(int aNCar) {
    fNCar = aNCar;
    return this;
  }
  // Shows a text, or a number, given by a getter from now on.
  TTransferControlLabel* SetAccessors(TGetter<std::string> aGetter);
  TTransferControlLabel* SetAccessors(TGetter<double> aGetter);
 protected:
  void DoStoreVariable() override;
  bool DoRestoreVariable() override;

 public:

 protected:
  void OptionsChanged() override;
 public:
  TTransferMemValue GetKindValue() const override;
 protected:
  bool BindVar(const TVarRef& aVar) override;
  const char* ClassName() const override { return "TTransferControlLabel"; }

 private:
  TGetter<std::string> fGetter;
  TValueFormat fFormat;
  int fNCar = 0;
  TGetter<double> fNumberGetter;
};

// One choice among radio buttons: with tcoUseItemPointer the button group's ids are the values they stand for,
// without it a button's position + 1 (the first added for 1). No button checked writes nothing and is invalid (a
// model value that no button stands for shows none checked).
class TTransferControlRadioGroup : public TTransferControl {
 public:
  // aFrame: the widget around the buttons (what is shown, focused and looked up).
  TTransferControlRadioGroup(int aID, QWidget* aFrame, QButtonGroup* aGroup, TGetter<int> aGetter, TSetter<int> aSetter);
  QButtonGroup* Group() const { return fGroup.data(); }
  // The frame and the group both.
  bool HasControl() const override { return fControl != nullptr && fGroup != nullptr; }
  // Reaches the value through a getter and a setter from now on.
  TTransferControlRadioGroup* SetAccessors(TGetter<int> aGetter, TSetter<int> aSetter);
 protected:
  void DoStoreVariable() override;
  bool DoRestoreVariable() override;
  bool DoCheckEntry() override;

 public:
  void RestoreDefault() override;
  TTransferMemValue GetRandomValue() const override;


 protected:
 public:
  TTransferMemValue GetKindValue() const override;
  void SetKindValue(const TTransferMemValue& aValue) override;
 protected:
  bool BindVar(const TVarRef& aVar) override;
  const char* ClassName() const override { return "TTransferControlRadioGroup"; }

 private:
  QPointer<QButtonGroup> fGroup;
  TGetter<int> fGetter;
  TSetter<int> fSetter;
};

// One radio button standing for one value: on exactly when the variable holds aCheckedValue, or with tcoModifyBit
// when bit Bit() of it is set; tcoInvert turns the button over. Read back, a button that is on writes its value
// (with tcoModifyBit a checked button sets the bit, or clears it under tcoInvert); a button that is off writes
// nothing, so that of the buttons of one variable only the one that is on writes.
class TTransferControlRadioButton : public TTransferControl {
 public:
  TTransferControlRadioButton(int aID, QRadioButton* aButton, long long aCheckedValue, TGetter<long long> aGetter,
                              TSetter<long long> aSetter);
  long long CheckedValue() const { return fCheckedValue; }
  void SetCheckedValue(long long aValue) { fCheckedValue = aValue; }
  // Reaches the value through a getter and a setter from now on.
  TTransferControlRadioButton* SetAccessors(TGetter<long long> aGetter, TSetter<long long> aSetter);
 protected:
  void DoStoreVariable() override;
  bool DoRestoreVariable() override;

 public:
  // What the variable's type holds (a double's exact whole numbers until told).
  void SetKindRange(long long aMin, long long aMax) {
    fKindMin = aMin;
    fKindMax = aMax;
  }
  // The default, rounded, when the variable's type holds it; left alone otherwise.
  void RestoreDefault() override;
  TTransferMemValue GetRandomValue() const override;

 protected:
 public:
  TTransferMemValue GetKindValue() const override;
  void SetKindValue(const TTransferMemValue& aValue) override;
 protected:
  bool BindVar(const TVarRef& aVar) override;
  const char* ClassName() const override { return "TTransferControlRadioButton"; }

 private:
  bool On() const;
  long long fKindMin = -(1LL << 53);
  long long fKindMax = 1LL << 53;
  long long fCheckedValue;
  TGetter<long long> fGetter;
  TSetter<long long> fSetter;
};

// A whole number on a slider (track bar), within the slider's range.
class TTransferControlTrackBar : public TTransferControl {
 public:
  TTransferControlTrackBar(int aID, QSlider* aSlider, TGetter<int> aGetter, TSetter<int> aSetter);
  // Reaches the value through a getter and a setter from now on.
  TTransferControlTrackBar* SetAccessors(TGetter<int> aGetter, TSetter<int> aSetter);
 protected:
  void DoStoreVariable() override;
  bool DoRestoreVariable() override;

 public:
  // The default, rounded, when the slider's range holds it.
  void RestoreDefault() override;
  // A position within the slider's range.
  TTransferMemValue GetRandomValue() const override;


 protected:
 public:
  TTransferMemValue GetKindValue() const override;
  void SetKindValue(const TTransferMemValue& aValue) override;
 protected:
  bool BindVar(const TVarRef& aVar) override;
  const char* ClassName() const override { return "TTransferControlTrackBar"; }

 private:
  TGetter<int> fGetter;
  TSetter<int> fSetter;
};

// A date of the model in a picker. A date-time picker shows and takes the day with its hour, minute and second; a
// date-only picker (QDateEdit) shows the day and replaces only the day, keeping the variable's time of day; a
// time-only picker (QTimeEdit) shows the time of day and replaces only it, keeping the day. The default box is
// ticked when the part the picker shows equals that part of the default date.
class TTransferControlDateTime : public TTransferControl {
 public:
  enum class tPickerPart { ppDateTime, ppDate, ppTime };
  TTransferControlDateTime(int aID, QDateTimeEdit* aEdit, TGetter<TDate> aGetter, TSetter<TDate> aSetter);
  tPickerPart Part() const { return fPart; }
  // Reaches the date through a getter and a setter from now on.
  TTransferControlDateTime* SetAccessors(TGetter<TDate> aGetter, TSetter<TDate> aSetter);
 protected:
  void DoStoreVariable() override;
  bool DoRestoreVariable() override;

 public:
  // The default date, whole.
  void RestoreDefault() override;
  // The picker's limits as whole days, the minimum from 00:00:00 of its day and the maximum to 23:59:59 of its: a
  // minimum that is no date stands for the program's default date (1 January 1980), a maximum that is none for
  // 31 December 2059. A minimum after the maximum leaves the limits as they were.
  TTransferControlDateTime* SetParams(const TDate& aMin, const TDate& aMax);


 protected:
 public:
  TTransferMemValue GetKindValue() const override;
  void SetKindValue(const TTransferMemValue& aValue) override;
 protected:
  bool BindVar(const TVarRef& aVar) override;
  const char* ClassName() const override { return "TTransferControlDateTime"; }

 private:
  TGetter<TDate> fGetter;
  TSetter<TDate> fSetter;
  tPickerPart fPart;
};

}  // namespace tarvik::ui
