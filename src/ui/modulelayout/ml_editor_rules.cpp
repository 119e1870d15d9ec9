/*
 * Answers the layout editor's questions as plain functions of their arguments, keeping no state
 * between calls. One group picks the pages and the text lines from the layout's state and module
 * counts. Another computes zoom and scrolling on TMLAxisWindow values, returning a new window
 * rather than changing the one given. The rest serves the tables box, the fill pages and the
 * strings tree. State tests use < and >=, so they rely on the order of the tModLayoutState values.
 */
#include "ui/modulelayout/ml_editor_rules.h"

#include <algorithm>
#include <cmath>

#include "project/modulelayout/inv_circuit.h"
#include "util/core/texts.h"
#include "util/text/number_format.h"

namespace tarvik::ui {

// Each page requires the one before it: with a module unplaced, even mlShdCalculated opens none of
// the three.
TMLPagesShown MLPagesShown(tModLayoutState aState, bool aAllPlaced, bool aStringsClean) {
  TMLPagesShown p;
  p.Electrical = aState >= mlAdjustToMod && aAllPlaced;
  p.Shadings3D = p.Electrical && aState >= mlDefStrings && aStringsClean;
  p.IVCurve = p.Shadings3D && aState >= mlShdCalculated;
  return p;
}

tMLPage MLOpeningPage(tModLayoutState aState) {
  if (aState >= mlShdCalculated) return tMLPage::Shadings3D;
  if (aState >= mlBegStrings) return tMLPage::Electrical;
  return tMLPage::Mechanical;
}

// Works in three steps: the check's code proposes a page, reaching mlAdjustToMod may move it
// forward, and a hidden page then falls back.
TMLRefreshPage MLRefreshPage(const TMLRefreshPageCase& aCase) {
  const auto shown = [&aCase](tMLPage aPage, bool aElectrical) {
    switch (aPage) {
      case tMLPage::Mechanical: return true;
      case tMLPage::Electrical: return aCase.Shown.Electrical || aElectrical;
      case tMLPage::Shadings3D: return aCase.Shown.Shadings3D;
      case tMLPage::IVCurve: return aCase.Shown.IVCurve;
    }
    return false;
  };
  TMLRefreshPage r;
  r.Page = aCase.Active;
  switch (aCase.Code) {
    case efMLT_MLParamsNotDef:
    case efMLT_3DTableWithoutMLTable:
    case efMLT_3DTablesWithoutMLTable:
    case efMLT_MLTableWithout3DTable:
    case efMLT_PVModuleSizeNotDef:
    case efMLF_ModulesOutsideArea:
    case efMLF_3DTableGTModules:
    case efMLS_ModulesInExcess:
    case efMLC_ModulesNotPositioned:
    case efMLC_ModulesPosInOrient:
    case efMLC_NotAllModulesPositioned:
    case efMLC_ExcessModulesPositioned:
      r.Page = tMLPage::Mechanical;
      break;
    default:
      // Comparing with CodeA makes this fire only when the code is new, so the user can return to
      // the shadings page while the same modules stay unattributed.
      if (aCase.Active == tMLPage::Shadings3D && !aCase.FromPageControl && aCase.Code != aCase.CodeA &&
          aCase.Code == efMLC_ModulesNotAttributed) {
        r.Page = tMLPage::Electrical;
        r.ShowElectrical = true;
      }
      break;
  }
  // Holds only at the refresh where the state crosses mlAdjustToMod; later refreshes leave the
  // user on the mechanical page.
  if (r.Page == tMLPage::Mechanical && shown(tMLPage::Electrical, r.ShowElectrical) && aCase.StateA < mlAdjustToMod &&
      aCase.State >= mlAdjustToMod)
    r.Page = tMLPage::Electrical;
  // Steps down by enum number, for example 4 to 3 to 2 when only the electrical page is shown. It
  // ends because the mechanical page is always shown.
  while (r.Page != tMLPage::Mechanical && !shown(r.Page, r.ShowElectrical))
    r.Page = static_cast<tMLPage>(static_cast<int>(r.Page) - 1);
  return r;
}

std::string MLPictureFileName(const std::string& aName, int aFileType) {
  const size_t slash = aName.find_last_of("/\\");
  // A dot counts only after the last separator: "v1.2/plan" has no extension, while "plan.v2"
  // saved as type 3 becomes "plan.v2.png".
  const size_t dot = aName.find_last_of('.');
  const std::string ext =
      dot != std::string::npos && (slash == std::string::npos || dot > slash) ? aName.substr(dot) : std::string();
  if (ext == ".bmp" || ext == ".jpg" || ext == ".png") return aName;
  return aName + (aFileType == 2 ? ".jpg" : aFileType == 3 ? ".png" : ".bmp");
}

tModLayoutState MLStateOnOpening(tModLayoutState aState) { return aState > mlDefStrings ? mlDefStrings : aState; }

// The counted texts are plural ("3 modules left"), which reads wrong for one module: a count of 1 takes its own
// singular text.
TMLInfoLine MLPlacementLine(int aModulesInArray, int aModulesPlaced) {
  // Negative means excess; the count is negated for the text, so 100 modules against 102 placed
  // gives 2 in orange.
  const int missing = aModulesInArray - aModulesPlaced;
  if (missing < 0) return {missing == -1 ? "OneModExcessPositioned" : "ModExcessPositioned", -missing, tMLLineColour::Orange};
  if (missing > 0) return {missing == 1 ? "OneModLeftToBePositioned" : "ModLeftToBePositioned", missing, tMLLineColour::Red};
  return {"AllModulesPositioned", 0, tMLLineColour::Green};
}

// One bit of the mask is enough; differences in other bits do not ask.
bool MLAsksSceneUpdate(uint32_t aDiffers) {
  constexpr uint32_t kOutline = (1u << 12) | (1u << 13) | (1u << 24) | (1u << 25) | (1u << 26);
  return (aDiffers & kOutline) != 0;
}

TMLInfoLine MLAttributionLine(int aModulesInArray, int aModulesAttributed) {
  const int missing = aModulesInArray - aModulesAttributed;
  if (missing > 0)
    return {missing == 1 ? "OneModLeftToBeAttributed" : "XXModLeftToBeAttributed", missing, tMLLineColour::Red};
  return {"AllModulesAssigned", 0, tMLLineColour::Green};
}

TMLSubModText MLSubModLayoutText(tSubModLayout aLayout) {
  switch (aLayout) {
    case slInLength: return {"SubmodulesInLength"};
    case slInWidth: return {"SubmodulesInWidth"};
    case slTwinHalfCells:
    case slTwinHalfCells4:
    case slTwinThrdCells5:
    case slTwinThrdCells6: return {"HalfCutCellsTwinMod"};
    case slShingledCells: return {"Twin module with shingled cells", true};
    case slStripsL: return {"ThinFilmStringsInLength"};
    case slStripsW: return {"ThinFilmStringsInWidth"};
    default: return {"Undefined"};
  }
}

double TMLAxisWindow::Ratio() const {
  // Written as !(full > 0) so that a reversed or NaN range also returns before the division.
  const double full = Max - Min;
  // An empty drawing has nothing to scroll: the window shows all of it.
  if (!(full > 0)) return 1.0;
  return Width() / full;
}

double MLPlotZoom(const TMLAxisWindow& aX, const TMLAxisWindow& aY) { return std::min(aX.Ratio(), aY.Ratio()); }

bool MLZoomInEnabled(const TMLAxisWindow& aX) { return aX.Width() > kMLZoomInMinWidth; }

bool MLZoomOutEnabled(const TMLAxisWindow& aX, const TMLAxisWindow& aY) { return !aX.ShowsAll() || !aY.ShowsAll(); }

// The limit is tested before the step, so the result may pass below it: a 12 m window still
// shrinks to 9.6 m, and the next step is refused.
double MLZoomedIn(double aZoom, const TMLAxisWindow& aX) {
  return MLZoomInEnabled(aX) ? aZoom * kMLZoomStep : aZoom;
}

// From 1.0 the steps give 1.25, 1.56 and 1.95, then the cap holds 2.0 instead of 2.44.
double MLZoomedOut(double aZoom) { return std::min(aZoom / kMLZoomStep, kMLZoomMax); }

TMLAxisWindow MLAxisAtZoom(const TMLAxisWindow& aAxis, double aZoom) {
  TMLAxisWindow w = aAxis;
  const double full = aAxis.Max - aAxis.Min;
  if (!(full > 0) || !(aZoom > 0)) return w;
  const double width = full * aZoom;
  const double centre = 0.5 * (aAxis.Low + aAxis.Up);
  w.Low = centre - 0.5 * width;
  w.Up = centre + 0.5 * width;
  // A window narrower than the drawing is slid back inside it; a wider one is centred on it.
  if (width <= full) {
    if (w.Low < aAxis.Min) w = {aAxis.Min, aAxis.Max, aAxis.Min, aAxis.Min + width};
    if (w.Up > aAxis.Max) w = {aAxis.Min, aAxis.Max, aAxis.Max - width, aAxis.Max};
  } else {
    // At zoom 2 a drawing of 0..100 is shown as -50..150, with equal margins.
    const double mid = 0.5 * (aAxis.Min + aAxis.Max);
    w.Low = mid - 0.5 * width;
    w.Up = mid + 0.5 * width;
  }
  return w;
}

// With 20..40 shown of 0..100, a point at 10 moves the window to 9.8..29.8, and one at 39.5 moves
// it to 21.5..41.5.
TMLAxisWindow MLAxisShowing(const TMLAxisWindow& aAxis, double aAt) {
  TMLAxisWindow w = aAxis;
  const double span = aAxis.Width();
  if (!(span > 0)) return w;
  const double f = (aAt - aAxis.Low) / span;
  if (f < 0) w.Low = aAt - 0.01 * span;
  else if (f >= 0.95) w.Low = aAt - 0.9 * span;
  else return w;
  w.Up = w.Low + span;
  if (span <= aAxis.Max - aAxis.Min) {
    if (w.Low < aAxis.Min) w = {aAxis.Min, aAxis.Max, aAxis.Min, aAxis.Min + span};
    if (w.Up > aAxis.Max) w = {aAxis.Min, aAxis.Max, aAxis.Max - span, aAxis.Max};
  }
  return w;
}

// Horizontal example: 40 shown of 0..100 leaves a range of 60 in steps of 2, so Max is 30,
// LargeChange is 7, and a window starting at 30 gives Position 15.
TMLScrollBar MLScrollBarOfAxis(const TMLAxisWindow& aAxis, bool aVertical) {
  TMLScrollBar bar;
  const double full = aAxis.Max - aAxis.Min, span = aAxis.Width();
  const double range = std::max(full - span, 0.0);
  const double step = span / (aVertical ? 15.0 : 20.0);
  // Max keeps its default of 1 when the range is one step or less. The cap is applied before the
  // cast because converting a double too large for int is undefined.
  if (step > 0 && range > step) bar.Max = static_cast<int>(std::min(std::round(range / step), 2147483647.0));
  bar.LargeChange = std::clamp(bar.Max / 4, 1, 32767);
  if (range > 0) {
    const int along = static_cast<int>(std::round(bar.Max * (aAxis.Low - aAxis.Min) / range));
    // The vertical bar is mirrored: the lowest window sits at Max, the highest at 0.
    bar.Position = std::clamp(aVertical ? bar.Max - along : along, 0, bar.Max);
  }
  bar.Visible = !aAxis.ShowsAll();
  return bar;
}

// Inverse of MLScrollBarOfAxis, and needs the same Max and aVertical: position 15 of 30 with 40
// shown of 0..100 starts the window at 30 again.
TMLAxisWindow MLAxisOfScrollBar(const TMLAxisWindow& aAxis, int aPosition, int aMax, bool aVertical) {
  TMLAxisWindow w = aAxis;
  const double full = aAxis.Max - aAxis.Min, span = aAxis.Width();
  const double range = std::max(full - span, 0.0);
  // Guards the division by aMax below.
  if (aMax < 1) return w;
  const int along = aVertical ? aMax - aPosition : aPosition;
  w.Low = aAxis.Min + range * along / aMax;
  w.Up = w.Low + span;
  if (w.Up > aAxis.Max) {
    w.Up = aAxis.Max;
    w.Low = aAxis.Max - span;
  }
  return w;
}

// Stops at both ends without wrapping: next on table 5 of 5 stays at 5.
int32_t MLTableStep(int32_t aSel, int32_t aCount, bool aNext) {
  if (aCount < 1) return 0;
  return std::clamp(aSel + (aNext ? 1 : -1), int32_t{1}, aCount);
}

TMLTableLine MLTableLine(const std::string& aName, double aWidth, double aHeight) {
  return {aName, ReStrN(aWidth, 2) + " x", ReStrN(aHeight, 2) + " m"};
}

bool TMLFillPagesShown::Shown(tMLFillScope aScope) const {
  switch (aScope) {
    case tMLFillScope::All: return All;
    case tMLFillScope::Selection: return Selection;
    case tMLFillScope::Orientation: return Orientation;
  }
  return false;
}

TMLFillPagesShown MLFillPagesShown(int32_t aNTables, int32_t aNOrientations) {
  TMLFillPagesShown p;
  p.All = p.Selection = aNTables > 1;
  p.Orientation = aNOrientations > 1;
  return p;
}

bool MLFillConcerns(tMLFillScope aScope, bool aGathered, bool aIsSelected, int32_t aTableOrient, int32_t aOrientSel) {
  switch (aScope) {
    case tMLFillScope::All: return true;
    // The selected table takes part even when it was not gathered.
    case tMLFillScope::Selection: return aGathered || aIsSelected;
    case tMLFillScope::Orientation: return aTableOrient == aOrientSel;
  }
  return false;
}

std::string MLTablesInfoText(int32_t aNOrientations, int32_t aInInverters, int32_t aOnTables) {
  if (aNOrientations <= 1) return {};
  if (aInInverters == aOnTables) return T("XXModules", {std::to_string(aOnTables)});
  return T("XXModulesInInverters", {std::to_string(aInInverters)}) + "\n" +
         T("XXModulesInTables", {std::to_string(aOnTables)});
}

// Falls back to the advice unless the table number lies in 1..NTables, since it may be 0 or name
// no table.
std::string MLWarningText(const TMLWarningCase& aCase) {
  if (aCase.NTables <= 1 || aCase.TableNo < 1 || aCase.TableNo > aCase.NTables) return aCase.Advice;
  return T("TableXX", {aCase.TableComment}, toCapital | toSpaceAfter) + aCase.Context;
}

std::string TNodeData::DisplayStr(uint32_t aOption) const {
  // Indexed by the enum's number, so the names must keep the order of TNodeType.
  static const char* const kTypes[] = {"tntSubArray", "tntInverter", "tntString"};
  std::string s = std::string("NodeData: Nodetype = ") + kTypes[static_cast<int>(NodeType)] +
                  ", NoString = " + std::to_string(NoString) + ", NModules = " + std::to_string(NModules) +
                  ", NoOrient = " + std::to_string(NoOrient) + "\r\n";
  if ((aOption & 1u) != 0) {
    if (InvCircuit != nullptr)
      s += "InvCircuit: NoInvCircuit = " + std::to_string(InvCircuit->NoInvCircuit) +
           ", NoSubArrayPar = " + std::to_string(InvCircuit->NoSubArrayPar) +
           ", NoOrientChPar = " + std::to_string(InvCircuit->NoOrientChPar) + "\r\n";
    else
      s += "InvCircuit not assigned";
  }
  return s;
}

// The node keeps the address of aInput, which must outlive it. An input row carries the input's
// whole module total, a string row the modules of one string.
TNodeData MLStringsTreeNode(const TInvCircuit& aInput, const TSubArray* aSubArray, int32_t aNoString) {
  TNodeData d;
  d.InvCircuit = &aInput;
  d.SubArray = aSubArray;
  if (aNoString <= 0) {
    d.NodeType = TNodeData::TNodeType::tntInverter;
    d.NoOrient = aInput.NoOrientChPar;
    d.NModules = aInput.NModTotal();
    return d;
  }
  d.NodeType = TNodeData::TNodeType::tntString;
  d.NoString = aNoString;
  // Converts the global string number to its rank within the input, from 1: with NoStringBeg 9,
  // string 11 is the input's third.
  d.NoOrient = aInput.NoOrientEff(aNoString - aInput.NoStringBeg + 1);
  d.NModules = aInput.NModInString;
  return d;
}

}  // namespace tarvik::ui
