/*
 * Ties the controls of a dialog to the values behind them: an AddRec call builds a binding from an
 * id, a control and either a variable or accessors, and AddTransferControl puts it in the table
 * and hooks up the control's signals. StoreVariables writes values to the controls; the restore
 * methods read them back and list the changed bindings in fChanged. Typing and stepping start one
 * shared pause timer for one pending control, while leaving, Enter or a choice goes through
 * ControlExit at once. After a change the dialog's handler runs before the controls are stored
 * again, and fReady holds back most reactions to signals and events.
 */
#include "ui/framework/transfer_controller.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSlider>

#include "ui/framework/control_helpers.h"
#include "ui/framework/labeled_edit.h"
#include "ui/framework/typed_bindings.h"
#include "util/core/log.h"
#include "util/text/dates.h"

namespace tarvik::ui {

// ---- The list of bindings ----

TTransferControl* TTransferControlList::GetItemByID(int aID) const {
  // Ids are not forced to be unique, so with a duplicate the binding added first is the one found.
  for (const auto& c : fItems)
    if (c->ID() == aID) return c.get();
  return nullptr;
}

// Several bindings may share a control, for example one per bit of a flag word. This returns the
// first one added; GetItemsByControl returns them all.
TTransferControl* TTransferControlList::GetItemByControl(const QWidget* aControl) const {
  if (aControl == nullptr) return nullptr;  // the bindings whose control is gone answer to none
  for (const auto& c : fItems)
    if (c->Control() == aControl) return c.get();
  return nullptr;
}

// The pointers come in the order of registration and stay owned by the table, so they are good
// only until their binding is removed.
std::vector<TTransferControl*> TTransferControlList::GetItemsByControl(const QWidget* aControl) const {
  std::vector<TTransferControl*> r;
  if (aControl == nullptr) return r;
  for (const auto& c : fItems)
    if (c->Control() == aControl) r.push_back(c.get());
  return r;
}

// The bit counts only for bindings with tcoModifyBit. Asked for bit 3, a one-bit binding on bit 2
// of the same variable is passed over, while a binding of the whole variable matches whatever bit
// is asked for.
TTransferControl* TTransferControlList::GetItemByVar(const void* aVar, uint8_t aBit) const {
  if (aVar == nullptr) return nullptr;  // bindings through getters and setters hold no address
  for (const auto& c : fItems)
    if (c->VarPtr() == aVar && (!c->HasOption(tcoModifyBit) || c->Bit() == aBit)) return c.get();
  return nullptr;
}

// Takes ownership and returns the new index. A duplicate id is only logged: the binding is added
// all the same, but a lookup by id goes on finding the earlier one. The item must not be null;
// AddTransferControl turns null away before it gets here.
int TTransferControlList::Add(std::unique_ptr<TTransferControl> aItem) {
  for (const auto& c : fItems)
    if (c->ID() == aItem->ID()) {
      // The control of the earlier binding may be gone by now, so its name is asked for only when
      // the pointer is still set.
      const QWidget* w = c->Control();
      WriteLogMsg("TransferControl ID #" + std::to_string(aItem->ID()) + " is already registered for control " +
                      (w == nullptr ? std::string("(none)") : w->objectName().toStdString()),
                  "TTransferControlList", "Add", ltWarn);
    }
  // The list holds owning pointers, so its growth moves those pointers and not the bindings: a raw
  // pointer handed to a caller survives later additions.
  fItems.push_back(std::move(aItem));
  return static_cast<int>(fItems.size()) - 1;
}

// ---- The controller ----

TTransferController::TTransferController(QObject* aParent) : QObject(aParent) {
  // One pause gives one timeout. StartChangeTimer starts it again with each keystroke or step, so
  // the read-back comes after the last of them.
  fChangeTimer.setSingleShot(true);
  fChangeTimer.setInterval(kChangeTimerMs);
  connect(&fChangeTimer, &QTimer::timeout, this, [this] { ChangeTimerFired(); });
}

// Only the event filters are taken off by hand. The connections were made with this object as
// their context and end with it in the QObject destructor.
TTransferController::~TTransferController() {
  fChangeTimer.stop();
  // The controls may outlive the controller (a dialog destroys its children after its members).
  for (const auto& c : fTable)
    if (c->Control() != nullptr) c->Control()->removeEventFilter(this);
}

// ---- Registration ----

namespace {

// The format of a number in an edit; a multiplier of (about) 0 would make every read-back divide by it.
TValueFormat TransferControllerRealFormat(int aNCar, int aNDec, double aMin, double aMax, double aMult,
                                          TTransferControlOptions aOptions) {
  // Fields not set here, among them the limits when no range is given, keep the defaults of
  // TValueFormat.
  TValueFormat f;
  f.Kind = tValueKind::vkReal;
  f.NCar = aNCar;
  f.NDec = aNDec;
  // Only the size of the multiplier is tested: 0 becomes 1, while a negative one such as -1 is
  // kept.
  f.Multiplier = std::fabs(aMult) <= 1e-9 ? 1.0 : aMult;
  // A minimum above the maximum, such as 1 and 0, means no limits. Unlike the whole-number helpers
  // further down, 0 and 0 counts as a range here and sets both limits to 0.
  if (aMin <= aMax) {
    f.ValMin = aMin;
    f.ValMax = aMax;
  }
  f.NAValue = (aOptions & tcoNAValue) != 0;
  f.NoEmpty = (aOptions & tcoNoEmpty) != 0;
  return f;
}

}  // namespace

// The form the other real-number edits build on. The cast down is sound because AddTransferControl
// returns the very binding it was given, which was made as a TTransferControlEdit one line before.
TTransferControlEdit* TTransferController::AddRecReal(int aID, int aNCar, int aNDec, double aMin, double aMax,
                                                      double aMult, TGetter<double> aGetter, TSetter<double> aSetter,
                                                      QLineEdit* aEdit, TTransferControlOptions aOptions) {
  const TValueFormat f = TransferControllerRealFormat(aNCar, aNDec, aMin, aMax, aMult, aOptions);
  return static_cast<TTransferControlEdit*>(AddTransferControl(
      std::make_unique<TTransferControlEdit>(aID, aEdit, f, std::move(aGetter), std::move(aSetter), aOptions)));
}

// Registers the edit with empty accessors and then gives it the variable. The binding is in the
// table, with its handlers connected, before SetVar runs, so the dialog must not store or restore
// in between. Only a binding with a variable can later be found by address.
TTransferControlEdit* TTransferController::AddRecReal(int aID, int aNCar, int aNDec, double aMin, double aMax,
                                                      double aMult, double& aVar, QLineEdit* aEdit,
                                                      TTransferControlOptions aOptions) {
  TTransferControlEdit* c = AddRecReal(aID, aNCar, aNDec, aMin, aMax, aMult, {}, {}, aEdit, aOptions);
  c->SetVar(aVar);
  return c;
}

// The formatted overloads only unpack TEditFormat into the long form. The options come from the
// format as well, so there is no separate options argument.
TTransferControlEdit* TTransferController::AddRecReal(int aID, const TEditFormat& aFormat, TGetter<double> aGetter,
                                                      TSetter<double> aSetter, QLineEdit* aEdit) {
  return AddRecReal(aID, aFormat.NCar, aFormat.NDec, aFormat.Min, aFormat.Max, aFormat.Mult, std::move(aGetter),
                    std::move(aSetter), aEdit, aFormat.Options);
}

TTransferControlEdit* TTransferController::AddRecReal(int aID, const TEditFormat& aFormat, double& aVar,
                                                      QLineEdit* aEdit) {
  return AddRecReal(aID, aFormat.NCar, aFormat.NDec, aFormat.Min, aFormat.Max, aFormat.Mult, aVar, aEdit,
                    aFormat.Options);
}

// The multiplier of the format is not used here: the angle form puts kAngleMultiplier in its
// place. A format shared with plain numbers therefore gives the same digits and limits but another
// scaling.
TTransferControlEdit* TTransferController::AddRecAngle(int aID, const TEditFormat& aFormat, TGetter<double> aGetter,
                                                       TSetter<double> aSetter, QLineEdit* aEdit) {
  return AddRecAngle(aID, aFormat.NCar, aFormat.NDec, aFormat.Min, aFormat.Max, std::move(aGetter), std::move(aSetter),
                     aEdit, aFormat.Options);
}

// The limits are narrowed to float on the way, so a limit of 0.1 becomes the float nearest to it,
// about 0.10000000149, before it is compared with an entry.
TTransferControlEdit* TTransferController::AddRecSingle(int aID, const TEditFormat& aFormat, float& aVar,
                                                        QLineEdit* aEdit) {
  return AddRecSingle(aID, aFormat.NCar, aFormat.NDec, static_cast<float>(aFormat.Min),
                      static_cast<float>(aFormat.Max), aFormat.Mult, aVar, aEdit, aFormat.Options);
}

// The same steps as for a plain edit, but with the binding class for labeled edits. The static
// type of aEdit picks the overload, so a labeled edit passed as a QLineEdit pointer gets the plain
// binding.
TTransferControlLabeledEdit* TTransferController::AddRecReal(int aID, int aNCar, int aNDec, double aMin, double aMax,
                                                             double aMult, TGetter<double> aGetter,
                                                             TSetter<double> aSetter, TLabeledEdit* aEdit,
                                                             TTransferControlOptions aOptions) {
  const TValueFormat f = TransferControllerRealFormat(aNCar, aNDec, aMin, aMax, aMult, aOptions);
  return static_cast<TTransferControlLabeledEdit*>(AddTransferControl(std::make_unique<TTransferControlLabeledEdit>(
      aID, aEdit, f, std::move(aGetter), std::move(aSetter), aOptions)));
}

// The empty braces for the accessors and the type of aEdit lead to the overload above; the
// variable follows once the binding exists.
TTransferControlLabeledEdit* TTransferController::AddRecReal(int aID, int aNCar, int aNDec, double aMin, double aMax,
                                                             double aMult, double& aVar, TLabeledEdit* aEdit,
                                                             TTransferControlOptions aOptions) {
  TTransferControlLabeledEdit* c = AddRecReal(aID, aNCar, aNDec, aMin, aMax, aMult, {}, {}, aEdit, aOptions);
  c->SetVar(aVar);
  return c;
}

// An angle is a real number with the fixed multiplier kAngleMultiplier. Nothing else differs from
// AddRecReal, so changes to limits, options or empty input belong there.
TTransferControlLabeledEdit* TTransferController::AddRecAngle(int aID, int aNCar, int aNDec, double aMinDeg,
                                                              double aMaxDeg, TGetter<double> aGetter,
                                                              TSetter<double> aSetter, TLabeledEdit* aEdit,
                                                              TTransferControlOptions aOptions) {
  return AddRecReal(aID, aNCar, aNDec, aMinDeg, aMaxDeg, kAngleMultiplier, std::move(aGetter), std::move(aSetter),
                    aEdit, aOptions);
}

// The cast picks the QLineEdit overload; without it the call would resolve to this same method and
// recurse without end. The binding returned is therefore the plain string kind, not a labeled one.
TTransferControlEditString* TTransferController::AddRecString(int aID, int aNCar, std::string& aVar,
                                                              TLabeledEdit* aEdit, TTransferControlOptions aOptions) {
  return AddRecString(aID, aNCar, aVar, static_cast<QLineEdit*>(aEdit), aOptions);
}

// The accessors are empty but typed, because the combo box binding can be built from int accessors
// or from string ones, and the type is what tells the two constructors apart.
TTransferControlComboBox* TTransferController::AddRecInt(int aID, int& aVar, QComboBox* aCombo,
                                                         TTransferControlOptions aOptions) {
  auto* c = static_cast<TTransferControlComboBox*>(AddTransferControl(
      std::make_unique<TTransferControlComboBox>(aID, aCombo, TGetter<int>(), TSetter<int>(), aOptions)));
  c->SetVar(aVar);
  return c;
}

// The button stands for one value of the flag: true is held as 1 and false as 0, in the same
// whole-number form that the other radio button bindings use.
TTransferControlRadioButton* TTransferController::AddRecBoolean(int aID, bool aVal, bool& aVar, QRadioButton* aButton,
                                                                TTransferControlOptions aOptions) {
  auto* c = static_cast<TTransferControlRadioButton*>(AddTransferControl(
      std::make_unique<TTransferControlRadioButton>(aID, aButton, aVal ? 1 : 0, nullptr, nullptr)));
  c->SetOptions(aOptions);
  c->SetVar(aVar);
  return c;
}

// Goes straight to the accessor form of AddRecReal, so the empty-accessor and limit rules are the
// same there.
TTransferControlEdit* TTransferController::AddRecAngle(int aID, int aNCar, int aNDec, double aMinDeg, double aMaxDeg,
                                                       TGetter<double> aGetter, TSetter<double> aSetter,
                                                       QLineEdit* aEdit, TTransferControlOptions aOptions) {
  return AddRecReal(aID, aNCar, aNDec, aMinDeg, aMaxDeg, kAngleMultiplier, std::move(aGetter), std::move(aSetter),
                    aEdit, aOptions);
}

TTransferControlEdit* TTransferController::AddRecInt(int aID, int aMin, int aMax, int& aVar, QLineEdit* aEdit,
                                                     TTransferControlOptions aOptions) {
  // Without limits still only what an int holds: a longer number is refused, not wrapped.
  return AddRecIntVar(*this, aID, aMin, aMax, aVar, aEdit, aOptions);
}

// The length goes to the binding's constructor and not to the edit here, unlike the whole-number
// edits, which set the edit's maximum length themselves.
TTransferControlEditString* TTransferController::AddRecString(int aID, int aNCar, std::string& aVar, QLineEdit* aEdit,
                                                              TTransferControlOptions aOptions) {
  auto* c = static_cast<TTransferControlEditString*>(AddTransferControl(
      std::make_unique<TTransferControlEditString>(aID, aEdit, aNCar, nullptr, nullptr, aOptions)));
  c->SetVar(aVar);
  return c;
}

// A file name is a string binding with no options and an extension. The extension is set after
// registration, so it must be in place before the first store or restore.
TTransferControlEditString* TTransferController::AddRecFileName(int aID, int aNCar, const std::string& aExt,
                                                                std::string& aVar, QLineEdit* aEdit) {
  TTransferControlEditString* c = AddRecString(aID, aNCar, aVar, aEdit, 0);
  c->SetFileExt(aExt);
  return c;
}

// The accessor form for text. The binding has no address, so it can be found by id or by control
// but not through GetItemByVar.
TTransferControlEditString* TTransferController::AddRecString(int aID, int aNCar, TGetter<std::string> aGetter,
                                                              TSetter<std::string> aSetter, QLineEdit* aEdit,
                                                              TTransferControlOptions aOptions) {
  return static_cast<TTransferControlEditString*>(AddTransferControl(std::make_unique<TTransferControlEditString>(
      aID, aEdit, aNCar, std::move(aGetter), std::move(aSetter), aOptions)));
}

TTransferControlEditString* TTransferController::AddRecFileName(int aID, int aNCar, const std::string& aExt,
                                                                TGetter<std::string> aGetter,
                                                                TSetter<std::string> aSetter, QLineEdit* aEdit) {
  TTransferControlEditString* c = AddRecString(aID, aNCar, std::move(aGetter), std::move(aSetter), aEdit, 0);
  c->SetFileExt(aExt);
  return c;
}


// The range is set first and then SingleKindLimits works on the finished format, so a caller who
// gives no range still gets the limits of the type.
TTransferControlEdit* TTransferController::AddRecSingle(int aID, int aNCar, int aNDec, float aMin, float aMax,
                                                        double aMult, float& aVar, QLineEdit* aEdit,
                                                        TTransferControlOptions aOptions) {
  TValueFormat f = TransferControllerRealFormat(aNCar, aNDec, aMin, aMax, aMult, aOptions);
  SingleKindLimits(f);  // only what a float holds
  auto* c = static_cast<TTransferControlEdit*>(
      AddTransferControl(std::make_unique<TTransferControlEdit>(aID, aEdit, f, nullptr, nullptr, aOptions)));
  c->SetVar(aVar);
  return c;
}

// One element of an array, reached through functions that take an index. The wrappers widen float
// to double for the binding and narrow it again on the way back. They call the functions without a
// test, so both must be set.
TTransferControlEdit* TTransferController::AddRecSingleArray(int aID, int aNCar, int aNDec, double aMin, double aMax,
                                                             double aMult, std::function<float(int)> aGetter,
                                                             std::function<void(int, float)> aSetter, int aIndex,
                                                             QLineEdit* aEdit, TTransferControlOptions aOptions) {
  TValueFormat f = TransferControllerRealFormat(aNCar, aNDec, aMin, aMax, aMult, aOptions);
  SingleKindLimits(f);
  auto* c = static_cast<TTransferControlEdit*>(
      AddTransferControl(std::make_unique<TTransferControlEdit>(aID, aEdit, f, nullptr, nullptr, aOptions)));
  c->SetAccessors([g = std::move(aGetter)](int i) { return static_cast<double>(g(i)); },
                  [s = std::move(aSetter)](int i, double v) { s(i, static_cast<float>(v)); });
  c->SetArrayIndex(aIndex);
  return c;
}

// Here the element type is already double, so the functions go in without wrappers. As in the
// float form, the accessors are given first and the index of the element after them.
TTransferControlEdit* TTransferController::AddRecRealArray(int aID, int aNCar, int aNDec, double aMin, double aMax,
                                                           double aMult, std::function<double(int)> aGetter,
                                                           std::function<void(int, double)> aSetter, int aIndex,
                                                           QLineEdit* aEdit, TTransferControlOptions aOptions) {
  const TValueFormat f = TransferControllerRealFormat(aNCar, aNDec, aMin, aMax, aMult, aOptions);
  auto* c = static_cast<TTransferControlEdit*>(
      AddTransferControl(std::make_unique<TTransferControlEdit>(aID, aEdit, f, nullptr, nullptr, aOptions)));
  c->SetAccessors(std::move(aGetter), std::move(aSetter));
  c->SetArrayIndex(aIndex);
  return c;
}

// This constructor takes no options, so they are set afterwards. The empty typed accessors give
// way to the variable in SetVar.
TTransferControlCheckBox* TTransferController::AddRecBoolean(int aID, bool& aVar, QCheckBox* aBox,
                                                             TTransferControlOptions aOptions) {
  auto* c = static_cast<TTransferControlCheckBox*>(
      AddTransferControl(std::make_unique<TTransferControlCheckBox>(aID, aBox, TGetter<bool>(), TSetter<bool>())));
  c->SetOptions(aOptions);
  c->SetVar(aVar);
  return c;
}

TTransferControlCheckBox* TTransferController::AddRecBoolean(int aID, TGetter<bool> aGetter, TSetter<bool> aSetter,
                                                             QCheckBox* aBox, TTransferControlOptions aOptions) {
  auto* c = static_cast<TTransferControlCheckBox*>(AddTransferControl(
      std::make_unique<TTransferControlCheckBox>(aID, aBox, std::move(aGetter), std::move(aSetter))));
  c->SetOptions(aOptions);
  return c;
}

// ---- Whole numbers of their own width ----

namespace {

// A mask that takes the N/A option out of the caller's options and leaves the other low 16 bits
// alone. The byte forms and the word radio buttons use it; the word edits keep the option.
constexpr TTransferControlOptions kTransferControllerNoNA = static_cast<TTransferControlOptions>(~tcoNAValue & 0xffff);

// Binds the variable and then limits how much can be typed. With aNCar 3 a signed type gets 4
// characters, so that -128 fits, and an unsigned one gets 3. With aNCar 0 the edit's own length
// stays as it is.
template <std::integral T>
TTransferControlEdit* TransferControllerIntEdit(TTransferController& aController, int aID, int aNCar, T aMin, T aMax,
                                                T& aVar, QLineEdit* aEdit, TTransferControlOptions aOptions) {
  TTransferControlEdit* c = AddRecIntVar(aController, aID, aMin, aMax, aVar, aEdit, aOptions);
  // Room for the sign of the signed types.
  if (aNCar > 0) aEdit->setMaxLength(std::is_signed_v<T> ? aNCar + 1 : aNCar);
  return c;
}

// Gives the slider its range and then binds it, so the value the slider holds is within the range
// before any store or read-back.
template <std::integral T>
TTransferControlTrackBar* TransferControllerIntSlider(TTransferController& aController, int aID, T aMin, T aMax,
                                                      T& aVar, QSlider* aSlider, TTransferControlOptions aOptions) {
  // 0 and 0 means no limits here, and so does a minimum above the maximum: the slider then spans
  // the type's own range. For 0 and 100 it runs from 0 to 100.
  if ((aMin != 0 || aMax != 0) && aMin <= aMax) aSlider->setRange(aMin, aMax);
  else aSlider->setRange(TypedMin<T>(), TypedMax<T>());
  TTransferControlTrackBar* c = AddRecTrackBarVar(aController, aID, aVar, aSlider);
  c->SetOptions(aOptions);
  return c;
}

}  // namespace

// The byte forms drop the N/A option: a byte holds 0 to 255, and the N/A number -9999 has no place
// in it.
TTransferControlEdit* TTransferController::AddRecByte(int aID, int aNCar, uint8_t aMin, uint8_t aMax, uint8_t& aVar,
                                                      QLineEdit* aEdit, TTransferControlOptions aOptions) {
  return TransferControllerIntEdit(*this, aID, aNCar, aMin, aMax, aVar, aEdit, aOptions & kTransferControllerNoNA);
}
// The combo box form for a byte goes through the shared typed helper, with the N/A option masked
// out as in the edit form.
TTransferControlComboBox* TTransferController::AddRecByte(int aID, uint8_t& aVar, QComboBox* aCombo,
                                                          TTransferControlOptions aOptions) {
  return AddRecComboVar(*this, aID, aVar, aCombo, aOptions & kTransferControllerNoNA);
}
TTransferControlRadioButton* TTransferController::AddRecByte(int aID, uint8_t aVal, uint8_t& aVar,
                                                             QRadioButton* aButton, TTransferControlOptions aOptions) {
  return AddRecRadioButtonVar(*this, aID, aVal, aVar, aButton, aOptions & kTransferControllerNoNA);
}
// A signed byte passes its options on unchanged. Whether N/A can be held by the type is left to
// the shared helper.
TTransferControlEdit* TTransferController::AddRecShortInt(int aID, int aNCar, int8_t aMin, int8_t aMax, int8_t& aVar,
                                                          QLineEdit* aEdit, TTransferControlOptions aOptions) {
  return TransferControllerIntEdit(*this, aID, aNCar, aMin, aMax, aVar, aEdit, aOptions);
}
// Limits of 0 and 0 let the slider span the signed byte's range instead of pinning it to 0.
TTransferControlTrackBar* TTransferController::AddRecShortInt(int aID, int8_t aMin, int8_t aMax, int8_t& aVar,
                                                              QSlider* aSlider, TTransferControlOptions aOptions) {
  return TransferControllerIntSlider(*this, aID, aMin, aMax, aVar, aSlider, aOptions);
}
TTransferControlComboBox* TTransferController::AddRecShortInt(int aID, int8_t& aVar, QComboBox* aCombo,
                                                              TTransferControlOptions aOptions) {
  return AddRecComboVar(*this, aID, aVar, aCombo, aOptions);
}
TTransferControlRadioButton* TTransferController::AddRecShortInt(int aID, int8_t aVal, int8_t& aVar,
                                                                 QRadioButton* aButton,
                                                                 TTransferControlOptions aOptions) {
  return AddRecRadioButtonVar(*this, aID, aVal, aVar, aButton, aOptions);
}
// A word edit keeps the N/A option, unlike the byte edits, because an unsigned word has its own
// N/A number, 9999.
TTransferControlEdit* TTransferController::AddRecWord(int aID, int aNCar, uint16_t aMin, uint16_t aMax,
                                                      uint16_t& aVar, QLineEdit* aEdit,
                                                      TTransferControlOptions aOptions) {
  return TransferControllerIntEdit(*this, aID, aNCar, aMin, aMax, aVar, aEdit, aOptions);
}
// Here the N/A option is masked out although the word edit keeps it: the button carries one fixed
// value.
TTransferControlRadioButton* TTransferController::AddRecWord(int aID, uint16_t aVal, uint16_t& aVar,
                                                             QRadioButton* aButton, TTransferControlOptions aOptions) {
  return AddRecRadioButtonVar(*this, aID, aVal, aVar, aButton, aOptions & kTransferControllerNoNA);
}
TTransferControlEdit* TTransferController::AddRecSmallInt(int aID, int aNCar, int16_t aMin, int16_t aMax,
                                                          int16_t& aVar, QLineEdit* aEdit,
                                                          TTransferControlOptions aOptions) {
  return TransferControllerIntEdit(*this, aID, aNCar, aMin, aMax, aVar, aEdit, aOptions);
}
TTransferControlTrackBar* TTransferController::AddRecSmallInt(int aID, int16_t aMin, int16_t aMax, int16_t& aVar,
                                                              QSlider* aSlider, TTransferControlOptions aOptions) {
  return TransferControllerIntSlider(*this, aID, aMin, aMax, aVar, aSlider, aOptions);
}
TTransferControlComboBox* TTransferController::AddRecSmallInt(int aID, int16_t& aVar, QComboBox* aCombo,
                                                              TTransferControlOptions aOptions) {
  return AddRecComboVar(*this, aID, aVar, aCombo, aOptions);
}
TTransferControlRadioButton* TTransferController::AddRecSmallInt(int aID, int16_t aVal, int16_t& aVar,
                                                                 QRadioButton* aButton,
                                                                 TTransferControlOptions aOptions) {
  return AddRecRadioButtonVar(*this, aID, aVal, aVar, aButton, aOptions);
}
// Uses the same range rule as the narrower types, so 0 and 0 opens the slider to the range of an
// int instead of closing it.
TTransferControlTrackBar* TTransferController::AddRecInt(int aID, int aMin, int aMax, int& aVar, QSlider* aSlider,
                                                         TTransferControlOptions aOptions) {
  return TransferControllerIntSlider(*this, aID, aMin, aMax, aVar, aSlider, aOptions);
}
TTransferControlRadioButton* TTransferController::AddRecInt(int aID, int aVal, int& aVar, QRadioButton* aButton,
                                                            TTransferControlOptions aOptions) {
  return AddRecRadioButtonVar(*this, aID, aVal, aVar, aButton, aOptions);
}

// ---- Accessor forms ----

namespace {

// A whole number of type T read through its getter as a long long, and written through its setter limited to what T
// holds (a byte given 300 takes 255, never a wrapped 44).
template <std::integral T>
TGetter<long long> TransferWholeGetter(TGetter<T> aGetter) {
  // An empty getter stays empty. Wrapping it would give a function that looks set and throws
  // std::bad_function_call when it is called.
  if (!aGetter) return {};
  return [g = std::move(aGetter)] { return static_cast<long long>(g()); };
}
template <std::integral T>
TSetter<long long> TransferWholeSetter(TSetter<T> aSetter) {
  if (!aSetter) return {};
  // The clamp is done in long long, before the narrowing cast; after the cast the value would
  // already have wrapped. For a byte, -5 becomes 0 and 300 becomes 255.
  return [s = std::move(aSetter)](long long v) {
    s(static_cast<T>(std::clamp(v, static_cast<long long>(std::numeric_limits<T>::min()),
                                static_cast<long long>(std::numeric_limits<T>::max()))));
  };
}
template <std::integral T>
TGetter<int> TransferIntGetterOf(TGetter<T> aGetter) {
  if (!aGetter) return {};
  // The clamp matters only for types wider than int. The ones used below, from int8_t to int, pass
  // through unchanged.
  return [g = std::move(aGetter)] {
    return static_cast<int>(std::clamp<long long>(static_cast<long long>(g()), std::numeric_limits<int>::min(),
                                                  std::numeric_limits<int>::max()));
  };
}
template <std::integral T>
TSetter<int> TransferIntSetterOf(TSetter<T> aSetter) {
  if (!aSetter) return {};
  // The int is widened to long long and cut to the range of T by the inner setter, so a slider
  // value of 200 reaches a signed byte as 127.
  return [s = TransferWholeSetter<T>(std::move(aSetter))](int v) { s(v); };
}
// A combo box's or a group's choice: as above, and never below -2147483647, so that its opposite is a whole number
// too.
template <std::integral T>
TSetter<int> TransferChoiceSetterOf(TSetter<T> aSetter) {
  if (!aSetter) return {};
  // Two limits in turn: first the lower bound for the opposite, then the range of T. For int,
  // -2147483648 is written as -2147483647; for int16_t the same input ends as -32768, cut by the
  // inner setter.
  return [s = TransferWholeSetter<T>(std::move(aSetter))](int v) { s(std::max(v, -std::numeric_limits<int>::max())); };
}

// The accessor form of a whole-number edit. The edit works in double, so the helper builds the
// format, widens the getter and turns the setter's double back into a T.
template <std::integral T>
TTransferControlEdit* TransferControllerIntEditAccess(TTransferController& aController, int aID, int aNCar, T aMin,
                                                      T aMax, TGetter<T> aGetter, TSetter<T> aSetter, QLineEdit* aEdit,
                                                      TTransferControlOptions aOptions) {
  TValueFormat f;
  // "N/A" stands for -9999, which a narrower type would wrap into another number; a word's is 9999.
  f.NotAvailable = std::is_same_v<T, uint16_t> ? -kNAValue : kNAValue;
  // The option is dropped when the N/A number lies outside the type. A signed byte ends at 127 and
  // cannot hold -9999, so it loses the option; int16_t holds it, and for a word 9999 fits.
  if (static_cast<double>(TypedMin<T>()) > f.NotAvailable || static_cast<double>(TypedMax<T>()) < f.NotAvailable)
    aOptions = static_cast<TTransferControlOptions>(aOptions & ~tcoNAValue);
  f.Kind = tValueKind::vkInteger;
  // KindMin and KindMax are what the type can hold, whatever range the caller asks for; ValMin and
  // ValMax below are the range of the entry.
  f.KindMin = static_cast<double>(std::numeric_limits<T>::min());
  f.KindMax = static_cast<double>(std::numeric_limits<T>::max());
  // Same rule as for the sliders: 0 and 0, or a minimum above the maximum, means no range of its
  // own. An int16_t edit with 0 and 0 then accepts -32768 to 32767; with 1 and 50 it is held to 1
  // to 50.
  const bool ranged = aMin <= aMax && (aMin != 0 || aMax != 0);
  f.ValMin = ranged ? static_cast<double>(aMin) : f.KindMin;
  f.ValMax = ranged ? static_cast<double>(aMax) : f.KindMax;
  // The double accessors stay empty when the caller's are empty, so the binding can still tell
  // that there is none.
  TGetter<double> get;
  if (aGetter) get = [g = std::move(aGetter)] { return static_cast<double>(g()); };
  TSetter<double> set;
  if (aSetter)
    set = [s = TransferWholeSetter<T>(std::move(aSetter))](double v) {
      // llround has no defined result outside the range of long long, which ends near 9.22e18, nor
      // for infinity or NaN. Such a value is not written and the target keeps what it had.
      // Otherwise 2.5 is rounded to 3, and 300.4 becomes 300 and then 255 for a byte.
      if (std::isfinite(v) && std::fabs(v) < 9.2e18) s(std::llround(v));
    };
  auto* c = static_cast<TTransferControlEdit*>(aController.AddTransferControl(
      std::make_unique<TTransferControlEdit>(aID, aEdit, f, std::move(get), std::move(set), aOptions)));
  // Room for the sign of the signed types.
  if (aNCar > 0) aEdit->setMaxLength(std::is_signed_v<T> ? aNCar + 1 : aNCar);
  return c;
}

// The setter goes through the choice variant and not the plain int one, so that the smallest int
// cannot be written as a choice.
template <std::integral T>
TTransferControlComboBox* TransferControllerComboAccess(TTransferController& aController, int aID, TGetter<T> aGetter,
                                                        TSetter<T> aSetter, QComboBox* aCombo,
                                                        TTransferControlOptions aOptions) {
  return static_cast<TTransferControlComboBox*>(aController.AddTransferControl(
      std::make_unique<TTransferControlComboBox>(aID, aCombo, TransferIntGetterOf<T>(std::move(aGetter)),
                                                 TransferChoiceSetterOf<T>(std::move(aSetter)), aOptions)));
}

// Carries the button's value as long long, which holds the values of each type used here, and then
// tells the binding the range of the real type through SetKindRange.
template <std::integral T>
TTransferControlRadioButton* TransferControllerRadioAccess(TTransferController& aController, int aID, T aVal,
                                                           TGetter<T> aGetter, TSetter<T> aSetter,
                                                           QRadioButton* aButton, TTransferControlOptions aOptions) {
  auto* c = static_cast<TTransferControlRadioButton*>(
      aController.AddTransferControl(std::make_unique<TTransferControlRadioButton>(
          aID, aButton, static_cast<long long>(aVal), TransferWholeGetter<T>(std::move(aGetter)),
          TransferWholeSetter<T>(std::move(aSetter)))));
  c->SetOptions(aOptions);
  c->SetKindRange(std::numeric_limits<T>::min(), std::numeric_limits<T>::max());
  return c;
}

template <std::integral T>
TTransferControlRadioGroup* TransferControllerGroupAccess(TTransferController& aController, int aID, TGetter<T> aGetter,
                                                          TSetter<T> aSetter, QWidget* aFrame, QButtonGroup* aGroup,
                                                          TTransferControlOptions aOptions) {
  // Reusing AddRecRadioGroup brings the click handling of the group with it; only the accessors
  // have to be adapted here.
  auto* c = aController.AddRecRadioGroup(aID, TransferIntGetterOf<T>(std::move(aGetter)),
                                         TransferChoiceSetterOf<T>(std::move(aSetter)), aFrame, aGroup);
  // This must follow AddRecRadioGroup, which sets tcoUseItemPointer itself. Set earlier, the
  // caller's options would be lost.
  c->SetOptions(aOptions);
  return c;
}

template <std::integral T>
TTransferControlTrackBar* TransferControllerSliderAccess(TTransferController& aController, int aID, T aMin, T aMax,
                                                         TGetter<T> aGetter, TSetter<T> aSetter, QSlider* aSlider,
                                                         TTransferControlOptions aOptions) {
  // The range is set before AddRecTrackBar connects to the slider. setRange can move the value
  // into the new range and emit valueChanged, which would otherwise be taken for the user's
  // choice.
  if ((aMin != 0 || aMax != 0) && aMin <= aMax)
    aSlider->setRange(aMin, aMax);
  else
    aSlider->setRange(TypedMin<T>(), TypedMax<T>());
  auto* c = aController.AddRecTrackBar(aID, TransferIntGetterOf<T>(std::move(aGetter)),
                                       TransferIntSetterOf<T>(std::move(aSetter)), aSlider);
  c->SetOptions(aOptions);
  return c;
}

}  // namespace

// The cast to QLineEdit chooses the other overload; without it this method would call itself.
TTransferControlEditString* TTransferController::AddRecString(int aID, int aNCar, TGetter<std::string> aGetter,
                                                              TSetter<std::string> aSetter, TLabeledEdit* aEdit,
                                                              TTransferControlOptions aOptions) {
  return AddRecString(aID, aNCar, std::move(aGetter), std::move(aSetter), static_cast<QLineEdit*>(aEdit), aOptions);
}

// A label only shows, so there is a getter and no setter. SetNCar returns the binding, which lets
// the call be chained.
TTransferControlLabel* TTransferController::AddRecString(int aID, int aNCar, TGetter<std::string> aGetter,
                                                         QLabel* aLabel) {
  return AddRecLabel(aID, std::move(aGetter), aLabel)->SetNCar(aNCar);
}

TTransferControlComboBox* TTransferController::AddRecString(int aID, int aNCar, TGetter<std::string> aGetter,
                                                            TSetter<std::string> aSetter, QComboBox* aCombo) {
  // lineEdit() is null unless the combo box is editable, so the limit applies only where text can
  // be typed.
  if (aNCar > 0 && aCombo->lineEdit() != nullptr) aCombo->lineEdit()->setMaxLength(aNCar);
  // The string accessors select the binding that works on the item's text, where the int forms
  // work on a position or a value.
  return static_cast<TTransferControlComboBox*>(AddTransferControl(
      std::make_unique<TTransferControlComboBox>(aID, aCombo, std::move(aGetter), std::move(aSetter))));
}

TTransferControlRadioButton* TTransferController::AddRecBoolean(int aID, bool aVal, TGetter<bool> aGetter,
                                                                TSetter<bool> aSetter, QRadioButton* aButton,
                                                                TTransferControlOptions aOptions) {
  TGetter<long long> get;
  // The flag is read as 1 or 0, to be compared with the value the button carries, which is built
  // from aVal in the same way.
  if (aGetter) get = [g = std::move(aGetter)] { return g() ? 1LL : 0LL; };
  TSetter<long long> set;
  // Any number other than 0 is written as true.
  if (aSetter) set = [s = std::move(aSetter)](long long v) { s(v != 0); };
  auto* c = static_cast<TTransferControlRadioButton*>(AddTransferControl(
      std::make_unique<TTransferControlRadioButton>(aID, aButton, aVal ? 1 : 0, std::move(get), std::move(set))));
  c->SetOptions(aOptions);
  return c;
}

namespace {

// A flag by position among two entries: false is the first (1), true the second (2).
TGetter<int> TransferFlagPosGetter(TGetter<bool> aGetter) {
  // An empty accessor stays empty, as in the whole-number wrappers above.
  if (!aGetter) return {};
  return [g = std::move(aGetter)] { return g() ? 2 : 1; };
}
TSetter<int> TransferFlagPosSetter(TSetter<bool> aSetter) {
  if (!aSetter) return {};
  // Only position 2 writes true. Position 1, and any other number that arrives, writes false.
  return [s = std::move(aSetter)](int v) { s(v == 2); };
}

}  // namespace

// Options 0 leave out tcoUseItemPointer, so the 1 and 2 of the flag accessors are read as
// positions. The combo box needs its two entries in the order false, true.
TTransferControlComboBox* TTransferController::AddRecBoolean(int aID, TGetter<bool> aGetter, TSetter<bool> aSetter,
                                                             QComboBox* aCombo) {
  return static_cast<TTransferControlComboBox*>(AddTransferControl(std::make_unique<TTransferControlComboBox>(
      aID, aCombo, TransferFlagPosGetter(std::move(aGetter)), TransferFlagPosSetter(std::move(aSetter)), 0)));
}

TTransferControlRadioGroup* TTransferController::AddRecBoolean(int aID, TGetter<bool> aGetter, TSetter<bool> aSetter,
                                                               QWidget* aFrame, QButtonGroup* aGroup) {
  auto* c = AddRecRadioGroup(aID, TransferFlagPosGetter(std::move(aGetter)), TransferFlagPosSetter(std::move(aSetter)),
                             aFrame, aGroup);
  // AddRecRadioGroup has just set tcoUseItemPointer, which would treat 1 and 2 as button ids.
  // Clearing the options afterwards makes them positions again.
  c->SetOptions(0);
  return c;
}

// The accessors of a byte are never handed a wrapped number: the shared helper rounds the entry
// and cuts it to 0 to 255 before the setter runs.
TTransferControlEdit* TTransferController::AddRecByte(int aID, int aNCar, uint8_t aMin, uint8_t aMax,
                                                      TGetter<uint8_t> aGetter, TSetter<uint8_t> aSetter,
                                                      QLineEdit* aEdit, TTransferControlOptions aOptions) {
  return TransferControllerIntEditAccess<uint8_t>(*this, aID, aNCar, aMin, aMax, std::move(aGetter), std::move(aSetter),
                                                  aEdit, aOptions & kTransferControllerNoNA);
}
TTransferControlComboBox* TTransferController::AddRecByte(int aID, TGetter<uint8_t> aGetter, TSetter<uint8_t> aSetter,
                                                          QComboBox* aCombo, TTransferControlOptions aOptions) {
  return TransferControllerComboAccess<uint8_t>(*this, aID, std::move(aGetter), std::move(aSetter), aCombo,
                                                aOptions & kTransferControllerNoNA);
}
TTransferControlRadioButton* TTransferController::AddRecByte(int aID, uint8_t aVal, TGetter<uint8_t> aGetter,
                                                             TSetter<uint8_t> aSetter, QRadioButton* aButton,
                                                             TTransferControlOptions aOptions) {
  return TransferControllerRadioAccess<uint8_t>(*this, aID, aVal, std::move(aGetter), std::move(aSetter), aButton,
                                                aOptions & kTransferControllerNoNA);
}
// For a byte group, the caller's options, less N/A, decide whether the buttons are matched by id
// or by position.
TTransferControlRadioGroup* TTransferController::AddRecByte(int aID, TGetter<uint8_t> aGetter, TSetter<uint8_t> aSetter,
                                                            QWidget* aFrame, QButtonGroup* aGroup,
                                                            TTransferControlOptions aOptions) {
  return TransferControllerGroupAccess<uint8_t>(*this, aID, std::move(aGetter), std::move(aSetter), aFrame, aGroup,
                                                aOptions & kTransferControllerNoNA);
}
// With aNCar 3 the edit takes four characters, one of them for the sign. The N/A option has no
// effect here, as -9999 lies outside a signed byte.
TTransferControlEdit* TTransferController::AddRecShortInt(int aID, int aNCar, int8_t aMin, int8_t aMax,
                                                          TGetter<int8_t> aGetter, TSetter<int8_t> aSetter,
                                                          QLineEdit* aEdit, TTransferControlOptions aOptions) {
  return TransferControllerIntEditAccess<int8_t>(*this, aID, aNCar, aMin, aMax, std::move(aGetter), std::move(aSetter),
                                                 aEdit, aOptions);
}
// The slider's range is set from the two limits before it is bound; 0 and 0 gives the range of the
// type.
TTransferControlTrackBar* TTransferController::AddRecShortInt(int aID, int8_t aMin, int8_t aMax,
                                                              TGetter<int8_t> aGetter, TSetter<int8_t> aSetter,
                                                              QSlider* aSlider, TTransferControlOptions aOptions) {
  return TransferControllerSliderAccess<int8_t>(*this, aID, aMin, aMax, std::move(aGetter), std::move(aSetter), aSlider,
                                                aOptions);
}
TTransferControlComboBox* TTransferController::AddRecShortInt(int aID, TGetter<int8_t> aGetter, TSetter<int8_t> aSetter,
                                                              QComboBox* aCombo, TTransferControlOptions aOptions) {
  return TransferControllerComboAccess<int8_t>(*this, aID, std::move(aGetter), std::move(aSetter), aCombo, aOptions);
}
TTransferControlRadioButton* TTransferController::AddRecShortInt(int aID, int8_t aVal, TGetter<int8_t> aGetter,
                                                                 TSetter<int8_t> aSetter, QRadioButton* aButton,
                                                                 TTransferControlOptions aOptions) {
  return TransferControllerRadioAccess<int8_t>(*this, aID, aVal, std::move(aGetter), std::move(aSetter), aButton,
                                               aOptions);
}
// The N/A option stays available: the shared helper uses 9999 for this type. That makes 9999 a
// number with a double meaning when the option is on.
TTransferControlEdit* TTransferController::AddRecWord(int aID, int aNCar, uint16_t aMin, uint16_t aMax,
                                                      TGetter<uint16_t> aGetter, TSetter<uint16_t> aSetter,
                                                      QLineEdit* aEdit, TTransferControlOptions aOptions) {
  return TransferControllerIntEditAccess<uint16_t>(*this, aID, aNCar, aMin, aMax, std::move(aGetter),
                                                   std::move(aSetter), aEdit, aOptions);
}
TTransferControlRadioButton* TTransferController::AddRecWord(int aID, uint16_t aVal, TGetter<uint16_t> aGetter,
                                                             TSetter<uint16_t> aSetter, QRadioButton* aButton,
                                                             TTransferControlOptions aOptions) {
  return TransferControllerRadioAccess<uint16_t>(*this, aID, aVal, std::move(aGetter), std::move(aSetter), aButton,
                                                 aOptions & kTransferControllerNoNA);
}
// The type holds -9999, so the N/A option survives here. Five digits need aNCar 5, which gives
// room for six characters such as -32768.
TTransferControlEdit* TTransferController::AddRecSmallInt(int aID, int aNCar, int16_t aMin, int16_t aMax,
                                                          TGetter<int16_t> aGetter, TSetter<int16_t> aSetter,
                                                          QLineEdit* aEdit, TTransferControlOptions aOptions) {
  return TransferControllerIntEditAccess<int16_t>(*this, aID, aNCar, aMin, aMax, std::move(aGetter), std::move(aSetter),
                                                  aEdit, aOptions);
}
TTransferControlTrackBar* TTransferController::AddRecSmallInt(int aID, int16_t aMin, int16_t aMax,
                                                              TGetter<int16_t> aGetter, TSetter<int16_t> aSetter,
                                                              QSlider* aSlider, TTransferControlOptions aOptions) {
  return TransferControllerSliderAccess<int16_t>(*this, aID, aMin, aMax, std::move(aGetter), std::move(aSetter),
                                                 aSlider, aOptions);
}
// A choice is cut to -32768 to 32767 before it reaches the setter.
TTransferControlComboBox* TTransferController::AddRecSmallInt(int aID, TGetter<int16_t> aGetter,
                                                              TSetter<int16_t> aSetter, QComboBox* aCombo,
                                                              TTransferControlOptions aOptions) {
  return TransferControllerComboAccess<int16_t>(*this, aID, std::move(aGetter), std::move(aSetter), aCombo, aOptions);
}
TTransferControlRadioButton* TTransferController::AddRecSmallInt(int aID, int16_t aVal, TGetter<int16_t> aGetter,
                                                                 TSetter<int16_t> aSetter, QRadioButton* aButton,
                                                                 TTransferControlOptions aOptions) {
  return TransferControllerRadioAccess<int16_t>(*this, aID, aVal, std::move(aGetter), std::move(aSetter), aButton,
                                                aOptions);
}
// The 0 passed for the length leaves the edit's own maximum length alone. With limits 0 and 100 an
// entry is held to that range; with 0 and 0 the range is that of an int.
TTransferControlEdit* TTransferController::AddRecInt(int aID, int aMin, int aMax, TGetter<int> aGetter,
                                                     TSetter<int> aSetter, QLineEdit* aEdit,
                                                     TTransferControlOptions aOptions) {
  return TransferControllerIntEditAccess<int>(*this, aID, 0, aMin, aMax, std::move(aGetter), std::move(aSetter), aEdit,
                                              aOptions);
}
// The int slider has no narrowing to do, so the value passes through the wrappers as it is.
TTransferControlTrackBar* TTransferController::AddRecInt(int aID, int aMin, int aMax, TGetter<int> aGetter,
                                                         TSetter<int> aSetter, QSlider* aSlider,
                                                         TTransferControlOptions aOptions) {
  return TransferControllerSliderAccess<int>(*this, aID, aMin, aMax, std::move(aGetter), std::move(aSetter), aSlider,
                                             aOptions);
}
TTransferControlComboBox* TTransferController::AddRecInt(int aID, TGetter<int> aGetter, TSetter<int> aSetter,
                                                         QComboBox* aCombo, TTransferControlOptions aOptions) {
  return TransferControllerComboAccess<int>(*this, aID, std::move(aGetter), std::move(aSetter), aCombo, aOptions);
}
// The button's value is widened to long long for the comparison, and the setter gets an int again.
TTransferControlRadioButton* TTransferController::AddRecInt(int aID, int aVal, TGetter<int> aGetter,
                                                            TSetter<int> aSetter, QRadioButton* aButton,
                                                            TTransferControlOptions aOptions) {
  return TransferControllerRadioAccess<int>(*this, aID, aVal, std::move(aGetter), std::move(aSetter), aButton,
                                            aOptions);
}
// Options without tcoUseItemPointer turn the group to positions, since they take the place of the
// one AddRecRadioGroup sets.
TTransferControlRadioGroup* TTransferController::AddRecInt(int aID, TGetter<int> aGetter, TSetter<int> aSetter,
                                                           QWidget* aFrame, QButtonGroup* aGroup,
                                                           TTransferControlOptions aOptions) {
  return TransferControllerGroupAccess<int>(*this, aID, std::move(aGetter), std::move(aSetter), aFrame, aGroup,
                                            aOptions);
}

TTransferControlEdit* TTransferController::AddRecSingle(int aID, int aNCar, int aNDec, float aMin, float aMax,
                                                        double aMult, TGetter<float> aGetter, TSetter<float> aSetter,
                                                        QLineEdit* aEdit, TTransferControlOptions aOptions) {
  TValueFormat f = TransferControllerRealFormat(aNCar, aNDec, aMin, aMax, aMult, aOptions);
  SingleKindLimits(f);  // only what a float holds
  TGetter<double> get;
  // Widening float to double is exact. The way back rounds to the nearest float, so a typed 0.1 is
  // stored as about 0.10000000149.
  if (aGetter) get = [g = std::move(aGetter)] { return static_cast<double>(g()); };
  TSetter<double> set;
  if (aSetter) set = [s = std::move(aSetter)](double v) { s(static_cast<float>(v)); };
  return static_cast<TTransferControlEdit*>(AddTransferControl(
      std::make_unique<TTransferControlEdit>(aID, aEdit, f, std::move(get), std::move(set), aOptions)));
}

// The variable form of an angle: only the multiplier is fixed here, and the variable is attached
// by AddRecReal.
TTransferControlEdit* TTransferController::AddRecAngle(int aID, int aNCar, int aNDec, double aMinDeg, double aMaxDeg,
                                                       double& aVar, QLineEdit* aEdit,
                                                       TTransferControlOptions aOptions) {
  return AddRecReal(aID, aNCar, aNDec, aMinDeg, aMaxDeg, kAngleMultiplier, aVar, aEdit, aOptions);
}
TTransferControlLabeledEdit* TTransferController::AddRecAngle(int aID, int aNCar, int aNDec, double aMinDeg,
                                                              double aMaxDeg, double& aVar, TLabeledEdit* aEdit,
                                                              TTransferControlOptions aOptions) {
  return AddRecReal(aID, aNCar, aNDec, aMinDeg, aMaxDeg, kAngleMultiplier, aVar, aEdit, aOptions);
}
// The label form shows an angle with the same multiplier as the edits, so a label and an edit on
// one variable agree.
TTransferControlLabel* TTransferController::AddRecAngle(int aID, int aNCar, int aNDec, double aMinDeg, double aMaxDeg,
                                                        double& aVar, QLabel* aLabel,
                                                        TTransferControlOptions aOptions) {
  return AddRecReal(aID, aNCar, aNDec, aMinDeg, aMaxDeg, kAngleMultiplier, aVar, aLabel, aOptions);
}

// The limits stand before the variable here but after the edit in the worker overload. The empty
// typed accessors and that order are what lead the call to the other method and not back to this
// one.
TTransferControlDateTime* TTransferController::AddRecDate(int aID, const TDate& aMin, const TDate& aMax, TDate& aVar,
                                                          QDateTimeEdit* aEdit) {
  auto* c = AddRecDate(aID, TGetter<TDate>(), TSetter<TDate>(), aEdit, aMin, aMax);
  c->SetVar(aVar);
  return c;
}
// Only reorders the arguments for the overload that takes the limits last.
TTransferControlDateTime* TTransferController::AddRecDate(int aID, const TDate& aMin, const TDate& aMax,
                                                          TGetter<TDate> aGetter, TSetter<TDate> aSetter,
                                                          QDateTimeEdit* aEdit) {
  return AddRecDate(aID, std::move(aGetter), std::move(aSetter), aEdit, aMin, aMax);
}

// tcoUseItemPointer is added whatever the caller passes. The int combo boxes use it only when it
// is among the caller's options.
TTransferControlComboBox* TTransferController::AddRecEnum(int aID, TGetter<int> aGetter, TSetter<int> aSetter,
                                                          QComboBox* aCombo, TTransferControlOptions aOptions) {
  return static_cast<TTransferControlComboBox*>(AddTransferControl(std::make_unique<TTransferControlComboBox>(
      aID, aCombo, std::move(aGetter), std::move(aSetter), aOptions | tcoUseItemPointer)));
}

// The null getter is only a placeholder: the text comes from the variable once SetVar has run.
TTransferControlLabel* TTransferController::AddRecString(int aID, int aNCar, std::string& aVar, QLabel* aLabel) {
  auto* c = AddRecLabel(aID, nullptr, aLabel);
  c->SetNCar(aNCar);
  c->SetVar(aVar);
  return c;
}

TTransferControlLabel* TTransferController::AddRecInt(int aID, int aMin, int aMax, int& aVar, QLabel* aLabel,
                                                      TTransferControlOptions aOptions) {
  auto* c = AddRecInt(aID, aMin, aMax, TGetter<int>(), aLabel, aOptions);
  c->SetVar(aVar);
  return c;
}

// The int is shown through a double, which holds each int exactly.
TTransferControlLabel* TTransferController::AddRecInt(int aID, int aMin, int aMax, TGetter<int> aGetter,
                                                      QLabel* aLabel, TTransferControlOptions aOptions) {
  TValueFormat f;
  f.Kind = tValueKind::vkInteger;
  // Only a minimum above the maximum leaves the limits out. In contrast to the whole-number edits,
  // 0 and 0 is taken as a real range here.
  if (aMin <= aMax) {
    f.ValMin = aMin;
    f.ValMax = aMax;
  }
  return static_cast<TTransferControlLabel*>(AddTransferControl(std::make_unique<TTransferControlLabel>(
      aID, aLabel, f, [g = std::move(aGetter)] { return static_cast<double>(g()); }, aOptions)));
}

TTransferControlLabel* TTransferController::AddRecReal(int aID, int aNCar, int aNDec, double aMin, double aMax,
                                                       double aMult, double& aVar, QLabel* aLabel,
                                                       TTransferControlOptions aOptions) {
  auto* c = AddRecReal(aID, aNCar, aNDec, aMin, aMax, aMult, TGetter<double>(), aLabel, aOptions);
  c->SetVar(aVar);
  return c;
}

// Labels use the same format builder as the edits, so digits, multiplier and limits follow the
// same rules in both.
TTransferControlLabel* TTransferController::AddRecReal(int aID, int aNCar, int aNDec, double aMin, double aMax,
                                                       double aMult, TGetter<double> aGetter, QLabel* aLabel,
                                                       TTransferControlOptions aOptions) {
  const TValueFormat f = TransferControllerRealFormat(aNCar, aNDec, aMin, aMax, aMult, aOptions);
  return static_cast<TTransferControlLabel*>(
      AddTransferControl(std::make_unique<TTransferControlLabel>(aID, aLabel, f, std::move(aGetter), aOptions)));
}

TTransferControlLabel* TTransferController::AddRecAngle(int aID, int aNCar, int aNDec, double aMinDeg,
                                                        double aMaxDeg, TGetter<double> aGetter, QLabel* aLabel,
                                                        TTransferControlOptions aOptions) {
  return AddRecReal(aID, aNCar, aNDec, aMinDeg, aMaxDeg, kAngleMultiplier, std::move(aGetter), aLabel, aOptions);
}

// The length limit reaches only an editable combo box; a plain list has no line edit and is left
// as it is.
TTransferControlComboBox* TTransferController::AddRecString(int aID, int aNCar, std::string& aVar, QComboBox* aCombo) {
  if (aNCar > 0 && aCombo->lineEdit() != nullptr) aCombo->lineEdit()->setMaxLength(aNCar);
  auto* c = static_cast<TTransferControlComboBox*>(AddTransferControl(
      std::make_unique<TTransferControlComboBox>(aID, aCombo, TGetter<std::string>(), TSetter<std::string>())));
  c->SetVar(aVar);
  return c;
}

TTransferControlComboBox* TTransferController::AddRecBoolean(int aID, bool& aVar, QComboBox* aCombo) {
  // By position: false is the first item (1), true the second (2).
  auto* c = static_cast<TTransferControlComboBox*>(
      AddTransferControl(std::make_unique<TTransferControlComboBox>(aID, aCombo, TGetter<int>(), TSetter<int>(), 0)));
  c->SetVar(aVar);
  return c;
}

// The options set by AddRecRadioGroup are cleared before the flag is attached, because the flag is
// matched by position and not by button id.
TTransferControlRadioGroup* TTransferController::AddRecBoolean(int aID, bool& aVar, QWidget* aFrame,
                                                               QButtonGroup* aGroup) {
  auto* c = AddRecRadioGroup(aID, nullptr, nullptr, aFrame, aGroup);
  c->SetOptions(0);
  c->SetVar(aVar);  // by position: the first button for false
  return c;
}

TTransferControlRadioGroup* TTransferController::AddRecByte(int aID, uint8_t& aVar, QWidget* aFrame,
                                                            QButtonGroup* aGroup, TTransferControlOptions aOptions) {
  auto* c = AddRecRadioGroup(aID, nullptr, nullptr, aFrame, aGroup);
  // Replaces the option that AddRecRadioGroup has set, so the caller's own options decide between
  // id and position.
  c->SetOptions(aOptions & kTransferControllerNoNA);
  c->SetVar(aVar);
  return c;
}

// A caller who wants the buttons matched by their ids has to have tcoUseItemPointer in aOptions,
// because the line below puts aOptions in place of the default.
TTransferControlRadioGroup* TTransferController::AddRecInt(int aID, int& aVar, QWidget* aFrame, QButtonGroup* aGroup,
                                                           TTransferControlOptions aOptions) {
  auto* c = AddRecRadioGroup(aID, nullptr, nullptr, aFrame, aGroup);
  c->SetOptions(aOptions);
  c->SetVar(aVar);
  return c;
}

TTransferControlLabel* TTransferController::AddRecLabel(int aID, TGetter<std::string> aGetter, QLabel* aLabel) {
  return static_cast<TTransferControlLabel*>(
      AddTransferControl(std::make_unique<TTransferControlLabel>(aID, aLabel, std::move(aGetter))));
}

// The way into the table for the bindings built here. It takes ownership and returns the binding
// it was given, which the static casts in the AddRec methods rely on. Null gives null and changes
// nothing. After the move aCtrl is empty, so the handlers are installed through the last entry of
// the table.
TTransferControl* TTransferController::AddTransferControl(std::unique_ptr<TTransferControl> aCtrl) {
  if (!aCtrl) return nullptr;
  fTable.Add(std::move(aCtrl));
  // Every kind gets the handlers of its control, an adaptor's too: a value chosen in an adaptor's combo box or
  // radio button is read back at once, as the dialogs built on adaptors expect of every choice.
  Install(*fTable.back());
  return fTable.back();
}

// The binding's control is the frame, a plain widget for which Install connects no signal, so the
// click handling is connected here. The group must not be null.
TTransferControlRadioGroup* TTransferController::AddRecRadioGroup(int aID, TGetter<int> aGetter, TSetter<int> aSetter,
                                                                  QWidget* aFrame, QButtonGroup* aGroup) {
  auto* c = static_cast<TTransferControlRadioGroup*>(AddTransferControl(
      std::make_unique<TTransferControlRadioGroup>(aID, aFrame, aGroup, std::move(aGetter), std::move(aSetter))));
  // The group's ids are the values its buttons carry.
  c->SetOptions(tcoUseItemPointer);
  // idClicked fires for the user's click only, never for a checked state the program writes.
  connect(aGroup, &QButtonGroup::idClicked, this, [this, frame = QPointer<QWidget>(aFrame)] {
    if (frame != nullptr) ControlExit(frame);
  });
  return c;
}

// Dragging the thumb from 10 to 40 emits many changes with the slider held down, and all are
// passed over; letting go reads 40 once. An arrow key changes the value with the thumb up and is
// read at once.
TTransferControlTrackBar* TTransferController::AddRecTrackBar(int aID, TGetter<int> aGetter, TSetter<int> aSetter,
                                                              QSlider* aSlider) {
  auto* c = static_cast<TTransferControlTrackBar*>(AddTransferControl(
      std::make_unique<TTransferControlTrackBar>(aID, aSlider, std::move(aGetter), std::move(aSetter))));
  // The store writes with the slider's signals blocked: what arrives here is the user's.
  // A value chosen (a key, a click on the groove, the thumb let go) is read back at once, as on leaving the
  // slider; while the thumb is dragged nothing is read until it is released.
  connect(aSlider, &QSlider::valueChanged, this, [this, aSlider] {
    // The fReady test keeps value changes during the set-up of the dialog from being read back
    // into the variables.
    if (fReady && !aSlider->isSliderDown()) ControlExit(aSlider);
  });
  connect(aSlider, &QSlider::sliderReleased, this, [this, aSlider] { ControlExit(aSlider); });
  return c;
}

TTransferControlDateTime* TTransferController::AddRecDateTime(int aID, TGetter<TDate> aGetter, TSetter<TDate> aSetter,
                                                              QDateTimeEdit* aEdit) {
  // The widest range, 1980 to the last second of 2079. It is set before AddRecPicker connects, so
  // a date moved into the range by this call is not read back as a choice.
  aEdit->setDateTimeRange(QDateTime(QDate(1980, 1, 1), QTime(0, 0)), QDateTime(QDate(2079, 12, 31), QTime(23, 59, 59)));
  return AddRecPicker(aID, std::move(aGetter), std::move(aSetter), aEdit);
}

// No date range is set, in contrast to AddRecDateTime.
TTransferControlDateTime* TTransferController::AddRecTime(int aID, TGetter<TDate> aGetter, TSetter<TDate> aSetter,
                                                          QTimeEdit* aEdit) {
  // The picker keeps its one day: only the time of day is shown, stepped and read back.
  return AddRecPicker(aID, std::move(aGetter), std::move(aSetter), aEdit);
}

// The cast selects the QDateTimeEdit overload below. Without it the call would match this method
// again and recurse.
TTransferControlDateTime* TTransferController::AddRecDate(int aID, TGetter<TDate> aGetter, TSetter<TDate> aSetter,
                                                          QDateEdit* aEdit, const TDate& aMin, const TDate& aMax) {
  return AddRecDate(aID, std::move(aGetter), std::move(aSetter), static_cast<QDateTimeEdit*>(aEdit), aMin, aMax);
}

TTransferControlDateTime* TTransferController::AddRecPicker(int aID, TGetter<TDate> aGetter, TSetter<TDate> aSetter,
                                                            QDateTimeEdit* aEdit) {
  auto* c = static_cast<TTransferControlDateTime*>(AddTransferControl(
      std::make_unique<TTransferControlDateTime>(aID, aEdit, std::move(aGetter), std::move(aSetter))));
  // A date or time chosen (stepped, typed or picked from the calendar) is read back at once, as on leaving it.
  connect(aEdit, &QDateTimeEdit::dateTimeChanged, this, [this, aEdit] {
    if (fReady) ControlExit(aEdit);
  });
  // Install has no branch for date and time edits, so the filter that catches the loss of focus
  // and Enter is put on here.
  aEdit->installEventFilter(this);
  return c;
}

TTransferControlDateTime* TTransferController::AddRecDate(int aID, TGetter<TDate> aGetter, TSetter<TDate> aSetter,
                                                          QDateTimeEdit* aEdit, const TDate& aMin, const TDate& aMax) {
  // AddRecDateTime puts on its wide range first, and SetParams then gets the caller's limits. The
  // other way round the wide range would win.
  return AddRecDateTime(aID, std::move(aGetter), std::move(aSetter), aEdit)->SetParams(aMin, aMax);
}

// Several bindings may share one default box: each gets its own default value here, while the box
// is connected only once.
void TTransferController::SetDefault(TTransferControl* aCtrl, QCheckBox* aBox, double aValue) {
  if (aCtrl == nullptr) return;
  aCtrl->SetDefault(aBox, aValue);
  // A second connection to the same box would put the defaults back, and call the change handler,
  // twice for one click.
  if (aBox == nullptr || std::find(fDefaultBoxes.begin(), fDefaultBoxes.end(), aBox) != fDefaultBoxes.end()) return;
  fDefaultBoxes.push_back(aBox);
  connect(aBox, &QCheckBox::clicked, this, [this, aBox] {
    // A handler of the dialog takes the place of DoClickDefault, so it has to call that itself if
    // it wants the defaults put back.
    if (OnControlClickDefault) OnControlClickDefault(aBox);
    else DoClickDefault(aBox);
  });
}

void TTransferController::SetDefault(TTransferControl* aCtrl, QCheckBox* aBox, const TDate& aValue) {
  if (aCtrl == nullptr) return;
  // The copy is taken before the first call changes the binding, so aValue may refer to a date
  // that the binding itself holds.
  const TDate date = aValue;
  // The number form is used for its connection of the box. It is given the default number already
  // held, so that number does not change, and the date is set afterwards.
  SetDefault(aCtrl, aBox, aCtrl->DefaultVal());
  aCtrl->SetDefault(aBox, date);
}

void TTransferController::DoClickDefault(QCheckBox* aBox) {
  // A pending pause has to go first: its read-back would come after the default and treat old
  // input as new.
  StopChangeTimer();
  fChanged.clear();
  for (const auto& c : fTable)
    if (c->DefaultCtrl() == aBox) {
      // One box may stand for several bindings. Each is put back and listed, so the change handler
      // sees them all in one call.
      c->RestoreDefault();
      SetSender(c->Control());  // the value's control, not the box
      fChanged.push_back(c.get());
    }
  // The box stays ticked: it says the value is the default, it cannot take the default away.
  CheckBoxSetCheckedNoEvent(aBox, true);
  // The dialog's change handler hears of the defaults put back too: its dependent values follow them.
  const int stores = fStores;
  // The handler runs before the controls are stored, so values it derives from the defaults are
  // shown in the same pass. The store itself happens even when no binding uses the box.
  if (!fChanged.empty() && OnVariableChanged) OnVariableChanged();
  StoreAll(stores);
}

// The timer and fChanged are cleared before the table, because fChanged holds plain pointers into
// it that would dangle once the bindings are destroyed.
void TTransferController::RemoveAllTransferControls() {
  StopChangeTimer();
  fChanged.clear();
  for (const auto& c : fTable)
    if (c->Control() != nullptr) c->Control()->removeEventFilter(this);
  fTable.clear();
}

void TTransferController::RemoveTransferControl(int aID) { RemoveBinding(fTable.GetItemByID(aID)); }

void TTransferController::RemoveTransferControl(const QWidget* aControl) {
  RemoveBinding(fTable.GetItemByControl(aControl));
}

// The lookup uses bit 0. Of several one-bit bindings on one variable only that of bit 0 can be
// found this way; the others have to be removed by id or by pointer.
void TTransferController::RemoveTransferControl(const void* aVar) { RemoveBinding(fTable.GetItemByVar(aVar, 0)); }

void TTransferController::RemoveTransferControl(TTransferControl* aCtrl) { RemoveBinding(aCtrl); }

void TTransferController::RemoveBinding(TTransferControl* aCtrl) {
  // The pointer is only compared with those in the table, not followed, so a null or already
  // removed binding does nothing.
  const auto at = std::find_if(fTable.begin(), fTable.end(), [aCtrl](const auto& c) { return c.get() == aCtrl; });
  if (aCtrl == nullptr || at == fTable.end()) return;
  // The binding leaves the change list first; erasing it from the table destroys it.
  std::erase(fChanged, aCtrl);
  fTable.erase(at);
}

// Gives the binding another control but connects no handlers to it. A control that is not watched
// yet needs MoveControl, or the user's input on it is not noticed. An unknown id gives false.
bool TTransferController::SetControl(int aID, QWidget* aNewControl) {
  TTransferControl* c = GetTransferControl(aID);
  return c != nullptr && c->SetControl(aNewControl);
}

bool TTransferController::SetControl(TTransferControl* aCtrl, QWidget* aNewControl) {
  // The search of the table comes first, so the pointer is used only when it belongs to a live
  // binding.
  return aCtrl != nullptr && std::any_of(fTable.begin(), fTable.end(), [aCtrl](const auto& c) { return c.get() == aCtrl; }) &&
         aCtrl->SetControl(aNewControl);
}

// Finds the binding with bit 0, as the other lookups by address do.
bool TTransferController::SetControl(const void* aVar, QWidget* aNewControl) {
  TTransferControl* c = GetTransferControl(aVar, 0);
  return c != nullptr && c->SetControl(aNewControl);
}

// SetControl plus the handlers. False means that the id is unknown or that the binding refused the
// control; in both cases nothing is installed.
bool TTransferController::MoveControl(int aID, QWidget* aNewControl) {
  TTransferControl* c = GetTransferControl(aID);
  if (c == nullptr || !c->SetControl(aNewControl)) return false;
  // The mark stays on the widget, so moving a binding from A to B and back to A connects A only
  // once. Connected twice, it would handle each signal twice.
  if (!aNewControl->property("TarvikTransferWatched").toBool()) Install(*c);
  return true;
}

// With this on, typing no longer starts the pause and the edit is read on Enter or on leaving. The
// mark is looked up at each keystroke, so it can be switched while the dialog is open.
void TTransferController::SetReadOnLeaving(QWidget* aEdit, bool aOn) {
  if (aEdit != nullptr) aEdit->setProperty("TarvikReadOnLeaving", aOn);
}

// Connects the signals that mean the user has changed something, by the kind of the control. The
// casts give null for a null control, so a binding without one passes through all the branches
// untouched. Sliders, pickers and radio groups get theirs in their own AddRec methods.
void TTransferController::Install(TTransferControl& aCtrl) {
  QWidget* w = aCtrl.Control();
  // MoveControl watches a control once: a binding moved back to a control it had before finds it watched.
  if (w != nullptr) w->setProperty("TarvikTransferWatched", true);
  if (auto* edit = qobject_cast<QLineEdit*>(w)) {
    // textEdited fires for the user's typing only, never for setText.
    connect(edit, &QLineEdit::textEdited, this, [this, edit] {
      // The -1 keeps the current interval of the timer.
      if (fReady && !edit->property("TarvikReadOnLeaving").toBool()) StartChangeTimer(edit, -1);
    });
    // The filter brings the loss of focus, Enter and the arrow keys to eventFilter; the signal
    // above only covers the typing itself.
    edit->installEventFilter(this);
  } else if (auto* box = qobject_cast<QCheckBox*>(w)) {
    connect(box, &QCheckBox::clicked, this, [this, box] { ControlExit(box); });
  } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
    // activated is emitted for the user's choice only, not when the program changes the current
    // item.
    connect(combo, &QComboBox::activated, this, [this, combo] { ControlExit(combo); });
    // A text typed in an editable combo box is read back when the user leaves it, as in an edit.
    if (const auto* text = dynamic_cast<const TTransferControlComboBox*>(&aCtrl);
        text != nullptr && text->IsText() && combo->isEditable())
      combo->installEventFilter(this);  // the combo box is its edit's focus proxy: it sees the focus leave
  } else if (auto* radio = qobject_cast<QRadioButton*>(w)) {
    // Choosing acts as leaving: the value is read back at once. clicked fires for the user's click only.
    if (std::find(fRadioButtons.begin(), fRadioButtons.end(), radio) == fRadioButtons.end()) {
      // Several bindings may share one radio button. ControlExit already reads all bindings of a
      // control in one pass, so one connection is enough.
      fRadioButtons.push_back(radio);
      connect(radio, &QRadioButton::clicked, this, [this, radio] { ControlExit(radio); });
    }
  }
}

