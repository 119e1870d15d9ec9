#pragma once
// The grid inverter dialog's "Output parameters" page: the power factor (tan phi and cos phi, each form typed
// giving the other), whether the nominal AC power is apparent or active, and the AC power as a function of the
// inverter's temperature (nominal power up to a temperature, overpower below another, two limitations above)
// with its plot.
#include <memory>

#include "components/converters/grid_inverter_edit.h"
#include "ui/components/inverter/grid_inverter_page.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QRadioButton;

namespace tarvik {
class TConvertTempPlot;
}

namespace tarvik::ui {

class TPVModelImage;

inline constexpr int kInvOutPowerFactorId = 261;
inline constexpr int kInvOutOverpowerId = 262;
inline constexpr int kInvOutTempLimitId = 263;
inline constexpr int kInvOutApparentId = 264;
inline constexpr int kInvOutActiveId = 265;
inline constexpr int kInvOutTanPhiMinId = 271;
inline constexpr int kInvOutCosPhiLeadId = 272;
inline constexpr int kInvOutTanPhiMaxId = 273;
inline constexpr int kInvOutCosPhiLagId = 274;
inline constexpr int kInvOutTPNomId = 275;
inline constexpr int kInvOutTPMaxId = 276;
inline constexpr int kInvOutPLim1Id = 277;
inline constexpr int kInvOutTPLim1Id = 278;
inline constexpr int kInvOutPLimAbsId = 279;
inline constexpr int kInvOutTPLimAbsId = 280;

inline constexpr int kInvOutParamsHelp = 434;
inline constexpr int kInvPowerFactorHelp = 6735;

class TGridInverterOutParamsPage : public TGridInverterPage {
 public:
  explicit TGridInverterOutParamsPage(TGridInverterForm& aForm);
  ~TGridInverterOutParamsPage() override;

  QString Caption() const override;
  void DefVar() override;
  void StoreVar() override;
  void SetTextLanguage() override;
  // The cos phi shown follow the pasted tan phi.
  void AfterPaste() override;
  int HelpTopic() const override { return kInvOutParamsHelp; }

  const TInverterCosPhi& CosPhi() const { return fCosPhi; }
  TConvertTempPlot* TempPlot() const { return fTempPlot.get(); }

 private:
  TInverterCosPhi fCosPhi;
  std::unique_ptr<TConvertTempPlot> fTempPlot;
  TPVModelImage* fTempImage = nullptr;
};

}  // namespace tarvik::ui
