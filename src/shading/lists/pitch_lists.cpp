// The pitch lists of the scene's rows: for every PV field of an orientation that has a row behind it, its pitch to
// that row and to the row in front. Computed on the calling thread or as a parallel loop over the objects; the
// parallel result is sorted by position so that both are equal entry by entry.
#include <algorithm>
#include <cmath>
#include <mutex>

#include <tbb/concurrent_queue.h>
#include <tbb/parallel_for.h>
#include <tbb/task_arena.h>

#include "shading/lists/shd_object_list.h"
#include "base/environment/env_manager.h"
#include "base/environment/init_var.h"
#include "util/core/caller_settings.h"
#include "util/core/allowed_cores.h"
#include "util/core/global_vars.h"
#include "util/core/ui_bridge.h"
#include "util/core/log.h"
#include "util/text/number_format.h"

namespace tarvik {

namespace pitch_lists_detail {
constexpr double kUndefinedPitch = -9999.0;

// The entry of a field for a pitch, or false when the field has no usable neighbour.
bool MakePitchEntry(int n, const TShdField& field, const TRealI& pitch, TPitchData& entry) {
  if (pitch.I < 0 || pitch.R == kUndefinedPitch || !std::isfinite(pitch.R) || !(field.SurfActive() > 0.0)) return false;
  entry = TPitchData{n, pitch.I, 0, pitch.R, 0.0};
  return true;
}

// Whether the limit is raised by a pitch: beyond the current limit and above the table's sensitive height.
bool RaisesLimit(const TShdField& field, double pitch, double limit) {
  return pitch + 0.5 > limit && pitch > field.GetSensitiveHeight(1);
}
}  // namespace pitch_lists_detail

const TPitchList& TShdObjectList::PitchList(int aNoOrient) {
  if (aNoOrient <= 0) aNoOrient = 1;
  if (int(fPitchLists.size()) < aNoOrient) fPitchLists.resize(size_t(aNoOrient));
  auto& entry = fPitchLists[size_t(aNoOrient - 1)];
  if (!entry) entry = std::make_unique<TPitchList>();
  // The user's preference decides; without settings (a bare library use) the pool is used.
  if (InitVar == nullptr || InitVar->EnableMultiThreading) GetPitchListMultiThread(aNoOrient);
  else GetPitchList(aNoOrient);
  return *entry;
}

void TShdObjectList::ClearPitchLists() {
  for (auto& l : fPitchLists) l.reset();
}

bool TShdObjectList::PitchGuard(int aNoOrient) {
  if (aNoOrient < 1 || aNoOrient > int(fPitchLists.size()) || !fPitchLists[size_t(aNoOrient - 1)] || !ShdScene())
    return false;
  SetNoObjInList();
  return fPitchLists[size_t(aNoOrient - 1)]->empty();
}

bool TShdObjectList::PitchCandidate(int n, int aNoOrient, bool tracking, TShdField*& field, int& option) const {
  field = Field(n);
  if (!field) return false;
  if (tracking) {
    // Trackers: the pitch inside an array, else the neighbour searched on the other side.
    option = field->NTablesInArray > 1 ? 1 : 10;
  } else {
    option = field->ObjPVType == pvShdArrayShed ? 1 : 0;
  }
  // In a scene of trackers every tracker enters every list, whatever its orientation: the rows of east and west
  // trackers stand beside one another and backtrack on the same pitches. A fixed field enters only its own
  // orientation's list, so that fixed rows beside the trackers do not pull the trackers' mean pitch.
  if (tracking && IsTrackerField(*field)) return true;
  return field->GetNoOrientInSystem() == aNoOrient;
}

bool TShdObjectList::GetPitchList(int aNoOrient) {
  using namespace pitch_lists_detail;
  if (!PitchGuard(aNoOrient)) return false;
  TPitchList& list = *fPitchLists[size_t(aNoOrient - 1)];
  const bool tracking = IsTracking() >= 1;
  double limit = 0.0;
  for (int n = 1; n <= Count(); ++n) {
    TShdField* field = nullptr;
    int option = 0;
    if (!PitchCandidate(n, aNoOrient, tracking, field, option)) continue;
    const TRealI pitch = field->GetPitch(option, limit);
    TPitchData entry;
    if (!MakePitchEntry(n, *field, pitch, entry)) continue;
    list.push_back(entry);
    if (RaisesLimit(*field, pitch.R, limit)) limit = pitch.R + 0.5;
  }
  SetFrontNeighbours(aNoOrient);
  WriteLogMsg(PitchListStr(1, 100), "TShdObjectList", "GetPitchList", ltDev);
  return true;
}

bool TShdObjectList::GetPitchListMultiThread(int aNoOrient) {
  using namespace pitch_lists_detail;
  if (!PitchGuard(aNoOrient)) return false;
  TPitchList& list = *fPitchLists[size_t(aNoOrient - 1)];
  const bool tracking = IsTracking() >= 1;
  // Workers only read the list and the fields; the shared limit is read and raised under one lock, and the entries
  // reach this thread through a thread-safe queue.
  double limit = 0.0;
  std::mutex limitLock;
  tbb::concurrent_queue<TPitchData> results;
  // On the cores the process may run on (the library's own count knows no CPU quota of a container).
  tbb::task_arena arena(PoolThreads(0));
  // A pool thread works with a copy of the caller's settings (number formats, math messages).
  const TCallerSettings settings;
  arena.execute([&] {
    tbb::parallel_for(1, Count() + 1, [&](int n) {
      const bool worker = settings.TakeInWorker();
      struct TEnd {
        bool On;
        ~TEnd() {
          if (On) TEnvManager::EndThread();
        }
      } const endThread{worker};
      const TThreadRunningScope running;
      TShdField* field = nullptr;
      int option = 0;
      if (!PitchCandidate(n, aNoOrient, tracking, field, option)) return;
      double current;
      {
        std::lock_guard<std::mutex> g(limitLock);
        current = limit;
      }
      const TRealI pitch = field->GetPitch(option, current);
      TPitchData entry;
      if (!MakePitchEntry(n, *field, pitch, entry)) return;
      if (RaisesLimit(*field, pitch.R, current)) {
        std::lock_guard<std::mutex> g(limitLock);
        limit = std::max(limit, pitch.R + 0.5);
      }
      results.push(entry);
    });
  });
  TPitchData entry;
  while (results.try_pop(entry)) list.push_back(entry);
  std::sort(list.begin(), list.end(), [](const TPitchData& a, const TPitchData& b) { return a.NoObject < b.NoObject; });
  SetFrontNeighbours(aNoOrient);
  WriteLogMsg(PitchListStr(1, 100), "TShdObjectList", "GetPitchListMultiThread", ltDev);
  return true;
}

void TShdObjectList::SetFrontNeighbours(int aNoOrient) {
  if (aNoOrient < 1 || aNoOrient > int(fPitchLists.size()) || !fPitchLists[size_t(aNoOrient - 1)]) return;
  TPitchList& list = *fPitchLists[size_t(aNoOrient - 1)];
  if (list.empty()) return;
  TPitchList updated;
  updated.reserve(list.size());
  for (const TPitchData& e : list) {
    TPitchData copy = e;
    const TShdObject* self = ShdObject(e.NoObject);
    const int created = self ? self->NoObjCreated : -1;
    const auto front = std::find_if(list.begin(), list.end(), [created](const TPitchData& f) { return f.NoObjRear == created; });
    if (front != list.end()) {
      copy.NoObjFront = front->NoObject;
      copy.PitchFront = front->PitchRear;
    }
    updated.push_back(copy);
  }
  list = std::move(updated);
}

std::string TShdObjectList::PitchListStr(int aNoOrient, int aNFieldMax) const {
  const std::string crlf = "\r\n";
  if (aNoOrient < 1 || aNoOrient > int(fPitchLists.size()))
    return "Call PitchListStr with aNoOrient = " + std::to_string(aNoOrient) + crlf +
           "Max orientations in the scene = " + std::to_string(fPitchLists.size());
  const TPitchList* list = fPitchLists[size_t(aNoOrient - 1)].get();
  if (!list)
    return "Call PitchListStr  with aNoOrient = " + std::to_string(aNoOrient) + crlf + "The list is not yet created";
  std::string s = "List of Pitches for  NoOrient = " + std::to_string(aNoOrient) + crlf +
                  "NoObj  NoObjR NoObjF  PitchR  PitchF    Area    Kind" + crlf;
  const size_t n = aNFieldMax <= 0 ? list->size() : std::min(list->size(), size_t(aNFieldMax));
  for (size_t k = 0; k < n; ++k) {
    const TPitchData& e = (*list)[k];
    s += IntStr(e.NoObject, 6) + IntStr(e.NoObjRear, 7) + IntStr(e.NoObjFront, 7) + ReStr(e.PitchRear, 8, 2) +
         ReStr(e.PitchFront, 8, 2);
    if (const TShdField* f = Field(e.NoObject)) {
      s += ReStr(f->SurfActive(), 8, 1);
      s += f->NTablesInArray == 1 ? std::string("  Table") : "  Array of " + std::to_string(f->NTablesInArray);
    } else {
      s += "   Field Not assigned - Not an field";
    }
    s += crlf;
  }
  return s;
}

}  // namespace tarvik
