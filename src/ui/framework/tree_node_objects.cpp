#include "ui/framework/tree_node_objects.h"

#include <map>
#include <mutex>

#include <QAbstractItemModel>
#include <QDataStream>

namespace tarvik::ui {

namespace {

// The numbers under which objects travel, each object under one number while it lives.
struct TNodeObjectTokens {
  std::mutex Lock;
  quint64 Next = 1;
  std::map<quint64, std::weak_ptr<TTreeNodeObject>> Objects;
  std::map<const TTreeNodeObject*, quint64> Tokens;
};

TNodeObjectTokens& NodeObjectTokens() {
  static TNodeObjectTokens tokens;
  return tokens;
}

}  // namespace

QDataStream& operator<<(QDataStream& aStream, const TTreeNodeObjectRef& aObject) {
  quint64 token = 0;
  if (aObject) {
    TNodeObjectTokens& t = NodeObjectTokens();
    const std::lock_guard hold(t.Lock);
    // Objects gone leave the tables; an address taken again by a new object gets a new number.
    std::erase_if(t.Objects, [&t](const auto& aEntry) {
      if (!aEntry.second.expired()) return false;
      std::erase_if(t.Tokens, [&aEntry](const auto& aBack) { return aBack.second == aEntry.first; });
      return true;
    });
    const auto known = t.Tokens.find(aObject.get());
    if (known != t.Tokens.end()) {
      token = known->second;
    } else {
      token = t.Next++;
      t.Objects.emplace(token, aObject);
      t.Tokens.emplace(aObject.get(), token);
    }
  }
  return aStream << token;
}

QDataStream& operator>>(QDataStream& aStream, TTreeNodeObjectRef& bObject) {
  quint64 token = 0;
  aStream >> token;
  bObject.reset();
  if (aStream.status() != QDataStream::Ok || token == 0) return aStream;
  TNodeObjectTokens& t = NodeObjectTokens();
  const std::lock_guard hold(t.Lock);
  if (const auto found = t.Objects.find(token); found != t.Objects.end()) bObject = found->second.lock();
  return aStream;
}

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
