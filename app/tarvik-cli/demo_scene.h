#pragma once
// The demo project's variant with a near-shading scene (".VC1"): the modules and inverter of ".VC0" on four rows of
// fixed sheds (shading/scene/demo_sheds_scene.h) facing the equator, flat ground.
#include <filesystem>
#include <string>

#include "util/core/error_rec.h"

namespace tarvik {
class TShdScene;
class TGeoSite;
}  // namespace tarvik

namespace tarvik::cli {

// Writes the demo project with its ".VC0" and the sheds variant ".VC1" into aFolder.
tErrorRec WriteDemoShedsProject(const TGeoSite& aSite, const std::string& aFolder);
// The demo's step: the project written into the workspace, then ".VC1" simulated and its balance printed.
int RunDemoSheds(const std::filesystem::path& dataRO, const std::filesystem::path& aWorkspace);

}  // namespace tarvik::cli
