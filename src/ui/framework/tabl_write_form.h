#pragma once
// "Save table values as file": writes the values of a drawn table to a text file, with two head comment lines, a
// field separator (semicolon, comma, TAB; kept in the preferences for the next time), the output file, and for
// tables over time a date range. The comments, the folder, the file name and the dates stay in the table.
//
// OK checks the file name and its folder, asks before overwriting a file, and writes; when the file cannot be
// written the dialog says why and stays open. An end date before the beginning is mended (the beginning plus a
// month of hours, a month of days or a year of months) and shown, the dialog saying so and staying open, so that
// what is written is what the user saw. Cancel writes nothing.
#include <functional>
#include <string>

#include "ui/framework/form_anc.h"

class QButtonGroup;
class QCheckBox;
class QDateTimeEdit;
class QGroupBox;
class QLineEdit;
class QPushButton;

namespace tarvik {
class TTableau;
}

namespace tarvik::ui {

class TTablWriteForm : public TFormAnc {
 public:
  TTablWriteForm(QWidget* aParent, TTableau& aTableau, bool aAutosetNomFTab);

  // Runs the dialog modally on the table; answers the modal result (mrOk once the file is written).
  static int Execute(QWidget* aParentForm, TTableau& aTableau, bool aAutosetNomFTab);

  // The full output file name shown.
  const std::string& FileName() const { return fNomF; }
  // "Change File": the save dialog on the name shown.
  void OnClickChangeFile();
  // OK: checks, then writes; false when the dialog stays open.
  bool WriteFile();
  // Shows a message (caption, text; a warning box by default); whether the file may be written (true when it is
  // new, else the program's overwrite question).
  std::function<void(const QString& aCaption, const QString& aText)> Tell;
  std::function<bool(const std::string& aPath)> AllowOverwrite;

  QLineEdit *Comment1Edit = nullptr, *Comment2Edit = nullptr, *FileEdit = nullptr;
  QButtonGroup* SeparatorGroup = nullptr;
  QDateTimeEdit *BegDateTP = nullptr, *EndDateTP = nullptr;
  QCheckBox *BegDateCheckB = nullptr, *EndDateCheckB = nullptr;
  QGroupBox *CommentGroupB = nullptr, *OutputFileGroupB = nullptr, *SeparatorRadioGr = nullptr,
            *DatesGroupB = nullptr;
  QPushButton *ChangeFileBtn = nullptr, *OKBtn = nullptr, *CancelBtn = nullptr;

 protected:
  void OnExecute() override;
  void SetTextLanguage() override;
  int CanClose() override;

 private:
  TTableau& fTableau;
  bool fAutoset;
  int fTypeSepar = 1;
  std::string fNomF;
  bool fWritten = false;
};

}  // namespace tarvik::ui
