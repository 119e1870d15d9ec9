/*
 * Checks how an inverter is read from and written to one text line of the inverter database, using
 * the bundled CSV rows and hand-built lines. A line goes through GetFromString into a
 * TGridInverter, then out through SetToString, WriteObj or the clipboard check, and the result is
 * compared with the source by IsEqualInv or column by column. Hand-built lines start from one
 * sound 10 kW inverter, so each case states only the columns it changes. The separator that
 * several tests set in ThreadGlobalVars() is shared by the thread and stays in place after the
 * test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "base/environment/app_version.h"
#include "components/converters/grid_inverter.h"
#include "util/core/global_vars.h"
#include "util/core/runtime_env.h"
#include "util/files/clipboard_str.h"
#include "util/text/separated_fields.h"

namespace tarvik {
namespace {

// A missing or unreadable CSV gives an empty vector, not an error, so callers must check the size
// or index with at(), which throws on an empty list.
std::vector<std::string> BundledLines() {
  std::ifstream in(std::string(TARVIK_SOURCE_DATA_DIR) + "/DataRO/InverterDB.csv");
  std::vector<std::string> lines;
  std::string line;
  while (std::getline(in, line)) {
    // getline strips only the '\n'; with CRLF line ends the '\r' would otherwise stay in the last
    // field.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.rfind("INV_", 0) == 0) lines.push_back(line);
  }
  return lines;
}

// A sound 10 kW line with the columns set by number (1-based), ';'-separated, 97 columns.
std::string MakeLine(const std::vector<std::pair<int, std::string>>& changes) {
  // Column numbers run from 1 to 97 and are used as f[col - 1] without a bounds check, so a number
  // outside that range would write outside the vector.
  std::vector<std::string> f(97);
  const std::pair<int, const char*> base[] = {
      {1, "INV_"},   {2, "Generic"}, {3, "Line 10"}, {4, "Line10.OND"}, {8, "10"},   {9, "11"},   {11, "16"},
      {12, "400"},   {13, "Tri"},    {14, "50 Hz"},  {18, "50"},        {19, "600"}, {20, "200"}, {21, "800"},
      {22, "1000"},  {27, "MPPT"},   {28, "Limitation"}, {29, "Limitation"}, {30, "2"}, {31, "2"}, {62, "X"},
      {63, "98.2"},  {64, "97.8"},   {66, "3"}};
  for (const auto& [col, v] : base) f[col - 1] = v;
  // Applied after the base values so that a change wins; {14, ""} for instance blanks the grid
  // frequency.
  for (const auto& [col, v] : changes) f[col - 1] = v;
  std::string line;
  // The last field gets its ';' too, so a line holds 97 separators for 97 columns.
  for (const std::string& s : f) line += s + ";";
  return line;
}

TEST(GridInverterDB, EveryBundledLineReadsWritesAndReadsBack) {
  const std::vector<std::string> lines = BundledLines();
  ASSERT_GE(lines.size(), 3u);
  ThreadGlobalVars().CSVCar = ';';
  for (const std::string& line : lines) {
    TGridInverter inv;
    const tErrorRec rec = inv.GetFromString(line);
    EXPECT_TRUE(rec.HasNoErrorOrWarning()) << line << "\n" << rec.EMessage;
    const std::string written = inv.SetToString();
    TGridInverter back;
    EXPECT_TRUE(back.GetFromString(written).HasNoErrorOrWarning()) << written;
    EXPECT_EQ(back.IsEqualInv(&inv, true), 0u) << written;
    // Compares with the first written text, not with the bundled line, whose spelling of a value
    // may differ from the writer's.
    EXPECT_EQ(back.SetToString(), written);
    EXPECT_EQ(back.Commercial->Model, inv.Commercial->Model);
  }
}

TEST(GridInverterDB, KnownColumnsOfTheFirstBundledLine) {
  TGridInverter inv;
  ASSERT_TRUE(inv.GetFromString(BundledLines().at(0)).HasNoErrorOrWarning());
  EXPECT_EQ(inv.Commercial->Manufacturer, "Generic");
  EXPECT_DOUBLE_EQ(inv.Converter->PNomConv, 5.0);
  EXPECT_DOUBLE_EQ(inv.Converter->VMPPMax, 800);
  EXPECT_EQ(inv.Converter->MonoTri, coTri);
  // The two frequencies are independent options, so one inverter can carry both.
  EXPECT_TRUE(inv.IsGridFrequency50Hz() && inv.IsGridFrequency60Hz());
  EXPECT_EQ(inv.Transfo, itWithout);
}

TEST(GridInverterDB, ColumnRules) {
  ThreadGlobalVars().CSVCar = ';';
  {
    TGridInverter inv;  // unbalanced: counts come from columns 36-37
    // Columns 30 and 31 say 7 and 5 on purpose: the expected 2 MPPT and 2 + 1 = 3 inputs can't
    // come from them.
    inv.GetFromString(MakeLine({{30, "7"}, {31, "5"}, {32, "Y"}, {33, "X"}, {34, "20"}, {35, "10"}, {36, "2"}, {37, "1"}}));
    EXPECT_EQ(inv.NbMPPT, 2);
    EXPECT_EQ(inv.NbInputs, 3);
    EXPECT_FALSE(inv.IsStringInverter());
    EXPECT_TRUE(inv.IsUnbalanced());
  }
  {
    TGridInverter inv;
    inv.GetFromString(MakeLine({{14, "16.7 Hz"}}));
    EXPECT_TRUE(inv.IsGridFrequency17Hz());
    EXPECT_FALSE(inv.IsGridFrequency50Hz());
    TGridInverter back;
    back.GetFromString(inv.SetToString());
    EXPECT_TRUE(back.IsGridFrequency17Hz());
  }
  {
    TGridInverter inv;  // nominal AC current from the power: 10 kW / 400 V / sqrt(3)
    inv.GetFromString(MakeLine({}));
    // 10000 W / 400 V = 25 A, divided by sqrt(3) for three phases: about 14.43 A.
    EXPECT_NEAR(inv.Converter->INomAC, 25 / 1.73205081, 1e-9);
    // Empty cos phi columns read as 0, taken as 0.1.
    EXPECT_NEAR(inv.TanPhiMin, -std::tan(std::acos(0.1)), 1e-9);
    // tan(acos(0.1)) is about 9.95; the minimum carries the negative sign, the maximum the
    // positive one.
    EXPECT_NEAR(inv.TanPhiMax, std::tan(std::acos(0.1)), 1e-9);
  }
  {
    TGridInverter inv;  // an unknown phase text: no division
    inv.GetFromString(MakeLine({{13, "xyz"}}));
    EXPECT_EQ(inv.Converter->MonoTri, coNone);
    EXPECT_NEAR(inv.Converter->INomAC, 25, 1e-9);
  }
  {
    TGridInverter inv;  // overload only with PMaxOUT above PNomConv
    // PMaxOUT is lowered to 10, equal to PNomConv, so the mark in column 48 has no effect; inv2
    // keeps the base value 11 and the mark counts.
    inv.GetFromString(MakeLine({{9, "10"}, {48, "X"}}));
    EXPECT_FALSE(inv.HasPnomOverload());
    TGridInverter inv2;
    inv2.GetFromString(MakeLine({{48, "X"}}));
    EXPECT_TRUE(inv2.HasPnomOverload());
  }
  {
    // The limit is strict: 90 in column 65 does not select the CEC efficiency, 90.1 does, and
    // EfficEuro then holds that value.
    TGridInverter at90, above;
    at90.GetFromString(MakeLine({{65, "90"}}));
    above.GetFromString(MakeLine({{65, "90.1"}}));
    EXPECT_FALSE(at90.UsesCECEfficency());
    EXPECT_TRUE(above.UsesCECEfficency());
    EXPECT_DOUBLE_EQ(above.Converter->EfficEuro, 90.1);
  }
  {
    TGridInverter inv;  // power factor columns
    inv.GetFromString(MakeLine({{44, "X"}, {45, "y"}, {46, "0.9"}, {47, "0.8"}}));
    EXPECT_TRUE(inv.HasPowerFactor());
    EXPECT_TRUE(inv.IsPNomAppPower());
    // CosPhi gives 0.9 for either sign of the tangent, hence the separate check below that
    // TanPhiMin is negative.
    EXPECT_NEAR(TGridInverter::CosPhi(inv.TanPhiMin), 0.9, 1e-12);
    EXPECT_LT(inv.TanPhiMin, 0);
    EXPECT_NEAR(TGridInverter::CosPhi(inv.TanPhiMax), 0.8, 1e-12);
  }
  {
    TGridInverter inv;  // master/slave texts
    // Letter case and outer blanks do not matter. An unknown text falls back to msNo_M_S and
    // leaves its code in ErrorList.
    inv.GetFromString(MakeLine({{42, " master / slave "}}));
    EXPECT_EQ(inv.MasterSlave, msMasterSlave);
    TGridInverter bad;
    bad.GetFromString(MakeLine({{42, "whatever"}}));
    EXPECT_EQ(bad.MasterSlave, msNo_M_S);
    EXPECT_TRUE(bad.ErrorList.HasErrorCode(ewINV_MasterSlaveReading));
  }
}

TEST(GridInverterDB, SeparatorsAndDecimalCommas) {
  ThreadGlobalVars().CSVCar = ';';
  TGridInverter inv;
  inv.GetFromString(MakeLine({{8, "10,5"}, {9, "11,5"}}));
  EXPECT_DOUBLE_EQ(inv.Converter->PNomConv, 10.5);
  // A separator inside a name would shift every later column, so the writer turns it into a comma.
  inv.Commercial->Manufacturer = "A;B";
  const std::string line = inv.SetToString();
  EXPECT_EQ(NthField(line, 2, ';'), "A,B");
  EXPECT_EQ(NthField(line, 8, ';'), "10.5");
}

TEST(GridInverterDB, BadInputIsReported) {
  TGridInverter inv;
  // The first field must be the INV_ mark; another component's line is refused through the
  // returned record.
  EXPECT_EQ(inv.GetFromString("PV_;Generic;X;").ErrCode, efGEN_InvalidClipBLine);
  TGridInverter bad;
  bad.GetFromString(MakeLine({{38, "abc"}}));
  EXPECT_TRUE(bad.ErrorList.HasErrorCode(ewGEN_InvalidNumFormat));
}

TEST(GridInverterDB, FilesWrittenFromLinesReadBack) {
  // The process id in the name keeps test processes running at the same time out of each other's
  // files.
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("tarvik_ond_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  for (const std::string& line : BundledLines()) {
    TGridInverter inv;
    ASSERT_TRUE(inv.GetFromString(line).HasNoErrorOrWarning());
    const std::string name = inv.NomFDefault();
    ASSERT_TRUE(inv.WriteObj(name, dir.string() + "/").IsEmpty()) << name;
    TGridInverter back;
    ASSERT_EQ(back.ReadObjet((dir / name).string()), 0) << name;
    // The file was stored under the name from NomFDefault, which need not be the one given in the
    // line, so the file name difference is masked out.
    EXPECT_EQ(back.IsEqualInv(&inv, true) & ~kInvDiffFileName, 0u) << name;
  }
  std::filesystem::remove_all(dir);
}

TEST(GridInverterDB, ClipboardCheckReportsTheFaultyLines) {
  ThreadGlobalVars().CSVCar = ';';
  const std::vector<std::string> bundled = BundledLines();
  ASSERT_GE(bundled.size(), 2u);
  // No grid frequency: the check's warning.
  const std::string faulty = MakeLine({{3, "No frequency"}, {14, ""}});
  TGridInverter dialog;
  // The dialog object has its own separator field, set here besides the one of the thread.
  dialog.fCSVCar = ';';
  ASSERT_EQ(Clipboard().SetText(bundled[0] + "\r\n" + faulty + "\r\n" + bundled[1] + "\r\n"),
            TClipboardAccess::Done);
  const std::string text = dialog.CheckInvertersFromClibB();
  // rfind with position 0 tests for a prefix. All three lines are counted, but only the middle one
  // has a finding.
  EXPECT_EQ(text.rfind("3 inverters analyzed, 1 errors or infos found.", 0), 0u) << text;
  EXPECT_NE(text.find("\r\n\r\nGeneric; No frequency;"), std::string::npos) << text;
  EXPECT_EQ(text.find("Grid 5 kW"), std::string::npos);
  std::string left;
  Clipboard().GetText(left);
  EXPECT_TRUE(left.empty());  // read and cleared

  // Too short to hold one inverter line: refused.
  ASSERT_EQ(Clipboard().SetText("INV_" + std::string(95, ';')), TClipboardAccess::Done);
  // The text is 99 characters long: the right mark alone is not enough to have it analyzed.
  EXPECT_EQ(dialog.CheckInvertersFromClibB(), "");
}

// Regenerates the demo files of the repository from the first three bundled lines. A generator, not a check: it
// writes only when TARVIK_WRITE_DEMO_FILES is set in the environment.
TEST(GridInverterDB, WriteDemoFiles) {
  if (std::getenv("TARVIK_WRITE_DEMO_FILES") == nullptr) GTEST_SKIP() << "set TARVIK_WRITE_DEMO_FILES to write them";
  const std::string dir = std::string(TARVIK_SOURCE_DATA_DIR) + "/DataRO/Demo/Inverters/";
  std::filesystem::create_directories(dir);
  ThreadGlobalVars().CSVCar = ';';
  // The files carry the version of this build, as the program would write them.
  const TVersion savedVersion = RuntimeVersion();
  // The version is shared state of the running program, so the previous one is kept above and put
  // back at the end for the tests that follow.
  SetRuntimeVersion(kAppVersion);
  const std::vector<std::string> lines = BundledLines();
  for (size_t k = 0; k < lines.size() && k < 3; ++k) {
    TGridInverter inv;
    ASSERT_TRUE(inv.GetFromString(lines[k]).HasNoErrorOrWarning());
    // NomFDefault would end the name in ".ond", while the test reading the demo folder takes only
    // files with the extension ".OND".
    const std::string name = inv.NomF;  // the line's file name, with its ".OND"
    EXPECT_TRUE(inv.WriteObj(name, dir).IsEmpty()) << name;
  }
  SetRuntimeVersion(savedVersion);
}

}  // namespace
}  // namespace tarvik
