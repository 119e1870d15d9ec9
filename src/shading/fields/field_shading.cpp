// What a PV field does for one sun position once every object of its scene is projected: its PV faces shaded by the
// faces of the objects (its own other tables included), the module strings counted by the stripes rule, and the
// area sums by orientation.
#include <cmath>

#include "base/environment/params.h"
#include "shading/objects/shd_field.h"
#include "util/tags/tag_elem.h"
#include "util/tags/tag_list.h"
#include "util/tags/tags_enum.h"
#include "util/tags/tags_real.h"
#include "util/tags/tags_string.h"

namespace tarvik {

namespace field_shading_detail {

// Whether an object can shade the field at all: it casts shadows, its projected box meets the field's and some of
// it lies nearer the sun than the field's farthest point.
bool CastsOnField(const TShdField& field, const TShdObject& o) {
  return o.IsCastingShadows() && ProjectedBoxesMeet(field.AABBProj2D(), o.AABBProj2D()) &&
         o.AABBProj().Max.z > field.AABBProj().Min.z;
}

// One PV face of the field shaded by face i of o: a face never shades itself, nor a PV face its own frame.
void ShadeFaceByFaceOf(const TShdField& field, TFace& f, const TShdObject& o, size_t i) {
  const TFace& g = *o.Faces()[i];
  if (&g == &f || (&o == &field && int(i) == f.FrameFaceIndex) || !g.ProjectShadows) return;
  f.ShadeWith(g);
}

void ShadeFieldBy(TShdField& field, const TShdObject& o) {
  if (!CastsOnField(field, o)) return;
  for (const auto& f : field.Faces()) {
    if (!f->IsPV || f->IsBehind) continue;
    for (size_t i = 0; i < o.Faces().size(); ++i) ShadeFaceByFaceOf(field, *f, o, i);
  }
}

}  // namespace field_shading_detail

bool TShdField::IsActiveField() const {
  const TShdSceneContext* scene = SceneContext();
  if (scene && !scene->UsesPartialShadingsFactor()) return true;
  return IsPartialField();
}

// Every PV face, shaded or not: its 3D shades made anew (the strings' outlines of the former sun position go with
// them), its strings counted, and what the 3D view draws triangulated.
void TShdField::FinishPVFaces() {
  for (const auto& f : Faces()) {
    if (!f->IsPV) continue;
    f->Generate3DShades();
    ApplyPartitionStripesModel(*f);
    f->TessellateShades();
  }
}

void TShdField::CalculateShading(const std::vector<std::unique_ptr<TShdObject>>& objects) {
  if (NFaces() > 0 && IsActiveField()) {
    for (const auto& o : objects) {
      if (!o) continue;
      field_shading_detail::ShadeFieldBy(*this, *o);
      for (int k = 0; k < o->NElementObjects(); ++k)
        if (const TShdObject* e = o->ElementObject(k)) field_shading_detail::ShadeFieldBy(*this, *e);
    }
  }
  FinishPVFaces();
}

void TShdField::CalculateShading(const TShadowIndex& index) {
  using namespace field_shading_detail;
  if (NFaces() > 0 && IsActiveField()) {
    std::vector<int32_t> found;
    const TShdObject* last = nullptr;
    bool casts = false;
    for (const auto& f : Faces()) {
      if (!f->IsPV || f->IsBehind) continue;
      index.Query(f->Sun->AABBProj2D, found);
      // A face's shades are the union of the overlaps taken in the order of the objects and their faces, as
      // the plain form takes them: the index gives its entries in that order.
      for (const int32_t k : found) {
        const TShadowIndex::TEntry& e = index.Entries()[size_t(k)];
        if (e.Owner != last) {
          last = e.Owner;
          casts = CastsOnField(*this, *e.Owner);
        }
        if (casts) ShadeFaceByFaceOf(*this, *f, *e.Owner, size_t(e.FaceIndex));
      }
    }
  }
  FinishPVFaces();
}

void TShdField::ShadedStringFlags(std::vector<bool>& aFlags, tFOCalcul aFOCalcul, const TFace& aFace) const {
  aFlags.assign(aFace.StringPolygons.size(), false);
  for (size_t i = 0; i < aFlags.size(); ++i) aFlags[i] = aFace.IsPartitionShaded(aFOCalcul, int(i));
}

void TShdField::ApplyPartitionModel(TFace& face) const {
  face.ClearPartitionAreas();
  if (face.IsBehind) {
    face.PVModulesShadedArea = face.PVModulesThinShadedArea = face.Area;
    return;
  }
  std::vector<bool> flags;
  for (tFOCalcul kind : {foModules, foThinObject}) {
    ShadedStringFlags(flags, kind, face);
    face.AddShadedPartitions(kind, flags);
  }
}

void TShdField::ApplyPartitionModelOld(TFace& face) const {
  face.ClearPartitionAreas();
  face.FlagTouchedPartitions();
}

void TShdField::ApplyPartitionStripesModel(TFace& face) const {
  face.ClearPartitionAreas();
  if (face.IsBehind) {
    face.PVModulesShadedArea = face.PVModulesThinShadedArea = face.Area;
    return;
  }
  const bool d = GetPartitionDirection();
  double l = d ? DXStrMod : DYStrMod;
  // Strings taken in groups (far more strings than a face holds partitions) have their stripes at the group's
  // edges.
  const double asked = std::nearbyint(d ? GetNTablesInPartitionX() : GetNTablesInPartitionY());
  const int32_t made = d ? face.NbStringColumns : face.NbStringRows;
  if (made > 0 && asked > made) l *= asked / made;
  // A string of no size has no stripes: any shade on it costs the whole string. The program's table may widen or
  // narrow the stripe against the bottom cell row (in percent).
  // The stripe is the bottom cell row of the array's modules once the scene knows it, else a common 156 mm cell.
  const TShdSceneContext* ctx = SceneContext();
  const double sceneCell = ctx != nullptr ? ctx->SceneBottomCellWidth() : 0.0;
  const double cell = sceneCell > 1e-9 ? sceneCell : BottomCellWidth;
  const double b = l > 1e-9 ? cell / l * GlobalParams().GetVal(pi_ShdBottomCell3D, 100.0) / 100.0 : 0.0;
  if (face.StringPolygons.empty()) return;
  std::vector<double> fr;
  for (tFOCalcul kind : {foModules, foThinObject}) {
    face.PartitionStripeShadings(kind, b, d ? 1 : 0, fr);
    face.AddPartitionFractions(kind, fr);
  }
}

void TShdField::CalculateAreas(int noOrient) {
  const bool active = IsActiveField() && (noOrient == 0 || GetNoOrientShd() == noOrient);
  FPVArea = FPVShadedArea = FPVModulesShadedArea = FPVModulesThinShadedArea = 0.0;
  for (const auto& f : Faces()) {
    if (!f->IsPV || !active) continue;
    FPVArea += f->Area;
    f->CalculateShadedArea();
    FPVShadedArea += f->ShadedArea;
    if (DefModules == foModules) {
      FPVModulesShadedArea += f->PVModulesShadedArea;
      FPVModulesThinShadedArea += f->PVModulesThinShadedArea;
    } else {
      // Without strings the module shading is the linear one: a field never counts less than its shaded area.
      FPVModulesShadedArea += f->ShadedArea;
      FPVModulesThinShadedArea += f->ShadedArea;
    }
  }
  TShdObject::CalculateAreas(noOrient);
}

void TShdField::SetTagList(int options) {
  // Calcul bit 6 carries the shading by module strings in the stored flags.
  if (!(options & 1)) {
    if (DefModules == foModules) Calcul |= 1u << kShdFieldModulesBit;
    else Calcul &= ~(1u << kShdFieldModulesBit);
  }
  TShdObject::SetTagList(options);
  const int32_t ind = TagList->NSPIndent;
  TagList->AddNew<TTagSmallInt>("NElemChamps", &NTablesInArray, ind);
  TagList->AddNew<TTagInteger>("NoOrient", &fNoOrient, ind, kTagOptWriteZero);
  // A polygonal field always lays its modules on a grid of the module's size: it needs the module to read back.
  if ((options & 1) || IsDefByModules() || ObjPVType == pvShdArrayPoly) {
    TagList->AddNew<TTagString>("PanneauPVName", &PVModSizeStr, ind);
    TagList->AddNew<TTagReal>("ModSpacingX", &ModSpacingX, ind, kTagOptWriteZero, 3);
    TagList->AddNew<TTagReal>("ModSpacingY", &ModSpacingY, ind, kTagOptWriteZero, 3);
    TagList->AddNew<TTagSmallInt>("NModInHeight", &NModInHeight, ind);
    // "NModInWidth" holds the count along the length.
    TagList->AddNew<TTagSmallInt>("NModInWidth", &NModInLength, ind);
    if ((options & 1) || ModuleOrient != moUndef)
      TagList->AddNew<TTagEnum>("ModuleOrient", &ModuleOrient, ind, kTagOptEnumWithPrefix);
  }
  if ((options & 1) || DefModules == foModules) {
    TagList->AddNew<TTagReal>("DXModule", &DXStrMod, ind, 0, 3);
    TagList->AddNew<TTagReal>("DYModule", &DYStrMod, ind, 0, 3);
  }
}

void TShdField::CopyInst(const TObjPV& source) {
  TShdObject::CopyInst(source);
  const auto* src = dynamic_cast<const TShdField*>(&source);
  if (!src || src == this) return;
  NTablesInArray = src->NTablesInArray;
  // A scene's copy keeps the state "masks up to date" of its source, which lets the shading skip every object no
  // mask names: without the masks the copy would see its fields shaded by nothing.
  Masks = src->Masks;
  DefModules = src->DefModules;
  DXStrMod = src->DXStrMod;
  DYStrMod = src->DYStrMod;
  XOPtsOmbre = src->XOPtsOmbre;
  YOPtsOmbre = src->YOPtsOmbre;
  // The stripes' bottom cell row is a module figure of the field like its spacings.
  BottomCellWidth = src->BottomCellWidth;
  fNoOrient = src->fNoOrient;
  CustomColor = src->CustomColor;
  ModSpacingX = src->ModSpacingX;
  ModSpacingY = src->ModSpacingY;
  ModuleOrient = src->ModuleOrient;
  PVModSizeStr = src->PVModSizeStr;
  // The identified module stays with the source: it belongs to the source's array, which a copy made for another
  // variant or thread may outlive; the copy identifies its own in its scene.
  NModInLength = src->NModInLength;
  NModInHeight = src->NModInHeight;
  FPVArea = src->FPVArea;
  FPVShadedArea = src->FPVShadedArea;
  FPVModulesShadedArea = src->FPVModulesShadedArea;
  FPVModulesThinShadedArea = src->FPVModulesThinShadedArea;
}

}  // namespace tarvik
