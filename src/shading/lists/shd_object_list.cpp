/*
 * Keeps and edits the ordered objects of a near-shading scene, and answers look-up, kind and
 * log-text queries on them. Copying and reading both build an object from its kind and pass it to
 * Add, which puts a field at the end of the leading run of fields and anything else last. Two
 * caches follow the list: the kind lists, trusted while fLastCount equals Count(), and the length
 * of the leading run, trusted while fNFields is not negative. A change that leaves the count as it
 * was must therefore call ClearShdArrays itself. Deletion takes an object out of its groups while
 * the list can still find it, then frees it and renumbers those after it.
 */
#include "shading/lists/shd_object_list.h"

#include <algorithm>
#include <unordered_set>

#include "base/objects/obj_pv_types.h"
#include "project/orientation/coll_plane.h"
#include "util/files/dos_str.h"
#include "util/text/number_format.h"
#include "util/text/string_utils.h"

namespace tarvik {

bool IsTrackerField(const TShdObject& obj) { return obj.ObjPVType == pvShdArrayTracking; }

int SumNTablesInArray(const TShdFieldArray& fields) {
  int n = 0;
  for (const TShdField* f : fields) {
    if (f) n += f->NTablesInArray;
  }
  return n;
}

namespace shd_list_detail {
bool IsGroundKind(tObjPVType k) { return k == pvShdGround || k == pvShdBifacialGround; }
}  // namespace shd_list_detail

TShdObjectList::TShdObjectList(int aCapacity, TObjPV* aParentObj) : ParentObj(aParentObj) {
  // The capacity is only a hint: it is capped at 100000 for the reservation, and the list still
  // grows past it when needed. Zero or a negative value reserves nothing.
  if (aCapacity > 0) fItems.reserve(size_t(std::min(aCapacity, 100000)));
}

// ClearAll deletes object by object and tells the parent each time, so ParentObj must be null or
// still usable when a list that holds objects is destroyed.
TShdObjectList::~TShdObjectList() {
  ClearAll();
  ClearPitchLists();
}

TShdSceneContext* TShdObjectList::ShdScene() const { return dynamic_cast<TShdSceneContext*>(ParentObj); }

// ---- Look-ups ----

TShdObject* TShdObjectList::ShdObject(int aNoObjet) const {
  return (aNoObjet < 1 || aNoObjet > Count()) ? nullptr : fItems[size_t(aNoObjet - 1)].get();
}

// A linear scan that returns the first match in list order. Groups resolve each of their members
// through it, so its cost counts once per member there.
TShdObject* TShdObjectList::ShdObjectByCreated(int aNoCreated) const {
  for (const auto& o : fItems) {
    if (o && o->NoObjCreated == aNoCreated) return o.get();
  }
  return nullptr;
}

TShdField* TShdObjectList::Field(int aNoObjet) const { return dynamic_cast<TShdField*>(ShdObject(aNoObjet)); }

TShdField* TShdObjectList::FieldByCreated(int aNoCreated) const {
  return dynamic_cast<TShdField*>(ShdObjectByCreated(aNoCreated));
}

TShdField* TShdObjectList::FieldByName(const std::string& aName) const {
  const std::string wanted = LowerCaseStr(aName);
  for (const auto& o : fItems) {
    auto* f = dynamic_cast<TShdField*>(o.get());
    if (f && LowerCaseStr(f->Comment).find(wanted) != std::string::npos) return f;
  }
  return nullptr;
}

// Zero or a negative UpToCount searches the whole list, and a larger one is cut to Count(). The
// result is a position from 1, so 0 is free to mean not found.
int TShdObjectList::NoObjetOmbreByCreated(int aNoCreated, int UpToCount) const {
  const int n = (UpToCount <= 0) ? Count() : std::min(UpToCount, Count());
  for (int k = 0; k < n; ++k) {
    if (fItems[size_t(k)] && fItems[size_t(k)]->NoObjCreated == aNoCreated) return k + 1;
  }
  return 0;
}

// With a fixed field, then two trackers, Tracker(1) is null because field 1 is no tracker, and
// Tracker(2) is the first tracker.
TShdField* TShdObjectList::Tracker(int aNoField) const {
  // Counted in the fields of the list, not in its trackers.
  int k = 0;
  for (const auto& o : fItems) {
    auto* f = dynamic_cast<TShdField*>(o.get());
    if (!f) continue;
    if (++k == aNoField) return IsTrackerField(*f) ? f : nullptr;
  }
  return nullptr;
}

// ---- Numbering ----

void TShdObjectList::SetNoObjInList() { SetNoObjInListFrom(0); }

// An empty slot still uses up its position: the object after it gets the number of its own place,
// so NoObjInList - 1 remains its index in fItems.
void TShdObjectList::SetNoObjInListFrom(size_t aIndex) {
  for (size_t k = aIndex; k < fItems.size(); ++k) {
    if (fItems[k]) fItems[k]->NoObjInList = int32_t(k + 1);
  }
}

int TShdObjectList::GetLastCreated() const {
  int last = 0;
  for (const auto& o : fItems) {
    if (o) last = std::max(last, int(o->NoObjCreated));
  }
  return last;
}

// Numbers 3, 0, 3, 5 become 3, 6, 7, 5: the highest is 5, the first 3 stays, the 0 and the second
// 3 take the next two. Starting above the highest of the whole list, not of the part already
// walked, keeps a fresh number from colliding with one further on.
void TShdObjectList::SetLastCreated() {
  // The numbers met so far and the highest number of the whole list: a fresh number is one above it, and becomes it.
  int last = GetLastCreated();
  std::unordered_set<int32_t> met;
  met.reserve(fItems.size());
  for (const auto& item : fItems) {
    TShdObject* o = item.get();
    if (!o) continue;
    if (o->NoObjCreated == 0 || met.contains(o->NoObjCreated)) o->NoObjCreated = ++last;
    met.insert(o->NoObjCreated);
  }
}

void TShdObjectList::AddNoObjToComment(bool aDebug) {
  if (!aDebug) return;
  SetNoObjInList();
  for (const auto& o : fItems) {
    // The whole trimmed comment must match, so a comment that already carries its number is left
    // alone by a second call.
    if (o && TrimSpaces(o->Comment) == "Tracking field") o->Comment += " #" + std::to_string(o->NoObjInList);
  }
}

// ---- Kinds ----

void TShdObjectList::ClearShdArrays() {
  // Resetting fLastCount to 0 makes the next query on a list with objects start afresh, and -1
  // makes NFields count again. The leading run is dropped here too, so code that knows its new
  // length must store it after this call, as AddAll does.
  fFields.clear();
  fTrackers.clear();
  fObstacles.clear();
  fLastCount = 0;
  fNFields = -1;
}

// A count that differs means the list has changed; an empty cache means it was not built yet, or
// that there is no field, in which case each call scans again. The reference points at the cache
// itself, so its content changes or empties with the next change of the list.
const TShdFieldArray& TShdObjectList::Fields() {
  if (fLastCount != Count()) ClearShdArrays();
  if (fFields.empty()) {
    for (const auto& o : fItems) {
      if (auto* f = dynamic_cast<TShdField*>(o.get())) fFields.push_back(f);
    }
    fLastCount = Count();
  }
  return fFields;
}

const TShdFieldArray& TShdObjectList::Trackers() {
  if (fLastCount != Count()) ClearShdArrays();
  if (fTrackers.empty()) {
    // Fields() may itself call ClearShdArrays, so it has to run before anything is put in
    // fTrackers. The copy keeps the loop independent of the cache.
    const TShdFieldArray fields = Fields();
    for (TShdField* f : fields) {
      if (IsTrackerField(*f)) fTrackers.push_back(f);
    }
    fLastCount = Count();
  }
  return fTrackers;
}

// An obstacle here is any object that is not a TShdField, grounds and ground images included.
const TShdObjArray& TShdObjectList::Obstacles() {
  if (fLastCount != Count()) ClearShdArrays();
  if (fObstacles.empty()) {
    for (const auto& o : fItems) {
      if (o && !dynamic_cast<TShdField*>(o.get())) fObstacles.push_back(o.get());
    }
    fLastCount = Count();
  }
  return fObstacles;
}

namespace shd_list_detail {
// The fields whose scene box overlaps the open band [lo, hi] along one axis (0 x, 1 y).
TShdFieldArray FieldsInBand(const std::vector<std::unique_ptr<TShdObject>>& items, int axis, double lo, double hi) {
  TShdFieldArray out;
  for (const auto& o : items) {
    auto* f = dynamic_cast<TShdField*>(o.get());
    if (!f) continue;
    const TAABB b = f->GetAABBAbsolute();
    const double mn = axis == 0 ? b.Min.x : b.Min.y, mx = axis == 0 ? b.Max.x : b.Max.y;
    // Both comparisons are strict, so a box that only touches an edge is left out: for the band 0
    // to 10, a box from 10 to 12 is skipped and one from 9 to 12 is taken.
    if (mx > lo && mn < hi) out.push_back(f);
  }
  return out;
}
}  // namespace shd_list_detail

TShdFieldArray TShdObjectList::FieldsSliceX(double aXMin, double aXMax) const {
  return shd_list_detail::FieldsInBand(fItems, 0, aXMin, aXMax);
}

TShdFieldArray TShdObjectList::FieldsSliceY(double aYMin, double aYMax) const {
  return shd_list_detail::FieldsInBand(fItems, 1, aYMin, aYMax);
}

namespace shd_list_detail {
// Gathers the objects that satisfy the predicate, in list order and skipping empty slots. The
// pointers are not owned and last only as long as the objects stay in the list.
template <class Pred>
TShdObjArray SelectObjects(const std::vector<std::unique_ptr<TShdObject>>& items, Pred pred) {
  TShdObjArray out;
  for (const auto& o : items) {
    if (o && pred(*o)) out.push_back(o.get());
  }
  return out;
}
}  // namespace shd_list_detail

TShdObjArray TShdObjectList::BifacialObjects() const {
  return shd_list_detail::SelectObjects(fItems, [](const TShdObject& o) { return o.ObjPVType == pvShdBifacialGround; });
}

TShdObjArray TShdObjectList::GroundObjects() const {
  return shd_list_detail::SelectObjects(fItems,
                                        [](const TShdObject& o) { return shd_list_detail::IsGroundKind(o.ObjPVType); });
}

TShdObjArray TShdObjectList::GroundImages() const {
  return shd_list_detail::SelectObjects(fItems, [](const TShdObject& o) { return o.ObjPVType == pvShdGroundImage; });
}

int TShdObjectList::NFields() const {
  // Relaxed order is enough, as the number is computed from fItems alone and no other data is
  // published through it. Zero is a valid stored answer, which is why "not counted" is -1. An
  // empty slot ends the run just as an obstacle does.
  int n = fNFields.load(std::memory_order_relaxed);
  if (n < 0) {
    n = 0;
    while (n < Count() && dynamic_cast<TShdField*>(fItems[size_t(n)].get())) ++n;
    fNFields.store(n, std::memory_order_relaxed);
  }
  return n;
}

int TShdObjectList::NBuildings() const {
  return int(std::count_if(fItems.begin(), fItems.end(),
                           [](const auto& o) { return o && o->ObjPVType == pvShdBuilding; }));
}

int TShdObjectList::NTrackers() { return static_cast<int>(Trackers().size()); }

// Three fields of which two are trackers give 1, and three trackers give 2. It walks the list
// rather than using Trackers(), which is not const because it fills the caches.
int TShdObjectList::IsTracking() const {
  int fields = 0, trackers = 0;
  for (const auto& o : fItems) {
    if (!dynamic_cast<TShdField*>(o.get())) continue;
    ++fields;
    if (IsTrackerField(*o)) ++trackers;
  }
  if (fields == 0 || trackers == 0) return 0;
  return trackers == fields ? 2 : 1;
}

// ---- Changes ----

int TShdObjectList::Add(std::unique_ptr<TShdObject> AObj) {
  if (!AObj) return -1;
  // Kind lists made for the list as it is take the object in its place; others are made again when asked.
  const bool known = fLastCount == Count();
  if (!known) ClearShdArrays();
  TShdObject* obj = AObj.get();
  auto* field = dynamic_cast<TShdField*>(obj);
  // The run must be measured before the insertion: it is both the index where a field goes and the
  // base of the new run length.
  const int lead = NFields();
  const int index = field ? lead : Count();
  fItems.insert(fItems.begin() + index, std::move(AObj));
  // A field ends the leading run of fields; any other object goes last, after it.
  fNFields = field ? lead + 1 : lead;
  if (known) {
    if (field) {
      // The fields before it are the leading run: it is the field number lead + 1.
      if (!fFields.empty()) fFields.insert(fFields.begin() + lead, field);
      if (!fTrackers.empty() && IsTrackerField(*field)) {
        // After every tracker only when no field follows the leading run.
        if (fFields.size() == size_t(lead) + 1) fTrackers.push_back(field);
        else fTrackers.clear();
      }
    } else if (!fObstacles.empty()) {
      // The object has just gone to the end of the list, so the end of the cached obstacles is its
      // place as well.
      fObstacles.push_back(obj);
    }
    // Without this the next query would see a different count and throw away the caches just
    // updated.
    fLastCount = Count();
  }
  // Objects before the index have not moved. An obstacle added last thus renumbers only itself,
  // while a field renumbers all that it pushed back.
  SetNoObjInListFrom(size_t(index));
  return index;
}

// With F1, O1 in the list and O2, F2, F3 given, the others are appended first (F1, O1, O2), then
// the fields go in at index 1: F1, F2, F3, O1, O2. The places are held as indexes rather than
// iterators because appending may reallocate fItems.
void TShdObjectList::AddAll(std::vector<std::unique_ptr<TShdObject>> aObjs) {
  std::vector<std::unique_ptr<TShdObject>> fields;
  const size_t lead = size_t(NFields());
  const size_t before = fItems.size();
  for (auto& o : aObjs) {
    if (!o) continue;
    if (dynamic_cast<TShdField*>(o.get())) fields.push_back(std::move(o));
    else fItems.push_back(std::move(o));
  }
  if (fItems.size() == before && fields.empty()) return;
  // The fields go in one move of the objects after the leading run.
  fItems.insert(fItems.begin() + std::ptrdiff_t(lead), std::make_move_iterator(fields.begin()),
                std::make_move_iterator(fields.end()));
  // This sets fNFields to -1, so the known run length is stored after it. Renumbering then starts
  // at the first place that changed: the old end when no field came, the end of the old leading
  // run otherwise.
  ClearShdArrays();
  fNFields = int(lead + fields.size());
  SetNoObjInListFrom(fields.empty() ? before : lead);
}

// Unlike deletion, this leaves group memberships as they are and does not tell the parent: the
// objects live on with the caller.
std::vector<std::unique_ptr<TShdObject>> TShdObjectList::ReleaseAll() {
  std::vector<std::unique_ptr<TShdObject>> out = std::move(fItems);
  fItems.clear();
  ClearShdArrays();
  return out;
}

std::unique_ptr<TShdObject> TShdObjectList::ReplaceObject(int aNoObjet, std::unique_ptr<TShdObject> AObj) {
  if (!AObj || aNoObjet < 1 || aNoObjet > Count()) return nullptr;
  std::unique_ptr<TShdObject>& slot = fItems[size_t(aNoObjet - 1)];
  // Only the object's side of the membership moves. The groups keep their list of creation numbers
  // untouched, so they find the new object only if it carries the former one's NoObjCreated. Any
  // memberships the new object came with are overwritten.
  AObj->Groupes = std::move(slot->Groupes);
  slot->Groupes.clear();
  // After the swap the parameter owns the former object, which is what gets returned.
  std::swap(slot, AObj);
  // The count is the same as before, so the caches could not notice the replacement and would go
  // on pointing at the former object.
  ClearShdArrays();
  SetNoObjInList();
  return AObj;
}

// An index of -3 becomes 0, and 99 in a list of five becomes 5. The kind lists notice the new
// count at the next query, but the leading run has no such check and is reset by hand.
void TShdObjectList::Insert(int Index, std::unique_ptr<TShdObject> AObj) {
  const int at = std::clamp(Index, 0, Count());
  fItems.insert(fItems.begin() + at, std::move(AObj));
  fNFields = -1;
}

// The simulPar request counts only when the parent is a scene. Under another parent it falls
// through to the two other cases, so AddCopy under a building ends in SetModified(true).
void TShdObjectList::TellParent(bool simulPar, bool modifiedBitOnly) {
  if (!ParentObj) return;
  if (simulPar && ShdScene()) {
    ParentObj->SetSimulParEdited();
  } else if (modifiedBitOnly) {
    ParentObj->SetModifBit(kModifModified);
  } else {
    ParentObj->SetModified(true);
  }
}

TShdObject* TShdObjectList::AddCopy(const TShdObject* aObjetOmbrage) {
  if (!aObjetOmbrage) return nullptr;
  std::unique_ptr<TObjPV> made;
  if (!CreateObjPVOfType(aObjetOmbrage->ObjPVType, made).HasNoFatalError() || !made) return nullptr;
  auto* shd = dynamic_cast<TShdObject*>(made.get());
  if (!shd) return nullptr;
  // Ownership passes to the typed pointer only once the cast has succeeded; before that, an early
  // return lets made free the object.
  made.release();
  std::unique_ptr<TShdObject> copy(shd);
  copy->CopyInst(*aObjetOmbrage);
  TShdObject* result = copy.get();
  Add(std::move(copy));
  TellParent(true, false);
  return result;
}

namespace shd_list_detail {
// The kind an object's first line names: a tagged header "PVObject_<name>=pv<kind>", an old "pv<kind>;comment"
// line, or an old two-byte kind code.
tObjPVType KindOfFirstLine(std::string_view line) {
  const std::string_view l = TrimSpacesView(line);
  // The tagged form passes its value on whole, prefix included, while the old text form drops the
  // "pv" and whatever follows the semicolon: "pvShdGround;left" gives "ShdGround".
  if (StartsTextAscii(l, "PVObject_")) {
    const size_t eq = l.find('=');
    return eq == std::string_view::npos ? pvNone : ObjPVTypeFromName(l.substr(eq + 1));
  }
  if (l.size() >= 2 && l[0] == 'p' && l[1] == 'v') {
    const std::string_view first = l.substr(0, l.find(';'));
    return StrToObjPVType(first.substr(2));
  }
  if (l.size() >= 2) {
    // The low byte comes first: bytes 0x12 0x01 give 0x0112. Each goes through uint8_t because a
    // plain char may be signed, and a byte above 0x7F would otherwise spread its sign over the
    // high bits.
    const uint16_t code = uint16_t(uint8_t(l[0]) | (uint16_t(uint8_t(l[1])) << 8));
    return ObjPVTypeFromFileCode(code);
  }
  return pvNone;
}
}  // namespace shd_list_detail

// A returned object does not mean an error-free read: the caller must look at rec as well. A null
// result means that nothing was added.
TShdObject* TShdObjectList::ReadCopy(TDOSStr& S, tErrorRec& rec) {
  rec = {};
  const int64_t start = S.Position();
  const int32_t startLine = S.NoLigne;
  std::string line;
  while (S.ReadLine(line) && TrimSpacesView(line).empty()) {
  }
  const tObjPVType kind = shd_list_detail::KindOfFirstLine(line);
  // The kind was only peeked at: the object's own Read must meet its first line again. Position
  // and line count are both put back, or later messages would name the wrong line.
  S.Seek(start);
  S.NoLigne = startLine;
  std::unique_ptr<TObjPV> made;
  if (kind == pvNone) {
    rec.SetError(efIOE_UnrecognizedPVObject, {}, std::string(TrimSpacesView(line).substr(0, 240)));
    return nullptr;
  }
  rec = CreateObjPVOfType(kind, made);
  auto* shd = dynamic_cast<TShdObject*>(made.get());
  if (!rec.HasNoFatalError() || !shd) {
    // A failed creation already left its error in rec. This covers the other case, a kind that was
    // created but is not a shading object; made then frees it on return.
    if (rec.HasNoFatalError()) rec.SetError(efGEN_UndefInstance, {}, std::string(ObjPVTypeValueName(kind)));
    return nullptr;
  }
  made.release();
  std::unique_ptr<TShdObject> obj(shd);
  // The parent is set before Read so that it is already in place while the object reads itself.
  obj->SetParentObj(ParentObj);
  // Errors of the object's own reading stay in its error list and are handed back; the object is kept.
  rec = obj->Read(S);
  TShdObject* result = obj.get();
  Add(std::move(obj));
  return result;
}

void TShdObjectList::DeleteObject(int aNoObjet) {
  if (aNoObjet < 1 || aNoObjet > Count()) return;
  auto it = fItems.begin() + (aNoObjet - 1);
  // This must come before the erase: a group's RemoveObject finds the object through this list by
  // creation number, and clears its partial bit only if it is found.
  if (*it) (*it)->RemoveFromGroups();
  // The object is moved out first, so that its destructor runs once the list no longer holds it.
  std::unique_ptr<TShdObject> gone = std::move(*it);
  const size_t index = size_t(aNoObjet - 1);
  fItems.erase(it);
  gone.reset();
  TellParent(false, false);
  ClearShdArrays();
  SetNoObjInListFrom(index);
}

// The same steps as the deletion by position, but the parent is told differently: a scene gets
// SetSimulParEdited, another parent the modified bit, and both also get the inactive bit.
void TShdObjectList::DeleteObject(TShdObject* AObj) {
  if (!AObj) return;
  auto it = std::find_if(fItems.begin(), fItems.end(), [AObj](const auto& o) { return o.get() == AObj; });
  if (it == fItems.end()) return;
  const size_t index = size_t(it - fItems.begin());
  AObj->RemoveFromGroups();
  std::unique_ptr<TShdObject> gone = std::move(*it);
  fItems.erase(it);
  gone.reset();
  if (ParentObj) {
    if (ShdScene()) ParentObj->SetSimulParEdited();
    else ParentObj->SetModifBit(kModifModified);
    ParentObj->SetModifBit(kModifInactive);
  }
  ClearShdArrays();
  SetNoObjInListFrom(index);
}

void TShdObjectList::ClearAll() {
  // Going from the last to the first means no erase has to shift other objects, and the positions
  // still to be deleted stay valid.
  for (int n = Count(); n >= 1; --n) DeleteObject(n);
  fItems.clear();
  ClearShdArrays();
}

void TShdObjectList::CopyInst(const TShdObjectList* aListSource) {
  if (!aListSource || aListSource == this) return;
  ParentObj = aListSource->ParentObj;
  // What the list held is freed without leaving groups: those belong to the list being replaced.
  fItems.clear();
  ClearShdArrays();
  ClearPitchLists();
  for (const auto& src : aListSource->fItems) {
    if (!src) continue;
    std::unique_ptr<TObjPV> made;
    // An object whose kind cannot be created is passed over, so the copy may be shorter than its
    // source and later positions may differ.
    if (!CreateObjPVOfType(src->ObjPVType, made).HasNoFatalError() || !dynamic_cast<TShdObject*>(made.get())) continue;
    std::unique_ptr<TShdObject> copy(static_cast<TShdObject*>(made.release()));
    copy->CopyInst(*src);
    // Set after CopyInst, so that it overrides any parent the object's own copying brought along.
    copy->SetParentObj(ParentObj);
    // Add restores the rule of fields first: a source holding F1, O1, F2 is copied as F1, F2, O1.
    Add(std::move(copy));
  }
}

// Objects are compared place by place, comments included, so the same objects in another order
// count as different. Two empty slots are equal; an empty slot against an object is a difference.
uint32_t TShdObjectList::IsEqual(const TShdObjectList* aRefListeOmbrage) const {
  if (!aRefListeOmbrage || aRefListeOmbrage->Count() != Count()) return 1u;
  uint32_t res = 0;
  for (int k = 0; k < Count(); ++k) {
    const TShdObject* a = fItems[size_t(k)].get();
    const TShdObject* b = aRefListeOmbrage->fItems[size_t(k)].get();
    if ((a == nullptr) != (b == nullptr) || (a && a->IsEqual(*b, 0xFFFFFFFFu, true) != 0)) res |= 1u << 1;
  }
  return res;
}

// ---- Log text ----

namespace shd_list_detail {
// The bit is both the position in DisplayStr's Opt and the case in ListCell, so a new column needs
// an entry here and a case there. Bits 0, 16 and 17 are handled by DisplayStr itself and are not
// free.
struct TListColumn {
  int bit;
  const char* legend;
  const char* label;
};
constexpr TListColumn kListColumns[] = {
    {1, "NO = NoObjInList (1-based), ", "   NO"},
    {2, "Cr = NoObjCreated ", " NoCr"},
    {3, "NE = N sub objects (NElemChamps) ", " NE"},
    {4, "Or = NoOrient ", " Or"},
    {5, "DIncl = DInclin ", " DIncl"},
    {6, "DAzim = DAzimut ", " DAzim  "},
    {7, "BaseS = Baseslope ", " BaseS"},
    {8, "AT = Axis tilt ", " ATilt"},
    {9, "AA = Axis azimut ", " AAzimut"},
    {10, "Alt Z = Altitude ", "   Alt Z"},
    {11, "Pos X (W) = Position towards West", " Pos X (W)"},
    {12, "Pos Y (S) = Position towards South", " Pos Y (S)"},
    {13, "Pitch b   = Pitch behind or right", " Pitch b"},
};

// Where a value does not apply to the object the cell is filled with blanks, so that the columns
// after it stay in line.
std::string ListCell(int bit, const TShdObject& o) {
  const auto* f = dynamic_cast<const TShdField*>(&o);
  switch (bit) {
    case 1: return IntStr(o.NoObjInList, 5);
    case 2: return IntStr(o.NoObjCreated, 5);
    case 3: return IntStr(o.NSousObjets(), 3);
    case 4: return f ? IntStr(f->GetNoOrientInSystem(), 3) : "   ";
    case 5: return DegStr(o.DInclin, 5, 1) + "°";
    case 6: return DegStr(o.DAzimut, 7, 1) + "°";
    case 7: {
      const auto* table = dynamic_cast<const TShdTableField*>(&o);
      return table ? DegStr(table->BaseSlope, 5, 1) + "°" : "      ";
    }
    // The axis of a tracker's tracking plane; other objects show blanks.
    case 8: {
      const TPlanCapteurs* p = f ? f->TrackingPlane() : nullptr;
      return p ? DegStr(p->InclAxe, 5, 1) + "°" : "      ";
    }
    case 9: {
      const TPlanCapteurs* p = f ? f->TrackingPlane() : nullptr;
      return p ? DegStr(p->AzimAxe, 7, 1) + "°" : "        ";
    }
    case 10: return ReStr(o.DOrigine.Z, 7, 2) + "m";
    case 11: return ReStr(o.DOrigine.X, 9, 2) + "m";
    case 12: return ReStr(o.DOrigine.Y, 9, 2) + "m";
    case 13:
      if (f && dynamic_cast<const TShdTableField*>(&o)) return ReStr(f->GetPitch(1, 0.0).R, 7, 2) + "m";
      return "       ";
    default: return {};
  }
}
}  // namespace shd_list_detail

// Bit 0 opens the table; without it only the count line is returned. Opt 7 sets bits 0, 1 and 2,
// which gives the position and creation number columns. Zero or a negative aNObjMax lists every
// object.
std::string TShdObjectList::DisplayStr(int Opt, int aNObjMax) const {
  using namespace shd_list_detail;
  const std::string crlf = "\r\n";
  std::string s = "ListeOmbrage: count = " + std::to_string(Count()) + crlf;
  if ((Opt & 1) == 0) return s;
  auto on = [Opt](int bit) { return ((Opt >> bit) & 1) != 0; };
  std::string legends, header;
  for (const auto& c : kListColumns) {
    if (!on(c.bit)) continue;
    legends += std::string(c.legend) + crlf;
    header += c.label;
  }
  if (on(16)) header += " | ObjPVType       ";
  if (on(17)) header += " | Comment";
  if (!legends.empty()) s += "Legends: " + legends + crlf;
  if (!header.empty()) s += header + crlf;
  const int n = aNObjMax <= 0 ? Count() : std::min(aNObjMax, Count());
  for (int k = 1; k <= n; ++k) {
    const TShdObject* o = fItems[size_t(k - 1)].get();
    if (!o) {
      s += crlf + "   Object no " + std::to_string(k) + " = nil" + crlf;
      continue;
    }
    for (const auto& c : kListColumns) {
      if (on(c.bit)) s += ListCell(c.bit, *o);
    }
    if (on(16)) {
      std::string kind = ObjPVTypeToStr(o->ObjPVType).substr(0, 16);
      // Cut and padded to 16 characters, so that the comments after it start in the same column.
      kind.resize(16, ' ');
      s += " | " + kind;
    }
    if (on(17)) s += " | " + o->Comment;
    s += crlf;
  }
  return s + "End of ListeOmbrage";
}

}  // namespace tarvik
