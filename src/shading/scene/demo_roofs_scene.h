#pragma once
// A scene of several orientations for the orientations tools: a house whose two roof sides carry PV (east: two
// fields of 8 x 4 m at 20 and 20.5 degrees; west: one of 8 x 4 m at 20 degrees) and a carport of 10 x 5 m at 10
// degrees facing the equator. Tables without frames, so that each field's active area is its size. The tests and
// the screenshots build it.
namespace tarvik {

class TShdScene;
class TVCalcul;

void BuildDemoRoofsScene(TShdScene& bScene);
// The scene as the variant's scene (a new one), its orientations identified; null without a collector plane.
TShdScene* PutDemoRoofsScene(TVCalcul& bVariant);

}  // namespace tarvik
