#pragma once
// The grid-connected system of a calculation variant: the sub-arrays of its PV array in a tree (added, copied,
// renamed, moved, deleted, cleared), and for the one selected its name and orientation, the presizing help
// (planned power or available area), its PV module, inverter and optional optimizer chosen in the program's
// shared component lists (inverters and optimizers coloured by their fitness), the counts of modules in series,
// strings and inverters with the ranges the sizing rules allow and their proposals (default boxes, Resize), the
// operating voltages, power ratio and overload loss graded by colour, the sub-array check and the array summary.
//
// The dialog edits the variant's own array in place; every accepted change is followed by the refresh cycle
// (StoreVariables), which recomputes every label, colour, proposal and warning from the model.
//   OK      runs the system check: a warning is told and the dialog closes; a fatal or blocking error asks
//           whether to close anyway (No keeps it open). The variant is flagged edited only when the array differs
//           from the one at opening.
//   Cancel  (Escape, the close box) gives back the array whole as it was at opening (a whole copy: sub-arrays are
//           added, deleted and moved outside the bindings). The dialog makes the variant's system a grid one
//           (the sheds bench opens it on a variant of no kind) and Cancel leaves it so; the notes typed in the summary window beside it are not part of the copy.
//   Help    opens the dialog's topic (kGridSystemHelpTopic).
// The single-line diagram button shows the one circuit window on this dialog's circuit builder; the window is
// told of every change of the array.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "project/array_checks/grid_system_sizing.h"
#include "ui/framework/form_anc.h"
#include "ui/framework/whole_copy.h"

class QAction;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSlider;
class QStandardItemModel;
class QToolBar;
class QTreeView;
class QVBoxLayout;

namespace tarvik {
class TCircuitBuilder;
class TGridInverter;
class TMainArray;
class TSubArray;
class TVCalcul;
}  // namespace tarvik

namespace tarvik::ui {

class TGridComponentChoice;
class TTransferControl;
class TTransferControlEdit;

// The optimizer list's sort option bit: the module has four sub-modules.
inline constexpr int kOptimizerListFourSubModules = 0x80;
inline constexpr int kGridSystemHelpTopic = 655;

// Ids of the dialog's bindings.
inline constexpr int kGsPlannedPowerId = 101;
inline constexpr int kGsAvailableAreaId = 102;
inline constexpr int kGsPresizingModeId = 103;
inline constexpr int kGsNameId = 105;
inline constexpr int kGsOrientId = 106;
inline constexpr int kGsMixTrackId = 107;
inline constexpr int kGsSandiaModelId = 115;
inline constexpr int kGsUseOptimizerId = 117;
inline constexpr int kGsModuleFilterId = 118;
inline constexpr int kGsNInverterId = 124;
inline constexpr int kGsF50HzId = 125;
inline constexpr int kGsF60HzId = 126;
inline constexpr int kGsMultiMPPTId = 127;
inline constexpr int kGsUnbalancedInputId = 128;
inline constexpr int kGsNSlaveId = 131;
inline constexpr int kGsOptINSerieId = 141;
inline constexpr int kGsOptINParallId = 142;
inline constexpr int kGsNOptSerieId = 143;
inline constexpr int kGsNOptParallId = 144;
inline constexpr int kGsDualOptNoId = 146;
inline constexpr int kGsDualParallId = 147;
inline constexpr int kGsDualSerieAId = 148;
inline constexpr int kGsDualSerieBId = 149;
inline constexpr int kGsNModSerieId = 151;
inline constexpr int kGsNModParallId = 152;
inline constexpr int kGsInitDegradId = 153;
inline constexpr int kGsDesignIrradId = 161;
inline constexpr int kGsMixed1Id = 1071;
inline constexpr int kGsMixed2Id = 1072;

// The topics of the dialog's small help buttons.
inline constexpr int kGsSubArrayListHelpTopic = 651;
inline constexpr int kGsShowSizingHelpTopic = 654;
inline constexpr int kGsMasterSlaveHelpTopic = 656;
inline constexpr int kGsOptimizerHelpTopic = 657;
inline constexpr int kGsArraySizingHelpTopic = 670;
inline constexpr int kGsInitDegradHelpTopic = 671;
inline constexpr int kGsPowerSharingHelpTopic = 673;

class TSystemegridForm : public TFormAnc {
 public:
  TSystemegridForm(QWidget* aParent, TVCalcul& aVariant);
  ~TSystemegridForm() override;

