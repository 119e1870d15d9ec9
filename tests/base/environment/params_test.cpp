#include "base/environment/params.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <vector>

#include "util/core/runtime_env.h"

namespace tarvik {
namespace {

namespace fs = std::filesystem;

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

class ParamFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("tarvik_params_" + std::to_string(::getpid()));
    fs::create_directories(dir_);
  }
  void TearDown() override {
    ::chmod(dir_.c_str(), 0700);
    fs::remove_all(dir_);
  }
  std::string Path(const char* name) const { return (dir_ / name).string(); }
  fs::path dir_;
};

TEST(ParamTable, RowsAreConsistent) {
  std::set<int> numbers;
  std::set<std::string_view> names;
  for (const TParamInfo& p : ParamInfos()) {
    SCOPED_TRACE(std::string(p.Name));
    EXPECT_TRUE(numbers.insert(p.Ident).second) << "number used twice: " << p.Ident;
    EXPECT_TRUE(names.insert(p.Name).second);
    EXPECT_GT(p.Ident, 0);
    EXPECT_EQ(p.Name.substr(0, 3), "pi_");
    EXPECT_LT(p.Category, pt_Last);
    EXPECT_LT(p.MinVal, p.MaxVal);
    if (p.HasDefault()) {
      EXPECT_GE(p.DefaultVal, p.MinVal);
      EXPECT_LE(p.DefaultVal, p.MaxVal);
    }
    EXPECT_LE(p.MinDecimals, p.MaxDecimals);
    EXPECT_FALSE(p.Caption.empty());
    // ';' and line breaks would break the one-line-per-parameter file layout
    EXPECT_EQ(p.Caption.find_first_of(";\r\n"), std::string_view::npos);
    EXPECT_EQ(p.UnitCaption.find_first_of(";\r\n"), std::string_view::npos);
    EXPECT_EQ(ParamIdentFromName(p.Name), p.Ident);
    EXPECT_EQ(FindParamInfo(p.Ident), &p);
  }
}

TEST(ParamTable, KnownNumbersDefaultsAndCategories) {
  struct Case {
    TParamIdent ident;
    int number;
    double dflt;
    TParamTitle category;
  } cases[] = {
      {pi_TimeShiftMax, 4, 30, pt_Meteo},         {pi_GRefMin, 34, 950, pt_PVModules},
      {pi_GRefMax, 35, 1050, pt_PVModules},       {pi_AltitudeSiteMin, 28, -450, pt_Meteo},
      {pi_BifacialityFactor, 80, 0.8, pt_PVModules}, {pi_BattRefTemp, 163, 20, pt_Batteries},
      {pi_HeatLossFree, 257, 29, pt_SystemDesign},  {pi_IAMnGlass, 267, 1.526, pt_PVModules},
      {pi_SoilingLoss, 295, 3, pt_Simulation},    {pi_ModulesDefaultSpacing, 302, 0.02, pt_SystemDesign},
      {pi_IMP_ISCMax, 36, 97, pt_PVModules},      {pi_MaxEfficDefault, 142, 97, pt_Converter},
      {pi_EuroEfficDefault, 143, 95, pt_Converter}, {pi_ModCost_1K, pi_ModCost_1K, 5, pt_PreSizeCosts},
      {pi_SOCChargOFF_OpenLdA, pi_SOCChargOFF_OpenLdA, 0.92, pt_Controllers},
      {pi_ShdBottomCell3D, 414, 100, pt_Simulation},
  };
  for (const auto& c : cases) {
    const TParamInfo* p = FindParamInfo(c.ident);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(static_cast<int>(c.ident), c.number) << p->Name;
    EXPECT_DOUBLE_EQ(p->DefaultVal, c.dflt) << p->Name;
    EXPECT_EQ(p->Category, c.category) << p->Name;
  }
  // Parameters whose callers pass different defaults on purpose stay out of the shipped values.
  EXPECT_FALSE(FindParamInfo(pi_DiodeVoltage)->HasDefault());
  EXPECT_FALSE(FindParamInfo(pi_DefaultLceModules)->HasDefault());
  EXPECT_EQ(ParamIdentFromName("timeshiftmax"), pi_TimeShiftMax);
  EXPECT_EQ(ParamIdentFromName("pi_NoSuchThing"), std::nullopt);
  EXPECT_EQ(FindParamInfo(3), nullptr);
  EXPECT_EQ(ParamTitleTextKey(pt_Meteo), "ParamCat_Meteo");
  EXPECT_EQ(ParamTitleBit(pt_GridPreSiz) | ParamTitleBit(pt_PreSizeCosts), 0x24000u);
}

