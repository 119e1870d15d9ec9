// A grid with column filters and in-place editors, driven as a user does: the funnel of a column opens its popup,
// unchecked values hide their rows, Escape or a click elsewhere closes the popup without a change; a number typed
// into a cell goes through the bindings' codec.
#include <algorithm>
#include <memory>
#include <string>

#include <QApplication>
#include <QComboBox>
#include <QIcon>
#include <QPixmap>
#include <QLineEdit>
#include <QCheckBox>
#include <QListWidget>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTest>
#include <QToolTip>
#include <QTreeView>

#include <gtest/gtest.h>

#include "ui/framework/filter_tree.h"
#include "ui/framework/popup_form.h"
#include "icon_names.h"
#include "ui_test_app.h"
#include "util/core/texts.h"

namespace tarvik::ui {
namespace {

class FilterTreeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tarvik_testing::EnsureUiApp();
    Owner = std::make_unique<QTreeView>();
    QTreeView& View = *Owner;
    Model = new QStandardItemModel(0, 3, &View);
    for (const auto& [name, kind, ratio] : {std::tuple{"Module A", "PV module", 0.123456}, std::tuple{"Inverter B", "Inverter", 0.5},
                                            std::tuple{"Module C", "PV module", 0.25}, std::tuple{"Battery D", "Battery", 0.9}}) {
      auto* r = new QStandardItem;
      r->setData(ratio, Qt::EditRole);
      Model->appendRow({new QStandardItem(QString::fromLatin1(name)), new QStandardItem(QString::fromLatin1(kind)), r});
    }
    Proxy = new TColumnFilterProxy(&View);
    Proxy->setSourceModel(Model);
    View.setModel(Proxy);
    Header = new TFilterHeader(Proxy, &View);
    Header->SetFilter(true);
    View.setHeader(Header);
    TValueFormat percent;
    percent.NDec = 2;
    percent.Multiplier = 100;
    percent.ValMin = 2;
    percent.ValMax = 98;
    Values = new TValueEditDelegate(percent, &View);
    View.setItemDelegateForColumn(2, Values);
    View.setItemDelegateForColumn(1, new TListEditDelegate({QStringLiteral("PV module"), QStringLiteral("Inverter"), QStringLiteral("Battery")}, &View));
    View.setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
    View.resize(600, 300);
    View.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&View));
  }
  QStringList ShownNames() const {
    QStringList names;
    for (int r = 0; r < Proxy->rowCount(); ++r) names << Proxy->index(r, 0).data().toString();
    return names;
  }
  void ClickFunnel(int aColumn) {
    QTest::mouseClick(Header->viewport(), Qt::LeftButton, {}, Header->MarkRect(aColumn).center());
    ASSERT_NE(Header->Popup(), nullptr);
    QTRY_VERIFY(Header->Popup()->isVisible());
  }
  void Untick(const QString& aText) {
    TFilterList* list = Header->Popup()->List();
    const auto found = list->findItems(aText, Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1);
    const QRect r = list->visualItemRect(found[0]);
    // A click on the item's check mark.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(r.left() + r.height() / 2, r.center().y()));
    ASSERT_EQ(found[0]->checkState(), Qt::Unchecked);
  }

  std::unique_ptr<QTreeView> Owner;
  QStandardItemModel* Model = nullptr;
  TColumnFilterProxy* Proxy = nullptr;
  TFilterHeader* Header = nullptr;
  TValueEditDelegate* Values = nullptr;
};

TEST_F(FilterTreeTest, TheValuesLeftCheckedInTheColumnPopupAreShown) {
  ClickFunnel(1);
  TFilterList* list = Header->Popup()->List();
  ASSERT_EQ(list->count(), 3);  // distinct, in the tree's order (no comparison of its own: every pair equal)
  EXPECT_EQ(list->item(0)->text(), QStringLiteral("PV module"));
  EXPECT_EQ(list->item(2)->text(), QStringLiteral("Battery"));
  Untick(QStringLiteral("PV module"));
  QTest::mouseClick(Header->Popup()->OkButton(), Qt::LeftButton);
  EXPECT_FALSE(Header->Popup()->isVisible());
  EXPECT_EQ(ShownNames(), (QStringList{QStringLiteral("Inverter B"), QStringLiteral("Battery D")}));
  EXPECT_TRUE(Proxy->IsColumnFiltered(1));
  // The popup opened again shows the hidden value unchecked; All brings every row back.
  ClickFunnel(1);
  EXPECT_EQ(Header->Popup()->List()->item(0)->checkState(), Qt::Unchecked);
  // Each line shows its check as a picture in column 0, with no check box of the style's.
  const auto shown = [list] {
    QStringList pictures;
    for (int i = 0; i < list->count(); ++i) {
      pictures << tarvik_testing::Icon16Name(list->item(i)->QTreeWidgetItem::icon(0));
      EXPECT_FALSE(list->item(i)->QTreeWidgetItem::data(0, Qt::CheckStateRole).isValid());
    }
    return pictures;
  };
  EXPECT_EQ(shown(), (QStringList{QStringLiteral("Unchecked"), QStringLiteral("Checked"), QStringLiteral("Checked")}));
  // The select-all line is mixed; a click checks every line, another unchecks them all, a line ticked mixes it.
  // It shows its state with the same pictures.
  QCheckBox* all = Header->Popup()->AllButton();
  const auto allPicture = [all] {
    const QImage seen = all->grab().toImage();
    return tarvik_testing::Icon16NameOnScreen(seen.copy(1, (seen.height() - 16) / 2, 16, 16)).toStdString();
  };
  EXPECT_EQ(all->text(), QStringLiteral("(Select all)"));
  EXPECT_EQ(all->checkState(), Qt::PartiallyChecked);
  EXPECT_EQ(allPicture(), "MidChecked");
  QTest::mouseClick(all, Qt::LeftButton);
  EXPECT_EQ(all->checkState(), Qt::Checked);
  EXPECT_EQ(allPicture(), "Checked");
  QTest::mouseClick(all, Qt::LeftButton);
  EXPECT_EQ(all->checkState(), Qt::Unchecked);
  EXPECT_EQ(allPicture(), "Unchecked");
  EXPECT_EQ(shown(), (QStringList{QStringLiteral("Unchecked"), QStringLiteral("Unchecked"), QStringLiteral("Unchecked")}));
  EXPECT_TRUE(Header->Popup()->CheckedValues().empty());
  list->item(0)->setCheckState(Qt::Checked);
  EXPECT_EQ(all->checkState(), Qt::PartiallyChecked);
  QTest::mouseClick(all, Qt::LeftButton);
  EXPECT_EQ(Header->Popup()->CheckedValues().size(), 3u);
  QTest::mouseClick(Header->Popup()->OkButton(), Qt::LeftButton);
  EXPECT_EQ(ShownNames().size(), 4);
  EXPECT_FALSE(Proxy->IsColumnFiltered(1));
}