  // The refresh cycle: every dependent value, label, colour, proposal and warning from the model, then every
  // binding shows its variable.
  void StoreVariables();
  // Makes sub-array aNo (1-based) the one edited.
  void BindSubArray(int aNo);
  // aRAZ: the selected sub-array's presizing (planned power or area) switched off. Whenever neither is on,
  // NoSizingRadioB shows ticked (without its handler).
  void UpdateSizingRadioB(bool aRAZ);
  TSubArray* SelectedSubArray() const { return fSub; }
  const TGridSizingDefaults& Defaults() const { return fDefaults; }
  // Whether OK changed the array (the variant then flagged edited).
  bool Changed() const { return fChanged; }

  // For tests and screenshots.
  QTreeView* Tree() const { return fTree; }
  QStandardItemModel* TreeModel() const { return fTreeModel; }
  QAction* AddAction() const { return fAddAct; }
  QAction* CopyAction() const { return fCopyAct; }
  QAction* DeleteAction() const { return fDeleteAct; }
  QAction* ClearAction() const { return fClearAct; }
  QAction* MoveUpAction() const { return fMoveUpAct; }
  QAction* MoveDownAction() const { return fMoveDownAct; }
  QLabel* WarningLabel() const { return fWarning; }
  QLabel* OverloadLabel() const { return fOverloadV; }
  QLabel* SeriesRangeLabel() const { return fSeriesRange; }
  QLabel* StringsRangeLabel() const { return fStringsRange; }
  QLabel* SummaryModulesLabel() const { return fTotModules; }
  QLabel* SummaryPowerLabel() const { return fTotPower; }
  QComboBox* ModuleCombo() const { return fModuleCombo; }
  QComboBox* ModuleAvailCombo() const { return fModAvail; }
  QComboBox* InverterAvailCombo() const { return fInvAvail; }
  QComboBox* InverterCombo() const { return fInverterCombo; }
  QComboBox* OptimizerCombo() const { return fOptimizerCombo; }
  TGridComponentChoice* InverterChoice() const { return fInverters.get(); }
  TGridComponentChoice* ModuleChoice() const { return fModules.get(); }
  QPushButton* OverviewButton() const { return fOverviewBtn; }
  QPushButton* ResizeButton() const { return fResizeBtn; }
  QPushButton* CircuitButton() const { return fCircuitBtn; }
  QPushButton* StringsConfigButton() const { return fStringsConfigBtn; }
  QPushButton* ModuleOpenButton() const { return fModuleOpen; }
  QPushButton* PowerSharingButton() const { return fPowerSharingBtn; }
  QPushButton* BifacialButton() const { return fBifacialBtn; }
  QLabel* PowerSharingLabel() const { return fPowerSharingLabel; }
  QLabel* OptimizerInfoLabel() const { return fOptimizerInfo; }
  QRadioButton* MainInputRadio() const { return fMainInput; }
  QRadioButton* SecondInputRadio() const { return fSecondInput; }
  QLineEdit* SlaveEdit() const { return fNSlave; }
  QGroupBox* ModelGroup() const { return fModelGroup; }
  QLabel* BiPolarInputsLabel() const { return fBiPolarInputs; }
  QLabel* OptINSerieLimitLabel() const { return fOptINSerieLim; }
  QLabel* DualSerieALimitLabel() const { return fDualALim; }
  QPushButton* PowerSharingErrorHelpButton() const { return fPowerSharErrHelp; }
  TGridComponentChoice* OptimizerChoice() const { return fOptimizers.get(); }
  int RefreshCount() const { return fRefreshCount; }

