#pragma once
// The two trees of the MPPT power sharing page as item models over the sharing controller: the configuration tree
// (inverter types, their configurations, the sub-arrays in each, with the input powers editable in place) and the
// list of sub-arrays under their inverter type (those already in a configuration disabled). Rows carry their node
// record as a node object; a drag between the trees travels as streamed node objects of this process only, and a
// drop goes through the controller, after which both trees are drawn again from the array (OnModelChanged).
#include <functional>

#include <QColor>
#include <QStandardItemModel>

#include "ui/framework/tree_node_objects.h"
#include "ui/components/powersharing/sharing_tree_controller.h"

namespace tarvik::ui {

// The record of one node.
class TSharingNodeObject : public TTreeNodeObject {
 public:
  tSharingNodeType NodeType = tSharingNodeType::tntSubArray;
  int32_t NConfig = 0;   // inverter node of the configuration tree: configurations it may hold
  int32_t ConfigNo = 0;  // configuration node: its number; its sub-array nodes: the same
  int32_t Type = -1;     // index of the inverter type
  int32_t SubArray = 0;  // sub-array node: 1-based number in the array
  bool FromList = false;
};

inline constexpr const char* kSharingNodeMime = "application/x-tarvik-sharing-nodes";

class TSharingTreeModel : public QStandardItemModel {
 public:
  // aConfigTree: the configuration tree, else the list.
  TSharingTreeModel(TSharingTreeController& aController, bool aConfigTree, QObject* aParent);
  void Rebuild();
  // The tree shown disabled: its blue and red drawn paler (their HLS luminance raised to 200 of 240). Rebuild
  // draws it so.
  bool Disabled = false;
  static QColor Shade(const QColor& aColor, bool aDisabled);
  bool IsConfigTree() const { return fConfigTree; }
  static TSharingNodeObject* NodeOf(const QModelIndex& aIndex);
  // The index of the node with this record (first in tree order), invalid when none.
  QModelIndex FindNode(tSharingNodeType aType, int32_t aInvType, int32_t aConfigNo, int32_t aSubArray) const;

  // After a drop or an edit changed the array: the dialog redraws both trees and refreshes its page.
  std::function<void()> OnModelChanged;

  Qt::ItemFlags flags(const QModelIndex& aIndex) const override;
  QStringList mimeTypes() const override;
  QMimeData* mimeData(const QModelIndexList& aIndexes) const override;
  Qt::DropActions supportedDropActions() const override { return Qt::MoveAction | Qt::CopyAction; }
  Qt::DropActions supportedDragActions() const override { return Qt::MoveAction | Qt::CopyAction; }
  bool canDropMimeData(const QMimeData* aData, Qt::DropAction aAction, int aRow, int aColumn,
                       const QModelIndex& aParent) const override;
  bool dropMimeData(const QMimeData* aData, Qt::DropAction aAction, int aRow, int aColumn,
                    const QModelIndex& aParent) override;
  bool setData(const QModelIndex& aIndex, const QVariant& aValue, int aRole = Qt::EditRole) override;

 private:
  // The sub-arrays a drag carries, the type they stand under and whether they come from the list.
  struct TCarried {
    std::vector<int32_t> SubArrays;
    int32_t Type = -1;
    bool FromList = false;
    bool Valid = false;
  };
  static TCarried Decode(const QMimeData* aData);
  QList<QStandardItem*> Row(const std::vector<std::string>& aCells, std::shared_ptr<TSharingNodeObject> aNode);

  TSharingTreeController& fController;
  bool fConfigTree;
};

}  // namespace tarvik::ui
