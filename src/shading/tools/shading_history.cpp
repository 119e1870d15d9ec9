/*
 * Records the changes of one editing step as copies and parameter sets, and replays them on the
 * live objects. Recording comes in pairs: a Store call before a change opens the record under the
 * object's creation number, and the matching Modified call fills in the after-state. Undo and Redo
 * find the list being edited through ReplayList, treat parameters first, then structures, then
 * added and deleted objects, and look up each object by number. Selection, zones and groups are
 * saved separately and take no part in the replay; SelectStoredFaces brings the face selection
 * back afterwards.
 */
#include "shading/tools/shading_history.h"

#include <algorithm>

#include "shading/building/building_object.h"
#include "shading/fields/dome_field.h"
#include "shading/lists/shd_object_group.h"
#include "shading/lists/shd_object_list.h"
#include "shading/lists/shd_zone.h"
#include "shading/scene/shd_scene.h"
#include "shading/view/scene_nodes.h"

namespace tarvik {

namespace {

// A group copied into a step names the live members by number; left as it is, its destruction would take the
// members out of it and clear their partial bit on the live objects. The copy forgets its members first.
template <class G>
void ShadingHistoryDropCopy(std::unique_ptr<G>& bCopy) {
  if (bCopy) bCopy->Indices.clear();
  bCopy.reset();
}

template <class G>
void ShadingHistoryDropCopies(std::vector<std::unique_ptr<G>>& bCopies) {
  // Clearing the vector alone would destroy the copies with their members still listed, so each
  // one is emptied first.
  for (auto& c : bCopies) ShadingHistoryDropCopy(c);
  bCopies.clear();
}

// Compares addresses, so it finds the live object itself and not a copy with the same creation
// number.
int ShadingHistoryIndexOf(const TShdObjectList& aList, const TShdObject* aObj) {
  const auto& items = aList.Items();
  for (size_t i = 0; i < items.size(); ++i)
    if (items[i].get() == aObj) return static_cast<int>(i);
  return -1;
}

// An object's faces in the order a step numbers them: a building's are those of its parts, numbered on from one
// part to the next.
std::vector<TFace*> ShadingHistoryFacesInOrder(const TShdObject& aObj) {
  std::vector<const TShdObject*> parts;
  if (const auto* b = dynamic_cast<const TShdBuildingObject*>(&aObj)) {
    for (const auto& p : b->ListeObjetsElem->Items())
      if (p) parts.push_back(p.get());
  } else {
    parts.push_back(&aObj);
  }
  // Null faces keep their place so that the numbers do not shift; callers test for them. In a
  // building whose parts have 6 and 5 faces, number 7 is the second face of the second part.
  std::vector<TFace*> faces;
  for (const TShdObject* p : parts)
    for (const auto& f : p->Faces()) faces.push_back(f.get());
  return faces;
}

}  // namespace

std::unique_ptr<TShdObject> CopyShdObject(const TShdObject& aSource) {
  std::unique_ptr<TObjPV> made;
  // The dynamic_cast also turns away kinds that are not shading objects, which makes the
  // static_cast below valid.
  if (!CreateObjPVOfType(aSource.ObjPVType, made).HasNoFatalError() || dynamic_cast<TShdObject*>(made.get()) == nullptr)
    return nullptr;
  std::unique_ptr<TShdObject> copy(static_cast<TShdObject*>(made.release()));
  copy->CopyInst(aSource);
  copy->SetParentObj(aSource.GetParentObj());
  return copy;
}

// Copies and rebuilds a single object at once, whereas TShadingHistoryStep::Undo copies into all
// objects before it rebuilds the first.
void TShdObjHistoryStructureRec::Undo(TShdObject& aObj) const {
  if (!ObjectBefore) return;
  aObj.CopyInst(*ObjectBefore);
  aObj.StructureChanged();
}

void TShdObjHistoryStructureRec::Redo(TShdObject& aObj) const {
  if (!ObjectAfter) return;
  aObj.CopyInst(*ObjectAfter);
  aObj.StructureChanged();
}

TShadingHistoryStep::TShadingHistoryStep(TGLShdScene* aScene)
    : fScene(aScene), fPartialGroup(std::make_unique<TShdObjectPartialGroup>()) {}

// The members' own destructors are not enough: the copied groups must forget their members before
// they go.
TShadingHistoryStep::~TShadingHistoryStep() { ClearZonesAndGroups(); }

void TShadingHistoryStep::ClearZonesAndGroups() {
  ShadingHistoryDropCopy(fPartialGroup);
  ShadingHistoryDropCopies(fGroups);
  ShadingHistoryDropCopies(fZones);
  ShadingHistoryDropCopies(fZonesMasks);
}

// The building is tried first, so that while one is edited the replay acts on its parts and not on
// the scene's list.
TShdObjectList* TShadingHistoryStep::ReplayList() const {
  if (fScene == nullptr) return nullptr;
  if (auto* b = dynamic_cast<TShdBuildingObject*>(fScene->ParentObject())) return b->ListeObjetsElem.get();
  if (TShdScene* s = fScene->ParentOmbrage()) return &s->ObjectsList;
  return nullptr;
}

// The copy is what Redo will add again, so call this once the object has the state a redo should
// bring back.
void TShadingHistoryStep::ObjectAdded(const TShdObject* aObj) {
  if (aObj == nullptr) return;
  if (auto c = CopyShdObject(*aObj)) fAddedObjects.push_back(std::move(c));
}

void TShadingHistoryStep::StoreObjectParams(const TShdObject* aObj) {
  if (aObj == nullptr || fModifiedObjectsParams.count(aObj->NoObjCreated) != 0) return;
  // The subscript creates the record, which is why the count test above has to come first.
  fModifiedObjectsParams[aObj->NoObjCreated].ParamsBefore = TShadingObjectHistoryParams::Of(*aObj);
}

void TShadingHistoryStep::ObjectParamsModified(const TShdObject* aObj) {
  if (aObj == nullptr) return;
  auto it = fModifiedObjectsParams.find(aObj->NoObjCreated);
  if (it == fModifiedObjectsParams.end()) return;
  it->second.ParamsAfter = TShadingObjectHistoryParams::Of(*aObj);
  // Lets Redo tell an object whose parameters were only stored from one that was changed; without
  // it default parameters would be applied to the former.
  it->second.AfterFilled = true;
}

void TShadingHistoryStep::StoreObjectStructure(const TShdObject* aObj) {
  if (aObj == nullptr || fModifiedObjectsStruct.count(aObj->NoObjCreated) != 0) return;
  // If no copy can be made, the record stays with a null ObjectBefore, and Undo then leaves the
  // object's contents alone.
  fModifiedObjectsStruct[aObj->NoObjCreated].ObjectBefore = CopyShdObject(*aObj);
}

void TShadingHistoryStep::ObjectStructureModified(const TShdObject* aObj) {
  if (aObj == nullptr) return;
  auto it = fModifiedObjectsStruct.find(aObj->NoObjCreated);
  if (it == fModifiedObjectsStruct.end()) return;
  // The last call wins, so several changes within one step end in the final structure.
  it->second.ObjectAfter = CopyShdObject(*aObj);
}

void TShadingHistoryStep::ObjectDeleted(const TShdObject* aObj) {
  if (aObj == nullptr) return;
  TShdObjHistoryDeletedRec rec;
  rec.Object = CopyShdObject(*aObj);
  // The place counts in the list as it is now, with objects deleted earlier in the step already
  // gone.
  if (const TShdObjectList* list = ReplayList()) rec.Index = ShadingHistoryIndexOf(*list, aObj);
  // Records without a copy are not kept; Undo and Redo rely on this when they dereference Object
  // untested.
  if (rec.Object) fDeletedObjects.push_back(std::move(rec));
  const auto sel = std::find(fSelectedObjects.begin(), fSelectedObjects.end(), aObj->NoObjCreated);
  if (sel != fSelectedObjects.end()) fSelectedObjects.erase(sel);
  fSelectedFaces.erase(aObj->NoObjCreated);
}

void TShadingHistoryStep::SaveObjetOmbrage(const std::string& aKey, const TObjPV& aObject) {
  std::unique_ptr<TObjPV> made;
  // On failure a value stored earlier under the key stays in place.
  if (!CreateObjPVOfType(aObject.ObjPVType, made).HasNoFatalError() || !made) return;
  made->CopyInst(aObject);
  made->SetParentObj(aObject.GetParentObj());
  SaveObject(aKey, std::shared_ptr<TObjPV>(std::move(made)));
}

// The pointer is only borrowed: the step keeps the object, so do not delete it or hold it after
// the value is replaced.
TShdObject* TShadingHistoryStep::GetShdObject(const std::string& aKey) const {
  // Every object value of this step is a stored object of the program (SaveObjetOmbrage).
  const std::shared_ptr<TObjPV> o = GetObjectAs<TObjPV>(aKey);
  return dynamic_cast<TShdObject*>(o.get());
}

void TShadingHistoryStep::SaveZonesAndGroups() {
  TShdScene* scene = fScene != nullptr ? fScene->ParentOmbrage() : nullptr;
  // Without a scene the copies from an earlier call are kept.
  if (scene == nullptr) return;
  ClearZonesAndGroups();
  fPartialGroup = std::make_unique<TShdObjectPartialGroup>(scene);
  if (scene->PartialGroup) fPartialGroup->CopyInst(*scene->PartialGroup);
  for (const auto& g : scene->Groups) {
    // Empty slots are skipped, so a place in fGroups may differ from the place in the scene's own
    // list.
    if (!g) continue;
    auto c = std::make_unique<TShdObjectGroup>(scene, pvShdObjectGroup);
    c->CopyInst(*g);
    fGroups.push_back(std::move(c));
  }
  const auto copyZones = [scene](const std::vector<std::unique_ptr<TShdZone>>& aFrom,
                                 std::vector<std::unique_ptr<TShdZone>>& bTo) {
    for (const auto& z : aFrom) {
      if (!z) continue;
      auto c = std::make_unique<TShdZone>(scene, z->Num);
      c->CopyInst(*z);
      bTo.push_back(std::move(c));
    }
  };
  copyZones(scene->Zones, fZones);
  copyZones(scene->ZonesMasks, fZonesMasks);
}

void TShadingHistoryStep::SaveSelection() {
  // Emptied before the scene test, so without a scene the stored selection is empty and not that
  // of an earlier call.
  fSelectedObjects.clear();
  fSelectedFaces.clear();
  if (fScene == nullptr) return;
  for (const TGLShdObject* node : fScene->SelectedObjects()) {
    const TShdObject* o = node != nullptr ? node->ParentObject() : nullptr;
    if (o == nullptr) continue;
    fSelectedObjects.push_back(o->NoObjCreated);
    const std::vector<TFace*> faces = ShadingHistoryFacesInOrder(*o);
    // The map gets an entry only for objects with at least one selected face, since the subscript
    // runs only then.
    for (size_t n = 0; n < faces.size(); ++n)
      if (faces[n] != nullptr && faces[n]->IsSelected) fSelectedFaces[o->NoObjCreated].push_back(int(n));
  }
}

// Only sets flags; faces selected at the time of the call stay selected.
void TShadingHistoryStep::SelectStoredFaces() const {
  if (fScene == nullptr) return;
  for (const auto& [no, indices] : fSelectedFaces) {
    TGLShdObject* node = fScene->GetObjFromNoObjCreated(no);
    const TShdObject* o = node != nullptr ? node->ParentObject() : nullptr;
    if (o == nullptr) continue;
    // The undo or redo may have rebuilt the faces: they are found again by their place.
    const std::vector<TFace*> faces = ShadingHistoryFacesInOrder(*o);
    // The object may have fewer faces than when the selection was saved, so numbers out of range
    // are passed over.
    for (int i : indices)
      if (i >= 0 && size_t(i) < faces.size() && faces[size_t(i)] != nullptr) faces[size_t(i)]->IsSelected = true;
    node->StructureChanged();
  }
}

void TShadingHistoryStep::Undo() {
  TShdObjectList* list = ReplayList();
  if (list == nullptr) return;
  // Values go into all objects before the next loop rebuilds any, so no object is rebuilt while
  // another still has its newer parameters.
  for (const auto& [no, rec] : fModifiedObjectsParams)
    if (TShdObject* o = list->ShdObjectByCreated(no)) rec.ParamsBefore.ApplyOn(*o);
  for (const auto& [no, rec] : fModifiedObjectsParams)
    if (TShdObject* o = list->ShdObjectByCreated(no)) o->StructureChanged();
  // Runs after the parameters, so for an object recorded both ways the whole copy has the last
  // word.
  for (const auto& [no, rec] : fModifiedObjectsStruct)
    if (TShdObject* o = list->ShdObjectByCreated(no); o != nullptr && rec.ObjectBefore) o->CopyInst(*rec.ObjectBefore);
  for (const auto& [no, rec] : fModifiedObjectsStruct)
    if (TShdObject* o = list->ShdObjectByCreated(no)) o->StructureChanged();
  list->SetNoObjInList();
  // The recorded copy is not the live object, hence the lookup by number; the copy itself stays in
  // the step for a later Redo.
  for (const auto& c : fAddedObjects)
    if (TShdObject* o = list->ShdObjectByCreated(c->NoObjCreated)) list->DeleteObject(o);
  list->SetNoObjInList();
  // The deleted objects go back where they stood, the last deleted first, so that the list's order comes back.
  for (auto it = fDeletedObjects.rbegin(); it != fDeletedObjects.rend(); ++it) {
    // A fresh copy goes into the list and the record stays for the next undo. If B and then C were
    // deleted from A, B, C, both have index 1: C goes back first, giving A, C, then B, giving A,
    // B, C.
    std::unique_ptr<TShdObject> c = CopyShdObject(*it->Object);
    if (!c) continue;
    c->SetParentObj(list->ParentObj);
    TShdObject* o = c.get();
    if (it->Index >= 0) {
      list->Insert(it->Index, std::move(c));
      // These calls bring the list's arrays, its numbering and the parent's edited mark in line
      // with the direct insertion.
      list->ClearShdArrays();
      list->SetNoObjInList();
      if (list->ParentObj != nullptr) list->ParentObj->SetSimulParEdited();
    } else {
      list->Add(std::move(c));
    }
    o->StructureChanged();
    // The scene node takes the object only once it is in the list, has its parent and is rebuilt.
    if (fScene != nullptr) fScene->AddShadingObject(o);
  }
}

void TShadingHistoryStep::Redo() {
  TShdObjectList* list = ReplayList();
  if (list == nullptr) return;
  // The same two passes as in Undo, with the after-values.
  for (const auto& [no, rec] : fModifiedObjectsParams)
    if (TShdObject* o = list->ShdObjectByCreated(no); o != nullptr && rec.AfterFilled) rec.ParamsAfter.ApplyOn(*o);
  for (const auto& [no, rec] : fModifiedObjectsParams)
    if (TShdObject* o = list->ShdObjectByCreated(no)) o->StructureChanged();
  for (const auto& [no, rec] : fModifiedObjectsStruct)
    if (TShdObject* o = list->ShdObjectByCreated(no); o != nullptr && rec.ObjectAfter) o->CopyInst(*rec.ObjectAfter);
  for (const auto& [no, rec] : fModifiedObjectsStruct)
    if (TShdObject* o = list->ShdObjectByCreated(no)) o->StructureChanged();
  for (const auto& c : fAddedObjects) {
    // The list gets its own copy, so the recorded one can serve further redos.
    TShdObject* o = list->AddCopy(c.get());
    if (o == nullptr) continue;
    o->SetParentObj(list->ParentObj);
    o->StructureChanged();
    if (fScene == nullptr) continue;
    if (auto* dome = dynamic_cast<TShdDomeField*>(o)) {
      // A pair is linked again from its secondary field, which comes after its main one.
      if (dome->IsMainField()) continue;
      // The main field was passed over in its own turn, so it enters the scene node here, after
      // the link is set and unless it is already there. The secondary field follows through the
      // common call below, also when no main field is found.
      if (TShdDomeField* main = dome->GetPairField()) {
        main->SetMainField(*dome);
        if (fScene->GetObjFromParent(main) == nullptr) fScene->AddShadingObject(main);
      }
    }
    fScene->AddShadingObject(o);
  }
  list->SetNoObjInList();
  // Deletions come last, after the numbering is renewed; an object no longer in the list is
  // skipped.
  for (const auto& d : fDeletedObjects)
    if (TShdObject* o = list->ShdObjectByCreated(d.Object->NoObjCreated)) list->DeleteObject(o);
}

}  // namespace tarvik
