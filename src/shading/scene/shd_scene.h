#pragma once
// The near-shading scene as its objects see it: the sign of its site's latitude, whether it computes the partial
// shading factor, its objects (owned, in order) and the ground under a point. The scene's lists, groups, zones and
// shading factor tables build on it.

#include <memory>
#include <vector>

#include "shading/objects/shd_object.h"

namespace tarvik {

class TShdScene : public TObjPV, public TShdSceneContext {
 public:
  explicit TShdScene(int sgnLat = 1) : TObjPV(pvShdObjects, nullptr), fSgnLat(sgnLat < 0 ? -1 : 1) {}
  std::string_view ClassName() const override { return "TShdScene"; }

  int SgnLatProjet() const override { return fSgnLat; }
  // The scene's site: its latitude's sign turns every azimuth of the scene. Objects are placed again.
  void SetSgnLat(int sgnLat);
  bool UsesPartialShadingsFactor() const override { return fUsesPartialShadingsFactor; }
  void SetUsesPartialShadingsFactor(bool value) { fUsesPartialShadingsFactor = value; }
  bool Altitude(double x, double y, double& alt, const std::vector<const TShdObject*>& excluded) const override;

  // Takes an object into the scene (its parent becomes the scene) and returns it.
  TShdObject& AddObject(std::unique_ptr<TShdObject> obj);
  const std::vector<std::unique_ptr<TShdObject>>& Objects() const { return fObjects; }
  // Projects every object for one sun position (sun azimuth from +Y towards +X and height, radians).
  void CalculateProjection(double sunAzimuth, double sunHeight);

 private:
  int fSgnLat = 1;
  bool fUsesPartialShadingsFactor = false;
  std::vector<std::unique_ptr<TShdObject>> fObjects;
};

}  // namespace tarvik
