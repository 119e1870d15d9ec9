#pragma once
// A pumping system: a PV array driving pumps through a pump controller, from a well, a lake or a cistern into a
// tank or a pressurised circuit. The dialog shows the pre-sizing suggestions from the water needs (accepted
// missing water, autonomy: tank, pump and PV powers, heads), defines the pump and the numbers of pumps in series
// and in parallel, the sub-array's planned power, module and counts, and opens the pump controller. The counts
// keep defaults computed by the shared pumping sizing (tools/presizing/pumping_sizing.h), ticked in their
// default boxes.
//
// The variant's array and system are edited in place; opening makes the system a pumping one and reads the
// components it names that are not loaded yet.
//   OK      keeps them, with the pre-sizing conditions; the variant is flagged as edited only when the array or the
//           system differ from what they were once opening had prepared them.
//   Cancel  (Escape, the close box) gives back the array and the system whole as they were at opening, changes
//           made in the component dialogs opened from here included (files saved there stay saved).
//   Help    the dialog's topic (kPumpingHelpTopic); the pumps' and the sizing's help buttons their own topics.
//
// The pump and the module are chosen in the program's shared lists (their makers, availability and last choice
// carry over to the next dialog), coloured by how they fit: the pumps by their head range against the system's
// heads, the modules by their voltage against the pump's. The control modes are coloured by how they fit the
// pump. The "Units for this project" box sets the display units, which OK gives the water needs; the hydraulic
// energy tool turns a flow and a head into a hydraulic power and a power back into a flow. The I/V matching
// button draws the array's and the pumps' curves with their operating points in the shared plot window.
// No battery-buffered mode is offered: the battery page stays hidden, its battery list and counts only keep the
// buffer a variant may hold, with the counts' proposals for the pumps' voltage and current.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tools/presizing/pumping_sizing.h"
#include "ui/system/system_form_base.h"
#include "util/text/units.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace tarvik {
class TDimensPump;
class TMainArray;
class TObjPV;
class TSubArray;
class TSysteme;
class TVCalcul;
}  // namespace tarvik

namespace tarvik::ui {

// The pump controllers' list in columns of these pixels.
inline constexpr int kPumpingControllerColumns[] = {60, 128, 180, 120, 100};
inline constexpr int kPumpingHelpTopic = 550, kPumpingSizingHelpTopic = 554, kPumpingPumpsHelpTopic = 567,
                     kPumpingControlHelpTopic = 583;
inline constexpr int kPmpMissingId = 101, kPmpAutonomyId = 102, kPmpNSerieId = 108, kPmpNParallId = 109,
                     kPmpFlowUnitId = 112, kPmpHeadUnitId = 113, kPmpPowerUnitId = 114, kPmpEnergyUnitId = 115,
                     kPmpToolFlowId = 116, kPmpToolHeadId = 117, kPmpToolPowerId = 118, kPmpPlannedPowerId = 201,
                     kPmpAreaId = 202, kPmpPlannedRadioId = 203, kPmpAreaRadioId = 204, kPmpNModSerieId = 216,
                     kPmpNStringsId = 217, kPmpNControllerId = 224, kPmpUniversalId = 222,
                     kPmpNBattSerieId = 301, kPmpNBattParallId = 302;

// The battery page is never shown (see above).
enum tPumpingPage : int { ppPump = 0, ppSubArray = 1, ppBattery = 2 };
// The upper pages: the water needs and the summary pages are kept hidden, the suggestions shown.
enum tPumpingInfoPage : int { ipWaterNeeds = 0, ipPresizing = 1, ipSummary = 2 };

class TGridComponentChoice;

class TSystemPumpingForm : public TSystemDialogBase {
 public:
  TSystemPumpingForm(QWidget* aParent, TVCalcul& bVariant);
  ~TSystemPumpingForm() override;
  // bChanged, when given, tells whether OK changed what the variant saves (Changed()).
  static int Execute(QWidget* aParent, TVCalcul& bVariant, bool* bChanged = nullptr);
  using TFormAnc::Execute;

  const TPumpingDefaults& Defaults() const { return fDefaults; }
  TDimensPump& PreSizing() { return *fPreSizing; }
  QTabWidget* Pages() const { return fPages; }
  QLabel* PresizingLabel() const { return fPresizing; }
  QLabel* PumpLabel() const { return fPumpFigures; }
  QGroupBox* PumpsPackBox() const { return fPackBox; }
  QLabel* PumpsPackLabel() const { return fPackFigures; }
  QLabel* PumpWarning() const { return fPumpWarning; }
  QComboBox* ControlModeCombo() const { return fMode; }
  QComboBox* PumpCombo() const { return fPumpRow.Product; }
  QComboBox* ModuleCombo() const { return fModuleRow.Product; }
  QComboBox* ControllerCombo() const { return fControllerRow.Product; }
  // The battery buffer's proposals (batteries in series and in parallel for the pumps), made at opening and after
  // each control mode applied; the buffered modes are not offered, so nothing shows them.
  const TBatteryBufferDefaults& BatteryBufferDefaults() const { return fBatteryDefaults; }
  QTabWidget* InfoPages() const { return fInfoPages; }
  TGridComponentChoice* PumpChoice() const { return fPumps.get(); }
  // The mode applied to the sub-array's controller.
  int AppliedMode() const { return fModeApplied; }
  // The pre-sizing's last remark (a requirement that cannot be met), not shown.
  const std::string& SizingRemark() const { return fSizingRemark; }

