#pragma once
// Windows kept within the work area of their screen (the screen less its task bars, QScreen::availableGeometry):
// a window placed from the preferences of a larger screen, opened taller than the screen, or grown after a choice
// (a panel shown, a longer text) would otherwise put its title bar or its buttons where the user cannot reach
// them. The rule is Qt-free arithmetic on rectangles (FitFrameIntoArea); the rest applies it to a window.
#include <QMargins>
#include <QRect>
#include <QSize>

class QWidget;

namespace tarvik::ui {

// The frame aFrame moved into aArea, and made no larger than aArea: its top-left corner comes down and right to
// the area's, then its bottom-right corner up and left within the area. A frame within the area stays as it is.
QRect FitFrameIntoArea(const QRect& aFrame, const QRect& aArea);

// The work area of the screen that holds most of aWindow (its own screen when it is on none); empty without one.
QRect WindowWorkArea(const QWidget& aWindow);

// The frame a window manager draws around a top-level window's client area (title bar and borders). Known only
// once the window manager has framed the window, some time after it shows; until then the largest frame it gave
// another window of the program, or before any the estimate below. A window without a frame (a popup, a tool
// tip, a frameless window) has none; where no window manager draws (the offscreen and minimal platforms) the
// estimate stands for the one a user's desktop would draw.
QMargins WindowFrameMargins(const QWidget& aWindow);
// A usual frame, a little larger than the common desktops' (a title bar of up to 32 pixels, thin borders).
QMargins EstimatedFrameMargins();
// The room a window is fitted with around its client area: the frame the window manager drew around it, but never
// less than the usual frame, side by side (before it is framed: the usual frame). A window fitted before the window manager has framed it and again once it has is then
// given the same size both times, on every opening; only a frame larger than the usual one makes it smaller.
QMargins ReservedFrameMargins(const QWidget& aWindow);

// The largest client size of aWindow whose frame fits within its work area (the reserved frame taken off); an
// invalid size without a work area.
QSize MaxClientSizeOnScreen(const QWidget& aWindow);

// Puts the content of aWindow, whose top layout is a column (QVBoxLayout), in a scroll area, less the rows of
// buttons at its bottom (a row of buttons, labels and spacers, or a button box), which stay in view under it. The
// scroll area asks for the content's whole size, so that on a screen that has the room nothing else changes. Once
// per window; false (nothing done) for another kind of top layout.
bool ScrollWindowContent(QWidget& aWindow);

// Moves aWindow (a top-level window that is shown, neither maximized nor full screen) so that its frame lies within
// its work area, making it smaller first when it is larger than the area. A window whose minimum size does not fit
// the area has its content scrolled first (ScrollWindowContent); one whose top layout is not a column keeps its
// minimum size, its top-left corner on the area.
void KeepWindowOnScreen(QWidget& aWindow);

// Gives the native window of aWindow, a window being shown (not yet mapped), the window's size, before the program
// moves it (a dialog centred over its parent) or fits it. Qt moves a native window keeping the size the native window
// was made with, which the window takes only once it is mapped (a dialog's native window is made before its layout
// sizes it, often 100 x 30): the window system then reports back that size, late, once the window is mapped, and
// the window, made as small as its layout allows, was framed at that size.
void SizeNativeWindowBeforeMapping(QWidget& aWindow);

// Follows aWindow, a window being shown, while a window manager frames it (none on a platform without one): what the
// program asks of its size and place in that time is asked again once the window manager has mapped it, where it
// may have framed it from the geometry it had as it was shown. WatchWindowOnScreen does this too.
void FollowWindowWhileFramed(QWidget& aWindow);

// KeepWindowOnScreen now, again each time aWindow is shown (before the window system maps it, so that the window
// manager takes it at its fitted size and place), each time it changes its size (a window that grows after a
// choice), and when the window manager frames it with a frame larger than the one it was fitted with. While a window
// manager frames the window (shown, not yet mapped), a fit waits until it has mapped it. Once per window: a second
// call only fits it again.
void WatchWindowOnScreen(QWidget& aWindow);

}  // namespace tarvik::ui
