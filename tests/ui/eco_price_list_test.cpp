// The component price list as a user works it, on a copy of the demo tree: the rules of what a row shows and how
// rows sort, the filters, check all and delete, a price edited, the import of a file that cannot be read and of
// one that can, OK with the save question and Cancel with its warning; then one price defined in its own dialog,
// refused while its prices do not hold together.
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <tuple>
#include <vector>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QHeaderView>
#include <QImage>
#include <QPushButton>
#include <QStyle>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include <QListWidget>

#include <gtest/gtest.h>

#include "base/databases/database_lists.h"
#include "base/objects/contact.h"
#include "project/economics/currencies.h"
#include "project/economics/price_list.h"
#include "ui/components/common/component_form.h"
#include "ui/economics/price_list_form.h"
#include "ui/economics/price_list_rules.h"
#include "ui/framework/button_row.h"
#include "ui/framework/help_window.h"
#include "ui/framework/ui_text.h"
#include "util/core/runtime_env.h"
#include "ui/shell/main_window.h"
#include "util/core/texts.h"
#include "util/text/dates.h"
#include "component_form_fixture.h"
#include "user_actions.h"

namespace tarvik::ui {
namespace {

namespace fs = std::filesystem;

TSellerPrice Price(tObjPVType aKind, const std::string& aComponent, double aUnit) {
  TSellerPrice p;
  p.ComponentType = aKind;
  p.ComponentNameF = aComponent;
  p.SellerNameF = "ShopA.REV";
  p.CurrencyCode = "EUR";
  p.UnitPrice = aUnit;
  p.PriceDate = MakeTDate(24, 3, 1, 0, 0, 0);
  return p;
}

TEST(PriceListRules, WhatARowShowsAndHowRowsSort) {
  tarvik_testing::EnsureUiApp();  // the texts of the tiers' lines
  // The model filter: fewer than three characters filter nothing; more, a part of the model in any case.
  const struct {
    const char* Filter;
    const char* Model;
    bool Shown;
  } filters[] = {{"", "Demo 330M", true},     {"40", "Demo 330M", true},  {"330m", "Demo 330M", true},
                 {"400", "Demo 330M", false}, {"DEMO", "Demo 330M", true}, {"3300", "Demo 330M", false}};
  for (const auto& f : filters) EXPECT_EQ(PriceModelMatches(f.Filter, f.Model), f.Shown) << f.Filter;

  // No price of one piece but a tier: an empty first line, then the tier's; two lines high.
  TSellerPrice tier = Price(pvModule, "A.PAN", 0);
  tier.Quantity1 = 10;
  tier.Quantity1UnitPrice = 1234.5;
  const std::vector<std::string> lines = PriceCellLines(tier, false);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], "");
  EXPECT_NE(lines[1].find("1234.50 EUR"), std::string::npos) << lines[1];
  EXPECT_NE(lines[1].find("10"), std::string::npos) << lines[1];
  EXPECT_EQ(PriceRowLines(tier), 2);
  // A tier without its price is no line; four remarks make four lines.
  TSellerPrice remarks = Price(pvModule, "B.PAN", 100);
  remarks.Quantity2 = 5;
  remarks.Comments = {"a", "b", "c", "d"};
  EXPECT_EQ(PriceCellLines(remarks, false).size(), 1u);
  EXPECT_EQ(PriceRowLines(remarks), 4);

  // The price column orders by the price of one piece alone; a date that is none comes before every date (equal to
  // every row, it would leave the order of the others to where it stood), and equals another that is none.
  TSellerPrice cheap = Price(pvModule, "C.PAN", 50);
  cheap.Quantity1 = 100;
  cheap.Quantity1UnitPrice = 1;
  EXPECT_GT(ComparePrices(remarks, cheap, tPriceColumn::Price), 0);
  EXPECT_EQ(ComparePrices(remarks, Price(pvModule, "D.PAN", 100), tPriceColumn::Price), 0);
  TSellerPrice undated = cheap;
  undated.PriceDate = TDate{24, 2, 30, 0, 0, 0};  // 30 February
  EXPECT_LT(ComparePrices(undated, remarks, tPriceColumn::Date), 0);
  EXPECT_GT(ComparePrices(remarks, undated, tPriceColumn::Date), 0);
  EXPECT_EQ(ComparePrices(undated, undated, tPriceColumn::Date), 0);
  TSellerPrice later = remarks;
  later.PriceDate = MakeTDate(25, 1, 1, 0, 0, 0);
  EXPECT_LT(ComparePrices(remarks, later, tPriceColumn::Date), 0);
  EXPECT_EQ(ComparePrices(remarks, later, tPriceColumn::Check), 0);
  // Two dates of one year order by month before day: 10 February before 5 March.
  TSellerPrice february = remarks, march = remarks;
  february.PriceDate = MakeTDate(24, 2, 10, 0, 0, 0);
  march.PriceDate = MakeTDate(24, 3, 5, 0, 0, 0);
  EXPECT_LT(ComparePrices(february, march, tPriceColumn::Date), 0);
  EXPECT_GT(ComparePrices(march, february, tPriceColumn::Date), 0);
}

