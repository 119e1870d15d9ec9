#pragma once
// The MPPT power sharing dialog: how the MPPT inputs of the inverters of a grid-connected array share the
// inverters' nominal AC power. It edits the variant's array in place and keeps a whole copy of the variant taken at
// opening, which Cancel, Escape and the close box give back. Four pages, each shown when it applies to the chosen
// sub-array: configurations of inputs sharing an inverter type's power (two trees), daily sharing between
// orientations, the split of a mixed-orientation sub-array's strings (with its distribution plot), and the
// suppression of an unbalanced inverter's secondary input. Every refresh brings the system circuit up to date.
#include <memory>
#include <string>
#include <vector>

#include "ui/framework/form_anc.h"
#include "util/core/error_rec.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSlider;
class QTabWidget;
class QTimer;
class QToolButton;
class QWidget;
class QAction;
class QTreeView;

namespace tarvik {
class TCircuitBuilder;
class TMainArray;
class TSubArray;
class TVCalcul;
class TMixedInvDistribPlot;
}  // namespace tarvik

namespace tarvik::ui {

class TMultiEditTreeView;
class TPVModelImage;
class TSharingTreeController;
class TSharingTreeModel;

class TInvMPPTAdjustForm : public TFormAnc {
 public:
  // aNoSubArray is 1-based; the circuit builder (may be null) belongs to the caller.
  TInvMPPTAdjustForm(QWidget* aParent, TVCalcul& aVariant, int aNoSubArray, TCircuitBuilder* aCircuitBuilder);
  ~TInvMPPTAdjustForm() override;

  TSubArray* SubArrayIN() const;
  TMainArray* MainArray() const;
  TSharingTreeController& Controller() const { return *fController; }
  TSharingTreeModel& SharingGroupModel() const { return *fSharingModel; }
  TSharingTreeModel& SubArrayModel() const { return *fSubArrayModel; }
  TMultiEditTreeView* SharingGroupTree() const { return fSharingTree; }
  TMultiEditTreeView* SubArrayTree() const { return fSubArrayTree; }
  QTabWidget* PageControl() const { return fPages; }
  QLineEdit* MixedOrient1Edit() const { return fMixed1Edit; }
  QLineEdit* MixedOrient2Edit() const { return fMixed2Edit; }
  QSlider* MixNStringOrientTrackB() const { return fMixTrack; }
  QPushButton* MixedOrientSet50PCBtn() const { return fSet50Btn; }
  QToolButton* MixedOrient1UpButton() const { return fMixed1Up; }
  QWidget* PNomSharingTab() const { return fPNomTab; }
  QWidget* OrientSharingTab() const { return fOrientTab; }
  QWidget* MixedOrientSharingTab() const { return fMixedTab; }
  QWidget* SuppressSecInputTab() const { return fSuppressTab; }
  TMixedInvDistribPlot* MixedInvDistribPlot() const { return fMixedPlot.get(); }
  // The message OK gave when it refused to close (empty when it closed or was not pressed).
  const QString& LastRefusal() const { return fLastRefusal; }

  // The page refresh, the bindings shown again and the circuit brought up to date.
  void RefreshAll();
  // The trees drawn again from the array (both fully expanded) and the actions' states.
  void RebuildTrees();
  void UpdateSharingGroupActions();
  // A running in-place edit of aTree's cells ended without writing its text.
  static void CancelTreeEdit(QTreeView* aTree);
  void ShowAutoActionState(bool aOn);

  // The actions of the configuration tree, on its current selection.
  void OnAdd();
  void OnDelete();
  void OnMove(bool aUp);
  void OnEqualize();
  void OnResetPnom();
  void OnAutoPnom();
  void OnSet50PC();

  QAction* AddAction() const { return fAddAction; }
  QAction* DeleteAction() const { return fDeleteAction; }
  QAction* MoveUpAction() const { return fMoveUpAction; }
  QAction* MoveDownAction() const { return fMoveDownAction; }
  QAction* EqualizeAction() const { return fEqAction; }
  QAction* ResetAction() const { return fResetAction; }
  QAction* AutoAction() const { return fAutoAction; }
  QPushButton* CircuitBtn() const { return fCircuitBtn; }
  // The single-line diagram window was open when the dialog was made (it then stays usable over the dialog).
  bool CircuitWasOpen() const { return fCircuitWasOpen; }
  // The one-shot timer a resize on the mixed orientation page started (null when none is pending).
  QTimer* ResizePlotTimer() const { return fResizePlotTimer; }
  void OnResizePlotTimer();
  QLabel* WarningLabel() const { return fWarningLabel; }

 protected:
  void OnExecute() override;
  // Nothing of the bindings is given back: the variant comes back whole, and the dialog then drops what it built
  // over the edited one.
  void RevertModel() override {}
  void ModelGivenBack() override;
  int CanClose() override;
  void SetTextLanguage() override;
  void keyPressEvent(QKeyEvent* aEvent) override;
  void showEvent(QShowEvent* aEvent) override;
  void resizeEvent(QResizeEvent* aEvent) override;

