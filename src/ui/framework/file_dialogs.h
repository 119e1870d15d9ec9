#pragma once
// The open and save dialogs of the program's files. In the open dialog, a path of kMaxFilePathLength characters
// or more is refused with a message (and logged): the stored files and the folders they name cannot hold it, and
// the caller sees a cancelled dialog rather than a name it could not use.
#include <functional>

#include <QString>

class QWidget;

namespace tarvik::ui {

inline constexpr int kMaxFilePathLength = 260;

// Plain classes, not TFormAnc dialogs: each runs the platform's file dialog and has no window of its own for the
// base dialog's placement, texts and button row to act on. No Options set either: the open dialog always asks for
// an existing file, the save dialog's one choice is OverwritePrompt, and Qt's dialogs never change the process's
// current folder, so "no change of folder" holds without being asked.

class TCustomOpenDialogVista {
 public:
  explicit TCustomOpenDialogVista(QWidget* aOwner) : fOwner(aOwner) {}

  QString Title;
  QString DefaultFolder;
  // The name proposed, then the file chosen.
  QString FileName;
  // The file types, as "Images (*.png *.jpg)" entries separated by ";;", and the one offered first, then the one
  // the file was chosen under (0-based, as the save dialog counts).
  QString FileTypes;
  int FileTypeIndex = 0;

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

// The save dialog of the program's files: the name typed gets the default extension when it has none, an
// existing file is only chosen after the user confirmed its replacement (unless asked otherwise).
class TCustomSaveDialogVista {
 public:
  explicit TCustomSaveDialogVista(QWidget* aOwner) : fOwner(aOwner) {}

  QString Title;
  QString DefaultFolder;
  // The name proposed, then the name chosen (a full path).
  QString FileName;
  // The file types, as "Images (*.png *.jpg)" entries separated by ";;", and the one offered first, then chosen
  // (0-based).
  QString FileTypes;
  int FileTypeIndex = 0;
  // Added to a typed name without one (with or without its dot).
  QString DefaultExtension;
  // Ask before an existing file is chosen.
  bool OverwritePrompt = true;

  // True when a name was chosen (FileName holds it); the owner has the focus again after it.
  bool Execute();

 private:
  QWidget* fOwner;
};

}  // namespace tarvik::ui
