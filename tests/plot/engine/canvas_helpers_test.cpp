// Aligned texts, text fitting and the save stacks of pen and brush settings (recording canvas: a size-8 font is
// 11 pixels high and 5 pixels per character).
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "base/environment/env_manager.h"
#include "plot/engine/canvas_helpers.h"
#include "plot/engine/recording_canvas.h"
#include "util/core/global_vars.h"
#include "util/core/log.h"

namespace tarvik::test {
namespace {

class CanvasHelpers : public ::testing::Test {
 protected:
  void SetUp() override { fSaved.CopyInst(ThreadGlobalVars()); }
  void TearDown() override { ThreadGlobalVars().CopyInst(fSaved); }
  TRecordingCanvas c{640, 480};

 private:
  TGlobalVars fSaved;
};

TEST_F(CanvasHelpers, AlignedTexts) {
  const std::string ten(10, 'x');  // 50 pixels
  TextOutCenter(c, 10, 5, ten);  // would start at -15
  TextOutRight(c, 100, 5, ten);
  TextOutAligned(c, 3, 100, 5, ten);
  TextOutLeft(c, 7, 5, "");
  ASSERT_EQ(c.Items.size(), 2u);
  EXPECT_EQ(c.Items[0].Points[0].X, 0);
  EXPECT_EQ(c.Items[1].Points[0].X, 50);
  TPixRect r;
  TextRectAligned(c, 100, 20, 1, ten, r);
  EXPECT_EQ(r, (TPixRect{100 - 25, 20, 100 - 25 + 51, 31}));
  std::unique_ptr<TPixRect> ref;
  SetTextRect(c, 10, 10, 0, "ab", ref);
  ASSERT_TRUE(ref);
  SetTextRect(c, 10, 10, 0, "", ref);
  EXPECT_FALSE(ref);
  EXPECT_EQ(RectUnion({0, 5, 10, 20}, {3, 2, 8, 30}), (TPixRect{0, 2, 10, 30}));
}

// With a canvas its own measure (5 pixels a character here), without one the environment's table.
TEST_F(CanvasHelpers, TextWidthWithAndWithoutACanvas) {
  EXPECT_EQ(GetTextWidth(&c, "WMil"), 20);
  EXPECT_EQ(GetTextWidth(nullptr, "WMil"), TEnvManager::GetTextWidth("WMil"));
  EXPECT_NE(TEnvManager::GetTextWidth("WMil"), 20);
}

TEST_F(CanvasHelpers, FitTextToWidth) {
  // 5 pixels a character: 20 pixels hold 4 characters.
  EXPECT_EQ(FitTextToWidth(c, "abcdefgh", 1, 20), "abcd");
  EXPECT_EQ(FitTextToWidth(c, "abcdefgh", -1, 20), "efgh");
  EXPECT_EQ(FitTextToWidth(c, "abcdefgh", 0, 20), "cdef");  // alternately from the end and the start
  EXPECT_EQ(FitTextToWidth(c, "ab", 1, 20), "ab  ");
  EXPECT_EQ(FitTextToWidth(c, "ab", -1, 20), "  ab");
  EXPECT_EQ(FitTextToWidth(c, "ab", 0, 20), " ab ");
  EXPECT_EQ(FitTextToWidth(c, "éèàù", 1, 10), "éè");  // whole characters
}

// A non-empty text that measures nothing is told in the log with the font's size; an empty one is not.
TEST_F(CanvasHelpers, AZeroWidthOfATextIsLogged) {
  const std::string dir = (std::filesystem::temp_directory_path() / ("tarvik_tw_" + std::to_string(::getpid()))).string();
  std::filesystem::remove_all(dir);
  SetGlobalLog(std::make_unique<TLogFile>(dir, 16, 20, 5, 5));
  const std::string file = GlobalLogFileName();
  EXPECT_EQ(c.TextWidth("abcd"), 20);
  // A device whose font measures nothing.
  class TBlindCanvas final : public TPlotCanvas {
   public:
    int Width() const override { return 100; }
    int Height() const override { return 100; }
    void Line(TPixPoint, TPixPoint) override {}
    void Polyline(std::span<const TPixPoint>) override {}
    void Polygon(std::span<const TPixPoint>) override {}
    void FillRect(int, int, int, int) override {}
    void Ellipse(int, int, int, int) override {}
    void SetPixel(int, int, TPlotColor) override {}
    void TextOut(int, int, std::string_view, int) override {}
    TTextSize TextExtent(std::string_view) override { return {0, 11}; }
    void DrawImage(int, int, int, int, const TPlotImage&) override {}
    void SetClip(int, int, int, int) override {}
    void ClearClip() override {}
  } blind;
  EXPECT_EQ(blind.TextWidth(""), 0);
  EXPECT_EQ(blind.TextWidth("Pnom"), 0);
  CloseGlobalLog();
  std::ifstream in(file, std::ios::binary);
  const std::string log((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(log.find("|Err |TBlindCanvas    |TextWidth           |Function returned zero. Font.Size = 8 aText = Pnom"),
            std::string::npos)
      << log;
  EXPECT_EQ(log.find("aText = \r\n"), std::string::npos);
  EXPECT_EQ(log.find("aText = abcd"), std::string::npos);
  std::filesystem::remove_all(dir);
}

TEST_F(CanvasHelpers, ALogicalFontAndARotatedOne) {
  TLogFont f;
  f.FaceName = "x";
  InitLogFont(f);
  EXPECT_EQ(f.Height, 16);
  EXPECT_EQ(f.Width, 8);
  EXPECT_EQ(f.Weight, 400);
  EXPECT_EQ(f.PitchAndFamily, 16);
  EXPECT_EQ(f.Escapement, 0);
  EXPECT_TRUE(f.FaceName.empty());
  c.Font = {"Tahoma", 10, false, false, 0x123};
  c.FontDpi = 96;
  TCanvasFont previous;
  const TLogFont r = SelectRotatedFont(c, "Arial", 20, true, false, 90, previous);
  EXPECT_EQ(r.Width, 8);
  EXPECT_EQ(r.Escapement, 900);
  EXPECT_EQ(r.Weight, 700);
  EXPECT_EQ(r.Italic, 0);
  EXPECT_EQ(r.FaceName, "Arial");
  EXPECT_EQ(previous, (TCanvasFont{"Tahoma", 10, false, false, 0x123}));
  EXPECT_EQ(c.Font.Name, "Arial");
  EXPECT_EQ(c.Font.Size, 15);  // 20 pixels at 96 per inch
  EXPECT_TRUE(c.Font.Bold);
  EXPECT_EQ(c.Font.Color, 0x123u);
}

TEST_F(CanvasHelpers, PenSaveStacks) {
  c.Pen = {0x10, 3, TPenStyle::psSolid};
  SetCanvasPen(&c, 0xFF, kCanvasKeep, kCanvasKeep);
  EXPECT_EQ(c.Pen.Color, 0xFFu);
  SetCanvasPen(&c, kCanvasRestore, kCanvasRestore, kCanvasRestore);
  EXPECT_EQ(c.Pen, (TCanvasPen{0x10, 3, TPenStyle::psSolid}));
  // Six saves on five entries: the sixth overwrites the fifth; restores give c5, c3, c2, c1, c0, then nothing.
  c.Pen.Color = 0;
  for (TPlotColor col = 1; col <= 6; ++col) SetCanvasPen(&c, col, kCanvasKeep, kCanvasKeep);
  std::vector<TPlotColor> seen;
  for (int i = 0; i < 6; ++i) {
    SetCanvasPen(&c, kCanvasRestore, kCanvasKeep, kCanvasKeep);
    seen.push_back(c.Pen.Color);
  }
  EXPECT_EQ(seen, (std::vector<TPlotColor>{5, 3, 2, 1, 0, 0}));
  SetCanvasPen(nullptr, 1, 1, 1);  // no canvas: nothing
}

TEST_F(CanvasHelpers, BrushColoursAndBoxes) {
  c.Brush = {0x20, TBrushStyle::bsClear};
  SetCanvasBrush(&c, 0x30, 9);  // style above 7 ignored
  EXPECT_EQ(c.Brush.Style, TBrushStyle::bsClear);
  SetCanvasBrush(&c, kCanvasRestore, 255);
  EXPECT_EQ(c.Brush.Color, 0x20u);
  c.Font.Color = 1, c.Brush.Color = 2, c.Pen.Color = 3;
  SetCanvasColors(&c, 0xAA);
  EXPECT_EQ(c.Pen.Color, 0xAAu);
  SetCanvasColors(&c, -1);
  EXPECT_EQ((std::array<TPlotColor, 3>{c.Font.Color, c.Brush.Color, c.Pen.Color}),
            (std::array<TPlotColor, 3>{1, 2, 3}));
  DrawBox(c, 1, 2, 30, 40, 0, 2, 0xFF, 0x00FF00);
  ASSERT_EQ(c.Items.back().Kind, TRecordedKind::rkPolygon);
  EXPECT_EQ(c.Items.back().Brush.Color, 0x00FF00u);
  EXPECT_EQ(c.Items.back().Pen.Width, 2);
  EXPECT_EQ(c.Brush.Color, 2u);  // restored
  EXPECT_EQ(c.Pen.Color, 3u);
  DrawBox(c, 1, 2, 30, 40, 0, 1, 0xFF, -1);
  EXPECT_EQ(c.Items.back().Kind, TRecordedKind::rkPolyline);
  EXPECT_EQ(c.Items.back().Points.size(), 5u);
}

// A picture without its white margins, cut as TrimBitmapMargins cuts a bitmap: on a 1000 x 1200 picture (a margin of
// 20 pixels) with one drawn block, the last drawn row + 21 but at least 800 rows, from the first of the 10-column
// blocks that holds a drawn pixel at each side less the margin, at least 600 columns. (The table's expectations were
// those of a cut of the picture's own; the same pictures under 800 rows are never cut now.)
TEST(PictureCrop, BlankBandsAndRowsGoKeepingAMargin) {
  struct TCase {
    int Height;
    TPixRect Block;  // the drawn pixels
    bool Symmetric;
    TPixRect Kept;
  };
  const TCase cases[] = {
      {1200, {100, 100, 800, 900}, false, {80, 0, 830, 920}},   // cuts 80 left, 170 right
      {1200, {100, 100, 800, 900}, true, {80, 0, 920, 920}},    // the smaller cut, 80, on both sides
      {1200, {300, 100, 600, 200}, true, {280, 0, 880, 800}},   // raised to 600 x 800
      {1200, {480, 100, 520, 200}, true, {450, 0, 1050, 800}},  // raised to 600 past the right edge
      {1200, {100, 100, 800, 1185}, true, {}},                  // drawn down to within the margin: no cut
      {1200, {5, 100, 800, 900}, true, {}},                     // drawn in the first block: no cut
      {700, {300, 100, 600, 200}, true, {}},                    // less than 800 rows: never cut
  };
  for (const TCase& k : cases) {
    TPlotImage img;
    img.Width = 1000, img.Height = k.Height;
    img.Pixels.assign(1000u * static_cast<size_t>(k.Height), kClWhite);
    for (int y = k.Block.Top; y < k.Block.Bottom; ++y)
      for (int x = k.Block.Left; x < k.Block.Right; ++x) img.Pixels[static_cast<size_t>(y) * 1000 + x] = 0x123456;
    EXPECT_EQ(PictureTrimRect(img, k.Symmetric), k.Kept) << k.Block.Left << " " << k.Block.Bottom;
    if (k.Kept.Empty()) continue;
    CropPlotImage(img, k.Kept);
    const int w = k.Kept.Right - k.Kept.Left;
    ASSERT_EQ(img.Width, w);
    ASSERT_EQ(img.Height, k.Kept.Bottom);
    ASSERT_EQ(img.Pixels.size(), static_cast<size_t>(w) * static_cast<size_t>(k.Kept.Bottom));
    const auto at = [&img](int x, int y) { return img.Pixels[static_cast<size_t>(y) * img.Width + x]; };
    EXPECT_EQ(at(k.Block.Left - k.Kept.Left, k.Block.Top), 0x123456u);
    EXPECT_EQ(at(k.Block.Right - 1 - k.Kept.Left, k.Block.Top), 0x123456u);
    EXPECT_EQ(at(k.Block.Left - k.Kept.Left - 1, k.Block.Top), kClWhite);
    EXPECT_EQ(at(w - 1, 0), kClWhite);  // white also past the picture's edge
  }
  TPlotImage blank;
  blank.Width = 1000, blank.Height = 1200;
  blank.Pixels.assign(1000u * 1200u, kClWhite);
  EXPECT_TRUE(PictureTrimRect(blank, true).Empty());  // nothing drawn
  EXPECT_TRUE(PictureTrimRect(TPlotImage{}, true).Empty());
}

}  // namespace
}  // namespace tarvik::test
