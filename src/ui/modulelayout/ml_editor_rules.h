#pragma once
// What the module layout editor decides without drawing anything: which pages the layout's state opens, which page
// the editor opens on, what the placement and attribution lines say and in which colour, and how far the tables
// plot may zoom. The editor asks these; the tests check them without a window.
#include <cstdint>
#include <string>

#include "util/core/error_codes.h"
#include "util/tags/enum_codes.h"

namespace tarvik {
class TInvCircuit;
class TSubArray;
}  // namespace tarvik

namespace tarvik::ui {

// The editor's pages, in the order of its page control; the layout stores the active one as this number.
enum class tMLPage : uint8_t { Mechanical = 1, Electrical = 2, Shadings3D = 3, IVCurve = 4 };

struct TMLPagesShown {
  bool Electrical = false;
  bool Shadings3D = false;
  bool IVCurve = false;
};

// The pages a state opens. At a refresh the electrical page also wants every module of the array placed, and the
// Shadings 3D page a string check without error or warning; at opening both are taken as given.
TMLPagesShown MLPagesShown(tModLayoutState aState, bool aAllPlaced = true, bool aStringsClean = true);

// The page the editor opens on: strings begun open the electrical page, computed shades the Shadings 3D page.
tMLPage MLOpeningPage(tModLayoutState aState);

// The page a refresh leaves active. A placement fault (a table or module that does not fit, modules missing or in
// excess, in all or in one orientation) sends the user to the mechanical page; on the Shadings 3D page, modules
// newly left without a string (not after a click on a tab) send him to the electrical page; once every module is
// placed the mechanical page moves on to the electrical page by itself. A page no longer shown gives way to the
// nearest shown page before it.
struct TMLRefreshPageCase {
  tMLPage Active = tMLPage::Mechanical;
  TMLPagesShown Shown;
  TErrorCode Code = ecNone;   // the construction check's code now
  TErrorCode CodeA = ecNone;  // and at the refresh before
  bool FromPageControl = false;
  tModLayoutState StateA = mlNone;  // the layout's state at the refresh before
  tModLayoutState State = mlNone;
};
struct TMLRefreshPage {
  tMLPage Page = tMLPage::Mechanical;
  bool ShowElectrical = false;  // the electrical page is shown for the modules to attribute
};
TMLRefreshPage MLRefreshPage(const TMLRefreshPageCase& aCase);

// The name a picture of the tables is saved under: the name chosen keeps its extension when that is exactly
// ".bmp", ".jpg" or ".png" as typed; otherwise the extension of the file type chosen (1 bmp, 2 jpg, 3 png, bmp for
// any other) is appended, so that "plan.PNG" saved as a bitmap becomes "plan.PNG.bmp".
std::string MLPictureFileName(const std::string& aName, int aFileType);

// Shading results are not carried into the editor: a state beyond mlDefStrings opens at mlDefStrings.
tModLayoutState MLStateOnOpening(tModLayoutState aState);

// A line of the general group: its text key, the count it names (0 for none) and its colour.
enum class tMLLineColour : uint8_t { Green, Orange, Red };
struct TMLInfoLine {
  std::string Key;
  int Count = 0;
  tMLLineColour Colour = tMLLineColour::Green;
};
// Modules of the array against those placed on the tables: missing (red), in excess (orange) or all placed.
TMLInfoLine MLPlacementLine(int aModulesInArray, int aModulesPlaced);
// Modules of the array against those attributed to strings: missing (red) or all attributed.
TMLInfoLine MLAttributionLine(int aModulesInArray, int aModulesAttributed);

// The differences of the layout from the one opened (its IsEqual bits) that ask at OK whether the 3D scene should
// follow: a table's width or height, or a polygon table's outline.
bool MLAsksSceneUpdate(uint32_t aDiffers);

// How the electrical page names a module's sub-modules: the text key of the arrangement, or (for shingled cells,
// which have no key) the text itself, with Literal set.
struct TMLSubModText {
  std::string Text;
  bool Literal = false;
};
TMLSubModText MLSubModLayoutText(tSubModLayout aLayout);

// Zoom of the tables plot. The plot does not zoom in once its window is this narrow (metres).
constexpr double kMLZoomInMinWidth = 11.7;
// The zoom at which zooming out stops (the whole drawing and a margin around it).
constexpr double kMLZoomMax = 2.0;
// One step of the tool bar or the wheel.
constexpr double kMLZoomStep = 0.8;

// A window over one axis of the plot: the whole range [Min, Max] and the part shown [Low, Up].
struct TMLAxisWindow {
  double Min = 0, Max = 0, Low = 0, Up = 0;
  double Width() const { return Up - Low; }
  // The part shown over the whole range, 1 when the range is empty (nothing to scroll).
  double Ratio() const;
  bool ShowsAll() const { return Low <= Min && Up >= Max; }
};

// The plot's zoom as the refresh reads it: the smaller visible ratio of the two axes.
double MLPlotZoom(const TMLAxisWindow& aX, const TMLAxisWindow& aY);
// Zoom in is offered while the window is wider than kMLZoomInMinWidth; zoom out while a scroll bar shows.
bool MLZoomInEnabled(const TMLAxisWindow& aX);
bool MLZoomOutEnabled(const TMLAxisWindow& aX, const TMLAxisWindow& aY);
// The zoom after one step in (unchanged when zoom in is not offered) or out (never beyond kMLZoomMax).
double MLZoomedIn(double aZoom, const TMLAxisWindow& aX);
double MLZoomedOut(double aZoom);
// The window of one axis at a new zoom, kept about its centre and inside the whole range when it fits.
TMLAxisWindow MLAxisAtZoom(const TMLAxisWindow& aAxis, double aZoom);
// The window of an axis that brings the point aAt (a selected table's origin) into view: left as it is while aAt
// lies in its lower 95 %; otherwise moved, at the same width, to put aAt at 1 % of it (aAt below the window) or at
// 90 % (aAt above, or in its top 5 %), then slid back inside the drawing when the window fits in it.
TMLAxisWindow MLAxisShowing(const TMLAxisWindow& aAxis, double aAt);

// A scroll bar of the tables drawing. It scrolls in steps of a twentieth (horizontal) or a fifteenth (vertical) of
// the window shown, over what lies outside the window; it shows only while the window does not show the whole
// drawing. The vertical bar runs top-down while y grows upwards.
struct TMLScrollBar {
  int Max = 1, Position = 0, LargeChange = 1;
  bool Visible = false;
};
TMLScrollBar MLScrollBarOfAxis(const TMLAxisWindow& aAxis, bool aVertical);
// The window a bar's position shows: same width, moved over the drawing, never beyond its far end.
TMLAxisWindow MLAxisOfScrollBar(const TMLAxisWindow& aAxis, int aPosition, int aMax, bool aVertical);

// The tables box: its arrows step to the next or the previous table and stay within 1..aCount (0 without tables).
int32_t MLTableStep(int32_t aSel, int32_t aCount, bool aNext);
// A line of the tables box in its three columns: the table's name, its width followed by " x", its height in
// metres, both with 2 decimals.
struct TMLTableLine {
  std::string Name, Width, Height;
};
TMLTableLine MLTableLine(const std::string& aName, double aWidth, double aHeight);

// The inner pages of the module arrangement: every table, the tables chosen, the tables of the orientation shown.
enum class tMLFillScope : uint8_t { All = 0, Selection = 1, Orientation = 2 };
// Which of them offer their tab: the first two with more than one table, the last with more than one
// orientation; with none offered the all-tables page stays active without tabs.
struct TMLFillPagesShown {
  bool All = false, Selection = false, Orientation = false;
  bool Any() const { return All || Selection || Orientation; }
  bool Shown(tMLFillScope aScope) const;
};
TMLFillPagesShown MLFillPagesShown(int32_t aNTables, int32_t aNOrientations);
// Whether a page's buttons act on a table: the all-tables page on every one, the selection page on those gathered
// and the one selected, the orientation page on those of the orientation shown.
bool MLFillConcerns(tMLFillScope aScope, bool aGathered, bool aIsSelected, int32_t aTableOrient, int32_t aOrientSel);

// The line over the drawing of a layout of several orientations: the modules the inverter inputs of the orientation
// shown hold and those its tables hold, one count when they agree ("XXModules"), both when they differ
// ("XXModulesInInverters", a line break, "XXModulesInTables"); empty with a single orientation.
std::string MLTablesInfoText(int32_t aNOrientations, int32_t aInInverters, int32_t aOnTables);

// The advice line under the construction check's message. With several tables, a finding that names one of them
// (its table number in the record's integer parameter) says which, by the table's name, then where ("TableXX" and
// the record's context); otherwise the record's advice.
struct TMLWarningCase {
  std::string Advice, Context;
  int32_t TableNo = 0;  // the record's ErrParam
  int32_t NTables = 0;
  std::string TableComment;  // the comment of table TableNo, when there is one
};
std::string MLWarningText(const TMLWarningCase& aCase);

// What a row of the strings tree stands for: an input (its sub-array and inverter) or one of its strings. Neither
// reference is owned. Its kinds are nested: the shading editor's trees have node types of their own.
struct TNodeData {
  enum class TNodeType : uint8_t { tntSubArray, tntInverter, tntString };
  TNodeType NodeType = TNodeType::tntSubArray;
  const TInvCircuit* InvCircuit = nullptr;
  const TSubArray* SubArray = nullptr;
  int32_t NoOrient = 0;
  int32_t NoString = 0;
  int32_t NModules = 0;
  // The log text of the row: its kind, string, modules and orientation, and with bit 0 of aOption its input.
  std::string DisplayStr(uint32_t aOption) const;
};
// The row of an input (aNoString 0) or of its global string aNoString, with the input's sub-array.
TNodeData MLStringsTreeNode(const TInvCircuit& aInput, const TSubArray* aSubArray, int32_t aNoString);

}  // namespace tarvik::ui
