// The output file of a simulation: header block, date layouts, decimals, fixed-width columns, the yearly line of a
// monthly file, and failures that must not throw out of a run.
#include "simulation/output/simul_fich_writer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "common/temp_folder.h"
#include "base/objects/obj_pv.h"
#include "simulation/output/simul_fich.h"
#include "simulation/output/simul_fich_table.h"
#include "simvars/var_context.h"
#include "simvars/var_simul.h"
#include "simvars/var_simul_list.h"
#include "util/files/file_ops.h"
#include "util/files/file_utils.h"

namespace tarvik {
namespace {

// January 2023, hourly.
class TJanuaryOwner : public TVarOwnerContext {
 public:
  bool IsMeteo() const override { return true; }
  bool HasPeriod() const override { return true; }
  TDate PeriodBegin() const override { return TDate{23, 1, 1, 0, 0, 0}; }
  TDate PeriodEnd() const override { return TDate{23, 1, 31, 23, 0, 0}; }
};

std::vector<std::string> ReadLines(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  const std::string all = ss.str();
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < all.size()) {
    const size_t end = all.find("\r\n", start);
    if (end == std::string::npos) {
      lines.push_back(all.substr(start));  // a line without CR LF shows up as such
      break;
    }
    lines.push_back(all.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

class SimulFichWriterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    gh = list.CreateAndAddVarSimul(viGlobHor, vaHour, vsSimul, smSingle);
    tamb = list.CreateAndAddVarSimul(viT_Amb, vaHour, vsSimul, smSingle);
    // 12.5 degC at every hour; 450 W/m2 (1.62 MJ/m2) at 12:00 of 5 January.
    for (int h = 1; h <= tamb->NValHor; ++h) tamb->SetValHorSingle(h, 12.5);
    gh->SetValHorSingle(4 * 24 + 13, 450 * 0.0036);
    gh->AccumAllData();
    tamb->AccumAllData();
    def.NomChemin = tmp.Path().string();
    def.NomFichWr = "out.CSV";
    def.VarIdentWr = {viGlobHor, viE_Grid /* not in the list: skipped */, viT_Amb};
    def.UnitWR = uiW_m2;
    header.Version = "7.0.0";
    header.DateCalcul = TDate{23, 2, 3, 14, 5, 0};
    header.DateDebS = owner.PeriodBegin();
    header.DateFinS = owner.PeriodEnd();
  }
  // Writes the header and one line for each given date, then closes.
  std::vector<std::string> WriteFile(const std::vector<TDate>& dates, tVarAcc step) {
    def.SetOutputOn(true);
    def.SetSilent(true);
    TSimulFichWriter w(def, list);
    EXPECT_TRUE(w.Open(header).IsEmpty());
    for (const TDate& d : dates) {
      list.DateSim = d;
      EXPECT_TRUE(w.WriteValues(step).IsEmpty());
    }
    EXPECT_TRUE(w.Close().IsEmpty());
    return ReadLines(def.FilePath());
  }

  TJanuaryOwner owner;
  TVarSimulList list{&owner};
  TVarSimul* gh = nullptr;
  TVarSimul* tamb = nullptr;
  test::TTempFolder tmp;
  TSimulFich def;
  TSimulFichHeader header;
};

TEST_F(SimulFichWriterTest, SeparatedHourlyFileHasItsHeaderBlockAndDecimalComma) {
  def.DecimalSep = u',';
  const std::vector<std::string> lines = WriteFile({TDate{23, 1, 5, 12, 0, 0}}, vaHour);
  ASSERT_EQ(lines.size(), 14u);
  EXPECT_EQ(lines[0], "TARVIK 7.0.0");
  EXPECT_EQ(lines[1], ";File;File date;Description");
  EXPECT_EQ(lines[2], "");  // no project given
  EXPECT_EQ(lines[6], "Simulation date;;03/02/23 14h05");
  EXPECT_EQ(lines[7], "");
  EXPECT_EQ(lines[8].rfind("Simulation:;", 0), 0u) << lines[8];
  EXPECT_EQ(lines[9], "");
  EXPECT_EQ(lines[10], "Date;GlobHor;T_Amb");
  // The units in the file's code page (1252): the superscript two and the degree sign are one byte each.
  EXPECT_EQ(lines[11], "    ;W/m\xB2;\xB0" "C");
  EXPECT_EQ(lines[12], "");
  // 450 W/m2 and 12.5 degC with the decimal comma, dates with '/' and ':'.
  EXPECT_EQ(lines[13], "05/01/23 12:00;450;12,5");
  // The file was closed: the output has to be switched on again for the next run.
  EXPECT_FALSE(def.UsesHourlyFile());
  EXPECT_FALSE(def.IsSilent());
}

TEST_F(SimulFichWriterTest, CommaSeparatorKeepsTheDecimalPoint) {
  def.Separateur = u',';
  def.DecimalSep = u',';
  const std::vector<std::string> lines = WriteFile({TDate{23, 1, 5, 12, 0, 0}}, vaHour);
  ASSERT_EQ(lines.size(), 14u);
  EXPECT_EQ(lines[13], "05/01/23 12:00,450,12.5");
}

TEST_F(SimulFichWriterTest, DateLayouts) {
  struct TCase {
    uint8_t fmt;
    tVarAcc step;
    TDate date;
    const char* titles;
    const char* line;
  };
  const TCase cases[] = {
      {kDatesMonthFirst, vaHour, TDate{23, 1, 5, 12, 0, 0}, "Date;GlobHor;T_Amb", "01/05/23 12:00;450;12.5"},
      {kDatesMonthDayHour, vaHour, TDate{23, 1, 5, 0, 0, 0}, "Month;Day;Hour;GlobHor;T_Amb", " 1; 5; 0;0;12.5"},
      {kDatesDayOfYear, vaHour, TDate{23, 1, 5, 12, 0, 0}, "DayOfYear;Hour;GlobHor;T_Amb", "  5;12;450;12.5"},
      // A day of 12.5 degC with 1.62 MJ/m2 of global, in the preferred units of a daily line (kWh/m2/day).
      {kDatesDayFirst, vaDay, TDate{23, 1, 5, 23, 0, 0}, "Date;GlobHor;T_Amb", "05/01/23;0.45;12.5"},
      {kDatesMonthDayHour, vaDay, TDate{23, 1, 5, 23, 0, 0}, "Month;Day;GlobHor;T_Amb", " 1; 5;0.45;12.5"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(testing::Message() << int(c.fmt) << " step " << int(c.step));
    def.DatesFmt = c.fmt;
    def.TypeValW = c.step;
    def.UnitWR = c.step == vaHour ? uiW_m2 : uikWh_m2;
    const std::vector<std::string> lines = WriteFile({c.date}, c.step);
    ASSERT_EQ(lines.size(), 14u);
    EXPECT_EQ(lines[10], c.titles);
    EXPECT_EQ(lines[13], c.line);
  }
}

TEST_F(SimulFichWriterTest, FixedWidthColumnsOfSixCharacters) {
  def.ASCIIFmt = kSimulFichFixedWidth;
  def.NCarCol = 6;
  const std::vector<std::string> lines = WriteFile({TDate{23, 1, 5, 12, 0, 0}}, vaHour);
  ASSERT_EQ(lines.size(), 14u);
  EXPECT_EQ(lines[1], " File File date Description");
  // Titles and units in 7-character columns without separator.
  EXPECT_EQ(lines[10], "DateGlobHor  T_Amb");
  EXPECT_EQ(lines[11], "       W/m\xB2     \xB0" "C");
  // Data: a space, then 6 characters with 3 decimals, as many as fit.
  EXPECT_EQ(lines[13], "05/01/23 12:00 450.00 12.500");
}

TEST_F(SimulFichWriterTest, MonthlyFileEndsWithTheYearlyLine) {
  def.TypeValW = vaMonth;
  def.UnitWR = uikWh_m2;
  def.SetOutputOn(true);
  TSimulFichWriter w(def, list);
  ASSERT_TRUE(w.Open(header).IsEmpty());
  list.DateSim = TDate{23, 1, 31, 23, 0, 0};
  ASSERT_TRUE(w.WriteValues(vaMonth).IsEmpty());
  ASSERT_TRUE(w.WriteValues(vaYear).IsEmpty());
  def.SetSilent(true);
  ASSERT_TRUE(w.Close().IsEmpty());
  const std::vector<std::string> lines = ReadLines(def.FilePath());
  ASSERT_EQ(lines.size(), 15u);
  EXPECT_EQ(lines[13], "01/01/23;0.45;12.5");
  EXPECT_EQ(lines[14], "Yearly total;0.45;12.5");
}

TEST_F(SimulFichWriterTest, AFileThatCannotBeCreatedLeavesTheRunWithoutOutput) {
  def.NomChemin = tmp.Path().string() + "/no_such_folder";
  def.SetOutputOn(true);
  TSimulFichWriter w(def, list);
  const tErrorRec rec = w.Open(header);
  EXPECT_EQ(rec.ErrCode, efIOF_ErrorWritingFile);
  EXPECT_FALSE(w.IsOpen());
  EXPECT_FALSE(def.UsesHourlyFile());
  EXPECT_TRUE(w.WriteValues(vaHour).IsEmpty());  // nothing to write, nothing thrown
}

TEST_F(SimulFichWriterTest, AWriteErrorComesBackAsARecordNotAnException) {
  def.NomChemin = "/dev";
  def.NomFichWr = "full";
  def.SetOutputOn(true);
  TSimulFichWriter w(def, list);
  tErrorRec rec = w.Open(header);
  // The device takes nothing: the failure shows once the buffer is flushed.
  for (int i = 0; i < 20000 && rec.IsEmpty(); ++i) {
    list.DateSim = TDate{23, 1, static_cast<uint8_t>(1 + (i / 24) % 31), static_cast<uint8_t>(i % 24), 0, 0};
    rec = w.WriteValues(vaHour);
  }
  if (rec.IsEmpty()) rec = w.Close();
  EXPECT_EQ(rec.ErrCode, efIOF_ErrorWritingFile);
  EXPECT_FALSE(w.IsOpen());
  EXPECT_FALSE(def.UsesHourlyFile());
}

TEST_F(SimulFichWriterTest, AbortedRunKeepsItsNoteOrDeletesTheBatchFile) {
  def.SetOutputOn(true);
  def.SetSilent(true);
  {
    TSimulFichWriter w(def, list);
    ASSERT_TRUE(w.Open(header).IsEmpty());
    ASSERT_TRUE(w.WriteTextLine(kSimulAbortedText).IsEmpty());
    ASSERT_TRUE(w.Close().IsEmpty());
  }
  const std::vector<std::string> lines = ReadLines(def.FilePath());
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back(), "Simulation aborted by the user");

  // An aborted batch run leaves nothing of its own: the file of the run before stays as it was.
  def.SetOutputOn(true);
  TSimulFichWriter w(def, list);
  ASSERT_TRUE(w.Open(header).IsEmpty());
  w.Abort();
  EXPECT_EQ(ReadLines(def.FilePath()), lines);
  EXPECT_FALSE(def.UsesHourlyFile());
  def.NomFichWr = "aborted.CSV";
  def.SetOutputOn(true);
  TSimulFichWriter first(def, list);
  ASSERT_TRUE(first.Open(header).IsEmpty());
  first.Abort();
  EXPECT_FALSE(FichExiste(def.FilePath()));
}

// The lines go to a file beside the target until the run closes it: a run that ends on the way (killed, or its
// writer gone without a close) leaves the earlier file whole, and no stray file behind.
TEST_F(SimulFichWriterTest, TheFileIsReplacedOnlyWhenTheRunCloses) {
  std::ofstream(def.FilePath(), std::ios::binary) << "earlier run\r\n";
  def.SetOutputOn(true);
  def.SetSilent(true);
  {
    TSimulFichWriter w(def, list);
    ASSERT_TRUE(w.Open(header).IsEmpty());
    list.DateSim = TDate{23, 1, 1, 0, 0, 0};
    ASSERT_TRUE(w.WriteValues(vaHour).IsEmpty());
    EXPECT_EQ(ReadLines(def.FilePath()), std::vector<std::string>{"earlier run"});
  }
  EXPECT_EQ(ReadLines(def.FilePath()), std::vector<std::string>{"earlier run"});
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(tmp.Path()), {}), 1);
  const std::vector<std::string> lines = WriteFile({TDate{23, 1, 1, 0, 0, 0}}, vaHour);
  EXPECT_EQ(lines.size(), 14u);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(tmp.Path()), {}), 1);
}

