// The circuit window over a copy of the demo project (one sub-array, one inverter, its strings), driven as a user
// does: one window for its openers (the dashboard, the MPPT sharing dialog's diagram button), rows selected with the
// mouse showing their properties, strings split, merged and regrouped from the tree's menu and the grouping dialog
// (the circuit still in step with its sub-array), the View page refused for a diagram too large for its paper, the
// paper turned, the zoom at its limits, the diagram printed through the preview and copied as a picture; and the
// system schema window on a picture file.
#include "ui/gridsystem/circuit_form.h"
#include "ui/framework/circuit_tree_nodes.h"
#include "ui/framework/screen_cursors.h"

#include <cmath>

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QGraphicsOpacityEffect>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QWindow>
#include <cctype>
#include <filesystem>
#include <memory>
#include <stdexcept>

#include <unistd.h>

#include "base/environment/init_var.h"
#include "base/objects/contact.h"
#include "base/objects/user_contact.h"
#include "components/converters/grid_inverter.h"
#include "project/array/main_array.h"
#include "project/array/sub_array.h"
#include "project/circuit/circuit_builder.h"
#include "project/circuit/wire.h"
#include "project/variant/vcalcul.h"
#include "report/document/print.h"
#include "ui/components/powersharing/inv_mppt_adjust_form.h"
#include "ui/gridsystem/circuit_node_grouping_form.h"
#include "ui/gridsystem/single_line_diagram_view.h"
#include "ui/gridsystem/system_schema_form.h"
#include "ui/project/project_form.h"
#include "ui/session/project_session.h"
#include "ui/shell/main_window.h"
#include "ui_test_app.h"
#include "util/core/error_codes.h"

namespace tarvik::ui {
namespace {

using tarvik_testing::Press;
using tarvik_testing::TMessageHook;
using tarvik_testing::Type;
using tarvik_testing::Choose;

class CircuitFormTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tarvik_testing::EnsureUiApp();
    Projects = tarvik_testing::CopyDemoTree(QStringLiteral("circuit_demo"));
    Window = std::make_unique<TMainWindow>(tarvik_testing::UiTestFolder(QStringLiteral("circuit_admin")));
    Window->ProjectForm()->Tell = [](const QString&) {};
    ASSERT_TRUE(Window->OpenProject(QDir(Projects).filePath(QStringLiteral("Greensboro_Demo.PRJ"))));
    Variant = Window->Session().Variant();
    ASSERT_NE(Variant, nullptr);
    Array = Variant->GetMainArray();
    ASSERT_NE(Array, nullptr);
    ASSERT_EQ(Array->NSubArrays(), 1);
  }
  void TearDown() override {
    TSystemCircuitForm::ReleaseCircuit(Window->ProjectForm());
    Builder.reset();
  }
  // The demo's sub-array with aStrings strings, its circuit built, and the window opened from the dashboard.
  TSystemCircuitForm& Open(int aStrings) {
    Array->SubArray(1)->NStringCh = aStrings;
    Builder = std::make_unique<TCircuitBuilder>(Array);
    TSystemCircuitForm* f = TSystemCircuitForm::ShowCircuit(Window->ProjectForm(), *Builder);
    EXPECT_NE(f, nullptr);
    EXPECT_TRUE(QTest::qWaitForWindowExposed(f));
    f->resize(1200, 700);
    return *f;
  }
  static std::vector<QTreeWidgetItem*> RowsOf(TSystemCircuitForm& f, TCircuitNodeKind aKind) {
    std::vector<QTreeWidgetItem*> out;
    for (QTreeWidgetItemIterator it(f.Tree()); *it; ++it)
      if (const TCircuitNode* n = TSystemCircuitForm::RowNode(*it); n != nullptr && n->Kind() == aKind)
        out.push_back(*it);
    return out;
  }
  static std::vector<int> StringCounts(TSystemCircuitForm& f) {
    std::vector<int> out;
    for (QTreeWidgetItem* r : RowsOf(f, TCircuitNodeKind::ckString))
      out.push_back(TSystemCircuitForm::RowNode(r)->NElements);
    return out;
  }
  static void Click(TSystemCircuitForm& f, QTreeWidgetItem* aRow, Qt::KeyboardModifiers aMods = {}) {
    f.Tree()->scrollToItem(aRow);
    QTest::mouseClick(f.Tree()->viewport(), Qt::LeftButton, aMods, f.Tree()->visualItemRect(aRow).center());
  }
  // The tree's menu on a row, then one of its entries.
  static void Menu(TSystemCircuitForm& f, QTreeWidgetItem* aRow, QAction* aEntry) {
    const QPoint at = f.Tree()->visualItemRect(aRow).center();
    QContextMenuEvent e(QContextMenuEvent::Mouse, at, f.Tree()->viewport()->mapToGlobal(at));
    QApplication::sendEvent(f.Tree()->viewport(), &e);
    ASSERT_TRUE(f.NodeMenu()->isVisible());
    ASSERT_TRUE(aEntry->isEnabled()) << aEntry->objectName().toStdString();
    aEntry->trigger();
    f.NodeMenu()->hide();
  }
  void ExpectInStep() {
    TErrorList check;
    Builder->VerifCircuit(check);
    EXPECT_EQ(check.Count(), 0) << (check.Count() ? check[0].EMessage : "");
  }