void TTransferController::AttachUpDown(TTransferControlEdit* aCtrl, QAbstractButton* aUp, QAbstractButton* aDown,
                                       double aIncr, bool aInstant) {
  if (aCtrl == nullptr) return;
  aCtrl->SetUpDown(aUp, aDown, aIncr);
  // Guarded, since the buttons can still be clicked after the edit is gone; the pointer then turns
  // null.
  const QPointer<QWidget> edit = aCtrl->Control();
  // Each click steps the edit and restarts the pause: a run of clicks is read back once. An instant one is read
  // back at the click, ready or not. The buttons may outlive the edit (and aCtrl, once removed): a click then does
  // nothing.
  auto step = [this, aCtrl, edit, aInstant](int aSteps) {
    // aCtrl may point to a binding that has been removed, so its address is looked for in the
    // table before it is used.
    if (edit == nullptr || !std::any_of(fTable.begin(), fTable.end(), [aCtrl](const auto& c) { return c.get() == aCtrl; }))
      return;
    if (OnControlClickUpDown) OnControlClickUpDown(aCtrl, aSteps, aInstant);
    else DoClickUpDown(aCtrl, aSteps, aInstant);
  };
  if (aUp != nullptr) connect(aUp, &QAbstractButton::clicked, this, [step] { step(1); });
  if (aDown != nullptr) connect(aDown, &QAbstractButton::clicked, this, [step] { step(-1); });
}

