#pragma once
// The enumeration types of the system whose values are stored by name, and their codes in files.
// A value is written by its name; in database lines and settings without the type's two-letter prefix (its
// "code"). The types and routines are listed once in enum_codes.def; the generic mechanism is in enum_info.h.
#include <cstdint>
#include <string>
#include <string_view>

#include "util/core/runtime_env.h"
#include "util/core/var_type.h"
#include "util/text/enum_info.h"

namespace tarvik {

#define TARVIK_ENUM_CODE_STR(routine, type, ...)
#define TARVIK_ENUM_FROM_CODE(routine, type, prefix, notFound)
#include "util/tags/enum_codes.def"
#undef TARVIK_ENUM_CODE_STR
#undef TARVIK_ENUM_FROM_CODE

// The interface language, declared with the run-time environment; lgCustom (11) and lgLast (12) follow lgJapanese.
static_assert(lgJapanese == 10, "the stored language names follow the declaration of tLanguage");
TARVIK_ENUM_INFO(tLanguage, "lg", "",
                 "lgNone, lgEnglish, lgFrench, lgGerman, lgItalian, lgSpanish, lgPortuguese, lgTurkish, lgKorean, "
                 "lgChinese, lgJapanese, lgCustom, lgLast")

// The storage kind of a tag element's variable, declared with the tag elements.
#define TARVIK_VAR_TYPE_NAME_ITEM(name) #name ","
TARVIK_ENUM_INFO(tVarType, "vt", "", TARVIK_VAR_TYPES(TARVIK_VAR_TYPE_NAME_ITEM))
#undef TARVIK_VAR_TYPE_NAME_ITEM
static_assert(EnumTypeInfo<tVarType>().Count() == vtLast + 1);

// Value to code: the name without its first two characters, or empty for the type's "none" values.
#pragma push_macro("TARVIK_ENUM")
#undef TARVIK_ENUM
#define TARVIK_ENUM(type, prefix, former, ...)
#define TARVIK_ENUM_CODE_STR(routine, type, ...) std::string routine(type value);
#define TARVIK_ENUM_FROM_CODE(routine, type, prefix, notFound)
#include "util/tags/enum_codes.def"
#undef TARVIK_ENUM_CODE_STR
#undef TARVIK_ENUM_FROM_CODE

// Code to value: the type's prefix put in front of the text and looked up (case ignored, former names
// accepted); the type's default value when the text names no value.
#define TARVIK_ENUM_CODE_STR(routine, type, ...)
#define TARVIK_ENUM_FROM_CODE(routine, type, prefix, notFound) type routine(std::string_view text);
#include "util/tags/enum_codes.def"
#undef TARVIK_ENUM_CODE_STR
#undef TARVIK_ENUM_FROM_CODE
#pragma pop_macro("TARVIK_ENUM")

// Code routines with a rule of their own.
// "" for fnNone; otherwise the code with every "_" made a space ("MS Sans Serif").
std::string FontStr(tFont value);
// The code; bcNone gives the translated "Undefined" (first letter upper-case).
std::string BattCategoryStr(TBattCategory value);
// "bt" and the text with every space made "_" ("Li LFP" gives btLi_LFP); btNone when none.
TBattTechnol StrToBattTechnol(std::string_view text);
// "it" and the text looked up; failing that, keywords: "HF" gives itHFTransfo, "LF", "BF" or "NF" itLFTransfo.
tInvTransfo StrToInvTransfo(std::string_view text);

// "Y" or "N".
std::string BoolToYN(bool value);
// "" for ynNA, "No", "Yes".
std::string YesNoStr(tYesNo value);
// ynYes when the text contains "Y", else ynNo when it contains "N", else ynNA (case ignored).
tYesNo StrToYesNo(std::string_view text);
// 'G', 'D', 'B' or 'P' by system type, '*' otherwise.
char SystemTypeLetter(tSystemType value);

// A set of TShdTestsSpec: bit n stands for the value of ordinal n.
using TShdTestsSpecSet = uint32_t;
constexpr TShdTestsSpecSet ShdTestsSpecBit(TShdTestsSpec value) { return TShdTestsSpecSet{1} << value; }
// The codes of the members, each followed by ",", the last "," removed: spTable_Modules..spChimney for
// aRangeMode 1, spFull_Year..spDay_Curve for 2, both ranges otherwise.
std::string ShdTestsSpecSetStr(TShdTestsSpecSet aSet, int aRangeMode);

// The simplified controller technology (series, shunt, MPPT, DC-DC); other values unchanged.
tRegTechnol SimplifiedRegTechnol(tRegTechnol value);

}  // namespace tarvik
