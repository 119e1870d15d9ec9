#include <gtest/gtest.h>

#include "shading/tools/vertex_editing.h"

namespace tarvik {
namespace {

// Edge (0,0)-(100,0) on the screen, (0,0,0)-(10,0,0) in space; a third handle far away closes the outline.
const std::vector<TVector3f> kScreen{{0, 0, 0}, {100, 0, 0}, {100, 300, 0}};
const std::vector<TVector3f> kWorld{{0, 0, 0}, {10, 0, 0}, {10, 30, 0}};

TEST(ToolEdgeInsertion, NewVertexUnderTheFootOfThePerpendicular) {
  // 15 px off the edge, 5 px along it: the new vertex lies 5% along the edge, not at the pointer's distance from
  // the edge's start (15.8 px, which would put it at 1.58 m).
  const TToolEdgeInsertion a = ToolFindEdgeInsertion(kScreen, kWorld, 2, 5, -15);
  EXPECT_EQ(a.Pos, 1);
  EXPECT_NEAR(a.Vertex.x, 0.5, 1e-5);
  EXPECT_NEAR(a.Distance, 15, 1e-9);
  // Past the end of the edge the foot leaves it: nothing on that edge.
  EXPECT_EQ(ToolFindEdgeInsertion(kScreen, kWorld, 2, 105, -10).Pos, -1);
  // 20 px or more from every edge: nothing.
  EXPECT_EQ(ToolFindEdgeInsertion(kScreen, kWorld, 2, 50, 20).Pos, -1);
}

TEST(ToolEdgeInsertion, ClosingEdgeAndLastEdgeStart) {
  // Near the closing edge (handle 2 back to handle 0): insertion after the last point.
  const TToolEdgeInsertion a = ToolFindEdgeInsertion(kScreen, kWorld, 2, 45, 150);
  EXPECT_EQ(a.Pos, 3);
  EXPECT_NEAR(a.Vertex.y, 15, 0.2);
  // With the last handle left out of the edges (a height handle), the closing edge runs from handle 1: the edge
  // 1-2 and 2-0 are gone, 1-0 is the closing one.
  EXPECT_EQ(ToolFindEdgeInsertion(kScreen, kWorld, 1, 45, 150).Pos, -1);
  EXPECT_EQ(ToolFindEdgeInsertion(kScreen, kWorld, 1, 50, 5).Pos, 1);
  // The nearer of two edges wins.
  const std::vector<TVector3f> s{{0, 0, 0}, {100, 0, 0}, {100, 10, 0}, {0, 10, 0}};
  const std::vector<TVector3f> w{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
  EXPECT_EQ(ToolFindEdgeInsertion(s, w, 3, 50, 3).Pos, 1);
  EXPECT_EQ(ToolFindEdgeInsertion(s, w, 3, 50, 7).Pos, 3);
  // An edge on one pixel offers nothing.
  EXPECT_EQ(ToolFindEdgeInsertion({{5, 5, 0}, {5, 5, 0}}, {{0, 0, 0}, {1, 0, 0}}, 1, 5, 6).Pos, -1);
}

TEST(ToolVertexSelection, RectangleKeepsGradedWeightsUnderCtrl) {
  const std::vector<TToolHandlePoint> h{{0, 10, 10}, {1, 20, 20}, {2, 30, 30}, {3, 200, 200}};
  const TToolRect r{10, 10, 30, 30};  // 30 excluded
  std::map<int32_t, double> sel{{3, 101}};
  EXPECT_TRUE(ToolRectangleSelect(sel, h, r, 0));
  EXPECT_EQ(sel, (std::map<int32_t, double>{{0, 101}, {1, 101}}));
  // Shift adds; a graded weight inside becomes 101.
  sel = {{1, 40}, {3, 101}};
  ToolRectangleSelect(sel, h, r, ssShift);
  EXPECT_EQ(sel, (std::map<int32_t, double>{{0, 101}, {1, 101}, {3, 101}}));
  // Ctrl removes only the weights 101.
  sel = {{0, 101}, {1, 40}, {3, 101}};
  EXPECT_TRUE(ToolRectangleSelect(sel, h, r, ssCtrl));
  EXPECT_EQ(sel, (std::map<int32_t, double>{{1, 40}, {3, 101}}));
  EXPECT_FALSE(ToolRectangleSelect(sel, h, r, ssCtrl));
}

TEST(ToolVertexSelection, LassoBorderCountsAndCtrlRemovesAnyWeight) {
  const std::vector<TToolHandlePoint> h{{0, 5, 5}, {1, 10, 5}, {2, 50, 50}};
  const std::vector<std::pair<double, double>> lasso{{0, 0}, {10, 0}, {10, 10}, {0, 10}};
  std::map<int32_t, double> sel{{2, 101}};
  EXPECT_TRUE(ToolLassoSelect(sel, h, lasso, 0));
  EXPECT_EQ(sel, (std::map<int32_t, double>{{0, 101}, {1, 101}}));
  sel = {{0, 30}};
  ToolLassoSelect(sel, h, lasso, ssShift);
  EXPECT_EQ(sel, (std::map<int32_t, double>{{0, 30}, {1, 101}}));
  EXPECT_TRUE(ToolLassoSelect(sel, h, lasso, ssCtrl));
  EXPECT_TRUE(sel.empty());
}

}  // namespace
}  // namespace tarvik
