/*
 * Works out what the 3D editor should show and how its camera moves, as functions on values passed
 * in that keep nothing between calls. UpdateEditorUI turns a snapshot of the editor's state into
 * the flags of the actions, the cursor and the panels shown; the caller applies the result. The
 * camera functions change the camera they are given in place, and those that return a bool say
 * whether it was changed. The rest computes status bar texts and widths, sun times, and video and
 * picture sizes. Inputs out of range are mostly clamped or replaced by a default, so a caller
 * rarely has an error to handle.
 */
#include "ui/shading/editor/editor_rules.h"

#include <algorithm>
#include <cfenv>
#include <cmath>

#include "util/core/texts.h"
#include "util/text/dates.h"
#include "util/text/number_format.h"
#include "util/text/units.h"

namespace tarvik::ui {

namespace {

using st = tSelectedTool;

// A zero vector comes back as zero instead of dividing by zero; CameraBetween tests for that
// result to choose another direction.
TVector3f Unit(TVector3f v) {
  const double l = VectorLength3f(v);
  if (l <= 0) return {0, 0, 0};
  return {float(v.x / l), float(v.y / l), float(v.z / l)};
}

double Distance(const TViewCamera& c) { return VectorLength3f(c.Position - c.Target); }

// The camera at distance aDist from its target towards aDir (from the target).
void PlaceAt(TViewCamera& c, TVector3f aDir, double aDist, TVector3f aUp) {
  // aDir may have any length, as only its direction counts. The target is read here, so a caller
  // that moves it must do so first; scale and projection stay as they were.
  const TVector3f u = Unit(aDir);
  c.Position = c.Target + u * float(aDist);
  c.Up = aUp;
}

// An orthogonal camera is placed by its scale; its distance only keeps the scene in its depth: a camera on its
// target is moved back 1 m so that it keeps a direction.
double DistanceOrUnit(const TViewCamera& c) {
  const double d = Distance(c);
  return d > 0 ? d : 1.0;
}

// A name the map does not hold is passed over and no entry is added, so the rules can name actions
// a window does not have.
void Set(TActionStates& a, std::string_view aName, bool aEnabled) {
  if (auto it = a.find(aName); it != a.end()) it->second.Enabled = aEnabled;
}
void Check(TActionStates& a, std::string_view aName, bool aChecked) {
  if (auto it = a.find(aName); it != a.end()) it->second.Checked = aChecked;
}
// A missing action reads as not visible (and below as not checked and not enabled), so a rule that
// starts with Visible gives false for it.
bool Visible(const TActionStates& a, std::string_view aName) {
  const auto it = a.find(aName);
  return it != a.end() && it->second.Visible;
}
bool Checked(const TActionStates& a, std::string_view aName) {
  const auto it = a.find(aName);
  return it != a.end() && it->second.Checked;
}
bool Enabled(const TActionStates& a, std::string_view aName) {
  const auto it = a.find(aName);
  return it != a.end() && it->second.Enabled;
}

std::string Num2(double v) { return ReStr(v, 0, 2); }

}  // namespace

// The rules run on a copy of the actions, and later ones read flags that earlier ones have just
// set: the panels at the end depend on the checks and enabled states above them. Keep that order
// when adding a rule. Actions no rule names come back as they were passed in.
TEditorUI UpdateEditorUI(const TEditorState& s, const TActionStates& aActions) {
  TEditorUI ui;
  ui.Actions = aActions;
  TActionStates& a = ui.Actions;
  // 1. The tool in force: its action checked (the others of group 1 unchecked), its cursor.
  const st tool = s.Temporary != st::stNoSelectedTool ? s.Temporary : s.Selected;
  // One row per tool that has a cursor of its own or an action to check. An empty Action, as for
  // the fine zoom, sets the cursor alone.
  struct TToolRow {
    st Tool;
    std::string_view Action;
    int Cursor;
  };
  const TToolRow rows[] = {
      {st::stSweep, "PanAction", kCursorPan},
      {st::stSelect, "SelectObjectAction", kCursorPointer},
      {st::stRotate3DView, "RotateCameraAction", kCursorRotate},
      {st::stRectangleSelection, "RectangleObjectSelectionAction",
       s.Shift ? kCursorRectanglePlus : s.Ctrl ? kCursorRectangleMinus : kCursorRectangle},
      {st::stLassoSelection, "LassoObjectSelectionAction",
       s.Shift ? kCursorLassoPlus : s.Ctrl ? kCursorLassoMinus : kCursorLasso},
      {st::stRectangleZoom, "ZoomRectAction", kCursorZoom},
      {st::stFineZoom, "", kCursorZoom},
      {st::stMeasureDistance, "MeasureDistanceAction", kCursorUnchanged},
      {st::stMeasureAngle, "MeasureAngleAction", kCursorUnchanged},
  };
  // All are unchecked first, so that at most the action of the tool in force ends up checked; a
  // tool without a row leaves them all unchecked.
  for (std::string_view n : {"PanAction", "RotateCameraAction", "ZoomRectAction", "MeasureDistanceAction",
                             "MeasureAngleAction", "SelectObjectAction", "RectangleObjectSelectionAction",
                             "LassoObjectSelectionAction"})
    Check(a, n, false);
  for (const TToolRow& r : rows)
    if (r.Tool == tool) {
      if (!r.Action.empty()) Check(a, r.Action, true);
      ui.Cursor = r.Cursor;
    }
  // Reads the selected tool and not the one in force: a temporary tool, such as a pan during a
  // drawing, leaves the draw action checked, and with it the draw tool shown below.
  Check(a, "DrawObjectsAction", s.Selected == st::stDrawShadingObject);
  // 2. The action rules.
  const bool scene = s.SceneEdited;
  const bool anySel = s.NSelectedObjects > 0;
  // An edited zone stands in for a selection in several rules below: with no object selected,
  // move, rotate and delete are still enabled for it.
  const bool zoneEdit = Checked(a, "EditZonesAction");
  const bool zoneWithZone = zoneEdit && s.ZoneEditWithZone;
  // The two referentials exclude each other: the one in force is checked and greyed, the other is
  // enabled. Without a scene both are greyed and unchecked.
  Set(a, "GeoReferentialAction", scene && s.BuildingReferential);
  Check(a, "GeoReferentialAction", scene && !s.BuildingReferential);
  Set(a, "BuildingReferentialAction", scene && !s.BuildingReferential);
  Check(a, "BuildingReferentialAction", scene && s.BuildingReferential);
  Set(a, "RectangleObjectSelectionAction", Visible(a, "RectangleObjectSelectionAction") && !zoneEdit);
  Set(a, "LassoObjectSelectionAction", Visible(a, "LassoObjectSelectionAction") && !zoneEdit);
  const TViewCamera& c = s.Camera;
  const bool top = IsTopView(c), front = IsFrontView(c), side = IsSideView(c);
  Check(a, "TopViewAction", top);
  Check(a, "FrontViewAction", front);
  Check(a, "SideViewAction", side);
  Check(a, "PerspectiveViewAction", !top && !front && !side);
  Check(a, "SunViewAction", s.ViewFromSun);
  Check(a, "NormalToFaceViewAction", s.NSelectedFaces == 1 && s.ViewFacingSelectedFace);
  // Facing a face needs exactly one: with two selected there is no single normal to look along.
  Set(a, "NormalToFaceViewAction", Visible(a, "NormalToFaceViewAction") && s.NSelectedFaces == 1);
  Set(a, "UndoAction", Visible(a, "UndoAction") && s.CanUndo);
  Set(a, "RedoAction", Visible(a, "RedoAction") && s.CanRedo);
  Set(a, "CopyAction", Visible(a, "CopyAction") && anySel);
  Set(a, "PasteAction", Visible(a, "PasteAction") && s.ClipboardCount > 0);
  for (std::string_view n : {"TransformFacesToPVFieldsAction", "SelectSimilarFacesAction", "SelectAdjacentFacesAction"})
    Set(a, n, Visible(a, n) && s.NSelectedFaces > 0);
  Set(a, "TransformPVFieldsToObjectsAction", Visible(a, "TransformPVFieldsToObjectsAction") && s.NSelectedFields > 0);
  Set(a, "TransformToGroundObjectAction", scene && anySel);
  if (auto it = a.find("TransformToGroundObjectAction"); it != a.end())
    it->second.Visible = scene && Visible(aActions, "TransformToGroundObjectAction");
  Set(a, "TransformTableFieldsToShedFieldsAction",
      Visible(a, "TransformTableFieldsToShedFieldsAction") && s.NSelectedTableFields > 0);
  Set(a, "TransformTableFieldsToSingleShedFieldAction",
      Visible(a, "TransformTableFieldsToSingleShedFieldAction") && s.NSelectedTableFields >= 2);
  if (scene) {
    if (auto it = a.find("CreateBiFacialGroundAction"); it != a.end()) it->second.Visible = false;
    Set(a, "CreateBiFacialGroundAction", s.Bifacial);
    Set(a, "GCRGenerateBifacialAction", s.Bifacial);
  }
  for (std::string_view n : {"MoveObjectAction", "DeleteObjectAction"}) Set(a, n, Visible(a, n) && (anySel || zoneWithZone));
  // Turning with nothing chosen turns the whole scene's objects: the command selects them all first.
  Set(a, "RotateObjectAction", Visible(a, "RotateObjectAction") && (anySel || zoneWithZone || s.NDrawnObjects > 0));
  for (std::string_view n : {"EditObjectAction", "UngroupObjectAction"}) Set(a, n, Visible(a, n) && anySel);
  // Every selected object must be a fixed table: 3 tables among 3 objects enable it, 3 among 4 do
  // not. The first test keeps an empty selection, where 0 equals 0, from enabling it.
  Set(a, "TransformToTrackerAction", s.NSelectedFixedTables > 0 && s.NSelectedFixedTables == s.NSelectedObjects);
  Set(a, "EditGroundImageAction", Visible(a, "EditGroundImageAction") && s.NSelectedObjects == 1 && s.OneGroundImageSelected);
  Set(a, "ExportObjectsAction", Visible(a, "ExportObjectsAction") && anySel);
  Set(a, "LoadViewFromReportAction", Visible(a, "LoadViewFromReportAction") && scene && s.HasReportView);
  Check(a, "EnableSFOptimAction", scene && ((s.SceneCalcul >> 21) & 1u) != 0);
  const bool rotateScene = s.NDrawnObjects > 0 || zoneWithZone;
  Set(a, "RotateSceneAction", Visible(a, "RotateSceneAction") && rotateScene);
  // The check is kept, never set anew: it lasts while all the drawn objects stay selected or a
  // zone is edited. Dropping one object from the selection clears it, which also closes the scene
  // rotation panel below.
  Check(a, "RotateSceneAction",
        Checked(aActions, "RotateSceneAction") && ((s.AllDrawnSelected && s.NDrawnObjects > 0) || zoneWithZone));
  // Without the zone tool these actions keep the flags they came with, and the zone part of the
  // result keeps its defaults.
  if (s.ZoneToolPresent) {
    // The edited zone's commands: the sample table and the fill for a zone of tables, not while a zone is drawn.
    const bool zone = s.ZoneEdited && !s.ZoneDrawing;
    ui.Zone.SampleAndFill = zone && !s.ZoneIsMask;
    ui.Zone.Groups = zone;
    const bool tables = s.ZoneEdited && s.ZoneNTables > 0 && !s.ZoneIsMask;
    Set(a, "ZoneSelectAllTablesAction", tables);
    // Tables are added by hand only where the fill does not stretch them to the zone's length.
    const bool add = tables && !s.ZoneAutoLength;
    Set(a, "ZoneAddTableAction", add);
    Check(a, "ZoneAddTableAction", add && s.ZoneSubTool == TFieldZoneTool::fztAddTable);
    Set(a, "ZoneSlideRowAction", tables);
    Check(a, "ZoneSlideRowAction", tables && s.ZoneSubTool == TFieldZoneTool::fztSlideRow);
    // Asks the caller to leave a sub-tool whose action has just been ruled out. With the add-table
    // tool in use and the automatic length switched on, add becomes false and this becomes true.
    ui.ResetZoneSubTool = (s.ZoneSubTool == TFieldZoneTool::fztAddTable && !add) ||
                          (s.ZoneSubTool == TFieldZoneTool::fztSlideRow && !tables);
  }
  if (auto it = a.find("ReverseFacesAction"); it != a.end()) {
    // Shown and enabled go together here: the command is hidden, not greyed, when the selection is
    // empty or not made of meshes alone.
    it->second.Visible = anySel && s.AllSelectedMesh;
    it->second.Enabled = it->second.Visible;
  }
  // Recognition replaces one mesh by the parametric objects it matches.
  if (auto it = a.find("IdentifySelectedObjectAction"); it != a.end()) {
    it->second.Visible = s.NSelectedObjects == 1 && s.AllSelectedMesh;
    it->second.Enabled = it->second.Visible;
  }
  Set(a, "EditGCRAction", scene);
  Set(a, "GCRGenerateAction", s.GCRPanelVisible);
  Set(a, "GCRDrawPolyAction", s.GCRPanelVisible);
  Set(a, "GCRDeletePolyAction", s.GCRPolygonSelected);
  Set(a, "SetSunPositionAction", scene);
  // With one object edited there is no scene, and the animation and calculation actions keep the
  // flags they came with.
  if (scene) {
    Set(a, "ShowAnimationSaveBoxAction", Visible(a, "ShowAnimationSaveBoxAction") && s.AnimationComputed);
    Set(a, "SaveAnimationAction", s.AnimationComputed && s.VideoBoxVisible);
    Set(a, "CloseAnimationSaveBoxAction", s.AnimationComputed && s.VideoBoxVisible);
    Check(a, "IgnoreInterpenetrationAction", ((s.SceneCalcul >> 30) & 1u) != 0);
    Check(a, "EnablePartialShadingsAction", s.PartialShadingsFactor);
  }
  Set(a, "AutoAltitudeAction", scene && anySel);
  Set(a, "SetAutoAltitudeAction", scene && anySel);
  Set(a, "NewGroupAction", scene);
  Set(a, "GroupedModifAction", Visible(a, "GroupedModifAction") && scene);
  // The object selection's table and the scene's summary work on a scene: one object edited has neither.
  for (std::string_view n : {"AdvancedSelectionAction", "OpenShdSummaryAction"}) Set(a, n, Visible(a, n) && scene);
  Set(a, "EditOrientationsAction", scene && !s.HasTrackingField);
  // Fewer than two trackers leave nothing to share out between them, so this command and the
  // backtracking one stay greyed.
  Set(a, "EditPartialSystemToolAction",
      Visible(a, "EditPartialSystemToolAction") && scene && s.NTrackers >= 2 && s.PartialSystemAllowed);
  Set(a, "EditBacktrackingManagementAction",
      Visible(a, "EditBacktrackingManagementAction") && scene && s.NTrackers >= 2 && s.BacktrackingAllowed);
  TEditorShown& w = ui.Shown;
  w.ReferentialTab = scene && s.BuildingReferential;
  // 3. The move and rotate handles.
  const bool move = Checked(a, "MoveObjectAction"), rotate = Checked(a, "RotateObjectAction");
  // Handles need something to act on: an edited zone first, else the selected objects. A checked
  // move action with neither shows none. The tool from the object menu counts for objects alone;
  // on a zone only the two actions bring handles up.
  if (move || rotate || s.SceneObjectMenuTool != st::stNoSelectedTool) {
    if (zoneWithZone) {
      w.MoveGizmo = move;
      w.RotateGizmo = rotate;
    } else if (anySel) {
      w.MoveGizmo = move || s.SceneObjectMenuTool == st::stModifPos;
      w.RotateGizmo = rotate || s.SceneObjectMenuTool == st::stModifOrient;
    }
  }
  w.MoveRotateCP = w.MoveGizmo || w.RotateGizmo;
  // 4 and 5. The scene's rotation, the tools' layers and the panels.
  w.RotateSceneCP = Checked(a, "RotateSceneAction");
  // One layer serves both the rectangle selection and the rectangle zoom.
  w.RectangleLayer = Checked(a, "RectangleObjectSelectionAction") || Checked(a, "ZoomRectAction");
  w.LassoLayer = Checked(a, "LassoObjectSelectionAction");
  w.DistanceTool = Checked(a, "MeasureDistanceAction") || s.Selected == st::stMeasureDistance;
  w.AngleTool = Checked(a, "MeasureAngleAction") || s.Selected == st::stMeasureAngle;
  w.ZoneTool = zoneEdit;
  w.GCRCP = Checked(a, "EditGCRAction");
  // Enabled was set above from the selection, so selecting a second object hides the panel even
  // while its action is still checked.
  w.GroundImageCP = Visible(a, "EditGroundImageAction") && Enabled(a, "EditGroundImageAction") &&
                    Checked(a, "EditGroundImageAction");
  w.DrawTool = Checked(a, "DrawObjectsAction");
  w.SunDrawer = s.SunPanelsExpanded;
  w.AnimationScrollBar = scene && s.AnimationComputed;
  w.VideoBox = w.AnimationScrollBar && s.VideoBoxVisible;
  w.AutoAltitudeCP = Enabled(a, "AutoAltitudeAction") && Checked(a, "AutoAltitudeAction");
  // 6. What the view draws.
  w.CardinalDirections = Checked(a, "ShowCardinalDirectionsAction");
  w.Axes = Checked(a, "ShowAxesAction");
  w.AxesDashed = !(scene && s.BuildingReferential);
  return ui;
}

// An enabled action shows its caption alone. A greyed one adds what must be selected first, for
// the few actions whose condition is a selection.
std::string ActionHint(std::string_view aName, const std::string& aCaption, bool aEnabled) {
  if (aEnabled) return aCaption;
  for (std::string_view n : {"MoveObjectAction", "RotateObjectAction", "EditObjectAction", "UngroupObjectAction"})
    if (aName == n) return aCaption + "\n\n" + T("YouMustSelectObject") + ".";
  if (aName == "DeleteObjectAction") return aCaption + "\r\n\n" + T("YouMustSelectObject") + ".";
  if (aName == "TransformToTrackerAction") return aCaption + "\r\n\n" + T("YouMustSelectFixedTables");
  return aCaption;
}

// ---- Status bar ----

std::string GridCellSizeText(double aStep) {
  return T("GridCellSize", toCapital) + ": " + ReStr(aStep, 5, 2) + " " + TUnits::UName(uim);
}

std::string ActiveAreaText(double aArea) {
  return T("ActiveArea", toCapital) + ": " + ReStr(aArea, 0, 2) + " " + TUnits::UName(uim2);
}

std::string PartialShadingsText(double aFactor, int aPartialFields, int aFields, double aPartialArea, double aArea) {
  const std::string m2 = TUnits::UName(uim2);
  return T("UsedForPartialCalculation", toCapital) + ": " + ReStr(aFactor, 0, 2) + " %,        " +
         T("Fields", toCapital) + ": " + std::to_string(aPartialFields) + " / " + std::to_string(aFields) +
         ",        " + T("Area", toCapital) + ": " + ReStr(aPartialArea, 0, 2) + " " + m2 + " / " +
         ReStr(aArea, 0, 2) + " " + m2;
}

std::string ViewNameText(const TViewCamera& c, bool aTopChecked, bool aFrontChecked, bool aSceneEdited,
                         bool aBuildingReferential) {
  // The tests run from general to particular and the last match wins. An orthogonal camera looking
  // along (-1, 0, 0) is first a horizontal view, then the left view.
  std::string_view key = "PerspectiveView";
  const TVector3f d = c.Direction();
  if (aTopChecked) key = "TopView";
  if (c.Orthogonal && std::fabs(d.z) <= 1e-7) key = "HorizontalView";
  if (aFrontChecked) key = "FrontView";
  // An exact comparison: a direction slightly off the axis keeps the name found so far. Unlike the
  // left and right tests it does not ask for an orthogonal camera.
  if (d.y == 1.0f) key = "BackView";
  if (c.Orthogonal && d.x == -1.0f) key = "LeftView";
  if (c.Orthogonal && d.x == 1.0f) key = "RightView";
  std::string view = T(key, toCapital);
  if (!aSceneEdited) return view;
  return T(aBuildingReferential ? "Building" : "Geographical", toCapital) + " - " + view;
}

std::string CursorPositionText(const TViewCamera& c, TVector3f p) {
  std::string text;
  // Gives the two coordinates that lie in the plane of the view; in an elevation the one along the
  // line of sight is left out.
  if (!IsOrthoElevationView(c))
    text = T("XCoord") + ": " + Num2(p.x) + ", " + T("YCoord") + ": " + Num2(p.y);
  else if (IsSideView(c))
    text = T("YCoord") + ": " + Num2(p.y) + ", " + T("ZCoord") + ": " + Num2(p.z);
  else
    text = T("XCoord") + ": " + Num2(p.x) + ", " + T("ZCoord") + ": " + Num2(p.z);
  return text + " " + TUnits::UName(uim);
}

std::vector<int> FitStatusPanels(const std::vector<int>& aWidths, const std::vector<int>& aTextWidth, int aBorder,
                                 int aClient) {
  // A negative text width marks a panel that keeps its width. Example: widths 100, 100, 100, texts
  // 50, -1, 60, border 2, client 500. The needs are 59, 100 and 69, so 228; the extra is (500 -
  // 228) / 2 = 136, and the panels become 195, 100 and 205, which fill the 500. aTextWidth must
  // have an entry for each panel.
  std::vector<int> w = aWidths;
  const int n = static_cast<int>(w.size());
  if (n < 2) return w;
  int total = 0;
  for (int x : w) total += x;
  // Widths change only when the panels overflow, a text no longer fits or more than 5 pixels per
  // gap are free. Otherwise they stay, so that small changes of text do not make the panels jump.
  bool change = total > aClient;
  int needed = 0;
  for (int i = 0; i < n; ++i) {
    if (aTextWidth[i] < 0) {
      needed += w[i];
      continue;
    }
    const int need = aTextWidth[i] + 2 * aBorder + 5;
    needed += need;
    if (need > w[i]) change = true;
  }
  int extra = 0;
  if (aClient - total > 5 * (n - 1)) {
    change = true;
    extra = (aClient - needed) / (n - 1);
  }
  if (change)
    for (int i = 0; i < n; ++i)
      if (aTextWidth[i] >= 0) w[i] = aTextWidth[i] + 2 * aBorder + 5 + extra;
  return w;
}

// aRatio is in percent. At least 50 pixels are left below the tree: 95 % of 400 is 380, cut to
// 350. The tree's own minimum wins in a small window: a height of 80 gives 50, not 30.
int ObjectsTreeHeight(double aRatio, int aHeight) {
  const int h = static_cast<int>(std::lround(aHeight * aRatio / 100.0));
  return std::max(50, std::min(h, aHeight - 50));
}

// ---- Camera ----

void PerspectiveViewCamera(TViewCamera& c, int aSgnLat) {
  // The camera stands on a diagonal above the scene, on the +X side for a positive latitude sign
  // and on the -X side otherwise.
  PlaceAt(c, aSgnLat > 0 ? TVector3f{1, 1, 1} : TVector3f{-1, 1, 1}, DistanceOrUnit(c), {0, 0, 1});
}

// The line of sight runs along Z, so Z cannot be the up vector as in the other views; -Y or +Y is
// taken by the sign of the latitude.
void TopViewCamera(TViewCamera& c, int aSgnLat) {
  PlaceAt(c, {0, 0, 1}, DistanceOrUnit(c), aSgnLat > 1e-9 ? TVector3f{0, -1, 0} : TVector3f{0, 1, 0});
}

// The camera stands on the +Y side and looks towards -Y.
void FrontViewCamera(TViewCamera& c) { PlaceAt(c, {0, 1, 0}, DistanceOrUnit(c), {0, 0, 1}); }

void SideViewCamera(TViewCamera& c) { PlaceAt(c, {1, 0, 0}, DistanceOrUnit(c), {0, 0, 1}); }

void SunViewCamera(TViewCamera& c, TVector3f aSun) { PlaceAt(c, aSun, DistanceOrUnit(c), {0, 0, 1}); }

// Compares directions alone, so the distance to the target does not matter. A gap of 0.001 between
// unit vectors is about 0.06 degrees.
bool IsViewFromSun(const TViewCamera& c, TVector3f aSun) {
  return VectorLength3f(Unit(c.Position - c.Target) - Unit(aSun)) < 0.001;
}

namespace {

// About the vertical by aA radians: (x, y) to (x cos a + y sin a, y cos a - x sin a), a clockwise turn seen from above.
TVector3f TurnedAboutZ(TVector3f v, double aA) {
  return {float(v.x * std::cos(aA) + v.y * std::sin(aA)), float(v.y * std::cos(aA) - v.x * std::sin(aA)), v.z};
}

bool SameWithin(TVector3f a, TVector3f b, double aTol) {
  return std::fabs(a.x - b.x) < aTol && std::fabs(a.y - b.y) < aTol && std::fabs(a.z - b.z) < aTol;
}

}  // namespace

TVector3f NormalToFaceUp(TVector3f aNormal, const TFaceUpField& aField) {
  if (aField.Field && aField.Tracker) {
    // The edge may run either way along the tracker; it is turned so that it does not point down.
    // An edge of zero length falls through to the test on the normal at the end.
    const TVector3f e = aField.TrackerEdge;
    if (VectorLength3f(e) > 0) return Unit(e.z < 0 ? e * -1.0f : e);
  }
  if (aField.Field && !aField.Tracker) {
    // (0, -1, 0) about X as the field's plane is tilted (its normal (0, 0, 1) goes to (0, -sin t, cos t)).
    const double t = aField.Tilt;
    TVector3f up{0, float(-std::cos(t)), float(-std::sin(t))};
    if (aField.Shed) {
      // A shed field's plane also leans about Y by its base slope. With a tilt of 30 and a slope
      // of 10 degrees, (0, -0.866, -0.5) becomes about (-0.087, -0.866, -0.492).
      const double b = aField.BaseSlope;
      up = {float(up.x * std::cos(b) + up.z * std::sin(b)), up.y, float(-up.x * std::sin(b) + up.z * std::cos(b))};
    }
    return Unit(up);
  }
  // Z as the up vector would be parallel to the line of sight on a face looking straight up, so
  // such a face takes -Y.
  const bool flat = std::fabs(aNormal.x) < 1e-9 && std::fabs(aNormal.y) < 1e-9 && std::fabs(aNormal.z - 1) < 1e-9;
  return flat ? TVector3f{0, -1, 0} : TVector3f{0, 0, 1};
}

bool TurnViewByKey(TViewCamera& c, tViewTurnKey aKey) {
  // Perspective projection is not turned by these keys; false tells the caller that the camera is
  // as it was.
  if (!c.Orthogonal) return false;
  constexpr double kQuarter = 1.57079633, kDegR = 0.01745329;
  const TVector3f view = Unit(c.Target - c.Position);
  const TVector3f h = Unit({view.x, view.y, 0});
  const TVector3f X{1, 0, 0}, Y{0, 1, 0}, Z{0, 0, 1}, down{0, 0, -1};
  const bool top = IsTopView(c);
  // The up vector's angle counter-clockwise from +X, 0 to 360 degrees.
  double angle = std::atan2(c.Up.y, c.Up.x) / kDegR;
  if (angle < 0) angle += 360;
  // w is the new line of sight and up the new up vector; each branch sets both or returns.
  TVector3f w, up;
  switch (aKey) {
    case tViewTurnKey::Up:
      if (top) return false;
      // What lay ahead goes to the top of the picture, which lets Down lead back to the same
      // heading.
      w = down, up = h;
      break;
    case tViewTurnKey::Down:
      // From the top view the camera comes down to look towards what was at the top of the
      // picture. A tilted view is levelled on its own heading, and one already level has nowhere
      // lower to go.
      if (top)
        w = Unit(c.Up), up = Z;
      else if (IsPerspectiveView(c))
        w = h, up = Z;
      else
        return false;
      break;
    case tViewTurnKey::Left:
    case tViewTurnKey::Right: {
      const bool left = aKey == tViewTurnKey::Left;
      if (!top) {
        // Left turns the line of sight clockwise seen from above: from the front view, looking
        // along (0, -1, 0), it goes to (-1, 0, 0), which puts the camera on the +X side.
        w = TurnedAboutZ(view, left ? 1.5707964 : -1.5707964), up = Z;
      } else if (SameWithin(Unit(c.Up), X, 0.001)) {
        // An up vector along +X lies where the angle wraps from 360 to 0, so its two turns are
        // written out.
        w = down, up = left ? TVector3f{0, -1, 0} : Y;
      } else if (left) {
        // Less a thousandth of a degree, as Right adds one: an up vector on a quarter direction, within the single
        // precision it is kept in, turns a whole quarter either way.
        const double q = std::floor((angle - 0.001) * kDegR / kQuarter);
        // The up vector goes to the next lower quarter: from 90 degrees, 89.999 / 90 floors to 0
        // and it becomes +X; from 120 it becomes +Y, at 90. The minus sign is there because
        // TurnedAboutZ turns clockwise.
        w = down, up = TurnedAboutZ(X, -(q * kQuarter));
      } else {
        // The next higher quarter: 90 degrees goes to 180, and so does 120.
        const double q = std::floor((angle + 0.001) * kDegR / kQuarter);
        w = down, up = TurnedAboutZ(X, -(q * kQuarter + kQuarter));
      }
      break;
    }
  }
  // A key that leads to the view already shown reports no change.
  if (SameWithin(view, w, 1e-9) && SameWithin(c.Up, up, 1e-9)) return false;
  PlaceAt(c, w * -1.0f, DistanceOrUnit(c), up);
  return true;
}

namespace {

// A perspective camera coming nearer than 20 m pushes its target on by 1 m, so that it never reaches it.
void PushTargetNear(TViewCamera& c) {
  // Repeated zooming in settles at 11 m: 11 x 0.909 is 10, and the push makes it 11 again. From
  // there each step carries the camera and its target 1 m forward, so the user can travel through
  // the scene.
  if (Distance(c) < 20) c.Target = c.Target + c.Direction() * 1.0f;
}

bool ScaleOrtho(TViewCamera& c, double aFactor) {
  const double s = c.SceneScale * aFactor;
  // A step past the limits is refused, not cut to them: at 1900 a factor of 1.1 would give 2090,
  // so the scale stays at 1900.
  if (s < 0.001 || s > 2000) return false;
  c.SceneScale = s;
  return true;
}

void ScaleDistance(TViewCamera& c, double aFactor) {
  const double d = Distance(c) * aFactor;
  // The target stays and the camera slides along its line of sight.
  c.Position = c.Target - c.Direction() * float(d);
}

}  // namespace

bool ZoomInCamera(TViewCamera& c) {
  // The two zoom factors are each other's inverse, so one step in and one out give the same
  // orthogonal scale back.
  if (c.Orthogonal) return ScaleOrtho(c, 1.1);
  ScaleDistance(c, 0.90909094);
  PushTargetNear(c);
  return true;
}

bool ZoomOutCamera(TViewCamera& c) {
  if (c.Orthogonal) return ScaleOrtho(c, 0.9090909090909091);
  ScaleDistance(c, 1.1);
  return true;
}

void DragZoomCamera(TViewCamera& c, int aDy) {
  // A quick drag of 200 pixels or more between two moves would give a factor of 0 or less (the view turned inside
  // out); one move zooms by ten at most.
  if (c.Orthogonal) {
    const double f = std::max(0.1, 1.0 - aDy / 200.0);
    // Dragging by a positive aDy zooms out in both projections: 20 pixels multiply the scale by
    // 0.9 here, or the distance by 1.1 below.
    c.SceneScale = std::clamp(c.SceneScale * f, 0.001, 2000.0);
  } else {
    ScaleDistance(c, std::max(0.1, 1.0 + aDy / 200.0));
  }
}

void CenterCameraOn(TViewCamera& c, const TAABB& aBox) {
  const TVector3f centre{(aBox.Min.x + aBox.Max.x) / 2, (aBox.Min.y + aBox.Max.y) / 2, (aBox.Min.z + aBox.Max.z) / 2};
  const double r = VectorLength3f(aBox.Max - aBox.Min) / 2;
  const TVector3f shift = centre - c.Target;
  // Position and target move by the same shift, which keeps the direction of the view.
  c.Position = c.Position + shift;
  c.Target = centre;
  // An orthogonal camera keeps its scale, so it is centred but not fitted. In perspective a box
  // with a half diagonal of 10 m is seen from 12 m; a box reduced to a point keeps the distance.
  if (!c.Orthogonal && r > 0) c.Position = c.Target - c.Direction() * float(1.2 * r);
}

void ScaleCameraToFit(TViewCamera& c, double aDx, double aDy) {
  const double cx = c.Width / 2.0, cy = c.Height / 2.0;
  if (cx <= 0 || cy <= 0) return;
  // The extents are measured from the centre of the view, hence the halves. In a view of 800 x
  // 600, extents of 200 and 240 give 0.5 and 0.8; the larger one with a tenth of margin makes k
  // 0.88, a zoom in. Above 1 it is a zoom out.
  const double k = std::max(aDx / cx, aDy / cy) * 1.1;
  if (k <= 0) return;
  if (c.Orthogonal) {
    c.SceneScale = std::clamp(c.SceneScale / k, 0.001, 2000.0);
  } else {
    c.SceneScale = 1;
    ScaleDistance(c, k);
  }
}

TViewCamera CameraBetween(const TViewCamera& aFrom, const TViewCamera& aTo, double aT) {
  const float t = float(std::clamp(aT, 0.0, 1.0));
  // What is not blended below, such as the projection, is that of aTo from the first step on. At
  // the end aTo itself is returned, free of rounding.
  TViewCamera c = aTo;
  if (t >= 1) return c;
  // The camera turns about the target, its distance and its target moving evenly.
  const TVector3f target = aFrom.Target + (aTo.Target - aFrom.Target) * t;
  const TVector3f u0 = Unit(aFrom.Position - aFrom.Target), u1 = Unit(aTo.Position - aTo.Target);
  TVector3f u = Unit(u0 + (u1 - u0) * t);
  // Opposite directions cancel out halfway, which leaves no direction to place the camera by; the
  // final one is taken. The up vector is treated likewise below.
  if (VectorLength3f(u) == 0) u = u1;
  const double d = Distance(aFrom) + (Distance(aTo) - Distance(aFrom)) * t;
  c.Target = target;
  c.Position = target + u * float(d);
  c.Up = Unit(aFrom.Up + (aTo.Up - aFrom.Up) * t);
  if (VectorLength3f(c.Up) == 0) c.Up = aTo.Up;
  c.SceneScale = aFrom.SceneScale + (aTo.SceneScale - aFrom.SceneScale) * t;
  return c;
}

// ---- Sun ----

namespace {

TDate AtMinuteOfDay(const TDate& aDay, double aHours) {
  TDate d = aDay;
  // Kept within the day: 6.5 gives 390 minutes, so 6:30, while 24 gives 23:59 and not the next
  // day's midnight.
  const long m = std::clamp(std::lround(aHours * 60), 0L, 24L * 60 - 1);
  d.Hour = uint8_t(m / 60);
  d.Minute = uint8_t(m % 60);
  d.Second = 0;
  return d;
}

}  // namespace

TDate Decr30Min(const TDate& aDate, double aSunriseHour) {
  TDate d = aDate;
  TDateAddMinutes(d, -30);
  TDateStartOfMinutePeriod(d, 30);
  // The earliest time is ten minutes after sunrise: a sunrise at 6.5 gives 6:40. A date at or
  // before it comes back as that limit.
  const TDate limit = AtMinuteOfDay(d, aSunriseHour + 1.0 / 6);
  return CompareTDate(d, limit, 5) <= 0 ? limit : d;
}

TDate Incr30Min(const TDate& aDate, double aSunsetHour) {
  TDate d = aDate;
  TDateAddMinutes(d, 30);
  TDateStartOfMinutePeriod(d, 30);
  // The latest time is ten minutes before sunset: a sunset at 18 gives 17:50.
  const TDate limit = AtMinuteOfDay(d, aSunsetHour - 1.0 / 6);
  return CompareTDate(d, limit, 5) >= 0 ? limit : d;
}

int AnimationStepMinutes(int aItem) {
  switch (aItem) {
    case 1: return 10;
    case 2: return 5;
    case 3: return 1;
    default: return 15;
  }
}

int AnimationStepPauseMs(int aStepMinutes, double aPace) {
  // aPace is the pause for a step of 15 minutes; shorter steps get their share, so the sun moves
  // at the same speed. A pace of 500 gives 500 ms for 15 minutes and 167 for 5.
  const double ms = std::fabs(aPace * 4.0 * aStepMinutes / 60.0);
  // Tested before rounding, since a value that is not finite has no integer to become; the pause
  // is at most an hour.
  return std::isfinite(ms) ? int(std::lround(std::min(ms, 3.6e6))) : 0;
}

// ---- Video ----

int VideoFrameRate(int aSteps, int aDurationItem) {
  static constexpr int kSeconds[] = {3, 5, 10};
  if (aDurationItem < 0 || aDurationItem > 2 || aSteps <= 0) return 1;
  // Halves must go to the even number whatever rounding mode the caller runs in, so the mode is
  // set and then put back: 25 steps in 10 s are 2.5, so 2 frames per second, and 15 steps are 1.5,
  // so 2 as well.
  const int old = std::fegetround();
  std::fesetround(FE_TONEAREST);
  const double r = std::nearbyint(double(aSteps) / kSeconds[aDurationItem]);
  std::fesetround(old);
  return std::max(1, int(r));
}

void VideoSize(int aItem, int& bWidth, int& bHeight) {
  switch (aItem) {
    case 0: bWidth = 720, bHeight = 480; break;
    case 2: bWidth = 1920, bHeight = 1080; break;
    default: bWidth = 1280, bHeight = 720; break;
  }
}

uint32_t VideoQuality(double aParam) {
  const double q = std::round(aParam * 1000);
  // 0.85 gives 8500. The clamp comes before the cast because a negative value has no unsigned
  // equivalent.
  return std::isfinite(q) ? uint32_t(std::clamp(q, 0.0, 10000.0)) : 0u;
}

// ---- Report picture ----

TPictureSize ReportPictureSize(int aWidth, int aHeight, int aDpi, double aRatio, int aScreenWidth, int aScreenHeight) {
  TPictureSize p{aWidth, aHeight, aDpi};
  if (aRatio > 0) {
    // The width is kept and the height follows from the ratio; if that is too high, the height is
    // kept instead. 800 x 600 with ratio 2 gives 800 x 400; with ratio 1 it gives 600 x 600. The
    // width is computed first because it needs the height before it is replaced.
    p.Height = int(std::lround(aWidth / aRatio));
    if (aHeight < p.Height) {
      p.Width = int(std::lround(double(p.Width) * aHeight / p.Height));
      p.Height = aHeight;
    }
  }
  if (aScreenWidth > 0 && aScreenHeight > 0 && (p.Width > aScreenWidth || p.Height > aScreenHeight)) {
    // One divisor for both sides keeps the proportions, and the pixel taken off keeps the picture
    // inside the screen. 2000 x 1000 at 300 dpi on a screen of 1000 x 800 is halved to 999 x 499
    // at 150 dpi.
    const double c = std::max(double(p.Width) / aScreenWidth, double(p.Height) / aScreenHeight);
    p.Width = int(std::lround(p.Width / c)) - 1;
    p.Height = int(std::lround(p.Height / c)) - 1;
    if (p.Dpi > 92) p.Dpi = int(std::lround(p.Dpi / c));
  }
  p.Width = std::max(1, p.Width);
  p.Height = std::max(1, p.Height);
  return p;
}

std::string ImageFileName(const std::string& aName, int aTypeIndex, const std::vector<std::string>& aExtensions) {
  if (aExtensions.empty()) return aName;
  // A name ending in one of the extensions is kept, even if another type was chosen. The
  // comparison is case-sensitive.
  for (const std::string& e : aExtensions)
    if (aName.size() >= e.size() && aName.compare(aName.size() - e.size(), e.size(), e) == 0) return aName;
  // aTypeIndex counts from 1; an index outside the list takes the first extension.
  const size_t i = aTypeIndex >= 1 && aTypeIndex <= int(aExtensions.size()) ? size_t(aTypeIndex - 1) : 0;
  return aName + aExtensions[i];
}

// Lines keep their width up to 92 dpi and grow in proportion above it: 184 dpi doubles them.
double LineWidthFactor(int aDpi) { return aDpi > 92 ? aDpi / 92.0 : 1.0; }

uint16_t AxisPattern(int aDpi) {
  // The limits are tested in rising order, so each return covers what the ones before left: 96
  // gives 0x3333, 300 gives 0xF0F0, and 600 itself already gives 0xF000.
  if (aDpi <= 92) return 0;
  if (aDpi <= 100) return 0x3333;
  if (aDpi < 600) return 0xF0F0;
  return 0xF000;
}

}  // namespace tarvik::ui
