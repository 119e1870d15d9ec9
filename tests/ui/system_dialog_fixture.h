#pragma once
// The set-up the system dialogs' tests share: a copy of the demo tree of their own, the main window on an
// administration folder of their own, a demo project opened on the dashboard with its current variant, and the
// dashboard's own boxes answered (nothing told, "No" to its questions), so that only the dialog under test asks;
// the shared component lists are made again afterwards.
#include <cmath>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include <QComboBox>
#include <QStringList>

#include <QDir>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QString>

#include <gtest/gtest.h>

#include "base/databases/database_lists.h"
#include "base/environment/init_var.h"
#include "base/objects/commercial.h"
#include "components/storage/battery.h"
#include "meteo/meteo_mens.h"
#include "project/system/system.h"
#include "project/variant/vcalcul.h"
#include "site/horizon.h"
#include "ui/framework/form_anc.h"
#include "ui/framework/help_window.h"
#include "ui/project/project_form.h"
#include "ui/shell/main_window.h"
#include "util/files/dos_str.h"
#include "ui_test_app.h"

namespace tarvik_testing {

class SystemDialogTest : public ::testing::Test {
 protected:
  ~SystemDialogTest() override {
    Window.reset();
    // The dialogs leave the shared component lists filtered and sorted, and the preferences on the last choices,
    // as the user left them for the next dialog: the next test starts from a program just started.
    if (tarvik::InitVar && fKept) {
      tarvik::InitVar->LastBatTechno = fKept->LastBatTechno;
      tarvik::InitVar->LastBatt = fKept->LastBatt;
      tarvik::InitVar->LastPVModule = fKept->LastPVModule;
      tarvik::InitVar->LastRegul = fKept->LastRegul;
      tarvik::InitVar->LastPump = fKept->LastPump;
    }
    tarvik::CreateDatabaseLists();
  }

  // Opens aProject of a demo copy named aCopy; the test stops (fatal) when the project or its variant is missing.
  void OpenDemo(const QString& aCopy, const QString& aProject) {
    EnsureUiApp();
    if (tarvik::InitVar) {
      fKept = std::make_unique<TKeptChoices>();
      fKept->LastBatTechno = tarvik::InitVar->LastBatTechno;
      fKept->LastBatt = tarvik::InitVar->LastBatt;
      fKept->LastPVModule = tarvik::InitVar->LastPVModule;
      fKept->LastRegul = tarvik::InitVar->LastRegul;
      fKept->LastPump = tarvik::InitVar->LastPump;
    }
    Projects = CopyDemoTree(aCopy);
    Window = std::make_unique<tarvik::ui::TMainWindow>(UiTestFolder(aCopy + QStringLiteral("_admin")));
    Window->ProjectForm()->Tell = [](const QString&) {};
    Window->ProjectForm()->Ask = [](const QString&) { return static_cast<int>(QMessageBox::No); };
    Window->show();
    ASSERT_TRUE(Window->OpenProject(QDir(Projects).filePath(aProject)));
    Variant = Window->Session().Variant();
    ASSERT_NE(Variant, nullptr);
  }

  // Presses the help button aName of aForm, as a user does; true when its topic aTopic opened, in the help
  // window or said missing by its page.
  static bool HelpOpens(tarvik::ui::TFormAnc& aForm, const char* aName, int aTopic) {
    QString told;
    aForm.TellHelp = [&told](const QString& aText) { told = aText; };
    if (tarvik::ui::THelpWindow::Existing() != nullptr) tarvik::ui::THelpWindow::Instance().close();
    auto* b = aForm.findChild<QPushButton*>(QLatin1String(aName));
    if (b == nullptr || !b->isVisible()) return false;
    QTest::mouseClick(b, Qt::LeftButton);
    aForm.TellHelp = {};
    if (told.contains(QString::number(aTopic) + QStringLiteral(".html"))) return true;
    return told.isEmpty() && tarvik::ui::THelpWindow::Existing() != nullptr &&
           tarvik::ui::THelpWindow::Instance().Topic() == aTopic;
  }

  // The current variant as a save writes it, through the file variant.txt of aFolder: Cancel is checked by
  // comparing it before the dialog and after.
  std::string VariantAsSaved(const QString& aFolder) const {
    const std::string path = QDir(aFolder).filePath(QStringLiteral("variant.txt")).toStdString();
    {
      tarvik::TDOSStr out(path, tarvik::dosCreate);
      Variant->Write(out);
      out.Close();
    }
    return FileText(path);
  }
  // The whole content of the file aPath (empty when it cannot be read).
  static std::string FileText(const std::string& aPath) {
    std::ifstream in(aPath, std::ios::binary);
    std::stringstream all;
    all << in.rdbuf();
    return all.str();
  }

