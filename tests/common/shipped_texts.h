#pragma once
// The shipped texts for one test (other tests may rely on the bare keys of a program without texts).
#include <memory>
#include <string>

#include "util/core/texts.h"

namespace tarvik {

class ShippedTexts {
 public:
  ShippedTexts() : loaded_(!GlobalTexts) {
    if (loaded_) {
      GlobalTexts = std::make_unique<TTexts>();
      GlobalTexts->ReadFile(std::string(TARVIK_SOURCE_DATA_DIR) + "/DataRO/Texts.csv");
    }
  }
  ~ShippedTexts() {
    if (loaded_) GlobalTexts.reset();
  }
  ShippedTexts(const ShippedTexts&) = delete;
  ShippedTexts& operator=(const ShippedTexts&) = delete;

 private:
  bool loaded_;
};

}  // namespace tarvik