TEST(Params, ValuesComeFromTheTableOrTheCallersDefault) {
  TParams p;
  EXPECT_EQ(p.GetVal(pi_TimeShiftMax, 0), 0);
  EXPECT_EQ(p.GetVal(pi_TimeShiftMax, 40), 40);  // each call site brings its own default
  EXPECT_EQ(p.GetIntegerVal(pi_TimeShiftMax, 40), 40);
  EXPECT_EQ(p.GetVal(302, 0.5), 0.5);
  p.SetVal(pi_TimeShiftMax, 12);  // not in the table: nothing
  EXPECT_FALSE(p.Holds(pi_TimeShiftMax));
  EXPECT_TRUE(p.Add(pi_TimeShiftMax, 35.6));
  EXPECT_FALSE(p.Add(static_cast<TParamIdent>(3), 1));  // a number without a parameter
  EXPECT_EQ(p.GetVal(pi_TimeShiftMax, 0), 35.6);
  EXPECT_EQ(p.GetVal(4, 0), 35.6);  // by number
  EXPECT_EQ(p.GetIntegerVal(pi_TimeShiftMax, 0), 36);
  EXPECT_EQ(p.GetVal(-1, 7), 7);
  EXPECT_EQ(p.GetVal(100000, 7), 7);
  const TParam* t = p.Find(pi_TimeShiftMax);
  EXPECT_TRUE(t->IsDefault());
  EXPECT_EQ(t->Id, 4);
  EXPECT_EQ(TParams::GetId(pi_ModulesDefaultSpacing), 302);
  EXPECT_EQ(t->Caption, FindParamInfo(pi_TimeShiftMax)->Caption);
  p.SetVal(pi_TimeShiftMax, 35.6 + 5e-8);
  EXPECT_TRUE(p.Find(pi_TimeShiftMax)->IsDefault());
  p.SetVal(pi_TimeShiftMax, 36);
  EXPECT_FALSE(p.Find(pi_TimeShiftMax)->IsDefault());
  p.SetVal(pi_TimeShiftMax, 1e12);
  EXPECT_EQ(p.GetIntegerVal(pi_TimeShiftMax, -5), -5);  // does not fit an integer
}

TEST(Params, CopyInstKeepsCategoriesOrderAndFields) {
  TParams a;
  a.Add(pi_SOCMin, 20);
  a.Add(pi_TimeShiftMax, 30);
  a.SetVal(pi_SOCMin, 25);
  TParams b;
  b.Add(pi_GRefMax, 1000);
  b.CopyInst(a);
  EXPECT_FALSE(b.Holds(pi_GRefMax));  // emptied first
  EXPECT_EQ(b.Count(), 2u);
  EXPECT_EQ(b.Categories(), a.Categories());
  EXPECT_EQ(b.Categories(), ParamTitleBit(pt_Meteo) | ParamTitleBit(FindParamInfo(pi_SOCMin)->Category));
  EXPECT_EQ(b.SortedParams(), a.SortedParams());
  EXPECT_EQ(b.SortedParams().front(), pi_TimeShiftMax);  // meteo comes before the system checks
  EXPECT_EQ(b.GetVal(pi_SOCMin, 0), 25);
  EXPECT_EQ(b.Find(pi_SOCMin)->DefaultVal, 20);
}

