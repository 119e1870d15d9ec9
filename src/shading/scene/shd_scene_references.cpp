// The scene-wide averages the simulation asks for sheds (the bottom cell of the modules, the width of the rows),
// the modules' orientation the scene suggests, and the references that stand for all the fields: the rows of
// sheds, the pitch of a pitch-list entry, the reference of the trackers' diffuse shading.
#include <algorithm>
#include <array>
#include <cmath>

#include "components/pv_module/pv_module.h"
#include "project/array/main_array.h"
#include "project/array/sub_array.h"
#include "project/orientation/coll_plane.h"
#include "project/variant/vcalcul.h"
#include "shading/fields/shed_field.h"
#include "shading/fields/tracker_field.h"
#include "shading/scene/shd_scene.h"
#include "util/core/log.h"
#include "util/core/texts.h"
#include "util/text/enum_info.h"
#include "util/text/number_format.h"

namespace tarvik {

tModuleOrient TShdScene::GuessModuleOrient() const {
  const TPlanCapteurs* pc = EnIncid_PlanCapteurs();
  if (pc != nullptr && (pc->FieldType == ftUnlimTracking || pc->FieldType == ftSheds || pc->FieldType == ftSunShields))
    return moPortrait;
  double portrait = 0.0, other = 0.0;
  bool any = false;
  for (const auto& o : ObjectsList.Items())
    if (const auto* f = dynamic_cast<const TShdField*>(o.get())) {
      any = true;
      (f->ModuleOrient == moPortrait ? portrait : other) += f->SurfActive();
    }
  if (!any) return moPortrait;
  return portrait > other ? moPortrait : moLandScape;
}

TPVModule* TShdScene::PVModuleBySize(const std::string& aPVModSizeStr) const {
  const TMainArray* array = MainArray();
  if (array == nullptr) return nullptr;
  // The field's own model first: two models of one size may differ in their cells (the partition's check reads
  // them). A model the array no longer lists is stood for by the first of its size.
  if (TPVModule* same = array->PVModuleByPVModSize(3, aPVModSizeStr)) return same;
  return array->PVModuleByPVModSize(1, aPVModSizeStr);
}

std::vector<TPVModule*> TShdScene::PVModuleTypes() const {
  const TMainArray* array = MainArray();
  return array != nullptr ? array->CreatModuleTypesList(false).Items : std::vector<TPVModule*>{};
}

bool TShdScene::ModSizeList(std::vector<std::string>& aList) const {
  TMainArray* array = MainArray();
  if (array == nullptr) return false;
  // A sub-array that names a module not read yet (its variant is being read, the modules' files come after):
  // the sizes are not known, and a field keeps the modules it was defined by.
  for (int32_t i = 1; i <= array->NSubArrays(); ++i)
    if (const TSubArray* sa = array->SubArray(i); sa != nullptr && !sa->NomFPann.empty() && !sa->PVModule) return false;
  array->SetModSizeList();
  aList = array->fModSizeList ? *array->fModSizeList : std::vector<std::string>{};
  return true;
}

double TShdScene::ShedWidthOld(const TShdField* aField) const {
  if (aField != nullptr) {
    const tObjPVType k = aField->ObjPVType;
    if (k == pvShdArrayTable || k == pvShdArrayShed || k == pvShdArraySunShield || k == pvShdArrayDome)
      if (const auto* t = dynamic_cast<const TShdTableField*>(aField)) return t->LargShed;
    // A tracker's width across its rotation: the collector with its bands for the kinds turning about an axis
    // along the rows' length, the table's length for those turning the other way.
    if (const auto* t = dynamic_cast<const TShdTrackerField*>(aField); t != nullptr && t->PlanSuiv) {
      const TPlanCapteurs& p = *t->PlanSuiv;
      switch (p.FieldType) {
        case ftTrackHorizAxis:
        case ftTrackSunShield:
        case ftTrackFrameNS: return p.LargCapt + p.LargHaut + p.LargBas;
        case ftTrackHorizNSAxis:
        case ftTrackTiltedAxis:
        case ftTrackVertAxis:
        case ftTrackTwoAxis:
        case ftTrackFrameEW: return t->LongShed;
        default: return 0.0;
      }
    }
    return 0.0;
  }
  double sum = 0.0, area = 0.0;
  for (const auto& o : ObjectsList.Items())
    if (const auto* f = dynamic_cast<const TShdField*>(o.get())) {
      const double s = f->SurfActive();
      if (!(s > 0.01)) continue;
      sum += ShedWidthOld(f) * s;
      area += s;
    }
  return area > 0.01 ? sum / area : 0.0;
}

void TShdScene::SetBottomCellAver() {
  BottomCellWidthAver = 0.0;
  const TMainArray* array = MainArray();
  if (array == nullptr) return;
  const tModuleOrient orient = GuessModuleOrient();
  double weight = 0.0, h = 0.0;
  for (int32_t i = 1; i <= array->NSubArrays(); ++i) {
    const TSubArray* sa = array->SubArray(i);
    TPVModule* m = sa != nullptr ? sa->ModulePV() : nullptr;
    if (m == nullptr) continue;
    h = m->CellHeight(orient);
    const double p = sa->PNomPV(0, 0);
    if (!(h > 0.01) || !(p > 0.0)) continue;
    BottomCellWidthAver += h * p;
    weight += p;
  }
  // Without a module of known cells (or of power) there is no mean, not a division by zero.
  BottomCellWidthAver = weight > 0.0 ? BottomCellWidthAver / weight : 0.0;
  ShedsWidthAver = ShedWidthOld(nullptr);
  // The mean shed width ends the text, and the class is "TShdScene": a log line whose class field held the width
  // would be filed under no class at all when the log is sorted or filtered by class.
  // What the stripes of the module strings were sized on, for the developers: the first sub-array's module.
  const TSubArray* first = array->SubArray(1);
  TPVModule* m = first != nullptr ? first->ModulePV() : nullptr;
  if (m == nullptr) return;
  const std::array<double, 2> cell = m->CellSize();
  WriteLogMsg("PVModule = " + (m->Commercial ? m->Commercial->Model : std::string()) + "\r\nCellSize = " +
                  ReStr(cell[0] * 1000.0, 0, 1) + " x " + ReStr(cell[1] * 1000.0, 0, 1) +
                  "\r\nlBottomCellWidth = " + ReStr(h, 0, 3) + "\r\nGuessModuleOrient = " +
                  std::string(EnumName(orient)) + "\r\nBottomCellWidthAver = " +
                  ReStr(BottomCellWidthAver * 1000.0, 0, 1) + " mm, \r\nShedsWidthAver  = " +
                  ReStr(ShedsWidthAver, 0, 3),
              "TShdScene", "SetBottomCellAver", ltDev);
}

const TShdShedField* TShdScene::GetShedsRefField() const {
  const TShdShedField* ref = nullptr;
  for (const auto& o : ObjectsList.Items()) {
    const auto* f = dynamic_cast<const TShdField*>(o.get());
    if (f == nullptr) continue;
    const auto* s = dynamic_cast<const TShdShedField*>(f);
    if (ref == nullptr) {
      ref = s;  // fields before the first row of sheds are passed over
      continue;
    }
    if (s == nullptr || std::fabs(s->PitchNS - ref->PitchNS) > 0.1 || std::fabs(s->LargShed - ref->LargShed) > 0.1 ||
        std::fabs(s->Cadre[1] - ref->Cadre[1]) > 0.05 || std::fabs(s->Cadre[3] - ref->Cadre[3]) > 0.05)
      return nullptr;
  }
  return ref;
}

double TShdScene::EntryPitch(const TPitchData& aEntry) {
  if (aEntry.PitchRear < 0.001) return aEntry.PitchFront;
  return aEntry.PitchFront > 0.001 ? std::min(aEntry.PitchRear, aEntry.PitchFront) : aEntry.PitchRear;
}

std::string TShdScene::TrackerDiffuseShadingDescription(int aNoRefField) {
  switch (aNoRefField) {
    case 0: return T("CentralTracker");
    case -9999: return T("Automatic");
    case -1: return T("AllTrackers");
    default: return T("CustomTracker");
  }
}

}  // namespace tarvik
