/*
 * Shows a scene in a widget and turns mouse, wheel and key input into tool actions, camera moves
 * and selection. Where windows can compose OpenGL, a child surface draws each frame and a second
 * child paints the labels above it; elsewhere paintEvent draws the frame in an offscreen context
 * and paints it as an image. Both ways take their picture from Frame() and their texts from
 * PaintLabels(), so they share the view, the nodes and the tools. Input goes to the tools first
 * and reaches the camera or the picking only when they leave it. State changes end in Refresh(),
 * which schedules a repaint rather than drawing at once.
 */
#include "ui/view3d/view3d_widget.h"

#include <cmath>

#include <QFontMetrics>
#include <QImage>
#include <QKeyEvent>
#include <QMetaObject>
#include <QMouseEvent>
#include <QGuiApplication>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLWidget>
#include <QPainter>
#include <QVBoxLayout>
#include <QWheelEvent>

#include "shading/scene/shd_scene.h"
#include "util/core/log.h"
#include "ui/framework/screen_cursors.h"
#include "ui/framework/ui_text.h"
#include "ui/view3d/view_labels.h"

namespace tarvik::ui {

namespace {

// The format the view's window context asks for: core profile 3.3, depth and stencil for the shadow volumes.
QSurfaceFormat View3DSurfaceFormat(QSurfaceFormat aFormat) {
  // Only these settings change; whatever else the given format carries is handed back as it came.
  aFormat.setVersion(3, 3);
  aFormat.setProfile(QSurfaceFormat::CoreProfile);
  aFormat.setDepthBufferSize(24);
  aFormat.setStencilBufferSize(8);
  return aFormat;
}

// Whether windows can draw the view through a context of their own: a context of the view's format made and made
// current. The offscreen and minimal platforms compose no OpenGL child into a window, even where they make contexts
// (the offscreen one over an X display, through GLX): a widget that asked for one there fails at its first flush.
// Asked once: the platform and its driver stay what they are for the process.
bool View3DWindowsHaveOpenGL() {
  // The static is filled at the first call, so the application object must exist by then; a
  // negative answer is kept as well and not tried again.
  static const bool have = [] {
    const QString platform = QGuiApplication::platformName();
    if (platform == QLatin1String("offscreen") || platform == QLatin1String("minimal")) return false;
    QOpenGLContext probe;
    probe.setFormat(View3DSurfaceFormat(QSurfaceFormat::defaultFormat()));
    // A driver may create a context of a lower version than asked, so the version obtained is
    // compared. The pair compares major first: 3.2 is refused, 4.0 passes.
    if (!probe.create() || probe.format().version() < qMakePair(3, 3)) return false;
    QOffscreenSurface surface;
    surface.setFormat(probe.format());
    surface.create();
    if (!surface.isValid() || !probe.makeCurrent(&surface)) return false;
    probe.doneCurrent();
    return true;
  }();
  return have;
}

// Qt counts the button just pressed in a press event's buttons but no longer counts the released
// one in a release event, so a tool sees ssLeft with a left press and not with its release.
TShiftState View3DShiftOf(Qt::KeyboardModifiers aModifiers, Qt::MouseButtons aButtons) {
  TShiftState s = 0;
  if (aModifiers & Qt::ShiftModifier) s |= ssShift;
  if (aModifiers & Qt::ControlModifier) s |= ssCtrl;
  if (aModifiers & Qt::AltModifier) s |= ssAlt;
  if (aButtons & Qt::LeftButton) s |= ssLeft;
  if (aButtons & Qt::RightButton) s |= ssRight;
  if (aButtons & Qt::MiddleButton) s |= ssMiddle;
  return s;
}

// On false bButton is left unset, so a caller must test the result before using it.
bool View3DButtonOf(Qt::MouseButton aButton, TMouseButton& bButton) {
  switch (aButton) {
    case Qt::LeftButton:
      bButton = TMouseButton::mbLeft;
      return true;
    case Qt::RightButton:
      bButton = TMouseButton::mbRight;
      return true;
    case Qt::MiddleButton:
      bButton = TMouseButton::mbMiddle;
      return true;
    default:
      return false;
  }
}

// The tools' key codes: the arrows, Escape, and letters and digits as their upper-case character.
int View3DKeyCode(int aQtKey) {
  switch (aQtKey) {
    case Qt::Key_Left:
      return kVKLeft;
    case Qt::Key_Up:
      return kVKUp;
    case Qt::Key_Right:
      return kVKRight;
    case Qt::Key_Down:
      return kVKDown;
    case Qt::Key_Escape:
      return kVKEscape;
    default:
      // Qt numbers these keys by their upper-case character (Key_A is 0x41), so the code passes
      // unchanged; the range also lets through the seven codes between 9 and A. 0 means that the
      // tools are not asked.
      return (aQtKey >= Qt::Key_0 && aQtKey <= Qt::Key_Z) ? aQtKey : 0;
  }
}

// Clamped because QColor takes components outside 0 to 1 as invalid or as an extended-range
// colour.
QColor View3DColor(const TVector4f& c) {
  return QColor::fromRgbF(std::clamp(c.x, 0.0f, 1.0f), std::clamp(c.y, 0.0f, 1.0f), std::clamp(c.z, 0.0f, 1.0f),
                          std::clamp(c.w, 0.0f, 1.0f));
}

// The tooltip's font: Verdana, 13 pixels, 2 pixels between lines.
class TView3DTooltipFont final : public TTooltipFont {
 public:
  // Measured in the very font the texts are drawn in, so that the box fits what is drawn.
  TView3DTooltipFont() : fFont(Font(false)), fMetrics(fFont) {}
  // Sized in pixels rather than points, so that the text matches CharHeight() whatever the
  // screen's resolution.
  static QFont Font(bool aBold) {
    QFont f("Verdana");
    f.setPixelSize(13);
    f.setBold(aBold);
    return f;
  }
  // The width of the widest line, as a text may hold several separated by line feeds; an empty
  // text gives 0.
  int TextWidth(const std::string& aText) const override {
    int w = 0;
    for (const QString& line : QString::fromStdString(aText).split('\n')) w = std::max(w, fMetrics.horizontalAdvance(line));
    return w;
  }
  // Together with VerticalSpacing() this makes a line step of 15 pixels, which PaintToolLayers
  // uses as a literal when it draws the rows; change them together.
  int CharHeight() const override { return 13; }
  int VerticalSpacing() const override { return 2; }

