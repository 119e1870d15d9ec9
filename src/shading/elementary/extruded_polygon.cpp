#include "shading/elementary/extruded_polygon.h"

#include <cmath>

#include "geometry/tags_geometry.h"
#include "project/modulelayout/ml_table.h"
#include "util/files/dos_str.h"
#include "util/tags/tag_list.h"
#include "util/tags/tags_real.h"

namespace tarvik {

TShdExtrudedPolygon::TShdExtrudedPolygon(TObjPV* parent) : TShdObject(parent) {
  ObjPVType = pvShdExtrudedPolygon;
  Comment = ObjName();
}

void TShdExtrudedPolygon::ConstruitObjet3D() {
  TShdObject::ConstruitObjet3D();
  const int n = PolyPoints.Count();
  const auto& pts = PolyPoints.Points();
  bool finite = std::isfinite(Height);
  for (const auto& p : pts) finite = finite && std::isfinite(p.X) && std::isfinite(p.Y);
  if (n == 0 || !finite) {
    SetAbsoluteVertices();
    return;
  }
  for (const auto& p : pts) AddVertex(p.X, p.Y, 0.0, true);
  for (const auto& p : pts) AddVertex(p.X, p.Y, Height, true);
  for (int32_t i = 0; i + 1 < n; ++i) AddFace(TFaceKind::fkBasic, {i, i + 1, n + i + 1, n + i});
  AddFace(TFaceKind::fkBasic, {n - 1, 0, n, 2 * n - 1});
  std::vector<int32_t> bottom, top;
  for (int32_t i = 0; i < n; ++i) bottom.push_back(i), top.push_back(n + i);
  AddFace(TFaceKind::fkBasic, bottom);
  AddFace(TFaceKind::fkBasic, top);
  SetAbsoluteVertices();
  CalculateAreas(0);
}

void TShdExtrudedPolygon::CopyInst(const TObjPV& source) {
  TShdObject::CopyInst(source);
  if (const auto* src = dynamic_cast<const TShdExtrudedPolygon*>(&source)) {
    Height = src->Height;
    PolyPoints.Copy(src->PolyPoints);
  }
}

uint32_t TShdExtrudedPolygon::IsEqual(const TObjPV& ref, uint32_t calculMask, bool compareComment) const {
  const auto* r = dynamic_cast<const TShdExtrudedPolygon*>(&ref);
  if (!r) return 1;
  uint32_t res = TShdObject::IsEqual(ref, calculMask, compareComment);
  if (std::fabs(Height - r->Height) > 0.001) res |= 1u << 8;
  if (!PolyPoints.Equal(r->PolyPoints, 0.001)) res |= 1u << 9;
  return res;
}

void TShdExtrudedPolygon::SetTagList(int options) {
  TShdObject::SetTagList(options);
  TTagList& list = *TagList;
  const int32_t ind = list.NSPIndent;
  list.AddNew<TTagReal>("Height", &Height, ind, 0, 3, 4, 1.0);
  list.AddNew<TTagPoly2D>("PolyPoints", &PolyPoints, ind, 0, 3);
}

tErrorRec TShdExtrudedPolygon::Read(TDOSStr& stream) {
  PolyPoints.FreeAll();
  Height = 0.0;
  tErrorRec rec = TShdObject::Read(stream);
  ConstruitObjet3D();
  return rec;
}

tErrorRec TShdExtrudedPolygon::ReadLegacyBody(TDOSStr& stream) {
  tErrorRec rec = TShdObject::ReadLegacyBody(stream);
  if (rec.GetSeverity() >= esSerious) return rec;
  Height = stream.ReadReal();
  // Without them the older file's polygon came back with no height and no outline: nothing drawn, nothing shading.
  if (!std::isfinite(Height) || !ReadLegacyPoly2D(stream, PolyPoints))
    rec.SetError(efIOF_ReadError, {}, stream.NomFich, std::to_string(stream.NoLigne));
  return rec;
}

}  // namespace tarvik
