// The programs set the read-only data folder at start-up, before anything reads from it; the meteo tests do the
// same, so that data loaded once per process (the Markov matrices of the synthetic generator) never depends on
// which test happened to run first.
#include <gtest/gtest.h>

#include <string>

#include "util/core/runtime_env.h"

namespace tarvik {
namespace {

class TDataFolderEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    if (RuntimeEnv().DataROPath.empty()) RuntimeEnv().DataROPath = std::string(TARVIK_SOURCE_DATA_DIR) + "/DataRO/";
  }
};

[[maybe_unused]] const ::testing::Environment* const kDataFolderEnvironment =
    ::testing::AddGlobalTestEnvironment(new TDataFolderEnvironment);

}  // namespace
}  // namespace tarvik