 private:
  // Declared before fMetrics, which is built from it: members are initialised in the order of
  // their declaration.
  QFont fFont;
  QFontMetrics fMetrics;
};
}  // namespace

// The view as its tools see it.
class TView3DToolViewer final : public TToolViewer {
 public:
  explicit TView3DToolViewer(TView3DWidget& aOwner) : fOwner(aOwner) {}
  // The widget's own camera, not a copy, so what a tool changes in it shows in the next frame.
  TViewCamera& Camera() override { return fOwner.fView.Camera; }
  PPickEntry PickObjectAt(int aX, int aY, bool aTolerant) override { return fOwner.PickObjectAt(aX, aY, aTolerant); }
  void Repaint() override { fOwner.Refresh(); }
  void SetCursor(int aCursor) override {
    if (aCursor == kNotAllowedCursor)
      fOwner.setCursor(Qt::ForbiddenCursor);
    else
      fOwner.setCursor(ScreenCursor(aCursor));
  }
  TGLShdScene* SceneObjects() override { return &fOwner.fNodes; }
  int Dpi() const override { return fOwner.logicalDpiX(); }

 private:
  // Not owned; the widget owns this viewer and so outlives it.
  TView3DWidget& fOwner;
};

// The labels' layer over the OpenGL child.
class TView3DLabels final : public QWidget {
 public:
  // Mouse events pass through to the view below, and without a background of its own the layer
  // leaves the OpenGL picture visible between the labels.
  explicit TView3DLabels(TView3DWidget& aOwner) : QWidget(&aOwner), fOwner(aOwner) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
  }

 protected:
  void paintEvent(QPaintEvent* /*aEvent*/) override {
    QPainter p(this);
    fOwner.PaintLabels(p);
  }

 private:
  TView3DWidget& fOwner;
};

// The OpenGL child: draws the owner's frames with the window's context; the owner keeps the events.
class TView3DSurface final : public QOpenGLWidget {
 public:
  explicit TView3DSurface(TView3DWidget& aOwner) : QOpenGLWidget(&aOwner), fOwner(aOwner) {
    setFormat(View3DSurfaceFormat(format()));
    setAttribute(Qt::WA_TransparentForMouseEvents);
  }
  ~TView3DSurface() override {
    // The renderer's OpenGL objects can be released only with their context current, and Renderer
    // and GL still exist here. As a child of the view this runs in QWidget's destructor, after the
    // view's own members are gone, so nothing here may touch fOwner.
    if (Ready) {
      makeCurrent();
      Renderer.Release();
      doneCurrent();
    }
  }
  // Draws the picking frame into the widget's own framebuffer, over the visible picture; the
  // update() at the end schedules a normal frame to replace it. aX, aY and aR are in device
  // pixels.
  std::vector<uint8_t> Pick(const TGLFrame& aFrame, int aX, int aY, int aR) {
    makeCurrent();
    Renderer.Render(aFrame);
    std::vector<uint8_t> sq = Renderer.ReadSquare(aX, aY, aR, aFrame.Camera.Height);
    doneCurrent();
    update();
    return sq;
  }
  // Stays false until Qt has called initializeGL, which happens no earlier than the first showing,
  // and also when loading or initialising fails; paintGL then draws nothing.
  bool Ready = false;
  TGLSceneRenderer Renderer;

 protected:
  void initializeGL() override {
    QOpenGLContext* c = context();
    std::string missing, reason;
    // The order matters: the renderer is initialised with the functions that Load has just
    // resolved, and is not tried when some are missing.
    Ready = c != nullptr && GL.Load([c](const char* n) { return reinterpret_cast<void*>(c->getProcAddress(n)); }, missing) &&
            Renderer.Init(GL, reason);
    if (Ready) Renderer.SetPictureLoader(LoadPictureRGBA);
  }
  void paintGL() override {
    if (!Ready) return;
    Renderer.Render(fOwner.Frame(false));
    Renderer.ResetState();
    // The labels lie on their own layer above (the toolkit composes it over the frame).
    if (fOwner.fLabels != nullptr) fOwner.fLabels->update();
  }

 private:
  TView3DWidget& fOwner;
  TGLApi GL;
};