// The list has a "Sel." and a "Caption" column; a click anywhere on a line turns its check once; only "Caption"
// sorts, the other way round at each click.
TEST_F(FilterTreeTest, AClickOnALinesCaptionTurnsItAndTheCaptionHeaderSorts) {
  ClickFunnel(1);
  // Opened where it was clicked (the platform may set a window a frame's width off the point asked).
  const QPoint clicked = Header->viewport()->mapToGlobal(Header->MarkRect(1).center());
  EXPECT_LE((Header->Popup()->frameGeometry().topLeft() - clicked).manhattanLength(), 4);
  TFilterList* list = Header->Popup()->List();
  ASSERT_EQ(list->columnCount(), 2);
  EXPECT_EQ(list->headerItem()->text(0), QStringLiteral("Sel."));
  EXPECT_EQ(list->headerItem()->text(1), QStringLiteral("Caption"));
  EXPECT_EQ(list->columnWidth(0), 38);
  const auto captionClick = [list](TFilterLine* aLine) {
    const QRect r = list->visualItemRect(aLine);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(list->columnViewportPosition(1) + 20, r.center().y()));
  };
  TFilterLine* battery = list->findItems(QStringLiteral("Battery"), Qt::MatchExactly).value(0);
  ASSERT_NE(battery, nullptr);
  captionClick(battery);
  EXPECT_EQ(battery->checkState(), Qt::Unchecked);
  EXPECT_EQ(Header->Popup()->AllButton()->checkState(), Qt::PartiallyChecked);
  captionClick(battery);
  EXPECT_EQ(battery->checkState(), Qt::Checked);
  // The check mark itself turns it once, not twice.
  const QRect r = list->visualItemRect(battery);
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(r.left() + r.height() / 2, r.center().y()));
  EXPECT_EQ(battery->checkState(), Qt::Unchecked);
  // Space on the current line turns it back.
  list->setCurrentItem(battery);
  QTest::keyClick(list, Qt::Key_Space);
  EXPECT_EQ(battery->checkState(), Qt::Checked);

  const auto order = [list] {
    QStringList texts;
    for (int i = 0; i < list->count(); ++i) texts << list->item(i)->text();
    return texts;
  };
  const QStringList given{QStringLiteral("PV module"), QStringLiteral("Inverter"), QStringLiteral("Battery")};
  ASSERT_EQ(order(), given);
  QHeaderView* h = list->header();
  QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, QPoint(h->sectionViewportPosition(0) + 5, h->height() / 2));
  EXPECT_EQ(order(), given) << "the check column does not sort";
  QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, QPoint(h->sectionViewportPosition(1) + 20, h->height() / 2));
  EXPECT_EQ(order(), (QStringList{given[2], given[1], given[0]}));
  EXPECT_EQ(h->sortIndicatorOrder(), Qt::DescendingOrder);
  QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, QPoint(h->sectionViewportPosition(1) + 20, h->height() / 2));
  EXPECT_EQ(order(), given);
  QTest::keyClick(Header->Popup(), Qt::Key_Escape);
}

TEST_F(FilterTreeTest, AFunnelShowsUnderThePointerAndAlwaysWhileItsColumnFilters) {
  // The funnel's gray pixels at a section's top right, as the header is drawn: the funnel's own, and those of the
  // tick beside it (left of the funnel's stem, below its top).
  auto ink = [this](int aColumn, bool aTick) {
    const QImage shot = Header->viewport()->grab().toImage();
    const QPoint origin(Header->sectionViewportPosition(aColumn) + Header->sectionSize(aColumn) - 13, 0);
    const QRect part = aTick ? QRect(origin + QPoint(0, 6), QSize(2, 3)) : QRect(origin + QPoint(6, 4), QSize(3, 5));
    int gray = 0;
    for (int y = part.top(); y <= part.bottom(); ++y)
      for (int x = part.left(); x <= part.right(); ++x) gray += shot.pixelColor(x, y) == QColor(128, 128, 128);
    return gray;
  };
  const int sectionMiddle1 = Header->sectionViewportPosition(1) + Header->sectionSize(1) / 2;
  QTest::mouseMove(Header->viewport(), QPoint(sectionMiddle1, Header->height() / 2));
  QTRY_VERIFY(ink(1, false) > 0);  // the column under the pointer
  EXPECT_EQ(ink(1, true), 0);      // filtering nothing: no tick
  EXPECT_EQ(ink(0, false), 0);     // another one that filters nothing
  ClickFunnel(0);
  Untick(QStringLiteral("Battery D"));
  QTest::mouseClick(Header->Popup()->OkButton(), Qt::LeftButton);
  ASSERT_TRUE(Proxy->IsColumnFiltered(0));
  QTest::mouseMove(Header->viewport(), QPoint(sectionMiddle1, Header->height() / 2));
  QTRY_VERIFY(ink(0, false) > 0);  // filtering, it shows wherever the pointer is
  EXPECT_GT(ink(0, true), 0);      // with its tick
}

// A new header filters nothing until its dialog switches the filter on: no funnel, and a click sorts.
TEST(FilterHeaderTest, TheFilterIsOffUntilSwitchedOn) {
  tarvik_testing::EnsureUiApp();
  QStandardItemModel model(0, 2);
  model.appendRow({new QStandardItem(QStringLiteral("B")), new QStandardItem(QStringLiteral("x"))});
  QTreeView view;
  TColumnFilterProxy proxy;
  proxy.setSourceModel(&model);
  view.setModel(&proxy);
  auto* header = new TFilterHeader(&proxy, &view);
  view.setHeader(header);
  EXPECT_FALSE(header->Filter());
  EXPECT_TRUE(header->MarkRect(1).isNull());
  header->SetFilter(true);
  EXPECT_FALSE(header->MarkRect(1).isNull());
  EXPECT_LE(header->maximumHeight(), 30);
}

// The key a dialog gives a node as the choice is applied, and the lines the dialog hears of afterwards.
TEST_F(FilterTreeTest, TheKeyOfANodeAtTheChoiceAndTheLinesHeardOfAfter) {
  // The entries offer the kinds in capitals; the key at the choice says the same of each node.
  Header->OnFilterPopupAddItem = [](const QModelIndex& aNode, int, TFilterItem& bItem) {
    bItem.Key = aNode.siblingAtColumn(1).data().toString().toUpper();
  };
  Header->OnFilterPopupGetKey = [](const QModelIndex& aNode, int, QString& bKey) {
    // The batteries' key left empty: their text, which no line offers, so they keep their state.
    const QString kind = aNode.siblingAtColumn(1).data().toString();
    if (kind != QStringLiteral("Battery")) bKey = kind.toUpper();
  };
  std::map<QString, bool> heard;
  Header->OnFilterPopupCloseUp = [&heard](int aColumn, const std::map<QString, TFilterItem>& aItems) {
    EXPECT_EQ(aColumn, 1);
    for (const auto& [key, item] : aItems) heard[key] = item.Checked;
  };
  ClickFunnel(1);
  TFilterList* list = Header->Popup()->List();
  for (int i = 0; i < list->count(); ++i)
    if (list->item(i)->data(Qt::UserRole).toString() != QStringLiteral("INVERTER"))
      list->item(i)->setCheckState(Qt::Unchecked);
  QTest::mouseClick(Header->Popup()->OkButton(), Qt::LeftButton);
  EXPECT_EQ(ShownNames(), (QStringList{QStringLiteral("Inverter B"), QStringLiteral("Battery D")}));
  EXPECT_EQ(heard, (std::map<QString, bool>{{QStringLiteral("BATTERY"), false}, {QStringLiteral("INVERTER"), true},
                                            {QStringLiteral("PV MODULE"), false}}));
}

TEST_F(FilterTreeTest, EscapeOrAClickElsewhereClosesThePopupWithoutAChange) {
  for (bool escape : {true, false}) {
    ClickFunnel(1);
    Untick(QStringLiteral("Battery"));
    if (escape) {
      QTest::keyClick(Header->Popup(), Qt::Key_Escape);
    } else {
      // A press outside the popup, as on another part of the window (left of the column the popup opened at).
      const QPoint outside = Header->Popup()->mapFromGlobal(Owner->viewport()->mapToGlobal(QPoint(5, 250)));
      ASSERT_FALSE(Header->Popup()->rect().contains(outside));
      QTest::mouseClick(Header->Popup(), Qt::LeftButton, {}, outside);
    }
    QTRY_VERIFY(!Header->Popup()->isVisible());
    EXPECT_EQ(ShownNames().size(), 4) << escape;
  }
}

