#pragma once
// The bindings of one dialog, in registration order: stores every control, reads every control back and answers
// the id of the first invalid binding (0 when all are valid), remembers which bindings changed their value in the
// last read-back, and defers the read-back of an edit being typed into (the change timer). It puts its handlers on
// the controls' user signals only (textEdited, clicked, activated, leaving the control), so that what the program
// writes never starts a read-back.
#include <concepts>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include <QObject>
#include <QPointer>
#include <QRect>
#include <QCheckBox>
#include <QRadioButton>
#include <QTimer>

#include "ui/framework/transfer_control.h"

class QAbstractButton;
class QButtonGroup;
class QDateEdit;
class QDateTimeEdit;
class QTimeEdit;
class QSlider;
class QComboBox;
class QLabel;
class QLineEdit;

namespace tarvik::ui {

// The pause after typing: every bound edit starts the timer with the current interval, so the controller starts
// with the dialogs' 2000 ms rather than a shorter default that no dialog would ever use.
inline constexpr int kChangeTimerMs = 2000;

class TLabeledEdit;
// What a value bound through a control adaptor needs: its own equality and its value-initialised default.
template <typename T>
concept AdaptorValue = std::equality_comparable<T> && std::default_initializable<T> && std::copyable<T>;
template <AdaptorValue T>
class TComboBoxAdaptor;
template <AdaptorValue T>
class TTransferControlAdaptor;

// The bindings of a dialog, owned, in registration order, with the lookups the controller needs: every lookup walks
// from the start and the first match wins.
class TTransferControlList {
 public:
  using TItems = std::vector<std::unique_ptr<TTransferControl>>;
  bool ContainsID(int aID) const { return GetItemByID(aID) != nullptr; }
  TTransferControl* GetItemByID(int aID) const;
  TTransferControl* GetItemByControl(const QWidget* aControl) const;
  // All bindings of one control (a check box may show a value and be the default box of another ...).
  std::vector<TTransferControl*> GetItemsByControl(const QWidget* aControl) const;
  // The binding of the variable at aVar: a binding of one bit (tcoModifyBit) answers only for its own bit aBit, a
  // plain binding for any.
  TTransferControl* GetItemByVar(const void* aVar, uint8_t aBit) const;
  // Appends aItem (a second binding with an id already there is taken, and a warning naming the first one's control
  // logged: id-based lookups reach the first); its index.
  int Add(std::unique_ptr<TTransferControl> aItem);

  TItems::iterator begin() { return fItems.begin(); }
  TItems::iterator end() { return fItems.end(); }
  TItems::const_iterator begin() const { return fItems.begin(); }
  TItems::const_iterator end() const { return fItems.end(); }
  TItems::const_reverse_iterator rbegin() const { return fItems.rbegin(); }
  TItems::const_reverse_iterator rend() const { return fItems.rend(); }
  size_t size() const { return fItems.size(); }
  bool empty() const { return fItems.empty(); }
  TTransferControl* back() const { return fItems.back().get(); }
  void erase(TItems::iterator aAt) { fItems.erase(aAt); }
  void clear() { fItems.clear(); }

 private:
  TItems fItems;
};

// The format of a number in an edit, field by field: the named form of the positional arguments (width, decimals,
// limits, multiplier, options) of AddRecReal, AddRecAngle and AddRecSingle, so that a registration reads by name:
//   c.AddRecAngle(kPlaneTiltId, {.NCar = 6, .NDec = 1, .Min = 0.0, .Max = 90.0}, getter, setter, fTilt);
struct TEditFormat {
  int NCar = 0;         // characters at most (0: no limit)
  int NDec = 0;         // decimals shown
  double Min = 0.0;     // limits of the shown value; both 0: none (a single's still what a float holds)
  double Max = 0.0;
  double Mult = 1.0;    // shown = stored x Mult; an angle's is the one from radians to degrees, this one unread
  TTransferControlOptions Options = 0;
};

class TTransferController : public QObject {
 public:
  explicit TTransferController(QObject* aParent = nullptr);
  ~TTransferController() override;

