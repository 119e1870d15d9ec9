// The evaluation's view of a calculation variant.
#include "project/economics/eco_variant_source.h"

#include <atomic>
#include <cmath>

#include "base/objects/commercial.h"
#include "components/converters/grid_inverter.h"
#include "components/pumping/pump_controller.h"
#include "components/pv_module/pv_module.h"
#include "components/storage/sa_controller.h"
#include "components/storage/generator.h"
#include "project/array/main_array.h"
#include "project/economics/carbon_balance.h"
#include "project/array/sub_array.h"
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

// Folds three cases into one null: no variant, a variant without a result list, and a result list
// that does not hold the variable. HourlyValues and YearValue then have a single test to make.
TVarSimul* EcoResultVar(TVCalcul* v, TVarIdent aVar) {
  if (v == nullptr || !v->VarList) return nullptr;
  return v->VarList->VarSimulByIdent(aVar);
}

}  // namespace

bool TEcoVariantSource::HourlyValues(TVarIdent aVar, tUnitIdent aUnit, std::vector<double>& bValues,
                                     std::vector<TDate>& bDates) const {
  // Both outputs are emptied before any test, so that a false return leaves two empty vectors and
  // not the hours of the variable asked before.
  bValues.clear();
  bDates.clear();
  TVarSimul* var = EcoResultVar(fVCalcul, aVar);
  // A positive hour count is not enough: the hours must also be held in one of the two storages,
  // singles or words. ResultVarState makes the same test, and the two must change together.
  if (var == nullptr || var->NValHor <= 0 || (!var->IsValHorSingleAssigned() && !var->IsValHorWordAssigned()))
    return false;
  var->HourValues(aUnit, bValues, &bDates);
  // Hours are kept in words once a run ends, each rounded; the variable's months and year are the sums the run made
  // before. The hours are brought to the year's total, so that the income priced hour by hour and the quantities
  // the evaluation shows (the water pumped, the energy sold) are one figure, the balance's.
  double sum = 0.0;
  for (double x : bValues) sum += x;
  // The same call as YearValue makes, so that after the scaling below the hours add up to what
  // YearValue answers for this variable and unit.
  const double year = var->ValueN(14, vaMonth, aUnit);
  // Only a gap of less than 0.1 % is taken for rounding. A sum of 9995 against a year of 10000
  // gives 1.0005, and each hour is multiplied by it; a sum of 9900 gives 1.0101, and the hours
  // stay as stored. The first test keeps the division away from zero, and the product test refuses
  // opposite signs.
  if (std::fabs(sum) > 1e-9 && std::isfinite(year) && year * sum > 0.0 && std::fabs(year / sum - 1.0) < 1e-3)
    for (double& x : bValues) x *= year / sum;
  return true;
}

// A missing variable gives 0, the same as a true zero; ResultVarState is the call that tells the
// two apart.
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

// The missing case goes the other way here than in the neighbouring predicates: without a variant
// or without user needs the load counts as unlimited, so the answer is true.
bool TEcoVariantSource::UnlimitedLoad() const {
  return fVCalcul == nullptr || !fVCalcul->UserNeeds || fVCalcul->UserNeeds->LoadType == ltUnlimited;
}

namespace {
// Atomic, because the reader may be installed on one thread while evaluations run on others.
std::atomic<TEcoAgingLossesReader> gEcoAgingLossesReader{nullptr};
}  // namespace

void SetEcoAgingLossesReader(TEcoAgingLossesReader aReader) { gEcoAgingLossesReader.store(aReader); }

// The order decides which source wins: without a defined ageing tool nothing is asked, then this
// source's own AgingLosses, then the installed reader. An empty vector means no ageing.
std::vector<double> TEcoVariantSource::PRYearlyLosses() const {
  if (fVCalcul == nullptr || !fVCalcul->isAgingToolDefined()) return {};
  if (AgingLosses) return AgingLosses();
  // Loaded once into a local, so that the null test and the call see the same pointer even if the
  // reader is uninstalled in between.
  const TEcoAgingLossesReader reader = gEcoAgingLossesReader.load();
  return reader != nullptr ? reader(*fVCalcul) : std::vector<double>{};
}

// Hourly consumption over nominal power: a CFuelHor of 3 with a PNomGen of 10 gives 0.3 litre per
// kWh. No back-up in use, no generator object or no positive power gives 0, which also avoids the
// division by zero.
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
  if (fVCalcul == nullptr || !fVCalcul->Systeme || !fVCalcul->Systeme->UsesBattery()) return 0.0;
  // Before a run (or without wear in its results) the system knows no lifetime: no provision then, never the
  // undefined marker as a number of years.
  const double life = fVCalcul->Systeme->BatteryLifeTime();
  // Written as "greater than zero", so that a NaN lifetime also ends as 0: its comparison is
  // false.
  return life > 0.0 ? life : 0.0;
}

