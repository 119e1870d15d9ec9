/*
 * Keeps a building's geometry as a gathered copy of its parts' geometry: ListeObjetsElem owns the
 * parts, and ConstruitObjet3D copies their vertices and faces into the building's own frame.
 * AddElem, CopyInst and Read run that rebuild after changing the list; code that changes the list
 * directly has to do the same, or the vertex numbers from NoP3DDebObjet no longer match the
 * building's own vertices. ObjectAdded and ObjectDeleted mark the building modified before they
 * call the listeners.
 */
#include "shading/building/building_object.h"

#include "util/files/dos_str.h"

#include "shading/elementary/elem_object.h"
#include "shading/lists/tag_shd_obj_list.h"
#include "util/tags/tag_list.h"

namespace tarvik {

TShdBuildingObject::TShdBuildingObject(TObjPV* aParentObj)
    : TShdObject(aParentObj), ListeObjetsElem(std::make_unique<TShdObjectList>(10, this)) {
  ObjPVType = pvShdBuilding;
  Comment = ObjName();
  NElements = 0;
}

// Frees the parts while the building is still whole: left to member destruction, the list would go
// after the two listener vectors, which are declared below it.
TShdBuildingObject::~TShdBuildingObject() { ListeObjetsElem.reset(); }

TShdObject& TShdBuildingObject::AddElem(std::unique_ptr<TShdObject> obj) {
  obj->SetParentObj(this);
  // 0 means no number yet: the part then gets the next one, 8 when the last created was 7. Any
  // other number is kept.
  if (obj->NoObjCreated == 0) obj->NoObjCreated = ListeObjetsElem->GetLastCreated() + 1;
  TShdObject* added = obj.get();
  ListeObjetsElem->Add(std::move(obj));
  // Rebuilt before the listeners run, so that they find the part's vertices already in the
  // building.
  ConstruitObjet3D();
  ObjectAdded(*added);
  return *added;
}

// Sums the vertex counts of the parts before NoObjet. With parts of 8 and 6 vertices, part 2
// starts at 9, and number 3, one past the last part, gives 15: the end IsPInObjet needs for the
// last part.
int TShdBuildingObject::NoP3DDebObjet(int NoObjet) const {
  if (NoObjet <= 1 || NoObjet > ListeObjetsElem->Count() + 1) return 1;
  int first = 1;
  for (int k = 1; k < NoObjet; ++k) first += ListeObjetsElem->ShdObject(k)->NVertices();
  return first;
}

// The range is half-open. A part number outside the list gives an empty range, so the answer is
// false.
bool TShdBuildingObject::IsPInObjet(int aNoP, int aNoObjet) const {
  return NoP3DDebObjet(aNoObjet) <= aNoP && aNoP < NoP3DDebObjet(aNoObjet + 1);
}

void TShdBuildingObject::ObjectAdded(TShdObject& AObj) {
  SetModifBit(kModifModified);
  // A copy is walked, so that a listener may add or remove listeners during the call without
  // breaking the loop.
  const auto listeners = OnObjectAdded;
  for (const auto& l : listeners) {
    if (l) l(AObj);
  }
}

void TShdBuildingObject::ObjectDeleted(TShdObject& AObj) {
  SetModifBit(kModifModified);
  const auto listeners = OnObjectDeleted;
  for (const auto& l : listeners) {
    if (l) l(AObj);
  }
}

TShdObjArray TShdBuildingObject::ThinObjects() const {
  TShdObjArray out;
  for (const auto& o : ListeObjetsElem->Items()) {
    const auto* e = dynamic_cast<const TShdElemObject*>(o.get());
    if (e && e->HasThinObject()) out.push_back(o.get());
  }
  return out;
}

// Counts the parts that are thin now, where ThinObjects gathers those that can be.
int TShdBuildingObject::GetThinObjects() const {
  int n = 0;
  for (const auto& o : ListeObjetsElem->Items()) {
    const auto* e = dynamic_cast<const TShdElemObject*>(o.get());
    if (e && e->GetThinObject()) ++n;
  }
  return n;
}

void TShdBuildingObject::SetThinObjects(bool aValue) {
  for (const auto& o : ListeObjetsElem->Items()) {
    if (auto* e = dynamic_cast<TShdElemObject*>(o.get())) e->SetThinObject(aValue);
  }
}

void TShdBuildingObject::CopyInst(const TObjPV& source) {
  const auto* src = dynamic_cast<const TShdBuildingObject*>(&source);
  if (!src || src == this) return;
  TShdObject::CopyInst(source);
  if (!src->ListeObjetsElem) return;
  // Replacing the list does not by itself make the building modified.
  const bool wasModified = GetModified();
  ListeObjetsElem = std::make_unique<TShdObjectList>(src->ListeObjetsElem->Count(), this);
  if (!wasModified) RAZModifBit(kModifModified);
  for (const auto& part : src->ListeObjetsElem->Items()) {
    std::unique_ptr<TObjPV> made;
    // A part that cannot be created, or is no shading object, is left out: the copy may then hold
    // fewer parts than the source.
    if (!part || !CreateObjPVOfType(part->ObjPVType, made).HasNoFatalError()) continue;
    auto* shd = dynamic_cast<TShdObject*>(made.get());
    if (!shd) continue;
    made.release();
    std::unique_ptr<TShdObject> copy(shd);
    copy->CopyInst(*part);
    copy->SetParentObj(this);
    ListeObjetsElem->Add(std::move(copy));
  }
  ConstruitObjet3D();
}

uint32_t TShdBuildingObject::IsEqual(const TObjPV& ref, uint32_t calculMask, bool compareComment) const {
  const auto* r = dynamic_cast<const TShdBuildingObject*>(&ref);
  if (!r) return 1;
  uint32_t res = TShdObject::IsEqual(ref, calculMask, compareComment);
  if (ListeObjetsElem->Count() != r->ListeObjetsElem->Count()) res |= 1u << 8;
  if (ListeObjetsElem->IsEqual(r->ListeObjetsElem.get()) != 0) res |= 1u << 9;
  return res;
}

void TShdBuildingObject::SetTagList(int options) {
  TShdObject::SetTagList(options);
  TagList->AddNew<TTagShdObjList>("ListeObjetsElem", ListeObjetsElem.get(), TagList->NSPIndent, 1 << 12, this);
}

tErrorRec TShdBuildingObject::Read(TDOSStr& stream) {
  // Emptied first, so that the parts read do not join the old ones.
  ListeObjetsElem->ClearAll();
  tErrorRec rec = TShdObject::Read(stream);
  ListeObjetsElem->SetLastCreated();
  ConstruitObjet3D();
  return rec;
}

tErrorRec TShdBuildingObject::ReadLegacyBody(TDOSStr& stream) {
  tErrorRec rec = TShdObject::ReadLegacyBody(stream);
  if (rec.HasFatalError()) return rec;
  const int16_t n = stream.ReadInt();
  // A zero or negative count reads no part, and the end of the stream stops the loop even if the
  // count is not reached.
  for (int k = 0; k < n && stream.IOError == 0 && stream.Position() < stream.Size(); ++k) {
    tErrorRec part;
    // A part of an unknown kind, or one read in error, ends the building: what follows cannot be found again.
    if (!ListeObjetsElem->ReadCopy(stream, part) || part.HasFatalError()) return part.HasFatalError() ? part : rec;
  }
  if (stream.IOError != 0) rec.SetError(efIOF_ReadError, {}, stream.NomFich, std::to_string(stream.NoLigne));
  return rec;
}

void TShdBuildingObject::ConstruitObjet3D() {
  TShdObject::ConstruitObjet3D();
  // Every part builds itself and its scene vertices (through the building's placement); the building takes them
  // back into its own frame, so that its own vertices and faces are those of its parts.
  for (const auto& part : ListeObjetsElem->Items()) {
    if (!part) continue;
    // A mesh part keeps its stored geometry; a parametric part builds it again.
    if (((part->Calcul >> kShdOwnGeometryBit) & 1u) == 0) part->ConstruitObjet3D();
    part->SetAbsoluteVertices();
    // Taken before the part's vertices are appended, as the shift for its face indices: with 8
    // vertices already gathered, index 3 becomes 11.
    const int first = NVertices();
    for (const TVector3f& v : part->VerticesAbsolute()) AddVertex(AbsoluteToLocal(v), true);
    for (const auto& f : part->Faces()) {
      TFace face(*f);
      for (int32_t& i : face.Indices) i += first;
      // The part's tessellation still uses the part's own vertex numbers, so the copied face drops
      // it.
      face.IndicesTessellated.clear();
      face.Tessellated = false;
      AddFace(face, -2, -2, true);
    }
  }
  SetAbsoluteVertices();
}

bool TShdBuildingObject::Altitude(double X, double Y, double& Alt) const {
  bool found = false;
  for (const auto& part : ListeObjetsElem->Items()) {
    // Each part is asked, without stopping at the first hit, and the same Alt passes from one to
    // the next.
    if (part && part->Altitude(X, Y, Alt)) found = true;
  }
  return found;
}

void TShdBuildingObject::CalculateAreas(int aNoOrient) {
  TShdObject::CalculateAreas(aNoOrient);
  for (const auto& part : ListeObjetsElem->Items()) {
    if (part) part->CalculateAreas(0);
  }
}

uint32_t TShdBuildingObject::Color(int opt, int noObjet, int noElement) const {
  if (noObjet <= 0) return TShdObject::Color(opt, 0, 0);
  // A number beyond the last part gives null, and the building's own colour is used instead.
  const TShdObject* part = ObjetElem(noObjet);
  return part != nullptr ? part->Color(opt, 0, noElement) : TShdObject::Color(opt, 0, 0);
}

TAABB TShdBuildingObject::GetAABBAbsolute() const {
  const TAABB box = TShdObject::GetAABBAbsolute();
  // A minimum above the maximum marks a box that no vertex has filled.
  if (box.Min.x <= box.Max.x) return box;
  const TVector3f o{float(DOrigine.X), float(DOrigine.Y), float(DOrigine.Z)};
  return {o, o};
}

}  // namespace tarvik
