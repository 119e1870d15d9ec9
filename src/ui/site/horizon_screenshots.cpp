// This folder's windows in the screenshot table (`tarvik --screenshot NAME FILE`): the horizon editor and its import
// over the demo variant, the solar parameters tool, the transposition factor tool and the creation of a table.
#include <QDir>
#include <QFileInfo>
#include <QTabWidget>
#include <memory>

#include "base/objects/obj_pv.h"
#include "meteo/meteo_transp.h"
#include "project/orientation/coll_plane.h"
#include "project/variant/vcalcul.h"
#include "site/horizon.h"
#include "ui/framework/screenshot_table.h"
#include "ui/site/horizon_form.h"
#include "ui/site/horizon_import_form.h"
#include "ui/site/solar_parameters_form.h"
#include "ui/site/transposition_create_form.h"
#include "ui/site/transposition_form.h"

namespace tarvik::ui {

namespace {

constexpr double kHsDeg = 0.017453292519943295;

// The hills of the screenshots: a skyline that rises to the east and to the west.
void HsHills(TStoredHorizon& bHorizon) {
  bHorizon.Horizon.SetLine({{-150 * kHsDeg, 8 * kHsDeg}, {-100 * kHsDeg, 14 * kHsDeg}, {-70 * kHsDeg, 22 * kHsDeg},
                            {-40 * kHsDeg, 9 * kHsDeg}, {0, 3 * kHsDeg}, {35 * kHsDeg, 6 * kHsDeg},
                            {80 * kHsDeg, 18 * kHsDeg}, {120 * kHsDeg, 11 * kHsDeg}, {170 * kHsDeg, 5 * kHsDeg}});
}

// The demo tree's folder of a kind ("Meteo", "Sites"), beside its projects folder.
QString HsDemoFolder(const TScreenshotEnv& aEnv, const char* aName) {
  QDir dir = QFileInfo(aEnv.DemoProject).dir();
  dir.cdUp();
  return dir.filePath(QString::fromLatin1(aName));
}

}  // namespace

void AddHorizonScreenshots(TScreenshotTable& bTable) {
  bTable.push_back({QStringLiteral("horizon"), [](TScreenshotEnv& env, const QString& file) {
                      if (!env.OpenDemo()) return false;
                      TVCalcul* v = env.Variant();
                      const TGeoSite* site = v->GetSiteEff() != nullptr ? v->GetSiteEff() : v->GetSitePrj();
                      TStoredHorizon horizon;
                      HsHills(horizon);
                      // As the dashboard opens it on the demo's fixed plane: the plane's limit and the day paths'
                      // legend drawn.
                      THorizonForm dlg(&env.Main);
                      if (const TPlanCapteurs* plane = v->GetPlanCapteurs()) {
                        TOrientParams orient;
                        plane->ToOrientParams(0, orient);
                        dlg.HauteurAzimutOpt |= 1 << 2;
                        dlg.SetOrient(orient);
                        dlg.SetPlane(plane);
                      }
                      dlg.HauteurAzimutOpt |= 1 << 4;
                      if (!dlg.Prepare(site, horizon)) return false;
                      return ScreenshotGrab(dlg, file);
                    }});
  bTable.push_back({QStringLiteral("horizon_import"), [](TScreenshotEnv& env, const QString& file) {
                      (void)env;
                      TStoredHorizon horizon;
                      horizon.Horizon.Latitude = 36.1 * kHsDeg;
                      horizon.Longitude = -79.9 * kHsDeg;
                      THorizonImportForm dlg(&env.Main);
                      dlg.Prepare(horizon);
                      return ScreenshotGrab(dlg, file);
                    }});
  bTable.push_back({QStringLiteral("solar_parameters"), [](TScreenshotEnv& env, const QString& file) {
                      TSolarParametersForm dlg(&env.Main);
                      dlg.SiteFolder = HsDemoFolder(env, "Sites");
                      dlg.ShowPlot = [](TPlot&, const QString&) {};
                      dlg.ShowTable = [](TTableau&, const QString&) {};
                      return ScreenshotGrab(dlg, file);
                    }});
  bTable.push_back({QStringLiteral("transposition"), [](TScreenshotEnv& env, const QString& file) {
                      // A table of the demo year at the fast grid, written where the tool looks.
                      const QString folder = env.AdminFolder + QStringLiteral("/TransposScreenshot");
                      QDir().mkpath(folder);
                      TTransposCreateSession made;
                      const QString meteo = HsDemoFolder(env, "Meteo") + QStringLiteral("/Greensboro_USA_TMY3.MET");
                      if (made.LoadMeteo(meteo.toStdString()).HasFatalError()) return false;
                      made.Table().TypeResol = 1;
                      if (made.PrepareSource({}).ErrCode != ecNone) return false;
                      if (!made.Accumulate([](double, const std::string&) { return true; })) return false;
                      if (made.Table().WriteObj(made.Table().NomF, folder.toStdString() + "/").HasFatalError())
                        return false;
                      TTranspositionForm dlg(&env.Main);
                      dlg.Folder = folder;
                      dlg.ShowPlot = [](TPlot&, const QString&) {};
                      dlg.ShowTable = [](TTableau&, const QString&, const QString&) {};
                      return ScreenshotGrab(dlg, file);
                    }});
  bTable.push_back({QStringLiteral("transposition_create"), [](TScreenshotEnv& env, const QString& file) {
                      TTransposCreateForm dlg(&env.Main);
                      dlg.MeteoFolder = HsDemoFolder(env, "Meteo");
                      dlg.SiteFolder = HsDemoFolder(env, "Sites");
                      return ScreenshotGrab(dlg, file);
                    }});
}

}  // namespace tarvik::ui
