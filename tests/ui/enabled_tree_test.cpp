// Moving through a tree's enabled nodes as they show: disabled nodes skipped with their subtrees, collapsed nodes
// not entered, and children that the model creates only when asked for.
#include <memory>
#include <vector>

#include <QApplication>
#include <QStandardItemModel>
#include <QTest>

#include <gtest/gtest.h>

#include "ui/framework/filter_tree.h"
#include "ui_test_app.h"

namespace tarvik::ui {
namespace {

constexpr int kLazyRole = Qt::UserRole + 7;

// A model whose marked nodes get their children only when the view fetches them.
class TLazyItemModel : public QStandardItemModel {
 public:
  using QStandardItemModel::QStandardItemModel;
  bool hasChildren(const QModelIndex& aParent) const override {
    return aParent.data(kLazyRole).toBool() || QStandardItemModel::hasChildren(aParent);
  }
  bool canFetchMore(const QModelIndex& aParent) const override {
    return aParent.data(kLazyRole).toBool() && rowCount(aParent) == 0;
  }
  void fetchMore(const QModelIndex& aParent) override {
    QStandardItem* item = itemFromIndex(aParent);
    for (const char* name : {"D1", "D2"}) item->appendRow(new QStandardItem(QString::fromLatin1(name)));
    ++Fetches;
  }
  int Fetches = 0;
};

class EnabledTreeTest : public ::testing::Test {
 protected:
  // A (expanded): A1, A2 (disabled, expanded): A2a, A3; B (disabled, expanded): B1; C (collapsed): C1;
  // D (expanded, children on demand); E (hidden row).
  void SetUp() override {
    tarvik_testing::EnsureUiApp();
    View = std::make_unique<TMultiEditTreeView>();
    Model = new TLazyItemModel(View.get());
    auto add = [](QStandardItem* aParent, const char* aName) {
      auto* item = new QStandardItem(QString::fromLatin1(aName));
      aParent->appendRow(item);
      return item;
    };
    QStandardItem* root = Model->invisibleRootItem();
    QStandardItem* a = add(root, "A");
    add(a, "A1");
    QStandardItem* a2 = add(a, "A2");
    add(a2, "A2a");
    add(a, "A3");
    QStandardItem* b = add(root, "B");
    add(b, "B1");
    QStandardItem* c = add(root, "C");
    add(c, "C1");
    QStandardItem* d = add(root, "D");
    d->setData(true, kLazyRole);
    add(root, "E");
    View->setModel(Model);
    for (const char* n : {"A", "A2", "B"}) View->expand(Node(n));
    a2->setEnabled(false);
    b->setEnabled(false);
    View->setRowHidden(Node("E").row(), {}, true);
    View->resize(300, 400);
    View->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(View.get()));
    View->expand(Node("D"));  // the view fetches D's children as a user's click on its arrow does
    Model->Fetches = 0;
  }
  QModelIndex Node(const char* aName) const {
    const auto found = Model->match(Model->index(0, 0), Qt::DisplayRole, QString::fromLatin1(aName), 1,
                                    Qt::MatchExactly | Qt::MatchRecursive);
    return found.isEmpty() ? QModelIndex() : found.front();
  }
  static QStringList Names(const std::vector<QModelIndex>& aNodes) {
    QStringList names;
    for (const QModelIndex& n : aNodes) names << n.data().toString();
    return names;
  }
  QStringList Forward(bool aInit) {
    std::vector<QModelIndex> seen;
    for (QModelIndex n = aInit ? View->GetFirstEnabled() : View->GetFirstEnabledNoInit(); n.isValid() && seen.size() < 20;
         n = aInit ? View->GetNextEnabled(n) : View->GetNextEnabledNoInit(n))
      seen.push_back(n);
    return Names(seen);
  }
  QStringList Backward(bool aInit) {
    std::vector<QModelIndex> seen;
    for (QModelIndex n = aInit ? View->GetLastEnabled() : View->GetLastEnabledNoInit(); n.isValid() && seen.size() < 20;
         n = aInit ? View->GetPreviousEnabled(n) : View->GetPreviousEnabledNoInit(n))
      seen.push_back(n);
    return Names(seen);
  }