// The way of drawing is chosen here for the widget's whole life: fSurface and fLabels stay null
// when windows have no OpenGL, and the other methods test them to tell which way applies.
TView3DWidget::TView3DWidget(QWidget* aParent) : QWidget(aParent) {
  // Without tracking Qt reports moves only while a button is down, and neither the highlighting
  // nor the tools would follow a free pointer.
  setMouseTracking(true);
  setFocusPolicy(Qt::StrongFocus);
  fToolViewer = std::make_unique<TView3DToolViewer>(*this);
  setMinimumSize(320, 240);
  // A window shows the directions until its owner's toggle hides them (a picture only when asked).
  fView.Cardinal = true;
  // A sun animation may step on a worker: the nodes are built again and drawn on this widget's thread.
  fNodes.AnimationStepShown = [this] {
    // Called on the widget's own thread this runs at once, from a worker it is queued to the
    // widget's thread; with the widget as context, Qt drops a queued call once the widget is
    // destroyed.
    QMetaObject::invokeMethod(
        this,
        [this] {
          fNodes.ForceDisplayRefresh();
          Refresh();
        },
        Qt::AutoConnection);
  };
  if (View3DWindowsHaveOpenGL()) {
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    fSurface = new TView3DSurface(*this);
    l->addWidget(fSurface);
    // The labels are not in the layout, which would place them beside the surface; resizeEvent
    // gives them the whole area instead, and raise() keeps them on top.
    fLabels = new TView3DLabels(*this);
    fLabels->raise();
  } else {
    // Qt then skips erasing the background, so paintEvent must cover the whole area itself, with
    // the picture or with white.
    setAttribute(Qt::WA_OpaquePaintEvent);
  }
}

TView3DWidget::~TView3DWidget() {
  // The volume goes before the nodes (members end in reverse): they leave it first.
  fNodes.AddAsCasterTo(nullptr);
  // The renderer's OpenGL objects must be released with their context current, while fOffscreen
  // still exists; nothing is released when no offscreen renderer was ever made ready.
  const TOffscreenGLCurrent current(fOffscreen.get());
  if (current.Current() && fOffscreenReady) fOffscreenRenderer.Release();
}

TToolViewer& TView3DWidget::ToolViewer() { return *fToolViewer; }

// Still false with a surface that has not been initialised, so a pick before the first showing
// goes through the offscreen context.
bool TView3DWidget::HasWindowContext() const { return fSurface != nullptr && fSurface->Ready; }

// The nodes are built first because the default view is framed on them. With a scene the whole
// view is replaced, so settings such as the sun's height have to be made after this call; with
// null the former view stays. The size is at least 1 x 1 for a widget without an extent.
void TView3DWidget::SetScene(TShdScene* aScene) {
  fScene = aScene;
  // The pick ids of the former nodes went with them; other views keep theirs (the registry is not cleared).
  fNodes.Build(aScene);
  fNodes.AddAsCasterTo(&fShadows);
  if (aScene != nullptr) fView = DefaultScenePictureView(*aScene, fNodes, std::max(1, width()), std::max(1, height()));
  fNodes.ShowModules = fView.ShowModules;
  if (fView.Mode == tViewMode::vmRealist)
    fNodes.SwitchToRealisticMode();
  else
    fNodes.SwitchToTechnicalMode();
  Refresh();
}

void TView3DWidget::Refresh() {
  if (fSurface != nullptr) {
    fSurface->update();
    if (fLabels != nullptr) fLabels->update();
  } else {
    // Named with its class on purpose: this class' own update() calls Refresh(), and a plain call
    // would recurse without end.
    QWidget::update();
  }
}

// QWidget::update() is not virtual, so only calls made through this class land here; through a
// QWidget pointer only the widget itself is marked for repainting, not its surface.
void TView3DWidget::update() { Refresh(); }

void TView3DWidget::resizeEvent(QResizeEvent* aEvent) {
  QWidget::resizeEvent(aEvent);
  if (fLabels != nullptr) fLabels->setGeometry(rect());
  // Kept in logical pixels, the unit of the mouse events and the painter; Frame() converts its own
  // copy to device pixels. The camera's scale and position stay as they are.
  fView.Camera.Width = std::max(1, width());
  fView.Camera.Height = std::max(1, height());
}

// Builds a frame from the present state, for the screen or for picking. Painting and picking both
// come through here, so the pointer meets the same tools, sun path and figures that are drawn.
TGLFrame TView3DWidget::Frame(bool aPicking) {
  FollowSunPathOffset();
  TGLFrame f = ScenePictureFrame(fNodes, fView, fModule, fShadows);
  TNodeRenderInfo info;
  info.Picking = aPicking;
  info.SceneScale = fView.Camera.SceneScale;
  if (aPicking) {
    f.Picking = true;
    // ScenePictureFrame has already collected the nodes for display; they are dropped and
    // collected again with Picking set, while the camera of the frame is kept.
    f.Nodes.clear();
    fNodes.CollectDrawLists(info, f.Nodes);
  }
  // The tools' handles after the scene, so that those drawn over everything lie over it.
  fTools.CollectDrawLists(info, f.Nodes);
  if (fSunPath) fSunPath->CollectDrawLists(info, f.Nodes);
  for (const TShownOrientations& o : fOrientations)
    if (o.Shown) o.Figure.CollectDrawLists(info, o.Model, f.Nodes);
  // The view's pixels, not the logical size, on screens that scale.
  f.Camera.Width = std::max(1, static_cast<int>(std::lround(width() * devicePixelRatioF())));
  f.Camera.Height = std::max(1, static_cast<int>(std::lround(height() * devicePixelRatioF())));
  return f;
}

