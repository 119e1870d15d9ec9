#pragma once
// New measured-data files made of others, one page per operation: linking a file with one that follows it in
// time (the second file's values from its first hour on; the link date is checked against the gap between
// them), merging chosen variables of a second file over the same days into a copy of the
// first, cutting a file to a range of dates. "Work out" checks the operation (an error refuses and says why; each
// warning asks, Yes goes on to the next), builds the new file and writes it into the measured-data folder, then
// says which file was made, or why it could not be written. The dialog stays open for further operations; Close
// leaves it. Nothing but the new file is ever written; an existing file is replaced only after its question.
//   The first and second files chosen on one page are those of the next page shown; each page names the new file
// after its first file ("Linked_", "Merged_", "Cutted_"). A warning accepted is not asked again till another second
// file is chosen. Open shows a file's tables and graphs; Choose names the new file in the save dialog.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ui/framework/form_anc.h"

class QComboBox;
class QLabel;
class QPushButton;
class QDateTimeEdit;
class QLineEdit;
class QListWidget;
class QTabWidget;

namespace tarvik {
class TDataMes;
}  // namespace tarvik

namespace tarvik::ui {

class TSaveObjPVForm;

inline constexpr int kMeasuredFilesHelpTopic = 76;
// The style of the object save dialog that names a new file.
inline constexpr int kMfTargetSaveStyle = 16;

class TDatamesFusionForm : public TFormAnc {
 public:
  // aFolder: the measured-data folder, where the files are listed and the new ones written.
  TDatamesFusionForm(QWidget* aParent, std::string aFolder);
  ~TDatamesFusionForm() override;

  enum tPage { pgLink, pgMerge, pgCut };
  struct TPageControls {
    QComboBox* Primary = nullptr;
    QComboBox* Secondary = nullptr;  // link and merge
    QDateTimeEdit* From = nullptr;   // link date, first date of the cut
    QDateTimeEdit* To = nullptr;     // last date of the cut
    QListWidget* Variables = nullptr;  // merge
    QLineEdit* Description = nullptr;
    QLabel* FileName = nullptr;  // the target's name, set by Choose alone
    QLabel* PrimaryDates = nullptr;    // the first and last values of the first file (link and cut)
    QLabel* SecondaryDates = nullptr;  // of the second file (link)
    QPushButton* OpenPrimary = nullptr;
    QPushButton* OpenSecondary = nullptr;
    QPushButton* Choose = nullptr;
  };
  QTabWidget* Pages() const { return fPages; }
  const TPageControls& Page(tPage aPage) const { return fControls[aPage]; }
  // Runs the operation of the page shown; true when a file was written.
  bool WorkOut();
  // The file written last (full path; empty before).
  const std::string& Written() const { return fWritten; }
  // The new file's name chosen in a save dialog over the measured-data folder (aProposed: its path as it stands);
  // empty calls it off. Unset: the program's object save dialog.
  std::function<QString(const QString& aProposed)> ChooseTarget;
  // Told of the object save dialog once it shows (tests act on it and close it there).
  std::function<void(TSaveObjPVForm&)> OnTargetSaveDialog;

 private:
  // After a refused check: the focus on the control the state names.
  void FocusAfterRefusal(tPage aPage, int aState);
  TDataMes* Loaded(const QComboBox* aCombo);
  TDataMes* LoadedFile(const std::string& aPath);
  // The descriptions of the folder's files but aTarget's (the file the new one would replace).
  std::vector<std::string> OtherDescriptions(const std::string& aTarget);
  void OnPrimaryChanged(tPage aPage);
  void OnSecondaryChanged(tPage aPage);
  void OnPageChanged(int aPage);
  void OnOpen(const QComboBox* aCombo);
  void OnChoose(tPage aPage);
  void ShowDates(tPage aPage);

  std::string fFolder;
  std::vector<std::string> fFiles;
  std::map<std::string, std::unique_ptr<TDataMes>> fLoaded;
  QTabWidget* fPages = nullptr;
  TPageControls fControls[3];
  std::string fWritten;
  int fShown = pgLink;     // the page shown before the current one
  uint32_t fAccepted = 0;  // the warnings accepted (bit n: state n of the checks)
};

// The name the main window and the measured-data tools know it by.
using TMeasuredFilesForm = TDatamesFusionForm;

}  // namespace tarvik::ui
