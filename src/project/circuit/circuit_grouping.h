#pragma once
// The user's regrouping of the circuit's nodes: several sibling rows of one kind merged into one node of their
// summed count, a node of several MPPT inputs or inverters split into single ones (each with a copy of the whole
// structure below it), and a selection of strings split anew into groups (TElementGrouping) that share the
// selection's mean cable. Every operation keeps, per sub-array, the counts the builder's check multiplies along the
// tree, so the circuit still matches its sub-arrays afterwards.
//
// The nodes given are siblings, children of aParent, in the order the user selected them; the first one is the
// target of a merge and gives its sub-array to regrouped strings.
#include <cstdint>
#include <vector>

#include "project/circuit/circuit_node.h"
#include "project/circuit/wire.h"
#include "util/math/accumulators.h"

namespace tarvik {

// Same kind: at least two nodes, all of the first one's kind; strings of the same sub-array, other kinds equal to
// the first one in everything but their counts (sub-array, cable, children).
bool SameKindSelection(const std::vector<const TCircuitNode*>& aNodes);

// Which grouping actions a selection offers (its first node decides the kind).
struct TCircuitGroupingMenu {
  bool Group = false;        // merge into the first node
  bool Ungroup = false;      // split the first node into single elements
  bool GroupCustom = false;  // strings into a chosen number of groups
};
TCircuitGroupingMenu CircuitGroupingMenu(const std::vector<const TCircuitNode*>& aNodes);

// The strings a selection holds: the sum of the counts of its string nodes.
int32_t SelectedStringsCount(const std::vector<const TCircuitNode*>& aNodes);

// The cable of the mean resistance (mΩ weighted by count) of the selection's strings that have a cable, on the wire
// of the first of them told by a standard wire (else by a wire with its own resistance per length), reached through
// its length; told as a resistance when none has a wire. A new cable (0 m) when no string has a cable.
TCable MeanStringsCable(const std::vector<const TCircuitNode*>& aNodes);

// The first node takes the counts of the other nodes of its kind, which are destroyed. Returns the first node (null
// for an empty selection).
TCircuitNode* MergeNodes(TCircuitNode& aParent, const std::vector<TCircuitNode*>& aNodes);

// A node of n MPPT inputs becomes n single inputs, an inverter node of n inverters n single inverters, each with a
// copy of the node's children (an inverter with its cable), appended after the parent's other children; the node
// is destroyed. Other kinds and nodes of one element are left. Returns the new nodes.
std::vector<TCircuitNode*> SplitNode(TCircuitNode& aParent, TCircuitNode& aNode);

// The string nodes of the selection are replaced, after the parent's other children, by NGroup1 nodes of NElem1
// strings and NGroup2 of NElem2, of the first string's sub-array, each with the selection's mean cable. Nodes of
// other kinds in the selection stay as they are (the grouping counts strings only). Returns the new nodes.
std::vector<TCircuitNode*> RegroupStrings(TCircuitNode& aParent, const std::vector<TCircuitNode*>& aNodes,
                                          const TElementGrouping& aGrouping);

}  // namespace tarvik
