#pragma once
// The typical meteorological year tool ("TMY generation"): from the yearly hourly files of one site and source in
// the meteo folder (a series), the user picks the years, the method and, under the custom method, the weight of
// each daily variable and the final selection; every change makes the typical year again (on a worker under the
// progress window) and shows the long-term and typical monthly means with one of two comparison plots. Save TMY
// writes the year as a new ".MET" file through the save dialog of objects; Close writes nothing.
//
// The years are read from their files once, when they enter the selection, and kept by the generator: a change of
// method or weight reruns the generation on the years in memory.
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "meteo/gener_tmy.h"
#include "meteo/tmy_series.h"
#include "site/meteo_lists.h"
#include "ui/framework/form_anc.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace tarvik {
class TSiteComparePlot;
class TCumulDistribCompare;
class TPlot;
}  // namespace tarvik

namespace tarvik::ui {

class TPlotView;
class TThreadProgressForm;

inline constexpr int kTMYHelpTopic = 381;
inline constexpr int kTMYParamHelpTopic = 382;  // the generation methods and their weights

enum tTMYPlotOption : uint8_t { tpoSiteCompare, tpoDistribCompare };

class TGenerTMYForm : public TFormAnc {
 public:
  explicit TGenerTMYForm(QWidget* aParent);
  ~TGenerTMYForm() override;
  // Without a series of at least 3 yearly files the user is told so and the answer is 2; else the dialog's result.
  static int Execute(QWidget* aParentForm);

  // The series of the meteo folder, found when the dialog is made.
  const std::vector<TTMYSeries>& Series() const { return fSeries; }
  TGenerTMY& Generator() { return fGen; }
  // The file written by the last save (its name), empty until then.
  const std::string& SavedFile() const { return fSaved; }
  // The typical year shown belongs to the selection, method and weights now shown (false after an aborted run).
  bool ResultCurrent() const { return fResultCurrent; }

  // The weight of aVar typed in the weight list, as a user types it.
  void EditVarWeight(tVarWeight aVar, const QString& aText);
  // The same with a whole weight, its text typed (for automated use).
  void EditVarWeightForTest(tVarWeight aVarWeight, int aVal);
  QTreeWidgetItem* YearItem(int aIndex) const;
  QTreeWidgetItem* WeightItem(tVarWeight aVar) const;

  // The messages of the dialog (a box by default; tests read them).
  std::function<void(const QString& aText)> ShowMessage;
  // Called with the progress window before it runs a generation (tests abort from there).
  std::function<void(TThreadProgressForm&)> OnProgressWindow;
  // The save of the typical year (the save dialog of objects by default): its result, 13 or 14 when saved.
  std::function<int(TMeteo& aMeteo)> SaveDialog;

  // How MeteoComboB draws series aRow: its name, site, source and years in the meteo list's columns.
  TMeteoItemLayout SeriesComboLayout(int aRow, bool aSelected = false) const;

  QComboBox *MeteoComboB = nullptr, *TMYGenMethodComboB = nullptr, *PlotTypeComboB = nullptr,
            *PlotVarComboB = nullptr, *PlotMonthComboB = nullptr;
  QTreeWidget *MeteoTreeView = nullptr, *TMYVarTreeView = nullptr;
  QCheckBox *TMYParamISOCheckB = nullptr, *TMYParamSandiaCheckB = nullptr;
  QLabel *WarningLabel = nullptr, *GlobalULabel = nullptr, *TMYGlobULabel = nullptr, *DiffuseULabel = nullptr,
         *TMYDiffULabel = nullptr;
  QToolButton* TMYGenerHelpBtn = nullptr;     // the tool's page
  QToolButton* TMYGenParamHelpBtn = nullptr;  // the generation methods' page
  QPushButton *SaveMeteoBtn = nullptr, *CloseBtn = nullptr;
  // [0] long-term, [1] typical year; rows global, diffuse, temperature; columns January .. December, year.
  std::array<std::array<std::array<QLabel*, 13>, 3>, 2> Values{};
  std::array<QLabel*, 12> TMYMonthTitles{};
  TPlotView* PlotImage = nullptr;

  void OnChangeMetCombo();
  void OnChangeMethod();
  void OnClickTMYParam(bool aIso);
  void OnClickSaveMeteo();

 protected:
  void OnExecute() override;
  void SetTextLanguage() override;
  // Nothing of the program's is changed before a save: Close has nothing to give back.
  void RevertModel() override {}

 private:
  void FindSeries();
  const TTMYSeries* SelectedSeries() const;
  void FillMeteoTreeView();
  void ApplyYearSelection();
  void UpdateVarWeightTree();
  void UpdateOptionBoxes();
  void Regenerate();
  void ShowMonthlyMeans();
  void FillPlotVarCombo();
  void DrawPlot();
  void OnYearChecked(QTreeWidgetItem* aItem);
  void OnWeightEdited(QTreeWidgetItem* aItem, int aColumn);

  TGenerTMY fGen;
  std::vector<TTMYSeries> fSeries;
  // The site and source of each yearly file (by name), for the series' lines; the list that lays them out.
  std::map<std::string, std::pair<std::string, std::string>> fFileSites;
  std::unique_ptr<TListeMeteo> fItemList;
  int fSelected = 0;                 // index in fSeries
  std::vector<std::string> fYearFiles;  // the accepted files of the selected series, tree order
  bool fTreeReady = false;
  bool fSettingWeights = false;
  bool fDisplayCountWarning = false;
  bool fResultCurrent = false;
  tTMYPlotOption fPlotType = tpoSiteCompare;
  int fPlotMonth = 1;
  tVarWeight fPlotVar = vwGlobalIrrad;

 public:
  // The monthly comparison, while it is the plot shown (tests read its curve titles).
  std::unique_ptr<TSiteComparePlot> fSiteComparePlot;

 private:
  std::unique_ptr<TCumulDistribCompare> fDistribComparePlot;
  std::string fSaved;
  QList<QLabel*> fTitles;
};

void RegisterTMYTool();

}  // namespace tarvik::ui
