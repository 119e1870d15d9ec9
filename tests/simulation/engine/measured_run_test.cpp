// A measured-data variant simulated over its measured days: the run builds its comparisons hour by hour from the
// run's own variables, and closes them at its end. Three clear June days at Greensboro on 13 demo modules of 400 W
// and a 5 kW inverter; the monitored system fed the grid 3.6 kWh in each of the 13 daylight hours and measured 22 degC.
#include "simulation/engine/variant_run.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "components/converters/grid_inverter.h"
#include "components/pv_module/pv_module.h"
#include "meteo/data_mes.h"
#include "meteo/import/ascii_conversion.h"
#include "meteo/meteo_format.h"
#include "meteo/meteo.h"
#include "project/array/main_array.h"
#include "project/array/sub_array.h"
#include "project/needs/user_needs.h"
#include "project/orientation/coll_plane.h"
#include "project/project/project.h"
#include "project/system/system.h"
#include "project/variant/vcalcul_mes.h"
#include "simulation/engine/simulation.h"
#include "simulation/engine/variant_source.h"
#include "simvars/var_context.h"
#include "simvars/var_simul.h"
#include "simvars/var_simul_list.h"
#include "site/geo_site.h"
#include "site/irradiance_models.h"
#include "site/sun_position.h"
#include "site/transposition.h"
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

// The monitored system: 13 demo modules of 400 W on a 5 kW inverter, 30 deg toward the equator at Greensboro,
// simulated over the measured data of v (their site's hours) with the sky model aUsesPerez.
struct TMeasuredDaysRun {
  TMainArray Array;
  TGeoSite Site;
  TPlanCapteurs Plane;
  TSysteme Systeme;
  TUserNeeds Needs;
  std::unique_ptr<TRunDays> Owner;
  std::unique_ptr<TVarSimulList> List;

  void Run(TVCalculMes& v, bool aUsesPerez) {
    auto sa = std::make_unique<TSubArray>(&Array);
    sa->PVModule = std::make_unique<TPVModule>();
    ASSERT_EQ(sa->PVModule->ReadObjet(std::string(TARVIK_SOURCE_DATA_DIR) + "/DataRO/Demo/PVModules/Tarvik_TarvikDemo400M.pan"), 0);
    sa->Inverter = std::make_unique<TGridInverter>();
    ASSERT_EQ(sa->Inverter->ReadObjet(std::string(TARVIK_SOURCE_DATA_DIR) + "/DataRO/Demo/Inverters/Generic_Grid_5kW.OND"), 0);
    sa->NModSerie = 13;
    sa->NStringCh = 1;
    sa->NInverter = 1;
    sa->SetComponentsParentObj();
    Array.AddSubArray(std::move(sa));
    Site.Latitude = 36.1 * kDeg;
    Site.Longitude = -79.95 * kDeg;
    Site.TimeZone = -5;
    Plane.FieldType = ftFixedPlane;
    Plane.InclPlR = 30 * kDeg;
    TMeteo& m = *v.MeteoSimul;
    TRunObjects o;
    o.Meteo = &m;
    o.Site = &Site;
    o.Plane = &Plane;
    o.Array = &Array;
    o.Systeme = &Systeme;
    o.UserNeeds = &Needs;
    o.SystemKind = stGrid;
    o.UsesPerez = aUsesPerez;
    o.DateDebS = m.DateDebF;
    o.DateFinS = m.DateFinF;
    o.Measured = &v;
    Owner = std::make_unique<TRunDays>(o.DateDebS, o.DateFinS);
    List = std::make_unique<TVarSimulList>(Owner.get());
    List->DateBeg = o.DateDebS;
    List->DateEnd = o.DateFinS;
    CreateRunVariables(*List, Owner.get(), stGrid);
    o.VarList = List.get();
    TVariantRun run(o);
    TSimulation sim(run);
    ASSERT_EQ(sim.ExecSimulation().ErrCode, eiSIM_SimulDone);
  }
};

