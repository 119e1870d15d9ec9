// The fixed operating voltage tool: the wiring resistance as shown, the periods kept consistent, nothing computed
// (and 0 V handed back) without meteo or module, the optimum on the demo meteo year and module; the modules narrowed
// to a maker, the meteo and module remembered, the up-downs, the y scale, Open, Print and Escape as a user works
// them.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>
#include <QTreeView>

#include <gtest/gtest.h>

#include "base/databases/database_list.h"
#include "base/databases/database_lists.h"
#include "base/environment/init_var.h"
#include "base/objects/commercial.h"
#include "base/objects/obj_pv_types.h"
#include "components/pv_module/pv_module.h"
#include "meteo/meteo.h"
#include "plot/content/curve_set_plot.h"
#include "report/document/print.h"
#include "ui/components/pvmodule/voltage_optimise_form.h"
#include "ui/components/pvmodule/voltage_optimise_session.h"
#include "ui/framework/plot_form.h"
#include "ui/meteo/meteo_file_form.h"
#include "presizing_test_support.h"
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

// The makers of the modules each once whatever their case, a maker's modules, and the element the boxes open on.
TEST(VoltageOptimise, MakersOfTheModulesAndTheElementOpenedOn) {
  const std::vector<TVoltOptEntry> modules{
      {1, "M1", "", "Generic"}, {2, "M2", "", "sample solar"}, {3, "M3", "", "Sample Solar"}, {4, "M4", "", ""},
      {6, "M6", "", "Acme"}};
  EXPECT_EQ(VoltOptManufacturers(modules), (std::vector<std::string>{"Acme", "Generic", "sample solar"}));
  const struct {
    std::string manuf;
    std::vector<int> nos;
  } of[] = {{"SAMPLE SOLAR", {2, 3}}, {"Acme", {6}}, {"Nobody", {}}, {"", {1, 2, 3, 4, 6}}};
  for (const auto& c : of) {
    std::vector<int> nos;
    for (const TVoltOptEntry& e : VoltOptModulesOf(modules, c.manuf)) nos.push_back(e.No);
    EXPECT_EQ(nos, c.nos) << c.manuf;
  }
  const struct {
    int last, byDefault, expected;
  } start[] = {
      {6, 3, 6},  // the one used last
      {5, 3, 3},  // gone from the list: the default one
      {0, 3, 3},  // none used yet
      {5, 9, 1},  // neither offered: the first
  };
  for (const auto& c : start)
    EXPECT_EQ(VoltOptStartElement(modules, c.last, c.byDefault), c.expected) << c.last << ", " << c.byDefault;
  EXPECT_EQ(VoltOptStartElement({}, 1, 3), 0);
}

// The drop-down's rows of a maker: the list's rows of the modules offered, in the list's order, titles and widths
// kept; a module offered that the list did not lay out still has a line, its text in the model's column.
TEST(VoltageOptimise, ColumnRowsOfTheModulesOffered) {
  TListColBox all;
  all.SetTitres(5, "Pnom;Techn.;Model;Manufacturer;Specifications");
  all.ColWidths[1] = 70;
  all.AddObject(" 120 Wp 40V;CdTe;  M3;  Acme;", 3);
  all.AddObject(" 300 Wp 30V;Si-poly;  M1;  Generic;", 1);
  all.AddObject(" 350 Wp 33V;Si-mono;  M2;  Acme;", 2);
  const std::vector<TVoltOptEntry> offered{{2, "M2", "", "Acme"}, {3, "M3", "", "Acme"}, {7, "M7  -  Acme", "", "Acme"}};
  const TListColBox of = VoltOptColumnsOf(all, offered);
  EXPECT_EQ(of.NColDef, 5);
  EXPECT_EQ(of.Titles, all.Titles);
  EXPECT_EQ(of.ColWidths[1], 70);
  const struct {
    int no;
    std::string text;
  } rows[] = {{3, " 120 Wp 40V;CdTe;  M3;  Acme;"}, {2, " 350 Wp 33V;Si-mono;  M2;  Acme;"}, {7, ";;M7  -  Acme"}};
  ASSERT_EQ(of.Items.size(), std::size(rows));
  for (size_t r = 0; r < std::size(rows); ++r) {
    EXPECT_EQ(of.Items[r].Object, rows[r].no) << r;
    EXPECT_EQ(of.Items[r].Text, rows[r].text) << r;
  }
}

