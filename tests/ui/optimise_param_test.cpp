// The plane dialog and the sheds' optimisation parameters as a user types into them: the plane's three values go
// back only with OK; the pitch and the active area ratio follow each other (50 % gives twice the collector width,
// a pitch of 100 widths the lower limit of 2 %), a pitch below the width is raised to it, a ratio above 100 % is
// refused, and Cancel gives the plot back its parameters.
#include <cmath>
#include <memory>
#include <numbers>
#include <string_view>

#include <QAbstractButton>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

#include "plot/solar/orientation_plot.h"
#include "project/variant/vcalcul.h"
#include "ui/session/project_session.h"
#include "ui/site/optimise_param_form.h"
#include "ui_test_app.h"

namespace tarvik::ui {
namespace {

constexpr double kOptDeg = std::numbers::pi / 180.0;

TEST(PlanCapteursFormTest, OnlyOkGivesTheValuesBack) {
  tarvik_testing::EnsureUiApp();
  double tilt = 30 * kOptDeg, azim = -10 * kOptDeg, albedo = 0.2;
  // Typed, then OK: the three values come back.
  {
    TPlanCapteursForm dlg(nullptr);
    QMetaObject::invokeMethod(
        &dlg,
        [&dlg] {
          QTRY_VERIFY(dlg.FormReady());
          EXPECT_EQ(dlg.AlbedoEdit()->text(), QStringLiteral("20"));  // a fraction shown in percent
          EXPECT_EQ(dlg.TiltEdit()->text(), QStringLiteral("30.0"));
          tarvik_testing::RetypeEdit(dlg.TiltEdit(), QStringLiteral("45"));
          dlg.AlbedoEdit()->setFocus();
          tarvik_testing::RetypeEdit(dlg.AlbedoEdit(), QStringLiteral("35"));
          dlg.TiltEdit()->setFocus();
          QTest::mouseClick(dlg.OkButton(), Qt::LeftButton);
        },
        Qt::QueuedConnection);
    EXPECT_EQ(dlg.Execute(tilt, azim, albedo), mrOk);
  }
  EXPECT_NEAR(tilt, 45 * kOptDeg, 1e-6);
  EXPECT_NEAR(azim, -10 * kOptDeg, 1e-6);
  EXPECT_NEAR(albedo, 0.35, 1e-9);
  // Typed, then Cancel: nothing comes back.
  TPlanCapteursForm dlg(nullptr);
  QMetaObject::invokeMethod(
      &dlg,
      [&dlg] {
        QTRY_VERIFY(dlg.FormReady());
        tarvik_testing::RetypeEdit(dlg.TiltEdit(), QStringLiteral("60"));
        dlg.AlbedoEdit()->setFocus();
        QTest::mouseClick(dlg.CancelButton(), Qt::LeftButton);
      },
      Qt::QueuedConnection);
  EXPECT_EQ(dlg.Execute(tilt, azim, albedo), mrCancel);
  EXPECT_NEAR(tilt, 45 * kOptDeg, 1e-6);
  EXPECT_NEAR(albedo, 0.35, 1e-9);
}

class OptimiseParamTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tarvik_testing::EnsureUiApp();
    const QString projects = tarvik_testing::CopyDemoTree(QStringLiteral("optimise_demo"));
    ASSERT_TRUE(Session.Open((projects + QStringLiteral("/Greensboro_Demo.PRJ")).toStdString()).HasNoFatalError());
    TOrientParams o;
    o.SetFieldType(ftSheds);
    o.Pitch = 1.5;  // below the width: rows that overlap
    o.CollectorWidth = 2;
    o.InstTilt = 25 * kOptDeg;
    Plot = std::make_unique<TOrientationPlot>(tPlotMode::pmBitMap, 3, o, *Session.Variant()->GetSiteEff());
    ASSERT_TRUE(Plot->ValidSite);
    Dlg = std::make_unique<TOptimiseParamForm>(nullptr);
    tarvik_testing::ReadBackAfterTyping(*Dlg);
  }
  void Type(QLineEdit* aEdit, const QString& aText) {
    tarvik_testing::RetypeEdit(aEdit, aText);
    Dlg->TiltEdit()->setFocus();
  }
  TOrientParams& Orient() { return Plot->MeteoMens.OrientParams(); }

