#pragma once
// The shipped texts (data/DataRO/Texts.csv) for as long as a test reads the words of a message; a program that had
// no table before gets none back afterwards, so that its other tests go on reading bare keys.
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "common/test_paths.h"
#include "util/core/texts.h"

namespace tarvik::test {

class TShippedTexts {
 public:
  TShippedTexts() {
    if (!fLoaded) return;
    GlobalTexts = std::make_unique<TTexts>();
    EXPECT_EQ(GlobalTexts->ReadFile(std::string(TARVIK_SOURCE_DATA_DIR) + "/DataRO/Texts.csv"), 0);
  }
  ~TShippedTexts() {
    if (fLoaded) GlobalTexts.reset();
  }
  TShippedTexts(const TShippedTexts&) = delete;
  TShippedTexts& operator=(const TShippedTexts&) = delete;

 private:
  bool fLoaded = !GlobalTexts;
};

}  // namespace tarvik::test
