// This folder's windows in the screenshot table (`tarvik --screenshot NAME FILE`): the economic evaluation of the
// demo variant on each of its pages, a new cost item's dialog; the currencies and their rates, on a copy of the program's list.
#include <cmath>
#include <filesystem>

#include <QString>
#include <QTabWidget>

#include "project/economics/carbon_balance.h"

#include "project/needs/user_needs.h"
#include "project/variant/vcalcul.h"
#include "simvars/var_simul.h"
#include "base/databases/database_lists.h"
#include "base/environment/env_manager.h"
#include "base/objects/contact.h"
#include "project/economics/currencies.h"
#include "project/economics/price_list.h"
#include "ui/framework/screenshot_table.h"
#include "util/text/dates.h"
#include "ui/components/common/currencies_form.h"
#include "ui/economics/eco_cost_item_form.h"
#include "ui/economics/eco_evaluation_form.h"
#include "ui/economics/price_list_form.h"
#include "ui/session/project_session.h"
#include "util/core/runtime_env.h"
#include "util/files/file_utils.h"

namespace tarvik::ui {

// Each entry pairs a name with a function that runs later, when its picture is asked for. All but
// the currencies' first open the demo, then build the form on the stack, set what the picture
// should show and hand it to ScreenshotGrab. An early false means that the demo, its variant, its
// user's needs or its evaluation could not be had, so that no window is grabbed.
void AddEconomicsScreenshots(TScreenshotTable& bTable) {
  const struct {
    const char* Name;
    tEcoPage Page;
  } pages[] = {{"economic_costs", tEcoPage::Costs},
               {"economic_financial", tEcoPage::Financial},
               {"economic_sale", tEcoPage::Sale},
               {"economic_results", tEcoPage::Results},
               {"economic_carbon", tEcoPage::Carbon}};
  for (const auto& p : pages) {
    // The page is copied into the closure, since the local table p refers to is gone once this
    // function returns while the entry stays in bTable.
    const tEcoPage page = p.Page;
    bTable.push_back({QLatin1String(p.Name), [page](TScreenshotEnv& env, const QString& file) {
                        // The variant is asked for once the demo is open; the test's order
                        // matters, as does its place before *env.Variant() is dereferenced.
                        if (!env.OpenDemo() || env.Variant() == nullptr) return false;
                        TEcoEvaluationForm dlg(&env.Main, *env.Variant());
                        if (!dlg.ReadError().IsEmpty()) return false;
                        // The enumerator's value serves as the tab's index, so the order of
                        // tEcoPage and that of the form's tabs have to agree.
                        dlg.Pages()->setCurrentIndex(static_cast<int>(page));
                        return ScreenshotGrab(dlg, file);
                      }});
  }
  // A variable sale tariff by season and by hour (off-peak from 22 h to 6 h, winter from November to March), and
  // the cumulative cash flow of the results.
  bTable.push_back({QStringLiteral("economic_sale_variable"), [](TScreenshotEnv& env, const QString& file) {
                      if (!env.OpenDemo() || env.Variant() == nullptr) return false;
                      TEcoEvaluationForm dlg(&env.Main, *env.Variant());
                      if (!dlg.ReadError().IsEmpty()) return false;
                      // A reference to the evaluation held by the form's session, not a copy: what
                      // is set here is what the form works on. The settings come before the page
                      // is made current.
                      TEcoEvaluation& e = dlg.Session().Eco();
                      e.SellingPriceType = taVariable;
                      e.SellingPriceHourlyPeak = e.SellingPriceSeasonal = true;
                      // Hours count from 0: 6 to 21 get type 1 (16 hours), 22, 23 and 0 to 5 get
                      // type 2 (8 hours).
                      for (int h = 0; h < 24; ++h) e.SellingHourType[static_cast<size_t>(h)] = h >= 6 && h < 22 ? 1 : 2;
                      // Unlike the hours, the months are indexed by their own number, 1 to 12, and
                      // element 0 is left alone. April to October get type 1, the other five type
                      // 2.
                      for (int m = 1; m <= 12; ++m) e.SellingMonthType[static_cast<size_t>(m)] = m >= 4 && m <= 10 ? 1 : 2;
                      dlg.Pages()->setCurrentIndex(static_cast<int>(tEcoPage::Sale));
                      return ScreenshotGrab(dlg, file);
                    }});
  // A sale tariff imported hour by hour: dearer in the evening and in winter.
  bTable.push_back({QStringLiteral("economic_sale_csv"), [](TScreenshotEnv& env, const QString& file) {
                      if (!env.OpenDemo() || env.Variant() == nullptr) return false;
                      TEcoEvaluationForm dlg(&env.Main, *env.Variant());
                      if (!dlg.ReadError().IsEmpty()) return false;
                      TEcoEvaluation& e = dlg.Session().Eco();
                      e.SellingPriceType = taVariable;
                      e.SellingPriceCsv = true;
                      TVarSimul prices(nullptr, nullptr, viTariff);
                      prices.UsessmWord = false;
                      prices.StandardInit(1990);
                      for (int h = 1; h <= prices.NValHor; ++h) {
                        // The series counts its hours from 1, hence the h - 1: h = 1 is hour 0 of
                        // day 0, h = 24 is hour 23 of day 0, h = 25 is hour 0 of day 1.
                        const int hour = (h - 1) % 24, day = (h - 1) / 24;
                        // A yearly wave, highest at the start of January (+0.02 on day 0) and
                        // lowest at midyear (about -0.02 on day 182). With the base of 0.10 and
                        // the 0.06 added to hours 17 to 20, the price runs from about 0.08 to
                        // 0.18.
                        const double season = 0.02 * std::cos(2 * M_PI * day / 365.0);
                        prices.SetValHorSingle(h, 0.10 + season + (hour >= 17 && hour < 21 ? 0.06 : 0.0));
                      }
                      e.SetTariffSeries(false, prices);
                      dlg.Pages()->setCurrentIndex(static_cast<int>(tEcoPage::Sale));
                      return ScreenshotGrab(dlg, file);
                    }});
  // The price of the energy self-consumed, on the demo variant given a constant load consumed on site.
  bTable.push_back({QStringLiteral("economic_self_consumption"), [](TScreenshotEnv& env, const QString& file) {
                      // Null stands for both failures, a demo that does not open and a demo
                      // without a variant, so that one test below covers them.
                      TVCalcul* v = env.OpenDemo() ? env.Variant() : nullptr;
                      if (v == nullptr || !v->UserNeeds) return false;
                      // The load is set on the environment's own variant, not on a copy, and
                      // before the form is built over it, so that the evaluation is read from a
                      // variant that already consumes on site.
                      v->SetBit(kVCBitSelfConsumption, true);
                      v->UserNeeds->LoadType = ltConstant;
                      TEcoEvaluationForm dlg(&env.Main, *v);
                      if (!dlg.ReadError().IsEmpty()) return false;
                      TEcoEvaluation& e = dlg.Session().Eco();
                      e.ConsumptionPriceType = taVariable;
                      e.ConsumptionPriceHourlyPeak = true;
                      // Type 1 from 7 h to 19 h inclusive (13 hours), type 2 for the 11 others.
                      for (int h = 0; h < 24; ++h) e.ConsumptionHourType[static_cast<size_t>(h)] = h >= 7 && h < 20 ? 1 : 2;
                      dlg.Pages()->setCurrentIndex(static_cast<int>(tEcoPage::Economy));
                      return ScreenshotGrab(dlg, file);
                    }});
  // The system's emissions item by item.
  bTable.push_back({QStringLiteral("economic_carbon_detail"), [](TScreenshotEnv& env, const QString& file) {
                      if (!env.OpenDemo() || env.Variant() == nullptr) return false;
                      TEcoEvaluationForm dlg(&env.Main, *env.Variant());
                      if (!dlg.ReadError().IsEmpty()) return false;
                      dlg.Session().Carbon().LCE_System_Selection = lcesysDetailed;
                      dlg.Pages()->setCurrentIndex(static_cast<int>(tEcoPage::Carbon));
                      // The inner tab is chosen by its bare position: a tab inserted before it
                      // would change what this picture shows.
                      dlg.CarbonPages()->setCurrentIndex(2);
                      return ScreenshotGrab(dlg, file);
                    }});
  // The grid's emission factor from the energy mix, source by source.
  bTable.push_back({QStringLiteral("economic_carbon_mix"), [](TScreenshotEnv& env, const QString& file) {
                      if (!env.OpenDemo() || env.Variant() == nullptr) return false;
                      TEcoEvaluationForm dlg(&env.Main, *env.Variant());
                      if (!dlg.ReadError().IsEmpty()) return false;
                      dlg.Session().Carbon().LCE_Grid_Selection = lcegridEnergy_Mix;
                      dlg.Pages()->setCurrentIndex(static_cast<int>(tEcoPage::Carbon));
                      // Position 1 here, against 2 for the item by item picture: the two entries
                      // show different inner tabs of the same carbon page.
                      dlg.CarbonPages()->setCurrentIndex(1);
                      return ScreenshotGrab(dlg, file);
                    }});
  bTable.push_back({QStringLiteral("economic_cash_flow"), [](TScreenshotEnv& env, const QString& file) {
                      if (!env.OpenDemo() || env.Variant() == nullptr) return false;
                      TEcoEvaluationForm dlg(&env.Main, *env.Variant());
                      if (!dlg.ReadError().IsEmpty()) return false;
                      dlg.Pages()->setCurrentIndex(static_cast<int>(tEcoPage::Results));
                      dlg.ShowResultView(3);
                      return ScreenshotGrab(dlg, file);
                    }});
  // The dialog of a new investment cost, over the demo's evaluation.
  bTable.push_back({QStringLiteral("economic_cost_item"), [](TScreenshotEnv& env, const QString& file) {
                      if (!env.OpenDemo() || env.Variant() == nullptr) return false;
                      TEcoEvaluationForm eco(&env.Main, *env.Variant());
                      if (!eco.ReadError().IsEmpty()) return false;
                      // The dialog works on the evaluation held by eco's session, so eco is
                      // declared first and destroyed last. The evaluation form itself is never
                      // grabbed.
                      TEcoInvestmentCostForm dlg(&env.Main, eco.Session().Eco(), nullptr);
                      return ScreenshotGrab(dlg, file);
                    }});
  // The price list editor and one price's dialog, over a list of the demo's components.
  const auto demoPrices = [](TScreenshotEnv& env) -> TPricingSingleton* {
    if (!env.OpenDemo()) return nullptr;
    // Static because the caller gets a pointer to it and the dialogs refer to it after this lambda
    // has returned. Both price entries share this one list.
    static TPricingSingleton prices;
    // The list survives from one picture to the next, so it is emptied before the demo's rows are
    // put in again.
    prices.PriceList.clear();
    // A seller of the workspace's addresses (the list shows only prices that have one); a workspace without any
    // gets one written in a folder of its own among the temporary files, not among the user's addresses.
    std::string seller;
    // The database lists count from 1, so the first address is number 1. Its name may still be
    // empty, which the next test treats like having no address.
    if (TListeObjetsPV* list = CreateDatabaseListOfType(nullptr, pvAddress, true, false); list && list->Count() > 0)
      seller = list->NomFich(1);
    if (seller.empty()) {
      // The calls take an error code rather than throw: where the folder cannot be made, seller
      // stays empty and the prices are still built.
      std::error_code ec;
      const std::filesystem::path dir = std::filesystem::temp_directory_path(ec) / "tarvik_screenshot_sellers";
      std::filesystem::create_directories(dir, ec);
      TSeller shop;
      shop.Comment = "Solar Supplies Ltd";
      shop.Country = "Portugal";
      if (!ec && shop.WriteObj("Shop.REV", dir.string()).HasNoFatalError()) seller = (dir / "Shop.REV").string();
    }
    // A Tier of 0 means that the row has no quantity price. File is both the name looked for in
    // the workspace and the one under the demo's folder.
    const struct {
      tObjPVType Kind;
      const char* Folder;
      const char* File;
      double Unit, Tier;
    } rows[] = {{pvModule, "PVModules", "Tarvik_TarvikDemo330M.pan", 118.5, 104.0},
                {pvModule, "PVModules", "Tarvik_TarvikDemo400M.pan", 139.0, 0.0},
                {pvGInverter, "Inverters", "Generic_Grid_5kW.OND", 1250.0, 0.0},
                {pvBattery, "Batteries", "Tarvik_DemoLFP51_2V100Ah.BTR", 2400.0, 2150.0}};
    for (const auto& r : rows) {
      TSellerPrice p;
      p.ComponentType = r.Kind;
      // The demo's component where the workspace has none of that name.
      std::error_code ec;
      // An error while looking counts as absent, since exists then returns false. A component of
      // the workspace is named by its file alone, one of the demo by its full path.
      const bool inWorkspace = std::filesystem::exists(std::filesystem::path(ObjPVTypeDir(r.Kind)) / r.File, ec);
      p.ComponentNameF = inWorkspace ? std::string(r.File)
                                     : (std::filesystem::path(RuntimeEnv().DataROPath) / "Demo" / r.Folder / r.File).string();
      p.SellerNameF = seller;
      p.CurrencyCode = "EUR";
      p.UnitPrice = r.Unit;
      // The first row becomes 118.5 a piece and 104 from 20 pieces; the second, with a Tier of 0,
      // keeps its quantity fields as TSellerPrice sets them up.
      if (r.Tier > 0) {
        p.Quantity1 = 20;
        p.Quantity1UnitPrice = r.Tier;
        p.Comments = {"Offer of March 2024", "delivery included"};
      }
      p.PriceDate = MakeTDate(24, 3, 15, 0, 0, 0);
      prices.SetSellerPrice(p, true);
    }
    return &prices;
  };
  // demoPrices is captured by value: it is a local of this function and would be gone by the time
  // the entry runs.
  bTable.push_back({QStringLiteral("price_list"), [demoPrices](TScreenshotEnv& env, const QString& file) {
                      TPricingSingleton* prices = demoPrices(env);
                      if (prices == nullptr) return false;
                      TEcoPriceListForm dlg(&env.Main, *prices, TPricingSingleton::DefaultFileName());
                      return ScreenshotGrab(dlg, file);
                    }});
  bTable.push_back({QStringLiteral("component_price"), [demoPrices](TScreenshotEnv& env, const QString& file) {
                      TPricingSingleton* prices = demoPrices(env);
                      if (prices == nullptr) return false;
                      static TSellerPrice price;
                      // The dialog writes into the price it is given, so it gets a copy and not
                      // the list's own entry. The copy names a component, which makes the dialog
                      // open as for an existing price, its component and seller locked. front()
                      // relies on demoPrices having just filled the list.
                      price.CopyInst(prices->PriceList.begin()->second.front());
                      TEcoComponentPriceForm dlg(&env.Main, *prices, price);
                      return ScreenshotGrab(dlg, file);
                    }});
  bTable.push_back({QStringLiteral("currencies"), [](TScreenshotEnv& env, const QString& file) {
                      const std::string other = AddChemin(ResolveSystemFolders().DataPath, "Other");
                      // A list of this entry's own, passed to the dialog in place of the
                      // program's. It is static, so it is read on the first use and found filled
                      // on the next.
                      static TCurrencies list;
                      if (list.Count() == 0) (void)TCurrencies::Init(list, other, RuntimeEnv().DataROPath);
                      TCurrenciesForm dlg(&env.Main, list, other);
                      return ScreenshotGrab(dlg, file);
                    }});
}

}  // namespace tarvik::ui
