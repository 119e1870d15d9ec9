#pragma once
// The captions and edits of a shown page that its layout cuts: a one-line label or a button narrower than its text,
// an edit or a drop-down narrower than the value it shows. Named by their object names (or their texts) for the test's message.
#include <string>
#include <vector>

#include <QAbstractButton>
#include <QComboBox>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QWidget>

namespace tarvik_testing {

inline std::vector<std::string> CutCaptions(const QWidget& aPage) {
  std::vector<std::string> cut;
  auto name = [](const QWidget* w, const QString& text) {
    return (w->objectName().isEmpty() ? text : w->objectName()).toStdString() + " (" + std::to_string(w->width()) +
           " px)";
  };
  for (const QLabel* l : aPage.findChildren<QLabel*>())
    if (l->isVisible() && !l->wordWrap() && !l->text().isEmpty() && l->width() < l->sizeHint().width())
      cut.push_back(name(l, l->text()) + ": " + l->text().toStdString());
  for (const QAbstractButton* b : aPage.findChildren<QAbstractButton*>())
    if (b->isVisible() && !b->text().isEmpty() && b->width() < b->sizeHint().width())
      cut.push_back(name(b, b->text()) + ": " + b->text().toStdString());
  for (const QLineEdit* e : aPage.findChildren<QLineEdit*>()) {
    // The frame and the inner margins take a few pixels on each side of the text.
    if (e->isVisible() && e->width() < e->fontMetrics().horizontalAdvance(e->text()) + 8)
      cut.push_back(name(e, e->text()) + ": " + e->text().toStdString());
  }
  for (const QComboBox* c : aPage.findChildren<QComboBox*>()) {
    // The arrow and the frame take some 30 pixels beside the chosen text.
    if (c->isVisible() && c->width() < c->fontMetrics().horizontalAdvance(c->currentText()) + 24)
      cut.push_back(name(c, c->currentText()) + ": " + c->currentText().toStdString());
  }
  return cut;
}

// The edits of a shown window holding a number that they are too narrow to show whole (the value scrolled out of
// sight at the right: "30.(" for 30.0): "name (width px): value".
inline std::vector<std::string> CutValues(const QWidget& aWindow) {
  std::vector<std::string> cut;
  for (const QLineEdit* e : aWindow.findChildren<QLineEdit*>()) {
    bool number = false;
    (void)e->text().trimmed().toDouble(&number);
    // The frame and the inner margins take a few pixels on each side of the text.
    if (number && e->isVisible() && e->width() < e->fontMetrics().horizontalAdvance(e->text()) + 8)
      cut.push_back(e->objectName().toStdString() + " (" + std::to_string(e->width()) + " px): " +
                    e->text().toStdString());
  }
  return cut;
}

}  // namespace tarvik_testing
