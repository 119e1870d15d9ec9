#pragma once
// The loss tree of a variant: the energy followed from the horizontal irradiation down to what the system delivers,
// as a column of main energies with the losses (or gains) between them and the details of each main loss. Every
// stage is one TLossElement naming its simulation variable, its kind and the energies before and after it. The
// tree is filled by a fixed sequence of 100 steps (loss_steps.def) from the stored results of one month or of the
// whole period, and it is the one source of the loss diagram's picture, the command line's loss listing and the
// report's values.
#include <cstdint>
#include <string>
#include <vector>

#include "simulation/output/loss_element.h"
#include "simvars/var_ident.h"
#include "util/core/version_number.h"
#include "util/tags/enum_codes.h"
#include "util/text/units.h"

namespace tarvik {

class TVarSimulList;
class TVCalcul;

// Bits of TLossElement::LossOptions set by the grid steps for the drawing (bit 0 is the drawing's own).
inline constexpr int32_t kLossGridSelf = 1 << 1;      // self-consumption shown on the grid energy
inline constexpr int32_t kLossGridStorage = 1 << 2;   // grid storage used
inline constexpr int32_t kLossNoInjection = 1 << 3;   // nothing injected into the grid
inline constexpr int32_t kLossWeakGridSelf = 1 << 4;  // weak-grid storage with self-consumption

struct TLossTreeNode {
  std::string Text;  // the label; a ";" splits it into the two lines the drawing shows
  TLossElement Element{nullptr, viNone, tLossType::ltNone};
  std::vector<TLossTreeNode> Details;  // children of a main loss
};

// What the tree needs of the variant beyond its results. LossTreeFactsOf reads them from a variant; a test sets
// them by hand.
struct TLossTreeFacts {
  tSystemType TypeSyst = stGrid;
  bool Concentrating = false;
  double ModulesArea = 0;  // m2
  bool BiFacialModel = false;    // the array has a bifacial model
  double BiFacialAreaRatio = 1;  // module area per ground area of the model (the rows' width over their pitch)
  bool UsesBiFacial = false;
  double BiFacialityFactor = 0;
  double PNomRef = 0;  // kWp at STC
  int NoYearSimul = 1;
  bool UsesDegradation = false;
  double DegradMismFactor = 0, PMismString = 0;
  // What the electrical shading loss was computed on: sheds by their strings in width (0: no sheds), or the scene's
  // module strings or the module layout; the array's effective optimizers are Maxim's (their efficiency counted
  // with the operating loss).
  int ShedsStringsInWidth = 0;
  bool ShdByStrings = false, ShdByModLayout = false, MaximOptimizer = false;
  // Grid systems.
  bool GridStorage = false, SelfConsumption = false, GridStorageAssigned = false, PeakShaving = false;
  tGridStorageStrategy Strategy = gsNoStorage;
  bool NoGridInjection = false, PowerFactor = false, ACWiring = false, MVTransfo = false, HVTransfo = false;
  bool GridLimit = false;
  double CosPhiNominal = 1;
  bool LeadingPhase = false;
  // User needs are defined (whether or not they are used), and the system's average cos phi as its text.
  bool SelfConsumptionDefined = false;
  std::string CosPhiGlob;
  // Stand-alone and pumping systems.
  bool BackUp = false, UsesBackUp = false, UsesConverter = false, LithiumBattery = false;
  tTypeRegulPmp TypeRegulPmp = rpNone;
  bool Well = true;
  // Version of the program that wrote the variant.
  TVersion Version{7, 5, 0};
  // The diagram's units (never the user's global ones, which the diagram leaves alone).
  tUnitIdent EnergyUnit = uikWh, IrradUnit = uikWh_m2, HeadUnit = uimeterW, VolPmpUnit = uim3_year;
  int EnergyNDec = 0, PCNDec = 1;  // decimals of the diagram's energies and percentages
};

class TLossTree {
 public:
  // aMonth: 1 to 12, or 14 for the whole period.
  void Fill(TVarSimulList& aList, const TLossTreeFacts& aFacts, int aMonth = 14);
  // Every node and its elements gone: a tree filled again starts from nothing.
  void ClearTreeView() { Nodes.clear(); }
  std::vector<TLossTreeNode> Nodes;  // top-level nodes in creation order
  int NoMois = 14;
  tSystemType TypeSyst = stGrid;  // the kind of system it was filled for: its texts' value rules depend on it

