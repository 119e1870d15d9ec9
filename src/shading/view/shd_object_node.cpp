/*
 * Turns one shading object into a display node and, for each frame, into batches of coloured
 * vertices. A node listens to its object: a change runs Build, which recomputes the placement
 * matrix and the child nodes, and a deletion takes the node out of its parent. BuildList reads the
 * object's faces and sorts their vertices into per-primitive arrays, which the two Add...DrawData
 * methods reach through a thread-local pointer valid only during that call. Selection,
 * highlighting and view mode are flags pushed down to the children and read when colours are
 * chosen. Faces are read from the object afresh on each BuildList, whereas the matrix is as old as
 * the last Build or TranslateBy.
 */
#include <algorithm>
#include <cmath>

#include "shading/building/building_object.h"
#include "shading/fields/dome_field.h"
#include "shading/fields/poly_field.h"
#include "shading/fields/tracker_field.h"
#include "shading/modulelayout/ml_module_3d.h"
#include "shading/objects/face.h"
#include "shading/objects/shd_field.h"
#include "shading/objects/shd_object.h"
#include "shading/view/scene_nodes.h"
#include "shading/view/shadow_volume.h"

namespace tarvik {

namespace {

// With an offset of 0 the vertex comes back untouched, so the normal has no influence on faces
// drawn in place.
TVector3f NodeMoved(TVector3f v, TVector3f n, float by) {
  return by == 0 ? v : TVector3f{v.x + by * n.x, v.y + by * n.y, v.z + by * n.z};
}

void NodePush(TVertexDataDynArray& a, TVector3f v, TVector3f n, TVector4f c) { a.push_back({c, n, v}); }

// The node's arrays of one frame, in the order they are drawn.
struct TNodeArrays {
  TVertexDataDynArray Lines, Triangles, Quads, Axis, VertAxis, Modules, ModulesStrings, Shades;
};

// Set by BuildList to its own local arrays and put back before it returns. AddFaceDrawData and
// AddPVFaceDrawData dereference it unchecked, so they may run only inside BuildList. Being
// thread-local, it lets two threads build lists at the same time without mixing their vertices.
thread_local TNodeArrays* tNodeArrays = nullptr;

}  // namespace

TShdNodeClass NodeClassOf(tObjPVType aKind) {
  switch (aKind) {
    case pvShdGround:
    case pvShdBifacialGround:
      return TShdNodeClass::ncGround;
    case pvShdGroundImage:
      return TShdNodeClass::ncGroundImage;
    case pvShdGenObject:
      return TShdNodeClass::ncGeneric;
    default:
      return TShdNodeClass::ncObject;
  }
}

// The token is a shared cell holding this node's address; the object's handlers keep weak
// references to it. A node whose scene has FollowObjects off gets no handlers, so its owner has to
// call Build after a change. A node made without a scene does listen.
TGLShdObject::TGLShdObject(TGLShdScene* aScene, TShdObject* aParentObject)
    : fScene(aScene), fParentObject(aParentObject), fToken(std::make_shared<TGLShdObject*>(this)) {
  if (fParentObject != nullptr && (aScene == nullptr || aScene->FollowObjects)) {
    ListenTo(*fParentObject, true);
    // Either field of a dome pair rebuilds the node of the other one.
    if (auto* dome = dynamic_cast<TShdDomeField*>(fParentObject); dome != nullptr && !dome->IsMainField())
      if (TShdDomeField* pair = dome->GetPairField()) ListenTo(*pair, false);
  }
  RegisterPickObject(this, 0);
}

TGLShdObject::~TGLShdObject() {
  // The object's listeners hold this node only through the token cleared here, so the node never reaches back into
  // its object when it goes: a parent object already gone leaves nothing to unhook and nothing to report.
  *fToken = nullptr;
  // For the scene node fScene is the node itself, and its derived part, with the selection list
  // NodeGone uses, is already destroyed when this destructor runs. The comparison with this keeps
  // that call from happening.
  if (fScene != nullptr && fScene != this) fScene->NodeGone(this);
  if (fShadowVolume != nullptr) fShadowVolume->Occluders.RemoveCaster(this);
  UnregisterPickObject(this, 0);
  fChildren.clear();
}

// The node does not unhook these handlers, so they can outlive it. Each call therefore tests
// twice: lock fails once the token is freed, and the stored address is null once the node has let
// go. The pair of a dome is followed with aDeleteToo false, because its deletion must not remove
// this node.
void TGLShdObject::ListenTo(TShdObject& aObject, bool aDeleteToo) {
  std::weak_ptr<TGLShdObject*> token = fToken;
  aObject.OnStructureChange.push_back([token](TShdObject&) {
    if (auto p = token.lock(); p && *p) (*p)->ObjectChanged();
  });
  if (aDeleteToo)
    aObject.OnDelete.push_back([token](TShdObject&) {
      if (auto p = token.lock(); p && *p) (*p)->ObjectDeleted();
    });
}

// The cached box is dropped before the rebuild, and the silhouettes are flushed after it so that
// they are not derived again from the old shape.
void TGLShdObject::ObjectChanged() {
  fBoxDefined = false;
  Build();
  if (fShadowVolume != nullptr) fShadowVolume->FlushSilhouetteCache();
}

// Leaving the old volume first makes a repeated call with the same volume harmless, which Build
// relies on when it registers new children. A null volume just detaches the node and its children.
// Ground images among the children are passed over and cast nothing.
void TGLShdObject::AddAsCasterTo(TGLShadowVolume* aShadowVolume) {
  if (fShadowVolume != nullptr) fShadowVolume->Occluders.RemoveCaster(this);
  fShadowVolume = aShadowVolume;
  if (aShadowVolume != nullptr) aShadowVolume->Occluders.AddCaster(this);
  for (const auto& c : fChildren)
    if (dynamic_cast<TGLGroundImage*>(c.get()) == nullptr) c->AddAsCasterTo(aShadowVolume);
}

// Runs from the object's delete handler and usually ends the node's own life. The pointer is moved
// out before the erase, so the destructor runs at the end of the inner block, after the list is
// consistent and the parent has been told. No member may be touched after that block. A node
// without a parent stays alive with no object and draws nothing.
void TGLShdObject::ObjectDeleted() {
  // The object goes first: the node must not read it again.
  fParentObject = nullptr;
  *fToken = nullptr;
  if (fParentNode != nullptr) {
    auto& c = fParentNode->fChildren;
    const auto it = std::find_if(c.begin(), c.end(), [this](const auto& p) { return p.get() == this; });
    if (it != c.end()) {
      std::unique_ptr<TGLShdObject> gone = std::move(*it);
      c.erase(it);
      fParentNode->StructureChanged();
    }
  }
}

// Takes ownership; the pointer returned is a plain reference that stays valid until the child
// leaves the list. The parent link is set first, since the root search and the upward box
// invalidation follow it.
TGLShdObject* TGLShdObject::AddChild(std::unique_ptr<TGLShdObject> aChild) {
  aChild->fParentNode = this;
  // A node added under a selected or realistic node takes its state.
  if (fSelected) aChild->Select();
  if (fViewMode == tViewMode::vmRealist) aChild->SwitchToRealisticMode();
  fChildren.push_back(std::move(aChild));
  StructureChanged();
  return fChildren.back().get();
}

void TGLShdObject::DeleteChildren() {
  // Children may leave the list while they go (their destructor tells the scene).
  std::vector<std::unique_ptr<TGLShdObject>> gone;
  gone.swap(fChildren);
  gone.clear();
}

// Can be called again at any time: the children are recreated from the object, so pointers to them
// do not survive a call. Without an object the node is left with no children and its previous
// matrix.
void TGLShdObject::Build() {
  fBuildStamp = NextBuildStamp();
  DeleteChildren();
  TShdObject* o = fParentObject;
  if (o == nullptr) return;
  // The node draws the geometry the object holds: whoever changes the object's parameters rebuilds it (a plain
  // object's own rebuild would empty a mesh made by hand).
  fAbsolute = IdentityMatrix4d();
  // An object being edited is drawn in its own local frame, with the identity matrix. The second
  // field of a dome pair follows the edit state of the main one, as otherwise the two halves would
  // be drawn in different frames.
  bool atOrigin = o->IsBeingEdited();
  if (auto* dome = dynamic_cast<TShdDomeField*>(o); dome != nullptr && !dome->IsMainField())
    if (TShdDomeField* pair = dome->GetPairField(); pair != nullptr && pair->IsBeingEdited()) atOrigin = true;
  if (!atOrigin) {
    // The object's own placement (origin, azimuth with the hemisphere's sign, tilt except for fields, the
    // building's placement for a part), read as the affine map it is.
    const TVector3f p0 = o->LocalToAbsolute({0, 0, 0});
    const TVector3f px = o->LocalToAbsolute({1, 0, 0}), py = o->LocalToAbsolute({0, 1, 0}),
                    pz = o->LocalToAbsolute({0, 0, 1});
    // Subtracting the image of the origin leaves the pure axis directions. The matrix is stored
    // column by column: elements 0 to 2 are where local x points, and 12 to 14 are the
    // translation. If the origin maps to (10, 5, 0) and (1, 0, 0) maps to (10, 6, 0), the first
    // four elements are 0, 1, 0, 0 and the last four 10, 5, 0, 1.
    fAbsolute = {double(px.x) - p0.x, double(px.y) - p0.y, double(px.z) - p0.z, 0,
                 double(py.x) - p0.x, double(py.y) - p0.y, double(py.z) - p0.z, 0,
                 double(pz.x) - p0.x, double(pz.y) - p0.y, double(pz.z) - p0.z, 0,
                 p0.x,                p0.y,                p0.z,                1};
  }
  // Parts are numbered from 1, and a null part is skipped. Each child is attached before it is
  // built, so it already has the parent's selection and view mode when its own Build applies the
  // mode.
  if (auto* b = dynamic_cast<TShdBuildingObject*>(o))
    for (int k = 1; k <= b->NSousObjets(); ++k)
      if (TShdObject* part = b->ObjetElem(k)) {
        auto child = std::make_unique<TGLShdObject>(fScene, part);
        TGLShdObject* c = AddChild(std::move(child));
        c->Build();
      }
  // Setting the current mode again is not redundant: it passes the mode to the children just made
  // and reports the structure change.
  if (fViewMode == tViewMode::vmTechnical)
    SwitchToTechnicalMode();
  else
    SwitchToRealisticMode();
  // The new children cast shadows too.
  if (fShadowVolume != nullptr) AddAsCasterTo(fShadowVolume);
}

// Matrices are absolute rather than relative to the parent, so the children have to be shifted as
// well or a building would leave its parts behind.
void TGLShdObject::TranslateBy(TVector3f aOffset) {
  fAbsolute[12] += aOffset.x;
  fAbsolute[13] += aOffset.y;
  fAbsolute[14] += aOffset.z;
  for (auto& c : fChildren) c->TranslateBy(aOffset);
  StructureChanged();
}

void TGLShdObject::SwitchToTechnicalMode() {
  fViewMode = tViewMode::vmTechnical;
  for (auto& c : fChildren) c->SwitchToTechnicalMode();
  StructureChanged();
}

void TGLShdObject::SwitchToRealisticMode() {
  fViewMode = tViewMode::vmRealist;
  for (auto& c : fChildren) c->SwitchToRealisticMode();
  StructureChanged();
}

void TGLShdObject::Select() {
  fSelected = true;
  for (auto& c : fChildren) c->Select();
  StructureChanged();
}
void TGLShdObject::Deselect() {
  fSelected = false;
  for (auto& c : fChildren) c->Deselect();
  StructureChanged();
}
void TGLShdObject::Highlight() {
  fHighlighted = true;
  for (auto& c : fChildren) c->Highlight();
  StructureChanged();
}
void TGLShdObject::Unhighlight() {
  fHighlighted = false;
  for (auto& c : fChildren) c->Unhighlight();
  StructureChanged();
}

TGLShdScene* TGLShdObject::ParentScene() const {
  if (auto* s = dynamic_cast<const TGLShdScene*>(this)) return const_cast<TGLShdScene*>(s);
  return fScene;
}

// Climbs to the node directly under the scene. For a building part that is the building's node,
// which is what the selection list holds, so IsLead gives the same answer for a building and its
// parts.
TGLShdObject* TGLShdObject::GetRootParentObject() {
  TGLShdObject* n = this;
  while (n->fParentNode != nullptr && n->fParentNode != fScene) n = n->fParentNode;
  return n;
}

bool TGLShdObject::IsLead() {
  const TGLShdScene* s = ParentScene();
  return s != nullptr && !s->SelectedObjects().empty() && s->SelectedObjects().front() == GetRootParentObject();
}

// Goes upwards because a parent's box encloses those of its children; leaving an ancestor's box
// cached would keep the old extent.
void TGLShdObject::BoundingBoxChanged() {
  for (TGLShdObject* n = this; n != nullptr; n = n->fParentNode) n->fBoxDefined = false;
}

TAABB TGLShdObject::AxisAlignedBoundingBoxAbsolute(bool aIncludeChildren, bool aUseBaryCenter) {
  if (fBoxDefined) return fBox;
  const TVector3f p{static_cast<float>(fAbsolute[12]), static_cast<float>(fAbsolute[13]),
                    static_cast<float>(fAbsolute[14])};
  // The box starts as a point at the node's position, so a node without faces still has a valid
  // box. It also means the position always lies inside: faces between z = 2 and z = 3 on a node at
  // z = 0 give a box from 0 to 3.
  TAABB b{p, p};
  auto extend = [&b](const TAABB& x) {
    b.Min = {std::min(b.Min.x, x.Min.x), std::min(b.Min.y, x.Min.y), std::min(b.Min.z, x.Min.z)};
    b.Max = {std::max(b.Max.x, x.Max.x), std::max(b.Max.y, x.Max.y), std::max(b.Max.z, x.Max.z)};
  };
  if (fParentObject != nullptr)
    for (const auto& f : fParentObject->Faces())
      if (f) extend(f->GetAABBAbsolute());
  if (aIncludeChildren)
    for (auto& c : fChildren) extend(c->AxisAlignedBoundingBoxAbsolute(aIncludeChildren, aUseBaryCenter));
  fBox = b;
  fBoxDefined = true;
  return b;
}

// Half the diagonal of the box, which is at least the radius of the tightest sphere. A box of 6 by
// 8 by 24 has a diagonal of 26 and gives 13.
double TGLShdObject::BoundingSphereRadius() {
  const TAABB b = AxisAlignedBoundingBoxAbsolute(true, false);
  const double dx = b.Max.x - b.Min.x, dy = b.Max.y - b.Min.y, dz = b.Max.z - b.Min.z;
  return 0.5 * std::sqrt(dx * dx + dy * dy + dz * dz);
}

// This is the middle of the bounding box, not a centre of mass, and the fourth component is 0.
TVector4f TGLShdObject::BarycenterAbsolutePosition() {
  const TAABB b = AxisAlignedBoundingBoxAbsolute(true, false);
  return {0.5f * (b.Min.x + b.Max.x), 0.5f * (b.Min.y + b.Max.y), 0.5f * (b.Min.z + b.Max.z), 0};
}

void TGLShdObject::PrepareForCalculations(double aPhi, double aTheta) {
  for (const auto& c : fChildren) c->PrepareForCalculations(aPhi, aTheta);
}

void TGLShdObject::ForceDisplayRefresh() {
  StructureChanged();
  for (const auto& c : fChildren) c->ForceDisplayRefresh();
}

// During picking the colour carries the node's id, so it has to replace whatever selection or
// highlighting chose. A node with no registered id is painted black.
TVector4f TGLShdObject::PickableColor(const TNodeRenderInfo& aInfo, TVector4f aColor, int aSubIndex) const {
  if (!aInfo.Picking) return aColor;
  const int id = PickRegistry().IdOf(this, aSubIndex);
  return id < 0 ? TVector4f{0, 0, 0, 1} : PickIdToColor(id);
}

// Later assignments win: highlighting beats a field's custom colour, which beats the selection
// colours, which beat the face's own colour. While the object is being edited none of the first
// three apply. The first selected root is red and the others magenta, and a selected face gets a
// paler tone. The object must not be null.
TVector4f TGLShdObject::FaceColor(const TNodeRenderInfo& aInfo, const TFace& aFace) const {
  const bool edited = fParentObject->IsBeingEdited();
  const bool lead = IsLead();
  TVector4f c;
  if (aFace.IsSelected && !edited)
    c = (lead || !fSelected) ? TVector4f{1, 0.3f, 0.3f, 1} : TVector4f{1, 0.3f, 1, 1};
  else if (!fSelected || edited)
    c = fViewMode == tViewMode::vmRealist ? aFace.RealisticColor : aFace.TechnicalColor;
  else
    c = lead ? TVector4f{1, 0, 0, 1} : TVector4f{1, 0, 1, 1};
  if (!edited)
    if (auto* field = dynamic_cast<const TShdField*>(fParentObject); field != nullptr && field->CustomColor != 0x1FFFFFFF)
      c = ColorToGLVector(field->CustomColor, 1);
  if (fHighlighted && !edited) c = {1, 1, 0, 1};
  return PickableColor(aInfo, c, 0);
}

// Technical mode yields edges only; realistic mode yields filled triangles or quads, plus edges
// when the object is a field. In realistic mode a face with more than four corners is filled only
// if it is tessellated. Tracker axes appear in technical mode alone.
void TGLShdObject::AddFaceDrawData(const TNodeRenderInfo& aInfo, const TFace& aFace, float aOffset,
                                   TNodeDrawList& /*bList*/) const {
  TNodeArrays& a = *tNodeArrays;
  const TVector3f n = aFace.NormalVect;
  const bool realistic = fViewMode == tViewMode::vmRealist;
  const auto* field = dynamic_cast<const TShdField*>(fParentObject);
  const bool axis = aFace.Kind == TFaceKind::fkTrackerAxis;
  const bool vertAxis = axis && field != nullptr && field->FieldType() == ftTrackVertAxis;
  const auto* tracker = dynamic_cast<const TShdTrackerField*>(fParentObject);
  const bool centralGap = axis && tracker != nullptr && tracker->IsCentralGapDefined(-1);
  if (realistic && axis) return;
  const TVector4f c = FaceColor(aInfo, aFace);
  const int nv = aFace.NVertices();
  if (!realistic || field != nullptr) {
    if (!axis || vertAxis || centralGap) {
      for (int i = 0; i < nv; ++i) {
        NodePush(a.Lines, NodeMoved(aFace.GetVertex(i), n, aOffset), n, c);
        NodePush(a.Lines, NodeMoved(aFace.GetVertex((i + 1) % nv), n, aOffset), n, c);
      }
    } else {
      // A horizontal tracker axis is drawn as two segments 42 mm apart across the tracker's plane.
      PFace pv = fParentObject->FirstPVFace();
      // Without a PV face to give the plane's normal, the second segment is set off vertically.
      TVector3f m{0, 0, 1};
      if (pv != nullptr) {
        pv->CalculateNormalVect();
        m = pv->NormalVect;
      }
      for (int i = 0; i < nv; ++i) {
        const TVector3f A = NodeMoved(aFace.GetVertex(i), n, aOffset);
        const TVector3f B = NodeMoved(aFace.GetVertex((i + 1) % nv), n, aOffset);
        NodePush(a.Axis, A, n, c);
        NodePush(a.Axis, B, n, c);
        NodePush(a.Axis, NodeMoved(A, m, 0.042f), n, c);
        NodePush(a.Axis, NodeMoved(B, m, 0.042f), n, c);
      }
    }
    if (vertAxis)
      for (int i = 0; i < nv; ++i) {
        const int end = (i + 1) % nv;
        // The marker depends on the vertex index, not on the position in the face: indices 9, 19
        // and 29 get a point, 10 does not.
        if (aFace.Indices[end] % 10 == 9) NodePush(a.VertAxis, NodeMoved(aFace.GetVertex(end), n, aOffset), n, c);
      }
  }
  if (realistic) {
    if (nv == 3 || aFace.Tessellated) {
      for (const TVector3f& v : aFace.GetVerticesTessellated()) NodePush(a.Triangles, NodeMoved(v, n, aOffset), n, c);
    } else if (nv == 4) {
      for (int i = 0; i < 4; ++i) NodePush(a.Quads, NodeMoved(aFace.GetVertex(i), n, aOffset), n, c);
    }
  }
}

// Draws a PV face as a stack of layers, each lifted a little further along the normal: the face by
// 0.001, modules by 0.002, shades by 0.003 to 0.006, strings by 0.007 or 0.008. Coplanar layers at
// equal depth would flicker through each other, so a new layer needs its own step.
void TGLShdObject::AddPVFaceDrawData(const TNodeRenderInfo& aInfo, const TFace& aFace, TNodeDrawList& bList) const {
  TNodeArrays& a = *tNodeArrays;
  // Must come before the normal is read, as the lifted layers all use it.
  const_cast<TFace&>(aFace).CalculateNormalVect();
  const TVector3f n = aFace.NormalVect;
  const auto& faces = fParentObject->Faces();
  // BuildList skips faces of the frame kind, so a frame is drawn here with the PV face that refers
  // to it. A negative index, one past the end or an empty slot means no frame.
  if (aFace.FrameFaceIndex >= 0 && aFace.FrameFaceIndex < static_cast<int>(faces.size()) && faces[aFace.FrameFaceIndex])
    AddFaceDrawData(aInfo, *faces[aFace.FrameFaceIndex], 0, bList);
  AddFaceDrawData(aInfo, aFace, 0.001f, bList);
  const auto* field = dynamic_cast<const TShdField*>(fParentObject);
  if (field != nullptr && field->ShowModulesFromML)
    for (const void* m : aFace.ModulesListFace) {
      if (m == nullptr) continue;
      // The list stores untyped pointers, so the first cast has to name the exact type that was
      // stored. Going straight to TModule would give a wrong address if that base does not sit at
      // the start of the object.
      const auto& module = *static_cast<const TModule*>(static_cast<const TShdModuleView*>(m));
      const TVector4f c = PickableColor(aInfo, ColorToGLVector(StringNumberColor(module.NoStringPar, false), 1), 0);
      const auto v = ModuleVertices3D(module, *fParentObject, fParentObject->DInclin);
      for (int k = 3; k >= 0; --k) NodePush(a.Modules, NodeMoved(v[k], n, 0.002f), n, c);
    }
  const bool selRealist = fSelected && fViewMode == tViewMode::vmRealist;
  struct TShadeList {
    const TVertexPolygons* List;
    bool Drawn;
    TVector4f Color;
    float Offset;
  };
  const TShadeList shades[] = {
      {&aFace.Sun->Shades.ModulesLinear3D, !selRealist, {1, 1, 0, 1}, 0.003f},
      {&aFace.Sun->Shades.ModulesThin3D, !selRealist, {1, 1, 0.6f, 0}, 0.004f},
      {&aFace.Sun->Shades.Linear3DTesselated, true, ColorToGLVector(fParentObject->ColorBord, 1), 0.005f},
      {&aFace.Sun->Shades.Thin3DTesselated, true, {0.3f, 0.3f, 0.3f, 0}, 0.006f},
  };
  for (const TShadeList& s : shades) {
    if (!s.Drawn) continue;
    const TVector4f c = PickableColor(aInfo, s.Color, 0);
    // Vertices are taken in threes and an incomplete rest is dropped: a list of 7 gives two
    // triangles and leaves the last vertex out.
    for (const TVertexArray& tri : *s.List)
      for (size_t k = 0; k + 3 <= tri.size(); k += 3)
        for (size_t j = k; j < k + 3; ++j) NodePush(a.Shades, NodeMoved(tri[j], n, s.Offset), n, c);
  }
  if (aFace.StringPolygons.empty()) return;
  const bool edited = fParentObject->IsBeingEdited();
  TVector4f sc{0, 0, 1, 0};
  if ((aFace.IsSelected || fSelected) && !edited)
    sc = fViewMode == tViewMode::vmRealist ? TVector4f{1, 1, 1, 0} : TVector4f{1, 0, 0, 0};
  if (dynamic_cast<const TShdPolyField*>(fParentObject) != nullptr) {
    for (const TVertexArray& p : aFace.StringPolygons)
      for (size_t k = 0; k < p.size(); ++k) {
        NodePush(a.ModulesStrings, NodeMoved(p[k], n, 0.007f), n, sc);
        NodePush(a.ModulesStrings, NodeMoved(p[(k + 1) % p.size()], n, 0.007f), n, sc);
      }
    return;
  }
  // Only separators between neighbouring strings are drawn: the edge from corner 1 to 2 except in
  // the last column, and from 2 to 3 except in the last row. With 2 rows and 3 columns that is 4
  // plus 3, so 7 lines. Cells are stored row by row, so row 1, column 2 is polygon 5.
  const int rows = aFace.NbStringRows, cols = aFace.NbStringColumns;
  if (rows != 1 || cols != 1) {
    for (int j = 0; j < rows; ++j)
      for (int k = 0; k < cols; ++k) {
        const size_t cell = static_cast<size_t>(j) * cols + k;
        if (cell >= aFace.StringPolygons.size() || aFace.StringPolygons[cell].size() < 4) continue;
        const TVertexArray& p = aFace.StringPolygons[cell];
        const TVector3f p1 = NodeMoved(p[1], n, 0.008f), p2 = NodeMoved(p[2], n, 0.008f),
                        p3 = NodeMoved(p[3], n, 0.008f);
        if (k < cols - 1) {
          NodePush(a.ModulesStrings, p1, n, sc);
          NodePush(a.ModulesStrings, p2, n, sc);
        }
        if (j < rows - 1) {
          NodePush(a.ModulesStrings, p2, n, sc);
          NodePush(a.ModulesStrings, p3, n, sc);
        }
      }
    return;
  }
  if (dynamic_cast<const TShdTrackerField*>(fParentObject) != nullptr ||
      dynamic_cast<const TShdDomeField*>(fParentObject) != nullptr || aFace.StringPolygons[0].size() < 4)
    return;
  // A single string: a frame 0.2 m outside its rectangle, drawn in the table's own plane.
  TVertexArray q = {aFace.StringPolygons[0][0], aFace.StringPolygons[0][1], aFace.StringPolygons[0][3],
                    aFace.StringPolygons[0][2]};
  // Turning the rectangle flat lets the margin be added along x and y. The last two corners were
  // swapped so that they match the sign tables: a rectangle of 0 to 10 by 0 to 4 becomes -0.2 to
  // 10.2 by -0.2 to 4.2 before it is tilted back.
  RotateVerticesAroundX(q, -fParentObject->DInclin);
  const float dx[4] = {-0.2f, 0.2f, -0.2f, 0.2f}, dy[4] = {-0.2f, -0.2f, 0.2f, 0.2f};
  for (int i = 0; i < 4; ++i) {
    q[i].x += dx[i];
    q[i].y += dy[i];
  }
  RotateVerticesAroundX(q, fParentObject->DInclin);
  const int seg[4][2] = {{0, 1}, {2, 3}, {2, 0}, {1, 3}};
  for (const auto& s : seg) {
    NodePush(a.ModulesStrings, q[s[0]], n, sc);
    NodePush(a.ModulesStrings, q[s[1]], n, sc);
  }
}

// Collects the vertices of all faces, then packs each array that is not empty into one batch. It
// adds to bList and does not clear older batches, so the caller passes a fresh list.
void TGLShdObject::BuildList(const TNodeRenderInfo& aInfo, TNodeDrawList& bList) const {
  bList.Node = this;
  bList.Model = fAbsolute;
  bList.CastsShadow = fParentObject != nullptr && fParentObject->IsCastingShadows();
  if (fParentObject == nullptr) return;
  TNodeArrays a;
  TNodeArrays* saved = tNodeArrays;
  tNodeArrays = &a;
  for (const auto& f : fParentObject->Faces()) {
    if (!f) continue;
    if (f->IsPV)
      AddPVFaceDrawData(aInfo, *f, bList);
    else if (f->Kind != TFaceKind::fkFrame)
      AddFaceDrawData(aInfo, *f, 0, bList);
  }
  bool modulesRan = false;
  if (auto* field = dynamic_cast<const TShdField*>(fParentObject)) {
    const TGLShdScene* scene = ParentScene();
    // The scene-wide module display gives way to modules taken from the layout, which
    // AddPVFaceDrawData has already added, and is dropped at a scale of 0.3 or less.
    if (scene != nullptr && scene->ShowModules && !field->ShowModulesFromML && aInfo.SceneScale > 0.3) {
      modulesRan = true;
      const TVector4f c = PickableColor(
          aInfo, ColorToGLVector(fViewMode == tViewMode::vmRealist && fSelected ? 8421631u : field->ColorSurf, 1), 0);
      PFace pv = field->FirstPVFace();
      TVector3f off{0, 0, 0}, n{0, 0, 1};
      if (pv != nullptr) {
        pv->CalculateNormalVect();
        n = pv->NormalVect;
        off = {n.x * 0.002f, n.y * 0.002f, n.z * 0.002f};
      }
      // Individual modules are drawn when the field is defined by them or the view shows a single
      // object. Otherwise the PV faces are filled as whole surfaces.
      if (field->IsDefByModules() || scene->ParentOmbrage() == nullptr) {
        for (const TModuleQuad& q : field->GetModules())
          for (const TVector3f& v : q) NodePush(a.Modules, {v.x + off.x, v.y + off.y, v.z + off.z}, n, c);
      } else {
        for (const auto& f : field->Faces()) {
          if (!f || !f->IsPV) continue;
          if (f->NVertices() == 3 || f->Tessellated)
            for (const TVector3f& v : f->GetVerticesTessellated()) NodePush(a.Triangles, v, f->NormalVect, c);
          else if (f->NVertices() == 4)
            for (int i = 0; i < 4; ++i) NodePush(a.Quads, f->GetVertex(i), f->NormalVect, c);
        }
      }
    }
  }
  // The arrays are local, so the pointer would dangle if it were not restored before the return.
  tNodeArrays = saved;
  // In technical mode the triangle and quad arrays can hold only the surfaces added by the module
  // block above, and those must be filled to be seen.
  const bool filled = fViewMode != tViewMode::vmTechnical || modulesRan;
  // Lighting would shade the colours and so corrupt the ids they carry while picking.
  const bool lit = !aInfo.Picking && fViewMode == tViewMode::vmRealist && fLighting;
  const float line = static_cast<float>(2 * GLLineScale());
  // Moves the array into the batch and makes none for an empty array. The scene relies on this to
  // leave out nodes with nothing to draw.
  auto add = [&bList](TDrawPrimitive p, bool aLit, bool aFilled, bool aDashed, float aSize, TVertexDataDynArray& d) {
    if (d.empty()) return;
    TDrawBatch b;
    b.Primitive = p;
    b.Lit = aLit;
    b.Filled = aFilled;
    b.Dashed = aDashed;
    b.Size = aSize;
    b.Data = std::move(d);
    bList.Batches.push_back(std::move(b));
  };
  add(TDrawPrimitive::dpLines, lit, filled, false, line, a.Lines);
  add(TDrawPrimitive::dpTriangles, lit, filled, false, line, a.Triangles);
  add(TDrawPrimitive::dpQuads, lit, filled, false, line, a.Quads);
  add(TDrawPrimitive::dpPoints, lit, filled, false, static_cast<float>(7 * GLLineScale()), a.VertAxis);
  add(TDrawPrimitive::dpLines, lit, filled, false, line, a.Axis);
  add(TDrawPrimitive::dpQuads, false, true, false, line, a.Modules);
  add(TDrawPrimitive::dpLines, false, true, true, line, a.ModulesStrings);
  add(TDrawPrimitive::dpTriangles, false, true, false, line, a.Shades);
}

}  // namespace tarvik
