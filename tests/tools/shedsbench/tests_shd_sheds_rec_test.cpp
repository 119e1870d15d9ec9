// The sheds test bench's cases: their "TS_" lines both ways, the derived sizes of a shed, the comparison with the
// references by hand, the simplified model's losses and the cases of a test file.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "base/environment/init_var.h"
#include "components/pv_module/pv_module.h"
#include "shading/scene/shading_factor_result.h"
#include "site/geo_site.h"
#include "tools/shedsbench/sheds_bench_runs.h"
#include "tools/shedsbench/tests_shd_sheds_rec.h"
#include "util/core/global_vars.h"
#include "util/text/dates.h"
#include "util/text/separated_fields.h"

namespace tarvik {
namespace {

// A line of n columns, the given ones filled (column 1 is the tag).
std::string ShdTestsLine(std::initializer_list<std::pair<int, std::string>> aCols, int aN = 67) {
  std::vector<std::string> c(static_cast<size_t>(aN) + 1);
  c[1] = "TS_";
  for (const auto& [k, v] : aCols) c[static_cast<size_t>(k)] = v;
  std::string s = c[1];
  for (int k = 2; k <= aN; ++k) s += ";" + c[static_cast<size_t>(k)];
  return s;
}

TEST(ShdTestsLine, TagIsExactOnceTrimmed) {
  struct Case {
    const char* Tag;
    bool Accepted;
  };
  for (const Case c : {Case{"TS_", true}, Case{"  TS_ ", true}, Case{"ts_", false}, Case{"TS", false}}) {
    TTestsShdShedsRec r;
    const tErrorRec e = ShdTestsLineToRec(std::string(c.Tag) + ";12;a comment", r);
    EXPECT_EQ(e.ErrCode == efGEN_InvalidClipBLine, !c.Accepted) << c.Tag;
    EXPECT_EQ(r.IDent, c.Accepted ? 12 : 0) << c.Tag;
  }
}

// A short line reads as far as it goes: the missing numbers keep their initial values (1 for the three counts
// that start at 1), the missing texts are empty; "N/A" reads as undefined.
TEST(ShdTestsLine, ShortLinesAndNotAvailableValues) {
  TTestsShdShedsRec r;
  r.Comment = "old";
  ASSERT_TRUE(ShdTestsLineToRec("TS_;7;;ModuleLayout;;440 Wp;InLength;30 kW;;N/A", r).IsEmpty());
  EXPECT_EQ(r.Comment, "");
  EXPECT_EQ(r.ShdCalcMode, scModuleLayout);
  EXPECT_EQ(r.SubModLayout, slInLength);
  EXPECT_EQ(r.InvNbMPPT, 1);
  EXPECT_EQ(r.NModSerie, 1);
  EXPECT_EQ(r.NModParall, 1);
  EXPECT_EQ(r.InvVmppMin, -9999);
  EXPECT_EQ(r.OptimizerName, "");
  EXPECT_EQ(r.Pitch, -9999);
  EXPECT_NEAR(r.InclShed, 20 * 0.01745329, 1e-12);
  // An angle not available stays undefined (not -9999 degrees turned into radians), and is written blank again.
  ASSERT_TRUE(ShdTestsLineToRec(ShdTestsLine({{2, "7"}, {37, "N/A"}, {38, "12.5"}}), r).IsEmpty());
  EXPECT_EQ(r.HSol, -9999);
  EXPECT_NEAR(r.AzSol, 12.5 * 0.01745329, 1e-12);
  const std::string again = ShdTestsRecToLine(r);
  EXPECT_EQ(NthField(again, 37, GetSeparCar()), "");
  EXPECT_EQ(NthField(again, 38, GetSeparCar()), "12.50");
  // A name that is not a value of its enumeration gives the first value.
  ASSERT_TRUE(ShdTestsLineToRec("TS_;7;;Bogus", r).IsEmpty());
  EXPECT_EQ(r.ShdCalcMode, scUndef);
}

TEST(ShdTestsLine, SpecialOptions) {
  struct Case {
    const char* Text;
    TShdTestsSpecSet Expected;
    bool Error;
  };
  const TShdTestsSpecSet chimney = ShdTestsSpecBit(spChimney), cirSol = ShdTestsSpecBit(spCirSolSep);
  for (const Case c : {Case{"chimney, cirsolsep", chimney | cirSol, false}, Case{"Chimney,Bogus", chimney, true},
                       Case{"Chimney,,CirSolSep", chimney, false}, Case{"", 0, false}}) {
    TTestsShdShedsRec r;
    const tErrorRec e = ShdTestsLineToRec(ShdTestsLine({{2, "1"}, {5, c.Text}, {12, "20"}}), r);
    EXPECT_EQ(r.ShdTestsSpecs, c.Expected) << c.Text;
    EXPECT_EQ(e.ErrCode == efGEN_Err, c.Error) << c.Text;
    if (c.Error) {
      EXPECT_NE(e.EMessage.find("Special option \"Bogus\" not recognized"), std::string::npos) << e.EMessage;
    }
    EXPECT_EQ(r.NModSerie, 20) << "the columns after the options are read";
  }
}

TEST(ShdTestsLine, SunConditionColumn) {
  struct Case {
    const char* Text;
    TShdTestsSpec Flag;
    bool Error;
  };
  for (const Case c : {Case{"HSun_Curve", spHSun_Curve, false}, Case{"full_year", spFull_Year, false},
                       Case{"January", spJanuary, false}, Case{"21/06/26 10:30 Day", spDay_Curve, false},
                       Case{"21/06/26 10:30", spNone, false}, Case{"Full Year", spNone, true}}) {
    TTestsShdShedsRec r;
    const tErrorRec e = ShdTestsLineToRec(ShdTestsLine({{2, "1"}, {34, c.Text}}), r);
    EXPECT_EQ(e.ErrCode == efGEN_Err, c.Error) << c.Text;
    if (c.Flag != spNone) {
      EXPECT_TRUE(r.Has(c.Flag)) << c.Text;
    }
    if (c.Error) {
      EXPECT_TRUE(TDateIsDefault(r.DateShd));
      EXPECT_NE(e.EMessage.find("Date \"Full Year\" not recognized"), std::string::npos) << e.EMessage;
    }
    if (std::string(c.Text).starts_with("21/06")) {
      EXPECT_EQ(r.DateShd.Day, 21);
      EXPECT_EQ(r.DateShd.Month, 6);
      EXPECT_EQ(r.DateShd.Hour, 10);
      EXPECT_EQ(r.DateShd.Minute, 30);
      // Written back in the same form.
      EXPECT_EQ(NthField(ShdTestsRecToLine(r), 34, GetSeparCar()), c.Text);
    }
  }
}

// A number column holding no number is the line's error, naming the column and its text; the field is left
// undefined, readable columns around it are still read, and N/A or a percentage are numbers.
TEST(ShdTestsLine, UnreadableNumbers) {
  struct Case {
    int Col;
    const char* Text;
    const char* Message;  // empty: accepted
  };
  for (const Case c : {Case{28, "abc", "Column 28: \"abc\" is not a valid number"},
                       Case{30, "5,0.1", "Column 30: \"5,0.1\" is not a valid number"},
                       Case{12, "twenty", "Column 12: \"twenty\" is not a valid number"},
                       Case{45, "x", "Column 45: \"x\" is not a valid number"}, Case{30, "N/A", ""},
                       Case{31, "40 %", ""}}) {
    TTestsShdShedsRec r;
    r.NModSerie = 3;
    const tErrorRec e = ShdTestsLineToRec(ShdTestsLine({{2, "1"}, {c.Col, c.Text}, {35, "800"}}), r);
    if (*c.Message == 0) {
      EXPECT_TRUE(e.IsEmpty()) << c.Text << ": " << e.EMessage;
    } else {
      EXPECT_EQ(e.ErrCode, efGEN_Err) << c.Text;
      EXPECT_NE(e.EMessage.find(c.Message), std::string::npos) << e.EMessage;
    }
    if (c.Col == 12) {
      EXPECT_EQ(r.NModSerie, -9999);
    }
    EXPECT_EQ(r.GlobP, 800) << c.Text;
  }
  TTestsShdShedsRec r;
  ASSERT_TRUE(ShdTestsLineToRec(ShdTestsLine({{2, "1"}, {31, "40 %"}}), r).IsEmpty());
  EXPECT_NEAR(r.GCR, 0.4, 1e-12);
}

// Every column written reads back to the same figures (to the decimals of its column); undefined values are empty
// columns; a year run's sun columns are cleared.
TEST(ShdTestsLine, WrittenLinesReadBack) {
  TTestsShdShedsRec a;
  a.IDent = 42;
  a.Comment = "two rows; chimney";
  a.ShdCalcMode = scByStrings;
  a.Add(spChimney);
  a.Add(spCirSolSep);
  a.PVModuleName = "440 Wp, 72 cells";
  a.SubModLayout = slTwinHalfCells;
  a.InverterName = "30 kW, 1 MPPT";
  a.InvNbMPPT = 2;
  a.InvVmppMin = 180;
  a.NModSerie = 18;
  a.NModParall = 2;
  a.NbSheds = 3;
  a.NModInLength = 12;
  a.NModInHeight = 2;
  a.StrPartInLength = 2;
  a.TopInactive = 0.05;
  a.InclShed = 25 * kShdTestsDegToRad;
  a.AzimShed = -10 * kShdTestsDegToRad;
  a.Pitch = 6.5;
  a.ModOrient = moPortrait;
  a.DateShd = TDate{26, 12, 21, 9, 15, 0};
  a.GlobP = 512;
  a.DiffP = 88;
  a.HSol = 12.25 * kShdTestsDegToRad;
  a.AzSol = -40.5 * kShdTestsDegToRad;
  a.ShdFactorLin3D = 0.12345;
  a.PmppShaded = 10.25;
  a.ShdLossLinMLRef = 0.0625;
  a.VmppShadedRef = 612.5;
  a.Error = "VmppShadedRef, Ref = 612.5";
  const std::string line = ShdTestsRecToLine(a);
  const char sep = GetSeparCar();
  EXPECT_EQ(FieldCount(line, sep), 67);
  EXPECT_EQ(NthField(line, 15, sep), "");
  EXPECT_EQ(NthField(line, 5, sep), "CirSolSep,Chimney");
  // A separator inside a text is replaced by its substitute.
  EXPECT_EQ(NthField(line, 3, sep).find(sep), std::string::npos);
  EXPECT_EQ(NthField(line, 28, sep), "25.0");
  EXPECT_EQ(NthField(line, 31, sep), "");  // GCR undefined
  TTestsShdShedsRec b;
  ASSERT_TRUE(ShdTestsLineToRec(line, b).IsEmpty());
  EXPECT_EQ(b.IDent, 42);
  EXPECT_EQ(b.ShdCalcMode, scByStrings);
  EXPECT_EQ(b.ShdTestsSpecs, a.ShdTestsSpecs);
  EXPECT_EQ(b.PVModuleName, a.PVModuleName);
  EXPECT_EQ(b.SubModLayout, slTwinHalfCells);
  EXPECT_EQ(b.InvNbMPPT, 2);
  EXPECT_EQ(b.InvVmppMin, 180);
  EXPECT_EQ(b.NModSerie, 18);
  EXPECT_EQ(b.NModParall, 2);
  EXPECT_EQ(b.NOptSerie, -9999);
  EXPECT_EQ(b.NbSheds, 3);
  EXPECT_EQ(b.NModInLength, 12);
  EXPECT_EQ(b.StrPartInLength, 2);
  EXPECT_EQ(b.StrPartInHeight, -9999);
  EXPECT_DOUBLE_EQ(b.TopInactive, 0.05);
  EXPECT_EQ(b.BottomInactive, -9999);
  EXPECT_NEAR(b.InclShed, a.InclShed, 1e-12);
  EXPECT_NEAR(b.AzimShed, a.AzimShed, 1e-12);
  EXPECT_DOUBLE_EQ(b.Pitch, 6.5);
  EXPECT_EQ(b.GCR, -9999);
  EXPECT_EQ(b.ModOrient, moPortrait);
  EXPECT_EQ(b.DateShd, a.DateShd);
  EXPECT_EQ(b.GlobP, 512);
  EXPECT_NEAR(b.HSol, a.HSol, 1e-12);
  EXPECT_NEAR(b.AzSol, a.AzSol, 1e-12);
  EXPECT_DOUBLE_EQ(b.ShdFactorLin3D, 0.12345);
  EXPECT_DOUBLE_EQ(b.PmppShaded, 10.25);
  EXPECT_EQ(b.ShdFactorDiff, -9999);
  EXPECT_DOUBLE_EQ(b.ShdLossLinMLRef, 0.0625);
  EXPECT_DOUBLE_EQ(b.VmppShadedRef, 612.5);
  EXPECT_EQ(b.Error, a.Error);

  // A year run: the word in column 34, its sun columns empty.
  a.Add(spFull_Year);
  const std::string year = ShdTestsRecToLine(a);
  EXPECT_EQ(NthField(year, 34, sep), "Full_Year");
  for (int k = 37; k <= 40; ++k) EXPECT_EQ(NthField(year, k, sep), "") << k;
  // A curve's point ends with its hour and the total factors instead of the references.
  TTestsShdShedsRec c;
  c.IDent = 3;
  c.Add(spHSun_Curve);
  c.HourOfDay = 10.25;
  c.ShdLossTotML = 0.5;
  const std::string curve = ShdTestsRecToLine(c);
  EXPECT_EQ(FieldCount(curve, sep), 62);
  EXPECT_EQ(NthField(curve, 56, sep), "10.250");
  EXPECT_EQ(NthField(curve, 62, sep), "0.50000");
  EXPECT_EQ(ThreadGlobalVars().NA_Val_Use, 0) << "the blank option is put back";
}

// The sizes of a shed: 2 modules of 2 m in length (landscape) with the default 2 cm gap is 2 x 2.02 - 0.02 m.
TEST(ShdTestsRec, ShedSizesPitchAndGroundCover) {
  TPVModule m;
  m.LongApp = 2.0;
  m.LargApp = 1.0;
  TTestsShdShedsRec r;
  r.ModOrient = moLandScape;
  r.NModInLength = 2;
  r.NModInHeight = 3;
  EXPECT_NEAR(r.ShedLength(&m), 4.02, 1e-12);
  EXPECT_NEAR(r.ActiveHeight(&m), 3.04, 1e-12);
  EXPECT_NEAR(r.ShedLength(nullptr), 2 * 0.02 - 0.02, 1e-12);
  r.TopInactive = 0.1;
  r.BottomInactive = 0.3;
  EXPECT_NEAR(r.ShedHeight(&m), 3.44, 1e-12);
  // The pitch leaves the bottom band out: (3.04 + 0.1) / 0.5.
  r.GCR = 0.5;
  EXPECT_NEAR(r.GetPitch(&m), 6.28, 1e-12);
  r.GCR = 0.001;
  EXPECT_EQ(r.GetPitch(&m), 0);
  r.Pitch = 6.28;
  EXPECT_NEAR(r.GetGCR(&m), 0.5, 1e-12);
  r.Pitch = 0.001;
  EXPECT_EQ(r.GetGCR(&m), 0);
  r.ModOrient = moPortrait;
  r.Pitch = 6.28;
  EXPECT_NEAR(r.ShedLength(&m), 2 * 1.02 - 0.02, 1e-12);
  EXPECT_FALSE(r.isValid());
  r.IDent = 1;
  r.PVModuleName = "m";
  r.InverterName = "i";
  EXPECT_TRUE(r.isValid());
  r.NModParall = 0;
  EXPECT_FALSE(r.isValid());
}

TEST(ShdTestsRec, ComparedQuantities) {
  TTestsShdShedsRec r;
  EXPECT_EQ(TTestsShdShedsRec::VarName(0), "Undefined");
  EXPECT_EQ(TTestsShdShedsRec::VarName(12), "Undefined");
  EXPECT_EQ(TTestsShdShedsRec::VarName(4), "ShdLossLinMLRef");
  EXPECT_EQ(r.CalcValue(12).R, -9999);
  r.PmppDifEff = 3.5;
  EXPECT_EQ(r.CalcValue(7).R, 3.5);
  EXPECT_EQ(r.CalcValue(7).I, 1);
  EXPECT_EQ(r.RefValue(5).I, 100);
}

// The tolerances: 0.01 point on fractions, 0.1 % on powers and voltages; only the first failing quantity, in the
// order of the names.
TEST(ShdTestsRec, VerifResultsByHand) {
  struct Case {
    int Var;  // 2: a fraction, 6: a power
    double Ref, Calc;
    bool Fails;
  };
  for (const Case c : {Case{2, 0.05, 0.0502, true}, Case{2, 0.05, 0.05009, false}, Case{6, 10.0, 10.02, true},
                       Case{6, 10.0, 10.005, false}, Case{6, 10.0, 9.98, true}}) {
    TTestsShdShedsRec r;
    if (c.Var == 2) {
      r.ShdFactorElec3DRef = c.Ref;
      r.ShdFactorElec3D = c.Calc;
    } else {
      r.PmppGlEffRef = c.Ref;
      r.PmppGlEff = c.Calc;
    }
    const tErrorRec e = ShdTestsVerifResults(r);
    EXPECT_EQ(e.ErrCode == efGEN_Err, c.Fails) << c.Var << " " << c.Calc << ": " << e.EMessage;
  }
  TTestsShdShedsRec none;
  none.ShdFactorLin3D = 0.5;
  EXPECT_TRUE(ShdTestsVerifResults(none).IsEmpty());
  // Two failing quantities: the first is named, with its figures.
  TTestsShdShedsRec two;
  two.ShdFactorDiffRef = 0.1;
  two.ShdFactorDiff = 0.2;
  two.VmppGlEffRef = 600;
  two.VmppGlEff = 500;
  const tErrorRec e = ShdTestsVerifResults(two);
  EXPECT_NE(e.EMessage.find("ShdFactorDiffRef, Ref = 10.00%, Calc = 20.00%, Error = 10.00%"), std::string::npos)
      << e.EMessage;
  two.ShdFactorDiff = 0.1;
  EXPECT_NE(ShdTestsVerifResults(two).EMessage.find("VmppGlEffRef, Ref = 600.0, Calc = 500.0, Error = -16.67%"),
            std::string::npos);
}

// G = 800, D = 200 W/m² (B = 600), Fl = 0.2, Fe = 0.1, Fd = 0.05: linear (0.2 x 600 + 0.05 x 200) / 800 = 0.1625,
// electrical 600 x 0.1 / 800 = 0.075; below 10 W/m² nothing changes.
TEST(ShdTestsRec, SimplifiedModelLosses) {
  TTestsShdShedsRec r;
  r.GlobP = 800;
  r.DiffP = 200;
  r.ShdFactorLin3D = 0.2;
  r.ShdFactorElec3D = 0.1;
  r.ShdFactorDiff = 0.05;
  ShdTestsSimplifiedModelGlobalLoss(r);
  EXPECT_NEAR(r.ShdLossLin3D, 0.1625, 1e-12);
  EXPECT_NEAR(r.ShdLossElec3D, 0.075, 1e-12);
  r.GlobP = 8;
  r.ShdLossLin3D = r.ShdLossElec3D = 0;
  ShdTestsSimplifiedModelGlobalLoss(r);
  EXPECT_EQ(r.ShdLossLin3D, 0);
  EXPECT_EQ(r.ShdLossElec3D, 0);
}

// A test file: lines without the tag skipped, a line with an error dropped and named, the others in file order;
// a case of a test file written by the bench is longer than 200 characters and is read whole.
TEST(ShdTestsRecs, TestFileCases) {
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / "tarvik_shd_tests_recs";
  std::filesystem::create_directories(dir);
  const std::filesystem::path file = dir / kShdTestsFileName;
  TTestsShdShedsRec longCase;
  longCase.IDent = 5;
  longCase.Comment = std::string(150, 'x');
  longCase.PmppShadedRef = 12.5;
  {
    std::ofstream out(file);
    out << "ID;Comment\n" << ShdTestsLine({{2, "5"}, {3, "first"}}) << "\r\n";
    out << ShdTestsLine({{2, "6"}, {34, "Full Year"}}) << "\n";
    out << ShdTestsLine({{2, "5"}, {3, "second"}}) << "\n";
    out << ShdTestsRecToLine(longCase) << "\n";
  }
  TTestsShdShedsRecs list;
  const tErrorRec e = list.ReadTestsShdShedsRecs(file.string());
  EXPECT_EQ(e.ErrCode, efGEN_Err);
  EXPECT_EQ(e.EMessage.rfind("Line#3: ", 0), 0u) << e.EMessage;
  ASSERT_EQ(list.Count(), 3);
  EXPECT_EQ(list.TestsShdShedsRecByID(5)->Comment, "first");
  EXPECT_EQ(list.TestsShdShedsRecByID(6), nullptr);
  EXPECT_EQ(list.TestsShdShedsRecByNo(0), nullptr);
  EXPECT_EQ(list.TestsShdShedsRecByNo(4), nullptr);
  EXPECT_EQ(list.TestsShdShedsRecByNo(2)->Comment, "second");
  EXPECT_EQ(list.TestsShdShedsRecByNo(3)->PmppShadedRef, 12.5);
  EXPECT_EQ(list.TestsShdShedsRecByNo(3)->Comment.size(), 150u);
  TTestsShdShedsRecs missing;
  EXPECT_EQ(missing.ReadTestsShdShedsRecs((dir / "none.csv").string()).ErrCode, efIOF_Generic_IOError);
  // Without a file name the bench reads its own file in the workspace's user data folder.
  std::unique_ptr<TInitVar> savedPrefs = std::move(InitVar);
  InitVar = std::make_unique<TInitVar>();
  InitVar->DataPath = (dir / "Tarvik7.0_Data").string();
  std::filesystem::create_directories(dir / "Tarvik7.0_Data" / "UserData");
  std::filesystem::rename(file, dir / "Tarvik7.0_Data" / "UserData" / kShdTestsFileName);
  TTestsShdShedsRecs own;
  (void)own.ReadTestsShdShedsRecs();
  InitVar = std::move(savedPrefs);
  EXPECT_EQ(own.Count(), 3);
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace tarvik

namespace tarvik {
namespace {

// Rows tilted 25 deg toward the equator at a pitch of 5 m, two landscape modules of 1 m across (2.02 m active),
// two strings across the height, cells of 15.6 cm, the sun 10 deg high in the rows' azimuth. By hand the front row's
// shadow covers W - P sin h / sin(h + t) = 2.02 - 5 sin 10 / sin 35 = 0.506 m of the next one, and the rows' model
// counts one centimetre more (0.516 m, a fraction 0.2556): more than the bottom string's cells, so that the whole
// lower string is lost electrically (half the row).
TEST(ShdTestsUnlimited, RowsShadeByHand) {
  TPVModule m;
  m.LongApp = 2.0;
  m.LargApp = 1.0;
  TTestsShdShedsRec r;
  r.ModOrient = moLandScape;
  r.NModInLength = 10;
  r.NModInHeight = 2;
  r.InclShed = 25 * kShdTestsDegToRad;
  r.Pitch = 5;
  r.NRowsInHeight = 2;
  r.CellWidth = 0.156;
  r.HSol = 10 * kShdTestsDegToRad;
  r.AzSol = 0;
  r.GlobP = 500;
  r.DiffP = 100;
  ASSERT_TRUE(ShdTestsCalculateUnlimited(r, &m).IsEmpty());
  const double lin = (2.02 + 0.01 - 5 * std::sin(10 * kShdTestsDegToRad) / std::sin(35 * kShdTestsDegToRad)) / 2.02;
  EXPECT_NEAR(r.ShdFactorLin3D, lin, 1e-5);
  EXPECT_NEAR(r.ShdFactorTotUnlim, 0.5, 1e-9);
  EXPECT_NEAR(r.ShdFactorElec3D, 0.5 - lin, 1e-5);
  EXPECT_NEAR(r.ShadedWidth, lin * 2.02, 1e-5);
  // The rows hide part of the sky: between nothing and the sky below the front row's top seen from the bottom
  // edge (atan(W sin t / (P - W cos t)) = 11.8 deg over the 155 deg the plane sees across the rows).
  EXPECT_GT(r.ShdFactorDiff, 0.005);
  EXPECT_LT(r.ShdFactorDiff, 0.1);
  // The simplified model's losses on the 400 W/m² of beam and 100 of diffuse.
  EXPECT_NEAR(r.ShdLossLin3D, (lin * 400 + r.ShdFactorDiff * 100) / 500, 1e-9);
  EXPECT_NEAR(r.ShdLossElec3D, 400 * (0.5 - lin) / 500, 1e-5);
  EXPECT_NEAR(r.ShdLossTotUnlim, r.ShdLossLin3D + r.ShdLossElec3D, 1e-12);
  // A sun high enough leaves the rows unshaded.
  r.HSol = 60 * kShdTestsDegToRad;
  ASSERT_TRUE(ShdTestsCalculateUnlimited(r, &m).IsEmpty());
  EXPECT_EQ(r.ShdFactorLin3D, 0);
  EXPECT_EQ(r.ShdFactorElec3D, 0);
  r.HSol = kShdTestsUndef;
  EXPECT_EQ(ShdTestsCalculateUnlimited(r, &m).ErrCode, efGEN_Error);
}

// At 45 deg north on the Greenwich meridian (time zone 0) on 21 June at 12:00, the sun stands within a minute or
// two of its noon: 90 - 45 + 23.44 = 68.44 deg high, toward the equator; the clear sky on rows tilted 20 deg
// toward it is a summer noon's. Without a date the single-position case needs its angles, and a module layout
// case its irradiances.
TEST(ShdTestsSunConditions, FromTheDateAtTheSite) {
  TGeoSite site;
  site.Latitude = 45 * kShdTestsDegToRad;
  site.Longitude = 0;
  site.TimeZone = 0;
  TTestsShdShedsRec r;
  r.ShdCalcMode = scModuleLayout;
  r.DateShd = TDate{26, 6, 21, 12, 0, 0};
  ASSERT_TRUE(ShdTestsDefineSunConditions(r, &site, nullptr).IsEmpty());
  EXPECT_NEAR(r.HSol / kShdTestsDegToRad, 68.44, 0.3);
  EXPECT_NEAR(r.AzSol / kShdTestsDegToRad, 0, 2);
  EXPECT_GT(r.GlobP, 700);
  EXPECT_LT(r.GlobP, 1100);
  EXPECT_GT(r.DiffP, 20);
  EXPECT_LT(r.DiffP, 0.5 * r.GlobP);
  // The scene's shading result keeps the clear sky in orientation 1: the rows' global, their diffuse with the
  // ground's reflection, and the sun nearly square on rows tilted 20 deg: cos(68.44 + 20 - 90) = 0.9996.
  TShadingFactorResult shd;
  const double glob = r.GlobP, diff = r.DiffP;
  r.GlobP = kShdTestsUndef;
  ASSERT_TRUE(ShdTestsDefineSunConditions(r, &site, nullptr, &shd).IsEmpty());
  EXPECT_DOUBLE_EQ(r.GlobP, glob);
  EXPECT_DOUBLE_EQ(r.DiffP, diff);
  EXPECT_DOUBLE_EQ(shd.FGlobPl_OL[1], glob);
  EXPECT_DOUBLE_EQ(shd.FDiffPl_OL[1] + shd.FAlbPl_OL[1], diff);
  EXPECT_GT(shd.FAlbPl_OL[1], 0);
  EXPECT_NEAR(shd.FCosInc_OL[1], 0.9996, 0.002);
  // A given irradiance is kept.
  r.GlobP = 500;
  r.DiffP = 80;
  ASSERT_TRUE(ShdTestsDefineSunConditions(r, &site, nullptr).IsEmpty());
  EXPECT_EQ(r.GlobP, 500);
  EXPECT_EQ(r.DiffP, 80);

  TTestsShdShedsRec none;
  none.ShdCalcMode = scModuleLayout;
  tErrorRec e = ShdTestsDefineSunConditions(none, &site, nullptr);
  EXPECT_EQ(e.ErrCode, efGEN_Error);
  EXPECT_NE(e.EMessage.find("GlobP or DiffP not defined"), std::string::npos) << e.EMessage;
  none.ShdCalcMode = scUnlimited;
  e = ShdTestsDefineSunConditions(none, &site, nullptr);
  EXPECT_NE(e.EMessage.find("HSolR or AzSolR not defined"), std::string::npos) << e.EMessage;
  none.Add(spFull_Year);
  EXPECT_TRUE(ShdTestsDefineSunConditions(none, &site, nullptr).IsEmpty());
}

}  // namespace
}  // namespace tarvik
