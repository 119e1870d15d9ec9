#pragma once
// Tags of dynamic arrays stored as one separated value text, continued on "_contd" lines when long:
// TTagIntegerDynArray (Integers, "1,2,3,") and TTagRealDynArray (reals as decimal text, or in the coded form
// "count+scale" followed by signed base-62 codes, «3+30000+mO+1wy-OC»). TTagDynArray writes and reads the text;
// its subclasses convert single elements through GetCount, SetCount, GetItemStr and SetItemStr.
//
// Flags (fTagFlags): tfDelimitSemicolon separates the elements by ";"; the real kind also reads tfACoded (coded
// form), tfAngle (degrees in the file, radians in memory), tfRealCondensed, tfRealAutom and
// tfPlatformFloatToStr (the element format). The variables are std::vector; VarAdr stays null and GetVar gives
// the vector. Neither kind can be read through the tag reader tree.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "util/core/error_rec.h"
#include "util/tags/tag_elem.h"

namespace tarvik {

class TDOSStr;

class TTagDynArray : public TTagElem {
 public:
  TTagDynArray(std::string aTagName, int32_t aNSPIndent, TTagFlags aTagFlags);

  // The elements each followed by the separator (none in the coded form, after the header the subclass has put
  // in Field); an empty array writes the tag name alone (or the header).
  int WriteTag(TDOSStr& stream) override;
  // Collects the element texts (ReadItemStrs), then sizes the array and converts each text.
  tErrorRec ReadTag(TDOSStr& stream) override;

  virtual int GetCount() const = 0;
  virtual void SetCount(int n) = 0;
  // Text of element i (0-based); empty outside the array.
  virtual std::string GetItemStr(int i) const = 0;
  // Converts the text into element i; nothing outside the array.
  virtual void SetItemStr(std::string_view text, int i) = 0;
  // The element texts of the value, continuation lines included (decimal form; an empty value gives none).
  virtual void ReadItemStrs(tErrorRec& rec, TDOSStr& stream, std::vector<std::string>& items);

 protected:
  // Reads the next "_contd" line into Field; records efIOE_UnexpectedTag when its name is another.
  // Returns false on a fatal stream error (rec then holds it).
  bool ReadContinuationLine(tErrorRec& rec, TDOSStr& stream, const std::string& declaredName);
};

class TTagIntegerDynArray : public TTagDynArray {
 public:
  TTagIntegerDynArray(std::string aTagName, std::vector<int32_t>* aArray, int32_t aNSPIndent,
                      TTagFlags aTagFlags = {});
  ~TTagIntegerDynArray() override;

  std::string_view ClassName() const override { return "TTagIntegerDynArray"; }
  void* GetVar() override { return fIntegerArray; }
  uint32_t GetVarSize() const override { return 8; }
  void CreateVar() override;
  void DestroyVar() override;
  int GetCount() const override;
  void SetCount(int n) override;
  std::string GetItemStr(int i) const override;
  void SetItemStr(std::string_view text, int i) override;

  std::vector<int32_t>* fIntegerArray;
};

class TTagRealDynArray : public TTagDynArray {
 public:
  // File value = memory value × aMult (and, under tfAngle, in degrees).
  TTagRealDynArray(std::string aTagName, std::vector<double>* aVarAdr, int32_t aNSPIndent, TTagFlags aFlags,
                   int32_t aNDec, int32_t aNSignif = 4, double aMult = 1.0);
  ~TTagRealDynArray() override;

  std::string_view ClassName() const override { return "TTagRealDynArray"; }
  // The coded form computes its scale and header first; nothing is written when the scale is not above 1e-9.
  int WriteTag(TDOSStr& stream) override;
  void* GetVar() override { return fRealArray; }
  // Element-wise, with absolute tolerance 10^-NDec and relative tolerance 10^-NSignif.
  tErrorRec CompareVal(TTagElem& ref) override;
  uint32_t GetVarSize() const override { return 8; }
  void CreateVar() override;
  void DestroyVar() override;
  int GetCount() const override;
  void SetCount(int n) override;
  std::string GetItemStr(int i) const override;
  void SetItemStr(std::string_view text, int i) override;
  // Coded form: the header's scale and the signed codes; an empty value gives ewIOF_EmptyTag.
  void ReadItemStrs(tErrorRec& rec, TDOSStr& stream, std::vector<std::string>& items) override;

  // The automatic scale of the coded form: about nSignif significant digits in the codes (0 when every value is
  // below 1e-9 in magnitude; far below 1e-9 for an empty array).
  static double AutoCodedScale(const std::vector<double>& values, int nSignif);

  std::vector<double>* fRealArray;
  int32_t fNDec;
  int32_t fNSignif;
  double fMult;
  double fACodedMult = 0;
};

}  // namespace tarvik