class EcoPriceListTest : public tarvik_testing::ComponentFormFixture {
 protected:
  void SetUp() override {
    ComponentFormFixture::SetUp();
    // The demo's components in the workspace's folders, and one seller.
    for (const auto& [kind, folder, name] : {std::tuple{pvModule, "PVModules", "Tarvik_TarvikDemo330M.pan"},
                                             std::tuple{pvModule, "PVModules", "Tarvik_TarvikDemo400M.pan"},
                                             std::tuple{pvBattery, "Batteries", "Tarvik_DemoLFP51_2V100Ah.BTR"}}) {
      const fs::path dir = ObjPVTypeDir(kind);
      fs::create_directories(dir);
      fs::copy_file(fDemo / folder / name, dir / name, fs::copy_options::overwrite_existing);
      Added.push_back(dir / name);
    }
    const fs::path addresses = ObjPVTypeDir(pvAddress);
    fs::create_directories(addresses);
    TSeller s;
    s.Comment = "Shop A";
    s.Country = "Portugal";
    s.Remark = "Porto store\nopen Mondays";
    ASSERT_TRUE(s.WriteObj("ShopA.REV", addresses.string()).HasNoFatalError());
    Added.push_back(addresses / "ShopA.REV");
    if (TListeObjetsPV* list = DatabaseListOfType(pvAddress)) list->AddToList(&s);
    Prices.PriceList.clear();
    Prices.SetSellerPrice(Price(pvModule, "Tarvik_TarvikDemo330M.pan", 120), true);
    Prices.SetSellerPrice(Price(pvModule, "Tarvik_TarvikDemo400M.pan", 150), true);
    Prices.SetSellerPrice(Price(pvBattery, "Tarvik_DemoLFP51_2V100Ah.BTR", 2400), true);
    File = (fs::path(tarvik_testing::UiTestFolder(QStringLiteral("eco_prices")).toStdString()) / "Prices.pri").string();
    Dlg = std::make_unique<TEcoPriceListForm>(nullptr, Prices, File);
    ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(*Dlg));
  }
  void TearDown() override {
    if (Dlg && Dlg->isVisible()) {
      Messages.AnswerNext(true);
      Dlg->reject();
    }
    Dlg.reset();
    // The workspace as the other tests know it: the files taken away, the lists read again on their next use.
    for (const fs::path& f : Added) fs::remove(f);
    CreateDatabaseLists();
    ComponentFormFixture::TearDown();
  }
  int Rows() const { return Dlg->Tree()->model()->rowCount(); }
  // The row of a component's price (its check column), invalid when none shows it.
  QModelIndex RowOf(const std::string& aComponent) const {
    for (int i = 0; i < Rows(); ++i)
      if (Dlg->RowPrice(i)->ComponentNameF == aComponent) return Dlg->Tree()->model()->index(i, 0);
    return {};
  }
  static QString Text(const QModelIndex& aRow, int aColumn) { return aRow.siblingAtColumn(aColumn).data().toString(); }
  static Qt::CheckState Check(const QModelIndex& aRow) { return aRow.data(Qt::CheckStateRole).value<Qt::CheckState>(); }

  TPricingSingleton Prices;
  std::vector<fs::path> Added;
  std::string File;
  std::unique_ptr<TEcoPriceListForm> Dlg;
};

