// The objects a tree's rows carry, reached as the dialog does after the user picks a row: the row's own object,
// and the string, MPPT input or inverter it stands for; a row of another kind gives nothing, never another kind's
// object. An object lives exactly as long as its row.
#include <memory>
#include <string>

#include <QPushButton>
#include <QListWidget>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTest>

#include <gtest/gtest.h>

#include "ui/framework/circuit_tree_nodes.h"
#include "ui/framework/filter_tree.h"
#include "ui/framework/popup_form.h"
#include "ui_test_app.h"

namespace tarvik::ui {
namespace {

// A row of the circuit's tree as the circuit dialog makes one: it adapts one node of the circuit.
class TCircuitRowForTest : public TCircuitVTNode {
 public:
  explicit TCircuitRowForTest(TCircuitNode* aNode) : fNode(aNode) {}
  TCircuitNode* CircuitNode() const override { return fNode; }

 private:
  TCircuitNode* fNode;
};

// An object of another tree.
class TOtherTreeRow : public TTreeNodeObject {};

class TreeNodeObjectsTest : public ::testing::Test {
 protected:
  // Injection point > inverter (2) > MPPT input > strings (3), and beside the MPPT input a combiner box; then a
  // row standing for no known kind (an empty node), a row of another tree's object, rows holding a text or a number
  // under the objects' role, and a plain row.
  void SetUp() override {
    tarvik_testing::EnsureUiApp();
    auto inverter = std::make_unique<TInverterNode>(2);
    auto mppt = std::make_unique<TMPPTNode>();
    auto strings = std::make_unique<TStringNode>(3);
    Inverter = inverter.get();
    Mppt = mppt.get();
    Strings = strings.get();
    mppt->AddChild(std::move(strings));
    inverter->AddChild(std::move(mppt));
    inverter->AddChild(std::make_unique<TCombinerBoxNode>());
    Circuit.AddChild(std::move(inverter));

    View = std::make_unique<TMultiEditTreeView>();
    Model = new QStandardItemModel(0, 2, View.get());
    AddCircuitRows(Circuit, Model->invisibleRootItem());
    AddRow(Model->invisibleRootItem(), "Unrecognised", NodeObjectData(std::make_shared<TCircuitRowForTest>(&Empty)));
    AddRow(Model->invisibleRootItem(), "Other tree", NodeObjectData(std::make_shared<TOtherTreeRow>()));
    AddRow(Model->invisibleRootItem(), "Text", QString::fromLatin1("Inverter"));
    AddRow(Model->invisibleRootItem(), "Number", 42);
    AddRow(Model->invisibleRootItem(), "Plain", {});
    Proxy = new TColumnFilterProxy(View.get());
    Proxy->setSourceModel(Model);
    View->setModel(Proxy);
    Header = new TFilterHeader(Proxy, View.get());
    Header->SetFilter(true);
    View->setHeader(Header);
    View->expandAll();
    View->resize(500, 400);
    View->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(View.get()));
  }
  void AddCircuitRows(TCircuitNode& aNode, QStandardItem* aParent) {
    QStandardItem* row = AddRow(aParent, std::string(aNode.GetName()),
                                NodeObjectData(std::make_shared<TCircuitRowForTest>(&aNode)));
    for (const auto& child : aNode.Children()) AddCircuitRows(*child, row);
  }
  static QStandardItem* AddRow(QStandardItem* aParent, const std::string& aName, const QVariant& aObject) {
    auto* name = new QStandardItem(QString::fromStdString(aName));
    if (aObject.isValid()) name->setData(aObject, kNodeObjectRole);
    aParent->appendRow({name, new QStandardItem(QStringLiteral("SA 1"))});
    return name;
  }
  // The row of that name as the view shows it, in the given column.
  QModelIndex Shown(const QString& aName, int aColumn) const {
    for (QModelIndex r = View->indexAt(QPoint(1, 1)); r.isValid(); r = View->indexBelow(r))
      if (r.siblingAtColumn(0).data().toString() == aName) return r.siblingAtColumn(aColumn);
    return {};
  }
  // The user clicks the row's cell; the dialog reads the row it is on.
  QModelIndex Pick(const QString& aName, int aColumn) {
    const QModelIndex cell = Shown(aName, aColumn);
    if (!cell.isValid()) return {};
    QTest::mouseClick(View->viewport(), Qt::LeftButton, {}, View->visualRect(cell).center());
    return View->currentIndex();
  }

