#include "ui/framework/control_helpers.h"

#include <algorithm>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTextEdit>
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

int ComboBoxIndexOfText(const QComboBox* aCombo, const QString& aText, bool aExact) {
  if (aCombo == nullptr) return -1;
  for (int i = 0; i < aCombo->count(); ++i) {
    const QString item = aCombo->itemText(i);
    if (aExact ? item == aText : item.contains(aText, Qt::CaseInsensitive)) return i;
  }
  return -1;
}

int ComboBoxGetIndexContainingStr(const QComboBox* aCombo, const QString& aText, bool aExact) {
  const int i = ComboBoxIndexOfText(aCombo, aText, aExact);
  return i >= 0 ? i : (aCombo != nullptr ? aCombo->count() : 0);
}

namespace {

// What every copy takes from its source: size and place, the font's style, its tag.
void ControlHelpersCopyFrame(const QWidget* aSource, QWidget* aCopy, QWidget* aPanel, int aTag, bool aKeepTop) {
  aCopy->setParent(aPanel);
  aCopy->setGeometry(aSource->x(), aKeepTop ? aCopy->y() : aSource->y(), aSource->width(), aSource->height());
  aCopy->setContentsMargins(aSource->contentsMargins());
  QFont font = aCopy->font();
  const QFont& from = aSource->font();
  font.setBold(from.bold());
  font.setItalic(from.italic());
  font.setUnderline(from.underline());
  font.setStrikeOut(from.strikeOut());
  aCopy->setFont(font);
  aCopy->setProperty("Tag", aTag);
  aCopy->setVisible(!aSource->isHidden());
}

}  // namespace

QLabel* CloneLabel(const QLabel* aSource, QWidget* aPanel, int aTag) {
  if (aSource == nullptr) return nullptr;
  auto* copy = new QLabel(aSource->text());
  copy->setAlignment(aSource->alignment());
  ControlHelpersCopyFrame(aSource, copy, aPanel, aTag, false);
  return copy;
}

QLineEdit* CloneEdit(const QLineEdit* aSource, QWidget* aPanel, int aTag) {
  if (aSource == nullptr) return nullptr;
  auto* copy = new QLineEdit(aSource->text());
  copy->setAlignment(aSource->alignment());
  copy->setTextMargins(aSource->textMargins());
  ControlHelpersCopyFrame(aSource, copy, aPanel, aTag, false);
  return copy;
}

QComboBox* CloneComboBox(const QComboBox* aSource, QWidget* aPanel, int aTag) {
  if (aSource == nullptr) return nullptr;
  auto* copy = new QComboBox;
  copy->setEditable(aSource->isEditable());
  for (int i = 0; i < aSource->count(); ++i) copy->addItem(aSource->itemText(i), aSource->itemData(i));
  copy->setCurrentIndex(aSource->currentIndex());
  if (aSource->isEditable()) copy->setEditText(aSource->currentText());
  ControlHelpersCopyFrame(aSource, copy, aPanel, aTag, true);
  return copy;
}

void RichEditSetSelSize(QTextEdit* aEdit, double aSize) {
  if (aEdit == nullptr) return;
  aEdit->setFontPointSize(std::clamp(aSize, kRichEditMinSize, kRichEditMaxSize));
}

double RichEditGetSelSize(const QTextEdit* aEdit) { return aEdit != nullptr ? aEdit->fontPointSize() : 0.0; }

}  // namespace tarvik::ui
