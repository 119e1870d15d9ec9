/*
 * Converts between a variant's block of raw lines and scan objects by running the tag reader or
 * writer over an in-memory stream. Both directions use the same tag name and a list that owns its
 * scans on the heap. Scans are copied out of or into that list, so callers deal in plain values.
 */
#include "tools/scans/scan_list.h"

#include <memory>
#include <string>

#include "util/files/dos_str.h"
#include "util/tags/tags_object_list.h"
#include "util/text/separated_fields.h"
#include "util/text/string_utils.h"

namespace tarvik {

namespace {

constexpr std::string_view kScanListTag = "OptimizationScans";

// A line that is empty or all spaces counts as depth 0.
int Depth(const std::string& aLine) {
  const size_t p = aLine.find_first_not_of(' ');
  return p == std::string::npos ? 0 : static_cast<int>(p);
}

}  // namespace

std::vector<TOptimizationScan> ReadScanList(const TOpaqueBlock& aBlock) {
  std::vector<TOptimizationScan> scans;
  if (aBlock.Lines.empty()) return scans;
  // The block's header was read with the variant; the list reads the lines after it.
  std::string text;
  for (size_t i = 1; i < aBlock.Lines.size(); ++i) text.append(aBlock.Lines[i]).append("\r\n");
  auto in = TDOSStr::FromString(std::move(text));
  TOwnedObjList<TOptimizationScan> list;
  // The depth has to come from the header line itself, as that line is left out of the text being
  // read.
  TTagTggdObjList<TOptimizationScan> tag(std::string(kScanListTag), &list, Depth(aBlock.Lines.front()));
  tag.ReadTag(*in);
  scans.reserve(list.size());
  for (const auto& scan : list)
    if (scan) scans.push_back(*scan);
  return scans;
}

TOpaqueBlock WriteScanList(const std::vector<TOptimizationScan>& aScans, int aIndent) {
  TOpaqueBlock b;
  // Returning before the tag is written keeps an empty list from leaving any lines behind.
  if (aScans.empty()) return b;
  TOwnedObjList<TOptimizationScan> list;
  list.reserve(aScans.size());
  for (const TOptimizationScan& s : aScans) list.push_back(std::make_unique<TOptimizationScan>(s));
  auto out = TDOSStr::FromString({}, dosCreate);
  TTagTggdObjList<TOptimizationScan> tag(std::string(kScanListTag), &list, aIndent);
  tag.WriteTag(*out);
  b.Lines = SplitLines(out->Text());
  b.BlankBefore = 1;
  return b;
}

}  // namespace tarvik
