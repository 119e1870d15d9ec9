#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shading/tools/scene_tool.h"
#include "shading/tools/tool_test_viewer.h"

namespace tarvik {
namespace {

using tools_test::FakeFont;
using tools_test::FakeViewer;

// A tool that writes what it saw into a shared log and handles what it is told to.
struct LogTool final : TGLMouseKeyboardHandlingTool {
  LogTool(std::string aName, std::vector<std::string>& aLog, TGLTooltip* aTooltip, bool aHandles)
      : TGLMouseKeyboardHandlingTool(nullptr, aTooltip), Name(std::move(aName)), Log(aLog), Handles(aHandles) {}
  void Note(const std::string& e, bool& h) {
    Log.push_back(Name + ":" + e + ":" + std::to_string(fTooltip->Rows().size()));
    if (Handles) h = true;
  }
  void OnMouseDown(TMouseButton, TShiftState, int, int, bool& h) override { Note("down", h); }
  void OnMouseMove(TShiftState, int, int, bool& h) override {
    Note("move", h);
    if (Handles) fTooltip->AddRow("", Name);
  }
  void OnMouseUp(TMouseButton, TShiftState, int, int, bool& h) override { Note("up", h); }
  void OnMouseWheel(TShiftState, int, int, int, bool& h) override { Note("wheel", h); }
  std::string Name;
  std::vector<std::string>& Log;
  bool Handles;
};

struct DispatcherFixture : ::testing::Test {
  TGLTooltip Tip;
  TSceneToolDispatcher D{Tip};
  std::vector<std::string> Log;
  LogTool* Add(const std::string& n, bool handles, int place = -1) {
    return D.Add(std::make_unique<LogTool>(n, Log, &Tip, handles), place);
  }
};

TEST_F(DispatcherFixture, TheFirstEligibleToolThatHandlesStopsTheWalk) {
  Add("a", false);
  LogTool* b = Add("b", true);
  Add("c", true);
  LogTool* first = Add("first", false, 0);
  Add("second", false, 1);
  Add("clamped", false, 99);
  ASSERT_EQ(D.Tools().front().get(), first);
  EXPECT_TRUE(D.MouseUp(TMouseButton::mbLeft, 0, 5, 5));
  EXPECT_EQ(Log, (std::vector<std::string>{"first:up:0", "second:up:0", "a:up:0", "b:up:0"}));
  Log.clear();
  b->Visible = false;
  D.Tools()[0]->Enabled = false;
  EXPECT_TRUE(D.MouseUp(TMouseButton::mbLeft, 0, 5, 5));
  EXPECT_EQ(Log, (std::vector<std::string>{"second:up:0", "a:up:0", "c:up:0"}));
  Log.clear();
  // The wheel reaches every eligible tool, handled or not.
  EXPECT_TRUE(D.MouseWheel(0, 120, 5, 5));
  EXPECT_EQ(Log.size(), 4u);
  EXPECT_EQ(Log.back(), "clamped:wheel:0");
  Log.clear();
  int key = kVKLeft;
  EXPECT_FALSE(D.KeyDown(key, ssCtrl));  // the base's keys leave the flag alone
}

TEST_F(DispatcherFixture, APressIsFollowedByAMoveAndTheTooltipIsPlacedAfter) {
  Add("t", true);
  Tip.AddRow("stale", "row");
  EXPECT_TRUE(D.MouseDown(TMouseButton::mbLeft, 0, 30, 40));
  // The tooltip was emptied before the press and again before the move that follows it.
  EXPECT_EQ(Log, (std::vector<std::string>{"t:down:0", "t:move:0"}));
  ASSERT_EQ(Tip.Rows().size(), 1u);
  EXPECT_TRUE(Tip.Visible());
  EXPECT_EQ(Tip.X(), 30);
  EXPECT_EQ(Tip.Y(), 40);
  // A release writes nothing: the tooltip hides.
  D.MouseUp(TMouseButton::mbLeft, 0, 30, 40);
  EXPECT_FALSE(Tip.Visible());
}

TEST(SelectionLayers, RectangleHandsItsCornersAsDrawnAndHidesAfterRelease) {
  FakeViewer v;
  TGLTooltip tip;
  TGLRectangleSelectionLayer r(&v, &tip);
  EXPECT_FALSE(r.Visible);
  std::vector<TGLRectangleSelectionLayer::TRect> got;
  std::vector<TShiftState> shifts;
  r.OnSelectionEnd = [&](const TGLRectangleSelectionLayer::TRect& a, TShiftState s) {
    got.push_back(a);
    shifts.push_back(s);
  };
  bool h = false;
  r.OnMouseDown(TMouseButton::mbRight, 0, 10, 10, h);
  EXPECT_FALSE(h);
  r.OnMouseDown(TMouseButton::mbLeft, 0, 50, 60, h);
  EXPECT_TRUE(h && r.Visible && r.Drawing());
  h = false;
  r.OnMouseUp(TMouseButton::mbLeft, ssShift, 50, 60, h);
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].Left, 50);
  EXPECT_EQ(got[0].Right, 50);
  EXPECT_EQ(got[0].Top, 60);
  EXPECT_EQ(got[0].Bottom, 60);
  EXPECT_EQ(shifts[0], ssShift);
  r.OnMouseDown(TMouseButton::mbLeft, 0, 50, 60, h);
  r.OnMouseMove(0, 20, 15, h);
  EXPECT_EQ(v.Repaints, 1);
  std::vector<TToolOverlayShape> shapes;
  r.BuildOverlay(shapes);
  ASSERT_EQ(shapes.size(), 1u);
  EXPECT_EQ(shapes[0].Pattern, 0xCCCC);
  EXPECT_FLOAT_EQ(shapes[0].Fill.w, 0.2f);
  r.OnMouseUp(TMouseButton::mbLeft, 0, 20, 15, h);
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[1].Left, 50);
  EXPECT_EQ(got[1].Right, 20);
  EXPECT_EQ(got[1].Top, 60);
  EXPECT_EQ(got[1].Bottom, 15);
  EXPECT_FALSE(r.Visible);
  // A release without a drawing is still handled; it calls nothing.
  h = false;
  r.OnMouseUp(TMouseButton::mbLeft, 0, 0, 0, h);
  EXPECT_TRUE(h);
  EXPECT_EQ(got.size(), 2u);
}

