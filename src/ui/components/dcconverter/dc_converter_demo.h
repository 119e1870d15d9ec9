#pragma once
// The DC converter dialog on the demo grid variant (its pictures and tests; the grid system dialog opens it on
// the user's variant): the first sub-array of the demo project's first variant given an optimizer of the sample
// database, made of the kind asked.
#include <memory>
#include <string>

#include "util/tags/enum_codes.h"

namespace tarvik {
class TProjet;
class TSubArray;
class TVCalcul;
}  // namespace tarvik

namespace tarvik::ui {

struct TDCConverterDemo {
  std::shared_ptr<TProjet> Project;
  std::unique_ptr<TVCalcul> Variant;
  TSubArray* SubArray = nullptr;
  TDCConverterDemo();
  ~TDCConverterDemo();
};

// aProjectsDir: the folder of the demo project (a copy of the demo tree's "Projects"). False, with the reason in
// bError, when the project, its variant or the optimizer database cannot be read.
bool LoadDCConverterDemo(const std::string& aProjectsDir, tOptimizerType aKind, TDCConverterDemo& bDemo,
                         std::string& bError);

}  // namespace tarvik::ui
