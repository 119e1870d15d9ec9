#include "shading/objects/shd_field.h"

#include <cmath>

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

double TShdField::GetNTablesInPartitionX() const {
  return std::fabs(DXStrMod) <= 1e-9 ? 0.0 : std::fabs(SensitiveLength() / DXStrMod);
}

double TShdField::GetNTablesInPartitionY() const {
  return std::fabs(DYStrMod) <= 1e-9 ? 0.0 : std::fabs(SensitiveHeight() / DYStrMod);
}

}  // namespace tarvik
