#pragma once
// The ordered list of the objects of a near-shading scene (and of a building's parts), owning them: PV fields at the
// head, every other object after them. Each object carries its 1-based position (NoObjInList, renumbered after every
// change) and its creation number (NoObjCreated), the persistent identifier by which groups, zones, masks and other
// objects refer to it. The list answers the kind questions of the shading calculation (fields, trackers, obstacles),
// keeps the most used answers in caches, and holds the pitch lists of the rows, one per orientation.

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "shading/objects/shd_field.h"
#include "shading/objects/shd_object.h"
#include "util/core/error_rec.h"

namespace tarvik {

class TDOSStr;

using TShdObjArray = std::vector<TShdObject*>;
using TShdFieldArray = std::vector<TShdField*>;

// One entry of a pitch list: a PV field, its pitch to the row behind and to the row in front.
struct TPitchData {
  int32_t NoObject = 0;    // position of the field in the list
  int32_t NoObjRear = 0;   // creation number of the field behind (itself for a pitch inside its own array)
  int32_t NoObjFront = 0;  // position of the field in front; 0 when none
  double PitchRear = 0.0;  // metres
  double PitchFront = 0.0;  // the PitchRear of the field in front, metres; 0 when none
  bool operator==(const TPitchData&) const = default;
};
using TPitchList = std::vector<TPitchData>;

// Whether an object is a tracker field (by kind).
bool IsTrackerField(const TShdObject& obj);
// The sum of NTablesInArray over the fields of an array (empty slots skipped): the count of tables, or of trackers.
int SumNTablesInArray(const TShdFieldArray& fields);

class TShdObjectList {
 public:
  explicit TShdObjectList(int aCapacity = 0, TObjPV* aParentObj = nullptr);
  ~TShdObjectList();
  TShdObjectList(const TShdObjectList&) = delete;
  TShdObjectList& operator=(const TShdObjectList&) = delete;

  TObjPV* GetParentObj() const { return ParentObj; }
  // The objects already in the list keep their own parent.
  void SetParentObj(TObjPV* aObj) { ParentObj = aObj; }
  // The parent when it is a scene, else null.
  TShdSceneContext* ShdScene() const;

  int Count() const { return static_cast<int>(fItems.size()); }
  const std::vector<std::unique_ptr<TShdObject>>& Items() const { return fItems; }

  // ---- Look-ups: positions from 1; null (or 0) when nothing matches ----
  TShdObject* ShdObject(int aNoObjet) const;
  TShdObject* ShdObjectByCreated(int aNoCreated) const;
  TShdField* Field(int aNoObjet) const;
  TShdField* FieldByCreated(int aNoCreated) const;
  // The first field whose comment contains the text, case ignored.
  TShdField* FieldByName(const std::string& aName) const;
  // Position of the first object among 1..UpToCount (the whole list for 0) with that creation number.
  int NoObjetOmbreByCreated(int aNoCreated, int UpToCount = 0) const;
  // The aNoField-th field (into Fields) when it is a tracker.
  TShdField* Tracker(int aNoField) const;

  // ---- Numbering ----
  void SetNoObjInList();
  int GetLastCreated() const;
  // Gives a fresh number (above all others) to every object without one or sharing one with an earlier object, in
  // list order. Linear in the objects.
  void SetLastCreated();
  // Debug aid: appends " #" and the position to the comment of the tracking fields (only with aDebug).
  void AddNoObjToComment(bool aDebug);

  // ---- Kinds ----
  // Cached until the next change of the list (an empty answer is never cached); an object added joins the cached
  // answers in its place, so that adding objects one by one stays linear in them.
  const TShdFieldArray& Fields();
  const TShdFieldArray& Trackers();
  const TShdObjArray& Obstacles();
  void ClearShdArrays();
  // Fields whose scene box overlaps the open band, in list order (not cached).
  TShdFieldArray FieldsSliceX(double aXMin, double aXMax) const;
  TShdFieldArray FieldsSliceY(double aYMin, double aYMax) const;
  TShdObjArray BifacialObjects() const;
  // Ground objects, bifacial grounds included.
  TShdObjArray GroundObjects() const;
  TShdObjArray GroundImages() const;
  // Length of the leading run of fields (kept until the next change of the list).
  int NFields() const;
  int NObstacles() const { return Count() - NFields(); }
  int NBuildings() const;
  int NTrackers();
  // 0 without field or without tracker, 2 when every field is a tracker, 1 otherwise.
  int IsTracking() const;