TEST_F(EcoPriceListTest, FilteredCheckedDeletedAndEditedThenCancelGivesTheListBack) {
  const TPriceList atOpening = Prices.PriceList;
  ASSERT_EQ(Rows(), 3);
  // Sorted by model; the price of one piece with its currency.
  EXPECT_EQ(Dlg->Tree()->header()->sortIndicatorSection(), static_cast<int>(tPriceColumn::Model));
  EXPECT_NE(Text(RowOf("Tarvik_TarvikDemo330M.pan"), 5).indexOf(QStringLiteral("120.00 EUR")), -1);
  tarvik_testing::Type(Dlg->ModelFilter(), QStringLiteral("40"));
  EXPECT_EQ(Rows(), 3);
  tarvik_testing::Type(Dlg->ModelFilter(), QStringLiteral("330m"));
  ASSERT_EQ(Rows(), 1);
  tarvik_testing::Type(Dlg->ModelFilter(), QString());
  // The batteries alone: checked all and deleted (asked), the modules' prices stay.
  const int battery = Dlg->KindFilter()->findText(QString::fromStdString(ObjPVTypeName(pvBattery)));
  ASSERT_GT(battery, 0);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Choose(Dlg->KindFilter(), battery));
  ASSERT_EQ(Rows(), 1);
  EXPECT_FALSE(Dlg->ToolButton("DeleteBtn")->isEnabled());
  tarvik_testing::Press(Dlg->ToolButton("CheckAllBtn"));
  ASSERT_TRUE(Dlg->ToolButton("DeleteBtn")->isEnabled());
  Messages.AnswerNext(true);
  tarvik_testing::Press(Dlg->ToolButton("DeleteBtn"));
  EXPECT_EQ(Rows(), 0);
  EXPECT_EQ(Prices.GetComponentPrices("Tarvik_DemoLFP51_2V100Ah.BTR"), nullptr);
  EXPECT_NE(Prices.GetComponentPrices("Tarvik_TarvikDemo330M.pan"), nullptr);
  // The list left empty says so under its columns' names; a row back, the note goes.
  const auto* note = Dlg->Tree()->viewport()->findChild<QLabel*>(QStringLiteral("EmptyListNote"));
  ASSERT_NE(note, nullptr);
  EXPECT_TRUE(note->isVisible());
  EXPECT_EQ(note->text(), UiText("UiListEmpty"));
  for (int c = 1; c < Dlg->Tree()->model()->columnCount(); ++c)
    EXPECT_FALSE(Dlg->Tree()->model()->headerData(c, Qt::Horizontal).toString().isEmpty()) << c;
  // A price edited in its dialog (here stubbed as a user's OK) shows in its row.
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Choose(Dlg->KindFilter(), 0));
  EXPECT_FALSE(note->isVisible());
  Dlg->RunComponentPrice = [this](TSellerPrice& bPrice) {
    bPrice.UnitPrice = 99;
    Prices.SetSellerPrice(bPrice, true);
    return int(mrOk);
  };
  Dlg->OnEdit(RowOf("Tarvik_TarvikDemo400M.pan"));
  EXPECT_NE(Text(RowOf("Tarvik_TarvikDemo400M.pan"), 5).indexOf(QStringLiteral("99.00 EUR")), -1);
  EXPECT_DOUBLE_EQ(Prices.CurrentSellerPrice("Tarvik_TarvikDemo400M.pan")->UnitPrice, 99.0);
  // Cancel warns: Cancel there keeps the editor and the changes, OK gives the list back as it was.
  Messages.AnswerNext(false);
  tarvik_testing::Press(Dlg->ButtonRow()->CancelButton());
  ASSERT_TRUE(Dlg->isVisible());
  EXPECT_EQ(Prices.GetComponentPrices("Tarvik_DemoLFP51_2V100Ah.BTR"), nullptr);
  Messages.AnswerNext(true);
  QTest::keyClick(Dlg.get(), Qt::Key_Escape);
  ASSERT_FALSE(Dlg->isVisible());
  EXPECT_TRUE(TPricingSingleton::ArePriceListEqual(Prices.PriceList, atOpening));
  EXPECT_EQ(Messages.Messages().size(), 3u);  // the delete, then the warning twice
}

