#pragma once
// Real tags: one Real (TTagReal), a fixed array of reals on one line (TTagRealArray) and a dynamic array of
// reals in plain decimal text or in a compact coded form (TTagRealNewDynArray). Each real tag carries its own
// count of decimals, which owners look up through TTagList::GetTagNDec.
//
// Long values continue on lines named after the tag with "_contd" appended: before an element is added, when
// the text so far + the tag name + the indentation + 1 + a reserve exceeds 284 characters, the line is written
// ending with the continuation token, and the text goes on in a new line.
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "util/tags/tag_elem.h"

namespace tarvik {

// TagOptions bits of the real kinds.
inline constexpr int32_t kTagRealWriteUndef = 1 << 3;     // TTagReal: write -9999 and NaN as the not-available text
inline constexpr int32_t kTagRealCompact = 1 << 4;        // ReStrCompact with NDec decimals
inline constexpr int32_t kTagRealSignif = 1 << 5;         // ReStrSignif with NSignif digits and NDec
inline constexpr int32_t kTagRealGeneral = 1 << 6;        // TTagReal: shortest text (15 digits), strict reading
// The shortest text that reads back as the same double. Honoured beyond the other format bits because a run's
// stored results must read back exactly as computed: a project saved again writes the same figures, and the
// reports drawn from a reopened project match the run's own.
inline constexpr int32_t kTagRealExact = 1 << 7;
inline constexpr int32_t kTagRealAutoDecimals = 1 << 12;  // dynamic array: decimals from SignifDecimals
inline constexpr int32_t kTagRealAngle = 1 << 13;         // degrees in the file, radians in memory
inline constexpr int32_t kTagRealCoded = 1 << 14;         // dynamic array: coded form

// Radians per degree of the stored angles (deliberately this rounded constant).
inline constexpr double kTagAngleFactor = 0.01745329;

class TTagReal : public TTagElem {
 public:
  TTagReal(std::string ATagName, double* bReal, int32_t aNSPIndent, int32_t aOptions = 0, int32_t aNDec = 2,
           int32_t aNSignif = 4, double aMult = 1.0);
  std::string_view ClassName() const override { return "TTagReal"; }
  // A zero (below 1e-9) is written only with kTagOptWriteZero; -9999 and NaN only with kTagRealWriteUndef.
  int WriteTag(TDOSStr& stream) override;
  tErrorRec ReadTag(TDOSStr& stream) override;
  // efGEN_InvalidNumFormatRead (the value ValR gave is kept) for a text that is not a number.
  tErrorRec SetVar() override;
  // Relative tolerance 0.001.
  tErrorRec CompareVal(TTagElem& aRefTag) override;
  uint32_t GetVarSize() const override { return 8; }
  bool GetTagDecimals(tTagDecimals which, int& nDec) const override;

  int32_t NDec;
  int32_t NSignif;
  double Mult;
};

class TTagRealArray : public TTagElem {
 public:
  // var: the first of at least nValues reals (1 to 20000). File value = memory value x mult (not for angles).
  TTagRealArray(std::string ATagName, double* bReal, int32_t aNSPIndent, int32_t aOptions, int32_t aNValues,
                int32_t aNDec = 2, int32_t aNSignif = 4, double aMult = 1.0);
  std::string_view ClassName() const override { return "TTagRealArray"; }
  // Every value followed by ",", continued after "contd,".
  int WriteTag(TDOSStr& stream) override;
  // Exactly NValues values; missing tokens give the value of an empty text.
  tErrorRec ReadTag(TDOSStr& stream) override;
  uint32_t GetVarSize() const override { return static_cast<uint32_t>(NValues) * 8u; }
  bool GetTagDecimals(tTagDecimals which, int& nDec) const override;

  int32_t NValues;
  int32_t NDec;
  int32_t NSignif;
  double fMult;
};

class TTagRealNewDynArray : public TTagElem {
 public:
  // A fixed count.
  TTagRealNewDynArray(std::string ATagName, std::vector<double>* aVarAdr, int32_t aNSPIndent, int32_t aOptions,
                      int32_t aNDec, int32_t aNValues, int32_t aNSignif = 4, int32_t aNValRes = 0, double aMult = 1.0);
  // The count taken from a SmallInt variable (read before the array).
  TTagRealNewDynArray(std::string ATagName, std::vector<double>* aVarAdr, int32_t aNSPIndent, int32_t aOptions,
                      int32_t aNDec, int16_t* bNValues, int32_t aNValRes = 0, int32_t aNSignif = 4, double aMult = 1.0);
  // The count taken from an Integer variable.
  static std::unique_ptr<TTagRealNewDynArray> CreateV(std::string ATagName, std::vector<double>* aVarAdr,
                                                      int32_t aNSPIndent, int32_t aOptions, int32_t aNDec,
                                                      int32_t* bNValues, int32_t aNValRes = 0, int32_t aNSignif = 4,
                                                      double aMult = 1.0);
  ~TTagRealNewDynArray() override;
  std::string_view ClassName() const override { return "TTagRealNewDynArray"; }
  int WriteTag(TDOSStr& stream) override;
  tErrorRec ReadTag(TDOSStr& stream) override;
  tErrorRec SetVar() override;
  tErrorRec CompareVal(TTagElem& aRefTag) override;
  uint32_t GetVarSize() const override { return 8; }  // one array reference, as the other array tags
  void CreateVar() override;
  void DestroyVar() override;
  bool GetTagDecimals(tTagDecimals which, int& nDec) const override;

  int32_t NValues;
  void* NValAdr = nullptr;
  int32_t NValRes;
  int32_t NDec;
  int32_t NSignif;
  double Mult;

 private:
  void ResolveCount();
  std::vector<double>* Array() const { return static_cast<std::vector<double>*>(VarAdr); }
  // Reads the values of the text (header in the coded form); with a stream, continuation lines are followed.
  tErrorRec ReadValues(TDOSStr* stream);
};

}  // namespace tarvik
