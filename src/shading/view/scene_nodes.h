#pragma once
// The nodes that show the near-shading scene in the 3D view, without a drawing context: one node per shading
// object (a building's node has one child per part), under the scene node, which also holds the editor's selection
// of objects and faces. A node turns its object's faces into draw batches (lines, triangles, quads, points) with
// one colour per vertex, in the object's local frame, and gives the frame's placement as a matrix; the view draws
// the batches with its own buffers and shaders. In a pick pass every colour of a node is its pick colour.
//
// A node follows its object: the object's structure-change listeners rebuild it, its delete listeners free it. The
// listeners hold a token of the node, so that a node freed first leaves listeners that do nothing.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/objects/obj_pv_types.h"
#include "shading/objects/shd_enums.h"
#include "shading/scene/shd_scene_view.h"
#include "shading/view/pick_registry.h"
#include "shading/view/view_helpers.h"
#include "util/core/worker_thread.h"

namespace tarvik {

class TShdObject;
class TShdScene;
struct TFace;
using PFace = TFace*;

struct TVertexData {
  TVector4f Color;
  TVector3f Normal;
  TVector3f Vertex;
};
using TVertexDataDynArray = std::vector<TVertexData>;

enum class TDrawPrimitive : uint8_t { dpLines, dpTriangles, dpQuads, dpPoints };

// One draw call: its primitive, whether the light shades it, its line width or point size (pixels, already times
// GLLineScale) and whether its lines are dashed.
struct TDrawBatch {
  TDrawPrimitive Primitive = TDrawPrimitive::dpTriangles;
  bool Lit = false;
  bool Dashed = false;
  uint16_t DashPattern = 0xCCCC;  // the lit (1) and dark (0) pixels of a dashed line, repeated along it
  bool Filled = true;  // triangles and quads: filled, or their outlines (technical view)
  bool Blend = false;   // its alpha blends it over what lies behind (outside a pick pass)
  bool OnTop = false;   // drawn over everything, whatever its depth
  float Size = 1.0f;
  // A picture laid on a quadrilateral (a ground image): its file; texture (0, 1), (0, 0), (1, 0), (1, 1) at the
  // quadrilateral's vertices 0 to 3, the picture modulated by the colour.
  std::string Texture;
  TVertexDataDynArray Data;
};

class TGLShdObject;

// What a node draws in one frame: its batches and the placement of its frame.
struct TNodeDrawList {
  const TGLShdObject* Node = nullptr;
  TMatrix4d Model = IdentityMatrix4d();
  bool CastsShadow = false;
  std::vector<TDrawBatch> Batches;
};

struct TNodeRenderInfo {
  // A pick pass: every colour is the element's pick colour, no lighting. Carried by the frame drawn rather than a
  // global PickingInProgress flag, so that two 3D views never see each other's pass.
  bool Picking = false;
  double SceneScale = 1.0;  // the camera's zoom (fields hide their modules at 0.3 and below)
};

// Kinds of node the scene makes for an object kind.
enum class TShdNodeClass : uint8_t { ncObject, ncGround, ncGroundImage, ncGeneric };
TShdNodeClass NodeClassOf(tObjPVType aKind);

class TGLShdScene;
struct TGLSilhouette;
struct TGLSilhouetteParameters;
class TGLShadowVolume;

class TGLShdObject : public TPickOwner {
 public:
  // aScene: the scene node that owns the node (null for the scene node itself).
  TGLShdObject(TGLShdScene* aScene, TShdObject* aParentObject);
  ~TGLShdObject() override;
  TGLShdObject(const TGLShdObject&) = delete;
  TGLShdObject& operator=(const TGLShdObject&) = delete;

  // Placement and children again from the object (its geometry rebuilt first).
  virtual void Build();
  // The node's own batches for this frame (its children are drawn as nodes of their own).
  virtual void BuildList(const TNodeRenderInfo& aInfo, TNodeDrawList& bList) const;

  void SwitchToTechnicalMode();
  void SwitchToRealisticMode();
  void Select();
  void Deselect();
  void Highlight();
  void Unhighlight();

  TGLShdScene* ParentScene() const;
  // The top node above this one below the scene node (a building's node for one of its parts).
  TGLShdObject* GetRootParentObject();
  TGLShdObject* ParentNode() const { return fParentNode; }
  const std::vector<std::unique_ptr<TGLShdObject>>& Children() const { return fChildren; }
  TGLShdObject* AddChild(std::unique_ptr<TGLShdObject> aChild);
  void DeleteChildren();

  // The world box of the faces (and the children's), kept until BoundingBoxChanged.
  TAABB AxisAlignedBoundingBoxAbsolute(bool aIncludeChildren, bool aUseBaryCenter);
  void BoundingBoxChanged();
  double BoundingSphereRadius();
  TVector4f BarycenterAbsolutePosition();

