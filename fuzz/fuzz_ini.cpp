// The preferences file "Tarvik.ini": read into the preferences, then the text that saving them would write.
#include "base/environment/init_var.h"
#include "harness_common.h"

using namespace tarvik;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TInitVar prefs;
  prefs.ReadIniText(fuzz::AsText(data, size));
  prefs.IniText();
  return 0;
}
