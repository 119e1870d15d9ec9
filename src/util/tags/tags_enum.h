#pragma once
// Tag elements of enumeration values: one value (TTagEnum), a fixed array of values (TTagEnumArray) and a set of
// values (TTagEnumSet). Values are stored by the value names of the type's description (enum_info.h), never by
// their ordinals, so the order of the values may change without breaking stored files; former names are
// translated on reading.
#include <bitset>
#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>

#include "util/tags/tag_elem.h"
#include "util/text/enum_info.h"

namespace tarvik {

// Option bits read by the enumeration kinds.
inline constexpr int32_t kTagOptEnumWriteFirst = 1 << 2;   // ordinal 0 is written too
inline constexpr int32_t kTagOptEnumWithPrefix = 1 << 12;  // names keep the prefix; reading does not try it
inline constexpr int32_t kTagOptEnumTwoBytes = 1 << 13;    // the variable is two bytes

// The current name of a value or variable name that older files wrote under another name (case and surrounding
// blanks ignored); empty when the text is no such former name.
std::string_view LegacyEnumName(std::string_view aText);

// One value: "Name=Centrifugal" (the prefix removed unless kTagOptEnumWithPrefix); ordinal 0 writes no line
// unless kTagOptEnumWriteFirst.
class TTagEnum : public TTagElem {
 public:
  TTagEnum(std::string aTagName, void* aVar, int32_t aNSPIndent, int32_t aOptions, const TEnumTypeInfo& aTypeInfo,
           std::string aPrefix);
  // The type, its size (one or two bytes) and, by default, its prefix from the variable's type.
  template <DescribedEnum E>
  TTagEnum(std::string aTagName, E* aVar, int32_t aNSPIndent, int32_t aOptions = 0)
      : TTagEnum(std::move(aTagName), aVar, aNSPIndent, WithSize<E>(aOptions), EnumTypeInfo<E>(),
                 std::string(EnumTypeInfo<E>().Prefix())) {}
  template <DescribedEnum E>
  TTagEnum(std::string aTagName, E* aVar, int32_t aNSPIndent, int32_t aOptions, std::string aPrefix)
      : TTagEnum(std::move(aTagName), aVar, aNSPIndent, WithSize<E>(aOptions), EnumTypeInfo<E>(),
                 std::move(aPrefix)) {}

  std::string_view ClassName() const override { return "TTagEnum"; }
  void SetField();
  int WriteTag(TDOSStr& S) override;
  tErrorRec ReadTag(TDOSStr& S) override;
  tErrorRec SetVar() override;
  tErrorRec CompareVal(TTagElem& ref) override;
  uint32_t GetVarSize() const override { return VarType == vtWEnumerated ? 2 : 1; }

  const TEnumTypeInfo& TypeInfo;
  std::string Prefix;

  template <class E>
  static int32_t WithSize(int32_t options) {
    static_assert(sizeof(E) <= 2, "enumeration tags hold one- or two-byte values");
    return sizeof(E) == 2 ? (options | kTagOptEnumTwoBytes) : (options & ~kTagOptEnumTwoBytes);
  }

 private:
  int Ordinal() const;
};

// NValues values from *aVar on, written with their full names each followed by "," and continued on "_contd"
// lines past 300 characters. A prefix given to the constructor is not kept: the names are written whole, and
// reading tries the full name and the (empty) kept prefix only.
class TTagEnumArray : public TTagElem {
 public:
  TTagEnumArray(std::string aTagName, void* aVar, int32_t aNSPIndent, int32_t aOptions, int aNValues,
                const TEnumTypeInfo& aTypeInfo, std::string_view aPrefix = {});
  template <DescribedEnum E>
  TTagEnumArray(std::string aTagName, E* aVar, int32_t aNSPIndent, int32_t aOptions, int aNValues,
                std::string_view aPrefix = {})
      : TTagEnumArray(std::move(aTagName), aVar, aNSPIndent, TTagEnum::WithSize<E>(aOptions), aNValues,
                      EnumTypeInfo<E>(), aPrefix) {}

  std::string_view ClassName() const override { return "TTagEnumArray"; }
  int WriteTag(TDOSStr& S) override;
  tErrorRec ReadTag(TDOSStr& S) override;
  uint32_t GetVarSize() const override {
    return static_cast<uint32_t>(NValues) * (VarType == vtWEnumerated ? 2u : 1u);
  }

  const TEnumTypeInfo& TypeInfo;
  std::string Prefix;  // the prefix tried on reading (empty: the full names only)
  int NValues;
};

// A set of values: one bit per ordinal, held in an unsigned integer mask (bit n = ordinal n) or a bitset.
// Written with the full names of its members; read back only when the whole line is understood.
// The set's type is the variable's own C++ type: a variable that is no set of an enumeration (a constant, a
// signed or floating value) does not compile, so there is no set-type description to check, nor a refusal to
// raise, at run time; the element enumeration's description is all that reading and writing need.
class TTagEnumSet : public TTagElem {
 public:
  template <std::unsigned_integral M>
  TTagEnumSet(std::string aTagName, M* aMask, int32_t aNSPIndent, const TEnumTypeInfo& aTypeInfo)
      : TTagEnumSet(std::move(aTagName), static_cast<void*>(aMask), sizeof(M) * 8, aNSPIndent, aTypeInfo) {}
  TTagEnumSet(std::string aTagName, std::bitset<256>* aSet, int32_t aNSPIndent, const TEnumTypeInfo& aTypeInfo);

  std::string_view ClassName() const override { return "TTagEnumSet"; }
  int WriteTag(TDOSStr& S) override;
  tErrorRec ReadTag(TDOSStr& S) override;
  // The size of the holder the set lives in here (the mask or the bitset): an own variable must be that holder,
  // which a byte per value of the type would not match.
  uint32_t GetVarSize() const override { return fBits == 256 ? sizeof(std::bitset<256>) : fBits / 8; }

  // No prefix is kept: members are written and read by their full names only.
  const TEnumTypeInfo& EnumTypeInfo;

 private:
  TTagEnumSet(std::string aTagName, void* aVar, uint32_t bits, int32_t aNSPIndent, const TEnumTypeInfo& aTypeInfo);
  bool Test(int ordinal) const;
  void Store(const std::bitset<256>& set);
  uint32_t fBits;  // capacity of the variable in bits (256: a bitset)
};

}  // namespace tarvik
