#include "ui/framework/phys_quant_adaptor.h"

#include <string>

namespace tarvik::ui {

TPhysQuantEditLabAdaptor::TPhysQuantEditLabAdaptor(QLineEdit* aValueEdit, QLabel* aUnitLabel)
    : fValueEdit(aValueEdit), fUnitsLabel(aUnitLabel) {}

void TPhysQuantEditLabAdaptor::SetControlValue(const TPhysicalQuant& aNewValue) {
  fShown = aNewValue;
  std::string value, unit;
  PhysQuantToEditTexts(aNewValue, value, unit);
  if (fValueEdit) fValueEdit->setText(QString::fromStdString(value));
  if (fUnitsLabel) fUnitsLabel->setText(QString::fromStdString(unit));
}

TPhysicalQuant TPhysQuantEditLabAdaptor::GetControlValue() {
  fMessage.clear();
  const std::string value = fValueEdit ? fValueEdit->text().toStdString() : std::string();
  const std::string unit = fUnitsLabel ? fUnitsLabel->text().toStdString() : std::string();
  TPhysicalQuant q;
  const tErrorRec rec = PhysQuantFromEditTexts(value, unit, q);
  if (rec.NotEmpty()) {
    // A text that is no number reaches no model: the quantity last shown stands, and Message() says why (an
    // exception thrown through the dialog's event loop would end the program).
    fMessage = rec.EMessage;
    return fShown;
  }
  return q;
}

bool TPhysQuantEditLabAdaptor::SetControl(QWidget* aControl) {
  auto* edit = qobject_cast<QLineEdit*>(aControl);
  // Refused as every adaptor of the framework refuses, by its answer and message rather than an exception.
  if (edit == nullptr) return RefuseControl("TPhysQuantEditLabAdaptor", "affect", aControl);
  fValueEdit = edit;
  return true;
}

}  // namespace tarvik::ui
