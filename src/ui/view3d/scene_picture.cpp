#include "ui/view3d/scene_picture.h"

#include <algorithm>
#include <cmath>

#include <mutex>
#include <set>
#include <utility>
#include <vector>

#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QMetaObject>
#include <QPainter>
#include <QString>

#include "base/environment/init_var.h"
#include "plot/engine/canvas.h"
#include "shading/lists/shd_object_group.h"
#include "shading/lists/shd_object_list.h"
#include "shading/objects/shd_field.h"
#include "shading/view/orientation_aids.h"
#include "shading/view/view_grids.h"
#include "util/core/log.h"
#include "util/core/object_utils.h"
#include "util/core/texts.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_text.h"
#include "ui/view3d/view_labels.h"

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

namespace {

// The largest distance of the scene's vertices (every object's, a building's parts' too; without any, the square
// of 20 m about the origin) from the picture's centre, as a fraction of its half width or half height.
double ScenePictureReach(const TShdScene& aScene, const TViewCamera& aCamera) {
  const double hw = 0.5 * aCamera.Width, hh = 0.5 * aCamera.Height;
  double r = 0.0;
  bool any = false;
  const auto reach = [&](const TVector3f& p) {
    const TVector3f w = aCamera.WorldToScreen(p);
    r = std::max({r, std::fabs(w.x - hw) / hw, std::fabs(w.y - hh) / hh});
    any = true;
  };
  for (const auto& o : aScene.ObjectsList.Items()) {
    for (const TVector3f& p : o->VerticesAbsolute()) reach(p);
    if (auto* owner = dynamic_cast<TShdObjectListOwner*>(o.get()); owner != nullptr && owner->OwnedObjectsList())
      for (const auto& part : owner->OwnedObjectsList()->Items())
        for (const TVector3f& p : part->VerticesAbsolute()) reach(p);
  }
  if (!any)
    for (const TVector3f& p : {TVector3f{-10, -10, 0}, {10, -10, 0}, {10, 10, 0}, {-10, 10, 0}}) reach(p);
  return r;
}

}  // namespace

void FitScenePictureView(const TShdScene& aScene, const TAABB& aBox, bool aCustom, TViewCamera& bCamera) {
  // The camera looks at the box's centre from where it stood; a perspective one from 1.2 half diagonals.
  const TVector3f centre{0.5f * (aBox.Min.x + aBox.Max.x), 0.5f * (aBox.Min.y + aBox.Max.y),
                         0.5f * (aBox.Min.z + aBox.Max.z)};
  bCamera.Position = bCamera.Position + (centre - bCamera.Target);
  bCamera.Target = centre;
  TVector3f away = bCamera.Position - bCamera.Target;
  const double distance = VectorLength3f(away);
  if (!(distance > 0)) return;
  away = away * float(1.0 / distance);
  if (!bCamera.Orthogonal) {
    const double halfDiagonal = 0.5 * VectorLength3f(aBox.Max - aBox.Min);
    bCamera.Position = bCamera.Target + away * float(1.2 * halfDiagonal);
  }
  // A tenth to spare beyond the farthest vertex.
  const double f = 1.1 * ScenePictureReach(aScene, bCamera);
  if (!(f > 0) || !std::isfinite(f)) return;
  if (bCamera.Orthogonal) {
    bCamera.SceneScale /= f;
    if (!aCustom) bCamera.DepthOfView = 2 * distance;
  } else {
    // The perspective camera here has no scene scale of its own (its field of view is fixed): only its distance.
    const double d = VectorLength3f(bCamera.Position - bCamera.Target);
    bCamera.Position = bCamera.Target + away * float(d * f);
  }
}

