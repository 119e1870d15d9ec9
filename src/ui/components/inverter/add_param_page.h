#pragma once
// The grid inverter dialog's "Additional Parameter" page: string and multi-MPPT inputs, the two unbalanced MPPT
// inputs, the transformer, master/slave operation, the protections, the auxiliary and night consumptions. The input
// counts follow each other as the user changes them (components/converters/grid_inverter_edit).
#include "ui/components/inverter/grid_inverter_page.h"

class QLineEdit;
class QRadioButton;
class QCheckBox;

namespace tarvik::ui {

inline constexpr int kInvAddStringInvId = 201;
inline constexpr int kInvAddNbInputsId = 202;
inline constexpr int kInvAddMultiMPPTId = 203;
inline constexpr int kInvAddNbMPPTId = 204;
inline constexpr int kInvAddUnbalancedId = 205;
inline constexpr int kInvAddNbInputsMainId = 208;
inline constexpr int kInvAddNbInputsSecId = 209;
inline constexpr int kInvAddTransfoId = 211;       // 211 to 215
inline constexpr int kInvAddMasterSlaveId = 221;   // 221 to 225
inline constexpr int kInvAddMSThreshId = 226;
inline constexpr int kInvAddNbMSInterneId = 227;
inline constexpr int kInvAddProtectionsId = 231;   // 231 to 246, three per protection
inline constexpr int kInvAddAuxLossId = 251;
inline constexpr int kInvAddAuxThreshId = 252;
inline constexpr int kInvAddNightLossId = 253;

inline constexpr int kInvAddParamsHelp = 433;
inline constexpr int kInvMultiMPPTHelp = 437;
inline constexpr int kInvFanAndAuxHelp = 429;

class TGridInverterAddParamsPage : public TGridInverterPage {
 public:
  explicit TGridInverterAddParamsPage(TGridInverterForm& aForm);

  QString Caption() const override;
  void DefVar() override;
  void StoreVar() override;
  void SetTextLanguage() override;
  int HelpTopic() const override { return kInvAddParamsHelp; }

};

}  // namespace tarvik::ui
