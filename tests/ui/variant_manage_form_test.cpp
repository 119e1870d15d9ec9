// The variants' management over a copy of the demo project (variants VC0, VC2, VC3), as the user acts on it:
// moving the last variant to the top and OK gives its content the first extension; a deletion answered No keeps
// the dialog open with every change, Yes moves the file to the recycle bin; a copy takes the name after the last
// row and its own comment; Cancel writes nothing; the dashboard's button reads the variants again afterwards.
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include "base/environment/init_var.h"
#include "project/project/variant_files.h"
#include "project/project/variant_manage.h"
#include "project/variant/vcalcul.h"
#include "ui/framework/thread_progress_form.h"
#include "ui/project/project_form.h"
#include "ui/session/project_session.h"
#include "ui/shell/main_window.h"
#include "ui/simulation/variant_manage_form.h"
#include "util/core/texts.h"
#include "ui_test_app.h"

namespace tarvik::ui {
namespace {

namespace fs = std::filesystem;
using tarvik_testing::Press;

// Runs aStep once the modal dialog is on screen and filled.
void VmWhenReady(TFormAnc& aForm, std::function<void()> aStep) {
  QTimer::singleShot(10, &aForm, [&aForm, aStep] {
    if (!aForm.isVisible() || !aForm.FormReady())
      VmWhenReady(aForm, aStep);
    else
      aStep();
  });
}

class VariantManageFormTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tarvik_testing::EnsureUiApp();
    Projects = tarvik_testing::CopyDemoTree(QStringLiteral("variant_manage")).toStdString();
    Project = (fs::path(Projects) / "Greensboro_Demo.PRJ").string();
    Bin = (fs::path(Projects) / ".." / "bin").string();
    for (const char* e : {"VC0", "VC2", "VC3"}) Comments[e] = ReadVariantComment(File(e));
  }
  std::string File(const char* aExt) const { return (fs::path(Projects) / "Greensboro_Demo.").string() + aExt; }
  std::unique_ptr<TVariantManageForm> Open() {
    auto f = std::make_unique<TVariantManageForm>(nullptr, Project, kVariantCalc, Bin, std::string());
    tarvik_testing::ShowFilledAndActive(*f);
    return f;
  }
  // The tool bar's button of an action, pressed with the mouse.
  static void Trigger(TVariantManageForm& aForm, const char* aAction) {
    QAction* a = aForm.Action(aAction);
    ASSERT_NE(a, nullptr);
    QWidget* b = aForm.findChild<QToolBar*>()->widgetForAction(a);
    ASSERT_NE(b, nullptr);
    ASSERT_TRUE(b->isEnabled()) << aAction;
    QTest::mouseClick(b, Qt::LeftButton);
  }
  std::string Projects, Project, Bin;
  std::map<std::string, std::string> Comments;
};

TEST_F(VariantManageFormTest, TheLastMovedToTheTopTakesTheFirstExtension) {
  auto f = Open();
  ASSERT_EQ(f->List()->topLevelItemCount(), 3);
  f->SelectRow(2);
  Trigger(*f, "MoveUpAction");
  Trigger(*f, "MoveUpAction");
  EXPECT_EQ(f->List()->topLevelItem(0)->text(1), QStringLiteral("VC3"));
  ASSERT_TRUE(InitVar);
  InitVar->LastVCalcul = 2;  // nothing deleted: kept
  Press(*f, QStringLiteral("OKBtn"));
  EXPECT_FALSE(f->isVisible());
  EXPECT_EQ(InitVar->LastVCalcul, 2);
  EXPECT_EQ(ReadVariantComment(File("VC0")), Comments["VC3"]);
  EXPECT_EQ(ReadVariantComment(File("VC2")), Comments["VC0"]);
  EXPECT_EQ(ReadVariantComment(File("VC3")), Comments["VC2"]);
}

TEST_F(VariantManageFormTest, NoToTheDeletionKeepsTheChangesAndYesRecyclesTheFile) {
  auto f = Open();
  f->SelectRow(1);
  Trigger(*f, "DeleteAction");
  EXPECT_TRUE(f->List()->topLevelItem(1)->isHidden());
  f->SelectRow(2);
  Trigger(*f, "MoveUpAction");  // over the hidden row: the row order the user sees
  tarvik_testing::TMessageHook hook;
  hook.AnswerNext(false);
  Press(*f, QStringLiteral("OKBtn"));
  ASSERT_EQ(hook.Count(), 1);
  EXPECT_TRUE(hook.LastText().contains(QString::fromStdString(Comments["VC2"])));
  EXPECT_TRUE(f->isVisible());  // back to the list, nothing written
  EXPECT_TRUE(fs::exists(File("VC2")));
  EXPECT_EQ(ReadVariantComment(File("VC0")), Comments["VC0"]);
  EXPECT_TRUE(f->Rows().Rows()[2].Row.Deleted || f->Rows().Rows()[1].Row.Deleted);
  // The preferences remember the deleted variant (the second of the list) as the one used last.
  ASSERT_TRUE(InitVar);
  InitVar->LastVCalcul = 2;
  hook.AnswerNext(true);
  Press(*f, QStringLiteral("OKBtn"));
  EXPECT_FALSE(f->isVisible());
  EXPECT_EQ(InitVar->LastVCalcul, 0);
  EXPECT_TRUE(fs::exists(fs::path(Bin) / "Greensboro_Demo.VC2"));
  EXPECT_EQ(ReadVariantComment((fs::path(Bin) / "Greensboro_Demo.VC2").string()), Comments["VC2"]);
  // The extensions go out in the rows' order, the deleted row's included: the moved variant takes VC2, and VC3
  // (the deleted row's place) is free.
  EXPECT_EQ(ReadVariantComment(File("VC0")), Comments["VC0"]);
  EXPECT_EQ(ReadVariantComment(File("VC2")), Comments["VC3"]);
  EXPECT_FALSE(fs::exists(File("VC3")));
}

