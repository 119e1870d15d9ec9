/*
 * Converts the choice of a representative tracker to and from the two numbers stored in the scene,
 * and works out which objects shade it. A pick from CentralTrackerPick or the user gives the
 * tracker and table for MaskingObjects, whose result ColourPartialSystem paints. Only
 * StorePartialSystem writes the choice into the scene; MaskingObjects does touch the scene's masks
 * and modification bits while it works.
 */
#include "ui/shading/dialogs/partial_system_rules.h"

#include <algorithm>

#include "shading/fields/tracker_field.h"
#include "shading/scene/shd_scene.h"

namespace tarvik::ui {

tPartialSystemMode PartialSystemNoRefFieldToMode(int aNoRefField) {
  // The shift by 2 lines the stored codes up with the enum, and the clamp folds the open ends:
  // -9999 gives 0 (automatic), -1 gives 1, 0 gives 2, and tracker 57 gives 59, held to 3 (custom).
  return static_cast<tPartialSystemMode>(std::clamp(aNoRefField + 2, 0, 3));
}

int PartialSystemModeToNoRefField(tPartialSystemMode aMode) {
  // Not meant for psmUserCustom: it would give 1, which reads as a creation number.
  return aMode == tPartialSystemMode::psmAuto ? -9999 : static_cast<int>(aMode) - 2;
}

TPartialSystemPick CentralTrackerPick(TShdScene& bScene, tPartialSystemMode aMode) {
  TPartialSystemPick p{aMode, -1, 1};
  int sub = 1;
  const int no = bScene.GetCenterTable(sub);
  // The cast gives null when the object found is not a tracker, which leads to the fallback below.
  if (const auto* t = dynamic_cast<const TShdTrackerField*>(bScene.ObjectsList.ShdObject(no))) {
    p.NoRefField = t->NoObjCreated;
    p.NoSubField = std::max(1, sub);
    return p;
  }
  // No tracker to stand for the others: they all count.
  return {tPartialSystemMode::psmUserAll, -1, 1};
}

std::vector<int> MaskingObjects(TShdScene& bScene, TShdTrackerField& bTracker, int aNoSubField) {
  using namespace shd_scene_bits;
  std::vector<int> out;
  if (aNoSubField < 1 || aNoSubField > std::max<int>(1, bTracker.NTablesInArray)) return out;
  const bool optimised = (bScene.Calcul >> kOptimiz1stLevel) & 1u;
  // The masks are computed again for this tracker alone; a scene that did not keep its masks gets rid of them.
  bScene.RAZModifBit(kModifSignifObjects);
  bScene.SetSignificantObjects(1, &bTracker);
  // Several masks can name the same object; each number is kept once, in the order first met.
  for (const TShdMask& m : bTracker.Masks)
    if (m.NoTable == aNoSubField && std::find(out.begin(), out.end(), m.MaskNoObj) == out.end()) out.push_back(m.MaskNoObj);
  bScene.RAZTracking();
  if (!optimised) {
    bScene.RAZModifBit(kModifSignifObjects);
    bScene.RAZObjShdSignif();
  }
  return out;
}

void ColourPartialSystem(TShdScene& bScene, int aNoRefField, const std::vector<int>& aMasking, bool aReset) {
  for (const auto& o : bScene.Objects()) {
    auto* t = dynamic_cast<TShdTrackerField*>(o.get());
    if (t == nullptr) continue;
    // Cleared first, so a tracker that no longer has a role loses its former colour.
    t->CustomColor = kNoCustomColour;
    if (aReset) continue;
    if (t->NoObjCreated == aNoRefField)
      t->CustomColor = kPartialRefColour;
    else if (std::find(aMasking.begin(), aMasking.end(), t->NoObjCreated) != aMasking.end())
      t->CustomColor = kPartialMaskColour;
  }
}

std::string TrackersSignature(const TShdScene& aScene) {
  std::vector<int> nos;
  for (const auto& o : aScene.Objects())
    if (o && o->ObjPVType == pvShdArrayTracking) nos.push_back(o->NoObjCreated);
  // Sorted so that a mere reordering of the objects does not read as a change.
  std::sort(nos.begin(), nos.end());
  std::string s;
  for (int n : nos) s += (s.empty() ? "" : ",") + std::to_string(n);
  return s;
}

bool StorePartialSystem(TShdScene& bScene, TPartialSystemPick aPick) {
  if (aPick.Mode == tPartialSystemMode::psmUserCentral) {
    aPick.NoRefField = 0;
    aPick.NoSubField = 1;
  } else if (aPick.Mode != tPartialSystemMode::psmUserCustom) {
    aPick.NoRefField = PartialSystemModeToNoRefField(aPick.Mode);
    aPick.NoSubField = 1;
  }
  // Compared after the normalisation above: a central pick showing tracker 12 becomes 0, table 1,
  // and equals a stored "central", so the tables are kept.
  if (aPick.NoRefField == bScene.PartialOmbrageNoRefField && aPick.NoSubField == bScene.PartialOmbrageNoSubField)
    return false;
  bScene.PartialOmbrageNoRefField = aPick.NoRefField;
  bScene.PartialOmbrageNoSubField = aPick.NoSubField;
  bScene.SetSimulParEdited();
  // The diffuse factors were computed on the former representative.
  bScene.RAZTablesOmbrage(true);
  return true;
}

}  // namespace tarvik::ui
