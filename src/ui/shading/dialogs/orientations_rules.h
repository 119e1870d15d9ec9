#pragma once
// What the orientations window decides without a window: how a scene orientation matches the system's
// orientation of the same planes (by the ratio of its active area to the modules' area there), the lines of the
// "system match" text, the numbers an ordered deletion of several orientations passes on, the reference-field
// grouping, and the rows of the system's tree.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace tarvik {
class TMainArray;
class TPlanCapteurs;
class TShdField;
class TShdScene;
}  // namespace tarvik

namespace tarvik::ui {

enum class tOrientMatch : uint8_t {
  omNoMatch,    // the system has no orientation of this plane
  omNoModules,  // it has one, with no module on it
  omAreaOut,    // the areas differ beyond the limits: red
  omLower,      // slightly less scene area than modules' area: orange
  omLarger,     // much more scene area: orange
  omMatch,      // green
};

// The ratio limits (scene active area over module area) of the hidden parameters, the project's own upper limit
// when it sets one.
struct TOrientAreaLimits {
  double AbsMin = 0.92, AbsMax = 2.5, WrnMin = 0.97, WrnMax = 1.5;
  static TOrientAreaLimits FromParams();
};

tOrientMatch ClassifyOrientMatch(int aNoOrientInPC, double aActiveArea, double aModulesArea,
                                 const TOrientAreaLimits& aLimits);
// "StatusRedOn", "StatusOrangeOn" or "StatusGreenOn".
const char* OrientMatchIcon(tOrientMatch aMatch);

inline constexpr uint32_t kOrientRed = 0x0000FF, kOrientOrange = 0x0080FF, kOrientGreen = 0x008000;  // $BBGGRR

struct TOrientMatchLine {
  std::string Text;
  uint32_t Color = 0;
};

struct TSystemMatch {
  std::vector<TOrientMatchLine> Lines;
  std::array<tOrientMatch, 9> Status{};  // per scene orientation 1..8
  bool Error = false, Warning = false, AllMatched = false;
  // The closing line when the scene's own check said nothing.
  TOrientMatchLine Global() const;
};

// Matches the scene's orientations with the collector plane's (FindOrientInPlanCapt: the scene's numbers in the
// plane are written), then one line per orientation. aArray may be null (no module anywhere).
TSystemMatch SystemMatch(TShdScene& bScene, const TMainArray* aArray, const TOrientAreaLimits& aLimits);

// Deleting several orientations one after the other: each deletion moves the later numbers down, so the numbers
// still to delete above a deleted one go down with them. aSelected in the order of the list.
std::vector<int> DeletionSequence(std::vector<int> aSelected);

// The reference field's grouping: every listed field becomes automatic, then every field without a stored
// number whose plane lies within the tolerance of aRef's joins aCurrent (two horizontal planes compared by their
// azimuth when the scene tells them apart so). Answers how many joined; the scene's numbers are then stored.
int GroupOnReferenceField(TShdScene& bScene, const TShdField& aRef, const std::vector<TShdField*>& aListed,
                          int aCurrent);

// The rows of the system's tree: an orientation (Kind 0, No its number) holds its sub-arrays (Kind 2, No their
// position). Cells 1 to 5: name, azimuth, tilt, modules, area.
struct TSystemTreeRow {
  int Kind = 0;
  int No = 0;
  std::array<std::string, 6> Cells;
  std::vector<TSystemTreeRow> Children;
};
std::vector<TSystemTreeRow> SystemTreeRows(const TPlanCapteurs& aPlane, const TMainArray& aArray);

// An angle (radians) in degrees with one decimal, a space and the degree sign.
std::string DegUnitStr(double aRad);
// An area with one decimal, a space and m2.
std::string AreaUnitStr(double aM2);

}  // namespace tarvik::ui
