// The MPPT power sharing dialog over a copy of the demo project whose array is rearranged into sub-arrays that
// share 50 kW inverters of 4 MPPT inputs: drops between the two trees move sub-arrays and renumber the
// configurations, typed cells set the input powers, an over-shared configuration keeps OK from closing, and
// Cancel gives back the variant as it was, byte for byte in its file.
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QSlider>
#include <QToolButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <QContextMenuEvent>
#include <QTimer>

#include <gtest/gtest.h>

#include "base/objects/commercial.h"
#include "components/converters/grid_inverter.h"
#include "plot/array/mixed_inv_distrib_plot.h"
#include "project/array/main_array.h"
#include "project/array/sub_array.h"
#include "project/losses/power_sharing.h"
#include "project/circuit/circuit_builder.h"
#include "project/orientation/coll_plane.h"
#include "project/variant/vcalcul.h"
#include "ui/components/common/model_image.h"
#include "ui/components/powersharing/inv_mppt_adjust_form.h"
#include "ui/components/powersharing/sharing_tree_controller.h"
#include "ui/components/powersharing/sharing_tree_model.h"
#include "ui/framework/filter_tree.h"
#include "ui/project/project_form.h"
#include "ui/session/project_session.h"
#include "ui/shell/main_window.h"
#include "util/core/runtime_env.h"
#include "ui_test_app.h"

namespace tarvik::ui {
namespace {

// Sub-arrays of the arrangement, by their number in the array: 1..5 share the 50 kW type "A" (12 inputs, three
// inverters), 6 and 7 the same inverter under another file (type "B", one inverter).
constexpr int kPsA = 1, kPsB = 2, kPsC = 3, kPsD = 4, kPsE = 5, kPsG = 6, kPsH = 7;

std::string PsFileBytes(const std::string& aPath) {
  std::ifstream in(aPath, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class PowerSharingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tarvik_testing::EnsureUiApp();
    Projects = tarvik_testing::CopyDemoTree(QStringLiteral("sharing_demo"));
    Window = std::make_unique<TMainWindow>(tarvik_testing::UiTestFolder(QStringLiteral("sharing_admin")));
    Window->ProjectForm()->Tell = [](const QString&) {};
    ASSERT_TRUE(Window->OpenProject(QDir(Projects).filePath(QStringLiteral("Greensboro_Demo.PRJ"))));
    Variant = Window->Session().Variant();
    ASSERT_NE(Variant, nullptr);
    Arrange();
  }
  void TearDown() override {
    if (Dlg && Dlg->isVisible()) Dlg->reject();
    Dlg.reset();
  }

  // The demo's roof sub-array copied into seven, each with its count of MPPT inputs on the 4-input inverter:
  // configuration 1 = A (3) + B (1), 2 = E (4), 3 = C (3) + D (1); type B: G (2) + H (2) in none.
  void Arrange() {
    TMainArray& a = *Variant->GetMainArray();
    ASSERT_EQ(a.NSubArrays(), 1);
    TGridInverter inv;
    ASSERT_EQ(inv.ReadObjet(RuntimeEnv().DataROPath + "Demo/Inverters/Generic_Grid_50kW.OND"), 0);
    ASSERT_EQ(inv.NbMPPT, 4);
    inv.SetMultiMPPT(true);  // the sample file does not say its inputs work apart
    const TSubArray& roof = *a.SubArray(1);
    struct Row { const char* Name; int Inputs; int Config; bool TypeB; };
    const Row rows[] = {{"A", 3, 0, false}, {"B", 1, 0, false}, {"C", 3, 2, false}, {"D", 1, 2, false},
                        {"E", 4, 1, false}, {"G", 2, -1, true}, {"H", 2, -1, true}};
    std::vector<std::unique_ptr<TSubArray>> made;
    for (const Row& r : rows) {
      auto sa = std::make_unique<TSubArray>(&a);
      sa->CopyInst(roof);
      sa->SubArrayID = 0;
      sa->Comment = r.Name;
      sa->Inverter = std::make_unique<TGridInverter>();
      sa->Inverter->CopyInst(inv);
      if (r.TypeB) sa->Inverter->Commercial->Model += " B";
      sa->NomFInverter = r.TypeB ? "Grid_B.OND" : "Generic_Grid_50kW.OND";
      sa->SetMultiMPPT(true);
      sa->NInvMPPT = r.Inputs;
      sa->NStringCh = r.Inputs;
      made.push_back(std::move(sa));
    }
    for (auto& sa : made) a.AddSubArray(std::move(sa));
    a.DeleteSubArray(1);  // the roof goes last: an array never stands without a sub-array
    ASSERT_EQ(a.NSubArrays(), 7);
    for (int i = 0; i < 7; ++i) {
      TSubArray* sa = a.SubArray(i + 1);
      sa->SetPNomAC_InMPPT_Default();
      sa->SetPNomSharingConfigId(rows[i].Config);
      sa->SetPNomSharing(rows[i].Config >= 0);
    }
    ASSERT_TRUE(a.SubArray(kPsA)->AllowsPNomSharing(true));
    ASSERT_DOUBLE_EQ(a.SubArray(kPsA)->PNomAC_InMPPT, 12.5);  // 50 kW over 4 inputs
    // A new array keeps the ratios equal by itself; the powers are typed here.
    a.SetAutoEqualPnom(false);
  }

  void Open(int aNoSubArray = kPsA) {
    Dlg = std::make_unique<TInvMPPTAdjustForm>(Window.get(), *Variant, aNoSubArray, nullptr);
    tarvik_testing::ReadBackAfterTyping(*Dlg);
    ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(*Dlg));
  }