// Steps the edit and reads it back now or after the pause. While the dialog is not ready, a step
// without aInstant changes only the edit and starts no read-back.
void TTransferController::DoClickUpDown(TTransferControlEdit* aCtrl, int aSteps, bool aInstant) {
  QWidget* edit = aCtrl->Control();
  // Another edit's pending read-back first (as when typing starts in another edit).
  ReadBackPending(edit);
  aCtrl->Step(aSteps);
  if (aInstant) {
    // As the pause's read-back, only sooner: a changed value reaches the dialog's change handler.
    SetSender(edit);
    const int stores = fStores;
    // A refused entry stops here with its hint shown and the change handler is not called.
    // RestoreVariable does not call the handler itself, so it is done here.
    if (RestoreVariable(aCtrl, true) && aCtrl->Changed() && OnVariableChanged) OnVariableChanged();
    StoreAll(stores);
  } else if (fReady) {
    StartChangeTimer(edit, -1);
  }
}

// ---- Lookup ----

TTransferControl* TTransferController::GetTransferControl(int aID) const { return fTable.GetItemByID(aID); }

TTransferControl* TTransferController::GetTransferControl(const QWidget* aControl) const {
  return fTable.GetItemByControl(aControl);
}

// Needs the same address the binding was registered with; bindings with accessors cannot be found
// this way.
TTransferControl* TTransferController::GetTransferControl(const void* aVar, uint8_t aBit) const {
  return fTable.GetItemByVar(aVar, aBit);
}

