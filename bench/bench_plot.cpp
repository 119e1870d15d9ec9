// An hourly year (8,760 points) drawn by the plot engine: on the recording canvas (the engine alone) and into a
// 1600 x 1000 PNG through the QPainter canvas.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <utility>
#include <vector>

#include "plot/content/curve_set_plot.h"
#include "plot/engine/recording_canvas.h"
#include "plot/meteo/meteo_plot.h"
#include "plot/simulation/loss_diagram_plot.h"
#include "plot/simulation/simul_plot_paint.h"
#include "simulation/output/loss_tree.h"
#include "simvars/var_context.h"
#include "simvars/var_simul.h"
#include "simvars/var_simul_list.h"
#include "util/text/dates.h"
#include "plot/qt/plot_picture_file.h"

namespace {

tarvik::TCurveSetContent HourlyYear() {
  tarvik::TCurveSetContent c;
  c.TitleLines = {"Hourly global irradiance"};
  c.AxisX = {"Hour of the year", 0, 8760, 0, 0, false};
  c.AxisY = {"W/m2", 0, 1000, 0, 0, false};
  tarvik::TContentChannel& ch = c.Channels.emplace_back();
  ch.Title = "GlobHor";
  ch.Color = 0x800000;
  ch.Points.resize(8760);
  for (int h = 0; h < 8760; ++h) {
    const double day = std::sin(M_PI * ((h % 24) - 6) / 12.0);
    ch.Points[h] = {double(h), std::max(0.0, 950 * day * (0.75 + 0.25 * std::cos(2 * M_PI * h / 8760.0)))};
  }
  return c;
}

void BM_PlotYearRecording(benchmark::State& state) {
  tarvik::TCurveSetPlot plot(HourlyYear());
  tarvik::TRecordingCanvas canvas(1600, 1000);
  plot.SetCanvas(&canvas, tarvik::tPlotMode::pmBitMap);
  for (auto _ : state) {
    canvas.Clear();
    plot.Paint();
    benchmark::DoNotOptimize(canvas.Items.data());
  }
}
BENCHMARK(BM_PlotYearRecording)->Unit(benchmark::kMillisecond);

void BM_PlotYearPng(benchmark::State& state) {
  tarvik::TCurveSetPlot plot(HourlyYear());
  const auto file = std::filesystem::temp_directory_path() / ("tarvik_bench_plot_" + std::to_string(::getpid()) + ".png");
  for (auto _ : state) {
    const tarvik::tErrorRec e = tarvik::SavePlotPicture(plot, file.string(), 1600, 1000, 96);
    if (e.HasErrorOrWarning()) state.SkipWithError("picture not written");
  }
  std::filesystem::remove(file);
}
BENCHMARK(BM_PlotYearPng)->Unit(benchmark::kMillisecond);

// The meteo plot of a whole year of hourly global irradiance: the values read from the variable (8,760 ValueN),
// the time axis and the curve, on the recording canvas.
void BM_MeteoPlotHourlyYear(benchmark::State& state) {
  tarvik::TMeteo meteo;
  meteo.DateDebF = {90, 1, 1, 0, 0, 0};
  meteo.DateFinF = {90, 12, 31, 23, 0, 0};
  meteo.SiteMet.Latitude = 0.8;
  meteo.NewVarMeteo();
  tarvik::TVarSimul* v =
      meteo.VarMeteo->CreateAndAddVarSimul(tarvik::viGlobHor, tarvik::vaHour, tarvik::vsMeas, tarvik::smSingle);
  for (int h = 1; h <= v->NValHor; ++h)
    v->SetValHorSingle(h, std::max(0.0, 3.4 * std::sin(M_PI * (((h - 1) % 24) - 6) / 12.0)));
  v->AccumDaysFromHours();
  v->AccumMonthsFromDays();
  v->AccumYearFromMonths();
  tarvik::TMeteoPlotParams& p = meteo.PlotParams;
  p.TypeForm = 1;
  p.TypeGraphique = 1;
  p.VarAccDisp = tarvik::vaHour;
  p.VarTypeLeft = tarvik::tUnitVarType::vtIrrad;
  p.NVarAff = 1;
  p.VarIDAff[1] = tarvik::viGlobHor;
  p.DateDebP = meteo.DateDebF;
  p.DateFinP = meteo.DateFinF;
  tarvik::TRecordingCanvas canvas(1600, 1000);
  for (auto _ : state) {
    tarvik::TMeteoPlot plot(meteo);
    plot.SetCanvas(&canvas, tarvik::tPlotMode::pmBitMap);
    canvas.Clear();
    plot.Paint();
    benchmark::DoNotOptimize(canvas.Items.data());
  }
}
BENCHMARK(BM_MeteoPlotHourlyYear)->Unit(benchmark::kMillisecond);

// A run's simulation plots of an hourly year: the time evolution of 8,760 values (steps on a time axis) and an
// energy histogram of 200 bins, filled and painted on the recording canvas; and the loss diagram of a grid run.
void BM_SimulPlotHourlyYear(benchmark::State& state) {
  tarvik::TSimulPlot s;
  s.Comment = "Array output";
  s.PlotType = tarvik::tPlotType::ptTimeEvol;
  s.VarAccP = tarvik::vaHour;
  s.VarY = tarvik::viEArray;
  s.UnitY = tarvik::uikWh;
  s.DateDebP = tarvik::TDate{23, 1, 1, 0, 0, 0};
  s.DateFinP = tarvik::TDate{23, 12, 31, 23, 0, 0};
  s.ValY.assign(8760, 0.0);
  const auto points = HourlyYear().Channels[0].Points;
  for (int h = 0; h < 8760; ++h) s.ValY[static_cast<size_t>(h)] = points[static_cast<size_t>(h)].Y * 0.005;
  s.NValRes = s.NValAcc = 8760;
  tarvik::TRecordingCanvas canvas(1600, 1000);
  tarvik::TStandardPlot plot;
  plot.SetCanvas(&canvas, tarvik::tPlotMode::pmBitMap);
  for (auto _ : state) {
    canvas.Clear();
    tarvik::PaintTimeEvolution(s, plot);
    plot.Paint();
    benchmark::DoNotOptimize(canvas.Items.data());
  }
}
BENCHMARK(BM_SimulPlotHourlyYear)->Unit(benchmark::kMillisecond);

void BM_SimulHistogramPlot(benchmark::State& state) {
  tarvik::TSimulPlot s;
  s.Comment = "Array power distribution";
  s.PlotType = tarvik::tPlotType::ptHisto;
  s.VarX = s.VarY = tarvik::viEArray;
  s.UnitX = tarvik::uikW;
  s.UnitY = tarvik::uikWh;
  s.Histo = std::make_unique<tarvik::THistogramme>(0.0, 0.05, 200);
  for (const auto& p : HourlyYear().Channels[0].Points)
    if (p.Y > 5) s.Histo->Accumule(p.Y * 0.005, p.Y * 0.005, 0);
  tarvik::TRecordingCanvas canvas(1600, 1000);
  for (auto _ : state) {
    canvas.Clear();
    tarvik::THistoPlot plot(*s.Histo);
    plot.SetCanvas(&canvas, tarvik::tPlotMode::pmBitMap);
    tarvik::PaintHistoPlot(s, plot);
    plot.Paint();
    benchmark::DoNotOptimize(canvas.Items.data());
  }
}
BENCHMARK(BM_SimulHistogramPlot)->Unit(benchmark::kMillisecond);

// The loss tree of a grid variant's yearly results (the common and grid steps, 31 variables) filled, made rows and
// painted, as the loss diagram window does for each month chosen.
// The demo variant's yearly values (kWh, kWh/m2, factors).
std::vector<std::pair<tarvik::TVarIdent, double>> LossYearValues() {
  using namespace tarvik;
  return {{viGlobHor, 1566}, {viGlobInc, 1777},  {viFIAMShd, 0.978}, {viFHrzGl, 1},      {viFShdGl, 1},
          {viFIAMGl, 0.978}, {viFSlgGl, 1},      {viGlobEff, 1739},  {viEArrNom, 10438}, {viDegrLss, 0},
          {viGIncLss, 108},  {viTempLss, 566},   {viSpctCor, 0},     {viShdElec, 0},     {viOP_Oper, 0},
          {viModQual, -122}, {viLIDLoss, 0},     {viMisLoss, 198},   {viOhmLoss, 98},    {viMixLoss, 0},
          {viEArrMPP, 9590}, {viInvLoss, 236},   {viIL_Oper, 206},   {viIL_Pmax, 25},    {viIL_Pmin, 0.2},
          {viIL_Nigh, 4.3},  {viEOutInv, 9354},  {viAux_Lss, 0},     {viUnavLss, 0},     {viE_Grid, 9354},
          {viLigSoak, 0}};
}

class TBenchLossYear : public tarvik::TVarOwnerContext {
 public:
  bool IsMeteo() const override { return true; }
  bool HasPeriod() const override { return true; }
  tarvik::TDate PeriodBegin() const override { return tarvik::TDate{23, 1, 1, 0, 0, 0}; }
  tarvik::TDate PeriodEnd() const override { return tarvik::TDate{23, 12, 31, 23, 0, 0}; }
};

// The year's values and a twelfth of each (a factor as it is) for every month.
void FillLossYear(tarvik::TVarSimulList& aList) {
  using namespace tarvik;
  for (const auto& [v, x] : LossYearValues()) {
    TVarSimul* var = aList.CreateAndAddVarSimul(v, vaMonth, vsSimul, smSingle);
    const double base = VarTypeOf(v) == tUnitVarType::vtFactor ? x : x * 3.6;
    var->SetValMonth(14, base);
    for (int m = 1; m <= 12; ++m) var->SetValMonth(m, base / 12);
  }
}

// The year's loss tree of the grid variant.
tarvik::TLossTree LossYearTree() {
  TBenchLossYear owner;
  tarvik::TVarSimulList list(&owner);
  FillLossYear(list);
  tarvik::TLossTree tree;
  tree.Fill(list, tarvik::TLossTreeFacts{});
  return tree;
}

void BM_LossTreeFillAndPaint(benchmark::State& state) {
  using namespace tarvik;
  TBenchLossYear owner;
  TVarSimulList list(&owner);
  FillLossYear(list);
  const TLossTreeFacts facts;
  TRecordingCanvas canvas(1000, 1300);
  int month = 0;
  for (auto _ : state) {
    TLossTree tree;
    tree.Fill(list, facts, month == 0 ? 14 : month);
    month = (month + 1) % 13;
    TLossDiagramPlot plot(std::move(tree), facts);
    plot.SetCanvas(&canvas, tPlotMode::pmBitMap);
    canvas.Clear();
    plot.Paint();
    benchmark::DoNotOptimize(canvas.Items.data());
  }
}
BENCHMARK(BM_LossTreeFillAndPaint)->Unit(benchmark::kMillisecond);

// The loss diagram of that grid variant's year drawn, as the loss diagram window repaints it: the preview pass on
// the canvas's text metrics and the final drawing.
void BM_LossDiagram(benchmark::State& state) {
  using namespace tarvik;
  const TLossTreeFacts facts;
  TLossTree tree = LossYearTree();
  TRecordingCanvas canvas(1000, 1300);
  TLossDiagramPlot plot(std::move(tree), facts);
  plot.SetCanvas(&canvas, tPlotMode::pmBitMap);
  for (auto _ : state) {
    canvas.Clear();
    plot.Paint();
    benchmark::DoNotOptimize(canvas.Items.data());
  }
  state.counters["passes"] = plot.NPasses;
  state.counters["primitives"] = static_cast<double>(canvas.Items.size());
}
BENCHMARK(BM_LossDiagram)->Unit(benchmark::kMillisecond);

// The same diagram drawn as the 1000 x 1300 picture of `simulate --plots` (the QPainter canvas, its fonts); with
// argument 0 an empty tree, the picture's own cost (its pixels made, cleared and copied out).
void BM_LossDiagramPicture(benchmark::State& state) {
  using namespace tarvik;
  const TLossTreeFacts facts;
  TLossTree tree = state.range(0) != 0 ? LossYearTree() : TLossTree{};
  TLossDiagramPlot plot(std::move(tree), facts);
  TPlotImage image;
  for (auto _ : state) {
    const tErrorRec e = RenderPlotImage(plot, 1000, 1300, 96, image);
    if (e.HasErrorOrWarning()) state.SkipWithError("no picture module");
    benchmark::DoNotOptimize(image.Pixels.data());
  }
}
BENCHMARK(BM_LossDiagramPicture)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
