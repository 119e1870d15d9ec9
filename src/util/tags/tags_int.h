#pragma once
// Integer and Boolean collections on one tag line (continued on "_contd" lines when long): a fixed array of
// Booleans, a fixed array of Byte, SmallInt, Word or Integer values (decimal or "$" hexadecimal), a list of
// Integers and an Integer-to-Integer dictionary ("key,value," pairs).
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "util/tags/tag_elem.h"

namespace tarvik {

// «True,False,True,»; one line. A missing token reads false.
class TTagBoolArray : public TTagElem {
 public:
  TTagBoolArray(std::string ATagName, bool* bBool, int32_t aNSPIndent, int32_t aNValues);
  std::string_view ClassName() const override { return "TTagBoolArray"; }
  int WriteTag(TDOSStr& stream) override;
  tErrorRec ReadTag(TDOSStr& stream) override;
  uint32_t GetVarSize() const override { return static_cast<uint32_t>(NValues); }
  int32_t NValues;
};

// Values each followed by ","; kTagOptHex writes "$" and 2 (Byte), 4 (SmallInt, Word) or 8 (Integer) digits.
// NValues 0 or below reads every value of the text, at most capacity of them (the array's true length:
// values beyond it are never stored). A value outside the element's range reads as 0 with the conversion error
// (ErrStr 10); four hexadecimal digits read into a SmallInt are its 16-bit pattern ("$FFFF" is -1).
class TTagIntArray : public TTagElem {
 public:
  TTagIntArray(std::string ATagName, uint8_t* bByte, int32_t aNSPIndent, int32_t aOptions, int32_t aNValues,
               int32_t capacity = 0);
  TTagIntArray(std::string ATagName, uint16_t* bWord, int32_t aNSPIndent, int32_t aOptions, int32_t aNValues,
               int32_t capacity = 0);
  TTagIntArray(std::string ATagName, int16_t* bSInt, int32_t aNSPIndent, int32_t aOptions, int32_t aNValues,
               int32_t capacity = 0);
  TTagIntArray(std::string ATagName, int32_t* bLong, int32_t aNSPIndent, int32_t aOptions, int32_t aNValues,
               int32_t capacity = 0);
  std::string_view ClassName() const override { return "TTagIntArray"; }
  int WriteTag(TDOSStr& stream) override;
  tErrorRec ReadTag(TDOSStr& stream) override;
  // NValues x the element width; with NValues 0 or below the reads fill up to Capacity values, so an owned
  // variable holds Capacity of them: one of NValues would be written past its end.
  uint32_t GetVarSize() const override;
  int32_t NValues;
  int32_t Capacity;

 private:
  int ElemWidth() const;
  int64_t Get(int32_t i) const;
  void Set(int32_t i, int64_t v, bool hex);
};

// The items each followed by ","; no line for an empty list. Reading appends to the items already held.
class TTagListInteger : public TTagElem {
 public:
  TTagListInteger(std::string ATagName, std::vector<int32_t>* bListInt, int32_t aNSPIndent, int32_t aOptions = 0);
  ~TTagListInteger() override;
  std::string_view ClassName() const override { return "TTagListInteger"; }
  int WriteTag(TDOSStr& stream) override;
  // efIOF_ListNotCreated (nothing read) when there is no list.
  tErrorRec ReadTag(TDOSStr& stream) override;
  uint32_t GetVarSize() const override { return 8; }  // one object reference; CreateVar makes the container
  void CreateVar() override;
  void DestroyVar() override;
};

// «3,10,7,-2,»: keys in ascending order (the dictionary's own order). Reading adds the pairs to the dictionary;
// a key it already holds keeps its value.
class TTagDictInt_Int : public TTagElem {
 public:
  TTagDictInt_Int(std::string ATagName, std::map<int32_t, int32_t>* bDictInt, int32_t aNSPIndent,
                  int32_t aOptions = 0);
  ~TTagDictInt_Int() override;
  std::string_view ClassName() const override { return "TTagDictInt_Int"; }
  int WriteTag(TDOSStr& stream) override;
  tErrorRec ReadTag(TDOSStr& stream) override;
  uint32_t GetVarSize() const override { return 8; }  // one object reference; CreateVar makes the container
  void CreateVar() override;
  void DestroyVar() override;
};

}  // namespace tarvik