  QString Projects;
  std::unique_ptr<TMainWindow> Window;
  TVCalcul* Variant = nullptr;
  TMainArray* Array = nullptr;
  std::unique_ptr<TCircuitBuilder> Builder;
};

TEST_F(CircuitFormTest, RowsShowTheirNodesProperties) {
  TSystemCircuitForm& f = Open(4);
  // It fits a screen of 1366 x 768 with its buttons.
  EXPECT_LE(f.minimumSizeHint().width(), 1366);
  EXPECT_LE(f.minimumSizeHint().height(), 700);
  ASSERT_EQ(f.Tree()->topLevelItemCount(), 1);
  EXPECT_EQ(TSystemCircuitForm::RowNode(f.Tree()->topLevelItem(0))->Kind(), TCircuitNodeKind::ckInjectionPoint);
  // Every row carries its node's object; the string, MPPT input or inverter accessor answers on its kind's rows only.
  for (QTreeWidgetItemIterator it(f.Tree()); *it; ++it) {
    const QModelIndex row = TSystemCircuitForm::RowIndex(*it);
    ASSERT_EQ(f.Tree()->itemFromIndex(row), *it);
    const TCircuitVTNode* object = GetCircuitVTNode(row);
    ASSERT_NE(object, nullptr);
    const TCircuitNode* n = object->CircuitNode();
    EXPECT_EQ(n, TSystemCircuitForm::RowNode(*it));
    EXPECT_EQ(GetStringNode(row) != nullptr, n->Kind() == TCircuitNodeKind::ckString);
    EXPECT_EQ(GetMPPTNode(row) != nullptr, n->Kind() == TCircuitNodeKind::ckMPPT);
    EXPECT_EQ(GetInverterNode(row) != nullptr, n->Kind() == TCircuitNodeKind::ckInverter);
  }
  const auto inverters = RowsOf(f, TCircuitNodeKind::ckInverter);
  ASSERT_EQ(inverters.size(), 1u);
  Click(f, inverters[0]);
  auto* invGroup = f.findChild<QGroupBox*>(QStringLiteral("InverterGroupB"));
  auto* cableGroup = f.findChild<QGroupBox*>(QStringLiteral("CablePropertiesGroupB"));
  EXPECT_TRUE(invGroup->isVisible());
  EXPECT_TRUE(cableGroup->isVisible());
  EXPECT_FALSE(cableGroup->isEnabled());  // shown, not edited
  EXPECT_EQ(f.findChild<QLabel*>(QStringLiteral("InverterNrLabel"))->text(), QStringLiteral("1 Inverter"));
  EXPECT_EQ(f.findChild<QLabel*>(QStringLiteral("CableTypeLabel"))->text(), QStringLiteral("AC cable"));
  const auto strings = RowsOf(f, TCircuitNodeKind::ckString);
  ASSERT_EQ(strings.size(), 1u);
  Click(f, strings[0]);
  EXPECT_FALSE(invGroup->isVisible());
  EXPECT_TRUE(f.findChild<QGroupBox*>(QStringLiteral("StringPropertiesGroupB"))->isVisible());
  EXPECT_EQ(f.findChild<QLabel*>(QStringLiteral("StringNrLabel"))->text(), QStringLiteral("4 strings"));
  EXPECT_EQ(f.findChild<QLabel*>(QStringLiteral("CableTypeLabel"))->text(), QStringLiteral("DC cable"));
  // The injection point: the cable group alone, with no cable.
  Click(f, f.Tree()->topLevelItem(0));
  EXPECT_FALSE(f.findChild<QGroupBox*>(QStringLiteral("StringPropertiesGroupB"))->isVisible());
  EXPECT_EQ(f.findChild<QLabel*>(QStringLiteral("CableTypeLabel"))->text(), QStringLiteral("No cable"));
  EXPECT_EQ(f.CurrentNode(), Builder->GetBaseNode());
  // Help, from its button and from F1, opens the window's topic.
  QString told;
  f.TellHelp = [&told](const QString& aText) { told = aText; };
  Press(f, QStringLiteral("HelpBtn"));
  EXPECT_TRUE(told.contains(QStringLiteral("690.html"))) << told.toStdString();
  told.clear();
  QTest::keyClick(f.Tree(), Qt::Key_F1);
  EXPECT_TRUE(told.contains(QStringLiteral("690.html"))) << told.toStdString();
  // And from the View page's tool bar.
  told.clear();
  f.findChild<QAction*>(QStringLiteral("SingleLineDiagramHelpAction"))->trigger();
  EXPECT_TRUE(told.contains(QStringLiteral("690.html"))) << told.toStdString();
}

