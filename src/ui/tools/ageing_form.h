#pragma once
// The ageing study of a variant: the variant simulated again for years of operation 1, 1 + gap, ... and the
// last one, each with its modules aged to that year, on the project's meteo or other full-year meteo files near
// the site (one or two series; a multi-year series runs one calendar year per year of operation); the yearly
// results as a table in place of the meteo tree, and plots of a variable and of the PR over the years in the
// program's plot window.
//   The tree: a meteo file's box chooses its series; its years' cells say whether the year writes a report, saves
//   its aged variant or writes the variant's output file (a click toggles them, the headers set every year);
//   the first header resets the choice to the project's meteo.
//   The degradation of the study is the array's when its array ages, else the one defined here ("Ageing -
//   Degradation", the detailed losses dialog on the study's own parameters; once seen, by OK or Cancel, they are defined).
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
#include <utility>
#include <vector>

#include <QtCore/qnamespace.h>

#include "tools/ageing/aging_choice.h"
#include "tools/ageing/aging_report.h"
#include "tools/ageing/aging_tool.h"
#include "ui/framework/form_anc.h"
#include "ui/tools/ageing_rules.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QStackedWidget;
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
class TContentStandardPlot;
class TPrint;
class TReportPreviewForm;
}  // namespace tarvik

namespace tarvik::ui {

class TThreadProgressForm;
class TPlotView;

inline constexpr int kAgingHelpTopic = 740;
inline constexpr int kAgingNYearsId = 100;
inline constexpr int kAgingGapId = 101;
inline constexpr int kAgingSingleYearId = 102;
inline constexpr int kAgingShowSerie1Id = 103;
inline constexpr int kAgingShowSerie2Id = 104;

class TAgingToolForm : public TFormAnc {
 public:
  TAgingToolForm(QWidget* aParent, TVCalcul& bVariant);
  ~TAgingToolForm() override;
  // Opens the study of the variant, once the variant has valid results (else says so); true when OK kept it.
  // aPrepare is told of the dialog before it runs (its caller's save command, tests).
  static bool Run(QWidget* aParent, TVCalcul& bVariant, const std::function<void(TAgingToolForm&)>& aPrepare = {});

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
  // The results' plots beside the table: the first variable over the years (1) and the PR (2); null before results.
  TPlotView* PlotImage(int aPlot) const { return aPlot == 2 ? fPlot2Image : fPlot1Image; }
  TContentStandardPlot* ResultPlot(int aPlot) const { return aPlot == 2 ? fPlot2.get() : fPlot1.get(); }
  QCheckBox* ParallelCheck() const { return fParallel; }
  QCheckBox* SingleYearCheck() const { return fSingleYear; }
  QPushButton* CopyButton() const { return fCopy; }
  QPushButton* ReportButton() const { return fReport; }
  // The row of a meteo file (level 1) and of one of its years of operation (a year's row, or the file's own
  // row in a multi-year series); an empty name: the project's meteo. Null when there is none.
  QTreeWidgetItem* FileRow(const std::string& aFile = {}) const;
  QTreeWidgetItem* YearRow(int aYear, const std::string& aFile = {}) const;
  // The runs offered, with the user's choices; the meteo files found.
  const std::vector<TSimulSpec>& Offered() const { return fOffered; }
  const std::vector<tMeteoRec>& MeteoList() const { return fMeteoList; }
  QCheckBox* SerieCheck(int aSerie) const { return aSerie == 2 ? fSerie2 : fSerie1; }
  QPushButton* ShowParamsButton() const { return fShowParams; }
  // The results table shows in place of the tree.
  bool ResultsShown() const;
  // The tree's columns.
  enum : int { kColMeteo = 0, kColDates = 1, kColNo = 2, kColYear = 3, kColReport = 4, kColVariant = 5,
               kColOutput = 6, kColComment = 7, kColumns = 8 };

  // Threads of a run (0: the machine's); tests give 1 or 2.
  int Threads = 0;
  // Where the years that ask for them write the variant's output file (empty: "UserHourly" of the data folder)
  // and their reports (empty: the workspace's data folder).
  std::string OutputFolder, ReportFolder;
  // Told of each aged variant a study saved beside the project's (its file name), once the study is done.
  std::function<void(const std::string& aFileName)> VariantSaved;
  // While the progress window runs (tests press its abort).
  std::function<void(TThreadProgressForm&)> WhileRunning;
  // The detailed losses dialog on the study's parameters; its modal result (tests replace it).
  std::function<int(QWidget* aParent)> RunDegradation;
  // The report's preview before it shows, with the document it shows (tests look at it and close it).
  std::function<void(TReportPreviewForm&, TPrint&)> OnReportPreview;
  // The project's save of the variant (false when nothing was saved) and whether the variant had changes not yet
  // saved before the study. With SaveVariant set, OK asks whether to save an unsaved variant or a changed study.
  std::function<bool()> SaveVariant;
  std::function<bool()> VariantNeedsSaving;

