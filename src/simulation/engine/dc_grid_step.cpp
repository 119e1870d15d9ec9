// The DC-grid hour: the array on a DC supply line held at its nominal voltage by other sources, its operating point
// where its characteristic meets the line through the PV line's resistance, regulated down to the load and cut
// (whole, by strings or by modules in series) when the line's voltage would exceed its maximum.
#include <algorithm>
#include <cmath>

#include "meteo/meteo.h"
#include "project/needs/user_needs.h"
#include "project/system/system.h"
#include "simulation/engine/variant_run.h"
#include "simvars/var_simul_list.h"

namespace tarvik {

namespace {

constexpr double kWm2 = 0.0036;

}  // namespace

tErrorRec TVariantRun::CalculDCGridSystem() {
  tErrorRec rec;
  if (NSubArrays() < 1 || O.Systeme == nullptr) return rec;
  TChainState& s = S;
  TSubArraySim& sa = Sub(1);
  TSubArrayHour& h = sa.Hour;
  const TSysteme& sys = *O.Systeme;
  h.NStringChEff = sa.NStringCh;
  const int32_t savedSerie = sa.Model.NModSerie;
  const bool unlimited = O.UserNeeds == nullptr || O.UserNeeds->LoadType == ltUnlimited;
  // The needs are an hourly rate: a meteo of shorter steps asks the step's share of it. An unlimited user's rate is
  // so large that the array is never regulated down to it; a variant without needs has no load to regulate to.
  const double pasHor = O.Meteo != nullptr && O.Meteo->PasHor > 0 ? O.Meteo->PasHor : 1.0;
  const double eLoad = O.UserNeeds != nullptr ? O.UserNeeds->NeedsHour(O.VarList->DateSim) * pasHor : 0.0;
  // A supply line without a nominal voltage cannot carry the load: no current is asked of the array.
  const double vNom = sys.VNomAlim;
  const double iUser = vNom > 1e-9 ? eLoad / vNom / kWm2 : 0.0;
  const double rAlim = unlimited ? 0.0 : sys.RResAlim;
  double vSupply = vNom;
  V.SetH<viUArray>(0);
  V.SetH<viIArray>(0);
  V.SetH<viEArray>(0);
  V.SetH<viEArUfix>(0);
  rec = PrepareOrientation(1);
  if (s.GlobInc / kWm2 > GlobIncThresh) {
    CalculEffectiveIrrad(1, 1);
    CalculPVModule(1, sa.NStringCh);
    double pMpp = sa.PArrMPP, p = sa.PArray, u = sa.UArray, i = sa.IArray;
    CalculSubArrLoss(1, 1, 1, sa.NStringCh, pMpp, p, u, i);
    sa.Model.RSCablageEff = sa.RSCablageCh;
    sa.Model.VDiodeSerieEff = sa.VDiodeSerie;
    TArrayIV iv(sa.Model, h);
    const double g = s.GlobEff_Loss, t = V.H(viTArray), spc = h.SpectrlCorr;
    for (int k = 0; k <= 10; ++k) {
      const double uPrev = V.H(viUArray);
      vSupply = vNom - rAlim * std::min(iUser - V.H(viIArray), 0.0);
      V.SetH<viUArray>(vSupply + sys.RResPV * V.H(viIArray));
      // A line held above the array's open-circuit voltage would drive current back into the modules, which the
      // strings' blocking diodes stop: the array then gives nothing, never a negative energy.
      V.SetH<viIArray>(std::max(iv.CaractICh(g, t, V.H(viUArray), spc, 3, 1e-5), 0.0));
      if (std::fabs(V.H(viUArray) - uPrev) / std::max(uPrev, 1.0) < 0.002) break;
    }
    V.SetH<viEArray>(V.H(viUArray) * V.H(viIArray) * kWm2);
    V.SetH<viEArUfix>(V.H(viEArray));
    double eUser = V.H(viEArray) - sys.RResPV * V.H(viIArray) * V.H(viIArray) * kWm2;
    if (O.UserNeeds != nullptr && eUser > eLoad) {
      int limit = 10;
      for (int k = 0; k <= limit; ++k) {
        const double pReq = eLoad / kWm2 + sys.RResPV * V.H(viIArray) * V.H(viIArray);
        double i1 = 0, v1 = 0, i2 = 0, v2 = 0;
        if (iv.CaractChampPuiss(pReq, g, t, i1, v1, i2, v2, false, 0.2) == 2) {
          V.SetH<viIArray>(i2);
          V.SetH<viUArray>(v2);
        } else {
          V.SetH<viIArray>(vSupply > 1e-9 ? pReq / vSupply : 0.0);
          V.SetH<viUArray>(iv.CaractVCh(g, t, V.H(viIArray), spc, 3, 1e-5));
        }
        V.SetH<viEArray>(V.H(viUArray) * V.H(viIArray) * kWm2);
        vSupply = V.H(viUArray) - sys.RResPV * V.H(viIArray);
        eUser = V.H(viEArray) - sys.RResPV * V.H(viIArray) * V.H(viIArray) * kWm2;
        if (vSupply >= sys.VPVMax) {
          limit = 20;
          bool cut = true;
          if (sys.TypeRegul == 2 && h.NStringChEff > 1) {
            --h.NStringChEff;
            cut = false;
          } else if (sys.TypeRegul == 3 && sa.Model.NModSerie > 1) {
            --sa.Model.NModSerie;
            cut = false;
          }
          if (cut) {
            V.SetH<viUArray>(0);
            V.SetH<viIArray>(0);
            V.SetH<viEArray>(0);
            break;
          }
          eUser = 0;
          continue;
        }
        if (std::fabs(eUser - eLoad) / std::max(eLoad, 1.0) < 0.002) break;
      }
    }
  }
  const double i = V.H(viIArray);
  // The array's wiring loss stays the one the loss chain booked on its way to the energy at the maximum power point
  // (EArrMPP is after it): that at the line's operating point is in the array's characteristic there, so in EArUfix
  // and the MPP loss. Replaced by the latter, the array losses no longer led to EArrMPP and every run's results were
  // "incoherent" by the difference.
  V.SetH<viLigLoss>(sys.RResPV * i * i * kWm2);
  V.SetH<viE_User>(V.H(viEArray) - V.H(viLigLoss));
  V.SetH<viMPPLoss>(std::max(V.H(viEArrMPP) - V.H(viEArUfix), 0.0));
  if (!unlimited) {
    V.SetH<viE_Load>(eLoad);
    V.SetH<viEUnused>(std::max(V.H(viEArUfix) - V.H(viEArray), 0.0));
    V.SetH<viESupply>(std::max(eLoad - V.H(viE_User), 0.0));
  }
  V.SetH<viArrayON>(i > 0.1 ? 1 : 0);
  V.SetH<viU_User>(vSupply);
  h.NStringChEff = sa.NStringCh;
  sa.Model.NModSerie = savedSerie;
  return rec;
}

}  // namespace tarvik