  // ---- Changes ----
  // A field goes right after the leading fields, any other object at the end; returns the 0-based index. The object
  // keeps its number and its parent.
  int Add(std::unique_ptr<TShdObject> AObj);
  // Add on each object in turn (null ones skipped), made in one pass: the fields, in their order, after the leading
  // fields, the others at the end. Linear in the list, where a field added after many obstacles moves them all.
  void AddAll(std::vector<std::unique_ptr<TShdObject>> aObjs);
  // The object number aNoObjet (1-based) replaced by another in its place, which takes over its group
  // memberships; the former object is handed back (null out of range or for a null object).
  std::unique_ptr<TShdObject> ReplaceObject(int aNoObjet, std::unique_ptr<TShdObject> AObj);
  // Raw insertion at a 0-based index (clamped into the list): no renumbering, no cache reset.
  void Insert(int Index, std::unique_ptr<TShdObject> AObj);
  // A copy of an object of the same kind added to the list; the parent is told. Null for null or a kind without
  // class.
  TShdObject* AddCopy(const TShdObject* aObjetOmbrage);
  // Reads one object of any shading kind (tagged, "pv" + kind line, or old kind code) and adds it. An unknown kind
  // or a kind that is not a shading object: nothing added, null, and the error in rec.
  TShdObject* ReadCopy(TDOSStr& S, tErrorRec& rec);
  // Deletes and frees an object (it leaves its groups first); nothing out of range or for an object of another list.
  void DeleteObject(int aNoObjet);
  void DeleteObject(TShdObject* AObj);
  void ClearAll();
  // Hands every object over (in list order) and leaves the list empty; the objects keep their numbers and parents.
  std::vector<std::unique_ptr<TShdObject>> ReleaseAll();
  // Makes the list a copy of another: what the list held is freed first (no leak), then each source object copied
  // in order with the source's parent. Creation numbers are copied, so references by number stay valid.
  void CopyInst(const TShdObjectList* aListSource);
  // 0 when equal; bit 0 counts differ (or no reference), bit 1 an object differs at some position.
  uint32_t IsEqual(const TShdObjectList* aRefListeOmbrage) const;
  // Text for the log; Opt bits choose the columns.
  std::string DisplayStr(int Opt, int aNObjMax) const;

  // ---- Pitch lists, one per orientation number ----
  // The list of an orientation (0 taken as 1), computed when empty; kept until ClearPitchLists.
  const TPitchList& PitchList(int aNoOrient);
  std::string PitchListStr(int aNoOrient, int aNFieldMax) const;
  void ClearPitchLists();
  int NPitchLists() const { return static_cast<int>(fPitchLists.size()); }

  TObjPV* ParentObj = nullptr;

 private:
  // The pitch option and whether the field takes part, for position n; false to skip it.
  bool PitchCandidate(int n, int aNoOrient, bool tracking, TShdField*& field, int& option) const;
  bool GetPitchList(int aNoOrient);
  bool GetPitchListMultiThread(int aNoOrient);
  bool PitchGuard(int aNoOrient);
  void SetFrontNeighbours(int aNoOrient);
  void TellParent(bool simulPar, bool modifiedBitOnly);
  // NoObjInList of the objects from the 0-based index on: those before it keep theirs.
  void SetNoObjInListFrom(size_t aIndex);

  std::vector<std::unique_ptr<TShdObject>> fItems;
  int fLastCount = 0;
  // The leading run of fields; -1 when it is to be counted again. Counted by a const query, which threads may ask of
  // a list none of them changes: atomic, so that two counting at once only write the same value.
  mutable std::atomic<int> fNFields{-1};
  TShdFieldArray fFields;
  TShdFieldArray fTrackers;
  TShdObjArray fObstacles;
  std::vector<std::unique_ptr<TPitchList>> fPitchLists;
};

}  // namespace tarvik
