#pragma once
// The open 3D view of a scene as the scene asks it: its selection of objects. The view sets itself on the scene
// while it is open (TShdScene::fSceneObjects) and takes itself off when it closes or shows another scene; a scene
// that goes first tells its view, which then holds no pointer to it.

namespace tarvik {

class TShdObject;
class TShdScene;
class TGLShdObject;

class TShdSceneView {
 public:
  virtual ~TShdSceneView() = default;
  // The view's node whose object is aObj; none by default.
  virtual TGLShdObject* GetObjFromParent(const TShdObject& /*aObj*/) const { return nullptr; }
  virtual bool IsSelected(const TShdObject& aObj) const = 0;
  virtual int NSelectedFields() const = 0;
  virtual int NSelectedTables() const = 0;
  // aScene, the scene shown, is being destroyed (its objects still exist): the view drops its nodes and its link.
  virtual void SceneGone(TShdScene& /*aScene*/) {}
};

}  // namespace tarvik
