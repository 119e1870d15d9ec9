// The PV module dialog's model pages, its additional data pages, the model optimisation view, the IAM tool and the
// shaded-module dialog in the screenshot table, over the demo's 330 Wp module and its meteo year.
#include <memory>

#include <QDir>
#include <QFileInfo>
#include <QTabWidget>

#include "components/pv_module/pv_module.h"
#include "components/pv_module/iam.h"
#include "meteo/meteo.h"
#include "ui/components/pvmodule/additional_data_page.h"
#include "ui/components/pvmodule/iam_tool_form.h"
#include "ui/components/pvmodule/model_optimize_view.h"
#include "ui/components/pvmodule/model_tabs.h"
#include "ui/components/pvmodule/pv_module_form.h"
#include "ui/components/pvmodule/pv_module_page.h"
#include "ui/components/pvmodule/sandia_page.h"
#include "ui/components/pvmodule/shaded_module_form.h"

#include <QApplication>
#include "ui/components/common/component_shots.h"
#include "ui/components/pvmodule/model_page_host.h"
#include "ui/components/pvmodule/model_params_page.h"
#include "ui/framework/screenshot_table.h"

namespace tarvik::ui {

namespace {

// The demo tree's folder of a kind ("PVModules", "Meteo"), beside the demo project's folder.
QString PVModelDemoDir(const TScreenshotEnv& aEnv, const char* aKind) {
  QDir d = QFileInfo(aEnv.DemoProject).dir();
  d.cdUp();
  return d.filePath(QString::fromLatin1(aKind));
}

bool PVModelDemoModule(const TScreenshotEnv& aEnv, TPVModule& bModule) {
  const QString f = QDir(PVModelDemoDir(aEnv, "PVModules")).filePath(QStringLiteral("Tarvik_TarvikDemo330M.pan"));
  if (bModule.ReadObjet(f.toStdString()) != 0) return false;
  return bModule.SetFullModele().HasNoFatalError();
}

// The demo module with a low-light profile of its own (gains at 800 and 600 W/m², losses below), for the pictures
// that draw the low-light points and the model fitted to them.
bool PVModelDemoModuleWithLowLight(const TScreenshotEnv& aEnv, TPVModule& bModule) {
  if (!PVModelDemoModule(aEnv, bModule)) return false;
  bModule.RelEffic800 = 0.2;
  bModule.RelEffic600 = 0.1;
  bModule.RelEffic400 = -0.8;
  bModule.RelEffic200 = -3.5;
  return true;
}

// The model page on one of its sub-pages.
TScreenshotDraw PVModelModelPage(int aSubPage) {
  return [aSubPage](TScreenshotEnv& env, const QString& file) {
    TPVModule m;
    if (!PVModelDemoModule(env, m)) return false;
    if (aSubPage == 1) {
      m.RpMesure = std::make_unique<TProfile>(3, 10);
      for (const auto& [g, r] : {std::pair{100.0, 2400.0}, {300.0, 1500.0}, {600.0, 800.0}}) m.RpMesure->AddPoint(g, r);
      m.RpMesure->Compile(1);
    }
    TPVModulePageHost dlg(&env.Main, m);
    auto* page = new TModelParamsPage(dlg.Pages(), m, dlg.TransferController());
    dlg.AddPage(page, "ModelParameters");
    page->StartSubPage = aSubPage;
    return ScreenshotGrab(dlg, file);
  };
}

// The additional data page on one of its sub-pages (0 low light, 1 measured curve, 3 IAM, 4 secondary, 5 degradation).
TScreenshotDraw PVModelAdditionalPage(int aSubPage) {
  return [aSubPage](TScreenshotEnv& env, const QString& file) {
    TPVModule m;
    if (!PVModelDemoModuleWithLowLight(env, m)) return false;
    TPVModulePageHost dlg(&env.Main, m);
    auto* page = new TAdditionalDataPage(dlg.Pages(), m, dlg.TransferController());
    dlg.AddPage(page, "AdditionalData");
    dlg.show();
    page->SubPages()->setCurrentIndex(aSubPage);
    return ScreenshotGrab(dlg, file);
  };
}

// The IAM tool over the demo's meteo year, on one of its pages.
TScreenshotDraw PVModelIAMTool(int aPage) {
  return [aPage](TScreenshotEnv& env, const QString& file) {
    std::unique_ptr<TMeteo> meteo;
    const QString met = QDir(PVModelDemoDir(env, "Meteo")).filePath(QStringLiteral("Greensboro_USA_TMY3.MET"));
    if (TMeteo::LoadMeteo(met.toStdString(), meteo).HasFatalError() || !meteo) return false;
    TIAM iam;
    iam.IAMMode = imAshrae;
    iam.InitProfil();
    TIAMToolForm dlg(&env.Main, iam, meteo.get());
    dlg.show();
    dlg.Pages()->setCurrentIndex(aPage);
    return ScreenshotGrab(dlg, file);
  };
}

// A layout module of the demo's module with its middle sub-module shaded on two corners, the lower one on one.
class TPVModelShotModule : public TShdModuleView {
 public:
  uint64_t SubModShadeState() const override { return 6; }
  int32_t NCornerShaded(int32_t aSubMod) const override { return aSubMod == 2 ? 2 : aSubMod == 3 ? 1 : 0; }
};

bool PVModelShadedModule(TScreenshotEnv& env, const QString& file) {
  static TPVModelShotModule shot;
  TPVModule m;
  if (!PVModelDemoModule(env, m)) return false;
  TShadedModuleCase c;
  c.Module = std::make_unique<TPVModuleShd>();
  c.Module->CopyInstShd(m, msModLayout);
  c.Modules = {&shot};
  c.NSubModules = m.NDiode;
  c.Layout = slInLength;
  c.ModArea = m.ModuleArea();
  c.ShadedArea = c.ModArea * 0.15;
  c.GlobPrf = 850;
  c.DiffPrf = 160;
  c.TempPrf = 42;
  c.DateText = "21/06/90 16:00";
  c.Table = {"Table_Modules #1", ""};
  c.Position = {"Module #3", "Landscape"};
  c.Drawing.Modules.push_back({0, 0, 1.65, 1.0});
  for (int k = 0; k < 3; ++k) c.Drawing.SubModules.push_back({0, k / 3.0, 1.65, (k + 1) / 3.0});
  c.Drawing.Shades.push_back({{0.0, 0.0}, {0.9, 0.0}, {0.4, 0.5}, {0.0, 0.5}});
  TPVModule_IVShadingForm dlg(&env.Main, std::move(c));
  return ScreenshotGrab(dlg, file);
}

// The PV module dialog itself on one of this folder's pages.
TScreenshotDraw PVModelFormPage(const char* aPage) {
  return [aPage](TScreenshotEnv& env, const QString& file) {
    TPVModule m;
    if (!PVModelDemoModule(env, m)) return false;
    TPVModuleForm dlg(&env.Main);
    dlg.Prepare(m, kPVModuleEdit);
    return GrabDialog(dlg, file, [&] {
      if (TPVModulePage* p = dlg.PageByName(QString::fromLatin1(aPage))) dlg.SetActivePage(p);
    });
  };
}

// The model optimisation view opened from the PV module dialog's model page.
bool PVModelOptimizeView(TScreenshotEnv& env, const QString& file) {
  TPVModule m;
  if (!PVModelDemoModuleWithLowLight(env, m)) return false;
  TPVModuleForm dlg(&env.Main);
  dlg.Prepare(m, kPVModuleEdit);
  dlg.show();
  for (int i = 0; i < 20 && !dlg.FormReady(); ++i) QApplication::processEvents();
  auto* tab = dlg.FindPage<TPVModelParamsTab>();
  if (tab == nullptr) return false;
  dlg.SetActivePage(tab);
  TPanneauPVOptimizeForm* view = tab->OpenOptimizeView();
  const bool ok = view != nullptr && ScreenshotGrab(*view, file);
  if (view != nullptr) view->close();
  dlg.reject();
  return ok;
}


// The Sandia sub-page of the demo's module associated with a Sandia module of the database: the choice's title grid
// over its box in the header.
bool PVModelSandiaPage(TScreenshotEnv& env, const QString& file) {
  TPVModule m;
  if (!PVModelDemoModule(env, m) || !m.AssociateSandia("Acme Solar AS-240 [2008]").HasNoFatalError()) return false;
  TPVModulePageHost dlg(&env.Main, m);
  auto* page = new TAdditionalDataPage(dlg.Pages(), m, dlg.TransferController());
  dlg.AddPage(page, "AdditionalData");
  dlg.show();
  page->SubPages()->setCurrentWidget(page->Sandia());
  return ScreenshotGrab(dlg, file);
}
}  // namespace

void AddPVModelScreenshots(TScreenshotTable& bTable) {
  bTable.push_back({QStringLiteral("pv_module_model"), PVModelFormPage("ModelParamTab")});
  bTable.push_back({QStringLiteral("pv_module_additional"), PVModelFormPage("AdditionalDataTab")});
  bTable.push_back({QStringLiteral("pv_module_model_rshunt"), PVModelModelPage(0)});
  bTable.push_back({QStringLiteral("pv_module_model_rshunt_exp"), PVModelModelPage(1)});
  bTable.push_back({QStringLiteral("pv_module_model_temperature"), PVModelModelPage(5)});
  bTable.push_back({QStringLiteral("pv_module_lowlight"), PVModelAdditionalPage(0)});
  bTable.push_back({QStringLiteral("pv_module_measured_iv"), PVModelAdditionalPage(1)});
  bTable.push_back({QStringLiteral("pv_module_iam"), PVModelAdditionalPage(3)});
  bTable.push_back({QStringLiteral("pv_module_secondary"), PVModelAdditionalPage(4)});
  bTable.push_back({QStringLiteral("pv_module_degradation"), PVModelAdditionalPage(5)});
  bTable.push_back({QStringLiteral("pv_module_sandia"), PVModelSandiaPage});
  bTable.push_back({QStringLiteral("iam_tool"), PVModelIAMTool(0)});
  bTable.push_back({QStringLiteral("iam_tool_diffuse"), PVModelIAMTool(1)});
  bTable.push_back({QStringLiteral("iam_tool_beam"), PVModelIAMTool(2)});
  bTable.push_back({QStringLiteral("iam_tool_yearly"), PVModelIAMTool(4)});
  bTable.push_back({QStringLiteral("module_shading"), PVModelShadedModule});
  bTable.push_back({QStringLiteral("pv_module_optimization"), PVModelOptimizeView});
}

}  // namespace tarvik::ui
