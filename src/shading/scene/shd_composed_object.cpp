#include "shading/scene/shd_composed_object.h"

#include <cmath>

#include "project/orientation/coll_plane.h"
#include "shading/fields/tracker_field.h"
#include "shading/lists/tag_shd_obj_list.h"
#include "util/files/dos_str.h"
#include "util/tags/tag_list.h"
#include "util/tags/tags_error_list.h"

namespace tarvik {

TShdComposedObject::TShdComposedObject(TObjPV* aParentObj) : TObjPV(pvShdObjects, aParentObj) {}

TShdComposedObject::~TShdComposedObject() { ObjectsList.ClearAll(); }

void TShdComposedObject::SetTagList(int options) {
  TObjPV::SetTagList(options);
  TagList->AddNew<TTagShdObjList>("ListeObjets", &ObjectsList, TagList->NSPIndent, kTagOptBlankLineBefore, this);
}

void TShdComposedObject::MoveTrackerAxesIntoFields() {
  for (const auto& o : ObjectsList.Items()) {
    auto* t = dynamic_cast<TShdTrackerField*>(o.get());
    if (t == nullptr || !t->PlanSuiv) continue;
    t->DAzimut += t->PlanSuiv->AzimAxe;
    t->PlanSuiv->AzimAxe = 0.0;
  }
}

tErrorRec TShdComposedObject::ReadBody(TDOSStr& stream) {
  ObjectsList.ClearAll();
  SetTagList(1);
  tErrorRec e = TagList->ReadTagList(stream);
  MoveTrackerAxesIntoFields();
  return e;
}

tErrorRec TShdComposedObject::ReadLegacyBody(TDOSStr& stream) {
  ObjectsList.ClearAll();
  tErrorRec rec;
  // The stored flags count the objects; a damaged count cannot make the reading run past the stream.
  const int64_t expected = int64_t(Calcul);
  do {
    tErrorRec one;
    TShdObject* o = ObjectsList.ReadCopy(stream, one);
    if (o != nullptr) o->SetParentObj(this);
    if (stream.IOError != 0) {
      rec.SetError(efIOF_ReadError, {}, stream.NomFich, std::to_string(stream.NoLigne));
      break;
    }
    if (o == nullptr) {
      rec = one;
      break;
    }
  } while (ObjectsList.Count() < expected && !stream.EndFile());
  MoveTrackerAxesIntoFields();
  return rec;
}

int TShdComposedObject::Write(TDOSStr& stream) {
  Calcul = uint32_t(ObjectsList.Count());
  return TObjPV::Write(stream);
}

void TShdComposedObject::CopyInst(const TObjPV& source) {
  const auto* src = dynamic_cast<const TShdComposedObject*>(&source);
  if (src == nullptr || src == this) return;
  TObjPV::CopyInst(source);
  // The list copy takes the source list's parent and hands it to the objects (none for a set of its own, so a
  // parent given the list before would be lost): the copied objects take this set as parent, as those it reads do,
  // so that they reach the scene through it.
  ObjectsList.CopyInst(&src->ObjectsList);
  for (const auto& o : ObjectsList.Items()) o->SetParentObj(this);
}

}  // namespace tarvik
