// The simulation plots and the output-file definition of older binary variant files, turned into the tagged
// blocks the variant keeps, and read back through the plot and output-file readers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../../common/legacy_bytes.h"
#include "project/variant/legacy_blocks.h"
#include "simulation/output/simul_fich.h"
#include "simulation/output/simul_plot.h"
#include "simulation/output/simul_plot_store.h"
#include "util/files/dos_str.h"

namespace tarvik {
namespace {

using namespace tarvik_testing::legacy;
using enum tPlotType;
using enum tPlotDefault;

constexpr int kIndent = 2;

class LegacyResultBlocks : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterSimulPlotClass();
    RegisterSimulFichClass();
  }
};

std::string PeriodBinsCounts(int aNValAcc, int aNValRes) {
  return Date6(90, 1, 1) + Date6(90, 12, 31, 23) + Real48(0) + Real48(1) + Real48(0) + LE16(aNValAcc) +
         LE16(aNValRes) + CLN();
}

// A scatter of the plane irradiation against the inverter output, with its two daily values.
std::string ScatterPlot() {
  return Header("SimulPlot", "Input-output", "5.00", 1) + "Scatter;Day;GlobInc;EOutInv;kWh_m2_d;kWh_d;I_O;\r\n" +
         PeriodBinsCounts(2, 365) + Real48(4) + Real48(5) + CLN() + Real48(20) + Real48(25.5) + CLN();
}
// A time evolution without values.
std::string EvolutionPlot() {
  return Header("SimulPlot", "Daily output", "6.00", 0) + "TimeEvol;Day;;EArray;;kWh_d;\r\n" + PeriodBinsCounts(0, 0);
}

// The block written between two of the variant's tags reads back as the same lines, the next tag left in place.
void ExpectReadsBackAsWritten(const TOpaqueBlock& aBlock) {
  auto out = TDOSStr::FromString({}, dosCreate);
  aBlock.Write(*out);
  out->WriteLn("  NextTag=1");
  auto in = TDOSStr::FromString(out->Text());
  while (in->ReadNextLn().empty() && !in->EndFile()) (void)in->ReadLn();
  TOpaqueBlock back;
  EXPECT_TRUE(back.Read(*in).IsEmpty());
  EXPECT_EQ(back.Lines, aBlock.Lines);
  EXPECT_EQ(in->ReadLn(), "  NextTag=1");
}

TEST_F(LegacyResultBlocks, PlotsAppendedToTheList) {
  auto S = TDOSStr::FromBytes(ScatterPlot() + EvolutionPlot() + "NEXT");
  TOpaqueBlock list;
  ASSERT_FALSE(AppendLegacySimulPlotToList(*S, TVersion(6, 0, 0), kIndent, list).HasFatalError());
  ASSERT_FALSE(AppendLegacySimulPlotToList(*S, TVersion(6, 0, 0), kIndent, list).HasFatalError());
  EXPECT_EQ(S->IOError, 0);
  EXPECT_EQ(S->ReadTest(4), "NEXT");
  ASSERT_GE(list.Lines.size(), 2u);
  EXPECT_EQ(list.Lines.front(), "  SimulPlots=Start");
  EXPECT_EQ(list.Lines.back(), "  EndTags");
  ExpectReadsBackAsWritten(list);

  TSimulPlotSet plots;
  ASSERT_FALSE(ReadSimulPlotsBlock(list, plots, nullptr).HasFatalError());
  ASSERT_EQ(plots.Plots.size(), 2u);
  const TSimulPlot& a = *plots.Plots[0];
  EXPECT_EQ(a.Comment, "Input-output");
  EXPECT_EQ(a.PlotType, ptScatter);
  EXPECT_EQ(a.VarX, viGlobInc);
  EXPECT_EQ(a.VarY, viEOutInv);
  EXPECT_EQ(a.PlotDefault, pdI_O);
  ASSERT_TRUE(a.HasValues());
  EXPECT_NEAR(a.GetXVal(1), 4, 1e-9);
  EXPECT_NEAR(a.GetYVal(2), 25.5, 1e-9);
  const TSimulPlot& b = *plots.Plots[1];
  EXPECT_EQ(b.PlotType, ptTimeEvol);
  EXPECT_EQ(b.VarY, viEArray);
  EXPECT_FALSE(b.HasValues());
}