  // The first element of a variable, details included; null when absent.
  const TLossElement* LossElementByVarIdent(TVarIdent aVar) const;
  const TLossTreeNode* NodeByVarIdent(TVarIdent aVar) const;
};

// Which of an element's values the tree's texts (the clipboard table, the listings of the command line and the
// result pane) give as what its stage is worth, when its energy after is not it: the battery stages of a stand-alone
// system follow the stored energy (EnergySpec: the charge from the array, the balance left after each battery loss,
// what is restored) rather than the flow through the column, as does the charge of a pumping system's battery; a
// grid battery's charge is taken before the charger's loss (ParamSpec); the missing and back-up energies added on
// the left are the difference of their energies (a grid's missing energy, a main energy, is its own level); heads
// and water volumes carry the energy level on and give their own value (EnergySpec).
enum class tLossValueRule : uint8_t { lvEnergyAfter, lvEnergySpec, lvParamSpec, lvAdded };
tLossValueRule LossValueRuleOf(const TLossElement& aElement, tSystemType aSyst);
// The value that rule selects.
double LossRuleValue(const TLossElement& aElement, tLossValueRule aRule);

// The stand-alone energies corrected against the load so that the tree balances although the battery losses are
// computed from currents: solar plus back-up within 1 % of the load or above it becomes the load, the excess taken
// off the back-up (or the solar energy without one). Returns the relative error before correction (0 without load).
struct TStandAloneEnergies {
  double Solar = 0, BackUp = 0, User = 0, Miss = 0;
};
double CorrectSA_E_Solar(TVarSimulList& aList, int aNoMois, tUnitIdent aUnitID, bool aUsesBackUp,
                         TStandAloneEnergies& aEnergies);

// The tree as the separated table of the clipboard and the result export: a header (the variant file's
// extension aFileExt and title), then per element its kind, variable, loss %, value, unit and label, with section
// lines (irradiation on the collectors, array and system losses, battery management ...); fields end with aSep.
std::string LossTreeClipboardText(const TLossTree& aTree, const TLossTreeFacts& aFacts, const std::string& aFileExt,
                                  const std::string& aTitle, char aSep);

// The facts of a variant (its system, array, storage) and the diagram's units for its results.
TLossTreeFacts LossTreeFactsOf(const TVCalcul& aVariant);

// ---- Developer checks and logs (loss_tree_logs.cpp) ----
// The irradiance chain recomputed from horizontal to effective (logged when more than 0.5 % away from the effective
// irradiation) and the array's energy at its maximum power point recomputed from its nominal energy less its losses
// (a developer warning when more than 0.5 % away); aNoMois 1 to 12, or 14 for the whole period.
void VerifLossBalance(TVarSimulList& aList, int aNoMois);
// In debug mode only, before a loss tree of the variant is shown: the balance check above for DC-grid and pumping
// systems, the variant's check of its results (a developer warning with its message) for the others.
void LossTreeDebugChecks(TVCalcul& aVariant, TVarSimulList& aList, const TLossTreeFacts& aFacts, int aNoMois);
// The whole period's irradiance components at each stage of the chain, as a table in the log (developer level).
void WriteLogIrradiances(TVarSimulList& aList, const TLossTreeFacts& aFacts);
// Every node of the tree, in tree order, one log entry each: its absolute and branch index, kind, energies and label.
void WriteLogValues(const TLossTree& aTree);

}  // namespace tarvik