 private:
  // After the framework's own ready step (queued behind it): a diagram window open before is made usable again.
  void OnFormReady();
  void BuildPNomPage();
  void BuildOrientPage();
  void BuildMixedPage();
  void BuildSuppressPage();
  void DefVarPnomSharing();
  void DefVarOrientPnomSharing();
  void DefVarMixedOrientSharing();
  void DefVarSuppressSecInput();
  void StoreVarPnomSharing();
  void StoreVarOrientPnomSharing();
  void StoreVarMixedOrientSharing();
  void StoreVarSuppressSecInput();
  void UpdateCircuit();
  // The inverter types and configurations of the configuration tree's selection.
  std::vector<int> SelectedTypes() const;
  std::vector<QModelIndex> SelectedNodes() const;
  tErrorRec SharingCheck() const;
  tErrorRec OrientCheck() const;
  int StringsM() const;

  TVCalcul& fVariant;
  int fNoSubArray;
  TCircuitBuilder* fCircuitBuilder;
  bool fCircuitWasOpen = false;
  QTimer* fResizePlotTimer = nullptr;
  // The variant as it came, copied when the dialog is made (before the pages are bound): Cancel gives it back.
  const TWholeCopy<TVCalcul>* fVariantCopy = nullptr;
  std::unique_ptr<TSharingTreeController> fController;
  std::unique_ptr<TMixedInvDistribPlot> fMixedPlot;
  std::string fNomFInverterIN;
  int fNoOrient1 = 0, fNoOrient2 = 0;
  int fNStrOrient1 = 1, fNStrOrient2 = 1, fNStrOrient2Dlg = 0;
  bool fInRefresh = false;
  QString fLastRefusal;

  QLabel* fInfoGen[3] = {nullptr, nullptr, nullptr};
  QTabWidget* fPages = nullptr;
  QWidget* fPNomTab = nullptr;
  QWidget* fOrientTab = nullptr;
  QWidget* fMixedTab = nullptr;
  QWidget* fSuppressTab = nullptr;
  QPushButton* fCircuitBtn = nullptr;
  // Power sharing page.
  QLabel* fInfoPowerSharing = nullptr;
  QCheckBox* fPowerSharingUse = nullptr;
  QLabel* fWarningLabel = nullptr;
  QWidget* fPNomPanel = nullptr;
  QGroupBox* fConfigGroup = nullptr;
  QGroupBox* fListGroup = nullptr;
  TMultiEditTreeView* fSharingTree = nullptr;
  TMultiEditTreeView* fSubArrayTree = nullptr;
  TSharingTreeModel* fSharingModel = nullptr;
  TSharingTreeModel* fSubArrayModel = nullptr;
  QAction* fExpandAction = nullptr;
  QAction* fCollapseAction = nullptr;
  QAction* fAddAction = nullptr;
  QAction* fDeleteAction = nullptr;
  QAction* fMoveUpAction = nullptr;
  QAction* fMoveDownAction = nullptr;
  QAction* fEqAction = nullptr;
  QAction* fResetAction = nullptr;
  QAction* fAutoAction = nullptr;
  QAction* fListExpandAction = nullptr;
  QAction* fListCollapseAction = nullptr;
  // Multi-orientation page.
  QLabel* fOrientInfo1 = nullptr;
  QLabel* fOrientInfo2 = nullptr;
  QCheckBox* fOrientUse = nullptr;
  QLabel* fOrientWarning = nullptr;
  QGroupBox* fOrientGroup = nullptr;
  QLabel* fOrientInvName = nullptr;
  QWidget* fOrientRows = nullptr;
  // Mixed orientation page.
  TPVModelImage* fMixedImage = nullptr;
  QLabel* fMixed1Desc = nullptr;
  QLabel* fMixed2Desc = nullptr;
  QLineEdit* fMixed1Edit = nullptr;
  QLineEdit* fMixed2Edit = nullptr;
  QToolButton* fMixed1Up = nullptr;
  QToolButton* fMixed1Down = nullptr;
  QToolButton* fMixed2Up = nullptr;
  QToolButton* fMixed2Down = nullptr;
  QSlider* fMixTrack = nullptr;
  QGroupBox* fMixedMultiGroup = nullptr;
  QGroupBox* fMixedOneGroup = nullptr;
  QLabel* fMixedOneInfo1 = nullptr;
  QLabel* fMixedOneInfo2 = nullptr;
  QRadioButton* fOneInvRadio = nullptr;
  QRadioButton* fAllInvRadio = nullptr;
  QLabel* fMixedInverterV = nullptr;
  QLabel* fMixedSubArrayV = nullptr;
  QGroupBox* fDistribGroup = nullptr;
  QLabel* fMix1Label = nullptr;
  QLabel* fMix2Label = nullptr;
  QLabel* fMix1VLabel = nullptr;
  QLabel* fMix2VLabel = nullptr;
  QPushButton* fSet50Btn = nullptr;
  // Secondary input page.
  QGroupBox* fUnbalGroup = nullptr;
  QLabel* fUnbalInverterV = nullptr;
  QLabel* fUnbalSubArrayV = nullptr;
  QLabel* fInfoUnbal = nullptr;
  QCheckBox* fSecondaryNotUsed = nullptr;
};

}  // namespace tarvik::ui
