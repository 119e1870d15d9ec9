#include "shading/scene/shd_scene.h"

#include <algorithm>
#include <numbers>

namespace tarvik {

void TShdScene::SetSgnLat(int sgnLat) {
  fSgnLat = sgnLat < 0 ? -1 : 1;
  for (auto& o : fObjects) o->StructureChanged();
}

bool TShdScene::Altitude(double x, double y, double& alt, const std::vector<const TShdObject*>& excluded) const {
  bool found = false;
  for (const auto& o : fObjects) {
    if (std::find(excluded.begin(), excluded.end(), o.get()) != excluded.end()) continue;
    found = o->Altitude(x, y, alt) || found;
  }
  return found;
}

TShdObject& TShdScene::AddObject(std::unique_ptr<TShdObject> obj) {
  obj->SetParentObj(this);
  obj->StructureChanged();
  fObjects.push_back(std::move(obj));
  return *fObjects.back();
}

void TShdScene::CalculateProjection(double sunAzimuth, double sunHeight) {
  const double phi = fSgnLat * sunAzimuth, theta = std::numbers::pi / 2 - sunHeight;
  for (auto& o : fObjects) o->CalculateProjection(phi, theta);
}

}  // namespace tarvik
