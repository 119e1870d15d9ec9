// Variant files of the older binary form: the variant's own block (period, input states, counts, diffuse
// factors by version), reading with and without results, the legacy result records stored as monthly values, the
// recovery that keeps the inputs when the results cannot be read, truncated files, and a binary file saved in the
// tagged form and read back.
//
// The fixtures are written byte by byte with the shared builder (six-byte reals, dates, record ends), never with
// the stream's writers. Files before 3.0.0 hold no nested input blocks, so they exercise the variant's own items.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/environment/app_version.h"
#include "common/legacy_bytes.h"
#include "project/array/main_array.h"
#include "project/array/sub_array.h"
#include "project/modulelayout/module_layout.h"
#include "project/orientation/coll_plane.h"
#include "project/project/p50_p90.h"
#include "project/system/system.h"
#include "project/variant/vcalcul.h"
#include "project/variant/vcalcul_mes.h"
#include "simvars/var_simul.h"
#include "simvars/var_simul_list.h"
#include "util/core/global_vars.h"
#include "util/core/runtime_env.h"
#include "util/files/dos_str.h"
#include "util/text/dates.h"

namespace tarvik {
namespace {

namespace lb = tarvik_testing::legacy;

// The variant's binary block, items 1 to 8, as the layout stores it for a given version.
struct TVariantBytes {
  std::string Kind = "VCalcul";
  std::string Version = "2.90";  // "2.90" is 2.9.0
  uint32_t Calcul = 0;
  std::vector<int> States = {0, 2, 2, 0, 0, 2, 2, 0};  // horizon, scene, needs, layout not significant
  int NPlots = 0, NoSimulPlot = 0, NSimulValHor = 0, EcoByte = 0;
  bool Item2Cln = false;                       // 4.0.9 and later
  std::vector<double> Factors = {1, 2, 12, 20};  // 4 before 3.0.0, 6 up to 4.0.0, none later

  std::string Bytes() const {
    std::string s = lb::Header(Kind, "Old variant", Version, Calcul);
    s += lb::Date6(90, 1, 1, 0) + lb::Date6(90, 12, 31, 23);
    if (Item2Cln) s += lb::CLN();
    for (int st : States) s += lb::LE16(st);
    s += lb::CLN();
    s += lb::Bytes({NPlots, NoSimulPlot, NSimulValHor, EcoByte, 0, 0, 0}) + lb::CLN();
    s += lb::Date6(95, 6, 15, 10, 30);
    for (double f : Factors) s += lb::Real48(f);
    s += lb::CLN();
    return s;
  }
};

// One legacy result record of a 2.9 file (no group B): counts, then groups A, AccSys, C, D, E, F.
struct TResultBytes {
  int NVAccSys = 5, NVMoyG = 2, NVMoyS = 3, NVSpe = 0;
  double Base = 0;  // group A value i is Base + i
  std::vector<double> AccSys, C = {0, 0, 0, 0, 0}, D, E, F;

