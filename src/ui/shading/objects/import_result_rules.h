#pragma once
// The rules of the import results window, without a window: the file units and their scales, what the objects
// read hold (counts and bounding box), the size limit of a scene, the materials offered as PV or ground (a material
// ticked in one list is not offered in the other), which tracker limits each kind of created field takes, and the
// check that each minimum stays at or below its maximum.
#include <array>
#include <string>
#include <utility>
#include <vector>

#include "geometry/vertex_arrays.h"
#include "shading/import/model_import.h"
#include "util/tags/enum_codes.h"
#include "util/text/units.h"

namespace tarvik::ui {

struct TImportUnit {
  const char* Key;
  tUnitIdent Unit;
  double Scale;  // metres per file unit
};
const std::array<TImportUnit, 8>& ImportUnits();
// The unit of a scale: the first four exactly, the others within 0.001; -1 for none.
int ImportUnitOfScale(double aScale);

// What the import read: objects, faces, the faces' vertices and the union of the objects' boxes (file units).
struct TImportSceneData {
  int Objects = 0, Faces = 0, Vertices = 0;
  TVector3f Min{1e30f, 1e30f, 1e30f}, Max{-1e30f, -1e30f, -1e30f};
  double SizeX() const { return Objects > 0 ? double(Max.x) - Min.x : 0.0; }
  double SizeY() const { return Objects > 0 ? double(Max.y) - Min.y : 0.0; }
  double SizeZ() const { return Objects > 0 ? double(Max.z) - Min.z : 0.0; }
};
TImportSceneData ImportSceneData(const TImportedObjects& aObjects);
inline constexpr double kImportMaxSceneSize = 50000.0;  // metres on any axis
// The size after scaling (maximum x scale - minimum x scale) exceeds the limit on an axis.
bool ImportSceneTooLarge(const TImportSceneData& aData, double aScale);

// The materials of the objects, in the objects' order, each with the PV flag of the first object carrying it;
// objects without a material add none.
std::vector<std::pair<std::string, bool>> ImportMaterials(const TImportedObjects& aObjects);

struct TMaterialItem {
  std::string Name;
  bool Ticked = false;
};
// The two lists brought up to date: every material missing from the PV list added unticked, every one without the
// PV flag missing from the ground list added unticked; then a material ticked in one list leaves the other (the PV
// list's ticks first). Each list is kept sorted by name.
void SyncMaterialLists(const std::vector<std::pair<std::string, bool>>& aMaterials, std::vector<TMaterialItem>& bPV,
                       std::vector<TMaterialItem>& bGround);

// The rows of the field parameters for a kind of created field.
struct TImportKindRows {
  bool AxisShown = false, AxisEnabled = false;
  bool P3 = false, P4 = false, P56 = false, ClosestAxis = false;
  const char *P3Key = "", *P4Key = "";
  // The limits the kind takes: rotation (horizontal N-S and tilted axes), azimuth (vertical axis and two axes) and
  // tilt (two axes).
  bool Phi = false, Azim = false, Tilt = false;
};
TImportKindRows ImportKindRows(TFieldType aKind);

// The tracker limits typed in the window (radians).
struct TImportTrackerLimits {
  double TiltMin, TiltMax, AzimMin, AzimMax, PhiMin, PhiMax;
};
// Whether every limit pair the kind takes has its minimum at or below its maximum.
bool ImportLimitsOrdered(TFieldType aKind, const TImportTrackerLimits& aLimits);

}  // namespace tarvik::ui
