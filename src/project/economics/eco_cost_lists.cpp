// The cost identifiers a system offers, their names, the component quantities and prices, and the updates that
// bring the cost lists in line with the variant after it changed.
#include <algorithm>
#include <array>

#include "project/economics/eco_evaluation.h"
#include "project/economics/price_list.h"
#include "util/core/texts.h"

namespace tarvik {

namespace {

bool EcoListsIsComponent(tInvestmentCostIdent id) {
  switch (id) {
    case invPVModule:
    case invInverter:
    case invBattery:
    case invControllerStAlone:
    case invControllerPumping:
    case invGenerator:
    case invPump: return true;
    default: return false;
  }
}

bool EcoListsIsRebuilt(tInvestmentCostIdent id) { return EcoListsIsComponent(id) || id == invSupport; }

bool EcoListsIsPercentage(tInvestmentCostIdent id) {
  switch (id) {
    case invVat:
    case invFederalTaxes:
    case invStateTaxes:
    case invLocalTaxes:
    case invLandTaxes:
    case invOtherTaxes: return true;
    default: return false;
  }
}

// The installation item that takes a component's quantity for the whole array (invNone for any other).
tInvestmentCostIdent EcoListsInstalledComponent(tInvestmentCostIdent id) {
  switch (id) {
    case invPVModuleInstall: return invPVModule;
    case invInverterInstall: return invInverter;
    case invBatteryInstall: return invBattery;
    default: return invNone;
  }
}

bool EcoListsIsProvision(tOperatingCostIdent id) {
  return id == opeInverterReplacement || id == opePumpReplacement || id == opeBatteryReplacement;
}

// Keys of the investment identifiers by value; invSupport depends on tracking and is handled apart.
constexpr std::array<const char*, 52> kEcoInvestmentKeys = {
    "",                      "PVModules",          "",                    "Inverters",
    "Batteries",             "PowerCouplingDevice", "Controllers",        "Controllers",
    "BackUpGenerator",       "OtherComponents",    "Pumps",               "Tank",
    "HydraulicCircuit",      "CombinerBox",        "MonitoringSystem",    "SurgeArrester",
    "MeasurementSystem",     "StudiesAnalysis",    "Engineering",         "PermitAdministration",
    "EnvStudies",            "EcoAnalysis",        "Installation",        "PVModuleInstall",
    "InverterInstall",       "BatteryInstall",     "WellInstallation",    "Transport",
    "AccessoriesFasteners",  "Settings2",          "Wiring",              "GridConnection",
    "LandCosts",             "LandPurchase",       "LandPreparation",     "Others",
    "Custom",                "Insurance",          "TransportInsurance",  "BuildingInsurance",
    "LiabilityInsurance",    "StartupDelayInsurance", "Taxes",            "VAT",
    "FederalTaxes",          "StateTaxes",         "LocalTaxes",          "LandTaxes",
    "OtherTaxes",            "Subsidies",          "",                    "LoanBankCharges"};

constexpr std::array<const char*, 27> kEcoOperatingKeys = {
    "",                    "Maintenance",          "Salaries",
    "Reparation",          "Cleaning",             "ProvForInverterReplacement",
    "ProvForPumpReplacement", "ProvForBatteryReplacement", "Contingency",
    "FuelForBackUpGen",    "LandRent",             "Insurance",
    "FacilitiesInsurance", "LiabilityInsurance",   "InterruptionInsurance",
    "LackOfSunInsurance",  "LoanInsurance",        "BankCharges",
    "AdminAccounting",     "Taxes",                "FederalTaxes",
    "StateTaxes",          "LocalTaxes",           "PropertyTaxes",
    "OtherTaxes",          "Subsidies",            "Custom"};

// A user's name stays; a name that is the key's text in some language (or none) is the current language's.
std::string EcoListsName(const std::string& aKey, const std::string& aCurrentName) {
  // Options of the comparison: case, trailing and leading blanks ignored.
  if (!aCurrentName.empty() && (aKey.empty() || !CompareTextAllLg(aCurrentName, aKey, 0x07))) return aCurrentName;
  return aKey.empty() ? aCurrentName : T(aKey, toCapital);
}

// A rebuilt item takes the prices and depreciation of a previous one: the unit price only when it is set.
void EcoListsMatch(TInvestmentCost& bItem, const TInvestmentCost& aPrevious) {
  if (aPrevious.UnitPrice > 0.0) bItem.UnitPrice = aPrevious.UnitPrice;
  bItem.DepreciationType = aPrevious.DepreciationType;
  bItem.DepreciationDuration = aPrevious.DepreciationDuration;
  bItem.ResidualValue = aPrevious.ResidualValue;
  bItem.RedDeprecCoeff = aPrevious.RedDeprecCoeff;
}

}  // namespace

std::vector<tInvestmentCostIdent> TEcoEvaluation::InvestmentCostIdents() const {
  std::vector<tInvestmentCostIdent> r;
  if (Source == nullptr) return r;
  const TEcoSimulSource& s = *Source;
  switch (s.SystemType()) {
    case stGrid:
      r = {invPVModule, invInverter};
      if (s.UsesBattery()) r.push_back(invBattery);
      break;
    case stDCGrid:
      r = {invPVModule, invPowerCouplingDevice};
      if (s.UsesBattery()) r.push_back(invBattery);
      break;
    case stBattery:
      r = {invPVModule, invBattery, invControllerStAlone};
      if (s.UsesBackUp()) r.push_back(invGenerator);
      break;
    case stPumping:
      r = {invPVModule, invPump, invTank, invHydraulicCircuit, invControllerPumping};
      if (s.UsesBattery()) r.push_back(invBattery);
      if (s.UsesBackUp()) r.push_back(invGenerator);
      break;
    default: return r;
  }
  for (tInvestmentCostIdent id : {invOtherComponents, invStudies, invInstallation, invInsurance, invLandCosts,
                                  invLoanCharges, invTaxes})
    r.push_back(id);
  return r;
}

std::vector<tInvestmentCostIdent> TEcoEvaluation::InvestmentSubcostIdents(tInvestmentCostIdent aParent) const {
  const bool system = Source != nullptr && Source->SystemType() != stNone;
  const tSystemType kind = system ? Source->SystemType() : stNone;
  switch (aParent) {
    case invOtherComponents:
      return {invAccessories, invWiring, invCombinerBox, invMonitoringSystem, invMeasurementSystem, invSurgeArrester};
    case invStudies: return {invEngineering, invPermitting, invEnvStudies, invEcoAnalysis};
    case invInstallation: {
      std::vector<tInvestmentCostIdent> r = {invPVModuleInstall, invInverterInstall};
      if (system && Source->UsesBattery()) r.push_back(invBatteryInstall);
      r.push_back(invTransport);
      r.push_back(invSettings);
      if (kind == stGrid || kind == stDCGrid) r.push_back(invGridConnection);
      if (kind == stPumping) r.push_back(invWell);
      return r;
    }
    case invLandCosts: return {invLandPurchase, invLandPreparation, invLandTaxes};
    case invInsurance: return {invBuildingInsurance, invTransportInsurance, invLiabilityInsurance, invStartupDelayInsurance};
    case invTaxes: return {invVat, invFederalTaxes, invStateTaxes, invLocalTaxes, invOtherTaxes};
    default: return {};
  }
}

std::vector<tOperatingCostIdent> TEcoEvaluation::OperatingCostIdents() const {
  std::vector<tOperatingCostIdent> r;
  if (Source == nullptr || Source->SystemType() == stNone) return r;
  r.push_back(opeMaintenance);
  if (Source->UsesBackUp()) r.push_back(opeFuel);
  for (tOperatingCostIdent id : {opeLandRent, opeInsurance, opeBankCharges, opeAdministrative, opeTaxes, opeSubsidies})
    r.push_back(id);
  return r;
}

std::vector<tOperatingCostIdent> TEcoEvaluation::OperatingSubcostIdents(tOperatingCostIdent aParent) const {
  if (Source == nullptr) return {};
  const tSystemType kind = Source->SystemType();
  const bool system = kind != stNone;
  switch (aParent) {
    case opeMaintenance: {
      std::vector<tOperatingCostIdent> r = {opeSalaries, opeReparation, opeCleaning};
      if (system && (kind == stBattery || Source->UsesBattery())) r.push_back(opeBatteryReplacement);
      if (system && kind == stPumping) r.push_back(opePumpReplacement);
      r.push_back(opeContingency);
      return r;
    }
    case opeInsurance:
      return {opeInstallationInsurance, opeLiabilityInsurance, opeInterruptInsurance, opeLackOfSunInsurance,
              opeLoanInsurance};
    case opeTaxes: return {opeFederalTaxes, opeStateTaxes, opeLocalTaxes, opePropertyTaxes, opeOtherTaxes};
    default: return {};
  }
}

std::string TEcoEvaluation::InvestmentCostKey(tInvestmentCostIdent aIdent) const {
  if (Source == nullptr || Source->SystemType() == stNone) return {};
  if (aIdent == invSupport) return Source->HasTracking() ? "Trackers" : "SupportsForModules";
  const auto i = static_cast<size_t>(aIdent);
  return i < kEcoInvestmentKeys.size() ? kEcoInvestmentKeys[i] : "";
}

std::string TEcoEvaluation::OperatingCostKey(tOperatingCostIdent aIdent) {
  const auto i = static_cast<size_t>(aIdent);
  return i < kEcoOperatingKeys.size() ? kEcoOperatingKeys[i] : "";
}

std::string TEcoEvaluation::InvestmentCostName(tInvestmentCostIdent aIdent, const std::string& aCurrentName) const {
  return EcoListsName(InvestmentCostKey(aIdent), aCurrentName);
}

std::string TEcoEvaluation::OperatingCostName(tOperatingCostIdent aIdent, const std::string& aCurrentName) const {
  return EcoListsName(OperatingCostKey(aIdent), aCurrentName);
}

void TEcoEvaluation::InitCostItem(TInvestmentCost& c) const {
  const tInvestmentCostIdent id = c.CostIdent;
  c.IsComponent = EcoListsIsComponent(id);
  if (c.IsComponent) c.Quantity = ComponentQuantity(id, c.SubFieldNb);
  if (const tInvestmentCostIdent comp = EcoListsInstalledComponent(id); comp != invNone)
    c.Quantity = ComponentQuantity(comp, 0);
  c.DepreciationType = c.IsComponent || id == invSupport || id == invAccessories ? deLinear : deNone;
  c.Name = InvestmentCostName(id, "");
  if (id == invSubsidies) c.CostCredit = incCredit;
  if (EcoListsIsPercentage(id)) {
    c.ValueType = valPercentage;
    c.Quantity = 1.0;
  } else {
    c.ValueType = valAmount;
  }
  c.UnitPrice = ComponentPrice(id, 1);
}

double TEcoEvaluation::SupportQuantity() const {
  // A line of trackers counts the scene's trackers, not the modules they carry: its name says "Trackers" and its
  // price is entered per tracker, so a count of modules would show a wrong quantity and multiply the price by the
  // modules per tracker. Without a tracker count (fixed supports, an unknown scene) the modules are counted.
  if (Source != nullptr && Source->HasTracking() && Source->NTrackers() > 0) return Source->NTrackers();
  return ComponentQuantity(invPVModule, 0);
}

double TEcoEvaluation::ComponentQuantity(tInvestmentCostIdent aIdent, int aNoSubArray) const {
  return Source != nullptr ? Source->ComponentQuantity(aIdent, aNoSubArray) : 0.0;
}

double TEcoEvaluation::ComponentPrice(tInvestmentCostIdent aIdent, int aSubfieldNb) const {
  if (Source == nullptr) return 0.0;
  const std::string file = Source->ComponentFileName(aIdent, aSubfieldNb);
  if (file.empty()) return 0.0;
  const TPricingSingleton& prices =
      fPricingSingleton != nullptr ? *fPricingSingleton : TPricingSingleton::GetInstance();
  return prices.ComponentPrice(file, ComponentQuantity(aIdent, aSubfieldNb), Currency);
}

void TEcoEvaluation::UpdateInvestmentCostList() {
  // The previous items, moved aside: they are only read below, and freed at the end.
  std::vector<std::unique_ptr<TInvestmentCost>> previous = std::move(InvestmentCostList);
  InvestmentCostList.clear();
  if (Source != nullptr && Source->SystemType() != stNone) {
    auto holds = [&](tInvestmentCostIdent id) {
      for (const auto& p : previous) {
        if (p->CostIdent == id) return true;
        for (const auto& s : p->Subcosts)
          if (s->CostIdent == id) return true;
      }
      return false;
    };
    for (tInvestmentCostIdent id : InvestmentCostIdents()) {
      if (!EcoListsIsRebuilt(id)) continue;
      const bool perSubArray = id == invPVModule || id == invInverter;
      if (perSubArray && !holds(id)) continue;
      auto item = std::make_unique<TInvestmentCost>(this, id, deNone, false, "");
      InitCostItem(*item);
      if (perSubArray) {
        for (int i = 1; i <= Source->NSubArrays(); ++i) {
          TInvestmentCost* same = nullptr;
          for (const auto& s : item->Subcosts) {
            const bool identical = id == invPVModule ? Source->SameModule(s->SubFieldNb, i)
                                                     : Source->SameInverter(s->SubFieldNb, i);
            if (identical) {
              same = s.get();
              break;
            }
          }
          if (same != nullptr) {
            same->Quantity += ComponentQuantity(id, i);
            continue;
          }
          auto sub = std::make_unique<TInvestmentCost>(this, id, deLinear, true, "");
          sub->SubFieldNb = i;
          sub->UnitPrice = ComponentPrice(id, i);
          sub->Name = id == invPVModule ? Source->ModuleModel(i) : Source->InverterModel(i);
          sub->Quantity = ComponentQuantity(id, i);
          // Matched with every previous item of the identifier and the name; the last match counts. A previous
          // item of the identifier without sub-items priced the component as a whole (converted old records, a
          // single line): it matches whatever its name, so that its price is not lost to a model name.
          for (const auto& p : previous) {
            if (p->CostIdent == id && (p->Name == sub->Name || p->Subcosts.empty())) {
              EcoListsMatch(*sub, *p);
              continue;
            }
            for (const auto& ps : p->Subcosts)
              if (ps->CostIdent == id && ps->Name == sub->Name) EcoListsMatch(*sub, *ps);
          }
          item->Subcosts.push_back(std::move(sub));
        }
      }
      if (id == invPVModule) {
        auto support = std::make_unique<TInvestmentCost>(this, invSupport, deLinear, false,
                                                         InvestmentCostName(invSupport, ""));
        support->Quantity = SupportQuantity();
        const TInvestmentCost* found = nullptr;
        for (const auto& p : previous) {
          if (p->CostIdent == invSupport) {
            found = p.get();
            break;
          }
          for (const auto& ps : p->Subcosts)
            if (ps->CostIdent == invSupport) found = ps.get();
        }
        if (found != nullptr) {
          // The user's support line is kept whole, whatever its values.
          support->UnitPrice = found->UnitPrice;
          support->Quantity = found->Quantity;
          support->DepreciationType = found->DepreciationType;
          support->DepreciationDuration = found->DepreciationDuration;
          support->ResidualValue = found->ResidualValue;
          support->RedDeprecCoeff = found->RedDeprecCoeff;
        }
        item->Subcosts.push_back(std::move(support));
      }
      for (const auto& p : previous) {
        if (p->CostIdent == id && p->SubFieldNb == item->SubFieldNb) {
          EcoListsMatch(*item, *p);
          item->Name = p->Name;
          continue;
        }
        for (const auto& ps : p->Subcosts)
          if (ps->CostIdent == id && ps->Name == item->Name) {
            EcoListsMatch(*item, *ps);
            item->Name = ps->Name;
          }
      }
      InvestmentCostList.push_back(std::move(item));
    }
  }
  // Every other item kept in its order, the installation quantities refreshed.
  auto refresh = [this](TInvestmentCost& c) {
    if (const tInvestmentCostIdent comp = EcoListsInstalledComponent(c.CostIdent); comp != invNone)
      c.Quantity = ComponentQuantity(comp, 0);
  };
  for (const auto& p : previous) {
    if (EcoListsIsRebuilt(p->CostIdent)) continue;
    auto item = std::make_unique<TInvestmentCost>(this, p->CostIdent, p->DepreciationType, p->IsComponent, p->Name);
    item->CopyInst(p.get());
    refresh(*item);
    for (auto& s : item->Subcosts) refresh(*s);
    InvestmentCostList.push_back(std::move(item));
  }
}

void TEcoEvaluation::UpdateOperatingCostList() {
  if (Source == nullptr || Source->SystemType() == stNone) return;
  const tSystemType kind = Source->SystemType();
  const bool backUp = Source->UsesBackUp();
  const bool battery = kind == stBattery || Source->UsesBattery();
  TOperatingCost* maintenance = nullptr;
  bool fuelSeen = false, batterySeen = false, inverterSeen = false;
  // Whether an item goes: fuel without a back-up generator, a battery provision without a battery.
  auto examine = [&](const TOperatingCost& c) {
    switch (c.CostIdent) {
      case opeFuel:
        fuelSeen = true;
        return !backUp;
      case opeInverterReplacement: inverterSeen = true; return false;
      case opeBatteryReplacement:
        batterySeen = true;
        return !battery;
      default: return false;
    }
  };
  for (size_t i = 0; i < OperatingCostList.size();) {
    TOperatingCost& c = *OperatingCostList[i];
    if (c.CostIdent == opeMaintenance) maintenance = &c;
    if (examine(c)) {
      if (maintenance == &c) maintenance = nullptr;
      OperatingCostList.erase(OperatingCostList.begin() + static_cast<std::ptrdiff_t>(i));
      continue;
    }
    auto& subs = c.Subcosts;
    subs.erase(std::remove_if(subs.begin(), subs.end(), [&](const auto& s) { return examine(*s); }), subs.end());
    ++i;
  }
  // A provision goes under the maintenance item, made when there is none. A maintenance item priced on its own
  // line (no sub-items) would count its sub-items alone once it had one, so that its price would silently drop out
  // of the costs: the provision then stands beside it in the list, where the next update finds it as well.
  auto addProvision = [&](std::unique_ptr<TOperatingCost> p) {
    if (maintenance == nullptr) {
      OperatingCostList.push_back(
          std::make_unique<TOperatingCost>(this, opeMaintenance, OperatingCostName(opeMaintenance, "")));
      maintenance = OperatingCostList.back().get();
    }
    if (maintenance->Subcosts.empty() && maintenance->Price != 0.0) OperatingCostList.push_back(std::move(p));
    else maintenance->Subcosts.push_back(std::move(p));
  };
  if (kind == stGrid && !inverterSeen) {
    auto p = std::make_unique<TOperatingCost>(this, opeInverterReplacement, OperatingCostName(opeInverterReplacement, ""));
    p->Price = ReplacementProvision(opeInverterReplacement);
    addProvision(std::move(p));
  }
  if (backUp && !fuelSeen) {
    auto f = std::make_unique<TOperatingCost>(this, opeFuel, OperatingCostName(opeFuel, ""));
    f->Price = FuelCost();
    OperatingCostList.push_back(std::move(f));
  }
  if (battery && !batterySeen) {
    auto p = std::make_unique<TOperatingCost>(this, opeBatteryReplacement, OperatingCostName(opeBatteryReplacement, ""));
    p->Price = ReplacementProvision(opeBatteryReplacement);
    addProvision(std::move(p));
  }
}

double TEcoEvaluation::GetInvestmentCostUnitPrice(tInvestmentCostIdent aCostIdent) const {
  double r = 0.0;
  for (const auto& c : InvestmentCostList) {
    if (c->CostIdent == aCostIdent) r = c->UnitPrice;
    for (const auto& s : c->Subcosts)
      if (s->CostIdent == aCostIdent) r = s->UnitPrice;
  }
  return r;
}

void TEcoEvaluation::SetInvestmentCostUnitPrice(tInvestmentCostIdent aCostIdent, double aUnitPrice) {
  for (auto& c : InvestmentCostList) {
    if (c->CostIdent == aCostIdent) c->UnitPrice = aUnitPrice;
    for (auto& s : c->Subcosts)
      if (s->CostIdent == aCostIdent) s->UnitPrice = aUnitPrice;
  }
}

void TEcoEvaluation::SetComponentPrice(tInvestmentCostIdent aIdent, double aPrice, int aSubfieldNb) {
  for (auto& c : InvestmentCostList) {
    if (!c->Subcosts.empty()) {
      for (auto& s : c->Subcosts)
        if (s->CostIdent == aIdent && s->SubFieldNb == aSubfieldNb) s->UnitPrice = aPrice;
    } else if (c->CostIdent == aIdent) {
      c->UnitPrice = aPrice;
    }
  }
}

// ---- default lists and replacement provisions ----

void TEcoEvaluation::InitInvestmentCostList() {
  if (Source == nullptr) return;
  InvestmentCostList.clear();
  if (Source->SystemType() == stNone) return;
  for (tInvestmentCostIdent id : InvestmentCostIdents()) {
    auto item = std::make_unique<TInvestmentCost>(this, id, deNone, false, "");
    InitCostItem(*item);
    for (tInvestmentCostIdent subId : InvestmentSubcostIdents(id)) {
      auto sub = std::make_unique<TInvestmentCost>(this, subId, deNone, false, "");
      InitCostItem(*sub);
      item->Subcosts.push_back(std::move(sub));
    }
    if ((id == invPVModule || id == invInverter) && Source->NSubArrays() > 0) {
      for (int i = 1; i <= Source->NSubArrays(); ++i) {
        TInvestmentCost* same = nullptr;
        for (const auto& s : item->Subcosts) {
          if (s->CostIdent != id) continue;
          if (id == invPVModule ? Source->SameModule(s->SubFieldNb, i) : Source->SameInverter(s->SubFieldNb, i)) {
            same = s.get();
            break;
          }
        }
        if (same != nullptr) {
          same->Quantity += ComponentQuantity(id, i);
          continue;
        }
        auto sub = std::make_unique<TInvestmentCost>(this, id, deLinear, true, "");
        sub->SubFieldNb = i;
        sub->UnitPrice = ComponentPrice(id, i);
        sub->Name = id == invPVModule ? Source->ModuleModel(i) : Source->InverterModel(i);
        sub->Quantity = ComponentQuantity(id, i);
        item->Subcosts.push_back(std::move(sub));
      }
    }
    if (id == invPVModule) {
      auto support =
          std::make_unique<TInvestmentCost>(this, invSupport, deLinear, false, InvestmentCostName(invSupport, ""));
      support->Quantity = SupportQuantity();
      item->Subcosts.push_back(std::move(support));
    }
    InvestmentCostList.push_back(std::move(item));
  }
}

void TEcoEvaluation::InitOperatingCostList() {
  OperatingCostList.clear();
  auto setUp = [this](TOperatingCost& c, bool fuel) {
    if (c.CostIdent == opeSubsidies) c.CostCredit = incCredit;
    if (EcoListsIsProvision(c.CostIdent)) c.Price = ReplacementProvision(c.CostIdent);
    if (fuel && c.CostIdent == opeFuel) c.Price = FuelCost();
  };
  const bool grid = Source != nullptr && Source->SystemType() == stGrid;
  for (tOperatingCostIdent id : OperatingCostIdents()) {
    auto item = std::make_unique<TOperatingCost>(this, id, OperatingCostName(id, ""));
    if (grid && id == opeMaintenance) {
      auto p = std::make_unique<TOperatingCost>(this, opeInverterReplacement, OperatingCostName(opeInverterReplacement, ""));
      p->Price = ReplacementProvision(opeInverterReplacement);
      item->Subcosts.push_back(std::move(p));
    }
    setUp(*item, true);
    for (tOperatingCostIdent subId : OperatingSubcostIdents(id)) {
      auto sub = std::make_unique<TOperatingCost>(this, subId, OperatingCostName(subId, ""));
      setUp(*sub, false);
      item->Subcosts.push_back(std::move(sub));
    }
    OperatingCostList.push_back(std::move(item));
  }
}

double TEcoEvaluation::ReplacementProvision(tOperatingCostIdent aOpCostIdent) const {
  if (Source == nullptr || Source->SystemType() == stNone) return 0.0;
  switch (aOpCostIdent) {
    case opeBatteryReplacement:
      return BatteriesLifeTime > 0.0 ? InvestmentCostAmount(invBattery) / BatteriesLifeTime : 0.0;
    case opePumpReplacement: return PumpsLifeTime > 0.0 ? InvestmentCostAmount(invPump) / PumpsLifeTime : 0.0;
    case opeInverterReplacement:
      return InvertersLifeTime > 0.0 ? InvestmentCostAmount(invInverter) / InvertersLifeTime : 0.0;
    default: return 0.0;
  }
}

void TEcoEvaluation::UpdateReplacementProvisions() {
  for (auto& c : OperatingCostList) {
    if (EcoListsIsProvision(c->CostIdent)) c->Price = ReplacementProvision(c->CostIdent);
    for (auto& s : c->Subcosts)
      if (EcoListsIsProvision(s->CostIdent)) s->Price = ReplacementProvision(s->CostIdent);
  }
}

}  // namespace tarvik
