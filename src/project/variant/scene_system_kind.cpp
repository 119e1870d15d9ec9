/*
 * Classifies a scene by a chain of early returns, so in a mixed scene the first matching test
 * wins, and only scenes with table or shed fields reach the azimuth and height statistics.
 */
#include "project/variant/scene_system_kind.h"

#include <cmath>

#include "util/math/accumulators.h"

namespace tarvik {

TSystemKind SceneSystemKind(const TSceneKindSummary& s, bool aBackTracking) {
  if (s.NFields == 0 || s.SimulShadingsEmpty) return skNoShadings;
  const bool tablesMostly = s.NTableField > 0.8 * s.NTables;
  if (s.NSunShield > 0 && s.NTableField == 0 && s.NShedField == 0) return skBuilding;
  // One such field settles the whole scene, even beside tables, sheds or trackers.
  if (s.NRect > 0 || s.NPoly > 0) return skBuilding;
  if (s.NTableField == 0 && s.NShedField == 0) {
    if (s.NDome > 0) return skDomes;
    if (s.NTracker == 1) return aBackTracking ? skBackTrackSingle : skTrackSingle;
    if (s.NTracker > 1) return aBackTracking ? skBackTracking : skTracking;
    return skNone;
  }
  // Tables or sheds.
  if (s.NShedField == 1 && s.NTables > 1) return skShedSingle;
  TRealDistribution azimuths, heights;
  for (const TSceneKindSummary::TRow& r : s.Rows) {
    azimuths.AddValue(r.AzimuthDeg, 0.5);
    heights.AddValue(r.OriginZ, 0.5);
  }
  azimuths.SortByNOccur(true);
  heights.SortByNOccur(true);
  if (azimuths.Values.size() >= 2 &&
      std::fabs(azimuths.Values[0].RValue - azimuths.Values[1].RValue - 180.0) <= 2.0)
    return skDomes;
  TSystemKind kind = skSheds;
  const size_t nHeights = heights.Values.size();
  const double h1 = nHeights > 0 ? heights.Values[0].RValue : 0.0;
  // With no rows, h1 = 0 and h2 = -1 fail the 2 m test below, so the kind stays skSheds.
  const double h2 = nHeights > 1 ? heights.Values[1].RValue : -1.0;
  // Two to ten heights go by the first two after sorting: 0.5 and 2.4 give skShedsBuilding, 0.5
  // and 1.8 stay skSheds.
  if (nHeights == 1)
    kind = h1 < 1.5 ? skShedsGround : skShedsBuilding;
  else if (nHeights >= 11)
    kind = skShedsHill;
  else if (h1 > 2.0 || h2 > 2.0)
    kind = skShedsBuilding;
  // Of 10 tables, 9 table fields pass and 8 do not; skSheds and skShedsGround stay unchanged
  // either way.
  if (tablesMostly) {
    if (kind == skShedsHill) kind = skTablesHill;
    if (kind == skShedsBuilding) kind = skTablesBuilding;
  }
  return kind;
}

}  // namespace tarvik