TEST(SelectionLayers, LassoKeepsPointsMoreThanTenPixelsApartAndFillsFromTheFourth) {
  FakeViewer v;
  TGLTooltip tip;
  TGLLassoSelectionLayer l(&v, &tip);
  TIntPath got;
  l.OnSelectionEnd = [&](const TIntPath& p, TShiftState) { got = p; };
  bool h = false;
  l.OnMouseDown(TMouseButton::mbLeft, 0, 0, 0, h);
  l.OnMouseMove(0, 10, 0, h);  // exactly 10: not kept, still repainted
  EXPECT_EQ(l.Points().size(), 1u);
  EXPECT_EQ(v.Repaints, 1);
  l.OnMouseMove(0, 11, 0, h);
  l.OnMouseMove(0, 11, 20, h);
  EXPECT_TRUE(l.TesselatedPoints().empty());
  std::vector<TToolOverlayShape> s;
  l.BuildOverlay(s);
  ASSERT_EQ(s.size(), 1u);
  EXPECT_TRUE(s[0].Closed);
  EXPECT_FLOAT_EQ(s[0].Fill.w, 0.0f);
  l.OnMouseMove(0, 0, 20, h);
  EXPECT_EQ(l.TesselatedPoints().size(), 6u);  // a quadrilateral: two triangles
  l.OnMouseUp(TMouseButton::mbLeft, 0, 0, 20, h);
  ASSERT_EQ(got.size(), 4u);
  EXPECT_EQ(got[2].X, 11);
  EXPECT_EQ(got[2].Y, 20);
  EXPECT_TRUE(l.Points().empty());
  EXPECT_FALSE(l.Visible);
  // A click without a move hands one point.
  l.OnMouseDown(TMouseButton::mbLeft, 0, 7, 8, h);
  l.OnMouseUp(TMouseButton::mbLeft, 0, 7, 8, h);
  EXPECT_EQ(got.size(), 1u);
}