  // ---- Registration (each returns the new binding, owned by the controller) ----
  TTransferControlEdit* AddRecReal(int aID, int aNCar, int aNDec, double aMin, double aMax, double aMult,
                                   TGetter<double> aGetter, TSetter<double> aSetter, QLineEdit* aEdit,
                                   TTransferControlOptions aOptions = 0);
  TTransferControlEdit* AddRecReal(int aID, int aNCar, int aNDec, double aMin, double aMax, double aMult, double& aVar,
                                   QLineEdit* aEdit, TTransferControlOptions aOptions = 0);
  TTransferControlEdit* AddRecReal(int aID, const TEditFormat& aFormat, TGetter<double> aGetter,
                                   TSetter<double> aSetter, QLineEdit* aEdit);
  TTransferControlEdit* AddRecReal(int aID, const TEditFormat& aFormat, double& aVar, QLineEdit* aEdit);
  // An angle held in radians, shown and bounded in degrees.
  TTransferControlEdit* AddRecAngle(int aID, const TEditFormat& aFormat, TGetter<double> aGetter,
                                    TSetter<double> aSetter, QLineEdit* aEdit);
  TTransferControlEdit* AddRecAngle(int aID, int aNCar, int aNDec, double aMinDeg, double aMaxDeg,
                                    TGetter<double> aGetter, TSetter<double> aSetter, QLineEdit* aEdit,
                                    TTransferControlOptions aOptions = 0);
  TTransferControlEdit* AddRecInt(int aID, int aMin, int aMax, int& aVar, QLineEdit* aEdit,
                                  TTransferControlOptions aOptions = 0);
  // A whole number chosen in a combo box: the item at position aVar - 1 (the first item for 1), or with
  // tcoUseItemPointer the item whose data is aVar.
  TTransferControlComboBox* AddRecInt(int aID, int& aVar, QComboBox* aCombo, TTransferControlOptions aOptions = 0);
  // A real in a labeled edit: shown, checked and refused as in an edit.
  TTransferControlLabeledEdit* AddRecReal(int aID, int aNCar, int aNDec, double aMin, double aMax, double aMult,
                                          TGetter<double> aGetter, TSetter<double> aSetter, TLabeledEdit* aEdit,
                                          TTransferControlOptions aOptions = 0);
  TTransferControlLabeledEdit* AddRecReal(int aID, int aNCar, int aNDec, double aMin, double aMax, double aMult,
                                          double& aVar, TLabeledEdit* aEdit, TTransferControlOptions aOptions = 0);
  TTransferControlLabeledEdit* AddRecAngle(int aID, int aNCar, int aNDec, double aMinDeg, double aMaxDeg,
                                           TGetter<double> aGetter, TSetter<double> aSetter, TLabeledEdit* aEdit,
                                           TTransferControlOptions aOptions = 0);
  // A text in a labeled edit.
  TTransferControlEditString* AddRecString(int aID, int aNCar, std::string& aVar, TLabeledEdit* aEdit,
                                           TTransferControlOptions aOptions = 0);
  // A flag shown by one radio button: on while aVar equals aVal; the button that is on writes its aVal.
  TTransferControlRadioButton* AddRecBoolean(int aID, bool aVal, bool& aVar, QRadioButton* aButton,
                                             TTransferControlOptions aOptions = 0);
  TTransferControlEditString* AddRecString(int aID, int aNCar, std::string& aVar, QLineEdit* aEdit,
                                           TTransferControlOptions aOptions = 0);
  // A file name typed as text; aExt (also empty) is the extension the dialog's browse offers.
  TTransferControlEditString* AddRecFileName(int aID, int aNCar, const std::string& aExt, std::string& aVar,
                                             QLineEdit* aEdit);
  // The same through a getter and a setter.
  TTransferControlEditString* AddRecString(int aID, int aNCar, TGetter<std::string> aGetter,
                                           TSetter<std::string> aSetter, QLineEdit* aEdit,
                                           TTransferControlOptions aOptions = 0);
  TTransferControlEditString* AddRecFileName(int aID, int aNCar, const std::string& aExt,
                                             TGetter<std::string> aGetter, TSetter<std::string> aSetter,
                                             QLineEdit* aEdit);
  // A single-precision number; without limits (both 0) still only what a float holds, so that a typed 1e39 is
  // refused instead of becoming infinite.
  TTransferControlEdit* AddRecSingle(int aID, int aNCar, int aNDec, float aMin, float aMax, double aMult, float& aVar,
                                     QLineEdit* aEdit, TTransferControlOptions aOptions = 0);
  TTransferControlEdit* AddRecSingle(int aID, const TEditFormat& aFormat, float& aVar, QLineEdit* aEdit);
  // Element aIndex of an array reached through an indexed getter and setter.
  TTransferControlEdit* AddRecSingleArray(int aID, int aNCar, int aNDec, double aMin, double aMax, double aMult,
                                          std::function<float(int)> aGetter, std::function<void(int, float)> aSetter,
                                          int aIndex, QLineEdit* aEdit, TTransferControlOptions aOptions = 0);
  TTransferControlEdit* AddRecRealArray(int aID, int aNCar, int aNDec, double aMin, double aMax, double aMult,
                                        std::function<double(int)> aGetter, std::function<void(int, double)> aSetter,
                                        int aIndex, QLineEdit* aEdit, TTransferControlOptions aOptions = 0);
  TTransferControlCheckBox* AddRecBoolean(int aID, bool& aVar, QCheckBox* aBox, TTransferControlOptions aOptions = 0);
  TTransferControlCheckBox* AddRecBoolean(int aID, TGetter<bool> aGetter, TSetter<bool> aSetter, QCheckBox* aBox,
                                          TTransferControlOptions aOptions = 0);

