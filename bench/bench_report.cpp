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

class TBenchSections final : public IPrintable {
 public:
  TPrintOptions GetPrintOptions() const override { return {TPrintOption::proVCSummary}; }
  std::string GetPrintTitle() const override { return "bench"; }
  void Print(TPrint& p, const TPrintOptions&, TPrintBlock*) override {
    for (int s = 0; s < 4; ++s) {
      p.AddPage("Section" + std::to_string(s), "Section " + std::to_string(s), true);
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
    const TReportPdfResult r = WriteReportPdf(p, file.string());
    if (!r.Ok) state.SkipWithError(r.Why.c_str());
    state.counters["pages"] = r.Pages;
  }
  std::filesystem::remove(file);
}
BENCHMARK(BM_ReportPdf)->Unit(benchmark::kMillisecond);

}  // namespace
