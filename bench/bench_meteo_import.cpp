// Importing a year of 1-minute records (525,600 lines in the SAM CSV layout): reading, the meteo clock, the
// averaging into hours and the writing of the .MET file.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "meteo/import/read_sam.h"
#include "util/text/dates.h"

namespace {

using namespace tarvik;

// Writes three heading lines, then 365 x 24 x 60 = 525,600 rows; 2015 is not a leap year, so the
// rows end exactly with December.
std::string MakeMinuteYear(const std::filesystem::path& dir) {
  const std::string path = (dir / "minute_year.csv").string();
  std::ofstream out(path);
  out << "Source,City,Latitude,Longitude,Time Zone,Elevation\n";
  out << "Bench,Minuteville,46.2,6.15,1,400\n";
  out << "Year,Month,Day,Hour,Minute,GHI,DHI,Temperature,Wind Speed\n";
  TDate d = MakeTDate(15, 1, 1, 0, 0, 0);
  char line[96];
  for (int i = 0; i < 525600; ++i, TDateAddMinutes(d, 1)) {
    const double dayFrac = (d.Hour * 60 + d.Minute) / 1440.0;
    // A half sine between 6:00 and 18:00: at noon dayFrac is 0.5 and g is 800 x sin(pi/2) = 800,
    // while the negative night values are cut to 0.
    const double g = std::max(0.0, 800 * std::sin((dayFrac - 0.25) * 2 * 3.14159265358979));
    std::snprintf(line, sizeof line, "2015,%d,%d,%d,%d,%.1f,%.1f,%.1f,%.1f\n", d.Month, d.Day, d.Hour, d.Minute, g,
                  g * 0.3, 10 + 8 * dayFrac, 2.5);
    out << line;
  }
  return path;
}

void BM_ImportMinuteYear(benchmark::State& state) {
  std::string tmpl = (std::filesystem::temp_directory_path() / "tarvik_bench_import_XXXXXX").string();
  // mkdtemp writes the final name over the X characters, hence the mutable buffer; the unique
  // directory keeps simultaneous runs apart.
  const std::filesystem::path dir = ::mkdtemp(tmpl.data());
  MakeMinuteYear(dir);
  for (auto _ : state) {
    TGeoSite site;
    TReadSAMformat reader(&site);
    reader.CheminSource = dir.string();
    reader.NomFSource = "minute_year.csv";
    reader.OutDir = dir.string();
    tErrorRec r = reader.OpenReadHeader();
    // The data are read only when the header passed, so r keeps the header's error otherwise.
    if (r.HasNoFatalError()) r = reader.OpenReadHourlyData("Minute.MET", true);
    if (r.HasFatalError() || reader.WrittenFiles.size() != 1) state.SkipWithError("the import failed");
    benchmark::DoNotOptimize(reader.VarMeteo.get());
  }
  state.SetItemsProcessed(state.iterations() * 525600);
  // With an error code, remove_all reports a failed clean-up there instead of throwing.
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
}
// The count is fixed at three because one import is long; the library would otherwise choose it
// from the elapsed time.
BENCHMARK(BM_ImportMinuteYear)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
