// The plane's orientation dialog over a copy of the demo project, as a user types into it: OK keeps what was typed,
// Cancel, Escape and the close box give the variant back its orientation, with no code of the dialog's own.
#include <cmath>
#include <functional>
#include <memory>
#include <numbers>
#include <string>

#include <QAbstractButton>
#include <QDir>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include "project/variant/vcalcul.h"
#include "ui/project/plane_dialog.h"
#include "ui/project/project_form.h"
#include "ui/shell/main_window.h"
#include "ui_test_app.h"

namespace tarvik::ui {
namespace {

constexpr double kDeg = std::numbers::pi / 180.0;

class PlaneDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tarvik_testing::EnsureUiApp();
    const QString projects = tarvik_testing::CopyDemoTree(QStringLiteral("plane_demo"));
    Window = std::make_unique<TMainWindow>(tarvik_testing::UiTestFolder(QStringLiteral("plane_admin")));
    Window->ProjectForm()->Tell = [](const QString&) {};
    ASSERT_TRUE(Window->OpenProject(QDir(projects).filePath(QStringLiteral("Greensboro_Demo.PRJ"))));
    Variant = Window->Session().Variant();
    ASSERT_NE(Variant, nullptr);
    // The demo's plane: 30 degrees facing the equator.
    ASSERT_NEAR(Variant->GetTilt(), 30.0 * kDeg, 1e-6);  // as the file holds it
    ASSERT_NEAR(Variant->GetAzimuth(), 0.0, 1e-9);
    Dlg = std::make_unique<TPlaneDialog>(Window.get(), *Variant);
    ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(*Dlg));
  }
  void TearDown() override {
    if (Dlg && Dlg->isVisible()) Dlg->reject();
    Dlg.reset();
  }
  // Types a tilt of 35 and an azimuth of -20 degrees, each left so that it reaches the variant.
  void TypeOrientation() {
    tarvik_testing::RetypeEdit(Dlg->TiltEdit(), QStringLiteral("35"));
    Dlg->AzimuthEdit()->setFocus();
    tarvik_testing::RetypeEdit(Dlg->AzimuthEdit(), QStringLiteral("-20"));
    Dlg->TiltEdit()->setFocus();
  }

  std::unique_ptr<TMainWindow> Window;
  TVCalcul* Variant = nullptr;
  std::unique_ptr<TPlaneDialog> Dlg;
};

TEST_F(PlaneDialogTest, TheCaptionsComeFromTheTextsAndTheValuesFromTheVariant) {
  EXPECT_EQ(Dlg->windowTitle(), QStringLiteral("Orientation of the plane"));
  EXPECT_EQ(Dlg->OkButton()->text(), QStringLiteral("OK"));
  EXPECT_EQ(Dlg->CancelButton()->text(), QStringLiteral("Cancel"));
  EXPECT_EQ(Dlg->TiltEdit()->text(), QStringLiteral("30.0"));
  EXPECT_EQ(Dlg->AzimuthEdit()->text(), QStringLiteral("0.0"));
}

TEST_F(PlaneDialogTest, OkKeepsTheTypedOrientation) {
  TypeOrientation();
  QTest::mouseClick(Dlg->OkButton(), Qt::LeftButton);
  EXPECT_FALSE(Dlg->isVisible());
  EXPECT_EQ(Dlg->result(), mrOk);
  EXPECT_TRUE(Dlg->Changed());
  EXPECT_NEAR(Variant->GetTilt(), 35.0 * kDeg, 1e-9);
  EXPECT_NEAR(Variant->GetAzimuth(), -20.0 * kDeg, 1e-9);
}

TEST_F(PlaneDialogTest, OkWithNothingTypedChangesNothing) {
  QTest::mouseClick(Dlg->OkButton(), Qt::LeftButton);
  EXPECT_EQ(Dlg->result(), mrOk);
  EXPECT_FALSE(Dlg->Changed());
  EXPECT_NEAR(Variant->GetTilt(), 30.0 * kDeg, 1e-6);
}

TEST_F(PlaneDialogTest, CancelEscapeAndTheCloseBoxGiveTheOrientationBack) {
  struct TCase {
    const char* Way;
    std::function<void(TPlaneDialog&)> Leave;
  };
  const TCase cases[] = {
      {"Cancel", [](TPlaneDialog& d) { QTest::mouseClick(d.CancelButton(), Qt::LeftButton); }},
      {"Escape", [](TPlaneDialog& d) { QTest::keyClick(d.TiltEdit(), Qt::Key_Escape); }},
      {"close box", [](TPlaneDialog& d) { d.close(); }},
  };
  for (const TCase& k : cases) {
    if (Dlg == nullptr) {
      Dlg = std::make_unique<TPlaneDialog>(Window.get(), *Variant);
      ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(*Dlg));
    }
    const double tilt = Variant->GetTilt(), azimuth = Variant->GetAzimuth();
    TypeOrientation();
    ASSERT_NEAR(Variant->GetTilt(), 35.0 * kDeg, 1e-9) << k.Way;  // the typing reached the variant
    ASSERT_NEAR(Variant->GetAzimuth(), -20.0 * kDeg, 1e-9) << k.Way;
    // A step of the arrow still waiting for its pause.
    QTest::mouseClick(Dlg->TiltUp(), Qt::LeftButton);
    k.Leave(*Dlg);
    EXPECT_FALSE(Dlg->isVisible()) << k.Way;
    EXPECT_EQ(Dlg->result(), mrCancel) << k.Way;
    EXPECT_EQ(Variant->GetTilt(), tilt) << k.Way;
    EXPECT_EQ(Variant->GetAzimuth(), azimuth) << k.Way;
    Dlg.reset();
  }
}

}  // namespace
}  // namespace tarvik::ui
