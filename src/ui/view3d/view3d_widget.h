#pragma once
// The 3D view of the near-shading scene in a window: the scene's nodes drawn through OpenGL (core profile 3.3),
// turned around its target with the left button, moved with the right one, zoomed with the wheel; a click picks
// the object under the pointer by colour (tolerant in the technical view, where objects are thin lines) and selects
// it with the shift states (Shift adds, Ctrl removes); the pointer over an object highlights it.
#include <functional>
#include <memory>

#include <QOpenGLWidget>

#include "shading/view/scene_module.h"
#include "shading/view/scene_nodes.h"
#include "shading/view/shadow_volume.h"
#include "ui/view3d/gl_scene_renderer.h"
#include "ui/view3d/scene_picture.h"

namespace tarvik {
class TShdScene;
}

namespace tarvik::ui {

class TView3DWidget : public QOpenGLWidget {
 public:
  explicit TView3DWidget(QWidget* aParent = nullptr);
  ~TView3DWidget() override;

  void SetScene(TShdScene* aScene);
  TGLShdScene& Nodes() { return fNodes; }
  TScenePictureView& View() { return fView; }
  TGLShadowVolume& Shadows() { return fShadows; }
  // The element under window pixel (x, y from the top), by a pick pass; null over nothing or without a context.
  PPickEntry PickObjectAt(int aX, int aY, bool aTolerant);
  // Whether the window's context draws (false on a platform without OpenGL).
  bool HasContext() const { return fReady; }
  // Called after a click changed the selection of objects or faces.
  std::function<void()> OnSelectionChanged;

 protected:
  void initializeGL() override;
  void paintGL() override;
  void resizeGL(int aW, int aH) override;
  void mousePressEvent(QMouseEvent* aEvent) override;
  void mouseMoveEvent(QMouseEvent* aEvent) override;
  void mouseReleaseEvent(QMouseEvent* aEvent) override;
  void wheelEvent(QWheelEvent* aEvent) override;

 private:
  TGLFrame Frame(bool aPicking);
  TShdScene* fScene = nullptr;
  TGLShdScene fNodes;
  TScenePictureView fView;
  TGLSceneModule fModule;
  TGLShadowVolume fShadows;
  TGLApi fGL;
  TGLSceneRenderer fRenderer;
  bool fReady = false;
  QPoint fPressAt, fLastAt;
  bool fDragged = false;
};

}  // namespace tarvik::ui
