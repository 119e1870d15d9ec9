// This folder's windows in the screenshot table (`tarvik --screenshot NAME FILE`): the summary and notes window on
// the demo variant's system summary, as the dashboard shows it, and on its notes card.
#include <QString>
#include <QTextEdit>

#include "project/array/main_array.h"
#include "project/bifacial/bifacial.h"
#include "project/system/system.h"
#include "project/system/grid_storage.h"
#include "project/variant/vcalcul.h"
#include "ui/gridsystem/additional_settings_form.h"
#include "ui/gridsystem/bifacial_form.h"
#include "ui/gridsystem/dc_grid_form.h"
#include "ui/gridsystem/grid_storage_form.h"
#include "ui/gridsystem/summary_form.h"
#include "ui/project/project_form.h"
#include "ui/shell/main_window.h"
#include "ui/shell/screenshot_table.h"

namespace tarvik::ui {

void AddGridSystemScreenshots(TScreenshotTable& bTable) {
  bTable.push_back({QStringLiteral("summary"), [](TScreenshotEnv& env, const QString& file) {
                      if (!env.OpenDemo()) return false;
                      TSummaryForm::ShowSummary(env.Main.ProjectForm());
                      TSummaryForm* f = TSummaryForm::Instance();
                      return f != nullptr && ScreenshotGrab(*f, file);
                    }});
  // The variant's notes card with a line of notes (the demo is not saved).
  bTable.push_back({QStringLiteral("summary_notes"), [](TScreenshotEnv& env, const QString& file) {
                      if (!env.OpenDemo()) return false;
                      TSummaryForm::ShowVariantNotes(env.Main.ProjectForm());
                      TSummaryForm* f = TSummaryForm::Instance();
                      if (f == nullptr) return false;
                      f->VariantNotesEdit()->setHtml(QStringLiteral("<b>Site visit</b><ul><li>Roof survey done in May"
                                                                    "</li><li>See https://example.org/roof</li></ul>"));
                      return ScreenshotGrab(*f, file);
                    }});
  // The storage of the demo variant set to self-consumption: its battery pack page.
  bTable.push_back({QStringLiteral("grid_storage"), [](TScreenshotEnv& env, const QString& file) {
                      if (!env.OpenDemo()) return false;
                      TVCalcul* v = env.Main.Session().Variant();
                      if (v == nullptr || !v->Systeme) return false;
                      v->GridStorage = std::make_unique<TGridStorage>(v);
                      v->GridStorage->Strategy = gsSelfConsumption;
                      TGridStorageForm f(env.Main.ProjectForm(), *v);
                      return ScreenshotGrab(f, file);
                    }});
  bTable.push_back({QStringLiteral("bifacial_system"), [](TScreenshotEnv& env, const QString& file) {
                      if (!env.OpenDemo()) return false;
                      TVCalcul* v = env.Main.Session().Variant();
                      if (v == nullptr || v->GetMainArray() == nullptr) return false;
                      TMainArray& a = *v->GetMainArray();
                      if (!a.BiFacial) a.BiFacial = std::make_unique<TBiFacial>(&a);
                      TBifacialForm f(env.Main.ProjectForm(), a);
                      return ScreenshotGrab(f, file);
                    }});
  // The demo variant as a DC grid of 48 V for 5 kWp planned.
  bTable.push_back({QStringLiteral("dc_grid_system"), [](TScreenshotEnv& env, const QString& file) {
                      if (!env.OpenDemo()) return false;
                      TVCalcul* v = env.Main.Session().Variant();
                      if (v == nullptr || !v->Systeme || v->GetMainArray() == nullptr) return false;
                      v->Systeme->VNomAlim = 48;
                      v->GetMainArray()->SubArrayEff()->PNomSizing = 5;
                      TSystemegridDCForm f(env.Main.ProjectForm(), *v);
                      return ScreenshotGrab(f, file);
                    }});
  // The additional settings on their power factor page, and on the P50-P90 page.
  bTable.push_back({QStringLiteral("power_factor"), [](TScreenshotEnv& env, const QString& file) {
                      if (!env.OpenDemo()) return false;
                      TVCalcul* v = env.Main.Session().Variant();
                      if (v == nullptr || !v->Systeme) return false;
                      TSystemeAddForm f(env.Main.ProjectForm(), *v);
                      f.StartPage = TSystemeAddForm::pgPowerFactor;
                      return ScreenshotGrab(f, file);
                    }});
  bTable.push_back({QStringLiteral("additional_settings"), [](TScreenshotEnv& env, const QString& file) {
                      if (!env.OpenDemo()) return false;
                      TVCalcul* v = env.Main.Session().Variant();
                      if (v == nullptr || !v->Systeme) return false;
                      TSystemeAddForm f(env.Main.ProjectForm(), *v);
                      f.StartPage = TSystemeAddForm::pgP50P90;
                      return ScreenshotGrab(f, file);
                    }});
}

}  // namespace tarvik::ui
