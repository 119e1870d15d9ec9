#pragma once
// Headless models of the pickers in which the user chooses variables: a tree of group headings and variables,
// and flat lists of labelled entries. A front end shows them as it likes; only the texts, their order and the
// identifiers they carry matter here (TVarSimulList::FillTreeView, FillListeVar, FillListeHor).
#include <string>
#include <vector>

#include "simvars/var_ident.h"

namespace tarvik {

// One node of a tree of variables: its text, its identifier (the group heading's identifier for a group node)
// and its children.
struct TVarTreeNode {
  std::string Text;
  TVarIdent Data = viNone;
  std::vector<TVarTreeNode> Children;
};

// A tree of variables: the top-level nodes in order.
struct TVarTreeModel {
  std::vector<TVarTreeNode> Nodes;

  void Clear() { Nodes.clear(); }
  // The top-level node whose Data is the identifier, searched among all nodes; nullptr when none.
  TVarTreeNode* FindByData(TVarIdent aData);
  // Number of nodes at every level.
  int NodeCount() const;
};

// One entry of a list of variables: its text and its identifier (viNone for a group heading).
struct TVarStringItem {
  std::string Text;
  TVarIdent Object = viNone;
};
using TVarStrings = std::vector<TVarStringItem>;

}  // namespace tarvik
