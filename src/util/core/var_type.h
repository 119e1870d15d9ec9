#pragma once
// Storage kinds of the variables bound to tag elements (the "vt" enumeration of the stored-format codes).
#include <cstdint>
#include <string_view>

namespace tarvik {

#define TARVIK_VAR_TYPES(X) \
  X(vtNone) \
  X(vtBoolean) \
  X(vtByte) \
  X(vtShortInt) \
  X(vtSmallInt) \
  X(vtWord) \
  X(vtCardinal) \
  X(vtInteger) \
  X(vtInt64) \
  X(vtSingle) \
  X(vtReal) \
  X(vtAngle) \
  X(vtBoolArray) \
  X(vtByteArray) \
  X(vtPByteArray) \
  X(vtSIntArray) \
  X(vtPSIntArray) \
  X(vtWordArray) \
  X(vtPWordArray) \
  X(vtLongArray) \
  X(vtPLongArray) \
  X(vtRealArray) \
  X(vtRealDynArray) \
  X(vtPRealArray) \
  X(vtPSingleArray) \
  X(vtAngleArray) \
  X(vtPAngleArray) \
  X(vtChar) \
  X(vtStringArray) \
  X(vtString) \
  X(vtStringList) \
  X(vtStringListCSV) \
  X(vtErrorList) \
  X(vtEnumerated) \
  X(vtWEnumerated) \
  X(vtEnumArray) \
  X(vtDate) \
  X(vtDateArray) \
  X(vtTaggedObject) \
  X(vtPoint2D) \
  X(vtPoint3D) \
  X(vtVertex) \
  X(vtPoly2D) \
  X(vtPoly3D) \
  X(vtCProfile) \
  X(vtInterpole2D) \
  X(vtPVObject) \
  X(vtListPVObjects) \
  X(vtPricingDictionary) \
  X(vtListObjects) \
  X(vtListShdObjects) \
  X(vtOther) \
  X(vtLast)

enum tVarType : uint8_t {
#define TARVIK_VAR_TYPE_ENUM(name) name,
  TARVIK_VAR_TYPES(TARVIK_VAR_TYPE_ENUM)
#undef TARVIK_VAR_TYPE_ENUM
};

// Value names in ordinal order ("vtNone" ... "vtLast").
inline constexpr std::string_view kVarTypeNames[] = {
#define TARVIK_VAR_TYPE_NAME(name) #name,
    TARVIK_VAR_TYPES(TARVIK_VAR_TYPE_NAME)
#undef TARVIK_VAR_TYPE_NAME
};

// The value name without its "vt" prefix ("Boolean"); "" outside the enumeration.
inline std::string_view VarTypeName(tVarType v) {
  return v <= vtLast ? kVarTypeNames[v].substr(2) : std::string_view{};
}

}  // namespace tarvik
