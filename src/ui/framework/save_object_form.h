#pragma once
// The save dialog of objects: the object's file name in its folder, its comment, the files of its kind already
// there; Save writes it under its own name (result 13), Save as new under the name typed (14), Cancel writes
// nothing (2). A name is a plain file name (no folder part), completed with the kind's extension; an existing
// file other than the object's own is replaced only when the user agrees. The object's own name is not offered in
// the read-only data folder, nor for an object never saved.
//
// The results 13 and 14 are those the save dialogs have always answered; the message boxes' "no to all" and "yes to
// all" carry the same numbers, and a caller reads them from the window it opened.
#include <functional>

#include <QString>

#include "ui/framework/form_anc.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace tarvik {
class TObjPV;
}

namespace tarvik::ui {

inline constexpr int mrSavedOwnName = 13;
inline constexpr int mrSavedAsNew = 14;

// Style bits of the dialog.
inline constexpr int kSaveStyleCommentShown = 1 << 6;     // the comment shown, read-only
inline constexpr int kSaveStyleCommentEditable = 1 << 7;  // the comment shown and editable
inline constexpr int kSaveStyleObjectList = 1 << 8;       // the files listed are those of ObjectList

class TSaveObjPVForm : public TFormAnc {
 public:
  explicit TSaveObjPVForm(QWidget* aParent);

  // aMask "*.SIT" (or a name with wild cards); aFileName the object's file name (no folder); the answer 13, 14 or 2.
  int Execute(int aStyle, const QString& aKindText, const QString& aTitle, const QString& aComment,
              const QString& aFolder, const QString& aMask, bool aNewObject, const QString& aFileName,
              bool aReadOnlyData);
  // The chosen file (full path) and comment, after 13 or 14.
  const QString& NomFSel() const { return fNomFSel; }
  const QString& CommentSel() const { return fCommentSel; }

  // Runs before the dialog closes with 13 or 14: writes the object; false keeps the dialog open (it said why).
  std::function<bool(const QString& aPath, const QString& aComment)> OnSave;
  // The file names of the program's list of the kind's objects, listed in place of the folder's files under
  // kSaveStyleObjectList (those the mask takes).
  QStringList ObjectList;
  // Asked before an existing file is replaced (default: a box); says why a name is refused (default: a box).
  std::function<bool(const QString& aText)> Confirm;
  std::function<void(const QString& aText)> Tell;

  QLineEdit* NameEdit() const { return fName; }
  QLineEdit* CommentEdit() const { return fComment; }
  QListWidget* Files() const { return fFiles; }
  QPushButton* SaveButton() const { return fSave; }
  QPushButton* SaveAsNewButton() const { return fSaveAsNew; }
  QPushButton* CancelButton() const { return fCancel; }
  // Shows the dialog without running it (tests, pictures): as Execute up to its loop.
  void Prepare(int aStyle, const QString& aKindText, const QString& aTitle, const QString& aComment,
               const QString& aFolder, const QString& aMask, bool aNewObject, const QString& aFileName,
               bool aReadOnlyData);

 protected:
  int CanClose() override;

 private:
  void Choose(int aResult);
  QString Extension() const;

  QString fFolder, fMask, fOwnName, fNomFSel, fCommentSel;
  int fPending = mrNone;
  QLabel* fTitle = nullptr;
  QLineEdit* fComment = nullptr;
  QListWidget* fFiles = nullptr;
  QLineEdit* fName = nullptr;
  QPushButton* fSave = nullptr;
  QPushButton* fSaveAsNew = nullptr;
  QPushButton* fCancel = nullptr;
};

// Saves aObj through the dialog (its folder aFolder, or the one it was read from): on 13 or 14 the object is
// written under the chosen name, with the comment typed when the style makes it editable; a file that cannot be
// written is said and the dialog stays open. Answers the dialog's result. The heading names the object's kind:
// aKindText when given, else the object's own name.
int SaveObjPVDialog(TObjPV& aObj, QWidget* aParent, int aStyle, const QString& aTitle, const QString& aFolder,
                    const std::function<void(TSaveObjPVForm&)>& aWhileOpen = {}, const QString& aKindText = {});

}  // namespace tarvik::ui
