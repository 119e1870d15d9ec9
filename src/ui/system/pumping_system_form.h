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
#include <functional>
#include <memory>
#include <string>

#include "tools/presizing/pumping_sizing.h"
#include "ui/framework/form_anc.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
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

inline constexpr int kPumpingHelpTopic = 550, kPumpingSizingHelpTopic = 554, kPumpingPumpsHelpTopic = 567,
                     kPumpingControlHelpTopic = 583;
inline constexpr int kPmpMissingId = 101, kPmpAutonomyId = 102, kPmpNSerieId = 108, kPmpNParallId = 109,
                     kPmpPlannedPowerId = 201, kPmpNModSerieId = 216, kPmpNStringsId = 217;

enum tPumpingPage : int { ppPump = 0, ppSubArray = 1 };

class TSystemPumpingForm : public TFormAnc {
 public:
  TSystemPumpingForm(QWidget* aParent, TVCalcul& bVariant);
  ~TSystemPumpingForm() override;
  static int Execute(QWidget* aParent, TVCalcul& bVariant);
  using TFormAnc::Execute;

  // A component of a kind chosen in the database (null: none chosen); the database's choice window by default.
  std::function<std::unique_ptr<TObjPV>(int aKind)> ChooseComponent;
  // The component dialogs, their modal result (13, 14: saved); unset: the component's own dialog.
  std::function<int(TObjPV& aComponent)> OpenComponent;

  const TPumpingDefaults& Defaults() const { return fDefaults; }
  TDimensPump& PreSizing() { return *fPreSizing; }
  QTabWidget* Pages() const { return fPages; }
  QLabel* PresizingLabel() const { return fPresizing; }
  QLabel* PumpLabel() const { return fPumpFigures; }
  QLabel* PumpWarning() const { return fPumpWarning; }
  QLabel* ArrayWarning() const { return fArrayWarning; }
  QComboBox* ControlModeCombo() const { return fMode; }
  // The mode applied to the sub-array's controller.
  int AppliedMode() const { return fModeApplied; }
  // The pre-sizing's last remark (a requirement that cannot be met), not shown.
  const std::string& SizingRemark() const { return fSizingRemark; }

 protected:
  void OnExecute() override;
  void SetTextLanguage() override;
  // Every binding is a field of the array or the system, which come back whole: nothing else to give back.
  void RevertModel() override {}
  void ModelGivenBack() override;
  int CanClose() override;

 private:
  void Refresh();
  void ShowPresizing();
  void ShowPumpPage();
  void ShowSubArrayPage();
  void Adjust(uint32_t aOption);
  // The list of the modes the pump offers, the applied one selected.
  void FillControlModes();
  // Applies the mode chosen: checked against the system (a fatal answer refuses it), the sub-array's converter
  // flags, and the universal controller of the mode in the sub-array.
  void OnChangeControlMode(int aMode);
  void OnChoosePump();
  void OnChooseModule();
  void OnOpen(TObjPV* aComponent, std::string& bFileName, TObjPV& aOwner);

  TVCalcul& fVariant;
  TSysteme& fSys;
  TMainArray& fArray;
  TSubArray* fSub = nullptr;
  std::unique_ptr<TMainArray> fArrayPrepared;
  std::unique_ptr<TSysteme> fSysPrepared;
  std::unique_ptr<TDimensPump> fPreSizing;
  TPumpingDefaults fDefaults;
  std::string fSizingRemark;

  QLineEdit* fMissing = nullptr;
  QLineEdit* fAutonomy = nullptr;
  QLabel* fPresizing = nullptr;
  QTabWidget* fPages = nullptr;
  QLabel* fPump = nullptr;
  QPushButton* fOpenPump = nullptr;
  QLineEdit* fNSerie = nullptr;
  QLineEdit* fNParall = nullptr;
  QCheckBox* fSerieDefault = nullptr;
  QCheckBox* fParallDefault = nullptr;
  QLabel* fPumpFigures = nullptr;
  QLabel* fPumpWarning = nullptr;
  QLineEdit* fPlanned = nullptr;
  QLabel* fModule = nullptr;
  QPushButton* fOpenModule = nullptr;
  QLineEdit* fNModSerie = nullptr;
  QLineEdit* fNStrings = nullptr;
  QCheckBox* fModSerieDefault = nullptr;
  QCheckBox* fStringsDefault = nullptr;
  QComboBox* fMode = nullptr;
  int fModeApplied = 0;
  QLabel* fController = nullptr;
  QPushButton* fOpenController = nullptr;
  QLabel* fArrayFigures = nullptr;
  QLabel* fArrayWarning = nullptr;
};

}  // namespace tarvik::ui
