// An inverter input of the module layout and its electrical shading.
#include "project/modulelayout/inv_circuit.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <exception>
#include <stdexcept>
#include <string>

#include "base/environment/params.h"
#include "components/iv_shading/shaded_module.h"
#include "project/modulelayout/module_layout.h"
#include "util/core/log.h"
#include "util/core/ui_bridge.h"
#include "util/tags/enum_codes.h"
#include "util/text/dates.h"

namespace tarvik {

TInvCircuit::TInvCircuit(int32_t aNoStringBeg, int32_t aNStrings, int32_t aNModSerie)
    : NoStringBeg(aNoStringBeg), NStringsInv(std::max(aNStrings, 0)), NModInString(std::max(aNModSerie, 0)) {
  fSlots.assign(static_cast<size_t>(NStringsInv) * static_cast<size_t>(NModInString), nullptr);
}

std::unique_ptr<TInvCircuit> TInvCircuit::CopyOf(const TInvCircuit& aSource,
                                                 const std::function<const TModule*(const TModule*)>& aMap,
                                                 TModuleLayout* aLayout) {
  const TInvCircuit& s = aSource;
  auto c = std::make_unique<TInvCircuit>(s.NoStringBeg, s.NStringsInv, s.NModInString);
  c->ModuleLayout = aLayout;
  c->NoInvCircuit = s.NoInvCircuit;
  c->NoSubArrayPar = s.NoSubArrayPar;
  c->NoOrientChPar = s.NoOrientChPar;
  c->NoInvModel = s.NoInvModel;
  c->NoInvInSystem = s.NoInvInSystem;
  c->NoInvSubArray = s.NoInvSubArray;
  c->NoInvMPPT = s.NoInvMPPT;
  c->NoStringMix = s.NoStringMix;
  c->NOptSerieInv = s.NOptSerieInv;
  c->NStringsInvSE = s.NStringsInvSE;
  c->NModINOpt = s.NModINOpt;
  c->InvVmppNom = s.InvVmppNom;
  c->OptIMaxOut = s.OptIMaxOut;
  c->OptInputMods = s.OptInputMods;
  c->IsInvMixed = s.IsInvMixed;
  c->CircOptimizType = s.CircOptimizType;
  c->NSubModShdStr0_4 = s.NSubModShdStr0_4;
  c->NSubModShdInv0_4 = s.NSubModShdInv0_4;
  c->NSubModShdTot = s.NSubModShdTot;
  c->NSubModOpt = s.NSubModOpt;
  c->NSubModOptShaded = s.NSubModOptShaded;
  c->IsSubArrayMixed = s.IsSubArrayMixed;
  c->InvCSelected = s.InvCSelected;
  c->fRangeBeg = s.fRangeBeg;
  if (const TSubArray* sa = c->SubArrayPar(); sa != nullptr) {
    c->TakeSubArrayComponents(*sa);
  } else if (s.fShd) {
    // Without its sub-array (an input standing alone, a layout outside a variant) the copy keeps a copy of the
    // source's module, which it owns: it still computes, and holds nothing of the source.
    c->SetPVModule(*s.fShd);
  }
  for (size_t k = 0; k < s.fSlots.size() && k < c->fSlots.size(); ++k)
    c->fSlots[k] = s.fSlots[k] != nullptr ? aMap(s.fSlots[k]) : nullptr;
  return c;
}

// The grouping is the input's own optimizer kind, with or without a sub-array: an input standing alone (the
// bench, a copy outside its variant) groups its modules as it was told, and no count is 0, as places are divided
// by it.
TShdCircuitConditions TInvCircuit::ShdConditions() const {
  return {GlobPlEff, DiffShaded, TempModEff, ModuleLayout != nullptr ? ModuleLayout->ZoomTest : 1.0};
}

int32_t TInvCircuit::NModInOptimizer(int32_t aOpt) const {
  if (CircOptimizType != opAmptStr || OptInputMods.empty()) return std::max<int32_t>(NModINOpt, 1);
  if (aOpt <= 0) return *std::max_element(OptInputMods.begin(), OptInputMods.end());
  // Running input numbers repeat from string to string.
  return OptInputMods[static_cast<size_t>(aOpt - 1) % OptInputMods.size()];
}

int32_t TInvCircuit::NoModBegOptimizer(int32_t aOpt) const {
  if (CircOptimizType == opNone || CircOptimizType == opMaxim) return 0;
  if (CircOptimizType != opAmptStr || OptInputMods.empty()) return (aOpt - 1) * std::max<int32_t>(NModINOpt, 1) + 1;
  int32_t k = 1;
  for (int32_t q = 1; q < aOpt; ++q) k += NModInOptimizer(q);
  return k;
}

int32_t TInvCircuit::NoOptimizerInInv(int32_t aNoModInInv) const {
  if (aNoModInInv <= 0 || aNoModInInv > NModTotal()) return 0;
  if (CircOptimizType == opNone || CircOptimizType == opMaxim || CircOptimizType >= opLast) return 0;
  if (CircOptimizType != opAmptStr || OptInputMods.empty())
    return (aNoModInInv - 1) / std::max<int32_t>(NModINOpt, 1) + 1;
  // Whole strings first, then the inputs of the string up to the one holding the place.
  const int32_t nIn = static_cast<int32_t>(OptInputMods.size());
  int32_t r = aNoModInInv, o = 0;
  for (int32_t s = 1; s < NStringsInv && r > NModInString; ++s) {
    r -= NModInString;
    o += nIn;
  }
  for (int32_t p = 1; p <= nIn && NModInOptimizer(p) < r; ++p) {
    r -= NModInOptimizer(p);
    ++o;
  }
  return o + 1;
}

void TInvCircuit::SetStringLength(int32_t aNModInString) {
  aNModInString = std::max<int32_t>(aNModInString, 0);
  if (aNModInString == NModInString) return;
  std::vector<const TModule*> slots(static_cast<size_t>(NStringsInv) * static_cast<size_t>(aNModInString), nullptr);
  for (int32_t s = 0; s < NStringsInv; ++s)
    for (int32_t m = 0; m < std::min(NModInString, aNModInString); ++m)
      slots[static_cast<size_t>(s * aNModInString + m)] = fSlots[static_cast<size_t>(s * NModInString + m)];
  fSlots = std::move(slots);
  NModInString = aNModInString;
}

void TInvCircuit::SetPVModule(const TPVModule& aModule) {
  fShd = std::make_unique<TPVModuleShd>();
  fShd->CopyInstShd(aModule, msModLayout);
}

bool TInvCircuit::AttributeModule(TModule& aModule, int32_t aNoStringPar, int32_t aPlace) {
  const int32_t s = aNoStringPar - NoStringBeg + 1;
  if (s < 1 || s > NStringsInv || aPlace < 1 || aPlace > NModInString) return false;
  const size_t k = static_cast<size_t>(s - 1) * static_cast<size_t>(NModInString) + static_cast<size_t>(aPlace - 1);
  if (fSlots[k] != nullptr && fSlots[k] != &aModule) return false;
  // One module feeds one place: a module counted in two strings would be shaded twice.
  for (size_t i = 0; i < fSlots.size(); ++i)
    if (i != k && fSlots[i] == &aModule) return false;
  fSlots[k] = &aModule;
  aModule.NoStringPar = aNoStringPar;
  aModule.NoModInString = aPlace;
  return true;
}

void TInvCircuit::ClearAttributions() { std::fill(fSlots.begin(), fSlots.end(), nullptr); }

void TInvCircuit::ForgetModule(const TModule& aModule) { std::replace(fSlots.begin(), fSlots.end(), &aModule, static_cast<const TModule*>(nullptr)); }

int32_t TInvCircuit::NModNotAttributed(int32_t aNoStrInInvC) const {
  int32_t n = 0;
  for (size_t k = 0; k < fSlots.size(); ++k) {
    const int32_t s = static_cast<int32_t>(k) / std::max<int32_t>(NModInString, 1) + 1;
    if (fSlots[k] == nullptr && (aNoStrInInvC <= 0 || s == aNoStrInInvC)) ++n;
  }
  return n;
}

int32_t TInvCircuit::NoOrientEff(int32_t aNoStrInInvC) const {
  // 0 is a circuit whose orientation is not chosen yet: its second-orientation strings stay unchosen too, rather
  // than being counted on orientation 1 by the callers that read 0 as "any orientation".
  if (!IsSubArrayMixed || NoOrientChPar == 0) return NoOrientChPar;
  return aNoStrInInvC <= NoStringMix ? NoOrientChPar : NoOrientChPar + 1;
}

int32_t TInvCircuit::FirstFreePlace(int32_t aNoStringPar) const {
  const int32_t s = aNoStringPar - NoStringBeg + 1;
  if (s < 1 || s > NStringsInv) return 0;
  for (int32_t m = 1; m <= NModInString; ++m)
    if (fSlots[static_cast<size_t>(s - 1) * static_cast<size_t>(NModInString) + static_cast<size_t>(m - 1)] == nullptr)
      return m;
  return 0;
}

bool TInvCircuit::HoldsModule(const TModule& aModule, int32_t aNoStringPar) const {
  const int32_t s = aNoStringPar - NoStringBeg + 1;
  if (s < 1 || s > NStringsInv) return false;
  for (int32_t m = 1; m <= NModInString; ++m)
    if (fSlots[static_cast<size_t>(s - 1) * static_cast<size_t>(NModInString) + static_cast<size_t>(m - 1)] == &aModule)
      return true;
  return false;
}

// The places are counted within the input's own list: no read can fall outside it, nothing to catch.
int32_t TInvCircuit::NModAttributed(int32_t aNoStrInInvC) const {
  if (static_cast<int32_t>(fSlots.size()) < NModTotal()) return 0;
  auto beg = fSlots.begin(), end = fSlots.end();
  if (aNoStrInInvC != 0) {
    if (aNoStrInInvC < 0 || aNoStrInInvC > NStringsInv) return 0;
    beg += static_cast<std::ptrdiff_t>(aNoStrInInvC - 1) * NModInString;
    end = beg + NModInString;
  }
  return static_cast<int32_t>(std::count_if(beg, end, [](const TModule* m) { return m != nullptr; }));
}

const TModule* TInvCircuit::Slot(int32_t aString, int32_t aModule) const {
  const int32_t s = aString + fRangeBeg - 1;
  if (s < 1 || s > static_cast<int32_t>(fSlots.size()) / std::max<int32_t>(NModInString, 1) || aModule < 1 ||
      aModule > NModInString)
    return nullptr;
  return fSlots[static_cast<size_t>(s - 1) * static_cast<size_t>(NModInString) + static_cast<size_t>(aModule - 1)];
}

// An empty place answers null without a log line: the string profiles walk every place of a string not full at
// each hour of a run, and the strings' tree and the trace at each showing; a line for each would allocate in the
// hourly loop and fill the log to its cap, hiding every later entry. Each caller handles the empty place.
const TShdModuleView* TInvCircuit::ModuleInv(int32_t aString, int32_t aModule) const { return Slot(aString, aModule); }

namespace {

// A sub-module has four corners: a count of more is a caller's fault, reported as the range error it is.
void IcCheckCorners(int32_t aNCorners, const char* aWhat) {
  if (aNCorners > 4)
    throw std::out_of_range(std::string("Range check error: ") + aWhat + " of " + std::to_string(aNCorners) +
                            " shaded corners, outside 0..4");
}

}  // namespace

int32_t TInvCircuit::NSubModShdStr(int32_t aString, int32_t aNCorners) const {
  IcCheckCorners(aNCorners, "NSubModShdStr");
  const int32_t s = aString + fRangeBeg - 1;
  // A string the last registration did not count (the input's strings changed since) has no shaded sub-module.
  if (s < 1 || s > static_cast<int32_t>(NSubModShdStr0_4.size())) return 0;
  const std::array<int32_t, 5>& c = NSubModShdStr0_4[static_cast<size_t>(s - 1)];
  if (aNCorners < 0) return c[1] + c[2] + c[3] + c[4];
  return c[static_cast<size_t>(aNCorners)];
}

int32_t TInvCircuit::NSubModShdInv(int32_t aNCorners) const {
  IcCheckCorners(aNCorners, "NSubModShdInv");
  if (aNCorners < 0) return NSubModShdInv0_4[1] + NSubModShdInv0_4[2] + NSubModShdInv0_4[3] + NSubModShdInv0_4[4];
  return NSubModShdInv0_4[static_cast<size_t>(aNCorners)];
}

int32_t TInvCircuit::NSubMod() const {
  if (!fShd) return 1;
  const tSubModLayout s = fShd->SubModLayout;
  const bool twin = s == slTwinHalfCells || s == slTwinHalfCells4 || s == slTwinThrdCells5 || s == slTwinThrdCells6;
  return std::max<int32_t>(fShd->NDiode, 1) * (twin ? 2 : 1);
}

int32_t TInvCircuit::NModWitNSubModShd(int32_t aNSubModShd) const {
  int32_t n = 0;
  for (int32_t s = 1; s <= NStringsInv; ++s)
    for (int32_t m = 1; m <= NModInString; ++m)
      if (const TModule* mod = Slot(s, m); mod != nullptr && mod->NSubModShaded() == aNSubModShd) ++n;
  return n;
}

void TInvCircuit::RAZShadedSubModules() {
  NSubModShdTot = 0;
  NSubModShdInv0_4.fill(0);
  for (auto& c : NSubModShdStr0_4) c.fill(0);
  for (auto& c : NSubModOptShaded) std::fill(c.begin(), c.end(), 0);
}

int32_t TInvCircuit::NOptSerieOfShades() const {
  if (CircOptimizType == opNone || CircOptimizType >= opLast) return 0;
  if (CircOptimizType == opMaxim) return NModInString * std::max<int32_t>(fShd ? fShd->NDiode : 1, 1);
  return NOptSerieInv;
}

int32_t TInvCircuit::RegistersShadedSubModules() {
  if (NSubModShdStr0_4.size() != static_cast<size_t>(NStringsInv))
    NSubModShdStr0_4.assign(static_cast<size_t>(NStringsInv), {});
  const int32_t nOpt = NOptSerieOfShades();
  const bool byOpt = nOpt > 0;
  NSubModOpt = 0;
  if (byOpt) {
    NModINOpt = NModInOptimizer(0);
    NSubModOpt = NModINOpt * NSubMod();
    const size_t n = static_cast<size_t>(nOpt) * static_cast<size_t>(NStringsInv);
    for (auto& c : NSubModOptShaded)
      if (c.size() != n) c.assign(n, 0);
  }
  RAZShadedSubModules();
  for (int32_t s = 1; s <= NStringsInv; ++s)
    for (int32_t m = 1; m <= NModInString; ++m) {
      const TModule* mod = fSlots[static_cast<size_t>(s - 1) * static_cast<size_t>(NModInString) + static_cast<size_t>(m - 1)];
      if (mod == nullptr) continue;
      // The optimizer of the place within its string: a Maxim module holds one per diode section, the others
      // group NModINOpt modules (a two-input string optimizer its inputs' own counts).
      const int32_t nSub = mod->Table->NSubModules();
      int32_t opt = 0;
      const int32_t perMod = std::max<int32_t>(nOpt / std::max<int32_t>(NModInString, 1), 1);
      if (byOpt && CircOptimizType != opMaxim)
        opt = NoOptimizerInInv((s - 1) * NModInString + m) - 1 - nOpt * (s - 1);
      for (int32_t j = 1; j <= nSub; ++j) {
        const int32_t c = std::clamp<int32_t>(mod->NCornerShaded(j), 0, 4);
        ++NSubModShdStr0_4[static_cast<size_t>(s - 1)][static_cast<size_t>(c)];
        ++NSubModShdInv0_4[static_cast<size_t>(c)];
        if (c > 0) ++NSubModShdTot;
        if (!byOpt) continue;
        if (CircOptimizType == opMaxim) opt = (m - 1) * perMod + (j - 1) * perMod / nSub;
        if (opt < 0 || opt >= nOpt) continue;
        ++NSubModOptShaded[static_cast<size_t>(c)][static_cast<size_t>(nOpt * (s - 1) + opt)];
      }
    }
  return NSubModShdTot;
}

double TInvCircuit::PMaxOnInv(double aGlobInc, double aTemp) {
  if (!fShd) return 0;
  return fShd->PMaxPV(aGlobInc, aTemp, 1, 1e-5) * NModInString * NStringsInv;
}

// A free place adds nothing and raises no developer warning: the shading factors ask this of each input at every
// shaded hour of a run, where a warning per free place would interrupt the run and allocate in the hourly loop,
// and a string not yet full is an ordinary state of the editor.
double TInvCircuit::ShadesAreaC(int32_t aNoStringBeg, int32_t aNoStringEnd) const {
  const int32_t beg = aNoStringBeg == 0 ? 1 : aNoStringBeg, end = aNoStringEnd == 0 ? NStringsInv : aNoStringEnd;
  double a = 0;
  for (int32_t s = beg; s <= end; ++s)
    for (int32_t m = 1; m <= NModInString; ++m)
      if (const TModule* mod = Slot(s - fRangeBeg + 1, m)) a += mod->ShadedAreaMod();
  return a;
}

double TInvCircuit::ModulesAreaC(int32_t aNoStringBeg, int32_t aNoStringEnd) const {
  const int32_t beg = aNoStringBeg == 0 ? 1 : aNoStringBeg, end = aNoStringEnd == 0 ? NStringsInv : aNoStringEnd;
  // Every place of a string holds the same module: the whole strings' area, as their power without shading.
  const TModule* first = fSlots.empty() ? nullptr : fSlots.front();
  if (first == nullptr || end < beg) return 0;
  return NModInString * (end - beg + 1) * first->ModuleArea();
}

tErrorRec TInvCircuit::CalculPMaxShadings(TShdCurvePainter* aPlotC, int32_t aNoStringBeg, int32_t aNoStringEnd) {
  // Before the layout has its inputs the strings' modules are not known: the results keep their values. An input
  // standing alone (no layout) computes from the places it was given.
  if (ModuleLayout != nullptr && ModuleLayout->ModLayoutGlobState < mlDefInverters) return {};
  // The input under test traces its curves in detail while the program's trace is on; the detailed trace is
  // cleared again at the end, the program's own trace switch is the user's and stays.
  const bool traced = ModuleLayout != nullptr && DebugTraceIsOn() && NoInvCircuit == ModuleLayout->NoStrTest;
  if (traced) SetDebugTraceValueOn(true);
  try {
    tErrorRec rec = CalculPMaxShadingsIn(aPlotC, aNoStringBeg, aNoStringEnd);
    if (traced) SetDebugTraceValueOn(false);
    return rec;
  } catch (const std::exception& e) {
    // The string range is the call's only: the input gets all its strings back before the caller sees the error.
    fRangeBeg = 1;
    if (traced) SetDebugTraceValueOn(false);
    ShowWarning(e.what(), "TInvCircuit.CalculPMaxShadings");
    throw;
  }
}

tErrorRec TInvCircuit::CalculPMaxShadingsIn(TShdCurvePainter* aPlotC, int32_t aNoStringBeg, int32_t aNoStringEnd) {
  tErrorRec res;
  PmppGlEff = VmppGlEff = ImppGlEff = PmppDifEff = PmppShdLin = PmppShaded = VmppShaded = ImppShaded = 0;
  if (!fShd) return res;
  TPVModuleShd& shd = *fShd;
  if (shd.ShdArray_IVProfile) shd.ShdArray_IVProfile->RAZTableC(0);
  const TParams& params = GlobalParams();
  const double g = GlobPlEff, b = BeamPlane, d = DiffShaded, t = TempModEff;
  if (g <= params.GetVal(pi_Simul_GlobIncThresh, 7)) return res;
  const double fracBeam = g > 1 ? b / g : 0;
  int32_t beg = 1, end = NStringsInv;
  if (aNoStringBeg != 0 && aNoStringEnd != 0) {
    beg = std::max(aNoStringBeg, 1);
    end = std::min(aNoStringEnd, NStringsInv);
  }
  const int32_t nStr = std::max(end - beg + 1, 0);
  PmppDifEff = NModInString * nStr * shd.PMaxPV(d, t, 1, 1e-5);
  PmppGlEff = NModInString * nStr * shd.PMaxPV(g, t, 1, 1e-5);
  VmppGlEff = shd.VMax * NModInString;
  ImppGlEff = shd.IMax * nStr;
  // Strings in parallel at one optimizer input carry their current together.
  ImppGlEff *= std::max<int32_t>(shd.OptimizerLink.OptIN_NModParall, 1);
  const double modArea = ModulesAreaC(beg, end);
  const double shdArea = ShadesAreaC(beg, end);
  const double factShd = shdArea / std::max(modArea, 0.1);
  // The area-proportional estimate: the shaded area loses its beam.
  const double shdLin = PmppGlEff * (1 - factShd * fracBeam);
  PmppShdLin = shdLin;
  const double minPC = ShdFactorMinPC ? *ShdFactorMinPC : params.GetVal(pi_ShdFactorMinML, 2);
  const bool negligible = factShd < minPC / 100 || NSubModShdInv(-1) == 0;
  const bool total = factShd > params.GetVal(pi_ShdFactorMaxML, 98) / 100;
  const bool weakBeam =
      fracBeam < params.GetVal(pi_Beam_FractionThresh, 3) * 0.01 || b < params.GetVal(pi_Simul_BeamShdThresh, 5);
  PmppShaded = -1;
  if (negligible) {
    PmppShdLin = PmppShaded = PmppGlEff;
  } else if (total || weakBeam) {
    PmppShdLin = PmppShaded = PmppDifEff;
  }
  const bool shortcut = PmppShaded > -0.5;
  if (shortcut) {
    VmppShaded = VmppGlEff;
    ImppShaded = ImppGlEff;
  }
  if (PmppShaded < -0.5 || aPlotC != nullptr) {
    res = shd.SetMain_IVProfiles(g, d, t, 1, msModLayout);
    if (res.HasErrorOrWarning()) {
      ShowWarning("Error in SetMain_IVProfiles, " + DateStr(ShdDate, "dd/mm/yy hh:nn") + ": " + "\r\n" +
                      res.EMessage + "\r\n\n" + res.EContext,
                  "TInvCircuit.CalculPMaxShadings E");
      // No curve: the input keeps the linear estimate, at the module's maximum power voltage.
      PmppShaded = PmppShdLin;
      VmppShaded = shd.VMax * NModInString;
      ImppShaded = VmppShaded > 1e-9 ? PmppShaded / VmppShaded : 0;
      return res;
    }
    if (aPlotC != nullptr) aPlotC->PaintIVNoShadings();
    // The curves read strings from 1 within the range.
    fRangeBeg = beg;
    res = shd.SetShdArray_IVProfile(aPlotC, *this, 1, nStr);
    fRangeBeg = 1;
    // The curve drawn for a shading the hours take a shortcut for still shows the linear estimate beside it;
    // the shaded power keeps the shortcut's value, as the simulation has it.
    PmppShdLin = shdLin;
    OperPointByOptimizer(*shd.ShdArray_IVProfile, shortcut);
    // Dark green, over the strings' curves.
    if (aPlotC != nullptr) aPlotC->PaintGlobShaded(0x004000);
  }
  return res;
}

std::string ShadingsErrorLogText(TInvCircuit& aCircuit, const TDate& aDate, const tErrorRec& aRec) {
  std::string s = "DateSim = " + DateStr(aDate, "dd/mm/yy hh:nn") + "\r\nCalculPMaxShadings: Error = " + aRec.EMessage +
                  "\r\nElectrical shadings not taken into account !!!";
  if (TPVModuleShd* shd = aCircuit.ModuleShd(); shd != nullptr) s += "\r\n" + shd->DisplayStr(1 << 16, &aCircuit);
  return s;
}

void TInvCircuit::OperPointByOptimizer(TProfile& aCurve, bool aShortcut) {
  double v = 0, i = 0;
  switch (CircOptimizType) {
    case opSolarEdge:
      if (InvVmppNom > 0) {
        // A SolarEdge inverter holds its strings at its nominal voltage; the optimizers' output current is bounded.
        VmppShaded = InvVmppNom;
        if (aShortcut) {
          ImppShaded = PmppShaded / VmppShaded;
        } else {
          ImppShaded = aCurve.IsValid(255) ? aCurve.Interpole(VmppShaded, 1) : 0;
          PmppShaded = VmppShaded * ImppShaded;
        }
        if (OptIMaxOut > 0 && ImppShaded > OptIMaxOut) {
          ImppShaded = OptIMaxOut;
          PmppShaded = VmppShaded * ImppShaded;
        }
        return;
      }
      // An inverter of unknown voltage: the curve's maximum, as for an input without optimizers.
      [[fallthrough]];
    case opNone:
    case opMaxim:
      if (aShortcut) return;
      aCurve.MaximumProduit(1e-4, v, i, 3, 0.995, 0.98);
      break;
    case opTigo:
    case opAmpt:
    case opAmptStr:
    case opHuawei:
    case opSungrow:
      // The optimizers' constant-power plateau: the inverter sits at its high-voltage end.
      aCurve.MaximumProduit(1e-4, v, i, 18, 0.995, 0.98);
      if (v <= 1e-9) break;
      VmppShaded = v;
      ImppShaded = aShortcut ? PmppShaded / v : i;
      if (!aShortcut) PmppShaded = v * i;
      return;
    default:
      // A kind the table does not know: the input keeps its shortcut's or its linear estimate's power.
      ShowWarning("Optimizer " + std::string(EnumName(CircOptimizType)) + " not defined !",
                  "TInvCircuit.CalculPMaxShadings");
      break;
  }
  if (aShortcut) return;
  if (v > 1e-9) {
    PmppShaded = v * i;
    VmppShaded = v;
    ImppShaded = i;
    return;
  }
  // A curve without a point of power: the input keeps the linear estimate.
  PmppShaded = PmppShdLin;
  VmppShaded = VmppGlEff;
  ImppShaded = VmppShaded > 1e-9 ? PmppShaded / VmppShaded : 0;
}

TShdOperPoint OperPointOnProfile(TProfile& aProfile, tOptimizerType aOptimType, double aVLim) {
  TShdOperPoint r{0, 0, 0, -1};
  if (!aProfile.IsValid(255)) return r;
  if (aOptimType == opSolarEdge) {
    r.IVState = 4;
    r.VOper = aVLim;
    r.IOper = aProfile.Interpole(aVLim, 1);
    r.POper = r.VOper * r.IOper;
    return r;
  }
  const bool buck = aOptimType == opTigo || aOptimType == opAmpt || aOptimType == opAmptStr ||
                    aOptimType == opHuawei || aOptimType == opSungrow;
  // A: the maximum met from the low-voltage side, B: from the high-voltage side.
  double va = 0, ia = 0, vb = 0, ib = 0;
  aProfile.MaximumProduit(1e-4, va, ia, buck ? 15 : 5, 0.995, 0.98);
  aProfile.MaximumProduit(1e-4, vb, ib, buck ? 17 : 6, 0.995, 0.98);
  const double pa = va * ia, pb = vb * ib;
  const double iv = aProfile.Interpole(aVLim, 1), pv = aVLim * iv;
  auto set = [&r](int32_t state, double v, double i) {
    r.IVState = state;
    r.VOper = v;
    r.IOper = i;
    r.POper = v * i;
  };
  if (aVLim > vb && aVLim > va)
    set(2, aVLim, iv);
  else if (aVLim > va && pv > pb)
    set(2, aVLim, iv);
  else if (aVLim > va && pa > pb)
    set(3, vb, ib);
  else if (pb > pa)
    set(1, vb, ib);
  else
    set(1, va, ia);
  return r;
}

double TInvCircuit::PmppBase(double aGlobPlane) const {
  return GlobPlEff > 1 ? PmppGlEff * aGlobPlane / GlobPlEff : PmppGlEff;
}

double TInvCircuit::FactShd_Glob_Lin() const { return PmppGlEff > 0.1 ? (PmppGlEff - PmppShdLin) / PmppGlEff : 0; }

double TInvCircuit::FactShd_Glob_Elec() const {
  return PmppGlEff > 0.1 ? std::max((PmppShdLin - PmppShaded) / PmppGlEff, 0.0) : 0;
}

double TInvCircuit::FactShd_Glob_Elec_Oper(double aPOper) const {
  return PmppGlEff > 1 ? std::max((PmppShdLin - aPOper) / PmppGlEff, 0.0) : 0;
}

bool TInvCircuit::IsEqualShadedSubModules(const TInvCircuit* aInvCircuitRef) const {
  (void)aInvCircuitRef;
  (void)ShowWarning("Not yet developed", "TInvCircuit.IsEqualShadedSubModules");
  return false;
}

double TInvCircuit::FactShd_Beam_Lin(double aGlobPlane) const {
  const double fB = aGlobPlane > 1 ? BeamPlane / aGlobPlane : 0;
  return fB > 0.01 && PmppGlEff > 1 ? (PmppGlEff - PmppShdLin) / (PmppBase(aGlobPlane) * fB) : 0;
}

double TInvCircuit::FactShd_Beam_Elec(double aGlobPlane) const {
  const double fB = aGlobPlane > 1 ? BeamPlane / aGlobPlane : 0;
  return fB > 0.01 && PmppGlEff > 1 ? (PmppShdLin - PmppShaded) / (PmppBase(aGlobPlane) * fB) : 0;
}

double TInvCircuit::ElecShadingFactor_Lin() const {
  return PmppShdLin > 0.1 ? (PmppShdLin - PmppShaded) / PmppShdLin : 1;
}

}  // namespace tarvik