  QString Projects;
  std::unique_ptr<tarvik::ui::TMainWindow> Window;
  tarvik::TVCalcul* Variant = nullptr;

 private:
  struct TKeptChoices {
    tarvik::TBattMainTechno LastBatTechno = tarvik::baAllTechno;
    int32_t LastBatt = 0, LastPVModule = 0, LastRegul = 0, LastPump = 0;
  };
  std::unique_ptr<TKeptChoices> fKept;
};

// The saved project aProject passes the checks of a run: the command line simulates it, and the yearly value
// aColumn it prints (the energy used, the water pumped) is above 0.
inline void ExpectTheCommandLineSimulates(const QString& aProject, const QString& aColumn) {
  const TCliRun run = RunCli({QStringLiteral("simulate"), aProject}, true);
  EXPECT_EQ(run.ExitCode, 0) << run.Text;
  const std::optional<QString> value = CliColumnValue(run.Text, aColumn);
  ASSERT_TRUE(value.has_value()) << run.Text;
  EXPECT_GT(value->toDouble(), 0) << run.Text;
}

// After a maker chosen in a system dialog's battery list: the battery combo lists aRows batteries, none of the
// demo's own ("Demo" in their model), and its current row is the system's battery, one of aMaker's with a file
// named after it (the sample database's "Generic_...").
inline void ExpectTheMakersBatteryChosen(const QComboBox& aBatteries, const tarvik::TSysteme& aSys, const std::string& aMaker,
                                         int aRows) {
  QStringList rows;
  for (int r = 0; r < aBatteries.count(); ++r) rows << aBatteries.itemText(r);
  EXPECT_EQ(aBatteries.count(), aRows) << rows.join(QLatin1Char('|')).toStdString();
  EXPECT_FALSE(rows.join(QLatin1Char('|')).contains(QStringLiteral("Demo"))) << rows.join(QLatin1Char('|')).toStdString();
  ASSERT_GE(aBatteries.currentIndex(), 0);
  EXPECT_EQ(aSys.NomFBattery.rfind(aMaker + "_", 0), 0u) << aSys.NomFBattery;
  const auto* pack = dynamic_cast<const tarvik::TBattery*>(aSys.Batterie.get());
  ASSERT_NE(pack, nullptr);
  EXPECT_EQ(pack->Commercial->Manufacturer, aMaker);
  EXPECT_TRUE(aBatteries.currentText().contains(QString::fromStdString(pack->Commercial->Model)))
      << aBatteries.currentText().toStdString() << " / " << pack->Commercial->Model;
}

// The variant's horizon enters a system dialog's pre-sizing: a far horizon of 25 degrees all round takes irradiance
// from the plane, so that the same needs ask for more PV power; without a horizon the model computes none. aShow opens
// the dialog and gives its model's monthly meteo, aPower the proposed PV power, aClose cancels the dialog.
template <class TShow, class TPower, class TClose>
void ExpectAFarHorizonLowersThePresizing(tarvik::TVCalcul& aVariant, TShow aShow, TPower aPower, TClose aClose) {
  constexpr double kDeg = M_PI / 180;
  double globalWithout = 0, powerWithout = 0;
  for (const bool far : {false, true}) {
    if (far) {
      aVariant.Horizon->Horizon.SetLine({{-180 * kDeg, 25 * kDeg}, {0, 25 * kDeg}, {180 * kDeg, 25 * kDeg}});
      aVariant.Horizon->Horizon.Calcul = 1;  // switched on, as the horizon editor leaves a line that rises
    }
    const tarvik::TMeteoMens& meteo = aShow();
    EXPECT_EQ(meteo.TypeCalcul[2], far);
    EXPECT_EQ(meteo.Horizon, far ? &aVariant.Horizon->Horizon : nullptr);
    const double global = meteo.Global(5, 12), power = aPower();
    ASSERT_GT(global, 0);
    ASSERT_GT(power, 0);
    if (far) {
      EXPECT_LT(global, 0.9 * globalWithout);
      EXPECT_GT(power, 1.1 * powerWithout);
    }
    globalWithout = global, powerWithout = power;
    ASSERT_NO_FATAL_FAILURE(aClose());
  }
}

}  // namespace tarvik_testing
