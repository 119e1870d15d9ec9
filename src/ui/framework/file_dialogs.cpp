/*
 * Runs the modal file choosers for opening and saving. Each Execute builds a fresh dialog from the
 * object's fields, preselects the previous filter and file, and writes the choice back into
 * FileName and FileTypeIndex, so the next call starts from it. Both fields change only on a true
 * result.
 */
#include "ui/framework/file_dialogs.h"

#include <algorithm>

#include <QFileDialog>
#include <QMessageBox>
#include <QWidget>

#include "ui/framework/ui_text.h"
#include "util/core/log.h"
#include "util/core/texts.h"

namespace tarvik::ui {

bool TCustomOpenDialogVista::Execute() {
  QFileDialog dialog(fOwner, Title, DefaultFolder, FileTypes);
  dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  const QStringList types = dialog.nameFilters();
  // FileTypeIndex counts from 0 in the order of the filters: 1 preselects the second, and an index
  // out of range leaves the dialog's own default.
  if (FileTypeIndex >= 0 && FileTypeIndex < types.size()) dialog.selectNameFilter(types[FileTypeIndex]);
  if (!FileName.isEmpty()) dialog.selectFile(FileName);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
  const QString path = dialog.selectedFiles().first();
  // A path of exactly kMaxFilePathLength characters is refused too; the refusal is logged, then
  // goes to OnRefused when set, otherwise to a message box.
  if (path.size() >= kMaxFilePathLength) {
    fLastLog = QStringLiteral("File path too long : \"%1\"").arg(path);
    WriteLogMsg(fLastLog.toStdString(), "TCustomOpenDialogVista", "Execute", ltErr);
    const QString text = UiText("FilePathTooLong");
    const QString caption = UiText("InvalidPath");
    if (OnRefused)
      OnRefused(text, caption);
    else
      QMessageBox::warning(fOwner, caption, text);
    return false;
  }
  FileName = path;
  // A filter not found in the list gives -1, which is stored as 0.
  FileTypeIndex = std::max(0, static_cast<int>(types.indexOf(dialog.selectedNameFilter())));
  if (fOwner != nullptr && fOwner->isVisible()) {
    fOwner->activateWindow();
    fOwner->setFocus();
  }
  return true;
}

bool TCustomSaveDialogVista::Execute() {
  QFileDialog dialog(fOwner, Title, DefaultFolder, FileTypes);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setOption(QFileDialog::DontConfirmOverwrite, !OverwritePrompt);
  QString suffix = DefaultExtension;
  // One leading dot is dropped, so ".txt" and "txt" give the same suffix.
  if (suffix.startsWith(QLatin1Char('.'))) suffix.remove(0, 1);
  dialog.setDefaultSuffix(suffix);
  const QStringList types = dialog.nameFilters();
  if (FileTypeIndex >= 0 && FileTypeIndex < types.size()) dialog.selectNameFilter(types[FileTypeIndex]);
  if (!FileName.isEmpty()) dialog.selectFile(FileName);
  const bool chosen = dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty();
  if (chosen) {
    FileName = dialog.selectedFiles().first();
    FileTypeIndex = std::max(0, static_cast<int>(types.indexOf(dialog.selectedNameFilter())));
  }
  // Reached after a cancel as well, so a visible owner gets the focus back either way.
  if (fOwner != nullptr && fOwner->isVisible()) {
    fOwner->activateWindow();
    fOwner->setFocus();
  }
  return chosen;
}

}  // namespace tarvik::ui
