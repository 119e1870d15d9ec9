// The pumping system dialog on a copy of the demo pumping project, driven as a user does: the dashboard's System
// button opens it with the pre-sizing's suggestions, the pumps in parallel follow the needs' flow and the array
// follows the pumps, Cancel after many edits gives the variant back byte for byte, and the command
// line proposes the dialog's counts without touching the file.
#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

#include <gtest/gtest.h>

#include "components/pumping/pump.h"
#include "project/array/main_array.h"
#include "project/array/sub_array.h"
#include "components/pumping/pump_controller.h"
#include "project/system/system.h"
#include "project/variant/vcalcul.h"
#include "ui/project/project_form.h"
#include "ui/shell/main_window.h"
#include "ui/system/pumping_system_form.h"
#include "util/files/dos_str.h"
#include "ui_test_app.h"

namespace tarvik::ui {
namespace {

std::string PmpSaved(TVCalcul& aVariant, const QString& aFolder) {
  const std::string path = QDir(aFolder).filePath(QStringLiteral("variant.txt")).toStdString();
  {
    TDOSStr out(path, dosCreate);
    aVariant.Write(out);
    out.Close();
  }
  std::ifstream in(path, std::ios::binary);
  std::stringstream all;
  all << in.rdbuf();
  return all.str();
}

class PumpingFormTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tarvik_testing::EnsureUiApp();
    Projects = tarvik_testing::CopyDemoTree(QStringLiteral("pumping_system"));
    Window = std::make_unique<TMainWindow>(tarvik_testing::UiTestFolder(QStringLiteral("pumping_system_admin")));
    Window->ProjectForm()->Tell = [](const QString&) {};
    Window->ProjectForm()->Ask = [](const QString&) { return static_cast<int>(QMessageBox::No); };
    Window->show();
    ASSERT_TRUE(Window->OpenProject(QDir(Projects).filePath(QStringLiteral("Greensboro_Pumping.PRJ"))));
    Variant = Window->Session().Variant();
    ASSERT_NE(Variant, nullptr);
    ASSERT_EQ(Variant->Systeme->SystemType, stPumping);
  }
  void TearDown() override {
    Form.reset();
    Window.reset();
  }
  TSystemPumpingForm& Shown() {
    Form = std::make_unique<TSystemPumpingForm>(Window->ProjectForm(), *Variant);
    tarvik_testing::ShowFilledAndActive(*Form);
    return *Form;
  }
  template <class T = QLineEdit>
  T* Get(const char* aName) {
    return Form->findChild<T*>(QLatin1String(aName));
  }

  QString Projects;
  std::unique_ptr<TMainWindow> Window;
  std::unique_ptr<TSystemPumpingForm> Form;
  TVCalcul* Variant = nullptr;
};

TEST_F(PumpingFormTest, TheDashboardOpensItWithThePresizingSuggestions) {
  auto* button = Window->ProjectForm()->findChild<QPushButton*>(QStringLiteral("systemButton"));
  ASSERT_NE(button, nullptr);
  ASSERT_TRUE(button->isEnabled());
  bool seen = false;
  double pv = 0;
  QTimer::singleShot(0, Window.get(), [&] {
    auto* dlg = dynamic_cast<TSystemPumpingForm*>(QApplication::activeModalWidget());
    if (dlg == nullptr) return;
    seen = true;
    pv = Variant->Systeme->PreSizingPPNomPV;
    tarvik_testing::Press(*dlg, QStringLiteral("CancelBtn"));
  });
  tarvik_testing::Press(button);
  ASSERT_TRUE(seen);
  EXPECT_GT(pv, 0);
}

TEST_F(PumpingFormTest, PumpsInParallelFollowTheNeedsAndTheArrayFollowsThePumps) {
  TSystemPumpingForm& f = Shown();
  EXPECT_EQ(f.HelpScreen(), kPumpingHelpTopic);
  TSysteme& sys = *Variant->Systeme;
  auto* pump = dynamic_cast<TPump*>(sys.Pump.get());
  ASSERT_NE(pump, nullptr);
  const double flowOne = pump->FlowRMax(sys.HeadMaxSyst);
  ASSERT_GT(flowOne, 0.01);
  // The needs' nominal flow over one pump's flow at the head, the whole number that fall short plus one.
  EXPECT_EQ(f.Defaults().NPumpsParall, static_cast<int>(sys.PreSizingFlowRNom / flowOne) + 1);
  f.Pages()->setCurrentIndex(ppPump);
  // Two pumps in parallel: the array proposed for twice the power, more modules.
  const int modules1 = f.Defaults().NStringCh * f.Defaults().NModSerie;
  ASSERT_GT(modules1, 0);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Type(Get("NPumpParallEdit"), QStringLiteral("2")));
  EXPECT_EQ(sys.NPumpsEParall, 2);
  EXPECT_EQ(sys.NPumpsWParall, 2);
  EXPECT_GT(f.Defaults().NStringCh * f.Defaults().NModSerie, modules1);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(*Form, QStringLiteral("CancelBtn")));
  EXPECT_EQ(sys.NPumpsEParall, 1);
}

