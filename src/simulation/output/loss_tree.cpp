#include "simulation/output/loss_tree.h"

#include <cmath>
#include <initializer_list>

#include "simvars/var_simul_list.h"

namespace tarvik {

namespace {

class TTreeBuilder {
 public:
  TTreeBuilder(TVarSimulList& aList, int aMonth) : L(aList), fMonth(aMonth) {}

  double Y(TVarIdent v, tUnitIdent u) const {
    if (!L.Contains(v)) return 0.0;
    const double x = fMonth >= 1 && fMonth <= 12 ? L.ValueN(v, fMonth, vaMonth, u, 1.0)
                                                  : L.ValueN(v, 14, vaYear, u, 1.0);
    return std::isfinite(x) ? x : 0.0;
  }
  double E(TVarIdent v) const { return Y(v, uikWh); }
  std::string Label(TVarIdent v) const { return L.Contains(v) ? L.Libelle(v) : VarIdentToStr(v); }

  void Stage(std::string aLabel, double aValue, bool aIrrad = false) {
    Nodes.push_back({tLossNodeKind::lnStage, std::move(aLabel), aValue, aIrrad, false, 0});
  }
  void Loss(std::string aLabel, double aValue, double aRef, bool aIrrad = false) {
    TLossNode n{tLossNodeKind::lnLoss, std::move(aLabel), aValue, aIrrad, aRef > 1e-9, 0};
    if (n.HasShare) n.Share = 100 * aValue / aRef;
    Nodes.push_back(std::move(n));
  }
  // Small losses of the array and system parts are left out.
  void LossIfAny(std::string aLabel, double aValue, double aRef) {
    if (std::fabs(aValue) > 1e-6) Loss(std::move(aLabel), aValue, aRef);
  }

  TVarSimulList& L;
  std::vector<TLossNode> Nodes;

 private:
  int fMonth;
};

void StandAlone(TTreeBuilder& b, double mpp) {
  const double arr = b.E(viEArray);
  b.Loss("Array on the battery (off its maximum power point, disconnected)", mpp - arr, mpp);
  b.Stage(b.Label(viEArray), arr);
  b.Loss(b.Label(viEUnused), b.E(viEUnused), arr);
  b.Stage(b.Label(viEBatCh), b.E(viEBatCh));
  b.Stage(b.Label(viEBatDis), b.E(viEBatDis));
  if (std::fabs(b.E(viE_BkUp)) > 1e-6) b.Stage(b.Label(viE_BkUp), b.E(viE_BkUp));
  b.Stage(b.Label(viE_Load), b.E(viE_Load));
  b.Stage(b.Label(viE_Miss), b.E(viE_Miss));
  b.Stage(b.Label(viE_User), b.E(viE_User));
}

void Pumping(TTreeBuilder& b, double mpp) {
  const double arr = b.E(viEArray), op = b.E(viE_PmpOp);
  b.Loss("Array at its operating point (converter, thresholds)", mpp - arr, mpp);
  b.Stage(b.Label(viEArray), arr);
  for (TVarIdent v : {viCL_Oper, viEPmpThr, viEPmpOvr, viETkFull, viELowLev, viEUnused}) b.LossIfAny(b.Label(v), b.E(v), arr);
  b.Stage(b.Label(viE_PmpOp), op);
  b.Loss("Pump efficiency", op - b.E(viE_Hydro), op);
  b.Stage(b.Label(viE_Hydro), b.E(viE_Hydro));
}

void Grid(TTreeBuilder& b, double mpp) {
  const double out = b.E(viEOutInv);
  double limits = 0;
  for (TVarIdent v : {viIL_Pmin, viIL_Pmax, viIL_Vmin, viIL_Vmax, viIL_Imax, viIL_Nigh}) limits += b.E(v);
  b.Loss("Inverter loss during operation (efficiency)", mpp - limits - out, mpp);
  b.Loss("Inverter limits (power, voltage, current, threshold, night)", limits, mpp);
  b.Stage("Available energy at inverter output", out);
  const double aux = b.E(viAux_Lss);
  double ac = 0;
  for (TVarIdent v : {viEACOhmL, viEMVTrfL, viEMVOhmL, viEHVTrfL, viEHVOhmL}) ac += b.E(v);
  b.LossIfAny("Auxiliaries", aux, out);
  b.Loss("AC losses (wiring, transformers)", ac, out - aux);
  b.LossIfAny("System unavailability", b.E(viUnavLss), out);
  b.Stage("Energy injected into grid", b.E(viE_Grid));
}

}  // namespace

std::vector<TLossNode> BuildLossTree(TVarSimulList& aList, tSystemType aKind, int aMonth) {
  TTreeBuilder b(aList, aMonth);
  auto irr = [&b](TVarIdent v) { return b.Y(v, uikWh_m2); };
  const double hor = irr(viGlobHor), inc = irr(viGlobInc);
  b.Stage("Horizontal global", hor, true);
  TLossNode t{tLossNodeKind::lnTransposition, "Global incident in the plane", inc, true, hor > 0, 0};
  if (t.HasShare) t.Share = 100 * (inc / hor - 1);
  b.Nodes.push_back(std::move(t));
  const double iam = irr(viIAMBLss) + irr(viIAMCLss) + irr(viIAMDLss) + irr(viIAMALss);
  const double slg = irr(viSlgBLss) + irr(viSlgCLss) + irr(viSlgDLss) + irr(viSlgALss);
  b.Loss("Incidence angle (IAM)", iam, inc, true);
  b.Loss("Soiling", slg, inc - iam, true);
  b.Stage("Effective irradiation", irr(viGlobEff), true);
  const double nom = b.E(viEArrNom);
  b.Stage("Array nominal energy (STC efficiency)", nom);
  // The array losses in the order of the diagram, each a share of what is left before it.
  double ref = nom;
  for (TVarIdent v : {viDegrLss, viGIncLss, viTempLss, viSpctCor, viShdElec, viOP_Pmin, viOP_Pmax, viOP_Imax,
                      viOP_Oper, viLigSoak, viModQual, viLIDLoss, viMisLoss, viMismBak, viOhmLoss, viMixLoss}) {
    const double x = b.E(v);
    if (std::fabs(x) < 1e-6) continue;
    b.Loss(b.Label(v), x, ref);
    ref -= x;
  }
  const double mpp = b.E(viEArrMPP);
  b.Stage("Array virtual energy at MPP", mpp);
  if (aKind == stBattery) StandAlone(b, mpp);
  else if (aKind == stPumping) Pumping(b, mpp);
  else Grid(b, mpp);
  return std::move(b.Nodes);
}

}  // namespace tarvik