TEST(Params, LinesOfTheParameterFile) {
  struct Case {
    const char* text;
    bool held;
    double value;
    int errorLine;  // 0: no error
  } cases[] = {
      {"4;pi_TimeShiftMax;45;min;Largest time shift\nEND\n", true, 45, 0},
      {"# comment\r\n\r\n// other comment\r\n 4 ; TimeShiftMax ; 45.5 \r\nEND\r\n", true, 45.5, 0},
      {"4;;7\n", true, 7, 0},                      // by number only; no END needed
      {";pi_timeshiftmax;8\n", true, 8, 0},        // by name only
      {"4;PI_timeSHIFTmax;11\n", true, 11, 0},     // number and name agree in any case
      {"4;TIMESHIFTMAX;13\n", true, 13, 0},
      {"END\n4;pi_TimeShiftMax;45\n", false, 0, 0},  // nothing is read after END
      {"999;pi_Unknown;3\n4;pi_TimeShiftMax;8\n", true, 8, 0},  // unknown parameters are skipped
      {"3;;1\n;pi_Gone;2\n4;pi_TimeShiftMax;9\n", true, 9, 0},
      {"4;pi_TimeShiftMax;4x5\n", false, 0, 1},   // not a number
      {"4;pi_TimeShiftMax;\n", false, 0, 1},
      {"4;pi_TimeShiftMax;nan\n", false, 0, 1},
      {"4;pi_TimeShiftMax;301\n", false, 0, 1},   // outside [0, 300]
      {"4;pi_TimeShiftMax;-1\n", false, 0, 1},
      {"302;pi_TimeShiftMax;10\n", false, 0, 1},  // number and name disagree
      {"5;pi_TimeShiftMax;10\n", false, 0, 1},
      {"4;pi_Gone;10\n", false, 0, 1},
      {"4;pi_TimeShiftMa;10\n", false, 0, 1},     // a name that only begins the number's
      {"4;pi_TimeShiftMaxi;10\n", false, 0, 1},
      {"4;pi_;10\n", false, 0, 1},
      {"999;pi_TimeShiftMax;10\n", false, 0, 1},  // an unknown number with a known name
      {"x4;pi_TimeShiftMax;10\n", false, 0, 1},
      {"pi_TimeShiftMax;10\n", false, 0, 1},      // too few fields
      {"4;pi_TimeShiftMax;bad\n4;pi_TimeShiftMax;12\n", true, 12, 1},  // reading goes on
  };
  for (const auto& c : cases) {
    TParams p;
    tErrorRec rec = p.ReadText(c.text, "Param.dat", false);
    SCOPED_TRACE(c.text);
    EXPECT_EQ(rec.ErrCode, c.errorLine ? efIOF_ErrorReadingFile : ecNone);
    if (c.errorLine) {
      EXPECT_EQ(rec.IValue, c.errorLine);
      EXPECT_FALSE(rec.EContext.empty());
    }
    EXPECT_EQ(p.Holds(pi_TimeShiftMax), c.held);
    if (c.held) {
      EXPECT_EQ(p.GetVal(pi_TimeShiftMax, -1), c.value);
      EXPECT_EQ(p.Find(pi_TimeShiftMax)->DefaultVal, c.value);
    }
  }
  TParams p;
  tErrorRec rec = p.ReadText("4;pi_TimeShiftMax;1\n302;;0.05\n302;;-3\n", "Param.dat", false);
  EXPECT_EQ(rec.IValue, 3);
  EXPECT_NE(rec.EContext.find("outside"), std::string::npos) << rec.EContext;
  EXPECT_EQ(p.GetVal(pi_ModulesDefaultSpacing, 0), 0.05);  // the rejected line changed nothing
}

