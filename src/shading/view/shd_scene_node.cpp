/*
 * Keeps the root of the display tree for either a whole shading scene or a single object, together
 * with the selection and highlighting in that view. The two Build overloads that take a source
 * discard the nodes and create new ones through AddShadingObject, and CollectDrawLists later walks
 * the tree to gather what is drawn. Object selection lives here as an ordered list of nodes, while
 * face selection is a flag on the faces themselves, reached by WalkFaces. Nodes report their
 * destruction through NodeGone, so the lists hold no dead pointers. A dome pair is two nodes that
 * are usually selected and highlighted together, and a building part stands for its building.
 */
#include <algorithm>
#include <cmath>
#include <limits>

#include "shading/building/building_object.h"
#include "shading/fields/dome_field.h"
#include "shading/ground/ground_image.h"
#include "shading/objects/face.h"
#include "shading/objects/shd_field.h"
#include "shading/objects/shd_object.h"
#include "shading/scene/shd_scene.h"
#include "shading/view/scene_nodes.h"

namespace tarvik {

// The base class is given no scene because this node is the scene; fScene is then pointed at
// itself so that ParentScene and the children find it.
TGLShdScene::TGLShdScene() : TGLShdObject(nullptr, nullptr) {
  fScene = this;
  // The scene node itself is never picked.
  UnregisterPickObject(this, 0);
}

// The order matters. The scene's back pointer and the animation handler go first, so that neither
// can reach a half-destroyed view. The children must go here rather than in the base destructor,
// because each one calls NodeGone, which needs the selection list still alive.
TGLShdScene::~TGLShdScene() {
  LeaveSceneView();
  FollowAnimationOf(nullptr);
  fSelectedObjects.clear();
  fHighlightedObject = nullptr;
  DeleteChildren();
}

// Called from a node's destructor, so the address is compared and not followed.
void TGLShdScene::NodeGone(TGLShdObject* aNode) {
  fSelectedObjects.erase(std::remove(fSelectedObjects.begin(), fSelectedObjects.end(), aNode), fSelectedObjects.end());
  if (fHighlightedObject == aNode) fHighlightedObject = nullptr;
}

// Rebuilds the existing top-level nodes in place, so the selection list stays valid, unlike the
// overloads that take a scene or an object.
void TGLShdScene::Build() {
  for (auto& c : fChildren) c->Build();
  StructureChanged();
}

// The handler is rebuilt from the same object and method so that it matches the one added earlier.
// Removing before adding keeps a repeated call for the same scene from refreshing twice per step.
// The previously followed scene must still exist.
void TGLShdScene::FollowAnimationOf(TShdScene* aScene) {
  const TProgressEvent handler(this, &TGLShdScene::OnAnimationStep);
  if (fAnimationScene != nullptr) RemoveProgressHandler(&fAnimationScene->OnAnimationStep, handler);
  fAnimationScene = aScene;
  if (aScene != nullptr) AddProgressHandler(aScene->OnAnimationStep, handler);
}

TProgressState TGLShdScene::OnAnimationStep(double /*aProgressFraction*/, const std::string& /*aMessage*/) {
  // The animation may run on a worker: the view then makes the refresh on its own thread.
  if (AnimationStepShown)
    AnimationStepShown();
  else
    ForceDisplayRefresh();
  return prsContinue;
}

// Another view may have registered itself with the scene since, and its registration must be left
// alone.
void TGLShdScene::LeaveSceneView() {
  if (fParentOmbrage != nullptr && fParentOmbrage->fSceneObjects == this) fParentOmbrage->fSceneObjects = nullptr;
}

void TGLShdScene::SceneGone(TShdScene& aScene) {
  // The cast picks the overload, since a bare nullptr would fit both the scene and the object
  // version. The scene must still be usable here, because the rebuild takes this view's pointer
  // and handler off it.
  if (fParentOmbrage == &aScene) Build(static_cast<TShdScene*>(nullptr));
}

void TGLShdScene::Build(TShdScene* aScene) {
  // Has to precede the assignment below, as LeaveSceneView works on the scene still stored in
  // fParentOmbrage.
  if (aScene != fParentOmbrage) LeaveSceneView();
  fParentOmbrage = aScene;
  // The scene asks the view it is shown in last for its selection.
  if (aScene != nullptr && FollowObjects) aScene->fSceneObjects = this;
  // Every step of a sun animation of the scene refreshes the display.
  FollowAnimationOf(aScene);
  ClearObjectsSelection();
  DeleteChildren();
  if (aScene != nullptr) {
    // Ground images first, under every other object.
    for (const auto& o : aScene->Objects())
      if (o && dynamic_cast<TShdGroundImage*>(o.get()) != nullptr) AddShadingObject(o.get());
    for (const auto& o : aScene->Objects())
      if (o && dynamic_cast<TShdGroundImage*>(o.get()) == nullptr) AddShadingObject(o.get());
  }
  StructureChanged();
}

// Shows one object alone. The selection is cleared while the previous source is still set, so that
// WalkFaces reaches the faces shown until now. A building's parts are added directly under the
// scene, which lets them be selected one by one instead of as the whole building.
void TGLShdScene::Build(TShdObject* aObject) {
  ClearObjectsSelection();
  DeleteChildren();
  LeaveSceneView();
  fParentOmbrage = nullptr;
  FollowAnimationOf(nullptr);
  fParentObject = aObject;
  if (aObject != nullptr) {
    if (auto* b = dynamic_cast<TShdBuildingObject*>(aObject)) {
      for (int k = 1; k <= b->NSousObjets(); ++k)
        if (TShdObject* part = b->ObjetElem(k)) AddShadingObject(part);
    } else {
      AddShadingObject(aObject);
      if (auto* dome = dynamic_cast<TShdDomeField*>(aObject))
        if (TShdDomeField* pair = dome->GetPairField()) AddShadingObject(pair);
    }
  }
  StructureChanged();
}

// The nodes are destroyed by the rebuild, so the selection is remembered by object and looked up
// again afterwards; objects without a node are dropped silently. The order is kept, and the second
// field of a dome pair, already added with the first, is not added twice. Selected faces are not
// restored.
void TGLShdScene::Rebuild() {
  std::vector<const TShdObject*> kept;
  for (const TGLShdObject* n : fSelectedObjects) kept.push_back(n->ParentObject());
  if (fParentOmbrage != nullptr)
    Build(fParentOmbrage);
  else if (fParentObject != nullptr)
    Build(fParentObject);
  fSelectedObjects.clear();
  for (const TShdObject* o : kept) SelectObject(o, ssShift);
}

TGLShdObject* TGLShdScene::AddShadingObject(TShdObject* aObject) {
  std::unique_ptr<TGLShdObject> node;
  switch (NodeClassOf(aObject->ObjPVType)) {
    case TShdNodeClass::ncGround:
      node = std::make_unique<TGLGroundObject>(this, aObject);
      break;
    case TShdNodeClass::ncGroundImage:
      node = std::make_unique<TGLGroundImage>(this, aObject);
      break;
    case TShdNodeClass::ncGeneric:
      node = std::make_unique<TGLGenericObject>(this, aObject);
      break;
    default:
      node = std::make_unique<TGLShdObject>(this, aObject);
  }
  // The node joins the tree before it is built, so it has its parent's state by then. Ground
  // images are kept out of the shadow volume.
  TGLShdObject* n = AddChild(std::move(node));
  n->Build();
  if (ShadowVolume() != nullptr && dynamic_cast<TGLGroundImage*>(n) == nullptr) n->AddAsCasterTo(ShadowVolume());
  StructureChanged();
  return n;
}

void TGLShdScene::BuildList(const TNodeRenderInfo& /*aInfo*/, TNodeDrawList& bList) const { bList.Node = this; }

// Goes depth first, a node before its children, in list order, so ground images added first are
// also listed first. Children are visited even when the node itself has no batches.
void TGLShdScene::CollectFrom(const TGLShdObject& aNode, const TNodeRenderInfo& aInfo,
                              std::vector<TNodeDrawList>& bLists) const {
  for (const auto& c : aNode.Children()) {
    TNodeDrawList l;
    c->BuildList(aInfo, l);
    if (!l.Batches.empty()) bLists.push_back(std::move(l));
    CollectFrom(*c, aInfo, bLists);
  }
}

void TGLShdScene::CollectDrawLists(const TNodeRenderInfo& aInfo, std::vector<TNodeDrawList>& bLists) const {
  CollectFrom(*this, aInfo, bLists);
}

bool TGLShdScene::PickVertex(TVector3f aRayStart, TVector3f aRayVector, double aMaxDist, TVector3f& bPicked,
                             double& bDistance) const {
  // The scene's own search skips the objects it marks not pickable (the object being drawn among them), so the
  // tools never snap onto what they are drawing.
  if (fParentOmbrage != nullptr) return fParentOmbrage->PickVertex(aRayStart, aRayVector, aMaxDist, &bPicked, &bDistance);
  if (fParentObject != nullptr) return fParentObject->PickVertex(aRayStart, aRayVector, aMaxDist, bPicked, bDistance);
  return false;
}

// A part under a building's node is replaced by that node. When the building is shown alone, the
// parts hang directly under the scene and are returned unchanged.
TGLShdObject* TGLShdScene::SubstituteBuilding(TGLShdObject* aObj) const {
  TGLShdObject* p = aObj->ParentNode();
  if (p != nullptr && p != this && dynamic_cast<TShdBuildingObject*>(p->ParentObject()) != nullptr) return p;
  return aObj;
}

// Gives null for anything but a dome field, for a dome without a pair, and for a pair that has no
// node directly under the scene.
TGLShdObject* TGLShdScene::DomePairNode(const TGLShdObject* aObj) const {
  auto* dome = dynamic_cast<TShdDomeField*>(aObj->ParentObject());
  if (dome == nullptr) return nullptr;
  TShdDomeField* pair = dome->GetPairField();
  return pair != nullptr ? GetObjFromParent(pair) : nullptr;
}

void TGLShdScene::ClearObjectsSelection() {
  ClearFacesSelection();
  for (TGLShdObject* n : fSelectedObjects) n->Deselect();
  fSelectedObjects.clear();
}

void TGLShdScene::SelectAll() {
  ClearObjectsSelection();
  for (auto& c : fChildren) SelectObject(c.get(), ssShift);
}

// Without Shift or Ctrl the object replaces the selection, Shift adds it and Ctrl takes it out;
// Ctrl does not add. Starting from A, a plain call with B leaves B, Shift with C gives B, C, and
// Ctrl with B leaves C. The first entry is the lead, shown in a different colour, so the order of
// the list matters.
void TGLShdScene::SelectObject(TGLShdObject* aObj, TShiftState aShift) {
  if (aObj == nullptr) return;
  if ((aShift & (ssShift | ssCtrl)) == 0) ClearObjectsSelection();
  aObj = SubstituteBuilding(aObj);
  auto& sel = fSelectedObjects;
  const bool in = std::find(sel.begin(), sel.end(), aObj) != sel.end();
  if (!in && (aShift & ssCtrl) == 0) {
    sel.push_back(aObj);
    aObj->Select();
    if (EnableDomePairSelection)
      if (TGLShdObject* pair = DomePairNode(aObj)) {
        auto* dome = static_cast<TShdDomeField*>(aObj->ParentObject());
        if (dome->IsMainField()) {
          sel.push_back(pair);
        } else {
          // The main field of a pair always comes first.
          sel.erase(std::remove(sel.begin(), sel.end(), aObj), sel.end());
          sel.push_back(pair);
          sel.push_back(aObj);
        }
        pair->Select();
      }
  } else if ((aShift & ssCtrl) != 0) {
    sel.erase(std::remove(sel.begin(), sel.end(), aObj), sel.end());
    aObj->Deselect();
    if (EnableDomePairSelection)
      if (TGLShdObject* pair = DomePairNode(aObj)) {
        sel.erase(std::remove(sel.begin(), sel.end(), pair), sel.end());
        pair->Deselect();
      }
  }
}

void TGLShdScene::SelectObject(const TShdObject* aObj, TShiftState aShift) {
  if (TGLShdObject* n = GetObjFromParent(aObj)) SelectObject(n, aShift);
}

bool TGLShdScene::IsObjectSelected(const TGLShdObject* aObj) const {
  return std::find(fSelectedObjects.begin(), fSelectedObjects.end(), aObj) != fSelectedObjects.end();
}

bool TGLShdScene::IsObjectSelected(const TShdObject* aObj) const {
  const TGLShdObject* n = GetObjFromParent(aObj);
  return n != nullptr && IsObjectSelected(n);
}

// One selected dome takes two entries in the list, which is why the size must be 2.
bool TGLShdScene::IsSingleDomeSelected() const {
  if (fSelectedObjects.size() != 2) return false;
  auto* a = dynamic_cast<TShdDomeField*>(fSelectedObjects[0]->ParentObject());
  auto* b = dynamic_cast<TShdDomeField*>(fSelectedObjects[1]->ParentObject());
  return a != nullptr && b != nullptr && a->GetPairField() == b;
}

int TGLShdScene::NSelectedFields() const {
  return static_cast<int>(std::count_if(fSelectedObjects.begin(), fSelectedObjects.end(), [](const TGLShdObject* n) {
    return dynamic_cast<const TShdField*>(n->ParentObject()) != nullptr;
  }));
}

// Compares the exact type, so fields of classes derived from TShdTableField are not counted.
int TGLShdScene::NSelectedTableFields() const {
  return static_cast<int>(std::count_if(fSelectedObjects.begin(), fSelectedObjects.end(), [](const TGLShdObject* n) {
    return n->ParentObject() != nullptr && typeid(*n->ParentObject()) == typeid(TShdTableField);
  }));
}

int TGLShdScene::NSelectedTables() const {
  int s = 0;
  for (const TGLShdObject* n : fSelectedObjects)
    if (auto* f = dynamic_cast<const TShdField*>(n->ParentObject())) s += f->NTablesInArray;
  return s;
}

// Adds one per field of the four listed kinds, not per table: two such fields of 20 tables give 2
// here and 40 in NSelectedTables.
int TGLShdScene::NSelectedFixedTables() const {
  int s = 0;
  for (const TGLShdObject* n : fSelectedObjects)
    if (auto* f = dynamic_cast<const TShdField*>(n->ParentObject())) {
      const tObjPVType k = f->ObjPVType;
      if (k == pvShdArrayTable || k == pvShdArrayRect || k == pvShdArrayShed || k == pvShdArrayDome) ++s;
    }
  return s;
}

void TGLShdScene::ClearObjectHighlighting() {
  if (fHighlightedObject == nullptr) return;
  if (TGLShdObject* pair = DomePairNode(fHighlightedObject)) pair->Unhighlight();
  fHighlightedObject->Unhighlight();
  fHighlightedObject = nullptr;
}

// The previous highlight is cleared first, even for a null argument, so passing null simply
// switches it off.
void TGLShdScene::HighlightObject(TGLShdObject* aObj) {
  ClearObjectHighlighting();
  if (aObj == nullptr) return;
  aObj = SubstituteBuilding(aObj);
  fHighlightedObject = aObj;
  aObj->Highlight();
  if (TGLShdObject* pair = DomePairNode(aObj)) pair->Highlight();
}

void TGLShdScene::HighlightObject(const TShdObject* aObj) {
  if (TGLShdObject* n = GetObjFromParent(aObj)) n->Highlight();
}

// Visits the faces of the objects, not of the nodes, and hands over the object that owns each
// face. For a building this covers its own faces and then those of its parts, one level down. Null
// objects, parts and faces are skipped.
template <class F>
void TGLShdScene::WalkFaces(F&& aVisit) const {
  auto walkObject = [&aVisit](TShdObject& o) {
    for (const auto& f : o.Faces())
      if (f) aVisit(o, *f);
    if (auto* b = dynamic_cast<TShdBuildingObject*>(&o))
      for (int k = 1; k <= b->NSousObjets(); ++k)
        if (TShdObject* part = b->ObjetElem(k))
          for (const auto& f : part->Faces())
            if (f) aVisit(*part, *f);
  };
  if (fParentOmbrage != nullptr) {
    for (const auto& o : fParentOmbrage->Objects())
      if (o) walkObject(*o);
  } else if (fParentObject != nullptr) {
    walkObject(*fParentObject);
  }
}

void TGLShdScene::ClearFacesSelection() {
  std::vector<TShdObject*> changed;
  WalkFaces([&changed](TShdObject& o, TFace& f) {
    if (!f.IsSelected) return;
    f.IsSelected = false;
    if (std::find(changed.begin(), changed.end(), &o) == changed.end()) changed.push_back(&o);
  });
  // Objects are told after the walk, and once each however many faces changed. Doing it inside the
  // walk would run their handlers while the face lists are being iterated.
  for (TShdObject* o : changed) o->StructureChanged();
}

std::vector<PFace> TGLShdScene::SelectedFaces() const {
  std::vector<PFace> r;
  WalkFaces([&r](TShdObject&, TFace& f) {
    if (f.IsSelected) r.push_back(&f);
  });
  return r;
}

PFace TGLShdScene::FirstSelectedFace() const {
  const std::vector<PFace> f = SelectedFaces();
  return f.empty() ? nullptr : f.front();
}

// Without Shift the other faces are deselected first. Ctrl then deselects this face too, Shift
// toggles it, and otherwise it becomes selected. Alt widens a new selection to the flat region
// around the face.
void TGLShdScene::SelectFace(PFace aFace, TShiftState aShift) {
  if (aFace == nullptr) return;
  if ((aShift & ssShift) == 0)
    for (PFace f : SelectedFaces()) {
      f->IsSelected = false;
      if (TGLShdObject* n = GetObjFromParent(f->Parent)) n->StructureChanged();
    }
  if ((aShift & ssCtrl) != 0) {
    aFace->IsSelected = false;
  } else if ((aShift & ssShift) != 0 && aFace->IsSelected) {
    aFace->IsSelected = false;
  } else {
    aFace->IsSelected = true;
    if ((aShift & ssAlt) != 0 && aFace->Parent != nullptr) {
      // The flat region around the face: faces of the same object with the same normal that share an edge with
      // one already in it, pass after pass until none joins.
      std::vector<TFace*> region{aFace};
      // The size is fixed at the start of a pass, so faces found in it are examined in the next.
      // If B touches A and C touches only B, the first pass from A adds B, the second adds C and
      // the third adds nothing and ends the loop. The membership test keeps a face from being
      // added twice.
      for (bool grew = true; grew;) {
        grew = false;
        const size_t n0 = region.size();
        for (size_t i = 0; i < n0; ++i) {
          TFace* F = region[i];
          const auto edgesF = F->GetEdgesAbsolute();
          for (const auto& qp : aFace->Parent->Faces()) {
            TFace* Q = qp.get();
            if (Q == nullptr || std::find(region.begin(), region.end(), Q) != region.end()) continue;
            // The normal is compared with that of the neighbour being joined, not with the
            // starting face. Parallel faces elsewhere stay out because they share no edge.
            if (!SameVertex(Q->NormalVectAbsolute, F->NormalVectAbsolute, 1e-4)) continue;
            const auto edgesQ = Q->GetEdgesAbsolute();
            bool shares = false;
            for (const auto& e : edgesF) {
              for (const auto& g : edgesQ)
                if (SameEdge(e, g, 0.01)) {
                  shares = true;
                  break;
                }
              if (shares) break;
            }
            if (shares) {
              region.push_back(Q);
              grew = true;
            }
          }
        }
      }
      for (TFace* f : region) f->IsSelected = true;
    }
  }
  if (TGLShdObject* n = GetObjFromParent(aFace->Parent)) n->StructureChanged();
}

// Looks only at nodes directly under the scene, so a building part shown inside its building is
// not found. Null gives null.
TGLShdObject* TGLShdScene::GetObjFromParent(const TShdObject* aParent) const {
  for (const auto& c : fChildren)
    if (c->ParentObject() != nullptr && c->ParentObject() == aParent) return c.get();
  return nullptr;
}

TGLShdObject* TGLShdScene::GetObjFromNoObjCreated(int aNoObjCreated) const {
  for (const auto& c : fChildren)
    if (c->ParentObject() != nullptr && c->ParentObject()->NoObjCreated == aNoObjCreated) return c.get();
  return nullptr;
}

TGLShdObject* TGLShdScene::GetObjFromNoObjInList(int aNoObjInList) const {
  for (const auto& c : fChildren)
    if (c->ParentObject() != nullptr && c->ParentObject()->NoObjInList == aNoObjInList) return c.get();
  return nullptr;
}

// Each selected object contributes its number, a colon, the indices of its selected faces and a
// semicolon. Object 12 with faces 0 and 3 selected gives "12:0,3,;", and "12:;" with none.
std::string TGLShdScene::GetSelectionString() const {
  std::string s;
  for (const TGLShdObject* n : fSelectedObjects) {
    const TShdObject* o = n->ParentObject();
    if (o == nullptr) continue;
    s += std::to_string(o->NoObjCreated) + ":";
    if (auto* b = dynamic_cast<const TShdBuildingObject*>(o)) {
      // The parts' faces numbered on across the parts, so that any two selected faces of a building differ.
      int k = 0;
      for (int p = 1; p <= b->NSousObjets(); ++p)
        if (const TShdObject* part = b->ObjetElem(p))
          for (const auto& f : part->Faces()) {
            if (f && f->IsSelected) s += std::to_string(k) + ",";
            // Empty slots count too, so an index depends on position alone. If the first part has
            // 6 slots, face 2 of the second part is written as 8.
            ++k;
          }
    } else {
      for (size_t i = 0; i < o->Faces().size(); ++i)
        if (o->Faces()[i] && o->Faces()[i]->IsSelected) s += std::to_string(i) + ",";
    }
    s += ";";
  }
  return s;
}

// True when exactly one face is selected and the camera looks straight against its normal. The
// normal is brought to unit length first: (0, 0, 2) needs a view direction of (0, 0, -1). A normal
// of zero length gives false instead of a division by zero.
bool TGLShdScene::IsViewFacingSelectedFace(const TViewCamera& aCamera) const {
  const std::vector<PFace> f = SelectedFaces();
  if (f.size() != 1) return false;
  f[0]->CalculateNormalVect();
  const TVector3f n = f[0]->NormalVectAbsolute;
  const double l = std::sqrt(double(n.x) * n.x + double(n.y) * n.y + double(n.z) * n.z);
  if (l <= 0) return false;
  const TVector3f minus{static_cast<float>(-n.x / l), static_cast<float>(-n.y / l), static_cast<float>(-n.z / l)};
  return SameVertex(aCamera.Direction(), minus, 0.001);
}

}  // namespace tarvik
