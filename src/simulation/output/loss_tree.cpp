#include "simulation/output/loss_tree.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "simvars/var_simul.h"
#include "simvars/var_simul_list.h"
#include "util/core/log.h"
#include "util/core/texts.h"
#include "util/text/number_format.h"
#include "util/text/string_utils.h"

namespace tarvik {

const TLossTreeNode* TLossTree::NodeByVarIdent(TVarIdent aVar) const {
  for (const TLossTreeNode& n : Nodes) {
    if (n.Element.VaridentL == aVar) return &n;
    for (const TLossTreeNode& d : n.Details)
      if (d.Element.VaridentL == aVar) return &d;
  }
  return nullptr;
}

const TLossElement* TLossTree::LossElementByVarIdent(TVarIdent aVar) const {
  const TLossTreeNode* n = NodeByVarIdent(aVar);
  return n ? &n->Element : nullptr;
}

tLossValueRule LossValueRuleOf(const TLossElement& e, tSystemType aSyst) {
  const TVarIdent v = e.VaridentL;
  switch (v) {
    case viE_Miss:
    case viE_BkUp: return e.LossTypeL == tLossType::ltMainEnergy ? tLossValueRule::lvEnergyAfter : tLossValueRule::lvAdded;
    case viWPumped:
    case viWStoBal:
    case viW_Used:
    case viW_Miss:
    case viH_Stat:
    case viH_DrawD:
    case viH_Loss: return tLossValueRule::lvEnergySpec;
    case viEBatCh:
      if (aSyst == stGrid) return tLossValueRule::lvParamSpec;
      if (aSyst == stBattery || aSyst == stPumping) return tLossValueRule::lvEnergySpec;
      break;
    case viEBatDis:
    case viEBatLss:
    case viEBatEff:
    case viESOCBal:
    case viEDirect:
    case viIBEffL:
    case viIBGass:
    case viIBSelf:
      if (aSyst == stBattery) return tLossValueRule::lvEnergySpec;
      break;
    default: break;
  }
  return tLossValueRule::lvEnergyAfter;
}

double LossRuleValue(const TLossElement& e, tLossValueRule aRule) {
  switch (aRule) {
    case tLossValueRule::lvEnergySpec: return e.EnergySpec;
    case tLossValueRule::lvParamSpec: return e.ParamSpec;
    case tLossValueRule::lvAdded: return e.EnergyAfter - e.EnergyBefore;
    case tLossValueRule::lvEnergyAfter: break;
  }
  return e.EnergyAfter;
}

double CorrectSA_E_Solar(TVarSimulList& aList, int aNoMois, tUnitIdent aUnitID, bool aUsesBackUp,
                         TStandAloneEnergies& e) {
  auto V = [&](TVarIdent x) {
    if (!aList.Contains(x)) return 0.0;
    const double y = aNoMois >= 1 && aNoMois <= 12 ? aList.ValueN(x, aNoMois, vaMonth, aUnitID, 1.0)
                                                    : aList.ValueN(x, 14, vaYear, aUnitID, 1.0);
    return std::isfinite(y) ? y : 0.0;
  };
  e.Solar = V(viE_Solar);
  e.BackUp = V(viE_BkUp);
  e.User = e.Solar + e.BackUp;
  e.Miss = V(viE_Miss);
  const double load = V(viE_Load);
  if (load <= 0.1) return 0;
  const double err = e.User - load;
  const auto kW = [](double x) { return ReStr(x, 8, 1) + " kW"; };
  WriteLogMsg("Not corrected values\r\nbE_Solar = " + kW(e.Solar) + "\r\nbE_BkUp  = " + kW(e.BackUp) +
                  "\r\nbE_User  = " + kW(e.User) + "\r\nlE_Load  = " + kW(load) +
                  "\r\nlError   = " + ReStr(err * 100 / load, 8, 2) + " %",
              "TLossDiagramPlot", "CorrectSA_E_Solar", ltDev);
  if (err / load > -0.01) {
    e.User = load;
    (aUsesBackUp ? e.BackUp : e.Solar) -= err;
  }
  e.Miss = load - e.User;
  WriteLogMsg("After correction\r\nbE_Solar = " + kW(e.Solar) + "\r\nbE_BkUp  = " + kW(e.BackUp) +
                  "\r\nbE_User  = " + kW(e.User) + "\r\nbE_Miss  = " + kW(e.Miss),
              "TLossDiagramPlot", "CorrectSA_E_Solar", ltDev);
  return err / load;
}

namespace {

enum tLossStepTable : uint8_t {
  ltbCommon,
  ltbGrid,
  ltbDCAndStandAlone,
  ltbStandAloneConverter,
  ltbStandAloneBattery,
  ltbStandAlone,
  ltbDCGrid,
  ltbPumpDirect,
  ltbPumpConverter,
  ltbPumpBattery,
  ltbPump
};

enum tLossStepCond : uint8_t {
  lcAlways,
  lcConcentrating,
  lcACWiring,
  lcMVTransfo,
  lcHVTransfo,
  lcStorageOrSelf,
  lcPeakShaving,
  lcStorage,
  lcNotInjected,
  lcWeakGridSelf,
  lcGridLimit,
  lcSelfFromGrid,
  lcWeakGridStorageSelf,
  lcPowerFactor,
  lcWell
};

struct TLossStepDef {
  tLossStepTable Table;
  int Step;
  TVarIdent Var;
  tLossType Kind;
  tLossStepCond Cond;
};

constexpr TLossStepDef kLossSteps[] = {
#define TARVIK_LOSS_STEP(table, step, var, kind, cond) {table, step, var, tLossType::kind, cond},
#include "simulation/output/loss_steps.def"
#undef TARVIK_LOSS_STEP
};

bool LossStepCondition(tLossStepCond c, const TLossTreeFacts& f) {
  const bool storage = f.GridStorage, self = f.SelfConsumption;
  switch (c) {
    case lcAlways: return true;
    case lcConcentrating: return f.Concentrating;
    case lcACWiring: return f.ACWiring;
    case lcMVTransfo: return f.MVTransfo;
    case lcHVTransfo: return f.HVTransfo;
    case lcStorageOrSelf: return storage || self;
    case lcPeakShaving: return f.PeakShaving;
    case lcStorage: return storage;
    case lcNotInjected:
      return (!storage && f.NoGridInjection) ||
             (storage && f.Strategy == gsSelfConsumption && f.NoGridInjection) ||
             (storage && f.Strategy == gsWeakGrid);
    case lcWeakGridSelf: return self && f.GridStorageAssigned && f.Strategy == gsWeakGrid;
    case lcGridLimit: return f.GridLimit;
    case lcSelfFromGrid: return (self && !storage) || (storage && f.Strategy == gsSelfConsumption);
    case lcWeakGridStorageSelf: return storage && self && f.Strategy == gsWeakGrid;
    case lcPowerFactor: return f.PowerFactor;
    case lcWell: return f.Well;
  }
  return false;
}

constexpr std::array<TVarIdent, 60> kLossSet = {
    viGincThr, viDifLoss, viFocLoss, viReflLss, viBkVFLss, viBackShd, viDegrLss, viGIncLss, viTempLss, viSpctCor,
    viShdElec, viSoilLss, viOP_Oper, viOP_Pmin, viOP_Pmax, viOP_Imax, viLigSoak, viModQual, viLIDLoss, viMisLoss,
    viMismBak, viOhmLoss, viMixLoss, viInvLoss, viIL_Oper, viIL_Pmax, viIL_Pmin, viIL_Vmax, viIL_Vmin, viIL_Imax,
    viIL_Nigh, viAux_Lss, viUnavLss, viEACOhmL, viEMVTrfL, viEMVOhmL, viEHVTrfL, viEHVOhmL, viCL_Chrg, viCL_InvB,
    viCL_Over, viEGrdLim, viCnvLoss, viCL_Oper, viCL_Pmax, viCL_Pmin, viCL_Vmax, viCL_Vmin, viMPPLoss, viEUnused,
    viEBatLss, viEBatEff, viESOCBal, viLigLoss, viEPIStrt, viEPmpThr, viEPmpOvr, viHeadOvr, viELowLev, viETkFull};
constexpr std::array<TVarIdent, 3> kGainSet = {viDifSBak, viReflFrt, viBeamBak};

template <size_t N>
bool LossSetHolds(const std::array<TVarIdent, N>& aSet, TVarIdent v) {
  return std::find(aSet.begin(), aSet.end(), v) != aSet.end();
}

bool PumpGroup(tTypeRegulPmp r, std::initializer_list<tTypeRegulPmp> aGroup) {
  return std::find(aGroup.begin(), aGroup.end(), r) != aGroup.end();
}

// The variable and kind of each step 1..100 for the system kind: the tables that apply laid over the common one.
std::array<TLossStepDef, 101> LossStepsOf(TVarSimulList& aList, const TLossTreeFacts& f) {
  std::array<TLossStepDef, 101> steps{};
  for (TLossStepDef& s : steps) s = {ltbCommon, 0, viNone, tLossType::ltNone, lcAlways};
  std::vector<tLossStepTable> tables{ltbCommon};
  switch (f.TypeSyst) {
    case stGrid: tables.push_back(ltbGrid); break;
    case stDCGrid: tables.insert(tables.end(), {ltbDCAndStandAlone, ltbDCGrid}); break;
    case stBattery:
      tables.push_back(ltbDCAndStandAlone);
      if (aList.Contains(viOutConv)) tables.push_back(ltbStandAloneConverter);
      if (aList.Contains(viEBatCh)) tables.push_back(ltbStandAloneBattery);
      tables.push_back(ltbStandAlone);
      break;
    case stPumping: {
      const tTypeRegulPmp r = f.TypeRegulPmp;
      if (PumpGroup(r, {rpDirectCpl, rpBooster, rpCascade, rpReconfig})) tables.push_back(ltbPumpDirect);
      else if (PumpGroup(r, {rpMPPT_DCConv, rpDC_DCConv, rpDC_Cascade, rpMPPT_ACInv, rpDC_ACInv}))
        tables.push_back(ltbPumpConverter);
      else if (PumpGroup(r, {rpBatteryBuff, rpMPPT_Batt})) tables.push_back(ltbPumpBattery);
      tables.push_back(ltbPump);
      break;
    }
    default: break;
  }
  for (tLossStepTable t : tables)
    for (const TLossStepDef& s : kLossSteps)
      if (s.Table == t) steps[s.Step] = s;
  return steps;
}

class TLossTreeBuilder {
 public:
  TLossTreeBuilder(TVarSimulList& aList, const TLossTreeFacts& aFacts, int aMonth, TLossTree& aTree)
      : L(aList), F(aFacts), fMonth(aMonth), fTree(aTree) {}

