/*
 * Reads a layout into a few counts, then turns those counts into what the attribution window may
 * offer. MLAttribFacts only reads the layout; MLAttribOffer sees no layout and also rewrites the
 * caller's settings wherever they conflict with the offer. Its rules run in a fixed order, because
 * each one tests settings that an earlier one may have changed.
 */
#include "ui/modulelayout/ml_attrib_rules.h"

#include <algorithm>

#include "project/modulelayout/inv_circuit.h"
#include "project/modulelayout/ml_table.h"
#include "project/modulelayout/module_layout.h"
#include "project/modulelayout/strings_attrib.h"

namespace tarvik::ui {

TMLAttribFacts MLAttribFacts(const TModuleLayout& aLayout) {
  TMLAttribFacts f;
  const int32_t orient = aLayout.NoOrientSel;
  f.TablesInOrient = aLayout.NTablesInOrient(orient);
  for (const auto& c : aLayout.InvCircuits) f.ModulesInString = std::max(f.ModulesInString, c->NModInString);
  int32_t fewest = 1000;
  // The search starts at 1000 columns, so a wider table counts as 1000; a layout without tables
  // gives 1 instead.
  for (int32_t i = 1; i <= aLayout.NMLTables(); ++i)
    if (const TMLTable* t = aLayout.MLTable(i)) fewest = std::min(fewest, t->GetNColMod());
  f.FewestModuleColumns = aLayout.NMLTables() >= 1 ? fewest : 1;
  const TInvCircuit* first = aLayout.InvCircuit(1);
  // Only the first input is measured, and the columns must exceed its module total: 30 modules
  // need at least 31 columns.
  f.RowPerMPPTFits = first != nullptr && aLayout.NLigInTablesMin(orient) >= 2 &&
                     aLayout.NColInAllTables(orient) > first->NModTotal();
  return f;
}

TMLAttribOffer MLAttribOffer(const TMLAttribFacts& aFacts, TStringsAttrib& bSettings) {
  TMLAttribOffer o;
  o.TablesGroup = aFacts.TablesInOrient >= 2;
  o.TablesOffered = std::clamp(aFacts.TablesInOrient, 1, 5);
  o.TablesMode = aFacts.TablesInOrient >= 4;
  if (!o.TablesGroup) bSettings.TablesRows = frOneRow;

  // A string aligned on its rows needs as many columns as one row of it holds. Decided first: going back and
  // forth in its place changes what the mode allows below.
  int32_t perRow = std::max(aFacts.ModulesInString, 1);
  // Division rounded up: 15 modules over 2 rows need (15 - 1) / 2 + 1 = 8 columns.
  if (bSettings.ModuleRows >= frTwoRow && bSettings.ModuleRows <= frFiveRow)
    perRow = (perRow - 1) / static_cast<int32_t>(bSettings.ModuleRows) + 1;
  o.AlignedMode = perRow <= aFacts.FewestModuleColumns;
  if (!o.AlignedMode && bSettings.ModulesMode == fmLefToRightAlign) bSettings.ModulesMode = fmBackAndForth;

  // Aligned and continued rows start from a bottom corner and run along the rows.
  if (bSettings.ModulesMode == fmLefToRightAlign || bSettings.ModulesMode == fmLefToRightCont) {
    o.TopOrigins = false;
    o.VerticalModules = false;
    if (bSettings.ModulesOrigin == foTopLeft) bSettings.ModulesOrigin = foBottomLeft;
    if (bSettings.ModulesOrigin == foTopRight) bSettings.ModulesOrigin = foBottomRight;
    bSettings.ModulesOrient = foHorizontal;
  } else if (bSettings.ModulesOrient == foVertical) {
    o.LeftToRightModes = false;
  }

  o.RowPerMPPT = aFacts.RowPerMPPTFits;
  // Must come before the next test, or a refused choice would still impose its restrictions.
  if (!o.RowPerMPPT && bSettings.TablesRows == frRowPerMPPT) bSettings.TablesRows = frOneRow;
  if (bSettings.TablesRows == frRowPerMPPT) {
    o.ModuleRowsChoice = false;
    o.VerticalModules = false;
    o.TopOrigins = false;
    o.BackAndForthModules = false;
    bSettings.ModuleRows = frOneRow;
    bSettings.ModulesOrient = foHorizontal;
    bSettings.ModulesMode = fmLefToRightCont;
    // Aligned and continued modes have already left the top corners above, so this moves only the
    // origin of other modes.
    if (bSettings.ModulesOrigin == foTopLeft || bSettings.ModulesOrigin == foTopRight)
      bSettings.ModulesOrigin = foBottomLeft;
  }
  return o;
}

}  // namespace tarvik::ui