// ---- Store and restore ----

void TTransferController::StoreVariables() {
  ++fStores;
  for (const auto& c : fTable) c->StoreVariable();
}

// An unknown id is passed over without a message.
void TTransferController::StoreVariable(int aID) {
  if (TTransferControl* c = GetTransferControl(aID)) c->StoreVariable();
}

// Uses the binding of bit 0 when the variable is bound bit by bit, so the controls of the other
// bits are not refreshed.
void TTransferController::StoreVariable(const void* aVar) {
  if (TTransferControl* c = GetTransferControl(aVar, 0)) c->StoreVariable();
}

// Reads the bindings in table order and returns 0 when all were accepted, otherwise the id of the
// first refused one. An id of 0 could not be told from success, so bindings need other ids.
int TTransferController::RestoreVariables() {
  // The list describes this pass only; what an earlier read-back changed is forgotten here.
  fChanged.clear();
  StopChangeTimer();  // the pending edit is read back with all the others
  int firstInvalid = 0;
  for (const auto& c : fTable) {
    bool ok = true;
    try {
      ok = c->RestoreVariable();
    } catch (const ETransferControlException&) {
      // This kind is passed on as it is. Other exceptions are turned into it below, so the caller
      // has one type to catch.
      throw;
    } catch (const std::exception& e) {
      // The dialog learns which binding failed: its id goes with the message.
      throw ETransferControlException(e.what(), c.get());
    }
    if (!ok) {
      // The walk stops here: the bindings after a refused entry keep their values until it is mended.
      firstInvalid = c->ID();
      ShowHint(QString::fromStdString(c->Message()), c->Control());
      break;
    }
    // A binding counts as changed only when its entry was accepted, since a refused one has left
    // the loop above.
    if (c->Changed()) fChanged.push_back(c.get());
  }
  // Once for the whole pass, also when it stopped: the changes made before the refused entry stand.
  if (!fChanged.empty() && OnVariableChanged) OnVariableChanged();
  return firstInvalid;
}

