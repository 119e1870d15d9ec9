// The DC-grid system dialog on a copy of the demo project's grid variant, driven as a user does: opening makes it
// a DC grid, the planned power and the supply voltage size the array, a sub-array without a module shows no
// figures and divides by nothing, and Cancel gives the variant back byte for byte, the DC grid's fields included.
#include <cmath>
#include <memory>

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPixmap>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include "components/pv_module/pv_module.h"
#include "project/array/main_array.h"
#include "project/array/sub_array.h"
#include "project/system/system.h"
#include "project/variant/vcalcul.h"
#include "simvars/var_simul_list.h"
#include "ui/framework/ui_text.h"
#include "ui/gridsystem/dc_grid_form.h"
#include "ui/gridsystem/system_schema_form.h"
#include "ui/project/project_form.h"
#include "ui/shell/main_window.h"
#include "system_dialog_fixture.h"
#include "ui_test_app.h"
#include "util/core/texts.h"
#include "util/text/units.h"

namespace tarvik::ui {
namespace {

class DcGridFormTest : public tarvik_testing::SystemDialogTest {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(OpenDemo(QStringLiteral("dc_grid"), QStringLiteral("Greensboro_Demo.PRJ")));
    ASSERT_NE(Variant->GetMainArray(), nullptr);
    Sub = Variant->GetMainArray()->SubArrayEff();
    ASSERT_NE(Sub, nullptr);
  }
  void TearDown() override {
    Form.reset();
    Window.reset();
  }
  TSystemegridDCForm& Shown() {
    Form = std::make_unique<TSystemegridDCForm>(Window->ProjectForm(), *Variant);
    tarvik_testing::ShowFilledAndActive(*Form);
    return *Form;
  }
  QLineEdit* Edit(const char* aName) { return Form->findChild<QLineEdit*>(QLatin1String(aName)); }

  std::unique_ptr<TSystemegridDCForm> Form;
  TSubArray* Sub = nullptr;
};

TEST_F(DcGridFormTest, PlannedPowerAndSupplySizeTheArrayAndCancelGivesAllBack) {
  const QString folder = tarvik_testing::UiTestFolder(QStringLiteral("dc_grid_cancel"));
  const std::string before = VariantAsSaved(folder);
  const tSystemType kind = Variant->Systeme->SystemType;
  ASSERT_NE(kind, stDCGrid);
  Shown();
  EXPECT_EQ(Form->HelpScreen(), kDcGridHelpTopic);
  EXPECT_EQ(Variant->Systeme->SystemType, stDCGrid);
  ASSERT_NE(Sub->PVModule, nullptr);
  ASSERT_TRUE(Sub->PVModule->IsValidModel());
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Type(Edit("PrePowerEdit"), QStringLiteral("5")));
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Type(Edit("VoltageNomEdit"), QStringLiteral("48")));
  // 0.96 x 48 V over the module's operating Vmpp; 5 kWp over a string's power.
  const TPVModule& m = *Sub->PVModule;
  const int series = std::max(1, static_cast<int>(std::nearbyint(0.96 * 48 / std::max(m.VMppOper, 1.0))));
  EXPECT_EQ(Sub->NModSerie, series);
  EXPECT_EQ(Sub->NStringCh, std::max(1, static_cast<int>(std::nearbyint(5.0 / (m.PNom * series / 1000.0)))));
  EXPECT_TRUE(Form->SerieDefaultBox()->isChecked());
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Type(Edit("PV_UserResistEdit"), QStringLiteral("100")));
  EXPECT_DOUBLE_EQ(Variant->Systeme->RResPV, 0.1);
  EXPECT_NE(Form->LossLabel()->text(), QStringLiteral("0.0"));
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(*Form, QStringLiteral("CancelBtn")));
  EXPECT_EQ(Variant->Systeme->SystemType, kind);
  EXPECT_EQ(VariantAsSaved(folder), before);
}

// A re-size by the planned power or the supply voltage changes what the system is simulated with: its results are
// no longer valid after OK, though no count box or regulation was touched by hand.
TEST_F(DcGridFormTest, AResizeTellsTheSystemItsResultsAreStale) {
  for (const char* edit : {"PrePowerEdit", "VoltageNomEdit"}) {
    SCOPED_TRACE(edit);
    Sub->PNomSizing = 0;
    Variant->Systeme->SetSimulationSuccessful();
    TSystemegridDCForm& f = Shown();
    ASSERT_TRUE(Variant->Systeme->HasValidResults());
    ASSERT_NO_FATAL_FAILURE(tarvik_testing::Type(Edit(edit), QLatin1String(std::string(edit) == "PrePowerEdit" ? "5" : "96")));
    ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(f, QStringLiteral("OKBtn")));
    ASSERT_EQ(f.result(), mrOk);
    EXPECT_FALSE(Variant->Systeme->HasValidResults());
    Form.reset();
  }
}

TEST_F(DcGridFormTest, ASubArrayWithoutModuleShowsNoFigures) {
  Sub->PVModule.reset();
  Sub->NomFPann.clear();
  Sub->PNomSizing = 5;
  TSystemegridDCForm& f = Shown();
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Type(Edit("VoltageNomEdit"), QStringLiteral("48")));
  EXPECT_EQ(f.LossLabel()->text(), QStringLiteral("0.0"));
  EXPECT_TRUE(f.Figures()->text().isEmpty());
  EXPECT_FALSE(f.SerieDefaultBox()->isEnabled());
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(*Form, QStringLiteral("OKBtn")));
  EXPECT_EQ(f.result(), mrOk);
}

