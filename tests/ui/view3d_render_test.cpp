// The 3D view drawn and read back, on a context without a window (Mesa's software rasteriser): pick colours, the
// tolerant pick, the sun's shadows, the line scale of pictures, and the scene's pictures for the report.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>

#include "plot/engine/canvas.h"
#include "report/document/print.h"
#include "report/objects/scene_print.h"
#include <QCoreApplication>
#include <QFile>
#include <QImage>

#include "base/environment/init_var.h"
#include "project/modulelayout/module_layout.h"
#include "project/orientation/coll_plane.h"
#include "project/variant/en_incidente.h"
#include "shading/fields/rect_field.h"
#include "shading/ground/ground_image.h"
#include "shading/modulelayout/ml_scene_link.h"
#include "shading/modulelayout/ml_test_variant.h"
#include "shading/objects/shd_object.h"
#include "shading/shading_fixtures.h"
#include "shading/shading_log_capture.h"
#include "shading/scene/demo_sheds_scene.h"
#include "shading/scene/shd_scene.h"
#include "shading/view/scene_nodes.h"
#include "ui/view3d/gl_scene_renderer.h"
#include "ui/view3d/offscreen_context.h"
#include "ui/view3d/scene_picture.h"
#include "util/core/object_utils.h"
#include "util/core/texts.h"
#include "ui_test_app.h"
#include "user_actions.h"

