#pragma once
// The hourly load of the user needs read from a CSV file of dated values: chosen with the file dialog or taken
// from the workspace's load-profile templates, shown in the file view (its lines in columns, with their numbers and
// two scroll bars), with how the reading went, the year's figures of the
// load (needs, average and largest load, largest battery current, PV power against the average load) and the
// rescaling of the whole profile to a yearly (or one month's) energy; the values are kept inside the needs or read
// from the workspace's copy of the file at each simulation.
//
// The file chosen is always the one read (a same-named file elsewhere is never taken in its place); a file that
// cannot be read leaves the needs' load as it was and says which file and why. The needs' load is edited in
// place; Cancel (Escape, the close box) gives the needs back as they were at opening, the values read, the file,
// its folder, the storage mode and the rescaling, since a half-kept reading (a file read from elsewhere, set to be
// read at each simulation but never copied into the workspace) would not be found by the simulation. OK, for a
// load read at each simulation from a file outside the workspace, copies the file into the workspace, after asking
// before it replaces one of the same name there (No keeps the values inside the needs instead).
#include <array>
#include <functional>
#include <memory>

#include "project/needs/load_templates.h"
#include "ui/framework/form_anc.h"
#include "ui/userneeds/needs_graph.h"
#include "util/core/error_rec.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QScrollBar;
class QTabWidget;
class QToolButton;

namespace tarvik {
class THourlyParams;
class TShowFile;
class TUserNeeds;
}  // namespace tarvik

namespace tarvik::ui {

class TButtonRow;
class TPlotView;

// Opens the file of bParams in a view drawn on aImage with its two scroll bars, then reads the values from the
// lines the view read (THourlyParams::GetParSimulFromLines): the file is shown as it was read. bView receives the
// view, the previous one freed; it stays empty when the file cannot be opened (no name, not there, locked). The bars
// take the view's ranges each time it is drawn and move its first line and character.
tErrorRec ReadFromFile(THourlyParams& bParams, TPlotView* aImage, QScrollBar* aScrollV, QScrollBar* aScrollH,
                       std::unique_ptr<TShowFile>& bView);

inline constexpr int kHourlyParamsHelpTopic = 48;
inline constexpr int kHpHourlyValuesId = 101;  // and 102: the file's time step
inline constexpr int kHpReadFileId = 103;
inline constexpr int kHpStoreId = 104;
inline constexpr int kHpRescaleId = 105;
inline constexpr int kHpRescaleValueId = 106;
inline constexpr int kHpRescaleUnitId = 107;
inline constexpr int kHpRescaleMonthId = 108;
inline constexpr int kHpStep1Id = 111;  // to 113: hours, days, months shown
inline constexpr int kHpNDaysId = 114;
inline constexpr int kHpUnit1Id = 115;  // to 117: the hours in W, kW, MW

// The rescale target's units, in the order of their box: kWh, MWh, GWh, TWh a year, then the same a month.
// Answers kWh per unit.
double HourlyRescaleFactor(int aUnitIdx);
bool HourlyRescaleMonthly(int aUnitIdx);
// The unit that reads best for a target in kWh: below 1e4 kWh, 1e7, 1e10 (yearly units).
int HourlyRescaleUnitFor(double aKWh);
// The unit of the hours on the graph for a target of aKWh: MW from 1e7 kWh, kW from 1e4 kWh, W below.
tUnitIdent HourlyGraphUnitFor(double aKWh);

class THourlyParamsForm : public TFormAnc {
 public:
  explicit THourlyParamsForm(QWidget* aParent);
  ~THourlyParamsForm() override;
  int Execute(TUserNeeds& bNeeds);
  using TFormAnc::Execute;
  void SetNeeds(TUserNeeds& bNeeds);
  // The outcome of the last reading.
  tErrorRec GetErrorRec() const { return fErrorRec; }
  // Reads a file into the needs' load (as a choice in the file dialog does).
  void LoadSourceFile(const std::string& aPath);

  QPushButton* BrowseButton() const { return fBrowse; }
  QToolButton* HelpButton() const { return fHelpBtn; }
  QComboBox* TemplatesCombo() const { return fTemplates; }
  QPushButton* ReloadTemplatesButton() const { return fReloadTemplates; }
  TPlotView* FileView() const { return fFileView; }
  QScrollBar* FileScrollV() const { return fFileScrollV; }
  QScrollBar* FileScrollH() const { return fFileScrollH; }
  // The view of the file last read (null before any).
  const TShowFile* ShownFile() const { return fShownFile.get(); }
  QLabel* Info1() const { return fInfo1; }
  QLabel* Info2() const { return fInfo2; }
  QLabel* AnnualNeedsLabel() const { return fAnnual; }
  QLabel* MaxLoadLabel() const { return fMaxLoad; }
  QLabel* AverageLoadLabel() const { return fAverage; }
  QLabel* MaxCurrentLabel() const { return fMaxCurrent; }
  QLabel* MaxCurrentUnitLabel() const { return fMaxCurrentUnit; }
  QLabel* TestLabel() const { return fTestLabel; }
  QLabel* MaxCurrentTitle() const { return fMaxCurrentTitle; }
  QCheckBox* RescaleBox() const { return fRescale; }
  QLineEdit* RescaleEdit() const { return fRescaleValue; }
  QComboBox* RescaleUnitCombo() const { return fRescaleUnit; }
  QComboBox* RescaleMonthCombo() const { return fRescaleMonth; }
  QRadioButton* ReadFileButton() const { return fReadFile; }
  QRadioButton* StoreButton() const { return fStore; }
  QTabWidget* Pages() const { return fPages; }
  QWidget* GraphPage() const { return fPlotTab; }
  QRadioButton* StepButton(int aStep) const { return fSteps[static_cast<size_t>(aStep)]; }
  QLineEdit* NDaysEdit() const { return fNDaysEdit; }
  QRadioButton* GraphUnitButton(int aK) const { return fUnitButtons[static_cast<size_t>(aK)]; }  // 0 W, 1 kW, 2 MW
  TNeedsGraph& Graph() { return *fGraph; }
  TNeedsGraph& Preview() { return *fPreview; }
  QLabel* PreviewImage() const { return fPreviewImage; }
  QAbstractButton* OkButton() const;
  QAbstractButton* CancelButton() const;

