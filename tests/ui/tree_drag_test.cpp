// A row dragged within a tree: the dialog turns "on a row" into "below it" and paints the mark itself; the row is
// dropped where the dialog said, or not at all where it refused.
#include <memory>

#include <QApplication>
#include <QDragEnterEvent>
#include <QMimeData>
#include <QPainter>
#include <QStandardItemModel>
#include <QTest>

#include <gtest/gtest.h>

#include "ui/framework/filter_tree.h"
#include "ui/framework/tree_node_objects.h"
#include "ui_test_app.h"

namespace tarvik::ui {
namespace {

class TreeDragTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tarvik_testing::EnsureUiApp();
    ViewPtr = std::make_unique<TMultiEditTreeView>();
    for (const char* t : {"A", "B", "C", "D"}) Model.appendRow(new QStandardItem(QString::fromLatin1(t)));
    View().setModel(&Model);
    View().setDragEnabled(true);
    View().setAcceptDrops(true);
    View().setDragDropMode(QAbstractItemView::DragDrop);
    View().setDefaultDropAction(Qt::MoveAction);
    View().resize(300, 200);
    View().show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&View()));
  }
  // Row aFrom dragged into the middle of row aOnto, then let go there.
  void DragRow(int aFrom, int aOnto) {
    std::unique_ptr<QMimeData> mime(Model.mimeData({Model.index(aFrom, 0)}));
    const QPoint at = View().visualRect(Model.index(aOnto, 0)).center();
    QDragEnterEvent enter(at, Qt::MoveAction, mime.get(), Qt::LeftButton, {});
    QApplication::sendEvent(View().viewport(), &enter);
    QDragMoveEvent move(at, Qt::MoveAction, mime.get(), Qt::LeftButton, {});
    QApplication::sendEvent(View().viewport(), &move);
    MoveAccepted = move.isAccepted();
    ModeWhileDragging = View().LastDropMode();
    View().viewport()->repaint();
    QDropEvent drop(QPointF(at), Qt::MoveAction, mime.get(), Qt::LeftButton, {});
    QApplication::sendEvent(View().viewport(), &drop);
  }
  QStringList TopTexts() const {
    QStringList l;
    for (int r = 0; r < Model.rowCount(); ++r) l << Model.item(r)->text();
    return l;
  }

  QStandardItemModel Model;
  std::unique_ptr<TMultiEditTreeView> ViewPtr;  // made once the application exists
  TMultiEditTreeView& View() { return *ViewPtr; }
  bool MoveAccepted = false;
  TDropMode ModeWhileDragging = dmNowhere;
};

TEST_F(TreeDragTest, TheDialogsDropModeDecidesWhereTheRowGoesAndItPaintsTheMark) {
  QModelIndex seenNode;
  QRect seenRect;
  TDropMode seenMode = dmNowhere;
  View().OnDragDetermineDropMode = [&](const QPoint&, const QModelIndex& aNode, const QRect& aRect, TDropMode& bMode) {
    seenNode = aNode;
    seenRect = aRect;
    seenMode = bMode;
    if (bMode == dmOnNode) bMode = dmBelow;  // these rows take no children
  };
  int paints = 0;
  TDropMode paintedMode = dmNowhere;
  QColor paintedColor;
  QString paintedNode;
  View().OnDragPaintDropMark = [&](QPainter&, const QModelIndex& aNode, const QRect&, TDropMode aMode,
                                 const QColor& aColor) {
    ++paints;
    paintedMode = aMode;
    paintedColor = aColor;
    paintedNode = aNode.data().toString();
  };
  View().DropMarkColor = QColor(Qt::red);

  DragRow(0, 2);
  EXPECT_TRUE(MoveAccepted);
  EXPECT_EQ(seenMode, dmOnNode);  // what the view found in the middle of a row
  EXPECT_EQ(seenNode.data().toString(), QStringLiteral("C"));
  EXPECT_EQ(seenRect.width(), View().viewport()->width());
  EXPECT_EQ(ModeWhileDragging, dmBelow);
  EXPECT_GE(paints, 1);
  EXPECT_EQ(paintedMode, dmBelow);
  EXPECT_EQ(paintedNode, QStringLiteral("C"));
  EXPECT_EQ(paintedColor, QColor(Qt::red));
  // A copy lands below C, not inside it (the view removes the source itself at the end of a real drag).
  EXPECT_EQ(TopTexts(), (QStringList{"A", "B", "C", "A", "D"}));
  EXPECT_FALSE(Model.item(2)->hasChildren());
  EXPECT_EQ(View().LastDropMode(), dmNowhere);  // the mark is gone after the drop
}

TEST_F(TreeDragTest, ARefusedPlaceTakesNothingAndWithoutHooksTheViewDecides) {
  View().OnDragDetermineDropMode = [](const QPoint&, const QModelIndex& aNode, const QRect&, TDropMode& bMode) {
    if (aNode.data().toString() == QStringLiteral("D")) bMode = dmNowhere;
  };
  DragRow(0, 3);
  EXPECT_FALSE(MoveAccepted);
  EXPECT_EQ(TopTexts(), (QStringList{"A", "B", "C", "D"}));
  EXPECT_FALSE(Model.item(3)->hasChildren());

  // No hooks: the view's own mode (on the row: a child) and its own indicator.
  View().OnDragDetermineDropMode = nullptr;
  DragRow(0, 1);
  EXPECT_EQ(ModeWhileDragging, dmOnNode);
  EXPECT_TRUE(Model.item(1)->hasChildren());
}

class TDraggedRowObject : public TTreeNodeObject {};

TEST_F(TreeDragTest, ADraggedRowTakesItsObjectAlong) {
  auto object = std::make_shared<TDraggedRowObject>();
  ASSERT_TRUE(SetNodeObject(Model, Model.index(0, 0), object));
  DragRow(0, 2);
  ASSERT_TRUE(Model.item(2)->hasChildren());
  const QModelIndex dropped = Model.index(0, 0, Model.index(2, 0));
  EXPECT_EQ(dropped.data().toString(), QStringLiteral("A"));
  EXPECT_EQ(NodeObjectOf(dropped), object.get());
  // A row whose object is gone by the time it is dropped comes without one, its text whole.
  const QModelIndex b = Model.index(1, 0);
  ASSERT_TRUE(SetNodeObject(Model, b, std::make_shared<TDraggedRowObject>()));
  std::unique_ptr<QMimeData> mime(Model.mimeData({b}));
  const std::weak_ptr<TTreeNodeObject> gone = b.data(kNodeObjectRole).value<TTreeNodeObjectRef>();
  ASSERT_TRUE(SetNodeObject(Model, b, nullptr));
  ASSERT_TRUE(gone.expired());
  ASSERT_TRUE(Model.dropMimeData(mime.get(), Qt::CopyAction, -1, 0, Model.index(2, 0)));
  const QModelIndex copy = Model.index(Model.rowCount(Model.index(2, 0)) - 1, 0, Model.index(2, 0));
  EXPECT_EQ(copy.data().toString(), QStringLiteral("B"));
  EXPECT_EQ(NodeObjectOf(copy), nullptr);
}

}  // namespace
}  // namespace tarvik::ui