// The dialog shows the cables of the builder, its group disabled; its edits still write what is typed into the
// cable's wire (section, resistivity, resistance per length) or the cable itself (resistance, typed in mΩ).
TEST_F(CircuitFormTest, TypedCableValuesReachTheCable) {
  TSystemCircuitForm& f = Open(4);
  const auto strings = RowsOf(f, TCircuitNodeKind::ckString);
  ASSERT_EQ(strings.size(), 1u);
  TCable& cable = TSystemCircuitForm::RowNode(strings[0])->Cable();
  auto* group = f.findChild<QGroupBox*>(QStringLiteral("CablePropertiesGroupB"));
  auto edit = [&f](const char* aName) { return f.findChild<QLineEdit*>(QString::fromLatin1(aName)); };
  // A wire of custom section and resistivity: both edits shown.
  TWire wire = cable.WireType();
  wire.SetCrossSection(6);
  wire.SetResistivity(17.2);
  cable.SetWireType(wire);
  Click(f, strings[0]);
  group->setEnabled(true);
  Type(edit("CrossSectionVEdit"), QStringLiteral("16"));
  Type(edit("ResistivityVEdit"), QStringLiteral("28.3"));
  EXPECT_DOUBLE_EQ(cable.WireType().CrossSection(), 16);
  EXPECT_DOUBLE_EQ(cable.WireType().Resistivity(), 28.3);
  EXPECT_NEAR(cable.WireType().ResPerLength(), 28.3 / 16, 1e-12);
  // Its resistance per length given directly.
  cable.EditWireType().SetCustomResPerLength(true);
  Click(f, f.Tree()->topLevelItem(0));
  Click(f, strings[0]);
  group->setEnabled(true);
  Type(edit("ResPerLengthVEdit"), QStringLiteral("1.25"));
  EXPECT_TRUE(cable.WireType().CustomResPerLength());
  EXPECT_DOUBLE_EQ(cable.WireType().ResPerLength(), 1.25);
  // The cable's resistance given directly, in mΩ on the window, in Ω in the cable.
  cable.SetCustomResistance(true);
  Click(f, f.Tree()->topLevelItem(0));
  Click(f, strings[0]);
  group->setEnabled(true);
  Type(edit("ResistanceVEdit"), QStringLiteral("250"));
  EXPECT_TRUE(cable.CustomResistance());
  EXPECT_DOUBLE_EQ(cable.Resistance(), 0.25);
}

TEST_F(CircuitFormTest, TheCablesFlagsAndTheNightDisconnectionAreBound) {
  Array->SetHVTransfoDefined(true);
  TSystemCircuitForm& f = Open(4);
  const auto strings = RowsOf(f, TCircuitNodeKind::ckString);
  ASSERT_EQ(strings.size(), 1u);
  TCable& cable = TSystemCircuitForm::RowNode(strings[0])->Cable();
  cable.SetLength(37);
  Click(f, strings[0]);
  // The length's read-only label, and "N/A" once the cable's resistance is its own.
  auto* lengthL = f.findChild<QLabel*>(QStringLiteral("LengthVLabel"));
  ASSERT_NE(lengthL, nullptr);
  EXPECT_EQ(lengthL->text(), QStringLiteral("37"));
  // The section and material lists show the wire's and write the one chosen into it (a step down each list).
  auto* cableGroup = f.findChild<QGroupBox*>(QStringLiteral("CablePropertiesGroupB"));
  auto* stdCross = f.findChild<QComboBox*>(QStringLiteral("StdCrosSectComboB"));
  auto* material = f.findChild<QComboBox*>(QStringLiteral("WireMaterialComboB"));
  EXPECT_EQ(stdCross->currentData().toInt(), static_cast<int>(cable.WireType().StdCrosSect()));
  EXPECT_EQ(material->currentData().toInt(), static_cast<int>(cable.WireType().Material()));
  int next = stdCross->currentIndex() + 1;
  while (next < stdCross->count() && stdCross->itemData(next).toInt() == 0) ++next;
  ASSERT_LT(next, stdCross->count());
  const int chosen = stdCross->itemData(next).toInt();
  cableGroup->setEnabled(true);
  Choose(stdCross, next);
  EXPECT_EQ(static_cast<int>(cable.WireType().StdCrosSect()), chosen);
  const int nextMaterial = material->currentIndex() + 1 < material->count() ? material->currentIndex() + 1 : 0;
  const int chosenMaterial = material->itemData(nextMaterial).toInt();
  cableGroup->setEnabled(true);
  Choose(material, nextMaterial);
  EXPECT_EQ(static_cast<int>(cable.WireType().Material()), chosenMaterial);
  cableGroup->setEnabled(true);
  auto* customR = f.findChild<QCheckBox*>(QStringLiteral("CustomResistanceCB"));
  ASSERT_FALSE(customR->isChecked());
  QTest::mouseClick(customR, Qt::LeftButton, {}, QPoint(6, customR->height() / 2));
  EXPECT_TRUE(cable.CustomResistance());
  Click(f, f.Tree()->topLevelItem(0));
  Click(f, strings[0]);
  EXPECT_TRUE(customR->isChecked());
  EXPECT_EQ(lengthL->text(), QStringLiteral("N/A"));
  // The night disconnection ticked on the HV transformer reaches it.
  const auto trafos = RowsOf(f, TCircuitNodeKind::ckTransformer);
  ASSERT_FALSE(trafos.empty());
  TTransformerNode* hv = Builder->GetHVTransfoNode();
  ASSERT_NE(hv, nullptr);
  const bool before = hv->NightDisconnect;
  Click(f, trafos[0]);
  f.findChild<QGroupBox*>(QStringLiteral("TransformerPropertiesGroupB"))->setEnabled(true);
  auto* night = f.findChild<QCheckBox*>(QStringLiteral("NightDisconnectCB"));
  ASSERT_TRUE(night->isVisible());
  EXPECT_EQ(night->isChecked(), before);
  QTest::mouseClick(night, Qt::LeftButton, {}, QPoint(6, night->height() / 2));
  EXPECT_EQ(hv->NightDisconnect, !before);
  for (const TTransformerNode* mv : Builder->GetMVTransfoNodes()) EXPECT_EQ(mv->NightDisconnect, !before);
  // The output voltage in kV with its unit; a typed one goes back into the transformer in volts.
  auto* trafo = static_cast<TTransformerNode*>(TSystemCircuitForm::RowNode(trafos[0]));
  trafo->OutputVoltage = 20000;
  Click(f, f.Tree()->topLevelItem(0));
  Click(f, trafos[0]);
  auto* vout = f.findChild<QLineEdit*>(QStringLiteral("TrafoVOutEdit"));
  EXPECT_EQ(vout->text(), QStringLiteral("20"));
  EXPECT_EQ(f.RowUnit(vout)->text(), QStringLiteral("kV"));
  f.findChild<QGroupBox*>(QStringLiteral("TransformerPropertiesGroupB"))->setEnabled(true);
  Type(vout, QStringLiteral("33"));
  EXPECT_DOUBLE_EQ(trafo->OutputVoltage, 33000);
}

