#pragma once
// The modules of the layout in the near-shading scene.
#include <array>

#include "geometry/points.h"
#include "project/modulelayout/ml_table.h"

namespace tarvik {

class TShdObject;

// The four corners of a module (lower left, lower right, upper right, upper left) as vertices in the local frame of
// the scene object carrying its table, single precision as the scene's: from the object's vertex of the table's row,
// rectangle or tracker (with its frame and central gap), through the table's PV face. aDInclin: the object's tilt,
// which alone places the modules of a polygon array. A function of the shading layer rather than a method of the
// module: the module lives in the project layer, below the scene objects it reads; the scene keeps the vertices.
std::array<TVector3f, 4> ModuleVertices3D(const TModule& aModule, const TShdObject& aObject, double aDInclin);

}  // namespace tarvik
