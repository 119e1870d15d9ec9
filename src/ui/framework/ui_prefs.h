#pragma once
// "UIPrefs.ini": the size, place and maximised state of each dialog between runs, one section per dialog
// ("Left", "Top", "Width", "Height", "Maximized"), and beside them a dialog's own items (a panel's height...). The file is UTF-16LE with its byte-order mark (FF FE), as the
// stored files of earlier versions are; a file without the mark is read as UTF-8.
#include <map>
#include <optional>
#include <string>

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