TEST_F(FilterTreeTest, TheSearchNarrowsTheListAndOkAppliesTheChecksItHides) {
  ClickFunnel(1);
  TFilterPopupForm* popup = Header->Popup();
  Untick(QStringLiteral("Battery"));
  QTest::keyClicks(popup->SearchEdit(), QStringLiteral("MOD"));
  TFilterList* list = popup->List();
  QStringList listed;
  for (int i = 0; i < list->count(); ++i)
    if (!list->item(i)->isHidden()) listed << list->item(i)->text();
  EXPECT_EQ(listed, QStringList{QStringLiteral("PV module")});
  EXPECT_EQ(list->item(2)->checkState(), Qt::Unchecked);  // the hidden Battery keeps its check
  QTest::mouseClick(popup->OkButton(), Qt::LeftButton);
  EXPECT_EQ(ShownNames(), (QStringList{QStringLiteral("Module A"), QStringLiteral("Inverter B"),
                                       QStringLiteral("Module C")}));
  // Opened again, the whole list is back; Cancel changes nothing.
  ClickFunnel(1);
  EXPECT_TRUE(popup->SearchEdit()->text().isEmpty());
  EXPECT_FALSE(list->item(1)->isHidden());
  Untick(QStringLiteral("Inverter"));
  QTest::mouseClick(popup->CancelButton(), Qt::LeftButton);
  EXPECT_FALSE(popup->isVisible());
  EXPECT_EQ(ShownNames().size(), 3);
}

QStringList FilterTreeOffered(TFilterPopupForm* aPopup) {
  QStringList texts;
  for (int i = 0; i < aPopup->List()->count(); ++i) texts << aPopup->List()->item(i)->text();
  return texts;
}

TEST_F(FilterTreeTest, ANodeHiddenByTwoColumnsShowsOnlyWhenBothLetItThrough) {
  ClickFunnel(0);
  Untick(QStringLiteral("Module A"));
  QTest::mouseClick(Header->Popup()->OkButton(), Qt::LeftButton);
  ClickFunnel(1);
  // Module C still shows, so its kind is offered (in its place: Module A, which only the names hide, counts not).
  EXPECT_EQ(FilterTreeOffered(Header->Popup()), (QStringList{QStringLiteral("Inverter"), QStringLiteral("PV module"), QStringLiteral("Battery")}));
  Untick(QStringLiteral("PV module"));
  QTest::mouseClick(Header->Popup()->OkButton(), Qt::LeftButton);
  EXPECT_EQ(ShownNames(), (QStringList{QStringLiteral("Inverter B"), QStringLiteral("Battery D")}));
  EXPECT_EQ(Proxy->GetFilteredColumns(Model->index(0, 0)), (std::vector<int>{0, 1}));
  EXPECT_EQ(Proxy->GetFilteredColumns(Model->index(2, 1)), (std::vector<int>{1}));
  // The names' popup offers Module A (its own filter hides it, unchecked), not Module C (hidden by the kinds only).
  ClickFunnel(0);
  EXPECT_EQ(FilterTreeOffered(Header->Popup()), (QStringList{QStringLiteral("Module A"), QStringLiteral("Inverter B"), QStringLiteral("Battery D")}));
  EXPECT_EQ(Header->Popup()->List()->item(0)->checkState(), Qt::Unchecked);
  QTest::mouseClick(Header->Popup()->AllButton(), Qt::LeftButton);
  QTest::mouseClick(Header->Popup()->OkButton(), Qt::LeftButton);
  EXPECT_EQ(ShownNames().size(), 2);  // the kinds still hide both modules
  EXPECT_FALSE(Proxy->IsColumnFiltered(0));
  ClickFunnel(1);
  QTest::mouseClick(Header->Popup()->AllButton(), Qt::LeftButton);
  QTest::mouseClick(Header->Popup()->OkButton(), Qt::LeftButton);
  EXPECT_EQ(ShownNames().size(), 4);
  EXPECT_FALSE(Proxy->IsFiltered());
}

TEST_F(FilterTreeTest, ARowKeepsItsFilterWhenItsValueChangesAndANewRowShows) {
  ClickFunnel(1);
  Untick(QStringLiteral("Battery"));
  QTest::mouseClick(Header->Popup()->OkButton(), Qt::LeftButton);
  ASSERT_EQ(ShownNames().size(), 3);
  Model->item(3, 1)->setText(QStringLiteral("Inverter"));  // the hidden battery becomes an inverter
  Model->insertRow(0, {new QStandardItem(QStringLiteral("Battery E")), new QStandardItem(QStringLiteral("Battery")), new QStandardItem});
  EXPECT_EQ(ShownNames(), (QStringList{QStringLiteral("Battery E"), QStringLiteral("Module A"), QStringLiteral("Inverter B"),
                                       QStringLiteral("Module C")}));
  // Removed, a hidden row leaves its column's filter; ClearFilteredColumns shows every row.
  Model->removeRow(4);
  EXPECT_FALSE(Proxy->IsColumnFiltered(1));
  ClickFunnel(0);
  Untick(QStringLiteral("Module C"));
  QTest::mouseClick(Header->Popup()->OkButton(), Qt::LeftButton);
  ASSERT_EQ(ShownNames().size(), 3);
  Proxy->ClearFilteredColumns();
  EXPECT_EQ(ShownNames().size(), 4);
}

TEST_F(FilterTreeTest, WithTheFilterSwitchedOffNoFunnelShowsAndEveryRowIsBack) {
  ClickFunnel(1);
  Untick(QStringLiteral("Battery"));
  QTest::mouseClick(Header->Popup()->OkButton(), Qt::LeftButton);
  ASSERT_EQ(ShownNames().size(), 3);
  const QPoint funnel = Header->MarkRect(1).center();
  Owner->setSortingEnabled(true);
  Owner->sortByColumn(0, Qt::AscendingOrder);
  // With the filter on, a click on the funnel opens the popup and does not sort.
  ClickFunnel(1);
  EXPECT_EQ(Header->sortIndicatorSection(), 0);
  QTest::keyClick(Header->Popup(), Qt::Key_Escape);
  QTRY_VERIFY(!Header->Popup()->isVisible());
  Header->SetFilter(false);
  EXPECT_EQ(ShownNames().size(), 4);
  EXPECT_FALSE(Proxy->IsColumnFiltered(1));
  EXPECT_TRUE(Proxy->GetFilteredColumns(Model->index(3, 0)).empty());
  EXPECT_TRUE(Header->MarkRect(1).isNull());
  // A click where the funnel was sorts by that column and opens nothing.
  QTest::mouseClick(Header->viewport(), Qt::LeftButton, {}, funnel);
  EXPECT_FALSE(Header->Popup()->isVisible());
  EXPECT_EQ(Header->sortIndicatorSection(), 1);
  Header->SetFilter(true);
  EXPECT_EQ(ShownNames().size(), 3);
  EXPECT_TRUE(Proxy->IsColumnFiltered(1));
  // Cleared while switched off, the filter hides nothing once switched on again.
  Header->SetFilter(false);
  Proxy->ClearFilteredColumns();
  Header->SetFilter(true);
  EXPECT_EQ(ShownNames().size(), 4);
  EXPECT_FALSE(Proxy->IsColumnFiltered(1));
}

