#pragma once
// What one opening of the 3D shading editor offers, without any widget: the options its caller passes (the whole
// scene editor, a property dialog of one object, the module layout's view), the editor's actions by name with their
// category, shortcut, exclusive group and caption, and the rules that turn the options into each action's and
// panel's visibility. The window only applies what these give.
#include <cstdint>
#include <initializer_list>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "base/objects/obj_pv_types.h"

namespace tarvik::ui {

// The features an opening may offer (bit n of the mask for ordinal n).
enum TPerspectiveOption : uint8_t {
  poNone, poUndo, poRedo, poCopyPaste, poObjectSelection, poObjectRectangleSelection, poObjectLassoSelection,
  poPanCamera, poRotateCamera, poNormalToFace, poSunView, poPerspectiveView, poTopView, poFrontView, poSideView,
  poZoomIn, poZoomOut, poZoomRect, poZoomToFit, poRealisticView, poTechnicalView, poShowModules,
  poShowModulesStrings, poGeographical, poBuilding, poSwitchCameraStyle, poMeasureDistance, poMeasureAngle,
  poMoveObject, poRotateObject, poRotateScene, poDeleteObject, poZoneEdition, poEditFieldStrings,
  poEditGroundImage, poDrawObject, poEditObject, poTransformObject, poShadingsAnimation, poViewOptions, poHelp,
  poEnableMainMenu, poShowOkCancelButtons, poAllowResize, poAllowFaceSelection, poUIPrefs, poAutoSave,
  poShowRightPanel, poAllowHideRightPanel, poRightPanelShowObjects, poRightPanelShowGroups, poToolsSunPosition,
  kPerspectiveOptionCount
};

class TPerspectiveOptions {
 public:
  constexpr TPerspectiveOptions() = default;
  constexpr TPerspectiveOptions(std::initializer_list<TPerspectiveOption> aList) {
    for (TPerspectiveOption o : aList) fBits |= Bit(o);
  }
  // Every option from aFirst to aLast (ordinals, both included).
  static constexpr TPerspectiveOptions Range(TPerspectiveOption aFirst, TPerspectiveOption aLast) {
    TPerspectiveOptions r;
    for (int o = aFirst; o <= aLast; ++o) r.fBits |= Bit(TPerspectiveOption(o));
    return r;
  }
  constexpr bool Has(TPerspectiveOption o) const { return (fBits & Bit(o)) != 0; }
  constexpr bool HasAny(TPerspectiveOptions aSet) const { return (fBits & aSet.fBits) != 0; }
  constexpr bool Empty() const { return fBits == 0; }
  constexpr TPerspectiveOptions Without(TPerspectiveOption o) const {
    TPerspectiveOptions r = *this;
    r.fBits &= ~Bit(o);
    return r;
  }
  constexpr TPerspectiveOptions operator|(TPerspectiveOptions b) const {
    TPerspectiveOptions r = *this;
    r.fBits |= b.fBits;
    return r;
  }
  constexpr bool operator==(const TPerspectiveOptions&) const = default;
  constexpr uint64_t Bits() const { return fBits; }

 private:
  static constexpr uint64_t Bit(TPerspectiveOption o) { return uint64_t{1} << o; }
  uint64_t fBits = 0;
};

inline constexpr TPerspectiveOptions PerspectiveOptionsUndoRedo{poUndo, poRedo};
inline constexpr TPerspectiveOptions PerspectiveOptionsSelection{poObjectSelection, poObjectRectangleSelection,
                                                                  poObjectLassoSelection};
inline constexpr TPerspectiveOptions PerspectiveOptionsCamera = TPerspectiveOptions::Range(poPanCamera, poSideView);
inline constexpr TPerspectiveOptions PerspectiveOptionsZoom{poZoomIn, poZoomOut, poZoomRect, poZoomToFit};
inline constexpr TPerspectiveOptions PerspectiveOptionsNavigation = PerspectiveOptionsCamera | PerspectiveOptionsZoom;
inline constexpr TPerspectiveOptions PerspectiveOptionsRendering{poRealisticView, poTechnicalView,
                                                                  poSwitchCameraStyle};
inline constexpr TPerspectiveOptions PerspectiveOptionsModules{poShowModules, poShowModulesStrings};
inline constexpr TPerspectiveOptions PerspectiveOptionsMeasures{poMeasureDistance, poMeasureAngle};
inline constexpr TPerspectiveOptions PerspectiveOptionsTools{poMoveObject, poRotateObject, poRotateScene,
                                                              poZoneEdition, poToolsSunPosition};
inline constexpr TPerspectiveOptions PerspectiveOptionsAll =
    TPerspectiveOptions::Range(poNone, TPerspectiveOption(kPerspectiveOptionCount - 1));

// The tool the left button works with (and the middle button's temporary one).
enum class tSelectedTool : uint8_t {
  stNoSelectedTool, stSweep, stSelect, stModifPos, stModifOrient, stRotate3DView, stRectangleSelection,
  stTransversalCut, stLassoSelection, stDrawShadingObject, stRectangleZoom, stFineZoom, stMeasureDistance,
  stMeasureAngle
};

// One action of the editor as its table defines it. Names end in "Action"; the caption is a text key.
struct TEditorActionDef {
  std::string_view Name;
  std::string_view Category;
  std::string_view Caption;
  std::string_view Shortcut;  // Qt's portable form ("Ctrl+Shift+G"); empty for none
  int Group = 0;              // actions of one group exclude each other (0: none)
  bool AutoCheck = false;     // checked when run
  bool Checkable = false;
  bool DesignVisible = true;  // visible before the options are applied
};
const std::vector<TEditorActionDef>& EditorActionDefs();
// The kind of object a create action makes (its property dialog is that kind's); pvNone for another action.
tObjPVType CreatedObjectKind(std::string_view aAction);
const TEditorActionDef* FindEditorAction(std::string_view aName);
// What follows the action's caption, the same in every language (" (BMP, JPG, PNG)"); empty for most.
std::string_view EditorActionCaptionSuffix(std::string_view aName);

struct TActionState {
  bool Visible = true;
  bool Enabled = true;
  bool Checked = false;
  bool operator==(const TActionState&) const = default;
};
using TActionStates = std::map<std::string, TActionState, std::less<>>;

// The panels whose showing the options decide.
struct TEditorPanels {
  bool ToolbarsPanel = true;
  bool RightPanel = true;
  bool TogglePanel = true;
  bool ObjectsCP = true, GroupsCP = true;
  bool ObjectsTab = true, ToolsTab = true, ReferentialTab = false;
  bool SunPositionCP = true, FieldZoneCP = true, GroundImageCP = false;
  bool OkCancelPanel = true;
  bool FixedBorder = false;
  bool MainMenu = true;
  bool operator==(const TEditorPanels&) const = default;
};

// What the options give: each action's visibility and enabling (enabled exactly when visible), and the panels.
// aBuildingMenu: the window's menu was the building object's before the options were applied; aSceneEdited: a
// whole scene (not one object); aBuildingReferential: the scene is shown in the building frame.
struct TOptionsLayout {
  TActionStates Actions;
  TEditorPanels Panels;
};
TOptionsLayout ApplyPerspectiveOptions(TPerspectiveOptions aOptions, bool aBuildingMenu, bool aSceneEdited,
                                       bool aBuildingReferential);

}  // namespace tarvik::ui