namespace tarvik::ui {
namespace {

using shading_test::Plate;

// A top view over a scene of plates, drawn into a framebuffer of 200 x 100 pixels.
struct View3DRender : ::testing::Test {
  std::unique_ptr<TOffscreenGLContext> Context;
  TGLSceneRenderer Renderer;
  TShdScene Scene;
  TGLShdScene Nodes;
  TViewCamera Camera;
  void SetUp() override {
    std::string reason;
    Context = TOffscreenGLContext::Create(200, 100, reason);
    ASSERT_TRUE(Context) << reason;
    ASSERT_TRUE(Renderer.Init(Context->GL(), reason)) << reason;
    ClearPickRegistry();
    Camera.Orthogonal = true;
    Camera.Position = {0, 0, 50};
    Camera.Target = {0, 0, 0};
    Camera.Up = {0, 1, 0};
    Camera.Width = 200;
    Camera.Height = 100;
    Camera.SceneScale = 2;  // 50 m across the window's height: 2 pixels per metre
  }
  void TearDown() override {
    if (Context) {
      Context->MakeCurrent();
      Renderer.Release();
    }
  }
  TShdObject* Add(std::unique_ptr<TShdObject> o) {
    TShdObject* p = o.get();
    Scene.AddObject(std::move(o));
    return p;
  }
  TGLFrame Frame(bool aPicking, TGLShadowVolume* aShadows = nullptr) {
    TGLFrame f;
    f.Camera = Camera;
    f.Picking = aPicking;
    f.Shadows = aShadows;
    f.SunDirection = {1, 0, 1};
    TNodeRenderInfo info;
    info.Picking = aPicking;
    Nodes.CollectDrawLists(info, f.Nodes);
    return f;
  }
  std::vector<uint8_t> Draw(const TGLFrame& f) {
    Renderer.Render(f);
    return Renderer.ReadFrame(Camera.Width, Camera.Height);
  }
  // The pixel (x, y from the top) of a frame read back.
  static const uint8_t* Pixel(const std::vector<uint8_t>& aFrame, int aX, int aY) { return &aFrame[size_t(4 * (aY * 200 + aX))]; }
  int ScreenX(float aWorldX) const { return static_cast<int>(std::lround(Camera.WorldToScreen({aWorldX, 0, 0}).x)); }
};

TEST_F(View3DRender, KnownObjectsPixelHasItsPickColour) {
  TShdObject* plate = Add(Plate(-10, -10, 10, 10, 0));
  Nodes.Build(&Scene);
  Nodes.SwitchToRealisticMode();
  Renderer.Render(Frame(true));
  const std::vector<uint8_t> sq = Renderer.ReadSquare(100, 50, 0, 100);
  const int id = PickRegistry().IdOf(Nodes.GetObjFromParent(plate), 0);
  ASSERT_GE(id, 0);
  EXPECT_EQ(PickBytesToId(sq.data()), id);
  PPickEntry e = PickInSquare(PickRegistry(), sq.data(), 0);
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->Obj, Nodes.GetObjFromParent(plate));
  // Off the plate: the white background names nothing.
  EXPECT_EQ(PickInSquare(PickRegistry(), Renderer.ReadSquare(5, 5, 0, 100).data(), 0), nullptr);
}

TEST_F(View3DRender, TolerantPickFindsALineUpToTenPixelsAway) {
  // Technical view: only the plate's edges are drawn. Its right edge at x = 10 m.
  TShdObject* plate = Add(Plate(-40, -40, 10, 40, 0));
  Nodes.Build(&Scene);
  const std::vector<uint8_t> f = Draw(Frame(true));
  int right = -1;
  for (int x = 0; x < 200; ++x)
    if (Pixel(f, x, 50)[0] != 255 || Pixel(f, x, 50)[1] != 255) right = x;
  ASSERT_NEAR(right, ScreenX(10), 2);
  auto pickAt = [&](int x) {
    Renderer.Render(Frame(true));
    return PickInSquare(PickRegistry(), Renderer.ReadSquare(x, 50, kPickTolerance, 100).data(), kPickTolerance);
  };
  PPickEntry near = pickAt(right + 7);
  ASSERT_NE(near, nullptr);
  EXPECT_EQ(near->Obj, Nodes.GetObjFromParent(plate));
  EXPECT_EQ(pickAt(right + 11), nullptr);
  // At the window's edge the pixels outside read as white, never as an element.
  EXPECT_EQ(pickAt(199), nullptr);
}

TEST_F(View3DRender, ShadowedGroundDarkerByTheDarkeningAlpha) {
  // A ground plate at 0 and a plate 2 m above it; the sun at 45 deg from +X throws its shadow 2 m towards -X.
  TShdObject* ground = Add(Plate(-40, -20, 40, 20, 0));
  ground->SetShadowCasting(false);
  Add(Plate(0, -5, 10, 5, 2));
  Nodes.Build(&Scene);
  Nodes.SwitchToRealisticMode();
  TGLShadowVolume v;
  TGLLightSource sun;
  sun.Position = {1e6f, 0, 1e6f};
  v.AddLight(&sun);
  v.Capping = TGLShadowVolumeCapping::svcNever;
  v.Mode = TGLShadowVolumeMode::svmDarkening;
  const int row = 50, shadowed = ScreenX(-1), lit = ScreenX(-20);
  const std::vector<uint8_t> plain = Draw(Frame(false));
  const std::vector<uint8_t> dark = Draw(Frame(false, &v));
  for (int c = 0; c < 3; ++c) {
    EXPECT_EQ(Pixel(dark, lit, row)[c], Pixel(plain, lit, row)[c]) << c;
    EXPECT_NEAR(Pixel(dark, shadowed, row)[c], 0.5 * Pixel(plain, shadowed, row)[c], 1.0) << c;
  }
  v.DarkeningColor = {0, 0, 0, 0.8f};
  const std::vector<uint8_t> darker = Draw(Frame(false, &v));
  EXPECT_NEAR(Pixel(darker, shadowed, row)[1], 0.2 * Pixel(plain, shadowed, row)[1], 1.0);
  // The accurate mode leaves the shadow its ambient light only: 0.3 of white against 0.3 + 0.9 cos 45 deg.
  v.Mode = TGLShadowVolumeMode::svmAccurate;
  const std::vector<uint8_t> exact = Draw(Frame(false, &v));
  const double litShade = 0.3 + 0.9 * std::sqrt(0.5);
  const double colour = Pixel(plain, lit, row)[1] / litShade;  // the face's own colour, 0..255
  EXPECT_NEAR(Pixel(exact, shadowed, row)[1], 0.3 * colour, 1.5);
  EXPECT_NEAR(Pixel(exact, lit, row)[1], Pixel(plain, lit, row)[1], 1.5);
  v.Active = false;
  const std::vector<uint8_t> off = Draw(Frame(false, &v));
  EXPECT_EQ(Pixel(off, shadowed, row)[1], Pixel(plain, shadowed, row)[1]);
}

// A light's scissor bounds its shadows: clipped to the box of the scene's nodes (the picture's ground is none of
// them), the plate's shadow is not darkened where it falls beyond the plate.
TEST_F(View3DRender, ShadowsClippedToTheLightsScissor) {
  Add(Plate(0, -5, 10, 5, 2));
  Nodes.Build(&Scene);
  Nodes.SwitchToRealisticMode();
  TGLShadowVolume v;
  TGLLightSource sun;
  sun.Position = {1e6f, 0, 1e6f};
  v.AddLight(&sun);
  v.Capping = TGLShadowVolumeCapping::svcNever;
  v.Mode = TGLShadowVolumeMode::svmDarkening;
  auto frame = [&] {
    TGLFrame f = Frame(false, &v);
    TNodeDrawList g;  // a ground under the plate that takes its shadow, as a picture lays it
    TDrawBatch q;
    q.Primitive = TDrawPrimitive::dpQuads;
    q.Lit = true;
    for (const TVector3f& p : {TVector3f{-40, -20, 0}, {40, -20, 0}, {40, 20, 0}, {-40, 20, 0}})
      q.Data.push_back({{1, 1, 1, 1}, {0, 0, 1}, p});
    g.Batches.push_back(std::move(q));
    f.Nodes.insert(f.Nodes.begin(), std::move(g));
    return f;
  };
  // The shadow runs 2 m towards -X: seen beyond the plate's edge at x = -1.
  const int row = 50, beyond = ScreenX(-1), lit = ScreenX(-20);
  const std::vector<uint8_t> whole = Draw(frame());
  ASSERT_LT(Pixel(whole, beyond, row)[1], Pixel(whole, lit, row)[1] - 50) << "shadowed without the scene's box";
  v.SetOptions(v.Options() | ShadowOption(TGLShadowVolumeOption::svoWorldScissorClip));
  const std::vector<uint8_t> clipped = Draw(frame());
  EXPECT_EQ(Pixel(clipped, beyond, row)[1], Pixel(clipped, lit, row)[1]);
  // A light that does not shine leaves no shadow at all.
  v.SetOptions(v.Options() & ~ShadowOption(TGLShadowVolumeOption::svoWorldScissorClip));
  sun.Shining = false;
  const std::vector<uint8_t> dark = Draw(frame());
  EXPECT_EQ(Pixel(dark, beyond, row)[1], Pixel(dark, lit, row)[1]);
}

TEST_F(View3DRender, CameraInsideAShadowWithCappedVolumes) {
  // The camera stands between a plate 2 m up and the ground, in the plate's shadow of a sun straight above, and
  // looks down: capped volumes (depth-fail) see the ground shadowed, uncapped ones (depth-pass) cannot.
  TShdObject* ground = Add(Plate(-40, -40, 40, 40, 0));
  ground->SetShadowCasting(false);
  Add(Plate(-10, -10, 10, 10, 2));
  Nodes.Build(&Scene);
  Nodes.SwitchToRealisticMode();
  // Looking aslant, so that the volume's walls running down to their vanishing point stay out of the picture.
  Camera.Orthogonal = false;
  Camera.Position = {0, 0, 1};
  Camera.Target = {3, 0, 0};
  TGLShadowVolume v;
  TGLLightSource above;
  above.Position = {0, 0, 1e6f};
  v.AddLight(&above);
  auto centre = [&](TGLShadowVolumeCapping aCapping) {
    v.Capping = aCapping;
    TGLFrame f = Frame(false, &v);
    f.SunDirection = {0, 0, 1};
    return int(Pixel(Draw(f), 100, 50)[1]);
  };
  // The ground's own colour: 0.3 of it (ambient) in the shadow, 0.3 + 0.9 (clipped to 1) of it in the sun.
  const double g = ground->Faces()[0]->RealisticColor.y;
  const double shade = 0.3 * g * 255, sun = std::min(1.0, 1.2 * g) * 255;
  ASSERT_GT(sun - shade, 20);
  EXPECT_NEAR(centre(TGLShadowVolumeCapping::svcAlways), shade, 1.5);
  EXPECT_NEAR(centre(TGLShadowVolumeCapping::svcNever), sun, 1.5);
  // Seen from above, beside the plate, both agree where the ground is in the sun.
  Camera.Position = {26, 0, 30};
  Camera.Target = {20, 0, 0};
  EXPECT_NEAR(centre(TGLShadowVolumeCapping::svcAlways), sun, 1.5);
  EXPECT_NEAR(centre(TGLShadowVolumeCapping::svcNever), sun, 1.5);
}

TEST_F(View3DRender, PictureLinesWidenWithTheResolution) {
  Add(Plate(-40, -10, 40, 10, 0));
  Nodes.Build(&Scene);
  auto widthOfEdge = [&]() {
    const std::vector<uint8_t> f = Draw(Frame(false));
    int n = 0;
    for (int y = 0; y < 100; ++y)
      if (Pixel(f, 100, y)[0] != 255 || Pixel(f, 100, y)[2] != 255) ++n;
    return n / 2;  // two horizontal edges cross the column
  };
  const int screen = widthOfEdge();
  int picture = 0;
  {
    TGLLineScaleScope scale(368);  // 4 times the screen's
    picture = widthOfEdge();
  }
  EXPECT_EQ(screen, 2);
  EXPECT_EQ(picture, 8);
}

TEST(View3DPicture, ReportPageShowsTheScene) {
  TShdScene scene;
  BuildDemoShedsScene(scene);
  TShdScenePictureRenderer r;
  std::string reason;
  ASSERT_TRUE(r.TryRenderingContext(reason)) << reason;
  TPlotImage img;
  ASSERT_TRUE(r.RenderScene(scene, 300, 150, 600, img)) << r.LastError();
  ASSERT_EQ(img.Width, 300);
  // The sheds' colour (red 255, green 192, blue 0, lit) is in the picture.
  int sheds = 0;
  for (TPlotColor c : img.Pixels) {
    const int red = c & 255, green = (c >> 8) & 255, blue = (c >> 16) & 255;
    if (red > 150 && green > 100 && blue < 40 && red > green) ++sheds;
  }
  EXPECT_GT(sheds, 1000);
  // The report's page of the scene takes the picture: not the "not available" one.
  std::unique_ptr<IPrintable> own = MakeScenePrint(scene, &r);
  TPrint p;
  p.SetPrintObject(own.get());
  ASSERT_TRUE(p.Generate().HasNoFatalError());
  bool found = false, notAvailable = false;
  for (int i = 1; i <= p.PageCount(); ++i) {
    for (const TPageItem& it : p.Page(i).Items)
      if (it.Kind == TRecordedKind::rkImage && it.Image && it.Image->Width > 0) found = true;
    for (const std::string& t : p.Page(i).Texts())
      if (t.find(T("NotAvailable", toCapital)) != std::string::npos) notAvailable = true;
  }
  EXPECT_TRUE(found);
  EXPECT_FALSE(notAvailable);
  // The scene keeps its own picture for the report.
  ASSERT_TRUE(r.FillReportBitmap(scene, 120, 60, 96));
  ASSERT_NE(scene.ReportBitmap(), nullptr);
  EXPECT_EQ(scene.ReportBitmap()->Width, 120);
  // Drawn as the registered renderer, the scenes know that pictures can be made.
  SetShdOffScreenRenderer(&r);
  EXPECT_TRUE(TShdScene::SupportsARBExtensions());
  SetShdOffScreenRenderer(nullptr);
}

TEST(View3DPicture, PicturesDrawTheirLinesAtTheirResolution) {
  TShdScene scene;
  scene.AddObject(Plate(-40, -10, 40, 10, 0));
  TScenePictureView v;
  v.Mode = tViewMode::vmTechnical;
  v.Ground = v.Grid = v.Axes = v.Sun = v.Shadows = false;
  v.Camera.Orthogonal = true;
  v.Camera.Position = {0, 0, 50};
  v.Camera.Target = {0, 0, 0};
  v.Camera.Up = {0, 1, 0};
  v.Camera.SceneScale = 2;
  TShdScenePictureRenderer r;
  auto edgeWidth = [&](int aDpi) {
    const TBitmap b = r.RenderBitmap(scene, 200, 100, aDpi, &v);
    int n = 0;
    for (int y = 0; y < b.Height; ++y) n += b.Row(y)[3 * 100] != 255;
    return n / 2;
  };
  EXPECT_EQ(edgeWidth(96), 2);
  EXPECT_EQ(edgeWidth(368), 8);  // 368 / 92 = 4 times
  EXPECT_DOUBLE_EQ(GLLineScale(), 1.0);  // back to the screen's after the picture
}

// The axes of a picture take longer dashes the finer its dots; the screen's pattern up to 92 dpi.
TEST(View3DPicture, AxesDashedForTheirResolution) {
  TShdScene scene;
  scene.AddObject(Plate(-40, -10, 40, 10, 0));
  TGLShdScene nodes;
  nodes.Build(&scene);
  TGLSceneModule module;
  TGLShadowVolume shadows;
  const struct {
    int dpi;
    uint16_t pattern;
  } cases[] = {{600, 0xF000}, {1200, 0xF000}, {599, 0xF0F0}, {150, 0xF0F0}, {101, 0xF0F0},
               {100, 0x3333}, {96, 0x3333}, {92, module.AxisLineX.Pattern}, {0, module.AxisLineX.Pattern}};
  for (const auto& c : cases) {
    TScenePictureView v;
    v.Grid = v.Sun = v.Shadows = false;
    v.Dpi = c.dpi;
    const TGLFrame f = ScenePictureFrame(nodes, v, module, shadows);
    ASSERT_EQ(f.Lines.size(), 3u) << c.dpi;
    for (const auto& l : f.Lines) {
      EXPECT_EQ(l.Pattern, c.pattern) << c.dpi;
      EXPECT_FLOAT_EQ(l.Width, 1.5f) << c.dpi;
    }
  }
  // In a building's own frame the axes are solid and thin, at any resolution.
  module.SetAxesDashed(false);
  for (const int dpi : {0, 96, 600}) {
    TScenePictureView v;
    v.Grid = v.Sun = v.Shadows = false;
    v.Dpi = dpi;
    for (const auto& l : ScenePictureFrame(nodes, v, module, shadows).Lines) {
      EXPECT_EQ(l.Pattern, 0) << dpi;
      EXPECT_FLOAT_EQ(l.Width, 1.0f) << dpi;
    }
  }
}

// Through the scene's own report view the picture keeps the viewer's proportions within the size asked; a view
// whose camera stands on its target is no view: the scene forgets it has one, and the picture takes the size asked.
TEST(View3DPicture, ReportViewKeepsItsViewersProportions) {
  TShdScene scene;
  scene.AddObject(Plate(-40, -10, 40, 10, 0));
  scene.SetCustomReportView(true);
  scene.ReportView.CameraPos = {30, -60, 40};
  scene.ReportView.TargetPos = {0, 0, 0};
  TShdScenePictureRenderer r;
  std::string reason;
  ASSERT_TRUE(r.TryRenderingContext(reason)) << reason;
  const struct {
    double ratio;
    bool usable;
    int w, h;
  } cases[] = {{2.0, true, 200, 100}, {1.0, true, 160, 160}, {2.0, false, 200, 160}};
  for (const auto& c : cases) {
    scene.SetCustomReportView(true);
    scene.ReportView.ViewerRatio = c.ratio;
    scene.ReportView.TargetPos = c.usable ? TVector3f{0, 0, 0} : scene.ReportView.CameraPos;
    const TBitmap b = r.RenderBitmap(scene, 200, 160, 96);
    EXPECT_EQ(b.Width, c.w) << c.ratio << " " << c.usable;
    EXPECT_EQ(b.Height, c.h) << c.ratio << " " << c.usable;
    EXPECT_EQ(scene.HasCustomReportView(), c.usable) << c.ratio;
  }
}

// The farthest vertex of the scene from the picture's centre, as a fraction of its half size.
double PictureReach(const TShdScene& aScene, const TViewCamera& aCamera) {
  double r = 0;
  for (const auto& o : aScene.ObjectsList.Items())
    for (const TVector3f& p : o->VerticesAbsolute()) {
      const TVector3f w = aCamera.WorldToScreen(p);
      r = std::max({r, std::fabs(w.x - 0.5 * aCamera.Width) / (0.5 * aCamera.Width),
                    std::fabs(w.y - 0.5 * aCamera.Height) / (0.5 * aCamera.Height)});
    }
  return r;
}

// Without a stored view the camera looks from (1, 1, 1) at the middle of the objects and frames their farthest
// vertex at 1/1.1 of the picture's half size; a stored view keeps its camera and scale, unless it came from the
// former raw record (framed as the default one) or its camera stands on its target (the default view then);
// looking straight down, the equator side stays at the picture's bottom.
TEST(View3DPicture, PictureViewFramesTheScene) {
  TShdScene scene;
  scene.AddObject(Plate(-40, -10, 40, 10, 0));
  scene.AddObject(Plate(20, 30, 30, 40, 6));
  TGLShdScene nodes;
  nodes.Build(&scene);
  const TScenePictureView d = DefaultScenePictureView(scene, nodes, 400, 200);
  EXPECT_NEAR(PictureReach(scene, d.Camera), 1 / 1.1, 1e-3);
  EXPECT_NEAR(d.Camera.Target.x, 0.0, 1e-4);
  EXPECT_NEAR(d.Camera.Target.y, 15.0, 1e-4);
  EXPECT_NEAR(d.Camera.Target.z, 3.0, 1e-4);
  const TVector3f dir = d.Camera.Direction();
  EXPECT_NEAR(dir.x, -1 / std::sqrt(3.0), 1e-5);
  EXPECT_NEAR(dir.y, -1 / std::sqrt(3.0), 1e-5);
  scene.SetCustomReportView(true);
  const struct {
    TVector3f camera;
    bool oldFormat;
    double reach;  // < 0: the stored scale kept
    bool downUp;
  } cases[] = {{{0, -50, 30}, false, -1, false}, {{0, -50, 30}, true, 1 / 1.1, false}, {{0, 0, 60}, false, -1, true},
               {{0, 0, 0}, false, 1 / 1.1, false}};
  for (const auto& c : cases) {
    scene.ReportView.CameraPos = c.camera;
    scene.ReportView.TargetPos = {0, 0, 0};
    scene.ReportView.ObservModeV = omAxonometry;
    scene.ReportView.ZoomV = 3.0;
    scene.ReportView.IsOldFormat = c.oldFormat;
    const TScenePictureView v = DefaultScenePictureView(scene, nodes, 400, 200);
    if (c.reach < 0) EXPECT_EQ(v.Camera.SceneScale, 3.0) << c.camera.z;
    else EXPECT_NEAR(PictureReach(scene, v.Camera), c.reach, 1e-3) << c.camera.z << c.oldFormat;
    EXPECT_EQ(v.Camera.Up.y, c.downUp ? -1.0f : 0.0f) << c.camera.z;
  }
}

// The picture's grids as the editor fits its own: for a scene 80 m across seen from aside, a step of 80 / 20 raised
// to 5 m, and the ground grid from (floor(-48 / 5) - 1) x 5 = -55 m to (floor(48 / 5) + 1) x 5 = 50 m.
TEST(View3DPicture, PictureGridsFittedToTheScene) {
  TShdScene scene;
  scene.AddObject(Plate(-40, -10, 40, 10, 0));
  TGLShdScene nodes;
  nodes.Build(&scene);
  TScenePictureView v = DefaultScenePictureView(scene, nodes, 400, 200);
  TGLSceneModule module;
  FitScenePictureGrids(scene, nodes, false, v, module);
  ASSERT_FALSE(module.GridXY.Segments.empty());
  EXPECT_TRUE(module.GridXY.Visible);
  float x0 = 1e9f, x1 = -1e9f, y0 = 1e9f, y1 = -1e9f;
  for (const TVector3f& p : module.GridXY.Segments)
    x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
  EXPECT_EQ(x0, -55.0f);
  EXPECT_EQ(x1, 50.0f);
  // Across: min(-10 - 20 / 10, -10) = -12 gives (floor(-2.4) - 1) x 5 = -20, and 12 gives (floor(2.4) + 1) x 5.
  EXPECT_EQ(y0, -20.0f);
  EXPECT_EQ(y1, 15.0f);
  // A site 30 km long keeps its step of 30000 / 20 = 1500 m: the grid starts at (floor(-18000 / 1500) - 1) x 1500.
  TShdScene large;
  large.AddObject(Plate(-15000, -10, 15000, 10, 0));
  TGLShdScene largeNodes;
  largeNodes.Build(&large);
  TScenePictureView lv = DefaultScenePictureView(large, largeNodes, 400, 200);
  TGLSceneModule largeModule;
  FitScenePictureGrids(large, largeNodes, false, lv, largeModule);
  ASSERT_FALSE(largeModule.GridXY.Segments.empty());
  float lx0 = 1e9f;
  for (const TVector3f& p : largeModule.GridXY.Segments) lx0 = std::min(lx0, p.x);
  EXPECT_EQ(lx0, -19500.0f);
  // A scene on one side of the origin (x 0 .. 50, y 0 .. 10) is measured with the square of 20 m about the origin:
  // x -10 .. 50 gives 60 m, a step of 60 / 20 raised to 5 and x from min(-10, -10 - 6) = -16, so the grid starts
  // at (floor(-3.2) - 1) x 5 = -25 m; y -10 .. 10 gives -12, so (floor(-2.4) - 1) x 5 = -20 m.
  TShdScene aside;
  aside.AddObject(Plate(0, 0, 50, 10, 0));
  TGLShdScene asideNodes;
  asideNodes.Build(&aside);
  TScenePictureView av = DefaultScenePictureView(aside, asideNodes, 400, 200);
  TGLSceneModule asideModule;
  FitScenePictureGrids(aside, asideNodes, false, av, asideModule);
  ASSERT_FALSE(asideModule.GridXY.Segments.empty());
  float ax0 = 1e9f, ax1 = -1e9f, ay0 = 1e9f;
  for (const TVector3f& p : asideModule.GridXY.Segments)
    ax0 = std::min(ax0, p.x), ax1 = std::max(ax1, p.x), ay0 = std::min(ay0, p.y);
  EXPECT_EQ(ax0, -25.0f);
  EXPECT_EQ(ax1, 60.0f);
  EXPECT_EQ(ay0, -20.0f);
}

// The picture names the zenith and the cardinal directions at its border, unless its stored view hides them.
TEST(View3DPicture, CardinalDirectionsNamedUnlessTheViewHidesThem) {
  tarvik_testing::EnsureUiApp();  // the labels' fonts
  TShdScene scene;
  scene.AddObject(Plate(-10, -10, 10, 10, 0));
  TShdScenePictureRenderer r;
  std::string reason;
  ASSERT_TRUE(r.TryRenderingContext(reason)) << reason;
  // The labels' grey (128, 128, 128), the half of white, with the anti-aliased edges of its letters.
  auto greyPixels = [&] {
    const TBitmap b = r.RenderBitmap(scene, 400, 300, 96);
    int n = 0;
    for (int y = 0; y < b.Height; ++y)
      for (int x = 0; x < b.Width; ++x) {
        const uint8_t* p = b.Row(y) + 3 * x;
        n += std::abs(p[0] - 128) < 8 && std::abs(p[1] - 128) < 8 && std::abs(p[2] - 128) < 8;
      }
    return n;
  };
  EXPECT_GT(greyPixels(), 20) << "the default view";
  scene.SetCustomReportView(true);
  scene.ReportView.CameraPos = {30, 60, 40};
  scene.ReportView.TargetPos = {0, 0, 0};
  scene.ReportView.ViewerRatio = 400.0 / 300.0;
  scene.ReportView.ShowCardinalDirections = true;
  EXPECT_GT(greyPixels(), 20) << "a view that shows them";
  scene.ReportView.ShowCardinalDirections = false;
  EXPECT_EQ(greyPixels(), 0) << "a view that hides them";
}

// The ground grid is drawn; the two upright grids stand in their planes through the origin, hidden until asked.
TEST(View3DPicture, TheUprightGridsAreThereHiddenUntilAsked) {
  TShdScene scene;
  scene.AddObject(Plate(-40, -10, 40, 10, 0));
  TGLShdScene nodes;
  nodes.Build(&scene);
  TScenePictureView v;
  v.Axes = v.Sun = v.Shadows = false;
  TGLSceneModule module;
  TGLShadowVolume shadows;
  EXPECT_EQ(ScenePictureFrame(nodes, v, module, shadows).Lines.size(), 1u);
  for (const TVector3f& p : module.GridXZ.Segments) EXPECT_EQ(p.y, 0.0f);
  for (const TVector3f& p : module.GridYZ.Segments) EXPECT_EQ(p.x, 0.0f);
  ASSERT_EQ(module.GridXZ.Segments.size(), module.GridXY.Segments.size());
  module.GridXZ.Visible = module.GridYZ.Visible = true;
  const TGLFrame f = ScenePictureFrame(nodes, v, module, shadows);
  ASSERT_EQ(f.Lines.size(), 3u);
  // The XZ grid alone is smoothed.
  EXPECT_FALSE(f.Lines[0].Smooth);
  EXPECT_TRUE(f.Lines[1].Smooth);
  EXPECT_FALSE(f.Lines[2].Smooth);
  float zMax = 0;
  for (const TVector3f& p : f.Lines[1].Points) zMax = std::max(zMax, p.z);
  EXPECT_EQ(zMax, 100.0f);
  v.Grid = false;
  EXPECT_TRUE(ScenePictureFrame(nodes, v, module, shadows).Lines.empty());
  // The sun's direction line is there hidden too: shown, an orange segment from the origin.
  module.SunDirectionLine.Visible = true;
  const TGLFrame withLine = ScenePictureFrame(nodes, v, module, shadows);
  ASSERT_EQ(withLine.Lines.size(), 1u);
  EXPECT_FLOAT_EQ(withLine.Lines[0].Color.y, 0.498039f);
  ASSERT_EQ(withLine.Lines[0].Points.size(), 2u);
  EXPECT_FLOAT_EQ(withLine.Lines[0].Points[1].z, 50);
}

TEST(View3DPicture, GroundImageLaysItsPicture) {
  tarvik_testing::EnsureUiApp();  // the tests' home folder, where the picture is written
  // A picture green then red on its upper half, blue on its lower half, laid on the ground: upright, north up.
  const QString folder = tarvik_testing::UiTestFolder("view3d_ground");
  const QString file = folder + "/picture.png";
  QImage pic(40, 20, QImage::Format_RGB888);
  pic.fill(QColor(0, 0, 255));
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 40; ++x) pic.setPixelColor(x, y, x < 20 ? QColor(0, 255, 0) : QColor(255, 0, 0));
  ASSERT_TRUE(pic.save(file));
  TShdScene scene;
  auto img = std::make_unique<TShdGroundImage>();
  img->UserImagesFolder = folder.toStdString();
  img->SetFileName("picture.png");
  img->LoadImage(false);
  img->ConstruitObjet3D();
  ASSERT_GE(img->NVertices(), 4);
  const TAABB box = VerticesAABB(img->Vertices());
  scene.AddObject(std::move(img));
  TScenePictureView v;
  v.Mode = tViewMode::vmTechnical;
  v.Ground = v.Grid = v.Axes = v.Sun = v.Shadows = false;
  v.Camera.Orthogonal = true;
  const TVector3f c{0.5f * (box.Min.x + box.Max.x), 0.5f * (box.Min.y + box.Max.y), 0};
  v.Camera.Position = {c.x, c.y, 50};
  v.Camera.Target = c;
  v.Camera.Up = {0, -1, 0};  // north up: -Y (south is +Y, west +X in the north)
  v.Camera.SceneScale = TViewCamera::kOrthoBaseHeight / (1.2 * (box.Max.y - box.Min.y));
  TShdScenePictureRenderer r;
  const TBitmap b = r.RenderBitmap(scene, 120, 100, 96, &v);
  ASSERT_FALSE(b.Empty()) << r.LastError();
  const uint8_t* top = b.Row(30) + 3 * 80;
  const uint8_t* topLeft = b.Row(30) + 3 * 40;
  EXPECT_GT(topLeft[1], 200);
  EXPECT_LT(topLeft[0], 50);
  const uint8_t* bottom = b.Row(70) + 3 * 60;
  EXPECT_GT(top[0], 200);
  EXPECT_LT(top[2], 50);
  EXPECT_LT(bottom[0], 50);
  EXPECT_GT(bottom[2], 200);
}

