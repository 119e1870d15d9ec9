#pragma once
// A building: several shading objects (as a rule elementary shapes) gathered into one scene object that is moved,
// turned, selected, stored and copied as a whole. Its parts live in its own object list, each with the building as
// parent, placed by their own transform followed by the building's.
//
// The building also holds, as its own vertices and faces, the geometry of all its parts in its local frame (the
// parts' vertices one after the other, in list order): the sun projection, the rows' obstacle tests and the shades
// see a building as any other object. ConstruitObjet3D builds them again from the parts.
#include <cstdint>
#include <memory>
#include <vector>

#include "shading/lists/shd_object_group.h"
#include "shading/lists/shd_object_list.h"
#include "shading/objects/shd_object.h"

namespace tarvik {

class TShdBuildingObject : public TShdObject, public TShdObjectListOwner {
 public:
  // The list of parts exists from creation on (capacity 10, the building as parent).
  explicit TShdBuildingObject(TObjPV* aParentObj = nullptr);
  ~TShdBuildingObject() override;
  std::string_view ClassName() const override { return "TShdBuildingObject"; }
  std::unique_ptr<TTaggedObject> NewInstance() const override { return std::make_unique<TShdBuildingObject>(); }

  // Part number aNoObjet (from 1); null outside the list.
  TShdObject* ObjetElem(int aNoObjet) const { return ListeObjetsElem->ShdObject(aNoObjet); }
  // Takes a part in (its parent becomes the building, a creation number is given when it has none), builds the
  // building again and tells OnObjectAdded.
  TShdObject& AddElem(std::unique_ptr<TShdObject> obj);
  // The global number (from 1) of the first vertex of part NoObjet when the parts' vertices are numbered one after
  // the other; 1 for NoObjet <= 1 or beyond the parts + 1.
  int NoP3DDebObjet(int NoObjet) const;
  bool IsPInObjet(int aNoP, int aNoObjet) const;
  void ObjectAdded(TShdObject& AObj);
  void ObjectDeleted(TShdObject& AObj);

  // Thin objects: the parts whose shape can be thin (elementary objects only).
  TShdObjArray ThinObjects() const;
  int NThinObjects() const { return static_cast<int>(ThinObjects().size()); }
  bool HasThinObjects() const { return NThinObjects() > 0; }
  int GetThinObjects() const;
  void SetThinObjects(bool aValue);

  void CopyInst(const TObjPV& source) override;
  // The base bits; bit 8 other part counts, bit 9 the parts differ. 1 for a reference that is no building.
  uint32_t IsEqual(const TObjPV& ref, uint32_t calculMask = 0xFFFFFFFFu, bool compareComment = true) const override;
  // The base tags, then "ListeObjetsElem": the parts, each in its own stored form.
  void SetTagList(int options) override;
  tErrorRec Read(TDOSStr& stream) override;
  // An older untagged file: the base object's part, then a 16-bit count of parts, each an object of its own (its
  // kind told by its first line or its old two-byte code).
  tErrorRec ReadLegacyBody(TDOSStr& stream) override;
  // Each part builds itself, then the building gathers their geometry.
  void ConstruitObjet3D() override;
  // The building's own colours for noObjet <= 0, else those sub-object noObjet gives for (opt, 0, noElement).
  uint32_t Color(int opt, int noObjet, int noElement) const override;
  // The parts' scene box (the building's own vertices are theirs); the origin twice for a building without parts.
  TAABB GetAABBAbsolute() const override;
  bool Altitude(double X, double Y, double& Alt) const override;
  // The building's area (its faces are its parts'), and each part's own.
  void CalculateAreas(int aNoOrient) override;
  int NSousObjets() const override { return ListeObjetsElem->Count(); }
  int NProjectedParts() const override { return ListeObjetsElem->Count(); }
  TShdObject* ProjectedPart(int index) const override { return ObjetElem(index + 1); }
  // Its parts are the list where the names of new and copied parts are numbered.
  TShdObjectList* OwnedObjectsList() override { return ListeObjetsElem.get(); }

  std::unique_ptr<TShdObjectList> ListeObjetsElem;
  std::vector<TShdListener> OnObjectAdded;
  std::vector<TShdListener> OnObjectDeleted;
};

}  // namespace tarvik
