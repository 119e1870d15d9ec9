/*
 * Turns the drawn scene into flat node lists that Qt reads as trees, and carries selections
 * between the trees and the view. A model index holds its node's position in the list as internal
 * id, so it is good only until the next build. Nodes point to scene objects and groups without
 * owning them, so UpdateTrees has to run before a tree is used after such an object is freed. A
 * click travels through TreeSelectionChanged to the session and the other tree, a selection in the
 * view through UpdateTreesSelections. Both raise fSyncing, so that rows set by code are not taken
 * for clicks.
 */
#include "ui/shading/editor/trees_models.h"

#include <QApplication>
#include <QEvent>
#include <QFont>
#include <QIcon>
#include <QItemSelectionModel>
#include <QPointer>
#include <QTreeView>

#include <algorithm>

#include "shading/editing/scene_edit_session.h"
#include "shading/lists/shd_object_group.h"
#include "shading/lists/shd_zone.h"
#include "shading/objects/shd_field.h"
#include "shading/scene/shd_scene.h"
#include "shading/view/scene_nodes.h"
#include "ui/framework/ui_text.h"
#include "ui/shading/editor/shd_object_icons.h"

namespace tarvik::ui {

namespace {

// The picture of a node: its kind's for the category nodes, groups and zones, the object's own for an object, and in
// the second column a check on the objects that cast shadows.
QVariant TreeNodeImage(const TSceneTreeModel::TNode& aNode, int aColumn) {
  // Only object nodes can carry the check: the other kinds have a null Object and leave the second
  // column empty.
  if (aColumn == 1) {
    if (aNode.Object != nullptr && aNode.Object->ParentObject()->IsCastingShadows()) return ShdObjectIcon("Check");
    return {};
  }
  switch (aNode.Type) {
    case TNodeType::tntAbstract: return ShdObjectIcon(aNode.FieldsCategory ? "DefaultField" : "DefaultObj");
    case TNodeType::tntGroup: return ShdObjectIcon("Open");
    case TNodeType::tntPartialShadingsGroup: return ShdObjectIcon("Open (green)");
    case TNodeType::tntFieldZone: return ShdObjectIcon(static_cast<const TShdZone*>(aNode.Item)->GetIconName());
    case TNodeType::tntShadingObject: return ShdObjectIcon(aNode.Object->ParentObject()->GetIconName());
  }
  return {};
}

// While the editor is the active window, the tree the mouse enters takes the keyboard focus (its arrow keys move
// its selection); leaving, it gives the focus back to the widget that held it.
class TTreeFocusFollower : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject* aWatched, QEvent* aEvent) override {
    auto* tree = qobject_cast<QTreeView*>(aWatched);
    if (tree == nullptr) return false;
    // A tree that already has the focus records nothing to give back, so it keeps the focus when
    // the mouse leaves.
    if (aEvent->type() == QEvent::Enter && tree->isActiveWindow() && !tree->hasFocus()) {
      fGiveBackTo = QApplication::focusWidget();
      tree->setFocus(Qt::MouseFocusReason);
    } else if (aEvent->type() == QEvent::Leave) {
      // If the user moved the focus elsewhere meanwhile, the tree no longer has it and nothing is
      // taken away from the new holder.
      if (tree->hasFocus() && fGiveBackTo != nullptr && fGiveBackTo->isVisible())
        fGiveBackTo->setFocus(Qt::MouseFocusReason);
      fGiveBackTo = nullptr;
    }
    // False lets the tree handle the event as usual; the filter only listens.
    return false;
  }

 private:
  // A QPointer turns null by itself if the widget is destroyed while the mouse is over the tree.
  QPointer<QWidget> fGiveBackTo;
};

}  // namespace

TSceneTreeModel::TSceneTreeModel(bool aObjectsTree, QObject* aParent)
    : QAbstractItemModel(aParent), fObjectsTree(aObjectsTree) {}

// Returns the node's position in fNodes, which children then use as Parent, so a parent must be
// added before its children. Row is the number of siblings already there: in the object tree the
// categories take positions 0 and 1, and the first field becomes node 2 with Parent 0 and Row 0.
int TSceneTreeModel::AddNode(TNode aNode) {
  const int i = int(fNodes.size());
  if (aNode.Parent < 0) {
    aNode.Row = int(fRoots.size());
    fRoots.push_back(i);
  } else {
    aNode.Row = int(fNodes[size_t(aNode.Parent)].Children.size());
    fNodes[size_t(aNode.Parent)].Children.push_back(i);
  }
  fNodes.push_back(std::move(aNode));
  return i;
}

