// This folder's windows in the screenshot table (`tarvik --screenshot NAME FILE`): the PV module dialog on the
// demo module, one row per page, the component save dialog and the contact dialog.
#include <memory>

#include <QTabWidget>

#include "base/objects/contact.h"
#include "base/objects/obj_pv.h"
#include "components/pv_module/pv_module.h"
#include "ui/components/common/component_shots.h"
#include "ui/components/common/contact_form.h"
#include "ui/components/common/save_component_form.h"
#include "ui/components/pvmodule/pv_module_form.h"
#include "ui/components/pvmodule/pv_module_page.h"
#include "ui/framework/screenshot_table.h"
#include "util/core/runtime_env.h"

namespace tarvik::ui {

namespace {

// The demo module of the read-only data.
std::unique_ptr<TPVModule> ComponentShotsDemoModule() {
  auto m = std::make_unique<TPVModule>();
  const std::string path = RuntimeEnv().DataROPath + "Demo/PVModules/Tarvik_TarvikDemo330M.pan";
  if (m->ReadObjet(path) != 0) return nullptr;
  return m;
}

// The PV module dialog on page aPage (its tab's object name).
TScreenshotDraw ComponentShotsModulePage(const QString& aPage) {
  return [aPage](TScreenshotEnv& env, const QString& file) {
    std::unique_ptr<TPVModule> m = ComponentShotsDemoModule();
    if (m == nullptr) return false;
    TPVModuleForm dlg(&env.Main);
    dlg.Prepare(*m, kPVModuleEdit);
    return GrabDialog(dlg, file, [&] {
      if (TPVModulePage* p = dlg.PageByName(aPage)) dlg.SetActivePage(p);
    });
  };
}

}  // namespace

void AddComponentScreenshots(TScreenshotTable& bTable) {
  bTable.push_back({QStringLiteral("pv_module"), ComponentShotsModulePage(QStringLiteral("BasicTab"))});
  bTable.push_back({QStringLiteral("pv_module_size"), ComponentShotsModulePage(QStringLiteral("SizeTab"))});
  bTable.push_back({QStringLiteral("pv_module_commercial"), ComponentShotsModulePage(QStringLiteral("CommercialTab"))});
  bTable.push_back({QStringLiteral("pv_module_graphs"), ComponentShotsModulePage(QStringLiteral("PlotTab"))});
  bTable.push_back({QStringLiteral("save_component"), [](TScreenshotEnv& env, const QString& file) {
                      std::unique_ptr<TPVModule> m = ComponentShotsDemoModule();
                      if (m == nullptr) return false;
                      TSaveComponentForm dlg(&env.Main);
                      dlg.Prepare(*m, true, false);
                      return ScreenshotGrab(dlg, file);
                    }});
  bTable.push_back({QStringLiteral("contact"), [](TScreenshotEnv& env, const QString& file) {
                      TSeller seller;
                      seller.Comment = "Solar Parts Ltd";
                      seller.Person = "A. Smith";
                      seller.City = "Geneva";
                      seller.Calcul = (1u << 5) | (1u << 8);
                      TContactForm dlg(&env.Main, seller, 1);
                      return ScreenshotGrab(dlg, file);
                    }});
  // The user's own identity (Tools): the same dialog on a client kept in the settings.
  bTable.push_back({QStringLiteral("user_contact"), [](TScreenshotEnv& env, const QString& file) {
                      TClient me;
                      me.Comment = "Sunwise Engineering";
                      me.Person = "Ada Martin";
                      me.City = "Lausanne";
                      me.Country = "Switzerland";
                      TContactForm dlg(&env.Main, me, 2);
                      return ScreenshotGrab(dlg, file);
                    }});
  AddPVModelScreenshots(bTable);
  AddInverterScreenshots(bTable);
  AddStorageScreenshots(bTable);
  AddDCConverterScreenshots(bTable);
  AddPumpControllerScreenshots(bTable);
  AddPowerSharingScreenshots(bTable);
  AddPumpScreenshots(bTable);
  AddControllerScreenshots(bTable);
}

}  // namespace tarvik::ui
