#pragma once
// The circuit window: the electrical circuit of a grid system's array (project/circuit), on two pages. "Edit" shows
// the circuit as a tree whose Drawing column draws, row after row, a single-line diagram running right to left from
// the injection point; beside it the properties of the selected node (shown, not edited: the builder sets them from
// the sub-arrays); its context menu merges, splits and regroups strings, MPPT inputs and inverters. "View" shows the
// printable diagram on its sheet, with its paper, labels, zoom and camera, its legend of components, and prints it
// through the report preview or copies it to the clipboard as a picture. Below the pages, the warnings of the last
// update or check.
//
// One window serves every dialog that edits the system (the openers): it is not modal, and the openers stay usable.
// The first opener makes it through ShowCircuit; later ones show it again, updated. An opener tells it of each
// change of the system through CircuitChanged with the list its builder's UpdateCircuit filled. The window works on
// the builder of the last opener still open; when that opener goes, it goes back to the one before, and when the
// last opener goes, the window goes with it. Close hides it. The paper settings are the circuit's (the variant's);
// the label options are kept while the program runs.
#include <QModelIndex>
#include <QPersistentModelIndex>
#include <QPointer>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "plot/circuit/circuit_diagram.h"
#include "ui/framework/form_anc.h"

class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QRadioButton;
class QScrollBar;
class QSlider;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;

namespace tarvik {
class TCable;
class TCircuitBuilder;
class TCircuitNode;
class TElementGrouping;
class TErrorList;
class IPrintable;
class TPrint;
}  // namespace tarvik

namespace tarvik::ui {

class TSingleLineDiagramView;

inline constexpr int kCircuitHelpTopic = 690;
// Bindings of the Edit page: the cable, the transformer, the inverter and string groups.
// The View page's paper and symbols.
inline constexpr int kCircuitInverterSymbolId = 100, kCircuitIPSymbolId = 101, kCircuitPortraitId = 102,
                     kCircuitLandscapeId = 103, kCircuitPaperFormatId = 104, kCircuitShowLegendId = 105;
inline constexpr int kCircuitLengthId = 501, kCircuitLengthLabelId = 502, kCircuitStdCrossId = 503,
                     kCircuitCrossSectionId = 505, kCircuitCrossSectionLabelId = 506, kCircuitMaterialId = 507,
                     kCircuitResistivityId = 509, kCircuitResistivityLabelId = 510, kCircuitCustomResPerLengthId = 512,
                     kCircuitResPerLengthId = 513, kCircuitResPerLengthLabelId = 514, kCircuitCustomResistanceId = 516,
                     kCircuitResistanceId = 517, kCircuitResistanceLabelId = 518;
inline constexpr int kCircuitTrafoVOutId = 550, kCircuitNightDisconnectId = 551, kCircuitTrfSTCRefPowerId = 552,
                     kCircuitTrfSTCIronLossId = 553, kCircuitTrfSTCIronLossFracId = 554,
                     kCircuitTrfSTCCopperLossFracId = 555, kCircuitTrfDSNomPowerId = 556, kCircuitTrfDSIronLossId = 557,
                     kCircuitTrfDSCopperLossId = 558;
inline constexpr int kCircuitInverterNrId = 600, kCircuitInverterModelId = 601, kCircuitInverterMPPTId = 602,
                     kCircuitStringNrId = 650, kCircuitStringModuleId = 651;

class TSystemCircuitForm : public TFormAnc {
 public:
  // ---- The one window of the openers ----
  // Shows the window for aOpener on aBuilder (which the opener owns and keeps while it is open): made the first
  // time, placed 300 pixels right of and 50 below the opener; otherwise updated (structure and values changed),
  // shown and brought to the front. Returns the window.
  static TSystemCircuitForm* ShowCircuit(QWidget* aOpener, TCircuitBuilder& aBuilder);
  // After an opener updated its builder's circuit: when the window is visible, CircuitUpdated with what the list
  // says changed.
  static void CircuitChanged(const TErrorList& aUpdateErrors);
  // The window, or null while there is none.
  static TSystemCircuitForm* Instance();
  // The opener goes (its destructor may call this; the window also hears of its destruction): the window falls
  // back to the opener before it, or goes when there is none.
  static void ReleaseCircuit(QWidget* aOpener);

  ~TSystemCircuitForm() override;

  // Prepares the window on the builder and shows it (modally when aModal, then answering the modal result).
  int Execute(QWidget* aParent, TCircuitBuilder& aBuilder, bool aModal);
  // The circuit was updated by an opener: checked again; the tree rebuilt when its structure changed (the selection
  // then cleared), repainted when only values changed; the diagram and legend made again.
  void CircuitUpdated(bool aStructureChanged, bool aValuesChanged);
  // Makes the window usable again over the active opener, brought to the front when asked.
  void ReEnable(bool aBringToFront);
  // Whether aWindow is this window or the window of one of the dialogs that opened it.
  bool IsCircuitFormOpener(const QWidget* aWindow) const;
  TCircuitBuilder* Builder() const { return fBuilder; }