// Chooses a line of a combo box as a user does, in its pop-up list.
bool VOPick(QComboBox* aBox, const QString& aText) {
  const int target = aBox->findText(aText, Qt::MatchStartsWith);
  if (target < 0) return false;
  aBox->showPopup();
  QAbstractItemView* v = aBox->view();
  const QModelIndex i = v->model()->index(target, 0);
  v->scrollTo(i);
  QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, v->visualRect(i).center());
  return aBox->currentIndex() == target;
}

// The tool over a workspace with two meteo files (the demo's year under two names) and the sample module database:
// three modules of "Generic", two of "Sample Solar". The preferences it changes are given back.
class VoltageOptimiseForm : public ::testing::Test {
 protected:
  void SetUp() override {
    tarvik_testing::EnsureUiApp();
    namespace fs = std::filesystem;
    const fs::path dir = ObjPVTypeDir(pvMeteo);
    fs::create_directories(dir);
    for (const char* name : {"VoltOptA_TMY3.MET", "VoltOptB_TMY3.MET"}) {
      fMeteo.push_back(dir / name);
      fs::copy_file(fs::path(TARVIK_SOURCE_DATA_DIR) / "DataRO" / "Demo" / "Meteo" / "Greensboro_USA_TMY3.MET",
                    fMeteo.back(), fs::copy_options::overwrite_existing);
    }
    ReadMeteoListAgain();
    fLastMeteo = InitVar->LastMeteo;
    fLastModule = InitVar->LastPVModule;
    InitVar->LastMeteo = 0;
    InitVar->LastPVModule = 0;
  }
  void TearDown() override {
    for (const auto& f : fMeteo) std::filesystem::remove(f);
    ReadMeteoListAgain();
    InitVar->LastMeteo = fLastMeteo;
    InitVar->LastPVModule = fLastModule;
  }
  static void ReadMeteoListAgain() {
    if (TListeObjetsPV* list = DatabaseListOfType(pvMeteo)) list->FreeAll();
  }
  // The line of the box whose text begins so; -1 when none.
  static int Line(const QComboBox* aBox, const QString& aBegin) { return aBox->findText(aBegin, Qt::MatchStartsWith); }
  static std::string ModelOf(const TPVModule* aModule) {
    return aModule != nullptr && aModule->Commercial ? aModule->Commercial->Model : std::string();
  }
  std::vector<std::filesystem::path> fMeteo;
  int fLastMeteo = 0, fLastModule = 0;
};

TEST_F(VoltageOptimiseForm, TheModulesNarrowedToTheirMaker) {
  TVoltageOptimiseForm dlg(nullptr);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(dlg));
  QComboBox* makers = dlg.ManufCombo();
  QComboBox* modules = dlg.ModuleCombo();
  // Opened on a module of the database, among its maker's.
  ASSERT_NE(dlg.Session().Module(), nullptr);
  ASSERT_GE(modules->currentIndex(), 0);
  const int all = [&] {
    EXPECT_TRUE(VOPick(makers, QStringLiteral("All manufacturers")));
    return modules->count();
  }();
  EXPECT_GE(all, 5);
  ASSERT_TRUE(VOPick(makers, QStringLiteral("Sample Solar")));
  ASSERT_EQ(modules->count(), 2);
  EXPECT_GE(Line(modules, QStringLiteral("SS-CdTe 120")), 0);
  EXPECT_GE(Line(modules, QStringLiteral("SS-M350 smart")), 0);
  // The module drawn from was another maker's: the first of this one's is taken, and the curves follow it.
  ASSERT_GE(modules->currentIndex(), 0);
  EXPECT_EQ(ModelOf(dlg.Session().Module()), modules->currentText().section(QStringLiteral("  -  "), 0, 0).toStdString());
  EXPECT_EQ(dlg.Session().Module()->Commercial->Manufacturer, "Sample Solar");
  ASSERT_TRUE(VOPick(modules, QStringLiteral("SS-M350 smart")));
  EXPECT_EQ(ModelOf(dlg.Session().Module()), "SS-M350 smart");
  ASSERT_TRUE(VOPick(makers, QStringLiteral("Generic")));
  EXPECT_EQ(modules->count(), 3);
  // Back to all of them: the module chosen stays chosen. The list sorts by power: Generic's first is its 300 Wp.
  ASSERT_TRUE(VOPick(makers, QStringLiteral("All manufacturers")));
  EXPECT_EQ(modules->count(), all);
  EXPECT_TRUE(modules->currentText().startsWith(QStringLiteral("Poly 300"))) << modules->currentText().toStdString();
}

