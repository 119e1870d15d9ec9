// The scene's layout figures from its fields' parameters: the ground cover ratio of one field or of the whole
// scene, and the number of sheds the variant sets.
#include <algorithm>

#include "project/orientation/coll_plane.h"
#include "shading/fields/shed_field.h"
#include "shading/fields/tracker_field.h"
#include "shading/scene/shd_scene.h"

namespace tarvik {

double TShdScene::CalculGCR(int aNoChamp) const {
  const auto& items = ObjectsList.Items();
  if (items.empty()) return 1.0;
  const int index = aNoChamp < 1 ? 1 : aNoChamp;
  if (index > static_cast<int>(items.size())) return 1.0;
  const TShdObject& o = *items[size_t(index - 1)];
  const int nFields = std::min<int>(NFields(), static_cast<int>(items.size()));
  if (o.ObjPVType == pvShdArrayShed || o.ObjPVType == pvShdArrayDome) {
    if (aNoChamp >= 1) {
      const auto& s = dynamic_cast<const TShdShedField&>(o);
      return s.LargShed / std::max(s.PitchNS, 1.0);
    }
    double num = 0, den = 0;
    for (int i = 0; i < nFields; ++i) {
      const auto* s = dynamic_cast<const TShdShedField*>(items[size_t(i)].get());
      if (s == nullptr || (s->ObjPVType != pvShdArrayShed && s->ObjPVType != pvShdArrayDome)) continue;
      num += s->LargShed * s->LongShed * s->NTablesInArray;
      den += s->PitchNS * s->LongShed * s->NTablesInArray;
    }
    // Rows without pitch hold no ground to cover: the ratio of a full cover.
    return den > 1e-9 ? num / den : 1.0;
  }
  if (o.ObjPVType == pvShdArrayTracking) {
    const auto* f = dynamic_cast<const TShdField*>(&o);
    if (aNoChamp < 1) {
      double a = 0, b = 0;
      for (int i = 0; i < nFields; ++i) {
        const auto* t = dynamic_cast<const TShdField*>(items[size_t(i)].get());
        if (t == nullptr || t->ObjPVType != pvShdArrayTracking) continue;
        a += t->SurfActive();
        b += t->SurfActive() / std::max(CalculGCR(i + 1), 0.01);
      }
      return a / std::max(b, 0.1);
    }
    const auto* s = dynamic_cast<const TShdShedField*>(f);
    const TPlanCapteurs* ps = f != nullptr ? f->TrackingPlane() : nullptr;
    if (s == nullptr || ps == nullptr) return 1.0;
    switch (ps->FieldType) {
      case ftTrackHorizNSAxis:
      // Their axis runs along the table's width: the width across the rotation is the table's length.
      case ftTrackTiltedAxis: return s->LongShed / std::max(s->PitchEW, s->LongShed);
      case ftTrackHorizAxis: return s->LargShed / std::max(s->PitchNS, s->LargShed);
      case ftTrackVertAxis:
      case ftTrackTwoAxis:
        return s->PitchNS < s->PitchEW ? s->LargShed / std::max(s->PitchEW, s->LargShed)
                                       : s->LongShed / std::max(s->PitchNS, s->LongShed);
      // A frame holds its tables: they cover the frame's own area.
      case ftTrackFrameNS:
      case ftTrackFrameEW:
        if (const auto* t = dynamic_cast<const TShdTrackerField*>(f); t != nullptr && t->FrameLarg * t->FrameLong > 1e-9)
          return t->SurfActive() / (t->FrameLarg * t->FrameLong);
        return 1.0;
      default: return 1.0;
    }
  }
  return 1.0;
}

tErrorRec TShdScene::SetNSheds(int aNSheds) {
  tErrorRec rec;
  rec.SetError(ewBTM_ParameterUnchanged, {}, "NSheds");
  const auto& items = ObjectsList.Items();
  if (aNSheds <= 0 || aNSheds > 32767 || items.empty()) return rec;
  // The rows are built again at once: the 3D view, the areas and the checks read the faces before the scene's next
  // construction does.
  auto set = [aNSheds](TShdObject& o) {
    if (auto* f = dynamic_cast<TShdField*>(&o)) {
      f->NTablesInArray = static_cast<int16_t>(aNSheds);
      f->ConstruitObjet3D();
    }
  };
  if (items[0]->ObjPVType == pvShdArrayShed) {
    set(*items[0]);
  } else if (items[0]->ObjPVType == pvShdArrayDome) {
    set(*items[0]);
    if (items.size() > 1) set(*items[1]);
  } else {
    return rec;
  }
  SetRebuildNeeded();
  RAZActiveSurfCalc();
  rec = tErrorRec{};
  rec.SetError(eiBTM_ParameterWasSet, {}, "NSheds");
  return rec;
}

}  // namespace tarvik
