// Formatted texts of the report (variant notes, cover texts): read as RTF or plain lines, then laid out on pages.
#include "harness_common.h"
#include "report/document/print.h"
#include "report/document/print_block.h"
#include "report/document/rich_text.h"

using namespace tarvik;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text = fuzz::AsText(data, size);
  const TRichText t = ReadRichText(text);
  (void)t.PlainLines();
  if (size < 4096) {
    TPrint p;
    p.Generate();
    TRichEditBlock b(p, "Notes", "Notes");
    b.SetRichText(t);
    b.Print();
  }
  return 0;
}