void TSceneTreeModel::BuildObjects(const TGLShdScene& aNodes) {
  beginResetModel();
  fNodes.clear();
  fRoots.clear();
  TNode fields;
  fields.FieldsCategory = true;
  // Both categories are added even for an empty scene, where they show a count of 0.
  const int f = AddNode(fields);
  const int o = AddNode(TNode{});
  for (const auto& child : aNodes.Children()) {
    TGLShdObject* n = child.get();
    // data() and TreeNodeImage follow ParentObject() without a test, so a drawn object lacking one
    // must not become a node.
    if (n == nullptr || n->ParentObject() == nullptr) continue;
    TNode node;
    node.Type = TNodeType::tntShadingObject;
    node.Object = n;
    node.Parent = dynamic_cast<const TShdField*>(n->ParentObject()) != nullptr ? f : o;
    AddNode(node);
  }
  endResetModel();
}

void TSceneTreeModel::BuildGroups(const TShdScene& aScene, const TGLShdScene& aNodes) {
  beginResetModel();
  fNodes.clear();
  fRoots.clear();
  const auto addGroup = [&](TNodeType aType, const TShdObjectGroup& g) {
    TNode root;
    root.Type = aType;
    // The group is referenced, not copied: data() reads its name and count at each request, while
    // its rows change only with a build.
    root.Item = &g;
    const int r = AddNode(root);
    for (int32_t no : g.Indices) {
      TGLShdObject* n = aNodes.GetObjFromParent(g.GetObject(no));
      if (n == nullptr) continue;  // a number without a drawn object gets no node
      TNode node;
      node.Type = TNodeType::tntShadingObject;
      node.Object = n;
      node.Parent = r;
      AddNode(node);
    }
  };
  if (aScene.UsesPartialShadingsFactor() && aScene.PartialGroup)
    addGroup(TNodeType::tntPartialShadingsGroup, *aScene.PartialGroup);
  for (const auto& g : aScene.Groups)
    if (g) addGroup(TNodeType::tntGroup, *g);
  for (const auto& z : aScene.Zones)
    if (z) addGroup(TNodeType::tntFieldZone, *z);
  endResetModel();
}

// Gives null for the invisible root, for another model's index and for an id past the end. An
// index kept over a rebuild can still be in range and name a different node.
const TSceneTreeModel::TNode* TSceneTreeModel::NodeOf(const QModelIndex& aIndex) const {
  if (!aIndex.isValid() || aIndex.model() != this) return nullptr;
  const size_t i = size_t(aIndex.internalId());
  return i < fNodes.size() ? &fNodes[i] : nullptr;
}

QModelIndex TSceneTreeModel::IndexOfNode(int aNode, int aColumn) const {
  if (aNode < 0 || aNode >= int(fNodes.size())) return {};
  return createIndex(fNodes[size_t(aNode)].Row, aColumn, quintptr(aNode));
}

// aObject must not be null: category and group nodes have a null Object and would all match.
std::vector<QModelIndex> TSceneTreeModel::IndexesOf(const TGLShdObject* aObject) const {
  std::vector<QModelIndex> r;
  for (size_t i = 0; i < fNodes.size(); ++i)
    if (fNodes[i].Object == aObject) r.push_back(IndexOfNode(int(i)));
  return r;
}

QModelIndex TSceneTreeModel::FirstSelected(const QItemSelectionModel& aSelection) const {
  // Depth first from the roots: the order the rows stand in.
  std::vector<int> stack(fRoots.rbegin(), fRoots.rend());
  while (!stack.empty()) {
    const int n = stack.back();
    stack.pop_back();
    const QModelIndex i = IndexOfNode(n);
    if (aSelection.isSelected(i)) return i;
    const std::vector<int>& c = fNodes[size_t(n)].Children;
    // Children are pushed in reverse so that the first is popped next, ahead of the node's later
    // siblings. With roots 0 and 1 and children 2 and 3 under 0, the visit runs 0, 2, 3, 1.
    stack.insert(stack.end(), c.rbegin(), c.rend());
  }
  return {};
}

QModelIndex TSceneTreeModel::index(int row, int column, const QModelIndex& parent) const {
  if (row < 0 || column < 0 || column >= columnCount(parent)) return {};
  const std::vector<int>* list = &fRoots;
  // An invalid parent has no node, which leaves the list at the top-level rows.
  if (const TNode* p = NodeOf(parent)) list = &p->Children;
  if (row >= int(list->size())) return {};
  return createIndex(row, column, quintptr((*list)[size_t(row)]));
}

