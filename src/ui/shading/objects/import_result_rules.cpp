/*
 * Works out, from the objects an import has read and the unit scale chosen for them, what the
 * results window may offer and accept. No state is kept between calls: the unit table is a
 * constant built once, and the other functions return their answer or update the lists passed in.
 * The scene data feeds the size check, the materials feed the two tick lists, and the rows of a
 * field kind decide which limits are compared.
 */
#include "ui/shading/objects/import_result_rules.h"

#include <algorithm>
#include <cmath>

namespace tarvik::ui {

// The order matters: ImportUnitOfScale returns an index into this table and compares its first
// four lines differently from the last four.
const std::array<TImportUnit, 8>& ImportUnits() {
  static const std::array<TImportUnit, 8> units{{{"UnitText_Millimeters", uimm, 0.001},
                                                 {"UnitText_Centimeters", uicm, 0.01},
                                                 // not "UnitText_Meters", which holds the symbol "m"
                                                 {"UnitText_Metres", uim, 1.0},
                                                 {"UnitText_Kilometers", uikm, 1000.0},
                                                 {"UnitText_Inches", uiin, 0.0254},
                                                 {"UnitText_Feets", uift, 0.3048},
                                                 {"UnitText_Yards", uiyd, 0.9144},
                                                 {"UnitText_Miles", uimi, 1609.34}}};
  return units;
}

int ImportUnitOfScale(double aScale) {
  const auto& u = ImportUnits();
  // Exact, since a tolerance of 0.001 is as large as the millimetre scale itself and would take 0
  // for millimetres.
  for (int i = 0; i < 4; ++i)
    if (aScale == u[size_t(i)].Scale) return i;
  // A rounded scale still finds its unit: 0.305 is 0.0002 from 0.3048 and gives 5, while 0.3 is
  // 0.0048 away and gives -1.
  for (int i = 4; i < 8; ++i)
    if (std::abs(aScale - u[size_t(i)].Scale) <= 0.001) return i;
  return -1;
}

TImportSceneData ImportSceneData(const TImportedObjects& aObjects) {
  TImportSceneData d;
  for (const auto& o : aObjects) {
    if (!o) continue;
    ++d.Objects;
    d.Faces += o->NFaces();
    // Counted face by face, so a vertex shared by two faces counts twice.
    for (const auto& f : o->Faces()) d.Vertices += f->NVertices();
    const TAABB box = o->GetAABBAbsolute();
    d.Min = {std::min(d.Min.x, box.Min.x), std::min(d.Min.y, box.Min.y), std::min(d.Min.z, box.Min.z)};
    d.Max = {std::max(d.Max.x, box.Max.x), std::max(d.Max.y, box.Max.y), std::max(d.Max.z, box.Max.z)};
  }
  return d;
}

bool ImportSceneTooLarge(const TImportSceneData& aData, double aScale) {
  // The limit itself passes: at scale 1000, a size of 50 is accepted and 51 is too large.
  for (double s : {aData.SizeX(), aData.SizeY(), aData.SizeZ()})
    if (s * aScale > kImportMaxSceneSize) return true;
  return false;
}

std::vector<std::pair<std::string, bool>> ImportMaterials(const TImportedObjects& aObjects) {
  std::vector<std::pair<std::string, bool>> out;
  for (const auto& o : aObjects) {
    if (!o || o->MaterialName.empty()) continue;
    if (std::none_of(out.begin(), out.end(), [&o](const auto& m) { return m.first == o->MaterialName; }))
      out.emplace_back(o->MaterialName, o->IsPV);
  }
  return out;
}

void SyncMaterialLists(const std::vector<std::pair<std::string, bool>>& aMaterials, std::vector<TMaterialItem>& bPV,
                       std::vector<TMaterialItem>& bGround) {
  const auto holds = [](const std::vector<TMaterialItem>& l, const std::string& n) {
    return std::any_of(l.begin(), l.end(), [&n](const TMaterialItem& i) { return i.Name == n; });
  };
  for (const auto& [name, pv] : aMaterials) {
    // Items already listed keep their ticks, and a material dropped by an earlier call returns
    // here once its tick in the other list is gone.
    if (!holds(bPV, name)) bPV.push_back({name, false});
    if (!pv && !holds(bGround, name)) bGround.push_back({name, false});
  }
  const auto dropTicked = [](const std::vector<TMaterialItem>& aFrom, std::vector<TMaterialItem>& bOther) {
    for (const TMaterialItem& t : aFrom)
      if (t.Ticked)
        std::erase_if(bOther, [&t](const TMaterialItem& i) { return i.Name == t.Name; });
  };
  // The order settles a name ticked in both lists: it leaves the ground list before that list's
  // ticks are read, so it stays in the PV list.
  dropTicked(bPV, bGround);
  dropTicked(bGround, bPV);
  const auto byName = [](const TMaterialItem& a, const TMaterialItem& b) { return a.Name < b.Name; };
  std::sort(bPV.begin(), bPV.end(), byName);
  std::sort(bGround.begin(), bGround.end(), byName);
}

TImportKindRows ImportKindRows(TFieldType aKind) {
  TImportKindRows r;
  switch (aKind) {
    case ftTrackHorizNSAxis:
    case ftTrackTiltedAxis:
      r.AxisShown = true;
      r.P3 = r.P4 = r.ClosestAxis = true;
      r.P3Key = "PhiMin";
      r.P4Key = "PhiMax";
      r.Phi = true;
      break;
    case ftTrackVertAxis:
      r.AxisShown = r.AxisEnabled = true;
      r.P3 = r.P4 = true;
      r.P3Key = "MinAzimuth";
      r.P4Key = "MaxAzimuth_Short";
      r.Azim = true;
      break;
    case ftTrackTwoAxis:
      r.AxisShown = r.AxisEnabled = true;
      r.P3 = r.P4 = r.P56 = true;
      r.P3Key = "MinTilt";
      r.P4Key = "MaxTilt";
      r.Azim = r.Tilt = true;
      break;
    default:
      break;
  }
  return r;
}

bool ImportLimitsOrdered(TFieldType aKind, const TImportTrackerLimits& l) {
  const TImportKindRows r = ImportKindRows(aKind);
  // Pairs the kind does not take are ignored, so a kind without limits passes whatever the values.
  return (!r.Phi || l.PhiMin <= l.PhiMax) && (!r.Azim || l.AzimMin <= l.AzimMax) &&
         (!r.Tilt || l.TiltMin <= l.TiltMax);
}

}  // namespace tarvik::ui
