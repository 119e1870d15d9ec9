// The list in columns as the user meets it: titles over ";"-separated rows, a row's own background colour, a press
// on a title naming the column to sort by (none on a border), a border dragged giving the columns their widths.
#include <QHeaderView>
#include <QTest>

#include <gtest/gtest.h>

#include "base/databases/database_list.h"
#include "ui/framework/column_list_box.h"
#include "ui_test_app.h"

namespace tarvik::ui {
namespace {

TEST(ColumnListBoxTest, WidthsAndTitleColumnsOfTheModel) {
  TListColBox box;
  box.SetTitres(3, "A;B;C");
  // Three columns of 100 and 80 pixels in a title row of 300: the last one takes 120.
  EXPECT_TRUE(box.ResizeListBox({100, 80, 50}, 300));
  EXPECT_EQ(box.ColWidths[1], 100);
  EXPECT_EQ(box.ColWidths[2], 80);
  EXPECT_EQ(box.ColWidths[3], 120);
  EXPECT_FALSE(box.ResizeListBox({100, 80, 10}, 300));  // the same first widths: nothing to draw again
  struct Case {
    int x, y, col;
  };
  // Borders at 100 and 180 (3 pixels either side), the row 18 pixels high.
  for (const Case& c : {Case{50, 5, 1}, Case{96, 5, 1}, Case{97, 5, 0}, Case{99, 5, 0}, Case{103, 5, 0},
                        Case{104, 5, 2}, Case{150, 5, 2}, Case{200, 5, 3}, Case{296, 5, 3}, Case{298, 5, 0},
                        Case{400, 5, 0}, Case{50, 17, 0}, Case{50, 16, 1}})
    EXPECT_EQ(box.NoTitreMouseDown(c.x, c.y, 18), c.col) << c.x << "," << c.y;
}

TEST(ColumnListBoxTest, RowsColoursTitlesAndDraggedBorders) {
  tarvik_testing::EnsureUiApp();
  TListColBox box;
  TListControl rows;
  box.ListBox = &rows;
  box.SetTitres(3, "Power;Model;Maker");
  box.ColWidths[1] = 100;
  box.ColWidths[2] = 80;
  box.AddObject("A;B;C;$0000FF", 7);
  box.AddObject(" 1;2;3", 9);
  rows.ItemIndex = 1;
  TColumnListBox view;
  view.resize(400, 300);
  view.SetColBox(&box);
  int pressed = -1;
  view.OnTitleClick = [&pressed](int aCol) { pressed = aCol; };
  view.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
  QAbstractItemModel* m = view.model();
  ASSERT_EQ(m->rowCount(), 2);
  ASSERT_EQ(m->columnCount(), 3);
  EXPECT_EQ(m->headerData(2, Qt::Horizontal).toString(), QStringLiteral("Maker"));
  EXPECT_EQ(m->index(0, 2).data().toString(), QStringLiteral("C"));
  EXPECT_EQ(m->index(1, 0).data().toString(), QStringLiteral("1"));
  // $0000FF is red as a Windows colour.
  EXPECT_EQ(m->index(0, 1).data(Qt::BackgroundRole).value<QBrush>().color(), QColor(255, 0, 0));
  EXPECT_FALSE(m->index(1, 1).data(Qt::BackgroundRole).isValid());
  EXPECT_EQ(view.currentIndex().row(), 1);
  EXPECT_EQ(view.ObjectOfRow(0), 7);
  EXPECT_EQ(view.header()->sectionSize(0), 100);
  // The last column takes what the others leave.
  EXPECT_EQ(box.ColWidths[3], view.header()->viewport()->width() - 180);

  QHeaderView* h = view.header();
  const int y = h->height() / 2;
  QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, QPoint(150, y));
  EXPECT_EQ(pressed, 2);
  EXPECT_EQ(box.NoColTri, 2);
  pressed = -1;
  QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, QPoint(101, y));  // on the border
  EXPECT_EQ(pressed, -1);
  EXPECT_EQ(box.NoColTri, 0);

  // The first border dragged 30 pixels to the right.
  QTest::mousePress(h->viewport(), Qt::LeftButton, {}, QPoint(100, y));
  QTest::mouseMove(h->viewport(), QPoint(115, y));
  QTest::mouseMove(h->viewport(), QPoint(130, y));
  QTest::mouseRelease(h->viewport(), Qt::LeftButton, {}, QPoint(130, y));
  EXPECT_EQ(box.ColWidths[1], 130);
  EXPECT_EQ(box.ColWidths[2], 80);
  EXPECT_EQ(box.ColWidths[3], h->viewport()->width() - 210);

  // The list widened or narrowed: the middle column takes the difference and the last keeps its own.
  struct TResize {
    int Width;
    int Middle;
  };
  const int last = box.ColWidths[3];
  for (const TResize& k : {TResize{450, 130}, TResize{400, 80}, TResize{350, 30}, TResize{400, 80}}) {
    view.resize(k.Width, 300);
    QTRY_COMPARE(box.ColWidths[2], k.Middle);
    EXPECT_EQ(h->sectionSize(1), k.Middle) << k.Width;
    EXPECT_EQ(box.ColWidths[1], 130) << k.Width;
    EXPECT_EQ(box.ColWidths[3], last) << k.Width;
  }
}

TEST(ColumnListBoxTest, AListWidenedGivesTheDifferenceToTheColumnBeforeTheLast) {
  TListColBox box;
  box.SetTitres(3, "A;B;C");
  box.ColWidths[1] = 100;
  box.ColWidths[2] = 80;
  struct TCase {
    int Old, New, Middle;
  };
  for (const TCase& k : {TCase{300, 350, 130}, TCase{350, 300, 80}, TCase{300, 100, 0}}) {
    EXPECT_TRUE(box.ResizeStringGridWidth(k.Old, k.New));
    EXPECT_EQ(box.ColWidths[2], k.Middle) << k.Old << " to " << k.New;
    EXPECT_EQ(box.ColWidths[1], 100);
  }
  // Rows are counted in the list box, else the combo box, else there are none.
  TListControl list, combo;
  EXPECT_EQ(box.RowCount(), 0);
  box.ComboBox = &combo;
  EXPECT_EQ(box.Add("x;y;z"), 0);
  EXPECT_EQ(box.RowCount(), 1);
  box.ListBox = &list;
  EXPECT_EQ(box.RowCount(), 0);
  box.AddObject("u;v;w", 4);
  EXPECT_EQ(box.RowCount(), 1);
  EXPECT_EQ(combo.Count(), 2);
  EXPECT_EQ(list.ObjectAt(0), 4);
  TListColBox one;
  one.SetTitres(1, "A");
  one.ColWidths[1] = 100;
  EXPECT_FALSE(one.ResizeStringGridWidth(300, 350));  // no column before the last
  EXPECT_EQ(one.ColWidths[1], 100);
}

}  // namespace
}  // namespace tarvik::ui