QModelIndex TSceneTreeModel::parent(const QModelIndex& child) const {
  const TNode* n = NodeOf(child);
  if (n == nullptr || n->Parent < 0) return {};
  return IndexOfNode(n->Parent);
}

int TSceneTreeModel::rowCount(const QModelIndex& parent) const {
  if (!parent.isValid()) return int(fRoots.size());
  // Children hang under column 0 only, in line with parent(), which answers with column 0 indexes.
  if (parent.column() != 0) return 0;
  const TNode* p = NodeOf(parent);
  return p != nullptr ? int(p->Children.size()) : 0;
}

int TSceneTreeModel::columnCount(const QModelIndex&) const { return fObjectsTree ? 2 : 1; }

QVariant TSceneTreeModel::data(const QModelIndex& index, int role) const {
  const TNode* n = NodeOf(index);
  if (n == nullptr) return {};
  if (role == Qt::FontRole && n->Type != TNodeType::tntShadingObject) {
    QFont f;
    f.setBold(true);
    return f;
  }
  // Answered before column 1 is cut off below, since the check is that column's decoration.
  if (role == Qt::DecorationRole) return TreeNodeImage(*n, index.column());
  // Whether the object casts shadows is its picture, shown and never changed here (the object menu's command does it).
  if (index.column() == 1) return {};
  if (role != Qt::DisplayRole && role != Qt::ToolTipRole) return {};
  const auto count = [](size_t c) { return QStringLiteral(" (%1)").arg(qulonglong(c)); };
  switch (n->Type) {
    case TNodeType::tntAbstract:
      return UiText(n->FieldsCategory ? "ToolsFieldsNode" : "ToolsObjectsNode", toCapital) + count(n->Children.size());
    case TNodeType::tntGroup:
    case TNodeType::tntFieldZone:
    case TNodeType::tntPartialShadingsGroup: {
      // The count is that of the group's numbers, not of its rows: five numbers, one without a
      // drawn object, read "(5)" above four rows.
      const auto* g = static_cast<const TShdObjectGroup*>(n->Item);
      return QString::fromStdString(g->Comment) + count(g->Indices.size());
    }
    case TNodeType::tntShadingObject:
      return QString::fromStdString(n->Object->ParentObject()->Comment);
  }
  return {};
}

QVariant TSceneTreeModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || !fObjectsTree) return {};
  if (section == 0) return role == Qt::DisplayRole ? QVariant(UiText("Name", toCapital)) : QVariant();
  return role == Qt::DecorationRole ? QVariant(ShdObjectIcon("Sun")) : QVariant();
}

// ---- Selection in step ----

TTreesSync::TTreesSync(QTreeView& aObjects, QTreeView& aGroups, TSceneEditSession& aSession, bool aShowObjects,
                       bool aShowGroups)
    : fObjects(aObjects),
      fGroups(aGroups),
      fSession(aSession),
      fObjectsModel(new TSceneTreeModel(true, &aObjects)),
      fGroupsModel(new TSceneTreeModel(false, &aGroups)),
      fShowObjects(aShowObjects),
      fShowGroups(aShowGroups) {
  for (QTreeView* t : {&fObjects, &fGroups}) {
    // setModel gives the view a new selection model, so the connection below has to come after it.
    t->setModel(t == &fObjects ? fObjectsModel : fGroupsModel);
    t->setSelectionMode(QAbstractItemView::ExtendedSelection);
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    t->setDragEnabled(false);
    QObject::connect(t->selectionModel(), &QItemSelectionModel::selectionChanged, t,
                     [this, t](const QItemSelection&, const QItemSelection&) { TreeSelectionChanged(*t); });
  }
  // One follower serves both trees: leaving one clears the remembered widget before entering the
  // other records a new one.
  fFocusFollower = new TTreeFocusFollower(&aObjects);
  fObjects.installEventFilter(fFocusFollower);
  fGroups.installEventFilter(fFocusFollower);
  fObjects.setHeaderHidden(false);
  fGroups.setHeaderHidden(true);
  UpdateTrees();
}

TTreesSync::~TTreesSync() = default;

