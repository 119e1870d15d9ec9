#include "ui/framework/control_helpers.h"

#include <algorithm>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QTabWidget>
#include <QWidget>

namespace tarvik::ui {

void EditSetTextNoEvent(QLineEdit* aEdit, const QString& aText) {
  if (aEdit == nullptr || aEdit->text() == aText) return;
  const QSignalBlocker blocker(aEdit);
  const int pos = aEdit->cursorPosition();
  aEdit->setText(aText);
  aEdit->setCursorPosition(std::min(pos, static_cast<int>(aText.size())));
}

void CheckBoxSetCheckedNoEvent(QCheckBox* aBox, bool aChecked) {
  if (aBox == nullptr) return;
  const QSignalBlocker blocker(aBox);
  aBox->setChecked(aChecked);
}

void ComboBoxSetIndexNoEvent(QComboBox* aCombo, int aIndex) {
  if (aCombo == nullptr) return;
  const QSignalBlocker blocker(aCombo);
  aCombo->setCurrentIndex(aIndex);
}

bool IsControlShowing(const QWidget* aControl) {
  if (aControl == nullptr) return false;
  const QWidget* window = aControl->window();
  if (aControl != window && !aControl->isVisibleTo(window)) return false;
  // A page of a tab or stacked widget that is not current is hidden by its owner; the walk also covers windows
  // not yet shown, whose pages have not been hidden yet.
  for (const QWidget* w = aControl; w != nullptr && w != window; w = w->parentWidget()) {
    if (const auto* stack = qobject_cast<const QStackedWidget*>(w->parentWidget()))
      if (stack->currentWidget() != w) return false;
  }
  return true;
}

void BringControlToView(QWidget* aControl) {
  if (aControl == nullptr) return;
  for (QWidget* w = aControl; w != nullptr && !w->isWindow(); w = w->parentWidget())
    if (auto* stack = qobject_cast<QStackedWidget*>(w->parentWidget())) {
      if (auto* tabs = qobject_cast<QTabWidget*>(stack->parentWidget()))
        tabs->setCurrentWidget(w);  // the tab bar follows
      else
        stack->setCurrentWidget(w);
    }
  // A frame that takes no focus (the box around radio buttons) hands it to its first control that does.
  QWidget* target = aControl;
  if (aControl->focusPolicy() == Qt::NoFocus)
    for (QWidget* c : aControl->findChildren<QWidget*>())
      if (c->focusPolicy() != Qt::NoFocus && c->isVisibleTo(aControl)) {
        target = c;
        break;
      }
  target->setFocus(Qt::OtherFocusReason);
}

}  // namespace tarvik::ui
