// The fixed operating voltage tool: the wiring resistance as shown, the periods kept consistent, nothing computed
// (and 0 V handed back) without meteo or module, the optimum on the demo meteo year and module.
#include <filesystem>
#include <fstream>
#include <string>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include "base/databases/database_list.h"
#include "base/databases/database_lists.h"
#include "components/pv_module/pv_module.h"
#include "plot/content/curve_set_plot.h"
#include "ui/array/voltage_optimise_form.h"
#include "ui/array/voltage_optimise_session.h"
#include "ui_test_app.h"

namespace tarvik::ui {
namespace {

using tarvik_testing::RetypeEdit;

TEST(VoltageOptimise, WiringResistanceShown) {
  tarvik_testing::EnsureUiApp();
  const struct {
    double length;
    int noWire;
    std::string text;
  } cases[] = {
      {100, 2, "752 mOhm"},   // 18.8 x 0.001 x 100 / 2.5 = 0.752 Ω
      {100, 1, "1.25 Ohm"},   // / 1.5 = 1.2533 Ω
      {20, 2, "150 mOhm"},
      {100, 14, "27 mOhm"},   // a number beyond the list takes its last section, 70 mm²: 0.0269 Ω
  };
  for (const auto& c : cases) {
    TVoltageOptimiseSession s;
    s.WireLength = c.length;
    s.NoWire = c.noWire;
    s.Refresh(TVoltOptSender::vsNone);
    EXPECT_EQ(s.ResistanceText(), c.text) << c.length << " m, wire " << c.noWire;
  }
}

TEST(VoltageOptimise, PeriodsKeptConsistent) {
  tarvik_testing::EnsureUiApp();
  using TS = std::array<bool, 3>;
  const struct {
    bool array, res;
    TS before;
    TVoltOptSender sender;
    TS after;
  } cases[] = {
      // Both kinds of curves: the period ticked last stays alone.
      {true, true, {true, true, false}, TVoltOptSender::vsSummer, {false, true, false}},
      {true, true, {true, false, true}, TVoltOptSender::vsYear, {true, false, false}},
      // Only the array output: year and summer may show together.
      {true, false, {true, true, false}, TVoltOptSender::vsSummer, {true, true, false}},
      // Ticking the losses while year and summer show leaves the year.
      {true, true, {true, true, false}, TVoltOptSender::vsShowRes, {true, false, false}},
      {true, true, {false, true, true}, TVoltOptSender::vsShowArray, {false, true, false}},
  };
  for (const auto& c : cases) {
    TVoltageOptimiseSession s;
    s.ShowArray = c.array;
    s.ShowRes = c.res;
    s.ShowSeason = c.before;
    s.Refresh(c.sender);
    EXPECT_EQ(s.ShowSeason, c.after) << static_cast<int>(c.sender);
  }
}

TEST(VoltageOptimise, OptimumOnTheDemoYear) {
  tarvik_testing::EnsureUiApp();
  TVoltageOptimiseSession s;
  s.NPSerie = 4;
  s.Refresh(TVoltOptSender::vsNone);
  EXPECT_FALSE(s.Computed);
  EXPECT_EQ(s.OptimVoltage, 0);
  const std::string data = std::string(TARVIK_SOURCE_DATA_DIR) + "/DataRO/Demo/";
  ASSERT_TRUE(s.LoadMeteo(data + "Meteo/Greensboro_USA_TMY3.MET").HasNoFatalError());
  s.Refresh(TVoltOptSender::vsNone);
  EXPECT_FALSE(s.Computed);  // no module yet
  ASSERT_TRUE(s.LoadModule(data + "PVModules/Tarvik_TarvikDemo400M.pan").HasNoFatalError());
  s.Refresh(TVoltOptSender::vsNone);
  ASSERT_TRUE(s.Computed);
  // The voltages span 0.7 to 1.3 times the array's MPP voltage at 1000 W/m² and 50 °C; the best one after the
  // losses lies inside, below the Vmp of 4 modules at 25 °C (4 x 41.2 V), the modules being warmer in the sun.
  EXPECT_GT(s.OptimVoltage, s.Opt.Voltages[0]);
  EXPECT_LT(s.OptimVoltage, s.Opt.Voltages[6]);
  EXPECT_LT(s.OptimVoltage, 4 * 41.2);
  // The voltage is the one held after the wire and the diode: a wire of 5 Ω (400 m of 1.5 mm²) drops tens of volts
  // at the array's current of about 9 A, and the best voltage held falls with it.
  const double first = s.OptimVoltage;
  s.WireLength = 400;
  s.NoWire = 1;
  s.Refresh(TVoltOptSender::vsOther);
  EXPECT_LT(s.OptimVoltage, first - 20);
  EXPECT_FALSE(s.Content().Channels.empty());
}

TEST(VoltageOptimise, ToolAsAUserWorksIt) {
  tarvik_testing::EnsureUiApp();
  TVoltageOptimiseForm dlg(nullptr);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(dlg));
  RetypeEdit(dlg.WireLengthEdit(), QStringLiteral("100"));
  QTest::keyClick(dlg.WireLengthEdit(), Qt::Key_Tab);
  EXPECT_EQ(dlg.ResistanceLabel()->text(), QStringLiteral("752 mOhm"));
  ASSERT_TRUE(dlg.Session().LoadMeteo(std::string(TARVIK_SOURCE_DATA_DIR) + "/DataRO/Demo/Meteo/Greensboro_USA_TMY3.MET")
                  .HasNoFatalError());
  ASSERT_TRUE(dlg.Session().LoadModule(std::string(TARVIK_SOURCE_DATA_DIR) + "/DataRO/Demo/PVModules/Tarvik_TarvikDemo400M.pan")
                  .HasNoFatalError());
  RetypeEdit(dlg.SeriesEdit(), QStringLiteral("4"));
  QTest::keyClick(dlg.SeriesEdit(), Qt::Key_Tab);
  EXPECT_GT(dlg.OptimVoltage(), 0);
  EXPECT_FALSE(dlg.Plot()->Content.Channels.empty());
  // Both kinds of curves: ticking the summer leaves it alone.
  QTest::mouseClick(dlg.ShowResBox(), Qt::LeftButton, {}, QPoint(6, dlg.ShowResBox()->height() / 2));
  QTest::mouseClick(dlg.SeasonBox(1), Qt::LeftButton, {}, QPoint(6, dlg.SeasonBox(1)->height() / 2));
  EXPECT_FALSE(dlg.SeasonBox(0)->isChecked());
  EXPECT_TRUE(dlg.SeasonBox(1)->isChecked());
}

// A meteo file of the list that can no longer be read is told when chosen: the box goes back to the file the
// curves come from, which stays in use.
TEST(VoltageOptimise, AnUnreadableMeteoFileIsToldAndTheFormerKept) {
  tarvik_testing::EnsureUiApp();
  namespace fs = std::filesystem;
  const fs::path dir = fs::path(tarvik_testing::UiTestFolder(QStringLiteral("voltage_optimise_meteo")).toStdString());
  const fs::path good = dir / "Good.MET", spoilt = dir / "Spoilt.MET";
  fs::copy_file(fs::path(TARVIK_SOURCE_DATA_DIR) / "DataRO" / "Demo" / "Meteo" / "Greensboro_USA_TMY3.MET", good);
  std::ofstream(spoilt, std::ios::trunc) << "not a meteo file\n";
  TVoltageOptimiseForm dlg(nullptr);
  QString told;
  dlg.Tell = [&](const QString&, const QString& aText) { told = aText; };
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(dlg));
  // The two files offered as the list offers its files: the name, and the path behind it.
  QComboBox* box = dlg.MeteoCombo();
  box->addItem(QStringLiteral("Good.MET"), QString::fromStdString(good.string()));
  box->addItem(QStringLiteral("Spoilt.MET"), QString::fromStdString(spoilt.string()));
  const int g = box->count() - 2, s = box->count() - 1;
  box->setCurrentIndex(g);
  emit box->activated(g);
  const TMeteo* drawnFrom = dlg.Session().Meteo();
  ASSERT_NE(drawnFrom, nullptr);
  EXPECT_TRUE(told.isEmpty());
  box->setCurrentIndex(s);
  emit box->activated(s);
  EXPECT_FALSE(told.isEmpty());
  EXPECT_EQ(box->currentIndex(), g);
  EXPECT_EQ(dlg.Session().Meteo(), drawnFrom);
}

}  // namespace
}  // namespace tarvik::ui
