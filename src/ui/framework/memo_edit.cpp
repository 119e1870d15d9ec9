#include "ui/framework/memo_edit.h"

#include <climits>

#include <QApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QTextCursor>
#include <QTextDocument>

namespace tarvik::ui {

namespace {

// aText cut to aRoom characters without splitting a surrogate pair.
QString CutToRoom(const QString& aText, int aRoom) {
  if (aRoom <= 0) return {};
  if (aText.size() <= aRoom) return aText;
  int n = aRoom;
  if (aText.at(n - 1).isHighSurrogate()) --n;
  return aText.left(n);
}

}  // namespace

TMemoEdit::TMemoEdit(QWidget* aParent, int aMaxLength) : QPlainTextEdit(aParent), fMaxLength(aMaxLength) {}

int TMemoEdit::Room() const {
  if (fMaxLength <= 0) return INT_MAX;
  const QTextCursor cur = textCursor();
  // characterCount holds the last paragraph's separator, which is no character of the text.
  const int length = document()->characterCount() - 1;
  return fMaxLength - length + (cur.selectionEnd() - cur.selectionStart());
}

void TMemoEdit::keyPressEvent(QKeyEvent* aEvent) {
  if (fMaxLength > 0 && !isReadOnly() && !(aEvent->modifiers() & (Qt::ControlModifier | Qt::MetaModifier))) {
    const QString text = aEvent->text();
    const bool lineBreak = aEvent->key() == Qt::Key_Return || aEvent->key() == Qt::Key_Enter;
    const bool tab = aEvent->key() == Qt::Key_Tab && !tabChangesFocus();
    const bool printable = !text.isEmpty() && text.at(0).isPrint();
    const int needed = lineBreak || tab ? 1 : (printable ? static_cast<int>(text.size()) : 0);
    if (needed > 0 && needed > Room()) {
      QApplication::beep();
      aEvent->accept();
      return;
    }
  }
  QPlainTextEdit::keyPressEvent(aEvent);
}

void TMemoEdit::inputMethodEvent(QInputMethodEvent* aEvent) {
  if (fMaxLength > 0 && !aEvent->commitString().isEmpty()) {
    const int room = Room();
    if (aEvent->commitString().size() > room) {
      QApplication::beep();
      aEvent->setCommitString(CutToRoom(aEvent->commitString(), room), aEvent->replacementStart(),
                              aEvent->replacementLength());
    }
  }
  QPlainTextEdit::inputMethodEvent(aEvent);
}

void TMemoEdit::insertFromMimeData(const QMimeData* aSource) {
  if (fMaxLength <= 0 || aSource == nullptr || !aSource->hasText()) {
    QPlainTextEdit::insertFromMimeData(aSource);
    return;
  }
  const QString text = aSource->text();
  const QString kept = CutToRoom(text, Room());
  if (kept.size() < text.size()) QApplication::beep();
  if (!kept.isEmpty()) insertPlainText(kept);
}

}  // namespace tarvik::ui
