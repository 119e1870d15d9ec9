#pragma once
// Objects carried by the nodes of a tree. A node's row holds a shared reference to its object (column 0, role
// kNodeObjectRole), so the object lives as long as the node and goes with it when its row is removed or the model
// is cleared: no dialog has to free it on the node's way out. A tree reaches the object through a typed accessor,
// one per node class, and an object's element (the model object the row stands for) through an element accessor.
// A node without an object, one whose object is of another class, or an element of another class gives null:
// a dialog asking the wrong row for an inverter gets nothing, never another kind's object.
#include <memory>

#include <QModelIndex>
#include <QVariant>

class QAbstractItemModel;
class QDataStream;

namespace tarvik::ui {

// The base of every object a node carries.
class TTreeNodeObject {
 public:
  virtual ~TTreeNodeObject() = default;
};

using TTreeNodeObjectRef = std::shared_ptr<TTreeNodeObject>;

// A row dragged within the program travels as streamed data: its object goes as a number that names it in this
// process only, so the row dropped elsewhere in the program has the same object; a number that names no live
// object (the object gone meanwhile, data from another program) gives none, and the row comes without it.
QDataStream& operator<<(QDataStream& aStream, const TTreeNodeObjectRef& aObject);
QDataStream& operator>>(QDataStream& aStream, TTreeNodeObjectRef& bObject);

// The data role of column 0 that holds a node's object.
inline constexpr int kNodeObjectRole = Qt::UserRole + 41;

// The value to store under kNodeObjectRole (a QStandardItem's setData, a model's own data()).
QVariant NodeObjectData(TTreeNodeObjectRef aObject);
// Gives aNode's row aObject (null takes its object away); the object it held goes unless shared elsewhere. Through
// proxies or not; false when the node is invalid or the model refuses the role.
bool SetNodeObject(QAbstractItemModel& aModel, const QModelIndex& aNode, TTreeNodeObjectRef aObject);
// The object of aNode's row (any column), whatever its class; null for an invalid node or a node without one.
TTreeNodeObject* NodeObjectOf(const QModelIndex& aNode);

// The accessor of one node class: the node's object when it is a TNode, else null.
template <class TNode>
struct TVTNodeObject {
  static TNode* GetNodeObject(const QModelIndex& aNode) { return dynamic_cast<TNode*>(NodeObjectOf(aNode)); }
};

// The accessor of one element class: the element that aElementOf (a member of TNode) gives for the node's object,
// when the object is a TNode and the element a TElement; else null.
template <class TNode, class TElement, auto aElementOf>
struct TVTNodeElement {
  static TElement* GetElement(const QModelIndex& aNode) {
    TNode* node = TVTNodeObject<TNode>::GetNodeObject(aNode);
    return node == nullptr ? nullptr : dynamic_cast<TElement*>((node->*aElementOf)());
  }
};

}  // namespace tarvik::ui
