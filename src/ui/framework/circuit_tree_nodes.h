#pragma once
// The rows of the system circuit's tree: each row carries an object that adapts one circuit node for the tree (the
// kinds of row, their heights, colours, texts and drawings follow the node's kind: the circuit dialog's rules), and
// the dialog reaches the row's object and the string, MPPT input or inverter it stands for through the accessors
// here: null on a row of another kind.
#include <QModelIndex>

#include "project/circuit/circuit_node.h"
#include "ui/framework/tree_node_objects.h"

namespace tarvik::ui {

class TCircuitVTNode : public TTreeNodeObject {
 public:
  // The circuit node the row adapts (the circuit owns it).
  virtual TCircuitNode* CircuitNode() const = 0;
};

inline TCircuitVTNode* GetCircuitVTNode(const QModelIndex& aNode) {
  return TVTNodeObject<TCircuitVTNode>::GetNodeObject(aNode);
}
inline TStringNode* GetStringNode(const QModelIndex& aNode) {
  return TVTNodeElement<TCircuitVTNode, TStringNode, &TCircuitVTNode::CircuitNode>::GetElement(aNode);
}
inline TMPPTNode* GetMPPTNode(const QModelIndex& aNode) {
  return TVTNodeElement<TCircuitVTNode, TMPPTNode, &TCircuitVTNode::CircuitNode>::GetElement(aNode);
}
inline TInverterNode* GetInverterNode(const QModelIndex& aNode) {
  return TVTNodeElement<TCircuitVTNode, TInverterNode, &TCircuitVTNode::CircuitNode>::GetElement(aNode);
}

}  // namespace tarvik::ui
