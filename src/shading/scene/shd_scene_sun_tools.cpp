// Small questions around one sun position: the former module weighting, whether a point stands in the shade, the
// ground grids, whether trackers allow a partial system, the scene of an object, and the simplified electrical
// shading formulas of the simulation.
#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "shading/ground/ground_object.h"
#include "shading/scene/shd_scene.h"
#include "util/core/log.h"

namespace tarvik {

double TShdScene::FactOmbrageModOld(int noOrient, tFOCalcul kind, bool fracOmbre, bool modThresh) const {
  // The result holds orientations 0 to 8 only: any other index is the caller's fault, not a factor of 0.
  if (noOrient < 0 || noOrient > 8) throw std::out_of_range("FactOmbrageModOld: orientation index out of range");
  const TShadingFactorResult& r = ShadingFactor;
  const size_t i = size_t(noOrient);
  // A value above 1 says the sun is behind the plane.
  if (r.BehindPlane[i]) return 1.0001;
  const double wMod = fracOmbre ? FracOmbreMod : 1.0, wThin = fracOmbre ? FracOmbreThin : 1.0;
  const double l = r.LinAreas[i];
  const double b = modThresh ? r.ModAreas[i] : l;
  double a = 0.0;
  if (kind == foModules) a = l + (b - l) * wMod;
  else if (kind == foThinObject) a = l + (b - l) * wMod + (r.ThinAreas[i] - b) * wThin;
  // Over the active area of the orientation, as the current formula (of the active fields alone when the scene's
  // factor is partial).
  const double s = SurfActivePC(noOrient, UsesPartialShadingsFactor());
  if (!(SurfActive(0, false) > 1e-9 && s > 1e-9)) return 0.0;
  return std::clamp(a / s, 0.0, 1.0);
}

bool TShdScene::IsPointShadedAtAzH(TVector3f aVertex, double aSunAz, double aSunH, bool& bHitPVFace) {
  bHitPVFace = false;
  // Towards the sun, as the projection sees it.
  const double phi = SgnLatProjet() * aSunAz;
  const TVector3f d{float(std::cos(aSunH) * std::sin(phi)), float(std::cos(aSunH) * std::cos(phi)),
                    float(std::sin(aSunH))};
  auto hits = [&](TShdObject& o) {
    PFace picked = nullptr;
    TVector3f at{};
    if (!o.PickFace(aVertex, d, picked, at, false)) return false;
    if (picked != nullptr) bHitPVFace = picked->IsPV;
    return true;
  };
  for (const auto& o : ObjectsList.Items()) {
    if (hits(*o)) return true;
    for (int k = 0; k < o->NElementObjects(); ++k)
      if (const TShdObject* e = o->ElementObject(k); e != nullptr && hits(const_cast<TShdObject&>(*e))) return true;
  }
  return false;
}

void TShdScene::BuildSpaceHashes(const std::vector<tObjPVType>& aKinds) {
  if (std::find(aKinds.begin(), aKinds.end(), pvShdGround) == aKinds.end()) return;
  for (TShdObject* o : ObjectsList.GroundObjects())
    if (auto* g = dynamic_cast<TShdGroundObject*>(o)) g->BuildSpaceHashIfNeeded();
}

void TShdScene::DestroySpaceHashes(const std::vector<tObjPVType>& aKinds) {
  if (std::find(aKinds.begin(), aKinds.end(), pvShdGround) == aKinds.end()) return;
  for (TShdObject* o : ObjectsList.GroundObjects())
    if (auto* g = dynamic_cast<TShdGroundObject*>(o)) g->DestroySpaceHash();
}

bool TShdScene::IsPartialSystemAllowed() const {
  const TShdField* t = ObjectsList.Tracker(1);
  return t != nullptr && t->FieldType() != ftTrackSunShield;
}

TShdScene* GetParentObjAsShdScene(const TObjPV* aObj) {
  if (aObj == nullptr) {
    WriteLogMsg("Parameter object is not assigned", "", "GetParentObjAsShdScene", ltNorm);
    return nullptr;
  }
  if (aObj->GetParentObj() == nullptr) {
    WriteLogMsg("ParentObj of parameter object is nil", "", "GetParentObjAsShdScene", ltNorm);
    return nullptr;
  }
  return dynamic_cast<TShdScene*>(aObj->GetParentObj());
}

double ShdElecLossFrac(double aBeam, double aGlob, double aFactOmbreLin, double aFactOmbreMod) {
  if (!(aGlob > 1e-9) || !(aFactOmbreLin < 0.999999999)) return 0.0;
  return aBeam / aGlob * aFactOmbreMod / (1.0 - aFactOmbreLin);
}

double GlobNoShdRatio(double aBeam, double aGlob, double aFactOmbreLin) {
  if (!(aGlob > 1e-9) || !(aFactOmbreLin < 0.999999999) || !(aBeam > 1e-9)) return 1.0;
  return 1.0 + aBeam / aGlob * aFactOmbreLin / (1.0 - aFactOmbreLin);
}

}  // namespace tarvik
