/*
 * Asks for a file name and a comment, and has the file written by the OnSave callback before an
 * accepted result is given. Prepare fills the fields; a save button goes through Choose, which
 * notes in fPending which one it was; CanClose then checks and completes the name, asks about
 * replacing a file and calls OnSave. A refusal at any of these steps answers mrNone and leaves
 * fNomFSel as it was. SaveObjPVDialog sets this up for one object, whose WriteObj does the
 * writing.
 */
#include "ui/framework/save_object_form.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>

#include "base/environment/env_manager.h"
#include "base/objects/obj_pv.h"
#include "base/objects/obj_pv_types.h"
#include "ui/framework/button_row.h"
#include "ui/framework/ui_text.h"
#include "util/core/runtime_env.h"
#include "util/core/texts.h"

namespace tarvik::ui {

TSaveObjPVForm::TSaveObjPVForm(QWidget* aParent) : TFormAnc(aParent, QStringLiteral("SaveObjPVForm")) {
  auto* layout = new QVBoxLayout(this);
  fTitle = new QLabel(this);
  fComment = new QLineEdit(this);
  fFiles = new QListWidget(this);
  fName = new QLineEdit(this);
  layout->addWidget(fTitle);
  layout->addWidget(fComment);
  layout->addWidget(fFiles, 1);
  auto* fileLabel = new QLabel(this);
  SetCaption(fileLabel, "UiFileName");
  layout->addWidget(fileLabel);
  layout->addWidget(fName);
  TButtonRow* buttons = AddButtonRow(layout, brCancel);
  fSave = buttons->AddButton(QStringLiteral("SaveBtn"), "UiSave", [this] { Choose(mrSavedOwnName); });
  fSaveAsNew = buttons->AddButton(QStringLiteral("SaveAsNewBtn"), "UiSaveAsNew", [this] { Choose(mrSavedAsNew); });
  fCancel = buttons->CancelButton();
  // A file of the list gives its name to the edit.
  connect(fFiles, &QListWidget::currentTextChanged, this, [this](const QString& aText) {
    // An emptied list reports an empty text, which must not wipe the name in the edit.
    if (!aText.isEmpty()) fName->setText(aText);
  });
  // Confirm and Tell are replaceable, so the dialog can run without message boxes.
  Confirm = [this](const QString& aText) {
    return QMessageBox::question(this, windowTitle(), aText) == QMessageBox::Yes;
  };
  Tell = [this](const QString& aText) { QMessageBox::warning(this, windowTitle(), aText); };
  resize(460, 420);
}

QString TSaveObjPVForm::Extension() const {
  const qsizetype dot = fMask.lastIndexOf(QLatin1Char('.'));
  // A wild-carded extension (".V??", "*") is no extension to give a typed name.
  const QString ext = dot >= 0 ? fMask.mid(dot) : QString();
  return !ext.contains(QLatin1Char('*')) && !ext.contains(QLatin1Char('?')) ? ext : QString();
}

void TSaveObjPVForm::Prepare(int aStyle, const QString& aKindText, const QString& aTitle, const QString& aComment,
                             const QString& aFolder, const QString& aMask, bool aNewObject, const QString& aFileName,
                             bool aReadOnlyData) {
  fFolder = aFolder;
  fMask = aMask;
  // An empty own name stands for an object that cannot be saved in place, being new or read-only.
  // It hides the Save button and makes "save as new" the default one.
  fOwnName = aNewObject || aReadOnlyData ? QString() : aFileName;
  fPending = mrNone;
  fNomFSel.clear();
  fCommentSel = aComment;
  setWindowTitle(aTitle.isEmpty() ? UiText("UiSaveAs") + QLatin1Char(' ') + aKindText : aTitle);
  fTitle->setText(aKindText);
  const bool editable = (aStyle & kSaveStyleCommentEditable) != 0;
  fComment->setVisible(editable || (aStyle & kSaveStyleCommentShown) != 0);
  fComment->setReadOnly(!editable);
  fComment->setText(aComment);
  fFiles->clear();
  // The names come either from ObjectList, which must be filled before this call, or from the
  // files in the folder; both are filtered by the mask and sorted without regard to case.
  if ((aStyle & kSaveStyleObjectList) != 0) {
    const QRegularExpression mask(QRegularExpression::wildcardToRegularExpression(aMask),
                                  QRegularExpression::CaseInsensitiveOption);
    QStringList names = ObjectList.filter(mask);
    names.sort(Qt::CaseInsensitive);
    fFiles->addItems(names);
  } else {
    fFiles->addItems(QDir(aFolder).entryList({aMask}, QDir::Files, QDir::Name | QDir::IgnoreCase));
  }
  // Set after the list is filled, so that a change of its current row cannot replace the proposed
  // name.
  fName->setText(aFileName);
  fSave->setVisible(!fOwnName.isEmpty());
  fSaveAsNew->setDefault(fOwnName.isEmpty());
  fSave->setDefault(!fOwnName.isEmpty());
}

int TSaveObjPVForm::Execute(int aStyle, const QString& aKindText, const QString& aTitle, const QString& aComment,
                            const QString& aFolder, const QString& aMask, bool aNewObject, const QString& aFileName,
                            bool aReadOnlyData) {
  Prepare(aStyle, aKindText, aTitle, aComment, aFolder, aMask, aNewObject, aFileName, aReadOnlyData);
  return TFormAnc::Execute();
}

// fPending is set just for the duration of accept(), so a later attempt to close does not inherit
// this button's choice.
void TSaveObjPVForm::Choose(int aResult) {
  fPending = aResult;
  accept();
  fPending = mrNone;
}

int TSaveObjPVForm::CanClose() {
  // Save ignores what is typed in the edit and uses the object's own name.
  QString name = fPending == mrSavedOwnName ? fOwnName : fName->text().trimmed();
  // A plain name: a folder part would put the file where the list does not look.
  if (name.isEmpty() || name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) || name == QStringLiteral(".") ||
      name == QStringLiteral("..")) {
    if (Tell) Tell(UiText("UiInvalidFileName"));
    fName->setFocus();
    return mrNone;
  }
  // The extension is added before the file is looked for, so the check sees the final name. With
  // "*.rvt", "base" becomes "base.rvt" and "BASE.RVT" stays.
  const QString ext = Extension();
  if (!ext.isEmpty() && !name.endsWith(ext, Qt::CaseInsensitive)) name += ext;
  const QString path = QDir(fFolder).filePath(name);
  // Writing over the object's own file needs no question, even when its name was typed with other
  // capitals. An unset Confirm counts as a no.
  if (fPending == mrSavedAsNew && name.compare(fOwnName, Qt::CaseInsensitive) != 0 && QFileInfo::exists(path) &&
      !(Confirm && Confirm(UiText("UiReplaceFile") + QLatin1Char('\n') + name)))
    return mrNone;
  // A comment that is hidden or only shown goes back exactly as Prepare received it.
  const QString comment = fComment->isReadOnly() ? fCommentSel : fComment->text();
  // The selection is recorded only after OnSave has agreed, so a failed write leaves fNomFSel
  // empty, as Prepare set it.
  if (OnSave && !OnSave(path, comment)) return mrNone;
  fNomFSel = path;
  fCommentSel = comment;
  return fPending == mrSavedOwnName ? mrSavedOwnName : mrSavedAsNew;
}

