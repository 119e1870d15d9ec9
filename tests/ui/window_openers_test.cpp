// The windows that dialogs of lower folders open through the framework's openers: each opens as the program set it
// at start-up, and a program that set none is told so instead of a button that does nothing.
#include <functional>
#include <string>
#include <vector>

#include <QAction>
#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

#include "base/objects/contact.h"
#include "project/array/main_array.h"
#include "project/circuit/circuit_builder.h"
#include "project/orientation/coll_plane.h"
#include "project/variant/vcalcul.h"
#include "presizing_test_support.h"
#include "ui/framework/circuit_window.h"
#include "ui/framework/ui_text.h"
#include "ui/framework/window_openers.h"
#include "ui/presizing/presizing_form.h"
#include "ui/shell/window_openers_install.h"
#include "ui/shell/workspace_form.h"
#include "ui_test_app.h"
#include "user_actions.h"

namespace tarvik::ui {
namespace {

// No opener set while a test runs; the program's own ones again after it.
class WindowOpenersUnset : public ::testing::Test {
 protected:
  void SetUp() override {
    tarvik_testing::EnsureUiApp();
    SetWindowOpeners({});
    SetCircuitWindow({});
  }
  void TearDown() override { InstallWindowOpeners(); }
  // The one message told, a warning that the window is not part of the program.
  void ExpectToldNotSet(const char* aCase) {
    ASSERT_EQ(Messages.Messages().size(), 1u) << aCase;
    EXPECT_EQ(Messages.Messages()[0].Kind, tUiMessageKind::Tell) << aCase;
    EXPECT_EQ(Messages.Messages()[0].Type, mtWarning) << aCase;
    EXPECT_EQ(Messages.Messages()[0].Text, UiText("UiWindowNotSet")) << aCase;
  }
  tarvik_testing::TMessageHook Messages;
};

TEST_F(WindowOpenersUnset, EachOpenerTellsAndAnswersAsACancelledDialog) {
  TPlanCapteurs plane;
  TContact contact;
  TVCalcul variant;
  TMainArray array;
  TCircuitBuilder builder(&array);
  struct TCase {
    const char* Name;
    std::function<void()> Open;
  };
  const std::vector<TCase> cases{
      {"meteo file", [] { OpenMeteoFileWindow(nullptr, "Any.MET"); }},
      {"plane orientation", [&] { OpenPlaneOrientation(nullptr, plane); }},
      {"contact", [&] { EXPECT_FALSE(OpenContact(nullptr, contact, 2, true)); }},
      {"result export", [&] { OpenResultExport(nullptr, variant, uikWh); }},
      {"variant chooser", [] { EXPECT_EQ(ChooseVariantFile(nullptr, {"."}, stGrid, "P"), std::string()); }},
      {"workspace", [] { OpenWorkspace(nullptr); }},
      {"circuit window", [&] { ShowCircuitWindow(nullptr, builder); }},
  };
  for (const TCase& c : cases) {
    Messages.Clear();
    c.Open();
    ExpectToldNotSet(c.Name);
  }
  // The circuit window's other calls stand for a window that is not open.
  Messages.Clear();
  EXPECT_FALSE(CircuitWindowVisible());
  CircuitWindowChanged(TErrorList());
  ReleaseCircuitWindow(nullptr);
  EXPECT_TRUE(Messages.Messages().empty());
}

// The pre-sizing's Directories: the workspace dialog in the program, the message in a program that set none.
TEST_F(WindowOpenersUnset, ThePresizingsDirectoriesOpensTheWorkspaceOnceSet) {
  TDimensForm hub(nullptr);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(hub));
  QAction* directories = hub.findChild<QAction*>(QStringLiteral("DirectoriesMenu"));
  ASSERT_NE(directories, nullptr);
  directories->trigger();
  ExpectToldNotSet("unset");

  InstallWindowOpeners();
  Messages.Clear();
  bool shown = false;
  tarvik_testing::WhenModal<TWorkspaceForm>([&](TWorkspaceForm& aDlg) {
    shown = true;
    tarvik_testing::Press(aDlg.CloseButton());
  });
  directories->trigger();
  EXPECT_TRUE(shown);
  EXPECT_TRUE(Messages.Messages().empty());
}

}  // namespace
}  // namespace tarvik::ui
