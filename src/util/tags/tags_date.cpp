#include "util/tags/tags_date.h"

#include <algorithm>
#include <cmath>

#include "util/core/global_vars.h"
#include "util/files/dos_str.h"
#include "util/text/date_parse.h"
#include "util/text/dates.h"
#include "util/text/number_format.h"
#include "util/text/number_parse.h"
#include "util/text/numeric.h"
#include "util/text/separated_fields.h"
#include "util/text/string_utils.h"
#include "util/text/text_tokens.h"

namespace tarvik {

namespace {

constexpr size_t kDateContdLimit = 284;
constexpr size_t kDateContdReserve = 12;

// Dates are always written day first with "/" and ":"; a date that is not valid goes out as the default date.
std::string DateText(const TDate& date, int32_t options) {
  const TDate& d = TDateValid(date) ? date : kDefaultDate;
  return DateStr(d, TagBitOn(options, 12) ? "dd/mm/yy" : "dd/mm/yy hh:nn", false, '/', ':', 0);
}

// A date text (or compact code) read back; the default date for anything that is not a valid date.
TDate ReadDate(std::string_view text) {
  const TDate d = ValDate(text, 0, -1);
  return TDateValid(d) ? d : kDefaultDate;
}

// Reads the element's next own line and checks that it continues the declared tag; a wrong name is recorded
// (efIOE_UnexpectedTag with the expected name) and its values are read all the same. False on a stream error.
bool ReadDateContinuation(TTagElem& e, TDOSStr& stream, const std::string& declared, tErrorRec& rec) {
  e.ReadObj = true;
  const tErrorRec lineRec = e.ReadLineBase(stream);
  e.ReadObj = false;
  if (lineRec.NotEmpty()) {
    rec.CombineError(lineRec);
    return false;
  }
  const std::string expected = declared + "_contd";
  if (!SameStrOpt(e.TagName, expected, 7)) rec.SetError(efIOE_UnexpectedTag, {}, expected);
  return true;
}

// A coding factor of 0 would lose every value: it counts as 1.
inline double CodingFactor(double mult) { return mult == 0.0 ? 1.0 : mult; }

}  // namespace

// ---------------------------------------------------------------- TTagDate

TTagDate::TTagDate(std::string aTagName, TDate* bDate, int32_t aNSPIndent, int32_t aOptions)
    : TTagElem(std::move(aTagName), bDate, aNSPIndent, aOptions) {
  VarType = vtDate;
}

int TTagDate::WriteTag(TDOSStr& stream) {
  if (VarAdr == nullptr) return 0;
  TDate d = *Var<TDate>();
  if (!TDateValid(d)) d = kDefaultDate;
  if (CompareTDate(d, kDefaultDate, 5) == 0 && !TagBitOn(TagOptions, 2)) return 0;
  Field = DateText(d, TagOptions);
  return WriteFieldLine(stream);
}

tErrorRec TTagDate::ReadTag(TDOSStr& stream) {
  tErrorRec rec = ReadLineBase(stream);
  if (tErrorRec value = SetVar(); rec.IsEmpty() && value.NotEmpty()) rec = value;
  return rec;
}

tErrorRec TTagDate::SetVar() {
  if (VarAdr == nullptr) return {};
  TDate& d = *Var<TDate>();
  d = kDefaultDate;
  TGlobalVars& gv = ThreadGlobalVars();
  const int16_t savedErr = gv.ErrStr;
  gv.ErrStr = 0;
  if (!Field.empty()) d = ValDate(Field, 0, -1);
  const bool unreadable = Field.find_first_not_of(' ') == std::string::npos || gv.ErrStr != 0;
  // The conversion's own error stays for the caller that checks it after the read; an earlier one stays otherwise.
  if (gv.ErrStr == 0) gv.ErrStr = savedErr;
  tErrorRec rec;
  // A date that must be given (a simulation period's end) is never taken as the default date in silence.
  if (TagBitOn(TagOptions, 16) && unreadable) rec.SetError(efGEN_InvalidNumFormatRead, {}, TagName);
  return rec;
}

tErrorRec TTagDate::CompareVal(TTagElem& ref) {
  auto* other = dynamic_cast<TTagDate*>(&ref);
  if (other == nullptr) return WrongTypeRec(ref);
  const TDate own = VarAdr != nullptr ? *Var<TDate>() : kDefaultDate;
  const TDate theirs = other->VarAdr != nullptr ? *other->Var<TDate>() : kDefaultDate;
  if (own == theirs) return {};
  const bool us = ThreadGlobalVars().IsDateUS;
  return ValuesDifferRec(DateStr(own, "dd/mm/yy hh:nn", us), DateStr(theirs, "dd/mm/yy hh:nn", us));
}

// ---------------------------------------------------------------- TTagDateArray

TTagDateArray::TTagDateArray(std::string aTagName, TDate* bDate1, int32_t aNSPIndent, int32_t aOptions,
                             int32_t aNValues)
    : TTagElem(std::move(aTagName), bDate1, aNSPIndent, aOptions), NValues(std::max(aNValues, 1)) {
  VarType = vtDateArray;
}

int TTagDateArray::WriteTag(TDOSStr& stream) {
  if (VarAdr == nullptr) return 0;
  const TDate* dates = Var<TDate>();
  Field.clear();
  for (int i = 0; i < NValues; ++i) {
    Field += DateText(dates[i], TagOptions);
    Field += ',';
  }
  return WriteFieldLine(stream);
}

tErrorRec TTagDateArray::ReadTag(TDOSStr& stream) {
  const tErrorRec rec = ReadLineBase(stream);
  if (VarAdr == nullptr) return rec;
  TDate* dates = Var<TDate>();
  int cursor = 0;
  for (int i = 0; i < NValues; ++i) {
    const std::string token = ExtractField(Field, cursor, ',');
    dates[i] = ReadDate(token);
  }
  return rec;
}

// ---------------------------------------------------------------- TTagDateDynArray

TTagDateDynArray::TTagDateDynArray(std::string aTagName, std::vector<TDate>* bVariable, int32_t aNSPIndent,
                                   int32_t aOptions, int32_t aNValues)
    : TTagElem(std::move(aTagName), bVariable, aNSPIndent, aOptions), NValues(aNValues), fArray(bVariable) {
  VarType = vtDateArray;
}

TTagDateDynArray::~TTagDateDynArray() { TTagDateDynArray::DestroyVar(); }

void TTagDateDynArray::CreateVar() {
  DestroyVar();
  fArray = new std::vector<TDate>(static_cast<size_t>(std::max(NValues, 0)), TDate{0, 0, 0, 0, 0, 0});
  VarAdr = fArray;
  VarOwn = true;
}

void TTagDateDynArray::DestroyVar() {
  if (VarOwn) delete fArray;
  VarOwn = false;
  fArray = nullptr;
  VarAdr = nullptr;
}

int TTagDateDynArray::WriteTag(TDOSStr& stream) {
  if (fArray == nullptr || fArray->empty()) return 0;
  const std::string declared = TagName;
  const bool coded = TagBitOn(TagOptions, 14);
  // A count of 0 (or one the array does not reach) writes the dates the array holds and that count: a header of
  // "0" would drop every date on the next read, and a count beyond the array would ask for dates never written.
  const int count = (NValues <= 0 || static_cast<size_t>(NValues) > fArray->size())
                        ? static_cast<int>(fArray->size())
                        : NValues;
  Field.clear();
  if (coded) Field += '+';
  Field += IntStr(count, 0);
  if (!coded) Field += ',';
  const size_t fixed = declared.size() + static_cast<size_t>(std::max(NSPIndent, 0)) + 1 + kDateContdReserve;
  int result = 0;
  for (int i = 0; i < count; ++i) {
    if (Field.size() + fixed > kDateContdLimit) {
      Field += coded ? "+contd" : "contd,";
      result += WriteFieldLine(stream);
      TagName = declared + "_contd";
      Field.clear();
    }
    const TDate& d = (*fArray)[static_cast<size_t>(i)];
    if (coded) {
      Field += DateCode62(TDateValid(d) ? d : kDefaultDate);
    } else {
      Field += DateText(d, TagOptions);
      Field += ',';
    }
  }
  result += WriteFieldLine(stream);
  TagName = declared;
  return result;
}

tErrorRec TTagDateDynArray::ReadTag(TDOSStr& stream) {
  const std::string declared = TagName;
  tErrorRec rec = ReadLineBase(stream);
  if (fArray == nullptr || rec.HasFatalError()) return rec;
  const bool coded = TagBitOn(TagOptions, 14);
  // 1-based position in Field (coded) or field cursor (text); 0 is the start. Past the end: exhausted.
  int position = 0;
  auto exhausted = [&]() { return position > static_cast<int>(Field.size()); };
  auto nextToken = [&]() -> std::string {
    if (coded) return ExtractSignedNumber(Field, position);  // "" for a character that starts no token
    return TrimSpaces(ExtractField(Field, position, ','));
  };

  std::string header;
  while (header.empty() && !exhausted()) header = nextToken();
  NValues = ValLongInt(coded && !header.empty() ? std::string_view(header).substr(1) : std::string_view(header));
  if (NValues > 0 && fArray->size() < static_cast<size_t>(NValues)) fArray->resize(static_cast<size_t>(NValues));
  const size_t want = std::min(static_cast<size_t>(std::max(NValues, 0)), fArray->size());
  size_t index = 0;
  while (index < want && !exhausted()) {
    const std::string token = nextToken();
    if (coded && token.empty()) continue;
    if (coded ? token == "+contd" : SameStrOpt(token, "contd", 1)) {
      if (!ReadDateContinuation(*this, stream, declared, rec)) break;
      position = 0;
      continue;
    }
    (*fArray)[index++] = ReadDate(token);
  }
  TagName = declared;
  return rec;
}

// ---------------------------------------------------------------- TTagACodedArray

TTagACodedArray::TTagACodedArray(std::string aTagName, float* bValS, int32_t aNSPIndent, int32_t aOptions,
                                 int32_t aNValues, double aMult)
    : TTagElem(std::move(aTagName), bValS, aNSPIndent, aOptions), NValues(std::max(aNValues, 0)), Mult(aMult) {
  VarType = vtNone;
}

int TTagACodedArray::WriteTag(TDOSStr& stream) {
  if (VarAdr == nullptr) return 0;
  const float* values = Var<float>();
  const double mult = CodingFactor(Mult);
  Field.clear();
  for (int i = 0; i < NValues; ++i) Field += IntToBase62(Round32(static_cast<double>(values[i]) * mult));
  return WriteFieldLine(stream);
}

tErrorRec TTagACodedArray::ReadTag(TDOSStr& stream) {
  if (VarAdr == nullptr) return {};
  tErrorRec rec = ReadLineBase(stream);
  if (rec.IsEmpty()) rec = SetVar();
  return rec;
}

tErrorRec TTagACodedArray::SetVar() {
  if (VarAdr == nullptr) return {};
  float* values = Var<float>();
  const double mult = CodingFactor(Mult);
  const int len = static_cast<int>(Field.size());
  int position = 1;
  int index = 0;
  while (position <= len && index < NValues) {
    const std::string token = ExtractSignedNumber(Field, position);
    if (token.empty()) continue;
    values[index++] = static_cast<float>(Base62ToInt(token) / mult);
  }
  return {};
}

}  // namespace tarvik
