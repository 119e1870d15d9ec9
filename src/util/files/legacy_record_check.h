#pragma once
// Reading the binary records of the older, untagged object files.
//
// The stream reads a byte, a word or a 6-byte real past its end as 0 without a word (its callers test EndFile),
// reads a record end at the end of the stream as nothing, and its IOError tells the last operation only: a text
// line read after a record end that did not match clears it. A reader of such a record notes the stream after
// each group of values and keeps the first failure, so that a file cut short or out of step ends in a read error
// naming the file instead of a component of zeros or of values taken from the wrong places.
#include <cstdint>
#include <string>

#include "util/core/error_rec.h"

namespace tarvik {

class TDOSStr;

class TLegacyRecordCheck {
 public:
  explicit TLegacyRecordCheck(TDOSStr& aStream) : fStream(aStream) {}

  // After reads that more of the record follows (a record end, other values, a text line, a block of its own):
  // the stream's error, or its end reached there (a value read past it, or nothing left for what follows).
  // Returns true while nothing failed.
  bool Check();
  // Reads the record end "/" CR LF: a mismatch, or a record end cut off by the end of the stream, fails.
  bool RecordEnd();
  // The read error (efIOF_ErrorReadingFile) of an embedded record read from the same stream by its own reader;
  // its other findings are not this check's. The first failure met is the one kept.
  void Take(const tErrorRec& aRead);

  bool Failed() const { return fCode != 0 || !fTaken.IsEmpty(); }
  // Empty while nothing failed. Else efIOF_ErrorReadingFile naming the stream's file, with aContext, the text of
  // the first file error and the position where it was met; or the embedded reader's record as it came.
  tErrorRec Result(const std::string& aContext) const;

 private:
  bool Fail(int16_t aCode);

  TDOSStr& fStream;
  int16_t fCode = 0;
  int64_t fPosition = 0;
  tErrorRec fTaken;
};

}  // namespace tarvik