TEST_F(ParamFiles, ModificationsOverrideAndAreWrittenBack) {
  const std::string base = Path("Param.dat");
  const std::string modif = Path("Param_Modif.dat");
  std::ofstream(base) << "4;pi_TimeShiftMax;30\n302;pi_ModulesDefaultSpacing;0.02\n295;pi_SoilingLoss;3\nEND\n";
  TParams p;
  ASSERT_EQ(p.ReadFile(base).ErrCode, ecNone);
  EXPECT_EQ(p.ReadModifFile(modif).ErrCode, ecNone);  // no user file yet: nothing changed
  EXPECT_EQ(p.GetVal(pi_TimeShiftMax, 0), 30);

  p.SetVal(pi_TimeShiftMax, 45);
  p.SetVal(pi_SoilingLoss, 3 + 1e-9);  // the same within 1e-7: not a change
  ASSERT_EQ(p.WriteModifs(modif).ErrCode, ecNone);
  const std::string written = ReadAll(modif);
  EXPECT_NE(written.find("\n4;pi_TimeShiftMax;45;"), std::string::npos) << written;
  EXPECT_EQ(written.find("pi_SoilingLoss"), std::string::npos);
  EXPECT_EQ(written.find("pi_ModulesDefaultSpacing"), std::string::npos);
  for (const auto& e : fs::directory_iterator(dir_))  // no temporary file left behind
    EXPECT_TRUE(e.path().filename() == "Param.dat" || e.path().filename() == "Param_Modif.dat") << e.path();

  TParams q;
  ASSERT_EQ(q.ReadFile(base).ErrCode, ecNone);
  ASSERT_EQ(q.ReadModifFile(modif).ErrCode, ecNone);
  EXPECT_EQ(q.GetVal(pi_TimeShiftMax, 0), 45);
  EXPECT_EQ(q.Find(pi_TimeShiftMax)->DefaultVal, 30);  // the shipped value stays the default
  EXPECT_FALSE(q.Find(pi_TimeShiftMax)->IsDefault());

  // A change to a parameter the shipped file leaves to the callers is kept as a change.
  std::ofstream(modif) << "275;pi_DiodeVoltage;0.5\nEND\n";
  TParams r;
  ASSERT_EQ(r.ReadModifFile(modif).ErrCode, ecNone);
  EXPECT_EQ(r.GetVal(pi_DiodeVoltage, 0.7), 0.5);
  ASSERT_EQ(r.WriteModifs(modif).ErrCode, ecNone);
  EXPECT_NE(ReadAll(modif).find("275;pi_DiodeVoltage;0.5;"), std::string::npos);

  // Back to the defaults: the file no longer holds any parameter.
  q.SetVal(pi_TimeShiftMax, 30);
  ASSERT_EQ(q.WriteModifs(modif).ErrCode, ecNone);
  TParams s;
  s.ReadModifFile(modif);
  EXPECT_EQ(s.Count(), 0u);
}

TEST_F(ParamFiles, SaveRemovesTheTemporaryOfAnInterruptedSave) {
  // A save killed before its rename left its temporary file an hour ago; the next save of the folder removes it.
  const fs::path stale = dir_ / ".Param_Modif.dat.tmp-Ab12Cd";
  std::ofstream(stale) << "4;pi_TimeShiftMax;4";
  fs::last_write_time(stale, fs::file_time_type::clock::now() - std::chrono::hours(1));
  TParams p;
  p.Add(pi_TimeShiftMax, 30);
  p.SetVal(pi_TimeShiftMax, 50);
  ASSERT_EQ(p.WriteModifs(Path("Param_Modif.dat")).ErrCode, ecNone);
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir_)) names.push_back(e.path().filename().string());
  EXPECT_EQ(names, std::vector<std::string>{"Param_Modif.dat"});
  EXPECT_EQ(ReadAll(Path("Param_Modif.dat")).rfind("# ", 0), 0u);  // plain text, no byte-order mark
}