// A picture file that is there but cannot be read: the image is laid without it, and the reason is told once, in
// the log as an error and in a warning box, however many views draw it; a missing file is told nowhere.
// A log of the program again once a test's own capture has closed it: the dialogs' tests after this one read theirs.
struct TProgramLogBack {
  ~TProgramLogBack() {
    if (!GlobalLogExists())
      SetGlobalLog(std::make_unique<TLogFile>(tarvik_testing::UiTestFolder("view3d_program_log").toStdString(), 16,
                                              20, 5, 5));
  }
};

TEST(View3DPicture, AnUnreadablePictureIsToldOnce) {
  tarvik_testing::EnsureUiApp();
  const TProgramLogBack logBack;
  const QString folder = tarvik_testing::UiTestFolder("view3d_ground_unreadable");
  {
    QFile broken(folder + "/broken.png");
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("not a picture");
  }
  for (const char* name : {"broken.png", "missing.png"}) {
    SCOPED_TRACE(name);
    TShdScene scene;
    auto img = std::make_unique<TShdGroundImage>();
    img->UserImagesFolder = folder.toStdString();
    img->SetFileName(name);
    img->LoadImage(false);
    img->ConstruitObjet3D();
    ASSERT_GE(img->NVertices(), 4);
    const TAABB box = VerticesAABB(img->Vertices());
    scene.AddObject(std::move(img));
    TScenePictureView v;
    v.Mode = tViewMode::vmTechnical;
    v.Ground = v.Grid = v.Axes = v.Sun = v.Shadows = false;
    v.Camera.Orthogonal = true;
    const TVector3f c{0.5f * (box.Min.x + box.Max.x), 0.5f * (box.Min.y + box.Max.y), 0};
    v.Camera.Position = {c.x, c.y, 50};
    v.Camera.Target = c;
    v.Camera.Up = {0, -1, 0};
    tarvik_testing::TMessageHook hook;
    shading_test::TLogCapture log("view3d_unreadable_picture");
    for (int view = 0; view < 2; ++view) {
      TShdScenePictureRenderer r;
      ASSERT_FALSE(r.RenderBitmap(scene, 60, 50, 96, &v).Empty()) << r.LastError();
    }
    QCoreApplication::processEvents();
    const bool broken = std::string(name) == "broken.png";
    ASSERT_EQ(hook.Count(), broken ? 1 : 0) << hook.Texts();
    EXPECT_EQ(log.Text().find(name) != std::string::npos, broken) << log.Text();
    if (!broken) continue;
    EXPECT_EQ(hook.Messages().front().Type, mtWarning);
    EXPECT_TRUE(hook.LastText().contains(QLatin1String(name)));
  }
}

