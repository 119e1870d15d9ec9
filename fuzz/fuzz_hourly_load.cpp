// A user's hourly load file (CSV of dated values) read as the needs read it: its lines, the title and unit lines,
// the dates and values into the hourly values of the year; then the figures the needs' dialog shows of it.
#include <string>

#include "harness_common.h"
#include "simvars/hourly_params.h"
#include "simvars/var_simul.h"
#include "util/text/dates.h"

using namespace tarvik;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text = fuzz::AsText(data, size);
  THourlyParams load(nullptr, viELoadIN);
  load.ShowFile = std::make_unique<THourlyFileLines>();
  if (load.ShowFile->SetText(text).NotEmpty()) return 0;
  if (load.ShowFile->Separ != '\0') load.fCSVCar = load.ShowFile->Separ;
  const tErrorRec r = load.GetParSimulFromLines();
  (void)r.DisplayStr(0);
  (void)load.YearlySum();
  (void)load.MaxValue();
  (void)load.ValueHour(MakeTDate(90, 6, 15, 12, 0, 0));
  return 0;
}
