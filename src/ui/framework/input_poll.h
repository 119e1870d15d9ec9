#pragma once
// How a loop that runs on the main thread notices, between two of its steps, that the user wants it to stop: the
// events waiting for a window are handled, and those the loop asks about are taken on their way (the window never
// gets them) and answered: a key pressed, a left click, a close request, a command of the window's menu bar.
//
// The toolkit's event queue cannot be searched without handling it: every event that is not taken reaches its
// window as usual while a routine below runs. Key codes are the toolkit's (Qt::Key_Escape for Escape).
class QWidget;

namespace tarvik::ui {

// What PeekNonClientCommand answers: the part of the window frame that was used, or the command.
inline constexpr int kHtSysMenu = 3;     // the window menu
inline constexpr int kHtMenu = 5;        // the menu bar
inline constexpr int kHtMaxButton = 9;   // the maximise button
inline constexpr int kHtClose = 20;      // the close button
inline constexpr int kScClose = 61536;   // the window menu's Close

// Waits for the next key press (its key code) or left click (its position, y * 65536 + x in the window it
// reached) on the active window, taking it. 0 when neither came within 30 seconds or no window is active.
int WaitForKey();
// Takes the key events waiting for aWindow (itself or any control inside it); the key code of the first key
// press, 0 when none. aAll false: the keys after that first press are left to the window.
int PeekKeyDown(QWidget* aWindow, bool aAll);
// Takes the first left click waiting for aWindow; the control it was for, null when none. aAll false: only that
// click is taken, the later ones reach the window.
QWidget* PeekLeftClick(QWidget* aWindow, bool aAll);
// A close request of aWindow (its close button, when aClose; the window menu's Close, when aSysMenu alone: the
// desktop sends both the same way) is taken and answered kHtClose or kScClose: the window stays open, so that the
// loop can end first. A maximising of the window answers kHtMaxButton (when aMaximize; the window is maximised
// all the same). A command of the window (an action of its menus) that holds aCommandId as its data answers
// aCommandId (the command runs, as chosen); another click on the menu bar kHtMenu. 0 otherwise.
int PeekNonClientCommand(QWidget* aWindow, bool aClose, bool aSysMenu, bool aMaximize, int aCommandId);
// True when the user asked the loop to stop: a close request or the command aCommandId (PeekNonClientCommand,
// asked only when one of the flags or the command is given), Escape pressed in aWindow, or a left click on
// aControl (when given).
bool UserWantsToStop(QWidget* aWindow, QWidget* aControl, int aCommandId, bool aClose, bool aSysMenu,
                     bool aMaximize);

}  // namespace tarvik::ui
