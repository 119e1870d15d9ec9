#pragma once
// The optimisation tool: a scan of the variant over up to three of its geometric parameters (tilt, azimuth, pitch
// or ground cover ratio, height, tracker plane tilt), each swept from a minimum to a maximum in a number of steps,
// with the time it will take. Run simulates every combination on its own copy of the variant, on worker threads
// under the progress window with abort, and keeps the scan in the variant with its results file. The second page
// lists the variant's scans and plots one result variable of the chosen one, as a curve over one scanned parameter
// or a coloured grid over two, the others pinned at values the user picks; from it a scan is deleted (after asking),
// renamed, or taken as the start of a new one.
//
// The dialog works on the variant's scans themselves: a scan made or deleted is kept at once and the variant
// flagged edited; Cancel undoes nothing. OK, after such a change, asks whether to save the variant.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tools/scans/optimization_scan.h"
#include "ui/framework/form_anc.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QRadioButton;
class QSlider;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QToolButton;

namespace tarvik {
class TOptiViewerPlot;
class TParameterSketch;
class TVCalcul;
}  // namespace tarvik

namespace tarvik::ui {

class TPlotView;
class TEditSpinTrack;

inline constexpr int kOptimizationHelpTopic = 730;
// The binding of the scan box: the scan shown.
inline constexpr int kOptSelectScanId = 100;

class TOptimizationToolForm : public TFormAnc {
 public:
  // aFolder: where the results files go (empty: the workspace's optimisation folder).
  TOptimizationToolForm(QWidget* aParent, TVCalcul& bVariant, std::string aFolder = {});
  ~TOptimizationToolForm() override;

  // The variant's scans as the dialog holds them.
  const std::vector<TOptimizationScan>& Scans() const { return fScans; }
  const TParameterSet& EditedSet() const { return fEditSet; }
  // The plot of the second page (null while no scan's results are shown).
  const TOptiViewerPlot* ViewerPlot() const { return fPlot.get(); }
  // Saves the variant when the user asks it at closing (unset: nothing is asked).
  std::function<void()> SaveVariant;
  // Worker threads of a run (0: the machine's).
  int Threads = 0;

  // Shown while a scan runs: the values of the step last started (a row without parameter "---").
  QWidget* CurrentPanel() const { return fCurrentPanel; }
  QLabel* CurrentParLabel(int aRow) const { return fCurrentPar[aRow]; }

 protected:
  void OnExecute() override;
  int CanClose() override;
  void SetTextLanguage() override;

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
  // The place of a scan of fScans (-1 for none).
  int ScanIndex(const TOptimizationScan* aScan) const;
  void OnRun();
  void OnDeleteScan();
  // The second page: the chosen scan (its results read when not yet), its plot and the plot's controls.
  QWidget* BuildPlotControls(QWidget* aPage);
  void SetCurrentScan(int aIndex);
  void ShowScan();
  void ShowScanParameters();
  // The shown scan has two parameters or more and the 2 D plot is chosen.
  bool ShowsGrid() const;
  void UpdateAxisControls();
  void UpdateNonDisplayedParameters();
  void UpdatePlotTitle();
  void RefreshPlot();
  void ReleasePlot();
  void OnRenameScan();
  void OnCopyFromScan();
  // The rows show the edited set's active parameters and their ranges.
  void SelectParameters();
  // Back to the default ranges (the hidden Reset button).
  void OnClear();
  tParIdent AxisParameter(const QComboBox* aAxis) const;
  const std::vector<double>* RangeOf(tParIdent aPar) const;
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
  QWidget* fCurrentPanel = nullptr;
  QLabel* fCurrentPar[3] = {};
  QLabel *fEstimate = nullptr, *fMessage = nullptr, *fResultFile = nullptr;
  QPushButton *fRun = nullptr, *fDelete = nullptr, *fRename = nullptr, *fCopyFrom = nullptr;
  QComboBox* fSelectScan = nullptr;
  // The scan box's binding: its items stand for the scans of fScans, refilled whenever that list changes (its
  // elements then move).
  TComboBoxAdaptor<const TOptimizationScan*>* fScanAdaptor = nullptr;
  int fCurrent = -1;  // the scan shown, in fScans
  std::unique_ptr<TOptiViewerPlot> fPlot;
  // Each active parameter of the shown scan with its values, in the parameter set's order.
  std::vector<std::pair<tParIdent, std::vector<double>>> fRanges;
  TVarSpec fSelectedVar;
  QWidget* fParRow[3] = {};
  QLabel* fParCell[3][5] = {};
  QRadioButton *fPlot1D = nullptr, *fPlot2D = nullptr;
  QComboBox *fXAxis = nullptr, *fYAxis = nullptr, *fVariable = nullptr;
  QLabel *fYAxisLabel = nullptr, *fPlotTitle = nullptr, *fNoPlot = nullptr;
  QWidget* fNDPanel[2] = {};
  QLabel *fNDLabel[2] = {}, *fNDValue[2] = {};
  QSlider* fNDTrack[2] = {};
  QLineEdit* fNDEdit[2] = {};
  QToolButton *fNDUp[2] = {}, *fNDDown[2] = {};
  std::unique_ptr<TEditSpinTrack> fNDPicker[2];
  // The pictures of the rows' parameters, and their views.
  std::unique_ptr<TParameterSketch> fSketch[3];
  TPlotView* fSketchView[3] = {};
  void UpdateSketches();
  tParIdent fNDPar[2] = {piNone, piNone};
  QCheckBox *fMarkMax = nullptr, *fFullRange = nullptr;
  TPlotView* fView = nullptr;
};

}  // namespace tarvik::ui
