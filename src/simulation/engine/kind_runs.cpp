// The run's PV chain as the stand-alone and pumping steps see it: one sub-array's chain into their plain sub-array,
// its converters, and its I-V curve under the hour's conditions.
#include "simulation/engine/kind_runs.h"

#include <algorithm>

#include "components/pv_module/pv_module.h"
#include "project/array_operation/array_iv.h"
#include "project/array_operation/dc_operation.h"
#include "simulation/engine/standalone/standalone_step.h"
#include "simulation/engine/variant_run.h"

namespace tarvik {

namespace {

// The one-diode model directly, to a tolerance the battery and pump searches can take.
constexpr double kCurveTolerance = 1e-4;

}  // namespace

TRunArrayModel::TRunArrayModel(const TSubArraySim& aSub) : fSub(aSub), fHour(std::make_unique<TSubArrayHour>()) {
  fHour->NStringChEff = std::max(aSub.NStringCh, 1);
}

bool TRunArrayModel::IsValidModel() const { return fSub.Model.Module != nullptr && fSub.Model.NModSerie > 0; }

double TRunArrayModel::CurrentAt(double aV, double aGIncid, double aTempM, double aSpctrlCorr, int aMode) const {
  if (!IsValidModel() || aGIncid <= 1) return 0;
  return std::max(TArrayIV(fSub.Model, *fHour).CaractICh(aGIncid, aTempM, aV, aSpctrlCorr, aMode, kCurveTolerance),
                  0.0);
}

double TRunArrayModel::PMaxAt(double aGIncid, double aTempM, double aSpctrlCorr, double& bV, double& bI) const {
  bV = bI = 0;
  if (!IsValidModel() || aGIncid <= 1) return 0;
  const double p = TArrayIV(fSub.Model, *fHour).PMaxChamp(aGIncid, aTempM, aSpctrlCorr, kCurveTolerance, false);
  bV = fHour->VChMax;
  bI = fHour->IChMax;
  return p;
}

double TRunArrayModel::VocAt(double aGIncid, double aTempM, double aSpctrlCorr) const {
  if (!IsValidModel()) return 0;
  // Without light the open-circuit voltage is taken at a glimmer: the array is dark but its voltage is defined.
  const double g = std::max(aGIncid, 1.0);
  return TArrayIV(fSub.Model, *fHour).CaractVCh(g, aTempM, 0, aSpctrlCorr, 0, kCurveTolerance);
}

void RunSubArrayChain(TVariantRun& aRun, int aNo, int aNoOrient, TStandAloneSubArray& bSub) {
  TSubArraySim& sa = aRun.Sub(aNo);
  TSubArrayHour& h = sa.Hour;
  h.NStringChEff = sa.NStringCh;
  sa.Model.RSCablageEff = sa.RSCablageCh;
  aRun.CalculEffectiveIrrad(aNo, aNoOrient);
  aRun.CalculPVModule(aNo, sa.NStringCh);
  h.PArrayInv = sa.PArray;
  h.UArrayInv = sa.UArray;
  h.IArrayInv = sa.IArray;
  // The electrical shading works on the input's point; its record only reports the module layout's state. Input 0
  // stands for the sub-array's one input (the pumping step's input 1 is the same circuit of the layout).
  (void)aRun.CalculShdElectriques(aNo, 0, 1, 0, 0);
  double pMpp = sa.PArrMPP, p = h.PArrayInv, u = h.UArrayInv, i = h.IArrayInv;
  aRun.CalculSubArrLoss(aNo, 1, 1, sa.NStringCh, pMpp, p, u, i);
  const TChainState& s = aRun.S;
  bSub.GlobEff = s.GlobEff;
  bSub.GlobEff_Loss = s.GlobEff_Loss;
  bSub.GlobEffBF = s.GlobEffBF;
  bSub.T_Array = s.T_Array;
  bSub.SpectrlCorr = h.SpectrlCorr;
  bSub.PArrNom = sa.PArrNom;
  bSub.PArrMPP = pMpp;
  bSub.PArray = p;
  bSub.UArray = u;
  bSub.IArray = i;
}

double RunConverter(TVariantRun& aRun, int aNo, int aNConvert, int aNConvSerie, TStandAloneSubArray& bSub) {
  TSubArraySim& sa = aRun.Sub(aNo);
  TSubArrayHour& h = sa.Hour;
  h.PArrayInv = bSub.PArrayInv;
  h.UArrayInv = bSub.UArrayInv;
  h.IArrayInv = bSub.IArrayInv;
  h.IL_PMin = h.IL_PMax = h.IL_VMin = h.IL_VMax = h.IL_IMax = h.IL_Oper = 0;
  const tErrorRec r = TConverterOperation(sa.Model, h)
                          .POutConverter(std::max(aNConvert, 1), std::max(aNConvSerie, 1), aRun.S.GlobEffBF,
                                         aRun.S.T_Array);
  // A converter is fed by the array alone: an input above its threshold but below its own no-load loss gives an
  // output of 0, never a current drawn from the battery back to the array's side.
  const double pOut = std::max(r.RValue, 0.0);
  bSub.PArrayInv = h.PArrayInv;
  bSub.UArrayInv = h.UArrayInv;
  bSub.IArrayInv = h.IArrayInv;
  bSub.PInAvail = h.PInAvail;
  bSub.IL_PMin = h.IL_PMin;
  bSub.IL_PMax = h.IL_PMax;
  bSub.IL_VMin = h.IL_VMin;
  bSub.IL_VMax = h.IL_VMax;
  bSub.IL_IMax = h.IL_IMax;
  bSub.IL_Oper = h.IL_Oper;
  return pOut;
}

}  // namespace tarvik