TEST_F(CircuitFormTest, StringsSplitMergedAndRegroupedFromTheMenu) {
  TSystemCircuitForm& f = Open(10);
  ASSERT_EQ(StringCounts(f), (std::vector<int>{10}));
  // A single row of 10: it can be split or regrouped, not merged with itself.
  QTreeWidgetItem* row = RowsOf(f, TCircuitNodeKind::ckString)[0];
  Click(f, row);
  ASSERT_NO_FATAL_FAILURE(Menu(f, row, f.UngroupAction()));
  EXPECT_EQ(StringCounts(f), std::vector<int>(10, 1));
  ExpectInStep();
  // Three rows picked with Ctrl: merged into the first.
  auto rows = RowsOf(f, TCircuitNodeKind::ckString);
  Click(f, rows[0]);
  Click(f, rows[1], Qt::ControlModifier);
  Click(f, rows[2], Qt::ControlModifier);
  ASSERT_NO_FATAL_FAILURE(Menu(f, rows[2], f.GroupAction()));
  EXPECT_EQ(StringCounts(f), (std::vector<int>{3, 1, 1, 1, 1, 1, 1, 1}));
  ExpectInStep();
  // All of them into 3 groups through the grouping dialog: 3, 3 and 4.
  rows = RowsOf(f, TCircuitNodeKind::ckString);
  Click(f, rows[0]);
  Click(f, rows.back(), Qt::ShiftModifier);
  bool typed = false;
  QTimer::singleShot(0, &f, [&typed] {
    auto* dlg = dynamic_cast<TCircuitNodeGroupingForm*>(QApplication::activeModalWidget());
    if (dlg == nullptr || !QTest::qWaitFor([dlg] { return dlg->FormReady(); }, 5000)) return;
    Type(dlg->findChild<QLineEdit*>(QStringLiteral("NGroupsEdit")), QStringLiteral("3"));
    typed = dlg->findChild<QLabel*>(QStringLiteral("NElem2Label"))->text() == QStringLiteral("4");
    Press(*dlg, QStringLiteral("OKBtn"));
  });
  ASSERT_NO_FATAL_FAILURE(Menu(f, rows[0], f.GroupCustomAction()));
  EXPECT_TRUE(typed);
  EXPECT_EQ(StringCounts(f), (std::vector<int>{3, 3, 4}));
  ExpectInStep();
  // Cancel in the grouping dialog leaves the circuit alone.
  rows = RowsOf(f, TCircuitNodeKind::ckString);
  Click(f, rows[0]);
  Click(f, rows[1], Qt::ControlModifier);
  QTimer::singleShot(0, &f, [] {
    auto* dlg = dynamic_cast<TCircuitNodeGroupingForm*>(QApplication::activeModalWidget());
    if (dlg == nullptr || !QTest::qWaitFor([dlg] { return dlg->FormReady(); }, 5000)) return;
    Type(dlg->findChild<QLineEdit*>(QStringLiteral("NGroupsEdit")), QStringLiteral("6"));
    Press(*dlg, QStringLiteral("CancelBtn"));
  });
  ASSERT_NO_FATAL_FAILURE(Menu(f, rows[0], f.GroupCustomAction()));
  EXPECT_EQ(StringCounts(f), (std::vector<int>{3, 3, 4}));
}