// The modules drop down in the list's columns under their titles, by power (the sample database: 120, 300, 350,
// 400 and 540 Wp); a line picked in the power column is the module loaded.
TEST_F(VoltageOptimiseForm, TheModulesDropDownInColumns) {
  TVoltageOptimiseForm dlg(nullptr);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(dlg));
  QComboBox* modules = dlg.ModuleCombo();
  ASSERT_TRUE(VOPick(dlg.ManufCombo(), QStringLiteral("All manufacturers")));
  modules->showPopup();
  auto* view = qobject_cast<QTreeView*>(modules->view());
  ASSERT_NE(view, nullptr);
  EXPECT_TRUE(view->header()->isVisible());
  QAbstractItemModel* rows = view->model();
  const QStringList titles{"Pnom", "Techn.", "Model", "Manufacturer", "Specifications"};
  ASSERT_EQ(rows->columnCount(), titles.size());
  for (int c = 0; c < titles.size(); ++c) EXPECT_EQ(rows->headerData(c, Qt::Horizontal).toString(), titles[c]) << c;
  std::vector<std::string> byPower;
  int m350 = -1;
  for (int r = 0; r < rows->rowCount(); ++r) {
    const QString model = rows->index(r, 2).data().toString();
    for (const char* m : {"SS-CdTe 120", "Poly 300", "SS-M350 smart", "Mono 400", "Bifacial 540"})
      if (model.startsWith(QLatin1String(m))) byPower.emplace_back(m);
    if (model == QStringLiteral("SS-M350 smart")) m350 = r;
  }
  EXPECT_EQ(byPower, (std::vector<std::string>{"SS-CdTe 120", "Poly 300", "SS-M350 smart", "Mono 400", "Bifacial 540"}));
  ASSERT_GE(m350, 0);
  EXPECT_TRUE(rows->index(m350, 0).data().toString().startsWith(QStringLiteral("350 Wp")));
  EXPECT_EQ(rows->index(m350, 3).data().toString(), QStringLiteral("Sample Solar"));
  // The closed box shows the model; the curves are those of the module picked.
  const QModelIndex power = rows->index(m350, 0);
  view->scrollTo(power);
  QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(power).center());
  EXPECT_EQ(modules->currentIndex(), m350);
  EXPECT_EQ(modules->currentText(), QStringLiteral("SS-M350 smart"));
  ASSERT_NE(dlg.Session().Module(), nullptr);
  EXPECT_EQ(ModelOf(dlg.Session().Module()), "SS-M350 smart");
  EXPECT_EQ(dlg.Session().Module()->Commercial->Manufacturer, "Sample Solar");
  EXPECT_DOUBLE_EQ(dlg.Session().Module()->PNom, 350);
}

