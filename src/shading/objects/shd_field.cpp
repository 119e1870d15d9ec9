#include "shading/objects/shd_field.h"

#include <cmath>
#include <string>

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

double TShdField::GetNTablesInPartitionX() const {
  return std::fabs(DXStrMod) <= 1e-9 ? 0.0 : std::fabs(SensitiveLength() / DXStrMod);
}

double TShdField::GetNTablesInPartitionY() const {
  return std::fabs(DYStrMod) <= 1e-9 ? 0.0 : std::fabs(SensitiveHeight() / DYStrMod);
}

}  // namespace tarvik
