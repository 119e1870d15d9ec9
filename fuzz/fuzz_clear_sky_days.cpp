// A clear-sky cache file of the meteo check, as the check reads it back from the cache folder: the first byte says
// how many days the reader expects, the rest is the file. The key is fixed here; the seeds hold whole files of that
// key (and damaged ones), so that both the accepted and the refused paths are read.
#include <cmath>
#include <string>
#include <vector>

#include "harness_common.h"
#include "meteo/meteo_timeshift.h"

using namespace tarvik;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const int nDays = data[0];
  const std::string_view bytes = fuzz::AsText(data + 1, size - 1);
  static const std::vector<uint64_t> kKey = {11, 22, 33, 44, 55, 66, 77};
  const std::optional<std::vector<double>> days = DecodeClearSkyDaysFile(bytes, kKey, nDays);
  if (days) {
    // What a search does with them first: the days' largest sum.
    double most = 0;
    for (double d : *days)
      if (std::isfinite(d)) most = std::max(most, d);
    (void)most;
  }
  return 0;
}
