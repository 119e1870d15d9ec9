#pragma once
// The zones of tables of a scene edited in the 3D view: a zone is selected by a click on it, drawn as a polygon, a
// rectangle or a free-hand lasso, its corners dragged, inserted on an edge and deleted (never below three), and a
// rectangle zone moved by its first corner, resized by its opposite corner and turned about its first corner.
//
// Handles: every corner of a polygon or lasso zone, corners 0 and 2 of a rectangle zone (as the zone's node shows
// them). Rectangle corners run 0, 1 along the rectangle's length, 2 opposite 0, 3.
//
// The tool holds one node per zone and per mask of the scene, the node of the table a click would add and the band
// of the row under the pointer; it draws them over the scene (never in a pick pass: its hits are geometric).
//
// In a tracking zone the rows run across the zone's azimuth (the trackers' axes along them): the pointer's handlers
// work with the azimuth turned a quarter towards the equator, the zone keeps its own, and the tables made are
// turned into trackers.
#include <functional>
#include <memory>
#include <vector>

#include "shading/tools/tool_input.h"
#include "shading/view/scene_nodes.h"

namespace tarvik {

class TShdObject;
class TShdScene;
class TShdZone;
class TGLShdScene;
class TGLFieldsZone;
class TShdTableField;

enum class TFieldZoneTool : uint8_t { fztNone, fztDrawNewZone, fztAddTable, fztSlideRow };

class TFieldsZoneTool {
 public:
  // aSceneNode (may be null): the scene's node, whose vertices a Ctrl-drag snaps to.
  TFieldsZoneTool(TShdScene* aScene, const TViewCamera* aCamera, const TGLShdScene* aSceneNode = nullptr);
  ~TFieldsZoneTool();
  TFieldsZoneTool(const TFieldsZoneTool&) = delete;
  TFieldsZoneTool& operator=(const TFieldsZoneTool&) = delete;

  // Selects the zone numbered aSelectedIndex (0: keeps the edited zone); stops a drawing under way.
  void SetupZones(int aSelectedIndex);
  void SwitchOmbrage(TShdScene* aScene);
  void SetEditedZone(TShdZone* aZone);
  void ClearEditedZone() { SetEditedZone(nullptr); }
  void SetSubTool(TFieldZoneTool aTool);
  // The editor made the zone (a rectangle zone with its first corner) and selected it.
  void StartDraw();
  void StopDraw();
  // Ends a polygon or lasso drawing: the floating corner goes; a zone of fewer than 3 corners is deleted.
  void CancelDraw();
  // The zones' nodes dropped, no zone edited, no drawing, drag or turn under way (the zones stay in the scene).
  void Clear();

  void OnMouseDown(const TToolMouse& aMouse, bool& bHandled, TToolFeedback& bFeedback);
  void OnMouseMove(const TToolMouse& aMouse, bool& bHandled, TToolFeedback& bFeedback);
  void OnMouseUp(const TToolMouse& aMouse, bool& bHandled, TToolFeedback& bFeedback);

  // The insertion handle over the view.
  void BuildOverlay(std::vector<TToolOverlayShape>& bShapes) const;
  // The zones' and masks' nodes, the table preview and the row band, in the scene frame.
  void CollectDrawLists(const TNodeRenderInfo& aInfo, std::vector<TNodeDrawList>& bLists) const;
  // The node of each zone, then of each mask, of the scene (rebuilt by SetupZones).
  std::vector<TGLFieldsZone*> ZoneNodes() const;
  TGLFieldsZone* EditedGLZone() const;
  // The row band's corners in the scene while shown (empty when hidden).
  std::vector<TVector3f> RowBand() const;

  TShdZone* EditedZone() const { return fEditedZone; }
  bool Drawing() const { return fDrawing; }
  bool DraggingPoint() const { return fDraggingPoint; }
  bool Rotating() const { return fRotating; }
  bool DraggingRow() const { return fDraggingRow; }
  int SelectedRow() const { return fSelectedRow; }
  // The slid row's displacement so far, along the row, in the scene.
  TVector3f RowMoveVector() const { return fRowMoveVector; }
  TFieldZoneTool SubTool() const { return fSubTool; }
  int NewVertexPos() const { return fNewVertexPos; }
  TVector3f NewVertex() const { return fNewVertex; }
  // The corners of the edited zone that carry a handle, in handle order.
  std::vector<int> HandleCorners() const;

