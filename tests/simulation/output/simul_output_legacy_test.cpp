// The older untagged files of a simulation plot (".SPL") and of an output file definition (".SFI"): the binary
// head of the oldest versions with its legacy numbers, the text line of later ones, the values or histogram that
// follow, and damaged files.
#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>

#include "simulation/output/simul_fich.h"
#include "simulation/output/simul_plot.h"
#include "util/files/dos_str.h"

namespace tarvik {
namespace {

using enum tPlotType;
using enum tPlotDefault;

std::string Bytes(std::initializer_list<int> aBytes) {
  std::string s;
  for (int b : aBytes) s += static_cast<char>(b);
  return s;
}
std::string Real48(double x) {
  uint8_t b[6];
  EXPECT_TRUE(DoubleToReal48(x, b));
  return std::string(reinterpret_cast<const char*>(b), 6);
}
std::string Int16(int x) { return Bytes({x & 0xFF, (x >> 8) & 0xFF}); }
std::string Int32(int x) { return Int16(x & 0xFFFF) + Int16((x >> 16) & 0xFFFF); }
const std::string kCLN = "/\r\n";

// Year, month, day, hour, minute, second.
std::string Date(int y, int m, int d, int h) { return Bytes({y, m, d, h, 0, 0}); }

// The part both untagged plot forms share: the period, the bins and the counts.
std::string PeriodBinsCounts(double aBinDeb, double aBinLarg, double aSeuil, int aNValAcc, int aNValRes) {
  return Date(90, 1, 1, 0) + Date(90, 12, 31, 23) + Real48(aBinDeb) + Real48(aBinLarg) + Real48(aSeuil) +
         Int16(aNValAcc) + Int16(aNValRes) + kCLN;
}

tErrorRec ReadPlot(TSimulPlot& p, const std::string& aBytes) {
  auto in = TDOSStr::FromBytes(aBytes);
  return p.Read(*in);
}

TEST(SimulPlotUntagged, BinaryHeadOf339WithItsHistogram) {
  // An array power histogram: legacy variable 45 (array energy), unit 6 (kW), Y as the total of X, predefined 8.
  std::string f = "pvSimulPlot;Array power distribution\r\nVersion=3.39;Flags=$00000001;0;0\r\n";
  f += Bytes({3, 1, 0, 0, 2, 45, 0, 6, 0, 8});
  f += PeriodBinsCounts(0, 0.5, 0, 0, 4);
  // The histogram's own record: mark, 4 bins from 0 by 0.5, counts, then the bin weights.
  f += Int16(0x1234) + Int16(4) + Real48(0) + Real48(0.5) + Int32(10) + Int32(9) + Bytes({0}) + Real48(0) +
       Real48(1) + kCLN;
  f += Real48(1) + Real48(2.5) + Real48(0) + Real48(4) + kCLN;
  TSimulPlot p;
  const tErrorRec rec = ReadPlot(p, f);
  ASSERT_FALSE(rec.HasFatalError()) << rec.EMessage;
  EXPECT_EQ(p.Comment, "Array power distribution");
  EXPECT_EQ(p.PlotType, ptHisto);
  EXPECT_EQ(p.VarAccP, vaHour);
  EXPECT_EQ(p.VarX, viEArray);
  EXPECT_EQ(p.UnitX, uikW);
  // The weight is the total of X: the unit of the whole period, and the Y variable is X itself.
  EXPECT_EQ(p.UnitY, TUnits::UnitGlob(uikW));
  EXPECT_EQ(p.VarY, viEArray);
  EXPECT_EQ(p.PlotDefault, pdDistrEArray);
  EXPECT_NEAR(p.GetBinWidth(), 0.5, 1e-9);
  EXPECT_EQ(p.DateFinP.Month, 12);
  ASSERT_NE(p.Histo, nullptr);
  ASSERT_EQ(p.Histo->NCan, 4);
  EXPECT_NEAR(p.Histo->SumBins(), 7.5, 1e-9);
  EXPECT_NEAR(p.Histo->YMaxValue(), 4, 1e-9);
}

TEST(SimulPlotUntagged, BinaryHeadBefore299HasNoPredefinedCode) {
  // Nine bytes: a daily time evolution of legacy variable 17 (plane irradiation) in unit 24 (kWh/m2); the count
  // mode of histograms does not apply to it. Three values follow.
  std::string f = "pvSimulPlot;Daily plane irradiation\r\nVersion=2.80;Flags=$00000001;0;0\r\n";
  f += Bytes({1, 2, 0, 0, 1, 0, 17, 0, 24});
  f += PeriodBinsCounts(0, 1, 0, 3, 365);
  f += Real48(5.5) + Real48(6.25) + Real48(1) + kCLN;
  TSimulPlot p;
  const tErrorRec rec = ReadPlot(p, f);
  ASSERT_FALSE(rec.HasFatalError()) << rec.EMessage;
  EXPECT_EQ(p.PlotType, ptTimeEvol);
  EXPECT_EQ(p.VarAccP, vaDay);
  EXPECT_EQ(p.VarY, viGlobInc);
  EXPECT_EQ(p.UnitY, uikWh_m2);
  EXPECT_EQ(p.PlotDefault, pdNone);
  // The values reserved are the values read.
  EXPECT_EQ(p.NValAcc, 3);
  EXPECT_EQ(p.NValRes, 3);
  EXPECT_NEAR(p.GetYVal(2), 6.25, 1e-9);
  EXPECT_EQ(p.Histo, nullptr);
}

TEST(SimulPlotUntagged, TextLineOfNamesAndTheOldInverterOutput) {
  // Up to 4.5.0 the inverter output stood for the energy to the grid; later it is itself.
  const struct {
    const char* Version;
    TVarIdent Expected;
  } cases[] = {{"4.50", viE_Grid}, {"5.00", viEOutInv}};
  for (const auto& c : cases) {
    std::string f = std::string("pvSimulPlot;Input-output\r\nVersion=") + c.Version + ";Flags=$00000001;0;0\r\n";
    f += "Scatter;Day;GlobInc;EOutInv;kWh_m2_d;kWh_d;I_O;\r\n";
    f += PeriodBinsCounts(0, 1, 0, 2, 365);
    f += Real48(4) + Real48(5) + kCLN + Real48(20) + Real48(25.5) + kCLN;
    TSimulPlot p;
    const tErrorRec rec = ReadPlot(p, f);
    ASSERT_FALSE(rec.HasFatalError()) << c.Version << ": " << rec.EMessage;
    EXPECT_EQ(p.PlotType, ptScatter) << c.Version;
    EXPECT_EQ(p.VarX, viGlobInc) << c.Version;
    EXPECT_EQ(p.VarY, c.Expected) << c.Version;
    EXPECT_EQ(p.UnitY, uikWh_d) << c.Version;
    EXPECT_EQ(p.PlotDefault, pdI_O) << c.Version;
    // Older than 7.3.0: the input-output diagram is shown on the report.
    EXPECT_TRUE(p.ShowOnReport) << c.Version;
    EXPECT_NEAR(p.GetXVal(2), 5, 1e-9) << c.Version;
    EXPECT_NEAR(p.GetYVal(2), 25.5, 1e-9) << c.Version;
  }
}

TEST(SimulPlotUntagged, UnknownNamesReadAsNothingAndValuesNeedTheirBit) {
  // No values-present bit: the arrays after the record are not read. Unknown names give the first value.
  std::string f = "pvSimulPlot;Odd\r\nVersion=6.00;Flags=$00000000;0;0\r\n";
  f += "Pie;Hour;NoSuchVar;GlobHor;NoUnit;W_m2;Nothing\r\n";
  f += PeriodBinsCounts(0, 1, 0, 2, 10);
  TSimulPlot p;
  const tErrorRec rec = ReadPlot(p, f);
  ASSERT_FALSE(rec.HasFatalError()) << rec.EMessage;
  EXPECT_EQ(p.PlotType, ptNone);
  EXPECT_EQ(p.VarX, viNone);
  EXPECT_EQ(p.VarY, viGlobHor);
  EXPECT_EQ(p.UnitX, uiNone);
  EXPECT_EQ(p.PlotDefault, pdNone);
  EXPECT_TRUE(p.ValY.empty());
}

TEST(SimulPlotUntagged, DamagedFilesEndInAnErrorNotACrash) {
  const std::string head = "pvSimulPlot;Cut\r\nVersion=6.00;Flags=$00000001;0;0\r\nTimeEvol;Hour;;GlobHor;;W_m2;\r\n";
  // Cut inside the bins; a count far beyond what a plot holds, with too few values behind it.
  const std::string cut = head + Date(90, 1, 1, 0) + Date(90, 1, 2, 0) + Real48(0);
  const std::string huge = head + PeriodBinsCounts(0, 1, 0, 32000, 32000) + Real48(1) + Real48(2);
  for (const std::string& f : {cut, huge}) {
    TSimulPlot p;
    const tErrorRec rec = ReadPlot(p, f);
    EXPECT_TRUE(rec.HasFatalError());
    EXPECT_LE(p.NValAcc, kSimulPlotMaxValues);
    EXPECT_LE(p.NValAcc, p.NValRes);
  }
}

// ---- Output file definitions ----

TEST(SimulFichUntagged, LegacyNumbersUpTo339) {
  std::string f = "pvSimulFile;Hourly values\r\nVersion=3.39;Flags=$00000001;0;0\r\n";
  f += "Results.CSV\r\n";
  f += Int16(';') + Bytes({8, 2, 3, 2}) + Int16(',') + kCLN;
  // Legacy numbers 2 (horizontal global), 17 (plane irradiation), 45 (array energy), then two empty ones.
  f += Int16(2) + Int16(17) + Int16(45) + Int16(0) + Int16(0) + kCLN;
  TSimulFich d;
  const tErrorRec rec = d.Read(*TDOSStr::FromBytes(f));
  ASSERT_FALSE(rec.HasFatalError()) << rec.EMessage;
  EXPECT_EQ(d.NomFichWr, "Results.CSV");
  EXPECT_EQ(d.Separateur, u';');
  EXPECT_EQ(d.NCarCol, 8);
  EXPECT_EQ(d.ASCIIFmt, kSimulFichFixedWidth);
  EXPECT_EQ(d.DatesFmt, kDatesMonthDayHour);
  EXPECT_EQ(d.TypeValW, vaDay);
  EXPECT_EQ(d.DecimalSep, u',');
  EXPECT_EQ(d.VarIdentWr, (std::vector<TVarIdent>{viGlobHor, viGlobInc, viEArray}));
}

TEST(SimulFichUntagged, TextLineOfUnitsAndNames) {
  const struct {
    const char* Version;
    TVarIdent Third;
  } cases[] = {{"4.50", viE_Grid}, {"6.00", viEOutInv}};
  for (const auto& c : cases) {
    std::string f = std::string("pvSimulFile;Daily\r\nVersion=") + c.Version + ";Flags=$00000000;0;0\r\n";
    // A stored space separator (31) reads back as a space.
    f += "Daily.DAT\r\n" + Int16(31) + Bytes({6, 1, 1, 1}) + Int16('.') + kCLN;
    f += "MWh;W_m2;m3_h;bar;GlobHor;EArray;EOutInv;;T_Amb\r\n";
    TSimulFich d;
    const tErrorRec rec = d.Read(*TDOSStr::FromBytes(f));
    ASSERT_FALSE(rec.HasFatalError()) << c.Version << ": " << rec.EMessage;
    EXPECT_EQ(d.Separateur, u' ') << c.Version;
    EXPECT_EQ(d.UnitWE, uiMWh) << c.Version;
    EXPECT_EQ(d.UnitWR, uiW_m2) << c.Version;
    EXPECT_EQ(d.UnitWF, uim3_h) << c.Version;
    EXPECT_EQ(d.UnitWH, uibar) << c.Version;
    // The list ends at the first empty field.
    EXPECT_EQ(d.VarIdentWr, (std::vector<TVarIdent>{viGlobHor, viEArray, c.Third})) << c.Version;
  }
}

TEST(SimulFichUntagged, CutFileTellsWhereReadingStopped) {
  std::string f = "pvSimulFile;Cut\r\nVersion=3.39;Flags=$00000000;0;0\r\nCut.CSV\r\n" + Int16(';') + Bytes({6});
  TSimulFich d;
  const tErrorRec rec = d.Read(*TDOSStr::FromBytes(f));
  EXPECT_TRUE(rec.HasFatalError());
  EXPECT_NE(rec.EMessage.find("Error reading TSimulFich, PosInt = "), std::string::npos) << rec.EMessage;
}

}  // namespace
}  // namespace tarvik
