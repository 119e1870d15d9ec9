// The PV module dialog's model page acting as a user: shunt points placed with the right button on the picture and
// fitted, the derived labels, a typed series resistance leaving its default only once read back, Cancel giving the
// module back.
#include <cmath>
#include <memory>

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include "components/pv_module/pv_module.h"
#include "plot/content/module_plots.h"
#include "plot/engine/plot_axis.h"
#include "ui/components/pvmodule/model_image.h"
#include "ui/components/pvmodule/model_page_host.h"
#include "ui/components/pvmodule/model_params_page.h"
#include "ui/framework/transfer_controller.h"
#include "ui_test_app.h"

namespace tarvik::ui {
namespace {

using tarvik_testing::CopyDemoTree;
using tarvik_testing::EnsureUiApp;
using tarvik_testing::RetypeEdit;
using tarvik_testing::ShowFilledAndActive;

class PVModelPagesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureUiApp();
    QDir d(CopyDemoTree(QStringLiteral("pv_model_pages")));
    d.cdUp();
    ASSERT_EQ(fModule.ReadObjet(d.filePath(QStringLiteral("PVModules/Tarvik_TarvikDemo330M.pan")).toStdString()), 0);
    ASSERT_TRUE(fModule.SetFullModele().HasNoFatalError());
    fDlg = std::make_unique<TPVModulePageHost>(nullptr, fModule);
    fPage = new TModelParamsPage(fDlg->Pages(), fModule, fDlg->TransferController());
    fDlg->AddPage(fPage, QStringLiteral("Model"));
  }
  void TearDown() override { fDlg.reset(); }
  TPVModule fModule;
  std::unique_ptr<TPVModulePageHost> fDlg;
  TModelParamsPage* fPage = nullptr;
};

TEST_F(PVModelPagesTest, ShuntPointsPlacedWithTheMouseAreFitted) {
  fPage->StartSubPage = 1;
  ASSERT_NO_FATAL_FAILURE(ShowFilledAndActive(*fDlg));
  TPVModelImage* img = fPage->RShuntImage();
  ASSERT_TRUE(img->isVisible());
  img->Redraw();
  TRShuntPlot* plot = fPage->RShuntPlot();
  ASSERT_NE(plot->AxeX, nullptr);
  // Points of a known law, R0 = 4 Rshunt, E = 5.5, at 100, 300 and 700 W/m².
  const double rsh = fModule.Rshunt, r0 = 4 * rsh, e = std::exp(-5.5);
  const double base = (rsh - r0 * e) / (1 - e);
  const double gs[] = {100, 300, 700};
  for (double g : gs) {
    const double r = base + (r0 - base) * std::exp(-5.5 * g / 1000);
    const QPoint at(plot->AxeX->ValPixS(g, false), plot->AxeY->ValPixS(r, false));
    QTest::mouseClick(img, Qt::RightButton, Qt::NoModifier, at);
    img->Redraw();
  }
  ASSERT_TRUE(fModule.RpMesure);
  EXPECT_EQ(fModule.RpMesure->NPtsEff, 3);
  EXPECT_EQ(fModule.RP0Fit, 0.0);  // placing points clears a former fit
  EXPECT_TRUE(fPage->RShNPtsLabel()->text().startsWith(QStringLiteral("3")));
  QTest::mouseClick(fPage->RShFitBtn(), Qt::LeftButton);
  // The pixels round the points a little: the law comes back within a few percent.
  EXPECT_NEAR(fModule.RP0Fit, r0, 0.08 * r0);
  EXPECT_NEAR(fModule.RPExpFit, 5.5, 0.5);
  EXPECT_DOUBLE_EQ(fModule.RShunt_0, fModule.RP0Fit);
  EXPECT_DOUBLE_EQ(fModule.RShuntExp, fModule.RPExpFit);
  // A right click on a point removes it.
  const QPoint on(plot->AxeX->ValPixS(fModule.RpMesure->P(2).X, false),
                  plot->AxeY->ValPixS(fModule.RpMesure->P(2).Y, false));
  QTest::mouseClick(img, Qt::RightButton, Qt::NoModifier, on);
  EXPECT_EQ(fModule.RpMesure->NPtsEff, 2);
  // Cancel: the module as it came, without the points.
  fDlg->reject();
  EXPECT_FALSE(fModule.RpMesure);
}

TEST_F(PVModelPagesTest, DerivedLabelsAndTypedSeriesResistance) {
  fModule.SetRSerieDefault(true);
  ASSERT_NO_FATAL_FAILURE(ShowFilledAndActive(*fDlg));
  const struct {
    double I0, Mu;
    const char *I0Text, *MuText;
  } cases[] = {{25, 0, "25.0 nA", ""}, {2.5, -0.0012, "2.500 nA", "- 0.001/K"}, {2.5, 0.002, "2.500 nA", "+ 0.002/K"}};
  for (const auto& c : cases) {
    fModule.I0Ref = c.I0;
    fModule.muGamma = c.Mu;
    fDlg->TransferController().ClearActualSender();
    fDlg->StoreVariables();
    EXPECT_EQ(fPage->DiodeSaturVLabel()->text(), QString::fromLatin1(c.I0Text));
    EXPECT_EQ(fPage->MuGammaLabel()->text(), QString::fromLatin1(c.MuText));
  }
  ASSERT_TRUE(fModule.SetFullModele().HasNoFatalError());
  fModule.SetRSerieDefault(true);
  fDlg->StoreVariables();
  // Typing alone keeps the default (the entry may still be refused); the value read back ends it.
  RetypeEdit(fPage->RSerieEdit(), QStringLiteral("0.18"));
  EXPECT_TRUE(fModule.UsesRSerieDefault());
  QTest::keyClick(fPage->RSerieEdit(), Qt::Key_Tab);
  EXPECT_NEAR(fModule.Rserie, 0.18, 1e-9);
  EXPECT_FALSE(fModule.UsesRSerieDefault());
  EXPECT_FALSE(fPage->RSerieCheckB()->isChecked());
}

}  // namespace
}  // namespace tarvik::ui