  // ---- Whole numbers of their own width, by reference ----
  // Edits take at most aNCar characters (a sign more for the signed types; 0: no limit); limits both 0, or given
  // reversed, are the type's own, and a number the type cannot hold is refused, never wrapped. A byte has no
  // "N/A" (tcoNAValue is dropped); a word's is 9999, the others' -9999. Combo boxes choose by position + 1 unless tcoUseItemPointer; a radio
  // button stands for aVal; a slider's range is aMin .. aMax (both 0: the type's own).
  TTransferControlEdit* AddRecByte(int aID, int aNCar, uint8_t aMin, uint8_t aMax, uint8_t& aVar, QLineEdit* aEdit,
                                   TTransferControlOptions aOptions = 0);
  TTransferControlComboBox* AddRecByte(int aID, uint8_t& aVar, QComboBox* aCombo, TTransferControlOptions aOptions = 0);
  TTransferControlRadioButton* AddRecByte(int aID, uint8_t aVal, uint8_t& aVar, QRadioButton* aButton,
                                          TTransferControlOptions aOptions = 0);
  TTransferControlEdit* AddRecShortInt(int aID, int aNCar, int8_t aMin, int8_t aMax, int8_t& aVar, QLineEdit* aEdit,
                                       TTransferControlOptions aOptions = 0);
  TTransferControlTrackBar* AddRecShortInt(int aID, int8_t aMin, int8_t aMax, int8_t& aVar, QSlider* aSlider,
                                           TTransferControlOptions aOptions = 0);
  TTransferControlComboBox* AddRecShortInt(int aID, int8_t& aVar, QComboBox* aCombo,
                                           TTransferControlOptions aOptions = 0);
  TTransferControlRadioButton* AddRecShortInt(int aID, int8_t aVal, int8_t& aVar, QRadioButton* aButton,
                                              TTransferControlOptions aOptions = 0);
  TTransferControlEdit* AddRecWord(int aID, int aNCar, uint16_t aMin, uint16_t aMax, uint16_t& aVar, QLineEdit* aEdit,
                                   TTransferControlOptions aOptions = 0);
  TTransferControlRadioButton* AddRecWord(int aID, uint16_t aVal, uint16_t& aVar, QRadioButton* aButton,
                                          TTransferControlOptions aOptions = 0);
  TTransferControlEdit* AddRecSmallInt(int aID, int aNCar, int16_t aMin, int16_t aMax, int16_t& aVar,
                                       QLineEdit* aEdit, TTransferControlOptions aOptions = 0);
  TTransferControlTrackBar* AddRecSmallInt(int aID, int16_t aMin, int16_t aMax, int16_t& aVar, QSlider* aSlider,
                                           TTransferControlOptions aOptions = 0);
  TTransferControlComboBox* AddRecSmallInt(int aID, int16_t& aVar, QComboBox* aCombo,
                                           TTransferControlOptions aOptions = 0);
  TTransferControlRadioButton* AddRecSmallInt(int aID, int16_t aVal, int16_t& aVar, QRadioButton* aButton,
                                              TTransferControlOptions aOptions = 0);
  TTransferControlTrackBar* AddRecInt(int aID, int aMin, int aMax, int& aVar, QSlider* aSlider,
                                      TTransferControlOptions aOptions = 0);
  TTransferControlRadioButton* AddRecInt(int aID, int aVal, int& aVar, QRadioButton* aButton,
                                         TTransferControlOptions aOptions = 0);
  // One bit (0 = lowest) of a whole number in a check box or a radio button (tcoModifyBit is added); the other bits
  // stay as they are.
  template <std::integral T>
  TTransferControlCheckBox* AddRecBit(int aID, uint8_t aBit, T& aVar, QCheckBox* aBox,
                                      TTransferControlOptions aOptions = 0) {
    auto* c = static_cast<TTransferControlCheckBox*>(
        AddTransferControl(std::make_unique<TTransferControlCheckBox>(aID, aBox, TGetter<bool>(), TSetter<bool>())));
    c->SetOptions(aOptions);
    c->SetBitNum(aBit);
    c->SetVar(aVar);
    return c;
  }
  template <std::integral T>
  TTransferControlRadioButton* AddRecBit(int aID, uint8_t aBit, T& aVar, QRadioButton* aButton,
                                         TTransferControlOptions aOptions = 0) {
    auto* c = static_cast<TTransferControlRadioButton*>(
        AddTransferControl(std::make_unique<TTransferControlRadioButton>(aID, aButton, 0, nullptr, nullptr)));
    c->SetOptions(aOptions);
    c->SetBitNum(aBit);
    c->SetVar(aVar);
    return c;
  }
  // A value of an enumeration chosen in a combo box whose items carry the values (see enum_combo.h): the items are
  // always matched by the values they carry (tcoUseItemPointer is added to aOptions). The dialogs whose enumeration
  // is a model's property behind accessors (read converted, set with its consequences) register it here or through
  // AddRecEnumT rather than AddRecComboBox<E>, which needs the variable's address; both match the same items.
  TTransferControlComboBox* AddRecEnum(int aID, TGetter<int> aGetter, TSetter<int> aSetter, QComboBox* aCombo,
                                       TTransferControlOptions aOptions = 0);
  // ---- Enumerations held in a variable (the enumeration's own width decides what the binding holds) ----
  // A combo box whose items carry the values (FillEnumCombo): a value no item carries is refused. The items are
  // always matched by the values they carry (tcoUseItemPointer is added to aOptions).
  template <typename E>
  requires std::is_enum_v<E> TTransferControlComboBox* AddRecComboBox(int aID, E& aVar, QComboBox* aCombo,
                                                                      TTransferControlOptions aOptions = 0) {
    auto* c = static_cast<TTransferControlComboBox*>(AddTransferControl(std::make_unique<TTransferControlComboBox>(
        aID, aCombo, TGetter<int>(), TSetter<int>(),
        static_cast<TTransferControlOptions>(aOptions | tcoUseItemPointer))));
    c->SetVar(aVar);
    return c;
  }
  // One radio button standing for aVal: on exactly when aVar holds it; read back while on, it writes aVal. One
  // registration per button, all on the same variable.
  template <typename E>
  requires std::is_enum_v<E> TTransferControlRadioButton* AddRecRadioButton(int aID, E aVal, E& aVar,
                                                                            QRadioButton* aButton,
                                                                            TTransferControlOptions aOptions = 0) {
    auto* c = static_cast<TTransferControlRadioButton*>(AddTransferControl(
        std::make_unique<TTransferControlRadioButton>(aID, aButton, static_cast<long long>(aVal), nullptr, nullptr)));
    c->SetOptions(aOptions);
    c->SetVar(aVar);
    return c;
  }
  // An enumeration among the buttons of aGroup: the button at position value - 1, or with tcoUseItemPointer in
  // aOptions the button whose id is the value.
  template <typename E>
  requires std::is_enum_v<E> TTransferControlRadioGroup* AddRecRadioGroup(int aID, E& aVar, QWidget* aFrame,
                                                                          QButtonGroup* aGroup,
                                                                          TTransferControlOptions aOptions = 0) {
    auto* c = AddRecRadioGroup(aID, nullptr, nullptr, aFrame, aGroup);
    c->SetOptions(aOptions);
    c->SetVar(aVar);
    return c;
  }
  // A check box on exactly when aVar holds aCheckedVal; read back, it writes aCheckedVal or aUncheckedVal.
  template <typename E>
  requires std::is_enum_v<E> TTransferControlCheckBox* AddRecCheckBox(int aID, E aUncheckedVal, E aCheckedVal, E& aVar,
                                                                      QCheckBox* aBox,
                                                                      TTransferControlOptions aOptions = 0) {
    auto* c = static_cast<TTransferControlCheckBox*>(AddTransferControl(std::make_unique<TTransferControlCheckBox>(
        aID, aBox, static_cast<long long>(aUncheckedVal), static_cast<long long>(aCheckedVal), TGetter<long long>(),
        TSetter<long long>())));
    c->SetOptions(aOptions);
    c->SetVar(aVar);
    return c;
  }
  // A value of any type T through a control adaptor (control_adaptor.h, which defines them): a combo box through a
  // getter and a setter or a variable (the adaptor returned, for the dialog to fill), one radio button standing for
  // aSelectValue (the binding returned).
  template <AdaptorValue T>
  TComboBoxAdaptor<T>* AddRecAdaptor(int aID, TGetter<T> aGetter, TSetter<T> aSetter, QComboBox* aComboBox,
                                     TTransferControlOptions aOptions = 0, bool aSorted = false);
  template <AdaptorValue T>
  TComboBoxAdaptor<T>* AddRecAdaptor(int aID, T& aVar, QComboBox* aComboBox, TTransferControlOptions aOptions = 0,
                                     bool aSorted = false);
  template <AdaptorValue T>
  TTransferControlAdaptor<T>* AddRecAdaptor(int aID, T aSelectValue, TGetter<T> aGetter, TSetter<T> aSetter,
                                            QRadioButton* aRadioButton, TTransferControlOptions aOptions = 0);

