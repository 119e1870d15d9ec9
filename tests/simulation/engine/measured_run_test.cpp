// A measured-data variant simulated over its measured days: the run builds its comparisons hour by hour from the
// run's own variables, and closes them at its end. Three clear June days at Greensboro on 13 demo modules of 400 W
// and a 5 kW inverter; the monitored system fed the grid 3.6 kWh in each of the 13 daylight hours and measured 22 degC.
#include "simulation/engine/variant_run.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "components/converters/grid_inverter.h"
#include "components/pv_module/pv_module.h"
#include "meteo/data_mes.h"
#include "meteo/meteo.h"
#include "project/array/main_array.h"
#include "project/array/sub_array.h"
#include "project/needs/user_needs.h"
#include "project/orientation/coll_plane.h"
#include "project/project/project.h"
#include "project/system/system.h"
#include "project/variant/vcalcul_mes.h"
#include "simulation/engine/simulation.h"
#include "simvars/var_context.h"
#include "simvars/var_simul.h"
#include "simvars/var_simul_list.h"
#include "site/geo_site.h"
#include "util/files/dos_str.h"

namespace tarvik {
namespace {

constexpr double kDeg = 0.017453292519943295;
constexpr double kWm2 = 0.0036;

class TRunDays : public TVarOwnerContext {
 public:
  TRunDays(TDate aBeg, TDate aEnd) : fBeg(aBeg), fEnd(aEnd) {}
  bool IsMeteo() const override { return true; }
  bool HasPeriod() const override { return true; }
  TDate PeriodBegin() const override { return fBeg; }
  TDate PeriodEnd() const override { return fEnd; }
  tSystemType SystemType() const override { return stGrid; }