TEST_F(LegacyResultBlocks, DamagedPlotIsKeptAndTheStreamLeftInError) {
  // A count far beyond what the file holds: the plot is kept without values, the stream cannot go on.
  const std::string damaged = Header("SimulPlot", "Cut", "6.00", 1) + "TimeEvol;Hour;;GlobHor;;W_m2;\r\n" +
                              PeriodBinsCounts(32000, 32000) + Real48(1) + Real48(2);
  auto S = TDOSStr::FromBytes(EvolutionPlot() + damaged);
  TOpaqueBlock list;
  ASSERT_FALSE(AppendLegacySimulPlotToList(*S, TVersion(6, 0, 0), kIndent, list).HasFatalError());
  const tErrorRec rec = AppendLegacySimulPlotToList(*S, TVersion(6, 0, 0), kIndent, list);
  EXPECT_TRUE(rec.HasFatalError());
  EXPECT_NE(S->IOError, 0);
  EXPECT_NE(S->ErrorBuf.find("SimulPlot"), std::string::npos) << S->ErrorBuf;
  ExpectReadsBackAsWritten(list);
  TSimulPlotSet plots;
  (void)ReadSimulPlotsBlock(list, plots, nullptr);
  ASSERT_EQ(plots.Plots.size(), 2u);
  EXPECT_EQ(plots.Plots[1]->Comment, "Cut");
  EXPECT_FALSE(plots.Plots[1]->HasValues());

  // Something else where a plot should be: nothing is appended.
  auto other = TDOSStr::FromBytes("no plot here\r\n");
  TOpaqueBlock empty;
  EXPECT_TRUE(AppendLegacySimulPlotToList(*other, TVersion(6, 0, 0), kIndent, empty).HasFatalError());
  EXPECT_NE(other->IOError, 0);
  EXPECT_TRUE(empty.IsEmpty());
}

std::string OutputFile339() {
  // Separator ";", 8 characters, fixed width, month-day-hour dates, daily values, decimal ","; legacy variable
  // numbers 2 (horizontal global), 17 (plane irradiation), 45 (array energy), two unused places.
  return Header("SimulFile", "Hourly values", "3.39", 1) + "Results.CSV\r\n" + LE16(';') + Bytes({8, 2, 3, 2}) +
         LE16(',') + CLN() + LE16(2) + LE16(17) + LE16(45) + LE16(0) + LE16(0) + CLN();
}

TEST_F(LegacyResultBlocks, OutputFileDefinition) {
  auto S = TDOSStr::FromBytes(OutputFile339() + "NEXT");
  TOpaqueBlock b;
  ASSERT_FALSE(ReadLegacySimulFichAsBlock(*S, TVersion(3, 3, 9), kIndent, b).HasFatalError());
  EXPECT_EQ(S->ReadTest(4), "NEXT");
  ASSERT_GE(b.Lines.size(), 2u);
  // Embedded without its comment and version lines.
  EXPECT_EQ(b.Lines.front(), "  PVObject_SimulFich=pvSimulFile");
  EXPECT_EQ(b.Lines.back(), "  End of TSimulFich");
  EXPECT_EQ(b.BlankBefore, 1);
  EXPECT_FALSE(b.FindTag("Comment"));
  EXPECT_FALSE(b.FindTag("Version"));
  ExpectReadsBackAsWritten(b);

  std::string text;
  for (const std::string& l : b.Lines) text += l + "\r\n";
  TSimulFich d;
  d.NSPIndent = kIndent;
  ASSERT_FALSE(d.Read(*TDOSStr::FromString(text)).HasFatalError());
  EXPECT_EQ(d.NomFichWr, "Results.CSV");
  EXPECT_EQ(d.NCarCol, 8);
  EXPECT_EQ(d.ASCIIFmt, kSimulFichFixedWidth);
  EXPECT_EQ(d.DatesFmt, kDatesMonthDayHour);
  EXPECT_EQ(d.TypeValW, vaDay);
  EXPECT_EQ(d.DecimalSep, u',');
  EXPECT_TRUE(d.UsesHourlyFile());
  EXPECT_EQ(d.VarIdentWr, (std::vector<TVarIdent>{viGlobHor, viGlobInc, viEArray}));
}

TEST_F(LegacyResultBlocks, CutOutputFileDefinition) {
  const std::string full = OutputFile339();
  auto S = TDOSStr::FromBytes(full.substr(0, full.size() - 8));
  TOpaqueBlock b;
  EXPECT_TRUE(ReadLegacySimulFichAsBlock(*S, TVersion(3, 3, 9), kIndent, b).HasFatalError());
  EXPECT_NE(S->IOError, 0);
  EXPECT_TRUE(b.IsEmpty());
}

}  // namespace
}  // namespace tarvik