TEST_F(VoltageOptimiseForm, TheMeteoAndModuleChosenAreThoseOfTheNextOpening) {
  {
    TVoltageOptimiseForm dlg(nullptr);
    ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(dlg));
    // Only opened: nothing is remembered.
    EXPECT_EQ(InitVar->LastMeteo, 0);
    EXPECT_EQ(InitVar->LastPVModule, 0);
    ASSERT_TRUE(VOPick(dlg.MeteoCombo(), QStringLiteral("VoltOptB_TMY3.MET")));
    ASSERT_TRUE(VOPick(dlg.ManufCombo(), QStringLiteral("Sample Solar")));
    ASSERT_TRUE(VOPick(dlg.ModuleCombo(), QStringLiteral("SS-M350 smart")));
    EXPECT_NE(InitVar->LastMeteo, 0);
    EXPECT_NE(InitVar->LastPVModule, 0);
    QTest::mouseClick(dlg.CloseButton(), Qt::LeftButton);
  }
  TVoltageOptimiseForm again(nullptr);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(again));
  EXPECT_TRUE(again.MeteoCombo()->currentText().startsWith(QStringLiteral("VoltOptB_TMY3.MET")));
  ASSERT_NE(again.Session().Meteo(), nullptr);
  EXPECT_EQ(again.Session().Meteo()->NomF, "VoltOptB_TMY3.MET");
  EXPECT_EQ(again.ManufCombo()->currentText(), QStringLiteral("Sample Solar"));
  EXPECT_TRUE(again.ModuleCombo()->currentText().startsWith(QStringLiteral("SS-M350 smart")));
  EXPECT_EQ(ModelOf(again.Session().Module()), "SS-M350 smart");
}

// Each up-down steps its value by its step within its limits, and the curves are drawn again for it.
TEST_F(VoltageOptimiseForm, UpDownsStepTheirValues) {
  constexpr double kDeg = 0.01745329;  // the program's degree
  const struct {
    int edit;  // tilt, azimuth, series, parallel
    bool up;
    int clicks;
    double (*value)(const TVoltageOptimiseSession&);
    double expected;
  } cases[] = {
      {0, true, 1, [](const TVoltageOptimiseSession& s) { return s.TiltPl / kDeg; }, 35},
      {0, false, 7, [](const TVoltageOptimiseSession& s) { return s.TiltPl / kDeg; }, 0},  // 30 - 35 stops at 0
      {1, false, 2, [](const TVoltageOptimiseSession& s) { return s.AzimPl / kDeg; }, -10},
      {2, true, 3, [](const TVoltageOptimiseSession& s) { return double(s.NPSerie); }, 4},
      {3, true, 1, [](const TVoltageOptimiseSession& s) { return double(s.NPParall); }, 2},
  };
  for (const auto& c : cases) {
    TVoltageOptimiseForm dlg(nullptr);
    ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(dlg));
    ASSERT_TRUE(dlg.Session().Computed);
    const double before = dlg.OptimVoltage();
    QToolButton* b = c.up ? dlg.UpButton(c.edit) : dlg.DownButton(c.edit);
    for (int i = 0; i < c.clicks; ++i) QTest::mouseClick(b, Qt::LeftButton);
    // Read back after the pause of the clicks.
    QTRY_VERIFY(std::fabs(c.value(dlg.Session()) - c.expected) < 1e-6);
    if (c.edit == 2) {
      // Four modules in series: the best voltage, above the MPP voltage of one module, is drawn again.
      QTRY_VERIFY(dlg.OptimVoltage() > 3 * before);
    }
  }
}

// The y scale button steps the axis's upper end, which stays over the refreshes until the unit changes.
TEST_F(VoltageOptimiseForm, TheYScaleButtonStepsTheAxisAndKeepsIt) {
  TVoltageOptimiseForm dlg(nullptr);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(dlg));
  ASSERT_TRUE(dlg.Session().Computed);
  TScaleUpDown* scale = dlg.ScaleYUpDown();
  QTRY_VERIFY(scale->isVisible());
  const double top = dlg.Plot()->Content.AxisY.ValMax;
  QTest::mouseClick(scale->Next(), Qt::LeftButton);
  const double stepped = dlg.Plot()->Content.AxisY.ValMax;
  EXPECT_GT(stepped, top);
  RetypeEdit(dlg.WireLengthEdit(), QStringLiteral("50"));
  QTest::keyClick(dlg.WireLengthEdit(), Qt::Key_Tab);
  ASSERT_EQ(dlg.Session().WireLength, 50);
  EXPECT_EQ(dlg.Plot()->Content.AxisY.ValMax, stepped);
  // In percent the axis is the plot's own again: 1.05 times the MPP operation's percentage.
  const QList<QRadioButton*> units = dlg.findChildren<QRadioButton*>();
  ASSERT_EQ(units.size(), 2);
  QTest::mouseClick(units[1], Qt::LeftButton);
  ASSERT_EQ(dlg.Session().ShowUnit, 2);
  EXPECT_NEAR(dlg.Plot()->Content.AxisY.ValMax,
              1.05 * std::max(dlg.Session().Opt.ValuePmpp[0], dlg.Session().Opt.ValuePmpp[1]), 1e-9);
}

