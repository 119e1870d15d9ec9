// The report: a document of a summary and three long sections (160 blocks of four lines, with a table of
// contents) laid out on display-list pages, and the same document written as a protected PDF file.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "report/document/print.h"
#include "report/document/print_block.h"
#include "report/pdf/report_pdf.h"

namespace {

using namespace tarvik;

// Lays out a synthetic report through IPrintable, so the layout and PDF code can be timed without
// a project or a simulation. The object holds no state and ignores the options and block handed to
// Print, so one instance serves every iteration, while each TPrint is built anew.
class TBenchSections final : public IPrintable {
 public:
  TPrintOptions GetPrintOptions() const override { return {TPrintOption::proVCSummary}; }
  std::string GetPrintTitle() const override { return "bench"; }
  void Print(TPrint& p, const TPrintOptions&, TPrintBlock*) override {
    for (int s = 0; s < 4; ++s) {
      p.AddPage("Section" + std::to_string(s), "Section " + std::to_string(s), true);
      // The block lives for one pass of the section loop, so its children must be filled and
      // main.Print() called before the closing brace.
      TPrintBlock main(p, "Main" + std::to_string(s), "Section " + std::to_string(s));
      for (int i = 0; i < 40; ++i) {
        TPrintBlock& b = main.CreateChildBlock("Block " + std::to_string(i), "B" + std::to_string(i));
        for (int k = 0; k < 4; ++k) b.AddLine("Quantity " + std::to_string(k), std::to_string(i * 31 + k), "kWh");
      }
      main.Print();
    }
  }
};

void BM_ReportLayout(benchmark::State& state) {
  TBenchSections o;
  for (auto _ : state) {
    TPrint p;
    // TPrint is given the address of o, which is declared outside the loop and so outlives each p.
    p.SetPrintObject(&o);
    p.Generate();
    benchmark::DoNotOptimize(p.PageCount());
  }
}
BENCHMARK(BM_ReportLayout)->Unit(benchmark::kMillisecond);

void BM_ReportPdf(benchmark::State& state) {
  TBenchSections o;
  const std::filesystem::path file = std::filesystem::temp_directory_path() / "tarvik_bench_report.pdf";
  for (auto _ : state) {
    TPrint p;
    p.SetPrintObject(&o);
    // Generate is not called first here, unlike in BM_ReportLayout; the document goes straight to
    // the writer.
    const TReportPdfResult r = WriteReportPdf(p, file.string());
    if (!r.Ok) state.SkipWithError(r.Why.c_str());
    state.counters["pages"] = r.Pages;
  }
  std::filesystem::remove(file);
}
BENCHMARK(BM_ReportPdf)->Unit(benchmark::kMillisecond);

}  // namespace

// The demo variant's full report: its sections laid out, written as PDF pages, joined and protected (simulated
// once before the loop).
#include "base/objects/obj_pv_types.h"
#include "components/component_registry.h"
#include "meteo/meteo.h"
#include "project/needs/user_needs.h"
#include "project/orientation/coll_plane.h"
#include "project/project/project_classes.h"
#include "project/vendor/array_parts.h"
#include "simulation/engine/pumping/system_model_adapters.h"
#include "site/geo_site.h"
#include "site/horizon.h"
#include "project/array/main_array.h"
#include "project/project/project.h"
#include "project/project/variant_files.h"
#include "project/variant/vcalcul.h"
#include "report/variant/variant_print.h"
#include "report/variant/variant_report_inputs.h"
#include "simulation/output/simul_plot.h"
#include "simulation/output/simul_plot_store.h"
#include "simulation/engine/simulation.h"
#include "simulation/engine/variant_run.h"
#include "simulation/engine/variant_source.h"

namespace {

void BM_DemoVariantReport(benchmark::State& state) {
  // Google Benchmark can enter this function several times, for each Arg and while it settles the
  // iteration count. The static initializer keeps the registrations to one per process, ahead of
  // the first ReadObjet.
  static const bool registered = [] {
    RegisterGeoSiteClass();
    RegisterHorizonClass();
    RegisterMeteoClass();
    RegisterComponentClasses();
    RegisterSystemModelAdapters();
    RegisterUserNeedsClass();
    (void)RegisterCollPlaneClass();
    RegisterProjectClasses();
    RegisterArrayParts();
    return true;
  }();
  (void)registered;
  const std::string prjPath = std::string(TARVIK_BENCH_DATA_DIR) + "/DataRO/Demo/Projects/Greensboro_Demo.PRJ";
  auto prj = std::make_shared<TProjet>();
  if (prj->ReadObjet(prjPath) != 0) {
    state.SkipWithError("demo project not read");
    return;
  }
  const std::vector<std::string> variants =
      ListVariantFiles(std::filesystem::path(prjPath).parent_path().string(), prjPath, kVariantCalc);
  std::unique_ptr<TVCalcul> vc;
  // The order of the tests matters: empty() guards front(), and vc is tested only after
  // LoadVariant has had the chance to fill it.
  if (variants.empty() || !TVCalcul::LoadVariant(variants.front(), prj, vc).HasNoFatalError() || !vc) {
    state.SkipWithError("demo variant not read");
    return;
  }
  // As the report command makes it: the run with the variant's and its kind's plots collected, the inputs and the
  // document from the project's report settings (every page the report has).
  TVariantRunSource source;
  // VarList is dereferenced further down for the print inputs, so a null list ends the benchmark
  // here.
  if (!PrepareVariantRun(*vc, source).HasNoFatalError() || source.Objects.VarList == nullptr) {
    state.SkipWithError("demo variant not prepared");
    return;
  }
  TSimulPlotSet plotSet;
  (void)ReadSimulPlotsBlock(vc->SimulPlots, plotSet, vc.get());
  // Objects keeps plain pointers to plotSet and vc, so both must outlive the run. They are set
  // before TVariantRun is constructed from Objects.
  source.Objects.Plots = &plotSet;
  source.Objects.PlotsParent = vc.get();
  TVariantRun run(source.Objects);
  TSimulation sim(run);
  sim.ExecSimulation();
  // Built after ExecSimulation, so the inputs are taken from the variable list as the run left it.
  const TVariantPrintInputs in =
      VariantPrintInputsOf(*vc, source.Objects, *source.Objects.VarList, prj.get(), "Greensboro_Demo.PRJ");
  const std::filesystem::path file = std::filesystem::temp_directory_path() / "tarvik_bench_demo_report.pdf";
  const bool layoutOnly = state.range(0) == 0;
  for (auto _ : state) {
    // Declared before p, so p is destroyed first and never outlives the report it was initialised
    // with.
    TVariantPrint report(in);
    TPrint p("Greensboro_Demo.VC0", "Greensboro_Demo.VC0");
    p.ProjectName = "Greensboro_Demo.PRJ";
    p.VariantName = vc->Comment;
    InitVariantPrint(p, report, in, &prj->PrintSettings);
    if (layoutOnly) {
      p.Generate();
      state.counters["pages"] = p.PageCount();
    } else {
      const TReportPdfResult r = WriteReportPdf(p, file.string());
      if (!r.Ok) state.SkipWithError(r.Why.c_str());
      state.counters["pages"] = r.Pages;
    }
  }
  // With argument 0 no file was written; remove then just returns false, as an absent path is not
  // an error.
  std::filesystem::remove(file);
}
// 0: the layout alone (fixed text metrics); 1: layout, PDF pages, libqpdf.
BENCHMARK(BM_DemoVariantReport)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
