#pragma once
// Typed bindings of enumerations: a combo box filled from an enumeration's table of names (each item carries its
// value), and its binding (or one among radio buttons) through a getter and a setter of the enumeration itself.
#include <functional>
#include <string>
#include <string_view>

#include <QComboBox>
#include <QString>

#include "ui/framework/transfer_controller.h"
#include "util/text/enum_info.h"

namespace tarvik::ui {

// Items for the values aFirst to aLast of E, captioned by aCaption (default: the value's name without its prefix).
template <DescribedEnum E>
void FillEnumCombo(QComboBox* aCombo, E aFirst, E aLast, const std::function<std::string(E)>& aCaption = {}) {
  const TEnumTypeInfo& info = EnumTypeInfo<E>();
  aCombo->clear();
  for (int i = static_cast<int>(aFirst); i <= static_cast<int>(aLast); ++i) {
    const E value = static_cast<E>(i);
    std::string caption;
    if (aCaption) {
      caption = aCaption(value);
    } else {
      std::string_view name = info.Name(i);
      if (name.starts_with(info.Prefix())) name.remove_prefix(info.Prefix().size());
      caption = std::string(name);
    }
    aCombo->addItem(QString::fromStdString(caption), i);
  }
}

template <DescribedEnum E>
TTransferControlComboBox* AddRecEnumT(TTransferController& aController, int aID, std::function<E()> aGetter,
                                      std::function<void(E)> aSetter, QComboBox* aCombo,
                                      TTransferControlOptions aOptions = 0) {
  return aController.AddRecEnum(
      aID, [g = std::move(aGetter)] { return static_cast<int>(g()); },
      [s = std::move(aSetter)](int v) { s(static_cast<E>(v)); }, aCombo, aOptions);
}

// An enumeration chosen among radio buttons whose group ids are its values.
template <DescribedEnum E>
TTransferControlRadioGroup* AddRecRadioEnumT(TTransferController& aController, int aID, std::function<E()> aGetter,
                                             std::function<void(E)> aSetter, QWidget* aFrame, QButtonGroup* aGroup) {
  return aController.AddRecRadioGroup(
      aID, [g = std::move(aGetter)] { return static_cast<int>(g()); },
      [s = std::move(aSetter)](int v) { s(static_cast<E>(v)); }, aFrame, aGroup);
}

}  // namespace tarvik::ui
