// The ohmic losses page in the screenshot table (`tarvik --screenshot NAME FILE`), on the demo variant's array:
// the DC wiring alone, with the AC line, with an external transformer given by its data sheet, and with the MV and HV
// lines.
#include "project/array/main_array.h"
#include "project/variant/vcalcul.h"
#include "ui/framework/screenshot_table.h"
#include "ui/losses/ohmic_host_form.h"
#include "ui/session/project_session.h"

namespace tarvik::ui {

namespace {

TMainArray* ShotArray(TScreenshotEnv& env) {
  if (!env.OpenDemo() || env.Variant() == nullptr) return nullptr;
  return env.Variant()->GetMainArray();
}

}  // namespace

void AddOhmicScreenshots(TScreenshotTable& bTable) {
  bTable.push_back({QStringLiteral("detailed_losses_ohmic"), [](TScreenshotEnv& env, const QString& file) {
                      TMainArray* a = ShotArray(env);
                      if (a == nullptr) return false;
                      a->SetCalculBit(ma_bits::kResACDefined, false);
                      TOhmicHostForm dlg(&env.Main, *a);
                      return ScreenshotGrab(dlg, file);
                    }});
  bTable.push_back({QStringLiteral("detailed_losses_ac"), [](TScreenshotEnv& env, const QString& file) {
                      TMainArray* a = ShotArray(env);
                      if (a == nullptr) return false;
                      a->SetCalculBit(ma_bits::kResACDefined, true);
                      a->SetCalculBit(ma_bits::kResACByInverter, false);
                      a->SetCalculBit(ma_bits::kMVTransfoDefined, false);
                      a->ACWireLength = 40;
                      TOhmicHostForm dlg(&env.Main, *a);
                      return ScreenshotGrab(dlg, file);
                    }});
  bTable.push_back({QStringLiteral("detailed_losses_transformer"), [](TScreenshotEnv& env, const QString& file) {
                      TMainArray* a = ShotArray(env);
                      if (a == nullptr) return false;
                      a->SetCalculBit(ma_bits::kResACDefined, true);
                      a->SetCalculBit(ma_bits::kResACByInverter, false);
                      a->SetCalculBit(ma_bits::kMVTransfoDefined, true);
                      a->SetCalculBit(ma_bits::kMVTrfFromDataSheets, true);
                      a->MVNbTransfos = 1;
                      a->ACWireLength = 40;
                      // A transformer far larger than the demo's inverters: the sizing warning shows.
                      a->MVTrfDSNomPower = 100;
                      a->MVTrfDSIronLoss = 0.2;
                      a->MVTrfDSCopperLoss = 1.5;
                      TOhmicHostForm dlg(&env.Main, *a);
                      return ScreenshotGrab(dlg, file);
                    }});  // The MV line and the HV line after their transformers, the grid at 63 kV.
  bTable.push_back({QStringLiteral("detailed_losses_mv_hv"), [](TScreenshotEnv& env, const QString& file) {
                      TMainArray* a = ShotArray(env);
                      if (a == nullptr) return false;
                      a->SetCalculBit(ma_bits::kResACDefined, true);
                      a->SetCalculBit(ma_bits::kResACByInverter, false);
                      a->SetCalculBit(ma_bits::kMVTransfoDefined, true);
                      a->SetCalculBit(ma_bits::kHVTransfoDefined, true);
                      a->MVNbTransfos = 1;
                      a->ACWireLength = 40;
                      a->MVWireLength = 800;
                      a->VAC_Trf_HV = 63000;
                      a->HVWireLength = 5000;
                      TOhmicHostForm dlg(&env.Main, *a);
                      return ScreenshotGrab(dlg, file);
                    }});
}

}  // namespace tarvik::ui
