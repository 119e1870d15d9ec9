// The 3D editor's rules without a window: what each opening offers, the state rules, the camera's zooms, the
// grids' step, the sun's half-hour steps, the video's frame rate and the report picture's size. Figures by hand.
#include <gtest/gtest.h>

#include <cmath>

#include "ui/shading/editor/editor_rules.h"
#include "ui/shading/editor/perspective_ml_form.h"
#include "ui/shading/editor/perspective_options.h"
#include "util/core/texts.h"
#include "util/text/units.h"

namespace tarvik::ui {
namespace {

double Dist(const TViewCamera& c) { return VectorLength3f(c.Position - c.Target); }

TEST(ShadingEditorRules, OptionsDecideWhatShows) {
  const TPerspectiveOptions noMain = PerspectiveOptionsAll.Without(poEnableMainMenu);
  struct TCase {
    const char* Name;
    TPerspectiveOptions Options;
    const char* Action;
    bool Visible, Enabled;
  } cases[] = {
      {"animation without the main menu shows disabled", {poShadingsAnimation}, "ShadingAnimationAction", true, false},
      {"its start is hidden then", {poShadingsAnimation}, "StartAnimationAction", false, false},
      {"with the main menu it runs", PerspectiveOptionsAll, "ShadingAnimationAction", true, true},
      {"ground image help alone without the main menu", {poEditGroundImage}, "GroundImageHelpAction", true, true},
      {"ground image edition needs the main menu", {poEditGroundImage}, "EditGroundImageAction", false, false},
      {"render switch needs both views", {poRealisticView}, "SwitchRenderModeAction", false, false},
      {"render switch with both", {poRealisticView, poTechnicalView}, "SwitchRenderModeAction", true, true},
      {"grids offered without the main menu", {poViewOptions}, "ShowGridsAction", true, true},
      {"transformations need the main menu", {poTransformObject}, "TransformToGroundObjectAction", false, false},
      {"undo by its option", {poUndo}, "UndoAction", true, true},
      {"no undo without it", noMain.Without(poUndo), "UndoAction", false, false},
  };
  for (const TCase& k : cases) {
    const TOptionsLayout l = ApplyPerspectiveOptions(k.Options, false, true, false);
    const TActionState& s = l.Actions.find(k.Action)->second;
    EXPECT_EQ(s.Visible, k.Visible) << k.Name;
    EXPECT_EQ(s.Enabled, k.Enabled) << k.Name;
  }
  // The tools page needs one of the tools' options; the panel of the zones a scene.
  EXPECT_FALSE(ApplyPerspectiveOptions({poUndo, poShowRightPanel}, false, true, false).Panels.ToolsTab);
  EXPECT_TRUE(ApplyPerspectiveOptions({poToolsSunPosition}, false, true, false).Panels.ToolsTab);
  EXPECT_FALSE(ApplyPerspectiveOptions(PerspectiveOptionsAll, false, false, false).Panels.FieldZoneCP);
  // The module layout's view: the camera, zoom, rendering and modules, no edition, no menu, no right panel.
  const TOptionsLayout ml = ApplyPerspectiveOptions(PerspectiveMLDefaultOptions(), false, true, false);
  EXPECT_FALSE(ml.Panels.MainMenu);
  EXPECT_FALSE(ml.Panels.RightPanel);
  for (const char* a : {"MoveObjectAction", "DeleteObjectAction", "UndoAction", "EditObjectAction", "Import3DFileAction"})
    EXPECT_FALSE(ml.Actions.find(a)->second.Visible) << a;
  for (const char* a : {"ZoomInAction", "TopViewAction", "ShowModulesAction", "SwitchRenderModeAction", "OpenHelpAction"})
    EXPECT_TRUE(ml.Actions.find(a)->second.Visible) << a;
}

TEST(ShadingEditorRules, StateRules) {
  const TOptionsLayout all = ApplyPerspectiveOptions(PerspectiveOptionsAll, false, true, false);
  // The cursor of the rectangle tool follows Shift and Ctrl.
  struct TCursorCase {
    bool Shift, Ctrl;
    int Cursor;
  } cursors[] = {{false, false, kCursorRectangle}, {true, false, kCursorRectanglePlus},
                 {false, true, kCursorRectangleMinus}, {true, true, kCursorRectanglePlus}};
  for (const TCursorCase& k : cursors) {
    TEditorState s;
    s.Selected = tSelectedTool::stRectangleSelection;
    s.Shift = k.Shift;
    s.Ctrl = k.Ctrl;
    const TEditorUI ui = UpdateEditorUI(s, all.Actions);
    EXPECT_EQ(ui.Cursor, k.Cursor) << k.Shift << k.Ctrl;
    EXPECT_TRUE(ui.Actions.find("RectangleObjectSelectionAction")->second.Checked);
    EXPECT_FALSE(ui.Actions.find("SelectObjectAction")->second.Checked);
  }
  // Commands on the selection.
  TEditorState s;
  TEditorUI ui = UpdateEditorUI(s, all.Actions);
  for (const char* a : {"MoveObjectAction", "DeleteObjectAction", "CopyAction", "EditObjectAction", "UndoAction"})
    EXPECT_FALSE(ui.Actions.find(a)->second.Enabled) << a;
  s.NSelectedObjects = 2;
  s.NSelectedFixedTables = 1;  // one fixed table and another object
  s.CanUndo = true;
  ui = UpdateEditorUI(s, all.Actions);
  for (const char* a : {"MoveObjectAction", "DeleteObjectAction", "CopyAction", "EditObjectAction", "UndoAction"})
    EXPECT_TRUE(ui.Actions.find(a)->second.Enabled) << a;
  EXPECT_FALSE(ui.Actions.find("TransformToTrackerAction")->second.Enabled);
  s.NSelectedFixedTables = 2;
  EXPECT_TRUE(UpdateEditorUI(s, all.Actions).Actions.find("TransformToTrackerAction")->second.Enabled);
  // One object edited: no referential, no group, no ground coverage, no sun, no altitude.
  TEditorState one;
  one.SceneEdited = false;
  one.NSelectedObjects = 1;
  ui = UpdateEditorUI(one, ApplyPerspectiveOptions(PerspectiveOptionsAll, false, false, false).Actions);
  for (const char* a : {"GeoReferentialAction", "BuildingReferentialAction", "NewGroupAction", "EditGCRAction",
                        "SetSunPositionAction", "AutoAltitudeAction"})
    EXPECT_FALSE(ui.Actions.find(a)->second.Enabled) << a;
  EXPECT_FALSE(ui.Actions.find("GeoReferentialAction")->second.Checked);
  EXPECT_TRUE(ui.Shown.AxesDashed);
}

// The zone panel's commands follow the edited zone: the sample table and the fill for a zone of tables not being
// drawn, the hand-made tables only without the automatic length, and a sub-tool whose action goes disabled stops.
TEST(ShadingEditorRules, ZoneCommandsFollowTheEditedZone) {
  const TOptionsLayout all = ApplyPerspectiveOptions(PerspectiveOptionsAll, false, true, false);
  using z = TFieldZoneTool;
  struct TCase {
    const char* What;
    bool Edited, Drawing, Mask;
    int Tables;
    bool AutoLength;
    z Sub;
    bool SampleAndFill, Groups, SelectAll, Add, AddChecked, Slide, SlideChecked, Reset;
  } cases[] = {
      {"no zone", false, false, false, 0, false, z::fztNone, false, false, false, false, false, false, false, false},
      {"empty zone", true, false, false, 0, false, z::fztNone, true, true, false, false, false, false, false, false},
      {"zone drawn", true, true, false, 0, false, z::fztDrawNewZone, false, false, false, false, false, false, false,
       false},
      {"zone of tables, adding", true, false, false, 3, false, z::fztAddTable, true, true, true, true, true, true,
       false, false},
      {"automatic length, adding", true, false, false, 3, true, z::fztAddTable, true, true, true, false, false, true,
       false, true},
      {"automatic length, sliding", true, false, false, 3, true, z::fztSlideRow, true, true, true, false, false, true,
       true, false},
      {"exclusion area, sliding", true, false, true, 3, false, z::fztSlideRow, false, true, false, false, false,
       false, false, true},
      {"tables gone, adding", true, false, false, 0, false, z::fztAddTable, true, true, false, false, false, false,
       false, true},
  };
  for (const TCase& c : cases) {
    TEditorState s;
    s.ZoneToolPresent = true;
    s.ZoneEdited = c.Edited;
    s.ZoneDrawing = c.Drawing;
    s.ZoneIsMask = c.Mask;
    s.ZoneNTables = c.Tables;
    s.ZoneAutoLength = c.AutoLength;
    s.ZoneSubTool = c.Sub;
    TActionStates actions = all.Actions;
    // The checked state the actions keep themselves: the sub-tool's.
    actions.find("ZoneAddTableAction")->second.Checked = c.Sub == z::fztAddTable;
    actions.find("ZoneSlideRowAction")->second.Checked = c.Sub == z::fztSlideRow;
    const TEditorUI ui = UpdateEditorUI(s, actions);
    const auto& a = ui.Actions;
    EXPECT_EQ(ui.Zone.SampleAndFill, c.SampleAndFill) << c.What;
    EXPECT_EQ(ui.Zone.Groups, c.Groups) << c.What;
    EXPECT_EQ(a.find("ZoneSelectAllTablesAction")->second.Enabled, c.SelectAll) << c.What;
    EXPECT_EQ(a.find("ZoneAddTableAction")->second.Enabled, c.Add) << c.What;
    EXPECT_EQ(a.find("ZoneAddTableAction")->second.Checked, c.AddChecked) << c.What;
    EXPECT_EQ(a.find("ZoneSlideRowAction")->second.Enabled, c.Slide) << c.What;
    EXPECT_EQ(a.find("ZoneSlideRowAction")->second.Checked, c.SlideChecked) << c.What;
    EXPECT_EQ(ui.ResetZoneSubTool, c.Reset) << c.What;
  }
}

// A disabled command on the selection says what it needs; enabled, or any other action, its caption.
TEST(ShadingEditorRules, HintsOfTheCommandsOnTheSelection) {
  const std::string need = T("YouMustSelectObject");
  ASSERT_FALSE(need.empty());
  struct TCase {
    const char* Action;
    bool Enabled;
    std::string Hint;
  } cases[] = {
      {"MoveObjectAction", false, "Cap\n\n" + need + "."},
      {"RotateObjectAction", false, "Cap\n\n" + need + "."},
      {"EditObjectAction", false, "Cap\n\n" + need + "."},
      {"UngroupObjectAction", false, "Cap\n\n" + need + "."},
      {"DeleteObjectAction", false, "Cap\r\n\n" + need + "."},
      {"TransformToTrackerAction", false, "Cap\r\n\n" + T("YouMustSelectFixedTables")},
      {"MoveObjectAction", true, "Cap"},
      {"TransformToTrackerAction", true, "Cap"},
      {"CopyAction", false, "Cap"},
  };
  for (const TCase& c : cases) EXPECT_EQ(ActionHint(c.Action, "Cap", c.Enabled), c.Hint) << c.Action << c.Enabled;
}

// Panel 4: the active area, or with the partial shadings factor the share of the partial calculation.
TEST(ShadingEditorRules, AreaPanelWithPartialShadings) {
  const std::string m2 = TUnits::UName(uim2);
  EXPECT_EQ(ActiveAreaText(1234.5), T("ActiveArea", toCapital) + ": 1234.50 " + m2);
  EXPECT_EQ(PartialShadingsText(25, 3, 12, 150.25, 601),
            T("UsedForPartialCalculation", toCapital) + ": 25.00 %,        " + T("Fields", toCapital) +
                ": 3 / 12,        " + T("Area", toCapital) + ": 150.25 " + m2 + " / 601.00 " + m2);
}

TEST(ShadingEditorRules, Zooms) {
  // A perspective camera 19 m from its target: 17.27 m, then its target 1 m further, 18.27 m.
  TViewCamera c;
  c.Target = {0, 0, 0};
  c.Position = {0, -19, 0};
  ASSERT_TRUE(ZoomInCamera(c));
  EXPECT_NEAR(Dist(c), 18.2727, 1e-3);
  EXPECT_NEAR(c.Target.y, 1.0, 1e-4);
  EXPECT_NEAR(c.Position.y, -17.2727, 1e-3);
  // Orthogonal: one step stays within 0.001 .. 2000.
  TViewCamera o;
  o.Orthogonal = true;
  o.SceneScale = 1900;
  EXPECT_FALSE(ZoomInCamera(o));
  EXPECT_DOUBLE_EQ(o.SceneScale, 1900);
  o.SceneScale = 0.00105;
  EXPECT_FALSE(ZoomOutCamera(o));
  o.SceneScale = 1;
  EXPECT_TRUE(ZoomInCamera(o));
  EXPECT_DOUBLE_EQ(o.SceneScale, 1.1);
  // A drag of 200 pixels or more between two moves never turns the view inside out.
  for (int dy : {199, 200, 250, 1000, -1000}) {
    TViewCamera d;
    d.Orthogonal = true;
    DragZoomCamera(d, dy);
    EXPECT_GT(d.SceneScale, 0) << dy;
    TViewCamera p;
    p.Position = {0, -10, 0};
    DragZoomCamera(p, dy);
    EXPECT_GT(p.Position.y, -1e6) << dy;
    EXPECT_LT(p.Position.y, 0) << dy;  // still in front of its target
  }
}

TEST(ShadingEditorRules, GridSteps) {
  TViewCamera persp;
  // An empty scene: at least -10 .. 10, base step 20 / 20 = 1 m.
  TGridLayout g = GridsFor({}, true, persp, true);
  EXPECT_DOUBLE_EQ(g.Step, 1);
  EXPECT_LE(g.XY.Min.x, -10);
  EXPECT_GE(g.XY.Max.y, 10);
  EXPECT_TRUE(g.ShowXY);
  // A scene 400 m long: 400 / 20 = 20 m, the ladder's 25 m.
  g = GridsFor({{0, 0, 0}, {400, 30, 5}}, false, persp, true);
  EXPECT_DOUBLE_EQ(g.Step, 25);
  // An orthogonal top view at scale 0.05: 2 / 0.05 = 40 m, the ladder's 50 m; the grid 30 steps of 40 m beyond.
  TViewCamera top;
  top.Orthogonal = true;
  top.SceneScale = 0.05;
  top.Target = {0, 0, 0};
  top.Position = {0, 0, 100};
  top.Up = {0, 1, 0};
  g = GridsFor({{0, 0, 0}, {30, 30, 2}}, false, top, true);
  EXPECT_DOUBLE_EQ(g.Step, 50);
  EXPECT_LE(g.XY.Min.x, -10 - 1200);
  EXPECT_GE(g.XY.Max.x, 10 + 1200);
  EXPECT_DOUBLE_EQ(g.SunPathDiameter, 4 * 30);
  // The orthogonal front and side views at scale 1 (t = 2 m, step 5 m), the target at (5, 3, 1), the scene 30 m
  // across from the origin: the upright grid of each stands at the XY grid's near edge (-10, before whole steps),
  // and runs 30 t = 60 m beyond the target or beyond -10 / 10.
  TViewCamera front = top;
  front.SceneScale = 1;
  front.Target = {5, 3, 1};
  front.Position = {5, 103, 1};
  front.Up = {0, 0, 1};
  g = GridsFor({{0, 0, 0}, {30, 30, 2}}, false, front, true);
  EXPECT_TRUE(g.ShowXZ && !g.ShowXY && !g.ShowYZ);
  EXPECT_DOUBLE_EQ(g.Step, 5);
  EXPECT_DOUBLE_EQ(g.XZAtY, -10);
  EXPECT_FLOAT_EQ(g.XZ.Min.x, -70);
  EXPECT_FLOAT_EQ(g.XZ.Max.x, 70);
  EXPECT_FLOAT_EQ(g.XZ.Min.z, -70);
  EXPECT_FLOAT_EQ(g.XZ.Max.z, 70);
  TViewCamera side = front;
  side.Position = {105, 3, 1};
  g = GridsFor({{0, 0, 0}, {30, 30, 2}}, false, side, true);
  EXPECT_TRUE(g.ShowYZ && !g.ShowXY && !g.ShowXZ);
  EXPECT_DOUBLE_EQ(g.YZAtX, -10);
  EXPECT_FLOAT_EQ(g.YZ.Min.y, -70);
  EXPECT_FLOAT_EQ(g.YZ.Max.y, 70);
  // A scene 400 m long: the sun path four times across.
  EXPECT_DOUBLE_EQ(GridsFor({{0, 0, 0}, {400, 30, 5}}, false, persp, true).SunPathDiameter, 1600);
  // Grids off: none shows, the step is still known.
  g = GridsFor({}, true, persp, false);
  EXPECT_FALSE(g.ShowXY || g.ShowXZ || g.ShowYZ);
  EXPECT_DOUBLE_EQ(GridStepOf(1001), 2000);
}

TEST(ShadingEditorRules, HalfHourStepsStayInDaylight) {
  struct TCase {
    TDate From;
    bool Forward;
    double Sunrise, Sunset;
    int Hour, Minute;
  } cases[] = {
      {{26, 6, 21, 18, 45, 0}, true, 6.0, 19.0, 18, 50},   // sunset 19:00: 10 minutes before, not 19:00
      {{26, 6, 21, 17, 10, 0}, true, 6.0, 19.0, 17, 30},   // on to the next half hour
      {{26, 6, 21, 7, 5, 0}, false, 6.0, 19.0, 6, 30},     // back to the half hour before
      {{26, 6, 21, 7, 5, 0}, false, 6.5, 19.0, 6, 40},     // sunrise 06:30: 06:40 at the earliest
  };
  for (const TCase& k : cases) {
    const TDate d = k.Forward ? Incr30Min(k.From, k.Sunset) : Decr30Min(k.From, k.Sunrise);
    EXPECT_EQ(d.Hour, k.Hour) << int(k.From.Hour) << ":" << int(k.From.Minute);
    EXPECT_EQ(d.Minute, k.Minute) << int(k.From.Hour) << ":" << int(k.From.Minute);
    EXPECT_EQ(d.Day, 21);
  }
  EXPECT_EQ(AnimationStepMinutes(0), 15);
  EXPECT_EQ(AnimationStepMinutes(3), 1);
  EXPECT_EQ(AnimationStepMinutes(7), 15);
  // The pace: ms per quarter hour of the sun's time.
  EXPECT_EQ(AnimationStepPauseMs(15, 100), 100);
  EXPECT_EQ(AnimationStepPauseMs(60, 100), 400);
  EXPECT_EQ(AnimationStepPauseMs(5, 100), 33);
  EXPECT_EQ(AnimationStepPauseMs(15, 0), 0);
}

TEST(ShadingEditorRules, VideoFrameRate) {
  struct TCase {
    int Steps, Item, Fps;
  } cases[] = {{840, 0, 280}, {56, 2, 6}, {50, 1, 10}, {25, 2, 2} /* 2.5 to the even 2 */, {35, 2, 4},
               {2, 2, 1} /* 0.2 would be 0 frames per second */, {0, 0, 1}, {100, -1, 1}};
  for (const TCase& k : cases) EXPECT_EQ(VideoFrameRate(k.Steps, k.Item), k.Fps) << k.Steps << " / " << k.Item;
  // The hidden parameter of the quality, times 1000, within the writer's 0 .. 10000.
  for (const auto& [param, quality] : {std::pair{0.0, 0u}, std::pair{0.75, 750u}, std::pair{7.5004, 7500u},
                                       std::pair{20.0, 10000u}, std::pair{-3.0, 0u}})
    EXPECT_EQ(VideoQuality(param), quality) << param;
  int w = 0, h = 0;
  VideoSize(2, w, h);
  EXPECT_EQ(w, 1920);
  EXPECT_EQ(h, 1080);
}

TEST(ShadingEditorRules, ReportPictureSizes) {
  struct TCase {
    int W, H, Dpi;
    double Ratio;
    int ScreenW, ScreenH;
    int OutW, OutH, OutDpi;
  } cases[] = {
      {1000, 800, 96, 2.0, 1920, 1080, 1000, 500, 96},
      {1000, 400, 96, 2.0, 1920, 1080, 800, 400, 96},
      {3200, 2400, 600, 0.0, 1920, 1080, 1439, 1079, 270},  // c = 2.222: 1440 - 1, 1080 - 1, 600 / c
      {800, 600, 92, 0.0, 1920, 1080, 800, 600, 92},
  };
  for (const TCase& k : cases) {
    const TPictureSize p = ReportPictureSize(k.W, k.H, k.Dpi, k.Ratio, k.ScreenW, k.ScreenH);
    EXPECT_EQ(p.Width, k.OutW) << k.W << "x" << k.H;
    EXPECT_EQ(p.Height, k.OutH) << k.W << "x" << k.H;
    EXPECT_EQ(p.Dpi, k.OutDpi) << k.W << "x" << k.H;
  }
  EXPECT_EQ(AxisPattern(270), 0xF0F0);
  EXPECT_EQ(AxisPattern(92), 0);
  EXPECT_EQ(AxisPattern(96), 0x3333);
  EXPECT_EQ(AxisPattern(600), 0xF000);
  EXPECT_DOUBLE_EQ(LineWidthFactor(92), 1.0);
  EXPECT_NEAR(LineWidthFactor(270), 270 / 92.0, 1e-12);
}

TEST(ShadingEditorRules, ImageFileNames) {
  const std::vector<std::string> ext{".bmp", ".jpg", ".png"};
  struct TCase {
    const char* Typed;
    int Type;
    const char* Saved;
  } cases[] = {{"scene.jpg", 1, "scene.jpg"}, {"scene", 3, "scene.png"}, {"scene", 2, "scene.jpg"},
               {"scene.BMP", 1, "scene.BMP.bmp"}, {"scene", 9, "scene.bmp"}, {"plan.svg", 3, "plan.svg.png"}};
  for (const TCase& k : cases) EXPECT_EQ(ImageFileName(k.Typed, k.Type, ext), k.Saved) << k.Typed;
}

TEST(ShadingEditorRules, StatusPanelsFitTheirTexts) {
  // Six panels of 100 px (the third drawn), every text fits: up to 25 px spare the widths stay.
  const std::vector<int> widths(6, 100), texts{50, 50, -1, 50, 50, 50};
  EXPECT_EQ(FitStatusPanels(widths, texts, 2, 625), widths);
  // One pixel more: the text panels share the spare width.
  const std::vector<int> fitted = FitStatusPanels(widths, texts, 2, 626);
  EXPECT_EQ(fitted[2], 100);
  EXPECT_EQ(fitted[0], 50 + 4 + 5 + (626 - (5 * 59 + 100)) / 5);
  // A text too wide for its panel widens it.
  const std::vector<int> wide = FitStatusPanels(widths, {150, 50, -1, 50, 50, 50}, 2, 600);
  EXPECT_GE(wide[0], 159);
  // The trees' splitter keeps 50 px for each tree.
  EXPECT_EQ(ObjectsTreeHeight(70, 400), 280);
  EXPECT_EQ(ObjectsTreeHeight(1, 400), 50);
  EXPECT_EQ(ObjectsTreeHeight(99, 400), 350);
}

}  // namespace
}  // namespace tarvik::ui
