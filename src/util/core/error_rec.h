#pragma once
// The error record: errors travel as values through the whole system.
// The severity of a record is never stored: it follows from the two-letter prefix of its code's name
// ("eb" blocking, "ef" fatal, "eg" serious, "ew" warning, "ed" well defined, "ei" info, anything else none).
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "util/core/error_codes.h"
#include "util/text/date_type.h"

namespace tarvik {

// Ordered: severities compare by their order.
enum tErrorSeverity : uint8_t {
  esNone,
  esAcknowledged,
  esInfo,
  esWellDef,
  esWarning,
  esSerious,
  esFatal,
  esBlocking,
};

// Options that checks receive from their caller and pass on to message building.
enum tErrOption : uint8_t {
  eoNone,
  eoDialog,  // the caller is a dialog that will ask the user to act: imperative wording
  eoInfo,
  eoWarning,
  eoFatal,
  eoFinal,
  eoAddComm,
  eoSpecial,
  eoMessage,
  eoAdvice,
  eoPrjForm,
  eoDistFields,
  eoParam1,
  eoParam2,
  eoParam3,
  eoParam4,
  eoNotErr1,
  eoNotErr2,
  eoNotErr3,
  eoAddErr1,
  eoAddErr2,
  eoLast,
};

// A set of tErrOption held as a 32-bit bit set (bit n = option n), so it can be stored and passed as an integer.
class tErrOptions {
 public:
  constexpr tErrOptions() = default;
  constexpr tErrOptions(tErrOption option) : fBits(Bit(option)) {}  // NOLINT: a single option is a set
  constexpr tErrOptions(std::initializer_list<tErrOption> options) {
    for (tErrOption o : options) fBits |= Bit(o);
  }
  static constexpr tErrOptions FromBits(uint32_t bits) {
    tErrOptions s;
    s.fBits = bits;
    return s;
  }

  constexpr uint32_t Bits() const { return fBits; }
  constexpr bool Contains(tErrOption option) const { return (fBits & Bit(option)) != 0; }
  constexpr bool IsEmpty() const { return fBits == 0; }
  constexpr tErrOptions& Include(tErrOption option) {
    fBits |= Bit(option);
    return *this;
  }
  constexpr tErrOptions& Exclude(tErrOption option) {
    fBits &= ~Bit(option);
    return *this;
  }

  constexpr tErrOptions operator|(tErrOptions other) const { return FromBits(fBits | other.fBits); }
  constexpr tErrOptions operator&(tErrOptions other) const { return FromBits(fBits & other.fBits); }
  constexpr tErrOptions operator-(tErrOptions other) const { return FromBits(fBits & ~other.fBits); }
  constexpr tErrOptions& operator|=(tErrOptions other) {
    fBits |= other.fBits;
    return *this;
  }
  constexpr bool operator==(const tErrOptions&) const = default;

 private:
  static constexpr uint32_t Bit(tErrOption option) { return option < 32 ? (uint32_t{1} << option) : 0; }
  uint32_t fBits = 0;
};

constexpr tErrOptions operator|(tErrOption a, tErrOption b) { return tErrOptions{a, b}; }

struct tErrorRec {
  TErrorCode ErrCode = ecNone;
  int32_t ErrParam = 0;
  int32_t ErrOldNo = 0;
  int32_t ErrIndex = 0;  // 1-based position in the error list it was added to
  int32_t HelpContext = 0;
  uint32_t EState = 0;  // display bits: 1 not significant, 2 indicator light on, 3 warning, 4 fatal error
  std::string EMessage;
  std::string EContext;
  std::string EAdvice;
  std::string EFileName;
  double RValue = -9999.0;
  int32_t IValue = -9999;
  TDate DateVal = kDefaultDate;

  // ErrCode := aErrorCode and EMessage := its message built with the options and texts; nothing else changes.
  void SetError(TErrorCode aErrorCode, tErrOptions aOptions = {}, const std::string& aStr1 = {},
                const std::string& aStr2 = {}, const std::string& aStr3 = {}, const std::string& aStr4 = {});
  // SetError only when the code is strictly more severe than what the record holds.
  void SetErrorIfFirst(TErrorCode aErrorCode, tErrOptions aOptions = {}, const std::string& aStr1 = {},
                       const std::string& aStr2 = {}, const std::string& aStr3 = {},
                       const std::string& aStr4 = {});
  // The whole record becomes a copy of aErrorRec when that one is strictly more severe.
  void CombineError(const tErrorRec& aErrorRec);
  // Takes aErrorRec (as Assign copies it: ErrIndex and HelpContext become 0) when it is a warning or an error
  // strictly more severe than this record.
  void KeepFirstError(const tErrorRec& aErrorRec);