  TInjectionPointNode Circuit;
  TEmptyNode Empty;
  TInverterNode* Inverter = nullptr;
  TMPPTNode* Mppt = nullptr;
  TStringNode* Strings = nullptr;
  std::unique_ptr<TMultiEditTreeView> View;
  QStandardItemModel* Model = nullptr;
  TColumnFilterProxy* Proxy = nullptr;
  TFilterHeader* Header = nullptr;
};

TEST_F(TreeNodeObjectsTest, APickedRowGivesItsOwnKindOnlyAndOtherRowsGiveNothing) {
  struct TCase {
    const char* Row;
    int Column;
    bool CircuitRow;
    TCircuitNode* Element;  // what the row stands for, null when no circuit node
    TStringNode* String;
    TMPPTNode* Mppt;
    TInverterNode* Inverter;
  };
  const TCase cases[] = {
      {"InjectionPoint", 0, true, &Circuit, nullptr, nullptr, nullptr},
      {"Inverter", 1, true, Inverter, nullptr, nullptr, Inverter},
      {"MPPT", 0, true, Mppt, nullptr, Mppt, nullptr},
      {"String", 1, true, Strings, Strings, nullptr, nullptr},
      {"CombinerBox", 0, true, Inverter->Children().back().get(), nullptr, nullptr, nullptr},
      {"Unrecognised", 1, true, &Empty, nullptr, nullptr, nullptr},
      {"Other tree", 0, false, nullptr, nullptr, nullptr, nullptr},
      {"Text", 1, false, nullptr, nullptr, nullptr, nullptr},
      {"Number", 0, false, nullptr, nullptr, nullptr, nullptr},
      {"Plain", 0, false, nullptr, nullptr, nullptr, nullptr},
  };
  for (const TCase& c : cases) {
    const QModelIndex row = Pick(QString::fromLatin1(c.Row), c.Column);
    ASSERT_TRUE(row.isValid()) << c.Row;
    ASSERT_EQ(row.column(), c.Column) << c.Row;
    TCircuitVTNode* object = GetCircuitVTNode(row);
    EXPECT_EQ(object != nullptr, c.CircuitRow) << c.Row;
    EXPECT_EQ(object != nullptr ? object->CircuitNode() : nullptr, c.Element) << c.Row;
    EXPECT_EQ(GetStringNode(row), c.String) << c.Row;
    EXPECT_EQ(GetMPPTNode(row), c.Mppt) << c.Row;
    EXPECT_EQ(GetInverterNode(row), c.Inverter) << c.Row;
  }
  // No row at all: nothing.
  EXPECT_EQ(GetCircuitVTNode({}), nullptr);
  EXPECT_EQ(GetInverterNode({}), nullptr);
  EXPECT_EQ(NodeObjectOf({}), nullptr);
  // The string row's count is the circuit's own: the element is the node itself, not a copy.
  EXPECT_EQ(GetStringNode(Pick(QStringLiteral("String"), 0))->NElements, 3);
}

TEST_F(TreeNodeObjectsTest, AnObjectLivesAsLongAsItsRowAndAFilterNeverTakesIt) {
  auto weakOf = [this](const char* aName) {
    const QModelIndex row = Model->findItems(QString::fromLatin1(aName), Qt::MatchExactly | Qt::MatchRecursive)[0]->index();
    TTreeNodeObject* object = NodeObjectOf(row);
    // The model's own reference, seen from outside.
    const QVariant data = row.data(kNodeObjectRole);
    EXPECT_EQ(static_cast<const TTreeNodeObjectRef*>(data.constData())->get(), object) << aName;
    return std::weak_ptr<TTreeNodeObject>(*static_cast<const TTreeNodeObjectRef*>(data.constData()));
  };
  const std::weak_ptr<TTreeNodeObject> other = weakOf("Other tree");
  const std::weak_ptr<TTreeNodeObject> strings = weakOf("String");
  ASSERT_FALSE(other.expired());

  // The user hides the other tree's row through the name column's filter: the row's object stays, and the row
  // shown again gives it back.
  QTest::mouseClick(Header->viewport(), Qt::LeftButton, {}, Header->MarkRect(0).center());
  QTRY_VERIFY(Header->Popup()->isVisible());
  for (int i = 0; i < Header->Popup()->List()->count(); ++i)
    if (Header->Popup()->List()->item(i)->text() == QStringLiteral("Other tree"))
      Header->Popup()->List()->item(i)->setCheckState(Qt::Unchecked);
  QTest::mouseClick(Header->Popup()->OkButton(), Qt::LeftButton);
  EXPECT_FALSE(Shown(QStringLiteral("Other tree"), 0).isValid());
  EXPECT_FALSE(other.expired());
  Proxy->ClearFilteredColumns();
  EXPECT_EQ(NodeObjectOf(Pick(QStringLiteral("Other tree"), 1)), other.lock().get());

  // Another object for the row: the former one goes.
  const QModelIndex shownOther = Shown(QStringLiteral("Other tree"), 1);
  auto replacement = std::make_shared<TOtherTreeRow>();
  EXPECT_TRUE(SetNodeObject(*Proxy, shownOther, replacement));
  EXPECT_TRUE(other.expired());
  EXPECT_EQ(NodeObjectOf(shownOther), replacement.get());
  EXPECT_FALSE(SetNodeObject(*Model, shownOther, replacement));  // an index of another model
  EXPECT_FALSE(SetNodeObject(*Model, {}, replacement));
  const std::weak_ptr<TTreeNodeObject> replaced = replacement;
  replacement.reset();
  EXPECT_FALSE(replaced.expired());  // the row holds it
  EXPECT_TRUE(SetNodeObject(*Proxy, shownOther, nullptr));
  EXPECT_TRUE(replaced.expired());
  EXPECT_EQ(NodeObjectOf(shownOther), nullptr);

  // A removed subtree takes its rows' objects with it; the tree emptied takes every object.
  const QModelIndex mppt = Model->findItems(QStringLiteral("MPPT"), Qt::MatchExactly | Qt::MatchRecursive)[0]->index();
  const std::weak_ptr<TTreeNodeObject> inverterRow = weakOf("Inverter");
  Model->removeRow(mppt.row(), mppt.parent());
  EXPECT_TRUE(strings.expired());
  EXPECT_FALSE(inverterRow.expired());
  // Cleared while a filter hides a row: every object goes, and no filter is left over the tree filled again.
  Proxy->SetFiltered(0, Model->findItems(QStringLiteral("Plain"))[0]->index(), true);
  ASSERT_TRUE(Proxy->IsFiltered());
  Model->clear();
  EXPECT_TRUE(inverterRow.expired());
  EXPECT_FALSE(Proxy->IsFiltered());
  Model->appendRow(new QStandardItem(QStringLiteral("Plain")));
  EXPECT_EQ(Proxy->rowCount(), 1);
}

}  // namespace
}  // namespace tarvik::ui
