#pragma once
// The plots a run of the variant collects: its kind's predefined plots, shown as they are defined, and the user's
// own, made here (New, a Copy of any plot, Read from a graph model file), saved alone as a model (".SPL") or
// deleted, each given a title, a type (time evolution, scatter, distribution or ordered histogram), its variables
// and units, hourly or daily values, a date range within the simulation and, for histograms, their bins and
// weighting. The tree on the left chooses the plot the right side shows; only the user's plots can be edited.
//   OK       reads the entries back (a wrong one, or a blank title, keeps the dialog open on it); when the user's
//            plots differ from the variant's, they replace them and the variant's results are reset.
//   Cancel   (Escape, the close box) leaves the variant as it was: the dialog works on copies only.
// Save writes the model file alone, also before OK.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <QString>

#include "simulation/output/simul_plot.h"
#include "ui/framework/control_adaptor.h"
#include "ui/framework/form_anc.h"

class QAction;
class QButtonGroup;
class QComboBox;
class QDateTimeEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;

namespace tarvik {
class TVCalcul;
class TVarSimulList;
}  // namespace tarvik

namespace tarvik::ui {

class TSaveObjPVForm;

inline constexpr int kSimulPlotDefHelpTopic = 52;
inline constexpr int kSplTypeId = 100;
inline constexpr int kSplTitleLabelId = 101;
inline constexpr int kSplTitleId = 102;
inline constexpr int kSplVarXId = 110;
inline constexpr int kSplVarYId = 111;
inline constexpr int kSplUnitXId = 112;
inline constexpr int kSplUnitYId = 113;
inline constexpr int kSplDateBegId = 120;
inline constexpr int kSplDateEndId = 121;
inline constexpr int kSplStepId = 130;
inline constexpr int kSplWeightId = 140;
inline constexpr int kSplBinStartId = 150;
inline constexpr int kSplBinEndId = 151;
inline constexpr int kSplBinWidthId = 152;
inline constexpr int kSplBinCountId = 153;
inline constexpr int kSplThresholdId = 154;

class TSimulPlotDefForm : public TFormAnc {
 public:
  TSimulPlotDefForm(QWidget* aParent, TVCalcul& bVariant);
  ~TSimulPlotDefForm() override;

  // Told of the save dialog of a model while it is open (tests answer it from there).
  std::function<void(TSaveObjPVForm&)> WhileSavingModel;
  // Stands in for the choice of a stored model (tests): answers the choice's result and the model chosen.
  std::function<int(std::unique_ptr<TObjPV>& bObj)> ChooseModel;
  // The folder of the plots kept as models.
  QString ModelFolder() const;

  // Whether OK replaced the variant's user plots.
  bool VariantChanged() const { return fChanged; }
  QTreeWidget* Tree() const { return fTree; }
  QAction* Action(const char* aName) const;
  // The plot the right side shows (a working copy of the tree's current plot).
  const TSimulPlot& Shown() const { return *fWork; }

 protected:
  void OnExecute() override;
  int CanClose() override;
  void SetTextLanguage() override;
  // Nothing reaches the variant before OK: what Cancel leaves behind is only the dialog's own copies.
  void RevertModel() override {}

 private:
  void FillTree();
  QTreeWidgetItem* AddPlotNode(std::unique_ptr<TSimulPlot> aPlot, bool aSelect);
  TSimulPlot* PlotOf(QTreeWidgetItem* aItem) const;
  bool IsCustomItem(QTreeWidgetItem* aItem) const;
  std::vector<std::string> Titles() const;
  std::vector<const TSimulPlot*> CustomPlots() const;
  void OnCurrentChanged(QTreeWidgetItem* aCurrent, QTreeWidgetItem* aPrevious);
  void UpdateFocusedNode();
  void UpdateUnitCombos();
  void Refresh();
  // Every entry read back and a meaningful title, the dates within the meteo data, the working copy written into
  // the current plot: what each action that makes another plot needs first.
  bool CheckAndKeep();
  void ClampDates();
  void OnNewGraph();
  void OnCopyGraph();
  void OnDeleteGraph();
  void OnSaveModel();
  void OnReadModel();
  void OnDefaultTitle();
  void OnOK();

  TVCalcul& fVariant;
  std::unique_ptr<TSimulPlot> fWork;
  std::map<QTreeWidgetItem*, std::unique_ptr<TSimulPlot>> fPlots;
  // The variables offered when the variant holds none yet (never simulated): those a run of its kind makes.
  std::unique_ptr<TVarSimulList> fOffered;
  bool fChanged = false;

  QTreeWidget* fTree = nullptr;
  QTreeWidgetItem *fDefaultRoot = nullptr, *fCustomRoot = nullptr;
  QAction *fNewAct = nullptr, *fCopyAct = nullptr, *fSaveAct = nullptr, *fReadAct = nullptr, *fDeleteAct = nullptr,
          *fTitleAct = nullptr;
  QGroupBox *fTitleGroup = nullptr, *fBinGroup = nullptr, *fAccGroup = nullptr;
  QWidget* fEditPanel = nullptr;
  QLineEdit* fTitleEdit = nullptr;
  QLabel* fTitleLabel = nullptr;
  QWidget *fTypeFrame = nullptr, *fStepFrame = nullptr;
  QButtonGroup *fTypeGroup = nullptr, *fStepGroup = nullptr;
  QLabel *fXLabel = nullptr, *fYLabel = nullptr, *fXUnitLabel = nullptr, *fYUnitLabel = nullptr;
  QComboBox *fXValues = nullptr, *fYValues = nullptr, *fXUnits = nullptr, *fYUnits = nullptr, *fWeight = nullptr;
  QDateTimeEdit *fBegin = nullptr, *fEnd = nullptr;
  QLineEdit *fBinStart = nullptr, *fBinEnd = nullptr, *fBinWidth = nullptr, *fBinCount = nullptr,
            *fThreshold = nullptr;
  TComboBoxAdaptor<tUnitIdent>* fUnitXAdaptor = nullptr;
  TComboBoxAdaptor<tUnitIdent>* fUnitYAdaptor = nullptr;
};

}  // namespace tarvik::ui