 protected:
  void OnExecute() override;
  void SetTextLanguage() override;
  // The whole copy of the array gives everything back; the bindings are those of a sub-array the copy replaced.
  // Cancel, Escape and the close box: the sizing window goes with the dialog's edits.
  void RevertModel() override { CloseSizingWindow(); }
  // The array given back: its unbalanced inverters' inputs get their converters again, as after OK.
  void ModelGivenBack() override;
  static void CloseSizingWindow();
  int CanClose() override;
  bool eventFilter(QObject* aWatched, QEvent* aEvent) override;

 private:
  TMainArray& Array() const;
  // The window's parts, in the order the constructor lays them (that of the keyboard's focus too).
  // The sub-arrays' list and the bar of its tools.
  QGroupBox* BuildSubArrayList();
  // The selected sub-array's name, orientation and mixed strings; its sizing help (planned power or area).
  QGroupBox* BuildNameOrientGroup();
  QGroupBox* BuildPresizingGroup();
  // The module and its optimizer; the inverter, its number, power sharing, multi-MPPT and inputs.
  QGroupBox* BuildModuleGroup();
  QGroupBox* BuildInverterGroup();
  // The counts of modules and optimizers with their default boxes and ranges (its grid, which the array's figures
  // fill on after the design's panels are made).
  QGridLayout* BuildSizingGroup();
  // The design's panels: the strings' voltages, the optimizers' outputs by their kind, the currents and powers.
  void BuildDesignGroup();
  // The array's modules, area, current and power under the counts; the optimizers' strings' figures.
  void AddSizingFigures(QGridLayout* aGrid);
  // The whole array's figures.
  QGroupBox* BuildSummaryGroup();
  // OK, Cancel, Help and the windows opened from here.
  void AddButtons(QVBoxLayout* aRoot);
  // The makers', availabilities' and products' lists and the components' Open buttons.
  void ConnectComponentChoices();
  // The bindings, in their order: the sizing help, the name, the orientation and the mixed strings; the
  // optimizer, the module filter, the inverters; the counts of modules and optimizers; the optimizers' inputs.
  void BindSizingAndOrientation();
  void BindComponentChoices();
  void BindCounts();
  void BindOptimizerInputs();
  void BuildTree();
  void FillOrientCombo();
  void FillTree();
  void UpdateNode(int aNo);
  void OnTreeClicked(int aNo);
  void OnAdd(bool aCopySelected);
  void OnDelete();
  void OnClear();
  void ForgetVendorChecks();
  void OnMove(int aDir);
  void OnRename();
  void OnModuleChosen(int aRow, bool aUser = true);
  void OnModuleAvailability(int aRow);
  void OnInverterChosen(int aRow, bool aUser = true);
  void OnOptimizerChosen(int aRow);
  // Element aNo of the list made the sub-array's component, with what follows from it (aUser: chosen by the
  // user, not proposed by another choice). False when nothing changed.
  bool TakeModule(int aNo, bool aUser);
  bool TakeInverter(int aNo, bool aUser);
  // Inverter aNo of the list loaded into the sub-array (its file name and date copied); nullptr when it cannot be
  // read.
  TGridInverter* LoadInverter(int aNo);
  // Each figure's caption shown with its value.
  void ShowInfoCaptions();
  bool TakeOptimizer(int aNo, bool aUser);
  void ProcessRequests(const TSizingRequests& aRequests);
  // The Huawei strings and MPPT inputs kept together; the vendors' lists of the array rebuilt on request.
  void StoreVendorLists(QWidget* aSender);
  // The inverters' AC power the sub-array takes, on its label.
  void ShowInverterPower();
  void OnClickNOptParallDefault();
  void OnResize();
  void OnOverview();
  void OnStringsConfig();
  void OnBifacial();
  void OnOpenModule();
  void OnOpenInverter();
  // The optimizer's dialog on its main page (1) or on its input modules (2).
  void OnOpenOptimizer(int aPage = 1);
  void OnPowerSharing();
  // The shared module, inverter and optimizer lists set up on the sub-array; aLogStep told after each.
  void SetupLists(const std::function<void(const char*)>& aLogStep);
  void RefreshInverterColours();
  void RefreshOptimizerColours();
  // The optimizer list set up on the sub-array's optimizer, told whether the module has four sub-modules.
  void SetupOptimizerList();
  void StoreModuleGroup();
  void StoreInverterGroup();
  // The power-sharing button (shown when the sub-array allows a sharing, its picture the array's sharing state)
  // and the state's text.
  void StorePowerSharing();
  void StoreSizingGroup();
  void StoreDesignGroup();
  // Strings of optimizers: their power ratio and overload loss, their modules and area.
  void StoreOptimizerStringTotals();
  void StoreSummary();
  void StoreWarning();
  void UpdatePresizingEdits();
  // The refresh cycle after a change by the user through aSender.
  void AfterChange(QWidget* aSender);
  // The circuit follows the array: the circuit window (when open) hears what changed; the diagram button is
  // enabled while the circuit can be built.
  void UpdateCircuitState();
  void OnCircuit();
  // A small "?" button beside what it explains, opening the topic aTopic gives at the time of the click.
  QPushButton* HelpButton(QWidget* aParent, const char* aName, std::function<int()> aTopic);
  // The optimizer inputs: modules in series and in parallel at each input, or for dual-input string optimizers
  // the optimizer of the string shown with its two inputs; each beside the most the optimizer takes.
  void StoreOptimizerInputs(bool aModules);
  // The key of the design group's title: the array's design, or with which optimizers.
  const char* DesignTitleKey() const;
  // The caption key of the inverters' count: the MPPT inputs of a multi-MPPT or Huawei sub-array, else inverters.
  const char* NInverterKey() const;