  using TListener = std::function<void(TFieldsZoneTool&)>;
  std::vector<TListener> OnVertexAdded, OnVertexDeleted, OnVertexMoved, OnZoneSelected, OnZoneAdded, OnZoneDeleted,
      OnZoneRotated, OnTableAdded, OnTableDeleted, OnRowMoveStart, OnRowMoved;
  // Deletes a table of the edited zone at a right click of the table sub-tool, in place of the tool's own deletion:
  // an editor with an undo history deletes it there so that the deletion is recorded while the table still exists.
  // Unset, the tool takes the table out of the scene itself.
  std::function<void(TShdObject&)> DeleteTable;
  // The table a left click would add in the table sub-tool (null when the pointer is on no free place).
  const TShdTableField* NewTable() const { return fNewTable.get(); }
  static constexpr int kHandleSize = 12;

 private:
  static void Notify(std::vector<TListener>& aList, TFieldsZoneTool& aTool);
  bool PickGroundPoint(const TToolMouse& aMouse, TVector3f& bPoint) const;
  // The handle under the pointer (its position in HandleCorners), -1 for none.
  int HandleAt(int aX, int aY) const;
  TShdZone* ZoneAt(const TToolMouse& aMouse) const;
  // The table of the edited zone under the pointer, or null.
  TShdObject* ZoneTableAt(const TToolMouse& aMouse) const;
  // The table a click would add at the pointer, on a free column of the row under it.
  void PreviewTable(const TToolMouse& aMouse);
  void AddPreviewedTable();
  // The edited zone's table made from its sample at (aX, aY) of the zone's frame (aLongShed > 0: that length).
  std::unique_ptr<TShdTableField> MakeZoneTable(double aX, double aY, double aLongShed,
                                                const std::vector<const TShdObject*>& aExcluded) const;
  // The ground point under the pointer in the zone's frame (rows along x).
  bool ZoneFramePoint(const TToolMouse& aMouse, TVector3f& bPoint) const;
  int RowAt(TVector3f aZonePoint) const;
  double ColumnPitch() const;
  // The selected row moved by fRowMoveVector along itself, its tables set again in their places.
  void SlideRow();
  // The row's tables shown moved by fRowMoveVector; tables of the zone lying within its first half pitch that no
  // column holds join it first.
  void PreviewRowSlide();
  // The row's tables drawn where they stand again (a slide left without being applied).
  void RestoreRowNodes();
  // The table of the zone turned into a tracker in a tracking zone (the table itself when that fails).
  std::unique_ptr<TShdTableField> ToZoneTracker(std::unique_ptr<TShdTableField> aTable) const;
  int SgnLat() const;
  void ClearPreview();
  void DragCorner(const TToolMouse& aMouse, TToolFeedback& bFeedback);
  void Rotate(const TToolMouse& aMouse, TToolFeedback& bFeedback);
  void DrawTo(const TToolMouse& aMouse, TToolFeedback& bFeedback);
  void Hover(const TToolMouse& aMouse, bool& bHandled, TToolFeedback& bFeedback);

  TShdScene* fScene;
  const TViewCamera* fCamera;
  const TGLShdScene* fSceneNode;
  TShdZone* fEditedZone = nullptr;
  // The edited zone's deletion reaches the tool through this; a new zone or the tool's end makes it inert.
  std::shared_ptr<TFieldsZoneTool*> fZoneToken;
  bool fDrawing = false;
  bool fDraggingPoint = false;
  bool fRotating = false;
  int fDraggedCorner = -1;
  TVector3f fNewVertex{};
  int fNewVertexPos = -1;
  TFieldZoneTool fSubTool = TFieldZoneTool::fztNone;
  // The zones' nodes as its children; a zone deleted takes its node away.
  TGLShdObject fZonesContainer{nullptr, nullptr};
  // Declared before its node, which goes first.
  std::unique_ptr<TShdTableField> fNewTable;
  std::unique_ptr<TGLShdObject> fNewTableDrawer;
  std::vector<TVector3f> fRowBand;  // the hovered row's band in the scene, empty when none
  bool fDraggingRow = false;
  int fSelectedRow = -1;
  TVector3f fRowStartDragVertex{}, fRowMoveVector{};
  int fNewTableRow = -1, fNewTableCol = 0;
};

}  // namespace tarvik
