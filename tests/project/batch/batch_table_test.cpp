// The batch parameter file in memory: title lines and run lines found, parameter and result columns by their
// titles, the validation of unknown titles, and the columns a batch adds.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "project/batch/batch_table.h"
#include "common/shipped_texts.h"
#include "common/temp_folder.h"
#include "util/core/texts.h"
#include "util/files/dos_str.h"

namespace tarvik {
namespace {

std::string SlurpFile(const std::string& aPath) {
  std::ifstream in(aPath, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// A parameter file as the user completes it: header, three title lines, runs, comment lines around them.
const std::string kThreeRuns =
    "Batch parameters\r\n"
    "Project;;Farm.PRJ\r\n"
    "\r\n"
    "Ident;Plane;Albedo;Simul\r\n"
    ";tilt;;Comment\r\n"
    ";[deg];[%];\r\n"
    "\r\n"
    "SIM_1;20.0;20.00;low\r\n"
    "SIM_2;30.0;20.00;mid\r\n"
    "sim_x;99;;not a run\r\n"
    "SIM_3;40.0;;high\r\n";

TEST(BatchTable, ColumnsAndRunLinesOfAParameterFile) {
  TBatchParametersTable t;
  t.ReadText(kThreeRuns, false);
  const std::vector<tParIdent> used = {piFixedTilt, piGroundAlbedo, piComment};
  ASSERT_TRUE(t.BuildIndexes(&used).IsEmpty());
  EXPECT_TRUE(t.ValidateInputParameters().IsEmpty());
  EXPECT_EQ(t.TitleLine(), 3);
  EXPECT_EQ(t.SIMLines(), (std::vector<int>{7, 8, 10}));  // sim_x is no run line
  EXPECT_EQ(t.UserParams().size(), 3u);
  EXPECT_EQ(t.GetSIMIdent(10), "SIM_3");
  EXPECT_EQ(t.GetUserPar(piFixedTilt, 8), "30.0");
  EXPECT_EQ(t.GetUserPar(piGroundAlbedo, 10), "");
  EXPECT_EQ(t.GetUserPar(piFixedAzim, 8), "");  // no column: empty, and setting it changes nothing
  t.SetUserPar(piFixedAzim, 8, "12");
  EXPECT_EQ(t.Table().NColumns(), 4);
  // The added columns follow the last titled one: the error column, then the results with their units.
  t.AddErrorColumn();
  EXPECT_EQ(t.ErrorColIndex(), 4);
  t.AddResultVariables({viE_Grid, viGlobInc}, {"kWh", "kWh/m²"});
  EXPECT_TRUE(t.ContainsResultVar(viGlobInc));
  t.SetResultVar(viE_Grid, 7, "1234");
  EXPECT_EQ(t.Table().GetEntry(5, 3), "E_Grid");
  EXPECT_EQ(t.Table().GetEntry(5, 4), "kWh");
  EXPECT_EQ(t.Table().GetEntry(5, 7), "1234");
  EXPECT_EQ(t.GetResultVar(viE_Grid, 7), "1234");
}

TEST(BatchTable, TitleFaults) {
  const struct {
    const char* Name;
    std::string Text;
    std::vector<tParIdent> Used;
    TErrorCode Load, Validate;
  } cases[] = {
      // A title as a user may retype it, in other letter case or with blanks about it, names its parameter.
      {"case of title", "Ident;Plane\r\n;Tilt\r\n;[deg]\r\nSIM_1;20\r\n", {piFixedTilt}, ecNone, ecNone},
      {"blanks about a title", "Ident; PLANE \r\n;tilt \r\n;[deg]\r\nSIM_1;20\r\n", {piFixedTilt}, ecNone, ecNone},
      {"unknown title", "Ident;Plane\r\n;slope\r\n;[deg]\r\nSIM_1;20\r\n", {piFixedTilt}, efBTM_NoColumnForParameter,
       efBTM_ColTitleNotRecognized},
      // The title line is found in any case, but "IDENT" is then checked as a title.
      {"upper ident", "IDENT;Plane\r\n;tilt\r\n;[deg]\r\nSIM_1;20\r\n", {piFixedTilt}, ecNone,
       efBTM_ColTitleNotRecognized},
      {"two columns", "Ident;Plane;Plane\r\n;tilt;tilt\r\n;;\r\nSIM_1;20;30\r\n", {piFixedTilt},
       efBTM_InvalidParameter, ecNone},
      {"no title line", "SIM_1;20\r\n", {piFixedTilt}, efBTM_NoColumnForParameter, ecNone},
      {"empty", "", {}, ecNone, ecNone},
  };
  for (const auto& c : cases) {
    TBatchParametersTable t;
    t.ReadText(c.Text, false);
    EXPECT_EQ(t.BuildIndexes(&c.Used).ErrCode, c.Load) << c.Name;
    EXPECT_EQ(t.ValidateInputParameters().ErrCode, c.Validate) << c.Name;
  }
  TBatchParametersTable t;
  t.ReadText("SIM_1;20\r\nSIM_2;20\r\n", false);
  (void)t.BuildIndexes(nullptr);
  EXPECT_EQ(t.SIMLines().size(), 2u);  // run lines are found from the first line without title line
}

// A written file reads back with the same cells; a separator inside a cell becomes "_".
TEST(BatchTable, WrittenFileReadsBack) {
  test::TTempFolder dir;
  TBatchParametersTable t;
  t.AddLine({"Header"});
  t.AddTitleLines();
  ASSERT_TRUE(t.AddUserParameter(piFixedTilt));
  EXPECT_FALSE(t.AddUserParameter(piFixedTilt));
  ASSERT_TRUE(t.AddUserParameter(piComment));
  const int l1 = t.AddSimLine("SIM_1");
  const int l2 = t.AddSimLine("SIM_2");
  EXPECT_EQ(l2, l1 + 1);
  t.SetUserPar(piFixedTilt, l1, "25.0");
  t.SetUserPar(piComment, l2, "a;b");
  t.SetUserPar(piComment, l1, "tilt 25\xC2\xB0 \xC3\xA9t\xC3\xA9");
  const std::string path = dir.File("p.CSV");
  ASSERT_TRUE(t.Write(path, ',').IsEmpty());
  // UTF-8 with its mark, as every other file the program writes.
  const std::string bytes = SlurpFile(path);
  EXPECT_EQ(bytes.rfind("\xEF\xBB\xBF", 0), 0u);
  EXPECT_NE(bytes.find("tilt 25\xC2\xB0 \xC3\xA9t\xC3\xA9"), std::string::npos);
  TBatchParametersTable r;
  const std::vector<tParIdent> used = {piFixedTilt, piComment};
  ASSERT_TRUE(r.LoadFromFile(path, &used, true).IsEmpty());
  EXPECT_EQ(r.SIMLines().size(), 2u);
  EXPECT_EQ(r.GetUserPar(piFixedTilt, r.SIMLines()[0]), "25.0");
  EXPECT_EQ(r.GetUserPar(piComment, r.SIMLines()[1]), "a;b");  // written with ","
  EXPECT_EQ(r.GetUserPar(piComment, r.SIMLines()[0]), "tilt 25\xC2\xB0 \xC3\xA9t\xC3\xA9");
  TBatchParametersTable missing;
  EXPECT_TRUE(missing.LoadFromFile(dir.File("none.CSV"), &used, true).HasFatalError());
}

// The header of a parameter file: written on an empty table whatever it held (the run lines and indexes of an
// earlier file gone), the comment instructions only when the runs name their variants; the project and variant
// lines, and the date line, updated in place.
TEST(BatchTable, HeaderWrittenAndUpdated) {
  const test::TShippedTexts texts;  // the date line is found by its words
  TBatchParametersTable t;
  t.AddTitleLines();
  ASSERT_TRUE(t.AddUserParameter(piFixedTilt));
  (void)t.AddSimLine("SIM_1");
  struct Case {
    bool UseNoVci;
    int Lines;
  };
  for (const Case& c : {Case{false, 11}, Case{true, 14}}) {
    t.InitializeHeader("Farm.PRJ", "VC3", "Base case", c.UseNoVci);
    EXPECT_EQ(t.Table().NLines(), c.Lines) << c.UseNoVci;
    EXPECT_FALSE(t.HasTitleLines());
    EXPECT_TRUE(t.SIMLines().empty());
    EXPECT_FALSE(t.ContainsUserPar(piFixedTilt));
    EXPECT_EQ(t.GetSIMIdent(0), T("BatchParFileTitle1"));
    EXPECT_NE(t.GetSIMIdent(2).find(T("BatchParFileCreated")), std::string::npos);
    EXPECT_EQ(t.Table().GetEntry(2, 4), "Farm.PRJ");
    EXPECT_EQ(t.Table().GetEntry(1, 5), "VC3");
    EXPECT_EQ(t.Table().GetEntry(2, 5), "Base case");
    EXPECT_EQ(t.GetSIMIdent(11) == T("BatchParFileCommentInstr1"), c.UseNoVci);
    EXPECT_TRUE(t.GetSIMIdent(c.Lines - 1).empty());
  }
  t.UpdateProjectAndVariant("Other.PRJ", "VC5", "Second");
  EXPECT_EQ(t.Table().GetEntry(2, 4), "Other.PRJ");
  EXPECT_EQ(t.Table().GetEntry(1, 5), "VC5");
  EXPECT_EQ(t.Table().GetEntry(2, 5), "Second");
  t.UpdateDate();
  EXPECT_NE(t.GetSIMIdent(2).find(T("BatchParFileModified")), std::string::npos);
  // A table without header lines keeps what it has.
  TBatchParametersTable bare;
  bare.AddLine({"Ident"});
  bare.UpdateProjectAndVariant("P", "V", "C");
  EXPECT_EQ(bare.Table().NColumns(), 1);
}

}  // namespace
}  // namespace tarvik