TEST(ToolBase, PickableColourIsThePickIdOfTheLowestEntryInAPickPass) {
  FakeViewer v;
  TGLTooltip tip;
  TGLRectangleSelectionLayer t(&v, &tip);
  const int id = RegisterPickObject(&t, 4);
  TNodeRenderInfo draw, pick;
  pick.Picking = true;
  const TVector4f c{0.2f, 0.4f, 0.6f, 0.0f};
  EXPECT_FLOAT_EQ(t.PickableColor(draw, c, 4).y, 0.4f);
  const TVector4f p = t.PickableColor(pick, c, 4);
  EXPECT_EQ(PickColorToId(p), id);
  EXPECT_FLOAT_EQ(p.w, 1.0f);
  // The four values give the same.
  const TVector4f drawn = t.PickableColor(draw, 0.2f, 0.4f, 0.6f, 0.3f, 4);
  EXPECT_FLOAT_EQ(drawn.x, 0.2f);
  EXPECT_FLOAT_EQ(drawn.z, 0.6f);
  EXPECT_FLOAT_EQ(drawn.w, 0.3f);
  const int id7 = RegisterPickObject(&t, 7);
  ASSERT_NE(PickIdToColor(id7).x + PickIdToColor(id7).y + PickIdToColor(id7).z, 0.0f);
  EXPECT_EQ(PickColorToId(t.PickableColor(pick, 0.2f, 0.4f, 0.6f, 0.3f, 7)), id7);
  EXPECT_FLOAT_EQ(t.PickableColor(pick, 0.2f, 0.4f, 0.6f, 0.3f, 7).w, 1.0f);
  UnregisterPickObject(&t, 7);
  const TVector4f none = t.PickableColor(pick, c, 5);
  EXPECT_FLOAT_EQ(none.x + none.y + none.z, 0.0f);
  EXPECT_FLOAT_EQ(none.w, 1.0f);
  UnregisterPickObject(&t, 4);
}

TEST(Tooltip, SizeColumnsLinesAndFlipsNearTheEdges) {
  FakeFont f;
  TGLTooltip t;
  int w = 0, h = 0, tw = 0;
  // Caption only: twice the padding and the widest text, no column padding.
  t.AddRow("", "abcdefghij");  // 70 px
  t.AddRow("Title", "");       // 35 x 1.3 = 45.5 -> 46 (ties to even)
  t.ComputeSize(f, w, h, tw);
  EXPECT_EQ(w, 2 * 10 + 70);
  EXPECT_EQ(h, 2 * 15 + 20);
  EXPECT_EQ(tw, 46);
  // A row with both adds the column padding; a caption of two lines takes two lines; an empty row one.
  t.AddRow("ab", "x\nyyy");
  t.AddEmptyRow();
  t.ComputeSize(f, w, h, tw);
  EXPECT_EQ(w, 10 + 46 + 70 + 20);
  EXPECT_EQ(h, 5 * 15 + 20);
  t.Update(100, 100);
  TTooltipLayout l = t.Layout(f, 1000, 1000);
  EXPECT_EQ(l.Left, 120);
  EXPECT_EQ(l.Top, 120);
  ASSERT_GE(l.Texts.size(), 4u);
  EXPECT_EQ(l.Texts[0].X, 130);  // a caption without title starts at the padding
  EXPECT_EQ(l.Texts[3].X, 130 + 46);
  EXPECT_EQ(l.Texts[3].Y, 130 + 2 * 15);
  // At the edges (strictly beyond) the box flips left and above, keeping the margin.
  l = t.Layout(f, 100 + w + 20, 100 + h + 19);
  EXPECT_EQ(l.Right, 120 + w);
  EXPECT_EQ(l.Bottom, 100 - 20);
  EXPECT_EQ(l.Top, 100 - 20 - h);
  t.Clear();
  t.Update(1, 1);
  EXPECT_FALSE(t.Visible());
}

}  // namespace
}  // namespace tarvik
