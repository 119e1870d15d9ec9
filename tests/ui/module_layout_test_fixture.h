#pragma once
// The module layout editor's tests start from a copy of the demo project opened in a main window, the variant
// given a layout when it has none; the editor they open is closed after each test, and the preferences it wrote
// back (the options of the string attribution) are those of before the test again.
#include <memory>
#include <string>
#include <tuple>

#include <QDir>
#include <QString>

#include <gtest/gtest.h>

#include "base/environment/init_var.h"
#include "project/modulelayout/module_layout.h"
#include "project/variant/vcalcul.h"
#include "ui/modulelayout/module_layout_form.h"
#include "ui/project/project_form.h"
#include "ui/session/project_session.h"
#include "ui/shell/main_window.h"
#include "ui_test_app.h"

namespace tarvik::ui {

class TMLDemoFixture : public ::testing::Test {
 protected:
  // aCopy names the demo's copy and the admin folder of the tests.
  explicit TMLDemoFixture(QString aCopy) : fCopy(std::move(aCopy)) {}
  void SetUp() override {
    tarvik_testing::EnsureUiApp();
    // The attribution starts from its defaults, whatever an earlier test of the run chose.
    if (InitVar) {
      fAttribAtStart = AttribPrefs(*InitVar);
      AttribPrefs(*InitVar) = TAttribPrefs{"OneRow", "Horizontal", "BottomLeft", "LefToRight",
                                           "OneRow", "Vertical",   "BottomLeft", "LefToRight"};
    }
    Projects = tarvik_testing::CopyDemoTree(fCopy);
    Window = std::make_unique<TMainWindow>(tarvik_testing::UiTestFolder(fCopy + QStringLiteral("_admin")));
    Window->ProjectForm()->Tell = [](const QString&) {};
    ASSERT_TRUE(Window->OpenProject(QDir(Projects).filePath(QStringLiteral("Greensboro_Demo.PRJ"))));
    Variant = Window->Session().Variant();
    ASSERT_NE(Variant, nullptr);
    if (!Variant->ModuleLayout) Variant->ModuleLayout = std::make_unique<TModuleLayout>(Variant);
  }
  void TearDown() override {
    if (Dlg && Dlg->isVisible()) Dlg->reject();
    Dlg.reset();
    if (InitVar) AttribPrefs(*InitVar) = fAttribAtStart;
  }
  TModuleLayout& Layout() { return *Variant->ModuleLayout; }

  QString Projects;
  std::unique_ptr<TMainWindow> Window;
  TVCalcul* Variant = nullptr;
  std::unique_ptr<TModuleLayoutForm> Dlg;

 private:
  using TAttribPrefs = std::tuple<std::string, std::string, std::string, std::string, std::string, std::string,
                                  std::string, std::string>;
  using TAttribRefs = std::tuple<std::string&, std::string&, std::string&, std::string&, std::string&, std::string&,
                                 std::string&, std::string&>;
  // The options of the string attribution in the preferences.
  static TAttribRefs AttribPrefs(TInitVar& a) {
    return std::tie(a.LastModuleRows, a.LastModulesOrient, a.LastModulesOrigin, a.LastModulesMode, a.LastTablesRows,
                    a.LastTablesOrient, a.LastTablesOrigin, a.LastTablesMode);
  }

  QString fCopy;
  TAttribPrefs fAttribAtStart;
};

}  // namespace tarvik::ui