  // AddRecString's label form without a width, under the name the dialogs that show a computed text register with.
  TTransferControlLabel* AddRecLabel(int aID, TGetter<std::string> aGetter, QLabel* aLabel);
  // Labels that show a value, formatted as an edit would (a getter alone in the accessor forms).
  TTransferControlLabel* AddRecString(int aID, int aNCar, std::string& aVar, QLabel* aLabel);
  TTransferControlLabel* AddRecInt(int aID, int aMin, int aMax, int& aVar, QLabel* aLabel,
                                   TTransferControlOptions aOptions = 0);
  TTransferControlLabel* AddRecInt(int aID, int aMin, int aMax, TGetter<int> aGetter, QLabel* aLabel,
                                   TTransferControlOptions aOptions = 0);
  TTransferControlLabel* AddRecReal(int aID, int aNCar, int aNDec, double aMin, double aMax, double aMult,
                                    double& aVar, QLabel* aLabel, TTransferControlOptions aOptions = 0);
  TTransferControlLabel* AddRecReal(int aID, int aNCar, int aNDec, double aMin, double aMax, double aMult,
                                    TGetter<double> aGetter, QLabel* aLabel, TTransferControlOptions aOptions = 0);
  TTransferControlLabel* AddRecAngle(int aID, int aNCar, int aNDec, double aMinDeg, double aMaxDeg,
                                     TGetter<double> aGetter, QLabel* aLabel, TTransferControlOptions aOptions = 0);
  // A text chosen in a combo box (an editable one takes a typed text too); at most aNCar characters typed.
  TTransferControlComboBox* AddRecString(int aID, int aNCar, std::string& aVar, QComboBox* aCombo);
  // A flag in a combo box (the first item for false, the second for true) or among two radio buttons (the first
  // added for false).
  TTransferControlComboBox* AddRecBoolean(int aID, bool& aVar, QComboBox* aCombo);
  TTransferControlRadioGroup* AddRecBoolean(int aID, bool& aVar, QWidget* aFrame, QButtonGroup* aGroup);
  // A whole number among the buttons of a group: the button at position aVar - 1, or with tcoUseItemPointer the
  // button whose id is aVar.
  TTransferControlRadioGroup* AddRecByte(int aID, uint8_t& aVar, QWidget* aFrame, QButtonGroup* aGroup,
                                         TTransferControlOptions aOptions = 0);
  TTransferControlRadioGroup* AddRecInt(int aID, int& aVar, QWidget* aFrame, QButtonGroup* aGroup,
                                        TTransferControlOptions aOptions = 0);
  // One value among the radio buttons of aGroup (their ids are the values), aFrame holding them: AddRecInt's radio
  // group form with tcoUseItemPointer, kept by this name for the many dialogs whose groups carry their values as ids.
  TTransferControlRadioGroup* AddRecRadioGroup(int aID, TGetter<int> aGetter, TSetter<int> aSetter, QWidget* aFrame,
                                               QButtonGroup* aGroup);
  // A whole number on a slider, read back after the pause or when the slider is let go: AddRecInt's slider form
  // within the range the dialog gave the slider, kept by this name for the dialogs that set that range themselves.
  TTransferControlTrackBar* AddRecTrackBar(int aID, TGetter<int> aGetter, TSetter<int> aSetter, QSlider* aSlider);
  // A date with its time of day, within the years the model's dates can hold (1980 to 2079).
  TTransferControlDateTime* AddRecDateTime(int aID, TGetter<TDate> aGetter, TSetter<TDate> aSetter, QDateTimeEdit* aEdit);
  // The same within aMin and aMax taken as whole days (TTransferControlDateTime::SetParams); the time of day is
  // kept. The limits come last here, the order the date dialogs were written in; AddRecDate(aID, aMin, aMax, ...) takes
  // them first.
  TTransferControlDateTime* AddRecDate(int aID, TGetter<TDate> aGetter, TSetter<TDate> aSetter, QDateTimeEdit* aEdit,
                                       const TDate& aMin, const TDate& aMax);
  // The day alone in a date-only picker, within aMin and aMax taken as whole days: the time of day is kept.
  TTransferControlDateTime* AddRecDate(int aID, TGetter<TDate> aGetter, TSetter<TDate> aSetter, QDateEdit* aEdit,
                                       const TDate& aMin, const TDate& aMax);
  // The time of day alone in a time-only picker: the day is kept.
  TTransferControlDateTime* AddRecTime(int aID, TGetter<TDate> aGetter, TSetter<TDate> aSetter, QTimeEdit* aEdit);

