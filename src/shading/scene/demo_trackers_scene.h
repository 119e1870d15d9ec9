#pragma once
// A tracker plant for the backtracking tools: three fields of 10 horizontal N-S axis trackers, 2 m across the axis
// (no bands) and 20 m long, side by side from west to east. Inside the fields the axes stand 5 m apart (the third
// field 6 m); the first field's last axis stands 6 m from the second's first, the second's last 5.5 m from the
// third's first. The tests and the screenshots build it.
namespace tarvik {

class TShdScene;
class TVCalcul;

void BuildDemoTrackersScene(TShdScene& bScene);
// The plant as the variant's scene (a new one), the variant's collector plane made a N-S tracking plane with
// backtracking, its reference chosen by the scene; null when the variant has no collector plane.
TShdScene* PutDemoTrackersScene(TVCalcul& bVariant);

}  // namespace tarvik
