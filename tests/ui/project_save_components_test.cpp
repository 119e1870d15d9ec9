// A component chosen in the system dialog from a line of the shipped database (no file of its own) stays the
// variant's after Save: the project read again, here or by the command line, finds it. It runs in a process of its
// own: the component it writes into the workspace stays there, in the other dialogs' lists.
#include <filesystem>
#include <memory>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include "base/objects/obj_pv_types.h"
#include "common/test_paths.h"
#include "project/array/main_array.h"
#include "project/array/sub_array.h"
#include "project/variant/vcalcul.h"
#include "ui/framework/button_row.h"
#include "ui/gridsystem/grid_system_form.h"
#include "ui/project/project_form.h"
#include "ui/shell/app_startup.h"
#include "ui/shell/main_window.h"
#include "ui_test_app.h"

namespace tarvik::ui {
namespace {

namespace fs = std::filesystem;

TEST(ProjectSaveComponents, AnInverterChosenFromADatabaseLineIsReadBackAfterSave) {
  tarvik_testing::EnsureUiApp();
  tarvik_testing::TMessageHook hook;  // the notices at OK are read and passed
  TMainWindow window(tarvik_testing::UiTestFolder(QStringLiteral("save_components_admin")));
  window.ProjectForm()->Tell = [](const QString&) {};
  window.ProjectForm()->Ask = [](const QString&) { return static_cast<int>(QMessageBox::No); };
  // A new project from the demo, in a folder of its own: no component tree stands beside it.
  const std::string folder = tarvik_testing::UiTestFolder(QStringLiteral("save_components_projects")).toStdString();
  TProjectSession& s = window.Session();
  const std::string demo = (fs::path(TARVIK_SOURCE_DATA_DIR) / "DataRO" / "Demo" / "Projects" / "Greensboro_Demo.PRJ").string();
  ASSERT_TRUE(s.NewFromProject(demo, folder, "Saved.PRJ").HasNoFatalError());
  window.ProjectForm()->Refresh();
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  const fs::path written = fs::path(ObjPVTypeDir(pvGInverter, false)) / "Generic_Grid_50kW.OND";
  ASSERT_FALSE(fs::exists(written));

  // The 50 kW inverter of the database's list chosen in the system dialog, then OK.
  QTimer::singleShot(0, [&] {
    QTRY_VERIFY(dynamic_cast<TSystemegridForm*>(QApplication::activeModalWidget()) != nullptr)
        << (QApplication::activeModalWidget() ? QApplication::activeModalWidget()->metaObject()->className() : "none");
    auto* dlg = dynamic_cast<TSystemegridForm*>(QApplication::activeModalWidget());
    QTRY_VERIFY(dlg->FormReady());
    const int inverter = dlg->InverterCombo()->findText(QStringLiteral("50"), Qt::MatchStartsWith);
    if (inverter < 0) dlg->reject();
    ASSERT_GE(inverter, 0);
    ASSERT_NO_FATAL_FAILURE(tarvik_testing::Choose(dlg->InverterCombo(), inverter));
    tarvik_testing::Press(dlg->ButtonRow()->OkButton());
    if (dlg->isVisible()) dlg->reject();
  });
  tarvik_testing::Press(window.ProjectForm()->SystemButton());
  ASSERT_EQ(s.Variant()->GetMainArray()->SubArray(1)->NomFInverter, "Generic_Grid_50kW.OND");
  ASSERT_TRUE(s.Save().HasNoFatalError());

  // Its file is in the workspace, and the variant read from disk holds the inverter.
  EXPECT_TRUE(fs::exists(written));
  TMainWindow reopened(tarvik_testing::UiTestFolder(QStringLiteral("save_components_admin2")));
  reopened.ProjectForm()->Tell = [](const QString&) {};
  ASSERT_TRUE(reopened.OpenProject(QString::fromStdString((fs::path(folder) / "Saved.PRJ").string())));
  const TSubArray* sub = reopened.Session().Variant()->GetMainArray()->SubArray(1);
  EXPECT_EQ(sub->NomFInverter, "Generic_Grid_50kW.OND");
  ASSERT_NE(sub->Inverter, nullptr);
}

}  // namespace
}  // namespace tarvik::ui
