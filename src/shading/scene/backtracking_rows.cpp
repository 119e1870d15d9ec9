#include "shading/scene/backtracking_rows.h"

#include <atomic>
#include <chrono>
#include <cmath>
#include <limits>
#include <mutex>

#include <tbb/parallel_for.h>
#include <tbb/task_arena.h>

#include "base/environment/env_manager.h"
#include "project/orientation/coll_plane.h"
#include "shading/fields/tracker_field.h"
#include "shading/lists/shd_object_list.h"
#include "shading/scene/shd_scene.h"
#include "util/core/caller_settings.h"
#include "util/core/allowed_cores.h"
#include "util/core/global_vars.h"
#include "util/core/param_ident.h"
#include "util/core/runtime_env.h"
#include "util/core/texts.h"
#include "util/core/ui_bridge.h"
#include "util/text/number_format.h"

namespace tarvik {

namespace {

constexpr double kUndefPitch = -9999.0;

// The bands that widen a tracker across its axis: the upper band of a horizontal E-W axis, the lower of a sun
// shield, both for the other kinds.
double BacktrackingWidth(const TShdTrackerField& f) {
  const TFieldType k = f.FieldType();
  const double bands = k == ftTrackHorizAxis    ? f.Cadre1BT()
                       : k == ftTrackSunShield ? f.Cadre2BT()
                                               : f.Cadre1BT() + f.Cadre2BT();
  return bands + f.LargBT();
}

}  // namespace

double TBacktrackingRow::GCR() const {
  return MinPitch > 1e-9 ? Width / MinPitch : std::numeric_limits<double>::infinity();
}

std::vector<const TShdTrackerField*> SceneTrackerFields(TShdScene& aScene) {
  std::vector<const TShdTrackerField*> out;
  for (TShdField* f : aScene.ObjectsList.Trackers())
    if (const auto* t = dynamic_cast<const TShdTrackerField*>(f)) out.push_back(t);
  return out;
}

TBacktrackingRow ComputeBacktrackingRow(const TShdTrackerField& aField) {
  TBacktrackingRow row;
  row.NoObjCreated = aField.NoObjCreated;
  row.Name = aField.Comment;
  row.NTrackers = aField.NTablesInArray;
  row.Width = BacktrackingWidth(aField);
  row.Altitude = aField.DOrigine.Z;
  // Beyond the last tracker, then before the first, then between the field's own trackers: a later candidate
  // wins a tie.
  TRealI best = aField.GetPitch(6, 0);
  if (const TRealI before = aField.GetPitch(10, 0); before.R <= best.R) best = before;
  if (aField.NTablesInArray > 1) {
    const TRealI own = aField.GetPitch(1, 0);
    row.InternalPitch = own.R;
    if (own.R <= best.R) best = {own.R, -1};
  }
  if (std::fabs(best.R - kUndefPitch) < 1e-6) best = {0.0, 0};
  row.MinPitch = best.R;
  row.Neighbour = best.I;
  return row;
}

std::vector<TBacktrackingRow> ComputeBacktrackingRows(const std::vector<const TShdTrackerField*>& aFields,
                                                      bool aParallel, const TBacktrackingProgress& aProgress) {
  std::vector<TBacktrackingRow> rows(aFields.size());
  const double total = static_cast<double>(aFields.size());
  if (!aParallel) {
    for (size_t i = 0; i < aFields.size(); ++i) {
      rows[i] = ComputeBacktrackingRow(*aFields[i]);
      if (aProgress) aProgress(static_cast<double>(i + 1) / total);
    }
    return rows;
  }
  // Each worker writes only its own slot; the fields' pitch queries read the scene's object list and change no
  // cache of it (the list's kind caches were filled by the caller, on its thread, when it listed the fields).
  tbb::task_arena arena(PoolThreads(0));
  // A pool thread works with a copy of the caller's settings (number formats, math messages).
  const TCallerSettings settings;
  std::atomic<size_t> done{0};
  std::mutex reporting;
  auto lastReport = std::chrono::steady_clock::now();
  arena.execute([&] {
    tbb::parallel_for(size_t{0}, aFields.size(), [&](size_t i) {
      const bool worker = settings.TakeInWorker();
      {
        const TThreadRunningScope running;
        rows[i] = ComputeBacktrackingRow(*aFields[i]);
      }
      const size_t n = ++done;
      if (aProgress) {
        // A worker finding another one reporting goes on with its next row.
        std::unique_lock<std::mutex> lock(reporting, std::try_to_lock);
        const auto now = std::chrono::steady_clock::now();
        if (lock.owns_lock() && now - lastReport >= std::chrono::milliseconds(400)) {
          lastReport = now;
          aProgress(static_cast<double>(n) / total);
        }
      }
      if (worker) TEnvManager::EndThread();
    });
  });
  return rows;
}

bool BacktrackingPitchesDiffer(const std::vector<TBacktrackingRow>& aRows) {
  double refInternal = kUndefPitch;
  for (size_t i = 0; i < aRows.size(); ++i) {
    const TBacktrackingRow& r = aRows[i];
    if (i > 0) {
      const TBacktrackingRow& prev = aRows[i - 1];
      if (prev.MinPitch < kBTNoNeighbourPitch && r.MinPitch < kBTNoNeighbourPitch &&
          std::fabs(prev.MinPitch - r.MinPitch) > kBTPitchTolerance)
        return true;
    }
    if (r.NTrackers > 1) {
      // Within the same 0.01 m as the other comparisons: pitches measured between placed trackers differ in their
      // last digits, and an exact test would call equal rows of trackers different.
      if (refInternal == kUndefPitch) refInternal = r.InternalPitch;
      else if (std::fabs(r.InternalPitch - refInternal) > kBTPitchTolerance) return true;
      if (std::fabs(r.InternalPitch - r.MinPitch) > kBTPitchTolerance) return true;
    }
  }
  return false;
}

double BacktrackingHighGCRThreshold() {
  return GetHiddenParamVal(pi_BTR_HighGCRThresh, 0.1) / 100.0;
}

int BacktrackingHighGCRTrackers(const std::vector<TBacktrackingRow>& aRows, const TPlanCapteurs& aPlane,
                                double aThreshold) {
  const double planeGCR = aPlane.GetGCR(true);
  int n = 0;
  for (const TBacktrackingRow& r : aRows) {
    if (r.NoObjCreated == aPlane.BTNoTrackers[1]) continue;
    if (r.GCR() > planeGCR + aThreshold) n += r.NTrackers;
  }
  return n;
}

void ColourBacktrackingTrackers(TShdScene& bScene, const std::vector<TBacktrackingRow>& aRows,
                                const TPlanCapteurs* aPlane, double aThreshold, bool aClear) {
  const bool colour = !aClear && aPlane != nullptr;
  const double planeGCR = colour ? aPlane->GetGCR(true) : 0.0;
  for (const TBacktrackingRow& r : aRows) {
    auto* t = dynamic_cast<TShdTrackerField*>(bScene.ObjectsList.ShdObjectByCreated(r.NoObjCreated));
    if (t == nullptr) continue;
    t->CustomColor = kNoFieldColour;
    if (!colour) continue;
    if (r.NoObjCreated == aPlane->BTNoTrackers[1]) t->CustomColor = kBTRefColour;
    else if (r.GCR() > planeGCR + aThreshold) t->CustomColor = kBTHighGCRColour;
    if (r.NoObjCreated == aPlane->BTNoTrackers[2]) t->CustomColor = kBTNeighbourColour;
  }
}

tErrorRec VerifBacktracking(const TPlanCapteurs* aPlane, int aNTrackers, int aNHighGCR, bool aPitchDiff) {
  tErrorRec e;
  if (aPlane == nullptr || (aPlane->Calcul & kPCBacktracking) == 0) return e;
  if (aNTrackers < 2) {
    e.SetError(efSHB_EnsureMinTrackers);
  } else if (aPlane->LargCapt + aPlane->LargHaut + aPlane->LargBas > 0.99 * aPlane->Pitch) {
    e.SetError(efSHB_TrackersOverlap);
  } else if (aNHighGCR > 0) {
    e.SetError(ewSHB_TrackersHighGCR, {}, IntStr(aNHighGCR), PercentStr(aPlane->GetGCR(true) * 100.0, 0, 1));
  } else if (aPitchDiff) {
    e.SetError(ewSHB_ArrayPitchDiffer);
  }
  if (e.NotEmpty()) e.EContext = T("BacktrackingManagement", toCapital);
  return e;
}

}  // namespace tarvik