TVersion TEcoVariantSource::FileVersion() const {
  return fVCalcul != nullptr ? fVCalcul->GetVersion() : TVersion();
}

// For modules and inverters, aNoSubArray 0 asks for the whole array and 1 to NSubArrays for one
// sub-array; any other number gives 0. The remaining kinds ignore the number, but they too answer
// 0 when the variant has no main array.
double TEcoVariantSource::ComponentQuantity(tInvestmentCostIdent aIdent, int aNoSubArray) const {
  if (fVCalcul == nullptr || !fVCalcul->Systeme) return 0.0;
  const TMainArray* array = fVCalcul->GetMainArray();
  if (array == nullptr) return 0.0;
  const TSysteme& sys = *fVCalcul->Systeme;
  const TSubArray* sub = array != nullptr && aNoSubArray >= 1 && aNoSubArray <= array->NSubArrays()
                             ? array->SubArray(aNoSubArray)
                             : nullptr;
  switch (aIdent) {
    case invPVModule:
      return aNoSubArray == 0 ? array->NModuleTot(0) : sub != nullptr ? sub->NModuleTot(0) : 0.0;
    case invInverter:
      return aNoSubArray == 0 ? array->NInverterTot() : sub != nullptr ? sub->NInverterTot() : 0.0;
    // With a universal battery the quantity comes from ENomBatt(3) and is not a count of
    // batteries, so a unit price applied to it has another meaning.
    case invBattery: return sys.usesUniversalBattery() ? sys.ENomBatt(3) : sys.NBatteries();
    // Both controller kinds take their number from the first sub-array's NInverter, whichever
    // sub-array was asked for.
    case invControllerStAlone:
    case invControllerPumping:
      return array->NSubArrays() >= 1 ? array->SubArray(1)->NInverter : 0.0;
    case invGenerator: return 1.0;
    case invPump: return sys.NPumps();
    default: return 0.0;
  }
}

int TEcoVariantSource::NSubArrays() const {
  const TMainArray* a = fVCalcul != nullptr ? fVCalcul->GetMainArray() : nullptr;
  return a != nullptr ? a->NSubArrays() : 0;
}

int TEcoVariantSource::NModuleTypes() const {
  const TMainArray* a = fVCalcul != nullptr ? fVCalcul->GetMainArray() : nullptr;
  return a != nullptr ? a->NModuleType() : 0;
}

int TEcoVariantSource::NInverterTypes() const {
  const TMainArray* a = fVCalcul != nullptr ? fVCalcul->GetMainArray() : nullptr;
  return a != nullptr ? a->NInverterType() : 0;
}

// Sub-arrays are numbered from 1. The range is tested before SubArray is called, and the && order
// keeps it so.
bool TEcoVariantSource::SubArrayHasInverter(int aNoSubArray) const {
  const TMainArray* a = fVCalcul != nullptr ? fVCalcul->GetMainArray() : nullptr;
  return a != nullptr && aNoSubArray >= 1 && aNoSubArray <= a->NSubArrays() &&
         a->SubArray(aNoSubArray)->UsedConverter() != nullptr;
}

std::string TEcoVariantSource::ModuleModel(int aNoSubArray) const {
  const TMainArray* a = fVCalcul != nullptr ? fVCalcul->GetMainArray() : nullptr;
  if (a == nullptr || aNoSubArray < 1 || aNoSubArray > a->NSubArrays()) return {};
  const TPVModule* m = a->SubArray(aNoSubArray)->ModulePV();
  return m != nullptr && m->Commercial ? m->Commercial->Model : std::string();
}

// The name is empty for a number out of range, for a sub-array without inverter and for an
// inverter without commercial data. A true from SubArrayHasInverter is therefore no promise of a
// model here.
std::string TEcoVariantSource::InverterModel(int aNoSubArray) const {
  const TMainArray* a = fVCalcul != nullptr ? fVCalcul->GetMainArray() : nullptr;
  if (a == nullptr || aNoSubArray < 1 || aNoSubArray > a->NSubArrays()) return {};
  const TGridInverter* inv = a->SubArray(aNoSubArray)->Inverter.get();
  return inv != nullptr && inv->Commercial ? inv->Commercial->Model : std::string();
}

bool TEcoVariantSource::UsesBattery() const {
  return fVCalcul != nullptr && fVCalcul->Systeme && fVCalcul->Systeme->UsesBattery();
}

bool TEcoVariantSource::UsesBackUp() const {
  return fVCalcul != nullptr && fVCalcul->Systeme && fVCalcul->Systeme->UsesBackUp();
}

bool TEcoVariantSource::HasTracking() const { return fVCalcul != nullptr && fVCalcul->HasTracking(); }

int TEcoVariantSource::NTrackers() const { return fVCalcul != nullptr ? fVCalcul->GetNTrackers() : 0; }

