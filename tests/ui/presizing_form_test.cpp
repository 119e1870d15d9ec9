// The grid pre-sizing as a user runs it: the home window's "Preliminary estimate / Grid connected" opens the hub,
// the site page takes a site of the workspace, the system page shows the figures, the lights follow the steps;
// the figures are those of `tarvik-cli presize grid` for the same site, plane and power. The steps' rules without
// a window: which step is open and lit for which modification word, the project name following the site.
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <gtest/gtest.h>

#include "base/objects/obj_pv_types.h"
#include "tools/presizing/dimens_grid.h"
#include "ui/framework/ui_text.h"
#include "ui/presizing/presizing_form.h"
#include "ui/presizing/presizing_rules.h"
#include "ui/shell/main_window.h"
#include "util/text/number_format.h"
#include "ui_test_app.h"

namespace tarvik::ui {
namespace {

TEST(PresizingRules, StepsFollowTheModificationWord) {
  struct {
    uint32_t Modif;
    tPresizeStep Step;
    bool Enabled;
    tPresizeLight Light;
  } const cases[] = {
      // A new grid model (site and system to do): only the site is open, and red.
      {768, psSite, true, plRed},
      {768, psHorizon, false, plUnlit},
      {768, psSystem, false, plRed},
      {768, psResults, false, plRed},
      // Site done: horizon and system open; the results wait for the system.
      {512, psSite, true, plGreen},
      {512, psHorizon, true, plUnlit},
      {512, psSystem, true, plRed},
      {512, psResults, false, plRed},
      // Everything done (bit 0, changed, says nothing of the steps).
      {1, psSystem, true, plGreen},
      {1, psResults, true, plGreen},
      // Stand-alone with the site done but not the needs: the system waits for them.
      {1536, psNeeds, true, plRed},
      {1536, psSystem, false, plRed},
      {1024, psResults, true, plGreen},
  };
  for (const auto& c : cases) {
    const TPresizeStepState s = PresizeStepState(c.Modif, c.Step);
    EXPECT_EQ(s.Enabled, c.Enabled) << c.Modif << " step " << c.Step;
    EXPECT_EQ(s.Light, c.Light) << c.Modif << " step " << c.Step;
  }
  EXPECT_EQ(PresizeStepState(0, psHorizon, true).Light, plGreen);
  EXPECT_EQ(PresizeStepState(256, psHorizon, true).Light, plUnlit);
}

TEST(PresizingRules, TheProjectNameFollowsTheSite) {
  EXPECT_EQ(PresizeRenameSite("Roof at GENEVA, east", "Geneva", "Paris"), "Roof at Paris, east");
  EXPECT_EQ(PresizeRenameSite("Geneva Geneva", "geneva", "Bern"), "Bern Geneva");
  EXPECT_EQ(PresizeRenameSite("My own name", "Geneva", "Paris"), "My own name");
  EXPECT_EQ(PresizeRenameSite("Name", "", "Paris"), "Name");
}

// The command line's size lines (name -> value text).
std::map<std::string, std::string> CliSizes(const std::string& aArgs) {
  const std::string cmd = "'" TARVIK_CLI_EXE "' presize grid " + aArgs + " 2>/dev/null";
  FILE* out = ::popen(cmd.c_str(), "r");
  std::string text;
  if (out == nullptr) return {};
  char buf[4096];
  for (size_t n; (n = std::fread(buf, 1, sizeof buf, out)) > 0;) text.append(buf, n);
  ::pclose(out);
  std::map<std::string, std::string> sizes;
  const size_t start = text.find("size;value;unit\n");
  if (start == std::string::npos) return {};
  for (const QString& line : QString::fromStdString(text.substr(start)).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
    const QStringList f = line.split(QLatin1Char(';'));
    if (f.size() == 3) sizes[f[0].toStdString()] = f[1].toStdString();
  }
  return sizes;
}

// Runs aAct once the modal window of type T is on screen, filled and active, as a user finds it before typing: keys
// sent to a window that is not active reach no focused edit, so Tab leaves nothing and the edit is never read back
// (the next refresh of the window then writes the model's old value over the typed text). The offscreen platform
// activates a new modal window when it gets round to it, which may be after it is filled.
template <class T>
void WhenModal(std::function<void(T&)> aAct) {
  auto* poll = new QTimer;
  QObject::connect(poll, &QTimer::timeout, [poll, aAct] {
    auto* f = dynamic_cast<T*>(QApplication::activeModalWidget());
    if (f == nullptr || !f->FormReady()) return;
    if (!f->isActiveWindow()) {
      f->activateWindow();
      return;
    }
    poll->stop();
    poll->deleteLater();
    aAct(*f);
  });
  poll->start(10);
}

TEST(PresizingGrid, TheHomeWindowsEntryRunsThePresizingAsTheCommandLine) {
  tarvik_testing::EnsureUiApp();
  const QString projects = tarvik_testing::CopyDemoTree(QStringLiteral("presizing_grid"));
  TMainWindow main(tarvik_testing::UiTestFolder(QStringLiteral("presizing_grid_admin")));
  main.show();
  // The demo's site among the workspace's sites while the test runs (other tests list that folder too).
  const std::filesystem::path siteFile = std::filesystem::path(ObjPVTypeDir(pvSite)) / "Greensboro_USA.SIT";
  std::filesystem::create_directories(siteFile.parent_path());
  const bool ownSite = !std::filesystem::exists(siteFile);
  if (ownSite)
    std::filesystem::copy_file(std::filesystem::path(projects.toStdString()).parent_path() / "Sites" / "Greensboro_USA.SIT",
                               siteFile);
  struct TRemove {
    std::filesystem::path File;
    ~TRemove() {
      std::error_code ec;
      if (!File.empty()) std::filesystem::remove(File, ec);
    }
  } const removeSite{ownSite ? siteFile : std::filesystem::path()};

  QAction* entry = nullptr;
  for (QAction* a : main.findChildren<QAction*>())
    if (a->text() == UiText("UiPrelimGrid")) entry = a;
  ASSERT_NE(entry, nullptr);
  ASSERT_TRUE(entry->isEnabled());

  std::string area, pnom, energy, yield, figures;
  bool systemBeforeSite = true, resultsBeforeSystem = true, siteGreen = false, systemGreen = false;
  WhenModal<TDimensForm>([&](TDimensForm& hub) {
    systemBeforeSite = hub.StepButton(psSystem)->isEnabled();
    EXPECT_EQ(hub.StepLight(psSite), plRed);
    WhenModal<TDimensSituationForm>([&](TDimensSituationForm& site) {
      tarvik_testing::Choose(site.SiteCombo(), QStringLiteral("Greensboro_USA"));
      tarvik_testing::Press(site, QStringLiteral("OKBtn"));
    });
    tarvik_testing::Press(hub.StepButton(psSite));
    siteGreen = hub.StepLight(psSite) == plGreen;
    resultsBeforeSystem = hub.StepLight(psResults) != plRed;
    WhenModal<TDimensSystemForm>([&](TDimensSystemForm& sys) {
      tarvik_testing::Type(sys.Named<QLineEdit>(QStringLiteral("TiltEdit")), QStringLiteral("30"));
      tarvik_testing::Type(sys.Named<QLineEdit>(QStringLiteral("AzimuthEdit")), QStringLiteral("10"));
      tarvik_testing::Type(sys.Named<QLineEdit>(QStringLiteral("PNomEdit")), QStringLiteral("5"));
      tarvik_testing::Press(sys.Radio(kPsTechnolMonoId));
      tarvik_testing::Press(sys.Radio(kPsMountingGroundId));
      tarvik_testing::Press(sys.Radio(kPsVentilFreeId));
      figures = sys.Figures()->text().toStdString();
      tarvik_testing::Press(sys, QStringLiteral("OKBtn"));
    });
    tarvik_testing::Press(hub.StepButton(psSystem));
    systemGreen = hub.StepLight(psSystem) == plGreen;
    TDimensGrid& m = hub.Model();
    area = FixedPointText(m.SurfActive, 1);
    pnom = FixedPointText(m.ArrayPNom, 3);
    energy = FixedPointText(m.AnnualYield, 3);
    yield = FixedPointText(m.SpecificYield(), 0);
    tarvik_testing::Press(hub, QStringLiteral("CloseBtn"));
  });
  entry->trigger();

  EXPECT_FALSE(systemBeforeSite);
  EXPECT_FALSE(resultsBeforeSystem);
  EXPECT_TRUE(siteGreen);
  EXPECT_TRUE(systemGreen);
  const auto cli = CliSizes("--site '" + siteFile.string() +
                            "' --tilt 30 --azimuth 10 --pnom 5 --technology mono --mounting ground --ventilation free");
  ASSERT_FALSE(cli.empty());
  EXPECT_EQ(area, cli.at("area"));
  EXPECT_EQ(pnom, cli.at("pnom"));
  EXPECT_EQ(energy, cli.at("energy"));
  EXPECT_EQ(yield, cli.at("specific_yield"));
  // The page showed the same figures.
  EXPECT_NE(figures.find(cli.at("energy")), std::string::npos) << figures;
  EXPECT_NE(figures.find(cli.at("area")), std::string::npos) << figures;
}

}  // namespace
}  // namespace tarvik::ui
