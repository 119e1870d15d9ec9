#pragma once
// The system circuit of a grid-connected PV array: the root of its node tree (always an injection point once set)
// and the page settings of its printed single-line diagram. The array owns one, stored inside the variant file
// under "SystemCircuit" (the page tags, then the "BaseNode" block holding the whole tree).
#include <memory>

#include "base/objects/obj_pv.h"
#include "project/circuit/circuit_node.h"
#include "util/text/enum_info.h"

namespace tarvik {

TARVIK_ENUM(tPaperFormat, "", "", pfA4, pfA3, pfA2, pfA1, pfUSLetter, pfUSLegal)
TARVIK_ENUM(tPaperOrient, "", "", poNone, poPortrait, poLandscape)

class TSystemCircuit : public TObjPV {
 public:
  // A circuit whose base node is aCircuitNode (none: the object factory's empty circuit, given one by reading).
  explicit TSystemCircuit(std::unique_ptr<TCircuitNode> aCircuitNode = nullptr);

  std::string_view ClassName() const override { return "TSystemCircuit"; }
  std::unique_ptr<TTaggedObject> NewInstance() const override;
  void SetTagList(int options) override;
  // The lines after the header up to "End of PVObject pvCircuit", read as a tag tree.
  tErrorRec ReadBody(TDOSStr& stream) override;
  tErrorRec ReadTagReader(const TTagReader& node) override;
  void CopyInst(const TObjPV& source) override;
  uint32_t IsEqual(const TObjPV& ref, uint32_t calculMask = 0xFFFFFFFFu, bool compareComment = true) const override;

  // Destroys the tree.
  void Clear() { fCircuitNode.reset(); }
  // A new tree: aCircuitNode, or a new injection point when none is given.
  void InitBaseNode(std::unique_ptr<TCircuitNode> aCircuitNode = nullptr);
  TCircuitNode* BaseNode() const { return fCircuitNode.get(); }

  tPaperFormat PaperFormat = pfA4;
  tPaperOrient PaperOrient = poPortrait;
  bool ShowLegend = true;

 private:
  std::unique_ptr<TCircuitNode> fCircuitNode;
};

// Registers the circuit's kind, so that every new array holds a circuit and reads its stored one.
void RegisterSystemCircuitClass();

}  // namespace tarvik
