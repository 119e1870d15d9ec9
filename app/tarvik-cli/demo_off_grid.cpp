#include "demo_off_grid.h"

#include <iostream>
#include <string>

#include "project/project/demo_off_grid.h"
#include "simulate_command.h"

namespace tarvik::cli {

int SimulateOffGridDemos(const std::filesystem::path& dataRO) {
  const std::filesystem::path projects = dataRO / "Demo" / "Projects";
  const struct {
    const char* Title;
    const char* File;
  } kProjects[] = {{"stand-alone demo (battery, back-up genset)", kDemoStandAloneProjectFile},
                   {"pumping demo (lake, pump, tank)", kDemoPumpingProjectFile}};
  for (const auto& p : kProjects) {
    std::cout << "\nSimulation of the " << p.Title << " on that year:\n";
    std::cout.flush();
    const std::string path = (projects / p.File).string();
    const int rc = RunSimulate({path, "--losses"});
    if (rc != 0) return rc;
  }
  return 0;
}

}  // namespace tarvik::cli
