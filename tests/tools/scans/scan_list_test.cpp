// The scans a variant keeps in its file: two scans with their parameter sets and results files written as the
// stored list and read back the same; a block of another shape (an unknown parameter, a scan without title) read
// as far as it goes.
#include <gtest/gtest.h>

#include "tools/scans/scan_list.h"
#include "util/files/dos_str.h"

namespace tarvik {
namespace {

TEST(ScanList, TwoScansGoAndComeBack) {
  std::vector<TOptimizationScan> scans(2);
  scans[0].Title = "Tilt and azimuth";
  scans[0].ResultFilename = "Tilt_and_azimuth_Results_0001.CSV";
  scans[0].ParameterSet.Definition(piTilt) = {10, 40.5, 7, true};
  scans[0].ParameterSet.Definition(piAzimuth) = {-30, 30, 5, true};
  scans[1].Title = "Pitch";
  scans[1].ParameterSet.Definition(piPitch) = {4, 9, 6, true};
  scans[1].ParameterSet.SpacingGCR = true;
  scans[1].ParameterSet.AzimuthTurnScene = false;
  const TOpaqueBlock block = WriteScanList(scans, 2);
  ASSERT_GE(block.Lines.size(), 3u);
  EXPECT_EQ(block.Lines.front(), "  OptimizationScans=Start");
  EXPECT_EQ(block.Lines.back(), "  EndTags");
  const std::vector<TOptimizationScan> back = ReadScanList(block);
  ASSERT_EQ(back.size(), 2u);
  EXPECT_EQ(back[0].Title, "Tilt and azimuth");
  EXPECT_EQ(back[0].ResultFilename, "Tilt_and_azimuth_Results_0001.CSV");
  const TParSpec* tilt = back[0].ParameterSet.FindDefinition(piTilt);
  ASSERT_NE(tilt, nullptr);
  EXPECT_DOUBLE_EQ(tilt->Min, 10);
  EXPECT_DOUBLE_EQ(tilt->Max, 40.5);
  EXPECT_EQ(tilt->NSteps, 7);
  EXPECT_TRUE(tilt->Active);
  EXPECT_EQ(back[0].ParameterSet.GetTotNSteps(), 35u);
  EXPECT_EQ(back[1].Title, "Pitch");
  EXPECT_TRUE(back[1].ParameterSet.SpacingGCR);
  EXPECT_FALSE(back[1].ParameterSet.AzimuthTurnScene);
  // Written again, the same lines: a variant loads and saves its scans unchanged.
  EXPECT_EQ(WriteScanList(back, 2).Lines, block.Lines);
  EXPECT_TRUE(WriteScanList({}, 2).IsEmpty());
}

TEST(ScanList, AnEntryOfAnotherShapeIsPassedOver) {
  TOpaqueBlock b;
  b.Lines = {"OptimizationScans=Start", "  ParameterSet=TParameterSet", "    ParameterDefinitions=Start",
             "    tParIdent=piNoSuchThing", "    TParSpec", "      Min=5", "    EndTags", "    EndTags",
             "    tParIdent=piHeight", "    TParSpec", "      Active=True", "      Max=3.5", "      NSteps=abc",
             "    EndTags", "    EndTags", "  EndTags", "EndTags", "EndTags"};
  const std::vector<TOptimizationScan> scans = ReadScanList(b);
  ASSERT_EQ(scans.size(), 1u);
  EXPECT_EQ(scans[0].Title, "New Scan");  // a scan stored without title takes the default one
  ASSERT_EQ(scans[0].ParameterSet.Definitions().size(), 1u);
  const TParSpec* h = scans[0].ParameterSet.FindDefinition(piHeight);
  ASSERT_NE(h, nullptr);
  EXPECT_TRUE(h->Active);
  EXPECT_DOUBLE_EQ(h->Max, 3.5);
  EXPECT_TRUE(ReadScanList(TOpaqueBlock{}).empty());
}

// A "Start" line in a scan's block is read into its own field, and never written back.
TEST(ScanList, AStartLineIsReadNotWritten) {
  TOpaqueBlock b;
  b.Lines = {"OptimizationScans=Start", "  Title=Old", "  Start=Old scan", "  ResultFilename=Old.CSV", "EndTags",
             "EndTags"};
  const std::vector<TOptimizationScan> scans = ReadScanList(b);
  ASSERT_EQ(scans.size(), 1u);
  EXPECT_EQ(scans[0].ANSITitle, "Old scan");
  EXPECT_EQ(scans[0].ResultFilename, "Old.CSV");
  for (const std::string& l : WriteScanList(scans, 0).Lines) EXPECT_EQ(l.find("Start=Old"), std::string::npos) << l;
}

// The field-pair form of older variant files: a scan as such a file holds it is read whole (its inactive
// definitions too, the pairs it does not know passed over, a parameter no scan varies dropped), and the stream
// ends past its closing "/" line; written in that form, a scan reads back the same, its active definitions only.
TEST(ScanList, TheOlderFieldPairForm) {
  const std::string old =
      "/\r\n"
      "TOptimizationScan;Start;\r\n"
      "  ScanName;Tilt scan;\r\n"
      "  Colour;Blue;\r\n"
      "  ParameterSet;TParameterSet;\r\n"
      "  TParameterSet;Start;\r\n"
      "    SpacingGCR;True;\r\n"
      "    AzimuthTurnScene;False;\r\n"
      "    ParameterDefinitions;Tilt;\r\n"
      "    TParSpec;Start;\r\n"
      "      Active;True;\r\n      Min;10;\r\n      Max;40.5;\r\n      NSteps;7;\r\n"
      "    TParSpec;End;\r\n"
      "    ParameterDefinitions;Pitch;\r\n"
      "    TParSpec;Start;\r\n      Active;False;\r\n      Min;4;\r\n    TParSpec;End;\r\n"
      "    ParameterDefinitions;NoVci;\r\n"
      "    TParSpec;Start;\r\n      Active;True;\r\n    TParSpec;End;\r\n"
      "  TParameterSet;End;\r\n"
      "  ResultsFilename;Tilt_scan_Results_0003.CSV;\r\n"
      "TOptimizationScan;End;\r\n"
      "/\r\n"
      "Next;Block;\r\n";
  auto in = TDOSStr::FromString(old);
  TOptimizationScan scan;
  scan.ReadOldFormat(*in);
  EXPECT_EQ(scan.Title, "Tilt scan");
  EXPECT_EQ(scan.ResultFilename, "Tilt_scan_Results_0003.CSV");
  EXPECT_TRUE(scan.ParameterSet.SpacingGCR);
  EXPECT_FALSE(scan.ParameterSet.AzimuthTurnScene);
  ASSERT_EQ(scan.ParameterSet.Definitions().size(), 2u);
  const TParSpec* tilt = scan.ParameterSet.FindDefinition(piTilt);
  ASSERT_NE(tilt, nullptr);
  EXPECT_TRUE(tilt->Active);
  EXPECT_DOUBLE_EQ(tilt->Min, 10);
  EXPECT_DOUBLE_EQ(tilt->Max, 40.5);
  EXPECT_EQ(tilt->NSteps, 7);
  const TParSpec* pitch = scan.ParameterSet.FindDefinition(piPitch);
  ASSERT_NE(pitch, nullptr);
  EXPECT_FALSE(pitch->Active);
  EXPECT_EQ(pitch->NSteps, 10);  // the default of a definition that does not say
  EXPECT_EQ(in->ReadLn(), "Next;Block;");

  auto out = TDOSStr::FromString({}, dosCreate);
  scan.WriteOldFormat(*out, ';', "");
  const std::string text = out->Text();
  for (const char* line : {"/\r\nTOptimizationScan;Start;\r\n", "  ScanName;Tilt scan;\r\n",
                           "    ParameterDefinitions;Tilt;\r\n", "      Max;40.5;\r\n",
                           "TOptimizationScan;End;\r\n/\r\n"})
    EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;
  EXPECT_EQ(text.find("Pitch"), std::string::npos) << text;  // inactive: not written
  auto again = TDOSStr::FromString(text);
  TOptimizationScan back;
  back.ReadOldFormat(*again);
  EXPECT_EQ(back.Title, scan.Title);
  EXPECT_EQ(back.ResultFilename, scan.ResultFilename);
  EXPECT_TRUE(back.ParameterSet.SpacingGCR);
  ASSERT_NE(back.ParameterSet.FindDefinition(piTilt), nullptr);
  EXPECT_DOUBLE_EQ(back.ParameterSet.FindDefinition(piTilt)->Max, 40.5);
  EXPECT_EQ(back.ParameterSet.FindDefinition(piPitch), nullptr);
  // A block without its closing pair ends with the stream; a tagged block's first pair is not read further.
  auto cut = TDOSStr::FromString("/\r\nTOptimizationScan;Start;\r\n  ScanName;Cut;\r\n");
  TOptimizationScan partial;
  partial.ReadOldFormat(*cut);
  EXPECT_EQ(partial.Title, "Cut");
  auto tagged = TDOSStr::FromString("/\r\nCustomTagListFormat;Start;\r\n  ScanName;Other;\r\n");
  TOptimizationScan untouched;
  untouched.ReadOldFormat(*tagged);
  EXPECT_EQ(untouched.Title, "New Scan");
}

// Values stored with blanks around them (a file edited by hand) read as the tag lists read theirs, without the
// blanks: the variant saved again writes them the same, and reads them back the same.
TEST(ScanList, BlanksAroundAValueAreNotPartOfIt) {
  TOpaqueBlock b;
  b.Lines = {"  OptimizationScans=Start", "    Title=  Tilt only  ", "    ParameterSet=TParameterSet",
             "      ParameterDefinitions=Start", "      tParIdent=piTilt", "      TParSpec", "        Active=True",
             "        Min=10", "        Max=40", "        NSteps=4", "      EndTags", "      EndTags", "    EndTags",
             "    ResultFilename=  T  ", "  EndTags", "  EndTags"};
  const std::vector<TOptimizationScan> scans = ReadScanList(b);
  ASSERT_EQ(scans.size(), 1u);
  EXPECT_EQ(scans[0].Title, "Tilt only");
  EXPECT_EQ(scans[0].ResultFilename, "T");
  const std::vector<TOptimizationScan> again = ReadScanList(WriteScanList(scans, 2));
  ASSERT_EQ(again.size(), 1u);
  EXPECT_EQ(again[0].Title, scans[0].Title);
  EXPECT_EQ(again[0].ResultFilename, scans[0].ResultFilename);
}

// The lines a variant holds for its scans, to the byte: files saved by earlier versions and by this one must read
// and write alike. A scan without title and results file writes neither line.
TEST(ScanList, StoredLinesStayAsTheyWere) {
  std::vector<TOptimizationScan> scans(2);
  scans[0].Title = "Tilt and azimuth";
  scans[0].ResultFilename = "Tilt_Results_0001.CSV";
  scans[0].ParameterSet.Definition(piAzimuth) = {-30, 30, 5, true};
  scans[0].ParameterSet.Definition(piTilt) = {10, 40.5, 0, false};
  scans[1].Title.clear();
  scans[1].ResultFilename.clear();
  scans[1].ParameterSet.AzimuthTurnScene = false;
  const std::vector<std::string> expected = {"  OptimizationScans=Start",
                                             "    Title=Tilt and azimuth",
                                             "    ParameterSet=TParameterSet",
                                             "      ParameterDefinitions=Start",
                                             "      tParIdent=piTilt",
                                             "      TParSpec",
                                             "        Active=False",
                                             "        Min=10.00000000000000000",
                                             "        Max=40.50000000000000000",
                                             "      EndTags",
                                             "      EndTags",
                                             "      tParIdent=piAzimuth",
                                             "      TParSpec",
                                             "        Active=True",
                                             "        Min=-30.0000000000000000",
                                             "        Max=30.00000000000000000",
                                             "        NSteps=5",
                                             "      EndTags",
                                             "      EndTags",
                                             "      AzimuthTurnScene=True",
                                             "      SpacingGCR=False",
                                             "    EndTags",
                                             "    ResultFilename=Tilt_Results_0001.CSV",
                                             "  EndTags",
                                             "    ParameterSet=TParameterSet",
                                             "      ParameterDefinitions=Start",
                                             "      AzimuthTurnScene=False",
                                             "      SpacingGCR=False",
                                             "    EndTags",
                                             "  EndTags",
                                             "  EndTags"};
  const TOpaqueBlock block = WriteScanList(scans, 2);
  EXPECT_EQ(block.Lines, expected);
  EXPECT_EQ(block.BlankBefore, 1);
}

}  // namespace
}  // namespace tarvik
