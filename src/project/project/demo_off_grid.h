#pragma once
// The off-grid demo projects of the read-only data (Demo/Projects), beside the grid-connected one: a stand-alone
// household on the demo's 48 V OPzS battery, PWM charge controller and back-up genset, and a village water supply
// by the demo's centrifugal pump behind an MPPT converter (written with them into Demo/RegulPmp), lifting lake
// water into a tank. Both use the Greensboro demo site and its typical year, and each has one variant ".VC0". The
// files are written by the code and read back by the demo and the tests.
#include <memory>
#include <string>

#include "components/pumping/pump_controller.h"
#include "project/project/project.h"
#include "project/variant/vcalcul.h"
#include "site/geo_site.h"

namespace tarvik {

class TUserNeeds;

inline constexpr const char* kDemoStandAloneProjectFile = "Greensboro_StandAlone.PRJ";
inline constexpr const char* kDemoPumpingProjectFile = "Greensboro_Pumping.PRJ";
inline constexpr const char* kDemoPumpControllerFile = "Tarvik_DemoMPPT1200W.RLP";

// The demo's pump controller: an MPPT DC converter of 1.2 kW for a 1 kW pump of 48 V.
std::unique_ptr<TPmpController> BuildDemoPumpController();

// The variants, for the project of the site and the needs read from the demo's files.
std::unique_ptr<TVCalcul> BuildStandAloneDemoVariant(std::shared_ptr<TProjet> aProject, const TUserNeeds& aHousehold);
std::unique_ptr<TVCalcul> BuildPumpingDemoVariant(std::shared_ptr<TProjet> aProject, const TUserNeeds& aWater);

// Writes both projects and their variants into aFolder, from the site and the needs of the demo folder aDemo
// (the folder holding Sites and Needs).
tErrorRec WriteOffGridDemoProjects(const std::string& aDemo, const std::string& aFolder);
// Writes the demo's pump controller into aFolder.
tErrorRec WriteDemoPumpController(const std::string& aFolder);

}  // namespace tarvik
