// The output file written in one go from stored results: the header rows, the date layouts, the monthly table
// with its yearly totals, the fixed-width layout, and the bits and messages after writing.
#include "simulation/output/simul_fich_table.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "common/temp_folder.h"
#include "project/variant/vcalcul.h"
#include "simulation/output/simul_fich.h"
#include "simvars/var_context.h"
#include "simvars/var_simul.h"
#include "simvars/var_simul_list.h"
#include "util/core/ui_bridge.h"

namespace tarvik {
namespace {

class TYear2023 : public TVarOwnerContext {
 public:
  bool IsMeteo() const override { return true; }
  bool HasPeriod() const override { return true; }
  TDate PeriodBegin() const override { return TDate{23, 1, 1, 0, 0, 0}; }
  TDate PeriodEnd() const override { return TDate{23, 12, 31, 23, 0, 0}; }
};

std::vector<std::string> ReadLines(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  const std::string all = ss.str();
  std::vector<std::string> lines;
  for (size_t start = 0; start < all.size();) {
    const size_t end = all.find("\r\n", start);
    lines.push_back(all.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) break;
    start = end + 2;
  }
  return lines;
}

class SimulFichTableTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // 12.5 degC every hour; 100 W/m2 at noon every day (0.36 MJ/m2, 0.1 kWh/m2).
    gh = list.CreateAndAddVarSimul(viGlobHor, vaHour, vsSimul, smSingle);
    tamb = list.CreateAndAddVarSimul(viT_Amb, vaHour, vsSimul, smSingle);
    for (int h = 1; h <= tamb->NValHor; ++h) {
      tamb->SetValHorSingle(h, 12.5);
      if ((h - 1) % 24 == 12) gh->SetValHorSingle(h, 0.36);
    }
    gh->AccumAllData();
    tamb->AccumAllData();
    def.NomChemin = tmp.Path().string();
    def.NomFichWr = "stored.CSV";
    def.VarIdentWr = {viGlobHor, viE_Grid /* not in the list: skipped */, viT_Amb};
    def.UnitWR = uikWh_m2;
    def.SetOutputOn(true);
    def.SetSilent(true);
    header.Version = "7.0.0";
    header.DateCalcul = TDate{24, 2, 3, 14, 5, 0};
    header.DateDebS = owner.PeriodBegin();
    header.DateFinS = owner.PeriodEnd();
  }
  TYear2023 owner;
  TVarSimulList list{&owner};
  TVarSimul* gh = nullptr;
  TVarSimul* tamb = nullptr;
  test::TTempFolder tmp;
  TSimulFich def;
  TSimulFichHeader header;
};

TEST_F(SimulFichTableTest, MonthlyFileEndsWithTheYearlyTotals) {
  def.TypeValW = vaMonth;
  def.DatesFmt = kDatesMonthDayHour;
  ASSERT_TRUE(SimulFichWrite(def, list, header).IsEmpty());
  const std::vector<std::string> lines = ReadLines(def.FilePath());
  ASSERT_GE(lines.size(), 9u + 3 + 12 + 1);
  EXPECT_EQ(lines[0].rfind("TARVIK 7.0.0", 0), 0u) << lines[0];
  EXPECT_EQ(lines[1].rfind(";File;File date;Description", 0), 0u) << lines[1];
  EXPECT_EQ(lines[6].rfind("Simulation date;;03/02/24 14h05;", 0), 0u) << lines[6];
  EXPECT_EQ(lines[8].rfind("Simulation:;", 0), 0u) << lines[8];
  // Column heads: the month only (no day in a monthly file), then the two variables held by the list.
  EXPECT_EQ(lines[10].rfind("Month;GlobHor;T_Amb", 0), 0u) << lines[10];
  // January: 31 noons of 0.1 kWh/m2; the mean temperature.
  EXPECT_EQ(lines[13].rfind(" 1;3.1;12.5", 0), 0u) << lines[13];
  EXPECT_EQ(lines[24].rfind("12;3.1;12.5", 0), 0u) << lines[24];
  // The year: 365 noons.
  EXPECT_EQ(lines[25].rfind("Yearly", 0), 0u) << lines[25];
  EXPECT_NE(lines[25].find(";36.5;12.5"), std::string::npos) << lines[25];
  // As after a run: the output bits are off.
  EXPECT_FALSE(def.UsesHourlyFile());
}

TEST_F(SimulFichTableTest, FixedWidthKeepsBlanksAndAlignsTheValues) {
  def.TypeValW = vaDay;
  def.ASCIIFmt = kSimulFichFixedWidth;
  def.NCarCol = 6;  // at least 7 characters in the table
  ASSERT_TRUE(SimulFichWrite(def, list, header).IsEmpty());
  const std::vector<std::string> lines = ReadLines(def.FilePath());
  ASSERT_GE(lines.size(), 13u + 365);
  EXPECT_EQ(lines[6].rfind("Simulation date  03/02/24 14h05", 0), 0u) << lines[6];
  // The date title as wide as the dates, each variable right-aligned in 7 characters after one blank.
  EXPECT_EQ(lines[10], "Date     GlobHor   T_Amb") << lines[10];
  // 1 January: 0.1 kWh/m2 and 12.5 degC, three decimals in 7 characters after one blank.
  EXPECT_EQ(lines[13], "01/01/23   0.100  12.500");
}

TEST_F(SimulFichTableTest, NothingWithoutTheOutputBit) {
  def.SetOutputOn(false);
  EXPECT_TRUE(SimulFichWrite(def, list, header).IsEmpty());
  EXPECT_TRUE(ReadLines(def.FilePath()).empty());
  // Nor for a variant whose own output switch is off, the definition's bit on.
  def.SetOutputOn(true);
  TVCalcul variant;
  variant.SetBit(kVCBitSimulFich, false);
  header.Variant = &variant;
  EXPECT_TRUE(SimulFichWrite(def, list, header).IsEmpty());
  EXPECT_TRUE(ReadLines(def.FilePath()).empty());
  variant.SetBit(kVCBitSimulFich, true);
  EXPECT_TRUE(SimulFichWrite(def, list, header).IsEmpty());
  EXPECT_FALSE(ReadLines(def.FilePath()).empty());
}

TEST_F(SimulFichTableTest, HourlyDayOfYearColumns) {
  def.TypeValW = vaHour;
  def.DatesFmt = kDatesDayOfYear;
  const TCSVTable t = def.GetResultTable(list);
  ASSERT_EQ(t.NColumns(), 4);  // day of year, hour, two variables
  EXPECT_EQ(t.NLines(), 3 + 8760);
  // 2 January 12:00 is hour 36 (row 3 + 36).
  EXPECT_EQ(t.GetEntry(0, 3 + 36), "  2");
  EXPECT_EQ(t.GetEntry(1, 3 + 36), "12");
  // 0.36 MJ/m2 in the hour: a mean of 100 W/m2.
  EXPECT_EQ(t.GetEntry(2, 3 + 36), "100");
}

}  // namespace
}  // namespace tarvik
