#pragma once
// The demo project of the read-only data (Demo/Projects): a grid-connected project at the Greensboro demo site
// with one variant, "Greensboro_Demo.VC0", whose collector plane is one fixed plane tilted 30 deg toward the
// equator. The files are written by WriteDemoProject and read back by the demo and the tests.
#include <string>

#include "project/project/project.h"
#include "project/variant/vcalcul.h"

namespace tarvik {

inline constexpr const char* kDemoProjectFile = "Greensboro_Demo.PRJ";
inline constexpr const char* kDemoMeteoFile = "Greensboro_USA_TMY3.MET";
inline constexpr double kDemoPlaneTiltDeg = 30.0;

// The demo project for a site read from its ".SIT" file.
std::unique_ptr<TProjet> BuildDemoProject(const TGeoSite& aSite);
// The demo's first variant: the project's site, one fixed plane 30 deg toward the equator, grid-connected.
std::unique_ptr<TVCalcul> BuildDemoVariant(std::shared_ptr<TProjet> aProject);
// Writes the project and its variant file into aFolder.
tErrorRec WriteDemoProject(const TGeoSite& aSite, const std::string& aFolder);

// What the demo shows of a project and its first variant.
struct TDemoProjectSummary {
  std::string Comment, SiteName, MeteoFile;
  double Latitude = 0, Longitude = 0, Altitude = 0;  // degrees, m
  double Albedo = 0, DesignTempMin = 0, TempOper = 0;
  bool Perez = false;
  tSystemType SystemKind = stNone;
  int Variants = 0;
  double PlaneTiltDeg = -9999, PlaneAzimDeg = -9999;
};
// Reads the project file and the plane and system of its first variant.
tErrorRec ReadDemoProject(const std::string& aProjectPath, TDemoProjectSummary& bSummary);

}  // namespace tarvik
