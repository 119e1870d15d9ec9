// Aligned texts, text fitting and the save stacks of pen and brush settings (recording canvas: a size-8 font is
// 11 pixels high and 5 pixels per character).
#include <gtest/gtest.h>

#include "plot/engine/canvas_helpers.h"
#include "plot/engine/recording_canvas.h"
#include "util/core/global_vars.h"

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

// A picture cut to what it shows: bands of 10 blank columns at the left and right and blank rows at the bottom go,
// less a margin of 2 % of the width; the symmetric cut takes the smaller side on both. Worked by hand on a 200 x 100
// picture (margin 4 pixels) with one drawn block.
TEST(PictureCrop, BlankBandsAndRowsGoKeepingAMargin) {
  struct TCase {
    TPixRect Block;  // the drawn pixels
    bool Symmetric;
    TPixRect Kept;
  };
  const TCase cases[] = {
      {{60, 10, 140, 70}, true, {56, 0, 144, 74}},   // 6 bands each side, 30 rows below
      {{30, 10, 140, 70}, false, {26, 0, 144, 74}},  // 3 bands left, 6 right
      {{30, 10, 140, 70}, true, {26, 0, 174, 74}},   // the smaller cut, 26, on both sides
      {{15, 10, 140, 70}, true, {6, 0, 194, 74}},    // a band holding a drawn column stays: 10 cut, less 4
      {{2, 10, 198, 70}, true, {0, 0, 200, 74}},     // no band free: only the bottom is cut
      {{2, 10, 198, 98}, true, {}},                  // nothing to cut beyond the margin: the whole picture
  };
  for (const TCase& k : cases) {
    TPlotImage img;
    img.Width = 200, img.Height = 100;
    img.Pixels.assign(200 * 100, kClWhite);
    for (int y = k.Block.Top; y < k.Block.Bottom; ++y)
      for (int x = k.Block.Left; x < k.Block.Right; ++x) img.Pixels[static_cast<size_t>(y) * 200 + x] = 0x123456;
    EXPECT_EQ(CropBitmapMargins(img, kClWhite, k.Symmetric), k.Kept) << k.Block.Left << " " << k.Block.Bottom;
    if (k.Kept.Empty()) continue;
    CropPlotImage(img, k.Kept);
    EXPECT_EQ(img.Width, k.Kept.Right - k.Kept.Left);
    EXPECT_EQ(img.Height, k.Kept.Bottom);
    EXPECT_EQ(img.Pixels[static_cast<size_t>(k.Block.Top) * img.Width + (k.Block.Left - k.Kept.Left)], 0x123456u);
  }
  TPlotImage blank;
  blank.Width = 50, blank.Height = 20;
  blank.Pixels.assign(1000, kClWhite);
  EXPECT_TRUE(CropBitmapMargins(blank, kClWhite, true).Empty());  // nothing drawn
  EXPECT_TRUE(CropBitmapMargins(TPlotImage{}, kClWhite, true).Empty());
}

}  // namespace
}  // namespace tarvik::test
