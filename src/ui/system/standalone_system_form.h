#pragma once
// A stand-alone system: a PV array charging a battery pack through controllers, a back-up generator beside. The
// dialog pre-sizes the system from the user's needs (accepted loss-of-load probability, autonomy, battery voltage:
// a suggested capacity and PV power), and defines the battery pack (battery, counts, state of wear, temperature),
// the selected sub-array (planned power or area, module, controller or universal controller and its mode, counts)
// and the back-up generator. The counts keep defaults computed by the shared stand-alone sizing
// (tools/presizing/standalone_sizing.h), ticked in their default boxes.
//
// The variant's array and system are edited in place; opening makes the system a stand-alone one and reads the
// components it names that are not loaded yet.
//   OK      keeps them, with the pre-sizing conditions; the variant is flagged as edited only when the array or the
//           system differ from what they were at opening.
//   Cancel  (Escape, the close box) gives back the array and the system whole as they were at opening, changes
//           made in the component dialogs opened from here included (files saved there stay saved).
//   Help    the dialog's topic (kStandaloneHelpTopic); the pre-sizing's help buttons their own topics.
//
// The battery, the module, the controller and the generator are chosen in the program's shared lists (their
// makers, filters and last choice carry over to the next dialog): the batteries filtered by technology and sorted
// by voltage, capacity or maker, the controllers by the battery's technology; the "Generic" maker of the
// controllers is the universal controller.
#include <functional>
#include <memory>
#include <set>
#include <string>

#include "tools/presizing/standalone_sizing.h"
#include "ui/system/system_form_base.h"
#include "util/core/error_rec.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTreeWidget;

namespace tarvik {
class TDimensIsole;
class TListeComposants;
class TMainArray;
class TObjPV;
class TSubArray;
class TSysteme;
class TSAController;
class TVCalcul;
}  // namespace tarvik

namespace tarvik::ui {

inline constexpr int kStandaloneHelpTopic = 680, kStandaloneKeyHelpTopic = 24, kStandaloneVoltageHelpTopic = 614,
                     kStandaloneLOLHelpTopic = 613, kStandaloneAutonomyHelpTopic = 616,
                     kStandaloneControlHelpTopic = 444;
// The battery list's columns in pixels, the fifth taking the rest of the row; a row's sixth field, past them,
// is not drawn.
inline constexpr int kStandaloneBatteryColumns[] = {50, 67, 90, 115, 0};

inline constexpr int kSaLOLId = 501, kSaAutonomyId = 502, kSaVoltageId = 503, kSaNBattSerieId = 108,
                     kSaNBattParallId = 109, kSaSOWCyclesId = 111, kSaUnivVoltageId = 113, kSaUnivCapacityId = 114, kSaSOWStaticId = 112, kSaTempModeId = 121,
                     kSaTempRefId = 122, kSaNameId = 201, kSaPlannedPowerId = 205, kSaAreaId = 206,
                     kSaPlannedRadioId = 207, kSaAreaRadioId = 208, kSaModeDirectId = 221, kSaModeMPPTId = 222,
                     kSaModeDCDCId = 223, kSaUniversalId = 224, kSaNControllerId = 225, kSaNModSerieId = 226,
                     kSaNStringsId = 227, kSaOrientId = 202, kSaModelId = 230, kSaUsesGensetId = 301,
                     kSaGensetPowerId = 302;

// The pages, in their order.
enum tStandalonePage : int { spStorage = 0, spSubArray = 1, spBackUp = 2, spSchema = 3 };

class TGridComponentChoice;

class TSystemeBattForm : public TSystemDialogBase {
 public:
  TSystemeBattForm(QWidget* aParent, TVCalcul& bVariant);
  ~TSystemeBattForm() override;
  // Runs the dialog modally on the variant (which must hold a system and an array with a sub-array); its modal
  // result.
  // bChanged, when given, tells whether OK changed what the variant saves (Changed()).
  static int Execute(QWidget* aParent, TVCalcul& bVariant, bool* bChanged = nullptr);
  using TFormAnc::Execute;

