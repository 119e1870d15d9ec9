#include "demo_project.h"

#include <cstdio>
#include <iostream>
#include <string>

#include "project/project/demo_project.h"
#include "util/tags/enum_codes.h"

namespace tarvik::cli {

int PrintDemoProject(const std::filesystem::path& dataRO) {
  const std::filesystem::path path = dataRO / "Demo" / "Projects" / tarvik::kDemoProjectFile;
  tarvik::TDemoProjectSummary s;
  const tarvik::tErrorRec rec = tarvik::ReadDemoProject(path.string(), s);
  if (rec.HasFatalError()) {
    std::cerr << "demo: cannot read the demo project " << path << ": " << rec.EMessage << "\n";
    return 1;
  }
  char buf[200];
  std::cout << "\nDemo project (" << path.filename().string() << "):\nitem;value\n";
  std::cout << "comment;" << s.Comment << "\n";
  std::snprintf(buf, sizeof buf, "site;%s (latitude %.2f, longitude %.2f, altitude %.0f m)\n", s.SiteName.c_str(),
                s.Latitude, s.Longitude, s.Altitude);
  std::cout << buf << "meteo file;" << s.MeteoFile << "\n";
  std::snprintf(buf, sizeof buf, "albedo;%.2f\ndesign temperatures;%.0f C minimum, %.0f C operating\n", s.Albedo,
                s.DesignTempMin, s.TempOper);
  std::cout << buf << "transposition;" << (s.Perez ? "Perez" : "Hay") << "\n";
  std::cout << "variants;" << s.Variants << "\n";
  std::cout << "system;" << tarvik::SystemTypeStr(s.SystemKind) << "\n";
  std::snprintf(buf, sizeof buf, "collector plane;fixed, tilt %.1f deg, azimuth %.1f deg from the equator\n",
                s.PlaneTiltDeg, s.PlaneAzimDeg);
  std::cout << buf;
  return 0;
}

}  // namespace tarvik::cli
