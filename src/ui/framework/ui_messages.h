#pragma once
// The one way a dialog talks to the user in a box: Tell (a fact: information, warning or error, OK only), Ask (a
// question: Yes or No) and Confirm (a step the user may call off: OK or Cancel). Every dialog goes through
// UiMessages() (TFormAnc::Tell, Ask and Confirm do it with the dialog as the box's parent and its title as the
// caption), so that a test answers all of them in one place: it sets UiMessages().Answer, which then receives
// each message instead of a box and gives the answer (tests/ui/ui_test_app.h wraps it as TMessageHook).
//
// The boxes' buttons are texted from Texts.csv ("UiOK", "UiCancel", "Yes", "No"), never Qt's own words.
#include <functional>

#include <QString>

#include "util/core/ui_bridge.h"

class QWidget;

namespace tarvik::ui {

enum class tUiMessageKind : uint8_t { Tell, Ask, Confirm, AskOrCancel };
// The answer to a question that may be called off.
enum class tUiAnswer : uint8_t { Yes, No, Cancel };

// One message as the user would see it.
struct TUiMessage {
  tUiMessageKind Kind = tUiMessageKind::Tell;
  QString Text;
  QString Caption;                    // the box's title ("Tarvik" when none was given)
  TMsgDlgType Type = mtInformation;   // the icon: mtInformation, mtWarning, mtError, mtConfirmation
  QString Details;                    // shown only on the box's details button (what the user needs not read)
};

class TUiMessages {
 public:
  // A fact the user takes note of (OK only).
  void Tell(QWidget* aParent, const QString& aText, const QString& aCaption = {}, TMsgDlgType aType = mtInformation,
            const QString& aDetails = {});
  // A question: true for Yes, false for No (and for Escape or the close box).
  bool Ask(QWidget* aParent, const QString& aText, const QString& aCaption = {});
  // The same question under another icon (mtWarning for one whose Yes changes what the user made).
  bool Ask(QWidget* aParent, const QString& aText, const QString& aCaption, TMsgDlgType aType);
  // A step the user confirms: true for OK, false for Cancel (and for Escape or the close box).
  bool Confirm(QWidget* aParent, const QString& aText, const QString& aCaption = {});
  bool Confirm(QWidget* aParent, const QString& aText, const QString& aCaption, TMsgDlgType aType);
  // A question the user may also call off ("keep the changes?" on leaving): Yes, No, or Cancel (also Escape and
  // the close box), with the warning icon.
  tUiAnswer AskOrCancel(QWidget* aParent, const QString& aText, const QString& aCaption = {});

  // Set (by tests): receives every message instead of a box and answers it (true: Yes / OK; a Tell's answer is
  // not read). Unset: the boxes are shown.
  std::function<bool(const TUiMessage&)> Answer;
  // Set (by tests): answers the questions that may be called off; unset, Answer's Yes or No is taken.
  std::function<tUiAnswer(const TUiMessage&)> AnswerOrCancel;

 private:
  tUiAnswer Show(QWidget* aParent, const TUiMessage& aMessage);
};

// The program's one message service.
TUiMessages& UiMessages();

}  // namespace tarvik::ui