  std::string Bytes() const {
    std::string s = lb::Bytes({0, 0}) + lb::Date6(90, 1, 1) + lb::Bytes({1, 40, 25, NVAccSys, NVMoyG, NVMoyS, NVSpe, 0, 0, 0});
    for (int i = 0; i < 16; ++i) s += lb::Real48(Base + i);
    auto group = [&s](const std::vector<double>& values, int n) {
      for (int i = 0; i < n; ++i) s += lb::Real48(i < static_cast<int>(values.size()) ? values[i] : 0.0);
    };
    group(AccSys, NVAccSys);
    group(C, 5);
    group(D, NVMoyG);
    group(E, NVMoyS);
    if (NVSpe != 0) group(F, NVSpe);
    return s + lb::CLN();
  }
};

tErrorRec ReadBytes(const std::string& bytes, TVCalcul& v) {
  auto in = TDOSStr::FromBytes(bytes);
  return v.Read(*in);
}

std::string Text(TVCalcul& v) {
  auto out = TDOSStr::FromString("", dosCreate);
  v.Write(*out);
  return out->Text();
}

class LegacyVariant : public ::testing::Test {
 protected:
  void SetUp() override {
    SetRuntimeVersion(kAppVersion);
    ThreadGlobalVars().ReadVariantWithResults = true;
  }
  void TearDown() override {
    SetRuntimeVersion(fSaved);
    ThreadGlobalVars().ReadVariantWithResults = true;
  }
  TVersion fSaved = RuntimeVersion();
};

TEST_F(LegacyVariant, OwnParametersOfAnOldFile) {
  TVariantBytes b;
  b.NoSimulPlot = 3;
  b.NSimulValHor = 7;
  b.States = {0, 2, 2, 16, 0, 2, 2, 6};
  TVCalcul v;
  const tErrorRec rec = ReadBytes(b.Bytes(), v);
  EXPECT_EQ(rec.ErrCode, ecNone) << rec.EMessage;
  EXPECT_FALSE(v.UsesTags);
  EXPECT_EQ(v.DateDebS.Year, 90);
  EXPECT_EQ(v.DateFinS.Month, 12);
  EXPECT_EQ(v.DateFinS.Hour, 23);
  EXPECT_EQ(v.DateCalcul.Day, 15);
  EXPECT_EQ(v.DateCalcul.Minute, 30);
  EXPECT_EQ(v.VEStatus[veHorizon].EState, 2u);
  EXPECT_EQ(v.VEStatus[veMainArray].EState, 16u);
  EXPECT_EQ(v.VEStatus[veEvalEcon].EState, 6u);
  EXPECT_EQ(v.VEStatus[veLosses].EState, 0u);  // not among the eight stored
  EXPECT_DOUBLE_EQ(v.FIAMDiffus, 1);
  EXPECT_DOUBLE_EQ(v.FIAMAlbedo, 2);
  EXPECT_DOUBLE_EQ(v.FHrz_ShdDiffus, 12);
  EXPECT_DOUBLE_EQ(v.FHrz_ShdAlbedo, 20);
  // Files up to 3.2.9 kept no hourly records the program could use.
  EXPECT_EQ(v.NSimulValHor, 0);
}

// Lists of variants read the header only: nothing of the block is taken.
TEST_F(LegacyVariant, HeaderOnlyLeavesTheVariantAlone) {
  TVariantBytes b;
  b.Calcul = 1u;
  TVCalcul v;
  const TDate before = v.DateDebS;
  auto in = TDOSStr::FromBytes(b.Bytes() + TResultBytes{}.Bytes());
  v.ReadTObjPV(*in);
  EXPECT_EQ(v.Comment, "Old variant");
  EXPECT_EQ(CompareTDate(v.DateDebS, before), 0);
  EXPECT_EQ(v.DateCalcul.Day, kDefaultDate.Day);
  EXPECT_EQ(v.VarList->Count(), 0);
}

// The number of diffuse-factor reals depends on the version; a wrong count misplaces the record end after them,
// which the parameters' error would name. Files of 3.0.0 and later go on with their input blocks, which these
// fixtures do not hold: the error names the first of them, and the variant's own items stay.
TEST_F(LegacyVariant, FactorRealsByVersion) {
  struct TCase {
    const char* Version;
    bool Item2Cln;
    std::vector<double> Factors;
  };
  const TCase cases[] = {{"2.90", false, {1, 2, 12, 20}},
                         {"3.50", false, {1, 2, 12, 20, 600, -5}},
                         {"4.00", false, {1, 2, 12, 20, 600, -5}},
                         {"4.50", true, {}}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Version);
    TVariantBytes b;
    b.Version = c.Version;
    b.Item2Cln = c.Item2Cln;
    b.Factors = c.Factors;
    TVCalcul v;
    v.FHrz_Shd_IAMAlbedo = 0.5;
    const tErrorRec rec = ReadBytes(b.Bytes(), v);
    EXPECT_EQ(rec.EMessage.find("TVCalcul parameters"), std::string::npos) << rec.EMessage;
    EXPECT_EQ(v.DateCalcul.Day, 15);
    EXPECT_DOUBLE_EQ(v.FHrz_ShdAlbedo, c.Factors.size() >= 4 ? 20 : 0);
    EXPECT_DOUBLE_EQ(v.FHrz_Shd_IAMAlbedo, c.Factors.size() == 6 ? -5 : 0.5);
  }
}

// A file cut anywhere in the variant's own items is an error that gives the position; what was read before the
// cut stays.
TEST_F(LegacyVariant, TruncatedParametersAreAnError) {
  TVariantBytes b;
  const std::string full = b.Bytes();
  const size_t header = lb::Header("VCalcul", "Old variant", "2.90").size();
  for (size_t keep : {header + 3, header + 12, header + 20, header + 31, header + 40, full.size() - 4}) {
    SCOPED_TRACE(keep - header);
    TVCalcul v;
    const tErrorRec rec = ReadBytes(full.substr(0, keep), v);
    EXPECT_NE(rec.ErrCode, ecNone);
    EXPECT_NE(rec.EMessage.find("Error reading TVCalcul parameters, PosInt = "), std::string::npos) << rec.EMessage;
    if (keep >= header + 12) {
      EXPECT_EQ(v.DateFinS.Month, 12);
    }
  }
}

// A 2.9 grid file with results: the year's record and those of January and March (bits 0, 1, 3) become the
// variables' values; February, whose bit is clear, stores zeros.
TEST_F(LegacyVariant, ResultRecordsBecomeMonthlyValues) {
  TVariantBytes b;
  b.Calcul = (1u << 0) | (1u << 1) | (1u << 3);
  TResultBytes year, jan, mar;
  year.Base = 100;
  jan.Base = 10;
  mar.Base = 30;
  for (TResultBytes* r : {&year, &jan, &mar}) {
    r->AccSys = {r->Base + 0.5, 0, 0, 0, 0};
    r->D = {-5, 2};           // TMExt, VitVent
    r->E = {12, r->Base, 1};  // TMExtON, TMCapt, UChamp
  }
  TVCalcul v;
  v.Systeme->SystemType = stGrid;
  const tErrorRec rec = ReadBytes(b.Bytes() + year.Bytes() + jan.Bytes() + mar.Bytes(), v);
  ASSERT_EQ(rec.ErrCode, ecNone) << rec.EMessage;
  const TVarSimul* globHor = v.VarList->VarSimulByIdent(viGlobHor);
  const TVarSimul* tArray = v.VarList->VarSimulByIdent(viTArray);
  const TVarSimul* tAmb = v.VarList->VarSimulByIdent(viT_Amb);
  const TVarSimul* eGrid = v.VarList->VarSimulByIdent(viE_Grid);
  ASSERT_NE(globHor, nullptr);
  ASSERT_NE(tArray, nullptr);
  ASSERT_NE(tAmb, nullptr);
  ASSERT_NE(eGrid, nullptr);
  // Group A: GlobHor is its second value.
  EXPECT_DOUBLE_EQ(globHor->GetValMonth(14), 101);
  EXPECT_DOUBLE_EQ(globHor->GetValMonth(1), 11);
  EXPECT_DOUBLE_EQ(globHor->GetValMonth(2), 0);
  EXPECT_DOUBLE_EQ(globHor->GetValMonth(3), 31);
  // Groups D and E come after AccSys and C: right only when the counts of the record were followed.
  EXPECT_DOUBLE_EQ(tAmb->GetValMonth(14), -5);
  EXPECT_DOUBLE_EQ(tArray->GetValMonth(14), 100);
  EXPECT_DOUBLE_EQ(tArray->GetValMonth(3), 30);
  // A grid's injection without surplus is its first accumulated value.
  EXPECT_DOUBLE_EQ(eGrid->GetValMonth(1), 10.5);
  EXPECT_TRUE(v.isSimulationDone());
}

// The counts come with each record: 19 accumulated values (a stand-alone system with converter) push groups C
// to F further; a count above a group's room is read over and the first values are kept.
TEST_F(LegacyVariant, ResultRecordCountsComeFromTheRecord) {
  TVariantBytes b;
  b.Calcul = 1u;
  TResultBytes year;
  year.NVAccSys = 19;
  year.NVMoyG = 8;  // group D holds 6
  year.NVMoyS = 4;
  year.NVSpe = 5;
  for (int i = 0; i < 19; ++i) year.AccSys.push_back(i + 1);
  year.C = {600, 20, 0, 0, 0};  // EDemande, EUtilisee
  year.D = {-5, 2, 1, 12, 0, 0, 99, 99};
  year.E = {0, 20, 0, 0};
  year.F = {12, 12, 1, 2, 0};
  TVCalcul v;
  v.Systeme->SystemType = stBattery;
  const tErrorRec rec = ReadBytes(b.Bytes() + year.Bytes(), v);
  ASSERT_EQ(rec.ErrCode, ecNone) << rec.EMessage;
  auto year14 = [&v](TVarIdent id) {
    const TVarSimul* s = v.VarList->VarSimulByIdent(id);
    return s != nullptr ? s->GetValMonth(14) : -1e9;
  };
  EXPECT_DOUBLE_EQ(year14(viE_User), 20);
  EXPECT_DOUBLE_EQ(year14(viU_Batt), 12);   // D[3]
  EXPECT_DOUBLE_EQ(year14(viTArray), 20);   // E[1], after the two extra D values
  EXPECT_DOUBLE_EQ(year14(viSOC_End), 1);   // F[2]
  EXPECT_DOUBLE_EQ(year14(viSOWStat), 2);   // F[3]
  EXPECT_DOUBLE_EQ(year14(viEBatCh), 11);   // AccSys entry 10
}

// The plots of this file cannot be read (step 17): its results are dropped, its inputs kept, and no error is
// left.
TEST_F(LegacyVariant, UnreadablePlotsKeepTheInputs) {
  TVariantBytes b;
  b.Calcul = 1u;
  b.NPlots = 1;
  b.NoSimulPlot = 4;
  TResultBytes year;
  // Not a plot block: a record the plot reader cannot take.
  const std::string garbage = "\x01\x02\x03\x04no plot here";
  TVCalcul v;
  const tErrorRec rec = ReadBytes(b.Bytes() + garbage + year.Bytes(), v);
  EXPECT_EQ(rec.ErrCode, ecNone) << rec.EMessage;
  EXPECT_NE(rec.EMessage.find("PosErr = 17"), std::string::npos) << rec.EMessage;
  EXPECT_FALSE(v.isSimulationDone());
  EXPECT_EQ(v.DateCalcul.Day, 15);
  EXPECT_DOUBLE_EQ(v.FHrz_ShdAlbedo, 20);
  EXPECT_EQ(v.NoSimulPlot, 0);
}

// The economic-evaluation byte decides bit 17, whatever the flags said.
TEST_F(LegacyVariant, EconomicByteSetsAndClearsItsBit) {
  for (int eco : {0, 1}) {
    SCOPED_TRACE(eco);
    TVariantBytes b;
    b.Calcul = eco == 0 ? (1u << kVCBitEcoEval) : 0u;
    b.EcoByte = eco;
    TVCalcul v;
    (void)ReadBytes(b.Bytes(), v);
    EXPECT_EQ(v.isEcoEvalDefined(), eco == 1);
  }
}

// Without results nothing after the inputs is read: the results' flags are cleared and the list stays empty.
TEST_F(LegacyVariant, WithoutResultsStopsAfterTheInputs) {
  ThreadGlobalVars().ReadVariantWithResults = false;
  TVariantBytes b;
  b.Calcul = 1u | (1u << 1);
  TResultBytes year;
  TVCalcul v;
  const tErrorRec rec = ReadBytes(b.Bytes() + year.Bytes() + year.Bytes(), v);
  EXPECT_EQ(rec.ErrCode, ecNone) << rec.EMessage;
  EXPECT_FALSE(v.isSimulationDone());
  EXPECT_EQ(v.VarList->Count(), 0);
  EXPECT_EQ(v.DateCalcul.Day, 15);
}

// A result record cut short: the results go, the inputs stay, and the text says where.
TEST_F(LegacyVariant, TruncatedResultsKeepTheInputs) {
  TVariantBytes b;
  b.Calcul = 1u;
  TResultBytes year;
  const std::string r = year.Bytes();
  TVCalcul v;
  const tErrorRec rec = ReadBytes(b.Bytes() + r.substr(0, r.size() / 2), v);
  EXPECT_EQ(rec.ErrCode, ecNone) << rec.EMessage;
  EXPECT_NE(rec.EMessage.find("Error reading \"Result\" old data, PosInt = "), std::string::npos) << rec.EMessage;
  EXPECT_FALSE(v.isSimulationDone());
  EXPECT_DOUBLE_EQ(v.FIAMAlbedo, 2);
}

// A file with results cut at every byte: never a crash; a cut before the results is an error, a cut in them keeps
// the inputs; either way the text gives the position where the reading stopped.
TEST_F(LegacyVariant, CutAnywhere) {
  TVariantBytes b;
  b.Calcul = 1u | (1u << 1);
  TResultBytes year, jan;
  const std::string params = b.Bytes();
  const std::string full = params + year.Bytes() + jan.Bytes();
  const size_t header = lb::Header("VCalcul", "Old variant", "2.90").size();
  for (size_t keep = header; keep < full.size(); ++keep) {
    SCOPED_TRACE(keep);
    TVCalcul v;
    const tErrorRec rec = ReadBytes(full.substr(0, keep), v);
    EXPECT_NE(rec.EMessage.find("PosInt = "), std::string::npos) << rec.EMessage;
    if (keep < params.size()) {
      EXPECT_NE(rec.ErrCode, ecNone);
    } else {
      EXPECT_EQ(rec.ErrCode, ecNone) << rec.EMessage;
      EXPECT_FALSE(v.isSimulationDone());
      EXPECT_EQ(v.DateCalcul.Day, 15);
    }
  }
}

// A binary file saved is a tagged file that keeps what was read. The first save lays the file out as tagged files
// are (the input states, which tagged files do not store, and the variables that hold nothing are not carried);
// from the second save on the text no longer changes.
TEST_F(LegacyVariant, SavedInTheTaggedFormAndReadBack) {
  TVariantBytes b;
  b.Calcul = 1u | (1u << 1);
  TResultBytes year, jan;
  year.Base = 100;
  jan.Base = 10;
  TVCalcul v;
  v.Systeme->SystemType = stGrid;
  ASSERT_EQ(ReadBytes(b.Bytes() + year.Bytes() + jan.Bytes(), v).ErrCode, ecNone);
  const std::string first = Text(v);
  auto readText = [](const std::string& text, TVCalcul& into) {
    auto in = TDOSStr::FromString(text);
    return into.Read(*in);
  };
  TVCalcul second;
  ASSERT_EQ(readText(first, second).ErrCode, ecNone);
  EXPECT_TRUE(second.UsesTags);
  EXPECT_EQ(second.DateCalcul.Day, 15);
  EXPECT_TRUE(second.isSimulationDone());
  const TVarSimul* globHor = second.VarList->VarSimulByIdent(viGlobHor);
  ASSERT_NE(globHor, nullptr);
  EXPECT_DOUBLE_EQ(globHor->GetValMonth(1), 11);
  const std::string secondText = Text(second);
  TVCalcul third;
  ASSERT_EQ(readText(secondText, third).ErrCode, ecNone);
  EXPECT_EQ(Text(third), secondText);
}

// ---- Files of 3.0.0 and later: the inputs come as nested blocks with their own headers ----

// A fixed plane (tilt 0.5 rad, azimuth 0), the oldest single PV field (9 x 2 modules in series, 2 x 3 x 1
// strings), then the system: grid with its inverter reference (files before 4.5.1), or stand-alone with its
// pre-sizing, battery and controller.
std::string PlaneBlock() {
  std::string s = lb::Header("EnIncid", "Orientation", "3.30", 0) + lb::LE16(1);
  for (double x : {0.5, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0}) s += lb::Real48(x);
  return s + lb::CLN();
}
std::string ArrayBlock() {
  std::string s = lb::Header("Array", "Old", "2.90", 0) + "Mod.PAN;01/02/99\r\n" + lb::Real48(0);
  for (int x : {9, 2, 2, 3, 1, 7, 0, 2}) s += lb::LE16(x);
  for (double x : {0.0, 400.0, 0.0, 0.0, 29.0, 0.0, 0.75, 10.0, 0.0, 0.0, 0.0, 0.0, 1.0, 2.0, 0.0, 0.0, 0.0, 0.0, 2.0,
                   4.0, 0.0, 1.0, 0.0, 0.0})
    s += lb::Real48(x);
  return s + std::string(204, '\x01') + lb::CLN();
}
std::string GridSystemBlock() {
  return lb::Header("System", "Grid", "3.30", 0) + lb::Bytes({1, 0}) + lb::CLN() + lb::LE16(1) + lb::CLN() +
         "Inv.OND;01/02/99\r\n";
}
// From 5.0.5 on, the stand-alone block also holds the first sub-array's MPPT figures (97.5 %, 96 %, 48 V, 30 V,
// 90 V here).
std::string StandAloneSystemBlock(uint32_t aFlags, const char* aVersion = "3.30", bool aMPPTZero = false) {
  const bool withMPPT = std::string(aVersion) >= "5.05";
  const double k = aMPPTZero ? 0.0 : 1.0;
  std::string s = lb::Header("System", "Stand-alone", aVersion, aFlags) + lb::Bytes({3, 0}) + lb::CLN();
  for (double x : {1.0, 2.0, 12.0, 600.0, 20.0}) s += lb::Real48(x);
  if (withMPPT)
    for (double x : {97.5 * k, 96.0 * k, 48.0 * k, 30.0 * k, 90.0 * k, 0.0, 0.0, 0.0, 0.0, 0.0}) s += lb::Real48(x);
  for (int x : {0, 4, 3, 2}) s += lb::LE16(x);
  if (withMPPT) s += std::string(8, '\0');
  s += lb::Real48(20);
  for (int m = 1; m <= 12; ++m) s += lb::LE16(m);
  return s + lb::CLN() + "Batt.BTR;01/02/99\r\nRegul.RLT;01/02/99\r\n";
}

TVariantBytes Version3(const char* aVersion, uint32_t aCalcul) {
  TVariantBytes b;
  b.Version = aVersion;
  b.Calcul = aCalcul;
  b.Factors = {1, 2, 12, 20, 600, -5};
  return b;
}

// Without results the reading ends with the system: what follows is not looked at.
TEST_F(LegacyVariant, WithoutResultsStopsAfterTheSystem) {
  ThreadGlobalVars().ReadVariantWithResults = false;
  const TVariantBytes b = Version3("3.30", 1u);
  TVCalcul v;
  const tErrorRec rec = ReadBytes(b.Bytes() + PlaneBlock() + ArrayBlock() + GridSystemBlock() + "no results here", v);
  EXPECT_EQ(rec.ErrCode, ecNone) << rec.EMessage;
  EXPECT_EQ(v.Systeme->SystemType, stGrid);
  // The system's inverter of these files belongs to the first sub-array, read before the system.
  ASSERT_EQ(v.GetMainArray()->NSubArrays(), 1);
  EXPECT_EQ(v.GetMainArray()->SubArray(1)->NomFInverter, "Inv.OND");
  EXPECT_TRUE(v.Systeme->NomFSAInverter.empty());
  EXPECT_DOUBLE_EQ(v.GetPlanCapteurs()->InclPlR, 0.5);
  EXPECT_EQ(v.GetMainArray()->SubArray(1)->NModSerie, 18);
  EXPECT_FALSE(v.isSimulationDone());
  EXPECT_EQ(v.VarList->Count(), 0);
}

// A horizon that matters has no older form this program reads: the reading stops there with an error naming it;
// the variant's own items and the plane read before stay.
TEST_F(LegacyVariant, SignificantHorizonStopsWithItsName) {
  TVariantBytes b = Version3("3.30", 0);
  b.States = {0, 0, 2, 0, 0, 2, 2, 0};
  TVCalcul v;
  const tErrorRec rec = ReadBytes(b.Bytes() + PlaneBlock() + "pvHorizon;Far\r\nVersion=3.30;Flags=$00000000;0;0\r\n", v);
  EXPECT_NE(rec.ErrCode, ecNone);
  EXPECT_NE(rec.EMessage.find("Unsupported legacy block Horizon at PosInt = "), std::string::npos) << rec.EMessage;
  EXPECT_NE(rec.EMessage.find("PosErr = 5"), std::string::npos) << rec.EMessage;
  EXPECT_EQ(v.DateCalcul.Day, 15);
  EXPECT_EQ(v.VEStatus[veShdScene].EState, 2u);
  EXPECT_DOUBLE_EQ(v.GetPlanCapteurs()->InclPlR, 0.5);
}

// A 3.3 grid file: inputs, two hourly records (GlobHor, then an unknown index in word mode), the year's record.
std::string HourlyFile() {
  TVariantBytes b = Version3("3.30", 1u);
  b.NSimulValHor = 2;
  std::string records;
  records += lb::LE32(1) + lb::LE32(2) + lb::LE32(0) + lb::LE32(0) + lb::Date6(90, 3, 1);
  for (int i = 0; i < 4; ++i) records += lb::Real48(0);
  records += lb::CLN();
  records += lb::LE32(2) + lb::LE32(999) + lb::LE32(3) + lb::LE32(1) + lb::Date6(90, 1, 1);
  for (int i = 0; i < 4; ++i) records += lb::Real48(0);
  records += lb::CLN() + lb::LE16(1) + lb::LE16(2) + lb::LE16(3) + lb::CLN() + lb::LE16(6) + lb::CLN();
  TResultBytes year;
  year.Base = 100;
  // Group B (four reals) is there from 3.1.0 on.
  std::string result = year.Bytes();
  result.insert(18 + 16 * 6, std::string(4 * 6, '\0'));
  return b.Bytes() + PlaneBlock() + ArrayBlock() + GridSystemBlock() + records + result;
}

// Files up to 3.3.9 hold the hourly records of the variables by legacy index: a record of a variable the list has
// (GlobHor, index 2) is read by it; one of an unknown index is stepped over by its own counts (here 3 hours and 1
// day of words), so that the result record after both is read from its place.
TEST_F(LegacyVariant, HourlyRecordsByLegacyIndex) {
  const std::string bytes = HourlyFile();
  TVCalcul v;
  const tErrorRec rec = ReadBytes(bytes, v);
  ASSERT_EQ(rec.ErrCode, ecNone) << rec.EMessage;
  EXPECT_TRUE(v.isSimulationDone());
  const TVarSimul* globHor = v.VarList->VarSimulByIdent(viGlobHor);
  ASSERT_NE(globHor, nullptr);
  EXPECT_EQ(globHor->DateDebut.Month, 3);
  EXPECT_DOUBLE_EQ(globHor->GetValMonth(14), 101);
}

// Stand-alone systems of these files kept the converter choice in the system's flags (bit 2 an MPPT converter,
// bit 3 a DC-DC converter, bit 4 a universal controller, whose thresholds are adjustable): the first sub-array
// takes it and the system's bits are cleared. A system bit that is off leaves the sub-array's own setting (files
// this old kept none: a universal controller, until the controller read later says what it is).
TEST_F(LegacyVariant, StandAloneConverterFlagsGoToTheSubArray) {
  const TVariantBytes b = Version3("3.50", 0);
  for (uint32_t flags : {0u, 1u << 2, 1u << 3, (1u << 4) | (1u << 2)}) {
    SCOPED_TRACE(flags);
    TVCalcul v;
    const tErrorRec rec = ReadBytes(
        b.Bytes() + PlaneBlock() + ArrayBlock() + StandAloneSystemBlock(flags | (1u << 7)) + std::string(200, '\0'), v);
    EXPECT_EQ(v.Systeme->SystemType, stBattery) << rec.EMessage;
    const TSubArray* sa = v.GetMainArray()->SubArray(1);
    ASSERT_NE(sa, nullptr);
    EXPECT_EQ(sa->UsesMPPTConverter(), (flags & (1u << 2)) != 0);
    EXPECT_EQ(sa->UsesDCDCConverter(), (flags & (1u << 3)) != 0);
    EXPECT_TRUE(sa->UsesUniversalController());
    EXPECT_EQ(sa->UsesAdjustableController(), (flags & (1u << 4)) != 0);
    EXPECT_EQ(v.Systeme->Calcul & 0x1Cu, 0u);
    EXPECT_TRUE(v.Systeme->GetBit(7));
  }
}

// A stand-alone block of 5.0.5 or later holds the first sub-array's MPPT figures: they reach the sub-array; a block
// that holds none (zeros) leaves the sub-array's defaults.
TEST_F(LegacyVariant, StandAloneMPPTFiguresGoToTheSubArray) {
  const TVariantBytes b = Version3("3.50", 0);
  for (bool zero : {false, true}) {
    SCOPED_TRACE(zero);
    TVCalcul v;
    const tErrorRec rec = ReadBytes(
        b.Bytes() + PlaneBlock() + ArrayBlock() + StandAloneSystemBlock(0, "5.10", zero) + std::string(200, '\0'), v);
    EXPECT_EQ(v.Systeme->SystemType, stBattery) << rec.EMessage;
    EXPECT_EQ(v.Systeme->NBattSerie, 4);
    EXPECT_EQ(v.Systeme->TempBattMois[12], 12);
    const TSubArray* sa = v.GetMainArray()->SubArray(1);
    ASSERT_NE(sa, nullptr);
    const TSubArray defaults;
    EXPECT_DOUBLE_EQ(sa->MPPTEfficMax, zero ? defaults.MPPTEfficMax : 97.5);
    EXPECT_DOUBLE_EQ(sa->MPPTEfficEuro, zero ? defaults.MPPTEfficEuro : 96.0);
    EXPECT_DOUBLE_EQ(sa->VNomDCIN_User, zero ? defaults.VNomDCIN_User : 48.0);
    EXPECT_DOUBLE_EQ(sa->VmppMin_User, zero ? defaults.VmppMin_User : 30.0);
    EXPECT_DOUBLE_EQ(sa->VmppMax_User, zero ? defaults.VmppMax_User : 90.0);
  }
}

// A pumping block with option bit 4 (a universal controller with its MPPT figures, 6.5: after the older option
// bits moved to the array), its layout line and the circuit's own older block first: the figures reach the first
// sub-array and bit 4 leaves the system.
std::string PumpingSystemBlock(uint32_t aFlags) {
  std::string s = lb::Header("System", "Pumping", "6.50", aFlags) + lb::Bytes({4, 0}) + lb::CLN() + "None;\r\n";
  s += "pvHydrCircuit;Circuit\r\nVersion=5.20;Flags=$00000000;0;0\r\nWater;18;0\r\n";
  for (int x : {0, 1, 1, 1, 1, 0, 0, 0}) s += lb::LE16(x);
  s += lb::CLN();
  for (int i = 0; i < 28; ++i) s += lb::Real48(i == 8 ? 20.0 : 0.0);  // the static depth, 20 m
  for (double x : {97.5, 96.0, 48.0, 30.0, 90.0}) s += lb::Real48(x);
  return s + lb::CLN() + "Pump.PMP;01/02/99\r\nRegPmp.RLP;01/02/99\r\n";
}

TEST_F(LegacyVariant, PumpingMPPTFiguresAndUniversalControllerGoToTheSubArray) {
  // Without results: the components are not loaded, whose controller names decide the universal bit afresh.
  ThreadGlobalVars().ReadVariantWithResults = false;
  const TVariantBytes b = Version3("3.50", 0);
  TVCalcul v;
  const tErrorRec rec =
      ReadBytes(b.Bytes() + PlaneBlock() + ArrayBlock() + PumpingSystemBlock(1u << 4) + std::string(200, '\0'), v);
  ASSERT_EQ(v.Systeme->SystemType, stPumping) << rec.EMessage;
  EXPECT_DOUBLE_EQ(v.Systeme->StaticDepth, -20.0) << rec.EMessage;  // the block was read in step
  EXPECT_FALSE(v.Systeme->GetBit(4));
  const TSubArray* sa = v.GetMainArray()->SubArray(1);
  ASSERT_NE(sa, nullptr);
  EXPECT_TRUE(sa->UsesUniversalController());
  EXPECT_DOUBLE_EQ(sa->MPPTEfficMax, 97.5);
  EXPECT_DOUBLE_EQ(sa->VmppMax_User, 90.0);
}

// After the optimisation scans (here none) an optional duration line may follow; the result record after it is
// read from its place whether the line is there or not.
TEST_F(LegacyVariant, OptionalDurationAfterTheScans) {
  const TVariantBytes b = Version3("3.30", 1u | (1u << kVCBitOptimScans));
  TResultBytes year;
  year.Base = 100;
  std::string result = year.Bytes();
  result.insert(18 + 16 * 6, std::string(4 * 6, '\0'));
  for (const std::string& duration : {std::string(), std::string("SimDuration;3600;\r\n")}) {
    SCOPED_TRACE(duration);
    TVCalcul v;
    const tErrorRec rec = ReadBytes(b.Bytes() + PlaneBlock() + ArrayBlock() + GridSystemBlock() + lb::LE32(0) +
                                        duration + result,
                                    v);
    ASSERT_EQ(rec.ErrCode, ecNone) << rec.EMessage;
    EXPECT_EQ(v.SimDuration, duration.empty() ? 0u : 3600u);
    const TVarSimul* globHor = v.VarList->VarSimulByIdent(viGlobHor);
    ASSERT_NE(globHor, nullptr);
    EXPECT_DOUBLE_EQ(globHor->GetValMonth(14), 101);
  }
}

// A measured-data variant of 4.5 (no site or meteo block for this kind) names its measured data on a text line;
// its comparison names its variables.
TEST_F(LegacyVariant, MeasuredVariantOf4_5NamesItsDataOnALine) {
  TVariantBytes b;
  b.Version = "4.50";
  b.Item2Cln = true;
  b.Factors = {};
  b.Kind = "VCalculMes";
  std::string bytes = b.Bytes();
  std::string compare = lb::Header("CompareMes", "E_Grid daily", "4.50", 0) + "E_Grid;Day;GlobInc;5\r\n";
  compare += lb::Real48(0) + lb::Real48(0) + lb::Date6(99, 1, 1) + lb::Date6(99, 12, 31) + lb::LE16(0) + lb::CLN();
  bytes += PlaneBlock() + ArrayBlock() + GridSystemBlock() + "MEAS99.DAM\r\n" + lb::Bytes({1, 0}) + lb::CLN() + compare;
  TVCalculMes v;
  const tErrorRec rec = ReadBytes(bytes, v);
  EXPECT_EQ(rec.ErrCode, ebIOF_FileNotFound) << rec.EMessage;  // the data themselves are not there
  EXPECT_EQ(v.NomDataMes, "MEAS99.DAM");
  ASSERT_EQ(v.CompareMesList.size(), 1u);
  EXPECT_EQ(v.CompareMes(1)->VarIdentC, viE_Grid);
  EXPECT_EQ(v.CompareMes(1)->Conditions, 5u);
  EXPECT_EQ(v.Systeme->SystemType, stGrid);
}

// From 5.2.0 a variant whose module layout counts holds the layout's block after the inputs, read by the layout's
// own reader (here its origin and no table): the measured data's name and the comparison after it are read from
// their places. A layout that does not count leaves no block.
TEST_F(LegacyVariant, ModuleLayoutOfA5_3FileIsRead) {
  for (const int layoutState : {0, 2}) {
    SCOPED_TRACE(layoutState);
    TVariantBytes b;
    b.Version = "5.30";
    b.Item2Cln = true;
    b.Factors = {};
    b.Kind = "VCalculMes";
    b.States = {0, 2, 2, 0, 0, 2, layoutState, 0};
    std::string bytes = b.Bytes() + PlaneBlock() + ArrayBlock() + GridSystemBlock();
    if (layoutState == 0)
      bytes += "pvModuleLayout;Old layout\r\nVersion=5.30;Flags=$00000200;0;0\r\n0;DefRect;3DShadings\r\n";
    std::string compare = lb::Header("CompareMes", "E_Grid daily", "5.30", 0) + "E_Grid;Day;GlobInc;5\r\n";
    compare += lb::Real48(0) + lb::Real48(0) + lb::Date6(99, 1, 1) + lb::Date6(99, 12, 31) + lb::LE16(0) + lb::CLN();
    bytes += "MEAS99.DAM\r\n" + lb::Bytes({1, 0}) + lb::CLN() + compare;
    TVCalculMes v;
    const tErrorRec rec = ReadBytes(bytes, v);
    EXPECT_EQ(rec.ErrCode, ebIOF_FileNotFound) << rec.EMessage;  // the data themselves are not there
    EXPECT_EQ(rec.EMessage.find("ModuleLayout"), std::string::npos) << rec.EMessage;
    EXPECT_EQ(v.NomDataMes, "MEAS99.DAM");
    ASSERT_EQ(v.CompareMesList.size(), 1u);
    EXPECT_EQ(v.CompareMes(1)->VarIdentC, viE_Grid);
    EXPECT_EQ(v.ModuleLayout->SubFieldsOrigin, layoutState == 0 ? so3DShadings : soNone);
    EXPECT_EQ(v.ModuleLayout->NMLTables(), 0);
  }
}

// From 4.9.1 a plain variant holds its simulation site in the site's own older form, which this program does not
// read: the reading stops there, naming it; the variant's own items stay.
TEST_F(LegacyVariant, SiteOfA4_9FileStopsWithItsName) {
  TVariantBytes b;
  b.Version = "4.95";
  b.Item2Cln = true;
  b.Factors = {};
  TVCalcul v;
  const tErrorRec rec = ReadBytes(b.Bytes() + lb::Header("Site", "Geneva", "4.95") + std::string(40, '\x01'), v);
  EXPECT_NE(rec.ErrCode, ecNone);
  EXPECT_NE(rec.EMessage.find("legacy block SiteSimul at PosInt = "), std::string::npos) << rec.EMessage;
  EXPECT_EQ(v.DateCalcul.Day, 15);
  EXPECT_EQ(v.DateFinS.Month, 12);
}

// Grid files before 4.4.0 kept the grid injection under one name only: the other is made from it, unless the file
// has a load (then the two differ).
TEST_F(LegacyVariant, GridInjectionUnderBothNamesBefore4_4) {
  TVariantBytes b = Version3("4.30", 1u);
  b.Item2Cln = true;  // from 4.0.9
  b.Factors = {};     // none after 4.0.0
  auto record = [](const std::string& name, double year) {
    std::string r = "vi" + name + ";Month;Simul;;;;;\r\n" + lb::LE32(12);
    for (int m = 1; m <= 12; ++m) r += lb::Real48(m);
    return r + lb::Real48(year) + lb::CLN();
  };
  for (bool load : {false, true}) {
    SCOPED_TRACE(load);
    const std::string list = record("E_Grid", 600) + (load ? record("E_Load", 20) : std::string());
    TVCalcul v;
    const tErrorRec rec = ReadBytes(b.Bytes() + PlaneBlock() + ArrayBlock() + GridSystemBlock() + list, v);
    ASSERT_EQ(rec.ErrCode, ecNone) << rec.EMessage;
    EXPECT_EQ(v.VersionSimul.Major, 4);
    EXPECT_EQ(v.VersionSimul.Minor, 3);
    const TVarSimul* grid = v.VarList->VarSimulByIdent(viE_Grid);
    ASSERT_NE(grid, nullptr);
    EXPECT_DOUBLE_EQ(grid->GetValMonth(3), 3);
    const TVarSimul* out = v.VarList->VarSimulByIdent(viEOutInv);
    EXPECT_EQ(out != nullptr, !load);
    if (out != nullptr) {
      EXPECT_DOUBLE_EQ(out->GetValMonth(3), 3);
      EXPECT_DOUBLE_EQ(out->GetValMonth(14), grid->GetValMonth(14));
    }
  }
}

// A binary file with its inputs saved in the tagged form: from the second save on the text no longer changes.
TEST_F(LegacyVariant, FileWithInputsSavedAndReadBack) {
  const TVariantBytes b = Version3("3.50", 0);
  TVCalcul v;
  ASSERT_EQ(ReadBytes(b.Bytes() + PlaneBlock() + ArrayBlock() + GridSystemBlock(), v).ErrCode, ecNone);
  const std::string first = Text(v);
  TVCalcul second;
  auto in = TDOSStr::FromString(first);
  ASSERT_EQ(second.Read(*in).ErrCode, ecNone);
  EXPECT_EQ(second.Systeme->SystemType, stGrid);
  EXPECT_NEAR(second.GetPlanCapteurs()->InclPlR, 0.5, 1e-3);  // stored in degrees with one decimal
  ASSERT_EQ(second.GetMainArray()->NSubArrays(), 1);
  EXPECT_EQ(second.GetMainArray()->SubArray(1)->NStringCh, 6);
  const std::string secondText = Text(second);
  TVCalcul third;
  auto again = TDOSStr::FromString(secondText);
  ASSERT_EQ(third.Read(*again).ErrCode, ecNone);
  EXPECT_EQ(Text(third), secondText);
}

// The P50-P90 settings (flag bit 24) come after the inputs as a record without a header: eight bytes, ten reals,
// the line end, then the custom label's line; what follows is read from its place.
TEST_F(LegacyVariant, P50P90RecordAfterTheInputs) {
  TVariantBytes b = Version3("3.50", 1u << kVCBitP50P90);
  std::string p50 = lb::Bytes({1, 90, 2, 0, 0, 0, 0, 0});
  for (double x : {1.0, 2.0, 12.0, 20.0, 0.0, 0.0, 0.0, -5.0, 0.0, 0.0}) p50 += lb::Real48(x);
  p50 += "\r\nSoiling spread\r\n";
  TVCalcul v;
  const tErrorRec rec = ReadBytes(b.Bytes() + PlaneBlock() + ArrayBlock() + GridSystemBlock() + p50, v);
  ASSERT_EQ(rec.ErrCode, ecNone) << rec.EMessage;
  EXPECT_DOUBLE_EQ(v.P50_P90->ClimateChange, 1);
  EXPECT_DOUBLE_EQ(v.P50_P90->YearDevFromAver, 2);
  EXPECT_EQ(v.P50_P90->CustomVarLabel, "Soiling spread");
  EXPECT_TRUE(v.isP50_P90Defined());
}

// The same file cut at every byte: never a crash, and the text always says where the reading stopped.
TEST_F(LegacyVariant, FileWithInputsCutAnywhere) {
  const std::string full = HourlyFile();
  const size_t start = lb::Header("VCalcul", "Old variant", "3.30", 1u).size();
  for (size_t keep = start; keep < full.size(); ++keep) {
    SCOPED_TRACE(keep);
    TVCalcul v;
    const tErrorRec rec = ReadBytes(full.substr(0, keep), v);
    EXPECT_NE(rec.EMessage.find("PosInt"), std::string::npos) << rec.EMessage;
    EXPECT_FALSE(rec.ErrCode == ecNone && v.isSimulationDone());
  }
}

}  // namespace
}  // namespace tarvik
