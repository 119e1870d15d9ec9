#pragma once
// The 3D shading editor's rules without any widget: from the editor's state to every action's enabled, checked and
// visible state, the view's cursor and the status panels; the camera's views and zooms; the reference grids'
// step; the sun's half-hour steps; the video's frame rate and size; the size of a scene's report picture. The
// window gathers the state, calls these and applies what they answer.
//
// Lengths in metres, angles in radians, the scene's frame: X and Y horizontal, Z up.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "geometry/vertex_arrays.h"
#include "shading/tools/fields_zone_tool.h"
#include "shading/view/view_grids.h"
#include "shading/view/view_helpers.h"
#include "ui/shading/editor/perspective_options.h"
#include "util/text/date_type.h"

namespace tarvik::ui {

// The screen cursors of the view (the shared cursor numbers).
inline constexpr int kCursorUnchanged = -1;
inline constexpr int kCursorPointer = 100, kCursorRotate = 101, kCursorRectangle = 103, kCursorRectanglePlus = 104,
                     kCursorRectangleMinus = 105, kCursorLasso = 106, kCursorLassoPlus = 107,
                     kCursorLassoMinus = 108, kCursorZoom = 109, kCursorPan = 110;

// What the state rules read.
struct TEditorState {
  bool SceneEdited = true;           // a whole scene, not one object
  bool BuildingReferential = false;  // the scene shown in the building frame
  tSelectedTool Selected = tSelectedTool::stSelect;
  tSelectedTool Temporary = tSelectedTool::stNoSelectedTool;
  tSelectedTool SceneObjectMenuTool = tSelectedTool::stNoSelectedTool;
  bool Shift = false, Ctrl = false;
  TViewCamera Camera;
  bool ViewFromSun = false;
  bool ViewFacingSelectedFace = false;
  int NSelectedObjects = 0;
  int NSelectedFaces = 0;
  int NSelectedFields = 0;
  int NSelectedTableFields = 0;
  int NSelectedFixedTables = 0;  // every selected object counted once when it is a fixed table field
  bool AllSelectedMesh = false;  // every selected object is a generic (mesh) object
  bool OneGroundImageSelected = false;
  int NDrawnObjects = 0;
  bool AllDrawnSelected = false;
  bool CanUndo = false, CanRedo = false;
  int ClipboardCount = 0;
  bool HasReportView = false;
  uint32_t SceneCalcul = 0;  // the scene's flags (bit 21 optimised factors, 30 no interpenetration)
  bool PartialShadingsFactor = false;  // the scene uses its partial shadings factor
  bool ZoneEditWithZone = false;
  bool Bifacial = false;
  int NTrackers = 0;
  bool HasTrackingField = false;
  bool PartialSystemAllowed = false;
  bool BacktrackingAllowed = false;
  bool GCRPanelVisible = false;
  bool GCRPolygonSelected = false;
  bool AnimationComputed = false;  // the scene holds the shades of a day
  bool VideoBoxVisible = false;
  bool SunPanelsExpanded = false;
  // The zone tool of a scene's editor: whether there is one, its edited zone (whatever EditZonesAction shows), a
  // zone being drawn, the zone an exclusion area, the tables it holds, the tool's sub-tool, and the panel's
  // automatic length ticked.
  bool ZoneToolPresent = false;
  bool ZoneEdited = false;
  bool ZoneDrawing = false;
  bool ZoneIsMask = false;
  int ZoneNTables = 0;
  TFieldZoneTool ZoneSubTool = TFieldZoneTool::fztNone;
  bool ZoneAutoLength = false;
};

// The panels and tools the state shows.
struct TEditorShown {
  bool MoveGizmo = false, RotateGizmo = false, MoveRotateCP = false, RotateSceneCP = false;
  bool RectangleLayer = false, LassoLayer = false, DistanceTool = false, AngleTool = false, ZoneTool = false;
  bool GCRCP = false, GroundImageCP = false, DrawTool = false, SunDrawer = false, AnimationScrollBar = false;
  bool VideoBox = false, AutoAltitudeCP = false, CardinalDirections = true, Axes = true, AxesDashed = true;
  bool ReferentialTab = false;
};

// The zone panel's controls that are not actions: the sample-table and fill buttons, and the group boxes of the
// edited zone and of its exclusion areas.
struct TZoneControls {
  bool SampleAndFill = false;
  bool Groups = false;
};

struct TEditorUI {
  TActionStates Actions;
  TEditorShown Shown;
  int Cursor = kCursorUnchanged;
  TZoneControls Zone;
  // The zone tool's sub-tool goes back to none: its action is disabled (a sub-tool nobody can see or stop).
  bool ResetZoneSubTool = false;
};

// The state rules: aActions holds each action's visibility (from the options) and the checked states the actions
// keep themselves (toggles, the selected tool's group); the answer is the whole new state.
TEditorUI UpdateEditorUI(const TEditorState& aState, const TActionStates& aActions);

// The hint of an action: its caption; for the commands on the selected objects, when disabled, the caption and
// what they need ("YouMustSelectObject", "YouMustSelectFixedTables" for the tracker conversion).
std::string ActionHint(std::string_view aName, const std::string& aCaption, bool aEnabled);

// ---- Status bar ----
// Panel 0: "Grid cell size: 25.00 m". Panel 1: the view's name, with the referential when a scene is edited.
std::string GridCellSizeText(double aStep);
// Panel 4: the scene's active area; with the partial shadings factor, the share the partial calculation uses: the
// factor (%), the partial fields among all and their area among the whole (m2).
std::string ActiveAreaText(double aArea);
std::string PartialShadingsText(double aFactor, int aPartialFields, int aFields, double aPartialArea, double aArea);
std::string ViewNameText(const TViewCamera& aCamera, bool aTopChecked, bool aFrontChecked, bool aSceneEdited,
                         bool aBuildingReferential);
// Panel 3: the point under the pointer, in the plane the view shows.
std::string CursorPositionText(const TViewCamera& aCamera, TVector3f aPoint);
// The widths of the status panels fitted to their texts: aTextWidth the text's width in pixels (-1 for a drawn
// panel), aBorder the bar's border, aClient the window's width. The widths change only when a text does not fit,
// the panels overflow, or more than 5 pixels a gap are left.
std::vector<int> FitStatusPanels(const std::vector<int>& aWidths, const std::vector<int>& aTextWidth, int aBorder,
                                 int aClient);
// The objects tree's share of the trees' height (percent), from the splitter's place; each tree keeps 50 px.
int ObjectsTreeHeight(double aRatio, int aHeight);

// ---- Camera ----
// The standard views: the camera put around its target at its distance, with the view's up vector. aSgnLat the
// sign of the site's latitude; aSun the unit vector towards the sun.
void PerspectiveViewCamera(TViewCamera& bCamera, int aSgnLat);
void TopViewCamera(TViewCamera& bCamera, int aSgnLat);
void FrontViewCamera(TViewCamera& bCamera);
void SideViewCamera(TViewCamera& bCamera);
void SunViewCamera(TViewCamera& bCamera, TVector3f aSun);
bool IsViewFromSun(const TViewCamera& aCamera, TVector3f aSun);
// The quarter-turn views of the orthogonal camera (Shift with an arrow key): the camera put, at its distance, on the
// view's direction with the view's up vector. Up: the top view, its up the horizontal of the view direction; Down:
// from the 3D view the horizontal view along that direction, from the top view the view along its up vector;
// Left/Right: the top view's up a quarter clockwise / counter-clockwise (from +X: -Y / +Y; an up vector on a quarter
// direction turns a whole quarter), an elevation view turned a quarter about the vertical. False (nothing changed)
// for a perspective camera, Down in an elevation view, or a view already there.
enum class tViewTurnKey { Left, Up, Right, Down };
// The up vector of the view normal to a face (aNormal its unit normal, scene frame). A face of a PV field being
// edited in its dialog keeps the field's own frame: a tracker's face its edge from the first vertex to the last
// (aTrackerEdge, turned upwards), another field's face the field's -Y turned with its tilt (radians) in its plane, a
// shed field's also by its base slope (radians) about Y. Otherwise a horizontal face keeps -Y up, any other the
// vertical. aField false when the face is not a field's being edited.
struct TFaceUpField {
  bool Field = false, Tracker = false, Shed = false;
  double Tilt = 0, BaseSlope = 0;
  TVector3f TrackerEdge{0, 0, 0};
};
TVector3f NormalToFaceUp(TVector3f aNormal, const TFaceUpField& aField);
bool TurnViewByKey(TViewCamera& bCamera, tViewTurnKey aKey);
// Zoom in or out one step; false (nothing changed) for an orthogonal scale that would leave 0.001 .. 2000.
bool ZoomInCamera(TViewCamera& bCamera);
bool ZoomOutCamera(TViewCamera& bCamera);
// A vertical drag of aDy pixels (down positive): down zooms out, up zooms in; the factor is kept positive.
void DragZoomCamera(TViewCamera& bCamera, int aDy);
// Frames a box of the scene (an empty one: the square of 20 m about the origin); aProjected the farthest projected
// half extents (pixels) of the objects' vertices, measured by the caller after the camera moved to the centre.
void CenterCameraOn(TViewCamera& bCamera, const TAABB& aBox);
void ScaleCameraToFit(TViewCamera& bCamera, double aDx, double aDy);
// Interpolation of an animated move: the camera at fraction aT (0..1) between two placements.
TViewCamera CameraBetween(const TViewCamera& aFrom, const TViewCamera& aTo, double aT);


// ---- Sun ----
// The half-hour steps of the sun's time: half an hour back or on, to the start of its half hour, never closer than
// 10 minutes to sunrise or sunset (hours, decimal, of the date's day).
TDate Decr30Min(const TDate& aDate, double aSunriseHour);
TDate Incr30Min(const TDate& aDate, double aSunsetHour);
// The animation's step for the list's item: 15, 10, 5 or 1 minutes (15 for any other item).
int AnimationStepMinutes(int aItem);
// The shortest time a shown step of the animation lasts (ms): aPace ms per quarter hour of the sun's time, so that
// the shades move at a fixed rate whatever the step (100 gives 100 ms for 15 minutes, 400 ms for an hour).
int AnimationStepPauseMs(int aStepMinutes, double aPace);

// ---- Video ----
// Frames per second for N steps over 3, 5 or 10 seconds (item 0, 1, 2), to the nearest integer with halves to
// even, at least 1 (a day shorter than the video would give 0).
int VideoFrameRate(int aSteps, int aDurationItem);
void VideoSize(int aItem, int& bWidth, int& bHeight);
// The writer's quality from the hidden parameter of the video quality (0 .. 10 for the writer's 0 .. 10000; 0 leaves
// the encoder's own), to the nearest integer.
uint32_t VideoQuality(double aParam);

// ---- Report picture ----
// The picture's size and resolution for a request of aWidth x aHeight at aDpi: the saved view's ratio kept within
// the request (aRatio <= 0: none saved), then brought within the screen.
struct TPictureSize {
  int Width = 0, Height = 0, Dpi = 96;
};
TPictureSize ReportPictureSize(int aWidth, int aHeight, int aDpi, double aRatio, int aScreenWidth, int aScreenHeight);
// The name an image is saved under: kept when it ends in one of aExtensions (exactly, lower case), else the
// extension of the chosen type (aTypeIndex from 1; any other index takes the first) appended.
std::string ImageFileName(const std::string& aName, int aTypeIndex, const std::vector<std::string>& aExtensions);
// Line widths at aDpi (1 up to 92 dpi) and the axes' dash pattern (0: solid).
double LineWidthFactor(int aDpi);
uint16_t AxisPattern(int aDpi);

}  // namespace tarvik::ui
