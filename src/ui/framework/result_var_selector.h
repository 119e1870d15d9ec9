#pragma once
// The choice of simulation variables a tool keeps or exports, and their order: a tree of the offered variables
// under their headings, each with a check box (a heading's box ticks or unticks all its variables), and a list of
// the ticked ones in the order they are kept. Ticking appends to the list; a drag in the list reorders it; a right
// click on a listed variable unticks it. A choice is saved to and taken from a template file (".rvt").
// The selector is no window: a dialog gives it its tree and list and owns all three.
#include <functional>
#include <string>

#include <QObject>
#include <QString>

#include "simvars/var_ident.h"

class QLabel;
class QListWidget;
class QListWidgetItem;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;

namespace tarvik {
class TVarSimulList;
}  // namespace tarvik

namespace tarvik::ui {

class TResultVarSelector : public QObject {
 public:
  // aCount, when given, shows how many are chosen above the list.
  TResultVarSelector(QTreeWidget* aTree, QListWidget* aList, QLabel* aCount = nullptr);

  // Set before InitializeTree, for a list whose order the user builds as he ticks (the clipboard export): a
  // variable ticked goes before the list's selected item (last when none is selected), and the headings have no
  // box (a heading clicked adds nothing).
  bool InsertBeforeSelected = false;

  // The tree rebuilt from the list's offered variables (all collapsed), the chosen list emptied.
  void InitializeTree(const TVarSimulList& aVarList);
  // Exactly these variables chosen, in this order (those the tree does not offer are passed over).
  void SetSelection(const TVarIdentSet& aSelectedVars);
  // The chosen variables in the list's order.
  TVarIdentSet GetVarIdents() const;
  // Whether the tree offers the variable (the list holds it and it may be chosen).
  bool Offers(TVarIdent aIdent) const { return VarItem(aIdent) != nullptr; }
  int GetNVar() const;
  void ExpandAll();
  void CollapseAll();
  void SelectAll();
  void UnselectAll();
  // Asks for a file (ChooseFile) and writes the ticked variables, in the tree's order, into it. False when no
  // file was chosen or it could not be written (the user told).
  bool SaveAsTemplate(QWidget* aParent);
  // Asks for a template and ticks exactly what it lists (tree order); a file that cannot be read is reported and
  // changes nothing.
  bool LoadFromTemplate(QWidget* aParent);
  void SetTextLanguage();

  // The file chooser (aSave: to write; aDefault: the folder and name proposed); an empty answer calls it off.
  // Unset: the program's open and save dialogs.
  std::function<QString(bool aSave, const QString& aDefault)> ChooseFile;

  // Moves the listed variable at aFrom to aTo's place (the end for aTo past the last): what a drop does.
  void MoveChosen(int aFrom, int aTo);

 private:
  void OnItemChanged(QTreeWidgetItem* aItem, int aColumn);
  QTreeWidgetItem* VarItem(TVarIdent aIdent) const;
  void ForEachVar(const std::function<void(QTreeWidgetItem*)>& aStep) const;
  void SetChecked(QTreeWidgetItem* aItem, bool aOn);
  void ShowCount();
  QString Choose(QWidget* aParent, bool aSave);
  bool eventFilter(QObject* aWatched, QEvent* aEvent) override;

  QTreeWidget* fTree;
  QListWidget* fList;
  QLabel* fCount;
  bool fSetting = false;  // SetSelection: the given order, not the place of the selection
};

}  // namespace tarvik::ui
