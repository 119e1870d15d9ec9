// The loss tree as the separated table the loss diagram's window and the result export put on the clipboard.
#include <cmath>

#include "simulation/output/loss_tree.h"
#include "util/core/global_vars.h"
#include "util/core/texts.h"
#include "util/text/number_format.h"
#include "util/text/separated_fields.h"

namespace tarvik {

std::string LossTreeClipboardText(const TLossTree& aTree, const TLossTreeFacts& aFacts, const std::string& aFileExt,
                                  const std::string& aTitle, char aSep) {
  // The numbers are written with the settings' decimal character for a paste into a spreadsheet; the thread's
  // setting is given back on the way out.
  TGlobalVars& gv = ThreadGlobalVars();
  // The old setting is captured when the scope object is built, so that must happen before DecCarW
  // is set to true. The destructor restores it on an exception too.
  struct TDecCarScope {
    TGlobalVars& Gv;
    bool Saved;
    ~TDecCarScope() { Gv.DecCarW = Saved; }
  } decCarScope{gv, gv.DecCarW};
  gv.DecCarW = true;
  const std::string S(1, aSep);
  const std::string nl = "\r\n";
  std::string t = aFileExt + S + aTitle + nl + S + T("LossDiagramValues", toCapital) + " " + nl + "LossType" + S +
                  T("Variable", toCapital) + S + T("Loss", toCapital) + "[PC]" + S + T("EnergyAfter", toCapital) + S +
                  nl + "\n";
  // The number of decimals carries over from row to row: 1 for irradiations, then the value chosen
  // at EArrNom for the energies after it.
  int d = 1;
  // Values picked up on the way and used by later rows: A the collector area, G the effective
  // irradiation, R the rear irradiation and B the bifaciality factor as a fraction. The GlobHor,
  // GlobEff and GlobBak rows must therefore come before EArrNom; a value not met stays 0.
  double A = 0, G = 0, R = 0, B = 0;
  std::string previousUnit;
  const bool grid = aFacts.TypeSyst == stGrid, standAlone = aFacts.TypeSyst == stBattery;
  // Each main node is followed directly by its details. The pointers hold because the tree is not
  // changed here.
  std::vector<const TLossTreeNode*> nodes;
  for (const TLossTreeNode& n : aTree.Nodes) {
    nodes.push_back(&n);
    for (const TLossTreeNode& c : n.Details) nodes.push_back(&c);
  }
  for (const TLossTreeNode* node : nodes) {
    const TLossElement& e = node->Element;
    const TVarIdent v = e.VaridentL;
    const bool mainLoss = e.LossTypeL == tLossType::ltMainPC;
    // A skipped node leaves its details in the list, where they are judged on their own.
    if ((mainLoss && (v == viFIAMShd || v == viEArrMPP || v == viInvLoss)) || (standAlone && v == viEBatLss)) continue;
    std::string U = TUnits::UName(e.UnitID);
    // An element whose unit has no name takes the one of the last row handled.
    if (U.empty()) U = previousUnit;
    if (e.UnitID == uikWh_m2) d = 1;
    std::string L = node->Text;
    bool dataLine = true;
    switch (v) {
      case viGlobHor:
        A = e.ParamSpec1;
        t += S + T("GlobHor", toCapital) + " " + T("ForXXM2OfCollectors", {ReStr(A, 0, 1)}) + nl;
        break;
      case viGlobGnd:
        t += nl + S + T("BifacialGlobHorizon", toCapital) + " = " + ReStr(e.ParamSpec1, 0, 1) + " " +
             TUnits::UName(uim2) + nl;
        break;
      case viBkVFLss: t += S + T("RearSideIrradianceNormalizedToXX", {ReStr(A, 0, 1)}) + nl; break;
      case viGlobEff:
        G = e.EnergyAfter;
        L = NthField(node->Text, 2);
        break;
      case viEArrNom: {
        // The rear side counts by its bifaciality: 1800 in front and 200 behind at 0.7 give 1940
        // kWh/m2. On 500 m2 that is 970000 kWh, shown as 970 when the element is in MWh.
        G += B * R;
        t += nl + S + T("GlobalEffectiveEnergy", toCapital) + " " + S + S + ReStr(G, 0, 1) + S + TUnits::UName(uikWh_m2);
        if (R > 1) t += S + "(" + T("FrontPlusBackSide") + ")";
        t += nl + S + T("OnAnAreaOf") + S + S + ReStr(A, 0, 1) + S + TUnits::UName(uim2) + S + T("OfCollectors") + nl;
        d = SignifDecimals(e.EnergyAfter, 5, 3);
        const double f = e.UnitID == uiGWh ? 1e6 : e.UnitID == uiMWh ? 1e3 : 1.0;
        t += S + T("TotalEnergyOnCollectors", toCapital) + S + S + ReStr(G * A / f, 0, static_cast<uint8_t>(d)) + S + U +
             S + T("TotalAvailableIrradiation", toCapital) + nl;
        t += S + T("EfficiencyAtSTC", toCapital) + S + S + PercentStr(e.ParamSpec, 0, 2) + S + S + "(" +
             T("OneDiodeModel", toCapital) + ")" + nl + "\n";
        t += S + T("ArrayLosses", toCapital) + nl;
        L = T("EArrNom", toCapital);
        break;
      }
      default: break;
    }
    if (grid && v == viEReGrid) {
      t += nl + S + T("FinalEnergiesPowerFactor", toCapital) + " (" + aFacts.CosPhiGlob + ")" + nl;
      L = NthField(node->Text, 1, ':');
    }
    if (grid && v == viCL_Chrg)
      t += nl + S + T("BatteryManagement", toCapital) + " (" + T("StoredRestoredEnergy", toCapital) + ")" + nl;
    if (standAlone && v == viCnvLoss) {
      t += nl + S + T("ConverterLosses", toCapital) + nl;
      // This element only opens its section; no row of values is written for it.
      dataLine = false;
    }
    if (standAlone && v == viEDirect)
      t += nl + S + (aFacts.UsesBackUp ? T("BatteryManagementForPV", toCapital) : T("BatteryManagement")) + " (" +
           T("StoredRestoredEnergy") + ")" + nl;
    if (standAlone && v == viE_User) t += nl + S + T("UsersNeeds", toCapital) + nl;
    // The clamp comes before the cast, as a negative count would wrap to a large unsigned one.
    const auto dec = static_cast<uint8_t>(std::clamp(d, 0, 9));
    const tLossValueRule rule = LossValueRuleOf(e, aFacts.TypeSyst);
    std::string X = ReStr(LossRuleValue(e, rule), 0, dec), P;
    if (mainLoss || e.LossTypeL == tLossType::ltDetailPC || v == viGlobInc) P = PercentStr(e.LossPC(), 0, 3);
    // Replaces the percentage set just above: 50 added for a load of 1000 gives 5 %.
    if (rule == tLossValueRule::lvAdded)
      // A share of the load; without a load it has no meaning: left empty.
      P = std::fabs(e.EnergySpec) > 1e-9 ? PercentStr(e.LosskWh() * 100 / e.EnergySpec, 0, 3) : "";
    // Water volumes override the rule's value and are written without decimals; only the storage
    // balance keeps a percentage.
    if (v == viWPumped || v == viWStoBal || v == viW_Used || v == viW_Miss) {
      X = ReStr(e.EnergySpec, 0, 0);
      P = v == viWStoBal ? PercentStr(e.LossPC(), 0, 3) : "";
    }
    if (v == viH_Stat || v == viH_DrawD || v == viH_Loss) {
      X = ReStr(e.EnergySpec, 0, 0);
      P = PercentStr(e.LossPC(), 0, 3);
      // Heads go back to their own unit name, even an empty one, undoing the fallback to the
      // previous row's unit.
      U = TUnits::UName(e.UnitID);
    }
    if (dataLine)
      t += LossTypeStr(e.LossTypeL) + S + VarIdentToStr(v) + S + P + S + X + S + U + S + L + nl;
    // Stored after the row itself, for the sum made at EArrNom; the extra line shows the same
    // product, 140 for 200 at 0.7.
    if (v == viGlobBak) {
      R = e.EnergyAfter;
      B = e.ParamSpec1;
      t += S + T("BifacialityFactor", toCapital) + S + PercentStr(B * 100, 0, 1) + S + ReStr(B * R, 0, dec) + S + U + S +
           T("RearSideUseableIrradiance", toCapital) + nl;
    }
    // These headings follow their row, since they introduce the losses that come after it.
    if (v == viEArrMPP) t += nl + S + T("SystemLosses", toCapital) + nl;
    if (v == viEOutInv) t += nl + S + T("LossesAfterInv", toCapital) + nl;
    previousUnit = U;
  }
  return t;
}

}  // namespace tarvik
