#pragma once
// A multi-line plain-text edit with a length limit, as a one-line edit has: a keystroke that would pass the limit
// is refused with a beep, and a paste or a drop is cut to the room left (with a beep), so that nothing typed is
// taken in and then dropped unseen when the text is saved. A text the program sets is shown whole, even when
// longer (a stored text is never cut by showing it); the user can then only shorten it.
#include <QPlainTextEdit>

namespace tarvik::ui {

class TMemoEdit : public QPlainTextEdit {
 public:
  explicit TMemoEdit(QWidget* aParent = nullptr, int aMaxLength = 0);
  // 0: no limit. In characters of the text (a line break counts one).
  void SetMaxLength(int aMaxLength) { fMaxLength = aMaxLength; }
  int MaxLength() const { return fMaxLength; }
  // How many characters may still come in place of the selection (a large number without a limit).
  int Room() const;

 protected:
  void keyPressEvent(QKeyEvent* aEvent) override;
  void inputMethodEvent(QInputMethodEvent* aEvent) override;
  void insertFromMimeData(const QMimeData* aSource) override;

 private:
  int fMaxLength = 0;
};

}  // namespace tarvik::ui
