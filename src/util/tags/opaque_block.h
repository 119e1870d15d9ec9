#pragma once
// Blocks of a tagged file that this program keeps without interpreting them: the objects of parts of the program
// that do not read them yet (in a variant: scene, module layout, economics, tools, plots, output file ...; in a
// PV array: bifacial model ...) and the tags of later program versions. A block is the header line, the lines
// that belong to it and the blank lines met before it, kept verbatim so that a file loads and saves unchanged.
//
// Extent of a block, from its header line at depth D:
// - "PVObject_<name>=pv<kind>": up to the line "End of PVObject ..." (or an object's own "End of ...") at depth D;
// - "<name>=Start" (list of stored objects): up to the line "EndTags" at depth D;
// - otherwise the following lines deeper than D (blank lines inside included), then, when the next line at
//   depth D starts with "End" and names the tag, that end line too.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "util/core/error_rec.h"
#include "util/tags/tag_elem.h"

namespace tarvik {

class TDOSStr;
class TTagList;

class TOpaqueBlock {
 public:
  // A block with only a header line "<indent><name>=<value>" (value empty: the name alone).
  static TOpaqueBlock Create(const std::string& aName, const std::string& aValue, int aIndent);
  // Reads the block whose header is the next line of the stream.
  tErrorRec Read(TDOSStr& S);
  // The blank lines, then the lines. Returns the bytes written.
  int Write(TDOSStr& S) const;
  bool IsEmpty() const { return Lines.empty(); }
  // The tag name of the header line (before "=", trimmed); "" for an empty block.
  std::string TagName() const;
  bool operator==(const TOpaqueBlock&) const = default;

  // The tags one level below the header, for the repairs and clean-ups that a kept block allows without its
  // object. The value of the first such tag named aName (compared without regard to case); false when none.
  bool FindTag(std::string_view aName, std::string* bValue = nullptr) const;
  // Gives that tag a new value, its indentation kept; false when the block holds no such tag.
  bool SetTagValue(std::string_view aName, const std::string& aValue);
  // Removes that tag with the lines that belong to it (its nested block or list); false when absent.
  bool RemoveTag(std::string_view aName);
  // Puts aLines in the place of that tag and of the lines that belong to it; false (nothing changed) when absent.
  bool ReplaceTag(std::string_view aName, const std::vector<std::string>& aLines);
  // Indentation of the tags one level below the header; -1 when the block holds none.
  int InnerIndent() const;

  int32_t BlankBefore = 0;
  std::vector<std::string> Lines;  // verbatim, header first, without line ends
};

// A declared tag whose block is kept verbatim (the object behind it is not read by this program yet). Writes
// nothing while the block is empty.
class TTagOpaqueBlock : public TTagElem {
 public:
  TTagOpaqueBlock(std::string aTagName, TOpaqueBlock* aBlock, int32_t aIndent);
  std::string_view ClassName() const override { return "TTagOpaqueBlock"; }
  int WriteTag(TDOSStr& S) override;
  // The list has read the header line: it is read again, with the block.
  tErrorRec ReadTag(TDOSStr& S) override;
  tErrorRec CompareVal(TTagElem& ref) override;
  uint32_t GetVarSize() const override { return sizeof(TOpaqueBlock); }

  int32_t* BlankSource = nullptr;  // the list's count of blank lines before the header

 private:
  TOpaqueBlock* fBlock;
};

// Undeclared tags of an object's block, each kept with the declared tag it followed ("" at the start), so that
// it is written back at its place.
struct TUnknownTag {
  std::string After;
  TOpaqueBlock Block;
  bool operator==(const TUnknownTag&) const = default;
};
using TUnknownTags = std::vector<TUnknownTag>;

// The sink of a tag list (see util/tags/tag_unknown_sink.h) that appends every undeclared tag to a list, anchored at
// the last declared element of the list already read (files are written in the list's order).
class TTagUnknownSink : public TTagElem {
 public:
  TTagUnknownSink(TUnknownTags* aTags, const TTagList* aList);
  std::string_view ClassName() const override { return "TTagUnknownSink"; }
  int WriteTag(TDOSStr&) override { return 0; }
  tErrorRec ReadTag(TDOSStr& S) override;
  uint32_t GetVarSize() const override { return sizeof(void*); }

 private:
  TUnknownTags* fTags;
  const TTagList* fList;
};

// Writes the unknown tags kept after the declared tag aAfter. Returns the bytes written.
int WriteUnknownTags(const TUnknownTags& aTags, const std::string& aAfter, TDOSStr& S);

}  // namespace tarvik
