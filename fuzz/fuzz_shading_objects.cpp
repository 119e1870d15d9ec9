// Shading objects of the near-shading scene in their stored form: read, written back and read again, then projected
// for a few sun positions, with their faces triangulated, measured and shaded by one another, as a scene does with
// an object it has just loaded, and its first faces made into objects and PV fields as the 3D editor does. The class follows the stored kind (plain, elementary, extruded, generic mesh, building, PV fields, tracker rows), tagged or in the older untagged form; a
// generic mesh also has its coplanar faces joined and its shape recognised, as the 3D imports do. The first byte
// chooses the sun positions, the rest is the stored object.
#include <cmath>
#include <memory>
#include <string_view>

#include "harness_common.h"
#include "shading/building/building_object.h"
#include "shading/elementary/elem_object.h"
#include "shading/elementary/extruded_polygon.h"
#include "shading/faceted/face_to_field.h"
#include "shading/faceted/generic_object.h"
#include "shading/fields/dome_field.h"
#include "shading/fields/poly_field.h"
#include "shading/fields/rect_field.h"
#include "shading/fields/shed_field.h"
#include "shading/fields/tracker_field.h"
#include "shading/lists/shd_object_list.h"
#include "shading/objects/shade_pass.h"
#include "shading/objects/shd_object.h"
#include "util/files/dos_str.h"

using namespace tarvik;

namespace {

std::unique_ptr<TShdObject> NewOfStoredKind(std::string_view text) {
  const std::string_view head = text.substr(0, text.find('\n'));
  if (head.find("pvShdElemObject") != std::string_view::npos) return std::make_unique<TShdElemObject>();
  if (head.find("pvShdExtrudedPolygon") != std::string_view::npos) return std::make_unique<TShdExtrudedPolygon>();
  if (head.find("pvShdGenObject") != std::string_view::npos) return std::make_unique<TShdGenericObject>();
  if (head.find("pvShdBuilding") != std::string_view::npos) return std::make_unique<TShdBuildingObject>();
  if (head.find("pvShdArrayRect") != std::string_view::npos) return std::make_unique<TShdRectField>();
  if (head.find("pvShdArrayPoly") != std::string_view::npos) return std::make_unique<TShdPolyField>();
  if (head.find("pvShdArrayDome") != std::string_view::npos) return std::make_unique<TShdDomeField>();
  if (head.find("pvShdArrayTracking") != std::string_view::npos) return std::make_unique<TShdTrackerField>();
  if (head.find("pvShdArrayShed") != std::string_view::npos) return std::make_unique<TShdShedField>();
  return std::make_unique<TShdObject>();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const std::string_view text = fuzz::AsText(data + 1, size - 1);
  auto in = TDOSStr::FromString(std::string(text), dosRead);
  auto obj = NewOfStoredKind(text);
  if (obj->Read(*in).HasFatalError()) return 0;
  // Written back and read again, as a save after loading.
  auto out = TDOSStr::FromString("", dosCreate);
  obj->Write(*out);
  const std::string written = out->TakeText();
  auto again = TDOSStr::FromString(written, dosRead);
  auto copy = NewOfStoredKind(written);
  copy->Read(*again);
  copy->IsEqual(*obj);
  const double phi = (data[0] & 15) * 0.4 - 3.0, theta = ((data[0] >> 4) & 7) * 0.2;
  obj->CalculateProjection(phi, theta);
  double alt = -1e300;
  obj->Altitude(0.5, 0.5, alt);
  obj->CalculateGroundProjection();
  for (const auto& f : obj->Faces()) {
    f->GetTriangles();
    f->IsRectangle();
    if (obj->NFaces() <= 16) ShadeFaceWithObject(*f, *obj);
    f->GetLinearShadingFactor();
    f->IsPV = true;
    f->Generate3DShades();
  }
  TShdObjectList made;
  const tOrientDefinition def = (data[0] & 128) ? odLongestEdge : odBestAzimuth;
  for (int i = 0; i < obj->NFaces() && i < 8; ++i) {
    const TFace& f = *obj->Faces()[size_t(i)];
    TransformToObject(f, made, "", tObjectSource::osNone);
    TransformToPVObject(f, made, def, (data[0] & 64) != 0, "", false, nullptr, false, tObjectSource::osPVCollada);
  }
  // A tracker row turned as the scene turns it, and what backtracking asks of it.
  if (auto* t = dynamic_cast<TShdTrackerField*>(obj.get())) {
    t->SetPlanSuiv(phi, theta);
    t->RAZOrientation();
    t->GetPitchForBT();
    t->GetGCRForBT();
    t->GetInverseGCRForBT();
    t->SetPlanChamp(1);
    t->CheckObjShading(1, 2, t);
    t->EnsureAxisAzimut_BTW_PiSur2();
    if (auto one = t->CreateTrackerFromArray(nullptr, 1, (data[0] & 1) != 0)) one->GetTableWidthForBT();
  }
  if (auto* g = dynamic_cast<TShdGenericObject*>(obj.get()); g && g->NFaces() <= 2000) {
    g->MergeAdjacentAndCoplanarFaces();
    std::vector<std::unique_ptr<TShdObject>> recognised;
    g->Identify(recognised);
  }
  return 0;
}