  void OnRun();
  void OnDegradation();
  // The two plots of the results panel drawn again from the study, the variable and the series shown.
  void FillPlots();
  void OnCopyTable();
  // The variant's report with the study's page, previewed.
  void OnReport();
  // The table of series 1 with the useful energy alone, drawn where the results table is (scripted checks).
  void SaveResultsForTests(int aNoEntry);
  // The results over the tree, or the tree again: a click on the meteo panel asks for the parameters, one on the
  // results panel (its variables, its combo boxes) for the results; a variable or unit chosen brings them back.
  void OnClickMeteoPanel();
  void OnClickResultsPanel();
  void OnChangeVarCombo();
  QPushButton* SaveVariantButton() const { return fSaveVariant; }

 protected:
  void OnExecute() override;
  void SetTextLanguage() override;
  int CanClose() override;

 private:
  // The study the variant holds read back, its meteo files and years offered, the runs it chose taken over.
  void PrepareStudy();
  // The years and the degradation; the meteo files' tree (or the results table in its place); the status and Run;
  // the results' variables, units, series and buttons.
  QGroupBox* BuildParamsGroup();
  QGroupBox* BuildMeteoGroup();
  QGroupBox* BuildInfoGroup();
  QGroupBox* BuildSimGroup();
  QGroupBox* BuildResultsGroup();
  void ConnectControls();
  bool eventFilter(QObject* aWatched, QEvent* aEvent) override;
  void Refresh();
  void FillTree();
  void SyncTreeChecks();
  void TreeTexts();
  void OnTreeChecked(QTreeWidgetItem* aRow);
  void OnCellClicked(QTreeWidgetItem* aRow, int aColumn);
  // A double click in the variant column makes the clicked run the one that uses the project's own meteo.
  void OnCellDoubleClicked(QTreeWidgetItem* aRow, int aColumn);
  // The tree for the log: with option 4 the checked rows, with 16 every row, one line each.
  std::string TreeDisplayStr(int aOptions) const;
  void OnHeaderClicked(int aColumn);
  void RebuildOffered();
  // The run a tree row stands for (-1: none), and whether it is chosen.
  int RunOfRow(const QTreeWidgetItem* aRow) const;
  bool RowActive(const QTreeWidgetItem* aRow) const;
  bool HasOutputDef() const;
  void FillTable();
  void FillTableOf(const TAgingDisplay& aDisplay, uint32_t aSerie);
  // The offered runs for the log.
  void LogOffered() const;
  // The variables the study can show for this variant, in the boxes of the table and the plot; choices kept.
  void FillVariableChoices();
  uint32_t TableSerie() const;
  TAgingDisplay Display() const;
  bool DegradationDefined() const;

  TVCalcul& fVariant;
  TAgingTool fTool;
  TAgingYears fYears;
  std::string fMeteoName;
  bool fGridStorage = false;
  // The meteo files near the site and the runs offered on them: the study's own lists, which it keeps through the
  // copies the dialog restores it from.
  std::vector<tMeteoRec>& fMeteoList = fTool.fMeteoList;
  std::vector<TSimulSpec>& fOffered = fTool.fSimulSpecListDlg;
  tErrorRec fMeteoError;  // the search of the meteo files, told at opening
  bool fHidePlot = false;  // the user asked for the tree instead of the results
  std::array<Qt::CheckState, 3> fHeaderChecks{Qt::PartiallyChecked, Qt::PartiallyChecked, Qt::PartiallyChecked};
  int fNYearsShown = 25, fGapShown = 5;  // the bound values, brought within the rules by the setters
  QLineEdit* fNYears = nullptr;
  QLineEdit* fGap = nullptr;
  QToolButton *fNYearsUp = nullptr, *fNYearsDown = nullptr, *fGapUp = nullptr, *fGapDown = nullptr;
  QLabel* fGapInfo = nullptr;
  QPushButton* fDegradation = nullptr;
  QTreeWidget* fTree = nullptr;
  QStackedWidget* fStack = nullptr;
  QPushButton* fShowParams = nullptr;
  QWidget* fSeriesGroup = nullptr;
  QCheckBox *fSerie1 = nullptr, *fSerie2 = nullptr;
  QLabel *fNYearsLabel = nullptr, *fGapLabel = nullptr;
  QLabel* fStatus = nullptr;
  QPushButton* fRun = nullptr;
  QTableWidget* fTable = nullptr;
  QWidget* fPlotPanel = nullptr;
  TPlotView *fPlot1Image = nullptr, *fPlot2Image = nullptr;
  std::unique_ptr<TContentStandardPlot> fPlot1, fPlot2;
  QCheckBox* fParallel = nullptr;
  QCheckBox* fSingleYear = nullptr;
  bool fForceSingleYearDlg = false;  // multi-year series as independent years, the study's flag once run
  // With the series made independent years: the series each file belonged to (upper-cased name), so that the tree
  // still gathers a series' files under one row.
  std::vector<std::pair<std::string, uint32_t>> fForcedSeries;
  bool fShowSerie1 = true, fShowSerie2 = false;  // the series the table and the plots show
  QComboBox* fVariable = nullptr;
  std::array<QComboBox*, 2> fMoreVariables{};
  QComboBox* fUnit = nullptr;
  QPushButton* fCopy = nullptr;
  QPushButton* fReport = nullptr;
  QPushButton* fSaveVariant = nullptr;
  QGroupBox *fMeteoPanel = nullptr, *fResultsPanel = nullptr;
  bool fOnChangeVarCBEnable = true;  // false while the variable boxes are filled
};

}  // namespace tarvik::ui
