#pragma once
// The choice of an object file in its folder: the files of one kind listed with their date, sorted by any column,
// filtered by a typed text; Open returns the chosen file (mrOpenObject), New asks for a new object
// (mrNewObject); Delete moves the file, with the files that belong to it (a project's variants), to the recycle
// folder, never erasing anything; Export writes the list as text.
#include <functional>
#include <string>
#include <vector>

#include <QDialog>
#include <QString>

class QLineEdit;
class QPushButton;
class QStandardItemModel;
class QTreeView;

namespace tarvik::ui {

class TColumnFilterProxy;
class TFilterHeader;

class TObjectChoiceDialog : public QDialog {
 public:
  // aExtension with its point (".PRJ"), compared without case.
  TObjectChoiceDialog(QWidget* aParent, const QString& aFolder, const QString& aExtension, const QString& aRecycleDir);

  // A third column: the kind of each file (aKindOf of its path), filtered from the funnel of its header.
  void SetKindColumn(const QString& aTitle, std::function<QString(const QString& aFile)> aKindOf);
  TFilterHeader* Header() const { return fHeader; }
  // The files that go with aFile when it is deleted (besides itself); none by default.
  std::function<std::vector<std::string>(const std::string& aFile)> Companions;
  // The file chosen by Open (full path).
  const QString& ChosenFile() const { return fChosen; }
  void Reload();
  // The shown list as text, a header line then one line per file ("file;date").
  QString ExportText() const;
  // Writes the shown list to aPath; false when it cannot be written.
  bool ExportList(const QString& aPath) const;

  QLineEdit* FilterEdit() const { return fFilter; }
  QTreeView* View() const { return fView; }
  QPushButton* OpenButton() const { return fOpen; }
  QPushButton* NewButton() const { return fNew; }
  QPushButton* DeleteButton() const { return fDelete; }
  // Copies the shown list to the clipboard, to be pasted into a spreadsheet.
  QPushButton* ExportButton() const { return fExport; }
  // Asked before a deletion (true: go on); the default asks with a box.
  std::function<bool(const QString&)> Confirm;
  QString LastMessage() const { return fMessage; }

 private:
  QString CurrentFile() const;
  void OnOpen();
  void OnDelete();

  QString fFolder, fExtension, fRecycleDir, fChosen, fMessage;
  QLineEdit* fFilter = nullptr;
  QTreeView* fView = nullptr;
  QStandardItemModel* fModel = nullptr;
  TColumnFilterProxy* fProxy = nullptr;
  TFilterHeader* fHeader = nullptr;
  std::function<QString(const QString&)> fKindOf;
  QPushButton* fOpen = nullptr;
  QPushButton* fNew = nullptr;
  QPushButton* fDelete = nullptr;
  QPushButton* fExport = nullptr;
};

}  // namespace tarvik::ui
