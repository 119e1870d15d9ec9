#pragma once
// The optimisation tool: a scan of the variant over up to three of its geometric parameters (tilt, azimuth, pitch
// or ground cover ratio, height, tracker plane tilt), each swept from a minimum to a maximum in a number of steps,
// with the time it will take. Run simulates every combination on its own copy of the variant, on worker threads
// under the progress window with abort, and keeps the scan in the variant with its results file. The second page
// lists the variant's scans, their results files, and deletes one.
//
// The dialog works on the variant's scans themselves: a scan made or deleted is kept at once and the variant
// flagged edited; Cancel undoes nothing. OK, after such a change, asks whether to save the variant.
#include <functional>
#include <string>
#include <vector>

#include "tools/scans/optimization_scan.h"
#include "ui/framework/form_anc.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace tarvik {
class TVCalcul;
}  // namespace tarvik

namespace tarvik::ui {

inline constexpr int kOptimizationHelpTopic = 730;

class TOptimizationToolForm : public TFormAnc {
 public:
  // aFolder: where the results files go (empty: the workspace's optimisation folder).
  TOptimizationToolForm(QWidget* aParent, TVCalcul& bVariant, std::string aFolder = {});

  // The variant's scans as the dialog holds them.
  const std::vector<TOptimizationScan>& Scans() const { return fScans; }
  const TParameterSet& EditedSet() const { return fEditSet; }
  // Saves the variant when the user asks it at closing (unset: nothing is asked).
  std::function<void()> SaveVariant;
  // Worker threads of a run (0: the machine's).
  int Threads = 0;

 protected:
  void OnExecute() override;
  int CanClose() override;

 private:
  QWidget* BuildNewScanPage();
  QWidget* BuildViewPage();
  // The rows' choices from the parameters the others hold; the rows' values from the edited set.
  void FillParameterCombos();
  void ShowParSpecs();
  void ReadParSpecs();
  void OnChangeParSelection();
  void UpdateTimeEstimate();
  void UpdateMessages();
  void ShowScans();
  void OnRun();
  void OnDeleteScan();
  void KeepScans();
  tParIdent RowParameter(int aRow) const;

  TVCalcul& fVariant;
  std::string fFolder;
  std::vector<TOptimizationScan> fScans;
  TParameterSet fEditSet;
  bool fModified = false;
  bool fFilling = false;
  QTabWidget* fPages = nullptr;
  QLineEdit* fName = nullptr;
  QComboBox* fPar[3] = {};
  QLineEdit *fMin[3] = {}, *fMax[3] = {}, *fSteps[3] = {};
  QLabel* fUnit[3] = {};
  QLabel *fEstimate = nullptr, *fMessage = nullptr, *fResultFile = nullptr;
  QPushButton *fRun = nullptr, *fDelete = nullptr;
  QComboBox* fSelectScan = nullptr;
};

}  // namespace tarvik::ui