TEST_F(CircuitFormTest, GroupingDialogSplitsByGroupsOrBySize) {
  TElementGrouping g(10, 1);
  TCircuitNodeGroupingForm dlg(nullptr);
  bool secondShown = false, secondHidden = true;
  QString groupsAfterSize;
  QTimer::singleShot(0, &dlg, [&] {
    if (!QTest::qWaitFor([&dlg] { return dlg.FormReady(); }, 5000)) return;
    Type(dlg.findChild<QLineEdit*>(QStringLiteral("NGroupsEdit")), QStringLiteral("3"));
    secondShown = dlg.SecondLineShown();
    Type(dlg.findChild<QLineEdit*>(QStringLiteral("NElemPerGroupEdit")), QStringLiteral("5"));
    groupsAfterSize = dlg.findChild<QLineEdit*>(QStringLiteral("NGroupsEdit"))->text();
    secondHidden = !dlg.SecondLineShown();
    Press(dlg, QStringLiteral("OKBtn"));
  });
  EXPECT_EQ(dlg.Execute(g), mrOk);
  EXPECT_TRUE(secondShown);
  EXPECT_TRUE(secondHidden);
  EXPECT_EQ(groupsAfterSize, QStringLiteral("2"));
  EXPECT_EQ(g.GetNGroups(), 2);
  EXPECT_EQ(g.GetNElem1(), 5);
}

TEST_F(CircuitFormTest, OneWindowForItsOpeners) {
  TSystemCircuitForm& f = Open(4);
  // The MPPT sharing dialog's diagram button shows the same window, on its builder while it is open.
  TCircuitBuilder second(Array);
  {
    TInvMPPTAdjustForm dlg(Window.get(), *Variant, 1, &second);
    dlg.show();
    ASSERT_TRUE(QTest::qWaitFor([&dlg] { return dlg.FormReady(); }, 5000));
    auto* btn = dlg.findChild<QPushButton*>(QStringLiteral("CircuitBtn"));
    ASSERT_NE(btn, nullptr);
    ASSERT_TRUE(btn->isEnabled());
    Press(btn);
    EXPECT_EQ(TSystemCircuitForm::Instance(), &f);
    EXPECT_EQ(f.Builder(), &second);
    EXPECT_TRUE(f.isVisible());
    // It stands over the dialog, so that a modal dialog does not block it.
    ASSERT_NE(f.windowHandle(), nullptr);
    EXPECT_EQ(f.windowHandle()->transientParent(), dlg.windowHandle());
    // Its Cancel gives the variant back whole: the rows are those of the circuit given back.
    dlg.reject();
    ASSERT_EQ(f.Tree()->topLevelItemCount(), 1);
    EXPECT_EQ(TSystemCircuitForm::RowNode(f.Tree()->topLevelItem(0)), second.GetBaseNode());
  }
  // The dialog gone, the window is the dashboard's again.
  EXPECT_EQ(TSystemCircuitForm::Instance(), &f);
  EXPECT_EQ(f.Builder(), Builder.get());
  ASSERT_EQ(f.Tree()->topLevelItemCount(), 1);
  EXPECT_EQ(TSystemCircuitForm::RowNode(f.Tree()->topLevelItem(0)), Builder->GetBaseNode());
  f.Tree()->viewport()->repaint();
  // Closing hides it; the dashboard's next request shows it again, updated.
  f.close();
  EXPECT_FALSE(f.isVisible());
  EXPECT_EQ(TSystemCircuitForm::ShowCircuit(Window->ProjectForm(), *Builder), &f);
  EXPECT_TRUE(f.isVisible());
  // The last opener gone, the window goes with it.
  TSystemCircuitForm::ReleaseCircuit(Window->ProjectForm());
  EXPECT_EQ(TSystemCircuitForm::Instance(), nullptr);
}

// Made usable again only over one of its openers or itself (its dimming then removed): over another window it
// stays as it is.
TEST_F(CircuitFormTest, ReEnableActsOnlyOverItsOpenersOrItself) {
  TSystemCircuitForm& f = Open(4);
  QWidget other;
  other.show();
  other.activateWindow();
  QTRY_COMPARE(QApplication::activeWindow(), &other);
  f.setEnabled(false);
  f.ReEnable(false);
  EXPECT_FALSE(f.isEnabled());
  f.activateWindow();
  QTRY_COMPARE(QApplication::activeWindow(), &f);
  f.setGraphicsEffect(new QGraphicsOpacityEffect(&f));
  f.ReEnable(false);
  EXPECT_TRUE(f.isEnabled());
  EXPECT_EQ(f.graphicsEffect(), nullptr);
}

TEST_F(CircuitFormTest, SharingDialogAloneMakesAndFreesTheWindow) {
  Builder = std::make_unique<TCircuitBuilder>(Array);
  {
    TInvMPPTAdjustForm dlg(Window.get(), *Variant, 1, Builder.get());
    dlg.show();
    ASSERT_TRUE(QTest::qWaitFor([&dlg] { return dlg.FormReady(); }, 5000));
    Press(dlg.findChild<QPushButton*>(QStringLiteral("CircuitBtn")));
    ASSERT_NE(TSystemCircuitForm::Instance(), nullptr);
    EXPECT_EQ(TSystemCircuitForm::Instance()->Builder(), Builder.get());
    dlg.reject();
  }
  EXPECT_EQ(TSystemCircuitForm::Instance(), nullptr);
}

