/*
 * Puts messages and questions to the user through one shared object and reduces each reply to yes,
 * no or cancel. The public calls pack their arguments into a message and hand it to Show, which
 * first offers it to the answer hooks and opens a modal box only when no hook takes it. Replies
 * from a box, except to plain notices, also go to the log.
 */
#include "ui/framework/ui_messages.h"

#include <QMessageBox>
#include <QPushButton>

#include "ui/framework/ui_text.h"
#include "util/core/log.h"

namespace tarvik::ui {

// Built on the first call and shared by all callers, so a hook set on it answers for every dialog
// that asks through it.
TUiMessages& UiMessages() {
  static TUiMessages messages;
  return messages;
}

void TUiMessages::Tell(QWidget* aParent, const QString& aText, const QString& aCaption, TMsgDlgType aType,
                       const QString& aDetails) {
  (void)Show(aParent, {tUiMessageKind::Tell, aText, aCaption, aType, aDetails});
}

bool TUiMessages::Ask(QWidget* aParent, const QString& aText, const QString& aCaption) {
  return Show(aParent, {tUiMessageKind::Ask, aText, aCaption, mtConfirmation, {}}) == tUiAnswer::Yes;
}

bool TUiMessages::Ask(QWidget* aParent, const QString& aText, const QString& aCaption, TMsgDlgType aType) {
  return Show(aParent, {tUiMessageKind::Ask, aText, aCaption, aType, {}}) == tUiAnswer::Yes;
}

bool TUiMessages::Confirm(QWidget* aParent, const QString& aText, const QString& aCaption) {
  return Show(aParent, {tUiMessageKind::Confirm, aText, aCaption, mtConfirmation, {}}) == tUiAnswer::Yes;
}

bool TUiMessages::Confirm(QWidget* aParent, const QString& aText, const QString& aCaption, TMsgDlgType aType) {
  return Show(aParent, {tUiMessageKind::Confirm, aText, aCaption, aType, {}}) == tUiAnswer::Yes;
}

// The three-way reply is returned whole, since a bool would merge No with Cancel.
tUiAnswer TUiMessages::AskOrCancel(QWidget* aParent, const QString& aText, const QString& aCaption) {
  return Show(aParent, {tUiMessageKind::AskOrCancel, aText, aCaption, mtWarning, {}});
}

tUiAnswer TUiMessages::Show(QWidget* aParent, const TUiMessage& aMessage) {
  // Works on a copy so that the default caption is filled in before the hooks run; they see the
  // same caption as the box would show.
  TUiMessage m = aMessage;
  if (m.Caption.isEmpty()) m.Caption = QStringLiteral("Tarvik");
  // Without this hook a three-way question falls to Answer, whose bool can give Yes or No but
  // never Cancel.
  if (m.Kind == tUiMessageKind::AskOrCancel && AnswerOrCancel) return AnswerOrCancel(m);
  if (Answer) return Answer(m) ? tUiAnswer::Yes : tUiAnswer::No;
  const QMessageBox::Icon icon = m.Type == mtError         ? QMessageBox::Critical
                                 : m.Type == mtWarning     ? QMessageBox::Warning
                                 : m.Type == mtInformation ? QMessageBox::Information
                                 : m.Type == mtCustom      ? QMessageBox::NoIcon  // a plain box
                                                           : QMessageBox::Question;
  QMessageBox box(icon, m.Caption, m.Text, QMessageBox::NoButton, aParent);
  if (!m.Details.isEmpty()) box.setDetailedText(m.Details);
  // Stays null unless the kind is AskOrCancel; the mapping after exec relies on that.
  QPushButton* yes = nullptr;
  QPushButton* no = nullptr;
  switch (m.Kind) {
    case tUiMessageKind::Tell:
      yes = box.addButton(UiText("UiOK"), QMessageBox::AcceptRole);
      break;
    case tUiMessageKind::Ask:
      yes = box.addButton(UiText("Yes", toCapital), QMessageBox::YesRole);
      // As the escape button, No is also the reply when the box is closed by Esc.
      box.setEscapeButton(box.addButton(UiText("No", toCapital), QMessageBox::NoRole));
      break;
    case tUiMessageKind::Confirm:
      yes = box.addButton(UiText("UiOK"), QMessageBox::AcceptRole);
      box.setEscapeButton(box.addButton(UiText("UiCancel"), QMessageBox::RejectRole));
      break;
    case tUiMessageKind::AskOrCancel:
      yes = box.addButton(UiText("Yes", toCapital), QMessageBox::YesRole);
      no = box.addButton(UiText("No", toCapital), QMessageBox::NoRole);
      box.setEscapeButton(box.addButton(UiText("UiCancel"), QMessageBox::RejectRole));
      break;
  }
  box.setDefaultButton(yes);
  box.exec();
  // Whatever is not yes counts as refusal: Cancel in a Confirm box matches neither pointer, the
  // kind is not AskOrCancel, so the answer is No and Confirm returns false.
  const tUiAnswer answer = box.clickedButton() == yes  ? tUiAnswer::Yes
                           : no != nullptr && box.clickedButton() == no ? tUiAnswer::No
                           : m.Kind == tUiMessageKind::AskOrCancel      ? tUiAnswer::Cancel
                                                                        : tUiAnswer::No;
  if (m.Kind != tUiMessageKind::Tell)
    WriteLogMsg(m.Text.toStdString() + (answer == tUiAnswer::Yes  ? " : yes"
                                        : answer == tUiAnswer::No ? " : no"
                                                                  : " : cancel"),
                "TUiMessages", "Show", ltNorm);
  return answer;
}

}  // namespace tarvik::ui