  // The file chosen in the open dialog (empty: none); a question answered Yes; a message; an error's message (with
  // the warning icon). Tests replace them.
  std::function<std::string()> ChooseFile;
  std::function<bool(const QString&)> Ask;
  std::function<void(const QString&, const QString&)> Tell;
  std::function<void(const QString&, const QString&)> Warn;
  // Folders: the workspace's templates, the shipped templates, the workspace's hourly files.
  std::string TemplatesFolder, ShippedTemplatesFolder, WorkspaceFolder;

 protected:
  void SetTextLanguage() override;
  void OnExecute() override;
  void RevertModel() override;
  int CanClose() override;
  void keyPressEvent(QKeyEvent* aEvent) override;

 private:
  void Refresh();
  void BuildGraphPage();
  void OnChangeNDaysPlot();
  void RefreshGraph();
  void FillTemplatesList();
  void TemplatesComboBChange(int aIndex);
  void OnClickChooseFile();
  void TemplRelBtnClick();
  void OnUnitChanged();
  double RescaleShown() const;
  void SetRescaleShown(double aValue);

  TUserNeeds* fNeeds = nullptr;
  THourlyParams* fParams = nullptr;
  tErrorRec fErrorRec;
  TTemplateManager fTemplateList;
  int fUnitIdx = 1;      // 1..8
  int fUnitIdxShown = 1;  // the unit the number was last shown in
  int fMonthIdx = 1;     // 1..12, with a monthly unit

  QLabel* fPath = nullptr;
  QLabel* fFile = nullptr;
  QLabel* fDate = nullptr;
  QPushButton* fBrowse = nullptr;
  QToolButton* fHelpBtn = nullptr;
  QComboBox* fTemplates = nullptr;
  QPushButton* fReloadTemplates = nullptr;
  QGroupBox* fChoiceGroup = nullptr;
  QGroupBox* fTextGroup = nullptr;
  TPlotView* fFileView = nullptr;
  QScrollBar* fFileScrollV = nullptr;
  QScrollBar* fFileScrollH = nullptr;
  std::unique_ptr<TShowFile> fShownFile;
  QWidget* fInfoPanel = nullptr;
  QLabel* fInfo1 = nullptr;
  QLabel* fInfo2 = nullptr;
  QGroupBox* fLoadGroup = nullptr;
  QLabel* fAnnual = nullptr;
  QLabel* fAverage = nullptr;
  QLabel* fMaxLoad = nullptr;
  QLabel* fMaxCurrentTitle = nullptr;
  QLabel* fMaxCurrent = nullptr;
  QLabel* fMaxCurrentUnit = nullptr;
  QLabel* fTestLabel = nullptr;
  QLabel* fPnom = nullptr;
  QLabel* fRatio = nullptr;
  QCheckBox* fRescale = nullptr;
  QLineEdit* fRescaleValue = nullptr;
  QComboBox* fRescaleUnit = nullptr;
  QLabel* fRescaleMonthLabel = nullptr;
  QComboBox* fRescaleMonth = nullptr;
  QGroupBox* fStorageGroup = nullptr;
  QGroupBox* fTimeStepGroup = nullptr;
  QRadioButton* fHourlyValues = nullptr;
  QRadioButton* fDailyValues = nullptr;
  QToolButton* fNDaysUp = nullptr;
  QToolButton* fNDaysDown = nullptr;
  QRadioButton* fReadFile = nullptr;
  QRadioButton* fStore = nullptr;
  TButtonRow* fButtons = nullptr;
  QTabWidget* fPages = nullptr;
  QWidget* fFileTab = nullptr;
  QWidget* fPlotTab = nullptr;
  QGroupBox* fPreviewGroup = nullptr;
  QLabel* fPreviewImage = nullptr;
  QGroupBox* fValuesGroup = nullptr;
  std::array<QRadioButton*, 4> fSteps{};  // 1 hours, 2 days, 3 months
  QLineEdit* fNDaysEdit = nullptr;
  QLabel* fNDaysLabel = nullptr;
  QGroupBox* fUnitsGroup = nullptr;
  std::array<QRadioButton*, 3> fUnitButtons{};
  int fGraphUnit = uiW;  // the unit of the hours drawn
  std::unique_ptr<TNeedsGraph> fGraph, fPreview;
  int fStep = 1, fStepShown = 1;
  int fNDays = 7, fNDaysHourly = 7, fNDaysDaily = 30;
  int fFirstDay = 1;
};

}  // namespace tarvik::ui
