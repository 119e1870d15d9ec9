#pragma once
// A stand-in variant for the array tests: a stored object of the variant kind that gives its plane, system and
// project from plain fields, and helpers that build sub-arrays with a module of a given model and power.
#include <memory>
#include <string>

#include "base/objects/commercial.h"
#include "components/pv_module/pv_module.h"
#include "project/array/array_links.h"
#include "project/array/main_array.h"
#include "project/orientation/coll_plane.h"
#include "project/system/system.h"
#include "site/geo_site.h"

namespace tarvik::testing {

class FakeArrayVariant : public TObjPV, public TArrayVariantLinks {
 public:
  // A variant file of a recent version unless a test says otherwise.
  FakeArrayVariant() : TObjPV(pvVCalcul, nullptr) { SetVersion(TVersion{8, 2, 0}); }
  TPlanCapteurs* PlanCapteursObj() const override { return Plane.get(); }
  TSysteme* SystemeObj() const override { return System.get(); }
  bool UsesOptimizedSimul() const override { return Optimized; }
  TObjPV* ProjetObj() const override { return Projet; }
  const TGeoSite* SiteSimulObj() const override { return Site.get(); }
  TGeoSite* SiteSimulForHour() const override { return Site.get(); }
  bool PerezUsedInSimul() const override { return Perez; }
  bool SceneRowsStatus(int32_t aNoOrient, uint32_t& bPitchFlags, uint32_t& bWidthFlags) const override {
    SceneOrientAsked = aNoOrient;
    bPitchFlags = PitchFlags;
    bWidthFlags = WidthFlags;
    return HasScene;
  }

  std::unique_ptr<TPlanCapteurs> Plane;
  bool HasScene = false;
  uint32_t PitchFlags = 0, WidthFlags = 0;
  mutable int32_t SceneOrientAsked = -1;
  std::unique_ptr<TSysteme> System;
  bool Optimized = false;
  TObjPV* Projet = nullptr;
  std::unique_ptr<TGeoSite> Site;
  bool Perez = true;
};

// A bifacial model of a given kind and factor whose own check returns a set record.
class FakeBifacial : public TObjPV, public TBifacialModel {
 public:
  explicit FakeBifacial(tBifacialModelKind aKind, double aFactor = 0.7)
      : TObjPV(pvBiFacial, nullptr), Kind(aKind), Factor(aFactor) {}
  tBifacialModelKind BifacialModelKind() const override { return Kind; }
  double BiFacialityFactor() const override { return Factor; }
  tErrorRec VerifBiFacial(tErrOptions, TErrorCode) const override { return Outcome; }
  tBifacialModelKind Kind;
  double Factor;
  tErrorRec Outcome;
};

// A module of that commercial model and nameplate power (W).
inline std::unique_ptr<TPVModule> MakeModule(const std::string& aModel, double aPNom) {
  auto m = std::make_unique<TPVModule>();
  m->Commercial->Model = aModel;
  m->PNom = aPNom;
  return m;
}

// A sub-array of the array with nSer x nStr modules of that model and power.
inline TSubArray* AddModuleSubArray(TMainArray& aArray, const std::string& aModel, double aPNom, int nSer,
                                   int nStr) {
  auto sa = std::make_unique<TSubArray>(&aArray);
  sa->NomFPann = aModel + ".PAN";
  sa->PVModule = MakeModule(aModel, aPNom);
  sa->NModSerie = nSer;
  sa->NStringCh = nStr;
  TSubArray* raw = sa.get();
  aArray.AddSubArray(std::move(sa));
  return raw;
}

}  // namespace tarvik::testing