 private:
  TDate fBeg, fEnd;
};

// The measured data as made in memory, or as a measured-data file gives them back (its hours kept in words).
void RunMeasuredDays(bool aReadFromFile) {
  TVCalculMes v(std::make_shared<TProjet>(false));
  // The measured data: the weather of the days (a bell of global from 6:00 to 18:00), the grid energy in MWh (a
  // step of the file's coding: 0.0036).
  auto measured = std::make_unique<TDataMes>();
  measured->SetParentObj(&v);
  v.MeteoSimul = std::move(measured);
  TMeteo& made = *v.MeteoSimul;
  made.DateDebF = TDate{23, 6, 20, 0, 0, 0};
  made.DateFinF = TDate{23, 6, 22, 23, 0, 0};
  made.NewVarMeteo();
  TVarSimulList& mv = *made.VarMeteo;
  mv.DateBeg = made.DateDebF;
  mv.DateEnd = made.DateFinF;
  for (TVarIdent id : {viGlobHor, viDiffHor, viT_Amb, viWindVel, viE_Grid})
    if (!mv.Contains(id)) mv.CreateAndAddVarSimul(id, vaHour, vsMeas, smSingle);
  for (int h = 1; h <= 72; ++h) {
    const int hour = (h - 1) % 24;
    const bool day = hour >= 6 && hour <= 18;
    const double g = day ? 900 * std::sin(M_PI * (hour - 5.5) / 13.0) : 0.0;
    mv.VarSimulByIdent(viGlobHor)->SetValHorSingle(h, g * kWm2);
    mv.VarSimulByIdent(viDiffHor)->SetValHorSingle(h, 0.3 * g * kWm2);
    mv.VarSimulByIdent(viT_Amb)->SetValHorSingle(h, 22);
    mv.VarSimulByIdent(viWindVel)->SetValHorSingle(h, 0);
    mv.VarSimulByIdent(viE_Grid)->SetValHorSingle(h, day ? 0.0036 : 0.0);
  }
  if (aReadFromFile) {
    mv.AccumValuesFromHours();
    auto out = TDOSStr::FromString("", dosCreate);
    v.MeteoSimul->Write(*out);
    auto read = std::make_unique<TDataMes>();
    auto in = TDOSStr::FromString(out->TakeText());
    ASSERT_FALSE(read->Read(*in).HasFatalError());
    ASSERT_TRUE(read->VarMeteo && read->VarMeteo->VarSimulByIdent(viE_Grid) != nullptr);
    ASSERT_FALSE(read->VarMeteo->VarSimulByIdent(viE_Grid)->IsValHorSingleAssigned());  // the file's words
    read->SetParentObj(&v);
    v.MeteoSimul = std::move(read);
  }
  TMeteo& m = *v.MeteoSimul;
  v.OnLoadDataMeas();
  auto add = [&](TVarIdent id, tVarAcc acc) {
    auto c = std::make_unique<TCompareMes>();
    c->VarIdentC = id;
    c->VarAccC = acc;
    c->Conditions = 1;  // daylight
    v.CompareMesList.push_back(std::move(c));
  };
  add(viE_Grid, vaDay);
  add(viE_Grid, vaHour);
  add(viT_Amb, vaDay);

  TMainArray array;
  auto sa = std::make_unique<TSubArray>(&array);
  sa->PVModule = std::make_unique<TPVModule>();
  ASSERT_EQ(sa->PVModule->ReadObjet(std::string(TARVIK_SOURCE_DATA_DIR) + "/DataRO/Demo/PVModules/Tarvik_TarvikDemo400M.pan"), 0);
  sa->Inverter = std::make_unique<TGridInverter>();
  ASSERT_EQ(sa->Inverter->ReadObjet(std::string(TARVIK_SOURCE_DATA_DIR) + "/DataRO/Demo/Inverters/Generic_Grid_5kW.OND"), 0);
  sa->NModSerie = 13;
  sa->NStringCh = 1;
  sa->NInverter = 1;
  sa->SetComponentsParentObj();
  array.AddSubArray(std::move(sa));
  TGeoSite site;
  site.Latitude = 36.1 * kDeg;
  site.Longitude = -79.95 * kDeg;
  site.TimeZone = -5;
  TPlanCapteurs plane;
  plane.FieldType = ftFixedPlane;
  plane.InclPlR = 30 * kDeg;
  TSysteme systeme;
  TUserNeeds needs;
  TRunObjects o;
  o.Meteo = &m;
  o.Site = &site;
  o.Plane = &plane;
  o.Array = &array;
  o.Systeme = &systeme;
  o.UserNeeds = &needs;
  o.SystemKind = stGrid;
  o.DateDebS = m.DateDebF;
  o.DateFinS = m.DateFinF;
  o.Measured = &v;
  TRunDays owner(o.DateDebS, o.DateFinS);
  TVarSimulList list(&owner);
  list.DateBeg = o.DateDebS;
  list.DateEnd = o.DateFinS;
  CreateRunVariables(list, &owner, stGrid);
  o.VarList = &list;
  TVariantRun run(o);
  TSimulation sim(run);
  ASSERT_EQ(sim.ExecSimulation().ErrCode, eiSIM_SimulDone);

  // Daily grid energy: 13 daylight hours of 3.6 kWh measured each day (46.8 kWh); the simulated days add up to the
  // run's total (the night hours, left out, carry at most the inverter's night consumption).
  const TCompareMes& day = *v.CompareMes(1);
  ASSERT_EQ(day.NValeurs, 3);
  double simulated = 0;
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(day.DateMes[static_cast<size_t>(i)], (TDate{23, 6, static_cast<uint8_t>(20 + i), 0, 0, 0}));
    EXPECT_NEAR(day.ValMes[static_cast<size_t>(i)], 46.8, 1e-4);
    simulated += day.ValSimul[static_cast<size_t>(i)];
  }
  const double total = list.ValueN(viE_Grid, 14, vaYear, uiNone, 1.0);
  ASSERT_GT(total, 0);
  EXPECT_NEAR(simulated, total, 0.005 * total);
  // Hourly: one value per daylight hour.
  const TCompareMes& hour = *v.CompareMes(2);
  EXPECT_EQ(hour.NValeurs, 39);
  EXPECT_EQ(hour.DateMes[0], (TDate{23, 6, 20, 6, 0, 0}));
  // A temperature compares the days' means.
  const TCompareMes& temp = *v.CompareMes(3);
  ASSERT_EQ(temp.NValeurs, 3);
  EXPECT_NEAR(temp.ValMes[2], 22.0, 1e-4);
  EXPECT_NEAR(temp.ValSimul[2], 22.0, 1e-3);
}

TEST(MeasuredRun, ComparisonsBuiltFromTheRunsVariables) {
  for (const bool fromFile : {false, true}) {
    SCOPED_TRACE(fromFile ? "read from its file" : "made in memory");
    RunMeasuredDays(fromFile);
  }
}

}  // namespace
}  // namespace tarvik