  // ---- The same registrations through a getter and a setter (a label's through a getter alone) ----
  // Each behaves as its namesake by reference; a whole number the setter's type cannot hold never reaches it.
  TTransferControlEditString* AddRecString(int aID, int aNCar, TGetter<std::string> aGetter,
                                           TSetter<std::string> aSetter, TLabeledEdit* aEdit,
                                           TTransferControlOptions aOptions = 0);
  TTransferControlLabel* AddRecString(int aID, int aNCar, TGetter<std::string> aGetter, QLabel* aLabel);
  TTransferControlComboBox* AddRecString(int aID, int aNCar, TGetter<std::string> aGetter, TSetter<std::string> aSetter,
                                         QComboBox* aCombo);
  TTransferControlRadioButton* AddRecBoolean(int aID, bool aVal, TGetter<bool> aGetter, TSetter<bool> aSetter,
                                             QRadioButton* aButton, TTransferControlOptions aOptions = 0);
  TTransferControlComboBox* AddRecBoolean(int aID, TGetter<bool> aGetter, TSetter<bool> aSetter, QComboBox* aCombo);
  TTransferControlRadioGroup* AddRecBoolean(int aID, TGetter<bool> aGetter, TSetter<bool> aSetter, QWidget* aFrame,
                                            QButtonGroup* aGroup);
  // One bit of a whole number of type T (named: AddRecBit<uint16_t>(...)), read and written through T's accessors.
  template <std::integral T>
  TTransferControlCheckBox* AddRecBit(int aID, uint8_t aBit, TGetter<T> aGetter, TSetter<T> aSetter, QCheckBox* aBox,
                                      TTransferControlOptions aOptions = 0) {
    auto* c = static_cast<TTransferControlCheckBox*>(
        AddTransferControl(std::make_unique<TTransferControlCheckBox>(aID, aBox, TGetter<bool>(), TSetter<bool>())));
    c->SetOptions(aOptions);
    c->SetBitNum(aBit);
    const T mask = static_cast<T>(T{1} << aBit);
    c->SetAccessors(
        [g = aGetter, mask] { return (g() & mask) != 0; },
        [g = aGetter, s = std::move(aSetter), mask](bool aOn) { s(static_cast<T>(aOn ? g() | mask : g() & ~mask)); });
    return c;
  }
  template <std::integral T>
  TTransferControlRadioButton* AddRecBit(int aID, uint8_t aBit, TGetter<T> aGetter, TSetter<T> aSetter,
                                         QRadioButton* aButton, TTransferControlOptions aOptions = 0) {
    using U = std::make_unsigned_t<T>;
    auto* c = static_cast<TTransferControlRadioButton*>(
        AddTransferControl(std::make_unique<TTransferControlRadioButton>(aID, aButton, 0, nullptr, nullptr)));
    c->SetOptions(aOptions);
    c->SetBitNum(aBit);
    // The button reads and writes the number's bits as they are (the sign bit is one bit like the others).
    c->SetAccessors([g = std::move(aGetter)] { return static_cast<long long>(static_cast<U>(g())); },
                    [s = std::move(aSetter)](long long v) { s(static_cast<T>(static_cast<U>(v))); });
    return c;
  }
  TTransferControlEdit* AddRecByte(int aID, int aNCar, uint8_t aMin, uint8_t aMax, TGetter<uint8_t> aGetter,
                                   TSetter<uint8_t> aSetter, QLineEdit* aEdit, TTransferControlOptions aOptions = 0);
  TTransferControlComboBox* AddRecByte(int aID, TGetter<uint8_t> aGetter, TSetter<uint8_t> aSetter, QComboBox* aCombo,
                                       TTransferControlOptions aOptions = 0);
  TTransferControlRadioButton* AddRecByte(int aID, uint8_t aVal, TGetter<uint8_t> aGetter, TSetter<uint8_t> aSetter,
                                          QRadioButton* aButton, TTransferControlOptions aOptions = 0);
  TTransferControlRadioGroup* AddRecByte(int aID, TGetter<uint8_t> aGetter, TSetter<uint8_t> aSetter, QWidget* aFrame,
                                         QButtonGroup* aGroup, TTransferControlOptions aOptions = 0);
  TTransferControlEdit* AddRecShortInt(int aID, int aNCar, int8_t aMin, int8_t aMax, TGetter<int8_t> aGetter,
                                       TSetter<int8_t> aSetter, QLineEdit* aEdit, TTransferControlOptions aOptions = 0);
  TTransferControlTrackBar* AddRecShortInt(int aID, int8_t aMin, int8_t aMax, TGetter<int8_t> aGetter,
                                           TSetter<int8_t> aSetter, QSlider* aSlider,
                                           TTransferControlOptions aOptions = 0);
  TTransferControlComboBox* AddRecShortInt(int aID, TGetter<int8_t> aGetter, TSetter<int8_t> aSetter, QComboBox* aCombo,
                                           TTransferControlOptions aOptions = 0);
  TTransferControlRadioButton* AddRecShortInt(int aID, int8_t aVal, TGetter<int8_t> aGetter, TSetter<int8_t> aSetter,
                                              QRadioButton* aButton, TTransferControlOptions aOptions = 0);
  TTransferControlEdit* AddRecWord(int aID, int aNCar, uint16_t aMin, uint16_t aMax, TGetter<uint16_t> aGetter,
                                   TSetter<uint16_t> aSetter, QLineEdit* aEdit, TTransferControlOptions aOptions = 0);
  TTransferControlRadioButton* AddRecWord(int aID, uint16_t aVal, TGetter<uint16_t> aGetter, TSetter<uint16_t> aSetter,
                                          QRadioButton* aButton, TTransferControlOptions aOptions = 0);
  TTransferControlEdit* AddRecSmallInt(int aID, int aNCar, int16_t aMin, int16_t aMax, TGetter<int16_t> aGetter,
                                       TSetter<int16_t> aSetter, QLineEdit* aEdit,
                                       TTransferControlOptions aOptions = 0);
  TTransferControlTrackBar* AddRecSmallInt(int aID, int16_t aMin, int16_t aMax, TGetter<int16_t> aGetter,
                                           TSetter<int16_t> aSetter, QSlider* aSlider,
                                           TTransferControlOptions aOptions = 0);
  TTransferControlComboBox* AddRecSmallInt(int aID, TGetter<int16_t> aGetter, TSetter<int16_t> aSetter,
                                           QComboBox* aCombo, TTransferControlOptions aOptions = 0);
  TTransferControlRadioButton* AddRecSmallInt(int aID, int16_t aVal, TGetter<int16_t> aGetter, TSetter<int16_t> aSetter,
                                              QRadioButton* aButton, TTransferControlOptions aOptions = 0);
  TTransferControlEdit* AddRecInt(int aID, int aMin, int aMax, TGetter<int> aGetter, TSetter<int> aSetter,
                                  QLineEdit* aEdit, TTransferControlOptions aOptions = 0);
  TTransferControlTrackBar* AddRecInt(int aID, int aMin, int aMax, TGetter<int> aGetter, TSetter<int> aSetter,
                                      QSlider* aSlider, TTransferControlOptions aOptions = 0);
  TTransferControlComboBox* AddRecInt(int aID, TGetter<int> aGetter, TSetter<int> aSetter, QComboBox* aCombo,
                                      TTransferControlOptions aOptions = 0);
  TTransferControlRadioButton* AddRecInt(int aID, int aVal, TGetter<int> aGetter, TSetter<int> aSetter,
                                         QRadioButton* aButton, TTransferControlOptions aOptions = 0);
  TTransferControlRadioGroup* AddRecInt(int aID, TGetter<int> aGetter, TSetter<int> aSetter, QWidget* aFrame,
                                        QButtonGroup* aGroup, TTransferControlOptions aOptions = 0);
  TTransferControlEdit* AddRecSingle(int aID, int aNCar, int aNDec, float aMin, float aMax, double aMult,
                                     TGetter<float> aGetter, TSetter<float> aSetter, QLineEdit* aEdit,
                                     TTransferControlOptions aOptions = 0);
  // By reference: an angle held in radians, shown and bounded in degrees.
  TTransferControlEdit* AddRecAngle(int aID, int aNCar, int aNDec, double aMinDeg, double aMaxDeg, double& aVar,
                                    QLineEdit* aEdit, TTransferControlOptions aOptions = 0);
  TTransferControlLabeledEdit* AddRecAngle(int aID, int aNCar, int aNDec, double aMinDeg, double aMaxDeg, double& aVar,
                                           TLabeledEdit* aEdit, TTransferControlOptions aOptions = 0);
  TTransferControlLabel* AddRecAngle(int aID, int aNCar, int aNDec, double aMinDeg, double aMaxDeg, double& aVar,
                                     QLabel* aLabel, TTransferControlOptions aOptions = 0);
  // A date within aMin and aMax taken as whole days, by reference or through accessors.
  TTransferControlDateTime* AddRecDate(int aID, const TDate& aMin, const TDate& aMax, TDate& aVar,
                                       QDateTimeEdit* aEdit);
  TTransferControlDateTime* AddRecDate(int aID, const TDate& aMin, const TDate& aMax, TGetter<TDate> aGetter,
                                       TSetter<TDate> aSetter, QDateTimeEdit* aEdit);