// A diagram window open before the sharing dialog stays open and usable over it, and stays after it.
TEST_F(CircuitFormTest, SharingDialogLeavesADiagramOpenBeforeItUsable) {
  TSystemCircuitForm& f = Open(4);
  {
    TInvMPPTAdjustForm dlg(Window.get(), *Variant, 1, Builder.get());
    EXPECT_TRUE(dlg.CircuitWasOpen());
    dlg.show();
    ASSERT_TRUE(QTest::qWaitFor([&dlg] { return dlg.FormReady(); }, 5000));
    ASSERT_NE(f.windowHandle(), nullptr);
    QTRY_COMPARE(f.windowHandle()->transientParent(), dlg.windowHandle());
    EXPECT_TRUE(f.isEnabled());
    EXPECT_TRUE(f.isVisible());
    dlg.reject();
  }
  EXPECT_EQ(TSystemCircuitForm::Instance(), &f);
  EXPECT_TRUE(f.isVisible());
  EXPECT_EQ(f.Builder(), Builder.get());
}

// A circuit that cannot be drawn (an unbalanced inverter's main input without its secondary sub-array) keeps the
// sharing dialog's diagram button disabled, its hint telling why.
TEST_F(CircuitFormTest, SharingDialogKeepsTheDiagramOfAFaultyCircuitShut) {
  TSubArray& s = *Array->SubArray(1);
  ASSERT_TRUE(s.Inverter);
  s.Inverter->SetUnbalanced(true);
  s.SetCalculBit(sa_bits::kMainInput, true);
  Builder = std::make_unique<TCircuitBuilder>(Array);
  TInvMPPTAdjustForm dlg(Window.get(), *Variant, 1, Builder.get());
  dlg.show();
  ASSERT_TRUE(QTest::qWaitFor([&dlg] { return dlg.FormReady(); }, 5000));
  auto* btn = dlg.findChild<QPushButton*>(QStringLiteral("CircuitBtn"));
  ASSERT_NE(btn, nullptr);
  EXPECT_FALSE(btn->isEnabled());
  EXPECT_FALSE(btn->toolTip().isEmpty());
  dlg.reject();
  EXPECT_EQ(TSystemCircuitForm::Instance(), nullptr);
}

TEST_F(CircuitFormTest, UpdatesFollowTheSystem) {
  TSystemCircuitForm& f = Open(4);
  Click(f, RowsOf(f, TCircuitNodeKind::ckString)[0]);
  const TCircuitNode* selected = f.CurrentNode();
  ASSERT_NE(selected, nullptr);
  // Values changed only: the selection stays.
  f.CircuitUpdated(false, true);
  EXPECT_EQ(f.CurrentNode(), selected);
  // The system changes: the opener updates its builder and tells the window; the tree is built again.
  Array->SubArray(1)->NStringCh = 6;
  TErrorList e;
  Builder->UpdateCircuit(e);
  TSystemCircuitForm::CircuitChanged(e);
  EXPECT_EQ(StringCounts(f), (std::vector<int>{6}));
  if (e.HasErrorCode(eiCRC_CircuitStructureChanged)) {
    EXPECT_EQ(f.CurrentNode(), nullptr);
  }
  // A circuit that no longer matches its sub-array: the warning says which.
  Array->SubArray(1)->NStringCh = 7;
  TErrorList none;
  TSystemCircuitForm::CircuitChanged(none);
  f.CircuitUpdated(false, false);
  EXPECT_TRUE(f.WarningLabel()->text().contains(QStringLiteral("Wrong count for Strings")))
      << f.WarningLabel()->text().toStdString();
}

