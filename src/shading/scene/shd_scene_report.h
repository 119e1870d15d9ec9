#pragma once
// The near-shading scene's section of a report, as report content: the file and its date, the defined PV fields
// (orientation of the first object, the constant shading factors of the first orientation's linear table, the area
// of each field) and the slot of the scene's 3D picture, each under its print option. The picture is an empty
// image slot named "ShdScenePerspective" (ratio 2, margin 10 mm) that the report fills from the picture renderer it
// was given (the 3D view's), or with a "not available" picture.
#include "components/content/report_content.h"

namespace tarvik {

class TShdScene;

// The options the scene offers, all taken by default (the project and site names add no block).
TPrintOptions ShdScenePrintOptions();

// The scene's blocks into bParent (the report's block, or the scene's own "ShadingScenePrint").
void ShdSceneReportContent(const TShdScene& aScene, const TPrintOptions& aOpt, TReportBlockContent& bParent);

// The picture's size in pixels for a printable width (mm, margins taken off) and the pixel size (mm): 20 mm less
// than that width, half as high, each rounded.
void ShdScenePictureSize(double aPrintableWidthMm, double aPixelMm, int& bWidth, int& bHeight);

}  // namespace tarvik