  // Up and down buttons that step a bound edit by aIncr; the edit is read back after the pause, or at each click
  // when aInstant (a value whose effect must be seen at once), and all bindings are shown again. The up-down is a
  // pair of buttons, not a spin box (a Qt spin box is an edit of its own, and the binding's edit must stay the one
  // the user types in): it has no range or position to set at a store, each step moves the edit's text within the
  // binding's limits.
  void AttachUpDown(TTransferControlEdit* aCtrl, QAbstractButton* aUp, QAbstractButton* aDown, double aIncr,
                    bool aInstant = false);
  TTransferControl* AddTransferControl(std::unique_ptr<TTransferControl> aCtrl);
  // Gives aCtrl a default-value box, ticked while its value is aValue: the user's click on the box puts the
  // default back into every binding of that box and shows all again.
  void SetDefault(TTransferControl* aCtrl, QCheckBox* aBox, double aValue);
  // The same for a date (the box compares the part its picker shows).
  void SetDefault(TTransferControl* aCtrl, QCheckBox* aBox, const TDate& aValue);
  void RemoveAllTransferControls();
  // One binding removed (and destroyed), named by its id or its control; nothing when none. What it put on its
  // control stays: the control's later events reach the controller, which finds no binding for it.
  void RemoveTransferControl(int aID);
  void RemoveTransferControl(const QWidget* aControl);
  // The binding of the variable at aVar (its plain binding or the one of its bit 0).
  void RemoveTransferControl(const void* aVar);
  void RemoveTransferControl(TTransferControl* aCtrl);
  void DelRec(int aID) { RemoveTransferControl(aID); }
  // Gives binding aID another control of its class (false when there is no such binding or the class differs).
  // Nothing is put on the new control: the dialog connects what it needs; stores and read-backs use it at once.
  bool SetControl(int aID, QWidget* aNewControl);
  bool SetControl(const void* aVar, QWidget* aNewControl);
  bool SetControl(TTransferControl* aCtrl, QWidget* aNewControl);
  // As SetControl, and the user's entries in the new control are read back as in the first one's (a dialog that
  // moves a binding between two groups of edits); a control watched once is not watched twice.
  bool MoveControl(int aID, QWidget* aNewControl);

