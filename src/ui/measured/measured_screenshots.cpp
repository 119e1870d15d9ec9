// This folder's windows in the screenshot table: the measured-data files dialog on the measured-data folder; the
// comparisons of a measured-data variant over three days of measured grid energy, made in memory, and the user
// condition of one of them on the measured grid energy.
#include <memory>

#include <QApplication>
#include <QString>

#include "base/objects/obj_pv_types.h"
#include "meteo/meteo.h"
#include "project/project/project.h"
#include "project/variant/vcalcul_mes.h"
#include "simvars/var_simul_list.h"
#include "ui/measured/compare_condition_form.h"
#include "ui/measured/compare_mes_form.h"
#include "ui/measured/measured_files_form.h"
#include "ui/shell/main_window.h"
#include "ui/shell/screenshot_table.h"

namespace tarvik::ui {

namespace {

// A measured-data variant of three days of measured grid energy and temperature, made in memory.
void MeasuredShotVariant(TVCalculMes& bVariant) {
  bVariant.MeteoSimul->DateDebF = TDate{23, 6, 1, 0, 0, 0};
  bVariant.MeteoSimul->DateFinF = TDate{23, 6, 3, 23, 0, 0};
  bVariant.MeteoSimul->NewVarMeteo();
  TVarSimulList& m = *bVariant.MeteoSimul->VarMeteo;
  m.DateBeg = bVariant.MeteoSimul->DateDebF;
  m.DateEnd = bVariant.MeteoSimul->DateFinF;
  m.CreateAndAddVarSimul(viE_Grid, vaHour, vsMeas, smSingle);
  m.CreateAndAddVarSimul(viT_Amb, vaHour, vsMeas, smSingle);
  bVariant.OnLoadDataMeas();
}

}  // namespace

void AddMeasuredScreenshots(TScreenshotTable& bTable) {
  bTable.push_back({QStringLiteral("measured_files"), [](TScreenshotEnv& env, const QString& file) {
                      TMeasuredFilesForm dlg(&env.Main, ObjPVTypeDir(pvDataMeas));
                      return ScreenshotGrab(dlg, file);
                    }});
  bTable.push_back({QStringLiteral("measured_comparisons"), [](TScreenshotEnv& env, const QString& file) {
                      TVCalculMes v(std::make_shared<TProjet>(false));
                      MeasuredShotVariant(v);
                      TCompareMesForm dlg(&env.Main, v);
                      dlg.show();
                      QApplication::processEvents();
                      return ScreenshotGrab(dlg, file);
                    }});
  bTable.push_back({QStringLiteral("measured_condition"), [](TScreenshotEnv& env, const QString& file) {
                      TVCalculMes v(std::make_shared<TProjet>(false));
                      MeasuredShotVariant(v);
                      TCompareMes c;
                      c.VarIdentC = viE_Grid;
                      c.TypeVarCond = 1;
                      c.VarIDCond = viE_Grid;
                      TCompareConditionForm dlg(&env.Main, v, c);
                      dlg.show();
                      QApplication::processEvents();
                      return ScreenshotGrab(dlg, file);
                    }});
}

}  // namespace tarvik::ui
