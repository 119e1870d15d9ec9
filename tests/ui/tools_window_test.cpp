// The tools window from the Tools menu: its buttons in the words of "Texts.csv", a tool opened over the window when
// its dialog is registered.
#include <QAction>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include "ui/shell/main_window.h"
#include "ui/shell/tools_form.h"
#include "ui_test_app.h"

namespace tarvik::ui {
namespace {

TEST(ToolsWindow, ButtonsOpenTheRegisteredToolsOverTheWindow) {
  tarvik_testing::EnsureUiApp();
  TMainWindow main(tarvik_testing::UiTestFolder(QStringLiteral("tools_admin")));
  int opened = 0;
  QWidget* openedOver = nullptr;
  RegisterToolOpener(TToolKind::PlaneOrientation, [&](TFormAnc& aParent) {
    ++opened;
    openedOver = &aParent;
  });
  main.OpenTools([&](TToolsForm& aForm) {
    ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(aForm));
    const std::pair<TToolKind, const char*> captions[] = {
        {TToolKind::SolarParameters, "Tables/graphs of solar param."},
        {TToolKind::PlaneOrientation, "Plane orientation"},
        {TToolKind::MonthlyMeteo, "Monthly meteo computations"},
        {TToolKind::ArrayBehaviour, "Electrical behaviour of PV arrays"}};
    for (const auto& [kind, caption] : captions) {
      EXPECT_EQ(aForm.ToolButton(kind)->text(), QString::fromUtf8(caption));
      // The site folder's two tools, the meteo folder's monthly tool and the array behaviour tool are registered
      // with the home window.
      EXPECT_TRUE(aForm.ToolButton(kind)->isEnabled()) << caption;
    }
    // The meteo folder's typical-year tool is registered with the home window too.
    EXPECT_EQ(aForm.ToolButton(TToolKind::TMYGeneration)->text(), QStringLiteral("TMY generation"));
    EXPECT_TRUE(aForm.ToolButton(TToolKind::TMYGeneration)->isEnabled());
    QTest::mouseClick(aForm.ToolButton(TToolKind::PlaneOrientation), Qt::LeftButton);
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(openedOver, &aForm);
    EXPECT_TRUE(aForm.isVisible());  // the window stays for the next tool
    QTest::mouseClick(aForm.CloseButton(), Qt::LeftButton);
    EXPECT_FALSE(aForm.isVisible());
  });
  RegisterToolOpener(TToolKind::PlaneOrientation, {});
  EXPECT_FALSE(HasToolOpener(TToolKind::PlaneOrientation));
}

}  // namespace
}  // namespace tarvik::ui
