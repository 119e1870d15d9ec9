#pragma once
// Tag elements of a whole interpolation profile (TTagCProfile) or two-dimensional table (TTagInterpole2D) held by
// a tagged object: the element writes its header line ("Name=TCubicProfile" / "Name=TInterpole2D") and lets the
// held object write its block two spaces deeper, passing down its decimals and options. The bound variable is
// the owner's std::unique_ptr to the held object; reading into an empty one creates the object.
//
//   TagList->AddNew<TTagCProfile>("EfficiencyProfile", &fEffProfile, TagList->NSPIndent, 0, 1, 3, 5);
//
// TagOptions bits: 2 write a profile that has no slot, 4 do not indent the held block deeper, 12 an empty line
// before the element, 13 (profile) write the coefficients / (table) an empty line after the block, 14 and 15
// (profile) X or Y is an angle, stored in degrees and held in radians.
#include <cstdint>
#include <memory>
#include <string>

#include "util/math/profile.h"
#include "util/math/table2d.h"
#include "util/tags/tag_elem.h"

namespace tarvik {

inline constexpr int32_t kTagPrfWriteEmpty = 1 << 2;
inline constexpr int32_t kTagPrfNoIndent = 1 << 4;
inline constexpr int32_t kTagPrfLineBefore = 1 << 12;
inline constexpr int32_t kTagPrfCoefficients = 1 << 13;  // profile element
inline constexpr int32_t kTagI2DLineAfter = 1 << 13;     // table element
inline constexpr int32_t kTagPrfXAngle = 1 << 14;
inline constexpr int32_t kTagPrfYAngle = 1 << 15;

class TTagCProfile : public TTagElem {
 public:
  TTagCProfile(std::string tagName, std::unique_ptr<TProfile>* var, int32_t indent, int32_t options, int32_t nDecX,
               int32_t nDecY, int32_t nDecP);
  ~TTagCProfile() override;
  std::string_view ClassName() const override { return "TTagCProfile"; }
  int WriteTag(TDOSStr& stream) override;
  tErrorRec ReadTag(TDOSStr& stream) override;
  uint32_t GetVarSize() const override { return 8; }
  void CreateVar() override;
  void DestroyVar() override;
  bool GetTagDecimals(tTagDecimals which, int& nDec) const override;
  // The held profile, null when none.
  TProfile* Profile() const;

  int32_t NDecX;
  int32_t NDecY;
  int32_t NDecP;
};

class TTagInterpole2D : public TTagElem {
 public:
  TTagInterpole2D(std::string tagName, std::unique_ptr<TInterpole2D>* var, int32_t indent, int32_t options,
                  int32_t nDecP);
  ~TTagInterpole2D() override;
  std::string_view ClassName() const override { return "TTagInterpole2D"; }
  int WriteTag(TDOSStr& stream) override;
  tErrorRec ReadTag(TDOSStr& stream) override;
  uint32_t GetVarSize() const override { return 8; }
  void CreateVar() override;
  void DestroyVar() override;
  bool GetTagDecimals(tTagDecimals which, int& nDec) const override;
  TInterpole2D* Table() const;

  int32_t NDecP;
};

}  // namespace tarvik
