// Cost identifiers offered by each system kind, the default cost lists, the updates that follow the variant,
// replacement provisions, unit prices, names, and the checks before the economic results are shown.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "project/economics/eco_evaluation.h"
#include "project/economics/eco_fake_source.h"
#include "project/economics/price_list.h"
#include "util/core/texts.h"
#include "common/shipped_texts.h"

namespace tarvik {
namespace {

using eco_test::TFakeEcoSource;

// Three sub-arrays: 1 and 2 carry the same module, 3 another; each has its own inverter.
struct ThreeSubArrays {
  // The evaluation keeps raw pointers to the source and to the price list, so both are declared
  // before it: members are destroyed in reverse order, and neither goes away while the evaluation
  // still exists.
  TFakeEcoSource src;
  TPricingSingleton prices;
  TEcoEvaluation e{&src};
  ThreeSubArrays() {
    src.Kind = stGrid;
    src.ModuleFiles = {"A.PAN", "A.PAN", "B.PAN"};
    src.InverterFiles = {"X.OND", "Y.OND", "Z.OND"};
    // The key is a cost identifier with a sub-array number, and number 0 holds the total of the
    // whole system: 20 + 30 + 10 = 60 modules, 1 + 1 + 1 = 3 inverters. Anyone changing a
    // sub-array's quantity must change the entry 0 with it, since the source is given both
    // separately.
    src.Quantities = {{{invPVModule, 0}, 60}, {{invPVModule, 1}, 20}, {{invPVModule, 2}, 30},
                      {{invPVModule, 3}, 10}, {{invInverter, 0}, 3},  {{invInverter, 1}, 1},
                      {{invInverter, 2}, 1},  {{invInverter, 3}, 1}};
    // Module A costs 200 a piece, 150 from 40 pieces on: sub-array 1 alone (20 pieces) is asked at 200.
    TSellerPrice p;
    p.ComponentNameF = "A.PAN";
    p.SellerNameF = "S.REV";
    p.IsCurrent = true;
    p.CurrencyCode = "EUR";
    p.UnitPrice = 200;
    // The threshold lies between the 20 pieces of sub-array 1 and the 50 that sub-arrays 1 and 2
    // make together. The unit price therefore shows which quantity was asked for: 200 for 20
    // pieces, 150 for 50.
    p.Quantity1 = 40;
    p.Quantity1UnitPrice = 150;
    prices.SetSellerPrice(p, false);
    e.fPricingSingleton = &prices;
    e.Currency = "EUR";
  }
};

// Takes the identifiers of one level only, in list order; sub-items are not visited. Comparing the
// result with a vector thus checks content, order and absence of duplicates at once.
std::vector<tInvestmentCostIdent> Idents(const std::vector<std::unique_ptr<TInvestmentCost>>& l) {
  std::vector<tInvestmentCostIdent> r;
  for (const auto& c : l) r.push_back(c->CostIdent);
  return r;
}

TEST(EcoCostLists, IdentifiersOfferedByEachSystemKind) {
  // These seven headings follow the components for each system kind in the table, in this order,
  // so a case states only what comes before them.
  const std::vector<tInvestmentCostIdent> tail = {invOtherComponents, invStudies, invInstallation, invInsurance,
                                                  invLandCosts, invLoanCharges, invTaxes};
  // The first three fields set up the source, the lead is the expected start of the offered list,
  // and the last three flags tell which sub-items are expected under the installation heading.
  struct Case {
    tSystemType kind;
    bool battery, backUp;
    std::vector<tInvestmentCostIdent> lead;
    bool gridConnection, well, batteryInstall;
  };
  // The battery flag and the battery system kind are separate matters. The stBattery case leaves
  // the flag off and still expects invBattery among the components, but no battery installation;
  // the stGrid and stPumping cases get both through the flag.
  const Case cases[] = {
      {stGrid, false, false, {invPVModule, invInverter}, true, false, false},
      {stGrid, true, false, {invPVModule, invInverter, invBattery}, true, false, true},
      {stDCGrid, false, false, {invPVModule, invPowerCouplingDevice}, true, false, false},
      {stBattery, false, true, {invPVModule, invBattery, invControllerStAlone, invGenerator}, false, false, false},
      {stPumping, true, true,
       {invPVModule, invPump, invTank, invHydraulicCircuit, invControllerPumping, invBattery, invGenerator},
       false, true, true},
  };
  for (const Case& c : cases) {
    TFakeEcoSource src;
    src.Kind = c.kind;
    src.Battery = c.battery;
    src.BackUp = c.backUp;
    TEcoEvaluation e(&src);
    // The whole list is compared, so a heading offered in another position fails as much as a
    // missing one.
    std::vector<tInvestmentCostIdent> want = c.lead;
    want.insert(want.end(), tail.begin(), tail.end());
    EXPECT_EQ(e.InvestmentCostIdents(), want) << c.kind;
    const auto inst = e.InvestmentSubcostIdents(invInstallation);
    // Looks for presence alone; the order of the installation's sub-items is left open here.
    auto has = [&](tInvestmentCostIdent id) { return std::find(inst.begin(), inst.end(), id) != inst.end(); };
    EXPECT_EQ(has(invGridConnection), c.gridConnection) << c.kind;
    EXPECT_EQ(has(invWell), c.well) << c.kind;
    EXPECT_EQ(has(invBatteryInstall), c.batteryInstall) << c.kind;
    const auto ope = e.OperatingCostIdents();
    // Counting instead of searching also catches an identifier offered twice.
    EXPECT_EQ(std::count(ope.begin(), ope.end(), opeFuel), c.backUp ? 1 : 0) << c.kind;
    const auto maint = e.OperatingSubcostIdents(opeMaintenance);
    // The || binds tighter than the ?:, so this reads as (stand-alone kind or battery flag) ? 1 :
    // 0. Either condition is enough for the battery provision to be offered, exactly once.
    EXPECT_EQ(std::count(maint.begin(), maint.end(), opeBatteryReplacement),
              c.kind == stBattery || c.battery ? 1 : 0) << c.kind;
    EXPECT_EQ(std::count(maint.begin(), maint.end(), opePumpReplacement), c.kind == stPumping ? 1 : 0) << c.kind;
  }
  // No variant, or no system: nothing offered, no investment key; the operating keys need no variant.
  TEcoEvaluation none;
  // Without a source the queries answer with an empty list or an empty key instead of failing, so
  // callers can ask before a variant is chosen.
  EXPECT_TRUE(none.InvestmentCostIdents().empty());
  EXPECT_TRUE(none.OperatingCostIdents().empty());
  EXPECT_EQ(none.InvestmentCostKey(invPVModule), "");
  // Called on the class itself: the operating keys depend on the identifier alone, while the key
  // of invSupport changes with the source's tracking.
  EXPECT_EQ(TEcoEvaluation::OperatingCostKey(opeInverterReplacement), "ProvForInverterReplacement");
  EXPECT_EQ(TEcoEvaluation::OperatingCostKey(opeNone), "");
  // A source that exists but has no system kind gives the same empty list as no source at all.
  TFakeEcoSource noSystem;
  noSystem.Kind = stNone;
  EXPECT_TRUE(TEcoEvaluation(&noSystem).InvestmentCostIdents().empty());
}

TEST(EcoCostLists, NamesFollowTheLanguageUnlessTheUserTypedOne) {
  TFakeEcoSource src;
  TEcoEvaluation e(&src);
  EXPECT_EQ(e.InvestmentCostKey(invSupport), "SupportsForModules");
  EXPECT_EQ(e.InvestmentCostName(invSupport, ""), T("SupportsForModules", toCapital));
  // The flag is changed after the evaluation was built, and the key follows it. The evaluation
  // thus reads the source when asked and keeps no copy of the tracking state from its
  // construction.
  src.Tracking = true;
  EXPECT_EQ(e.InvestmentCostKey(invSupport), "Trackers");
  EXPECT_EQ(e.InvestmentCostName(invSupport, ""), T("Trackers", toCapital));
  // A typed name wins over the key's text and is returned as it stands.
  EXPECT_EQ(e.InvestmentCostName(invPVModule, "My panels"), "My panels");
  // A name that is the key's own text, whatever its case and blanks, is shown in the current language.
  EXPECT_EQ(e.InvestmentCostName(invPVModule, "  " + T("PVModules") + " "), T("PVModules", toCapital));
  EXPECT_EQ(e.OperatingCostName(opeMaintenance, ""), T("Maintenance", toCapital));
}

TEST(EcoCostLists, DefaultInvestmentListOneSubItemPerDistinctComponent) {
  ThreeSubArrays f;
  f.e.InitInvestmentCostList();
  // Nine headings: the two components of a grid system, then the seven common ones. The indexes
  // used further down (1 inverters, 2 other components, 4 installation, 8 taxes) rely on this
  // order.
  EXPECT_EQ(Idents(f.e.InvestmentCostList),
            (std::vector<tInvestmentCostIdent>{invPVModule, invInverter, invOtherComponents, invStudies,
                                               invInstallation, invInsurance, invLandCosts, invLoanCharges, invTaxes}));
  const TInvestmentCost& m = *f.e.InvestmentCostList[0];
  // Three sub-items for three sub-arrays, but not one each: module A merged from sub-arrays 1 and
  // 2, module B, and the supports.
  ASSERT_EQ(m.Subcosts.size(), 3u);
  // A merged sub-item carries the number of the first sub-array that uses the component, which is
  // why module B further down has number 3 and not 2.
  EXPECT_EQ(m.Subcosts[0]->SubFieldNb, 1);
  EXPECT_EQ(m.Subcosts[0]->Quantity, 50);  // sub-arrays 1 and 2 together
  EXPECT_EQ(m.Subcosts[0]->Name, "A.PAN");
  EXPECT_EQ(m.Subcosts[0]->UnitPrice, 200);  // the price asked for sub-array 1's 20 pieces
  EXPECT_TRUE(m.Subcosts[0]->IsComponent);
  EXPECT_EQ(m.Subcosts[0]->DepreciationType, deLinear);
  EXPECT_EQ(m.Subcosts[1]->SubFieldNb, 3);
  EXPECT_EQ(m.Subcosts[1]->Quantity, 10);
  // A component missing from the price list still gets its line, with price 0, so that the user
  // can fill it in.
  EXPECT_EQ(m.Subcosts[1]->UnitPrice, 0);  // module B has no price
  EXPECT_EQ(m.Subcosts[2]->CostIdent, invSupport);
  // Supports are counted over the whole system, 50 + 10 = 60, whatever the module model.
  EXPECT_EQ(m.Subcosts[2]->Quantity, 60);
  // The three inverter files differ, so nothing is merged here, unlike the modules.
  EXPECT_EQ(f.e.InvestmentCostList[1]->Subcosts.size(), 3u);  // three different inverters
  // The parents hold their offered sub-items: installation quantities from the components, taxes as shares.
  const TInvestmentCost& inst = *f.e.InvestmentCostList[4];
  // The sub-items are read by position: the modules' installation first with the 60 modules, then
  // the one that takes the count of the 3 inverters.
  EXPECT_EQ(inst.Subcosts[0]->CostIdent, invPVModuleInstall);
  EXPECT_EQ(inst.Subcosts[0]->Quantity, 60);
  EXPECT_EQ(inst.Subcosts[1]->Quantity, 3);
  const TInvestmentCost& vat = *f.e.InvestmentCostList[8]->Subcosts[0];
  EXPECT_EQ(vat.CostIdent, invVat);
  // A tax is a share of other costs and not a number of pieces, hence the percentage type with a
  // quantity of 1.
  EXPECT_EQ(vat.ValueType, valPercentage);
  EXPECT_EQ(vat.Quantity, 1);
  EXPECT_EQ(f.e.InvestmentCostList[2]->Subcosts[0]->DepreciationType, deLinear);  // accessories
  EXPECT_EQ(f.e.InvestmentCostList[2]->Subcosts[1]->DepreciationType, deNone);    // wiring
  // A line of trackers counts the scene's trackers, not the modules they carry; without a count, the modules.
  f.src.Tracking = true;
  f.src.Trackers = 10;
  // A second call replaces the list and does not append to it: sub-item 2 of the first heading is
  // again the support line. The references taken above belong to the earlier list and must not be
  // used after this call.
  f.e.InitInvestmentCostList();
  const TInvestmentCost& trackers = *f.e.InvestmentCostList[0]->Subcosts[2];
  // Only the name and the quantity change with tracking; the identifier stays invSupport, so code
  // that searches by identifier finds trackers and fixed supports alike.
  EXPECT_EQ(trackers.CostIdent, invSupport);
  EXPECT_EQ(trackers.Name, T("Trackers", toCapital));
  EXPECT_EQ(trackers.Quantity, 10);
  f.src.Trackers = 0;
  f.e.InitInvestmentCostList();
  EXPECT_EQ(f.e.InvestmentCostList[0]->Subcosts[2]->Quantity, 60);
}

TEST(EcoCostLists, DefaultOperatingListAndReplacementProvisions) {
  ThreeSubArrays f;
  // The investment list comes first, because the replacement provisions made by
  // InitOperatingCostList are worked out from the inverter prices in it.
  f.e.InitInvestmentCostList();
  for (auto& s : f.e.InvestmentCostList[1]->Subcosts) s->UnitPrice = 1000;  // 3 inverters of 1000
  // Set before the operating list is made: the provision is the inverters' total price divided by
  // this lifetime, 3 x 1000 / 5 = 600 a year.
  f.e.InvertersLifeTime = 5;
  f.e.InitOperatingCostList();
  // This reference is still read after UpdateReplacementProvisions, so that call has to change the
  // provision within the existing maintenance item and not rebuild the list.
  const TOperatingCost& maint = *f.e.OperatingCostList[0];
  ASSERT_EQ(maint.CostIdent, opeMaintenance);
  ASSERT_FALSE(maint.Subcosts.empty());
  EXPECT_EQ(maint.Subcosts[0]->CostIdent, opeInverterReplacement);
  EXPECT_NEAR(maint.Subcosts[0]->Price, 3000.0 / 5, 1e-9);
  EXPECT_EQ(f.e.OperatingCostList.back()->CostIdent, opeSubsidies);
  // Subsidies stand among the operating costs but count the other way. The credit mark carries
  // that sign, while the price itself stays positive.
  EXPECT_EQ(f.e.OperatingCostList.back()->CostCredit, incCredit);
  // The provision follows the inverters' price and lifetime; a battery without lifetime has none.
  for (auto& s : f.e.InvestmentCostList[1]->Subcosts) s->UnitPrice = 2000;
  f.e.InvertersLifeTime = 10;
  f.e.UpdateReplacementProvisions();
  EXPECT_NEAR(maint.Subcosts[0]->Price, 600, 1e-9);
  EXPECT_EQ(f.e.ReplacementProvision(opeBatteryReplacement), 0.0);
  // A lifetime of 0 would be a division by zero; the provision is 0 instead, as it is for an
  // evaluation without a source.
  f.e.InvertersLifeTime = 0;
  EXPECT_EQ(f.e.ReplacementProvision(opeInverterReplacement), 0.0);
  TEcoEvaluation none;
  EXPECT_EQ(none.ReplacementProvision(opeInverterReplacement), 0.0);
}

TEST(EcoCostLists, InvestmentUpdateRebuildsComponentsAndKeepsTheRest) {
  TFakeEcoSource src;
  src.Kind = stGrid;
  src.ModuleFiles = {"A.PAN", "A.PAN"};
  src.InverterFiles = {"X.OND", "Y.OND"};
  // The totals under number 0 are the new state of the variant, 24 + 16 = 40 modules and 1 + 1 = 2
  // inverters, whereas the list built below still holds the older 30 modules and a single
  // inverter.
  src.Quantities = {{{invPVModule, 0}, 40}, {{invPVModule, 1}, 24}, {{invPVModule, 2}, 16},
                    {{invInverter, 0}, 2},  {{invInverter, 1}, 1},  {{invInverter, 2}, 1}};
  TPricingSingleton prices;
  TEcoEvaluation e(&src);
  e.fPricingSingleton = &prices;
  // The list parameter is generic so that the same helper fills the main list and the sub-items of
  // any line. The list owns the item; the returned raw pointer survives later push_backs, because
  // a growing vector moves the unique_ptr and not the object it points to.
  auto add = [&](auto& list, tInvestmentCostIdent id, const std::string& name, double q, double price) {
    auto c = std::make_unique<TInvestmentCost>(&e, id, deNone, false, name);
    c->Quantity = q;
    c->UnitPrice = price;
    list.push_back(std::move(c));
    return list.back().get();
  };
  // Placed before the components on purpose: after the update it has to stand behind them.
  add(e.InvestmentCostList, invWiring, "Cables", 1, 300);
  TInvestmentCost* modules = add(e.InvestmentCostList, invPVModule, "Modules", 0, 0);
  TInvestmentCost* a = add(modules->Subcosts, invPVModule, "A.PAN", 30, 500);
  // Depreciation values that differ from those the line was created with, to show that the rebuilt
  // sub-item takes them over along with the price.
  a->DepreciationType = deReducing;
  a->DepreciationDuration = 12;
  a->RedDeprecCoeff = 1.5;
  add(modules->Subcosts, invSupport, "Racks", 30, 40);
  TInvestmentCost* inverters = add(e.InvestmentCostList, invInverter, "Inverters", 0, 0);
  // Only the first inverter model is listed. The heading exists, so the update adds the missing
  // second model under it.
  add(inverters->Subcosts, invInverter, "X.OND", 1, 0);
  add(e.InvestmentCostList, invInstallation, "Work", 1, 800)->Subcosts.clear();
  // The mounting line sits under the other components, not under the installation heading. Its
  // quantity must still follow the modules, which means the update finds it by its identifier and
  // not by its parent.
  TInvestmentCost* inst = add(e.InvestmentCostList, invOtherComponents, "Other", 0, 0);
  add(inst->Subcosts, invPVModuleInstall, "Mounting", 30, 10);

  e.UpdateInvestmentCostList();
  // The component headings move to the front in the order the system offers them; the remaining
  // items follow in the order they had among themselves.
  ASSERT_EQ(Idents(e.InvestmentCostList),
            (std::vector<tInvestmentCostIdent>{invPVModule, invInverter, invWiring, invInstallation, invOtherComponents}));
  const TInvestmentCost& m = *e.InvestmentCostList[0];
  EXPECT_EQ(m.Name, "Modules");
  ASSERT_EQ(m.Subcosts.size(), 2u);
  EXPECT_EQ(m.Subcosts[0]->Quantity, 40);  // both sub-arrays now
  // The price comes from the earlier sub-item with the same name, A.PAN, although its quantity
  // went from 30 to 40.
  EXPECT_EQ(m.Subcosts[0]->UnitPrice, 500);
  EXPECT_EQ(m.Subcosts[0]->DepreciationType, deReducing);
  EXPECT_EQ(m.Subcosts[0]->DepreciationDuration, 12);
  EXPECT_EQ(m.Subcosts[0]->RedDeprecCoeff, 1.5);
  // The supports keep the user's line whole, its quantity included, though the modules changed.
  EXPECT_EQ(m.Subcosts[1]->CostIdent, invSupport);
  EXPECT_EQ(m.Subcosts[1]->Quantity, 30);
  EXPECT_EQ(m.Subcosts[1]->UnitPrice, 40);
  const TInvestmentCost& inv = *e.InvestmentCostList[1];
  ASSERT_EQ(inv.Subcosts.size(), 2u);
  // The helper set no sub-array numbers, so these come from the rebuild.
  EXPECT_EQ(inv.Subcosts[0]->SubFieldNb, 1);
  EXPECT_EQ(inv.Subcosts[1]->SubFieldNb, 2);
  EXPECT_EQ(inv.Subcosts[1]->Name, "Y.OND");
  // The installation of the modules takes their new count; the other items keep every value.
  EXPECT_EQ(e.InvestmentCostList[4]->Subcosts[0]->Quantity, 40);
  EXPECT_EQ(e.InvestmentCostList[2]->UnitPrice, 300);
  EXPECT_EQ(e.InvestmentCostList[3]->UnitPrice, 800);

  // A price of 0 takes the price list's; a component the previous list did not hold gets no item, except a
  // battery, which is made whenever the system offers it.
  TSellerPrice p;
  p.ComponentNameF = "Y.OND";
  p.SellerNameF = "S.REV";
  p.IsCurrent = true;
  p.UnitPrice = 1200;
  prices.SetSellerPrice(p, false);
  // Erasing the item destroys its sub-items too: the pointers and references to the module lines
  // taken above are dead from here on.
  e.InvestmentCostList.erase(e.InvestmentCostList.begin());  // no module item any more
  src.Battery = true;
  e.UpdateInvestmentCostList();
  // The modules do not come back although the source still has 40 of them: an item the user
  // removed stays removed. The battery is there without ever having been listed.
  EXPECT_EQ(Idents(e.InvestmentCostList),
            (std::vector<tInvestmentCostIdent>{invInverter, invBattery, invWiring, invInstallation, invOtherComponents}));
  // The second inverter had no price after the first update. That 0 counts as not priced, so the
  // seller's current price fills it now.
  EXPECT_EQ(e.InvestmentCostList[0]->Subcosts[1]->UnitPrice, 1200);
}

TEST(EcoCostLists, AFlatComponentLineKeepsItsPriceThroughTheUpdate) {
  // A converted old record prices the modules on one line without sub-items; the rebuilt sub-item, named after
  // the module's model, takes that line's price instead of losing it for want of the same name.
  TFakeEcoSource src;
  src.Kind = stGrid;
  src.ModuleFiles = {"A.PAN"};
  src.Quantities = {{{invPVModule, 0}, 12}, {{invPVModule, 1}, 12}};
  TPricingSingleton prices;
  TEcoEvaluation e(&src);
  e.fPricingSingleton = &prices;
  // The name is left empty and there are no sub-items, so the rebuilt line named A.PAN has nothing
  // to match by name and must fall back on its parent's price.
  auto c = std::make_unique<TInvestmentCost>(&e, invPVModule, deLinear, true, "");
  c->Quantity = 12;
  c->UnitPrice = 250;
  e.InvestmentCostList.push_back(std::move(c));
  e.UpdateInvestmentCostList();
  ASSERT_EQ(e.InvestmentCostList.size(), 1u);
  // 12 modules at 250 make 3000. Zero would mean a lost price, 6000 that the heading and its new
  // sub-item were both counted.
  EXPECT_NEAR(e.TotalInstallCost(), 3000, 1e-9);
  EXPECT_NEAR(e.InvestmentCostAmount(invPVModule), 3000, 1e-9);
}

TEST(EcoCostLists, OperatingUpdateAddsAndRemovesProvisionsAndFuel) {
  TFakeEcoSource src;
  src.Kind = stGrid;
  TEcoEvaluation e(&src);
  // Starting from an empty list, the update makes the maintenance heading only because the
  // inverter provision needs a place to stand.
  e.UpdateOperatingCostList();
  ASSERT_EQ(e.OperatingCostList.size(), 1u);
  EXPECT_EQ(e.OperatingCostList[0]->CostIdent, opeMaintenance);
  ASSERT_EQ(e.OperatingCostList[0]->Subcosts.size(), 1u);
  EXPECT_EQ(e.OperatingCostList[0]->Subcosts[0]->CostIdent, opeInverterReplacement);
  // Running it again must change nothing, since it is an update of whatever is there and not a
  // one-time setup.
  e.UpdateOperatingCostList();
  EXPECT_EQ(e.OperatingCostList.size(), 1u);
  EXPECT_EQ(e.OperatingCostList[0]->Subcosts.size(), 1u);
  // A maintenance priced on its own line keeps its price: the provision stands beside it, once.
  TEcoEvaluation priced(&src);
  priced.InvertersLifeTime = 10;
  priced.InvestmentCostList.push_back(std::make_unique<TInvestmentCost>(&priced, invInverter, deLinear, true, ""));
  priced.InvestmentCostList[0]->Quantity = 1;
  priced.InvestmentCostList[0]->UnitPrice = 900;
  // The maintenance has a price of its own and no sub-items, unlike the heading the update makes
  // by itself.
  priced.OperatingCostList.push_back(std::make_unique<TOperatingCost>(&priced, opeMaintenance, "Upkeep"));
  priced.OperatingCostList[0]->Price = 100;
  priced.UpdateOperatingCostList();
  // The second call has to recognise the provision standing at the main level, where it is not a
  // sub-item of the maintenance, and not add another one.
  priced.UpdateOperatingCostList();
  ASSERT_EQ(priced.OperatingCostList.size(), 2u);
  EXPECT_EQ(priced.OperatingCostList[1]->CostIdent, opeInverterReplacement);
  // The first year adds the upkeep of 100 and the provision of 1 x 900 / 10 = 90.
  EXPECT_NEAR(priced.YearlyOperatingCost(1), 100 + 90, 1e-9);

  // A stand-alone system without back-up loses every fuel line; with a generator it gets one priced by the fuel.
  TFakeEcoSource sa;
  sa.Kind = stBattery;
  TEcoEvaluation s(&sa);
  s.OperatingCostList.push_back(std::make_unique<TOperatingCost>(&s, opeFuel, "Diesel"));
  s.OperatingCostList.push_back(std::make_unique<TOperatingCost>(&s, opeLandRent, "Rent"));
  // Fuel is hidden one level down as well, so removing it from the main list alone would not be
  // enough.
  s.OperatingCostList.back()->Subcosts.push_back(std::make_unique<TOperatingCost>(&s, opeFuel, "More diesel"));
  s.UpdateOperatingCostList();
  ASSERT_EQ(s.OperatingCostList.size(), 2u);  // the rent, then the maintenance made for the battery provision
  EXPECT_EQ(s.OperatingCostList[0]->CostIdent, opeLandRent);
  EXPECT_TRUE(s.OperatingCostList[0]->Subcosts.empty());
  EXPECT_EQ(s.OperatingCostList[1]->Subcosts[0]->CostIdent, opeBatteryReplacement);
  sa.BackUp = true;
  sa.LitresPerKWh = 0.5;
  sa.Year[viE_BkUp] = 100;
  // Consumption per unit of energy, yearly back-up energy and price per litre are all non-zero
  // here, since the new fuel line is priced from them.
  s.FuelPricePerLiter = 2;
  s.UpdateOperatingCostList();
  ASSERT_EQ(s.OperatingCostList.back()->CostIdent, opeFuel);
  // Compared with FuelCost() itself, so that the line in the list and the method cannot drift
  // apart.
  EXPECT_NEAR(s.OperatingCostList.back()->Price, s.FuelCost(), 1e-12);
  // Rent, maintenance and fuel: the lines already there were not made a second time.
  EXPECT_EQ(s.OperatingCostList.size(), 3u);
}

TEST(EcoCostLists, UnitPricesByIdentifier) {
  TFakeEcoSource src;
  TEcoEvaluation e(&src);
  // The inverter lines are put under module headings to show that the price methods search
  // sub-items by their own identifier, whatever the parent. They get sub-array numbers 1 and 2 and
  // prices 10 and 20.
  for (int i = 0; i < 2; ++i) {
    e.InvestmentCostList.push_back(std::make_unique<TInvestmentCost>(&e, invPVModule, deLinear, true, ""));
    auto sub = std::make_unique<TInvestmentCost>(&e, invInverter, deLinear, true, "");
    sub->SubFieldNb = i + 1;
    sub->UnitPrice = 10.0 * (i + 1);
    e.InvestmentCostList.back()->Subcosts.push_back(std::move(sub));
  }
  EXPECT_EQ(e.GetInvestmentCostUnitPrice(invInverter), 20);  // the last one
  // The arguments are the identifier, the new price and the sub-array number: only the line of
  // sub-array 1 becomes 7, and the other keeps its 20.
  e.SetComponentPrice(invInverter, 7, 1);
  EXPECT_EQ(e.InvestmentCostList[0]->Subcosts[0]->UnitPrice, 7);
  EXPECT_EQ(e.InvestmentCostList[1]->Subcosts[0]->UnitPrice, 20);
  e.SetInvestmentCostUnitPrice(invInverter, 5);
  EXPECT_EQ(e.InvestmentCostList[1]->Subcosts[0]->UnitPrice, 5);
  // An identifier absent from the list gives 0, the same answer as a line without a price.
  EXPECT_EQ(e.GetInvestmentCostUnitPrice(invBattery), 0);
}

// An evaluation that passes every check: 10,000 paid by own funds, 100 a year of maintenance, a year of hours
// sold at 0.20.
struct Checkable {
  TFakeEcoSource src;
  TEcoEvaluation e{&src};
  // The length can be shortened to imitate a simulation that does not cover a whole year.
  explicit Checkable(int nHours = 8760) {
    src.Kind = stGrid;
    src.HasResults = true;
    src.SetHours(viE_Grid, std::vector<double>(static_cast<size_t>(nHours), 2.0));
    // The yearly total is kept in step with the hourly series, 2 x 8760 = 17520. At 0.20 that
    // earns 3504 a year, or 3404 after maintenance, so the 10,000 is paid back in about three
    // years of the twenty.
    src.Year[viE_Grid] = 2.0 * nHours;
    e.ProjectLife = 20;
    auto c = std::make_unique<TInvestmentCost>(&e, invPVModule, deLinear, true, "Modules");
    c->Quantity = 10;
    c->UnitPrice = 1000;
    c->DepreciationDuration = 20;
    e.InvestmentCostList.push_back(std::move(c));
    // Equals 10 x 1000 exactly. A case that changes the cost or the financing has to restore this
    // balance unless the imbalance is what it tests.
    e.OwnFunds = 10000;
    auto op = std::make_unique<TOperatingCost>(&e, opeMaintenance, "");
    // A total of 0 for the operating costs is reported as undefined, so a passing evaluation needs
    // some yearly cost.
    op->Price = 100;
    e.OperatingCostList.push_back(std::move(op));
    e.SellingPriceType = taFixed;
    // With neither peak hours nor seasons selected, this is the single tariff in use; the other
    // sale tariffs may stay unset.
    e.SummerPeakSaleTariff = 0.20;
  }
};

TEST(EcoChecks, FirstProblemOfTheEvaluation) {
  struct Case {
    const char* name;
    std::function<void(Checkable&)> change;
    TErrorCode code;
  };
  // Each change starts from an evaluation that passes and spoils one thing, also filling in
  // whatever would otherwise be reported before it. Only the first problem is returned, so a new
  // case must leave nothing else wrong that is checked earlier.
  const Case cases[] = {
      {"passes", [](Checkable&) {}, ecNone},
      {"items summing to 0", [](Checkable& c) { c.e.InvestmentCostList[0]->UnitPrice = 0; }, ewECO_InvestNotDefined},
      {"no items", [](Checkable& c) { c.e.InvestmentCostList.clear(); }, ewECO_InvestNotDefined},
      {"financing 0.5 short",
       [](Checkable& c) {
         c.e.OwnFunds = 5000;
         c.e.Subsidies = 2000;
         // 5000 + 2000 + 2999.5 = 9999.5 against 10,000: a gap of half a unit is accepted as
         // rounding.
         c.e.LoanList.push_back(std::make_unique<TLoan>(ltFixedAnnuity, 2999.5, 10, 0.03));
       },
       ecNone},
      {"financing 2 short",
       [](Checkable& c) {
         c.e.OwnFunds = 5000;
         c.e.Subsidies = 2000;
         // Here the sum is 9998. The gap of 2 is refused, so the tolerance lies somewhere from 0.5
         // up to less than 2.
         c.e.LoanList.push_back(std::make_unique<TLoan>(ltFixedAnnuity, 2998, 10, 0.03));
       },
       ewECO_InvFinDifferents},
      {"loan without duration",
       [](Checkable& c) {
         c.e.OwnFunds = 5000;
         // Own funds and loan still add up to 10,000, which leaves the duration of 0 as the only
         // problem.
         c.e.LoanList.push_back(std::make_unique<TLoan>(ltFixedAnnuity, 5000, 0, 0.03));
       },
       ewECO_LoanParamIncomplete},
      {"interest-free loan",
       [](Checkable& c) {
         c.e.OwnFunds = 5000;
         // A rate of 0 is a valid loan and must not be taken for a missing parameter, unlike a
         // duration of 0.
         c.e.LoanList.push_back(std::make_unique<TLoan>(ltFixedAnnuity, 5000, 10, 0.0));
       },
       ecNone},
      {"operating costs compensated",
       [](Checkable& c) {
         auto credit = std::make_unique<TOperatingCost>(&c.e, opeSubsidies, "");
         // The credit of 100 cancels the maintenance of 100. The net sum is 0 although two items
         // are defined, and it is the sum that is judged.
         credit->Price = 100;
         credit->CostCredit = incCredit;
         c.e.OperatingCostList.push_back(std::move(credit));
       },
       ewECO_OpCostNotDefined},
      {"grid injection missing", [](Checkable& c) { c.src.Hourly.clear(), c.src.Year.clear(); },
       ewECO_GridInjEnergyUnavailable},
      {"grid injection not hourly", [](Checkable& c) { c.src.Hourly.clear(); }, ewECO_HourGridInjEnergyUnavailable},
      {"self-consumption without the user's load", [](Checkable& c) { c.src.SelfConsumption = true; },
       ewECO_ResUserSuppliedEnergyUnavailable},
      {"no feed-in tariff", [](Checkable& c) { c.e.SummerPeakSaleTariff = 0; }, ewECO_DefineFeedTariff},
      {"peak pricing without off-peak tariff", [](Checkable& c) { c.e.SellingPriceHourlyPeak = true; },
       ewECO_DefinePeakOffPeakTariff},
      {"seasons without winter tariff", [](Checkable& c) { c.e.SellingPriceSeasonal = true; },
       ewECO_DefineWinterTariff},
      {"hourly series of zeros",
       [](Checkable& c) {
         c.e.SellingPriceCsv = true;
         // The series has its full length, so it is the zeros that are refused and not a missing
         // file.
         c.e.SellingHourlyCSVTariff.assign(8760, 0.0);
       },
       ewECO_DefineDailyHourlyTariff},
      {"self-consumption without its tariff",
       [](Checkable& c) {
         c.src.SelfConsumption = true;
         // The user's load is supplied hour by hour, which gets past the check on missing load
         // results and leaves the consumption tariff as the first problem.
         c.src.SetHours(viE_User, std::vector<double>(8760, 1.0));
         c.src.SetHours(viE_Grid, std::vector<double>(8760, 2.0));
       },
       ewECO_DefineConsumpTariff},
      {"summer and winter time in the same month",
       [](Checkable& c) {
         c.src.SelfConsumption = true;
         c.src.SetHours(viE_User, std::vector<double>(8760, 1.0));
         c.src.SetHours(viE_Grid, std::vector<double>(8760, 2.0));
         // The summer and winter consumption tariffs are both given, since a missing one would be
         // reported in place of the clock-change months.
         c.e.SummerPeakConsumptionTariff = 0.3;
         c.e.ConsumptionPriceSeasonal = true;
         c.e.WinterPeakConsumptionTariff = 0.25;
         c.e.UseDaylightSavingTime = true;
         c.e.SummerTimeStartMonth = c.e.WinterTimeStartMonth = 10;
       },
       ewECO_DstMonthsError},
      {"same months without self-consumption",
       [](Checkable& c) {
         // A seasonal sale tariff with equal clock-change months passes, as no self-consumption is
         // involved; the same months are an error in the case before.
         c.e.SellingPriceSeasonal = true;
         c.e.WinterPeakSaleTariff = 0.1;
         c.e.UseDaylightSavingTime = true;
         c.e.SummerTimeStartMonth = c.e.WinterTimeStartMonth = 10;
       },
       ecNone},
      {"depreciation without duration", [](Checkable& c) { c.e.InvestmentCostList[0]->DepreciationDuration = 0; },
       ewECO_DeprecDurationNotDefined},
      {"reducing balance coefficient below 1",
       [](Checkable& c) {
         c.e.InvestmentCostList[0]->DepreciationType = deReducing;
         c.e.InvestmentCostList[0]->RedDeprecCoeff = 0.5;
       },
       ewECO_RedDeprecCoeffNotDefined},
      {"residual value above the amount", [](Checkable& c) { c.e.InvestmentCostList[0]->ResidualValue = 20000; },
       ewECO_ResidualValueTooHigh},
      {"never paid back", [](Checkable& c) { c.e.SummerPeakSaleTariff = 0.001; }, ewECO_AmortImpossible},
      {"ageing without its tool", [](Checkable& c) { c.e.ProdReductionType = redAging; }, ewECO_AgingNotDefined},
      {"ageing over 15 of 20 years",
       [](Checkable& c) {
         c.e.ProdReductionType = redAging;
         c.src.AgingTool = true;
         // The project life is 20 years and the ageing losses stop after 15, so the last five
         // years would have no value.
         c.src.Losses.assign(15, 0.005);
       },
       ewECO_AgingSimulShort},
      {"ageing over the whole project",
       [](Checkable& c) {
         c.e.ProdReductionType = redAging;
         c.src.AgingTool = true;
         // One loss for each of the 20 project years, just enough to pass.
         c.src.Losses.assign(20, 0.005);
       },
       ecNone},
  };
  for (const Case& c : cases) {
    // A new evaluation for each case, so that no change leaks into the next one.
    Checkable f;
    c.change(f);
    const tErrorRec r = f.e.VerifyEvaluation();
    EXPECT_EQ(r.ErrCode, c.code) << c.name << ": " << r.EMessage;
    if (c.code != ecNone) {
      // Any failure must bring a text for the user; its wording is checked in the tests that load
      // the shipped texts.
      EXPECT_FALSE(r.EMessage.empty()) << c.name;
    }
  }
  // A pumping system is never asked for payback nor for consumption tariffs.
  Checkable p;
  // On a grid system the tariff of 0 or the missing user's load would each be an error of its own;
  // for pumping both are ignored.
  p.src.Kind = stPumping;
  p.src.SelfConsumption = true;
  p.e.SummerPeakSaleTariff = 0;
  EXPECT_EQ(p.e.VerifyEvaluation().ErrCode, ecNone);
}

TEST(EcoChecks, DepreciationMessagesNameTheLastFailingItem) {
  // The shipped texts for this test only: other tests may rely on the bare keys of a program without texts.
  const tarvik::test::TShippedTexts texts;
  Checkable f;
  // Longer than the project life of 20 years, which is the limit. The message has to quote both
  // numbers, so each is searched for with its unit.
  f.e.InvestmentCostList[0]->DepreciationDuration = 25;
  const tErrorRec r = f.e.VerifyEvaluation();
  ASSERT_EQ(r.ErrCode, ewECO_DeprecDurationTooHigh);
  EXPECT_NE(r.EMessage.find("25 " + T("Years")), std::string::npos) << r.EMessage;
  EXPECT_NE(r.EMessage.find("20 " + T("Years")), std::string::npos) << r.EMessage;
  // A second failing item replaces the first.
  auto second = std::make_unique<TInvestmentCost>(&f.e, invWiring, deLinear, false, "Second item");
  second->Quantity = 1;
  second->UnitPrice = 10;
  // The second item fails for another reason than the first, so the error code alone shows which
  // of the two was reported.
  second->DepreciationDuration = 0;
  f.e.InvestmentCostList.push_back(std::move(second));
  // The new item costs 1 x 10, and own funds rise by as much; otherwise the financing would no
  // longer match the investment.
  f.e.OwnFunds += 10;
  const tErrorRec r2 = f.e.VerifyEvaluation();
  EXPECT_EQ(r2.ErrCode, ewECO_DeprecDurationNotDefined);
  EXPECT_NE(r2.EMessage.find("Second item"), std::string::npos) << r2.EMessage;
}

// A value out of its range is said in the words of the dialog's captions, never by the stored field's name; the
// battery lifetime the system cannot give before its run (the undefined -9999) is no provision, not a wrong value.
TEST(EcoChecks, AValueOutOfRangeIsNamedAsTheDialogNamesIt) {
  const tarvik::test::TShippedTexts texts;
  // The two texts work against each other: the message must contain the first and must not contain
  // the second.
  struct Case {
    const char* name;
    std::function<void(Checkable&)> change;
    const char* said;    // the field as the user reads it
    const char* stored;  // the stored name, never said
  };
  const Case cases[] = {
      {"discount rate", [](Checkable& c) { c.e.DiscountRate = 2.0; }, "Discount rate", "DiscountRate"},
      {"a loan's rate",
       [](Checkable& c) { c.e.LoanList.push_back(std::make_unique<TLoan>(ltFixedAnnuity, 100, 10, 1.5)); },
       "Loan 1: interest rate", "Rate"},
      {"an item's unit price", [](Checkable& c) { c.e.InvestmentCostList[0]->UnitPrice = -1; }, "Unit price (",
       "UnitPrice"},
      {"a winter tariff", [](Checkable& c) { c.e.WinterOffPeakSaleTariff = -0.1; },
       "Feed-in tariff (winter, off-peak tariff)", "SaleTariff"},
      {"the inverters' lifetime", [](Checkable& c) { c.e.InvertersLifeTime = 0.5; }, "Inverters' lifetime",
       "LifeTime"},
  };
  for (const Case& c : cases) {
    Checkable f;
    c.change(f);
    const tErrorRec r = f.e.VerifyEvaluation();
    // Ranges are judged before the sums: the extra loan of 100 also upsets the financing and the
    // negative price the investment total, yet the range error is the one returned.
    EXPECT_EQ(r.ErrCode, efGEN_ValueOutOfRangeRead) << c.name << ": " << r.EMessage;
    EXPECT_NE(r.EMessage.find(c.said), std::string::npos) << c.name << ": " << r.EMessage;
    // The search is case-sensitive, which is what lets "interest rate" pass while the stored name
    // "Rate" is refused.
    EXPECT_EQ(r.EMessage.find(c.stored), std::string::npos) << c.name << ": " << r.EMessage;
  }
  // Three lifetimes that must all pass: not set, undefined, and an ordinary value. An inverter
  // lifetime of 0.5, by contrast, is out of range in the table above.
  for (const double life : {0.0, -9999.0, 8.0}) {
    Checkable f;
    f.e.BatteriesLifeTime = life;
    EXPECT_EQ(f.e.VerifyEvaluation().ErrCode, ecNone) << life;
  }
}

TEST(EcoChecks, ASimulationShorterThanAYear) {
  // 300 days of 24 hours give 7200 hourly values instead of 8760.
  Checkable f(24 * 300);
  f.e.SummerPeakSaleTariff = 1.0;  // paid back within the project all the same
  const tErrorRec r = f.e.VerifyEvaluation();
  EXPECT_EQ(r.ErrCode, ewECO_SimulationTooShort);
  // The message tells the length in days, not the number of hours handed to the source.
  EXPECT_NE(r.EMessage.find("300"), std::string::npos) << r.EMessage;
}

}  // namespace
}  // namespace tarvik
