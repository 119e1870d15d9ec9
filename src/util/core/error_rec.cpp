/*
 * Gives error codes their names and severities and implements the record that carries one error
 * with its message, context, advice and file name. Two tables indexed by code number are built at
 * compile time from the code list, and comparing severities decides which error a record keeps.
 * Message texts come mostly from GetErrorMessage. A file error set by SetPendingIOResult stays
 * pending for its thread until TakePendingIOResult reads and clears it, which IOResultToErrorRec
 * does to turn it into a record.
 */
#include "util/core/error_rec.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <vector>

#include "util/core/error_messages.h"
#include "util/core/log.h"
#include "util/core/texts.h"
#include "util/core/ui_bridge.h"
#include "util/files/dos_str.h"
#include "util/files/read_limits.h"
#include "util/text/dates.h"
#include "util/text/number_format.h"

namespace tarvik {

namespace {

// The longest text a message takes from a caller as it is.
constexpr size_t kMessageArgumentMax = 4000;

// The extra slot makes ecLast itself a valid index.
constexpr size_t kNCodeSlots = size_t{ecLast} + 1;

// Value names by code number, taken from the code list itself (empty for a number without a code).
constexpr std::array<std::string_view, kNCodeSlots> kCodeNames = [] {
  std::array<std::string_view, kNCodeSlots> names{};
#define TARVIK_ERROR_CODE(name, number) names[number] = #name;
#include "util/core/error_codes.def"
#undef TARVIK_ERROR_CODE
  return names;
}();

// The second letter decides: ebIOF_FileNotFound gives esBlocking, efIOF_LineTooLong gives esFatal,
// and a name starting with ec falls to the default. Renaming a code can therefore change its rank
// and colour.
constexpr tErrorSeverity SeverityOfPrefix(std::string_view name) {
  if (name.size() < 2 || name[0] != 'e') return esNone;
  switch (name[1]) {
    case 'b': return esBlocking;
    case 'f': return esFatal;
    case 'g': return esSerious;
    case 'w': return esWarning;
    case 'd': return esWellDef;
    case 'i': return esInfo;
    default: return esNone;
  }
}

// The severity of every code, derived once from the prefixes of the names.
constexpr std::array<tErrorSeverity, kNCodeSlots> kCodeSeverities = [] {
  std::array<tErrorSeverity, kNCodeSlots> sev{};
  for (size_t i = 0; i < kNCodeSlots; ++i) sev[i] = SeverityOfPrefix(kCodeNames[i]);
  return sev;
}();

static_assert(kCodeSeverities[ecNone] == esNone && kCodeSeverities[ecLast] == esNone);

// Folds ASCII letters only and ignores the locale, so the name order is the same on every system.
constexpr char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool LessNoCase(std::string_view a, std::string_view b) {
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                      [](char x, char y) { return LowerAscii(x) < LowerAscii(y); });
}

bool EqualNoCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return LowerAscii(x) == LowerAscii(y); });
}

struct TCodeByName {
  std::string_view Name;
  TErrorCode Code;
};

// Every named code sorted by name without regard to case, built once on first use.
const std::vector<TCodeByName>& CodesByName() {
  static const std::vector<TCodeByName> index = [] {
    std::vector<TCodeByName> v;
    v.reserve(kNCodeSlots);
    for (size_t i = 0; i < kNCodeSlots; ++i)
      if (!kCodeNames[i].empty()) v.push_back({kCodeNames[i], static_cast<TErrorCode>(i)});
    // The sort must use the same comparison as the search in FindCode. Being stable, it keeps
    // names that differ only in case in code order, so the search meets the lowest number first.
    std::stable_sort(v.begin(), v.end(), [](const TCodeByName& a, const TCodeByName& b) { return LessNoCase(a.Name, b.Name); });
    return v;
  }();
  return index;
}

bool FindCode(std::string_view name, TErrorCode& code) {
  const auto& index = CodesByName();
  auto it = std::lower_bound(index.begin(), index.end(), name,
                             [](const TCodeByName& e, std::string_view n) { return LessNoCase(e.Name, n); });
  // lower_bound returns the first name not less than the wanted one, which may be a different
  // name, so equality is tested as well. The output code is written only on a hit.
  if (it == index.end() || !EqualNoCase(it->Name, name)) return false;
  code = it->Code;
  return true;
}

// Each thread has its own value, so a file error in one thread is not picked up by another.
thread_local int tPendingIOResult = 0;

}  // namespace

tErrorSeverity GetErrorSeverity(TErrorCode aErrorCode) {
  return aErrorCode < kNCodeSlots ? kCodeSeverities[aErrorCode] : esNone;
}

uint32_t GetErrorColor(TErrorCode aErrorCode, uint32_t aColorInfo) {
  switch (GetErrorSeverity(aErrorCode)) {
    case esNone:
    case esWellDef: return 0x008000;
    case esInfo: return aColorInfo;
    case esWarning: return 0x0080FF;
    case esFatal:
    case esBlocking: return 0x0000FF;
    case esAcknowledged:
    case esSerious: return 0;
  }
  return 0;
}

