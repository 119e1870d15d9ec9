// The tag reader tree (system circuit trees, simulation variable lists): a block of nested tagged lines, read from
// a stream, from a text reader and from a text.
#include <sstream>

#include "harness_common.h"
#include "util/files/dos_str.h"
#include "util/tags/tag_reader.h"

using namespace tarvik;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text = fuzz::AsText(data, size);
  {
    TTagReader root;
    auto in = TDOSStr::FromBytes(std::string(text));
    root.Read(*in);
  }
  {
    TTagReader root;
    std::istringstream reader{std::string(text)};
    root.Read(reader);
  }
  {
    TTagReader root;
    root.ReadText(text);
  }
  return 0;
}