// Replaces any path shown before. The callers give both angles in radians and aDiameter in the
// scene's units.
void TView3DWidget::ShowSunPath(double aLatitude, double aLongitude, double aDiameter) {
  fSunPath = std::make_unique<TSunPathDisplay>(aLatitude, aLongitude);
  fSunPath->Diameter = aDiameter;
  FollowSunPathOffset();
  fSunPath->Visible = true;
  Refresh();
}

void TView3DWidget::FollowSunPathOffset() {
  // Asked again for every frame, so that a change of the scene's orientation shows without a new
  // ShowSunPath; without a scene the offset is 0.
  if (fSunPath) fSunPath->SetAzimOffset(fScene != nullptr ? SunPathAzimOffset(*fScene) : 0.0);
}

void TView3DWidget::HideSunPath() {
  fSunPath.reset();
  Refresh();
}

// Creates what is asked for: index 2 of an empty list makes three entries, of which the caller
// gets the last. A negative index counts as 0.
TGLOrientationsTool& TView3DWidget::Orientations(int aIndex) {
  const size_t i = size_t(std::max(0, aIndex));
  if (i >= fOrientations.size()) fOrientations.resize(i + 1);
  return fOrientations[i].Figure;
}

void TView3DWidget::ShowOrientations(int aIndex, bool aShown, const TMatrix4d& aModel) {
  // Called only to make the list long enough, so that the entry indexed next exists.
  Orientations(aIndex);
  TShownOrientations& o = fOrientations[size_t(std::max(0, aIndex))];
  o.Shown = aShown;
  o.Model = aModel;
  Refresh();
}

// Unlike Orientations() this adds no entry, and a negative index gives false instead of meaning
// the first figure.
bool TView3DWidget::OrientationsShown(int aIndex) const {
  return aIndex >= 0 && size_t(aIndex) < fOrientations.size() && fOrientations[size_t(aIndex)].Shown;
}

const TMatrix4d& TView3DWidget::OrientationsModel(int aIndex) const {
  // Static because a reference is returned: an index without an entry gets this identity matrix,
  // which outlives the call.
  static const TMatrix4d kNone = IdentityMatrix4d();
  return aIndex >= 0 && size_t(aIndex) < fOrientations.size() ? fOrientations[size_t(aIndex)].Model : kNone;
}

// Made at first use. After a failure the pointer stays null, so the next call tries again and
// fOffscreenWhy holds the latest reason. The size matters only for the making; OffscreenRenderer()
// adapts an existing context.
TOffscreenGLContext* TView3DWidget::OffscreenContext(int aWidth, int aHeight) {
  if (!fOffscreen) {
    fOffscreen = TOffscreenGLContext::Create(aWidth, aHeight, fOffscreenWhy);
    // Made current by its making: current only while a frame is drawn.
    if (fOffscreen) fOffscreen->DoneCurrent();
  }
  return fOffscreen.get();
}

TGLSceneRenderer* TView3DWidget::OffscreenRenderer(const TOffscreenGLCurrent& aCurrent, int aWidth, int aHeight) {
  // Tested first, as fOffscreen may be null after a failed making and is used right below.
  if (!aCurrent.Current()) return nullptr;
  if ((fOffscreen->Width() != aWidth || fOffscreen->Height() != aHeight) &&
      !fOffscreen->Resize(aWidth, aHeight, fOffscreenWhy))
    return nullptr;
  if (!fOffscreenReady) {
    // Runs with the context current, once it succeeds not again; a failure is retried at the next
    // frame and leaves its reason for paintEvent to show.
    fOffscreenReady = fOffscreenRenderer.Init(fOffscreen->GL(), fOffscreenWhy);
    if (fOffscreenReady) fOffscreenRenderer.SetPictureLoader(LoadPictureRGBA);
  }
  return fOffscreenReady ? &fOffscreenRenderer : nullptr;
}

void TView3DWidget::paintEvent(QPaintEvent* /*aEvent*/) {
  if (fSurface != nullptr) return;
  QPainter p(this);
  const TGLFrame f = Frame(false);
  std::vector<uint8_t> rgba;
  {
    // The inner block ends the context's being current before the painting goes on.
    const TOffscreenGLCurrent current(OffscreenContext(f.Camera.Width, f.Camera.Height));
    if (TGLSceneRenderer* r = OffscreenRenderer(current, f.Camera.Width, f.Camera.Height)) {
      r->Render(f);
      rgba = r->ReadFrame(f.Camera.Width, f.Camera.Height);
    }
  }
  if (rgba.empty()) {
    // No drawing at all on this computer: the user reads why in the view's place (the scene and its edits stay).
    if (!fNotDrawnLogged) WriteLogMsg("3D view not drawn: " + fOffscreenWhy, "TView3DWidget", "paintEvent", ltErr);
    // Paint events come again and again, so the reason is logged once per widget while the message
    // is painted each time.
    fNotDrawnLogged = true;
    p.fillRect(rect(), Qt::white);
    p.setPen(Qt::black);
    p.drawText(rect().adjusted(20, 20, -20, -20), Qt::AlignCenter | Qt::TextWordWrap,
               UiText("View3DNotDrawn") + QStringLiteral("\n\n") + UiText("ShdPleaseUpdateDriver"));
    return;
  }
  // QImage uses the buffer without copying it, so rgba must live until drawImage is done. The RGBX
  // format ignores the fourth byte, so alpha left in the frame does not make the picture
  // translucent.
  QImage img(rgba.data(), f.Camera.Width, f.Camera.Height, 4 * f.Camera.Width, QImage::Format_RGBX8888);
  // Without the ratio a frame 1920 wide for a view of 1280 would be painted at 1.5 times its size.
  img.setDevicePixelRatio(devicePixelRatioF());
  p.drawImage(0, 0, img);
  PaintLabels(p);
}

