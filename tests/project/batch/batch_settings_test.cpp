// The batch settings of a variant: the block of tagged lines read and written back unchanged, the used parameters
// with their exclusions, the shown parameters, and the results file's name.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "base/environment/init_var.h"
#include "project/batch/batch_simul.h"
#include "project/variant/legacy_blocks.h"
#include "common/temp_folder.h"
#include "util/files/dos_str.h"

namespace tarvik {
namespace {

TOpaqueBlock BlockOfText(const std::string& aText) {
  auto S = TDOSStr::FromString(aText);
  TOpaqueBlock b;
  EXPECT_TRUE(b.Read(*S).HasNoErrorOrWarning());
  return b;
}

// Blocks as variant files hold them: converted from the older record form, and written by the tagged form.
TEST(BatchSimulBlock, ReadAndWrittenBackLineForLine) {
  auto S = TDOSStr::FromBytes("Params_Roofs.CSV\r\n2;2\r\nFixedTilt;FixedAzim;Comment;\r\nE_Grid;GlobInc;\r\n");
  TOpaqueBlock converted;
  ASSERT_TRUE(ReadLegacyBatchSimulAsBlock(*S, TVersion(6, 3, 0), 2, converted).IsEmpty());
  const TOpaqueBlock tagged = BlockOfText(
      "  BatchSimul=TBatchSimul\r\n"
      "    Version=7.2.1\r\n"
      "    ParamsFileName=Farm_BatchParams_3.CSV\r\n"
      "    SaveMode=1\r\n"
      "    SaveAs=1\r\n"
      "    SavePDFReport=True\r\n"
      "    fParamIdents=FixedTilt;Comment\r\n"
      "    fCSVCar=$003B\r\n"
      "    EnergyUnitsYear=MWh\r\n"
      "  EndTags\r\n");
  for (const TOpaqueBlock* block : std::vector<const TOpaqueBlock*>{&converted, &tagged}) {
    TBatchSimul s;
    ASSERT_FALSE(s.ReadBlock(*block).HasFatalError());
    TOpaqueBlock out;
    s.WriteBlock(out, 2);
    EXPECT_EQ(out.Lines, block->Lines);
    EXPECT_EQ(out.BlankBefore, block->BlankBefore);
  }
  TBatchSimul s;
  ASSERT_FALSE(s.ReadBlock(tagged).HasFatalError());
  EXPECT_EQ(s.ParamsFileName, "Farm_BatchParams_3.CSV");
  EXPECT_TRUE(s.SavePdfReport);
  EXPECT_FALSE(s.BatchActivated);
  EXPECT_EQ(s.GetSeparator(), ';');
  EXPECT_EQ(s.GetEnergyUnits(), uiMWh);
  EXPECT_EQ(s.GetIrradUnits(), uiNone);
  EXPECT_EQ(s.GetUsedParams(), (std::vector<tParIdent>{piFixedTilt, piComment}));
  EXPECT_TRUE(s.IsUsedForBatch(piFixedTilt));
  TBatchSimul c;
  ASSERT_FALSE(c.ReadBlock(converted).HasFatalError());
  EXPECT_EQ(c.GetSaveMode(), 2);
  EXPECT_EQ(c.GetSaveAs(), 2);
  EXPECT_EQ(c.GetResultVars(), (TVarIdentSet{viE_Grid, viGlobInc}));
}

// Changed settings are written afresh and read back as they were set; no settings give no block.
TEST(BatchSimulBlock, ChangedSettingsReadBackAsSet) {
  TBatchSimul s;
  s.ParamsFileName = "Barn_BatchParams_0.CSV";
  s.SetUsedParams({piFixedTilt, piGroundAlbedo, piComment});
  s.SetResultVars({viE_Grid, viPR});
  s.SetSaveMode(3);
  s.SetIrradUnits(uikWh_m2);
  s.SetSeparator(',');
  TOpaqueBlock block;
  s.WriteBlock(block, 2);
  ASSERT_GE(block.Lines.size(), 3u);
  EXPECT_EQ(block.Lines.front(), "  BatchSimul=TBatchSimul");
  EXPECT_EQ(block.Lines.back(), "  EndTags");
  TBatchSimul r;
  ASSERT_FALSE(r.ReadBlock(block).HasFatalError());
  EXPECT_EQ(r.ParamsFileName, s.ParamsFileName);
  EXPECT_EQ(r.GetUsedParams(), s.GetUsedParams());
  EXPECT_EQ(r.GetResultVars(), s.GetResultVars());
  EXPECT_EQ(r.GetSaveMode(), 3);
  EXPECT_EQ(r.GetIrradUnits(), uikWh_m2);
  EXPECT_EQ(r.GetSeparator(), ',');
  TOpaqueBlock again;
  r.WriteBlock(again, 2);
  EXPECT_EQ(again.Lines, block.Lines);

  TBatchSimul none;
  TOpaqueBlock empty;
  none.WriteBlock(empty, 2);
  EXPECT_TRUE(empty.IsEmpty());
}

TEST(BatchSimulParams, ExclusionsAndDefinition) {
  TBatchSimul s;
  s.UsedForBatch(piShedTilt_AngLim, true);
  s.UsedForBatch(piShedAngLim_Tilt, true);
  s.UsedForBatch(piShedPitch, true);
  EXPECT_FALSE(s.IsUsedForBatch(piShedTilt_AngLim));
  EXPECT_FALSE(s.IsUsedForBatch(piShedAngLim_Tilt));
  EXPECT_TRUE(s.IsUsedForBatch(piShedPitch));
  s.UsedForBatch(piShedPitch, false);  // clearing clears nothing else
  s.UsedForBatch(piACWireLength, true);
  s.UsedForBatch(piACWiringLoss, true);
  EXPECT_FALSE(s.IsUsedForBatch(piACWireLength));

  TBatchSimul d;
  EXPECT_FALSE(d.IsDefined());  // the comment alone
  d.UsedForBatch(piFixedTilt, true);
  EXPECT_TRUE(d.IsDefined());
  EXPECT_EQ(d.GetUsedParams(), (std::vector<tParIdent>{piFixedTilt, piComment}));
  // The parameter objects carry the flags; the settings are never equal and have no check of their own.
  const TParSimul* tilt = d.ParSimulList().GetParSimul(piFixedTilt);
  ASSERT_NE(tilt, nullptr);
  EXPECT_TRUE(tilt->UsedInBatch);
  EXPECT_NE(d.IsEqual(d), 0u);
  EXPECT_TRUE(d.VerifBatchSimul(0, 0).IsEmpty());
}

TEST(BatchSimulParams, ShownParameters) {
  const struct {
    std::vector<tParIdent> Defined, Shown;
  } cases[] = {
      {{piShedTilt_AngLim, piShedPitch}, {piShedsAngLim, piShedsGCR}},
      {{piSiteDef, piMeteoDef}, {}},
      {{piSiteDef}, {piMeteoDef}},
      {{piFixedTilt}, {}},
  };
  for (const auto& c : cases) EXPECT_EQ(TBatchSimul::DetermineParamsShow(c.Defined), c.Shown);
}

TEST(BatchSimulFiles, ResultsFileNameIsFreeInTheFolder) {
  test::TTempFolder dir;
  TBatchSimul s;
  s.ParamsFileName = "Farm_BatchParams_3.CSV";
  EXPECT_EQ(s.GetResultsFileName(dir.Path().string()), "Farm_BatchResults_3.CSV");
  std::ofstream(dir.Path() / "Farm_BatchResults_3.CSV") << "x";
  EXPECT_EQ(s.GetResultsFileName(dir.Path().string()), "Farm_BatchResults_0.CSV");
  s.ParamsFileName = "tilts.csv";  // never the parameter file itself
  EXPECT_EQ(s.GetResultsFileName(dir.Path().string()), "tilts_Results.csv");
}

// Each run takes a name of its own, created new: past the 36 stepped names the numbering goes on, and runs that
// choose at the same time never share one (a shared name would lose one run's results).
TEST(BatchSimulFiles, ResultsFileNamesAreTakenOnceEach) {
  test::TTempFolder dir;
  TBatchSimul s;
  s.ParamsFileName = "Farm_BatchParams_3.CSV";
  std::set<std::string> names;
  for (int i = 0; i < 40; ++i) {
    const std::string name = s.ReserveResultsFile(dir.Path().string());
    ASSERT_FALSE(name.empty()) << i;
    EXPECT_TRUE(names.insert(name).second) << name;
  }
  EXPECT_EQ(*names.begin(), "Farm_BatchResults_0.CSV");
  EXPECT_TRUE(names.contains("Farm_BatchResults_3.CSV"));
  EXPECT_TRUE(names.contains("Farm_BatchResults_3_1.CSV"));

  test::TTempFolder shared;
  std::vector<std::string> taken(24);
  std::vector<std::thread> runs;
  for (size_t i = 0; i < taken.size(); ++i)
    runs.emplace_back([&, i] { taken[i] = s.ReserveResultsFile(shared.Path().string()); });
  for (std::thread& t : runs) t.join();
  EXPECT_EQ(std::set<std::string>(taken.begin(), taken.end()).size(), taken.size());
  EXPECT_EQ(std::set<std::string>(taken.begin(), taken.end()).count(""), 0u);
}

// The used parameters of an existing file, in column order, and the save mode its save column asks for.
TEST(BatchSimulFiles, UsedParametersFromAFile) {
  test::TTempFolder dir;
  const struct {
    const char* Name;
    std::string Text;
    TErrorCode Code;
    std::vector<tParIdent> Used;
    uint8_t SaveMode, SaveAs;
  } cases[] = {
      {"save column", "Header\r\nIdent;Save VCi;Plane;Simul\r\n;;tilt;Comment\r\n;Y/N;[deg];\r\nSIM_1;Y;20;a\r\n",
       ecNone, {piSaveVCi, piFixedTilt, piComment}, 2, 2},
      {"azimuth before tilt", "Ident,Plane,Plane\r\n,azim,tilt\r\n", ecNone, {piFixedAzim, piFixedTilt}, 1, 1},
      {"no title line", "SIM_1;20\r\n", ewBTM_EmptyParameterFile, {piComment}, 1, 1},
      {"title line last", "a;b\r\nIdent;Plane\r\n", ewBTM_EmptyParameterFile, {piComment}, 1, 1},
      // The titles end at the first column whose two title cells are empty.
      {"empty column ends the titles", "IDENT;Plane;;Plane\r\n;tilt;;azim\r\n", ecNone, {piFixedTilt}, 1, 1},
      {"doubled column listed once", "Ident;Plane;Plane;Simul\r\n;tilt;tilt;Comment\r\n", ecNone,
       {piFixedTilt, piComment}, 1, 1},
  };
  for (const auto& c : cases) {
    const std::string path = dir.File("p.CSV");
    std::ofstream(path, std::ios::binary) << c.Text;
    TBatchSimul s;
    s.SetUsedParams({piComment});
    EXPECT_EQ(s.ReadParametersFromFile(path).ErrCode, c.Code) << c.Name;
    EXPECT_EQ(s.GetUsedParams(), c.Used) << c.Name;
    EXPECT_EQ(s.GetSaveMode(), c.SaveMode) << c.Name;
    EXPECT_EQ(s.GetSaveAs(), c.SaveAs) << c.Name;
  }
  TBatchSimul s;
  const tErrorRec missing = s.ReadParametersFromFile(dir.File("none.CSV"));
  EXPECT_EQ(missing.ErrCode, ebIOF_FileNotExists);
  EXPECT_NE(missing.EMessage.find("none.CSV"), std::string::npos) << missing.EMessage;
}

// The log's text of the settings, part by part as the option bits ask; bit 8 alone is one line.
TEST(BatchSimulFiles, DiagnosticText) {
  std::unique_ptr<TBatchSimul> s = TBatchSimul::CreateForTests();
  EXPECT_EQ(s->GetSaveMode(), 0);
  EXPECT_TRUE(s->GetResultVars().empty());
  EXPECT_EQ(s->DisplayStr(0), "BatchSimul object\r\n");
  s->ParamsFileName = "Farm_BatchParams.CSV";
  s->SetUsedParams({piFixedTilt, piComment});
  TVarIdentSet vars;
  for (int i = 0; i < 25; ++i) vars.push_back(i % 2 == 0 ? viE_Grid : viGlobInc);
  s->SetResultVars(vars);
  const std::string params = s->DisplayStr(2);
  EXPECT_NE(params.find("\r\nParamsFileName = Farm_BatchParams.CSV\r\n"), std::string::npos) << params;
  EXPECT_NE(params.find("SavePdfReport  = False"), std::string::npos) << params;
  EXPECT_EQ(params.find("UsedParamsList"), std::string::npos) << params;
  const std::string used = s->DisplayStr(4);
  EXPECT_NE(used.find("UsedParamsList: Count=2\r\n0 FixedTilt\r\n1 Comment\r\n\r\n\n"), std::string::npos) << used;
  const std::string results = s->DisplayStr(8);
  EXPECT_NE(results.find("Count=25\r\nVarResultList (beg): \r\n0 E_Grid\r\n"), std::string::npos) << results;
  EXPECT_NE(results.find("9 GlobInc\r\n...\r\nVarResultList (end): \r\n14 E_Grid\r\n"), std::string::npos) << results;
  EXPECT_NE(results.find("24 E_Grid\r\n"), std::string::npos) << results;
  const std::string one = s->DisplayStr(256 | 2);
  EXPECT_EQ(one.rfind("BatchSimul = ", 0), 0u) << one;
  EXPECT_NE(one.find(", Count = 25"), std::string::npos) << one;
  EXPECT_EQ(one.find("ParamsFileName"), std::string::npos) << one;
}

// The last result variables as the preferences keep them: read in order up to the first empty or unknown name,
// an empty text leaving the list as it was; written back name by name, each followed by ";".
TEST(BatchSimulResultVars, ThePreferencesText) {
  const struct {
    const char* Text;
    TVarIdentSet Vars;
  } cases[] = {{"E_Grid;GlobHor;", {viE_Grid, viGlobHor}},
               {"E_Grid;GlobHor", {viE_Grid, viGlobHor}},
               {"E_Grid;;GlobHor;", {viE_Grid}},
               {"GlobHor;NoSuchVariable;E_Grid;", {viGlobHor}},
               {"viE_Grid;", {}},
               {"", {viEArray}}};  // nothing kept yet: the batch's own stay
  for (const auto& c : cases) {
    TBatchSimul b;
    b.SetResultVars({viEArray});
    b.TakeResultVarsPrefText(c.Text);
    EXPECT_EQ(b.GetResultVars(), c.Vars) << c.Text;
  }
  TBatchSimul b;
  b.SetResultVars({viGlobHor, viE_Grid});
  EXPECT_EQ(b.ResultVarsPrefText(), "GlobHor;E_Grid;");
  // Through the preferences themselves, both ways; without preferences nothing changes.
  std::unique_ptr<TInitVar> saved = std::move(InitVar);
  TBatchSimul none;
  none.SetResultVars({viEArray});
  none.GetVariablesFromInitVar();
  none.SetVariablesToInitVar();
  EXPECT_EQ(none.GetResultVars(), (TVarIdentSet{viEArray}));
  InitVar = std::make_unique<TInitVar>();
  b.SetVariablesToInitVar();
  EXPECT_EQ(InitVar->BatchTabVal, "GlobHor;E_Grid;");
  none.GetVariablesFromInitVar();
  EXPECT_EQ(none.GetResultVars(), (TVarIdentSet{viGlobHor, viE_Grid}));
  InitVar = std::move(saved);
}

}  // namespace
}  // namespace tarvik