TEST_F(FilterTreeTest, PopupLinesShowTheImagesAndColoursTheirEntriesAsk) {
  QPixmap red(16, 16);
  red.fill(Qt::red);
  Model->item(1, 1)->setIcon(QIcon(red));  // the inverter's kind has an image
  // The kinds as colours: the key names the colour; the batteries show it without a caption.
  Header->OnFilterPopupAddItem = [](const QModelIndex& aNode, int, TFilterItem& bItem) {
    const QString kind = aNode.siblingAtColumn(1).data().toString();
    bItem.Key = kind == QStringLiteral("Battery") ? QStringLiteral("#0000ff") : kind == QStringLiteral("Inverter") ? QStringLiteral("Inverter") : QStringLiteral("lime");
    bItem.Draws = kind == QStringLiteral("Battery") ? fdColor : kind == QStringLiteral("Inverter") ? fdCaption | fdImage : fdCaption | fdColor;
  };
  ClickFunnel(1);
  TFilterList* list = Header->Popup()->List();
  ASSERT_EQ(list->count(), 3);
  struct TLine {
    const char* Key;
    const char* Shown;
    QColor At4;  // the icon's colour 4 pixels in
  };
  for (const TLine& l : {TLine{"#0000ff", "", Qt::blue}, TLine{"Inverter", "Inverter", Qt::red}, TLine{"lime", "PV module", QColor(Qt::green)}}) {
    TFilterLine* line = nullptr;
    for (int i = 0; i < list->count(); ++i)
      if (list->item(i)->data(Qt::UserRole).toString() == QString::fromLatin1(l.Key)) line = list->item(i);
    ASSERT_NE(line, nullptr) << l.Key;
    EXPECT_EQ(line->text(), QString::fromLatin1(l.Shown)) << l.Key;
    EXPECT_EQ(line->icon().pixmap(list->iconSize()).toImage().pixelColor(4, 4), l.At4) << l.Key;
  }
  // A colour fills its whole 16 x 16 square, corners included.
  for (int i = 0; i < list->count(); ++i)
    if (list->item(i)->data(Qt::UserRole).toString() == QStringLiteral("#0000ff")) {
      const QImage square = list->item(i)->icon().pixmap(QSize(16, 16)).toImage();
      EXPECT_EQ(square.pixelColor(0, 0), QColor(Qt::blue));
      EXPECT_EQ(square.pixelColor(15, 15), QColor(Qt::blue));
    }
  // Unticked by its colour, the batteries hide.
  for (int i = 0; i < list->count(); ++i)
    if (list->item(i)->data(Qt::UserRole).toString() == QStringLiteral("#0000ff")) list->item(i)->setCheckState(Qt::Unchecked);
  QTest::mouseClick(Header->Popup()->OkButton(), Qt::LeftButton);
  EXPECT_EQ(ShownNames(), (QStringList{QStringLiteral("Module A"), QStringLiteral("Inverter B"), QStringLiteral("Module C")}));
}

TEST(FilterHeadingsTest, RowsLeftOutOfThePopupKeepTheirStateWhateverTheChoice) {
  tarvik_testing::EnsureUiApp();
  // Two headings with no kind, their children with a kind; one child has none either.
  QStandardItemModel model(0, 2);
  for (const auto& [heading, children] :
       {std::pair{"Converters", QStringList{"Inverter", ""}}, std::pair{"Storage", QStringList{"Battery"}}}) {
    auto* row = new QStandardItem(QString::fromLatin1(heading));
    model.appendRow({row, new QStandardItem});
    for (const QString& kind : children) row->appendRow({new QStandardItem(kind + QStringLiteral(" 1")), new QStandardItem(kind)});
  }
  QTreeView view;
  TColumnFilterProxy proxy;
  proxy.setSourceModel(&model);
  view.setModel(&proxy);
  auto* header = new TFilterHeader(&proxy, &view);
  header->SetFilter(true);
  view.setHeader(header);
  // The headings are no values to filter by.
  header->OnFilterPopupAddItem = [](const QModelIndex& aNode, int, TFilterItem& bItem) {
    if (!aNode.parent().isValid()) bItem.Visible = false;
  };
  view.expandAll();
  view.resize(400, 300);
  view.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
  QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, header->MarkRect(1).center());
  QTRY_VERIFY(header->Popup() != nullptr && header->Popup()->isVisible());
  ASSERT_EQ(FilterTreeOffered(header->Popup()), (QStringList{QStringLiteral("Inverter"), QString(), QStringLiteral("Battery")}));
  // The user unticks the empty kind: the child without one hides, the headings and their other children stay.
  header->Popup()->List()->item(1)->setCheckState(Qt::Unchecked);
  QTest::mouseClick(header->Popup()->OkButton(), Qt::LeftButton);
  QStringList shown;
  for (QModelIndex r = view.indexAt(QPoint(1, 1)); r.isValid(); r = view.indexBelow(r)) shown << r.data().toString();
  EXPECT_EQ(shown, (QStringList{QStringLiteral("Converters"), QStringLiteral("Inverter 1"), QStringLiteral("Storage"),
                                QStringLiteral("Battery 1")}));
}

TEST_F(FilterTreeTest, TheWaitCursorShowsWhileAChoiceIsAppliedWhenAsked) {
  // The dialog hears of each opening first, the lines filled and the popup not yet shown.
  std::vector<std::pair<int, bool>> openings;
  Header->OnFilterPopupPopUp = [this, &openings](int aColumn) {
    openings.emplace_back(aColumn, Header->Popup()->isVisible() || Header->Popup()->List()->count() == 0);
  };
  for (const bool wait : {true, false}) {
    Header->FilterOptions = wait ? hfoWaitCursor : 0u;
    int shape = -1;
    Header->OnFilterPopupCloseUp = [&shape](int, const std::map<QString, TFilterItem>&) {
      shape = QApplication::overrideCursor() != nullptr ? QApplication::overrideCursor()->shape() : Qt::ArrowCursor;
    };
    ClickFunnel(1);
    QTest::mouseClick(Header->Popup()->OkButton(), Qt::LeftButton);
    EXPECT_EQ(shape, wait ? Qt::WaitCursor : Qt::ArrowCursor) << wait;
    EXPECT_EQ(QApplication::overrideCursor(), nullptr) << wait;
  }
  EXPECT_EQ(openings, (std::vector<std::pair<int, bool>>{{1, false}, {1, false}}));
}

TEST_F(FilterTreeTest, PopupLinesFollowTheColumnsOrderAndAKeyboardPopupOpensAtTheFunnel) {
  for (const auto& [ratio, text] : {std::pair{0, "100"}, std::pair{1, "9"}, std::pair{2, "10"}, std::pair{3, "9"}})
    Model->item(ratio, 1)->setText(QString::fromLatin1(text));
  struct TCase {
    bool ByValue;
    QStringList Lines;
  };
  for (const TCase& c : {TCase{false, {QStringLiteral("100"), QStringLiteral("9"), QStringLiteral("10")}},
                         TCase{true, {QStringLiteral("9"), QStringLiteral("10"), QStringLiteral("100")}}}) {
    Proxy->SetColumnComparison(1, c.ByValue ? TColumnFilterProxy::TNodeLess([](const QModelIndex& a, const QModelIndex& b) {
      return a.data().toInt() < b.data().toInt();
    })
                                            : TColumnFilterProxy::TNodeLess());
    Header->OpenFilter(1);  // as from the keyboard
    QTRY_VERIFY(Header->Popup()->isVisible());
    EXPECT_EQ(FilterTreeOffered(Header->Popup()), c.Lines) << c.ByValue;
    const QPoint funnel = Header->viewport()->mapToGlobal(Header->MarkRect(1).center());
    // (the platform may set a window a frame's width off the point asked)
    EXPECT_LE((Header->Popup()->frameGeometry().topLeft() - funnel).manhattanLength(), 4);
    QTest::keyClick(Header->Popup(), Qt::Key_Escape);
    QTRY_VERIFY(!Header->Popup()->isVisible());
  }
}

// The popup knows its column, tells each show to the tree's owner, and its search is read and set as a text.
TEST_F(FilterTreeTest, ThePopupTellsItsColumnAtEachShowAndTakesASearch) {
  ClickFunnel(1);
  TFilterPopupForm* popup = Header->Popup();
  EXPECT_EQ(popup->Column(), 1);
  QTest::keyClick(popup, Qt::Key_Escape);
  QTRY_VERIFY(!popup->isVisible());
  std::vector<int> shows;
  popup->OnAddFilterItems = [&shows](TFilterPopupForm&, int aColumn) { shows.push_back(aColumn); };
  ClickFunnel(1);
  EXPECT_EQ(shows, std::vector<int>{1});
  popup->SetSearch(QStringLiteral("bat"));
  EXPECT_EQ(popup->SearchEdit()->text(), QStringLiteral("bat"));
  EXPECT_EQ(popup->Search(), QStringLiteral("bat"));
  int listed = 0;
  for (int i = 0; i < popup->List()->count(); ++i) listed += popup->List()->item(i)->isHidden() ? 0 : 1;
  EXPECT_EQ(listed, 1);
  QTest::keyClick(popup, Qt::Key_Escape);
  // A fresh value is not offered and draws nothing: its maker says both.
  TFilterItem fresh;
  fresh.Caption = QStringLiteral("Fresh");
  TFilterItem offered = fresh;
  offered.Visible = true;
  TFilterItem captioned = offered;
  captioned.Key = QStringLiteral("Captioned");
  captioned.Draws = fdCaption;
  popup->SetItems({fresh, offered, captioned});
  ASSERT_EQ(popup->List()->count(), 2);
  EXPECT_EQ(popup->List()->item(0)->text(), QString());
  EXPECT_EQ(popup->List()->item(1)->text(), QStringLiteral("Fresh"));
}

