#include "shading/objects/shd_field.h"

#include <cmath>
#include <string>

#include "util/tags/tag_list.h"
#include "util/tags/tags_real.h"

namespace tarvik {

namespace shd_field_detail {
double EdgeLength(const TShdField& f, bool last) {
  const PFace face = f.FirstPVFace();
  if (!face || face->NVertices() < 2) return 0.0;
  const TVector3f v0 = face->GetVertex(0);
  const TVector3f v = face->GetVertex(last ? face->NVertices() - 1 : 1);
  return VectorLength3f(v - v0);
}
}  // namespace shd_field_detail

double TShdField::SensitiveLength() const { return shd_field_detail::EdgeLength(*this, false); }
double TShdField::SensitiveHeight() const { return shd_field_detail::EdgeLength(*this, true); }

double TShdField::SurfActive() const {
  double a = 0.0;
  for (const auto& f : Faces()) {
    if (f->IsPV) a += f->Area;
  }
  return a;
}

std::string TShdMask::DisplayStr() const {
  auto num = [](int32_t v, int width) {
    std::string t = std::to_string(v);
    return t.size() < size_t(width) ? std::string(size_t(width) - t.size(), ' ') + t : t;
  };
  const char* side = (AzimuthMask & 1) ? ", East" : ((AzimuthMask & 2) ? ", West" : ", No shade");
  return "NoTable ref =" + num(NoTable, 3) + "MaskNoObjCreated =" + num(MaskNoObj, 4) + "MaskNoTable =" +
         num(MaskNoTable, 3) + side;
}

void TShdField::InsertObjShdSignif(int aNoSsChamp, int aNoObjShd, int aNoSsObjShd, int aAzimShd) {
  for (TShdMask& m : Masks)
    if (m.NoTable == aNoSsChamp && m.MaskNoObj == aNoObjShd && m.MaskNoTable == aNoSsObjShd) {
      m.AzimuthMask |= aAzimShd;
      return;
    }
  Masks.push_back(TShdMask{aNoSsChamp, aNoObjShd, aNoSsObjShd, aAzimShd});
}

double TShdField::GetNTablesInPartitionX() const {
  return std::fabs(DXStrMod) <= 1e-9 ? 0.0 : std::fabs(SensitiveLength() / DXStrMod);
}

double TShdField::GetNTablesInPartitionY() const {
  return std::fabs(DYStrMod) <= 1e-9 ? 0.0 : std::fabs(SensitiveHeight() / DYStrMod);
}

void TShdTableField::CopyInst(const TObjPV& source) {
  TShdField::CopyInst(source);
  if (const auto* src = dynamic_cast<const TShdTableField*>(&source); src && src != this) {
    TypeOrigine = src->TypeOrigine;
    Cadre = src->Cadre;
    LongShed = src->LongShed;
    LargShed = src->LargShed;
    BaseSlope = src->BaseSlope;
  }
}

uint32_t TShdTableField::IsEqual(const TObjPV& ref, uint32_t calculMask, bool compareComment) const {
  const auto* r = dynamic_cast<const TShdTableField*>(&ref);
  if (!r) return 1;
  uint32_t res = TShdField::IsEqual(ref, calculMask, compareComment);
  bool differ = TypeOrigine != r->TypeOrigine || std::fabs(LongShed - r->LongShed) > 0.001 ||
                std::fabs(LargShed - r->LargShed) > 0.001 || std::fabs(BaseSlope - r->BaseSlope) > 0.001745329;
  for (size_t k = 0; k < Cadre.size(); ++k) differ = differ || std::fabs(Cadre[k] - r->Cadre[k]) > 0.001;
  if (differ) res |= 1u << 8;
  return res;
}

void TShdTableField::SetTagList(int options) {
  TShdField::SetTagList(options);
  const int32_t ind = TagList->NSPIndent;
  TagList->AddNew<TTagByte>("TypeOrigine", &TypeOrigine, ind);
  TagList->AddNew<TTagRealArray>("Cadre", Cadre.data(), ind, 0, 4, 3);
  TagList->AddNew<TTagReal>("LongShed", &LongShed, ind, 0, 3);
  TagList->AddNew<TTagReal>("LargShed", &LargShed, ind, 0, 3);
  TagList->AddNew<TTagReal>("BaseSlope", &BaseSlope, ind, kTagRealAngle, 2);
}

}  // namespace tarvik
