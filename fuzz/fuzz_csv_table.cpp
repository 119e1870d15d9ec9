// TCSVTable: a separated text file read as a table (separator found by vote, header lines skipped, trailing empty
// rows and columns removed), then written back. The first byte holds the options and the lines to skip.
#include "harness_common.h"
#include "util/files/csv_table.h"
#include "util/files/dos_str.h"

using namespace tarvik;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const uint8_t flags = data[0];
  const std::string bytes(fuzz::AsText(data + 1, size - 1));
  TCSVTableReadOptions options;
  if (flags & 1) options = TCSVTableReadOptions{csvroRemoveTrailingRows};
  if (flags & 2) options = (flags & 1) ? TCSVTableReadOptions{csvroRemoveTrailingRows, csvroRemoveTrailingCols}
                                       : TCSVTableReadOptions{csvroRemoveTrailingCols};
  const int skip = (flags >> 2) & 7;
  TCSVTable table;
  {
    auto vote = TDOSStr::FromBytes(bytes);
    table.GetCsvSepar(*vote);
  }
  auto in = TDOSStr::FromBytes(bytes);
  table.Read(*in, skip, options);
  auto out = TDOSStr::FromString({}, dosCreate);
  table.Write(*out);
  return 0;
}