// The popups' words are the program's texts of their own keys, first letter upper-cased.
TEST(SelectPopupTest, ThePopupsWordsAreTheirKeysTexts) {
  tarvik_testing::EnsureUiApp();
  QWidget owner;
  TFilterPopupForm filter(&owner);
  TSelectPopupForm select(&owner);
  auto text = [](const char* aKey) { return QString::fromStdString(T(aKey, toCapital)); };
  EXPECT_EQ(filter.SearchEdit()->placeholderText(), text("Search"));
  EXPECT_EQ(filter.CancelButton()->text(), text("Cancel"));
  EXPECT_EQ(filter.OkButton()->text(), text("OK"));
  EXPECT_EQ(select.SelectAllButton()->toolTip(), text("SelectAll"));
  EXPECT_EQ(select.UnselectAllButton()->toolTip(), text("UnselectAll"));
  // The two are flat picture buttons.
  EXPECT_EQ(tarvik_testing::Icon16Name(select.SelectAllButton()->icon()), QStringLiteral("CheckAll"));
  EXPECT_EQ(tarvik_testing::Icon16Name(select.UnselectAllButton()->icon()), QStringLiteral("UncheckAll"));
  EXPECT_TRUE(select.SelectAllButton()->isFlat());
  EXPECT_TRUE(select.UnselectAllButton()->text().isEmpty());
  EXPECT_EQ(select.CloseButton()->text(), text("Close"));
}

TEST(SelectPopupTest, BothPopupsOpenAtTheirDesignSize) {
  tarvik_testing::EnsureUiApp();
  QWidget owner;
  owner.resize(400, 300);
  owner.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&owner));
  TFilterPopupForm filter(&owner);
  TSelectPopupForm select(&owner);
  for (TPopupForm* popup : {static_cast<TPopupForm*>(&filter), static_cast<TPopupForm*>(&select)}) {
    SCOPED_TRACE(popup->objectName().toStdString());
    popup->PopUp(owner.mapToGlobal(QPoint(10, 10)));
    EXPECT_EQ(popup->height(), std::max(328, popup->minimumSizeHint().height()));
    EXPECT_EQ(popup->width(), std::max(216, popup->minimumSizeHint().width()));
    popup->hide();
  }
}

TEST(SelectPopupTest, TheChecksGoBackAtEveryCloseAndDisabledEntriesKeepTheirs) {
  tarvik_testing::EnsureUiApp();
  QWidget owner;
  owner.resize(400, 300);
  owner.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&owner));
  TSelectPopupForm popup(&owner);
  std::vector<std::vector<bool>> closes;
  // Filled before each opening, as the last close left the checks (the popup empties itself at a close).
  const auto fill = [&popup, &closes] {
    const std::vector<bool> last = closes.empty() ? std::vector<bool>{true, true, false} : closes.back();
    popup.AddSelectItem({QStringLiteral("Name"), last[0], true});
    popup.AddSelectItem({QStringLiteral("Kind"), last[1], false});  // always shown: the user cannot change it
    popup.AddSelectItem({QStringLiteral("Ratio"), last[2], true});
  };
  popup.OnCloseUp = [&popup, &closes](bool) {
    std::vector<bool> checks;
    for (const TSelectItem& it : popup.SelectItems()) checks.push_back(it.Checked);
    closes.push_back(checks);
  };
  struct TCase {
    const char* How;
    std::vector<bool> Checks;
  };
  // Unselect all by its key and Escape, select all by its button and a click elsewhere, one entry and Close.
  for (const TCase& c : {TCase{"ctrl+t, escape", {false, true, false}}, TCase{"all, outside", {true, true, true}},
                         TCase{"click, close", {false, true, true}}}) {
    const std::string how = c.How;
    fill();
    popup.PopUp(owner.mapToGlobal(QPoint(10, 10)));
    QTRY_VERIFY(popup.isVisible());
    ASSERT_EQ(popup.List()->count(), 3);
    EXPECT_EQ(popup.List()->item(1)->sizeHint().height(), TSelectPopupForm::kItemHeight);
    if (how.starts_with("ctrl+t")) {
      QTest::keyClick(popup.List(), Qt::Key_T, Qt::ControlModifier);
    } else if (how.starts_with("all")) {
      QTest::mouseClick(popup.SelectAllButton(), Qt::LeftButton);
    } else {
      const QRect r = popup.List()->visualItemRect(popup.List()->item(0));
      QTest::mouseClick(popup.List()->viewport(), Qt::LeftButton, {}, QPoint(r.left() + r.height() / 2, r.center().y()));
    }
    if (how.ends_with("escape")) {
      QTest::keyClick(&popup, Qt::Key_Escape);
    } else if (how.ends_with("outside")) {
      QTest::mouseClick(&popup, Qt::LeftButton, {}, popup.mapFromGlobal(owner.mapToGlobal(QPoint(350, 250))));
    } else {
      QTest::mouseClick(popup.CloseButton(), Qt::LeftButton);
    }
    QTRY_VERIFY(!popup.isVisible());
    ASSERT_FALSE(closes.empty()) << how;
    EXPECT_EQ(closes.back(), c.Checks) << how;
    EXPECT_TRUE(popup.SelectItems().empty()) << how;
    EXPECT_EQ(popup.List()->count(), 0) << how;
  }
  EXPECT_EQ(closes.size(), 3u);
}

TEST_F(FilterTreeTest, ANumberTypedInACellGoesThroughTheCodec) {
  const QModelIndex cell = Proxy->index(0, 2);
  EXPECT_EQ(cell.data(Qt::DisplayRole).toDouble(), 0.123456);
  EXPECT_EQ(Values->displayText(cell.data(Qt::EditRole), QLocale()), QStringLiteral("12.35"));
  struct TCase {
    const char* Typed;
    double Expected;
  };
  // An unchanged text keeps the hidden decimals; a comma is a point; an exponent or a value out of the limits is
  // refused and leaves the value.
  for (const TCase& c : {TCase{"12.35", 0.123456}, TCase{"12,5", 0.125}, TCase{"1e3", 0.125}, TCase{"99", 0.125},
                         TCase{"40", 0.4}}) {
    Owner->setCurrentIndex(cell);
    QTest::keyClick(Owner->viewport(), Qt::Key_F2);  // the edit key opens the cell's editor
    auto* editor = Owner->viewport()->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr) << c.Typed;
    editor->selectAll();
    QTest::keyClicks(editor, QString::fromLatin1(c.Typed));
    QTest::keyClick(editor, Qt::Key_Return);
    QTRY_VERIFY(Owner->viewport()->findChild<QLineEdit*>() == nullptr);  // committed and closed after the key
    EXPECT_DOUBLE_EQ(Proxy->index(0, 2).data(Qt::EditRole).toDouble(), c.Expected) << c.Typed;
  }
  EXPECT_TRUE(Values->LastMessage().isEmpty());
}

// Four rows of a name and a number; the numbers editable.
std::unique_ptr<QStandardItemModel> MultiEditModel() {
  auto m = std::make_unique<QStandardItemModel>(4, 2);
  for (int r = 0; r < 4; ++r) {
    auto* name = new QStandardItem(QStringLiteral("row %1").arg(r));
    name->setEditable(false);
    m->setItem(r, 0, name);
    m->setItem(r, 1, new QStandardItem(QString::number(10 * r)));
  }
  return m;
}

