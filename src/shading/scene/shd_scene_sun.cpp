// The scene for one sun position: every object projected into the sun's frame, every field shaded by the scene's
// faces, and the areas summed per orientation.
#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "project/orientation/coll_plane.h"

#include "shading/fields/tracker_field.h"
#include "shading/scene/shd_scene.h"

namespace tarvik {

void TShdScene::CalculFactOmbrage(double hSol, double azSol, const std::function<bool()>& aborted) {
  auto stop = [&] { return aborted && aborted(); };
  if (stop()) return;
  TShadingFactorResult& r = ShadingFactor;
  // The result's shades are neither emptied nor copied here: a copy at every grid point of the tables and every
  // hour of a run would allocate in those loops, so only the day animation copies them into the steps it keeps
  // for drawing; the shades last put in the result stay, as the invalidation of the drawn shades reads them.
  r.SunAz = azSol;
  r.SunH = hSol;
  if (TrackersConstrEnable) {
    // The trackers stand as they track at this sun (backtracking included) before any shade is cast: a table of
    // a tracker plant at rest would shade rows that never meet in operation.
    for (TShdField* f : ObjectsList.Trackers()) {
      if (stop()) return;
      auto* t = dynamic_cast<TShdTrackerField*>(f);
      if (t == nullptr || !t->PlanSuiv) continue;
      // Only the faces' outlines are needed for the shades.
      t->SetFacesTessellation(false);
      t->SetSunPosition(hSol, azSol);
      t->SetFacesTessellation(true);
    }
  }
  const double theta = 1.57079633 - hSol;
  const double phi = SgnLatProjet() * azSol;
  for (const auto& o : ObjectsList.Items()) {
    if (stop()) return;
    o->CalculateProjection(phi, theta);
  }
  // Faces are met through their projected boxes: a scene of thousands of tables would otherwise try every face
  // on every other.
  TShadowIndex index;
  index.Build(ObjectsList.Items());
  const auto& fields = ObjectsList.Fields();
  for (TShdField* f : fields) {
    if (stop()) return;
    f->CalculateShading(index);
  }
  FindOrientInFields(false);
  // Every index counts the fields by their scene orientation, so that the areas and the behind-plane flag of one
  // index always speak of the same fields. A seasonal plane has two orientations, the two seasons' tilts, each
  // holding every field (the fields stand at one tilt at a time); the whole scene then sums the two.
  const TPlanCapteurs* plane = EnIncid_PlanCapteurs();
  const bool seasonal = plane != nullptr && plane->FieldType == ftSeasonalTilt;
  const int n = seasonal ? 2 : NOrient_Shd < 1 ? 0 : NOrient_Shd;
  auto sumFor = [&](int noOrient, int i) {
    double pv = 0, lin = 0, mod = 0, thin = 0;
    bool behind = false;
    for (TShdField* f : fields) {
      f->CalculateAreas(noOrient);
      pv += f->PVArea();
      lin += f->PVShadedArea();
      mod += f->PVModulesShadedArea();
      thin += f->PVModulesThinShadedArea();
      if (f->PVArea() > 0 && f->HasFaceBehindPlane()) behind = true;
    }
    r.PVAreas[size_t(i)] = pv;
    r.LinAreas[size_t(i)] = lin;
    r.ModAreas[size_t(i)] = mod;
    r.ThinAreas[size_t(i)] = thin;
    r.BehindPlane[size_t(i)] = behind;
    if (pv > 0) {
      r.LinFactors[size_t(i)] = lin / pv;
      r.ModFactors[size_t(i)] = mod / pv;
      r.ThinFactors[size_t(i)] = thin / pv;
    }
  };
  if (stop()) return;
  if (!seasonal) {
    sumFor(0, 0);
    for (int i = 1; i <= n; ++i) {
      if (stop()) return;
      sumFor(i, i);
    }
    return;
  }
  r.PVAreas[0] = r.LinAreas[0] = r.ModAreas[0] = r.ThinAreas[0] = 0.0;
  r.BehindPlane[0] = false;
  for (int i = 1; i <= n; ++i) {
    if (stop()) return;
    sumFor(0, i);
    r.PVAreas[0] += r.PVAreas[size_t(i)];
    r.LinAreas[0] += r.LinAreas[size_t(i)];
    r.ModAreas[0] += r.ModAreas[size_t(i)];
    r.ThinAreas[0] += r.ThinAreas[size_t(i)];
    r.BehindPlane[0] = r.BehindPlane[0] || r.BehindPlane[size_t(i)];
  }
  if (r.PVAreas[0] > 0) {
    r.LinFactors[0] = r.LinAreas[0] / r.PVAreas[0];
    r.ModFactors[0] = r.ModAreas[0] / r.PVAreas[0];
    r.ThinFactors[0] = r.ThinAreas[0] / r.PVAreas[0];
  }
}

double TShdScene::FactOmbrageMod(int noOrient, tFOCalcul kind, bool fracOmbre) const {
  // The result holds orientations 0 to 8 only: any other index is the caller's fault, not a factor of 0.
  if (noOrient < 0 || noOrient > 8) throw std::out_of_range("FactOmbrageMod: orientation index out of range");
  const TShadingFactorResult& r = ShadingFactor;
  const size_t i = size_t(noOrient);
  // The plane of the orientation (of the first one for the whole scene): with the sun behind it or below the
  // horizon no beam reaches the modules, and there is nothing to lose.
  // The sun is the computation's (the hour's in a run, the one asked elsewhere); the plane that of the variant's
  // collector plane for an orientation it holds, else the scene's own orientation.
  const size_t ref = noOrient == 0 ? 1 : i;
  if (r.SunH <= 0.0) return 0.0;
  const TPlanCapteurs* plane = EnIncid_PlanCapteurs();
  double t = 0.0, a = 0.0;
  bool known = false;
  const int planeOrients =
      plane == nullptr ? 0 : plane->FieldType == ftSeasonalTilt ? 2 : std::max<int>(1, plane->NOrient);
  if (noOrient >= 1 && noOrient <= planeOrients) {
    t = PlaneTilt(0, noOrient), a = PlaneAzim(0, noOrient), known = true;
  } else if (NOrient_Shd >= 1 && ref <= size_t(NOrient_Shd)) {
    t = OrientTiltRef[ref], a = OrientAzimRef[ref], known = true;
  }
  if (known) {
    const double cosInc = std::cos(r.SunAz - a) * std::cos(r.SunH) * std::sin(t) + std::sin(r.SunH) * std::cos(t);
    if (cosInc <= 0.0) return 0.0;
  }
  const double wMod = fracOmbre ? FracOmbreMod : 1.0, wThin = fracOmbre ? FracOmbreThin : 1.0;
  const double l = r.LinAreas[i];
  const double d = r.ModAreas[i] - l;
  const double th = r.ThinAreas[i] > r.ModAreas[i] ? r.ThinAreas[i] - r.ModAreas[i] : 0.0;
  double area = 0.0;
  if (kind == foLinear) area = l;
  else if (kind == foModules) area = l + d * wMod;
  else if (kind == foThinObject) area = l + d * wMod + th * wThin;
  // Over the active area of the orientation (of the active fields alone when the scene's factor is partial).
  const double s = SurfActivePC(noOrient, UsesPartialShadingsFactor());
  if (!(SurfActive(0, false) > 1e-9 && s > 1e-9)) return 0.0;
  return std::max(0.0, std::min(1.0, area / s));
}

}  // namespace tarvik
