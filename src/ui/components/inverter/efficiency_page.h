#pragma once
// The grid inverter dialog's "Efficiency curve" page: the inverter's efficiency profile in the component dialogs'
// shared profile editor (display mode, unit, table, Insert, Delete, Validate, the plot with its drags), the
// automatic profile built from a maximum and a European or CEC efficiency, the three profiles of an inverter
// defined at three input voltages (one shown and edited at a time), the nominal power limit at a chosen temperature
// and cos phi, and the inverter's check.
//
// On entry a new inverter gets its automatic profile (and a plausible European efficiency); for another, a
// nominal power or threshold changed far enough since the profile was made asks whether to renormalise it.
#include <memory>

#include "ui/components/inverter/grid_inverter_page.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace tarvik {
class TConvertPlotNew;
}

namespace tarvik::ui {

class TEfficProfileEditor;
class TEfficProfileWidget;

inline constexpr int kInvEffMaxId = 305;
inline constexpr int kInvEffEuroId = 306;
inline constexpr int kInvEffResFactorId = 307;
inline constexpr int kInvEffAutoId = 308;
inline constexpr int kInvEffEuroRadioId = 309;
inline constexpr int kInvEffCECRadioId = 310;
// The point typed for insertion (power, then output or efficiency, in the shown mode and unit).
inline constexpr int kInvEffXInsertId = 342, kInvEffYInsertId = 343;
inline constexpr int kInvEffHighVId = 351;
inline constexpr int kInvEffMediumVId = 352;
inline constexpr int kInvEffLowVId = 353;
inline constexpr int kInvEffHighRadioId = 354;  // 354 high, 355 medium, 356 low
inline constexpr int kInvEffTempId = 394;
inline constexpr int kInvEffCosPhiId = 395;

inline constexpr int kInvEfficiencyHelp = 432;
inline constexpr int kInvAutoProfileHelp = 423;
inline constexpr int kInvResFactorHelp = 427;

class TGridInverterEfficiencyPage : public TGridInverterPage {
 public:
  explicit TGridInverterEfficiencyPage(TGridInverterForm& aForm);
  ~TGridInverterEfficiencyPage() override;

  QString Caption() const override;
  void DefVar() override;
  void StoreVar() override;
  void SetTextLanguage() override;
  void OnEnter() override;
  void OnVariableChanged() override;
  // The pasted profile stands for the pasted powers.
  void AfterPaste() override;
  int HelpTopic() const override { return kInvEfficiencyHelp; }

  // The developer's test of the converter model (the Test button, shown in the developer mode only): the
  // efficiencies asked for and computed, or with three input voltages a table of computed powers, to the
  // developer warning.
  void OnClickTest();
  QString TestText() const;

  TEfficProfileWidget* ProfileWidget() const { return fWidget; }
  TEfficProfileEditor* ProfileEditor() const { return fEditor.get(); }
  // The plot's editable efficiency curve (the table and Insert stay the profile editor's).
  TConvertPlotNew* Curve() const { return fCurve.get(); }
  // What the profile stands for (the renormalisation question compares the inverter's powers with them).
  double PSeuilA = 0, PNomA = 0;
  bool ModifProfil = false;

 private:
  std::unique_ptr<TEfficProfileEditor> fEditor;
  std::unique_ptr<TConvertPlotNew> fCurve;
  TEfficProfileWidget* fWidget = nullptr;
  QWidget* fEditorHolder = nullptr;
  QPushButton* fTest = nullptr;
  QWidget* fScaleUpper = nullptr;
  QWidget* fScaleLower = nullptr;
};

}  // namespace tarvik::ui
