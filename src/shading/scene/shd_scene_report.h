#pragma once
// The near-shading scene's section of a report, as report content: the file and its date, the defined PV fields
// (orientation of the first object, the constant shading factors of the first orientation's linear table, the area
// of each field) and the slot of the scene's 3D picture, each under its print option. The picture is an empty
// image slot named "ShdScenePerspective" (ratio 2, margin 10 mm) that the report fills from the picture renderer it
// was given (the 3D view's), or with a "not available" picture. When the scene's tables are complete, also the
// iso-shading diagrams (block "ShdIsoShadingPlot": orientation 1, and 2 when the plane has two or more, image slots
// of ratio 1.88 titled with the orientation) and the factor tables (the titled block "ShdShadingFactorTable", then
// beside it a slot "ShdShadingFactorTable" + k per orientation k of the tables, by module strings when the
// simulation takes them, else linear; the table chosen for printing alone instead, the block
// "ShdShadingFactorTable" its slot), which the report draws.
#include <string>
#include <string_view>

#include "components/content/report_content.h"

namespace tarvik {

class TShdScene;

// The options the scene offers, all taken by default (the project and site names add no block).
TPrintOptions ShdScenePrintOptions();

// The scene's blocks into bParent (the report's block, or the scene's own "ShadingScenePrint").
void ShdSceneReportContent(const TShdScene& aScene, const TPrintOptions& aOpt, TReportBlockContent& bParent);

// The name of a diagram's or table's slot: its kind followed by its orientation's number.
std::string ShdSceneSlotName(std::string_view aKind, int aNoOrient);
// The orientation (1 to 8) a slot name of that kind gives; 0 for a name of another kind.
int ShdSceneSlotOrient(std::string_view aSlotName, std::string_view aKind);

// The picture's size in pixels for a printable width (mm, margins taken off) and the pixel size (mm): 20 mm less
// than that width, half as high, each rounded.
void ShdScenePictureSize(double aPrintableWidthMm, double aPixelMm, int& bWidth, int& bHeight);

}  // namespace tarvik
