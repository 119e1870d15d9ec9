#pragma once
// The orientations of a near-shading scene: its PV fields grouped into at most eight orientations, identified
// automatically (within a tolerance, by zones of tables), added, deleted, cleared, filled by hand or around a
// reference field; how far the field planes spread around each orientation (figures and plot); and how the
// scene's orientations match the orientations and sub-arrays of the variant's system, with the action that writes
// the scene's orientations into the variant.
//
// A free window of the 3D editor, without OK or Cancel: every action changes the editor's scene at once. Each
// change is announced first (BeforeChange: the editor records an undo step, so that the editor's undo takes it
// back), then reported (SceneChanged: the editor redraws). Closing only hides the window; the editor keeps it.
// "Add fields ..." chooses among the fields in no orientation in the scene's object table.
// While it shows, the editor's pairs of dome halves are not selectable.
#include <functional>
#include <memory>
#include <vector>

#include "ui/framework/form_anc.h"
#include "ui/shading/dialogs/orientations_rules.h"

class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QTabWidget;
class QTextEdit;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;

namespace tarvik {
class TShdField;
class TShdObject;
class TShdOrientationsPlot;
class TShdScene;
}  // namespace tarvik

namespace tarvik::ui {

class TPlotView;

inline constexpr int kOrientationsHelpTopic = 510;
inline constexpr int kOrientIdentifyHelpTopic = 508;

inline constexpr int kOrientToleranceId = 1;
inline constexpr int kOrientUseZonesId = 2;
inline constexpr int kOrientPlotTypeId = 101;

class TOrientationsDefForm : public TFormAnc {
 public:
  TOrientationsDefForm(QWidget* aParent, TShdScene& bScene);
  ~TOrientationsDefForm() override;

  // Shows the window (first time: a scene without orientations has them identified, without a question).
  void ShowWindow();
  // The scene changed under the window (the editor calls it after its own changes while the window shows).
  void UpdateFromScene();

  // The editor's side: its 3D selection, its dome-pair selection, its undo and redraw.
  std::function<void()> ClearSelection;
  std::function<void(TShdObject&)> SelectObject;
  std::function<void(bool aEnabled)> EnableDomePairSelection;
  std::function<void()> BeforeChange;
  std::function<void()> SceneChanged;
  // The object choice of "Add fields ...": the fields the user chose among aCandidates (none: cancelled). By
  // default the scene's object table, read-only, showing only the candidates; tests see it before it runs.
  std::function<std::vector<TShdField*>(const std::vector<TShdField*>& aCandidates)> ChooseFields;
  std::function<void(class TShdObjectSelectionForm&)> OnChooseFields;

  // ---- The actions (as the menus and buttons run them) ----
  void IdentifyOrientations();
  void AddOrientation();
  void DeleteOrientations();
  void ClearOrientations();
  void AddFieldsFromSelection();
  void RemoveFromOrientation();
  void SetAsReferenceField();
  void UpdateVariantOrientations();

  // The orientation whose fields the details page lists and the analysis concerns; 0 none.
  int CurrentOrient() const { return fCurrent; }
  // Selects orientation nodes (numbers) of the orientations tree, as clicks would, and the current one.
  void SelectOrientations(const std::vector<int>& aNumbers);
  // Opens orientation aNo on the details page (as a double click does).
  void OpenDetails(int aNo);
  // Selects the listed fields of the details page by their position in the list (from 0).
  void SelectFieldRows(const std::vector<int>& aRows);
  const TSystemMatch& Match() const { return fMatch; }
  TShdOrientationsPlot& Plot() { return *fPlot; }

  QTreeWidget* ShadingsTree() const { return fShadingsTree; }
  QTreeWidget* FieldsTree() const { return fFieldsTree; }
  QTreeWidget* SystemTree() const { return fSystemTree; }
  QLabel* StatusLabel() const { return fStatus; }
  QTextEdit* SystemMatchEdit() const { return fMatchEdit; }
  QAction* Action(const char* aName) const;
  QTabWidget* Pages() const { return fPages; }

 protected:
  void OnExecute() override;
  void SetTextLanguage() override;
  void closeEvent(QCloseEvent* aEvent) override;
  void hideEvent(QHideEvent* aEvent) override;

 private:
  // The overview's left pages (the analysis plot, the system's tree); its right panels; the details page.
  QTabWidget* BuildLeftPages();
  QWidget* BuildIdentifyPanel();
  QWidget* BuildOrientationsPanel();
  QWidget* BuildSystemMatchPanel();
  QWidget* BuildAnalysisPanel();
  void BuildDetailsPage();
  // A tool button that shows action aAction, named after it ("...Btn" for "...Action").
  QToolButton* ActionButton(QWidget* aParent, const char* aAction);
  // Status, analysis, plot, system match, then the bound values shown.
  void Refresh();
  void UpdateActionsState();
  void FillShadingsTree();
  void FillFieldsTree();
  void FillSystemTree();
  std::vector<int> SelectedOrientations() const;
  std::vector<TShdField*> SelectedFields() const;
  void OnTreeSelection(QTreeWidget* aTree);
  void OnContextMenu(QTreeWidget* aTree, const QPoint& aAt);
  void Changing();
  void Changed();
  QAction* NewAction(const char* aName, const char* aKey, std::function<void()> aRun);
  QWidget* Panel(const char* aName, const char* aKey, QWidget* aContent, bool aExpanded);

  TShdScene& fScene;
  std::unique_ptr<TShdOrientationsPlot> fPlot;
  TSystemMatch fMatch;
  int fCurrent = 0;
  int fPlotType = 2;
  bool fShownOnce = false;
  bool fFilling = false;

  QLabel* fStatus = nullptr;
  QTabWidget* fPages = nullptr;
  QWidget* fOverview = nullptr;
  QWidget* fDetails = nullptr;
  QTabWidget* fLeftPages = nullptr;
  QWidget* fAnalysisTab = nullptr;
  QWidget* fSystemTab = nullptr;
  QComboBox* fPlotCombo = nullptr;
  TPlotView* fPlotView = nullptr;
  QTreeWidget* fSystemTree = nullptr;
  QLineEdit* fTolerance = nullptr;
  QCheckBox* fUseZones = nullptr;
  QTreeWidget* fShadingsTree = nullptr;
  QTreeWidget* fFieldsTree = nullptr;
  QTextEdit* fMatchEdit = nullptr;
  QLabel *fTiltAv = nullptr, *fAzimAv = nullptr, *fTiltRMS = nullptr, *fAzimRMS = nullptr, *fDevAv = nullptr,
         *fDevMax = nullptr, *fSlopeAv = nullptr, *fAzimVsSlope = nullptr;
  std::vector<QAction*> fActions;
};

}  // namespace tarvik::ui