  // ---- Pages and controls (for the openers' tests and the screenshot) ----
  QTabWidget* Pages() const { return fPages; }
  QTreeWidget* Tree() const { return fTree; }
  QMenu* NodeMenu() const { return fNodeMenu; }
  QAction* GroupAction() const { return fGroupAct; }
  QAction* UngroupAction() const { return fUngroupAct; }
  QAction* GroupCustomAction() const { return fGroupCustomAct; }
  TSingleLineDiagramView* DiagramView() const { return fView; }
  QLabel* WarningLabel() const { return fWarning; }
  QLabel* LargeWarningLabel() const { return fLargeWarning; }
  const TCircuitNode* CurrentNode() const { return fCurrentNode; }
  // The circuit node of a tree row (its row object's, through the circuit tree's accessors), and the row's index.
  static TCircuitNode* RowNode(const QTreeWidgetItem* aItem);
  static QModelIndex RowIndex(const QTreeWidgetItem* aItem);
  // Refreshes the menu's entries for the selection, as the context menu does before it opens.
  void UpdateNodeMenu();

  // The report preview of the diagram (the program's preview unless set otherwise) and the element-grouping dialog
  // (true when the user accepted the split).
  std::function<void(TPrint&)> RunPreview;
  std::function<bool(TElementGrouping&)> RunGrouping;

 protected:
  void OnExecute() override;
  void SetTextLanguage() override;
  void RevertModel() override {}  // nothing to give back: the window edits the circuit directly, its openers keep it
  void closeEvent(QCloseEvent* aEvent) override;
  void keyPressEvent(QKeyEvent* aEvent) override;

 private:
  explicit TSystemCircuitForm(QWidget* aParent);
  void BuildEditPage(QWidget* aPage);
  void BuildViewPage(QWidget* aPage);
  void BuildTree();
  QTreeWidgetItem* AddCircuitNodes(TCircuitNode* aNode, QTreeWidgetItem* aParentRow);
  void RefillRows(QTreeWidgetItem* aParentRow);
  void OnSelectionChanged();
  void SetCurrent(QTreeWidgetItem* aRow);
  void Refresh();
  void ShowWarnings(const TErrorList& aErrors, bool aAtOpening);
  std::vector<QTreeWidgetItem*> SelectedRows() const;
  std::vector<TCircuitNode*> SelectedNodes() const;
  void OnGroup();
  void OnUngroup();
  void OnGroupCustom();
  void RegroupSelected(const TElementGrouping& aGrouping);
  // ---- View page ----
  bool OnPageChanging(int aIndex);
  void RebuildDiagram();
  void ApplyCamera();
  void SetZoom(int aZoom);
  void FillLegend();
  static void PrepareDiagramPrint(TPrint& bPrint, IPrintable& aDiagram);
  void OnPrint();
  void OnCopy();
  // A paper or symbol control changed (aID its binding): read back, the diagram drawn again.
  void OnPaperChanged(int aID);

  TCircuitBuilder* fBuilder = nullptr;
  TCircuitNode* fCurrentNode = nullptr;
  QPersistentModelIndex fCurrentRow;
  const TCable* fCurrentCable = nullptr;
  std::vector<std::pair<QPointer<QWidget>, TCircuitBuilder*>> fOpeners;
  bool fCameraApplied = false;

  QTabWidget* fPages = nullptr;
  QTreeWidget* fTree = nullptr;
  QMenu* fNodeMenu = nullptr;
  QAction *fGroupAct = nullptr, *fUngroupAct = nullptr, *fGroupCustomAct = nullptr;
  QGroupBox *fInverterGroup = nullptr, *fStringGroup = nullptr, *fTrafoGroup = nullptr, *fCableGroup = nullptr;
  QLabel* fCableTypeLabel = nullptr;
  QLineEdit *fLength = nullptr, *fCrossSection = nullptr, *fResistivity = nullptr, *fResPerLength = nullptr,
            *fResistance = nullptr, *fTrafoVOut = nullptr;
  QLabel *fLengthL = nullptr, *fCrossSectionL = nullptr, *fResistivityL = nullptr, *fResPerLengthL = nullptr,
         *fResistanceL = nullptr;
  QComboBox *fStdCross = nullptr, *fMaterial = nullptr;
  QCheckBox *fCustomResPerLength = nullptr, *fCustomResistance = nullptr, *fNightDisconnect = nullptr;
  QLabel* fWarning = nullptr;
  QLabel* fLargeWarning = nullptr;
  // View page
  TSingleLineDiagramView* fView = nullptr;
  QScrollBar *fCamX = nullptr, *fCamY = nullptr;
  QSlider* fZoom = nullptr;
  QAction *fZoomInAct = nullptr, *fZoomOutAct = nullptr;
  QTreeWidget* fLegend = nullptr;
  QComboBox* fPaperFormat = nullptr;
  QComboBox *fInverterSymbol = nullptr, *fIPSymbol = nullptr;
  QRadioButton *fPortrait = nullptr, *fLandscape = nullptr;
  QCheckBox *fShowLegend = nullptr, *fMainLabels = nullptr, *fDetailedLabels = nullptr, *fCenterChildren = nullptr;
  QCheckBox* fLayoutBoxes = nullptr;
};

// Display settings of the window's diagram, kept while the program runs.
TDiagramDisplay& CircuitDiagramDisplay();

// The framework's circuit window (ui/framework/circuit_window.h) set to this one, for the dialogs below this folder.
void RegisterCircuitWindow();

}  // namespace tarvik::ui
