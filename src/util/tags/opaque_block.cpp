#include "util/tags/opaque_block.h"

#include "util/files/dos_str.h"
#include "util/tags/tag_list.h"
#include "util/tags/tag_unknown_sink.h"
#include <algorithm>
#include <cctype>

#include "util/text/string_utils.h"

namespace tarvik {

namespace {

int Depth(const std::string& line) {
  const size_t p = line.find_first_not_of(' ');
  return p == std::string::npos ? -1 : static_cast<int>(p);
}

std::string NameOf(const std::string& line) {
  const size_t eq = line.find('=');
  return TrimSpaces(eq == std::string::npos ? line : line.substr(0, eq));
}

std::string ValueOf(const std::string& line) {
  const size_t eq = line.find('=');
  return eq == std::string::npos ? std::string() : TrimSpaces(line.substr(eq + 1));
}

bool ContainsNoCase(std::string_view text, std::string_view part) {
  return UpperCaseStr(text).find(UpperCaseStr(part)) != std::string::npos;
}

// The end line of a tag whose header names a class ("Name=TClass"): the class's own end line, or the "EndTags" of
// an object whose tag list ends that way. Both come at the header's depth, after the object's deeper lines.
bool IsClassEndLine(const std::string& aTrimmed, const std::string& aValue) {
  if (aValue.size() < 2 || aValue[0] != 'T' || !std::isupper(static_cast<unsigned char>(aValue[1]))) return false;
  return aTrimmed == "EndTags" || SameTextAscii(aTrimmed, "End of " + aValue);
}

// Whether aLine, just before an "EndTags" at a list's depth aDepth, is one of an item's own lines, so that the
// "EndTags" closes that item: deeper than the list, and not the end line of an item that is an object (at the
// items' depth, two deeper). The end line of something inside an item (a variable list's "End of the List ...")
// lies deeper still and is one of the item's lines.
bool EndsAnItemsLines(const std::string& aLine, int aDepth) {
  const int d = Depth(aLine);
  return d > aDepth && !(d == aDepth + 2 && StartsTextAscii(TrimSpaces(aLine), "End of"));
}

// The index after the last line of the tag whose line is aLines[i], by the extent rules of reading.
size_t ExtentEnd(const std::vector<std::string>& aLines, size_t i) {
  const int depth = Depth(aLines[i]);
  const std::string name = NameOf(aLines[i]);
  std::string endPrefix;
  // A nested object ends with its end line, which some objects word in their own way ("End of TAgeing").
  if (StartsTextAscii(name, "PVObject_"))
    endPrefix = "End of";
  else if (SameTextAscii(ValueOf(aLines[i]), "Start"))
    endPrefix = "EndTags";
  size_t k = i + 1;
  if (!endPrefix.empty()) {
    for (; k < aLines.size(); ++k) {
      if (Depth(aLines[k]) != depth || !StartsTextAscii(TrimSpaces(aLines[k]), endPrefix)) continue;
      if (endPrefix != "EndTags") return k + 1;
      // The items of a list may each end with an "EndTags" at the list's own depth: the list's is the one after
      // which nothing deeper follows.
      size_t n = k + 1;
      while (n < aLines.size() && Depth(aLines[n]) < 0) ++n;
      // The last item's own "EndTags" is followed by the list's.
      if (n < aLines.size() && Depth(aLines[n]) == depth && TrimSpaces(aLines[n]) == "EndTags" &&
          EndsAnItemsLines(aLines[k - 1], depth))
        return n + 1;
      if (n >= aLines.size() || Depth(aLines[n]) <= depth) return k + 1;
    }
    return k;
  }
  size_t last = i + 1;
  for (; k < aLines.size(); ++k) {
    const int d = Depth(aLines[k]);
    if (d < 0) continue;
    if (d > depth) {
      last = k + 1;
      continue;
    }
    const std::string t = TrimSpaces(aLines[k]);
    if (k == last && d == depth && StartsTextAscii(t, "End") && name.size() > 2 && ContainsNoCase(t, name)) return k + 1;
    if (k == last && d == depth && IsClassEndLine(t, ValueOf(aLines[i]))) return k + 1;
    break;
  }
  return last;
}

}  // namespace

namespace {

// The index of the first tag named aName one level below the header, or npos.
size_t InnerTagIndex(const std::vector<std::string>& aLines, std::string_view aName) {
  if (aLines.size() < 2) return std::string::npos;
  const int header = Depth(aLines.front());
  int inner = -1;
  for (size_t i = 1; i < aLines.size(); ++i) {
    const int d = Depth(aLines[i]);
    if (d <= header) continue;
    if (inner < 0) inner = d;
    if (d == inner && SameTextAscii(NameOf(aLines[i]), aName)) return i;
  }
  return std::string::npos;
}

}  // namespace

bool TOpaqueBlock::FindTag(std::string_view aName, std::string* bValue) const {
  const size_t i = InnerTagIndex(Lines, aName);
  if (i == std::string::npos) return false;
  if (bValue != nullptr) *bValue = ValueOf(Lines[i]);
  return true;
}

bool TOpaqueBlock::SetTagValue(std::string_view aName, const std::string& aValue) {
  const size_t i = InnerTagIndex(Lines, aName);
  if (i == std::string::npos) return false;
  std::string& l = Lines[i];
  const size_t eq = l.find('=');
  l = (eq == std::string::npos ? l : l.substr(0, eq)) + "=" + aValue;
  return true;
}

bool TOpaqueBlock::RemoveTag(std::string_view aName) {
  const size_t i = InnerTagIndex(Lines, aName);
  if (i == std::string::npos) return false;
  Lines.erase(Lines.begin() + static_cast<std::ptrdiff_t>(i),
              Lines.begin() + static_cast<std::ptrdiff_t>(ExtentEnd(Lines, i)));
  return true;
}

bool TOpaqueBlock::ReplaceTag(std::string_view aName, const std::vector<std::string>& aLines) {
  const size_t i = InnerTagIndex(Lines, aName);
  if (i == std::string::npos) return false;
  const auto at = Lines.erase(Lines.begin() + static_cast<std::ptrdiff_t>(i),
                              Lines.begin() + static_cast<std::ptrdiff_t>(ExtentEnd(Lines, i)));
  Lines.insert(at, aLines.begin(), aLines.end());
  return true;
}

int TOpaqueBlock::InnerIndent() const {
  if (Lines.empty()) return -1;
  const int header = Depth(Lines.front());
  for (size_t i = 1; i < Lines.size(); ++i)
    if (Depth(Lines[i]) > header) return Depth(Lines[i]);
  return -1;
}

TOpaqueBlock TOpaqueBlock::Create(const std::string& aName, const std::string& aValue, int aIndent) {
  TOpaqueBlock b;
  b.Lines.push_back(std::string(static_cast<size_t>(std::max(aIndent, 0)), ' ') + aName +
                    (aValue.empty() ? std::string() : "=" + aValue));
  return b;
}

std::string TOpaqueBlock::TagName() const { return Lines.empty() ? std::string() : NameOf(Lines.front()); }

tErrorRec TOpaqueBlock::Read(TDOSStr& S) {
  Lines.clear();
  std::string line;
  if (!S.ReadLine(line)) return {};
  while (!line.empty() && line.back() == '\r') line.pop_back();
  const int depth = Depth(line);
  const std::string name = NameOf(line);
  const std::string value = ValueOf(line);
  Lines.push_back(line);
  // Blocks closed by an end line at the header's depth.
  std::string endPrefix;
  // An object ends with its end line at the header's depth, which some objects word in their own way ("End of
  // TSimulFich"): its own lines lie deeper.
  if (StartsTextAscii(name, "PVObject_"))
    endPrefix = "End of";
  else if (SameTextAscii(value, "Start"))
    endPrefix = "EndTags";
  if (!endPrefix.empty()) {
    while (S.ReadLine(line)) {
      // An "EndTags" right after an item's own lines (not after an item's end line) closes that item.
      const bool afterDeeper = EndsAnItemsLines(Lines.back(), depth);
      Lines.push_back(line);
      if (Depth(line) != depth || !StartsTextAscii(TrimSpaces(line), endPrefix)) continue;
      if (endPrefix != "EndTags") return {};
      // An item's own "EndTags" at the list's depth is followed by the next item's deeper lines; the list's is
      // not. Blank lines between count with what follows them.
      const int64_t after = S.Position();
      std::vector<std::string> blanks;
      std::string next;
      bool deeper = false;
      while (S.ReadLine(next)) {
        if (Depth(next) < 0) {
          blanks.push_back(next);
          continue;
        }
        deeper = Depth(next) > depth;
        break;
      }
      if (!deeper) {
        // The last item's own "EndTags" is followed by the list's, which ends the block.
        if (afterDeeper && Depth(next) == depth && TrimSpaces(next) == "EndTags") {
          for (auto& b : blanks) Lines.push_back(std::move(b));
          Lines.push_back(next);
          return {};
        }
        S.Seek(after);
        return {};
      }
      for (auto& b : blanks) Lines.push_back(std::move(b));
      Lines.push_back(next);
    }
    tErrorRec rec;
    rec.SetError(efIOE_TagNotFound, {}, endPrefix, "TOpaqueBlock");
    return rec;
  }
  // Deeper lines; blank lines count only when the block goes on after them.
  std::vector<std::string> pendingBlank;
  int64_t blankStart = -1;
  while (true) {
    const int64_t p = S.Position();
    if (!S.ReadLine(line)) break;
    const int d = Depth(line);
    if (d < 0) {
      if (pendingBlank.empty()) blankStart = p;
      pendingBlank.push_back(line);
      continue;
    }
    if (d > depth) {
      for (auto& b : pendingBlank) Lines.push_back(std::move(b));
      pendingBlank.clear();
      Lines.push_back(line);
      continue;
    }
    const std::string t = TrimSpaces(line);
    // A list's header names it "<tag>, list of"; its end line "End of the List <tag>" names the tag alone.
    const std::string tag = name.substr(0, name.find(','));
    if (pendingBlank.empty() && d == depth &&
        ((StartsTextAscii(t, "End") && tag.size() > 2 && ContainsNoCase(t, tag)) || IsClassEndLine(t, value))) {
      Lines.push_back(line);
      return {};
    }
    // The line (and the blank lines before it) belongs to what follows.
    S.Seek(pendingBlank.empty() ? p : blankStart);
    return {};
  }
  if (!pendingBlank.empty()) S.Seek(blankStart);
  return {};
}

int TOpaqueBlock::Write(TDOSStr& S) const {
  int n = 0;
  for (int i = 0; i < BlankBefore; ++i) n += S.WriteLn("");
  for (const std::string& l : Lines) n += S.WriteLn(l);
  return n;
}

TTagOpaqueBlock::TTagOpaqueBlock(std::string aTagName, TOpaqueBlock* aBlock, int32_t aIndent)
    : TTagElem(std::move(aTagName), aBlock, aIndent, 0), fBlock(aBlock) {}

int TTagOpaqueBlock::WriteTag(TDOSStr& S) {
  if (fBlock == nullptr || fBlock->IsEmpty()) return 0;
  // A block found shallower than its tag's place took in the lines that follow it at the depths in between (the
  // end lines of the lists around it); written there again it would take the list's own end lines too, one more
  // each time the file is saved. Moved down as a whole to its tag's depth it reads back as the same block.
  const int shift = NSPIndent - Depth(fBlock->Lines.front());
  if (Depth(fBlock->Lines.front()) < 0 || shift <= 0) return fBlock->Write(S);
  int n = 0;
  for (int i = 0; i < fBlock->BlankBefore; ++i) n += S.WriteLn("");
  for (const std::string& l : fBlock->Lines)
    n += S.WriteLn(Depth(l) < 0 ? l : std::string(static_cast<size_t>(shift), ' ') + l);
  return n;
}

tErrorRec TTagOpaqueBlock::ReadTag(TDOSStr& S) {
  ++NRead;
  if (fBlock == nullptr) return {};
  S.UnreadLine();
  const int32_t blanks = BlankSource != nullptr ? *BlankSource : 0;
  tErrorRec rec = fBlock->Read(S);
  fBlock->BlankBefore = blanks;
  return rec;
}

tErrorRec TTagOpaqueBlock::CompareVal(TTagElem& ref) {
  auto* other = dynamic_cast<TTagOpaqueBlock*>(&ref);
  if (other == nullptr) return WrongTypeRec(ref);
  const bool same = (fBlock == nullptr || other->fBlock == nullptr) ? fBlock == other->fBlock
                                                                     : fBlock->Lines == other->fBlock->Lines;
  return same ? tErrorRec{} : ValuesDifferRec(TagName, other->TagName);
}

TTagUnknownSink::TTagUnknownSink(TUnknownTags* aTags, const TTagList* aList)
    : TTagElem("*", nullptr, 0, 0), fTags(aTags), fList(aList) {}

tErrorRec TTagUnknownSink::ReadTag(TDOSStr& S) {
  TUnknownTag tag;
  if (fList != nullptr) {
    tag.Block.BlankBefore = TagUnknownSink().SkippedBlankLines;
    for (int i = fList->Count(); i >= 1; --i) {
      const TTagElem* e = fList->GetTagByIndex(i);
      if (e != nullptr && e->NRead > 0) {
        tag.After = TTagList::GetTagName(*e);
        break;
      }
    }
  }
  tErrorRec rec = tag.Block.Read(S);
  if (!tag.Block.IsEmpty() && fTags != nullptr) fTags->push_back(std::move(tag));
  return rec;
}

int WriteUnknownTags(const TUnknownTags& aTags, const std::string& aAfter, TDOSStr& S) {
  int n = 0;
  for (const TUnknownTag& t : aTags)
    if (SameTextAscii(t.After, aAfter)) n += t.Block.Write(S);
  return n;
}

}  // namespace tarvik
