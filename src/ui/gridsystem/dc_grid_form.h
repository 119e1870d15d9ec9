#pragma once
// A DC-grid system: a PV array feeding a DC line that also has a main power supply, the users drawing from it.
// The dialog sets the selected sub-array's PV module and its counts in series and in parallel (sized at once from
// a planned power and the supply voltage, or typed), and the DC grid's figures held by the system: the supply's
// nominal voltage, the maximum voltage at the array's output, the two line resistances and what the regulation
// does at the maximum voltage. It shows the module's and the array's operating voltages, currents and powers, the
// line loss and the variant's system check.
//
// The variant's array and system are edited in place; opening makes the system a DC grid.
//   OK      keeps them; the system is flagged as edited when its regulation changed, the sub-array when its counts
//           did.
//   Cancel  (Escape, the close box) gives back the array and the system whole as they were at opening, the
//           voltages, resistances and kind included.
//   Help    opens the dialog's topic (kDcGridHelpTopic).
#include <functional>
#include <memory>

#include "ui/framework/form_anc.h"
#include "util/core/error_rec.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace tarvik {
class TMainArray;
class TObjPV;
class TSubArray;
class TSysteme;
class TVCalcul;
}  // namespace tarvik

namespace tarvik::ui {

inline constexpr int kDcGridHelpTopic = 24, kDcGridCutHelpTopic = 672;

inline constexpr int kDcPlannedPowerId = 101, kDcVNomId = 102, kDcVMaxId = 103, kDcRPVId = 104, kDcRAlimId = 105,
                     kDcRegulGeneralId = 106, kDcRegulStringsId = 107, kDcRegulSerieId = 108, kDcNSerieId = 121,
                     kDcNStringsId = 122;

class TSystemegridDCForm : public TFormAnc {
 public:
  TSystemegridDCForm(QWidget* aParent, TVCalcul& bVariant);
  ~TSystemegridDCForm() override;
  // Runs the dialog modally on the variant (which must hold an array with a sub-array); its modal result.
  // bChanged, when given, tells whether OK left the system or the array otherwise than they were at opening.
  static int Execute(QWidget* aParent, TVCalcul& bVariant, bool* bChanged = nullptr);
  using TFormAnc::Execute;

  // The module chosen in the database (null: none chosen); the database's choice window by default.
  std::function<std::unique_ptr<TObjPV>()> ChooseModule;

  TSubArray& SubArray() { return *fSub; }
  // After OK: the system or the array differs from what the dialog was given.
  bool Changed() const { return fChanged; }
  QLabel* Warning() const { return fWarning; }
  QLabel* Figures() const { return fFigures; }
  QLabel* LossLabel() const { return fLoss; }
  QCheckBox* SerieDefaultBox() const { return fSerieDefault; }
  QCheckBox* StringsDefaultBox() const { return fStringsDefault; }

 protected:
  void OnExecute() override;
  // The title names the variant.
  void SetTextLanguage() override;
  void ModelGivenBack() override;
  int CanClose() override;

 private:
  // The automatic sizing: the counts and their defaults; false without a valid module.
  bool AjusteArray();
  void Refresh();
  void OnChooseModule();
  void OnOpenModule();

  TVCalcul& fVariant;
  TSysteme& fSys;
  TMainArray& fArray;
  TSubArray* fSub = nullptr;
  const TWholeCopy<TMainArray>* fArrayCopy = nullptr;
  const TWholeCopy<TSysteme>* fSysCopy = nullptr;
  bool fChanged = false;
  double fTRefVoc = -10, fTRefOper = 50;
  int fNSerieDefault = 0, fNStringsDefault = 0;

  QLineEdit* fPlanned = nullptr;
  QLabel* fModule = nullptr;
  QPushButton* fOpenModule = nullptr;
  QLineEdit* fNSerie = nullptr;
  QLineEdit* fNStrings = nullptr;
  QCheckBox* fSerieDefault = nullptr;
  QCheckBox* fStringsDefault = nullptr;
  QRadioButton* fRegul[3] = {};
  QLabel* fModuleFigures = nullptr;
  QLabel* fNeeded = nullptr;
  QLabel* fArrayOper = nullptr;
  QLabel* fFigures = nullptr;
  QLabel* fLoss = nullptr;
  QLabel* fModuleWarning = nullptr;
  QLabel* fWarning = nullptr;
};

}  // namespace tarvik::ui