  TSubArray* Sub(int aNo) const { return Variant->GetMainArray()->SubArray(aNo); }
  int Id(int aNo) const { return Sub(aNo)->PNomSharingConfigId(); }
  TSharingTreeModel& Configs() const { return Dlg->SharingGroupModel(); }
  TSharingTreeModel& List() const { return Dlg->SubArrayModel(); }
  int TypeA() const { return Dlg->Controller().TypeOf(kPsA); }
  int TypeB() const { return Dlg->Controller().TypeOf(kPsG); }

  QModelIndex ConfigNode(int aType, int aNo) const {
    return Configs().FindNode(tSharingNodeType::tntSharingGroup, aType, aNo, 0);
  }
  QModelIndex InverterNode(TSharingTreeModel& aModel, int aType) const {
    return aModel.FindNode(tSharingNodeType::tntInverter, aType, 0, 0);
  }
  QModelIndex SubNode(TSharingTreeModel& aModel, int aNo) const {
    const int t = Dlg->Controller().TypeOf(aNo);
    return aModel.FindNode(tSharingNodeType::tntSubArray, t, Dlg->Controller().ConfigOf(aNo), aNo);
  }
  // The configuration names under a type, in tree order, with their members.
  std::vector<std::string> Shape(int aType) const {
    std::vector<std::string> r;
    const QModelIndex inv = InverterNode(Configs(), aType);
    for (int c = 0; c < Configs().rowCount(inv); ++c) {
      const QModelIndex cfg = Configs().index(c, 0, inv);
      std::string s = cfg.data().toString().toStdString() + ":";
      for (int k = 0; k < Configs().rowCount(cfg); ++k) s += Configs().index(k, 0, cfg).data().toString().toStdString();
      r.push_back(s);
    }
    return r;
  }
  // Drags the sub-arrays' rows of aFrom and drops them on aTarget of aTo, through the models as a view does.
  bool Drop(TSharingTreeModel& aFrom, const std::vector<int>& aSubs, TSharingTreeModel& aTo, const QModelIndex& aTarget) {
    QModelIndexList rows;
    for (int s : aSubs) rows.push_back(SubNode(aFrom, s));
    std::unique_ptr<QMimeData> mime(aFrom.mimeData(rows));
    const bool can = aTo.canDropMimeData(mime.get(), Qt::CopyAction, -1, 0, aTarget);
    const bool did = aTo.dropMimeData(mime.get(), Qt::CopyAction, -1, 0, aTarget);
    EXPECT_EQ(can, did);
    return did;
  }

