#pragma once
// The ground polygons of a scene (the ground the installation occupies, against which the ground coverage ratio is
// counted), edited in the 3D view: one polygon editor per polygon, exactly one of them selected, the mouse events
// handed to them, and the commands of the ground occupation panel. Every change is told through OnChange.
//
// Editor i edits element i of the scene's GroundPoly by its index: inserting or removing polygons renumbers the
// editors, nothing keeps an address into the list.
#include <functional>
#include <memory>
#include <vector>

#include "shading/tools/polygon_edit_tool.h"

namespace tarvik {

class TShdScene;

class TGCRTool {
 public:
  TGCRTool(TShdScene* aScene, const TViewCamera* aCamera);

  // Editors made again from the scene's polygons; the first one selected.
  void Build();
  // A new empty polygon at the end of the scene's list, drawn point by point by its editor.
  void StartDraw();
  // Every editor pointed again at its element (after the list changed) and rebuilt.
  void UpdatePointers();
  void DeleteSelectedPoly();
  // The polygons replaced by the default footprint of the fields.
  void GenerateDefaultPoly();
  // The default footprint is made only when the new scene has no polygon.
  void SwitchScene(TShdScene* aScene);
  int GetSelectedPolyIndex() const;
  // The polygon of that index selected; an index of none (-1, or past the last) changes nothing.
  void SelectPoly(int aIndex);
  // No polygon selected, as after a deletion (an undo step that had none selected brings that back).
  void SelectNone();

  void OnMouseDown(const TToolMouse& aMouse, bool& bHandled, TToolFeedback& bFeedback);
  void OnMouseMove(const TToolMouse& aMouse, bool& bHandled, TToolFeedback& bFeedback);
  void OnMouseUp(const TToolMouse& aMouse, bool& bHandled, TToolFeedback& bFeedback);

  void BuildOverlay(std::vector<TToolOverlayShape>& bShapes) const {
    for (const auto& e : fPolys) e->BuildOverlay(bShapes);
  }
  const std::vector<std::unique_ptr<TGLPolygonEditTool>>& Polys() const { return fPolys; }
  TGLPolygonEditTool* SelectedPoly() const { return fSelected; }
  std::function<void(TGCRTool&)> OnChange;
  // A left press that no polygon took (the empty ground, away from every polygon and handle): the tool takes it
  // all the same (its polygon stays the one edited); the view then lets its objects go.
  std::function<void()> OnEmptyPress;

 private:
  TGLPolygonEditTool* NewEditor(int aIndex);
  void EndDraw(TGLPolygonEditTool& aEditor);
  void Changed();
  void DropPendingEditor();
  void SetSelected(TGLPolygonEditTool* aEditor);
  using TEditorCall = void (TGLPolygonEditTool::*)(const TToolMouse&, bool&, TToolFeedback&);
  void Dispatch(TEditorCall aCall, const TToolMouse& aMouse, bool& bHandled, TToolFeedback& bFeedback,
                bool aSelectOnHandled);

  TShdScene* fScene;
  const TViewCamera* fCamera;
  std::vector<std::unique_ptr<TGLPolygonEditTool>> fPolys;
  TGLPolygonEditTool* fSelected = nullptr;
  TGLPolygonEditTool* fDropAfterEvent = nullptr;
};

}  // namespace tarvik
