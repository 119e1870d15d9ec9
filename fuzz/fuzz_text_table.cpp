// The translated text table: any bytes read as its lines (line ends of every kind, fields found by the line scan),
// every key held looked up again and its translations cut out.
#include "harness_common.h"
#include "util/core/texts.h"

using namespace tarvik;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TTexts texts;
  if (texts.ReadText(fuzz::AsText(data, size)) != 0) return 0;
  const TTextDictionary& d = texts.TextDictionary();
  for (const auto& [key, entry] : d) {
    if (!d.contains(key)) __builtin_trap();  // a key held is found again
    for (size_t i = 0; i < entry.size(); ++i) (void)entry[i];
  }
  return 0;
}
