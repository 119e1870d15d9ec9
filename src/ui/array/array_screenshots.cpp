// This folder's windows in the screenshot table (`tarvik --screenshot NAME FILE`), on the demo variant's first
// sub-array.
#include "project/array/main_array.h"
#include "project/array/sub_array.h"
#include "project/variant/vcalcul.h"
#include "project/vendor/array_parts.h"
#include "project/vendor/huawei.h"
#include "project/vendor/solar_edge.h"
#include "base/objects/commercial.h"
#include "components/converters/converter.h"
#include "components/converters/grid_inverter.h"
#include "components/converters/optimizer.h"
#include <string>
#include <vector>

#include <QAbstractButton>
#include <QButtonGroup>
#include <QToolButton>
#include "ui/array/hw_inverter_form.h"
#include "ui/array/mismatch_string_form.h"
#include "ui/array/se_inverter_form.h"
#include "ui/components/pvmodule/voltage_optimise_form.h"
#include "ui/array/wire_properties_form.h"
#include "ui/array/wiring_resistance_form.h"
#include "ui/framework/screenshot_table.h"
#include "ui/session/project_session.h"

namespace tarvik::ui {

namespace {

// The wiring of the demo's first sub-array, given lengths so that the figures are not all zero.
TWiringResistance* ArrayShotWiring(TScreenshotEnv& env) {
  // Null stands for any missing step: no demo, no variant, no array, no sub-array or no wiring.
  // Callers that get a pointer may follow the same path again without testing it.
  if (!env.OpenDemo() || env.Variant() == nullptr) return nullptr;
  TMainArray* array = env.Variant()->GetMainArray();
  TSubArray* sa = array != nullptr ? array->SubArray(1) : nullptr;
  TWiringResistance* w = sa != nullptr ? SubArrayWiring(*sa) : nullptr;
  if (w == nullptr) return nullptr;
  w->LongString = 30;
  w->LongChamp = 20;
  // Indexes 1 to 12 get rising prices, from 0.4 to 4.8; index 0 is left as it is.
  for (int i = 1; i <= 12; ++i) w->Price[static_cast<size_t>(i)] = 0.4 * i;
  return w;
}

// The demo's array as a SolarEdge design: its first sub-array of 3 strings of 10 optimizers on one inverter, the
// inputs filled from it.
TMainArray* ArrayShotSolarEdge(TScreenshotEnv& env) {
  if (!env.OpenDemo() || env.Variant() == nullptr) return nullptr;
  TMainArray* array = env.Variant()->GetMainArray();
  TSubArray* sa = array != nullptr ? array->SubArray(1) : nullptr;
  if (sa == nullptr) return nullptr;
  // The design values are set before the inverter list is filled, since the list is built for the
  // array that holds this sub-array.
  sa->SetSolarEdge(true);
  sa->OptimizerType = opSolarEdge;
  sa->NOptSerie = 10;
  sa->NStringCh = 3;
  sa->NInverter = 1;
  // An existing list is reused; a new one is created only when the array has none, and the array
  // then owns it.
  if (!array->SEInverterList) array->SEInverterList = CreateArrayPart(apSEInverterList, array);
  TSEInverterList* list = array->SEInverterList ? array->SEInverterList->SEList() : nullptr;
  if (list == nullptr) return nullptr;
  // The inputs are filled first and the sub-arrays updated from the list afterwards; in the
  // opposite order the update would run on a list not yet filled.
  list->FillSEInvInputList();
  list->UpdateSubArraysFromInverters();
  return array;
}


// The demo's array as a Huawei design: its first sub-array of 5 strings of 10 SUN2000 optimizers on its inverter,
// taken as the two-input 10 kW SUN2000 model of the shipped rules, the strings and inverters built from it.
TMainArray* ArrayShotHuawei(TScreenshotEnv& env) {
  if (!env.OpenDemo() || env.Variant() == nullptr) return nullptr;
  TMainArray* array = env.Variant()->GetMainArray();
  TSubArray* sa = array != nullptr ? array->SubArray(1) : nullptr;
  // Unlike the SolarEdge case, an inverter must already be there, because its model and power are
  // overwritten below.
  if (sa == nullptr || !sa->Inverter) return nullptr;
  // The commercial data are created only if absent, so that existing data keep their other fields
  // when the model name is replaced.
  if (!sa->Inverter->Commercial) sa->Inverter->Commercial = std::make_unique<TCommercial>(sa->Inverter.get());
  sa->Inverter->Commercial->Model = "SUN2000-10KTL-M1";
  if (sa->Inverter->Converter) sa->Inverter->Converter->PNomConv = 10;
  // Assigning the new optimizer releases any the sub-array had. Its commercial data are then
  // created with the optimizer as owner, which is why the two steps come in this order.
  sa->Optimizer = std::make_unique<TOptimizer>(sa);
  sa->Optimizer->Commercial = std::make_unique<TCommercial>(sa->Optimizer.get());
  sa->Optimizer->Commercial->Model = "SUN2000-450W-P2";
  sa->SetCalculBit(sa_bits::kOptimizer, true);
  sa->OptimizerType = opHuawei;
  sa->NOptSerie = 10;
  sa->NStringCh = 5;
  if (!array->HWInverterList) array->HWInverterList = CreateArrayPart(apHWInverterList, array);
  THWInverterList* list = array->HWInverterList ? array->HWInverterList->HWList() : nullptr;
  // The rules are read before the strings and inverters are built. Only a fatal error gives up the
  // picture; a lesser one lets it go on.
  if (list == nullptr || list->ReadHWRules().HasFatalError()) return nullptr;
  // The order matters: the strings are created and sorted, the inverter list is created after
  // them, and the sub-arrays are updated last, once both lists exist.
  list->CreateHWStringsList();
  list->SortHWStringsList();
  list->CreateHWInverterList();
  list->UpDateSubArrays();
  return array;
}

}  // namespace

// Only registers names and functions: no demo is opened and no window built until an entry is
// called with its environment and file. An entry returns false when its data cannot be set up, and
// otherwise the result of the grab.
void AddArrayScreenshots(TScreenshotTable& bTable) {
  // The demo's sub-array spread over 8 strings on 2 inputs, so that the study has strings in parallel.
  auto mismatch = [](TMismPanel aPanel, TMismPlotKind aGraph = pkAuto) {
    // The panel and graph are captured by value, because the returned function is kept in the
    // table and runs long after the parameters of the outer one are gone.
    return [aPanel, aGraph](TScreenshotEnv& env, const QString& file) {
      if (!env.OpenDemo() || env.Variant() == nullptr) return false;
      TVCalcul& v = *env.Variant();
      TSubArray* sa = v.GetMainArray() != nullptr ? v.GetMainArray()->SubArray(1) : nullptr;
      if (sa == nullptr) return false;
      // Eight strings on two inputs make four in parallel on each. The values are set before the
      // form is built on the variant.
      sa->NStringCh = 8;
      sa->NInvMPPT = 2;
      TMismatchStringForm dlg(&env.Main, v);
      dlg.show();
      // The window is shown before the header is clicked, so the panel opens in a visible form.
      // mpPrinciple gets no click and is taken as the form presents it.
      if (aPanel != mpPrinciple) dlg.Panel(aPanel)->Header()->click();
      // With pkAuto the form's own choice of graph stays. The button group returns null for an id
      // it does not have, and the click is then left out.
      if (QAbstractButton* b = aGraph != pkAuto ? dlg.GraphGroup()->button(aGraph) : nullptr) b->click();
      return ScreenshotGrab(dlg, file);
    };
  };
  // The form takes the array by reference, so the null test has to come before it is built.
  bTable.push_back({QStringLiteral("hw_inverter_list"), [](TScreenshotEnv& env, const QString& file) {
                      TMainArray* array = ArrayShotHuawei(env);
                      if (array == nullptr) return false;
                      THWInverterDefForm dlg(&env.Main, *array);
                      return ScreenshotGrab(dlg, file);
                    }});
  bTable.push_back({QStringLiteral("mismatch"), mismatch(mpPrinciple)});
  bTable.push_back({QStringLiteral("mismatch_distrib"), mismatch(mpDistrib)});
  bTable.push_back({QStringLiteral("mismatch_layout"), mismatch(mpInverters)});
  bTable.push_back({QStringLiteral("mismatch_results"), mismatch(mpResults)});
  // The same results panel as the entry above, but with the graph button pkIVStrings pressed as
  // well.
  bTable.push_back({QStringLiteral("mismatch_strings"), mismatch(mpResults, pkIVStrings)});
  bTable.push_back({QStringLiteral("mismatch_subarray"), mismatch(mpSubArray)});
  bTable.push_back({QStringLiteral("mismatch_table"), mismatch(mpTables)});
  bTable.push_back({QStringLiteral("se_inverter_list"), [](TScreenshotEnv& env, const QString& file) {
                      TMainArray* array = ArrayShotSolarEdge(env);
                      if (array == nullptr) return false;
                      TSEInverterDefForm dlg(&env.Main, *array);
                      return ScreenshotGrab(dlg, file);
                    }});
  // The same with a fourth string on the first input: the rule check's error in its panel.
  bTable.push_back({QStringLiteral("se_inverter_list_warning"), [](TScreenshotEnv& env, const QString& file) {
                      TMainArray* array = ArrayShotSolarEdge(env);
                      // The list pointer can be followed without a test of its own:
                      // ArrayShotSolarEdge returns an array only after it has found the list.
                      TSEInverterList* list = array != nullptr ? array->SEInverterList->SEList() : nullptr;
                      if (list == nullptr || list->SEInverterInputs(1) == nullptr) return false;
                      // Added after the design is complete and before the form is constructed, so
                      // that the form meets the extra string when it opens.
                      list->SEInverterInputs(1)->NoSAStringsList.push_back(1);
                      TSEInverterDefForm dlg(&env.Main, *array);
                      return ScreenshotGrab(dlg, file);
                    }});
  bTable.push_back({QStringLiteral("voltage_optimise"), [](TScreenshotEnv& env, const QString& file) {
                      TVoltageOptimiseForm dlg(&env.Main);
                      // Set on the form's session before the meteo file is loaded.
                      dlg.Session().NPSerie = 4;
                      // The workspace of the pictures has no meteo database: the demo's meteo file draws the curves.
                      if (env.OpenDemo()) {
                        const std::vector<std::string> meteo = env.MeteoFiles();
                        if (!meteo.empty()) (void)dlg.Session().LoadMeteo(meteo.front());
                      }
                      return ScreenshotGrab(dlg, file);
                    }});
  bTable.push_back({QStringLiteral("wire_properties"), [](TScreenshotEnv& env, const QString& file) {
                      TWiringResistance* w = ArrayShotWiring(env);
                      if (w == nullptr) return false;
                      // The form works on the demo's own wiring, which belongs to the sub-array
                      // and outlives this local dialog.
                      TWirePropertiesForm dlg(&env.Main, *w);
                      return ScreenshotGrab(dlg, file);
                    }});
  bTable.push_back({QStringLiteral("wiring_resistance"), [](TScreenshotEnv& env, const QString& file) {
                      TWiringResistance* w = ArrayShotWiring(env);
                      if (w == nullptr) return false;
                      // No null tests along this path: ArrayShotWiring has just gone through the
                      // same variant, array and sub-array to reach the wiring.
                      TWiringResistanceForm dlg(&env.Main, *env.Variant()->GetMainArray()->SubArray(1),
                                                *w);
                      return ScreenshotGrab(dlg, file);
                    }});
  bTable.push_back({QStringLiteral("wiring_schema"), [](TScreenshotEnv& env, const QString& file) {
                      TWiringResistance* w = ArrayShotWiring(env);
                      if (w == nullptr) return false;
                      TSubArray& sa = *env.Variant()->GetMainArray()->SubArray(1);
                      // Raised to eight strings before the form is built, so that the schema is
                      // drawn for that number.
                      sa.NStringCh = 8;
                      TWiringResistanceForm dlg(&env.Main, sa, *w);
                      dlg.show();
                      // The handler is called directly instead of through a click, once the window
                      // is shown and before the picture is taken.
                      dlg.OnClickSchema();
                      return ScreenshotGrab(dlg, file);
                    }});
}

}  // namespace tarvik::ui