  // ---- Lookup ----
  TTransferControl* GetTransferControl(int aID) const;
  TTransferControl* GetTransferControl(const QWidget* aControl) const;
  // By the address of the bound variable; for the bindings of single bits of one number, the one of bit aBit.
  TTransferControl* GetTransferControl(const void* aVar, uint8_t aBit) const;
  // The control of binding aID as a T: null when there is no such binding, its control is gone, or is no T. The
  // dialogs' one way from an id to its control.
  template <class T>
  T* Control(int aID) const {
    const TTransferControl* c = GetTransferControl(aID);
    return c != nullptr ? qobject_cast<T*>(c->Control()) : nullptr;
  }
  const TTransferControlList& TableTransfer() const { return fTable; }
  int NTransferControls() const { return static_cast<int>(fTable.size()); }

  // ---- Store and restore ----
  void StoreVariables();
  void StoreVariable(int aID);
  void StoreVariable(const void* aVar);
  void StoreVariable(TTransferControl* aCtrl) {
    if (aCtrl != nullptr) aCtrl->StoreVariable();
  }
  // Reads back every showing binding in order up to the first invalid one: its id, or 0. The bindings after it are
  // not read back in that pass. A pending read-back is stopped (it is done with the others). When the pass changed
  // a variable, OnVariableChanged is called once. A failure inside one binding (a setter that threw) reaches the
  // caller as an ETransferControlException naming that binding.
  int RestoreVariables();
  // One binding read back (true for none, and for one whose control is not showing). With aNotifyChange the
  // changes listed are this one's only, else it joins the earlier ones. OnVariableChanged is left to the caller.
  bool RestoreVariable(TTransferControl* aCtrl, bool aNotifyChange);
  bool RestoreVariable(int aID, bool aNotifyChange) { return RestoreVariable(GetTransferControl(aID), aNotifyChange); }
  bool RestoreVariable(const void* aVar, bool aNotifyChange) {
    return RestoreVariable(GetTransferControl(aVar, 0), aNotifyChange);
  }
  bool HasVariableChanged(int aID) const;
  bool HasVariableChanged(const void* aVar) const;
  bool HasVariableChanged(const TTransferControl* aCtrl) const;
  // The bindings whose variable the last read-back changed.
  const std::vector<TTransferControl*>& ChangedControls() const { return fChanged; }
  // Every binding remembers its variable's value (the dialog's base does it when the dialog opens, to ask later what
  // the user changed and to give it back on Cancel).
  void StoreValues();
  // Cancel: every binding gives back the value it remembered, the last registered first (a value registered after
  // another may depend on it: the one it depends on is written last), skipping the bindings whose variable still
  // holds it and a real that was not finite when remembered. After a value given back, OnVariableChanged brings
  // the dependent values of the model up to date. Whether anything was given back.
  bool RestoreValues();
  // Whether one of the bindings with the ids aIDs (all bindings when empty) holds a value that differs from the
  // one it remembered by more than its tolerance; the bindings after the first changed one are not asked.
  bool ModifValues(const std::vector<int>& aIDs = {}) const;
  // The id of the first binding whose control is not showing and holds an entry that would be refused, or 0: OK
  // must not close over a wrong entry on a page the user cannot see.
  int FirstInvalidHidden() const;