// Reads one binding. A null binding or one that is not showing gives true, since nothing was
// refused, so a caller must test Changed() as well before it acts.
bool TTransferController::RestoreVariable(TTransferControl* aCtrl, bool aNotifyChange) {
  if (aCtrl == nullptr || !aCtrl->Showing()) return true;
  // Starts a new change list, so that HasVariableChanged tells of this read-back alone.
  if (aNotifyChange) fChanged.clear();
  const bool ok = aCtrl->RestoreVariable();
  // An accepted entry passes an empty text, which takes a hint from an earlier refusal away.
  ShowHint(ok ? QString() : QString::fromStdString(aCtrl->Message()), aCtrl->Control());
  // Without aNotifyChange the change joins those of the read-backs before it. The change handler is called by the
  // framework's own read-backs (leave, pause, up-down), not here: a dialog that reads one binding back itself (a
  // tree's cell editor as its edit ends) acts on the change in its own order, and a whole refresh in the middle
  // of it would rebuild what it is editing.
  if (aCtrl->Changed() && std::find(fChanged.begin(), fChanged.end(), aCtrl) == fChanged.end())
    fChanged.push_back(aCtrl);
  return ok;
}

// The answer holds for the latest read-back: the list is filled before the change handler is
// called and is cleared when the next pass begins.
bool TTransferController::HasVariableChanged(int aID) const {
  return std::any_of(fChanged.begin(), fChanged.end(), [aID](const TTransferControl* c) { return c->ID() == aID; });
}