// The measured data as made in memory, or as a measured-data file gives them back (its hours kept in words).
void RunMeasuredDays(bool aReadFromFile) {
  TVCalculMes v(std::make_shared<TProjet>(false));
  // The measured data: the weather of the days (a bell of global from 6:00 to 18:00), the grid energy in the
  // program's energy unit (MJ): 3.6 MJ, 1 kWh, in each daylight hour.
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
    mv.VarSimulByIdent(viE_Grid)->SetValHorSingle(h, day ? 3.6 : 0.0);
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

  TMeasuredDaysRun days;
  days.Run(v, true);
  ASSERT_FALSE(testing::Test::HasFatalFailure());
  TVarSimulList& list = *days.List;

  // Daily grid energy: 13 daylight hours of 1 kWh measured each day (46.8 MJ); the simulated days add up to the
  // run's total (the night hours, left out, carry at most the inverter's night consumption).
  const TCompareMes& day = *v.CompareMes(1);
  ASSERT_EQ(day.NValeurs, 3);
  double simulated = 0;
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(day.DateMes[static_cast<size_t>(i)], (TDate{23, 6, static_cast<uint8_t>(20 + i), 0, 0, 0}));
    EXPECT_NEAR(day.ValMes[static_cast<size_t>(i)], 46.8, 1e-3);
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

// A monitored system measured on its own plane, as its monitoring exports it: the plane irradiance in W/m2 and the
// grid energy in Wh, hour by hour, converted as measured data and simulated from them. The horizontal values the
// conversion makes of the plane, transposed again by the run, give the measured plane back day by day, whatever the
// project's sky model; the measured grid energy is compared as measured.
TEST(MeasuredRun, APlaneMeasuredIsSimulatedBackAndEnergiesComparedAsMeasured) {
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("tarvik_measured_plane_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const std::string source = (dir / "plant.csv").string();
  double gridWh[3] = {};
  {
    // The plane's irradiance under a sky that could be: a clearness index of 0.7 (0.3 from 13:00 on the last day)
    // of the sun's extraterrestrial horizontal irradiance, its diffuse by Erbs, seen by a plane as Perez sees it.
    TGeoSite site;
    site.Latitude = 36.1 * kDeg;
    site.Longitude = -79.95 * kDeg;
    site.TimeZone = -5;
    TSunGeom sun(site, TDate{23, 6, 20, 0, 0, 0}, true);
    std::ofstream f(source);
    f << "year;month;day;hour;minute;GlobInc;E_Grid\n";
    for (int day = 20; day <= 22; ++day)
      for (int h = 0; h < 24; ++h) {
        double g = 0;
        (void)sun.SetDateToIntervalCenter(TDate{23, 6, static_cast<uint8_t>(day), static_cast<uint8_t>(h), 0, 0}, 60, 0);
        if (!sun.IsNightInterval() && sun.SinHSol > 0) {
          const double gh = (day == 22 && h >= 13 ? 0.3 : 0.7) * sun.SolarConst * sun.SinHSol;
          const double dh = DiffusHorErbs_KT(gh, KT(gh, sun.SinHSol, sun.SolarConst));
          TTranspositionResult r;
          TransposeOrientWithSun(r, 30 * kDeg, 0, true, site, sun, gh, dh);
          g = r.GlobT;
        }
        const double wh = h >= 8 && h <= 16 ? 4.2 * g : 0.0;
        gridWh[day - 20] += wh;
        char line[96];
        std::snprintf(line, sizeof line, "2023;6;%d;%d;0;%.1f;%.1f\n", day, h, std::max(g, 0.0), wh);
        f << line;
      }
  }
  TVCalculMes v(std::make_shared<TProjet>(false));
  auto fmt = std::make_unique<TDataMesFormat>();
  fmt->DatesMode = dmReadOnFile;
  fmt->DateFmtType = dfYY_MM_DD_hh_mm;
  fmt->Separ = u';';
  fmt->NLigDeb = 1;
  fmt->NoFieldDate.fill(0);
  for (uint8_t i = 1; i <= 5; ++i) fmt->NoFieldDate[i] = i;
  fmt->SetDateFields();
  fmt->AddVarAscii(viGlPMeas, tUnitVarType::vtIrrad, 6, 1.0, uiW_m2);
  fmt->AddVarAscii(viE_Grid, tUnitVarType::vtEnergy, 7, 1.0, uiWh);
  fmt->InclSolMF = 30 * kDeg;
  fmt->SetMeteoDataIndicators();
  TDataMes dialog;
  dialog.MeteoFormat = std::move(fmt);
  dialog.SiteMet.SiteName = "Greensboro";
  dialog.SiteMet.Latitude = 36.1 * kDeg;
  dialog.SiteMet.Longitude = -79.95 * kDeg;
  dialog.SiteMet.TimeZone = -5;
  dialog.ParamsFromMeteoFormat();
  TCustomMeteo conv(source, &dialog);
  conv.OutDir = (dir / "out").string();
  conv.NomF = "Plant.DAM";
  ASSERT_TRUE(conv.Conv_Write(nullptr).HasNoFatalError());
  ASSERT_FALSE(conv.WrittenFiles.empty());
  auto measured = std::make_unique<TDataMes>();
  ASSERT_EQ(measured->ReadObjet(conv.WrittenFiles.front()), 0);
  std::filesystem::remove_all(dir);
  ASSERT_TRUE(measured->isPOAMeasured());
  measured->SetParentObj(&v);
  v.MeteoSimul = std::move(measured);
  v.OnLoadDataMeas();
  for (TVarIdent id : {viGlPMeas, viE_Grid}) {
    auto c = std::make_unique<TCompareMes>();
    c->VarIdentC = id;
    c->VarAccC = vaDay;
    c->Conditions = 1;  // daylight
    v.CompareMesList.push_back(std::move(c));
  }
  // A project that transposes with Perez: the run takes the model the plane's data were made with.
  TProjet perez(false);
  perez.SetPerezUse(true);
  TMeasuredDaysRun days;
  days.Run(v, RunUsesPerez(&perez, *v.MeteoSimul));
  ASSERT_FALSE(testing::Test::HasFatalFailure());
  const TCompareMes& plane = *v.CompareMes(1);
  const TCompareMes& grid = *v.CompareMes(2);
  ASSERT_EQ(plane.NValeurs, 3);
  ASSERT_EQ(grid.NValeurs, 3);
  for (size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE("June " + std::to_string(20 + i));
    EXPECT_GT(plane.ValMes[i], 20.0);  // MJ/m2
    EXPECT_NEAR(plane.ValSimul[i], plane.ValMes[i], 0.002 * plane.ValMes[i]);
    EXPECT_NEAR(grid.ValMes[i], gridWh[i] * 0.0036, 1e-3 * gridWh[i] * 0.0036);
  }
}

TEST(MeasuredRun, ComparisonsBuiltFromTheRunsVariables) {
  for (const bool fromFile : {false, true}) {
    SCOPED_TRACE(fromFile ? "read from its file" : "made in memory");
    RunMeasuredDays(fromFile);
  }
}

}  // namespace
}  // namespace tarvik