  // The placement of the object's local frame in the scene (none while the object is edited).
  const TMatrix4d& AbsoluteMatrix() const { return fAbsolute; }
  // The node (and its children) drawn shifted by aOffset until it is built again: a move shown before the object
  // makes it.
  void TranslateBy(TVector3f aOffset);
  // The colour an element of this node is drawn in: itself, or its pick colour (alpha 1) in a pick pass (opaque
  // black when it has no id).
  TVector4f PickableColor(const TNodeRenderInfo& aInfo, TVector4f aColor, int aSubIndex) const;
  TVector4f PickableColor(const TNodeRenderInfo& aInfo, float aR, float aG, float aB, float aA, int aSubIndex) const {
    return PickableColor(aInfo, TVector4f{aR, aG, aB, aA}, aSubIndex);
  }
  // Told before a shading calculation for the sun at (aPhi, aTheta), radians: passed on to every child node; a kind
  // of node that must get ready for it overrides this.
  virtual void PrepareForCalculations(double aPhi, double aTheta);
  // This node and every node below it built again at their next drawing.
  void ForceDisplayRefresh();
  // The silhouette of the node's object seen from the light (empty without an object casting shadows); the vertices
  // it designates, one per index in index order, stay in SilhouetteDrawData until the next one.
  TGLSilhouette GenerateSilhouette(const TGLSilhouetteParameters& aParams) const;
  const std::vector<TVector3f>& SilhouetteDrawData() const { return fSilhouetteDrawData; }
  // Registers this node and those below it (ground images excepted) as occluders of the volume, once each; null
  // takes them out of the volume they were in. A node rebuilt registers its new children again, and leaves the
  // volume when it goes.
  void AddAsCasterTo(TGLShadowVolume* aShadowVolume);
  TGLShadowVolume* ShadowVolume() const { return fShadowVolume; }

  tViewMode ViewMode() const { return fViewMode; }
  // Expired, or pointing at null, once the node is gone: a holder of the node's address tells by it.
  std::weak_ptr<TGLShdObject*> Token() const { return fToken; }
  TShdObject* ParentObject() const { return fParentObject; }
  bool Selected() const { return fSelected; }
  bool Highlighted() const { return fHighlighted; }
  bool Lighting() const { return fLighting; }
  void SetLighting(bool aOn) { fLighting = aOn; }
  // Changes at every build, never the same for two builds of any nodes: a silhouette made from another build (the
  // object changed its shape, or a new node took a freed node's address) is made again.
  uint64_t BuildStamp() const { return fBuildStamp; }
  // Rebuilt since the last ClearChanged (the view then uploads its buffers again).
  bool Changed() const { return fChanged; }
  void ClearChanged() { fChanged = false; }
  void StructureChanged() {
    BoundingBoxChanged();
    fChanged = true;
  }

 protected:
  void AddFaceDrawData(const TNodeRenderInfo& aInfo, const TFace& aFace, float aOffset, TNodeDrawList& bList) const;
  void AddPVFaceDrawData(const TNodeRenderInfo& aInfo, const TFace& aFace, TNodeDrawList& bList) const;
  TVector4f FaceColor(const TNodeRenderInfo& aInfo, const TFace& aFace) const;
  bool IsLead();
  bool IsLead() const { return const_cast<TGLShdObject*>(this)->IsLead(); }

  TGLShdScene* fScene = nullptr;
  TGLShdObject* fParentNode = nullptr;
  TShdObject* fParentObject = nullptr;
  tViewMode fViewMode = tViewMode::vmTechnical;
  bool fSelected = false;
  bool fHighlighted = false;
  bool fLighting = true;
  bool fChanged = true;
  bool fBoxDefined = false;
  uint64_t fBuildStamp = NextBuildStamp();
  TGLShadowVolume* fShadowVolume = nullptr;  // not owned
  // Kept beside the cache of the shadow volume, which asks through a const node.
  mutable std::vector<TVector3f> fSilhouetteDrawData;
  TAABB fBox{};
  TMatrix4d fAbsolute = IdentityMatrix4d();
  std::vector<std::unique_ptr<TGLShdObject>> fChildren;
  std::shared_ptr<TGLShdObject*> fToken;  // the listeners' link to the node, cleared when it goes

 private:
  static uint64_t NextBuildStamp() {
    static uint64_t last = 0;  // the view's thread only
    return ++last;
  }
  void ListenTo(TShdObject& aObject, bool aDeleteToo);
  void ObjectChanged();
  void ObjectDeleted();
};

// Grounds and bifacial grounds: their triangles coloured per face (per vertex while their vertices are edited).
class TGLGroundObject final : public TGLShdObject {
 public:
  using TGLShdObject::TGLShdObject;
  void BuildList(const TNodeRenderInfo& aInfo, TNodeDrawList& bList) const override;
};

// A ground image: its rectangle (the view lays the picture on it), a red border when selected or picked. It casts
// no shadow.
class TGLGroundImage final : public TGLShdObject {
 public:
  TGLGroundImage(TGLShdScene* aScene, TShdObject* aParentObject);
  void Build() override;
  void BuildList(const TNodeRenderInfo& aInfo, TNodeDrawList& bList) const override;
  // The picture's file ("" without one) and opacity (0..1) for the view's texture.
  std::string PictureFile() const;
  float Opacity() const;
};

// Imported generic objects: drawn as any object.
class TGLGenericObject final : public TGLShdObject {
 public:
  using TGLShdObject::TGLShdObject;
};

enum TShiftFlag : uint8_t { ssShift = 1, ssAlt = 2, ssCtrl = 4 };
using TShiftState = uint8_t;

// Built on a scene, the node answers that scene's questions on its selection (see TShdSceneView) until it goes or
// shows something else; a node that follows nothing (a picture drawn once) leaves the scene's view alone.
class TGLShdScene final : public TGLShdObject, public TShdSceneView {
 public:
  TGLShdScene();
  ~TGLShdScene() override;

