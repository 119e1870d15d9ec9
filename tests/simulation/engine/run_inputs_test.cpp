// What a run refuses or warns about before its first hour, on the demo variant over the Greensboro typical year:
// a period that ends before it begins, an inverter far too small for its array (the same finding, with the same
// severity, as the array's own checks), and a meteo file measured far from the site.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <cctype>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "project/array/main_array.h"
#include "project/array/sub_array.h"
#include "base/objects/obj_pv_types.h"
#include "components/converters/grid_inverter.h"
#include "components/pv_module/pv_module.h"
#include "project/array_checks/grid_checks.h"
#include "common/shipped_texts.h"
#include "project/project/project.h"
#include "project/system/component_files.h"
#include "common/temp_folder.h"
#include "simulation/engine/demo_variant_fixture.h"
#include "simulation/engine/simulation.h"
#include "simulation/engine/variant_run.h"
#include "simulation/engine/variant_source.h"
#include "simulation/output/simul_plot.h"
#include "site/geo_site.h"
#include "site/sun_position.h"
#include "util/text/dates.h"

namespace tarvik {
namespace {

using test::ImportDemoMeteo;
using test::LoadDemoVariant;
using test::ReadMeteo;

// The meteo file a project names is found in the project's own folder, where a copied project keeps it, by every
// reader of it (the project, the run, the tools); one found nowhere is told with the folders looked in.
TEST(RunInputs, TheMeteoFileIsFoundBesideTheProject) {
  namespace fs = std::filesystem;
  test::TTempFolder dir;
  const fs::path projects = fs::path(dir.Dir()) / "Projects";
  fs::create_directories(projects);
  fs::copy_file(fs::path(TARVIK_SOURCE_DATA_DIR) / "DataRO/Demo/Meteo/Greensboro_USA_TMY3.MET", projects / "Own.MET");
  std::unique_ptr<TObjPV> obj;
  const std::string folder = projects.string() + "/";
  const tErrorRec found = ReadComponentFile(pvMeteo, "Own.MET", folder, obj);
  EXPECT_TRUE(found.HasNoFatalError()) << found.EMessage;
  const tErrorRec missing = ReadComponentFile(pvMeteo, "None.MET", folder, obj);
  EXPECT_EQ(missing.ErrCode, ebIOF_FileNotFound);
  EXPECT_NE(missing.EMessage.find("looked for in "), std::string::npos) << missing.EMessage;
  EXPECT_NE(missing.EMessage.find(folder), std::string::npos) << missing.EMessage;
  EXPECT_NE(missing.EMessage.find((fs::path(dir.Dir()) / "Meteo").string() + "/"), std::string::npos)
      << missing.EMessage;
}

// The meteo file a project names is read from the project's own folder and the meteo folders only, by its file
// name: a name with folders is not followed, nor a file there that links out of its folder, and a file that is
// no meteo file is refused without a line of it (taken as given, "MeteoFileName=../../outside.MET" was simulated).
TEST(RunInputs, AProjectsMeteoIsReadFromItsPlacesOnly) {
  namespace fs = std::filesystem;
  test::TTempFolder dir;
  const fs::path root(dir.Dir());
  for (const char* d : {"Projects", "Meteo", "Outside"}) fs::create_directories(root / d);
  const fs::path good = root / "Outside" / "Good.MET";
  fs::copy_file(fs::path(TARVIK_SOURCE_DATA_DIR) / "DataRO/Demo/Meteo/Greensboro_USA_TMY3.MET", good);
  constexpr const char* kSecret = "secret-line-of-another-file";
  std::ofstream(root / "Meteo" / "Secret.MET") << kSecret << "\n";
  std::error_code ec;
  fs::create_symlink(good, root / "Projects" / "Own.MET", ec);
  const bool links = !ec;
  if (links) fs::create_symlink(good, root / "Meteo" / "Beside.MET", ec);
  const std::string folder = (root / "Projects").string() + "/";
  const struct {
    std::string Name;
    bool OwnFolderFirst;  // as the project reads its own meteo
    bool Link;
    const char* Told;
  } cases[] = {
      {good.string(), true, false, "MeteoFileName="},
      {good.string(), false, false, "MeteoFileName="},
      {"../Outside/Good.MET", true, false, "MeteoFileName=../Outside/Good.MET"},
      {"Secret.MET", false, false, "not a file of the kind pvMeteo"},
      {"Own.MET", true, true, "not followed"},
      {"Own.MET", false, true, "not followed"},
      {"Beside.MET", false, true, "not followed"},
  };
  for (const auto& c : cases) {
    if (c.Link && !links) continue;
    SCOPED_TRACE(c.Name);
    std::unique_ptr<TObjPV> obj;
    const tErrorRec r = ReadComponentFile(pvMeteo, c.Name, folder, obj, c.OwnFolderFirst);
    EXPECT_TRUE(r.HasFatalError()) << r.EMessage;
    EXPECT_NE(r.EMessage.find(c.Told), std::string::npos) << r.EMessage;
    EXPECT_EQ(r.EMessage.find(kSecret), std::string::npos) << r.EMessage;
    EXPECT_TRUE(obj == nullptr || obj->IsNewObj());
  }
  // The project's own meteo, read on opening the project, is held the same way.
  std::string text;
  {
    std::ifstream in(fs::path(TARVIK_SOURCE_DATA_DIR) / "DataRO/Demo/Projects/Greensboro_Demo.PRJ", std::ios::binary);
    text.assign(std::istreambuf_iterator<char>(in), {});
  }
  const std::string line = "MeteoFileName=Greensboro_USA_TMY3.MET";
  ASSERT_NE(text.find(line), std::string::npos);
  text.replace(text.find(line), line.size(), "MeteoFileName=../Outside/Good.MET");
  std::ofstream(root / "Projects" / "Hostile.PRJ", std::ios::binary) << text;
  TProjet prj(false);
  (void)prj.ReadObjet((root / "Projects" / "Hostile.PRJ").string());
  EXPECT_TRUE(prj.MeteoError.HasFatalError());
  EXPECT_NE(prj.MeteoError.EMessage.find("MeteoFileName=../Outside/Good.MET"), std::string::npos)
      << prj.MeteoError.EMessage;
  EXPECT_EQ(prj.MeteoPrj, nullptr);
}

TEST(RunInputs, AReversedPeriodIsAnErrorNotARunOfNoHours) {
  test::TTempFolder dir;
  const std::string meteoFile = ImportDemoMeteo(dir);
  std::unique_ptr<TVCalcul> v = LoadDemoVariant("VC0");
  ASSERT_TRUE(v);
  v->MeteoSimul = ReadMeteo(meteoFile);
  ASSERT_TRUE(v->MeteoSimul);
  // 1 July to 31 January of the same typical year; the same day given twice is one day, not an error; from noon of
  // that day it is 12 hours, fewer than the results of a run need (their check refused them after the run).
  struct TCase {
    TDate Beg, End;
    bool Refused;
  };
  const TCase cases[] = {{MakeTDate(90, 7, 1, 0, 0, 0), MakeTDate(90, 1, 31, 23, 0, 0), true},
                         {MakeTDate(90, 7, 1, 0, 0, 0), MakeTDate(90, 7, 1, 0, 0, 0), false},
                         {MakeTDate(90, 7, 1, 12, 0, 0), MakeTDate(90, 7, 1, 0, 0, 0), true},
                         {MakeTDate(90, 7, 1, 12, 0, 0), MakeTDate(90, 7, 2, 7, 0, 0), false},
                         {MakeTDate(90, 1, 1, 0, 0, 0), MakeTDate(90, 1, 31, 23, 0, 0), false}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(DateStr(c.Beg, "dd/mm/yy hh:nn") + " to " + DateStr(c.End, "dd/mm/yy hh:nn"));
    v->DateDebS = c.Beg;
    v->DateFinS = c.End;
    TVariantRunSource source;
    const tErrorRec rec = PrepareVariantRun(*v, source);
    if (c.Refused) {
      EXPECT_EQ(rec.ErrCode, efSIM_InvalidDates) << rec.EMessage;
      EXPECT_TRUE(rec.HasFatalError());
    } else {
      EXPECT_TRUE(rec.HasNoFatalError()) << rec.EMessage;
    }
  }
}

// The period chosen in the simulation dialog is the one the run simulates.
TEST(RunInputs, ThePeriodChosenInTheDialogIsTheRunsPeriod) {
  test::TTempFolder dir;
  const std::string meteoFile = ImportDemoMeteo(dir);
  std::unique_ptr<TVCalcul> v = LoadDemoVariant("VC0");
  ASSERT_TRUE(v);
  v->MeteoSimul = ReadMeteo(meteoFile);
  ASSERT_TRUE(v->MeteoSimul);
  v->DateDebS = MakeTDate(90, 1, 1, 0, 0, 0);
  v->DateFinS = MakeTDate(90, 12, 31, 23, 0, 0);
  v->DateDebSPrev = MakeTDate(90, 6, 1, 0, 0, 0);
  v->DateFinSPrev = MakeTDate(90, 8, 31, 0, 0, 0);
  TVariantRunSource source;
  const tErrorRec rec = PrepareVariantRun(*v, source);
  ASSERT_TRUE(rec.HasNoFatalError()) << rec.EMessage;
  EXPECT_EQ(DateStr(source.Objects.DateDebS, "dd/mm hh"), "01/06 00");
  EXPECT_EQ(DateStr(source.Objects.DateFinS, "dd/mm hh"), "31/08 23");
}

// 252 modules of 400 W (100.8 kWp) on one 50 kW inverter: twice its power, clipped for a large share of the year.
TEST(RunInputs, AnInverterTheArrayFindsFatallyUndersizedStopsTheRun) {
  test::TTempFolder dir;
  const std::string meteoFile = ImportDemoMeteo(dir);
  std::unique_ptr<TVCalcul> v = LoadDemoVariant("VC0");
  ASSERT_TRUE(v);
  TSubArray& sa = *v->GetMainArray()->SubArray(1);
  sa.NomFInverter = "Generic_Grid_50kW.OND";
  sa.Inverter.reset();
  sa.NModSerie = 14;
  sa.NStringCh = 18;
  // The project's meteo, as the array command reads it.
  v->Projet->MeteoPrj = ReadMeteo(meteoFile);
  ASSERT_TRUE(v->Projet->MeteoPrj);
  v->Projet->MeteoPrj->SetParentObj(v->Projet.get());
  TVariantRunSource source;
  const tErrorRec rec = PrepareVariantRun(*v, source);
  EXPECT_NEAR(sa.PNomPV(0, 0), 100.8, 1e-6);
  // The array's own list of findings on the same data.
  std::vector<tErrorRec> findings = ListSubArrayGridFindings(GridCheckInputsOf(sa), {}, ecNone);
  const auto found = std::find_if(findings.begin(), findings.end(),
                                  [](const tErrorRec& r) { return r.ErrCode == efSAG_InvStronglyUndersized; });
  ASSERT_NE(found, findings.end());
  EXPECT_GE(found->GetSeverity(), esFatal);
  EXPECT_EQ(rec.ErrCode, efSAG_InvStronglyUndersized) << rec.EMessage;
  EXPECT_TRUE(rec.HasFatalError());
}

// Before its hours, a run gives each input of an inverter with unbalanced inputs its share of the inverter anew:
// the share the file holds was set for other strings (a batch line may have changed them). Here the one sub-array
// is on the main inputs and leaves the secondary inputs unused: the whole inverter is its own.
TEST(RunInputs, TheInputsOfAnUnbalancedInverterGetTheirShareBeforeTheRun) {
  test::TTempFolder dir;
  const std::string meteoFile = ImportDemoMeteo(dir);
  std::unique_ptr<TVCalcul> v = LoadDemoVariant("VC0");
  ASSERT_TRUE(v);
  TSubArray& sa = *v->GetMainArray()->SubArray(1);
  ASSERT_TRUE(sa.Inverter && sa.Inverter->Converter);
  sa.Inverter->NbMPPT = 2;
  sa.Inverter->SetMultiMPPT(true);
  sa.Inverter->SetUnbalanced(true);
  sa.Inverter->IscMaxMain = 30;
  sa.Inverter->IscMaxSec = 10;
  sa.SetCalculBit(sa_bits::kMultiMPPT, true);
  sa.SetMainInput(true);
  sa.NInvMPPT = 2;
  sa.NStringCh = 2;  // one string on each input
  sa.SetSecondaryNotUsed(true);
  ASSERT_TRUE(sa.UsesUnbalancedMPPT());
  ASSERT_TRUE(sa.Inverter->IsValidInverter());
  const double conv = sa.Inverter->Converter->PNomConv;
  sa.PNomAC_InMPPT = 0.1 * conv;  // what an earlier definition left
  v->MeteoSimul = ReadMeteo(meteoFile);
  ASSERT_TRUE(v->MeteoSimul);
  TVariantRunSource source;
  const tErrorRec rec = PrepareVariantRun(*v, source);
  ASSERT_TRUE(rec.HasNoFatalError()) << rec.EMessage;
  EXPECT_NEAR(sa.PNomAC_InMPPT, conv, 1e-9);
  ASSERT_NE(sa.Inverter->ConverterEff, nullptr);
  EXPECT_NEAR(sa.Inverter->ConverterEff->PNomConv, conv, 1e-9);
}

// Before a run the array takes its mounting's thermal factors, its module's absorption and efficiency, and each
// sub-array its LID as the run applies it.
TEST(RunInputs, TheArrayTakesItsModulesThermalAndLIDValuesBeforeTheRun) {
  test::TTempFolder dir;
  const std::string meteoFile = ImportDemoMeteo(dir);
  std::unique_ptr<TVCalcul> v = LoadDemoVariant("VC0");
  ASSERT_TRUE(v);
  TMainArray& a = *v->GetMainArray();
  TSubArray& sa = *a.SubArray(1);
  ASSERT_TRUE(sa.PVModule);
  ASSERT_TRUE(sa.PVModule->IsCrystalline());
  ASSERT_GT(sa.PVModule->EfficB, 1);
  a.Alpha = 0.5;
  a.EffMoyenne = 1;
  sa.SetCalcul2Bit(sa_bits::kLIDDefault, true);
  sa.LIDLoss = 0;
  v->MeteoSimul = ReadMeteo(meteoFile);
  ASSERT_TRUE(v->MeteoSimul);
  TVariantRunSource source;
  const tErrorRec rec = PrepareVariantRun(*v, source);
  ASSERT_TRUE(rec.HasNoFatalError()) << rec.EMessage;
  EXPECT_DOUBLE_EQ(a.Alpha, sa.PVModule->Absorb);
  EXPECT_DOUBLE_EQ(a.EffMoyenne, sa.PVModule->EfficB);
  EXPECT_DOUBLE_EQ(sa.LIDLoss, sa.LidLossOfSimul());
  EXPECT_GT(sa.LIDLoss, 0);
}

// The voltage bins of the array-voltage plots centre on the array's nominal voltage: the modules in series times
// the module's operating MPP voltage of its datasheet.
TEST(RunInputs, ThePlotsTakeTheArraysNominalVoltage) {
  test::TTempFolder dir;
  const std::string meteoFile = ImportDemoMeteo(dir);
  std::unique_ptr<TVCalcul> v = LoadDemoVariant("VC0");
  ASSERT_TRUE(v);
  v->MeteoSimul = ReadMeteo(meteoFile);
  ASSERT_TRUE(v->MeteoSimul);
  TVariantRunSource source;
  ASSERT_TRUE(PrepareVariantRun(*v, source).HasNoFatalError());
  const TMainArray& a = *source.Objects.Array;
  double expected = 0;
  for (int32_t i = 1; i <= a.NSubArrays(); ++i)
    expected = std::max(expected, a.SubArray(i)->NModSerie * a.SubArray(i)->PVModule->VMppOper);
  ASSERT_GT(expected, 100);
  TVariantRun run(source.Objects);
  EXPECT_DOUBLE_EQ(run.PlotContext().UNomArray, expected);
}

// The measured array temperature is used only where the meteo data hold one, and the loading's old Huawei flag does
// not outlive the start of a run.
TEST(RunInputs, TheRunClearsTheArrayFlagsTheMeteoOrTheLoadingNoLongerBacks) {
  test::TTempFolder dir;
  const std::string meteoFile = ImportDemoMeteo(dir);
  for (const bool measured : {false, true}) {
    SCOPED_TRACE(measured);
    std::unique_ptr<TVCalcul> v = LoadDemoVariant("VC0");
    ASSERT_TRUE(v);
    TMainArray& a = *v->GetMainArray();
    a.SetCalculBit(ma_bits::kTempArrayMeasured, true);
    a.SetCalcul2Bit(ma_bits::kOldHuawei, true);
    v->MeteoSimul = ReadMeteo(meteoFile);
    ASSERT_TRUE(v->MeteoSimul);
    v->MeteoSimul->SetMetOption(meoTempArrayMeasured, measured);
    TVariantRunSource source;
    const tErrorRec rec = PrepareVariantRun(*v, source);
    ASSERT_TRUE(rec.HasNoFatalError()) << rec.EMessage;
    EXPECT_EQ(a.UsesTempArrayMeasured(), measured);
    EXPECT_FALSE(a.Calcul2Bit(ma_bits::kOldHuawei));
  }
}

// Greensboro (36.1 N, 79.95 W) simulated with the weather of Amsterdam (52.3 N, 4.8 E): 6,590 km apart by the
// great circle, far beyond the 15 km the hidden parameter allows; the weather of the site itself gives no warning.
TEST(RunInputs, AMeteoFileFarFromTheSiteIsToldBeforeTheRun) {
  const test::TShippedTexts texts;  // the warning's words
  test::TTempFolder dir;
  const std::string meteoFile = ImportDemoMeteo(dir);
  for (bool far : {false, true}) {
    SCOPED_TRACE(far ? "Amsterdam weather" : "Greensboro weather");
    std::unique_ptr<TVCalcul> v = LoadDemoVariant("VC0");
    ASSERT_TRUE(v);
    v->MeteoSimul = ReadMeteo(meteoFile);
    ASSERT_TRUE(v->MeteoSimul);
    if (far) {
      v->MeteoSimul->SiteMet.SiteName = "Amsterdam";
      v->MeteoSimul->SiteMet.Latitude = 52.3 * kDegToRad;
      v->MeteoSimul->SiteMet.Longitude = 4.8 * kDegToRad;
    }
    TVariantRunSource source;
    ASSERT_TRUE(PrepareVariantRun(*v, source).HasNoFatalError());
    std::string all;
    for (const std::string& n : source.Notices) all += n + "\n";
    if (!far) {
      EXPECT_EQ(all.find("km"), std::string::npos) << all;
      continue;
    }
    // The great-circle distance by the haversine formula on a sphere of 6371 km.
    const double dLat = (52.3 - 36.1) * kDegToRad, dLon = (4.8 + 79.95) * kDegToRad;
    const double a = std::pow(std::sin(dLat / 2), 2) +
                     std::cos(36.1 * kDegToRad) * std::cos(52.3 * kDegToRad) * std::pow(std::sin(dLon / 2), 2);
    const double km = 2 * 6371 * std::asin(std::sqrt(a));
    ASSERT_GT(km, 6550);
    ASSERT_LT(km, 6650);
    EXPECT_NE(all.find("warning"), std::string::npos) << all;
    EXPECT_NE(all.find("Greensboro"), std::string::npos) << all;
    // The distance named to within 1 %.
    const size_t at = all.find(" km");
    ASSERT_NE(at, std::string::npos) << all;
    size_t from = at;
    while (from > 0 && std::isdigit(static_cast<unsigned char>(all[from - 1]))) --from;
    EXPECT_NEAR(std::stod(all.substr(from, at - from)), km, 0.01 * km) << all;
    // The run goes on: a warning, not an error.
    TVariantRun run(source.Objects);
    TSimulation sim(run);
    EXPECT_EQ(sim.ExecSimulation().ErrCode, eiSIM_SimulDone);
  }
}

// A module the project changed since it was taken from the database is a warning of the run, and the run keeps
// the project's values; the module as the database has it is no message.
TEST(RunInputs, AModuleThatDiffersFromItsDatabaseFileIsToldBeforeTheRun) {
  test::TTempFolder dir;
  const std::string meteoFile = ImportDemoMeteo(dir);
  // The demo's module file is the database's.
  const std::string root = ObjPVTypeDataRoot();
  SetObjPVTypeDataRoot(dir.Dir());
  const std::filesystem::path modules = std::filesystem::path(ObjPVTypeDir(pvModule));
  std::filesystem::create_directories(modules);
  const std::string name = LoadDemoVariant("VC0")->MainArray()->SubArrayEff()->NomFPann;
  std::filesystem::copy_file(test::DemoFolder() / "PVModules" / name, modules / name);
  for (bool changed : {false, true}) {
    SCOPED_TRACE(changed ? "changed module" : "module as in the database");
    std::unique_ptr<TVCalcul> v = LoadDemoVariant("VC0");
    ASSERT_TRUE(v);
    v->MeteoSimul = ReadMeteo(meteoFile);
    TPVModule& module = *v->MainArray()->SubArrayEff()->PVModule;
    if (changed) module.PNom += 5;
    const double pnom = module.PNom;
    TVariantRunSource source;
    ASSERT_TRUE(PrepareVariantRun(*v, source).HasNoFatalError());
    TVariantRun run(source.Objects);
    TSimulation sim(run);
    (void)run.SimulInitialisations(sim);
    const std::string messages = run.ErrorList().DispMessages(27, 5);
    EXPECT_EQ(messages.find("differs from its database file") != std::string::npos, changed) << messages;
    EXPECT_EQ(module.PNom, pnom);
  }
  SetObjPVTypeDataRoot(root);
}

// The run's site is the project's, in the time of the meteo file: a project whose site was given another time zone
// (or solar time) than its meteo file's own site is simulated at the meteo file's legal time, so that each hour's
// sun is that of its irradiances. Where the two agree the run's site is the project's as it stands.
TEST(RunInputs, TheRunsSiteTakesTheTimeOfTheMeteoFile) {
  test::TTempFolder dir;
  const std::string meteoFile = ImportDemoMeteo(dir);
  const struct {
    double TimeZoneShift;
    bool HLeg;
  } cases[] = {{0, true}, {+1, true}, {-2, false}};
  for (const auto& k : cases) {
    SCOPED_TRACE(k.TimeZoneShift);
    std::unique_ptr<TVCalcul> v = LoadDemoVariant("VC0");
    ASSERT_TRUE(v);
    v->MeteoSimul = ReadMeteo(meteoFile);
    ASSERT_TRUE(v->MeteoSimul);
    const TGeoSite& met = v->MeteoSimul->SiteMet;
    TGeoSite& prj = v->Projet->SitePrj;
    prj.TimeZone = met.TimeZone + k.TimeZoneShift;
    prj.HLeg = k.HLeg;
    prj.Latitude += 0.01;  // the project's own place, which the run keeps
    TVariantRunSource source;
    const tErrorRec rec = PrepareVariantRun(*v, source);
    ASSERT_TRUE(rec.HasNoFatalError()) << rec.EMessage;
    const TGeoSite* site = source.Objects.Site;
    ASSERT_NE(site, nullptr);
    EXPECT_EQ(site, v->SiteSimul.get());
    EXPECT_DOUBLE_EQ(site->TimeZone, met.TimeZone);
    EXPECT_EQ(site->HLeg, met.HLeg);
    EXPECT_DOUBLE_EQ(site->Latitude, prj.Latitude);
    EXPECT_DOUBLE_EQ(site->Longitude, prj.Longitude);
    // The project's site itself is left as the user gave it.
    EXPECT_DOUBLE_EQ(prj.TimeZone, met.TimeZone + k.TimeZoneShift);
  }
}

// A run marks the array and the system it reads as standing as read (the file image), whatever their state was.
TEST(RunInputs, TheRunMarksTheArrayAndTheSystemItReadsAsRead) {
  test::TTempFolder dir;
  const std::string meteoFile = ImportDemoMeteo(dir);
  std::unique_ptr<TVCalcul> v = LoadDemoVariant("VC0");
  ASSERT_TRUE(v);
  v->MeteoSimul = ReadMeteo(meteoFile);
  ASSERT_TRUE(v->MeteoSimul && v->Systeme && v->GetMainArray());
  v->GetMainArray()->RAZModifBit(kModifFileImage);
  v->Systeme->RAZModifBit(kModifFileImage);
  TVariantRunSource source;
  const tErrorRec rec = PrepareVariantRun(*v, source);
  ASSERT_TRUE(rec.HasNoFatalError()) << rec.EMessage;
  EXPECT_TRUE(v->GetMainArray()->GetFileImage());
  EXPECT_TRUE(v->Systeme->GetFileImage());
}

}  // namespace
}  // namespace tarvik