std::string ErrorCodeName(TErrorCode aErrorCode, bool aWithPrefix) {
  if (aErrorCode == ecNone || aErrorCode >= ecLast) return {};
  std::string_view name = kCodeNames[aErrorCode];
  // With the prefix dropped, efIOF_LineTooLong becomes IOF_LineTooLong. A number without a code
  // has an empty name, from which two characters cannot be removed, hence the minimum.
  if (!aWithPrefix) name.remove_prefix(std::min<size_t>(2, name.size()));
  return std::string(name);
}

TErrorCode ErrorCodeFromName(std::string_view aName) {
  TErrorCode code = ecNone;
  if (aName.empty()) return ecNone;
  if (FindCode(aName, code)) return code;
  // Tried in this order after the name as given, and the first known code wins. The order matters
  // where two codes differ only in their prefix.
  static constexpr std::string_view kPrefixes[] = {"ec", "eb", "ef", "eg", "ew", "ed", "ei"};
  std::string prefixed;
  prefixed.reserve(aName.size() + 2);
  for (std::string_view prefix : kPrefixes) {
    prefixed.assign(prefix);
    prefixed.append(aName);
    if (FindCode(prefixed, code)) return code;
  }
  return ecNone;
}

std::string SeverityName(tErrorSeverity aSeverity) {
  switch (aSeverity) {
    case esNone: return {};
    case esAcknowledged: return "Acknowledged";
    case esInfo: return "Info";
    case esWellDef: return "WellDef";
    case esWarning: return "Warning";
    case esSerious: return "Serious";
    case esFatal: return "Fatal";
    case esBlocking: return "Blocking";
  }
  return {};
}

// ---- tErrorRec ----

void tErrorRec::SetError(TErrorCode aErrorCode, tErrOptions aOptions, const std::string& aStr1,
                         const std::string& aStr2, const std::string& aStr3, const std::string& aStr4) {
  // Only ErrCode and EMessage are replaced; context, advice, file name and the other fields keep
  // their values.
  ErrCode = aErrorCode;
  // The texts of a message often come from the input: a reader that passes a whole damaged line (a file of
  // megabytes without a line end) must not make a message of that size. The readers quote 240 characters
  // (QuoteInput); this bound is the net under the callers that do not.
  const auto bounded = [](const std::string& aText) {
    // A text of 4000 characters passes unchanged, while one of 4001 goes through QuoteInput with
    // 1000 as its limit. The returned strings live until GetErrorMessage has finished, as needed
    // by the views it takes.
    return aText.size() <= kMessageArgumentMax ? aText : QuoteInput(aText, kMessageArgumentMax / 4);
  };
  EMessage = GetErrorMessage(aErrorCode, aOptions, bounded(aStr1), bounded(aStr2), bounded(aStr3), bounded(aStr4));
}

void tErrorRec::SetErrorIfFirst(TErrorCode aErrorCode, tErrOptions aOptions, const std::string& aStr1,
                                 const std::string& aStr2, const std::string& aStr3, const std::string& aStr4) {
  // The comparison is strict, so among errors of equal severity the first one stays. This relies
  // on the order of the tErrorSeverity values.
  if (GetErrorSeverity(aErrorCode) > GetSeverity()) SetError(aErrorCode, aOptions, aStr1, aStr2, aStr3, aStr4);
}

void tErrorRec::CombineError(const tErrorRec& aErrorRec) {
  // Plain assignment takes over ErrIndex and HelpContext too, unlike KeepFirstError.
  if (aErrorRec.GetSeverity() > GetSeverity()) *this = aErrorRec;
}

void tErrorRec::KeepFirstError(const tErrorRec& aErrorRec) {
  const tErrorSeverity sev = aErrorRec.GetSeverity();
  // Severities up to esWellDef are never taken over. Going through Assign gives the record the
  // ErrIndex and HelpContext of a fresh one instead of the source's.
  if (sev > esWellDef && sev > GetSeverity()) *this = Assign(aErrorRec);
}

tErrorSeverity tErrorRec::GetSeverity() const { return GetErrorSeverity(ErrCode); }

uint32_t tErrorRec::FColor(uint32_t aColorInfo) const { return GetErrorColor(ErrCode, aColorInfo); }

std::string tErrorRec::FullMessage(uint32_t aOptions) const {
  // This answer is given whatever the options ask for. Otherwise the parts appear in a fixed
  // order, not in bit order: aOptions 17 (bits 0 and 4) gives the code name first and then the
  // message on a new line.
  if (HasNoErrorOrWarning()) return T("NoError");
  std::string s;
  if ((aOptions & (1u << 3)) != 0 && !(DateVal == kDefaultDate)) {
    s += DateStr(DateVal, "dd/mm/yy hh:nn", false, '/', ':');
    s += ", ";
  }
  if ((aOptions & (1u << 4)) != 0) {
    s += "ErrorCode = ";
    s += ErrorCodeName(ErrCode, false);
  }
  if ((aOptions & (1u << 0)) != 0) {
    s += "\r\nEMessage = ";
    s += EMessage;
  }
  if ((aOptions & (1u << 1)) != 0 && !EContext.empty()) {
    s += "\r\nEContext = ";
    s += EContext;
  }
  if ((aOptions & (1u << 2)) != 0 && !EAdvice.empty()) {
    s += "\r\nEAdvice = ";
    s += EAdvice;
  }
  return s;
}

