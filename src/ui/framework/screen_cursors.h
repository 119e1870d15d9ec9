#pragma once
// The program's own screen cursors (the 3D view's and the drawing tools'), by number. They are pictures of the
// read-only data folder (Images/cursors), loaded when a dialog first runs; a picture that is missing or cannot be
// read leaves the arrow for its number, without a word. The hot spot is the picture's "HotSpotX" / "HotSpotY" text
// (the middle when absent).
#include <QCursor>
#include <QString>

namespace tarvik::ui {

enum tScreenCursor : int {
  crPointer = 100,
  crRotateCamera = 101,
  crCross = 102,
  crCrossRect = 103,
  crCrossRectPlus = 104,
  crCrossRectMinus = 105,
  crCrossPoly = 106,
  crCrossPolyPlus = 107,
  crCrossPolyMinus = 108,
  crCrossZoom = 109,
  crPanCamera = 110,
  crMove = 111,
  crRotate = 112,
};

// The picture file of cursor aNumber below the cursors folder ("pointer.png" ...), empty for another number.
QString ScreenCursorFile(int aNumber);
// Loads every cursor from aFolder (the cursors folder itself); each one not found there becomes the arrow again.
void LoadScreenCursors(const QString& aFolder);
// Loads them from the read-only data folder's Images/cursors (the program's own, whatever the current folder).
void LoadScreenCursors();
// Cursor aNumber: the loaded one, else the arrow (any number outside 100-112 too).
QCursor ScreenCursor(int aNumber);
// Whether cursor aNumber came from its picture.
bool ScreenCursorLoaded(int aNumber);

}  // namespace tarvik::ui