TEST(View3DPicture, WithoutAContextTheReportStaysAsItWas) {
  const TProgramLogBack logBack;
  TShdScene scene;
  BuildDemoShedsScene(scene);
  TShdScenePictureRenderer r([](int, int, std::string& bReason) {
    bReason = "no display for this test";
    return std::unique_ptr<TOffscreenGLContext>();
  });
  std::string reason;
  EXPECT_FALSE(r.TryRenderingContext(reason));
  EXPECT_EQ(reason, "no display for this test");
  TPlotImage img;
  {
    shading_test::TLogCapture log("view3d_no_context");
    EXPECT_FALSE(r.RenderScene(scene, 300, 150, 600, img));
    const std::string text = log.Text();
    EXPECT_NE(text.find(T("ShdPrintToMemoryFailed")), std::string::npos) << text;
    EXPECT_NE(text.find("PrintToBitmap"), std::string::npos) << text;
  }
  EXPECT_EQ(img.Width, 0);
  // Asked for the scene's picture itself, the renderer answers a white one of the size asked.
  const TBitmap white = r.PrintToBitmap(scene, 30, 20, 96);
  ASSERT_EQ(white.Width, 30);
  ASSERT_EQ(white.Height, 20);
  EXPECT_EQ(white.Row(10)[3 * 15], 255);
  EXPECT_FALSE(r.FillReportBitmap(scene, 120, 60, 96));
  EXPECT_EQ(scene.ReportBitmap(), nullptr);
  SetShdOffScreenRenderer(&r);
  EXPECT_FALSE(TShdScene::SupportsARBExtensions());
  SetShdOffScreenRenderer(nullptr);
}


