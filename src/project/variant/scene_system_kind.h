#pragma once
// The kind of system a variant's near-shading scene describes (sheds on the ground, tables on a building, rows
// on a hill, domes, trackers ...), from a summary of its PV fields: the report and the dashboard print its label.
#include <vector>

#include "util/tags/enum_codes.h"

namespace tarvik {

// What the classification reads of a scene.
struct TSceneKindSummary {
  int NFields = 0;                  // PV fields
  bool SimulShadingsEmpty = true;   // no shading computation chosen
  // PV fields by kind.
  int NRect = 0, NPoly = 0, NSunShield = 0, NTableField = 0, NShedField = 0, NTracker = 0, NDome = 0;
  int NTables = 0;                  // tables of the whole scene
  // The table and shed objects: azimuth (degrees) and height of the origin (m).
  struct TRow {
    double AzimuthDeg = 0, OriginZ = 0;
  };
  std::vector<TRow> Rows;
};

// The scene's kind. Rows at one height below 1.5 m stand on the ground; higher, on a building; eleven heights or
// more, on a hill; the two main row directions 180 degrees apart make domes. Mostly single tables (more than 80 %
// of the scene's tables are fields of their own) make tables rather than sheds.
TSystemKind SceneSystemKind(const TSceneKindSummary& aScene, bool aBackTracking);

}  // namespace tarvik
