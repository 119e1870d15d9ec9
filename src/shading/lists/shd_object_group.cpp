#include "shading/lists/shd_object_group.h"

#include <algorithm>

#include "util/core/log.h"
#include "util/core/texts.h"
#include "util/files/dos_str.h"
#include "util/tags/tag_list.h"
#include "util/tags/tags_dynarray.h"

namespace tarvik {

TShdObjectGroup::TShdObjectGroup(TObjPV* aParentObj, tObjPVType aObjPVType) : TObjPV(aObjPVType, aParentObj) {}

TShdObjectGroup::~TShdObjectGroup() {
  const std::vector<int32_t> members = Indices;
  for (int32_t n : members) TShdObjectGroup::RemoveObject(n, true);
}

void TShdObjectGroup::SetTagList(int options) {
  TObjPV::SetTagList(options);
  TagList->AddNew<TTagIntegerDynArray>("Objects", &Indices, TagList->NSPIndent);
}

void TShdObjectGroup::RegisterIndicesRead() {
  const std::vector<int32_t> read = Indices;
  Indices.clear();
  for (int32_t n : read) AddObject(n);
}

tErrorRec TShdObjectGroup::Read(TDOSStr& S) {
  Indices.clear();
  tErrorRec rec = TObjPV::Read(S);
  RegisterIndicesRead();
  return rec;
}

tErrorRec TShdObjectGroup::ReadLegacyBody(TDOSStr& S) {
  tErrorRec rec;
  const TVersion v = GetVersion();
  if (v.IsNewerThanOrEqualTo(6, 3, 3) && v.IsOlderThanOrEqualTo(6, 3, 5)) S.ReadBool();
  const int32_t count = S.ReadInteger();
  // Four bytes a number: a count the stream cannot hold is a damaged record, never an allocation.
  if (count < 0 || int64_t(count) * 4 > S.Size() - S.Position()) {
    rec.SetError(efIOF_ReadError, {}, S.NomFich, std::to_string(S.NoLigne));
    return rec;
  }
  for (int32_t k = 0; k < count; ++k) Indices.push_back(S.ReadInteger());
  return rec;
}

void TShdObjectGroup::CopyInst(const TObjPV& source) {
  const auto* src = dynamic_cast<const TShdObjectGroup*>(&source);
  if (!src || src == this) return;
  TObjPV::CopyInst(source);
  SetParentObj(src->GetParentObj());
  Comment = src->Comment;
  Indices = src->Indices;
}

uint32_t TShdObjectGroup::IsEqual(const TObjPV& ref, uint32_t calculMask, bool compareComment) const {
  const auto* r = dynamic_cast<const TShdObjectGroup*>(&ref);
  if (!r) return 1;
  uint32_t res = TObjPV::IsEqual(ref, calculMask, compareComment);
  if (Indices != r->Indices) res |= 1u << 1;
  return res;
}

// The list of the scene (or building) that holds the group. Under any other parent, or none, there is no list and
// the members are not found: the group answers null or does nothing rather than raise a type error, as a group
// read or copied before it is given to its scene must still be handled, and errors are values in this program.
TShdObjectList* TShdObjectGroup::SceneList() const {
  auto* owner = dynamic_cast<TShdObjectListOwner*>(GetParentObj());
  return owner ? owner->OwnedObjectsList() : nullptr;
}

TShdObject* TShdObjectGroup::GetObject(int aNo) const {
  const TShdObjectList* list = SceneList();
  return list ? list->ShdObjectByCreated(aNo) : nullptr;
}

TShdObject* TShdObjectGroup::GetObjectAt(int aNo) const { return GetObject(Indices.at(size_t(aNo))); }

TShdObjArray TShdObjectGroup::Objects() const {
  TShdObjArray out;
  for (int32_t n : Indices) {
    if (TShdObject* o = GetObject(n)) out.push_back(o);
  }
  return out;
}

void TShdObjectGroup::AddObject(int aNoObjCreated) {
  TShdObject* obj = GetObject(aNoObjCreated);
  if (!obj) return;
  if (std::find(Indices.begin(), Indices.end(), aNoObjCreated) == Indices.end()) Indices.push_back(aNoObjCreated);
  if (IsPartial()) obj->Calcul |= 1u << kShdPartialFieldBit;
  if (std::find(obj->Groupes.begin(), obj->Groupes.end(), this) == obj->Groupes.end()) obj->Groupes.push_back(this);
}

void TShdObjectGroup::RemoveObject(int32_t aNoObjCreated, bool aDelGroupInObj) {
  const auto it = std::find(Indices.begin(), Indices.end(), aNoObjCreated);
  if (it == Indices.end()) return;
  Indices.erase(it);
  if (GetParentObj() == nullptr) {
    WriteLogMsg("ParentObj of parameter object is nil", "", "GetParentObjAsShdScene", ltNorm);
    return;
  }
  TShdObject* obj = GetObject(aNoObjCreated);
  if (!obj) return;
  if (IsPartial()) obj->Calcul &= ~(1u << kShdPartialFieldBit);
  if (aDelGroupInObj) std::erase(obj->Groupes, static_cast<TShdObjectGroupLink*>(this));
}

void TShdObjectGroup::Clear() {
  while (!Indices.empty()) RemoveObject(Indices.front(), true);
}

TShdObjectPartialGroup::TShdObjectPartialGroup(TObjPV* aParentObj)
    : TShdObjectGroup(aParentObj, pvShdObjectGroupPartial) {
  Comment = T("PartialShadingsGroup");
}

}  // namespace tarvik