void TView3DWidget::PaintLabels(QPainter& aPainter) {
  // A copy, so that the camera's size can be set to the logical one that the painter works in,
  // without touching the view.
  TScenePictureView v = fView;
  v.Camera.Width = width();
  v.Camera.Height = height();
  PaintViewLabels(aPainter, v, fScene != nullptr ? fScene->SgnLatProjet() : 1, v.BuildingFrame,
                  CompassShown(v.BuildingFrame, v.SingleObject, v.Camera));
  for (const TShownOrientations& o : fOrientations)
    if (o.Shown) PaintOrientationTexts(aPainter, v.Camera, o.Figure, o.Model);
  // Painted last, so that the tools' overlays and the tooltip lie over the directions, the compass
  // and the figures' texts.
  PaintToolLayers(aPainter);
}

QFont TView3DWidget::OrientationLabelFont(const QFont& aBase) {
  QFont font = aBase;
  font.setBold(true);
  // At least 1, as Qt refuses a pixel size of 0 or less.
  font.setPixelSize(std::max(1, static_cast<int>(std::lround(12 * GLLineScale()))));
  return font;
}

void TView3DWidget::PaintOrientationTexts(QPainter& aPainter, const TViewCamera& aCamera,
                                          const TGLOrientationsTool& aFigure, const TMatrix4d& aModel) {
  const TGLOrientationsTool& d = aFigure;
  const QFont font = OrientationLabelFont(aPainter.font());
  aPainter.save();
  aPainter.setFont(font);
  const QFontMetrics fm(font);
  const auto paint = [&](const std::string& aText, const TOrientationText& aPlace, const TVector4f& aColor) {
    if (aText.empty()) return;
    // Anchors are given in the figure's own frame; aModel takes them to the scene. The result's w
    // is ignored, which holds for models that turn, scale and move but do not project.
    const TVector4f w = TransformPoint4d(aModel, {aPlace.Anchor.x, aPlace.Anchor.y, aPlace.Anchor.z, 1});
    const TVector3f p = aCamera.WorldToScreen({w.x, w.y, w.z});
    const QString text = QString::fromStdString(aText);
    const int tw = fm.horizontalAdvance(text), th = fm.height();
    // WorldToScreen counts y from the bottom and the painter from the top: in a view 720 high, p.y
    // = 700 becomes y = 20. The point is then moved by the text's size: centred, a text 40 wide
    // starts 20 to the left, while left and top need no change.
    double x = p.x, y = aCamera.Height - p.y;
    if (aPlace.Align == TOTTextAlign::Center) x -= tw / 2.0;
    if (aPlace.Align == TOTTextAlign::Right) x -= tw;
    if (aPlace.Layout == TOTTextLayout::Center) y -= th / 2.0;
    if (aPlace.Layout == TOTTextLayout::Bottom) y -= th;
    // Alpha is set to 1 so that the text stays readable beside a translucent figure.
    aPainter.setPen(View3DColor({aColor.x, aColor.y, aColor.z, 1}));
    aPainter.drawText(QRectF(x, y, tw + 1, th), Qt::AlignLeft | Qt::AlignTop, text);
  };
  for (const TOrientationLabel& l : d.Labels()) paint(l.Text, l.Place, l.Color);
  aPainter.restore();
}

