// The shading factor table of a scene as a cell table, and the loss of a day's steps as a plot.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "plot/engine/recording_canvas.h"
#include "plot/shading/shading_factor_views.h"
#include "project/project/project.h"
#include "shading/objects/shd_field.h"
#include "shading/scene/shd_scene.h"
#include "site/geo_site.h"
#include "site/orient_params.h"
#include "util/core/texts.h"
#include "util/text/number_format.h"

namespace tarvik {
namespace {

constexpr double kViewsDeg = 0.01745329;

std::vector<std::vector<std::string>> ViewsRows(const std::string& text) {
  std::vector<std::vector<std::string>> rows;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::vector<std::string> cells;
    std::string cell;
    std::istringstream l(line);
    while (std::getline(l, cell, ';')) cells.push_back(cell);
    rows.push_back(cells);
  }
  return rows;
}

// One table of a precision 1 grid (19 azimuths of 20 degrees by 10 heights), its cells set by hand.
void FillViewsScene(TShdScene& scene) {
  auto t = std::make_unique<TShdTableField>();
  t->LongShed = 10.0;
  t->LargShed = 2.0;
  t->DInclin = 30 * kViewsDeg;
  t->ConstruitObjet3D();
  scene.AddObject(std::move(t));
  scene.FindOrientInFields(true);
  auto table = std::make_unique<TShdFactorTable>(&scene);
  table->InitInstance(foLinear, 1, 1, 30 * kViewsDeg, 0.0);
  for (int h = 1; h <= table->NBinH; ++h)
    for (int a = 1; a <= table->NBinAz; ++a) table->SetFOElement(a, h, 0.25);
  table->SetFOElement(1, 1, kShdTableBehindPlane);
  table->SetFOElement(2, 1, kShdTableNotComputed);
  table->SetFOElement(3, 1, 1.0);
  scene.TableOmbrLin[1] = std::move(table);
}

TEST(ShadingFactorViews, TableOfPrecisionOne) {
  TShdScene scene;
  FillViewsScene(scene);
  // In front of the plane (the sun at 90 degrees): a cell not computed and a cell wholly shaded.
  scene.TableOmbrLin[1]->SetFOElement(2, 10, kShdTableNotComputed);
  scene.TableOmbrLin[1]->SetFOElement(3, 10, 1.0);
  TShdFactorTableTab tab(tmBitMap, 1000, 400, 1, foLinear, scene);
  EXPECT_EQ(tab.NCol, 20);
  EXPECT_EQ(tab.NLig, 12);
  const auto rows = ViewsRows(tab.CopyToString(';'));
  // The azimuth row, the height row, then the heights from the top row (90) down to the bottom row (shown as 2).
  size_t head = 0;
  while (head < rows.size() && (rows[head].empty() || rows[head][0] != T("Azimuth"))) ++head;
  ASSERT_LT(head + 11, rows.size());
  ASSERT_EQ(rows[head].size(), 20u);
  EXPECT_NE(rows[head][1].find("-180"), std::string::npos);
  EXPECT_NE(rows[head][19].find("180"), std::string::npos);
  EXPECT_EQ(rows[head + 1][0], T("Height"));
  EXPECT_NE(rows[head + 2][0].find("90"), std::string::npos);
  const auto& bottom = rows[head + 11];
  ASSERT_EQ(bottom.size(), 20u);
  EXPECT_EQ(bottom[0], "  2\xC2\xB0");
  // The sun at 2 degrees behind the 30 degrees plane from azimuth -180 to -100: one mark, whatever the cell holds
  // (the behind mark, nothing computed, 1, or the value carried on for the interpolation).
  for (size_t a = 1; a <= 5; ++a) EXPECT_EQ(bottom[a], T("Behind_name")) << "a cell behind the plane, column " << a;
  EXPECT_EQ(bottom[10], "0.250") << "a cell in front of the plane";
  const auto& top = rows[head + 2];
  EXPECT_EQ(top[2], "") << "a cell not computed shows nothing";
  EXPECT_EQ(top[3], "1.000");
  EXPECT_EQ(top[4], "0.250");
  // Modules without their own table: the linear one is shown.
  TShdFactorTableTab mod(tmBitMap, 1000, 400, 1, foModules, scene);
  EXPECT_EQ(mod.Table(), scene.TableOmbrLin[1].get());
  // A scene without tables: 19 x 10 cells and only the headers.
  TShdScene empty;
  TShdFactorTableTab bare(tmBitMap, 1000, 400, 1, foLinear, empty);
  EXPECT_EQ(bare.NCol, 20);
  EXPECT_EQ(bare.NLig, 12);
  EXPECT_EQ(bare.Table(), nullptr);
}

// The window's title names the open project's file beside the scene's comment (the comment alone without one).
TEST(ShadingFactorViews, TheTitleNamesTheProjectAndTheScene) {
  TShdScene scene;
  scene.Comment = "Three rows";
  const auto saved = CurrentProject();
  auto project = std::make_shared<TProjet>();
  project->NomF = "Mine.PRJ";
  SetCurrentProject(project);
  const TShdFactorTableTab named(tmForm, 1000, 400, 1, foLinear, scene);
  SetCurrentProject(nullptr);
  const TShdFactorTableTab alone(tmForm, 1000, 400, 1, foLinear, scene);
  SetCurrentProject(saved);
  EXPECT_EQ(named.Caption, T("Project_") + "   Mine.PRJ,    Three rows");
  EXPECT_EQ(alone.Caption, T("Project_") + "   Three rows");
}

// A table shown in place of the scene's (the one chosen for printing): its own cells, kind and orientation, the
// view sized on its grid (precision 2: 13 azimuths of 30 degrees by 7 heights).
TEST(ShadingFactorViews, TableShownInPlaceOfTheScenes) {
  TShdScene scene;
  FillViewsScene(scene);
  TShdFactorTable chosen;
  chosen.InitInstance(foModules, 2, 2, 30 * kViewsDeg, 0.0);
  for (int h = 1; h <= chosen.NBinH; ++h)
    for (int a = 1; a <= chosen.NBinAz; ++a) chosen.SetFOElement(a, h, 0.625);
  TShdFactorTableTab tab(tmBitMap, 1000, 400, 1, foLinear, scene);
  tab.ShowTable(chosen);
  chosen.SetFOElement(1, 1, 0.0);  // the view shows its own copy
  EXPECT_EQ(tab.FOCalculTab, foModules);
  EXPECT_EQ(tab.NoOrientTab, 2);
  EXPECT_EQ(tab.NCol, chosen.NBinAz + 1);
  EXPECT_EQ(tab.NLig, chosen.NBinH + 2);
  const auto rows = ViewsRows(tab.CopyToString(';'));
  // The bottom row, shown as 2 degrees: the sun due south (the 7th azimuth) in front of the plane, at -180
  // behind it.
  size_t b = 0;
  while (b < rows.size() && (rows[b].empty() || rows[b][0] != "  2\xC2\xB0")) ++b;
  ASSERT_LT(b, rows.size());
  ASSERT_GE(rows[b].size(), 8u);
  EXPECT_EQ(rows[b][7], "0.625");
  EXPECT_EQ(rows[b][1], T("Behind_name"));
}

// The sky and ground line under a module table: the linear table's losses, also for the clone the dialog shows.
TEST(ShadingFactorViews, ModuleTableShowsTheLinearDiffuseLine) {
  TShdScene scene;
  FillViewsScene(scene);
  TShdFactorTable& lin = *scene.TableOmbrLin[1];
  for (int a = 1; a <= 3; ++a) lin.SetFOElement(a, 1, 0.25);
  auto mod = std::make_unique<TShdFactorTable>(&scene);
  mod->CopyInst(lin);
  mod->FOCalcul = foModules;
  for (double& v : mod->SFTable->Table) v = 0.9;
  scene.TableOmbrMod[1] = std::move(mod);
  const std::string line = T("ShadingFactorDiffuse") + ":  " + ReStr(lin.CalculFODiffus(), 0, 3) + "  " +
                           T("AndForAlbedo") + ":  " + ReStr(lin.CalculFOAlbedo(), 0, 3);
  ASSERT_NE(line.find(":  0.250"), std::string::npos) << line;
  TShdFactorTableTab tab(tmBitMap, 1000, 400, 1, foModules, scene);
  ASSERT_EQ(tab.Table(), scene.TableOmbrMod[1].get());
  EXPECT_NE(tab.CopyToString(';').find(line), std::string::npos) << tab.CopyToString(';');
  scene.SimulShadings = TShadingsMode(ShadingsModeBit(foLinear) | ShadingsModeBit(foModules));
  scene.NOrientTables = 1;
  const auto clone = scene.GetShdFactorTableClone(1, foModules, true);
  ASSERT_TRUE(clone);
  TShdFactorTableTab shown(tmBitMap, 1000, 400, 1, foLinear, scene);
  shown.ShowTable(*clone);
  EXPECT_NE(shown.CopyToString(';').find(line), std::string::npos) << shown.CopyToString(';');
}

// Under a table of a tracking orientation record, the sky and ground line names the plane it was integrated on.
TEST(ShadingFactorViews, TheDiffuseLineOfATrackingTableNamesItsPlane) {
  TShdScene scene;
  FillViewsScene(scene);
  TShdFactorTable& lin = *scene.TableOmbrLin[1];
  for (int a = 1; a <= 3; ++a) lin.SetFOElement(a, 1, 0.25);
  ASSERT_TRUE(lin.IsFullyDefined());
  const std::string plane =
      "  (" + T("Tilt_VShort") + ": 30.0\xC2\xB0,  " + T("Azimuth_Short") + ": 0.0\xC2\xB0)";
  TOrientParams fixed;
  fixed.SetFieldType(ftFixedPlane);
  lin.SetOrient(fixed);
  EXPECT_EQ(TShdFactorTableTab(tmBitMap, 1000, 400, 1, foLinear, scene).CopyToString(';').find(plane),
            std::string::npos);
  // The line drawn under the table lies within the table's client.
  const TShdFactorTableTab form(tmForm, 1000, 400, 1, foLinear, scene);
  EXPECT_GE(form.HClient, form.YP[2] + form.Interligne);
  EXPECT_EQ(form.WClient, form.XT + form.WT + form.XT);
  TOrientParams tracking;
  tracking.SetFieldType(ftTrackTwoAxis);
  lin.SetOrient(tracking);
  const std::string text = TShdFactorTableTab(tmBitMap, 1000, 400, 1, foLinear, scene).CopyToString(';');
  const size_t diffuse = text.find(T("ShadingFactorDiffuse") + ":  ");
  ASSERT_NE(diffuse, std::string::npos) << text;
  EXPECT_NE(text.find(plane, diffuse), std::string::npos) << text;
}

// The sky and ground line is drawn bold, a fifth larger than the cells (rounded), as the title; the cells after
// it in the normal font.
TEST(ShadingFactorViews, TheDiffuseLineIsDrawnBold) {
  struct TFontSeen : TTableDrawing, TFixedWidthTextMeasure {
    void Line(int, int, int, int) override {}
    void FillRect(const TTableRect&, TColor) override {}
    void TextOut(int, int, std::string_view text, bool, TColor) override {
      seen.push_back({std::string(text), FontSize(), FontBold()});
    }
    struct TSeen {
      std::string text;
      int size;
      bool bold;
    };
    std::vector<TSeen> seen;
  };
  TShdScene scene;
  FillViewsScene(scene);
  TShdFactorTable& lin = *scene.TableOmbrLin[1];
  for (int a = 1; a <= 3; ++a) lin.SetFOElement(a, 1, 0.25);
  const struct {
    int fontStd;
  } cases[] = {{10}, {8}};
  for (const auto& c : cases) {
    TShdFactorTableTab tab(tmBitMap, 1000, 400, 1, foLinear, scene);
    TFontSeen drawing;
    tab.Drawing = &drawing;
    tab.SetTextMeasure(&drawing);
    tab.FontSizeStd = c.fontStd;
    tab.Paint();
    const TFontSeen::TSeen* line = nullptr;
    for (const auto& t : drawing.seen)
      if (t.text.rfind(T("ShadingFactorDiffuse") + ":  ", 0) == 0) line = &t;
    ASSERT_NE(line, nullptr) << c.fontStd;
    EXPECT_TRUE(line->bold) << c.fontStd;
    EXPECT_EQ(line->size, tab.FontSizeT(int(std::lround(c.fontStd * 1.2)))) << c.fontStd;
    EXPECT_FALSE(drawing.FontBold()) << "the normal font again after it";
    EXPECT_EQ(drawing.FontSize(), tab.FontSizeT(c.fontStd));
    tab.SetTextMeasure(nullptr);
  }
}

// The day plot the scene keeps through its animation, from the plot's maker: painted on the canvas at each step.
TEST(ShadingFactorViews, DayPlotMadeForTheAnimation) {
  TShdScene scene;
  FillViewsScene(scene);
  TGeoSite site;
  site.Latitude = 0.0;
  site.Longitude = 0.0;
  site.TimeZone = 0.0;
  TRecordingCanvas canvas(1600, 1000);
  TShdAnimationRun run;
  run.Site = &site;
  run.DayPlot = ShdFactorDayPlotMaker(tPlotMode::pmBitMap, &canvas, &site);
  ASSERT_TRUE(scene.CalculAnimation(TDate{23, 3, 20, 0, 0, 0}, 60, run).HasNoFatalError());
  const auto* plot = dynamic_cast<const TShdFactorDayPlot*>(scene.FactOmbrageJourPlot.get());
  ASSERT_NE(plot, nullptr);
  EXPECT_EQ(&plot->ShadingFactors, &scene.DayShadingFactors);
  EXPECT_EQ(plot->Canvas, &canvas);
  EXPECT_EQ(plot->NPlotVal[1], int(scene.DayShadingFactors.Results.size())) << "painted after the last step";
  EXPECT_FALSE(canvas.OfKind(TRecordedKind::rkPolyline).empty() && canvas.OfKind(TRecordedKind::rkLine).empty());
}

// Percentage written after a title's text, as "Text 12.3 %"; -1 when absent.
double DayPlotPercent(const std::string& line, const std::string& text) {
  if (line.rfind(text + " ", 0) != 0) return -1.0;
  return std::stod(line.substr(text.size() + 1));
}

TEST(ShadingFactorViews, DayPlotOfTheSteps) {
  TShdScene scene;
  FillViewsScene(scene);
  TGeoSite site;
  site.Latitude = 0.0;
  site.Longitude = 0.0;
  site.TimeZone = 0.0;
  TDayShadingFactors day(0.25);
  day.SetDay(TDate{23, 3, 20, 0, 0, 0}, site);
  // Linear 10 %, module strings 30 % (the linear part included), the module layout 5 % on top of the linear.
  for (int s = 1; s <= day.NHourStep(); ++s) {
    TShadingFactorResult r;
    r.FDate = day.DateOfStep(s);
    r.LinFactors[0] = 0.1;
    r.ModFactors[0] = 0.3;
    r.MLFactors[0] = 0.05;
    day.Results.push_back(r);
  }
  constexpr TPlotColor kOrange = 0x0080FF;  // red 255, green 128, blue 0 as $BBGGRR
  const struct {
    TShadingsMode Mode;
    int NCurves;
    double Channel2;   // the electrical curve
    double ElecRatio;  // the day's electrical loss line over the linear one (the same weights); 0: no line
  } cases[] = {
      {ShadingsModeBit(foLinear), 1, 0.3, 0.0},
      {TShadingsMode(ShadingsModeBit(foLinear) | ShadingsModeBit(foModules)), 2, 0.3, 3.0},
      {TShadingsMode(ShadingsModeBit(foLinear) | ShadingsModeBit(foModLayout)), 2, 0.15, 0.5},
      {TShadingsMode(ShadingsModeBit(foLinear) | ShadingsModeBit(foModules) | ShadingsModeBit(foModLayout)), 2, 0.15,
       0.5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(int(c.Mode));
    scene.ShadingsMode = c.Mode;
    TRecordingCanvas canvas(1600, 1000);
    TShdFactorDayPlot plot(tPlotMode::pmBitMap, day, scene, &site);
    plot.SetCanvas(&canvas, tPlotMode::pmBitMap);
    plot.Paint();
    ASSERT_EQ(plot.NPlotVal[1], day.NHourStep());
    EXPECT_NEAR(plot.XPl[1][0], day.StartHour(), 1e-6);
    EXPECT_NEAR(plot.YPl[1][0], 0.1, 1e-6);
    EXPECT_NEAR(plot.YPl[2][0], c.Channel2, 1e-6);
    EXPECT_NEAR(plot.AxeX->ValLow, day.StartHour(), 1e-9);
    EXPECT_NEAR(plot.AxeY->ValUp, 1.0, 1e-9);
    EXPECT_EQ(plot.NCurves, c.NCurves);
    // A loss of 10 % at every step is 10 % of the day's beam over the global: below 10 %.
    const double lin = DayPlotPercent(plot.Tit2, T("BeamLinearLoss"));
    EXPECT_GT(lin, 0.0);
    EXPECT_LT(lin, 10.0);
    int orangeCurves = 0;
    for (const auto& p : canvas.Items)
      if ((p.Kind == TRecordedKind::rkPolyline || p.Kind == TRecordedKind::rkLine) && p.Pen.Color == kOrange)
        ++orangeCurves;
    double elec = -1.0;
    const TRecordedPrimitive* elecText = nullptr;
    for (const auto& p : canvas.Items)
      if (p.Kind == TRecordedKind::rkText && DayPlotPercent(p.Text, T("ElectricalLoss")) >= 0.0) {
        elecText = &p;
        elec = DayPlotPercent(p.Text, T("ElectricalLoss"));
      }
    if (c.ElecRatio == 0.0) {
      EXPECT_EQ(orangeCurves, 0);
      EXPECT_EQ(elecText, nullptr);
      continue;
    }
    EXPECT_GT(orangeCurves, 0) << "the electrical curve in orange";
    ASSERT_NE(elecText, nullptr);
    EXPECT_EQ(elecText->Font.Color, kOrange);
    // Both lines are rounded to 0.1 %.
    EXPECT_NEAR(elec, c.ElecRatio * lin, 0.05 + 0.05 * c.ElecRatio);
  }
  // The plot keeps the modes of its day: painted after the scene has its own modes back, the electrical curve of
  // the module layout stays.
  scene.ShadingsMode = TShadingsMode(ShadingsModeBit(foLinear) | ShadingsModeBit(foModLayout));
  TShdFactorDayPlot plot(tPlotMode::pmBitMap, day, scene, &site);
  scene.ShadingsMode = ShadingsModeBit(foLinear);
  TRecordingCanvas canvas(1600, 1000);
  plot.SetCanvas(&canvas, tPlotMode::pmBitMap);
  plot.Paint();
  EXPECT_EQ(plot.NCurves, 2);
  EXPECT_NEAR(plot.YPl[2][0], 0.15, 1e-6);
}

}  // namespace
}  // namespace tarvik
