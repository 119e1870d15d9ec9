// Which tool a press on the layout drawing starts: by page, button, Ctrl and what lies under the pointer.
#include <gtest/gtest.h>

#include "ui/modulelayout/ml_mouse_rules.h"

namespace tarvik::ui {
namespace {

// Table-driven checks of two free functions, with no window opened. MLPressTool takes a press and
// the hit under the pointer and answers with the tool to start; MLPannedLow takes a window's low
// end and a drag and answers with the new low end. The cases name just the fields that matter and
// lean on the struct defaults for the rest: a press without Button is expected to act as a left
// one, and one without StringChosen as having no string chosen.
TEST(MLMouseRules, EachPressStartsTheToolOfItsPage) {
  using enum tMouseTool;
  // The hits differ by one fact at a time, so a changed answer points at that fact. PolyPlace goes
  // with a Module in onPolyModule, which a right press deletes, and without one in besidePoly,
  // where a left press adds.
  const TMLHit onModule{.Table = 1, .Module = 4};
  const TMLHit onSuppressed{.Table = 1, .Module = 4, .Suppressed = true};
  const TMLHit onAttributed{.Table = 1, .Module = 4, .Attributed = true};
  const TMLHit onPolyModule{.Table = 1, .Module = 4, .PolyPlace = 1};
  const TMLHit besidePoly{.Table = 1, .PolyPlace = 2};
  const TMLHit onTableOnly{.Table = 1};
  const TMLHit nowhere{};
  struct Case {
    const char* What;
    TMLPress Press;
    TMLHit Hit;
    tMouseTool Tool;
  } const cases[] = {
      {"ctrl left selects", {.Button = tMLButton::Left, .Ctrl = true}, onModule, mtTableSel},
      {"ctrl right deselects", {.Page = tMLPage::Electrical, .Button = tMLButton::Right, .Ctrl = true}, onTableOnly,
       mtTabledeSel},
      {"ctrl on the shading page is no selection", {.Page = tMLPage::Shadings3D, .Button = tMLButton::Right, .Ctrl = true},
       onModule, mtPaintCurves},
      {"right suppresses", {.Button = tMLButton::Right}, onModule, mtLast},
      {"right deletes a polygon's module", {.Button = tMLButton::Right}, onPolyModule, mtDelPolyModule},
      {"left restores while modules are left", {.ModulesAvailable = 1}, onSuppressed, mtLast},
      {"left adds beside a polygon's row", {.ModulesAvailable = 2}, besidePoly, mtSetPolyModule},
      {"left with none left only tells", {.ModulesAvailable = 0}, besidePoly, mtLast},
      {"left on a placed module does nothing", {.ModulesAvailable = 3}, onModule, mtNone},
      {"electrical right removes the string", {.Page = tMLPage::Electrical, .Button = tMLButton::Right}, onModule,
       mtRemAttrib},
      {"electrical left attributes the chosen string", {.Page = tMLPage::Electrical, .StringChosen = 2}, onModule,
       mtSetAttrib},
      {"electrical left without a string chosen", {.Page = tMLPage::Electrical}, onModule, mtNone},
      {"swap mode starts a swap", {.Page = tMLPage::Electrical, .SwapMode = true, .StringChosen = 2}, onAttributed,
       mtMoveAttrib},
      {"a suppressed module takes no string", {.Page = tMLPage::Electrical, .StringChosen = 2}, onSuppressed, mtNone},
      {"shading right opens the module's curves", {.Page = tMLPage::Shadings3D, .Button = tMLButton::Right}, onModule,
       mtPaintCurves},
      {"not on a suppressed one", {.Page = tMLPage::Shadings3D, .Button = tMLButton::Right}, onSuppressed, mtNone},
      {"zoomed: a press beside the tables pans", {.Zoom = 0.64}, nowhere, mtSceneDragging},
      {"whole drawing: nothing to pan", {.Zoom = 1.0}, nowhere, mtNone},
      {"the right button never pans", {.Button = tMLButton::Right, .Zoom = 0.64}, nowhere, mtNone},
  };
  // EXPECT_EQ lets the loop go on after a mismatch, so one run reports each wrong row, named by
  // What.
  for (const Case& c : cases) EXPECT_EQ(MLPressTool(c.Press, c.Hit), c.Tool) << c.What;
}

// The new low end is the old one minus the drag, held between 0 and the drawing's end minus 2.
TEST(MLMouseRules, APanStaysWithinTheDrawing) {
  EXPECT_DOUBLE_EQ(MLPannedLow(5, 2, 40), 3);    // dragged 2 m right: the window moves 2 m left
  // 5 - (-3) = 8 lies within 0 to 38, so no limit applies.
  EXPECT_DOUBLE_EQ(MLPannedLow(5, -3, 40), 8);
  // 1 - 4 = -3 is raised to 0.
  EXPECT_DOUBLE_EQ(MLPannedLow(1, 4, 40), 0);    // not before the drawing's start
  // 30 + 20 = 50 is cut to 40 - 2 = 38.
  EXPECT_DOUBLE_EQ(MLPannedLow(30, -20, 40), 38);  // nor beyond 2 m before its end
}

}  // namespace
}  // namespace tarvik::ui
