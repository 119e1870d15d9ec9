// The ageing study in its variant's file: the block written from a study reads back to the same study, a stored
// block reads and writes back line for line (the runs' kept variable lists too), and a block of another kind is
// refused.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "base/databases/database_list.h"
#include "base/objects/obj_load.h"
#include "base/objects/obj_pv.h"
#include "project/losses/ageing.h"
#include "tools/ageing/ageing_model.h"
#include "tools/ageing/aging_file.h"
#include "tools/ageing/aging_runs.h"
#include "base/environment/app_version.h"
#include "project/project/project.h"
#include "project/system/system.h"
#include "project/economics/eco_variant_source.h"
#include "project/variant/vcalcul.h"
#include "shading/shading_log_capture.h"
#include "simvars/var_simul.h"
#include "simvars/var_simul_list.h"
#include "util/core/runtime_env.h"
#include "util/files/dos_str.h"

namespace tarvik {
namespace {

TOpaqueBlock AgingFileBlock(const std::vector<std::string>& aLines) {
  TOpaqueBlock b;
  b.Lines = aLines;
  return b;
}

TEST(AgingFile, AStudyWrittenReadsBackTheSame) {
  TAgingTool t;
  ASSERT_TRUE(t.BuildSingleSeries("Greensboro_2015.MET", 3, 2));  // years 1, 2 and 3
  // A study of years 1 and 3 only, as an earlier version ran it: year 2 is interpolated.
  ASSERT_EQ(t.fSimulSpecList.size(), 3u);
  t.fSimulSpecList.erase(t.fSimulSpecList.begin() + 1);
  t.fSimulSpecList[1].fSimID = 2;
  t.fSimCount = 2;
  const double prs[] = {0.8123, 0.7987};
  for (size_t k = 0; k < 2; ++k) {
    TSimulSpec& s = t.fSimulSpecList[k];
    s.PR = prs[k];
    s.E_Grid = 9354.4 - 120.5 * static_cast<double>(k);
    s.EUseful = s.E_Grid;
    s.E_Array = 9600.25;
    s.GlobInc = 1876.3;
    s.GlobEff = 1801.9;
    s.EOverLoad = 12.5;
    s.fDateBegF = TDate{15, 1, 1, 0, 0, 0};
    s.fDateEndF = TDate{15, 12, 31, 23, 0, 0};
  }
  t.fSimulSpecList[1].fMultYear = true;
  t.Flags = 2;  // ForceSingleYear
  std::unique_ptr<TObjPV> model;
  ASSERT_EQ(CreateObjPVOfType(pvAgeing, model).ErrCode, ecNone);
  auto* a = dynamic_cast<TAgeing*>(model.get());
  ASSERT_NE(a, nullptr);
  a->ModuleDegradFactor = 0.4;
  a->SetModulesRMSYearISC(0.2);
  t.SetAging(std::move(model));

  const TOpaqueBlock block = WriteAgingToolBlock(t, 2);
  ASSERT_GE(block.Lines.size(), 6u);
  EXPECT_EQ(block.Lines.front(), "  PVObject_AgingResult=pvAgingResult");
  EXPECT_EQ(block.Lines.back(), "  End of PVObject pvAgingResult");
  std::string tags;
  for (const std::string& l : block.Lines) tags += l + "\n";
  for (const char* line : {"\n    SimCount=2\n", "\n    FirstYear=1\n", "\n    NoYear=3\n", "\n    GapYear=2\n",
                           "\n    PVObject_Ageing=pvAgeing\n", "\n    SimList=Start\n", "\n      SimID=2\n",
                           "\n      YearSim=3\n", "\n      Meteo=Greensboro_2015.MET\n", "\n      PR=0.7987\n",
                           "\n      EOutSys=9233.9000\n", "\n      IsMultYear=True\n", "\n    EndTags\n"})
    EXPECT_NE(tags.find(line), std::string::npos) << line << "\n" << tags;
  // The degradation parameters carry neither comment nor version.
  EXPECT_EQ(tags.find("      Comment="), std::string::npos) << tags;

  TAgingTool back;
  EXPECT_FALSE(ReadAgingToolBlock(block, back).HasFatalError());
  EXPECT_EQ(back.fSimCount, 2u);
  EXPECT_EQ(back.fFirstYear, 1);
  EXPECT_EQ(back.fNYearsSimul, 3);
  EXPECT_EQ(back.fGapYearSimul, 2);
  EXPECT_TRUE(back.ForceSingleYear());
  ASSERT_EQ(back.fSimulSpecList.size(), 2u);
  // Equal but for the project's meteo mark of the first run, which is not stored.
  for (size_t k = 0; k < 2; ++k) EXPECT_EQ(back.fSimulSpecList[k].IsEqual(t.fSimulSpecList[k]) & ~(1u << 5), 0u) << k;
  EXPECT_TRUE(t.fSimulSpecList[0].fMeteoPrj);
  EXPECT_FALSE(back.fSimulSpecList[0].fMeteoPrj);
  EXPECT_EQ(back.fSimulSpecList[1].fYearSim, 3);
  EXPECT_EQ(back.fSimulSpecList[0].fMeteoName, "Greensboro_2015.MET");
  // Year 2 interpolated between the stored years 1 and 3: (0.8123 + 0.7987) / 2.
  EXPECT_NEAR(back.Value(viPR, 2, 1), 0.8055, 1e-9);
  const auto* m = dynamic_cast<const TAgeing*>(back.Aging());
  ASSERT_NE(m, nullptr);
  EXPECT_DOUBLE_EQ(m->ModuleDegradFactor, 0.4);
  EXPECT_DOUBLE_EQ(m->GetModulesRMSYearISC(), 0.2);
  // Read with its degradation parameters, the study counts as defined, and offers what its first year holds.
  EXPECT_TRUE(back.fInitialized);
  EXPECT_EQ(back.fAvailVarList,
            (std::vector<TVarIdent>{viEUseful, viEArray, viE_Grid, viIL_Pmax, viGlobInc, viGlobEff, viPR}));
  // Written again: the same lines.
  EXPECT_EQ(WriteAgingToolBlock(back, 2).Lines, block.Lines);
}

TEST(AgingFile, AStoredBlockReadsAndWritesBackLineForLine) {
  // A run holds its kept variables two spaces deeper; this program keeps them as they are.
  const std::vector<std::string> stored = {
      "  PVObject_AgingResult=pvAgingResult",
      "    Version=8.0.1",
      "    Flags=$00000000",
      "    SimCount=1",
      "    FirstYear=1",
      "    NoYear=10",
      "    GapYear=5",
      "    SimList=Start",
      "      SimID=1",
      "      SerieID=1",
      "      YearSim=1",
      "      Meteo=Site_TMY.MET",
      "      EOutSys=10123.4567",
      "      E_Grid=10123.4567",
      "      PR=0.8012",
      "        VarSimList=Start",
      "          Anything=kept",
      "        EndTags",
      "    EndTags",
      "    EndTags",
      "  End of PVObject pvAgingResult"};
  TAgingTool t;
  ASSERT_FALSE(ReadAgingToolBlock(AgingFileBlock(stored), t).HasFatalError());
  ASSERT_EQ(t.fSimulSpecList.size(), 1u);
  EXPECT_EQ(t.fNYearsSimul, 10);
  EXPECT_EQ(t.fGapYearSimul, 5);
  EXPECT_DOUBLE_EQ(t.fSimulSpecList[0].E_Grid, 10123.4567);
  EXPECT_DOUBLE_EQ(t.fSimulSpecList[0].PR, 0.8012);
  EXPECT_EQ(t.fSimulSpecList[0].fVarSimulList.Lines.size(), 3u);
  const TOpaqueBlock out = WriteAgingToolBlock(t, 2);
  std::string text;
  for (const std::string& l : out.Lines) text += l + "\n";
  for (const char* line : {"        VarSimList=Start\n          Anything=kept\n        EndTags\n    EndTags\n",
                           "      E_Grid=10123.4567\n"})
    EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;
  TAgingTool again;
  ASSERT_FALSE(ReadAgingToolBlock(out, again).HasFatalError());
  EXPECT_EQ(WriteAgingToolBlock(again, 2).Lines, out.Lines);
}

TEST(AgingFile, AnEmptyOrForeignBlockGivesNoStudy) {
  TAgingTool t;
  ASSERT_TRUE(t.BuildSingleSeries("x.MET", 5, 1));
  EXPECT_FALSE(ReadAgingToolBlock(TOpaqueBlock{}, t).HasFatalError());
  EXPECT_TRUE(t.fSimulSpecList.empty());
  ASSERT_TRUE(t.BuildSingleSeries("x.MET", 5, 1));
  const tErrorRec r = ReadAgingToolBlock(
      AgingFileBlock({"  PVObject_Eco=pvGeoSite", "    Comment=site", "  End of PVObject pvGeoSite"}), t);
  EXPECT_TRUE(r.HasFatalError());
  EXPECT_TRUE(t.fSimulSpecList.empty());
  EXPECT_EQ(t.Aging(), nullptr);
}

// The study read for a variant names it as its own; a copy belongs to the same variant, a study given another's
// content keeps its own owner, and an owner that is no variant gives none.
TEST(AgingFile, AStudyReadForAVariantBelongsToIt) {
  auto prj = std::make_shared<TProjet>(false);
  TVCalcul v(prj);
  TAgingTool stored;
  ASSERT_TRUE(stored.BuildSingleSeries("Geneva_MN82.MET", 5, 2));
  v.AgingTool = WriteAgingToolBlock(stored, 2);
  TAgingTool t;
  ASSERT_FALSE(AgingToolOfVariant(v, t).HasFatalError());
  EXPECT_EQ(t.VCalcul(), &v);
  EXPECT_EQ(t.fSimulSpecList.size(), stored.fSimulSpecList.size());
  const TAgingTool copy = t;
  EXPECT_EQ(copy.VCalcul(), &v);
  TAgingTool other;
  other = t;
  EXPECT_EQ(other.VCalcul(), nullptr);
  t = TAgingTool();
  EXPECT_EQ(t.VCalcul(), &v);
  TObjPV site(pvAddress);
  const TAgingTool ofSite(&site);
  EXPECT_EQ(ofSite.ParentObj(), &site);
  EXPECT_EQ(ofSite.VCalcul(), nullptr);
}

// A study copied into one of a variant takes its degradation model into that variant's array, and offers the
// variables of that variant's own system.
TEST(AgingFile, AStudyCopiedIntoAVariantServesThatVariant) {
  TVCalcul source(std::make_shared<TProjet>(false));
  TVCalcul target(std::make_shared<TProjet>(false));
  TAgingTool from(&source);
  from.SetAging(test::AgeingModel(0.4, 0.0));
  TSimulSpec s;
  s.fSimID = s.fSerieID = 1;
  s.fYearSim = 1;
  s.E_Grid = s.EUseful = 1000;
  s.EUnused = 40;
  from.fSimulSpecList.push_back(s);
  TAgingTool into(&target);
  into = from;
  ASSERT_NE(into.Aging(), nullptr);
  EXPECT_EQ(into.Aging()->GetParentObj(), target.GetMainArray());
  ASSERT_GT(into.SetAvailVarList(), 0);
  source.Systeme->SystemType = stBattery;
  target.Systeme->SystemType = stGrid;
  EXPECT_TRUE(into.IsPertinentVariable(viE_Grid, 0));
  EXPECT_FALSE(into.IsPertinentVariable(viEUnused, 0));
  target.Systeme->SystemType = stBattery;
  EXPECT_FALSE(into.IsPertinentVariable(viE_Grid, 0));
  EXPECT_TRUE(into.IsPertinentVariable(viEUnused, 0));
  // Without a variant, or a variant without a system, nothing is offered.
  TAgingTool alone = from;
  alone.SetParentObj(nullptr);
  (void)alone.SetAvailVarList();
  EXPECT_FALSE(alone.IsPertinentVariable(viEUseful, 0));
  target.Systeme.reset();
  EXPECT_FALSE(into.IsPertinentVariable(viEUnused, 0));
}

// Files before 7.3.2 kept no yearly results with their runs: reading one takes them from the run's kept monthly
// variables (the useful energy of a plain grid system is its injected energy); the study is logged; a file of the
// running version keeps the results it stored.
// A run keeps its main results by the month only, and says in the developer log which variables it kept.
TEST(AgingFile, ARunLogsTheMonthlyVariablesItKeeps) {
  auto prj = std::make_shared<TProjet>(false);
  TVCalcul v(prj);
  TVarSimulList results(static_cast<const TVarOwnerContext*>(&v));
  ASSERT_NE(results.CreateAndAddVarSimul(viE_Grid, vaHour, vsShow, smSingle), nullptr);
  ASSERT_NE(results.CreateAndAddVarSimul(viT_Amb, vaHour, vsShow, smSingle), nullptr);
  shading_test::TDebugModeScope debug(true);
  shading_test::TLogCapture log("aging_keep");
  TSimulSpec run;
  run.KeepMonthlyResults(results);
  const std::string logged = log.Text();
  const size_t at = logged.find("OLD V<8: Reading  fVarSimulList = ");
  ASSERT_NE(at, std::string::npos) << logged;
  EXPECT_NE(logged.find("CopyResult A"), std::string::npos) << logged;
  const std::string entry = logged.substr(at);
  EXPECT_NE(entry.find("1 variables defined:"), std::string::npos) << entry;
  EXPECT_NE(entry.find("VarAcc = vaMonth"), std::string::npos) << entry;
}

// The yearly results a finished year gives its run are logged with them, once read.
TEST(AgingFile, ARunLogsTheYearlyResultsItTakes) {
  auto prj = std::make_shared<TProjet>(false);
  TVCalcul v(prj);
  TVarSimulList results(static_cast<const TVarOwnerContext*>(&v));
  ASSERT_NE(results.CreateAndAddVarSimul(viE_Grid, vaHour, vsShow, smSingle), nullptr);
  shading_test::TDebugModeScope debug(true);
  shading_test::TLogCapture log("aging_yearly");
  TSimulSpec run;
  run.fSimID = 7;
  run.CopyResult(&results);
  const std::string logged = log.Text();
  const size_t at = logged.find("New treatment V 7.3.1: reads the yearly values");
  ASSERT_NE(at, std::string::npos) << logged;
  const std::string entry = logged.substr(at);
  EXPECT_NE(logged.find("CopyResult B"), std::string::npos) << logged;
  for (const char* line : {"fSimID    =  7,", "fSimID    = 7", "PR        = 0.0000", "E_Grid    = 0.0 kWh",
                           "GlobEff   = 0.0 kWh/m2"})
    EXPECT_NE(entry.find(line), std::string::npos) << line << "\n" << entry;
}

TEST(AgingFile, AnOlderVariantsRunsTakeTheirYearlyResultsFromTheirVariables) {
  RegisterAgingToolReader();
  // Files are stamped with the program's own version, as the program does.
  const TVersion savedVersion = RuntimeVersion();
  SetRuntimeVersion(kAppVersion);
  auto prj = std::make_shared<TProjet>(false);
  TVCalcul v(prj);
  v.DateDebS = TDate{90, 1, 1, 0, 0, 0};
  v.DateFinS = TDate{90, 12, 31, 23, 0, 0};
  v.Systeme->SystemType = stGrid;
  TAgingTool t;
  ASSERT_TRUE(t.BuildSingleSeries("Site_TMY.MET", 1, 1));
  TVarSimulList results(static_cast<const TVarOwnerContext*>(&v));
  TVarSimul* grid = results.CreateAndAddVarSimul(viE_Grid, vaMonth, vsShow, smSingle);
  TVarSimul* inc = results.CreateAndAddVarSimul(viGlobInc, vaMonth, vsShow, smSingle);
  ASSERT_NE(grid, nullptr);
  ASSERT_NE(inc, nullptr);
  // Kept in the program's own units (MJ, MJ/m2): 100 kWh more each month, 7800 kWh in the year; 150 kWh/m2 a
  // month, 1800 kWh/m2.
  for (TVarSimul* var : {grid, inc}) {
    var->VarStore = vsSimul;
    var->ValMonth.assign(14, 0.0);
    var->NValMonth = 12;
  }
  for (int m = 1; m <= 12; ++m) {
    grid->SetValMonth(m, 100.0 * m * 3.6);
    inc->SetValMonth(m, 150.0 * 3.6);
  }
  grid->SetValMonth(14, 7800.0 * 3.6);
  inc->SetValMonth(14, 1800.0 * 3.6);
  TSimulSpec& run = t.fSimulSpecList.front();
  run.KeepMonthlyResults(results);
  run.E_Grid = run.EUseful = run.GlobInc = 1.0;  // what the file stored
  // A study's runs are kept with the results they belong to.
  v.SetSimulationSuccessful();
  v.AgingTool = WriteAgingToolBlock(t, 2);
  v.SetBit(kVCBitAgingTool, true);
  auto out = TDOSStr::FromString("", dosCreate);
  v.Write(*out);
  std::string text = out->Text();
  const std::string own = "Version=" + kAppVersion.ToString();
  std::string older = text;
  for (size_t p = older.find(own); p != std::string::npos; p = older.find(own, p + 1))
    older.replace(p, own.size(), "Version=7.3.1");

  struct TCase {
    const std::string* File;
    double EGrid, GlobInc;
  };
  for (const TCase& c : {TCase{&older, 7800.0, 1800.0}, TCase{&text, 1.0, 1.0}}) {
    shading_test::TDebugModeScope debug(true);
    shading_test::TLogCapture log("aging_read");
    TVCalcul back(prj);
    auto in = TDOSStr::FromString(*c.File);
    ASSERT_TRUE(back.Read(*in).HasNoFatalError());
    TAgingTool read;
    ASSERT_TRUE(ReadAgingToolBlock(back.AgingTool, read).HasNoFatalError());
    ASSERT_EQ(read.fSimulSpecList.size(), 1u);
    const TSimulSpec& s = read.fSimulSpecList.front();
    EXPECT_NEAR(s.E_Grid, c.EGrid, 1e-6);
    EXPECT_NEAR(s.EUseful, c.EGrid, 1e-6);
    EXPECT_NEAR(s.GlobInc, c.GlobInc, 1e-6);
    const std::string logged = log.Text();
    EXPECT_NE(logged.find("Read AG2"), std::string::npos) << logged;
    EXPECT_NE(logged.find("SimulSpecList.Count = 1"), std::string::npos) << logged;
  }
  SetRuntimeVersion(savedVersion);
  SetAgingToolReader(nullptr);
}

// The economic evaluation of a variant ages its production by the yearly PR losses of the study the variant keeps,
// read through the reader the tools install; a variant whose study flag is off does not age.
TEST(AgingFile, TheEconomicSourceTakesTheStudysYearlyLosses) {
  RegisterAgingLossesReader();
  auto prj = std::make_shared<TProjet>(false);
  TVCalcul v(prj);
  TAgingTool t;
  uint32_t id = 0;
  for (const auto& [year, pr] : {std::pair{1, 0.80}, std::pair{2, 0.79}, std::pair{3, 0.78}}) {
    TSimulSpec s;
    s.fSimID = ++id;
    s.fSerieID = 1;
    s.fYearSim = year;
    s.PR = pr;
    s.EUseful = 1000.0 * pr;
    t.fSimulSpecList.push_back(s);
  }
  v.AgingTool = WriteAgingToolBlock(t, 2);
  v.SetBit(kVCBitAgingTool, true);
  TEcoVariantSource source(&v);
  // PR0 = 0.80 - 0.5 * (0.79 - 0.80) = 0.805, each year's loss against it.
  const std::vector<double> losses = source.PRYearlyLosses();
  ASSERT_EQ(losses.size(), 3u);
  for (int y = 1; y <= 3; ++y)
    EXPECT_NEAR(losses[static_cast<size_t>(y - 1)], (0.80 - 0.01 * (y - 1) - 0.805) / 0.805, 1e-9) << y;
  EXPECT_EQ(source.AgingLastYear(), 3);
  v.SetBit(kVCBitAgingTool, false);
  EXPECT_TRUE(source.PRYearlyLosses().empty());
  SetEcoAgingLossesReader(nullptr);
  v.SetBit(kVCBitAgingTool, true);
  EXPECT_TRUE(source.PRYearlyLosses().empty());
  RegisterAgingLossesReader();
}

// A database list of the kind makes an empty study and reads one from its file, common tags and all; the object
// writes the study back in the same stored form.
TEST(AgingFile, AListOfTheKindCreatesAndReadsTheStudy) {
  ASSERT_TRUE(RegisterAgingResultClass());
  TListeObjetsPV list(nullptr, 10, 0, pvAgingResult);
  std::unique_ptr<TObjPV> obj;
  ASSERT_EQ(CreateListObjPV(list, obj).ErrCode, ecNone);
  const auto* empty = dynamic_cast<const TAgingResultObj*>(obj.get());
  ASSERT_NE(empty, nullptr);
  EXPECT_TRUE(empty->Tool.fSimulSpecList.empty());

  TAgingTool t;
  ASSERT_TRUE(t.BuildSingleSeries("Greensboro_2015.MET", 3, 2));
  t.fSimCount = 3;
  t.fSimulSpecList[2].PR = 0.7714;
  std::unique_ptr<TObjPV> model;
  ASSERT_EQ(CreateObjPVOfType(pvAgeing, model).ErrCode, ecNone);
  dynamic_cast<TAgeing&>(*model).ModuleDegradFactor = 0.4;
  t.SetAging(std::move(model));
  TOpaqueBlock block = WriteAgingToolBlock(t, 0);
  block.Lines.insert(block.Lines.begin() + 1, "  Comment=Twenty years");
  const std::filesystem::path path =
      std::filesystem::temp_directory_path() / ("tarvik_aging_obj_" + std::to_string(::getpid()) + ".txt");
  {
    std::ofstream f(path, std::ios::binary);
    for (const std::string& l : block.Lines) f << l << "\r\n";
  }
  const tErrorRec rec = ReadObjPV(list, path.string(), obj);
  std::filesystem::remove(path);
  EXPECT_FALSE(rec.HasErrorOrWarning()) << rec.EMessage;
  auto* read = dynamic_cast<TAgingResultObj*>(obj.get());
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->Comment, "Twenty years");
  EXPECT_EQ(read->Tool.fSimCount, 3u);
  EXPECT_EQ(read->Tool.fNYearsSimul, 3);
  ASSERT_EQ(read->Tool.fSimulSpecList.size(), 3u);
  EXPECT_DOUBLE_EQ(read->Tool.fSimulSpecList[2].PR, 0.7714);
  const auto* ageing = dynamic_cast<const TAgeing*>(read->Tool.Aging());
  ASSERT_NE(ageing, nullptr);
  EXPECT_DOUBLE_EQ(ageing->ModuleDegradFactor, 0.4);

  auto out = TDOSStr::FromString({}, dosCreate);
  read->Write(*out);
  EXPECT_NE(out->Text().find("PVObject_AgingResult=pvAgingResult\r\n  Comment=Twenty years\r\n"), std::string::npos)
      << out->Text();
  TAgingResultObj again;
  auto in = TDOSStr::FromString(out->Text());
  EXPECT_FALSE(again.Read(*in).HasFatalError());
  EXPECT_EQ(again.Tool.fSimulSpecList.size(), 3u);
  EXPECT_EQ(again.Comment, "Twenty years");
}

}  // namespace
}  // namespace tarvik