TEST_F(PumpingFormTest, CancelAfterManyEditsGivesTheVariantBackByteForByte) {
  const QString folder = tarvik_testing::UiTestFolder(QStringLiteral("pumping_cancel"));
  const std::string before = PmpSaved(*Variant, folder);
  TSystemPumpingForm& f = Shown();
  int opened = 0;
  f.OpenComponent = [&opened](TObjPV& aComponent) {
    if (auto* p = dynamic_cast<TPump*>(&aComponent)) p->PMax_Abs *= 2;
    ++opened;
    return static_cast<int>(mrOk);
  };
  f.Pages()->setCurrentIndex(ppPump);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Type(Get("NPumpSerieEdit"), QStringLiteral("2")));
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(Get<QPushButton>("PumpOpenBtn")));
  EXPECT_EQ(opened, 1);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Type(Get("AcceptedMissingEdit"), QStringLiteral("10")));
  f.Pages()->setCurrentIndex(ppSubArray);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Type(Get("NModSerieEdit"), QStringLiteral("5")));
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(Get<QPushButton>("ResizeBtn")));
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(*Form, QStringLiteral("CancelBtn")));
  EXPECT_EQ(PmpSaved(*Variant, folder), before);
}

TEST_F(PumpingFormTest, AControlModeChosenGivesTheSubArrayItsUniversalController) {
  TSystemPumpingForm& f = Shown();
  f.Pages()->setCurrentIndex(ppSubArray);
  QComboBox* modes = f.ControlModeCombo();
  // The demo's pump has a DC motor and works alone: no cascading, no AC inverter.
  EXPECT_EQ(modes->findData(static_cast<int>(rpCascade)), -1);
  EXPECT_EQ(modes->findData(static_cast<int>(rpMPPT_ACInv)), -1);
  const int fixed = modes->findData(static_cast<int>(rpDC_DCConv));
  ASSERT_GE(fixed, 0);
  tarvik_testing::TMessageHook hook;
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Choose(modes, fixed));
  TSubArray& sa = *Variant->GetMainArray()->SubArrayEff();
  // The system accepts a fixed-voltage converter for the demo's pump without a word.
  EXPECT_TRUE(hook.Messages().empty());
  ASSERT_EQ(f.AppliedMode(), rpDC_DCConv);
  EXPECT_TRUE(sa.UsesDCDCConverter());
  EXPECT_FALSE(sa.UsesMPPTConverter());
  EXPECT_TRUE(sa.UsesUniversalController());
  const auto* c = dynamic_cast<const TPmpController*>(sa.Controller.get());
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->TypeRegulPmp, rpDC_DCConv);
  EXPECT_FALSE(sa.NomFController.empty());
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(*Form, QStringLiteral("CancelBtn")));
  EXPECT_EQ(Variant->GetMainArray()->SubArrayEff()->NomFController, "Tarvik_DemoMPPT1200W.RLP");
}

TEST_F(PumpingFormTest, TheCommandLineProposesTheDialogsCounts) {
  const std::string prj = QDir(Projects).filePath(QStringLiteral("Greensboro_Pumping.PRJ")).toStdString();
  const std::string vc0 = QDir(Projects).filePath(QStringLiteral("Greensboro_Pumping.VC0")).toStdString();
  const auto content = [](const std::string& aPath) {
    std::ifstream in(aPath, std::ios::binary);
    std::stringstream all;
    all << in.rdbuf();
    return all.str();
  };
  const std::string before = content(vc0);
  const std::string cmd = "'" TARVIK_CLI_EXE "' sizing '" + prj + "' 2>/dev/null";
  FILE* out = ::popen(cmd.c_str(), "r");
  ASSERT_NE(out, nullptr);
  std::string text;
  char buf[4096];
  for (size_t n; (n = std::fread(buf, 1, sizeof buf, out)) > 0;) text.append(buf, n);
  ::pclose(out);
  EXPECT_EQ(content(vc0), before);
  const QStringList lines = QString::fromStdString(text).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  ASSERT_EQ(lines.size(), 2) << text;
  const QStringList f = lines[1].split(QLatin1Char(';'));
  ASSERT_EQ(f.size(), 10);
  const TPumpingDefaults& d = Shown().Defaults();
  EXPECT_EQ(f[1].toInt(), d.NModSerie);
  EXPECT_EQ(f[2].toInt(), d.NStringCh);
  EXPECT_EQ(f[8].toInt(), d.NPumpsSerie);
  EXPECT_EQ(f[9].toInt(), d.NPumpsParall);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(*Form, QStringLiteral("CancelBtn")));
}

}  // namespace
}  // namespace tarvik::ui
