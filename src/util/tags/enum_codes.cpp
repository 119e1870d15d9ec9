#include "util/tags/enum_codes.h"

#include <algorithm>

#include "util/core/texts.h"

namespace tarvik {

namespace {

constexpr char UpperAscii(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// Whether part occurs within text, case ignored.
bool ContainsNoCase(std::string_view text, std::string_view part) {
  return std::search(text.begin(), text.end(), part.begin(), part.end(),
                     [](char a, char b) { return UpperAscii(a) == UpperAscii(b); }) != text.end();
}

}  // namespace

#pragma push_macro("TARVIK_ENUM")
#undef TARVIK_ENUM
#define TARVIK_ENUM(type, prefix, former, ...)
#define TARVIK_ENUM_CODE_STR(routine, type, ...) \
  std::string routine(type value) { return EnumCodeStr<type>(value __VA_OPT__(, {__VA_ARGS__})); }
#define TARVIK_ENUM_FROM_CODE(routine, type, prefix, notFound) \
  type routine(std::string_view text) { return EnumFromCode<type>(text, prefix, notFound); }
#include "util/tags/enum_codes.def"
#undef TARVIK_ENUM_CODE_STR
#undef TARVIK_ENUM_FROM_CODE
#pragma pop_macro("TARVIK_ENUM")

std::string FontStr(tFont value) {
  std::string code = EnumCodeStr(value, {fnNone});
  std::replace(code.begin(), code.end(), '_', ' ');
  return code;
}

std::string BattCategoryStr(TBattCategory value) {
  if (value == bcNone) return T("Undefined", toCapital);
  return EnumCodeStr(value);
}

TBattTechnol StrToBattTechnol(std::string_view text) {
  std::string code(text);
  std::replace(code.begin(), code.end(), ' ', '_');
  return EnumFromCode(code, "bt", btNone);
}

tInvTransfo StrToInvTransfo(std::string_view text) {
  const tInvTransfo found = EnumFromCode(text, "it", itNone);
  if (found != itNone || text.empty()) return found;
  if (text.find("HF") != std::string_view::npos) return itHFTransfo;
  for (std::string_view key : {"LF", "BF", "NF"})
    if (text.find(key) != std::string_view::npos) return itLFTransfo;
  return itNone;
}

std::string BoolToYN(bool value) { return value ? "Y" : "N"; }

std::string YesNoStr(tYesNo value) {
  switch (value) {
    case ynNo: return "No";
    case ynYes: return "Yes";
    default: return {};
  }
}

tYesNo StrToYesNo(std::string_view text) {
  if (ContainsNoCase(text, "Y")) return ynYes;
  if (ContainsNoCase(text, "N")) return ynNo;
  return ynNA;
}

char SystemTypeLetter(tSystemType value) {
  switch (value) {
    case stGrid: return 'G';
    case stDCGrid: return 'D';
    case stBattery: return 'B';
    case stPumping: return 'P';
    default: return '*';
  }
}

std::string ShdTestsSpecSetStr(TShdTestsSpecSet aSet, int aRangeMode) {
  int first = spTable_Modules, last = spDay_Curve;
  if (aRangeMode == 1) last = spChimney;
  if (aRangeMode == 2) first = spFull_Year;
  std::string s;
  for (int v = first; v <= last; ++v) {
    if ((aSet & ShdTestsSpecBit(static_cast<TShdTestsSpec>(v))) == 0) continue;
    s += EnumCodeStr(static_cast<TShdTestsSpec>(v));
    s += ',';
  }
  if (!s.empty()) s.pop_back();
  return s;
}

tRegTechnol SimplifiedRegTechnol(tRegTechnol value) {
  switch (value) {
    case rtSerTrans:
    case rtuP_SerTrans:
    case rtSerRelay:
    case rtuP_SerRelay: return rtSeries;
    case rtShuntTrans:
    case rtuP_ShuntTrans: return rtShunt;
    case rtMPPT_Conv: return rtMPPT;
    case rtDCDC_Conv: return rtDCDC;
    default: return value;
  }
}

}  // namespace tarvik