  TVCalcul& fVariant;
  TSubArray* fSub = nullptr;
  TGridSizingDefaults fDefaults;
  bool fChanged = false;
  bool fGlobPOpt = false;  // design currents at the highest plane irradiance of the meteo, else at STC
  int fFreqChoice = 3;
  std::string fLastOptimizerManuf, fLastOptimizerModel;  // offered again when optimizers are switched back on
  int fRefreshCount = 0;
  // Requests to rebuild the Huawei strings and inverters, to fill the SolarEdge inverters' inputs, to adjust
  // the sub-arrays to them and to share out the AC power, carried out by the next refresh.
  bool fHWFillStrings = false, fHWFillInverters = false;
  bool fSEFillInputs = false, fSEAdjustInverters = false, fSEDispatch = false;
  bool fInRefresh = false;
  std::unique_ptr<TGridComponentChoice> fModules, fInverters, fOptimizers;
  const TWholeCopy<TMainArray>* fArrayCopy = nullptr;
  std::unique_ptr<TCircuitBuilder> fCircuitBuilder;
  TTransferControl *fNInverterCtrl = nullptr, *fNModSerieCtrl = nullptr, *fNModParallCtrl = nullptr,
                   *fNOptSerieCtrl = nullptr, *fNOptParallCtrl = nullptr, *fInitDegradCtrl = nullptr;

