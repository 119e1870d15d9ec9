// The report's own PDF file: made in the report temporary folder under a GUID name, made again only when the
// options changed, the file went or a refresh is asked, copied into a save folder under the report's name with a
// numbered name when that is taken, and deleted with the report.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>

#include "report/document/print.h"
#include "report/pdf/report_pdf.h"
#include "ui_test_app.h"

namespace tarvik {
namespace {

std::string Head(const std::string& aPath) {
  std::ifstream in(aPath, std::ios::binary);
  std::string s(4, '\0');
  in.read(s.data(), 4);
  return s;
}

void Overwrite(const std::string& aPath) { std::ofstream(aPath, std::ios::binary | std::ios::trunc) << "stale"; }

TEST(ReportDocumentFile, MadeOnceUntilSomethingChangesAndDeletedWithTheReport) {
  tarvik_testing::EnsureUiApp();
  const std::string data = tarvik_testing::UiTestFolder(QStringLiteral("report_file_data")).toStdString();
  setenv("XDG_DATA_HOME", data.c_str(), 1);
  std::string path;
  {
    TPrint p;
    p.DisableProgress();
    EXPECT_EQ(p.DocumentTitle, "Tarvik document");
    EXPECT_EQ(p.FileName(), "TempFile");
    path = p.FilePath();
    const std::filesystem::path file(path);
    EXPECT_EQ(file.parent_path(), std::filesystem::path(data) / "Tarvik" / "Temp");
    EXPECT_EQ(file.stem().string().size(), 32u);
    EXPECT_EQ(file.stem().string().find_first_not_of("0123456789ABCDEF"), std::string::npos);
    EXPECT_EQ(file.extension(), ".pdf");

    ASSERT_EQ(PrintDocument(p).ErrCode, 0);
    ASSERT_EQ(Head(path), "%PDF");
    // Nothing changed: the file is used as it stands.
    Overwrite(path);
    ASSERT_EQ(PrintDocument(p).ErrCode, 0);
    EXPECT_EQ(Head(path), "stal");
    p.Refresh = true;
    ASSERT_EQ(PrintDocument(p).ErrCode, 0);
    EXPECT_EQ(Head(path), "%PDF");
    EXPECT_FALSE(p.Refresh);
    Overwrite(path);
    p.GeneralTitle = "Another title";
    ASSERT_EQ(PrintDocument(p).ErrCode, 0);
    EXPECT_EQ(Head(path), "%PDF");
    std::filesystem::remove(path);
    ASSERT_EQ(PrintDocument(p).ErrCode, 0);
    EXPECT_TRUE(std::filesystem::exists(path));
  }
  EXPECT_FALSE(std::filesystem::exists(path));
  unsetenv("XDG_DATA_HOME");
}

TEST(ReportDocumentFile, SavedUnderTheReportsNameThenNumbered) {
  tarvik_testing::EnsureUiApp();
  const std::string folder = tarvik_testing::UiTestFolder(QStringLiteral("report_file_save")).toStdString();
  for (const char* expected : {"Site.pdf", "Site (1).pdf", "Site (2).pdf"}) {
    TPrint p("Site");
    p.DisableProgress();
    ASSERT_EQ(PrintDocument(p, folder).ErrCode, 0);
    EXPECT_EQ(Head((std::filesystem::path(folder) / expected).string()), "%PDF") << expected;
  }
}

}  // namespace
}  // namespace tarvik
