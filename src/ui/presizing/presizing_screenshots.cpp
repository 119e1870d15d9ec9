// This folder's windows in the screenshot table (`tarvik --screenshot NAME FILE`): the pre-sizing's hub of each kind
// on a new model, the site page, the system pages with the figures of the demo's site, and the stand-alone and
// pumping results.
#include <QDir>
#include <QFileInfo>
#include <QSlider>
#include <QString>

#include "base/environment/init_var.h"
#include "project/needs/user_needs.h"
#include "site/geo_site.h"

#include "tools/presizing/dimens_grid.h"
#include "tools/presizing/dimens_isole.h"
#include "tools/presizing/dimens_pump.h"
#include "tools/presizing/standalone_studies.h"
#include "plot/content/curve_set_plot.h"
#include "ui/framework/plot_form.h"
#include "ui/framework/screenshot_table.h"
#include "ui/presizing/module_forms.h"
#include "ui/presizing/presizing_pages.h"
#include "ui/presizing/sa_presizing_form.h"
#include "ui/presizing/presizing_form.h"

namespace tarvik::ui {

namespace {

// The demo's site, beside its projects.
bool ReadDemoSite(const TScreenshotEnv& env, TGeoSite& bSite) {
  // The site path is built from the demo project's own folder, so the result does not depend on
  // the working directory. Errors short of fatal are accepted, and bSite may have been changed
  // even when false is returned.
  const QString site = QFileInfo(env.DemoProject).dir().filePath(QStringLiteral("../Sites/Greensboro_USA.SIT"));
  return !ReadGeoSiteFile(site.toStdString(), bSite).HasFatalError();
}

// The hub of a kind, the preferences' kind given back after.
bool GrabHub(TScreenshotEnv& env, const QString& file, tSystemType aKind) {
  // The hub takes no kind as an argument; the preference carries it and is set just for the
  // constructor. It is restored before show(), so a failed grab cannot leave the user's last kind
  // changed. Without InitVar, the stGrid fallback is never written anywhere.
  const tSystemType before = InitVar ? InitVar->LastSystemType : stGrid;
  if (InitVar) InitVar->LastSystemType = aKind;
  TDimensForm dlg(&env.Main);
  if (InitVar) InitVar->LastSystemType = before;
  // show() returns at once, unlike exec(), so the grab can follow while the dialog is still alive
  // on the stack.
  dlg.show();
  return ScreenshotGrab(dlg, file);
}

// A pumping model on the demo's site: 20 m³ a day lifted 30 m, plane tilted 30°.
bool DemoPump(const TScreenshotEnv& env, TDimensPump& bModel) {
  // On false the model is incomplete, and the callers drop it without opening a window.
  if (!ReadDemoSite(env, bModel.Site)) return false;
  bModel.WaterUse->FlowAn = 20;
  // The model holds the head in bar, and a metre of water is 0.0980665 bar, so 30 m is stored as
  // about 2.94.
  bModel.WaterUse->HeadAn = 30 * 0.0980665;
  bModel.RegulType = rpMPPT_DCConv;
  // Angles are in radians: 0.5236 is 30°. Tilt and InstTilt are set together so that the two
  // agree.
  bModel.Meteo.OrientParams().Tilt = bModel.Meteo.OrientParams().InstTilt = 0.5236;
  // A fixed seed keeps the random draws, and so the picture, the same from one run to the next.
  bModel.RandomSeed = 1;
  return true;
}

// The demo's household on the demo's site, on a plane tilted 45°.
bool DemoHousehold(const TScreenshotEnv& env, TDimensIsole& bModel) {
  if (!ReadDemoSite(env, bModel.Site)) return false;
  TUserNeeds needs;
  const QString lod = QFileInfo(env.DemoProject).dir().filePath(QStringLiteral("../Needs/Demo_Household.LOD"));
  // ReadObjet returns 0 on success. The pointer is tested as well, because a file can be read
  // without giving household uses, and the copy below needs them.
  if (needs.ReadObjet(lod.toStdString()) != 0 || needs.HouseHoldUses == nullptr) return false;
  needs.LoadUtilDomJour();
  // get() leaves ownership with needs, which is destroyed on return, so the model must not be made
  // to hold on to this pointer.
  bModel.HouseHoldUses()->CopyInst(needs.HouseHoldUses.get());
  // 0.7854 rad is 45°.
  bModel.Meteo.OrientParams().Tilt = bModel.Meteo.OrientParams().InstTilt = 0.7854;
  bModel.RandomSeed = 1;
  return true;
}

}  // namespace

// Each entry pairs a name with a function that runs later, when its picture is asked for; adding
// the entries reads no file and opens no window. The functions return false when their demo data
// cannot be read, or else the result of the grab. Where a model is used, it is declared before its
// dialog, so it is destroyed after it.
void AddPresizingScreenshots(TScreenshotTable& bTable) {
  bTable.push_back({QStringLiteral("presizing_grid"), [](TScreenshotEnv& env, const QString& file) {
                      return GrabHub(env, file, stGrid);
                    }});
  bTable.push_back({QStringLiteral("presizing_standalone"), [](TScreenshotEnv& env, const QString& file) {
                      return GrabHub(env, file, stBattery);
                    }});
  bTable.push_back({QStringLiteral("presizing_pumping"), [](TScreenshotEnv& env, const QString& file) {
                      return GrabHub(env, file, stPumping);
                    }});
  // Only the site is read here; the household needs are left as a new model has them, unlike in
  // the result entries below.
  bTable.push_back({QStringLiteral("presizing_standalone_system"), [](TScreenshotEnv& env, const QString& file) {
                      TDimensIsole model;
                      if (!ReadDemoSite(env, model.Site)) return false;
                      TDimensArrayForm dlg(&env.Main, model);
                      dlg.show();
                      return ScreenshotGrab(dlg, file);
                    }});
  // The same form class serves the stand-alone, pumping and grid models; the model passed in makes
  // the difference.
  bTable.push_back({QStringLiteral("presizing_pumping_system"), [](TScreenshotEnv& env, const QString& file) {
                      TDimensPump model;
                      if (!DemoPump(env, model)) return false;
                      TDimensArrayForm dlg(&env.Main, model);
                      dlg.show();
                      return ScreenshotGrab(dlg, file);
                    }});
  // The tilt, TypeSpec and ArrayPNom are the same in presizing_grid_system and
  // presizing_grid_array, so the three pictures describe one system. A change here belongs in
  // those two as well.
  bTable.push_back({QStringLiteral("presizing_grid_result"), [](TScreenshotEnv& env, const QString& file) {
                      TDimensGrid model;
                      if (!ReadDemoSite(env, model.Site)) return false;
                      model.Meteo.OrientParams().Tilt = model.Meteo.OrientParams().InstTilt = 0.5236;
                      model.TypeSpec = 2;
                      model.ArrayPNom = 5;
                      TDimensGridResultForm dlg(&env.Main, model);
                      dlg.show();
                      return ScreenshotGrab(dlg, file);
                    }});
  bTable.push_back({QStringLiteral("presizing_result"), [](TScreenshotEnv& env, const QString& file) {
                      TDimensIsole model;
                      if (!DemoHousehold(env, model)) return false;
                      TDimensIsoleResultForm dlg(&env.Main, model);
                      dlg.show();
                      return ScreenshotGrab(dlg, file);
                    }});
  bTable.push_back({QStringLiteral("presizing_costs"), [](TScreenshotEnv& env, const QString& file) {
                      TDimensIsole model;
                      if (!DemoHousehold(env, model)) return false;
                      // Set before the form is built, so that the costs it works out can take the
                      // rate into account.
                      model.TauxInteret = 4;
                      TDimensIsoleResultForm dlg(&env.Main, model);
                      dlg.show();
                      // Switches the shown page to its economic view; grabbing before this call
                      // would picture the view the page opens with.
                      dlg.OnClickEconomics();
                      return ScreenshotGrab(dlg, file);
                    }});
  bTable.push_back({QStringLiteral("presizing_detail"), [](TScreenshotEnv& env, const QString& file) {
                      TDimensIsole model;
                      if (!DemoHousehold(env, model)) return false;
                      // The sizing is run by hand before the form is built, so the form receives a
                      // model that already holds its results.
                      model.CalculPNomPVGlob(31, 0.1);
                      TSAPresizingForm dlg(&env.Main, model);
                      dlg.show();
                      return ScreenshotGrab(dlg, file);
                    }});
  // The detailed sizing's two plots, in the plot window as its buttons show them.
  const auto detailPlot = [](TScreenshotEnv& env, const QString& file, bool aCurves) {
    TDimensIsole model;
    if (!DemoHousehold(env, model)) return false;
    model.RandomSeed = 1;
    // Both computations come before the content is built, since the curves and the histogram are
    // each taken from this model.
    model.CalculPNomPVGlob(15, 0.1);
    model.CalculPNomPVYears(30);
    TCurveSetContent content;
    if (aCurves) {
      TPlolCurves curves;
      // A failed computation ends the entry here, before any window is made. The histogram branch
      // has no such failure to report.
      if (!ComputePlolCurves(model, curves)) return false;
      content = PlolCurvesContent(curves);
    } else {
      content = PowerHistogramContent(PowerHistogramOf(model));
    }
    // The form keeps a plain pointer to this plot. Declared before the form, the plot is destroyed
    // after it, so the pointer stays valid for the form's whole life.
    TCurveSetPlot plot(content, tPlotMode::pmForm);
    TPlotForm form(&env.Main);
    // A fixed size keeps the picture's dimensions independent of the form's default.
    form.resize(640, 480);
    form.Plot = &plot;
    form.PrepareShow();
    // The result is stored rather than returned directly, so that the form can be closed first.
    const bool ok = ScreenshotGrab(form, file);
    form.reject();
    return ok;
  };
  // detailPlot is captured by value because the table keeps this function after
  // AddPresizingScreenshots has returned; a reference to the local would dangle.
  bTable.push_back({QStringLiteral("presizing_plol_curves"),
                    [detailPlot](TScreenshotEnv& env, const QString& file) { return detailPlot(env, file, true); }});
  bTable.push_back({QStringLiteral("presizing_power_distribution"),
                    [detailPlot](TScreenshotEnv& env, const QString& file) { return detailPlot(env, file, false); }});
  bTable.push_back({QStringLiteral("presizing_pumping_result"), [](TScreenshotEnv& env, const QString& file) {
                      TDimensPump model;
                      if (!DemoPump(env, model)) return false;
                      TDimensPumpResultForm dlg(&env.Main, model);
                      dlg.show();
                      return ScreenshotGrab(dlg, file);
                    }});
  // No site is read, so the page shows a new model's site. The form takes the model and its Site
  // separately, and both must belong to the same object.
  bTable.push_back({QStringLiteral("presizing_site"), [](TScreenshotEnv& env, const QString& file) {
                      TDimensGrid model;
                      TDimensSituationForm dlg(&env.Main, model, model.Site);
                      dlg.show();
                      return ScreenshotGrab(dlg, file);
                    }});
  bTable.push_back({QStringLiteral("presizing_grid_system"), [](TScreenshotEnv& env, const QString& file) {
                      TDimensGrid model;
                      if (!ReadDemoSite(env, model.Site)) return false;
                      model.Meteo.OrientParams().Tilt = model.Meteo.OrientParams().InstTilt = 0.5236;
                      model.TypeSpec = 2;
                      model.ArrayPNom = 5;
                      TDimensSystemForm dlg(&env.Main, model);
                      dlg.show();
                      return ScreenshotGrab(dlg, file);
                    }});
  bTable.push_back({QStringLiteral("presizing_custom_module"), [](TScreenshotEnv& env, const QString& file) {
                      TDimensCustomModForm dlg(&env.Main);
                      // The slider is moved before show(), so the picture has the form at 30 and
                      // not at its opening position.
                      dlg.TrackBar()->setValue(30);
                      dlg.show();
                      return ScreenshotGrab(dlg, file);
                    }});
  // Needs neither a model nor a demo file, so the grab is the only step that can report failure.
  bTable.push_back({QStringLiteral("presizing_cells_help"), [](TScreenshotEnv& env, const QString& file) {
                      THelpImagesForm dlg(&env.Main, 2);
                      dlg.show();
                      return ScreenshotGrab(dlg, file);
                    }});
  bTable.push_back({QStringLiteral("presizing_grid_array"), [](TScreenshotEnv& env, const QString& file) {
                      TDimensGrid model;
                      if (!ReadDemoSite(env, model.Site)) return false;
                      model.Meteo.OrientParams().Tilt = model.Meteo.OrientParams().InstTilt = 0.5236;
                      model.TypeSpec = 2;
                      model.ArrayPNom = 5;
                      TDimensArrayForm dlg(&env.Main, model);
                      dlg.show();
                      return ScreenshotGrab(dlg, file);
                    }});
}

}  // namespace tarvik::ui