std::string tErrorRec::DisplayStr(uint32_t aOptions) const {
  // Only ecNone counts as no error here, so a record of low severity is still written out in full.
  if (ErrCode == ecNone) return T("NoError");
  std::string s = "Error code: ";
  s += ErrorCodeName(ErrCode, false);
  s += ", Severity = ";
  s += SeverityName(GetSeverity());
  s += "\r\nEMessage = ";
  s += EMessage;
  if (!EContext.empty()) {
    s += "\r\nEContext = ";
    s += EContext;
  }
  if (!EAdvice.empty()) {
    s += "\r\nEAdvice = ";
    s += EAdvice;
  }
  if ((aOptions & 1u) != 0) {
    s += "\r\nEState = ";
    s += HexStrI(static_cast<int32_t>(EState), 0);
  }
  return s;
}

tErrorRec tErrorRec::Assign(const tErrorRec& aSource) {
  tErrorRec r;
  r.AssignKeepPosition(aSource);
  return r;
}

// ErrIndex and HelpContext are left alone because they are not in this list. A field added to the
// record has to be added here as well, or Assign and KeepFirstError will drop it.
void tErrorRec::AssignKeepPosition(const tErrorRec& aSource) {
  if (&aSource == this) return;
  ErrCode = aSource.ErrCode;
  ErrParam = aSource.ErrParam;
  ErrOldNo = aSource.ErrOldNo;
  EState = aSource.EState;
  RValue = aSource.RValue;
  IValue = aSource.IValue;
  DateVal = aSource.DateVal;
  EMessage = aSource.EMessage;
  EContext = aSource.EContext;
  EAdvice = aSource.EAdvice;
  EFileName = aSource.EFileName;
}

void MoveErrorRec(tErrorRec& aDest, tErrorRec& aSource) {
  // Without this test, moving a record onto itself would end with Clear emptying it.
  if (&aDest == &aSource) return;
  const int32_t index = aDest.ErrIndex;
  const int32_t help = aDest.HelpContext;
  aDest = std::move(aSource);
  aDest.ErrIndex = index;
  aDest.HelpContext = help;
  // Moved-from strings have unspecified contents and the plain fields still hold their old values,
  // so the source is reset explicitly.
  aSource.Clear();
}

void LogErrorRec(const tErrorRec& aErrorRec, uint32_t aOptions) {
  if (aErrorRec.ErrCode == ecNone) return;
  std::string text;
  if (!aErrorRec.EFileName.empty()) {
    text += "Error while reading ";
    text += aErrorRec.EFileName;
    text += "\r\n";
  }
  if (!aErrorRec.EContext.empty()) {
    text += aErrorRec.EContext;
    text += "\r\n";
  }
  // The blank line before the message is added only when a dialog was requested, but the log entry
  // then contains it too.
  if ((aOptions & 3u) != 0 && !text.empty()) text += "\r\n";
  text += aErrorRec.EMessage;
  WriteLogMsg(text, "ErrorLog", SeverityName(aErrorRec.GetSeverity()), ltErr);
  // Bit 0 takes precedence: aOptions 3 calls ShowWarning and not MessageBoxSafe.
  if ((aOptions & 1u) != 0)
    ShowWarning(text, "Reading error");
  else if ((aOptions & 2u) != 0)
    MessageBoxSafe(text, "Reading error", 48);
}

void SetPendingIOResult(int aResult) { tPendingIOResult = aResult; }

int TakePendingIOResult() {
  const int r = tPendingIOResult;
  tPendingIOResult = 0;
  return r;
}

}  // namespace tarvik

namespace tarvik {

tErrorRec IOResultToErrorRec(int16_t aFileErrorCode, const std::string& aContext, const std::string& aFileName) {
  tErrorRec r;
  // Taking the value clears it, so a second call without a new file error yields a record with
  // ecNone. The pending value chooses the code, while aFileErrorCode only supplies the text of the
  // generic case.
  const int pending = TakePendingIOResult();
  if (pending == 2) {
    r.ErrCode = ebIOF_FileNotFound;
    r.EMessage = T("FileXXNotFound", {std::string_view(aFileName)});
  } else if (pending == 33) {
    r.ErrCode = efIOF_LineTooLong;
    r.EMessage = GetErrorMessage(efIOF_LineTooLong, {}, aContext);
  } else if (pending != 0) {
    r.ErrCode = efIOF_Generic_IOError;
    r.EMessage = FileErrorText(aFileErrorCode);
  }
  // Covers a lookup above that returned no text, by falling back on the code's own recipe without
  // caller texts.
  if (r.ErrCode != ecNone && r.EMessage.empty()) r.EMessage = GetErrorMessage(r.ErrCode);
  // Context and file name are filled in even when nothing was pending, so test ErrCode, not these
  // fields, to learn whether an error occurred.
  r.EContext = aContext;
  r.EFileName = aFileName;
  return r;
}

}  // namespace tarvik
