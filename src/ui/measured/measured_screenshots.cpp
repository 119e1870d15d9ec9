// This folder's windows in the screenshot table: the measured-data files dialog on the measured-data folder; the
// comparisons of a measured-data variant over three days of measured grid energy, made in memory, and the user
// condition of one of them on the measured grid energy; the graph type, the elimination of data and the question how
// to keep eliminations over a daily comparison plot of three days; the results' graphs dialog of that variant; the
// inverter behaviour from measured data over the same days.
#include <memory>

#include <QApplication>
#include <QString>

#include "base/objects/obj_pv_types.h"
#include "meteo/meteo.h"
#include "project/project/project.h"
#include "project/variant/vcalcul_mes.h"
#include "simvars/var_simul_list.h"
#include "ui/framework/screenshot_table.h"
#include "ui/measured/compare_condition_form.h"
#include "ui/measured/compare_mes_form.h"
#include "ui/measured/data_elim_forms.h"
#include "ui/components/inverter/inverter_compare_form.h"
#include "ui/session/project_session.h"
#include "plot/comparison/compare_plot.h"
#include "ui/measured/measured_files_form.h"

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

// A daily comparison plot of three days (measured, simulated), the second day's point eliminated.
std::unique_ptr<TComparePlot> MeasuredShotPlot() {
  auto p = std::make_unique<TComparePlot>(tPlotMode::pmForm, 3, TComparePlot::kCompareOwnArrays, 1, vaDay);
  const double mes[] = {10, 2, 11}, sim[] = {10.5, 10, 10};
  for (size_t i = 0; i < 3; ++i) {
    p->YPl[5][i] = static_cast<float>(mes[i]);
    p->XPl[5][i] = static_cast<float>(sim[i]);
    p->DatesPl[i] = TDate{23, 6, static_cast<uint8_t>(1 + i), 0, 0, 0};
  }
  p->DatesPl[1].Second = 0x10;
  p->DateDebF = p->DateDebAff = TDate{23, 6, 1, 0, 0, 0};
  p->DateFinF = p->DateFinAff = TDate{23, 6, 3, 23, 0, 0};
  p->ElimMem = 1;
  p->MaskElim = 1u << 4;
  p->ElimMin[0] = 0.5;
  return p;
}

}  // namespace

void AddMeasuredScreenshots(TScreenshotTable& bTable) {
  bTable.push_back({QStringLiteral("measured_files"), [](TScreenshotEnv& env, const QString& file) {
                      TDatamesFusionForm dlg(&env.Main, ObjPVTypeDir(pvDataMeas));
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
  bTable.push_back({QStringLiteral("comparison_type"), [](TScreenshotEnv& env, const QString& file) {
                      auto p = MeasuredShotPlot();
                      TComparisonTypeForm dlg(&env.Main, *p);
                      return ScreenshotGrab(dlg, file);
                    }});
  bTable.push_back({QStringLiteral("data_elimination"), [](TScreenshotEnv& env, const QString& file) {
                      auto p = MeasuredShotPlot();
                      TDataElimGraphForm dlg(&env.Main, *p);
                      return ScreenshotGrab(dlg, file);
                    }});
  bTable.push_back({QStringLiteral("elimination_mode"), [](TScreenshotEnv& env, const QString& file) {
                      TDataElimModeForm dlg(&env.Main, 1);
                      return ScreenshotGrab(dlg, file);
                    }});
  bTable.push_back({QStringLiteral("measured_graphs"), [](TScreenshotEnv& env, const QString& file) {
                      auto v = std::make_unique<TVCalculMes>(std::make_shared<TProjet>(false));
                      MeasuredShotVariant(*v);
                      auto c = std::make_unique<TCompareMes>();
                      c->VarIdentC = viE_Grid;
                      c->Comment = "Grid energy, daily";
                      v->CompareMesList.push_back(std::move(c));
                      TProjectSession session;
                      session.AdoptVariant(std::move(v));
                      return env.GrabResultGraphs(session, file);
                    }});
  bTable.push_back({QStringLiteral("inverter_comparison"), [](TScreenshotEnv& env, const QString& file) {
                      TVCalculMes v(std::make_shared<TProjet>(false));
                      MeasuredShotVariant(v);
                      v.MeteoSimul->NInverter = 2;
                      v.MeteoSimul->PNomChamp = 6;
                      TInverterComparisonForm dlg(&env.Main, *v.MeteoSimul, v.MeteoSimul->DateDebF,
                                                  v.MeteoSimul->DateFinF);
                      return ScreenshotGrab(dlg, file);
                    }});
}

}  // namespace tarvik::ui