  void Run();

 private:
  double V(TVarIdent x, tUnitIdent u) const {
    if (!L.Contains(x)) return 0.0;
    // Month 14 of the monthly values is the whole period; any other month number than 1..12 reads it too.
    const double y = L.ValueN(x, fMonth >= 1 && fMonth <= 12 ? fMonth : 14, vaMonth, u, 1.0);
    return std::isfinite(y) ? y : 0.0;
  }
  double V(TVarIdent x) const { return V(x, cur.UnitID); }
  tUnitIdent UnitOf(tUnitVarType t) const {
    switch (t) {
      case tUnitVarType::vtEnergy:
      case tUnitVarType::vtEnerPF: return F.EnergyUnit;
      case tUnitVarType::vtIrrad: return F.IrradUnit;
      case tUnitVarType::vtHead: return F.HeadUnit;
      case tUnitVarType::vtVolPmp: return F.VolPmpUnit;
      default: return uiNone;
    }
  }
  void Special(TVarIdent v);
  void Label(TVarIdent v, std::string& s);
  void LogElement(TVarIdent v) const {
    WriteLogMsg(VarIdentToStr(v) + ", EnergyBefore = " + ReStr(cur.EnergyBefore, 8, 0) +
                    ", EnergyAfter = " + ReStr(cur.EnergyAfter, 8, 0),
                "TLossDiagramPlot", "FillTreeView A", ltDev);
  }