// Answers the dialog's result. With aWhileOpen the dialog is shown without its own loop and the
// callback drives it; otherwise Execute runs it. An empty aFolder means the program's data folder.
int SaveObjPVDialog(TObjPV& aObj, QWidget* aParent, int aStyle, const QString& aTitle, const QString& aFolder,
                    const std::function<void(TSaveObjPVForm&)>& aWhileOpen, const QString& aKindText) {
  const QString folder = aFolder.isEmpty() ? QString::fromStdString(ResolveSystemFolders().DataPath) : aFolder;
  const QString dataRO = QDir(QString::fromStdString(RuntimeEnv().DataROPath)).absolutePath();
  // The path is tested for being empty first, because QDir turns an empty path into the current
  // directory. A read-only folder leaves the object without an own name, so it can only be saved
  // as new.
  const bool readOnly = !RuntimeEnv().DataROPath.empty() && QDir(folder).absolutePath().startsWith(dataRO);
  const QString mask = QStringLiteral("*") + QString::fromStdString(ObjPVTypeExt(aObj.ObjPVType, true));
  TSaveObjPVForm dlg(aParent);
  // The references stay valid because the callback belongs to dlg, which lives no longer than this
  // call.
  dlg.OnSave = [&aObj, &dlg, aStyle](const QString& aPath, const QString& aComment) {
    if ((aStyle & kSaveStyleCommentEditable) != 0) aObj.Comment = aComment.toStdString();
    const QFileInfo f(aPath);
    const tErrorRec rec = aObj.WriteObj(f.fileName().toStdString(), f.absolutePath().toStdString());
    if (!rec.HasNoFatalError()) {
      if (dlg.Tell) dlg.Tell(QString::fromStdString(rec.FullMessage(0)) + QLatin1Char('\n') + aPath);
      return false;
    }
    // The object takes the new name only once the file is written; after a fatal error it keeps
    // the old one.
    aObj.NomF = f.fileName().toStdString();
    return true;
  };
  const QString kind = aKindText.isEmpty() ? QString::fromStdString(aObj.ObjName()) : aKindText;
  const QString own = QString::fromStdString(aObj.NomF);
  if (aWhileOpen) {
    dlg.Prepare(aStyle, kind, aTitle, QString::fromStdString(aObj.Comment), folder, mask, own.isEmpty(), own, readOnly);
    dlg.show();
    aWhileOpen(dlg);
    // A callback that returns without having closed the dialog leaves mrNone, which is reported as
    // a cancel.
    return dlg.result() == mrNone ? mrCancel : dlg.result();
  }
  return dlg.Execute(aStyle, kind, aTitle, QString::fromStdString(aObj.Comment), folder, mask, own.isEmpty(), own, readOnly);
}

}  // namespace tarvik::ui