// Unlike ComponentQuantity, number 0 has no whole-array meaning: modules and inverters then give
// an empty name. A missing main array does not stop the battery, controllers, generator or pump
// from being named.
std::string TEcoVariantSource::ComponentFileName(tInvestmentCostIdent aIdent, int aNoSubArray) const {
  if (fVCalcul == nullptr || !fVCalcul->Systeme) return {};
  const TSysteme& sys = *fVCalcul->Systeme;
  const TMainArray* a = fVCalcul->GetMainArray();
  const TSubArray* sub =
      a != nullptr && aNoSubArray >= 1 && aNoSubArray <= a->NSubArrays() ? a->SubArray(aNoSubArray) : nullptr;
  auto name = [](const TObjPV* o) { return o != nullptr ? o->NomF : std::string(); };
  switch (aIdent) {
    case invPVModule: return sub != nullptr ? name(sub->ModulePV()) : std::string();
    case invInverter: return sub != nullptr ? name(sub->Inverter.get()) : std::string();
    case invBattery: return name(sys.Batterie.get());
    case invControllerStAlone: return name(sys.Controller(1));
    case invControllerPumping: return name(sys.PumpController());
    // The generator is named only while the system uses its back-up; the other system components
    // are named whenever the system holds them.
    case invGenerator: return sys.UsesBackUp() ? name(sys.Generatrice.get()) : std::string();
    case invPump: return name(sys.Pump.get());
    default: return {};
  }
}

// aA is checked here because its sub-array is fetched; aB is only handed on for HasIdenticalModule
// to judge. SameInverter works the same way.
bool TEcoVariantSource::SameModule(int aA, int aB) const {
  const TMainArray* a = fVCalcul != nullptr ? fVCalcul->GetMainArray() : nullptr;
  return a != nullptr && aA >= 1 && aA <= a->NSubArrays() && a->SubArray(aA)->HasIdenticalModule(aB);
}

bool TEcoVariantSource::SameInverter(int aA, int aB) const {
  const TMainArray* a = fVCalcul != nullptr ? fVCalcul->GetMainArray() : nullptr;
  return a != nullptr && aA >= 1 && aA <= a->NSubArrays() && a->SubArray(aA)->HasIdenticalInverter(aB);
}

// Separates the reasons for which HourlyValues answers false: no result list, no such variable, or
// a variable without stored hours. bNHourly is above 0 only together with Hourly.
TEcoSimulSource::tVarState TEcoVariantSource::ResultVarState(TVarIdent aVar, int& bNHourly) const {
  bNHourly = 0;
  if (fVCalcul == nullptr || !fVCalcul->VarList) return tVarState::NoResults;
  TVarSimul* var = fVCalcul->VarList->VarSimulByIdent(aVar);
  if (var == nullptr) return tVarState::Missing;
  if (var->NValHor <= 0 || (!var->IsValHorSingleAssigned() && !var->IsValHorWordAssigned())) return tVarState::NotHourly;
  bNHourly = var->NValHor;
  return tVarState::Hourly;
}

bool TEcoVariantSource::HasAgingTool() const { return fVCalcul != nullptr && fVCalcul->isAgingToolDefined(); }

// Checks in stages and stops at the first fatal error: the evaluation's block, its ranges, then
// the carbon balance's block and its ranges. Each block is read before its range test, which
// judges the values just loaded. Warnings are dropped, so a returned record is either fatal or
// empty.
tErrorRec EcoVariantInputError(TVCalcul& aVariant) {
  if (aVariant.EcoEvaluation.IsEmpty()) return {};
  TEcoVariantSource source(&aVariant);
  TEcoEvaluation e(&source);
  tErrorRec rec = e.FromBlock(aVariant.EcoEvaluation, aVariant.GetVersion());
  if (!rec.HasFatalError()) rec = e.InputRangeError();
  // Two exits in one: a fatal error of the evaluation is returned, and a variant without a carbon
  // balance ends here with an empty record.
  if (rec.HasFatalError() || aVariant.CarbonBalance.IsEmpty()) return rec.HasFatalError() ? rec : tErrorRec{};
  TCarbonBalance carbon(&aVariant);
  rec = carbon.FromBlock(aVariant.CarbonBalance);
  if (!rec.HasFatalError()) rec = carbon.InputRangeError();
  return rec.HasFatalError() ? rec : tErrorRec{};
}

double EcoBatteryUnitPriceOf(const TVCalcul& aVariant) {
  // The cast is there because TEcoVariantSource takes a pointer to a non-const variant. The source
  // and the evaluation are locals and keep nothing of it after the return.
  auto& v = const_cast<TVCalcul&>(aVariant);
  if (v.EcoEvaluation.IsEmpty()) return 0.0;
  TEcoVariantSource source(&v);
  TEcoEvaluation e(&source);
  // Only a fatal error gives 0; an evaluation that reads with warnings still yields its price.
  if (e.FromBlock(v.EcoEvaluation, v.GetVersion()).HasFatalError()) return 0.0;
  const double price = e.ComponentPrice(invBattery, 1);
  return price > 0.0 ? price : 0.0;
}

}  // namespace tarvik