  TSubArray& SubArray() { return *fSub; }
  const TStandaloneDefaults& Defaults() const { return fDefaults; }
  TDimensIsole& PreSizing() { return *fPreSizing; }
  QTabWidget* Pages() const { return fPages; }
  QLabel* PresizingLabel() const { return fPresizing; }
  QLabel* SummaryLabel() const { return fSummary; }
  QLabel* StorageLabel() const { return fStorageFigures; }
  QLabel* StorageWarning() const { return fStorageWarning; }
  QLabel* ArrayLabel() const { return fArrayFigures; }
  QLabel* ArrayCurrentsLabel() const { return fArrayCurrents; }
  QLabel* ModuleFigures() const { return fModuleFigures; }
  QLabel* SerieNeed() const { return fSerieNeed; }
  QLabel* StringsNeed() const { return fStringsNeed; }
  QLabel* OverloadLabel() const { return fOverload; }
  QLabel* BackUpLabel() const { return fBackUpFigures; }
  QLabel* BackUpWarning() const { return fBackUpWarning; }
  // The yearly production of the sub-array (kWh) the summary's daily PV energy is drawn from.
  double PreProdPV() const { return fPreProdPV; }
  // The sub-arrays as the grid dialog's tree lists them, kept in step though never shown: the dialog works on the
  // selected sub-array only.
  QTreeWidget* SubArrayTree() const { return fTree; }

 protected:
  void OnExecute() override;
  void SetTextLanguage() override;
  void ModelGivenBack() override;
  void RelinkControllersToBattery();
  int CanClose() override;
  void Refresh() override;
  void LogController(const char* aWhen) const;
  // A click on another page's tab first reads the page's controls back: a wrong one keeps the page.
  bool eventFilter(QObject* aWatched, QEvent* aEvent) override;
  // Once a key is used in the dialog, F1 opens the keyboard topic.
  void keyPressEvent(QKeyEvent* aEvent) override;

 private:
  void BuildStoragePage(QWidget* aPage);
  // The sub-array's page: its sizing and its module on the left, its controller and its array's counts on the
  // right, the grid dialog's hidden list of the sub-arrays.
  void BuildSubArrayPage(QWidget* aPage);
  // The name, the orientation seen, the planned power or area and Resize.
  QGroupBox* BuildSizingBox(QWidget* aPage);
  // The module's row, its file and the model used, its figures.
  QGroupBox* BuildModuleBox(QWidget* aPage);
  // The universal controller and its mode, the controller's row, the number of controllers.
  QGroupBox* BuildControllerBox(QWidget* aPage);
  // The modules in series and the strings, what the controller holds them to, the overload and the figures.
  QGroupBox* BuildArrayBox(QWidget* aPage);
  void BuildSubArrayTree(QWidget* aPage);
  void BuildBackUpPage(QWidget* aPage);
  // The refresh cycle: the pre-sizing, the summary, the page shown, then every binding shown.
  void ShowPresizing();
  void ShowSystemSummary();
  void ShowStoragePage();
  void ShowSubArrayPage();
  void ShowBackUpPage();
  void ShowSubArrayCaption();
  // The planned power's unit: kWp as typed, Wp once the pre-sizing's suggestion is put there.
  void ShowPlannedPowerUnit();
  // The plane's orientation of the sub-array: its kind, the orientation chosen on a multi-orientation plane, the
  // tilt and azimuth where the plane has fixed ones.
  void ShowOrientation();
  // The module's voltages and the modules the sizing takes, what the controller holds the counts to, and the
  // overload loss of a chosen converter.
  void ShowArrayNeeds(bool aValidModule, bool aUniversal);
  void FillSubArrayTree();
  void RefreshSelectedSubArrayNode();
  // Selects sub-array aNo of the array and moves the sub-array's bindings to its fields; the module list shows its
  // module, and a valid module gives it the power ratio its overload figures start from.
  void BindSubArray(int aNo);
  void OnControllerThresholds();
  void Adjust(uint32_t aOption);
  // The controller's operating mode from the sub-array's flags (universal) or from the controller's converter.
  int ModeOfController() const;
  void ApplyUniversalMode();
  // The universal controller of a mode (1 MPPT, 2 DC-DC, 3 direct coupling), read from the controller database.
  std::unique_ptr<TSAController> UniversalControllerOfList(int aMode);
  // The controller list the dialog shows (none before it is set up).
  TListeComposants* ControllerList() const;
  void SetupLists();
  void OnBatteryTechno(int aRow);
  void OnBatteryRow(int aRow);
  void OnModuleRow(int aRow);
  void OnControllerManufacturer(int aRow);
  void OnControllerRow(int aRow);
  void OnGensetRow(int aRow);
  // The controllers listed for the battery's technology.
  void FilterControllersByBattery();
  // The component's own dialog; its modal result.
  int OnOpen(TObjPV* aComponent, std::string& bFileName, TObjPV& aOwner);
  void OnMonthlyTemperatures();
  void OnLeaveStoragePage();

