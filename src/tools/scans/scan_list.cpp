#include "tools/scans/scan_list.h"

#include <algorithm>
#include <memory>
#include <string>

#include "util/files/dos_str.h"
#include "util/tags/tag_elem.h"
#include "util/tags/tags_real.h"
#include "util/tags/tags_string.h"
#include "util/text/number_parse.h"
#include "util/text/separated_fields.h"
#include "util/text/string_utils.h"
#include "util/tags/opaque_block.h"

namespace tarvik {

namespace {

int Depth(const std::string& aLine) {
  const size_t p = aLine.find_first_not_of(' ');
  return p == std::string::npos ? -1 : static_cast<int>(p);
}

bool IsTrue(std::string_view aText) {
  const std::string t = TrimSpaces(aText);
  return SameTextAscii(t, "True") || t == "1";
}

}  // namespace

std::vector<TOptimizationScan> ReadScanList(const TOpaqueBlock& aBlock) {
  std::vector<TOptimizationScan> scans;
  if (aBlock.Lines.empty()) return scans;
  const int list = Depth(aBlock.Lines.front());
  std::unique_ptr<TOptimizationScan> scan;
  TParSpec* range = nullptr;
  for (size_t i = 1; i < aBlock.Lines.size(); ++i) {
    const std::string& line = aBlock.Lines[i];
    const int d = Depth(line);
    if (d < 0) continue;
    const std::string text = TrimSpaces(line);
    if (d <= list) {
      // A scan's end line stands at the list's depth, as does the list's own.
      if (scan) scans.push_back(std::move(*scan));
      scan.reset();
      range = nullptr;
      continue;
    }
    if (!scan) scan = std::make_unique<TOptimizationScan>();
    const size_t eq = text.find('=');
    const std::string name = TrimSpaces(text.substr(0, eq));
    // The value without the blanks around it, as the tag lists read theirs: the writer drops them, and a value
    // read with them would not come back the same from the variant saved again.
    const std::string value = eq == std::string::npos ? std::string() : TrimSpaces(text.substr(eq + 1));
    if (SameTextAscii(name, "Title")) {
      scan->Title = value;
    } else if (SameTextAscii(name, "ResultFilename")) {
      scan->ResultFilename = value;
    } else if (SameTextAscii(name, "tParIdent")) {
      const std::string id = StartsTextAscii(value, "pi") ? value.substr(2) : value;
      const tParIdent p = StrToParIdent(TrimSpaces(id));
      // An entry replaces an earlier one of its parameter; one of a parameter no scan varies is passed over.
      const auto& scannable = ScannableParIdents();
      range = std::find(scannable.begin(), scannable.end(), p) != scannable.end() ? &scan->ParameterSet.Definition(p)
                                                                                  : nullptr;
      if (range != nullptr) *range = TParSpec{};
    } else if (SameTextAscii(name, "AzimuthTurnScene")) {
      scan->ParameterSet.AzimuthTurnScene = IsTrue(value);
    } else if (SameTextAscii(name, "SpacingGCR")) {
      scan->ParameterSet.SpacingGCR = IsTrue(value);
    } else if (range != nullptr && SameTextAscii(name, "Active")) {
      range->Active = IsTrue(value);
    } else if (range != nullptr && SameTextAscii(name, "Min")) {
      range->Min = ValR(value);
    } else if (range != nullptr && SameTextAscii(name, "Max")) {
      range->Max = ValR(value);
    } else if (range != nullptr && SameTextAscii(name, "NSteps")) {
      range->NSteps = ValLongInt(value);
    }
  }
  if (scan) scans.push_back(std::move(*scan));
  return scans;
}

TOpaqueBlock WriteScanList(const std::vector<TOptimizationScan>& aScans, int aIndent) {
  TOpaqueBlock b;
  if (aScans.empty()) return b;
  auto out = TDOSStr::FromString({}, dosCreate);
  out->WriteLn(Spaces(aIndent) + "OptimizationScans=Start");
  const int ind = aIndent + 2;
  for (TOptimizationScan s : aScans) {
    if (!s.Title.empty()) TTagString("Title", &s.Title, ind).WriteTag(*out);
    out->WriteLn(Spaces(ind) + "ParameterSet=TParameterSet");
    out->WriteLn(Spaces(ind + 2) + "ParameterDefinitions=Start");
    for (auto [par, range] : s.ParameterSet.Definitions()) {
      out->WriteLn(Spaces(ind + 2) + "tParIdent=pi" + ParIdentToStr(par));
      out->WriteLn(Spaces(ind + 2) + "TParSpec");
      TTagBool("Active", &range.Active, ind + 4).WriteTag(*out);
      TTagReal("Min", &range.Min, ind + 4, kTagOptWriteZero, 20).WriteTag(*out);
      TTagReal("Max", &range.Max, ind + 4, kTagOptWriteZero, 20).WriteTag(*out);
      TTagInteger("NSteps", &range.NSteps, ind + 4).WriteTag(*out);
      out->WriteLn(Spaces(ind + 2) + "EndTags");
      out->WriteLn(Spaces(ind + 2) + "EndTags");
    }
    TTagBool("AzimuthTurnScene", &s.ParameterSet.AzimuthTurnScene, ind + 2).WriteTag(*out);
    TTagBool("SpacingGCR", &s.ParameterSet.SpacingGCR, ind + 2).WriteTag(*out);
    out->WriteLn(Spaces(ind) + "EndTags");
    if (!s.ResultFilename.empty()) TTagString("ResultFilename", &s.ResultFilename, ind).WriteTag(*out);
    out->WriteLn(Spaces(aIndent) + "EndTags");
  }
  out->WriteLn(Spaces(aIndent) + "EndTags");
  b.Lines = SplitLines(out->Text());
  b.BlankBefore = 1;
  return b;
}

}  // namespace tarvik