  tErrorSeverity GetSeverity() const;
  bool HasNoErrorOrWarning() const { return GetSeverity() < esWellDef; }
  bool HasErrorOrWarning() const { return GetSeverity() > esWellDef; }
  bool HasNoFatalError() const { return GetSeverity() < esSerious; }
  bool HasFatalError() const { return GetSeverity() > esSerious; }
  bool HasWarning() const { return GetSeverity() == esWarning; }
  bool HasInfo() const { return GetSeverity() == esInfo; }
  bool IsEmpty() const { return ErrCode == ecNone; }
  bool NotEmpty() const { return ErrCode != ecNone; }

  void ResetEState() { EState = 0; }
  void SetSignificant() { EState &= ~(uint32_t{1} << 1); }
  void SetNotSignificant() { EState |= uint32_t{1} << 1; }
  void SetLEDOn() { EState |= uint32_t{1} << 2; }
  void SetLEDOff() { EState &= ~(uint32_t{1} << 2); }
  void SetWarning() { EState |= uint32_t{1} << 3; }
  void SetFatalError() { EState |= uint32_t{1} << 4; }

  // Display colour ($00BBGGRR) of the record's severity; aColorInfo is used for information.
  uint32_t FColor(uint32_t aColorInfo) const;
  // Message text for display: the "NoError" text when there is no warning or error; otherwise, by bits of
  // aOptions: 3 the date, 4 the code name, 0 the message, 1 the context, 2 the advice.
  std::string FullMessage(uint32_t aOptions) const;
  // Debug text: code name, severity, message, context, advice; bit 0 adds EState in hexadecimal.
  std::string DisplayStr(uint32_t aOptions) const;

  // A record with every field of aSource except ErrIndex and HelpContext, which stay 0.
  static tErrorRec Assign(const tErrorRec& aSource);
  // Copies the fields that Assign copies into this record; its own ErrIndex and HelpContext stay.
  void AssignKeepPosition(const tErrorRec& aSource);

  // Resets every field to its initial value.
  void Clear() { *this = tErrorRec{}; }
};

// Severity from the prefix of the code's name; esNone for ecNone, ecLast and unknown numbers.
tErrorSeverity GetErrorSeverity(TErrorCode aErrorCode);
// Display colour of the code's severity ($00BBGGRR): green for none and well-defined, aColorInfo for info,
// orange for warnings, red for fatal and blocking, black for acknowledged and serious.
uint32_t GetErrorColor(TErrorCode aErrorCode, uint32_t aColorInfo);
// The code's value name, without its two-letter prefix unless aWithPrefix; empty for ecNone, ecLast and
// numbers without a code.
std::string ErrorCodeName(TErrorCode aErrorCode, bool aWithPrefix);
// The code named by the text (case ignored), with or without its severity prefix; ecNone when none matches.
TErrorCode ErrorCodeFromName(std::string_view aName);
// The severity's name without "es" ("Info", "Warning" ...); empty for esNone.
std::string SeverityName(tErrorSeverity aSeverity);

// Writes the record to the program log (level error) and, with bit 0 of aOptions, shows it as a developer
// warning, or with bit 1 in a message box. Nothing for an empty record.
void LogErrorRec(const tErrorRec& aErrorRec, uint32_t aOptions);

// The calling thread's pending input/output result of the text-file routines (0 none, 2 file not found,
// 33 line too long, anything else a generic input/output error). Reading it clears it.
void SetPendingIOResult(int aResult);
int TakePendingIOResult();
// The error record of the pending input/output result (which is cleared); EContext and EFileName are always set.
tErrorRec IOResultToErrorRec(int16_t aFileErrorCode, const std::string& aContext, const std::string& aFileName);

// The destination takes the source's fields as Assign copies them (keeping its own ErrIndex and HelpContext);
// the source is then reset to the initial values.
void MoveErrorRec(tErrorRec& aDest, tErrorRec& aSource);

}  // namespace tarvik
