#pragma once
// The loopback HTTP server and client of the web services' tests (tests/common/loopback_http.h) under the names the
// meteo import's tests use, with a scope that sets the import's web settings for one test.
#include "common/loopback_http.h"
#include "meteo/import/web_settings.h"

namespace tarvik::import_test {

using tarvik_testing::TLoopbackClient;
using tarvik_testing::TLoopbackServer;

struct TSettingsScope {
  explicit TSettingsScope(const TImportWebSettings& s) { SetImportWebSettings(s); }
  ~TSettingsScope() { ResetImportWebSettings(); }
};

}  // namespace tarvik::import_test