// With the user's choice to draw the layout's modules, the picture shows them on their field: a roof of one
// rectangle filled with modules, seen from above, takes the colour of their string where it was plain before.
TEST(View3DPicture, LayoutModulesDrawnWhenTheUserAsks) {
  tarvik_testing::EnsureUiApp();
  ASSERT_NE(InitVar, nullptr);
  const bool keptFromML = InitVar->ShadingsRenderModulesFromML, keptOwn = InitVar->ShadingsRenderModules;
  auto v = ml_test::MLTestGridVariant({.PNom = 400, .Length = 1.65, .Width = 0.99});
  TPlanCapteurs& pc = *v->fLegacyEnIncidente->PlanCapteurs;
  pc.IsDefined = true;
  pc.FieldType = ftFixedPlane;
  pc.NOrient = 1;
  pc.InclPlR = pc.InclPlMulti[1] = 0;
  auto* scene = dynamic_cast<TShdScene*>(v->CreateShdScene());
  ASSERT_NE(scene, nullptr);
  auto roof = std::make_unique<TShdRectField>();
  roof->SetRectangles(1);
  roof->LongA = {10.2};
  roof->LargA = {4.06};
  roof->XOrig = {-5.1};
  roof->YOrig = {-2.03};
  roof->ModSpacingX = roof->ModSpacingY = 0.02;
  roof->ModuleOrient = moLandScape;
  roof->PVModSizeStr = "M;0.990;1.650";
  roof->ConstruitObjet3D();
  scene->AddObject(std::move(roof));
  scene->FindOrientInFields(true);
  TModuleLayout& l = *v->ModuleLayout;
  TMLShdSceneLink link(*scene);
  (void)link.UpDateMLTablesFromShdScene(l, "test");
  ASSERT_EQ(l.NMLTables(), 1);
  TMLTable& t = *l.MLTable(1);
  t.ModLength = 1.65;
  t.ModWidth = 0.99;
  t.NDiodes = 3;
  t.SubModLayout = slInLength;
  t.FillModules();
  ASSERT_GT(t.Modules.size(), 10u);
  for (auto& m : t.Modules) m->NoStringPar = 1;
  TScenePictureView view;
  view.Mode = tViewMode::vmTechnical;
  view.Ground = view.Grid = view.Axes = view.Sun = view.Shadows = view.Cardinal = false;
  view.Camera.Orthogonal = true;
  view.Camera.Position = {0, 0, 50};
  view.Camera.Target = {0, 0, 0};
  view.Camera.Up = {0, 1, 0};
  view.Camera.SceneScale = 8;
  TShdScenePictureRenderer r;
  std::string reason;
  ASSERT_TRUE(r.TryRenderingContext(reason)) << reason;
  InitVar->ShadingsRenderModules = false;
  const auto draw = [&](bool aFromML) {
    InitVar->ShadingsRenderModulesFromML = aFromML;
    return r.RenderBitmap(*scene, 120, 60, 96, &view);
  };
  const TBitmap plain = draw(false), modules = draw(true);
  InitVar->ShadingsRenderModulesFromML = keptFromML;
  InitVar->ShadingsRenderModules = keptOwn;
  ASSERT_EQ(modules.Width, 120);
  ASSERT_EQ(plain.Width, 120);
  // The middle of the roof (a module there, not a gap between two) changes; the picture's corner, off the roof,
  // stays as it was.
  const auto px = [](const TBitmap& b, int x, int y) {
    const uint8_t* p = b.Row(y) + 3 * x;
    return std::array<int, 3>{p[0], p[1], p[2]};
  };
  int changed = 0;
  for (int y = 20; y < 40; ++y)
    for (int x = 30; x < 90; ++x)
      if (px(plain, x, y) != px(modules, x, y)) ++changed;
  EXPECT_GT(changed, 600) << "of 1200 pixels on the roof";
  EXPECT_EQ(px(plain, 2, 2), px(modules, 2, 2));
  // The field shows the layout's modules for the picture only: an editor on the scene keeps its own choice.
  EXPECT_FALSE(scene->ObjectsList.Fields().front()->ShowModulesFromML);
}

}  // namespace
}  // namespace tarvik::ui