void TTreesSync::UpdateTrees() {
  // The guard covers the rebuild, so that a selection signal raised on the way cannot write an
  // emptied tree back into the view.
  fSyncing = true;
  if (fShowObjects) fObjectsModel->BuildObjects(fSession.Nodes);
  if (fShowGroups) fGroupsModel->BuildGroups(fSession.Scene, fSession.Nodes);
  // A model reset forgets which nodes were open, so all are opened again, those the user had
  // closed included.
  fObjects.expandAll();
  fGroups.expandAll();
  fObjects.setColumnWidth(0, 252);
  fObjects.setColumnWidth(1, 24);
  fSyncing = false;
  // fSyncing is a plain flag, not a count, and this call clears it on its way out; it therefore
  // comes last.
  UpdateTreesSelections();
}

void TTreesSync::UpdateTreesSelections() {
  fSyncing = true;
  for (QTreeView* t : {&fObjects, &fGroups}) {
    auto* model = static_cast<TSceneTreeModel*>(t->model());
    QItemSelection sel;
    // Each range spans its whole row, because selectedRows() lists only rows selected in every
    // column: with column 0 alone, the two-column object tree would report none.
    for (const TGLShdObject* o : fSession.Nodes.SelectedObjects())
      for (const QModelIndex& i : model->IndexesOf(o)) sel.select(i, model->index(i.row(), model->columnCount() - 1, i.parent()));
    t->selectionModel()->select(sel, QItemSelectionModel::ClearAndSelect);
    if (t->isVisible())
      if (const QModelIndex first = model->FirstSelected(*t->selectionModel()); first.isValid())
        t->scrollTo(first, QAbstractItemView::PositionAtCenter);
  }
  fSyncing = false;
}

void TTreesSync::KeepOneParent(QTreeView& aTree) {
  QItemSelectionModel& sel = *aTree.selectionModel();
  const QModelIndex current = sel.currentIndex();
  const QModelIndexList rows = sel.selectedRows();
  if (rows.isEmpty()) return;
  // The current index is the row clicked last. Ctrl-clicking a member of group B while members of
  // A are selected drops those of A. If that click deselected the row itself, the first row still
  // selected decides. Group headings have an invalid parent, so they stay together with one
  // another but not with members.
  const QModelIndex parent = current.isValid() && sel.isSelected(current) ? current.parent() : rows.front().parent();
  for (const QModelIndex& i : rows)
    if (i.parent() != parent) sel.select(i, QItemSelectionModel::Deselect | QItemSelectionModel::Rows);
}

// Trims the tree's own selection, replaces the view's with what is left, then mirrors it in the
// other tree. Trimming raises the same signal again, which the flag turns away at the top.
void TTreesSync::TreeSelectionChanged(QTreeView& aTree) {
  if (fSyncing) return;
  auto* model = static_cast<TSceneTreeModel*>(aTree.model());
  fSyncing = true;
  // The category nodes are never selected.
  for (const QModelIndex& i : aTree.selectionModel()->selectedRows())
    if (const auto* n = model->NodeOf(i); n != nullptr && n->Type == TNodeType::tntAbstract)
      aTree.selectionModel()->select(i, QItemSelectionModel::Deselect | QItemSelectionModel::Rows);
  if (&aTree == &fGroups) KeepOneParent(aTree);
  fSyncing = false;
  // Taken before the selection is cleared, so that SelectionMade receives the state ahead of the
  // click.
  const std::string before = fSession.Nodes.GetSelectionString();
  fSession.Nodes.ClearObjectsSelection();
  for (const QModelIndex& i : aTree.selectionModel()->selectedRows()) {
    const auto* n = model->NodeOf(i);
    // A group or zone heading has no Object and adds nothing to the view's selection. The
    // Selected() test hands an object over once even when several of its rows are selected.
    if (n != nullptr && n->Object != nullptr && !n->Object->Selected()) fSession.Nodes.SelectObject(n->Object, ssShift);
  }
  fSession.SelectionMade(before);
  // The other tree shows the same objects selected.
  QTreeView& other = &aTree == &fObjects ? fGroups : fObjects;
  auto* otherModel = static_cast<TSceneTreeModel*>(other.model());
  fSyncing = true;
  QItemSelection sel;
  for (const TGLShdObject* o : fSession.Nodes.SelectedObjects())
    for (const QModelIndex& i : otherModel->IndexesOf(o))
      sel.select(i, otherModel->index(i.row(), otherModel->columnCount() - 1, i.parent()));
  // Only the other tree is written here. In a clicked group tree, further rows of the same object
  // in other groups are left to UpdateTreesSelections.
  other.selectionModel()->select(sel, QItemSelectionModel::ClearAndSelect);
  fSyncing = false;
  // Called last, with both trees and the view in step and the flag down, so the receiver may
  // update the trees itself.
  if (SelectionChangedByTree) SelectionChangedByTree();
}

}  // namespace tarvik::ui
