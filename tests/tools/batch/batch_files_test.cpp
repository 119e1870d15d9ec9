// The batch folder's files as the batch dialog chooses them: the project's prefix, its parameter files, free names
// for new parameter and result files (none once the 36 names of a prefix are taken), and the status words.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "common/temp_folder.h"
#include "shading/shading_log_capture.h"
#include "tools/batch/batch_files.h"

namespace tarvik {
namespace {

void BatchFilesWrite(const test::TTempFolder& aDir, const std::string& aName, const std::string& aText) {
  std::ofstream(aDir.Path() / aName, std::ios::binary) << aText;
}

TEST(BatchFiles, PrefixListsAndFreeNames) {
  test::TTempFolder dir;
  BatchFilesWrite(dir, "My_farm_BatchParams_0.CSV", "x");
  BatchFilesWrite(dir, "My_farm_BatchParams_1.CSV", "x");
  BatchFilesWrite(dir, "Other_BatchParams_0.CSV", "x");
  BatchFilesWrite(dir, "My_farm_Notes.CSV", "x");
  TBatchFilesManager m(nullptr, dir.Dir());
  m.SetProject("/somewhere/My farm.PRJ");
  EXPECT_EQ(m.ProjectPrefix(), "My_farm");
  EXPECT_EQ(m.AllParamFiles().size(), 3u);
  ASSERT_EQ(m.ProjParamFiles().size(), 2u);
  EXPECT_EQ(m.ProjParamFiles()[1], "My_farm_BatchParams_1.CSV");
  EXPECT_EQ(m.GetNewParamFileName(), "My_farm_BatchParams_2.CSV");
  EXPECT_EQ(m.GetNewResultFileName(), "My_farm_BatchResults_2.CSV");
  m.SetUseExistingFile(true);
  EXPECT_TRUE(m.GetUseExistingFile());
  EXPECT_EQ(m.GetExistingParFile(), "My_farm_BatchParams_1.CSV");
  EXPECT_EQ(m.GetOutputParFile(), "My_farm_BatchParams_1.CSV");
  m.SetExistingParFile("Other_BatchParams_0.CSV");  // not the project's: ignored
  EXPECT_EQ(m.GetExistingParFile(), "My_farm_BatchParams_1.CSV");
  TBatchFilesManager none(nullptr, dir.Dir());
  none.SetProject("");
  EXPECT_EQ(none.ProjectPrefix(), "DefaultBatchFileName");
  none.SetUseExistingFile(true);
  EXPECT_FALSE(none.GetUseExistingFile());
}

TEST(BatchFiles, NoNameOnceThePrefixHasTakenAllThirtySix) {
  test::TTempFolder dir;
  for (char d : std::string("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ"))
    BatchFilesWrite(dir, std::string("P_BatchParams_") + d + ".CSV", "keep");
  TBatchFilesManager m(nullptr, dir.Dir());
  m.SetProject("P.PRJ");
  EXPECT_EQ(m.GetNewParamFileName(), "");
  EXPECT_EQ(m.GetNewResultFileName(), "");
}

TEST(BatchFiles, StatusWords) {
  test::TTempFolder dir;
  BatchFilesWrite(dir, "NoTitle_BatchParams_0.CSV", "just text\r\nmore\r\n");
  BatchFilesWrite(dir, "Two_BatchParams_0.CSV", "Ident;Plane\r\n;tilt\r\n;[deg]\r\nSIM_1;10\r\nsim_2;20\r\n");
  BatchFilesWrite(dir, "Comma_BatchParams_0.CSV", "Ident,Plane\r\n,tilt\r\n,[deg]\r\nSIM_1,10\r\n");
  // As the program writes it: UTF-8 with its byte-order mark before the title line.
  BatchFilesWrite(dir, "Marked_BatchParams_0.CSV", "\xEF\xBB\xBFIdent;Plane\r\n;tilt\r\n;[deg]\r\nSIM_1;10\r\nSIM_2;20\r\n");
  TBatchFilesManager m(nullptr, dir.Dir());
  struct Case {
    const char* File;
    uint32_t Status, StatusNew;
  };
  for (const Case& c : {Case{"Missing.CSV", 0u, 1u}, Case{"NoTitle_BatchParams_0.CSV", 1u | (1u << 7), 1u << 6},
                        Case{"Two_BatchParams_0.CSV", 1u | (1u << 9), 1u << 8},
                        Case{"Comma_BatchParams_0.CSV", 1u | (1u << 8), 1u << 8},
                        Case{"Marked_BatchParams_0.CSV", 1u | (1u << 9), 1u << 9}}) {
    EXPECT_EQ(m.GetStatusFile(c.File), c.Status) << c.File;
    EXPECT_EQ(m.GetStatusFileNew(c.File), c.StatusNew) << c.File;
  }
  // A name that cannot be read as a file (here a folder): it exists, its reading fails (bit 3), and the log says
  // which file and why.
  std::filesystem::create_directory(dir.Path() / "Folder_BatchParams_0.CSV");
  shading_test::TLogCapture log("batch_status");
  EXPECT_EQ(m.GetStatusFile("Folder_BatchParams_0.CSV"), 1u | 8u);
  const std::string logged = log.Text();
  EXPECT_NE(logged.find("Open File "), std::string::npos) << logged;
  EXPECT_NE(logged.find("Folder_BatchParams_0.CSV"), std::string::npos) << logged;
  EXPECT_NE(logged.find("Exception = "), std::string::npos) << logged;
  EXPECT_NE(logged.find("GetStatusFile"), std::string::npos) << logged;
}

}  // namespace
}  // namespace tarvik
