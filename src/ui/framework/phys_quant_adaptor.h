#pragma once
// A physical quantity (a value and its unit) shown in an edit box, with the unit's display name in a label beside
// it: the adaptor a dialog wraps in a transfer control with the getter and setter of its quantity field.
#include <QLabel>
#include <QLineEdit>
#include <QPointer>

#include "ui/framework/control_adaptor.h"
#include "util/tags/physical_quant.h"

namespace tarvik::ui {

class TPhysQuantEditLabAdaptor : public TControlAdaptor<TPhysicalQuant> {
 public:
  // aUnitLabel may be null: the quantity then reads back without unit.
  TPhysQuantEditLabAdaptor(QLineEdit* aValueEdit, QLabel* aUnitLabel);

  // The value in the general number form with 4 significant digits and "." as decimal character; the label
  // shows the unit's display name.
  void SetControlValue(const TPhysicalQuant& aNewValue) override;
  // The number of the edit box ("." decimal) with the unit whose display name the label shows (no unit for no
  // label or a text that names none).
  TPhysicalQuant GetControlValue() override;
  QWidget* GetControl() const override { return fValueEdit; }
  // Only an edit box; anything else is refused with "TPhysQuantEditLabAdaptor, trying to affect an invalid control
  // type : <class>" in Message().
  bool SetControl(QWidget* aControl) override;

 private:
  QPointer<QLineEdit> fValueEdit;  // not owned
  QPointer<QLabel> fUnitsLabel;    // not owned, may be null
  TPhysicalQuant fShown;           // what SetControlValue last showed
};

}  // namespace tarvik::ui