  QString Projects;
  std::unique_ptr<TMainWindow> Window;
  TVCalcul* Variant = nullptr;
  std::unique_ptr<TInvMPPTAdjustForm> Dlg;
  tarvik_testing::TMessageHook Told;  // the boxes the dialog shows
};

TEST_F(PowerSharingTest, OpensOnThePowerSharingPageWithTheArraysConfigurations) {
  Variant->GetMainArray()->SetPNomSharing(true);
  for (int i = 1; i <= 5; ++i) Sub(i)->SetPNomSharingConfigId(i == kPsE ? 1 : i <= kPsB ? 0 : 2);
  ASSERT_NO_FATAL_FAILURE(Open());
  EXPECT_EQ(Dlg->PageControl()->currentWidget(), Dlg->PNomSharingTab());
  EXPECT_FALSE(Dlg->PageControl()->isTabVisible(Dlg->PageControl()->indexOf(Dlg->SuppressSecInputTab())));
  // 12 inputs of 4-input inverters: three inverters, so three configurations at most.
  const TSharingInverterType& a = Dlg->Controller().Types()[static_cast<size_t>(TypeA())];
  EXPECT_EQ(a.NConfig, 3);
  EXPECT_EQ(Shape(TypeA()), (std::vector<std::string>{"Configuration 1:AB", "Configuration 2:E", "Configuration 3:CD"}));
  // 4 inputs of the first configuration are one inverter; the list shows the assigned sub-arrays disabled.
  EXPECT_EQ(InverterNode(Configs(), TypeA()).siblingAtColumn(1).data().toString(), QStringLiteral("4 MPPT/inv."));
  EXPECT_EQ(ConfigNode(TypeA(), 1).siblingAtColumn(1).data().toString(), QStringLiteral("4 (1 Inv.)"));
  EXPECT_FALSE(List().itemFromIndex(SubNode(List(), kPsA))->isEnabled());
  EXPECT_TRUE(List().itemFromIndex(SubNode(List(), kPsG))->isEnabled());
  EXPECT_EQ(Dlg->WarningLabel()->text().isEmpty(), false);
  // Both help buttons open the page on power sharing.
  for (const char* name : {"GenPowerSharingHelpBtn", "PowerSharingHelpBtn"}) {
    auto* b = Dlg->findChild<QToolButton*>(QLatin1String(name));
    ASSERT_NE(b, nullptr) << name;
    ASSERT_TRUE(b->isVisible() && b->isEnabled()) << name;
    QString told;
    Dlg->TellHelp = [&told](const QString& aText) { told = aText; };
    QTest::mouseClick(b, Qt::LeftButton);
    EXPECT_TRUE(told.contains(QStringLiteral("673.html"))) << name << ": " << told.toStdString();
  }
  Dlg->TellHelp = {};
}

// Each case starts from configuration 1 = A + B, 2 = E, 3 = C + D.
TEST_F(PowerSharingTest, DropsMoveSubArraysAndRenumberTheConfigurations) {
  struct Case {
    const char* Name;
    std::vector<int> Subs;
    bool FromList;        // dragged from the list (else from the configuration tree)
    int TargetConfig;     // 0: the inverter node; -1: back onto the list
    bool TypeBTarget;
    bool Moves;
    std::vector<int> IdsAtoE;  // configuration ids of A, B, C, D, E afterwards
    std::vector<std::string> Shape;
  };
  const std::vector<std::string> start = {"Configuration 1:AB", "Configuration 2:E", "Configuration 3:CD"};
  const std::vector<Case> cases = {
      // The last sub-array of configuration 2 back on the list: 2 goes, 3 becomes 2 and its ids 1.
      {"E to list", {kPsE}, false, -1, false, true, {0, 0, 1, 1, -1}, {"Configuration 1:AB", "Configuration 2:CD"}},
      // One of two back on the list: the configuration stays with the other.
      {"B to list", {kPsB}, false, -1, false, true, {0, -1, 2, 2, 1},
       {"Configuration 1:A", "Configuration 2:E", "Configuration 3:CD"}},
      // E onto configuration 1: configuration 2 empties and goes.
      {"E to 1", {kPsE}, false, 1, false, true, {0, 0, 1, 1, 0}, {"Configuration 1:ABE", "Configuration 2:CD"}},
      // Two at once from configuration 3 to 1: 3 goes.
      {"C D to 1", {kPsC, kPsD}, false, 1, false, true, {0, 0, 0, 0, 1}, {"Configuration 1:ABCD", "Configuration 2:E"}},
      // Onto its own configuration, onto a full inverter, onto another type: refused, nothing moves.
      {"A to 1", {kPsA}, false, 1, false, false, {0, 0, 2, 2, 1}, start},
      {"A to full inverter", {kPsA}, false, 0, false, false, {0, 0, 2, 2, 1}, start},
      {"A to type B", {kPsA}, false, 0, true, false, {0, 0, 2, 2, 1}, start},
      // A list row already in a configuration cannot come again (its row is disabled and carries no drag).
      {"A from list", {kPsA}, true, 2, false, false, {0, 0, 2, 2, 1}, start},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    if (Dlg) Dlg->reject();
    Dlg.reset();
    for (int i = 1; i <= 5; ++i) Sub(i)->SetPNomSharingConfigId(i == kPsE ? 1 : i <= kPsB ? 0 : 2);
    ASSERT_NO_FATAL_FAILURE(Open());
    ASSERT_EQ(Shape(TypeA()), start);
    TSharingTreeModel& from = c.FromList ? List() : Configs();
    const int type = c.TypeBTarget ? TypeB() : TypeA();
    const QModelIndex target = c.TargetConfig < 0  ? InverterNode(List(), type)
                               : c.TargetConfig == 0 ? InverterNode(Configs(), type)
                                                     : ConfigNode(type, c.TargetConfig);
    ASSERT_TRUE(target.isValid());
    EXPECT_EQ(Drop(from, c.Subs, c.TargetConfig < 0 ? List() : Configs(), target), c.Moves);
    EXPECT_EQ((std::vector<int>{Id(kPsA), Id(kPsB), Id(kPsC), Id(kPsD), Id(kPsE)}), c.IdsAtoE);
    EXPECT_EQ(Shape(TypeA()), c.Shape);
  }
}

TEST_F(PowerSharingTest, ASubArrayBackFromTheListMakesANewConfigurationOnTheInverter) {
  for (int i = 1; i <= 5; ++i) Sub(i)->SetPNomSharingConfigId(i == kPsE ? 1 : i <= kPsB ? 0 : 2);
  ASSERT_NO_FATAL_FAILURE(Open());
  ASSERT_TRUE(Drop(Configs(), {kPsE}, List(), InverterNode(List(), TypeA())));
  // E stands once in the list again, enabled.
  EXPECT_TRUE(List().itemFromIndex(SubNode(List(), kPsE))->isEnabled());
  EXPECT_EQ(List().rowCount(InverterNode(List(), TypeA())), 5);
  // Dropped on the inverter node it opens configuration 3 (room for three).
  ASSERT_TRUE(Drop(List(), {kPsE}, Configs(), InverterNode(Configs(), TypeA())));
  EXPECT_EQ(Id(kPsE), 2);
  EXPECT_EQ(Shape(TypeA()), (std::vector<std::string>{"Configuration 1:AB", "Configuration 2:CD", "Configuration 3:E"}));
  // Type B has one inverter: G opens its configuration, then H cannot open a second one but joins the first.
  ASSERT_TRUE(Drop(List(), {kPsG}, Configs(), InverterNode(Configs(), TypeB())));
  EXPECT_FALSE(Drop(List(), {kPsH}, Configs(), InverterNode(Configs(), TypeB())));
  EXPECT_TRUE(Drop(List(), {kPsH}, Configs(), ConfigNode(TypeB(), 1)));
  EXPECT_EQ(Shape(TypeB()), (std::vector<std::string>{"Configuration 1:GH"}));
}

// The list gives its sub-arrays in the order of their identifiers, whatever their order in the array; a right
// click on a row not selected makes it the selection before the menu opens.
TEST_F(PowerSharingTest, TheListFollowsTheIdentifiersAndARightClickSelectsTheRowUnderIt) {
  for (int i = 1; i <= 7; ++i) Sub(i)->SubArrayID = 100 - i;
  ASSERT_NO_FATAL_FAILURE(Open());
  const QModelIndex inv = InverterNode(List(), TypeA());
  std::string order;
  for (int k = 0; k < List().rowCount(inv); ++k) order += List().index(k, 0, inv).data().toString().toStdString();
  EXPECT_EQ(order, "EDCBA");
  TMultiEditTreeView* tree = Dlg->SharingGroupTree();
  tree->expandAll();
  const QModelIndex cfg = ConfigNode(TypeA(), 1);
  tree->selectionModel()->setCurrentIndex(cfg, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  const QModelIndex e = SubNode(Configs(), kPsE);
  ASSERT_TRUE(e.isValid());
  ASSERT_FALSE(tree->selectionModel()->isSelected(e));
  QTimer::singleShot(0, [] {
    if (QWidget* menu = QApplication::activePopupWidget()) menu->close();
  });
  const QPoint at = tree->visualRect(e).center();
  QContextMenuEvent click(QContextMenuEvent::Mouse, at, tree->viewport()->mapToGlobal(at));
  QApplication::sendEvent(tree->viewport(), &click);
  EXPECT_TRUE(tree->selectionModel()->isSelected(e));
  EXPECT_FALSE(tree->selectionModel()->isSelected(cfg));
}

// With the sharing off the trees are disabled and their inverter rows drawn in a paler blue; on, in blue.
TEST_F(PowerSharingTest, DisabledTreesDrawTheirBluePaler) {
  Variant->GetMainArray()->SetPNomSharing(false);
  ASSERT_NO_FATAL_FAILURE(Open());
  const auto blue = [this] { return Configs().itemFromIndex(InverterNode(Configs(), TypeA()))->foreground().color(); };
  EXPECT_NEAR(blue().lightnessF(), 200.0 / 240.0, 0.01);
  EXPECT_NEAR(blue().hslHueF(), QColor(0, 0, 255).hslHueF(), 0.01);
  auto* use = Dlg->findChild<QCheckBox*>(QStringLiteral("PowerSharingUseCheckB"));
  ASSERT_NE(use, nullptr);
  ASSERT_FALSE(use->isChecked());
  QTest::mouseClick(use, Qt::LeftButton);
  ASSERT_TRUE(Variant->GetMainArray()->UsesPNomSharing());
  EXPECT_EQ(blue(), QColor(0, 0, 255));
}

TEST_F(PowerSharingTest, AddedConfigurationsLeftEmptyGoAtOkAndTheNumbersCloseUp) {
  Variant->GetMainArray()->SetPNomSharing(true);
  for (int i = 1; i <= 5; ++i) Sub(i)->SetPNomSharingConfigId(i <= kPsB ? 0 : -1);
  for (int i = kPsC; i <= kPsE; ++i) Sub(i)->SetPNomSharing(true);
  ASSERT_NO_FATAL_FAILURE(Open());
  ASSERT_EQ(Shape(TypeA()), (std::vector<std::string>{"Configuration 1:AB"}));
  Dlg->SharingGroupTree()->selectionModel()->select(InverterNode(Configs(), TypeA()),
                                                     QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  ASSERT_TRUE(Dlg->AddAction()->isEnabled());
  Dlg->AddAction()->trigger();
  Dlg->SharingGroupTree()->selectionModel()->select(InverterNode(Configs(), TypeA()),
                                                     QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  Dlg->AddAction()->trigger();
  // Three inverters: a fourth configuration cannot be added.
  Dlg->SharingGroupTree()->selectionModel()->select(InverterNode(Configs(), TypeA()),
                                                     QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  EXPECT_FALSE(Dlg->AddAction()->isEnabled());
  ASSERT_TRUE(Drop(List(), {kPsE}, Configs(), ConfigNode(TypeA(), 3)));
  // The empty configuration 2 moved above: E's configuration becomes 2 and the empty one 3.
  Dlg->SharingGroupTree()->selectionModel()->select(ConfigNode(TypeA(), 2),
                                                     QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  ASSERT_TRUE(Dlg->MoveDownAction()->isEnabled());
  Dlg->MoveDownAction()->trigger();
  EXPECT_EQ(Shape(TypeA()), (std::vector<std::string>{"Configuration 1:AB", "Configuration 2:E", "Configuration 3:"}));
  EXPECT_EQ(Id(kPsE), 1);
  // Move configuration 2 up above 1, then OK: no gap and no empty configuration are left.
  Dlg->SharingGroupTree()->selectionModel()->select(ConfigNode(TypeA(), 2),
                                                     QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  Dlg->MoveUpAction()->trigger();
  EXPECT_EQ(Id(kPsE), 0);
  EXPECT_EQ(Id(kPsA), 1);
  // C and D share nothing yet: the check asks for every input in whole inverters only, which they are not part of.
  Dlg->accept();
  ASSERT_EQ(Told.Count(), 0) << Told.Texts();
  EXPECT_FALSE(Dlg->isVisible());
  EXPECT_EQ(Dlg->Controller().Types()[static_cast<size_t>(TypeA())].NSlots, 2);
  EXPECT_EQ((std::vector<int>{Id(kPsA), Id(kPsB), Id(kPsE)}), (std::vector<int>{1, 1, 0}));
}

TEST_F(PowerSharingTest, TypedCellsSetTheInputPower) {
  for (int i = 1; i <= 5; ++i) Sub(i)->SetPNomSharingConfigId(i == kPsE ? 1 : i <= kPsB ? 0 : 2);
  ASSERT_NO_FATAL_FAILURE(Open());
  struct Case {
    const char* Text;
    int Column;
    double Expected;  // kW; the starting 12.5 when nothing is read
  };
  const Case cases[] = {{"1,5", 2, 1.5},   {"1.5", 2, 1.5},  {"12 kW", 2, 12},   {"1.234.5", 2, 12.5},
                        {"", 2, 12.5},     {"abc", 2, 12.5}, {"30 %", 3, 15},    {"-", 2, 12.5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Text);
    Sub(kPsB)->PNomAC_InMPPT = 12.5;
    Dlg->Controller().SetCell(kPsB, c.Column, c.Text);
    EXPECT_NEAR(Sub(kPsB)->PNomAC_InMPPT, c.Expected, 1e-9);
  }
  // In place, by keys: F2 on the Pnom/MPPT cell of A, "1,5", Enter.
  Sub(kPsA)->PNomAC_InMPPT = 12.5;
  Dlg->RebuildTrees();
  TMultiEditTreeView* tree = Dlg->SharingGroupTree();
  const QModelIndex cell = SubNode(Configs(), kPsA).siblingAtColumn(2);
  tree->setFocus();
  tree->setCurrentIndex(cell);
  QTest::keyClick(tree, Qt::Key_F2);
  QLineEdit* editor = nullptr;
  QTRY_VERIFY((editor = tree->findChild<QLineEdit*>()) != nullptr && editor->isVisible());
  editor->selectAll();
  QTest::keyClicks(editor, QStringLiteral("1,5"));
  QTest::keyClick(editor, Qt::Key_Return);
  QTRY_COMPARE(Sub(kPsA)->PNomAC_InMPPT, 1.5);
  QTRY_COMPARE(SubNode(Configs(), kPsA).siblingAtColumn(2).data().toString(), QStringLiteral("1.500 kW"));
  // 1.5 kW of 50: 3 %, the sign placed as English places it.
  EXPECT_EQ(SubNode(Configs(), kPsA).siblingAtColumn(3).data().toString(), QStringLiteral("3.00%"));
  // With automatic equal Pnom on the cells take no edit.
  Dlg->AutoAction()->trigger();
  EXPECT_FALSE(Dlg->EqualizeAction()->isEnabled());
  EXPECT_FALSE(Dlg->Controller().SetCell(kPsA, 2, "7"));
  EXPECT_FALSE(Configs().itemFromIndex(SubNode(Configs(), kPsA).siblingAtColumn(2))->isEditable());
}

TEST_F(PowerSharingTest, AnOverSharedInverterKeepsOkFromClosingAndCancelGivesTheVariantBack) {
  Variant->GetMainArray()->SetPNomSharing(true);
  for (int i = 1; i <= 5; ++i) Sub(i)->SetPNomSharingConfigId(i == kPsE ? 1 : i <= kPsB ? 0 : 2);
  const std::string folder = tarvik_testing::UiTestFolder(QStringLiteral("sharing_files")).toStdString();
  ASSERT_TRUE(Variant->WriteObj("Before.VC0", folder).HasNoFatalError());
  const std::string before = PsFileBytes(folder + "/Before.VC0");
  ASSERT_FALSE(before.empty());
  ASSERT_NO_FATAL_FAILURE(Open());
  // A's three inputs at 14 kW and B's at 12.5: 54.5 kW on one 50 kW inverter.
  ASSERT_TRUE(Dlg->Controller().SetCell(kPsA, 2, "14"));
  ASSERT_TRUE(Drop(Configs(), {kPsE}, List(), InverterNode(List(), TypeA())));
  Dlg->accept();
  EXPECT_TRUE(Dlg->isVisible());
  ASSERT_EQ(Told.Count(), 1);
  EXPECT_FALSE(Told.LastText().isEmpty());
  EXPECT_EQ(Told.LastText(), Dlg->LastRefusal());
  Dlg->reject();
  EXPECT_FALSE(Dlg->isVisible());
  EXPECT_DOUBLE_EQ(Sub(kPsA)->PNomAC_InMPPT, 12.5);
  EXPECT_EQ(Id(kPsE), 1);
  // The dialog now works on the sub-arrays given back, not on those the copy freed.
  EXPECT_EQ(Dlg->Controller().SubArray(kPsA), Sub(kPsA));
  EXPECT_EQ(Dlg->SubArrayIN(), Sub(kPsA));
  EXPECT_TRUE(Dlg->Controller().Sharing().Verify().HasNoErrorOrWarning());
  ASSERT_TRUE(Variant->WriteObj("After.VC0", folder).HasNoFatalError());
  EXPECT_EQ(PsFileBytes(folder + "/After.VC0"), before);
}

TEST_F(PowerSharingTest, DeletingAnInverterFreesAllItsSubArrays) {
  for (int i = 1; i <= 5; ++i) Sub(i)->SetPNomSharingConfigId(i == kPsE ? 1 : i <= kPsB ? 0 : 2);
  ASSERT_NO_FATAL_FAILURE(Open());
  // One of a two-sub-array configuration: the configuration stays with the other.
  Dlg->SharingGroupTree()->selectionModel()->select(SubNode(Configs(), kPsD),
                                                     QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  Dlg->DeleteAction()->trigger();
  EXPECT_EQ(Shape(TypeA()), (std::vector<std::string>{"Configuration 1:AB", "Configuration 2:E", "Configuration 3:C"}));
  Dlg->SharingGroupTree()->selectionModel()->select(InverterNode(Configs(), TypeA()),
                                                     QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  Dlg->DeleteAction()->trigger();
  EXPECT_TRUE(Shape(TypeA()).empty());
  for (int i = kPsA; i <= kPsE; ++i) {
    EXPECT_EQ(Id(i), -1);
    EXPECT_TRUE(List().itemFromIndex(SubNode(List(), i))->isEnabled());
  }
}


// Two orientations on the variant's plane (30 degrees south, 20 degrees at 90 degrees azimuth).
void PsTwoOrientations(TVCalcul& aVariant) {
  TPlanCapteurs& p = *aVariant.GetPlanCapteurs();
  p.FieldType = ftMultiOrient;
  p.NOrient = 2;
  p.InclPlMulti[1] = 30 * M_PI / 180;
  p.AzimPlMulti[1] = 0;
  for (size_t o = 2; o <= 8; ++o) {
    p.InclPlMulti[o] = 20 * M_PI / 180;
    p.AzimPlMulti[o] = 90 * M_PI / 180;
  }
}

TEST_F(PowerSharingTest, MixedOrientationPageSplitsTheStrings) {
  PsTwoOrientations(*Variant);
  Sub(kPsA)->SetMixedOrientation(true);
  Sub(kPsA)->NStringCh = 5;
  Sub(kPsA)->NStrOrient1 = 2;
  ASSERT_NO_FATAL_FAILURE(Open());
  // The mixed page wins over the power sharing page.
  EXPECT_EQ(Dlg->PageControl()->currentWidget(), Dlg->MixedOrientSharingTab());
  ASSERT_NE(Dlg->MixedInvDistribPlot(), nullptr);
  EXPECT_EQ(Dlg->MixedOrient1Edit()->text(), QStringLiteral("2"));
  EXPECT_EQ(Dlg->MixedOrient2Edit()->text(), QStringLiteral("3"));
  EXPECT_EQ(Dlg->MixNStringOrientTrackB()->value(), 60);
  // Four strings typed on orientation #1: one left on #2, 20 %.
  tarvik_testing::RetypeEdit(Dlg->MixedOrient1Edit(), QStringLiteral("4"));
  QTest::keyClick(Dlg->MixedOrient1Edit(), Qt::Key_Tab);
  QTRY_COMPARE(Sub(kPsA)->NStrOrient1, 4);
  EXPECT_EQ(Dlg->MixNStringOrientTrackB()->value(), 20);
  // "Set 50%" with 5 strings: 2 and 3 (60 % on #2).
  QTest::mouseClick(Dlg->MixedOrientSet50PCBtn(), Qt::LeftButton);
  EXPECT_EQ(Sub(kPsA)->NStrOrient1, 2);
  EXPECT_EQ(Dlg->MixNStringOrientTrackB()->value(), 60);
  EXPECT_EQ(Dlg->MixedOrient2Edit()->text(), QStringLiteral("3"));
  // The up-down of #1 adds a string at once.
  QTest::mouseClick(Dlg->MixedOrient1UpButton(), Qt::LeftButton);
  QTRY_COMPARE(Sub(kPsA)->NStrOrient1, 3);
  // The track bar at 0: one string stays on #2 (the lower limit), the bar keeps 0.
  Dlg->MixNStringOrientTrackB()->setFocus();
  QTest::keyClick(Dlg->MixNStringOrientTrackB(), Qt::Key_Home);
  QTRY_COMPARE(Sub(kPsA)->NStrOrient1, 4);
  EXPECT_EQ(Dlg->MixNStringOrientTrackB()->value(), 0);
  // The plot shows the sub-array's one inverter split 4 / 1.
  Dlg->MixedInvDistribPlot()->Layout = MixedInvDistribLayout(*Sub(kPsA));
  ASSERT_EQ(Dlg->MixedInvDistribPlot()->Layout.Boxes.size(), 1u);
  EXPECT_EQ(Dlg->MixedInvDistribPlot()->Layout.Boxes[0].NStr1, 4);
  // Cancel: the split the sub-array had.
  Dlg->reject();
  EXPECT_EQ(Sub(kPsA)->NStrOrient1, 2);
}

TEST_F(PowerSharingTest, ResizesOnTheMixedPageRedrawThePlotOnceAfterTheFirst) {
  PsTwoOrientations(*Variant);
  Sub(kPsA)->SetMixedOrientation(true);
  Sub(kPsA)->NStringCh = 4;
  Sub(kPsA)->NStrOrient1 = 2;
  ASSERT_NO_FATAL_FAILURE(Open());
  ASSERT_EQ(Dlg->PageControl()->currentWidget(), Dlg->MixedOrientSharingTab());
  EXPECT_EQ(Dlg->ResizePlotTimer(), nullptr);
  Dlg->resize(Dlg->width() + 40, Dlg->height() + 30);
  QTimer* timer = Dlg->ResizePlotTimer();
  ASSERT_NE(timer, nullptr);
  EXPECT_TRUE(timer->isSingleShot());
  EXPECT_EQ(timer->interval(), 1000);
  // A second resize of the series starts no other timer.
  Dlg->resize(Dlg->width() + 40, Dlg->height() + 30);
  EXPECT_EQ(Dlg->ResizePlotTimer(), timer);
  auto* image = Dlg->findChild<TPVModelImage*>(QStringLiteral("MixedOrientImage"));
  ASSERT_NE(image, nullptr);
  Dlg->OnResizePlotTimer();
  EXPECT_EQ(Dlg->ResizePlotTimer(), nullptr);
  EXPECT_EQ(image->Plot(), Dlg->MixedInvDistribPlot());
  EXPECT_EQ(image->Picture().size(), image->size());
  // Away from the mixed page a resize waits for nothing.
  Dlg->PageControl()->setCurrentWidget(Dlg->PNomSharingTab());
  Dlg->resize(Dlg->width() + 40, Dlg->height() + 30);
  EXPECT_EQ(Dlg->ResizePlotTimer(), nullptr);
}

TEST_F(PowerSharingTest, TwoMixedStringsSplitOneAndOne) {
  PsTwoOrientations(*Variant);
  Sub(kPsA)->SetMixedOrientation(true);
  Sub(kPsA)->NStringCh = 2;
  Sub(kPsA)->NStrOrient1 = 1;
  ASSERT_NO_FATAL_FAILURE(Open());
  // Both edits are limited to one string.
  tarvik_testing::RetypeEdit(Dlg->MixedOrient1Edit(), QStringLiteral("2"));
  QTest::keyClick(Dlg->MixedOrient1Edit(), Qt::Key_Tab);
  QTest::qWait(100);
  EXPECT_EQ(Sub(kPsA)->NStrOrient1, 1);
  QTest::mouseClick(Dlg->MixedOrientSet50PCBtn(), Qt::LeftButton);
  EXPECT_EQ(Sub(kPsA)->NStrOrient1, 1);
  EXPECT_EQ(Dlg->MixNStringOrientTrackB()->value(), 50);
}

TEST_F(PowerSharingTest, OrientationPageRowsAndOrientationNumbers) {
  PsTwoOrientations(*Variant);
  Sub(kPsC)->NoOrientation = 2;
  Sub(kPsD)->NoOrientation = 9;  // beyond the eight orientations a plane holds
  ASSERT_NO_FATAL_FAILURE(Open());
  ASSERT_TRUE(Dlg->PageControl()->isTabVisible(Dlg->PageControl()->indexOf(Dlg->OrientSharingTab())));
  // Seven sub-arrays: one digit, the rows' check boxes from 310; five rows share the inverter file of A.
  EXPECT_NE(Dlg->TransferController().GetTransferControl(310), nullptr);
  EXPECT_NE(Dlg->TransferController().GetTransferControl(314), nullptr);
  EXPECT_EQ(Dlg->TransferController().GetTransferControl(315), nullptr);
  // The ninth orientation is shown as the eighth (20 degrees, azimuth 90).
  QLabel* row4 = Dlg->findChild<QLabel*>(QStringLiteral("OrientDef4Label"));
  ASSERT_NE(row4, nullptr);
  EXPECT_NE(row4->text().indexOf(QStringLiteral("20")), -1);
  EXPECT_NE(row4->text().indexOf(QStringLiteral("90")), -1);
  // The rows stand under their column titles, after the inverter they share.
  const std::pair<const char*, QString> titles[] = {{"OrientInverterLabel", UiText("Inverter", toCapital)},
                                                    {"OrientSubArrayLabel", UiText("SubArray", toCapital)},
                                                    {"OrientMPPTLabel", UiText("MPPTInputs", toCapital)},
                                                    {"OrientTitleLabel", UiText("Orientation", toCapital)}};
  for (const auto& [name, text] : titles) {
    QLabel* l = Dlg->findChild<QLabel*>(QLatin1String(name));
    ASSERT_NE(l, nullptr) << name;
    EXPECT_EQ(l->text(), text) << name;
  }
  QLabel* name1 = Dlg->findChild<QLabel*>(QStringLiteral("OrientSubArrName1Label"));
  ASSERT_NE(name1, nullptr);
  auto* grid = qobject_cast<QGridLayout*>(name1->parentWidget()->layout());
  ASSERT_NE(grid, nullptr);
  const auto rowOf = [grid](QWidget* aWidget) {
    int row = -1, col = 0, rows = 0, cols = 0;
    grid->getItemPosition(grid->indexOf(aWidget), &row, &col, &rows, &cols);
    return row;
  };
  EXPECT_EQ(rowOf(Dlg->findChild<QLabel*>(QStringLiteral("OrientSubArrayLabel"))), 0);
  EXPECT_EQ(rowOf(name1), 1);
  EXPECT_EQ(Sub(kPsD)->NoOrientation, 8);
  // Cancel gives back the number it had.
  Dlg->reject();
  EXPECT_EQ(Sub(kPsD)->NoOrientation, 9);
}


TEST_F(PowerSharingTest, WithAutomaticEqualRatiosADropEqualisesTheConfiguration) {
  for (int i = 1; i <= 5; ++i) Sub(i)->SetPNomSharingConfigId(i == kPsE ? 1 : i <= kPsB ? 0 : 2);
  Sub(kPsB)->NStringCh = 2;  // B's one input takes two strings: twice the PV power of one of A's inputs
  Variant->GetMainArray()->SetAutoEqualPnom(true);
  ASSERT_NO_FATAL_FAILURE(Open());
  EXPECT_FALSE(Dlg->EqualizeAction()->isEnabled());
  EXPECT_FALSE(Dlg->ResetAction()->isEnabled());
  ASSERT_TRUE(Drop(Configs(), {kPsE}, Configs(), ConfigNode(TypeA(), 1)));
  // A (3 inputs, 3 strings), B (1 input, 2 strings) and E (4, 4): 8 inputs, two inverters, 100 kW over 9 strings'
  // worth of PV power at one ratio: 100/9 kW an input of one string, twice that for B's input.
  EXPECT_NEAR(Sub(kPsA)->PNomAC_InMPPT, 100.0 / 9, 1e-6);
  EXPECT_NEAR(Sub(kPsB)->PNomAC_InMPPT, 200.0 / 9, 1e-6);
  EXPECT_NEAR(Sub(kPsE)->PNomAC_InMPPT, 100.0 / 9, 1e-6);
}

TEST_F(PowerSharingTest, SecondaryInputPageSetsMultiMPPTAtOk) {
  Sub(kPsA)->Inverter->SetUnbalanced(true);
  Sub(kPsA)->SetSecondaryInput(false);  // the sub-array is on the main input
  ASSERT_TRUE(Sub(kPsA)->AllowsSuppressSecondaryInput());
  ASSERT_NO_FATAL_FAILURE(Open());
  EXPECT_EQ(Dlg->PageControl()->currentWidget(), Dlg->SuppressSecInputTab());
  auto* box = Dlg->findChild<QCheckBox*>(QStringLiteral("SecundaryNotUsedCheckB"));
  ASSERT_NE(box, nullptr);
  // The inverter and the sub-array concerned, each after its caption.
  const std::pair<const char*, QString> names[] = {{"UnbalInverterLabel", UiText("Inverter", toCapital)},
                                                   {"UnbalSubArrayLabel", UiText("InTheSubArray")},
                                                   {"UnbalSubArrayVLabel", QString::fromStdString(Sub(kPsA)->Comment)}};
  for (const auto& [name, text] : names) {
    QLabel* l = Dlg->findChild<QLabel*>(QLatin1String(name));
    ASSERT_NE(l, nullptr) << name;
    EXPECT_EQ(l->text(), text) << name;
  }
  EXPECT_NE(UiText("InTheSubArray"), QStringLiteral("InTheSubArray"));  // the key has its text
  QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
  QTRY_VERIFY(Sub(kPsA)->IsSecondaryNotUsed());
  // Without the secondary input the inverter's inputs are no longer used apart.
  ASSERT_TRUE(Sub(kPsA)->IsMultiMPPT());
  Dlg->accept();
  EXPECT_FALSE(Dlg->isVisible());
  EXPECT_FALSE(Sub(kPsA)->IsMultiMPPT());
}

TEST_F(PowerSharingTest, CancelLeavesTheCircuitBuilderOnTheRestoredArray) {
  for (int i = 1; i <= 5; ++i) Sub(i)->SetPNomSharingConfigId(i == kPsE ? 1 : i <= kPsB ? 0 : 2);
  TCircuitBuilder builder(Variant->GetMainArray());
  TErrorList first;
  builder.UpdateCircuit(first);
  Dlg = std::make_unique<TInvMPPTAdjustForm>(Window.get(), *Variant, kPsA, &builder);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(*Dlg));
  ASSERT_TRUE(Drop(Configs(), {kPsE}, List(), InverterNode(List(), TypeA())));
  Dlg->reject();
  // The dialog brought the circuit up to date on the array given back; the builder works on it afterwards.
  TErrorList after;
  builder.UpdateCircuit(after);
  // The circuit's checks find what they found before the dialog (this arrangement's warnings already refuse the
  // diagram).
  EXPECT_EQ(after.HasFatalError(), first.HasFatalError());
  EXPECT_EQ(after.Count(), first.Count());
  EXPECT_EQ(builder.GetNodes(TCircuitNodeKind::ckInverter, Sub(kPsE)->SubArrayID).empty(), false);
  EXPECT_EQ(Id(kPsE), 1);
}

// The distribution plot's boxes from the strings of each inverter.
TEST(MixedInvDistribLayoutTest, BoxesRowsAndLabels) {
  // One inverter of 8 strings, 3 on orientation #1: the Y axis 0..1, the box from 0.1, no label.
  TMixedInvDistribLayout one = MixedInvDistribLayout({{8, 3}}, false, 1);
  EXPECT_DOUBLE_EQ(one.YMax, 1);
  EXPECT_DOUBLE_EQ(one.XMin, 0);
  ASSERT_EQ(one.Boxes.size(), 1u);
  EXPECT_DOUBLE_EQ(one.Boxes[0].Y0, 0.1);
  EXPECT_TRUE(one.Boxes[0].Label.empty());
  // One inverter of 12 strings: its frame over 0..2, the box then drawn with X from 1.
  TMixedInvDistribLayout wide = MixedInvDistribLayout({{12, 5}}, false, 1);
  EXPECT_TRUE(wide.OneInverter);
  EXPECT_DOUBLE_EQ(wide.XMin, 1);
  // Ten inverters, seven of 12 strings split 6/6 and three split 5/7: two rows, no string lines (X from 1).
  std::vector<TMixedInvStrings> ten(7, {12, 6});
  ten.insert(ten.begin() + 2, 3, {12, 5});
  TMixedInvDistribLayout two = MixedInvDistribLayout(ten, false, 1);
  EXPECT_DOUBLE_EQ(two.XMin, 1);
  EXPECT_DOUBLE_EQ(two.YMax, 2);
  ASSERT_EQ(two.Boxes.size(), 2u);
  EXPECT_EQ(two.Boxes[0].Label.substr(0, 3), "7x ");
  EXPECT_EQ(two.Boxes[1].Label.substr(0, 3), "3x ");
  EXPECT_EQ(two.Boxes[1].NoInverter, 3);
  EXPECT_DOUBLE_EQ(two.Boxes[1].Y0, 1.1);
  // All strings on orientation #2: the label has no orientation #1 part.
  TMixedInvDistribLayout pink = MixedInvDistribLayout({{4, 0}, {4, 0}}, false, 1);
  ASSERT_EQ(pink.Boxes.size(), 1u);
  EXPECT_EQ(pink.Boxes[0].Label.find("#1"), std::string::npos);
  EXPECT_NE(pink.Boxes[0].Label.find("4 "), std::string::npos);
}

}  // namespace
}  // namespace tarvik::ui