bool TTransferController::HasVariableChanged(const TTransferControl* aCtrl) const {
  return aCtrl != nullptr && std::find(fChanged.begin(), fChanged.end(), aCtrl) != fChanged.end();
}

// Goes through the first binding found for the address with bit 0. A change that came through
// another binding of the same variable is not seen here; ask by id or by pointer for that.
bool TTransferController::HasVariableChanged(const void* aVar) const {
  const TTransferControl* b = GetTransferControl(aVar, 0);
  return b != nullptr && std::find(fChanged.begin(), fChanged.end(), b) != fChanged.end();
}

// Checks the entries that RestoreVariable passes over because they are not showing, for example on
// a page that is turned away. It returns the id of the first one that would be refused, or 0.
int TTransferController::FirstInvalidHidden() const {
  for (const auto& c : fTable)
    if (c->RestoreEnabled() && !c->Showing() && !c->CheckEntry()) return c->ID();
  return 0;
}

// ---- Change timer ----

void TTransferController::ReadBackPending(const QWidget* aExcept) {
  // The pending control is held by a guarded pointer: once the control is destroyed it reads as
  // null and there is nothing left to do.
  QWidget* pending = fChangeControl.data();
  if (pending == nullptr || pending == aExcept) return;
  // Stopped before the read-back, so a change handler that starts a new pause is not cut off
  // afterwards.
  StopChangeTimer();
  // Only this binding is read back: showing every value again now would write over the control the user has
  // just changed, whose own read-back is still to come.
  TTransferControl* c = GetTransferControl(pending);
  // RestoreVariable gives true for null as well, hence the test of c before Changed() is asked.
  if (RestoreVariable(c, true) && c != nullptr && c->Changed() && OnVariableChanged) OnVariableChanged();
}

