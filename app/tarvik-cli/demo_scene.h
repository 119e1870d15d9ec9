#pragma once
// The demo project's variant with a near-shading scene (".VC1"): the modules and inverter of ".VC0" on four rows of
// fixed sheds (collector width 2.0 m, tilt 25 deg, pitch 5.0 m, rows 40.0 m long) facing the equator, flat ground.
#include <filesystem>
#include <string>

#include "util/core/error_rec.h"

namespace tarvik {
class TShdScene;
class TGeoSite;
}  // namespace tarvik

namespace tarvik::cli {

// The four rows of the demo's scene.
void BuildDemoShedsScene(TShdScene& bScene);
// Writes the demo project with its ".VC0" and the sheds variant ".VC1" into aFolder.
tErrorRec WriteDemoShedsProject(const TGeoSite& aSite, const std::string& aFolder);
// The demo's step: the project written into the workspace, then ".VC1" simulated and its balance printed.
int RunDemoSheds(const std::filesystem::path& dataRO, const std::filesystem::path& aWorkspace);

}  // namespace tarvik::cli
