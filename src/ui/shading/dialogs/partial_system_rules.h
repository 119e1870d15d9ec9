#pragma once
// The partial system of a scene of trackers, without a window: which tracker (or which table of it) stands for
// all trackers when the diffuse shading factors are computed, stored in the scene as two numbers
// (PartialOmbrageNoRefField: below -1 automatic, -1 all trackers, 0 the central one, else the creation number of
// the chosen tracker; PartialOmbrageNoSubField: its table, from 1), and which trackers can shade it.
#include <cstdint>
#include <string>
#include <vector>

namespace tarvik {
class TShdScene;
class TShdTrackerField;
}  // namespace tarvik

namespace tarvik::ui {

enum class tPartialSystemMode : int { psmAuto = 0, psmUserAll = 1, psmUserCentral = 2, psmUserCustom = 3 };

tPartialSystemMode PartialSystemNoRefFieldToMode(int aNoRefField);
int PartialSystemModeToNoRefField(tPartialSystemMode aMode);

struct TPartialSystemPick {
  tPartialSystemMode Mode = tPartialSystemMode::psmAuto;
  int NoRefField = -9999;
  int NoSubField = 1;
};

// The central tracker and its table (the scene's table nearest to the middle of the fields); without one, all
// trackers.
TPartialSystemPick CentralTrackerPick(TShdScene& bScene, tPartialSystemMode aMode);

// The creation numbers of the objects that can shade table aNoSubField of aTracker (its masks for that table), the
// scene's state of masks left as it was found. Empty for a table out of range.
std::vector<int> MaskingObjects(TShdScene& bScene, TShdTrackerField& bTracker, int aNoSubField);

// The trackers' colours in the 3D view: the representative tracker dark green, those that can shade it orange;
// with aReset every tracker back to its own colour.
inline constexpr uint32_t kPartialRefColour = 0x007F00, kPartialMaskColour = 0x0066FF, kNoCustomColour = 0x1FFFFFFF;
void ColourPartialSystem(TShdScene& bScene, int aNoRefField, const std::vector<int>& aMasking, bool aReset);

// The trackers of the scene (sorted creation numbers as one text): tells a changed set of trackers.
std::string TrackersSignature(const TShdScene& aScene);

// The choice OK keeps: the central tracker is stored as "central" (0, table 1), not by the number shown. Whether
// the scene changed (its factor tables are then dropped).
bool StorePartialSystem(TShdScene& bScene, TPartialSystemPick aPick);

}  // namespace tarvik::ui