// Starts or restarts the pause for a control. An interval of 0 or more stays in force for later
// starts too; a negative one keeps the current interval.
void TTransferController::StartChangeTimer(QWidget* aControl, int aInterval) {
  // Another control's pending read-back is done at once.
  ReadBackPending(aControl);
  fChangeTimer.stop();
  // Set only after ReadBackPending has looked at the old value, or the other control's pending
  // input would be forgotten.
  fChangeControl = aControl;
  if (aInterval >= 0) fChangeTimer.setInterval(aInterval);
  fChangeTimer.start();
}

// Clearing the control matters as much as stopping the timer: ReadBackPending goes by the control
// and would read it again.
void TTransferController::StopChangeTimer() {
  fChangeControl = nullptr;
  fChangeTimer.stop();
}

void TTransferController::ChangeTimerFired() {
  // Remembered before the handler runs, because the handler may start a pause for another control.
  // If A fired and the handler started B, the two differ below and B's pause goes on.
  const QPointer<QWidget> control = fChangeControl;
  if (OnTimerChanged) OnTimerChanged();
  else DoChangeTimer();
  // A start made by the handler for another control stays.
  if (fChangeControl == control) StopChangeTimer();
}

void TTransferController::DoChangeTimer() {
  QWidget* control = fChangeControl.data();
  // Takes the first binding of the control only, in contrast to ControlExit, which reads all of
  // them.
  TTransferControl* c = control == nullptr ? nullptr : GetTransferControl(control);
  if (c == nullptr) return;  // the control went while its pause ran
  // Ends the pause before the change handler is called, so one started by the handler stays.
  StopChangeTimer();
  SetSender(control);
  ++fTimerReadBacks;
  const int stores = fStores;
  // Controls are stored again only after an accepted change. After a refusal the typed text stays
  // in the edit for the user to mend, and an unchanged value needs no refresh.
  if (RestoreVariable(c, true) && c->Changed()) {
    if (OnVariableChanged) OnVariableChanged();
    StoreAll(stores);
  }
}

