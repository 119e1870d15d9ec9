// The construction of one PV table: its outer rectangle (frame included) and active rectangle in the table's own
// frame, turned so that the upper edge lies behind and above the lower one, then placed in the scene.
#include <cmath>

#include "geometry/vertex_arrays.h"
#include "util/files/dos_str.h"
#include "shading/objects/shd_field.h"

namespace tarvik {

bool TShdTableField::HasFrame() const {
  for (double c : Cadre)
    if (c > 1e-9) return true;
  return false;
}

void TShdTableField::SetOrigine2D() {
  const double lt = Cadre[0] + LongShed + Cadre[2], wt = Cadre[1] + LargShed + Cadre[3];
  switch (TypeOrigine) {
    case 1: XOPtsOmbre = 0, YOPtsOmbre = 0; break;
    case 2: XOPtsOmbre = -lt / 2, YOPtsOmbre = 0; break;
    case 3: XOPtsOmbre = -lt, YOPtsOmbre = 0; break;
    case 4: XOPtsOmbre = 0, YOPtsOmbre = -wt; break;
    case 5: XOPtsOmbre = -lt / 2, YOPtsOmbre = -wt; break;
    case 6: XOPtsOmbre = -lt, YOPtsOmbre = -wt; break;
    case 7: XOPtsOmbre = -lt / 2, YOPtsOmbre = -wt / 2; break;
    default: break;
  }
}

TVector3f TShdTableField::GetTableCoord(int noTable, int noPoint, bool revert) const {
  const long i = 8L * (noTable - 1) + noPoint - 1;
  if (noTable < 1 || noPoint < 1 || noPoint > 8 || i >= long(VerticesAbsolute().size())) return {};
  TVector3f v = VerticesAbsolute()[size_t(i)];
  if (revert) v.x = -v.x, v.y = -v.y;
  return v;
}

void TShdTableField::AddFramedTableVertices() {
  SetOrigine2D();
  const double x0 = XOPtsOmbre, y0 = YOPtsOmbre;
  const double lt = Cadre[0] + LongShed + Cadre[2], wt = Cadre[1] + LargShed + Cadre[3];
  const double xa = x0 + Cadre[0], ya = y0 + Cadre[1];
  const double pts[8][2] = {{x0, y0}, {x0 + lt, y0}, {x0 + lt, y0 + wt}, {x0, y0 + wt},
                            {xa, ya}, {xa + LongShed, ya}, {xa + LongShed, ya + LargShed}, {xa, ya + LargShed}};
  for (const auto& p : pts) AddVertex(p[0], p[1], 0.0, true);
  VerticesRotateAroundZ(3.14159265358979);
  VerticesRotateAroundX(DInclin);
  if (std::fabs(BaseSlope) > 1e-9) VerticesRotateAroundY(BaseSlope);
}

namespace table_field_detail {

tErrorRec SetTableSize(double& size, double value, double tol, const char* name) {
  tErrorRec e;
  if (std::isfinite(value) && std::fabs(size - value) >= tol) {
    size = value;
    e.SetError(eiBTM_ParameterWasSet, {}, name);
  } else {
    e.SetError(ewBTM_ParameterUnchanged, {}, name);
  }
  return e;
}

}  // namespace table_field_detail

tErrorRec TShdTableField::SetSensitiveLength(double length, int /*noTable*/, double tol) {
  return table_field_detail::SetTableSize(LongShed, length, tol, "Length");
}

tErrorRec TShdTableField::SetSensitiveHeight(double height, int /*noTable*/, double tol) {
  return table_field_detail::SetTableSize(LargShed, height, tol, "Width");
}

int TShdTableField::NModInField() const { return GetNModInHeight(1, 0.03) * GetNModInLength(1, 0.03); }

void TShdTableField::ConstruitObjet3D() {
  TShdField::ConstruitObjet3D();
  if (ObjPVType != pvShdArrayTable) return;
  NElements = 2;
  NPElemRes = 10;
  AddFramedTableVertices();
  TFace pv = NewFace(this, {4, 5, 6, 7});
  pv.IsPV = true;
  pv.ParentSubObjNb = 1;
  pv.FrameFaceIndex = -1;
  AddFace(pv);
  if (HasFrame()) {
    TFace frame = NewFaceOfKind(TFaceKind::fkFrame, this, {0, 1, 2, 3});
    frame.ParentSubObjNb = 1;
    frame.FrameFaceIndex = -1;
    AddFace(frame, 0, 5263440);
    Faces()[0]->FrameFaceIndex = 1;
  }
  SetAbsoluteVertices();
}

tErrorRec TShdTableField::ReadLegacyBody(TDOSStr& stream) {
  tErrorRec rec = TShdObject::ReadLegacyBody(stream);
  if (rec.GetSeverity() >= esSerious || !GetVersion().IsNewerThanOrEqualTo(6, 3, 3)) return rec;
  double r[7] = {};
  stream.ReadReals(r, 7);
  LongShed = r[0], LargShed = r[1];
  Cadre = {r[2], r[3], r[4], r[5]};
  BaseSlope = r[6];
  TypeOrigine = stream.ReadByte();
  if (stream.IOError != 0) rec.SetError(efIOF_ReadError, {}, stream.NomFich, std::to_string(stream.NoLigne));
  return rec;
}

}  // namespace tarvik