// The rows as the list shows them: as many lines high as their tallest cell (a tier without a price of one piece
// is two lines, four remarks four), every other row from the first grey, the check box on a tall row's first line
// where a click ticks it, and Help on the tool bar beside the list's tools.
TEST_F(EcoPriceListTest, TallRowsGreyRowsTheirCheckBoxesAndHelpOnTheToolBar) {
  TSellerPrice tier = Price(pvModule, "Tarvik_TarvikDemo330M.pan", 0);
  tier.Quantity1 = 10;
  tier.Quantity1UnitPrice = 110;
  Prices.SetSellerPrice(tier, true);
  TSellerPrice remarks = Price(pvModule, "Tarvik_TarvikDemo400M.pan", 150);
  remarks.Comments = {"one", "two", "three", "four"};
  Prices.SetSellerPrice(remarks, true);
  tarvik_testing::Press(*Dlg, QStringLiteral("ClearBtn"));  // the list shown again
  ASSERT_EQ(Rows(), 3);
  QTreeView* tree = Dlg->Tree();
  const auto height = [&](const char* aComponent) { return tree->visualRect(RowOf(aComponent)).height(); };
  const int one = height("Tarvik_DemoLFP51_2V100Ah.BTR");
  ASSERT_GT(one, 0);
  EXPECT_EQ(height("Tarvik_TarvikDemo330M.pan"), 2 * one);
  EXPECT_EQ(height("Tarvik_TarvikDemo400M.pan"), 4 * one);
  EXPECT_TRUE(Text(RowOf("Tarvik_TarvikDemo330M.pan"), 5).startsWith(QLatin1Char('\n')));

  // Rows 0 and 2 grey, row 1 the list's own base, at the free end of the remarks column.
  const QImage shot = tree->viewport()->grab().toImage();
  const auto colourAt = [&](int aRow) {
    const QRect r = tree->visualRect(tree->model()->index(aRow, 0));
    return QColor(shot.pixel(tree->header()->sectionPosition(8) + tree->header()->sectionSize(8) - 4, r.bottom() - 2));
  };
  EXPECT_EQ(colourAt(0), QColor(211, 211, 211));
  EXPECT_EQ(colourAt(2), QColor(211, 211, 211));
  EXPECT_NE(colourAt(1), QColor(211, 211, 211));

  // The four-line row's box on its first line: a click there ticks it (and Delete comes on), below it nothing.
  const QModelIndex tall = RowOf("Tarvik_TarvikDemo400M.pan");
  const QRect cell = tree->visualRect(tall);
  const int margin = tree->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, tree) + 1;
  const int box = tree->style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, tree);
  const QPoint onBox(cell.left() + margin + box / 2, cell.top() + one / 2);
  QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, QPoint(onBox.x(), cell.bottom() - one / 2));
  EXPECT_EQ(Check(tall), Qt::Unchecked);
  QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, onBox);
  EXPECT_EQ(Check(tall), Qt::Checked);
  EXPECT_TRUE(Dlg->ToolButton("DeleteBtn")->isEnabled());
  QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, onBox);
  EXPECT_EQ(Check(tall), Qt::Unchecked);  // two states: a row has no rows under it to be partly ticked
  EXPECT_FALSE(Dlg->ToolButton("DeleteBtn")->isEnabled());

  QPushButton* help = Dlg->ToolButton("HelpBtn");
  ASSERT_NE(help, nullptr);
  EXPECT_TRUE(help->isVisible());
  EXPECT_EQ(Dlg->ButtonRow()->Button(brHelp), nullptr);
  QString told;
  Dlg->TellHelp = [&told](const QString& aText) { told = aText; };
  if (THelpWindow::Existing() != nullptr) THelpWindow::Instance().close();
  tarvik_testing::Press(help);
  EXPECT_TRUE(told.contains(QStringLiteral("89.html")) ||
              (told.isEmpty() && THelpWindow::Existing() != nullptr && THelpWindow::Instance().Topic() == 89))
      << told.toStdString();
}

// The header sorts (a click ascending, the next descending), the row chosen stays chosen through a filter that
// lets it through, and a price added for a component and seller already listed takes the place of their row (the
// list keeps one price per component and seller).
TEST_F(EcoPriceListTest, HeaderSortsTheChoiceOutlivesAFilterAndAnAddedPriceReplacesItsRow) {
  QTreeView* tree = Dlg->Tree();
  const auto order = [this] {
    std::vector<std::string> o;
    for (int i = 0; i < Rows(); ++i) o.push_back(Dlg->RowPrice(i)->ComponentNameF);
    return o;
  };
  const std::string m330 = "Tarvik_TarvikDemo330M.pan", m400 = "Tarvik_TarvikDemo400M.pan",
                    battery = "Tarvik_DemoLFP51_2V100Ah.BTR";
  // 120 < 150 < 2400 a piece.
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ClickHeader(tree->header(), static_cast<int>(tPriceColumn::Price)));
  EXPECT_EQ(order(), (std::vector<std::string>{m330, m400, battery}));
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ClickHeader(tree->header(), static_cast<int>(tPriceColumn::Price)));
  EXPECT_EQ(order(), (std::vector<std::string>{battery, m400, m330}));

  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ClickCell(tree, RowOf(m400).siblingAtColumn(1)));
  ASSERT_EQ(Dlg->RowPrice(tree->currentIndex().row())->ComponentNameF, m400);
  tarvik_testing::Type(Dlg->ModelFilter(), QStringLiteral("400m"));
  ASSERT_EQ(Rows(), 1);
  EXPECT_EQ(tree->currentIndex().row(), 0);
  tarvik_testing::Type(Dlg->ModelFilter(), QString());
  ASSERT_EQ(Rows(), 3);
  ASSERT_TRUE(tree->currentIndex().isValid());
  EXPECT_EQ(Dlg->RowPrice(tree->currentIndex().row())->ComponentNameF, m400);

  // The same seller's new price of the 330M at 110: still three rows, the cheapest now the 330M's at 110, chosen.
  Dlg->RunComponentPrice = [this, &m330](TSellerPrice& bPrice) {
    bPrice = Price(pvModule, m330, 110);
    Prices.SetSellerPrice(bPrice, true);
    return int(mrOk);
  };
  tarvik_testing::Press(Dlg->ToolButton("AddBtn"));
  ASSERT_EQ(Rows(), 3);
  EXPECT_EQ(order(), (std::vector<std::string>{battery, m400, m330}));
  EXPECT_NE(Text(RowOf(m330), 5).indexOf(QStringLiteral("110.00 EUR")), -1);
  EXPECT_EQ(tree->currentIndex().row(), RowOf(m330).row());
}

