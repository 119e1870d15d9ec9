#pragma once
// The near-shading scene drawn as a picture without a window: the scene's nodes in the ready-made scene of
// pictures (grid, axes, sun light, orthogonal camera framing the scene, or the report view kept with the scene),
// the sun's shadows, at the picture's size and resolution (line widths dpi / 92). It serves the report's page of
// the near shadings (as its picture renderer), the scene's own report hook, and the screenshots.
//
// When no drawing context can be made, nothing is drawn and the reason is kept; the report then shows its
// "not available" picture as before.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "report/objects/scene_print.h"
#include "shading/scene/shd_scene.h"
#include "shading/view/scene_module.h"
#include "shading/view/scene_nodes.h"
#include "ui/view3d/gl_scene_renderer.h"
#include "ui/view3d/offscreen_context.h"

namespace tarvik::ui {

// What a picture of the scene shows.
struct TScenePictureView {
  TViewCamera Camera;
  tViewMode Mode = tViewMode::vmRealist;
  bool ShowModules = true;
  bool Shadows = true;
  bool Grid = true;
  bool Axes = true;
  bool Sun = true;
  // A ground under the grid that takes the shadows (the grid's 200 x 200 m, a little below 0).
  bool Ground = true;
  double SunHeight = 0.78539805;  // radians
  double SunAzimuth = 0.0;        // radians, from the equator towards the west (mirrored in the south)
  // The names of the zenith and the cardinal directions at the picture's border.
  bool Cardinal = false;
  // The scene shown in its building's frame: the axes' names in place of the directions, and the compass.
  bool BuildingFrame = false;
  // The turn of the building's frame from the site's (radians, as the scene's azimuth offset): the compass' north.
  double AzimuthOffset = 0.0;
  // One object edited alone (no compass over it).
  bool SingleObject = false;
  // The resolution the picture is drawn for (dots per inch; 0 the screen's): it sets the axes' dash pattern.
  int Dpi = 0;
};

// The dash pattern of the axis lines of a picture drawn at aDpi: longer dashes the finer the dots, so that the
// axes keep their look on paper ($F000 from 600 dpi, $F0F0 above 100 dpi, else the screen's $3333).
uint16_t ScenePictureAxisPattern(int aDpi);

// The scene's report view when it has a usable one (a view of the former raw record framed on the scene; straight
// down, the equator side at the bottom), else the default: realistic, shadows, the modules as the editor's
// preference shows them, an orthogonal camera from the equator's side, west and above, framing every object.
// aWidth x aHeight is the picture's size.
TScenePictureView DefaultScenePictureView(const TShdScene& aScene, const TGLShdScene& aNodes, int aWidth, int aHeight);
// The camera moved to look at the box's centre and scaled (orthogonal) or moved back (perspective) until the
// farthest vertex of the scene lies at 1/1.1 of the picture's half size; without aCustom an orthogonal camera's
// depth of view becomes twice its distance.
void FitScenePictureView(const TShdScene& aScene, const TAABB& aBox, bool aCustom, TViewCamera& bCamera);
// The reference grids fitted to the scene (its objects and zones) and the view's camera as the editor fits its own;
// a stored (aCustom) orthogonal view then stands far enough to hold the grid and the scene in its depth.
void FitScenePictureGrids(const TShdScene& aScene, const TGLShdScene& aNodes, bool aCustom, TScenePictureView& bView,
                          TGLSceneModule& bModule);
// The unit vector towards the sun of a height and azimuth, in the scene's frame.
TVector3f SceneSunDirection(double aHeight, double aAzimuth, int aSgnLat);
// The frame of a picture: the nodes' batches, the grid, axes and sun wedge, the sun's light and shadow volume.
TGLFrame ScenePictureFrame(const TGLShdScene& aNodes, const TScenePictureView& aView, const TGLSceneModule& aModule,
                           TGLShadowVolume& bShadows);

// A picture file as RGBA rows from the bottom (the ground images' textures); false when it cannot be read.
bool LoadPictureRGBA(const std::string& aFile, int& bWidth, int& bHeight, std::vector<uint8_t>& bRGBA);

// Makes the drawing context; tests hand in one that fails.
using TOffscreenFactory = std::function<std::unique_ptr<TOffscreenGLContext>(int, int, std::string&)>;

class TShdScenePictureRenderer final : public IScenePictureRenderer, public TShdOffScreenRenderer {
 public:
  explicit TShdScenePictureRenderer(TOffscreenFactory aFactory = TOffscreenGLContext::Create);
  ~TShdScenePictureRenderer() override;

  bool RenderScene(const TShdScene& aScene, int aWidth, int aHeight, int aDpi, TPlotImage& bPicture) override;
  bool TryRenderingContext(std::string& bReason) override;
  TBitmap RenderScenePicture(const TShdScene& aScene, int aWidth, int aHeight, int aDpi) override {
    return RenderBitmap(aScene, aWidth, aHeight, aDpi);
  }
  // The scene as a picture, top row first, RGB; empty with LastError set when nothing could be drawn. aView null:
  // the default view.
  TBitmap RenderBitmap(const TShdScene& aScene, int aWidth, int aHeight, int aDpi,
                       const TScenePictureView* aView = nullptr);
  // The scene's picture for its report, never empty: without a drawing context (logged "ShdPrintToMemoryFailed")
  // or out of memory, a white picture of the size asked. The report's page asks RenderScene instead, which tells
  // a missing picture, so that the page shows its "not available" picture rather than a blank one.
  TBitmap PrintToBitmap(const TShdScene& aScene, int aWidth, int aHeight, int aDpi);
  // The picture of the scene kept by the scene for its report (SetReportBitmap); false, the scene unchanged, when
  // none could be drawn.
  bool FillReportBitmap(TShdScene& bScene, int aWidth, int aHeight, int aDpi);
  const std::string& LastError() const { return fLastError; }

 private:
  // The context, made on first use (none current after it); null when none can be made.
  TOffscreenGLContext* Context(int aWidth, int aHeight);
  // With the context held current: its framebuffer at the size and the renderer ready.
  bool Ready(const TOffscreenGLCurrent& aCurrent, int aWidth, int aHeight);
  TOffscreenFactory fFactory;
  std::unique_ptr<TOffscreenGLContext> fContext;
  TGLSceneRenderer fRenderer;
  bool fRendererReady = false;
  std::string fLastError;
};

// The program's picture renderer (registered as the scenes' off-screen renderer at start-up of the desktop).
TShdScenePictureRenderer& ScenePictureRenderer();

}  // namespace tarvik::ui