void FitScenePictureGrids(const TShdScene& aScene, const TGLShdScene& aNodes, bool aCustom, TScenePictureView& bView,
                          TGLSceneModule& bModule) {
  // The scene's horizontal box, its zones' outlines too.
  TAABB box{};
  bool empty = true;
  const auto grow = [&](const TAABB& b) {
    box = empty ? b : TAABB{{std::min(box.Min.x, b.Min.x), std::min(box.Min.y, b.Min.y), std::min(box.Min.z, b.Min.z)},
                            {std::max(box.Max.x, b.Max.x), std::max(box.Max.y, b.Max.y), std::max(box.Max.z, b.Max.z)}};
    empty = false;
  };
  for (const auto& c : aNodes.Children()) {
    const TAABB b = const_cast<TGLShdObject&>(*c).AxisAlignedBoundingBoxAbsolute(true, false);
    if (b.Min.x <= b.Max.x) grow(b);
  }
  for (const auto& z : aScene.Zones)
    for (const TVector3f& p : z->Poly) grow(TAABB{p, p});
  // The grids cover the square of 20 m about the origin too, however far to one side the scene lies: its extent
  // (and so the margin and the step) is measured from that square grown by the scene.
  TAABB gridBox{{-10, -10, 0}, {10, 10, 0}};
  if (!empty)
    gridBox = {{std::min(gridBox.Min.x, box.Min.x), std::min(gridBox.Min.y, box.Min.y), box.Min.z},
               {std::max(gridBox.Max.x, box.Max.x), std::max(gridBox.Max.y, box.Max.y), box.Max.z}};
  const TGridLayout g = GridsFor(gridBox, false, bView.Camera, true, TGridStepTop::KeepLarger);
  TGLSceneModule::SampleGrid(bModule.GridXY, 0, 1, g.XY.Min, g.XY.Max, g.Step);
  TGLSceneModule::SampleGrid(bModule.GridXZ, 0, 2, {g.XZ.Min.x, float(g.XZAtY), g.XZ.Min.z},
                             {g.XZ.Max.x, float(g.XZAtY), g.XZ.Max.z}, g.Step);
  TGLSceneModule::SampleGrid(bModule.GridYZ, 1, 2, {float(g.YZAtX), g.YZ.Min.y, g.YZ.Min.z},
                             {float(g.YZAtX), g.YZ.Max.y, g.YZ.Max.z}, g.Step);
  bModule.GridXY.Visible = g.ShowXY;
  bModule.GridXZ.Visible = g.ShowXZ;
  bModule.GridYZ.Visible = g.ShowYZ;
  // A stored orthogonal view stands far enough to hold the whole grid and scene in its depth.
  if (aCustom) PlaceOrthogonalCamera(bView.Camera, g.XY, empty ? TAABB{} : box);
}