TEST_F(EcoPriceListTest, ImportExportAndTheSaveQuestion) {
  // Exported, then a file that is no price file imported: said, the list as it was.
  Dlg->ChoosePriceFile = [this](bool) { return QString::fromStdString(File + ".export.pri"); };
  tarvik_testing::Press(Dlg->ToolButton("ExportBtn"));
  ASSERT_TRUE(fs::exists(File + ".export.pri"));
  const std::string bad = File + ".bad.pri";
  std::ofstream(bad) << "this is no price file\n";
  Dlg->ChoosePriceFile = [&bad](bool) { return QString::fromStdString(bad); };
  Messages.AnswerNext(true);
  tarvik_testing::Press(Dlg->ToolButton("ImportBtn"));
  ASSERT_EQ(Messages.Messages().size(), 2u);
  EXPECT_EQ(Messages.Messages().back().Text, UiText("PriceFileCorrupted"));
  EXPECT_EQ(Rows(), 3);
  EXPECT_NE(Prices.GetComponentPrices("Tarvik_DemoLFP51_2V100Ah.BTR"), nullptr);
  // The battery's price deleted, then the file exported before read back: the battery is there again.
  Prices.DeleteSellerPrice(Price(pvBattery, "Tarvik_DemoLFP51_2V100Ah.BTR", 0));
  Dlg->FillTree();
  ASSERT_EQ(Rows(), 2);
  Dlg->ChoosePriceFile = [this](bool) { return QString::fromStdString(File + ".export.pri"); };
  Messages.AnswerNext(true);
  tarvik_testing::Press(Dlg->ToolButton("ImportBtn"));
  EXPECT_EQ(Rows(), 3);
  Prices.DeleteSellerPrice(Price(pvBattery, "Tarvik_DemoLFP51_2V100Ah.BTR", 0));
  // OK after a change asks to save: its Cancel goes back to the list, Save closes.
  int asked = 0;
  Dlg->RunSavePrices = [&asked] { return ++asked == 1 ? 3 : int(mrOk); };
  tarvik_testing::Press(Dlg->ButtonRow()->OkButton());
  EXPECT_TRUE(Dlg->isVisible());
  tarvik_testing::Press(Dlg->ButtonRow()->OkButton());
  EXPECT_FALSE(Dlg->isVisible());
  EXPECT_EQ(Dlg->result(), mrOk);
  EXPECT_EQ(asked, 2);
  EXPECT_EQ(Prices.GetComponentPrices("Tarvik_DemoLFP51_2V100Ah.BTR"), nullptr);

  // The save question writes the list where it says.
  TSavePricesForm save(nullptr, Prices, File);
  EXPECT_NE(save.PathLabel()->text().indexOf(QStringLiteral("Prices.pri")), -1);
  // The path folds at its folder separators, as every path label of the program (the file name stays whole).
  EXPECT_NE(save.PathLabel()->text().indexOf(QStringLiteral("/") + QChar(0x200B)), -1)
      << save.PathLabel()->text().toStdString();
  save.OnSave();
  TPricingSingleton back;
  ASSERT_TRUE(back.ReadFile(File).HasNoErrorOrWarning());
  EXPECT_TRUE(TPricingSingleton::ArePriceListEqual(back.PriceList, Prices.PriceList));
}

// What the tool bar offers follows what the list holds: with no row shown there is nothing to tick or untick; with
// no price at all there is nothing to export (a row shown again, or a price, brings them back).
TEST_F(EcoPriceListTest, AnEmptyListOffersNothingToTickUntickOrExport) {
  const auto offered = [this] {
    std::string s;
    for (const char* b : {"CheckAllBtn", "UncheckAllBtn", "ExportBtn", "ImportBtn", "AddBtn"})
      s += std::string(b) + (Dlg->ToolButton(b)->isEnabled() ? "+ " : "- ");
    return s;
  };
  EXPECT_EQ(offered(), "CheckAllBtn+ UncheckAllBtn+ ExportBtn+ ImportBtn+ AddBtn+ ");
  // Filtered to nothing: the whole list can still be exported.
  tarvik_testing::Type(Dlg->ModelFilter(), QStringLiteral("no such model"));
  ASSERT_EQ(Rows(), 0);
  EXPECT_EQ(offered(), "CheckAllBtn- UncheckAllBtn- ExportBtn+ ImportBtn+ AddBtn+ ");
  tarvik_testing::Type(Dlg->ModelFilter(), QString());
  ASSERT_EQ(Rows(), 3);
  EXPECT_EQ(offered(), "CheckAllBtn+ UncheckAllBtn+ ExportBtn+ ImportBtn+ AddBtn+ ");
  // Every price deleted: an empty list.
  tarvik_testing::Press(Dlg->ToolButton("CheckAllBtn"));
  Messages.AnswerNext(true);
  tarvik_testing::Press(Dlg->ToolButton("DeleteBtn"));
  ASSERT_EQ(Rows(), 0);
  ASSERT_TRUE(Prices.PriceList.empty());
  EXPECT_EQ(offered(), "CheckAllBtn- UncheckAllBtn- ExportBtn- ImportBtn+ AddBtn+ ");
}