  QTreeView* fTree = nullptr;
  QStandardItemModel* fTreeModel = nullptr;
  QToolBar* fTreeBar = nullptr;
  QAction *fAddAct = nullptr, *fCopyAct = nullptr, *fRenameAct = nullptr, *fMoveDownAct = nullptr,
          *fMoveUpAct = nullptr, *fDeleteAct = nullptr, *fClearAct = nullptr;
  QLineEdit *fName = nullptr, *fPlannedPower = nullptr, *fArea = nullptr;
  QComboBox* fOrient = nullptr;
  QLabel *fTiltV = nullptr, *fAzimV = nullptr, *fFieldKindV = nullptr, *fOrderV = nullptr, *fOrderLabel = nullptr;
  QLineEdit *fMixed1 = nullptr, *fMixed2 = nullptr;
  TTransferControlEdit *fMixed1Ctrl = nullptr, *fMixed2Ctrl = nullptr;
  QSlider* fMixTrack = nullptr;
  QLabel *fMixLabel1 = nullptr, *fMixLabel2 = nullptr;
  QButtonGroup* fPresizing = nullptr;
  QRadioButton *fNoSizing = nullptr, *fByPower = nullptr, *fByArea = nullptr;
  QLabel* fModVOper = nullptr;
  QLabel* fShouldBe = nullptr;
  // The captions of the optimizer's and string's figures, beside the values they go with.
  std::vector<QLabel*> fInfoCaptions, fInfoValues;
  QPushButton* fResizeBtn = nullptr;
  QLabel* fModNeeded = nullptr;
  QComboBox *fModFilter = nullptr, *fModManuf = nullptr, *fModAvail = nullptr, *fModuleCombo = nullptr;
  QPushButton* fModuleOpen = nullptr;
  QLabel *fModVmpp = nullptr, *fModVoc = nullptr, *fModWarning = nullptr;
  QLabel *fConcentrating = nullptr, *fACModule = nullptr, *fBifacialModule = nullptr;
  QCheckBox* fUseOptimizer = nullptr;
  QComboBox *fOptManuf = nullptr, *fOptimizerCombo = nullptr;
  QCheckBox *fF50 = nullptr, *fF60 = nullptr, *fMultiMPPT = nullptr;
  QComboBox *fInvManuf = nullptr, *fInvAvail = nullptr, *fInverterCombo = nullptr;
  QPushButton* fInverterOpen = nullptr;
  QLabel *fInvInfo = nullptr, *fInvVoltages = nullptr, *fInvPower = nullptr, *fInvKind = nullptr;
  QLineEdit* fNInverter = nullptr;
  QLineEdit* fNSlave = nullptr;
  QLabel *fNSlaveLabel = nullptr, *fPowerSharingLabel = nullptr;
  QCheckBox* fNInverterDef = nullptr;
  QLabel* fNInverterLabel = nullptr;
  QGroupBox* fSizingGroup = nullptr;
  QLineEdit *fNModSerie = nullptr, *fNModParall = nullptr, *fInitDegrad = nullptr;
  QCheckBox *fNModSerieDef = nullptr, *fNModParallDef = nullptr, *fInitDegradDef = nullptr;
  QLabel *fSeriesRange = nullptr, *fStringsRange = nullptr;
  QLineEdit *fNOptSerie = nullptr, *fNOptParall = nullptr;
  QCheckBox *fNOptSerieDef = nullptr, *fNOptParallDef = nullptr;
  QGroupBox* fDesignGroup = nullptr;
  QLabel *fVmppHot = nullptr, *fVmppCold = nullptr, *fVocCold = nullptr;
  QLabel *fImpp = nullptr, *fIsc = nullptr, *fPowerOper = nullptr, *fIrrad = nullptr;
  QButtonGroup* fIrradChoice = nullptr;
  QLabel *fPNomRatioV = nullptr, *fOverloadV = nullptr, *fArrayPower = nullptr, *fArrayArea = nullptr,
         *fArrayModules = nullptr;
  // The strings of two orientations are shared out on the slider (set by the orientation group).
  bool fMixSliderShown = false;
  QLabel *fVmppHotCap = nullptr, *fVmppColdCap = nullptr, *fVocColdCap = nullptr, *fImppCap = nullptr,
         *fIscCap = nullptr, *fPowerOperCap = nullptr, *fArrayIscSTC = nullptr, *fImppU = nullptr, *fIscU = nullptr;
  // The design group's panel by the optimizers: the string's own voltages, or the output side of AMPT, Tigo /
  // Sungrow or Huawei optimizer strings, or SolarEdge's reference power; and their sizing window button.
  QWidget* fArrayOperPanel = nullptr;
  QGroupBox *fAmptGroup = nullptr, *fTigoGroup = nullptr, *fHuaweiGroup = nullptr, *fSERefGroup = nullptr;
  QLabel *fAmptRange = nullptr, *fAmptVMax = nullptr;
  QLabel *fTigoVmppCap = nullptr, *fTigoVmpp = nullptr, *fTigoVMaxCap = nullptr, *fTigoVMax = nullptr,
         *fTigoImppCap = nullptr, *fTigoImpp = nullptr;
  QLabel *fHuaweiModules = nullptr, *fHuaweiOutput = nullptr, *fHuaweiVmppModCap = nullptr, *fHuaweiVmppMod = nullptr,
         *fHuaweiImppModCap = nullptr, *fHuaweiImppMod = nullptr, *fHuaweiVmppOutCap = nullptr,
         *fHuaweiVmppOut = nullptr, *fHuaweiImppOutCap = nullptr, *fHuaweiImppOut = nullptr;
  QLabel *fSEMaxPowerRef = nullptr, *fSEMaxPowerRefInfo = nullptr;
  QPushButton* fOptSizingBtn = nullptr;
  // Strings of optimizers: their power ratio, overload loss, modules and area.
  QLabel *fSEPNomRatio = nullptr, *fSEOverload = nullptr, *fSENbModTot = nullptr, *fSEArea = nullptr;
  std::vector<QLabel*> fSEPairCaptions;
  QLabel *fTotModules = nullptr, *fTotInverters = nullptr, *fTotPower = nullptr, *fTotAC = nullptr,
         *fTotArea = nullptr, *fTotRatio = nullptr, *fGridLimRatio = nullptr;
  QLabel *fWarning = nullptr, *fWarning2 = nullptr;
  QPushButton* fStringsConfigBtn = nullptr;
  QPushButton *fOptimizerOpen = nullptr, *fPowerSharingBtn = nullptr, *fOptInputDetails = nullptr;
  QLabel* fOptimizerInfo = nullptr;
  // Inverters with two unbalanced inputs: which input the sub-array takes.
  QWidget* fInputFrame = nullptr;
  QButtonGroup* fInputChoice = nullptr;
  QRadioButton *fMainInput = nullptr, *fSecondInput = nullptr;
  QLabel* fSecondaryUnused = nullptr;
  QPushButton *fOverviewBtn = nullptr, *fCircuitBtn = nullptr, *fBifacialBtn = nullptr, *fShowSizingBtn = nullptr;
  // The module's model, for modules that bring the Sandia model besides the standard one.
  QGroupBox* fModelGroup = nullptr;
  QButtonGroup* fModelChoice = nullptr;
  // Inverters with bipolar inputs: their voltages are given from the middle point.
  QLabel *fBiPolarInputs = nullptr, *fBiPolarPM = nullptr;
  QLineEdit *fOptINSerie = nullptr, *fOptINParall = nullptr;
  QLabel *fOptINSerieLim = nullptr, *fOptINParallLim = nullptr;
  QComboBox* fDualNo = nullptr;
  QLineEdit *fDualA = nullptr, *fDualB = nullptr, *fDualParall = nullptr;
  QLabel *fDualALim = nullptr, *fDualBLim = nullptr, *fDualParallLim = nullptr;
  // With optimizers: the ranges of the optimizers in series and of the strings; what one optimizer takes (power,
  // current, voltage; a dual-input one's power and its ratio to the optimizer's); one string's modules and power.
  QLabel *fNOptSerieLim = nullptr, *fNOptParallLim = nullptr;
  QLabel *fOptPower = nullptr, *fOptIsc = nullptr, *fOptVmp = nullptr, *fDualTotal = nullptr, *fDualRatio = nullptr;
  QLabel *fStringPower = nullptr, *fStringPart = nullptr;
  QPushButton *fInitDegradHelp = nullptr, *fPowerSharingHelp = nullptr, *fMultiMPPTHelp = nullptr,
              *fMasterSlaveHelp = nullptr, *fStringsConfigHelp = nullptr, *fVendorOptHelp = nullptr,
              *fOptimizerHelp = nullptr;
  // A power-sharing configuration in error takes the warning line; its help is the error's.
  QPushButton* fPowerSharErrHelp = nullptr;
  int fPowerSharingErrorTopic = 0;
};

}  // namespace tarvik::ui
