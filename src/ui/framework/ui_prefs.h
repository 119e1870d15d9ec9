#pragma once
// "UIPrefs.ini": the size, place and maximised state of each dialog between runs, one section per dialog
// ("Left", "Top", "Width", "Height", "Maximized"), and beside them a dialog's own items (a panel's height...). The file is UTF-16LE with its byte-order mark (FF FE), as the
// stored files of earlier versions are; a file without the mark is read as UTF-8.
#include <map>
#include <optional>
#include <string>

#include <QPoint>
#include <QRect>
#include <QString>

namespace tarvik::ui {

struct TWindowPlacement {
  QRect Geometry;
  bool Maximized = false;
};

// A dialog's kept window as its section holds it, each key on its own: a key that is missing or holds no whole
// number is none (the dialog keeps the place or size it has for it); "Maximized" is set by any whole number but 0.
struct TKeptWindow {
  std::optional<int> Left, Top, Width, Height;
  bool Maximized = false;
};

// An edge of a window of size aSize put back onto the desktop that runs from aDeskFirst to aDeskEnd (the first
// pixel past it): the window's far edge on the desktop, unless the window is larger than the desktop, when its
// near edge is the desktop's (a window kept on a monitor since detached comes back where it can be reached).
int ClampIntoDesktop(int aEdge, int aSize, int aDeskFirst, int aDeskEnd);

// Where a dialog opens by its placement codes (TFormAnc::PosX, PosY), its outer rectangle aWindow taken as it is:
// 0 keeps the edge, -1 puts it at the work area's far side (28 pixels above its bottom), -2 one pixel inside its
// near side, -3 one caption height right of or below the parent's edge, -4 on the parent's edge, -5 centres it in
// the work area, -1000 to -6 puts it that many pixels right of or below the parent's edge, and any other code is
// the edge itself in screen pixels. An edge placed by a code other than 0 is then brought onto the desktop
// (ClampIntoDesktop). The top-left corner the dialog takes.
QPoint PlaceByCodes(int aPosX, int aPosY, const QRect& aWindow, const QRect& aWorkArea, const QPoint& aParent,
                    int aCaptionHeight, const QRect& aDesktop);

class TUIPrefs {
 public:
  // Reads aPath; false (and nothing kept) when it cannot be read. A missing file is an empty one.
  bool Load(const QString& aPath);
  // Writes every section; false when the file cannot be written.
  bool Save(const QString& aPath) const;
  std::optional<TWindowPlacement> Placement(const QString& aDialog) const;
  // The kept window's keys one by one; nothing when the dialog has no section.
  std::optional<TKeptWindow> Window(const QString& aDialog) const;
  void SetPlacement(const QString& aDialog, const TWindowPlacement& aPlacement);
  // The dialog's section gone, its window's keys and its own items alike.
  void EraseSection(const QString& aDialog) { fSections.erase(aDialog); }
  // A dialog's own whole-number item; aDefault when it is missing or is no number.
  int Integer(const QString& aDialog, const QString& aKey, int aDefault) const;
  void SetInteger(const QString& aDialog, const QString& aKey, int aValue);

 private:
  std::map<QString, std::map<QString, QString>> fSections;
};

// The preferences file of the running program (in the user's settings folder); set at start-up.
void SetUIPrefsPath(const QString& aPath);
const QString& UIPrefsPath();

}  // namespace tarvik::ui
