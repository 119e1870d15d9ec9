#pragma once
// An element that receives the lines of undeclared tags of one tag list instead of their being skipped: the
// stream is put back to the start of the tag's line and the element's ReadTag reads the block. An owner keeps
// the blocks of later program versions this way and writes them back unchanged. Set for the reading thread, for
// the duration of one ReadTagList (TTagUnknownSinkScope).
#include <cstdint>

namespace tarvik {

class TTagElem;
class TTagList;

struct TTagUnknownSinkState {
  const TTagList* List = nullptr;  // the list whose undeclared tags go to Sink
  TTagElem* Sink = nullptr;
  int32_t SkippedBlankLines = 0;  // empty lines met before the line just handed to an element of that list
};
TTagUnknownSinkState& TagUnknownSink();

class TTagUnknownSinkScope {
 public:
  TTagUnknownSinkScope(const TTagList* aList, TTagElem* aSink) : fSaved(TagUnknownSink()) {
    TagUnknownSink() = TTagUnknownSinkState{aList, aSink, 0};
  }
  ~TTagUnknownSinkScope() { TagUnknownSink() = fSaved; }
  TTagUnknownSinkScope(const TTagUnknownSinkScope&) = delete;
  TTagUnknownSinkScope& operator=(const TTagUnknownSinkScope&) = delete;

 private:
  TTagUnknownSinkState fSaved;
};

}  // namespace tarvik