// The model box's rows: those of the maker's components in the kind's columns, in the list's order; one the
// layout misses gets a row with its model in the model column; a layout without a model column gives the model
// and the maker.
// The seller list of a component: emptied, then one entry per price in its order with the seller's file as its
// data; none for an empty name or a component without prices.
TEST(PriceListRules, TheSellerListOfAComponent) {
  tarvik_testing::EnsureUiApp();
  TPricingSingleton& prices = TPricingSingleton::GetInstance();
  const TPriceList saved = prices.PriceListCopy();
  TSellerPrice a = Price(pvModule, "Listed.PAN", 100), b = Price(pvModule, "Listed.PAN", 90);
  b.SellerNameF = "ShopB.REV";
  prices.SetPriceList({{"Listed.PAN", {a, b}}});
  struct TCase {
    std::string Component;
    std::vector<QString> Data;
  };
  for (const TCase& c : {TCase{"Listed.PAN", {QStringLiteral("ShopA.REV"), QStringLiteral("ShopB.REV")}},
                         TCase{"Other.PAN", {}}, TCase{"", {}}}) {
    SCOPED_TRACE(c.Component);
    QListWidget box;
    box.addItem(QStringLiteral("left from before"));
    FillSellerListBox(&box, c.Component);
    ASSERT_EQ(box.count(), static_cast<int>(c.Data.size()));
    for (int i = 0; i < box.count(); ++i) {
      EXPECT_EQ(box.item(i)->data(Qt::UserRole).toString(), c.Data[static_cast<size_t>(i)]);
      EXPECT_FALSE(box.item(i)->text().isEmpty());
    }
  }
  prices.SetPriceList(saved);
}

TEST(PriceListRules, TheModelBoxRowsOfAMaker) {
  tarvik_testing::EnsureUiApp();  // the column titles
  TListColBox kind;
  kind.SetTitres(3, "Power;" + T("Model_Comp", toCapital) + ";" + T("Manufacturer", toCapital));
  kind.AddObject("300 W;A1;Maker A", 3);
  kind.AddObject("400 W;B1;Maker B", 1);
  kind.AddObject("350 W;A2;Maker A", 2);
  ASSERT_EQ(PriceModelColumn(kind), 1);
  const std::vector<TPriceComponent> makerA = {{2, "Maker A", "A2", "a2.pan"}, {3, "Maker A", "A1", "a1.pan"},
                                               {7, "Maker A", "A9", "a9.pan"}};
  TListColBox rows = PriceComponentRows(kind, makerA, "Model", "Maker");
  ASSERT_EQ(rows.Items.size(), 3u);
  EXPECT_EQ(rows.Items[0].Text, "300 W;A1;Maker A");
  EXPECT_EQ(rows.Items[0].Object, 3);
  EXPECT_EQ(rows.Items[1].Object, 2);
  EXPECT_EQ(rows.Items[2].Text, ";A9");
  EXPECT_EQ(rows.Items[2].Object, 7);
  EXPECT_EQ(rows.Titles, kind.Titles);
  TListColBox power;
  power.SetTitres(1, "Power");
  power.AddObject("2 kW", 1);
  EXPECT_EQ(PriceModelColumn(power), -1);
  rows = PriceComponentRows(power, {{1, "Maker C", "C1", "c1.dcc"}}, "Model", "Maker");
  ASSERT_EQ(rows.Items.size(), 1u);
  EXPECT_EQ(rows.Items[0].Text, "C1;Maker C");
  EXPECT_EQ(rows.NColDef, 2);
}

