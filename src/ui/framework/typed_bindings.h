#pragma once
// Bindings of whole numbers of any width held by reference (a byte of a stored record, a 16-bit count ...): the
// value travels as int between the control and the binding and is written back in its own type, within the
// limits that type can hold: an edit refuses a number the variable cannot take, a choice is limited to it, and
// nothing wraps.
#include <algorithm>
#include <concepts>
#include <limits>
#include <memory>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QSlider>

#include "ui/framework/transfer_controller.h"

namespace tarvik::ui {

// The limits of an int-carried value of type T.
template <std::integral T>
constexpr int TypedMin() {
  return static_cast<int>(std::max<long long>(std::numeric_limits<T>::min(), std::numeric_limits<int>::min()));
}
template <std::integral T>
constexpr int TypedMax() {
  return static_cast<int>(std::min<long long>(std::numeric_limits<T>::max(), std::numeric_limits<int>::max()));
}

// A whole number typed in an edit; aMin > aMax (or both 0) means the type's own limits only.
template <std::integral T>
TTransferControlEdit* AddRecIntVar(TTransferController& aController, int aID, int aMin, int aMax, T& aVar,
                                   QLineEdit* aEdit, TTransferControlOptions aOptions = 0) {
  // "N/A" stands for -9999, which a narrower type would wrap into another number; a word's is 9999.
  TValueFormat f;
  f.NotAvailable = std::is_same_v<T, uint16_t> ? -kNAValue : kNAValue;
  if (TypedMin<T>() > f.NotAvailable || TypedMax<T>() < f.NotAvailable)
    aOptions = static_cast<TTransferControlOptions>(aOptions & ~tcoNAValue);
  f.Kind = tValueKind::vkInteger;
  const bool ranged = aMin <= aMax && (aMin != 0 || aMax != 0);
  f.KindMin = static_cast<double>(std::numeric_limits<T>::min());
  f.KindMax = static_cast<double>(std::numeric_limits<T>::max());
  f.ValMin = ranged ? std::max<double>(aMin, f.KindMin) : f.KindMin;
  f.ValMax = ranged ? std::min<double>(aMax, f.KindMax) : f.KindMax;
  auto* c = static_cast<TTransferControlEdit*>(
      aController.AddTransferControl(std::make_unique<TTransferControlEdit>(aID, aEdit, f, nullptr, nullptr, aOptions)));
  c->SetVar(aVar);
  return c;
}

// A whole number on a slider; the slider's range is narrowed to what T holds.
template <std::integral T>
TTransferControlTrackBar* AddRecTrackBarVar(TTransferController& aController, int aID, T& aVar, QSlider* aSlider) {
  auto* c = aController.AddRecTrackBar(aID, nullptr, nullptr, aSlider);
  c->SetVar(aVar);  // narrows the slider's range to what T holds
  return c;
}

// A value chosen in a combo box whose items carry the values (an item whose value T cannot hold gives the nearest
// value T holds: 300 gives a byte 255); without tcoUseItemPointer in aOptions the value is the item's position + 1.
template <std::integral T>
TTransferControlComboBox* AddRecComboVar(TTransferController& aController, int aID, T& aVar, QComboBox* aCombo,
                                         TTransferControlOptions aOptions = tcoUseItemPointer) {
  auto* c = static_cast<TTransferControlComboBox*>(aController.AddTransferControl(
      std::make_unique<TTransferControlComboBox>(aID, aCombo, TGetter<int>(), TSetter<int>(), aOptions)));
  c->SetVar(aVar);
  return c;
}

// One bit (0 = lowest) of a whole number in a check box; the other bits stay as they are. The binding answers to
// the variable's address with its bit (TTransferController::GetTransferControl).
template <std::integral T>
TTransferControlCheckBox* AddRecBitCheckBox(TTransferController& aController, int aID, T& aVar, int aBit,
                                            QCheckBox* aBox, TTransferControlOptions aOptions = 0) {
  return aController.AddRecBit(aID, static_cast<uint8_t>(aBit), aVar, aBox, aOptions);
}

// A check box ticked while aVar equals aCheckedVal; read back it writes aCheckedVal or aUncheckedVal, limited to what
// T holds (a checked value of 300 gives a byte 255).
template <std::integral T>
TTransferControlCheckBox* AddRecCheckBoxVar(TTransferController& aController, int aID, long long aUncheckedVal,
                                            long long aCheckedVal, T& aVar, QCheckBox* aBox,
                                            TTransferControlOptions aOptions = 0) {
  auto* c = static_cast<TTransferControlCheckBox*>(aController.AddTransferControl(std::make_unique<TTransferControlCheckBox>(
      aID, aBox, aUncheckedVal, aCheckedVal, TGetter<long long>(), TSetter<long long>())));
  c->SetOptions(aOptions);
  c->SetVar(aVar);
  return c;
}

// One radio button on while aVar holds aVal (tcoInvert: while it does not); the button that is on writes aVal.
// Buttons registered on one variable with different values make a choice among them.
template <std::integral T>
TTransferControlRadioButton* AddRecRadioButtonVar(TTransferController& aController, int aID, T aVal, T& aVar,
                                                  QRadioButton* aButton, TTransferControlOptions aOptions = 0) {
  auto* c = static_cast<TTransferControlRadioButton*>(aController.AddTransferControl(
      std::make_unique<TTransferControlRadioButton>(aID, aButton, static_cast<long long>(aVal), nullptr, nullptr)));
  c->SetOptions(aOptions);
  c->SetVar(aVar);  // and what T holds
  return c;
}

// One bit (0 = lowest) of a whole number shown by a radio button: on while the bit is set (tcoInvert: clear); a
// checked button sets the bit (tcoInvert: clears it), an unchecked one writes nothing.
template <std::integral T>
TTransferControlRadioButton* AddRecBitRadioButton(TTransferController& aController, int aID, T& aVar, int aBit,
                                                  QRadioButton* aButton, TTransferControlOptions aOptions = 0) {
  return aController.AddRecBit(aID, static_cast<uint8_t>(aBit), aVar, aButton, aOptions);
}

}  // namespace tarvik::ui
