#pragma once
// The grid inverter dialog's "Main parameter" page: identity, the DC input side (MPP window, currents, threshold,
// the contractual PV limits) or, for an input at a fixed DC voltage, its fixed-DC group on the same bindings, the
// AC output side (grid voltage, powers, currents with their defaults, phases, frequencies), the efficiencies and
// the inverter's check.
#include <QString>

#include "ui/components/inverter/grid_inverter_page.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;

namespace tarvik::ui {

// Binding ids of the page.
inline constexpr int kInvMainModelId = 100;
inline constexpr int kInvMainFileId = 101;
inline constexpr int kInvMainManufacturerId = 102;
inline constexpr int kInvMainDataSourceId = 103;
inline constexpr int kInvMainVMppMinId = 111;
inline constexpr int kInvMainVMppMaxId = 112;
inline constexpr int kInvMainPThreshId = 113;
inline constexpr int kInvMainVOutId = 114;
inline constexpr int kInvMainPNomACId = 115;
inline constexpr int kInvMainPMaxACId = 116;
inline constexpr int kInvMainVAbsMaxId = 117;
inline constexpr int kInvMainVmppPNomId = 120;
inline constexpr int kInvMainIMaxInputId = 121;
inline constexpr int kInvMainPNomDCId = 122;
inline constexpr int kInvMainPMaxDCId = 123;
inline constexpr int kInvMainIMaxDCId = 124;
inline constexpr int kInvMainINomACId = 125;
inline constexpr int kInvMainIMaxACId = 126;
inline constexpr int kInvMainVmppNomId = 127;
inline constexpr int kInvMainINomDCId = 128;
inline constexpr int kInvMainPMaxDCReqId = 131;
inline constexpr int kInvMainIMaxDCReqId = 132;
inline constexpr int kInvMainF50Id = 135;
inline constexpr int kInvMainF60Id = 136;
inline constexpr int kInvMainF17Id = 137;
inline constexpr int kInvMainEffic3VId = 138;
inline constexpr int kInvMainPThreshDefaultId = 139;
inline constexpr int kInvIMaxMainInputId = 206;
inline constexpr int kInvIMaxSecInputId = 207;
inline constexpr int kInvMonoId = 411;
inline constexpr int kInvTriId = 412;
inline constexpr int kInvBiId = 413;

// Help topics.
inline constexpr int kInvMainHelp = 431;
// The main page's help buttons: the required limits, the default threshold, the fixed-voltage architecture.
inline constexpr int kInvRequiredHelp = 428;
inline constexpr int kInvDefaultPThreshHelp = 424;
inline constexpr int kInvSolarEdgeHelp = 430;

class TGridInverterMainPage : public TGridInverterPage {
 public:
  explicit TGridInverterMainPage(TGridInverterForm& aForm);

  QString Caption() const override;
  void DefVar() override;
  void StoreVar() override;
  void SetTextLanguage() override;
  int HelpTopic() const override { return kInvMainHelp; }

  QGroupBox* WarningGroup() const { return fWarningGroup; }
  QLabel* WarningLabel() const { return fWarning; }
  QLabel* EfficMaxLabel() const { return fEffMaxV; }
  QLabel* EfficEuroLabel() const { return fEffEurV; }
  QGroupBox* InputGroup() const { return fInputGroup; }
  QGroupBox* FixedDCGroup() const { return fSEGroup; }

 private:
  void ShowCheck();

  QLabel* fOrigin = nullptr;
  QLabel* fAvailability = nullptr;
  QGroupBox* fInputGroup = nullptr;
  QGroupBox* fSEGroup = nullptr;
  QGroupBox* fOutputGroup = nullptr;
  QGroupBox* fFrequencyGroup = nullptr;
  QGroupBox* fEffGroup = nullptr;
  QGroupBox* fWarningGroup = nullptr;
  QLabel* fWarning = nullptr;
  QLabel* fEffMaxV = nullptr;
  QLabel* fEffEur = nullptr;
  QLabel* fEffEurV = nullptr;
  QLabel* fBiPolar = nullptr;
};

}  // namespace tarvik::ui
