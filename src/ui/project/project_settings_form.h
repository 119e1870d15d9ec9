#pragma once
// The project's own settings, which every variant of the project shares (the dashboard's "Project settings"
// button): the ground albedo month by month, the design temperatures the array's string voltages are sized
// against (the lowest temperature for the open-circuit voltage, the operating temperatures for the MPP voltages),
// the limits the checks apply (overload loss, spread of orientations, shading scene size, distance of the meteo
// sites listed), the transposition of the circumsolar part and the power the AC losses are given at. Each entry
// is written into the project as soon as it is left; the project file keeps them.
//   OK      keeps them; the dialog stays open over an entry that is refused, and while the temperatures do not
//           rise from the lowest design one to the highest operating one (the message under them says so).
//   Cancel  (Escape, the close box) gives back every value as it was at opening.
#include <array>

#include "ui/framework/form_anc.h"
#include "ui/project/project_settings_rules.h"

class QButtonGroup;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;

namespace tarvik {
class TProjet;
}

namespace tarvik::ui {

class TButtonRow;

// Ids of the dialog's bindings; the albedo of month m is kPsAlbedoId + m.
inline constexpr int kPsAlbedoId = 100;
inline constexpr int kPsDesignTempMinId = 121;
inline constexpr int kPsTempOperMinId = 122;
inline constexpr int kPsTempOperId = 123;
inline constexpr int kPsTempOperMaxId = 124;
inline constexpr int kPsLimOverloadLossId = 131;
inline constexpr int kPsDiscrOrientDiffId = 132;
inline constexpr int kPsSpreadMaxDiffId = 133;
inline constexpr int kPsShdRatioId = 134;
inline constexpr int kPsMeteoDistId = 135;
inline constexpr int kPsTranspositionId = 141;
inline constexpr int kPsACLossesRefId = 151;

class TSettingsForm : public TFormAnc {
 public:
  TSettingsForm(QWidget* aParent, TProjet& bProject);

  // Whether OK changed a value, and whether that change makes a run compute something else (the last run's
  // results then no longer answer for the project).
  bool Changed() const { return fChanged; }
  bool ChangesTheRun() const { return fChangesTheRun; }

  QLineEdit* AlbedoEdit(int aMonth) const { return fAlbedo[static_cast<size_t>(aMonth)]; }
  QLabel* CheckLabel() const { return fCheck; }
  QRadioButton* CircSolSeparateRadio() const { return fCircSolSeparate; }
  QRadioButton* CircSolWithDiffRadio() const { return fCircSolWithDiff; }
  QRadioButton* ACLossesAtSTCRadio() const { return fACLossesSTC; }
  QRadioButton* ACLossesAtPNomRadio() const { return fACLossesPNom; }

 protected:
  void SetTextLanguage() override;
  void OnExecute() override;
  int CanClose() override;
  void OnAccepted() override;

 private:
  void Refresh();

  TProjet& fProject;
  TProjectSettingsValues fAtOpen;
  bool fChanged = false;
  bool fChangesTheRun = false;
  std::array<QLineEdit*, 13> fAlbedo{};
  std::array<QLabel*, 13> fMonths{};
  QLineEdit* fDesignTempMin = nullptr;
  QLineEdit* fTempOperMin = nullptr;
  QLineEdit* fTempOper = nullptr;
  QLineEdit* fTempOperMax = nullptr;
  QLineEdit* fLimOverloadLoss = nullptr;
  QLineEdit* fDiscrOrientDiff = nullptr;
  QLineEdit* fSpreadMaxDiff = nullptr;
  QLineEdit* fShdRatio = nullptr;
  QLineEdit* fMeteoDist = nullptr;
  QRadioButton* fCircSolSeparate = nullptr;
  QRadioButton* fCircSolWithDiff = nullptr;
  QRadioButton* fACLossesSTC = nullptr;
  QRadioButton* fACLossesPNom = nullptr;
  QGroupBox* fCircSolBox = nullptr;
  QGroupBox* fACLossesBox = nullptr;
  QButtonGroup* fCircSol = nullptr;
  QButtonGroup* fACLosses = nullptr;
  QLabel* fCheck = nullptr;
};

}  // namespace tarvik::ui
