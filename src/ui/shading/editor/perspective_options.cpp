/*
 * Holds the table of the editor's actions and works out from a set of perspective options which
 * actions and panels a window offers. The table is built once and shared: the lookup by name
 * searches it, and the options step copies its rows into a fresh map of action states before
 * changing them. That step runs in a fixed order: table defaults, visibility by option, enabling
 * copied from visibility, then panels and a few late exceptions. Action names are the keys that
 * tie the table, the option rules and the created object kinds together, so a renamed action must
 * be renamed in each of them.
 */
#include "ui/shading/editor/perspective_options.h"

#include <algorithm>
#include <map>

namespace tarvik::ui {

namespace {

// Name, category, caption key, shortcut, group, automatic check, checkable, visible before the options.
std::vector<TEditorActionDef> MakeActionDefs() {
  // Each name must be unique, because the layout map is keyed by it and the lookup stops at the
  // first match. No two rows share a shortcut either: Qt treats a key sequence held by two enabled
  // actions as ambiguous and triggers neither. Fields left out at the end of a row take the
  // defaults of the type. For example, DrawObjectsAction ends with 1, false, true: group 1, no
  // automatic check, checkable. The four rows of group 2 are the perspective, top, front and side
  // views.
  std::vector<TEditorActionDef> d = {
      // File
      {"NewSceneAction", "File", "PspNewScene", "Ctrl+N"},
      {"ReadSceneAction", "File", "PspReadScene", "Ctrl+O"},
      {"ReadBuildingAction", "File", "PspReadBuilding", ""},
      {"ReadObjectsAction", "File", "PspReadObjects", ""},
      {"Import3DFileAction", "File", "PspImport3DFile", ""},
      {"ImportCSVGroundAction", "File", "PspImportCSVGround", ""},
      {"ImportHelios3DAction", "File", "PspImportHelios3D", ""},
      {"ImportGroundImageAction", "File", "PspImportGroundImage", ""},
      {"ExportSceneAction", "File", "PspExportScene", "Ctrl+S"},
      {"ExportObjectsAction", "File", "PspExportObjects", ""},
      {"ExportBuildingAction", "File", "PspExportBuilding", ""},
      {"SaveToImageFileAction", "File", "SaveSceneToImage", ""},
      {"CopyImageToClipboardAction", "File", "CopyImageToClipboard", ""},
      {"PrintAction", "File", "Print", "Ctrl+P"},
      {"SaveViewForReportAction", "File", "SaveViewForReport", ""},
      {"LoadViewFromReportAction", "File", "LoadReportView", ""},
      {"OpenShdSummaryAction", "File", "PspOpenShdSummary", ""},
      {"SaveAndCloseAction", "File", "PspSaveAndClose", "Ctrl+W"},
      {"CancelAction", "File", "PspCancel", "Ctrl+Q"},
      // Creation
      {"CreateElemObjectAction", "Create", "PspCreateElemObject", ""},
      {"CreateBuildingObjectAction", "Create", "PspCreateBuildingObject", ""},
      {"CreateGroundObjectAction", "Create", "PspCreateGroundObject", ""},
      {"CreatePolyFieldAction", "Create", "PspCreatePolyField", ""},
      {"CreateRectFieldAction", "Create", "PspCreateRectField", ""},
      {"CreateTableFieldAction", "Create", "PspCreateTableField", ""},
      {"CreateShedFieldAction", "Create", "PspCreateShedField", ""},
      {"CreateDomeFieldAction", "Create", "PspCreateDomeField", ""},
      {"CreateSunShieldsFieldAction", "Create", "PspCreateSunShieldsField", ""},
      {"CreateTrackerFieldAction", "Create", "PspCreateTrackerField", ""},
      {"CreateBiFacialGroundAction", "Create", "PspCreateBiFacialGround", ""},
      {"DrawObjectsAction", "Tools", "PspDrawObjects", "", 1, false, true},
      {"DrawTriangleAction", "Draw", "PspDrawTriangle", "", 0, true, true},
      {"DrawParallelepipedeAction", "Draw", "PspDrawParallelepipede", "", 0, true, true},
      {"DrawHouseAction", "Draw", "PspDrawHouse", "", 0, true, true},
      {"DrawTreeAction", "Draw", "PspDrawTree", "", 0, true, true},
      {"DrawCableAction", "Draw", "PspDrawCable", "", 0, true, true},
      {"DrawExtrudedPolygonAction", "Draw", "PspDrawExtrudedPolygon", "", 0, true, true},
      {"DrawTableFieldAction", "Draw", "PspDrawTableField", "", 0, true, true},
      // Selection
      {"SelectObjectAction", "Selection", "PspSelectObject", "Esc", 1, true, true},
      {"RectangleObjectSelectionAction", "Selection", "PspRectangleObjectSelection", "Ctrl+Shift+R", 1, true, true},
      {"LassoObjectSelectionAction", "Selection", "PspLassoObjectSelection", "Ctrl+Shift+L", 1, true, true},
      {"SelectObjectsTouchingAction", "Selection", "SelectObjTouchingDrawing", "", 7, true, true},
      {"SelectObjectsIncludedAction", "Selection", "SelectObjIncludedDrawing", "", 7, true, true},
      {"SelectAllObjectsAction", "Selection", "SelectAll", "Ctrl+A"},
      {"SelectSimilarFacesAction", "Selection", "PspSelectSimilarFaces", ""},
      {"SelectAdjacentFacesAction", "Selection", "PspSelectAdjacentFaces", ""},
      {"AdvancedSelectionAction", "Selection", "PspAdvancedSelection", ""},
      {"EnableGroundObjectsSelectionAction", "Selection", "PspEnableGroundObjectsSelection", "", 0, true, true},
      {"EnableGroundImagesSelectionAction", "Selection", "PspEnableGroundImagesSelection", "", 0, true, true},
      // History and edition
      {"UndoAction", "History", "PspUndo", "Ctrl+Z"},
      {"RedoAction", "History", "PspRedo", "Ctrl+Y"},
      {"CopyAction", "Edit", "PspCopy", ""},
      {"PasteAction", "Edit", "PspPaste", ""},
      {"DeleteObjectAction", "Modify", "PspDeleteObject", "Del"},
      {"EditObjectAction", "Modify", "PspEditObject", "Ctrl+M"},
      {"GroupedModifAction", "Modify", "PspGroupedModif", "Ctrl+G"},
      {"UngroupObjectAction", "Modify", "PspUngroupObject", ""},
      {"MoveObjectAction", "Modify", "PspMoveObject", "Ctrl+B", 4, false, true},
      {"RotateObjectAction", "Modify", "PspRotateObject", "Ctrl+R", 4, false, true},
      {"RotateSceneAction", "Modify", "PspRotateScene", "Ctrl+Alt+R", 4, false, true},
      {"TransformFacesToPVFieldsAction", "Modify", "PspTransformFacesToPVFields", ""},
      {"TransformPVFieldsToObjectsAction", "Modify", "PspTransformPVFieldsToObjects", ""},
      {"TransformTableFieldsToShedFieldsAction", "Modify", "PspTransformTableFieldsToShedFields", ""},
      {"TransformTableFieldsToSingleShedFieldAction", "Modify", "PspTransformTableFieldsToSingleShedField", ""},
      {"TransformToGroundObjectAction", "Modify", "PspTransformToGroundObject", ""},
      {"TransformToTrackerAction", "Modify", "PspTransformToTracker", ""},
      {"ReverseFacesAction", "Modify", "PspReverseFaces", "", 0, false, false, false},
      {"IdentifySelectedObjectAction", "Modify", "PspIdentifySelectedObject", "", 0, false, false, false},
      {"NewGroupAction", "Modify", "ToolsAddGroup", ""},
      {"AutoAltitudeAction", "Tools", "PspAutoAltitude", "", 5, false, true},
      {"SetAutoAltitudeAction", "Tools", "PspSetAutoAltitude", ""},
      // Point of view and zoom
      {"PanAction", "View", "PspPan", "", 1, true, true},
      {"RotateCameraAction", "View", "PspRotateCamera", "", 1, true, true},
      {"PerspectiveViewAction", "View", "PspPerspectiveView", "F2", 2, true, true},
      {"TopViewAction", "View", "PspTopView", "F3", 2, true, true},
      {"FrontViewAction", "View", "PspFrontView", "F4", 2, true, true},
      {"SideViewAction", "View", "PspSideView", "F5", 2, true, true},
      {"SunViewAction", "View", "PspSunView", "F6", 0, true, true},
      {"NormalToFaceViewAction", "View", "PspNormalToFaceView", "", 0, false, true},
      {"ZoomInAction", "Zoom", "PspZoomIn", "F7"},
      {"ZoomOutAction", "Zoom", "PspZoomOut", "F8"},
      {"ZoomRectAction", "Zoom", "PspZoomRect", "", 1, true, true},
      {"ZoomToFitAction", "Zoom", "PspZoomToFit", "Ctrl+F"},
      {"DefaultViewAction", "View", "PspDefaultView", "Ctrl+Shift+D"},
      {"SetupObserverPositionAction", "View", "PspSetupObserverPosition", ""},
      // Rendering and display
      {"SwitchRenderModeAction", "Render", "PspSwitchRenderMode", ""},
      {"SwitchCameraStyleAction", "Render", "PspSwitchCameraStyle", ""},
      {"ShowModulesAction", "Modules", "PspShowModules", "", 0, false, true},
      {"ShowModulesStringsAction", "Modules", "PspShowModulesStrings", "", 0, false, true},
      {"ShowCardinalDirectionsAction", "ViewOptions", "PspShowCardinalDirections", "Ctrl+Shift+C", 0, true, true},
      {"ShowGridsAction", "ViewOptions", "PspShowGrids", "Ctrl+Shift+G", 0, true, true},
      {"ShowAxesAction", "ViewOptions", "PspShowAxes", "Ctrl+Shift+A", 0, true, true},
      {"ShowBackfacesAction", "ViewOptions", "PspShowBackfaces", "", 0, true, true},
      {"ShowSolarPathAction", "ViewOptions", "PspShowSolarPath", "", 0, false, true},
      {"EnableAntialiasingAction", "ViewOptions", "PspEnableAntialiasing", "", 0, true, true},
      {"EnableRealTimeShadowsAction", "ViewOptions", "PspEnableRealTimeShadows", "", 0, true, true},
      {"EnableCameraAnimationAction", "ViewOptions", "PspEnableCameraAnimation", "", 0, true, true},
      {"EnableHighlightingAction", "ViewOptions", "PspEnableHighlighting", "", 0, true, true},
      // Measures and referentials
      {"MeasureDistanceAction", "Measure", "PspMeasureDistance", "Ctrl+L", 1, true, true},
      {"MeasureAngleAction", "Measure", "PspMeasureAngle", "Ctrl+K", 1, true, true},
      {"GeoReferentialAction", "Referential", "PspGeoReferential", "", 0, false, true},
      {"BuildingReferentialAction", "Referential", "PspBuildingReferential", "", 0, false, true},
      // Tools
      {"EditZonesAction", "Tools", "PspEditZones", "", 5, false, true},
      {"ZoneSelectAllTablesAction", "Zones", "PspZoneSelectAllTables", ""},
      {"ZoneAddTableAction", "Zones", "PspZoneAddTable", "", 6, false, true},
      {"ZoneSlideRowAction", "Zones", "PspZoneSlideRow", "", 6, false, true},
      {"ZoneDrawRectAction", "Zones", "PspZoneDrawRect", ""},
      {"ZoneDrawLassoAction", "Zones", "PspZoneDrawLasso", ""},
      {"ZoneDrawPolyAction", "Zones", "PspZoneDrawPoly", ""},
      {"ZoneDrawRectMaskAction", "Zones", "PspZoneDrawRectMask", ""},
      {"ZoneDrawLassoMaskAction", "Zones", "PspZoneDrawLassoMask", ""},
      {"ZoneDrawPolyMaskAction", "Zones", "PspZoneDrawPolyMask", ""},
      {"EditGroundImageAction", "Tools", "PspEditGroundImage", "", 5, false, true},
      {"GroundImageApplyAction", "GroundImage", "PspGroundImageApply", "", 0, true, true},
      {"GroundImageHelpAction", "GroundImage", "PspGroundImageHelp", ""},
      {"EditGCRAction", "Tools", "PspEditGCR", "", 5, false, true, false},
      {"GCRGenerateAction", "GCR", "PspGCRGenerate", ""},
      {"GCRDrawPolyAction", "GCR", "PspGCRDrawPoly", ""},
      {"GCRDeletePolyAction", "GCR", "PspGCRDeletePoly", ""},
      {"GCRGenerateBifacialAction", "GCR", "PspGCRGenerateBifacial", ""},
      {"EditSunPositionAction", "Tools", "PspEditSunPosition", "F11"},
      {"SetSunPositionAction", "Tools", "PspSetSunPosition", ""},
      {"ShadingAnimationAction", "Tools", "PspShadingAnimation", "F12"},
      {"StartAnimationAction", "Animation", "PspStartAnimation", ""},
      {"ShowAnimationSaveBoxAction", "Animation", "PspShowAnimationSaveBox", ""},
      {"SaveAnimationAction", "Animation", "PspSaveAnimation", ""},
      {"CloseAnimationSaveBoxAction", "Animation", "PspCloseAnimationSaveBox", ""},
      {"EnableSFOptimAction", "Tools", "PspEnableSFOptim", "", 0, false, true},
      {"EnablePartialShadingsAction", "Tools", "PspEnablePartialShadings", "", 0, false, true},
      {"CheckSceneValidityAction", "Tools", "PspCheckSceneValidity", ""},
      {"IgnoreInterpenetrationAction", "Tools", "PspIgnoreInterpenetration", "", 0, false, true},
      {"PositionTablesAction", "Tools", "PspPositionTables", ""},
      {"PositionAndTiltTablesAction", "Tools", "PspPositionAndTiltTables", ""},
      {"EditThinObjectsAction", "Tools", "PspEditThinObjects", ""},
      {"EditOrientToolAction", "Tools", "PspEditOrientTool", ""},
      {"EditOrientationsAction", "Tools", "PspEditOrientations", "Ctrl+Shift+O"},
      {"EditPartialSystemToolAction", "Tools", "PspEditPartialSystemTool", ""},
      {"EditBacktrackingManagementAction", "Tools", "PspEditBacktrackingManagement", ""},
      // Help and the tool bars
      {"OpenHelpAction", "Help", "UiHelp", "F1"},
      {"OpenGroupsHelpAction", "Help", "PspOpenGroupsHelp", ""},
      {"MoreToolbarsAction", "Other", "ToolsMoreToolbars", ""},
  };
  return d;
}

}  // namespace

// Returns the same vector on every call, so references and pointers to its rows stay valid as long
// as the program runs normally. Callers only read it; the state that varies from window to window
// belongs in TOptionsLayout.
const std::vector<TEditorActionDef>& EditorActionDefs() {
  // A local static is built on the first call and not at program start, which spares other static
  // objects any dependence on initialisation order. The language also guarantees that it is built
  // once when several threads arrive together.
  static const std::vector<TEditorActionDef> defs = MakeActionDefs();
  return defs;
}

// The image file action alone gets a suffix; every other name, known or not, gives an empty text.
// Both results are string literals, so the returned view stays valid after the call.
std::string_view EditorActionCaptionSuffix(std::string_view aName) {
  return aName == "SaveToImageFileAction" ? " (BMP, JPG, PNG)" : "";
}

// Searches the table from the start for an exact, case-sensitive name: "UndoAction" is found,
// "Undo" gives null. The pointer leads into the shared table, so the caller must test it for null
// and must not delete it.
const TEditorActionDef* FindEditorAction(std::string_view aName) {
  const auto& defs = EditorActionDefs();
  const auto it = std::find_if(defs.begin(), defs.end(), [aName](const TEditorActionDef& d) { return d.Name == aName; });
  return it == defs.end() ? nullptr : &*it;
}

// Computes a layout from its arguments and the constant table alone and touches no window, so it
// can be called again whenever the options change. Visibility is settled first for every action,
// then copied to the enabling, and only the statements after that copy can make the two differ. A
// rule added for an action therefore belongs before the copy if it should also govern the
// enabling.
TOptionsLayout ApplyPerspectiveOptions(TPerspectiveOptions aOptions, bool aBuildingMenu, bool aSceneEdited,
                                       bool aBuildingReferential) {
  TOptionsLayout r;
  // Every action of the table gets an entry here, which the lookups below rely on. An action that
  // no rule below names keeps its table visibility: EditGCRAction stays hidden, and so ends up
  // disabled too. The enabling given here is provisional, since the copy from visibility replaces
  // it.
  for (const TEditorActionDef& d : EditorActionDefs()) r.Actions[std::string(d.Name)] = {d.DesignVisible, true, false};
  // Changes the visibility only and leaves the enabling alone. The name must be one of the
  // table's, because the result of the search is used without a test for the end of the map.
  auto show = [&r](std::string_view aName, bool aOn) { r.Actions.find(aName)->second.Visible = aOn; };
  // Most editing actions follow this one option, some alone and others combined with a second
  // condition.
  const bool main = aOptions.Has(poEnableMainMenu);
  // One option, one or a few actions.
  struct TOne {
    TPerspectiveOption Option;
    // The list does not own its strings' array; that array lives as long as the ones table because
    // the table is initialised directly with braces. Copying a TOne to somewhere that outlives the
    // table would leave its list pointing at nothing.
    std::initializer_list<std::string_view> Names;
  };
  // An option here decides alone for all its actions: poCopyPaste shows or hides copy and paste
  // together. Actions that need a second condition are handled after this table. That is why
  // poDrawObject lists six actions here while two more drawing actions follow below, and why
  // poEditGroundImage governs only the help action, the ground image tool itself following the
  // main menu.
  const TOne ones[] = {
      {poUndo, {"UndoAction"}},
      {poRedo, {"RedoAction"}},
      {poCopyPaste, {"CopyAction", "PasteAction"}},
      {poObjectSelection, {"SelectObjectAction"}},
      {poObjectRectangleSelection, {"RectangleObjectSelectionAction"}},
      {poObjectLassoSelection, {"LassoObjectSelectionAction"}},
      {poPanCamera, {"PanAction"}},
      {poRotateCamera, {"RotateCameraAction"}},
      {poNormalToFace, {"NormalToFaceViewAction"}},
      {poSunView, {"SunViewAction"}},
      {poPerspectiveView, {"PerspectiveViewAction"}},
      {poTopView, {"TopViewAction"}},
      {poFrontView, {"FrontViewAction"}},
      {poSideView, {"SideViewAction"}},
      {poZoomIn, {"ZoomInAction"}},
      {poZoomOut, {"ZoomOutAction"}},
      {poZoomRect, {"ZoomRectAction"}},
      {poZoomToFit, {"ZoomToFitAction"}},
      {poShowModules, {"ShowModulesAction"}},
      {poShowModulesStrings, {"ShowModulesStringsAction"}},
      {poGeographical, {"GeoReferentialAction"}},
      {poBuilding, {"BuildingReferentialAction"}},
      {poSwitchCameraStyle, {"SwitchCameraStyleAction"}},
      {poMeasureDistance, {"MeasureDistanceAction"}},
      {poMeasureAngle, {"MeasureAngleAction"}},
      {poMoveObject, {"MoveObjectAction"}},
      {poRotateObject, {"RotateObjectAction"}},
      {poRotateScene, {"RotateSceneAction"}},
      {poDeleteObject, {"DeleteObjectAction"}},
      {poZoneEdition, {"EditZonesAction", "ZoneSelectAllTablesAction", "ZoneAddTableAction", "ZoneSlideRowAction",
                       "ZoneDrawRectAction", "ZoneDrawLassoAction", "ZoneDrawPolyAction", "ZoneDrawRectMaskAction",
                       "ZoneDrawLassoMaskAction", "ZoneDrawPolyMaskAction"}},
      {poEditGroundImage, {"GroundImageHelpAction"}},
      {poDrawObject, {"DrawObjectsAction", "DrawTriangleAction", "DrawParallelepipedeAction", "DrawHouseAction",
                      "DrawTreeAction", "DrawCableAction"}},
      {poEditObject, {"EditObjectAction", "GroupedModifAction", "UngroupObjectAction"}},
      {poHelp, {"OpenHelpAction"}},
  };
  // Each action is set both ways, so a missing option hides an action that the table shows.
  // Without poUndo, UndoAction goes from its table value to hidden.
  for (const TOne& o : ones)
    for (std::string_view n : o.Names) show(n, aOptions.Has(o.Option));
  // A switch between two renderings makes sense only when both are allowed; with one of them the
  // action is hidden.
  show("SwitchRenderModeAction", aOptions.Has(poRealisticView) && aOptions.Has(poTechnicalView));
  // The extruded polygon and the table field need the main menu besides poDrawObject, so a window
  // with drawing but no main menu offers only the simpler shapes.
  show("DrawExtrudedPolygonAction", main && aOptions.Has(poDrawObject));
  show("DrawTableFieldAction", main && aOptions.Has(poDrawObject));
  // These actions are common to the full scene editor and the building editor, so either condition
  // is enough. With aBuildingMenu alone, NewSceneAction shows while ReadSceneAction, in the longer
  // list below, stays hidden.
  for (std::string_view n : {"NewSceneAction", "ReadBuildingAction", "ReadObjectsAction", "ExportObjectsAction",
                             "CreateElemObjectAction", "SetupObserverPositionAction", "DefaultViewAction"})
    show(n, main || aBuildingMenu);
  // Depends on the building menu alone: the main menu does not bring this action, unlike the other
  // building and object file actions.
  show("ExportBuildingAction", aBuildingMenu);
  // These follow the main menu with no other option able to bring them: a window without it hides
  // them all, whatever else its set contains.
  for (std::string_view n :
       {"ReadSceneAction", "Import3DFileAction", "ImportCSVGroundAction", "ImportHelios3DAction",
        "ImportGroundImageAction", "ExportSceneAction", "SaveToImageFileAction", "CopyImageToClipboardAction",
        "PrintAction", "CreateBuildingObjectAction", "CreateGroundObjectAction", "CreatePolyFieldAction",
        "CreateRectFieldAction", "CreateTableFieldAction", "CreateShedFieldAction", "CreateDomeFieldAction",
        "CreateSunShieldsFieldAction", "CreateTrackerFieldAction", "SelectSimilarFacesAction",
        "SelectAdjacentFacesAction", "SaveViewForReportAction", "LoadViewFromReportAction",
        "EnableAntialiasingAction", "EnableRealTimeShadowsAction", "EnableCameraAnimationAction",
        "ShowBackfacesAction", "EnableGroundObjectsSelectionAction", "EnableGroundImagesSelectionAction",
        "EnableHighlightingAction", "EditSunPositionAction", "StartAnimationAction", "ShowAnimationSaveBoxAction",
        "EnableSFOptimAction", "EnablePartialShadingsAction", "CheckSceneValidityAction",
        "IgnoreInterpenetrationAction", "PositionTablesAction", "PositionAndTiltTablesAction",
        "EditThinObjectsAction", "EditOrientToolAction", "EditPartialSystemToolAction",
        "EditBacktrackingManagementAction", "EditGroundImageAction"})
    show(n, main);
  // Both conditions are required here, so poTransformObject has no effect on these actions in a
  // window without the main menu.
  for (std::string_view n : {"TransformFacesToPVFieldsAction", "TransformPVFieldsToObjectsAction",
                             "TransformTableFieldsToShedFieldsAction", "TransformTableFieldsToSingleShedFieldAction",
                             "TransformToGroundObjectAction"})
    show(n, main && aOptions.Has(poTransformObject));
  // Here either condition is enough: the main menu always brings the three display actions, and
  // poViewOptions brings them to a window without it.
  for (std::string_view n : {"ShowCardinalDirectionsAction", "ShowGridsAction", "ShowAxesAction"})
    show(n, main || aOptions.Has(poViewOptions));
  // This value matters for the enabling, which is copied from it a few lines below. The visibility
  // itself is replaced near the end according to poShadingsAnimation.
  show("ShadingAnimationAction", main);
  show("StartAnimationAction", main);
  show("ShowAnimationSaveBoxAction", main);
  // Enabled exactly when visible; the later state rules narrow the enabling.
  for (auto& [name, s] : r.Actions) s.Enabled = s.Visible;
  // A reference into the result, so each assignment below fills the returned layout directly.
  TEditorPanels& p = r.Panels;
  p.MainMenu = main;
  // Read back from the action's state, so it has to come after the loop that sets
  // EditGroundImageAction. The panel thus follows the main menu and not poEditGroundImage.
  p.GroundImageCP = r.Actions.find("EditGroundImageAction")->second.Visible;
  // This flag does not limit the ones after it: the tabs and their contents are computed from
  // their own options even when the right panel is off.
  p.RightPanel = aOptions.Has(poShowRightPanel);
  p.TogglePanel = aOptions.Has(poAllowHideRightPanel);
  p.ObjectsCP = aOptions.Has(poRightPanelShowObjects);
  p.GroupsCP = aOptions.Has(poRightPanelShowGroups);
  // The tab exists as soon as one of its two contents does, so both must be set before this line.
  // With poRightPanelShowGroups alone, GroupsCP and ObjectsTab are true and ObjectsCP is false.
  p.ObjectsTab = p.ObjectsCP || p.GroupsCP;
  // One option out of the tools set is enough to bring the tab; HasAny is used where Has tests a
  // single option.
  p.ToolsTab = aOptions.HasAny(PerspectiveOptionsTools);
  // No option takes part here: the tab depends only on the two facts passed by the caller, and
  // both must hold.
  p.ReferentialTab = aSceneEdited && aBuildingReferential;
  p.SunPositionCP = aOptions.Has(poToolsSunPosition);
  // The zone actions follow poZoneEdition alone, but their panel also needs an edited scene. With
  // the option set and aSceneEdited false, the actions are visible and the panel is not.
  p.FieldZoneCP = aSceneEdited && aOptions.Has(poZoneEdition);
  // Must stay after the general copy, which would otherwise overwrite it with the action's
  // visibility. No rule here changes that visibility, so without the groups panel the help action
  // keeps its table visibility and is disabled.
  r.Actions.find("OpenGroupsHelpAction")->second.Enabled = p.GroupsCP;
  // These two keep the enabling of the step above: an animation offered without the main menu shows, disabled.
  show("RotateSceneAction", aOptions.Has(poRotateScene));
  // Only the visibility changes, so the enabling still tells whether the main menu is present.
  // With the main menu and without poShadingsAnimation, the action is hidden but its state stays
  // enabled.
  show("ShadingAnimationAction", aOptions.Has(poShadingsAnimation));
  // The sense is inverted: the option allows resizing, the flag forbids it, so an empty set gives
  // a fixed border.
  p.FixedBorder = !aOptions.Has(poAllowResize);
  p.OkCancelPanel = aOptions.Has(poShowOkCancelButtons);
  return r;
}

// Translates a creation action into the kind of object it makes. Each row of the table's Create
// category has an entry here, so a new creation action needs one too, or it will be taken for an
// action that creates nothing. The keys are views of string literals and can safely stay in a
// static map; the caller's own text is needed only during the call.
tObjPVType CreatedObjectKind(std::string_view aAction) {
  static const std::map<std::string_view, tObjPVType> kinds = {
      {"CreateElemObjectAction", pvShdElemObject},       {"CreateTableFieldAction", pvShdArrayTable},
      {"CreatePolyFieldAction", pvShdArrayPoly},         {"CreateRectFieldAction", pvShdArrayRect},
      {"CreateShedFieldAction", pvShdArrayShed},         {"CreateSunShieldsFieldAction", pvShdArraySunShield},
      {"CreateDomeFieldAction", pvShdArrayDome},         {"CreateTrackerFieldAction", pvShdArrayTracking},
      {"CreateBuildingObjectAction", pvShdBuilding},     {"CreateGroundObjectAction", pvShdGround},
      {"CreateBiFacialGroundAction", pvShdBifacialGround}};
  const auto it = kinds.find(aAction);
  // Names outside the map give pvNone, so a caller can pass the name of another action without
  // checking it first. DrawTableFieldAction, for instance, gives pvNone although it concerns table
  // fields, because only the Create actions are listed.
  return it != kinds.end() ? it->second : pvNone;
}

}  // namespace tarvik::ui