// "for" is no word of its own in Turkish: the price rows leave it out there, and F9 (English) brings it back.
TEST_F(EcoPriceListTest, ThePriceRowsSayForAsTheLanguageDoes) {
  RuntimeEnv().Language = lgTurkish;
  struct Restore {
    ~Restore() { RuntimeEnv().Language = lgEnglish; }
  } restore;
  TSellerPrice p;
  TEcoComponentPriceForm dlg(nullptr, Prices, p);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(dlg));
  auto* forLabel = dlg.findChild<QLabel*>(QStringLiteral("For2Label"));
  ASSERT_NE(forLabel, nullptr);
  EXPECT_TRUE(forLabel->text().isEmpty()) << forLabel->text().toStdString();
  QTest::keyClick(&dlg, Qt::Key_F9);
  ASSERT_EQ(CurrentLanguage(), lgEnglish);
  EXPECT_EQ(forLabel->text(), UiText("For"));
  QTest::keyClick(&dlg, Qt::Key_F9);
  EXPECT_TRUE(forLabel->text().isEmpty()) << forLabel->text().toStdString();
  dlg.reject();
}

TEST_F(EcoPriceListTest, APriceDefinedInItsDialog) {
  TSellerPrice p;
  TEcoComponentPriceForm dlg(nullptr, Prices, p);
  tarvik_testing::ReadBackOnlyOnLeaving(dlg);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(dlg));
  // New: no kind yet, no seller to open or make; today's date and the current currency.
  EXPECT_FALSE(dlg.OpenSellerButton()->isEnabled());
  EXPECT_FALSE(dlg.NewSellerButton()->isEnabled());
  EXPECT_EQ(CompareTDate(p.PriceDate, GetTDateNow(), 3), 0);
  {
    std::lock_guard lock(ProgramCurrenciesLock());
    ASSERT_FALSE(p.CurrencyCode.empty());
    EXPECT_EQ(p.CurrencyCode, ProgramCurrencies().CurrencyCode(ProgramCurrencies().CurrentCurrencyNb));
  }
  const int modules = dlg.KindCombo()->findData(static_cast<int>(pvModule));
  ASSERT_GT(modules, 0);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Choose(dlg.KindCombo(), modules));
  EXPECT_TRUE(dlg.NewSellerButton()->isEnabled());
  const int maker = dlg.ManufacturerCombo()->findText(QStringLiteral("Tarvik Demo"));
  ASSERT_GE(maker, 0);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Choose(dlg.ManufacturerCombo(), maker));
  const int model = dlg.ModelCombo()->findData(QStringLiteral("Tarvik_TarvikDemo400M.pan"));
  ASSERT_GE(model, 0) << [&] {
    std::string s;
    for (int i = 0; i < dlg.ModelCombo()->count(); ++i) s += dlg.ModelCombo()->itemData(i).toString().toStdString() + " ";
    return s + "| " + dlg.ManufacturerCombo()->currentText().toStdString();
  }();
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Choose(dlg.ModelCombo(), model));
  // The models drop down in the kind's columns, the power among them; the closed box shows the model.
  {
    auto* view = dynamic_cast<QTreeView*>(dlg.ModelCombo()->view());
    ASSERT_NE(view, nullptr);
    QAbstractItemModel* rows = view->model();
    int power = -1;
    for (int c = 0; c < rows->columnCount(); ++c)
      if (rows->headerData(c, Qt::Horizontal).toString() == UiText("PNom", toCapital)) power = c;
    ASSERT_GE(power, 0);
    EXPECT_NE(dlg.ModelCombo()->modelColumn(), power);
    EXPECT_TRUE(rows->index(model, power).data().toString().contains(QStringLiteral("400")));
    EXPECT_EQ(dlg.ModelCombo()->currentText().toStdString(), p.Model());
    EXPECT_FALSE(p.Model().empty());
  }
  const int seller = dlg.SellerCombo()->findData(QStringLiteral("ShopA.REV"));
  ASSERT_GE(seller, 0);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Choose(dlg.SellerCombo(), seller));
  // The sellers drop down as the address list shows them: company, country, the remark's first line.
  {
    QAbstractItemModel* rows = dlg.SellerCombo()->view()->model();
    ASSERT_EQ(rows->columnCount(), 3);
    EXPECT_EQ(rows->headerData(1, Qt::Horizontal).toString(), UiText("Country", toCapital));
    EXPECT_EQ(rows->index(seller, 1).data().toString(), QStringLiteral("Portugal"));
    EXPECT_EQ(rows->index(seller, 2).data().toString(), QStringLiteral("Porto store"));
    EXPECT_EQ(dlg.SellerCombo()->currentText(), QStringLiteral("Shop A"));
  }
  // 100 a piece, and ten pieces at 120 each: refused; at 90 each, stored.
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Type(dlg.Control<QLineEdit>(kPriceUnitId), QStringLiteral("100")));
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Type(dlg.Control<QLineEdit>(kPriceQuantity1Id), QStringLiteral("10")));
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Type(dlg.Control<QLineEdit>(kPriceUnitId + 1), QStringLiteral("120")));
  tarvik_testing::Press(dlg.ButtonRow()->OkButton());
  ASSERT_TRUE(dlg.isVisible());
  ASSERT_EQ(Messages.Messages().size(), 1u);
  EXPECT_EQ(Messages.Messages().back().Text, UiText("PriceInconsistentError"));
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Type(dlg.Control<QLineEdit>(kPriceUnitId + 1), QStringLiteral("90")));
  tarvik_testing::Press(dlg.ButtonRow()->OkButton());
  ASSERT_FALSE(dlg.isVisible());
  EXPECT_EQ(dlg.result(), mrOk);
  const std::vector<TSellerPrice>* stored = Prices.GetComponentPrices("Tarvik_TarvikDemo400M.pan");
  ASSERT_NE(stored, nullptr);
  ASSERT_EQ(stored->size(), 1u);  // the seller's price replaced
  EXPECT_DOUBLE_EQ(stored->front().UnitPrice, 100.0);
  EXPECT_EQ(stored->front().Quantity1, 10);
  EXPECT_DOUBLE_EQ(stored->front().Quantity1UnitPrice, 90.0);

  // An existing price keeps its component and seller.
  TSellerPrice existing = stored->front();
  TEcoComponentPriceForm edit(nullptr, Prices, existing);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(edit));
  EXPECT_FALSE(edit.KindCombo()->isEnabled());
  EXPECT_FALSE(edit.ModelCombo()->isEnabled());
  EXPECT_FALSE(edit.SellerCombo()->isEnabled());
  EXPECT_EQ(edit.ModelCombo()->currentData().toString(), QStringLiteral("Tarvik_TarvikDemo400M.pan"));
  edit.reject();
}