// The cell editor open (one closed before may linger until deleted).
QLineEdit* MultiEditEditor(QTreeView& aView) {
  for (QLineEdit* e : aView.viewport()->findChildren<QLineEdit*>())
    if (e->isVisible()) return e;
  return nullptr;
}

QPoint MultiEditCell(QTreeView& aView, int aRow, int aCol) {
  return aView.visualRect(aView.model()->index(aRow, aCol)).center();
}

TEST(ValueEditTreeTest, AClickAppliesTheDialogsValueAndOnlyTheColumnsNamedEdit) {
  tarvik_testing::EnsureUiApp();
  TMultiEditTreeView view;
  QStandardItemModel model(0, 3);
  model.setHorizontalHeaderLabels({QStringLiteral("Name"), QStringLiteral("Shown"), QStringLiteral("Kind")});
  for (int c = 0; c < 3; ++c) model.setHeaderData(c, Qt::Horizontal, 10 * (c + 1), kColumnTagRole);
  for (const auto& [name, shown] : {std::pair{"Row 1", true}, std::pair{"Row 2", false}}) {
    auto* flag = new QStandardItem;
    flag->setData(shown, Qt::EditRole);
    model.appendRow({new QStandardItem(QString::fromLatin1(name)), flag, new QStandardItem(QStringLiteral("A"))});
  }
  view.setModel(&model);
  view.setItemDelegateForColumn(1, new TValueEditLink(&view));
  view.setEditTriggers(QAbstractItemView::EditKeyPressed);
  view.OnGetValue = [](const QModelIndex& aCell) { return QVariant(!aCell.data(Qt::EditRole).toBool()); };
  view.OnNewValue = [&model](const QModelIndex& aCell, const QVariant& aValue) {
    model.setData(aCell, aValue, Qt::EditRole);
  };
  view.resize(400, 200);
  view.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
  view.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&view));
  auto at = [&](int aRow, int aColumn) { return view.visualRect(model.index(aRow, aColumn)).center(); };
  auto shown = [&](int aRow) { return model.index(aRow, 1).data(Qt::EditRole).toBool(); };
  // Each plain click gives the flag the dialog's value; a click with Ctrl only selects; a cell the model keeps
  // from editing takes nothing.
  QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, at(0, 1));
  EXPECT_FALSE(shown(0));
  QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, at(0, 1));
  EXPECT_TRUE(shown(0));
  QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::ControlModifier, at(0, 1));
  EXPECT_TRUE(shown(0));
  // From the keyboard, the edit key gives it as a click does.
  view.setCurrentIndex(model.index(0, 1));
  QTest::keyClick(view.viewport(), Qt::Key_F2);
  EXPECT_FALSE(shown(0));
  QTest::keyClick(view.viewport(), Qt::Key_F2);
  EXPECT_TRUE(shown(0));
  model.item(1, 1)->setEditable(false);
  QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, at(1, 1));
  EXPECT_FALSE(shown(1));
  view.setCurrentIndex(model.index(1, 1));
  QTest::keyClick(view.viewport(), Qt::Key_F2);
  EXPECT_FALSE(shown(1));

  EXPECT_EQ(GetTreeColumnIndexByTag(&view, 30), 2);
  EXPECT_EQ(GetTreeColumnIndexByTag(&view, 99), -1);
  EXPECT_EQ(GetTreeColumnIndexByTag(nullptr, 10), -1);
  auto editorOpensAt = [&](int aColumn) {
    view.setCurrentIndex(model.index(0, aColumn));
    QTest::keyClick(view.viewport(), Qt::Key_F2);
    QLineEdit* editor = nullptr;
    for (QLineEdit* e : view.viewport()->findChildren<QLineEdit*>())
      if (e->isVisible()) editor = e;
    const bool open = editor != nullptr;
    if (open) QTest::keyClick(editor, Qt::Key_Escape);
    return open;
  };
  // Names of no column change nothing: every column still edits.
  view.SetEditableColumns({99}, true);
  view.SetEditableColumns({7}, false);
  EXPECT_TRUE(editorOpensAt(0));
  // Kind alone, by its tag: the name opens no editor and the flag takes no click any more.
  view.SetEditableColumns({30}, true);
  EXPECT_FALSE(editorOpensAt(0));
  EXPECT_TRUE(editorOpensAt(2));
  QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, at(0, 1));
  EXPECT_TRUE(shown(0));
}

TEST(EditOnClickTreeTest, AClickInsideTheFrameOfAnEditableCellEditsIt) {
  tarvik_testing::EnsureUiApp();
  TMultiEditTreeView view;
  QStandardItemModel model(0, 3);
  for (const char* name : {"Row 1", "Row 2"}) {
    auto* fixed = new QStandardItem(QStringLiteral("fixed"));
    fixed->setEditable(false);
    model.appendRow({new QStandardItem(QString::fromLatin1(name)), new QStandardItem(QStringLiteral("A")), fixed});
  }
  view.setModel(&model);
  view.setEditTriggers(QAbstractItemView::NoEditTriggers);
  view.EditOnClick = true;
  view.resize(420, 200);
  view.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
  view.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&view));
  auto editorOpen = [&view] {
    for (QLineEdit* e : view.viewport()->findChildren<QLineEdit*>())
      if (e->isVisible()) return true;
    return false;
  };
  struct TCase {
    const char* What;
    int Row, Column;
    bool LeftEdge;  // just inside the cell, outside its frame
    Qt::KeyboardModifiers Keys;
    bool Opens;
  };
  for (const TCase& c : {TCase{"inside", 0, 1, false, {}, true}, TCase{"outside the frame", 1, 1, true, {}, false},
                         TCase{"with ctrl", 1, 0, false, Qt::ControlModifier, false},
                         TCase{"with shift", 0, 0, false, Qt::ShiftModifier, false},
                         TCase{"a fixed cell", 1, 2, false, {}, false}, TCase{"second row", 1, 0, false, {}, true}}) {
    const QModelIndex cell = model.index(c.Row, c.Column);
    const QRect r = view.visualRect(cell);
    const QPoint at = c.LeftEdge ? QPoint(r.left() + 1, r.center().y()) : r.center();
    QTest::mouseClick(view.viewport(), Qt::LeftButton, c.Keys, at);
    EXPECT_EQ(editorOpen(), c.Opens) << c.What;
    if (editorOpen()) view.closePersistentEditor(cell), QTest::keyClick(view.viewport()->focusWidget(), Qt::Key_Escape);
    QTRY_VERIFY(!editorOpen());
  }
  // The editor opens inside the frame, over its right edge.
  QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, view.visualRect(model.index(1, 1)).center());
  ASSERT_TRUE(editorOpen());
  QLineEdit* opened = nullptr;
  for (QLineEdit* e : view.viewport()->findChildren<QLineEdit*>())
    if (e->isVisible()) opened = e;
  ASSERT_NE(opened, nullptr);
  EXPECT_EQ(opened->geometry(), view.EditRect(model.index(1, 1)).adjusted(0, 0, 1, 0));
  QTest::keyClick(opened, Qt::Key_Escape);
  QTRY_VERIFY(!editorOpen());
  // The rows have room for it: a plain tree's rows are lower.
  QTreeView plain;
  plain.setModel(&model);
  ASSERT_LT(plain.sizeHintForRow(0), TMultiEditTreeView::kDefaultNodeHeight);
  EXPECT_EQ(view.visualRect(model.index(0, 0)).height(), TMultiEditTreeView::kDefaultNodeHeight);
  // And so has its header.
  ASSERT_LT(plain.header()->sizeHint().height(), TMultiEditTreeView::kDefaultHeaderHeight);
  EXPECT_EQ(view.header()->height(), TMultiEditTreeView::kDefaultHeaderHeight);
  // The frame shows where a click edits; a fixed cell has none.
  const QImage shot = view.viewport()->grab().toImage();
  EXPECT_EQ(shot.pixelColor(view.EditRect(model.index(1, 1)).topLeft()), QColor(Qt::black));
  EXPECT_NE(shot.pixelColor(view.EditRect(model.index(1, 2)).topLeft()), QColor(Qt::black));
  // The dialog may narrow the frame: a click in the cell's left half then only selects.
  view.OnGetEditRect = [](const QModelIndex&, const QRect& aCell, QRect& bEdit) { bEdit.setLeft(aCell.center().x()); };
  const QRect r = view.visualRect(model.index(0, 0));
  QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, QPoint(r.left() + r.width() / 4, r.center().y()));
  EXPECT_FALSE(editorOpen());
  QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, QPoint(r.right() - r.width() / 4, r.center().y()));
  EXPECT_TRUE(editorOpen());
}

