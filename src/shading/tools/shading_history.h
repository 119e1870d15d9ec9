#pragma once
// The undo/redo history of the 3D editor of a near-shading scene. A step records what the user changed while it was
// the current one (placement parameters and whole structures before and after, objects added, objects deleted with
// their places) and replays that on the live objects; it also keeps the editor's state when the step was stored
// (selection, zones, masks, groups, the partial group), which the editor puts back after an undo or a redo.
//
// Objects are known across copies by their creation number (NoObjCreated, which a copy keeps): a replay looks the
// live object up in the list and skips a number no longer there. A step never holds a picture of the whole scene.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "shading/objects/shd_object.h"
#include "util/core/history.h"

namespace tarvik {

class TGLShdScene;
class TShdObjectList;
class TShdObjectGroup;
class TShdObjectPartialGroup;
class TShdZone;

// A copy of a shading object made the one way the history makes them: an empty object of the same kind, then
// CopyInst (the creation number comes along) and the source's parent. Null for a kind without class.
std::unique_ptr<TShdObject> CopyShdObject(const TShdObject& aSource);

struct TShdObjHistoryParamsRec {
  TShadingObjectHistoryParams ParamsBefore;
  TShadingObjectHistoryParams ParamsAfter;
  bool AfterFilled = false;
};

struct TShdObjHistoryStructureRec {
  std::unique_ptr<TShdObject> ObjectBefore;
  std::unique_ptr<TShdObject> ObjectAfter;
  // The live object takes the copy and rebuilds; nothing without the copy.
  void Undo(TShdObject& aObj) const;
  void Redo(TShdObject& aObj) const;
};

// An object deleted during the step and where it stood in its list (0-based; -1 when it was in none), so that an
// undo puts it back in its place.
struct TShdObjHistoryDeletedRec {
  std::unique_ptr<TShdObject> Object;
  int Index = -1;
};

class TShadingHistoryStep : public THistoryStep {
 public:
  explicit TShadingHistoryStep(TGLShdScene* aScene);
  ~TShadingHistoryStep() override;

  void Undo() override;
  void Redo() override;

  // ---- Recording, while the step is the current one ----
  void ObjectAdded(const TShdObject* aObj);
  // The first call of the step for an object wins.
  void StoreObjectParams(const TShdObject* aObj);
  // Overwrites the after-values of an object stored before; nothing for an object not stored.
  void ObjectParamsModified(const TShdObject* aObj);
  void StoreObjectStructure(const TShdObject* aObj);
  void ObjectStructureModified(const TShdObject* aObj);
  // Called while the object is still in its list (its place is kept); it also leaves the step's selection.
  void ObjectDeleted(const TShdObject* aObj);

  // A copy of a stored object under a key (replacing an earlier value); the step owns the copy.
  void SaveObjetOmbrage(const std::string& aKey, const TObjPV& aObject);
  // The shading object stored under the key; null for an absent key or another class.
  TShdObject* GetShdObject(const std::string& aKey) const;

  // ---- The editor's state when the step was stored ----
  void SaveZonesAndGroups();
  void SaveSelection();
  const std::vector<int>& SelectedObjects() const { return fSelectedObjects; }
  const std::map<int, std::vector<int>>& SelectedFaces() const { return fSelectedFaces; }
  // Selects again the faces stored by SaveSelection, on the objects of the scene node that still exist.
  void SelectStoredFaces() const;
  const std::vector<std::unique_ptr<TShdZone>>& Zones() const { return fZones; }
  const std::vector<std::unique_ptr<TShdZone>>& ZonesMasks() const { return fZonesMasks; }
  const std::vector<std::unique_ptr<TShdObjectGroup>>& Groups() const { return fGroups; }
  const TShdObjectPartialGroup* PartialGroup() const { return fPartialGroup.get(); }

  // A step that only takes a tool up or puts it down (its panel opened or closed): undone like any other, it changes
  // nothing of the scene.
  bool ViewOnly = false;

  const std::map<int, TShdObjHistoryParamsRec>& ModifiedObjectsParams() const { return fModifiedObjectsParams; }
  const std::map<int, TShdObjHistoryStructureRec>& ModifiedObjectsStruct() const { return fModifiedObjectsStruct; }
  const std::vector<std::unique_ptr<TShdObject>>& AddedObjects() const { return fAddedObjects; }
  const std::vector<TShdObjHistoryDeletedRec>& DeletedObjects() const { return fDeletedObjects; }

 private:
  // The list the replays act on: a building's parts when the editor edits a building, else the scene's objects;
  // null without either.
  TShdObjectList* ReplayList() const;
  void ClearZonesAndGroups();

  TGLShdScene* fScene = nullptr;
  std::map<int, TShdObjHistoryStructureRec> fModifiedObjectsStruct;
  std::map<int, TShdObjHistoryParamsRec> fModifiedObjectsParams;
  std::vector<std::unique_ptr<TShdObject>> fAddedObjects;
  std::vector<TShdObjHistoryDeletedRec> fDeletedObjects;
  std::vector<int> fSelectedObjects;
  std::map<int, std::vector<int>> fSelectedFaces;
  std::vector<std::unique_ptr<TShdZone>> fZones;
  std::vector<std::unique_ptr<TShdZone>> fZonesMasks;
  std::vector<std::unique_ptr<TShdObjectGroup>> fGroups;
  std::unique_ptr<TShdObjectPartialGroup> fPartialGroup;
};

class TShadingHistory : public THistory {
 public:
  // The editor's scene node, handed to every new step.
  TGLShdScene* Scene = nullptr;
  // The step at the current index; null while the history is empty.
  TShadingHistoryStep* CurrentStep() { return static_cast<TShadingHistoryStep*>(THistory::CurrentStep()); }
  TShadingHistoryStep& NewStep() { return static_cast<TShadingHistoryStep&>(THistory::NewStep()); }

 protected:
  std::unique_ptr<THistoryStep> NewStepObject() override { return std::make_unique<TShadingHistoryStep>(Scene); }
};

}  // namespace tarvik