void TView3DWidget::PaintToolLayers(QPainter& aPainter) {
  aPainter.save();
  aPainter.setRenderHint(QPainter::Antialiasing, false);
  std::vector<TToolOverlayShape> shapes;
  fTools.CollectOverlays(shapes);
  // Overlay points are already in window pixels from the top-left corner, so y is not turned round
  // as for the scene's labels.
  const auto toQ = [](const TVector3f& p) { return QPointF(p.x, p.y); };
  for (const TToolOverlayShape& s : shapes) {
    if (!s.Text.empty()) {
      // A text is centred on its shape's first point and cannot be placed without one.
      if (s.Points.empty()) continue;
      QFont font = aPainter.font();
      font.setPixelSize(std::max(1, s.FontSize));
      aPainter.setFont(font);
      aPainter.setPen(View3DColor(s.Outline));
      const QString text = QString::fromStdString(s.Text);
      const QFontMetrics fm(font);
      const int tw = fm.horizontalAdvance(text), th = fm.height();
      aPainter.drawText(QRectF(s.Points[0].x - tw / 2.0, s.Points[0].y - th / 2.0, tw + 1, th),
                        Qt::AlignLeft | Qt::AlignTop, text);
      continue;
    }
    // A fill with alpha 0 means outline only.
    if (s.Fill.w > 0) {
      aPainter.setPen(Qt::NoPen);
      aPainter.setBrush(View3DColor(s.Fill));
      if (!s.Triangles.empty()) {
        // Each three points in a row make one triangle and an incomplete rest is left out, so 8
        // points give 2 triangles. The triangles replace Points for the filling only; the outline
        // below still follows Points.
        for (size_t i = 0; i + 2 < s.Triangles.size(); i += 3) {
          const QPointF t[3] = {toQ(s.Triangles[i]), toQ(s.Triangles[i + 1]), toQ(s.Triangles[i + 2])};
          aPainter.drawPolygon(t, 3);
        }
      } else {
        QPolygonF poly;
        for (const TVector3f& p : s.Points) poly << toQ(p);
        aPainter.drawPolygon(poly);
      }
    }
    QPen pen(View3DColor(s.Outline));
    pen.setWidthF(s.Width);
    if (s.Pattern != 0) {
      // Dashes as the pattern's runs of lit and dark pixels, in pen widths.
      QList<qreal> dashes;
      int run = 1;
      // Walks the 16 bits from the lowest and closes a run where the bit changes, and at b = 16
      // the last one. $3333 gives eight runs of 2, $F0F0 four runs of 4. Qt measures dashes in pen
      // widths, hence the division: a run of 4 pixels with a pen 2 wide becomes 2.
      for (int b = 1; b <= 16; ++b) {
        const bool prev = (s.Pattern >> (b - 1)) & 1u;
        if (b < 16 && (((s.Pattern >> b) & 1u) != 0) == prev) {
          ++run;
          continue;
        }
        dashes << run / std::max(0.1, static_cast<double>(s.Width));
        run = 1;
      }
      // Qt expects dashes and gaps in pairs, so an odd list gets its first run appended.
      if (dashes.size() % 2 == 1) dashes << dashes.front();
      pen.setDashPattern(dashes);
    }
    aPainter.setPen(pen);
    aPainter.setBrush(Qt::NoBrush);
    QPolygonF poly;
    for (const TVector3f& p : s.Points) poly << toQ(p);
    if (s.Closed)
      aPainter.drawPolygon(poly);
    else
      aPainter.drawPolyline(poly);
  }
  // The tooltip, the view's one overlay layer, is painted here with the toolkit's painter rather than drawn as
  // lines of the GL frame's overlay slot: its rows are texts in the toolkit's fonts, which the GL frame cannot draw;
  // the painter's frame over the picture is the layer's own (window pixels from the top-left corner).
  if (fTooltip.Visible()) {
    const TTooltipLayout l = TooltipLayout();
    aPainter.setPen(Qt::NoPen);
    aPainter.setBrush(QColor::fromRgbF(1, 1, 0.75, 0.8));
    // A QRect made of two corners includes both, hence the - 1: Left 10 and Right 110 give a box
    // 100 wide.
    aPainter.drawRect(QRect(QPoint(l.Left, l.Top), QPoint(l.Right - 1, l.Bottom - 1)));
    aPainter.setPen(Qt::black);
    for (const TTooltipText& t : l.Texts) {
      aPainter.setFont(TooltipFont(t.Bold));
      int y = t.Y;
      for (const QString& line : QString::fromStdString(t.Text).split('\n')) {
        // 15 is the font's 13 pixels and the 2 between lines, as the layout counted them; the
        // width of 4000 is only there to keep a row from being cut.
        aPainter.drawText(QRect(t.X, y, 4000, 15), Qt::AlignLeft | Qt::AlignTop, line);
        y += 15;
      }
    }
  }
  aPainter.restore();
}

QFont TView3DWidget::TooltipFont(bool aBold) { return TView3DTooltipFont::Font(aBold); }

TTooltipLayout TView3DWidget::TooltipLayout() const {
  const TView3DTooltipFont font;
  return fTooltip.Layout(font, width(), height());
}

TBitmap TView3DWidget::Snapshot(int aWidth, int aHeight, int aDpi) {
  if (fScene == nullptr) return TBitmap();
  TScenePictureView v = fView;
  // The picture sees what the window sees, at the picture's own proportions.
  return ScenePictureRenderer().RenderBitmap(*fScene, aWidth, aHeight, aDpi, &v);
}

TScenePrintSnapshot::TScenePrintSnapshot(TView3DWidget& aView, TShdScene& bScene, int aWidth, int aHeight, int aDpi)
    : fScene(bScene), fBitmap(aView.Snapshot(aWidth, aHeight, aDpi)), fFormer(bScene.BitmapToPrint) {
  // From here until the destructor the scene prints this object's own bitmap. When no picture
  // could be made, the scene keeps the one it had.
  if (!fBitmap.Empty()) fScene.BitmapToPrint = &fBitmap;
}

// Puts the former pointer back, so the scene must outlive this object, and nested snapshots must
// end in reverse order.
TScenePrintSnapshot::~TScenePrintSnapshot() { fScene.BitmapToPrint = fFormer; }

