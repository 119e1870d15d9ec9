// The mouse label: kept whole on the canvas, grown to its texts, scaled with the screen.
#include <gtest/gtest.h>

#include "plot/engine/mouse_label.h"
#include "plot/engine/recording_canvas.h"

namespace tarvik::test {
namespace {

TEST(MouseLabel, StaysWholeOnTheCanvas) {
  TMouseLabel l(80, 30, 10, 10, 0);
  const TPixRect clip{0, 0, 640, 480};
  EXPECT_EQ(l.PlaceFor(100, 200, clip), (TPixRect{110, 160, 190, 190}));
  EXPECT_EQ(l.PlaceFor(630, 200, clip), (TPixRect{560, 160, 640, 190}));  // shifted left at the right edge
  EXPECT_EQ(l.PlaceFor(100, 20, clip), (TPixRect{110, 0, 190, 30}));      // shifted down near the top
  EXPECT_EQ(l.Colorlabel, 0xE1FFFFu);                                     // colour 0: tooltip background
}

TEST(MouseLabel, ScreenScale) {
  TMouseLabel l(80, 30, 10, 10, 0xFF, 1.5);
  EXPECT_EQ(l.PixWidth, 120);
  EXPECT_EQ(l.PixHeight, 45);
  EXPECT_EQ(l.XOffset, 15);
}

// Texts of 50 and 80 pixels (10 and 16 characters of 5 pixels) on a label 60 wide: 90 wide, and no narrower after.
TEST(MouseLabel, GrowsToItsTexts) {
  TRecordingCanvas c(640, 480);
  TMouseLabel l(60, 30, 10, 10, 0);
  const TPixRect r = l.ShowLines(c, 100, 200, {std::string(10, 'a'), std::string(16, 'b')});
  EXPECT_EQ(l.fWidth, 90);
  EXPECT_EQ(r.Right - r.Left, 90);
  l.ShowLines(c, 100, 200, {"x"});
  EXPECT_EQ(l.fWidth, 90);
  ASSERT_NE(c.FindText(std::string(16, 'b')), nullptr);
  EXPECT_EQ(c.FindText(std::string(16, 'b'))->Points[0].Y, r.Top + 15);
  EXPECT_TRUE(l.Point3DLines(6, 6, 1, 1, 2, 3).empty());
  EXPECT_EQ(l.Point3DLines(4, 0, 1, 1, 2, 3), (std::vector<std::string>{"X=1.0", "Z=3.0"}));
}

// A 3D point's read-out by view: the lines written on the label; a view without coordinates writes nothing and
// leaves the label where it was.
TEST(MouseLabel, Point3DByView) {
  const struct {
    int Mode;
    std::vector<std::string> Lines;
  } cases[] = {
      {1, {"X=1.0", "Y=2.0", "Z=3.0"}}, {2, {"X=1.0", "Y=2.0", "Z=3.0"}}, {3, {"X=1.0", "Y=2.0"}},
      {4, {"X=1.0", "Z=3.0"}},          {5, {"Y=2.0", "Z=3.0"}},          {6, {}},
  };
  for (const auto& k : cases) {
    TRecordingCanvas c(640, 480);
    TMouseLabel l(60, 30, 10, 10, 0);
    const TPixRect r = l.ShowLabelPoint3D(c, 100, 200, k.Mode, 0, 1, 1, 2, 3);
    const auto texts = c.OfKind(TRecordedKind::rkText);
    ASSERT_EQ(texts.size(), k.Lines.size()) << k.Mode;
    for (size_t i = 0; i < texts.size(); ++i) {
      EXPECT_EQ(texts[i]->Text, k.Lines[i]) << k.Mode;
      EXPECT_EQ(texts[i]->Points[0].Y, r.Top + 2 + 13 * static_cast<int>(i)) << k.Mode;
    }
    EXPECT_EQ(l.Saved, !k.Lines.empty()) << k.Mode;
  }
}

// One line at 3 pixels from the top; the box filled with the label's colour and framed in black, whatever pen the
// canvas had.
TEST(MouseLabel, OneLineOnItsBox) {
  TRecordingCanvas c(640, 480);
  TMouseLabel l(60, 20, 10, 10, 0x123456);
  c.Pen.Color = 0x0000FF;
  const TPixRect r = l.ShowLabel1Ligne(c, 100, 200, "P = 3");
  EXPECT_EQ(c.Pen.Color, 0x0000FFu);  // the canvas's pen given back
  ASSERT_NE(c.FindText("P = 3"), nullptr);
  EXPECT_EQ(c.FindText("P = 3")->Points[0], (TPixPoint{r.Left + 5, r.Top + 3}));
  const auto fills = c.OfKind(TRecordedKind::rkFillRect);
  ASSERT_EQ(fills.size(), 1u);
  EXPECT_EQ(fills[0]->Brush.Color, 0x123456u);
  ASSERT_EQ(c.OfKind(TRecordedKind::rkPolyline).size(), 1u);
  EXPECT_EQ(c.OfKind(TRecordedKind::rkPolyline)[0]->Pen.Color, kClBlack);
}

}  // namespace
}  // namespace tarvik::test