 protected:
  void OnExecute() override;
  void SetTextLanguage() override;
  int CanClose() override;
  void Refresh() override;

 private:
  // The upper pages: the suggestions shown; the water needs and the summary pages stay hidden.
  void BuildInfoPages();
  // The summary page's figures, emptied at each refresh while the page is the one shown.
  void StoreVarSummary();
  // The pump, its counts and figures, the project's units and the hydraulic energy tool.
  void BuildPumpPage(QWidget* aPage);
  // The sub-array's module and counts on the left; the system's information, the control mode and the controller
  // on the right.
  void BuildSubArrayPage(QWidget* aPage);
  // The sizing choice, the module's row, the counts with what the controller allows, the array's figures.
  QGroupBox* BuildModuleBox(QWidget* aPage);
  // The control mode, the universal controller, the controller's row and the number of controllers.
  QGroupBox* BuildControllerBox(QWidget* aPage);
  void ShowPresizing();
  void ShowPumpPage();
  void ShowSubArrayPage();
  void Adjust(uint32_t aOption);
  // The list of the modes the pump offers, the applied one selected.
  void FillControlModes();
  // Applies the mode chosen (aByUser) or the one the sub-array's controller works in (at opening): checked against
  // the system when it changes (a fatal answer refuses it), the sub-array's converter flags, the controllers of
  // the mode listed and, chosen by the user or for a controller never saved, the universal controller of the mode.
  void OnChangeControlMode(int aMode, bool aByUser = true);
  // The universal controller of the applied mode, read from the controller database, in the sub-array: its
  // parameters follow the system. At opening (aEdited false) it only stands for the controller the sub-array names
  // none of: no edit to flag.
  void SetUniversalPmpController(bool aEdited = true);
  // The list of the controllers of the applied mode, showing aShown (none: no selection).
  void ListControllersOfMode(TObjPV* aShown);
  // The controller of a row of the list (none: the list's first) in the sub-array.
  void OnChangeController(int aRow, bool aByUser);
  // The controller part of the page: the universal box, the list, the number of controllers.
  void ShowController();
  void AdjustBatteryBuffer();
  // The hidden battery page: the shared battery list set up on the system's battery, and the bound counts.
  void BuildBatteryPage(QWidget* aPage);
  void SetupBatteryList();
  void ColourModes();
  void OnPumpRow(int aRow);
  void OnModuleRow(int aRow);
  void OnOpen(TObjPV* aComponent, std::string& bFileName, TObjPV& aOwner);
  void SetPumpColours();
  void SetModuleColours();
  // The tool's edits in the display units, their values recomputed from the one just typed.
  void ShowHydroTool();
  // The I/V matching plot is offered only where the two curves meet.
  bool IVMatchOffered() const;
  // The pumps the array feeds, and the ranges of modules in series and strings the controller allows.
  void ShowArrayRequirements(bool aValidModule, bool aSized);
  // The module's and the array's voltages at the design temperatures, its currents and powers at 1000 W/m².
  void ShowArrayFigures(bool aValidModule, bool aSized);
  void OnIVMatchPlot();

  std::unique_ptr<TDimensPump> fPreSizing;
  TPumpingDefaults fDefaults;
  std::string fSizingRemark;
  std::unique_ptr<TGridComponentChoice> fPumps;
  TBatteryBufferDefaults fBatteryDefaults;
  // The hydraulic energy tool: m³/h, bar, W.
  double fFlowRTool = 0, fHeadTool = 0, fPHydroTool = 0;

  QLineEdit* fMissing = nullptr;
  QLineEdit* fAutonomy = nullptr;
  QLabel* fPresizing = nullptr;
  QTabWidget* fPages = nullptr;
  QTabWidget* fInfoPages = nullptr;
  TComponentRow fPumpRow;
  TComponentRow fGensetRow;
  QWidget* fGensetBox = nullptr;
  QButtonGroup* fBattSort = nullptr;
  std::unique_ptr<TGridComponentChoice> fGensets;
  QLineEdit* fToolFlow = nullptr;
  QLineEdit* fToolHead = nullptr;
  QLineEdit* fToolPower = nullptr;
  QLabel* fToolUnits[3] = {};
  QPushButton* fIVMatch = nullptr;
  QPushButton* fIVMatchArray = nullptr;
  QLineEdit* fNSerie = nullptr;
  QLineEdit* fNParall = nullptr;
  QCheckBox* fSerieDefault = nullptr;
  QCheckBox* fParallDefault = nullptr;
  QLabel* fPumpFigures = nullptr;
  QGroupBox* fPackBox = nullptr;
  QLabel* fPackFigures = nullptr;
  QLabel* fPumpWarning = nullptr;
  QLabel* fModuleWarning = nullptr;
  QLabel* fSerieRange = nullptr;
  QLabel* fStringsRange = nullptr;
  QLabel* fSystemInfo = nullptr;
  QComboBox* fMode = nullptr;
  int fModeApplied = 0;
  QLabel* fUnivInfo = nullptr;
  QLabel* fBattCyclesLabel = nullptr;
  QLabel* fShouldBe = nullptr;
  QLabel* fBattLifeEnergyLabel = nullptr;
  std::vector<QLabel*> fSummaryValues;
};

}  // namespace tarvik::ui
