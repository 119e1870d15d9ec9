#pragma once
// The 3D view of the near-shading scene in a window: the scene's nodes drawn through OpenGL (core profile 3.3),
// turned around its target with the left button, moved with the right one, zoomed with the wheel; a click picks
// the object under the pointer by colour (tolerant in the technical view, where objects are thin lines) and selects
// it with the shift states (Shift adds, Ctrl removes); the pointer over an object highlights it.
//
// The window draws through an OpenGL child where the platform gives windows a context; elsewhere (the offscreen
// platform, a display without OpenGL) it draws its frames without a window, through the software rasteriser, and
// shows them as pictures. Its pick passes run on whichever of the two it has.
#include <deque>
#include <functional>
#include <memory>

#include <QWidget>

class QFont;
class QPainter;

#include "shading/tools/orientations_display.h"
#include "shading/tools/scene_tool.h"
#include "shading/tools/sun_path_display.h"
#include "shading/tools/view_tooltip.h"
#include "shading/view/scene_module.h"
#include "shading/view/scene_nodes.h"
#include "shading/view/shadow_volume.h"
#include "ui/view3d/gl_scene_renderer.h"
#include "ui/view3d/offscreen_context.h"
#include "ui/view3d/scene_picture.h"
#include "util/core/object_utils.h"

namespace tarvik {
class TShdScene;
}

namespace tarvik::ui {

class TView3DSurface;
class TView3DLabels;
class TView3DToolViewer;

class TView3DWidget : public QWidget {
 public:
  explicit TView3DWidget(QWidget* aParent = nullptr);
  ~TView3DWidget() override;

  void SetScene(TShdScene* aScene);
  // The view drawn again at the next frame, after any change of what it shows. Where it draws through its OpenGL
  // child, that child's frame is made again: the widget's own repaint alone would compose the child's former frame.
  // (Every caller that changes the scene, the camera or the tools asks through this one.)
  void update();
  using QWidget::update;
  TGLShdScene& Nodes() { return fNodes; }
  TScenePictureView& View() { return fView; }
  TGLShadowVolume& Shadows() { return fShadows; }
  // The element under window pixel (x, y from the top), by a pick pass; null over nothing or without any context.
  PPickEntry PickObjectAt(int aX, int aY, bool aTolerant);
  // Whether the window draws through a context of its own (false on a platform without OpenGL in windows).
  bool HasWindowContext() const;
  // The view as it stands, drawn as a picture of aWidth x aHeight at aDpi (lines dpi / 92); empty without a scene
  // or a context.
  TBitmap Snapshot(int aWidth, int aHeight, int aDpi);
  // Called after a click changed the selection of objects or faces.
  std::function<void()> OnSelectionChanged;
  // Whether a click may choose the drawn object under the pointer (one it may not is as a click on nothing), and
  // whether the pointer over it highlights it; unset, every object.
  std::function<bool(const TGLShdObject&)> ClickSelectable, Highlightable;
  // Which faces a click picks on the drawn object it hit (the face under the pointer, with the click's keys), asked
  // at each click; unset, none. Faces other than PV faces only on an object the click may choose.
  enum class TFacePicking { fpNone, fpAnyFace, fpPVFacesOnly };
  std::function<TFacePicking()> FacePicking;
  // Called after a click left the face it picked selected.
  std::function<void(TGLShdObject& aNode, PFace aFace)> OnFaceClicked;
  // The editor's tools: offered every mouse and key event first; what they leave goes to the camera and the
  // selection. Their handles are drawn (and picked) with the scene, their rubber bands and the tooltip over it.
  TSceneToolDispatcher& Tools() { return fTools; }
  TGLTooltip& Tooltip() { return fTooltip; }
  // The tooltip's box and texts as they are drawn now, and the font of its texts (bold for titles).
  TTooltipLayout TooltipLayout() const;
  static QFont TooltipFont(bool aBold);
  // The orientation figures' texts: bold, 12 pixels times the line scale (a picture at more than 92 dpi keeps them
  // in proportion).
  static QFont OrientationLabelFont(const QFont& aBase);
  // The grids, the axes and the light the scene is drawn in (the editor samples the grids for its view).
  TGLSceneModule& Module() { return fModule; }
  // The view as the tools see it (hand it to the tools made for this view).
  TToolViewer& ToolViewer();
  // The sun's course as a dome over the scene, for a site (radians); aDiameter in metres. Shown again with other
  // figures rebuilds it; hidden, it is dropped. The dome turns with the scene's building frame while the scene is
  // shown in building coordinates (rebuilt at the next frame after a change).
  void ShowSunPath(double aLatitude, double aLongitude, double aDiameter);
  void HideSunPath();
  const TSunPathDisplay* SunPath() const { return fSunPath.get(); }
  // The orientation figures, drawn over the scene placed by aModel (their normal is 1 long) while shown. A view may
  // show several at once (one per plane studied), each by its index from 0; asking for one makes it, hidden.
  TGLOrientationsTool& Orientations(int aIndex = 0);
  void ShowOrientations(bool aShown, const TMatrix4d& aModel = IdentityMatrix4d()) {
    ShowOrientations(0, aShown, aModel);
  }
  void ShowOrientations(int aIndex, bool aShown, const TMatrix4d& aModel = IdentityMatrix4d());
  bool OrientationsShown(int aIndex = 0) const;
  const TMatrix4d& OrientationsModel(int aIndex = 0) const;