// Open shows the chosen meteo file in its window, or the module drawn from in its dialog; a meteo file deleted
// there is replaced by the file now at its place in the list.
TEST_F(VoltageOptimiseForm, OpenReachesTheMeteoWindowAndTheModuleDialog) {
  TVoltageOptimiseForm dlg(nullptr);
  std::vector<std::string> opened;
  dlg.OpenMeteoFile = [&](const std::string& aPath) { opened.push_back(aPath); };
  const TPVModule* edited = nullptr;
  dlg.EditModule = [&](TPVModule& bModule) {
    edited = &bModule;
    return 2;  // left without saving
  };
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(dlg));
  ASSERT_TRUE(VOPick(dlg.MeteoCombo(), QStringLiteral("VoltOptA_TMY3.MET")));
  QTest::mouseClick(dlg.MeteoOpenButton(), Qt::LeftButton);
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(std::filesystem::path(opened[0]), fMeteo[0]);
  EXPECT_EQ(dlg.Session().Meteo()->NomF, "VoltOptA_TMY3.MET");
  QTest::mouseClick(dlg.ModuleOpenButton(), Qt::LeftButton);
  EXPECT_EQ(edited, dlg.Session().Module());

  // A file added from the meteo window: the list is read again and offers it.
  const std::filesystem::path added = fMeteo[1].parent_path() / "VoltOptC_TMY3.MET";
  dlg.OpenMeteoFile = [&](const std::string&) {
    std::filesystem::copy_file(fMeteo[1], added);
    if (TListeObjetsPV* list = DatabaseListOfType(pvMeteo)) (void)list->AddFromNomFich(added.filename().string());
  };
  ASSERT_EQ(Line(dlg.MeteoCombo(), QStringLiteral("VoltOptC_TMY3.MET")), -1);
  QTest::mouseClick(dlg.MeteoOpenButton(), Qt::LeftButton);
  EXPECT_GE(Line(dlg.MeteoCombo(), QStringLiteral("VoltOptC_TMY3.MET")), 0);
  ASSERT_TRUE(VOPick(dlg.MeteoCombo(), QStringLiteral("VoltOptA_TMY3.MET")));

  // The file deleted in the meteo window: the tool goes on with the other one.
  dlg.OpenMeteoFile = [&](const std::string& aPath) { std::filesystem::remove(aPath); };
  QTest::mouseClick(dlg.MeteoOpenButton(), Qt::LeftButton);
  EXPECT_EQ(Line(dlg.MeteoCombo(), QStringLiteral("VoltOptA_TMY3.MET")), -1);
  EXPECT_TRUE(dlg.MeteoCombo()->currentText().startsWith(QStringLiteral("VoltOptB_TMY3.MET")));
  ASSERT_NE(dlg.Session().Meteo(), nullptr);
  EXPECT_EQ(dlg.Session().Meteo()->NomF, "VoltOptB_TMY3.MET");
  EXPECT_TRUE(dlg.Session().Computed);
}

