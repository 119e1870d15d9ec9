#pragma once
// The near-shading scene in a report: its 3D picture is the 3D editor's snapshot or the drawing of the dialog's hook
// when the scene has one (TShdScene::ReportPicture), else it comes from a renderer the caller hands in (the 3D
// view's, off screen), else from the one the program registered (SetShdOffScreenRenderer); without any, or when none
// gives a picture, a white picture saying "Not available" stands in its place.
#include <memory>

#include "report/document/block_content.h"
#include "report/document/print_options.h"

namespace tarvik {

class TPrint;
struct TPlotImage;
class TShdScene;

class IScenePictureRenderer {
 public:
  virtual ~IScenePictureRenderer() = default;
  // The scene seen as its report view asks, aWidth x aHeight pixels at aDpi; false when no picture was made.
  virtual bool RenderScene(const TShdScene& aScene, int aWidth, int aHeight, int aDpi, TPlotImage& bPicture) = 0;
};

// Fills the scene's picture slot ("ShdScenePerspective") at the size the page's printable width gives, at 600 dpi.
TImageSlotDrawer ScenePictureDrawer(TPrint& aPrint, const TShdScene& aScene, IScenePictureRenderer* aRenderer);

// The scene file's own report: a block "ShadingScenePrint" titled "NearShadingsParameter" with the scene's blocks.
std::unique_ptr<IPrintable> MakeScenePrint(const TShdScene& aScene, IScenePictureRenderer* aRenderer = nullptr);

}  // namespace tarvik