  std::unique_ptr<TMultiEditTreeView> View;
  TLazyItemModel* Model = nullptr;
};

TEST_F(EnabledTreeTest, WalksTheEnabledNodesAsTheyShowBothWays) {
  const QStringList order{"A", "A1", "A3", "C", "D", "D1", "D2"};
  EXPECT_EQ(Forward(true), order);
  QStringList reversed(order.rbegin(), order.rend());
  EXPECT_EQ(Backward(true), reversed);
  // The first enabled node is the node itself, not the one after it.
  EXPECT_EQ(View->GetFirstEnabled(), Node("A"));
  EXPECT_EQ(View->GetFirstEnabled(Node("A")), Node("A1"));
  EXPECT_EQ(View->GetLastEnabled(Node("A")), Node("A3"));
  EXPECT_FALSE(View->GetFirstEnabled(Node("C")).isValid());  // collapsed: nothing of it shows
  // A disabled first child gives way to the next enabled sibling, a disabled last one to the previous.
  View->SetNodeEnabled(Node("A1"), false);
  EXPECT_EQ(View->GetFirstEnabledChild(Node("A")), Node("A3"));
  EXPECT_EQ(View->GetNextEnabled(Node("A")), Node("A3"));
  View->SetNodeEnabled(Node("A1"), true);
  View->SetNodeEnabled(Node("A3"), false);
  EXPECT_EQ(View->GetLastEnabledChild(Node("A")), Node("A1"));
  EXPECT_EQ(View->GetPreviousEnabled(Node("C")), Node("A1"));
  View->SetNodeEnabled(Node("A3"), true);
  EXPECT_EQ(View->GetNextEnabledSibling(Node("A1")), Node("A3"));
  EXPECT_EQ(View->GetPreviousEnabledSibling(Node("A3")), Node("A1"));
  EXPECT_EQ(View->GetNextEnabledSibling(Node("A")), Node("C"));
  EXPECT_FALSE(View->GetNextEnabledSibling(Node("D")).isValid());  // E's row is hidden
  EXPECT_FALSE(View->GetPreviousEnabled(Node("A")).isValid());
  EXPECT_FALSE(View->GetLastEnabledChild(Node("C")).isValid());
}

TEST_F(EnabledTreeTest, ChildrenOnDemandAreCreatedOnlyByThePlainForms) {
  // D expanded with its children not yet created.
  const QModelIndex d = Node("D");
  Model->itemFromIndex(d)->removeRows(0, Model->rowCount(d));
  View->expand(d);
  if (Model->rowCount(d) > 0) Model->itemFromIndex(d)->removeRows(0, Model->rowCount(d));
  ASSERT_TRUE(View->isExpanded(d));
  ASSERT_EQ(Model->rowCount(d), 0);
  Model->Fetches = 0;
  EXPECT_EQ(Forward(false), (QStringList{"A", "A1", "A3", "C", "D"}));
  EXPECT_EQ(Backward(false), (QStringList{"D", "C", "A3", "A1", "A"}));
  EXPECT_EQ(Model->Fetches, 0);
  const QModelIndex next = View->GetNextEnabled(d);
  EXPECT_EQ(next.data().toString(), QStringLiteral("D1"));
  EXPECT_EQ(Model->Fetches, 1);
  EXPECT_EQ(View->GetLastEnabled().data().toString(), QStringLiteral("D2"));
  EXPECT_EQ(Model->Fetches, 1);  // created once
}

TEST_F(EnabledTreeTest, PathsAreSwitchedOnWithTheirAncestors) {
  struct TCase {
    const char* Name;
    bool Fully, Path;
  };
  for (const TCase& c : {TCase{"A", true, true}, TCase{"A1", true, true}, TCase{"A2", false, true},
                         TCase{"A2a", false, false}, TCase{"B1", true, false}, TCase{"C1", true, false}}) {
    // B1 and C1 are enabled themselves: only their path is not.
    EXPECT_EQ(View->FullyEnabled(Node(c.Name)), c.Fully && c.Path) << c.Name;
    EXPECT_EQ(View->EnabledPath(Node(c.Name)), c.Path) << c.Name;
  }
  EXPECT_EQ(View->GetEnabledParent(Node("A2a")), Node("A"));
  EXPECT_FALSE(View->GetEnabledParent(Node("B1")).isValid());  // the root
  // Showing a path expands the collapsed enabled ancestors; a disabled one stays in the way.
  View->SetEnabledPath(Node("C1"), true);
  EXPECT_TRUE(View->isExpanded(Node("C")));
  EXPECT_TRUE(View->FullyEnabled(Node("C1")));
  View->collapse(Node("B"));
  View->SetEnabledPath(Node("B1"), true);
  EXPECT_FALSE(View->isExpanded(Node("B")));
  EXPECT_FALSE(View->EnabledPath(Node("B1")));
  // Fully enabling a node enables and expands the whole way to it, and shows it.
  View->SetFullyEnabled(Node("A2a"), true);
  EXPECT_TRUE(View->FullyEnabled(Node("A2a")));
  EXPECT_TRUE(Node("A2").flags() & Qt::ItemIsEnabled);
  EXPECT_EQ(View->GetNextEnabled(Node("A2")), Node("A2a"));
  View->SetFullyEnabled(Node("B1"), true);
  EXPECT_TRUE(View->isExpanded(Node("B")));
  EXPECT_TRUE(View->FullyEnabled(Node("B1")));
  EXPECT_TRUE(View->visualRect(Node("B1")).intersects(View->viewport()->rect()));
  // Disabled, a node leaves the walk with its subtree, and the user cannot pick it.
  View->SetFullyEnabled(Node("A2"), false);
  EXPECT_EQ(View->GetNextEnabled(Node("A1")), Node("A3"));
  QTest::mouseClick(View->viewport(), Qt::LeftButton, {}, View->visualRect(Node("A2")).center());
  EXPECT_NE(View->currentIndex(), Node("A2"));
}

}  // namespace
}  // namespace tarvik::ui
