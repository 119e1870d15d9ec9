#pragma once
// Date tags and the coded real array: one TDate (TTagDate), a fixed array of dates on one line (TTagDateArray), a
// dynamic array of dates with its count, as date texts or as compact base-62 date codes, continued on "_contd" lines
// when long (TTagDateDynArray), and a fixed array of Singles as a run of signed base-62 codes (TTagACodedArray).
// Dates are written day first ("dd/mm/yy hh:nn", or "dd/mm/yy" without the time) and read by ValDate, which also
// accepts the compact codes. A date that is not valid is never written as such: the default date stands for it.
#include <cstdint>
#include <string>
#include <vector>

#include "util/tags/tag_elem.h"
#include "util/text/date_type.h"

namespace tarvik {

// TagOptions bits of the date kinds.
inline constexpr int32_t kTagDateWriteDefault = 1 << 2;  // TTagDate: write the default date too
inline constexpr int32_t kTagDateNoTime = 1 << 12;       // the date without its time ("dd/mm/yy")
inline constexpr int32_t kTagDateCoded = 1 << 14;        // TTagDateDynArray: compact coded form
inline constexpr int32_t kTagDateRequired = 1 << 16;     // TTagDate: an empty or unreadable text is a read error

class TTagDate : public TTagElem {
 public:
  TTagDate(std::string aTagName, TDate* bDate, int32_t aNSPIndent, int32_t aOptions = 0);
  std::string_view ClassName() const override { return "TTagDate"; }
  // No line for the default date (compared without the seconds) unless kTagDateWriteDefault.
  int WriteTag(TDOSStr& stream) override;
  tErrorRec ReadTag(TDOSStr& stream) override;
  // The date of Field, the default date for an empty or unreadable text (ValDate reports through ErrStr); with
  // kTagDateRequired such a text is also refused (efGEN_InvalidNumFormatRead naming the tag and the text).
  tErrorRec SetVar() override;
  tErrorRec CompareVal(TTagElem& ref) override;
  uint32_t GetVarSize() const override { return sizeof(TDate); }
};

// NValues dates (bDate1 points to the first), each followed by ",". Missing or unreadable ones read as the default
// date; values beyond NValues are ignored.
class TTagDateArray : public TTagElem {
 public:
  TTagDateArray(std::string aTagName, TDate* bDate1, int32_t aNSPIndent, int32_t aOptions, int32_t aNValues);
  std::string_view ClassName() const override { return "TTagDateArray"; }
  int WriteTag(TDOSStr& stream) override;
  tErrorRec ReadTag(TDOSStr& stream) override;
  uint32_t GetVarSize() const override { return static_cast<uint32_t>(NValues) * sizeof(TDate); }
  int32_t NValues;
};

// "count," and the dates each followed by "," (text form), or "+count" and the date codes (coded form). The count
// written is NValues (the array's length when NValues is 0 or larger). Reading enlarges a shorter array to the
// count read; a longer array keeps its length and the elements beyond those read.
class TTagDateDynArray : public TTagElem {
 public:
  TTagDateDynArray(std::string aTagName, std::vector<TDate>* bVariable, int32_t aNSPIndent, int32_t aOptions,
                   int32_t aNValues);
  ~TTagDateDynArray() override;
  std::string_view ClassName() const override { return "TTagDateDynArray"; }
  int WriteTag(TDOSStr& stream) override;
  tErrorRec ReadTag(TDOSStr& stream) override;
  void* GetVar() override { return fArray; }
  uint32_t GetVarSize() const override { return 8; }
  // An own array of NValues zero-filled dates.
  void CreateVar() override;
  void DestroyVar() override;
  int32_t NValues;

 private:
  std::vector<TDate>* fArray;
};

// NValues Singles (bValS points to the first) written as IntToBase62 of Round32(value x Mult), without separators.
class TTagACodedArray : public TTagElem {
 public:
  TTagACodedArray(std::string aTagName, float* bValS, int32_t aNSPIndent, int32_t aOptions, int32_t aNValues,
                  double aMult);
  std::string_view ClassName() const override { return "TTagACodedArray"; }
  int WriteTag(TDOSStr& stream) override;
  tErrorRec ReadTag(TDOSStr& stream) override;
  tErrorRec SetVar() override;
  uint32_t GetVarSize() const override { return static_cast<uint32_t>(NValues) * sizeof(float); }
  int32_t NValues;
  double Mult;
};

}  // namespace tarvik
