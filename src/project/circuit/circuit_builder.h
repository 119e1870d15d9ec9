#pragma once
// Keeps the circuit tree of a grid-connected array in step with its sub-arrays. UpdateCircuit is what every caller
// uses: on an empty tree it builds one anew; otherwise it refreshes the tree in place (sub-array names,
// transformers, AC cables, inverter and string counts, the DC string wiring), keeping the user's arrangement and
// the nodes the refresh does not own, and builds anew only when the refreshed tree still does not match the array.
// Then it checks the tree: the error list tells what changed (information), what does not match (warnings) and
// whether a diagram can be drawn (efCRC_DiagramNotPossible).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "project/circuit/circuit_node.h"
#include "project/circuit/component_names.h"
#include "project/circuit/system_circuit.h"
#include "util/core/error_list.h"

namespace tarvik {

class TMainArray;
class TSubArray;

using TTransformerNodeArray = std::vector<TTransformerNode*>;

class TCircuitBuilder {
 public:
  // aMainArray must outlive the builder. An array without a circuit object gets none here (nothing is built).
  explicit TCircuitBuilder(TMainArray* aMainArray);

  void UpdateCircuit(TErrorList& aErrorList);
  // The checks alone: counts of every sub-array, unplaced branches, shared inverters; the tree is not changed.
  void VerifCircuit(TErrorList& aErrorList) const;
  // A new tree from the sub-arrays (what UpdateCircuit does on an empty or unmatched tree).
  void BuildCircuit(TErrorList& aErrorList);

  TSystemCircuit* Circuit() const;
  TCircuitNode* GetBaseNode() const;
  TTransformerNode* GetHVTransfoNode() const;
  // The transformer nodes that are not the HV one, descendants before their node.
  TTransformerNodeArray GetMVTransfoNodes() const;
  TCircuitNode* GetParentNode(const TCircuitNode* aNode) const;
  // How many times a string node's content stands above it: the counts of its ancestors up to the nearest
  // inverter node (the root without one).
  int32_t GetStringMultiplicity(const TCircuitNode* aStringNode) const;
  // Nodes of a kind with the sub-array id (all for a negative id), descendants before their node.
  std::vector<TCircuitNode*> GetNodes(TCircuitNodeKind aKind, int32_t aSubArrayId) const;
  // The nodes of one kind, for the callers that name the kind: inverters, MPPT inputs, strings, transformers.
  std::vector<TCircuitNode*> GetInverterNodes(int32_t aSubArrayId) const {
    return GetNodes(TCircuitNodeKind::ckInverter, aSubArrayId);
  }
  std::vector<TCircuitNode*> GetMPPTNodes(int32_t aSubArrayId) const {
    return GetNodes(TCircuitNodeKind::ckMPPT, aSubArrayId);
  }
  std::vector<TCircuitNode*> GetStringNodes(int32_t aSubArrayId) const {
    return GetNodes(TCircuitNodeKind::ckString, aSubArrayId);
  }
  std::vector<TCircuitNode*> GetTransformerNodes(int32_t aSubArrayId) const {
    return GetNodes(TCircuitNodeKind::ckTransformer, aSubArrayId);
  }
  const TComponentNameManager& ComponentNames() const { return fComponents; }
  // The model names and the inverter's power that the component names give for a sub-array or an inverter node.
  std::string GetInverterName(int32_t aSubArrayId) const { return fComponents.GetInverterName(aSubArrayId); }
  std::string GetPVModuleName(int32_t aSubArrayId) const { return fComponents.GetPVModuleName(aSubArrayId); }
  TPhysicalQuant GetInverterPnom(const TCircuitNode* aInverterNode) const {
    return fComponents.GetInverterPnom(aInverterNode);
  }
  TMainArray* MainArray() const { return fMainArray; }

  // A cable of aLength metres of the standard wire number (1..33; another number gives 35 mm²) in aMaterial.
  static void DefineCable(TCable& aCable, double aLength, int32_t aNoWire, TWireMaterial aMaterial);
  static void DefineNodeCable(TCircuitNode& aNode, double aLength, int32_t aNoWire, TWireMaterial aMaterial) {
    DefineCable(aNode.Cable(), aLength, aNoWire, aMaterial);
  }

