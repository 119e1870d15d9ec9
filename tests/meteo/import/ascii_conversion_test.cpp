// The conversion of user ASCII files described by a format definition, on small files written by the tests.
#include "meteo/import/ascii_conversion.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "import_test_util.h"
#include "meteo/meteo_format.h"
#include "shading/shading_log_capture.h"
#include "site/transposition.h"
#include "simvars/var_simul.h"
#include "simvars/var_simul_list.h"
#include "util/core/global_vars.h"
#include "util/core/runtime_env.h"
#include "util/core/texts.h"
#include "util/core/ui_bridge.h"
#include "util/text/dates.h"
#include "util/text/number_format.h"
#include "util/text/string_utils.h"

namespace tarvik {
namespace {

using import_test::TTempDir;
using import_test::WriteLines;

// Year;month;day;hour;minute;global (W/m2);temperature, after one title line.
std::unique_ptr<TMeteo> MeteoWithFormat(int16_t step, uint8_t typeRE = 1) {
  auto m = std::make_unique<TMeteo>();
  auto f = std::make_unique<TMeteoFormat>();
  f->DatesMode = dmReadOnFile;
  f->DateFmtType = dfYY_MM_DD_hh_mm;
  f->Separ = u';';
  f->MeasureStep = step;
  f->NLigDeb = 1;
  f->TypeRE = typeRE;
  f->NoFieldDate.fill(0);
  for (uint8_t i = 1; i <= 5; ++i) f->NoFieldDate[i] = i;
  f->SetDateFields();
  f->AddVarAscii(viGlobHor, tUnitVarType::vtIrrad, 6, 1.0, uiW_m2);
  f->AddVarAscii(viT_Amb, tUnitVarType::vtTemper, 7, 1.0, uiDegC);
  m->MeteoFormat = std::move(f);
  m->SiteMet.SiteName = "Asciiville";
  m->SiteMet.Latitude = 46.2 * 0.017453292519943295;
  m->SiteMet.Longitude = 6.15 * 0.017453292519943295;
  m->SiteMet.TimeZone = 1;
  return m;
}

std::string Line(const TDate& d, const std::string& g, double t) {
  char buf[96];
  std::snprintf(buf, sizeof buf, "%04d;%d;%d;%d;%d;%s;%.1f", FullYear(d.Year), d.Month, d.Day, d.Hour, d.Minute,
                g.c_str(), t);
  return buf;
}

struct TConv {
  TTempDir Dir;
  std::unique_ptr<TMeteo> Meteo;
  std::unique_ptr<TCustomMeteo> Conv;
  tErrorRec Result;
  std::function<bool(const std::string&)> Ask;  // the line warnings' box, when the test answers it
  void Run(const std::vector<std::string>& lines, TImportProgress progress = {}) {
    WriteLines(Dir.File("data.txt"), lines);
    Conv = std::make_unique<TCustomMeteo>(Dir.File("data.txt"), Meteo.get());
    Conv->OutDir = Dir.File("out");
    Conv->NomF = "Ascii.MET";
    Conv->SetProgressHandler(std::move(progress));
    if (Ask) Conv->AskLineWarning = Ask;
    Result = Conv->Conv_Write(nullptr);
  }
};

TEST(AsciiConversion, HourlyYearWithFaultsKeepsTheHandSums) {
  TConv c;
  c.Meteo = MeteoWithFormat(60);
  std::vector<std::string> lines = {"year;month;day;hour;minute;GHI;T"};
  TDate d = MakeTDate(15, 1, 1, 0, 0, 0);
  for (int h = 0; h < 8760; ++h, TDateAddHours(d, 1)) {
    const bool day = d.Hour >= 6 && d.Hour <= 18;
    // Three night hours missing on 10 March; an undefined value and an impossible one at noon on two days; a
    // repeated line.
    if (d.Month == 3 && d.Day == 10 && d.Hour >= 1 && d.Hour <= 3) continue;
    std::string g = day ? "100" : "0";
    if (d.Month == 5 && d.Day == 5 && d.Hour == 12) g = "-99";
    if (d.Month == 6 && d.Day == 6 && d.Hour == 12) g = "1700";
    lines.push_back(Line(d, g, 10.0));
    if (d.Month == 7 && d.Day == 7 && d.Hour == 7) lines.push_back(Line(d, g, 10.0));
  }
  c.Run(lines);
  ASSERT_TRUE(c.Result.HasNoFatalError()) << c.Result.EMessage;
  ASSERT_EQ(c.Conv->WrittenFiles.size(), 1u);
  EXPECT_EQ(c.Conv->NRecMiss, 3);
  EXPECT_EQ(c.Conv->NRecDoubled, 1);
  EXPECT_EQ(c.Conv->NUndefined, 1);
  EXPECT_EQ(c.Conv->NOutOfRange, 1);
  EXPECT_NE(c.Conv->Report.find("3 records missing"), std::string::npos) << c.Conv->Report;
  // The undefined and impossible noon values became missing hours, completed from the neighbouring days (100),
  // not zeros: the year keeps 365 x 13 x 100 Wh/m2 = 474.5 kWh/m2.
  EXPECT_NEAR(c.Conv->SiteMet.GlobalM[13] / 3.6, 474.5, 0.05);
  EXPECT_NEAR(c.Conv->SiteMet.TempM[13], 10.0, 0.01);
}

TEST(AsciiConversion, TenMinutePowersAreAveragedIntoTheHour) {
  struct TCase {
    uint8_t TypeRE;
    const char* Value;  // the same hour of 600 W/m2 given as powers, or as energies per 10 minutes (100 Wh/m2)
  };
  for (const TCase k : {TCase{1, "600"}, TCase{0, "100"}}) {
    SCOPED_TRACE(k.TypeRE);
    TConv c;
    c.Meteo = MeteoWithFormat(10, k.TypeRE);
    std::vector<std::string> lines = {"title"};
    TDate d = MakeTDate(15, 6, 1, 0, 0, 0);
    for (int i = 0; i < 3 * 144; ++i, TDateAddMinutes(d, 10)) lines.push_back(Line(d, d.Hour == 12 ? k.Value : "0", 20));
    c.Run(lines);
    ASSERT_TRUE(c.Result.HasNoFatalError()) << c.Result.EMessage;
    TVarSimul* g = c.Conv->VarMeteo->VarSimulByIdent(viGlobHor);
    EXPECT_NEAR(g->ValueN(13, vaHour) / 0.0036, 600, 0.5);
    EXPECT_NEAR(g->ValueN(12, vaHour) / 0.0036, 0, 0.5);
  }
}

// A format that gives the horizontal beam with one of the two other components: the missing one is their sum or
// difference, hour by hour (day hours of 100 W/m2 of beam and 300 W/m2 of the other).
TEST(AsciiConversion, HorizontalBeamCompletesTheGlobalOrTheDiffuse) {
  struct TCase {
    TVarIdent Given, Derived;
    double Expected;  // W/m2 of the derived component at a day hour
  };
  for (const TCase k : {TCase{viDiffHor, viGlobHor, 400}, TCase{viGlobHor, viDiffHor, 200}}) {
    SCOPED_TRACE(VarIdentToStr(k.Given));
    TConv c;
    c.Meteo = MeteoWithFormat(60);
    auto* f = dynamic_cast<TMeteoFormat*>(c.Meteo->MeteoFormat.get());
    f->VarASCIIList.clear();
    f->AddVarAscii(k.Given, tUnitVarType::vtIrrad, 6, 1.0, uiW_m2);
    f->AddVarAscii(viBeamHor, tUnitVarType::vtIrrad, 7, 1.0, uiW_m2);
    f->AddVarAscii(viT_Amb, tUnitVarType::vtTemper, 8, 1.0, uiDegC);
    std::vector<std::string> lines = {"title"};
    TDate d = MakeTDate(15, 6, 1, 0, 0, 0);
    for (int h = 0; h < 72; ++h, TDateAddHours(d, 1)) {
      const bool day = d.Hour >= 8 && d.Hour <= 16;
      lines.push_back(Line(d, day ? "300;100" : "0;0", 20));
    }
    c.Run(lines);
    ASSERT_TRUE(c.Result.HasNoFatalError()) << c.Result.EMessage;
    TVarSimul* v = c.Conv->VarMeteo->VarSimulByIdent(k.Derived);
    ASSERT_NE(v, nullptr);
    EXPECT_NEAR(v->ValueN(13, vaHour) / 0.0036, k.Expected, 0.5);  // 12:00 on the first day
    EXPECT_NEAR(v->ValueN(37, vaHour) / 0.0036, k.Expected, 0.5);
    EXPECT_NEAR(v->ValueN(3, vaHour) / 0.0036, 0, 0.5);
  }
}

// Hours measured on a fixed plane only: the horizontal global and diffuse stored for them transpose back onto
// that plane to the measured values.
TEST(AsciiConversion, PlaneHoursTurnedBackToTheHorizontal) {
  TConv c;
  c.Meteo = MeteoWithFormat(60);
  auto* f = dynamic_cast<TMeteoFormat*>(c.Meteo->MeteoFormat.get());
  f->VarAscii(1).VarIdent = viGlPMeas;
  f->InclSolMF = 30 * 0.017453292519943295;
  f->AzimSolMF = 0;
  std::vector<std::string> lines = {"title"};
  TDate d = MakeTDate(15, 6, 1, 0, 0, 0);
  for (int h = 0; h < 72; ++h, TDateAddHours(d, 1))
    lines.push_back(Line(d, d.Hour >= 9 && d.Hour <= 15 ? "500" : "0", 20));
  c.Run(lines);
  ASSERT_TRUE(c.Result.HasNoFatalError()) << c.Result.EMessage;
  TVarSimul* g = c.Conv->VarMeteo->VarSimulByIdent(viGlobHor);
  TVarSimul* df = c.Conv->VarMeteo->VarSimulByIdent(viDiffHor);
  for (int n : {11, 13, 15, 37}) {
    SCOPED_TRACE(n);
    const TDate at = MakeTDate(15, 6, 1 + (n - 1) / 24, (n - 1) % 24, 30, 0);
    const double gh = g->ValueN(n, vaHour) / 0.0036, dh = df->ValueN(n, vaHour) / 0.0036;
    EXPECT_GT(gh, 300);
    EXPECT_LT(dh, gh);
    TTranspositionResult r;
    TransposeOrientAtDate(r, f->InclSolMF, f->AzimSolMF, c.Conv->UsesPerez, at, c.Conv->SiteMet, gh, dh);
    EXPECT_NEAR(r.GlobT, 500, 5);
  }
}

TEST(AsciiConversion, UniversalTimeLinesBeforeTheFirstLegalDayAreSkipped) {
  // A logger on universal time for a site 5 hours behind: the lines of 00:00 to 04:00 fall on the evening before
  // and are left out; the year starts with the day of the line read at 05:00, whose value lands at 00:00.
  TConv c;
  c.Meteo = MeteoWithFormat(60);
  c.Meteo->SiteMet.TimeZone = -5;
  c.Meteo->SiteMet.Longitude = -75 * 0.017453292519943295;
  dynamic_cast<TMeteoFormat*>(c.Meteo->MeteoFormat.get())->IsSourceUT = true;
  std::vector<std::string> lines = {"title"};
  TDate d = MakeTDate(15, 1, 1, 0, 0, 0);
  for (int h = 0; h < 240; ++h, TDateAddHours(d, 1)) lines.push_back(Line(d, "0", h));
  c.Run(lines);
  ASSERT_TRUE(c.Result.HasNoFatalError()) << c.Result.EMessage;
  EXPECT_EQ(c.Conv->DateDebF, MakeTDate(15, 1, 1, 0, 0, 0));
  EXPECT_EQ(c.Conv->NoLigEff, 240 - 5);
  // The temperature field holds the line's rank: hour 1 of the year is the line read at 05:00 (rank 5).
  EXPECT_NEAR(c.Conv->VarMeteo->VarSimulByIdent(viT_Amb)->ValueN(1, vaHour), 5.0, 0.01);
  EXPECT_NEAR(c.Conv->VarMeteo->VarSimulByIdent(viT_Amb)->ValueN(20, vaHour), 24.0, 0.01);
}

TEST(AsciiConversion, TwoFieldsAveragedIntoOneVariable) {
  // Two thermometers, fields 7 and 8, averaged (operation 2 on 2 fields); a third field that follows them feeds
  // the wind and is read on its own.
  TConv c;
  c.Meteo = MeteoWithFormat(60);
  auto* fmt = dynamic_cast<TMeteoFormat*>(c.Meteo->MeteoFormat.get());
  fmt->VarAscii(2).fOperator = 202;
  fmt->AddVarAscii(viT_Amb, tUnitVarType::vtTemper, 8, 1.0, uiDegC);
  fmt->AddVarAscii(viWindVel, tUnitVarType::vtWindVel, 9, 1.0, uiNone);
  std::vector<std::string> lines = {"title"};
  TDate d = MakeTDate(15, 6, 1, 0, 0, 0);
  for (int h = 0; h < 48; ++h, TDateAddHours(d, 1)) lines.push_back(Line(d, "0", 10.0) + ";20;3");
  c.Run(lines);
  ASSERT_TRUE(c.Result.HasNoFatalError()) << c.Result.EMessage;
  EXPECT_NEAR(c.Conv->VarMeteo->VarSimulByIdent(viT_Amb)->ValueN(5, vaHour), 15.0, 1e-6);
  EXPECT_NEAR(c.Conv->VarMeteo->VarSimulByIdent(viWindVel)->ValueN(5, vaHour), 3.0, 1e-6);
}

// A combination whose code names no operation (4) leaves the first field alone and marks the line, as does one
// whose next field feeds another variable; an unreadable field is reported with its number and its variable.
TEST(AsciiConversion, FaultyCombinationsAndFieldsAreTold) {
  struct TCase {
    int Operator;
    TVarIdent Second;
    double TAmb;
  };
  for (const TCase k : {TCase{202, viT_Amb, 15.0}, TCase{402, viT_Amb, 10.0}, TCase{202, viWindVel, 5.0}}) {
    SCOPED_TRACE(k.Operator);
    TConv c;
    c.Meteo = MeteoWithFormat(60);
    auto* fmt = dynamic_cast<TMeteoFormat*>(c.Meteo->MeteoFormat.get());
    fmt->VarAscii(2).fOperator = k.Operator;
    fmt->AddVarAscii(k.Second, k.Second == viT_Amb ? tUnitVarType::vtTemper : tUnitVarType::vtWindVel, 8, 1.0,
                     k.Second == viT_Amb ? uiDegC : uiNone);
    shading_test::TLogCapture log("ascii_comb");
    shading_test::TDebugModeScope debug(true);
    std::vector<std::string> lines = {"title"};
    TDate d = MakeTDate(15, 6, 1, 0, 0, 0);
    for (int h = 0; h < 48; ++h, TDateAddHours(d, 1)) lines.push_back(Line(d, "0", 10.0) + ";20");
    lines[30] = "2015;6;2;5;0;0;abc;20";  // 2 June, 05:00
    c.Run(lines);
    ASSERT_TRUE(c.Result.HasNoFatalError()) << c.Result.EMessage;
    const bool faulty = k.Operator != 202 || k.Second != viT_Amb;
    EXPECT_EQ((c.Conv->ErrLigne & TCustomMeteo::kErrLigneCombination) != 0, faulty);
    // A combination of a wrong variable is halved all the same (mean of 2 over the one field read).
    EXPECT_NEAR(c.Conv->VarMeteo->VarSimulByIdent(viT_Amb)->ValueN(5, vaHour), k.TAmb, 1e-6);
    EXPECT_NE(c.Conv->Report.find("Line #31, Value " + VarIdentToStr(viT_Amb)), std::string::npos) << c.Conv->Report;
    // The first data lines describe their fields in the log.
    EXPECT_NE(log.Text().find("lVarAscii: "), std::string::npos);
  }
}

TEST(AsciiConversion, ThreeFieldsSummedIntoOneVariable) {
  // Three partial rain gauges summed (operation 1 on 3 fields): the third field is part of the sum, not read once
  // more on its own over it.
  TConv c;
  c.Meteo = MeteoWithFormat(60);
  auto* fmt = dynamic_cast<TMeteoFormat*>(c.Meteo->MeteoFormat.get());
  fmt->AddVarAscii(viPrecWat, tUnitVarType::vtLength, 8, 1.0, uiNone).fOperator = 103;
  fmt->AddVarAscii(viPrecWat, tUnitVarType::vtLength, 9, 1.0, uiNone);
  fmt->AddVarAscii(viPrecWat, tUnitVarType::vtLength, 10, 1.0, uiNone);
  std::vector<std::string> lines = {"title"};
  TDate d = MakeTDate(15, 6, 1, 0, 0, 0);
  for (int h = 0; h < 48; ++h, TDateAddHours(d, 1)) lines.push_back(Line(d, "0", 10.0) + ";1;2;4");
  c.Run(lines);
  ASSERT_TRUE(c.Result.HasNoFatalError()) << c.Result.EMessage;
  EXPECT_NEAR(c.Conv->VarMeteo->VarSimulByIdent(viPrecWat)->ValueN(5, vaHour), 7.0, 0.01);
}

TEST(AsciiConversion, ValuesOfTheFirstLinesAndOfNoonAreShown) {
  import_test::LoadTexts();
  TConv c;
  c.Meteo = MeteoWithFormat(60);
  std::vector<std::string> lines = {"title"};
  TDate d = MakeTDate(15, 1, 1, 0, 0, 0);
  for (int h = 0; h < 72; ++h, TDateAddHours(d, 1)) lines.push_back(Line(d, d.Hour == 12 ? "400" : "0", 5.0));
  std::vector<std::string> notices;
  c.Run(lines, [&](double, const std::string& text) {
    if (text.rfind("NoLine;", 0) == 0 || text.rfind("GlobH;", 0) == 0 || text.rfind("Tamb;", 0) == 0 ||
        text.rfind("DiffH;", 0) == 0 || text.rfind("DateRead;", 0) == 0)
      notices.push_back(text);
    return true;
  });
  ASSERT_TRUE(c.Result.HasNoFatalError()) << c.Result.EMessage;
  // Lines 2 to 25 (the first day), then the noon lines of the next two days (lines 38 and 62), five notices each.
  ASSERT_EQ(notices.size(), (24u + 2u) * 5u);
  EXPECT_EQ(notices[0], "NoLine;    2");
  EXPECT_EQ(notices[1], "DateRead;01/01/15 " + TrimSpaces(T("AtXX", {""})) + " 00h00");
  EXPECT_EQ(notices[2], "GlobH;0");
  EXPECT_EQ(notices[3], "DiffH;N/A");  // no diffuse in the file
  EXPECT_EQ(notices[4], "Tamb;5.0");
  EXPECT_EQ(notices[24 * 5], "NoLine;   38");
  EXPECT_EQ(notices[24 * 5 + 2], "GlobH;400");
}

TEST(AsciiConversion, TooFewLinesOrAStopWriteNothing) {
  {
    TConv c;
    c.Meteo = MeteoWithFormat(60);
    std::vector<std::string> lines = {"title"};
    TDate d = MakeTDate(15, 6, 1, 0, 0, 0);
    for (int i = 0; i < 9; ++i, TDateAddHours(d, 1)) lines.push_back(Line(d, "0", 20));
    c.Run(lines);
    EXPECT_EQ(c.Result.ErrCode, efIMP_TooFewLines);
    EXPECT_FALSE(std::filesystem::exists(c.Dir.File("out")));
    // The step a fault's log names counts the line being treated.
    EXPECT_EQ(c.Conv->BufLog, "Treat line NoLigEff = 9");
  }
  {
    TConv c;
    c.Meteo = MeteoWithFormat(60);
    std::vector<std::string> lines = {"title"};
    TDate d = MakeTDate(15, 1, 1, 0, 0, 0);
    for (int i = 0; i < 8760; ++i, TDateAddHours(d, 1)) lines.push_back(Line(d, "0", 20));
    c.Run(lines, [](double, const std::string&) { return false; });
    EXPECT_EQ(c.Result.ErrCode, efIMP_ImportAborted);
    EXPECT_TRUE(c.Conv->WrittenFiles.empty());
    EXPECT_FALSE(std::filesystem::exists(c.Dir.File("out")));
  }
}

TEST(AsciiConversion, ChainOfFilesPickedByHand) {
  // January to June in one file, July to December in the next; the dialog answers the "NextFile" notice with the
  // second file every time: the chain ends once it has been read instead of reading it again and again.
  TConv c;
  c.Meteo = MeteoWithFormat(60);
  dynamic_cast<TMeteoFormat*>(c.Meteo->MeteoFormat.get())->FileType = ftSequManual;
  std::vector<std::string> first = {"year;month;day;hour;minute;GHI;T"}, second = first;
  TDate d = MakeTDate(15, 1, 1, 0, 0, 0);
  for (int h = 0; h < 8760; ++h, TDateAddHours(d, 1))
    (d.Month <= 6 ? first : second).push_back(Line(d, d.Hour >= 6 && d.Hour <= 18 ? "100" : "0", 10.0));
  const std::string next = WriteLines(c.Dir.File("second.txt"), second);
  int asked = 0;
  c.Run(first, [&](double, const std::string& text) {
    if (text == "NextFile") {
      ++asked;
      c.Conv->NomFSourceR = next;
      c.Conv->LastFile = false;
    }
    return true;
  });
  ASSERT_TRUE(c.Result.HasNoFatalError()) << c.Result.EMessage;
  EXPECT_EQ(asked, 2);
  EXPECT_EQ(c.Conv->NoFile, 2);
  EXPECT_EQ(c.Conv->NRecMiss, 0);
  // Both halves: 365 days x 13 hours x 100 Wh/m2.
  EXPECT_NEAR(c.Conv->SiteMet.GlobalM[13] / 3.6, 474.5, 0.05);
}

TEST(AsciiConversion, AnUnreadableLaterFileOfTheChainKeepsTheFilesRead) {
  // January to June, then a "file" of binary bytes: the chain ends there, the half year read is written and the
  // unreadable file is listed in the report. An unreadable first file answers its own fault, nothing written.
  const std::string bytes("\x01\x02\0\0\x03;\r\n\x04\0", 10);
  TConv c;
  c.Meteo = MeteoWithFormat(60);
  dynamic_cast<TMeteoFormat*>(c.Meteo->MeteoFormat.get())->FileType = ftSequManual;
  std::vector<std::string> first = {"title"};
  for (TDate d = MakeTDate(15, 1, 1, 0, 0, 0); d.Month <= 6; TDateAddHours(d, 1))
    first.push_back(Line(d, d.Hour >= 6 && d.Hour <= 18 ? "100" : "0", 10.0));
  const std::string binary = c.Dir.File("binary.txt");
  std::ofstream(binary, std::ios::binary) << bytes;
  c.Run(first, [&](double, const std::string& text) {
    if (text == "NextFile") {
      c.Conv->NomFSourceR = binary;
      c.Conv->LastFile = false;
    }
    return true;
  });
  ASSERT_TRUE(c.Result.HasNoFatalError()) << c.Result.EMessage;
  ASSERT_EQ(c.Conv->WrittenFiles.size(), 1u);
  EXPECT_TRUE(c.Conv->ErrorList.Contains_Code(efIOF_NotASCIICtl));
  EXPECT_NE(c.Conv->Report.find("binary.txt"), std::string::npos) << c.Conv->Report;
  // 181 days x 13 hours x 100 Wh/m2.
  EXPECT_NEAR(c.Conv->SiteMet.GlobalM[13] / 3.6, 235.3, 0.05);

  TConv alone;
  alone.Meteo = MeteoWithFormat(60);
  alone.Conv = std::make_unique<TCustomMeteo>(binary, alone.Meteo.get());
  alone.Conv->OutDir = alone.Dir.File("out");
  alone.Conv->NomF = "Ascii.MET";
  alone.Result = alone.Conv->Conv_Write(nullptr);
  EXPECT_EQ(alone.Result.ErrCode, efIOF_NotASCIICtl);
  EXPECT_TRUE(alone.Conv->WrittenFiles.empty());
}

TEST(AsciiConversion, ChainedFileOutOfSequenceIsOfferedForReplacement) {
  // January to June, then a file that starts on 1 August (a month too late): it is left unread and the notice
  // "NextFile" carries the reason. A caller who then picks the July-December file gets the whole year; one who
  // picks nothing gets January to June.
  if (!GlobalTexts) {
    GlobalTexts = std::make_unique<TTexts>();
    ASSERT_EQ(GlobalTexts->ReadFile(std::string(TARVIK_SOURCE_DATA_DIR) + "/DataRO/Texts.csv"), 0);
  }
  for (const bool replace : {true, false}) {
    SCOPED_TRACE(replace);
    TConv c;
    c.Meteo = MeteoWithFormat(60);
    dynamic_cast<TMeteoFormat*>(c.Meteo->MeteoFormat.get())->FileType = ftSequManual;
    std::vector<std::string> first = {"title"}, august = first, july = first;
    TDate d = MakeTDate(15, 1, 1, 0, 0, 0);
    for (int h = 0; h < 8760; ++h, TDateAddHours(d, 1)) {
      const std::string line = Line(d, d.Hour >= 6 && d.Hour <= 18 ? "100" : "0", 10.0);
      (d.Month <= 6 ? first : july).push_back(line);
      if (d.Month >= 8) august.push_back(line);
    }
    const std::string augustFile = WriteLines(c.Dir.File("august.txt"), august);
    const std::string julyFile = WriteLines(c.Dir.File("july.txt"), july);
    std::vector<std::string> notices;
    c.Run(first, [&](double, const std::string& text) {
      if (text.rfind("NextFile", 0) != 0) return true;
      notices.push_back(text);
      if (text == "NextFile") {
        c.Conv->NomFSourceR = notices.size() == 1 ? augustFile : julyFile;
        c.Conv->LastFile = false;
      } else if (replace) {
        c.Conv->NomFSourceR = julyFile;
        c.Conv->LastFile = false;
      }
      return true;
    });
    ASSERT_TRUE(c.Result.HasNoFatalError()) << c.Result.EMessage;
    ASSERT_GE(notices.size(), 2u);
    EXPECT_EQ(notices[1], "NextFile;The date 01/08/15 at 00h00 of the file august.txt is earlier than the date 30/06/15 at 23h00");
    EXPECT_TRUE(c.Conv->ErrorList.Contains_Code(efIMP_BadFirstDateFile));
    // 13 hours of 100 Wh/m2 a day: 365 days, or the 181 days of January to June.
    EXPECT_NEAR(c.Conv->SiteMet.GlobalM[13] / 3.6, replace ? 474.5 : 235.3, 0.05);
    EXPECT_EQ(c.Conv->NoFile, replace ? 3 : 2);
  }
}

// A chain of monthly files "mt01.txt" ... "mt12.txt" whose March is missing: the user is asked whether to skip to
// the next monthly file; Yes reads April on (March's days counted missing), No ends the chain after February with
// the file not found.
TEST(AsciiConversion, AMissingMonthlyFileOfTheChainIsSkippedOnlyWhenTheUserSaysSo) {
  if (!GlobalTexts) {
    GlobalTexts = std::make_unique<TTexts>();
    ASSERT_EQ(GlobalTexts->ReadFile(std::string(TARVIK_SOURCE_DATA_DIR) + "/DataRO/Texts.csv"), 0);
  }
  for (const bool skip : {true, false}) {
    SCOPED_TRACE(skip);
    TConv c;
    c.Meteo = MeteoWithFormat(60);
    auto* f = dynamic_cast<TMeteoFormat*>(c.Meteo->MeteoFormat.get());
    f->FileType = ftMonthlyFiles;
    ASSERT_EQ(f->VerifFichSeq("AAMM.txt"), 0);
    std::vector<std::vector<std::string>> months(13, std::vector<std::string>{"title"});
    TDate d = MakeTDate(15, 1, 1, 0, 0, 0);
    for (int h = 0; h < 8760; ++h, TDateAddHours(d, 1))
      months[d.Month].push_back(Line(d, d.Hour >= 6 && d.Hour <= 18 ? "100" : "0", 10.0));
    for (int m = 2; m <= 12; ++m)
      if (m != 3) WriteLines(c.Dir.File("mt" + std::string(m < 10 ? "0" : "") + std::to_string(m) + ".txt"), months[m]);
    WriteLines(c.Dir.File("mt01.txt"), months[1]);
    std::vector<std::string> questions;
    c.Conv = std::make_unique<TCustomMeteo>(c.Dir.File("mt01.txt"), c.Meteo.get());
    c.Conv->OutDir = c.Dir.File("out");
    c.Conv->NomF = "Ascii.MET";
    c.Conv->AskSkipMissingFile = [&](const std::string& aQuestion) {
      questions.push_back(aQuestion);
      return skip;
    };
    c.Result = c.Conv->Conv_Write(nullptr);
    ASSERT_TRUE(c.Result.HasNoFatalError()) << c.Result.EMessage;
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_EQ(questions[0], T("FileXXCantBeFound", {"mt03.txt"}) + "\r\n\n" + T("SkipToNextFile", {T("MonthlyFile")}));
    EXPECT_EQ(c.Conv->NoFile, skip ? 11 : 2);
    EXPECT_EQ(c.Conv->ErrorList.Contains_Code(efIMP_NextFileNotFound), !skip);
    if (skip) {
      EXPECT_NEAR(c.Conv->NDayMiss, 31, 0.05);
    }
  }
}

// A chain of daily files "t1230.txt", "t1231.txt", "t0101.txt" whose lines give the hour and minute only: each
// line takes the day of its file's name, the chain runs into the next year, and January the first holds the third
// file's hours.
TEST(AsciiConversion, DailyFilesTakeTheirDayFromTheirNames) {
  TConv c;
  c.Meteo = MeteoWithFormat(60);
  auto* f = dynamic_cast<TMeteoFormat*>(c.Meteo->MeteoFormat.get());
  f->FileType = ftDailyFiles;
  f->TypeJourFich = 1;
  f->TypeMoisFich = 1;
  ASSERT_EQ(f->VerifFichSeq("tMMDD.txt"), 0);
  f->DateFmtType = dfDailyF_hh_mm;
  f->NoFieldDate.fill(0);
  f->NoFieldDate[1] = 1;
  f->NoFieldDate[2] = 2;
  f->SetDateFields();
  f->VarASCIIList.clear();
  f->AddVarAscii(viGlobHor, tUnitVarType::vtIrrad, 3, 1.0, uiW_m2);
  f->AddVarAscii(viT_Amb, tUnitVarType::vtTemper, 4, 1.0, uiDegC);
  const char* names[3] = {"t1230.txt", "t1231.txt", "t0101.txt"};
  for (int k = 0; k < 3; ++k) {
    std::vector<std::string> lines = {"hour;minute;GHI;T"};
    for (int h = 0; h < 24; ++h)
      lines.push_back(std::to_string(h) + ";0;" + (h >= 8 && h <= 15 ? std::to_string(100 * (k + 1)) : "0") + ";5.0");
    WriteLines(c.Dir.File(names[k]), lines);
  }
  c.Conv = std::make_unique<TCustomMeteo>(c.Dir.File(names[0]), c.Meteo.get());
  c.Conv->OutDir = c.Dir.File("out");
  c.Conv->NomF = "Ascii.MET";
  c.Conv->YearDeb = 2015;
  c.Conv->AskSkipMissingFile = [](const std::string&) { return false; };
  c.Result = c.Conv->Conv_Write(nullptr);
  ASSERT_TRUE(c.Result.HasNoFatalError()) << c.Result.EMessage;
  EXPECT_EQ(c.Conv->NoFile, 3);
  EXPECT_FALSE(c.Conv->ErrorList.Contains_Code(efIMP_BadFirstDateFile)) << c.Conv->Report;
  // 8 hours of 300 Wh/m2 in January (the third file), 8 of 100 and 8 of 200 in December.
  EXPECT_NEAR(c.Conv->SiteMet.GlobalM[1], 8 * 300 * 0.0036, 1e-6);
  EXPECT_NEAR(c.Conv->SiteMet.GlobalM[12], 8 * 300 * 0.0036, 1e-6);
}

// Not one line of the file gives a date the format reads: the file is said not to be of the format.
TEST(AsciiConversion, AFileWithoutOneReadableDateIsNotOfTheFormat) {
  TConv c;
  c.Meteo = MeteoWithFormat(60);
  std::vector<std::string> lines = {"title"};
  for (int i = 0; i < 50; ++i) lines.push_back("2015;m" + std::to_string(i % 12) + ";d;" + std::to_string(i % 24) + ";0;100;10.0");
  c.Run(lines);
  EXPECT_EQ(c.Result.ErrCode, efMET_InvalidDataFileDateErr);
  EXPECT_TRUE(c.Conv->WrittenFiles.empty());
}

TEST(AsciiConversion, HourRepeatedAtTheSwitchToWinterTimeIsNoDoubledRecord) {
  // A logger on summer time from 29 March to 25 October 2015: no 02:00 on 29 March, 02:00 twice on 25 October;
  // and a line written twice on 7 July, the one doubled record.
  import_test::LoadTexts();
  TConv c;
  c.Meteo = MeteoWithFormat(60);
  auto* fmt = dynamic_cast<TMeteoFormat*>(c.Meteo->MeteoFormat.get());
  fmt->UsesDST = true;
  fmt->DateHEte = MakeTDate(15, 3, 29, 2, 0, 0);
  fmt->DateHHiver = MakeTDate(15, 10, 25, 2, 0, 0);
  std::vector<std::string> lines = {"title"};
  TDate d = MakeTDate(15, 1, 1, 0, 0, 0);
  for (int h = 0; h < 8760; ++h, TDateAddHours(d, 1)) {
    if (d.Month == 3 && d.Day == 29 && d.Hour == 2) continue;
    lines.push_back(Line(d, d.Hour >= 6 && d.Hour <= 18 ? "100" : "0", 10.0));
    if ((d.Month == 10 && d.Day == 25 && d.Hour == 2) || (d.Month == 7 && d.Day == 7 && d.Hour == 7))
      lines.push_back(lines.back());
  }
  // The doubled line is marked as a line with a warning while it is told.
  std::vector<bool> marked;
  c.Ask = [&](const std::string& aMessage) {
    if (aMessage.find("07/07/15 at 07h00") != std::string::npos)
      marked.push_back((c.Conv->Escape & TCustomMeteo::kEscWarning) != 0);
    return true;
  };
  c.Run(lines);
  ASSERT_TRUE(c.Result.HasNoFatalError()) << c.Result.EMessage;
  EXPECT_EQ(c.Conv->NRecDoubled, 1) << c.Conv->Report;
  EXPECT_EQ(marked, std::vector<bool>{true});
}

// A logger on summer time in 2015 (Europe: from Sunday 29 March to Sunday 25 October), its temperature column
// holding the clock's hour (plus a half on the second pass of the repeated hour). The year is kept in standard
// time: a July line read at 13:00 is the hour 12:00; on 29 March the line of 03:00 (no 02:00 was written) is 02:00;
// on 25 October the first 02:00 is 01:00 and the second one 02:00. The summer-time days given by hand, or by the
// European rule.
TEST(AsciiConversion, SummerTimeLinesLandOnStandardHours) {
  for (uint8_t rule : {0, 1}) {
    SCOPED_TRACE(rule == 0 ? "days given" : "European rule");
    TConv c;
    c.Meteo = MeteoWithFormat(60);
    auto* fmt = dynamic_cast<TMeteoFormat*>(c.Meteo->MeteoFormat.get());
    fmt->UsesDST = true;
    fmt->UsesDST_Std = rule;
    if (rule == 0) {
      fmt->DateHEte = MakeTDate(15, 3, 29, 0, 0, 0);
      fmt->DateHHiver = MakeTDate(15, 10, 25, 0, 0, 0);
    }
    shading_test::TLogCapture log("ascii_dst");
    std::vector<std::string> lines = {"title"};
    TDate d = MakeTDate(15, 1, 1, 0, 0, 0);
    for (int h = 0; h < 8760; ++h, TDateAddHours(d, 1)) {
      const bool summer = (d.Month > 3 || (d.Month == 3 && (d.Day > 29 || (d.Day == 29 && d.Hour >= 2)))) &&
                          (d.Month < 10 || (d.Month == 10 && (d.Day < 25 || (d.Day == 25 && d.Hour < 2))));
      TDate clock = d;
      if (summer) TDateAddHours(clock, 1);
      const std::string g = clock.Hour >= 8 && clock.Hour <= 16 ? "100" : "0";
      // The hour the clocks repeat, on its winter pass, is marked by its half.
      const bool repeated = d.Month == 10 && d.Day == 25 && d.Hour == 2;
      lines.push_back(Line(clock, g, clock.Hour + (repeated ? 0.5 : 0.0)));
    }
    c.Run(lines);
    ASSERT_TRUE(c.Result.HasNoFatalError()) << c.Result.EMessage;
    // Every standard hour of the year was logged once: the clock's jumps are neither gaps nor doubles.
    EXPECT_EQ(c.Conv->NRecMiss, 0) << c.Conv->Report;
    EXPECT_EQ(c.Conv->NRecDoubled, 0) << c.Conv->Report;
    TVarSimul* t = c.Conv->VarMeteo->VarSimulByIdent(viT_Amb);
    ASSERT_NE(t, nullptr);
    const TDate begin = MakeTDate(15, 1, 1, 0, 0, 0);
    const auto at = [&](int month, int day, int hour) {
      return t->ValueN(TDateHourDiff(MakeTDate(15, month, day, hour, 0, 0), begin) + 1, vaHour);
    };
    struct TCase {
      int Month, Day, Hour;
      double Clock;
    };
    for (const TCase k : {TCase{1, 15, 12, 12}, TCase{7, 1, 12, 13}, TCase{7, 1, 0, 1}, TCase{3, 29, 1, 1},
                          TCase{3, 29, 2, 3}, TCase{10, 25, 0, 1}, TCase{10, 25, 1, 2}, TCase{10, 25, 2, 2.5},
                          TCase{10, 25, 3, 3}, TCase{12, 1, 12, 12}}) {
      // The hours are stored on 16 bits: a few thousandths of a degree.
      EXPECT_NEAR(at(k.Month, k.Day, k.Hour), k.Clock, 0.01) << k.Month << "/" << k.Day << " " << k.Hour << ":00";
    }
    // Each switch is logged once, on the clock's first line of the new time.
    const std::string text = log.Text();
    for (const char* line : {"Pass to summer time 29/03/15 03:00", "Pass to winter time 25/10/15 02:00"}) {
      const size_t at1 = text.find(line);
      EXPECT_NE(at1, std::string::npos) << line << "\n" << text.substr(0, 3000);
      EXPECT_EQ(text.find(line, at1 + 1), std::string::npos) << line;
    }
  }
}

TEST(AsciiConversion, DoubtfulValuesAreReportedNotChanged) {
  // Geneva in January: sunrise near 08:15, sunset near 17:00 (legal time). A global of 0 at noon on the 5th is
  // doubtful, one at 08:00 (before sunrise + 30 min) is night; a temperature of 0 after 5 C is doubtful, after 2 C
  // it is not.
  if (!GlobalTexts) {
    GlobalTexts = std::make_unique<TTexts>();
    ASSERT_EQ(GlobalTexts->ReadFile(std::string(TARVIK_SOURCE_DATA_DIR) + "/DataRO/Texts.csv"), 0);
  }
  TConv c;
  c.Meteo = MeteoWithFormat(60);
  std::vector<std::string> lines = {"title"};
  TDate d = MakeTDate(15, 1, 1, 0, 0, 0);
  for (int h = 0; h < 240; ++h, TDateAddHours(d, 1)) {
    const bool noon5 = d.Day == 5 && d.Hour == 12;
    const std::string g = d.Hour >= 9 && d.Hour <= 15 && !noon5 ? "100" : "0";
    double t = 5;
    if (d.Day == 6 && d.Hour == 12) t = 0;
    if (d.Day == 7 && d.Hour == 11) t = 2;
    if (d.Day == 7 && d.Hour == 12) t = 0;
    lines.push_back(Line(d, g, t));
  }
  c.Run(lines);
  ASSERT_TRUE(c.Result.HasNoFatalError()) << c.Result.EMessage;
  std::vector<std::string> doubtful;
  for (const tErrorRec& r : c.Conv->ErrorList)
    if (r.ErrCode == ewIMP_MissingData) doubtful.push_back(r.EMessage);
  ASSERT_EQ(doubtful.size(), 2u) << c.Conv->Report;
  EXPECT_NE(doubtful[0].find("05/01/15 12:00"), std::string::npos) << doubtful[0];
  EXPECT_NE(doubtful[0].find("\"GlobHor\""), std::string::npos) << doubtful[0];
  EXPECT_NE(doubtful[1].find("06/01/15 12:00"), std::string::npos) << doubtful[1];
  EXPECT_NE(doubtful[1].find("\"T_Amb\""), std::string::npos) << doubtful[1];
  // The values themselves stay as read: 0 at noon on the 5th.
  EXPECT_NEAR(c.Conv->VarMeteo->VarSimulByIdent(viGlobHor)->ValueN(4 * 24 + 13, vaHour), 0.0, 1e-9);
}

// A global sensor that fails in day time stays failed until it gives a value above 0 again: the night after it is
// listed with it, and a doubtful temperature meanwhile is told with the global. A diffuse of 0 in day time is
// doubtful on its own line only. Geneva in January: day time from about 08:45 to 15:30.
TEST(AsciiConversion, AGlobalOutInDayTimeStaysOutUntilItGivesSunAgain) {
  if (!GlobalTexts) {
    GlobalTexts = std::make_unique<TTexts>();
    ASSERT_EQ(GlobalTexts->ReadFile(std::string(TARVIK_SOURCE_DATA_DIR) + "/DataRO/Texts.csv"), 0);
  }
  for (const bool diffuseOut : {false, true}) {
    SCOPED_TRACE(diffuseOut ? "diffuse 0 at 13:00" : "global 0 from 13:00");
    TConv c;
    c.Meteo = MeteoWithFormat(60);
    static_cast<TMeteoFormat&>(*c.Meteo->MeteoFormat).AddVarAscii(viDiffHor, tUnitVarType::vtIrrad, 8, 1.0, uiW_m2);
    std::vector<std::string> lines = {"title"};
    TDate d = MakeTDate(15, 1, 1, 0, 0, 0);
    for (int h = 0; h < 240; ++h, TDateAddHours(d, 1)) {
      const bool sun = d.Hour >= 9 && d.Hour <= 15;
      const bool out = d.Day == 3 && d.Hour >= 13 && d.Hour <= 15;
      const double t = d.Day == 4 && d.Hour == 2 ? 0.0 : 5.0;
      lines.push_back(Line(d, sun && !(out && !diffuseOut) ? "100" : "0", t) + ";" +
                      (sun && !(out && diffuseOut && d.Hour == 13) ? "40" : "0"));
    }
    c.Run(lines);
    ASSERT_TRUE(c.Result.HasNoFatalError()) << c.Result.EMessage;
    std::vector<std::string> told;
    for (const tErrorRec& r : c.Conv->ErrorList)
      if (r.ErrCode == ewIMP_MissingData) told.push_back(r.EMessage);
    if (diffuseOut) {
      // The diffuse on its line; the temperature of the night alone.
      ASSERT_EQ(told.size(), 2u) << c.Conv->Report;
      EXPECT_NE(told[0].find("03/01/15 13:00"), std::string::npos) << told[0];
      EXPECT_NE(told[0].find("\"DiffHor\""), std::string::npos) << told[0];
      EXPECT_EQ(told[1].find("\"GlobHor\""), std::string::npos) << told[1];
      continue;
    }
    // 13:00 to 15:00 in day time, the evening and the night up to 08:00 of the 4th: 3 + 8 + 9 lines.
    ASSERT_EQ(told.size(), 20u) << c.Conv->Report;
    EXPECT_NE(told.front().find("03/01/15 13:00"), std::string::npos) << told.front();
    EXPECT_NE(told.back().find("04/01/15 08:00"), std::string::npos) << told.back();
    for (const std::string& m : told) EXPECT_NE(m.find("\"GlobHor\""), std::string::npos) << m;
    EXPECT_NE(told[3 + 8 + 2].find("\"GlobHor\" and \"T_Amb\""), std::string::npos) << told[3 + 8 + 2];
    // Only the day-time zeros count as undefined values of the field.
    EXPECT_EQ(c.Conv->ErrVariables[1], 3);
    EXPECT_NE(c.Conv->Report.find("03/01/15 13:00 to 04/01/15 08:00\t20  \"GlobHor\""), std::string::npos)
        << c.Conv->Report;
  }
}

// Counts the boxes that reach the user.
class TBoxCounter : public THeadlessUiBridge {
 public:
  int MessageBox(const std::string& text, const std::string&, uint16_t) override {
    Texts += text + "\n";
    return ++Boxes, Answer;
  }
  int MessageDlg(const std::string&, TMsgDlgType, TMsgDlgButtons, int, const std::vector<std::string>&) override {
    return ++Boxes, kIdOK;
  }
  int Boxes = 0, Answer = kIdOK;
  std::string Texts;
};

TEST(AsciiConversion, EndReportListsOtherFaultsDateSequenceAndRunsOfUndefinedData) {
  // Geneva in January (day time from about 08:45 to 15:30). On the 3rd the global reads -99 from 09:00 to 15:00
  // (a sensor down for the day, and so for the night after until its first sun on the 4th), on the 4th at 12:00 the temperature reads NaN, on the 6th at 10:00 the line
  // ends before the temperature, on the 8th at 11:00 the global is an unreadable text; 01:00 to 03:00 of the 9th
  // are missing.
  if (!GlobalTexts) {
    GlobalTexts = std::make_unique<TTexts>();
    ASSERT_EQ(GlobalTexts->ReadFile(std::string(TARVIK_SOURCE_DATA_DIR) + "/DataRO/Texts.csv"), 0);
  }
  TBoxCounter boxes;
  boxes.Answer = kIdCancel;  // each kind of fault is shown once, then ignored
  const TRunContext context = RuntimeEnv().RunContext;
  RuntimeEnv().RunContext = rcGUI;  // boxes reach the user (the command line shows none)
  SetUiBridge(&boxes);
  TConv c;
  c.Meteo = MeteoWithFormat(60);
  std::vector<std::string> lines = {"title"};
  TDate d = MakeTDate(15, 1, 1, 0, 0, 0);
  for (int h = 0; h < 240; ++h, TDateAddHours(d, 1)) {
    if (d.Day == 9 && d.Hour >= 1 && d.Hour <= 3) continue;
    std::string g = d.Hour >= 9 && d.Hour <= 15 ? "100" : "0";
    if (d.Day == 3 && d.Hour >= 9 && d.Hour <= 15) g = "-99";
    if (d.Day == 8 && d.Hour == 11) g = "abc";
    std::string line = Line(d, g, 5.0);
    if (d.Day == 4 && d.Hour == 12) line = line.substr(0, line.rfind(';')) + ";NaN";
    if (d.Day == 6 && d.Hour == 10) line = line.substr(0, line.rfind(';'));
    lines.push_back(line);
  }
  c.Run(lines);
  SetUiBridge(nullptr);
  RuntimeEnv().RunContext = context;
  ASSERT_TRUE(c.Result.HasNoFatalError()) << c.Result.EMessage;
  // However many faulty lines, one box a kind once the user asked to ignore it (undefined data on the 3rd, the
  // unreadable number on the 8th, the missing hours of the 9th); everything goes to the report all the same.
  EXPECT_EQ(boxes.Boxes, 3) << boxes.Texts;
  EXPECT_EQ(boxes.Texts.find("Date 03/01/15 09:00"), 0u) << boxes.Texts;
  EXPECT_NE(boxes.Texts.find("Press Cancel to ignore further messages of this kind"), std::string::npos);
  EXPECT_EQ(c.Conv->ErrVariables[1], 7 + 1);
  EXPECT_EQ(c.Conv->ErrVariables[2], 1);
  EXPECT_EQ(c.Conv->MissVariables[2], 1);
  const std::string& report = c.Conv->Report;
  const size_t other = report.find("numeric format");
  const size_t dates = report.find("\r\n\n*** Errors on the records date sequences\r\n3 records missing  ");
  // The count is of the lines told undefined data (not the 8th's, told its unreadable number); the line ending
  // before its temperature is a missing field, no undefined value.
  const size_t undefined = report.find(
      "\r\n\n*** 25 records with undefined data :\r\n"
      "03/01/15 09:00 to 04/01/15 08:00\t24  \"GlobHor\"  values undefined (null or missing)\r\n"
      "04/01/15 12:00 to 04/01/15 12:00\t1  \"T_Amb\"  values undefined (null or missing)\r\n"
      "08/01/15 11:00 to 08/01/15 11:00\t1  \"GlobHor\"  values undefined (null or missing)\r\n");
  ASSERT_NE(other, std::string::npos) << report;
  ASSERT_NE(dates, std::string::npos) << report;
  ASSERT_NE(undefined, std::string::npos) << report;
  // The other faults first, with their line (the 8th at 11:00 is line 1 + 7 x 24 + 11 + 1 = 181); then the dates
  // with each gap after a tab; then the undefined data.
  EXPECT_LT(other, dates);
  EXPECT_LT(dates, undefined);
  EXPECT_NE(report.find("Line #181, Value GlobHor"), std::string::npos) << report;
  EXPECT_EQ(report.find("NoLigSrc"), std::string::npos) << report;
  EXPECT_NE(report.find("Date 06/01/15 10:00: the field \"T_Amb\" is missing"), std::string::npos) << report;
  EXPECT_NE(report.find("\r\nDates 09/01/15 at 01h00 to 09/01/15 at 03h00\t3 records"), std::string::npos) << report;
  // Each undefined value is told once: as undefined data, not also as an undefined-value fault.
  EXPECT_FALSE(c.Conv->ErrorList.Contains_Code(ewGEN_UndefinedValue));
}

// With month-first dates asked for, only the messages telling a fault to the user follow it: the log, the end
// report and the undefined-data messages keep the day first (the report groups the undefined data by reading those
// dates back). The global is undefined from the 3rd at 09:00 through the night to the 4th's first sun; the 5th's
// 01:00 to 03:00 are missing.
TEST(AsciiConversion, MonthFirstDatesLeaveTheLogAndTheReportDayFirst) {
  import_test::LoadTexts();
  shading_test::TLogCapture log("ascii_us_dates");
  ThreadGlobalVars().IsDateUS = true;
  TConv c;
  c.Meteo = MeteoWithFormat(60);
  std::vector<std::string> lines = {"title"};
  TDate d = MakeTDate(15, 1, 1, 0, 0, 0);
  for (int h = 0; h < 144; ++h, TDateAddHours(d, 1)) {
    if (d.Day == 5 && d.Hour >= 1 && d.Hour <= 3) continue;
    std::string g = d.Hour >= 9 && d.Hour <= 15 ? "100" : "0";
    if (d.Day == 3 && d.Hour >= 9 && d.Hour <= 15) g = "-99";
    lines.push_back(Line(d, g, 5.0));
  }
  c.Run(lines);
  ThreadGlobalVars().IsDateUS = false;
  ASSERT_TRUE(c.Result.HasNoFatalError()) << c.Result.EMessage;
  const std::string& report = c.Conv->Report;
  EXPECT_NE(report.find("\r\n03/01/15 09:00 to 04/01/15 08:00\t24  \"GlobHor\"  values undefined"), std::string::npos)
      << report;
  EXPECT_NE(report.find("Dates 01/05/15 at 01h00 to 01/05/15 at 03h00"), std::string::npos) << report;
  const auto& items = c.Conv->ErrorList.Items();
  const auto undefined = std::find_if(items.begin(), items.end(),
                                      [](const tErrorRec& r) { return r.ErrCode == ewIMP_MissingData; });
  ASSERT_NE(undefined, items.end());
  EXPECT_EQ(undefined->EMessage.rfind("Date 03/01/15 09:00", 0), 0u) << undefined->EMessage;
  const std::string logged = log.Text();
  EXPECT_NE(logged.find("End of file: DateRead = 06/01/15 23:00"), std::string::npos) << logged;
}

TEST(AsciiConversion, AFaultDuringTheRunEndsItWithAnErrorAndRestoresTheNumberSettings) {
  TConv c;
  c.Meteo = MeteoWithFormat(60);
  std::vector<std::string> lines = {"title"};
  TDate d = MakeTDate(15, 1, 1, 0, 0, 0);
  for (int i = 0; i < 3000; ++i, TDateAddHours(d, 1)) lines.push_back(Line(d, "0", 20));
  ThreadGlobalVars().DecCarTR = false;
  const int32_t valErrBefore = ThreadGlobalVars().ValErrMessage;
  ThreadGlobalVars().ValErrMessage = 3;  // conversion boxes on, as a dialog may leave them
  shading_test::TLogCapture log("ascii_conversion_fault");
  int32_t duringRun = -1;
  c.Run(lines, [&duringRun](double, const std::string&) -> bool {
    duringRun = ThreadGlobalVars().ValErrMessage;
    throw std::runtime_error("handler failed");
  });
  // The run reads without conversion boxes, dates keeping their time; the thread's own settings come back.
  EXPECT_EQ(duringRun, 1 << 4);
  EXPECT_EQ(ThreadGlobalVars().ValErrMessage, 3);
  ThreadGlobalVars().ValErrMessage = valErrBefore;
  // The log names the file, the line and the step under way, then the record date.
  const std::string text = log.Text();
  EXPECT_NE(text.find("*** Conversion error *** handler failed\r\n"), std::string::npos) << text;
  EXPECT_NE(text.find("|NoFile = 1, NoLigSrc=2, Conv line data #2, DateLueDeb = 01/01/15 00:00\r\n"), std::string::npos)
      << text;
  EXPECT_EQ(c.Result.ErrCode, efGEN_Error);
  EXPECT_NE(c.Result.EMessage.find("handler failed"), std::string::npos) << c.Result.EMessage;
  EXPECT_FALSE(ThreadGlobalVars().DecCarTR);
  EXPECT_TRUE(c.Conv->WrittenFiles.empty());
}

TEST(AsciiConversion, DailyValuesSpreadByTheMarkovModel) {
  // June of daily globals of 25 MJ/m2 (a clearness index near 0.6 at 46 N), one day of 0 on the 15th.
  TConv c;
  c.Meteo = MeteoWithFormat(1440);
  auto* fmt = dynamic_cast<TMeteoFormat*>(c.Meteo->MeteoFormat.get());
  fmt->VarAscii(1).UnitId = uiMJ_m2_d;
  c.Meteo->SetMetOption(meoSynthetic, true);
  std::vector<std::string> lines = {"year;month;day;hour;minute;H;T"};
  for (int day = 1; day <= 30; ++day)
    lines.push_back(Line(MakeTDate(15, 6, day, 0, 0, 0), day == 15 ? "0" : "25", 20.0));
  c.Run(lines);
  ASSERT_TRUE(c.Result.HasNoFatalError()) << c.Result.EMessage;
  TVarSimul* g = c.Conv->VarMeteo->VarSimulByIdent(viGlobHor);
  const auto hour = [&](int day, int h) { return g->ValueN((day - 1) * 24 + h + 1, vaHour); };
  double differs = 0;
  for (int day : {1, 2, 15}) {
    SCOPED_TRACE(day);
    double sum = 0;
    for (int h = 0; h < 24; ++h) sum += hour(day, h);
    // Every hour drawn, the day keeps its global (within the precision of the stored hours: the draw changes from
    // run to run, and some days sum their rounding to 1.5e-4 MJ/m2); the night stays dark.
    EXPECT_NEAR(sum, day == 15 ? 0.0 : 25.0, 1e-3);
    EXPECT_EQ(hour(day, 1), 0.0);
    EXPECT_EQ(hour(day, 23), 0.0);
  }
  // Drawn hours, not the same clear-day shape each day.
  for (int h = 0; h < 24; ++h) differs = std::max(differs, std::fabs(hour(1, h) - hour(2, h)));
  EXPECT_GT(differs, 0.01);
  // The day without irradiation is reported (its clearness index is below what the model draws), not dropped.
  EXPECT_NE(c.Conv->Report.find("clearness index of 0.00"), std::string::npos) << c.Conv->Report;
}

// The day of stored horizontal hours transposed back onto the meteo object's plane (MJ/m2).
double PlaneDayOf(const TConv& c, int day) {
  TVarSimul* g = c.Conv->VarMeteo->VarSimulByIdent(viGlobHor);
  TVarSimul* d = c.Conv->VarMeteo->VarSimulByIdent(viDiffHor);
  double onPlane = 0;
  for (int h = 0; h < 24; ++h) {
    const int n = (day - 1) * 24 + h + 1;
    TTranspositionResult r;
    TransposeOrientAtDate(r, c.Meteo->InclSol, c.Meteo->AzimSol, c.Conv->UsesPerez, MakeTDate(15, 1, day, h, 30, 0),
                          c.Conv->SiteMet, g->ValueN(n, vaHour) / 0.0036, d->ValueN(n, vaHour) / 0.0036);
    onPlane += std::max(r.GlobT, 0.0) * 0.0036;
  }
  return onPlane;
}

TEST(AsciiConversion, DailyPlaneValuesSpreadByTheMarkovModel) {
  // January days measured on a plane toward the equator at 46 N: the horizontal hours drawn for them hold clearly
  // less (a clear winter day gives a 30 degree plane about 1.5 times the horizontal, a 60 degree one more), they
  // give the plane its day, and every hour is light or dark as the sun is.
  struct TCase {
    double tilt, day, low;
  };
  for (const TCase k : {TCase{30, 8, 0.4}, TCase{60, 10, 0.3}}) {
    SCOPED_TRACE(k.tilt);
    TConv c;
    c.Meteo = MeteoWithFormat(1440);
    auto* fmt = dynamic_cast<TMeteoFormat*>(c.Meteo->MeteoFormat.get());
    fmt->VarAscii(1).VarIdent = viGlobInc;
    fmt->VarAscii(1).UnitId = uiMJ_m2_d;
    c.Meteo->SetMetOption(meoSynthetic, true);
    c.Meteo->SetMetOption(meoPOAMeasured, true);
    c.Meteo->InclSol = k.tilt * 0.017453292519943295;
    c.Meteo->AzimSol = 0;
    std::vector<std::string> lines = {"year;month;day;hour;minute;Hinc;T"};
    for (int day = 1; day <= 20; ++day) lines.push_back(Line(MakeTDate(15, 1, day, 0, 0, 0), ReStr(k.day, 0, 1), 2.0));
    c.Run(lines);
    ASSERT_TRUE(c.Result.HasNoFatalError()) << c.Result.EMessage;
    TVarSimul* g = c.Conv->VarMeteo->VarSimulByIdent(viGlobHor);
    for (int day : {1, 10}) {
      SCOPED_TRACE(day);
      double sum = 0;
      for (int h = 0; h < 24; ++h) sum += g->ValueN((day - 1) * 24 + h + 1, vaHour);
      EXPECT_GT(sum, k.low * k.day);
      EXPECT_LT(sum, 0.9 * k.day);
      EXPECT_NEAR(PlaneDayOf(c, day), k.day, 0.02 * k.day);
      EXPECT_EQ(g->ValueN((day - 1) * 24 + 3, vaHour), 0.0);
    }
  }
}

TEST(AsciiConversion, ClearWinterDaysOnASteepPlaneAreNotReported) {
  // Clear January days of 16 MJ/m2 on a plane tilted 60 degrees toward the equator at 46 N: more than the
  // horizontal receives above the atmosphere (about 12 MJ/m2), about 0.6 of what the plane does. Not a doubtful
  // day; a plane day of 0.5 MJ/m2 is.
  TConv c;
  c.Meteo = MeteoWithFormat(1440);
  auto* fmt = dynamic_cast<TMeteoFormat*>(c.Meteo->MeteoFormat.get());
  fmt->VarAscii(1).VarIdent = viGlobInc;
  fmt->VarAscii(1).UnitId = uiMJ_m2_d;
  c.Meteo->SetMetOption(meoSynthetic, true);
  c.Meteo->SetMetOption(meoPOAMeasured, true);
  c.Meteo->InclSol = 60 * 0.017453292519943295;
  c.Meteo->AzimSol = 0;
  std::vector<std::string> lines = {"year;month;day;hour;minute;Hinc;T"};
  for (int day = 1; day <= 20; ++day)
    lines.push_back(Line(MakeTDate(15, 1, day, 0, 0, 0), day == 12 ? "0.5" : "16", 2.0));
  c.Run(lines);
  ASSERT_TRUE(c.Result.HasNoFatalError()) << c.Result.EMessage;
  EXPECT_EQ(c.Conv->Report.find("/01/15: a daily irradiation of 4.4 kWh/m²"), std::string::npos) << c.Conv->Report;
  EXPECT_NE(c.Conv->Report.find("12/01/15: a daily irradiation of 0.1 kWh/m² gives a clearness index of 0.0"), std::string::npos) << c.Conv->Report;
}

TEST(AsciiConversion, DailyPlaneValuesSpreadInTheShapeOfAClearDay) {
  // January days measured on a plane toward the equator at 46 N, without the Markov model: the horizontal hours
  // are a clear day's, scaled until the plane gets its day (a clear winter day gives a 30 degree plane about 1.5
  // times the horizontal, a 60 degree one more); the plane's own hours hold the day once.
  struct TCase {
    double tilt, day;
  };
  for (const TCase k : {TCase{30, 8}, TCase{60, 10}}) {
    SCOPED_TRACE(k.tilt);
    TConv c;
    c.Meteo = MeteoWithFormat(1440);
    auto* fmt = dynamic_cast<TMeteoFormat*>(c.Meteo->MeteoFormat.get());
    fmt->VarAscii(1).VarIdent = viGlobInc;
    fmt->VarAscii(1).UnitId = uiMJ_m2_d;
    c.Meteo->SetMetOption(meoPOAMeasured, true);
    c.Meteo->InclSol = k.tilt * 0.017453292519943295;
    c.Meteo->AzimSol = 0;
    std::vector<std::string> lines = {"year;month;day;hour;minute;Hinc;T"};
    for (int day = 1; day <= 20; ++day) lines.push_back(Line(MakeTDate(15, 1, day, 0, 0, 0), ReStr(k.day, 0, 1), 2.0));
    c.Run(lines);
    ASSERT_TRUE(c.Result.HasNoFatalError()) << c.Result.EMessage;
    TVarSimul* g = c.Conv->VarMeteo->VarSimulByIdent(viGlobHor);
    TVarSimul* inc = c.Conv->VarMeteo->VarSimulByIdent(viGlobInc);
    ASSERT_NE(inc, nullptr);
    for (int day : {1, 10}) {
      SCOPED_TRACE(day);
      double sum = 0, sumInc = 0;
      for (int h = 0; h < 24; ++h) {
        sum += g->ValueN((day - 1) * 24 + h + 1, vaHour);
        sumInc += inc->ValueN((day - 1) * 24 + h + 1, vaHour);
      }
      EXPECT_GT(sum, 0.3 * k.day);
      EXPECT_LT(sum, 0.8 * k.day);
      EXPECT_NEAR(PlaneDayOf(c, day), k.day, 0.02 * k.day);
      EXPECT_NEAR(sumInc, k.day, 1e-3);
      EXPECT_EQ(g->ValueN((day - 1) * 24 + 3, vaHour), 0.0);
      EXPECT_EQ(inc->ValueN((day - 1) * 24 + 3, vaHour), 0.0);
      // A clear day: the noon hours hold the most.
      EXPECT_GT(g->ValueN((day - 1) * 24 + 13, vaHour), g->ValueN((day - 1) * 24 + 10, vaHour));
    }
  }
}

TEST(AsciiConversion, DailyLinesShowTheirNoonHour) {
  // A June day of 25 MJ/m2 holds about 850 W/m2 at noon; its day sum shown as a power would read some 6900 W/m2.
  TConv c;
  c.Meteo = MeteoWithFormat(1440);
  auto* fmt = dynamic_cast<TMeteoFormat*>(c.Meteo->MeteoFormat.get());
  fmt->VarAscii(1).UnitId = uiMJ_m2_d;
  std::vector<std::string> lines = {"year;month;day;hour;minute;H;T"};
  for (int day = 1; day <= 20; ++day) lines.push_back(Line(MakeTDate(15, 6, day, 0, 0, 0), "25", 20.0));
  std::vector<std::string> notices;
  c.Run(lines, [&](double, const std::string& text) {
    if (text.rfind("GlobH;", 0) == 0 || text.rfind("DateRead;", 0) == 0) notices.push_back(text);
    return true;
  });
  ASSERT_TRUE(c.Result.HasNoFatalError()) << c.Result.EMessage;
  ASSERT_GE(notices.size(), 2u);
  EXPECT_EQ(notices[0], "DateRead;01/06/15, values at 12h:");
  const double noon = std::stod(notices[1].substr(6));
  EXPECT_GT(noon, 600) << notices[1];
  EXPECT_LT(noon, 1100) << notices[1];
}

TEST(AsciiConversion, DailyPlaneDaysSeeTheGroundOfTheirMonth) {
  // A steep plane over snow (albedo 0.8 in January) gets more from the ground: fewer horizontal hours give its
  // day than over grass (0.2); the site's own albedo stays as it was.
  double sums[2] = {};
  for (int k = 0; k < 2; ++k) {
    TConv c;
    c.Meteo = MeteoWithFormat(1440);
    auto* fmt = dynamic_cast<TMeteoFormat*>(c.Meteo->MeteoFormat.get());
    fmt->VarAscii(1).VarIdent = viGlobInc;
    fmt->VarAscii(1).UnitId = uiMJ_m2_d;
    c.Meteo->SetMetOption(meoPOAMeasured, true);
    c.Meteo->InclSol = 60 * 0.017453292519943295;
    c.Meteo->AzimSol = 0;
    c.Meteo->AlbedoMon.fill(0.2);
    if (k == 1) c.Meteo->AlbedoMon[1] = 0.8;
    std::vector<std::string> lines = {"year;month;day;hour;minute;Hinc;T"};
    for (int day = 1; day <= 20; ++day) lines.push_back(Line(MakeTDate(15, 1, day, 0, 0, 0), "10", 2.0));
    c.Run(lines);
    ASSERT_TRUE(c.Result.HasNoFatalError()) << c.Result.EMessage;
    TVarSimul* g = c.Conv->VarMeteo->VarSimulByIdent(viGlobHor);
    for (int h = 1; h <= 24; ++h) sums[k] += g->ValueN(h, vaHour);
    EXPECT_DOUBLE_EQ(c.Conv->SiteMet.Albedo, c.Meteo->SiteMet.Albedo);
  }
  EXPECT_LT(sums[1], 0.985 * sums[0]) << sums[0] << " " << sums[1];
}

TEST(AsciiConversion, DailyEnergiesAreSpreadOverTheHoursNotRepeated) {
  // June days of 25 MJ/m2 with the day's grid energy (kWh) and the user's load (kWh): each day's hours hold the
  // day's energy once, the grid energy in the shape of the day's sun (none at night), the load evenly.
  TConv c;
  c.Meteo = MeteoWithFormat(1440);
  auto* fmt = dynamic_cast<TMeteoFormat*>(c.Meteo->MeteoFormat.get());
  fmt->VarAscii(1).UnitId = uiMJ_m2_d;
  fmt->AddVarAscii(viE_Grid, VarTypeOf(viE_Grid), 8, 1.0, uikWh);
  fmt->AddVarAscii(viE_Load, VarTypeOf(viE_Load), 9, 1.0, uikWh);
  std::vector<std::string> lines = {"year;month;day;hour;minute;H;T;EGrid;ELoad"};
  for (int day = 1; day <= 20; ++day)
    lines.push_back(Line(MakeTDate(15, 6, day, 0, 0, 0), "25", 20.0) + ";" + std::to_string(10 + day) + ";12");
  c.Run(lines);
  ASSERT_TRUE(c.Result.HasNoFatalError()) << c.Result.EMessage;
  TVarSimul* grid = c.Conv->VarMeteo->VarSimulByIdent(viE_Grid);
  TVarSimul* load = c.Conv->VarMeteo->VarSimulByIdent(viE_Load);
  ASSERT_NE(grid, nullptr);
  ASSERT_NE(load, nullptr);
  for (int day : {1, 7, 19}) {
    SCOPED_TRACE(day);
    double sumGrid = 0, sumLoad = 0;
    for (int h = 0; h < 24; ++h) {
      sumGrid += grid->ValueN((day - 1) * 24 + h + 1, vaHour);
      sumLoad += load->ValueN((day - 1) * 24 + h + 1, vaHour);
      EXPECT_NEAR(load->ValueN((day - 1) * 24 + h + 1, vaHour), 12 * 3.6 / 24, 1e-3);
    }
    EXPECT_NEAR(sumGrid, (10 + day) * 3.6, 1e-3);
    EXPECT_NEAR(sumLoad, 12 * 3.6, 1e-3);
    EXPECT_EQ(grid->ValueN((day - 1) * 24 + 2, vaHour), 0.0);
  }
}


// The accumulation follows the step: the hour, the day, the minute for any other step.
TEST(AsciiConversion, TheStepGivesTheAccumulation) {
  for (const auto& [step, acc] : {std::pair<int16_t, tVarAcc>{60, vaHour}, {1440, vaDay}, {10, vaMinute}}) {
    auto m = MeteoWithFormat(step);
    TCustomMeteo conv("none.txt", m.get());
    conv.Conv_Init();
    EXPECT_EQ(conv.AccumMode, acc) << step;
  }
}

// A line told a missing record before it is not told its undefined global besides (it is still counted); the
// same line in sequence is.
// A line is listed once, with the first of its faults: its own value's before the gap that precedes it. A line
// told a date fault is not told its missing data besides; a value it cannot use still counts in the runs.
TEST(AsciiConversion, ALineAfterAGapKeepsItsFirstFault) {
  const struct {
    bool Gap;
    const char* Value;  // at noon of the second day, the line after the gap
    TErrorCode Listed;
    int Undefined;
  } cases[] = {
      {false, "-99", ewIMP_MissingData, 1},
      {true, "-99", ewGEN_UndefinedValue, 1},
      {true, "4x0", ewGEN_InvalidNumericFormat, 1},
      {true, "400", ewIMP_OneMeasMissing, 0},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(std::string(k.Gap ? "after a gap, " : "in sequence, ") + k.Value);
    TConv c;
    c.Meteo = MeteoWithFormat(60);
    std::vector<std::string> lines = {"title"};
    TDate d = MakeTDate(15, 6, 1, 0, 0, 0);
    for (int i = 0; i < 48; ++i, TDateAddHours(d, 1)) {
      if (k.Gap && i == 35) continue;
      const bool sun = d.Hour >= 6 && d.Hour <= 18;
      lines.push_back(Line(d, i == 36 ? k.Value : sun ? "400" : "0", 15));
    }
    c.Run(lines);
    ASSERT_TRUE(c.Result.HasNoFatalError()) << c.Result.EMessage;
    EXPECT_EQ(c.Conv->ErrorList.Count(), 1) << c.Conv->ErrorList.DispMessages(3, 10);
    EXPECT_EQ(c.Conv->ErrorList.NError_Code(k.Listed), 1);
    EXPECT_EQ(c.Conv->NRecMiss, k.Gap ? 1 : 0);
    EXPECT_EQ(c.Conv->ErrVariables[1], k.Undefined);
  }
}

// Measurements on a plane are turned back to the horizontal without a solver box an hour: the run silences them
// and puts the thread's setting back at its end. Counted dates start the list at the meteo's first date.
TEST(AsciiConversion, APlaneRunSilencesTheSolverBoxesForItsOwnTime) {
  TGlobalVars& gv = ThreadGlobalVars();
  const uint32_t kept = gv.MathErrMessage;
  for (const bool plane : {false, true}) {
    auto m = MeteoWithFormat(60);
    m->SetMetOption(meoPOAMeasured, plane);
    static_cast<TMeteoFormat*>(m->MeteoFormat.get())->DatesMode = dmSequencial;
    m->DateDebF = MakeTDate(15, 1, 1, 0, 0, 0);
    TCustomMeteo conv("none.txt", m.get());
    conv.LastDateRec = MakeTDate(14, 6, 1, 0, 0, 0);
    gv.MathErrMessage = 0xFFFF;
    conv.Conv_Init();
    EXPECT_EQ((gv.MathErrMessage & 2u) == 0, plane);
    EXPECT_EQ(conv.LastDateRec, conv.DateDebF);
  }
  TConv c;
  c.Meteo = MeteoWithFormat(60);
  c.Meteo->SetMetOption(meoPOAMeasured, true);
  gv.MathErrMessage = 0xFFFF;
  c.Run({"title", "2015;1;1;0;0;0;5.0"});
  EXPECT_EQ(gv.MathErrMessage, 0xFFFFu);
  gv.MathErrMessage = kept;
}

// Records that go back are told against the last record in order, until the dates pass it again; the run then
// closes with the success, the one fault met, or the word that the list of faults is on the clipboard.
TEST(AsciiConversion, AnteriorRunsAndTheClosingMessage) {
  import_test::LoadTexts();
  const auto lines = [](std::vector<int> aBackHours) {
    std::vector<std::string> l = {"title"};
    TDate d = MakeTDate(15, 1, 1, 0, 0, 0);
    // The sun is up from 8 to 16 h.
    const auto g = [](const TDate& aDate) { return aDate.Hour >= 8 && aDate.Hour <= 16 ? "200" : "0"; };
    for (int h = 0; h < 48; ++h, TDateAddHours(d, 1)) {
      l.push_back(Line(d, g(d), 5.0));
      if (h == 20)
        for (int back : aBackHours) {
          TDate b = d;
          TDateAddHours(b, -back);
          l.push_back(Line(b, g(b), 5.0));
        }
    }
    return l;
  };
  tErrorRec success;
  success.SetError(eiIMP_ConvSucessful);
  {
    TConv c;
    c.Meteo = MeteoWithFormat(60);
    c.Run(lines({}));
    ASSERT_TRUE(c.Result.HasNoFatalError()) << c.Result.EMessage;
    EXPECT_EQ(c.Conv->EndMessage, success.EMessage);
    EXPECT_EQ(c.Conv->EndCaption, T("GeneratingFile", {"Ascii.MET"}));
  }
  {
    TConv c;
    c.Meteo = MeteoWithFormat(60);
    c.Run(lines({3}));
    ASSERT_TRUE(c.Result.HasNoFatalError()) << c.Result.EMessage;
    ASSERT_EQ(c.Conv->NRecAnt, 1);
    EXPECT_EQ(c.Conv->EndMessage, success.EMessage + "\r\n\n" + c.Conv->ErrorList.Items().back().EMessage);
  }
  {
    // 17:00 then 18:00 after 20:00: both fall before 20:00, the second though after the first.
    TConv c;
    c.Meteo = MeteoWithFormat(60);
    c.Run(lines({3, 2}));
    ASSERT_TRUE(c.Result.HasNoFatalError()) << c.Result.EMessage;
    EXPECT_EQ(c.Conv->NRecAnt, 2);
    tErrorRec second;
    second.SetError(ewIMP_AnteriorMeas, {}, "01/01/15 at 18h00", "01/01/15 at 20h00");
    bool told = false;
    for (const tErrorRec& r : c.Conv->ErrorList) told = told || r.EMessage == second.EMessage;
    EXPECT_TRUE(told);
    EXPECT_EQ(c.Conv->EndMessage, success.EMessage + "\r\n\n" + T("ErrorsCopiedToClipboard"));
  }
}


// A counted file of one value a line: a night's "0" is a record and keeps the following hours in their place; a
// line of separators only is no record.
TEST(AsciiConversion, ASingleValueIsARecordALineOfSeparatorsIsNot) {
  TConv c;
  c.Meteo = std::make_unique<TMeteo>();
  auto f = std::make_unique<TMeteoFormat>();
  f->DatesMode = dmSequencial;
  f->Separ = u';';
  f->MeasureStep = 60;
  f->NLigDeb = 1;
  f->TypeRE = 1;
  f->NoFieldDate.fill(0);
  f->AddVarAscii(viGlobHor, tUnitVarType::vtIrrad, 1, 1.0, uiW_m2);
  c.Meteo->MeteoFormat = std::move(f);
  c.Meteo->SiteMet.SiteName = "Asciiville";
  c.Meteo->SiteMet.Latitude = 46.2 * 0.017453292519943295;
  c.Meteo->SiteMet.Longitude = 6.15 * 0.017453292519943295;
  c.Meteo->SiteMet.TimeZone = 1;
  c.Meteo->DateDebF = MakeTDate(15, 6, 1, 0, 0, 0);
  std::vector<std::string> lines = {"GHI"};
  for (int h = 0; h < 72; ++h) {
    const int hour = h % 24;
    lines.push_back(hour == 12 ? "600" : hour >= 6 && hour <= 18 ? "300" : "0");
    if (h == 30) lines.push_back(";;");
  }
  c.Run(lines);
  ASSERT_TRUE(c.Result.HasNoFatalError()) << c.Result.EMessage;
  EXPECT_EQ(c.Conv->NoLigEff, 72);
  // Hour 12:00 of the third day is hour 61 of the period (1-based) and holds the noon value.
  TVarSimul* g = c.Conv->VarMeteo->VarSimulByIdent(viGlobHor);
  ASSERT_NE(g, nullptr);
  EXPECT_NEAR(g->ValueN(2 * 24 + 13, vaHour) / 0.0036, 600, 0.5);
  EXPECT_NEAR(g->ValueN(2 * 24 + 12, vaHour) / 0.0036, 300, 0.5);
}

// The gaps between records by their size: one record, records, days (a daily source's step has no records in a
// day, its gap of two days is days missing); none told across the day the clocks go back. Dates in the messages
// as the user reads them.
TEST(AsciiConversion, GapsAreToldByTheirSize) {
  import_test::LoadTexts();
  struct TCase {
    int Step;        // minutes
    int Skipped;     // records left out after the 20th
    bool WinterDay;  // the records about the gap on the day summer time ends
    TErrorCode Code;
    const char* Text;
  };
  for (const TCase k : {TCase{60, 1, false, ewIMP_OneMeasMissing, "Date 01/10/15 at 20h00: missing record"},
                        TCase{60, 3, false, ewIMP_SeveraMeasMissing, "Dates 01/10/15 at 20h00 to 01/10/15 at 22h00: 3 records"},
                        TCase{60, 48, false, ewIMP_SeveraDaysMissing, "to 03/10/15 at 19h00: 2.04 days"},
                        TCase{1440, 1, false, ewIMP_OneMeasMissing, "Date 21/10/15 at 00h00: missing record"},
                        TCase{1440, 2, false, ewIMP_SeveraDaysMissing, "to 22/10/15 at 00h00: 3.00 days"},
                        TCase{60, 3, true, ewIMP_SeveraMeasMissing, nullptr}}) {
    SCOPED_TRACE(std::to_string(k.Step) + " min, " + std::to_string(k.Skipped) + (k.WinterDay ? ", winter day" : ""));
    TConv c;
    c.Meteo = MeteoWithFormat(static_cast<int16_t>(k.Step));
    auto* fmt = dynamic_cast<TMeteoFormat*>(c.Meteo->MeteoFormat.get());
    // Summer time for the winter-day case only: it dates a daily source's midnight lines in the evening before.
    fmt->UsesDST = k.WinterDay;
    fmt->DateHEte = MakeTDate(15, 3, 29, 2, 0, 0);
    fmt->DateHHiver = MakeTDate(15, 10, 1, 2, 0, 0);
    std::vector<std::string> lines = {"title"};
    TDate d = MakeTDate(15, 10, 1, 0, 0, 0);
    for (int i = 0; i < 100; ++i, TDateAddMinutes(d, k.Step))
      if (i < 20 || i >= 20 + k.Skipped) lines.push_back(Line(d, "0", 10.0));
    // A gap marks its line as one with a warning while it is told.
    std::vector<bool> marked;
    c.Ask = [&](const std::string& aMessage) {
      if (k.Text && aMessage.find(k.Text) != std::string::npos)
        marked.push_back((c.Conv->Escape & TCustomMeteo::kEscWarning) != 0);
      return true;
    };
    c.Run(lines);
    EXPECT_EQ(marked, std::vector<bool>(k.Text ? 1 : 0, true));
    ASSERT_TRUE(c.Result.HasNoFatalError()) << c.Result.EMessage;
    const auto& items = c.Conv->ErrorList.Items();
    const auto told = std::find_if(items.begin(), items.end(), [](const tErrorRec& r) {
      return r.ErrCode == ewIMP_OneMeasMissing || r.ErrCode == ewIMP_SeveraMeasMissing ||
             r.ErrCode == ewIMP_SeveraDaysMissing;
    });
    if (!k.Text) {
      EXPECT_EQ(told, items.end()) << c.Conv->Report;
      continue;
    }
    ASSERT_NE(told, items.end()) << c.Conv->Report;
    EXPECT_EQ(told->ErrCode, k.Code);
    EXPECT_NE(told->EMessage.find(k.Text), std::string::npos) << told->EMessage;
  }
}

// More than a year of lines stops the reading at the first record past the year, the place told as the date read
// or, for counted dates, as the line.
TEST(AsciiConversion, TheYearsLimitTellsWhereTheReadingStopped) {
  import_test::LoadTexts();
  for (const bool counted : {false, true}) {
    SCOPED_TRACE(counted ? "counted" : "read");
    TConv c;
    c.Meteo = MeteoWithFormat(60);
    c.Meteo->DateDebF = MakeTDate(15, 1, 1, 0, 0, 0);
    if (counted) dynamic_cast<TMeteoFormat*>(c.Meteo->MeteoFormat.get())->DatesMode = dmSequencial;
    std::vector<std::string> lines = {"title"};
    TDate d = MakeTDate(15, 1, 1, 0, 0, 0);
    for (int h = 0; h < 8760 + 30; ++h, TDateAddHours(d, 1)) lines.push_back(Line(d, "0", 10.0));
    c.Run(lines);
    ASSERT_TRUE(c.Conv->ErrorList.Contains_Code(efIMP_12MonthsLimit)) << c.Conv->Report;
    const std::string place = counted ? "Line 8762" : "Date 01/01/16 at 00h00";
    EXPECT_NE(c.Conv->Report.find("error while reading " + place), std::string::npos) << c.Conv->Report;
  }
}

// A run that reads its lines but no hour after the first date writes nothing and says so: the abort and its
// reason, never the success.
TEST(AsciiConversion, NoHourAfterTheFirstDateAbortsTheConversion) {
  import_test::LoadTexts();
  TConv c;
  c.Meteo = MeteoWithFormat(5);
  std::vector<std::string> lines = {"title"};
  TDate d = MakeTDate(15, 6, 1, 0, 0, 0);
  for (int i = 0; i < 11; ++i, TDateAddMinutes(d, 5)) lines.push_back(Line(d, "0", 20));
  c.Run(lines);
  EXPECT_EQ(c.Result.ErrCode, efIMP_ImportAborted);
  tErrorRec none;
  none.SetError(efIMP_NoDataImported);
  EXPECT_EQ(c.Conv->EndMessage, T("ConversionAborted") + "\r\n\n" + none.EMessage);
  EXPECT_EQ(c.Result.EMessage, c.Conv->EndMessage);
  EXPECT_EQ(c.Conv->EndCaption, CapitalizeStr(T("Error")));
  EXPECT_TRUE(c.Conv->WrittenFiles.empty());
}

}  // namespace
}  // namespace tarvik
