// The layout editor's rules without a window: the pages each state opens and the page it opens on, the general
// lines and their colours, and the zoom of the tables plot (11.7 m the narrowest window, 2 the widest zoom).
#include <gtest/gtest.h>

#include "project/modulelayout/inv_circuit.h"
#include "project/modulelayout/ml_table.h"
#include "ui/modulelayout/ml_editor_rules.h"
#include "util/core/texts.h"
#include <string>

namespace tarvik::ui {
namespace {

std::string MlrName(tModLayoutState s) { return "state " + std::to_string(static_cast<int>(s)); }

TEST(MLEditorRules, EachStateOpensItsPagesAndItsFirstPage) {
  struct Case {
    tModLayoutState State;
    bool Electrical, Shadings3D, IVCurve;
    tMLPage Opening;
  } const cases[] = {
      {mlNone, false, false, false, tMLPage::Mechanical},
      {mlDefRect, false, false, false, tMLPage::Mechanical},
      {mlAllModules, false, false, false, tMLPage::Mechanical},
      {mlAdjustToMod, true, false, false, tMLPage::Mechanical},
      {mlBegStrings, true, false, false, tMLPage::Electrical},
      {mlDefStrings, true, true, false, tMLPage::Electrical},
      {mlDefInverters, true, true, false, tMLPage::Electrical},
      {mlShdCalculated, true, true, true, tMLPage::Shadings3D},
      {mlShd3DCalculated, true, true, true, tMLPage::Shadings3D},
  };
  for (const Case& c : cases) {
    const TMLPagesShown p = MLPagesShown(c.State);
    EXPECT_EQ(p.Electrical, c.Electrical) << MlrName(c.State);
    EXPECT_EQ(p.Shadings3D, c.Shadings3D) << MlrName(c.State);
    EXPECT_EQ(p.IVCurve, c.IVCurve) << MlrName(c.State);
    EXPECT_EQ(MLOpeningPage(c.State), c.Opening) << MlrName(c.State);
  }
}

TEST(MLEditorRules, MissingModulesOrAFaultyStringCheckCloseTheLaterPages) {
  // A module not placed closes everything past the mechanical page, whatever the state says.
  const TMLPagesShown unplaced = MLPagesShown(mlShdCalculated, false, true);
  EXPECT_FALSE(unplaced.Electrical);
  EXPECT_FALSE(unplaced.Shadings3D);
  EXPECT_FALSE(unplaced.IVCurve);
  // A string check with a warning keeps the electrical page, where it is mended.
  const TMLPagesShown faulty = MLPagesShown(mlShdCalculated, true, false);
  EXPECT_TRUE(faulty.Electrical);
  EXPECT_FALSE(faulty.Shadings3D);
  EXPECT_FALSE(faulty.IVCurve);
}

TEST(MLEditorRules, ShadingResultsAreNotCarriedIntoTheEditor) {
  EXPECT_EQ(MLStateOnOpening(mlShdCalculated), mlDefStrings);
  EXPECT_EQ(MLStateOnOpening(mlDefInverters), mlDefStrings);
  EXPECT_EQ(MLStateOnOpening(mlDefStrings), mlDefStrings);
  EXPECT_EQ(MLStateOnOpening(mlAllModules), mlAllModules);
  // So a layout stored with its shades computed opens without the IV page.
  EXPECT_FALSE(MLPagesShown(MLStateOnOpening(mlShdCalculated)).IVCurve);
  EXPECT_EQ(MLOpeningPage(MLStateOnOpening(mlShdCalculated)), tMLPage::Electrical);
}

// The advice line names the table a finding is about, by its name, once there is more than one table to tell apart.
TEST(MLEditorRules, TheAdviceNamesTheTableOfAFindingAmongSeveral) {
  const std::string named = "Table Roof east: Roof east\nRoof west";
  const struct {
    int32_t TableNo, NTables;
    std::string Expected;
  } cases[] = {
      {2, 3, named},
      {2, 1, "Add a row"},  // a single table: nothing to tell apart
      {0, 3, "Add a row"},  // the finding names no table
      {4, 3, "Add a row"},  // nor one the layout holds
  };
  for (const auto& c : cases)
    EXPECT_EQ(MLWarningText({"Add a row", "Roof east\nRoof west", c.TableNo, c.NTables, "Roof east"}), c.Expected)
        << c.TableNo << "/" << c.NTables;
}

TEST(MLEditorRules, PlacementAndAttributionLinesSayWhatIsLeft) {
  struct Case {
    int InArray, Placed;
    const char* Key;
    int Count;
    tMLLineColour Colour;
  } const placed[] = {
      {15, 12, "ModLeftToBePositioned", 3, tMLLineColour::Red},
      {15, 18, "ModExcessPositioned", 3, tMLLineColour::Orange},
      {15, 15, "AllModulesPositioned", 0, tMLLineColour::Green},
      {15, 0, "ModLeftToBePositioned", 15, tMLLineColour::Red},
      // One module in the singular.
      {15, 14, "OneModLeftToBePositioned", 1, tMLLineColour::Red},
      {15, 16, "OneModExcessPositioned", 1, tMLLineColour::Orange},
  };
  for (const Case& c : placed) {
    const TMLInfoLine l = MLPlacementLine(c.InArray, c.Placed);
    EXPECT_EQ(l.Key, c.Key) << c.Placed;
    EXPECT_EQ(l.Count, c.Count) << c.Placed;
    EXPECT_EQ(l.Colour, c.Colour) << c.Placed;
  }
  const TMLInfoLine missing = MLAttributionLine(15, 11);
  EXPECT_EQ(missing.Key, "XXModLeftToBeAttributed");
  EXPECT_EQ(missing.Count, 4);
  EXPECT_EQ(missing.Colour, tMLLineColour::Red);
  EXPECT_EQ(MLAttributionLine(15, 15).Colour, tMLLineColour::Green);
  EXPECT_EQ(MLAttributionLine(15, 14).Key, "OneModLeftToBeAttributed");
}

// A table made wider or higher asks whether the 3D scene should follow; a change of its 3D field number alone
// does not (the scene check finds a field that no longer matches).
TEST(MLEditorRules, AResizedTableAsksForTheSceneUpdate) {
  TMLTable opened, edited;
  opened.MainWidth = edited.MainWidth = 7;
  opened.MainHeight = edited.MainHeight = 6;
  EXPECT_FALSE(MLAsksSceneUpdate(edited.IsEqualTable(opened, 0.02)));
  edited.MainWidth = 7.5;
  EXPECT_TRUE(MLAsksSceneUpdate(edited.IsEqualTable(opened, 0.02)));
  edited.MainWidth = 7;
  edited.MainHeight = 5;
  EXPECT_TRUE(MLAsksSceneUpdate(edited.IsEqualTable(opened, 0.02)));
  edited.MainHeight = 6;
  edited.NoField3D = opened.NoField3D + 1;
  EXPECT_FALSE(MLAsksSceneUpdate(edited.IsEqualTable(opened, 0.02)));
}

TEST(MLEditorRules, ZoomInStopsAtAnElevenPointSevenMetreWindowAndZoomOutAtTwo) {
  const TMLAxisWindow wide{0, 40, 0, 12};     // 12 m shown
  const TMLAxisWindow narrow{0, 40, 0, 11.7};  // exactly the narrowest
  EXPECT_TRUE(MLZoomInEnabled(wide));
  EXPECT_FALSE(MLZoomInEnabled(narrow));
  EXPECT_DOUBLE_EQ(MLZoomedIn(1.0, wide), 0.8);
  EXPECT_DOUBLE_EQ(MLZoomedIn(0.3, narrow), 0.3);
  EXPECT_DOUBLE_EQ(MLZoomedOut(0.8), 1.0);
  EXPECT_DOUBLE_EQ(MLZoomedOut(1.8), 2.0);  // 2.25 capped
  EXPECT_DOUBLE_EQ(MLZoomedOut(2.0), 2.0);
  // Zoom out is offered while one axis does not show its whole range.
  const TMLAxisWindow allUp{0, 10, 0, 10}, allAcross{0, 40, -1, 41};
  EXPECT_TRUE(MLZoomOutEnabled(wide, allUp));
  EXPECT_FALSE(MLZoomOutEnabled(allAcross, allUp));
}

TEST(MLEditorRules, TheZoomIsTheSmallerVisibleShareAndAnEmptyDrawingShowsAll) {
  // 20 of 40 m across, 10 of 10 m up: half the drawing shows.
  const TMLAxisWindow half{0, 40, 0, 20}, allUp{0, 10, 0, 10}, empty{0, 0, 0, 0};
  EXPECT_DOUBLE_EQ(MLPlotZoom(half, allUp), 0.5);
  // A drawing without extent has nothing to scroll (and no division by its zero width).
  EXPECT_DOUBLE_EQ(empty.Ratio(), 1.0);
  EXPECT_DOUBLE_EQ(MLPlotZoom(empty, empty), 1.0);
}

TEST(MLEditorRules, AWindowAtANewZoomKeepsItsCentreInsideTheDrawing) {
  struct Case {
    TMLAxisWindow From;
    double Zoom, Low, Up;
  } const cases[] = {
      {{0, 40, 10, 20}, 0.5, 5, 25},     // 20 m about the centre 15
      {{0, 40, 0, 10}, 0.5, 0, 20},      // would start at -5: slid back to the left edge
      {{0, 40, 30, 40}, 0.5, 20, 40},    // would end at 45: slid back to the right edge
      {{0, 40, 0, 40}, 2.0, -20, 60},    // wider than the drawing: centred on it
  };
  for (const Case& c : cases) {
    const TMLAxisWindow w = MLAxisAtZoom(c.From, c.Zoom);
    EXPECT_DOUBLE_EQ(w.Low, c.Low) << c.From.Low << " " << c.Zoom;
    EXPECT_DOUBLE_EQ(w.Up, c.Up) << c.From.Low << " " << c.Zoom;
  }
}

// A table chosen comes into view: at 1 % of the window from below, at 90 % from above or its top 5 %.
TEST(MLEditorRules, AWindowMovesOnlyToBringATableOriginIntoView) {
  struct Case {
    TMLAxisWindow From;
    double At, Low, Up;
  } const cases[] = {
      {{0, 40, 10, 20}, 15, 10, 20},     // in view: left as it is
      {{0, 40, 10, 20}, 10, 10, 20},     // at the bottom edge: still in view
      {{0, 40, 10, 20}, 5, 4.9, 14.9},   // below: at 1 %
      {{0, 40, 10, 20}, 19.6, 10.6, 20.6},  // in the top 5 %: at 90 %
      {{0, 40, 10, 20}, 30, 21, 31},     // above: at 90 %
      {{0, 40, 10, 20}, 0.05, 0, 10},    // would start below the drawing: slid back in
      {{0, 40, 10, 20}, 39.5, 30, 40},   // would end beyond it: slid back in
  };
  for (const Case& c : cases) {
    const TMLAxisWindow w = MLAxisShowing(c.From, c.At);
    EXPECT_NEAR(w.Low, c.Low, 1e-12) << c.At;
    EXPECT_NEAR(w.Up, c.Up, 1e-12) << c.At;
  }
}

// The electrical page names each arrangement of sub-modules by its key; shingled cells have no key, their text
// stands as it is.
// A 10 m window over a 40 m drawing: 30 m to scroll, in steps of 10 / 20 m across (60 steps) and 10 / 15 m up and
// down (45 steps); the window at 10 m stands a third of the way, which the vertical bar counts from its top.
TEST(MLEditorRules, TheScrollBarsCountInStepsOfTheWindowAndMoveItBack) {
  const TMLAxisWindow w{0, 40, 10, 20};
  const TMLScrollBar across = MLScrollBarOfAxis(w, false), upDown = MLScrollBarOfAxis(w, true);
  EXPECT_EQ(across.Max, 60);
  EXPECT_EQ(across.Position, 20);
  EXPECT_EQ(across.LargeChange, 15);
  EXPECT_TRUE(across.Visible);
  EXPECT_EQ(upDown.Max, 45);
  EXPECT_EQ(upDown.Position, 30);
  // The far end of either bar shows the drawing's far end, the same width kept.
  const TMLAxisWindow end = MLAxisOfScrollBar(w, 60, 60, false);
  EXPECT_DOUBLE_EQ(end.Low, 30);
  EXPECT_DOUBLE_EQ(end.Up, 40);
  EXPECT_DOUBLE_EQ(MLAxisOfScrollBar(w, 0, 45, true).Low, 30);   // the vertical bar's top: the drawing's top
  EXPECT_DOUBLE_EQ(MLAxisOfScrollBar(w, 45, 45, true).Low, 0);   // its bottom: the drawing's bottom
  EXPECT_DOUBLE_EQ(MLAxisOfScrollBar(w, 20, 60, false).Low, 10);  // the position read back gives the window back
  // The whole drawing shown: nothing to scroll, no bar.
  const TMLScrollBar all = MLScrollBarOfAxis({0, 40, -1, 41}, false);
  EXPECT_FALSE(all.Visible);
  EXPECT_EQ(all.Max, 1);
  EXPECT_EQ(all.Position, 0);
}

TEST(MLEditorRules, EachSubModuleArrangementHasItsText) {
  struct Case {
    tSubModLayout Layout;
    const char* Text;
    bool Literal;
  } const cases[] = {
      {slInLength, "SubmodulesInLength", false},      {slInWidth, "SubmodulesInWidth", false},
      {slTwinHalfCells, "HalfCutCellsTwinMod", false}, {slTwinThrdCells6, "HalfCutCellsTwinMod", false},
      {slShingledCells, "Twin module with shingled cells", true},
      {slStripsL, "ThinFilmStringsInLength", false},  {slStripsW, "ThinFilmStringsInWidth", false},
      {slExotic, "Undefined", false},                 {slNotDef, "Undefined", false},
  };
  for (const Case& c : cases) {
    const TMLSubModText t = MLSubModLayoutText(c.Layout);
    EXPECT_EQ(t.Text, c.Text) << static_cast<int>(c.Layout);
    EXPECT_EQ(t.Literal, c.Literal) << static_cast<int>(c.Layout);
  }
}

TEST(MLEditorRules, TheTablesArrowsStayWithinTheTables) {
  struct Case {
    int32_t Sel, Count;
    bool Next;
    int32_t Expected;
  } const cases[] = {
      {2, 4, true, 3}, {2, 4, false, 1},
      {1, 4, false, 1}, {4, 4, true, 4},  // the ends keep the selection
      {9, 4, false, 4}, {0, 4, true, 1},  // a selection out of range comes back into it
      {1, 0, true, 0},                    // no table, nothing to select
  };
  for (const Case& c : cases)
    EXPECT_EQ(MLTableStep(c.Sel, c.Count, c.Next), c.Expected) << c.Sel << "/" << c.Count << (c.Next ? " next" : " prev");
}

TEST(MLEditorRules, ATablesLineShowsItsSizesWithTwoDecimals) {
  const TMLTableLine line = MLTableLine("Shed 2", 20.456, 3.4);
  EXPECT_EQ(line.Name, "Shed 2");
  EXPECT_EQ(line.Width, "20.46 x");
  EXPECT_EQ(line.Height, "3.40 m");
}

TEST(MLEditorRules, TheArrangementPagesFollowTheTablesAndOrientations) {
  struct Case {
    int32_t Tables, Orientations;
    bool All, Selection, Orientation;
  } const cases[] = {
      {1, 1, false, false, false},  // one table: no tabs, the all-tables page stays
      {4, 1, true, true, false},
      {4, 2, true, true, true},
      {1, 2, false, false, true},
      {0, 0, false, false, false},
  };
  for (const Case& c : cases) {
    const TMLFillPagesShown p = MLFillPagesShown(c.Tables, c.Orientations);
    EXPECT_EQ(p.All, c.All) << c.Tables << "/" << c.Orientations;
    EXPECT_EQ(p.Selection, c.Selection) << c.Tables << "/" << c.Orientations;
    EXPECT_EQ(p.Orientation, c.Orientation) << c.Tables << "/" << c.Orientations;
    EXPECT_EQ(p.Any(), c.All || c.Selection || c.Orientation);
  }
  // Which tables each page's buttons act on: (gathered, selected, table's orientation) against orientation 2.
  struct Concern {
    tMLFillScope Scope;
    bool Gathered, Selected;
    int32_t Orient;
    bool Expected;
  } const concerns[] = {
      {tMLFillScope::All, false, false, 1, true},
      {tMLFillScope::Selection, false, false, 2, false},
      {tMLFillScope::Selection, true, false, 1, true},
      {tMLFillScope::Selection, false, true, 1, true},
      {tMLFillScope::Orientation, true, true, 1, false},
      {tMLFillScope::Orientation, false, false, 2, true},
  };
  for (const Concern& c : concerns)
    EXPECT_EQ(MLFillConcerns(c.Scope, c.Gathered, c.Selected, c.Orient, 2), c.Expected)
        << static_cast<int>(c.Scope) << c.Gathered << c.Selected << c.Orient;
}

// The page a refresh leaves: a placement fault sends the user to the mechanical page from any page; modules newly
// without a string send him from the Shadings 3D page to the electrical page, not when he clicked the tab himself
// nor when the fault was there before; all modules just placed move the mechanical page on; a page gone gives way
// to the one before it.
TEST(MLEditorRules, ARefreshLeavesThePageItsFaultsAndStateCallFor) {
  const TMLPagesShown none{}, elec{true, false, false}, shd{true, true, false}, all{true, true, true};
  struct Case {
    const char* Name;
    TMLRefreshPageCase In;
    tMLPage Page;
    bool ShowElectrical;
  } const cases[] = {
      {"excess on the electrical page", {tMLPage::Electrical, elec, efMLC_ExcessModulesPositioned, ecNone, false, mlDefStrings, mlDefStrings}, tMLPage::Mechanical, false},
      {"one orientation short", {tMLPage::Shadings3D, shd, efMLC_ModulesPosInOrient, ecNone, false, mlDefStrings, mlDefStrings}, tMLPage::Mechanical, false},
      {"a module outside its table", {tMLPage::IVCurve, all, efMLF_ModulesOutsideArea, ecNone, true, mlShdCalculated, mlShdCalculated}, tMLPage::Mechanical, false},
      {"strings cleared on the 3D page", {tMLPage::Shadings3D, elec, efMLC_ModulesNotAttributed, eiMLC_ModuleLayoutReady, false, mlDefStrings, mlAdjustToMod}, tMLPage::Electrical, true},
      {"strings cleared, the electrical tab not shown yet", {tMLPage::Shadings3D, none, efMLC_ModulesNotAttributed, eiMLC_ModuleLayoutReady, false, mlDefStrings, mlSetModules}, tMLPage::Electrical, true},
      {"the same fault as before", {tMLPage::Shadings3D, shd, efMLC_ModulesNotAttributed, efMLC_ModulesNotAttributed, false, mlDefStrings, mlDefStrings}, tMLPage::Shadings3D, false},
      {"the user's own tab", {tMLPage::Shadings3D, shd, efMLC_ModulesNotAttributed, eiMLC_ModuleLayoutReady, true, mlDefStrings, mlDefStrings}, tMLPage::Shadings3D, false},
      {"all placed just now", {tMLPage::Mechanical, elec, efMLC_ModulesNotAttributed, efMLC_NotAllModulesPositioned, false, mlSetModules, mlAdjustToMod}, tMLPage::Electrical, false},
      {"all placed before", {tMLPage::Mechanical, elec, efMLC_ModulesNotAttributed, efMLC_ModulesNotAttributed, false, mlAdjustToMod, mlAdjustToMod}, tMLPage::Mechanical, false},
      {"the IV page gone after Erase", {tMLPage::IVCurve, none, eiMLC_ModuleLayoutReady, eiMLC_ModuleLayoutReady, false, mlShdCalculated, mlNone}, tMLPage::Mechanical, false},
      {"the IV page gone, the 3D page left", {tMLPage::IVCurve, shd, eiMLC_ModuleLayoutReady, eiMLC_ModuleLayoutReady, false, mlShdCalculated, mlDefStrings}, tMLPage::Shadings3D, false},
      {"nothing to change", {tMLPage::Electrical, shd, eiMLC_ModuleLayoutReady, eiMLC_ModuleLayoutReady, false, mlDefStrings, mlDefStrings}, tMLPage::Electrical, false},
  };
  for (const Case& c : cases) {
    const TMLRefreshPage r = MLRefreshPage(c.In);
    EXPECT_EQ(r.Page, c.Page) << c.Name;
    EXPECT_EQ(r.ShowElectrical, c.ShowElectrical) << c.Name;
  }
}

// A picture's name keeps an extension typed exactly .bmp, .jpg or .png; any other gets the chosen type's.
TEST(MLEditorRules, APictureNameTakesTheChosenTypesExtensionUnlessItHasOneOfTheThree) {
  struct Case {
    const char* Name;
    int Type;
    const char* Saved;
  } const cases[] = {
      {"/home/u/plan.png", 1, "/home/u/plan.png"},   {"/home/u/plan", 2, "/home/u/plan.jpg"},
      {"/home/u/plan.PNG", 1, "/home/u/plan.PNG.bmp"}, {"/home/u/plan.jpeg", 3, "/home/u/plan.jpeg.png"},
      {"/home/u/plan.bmp", 3, "/home/u/plan.bmp"},   {"/home/u/v1.2/plan", 0, "/home/u/v1.2/plan.bmp"},
      {"C:\\v1.2\\plan", 3, "C:\\v1.2\\plan.png"},
  };
  for (const Case& c : cases) EXPECT_EQ(MLPictureFileName(c.Name, c.Type), c.Saved) << c.Name << " type " << c.Type;
}

// The line over a drawing of several orientations: one count when the inverter inputs and the tables agree, both
// on two lines when they differ; nothing with one orientation.
TEST(MLEditorRules, TheTablesLineComparesTheModulesOfTheInvertersAndOfTheTables) {
  struct Case {
    int32_t NOrient, InInverters, OnTables;
    std::string Text;
  } const cases[] = {
      {1, 120, 60, ""},
      {2, 60, 60, T("XXModules", {"60"})},
      {2, 120, 60, T("XXModulesInInverters", {"120"}) + "\n" + T("XXModulesInTables", {"60"})},
      {3, 0, 15, T("XXModulesInInverters", {"0"}) + "\n" + T("XXModulesInTables", {"15"})},
  };
  for (const Case& c : cases)
    EXPECT_EQ(MLTablesInfoText(c.NOrient, c.InInverters, c.OnTables), c.Text)
        << c.NOrient << " " << c.InInverters << " " << c.OnTables;
  EXPECT_EQ(T("XXModulesInTables", {"15"}), "15 modules on the tables");
}

// The strings tree's rows for the log: an input of three strings of 12 modules from string 5, on two orientations
// (its first string on the input's, the others on the next one).
TEST(MLEditorRules, AStringsTreeRowTellsItsInputAndString) {
  TInvCircuit input(5, 3, 12);
  input.NoInvCircuit = 2;
  input.NoSubArrayPar = 7;
  input.NoOrientChPar = 1;
  input.IsSubArrayMixed = true;
  input.NoStringMix = 1;
  const struct {
    int32_t String;
    const char* Text;
  } cases[] = {
      {0, "NodeData: Nodetype = tntInverter, NoString = 0, NModules = 36, NoOrient = 1\r\n"},
      {5, "NodeData: Nodetype = tntString, NoString = 5, NModules = 12, NoOrient = 1\r\n"},
      {7, "NodeData: Nodetype = tntString, NoString = 7, NModules = 12, NoOrient = 2\r\n"},
  };
  for (const auto& c : cases) {
    const TNodeData d = MLStringsTreeNode(input, nullptr, c.String);
    EXPECT_EQ(d.InvCircuit, &input);
    EXPECT_EQ(d.DisplayStr(0), c.Text) << c.String;
    EXPECT_EQ(d.DisplayStr(1), std::string(c.Text) + "InvCircuit: NoInvCircuit = 2, NoSubArrayPar = 7, NoOrientChPar = 1\r\n")
        << c.String;
  }
  EXPECT_EQ(TNodeData{}.DisplayStr(1),
            "NodeData: Nodetype = tntSubArray, NoString = 0, NModules = 0, NoOrient = 0\r\nInvCircuit not assigned");
}

}  // namespace
}  // namespace tarvik::ui