TScenePictureView DefaultScenePictureView(const TShdScene& aScene, const TGLShdScene& aNodes, int aWidth, int aHeight) {
  TScenePictureView v;
  v.Camera.Width = std::max(1, aWidth);
  v.Camera.Height = std::max(1, aHeight);
  // Without objects the square of 20 m about the origin stands for the scene.
  TAABB box{{-10, -10, 0}, {10, 10, 0}};
  bool any = false;
  for (const auto& c : aNodes.Children()) {
    const TAABB b = const_cast<TGLShdObject&>(*c).AxisAlignedBoundingBoxAbsolute(true, false);
    if (!(b.Min.x <= b.Max.x)) continue;
    if (!any) box = b;
    box.Min = {std::min(box.Min.x, b.Min.x), std::min(box.Min.y, b.Min.y), std::min(box.Min.z, b.Min.z)};
    box.Max = {std::max(box.Max.x, b.Max.x), std::max(box.Max.y, b.Max.y), std::max(box.Max.z, b.Max.z)};
    any = true;
  }
  const TShdReportView& rv = aScene.ReportView;
  // A stored view whose camera stands on its target shows nothing: the default view then.
  const bool custom = aScene.HasUsableReportView();
  if (custom) {
    v.Camera.Position = rv.CameraPos;
    v.Camera.Target = rv.TargetPos;
    // The camera here has a field of view, no focal length, and its depth of view reaches the whole grid; a
    // perspective one has no scene scale either, so the viewer width the view was stored at changes nothing.
    v.Camera.Orthogonal = rv.ObservModeV != omPerspective;
    v.Camera.SceneScale = rv.ZoomV > 0 ? rv.ZoomV : 1.0;
    v.Mode = rv.ViewModeV == tViewMode::vmRealist ? tViewMode::vmRealist : tViewMode::vmTechnical;
    // The scene's own modules as the view was stored with them, not the editor's present preference: the report
    // then shows what the user saw when keeping the view (the layout's modules follow the preference: RenderBitmap).
    v.ShowModules = rv.ShowModules;
    // The shadows only in the realistic mode; the ground under the grid is there to take them.
    v.Shadows = v.Ground = v.Mode == tViewMode::vmRealist && rv.EnableRealTimeShadows;
    v.Grid = rv.ShowGrids;
    v.Axes = rv.ShowAxes;
    v.Cardinal = rv.ShowCardinalDirections;
    // The view's switches of back faces and anti-aliasing stay the editor's: the picture's renderer draws every
    // face from both sides, at the picture's own resolution (its lines widened with it) without multisampling.
    // Its sun is the view's own (HSolEV, AzSolEV): the scene's displayed sun and shades are left as they are, as
    // the report needs the scene after its picture.
    v.SunHeight = rv.HSolEV;
    v.SunAzimuth = rv.AzSolEV;
    // A view of the former raw record knew no framing of its own.
    if (rv.IsOldFormat) FitScenePictureView(aScene, box, true, v.Camera);
    // Straight down, the picture keeps the equator side at its bottom.
    if (std::fabs(v.Camera.Direction().z + 1.0f) <= 0.001f) v.Camera.Up = {0, -1, 0};
  } else {
    // Realistic with the sun's shadows on a ground, not the technical drawing: the report's page and the
    // screenshots show the scene as it is shaded, and were made so. From the equator's side, west of it and above
    // (mirrored in the south, as the editor opens there).
    v.Cardinal = true;
    const float sy = aScene.SgnLatProjet() < 0 ? -1.0f : 1.0f;
    v.Camera.Orthogonal = true;
    v.Camera.Target = {0, 0, 0};
    v.Camera.Position = {2000, 2000 * sy, 2000};
    FitScenePictureView(aScene, box, false, v.Camera);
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
      if (g->Visible) f.Lines.push_back({g->Color, lw, false, false, 0, g->Segments, g->AntiAliased});
  if (aView.Axes)
    for (const TGLSceneLine* a : {&aModule.AxisLineX, &aModule.AxisLineY, &aModule.AxisLineZ})
      f.Lines.push_back({a->Color, lw * a->Width, false, false,
                         a->Pattern != 0 && aView.Dpi > 92 ? ScenePictureAxisPattern(aView.Dpi) : a->Pattern,
                         a->Segments});
  // A sun under the horizon gives no light and no shadow to show: its wedge would only point into the ground.
  if (aView.Sun && f.SunDirection.z > 0)
    f.Lines.push_back({{1, 0, 0, 1}, lw, true, true, 0x0F0F, SunWedge(aView.Camera, sun)});
  if (const TGLSceneLine& d = aModule.SunDirectionLine; d.Visible)
    f.Lines.push_back({d.Color, lw, false, false, d.Pattern, d.Segments});
  f.BeginRender = aModule.GLBeginRender;
  f.AfterGrids = aModule.GridsRenderer;
  f.EndRender = aModule.GLEndRender;
  bShadows.Active = aView.Shadows && f.SunDirection.z > 0;
  bShadows.Mode = TGLShadowVolumeMode::svmAccurate;
  bShadows.Capping = TGLShadowVolumeCapping::svcNever;
  bShadows.DarkeningColor = {0, 0, 0, 0.8f};
  bShadows.Sun.Name = "Sun";
  bShadows.Sun.Position = sun;
  bShadows.Sun.SpotDirection = {-f.SunDirection.x, -f.SunDirection.y, -f.SunDirection.z};
  bShadows.Sun.Shining = f.SunDirection.z > 0;
  // One light, the sun, casting as far as it shines; set up once, so that its silhouettes stay cached from frame to
  // frame.
  if (bShadows.Lights.size() != 1 || bShadows.Lights[0].LightSource != &bShadows.Sun) {
    bShadows.Lights.clear();
    bShadows.AddLight(&bShadows.Sun, 0, TGLShadowCastingMode::scmRecursivelyVisible);
  }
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
  // A stored view whose camera stands on its target is no view: the scene no longer counts it as its own, and the
  // picture takes the default view.
  if (aView == nullptr && aScene.HasCustomReportView() && !aScene.ReportView.IsUsable())
    const_cast<TShdScene&>(aScene).SetCustomReportView(false);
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
  // The module layout's own modules, placed and coloured by their strings, when the user draws them so: every PV
  // field shows them, its faces listing the layout's modules where they lie (the editor does the same). The
  // fields' switches are put back after the picture: an editor showing this scene keeps its own choice.
  struct TLayoutModulesShown {
    std::vector<std::pair<TShdField*, bool>> Kept;
    ~TLayoutModulesShown() {
      for (auto& [f, shown] : Kept) f->ShowModulesFromML = shown;
    }
  } layoutModules;
  if (InitVar != nullptr && InitVar->ShadingsRenderModulesFromML) {
    auto& scene = const_cast<TShdScene&>(aScene);
    for (TShdField* f : scene.ObjectsList.Fields())
      if (f != nullptr) {
        layoutModules.Kept.emplace_back(f, f->ShowModulesFromML);
        f->ShowModulesFromML = true;
      }
    scene.UpdateFromModuleLayout();
  }
  TGLShdScene nodes;
  // A picture only reads the scene: its nodes follow nothing.
  nodes.FollowObjects = false;
  nodes.Build(const_cast<TShdScene*>(&aScene));
  TScenePictureView v = aView != nullptr ? *aView : DefaultScenePictureView(aScene, nodes, aWidth, aHeight);
  // Without a stored view, the scene's own modules as the user's preference draws them in the editor (which
  // applies the preference to its own view itself); not beside the layout's modules.
  if (aView == nullptr && !aScene.HasUsableReportView())
    v.ShowModules = InitVar == nullptr || (InitVar->ShadingsRenderModules && !InitVar->ShadingsRenderModulesFromML);
  v.Camera.Width = aWidth;
  v.Camera.Height = aHeight;
  v.Dpi = aDpi;
  nodes.ShowModules = v.ShowModules;
  if (v.Mode == tViewMode::vmRealist)
    nodes.SwitchToRealisticMode();
  else
    nodes.SwitchToTechnicalMode();
  TGLSceneModule module;
  if (aView == nullptr) FitScenePictureGrids(aScene, nodes, aScene.HasUsableReportView(), v, module);
  TGLShadowVolume shadows;
  std::vector<uint8_t> rgba;
  try {
    const TGLFrame frame = ScenePictureFrame(nodes, v, module, shadows);
    fRenderer.Render(frame);
    rgba = fRenderer.ReadFrame(aWidth, aHeight);
  } catch (const std::bad_alloc& e) {
    // Out of memory for a picture this size: the user is told, the report gets an empty (white) picture.
    const std::string text = e.what();
    WriteLogMsg(text, "TShdScene", "PrintToBitmap", ltWarn);
    UiMessages().Tell(nullptr, QString::fromStdString(text),
                      QString::fromStdString("An error occured while printing the shading scene"), mtWarning);
    return TBitmap(aWidth, aHeight, pf24bit, 255);
  }
  if (rgba.size() < static_cast<size_t>(4) * aWidth * aHeight) return TBitmap(aWidth, aHeight, pf24bit, 255);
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
  // Texts need the toolkit's fonts: a picture drawn without the desktop's application (a tool, a test) has none.
  if (v.Cardinal && qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr) {
    // Painted over the drawn scene, in the picture's own rows (red, green, blue bytes as QImage's RGB888).
    QImage over(b.Row(0), b.Width, b.Height, static_cast<qsizetype>(b.RowBytes()), QImage::Format_RGB888);
    QPainter painter(&over);
    TScenePictureView labels = v;
    labels.Sun = false;
    PaintViewLabels(painter, labels, aScene.SgnLatProjet(), false, false);
  }
  return b;
}

TBitmap TShdScenePictureRenderer::PrintToBitmap(const TShdScene& aScene, int aWidth, int aHeight, int aDpi) {
  TBitmap b = RenderBitmap(aScene, aWidth, aHeight, aDpi);
  if (b.Empty() && aWidth > 0 && aHeight > 0) return TBitmap(aWidth, aHeight, pf24bit, 255);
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