  void Build() override;
  void Build(TShdScene* aScene);
  void Build(TShdObject* aObject);
  void Rebuild();
  TGLShdObject* AddShadingObject(TShdObject* aObject);
  void BuildList(const TNodeRenderInfo& aInfo, TNodeDrawList& bList) const override;
  // Every node's batches, children after their parent, in child order.
  void CollectDrawLists(const TNodeRenderInfo& aInfo, std::vector<TNodeDrawList>& bLists) const;
  // The vertex nearest to the ray within aMaxDist: the shown scene's search (its pickable objects only), else the
  // shown object's; false when the node shows nothing.
  bool PickVertex(TVector3f aRayStart, TVector3f aRayVector, double aMaxDist, TVector3f& bPicked,
                  double& bDistance) const;

  // Object selection (the first selected node is the lead).
  void ClearObjectsSelection();
  void SelectAll();
  void SelectObject(TGLShdObject* aObj, TShiftState aShift);
  void SelectObject(const TShdObject* aObj, TShiftState aShift);
  bool IsObjectSelected(const TGLShdObject* aObj) const;
  bool IsObjectSelected(const TShdObject* aObj) const;
  bool IsSingleDomeSelected() const;
  const std::vector<TGLShdObject*>& SelectedObjects() const { return fSelectedObjects; }
  int NSelectedObjects() const { return static_cast<int>(fSelectedObjects.size()); }
  int NSelectedFields() const override;
  int NSelectedTableFields() const;
  int NSelectedTables() const override;
  int NSelectedFixedTables() const;

  void ClearObjectHighlighting();
  void HighlightObject(TGLShdObject* aObj);
  void HighlightObject(const TShdObject* aObj);
  TGLShdObject* HighlightedObject() const { return fHighlightedObject; }

  void ClearFacesSelection();
  void SelectFace(PFace aFace, TShiftState aShift);
  std::vector<PFace> SelectedFaces() const;
  PFace FirstSelectedFace() const;

  TGLShdObject* GetObjFromParent(const TShdObject* aParent) const;
  TGLShdObject* GetObjFromParent(const TShdObject& aObj) const override { return GetObjFromParent(&aObj); }
  bool IsSelected(const TShdObject& aObj) const override { return IsObjectSelected(&aObj); }
  void SceneGone(TShdScene& aScene) override;
  TGLShdObject* GetObjFromNoObjCreated(int aNoObjCreated) const;
  TGLShdObject* GetObjFromNoObjInList(int aNoObjInList) const;
  // Changes whenever the selection of objects or faces does: "3:0,2,;5:;" for object 3 with faces 0 and 2
  // selected and object 5 without faces.
  std::string GetSelectionString() const;
  void CleanRefToScene() {
    fParentOmbrage = nullptr;
    fAnimationScene = nullptr;
  }
  // Called at each step of the followed scene's sun animation, on the animation's thread; unset, the nodes are
  // refreshed there (ForceDisplayRefresh). A view drawing on another thread sets it to refresh on its own.
  std::function<void()> AnimationStepShown;
  TShdScene* ParentOmbrage() const { return fParentOmbrage; }
  // The camera looks straight at the one selected face.
  bool IsViewFacingSelectedFace(const TViewCamera& aCamera) const;

  bool EnableDomePairSelection = true;
  bool ShowModules = false;
  // The nodes made from now on follow their objects' changes and deletion (a picture drawn once does not).
  bool FollowObjects = true;

  // Called by a node that goes while selected or highlighted.
  void NodeGone(TGLShdObject* aNode);

 private:
  void CollectFrom(const TGLShdObject& aNode, const TNodeRenderInfo& aInfo, std::vector<TNodeDrawList>& bLists) const;
  template <class F>
  void WalkFaces(F&& aVisit) const;
  TGLShdObject* SubstituteBuilding(TGLShdObject* aObj) const;
  TGLShdObject* DomePairNode(const TGLShdObject* aObj) const;

  // Off the shown scene's view when it is this node.
  void LeaveSceneView();

  std::vector<TGLShdObject*> fSelectedObjects;
  TShdScene* fParentOmbrage = nullptr;
  // The scene whose sun animation this node follows (its handler is in that scene's list).
  TShdScene* fAnimationScene = nullptr;
  void FollowAnimationOf(TShdScene* aScene);
  TProgressState OnAnimationStep(double aProgressFraction, const std::string& aMessage);
  TGLShdObject* fHighlightedObject = nullptr;
};

}  // namespace tarvik