// The shared end of leaving, Enter, clicks and choices. It reads the bindings of the control,
// calls the change handler once if something changed, and then stores. A null control, or one
// without a binding, leads to a full read-back.
void TTransferController::ControlExit(QWidget* aControl) {
  // The dialog is told before anything is read, so at this moment the variable still holds its old
  // value.
  if (OnControlExit) OnControlExit(aControl);
  StopChangeTimer();
  SetSender(aControl);
  bool any = false, changed = false;
  fChanged.clear();
  // The bindings of one control (one bit each ...) make one pass with one call of the change handler, which then
  // sees them all: a pass per binding would leave it only the last one's change.
  for (const auto& c : fTable) {
    if (aControl == nullptr || c->Control() != aControl) continue;
    any = true;
    // A refused binding does not end the loop: the other bindings of the same control are still
    // read, and their changes count.
    const bool ok = c->RestoreVariable();
    ShowHint(ok ? QString() : QString::fromStdString(c->Message()), aControl);
    if (ok && c->Changed()) {
      fChanged.push_back(c.get());
      changed = true;
    }
  }
  const int stores = fStores;
  if (!any) {
    // The full read-back tells the change handler itself.
    if ((OnRestoreVariables ? OnRestoreVariables() : RestoreVariables()) == 0) StoreAll(stores);
    return;
  }
  if (changed) {
    // First the handler, then the store: what the handler computes from the new value is shown at
    // once.
    if (OnVariableChanged) OnVariableChanged();
    StoreAll(stores);
  }
}

void TTransferController::StoreAll(int /*aStoresBefore*/) {
  // Dependent controls show the new values, with whatever the dialog computes from them.
  if (OnStoreVariables) OnStoreVariables();
  else StoreVariables();
}

// An empty text takes the hint away. Otherwise the text is remembered even when the control is not
// showing and no hint appears.
void TTransferController::ShowHint(const QString& aText, QWidget* aControl) {
  if (aText.isEmpty()) {
    DoHideHint();
    return;
  }
  // A control that cannot be seen gets no hint: the dialog brings it into view first and reads it again.
  fLastHint = aText;
  // mapToGlobal turns the control's top left corner into screen coordinates; the size needs no
  // change.
  if (aControl != nullptr && IsControlShowing(aControl))
    DoShowHint(aText, QRect(aControl->mapToGlobal(QPoint(0, 0)), aControl->size()));
}

void TTransferController::DoShowHint(const QString& aText, const QRect& aRect) {
  fLastHint = aText;
  if (OnShowHint) OnShowHint(aText, aRect);
}

// Forgets the last text before the dialog is told, so its handler already finds no hint.
void TTransferController::DoHideHint() {
  fLastHint.clear();
  if (OnHideHint) OnHideHint();
}

// Watches the edits, the editable text combo boxes and the date and time pickers. Before the
// dialog is ready all events pass by unread.
bool TTransferController::eventFilter(QObject* aWatched, QEvent* aEvent) {
  auto* w = qobject_cast<QWidget*>(aWatched);
  if (w != nullptr && fReady) {
    if (aEvent->type() == QEvent::FocusOut) {
      ControlExit(w);
    } else if (aEvent->type() == QEvent::KeyPress) {
      const int key = static_cast<QKeyEvent*>(aEvent)->key();
      if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        ControlExit(w);  // Enter acts as leaving the edit; its text is then selected for the next entry
        // The handlers called by ControlExit may have moved the focus or opened something else, so
        // the text is selected only if the edit still has it.
        if (auto* edit = qobject_cast<QLineEdit*>(w); edit != nullptr && edit->hasFocus()) edit->selectAll();
      } else if (const TTransferControl* c = GetTransferControl(w)) {
        // 0 stands for no neighbour: the arrow target of a binding counts only when it is above 0,
        // so an id of 0 or less cannot be reached by arrow keys.
        int target = 0;
        switch (key) {
          case Qt::Key_Left: target = c->ArrLeftID; break;
          case Qt::Key_Up: target = c->ArrUpID; break;
          case Qt::Key_Right: target = c->ArrRightID; break;
          case Qt::Key_Down: target = c->ArrDownID; break;
          default: break;
        }
        const TTransferControl* to = target > 0 ? GetTransferControl(target) : nullptr;
        // A target that is gone, disabled or not visible is passed over and the focus stays where
        // it is.
        if (to != nullptr && to->Control() != nullptr && to->Control()->isEnabled() && IsControlShowing(to->Control()))
          to->Control()->setFocus(Qt::TabFocusReason);  // leaving w reads it back
      }
    }
  }
  // The event goes on to the control, so a key that was handled here still has its usual effect
  // there.
  return QObject::eventFilter(aWatched, aEvent);
}

// Has each binding keep its present value, which RestoreValues can give back and ModifValues can
// compare with. This is apart from StoreVariables, which fills the controls.
void TTransferController::StoreValues() {
  for (auto& c : fTable) c->StoreValue();
}

// Gives the kept values back and returns whether there was one to give. fChanged is not filled
// here, so the change handler cannot ask HasVariableChanged which values went back.
bool TTransferController::RestoreValues() {
  StopChangeTimer();  // a pending read-back would write the typed text over what is given back
  bool any = false;
  // Goes through the table backwards: where two bindings write to the same value, the one added
  // first has the last word.
  for (auto it = fTable.rbegin(); it != fTable.rend(); ++it)
    if ((*it)->ValueToGiveBack()) {
      (*it)->RestoreValue();
      any = true;
    }
  if (any && OnVariableChanged) OnVariableChanged();
  return any;
}

// Tells whether a value differs from the kept one, stopping at the first that does. An empty list
// asks about all bindings; a list of 3 and 7 looks only at those two ids, and ids not in the table
// are ignored.
bool TTransferController::ModifValues(const std::vector<int>& aIDs) const {
  for (const auto& c : fTable) {
    if (!aIDs.empty() && std::find(aIDs.begin(), aIDs.end(), c->ID()) == aIDs.end()) continue;
    if (c->ModifValue()) return true;
  }
  return false;
}

}  // namespace tarvik::ui
