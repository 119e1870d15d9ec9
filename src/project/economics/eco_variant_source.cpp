// The evaluation's view of a calculation variant.
#include "project/economics/eco_variant_source.h"

#include "components/storage/generator.h"
#include "project/needs/user_needs.h"
#include "project/system/system.h"
#include "project/variant/vcalcul.h"
#include "simvars/var_simul.h"
#include "simvars/var_simul_list.h"
#include "site/geo_site.h"

namespace tarvik {

tSystemType TEcoVariantSource::SystemType() const {
  return fVCalcul != nullptr ? fVCalcul->GetSystemType() : stNone;
}

namespace {

TVarSimul* EcoResultVar(TVCalcul* v, TVarIdent aVar) {
  if (v == nullptr || !v->VarList) return nullptr;
  return v->VarList->VarSimulByIdent(aVar);
}

}  // namespace

bool TEcoVariantSource::HourlyValues(TVarIdent aVar, tUnitIdent aUnit, std::vector<double>& bValues,
                                     std::vector<TDate>& bDates) const {
  bValues.clear();
  bDates.clear();
  TVarSimul* var = EcoResultVar(fVCalcul, aVar);
  if (var == nullptr || var->NValHor <= 0 || (!var->IsValHorSingleAssigned() && !var->IsValHorWordAssigned()))
    return false;
  const int n = var->NValHor;
  bValues.reserve(static_cast<size_t>(n));
  bDates.reserve(static_cast<size_t>(n));
  for (int h = 1; h <= n; ++h) {
    bValues.push_back(var->ValueN(h, vaHour, aUnit));
    bDates.push_back(var->DateN(h, vaHour));
  }
  return true;
}

double TEcoVariantSource::YearValue(TVarIdent aVar, tUnitIdent aUnit) const {
  TVarSimul* var = EcoResultVar(fVCalcul, aVar);
  return var == nullptr ? 0.0 : var->ValueN(14, vaMonth, aUnit);
}

bool TEcoVariantSource::UsesSelfConsumption() const {
  return fVCalcul != nullptr && fVCalcul->UsesSelfConsumption();
}

bool TEcoVariantSource::SelfConsumptionDefined() const {
  return fVCalcul != nullptr && fVCalcul->SelfConsumptionDefined();
}

bool TEcoVariantSource::UnlimitedLoad() const {
  return fVCalcul == nullptr || !fVCalcul->UserNeeds || fVCalcul->UserNeeds->LoadType == ltUnlimited;
}

std::vector<double> TEcoVariantSource::PRYearlyLosses() const {
  if (fVCalcul == nullptr || !fVCalcul->isAgingToolDefined() || !AgingLosses) return {};
  return AgingLosses();
}

double TEcoVariantSource::FuelLitresPerKWh() const {
  if (fVCalcul == nullptr || !fVCalcul->Systeme || !fVCalcul->Systeme->UsesBackUp()) return 0.0;
  const auto* gen = dynamic_cast<const TGenerator*>(fVCalcul->Systeme->Generatrice.get());
  if (gen == nullptr || gen->PNomGen <= 0.0) return 0.0;
  return gen->CFuelHor / gen->PNomGen;
}

bool TEcoVariantSource::NorthAmerica() const {
  return fVCalcul != nullptr && fVCalcul->SiteSimul && fVCalcul->SiteSimul->Region == rnNorth_America;
}

double TEcoVariantSource::BatteryLifeTime() const {
  if (fVCalcul == nullptr || !fVCalcul->Systeme || fVCalcul->GetSystemType() != stBattery) return 0.0;
  return fVCalcul->Systeme->BatteryLifeTime();
}

TVersion TEcoVariantSource::FileVersion() const {
  return fVCalcul != nullptr ? fVCalcul->GetVersion() : TVersion();
}

}  // namespace tarvik
