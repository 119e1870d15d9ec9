#pragma once
// The row of buttons at the foot of a dialog, one for every dialog: the dialog's own buttons first (Print, Copy,
// Paste ..., left, in the order added), then, on the right, the standard ones in one order:
//
//     [own buttons ...]                         OK  Cancel  Close  Help
//
// (the order most of the program's dialogs had, and the one of the platform the program comes from). The row
// names its buttons once ("OKBtn", "CancelBtn", "CloseBtn", "HelpBtn"), texts them from Texts.csv at every
// texting of its dialog ("UiOK", "UiCancel", "UiClose", "UiHelp"; an own button by the key it was added with),
// and wires them to the dialog: OK to its accept path (every binding valid, then CanClose), Cancel to its Cancel
// path (the whole copies, then RevertModel), Close to OnClickClose (or to the Cancel path with brCloseCancels),
// Help to the dialog's help topic (WHelp of HelpScreen). OK is the default button (none with brNoDefaultButton).
//
// A dialog makes it with TFormAnc::AddButtonRow(layout, flags) and reaches it with ButtonRow().
#include <cstdint>
#include <functional>
#include <vector>

#include <QWidget>

#include "ui/framework/ui_text.h"

class QHBoxLayout;
class QPushButton;

namespace tarvik::ui {

class TFormAnc;

// The standard buttons of a row (bits of tButtonRowFlags).
enum tButtonRowButton : uint32_t {
  brOK = 1u << 0,
  brCancel = 1u << 1,
  brClose = 1u << 2,
  brHelp = 1u << 3,
};
using tButtonRowFlags = uint32_t;
inline constexpr tButtonRowFlags brOKCancel = brOK | brCancel;
// Close gives the model back as Cancel does (a component opened to look at: closing it keeps nothing typed).
inline constexpr tButtonRowFlags brCloseCancels = 1u << 8;
// No button of the row is the default one, nor becomes it for want of another: Enter presses OK, Cancel, Close or
// Help only when that button has the focus. For a window whose Enter is its own (the 3D editor, where Enter in the
// view or in an entry is no reason to close it).
inline constexpr tButtonRowFlags brNoDefaultButton = 1u << 9;

class TButtonRow : public QWidget {
 public:
  TButtonRow(TFormAnc& aForm, tButtonRowFlags aFlags);

  // The standard button, or null when the row has none.
  QPushButton* Button(tButtonRowButton aButton) const;
  QPushButton* OkButton() const { return Button(brOK); }
  QPushButton* CancelButton() const { return Button(brCancel); }
  // A button of the dialog's own, named aName, texted by aKey, left of the standard ones; its click runs aOnClick.
  QPushButton* AddButton(const QString& aName, const TTextKey& aKey, std::function<void()> aOnClick);
  // The same, on the right: after the row's stretch, before the standard buttons and after the right buttons
  // added before it (a window whose Save or Generate stands beside its Close).
  QPushButton* AddRightButton(const QString& aName, const TTextKey& aKey, std::function<void()> aOnClick);
  // OK texted by another key, for a dialog whose OK does more than close (the site dialog's "Save").
  void SetOKKey(const TTextKey& aKey);
  // Cancel texted by another key (the 3D editor's "Cancel" of its own menu).
  void SetCancelKey(const TTextKey& aKey);
  // OK runs the dialog's own ending in place of its accept path (one that first ends what the user was doing, then
  // goes the accept path itself).
  void SetOnOK(std::function<void()> aOnOK) { fOnOK = std::move(aOnOK); }
  // Close runs the dialog's own closing (one that reads the entries back and keeps them) in place of
  // OnClickClose.
  void SetOnClose(std::function<void()> aOnClose) { fOnClose = std::move(aOnClose); }
  // Cancel runs the dialog's own ending in place of its Cancel path (a save dialog whose Cancel goes back to the
  // dialog that opened it with another result than its close box).
  void SetOnCancel(std::function<void()> aOnCancel) { fOnCancel = std::move(aOnCancel); }
  // Every button's text in the current language (the dialog's texting calls it).
  void SetTexts();

 protected:
  bool eventFilter(QObject* aWatched, QEvent* aEvent) override;

 private:
  struct TOwn {
    QPushButton* Button;
    TTextKey Key;
  };
  QPushButton* Standard(tButtonRowButton aButton, const char* aName);

  TFormAnc& fForm;
  tButtonRowFlags fFlags;
  QHBoxLayout* fLayout;
  int fOwnCount = 0;
  QPushButton* fOK = nullptr;
  QPushButton* fCancel = nullptr;
  QPushButton* fClose = nullptr;
  QPushButton* fHelp = nullptr;
  std::vector<TOwn> fOwn;
  TTextKey fOKKey{"UiOK"};
  TTextKey fCancelKey{"UiCancel"};
  std::function<void()> fOnOK;
  std::function<void()> fOnClose;
  std::function<void()> fOnCancel;
};

}  // namespace tarvik::ui
