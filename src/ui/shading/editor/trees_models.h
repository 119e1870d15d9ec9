#pragma once
// The two trees of the editor's right panel as models over the scene: the object tree (PV fields and other objects
// under two category nodes, a second column telling which objects cast shadows) and the group tree (the
// partial-shadings group, the groups and the zones with their members). TTreesSync keeps the trees' selection and
// the 3D view's in step both ways: a click in a tree selects in the view (and opens an undo step as any selection
// does), a selection in the view selects the rows of both trees.
#include <QAbstractItemModel>

#include <functional>
#include <vector>

class QTreeView;
class QItemSelection;
class QItemSelectionModel;
class QObject;

namespace tarvik {
class TGLShdObject;
class TGLShdScene;
class TShdScene;
struct TSceneEditSession;
}  // namespace tarvik

namespace tarvik::ui {

enum class TNodeType { tntAbstract, tntGroup, tntFieldZone, tntPartialShadingsGroup, tntShadingObject };

class TSceneTreeModel : public QAbstractItemModel {
 public:
  struct TNode {
    TNodeType Type = TNodeType::tntAbstract;
    const void* Item = nullptr;         // the group, zone or partial group shown (not owned)
    TGLShdObject* Object = nullptr;     // the drawn object of an object node
    int Parent = -1;                    // index of the parent node; -1 for a root
    int Row = 0;                        // row under the parent
    std::vector<int> Children;
    bool FieldsCategory = false;        // the category node of the PV fields
  };

  explicit TSceneTreeModel(bool aObjectsTree, QObject* aParent = nullptr);

  // The object tree: every drawn object under its category node, in the scene's order.
  void BuildObjects(const TGLShdScene& aNodes);
  // The group tree: the partial-shadings group (when the scene uses it), the groups, then the zones.
  void BuildGroups(const TShdScene& aScene, const TGLShdScene& aNodes);

  const TNode* NodeOf(const QModelIndex& aIndex) const;
  const std::vector<TNode>& Nodes() const { return fNodes; }
  QModelIndex IndexOfNode(int aNode, int aColumn = 0) const;
  // Every row showing the drawn object (an object may be in several groups).
  std::vector<QModelIndex> IndexesOf(const TGLShdObject* aObject) const;
  // The first selected row in the tree's order (column 0); invalid when none is selected.
  QModelIndex FirstSelected(const QItemSelectionModel& aSelection) const;

  QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
  QModelIndex parent(const QModelIndex& child) const override;
  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

 private:
  int AddNode(TNode aNode);
  bool fObjectsTree;
  std::vector<TNode> fNodes;
  std::vector<int> fRoots;
};

class TTreesSync {
 public:
  // A tree the window's options leave out (no objects, no groups on the right panel) is never filled: it stays
  // empty, and its menus have no node to open on.
  TTreesSync(QTreeView& aObjects, QTreeView& aGroups, TSceneEditSession& aSession, bool aShowObjects = true,
             bool aShowGroups = true);
  ~TTreesSync();
  TTreesSync(const TTreesSync&) = delete;
  TTreesSync& operator=(const TTreesSync&) = delete;

  // Both trees built again from the scene, their selection from the view's.
  void UpdateTrees();
  // The trees' selection from the view's.
  void UpdateTreesSelections();
  // Told after a click in a tree changed the view's selection.
  std::function<void()> SelectionChangedByTree;

  TSceneTreeModel& ObjectsModel() { return *fObjectsModel; }
  TSceneTreeModel& GroupsModel() { return *fGroupsModel; }

 private:
  void TreeSelectionChanged(QTreeView& aTree);
  // The group tree selects nodes of one parent together: that of the node clicked last.
  void KeepOneParent(QTreeView& aTree);
  QTreeView& fObjects;
  QTreeView& fGroups;
  TSceneEditSession& fSession;
  TSceneTreeModel* fObjectsModel;
  TSceneTreeModel* fGroupsModel;
  bool fSyncing = false;
  bool fShowObjects = true;
  bool fShowGroups = true;
  // The tree under the mouse takes the keyboard focus and gives it back as the mouse leaves.
  QObject* fFocusFollower = nullptr;
};

}  // namespace tarvik::ui
