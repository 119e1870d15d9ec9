#pragma once
// The ageing study of a variant: the variant simulated again for years of operation 1, 1 + gap, ... and the
// last one, each with its modules aged to that year, on the project's meteo; the yearly results as a table, and
// plots of a variable and of the PR over the years in the program's plot window.
//   The degradation of the study is the array's when its array ages, else the one defined here ("Ageing -
//   Degradation", the detailed losses dialog on the study's own parameters; only its OK defines them).
//   Run     simulates every year on copies of the variant, on worker threads under the progress window with
//           abort; the variant itself is only read. A failed or aborted run keeps the results there were.
//   Report  previews the variant's report with the study's page, from a run of the variant made for it on a
//           copy (the variant and its results untouched).
//   OK      keeps the study (its settings and results) in the variant.
//   Cancel  (Escape, the close box) leaves the variant as it was at opening.
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tools/ageing/aging_report.h"
#include "tools/ageing/aging_tool.h"
#include "ui/framework/form_anc.h"
#include "ui/tools/ageing_rules.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace tarvik {
class TVCalcul;
class TPlot;
class TPrint;
class TReportPreviewForm;
}  // namespace tarvik

namespace tarvik::ui {

class TThreadProgressForm;

inline constexpr int kAgingHelpTopic = 740;
inline constexpr int kAgingNYearsId = 100;
inline constexpr int kAgingGapId = 101;

class TAgingToolForm : public TFormAnc {
 public:
  TAgingToolForm(QWidget* aParent, TVCalcul& bVariant);
  ~TAgingToolForm() override;
  // Opens the study of the variant, once the variant has valid results (else says so); true when OK kept it.
  static bool Run(QWidget* aParent, TVCalcul& bVariant);

  const TAgingTool& Tool() const { return fTool; }
  const TAgingYears& Years() const { return fYears; }
  QTreeWidget* MeteoTree() const { return fTree; }
  QLabel* StatusLabel() const { return fStatus; }
  QPushButton* RunButton() const { return fRun; }
  QPushButton* DegradationButton() const { return fDegradation; }
  QTableWidget* Table() const { return fTable; }
  QComboBox* VariableCombo() const { return fVariable; }
  // The second and third columns of the table (0, 1), and the energies' unit.
  QComboBox* MoreVariableCombo(int aIndex) const { return fMoreVariables[static_cast<size_t>(aIndex)]; }
  QComboBox* UnitCombo() const { return fUnit; }
  QPushButton* PlotButton(bool aPR) const { return aPR ? fPlotPR : fPlot; }
  QPushButton* CopyButton() const { return fCopy; }
  QPushButton* ReportButton() const { return fReport; }
  // The row of a year of operation in the tree (null when the series has no such year).
  QTreeWidgetItem* YearRow(int aYear) const;

  // Threads of a run (0: the machine's); tests give 1 or 2.
  int Threads = 0;
  // While the progress window runs (tests press its abort).
  std::function<void(TThreadProgressForm&)> WhileRunning;
  // The plot window shown (tests look at it and close it).
  std::function<void(QWidget& aPlotForm, TPlot& aPlot)> WhilePlotOpen;
  // The detailed losses dialog on the study's parameters; its modal result (tests replace it).
  std::function<int(QWidget* aParent)> RunDegradation;
  // The report's preview before it shows, with the document it shows (tests look at it and close it).
  std::function<void(TReportPreviewForm&, TPrint&)> OnReportPreview;

  void OnRun();
  void OnDegradation();
  void OnPlot(bool aPR);
  void OnCopyTable();
  // The variant's report with the study's page, previewed.
  void OnReport();

 protected:
  void OnExecute() override;
  void SetTextLanguage() override;
  int CanClose() override;

 private:
  void Refresh();
  void FillTree();
  void FillTable();
  TAgingDisplay Display() const;
  bool DegradationDefined() const;
  bool SeriesSelected() const;

  TVCalcul& fVariant;
  TAgingTool fTool;
  TAgingYears fYears;
  std::string fMeteoName;
  bool fGridStorage = false;
  bool fOwnDegradation = false;  // the study's own parameters were defined here
  std::vector<int> fSaveVariantYears;  // the years whose aged variant is saved
  int fNYearsShown = 25, fGapShown = 5;  // the bound values, brought within the rules by the setters
  QLineEdit* fNYears = nullptr;
  QLineEdit* fGap = nullptr;
  QToolButton *fNYearsUp = nullptr, *fNYearsDown = nullptr, *fGapUp = nullptr, *fGapDown = nullptr;
  QLabel* fGapInfo = nullptr;
  QPushButton* fDegradation = nullptr;
  QTreeWidget* fTree = nullptr;
  QLabel* fStatus = nullptr;
  QPushButton* fRun = nullptr;
  QTableWidget* fTable = nullptr;
  QComboBox* fVariable = nullptr;
  std::array<QComboBox*, 2> fMoreVariables{};
  QComboBox* fUnit = nullptr;
  QPushButton* fPlot = nullptr;
  QPushButton* fPlotPR = nullptr;
  QPushButton* fCopy = nullptr;
  QPushButton* fReport = nullptr;
};

}  // namespace tarvik::ui
