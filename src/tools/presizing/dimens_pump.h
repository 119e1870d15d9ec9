#pragma once
// The pumping pre-sizing model: the stand-alone model's daily irradiation and result arrays, with a water tank in
// place of the battery. For a PV power it simulates day by day the water pumped, the tank's level, the water lost
// when the tank is full and the water missing; it searches the power for which the missing share of the needs is
// the required one, and gives the pump's nominal power and flow. Stored as ".PSP" files.
//
// Water in m³, heads in bar (as the water needs hold them), energies in MJ, powers in W. A volume V lifted against
// a head H takes V x H x 0.1 MJ.
#include <array>
#include <memory>
#include <string>

#include "project/needs/water_use.h"
#include "project/system/system_links.h"
#include "tools/presizing/dimens_isole.h"
#include "util/tags/enum_codes.h"

namespace tarvik {

class TDimensPump : public TDimensIsole {
 public:
  // The bound of the stepping loops of the power search.
  static constexpr int kMaxPumpSteps = 1000;

  TDimensPump();
  ~TDimensPump() override;
  std::string_view ClassName() const override { return "TDimensPump"; }
  std::unique_ptr<TTaggedObject> NewInstance() const override;
  void SetTagList(int options) override;
  tErrorRec ReadLegacyBody(TDOSStr& stream) override;
  // The stand-alone part only, and the pumping choices and efficiencies, tank and water needs.
  void CopyInst(const TObjPV& source) override;

  void SetDefaultValues() override;
  // The array, pump and control efficiencies of the current TypePump and RegulType.
  void SetEfficiencyDefaults();
  // Days of autonomy of the tank for the largest daily need (1 without needs).
  double NJourAutonomie(int aNoMois) const override;
  double TankVolumeAuto() const;
  static double EnergyHydroDay(double aFlowTot, double aHead) { return aFlowTot * aHead * 0.1; }
  double EfficGlobale() const { return EfficChamp * EfficJRegul * EfficJPompe; }
  // First guess of the power (W) from each month's hydraulic energy and plane irradiation; the efficiencies (and
  // only they) are reset to the defaults of the pump and control kinds.
  double PNomPVDefault();
  void CalculSysteme(double aPNomPV) override;
  // The missing share of the year's water needs at a power, percent.
  double CalculDiffLOL(double aPNomPVIN);
  // The power (W) for the required missing share; bBufErr explains a requirement that cannot be met (it is then
  // relaxed to what can be reached, plus 0.3 %).
  double CalculPNomPVReq(double aEpsi, std::string& bBufErr);
  double CalculPNomPVReq(double aEpsi) override {
    std::string ignored;
    return CalculPNomPVReq(aEpsi, ignored);
  }
  // The pump's nominal power (W) for an array, and its nominal flow (m³/h) at a head (bar; 0 the yearly mean).
  double PNomPompe(double aPNomPV) const;
  double FlowRNom(double aHead) const;

  uint8_t TypePump = 1;  // 1 DC positive displacement, 2 AC positive displacement, 3 centrifugal
  tTypeRegulPmp RegulType = rpNone;
  TPumpLayout PumpLayout = plSurface;
  std::unique_ptr<TWaterUse> WaterUse;
  double TankVolume = 0, LongPipe = 0, DiamPipe = 0, GMaxBJMax = 0;
  double EfficPompe = 0, EfficJPompe = 0, EfficJRegul = 0, SeuilPuiss = 0, WaterCost = 0;
  TMonthly WDemande{}, WPumped{}, WSurplus{}, WLossLoad{};

 protected:
  bool StoresHouseHoldUses() const override { return false; }

 private:
  // The head of a day's needs (bar).
  double HeadOfDay(const TDate& aDate) const;
};

// The pumping system's pre-sizing (TSysteme::SetPreSizingPumping) on a pumping model: the fields go to the model
// before each computation and come back after it.
class TDimensPumpPreSizing final : public TPumpPreSizing {
 public:
  explicit TDimensPumpPreSizing(TDimensPump& aModel);
  void SetDefaultValues() override;
  double TankVolumeAuto() const override;
  double CalculPNomPVReq(double aTolerance, std::string& bMessage) override;
  double PNomPompe(double aPNomPV) const override;
  double FlowRNom(double aHeadMax) const override;

 private:
  void ToModel() const;
  void FromModel();
  TDimensPump& fModel;
};

void RegisterDimensPumpClass();

}  // namespace tarvik