// The file written during the run and the one written afterwards from the stored results hold the same text in
// the same bytes: code page 1252, as the spreadsheets the files go to read them; a character the code page lacks
// is a question mark in both.
TEST_F(SimulFichWriterTest, BothWaysWriteTheSameCodePage) {
  TObjPV variant(pvVCalcul);
  variant.Comment = "Fa\u00E7ade sud \u2192 20\u00B0";
  header.Variant = &variant;
  WriteFile({TDate{23, 1, 5, 12, 0, 0}}, vaHour);
  def.NomFichWr = "stored.CSV";
  def.SetOutputOn(true);
  def.SetSilent(true);
  ASSERT_TRUE(SimulFichWrite(def, list, header).IsEmpty());
  for (const char* name : {"out.CSV", "stored.CSV"}) {
    SCOPED_TRACE(name);
    std::ifstream in(tmp.File(name), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(bytes.find("Fa\xE7" "ade sud ? 20\xB0"), std::string::npos);
    EXPECT_NE(bytes.find("W/m\xB2"), std::string::npos);
    EXPECT_NE(bytes.find("\xB0" "C"), std::string::npos);
    EXPECT_EQ(bytes.find('\xC2'), std::string::npos) << "no UTF-8 sequence left";
  }
}

// An output never replaces a file the run reads (the variant's own file named as the output, for one).
TEST_F(SimulFichWriterTest, AnInputOfTheRunIsNeverTheOutput) {
  TObjPV variant(pvVCalcul);
  variant.NomF = "Farm.VC0";
  variant.CheminS = tmp.Dir();
  std::ofstream(tmp.File("Farm.VC0"), std::ios::binary) << "the variant\r\n";
  header.Variant = &variant;
  def.NomFichWr = "Farm.VC0";
  def.SetOutputOn(true);
  TSimulFichWriter w(def, list);
  const tErrorRec rec = w.Open(header);
  EXPECT_EQ(rec.ErrCode, efIOF_OutputIsInput);
  EXPECT_FALSE(w.IsOpen());
  EXPECT_EQ(ReadLines(tmp.File("Farm.VC0")), std::vector<std::string>{"the variant"});
  EXPECT_EQ(OutputOverwritesInput(tmp.Dir() + "./Farm.VC0", SimulFichInputFiles(header)), tmp.File("Farm.VC0"));
}

TEST(SimulFich, DefaultNameStepsPastTakenNamesAndFixedWidthUsesDat) {
  test::TTempFolder tmp;
  TSimulFich def;
  def.NomChemin = tmp.Path().string();
  EXPECT_EQ(def.NomFichWRDefault("", "x.VC0"), "Hourly_Results.CSV");
  EXPECT_EQ(def.NomFichWRDefault("/p/Demo.PRJ", "/p/Demo.VC3"), "Demo_VC3_HourlyRes_0.CSV");
  std::ofstream(tmp.Path().string() + "/Demo_VC3_HourlyRes_0.CSV") << "x";
  EXPECT_EQ(def.NomFichWRDefault("/p/Demo.PRJ", "/p/Demo.VC3"), "Demo_VC3_HourlyRes_1.CSV");
  def.ASCIIFmt = kSimulFichFixedWidth;
  EXPECT_EQ(def.NomFichWRDefault("/p/Demo.PRJ", "/p/Demo.VC3"), "Demo_VC3_HourlyRes_1.DAT");
}

TEST(SimulFich, PreferenceTextKeepsOnlyTheVariablesOfTheList) {
  TJanuaryOwner owner;
  TVarSimulList list(&owner);
  list.CreateAndAddVarSimul(viGlobHor, vaHour, vsSimul, smSingle);
  list.CreateAndAddVarSimul(viE_Grid, vaHour, vsSimul, smSingle);
  TSimulFich def;
  def.GetVariablesFromText("E_Grid;NoSuchVar;EArray;GlobHor;", &list);
  EXPECT_EQ(def.VarIdentWr, (TVarIdentSet{viE_Grid, viGlobHor}));
  EXPECT_EQ(def.VariablesText(), "E_Grid;GlobHor;");
  def.GetVariablesFromText("", &list);
  EXPECT_TRUE(def.VarIdentWr.empty());
}

}  // namespace
}  // namespace tarvik