  TVarSimulList& L;
  const TLossTreeFacts& F;
  int fMonth;
  TLossTree& fTree;

  TLossElement cur{nullptr, viNone, tLossType::ltNone}, prev{nullptr, viNone, tLossType::ltNone};
  bool hasCur = false, hasPrev = false, hide = false;
  double lastMainEA = 0, A = 0, B = 0, UBatCh = 0, batBalance = 0;
  TStandAloneEnergies sa;
  int factorCount = 0;
};

void TLossTreeBuilder::Run() {
  fTree.ClearTreeView();
  fTree.NoMois = fMonth;
  for (TVarIdent f : {viFHrzGl, viFShdGl, viFIAMGl, viFSlgGl}) factorCount += L.Contains(f) ? 1 : 0;
  WriteLogMsg("UsesBackUp = " + BoolStr(F.UsesBackUp) + "\r\nviE_Miss   = " + BoolStr(L.Contains(viE_Miss)) +
                  "\r\nviEDirect  = " + BoolStr(L.Contains(viEDirect)) + "\r\nviE_Solar  = " +
                  BoolStr(L.Contains(viE_Solar)) + "\r\nviEBatCPV  = " + BoolStr(L.Contains(viEBatCPV)),
              "TLossDiagramPlot", "FillTreeV IN", ltDev);
  const std::array<TLossStepDef, 101> steps = LossStepsOf(L, F);
  for (int i = 1; i <= 100; ++i) {
    const TLossStepDef& s = steps[i];
    const TVarIdent v = s.Var;
    if (v == viNone || !L.Contains(v) || !LossStepCondition(s.Cond, F)) continue;
    if (s.Kind == tLossType::ltAuxiliary) {
      if (v == viUBatCh) UBatCh = V(viUBatCh, uiNone);
      continue;
    }
    if (v == viSoilLss && L.Contains(viSlgLoss)) continue;
    if (hasCur) {
      prev = cur;
      hasPrev = true;
    }
    cur = TLossElement(nullptr, v, s.Kind);
    hasCur = true;
    const tUnitVarType type = VarTypeOf(v);
    cur.UnitID = UnitOf(type);
    if (hasPrev) {
      cur.EnergyBefore = prev.EnergyAfter;
      if (cur.LossTypeL == tLossType::ltDetailPC && prev.LossTypeL == tLossType::ltMainPC) cur.EnergyBefore = prev.EnergyBefore;
      if (hide) hasPrev = false;
    }
    hide = false;
    double& EB = cur.EnergyBefore;
    double& EA = cur.EnergyAfter;
    if (v == viEAvailB) LogElement(v);
    switch (type) {
      case tUnitVarType::vtEnergy:
      case tUnitVarType::vtIrrad:
        EA = V(v);
        if (LossSetHolds(kLossSet, v)) EA = EB - EA;
        else if (LossSetHolds(kGainSet, v)) EA = EB + EA;
        break;
      case tUnitVarType::vtHead:
      case tUnitVarType::vtVolPmp:
        EA = lastMainEA;
        cur.EnergySpec = V(v);
        break;
      case tUnitVarType::vtFactor:
        cur.EnergySpec = V(v);
        EA = EB * cur.EnergySpec;
        break;
      default: break;
    }
    LogElement(v);
    Special(v);
    std::string label = L.VarSimulByIdent(v)->Libelle(F.TypeSyst, F.Concentrating, false);
    Label(v, label);
    switch (cur.LossTypeL) {
      case tLossType::ltNone: hasCur = false; break;
      case tLossType::ltUnused: fTree.Nodes.push_back({label, cur, {}}); break;
      case tLossType::ltMainEnergy:
        fTree.Nodes.push_back({label, cur, {}});
        lastMainEA = EA;
        break;
      case tLossType::ltMainPC:
        if (!hide) fTree.Nodes.push_back({label, cur, {}});
        break;
      case tLossType::ltDetailPC:
        if (!hide) {
          // A detail before any top-level node has no main loss to hang on: it stands alone.
          if (fTree.Nodes.empty()) fTree.Nodes.push_back({label, cur, {}});
          else fTree.Nodes.back().Details.push_back({label, cur, {}});
        }
        break;
      case tLossType::ltAuxiliary: break;
    }
  }
}

void TLossTreeBuilder::Special(TVarIdent v) {
  double& EB = cur.EnergyBefore;
  double& EA = cur.EnergyAfter;
  double& ES = cur.EnergySpec;
  const bool older746 = F.Version.IsOlderThan(7, 4, 6);
  switch (v) {
    case viGlobHor: cur.ParamSpec1 = F.ModulesArea; break;
    case viFIAMShd:
      if (factorCount <= 1) cur.LossTypeL = tLossType::ltNone;
      break;
    case viFHrzGl:
    case viFShdGl:
    case viFIAMGl:
      if (factorCount <= 1) cur.LossTypeL = tLossType::ltMainPC;
      break;
    // The grouped optical factor ends at the irradiance after the IAM: the soiling comes after it, so it is a
    // loss of its own and not one of the group's details (which would then take more than the group).
    case viFSlgGl: cur.LossTypeL = tLossType::ltMainPC; break;
    case viGlobEff:
      if (EA > 1e-9) EB = EA;
      A = std::max(F.ModulesArea, 0.1);
      cur.ParamSpec = A;
      break;
    // The ground-to-modules ratio divides below: a model whose ratio is not positive (no rows) leaves the
    // rear-side values per module area rather than dividing by zero.
    case viGlobGnd:
      EB = 0;
      if (F.BiFacialModel && F.BiFacialAreaRatio > 1e-9) {
        cur.ParamSpec1 = F.ModulesArea / F.BiFacialAreaRatio;
        cur.ParamSpec2 = F.ModulesArea;
      }
      break;
    case viReflLss:
      if (F.BiFacialModel && F.BiFacialAreaRatio > 1e-9) {
        cur.ParamSpec1 = F.ModulesArea / F.BiFacialAreaRatio;
        cur.ParamSpec2 = F.ModulesArea;
      }
      break;
    case viBkVFLss:
      if (F.BiFacialModel && F.BiFacialAreaRatio > 1e-9) {
        EB /= F.BiFacialAreaRatio;
        EA = EB - V(v);
      }
      break;
    case viBeamBak:
      if (EA - EB <= 1e-9) EB = 0.99998 * EA;
      cur.DYBefore = -0.8;
      break;
    case viBackShd: cur.DYBefore = -0.8; break;
    case viGlobBak:
      EB = V(viGlobEff, uikWh_m2);
      B = F.UsesBiFacial && F.BiFacialModel ? F.BiFacialityFactor : 0.0;
      cur.ParamSpec1 = B;
      break;
    case viEArrNom:
      cur.ParamSpec = A > 0.01 ? F.PNomRef * 100 / A : 0.0;
      cur.ParamSpec1 = F.UsesBiFacial ? B : -1.0;
      break;
    case viEArrMPP:
      cur.DYBefore = 0;
      cur.DYAfter = -1;
      break;
    case viOP_Pmin:
    case viOP_Pmax:
    case viOP_Imax:
      if (EB < 1 || (EB - EA) / EB < 0.0005) {
        EA = EB;
        hide = true;
      }
      break;
    default: break;
  }
  if (F.TypeSyst == stGrid) {
    switch (v) {
      case viE_Avail:
        if (F.GridStorage || F.SelfConsumption) EB = V(viE_Avail);
        break;
      case viE_Grid:
        cur.LossOptions = 0;
        if (F.SelfConsumption) {
          cur.LossOptions |= kLossGridSelf;
          ES = V(viE_Solar);
        }
        if (F.GridStorage) cur.LossOptions |= kLossGridStorage;
        if (F.NoGridInjection) cur.LossOptions |= kLossNoInjection;
        break;
      case viE_Solar:
        cur.LossOptions = 0;
        if (F.NoGridInjection) cur.LossOptions |= kLossNoInjection;
        if (F.SelfConsumption && F.GridStorageAssigned && F.Strategy == gsWeakGrid) cur.LossOptions |= kLossWeakGridSelf;
        break;
      case viEBatCh:
        EB = V(viE_Avail);
        EA = V(viEBatCh) + V(viCL_Chrg);
        ES = V(viEBatDis) + V(viESOCBal) - V(viCL_InvB);
        cur.ParamSpec = V(viEBatCh);
        break;
      case viEBatDis:
        cur.LossTypeL = tLossType::ltUnused;
        if (older746) EA = EB;
        break;
      case viESOCBal: {
        const double s = V(v);
        EA = EB - s;
        if (older746) EA += V(viEBatDis) - V(viEBatCh);
        ES = batBalance - s;
        batBalance = ES;
        break;
      }
      case viEBatLss: {
        EB = V(viE_Avail) - V(viCL_Chrg) - V(viCL_Over) - V(viESOCBal);
        ES = V(viEBatLss);
        EA = EB - ES;
        const double m = (V(viEBatCh) + V(viEBatDis)) * 0.5;
        ES = m < 0.1 ? 0.0 : ES / m;
        const auto num = [](double x) { return ReStr(x, 8, 2); };
        WriteLogMsg("TreeView for viEBatLss, in grid systems\r\nEnergyBefore = " + num(EB) +
                        " kW  (viEAvail  - viEClChrg)\r\nEnergySpec   = " + num(ES) +
                        " kW  (viEBatLss)\r\nEnergyAfter  = " + num(EA) +
                        " kW  (EnergyBefore - EnergySpec))\r\nlValAux      = " + num(m) +
                        " kW  (viEBatch + viEBatDis) / 2  average\r\nviEBatLss    = " + num(V(viEBatLss)) +
                        " kW\r\nviESOCBal    = " + num(V(viESOCBal)) + " kW  (yearly calc)",
                    "TLossDiagramPlot", "FillTreeView BL", ltDev);
        break;
      }
      case viCL_Over:
      case viEUnused:
        if (std::fabs(EA - EB) < 0.1) hide = true;
        break;
      case viEFrGrid:
        if (cur.LossTypeL == tLossType::ltMainPC) EA = EB + EA;
        else if (V(viTMeas, uiNone) > 0) cur.ParamSpec1 = V(viT_LOL, uiNone) / V(viTMeas, uiNone);
        break;
      case viE_Miss:
        if (V(viTMeas, uiNone) > 0) cur.ParamSpec1 = V(viT_LOL, uiNone) / V(viTMeas, uiNone);
        break;
      case viEReGrid:
        EA = V(viEReGrid);
        cur.UnitID = F.EnergyUnit == uiMWh ? uiMVARh : F.EnergyUnit == uiGWh ? uiGVARh : uikVARh;
        break;
      case viEApGrid:
        EA = V(viEApGrid);
        cur.UnitID = F.EnergyUnit == uiMWh ? uiMVAh : F.EnergyUnit == uiGWh ? uiGVAh : uikVAh;
        break;
      default: break;
    }
    return;
  }
  if (F.TypeSyst != stDCGrid && F.TypeSyst != stBattery && F.TypeSyst != stPumping) return;
  const bool standAlone = F.TypeSyst == stBattery;
  auto chargeLoss = [&] {
    const double q = V(v, uiAh);
    const double m = TUnits::Mult(F.EnergyUnit, vaMonth, fMonth, 1.0);
    EA = EB - q * UBatCh * 0.0036 / m;
    ES = batBalance - EB + EA;
    batBalance = ES;
  };
  switch (v) {
    case viEBatCh:
      if (F.TypeSyst == stDCGrid) break;
      EA = std::max(EB, 0.01);
      if (F.BackUp && F.Version.IsOlderThan(7, 4, 3)) EA += V(viE_BkUp);
      ES = L.Contains(viEBatCPV) && F.UsesBackUp ? V(viEBatCPV) : V(viEBatCh);
      batBalance = ES;
      cur.ParamSpec = V(viEDirect);
      break;
    case viEDirect:
      EA = EB;
      ES = V(viEDirect);
      break;
    // The discharge is the battery's own output over the period. The running balance ends on it when the charge
    // is the whole charge; from the array alone (a back-up generator also charging) it ends lower by the
    // generator's share, which is not the discharge.
    case viEBatDis: ES = V(viEBatDis); break;
    case viESOCBal: {
      const double s = V(v);
      EA = EB - s;
      ES = batBalance - s;
      batBalance = ES;
      break;
    }
    case viEBatEff:
      ES = batBalance - EB + EA;
      batBalance = ES;
      break;
    case viEBatLss:
      if (F.TypeSyst == stPumping) EA += V(viESOCBal);
      break;
    // The efficiency loss current is a detail like the gassing and the self-discharge, whatever program wrote the
    // results: the battery's efficiency loss is the global loss less all three, so without it the details would
    // fall short of the global loss by its share and the discharge be counted that much too high.
    case viIBEffL: chargeLoss(); break;
    case viIBGass:
      chargeLoss();
      if (standAlone && F.LithiumBattery) hide = true;
      break;
    case viIBSelf: chargeLoss(); break;
    case viE_Solar:
      if (standAlone) {
        CorrectSA_E_Solar(L, fMonth, cur.UnitID, F.UsesBackUp, sa);
        EA = sa.Solar;
      }
      break;
    case viE_User:
      if (standAlone) EA = sa.Solar + sa.BackUp;
      break;
    case viE_BkUp:
      if (standAlone) {
        EB = sa.Solar;
        EA = EB + sa.BackUp;
        ES = V(viE_Load);
        cur.ParamSpec = V(viE_User);
        // The monthly correction and the hourly simulation seldom meet exactly: the developer sees by how much.
        const double r = std::abs(EA - cur.ParamSpec) / std::max(cur.ParamSpec, 1.0);
        WriteLogMsg("Balance error due to calculation of Battery losses from currents\r\nE_User (vsShow)  = " +
                        ReStr(EA, 8, 1) + " kWh  from  viE_Solar + viE_BackUp (uncertainty on Monthly values)" +
                        "\r\nE_User (vsSimul) = " + ReStr(cur.ParamSpec, 8, 1) +
                        " kWh  from  simulation  (uncertainty on hourly values)\r\nError Hour-Month = " +
                        ReStr(r * 100, 8, 2) + "%",
                    "TLossDiagramPlot", "FillTreeView", ltDev);
      }
      break;
    case viE_Miss:
      if (standAlone) {
        EB = sa.Solar + (F.BackUp ? sa.BackUp : 0.0);
        EA = EB + sa.Miss;
      } else {
        // A DC grid has no corrected values: the missing energy follows the user's, from where it ends.
        const double user = V(viE_User);
        EB = user;
        EA = user + V(viE_Miss);
      }
      ES = V(viE_Load);
      if (std::fabs(ES - EB) / std::max(ES, 0.1) < 0.01) cur.LossTypeL = tLossType::ltUnused;
      break;
    case viCL_Pmax:
    case viEPmpOvr:
    case viHeadOvr:
      if (F.UsesConverter && std::fabs(EB - EA) < 0.1) cur.LossTypeL = tLossType::ltNone;
      break;
    case viE_Hydro: {
      ES = EA;
      // A period without pumping keeps its zero; head losses as large as the head leave the energy as it is.
      cur.ParamSpec = EB > 1e-9 ? EA / EB : 0.0;
      const double h = V(viH_Pump, F.HeadUnit);
      const double l = (L.Contains(viH_DrawD) ? V(viH_DrawD, F.HeadUnit) : 0.0) + V(viH_Loss, F.HeadUnit);
      const double r = std::fabs(h) > 0.001 ? l / h : 0.0;
      if (r < 1) EA /= 1 - r;
      break;
    }
    case viH_Stat:
      EA = EB;
      ES = V(viH_Pump) - V(viH_Loss) - (L.Contains(viH_DrawD) ? V(viH_DrawD) : 0.0);
      break;
    case viH_DrawD: {
      const double h = V(viH_Pump), d = V(viH_DrawD);
      const double r = h > 0.1 ? d / h : 0.0;
      EA = EB * (1 - r);
      ES = d;  // the drawdown itself, as the pipes' detail gives their loss
      break;
    }
    case viH_Loss: {
      const double h = V(viH_Pump) - (L.Contains(viH_DrawD) ? V(viH_DrawD) : 0.0), l = V(viH_Loss);
      const double r = h > 0.1 ? l / h : 0.0;
      EA = EB * (1 - r);
      ES = l;
      break;
    }
    case viWPumped:
      EB = V(viE_Hydro, F.EnergyUnit);
      EA = EB;
      ES = V(viWPumped, F.VolPmpUnit);
      cur.ParamSpec = V(viH_Pump, F.HeadUnit);
      break;
    case viWStoBal: {
      const double w = V(viWPumped, F.VolPmpUnit), u = V(viW_Used, F.VolPmpUnit);
      const double r = w > 0.1 ? (u - w) / w : 0.0;
      cur.DYBefore = 1;
      cur.DYAfter = -1;
      EA = EB * (1 + r);
      // What the tank kept: its texts give the balance, not the water drawn (the next stage's own value).
      ES = w - u;
      break;
    }
    case viW_Miss:
      for (TLossTreeNode& n : fTree.Nodes)
        if (n.Element.VaridentL == viW_Used) {
          n.Element.ParamSpec2 = ES;
          cur.ParamSpec2 = n.Element.EnergySpec;
          break;
        }
      break;
    default: break;
  }
}

void TLossTreeBuilder::Label(TVarIdent v, std::string& s) {
  switch (v) {
    case viGlobEff:
      s = ReStr(cur.EnergyAfter, 0, 0) + " " + TUnits::UName(F.IrradUnit) + " * " + ReStr(A, 0, 0) + " m² " +
          T("Collectors_Short") + ";" + T("EffectiveIrradiationOnCollectors");
      return;
    case viEArrNom: s = T("EfficiencyAtSTC") + " = " + PercentStr(cur.ParamSpec, 0, 2); return;
    case viFIAMShd: s = T("OpticalLosses_ShadingsIAM"); return;
    case viEArrMPP:
      if (cur.LossTypeL == tLossType::ltMainPC) s = T("ArrayLosses_TempModQualMismRes");
      return;
    case viFHrzGl: s = T("FarShadings_Horizon"); return;
    case viFShdGl: s = T("NearShadings", toCapital) + ": " + T("IrradianceLoss"); return;
    case viDegrLss:
      // The year simulated names the loss only when the run ages the modules.
      s = T("ModuleDegradLoss");
      if (F.UsesDegradation) s += " ( " + T("ForYear") + " #" + IntStr(F.NoYearSimul) + ")";
      return;
    case viMisLoss:
      if (F.PMismString >= 0.01) s = T("MismLossModulesStrings");
      if (F.UsesDegradation && F.DegradMismFactor > 0)
        s += ";  (" + T("IncludingXXForDegradDispersion", {AddPercentSign(ReStrCompact(F.DegradMismFactor, 1))});
      return;
    case viShdElec:
      // What the loss was computed on follows the name, after one space; before the sheds' ", " no space is put,
      // so that the comma follows the name as in any other text.
      s = T("ShadingsElectricalLoss");
      if (F.ShedsStringsInWidth > 0)
        s += ", " + T("Sheds") + " " + IntStr(F.ShedsStringsInWidth) + " " + T("StringsInWidth");
      else if (F.ShdByStrings)
        s += " " + T("AccToStrings");
      else if (F.ShdByModLayout)
        s += " " + T("DetailedModCalc");
      return;
    case viOP_Oper:
      if (F.MaximOptimizer) s += ";" + T("MaximEfficIncluded");
      return;
    case viOutConv: s = T("ConverterLosses_Effic_Overload"); return;
    case viE_PmpAv:
      s = F.TypeRegulPmp == rpBatteryBuff ? T("ElectricalAvailableEnergy")
          : F.UsesConverter               ? T("ElectricalLosses_ConverterThresholdsOverload")
                                          : T("ElectricalLosses_MismatchThresholdsOverload");
      return;
    default: break;
  }
  if (F.TypeSyst == stGrid) {
    const bool self = F.SelfConsumption, storage = F.GridStorage;
    switch (v) {
      case viE_Avail:
        if (self) s = T("AfterLineLosses");
        break;
      case viEOutInv:
        // Where part of the energy goes to the user, the inverter's output carries the cos phi it is given at.
        if (F.PowerFactor && F.SelfConsumptionDefined) s += ";" + F.CosPhiGlob;
        break;
      case viEBatLss:
        s += ";  (" + T("XXOfBatteryContribution", {PercentStr(cur.EnergySpec * 100, 0, std::clamp(F.PCNDec, 0, 9))}) + ")";
        break;
      case viE_Grid:
        s = T("E_Grid");
        if (self || (storage && F.Strategy == gsSelfConsumption))
          s = F.NoGridInjection ? T("UserFromSolarAndFromGrid") : T("Dispatch_UserAndGridReinjection");
        else if (storage && F.Strategy == gsWeakGrid)
          s = F.NoGridInjection ? T("User_Solar_FrGrid_Missing") : T("User_Grid_Missing");
        else if (F.PowerFactor) s = T("E_GridAct");
        break;
      case viEReGrid: {
        s = F.LeadingPhase ? T("EReGridFrom") : T("EReGrid");
        const double ap = V(viEApGrid, cur.UnitID == uiMVARh ? uiMVAh : cur.UnitID == uiGVARh ? uiGVAh : uikVAh);
        const double act = V(viE_Grid, F.EnergyUnit);
        // Without apparent energy (no production) the nominal factor stands.
        double c = ap > 1e-9 ? act / ap : F.CosPhiNominal;
        if (std::fabs(c - F.CosPhiNominal) < 0.003) c = F.CosPhiNominal;
        s += ": " + T("AverageCosPhi_short", toCapital) + " = " + ReStr(c, 0, 3);
        break;
      }
      default: break;
    }
    return;
  }
  switch (v) {
    case viE_BkUp: s = T("BackUpGenerator"); break;
    case viE_PmpOp: s = T("OperatingElectricalEnergyAtPump"); break;
    case viE_Hydro: s = T("E_Hydro"); break;
    case viW_Used: s = T("DynamicHeadLosses"); break;
    default: break;
  }
}

}  // namespace

void TLossTree::Fill(TVarSimulList& aList, const TLossTreeFacts& aFacts, int aMonth) {
  TypeSyst = aFacts.TypeSyst;
  TLossTreeBuilder(aList, aFacts, aMonth, *this).Run();
  WriteLogIrradiances(aList, aFacts);
  WriteLogValues(*this);
}

}  // namespace tarvik
