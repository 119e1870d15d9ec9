#pragma once
// The economic evaluation's view of a calculation variant: its system kind, result variables, load and back-up
// generator. The yearly losses of the ageing results come from the variant's ageing study, read by the reader the
// simulation tools install (SetEcoAgingLossesReader), or from a source's own provider; without either, production
// does not age.
#include <functional>
#include <vector>

#include "project/economics/eco_evaluation.h"

namespace tarvik {

class TVCalcul;

class TEcoVariantSource : public TEcoSimulSource {
 public:
  explicit TEcoVariantSource(TVCalcul* aVCalcul) : fVCalcul(aVCalcul) {}
  tSystemType SystemType() const override;
  bool HourlyValues(TVarIdent aVar, tUnitIdent aUnit, std::vector<double>& bValues,
                    std::vector<TDate>& bDates) const override;
  double YearValue(TVarIdent aVar, tUnitIdent aUnit) const override;
  bool UsesSelfConsumption() const override;
  bool SelfConsumptionDefined() const override;
  bool UnlimitedLoad() const override;
  std::vector<double> PRYearlyLosses() const override;
  double FuelLitresPerKWh() const override;
  bool NorthAmerica() const override;
  double BatteryLifeTime() const override;
  TVersion FileVersion() const override;
  double ComponentQuantity(tInvestmentCostIdent aIdent, int aNoSubArray) const override;
  int NSubArrays() const override;
  int NModuleTypes() const override;
  int NInverterTypes() const override;
  bool SubArrayHasInverter(int aNoSubArray) const override;
  std::string ModuleModel(int aNoSubArray) const override;
  std::string InverterModel(int aNoSubArray) const override;
  bool UsesBattery() const override;
  bool UsesBackUp() const override;
  bool HasTracking() const override;
  int NTrackers() const override;
  std::string ComponentFileName(tInvestmentCostIdent aIdent, int aNoSubArray) const override;
  bool SameModule(int aA, int aB) const override;
  bool SameInverter(int aA, int aB) const override;
  tVarState ResultVarState(TVarIdent aVar, int& bNHourly) const override;
  bool HasAgingTool() const override;

  // The ageing tool's yearly PR losses when the variant has ageing results. When set, it is asked in place of the
  // installed reader of the variant's study.
  std::function<std::vector<double>()> AgingLosses;

 private:
  TVCalcul* fVCalcul;
};

// The yearly PR losses of the ageing study a variant keeps (one value a year, from year 1; 0 where a year has
// none). The study's model lives in a layer above the economic evaluation, which installs its reader here once per
// process; null uninstalls, and then no evaluation ages its production by the study.
using TEcoAgingLossesReader = std::vector<double> (*)(const TVCalcul& aVariant);
void SetEcoAgingLossesReader(TEcoAgingLossesReader aReader);

// What keeps a variant's economic evaluation from being computed at all, before any run: its block or its carbon
// balance's that cannot be read, or a field of either outside its range (InputRangeError), named with its value.
// Empty for a variant without an evaluation. The command line and the report refuse such a variant, so that no
// figure of infinite or meaningless value is written as a result.
tErrorRec EcoVariantInputError(TVCalcul& aVariant);

// The price of one battery (invBattery) in the variant's economic evaluation, in its currency; 0 when the
// evaluation does not read or gives none. Installed as the variant's battery price provider.
double EcoBatteryUnitPriceOf(const TVCalcul& aVariant);

}  // namespace tarvik
