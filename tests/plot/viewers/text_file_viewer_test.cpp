// The text-file viewer: cleaning and counting of lines, separator detection, columns, and the fixed-column
// display of lines longer than their columns.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "plot/engine/recording_canvas.h"
#include "plot/viewers/text_file_viewer.h"
#include "util/files/file_ops.h"
#include "util/text/dates.h"

namespace tarvik::test {
namespace {

namespace fs = std::filesystem;

class TextFileViewer : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir = fs::temp_directory_path() / ("tarvik_showfile_" + std::string(info->name()) + "_" + std::to_string(::getpid()));
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  std::unique_ptr<TShowFile> Read(const std::string& content, tErrorRec& e) {
    std::ofstream(dir / "f.txt", std::ios::binary) << content;
    auto v = std::make_unique<TShowFile>("f.txt", dir.string());
    e = v->ReadFile(0);
    return v;
  }
  fs::path dir;
};

TEST_F(TextFileViewer, CommentsDataAndCleaning) {
  tErrorRec e;
  auto v = Read("# one\n;;;;\n#two\n1;2;3\na,,,\n4;5;6\n", e);
  EXPECT_FALSE(e.HasErrorOrWarning()) << e.EMessage;
  EXPECT_EQ(v->NCommentLines, 3);  // a line of semicolons is a comment
  EXPECT_EQ(v->FirstDataLine, 4);
  ASSERT_EQ(v->Lines.size(), 6u);
  EXPECT_EQ(v->Lines[4], "a");
  EXPECT_EQ(v->Separ, '\0');  // fewer than five data lines: no detection
}

TEST_F(TextFileViewer, SeparatorFromDataLines) {
  std::string text = "Date;Value\n";
  for (int i = 0; i < 12; ++i) text += "2020-01-0" + std::to_string(i % 9 + 1) + ";" + std::to_string(i * 10) + "\n";
  tErrorRec e;
  auto v = Read(text, e);
  EXPECT_EQ(v->Separ, ';');
  EXPECT_EQ(v->SetColumns(3, "12;7"), " 12 7");  // right-aligned in widths of length + 1
  EXPECT_EQ(v->ColWidths, (std::vector<int>{3, 2}));
  EXPECT_EQ(v->SetColumns(3, "1;700"), "  1 700");  // columns widen as longer fields come
}

TEST_F(TextFileViewer, EmptyFileAndOnlyComments) {
  tErrorRec e;
  Read("", e);
  EXPECT_TRUE(e.HasErrorOrWarning());
  Read("# a\n#b\n", e);
  EXPECT_EQ(e.ErrCode, efIOF_NoDataExceptComm);
  auto v = std::make_unique<TShowFile>("missing.txt", dir.string());
  EXPECT_TRUE(v->ReadFile(0).HasFatalError());
}

// Fixed columns: a line with more fields than column widths shows its rest unchanged instead of reading widths
// that do not exist.
TEST_F(TextFileViewer, FixedColumnsBeyondTheWidths) {
  TShowFile v("f.txt", dir.string());
  v.ColWidths = {4, 2};
  EXPECT_EQ(v.SetColumns(1, "2020 01 rest of it"), "202001rest of it");
}

TEST_F(TextFileViewer, SizesAndPaint) {
  tErrorRec e;
  auto v = Read("# header\n1 2\n3 4\n", e);
  TRecordingCanvas canvas(640, 480);
  v->SetCanvas(&canvas, tPlotMode::pmImage);
  v->InitSizes();
  EXPECT_EQ(v->FontWidth, 5);
  EXPECT_EQ(v->NCharShown, 128 - 5);  // 640 / 5 characters, five fewer for the line numbers
  EXPECT_EQ(v->NLigShown, RoundEven(480 / 13.0) - 1);
  v->ColLabel = {"first"};
  v->Paint();
  EXPECT_NE(canvas.FindText("0001: "), nullptr);
  const auto* header = canvas.FindText("# header" + std::string(123 - 8, ' '));
  ASSERT_NE(header, nullptr);
  EXPECT_FALSE(header->TransparentText);
}

// A window draws the view on a canvas of its own at each paint, at the window's size of the moment: the view shows
// as many lines as that canvas holds. The view knows the date of the file it read.
TEST_F(TextFileViewer, DrawnAtTheSizeOfEachCanvasAndDated) {
  std::string text;
  for (int i = 1; i <= 100; ++i) text += std::to_string(i) + " x\n";
  tErrorRec e;
  auto v = Read(text, e);
  EXPECT_FALSE(TDateIsDefault(v->FileDate));
  EXPECT_EQ(v->FileDate, GetFileDate((dir / "f.txt").string()));
  TRecordingCanvas small(320, 130);
  v->RenderPicture(small, 96);
  EXPECT_EQ(v->NLigShown, RoundEven(130 / 13.0) - 1);
  EXPECT_NE(small.FindText("0009: "), nullptr);
  EXPECT_EQ(small.FindText("0010: "), nullptr);
  TRecordingCanvas tall(320, 260);
  v->RenderPicture(tall, 96);
  EXPECT_NE(tall.FindText("0019: "), nullptr);
}

// A viewer taken over by another window: the copy holds the file, its lines and columns and the scroll position;
// moved to the other window's canvas it takes that canvas's sizes.
TEST_F(TextFileViewer, CopiedAndMovedToAnotherImage) {
  tErrorRec e;
  auto v = Read("# header\n1;2\n3;4\n", e);
  v->ColLabel = {"first", "second"};
  v->NoLigBeg = 2;
  TShowFile copy("", "");
  copy.CopyInst(v.get());
  EXPECT_EQ(copy.FileName, "f.txt");
  EXPECT_EQ(copy.Lines, v->Lines);
  EXPECT_EQ(copy.ColLabel, v->ColLabel);
  EXPECT_EQ(copy.NCommentLines, 1);
  EXPECT_EQ(copy.NoLigBeg, 2);
  copy.CopyInst(nullptr);  // nothing to take: unchanged
  EXPECT_EQ(copy.FileName, "f.txt");
  TRecordingCanvas small(320, 240);
  copy.ReAssignImage(&small);
  EXPECT_EQ(copy.NCharShown, 64 - 5);
  EXPECT_EQ(copy.NLigShown, RoundEven(240 / 13.0) - 1);
  EXPECT_TRUE(small.TransparentText);
}

}  // namespace
}  // namespace tarvik::test