TEST(MultiEditTreeTest, ACutCellShowsItsWholeTextAsATooltip) {
  tarvik_testing::EnsureUiApp();
  QStandardItemModel m(2, 1);
  const QString longText = QStringLiteral("A very long parameter caption that cannot fit");
  m.setItem(0, 0, new QStandardItem(longText));
  m.setItem(1, 0, new QStandardItem(QStringLiteral("Ok")));
  TMultiEditTreeView view;
  view.setModel(&m);
  view.resize(120, 200);
  view.setColumnWidth(0, 80);
  view.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
  const auto hover = [&view, &m](int aRow) {
    const QPoint at = view.visualRect(m.index(aRow, 0)).center();
    QHelpEvent help(QEvent::ToolTip, at, view.viewport()->mapToGlobal(at));
    QApplication::sendEvent(view.viewport(), &help);
    return QToolTip::isVisible() ? QToolTip::text() : QString();
  };
  EXPECT_EQ(hover(1), QString());
  EXPECT_EQ(hover(0), longText);
  QToolTip::hideText();
}

TEST(MultiEditTreeTest, AnEditOfASelectedRowGoesToEverySelectedRow) {
  tarvik_testing::EnsureUiApp();
  struct TCase {
    const char* Name;
    bool Multi, EditOnClick, OnTheFrame, Kept, Edits;
    Qt::KeyboardModifiers Keys = {};
  };
  for (const TCase& c : {TCase{"multi-edit by a click", true, true, false, true, true},
                         TCase{"no multi-edit", false, false, false, false, false},
                         TCase{"no edit on click", true, false, false, false, false},
                         TCase{"a click outside the edit frame", true, true, true, true, false},
                         TCase{"a ctrl click inside the frame", true, true, false, true, false, Qt::ControlModifier},
                         TCase{"a shift click inside the frame", true, true, false, true, false, Qt::ShiftModifier}}) {
    const bool multi = c.Kept;
    auto m = MultiEditModel();
    TMultiEditTreeView view;
    view.MultiEdit = c.Multi;
    view.EditOnClick = c.EditOnClick;
    view.setModel(m.get());
    view.resize(300, 200);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    // Rows 0 and 2 selected with Ctrl, then a click on row 2's number (plain unless the case holds keys).
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, MultiEditCell(view, 0, 0));
    QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::ControlModifier, MultiEditCell(view, 2, 0));
    ASSERT_EQ(view.selectionModel()->selectedRows().size(), 2);
    const QRect cell = view.visualRect(m->index(2, 1));
    QTest::mouseClick(view.viewport(), Qt::LeftButton, c.Keys,
                      c.OnTheFrame ? QPoint(cell.left() + 1, cell.center().y()) : cell.center());
    if (!multi) {
      // The click chooses that row alone.
      EXPECT_EQ(view.selectionModel()->selectedRows().size(), 1) << c.Name;
      continue;
    }
    // The rows the user chose stay chosen; only a click inside the frame edits.
    EXPECT_EQ(view.selectionModel()->selectedRows().size(), 2) << c.Name;
    QLineEdit* editor = MultiEditEditor(view);
    if (!c.Edits) {
      EXPECT_EQ(editor, nullptr) << c.Name;
      // The next click inside the frame edits, the rows still chosen.
      QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, cell.center());
      EXPECT_EQ(view.selectionModel()->selectedRows().size(), 2) << c.Name;
      EXPECT_NE(MultiEditEditor(view), nullptr) << c.Name;
      continue;
    }
    ASSERT_NE(editor, nullptr);
    editor->selectAll();
    QTest::keyClicks(editor, QStringLiteral("55"));
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents();  // the editor commits once back in the event loop
    EXPECT_EQ(m->item(0, 1)->text(), QStringLiteral("55"));
    EXPECT_EQ(m->item(2, 1)->text(), QStringLiteral("55"));
    EXPECT_EQ(m->item(1, 1)->text(), QStringLiteral("10"));
    EXPECT_EQ(m->item(3, 1)->text(), QStringLiteral("30"));
    EXPECT_EQ(m->item(0, 0)->text(), QStringLiteral("row 0"));  // not editable: left alone

    // Enter on an unchanged text hands it to the dialog, with the other selected rows.
    m->item(0, 1)->setText(QStringLiteral("7"));
    QModelIndex edited;
    QModelIndexList others;
    view.OnMultiEdit = [&](const QModelIndex& aEdited, const QModelIndexList& aOthers) {
      edited = aEdited;
      others = aOthers;
    };
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, MultiEditCell(view, 2, 1));
    EXPECT_EQ(view.selectionModel()->selectedRows().size(), 2);
    editor = MultiEditEditor(view);
    ASSERT_NE(editor, nullptr);
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(edited.row(), 2);
    ASSERT_EQ(others.size(), 1);
    EXPECT_EQ(others[0].row(), 0);
    EXPECT_EQ(others[0].column(), 1);
    EXPECT_EQ(m->item(0, 1)->text(), QStringLiteral("7"));  // the dialog decides
  }
}

TEST(MultiEditTreeTest, ARefusedOrCancelledEditReachesNoOtherRowNorALaterEdit) {
  tarvik_testing::EnsureUiApp();
  QStandardItemModel model(4, 2);
  TMultiEditTreeView view;
  view.MultiEdit = true;
  view.EditOnClick = true;
  view.setModel(&model);
  TValueFormat percent;
  percent.NDec = 0;
  percent.Multiplier = 100;
  view.setItemDelegateForColumn(1, new TValueEditDelegate(percent, &view));
  view.setEditTriggers(QAbstractItemView::EditKeyPressed);
  view.resize(300, 200);
  view.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
  view.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&view));
  auto ratios = [&model] {
    std::vector<double> r;
    for (int row = 0; row < 4; ++row) r.push_back(model.index(row, 1).data(Qt::EditRole).toDouble());
    return r;
  };
  struct TCase {
    const char* Typed;
    Qt::Key End;
    std::vector<double> Expected;  // rows 0 and 2 selected, row 2's ratio edited; then row 3 edited alone
  };
  for (const TCase& c : {TCase{"55", Qt::Key_Return, {0.55, 0.2, 0.55, 0.7}}, TCase{"abc", Qt::Key_Return, {0.1, 0.2, 0.3, 0.7}},
                         TCase{"55", Qt::Key_Escape, {0.1, 0.2, 0.3, 0.7}}}) {
    for (int row = 0; row < 4; ++row) {
      auto* name = new QStandardItem(QStringLiteral("row %1").arg(row));
      name->setEditable(false);
      model.setItem(row, 0, name);
      auto* ratio = new QStandardItem;
      ratio->setData(0.1 * (row + 1), Qt::EditRole);
      model.setItem(row, 1, ratio);
    }
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, MultiEditCell(view, 0, 0));
    QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::ControlModifier, MultiEditCell(view, 2, 0));
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, MultiEditCell(view, 2, 1));
    QLineEdit* editor = MultiEditEditor(view);
    ASSERT_NE(editor, nullptr) << c.Typed;
    editor->selectAll();
    QTest::keyClicks(editor, QString::fromLatin1(c.Typed));
    QTest::keyClick(editor, c.End);
    QTRY_VERIFY(MultiEditEditor(view) == nullptr);
    // Then from the keyboard: down to row 3, which alone is selected, and edited.
    QTest::keyClick(view.viewport(), Qt::Key_Down);
    ASSERT_EQ(view.currentIndex(), view.model()->index(3, 1)) << c.Typed;
    QTest::keyClick(view.viewport(), Qt::Key_F2);
    editor = MultiEditEditor(view);
    ASSERT_NE(editor, nullptr) << c.Typed;
    editor->selectAll();
    QTest::keyClicks(editor, QStringLiteral("70"));
    QTest::keyClick(editor, Qt::Key_Return);
    QTRY_VERIFY(MultiEditEditor(view) == nullptr);
    const std::vector<double> got = ratios();
    ASSERT_EQ(got.size(), c.Expected.size());
    for (size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], c.Expected[i], 1e-12) << c.Typed << " " << c.End << " row " << i;
  }
}

