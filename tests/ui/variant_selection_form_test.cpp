// The choice of a variant among the projects of the current system kind, over two copies of the demo tree (the
// user's projects and the examples): the current project first and open, projects of another kind left out, a
// user's project hiding the example of the same name, one project open at a time, set-aside files ("$") never
// offered, and only a variant chosen (OK off on a project; Enter on a variant chooses it). The dashboard's import
// takes a variant chosen there as a new variant of the current project.
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include "project/variant/vcalcul.h"
#include "ui/framework/button_row.h"
#include "ui/framework/qt_ui_bridge.h"
#include "util/core/ui_bridge.h"
#include "ui/framework/ui_text.h"
#include "util/core/texts.h"
#include "ui/project/project_form.h"
#include "ui/shell/main_window.h"
#include "ui/simulation/variant_selection_form.h"
#include "ui/session/variant_selection_rules.h"
#include "ui_test_app.h"
#include "user_actions.h"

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

  TVCalculSelectionForm f(nullptr, {user.string(), examples.string()}, stGrid, (user / "Greensboro_Demo.VC2").string(),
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
  EXPECT_EQ(fs::path(f.SelectedPath()), user / "Greensboro_Demo.VC2");
  EXPECT_EQ(f.SelectedFile(), "Greensboro_Demo.VC2");
}

TEST(VariantSelection, NoProjectOfTheKindGivesAnEmptyList) {
  tarvik_testing::EnsureUiApp();
  const fs::path user = tarvik_testing::CopyDemoTree(QStringLiteral("vsel_dcgrid")).toStdString();
  EXPECT_TRUE(SelectableProjects({user.string()}, stDCGrid, {}).empty());
  EXPECT_EQ(SelectableProjects({user.string(), (user / "none").string()}, stBattery, {}).size(), 1u);
}

// A project or a variant whose file cannot be opened (here a name the program refuses) is told, once, and left out.
struct TBoxRecorder : TQtUiBridge {
  std::vector<std::pair<std::string, std::string>> Boxes;  // text, caption
  int MessageBox(const std::string& aText, const std::string& aCaption, uint16_t) override {
    Boxes.emplace_back(aText, aCaption);
    return 1;
  }
};

TEST(VariantSelection, AFileThatCannotBeOpenedIsToldAndLeftOut) {
  tarvik_testing::EnsureUiApp();
  const fs::path user = tarvik_testing::CopyDemoTree(QStringLiteral("vsel_unreadable")).toStdString();
  fs::copy_file(user / "Greensboro_Demo.PRJ", user / "Bad?Name.PRJ");
  fs::copy_file(user / "Greensboro_Demo.VC0", user / "Bad?Name.VC0");
  struct TCase {
    const char* Name;
    std::function<size_t()> Listed;
    size_t Left;  // what stays listed
  };
  const TCase cases[] = {
      {"project", [&] { return SelectableProjects({user.string()}, stGrid, {}).size(); }, 1},  // the demo alone
      {"variant", [&] { return SelectableVariants({user.string()}, "Bad?Name", stGrid).size(); }, 0},
  };
  MarkMainThread();
  TBoxRecorder boxes;
  struct TBridgeBack {
    TUiBridge* Before = &UiBridge();
    ~TBridgeBack() { SetUiBridge(Before); }
  } back;
  SetUiBridge(&boxes);
  for (const TCase& c : cases) {
    boxes.Boxes.clear();
    EXPECT_EQ(c.Listed(), c.Left) << c.Name;
    ASSERT_EQ(boxes.Boxes.size(), 1u) << c.Name;
    EXPECT_TRUE(boxes.Boxes[0].first.starts_with(T("CantOpenFile", toCapital))) << c.Name;
    EXPECT_NE(boxes.Boxes[0].first.find("Bad?Name"), std::string::npos) << c.Name;
    EXPECT_EQ(boxes.Boxes[0].second, T("Error", toCapital)) << c.Name;
  }
}

// The user imports the variant VC2 of a project of another folder: it becomes the next variant of the current
// project, written beside it and selected, with the comment and system it had; the file it came from is untouched.
TEST(VariantSelection, TheDashboardImportsTheChosenVariantAsANewVariantOfTheProject) {
  tarvik_testing::EnsureUiApp();
  const fs::path user = tarvik_testing::CopyDemoTree(QStringLiteral("vimport_user")).toStdString();
  const fs::path other = tarvik_testing::CopyDemoTree(QStringLiteral("vimport_other")).toStdString();
  fs::copy_file(other / "Greensboro_Demo.PRJ", other / "Another.PRJ");
  fs::copy_file(other / "Greensboro_Demo.VC2", other / "Another.VC2");
  const auto sourceBytes = fs::file_size(other / "Another.VC2");
  TMainWindow window(tarvik_testing::UiTestFolder(QStringLiteral("vimport_admin")));
  window.ProjectForm()->Tell = [](const QString&) {};
  ASSERT_TRUE(window.OpenProject(QString::fromStdString((user / "Greensboro_Demo.PRJ").string())));
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  const size_t variants = window.Session().VariantFiles().size();
  // What the variant to import is, as the selection dialog shows it ("VC2 : comment").
  QString shownText;
  // The selection dialog lists the other folder's project too: the user opens it and takes its variant.
  window.ProjectForm()->ChooseImportedVariant = [&] {
    TVCalculSelectionForm dlg(window.ProjectForm(), {user.string(), other.string()}, stGrid,
                              window.Session().ProjectPath(), false);
    bool chosen = false;
    QTimer::singleShot(0, [&] {
      QTreeWidget* tree = dlg.Tree();
      QTreeWidgetItem* another = nullptr;
      for (int i = 0; i < tree->topLevelItemCount(); ++i)
        if (tree->topLevelItem(i)->text(0) == QStringLiteral("Another")) another = tree->topLevelItem(i);
      ASSERT_NE(another, nullptr);
      another->setExpanded(true);
      ASSERT_EQ(another->childCount(), 1);
      tree->setCurrentItem(another->child(0));
      shownText = another->child(0)->text(0);
      chosen = true;
      tarvik_testing::Press(dlg.ButtonRow()->OkButton());
    });
    const bool ok = dlg.Execute() == mrOk;
    EXPECT_TRUE(chosen);
    return ok ? dlg.SelectedPath() : std::string();
  };
  tarvik_testing::Press(window.ProjectForm()->ImportVariantButton());
  ASSERT_EQ(window.Session().VariantFiles().size(), variants + 1);
  const std::string current = window.Session().VariantFiles().at(static_cast<size_t>(window.Session().CurrentVariant()));
  EXPECT_EQ(fs::path(current).parent_path(), user);
  EXPECT_EQ(fs::path(current).stem(), "Greensboro_Demo");
  const TVCalcul* v = window.Session().Variant();
  ASSERT_NE(v, nullptr);
  ASSERT_TRUE(shownText.startsWith(QStringLiteral("VC2 : ")));
  EXPECT_EQ(QString::fromStdString(v->Comment), shownText.mid(6));
  EXPECT_EQ(v->Projet.get(), window.Session().Project());
  EXPECT_EQ(v->GetSystemType(), stGrid);
  EXPECT_EQ(fs::file_size(other / "Another.VC2"), sourceBytes);
  // Calling the choice off imports nothing.
  window.ProjectForm()->ChooseImportedVariant = [] { return std::string(); };
  tarvik_testing::Press(window.ProjectForm()->ImportVariantButton());
  EXPECT_EQ(window.Session().VariantFiles().size(), variants + 1);
}

}  // namespace
}  // namespace tarvik::ui
