/*
 * Edits rows of sibling circuit nodes in place and tells which of these edits a selection allows.
 * MergeNodes, SplitNode and RegroupStrings change the parent's children, so whatever is still
 * needed from an old node is read or copied before that node is removed. RegroupStrings takes the
 * cable of its new nodes from MeanStringsCable; the checks and counts only read the nodes. Nothing
 * is kept between calls, and a pointer to a removed node must not be used afterwards.
 */
#include "project/circuit/circuit_grouping.h"

#include <memory>

namespace tarvik {

namespace {
std::vector<const TCircuitNode*> ConstNodes(const std::vector<TCircuitNode*>& aNodes) {
  return {aNodes.begin(), aNodes.end()};
}
bool IsGroupable(TCircuitNodeKind aKind) {
  return aKind == TCircuitNodeKind::ckString || aKind == TCircuitNodeKind::ckMPPT ||
         aKind == TCircuitNodeKind::ckInverter;
}
}  // namespace

bool SameKindSelection(const std::vector<const TCircuitNode*>& aNodes) {
  if (aNodes.size() < 2 || aNodes.front() == nullptr) return false;
  const TCircuitNode& first = *aNodes.front();
  // Only the top counts are ignored: IsEqual still compares the children with their counts, so
  // rows of 2 and 3 inverters match when the inputs below them are the same.
  for (const TCircuitNode* n : aNodes) {
    if (n == nullptr || n->Kind() != first.Kind()) return false;
    if (first.Kind() == TCircuitNodeKind::ckString) {
      if (n->SubArrayId != first.SubArrayId) return false;
    } else if (!n->IsEqual(first, false)) {
      return false;
    }
  }
  return true;
}

TCircuitGroupingMenu CircuitGroupingMenu(const std::vector<const TCircuitNode*>& aNodes) {
  TCircuitGroupingMenu m;
  if (aNodes.empty() || aNodes.front() == nullptr) return m;
  const TCircuitNode& first = *aNodes.front();
  const bool multi = IsGroupable(first.Kind()) && first.NElements > 1;
  m.Group = IsGroupable(first.Kind()) && SameKindSelection(aNodes);
  m.Ungroup = multi;
  // A single string node is enough when it holds several strings; two nodes of one string each
  // qualify too.
  m.GroupCustom = first.Kind() == TCircuitNodeKind::ckString && (multi || aNodes.size() > 1);
  return m;
}

int32_t SelectedStringsCount(const std::vector<const TCircuitNode*>& aNodes) {
  int32_t n = 0;
  for (const TCircuitNode* node : aNodes)
    if (node != nullptr && node->Kind() == TCircuitNodeKind::ckString) n += node->NElements;
  return n;
}

TCable MeanStringsCable(const std::vector<const TCircuitNode*>& aNodes) {
  TCable mean;
  int32_t n = 0;
  double sumMilliOhm = 0;
  const TCable* standardWire = nullptr;  // no custom resistance, no custom resistance per length
  const TCable* anyWire = nullptr;       // no custom resistance
  for (const TCircuitNode* node : aNodes) {
    if (node == nullptr || node->Kind() != TCircuitNodeKind::ckString || !node->CableDefined()) continue;
    const TCable& c = node->Cable();
    n += node->NElements;
    // Weighted by strings: 2 strings at 10 mΩ and 3 at 20 mΩ sum to 80 over 5, a mean of 16 mΩ,
    // which becomes 0.016 Ω below.
    sumMilliOhm += c.Resistance() * 1000.0 * node->NElements;
    if (!c.CustomResistance()) {
      if (anyWire == nullptr) anyWire = &c;
      if (standardWire == nullptr && !c.WireType().CustomResPerLength()) standardWire = &c;
    }
  }
  // Also keeps a zero count out of the division below.
  if (n <= 0) return mean;
  const TCable* wire = standardWire != nullptr ? standardWire : anyWire;
  const double ohm = sumMilliOhm / n / 1000.0;
  if (wire != nullptr) {
    mean.SetWireType(wire->WireType());
    mean.SetLengthForResistance(ohm);
  } else {
    mean.SetResistance(ohm);
  }
  return mean;
}

TCircuitNode* MergeNodes(TCircuitNode& aParent, const std::vector<TCircuitNode*>& aNodes) {
  if (aNodes.empty() || aNodes.front() == nullptr) return nullptr;
  TCircuitNode* target = aNodes.front();
  for (size_t i = 1; i < aNodes.size(); ++i) {
    TCircuitNode* other = aNodes[i];
    if (other == nullptr || other == target || other->Kind() != target->Kind()) continue;
    if (!aParent.ContainsChild(other)) continue;
    // The count is taken first, since the removal destroys the other node.
    target->NElements += other->NElements;
    aParent.RemoveChildCompletely(other);
  }
  return target;
}

std::vector<TCircuitNode*> SplitNode(TCircuitNode& aParent, TCircuitNode& aNode) {
  std::vector<TCircuitNode*> out;
  const TCircuitNodeKind kind = aNode.Kind();
  if ((kind != TCircuitNodeKind::ckMPPT && kind != TCircuitNodeKind::ckInverter) || aNode.NElements < 2 ||
      !aParent.ContainsChild(&aNode))
    return out;
  std::unique_ptr<TCircuitNode> single = aNode.Clone();
  single->NElements = 1;
  // The whole row is cloned: an MPPT input takes no cable of its own (its copy carries none), an inverter keeps
  // the row's cable and children.
  for (int32_t i = 0; i < aNode.NElements; ++i) {
    std::unique_ptr<TCircuitNode> copy = single->Clone();
    out.push_back(copy.get());
    aParent.AddChild(std::move(copy));
  }
  // Removed last, because the loop bound still reads aNode. A row of 3 with 2 inputs below it
  // becomes three rows of 1 with 2 inputs each, so the product along the tree stays 6.
  aParent.RemoveChildCompletely(&aNode);
  return out;
}

std::vector<TCircuitNode*> RegroupStrings(TCircuitNode& aParent, const std::vector<TCircuitNode*>& aNodes,
                                          const TElementGrouping& aGrouping) {
  std::vector<TCircuitNode*> out;
  std::vector<TCircuitNode*> strings;
  for (TCircuitNode* n : aNodes)
    if (n != nullptr && n->Kind() == TCircuitNodeKind::ckString && aParent.ContainsChild(n)) strings.push_back(n);
  if (strings.empty()) return out;
  // Cable, id and name are copies: the nodes they come from are gone before the new ones are made.
  const TCable cable = MeanStringsCable(ConstNodes(strings));
  const int32_t id = strings.front()->SubArrayId;
  const std::string name = strings.front()->SubArrayName;
  for (TCircuitNode* n : strings) aParent.RemoveChildCompletely(n);
  auto add = [&](int32_t aCount, int32_t aNElem) {
    for (int32_t g = 0; g < aCount; ++g) {
      auto node = std::make_unique<TStringNode>(aNElem);
      node->SubArrayId = id;
      node->SubArrayName = name;
      node->SetCable(cable);
      out.push_back(node.get());
      aParent.AddChild(std::move(node));
    }
  };
  // The caller's grouping has to add up to the selected strings for the sub-array's count to hold:
  // 2 groups of 4 and 1 of 2 replace 10 strings by three nodes.
  add(aGrouping.GetNGroup1(), aGrouping.GetNElem1());
  if (aGrouping.GetNElem2() > 0) add(aGrouping.GetNGroup2(), aGrouping.GetNElem2());
  return out;
}

}  // namespace tarvik
