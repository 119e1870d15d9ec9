// The bifacial rear side in a run: the run's own copy of the array's bifacial object, initialised once for the
// run's collector plane, and the hour's step after the front effective irradiance (ground, rear sky diffuse and
// beam, the ground's reflection to both sides), whose result is the effective irradiance the modules convert.
#include <cmath>

#include "project/array/main_array.h"
#include "project/bifacial/bifacial.h"
#include "project/orientation/coll_plane.h"
#include "simulation/engine/variant_run.h"
#include "simvars/var_simul_list.h"
#include "site/sun_position.h"

namespace tarvik {

namespace {
constexpr double kBifiStepWm2 = 0.0036;  // MJ/m² in one hour of 1 W/m²
}  // namespace

void TVariantRun::InitBifacial() {
  fBiFacial.reset();
  if (O.Array == nullptr || !O.Array->UsesBiFacial()) return;
  const auto* source = dynamic_cast<const TBiFacial*>(O.Array->BiFacial.get());
  if (source == nullptr) return;
  // Runs side by side share the array: each one computes on its own copy.
  fBiFacial = std::make_unique<TBiFacial>();
  fBiFacial->CopyInst(*source);
  // The copy belongs to the run's array, whose modules give its bifaciality.
  fBiFacial->SetParentObj(const_cast<TMainArray*>(O.Array));
  fBiFacial->PlaneOverride = O.Plane;
  fBiFacial->SimulInitialize(true, true, true);
}

double TVariantRun::BifacialStep(double aGlobEff) {
  TBiFacial& b = *fBiFacial;
  const TSunGeom& sun = *fSun;
  const TPlanCapteurs& pc = *O.Plane;
  TBifacialHourIn in;
  in.HSol = sun.HSolR;
  in.AzSol = sun.AzSolR;
  in.PhiAng = V.H(viPhiAng);
  in.GlobH = V.H(viGlobHor) / kBifiStepWm2;
  in.DiffH = V.H(viDifIHor) / kBifiStepWm2;
  in.BeamH = (V.H(viGlobHor) - V.H(viDiffHor) + V.H(viCircHor)) / kBifiStepWm2;
  in.GlobEff = aGlobEff;
  in.DifITrp = V.H(viDifITrp) / kBifiStepWm2;
  in.HBndTrp = V.H(viHBndTrp) / kBifiStepWm2;
  in.AlbTrp = V.H(viAlbTrp) / kBifiStepWm2;
  in.Month = O.VarList->DateSim.Month;
  in.Date = O.VarList->DateSim;
  in.HasPlane = true;
  in.InclPlR = pc.InclPlR;
  in.AzPlR = pc.AzPlR;
  in.PlaneAzimAxe = pc.AzimAxe;
  TBifacialHourOut out;
  const double result = b.CalculBifacial(in, out);
  V.SetH<viGlobEff>(out.GlobEff * kBifiStepWm2);
  V.SetH<viGlobGnd>(out.GlobGnd * kBifiStepWm2);
  V.SetH<viReflLss>(out.ReflLss * kBifiStepWm2);
  V.SetH<viBkVFLss>(out.BkVFLss * kBifiStepWm2);
  V.SetH<viDifSBak>(out.DifSBak * kBifiStepWm2);
  V.SetH<viBmIncBk>(out.BmIncBk * kBifiStepWm2);
  V.SetH<viBmSFBak>(out.BmSFBak);
  V.SetH<viBIAMFBk>(out.BIAMFBk);
  V.SetH<viBeamBak>(out.BeamBak * kBifiStepWm2);
  V.SetH<viBackShd>(out.BackShd * kBifiStepWm2);
  V.SetH<viGlobBak>(out.GlobBak * kBifiStepWm2);
  V.SetH<viReflFrt>(out.ReflFrt * kBifiStepWm2);
  V.SetH<viReflBck>(out.ReflBck * kBifiStepWm2);
  return result;
}

double TVariantRun::RearMismatchLoss() const {
  // The rear irradiance is less even than the front's: its share of the effective irradiance loses the rear
  // mismatch factor.
  const double gb = V.H(viGlobBak) / kBifiStepWm2;
  if (gb <= 1e-9 || S.GlobEff <= 1e-9 || S.GlobEffBF <= 1e-9) return 0;
  return fBiFacial->MismatchLossFactor * gb * fBiFacial->BiFacialityFactor() / S.GlobEffBF;
}

}  // namespace tarvik
