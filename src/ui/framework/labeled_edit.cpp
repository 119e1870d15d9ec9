#include "ui/framework/labeled_edit.h"

#include <QEvent>
#include <QLabel>

namespace tarvik::ui {

TLabeledEdit::TLabeledEdit(const QString& aCaption, QWidget* aParent)
    : QLineEdit(aParent), fLabel(new QLabel(aCaption, aParent)) {
  fLabel->setBuddy(this);
}

TLabeledEdit::~TLabeledEdit() {
  if (fLabel != nullptr && fLabel->parent() == nullptr) delete fLabel;
}

void TLabeledEdit::setVisible(bool aVisible) {
  QLineEdit::setVisible(aVisible);
  // The label goes with the edit; a label without a parent would open as a window of its own.
  if (fLabel != nullptr && fLabel->parentWidget() != nullptr) fLabel->setVisible(aVisible);
}

void TLabeledEdit::changeEvent(QEvent* aEvent) {
  if (aEvent->type() == QEvent::EnabledChange && fLabel != nullptr) fLabel->setEnabled(isEnabled());
  QLineEdit::changeEvent(aEvent);
}

}  // namespace tarvik::ui