TEST(ListEditTreeTest, AChoiceCommitsAtOnceAndTabEditsTheNextRow) {
  tarvik_testing::EnsureUiApp();
  QStandardItemModel model(0, 2);
  for (const char* kind : {"Inverter", "Battery", "Inverter"})
    model.appendRow({new QStandardItem(QStringLiteral("name")), new QStandardItem(QString::fromLatin1(kind))});
  TMultiEditTreeView view;
  view.setModel(&model);
  view.setItemDelegateForColumn(1, new TListEditDelegate({QStringLiteral("PV module"), QStringLiteral("Inverter"), QStringLiteral("Battery")}, &view));
  view.setEditTriggers(QAbstractItemView::EditKeyPressed);
  view.resize(400, 200);
  view.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
  auto editor = [&view]() -> QComboBox* {
    for (QComboBox* c : view.viewport()->findChildren<QComboBox*>())
      if (c->isVisible()) return c;
    return nullptr;
  };
  view.setCurrentIndex(model.index(0, 1));
  QTest::keyClick(view.viewport(), Qt::Key_F2);
  ASSERT_NE(editor(), nullptr);
  EXPECT_EQ(editor()->currentText(), QStringLiteral("Inverter"));  // the cell's text chosen
  QTRY_VERIFY(editor()->view()->isVisible());                      // its list dropped down
  QTest::keyClick(editor(), Qt::Key_Down);                         // Battery: taken at once
  QTRY_VERIFY(editor() == nullptr);
  EXPECT_EQ(model.item(0, 1)->text(), QStringLiteral("Battery"));
  // Tab goes on to the same column of the next row, Shift+Tab back; at the last row it only commits.
  struct TStep {
    Qt::Key Key;
    int Row;  // the row edited next, -1 none
  };
  view.setCurrentIndex(model.index(1, 1));
  QTest::keyClick(view.viewport(), Qt::Key_F2);
  for (const TStep& st : {TStep{Qt::Key_Tab, 2}, TStep{Qt::Key_Backtab, 1}, TStep{Qt::Key_Tab, 2}, TStep{Qt::Key_Tab, -1}}) {
    QComboBox* open = editor();
    ASSERT_NE(open, nullptr) << st.Row;
    QTest::keyClick(open, st.Key);
    if (st.Row < 0) {
      QTRY_VERIFY(editor() == nullptr);
      continue;
    }
    QTRY_VERIFY(editor() != nullptr && editor() != open);
    EXPECT_EQ(view.currentIndex(), model.index(st.Row, 1));
    EXPECT_EQ(editor()->currentText(), model.item(st.Row, 1)->text());
  }
  EXPECT_EQ(model.item(2, 1)->text(), QStringLiteral("Inverter"));
}

TEST(CellEditorsTest, EnterOrLeavingTheCellCommitsAndEscapeLeavesTheModelAsItWas) {
  tarvik_testing::EnsureUiApp();
  TMultiEditTreeView view;
  QStandardItemModel model(0, 4);
  auto fill = [&model] {
    model.removeRows(0, model.rowCount());
    for (const char* name : {"Inverter A", "Battery B", "Module C"}) {
      auto* ratio = new QStandardItem;
      ratio->setData(0.123456, Qt::EditRole);
      model.appendRow({new QStandardItem(QString::fromLatin1(name)), ratio, new QStandardItem(QStringLiteral("Inverter")),
                       new QStandardItem(QStringLiteral("note"))});
    }
  };
  fill();
  view.setModel(&model);
  view.setItemDelegateForColumn(0, new TRenameEditDelegate(&view));
  TValueFormat percent;
  percent.NDec = 2;
  percent.Multiplier = 100;
  view.setItemDelegateForColumn(1, new TValueEditDelegate(percent, &view));
  view.setItemDelegateForColumn(2, new TListEditDelegate({QStringLiteral("PV module"), QStringLiteral("Inverter"), QStringLiteral("Battery")}, &view));
  view.setEditTriggers(QAbstractItemView::EditKeyPressed);
  view.resize(600, 200);
  view.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
  view.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&view));
  auto openEditor = [&view]() -> QWidget* {
    for (QWidget* w : view.viewport()->findChildren<QWidget*>())
      if (w->isVisible() && (qobject_cast<QLineEdit*>(w) != nullptr || qobject_cast<QComboBox*>(w) != nullptr) &&
          qobject_cast<QComboBox*>(w->parentWidget()) == nullptr)
        return w;
    return nullptr;
  };
  enum TEnd { eEnter, eEscape, eLeave };
  struct TCase {
    int Column;
    const char* Typed;  // nothing for the list: a choice there commits at once
    TEnd End;
    QVariant Expected;  // the cell's value afterwards
  };
  const QVariant ratio0(0.123456);
  for (const TCase& c : {TCase{0, "Pump", eEnter, QStringLiteral("Pump")}, TCase{0, "Pump", eEscape, QStringLiteral("Inverter A")},
                         TCase{0, "Pump", eLeave, QStringLiteral("Pump")}, TCase{1, "40", eEnter, 0.4},
                         TCase{1, "40", eEscape, ratio0}, TCase{1, "40", eLeave, 0.4},
                         TCase{1, "1e3", eEnter, ratio0}, TCase{3, "mine", eEnter, QStringLiteral("mine")},
                         TCase{3, "mine", eEscape, QStringLiteral("note")}, TCase{3, "mine", eLeave, QStringLiteral("mine")},
                         TCase{2, "", eEscape, QStringLiteral("Inverter")}, TCase{2, "", eLeave, QStringLiteral("Inverter")}}) {
    const std::string what = std::to_string(c.Column) + " " + c.Typed + " " + std::to_string(c.End);
    fill();
    const QModelIndex cell = model.index(0, c.Column);
    view.setCurrentIndex(cell);
    QTest::keyClick(view.viewport(), Qt::Key_F2);
    QWidget* editor = openEditor();
    ASSERT_NE(editor, nullptr) << what;
    if (auto* line = qobject_cast<QLineEdit*>(editor)) {
      line->selectAll();
      QTest::keyClicks(line, QString::fromLatin1(c.Typed));
    }
    switch (c.End) {
      case eEnter: QTest::keyClick(editor, Qt::Key_Return); break;
      case eEscape: QTest::keyClick(editor, Qt::Key_Escape); break;
      case eLeave: QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, view.visualRect(model.index(2, 0)).center()); break;
    }
    QTRY_VERIFY(openEditor() == nullptr);
    EXPECT_EQ(model.index(0, c.Column).data(Qt::EditRole), c.Expected)
        << what << ": " << model.index(0, c.Column).data(Qt::EditRole).toString().toStdString();
    // The row clicked when leaving is not touched.
    const QVariant untouched[] = {QStringLiteral("Module C"), ratio0, QStringLiteral("Inverter"), QStringLiteral("note")};
    EXPECT_EQ(model.index(2, c.Column).data(Qt::EditRole), untouched[c.Column]) << what;
  }
}

}  // namespace
}  // namespace tarvik::ui
