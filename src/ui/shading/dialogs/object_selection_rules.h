#pragma once
// The object table of a near-shading scene, without a window: its 47 columns (identity, position, orientation,
// sizes, rows and pitches, PV modules, frames, tracker limits and axis, partition, shadows, colour), which column
// applies to which row, what each cell shows and the key it sorts by, the columns shown by default for a column
// set, the search, and the selection label. A row is an object of the scene, a rectangle of a rectangular field
// or a part of a building.
#include <array>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "base/objects/obj_pv_types.h"
#include "util/core/runtime_env.h"

namespace tarvik {
class TShdObject;
class TShdScene;
}  // namespace tarvik

namespace tarvik::ui {

enum TSelectionColumn : int {
  scNone = 0,
  scId, scType, scName, scX, scY, scZ, scAzimuth, scTilt, scBaseSlope, scPlaneAzimuth, scPlaneTilt, scSizeType,
  scLength, scWidth, scHeight, scDiameter, scThinObject, scNbOfSheds, scPitchNS, scPitchEW, scPVModule,
  scModuleOrient, scNbModulesX, scNbModulesY, scModulesXSpacing, scModulesYSpacing, scFrameLeft, scFrameRight,
  scFrameTop, scFrameBottom, scFrameOrigin, scFrameCentralGap, scAxisTiltMin, scAxisTiltMax, scAxisPhiMin,
  scAxisPhiMax, scAxisAzimuthMin, scAxisAzimuthMax, scAxisType, scAxisOrigin, scAxisX, scAxisY, scPartition,
  scNbRectsX, scNbRectsY, scShadowCasting, scColor,
};
inline constexpr int kSelectionColumnCount = 47;

// The column groups a caller asks for.
enum TDisplayColumn : uint8_t { dcId = 1, dcPos = 2, dcOrient = 4, dcUser = 8 };
using TDisplayColumns = uint8_t;

// One row of the table.
struct TObjSelRow {
  TShdObject* Obj = nullptr;        // the object (a building part for a part row)
  int Rect = 0;                     // a rectangle row: its rectangle, from 1; else 0
  TShdObject* Building = nullptr;   // a part row: its building
  int Part = 0;                     // a part row: its number, from 1
};

// The kinds listed by default (no bare objects, collections or ground pictures).
tObjPVTypeSet DefaultSelectionKinds();

// The column's name without its prefix ("Azimuth", "NbModulesX"): the key of its saved layout.
std::string SelectionColumnName(TSelectionColumn aCol);
// Its header in the current language ("#" everywhere; the shadow column has none, its hint the text).
std::string SelectionColumnTitle(TSelectionColumn aCol, tLanguage aLanguage = lgNone);
// The column whose header is aTitle (the shadow column by its hint); scNone for none. Read in the interface's
// language first and then in every other; or in aLanguages only, in their order (a header's languages).
TSelectionColumn SelectionColumnFromTitle(const std::string& aTitle);
TSelectionColumn SelectionColumnFromTitle(const std::string& aTitle, const std::vector<tLanguage>& aLanguages);
std::string SelectionColumnHint(TSelectionColumn aCol);
// The header line of a pasted table: the first of aLines that, upper-cased, starts with "#", one character, the
// title "Type", one character and the title "Name" of one language (a spreadsheet may put lines above it); -1
// when none does. The header's language goes to bLanguages: the first slot that matched, with every slot whose
// "Type" and "Name" read the same as that one's (a text a language lacks reads as in English).
int SelectionHeaderLine(const std::vector<std::string>& aLines, std::vector<tLanguage>* bLanguages = nullptr);
int SelectionColumnWidth(TSelectionColumn aCol);

bool ColumnApplies(const TObjSelRow& aRow, TSelectionColumn aCol);
// A surface colour (red in the low byte) as its filter item reads: the name of one of the sixteen standard colours,
// otherwise "#rrggbb".
std::string ColourText(uint32_t aColour);
// The cell's text ("N/A" where the column does not apply; the check columns are empty, their state in CellCheck).
std::string CellText(const TObjSelRow& aRow, TSelectionColumn aCol);
// The check columns (thin object, partition, shadow): 0 none, 1 checked, 2 partly (some of a building's parts).
int CellCheck(const TObjSelRow& aRow, TSelectionColumn aCol);
// The value a numeric column sorts by (NaN where it does not apply); texts sort by CellText.
double CellSortValue(const TObjSelRow& aRow, TSelectionColumn aCol);
bool SortsAsText(TSelectionColumn aCol);
// The key a row sorts by in a column. Every row of one object sorts as the object (the rectangles of a field
// compare equal, the field's row keyed on its first rectangle where the column shows rectangles); counts, kinds
// and flags by their stored value, so that the order does not change with the language; names and module texts
// as stored. A column that does not apply gives NaN (an empty text for the text columns): such rows come first.
struct TCellSortKey {
  bool IsText = false;
  double Number = std::numeric_limits<double>::quiet_NaN();
  std::string Text;
};
TCellSortKey CellSortKey(const TObjSelRow& aRow, TSelectionColumn aCol);

// The columns shown for a column set and what the scene holds (index by TSelectionColumn; [0] unused).
std::array<bool, kSelectionColumnCount + 1> DefaultColumnsVisibility(const TShdScene& aScene, TDisplayColumns aSet);

// The search: the creation number, the type name or the name contains the text (in lower case; empty matches).
bool MatchesSearch(const TShdObject& aObj, const std::string& aLowerText);

// The rows of the objects listed (not excluded, of a listed kind), in list order, each object followed by its
// rectangles or its building's parts.
std::vector<TObjSelRow> SelectionRows(const TShdScene& aScene, const tObjPVTypeSet& aKinds,
                                      const std::vector<const TShdObject*>& aExcluded);

// A secondary half of a dome pair (counted once with its main half).
bool IsSecondaryDome(const TShdObject& aObj);

// ---- Editing a cell ----
// A typed value, a box toggled, or a colour.
struct TCellValue {
  enum tKind : uint8_t { cvText, cvBool, cvInt } Kind = cvText;
  std::string Text;
  bool Bool = false;
  uint32_t Int = 0;
};
// The number of a typed text: a decimal number (comma or point), a unit or sign after it allowed ("12,5 m",
// "190°"); NaN for anything else ("abc", "1e3", an empty text). Stricter than keeping the digits wherever they
// stand: that would store 13 for "1e3" or 250 for "2 m 50", a value the user never typed, on every selected row;
// refused, the cell keeps its value and the label says why.
double CellNumber(const std::string& aText);
// Whether the cell may be edited (never #, Type, the planes and the central gap; never a secondary dome half).
bool ColumnEditable(const TObjSelRow& aRow, TSelectionColumn aCol);
// The texts a list cell offers (size type, module, orientation, origins, axis type); empty for a typed cell.
std::vector<std::string> CellChoices(const TObjSelRow& aRow, TSelectionColumn aCol);
// The value applied to the row's object by the column's rule; true when the object changed (it is then built
// again, and a dome's secondary half takes the main half's change). A value the rule refuses changes nothing.
bool ApplyCellValue(const TShdScene& aScene, const TObjSelRow& aRow, TSelectionColumn aCol, const TCellValue& aValue);

}  // namespace tarvik::ui