TEST_F(VariantManageFormTest, ACopyIsNamedAfterTheLastRowAndCancelWritesNothing) {
  {
    auto f = Open();
    f->SelectRow(0);
    Trigger(*f, "CopyAction");
    ASSERT_EQ(f->List()->topLevelItemCount(), 4);
    EXPECT_EQ(f->List()->topLevelItem(3)->text(1), QStringLiteral("VC4"));
    EXPECT_EQ(f->List()->topLevelItem(3)->text(2).toStdString(), Comments["VC0"] + " (1)");
    Press(*f, QStringLiteral("CancelBtn"));
    EXPECT_FALSE(fs::exists(File("VC4")));
  }
  auto f = Open();
  f->SelectRow(0);
  Trigger(*f, "CopyAction");
  // The comment edited in its cell, as the user types it.
  Trigger(*f, "RenameAction");
  auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
  ASSERT_NE(editor, nullptr);
  tarvik_testing::RetypeEdit(editor, QStringLiteral("Copied for a tilt study"));
  QTest::keyClick(editor, Qt::Key_Return);
  f->RenumberCheck()->setChecked(true);
  Press(*f, QStringLiteral("OKBtn"));
  EXPECT_FALSE(f->isVisible());
  // Renumbered: VC0, VC1, VC2, VC3, the copy last with its source's content.
  EXPECT_EQ(ReadVariantComment(File("VC1")), Comments["VC2"]);
  EXPECT_EQ(ReadVariantComment(File("VC2")), Comments["VC3"]);
  EXPECT_EQ(ReadVariantComment(File("VC3")), "Copied for a tilt study");
  EXPECT_FALSE(fs::exists(File("VC4")));
}

TEST_F(VariantManageFormTest, TheDashboardReadsTheVariantsAgainAfterOK) {
  auto window = std::make_unique<TMainWindow>(tarvik_testing::UiTestFolder(QStringLiteral("variant_manage_admin")));
  window->ProjectForm()->Tell = [](const QString&) {};
  ASSERT_TRUE(window->OpenProject(QString::fromStdString(Project)));
  bool opened = false;
  QString caption;
  window->ProjectForm()->OnManageDialog = [&](TVariantManageForm& aForm) {
    opened = true;
    VmWhenReady(aForm, [&aForm, &caption] {
      caption = aForm.windowTitle();
      aForm.SelectRow(2);
      Trigger(aForm, "MoveUpAction");
      Trigger(aForm, "MoveUpAction");
      Press(aForm, QStringLiteral("OKBtn"));
    });
  };
  QTest::mouseClick(window->ProjectForm()->ManageButton(), Qt::LeftButton);
  EXPECT_TRUE(opened);
  // Titled with the project's title and its file.
  EXPECT_EQ(caption.toStdString(), T("Project", toCapital) + " " + window->Session().ProjectTitle() + " (" +
                                       T("File", toCapital) + " Greensboro_Demo.PRJ)");
  ASSERT_EQ(window->Session().VariantFiles().size(), 3u);
  EXPECT_EQ(window->Session().Variant()->Comment, Comments["VC3"]);  // the first variant is now the former VC3

  // The variants are read under the progress window, each file named; the user's abort shows no dialog and
  // changes nothing.
  std::string seen;
  bool shown = false;
  window->ProjectForm()->OnManageDialog = [&](TVariantManageForm& aForm) {
    aForm.OnLoadProgress = [&seen](TThreadProgressForm& p) {
      p.Sink().HoldReportsUntilAbort();
      p.ConfirmAbort = [](TThreadProgressForm&) { return true; };
      p.OnRefresh = [&seen](TThreadProgressForm& q) {
        if (q.Sink().Updates() == 0 || q.Sink().AbortRequested()) return;
        seen = q.Sink().Text();
        q.Abort();
      };
    };
    VmWhenReady(aForm, [&shown, &aForm] {
      shown = true;
      aForm.reject();
    });
  };
  QTest::mouseClick(window->ProjectForm()->ManageButton(), Qt::LeftButton);
  EXPECT_EQ(seen, "Greensboro_Demo.VC0 (1/3)");
  QTest::qWait(50);
  EXPECT_FALSE(shown);
  EXPECT_EQ(window->Session().VariantFiles().size(), 3u);
  EXPECT_EQ(ReadVariantComment(File("VC0")), Comments["VC3"]);
}

}  // namespace
}  // namespace tarvik::ui
