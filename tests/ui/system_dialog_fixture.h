#pragma once
// The set-up the system dialogs' tests share: a copy of the demo tree of their own, the main window on an
// administration folder of their own, a demo project opened on the dashboard with its current variant, and the
// dashboard's own boxes answered (nothing told, "No" to its questions), so that only the dialog under test asks.
#include <memory>

#include <QDir>
#include <QMessageBox>
#include <QString>

#include <gtest/gtest.h>

#include "project/variant/vcalcul.h"
#include "ui/project/project_form.h"
#include "ui/shell/main_window.h"
#include "ui_test_app.h"

namespace tarvik_testing {

class SystemDialogTest : public ::testing::Test {
 protected:
  // Opens aProject of a demo copy named aCopy; the test stops (fatal) when the project or its variant is missing.
  void OpenDemo(const QString& aCopy, const QString& aProject) {
    EnsureUiApp();
    Projects = CopyDemoTree(aCopy);
    Window = std::make_unique<tarvik::ui::TMainWindow>(UiTestFolder(aCopy + QStringLiteral("_admin")));
    Window->ProjectForm()->Tell = [](const QString&) {};
    Window->ProjectForm()->Ask = [](const QString&) { return static_cast<int>(QMessageBox::No); };
    Window->show();
    ASSERT_TRUE(Window->OpenProject(QDir(Projects).filePath(aProject)));
    Variant = Window->Session().Variant();
    ASSERT_NE(Variant, nullptr);
  }

  QString Projects;
  std::unique_ptr<tarvik::ui::TMainWindow> Window;
  tarvik::TVCalcul* Variant = nullptr;
};

}  // namespace tarvik_testing