// What needs what: the sizing voltages a module file, the modules needed a planned power too, the array's
// operating values a valid module; the captions say so in their own words.
TEST_F(DcGridFormTest, EachFigureWaitsForWhatItNeeds) {
  Sub->PNomSizing = 0;
  TSystemegridDCForm& f = Shown();
  ASSERT_TRUE(Sub->PVModule != nullptr && Sub->PVModule->IsValidModel());
  const auto label = [&f](const char* aName) { return f.findChild<QLabel*>(QLatin1String(aName)); };
  EXPECT_TRUE(label("ModOperLabel")->isEnabled());
  EXPECT_FALSE(label("ModNeededLabel")->isEnabled());
  EXPECT_TRUE(label("ArrayOperVLabel")->isEnabled());
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Type(Edit("PrePowerEdit"), QStringLiteral("5")));
  EXPECT_TRUE(label("ModNeededLabel")->isEnabled());
  EXPECT_EQ(label("ModNeededVLabel")->text().toInt(), static_cast<int>(std::nearbyint(5000 / Sub->PVModule->PNom)));
  EXPECT_EQ(label("ModOperLabel")->text(), UiText("SizingVoltage", toSpaceColonAfter));
  EXPECT_EQ(label("Label3")->text(), QString::fromStdString(T("NumberOfXX", {T("Modules")}, toCapital)));
  EXPECT_EQ(label("NModParallULabel")->text(), UiText("inParallel"));
  EXPECT_EQ(label("PV_UserResistULabel")->text(), QString::fromStdString(TUnits::UName(uimOhm)));
  EXPECT_TRUE(f.windowTitle().contains(QStringLiteral("  \"") + QString::fromStdString(Variant->Comment)));
  // A module whose model is not valid keeps its file's figures greyed and the array's.
  Sub->PVModule->SetCalculBit(kPVMValidModel, false);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Type(Edit("PrePowerEdit"), QStringLiteral("6")));
  EXPECT_TRUE(label("ModOperLabel")->isEnabled());
  EXPECT_FALSE(label("ArrayOperVLabel")->isEnabled());
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(*Form, QStringLiteral("CancelBtn")));
}

// The sketch button shows the DC grid's schema, from the program's pictures, over the dialog (its middle within
// the dialog, not in a corner of the screen).
TEST_F(DcGridFormTest, TheSketchButtonShowsTheDcGridsSchema) {
  Shown();
  // The dialog where the user moved it, away from the screen's corners.
  const QRect screen = Form->screen()->availableGeometry();
  Form->move(screen.center() - QPoint(Form->width() / 4, Form->height() / 4));
  QApplication::processEvents();
  QSize shown;
  QRect placed;
  QTimer::singleShot(0, [&shown, &placed] {
    auto* w = dynamic_cast<TSystemSchemaForm*>(QApplication::activeModalWidget());
    if (w == nullptr || !QTest::qWaitFor([w] { return w->FormReady(); }, 5000)) return;
    shown = w->Image()->pixmap().size();
    placed = w->geometry();
    tarvik_testing::Press(*w, QStringLiteral("CloseBtn"));
  });
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(*Form, QStringLiteral("SchemaBtn")));
  EXPECT_EQ(shown, QSize(400, 200));
  EXPECT_TRUE(Form->geometry().contains(placed.center()))
      << "the sketch at " << placed.x() << ", " << placed.y() << ", its dialog at " << Form->x() << ", " << Form->y();
  EXPECT_TRUE(Form->isVisible());
}

// A DC grid sized by its dialog (5 kWp on a 48 V line) and simulated: its array losses lead from the nominal energy
// to the energy at the maximum power point, so the saved results raise no "Incoherent simulation results". The
// wiring loss had been replaced by the one at the line's operating point, which the energy at the maximum power
// point does not carry: every run was off by the difference ("Error in the balance of the array losses: 1.02%").
TEST_F(DcGridFormTest, ItsArrayLossesLeadToTheEnergyAtTheMaximumPowerPoint) {
  Shown();
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Type(Edit("PrePowerEdit"), QStringLiteral("5")));
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Type(Edit("VoltageNomEdit"), QStringLiteral("48")));
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(*Form, QStringLiteral("OKBtn")));
  ASSERT_EQ(Variant->Systeme->SystemType, stDCGrid);
  Window->Session().SetModified();
  ASSERT_TRUE(Window->Session().Simulate({}).HasNoFatalError());
  ASSERT_TRUE(Window->Session().Save().HasNoFatalError());
  TVarSimulList& L = *Variant->VarList;
  const auto year = [&L](TVarIdent aVar) { return L.ValueN(aVar, 0, vaMonth, uikWh, 1.0); };
  double losses = 0;
  for (TVarIdent v : {viDegrLss, viGIncLss, viTempLss, viSpctCor, viShdElec, viLigSoak, viModQual, viLIDLoss, viMisLoss,
                      viMismBak, viOhmLoss, viMixLoss})
    losses += year(v);
  EXPECT_GT(year(viOhmLoss), 0.001 * year(viEArrNom)) << "the array's wiring takes its part";
  EXPECT_NEAR(year(viEArrNom) - losses, year(viEArrMPP), 0.002 * year(viEArrMPP));
  const tErrorRec check = Variant->VerifSimulResults();
  EXPECT_FALSE(check.HasErrorOrWarning()) << check.EMessage << "\n" << check.EAdvice;
}

}  // namespace
}  // namespace tarvik::ui

