#pragma once
// The open dialog of the program's files. A path of kMaxFilePathLength characters or more is refused with a
// message (and logged): the stored files and the folders they name cannot hold it, and the caller sees a
// cancelled dialog rather than a name it could not use.
#include <functional>

#include <QString>

class QWidget;

namespace tarvik::ui {

inline constexpr int kMaxFilePathLength = 260;

class TCustomOpenDialogVista {
 public:
  explicit TCustomOpenDialogVista(QWidget* aOwner) : fOwner(aOwner) {}

  QString Title;
  QString DefaultFolder;
  // The name proposed, then the file chosen.
  QString FileName;
  // The file types, as "Images (*.png *.jpg)" entries separated by ";;".
  QString FileTypes;

  // True when an existing file was chosen and its path accepted (FileName holds it); the owner has the focus
  // again after it.
  bool Execute();

  // Tells why a chosen path was refused; a warning box by default.
  std::function<void(const QString& aText, const QString& aCaption)> OnRefused;
  // The line logged for the last refused path.
  const QString& LastLog() const { return fLastLog; }

 private:
  QWidget* fOwner;
  QString fLastLog;
};

}  // namespace tarvik::ui
