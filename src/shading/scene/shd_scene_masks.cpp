// The significant objects of the scene's fields: for every table of a field, the objects (and their tables or
// elements) that its own geometric test says can shade it, kept as the field's masks. Trackers are tested at up to
// three positions of their travel, so that an obstacle shading a tracker anywhere on its way is found.
#include <chrono>

#include "project/orientation/coll_plane.h"
#include "shading/building/building_object.h"
#include "shading/fields/tracker_field.h"
#include "shading/scene/shd_scene.h"
#include "util/core/log.h"
#include "util/tags/tag_list.h"

namespace tarvik {

void TShdScene::SetSignificantObjects(int aOptions, TShdField* aRefField) {
  using namespace shd_scene_bits;
  if (GetModifBit(kModifSignifObjects)) return;
  const auto start = std::chrono::steady_clock::now();
  RAZObjShdSignif();
  RAZPartialObjects();
  int positions = 1;
  for (int n = 1; n <= positions; ++n) {
    if ((aRefField != nullptr && aRefField->ObjPVType == pvShdArrayTracking) || ObjectsList.Tracker(1) != nullptr)
      positions = PositionTrackers(n);
    CalculateMasks(aRefField, (aOptions & 1) != 0);
  }
  SetModifBit(kModifSignifObjects);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  WriteLogMsg("NFields=" + std::to_string(ObjectsList.NFields()) + ", Duree=" + std::to_string(seconds) +
                  "\r\nShading objects result for NoField = 1\r\n",
              "TShdScene", "SetSignificantObj OUT", ltDev);
}

void TShdScene::CalculateMasks(TShdField* aRefField, bool aOnlyTrackers) {
  const auto fields = ObjectsList.Fields();  // a copy: the tests below never change the list
  const auto& items = ObjectsList.Items();
  for (TShdField* f : fields) {
    if (f == nullptr || (aRefField != nullptr && f != aRefField) || !f->IsActiveField()) continue;
    const int nTables = std::max<int>(1, f->NTablesInArray);
    for (int t = 1; t <= nTables; ++t) {
      // The plane of the table under test: what lies wholly under it cannot shade it.
      f->SetPlanChamp(t);
      for (const auto& o : items) {
        const int nSub = o->NSousObjets();
        for (int s = 1; s <= nSub; ++s) {
          const TShdObject* x = o.get();
          if (o->ObjPVType == pvShdBuilding)
            if (const auto* b = dynamic_cast<const TShdBuildingObject*>(o.get())) x = b->ObjetElem(s);
          if (x == nullptr) continue;
          const int flags = aOnlyTrackers && x->ObjPVType != pvShdArrayTracking ? 0 : f->CheckObjShading(t, s, x);
          // Which object was found to shade which table: the developer's trace of a shading result in question,
          // only with the trace switched on (a large scene's every shading pair would fill the log to its limit).
          if (DetailTrace)
            WriteLogMsg("After CheckObjShading:  isShading = " + std::to_string(flags) +
                            "\r\nShades on lTable.Comment = " + f->Comment + "\r\nNoSubFTarget = " +
                            std::to_string(t) + ", lNoSubObjMask = " + std::to_string(s) +
                            ", lObjMask = " + std::to_string(o->NoObjInList),
                        "TShdScene", "SetSignificantObj C", ltDev);
          if (flags == 0) continue;
          f->InsertObjShdSignif(t, o->NoObjCreated, s, flags);
          o->Calcul |= 1u << kShdPartialBit;
        }
      }
    }
    f->PlanChamp.RAZ();
  }
}

int TShdScene::PositionTrackers(int aNoPosition) {
  constexpr double k85 = 1.48352965, k90 = 1.57079633, k45 = 0.78539805;
  int answer = 1;
  for (TShdField* f : ObjectsList.Trackers()) {
    auto* t = dynamic_cast<TShdTrackerField*>(f);
    if (t == nullptr || !t->PlanSuiv) continue;
    const TPlanCapteurs& p = *t->PlanSuiv;
    // The plane is put back as it was: only the positions of the tables are wanted.
    TPlanCapteurs kept;
    kept.CopyInst(p);
    answer = 3;
    t->HSuiv = -0.1745329;
    const int n = aNoPosition;
    auto side = [&](double lo, double hi, double lim) {
      return n == 1 ? std::max(lo, -lim) : n == 2 ? 0.0 : std::min(hi, lim);
    };
    switch (p.FieldType) {
      case ftTrackHorizNSAxis:
      case ftTrackTiltedAxis: t->PhiSuiv = side(p.AzimMin, p.AzimMax, k85); break;
      case ftTrackHorizAxis:
      case ftTrackSunShield:
        t->PhiSuiv = p.InclMax;
        answer = 1;
        break;
      case ftTrackVertAxis:
        t->TiltSuiv = p.InclMin;
        t->PhiSuiv = side(p.AzimMin, p.AzimMax, k90);
        break;
      case ftTrackTwoAxis:
        t->PhiSuiv = side(p.AzimMin, p.AzimMax, k90);
        t->TiltSuiv = n == 2 ? k45 : p.InclMax;
        break;
      case ftTrackFrameNS:
        t->PhiSuiv = n == 1 ? p.AzimMin : n == 2 ? 0.0 : p.AzimMax;
        t->TiltSuiv = n == 2 ? p.InclMax : 0.0;
        break;
      case ftTrackFrameEW:
        t->PhiSuiv = n == 1 ? p.AzimMin : n == 2 ? 0.0 : p.AzimMax;
        t->TiltSuiv = n == 2 ? p.InclMax : std::max(p.InclMin, 0.0);
        break;
      default: break;
    }
    t->SetPlanSuiv(t->PhiSuiv, t->TiltSuiv);
    t->InclPlanSuiv = t->PlanSuiv->InclPlR;
    if (t->PlanSuiv->SgnLat() == 1) t->AzimPlanSuiv = t->PlanSuiv->AzPlR;
    t->PhiPlanSuiv = t->PlanSuiv->PhiAxe;
    t->PlanSuiv->CopyInst(kept);
  }
  return answer;
}

}  // namespace tarvik
