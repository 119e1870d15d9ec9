// The MPPT power sharing dialog and its distribution plot in the screenshot table (`tarvik --screenshot NAME
// FILE`), on a copy of the demo variant whose roof is split into four sub-arrays on the demo's 50 kW inverter of
// four MPPT inputs, two configurations of one inverter each.
#include <memory>
#include <vector>


#include "base/objects/commercial.h"
#include "components/converters/converter.h"
#include "components/converters/grid_inverter.h"
#include "components/converters/optimizer.h"
#include "components/pv_module/pv_module.h"
#include "plot/array/mixed_inv_distrib_plot.h"
#include "plot/optimizer/optimizer_output_plot.h"
#include "plot/optimizer/optimizer_plots.h"
#include "project/array/main_array.h"
#include "project/array/sub_array.h"
#include "project/variant/vcalcul.h"
#include "ui/components/common/component_shots.h"
#include "ui/components/powersharing/inv_mppt_adjust_form.h"
#include "ui/components/common/model_image.h"
#include "ui/framework/screenshot_table.h"
#include "ui/session/project_session.h"
#include "util/core/runtime_env.h"

namespace tarvik::ui {

namespace {

// The demo's roof copied into named sub-arrays with their MPPT inputs and configuration ids; false when the demo
// or its inverter cannot be read.
bool SharingShotArrange(TVCalcul& bVariant) {
  TMainArray* a = bVariant.GetMainArray();
  if (a == nullptr || a->NSubArrays() < 1) return false;
  TGridInverter inv;
  if (inv.ReadObjet(RuntimeEnv().DataROPath + "Demo/Inverters/Generic_Grid_50kW.OND") != 0) return false;
  inv.SetMultiMPPT(true);
  struct TShotRow { const char* Name; int Inputs; int Config; };
  const TShotRow rows[] = {{"Roof east", 3, 0}, {"Roof west", 1, 0}, {"Carport", 2, 1}, {"Shed", 2, 1}};
  const TSubArray& roof = *a->SubArray(1);
  std::vector<std::unique_ptr<TSubArray>> made;
  for (const TShotRow& r : rows) {
    auto sa = std::make_unique<TSubArray>(a);
    sa->CopyInst(roof);
    sa->SubArrayID = 0;
    sa->Comment = r.Name;
    sa->Inverter = std::make_unique<TGridInverter>();
    sa->Inverter->CopyInst(inv);
    sa->NomFInverter = "Generic_Grid_50kW.OND";
    sa->SetMultiMPPT(true);
    sa->NInvMPPT = sa->NStringCh = r.Inputs;
    made.push_back(std::move(sa));
  }
  for (auto& sa : made) a->AddSubArray(std::move(sa));
  a->DeleteSubArray(1);
  a->SetAutoEqualPnom(false);
  for (int i = 1; i <= a->NSubArrays(); ++i) {
    a->SubArray(i)->SetPNomAC_InMPPT_Default();
    a->SubArray(i)->SetPNomSharingConfigId(rows[i - 1].Config);
    a->SubArray(i)->SetPNomSharing(true);
  }
  // The carport takes a little more of its inverter than the shed.
  a->SubArray(3)->PNomAC_InMPPT = 14;
  a->SubArray(4)->PNomAC_InMPPT = 11;
  return true;
}

// A 350 W optimizer of the given kind (12 A and 60 V in, 15 A and 60 V out) on the demo 330 W module; false when
// the module cannot be read.
bool SharingShotOptimizer(TOptimizer& bOpt, TPVModule& bModule, tOptimizerType aKind) {
  if (bModule.ReadObjet(RuntimeEnv().DataROPath + "Demo/PVModules/Tarvik_TarvikDemo330M.pan") != 0) return false;
  bOpt.OptimizType = aKind;
  bOpt.SetPVModule(&bModule, true);
  TConverter& c = *bOpt.Converter;
  c.PNomConv = 0.35;
  c.IMaxDC = 12;
  c.VAbsMax = 60;
  c.VMppMin = 8;
  c.VMPPMax = 48;
  c.IMaxAC = 15;
  c.ILimSlope = -2;
  c.VLimSlope = -500;
  c.VOutMax = 60;
  c.PThresh = 5;
  return true;
}

bool SharingShotPlot(TPlot& aPlot, const QString& aFile) {
  TPVModelImage image(nullptr, &aPlot);
  image.resize(640, 440);
  return ScreenshotGrab(image, aFile);
}

}  // namespace

void AddPowerSharingScreenshots(TScreenshotTable& bTable) {
  bTable.push_back({QStringLiteral("power_sharing"), [](TScreenshotEnv& env, const QString& file) {
                      if (!env.OpenDemo() || env.Variant() == nullptr) return false;
                      TVCalcul variant(env.Variant()->Projet);
                      variant.CopyInst(*env.Variant());
                      if (!SharingShotArrange(variant)) return false;
                      TInvMPPTAdjustForm dlg(&env.Main, variant, 1, nullptr);
                      dlg.resize(1000, 660);
                      return GrabDialog(dlg, file);
                    }});
  bTable.push_back({QStringLiteral("power_sharing_mixed_plot"), [](TScreenshotEnv& env, const QString& file) {
                      // Three inverters of a mixed sub-array of 10 strings, 4 on orientation #1, mixed over all
                      // the inverters' inputs.
                      if (!env.OpenDemo() || env.Variant() == nullptr) return false;
                      TVCalcul variant(env.Variant()->Projet);
                      variant.CopyInst(*env.Variant());
                      TSubArray* sa = variant.GetMainArray()->SubArray(1);
                      sa->SetMixedOrientation(true);
                      sa->SetMixedOrient_AllInverters(true);
                      sa->NInverter = 3;
                      sa->NStringCh = 10;
                      sa->NStrOrient1 = 4;
                      TMixedInvDistribPlot plot(sa);
                      TPVModelImage image(nullptr, &plot);
                      image.resize(560, 380);
                      return ScreenshotGrab(image, file);
                    }});
  // The DC optimizer dialog's plots, until that dialog shows them.
  bTable.push_back({QStringLiteral("optimizer_output_plot"), [](TScreenshotEnv&, const QString& file) {
                      // Four Tigo-like optimizers in series, two of them with shaded sub-modules.
                      TOptimizer opt;
                      TPVModule module;
                      if (!SharingShotOptimizer(opt, module, opTigo)) return false;
                      TOptimizerOutputPlot plot(opt, module);
                      plot.PlotNModule = 4;
                      plot.MismatchKind = 2;
                      plot.ShadedMat[2][1] = plot.ShadedMat[4][1] = plot.ShadedMat[4][2] = true;
                      return SharingShotPlot(plot, file);
                    }});
  bTable.push_back({QStringLiteral("optimizer_input_plot"), [](TScreenshotEnv&, const QString& file) {
                      TOptimizer opt;
                      TPVModule module;
                      if (!SharingShotOptimizer(opt, module, opTigo)) return false;
                      TOptimizerInputPlot plot(opt, module);
                      return SharingShotPlot(plot, file);
                    }});
  bTable.push_back({QStringLiteral("solaredge_string_plot"), [](TScreenshotEnv&, const QString& file) {
                      // Strings of 1 to 25 optimizers, 8 to 20 accepted by the inverter.
                      TOptimizer opt;
                      TPVModule module;
                      if (!SharingShotOptimizer(opt, module, opSolarEdge)) return false;
                      TSolarEdgeStringPlot plot(opt, nullptr, module);
                      plot.NOptSerie = 25;
                      plot.NOptMin = 8;
                      plot.NOptMax = 20;
                      plot.InvVoltage = 750;
                      return SharingShotPlot(plot, file);
                    }});
}

}  // namespace tarvik::ui
