// The choice of a variant among the projects of the current system kind, over two copies of the demo tree (the
// user's projects and the examples): the current project first and open, projects of another kind left out, a
// user's project hiding the example of the same name, one project open at a time, set-aside files ("$") never
// offered, and only a variant chosen (OK off on a project; Enter on a variant chooses it).
#include <filesystem>
#include <fstream>
#include <string>

#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include "ui/framework/button_row.h"
#include "ui/simulation/variant_selection_form.h"
#include "ui/simulation/variant_selection_rules.h"
#include "ui_test_app.h"

namespace tarvik::ui {
namespace {

namespace fs = std::filesystem;

TEST(VariantSelection, OnlyAVariantOfTheKindIsChosenAndTheUsersProjectComesFirst) {
  tarvik_testing::EnsureUiApp();
  const fs::path user = tarvik_testing::CopyDemoTree(QStringLiteral("vsel_user")).toStdString();
  const fs::path examples = tarvik_testing::CopyDemoTree(QStringLiteral("vsel_examples")).toStdString();
  // An example project of its own, and a variant set aside as unreadable.
  fs::copy_file(examples / "Greensboro_Demo.PRJ", examples / "Another.PRJ");
  fs::copy_file(examples / "Greensboro_Demo.VC0", examples / "Another.VC0");
  fs::copy_file(user / "Greensboro_Demo.VC0", user / "$Greensboro_Demo.VC9");

  TVariantSelectionForm f(nullptr, {user.string(), examples.string()}, stGrid, (user / "Greensboro_Demo.VC2").string(),
                          true);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(f));
  QTreeWidget* tree = f.Tree();
  // The current project first and open; the stand-alone and pumping projects are of another kind.
  ASSERT_EQ(tree->topLevelItemCount(), 2);
  QTreeWidgetItem* demo = tree->topLevelItem(0);
  EXPECT_EQ(demo->text(0), QStringLiteral("Greensboro_Demo"));
  EXPECT_EQ(tree->topLevelItem(1)->text(0), QStringLiteral("Another"));
  EXPECT_TRUE(demo->isExpanded());
  ASSERT_EQ(demo->childCount(), 3);  // VC0, VC2, VC3: the set-aside file is not offered
  EXPECT_TRUE(demo->child(1)->text(0).startsWith(QStringLiteral("VC2 : ")));

  // A project is no choice.
  QPushButton* ok = f.ButtonRow()->OkButton();
  tree->setCurrentItem(demo);
  EXPECT_FALSE(ok->isEnabled());
  QTest::keyClick(tree, Qt::Key_Return);
  EXPECT_TRUE(f.isVisible());
  // Opening another project closes the first.
  tree->topLevelItem(1)->setExpanded(true);
  EXPECT_FALSE(demo->isExpanded());
  EXPECT_EQ(tree->topLevelItem(1)->childCount(), 1);
  demo->setExpanded(true);
  ASSERT_EQ(demo->childCount(), 3);  // read again
  tree->setCurrentItem(demo->child(1));
  EXPECT_TRUE(ok->isEnabled());
  QTest::keyClick(tree, Qt::Key_Return);
  EXPECT_FALSE(f.isVisible());
  // The user's file, not the example's of the same name.
  EXPECT_EQ(fs::path(f.SelectedFile()), user / "Greensboro_Demo.VC2");
}

TEST(VariantSelection, NoProjectOfTheKindGivesAnEmptyList) {
  tarvik_testing::EnsureUiApp();
  const fs::path user = tarvik_testing::CopyDemoTree(QStringLiteral("vsel_dcgrid")).toStdString();
  EXPECT_TRUE(SelectableProjects({user.string()}, stDCGrid, {}).empty());
  EXPECT_EQ(SelectableProjects({user.string(), (user / "none").string()}, stBattery, {}).size(), 1u);
}

}  // namespace
}  // namespace tarvik::ui
