#pragma once
// The demo project's tracker variant, "Greensboro_Demo.VC3": unlimited rows of trackers turning about horizontal
// north-south axes, rotation limits -60/+60 deg, backtracking on, 2.0 m wide collectors at a 5.0 m pitch (GCR
// 0.40), with the modules and inverter rule of the first variant. Written by WriteDemoTrackerVariant beside the demo
// project and read back by the tests.
#include <memory>
#include <string>

#include "project/project/project.h"
#include "project/variant/vcalcul.h"

namespace tarvik {

inline constexpr const char* kDemoTrackerVariantExt = "VC3";
inline constexpr double kDemoTrackerPitch = 5.0;       // m
inline constexpr double kDemoTrackerWidth = 2.0;       // m
inline constexpr double kDemoTrackerPhiLimitDeg = 60.0;

std::unique_ptr<TVCalcul> BuildDemoTrackerVariant(std::shared_ptr<TProjet> aProject);
// Writes the variant file of a project already written into aFolder (its name from the project's file name).
tErrorRec WriteDemoTrackerVariant(std::shared_ptr<TProjet> aProject, const std::string& aFolder);

}  // namespace tarvik