 protected:
  void paintEvent(QPaintEvent* aEvent) override;
  void resizeEvent(QResizeEvent* aEvent) override;
  void mousePressEvent(QMouseEvent* aEvent) override;
  void mouseMoveEvent(QMouseEvent* aEvent) override;
  void mouseReleaseEvent(QMouseEvent* aEvent) override;
  void leaveEvent(QEvent* aEvent) override;
  void wheelEvent(QWheelEvent* aEvent) override;
  void keyPressEvent(QKeyEvent* aEvent) override;
  void keyReleaseEvent(QKeyEvent* aEvent) override;

 private:
  friend class TView3DSurface;
  friend class TView3DLabels;
  friend class TView3DToolViewer;
  void PaintLabels(QPainter& aPainter);
  void PaintToolLayers(QPainter& aPainter);
  // The orientation figures' arrow names and arcs' values, in the items' text colours.
  void PaintOrientationTexts(QPainter& aPainter, const TViewCamera& aCamera, const TGLOrientationsTool& aFigure,
                             const TMatrix4d& aModel);
  TGLFrame Frame(bool aPicking);
  // The sun path turned as the scene's coordinates are shown now.
  void FollowSunPathOffset();
  // The offscreen context, made at the window's size on first use (none current after it); null when none can be.
  TOffscreenGLContext* OffscreenContext(int aWidth, int aHeight);
  // With that context held current: its framebuffer at the window's size, the renderer ready; null when not.
  TGLSceneRenderer* OffscreenRenderer(const TOffscreenGLCurrent& aCurrent, int aWidth, int aHeight);
  void Refresh();

  TShdScene* fScene = nullptr;
  TGLShdScene fNodes;
  TScenePictureView fView;
  TGLSceneModule fModule;
  TGLShadowVolume fShadows;
  TView3DSurface* fSurface = nullptr;  // the OpenGL child, when windows have contexts
  TView3DLabels* fLabels = nullptr;    // the labels' layer over it
  std::unique_ptr<TOffscreenGLContext> fOffscreen;
  TGLSceneRenderer fOffscreenRenderer;
  bool fOffscreenReady = false;
  std::string fOffscreenWhy;  // why the offscreen context or its renderer failed
  bool fNotDrawnLogged = false;
  QPoint fPressAt, fLastAt;
  bool fDragged = false;
  TGLTooltip fTooltip;
  std::unique_ptr<TView3DToolViewer> fToolViewer;
  TSceneToolDispatcher fTools{fTooltip};
  bool fToolOwnsPress = false;  // a tool took the press: the drag and the release are its own
  std::unique_ptr<TSunPathDisplay> fSunPath;
  struct TShownOrientations {
    TGLOrientationsTool Figure;
    bool Shown = false;
    TMatrix4d Model = IdentityMatrix4d();
  };
  // A deque: the figures handed out stay where they are when another is made.
  std::deque<TShownOrientations> fOrientations{1};
};

// The view's snapshot lent to its scene for the time of a print (the report takes it as the scene's picture), and
// taken back after it.
class TScenePrintSnapshot {
 public:
  TScenePrintSnapshot(TView3DWidget& aView, TShdScene& bScene, int aWidth, int aHeight, int aDpi);
  ~TScenePrintSnapshot();
  TScenePrintSnapshot(const TScenePrintSnapshot&) = delete;
  TScenePrintSnapshot& operator=(const TScenePrintSnapshot&) = delete;
  bool Taken() const { return !fBitmap.Empty(); }

 private:
  TShdScene& fScene;
  TBitmap fBitmap;
  const TBitmap* fFormer = nullptr;
};

}  // namespace tarvik::ui
