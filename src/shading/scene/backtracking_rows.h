#pragma once
// The tracker fields of a scene as the backtracking settings see them: for each field the smallest pitch to a
// neighbouring tracker (beyond its last tracker, before its first, or between its own trackers), the ground cover
// ratio at that pitch, and the checks that tell whether the backtracking reference protects every tracker.
//
// Rows hold values and the field's creation number, never a pointer to the field: a window that keeps rows across
// an undo of the scene finds the field again by its number (or learns it is gone).
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "util/core/error_rec.h"

namespace tarvik {

class TShdScene;
class TShdTrackerField;
class TPlanCapteurs;

// The pitch of a field with no neighbouring tracker: it cannot serve as the reference.
inline constexpr double kBTNoNeighbourPitch = 10000.0;
// Pitches closer than this are the same pitch.
inline constexpr double kBTPitchTolerance = 0.01;

struct TBacktrackingRow {
  int NoObjCreated = 0;
  std::string Name;
  int NTrackers = 0;
  // The smallest pitch (m): kBTNoNeighbourPitch without a neighbour, 0 when undefined for the field's kind.
  double MinPitch = 0;
  // The field at that pitch (creation number), -1 between the field's own trackers, 0 undefined.
  int Neighbour = 0;
  // The pitch between the field's own trackers (only meaningful with more than one tracker).
  double InternalPitch = 0;
  // The tracker's width across the axis with the bands that count for its kind.
  double Width = 0;
  double Altitude = 0;
  // Width over pitch; infinite for a pitch of 0.
  double GCR() const;
  bool Disabled() const { return MinPitch >= kBTNoNeighbourPitch; }
};

// The tracker fields of the scene, in list order.
std::vector<const TShdTrackerField*> SceneTrackerFields(TShdScene& aScene);

TBacktrackingRow ComputeBacktrackingRow(const TShdTrackerField& aField);
// One row per field in the order given; on the thread pool when aParallel, each field a work item. The workers only
// read the scene and write their own row, so both ways give the same rows. aProgress hears the fraction of rows
// done: after each row one after the other; on the pool at most every 400 ms (from whichever worker finishes a row
// then, one at a time), so a large plant neither stalls its bar nor floods it.
using TBacktrackingProgress = std::function<void(double aFraction)>;
std::vector<TBacktrackingRow> ComputeBacktrackingRows(const std::vector<const TShdTrackerField*>& aFields, bool aParallel,
                                                      const TBacktrackingProgress& aProgress = {});

// Whether the pitches between trackers are not all the same, judged over the rows in list order: consecutive rows
// with a neighbour, and each multi-tracker field's own pitch against the first one met and against its row's pitch.
// The verdict never depends on which worker finished first.
bool BacktrackingPitchesDiffer(const std::vector<TBacktrackingRow>& aRows);
// The rows whose GCR exceeds the plane's (inactive bands included) by more than aThreshold (a ratio, 0.001 for
// 0.1 %), the reference row excluded; counted in trackers.
int BacktrackingHighGCRTrackers(const std::vector<TBacktrackingRow>& aRows, const TPlanCapteurs& aPlane,
                                double aThreshold);
// The threshold of BacktrackingHighGCRTrackers from the hidden parameter (in percent).
double BacktrackingHighGCRThreshold();

// The trackers' colours in the 3D view (blue-green-red, as the fields keep them): the reference field green, its
// neighbour orange over any other colour, the fields its GCR does not protect purple; with aClear, or without a
// plane, every tracker field back to its own colour.
inline constexpr uint32_t kBTRefColour = 0x007F00, kBTNeighbourColour = 0x0066FF, kBTHighGCRColour = 0x400E9E;
void ColourBacktrackingTrackers(TShdScene& bScene, const std::vector<TBacktrackingRow>& aRows,
                                const TPlanCapteurs* aPlane, double aThreshold, bool aClear);

// The first failing check of the backtracking settings: fewer than 2 trackers (error), tracker wider than 0.99 of
// the pitch (error), trackers with a GCR above the reference (warning), pitches not all equal (warning). Nothing
// without a plane or with backtracking off.
tErrorRec VerifBacktracking(const TPlanCapteurs* aPlane, int aNTrackers, int aNHighGCR, bool aPitchDiff);

}  // namespace tarvik