// In the program, Open shows the meteo file in the meteo window (of the meteo folder, above this one).
TEST_F(VoltageOptimiseForm, OpenShowsTheMeteoFileInTheMeteoWindow) {
  TVoltageOptimiseForm dlg(nullptr);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(dlg));
  ASSERT_TRUE(VOPick(dlg.MeteoCombo(), QStringLiteral("VoltOptA_TMY3.MET")));
  bool shown = false;
  tarvik_testing::WhenModal<TMeteoTablesGraphsForm>([&](TMeteoTablesGraphsForm& aWindow) {
    shown = true;
    aWindow.reject();
  });
  QTest::mouseClick(dlg.MeteoOpenButton(), Qt::LeftButton);
  EXPECT_TRUE(shown);
}

// Print hands the study's page to the preview; a preview that fails is told and the tool stays.
TEST_F(VoltageOptimiseForm, PrintReachesThePreview) {
  TVoltageOptimiseForm dlg(nullptr);
  int pages = 0;
  std::string file;
  std::vector<std::string> sections;
  dlg.RunPreview = [&](TPrint& aPrint) {
    file = aPrint.FileName();
    ASSERT_TRUE(aPrint.Generate().HasNoFatalError());
    pages = aPrint.PageCount();
    for (int i = 1; i <= pages; ++i)
      for (const std::string& t : aPrint.Page(i).Texts()) sections.push_back(t);
  };
  QString told;
  dlg.Tell = [&](const QString&, const QString& aText) { told = aText; };
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(dlg));
  ASSERT_TRUE(dlg.PrintButton()->isEnabled());
  QTest::mouseClick(dlg.PrintButton(), Qt::LeftButton);
  EXPECT_EQ(file, "VoltageOptimization");
  EXPECT_GE(pages, 1);
  // The study's own page is in the document, not only a cover: its heading is drawn, and the whole study holds on
  // the one page.
  EXPECT_NE(std::find_if(sections.begin(), sections.end(),
                         [](const std::string& t) { return t.find("Optimization of the operating voltage") != std::string::npos; }),
            sections.end());
  EXPECT_EQ(pages, 1);
  EXPECT_TRUE(told.isEmpty());
  dlg.RunPreview = [](TPrint&) { throw std::runtime_error("no printer"); };
  QTest::mouseClick(dlg.PrintButton(), Qt::LeftButton);
  EXPECT_EQ(told, QStringLiteral("PrintPreviewForm: no printer"));
  EXPECT_TRUE(dlg.isVisible());
}

// A negative wire length is refused: the wire keeps its length and its resistance, the curves their losses.
TEST_F(VoltageOptimiseForm, ANegativeWireLengthIsRefused) {
  TVoltageOptimiseForm dlg(nullptr);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(dlg));
  RetypeEdit(dlg.WireLengthEdit(), QStringLiteral("-100"));
  QTest::keyClick(dlg.WireLengthEdit(), Qt::Key_Tab);
  EXPECT_EQ(dlg.Session().WireLength, 20);
  EXPECT_EQ(dlg.ResistanceLabel()->text(), QStringLiteral("150 mOhm"));  // 18.8 x 0.001 x 20 / 2.5 Ω
  EXPECT_GT(dlg.Session().WireRes, 0);
}

// Escape closes as Close does: the voltage handed back is that of the curves shown, and the preferences stay.
TEST_F(VoltageOptimiseForm, EscapeHandsBackTheVoltageShown) {
  TVoltageOptimiseForm dlg(nullptr);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(dlg));
  ASSERT_TRUE(dlg.Session().Computed);
  const double one = dlg.OptimVoltage();
  RetypeEdit(dlg.SeriesEdit(), QStringLiteral("4"));
  QTest::keyClick(dlg.SeriesEdit(), Qt::Key_Tab);
  ASSERT_EQ(dlg.Session().NPSerie, 4);
  const double four = dlg.OptimVoltage();
  EXPECT_GT(four, 3 * one);
  QTest::keyClick(&dlg, Qt::Key_Escape);
  EXPECT_FALSE(dlg.isVisible());
  EXPECT_EQ(dlg.Session().NPSerie, 4);
  EXPECT_EQ(dlg.OptimVoltage(), four);
  EXPECT_EQ(InitVar->LastMeteo, 0);
  EXPECT_EQ(InitVar->LastPVModule, 0);
}

}  // namespace
}  // namespace tarvik::ui
