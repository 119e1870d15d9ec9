// The module layout in a run: the run's own copy of the variant's layout, set up from the system when the scene
// shades by the layout, the scene's shades of the hour's sun brought onto its modules once per hour, and the
// electrical shading loss of each inverter input from the IV curves of its shaded strings.
#include <algorithm>
#include <string>

#include "components/converters/converter.h"
#include "components/converters/grid_inverter.h"
#include "components/iv_shading/shaded_module.h"
#include "project/array/main_array.h"
#include "project/array/sub_array.h"
#include "project/modulelayout/module_layout.h"
#include "project/orientation/coll_plane.h"
#include "project/variant/vcalcul.h"
#include "shading/modulelayout/ml_scene_link.h"
#include "shading/scene/shd_scene.h"
#include "simulation/engine/variant_run.h"
#include "util/core/log.h"
#include "util/core/ui_bridge.h"
#include "util/text/dates.h"

namespace tarvik {

namespace {
constexpr double kModLayoutRunWm2 = 0.0036;  // MJ per W in one hour
}  // namespace

void TVariantRun::LoadModuleLayout() {
  fLayout.reset();
  fLayoutCircuits.clear();
  fLayoutVLim.clear();
  if (!fScene || O.Variant == nullptr || O.Array == nullptr || !SceneSimulatesModLayout(*fScene)) return;
  // A layout not ready for the simulation does not stop the run: the warning is listed and the run (and the
  // variant's scene after it, unless the scene serves other runs too) goes on without the layout's electrical
  // shading, so that the loss tree and the report do not claim it.
  const auto notReady = [this](tErrorRec aWarning) {
    fErrors.Add(aWarning);
    SetSceneSimulatesModLayout(*fScene, false);
    if (auto* held = dynamic_cast<TShdScene*>(O.Variant->ShdScene.get()); held != nullptr && !O.SharedObjects)
      SetSceneSimulatesModLayout(*held, false);
    fSceneRecompute = (fScene->SimulShadings & ShadingsModeBit(foCalculSimul)) != 0;
  };
  if (O.Variant->ModuleLayout == nullptr || O.Variant->ModuleLayout->NMLTables() == 0) {
    // No table: the layout is still before the definition of its inverters.
    tErrorRec w;
    w.SetError(ewMLA_MLNotReadyForSimul);
    notReady(w);
    return;
  }
  const TModuleLayout& src = *O.Variant->ModuleLayout;
  // The hour writes the shades into the layout: the run works on its own copy.
  auto layout = std::make_unique<TModuleLayout>(O.Variant);
  layout->CopyInst(src);
  layout->SetParentObj(O.Variant);
  for (int bit : {TModuleLayout::kBitSimulation, TModuleLayout::kBitVmppMinInShdLoss,
                  TModuleLayout::kBitSecondaryMaximum})
    layout->SetFlagBit(bit, true);
  layout->SetUsesLinShadings(true);
  layout->FOmbreDiff.fill(0);
  layout->FOmbreAlb.fill(0);
  TMLShdSceneLink link(*fScene);
  // The tables' sizes are not stored: the scene gives them again, the modules keep their strings.
  tErrorRec rec = link.UpDateMLTablesFromShdScene(*layout, "Read_Finalize");
  if (rec.HasNoErrorOrWarning()) rec = layout->InitializeFromSystem(0, &link);
  if (rec.HasErrorOrWarning() || layout->ModLayoutGlobState < mlDefInverters) {
    tErrorRec w;
    w.SetError(ewMLA_MLNotReadyForSimul);
    if (rec.HasErrorOrWarning()) w.EAdvice = rec.EMessage;
    notReady(w);
    return;
  }
  const int32_t nSub = O.Array->NSubArrays();
  // The inputs' curves sum a module's sub-modules as equal ones: a module whose cells do not divide evenly among
  // its bypass diodes would lose its remaining cells, so its layout gives no electrical loss (said, not guessed).
  for (int32_t i = 1; i <= nSub; ++i) {
    const TSubArray* sa = O.Array->SubArray(i);
    std::string why;
    if (sa == nullptr || !sa->PVModule || layout->NoInvCircuitBySubArrayId(sa->SubArrayID, 1) < 1 ||
        ShadeableModule(*sa->PVModule, why))
      continue;
    tErrorRec w;
    w.SetError(ewMLA_MLNotReadyForSimul);
    w.EAdvice = "Sub-array " + std::to_string(i) + ": " + why;
    notReady(w);
    return;
  }
  // Each input's circuit and voltage limit, looked up once.
  fLayoutCircuits.assign(static_cast<size_t>(nSub) + 1, {});
  fLayoutVLim.assign(static_cast<size_t>(nSub) + 1, 0.0);
  std::string mismatch;
  for (int32_t i = 1; i <= nSub && i <= static_cast<int32_t>(fSubs.size()); ++i) {
    const TSubArray* sa = O.Array->SubArray(i);
    TSubArraySim& sim = Sub(i);
    const auto& inputs = sim.Inputs;
    auto& row = fLayoutCircuits[static_cast<size_t>(i)];
    row.assign(inputs.size() + 1, nullptr);
    for (size_t k = 1; k <= inputs.size(); ++k) {
      TInvCircuit* c = layout->InvCircuit(layout->NoInvCircuitBySubArrayId(sa->SubArrayID, static_cast<int32_t>(k)));
      row[k] = c;
      if (c == nullptr) continue;
      // The optimizers' output curves are drawn by the run's own copy of the sub-array's optimizer (its working
      // plateau changes with every curve).
      if (TPVModuleShd* shd = c->ModuleShd(); shd != nullptr && shd->OptimizerLink.Optimizer != nullptr)
        shd->OptimizerLink.Optimizer = sim.OwnOptimizer ? sim.OwnOptimizer.get() : nullptr;
      mismatch += ModuleLayoutInputMismatch(i, static_cast<int32_t>(k), *c);
      // The string counts of the input and of its circuit disagree: the developer is told, the run goes on.
      if (const int32_t n = inputs[k - 1].NStrings; n >= 1 && n != c->NStringsInv)
        (void)ShowWarning("Discrepancy evaluation NStringsMPPT between SubArray and TInvCircuit\r\nNoInverter = " +
                              std::to_string(k) + "\r\nNoInvCirc = " + std::to_string(c->NoInvCircuit) +
                              "\r\nNo SubArray = " + std::to_string(i) + "\r\nlNStringsMPPT (from SubArray) = " +
                              std::to_string(n) + "\r\nTInvCircuit.NStringInv = " + std::to_string(c->NStringsInv),
                          "TSimulation.CalculModLayout");
    }
    // The inverter's voltage on the shaded curve: a SolarEdge inverter holds its strings at its nominal voltage,
    // the others find their point above their lowest MPP voltage.
    if (sa->Inverter && sa->Inverter->Converter) {
      const TConverter& conv = *sa->Inverter->Converter;
      const double v = sa->UsesOptimizer() && sa->OptimizerType == opSolarEdge ? conv.VmppNom : conv.VMppMin;
      if (v > 0) fLayoutVLim[static_cast<size_t>(i)] = v;
    }
  }
  // The inputs and circuits do not change during the run: a disagreement is said once, before the hours.
  if (!mismatch.empty())
    WriteLogMsg("Incompatibilities Modulelayout\r\n" + mismatch, "TSimulation", "CalculSubArr_Grid A", ltErr);
  fLayout = std::move(layout);
}

std::string TVariantRun::ModuleLayoutInputMismatch(int aNo, int32_t aNoMPPT, const TInvCircuit& aCircuit) {
  const TSubArraySim& sa = Sub(aNo);
  const TInputSim& in = sa.Inputs[static_cast<size_t>(aNoMPPT - 1)];
  if (in.NStrings < 1) return {};
  int orient = sa.Tracking ? 0 : sa.NoOrientation;
  if (sa.Mixed && in.NStrOrient1 == 0) ++orient;
  std::string m;
  if (orient != aCircuit.NoOrientChPar)
    m += "NoOrientInverter = " + std::to_string(orient) + " <> InvCircuit.NoOrientChPar = " +
         std::to_string(aCircuit.NoOrientChPar) + "\r\n";
  if (in.NStrings != aCircuit.NStringsInv)
    m += "NStringChEff = " + std::to_string(in.NStrings) + " <> NStringInv = " +
         std::to_string(aCircuit.NStringsInv) + "\r\n";
  if (sa.Mixed && in.NStrOrient1 != aCircuit.NStringsInv && in.NStrOrient1 != aCircuit.NoStringMix)
    m += "lNStrOrient1 = " + std::to_string(in.NStrOrient1) + " <> NoStringMix = " +
         std::to_string(aCircuit.NoStringMix) + "\r\n";
  if (m.empty()) return m;
  return "SubArray " + std::to_string(aNo) + ", input " + std::to_string(aNoMPPT) + ", InvCircuit(" +
         std::to_string(aCircuit.NoInvCircuit) + ")\r\n" + m;
}

void TVariantRun::ShadesOfTheHourOnLayout(double aHSolR, double aAzSolR) {
  if (!fLayout) return;
  fLayout->DateOmbreM = O.VarList->DateSim;
  (void)SetShadesToModulesGlob(*fLayout, *fScene, aHSolR, aAzSolR);
}

void TVariantRun::SceneToSeason(int aSeason) {
  if (!fScene || aSeason == fSceneSeason) return;
  // The switch sets the variant's plane at the season's tilt as well; the run only reads the plane's seasons, and
  // the variant keeps the position it had.
  TPlanCapteurs* pc = fScene->EnIncid_PlanCapteurs();
  const double tilt = pc != nullptr ? pc->InclPlR : 0.0, azim = pc != nullptr ? pc->AzPlR : 0.0;
  fScene->SetSeasonalTilt(aSeason);
  if (pc != nullptr) {
    pc->InclPlR = tilt;
    pc->AzPlR = azim;
  }
  fSceneSeason = aSeason;
  // The projection (and the shades the layout holds) were cast by the rows at the other tilt.
  fSceneHSol = fSceneAzSol = -10;
}

tErrorRec TVariantRun::CalculModLayout(int aNo, int aNoMPPT, int aNoStringBeg, int aNoStringEnd) {
  tErrorRec rec;
  TChainState& s = S;
  TSubArraySim& sa = Sub(aNo);
  TSubArrayHour& h = sa.Hour;
  TModuleLayout& l = *fLayout;
  const int o = std::clamp(sa.NoOrientation, 1, TModuleLayout::kMLNOrient);
  // The plane without the linear beam shading: the modules' curves take the shades themselves.
  l.SetPlaneValues(o, s.GlobEff_WtShd, s.DiffEff + s.AlbEff, 0, s.T_Array);
  if (aNo >= static_cast<int>(fLayoutCircuits.size())) return rec;
  const auto& row = fLayoutCircuits[static_cast<size_t>(aNo)];
  // A stand-alone sub-array asks with input 0: its controllers make one input, the sub-array's first circuit, as
  // the layout's own look-up by sub-array takes it.
  const int input = std::max(aNoMPPT, 1);
  if (input >= static_cast<int>(row.size()) || row[static_cast<size_t>(input)] == nullptr) return rec;
  TInvCircuit& c = *row[static_cast<size_t>(input)];
  const int32_t nShd = c.RegistersShadedSubModules();
  const int oc = std::max(c.NoOrientChPar, 1);
  const double g = l.GlobPlEff(oc), t = l.TempModEff(oc);
  const double p = c.PMaxOnInv(g, t);
  c.PmppGlEff = c.PmppShdLin = c.PmppShaded = p;
  if (nShd > 0) {
    c.GlobPlEff = g;
    c.BeamPlane = l.BeamPlane(oc);
    c.DiffShaded = l.DiffShaded(oc);
    c.TempModEff = t;
    c.ShdDate = O.VarList->DateSim;
    rec = c.CalculPMaxShadings(nullptr, aNoStringBeg, aNoStringEnd);
    if (rec.ErrCode == ewMAT_IVLastPointNotNull) rec.Clear();
    if (rec.HasErrorOrWarning())
      WriteLogMsg(ShadingsErrorLogText(c, O.VarList->DateSim, rec), "TSimulation", "CalculModLayout Err", ltErr);
    TPVModuleShd* shd = c.ModuleShd();
    if (shd != nullptr && shd->ShdArray_IVProfile && shd->ShdArray_IVProfile->IsValid(255)) {
      // The shaded curve stays the input's characteristic for the inverter (a two-orientation input combines its
      // parts' curves); a SolarEdge circuit's inverter works at its fixed voltage, on no curve.
      if (c.CircOptimizType != opSolarEdge) {
        h.CaractChI.CopyInst(shd->ShdArray_IVProfile.get());
        h.UsesCaractCHI = h.IsCaractCHIFromML = true;
      }
      // The inverter's lowest MPP voltage bounds the operating point on the shaded curve. The curve is the
      // strings' own: the losses that follow (light soaking, quality, LID, mismatch, the wiring and the series
      // diode) lower the voltage before the inverter, so the bound is referred back through them.
      double vLim = fLayoutVLim[static_cast<size_t>(aNo)];
      if (vLim > 0) {
        const int32_t nStr = aNoStringBeg != 0 && aNoStringEnd != 0 ? std::max(aNoStringEnd - aNoStringBeg + 1, 1)
                                                                     : std::max(c.NStringsInv, 1);
        const double rWiring = sa.RSCablageCh * sa.NStringCh / nStr * 0.001;
        vLim = vLim * (1 - sa.LightSoaking / 200) * (1 + sa.QualityLoss / 200) * (1 + sa.LIDLoss / 200) *
                   (1 + sa.MismatchLoss / 200) +
               rWiring * c.ImppGlEff * 0.8 + sa.VDiodeSerie;
      }
      const TShdOperPoint op = OperPointOnProfile(*shd->ShdArray_IVProfile, c.CircOptimizType, vLim);
      // The operating models read the case: an optimizer's own voltage limit gives way to the shaded curve's point.
      sa.Model.ShdElecState = op.IVState;
      // The hour keeps the first case of its inputs, then any later case that is not the curve's own maximum.
      if (V.Has(viIVState) && (V.H(viIVState) == 0 || (op.IVState != 0 && op.IVState != 1)))
        V.SetH<viIVState>(op.IVState);
      if (op.IVState >= 0) {
        c.PmppShaded = op.POper;
        c.VmppShaded = op.VOper;
        c.ImppShaded = op.IOper;
      }
    }
    // A curve answered with a serious error is not trusted for the loss; a warning still is.
    if (rec.HasNoFatalError() && c.VmppShaded > 1e-9) {
      c.PmppShdLin = std::max(c.PmppShdLin, c.PmppShaded);
      const double loss = std::clamp(c.PmppShdLin - c.PmppShaded, 0.0, std::max(h.PArrMPPInv, 0.0));
      h.PArrayInv = h.PArrMPPInv - loss;
      c.PmppShaded = c.PmppShdLin - loss;
      h.UArrayInv = c.VmppShaded;
      h.IArrayInv = h.PArrayInv / c.VmppShaded;
      V.AddH<viShdElec>(loss * kModLayoutRunWm2);
      sa.PShdLinInv = h.PArrMPPInv;
      sa.PShdMLLinInv = c.PmppShdLin;
      sa.PShdMLElecInv = c.PmppShaded;
    }
  }
  V.AddH<viPmppGlE>(c.PmppGlEff * kModLayoutRunWm2);
  V.AddH<viPmppShL>(c.PmppShdLin * kModLayoutRunWm2);
  V.AddH<viPmppShd>(c.PmppShaded * kModLayoutRunWm2);
  return rec;
}

}  // namespace tarvik