  // "Manufacturer, Model" of each distinct module (inverter) of the array, in the order of its type lists.
  std::vector<std::string> GetAllPVModuleTypes() const;
  std::vector<std::string> GetAllInverterTypes() const;
  // The nominal power of the sub-array's inverter model (kW); 0 when the sub-array, its inverter or the model is
  // missing. For a node: of its sub-array, else of the first sub-array of its subtree (0 for none).
  double GetInverterPower(int32_t aSubArrayId) const;
  double GetInverterPower(const TCircuitNode* aInverterNode) const;
  // The variant that owns the array (null without array).
  TObjPV* GetVCalcul() const;
  // The base node when it is the injection point, else null.
  TInjectionPointNode* GetInjectionPointNode() const;
  // The node or one of its descendants is an empty node (false for none).
  static bool ContainsEmptyNode(const TCircuitNode* aNode);
  // The circuit's print settings (the defaults without circuit; setting them without circuit does nothing).
  tPaperFormat GetPaperFormat() const;
  void SetPaperFormat(tPaperFormat aPaperFormat);
  tPaperOrient GetPaperOrient() const;
  void SetPaperOrient(tPaperOrient aPaperOrient);
  bool GetShowLegend() const;
  void SetShowLegend(bool aShowLegend);

 private:
  TCircuitNode* ParentForBranch(TCircuitNode* aTop, TCircuitNode* aCommon, bool aPerSubArrayMV, TErrorList& aErrors);
  void BuildSubArrayBranch(const TSubArray& aSubArray, TCircuitNode& aParent, TErrorList& aErrors);
  void BuildUnbalancedPair(const TSubArray& aMain, const TSubArray& aSecondary, TCircuitNode& aParent,
                           TErrorList& aErrors);
  // Sub-arrays sharing one inverter model's nominal power (same inverter file and configuration) hang below one
  // inverter node of the inverters they share: their own MPPT inputs and strings below it.
  void BuildPowerSharingBranch(const std::vector<const TSubArray*>& aGroup, TCircuitNode& aParent, TErrorList& aErrors);
  // Places the power-sharing configurations (each below its own parent, or below the unassigned holder when its
  // inputs do not make whole inverters); aPlaced records every sub-array of a configuration.
  void BuildPowerSharing(TCircuitNode* aTop, TCircuitNode* aCommon, bool aPerSubArrayMV, std::vector<bool>& aPlaced,
                         TErrorList& aErrors);
  // The string part of a string node: the node itself, or the combiner boxes above it. Returns its top.
  std::unique_ptr<TCircuitNode> BuildStringWiring(std::unique_ptr<TCircuitNode> aString, const TSubArray& aSubArray);
  void DefineInverterACCable(TCircuitNode& aNode, const TSubArray& aSubArray) const;
  void UpdateMVTransfoNode(TTransformerNode& aNode, TErrorList& aErrors) const;
  void UpdateSubArrayMVTransfoNode(TTransformerNode& aNode, const TSubArray& aSubArray, TErrorList& aErrors) const;
  void UpdateHVTransfoNode(TTransformerNode& aNode, TErrorList& aErrors) const;

  void RefreshCircuit(TErrorList& aErrors);
  void RefreshSubArrayNames(TErrorList& aErrors);
  void RefreshHVTransfo(TErrorList& aErrors);
  void RefreshMVTransfos(TErrorList& aErrors);
  void RefreshACCables(TErrorList& aErrors);
  void RefreshSubArrayBranches(TErrorList& aErrors);
  void RemoveObsoleteNodes(TCircuitNode& aNode, TErrorList& aErrors);
  void RemoveMVTransfoNodes(TCircuitNode& aNode);
  TCircuitNode* GetInverterAttachNode() const;
  TCircuitNode* FindSubArrayParent(int32_t aSubArrayId) const;
  void RefreshSubArrayBranch(const TSubArray& aSubArray, TErrorList& aErrors);
  void RefreshInverterNodes(const TSubArray& aSubArray, TErrorList& aErrors);
  void RefreshStringCount(TCircuitNode& aInverterNode, int32_t aStrings, TErrorList& aErrors);
  void RefreshStringWiring(const TSubArray& aSubArray, TErrorList& aErrors);

  TMainArray* fMainArray;
  std::unique_ptr<TEmptyNode> fUnassignedNodes;
  TComponentNameManager fComponents;
};

// One line of the circuit's table: depth (root 0), kind, component name, the cable's wire ("Copper",
// "Aluminium", "Custom"; empty without cable), its length (m) and section (mm²), and its loss at STC in percent
// (100 · R · I / V with the current and voltage through one cable at the array's STC operating point).
struct TCircuitTableRow {
  int32_t Level = 0;
  std::string Kind;
  std::string Name;
  std::string Wire;
  double LengthM = 0;
  double SectionMM2 = 0;
  double LossPct = 0;
  bool HasCable = false;
};
// Depth first, in the tree's order.
std::vector<TCircuitTableRow> CircuitTable(const TCircuitBuilder& aBuilder);
// The name of a node as the table and the diagram show it: the component's short identifier and model (inverters,
// strings), the sub-array's name (MPPT inputs), the transformer's role, or the kind's name.
std::string CircuitNodeLabel(const TCircuitBuilder& aBuilder, const TCircuitNode& aNode);

}  // namespace tarvik
