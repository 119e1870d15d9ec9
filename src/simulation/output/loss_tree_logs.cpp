// The developer's view of a loss tree: the balance checks of the irradiance chain and of the array losses, the
// irradiance table and the tree's nodes written to the program log.
#include <array>
#include <cmath>
#include <string>

#include "project/variant/vcalcul.h"
#include "simulation/output/loss_tree.h"
#include "simvars/var_simul_list.h"
#include "util/core/log.h"
#include "util/core/runtime_env.h"
#include "util/core/texts.h"
#include "util/core/ui_bridge.h"
#include "util/text/number_format.h"
#include "util/text/string_utils.h"

namespace tarvik {

namespace {

constexpr const char* kLtlEol = "\r\n";

// The value of a variable for the month (1 to 12) or the whole period (14); 0 when the results do not hold it.
double LtlValue(TVarSimulList& aList, TVarIdent aVar, int aNoMois, tUnitIdent aUnit) {
  if (!aList.Contains(aVar)) return 0.0;
  // Any month number outside 1 to 12, not only 14, is read as the whole period, so an out-of-range
  // month gives the yearly figure rather than an error.
  const double y = aNoMois >= 1 && aNoMois <= 12 ? aList.ValueN(aVar, aNoMois, vaMonth, aUnit, 1.0)
                                                  : aList.ValueN(aVar, 14, vaYear, aUnit, 1.0);
  // A NaN compares false with everything, so it would get past the "<= 0.5" exits of both balance
  // checks and set off a report. As 0 it counts as a variable that is absent.
  return std::isfinite(y) ? y : 0.0;
}

std::string LtlLine(const char* aName, double aValue, int aDecimals) {
  return std::string(aName) + ReStr(aValue, 0, static_cast<uint8_t>(aDecimals)) + kLtlEol;
}

// The irradiance on the collectors recomputed from the horizontal-to-effective chain: logged when it is more than
// 0.5 % away from the effective irradiation.
void LtlIrradianceBalance(TVarSimulList& aList, int aNoMois) {
  const auto W = [&](TVarIdent v, tUnitIdent u) { return LtlValue(aList, v, aNoMois, u); };
  const auto I = [&](TVarIdent v) { return W(v, uikWh_m2); };
  const auto F = [&](TVarIdent v) { return W(v, uiNone); };
  // The order follows the chain: the threshold part comes off first, then the factors multiply
  // what is left, and only then are the plain kWh/m2 terms added or taken off. With 2000 incident,
  // nothing below the threshold and factors 0.97 and 0.98, the balance is 1901.2; against an
  // effective 1900 the error is 0.06 % and nothing is logged.
  double bal = I(viGlobInc) - I(viGincThr);
  // A factor of 0 is one the results do not hold.
  for (TVarIdent f : {viFHrzGl, viFShdGl, viFIAMGl, viFSlgGl})
    if (F(f) > 1e-9) bal *= F(f);
  bal += I(viReflFrt) - I(viDifLoss) - I(viFocLoss);
  const double eff = I(viGlobEff);
  // The divisor is held at 1 kWh/m2 or more, so a month without effective irradiation does not
  // divide by zero; below that level the error is no longer a true percentage of the effective
  // value.
  const double err = (bal - eff) * 100 / std::max(eff, 1.0);
  if (std::fabs(err) <= 0.5) return;
  std::string s = std::string("Irradiance values: ") + kLtlEol;
  s += LtlLine("GlobHor = ", I(viGlobHor), 1) + LtlLine("GlobInc = ", I(viGlobInc), 1) +
       LtlLine("GlobHrz = ", I(viGlobHrz), 1) + LtlLine("GlobShd = ", I(viGlobShd), 1) +
       LtlLine("GlobIAM = ", I(viGlobIAM), 1) + LtlLine("GlobEff = ", eff, 1);
  s += std::string("Irradiance components") + kLtlEol;
  s += LtlLine("GincThr = ", I(viGincThr), 1) + LtlLine("BeamNor = ", I(viBeamNor), 1) +
       LtlLine("DifsInc = ", I(viDifSInc), 1) + LtlLine("Alb_Inc = ", I(viAlb_Inc), 1);
  s += std::string(kLtlEol) + "Loss factors (1 = no loss)" + kLtlEol;
  // FIAMShd is listed for reading only: it is not among the factors multiplied into the balance
  // above.
  s += LtlLine("FIAMShd = ", F(viFIAMShd), 3) + LtlLine("FHrzGl  = ", F(viFHrzGl), 3) +
       LtlLine("FShdGl  = ", F(viFShdGl), 3) + LtlLine("FIAMGl  = ", F(viFIAMGl), 3) +
       LtlLine("FSlgGl  = ", F(viFSlgGl), 1);
  s += std::string(kLtlEol) + "Other losses" + kLtlEol;
  s += LtlLine("DifLoss = ", I(viDifLoss), 1) + LtlLine("FocLoss = ", I(viFocLoss), 1) +
       LtlLine("ReflFrt = ", I(viReflFrt), 1);
  s += std::string("Final balance vs GlobEff") + kLtlEol + kLtlEol;
  s += "EGlobBalance = " + ReStr(bal, 0, 0) + " kWh/m2" + kLtlEol;
  // The same label is used twice: here for the absolute difference, signed as balance minus
  // effective, and on the next line for the percentage that was tested.
  s += "EGlobErr = " + ReStr(bal - eff, 0, 1) + " kWh/m2" + kLtlEol;
  s += "EGlobErr = " + ReStr(err, 0, 2) + " %";
  WriteLogMsg(s, "TLossDiagramPlot", "VerifLossBalance", ltNorm);
}

// The array's energy at its maximum power point recomputed from its nominal energy less its losses: a developer
// warning when it is more than 0.5 % away.
void LtlArrayBalance(TVarSimulList& aList, int aNoMois) {
  const auto E = [&](TVarIdent v) { return LtlValue(aList, v, aNoMois, uikWh); };
  struct TLtlLoss {
    TVarIdent Var;
    const char* Name;  // empty: subtracted, not listed
  };
  // One table serves both the subtraction and the listing, so a loss added here enters both. An
  // entry with an empty name still counts in the balance. A loss the results do not hold reads as
  // 0 and changes nothing, and a negative value (a gain) raises the balance.
  static constexpr std::array<TLtlLoss, 16> kLosses{{{viDegrLss, "DegrLss = "}, {viGIncLss, "GIncLss = "},
                                                     {viTempLss, "TempLss = "}, {viShdElec, "ShdElec = "},
                                                     {viOP_Oper, "OP_Oper = "}, {viOP_Pmin, "OP_PMin = "},
                                                     {viOP_Pmax, "OP_PMax = "}, {viOP_Imax, ""},
                                                     {viLigSoak, "LigSoak = "}, {viModQual, "ModQual = "},
                                                     {viLIDLoss, "LIDLoss = "}, {viMisLoss, "MisLoss = "},
                                                     {viMismBak, "Mismbak = "}, {viSpctCor, "SpctCor = "},
                                                     {viOhmLoss, "OhmLoss = "}, {viMixLoss, "MixLoss = "}}};
  const double nom = E(viEArrNom), mpp = E(viEArrMPP);
  double bal = nom;
  for (const TLtlLoss& l : kLosses) bal -= E(l.Var);
  // From here bal is no longer an energy level but the part the losses leave unexplained. With
  // 1000 kWh nominal, 90 kWh of losses and 905 kWh at the maximum power point, 5 kWh remain, or
  // 0.55 %, and the warning is shown.
  bal -= mpp;
  // The tiny floor only prevents a division by zero. An array with no energy at all gives 0 and
  // stays quiet, while a remainder against zero energy gives a huge percentage and warns.
  const double err = bal * 100 / std::max(mpp, 0.001);
  if (std::fabs(err) <= 0.5) return;
  std::string s = std::string("Array losses [kWh]") + kLtlEol;
  s += LtlLine("EArrNom = ", nom, 2) + LtlLine("EArrMPP = ", mpp, 2);
  for (const TLtlLoss& l : kLosses)
    if (*l.Name != '\0') s += LtlLine(l.Name, E(l.Var), 2);
  s += std::string(kLtlEol) + "EArrMPPBal = " + ReStr(bal, 0, 2) + kLtlEol + "EArrMPPErr = " + PercentStr(err, 0, 2);
  ShowWarning(s, "TLossDiagramPlot.VerifLossBalance");
}

}  // namespace

// The two checks are independent: the first returning early, or writing its log entry, does not
// keep the second from running.
void VerifLossBalance(TVarSimulList& aList, int aNoMois) {
  LtlIrradianceBalance(aList, aNoMois);
  LtlArrayBalance(aList, aNoMois);
}

void LossTreeDebugChecks(TVCalcul& aVariant, TVarSimulList& aList, const TLossTreeFacts& aFacts, int aNoMois) {
  if (!RuntimeEnv().Debug) return;
  if (aFacts.TypeSyst == stDCGrid || aFacts.TypeSyst == stPumping) {
    VerifLossBalance(aList, aNoMois);
    return;
  }
  // The variant's own check is given no month, so aNoMois matters only for the DC-grid and pumping
  // systems handled above.
  const tErrorRec rec = aVariant.VerifSimulResults();
  if (rec.HasErrorOrWarning())
    ShowWarning(std::string("Debugmode only: ") + kLtlEol + rec.EMessage + kLtlEol + "\n" + rec.EAdvice,
                "TLossDiagramPlot.FillTreeView Err");
}

void WriteLogIrradiances(TVarSimulList& aList, const TLossTreeFacts& aFacts) {
  constexpr TVarIdent kNone = viNone;
  struct TLtlRow {
    const char* Title;  // 10 characters
    // Cells are placed by position, so a stage without a value for a column needs kNone there;
    // leaving it out would shift the later values to the left.
    std::array<TVarIdent, 6> Cells;
    bool ConcentratingOnly;
  };
  static constexpr std::array<TLtlRow, 8> kRows{{
      {"Incident  ", {viGlobInc, viGincThr, viBeamInc, kNone, viDifSInc, viAlb_Inc}, false},
      {"DifLoss   ", {kNone, viDifLoss, kNone, kNone, kNone, kNone}, true},
      {"Horizon   ", {viGlobHrz, viHrzLoss, viHrzBLss, viHrzCLss, viHrzDLss, viHrzALss}, false},
      {"Shadings  ", {viGlobShd, viShdLoss, viShdBLss, viShdCLss, viShdDLss, viShdALss}, false},
      {"IAM       ", {viGlobIAM, viIAMLoss, viIAMBLss, viIAMCLss, viIAMDLss, viIAMALss}, false},
      {"FocLoss   ", {viGlobIAM, viFocLoss, kNone, kNone, kNone, kNone}, true},
      {"Soiling   ", {kNone, viSlgLoss, viSlgBLss, viSlgCLss, viSlgDLss, viSlgALss}, false},
      {"Effectif  ", {viGlobEff, kNone, viBeamEff, viCircEff, viDiffEff, viAlb_Eff}, false},
  }};
  std::string s = std::string("Irradiance values") + kLtlEol + "            Global    Loss    Beam  Diffuse Albedo" +
                  kLtlEol;
  for (const TLtlRow& r : kRows) {
    if (r.ConcentratingOnly && !aFacts.Concentrating) continue;
    // Titles of 10 characters and cells of 8, blank ones included, keep the rows aligned with each
    // other.
    s += r.Title;
    // In kWh/m2, the irradiations' own unit: the energy unit kWh is none of theirs, and the table's figures are the
    // kilowatt-hours per square metre of the balance line all the same.
    for (TVarIdent v : r.Cells) s += v == kNone ? std::string(8, ' ') : ReStr(LtlValue(aList, v, 14, uikWh_m2), 8, 1);
    s += kLtlEol;
  }
  WriteLogMsg(s, "TLossDiagramPlot", "WriteLogIrradiances", ltDev);
}

void WriteLogValues(const TLossTree& aTree) {
  WriteLogMsg(std::string("Loss diagram: Index in TTreeNode (absolute and branch)") + kLtlEol +
                  "Gl Br  LossType    Variable  EnBefor  EnAfter  LossPC   EnSpec   ParSpec  ParSpec1  Label",
              "LossDiagramPlot", "WriteLogValues", ltDev);
  int absolute = 0;
  // The absolute index is shared by all calls and grows by one per entry, whereas the branch index
  // is given by the caller and restarts at 0 within each node's details. A first node with two
  // details followed by a second node gives absolute 0, 1, 2, 3 and branch 0, 0, 1, 1.
  const auto entry = [&absolute](const TLossTreeNode& n, int aBranch) {
    const std::string kind = LossTypeStr(n.Element.LossTypeL);
    WriteLogMsg(IntStr(absolute++, 3) + IntStr(aBranch, 3) + " " + PadRight(kind, 11) + n.Element.DisplayStr(4) +
                    "  " + n.Text,
                "", kind, ltNorm);
  };
  // A node is written before its details, which is what makes the absolute index follow tree
  // order. Two levels are walked; details of a detail would not be logged.
  for (size_t i = 0; i < aTree.Nodes.size(); ++i) {
    entry(aTree.Nodes[i], static_cast<int>(i));
    for (size_t j = 0; j < aTree.Nodes[i].Details.size(); ++j) entry(aTree.Nodes[i].Details[j], static_cast<int>(j));
  }
}

}  // namespace tarvik
