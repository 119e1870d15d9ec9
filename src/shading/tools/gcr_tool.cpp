/*
 * Keeps one polygon editor for each ground polygon of the scene: position i of fPolys edits
 * element i of GroundPoly, so the two lists grow and shrink together and UpdatePointers then
 * renumbers the editors. Mouse events go to the selected editor first, then to the others until
 * one takes the event. An editor's changes come back through its callbacks to Changed and on to
 * OnChange. A drawing ended too early is only noted in fDropAfterEvent while its editor is still
 * running, and removed once the press has been dispatched.
 */
#include "shading/tools/gcr_tool.h"

#include <algorithm>

#include "shading/scene/shd_scene.h"

namespace tarvik {

TGCRTool::TGCRTool(TShdScene* aScene, const TViewCamera* aCamera) : fScene(aScene), fCamera(aCamera) {}

TGLPolygonEditTool* TGCRTool::NewEditor(int aIndex) {
  auto e = std::make_unique<TGLPolygonEditTool>(&fScene->GroundPoly, aIndex, fCamera);
  auto changed = [this](int) { Changed(); };
  e->OnVertexMoved = changed;
  e->OnVertexAdded = changed;
  e->OnVertexDeleted = changed;
  fPolys.push_back(std::move(e));
  return fPolys.back().get();
}

void TGCRTool::Changed() {
  if (OnChange) OnChange(*this);
}

void TGCRTool::SetSelected(TGLPolygonEditTool* aEditor) {
  if (fSelected != nullptr && fSelected != aEditor) fSelected->Selected = false;
  fSelected = aEditor;
  if (fSelected != nullptr) fSelected->Selected = true;
}

void TGCRTool::Build() {
  fPolys.clear();
  // The clear above destroyed the editor fSelected pointed to, and SetSelected writes to the
  // former selection's flag, so the pointer has to be null before the next selection.
  fSelected = nullptr;
  for (size_t i = 0; i < fScene->GroundPoly.size(); ++i) NewEditor(static_cast<int>(i));
  if (!fPolys.empty()) SetSelected(fPolys.front().get());
}

void TGCRTool::UpdatePointers() {
  for (size_t i = 0; i < fPolys.size(); ++i) {
    // With polygons 0 to 3 and number 1 erased, the editors of 2 and 3 now stand at 1 and 2 and
    // take those indices.
    fPolys[i]->SetIndex(static_cast<int>(i));
    fPolys[i]->Build();
  }
}

void TGCRTool::StartDraw() {
  fScene->GroundPoly.emplace_back();
  TGLPolygonEditTool* e = NewEditor(static_cast<int>(fScene->GroundPoly.size()) - 1);
  e->OnEndDraw = [this](TGLPolygonEditTool& ed) { EndDraw(ed); };
  UpdatePointers();
  SetSelected(e);
  e->StartDraw();
}

void TGCRTool::EndDraw(TGLPolygonEditTool& aEditor) {
  if (&aEditor == fSelected && !aEditor.Drawing() && aEditor.Poly().size() < 3) {
    // A polygon of fewer than three points encloses no ground: it is dropped, as if never drawn, once the editor
    // that tells it has returned.
    fSelected->Selected = false;
    fSelected = nullptr;
    fDropAfterEvent = &aEditor;
    return;
  }
  Changed();
}

void TGCRTool::DeleteSelectedPoly() {
  // Looked up while fSelected still names the editor; with none selected it is -1, and nothing is
  // erased or told.
  const int i = GetSelectedPolyIndex();
  fSelected = nullptr;
  if (i < 0) return;
  fScene->GroundPoly.erase(fScene->GroundPoly.begin() + i);
  fPolys.erase(fPolys.begin() + i);
  UpdatePointers();
  Changed();
}

void TGCRTool::GenerateDefaultPoly() {
  fScene->GroundPoly.clear();
  fScene->CalculateGroundProjection();
  Build();
  Changed();
  // The fields' footprint, not a ground of the user's.
  fScene->GroundPolyDrawn = false;
}

void TGCRTool::SwitchScene(TShdScene* aScene) {
  fScene = aScene;
  fScene->CalculateGroundProjection();
  // The editors were given the address of the former scene's GroundPoly, so new ones are made on
  // the new scene's list.
  Build();
}

int TGCRTool::GetSelectedPolyIndex() const {
  for (size_t i = 0; i < fPolys.size(); ++i)
    if (fPolys[i].get() == fSelected) return static_cast<int>(i);
  return -1;
}

void TGCRTool::SelectPoly(int aIndex) {
  if (aIndex < 0 || aIndex >= static_cast<int>(fPolys.size())) return;
  SetSelected(fPolys[static_cast<size_t>(aIndex)].get());
}

void TGCRTool::SelectNone() { SetSelected(nullptr); }

void TGCRTool::Dispatch(TEditorCall aCall, const TToolMouse& aMouse, bool& bHandled, TToolFeedback& bFeedback,
                        bool aSelectOnHandled) {
  // The selected editor first; every other one only while the event is not yet taken.
  TGLPolygonEditTool* selected = fSelected;
  // Called through the local copy, since EndDraw can clear fSelected during this call; comparing
  // with the copy below keeps the same editor from getting the event twice.
  if (selected != nullptr) (selected->*aCall)(aMouse, bHandled, bFeedback);
  for (size_t i = 0; i < fPolys.size(); ++i) {
    TGLPolygonEditTool* e = fPolys[i].get();
    if (e == selected || bHandled) continue;
    (e->*aCall)(aMouse, bHandled, bFeedback);
    if (aSelectOnHandled && bHandled && e->Selected) SetSelected(e);
  }
}

void TGCRTool::DropPendingEditor() {
  TGLPolygonEditTool* e = fDropAfterEvent;
  fDropAfterEvent = nullptr;
  if (e == nullptr) return;
  // Read before the erasures, because the one from fPolys destroys the editor; the same index
  // serves both lists.
  const int i = e->Index();
  fScene->GroundPoly.erase(fScene->GroundPoly.begin() + i);
  fPolys.erase(fPolys.begin() + i);
  UpdatePointers();
}

void TGCRTool::OnMouseDown(const TToolMouse& aMouse, bool& bHandled, TToolFeedback& bFeedback) {
  Dispatch(&TGLPolygonEditTool::OnMouseDown, aMouse, bHandled, bFeedback, true);
  DropPendingEditor();
  const bool drawing = fSelected != nullptr && fSelected->Drawing();
  // Asked before bHandled is overwritten below, while it still tells whether an editor took the
  // press.
  if (!bHandled && !drawing && aMouse.Button == TToolMouseButton::mbLeft && OnEmptyPress) OnEmptyPress();
  // Every left press in the view belongs to this tool while it works; a right press goes on.
  bHandled = aMouse.Button == TToolMouseButton::mbLeft;
}

void TGCRTool::OnMouseMove(const TToolMouse& aMouse, bool& bHandled, TToolFeedback& bFeedback) {
  Dispatch(&TGLPolygonEditTool::OnMouseMove, aMouse, bHandled, bFeedback, false);
}

void TGCRTool::OnMouseUp(const TToolMouse& aMouse, bool& bHandled, TToolFeedback& bFeedback) {
  Dispatch(&TGLPolygonEditTool::OnMouseUp, aMouse, bHandled, bFeedback, false);
  bHandled = aMouse.Button == TToolMouseButton::mbLeft || aMouse.Button == TToolMouseButton::mbRight;
}

}  // namespace tarvik
