#include "ui/view3d/view3d_widget.h"

#include <cmath>

#include <QMouseEvent>
#include <QOpenGLContext>
#include <QPainter>
#include <QWheelEvent>

#include "shading/scene/shd_scene.h"
#include "ui/framework/screen_cursors.h"
#include "ui/view3d/view_labels.h"

namespace tarvik::ui {

namespace {
// The screen cursors of the view: turning the camera, and pointing at a pickable object.
constexpr int kView3DCursorTurn = 100;
constexpr int kView3DCursorPoint = 101;
}  // namespace

TView3DWidget::TView3DWidget(QWidget* aParent) : QOpenGLWidget(aParent) {
  QSurfaceFormat f = format();
  f.setVersion(3, 3);
  f.setProfile(QSurfaceFormat::CoreProfile);
  f.setDepthBufferSize(24);
  f.setStencilBufferSize(8);
  setFormat(f);
  setMouseTracking(true);
  setMinimumSize(320, 240);
}

TView3DWidget::~TView3DWidget() {
  if (fReady) {
    makeCurrent();
    fRenderer.Release();
    doneCurrent();
  }
}

void TView3DWidget::SetScene(TShdScene* aScene) {
  fScene = aScene;
  ClearPickRegistry();
  fNodes.Build(aScene);
  if (aScene != nullptr) fView = DefaultScenePictureView(*aScene, fNodes, std::max(1, width()), std::max(1, height()));
  fNodes.ShowModules = fView.ShowModules;
  if (fView.Mode == tViewMode::vmRealist)
    fNodes.SwitchToRealisticMode();
  else
    fNodes.SwitchToTechnicalMode();
  update();
}

void TView3DWidget::initializeGL() {
  QOpenGLContext* c = context();
  std::string missing, reason;
  fReady = c != nullptr &&
           fGL.Load([c](const char* n) { return reinterpret_cast<void*>(c->getProcAddress(n)); }, missing) &&
           fRenderer.Init(fGL, reason);
  if (fReady) fRenderer.SetPictureLoader(LoadPictureRGBA);
}

void TView3DWidget::resizeGL(int aW, int aH) {
  fView.Camera.Width = std::max(1, aW);
  fView.Camera.Height = std::max(1, aH);
}

TGLFrame TView3DWidget::Frame(bool aPicking) {
  TGLFrame f = ScenePictureFrame(fNodes, fView, fModule, fShadows);
  if (aPicking) {
    f.Picking = true;
    f.Nodes.clear();
    TNodeRenderInfo info;
    info.Picking = true;
    info.SceneScale = fView.Camera.SceneScale;
    fNodes.CollectDrawLists(info, f.Nodes);
  }
  // The view's pixels, not the logical size, on screens that scale.
  f.Camera.Width = static_cast<int>(std::lround(width() * devicePixelRatioF()));
  f.Camera.Height = static_cast<int>(std::lround(height() * devicePixelRatioF()));
  return f;
}

void TView3DWidget::paintGL() {
  if (!fReady) return;
  fRenderer.Render(Frame(false));
  QPainter p(this);
  TScenePictureView v = fView;
  v.Camera.Width = width();
  v.Camera.Height = height();
  PaintViewLabels(p, v, fScene != nullptr ? fScene->SgnLatProjet() : 1, false, fView.Camera.Orthogonal);
}

PPickEntry TView3DWidget::PickObjectAt(int aX, int aY, bool aTolerant) {
  if (!fReady) return nullptr;
  makeCurrent();
  const TGLFrame f = Frame(true);
  fRenderer.Render(f);
  const double r = devicePixelRatioF();
  const int x = static_cast<int>(std::lround(aX * r)), y = static_cast<int>(std::lround(aY * r));
  const int R = aTolerant ? kPickTolerance : 0;
  const std::vector<uint8_t> sq = fRenderer.ReadSquare(x, y, R, f.Camera.Height);
  doneCurrent();
  update();
  return PickInSquare(PickRegistry(), sq.data(), R);
}

void TView3DWidget::mousePressEvent(QMouseEvent* aEvent) {
  fPressAt = fLastAt = aEvent->position().toPoint();
  fDragged = false;
}

void TView3DWidget::mouseMoveEvent(QMouseEvent* aEvent) {
  const QPoint p = aEvent->position().toPoint();
  const QPoint d = p - fLastAt;
  fLastAt = p;
  TViewCamera& c = fView.Camera;
  if (aEvent->buttons() & Qt::LeftButton) {
    fDragged = fDragged || (p - fPressAt).manhattanLength() > 3;
    // Turn about the target: azimuth with x, height with y, never over the zenith.
    const double dx = c.Position.x - c.Target.x, dy = c.Position.y - c.Target.y, dz = c.Position.z - c.Target.z;
    const double r = std::sqrt(dx * dx + dy * dy + dz * dz);
    double az = std::atan2(dy, dx) - d.x() * 0.01;
    double el = std::asin(std::clamp(dz / (r > 0 ? r : 1), -1.0, 1.0)) + d.y() * 0.01;
    el = std::clamp(el, -1.55, 1.55);
    c.Position = {static_cast<float>(c.Target.x + r * std::cos(el) * std::cos(az)),
                  static_cast<float>(c.Target.y + r * std::cos(el) * std::sin(az)),
                  static_cast<float>(c.Target.z + r * std::sin(el))};
    setCursor(ScreenCursor(kView3DCursorTurn));
    update();
    return;
  }
  if (aEvent->buttons() & Qt::RightButton) {
    fDragged = true;
    // Move the camera and its target together in the view plane.
    const TVector3f a = c.ScreenToWorld(fLastAt.x() - d.x(), c.Height - (fLastAt.y() - d.y()), 0.5);
    const TVector3f b = c.ScreenToWorld(fLastAt.x(), c.Height - fLastAt.y(), 0.5);
    const TVector3f m{a.x - b.x, a.y - b.y, a.z - b.z};
    c.Position = {c.Position.x + m.x, c.Position.y + m.y, c.Position.z + m.z};
    c.Target = {c.Target.x + m.x, c.Target.y + m.y, c.Target.z + m.z};
    update();
    return;
  }
  const bool tolerant = fNodes.ViewMode() != tViewMode::vmRealist;
  PPickEntry e = PickObjectAt(p.x(), p.y(), tolerant);
  auto* node = e != nullptr ? dynamic_cast<TGLShdObject*>(e->Obj) : nullptr;
  if (node != fNodes.HighlightedObject()) {
    if (node != nullptr)
      fNodes.HighlightObject(node);
    else
      fNodes.ClearObjectHighlighting();
    update();
  }
  setCursor(node != nullptr ? ScreenCursor(kView3DCursorPoint) : QCursor());
}

void TView3DWidget::mouseReleaseEvent(QMouseEvent* aEvent) {
  unsetCursor();
  if (fDragged || aEvent->button() != Qt::LeftButton) return;
  const std::string before = fNodes.GetSelectionString();
  const QPoint p = aEvent->position().toPoint();
  PPickEntry e = PickObjectAt(p.x(), p.y(), fNodes.ViewMode() != tViewMode::vmRealist);
  TShiftState s = 0;
  if (aEvent->modifiers() & Qt::ShiftModifier) s |= ssShift;
  if (aEvent->modifiers() & Qt::ControlModifier) s |= ssCtrl;
  if (aEvent->modifiers() & Qt::AltModifier) s |= ssAlt;
  if (auto* node = e != nullptr ? dynamic_cast<TGLShdObject*>(e->Obj) : nullptr)
    fNodes.SelectObject(node, s);
  else if ((s & (ssShift | ssCtrl)) == 0)
    fNodes.ClearObjectsSelection();
  if (fNodes.GetSelectionString() != before && OnSelectionChanged) OnSelectionChanged();
  update();
}

void TView3DWidget::wheelEvent(QWheelEvent* aEvent) {
  TViewCamera& c = fView.Camera;
  const double f = std::pow(1.0015, aEvent->angleDelta().y());
  if (c.Orthogonal) {
    c.SceneScale = std::clamp(c.SceneScale * f, 1e-3, 1e4);
  } else {
    c.Position = {static_cast<float>(c.Target.x + (c.Position.x - c.Target.x) / f),
                  static_cast<float>(c.Target.y + (c.Position.y - c.Target.y) / f),
                  static_cast<float>(c.Target.z + (c.Position.z - c.Target.z) / f)};
  }
  update();
}

}  // namespace tarvik::ui
