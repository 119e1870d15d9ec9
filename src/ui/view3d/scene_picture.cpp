#include "ui/view3d/scene_picture.h"

#include <algorithm>
#include <cmath>

#include <mutex>
#include <set>

#include <QCoreApplication>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QMetaObject>
#include <QString>

#include "plot/engine/canvas.h"
#include "shading/view/orientation_aids.h"
#include "util/core/log.h"
#include "util/core/object_utils.h"
#include "util/core/texts.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_text.h"

namespace tarvik::ui {

namespace {

constexpr double kScenePictureDeg = 0.01745329;
// The sun light stands this far away in its direction: its rays are parallel over any scene.
constexpr float kScenePictureSunDistance = 1.0e6f;

// A picture that is there but cannot be read is told once a session: every view and every frame asks for it.
bool FirstFailureOf(const std::string& aFile) {
  static std::mutex guard;
  static std::set<std::string> told;
  const std::lock_guard<std::mutex> lock(guard);
  return told.insert(aFile).second;
}

void TellUnreadablePicture(const std::string& aFile, const std::string& aReason) {
  const std::string text = aFile + " : " + aReason;
  WriteLogMsg(text, "TGLGroundImage", "Create", ltErr);
  // Asked for while a view draws: the box waits for the event loop, never opens inside a frame.
  if (QCoreApplication* app = QCoreApplication::instance())
    QMetaObject::invokeMethod(
        app,
        [text] { UiMessages().Tell(nullptr, QString::fromStdString(text), UiText("Warning", toCapital), mtWarning); },
        Qt::QueuedConnection);
}

}  // namespace

TVector3f SceneSunDirection(double aHeight, double aAzimuth, int aSgnLat) {
  // The equator lies towards +Y in the north (-Y in the south), the west towards +X (east in the south).
  const double c = std::cos(aHeight);
  const double s = aSgnLat < 0 ? -1.0 : 1.0;
  return {static_cast<float>(s * std::sin(aAzimuth) * c), static_cast<float>(s * std::cos(aAzimuth) * c),
          static_cast<float>(std::sin(aHeight))};
}

uint16_t ScenePictureAxisPattern(int aDpi) { return aDpi >= 600 ? 0xF000 : aDpi > 100 ? 0xF0F0 : 0x3333; }

TScenePictureView DefaultScenePictureView(const TShdScene& aScene, const TGLShdScene& aNodes, int aWidth, int aHeight) {
  TScenePictureView v;
  v.Camera.Width = std::max(1, aWidth);
  v.Camera.Height = std::max(1, aHeight);
  TAABB box{{-10, -10, 0}, {10, 10, 3}};
  bool any = false;
  for (const auto& c : aNodes.Children()) {
    const TAABB b = const_cast<TGLShdObject&>(*c).AxisAlignedBoundingBoxAbsolute(true, false);
    if (!(b.Min.x <= b.Max.x)) continue;
    if (!any) box = b;
    box.Min = {std::min(box.Min.x, b.Min.x), std::min(box.Min.y, b.Min.y), std::min(box.Min.z, b.Min.z)};
    box.Max = {std::max(box.Max.x, b.Max.x), std::max(box.Max.y, b.Max.y), std::max(box.Max.z, b.Max.z)};
    any = true;
  }
  const TVector3f centre{0.5f * (box.Min.x + box.Max.x), 0.5f * (box.Min.y + box.Max.y), 0.5f * (box.Min.z + box.Max.z)};
  const TShdReportView& rv = aScene.ReportView;
  if (aScene.HasUsableReportView()) {
    v.Camera.Position = rv.CameraPos;
    v.Camera.Target = rv.TargetPos;
    v.Camera.Orthogonal = rv.ObservModeV != omPerspective;
    v.Mode = rv.ViewModeV == tViewMode::vmNone ? tViewMode::vmTechnical : rv.ViewModeV;
    v.ShowModules = rv.ShowModules;
    v.Shadows = rv.EnableRealTimeShadows;
    v.Grid = rv.ShowGrids;
    v.Axes = rv.ShowAxes;
    v.SunHeight = rv.HSolEV;
    v.SunAzimuth = rv.AzSolEV;
    v.Camera.SceneScale = rv.ZoomV > 0 ? rv.ZoomV : 1.0;
  } else {
    // From the equator's side, west of it and above, as the editor opens.
    const float sy = aScene.SgnLatProjet() < 0 ? -1.0f : 1.0f;
    v.Camera.Orthogonal = true;
    v.Camera.Target = centre;
    v.Camera.Position = {centre.x + 50, centre.y + 50 * sy, centre.z + 50};
  }
  if (!aScene.HasUsableReportView()) {
    // Framed on the objects with a tenth to spare.
    const TMatrix4d view = v.Camera.ViewMatrix();
    double w = 0, h = 0;
    for (int k = 0; k < 8; ++k) {
      const TVector4f p = TransformPoint4d(view, {(k & 1) ? box.Max.x : box.Min.x, (k & 2) ? box.Max.y : box.Min.y,
                                                  (k & 4) ? box.Max.z : box.Min.z, 1});
      w = std::max(w, std::fabs(double(p.x)));
      h = std::max(h, std::fabs(double(p.y)));
    }
    const double aspect = static_cast<double>(v.Camera.Width) / v.Camera.Height;
    const double half = std::max({h, w / aspect, 1.0}) * 1.1;
    v.Camera.SceneScale = 0.5 * TViewCamera::kOrthoBaseHeight / half;
  }
  return v;
}

TGLFrame ScenePictureFrame(const TGLShdScene& aNodes, const TScenePictureView& aView, const TGLSceneModule& aModule,
                           TGLShadowVolume& bShadows) {
  TGLFrame f;
  f.Camera = aView.Camera;
  f.Background = aModule.Background;
  f.Ambient = aModule.SunAmbient;
  f.Diffuse = aModule.SunDiffuse;
  TNodeRenderInfo info;
  info.SceneScale = aView.Camera.SceneScale;
  aNodes.CollectDrawLists(info, f.Nodes);
  if (aView.Ground) {
    // The ground receives shadows and casts none; it lies 2 cm below 0, under the objects standing on 0.
    TNodeDrawList g;
    TDrawBatch q;
    q.Primitive = TDrawPrimitive::dpQuads;
    q.Lit = true;
    const TVector4f c{1, 1, 0.97f, 1};
    for (const TVector3f& p : {TVector3f{-100, -100, -0.02f}, {100, -100, -0.02f}, {100, 100, -0.02f}, {-100, 100, -0.02f}})
      q.Data.push_back({c, {0, 0, 1}, p});
    g.Batches.push_back(std::move(q));
    f.Nodes.insert(f.Nodes.begin(), std::move(g));
  }
  const int sgn = aNodes.ParentOmbrage() != nullptr ? aNodes.ParentOmbrage()->SgnLatProjet() : 1;
  f.SunDirection = SceneSunDirection(aView.SunHeight, aView.SunAzimuth, sgn);
  const TVector3f sun{f.SunDirection.x * kScenePictureSunDistance, f.SunDirection.y * kScenePictureSunDistance,
                      f.SunDirection.z * kScenePictureSunDistance};
  const float lw = static_cast<float>(GLLineScale());
  if (aView.Grid)
    for (const TGLSceneLine* g : {&aModule.GridXY, &aModule.GridXZ, &aModule.GridYZ})
      if (g->Visible) f.Lines.push_back({g->Color, lw, false, false, 0, g->Segments});
  if (aView.Axes)
    for (const TGLSceneLine* a : {&aModule.AxisLineX, &aModule.AxisLineY, &aModule.AxisLineZ})
      f.Lines.push_back({a->Color, lw, false, false, aView.Dpi > 92 ? ScenePictureAxisPattern(aView.Dpi) : a->Pattern,
                         a->Segments});
  if (aView.Sun && f.SunDirection.z > 0)
    f.Lines.push_back({{1, 0, 0, 1}, lw, true, true, 0x0F0F, SunWedge(aView.Camera, sun)});
  bShadows.Active = aView.Shadows && f.SunDirection.z > 0;
  bShadows.Mode = TGLShadowVolumeMode::svmAccurate;
  bShadows.Capping = TGLShadowVolumeCapping::svcNever;
  bShadows.DarkeningColor = {0, 0, 0, 0.8f};
  bShadows.Lights = {sun};
  f.Shadows = &bShadows;
  return f;
}

bool LoadPictureRGBA(const std::string& aFile, int& bWidth, int& bHeight, std::vector<uint8_t>& bRGBA) {
  const QString file = QString::fromStdString(aFile);
  QImageReader reader(file);
  QImage img = reader.read();
  if (img.isNull()) {
    // A missing file is no fault (the image's file was moved): it is drawn without its picture, silently.
    if (QFileInfo(file).isFile() && FirstFailureOf(aFile))
      TellUnreadablePicture(aFile, reader.errorString().toStdString());
    return false;
  }
  // Textures run from the bottom row up.
  img = img.convertToFormat(QImage::Format_RGBA8888).mirrored(false, true);
  bWidth = img.width();
  bHeight = img.height();
  bRGBA.resize(size_t(4) * bWidth * bHeight);
  for (int y = 0; y < bHeight; ++y) std::copy_n(img.constScanLine(y), size_t(4) * bWidth, &bRGBA[size_t(4) * bWidth * y]);
  return true;
}

TShdScenePictureRenderer::TShdScenePictureRenderer(TOffscreenFactory aFactory) : fFactory(std::move(aFactory)) {}

TShdScenePictureRenderer::~TShdScenePictureRenderer() {
  const TOffscreenGLCurrent current(fContext.get());
  if (current.Current()) fRenderer.Release();
}

TOffscreenGLContext* TShdScenePictureRenderer::Context(int aWidth, int aHeight) {
  if (!fContext) {
    fContext = fFactory ? fFactory(aWidth, aHeight, fLastError) : nullptr;
    // Made current by its making: current only while a picture is drawn.
    if (fContext) fContext->DoneCurrent();
  }
  return fContext.get();
}

bool TShdScenePictureRenderer::Ready(const TOffscreenGLCurrent& aCurrent, int aWidth, int aHeight) {
  if (!aCurrent.Current()) {
    if (fContext) fLastError = "the drawing context could not be made current";
    return false;
  }
  if ((fContext->Width() != aWidth || fContext->Height() != aHeight) && !fContext->Resize(aWidth, aHeight, fLastError))
    return false;
  if (!fRendererReady) {
    if (!fRenderer.Init(fContext->GL(), fLastError)) return false;
    fRenderer.SetPictureLoader(LoadPictureRGBA);
    fRendererReady = true;
  }
  return true;
}

bool TShdScenePictureRenderer::TryRenderingContext(std::string& bReason) {
  const TOffscreenGLCurrent current(Context(16, 16));
  const bool ok = Ready(current, 16, 16);
  if (!ok) bReason = fLastError;
  return ok;
}

TBitmap TShdScenePictureRenderer::RenderBitmap(const TShdScene& aScene, int aWidth, int aHeight, int aDpi,
                                                const TScenePictureView* aView) {
  if (aWidth <= 0 || aHeight <= 0) return TBitmap();
  // Through the scene's own report view, the picture keeps the viewer's proportions the view was stored with,
  // within the size asked.
  if (aView == nullptr && aScene.HasUsableReportView()) {
    int w = aWidth, h = aHeight;
    aScene.ReportView.ViewerSize(aWidth, aHeight, w, h);
    if (w > 0 && h > 0) aWidth = w, aHeight = h;
  }
  const TOffscreenGLCurrent current(Context(aWidth, aHeight));
  if (!Ready(current, aWidth, aHeight)) {
    // The report then shows its "not available" picture: the log tells why.
    WriteLogMsg(T("ShdPrintToMemoryFailed"), "TShdScene", "PrintToBitmap", ltErr);
    return TBitmap();
  }
  const TGLLineScaleScope scale(aDpi);
  TGLShdScene nodes;
  // A picture only reads the scene: its nodes follow nothing.
  nodes.FollowObjects = false;
  nodes.Build(const_cast<TShdScene*>(&aScene));
  TScenePictureView v = aView != nullptr ? *aView : DefaultScenePictureView(aScene, nodes, aWidth, aHeight);
  v.Camera.Width = aWidth;
  v.Camera.Height = aHeight;
  v.Dpi = aDpi;
  nodes.ShowModules = v.ShowModules;
  if (v.Mode == tViewMode::vmRealist)
    nodes.SwitchToRealisticMode();
  else
    nodes.SwitchToTechnicalMode();
  const TGLSceneModule module;
  TGLShadowVolume shadows;
  const TGLFrame frame = ScenePictureFrame(nodes, v, module, shadows);
  fRenderer.Render(frame);
  const std::vector<uint8_t> rgba = fRenderer.ReadFrame(aWidth, aHeight);
  TBitmap b(aWidth, aHeight, pf24bit, 255);
  for (int y = 0; y < aHeight; ++y) {
    uint8_t* row = b.Row(y);
    const uint8_t* src = &rgba[static_cast<size_t>(4) * aWidth * y];
    for (int x = 0; x < aWidth; ++x) {
      row[3 * x] = src[4 * x];
      row[3 * x + 1] = src[4 * x + 1];
      row[3 * x + 2] = src[4 * x + 2];
    }
  }
  return b;
}

bool TShdScenePictureRenderer::RenderScene(const TShdScene& aScene, int aWidth, int aHeight, int aDpi,
                                           TPlotImage& bPicture) {
  const TBitmap b = RenderBitmap(aScene, aWidth, aHeight, aDpi);
  if (b.Empty()) return false;
  bPicture.Width = b.Width;
  bPicture.Height = b.Height;
  bPicture.Pixels.resize(static_cast<size_t>(b.Width) * b.Height);
  for (int y = 0; y < b.Height; ++y)
    for (int x = 0; x < b.Width; ++x) {
      const uint8_t* p = b.Row(y) + 3 * x;
      bPicture.Pixels[static_cast<size_t>(y) * b.Width + x] = TPlotColor(p[0]) | TPlotColor(p[1]) << 8 | TPlotColor(p[2]) << 16;
    }
  return true;
}

bool TShdScenePictureRenderer::FillReportBitmap(TShdScene& bScene, int aWidth, int aHeight, int aDpi) {
  TBitmap b = RenderBitmap(bScene, aWidth, aHeight, aDpi);
  if (b.Empty()) return false;
  bScene.SetReportBitmap(std::make_unique<TBitmap>(std::move(b)));
  return true;
}

TShdScenePictureRenderer& ScenePictureRenderer() {
  // Never destroyed: the program's end needs nothing of it, and its context could not be let go of there (making it
  // current asks the toolkit, whose per-thread data ends before the program's static objects).
  static auto* renderer = new TShdScenePictureRenderer();
  return *renderer;
}

}  // namespace tarvik::ui