  TProjectSession Session;
  // The pitch curve shows the pitch's and the area ratio's rows, the limit angle's curve its own row: each whole,
  // caption, edit and unit.
  void ExpectRowsShown(bool aPitch) const {
    for (const char* row : {"pitch", "areaRatio", "limitAngle"}) {
      const bool shown = aPitch == (std::string_view(row) != "limitAngle");
      for (const QString& name : {QString::fromLatin1(row), QLatin1String(row) + QStringLiteral("Label"),
                                  QLatin1String(row) + QStringLiteral("ULabel")}) {
        auto* w = Dlg->findChild<QWidget*>(name);
        ASSERT_NE(w, nullptr) << name.toStdString();
        EXPECT_EQ(w->isVisible(), shown) << name.toStdString();
      }
    }
  }

  std::unique_ptr<TOrientationPlot> Plot;
  std::unique_ptr<TOptimiseParamForm> Dlg;
};

TEST_F(OptimiseParamTest, PitchAndAreaRatioFollowEachOther) {
  // The dialog runs modally in Execute: its checks are made once it shows, the test acting from inside the loop.
  QMetaObject::invokeMethod(
      Dlg.get(),
      [this] {
        QTRY_VERIFY(Dlg->FormReady());
        // The pitch below the width is raised to it: area ratio 100 %.
        EXPECT_NEAR(Orient().Pitch, 2.0, 1e-12);
        EXPECT_EQ(Dlg->AreaEdit()->text(), QStringLiteral("100.00"));
        ExpectRowsShown(true);
        Type(Dlg->AreaEdit(), QStringLiteral("50"));
        EXPECT_NEAR(Orient().Pitch, 4.0, 1e-9);  // twice the collector width
        EXPECT_EQ(Dlg->PitchEdit()->text(), QStringLiteral("4.0"));
        Type(Dlg->PitchEdit(), QStringLiteral("200"));
        EXPECT_EQ(Dlg->AreaEdit()->text(), QStringLiteral("2.00"));  // 1 % held at the lower limit
        // Above 100 % the rows would overlap: refused, the pitch stays.
        Type(Dlg->AreaEdit(), QStringLiteral("120"));
        EXPECT_NEAR(Orient().Pitch, 200.0, 1e-9);
        EXPECT_FALSE(Dlg->TransferController().LastHint().isEmpty());
        Type(Dlg->AreaEdit(), QStringLiteral("40"));
        EXPECT_NEAR(Orient().Pitch, 5.0, 1e-9);
        // The other curve shows the limit angle instead.
        QTest::mouseClick(Dlg->LimitAngleRadio(), Qt::LeftButton);
        EXPECT_EQ(Plot->TypePlot, 4);
        ExpectRowsShown(false);
        QTest::mouseClick(Dlg->OkButton(), Qt::LeftButton);
        if (Dlg->isVisible()) {
          ADD_FAILURE() << "OK did not close: " << Dlg->TransferController().LastHint().toStdString();
          Dlg->reject();
        }
      },
      Qt::QueuedConnection);
  EXPECT_EQ(Dlg->Execute(*Plot), mrOk);
  EXPECT_EQ(Plot->TypePlot, 4);
  EXPECT_NEAR(Orient().Pitch, 5.0, 1e-9);
  EXPECT_FALSE(Plot->MeteoMens.OptimumValid);  // computed again at the next paint
}

TEST_F(OptimiseParamTest, CancelGivesThePlotItsParametersBack) {
  const double angLim = Plot->MeteoMens.AngLimFixe;
  QMetaObject::invokeMethod(
      Dlg.get(),
      [this] {
        QTRY_VERIFY(Dlg->FormReady());
        Type(Dlg->AreaEdit(), QStringLiteral("50"));
        Type(Dlg->TiltEdit(), QStringLiteral("35"));
        Dlg->AreaEdit()->setFocus();
        QTest::mouseClick(Dlg->LimitAngleRadio(), Qt::LeftButton);
        QTest::mouseClick(Dlg->CancelButton(), Qt::LeftButton);
      },
      Qt::QueuedConnection);
  EXPECT_EQ(Dlg->Execute(*Plot), mrCancel);
  EXPECT_NEAR(Orient().Pitch, 1.5, 1e-12);  // as the caller gave it, not raised
  EXPECT_NEAR(Orient().InstTilt, 25 * kOptDeg, 1e-12);
  EXPECT_EQ(Plot->TypePlot, 3);
  EXPECT_EQ(Plot->MeteoMens.AngLimFixe, angLim);
}

}  // namespace
}  // namespace tarvik::ui
