#pragma once
// The grid pre-sizing model: from the monthly irradiation on a collector plane (TMeteoMens) and four choices
// (module kind, cell technology, mounting, ventilation), the two of active area, nominal power and yearly energy
// that the user did not give, and the energy at the inverter output month by month. Stored as ".PSG" files.
//
// Energies in MJ (irradiations in MJ/m² summed over the month), the array's power in kWp, the area in m², the
// yearly energy in MWh. Monthly arrays: positions 1..12 the months, 13 the year (position 0 unused).
#include <array>
#include <cstdint>
#include <memory>

#include "base/objects/obj_pv.h"
#include "meteo/meteo_mens.h"
#include "site/geo_site.h"

namespace tarvik {

class TDimensGrid : public TObjPV {
 public:
  using TMonthly = std::array<double, 14>;

  TDimensGrid();
  // The loan rate edited on this model flows back into the preferences, so the next model starts from it.
  ~TDimensGrid() override;
  std::string_view ClassName() const override { return "TDimensGrid"; }
  std::unique_ptr<TTaggedObject> NewInstance() const override;
  void SetTagList(int options) override;
  void CopyInst(const TObjPV& source) override;
  tErrorRec Read(TDOSStr& stream) override;
  // The older untagged layout: the monthly meteo part, six choice bytes, 32 reals from SurfActive to Duration.
  tErrorRec ReadLegacyBody(TDOSStr& stream) override;

  // The defaults of the efficiency factors and prices, from the hidden parameters.
  void SetDefaultValues();
  // The two quantities not given, and the monthly output, from the monthly irradiation on the plane (stage 5 of
  // Meteo, computed by the caller with CalculAnnee).
  void CalculSysteme();
  // The plane's monthly irradiation used (MJ/m², stage 5), position 1..13.
  double PlaneIrradiation(int aPos) const { return Meteo.Global(5, aPos - 1); }
  // kWh/kWp over the year.
  double SpecificYield() const { return ArrayPNom > 0 ? AnnualYield * 1000 / ArrayPNom : 0; }

  TMeteoMens Meteo;
  TGeoSite Site;  // stored as the site of the pre-sizing; copied into Meteo before a computation
  std::unique_ptr<TObjPV> Horizon;  // a horizon read with the model (kind pvHorizon), or none

  uint8_t TypeSpec = 0;  // 1 area, 2 nominal power, 3 yearly energy given
  uint8_t TypeModule = 1;
  uint8_t Technology = 2;
  uint8_t Mounting = 2;
  uint8_t Ventilation = 2;
  double SurfActive = 0, ArrayPNom = 0, AnnualYield = 0;
  double EspaceRatio = 0.5, ModulePNom = 100, PrixSpecMod = 0, PrixInverter = 0;
  std::array<double, 4> EfficModule{}, TemperCorr{};  // 1..3
  double CorrWiring = 0, CorrIAM = 0, EfficOndul = 0;
  double PrixMod1 = 0, PrixMod10 = 0, PrixMod100 = 0, PrixMod1000 = 0, PrixCustom = 0;
  std::array<double, 4> PrixSpecInv{}, PrixSpecSupp{};  // 1..3
  double PrixSpecTransp = 0, PrixSpecMaint = 0, ScalingExp = 0, TauxInteret = 0, Duration = 0;
  double Investment = 0, EnergyCost = 0;
  TMonthly EOutOndul{};

 private:
  double fRateTaken = 0;  // the loan rate as the model took it (defaults, file, copy), to tell an edit from it
};

void RegisterDimensGridClass();

}  // namespace tarvik
