// The choices the automatic attribution's window offers for a layout, and the settings it corrects to them.
#include <gtest/gtest.h>

#include "project/modulelayout/module_layout.h"
#include "project/modulelayout/strings_attrib.h"
#include "ui/modulelayout/ml_attrib_rules.h"

namespace tarvik::ui {
namespace {

struct MLAttribRuleCase {
  const char* What;
  TMLAttribFacts Facts;
  tFillingRows ModuleRows;
  tFillingMode ModulesMode;
  tFillingOrigin ModulesOrigin;
  tFillingOrient ModulesOrient;
  tFillingRows TablesRows;
  // Expected after the rules.
  tFillingRows ModuleRowsAfter;
  tFillingMode ModeAfter;
  tFillingOrigin OriginAfter;
  tFillingOrient OrientAfter;
  tFillingRows TablesRowsAfter;
  bool TablesGroup, AlignedMode, RowPerMPPT, TopOrigins;
};

TEST(MLAttribRules, TheOfferFollowsTheLayoutAndCorrectsTheSettings) {
  const MLAttribRuleCase cases[] = {
      // One table: nothing from table to table, a group of 3 tables falls back to one.
      {"one table", {1, 15, 3, false}, frOneRow, fmBackAndForth, foBottomLeft, foHorizontal, frThreeRow,
       frOneRow, fmBackAndForth, foBottomLeft, foHorizontal, frOneRow, false, false, false, true},
      // Aligned rows start at a bottom corner and run along the rows.
      {"aligned from the top right", {4, 5, 6, false}, frOneRow, fmLefToRightAlign, foTopRight, foVertical, frTwoRow,
       frOneRow, fmLefToRightAlign, foBottomRight, foHorizontal, frTwoRow, true, true, false, false},
      // 15 modules on 3 rows make 5 a row: 5 columns hold them aligned, 4 do not (back and forth then).
      {"5 a row in 5 columns", {2, 15, 5, false}, frThreeRow, fmLefToRightAlign, foBottomLeft, foHorizontal,
       frOneRow, frThreeRow, fmLefToRightAlign, foBottomLeft, foHorizontal, frOneRow, true, true, false, false},
      {"5 a row in 4 columns", {2, 15, 4, false}, frThreeRow, fmLefToRightAlign, foBottomLeft, foHorizontal,
       frOneRow, frThreeRow, fmBackAndForth, foBottomLeft, foHorizontal, frOneRow, true, false, false, true},
      // One row per input forces one row, along the rows, continued, from the bottom.
      {"a row per input", {3, 10, 12, true}, frTwoRow, fmBackAndForth, foTopLeft, foVertical, frRowPerMPPT,
       frOneRow, fmLefToRightCont, foBottomLeft, foHorizontal, frRowPerMPPT, true, true, true, false},
      // Without room for it the row per input falls back to one table.
      {"no room for a row per input", {3, 10, 12, false}, frOneRow, fmBackAndForth, foTopLeft, foVertical,
       frRowPerMPPT, frOneRow, fmBackAndForth, foTopLeft, foVertical, frOneRow, true, true, false, true},
  };
  for (const MLAttribRuleCase& c : cases) {
    TModuleLayout layout(nullptr);
    TStringsAttrib s(layout, nullptr);
    s.ModuleRows = c.ModuleRows;
    s.ModulesMode = c.ModulesMode;
    s.ModulesOrigin = c.ModulesOrigin;
    s.ModulesOrient = c.ModulesOrient;
    s.TablesRows = c.TablesRows;
    const TMLAttribOffer o = MLAttribOffer(c.Facts, s);
    EXPECT_EQ(s.ModuleRows, c.ModuleRowsAfter) << c.What;
    EXPECT_EQ(s.ModulesMode, c.ModeAfter) << c.What;
    EXPECT_EQ(s.ModulesOrigin, c.OriginAfter) << c.What;
    EXPECT_EQ(s.ModulesOrient, c.OrientAfter) << c.What;
    EXPECT_EQ(s.TablesRows, c.TablesRowsAfter) << c.What;
    EXPECT_EQ(o.TablesGroup, c.TablesGroup) << c.What;
    EXPECT_EQ(o.AlignedMode, c.AlignedMode) << c.What;
    EXPECT_EQ(o.RowPerMPPT, c.RowPerMPPT) << c.What;
    EXPECT_EQ(o.TopOrigins, c.TopOrigins) << c.What;
  }
}

}  // namespace
}  // namespace tarvik::ui
