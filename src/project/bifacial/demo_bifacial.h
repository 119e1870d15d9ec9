#pragma once
// The demo project's bifacial variant, "Greensboro_Demo.VC2": unlimited sheds tilted 25 deg toward the equator,
// 2.0 m wide collectors at a 5.0 m pitch, their lower edge 1.5 m above a ground of albedo 0.25, modelled by the
// two-dimensional sheds model, with the first variant's inverter and 15 bifacial demo modules (bifaciality 0.70).
// Written beside the demo project by WriteDemoBifacialVariant, the module beside the demo modules by
// WriteDemoBifacialModule; both read back by the tests.
#include <memory>
#include <string>

#include "project/project/project.h"
#include "project/variant/vcalcul.h"

namespace tarvik {

class TPVModule;

inline constexpr const char* kDemoBifacialVariantExt = "VC2";
inline constexpr const char* kDemoBifacialModuleFile = "Tarvik_TarvikDemo400B.pan";
inline constexpr double kDemoBifacialTiltDeg = 25.0;
inline constexpr double kDemoBifacialPitch = 5.0;   // m
inline constexpr double kDemoBifacialWidth = 2.0;   // m
inline constexpr double kDemoBifacialHeight = 1.5;  // m, lower edge above the ground
inline constexpr double kDemoBifacialAlbedo = 0.25;
inline constexpr double kDemoBifacialityFactor = 0.70;

// The bifacial demo module: the 400 W demo module with a bifacial cell and its bifaciality.
void MakeDemoBifacialModule(TPVModule& bModule);
// Reads the 400 W demo module of aPVModulesFolder and writes the bifacial one there.
tErrorRec WriteDemoBifacialModule(const std::string& aPVModulesFolder);

std::unique_ptr<TVCalcul> BuildDemoBifacialVariant(std::shared_ptr<TProjet> aProject);
// Writes the variant file of a project already written into aFolder (its name from the project's file name).
tErrorRec WriteDemoBifacialVariant(std::shared_ptr<TProjet> aProject, const std::string& aFolder);

}  // namespace tarvik