// Draws a whole picking frame and reads the pixels round the pointer, so each call costs a frame.
// The result is null when nothing could be drawn.
PPickEntry TView3DWidget::PickObjectAt(int aX, int aY, bool aTolerant) {
  const TGLFrame f = Frame(true);
  const double r = devicePixelRatioF();
  // The pointer comes in logical pixels and is scaled just as Frame() scales the camera's size,
  // otherwise picks would miss on screens with a ratio other than 1.
  const int x = static_cast<int>(std::lround(aX * r)), y = static_cast<int>(std::lround(aY * r));
  const int R = aTolerant ? kPickTolerance : 0;
  std::vector<uint8_t> sq;
  if (HasWindowContext()) {
    sq = fSurface->Pick(f, x, y, R);
  } else {
    const TOffscreenGLCurrent current(OffscreenContext(f.Camera.Width, f.Camera.Height));
    if (TGLSceneRenderer* off = OffscreenRenderer(current, f.Camera.Width, f.Camera.Height)) {
      off->Render(f);
      sq = off->ReadSquare(x, y, R, f.Camera.Height);
    }
  }
  return sq.empty() ? nullptr : PickInSquare(PickRegistry(), sq.data(), R);
}

void TView3DWidget::mousePressEvent(QMouseEvent* aEvent) {
  fPressAt = fLastAt = aEvent->position().toPoint();
  fDragged = false;
  fToolOwnsPress = false;
  TMouseButton b;
  if (!View3DButtonOf(aEvent->button(), b)) return;
  TShiftState s = View3DShiftOf(aEvent->modifiers(), aEvent->buttons());
  // Qt's default handling of a double click calls mousePressEvent with that event type, which is
  // how the second press arrives here.
  if (aEvent->type() == QEvent::MouseButtonDblClick) s |= ssDouble;
  // A tool that takes the press keeps the whole gesture: until the release, moves neither turn nor
  // pan the camera, and the release selects nothing.
  fToolOwnsPress = fTools.MouseDown(b, s, fPressAt.x(), fPressAt.y());
  Refresh();
}

void TView3DWidget::mouseMoveEvent(QMouseEvent* aEvent) {
  const QPoint p = aEvent->position().toPoint();
  // Read before the tools see the move, as they may hide the tooltip in it; the view then has to
  // be repainted even if no tool handled the move.
  const bool tipShown = fTooltip.Visible();
  const bool toolHandled = fTools.MouseMove(View3DShiftOf(aEvent->modifiers(), aEvent->buttons()), p.x(), p.y());
  if (toolHandled || fToolOwnsPress) {
    fLastAt = p;
    Refresh();
    return;
  }
  if (tipShown) Refresh();
  const QPoint d = p - fLastAt;
  fLastAt = p;
  TViewCamera& c = fView.Camera;
  if (aEvent->buttons() & Qt::LeftButton) {
    // Up to 3 pixels from the press still count as a click, so a slightly shaky hand can select.
    // Once set, the flag stays even if the pointer returns.
    fDragged = fDragged || (p - fPressAt).manhattanLength() > 3;
    // Turn about the target: azimuth with x, height with y, never over the zenith.
    const double dx = c.Position.x - c.Target.x, dy = c.Position.y - c.Target.y, dz = c.Position.z - c.Target.z;
    const double r = std::sqrt(dx * dx + dy * dy + dz * dz);
    // 0.01 radian per pixel, so 100 pixels turn by 1 radian, about 57 degrees. r is kept, so the
    // distance to the target does not change.
    double az = std::atan2(dy, dx) - d.x() * 0.01;
    double el = std::asin(std::clamp(dz / (r > 0 ? r : 1), -1.0, 1.0)) + d.y() * 0.01;
    // 1.55 radians are about 88.8 degrees, just short of the vertical, where the azimuth would be
    // lost. A view from straight above therefore tips to this limit at its first turn.
    el = std::clamp(el, -1.55, 1.55);
    c.Position = {static_cast<float>(c.Target.x + r * std::cos(el) * std::cos(az)),
                  static_cast<float>(c.Target.y + r * std::cos(el) * std::sin(az)),
                  static_cast<float>(c.Target.z + r * std::sin(el))};
    setCursor(ScreenCursor(crRotateCamera));
    Refresh();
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
    setCursor(ScreenCursor(crPanCamera));
    Refresh();
    return;
  }
  const bool tolerant = fNodes.ViewMode() != tViewMode::vmRealist;
  PPickEntry e = PickObjectAt(p.x(), p.y(), tolerant);
  auto* node = e != nullptr ? dynamic_cast<TGLShdObject*>(e->Obj) : nullptr;
  // An unset Highlightable admits every node.
  if (node != nullptr && Highlightable && !Highlightable(*node)) node = nullptr;
  if (node != fNodes.HighlightedObject()) {
    if (node != nullptr)
      fNodes.HighlightObject(node);
    else
      fNodes.ClearObjectHighlighting();
    Refresh();
  }
  setCursor(node != nullptr ? ScreenCursor(crPointer) : QCursor());
}

void TView3DWidget::leaveEvent(QEvent* aEvent) {
  // What the pointer pointed at is no longer pointed at: its outline and its description go with it.
  const bool shown = fNodes.HighlightedObject() != nullptr || fTooltip.Visible();
  fNodes.ClearObjectHighlighting();
  fTooltip.Clear();
  fTooltip.Update(0, 0);
  if (shown) Refresh();
  QWidget::leaveEvent(aEvent);
}

