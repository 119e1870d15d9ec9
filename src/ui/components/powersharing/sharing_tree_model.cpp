/*
 * Builds the rows of both trees from the controller and turns drags, drops and cell edits back
 * into controller calls. Rebuild makes one row per node and stores the node's record on its first
 * column, where the drag, drop and edit handlers find it again. A drag goes from mimeData through
 * Decode to canDropMimeData and dropMimeData; an edit goes through setData. The model does not
 * redraw itself after a change: it calls OnModelChanged and relies on Rebuild being called from
 * there.
 */
#include "ui/components/powersharing/sharing_tree_model.h"

#include <QDataStream>
#include <QFont>
#include <QIODevice>
#include <QMimeData>

#include "project/array/sub_array.h"

namespace tarvik::ui {

namespace {

constexpr int kSharingConfigColumns = 6;
constexpr int kSharingListColumns = 2;

// A 0 for the configuration or sub-array number means the node has none. NConfig keeps its default
// and is filled in by Rebuild for the inverter nodes of the configuration tree.
std::shared_ptr<TSharingNodeObject> SharingNode(tSharingNodeType aType, int32_t aInvType, int32_t aConfigNo,
                                                int32_t aSubArray, bool aFromList) {
  auto n = std::make_shared<TSharingNodeObject>();
  n->NodeType = aType;
  n->Type = aInvType;
  n->ConfigNo = aConfigNo;
  n->SubArray = aSubArray;
  n->FromList = aFromList;
  return n;
}

}  // namespace

TSharingTreeModel::TSharingTreeModel(TSharingTreeController& aController, bool aConfigTree, QObject* aParent)
    : QStandardItemModel(aParent), fController(aController), fConfigTree(aConfigTree) {
  // Set before the first row is made, because Row creates as many items as there are columns.
  setColumnCount(aConfigTree ? kSharingConfigColumns : kSharingListColumns);
}

// Makes a full row even when fewer texts are given: an inverter row of the configuration tree gets
// two texts and four empty items. The items start read-only and not draggable; Rebuild opens the
// few cells that may be edited or dragged.
QList<QStandardItem*> TSharingTreeModel::Row(const std::vector<std::string>& aCells,
                                             std::shared_ptr<TSharingNodeObject> aNode) {
  QList<QStandardItem*> row;
  for (int c = 0; c < columnCount(); ++c) {
    auto* it = new QStandardItem(c < static_cast<int>(aCells.size()) ? QString::fromStdString(aCells[c]) : QString());
    it->setEditable(false);
    it->setDragEnabled(false);
    it->setDropEnabled(true);
    row.push_back(it);
  }
  // Read before the record is moved into the first item below, after which aNode is empty.
  const tSharingNodeType kind = aNode->NodeType;
  if (kind != tSharingNodeType::tntSubArray) {
    for (QStandardItem* it : row) {
      QFont f = it->font();
      f.setBold(true);
      it->setFont(f);
      if (kind == tSharingNodeType::tntInverter) it->setForeground(Shade(QColor(0, 0, 255), Disabled));
    }
  }
  row[0]->setData(NodeObjectData(std::move(aNode)), kNodeObjectRole);
  return row;
}

// Hue and saturation stay and the lightness becomes 200/240, about 0.83. Pure blue (0, 0, 255)
// thus turns into about (170, 170, 255), and pure red into (255, 170, 170).
QColor TSharingTreeModel::Shade(const QColor& aColor, bool aDisabled) {
  if (!aDisabled) return aColor;
  return QColor::fromHslF(aColor.hslHueF(), aColor.hslSaturationF(), 200.0f / 240.0f);
}

// Drops all rows and makes them again, so an index or item pointer taken earlier no longer holds;
// FindNode gets a node's new index from its record values.
void TSharingTreeModel::Rebuild() {
  removeRows(0, rowCount());
  const auto& types = fController.Types();
  for (int32_t t = 0; t < static_cast<int32_t>(types.size()); ++t) {
    auto inv = SharingNode(tSharingNodeType::tntInverter, t, 0, 0, !fConfigTree);
    if (fConfigTree) {
      // A type without room for a configuration is left out of this tree, yet the others keep
      // their own index t. A row's position is therefore not its type index: with type 0 skipped,
      // the first row carries Type 1.
      if (types[t].NConfig <= 0) continue;
      inv->NConfig = types[t].NConfig;
    }
    QList<QStandardItem*> invRow =
        Row({fController.InverterCell(t, 0), fController.InverterCell(t, 1)}, inv);
    if (fConfigTree) {
      // Runs over the slots and not over the sub-arrays, so a configuration that stands empty
      // still gets a row to drop onto.
      for (int32_t n = 1; n <= types[t].NSlots; ++n) {
        std::vector<std::string> cells;
        for (int c = 0; c < 2; ++c) cells.push_back(fController.ConfigCell(t, n, c));
        QList<QStandardItem*> cfgRow = Row(cells, SharingNode(tSharingNodeType::tntSharingGroup, t, n, 0, false));
        const tErrorRec check = fController.VerifyConfig(t, n);
        // A warning is coloured red like an error; the tool tip carries the message for both.
        if (check.HasErrorOrWarning()) {
          cfgRow[1]->setForeground(Shade(QColor(255, 0, 0), Disabled));
          cfgRow[1]->setToolTip(QString::fromStdString(check.EMessage));
        }
        for (const int32_t m : fController.ConfigMembers(t, n)) {
          std::vector<std::string> sc;
          for (int c = 0; c < kSharingConfigColumns; ++c) sc.push_back(fController.SubArrayCell(m, c, true));
          QList<QStandardItem*> saRow = Row(sc, SharingNode(tSharingNodeType::tntSubArray, t, n, m, false));
          saRow[0]->setDragEnabled(true);
          // The two input power columns; the controller decides, and refuses for instance while
          // automatic equal Pnom is on.
          for (int c = 2; c <= 3; ++c) saRow[c]->setEditable(fController.CellEditable(m, c));
          cfgRow[0]->appendRow(saRow);
        }
        invRow[0]->appendRow(cfgRow);
      }
    } else {
      for (const int32_t m : types[t].ListMembers) {
        QList<QStandardItem*> saRow = Row({fController.SubArrayCell(m, 0, false), fController.SubArrayCell(m, 1, false)},
                                          SharingNode(tSharingNodeType::tntSubArray, t, 0, m, true));
        // ConfigOf gives 0 for a sub-array in no configuration. The others stay listed but are
        // disabled and cannot be dragged, so a sub-array is not offered for a second
        // configuration.
        const bool free = fController.ConfigOf(m) == 0;
        for (QStandardItem* it : saRow) it->setEnabled(free);
        saRow[0]->setDragEnabled(free);
        invRow[0]->appendRow(saRow);
      }
    }
    // The branch is attached once its children are in place, so views see it arrive as one
    // insertion.
    appendRow(invRow);
  }
}

TSharingNodeObject* TSharingTreeModel::NodeOf(const QModelIndex& aIndex) {
  return TVTNodeObject<TSharingNodeObject>::GetNodeObject(aIndex);
}

// Searches depth first, comparing just the fields that identify the kind of node: an inverter by
// its type alone, a configuration also by its number. The list's sub-array nodes carry
// configuration 0, so there aConfigNo is ignored and a sub-array can be found with the number it
// has in the other tree.
QModelIndex TSharingTreeModel::FindNode(tSharingNodeType aType, int32_t aInvType, int32_t aConfigNo,
                                        int32_t aSubArray) const {
  std::function<QModelIndex(const QModelIndex&)> walk = [&](const QModelIndex& aParent) -> QModelIndex {
    for (int r = 0; r < rowCount(aParent); ++r) {
      const QModelIndex i = index(r, 0, aParent);
      if (const TSharingNodeObject* n = NodeOf(i);
          n != nullptr && n->NodeType == aType && n->Type == aInvType &&
          (aType == tSharingNodeType::tntInverter || n->ConfigNo == aConfigNo || !fConfigTree) &&
          (aType != tSharingNodeType::tntSubArray || n->SubArray == aSubArray))
        return i;
      if (const QModelIndex f = walk(i); f.isValid()) return f;
    }
    return {};
  };
  return walk({});
}

Qt::ItemFlags TSharingTreeModel::flags(const QModelIndex& aIndex) const {
  Qt::ItemFlags f = QStandardItemModel::flags(aIndex);
  // The invalid index stands for the area outside the nodes, which Qt treats as the root.
  if (!aIndex.isValid()) f |= Qt::ItemIsDropEnabled;
  return f;
}

QStringList TSharingTreeModel::mimeTypes() const { return {QString::fromLatin1(kSharingNodeMime)}; }

// Writes the number of nodes, then the nodes, in the order Decode reads them. With no sub-array
// among the indexes the count is 0, and Decode then reports nothing valid.
QMimeData* TSharingTreeModel::mimeData(const QModelIndexList& aIndexes) const {
  QByteArray bytes;
  QDataStream out(&bytes, QIODevice::WriteOnly);
  std::vector<std::shared_ptr<TTreeNodeObject>> nodes;
  for (const QModelIndex& i : aIndexes) {
    // A selected row gives one index per column, and the record is on column 0.
    if (i.column() != 0) continue;
    const QVariant v = i.data(kNodeObjectRole);
    if (v.metaType() != QMetaType::fromType<TTreeNodeObjectRef>()) continue;
    const auto ref = v.value<TTreeNodeObjectRef>();
    const auto* n = dynamic_cast<const TSharingNodeObject*>(ref.get());
    // Sub-array nodes only, each once, and never one whose parent goes too (a configuration dragged whole).
    if (n == nullptr || n->NodeType != tSharingNodeType::tntSubArray) continue;
    if (aIndexes.contains(i.parent())) continue;
    if (std::find(nodes.begin(), nodes.end(), ref) == nodes.end()) nodes.push_back(ref);
  }
  out << static_cast<quint32>(nodes.size());
  for (const auto& n : nodes) out << n;
  auto* data = new QMimeData;
  data->setData(QString::fromLatin1(kSharingNodeMime), bytes);
  return data;
}

// All or nothing: the first node sets the type and the source tree, and a later node that differs
// in either voids the whole drag. Two sub-arrays of type 0 with one of type 1 thus carry nothing.
TSharingTreeModel::TCarried TSharingTreeModel::Decode(const QMimeData* aData) {
  TCarried c;
  if (aData == nullptr || !aData->hasFormat(QString::fromLatin1(kSharingNodeMime))) return c;
  QByteArray bytes = aData->data(QString::fromLatin1(kSharingNodeMime));
  QDataStream in(&bytes, QIODevice::ReadOnly);
  quint32 n = 0;
  in >> n;
  for (quint32 k = 0; k < n && in.status() == QDataStream::Ok; ++k) {
    TTreeNodeObjectRef ref;
    in >> ref;
    const auto* node = dynamic_cast<const TSharingNodeObject*>(ref.get());
    // A node gone meanwhile (the trees were drawn again) carries nothing: the whole drag is refused.
    if (node == nullptr || node->NodeType != tSharingNodeType::tntSubArray || node->SubArray <= 0) return {};
    if (c.SubArrays.empty()) {
      c.Type = node->Type;
      c.FromList = node->FromList;
    } else if (c.Type != node->Type || c.FromList != node->FromList) {
      return {};
    }
    c.SubArrays.push_back(node->SubArray);
  }
  c.Valid = !c.SubArrays.empty();
  return c;
}

// Row and column are ignored, so a drop between two nodes counts as one on their parent. Between
// two configurations the parent is the inverter node, hence configuration 0, a request for a new
// one.
bool TSharingTreeModel::canDropMimeData(const QMimeData* aData, Qt::DropAction, int, int,
                                        const QModelIndex& aParent) const {
  const TCarried c = Decode(aData);
  const TSharingNodeObject* target = NodeOf(aParent);
  if (!c.Valid || target == nullptr) return false;
  if (fConfigTree) {
    const int32_t cfg = target->NodeType == tSharingNodeType::tntInverter ? 0 : target->ConfigNo;
    return fController.CanDropOnConfig(c.SubArrays, c.Type, c.FromList, target->Type, cfg);
  }
  return fController.CanDropOnList(c.SubArrays, c.Type, c.FromList, target->Type);
}

bool TSharingTreeModel::dropMimeData(const QMimeData* aData, Qt::DropAction aAction, int aRow, int aColumn,
                                     const QModelIndex& aParent) {
  // The same test as while hovering; passing it also guarantees that the target record below is
  // not null.
  if (!canDropMimeData(aData, aAction, aRow, aColumn, aParent)) return false;
  const TCarried c = Decode(aData);
  const TSharingNodeObject* target = NodeOf(aParent);
  // Copied out of the target's record before the controller changes anything.
  const int32_t type = target->Type;
  bool moved = false;
  if (fConfigTree) {
    const int32_t cfg = target->NodeType == tSharingNodeType::tntInverter ? 0 : target->ConfigNo;
    moved = fController.DropOnConfig(c.SubArrays, c.Type, c.FromList, type, cfg);
  } else {
    moved = fController.DropOnList(c.SubArrays, c.Type, c.FromList, type);
  }
  if (moved && OnModelChanged) OnModelChanged();
  return moved;
}

// An edit of the configuration tree is handed to the controller and not stored in the item, so the
// new text appears at the next Rebuild. Other roles, and the list, use the standard storage.
bool TSharingTreeModel::setData(const QModelIndex& aIndex, const QVariant& aValue, int aRole) {
  if (aRole != Qt::EditRole || !fConfigTree) return QStandardItemModel::setData(aIndex, aValue, aRole);
  const TSharingNodeObject* n = NodeOf(aIndex);
  if (n == nullptr || n->NodeType != tSharingNodeType::tntSubArray) return false;
  // An unreadable text leaves the sub-array as it was; the cell shows its value again.
  const bool set = fController.SetCell(n->SubArray, aIndex.column(), aValue.toString().toStdString());
  // The trees are drawn again once the editor has closed, not under it.
  if (set && OnModelChanged)
    QMetaObject::invokeMethod(this, [this] { if (OnModelChanged) OnModelChanged(); }, Qt::QueuedConnection);
  return set;
}

}  // namespace tarvik::ui