TEST_F(ParamFiles, FailedWriteKeepsTheFormerFile) {
  TParams changed;
  changed.Add(pi_TimeShiftMax, 30);
  changed.SetVal(pi_TimeShiftMax, 50);
  EXPECT_EQ(changed.WriteModifs(Path("missing/Param_Modif.dat")).ErrCode, efIOF_ErrorWritingFile);
  // The final step (replacing the target) fails: the temporary file goes, the target stays.
  fs::create_directories(dir_ / "Busy.dat" / "inner");
  EXPECT_EQ(changed.WriteModifs(Path("Busy.dat")).ErrCode, efIOF_ErrorWritingFile);
  EXPECT_TRUE(fs::exists(dir_ / "Busy.dat" / "inner"));
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);

  if (::geteuid() == 0) GTEST_SKIP() << "permissions are not enforced for root";
  const std::string modif = Path("Param_Modif.dat");
  std::ofstream(modif) << "4;pi_TimeShiftMax;45\nEND\n";
  ::chmod(dir_.c_str(), 0500);
  TParams p;
  p.Add(pi_TimeShiftMax, 30);
  p.SetVal(pi_TimeShiftMax, 50);
  tErrorRec rec = p.WriteModifs(modif);
  ::chmod(dir_.c_str(), 0700);
  EXPECT_EQ(rec.ErrCode, efIOF_ErrorWritingFile);
  EXPECT_EQ(ReadAll(modif), "4;pi_TimeShiftMax;45\nEND\n");
}

TEST_F(ParamFiles, ShippedFileIsTheTable) {
  const std::string shipped = std::string(TARVIK_SOURCE_DATA_DIR) + "/DataRO/Param.dat";
  EXPECT_EQ(ReadAll(shipped), ParamFileText()) << "regenerate data/DataRO/Param.dat with WriteParamFile";
  const std::string copy = Path("Param.dat");
  ASSERT_EQ(WriteParamFile(copy).ErrCode, ecNone);
  EXPECT_EQ(ReadAll(copy), ParamFileText());

  TParams fromFile;
  tErrorRec rec = fromFile.ReadFile(shipped);
  EXPECT_EQ(rec.ErrCode, ecNone) << rec.EContext;
  TParams builtIn;
  builtIn.LoadBuiltInDefaults();
  EXPECT_EQ(fromFile.Count(), builtIn.Count());
  EXPECT_EQ(fromFile.SortedParams(), builtIn.SortedParams());
  for (const TParamInfo& info : ParamInfos()) {
    EXPECT_EQ(fromFile.Holds(info.Ident), info.HasDefault()) << info.Name;
    if (info.HasDefault()) {
      EXPECT_EQ(fromFile.GetVal(info.Ident, NAN), info.DefaultVal) << info.Name;
    }
  }
  EXPECT_EQ(fromFile.GetVal(pi_TimeShiftMax, 0), 30);
  EXPECT_EQ(fromFile.GetVal(pi_DiodeVoltage, 0.7), 0.7);  // left to the caller
}

TEST_F(ParamFiles, MissingFilesAndTheProgramTable) {
  TParams p;
  EXPECT_EQ(p.ReadFile(Path("none/Param.dat")).ErrCode, ebIOF_FileNotFound);
  // A folder where the file should be is there but cannot be read: an error of its own, not a missing file (whose
  // callers take the built-in values instead).
  fs::create_directories(Path("folder/Param.dat"));
  EXPECT_EQ(p.ReadFile(Path("folder/Param.dat")).ErrCode, efIOF_ErrorReadingFile);
  EXPECT_EQ(p.ReadModifFile(Path("folder/Param.dat")).ErrCode, efIOF_ErrorReadingFile);
  EXPECT_EQ(p.ReadModifFile(Path("none/Param_Modif.dat")).ErrCode, ecNone);  // no changes made yet
  EXPECT_EQ(p.Count(), 0u);
  const std::string file = Path("Param.dat");
  std::ofstream(file) << "4;pi_TimeShiftMax;25\nEND\n";
  SetHiddenParamReader(nullptr);  // other start-up code may have installed the table already
  TParams saved;
  saved.CopyInst(GlobalParams());
  TParams read;
  EXPECT_EQ(read.ReadFile(file).ErrCode, ecNone);
  SetGlobalParams(read);
  EXPECT_EQ(GetHiddenParamVal(pi_TimeShiftMax, 3), 3);  // util code sees the table only once it is installed
  InstallGlobalParams();
  EXPECT_EQ(GetHiddenParamVal(pi_TimeShiftMax, 3), 25);
  SetHiddenParamReader(nullptr);
  SetGlobalParams(saved);
}

}  // namespace
}  // namespace tarvik