  // ---- Change timer ----
  // An edit read back only when the user leaves it, not after a pause in typing: one whose value read half typed
  // would set other values the finished entry does not (a limit read at its first digit clears what depends on it).
  static void SetReadOnLeaving(QWidget* aEdit, bool aOn = true);
  void StartChangeTimer(QWidget* aControl, int aInterval);  // a negative interval keeps the current one
  void StopChangeTimer();
  QWidget* ChangeControl() const { return fChangeControl.data(); }
  QTimer& ChangeTimer() { return fChangeTimer; }
  // The pause after typing before the edit is read back (kChangeTimerMs; tests shorten it).
  void SetChangeInterval(int aMs) { fChangeTimer.setInterval(aMs); }

  // Another control's pending read-back done at once, without showing all values again (nothing for aExcept).
  void ReadBackPending(const QWidget* aExcept);
  // The base behaviours of the timer, the default boxes and the up-down buttons, for the hooks that replace them.
  // The timer: the pending control read back and, when valid and changed, every value shown again.
  void DoChangeTimer();
  // The default put back into every binding of aBox, the box ticked, all shown again.
  void DoClickDefault(QCheckBox* aBox);
  // The edit stepped; read back at once (aInstant) or after the pause.
  void DoClickUpDown(TTransferControlEdit* aCtrl, int aSteps, bool aInstant);

  // While false (the dialog is not ready yet), typing starts no timer.
  void SetReady(bool aReady) { fReady = aReady; }
  bool Ready() const { return fReady; }

  // ---- What the dialog reacts to ----
  // The user left a control or chose a value: reads back its bindings (all bindings for a control without one)
  // and stores all again when a value changed.
  void ControlExit(QWidget* aControl);
  // Told first, with the control, each time the user leaves one or chooses a value (a dialog's log of the exit).
  std::function<void(QWidget* aControl)> OnControlExit;
  // After a read-back that changed a value: dependent values of the model are brought up to date here.
  std::function<void()> OnVariableChanged;
  // Every value shown again after a user's change (leave, pause, default box, up-down): the dialog's own store,
  // which shows its computed values too; unset, StoreVariables.
  std::function<void()> OnStoreVariables;
  // Set, they replace the controller's own handling: the timer's end (ChangeControl is still the pending control;
  // the timer stops afterwards), a click on a default box, a click on an up-down button of aCtrl (aSteps +1 up,
  // -1 down). Unset: DoChangeTimer, DoClickDefault, DoClickUpDown.
  std::function<void()> OnTimerChanged;
  std::function<void(QCheckBox* aBox)> OnControlClickDefault;
  std::function<void(TTransferControlEdit* aCtrl, int aSteps, bool aInstant)> OnControlClickUpDown;
  // The read-back of every binding when a control without one is left: the dialog's own (which logs a failure
  // with the control touched); unset, the controller's RestoreVariables.
  std::function<int()> OnRestoreVariables;
  // The validation hint of a refused entry, pointing at aRect (the control's place on the screen), and its end
  // once the entry is mended. Without them (a controller outside a dialog) no hint shows.
  std::function<void(const QString& aText, const QRect& aRect)> OnShowHint;
  std::function<void()> OnHideHint;
  void DoShowHint(const QString& aText, const QRect& aRect);
  void DoHideHint();
  // The text of the last hint (empty once hidden).
  const QString& LastHint() const { return fLastHint; }
  // The control whose user action caused the current read-back or store (null for a cause that is no control),
  // and the one before it: a dialog's OnVariableChanged tells from it what the user touched.
  QWidget* ActualSender() const { return fActualSender; }
  QWidget* LastSender() const { return fLastSender; }
  // A store whose cause is no control (a page or language change).
  void ClearActualSender() { SetSender(nullptr); }
  // A store caused by a control without bindings (a list the user pressed ...).
  void SetActualSender(QWidget* aSender) { SetSender(aSender); }
  // Read-backs done by the change timer (for the dialog's status and tests).
  int TimerReadBacks() const { return fTimerReadBacks; }

 protected:
  bool eventFilter(QObject* aWatched, QEvent* aEvent) override;

 private:
  void Install(TTransferControl& aCtrl);
  // A picker's binding with its change handler, within whatever range the picker has.
  TTransferControlDateTime* AddRecPicker(int aID, TGetter<TDate> aGetter, TSetter<TDate> aSetter, QDateTimeEdit* aEdit);
  void RemoveBinding(TTransferControl* aCtrl);
  void ChangeTimerFired();
  void ShowHint(const QString& aText, QWidget* aControl);
  // Every value shown again, even when StoreVariables ran since aStoresBefore (the count of fStores taken then):
  // a change handler may have stored only the base bindings, and the dialog's own store must still follow; a
  // second store writes what is already shown and fires nothing.
  void StoreAll(int aStoresBefore);
  void SetSender(QWidget* aSender) {
    fLastSender = fActualSender;
    fActualSender = aSender;
  }

  TTransferControlList fTable;
  std::vector<TTransferControl*> fChanged;
  // Guarded, as every control the controller keeps: a control may be destroyed before its bindings.
  std::vector<QPointer<QCheckBox>> fDefaultBoxes;      // whose clicks reach OnClickDefault
  std::vector<QPointer<QRadioButton>> fRadioButtons;  // whose clicks reach ControlExit (once, however many bindings)
  QTimer fChangeTimer;
  QPointer<QWidget> fChangeControl;
  bool fReady = false;
  QString fLastHint;
  int fTimerReadBacks = 0;
  int fStores = 0;  // calls of StoreVariables
  QPointer<QWidget> fActualSender;
  QPointer<QWidget> fLastSender;
};

}  // namespace tarvik::ui
