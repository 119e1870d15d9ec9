#pragma once
// Stored sets of the objects of one scene: the user's named groups, the one group forming the scene's partial
// shading system, and (derived) the zones of tables. A group holds the creation numbers of its members, never the
// objects; every member lists the groups it belongs to (Groupes), so that deleting it takes it out of them. The
// group finds its members through the object list of its parent, the scene.

#include <cstdint>
#include <memory>
#include <vector>

#include "base/objects/obj_pv.h"
#include "shading/lists/shd_object_list.h"

namespace tarvik {

// What a group asks of its parent: the object list where its members live. The scene implements it.
class TShdObjectListOwner {
 public:
  virtual ~TShdObjectListOwner() = default;
  virtual TShdObjectList* OwnedObjectsList() = 0;
};

class TShdObjectGroup : public TObjPV, public TShdObjectGroupLink {
 public:
  explicit TShdObjectGroup(TObjPV* aParentObj = nullptr, tObjPVType aObjPVType = pvShdObjectGroup);
  // Every member leaves the group (and forgets it), so that no object keeps a freed group or a freed partial bit.
  ~TShdObjectGroup() override;
  std::string_view ClassName() const override { return "TShdObjectGroup"; }
  std::unique_ptr<TTaggedObject> NewInstance() const override { return std::make_unique<TShdObjectGroup>(); }

  // The common tags, then "Objects" (the members' creation numbers).
  void SetTagList(int options) override;
  // Reads the group, then registers its members again: numbers no object of the scene holds are dropped, the
  // members learn their group (and the partial bit). The scene's objects must be read before its groups.
  tErrorRec Read(TDOSStr& S) override;
  // Older files: a Boolean in 6.3.3 to 6.3.5 only, the count, then the numbers (bounded by the stream).
  tErrorRec ReadLegacyBody(TDOSStr& S) override;
  // The comment and the numbers; members are neither looked up nor told (the scene's copy rebinds them).
  void CopyInst(const TObjPV& source) override;
  // The object's bits, bit 1 for other members: compared by content like every stored object, or two groups of
  // other members would answer equal.
  uint32_t IsEqual(const TObjPV& ref, uint32_t calculMask = 0xFFFFFFFFu, bool compareComment = true) const override;

  // The scene's object list, or null when the parent is no scene.
  TShdObjectList* SceneList() const;
  // The object of the scene with that creation number (member or not); null when none.
  TShdObject* GetObject(int aNo) const;
  // The object whose number stands at a 0-based index of Indices; null when gone. An index outside Indices is the
  // caller's fault: std::out_of_range.
  TShdObject* GetObjectAt(int aNo) const;
  // The existing members, in Indices order.
  TShdObjArray Objects() const;
  // Registers a member on both sides; nothing for a number no object holds.
  void AddObject(int aNoObjCreated);
  void AddObject(TShdObject* aObj) {
    if (aObj) AddObject(aObj->NoObjCreated);
  }
  void RemoveObject(int32_t aNoObjCreated, bool aDelGroupInObj) override;
  void Clear();
  bool IsPartial() const { return ObjPVType == pvShdObjectGroupPartial; }

  std::vector<int32_t> Indices;

  // Registers the numbers read again (shared by the groups and the zones, and by a scene that reads a group as a
  // nested object): numbers no object of the scene holds are dropped, the members learn their group.
  void RegisterIndicesRead();
};

class TShdObjectPartialGroup : public TShdObjectGroup {
 public:
  explicit TShdObjectPartialGroup(TObjPV* aParentObj = nullptr);
  std::string_view ClassName() const override { return "TShdObjectPartialGroup"; }
  std::unique_ptr<TTaggedObject> NewInstance() const override { return std::make_unique<TShdObjectPartialGroup>(); }
};

}  // namespace tarvik