TEST_F(CircuitFormTest, ViewPagePaperZoomPrintAndCopy) {
  TSystemCircuitForm& f = Open(4);
  QTabBar* tabs = f.Pages()->tabBar();
  QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
  ASSERT_EQ(f.Pages()->currentIndex(), 1);
  ASSERT_NE(f.DiagramView()->Diagram(), nullptr);
  EXPECT_TRUE(f.findChild<QWidget*>(QStringLiteral("CameraXPosScrollBar"))->isVisible());
  {
    // The view's title block: the variant's project and variant, the places of the author and of the logo named.
    const TCircuitTitleBlock& tb = f.DiagramView()->Diagram()->TitleBlock;
    std::string ext = std::filesystem::path(Variant->NomF).extension().string().substr(1);
    for (char& c : ext) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    EXPECT_EQ(tb.Variant, ext + " : " + Variant->Comment);
    EXPECT_FALSE(tb.Project.empty());
    EXPECT_EQ(tb.Date.size(), 8u);
    EXPECT_EQ(tb.Author, T("Author", toCapital));
    EXPECT_EQ(tb.LogoPlaceholder, T("ClientLogo", toCapital));
    // A string node of several strings says how many under its name, the word in capitals as a caption.
    int grouped = 0;
    for (const auto& n : f.DiagramView()->Diagram()->Nodes())
      if (n.Node->Kind() == TCircuitNodeKind::ckString && n.Node->NElements > 1) {
        ++grouped;
        const std::string count = "\n" + std::to_string(n.Node->NElements) + " " + T("Strings", toCapital);
        EXPECT_TRUE(n.MainLabel.ends_with(count)) << n.MainLabel;
      }
    EXPECT_GT(grouped, 0);
  }
  // Turning the paper twice: landscape, then portrait again, in the circuit (the variant's).
  auto* rotate = f.findChild<QAction*>(QStringLiteral("RotatePaperAction"));
  const tPaperOrient first = Builder->Circuit()->PaperOrient;
  rotate->trigger();
  EXPECT_NE(Builder->Circuit()->PaperOrient, first);
  EXPECT_GT(f.DiagramView()->Diagram()->SheetWidth(), f.DiagramView()->Diagram()->SheetHeight());
  rotate->trigger();
  EXPECT_EQ(Builder->Circuit()->PaperOrient, first);
  // The buttons and the legend box write the circuit's paper as the user clicks them.
  Press(f.findChild<QRadioButton*>(QStringLiteral("OrientLandscapeRadioB")));
  EXPECT_EQ(Builder->Circuit()->PaperOrient, poLandscape);
  Press(f.findChild<QRadioButton*>(QStringLiteral("OrientPortraitRadioB")));
  EXPECT_EQ(Builder->Circuit()->PaperOrient, poPortrait);
  const bool legend = Builder->Circuit()->ShowLegend;
  Press(f.findChild<QCheckBox*>(QStringLiteral("ShowLegendCheckB")));
  EXPECT_EQ(Builder->Circuit()->ShowLegend, !legend);
  Press(f.findChild<QCheckBox*>(QStringLiteral("ShowLegendCheckB")));
  EXPECT_EQ(Builder->Circuit()->ShowLegend, legend);
  // Dragging the sheet shows the program's move cursor.
  QTest::mousePress(f.DiagramView(), Qt::LeftButton, {}, QPoint(20, 20));
  EXPECT_EQ(f.DiagramView()->cursor().shape(), ScreenCursor(crMove).shape());
  QTest::mouseRelease(f.DiagramView(), Qt::LeftButton, {}, QPoint(20, 20));
  // The symbols and the centring are the program's for its run: chosen here, then put back.
  Choose(f.findChild<QComboBox*>(QStringLiteral("InverterSymbolComboB")), 1);
  Choose(f.findChild<QComboBox*>(QStringLiteral("IPSymbolComboB")), 0);
  EXPECT_EQ(CircuitDiagramDisplay().InverterSymbol, isStandard);
  EXPECT_EQ(CircuitDiagramDisplay().IPSymbol, ipsArrow);
  Press(f.findChild<QCheckBox*>(QStringLiteral("CenterChildrenCheckB")));
  EXPECT_TRUE(CircuitDiagramDisplay().CenterChildren);
  // The layout's boxes, a developer's option the user does not see, are drawn around the nodes of the diagram.
  auto boxes = [&f] {
    size_t n = 0;
    for (const auto& node : f.DiagramView()->Diagram()->Nodes()) n += node.DebugBoxes.size();
    return n;
  };
  EXPECT_EQ(boxes(), 0u);
  auto* layoutBoxes = f.findChild<QCheckBox*>(QStringLiteral("ShowBoundingBoxesCheckB"));
  EXPECT_FALSE(layoutBoxes->isVisible());
  EXPECT_FALSE(f.findChild<QGroupBox*>(QStringLiteral("DebugGroupB"))->isVisible());
  layoutBoxes->click();
  EXPECT_TRUE(CircuitDiagramDisplay().ShowBoundingBoxes);
  EXPECT_GT(boxes(), 0u);
  CircuitDiagramDisplay() = TDiagramDisplay{};
  // A3 from the tool bar.
  f.findChild<QAction*>(QStringLiteral("PaperA3Action"))->trigger();
  EXPECT_EQ(Builder->Circuit()->PaperFormat, pfA3);
  // The zoom stops at its limits.
  auto* in = f.findChild<QAction*>(QStringLiteral("ZoomInAction"));
  auto* out = f.findChild<QAction*>(QStringLiteral("ZoomOutAction"));
  for (int i = 0; i < 60 && in->isEnabled(); ++i) in->trigger();
  EXPECT_EQ(f.DiagramView()->Zoom(), 100);
  EXPECT_FALSE(in->isEnabled());
  for (int i = 0; i < 60 && out->isEnabled(); ++i) out->trigger();
  EXPECT_EQ(f.DiagramView()->Zoom(), 10);
  EXPECT_FALSE(out->isEnabled());
  // Printed through the preview: one page of the chosen paper, the user's logo in the title block.
  const QString logoFile = QDir::temp().filePath(QStringLiteral("circuit_form_logo_%1.png").arg(getpid()));
  QImage logoImage(40, 20, QImage::Format_RGB32);
  logoImage.fill(Qt::red);
  ASSERT_TRUE(logoImage.save(logoFile));
  TClient userBefore;
  GetUserContact(InitVar.get(), userBefore);
  TClient user;
  user.CopyInst(userBefore);
  user.Logo = logoFile.toStdString();
  SetUserContact(*InitVar, user);
  size_t images = 0;
  int pages = 0;
  bool placeholderPrinted = true, diagramOption = false;
  std::string titleLeft = "not printed", outline;
  f.RunPreview = [&](TPrint& aPrint) {
    for (const TPrtObjOpt& o : aPrint.Options().Entries())
      diagramOption = diagramOption || (o.ObjId >= 0 && o.PrintOption == TPrintOption::proVCCircuitDiagram);
    aPrint.Generate();
    pages = aPrint.PageCount();
    placeholderPrinted = pages > 0 && aPrint.Page(1).FindText(T("ClientLogo", toCapital)) != nullptr;
    if (pages > 0) images = aPrint.Page(1).OfKind(TRecordedKind::rkImage).size();
    titleLeft = aPrint.GeneralTitle;
    if (!aPrint.Outlines().empty()) outline = aPrint.Outlines().front().Title;
  };
  f.findChild<QAction*>(QStringLiteral("PrintAction"))->trigger();
  EXPECT_EQ(pages, 1);
  EXPECT_FALSE(placeholderPrinted);  // printing leaves the logo's cell to the logo
  EXPECT_EQ(images, 2u);  // the user's logo in its cell, the program's small logo at the page's top left
  SetUserContact(*InitVar, userBefore);
  QFile::remove(logoFile);
  // The diagram is the object's one section; its page is titled by it, and the title is not left for later pages.
  EXPECT_TRUE(diagramOption);
  EXPECT_EQ(outline, T("SingleLineDiagram", toCapital));
  EXPECT_EQ(titleLeft, "");
  // A preview that fails says why, in a box, and the window stays.
  TMessageHook hook;
  f.RunPreview = [](TPrint&) { throw std::runtime_error("no room left"); };
  f.findChild<QAction*>(QStringLiteral("PrintAction"))->trigger();
  ASSERT_EQ(hook.Count(), 1);
  EXPECT_EQ(hook.LastText(), QStringLiteral("PrintPreviewForm: no room left"));
  EXPECT_TRUE(f.isVisible());
  // Copied as the report's page, header and all, at 96 pixels per inch: A3 portrait is 297 x 420 mm.
  QApplication::clipboard()->clear();
  f.findChild<QAction*>(QStringLiteral("CopyToClipboardAction"))->trigger();
  const QImage copied = QApplication::clipboard()->image();
  EXPECT_EQ(copied.width(), std::lround(297 / 25.4 * 96));
  EXPECT_NEAR(copied.height(), 420 / 25.4 * 96, 1);
}