// A price in a currency the list lacks: its dialog asks whether to add it; No leaves the list as it is, Yes adds
// the code with rate 1 (to be defined), and the price keeps its currency either way.
TEST_F(EcoPriceListTest, APriceInACurrencyTheListLacksOffersToAddIt) {
  TCurrencies saved;
  {
    std::lock_guard lock(ProgramCurrenciesLock());
    saved = ProgramCurrencies();
  }
  for (const bool yes : {false, true}) {
    tarvik_testing::TMessageHook hook;
    hook.AnswerNext(yes);
    TSellerPrice p = Price(pvModule, "Tarvik_TarvikDemo400M.pan", 120);
    p.CurrencyCode = "ZZZ";
    TEcoComponentPriceForm dlg(nullptr, Prices, p);
    ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(dlg));
    ASSERT_GE(hook.Count(), 1);
    EXPECT_TRUE(hook.Messages()[0].Text.contains(QStringLiteral("\"ZZZ\""))) << hook.Texts();
    EXPECT_TRUE(hook.Messages()[0].Text.contains(UiText("CurrencyNotExist"))) << hook.Texts();
    EXPECT_EQ(p.CurrencyCode, "ZZZ");
    {
      std::lock_guard lock(ProgramCurrenciesLock());
      const int nb = ProgramCurrencies().IdCurrencyNb("ZZZ");
      EXPECT_EQ(nb > 0, yes);
      if (yes) {
        EXPECT_FALSE(ProgramCurrencies().Valid(nb));
      }
    }
    dlg.reject();
  }
  std::lock_guard lock(ProgramCurrenciesLock());
  ProgramCurrencies() = saved;
}

TEST(PriceListMenus, TheToolsMenuOpensThePricesAndTheCurrencies) {
  tarvik_testing::EnsureUiApp();
  (void)tarvik_testing::CopyDemoTree(QStringLiteral("price_menus_demo"));
  TMainWindow window(tarvik_testing::UiTestFolder(QStringLiteral("price_menus_admin")));
  const auto entry = [&window](const char* aKey) -> QAction* {
    for (QAction* a : window.findChildren<QAction*>())
      if (a->text() == UiText(aKey)) return a;
    return nullptr;
  };
  for (const char* key : {"UiPrices", "UiCurrencies"}) {
    QAction* a = entry(key);
    ASSERT_NE(a, nullptr) << key;
    ASSERT_TRUE(a->isEnabled()) << key;
    QString opened;
    QTimer::singleShot(0, &window, [&opened] {
      if (QWidget* w = QApplication::activeModalWidget()) {
        opened = w->objectName();
        QTest::keyClick(w, Qt::Key_Escape);
      }
    });
    a->trigger();
    EXPECT_EQ(opened, QString::fromLatin1(key) == QStringLiteral("UiPrices") ? QStringLiteral("EcoPriceListForm")
                                                                               : QStringLiteral("CurrenciesForm"));
  }
}

}  // namespace
}  // namespace tarvik::ui
