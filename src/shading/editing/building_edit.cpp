/*
 * Carries out the editor's file commands on a building by changing its part list and then
 * rebuilding its geometry. Both adding functions pass each part through TakeIn, which lists it and
 * tells the listeners, and rebuild the building once after the loop, so listeners are called
 * before that rebuild. When nothing is added, they neither rebuild the building nor mark it
 * modified.
 */
#include "shading/editing/building_edit.h"

#include "shading/building/building_object.h"
#include "shading/elementary/elem_object.h"
#include "shading/lists/shd_object_list.h"
#include "util/files/path_utils.h"

namespace tarvik {

namespace {
TShdObject& TakeIn(TShdBuildingObject& bBuilding, std::unique_ptr<TShdObject> aObj) {
  TShdObjectList& list = *bBuilding.ListeObjetsElem;
  aObj->Groupes.clear();
  // Renumbered even if it has a number, unlike in AddElem: a number from another list could
  // already be taken here.
  aObj->NoObjCreated = list.GetLastCreated() + 1;
  aObj->SetParentObj(&bBuilding);
  TShdObject& o = *aObj;
  list.Add(std::move(aObj));
  o.StructureChanged();
  bBuilding.ObjectAdded(o);
  return o;
}
}  // namespace

void ClearBuildingParts(TShdBuildingObject& bBuilding) {
  bBuilding.ListeObjetsElem->ClearAll();
  bBuilding.ConstruitObjet3D();
  bBuilding.SetSimulParEdited();
  bBuilding.SetModified(true);
}

std::vector<TShdObject*> AddBuildingParts(TShdBuildingObject& bBuilding, TShdBuildingObject& bRead) {
  std::vector<TShdObject*> added;
  for (std::unique_ptr<TShdObject>& o : bRead.ListeObjetsElem->ReleaseAll())
    if (o) added.push_back(&TakeIn(bBuilding, std::move(o)));
  if (!added.empty()) {
    bBuilding.ConstruitObjet3D();
    bBuilding.SetModified(true);
  }
  return added;
}

std::vector<TShdObject*> AddElementaryCopies(TShdBuildingObject& bBuilding, const TShdObjectList& aObjects) {
  std::vector<TShdObject*> added;
  for (const auto& o : aObjects.Items()) {
    if (dynamic_cast<const TShdElemObject*>(o.get()) == nullptr) continue;
    std::unique_ptr<TTaggedObject> copy = o->NewInstance();
    auto* c = dynamic_cast<TShdObject*>(copy.get());
    if (c == nullptr) continue;
    c->CopyInst(*o);
    // Given up only after the cast and the copy, so that the object is still freed if either
    // fails.
    copy.release();
    added.push_back(&TakeIn(bBuilding, std::unique_ptr<TShdObject>(c)));
  }
  if (!added.empty()) {
    bBuilding.ConstruitObjet3D();
    bBuilding.SetModified(true);
  }
  return added;
}

std::string ProposedBuildingFileName(const TShdBuildingObject& aBuilding, const std::string& aProjectFile) {
  if (!aBuilding.NomF.empty()) return aBuilding.NomF;
  // A project file "Roof.PRJ" gives "Roof.BLD"; without a project file the result is
  // "Building.BLD".
  return ChangeExtensionFich(aProjectFile.empty() ? std::string("Building") : aProjectFile, "BLD");
}

void BuildingSaved(TShdBuildingObject& bBuilding) { bBuilding.SetModifBit(kModifFileImage); }

}  // namespace tarvik