TEST_F(CircuitFormTest, ViewRefusedForADiagramTooLargeForItsPaper) {
  TSystemCircuitForm& f = Open(400);
  QTreeWidgetItem* row = RowsOf(f, TCircuitNodeKind::ckString)[0];
  Click(f, row);
  ASSERT_NO_FATAL_FAILURE(Menu(f, row, f.UngroupAction()));
  ASSERT_EQ(StringCounts(f).size(), 400u);
  TMessageHook hook;
  QTabBar* tabs = f.Pages()->tabBar();
  QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
  EXPECT_EQ(f.Pages()->currentIndex(), 0);
  ASSERT_EQ(hook.Count(), 1);
  EXPECT_EQ(hook.Messages()[0].Type, mtWarning);
  EXPECT_EQ(hook.LastText(), UiText("DiagramPrintImpossible", toCapital));
}

TEST(SystemSchemaForm, ShowsAPictureFromItsFolderOrSaysWhy) {
  tarvik_testing::EnsureUiApp();
  const QString folder = tarvik_testing::UiTestFolder(QStringLiteral("schema"));
  QImage picture(120, 80, QImage::Format_RGB32);
  picture.fill(Qt::blue);
  const QString good = QDir(folder).filePath(QStringLiteral("sketch.png"));
  ASSERT_TRUE(picture.save(good));
  const QString bad = QDir(folder).filePath(QStringLiteral("broken.png"));
  {
    QFile f(bad);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("not a picture");
  }
  TMessageHook hook;
  TSystemSchemaForm form(nullptr);
  EXPECT_TRUE(form.LoadPicture(good));
  EXPECT_EQ(form.Image()->pixmap().size(), QSize(120, 80));
  EXPECT_FALSE(form.LoadPicture(QDir(folder).filePath(QStringLiteral("missing.png"))));
  EXPECT_EQ(hook.Count(), 0);  // a missing picture leaves the window empty, silently
  EXPECT_TRUE(form.Image()->pixmap().isNull());
  EXPECT_FALSE(form.LoadPicture(bad));
  ASSERT_EQ(hook.Count(), 1);
  EXPECT_TRUE(hook.LastText().startsWith(bad)) << hook.Texts();
  // A bare name is looked up in the program's images folder, where the DC-grid system's schema is.
  EXPECT_TRUE(form.LoadPicture(QStringLiteral("SysResDC.BMP")));
  EXPECT_EQ(form.Image()->pixmap().size(), QSize(400, 200));
  EXPECT_TRUE(TSystemSchemaForm::SchemaPicturePath(QStringLiteral("SysResDC.BMP"))
                  .endsWith(QStringLiteral("Images/SysResDC.BMP")));
  EXPECT_EQ(TSystemSchemaForm::SchemaPicturePath(good), good);
  // It opens over its parent and closes.
  QTimer::singleShot(0, &form, [&form] {
    if (QTest::qWaitFor([&form] { return form.FormReady(); }, 5000)) Press(form, QStringLiteral("CloseBtn"));
  });
  EXPECT_NE(form.Execute(good), mrNone);
}

}  // namespace
}  // namespace tarvik::ui
