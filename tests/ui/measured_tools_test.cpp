// The measured-data tools window, reached from the main window's Tools menu as the user does: its file
// operations button opens the measured-data files dialog over it, and the analysis, not offered yet, says why.
#include "ui/simulation/measured_tools_form.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTimer>
#include <QtTest/QtTest>
#include <memory>

#include "ui/measured/measured_files_form.h"
#include "ui/project/project_form.h"
#include "ui/shell/main_window.h"
#include "ui_test_app.h"

namespace tarvik::ui {
namespace {

TEST(MeasuredTools, TheToolsMenuOpensTheWindowAndItsButtonsTheirDialogs) {
  tarvik_testing::EnsureUiApp();
  const QString projects = tarvik_testing::CopyDemoTree(QStringLiteral("measured_tools_demo"));
  (void)projects;
  TMainWindow window(tarvik_testing::UiTestFolder(QStringLiteral("measured_tools_admin")));
  QAction* entry = nullptr;
  for (QAction* a : window.findChildren<QAction*>())
    if (a->text() == UiText("UiDamMenu")) entry = a;
  ASSERT_NE(entry, nullptr);
  bool tools = false, files = false, analysisOff = false;
  QTimer::singleShot(0, &window, [&] {
    auto* dlg = dynamic_cast<TMeasuredToolsForm*>(QApplication::activeModalWidget());
    if (dlg == nullptr) return;
    tools = true;
    analysisOff = !dlg->AnalysisButton()->isEnabled() && !dlg->AnalysisButton()->toolTip().isEmpty();
    QTimer::singleShot(0, dlg, [&files, dlg] {
      if (auto* f = dynamic_cast<TMeasuredFilesForm*>(QApplication::activeModalWidget())) {
        files = true;
        f->reject();
      }
      QTimer::singleShot(0, dlg, [dlg] { dlg->reject(); });
    });
    tarvik_testing::Press(*dlg, QStringLiteral("DamFileTransformBtn"));
  });
  entry->trigger();
  EXPECT_TRUE(tools);
  EXPECT_TRUE(files);
  EXPECT_TRUE(analysisOff);
}

}  // namespace
}  // namespace tarvik::ui