  std::unique_ptr<TDimensIsole> fPreSizing;
  std::unique_ptr<TGridComponentChoice> fGensets;
  tErrorRec fNeedsCheck;
  TStandaloneDefaults fDefaults;
  // The mode chosen for the universal controller: 1 MPPT, 2 DC-DC, 3 direct coupling (0: none).
  int fMode = 0;
  int fPageShown = spStorage;
  double fTRefVoc = -10, fTRefMin = 20, fTRefOper = 50, fTRefMax = 60;
  double fPreProdPV = 0;
  double fLoadNightRatio = 0;  // the needs' share of energy used at night (they are not edited here)
  bool fPlannedInWp = false;

  QLineEdit* fLOL = nullptr;
  QLineEdit* fAutonomy = nullptr;
  QLineEdit* fVoltage = nullptr;
  QLabel* fPresizing = nullptr;
  QLabel* fNeedsWarning = nullptr;
  QLabel* fSummary = nullptr;
  QTabWidget* fPages = nullptr;
  // Storage
  QComboBox* fBattTechno = nullptr;
  QButtonGroup* fBattSort = nullptr;
  QButtonGroup* fModSort = nullptr;
  QComboBox* fTempMode = nullptr;
  QLineEdit* fTempRef = nullptr;
  QPushButton* fMonthlyTemp = nullptr;
  QLabel* fStorageFigures = nullptr;
  QLabel* fBattCategory = nullptr;
  QLabel* fTempInfo = nullptr;
  QGroupBox* fUnivBox = nullptr;
  QLineEdit* fUnivVoltage = nullptr;
  QLineEdit* fUnivCapacity = nullptr;
  QLabel* fStorageWarning = nullptr;
  // Sub-array
  QLineEdit* fName = nullptr;
  QLabel* fModule = nullptr;
  QGroupBox* fModelGroup = nullptr;
  QButtonGroup* fModelChoice = nullptr;
  QLabel* fOrder = nullptr;
  QLabel* fFieldKind = nullptr;
  QComboBox* fOrient = nullptr;
  QLabel* fTilt = nullptr;
  QLabel* fAzim = nullptr;
  QTreeWidget* fTree = nullptr;
  QPushButton* fThresholds = nullptr;
  QGroupBox* fControllerBox = nullptr;
  QGroupBox* fModeBox = nullptr;
  QRadioButton* fModeRadio[3] = {};
  QCheckBox* fControllerDefault = nullptr;
  QLabel* fArrayCurrents = nullptr;
  QLabel* fModuleFigures = nullptr;
  QLabel* fSerieNeed = nullptr;
  QLabel* fStringsNeed = nullptr;
  QLabel* fOverload = nullptr;
  // Back-up
  QCheckBox* fUsesGenset = nullptr;
  TComponentRow fGensetRow;
  QLineEdit* fGensetPower = nullptr;
  QLabel* fBackUpFigures = nullptr;
  QLabel* fBackUpWarning = nullptr;
  QLabel* fUniversalInfo = nullptr;
};

}  // namespace tarvik::ui
