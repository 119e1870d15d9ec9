#include "ui/framework/tree_node_objects.h"

#include <QAbstractItemModel>

namespace tarvik::ui {

QVariant NodeObjectData(TTreeNodeObjectRef aObject) {
  return aObject ? QVariant::fromValue(std::move(aObject)) : QVariant();
}

bool SetNodeObject(QAbstractItemModel& aModel, const QModelIndex& aNode, TTreeNodeObjectRef aObject) {
  if (!aNode.isValid() || aNode.model() != &aModel) return false;
  return aModel.setData(aNode.siblingAtColumn(0), NodeObjectData(std::move(aObject)), kNodeObjectRole);
}

TTreeNodeObject* NodeObjectOf(const QModelIndex& aNode) {
  if (!aNode.isValid()) return nullptr;
  const QVariant data = aNode.siblingAtColumn(0).data(kNodeObjectRole);
  // Only a stored object reference counts: a number or a text under the role is no object.
  if (data.metaType() != QMetaType::fromType<TTreeNodeObjectRef>()) return nullptr;
  // The row keeps its reference: the pointer stays valid while the node holds it.
  return static_cast<const TTreeNodeObjectRef*>(data.constData())->get();
}

}  // namespace tarvik::ui
