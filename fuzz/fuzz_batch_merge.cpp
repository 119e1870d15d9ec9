// Results files of batch slices merged: the input is cut at its first NUL byte into two files.
#include <string>
#include <vector>

#include "harness_common.h"
#include "tools/batch/batch_merge.h"

using namespace tarvik;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(fuzz::AsText(data, size));
  const size_t cut = text.find('\0');
  std::vector<std::string> files{text.substr(0, cut)};
  if (cut != std::string::npos) files.push_back(text.substr(cut + 1));
  (void)MergeBatchResultTexts(files, std::vector<std::string>(files.size(), "slice"));
  return 0;
}
