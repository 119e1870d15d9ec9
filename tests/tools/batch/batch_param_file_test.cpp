// The parameter file the batch dialog writes: the header and title lines of the used parameters, one run line with
// the variant's present values for a new file, the run lines of a file it replaces (their values kept), the save
// column of the save mode, and a locked name never written over.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "common/shipped_texts.h"
#include "common/temp_folder.h"
#include "project/orientation/coll_plane.h"
#include "project/batch/batch_simul.h"
#include "project/batch/batch_table.h"
#include "project/project/project.h"
#include "project/variant/vcalcul.h"
#include "project/variant/en_incidente.h"
#include "tools/batch/batch_param_file.h"
#include "util/core/texts.h"

namespace tarvik {
namespace {

struct BatchParamFile : ::testing::Test {
  const test::TShippedTexts Texts;  // the header's words
  test::TTempFolder Dir;
  std::unique_ptr<TVCalcul> Variant = std::make_unique<TVCalcul>(std::make_shared<TProjet>(false));
  TBatchSimul Batch;
  void SetUp() override {
    Variant->fLegacyEnIncidente->PlanCapteurs->FieldType = ftFixedPlane;
    Variant->SetTiltR(25 * M_PI / 180);
    Variant->SetAzimuth(-10 * M_PI / 180);
    Batch.UsedForBatch(piFixedTilt, true);
    Batch.UsedForBatch(piFixedAzim, true);
    Batch.ParamsFileName = "Farm_BatchParams_0.CSV";
  }
  // The file written, every parameter column found.
  TBatchParametersTable Read() const {
    TBatchParametersTable t;
    EXPECT_TRUE(t.LoadFromFile(Dir.File(Batch.ParamsFileName), nullptr, true).IsEmpty());
    return t;
  }
};

TEST_F(BatchParamFile, ANewFileHoldsOneRunWithTheVariantsValues) {
  ASSERT_EQ(WriteBatchParametersFile(Batch, *Variant, Dir.Dir(), "Farm.PRJ", "VC0", "Base case"), 0u);
  const TBatchParametersTable t = Read();
  ASSERT_EQ(t.SIMLines().size(), 1u);
  const int run = t.SIMLines()[0];
  EXPECT_EQ(t.GetSIMIdent(run), "SIM_1");
  // Angles in degrees with one decimal, a full stop as decimal separator.
  EXPECT_EQ(t.GetUserPar(piFixedTilt, run), "25.0");
  EXPECT_EQ(t.GetUserPar(piFixedAzim, run), "-10.0");
  EXPECT_FALSE(t.ContainsUserPar(piSaveVCi));
  // The header names the project and the variant.
  std::ifstream in(Dir.File(Batch.ParamsFileName));
  const std::string text((std::istreambuf_iterator<char>(in)), {});
  EXPECT_NE(text.find("Farm.PRJ"), std::string::npos);
  EXPECT_NE(text.find("VC0;Base case"), std::string::npos);
  EXPECT_NE(text.find(T("BatchParFileCreated")), std::string::npos);
}

TEST_F(BatchParamFile, AReplacedFileKeepsItsRunsAndASaveModeAddsItsColumn) {
  {
    std::ofstream(Dir.File(Batch.ParamsFileName), std::ios::binary)
        << "Ident;Plane;Plane;Old\r\n;tilt;azim;col\r\n;[deg];[deg];\r\n\r\nSIM_1;10;0;x\r\nSIM_7;35;;y\r\n";
  }
  Batch.SetSaveMode(3);
  ASSERT_EQ(WriteBatchParametersFile(Batch, *Variant, Dir.Dir(), "Farm.PRJ", "VC0", ""), 0u);
  const TBatchParametersTable t = Read();
  ASSERT_EQ(t.SIMLines().size(), 2u);
  EXPECT_EQ(t.GetSIMIdent(t.SIMLines()[1]), "SIM_7");
  EXPECT_EQ(t.GetUserPar(piFixedTilt, t.SIMLines()[0]), "10");
  EXPECT_EQ(t.GetUserPar(piFixedTilt, t.SIMLines()[1]), "35");
  EXPECT_EQ(t.GetUserPar(piFixedAzim, t.SIMLines()[1]), "");
  // "Always save": every run says whether it saves its variant, in the first column.
  EXPECT_EQ(t.UserParColumn(piSaveVCi), 1);
  // The date line of a file rewritten with its runs says it was modified.
  std::ifstream in(Dir.File(Batch.ParamsFileName));
  const std::string text((std::istreambuf_iterator<char>(in)), {});
  EXPECT_NE(text.find(T("BatchParFileModified")), std::string::npos);
  EXPECT_EQ(text.find(T("BatchParFileCreated")), std::string::npos);
}

TEST_F(BatchParamFile, AFileThatCannotBeReadIsNotOverwritten) {
  // A name that opens but cannot be read (a folder of that name): the runs go to the next free name.
  std::filesystem::create_directory(Dir.File(Batch.ParamsFileName));
  ASSERT_EQ(WriteBatchParametersFile(Batch, *Variant, Dir.Dir(), "Farm.PRJ", "VC0", ""), 0u);
  EXPECT_EQ(Batch.ParamsFileName, "Farm_BatchParams_1.CSV");
  EXPECT_EQ(Read().SIMLines().size(), 1u);
}

TEST_F(BatchParamFile, AFolderThatCannotBeWrittenSaysSo) {
  const std::string file = Dir.File("plain");
  { std::ofstream(file) << "x"; }
  // A file where the folder should be: nothing can be created under it.
  EXPECT_EQ(WriteBatchParametersFile(Batch, *Variant, file, "Farm.PRJ", "VC0", ""), 16u);
}

}  // namespace
}  // namespace tarvik