void TView3DWidget::mouseReleaseEvent(QMouseEvent* aEvent) {
  TMouseButton b;
  const bool known = View3DButtonOf(aEvent->button(), b);
  const bool toolHandled =
      known && fTools.MouseUp(b, View3DShiftOf(aEvent->modifiers(), aEvent->buttons()),
                              aEvent->position().toPoint().x(), aEvent->position().toPoint().y());
  // Kept before the flag is cleared: the release of a press that a tool took must not select, even
  // if the tool ignores the release.
  const bool toolOwned = fToolOwnsPress;
  fToolOwnsPress = false;
  if (toolHandled || toolOwned) {
    Refresh();
    return;
  }
  unsetCursor();
  // Only a left click without a drag selects; other releases end here with the cursor restored.
  if (fDragged || aEvent->button() != Qt::LeftButton) return;
  // Taken before the click changes anything and compared at the end, so OnSelectionChanged is not
  // called when the selection string comes out the same.
  const std::string before = fNodes.GetSelectionString();
  const QPoint p = aEvent->position().toPoint();
  PPickEntry e = PickObjectAt(p.x(), p.y(), fNodes.ViewMode() != tViewMode::vmRealist);
  TShiftState s = 0;
  if (aEvent->modifiers() & Qt::ShiftModifier) s |= ssShift;
  if (aEvent->modifiers() & Qt::ControlModifier) s |= ssCtrl;
  if (aEvent->modifiers() & Qt::AltModifier) s |= ssAlt;
  auto* hit = e != nullptr ? dynamic_cast<TGLShdObject*>(e->Obj) : nullptr;
  const bool eligible = hit != nullptr && (!ClickSelectable || ClickSelectable(*hit));
  // A click on nothing, or on an object that ClickSelectable refuses, clears the selection; with
  // Shift or Ctrl held it is kept, so a missed click does not lose a multiple selection.
  if (eligible)
    fNodes.SelectObject(hit, s);
  else if ((s & (ssShift | ssCtrl)) == 0)
    fNodes.ClearObjectsSelection();
  if (hit != nullptr && hit->ParentObject() != nullptr && FacePicking) {
    const TFacePicking picking = FacePicking();
    if (picking != TFacePicking::fpNone) {
      TVector4f rs, rv;
      ScreenPointToRay(fView.Camera, p.x(), p.y(), rs, rv);
      PFace face = nullptr;
      TVector3f at;
      const bool pvOnly = picking == TFacePicking::fpPVFacesOnly;
      // Any face will do when its object may be selected and the mode is not fpPVFacesOnly;
      // otherwise the face must be a PV one. A PV face can thus be picked on an object that cannot
      // be selected itself.
      if (hit->ParentObject()->PickFace({rs.x, rs.y, rs.z}, {rv.x, rv.y, rv.z}, face, at, pvOnly) &&
          face != nullptr && ((eligible && !pvOnly) || face->IsPV)) {
        fNodes.SelectFace(face, s);
        // SelectFace is given the modifiers and may leave the face unselected, hence the test
        // before reporting the click.
        if (face->IsSelected && OnFaceClicked) OnFaceClicked(*hit, face);
        hit->StructureChanged();
      }
    }
  }
  if (fNodes.GetSelectionString() != before && OnSelectionChanged) OnSelectionChanged();
  Refresh();
}

void TView3DWidget::keyPressEvent(QKeyEvent* aEvent) {
  int key = View3DKeyCode(aEvent->key());
  // Keys the tools do not know or do not take go on to QWidget, which passes them to the parent.
  // Repeated presses of a held key do reach the tools, unlike its repeated releases.
  if (key != 0 && fTools.KeyDown(key, View3DShiftOf(aEvent->modifiers(), Qt::NoButton))) {
    Refresh();
    return;
  }
  QWidget::keyPressEvent(aEvent);
}

void TView3DWidget::keyReleaseEvent(QKeyEvent* aEvent) {
  // A held key repeats as releases and presses on some platforms: the tools hear of the last release only.
  if (aEvent->isAutoRepeat()) {
    aEvent->accept();
    return;
  }
  int key = View3DKeyCode(aEvent->key());
  if (key != 0 && fTools.KeyUp(key, View3DShiftOf(aEvent->modifiers(), Qt::NoButton))) {
    Refresh();
    return;
  }
  QWidget::keyReleaseEvent(aEvent);
}

void TView3DWidget::wheelEvent(QWheelEvent* aEvent) {
  const QPointF at = aEvent->position();
  if (fTools.MouseWheel(View3DShiftOf(aEvent->modifiers(), aEvent->buttons()), aEvent->angleDelta().y(),
                        static_cast<int>(at.x()), static_cast<int>(at.y()))) {
    Refresh();
    return;
  }
  TViewCamera& c = fView.Camera;
  // A wheel notch is usually 120, which gives 1.0015^120, about 1.2; a notch back gives the
  // inverse, so the two cancel.
  const double f = std::pow(1.0015, aEvent->angleDelta().y());
  if (c.Orthogonal) {
    // The limits keep the scale from reaching 0 or growing without bound under long scrolling.
    c.SceneScale = std::clamp(c.SceneScale * f, 1e-3, 1e4);
  } else {
    // In perspective the camera moves along its line to the target: at a distance of 100 one notch
    // forward leaves about 84. It nears the target without reaching or passing it.
    c.Position = {static_cast<float>(c.Target.x + (c.Position.x - c.Target.x) / f),
                  static_cast<float>(c.Target.y + (c.Position.y - c.Target.y) / f),
                  static_cast<float>(c.Target.z + (c.Position.z - c.Target.z) / f)};
  }
  Refresh();
}

}  // namespace tarvik::ui
