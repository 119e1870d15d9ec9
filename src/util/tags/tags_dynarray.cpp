#include "util/tags/tags_dynarray.h"

#include <charconv>
#include <cmath>
#include <exception>

#include "util/core/ui_bridge.h"
#include "util/files/dos_str.h"
#include "util/text/number_format.h"
#include "util/text/number_parse.h"
#include "util/text/numeric.h"
#include "util/text/separated_fields.h"
#include "util/text/string_utils.h"
#include "util/tags/coded_reals.h"

namespace tarvik {

namespace {

// Line length above which the elements continue on a "_contd" line.
constexpr size_t kDynArrayLineLimit = 284;
// Degrees in the file, radians in memory.
constexpr double kAngleFactor = 0.01745329;

bool SameTagName(std::string_view a, std::string_view b) { return SameStrOpt(a, b, 7); }

uint8_t Narrow(int32_t n) { return static_cast<uint8_t>(n < 0 ? 0 : (n > 255 ? 255 : n)); }

// The shortest text with at most 15 significant digits ("0.1", "1e-05").
std::string GeneralText(double v) {
  char buf[32];
  auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 15);
  return std::string(buf, r.ptr);
}

// The text of the coded form's scale: two significant digits (none for a whole value), at most 6 decimals, as
// files have always carried it; more exact when that text would read back wrong by more than one part in a
// million (a factor such as 1/3.6 would come back as 0.28, a scale below 5e-7 as 0). Always in plain decimals:
// the header is cut at its signs, so an exponent ("1e-07") would read as a wrong scale and one more element.
std::string ScaleText(double scale) {
  std::string text = ReStr(scale, 0, static_cast<uint8_t>(SignifDecimals(scale, 2, 6, true)));
  if (std::fabs(ValR(text) - scale) > 1e-6 * std::fabs(scale))
    text = ReStr(scale, 0, static_cast<uint8_t>(SignifDecimals(scale, 9, 18, true)));
  return text;
}

// IntStr(v, 0), except that an undefined value that the thread would show as blanks is written as its number:
// an empty element reads back as 0.
std::string IntItemText(int32_t v) {
  std::string text = IntStr(v, 0);
  if (TrimSpacesView(text).empty()) return std::to_string(v);
  return text;
}

}  // namespace

// ---- TTagDynArray ----

TTagDynArray::TTagDynArray(std::string aTagName, int32_t aNSPIndent, TTagFlags aTagFlags)
    : TTagElem(std::move(aTagName), nullptr, aNSPIndent, 0) {
  fTagFlags = aTagFlags;
}

int TTagDynArray::WriteTag(TDOSStr& stream) {
  const std::string declared = TagName;
  const bool coded = fTagFlags.Has(tfACoded);
  if (!coded) Field.clear();
  const std::string_view separ = coded ? "" : (fTagFlags.Has(tfDelimitSemicolon) ? ";" : ",");
  const std::string_view token = coded ? kCodedContinuation : "contd,";
  int result = 0;
  const int n = GetCount();
  for (int i = 0; i < n; ++i) {
    if (Field.size() + declared.size() + static_cast<size_t>(NSPIndent < 0 ? 0 : NSPIndent) + 1 >
        kDynArrayLineLimit) {
      Field += token;
      result += WriteFieldLine(stream);
      TagName = declared + "_contd";
      Field.clear();
    }
    Field += GetItemStr(i);
    Field += separ;
  }
  result += WriteFieldLine(stream);
  TagName = declared;
  return result;
}

tErrorRec TTagDynArray::ReadTag(TDOSStr& stream) {
  tErrorRec rec = ReadLineBase(stream);
  if (rec.HasFatalError()) return rec;
  const std::string declared = TagName;
  ReadObj = true;
  std::vector<std::string> items;
  ReadItemStrs(rec, stream, items);
  ReadObj = false;
  TagName = declared;
  // A failing stream ends the read before anything is stored; a continuation line of another name is reported
  // and its values are kept.
  if (rec.HasFatalError() && rec.ErrCode != efIOE_UnexpectedTag) return rec;
  SetCount(static_cast<int>(items.size()));
  for (size_t i = 0; i < items.size(); ++i) SetItemStr(items[i], static_cast<int>(i));
  return rec;
}

bool TTagDynArray::ReadContinuationLine(tErrorRec& rec, TDOSStr& stream, const std::string& declaredName) {
  const tErrorRec lineRec = ReadLineBase(stream);
  if (lineRec.HasFatalError()) {
    rec = lineRec;
    return false;
  }
  const std::string expected = declaredName + "_contd";
  if (!SameTagName(TagName, expected)) rec.SetError(efIOE_UnexpectedTag, {}, expected);
  return true;
}

void TTagDynArray::ReadItemStrs(tErrorRec& rec, TDOSStr& stream, std::vector<std::string>& items) {
  items.clear();
  if (Field.empty()) return;
  const char separ = fTagFlags.Has(tfDelimitSemicolon) ? ';' : ',';
  const std::string declared = TagName;
  std::string collected;
  while (true) {
    std::string_view text = Field;
    if (!text.empty() && (text.back() == ',' || text.back() == ';')) text.remove_suffix(1);
    bool last = false;
    if (text.ends_with(",contd")) {
      text.remove_suffix(6);
    } else if (text.ends_with("contd")) {
      text.remove_suffix(5);
    } else {
      last = true;
      const char endMark[] = {separ, 'e', 'n', 'd'};
      if (text.ends_with(std::string_view(endMark, 4))) text.remove_suffix(4);
    }
    collected.append(text);
    if (last) break;
    if (separ == ',') collected.push_back(',');
    // A stream at its end gives an empty continuation: the loop then ends with it.
    if (!ReadContinuationLine(rec, stream, declared)) return;
  }
  items = SplitFields(collected, separ);
}

// ---- TTagIntegerDynArray ----

TTagIntegerDynArray::TTagIntegerDynArray(std::string aTagName, std::vector<int32_t>* aArray, int32_t aNSPIndent,
                                         TTagFlags aTagFlags)
    : TTagDynArray(std::move(aTagName), aNSPIndent, aTagFlags), fIntegerArray(aArray) {}

TTagIntegerDynArray::~TTagIntegerDynArray() { TTagIntegerDynArray::DestroyVar(); }

void TTagIntegerDynArray::CreateVar() {
  DestroyVar();
  fIntegerArray = new std::vector<int32_t>();
  VarOwn = true;
}

void TTagIntegerDynArray::DestroyVar() {
  if (VarOwn) delete fIntegerArray;
  VarOwn = false;
  fIntegerArray = nullptr;
}

int TTagIntegerDynArray::GetCount() const {
  return fIntegerArray == nullptr ? 0 : static_cast<int>(fIntegerArray->size());
}

void TTagIntegerDynArray::SetCount(int n) {
  if (fIntegerArray != nullptr) fIntegerArray->resize(static_cast<size_t>(n < 0 ? 0 : n));
}

std::string TTagIntegerDynArray::GetItemStr(int i) const {
  if (i < 0 || i >= GetCount()) return {};
  return IntItemText((*fIntegerArray)[static_cast<size_t>(i)]);
}

void TTagIntegerDynArray::SetItemStr(std::string_view text, int i) {
  if (i < 0 || i >= GetCount()) return;
  (*fIntegerArray)[static_cast<size_t>(i)] = ValLongInt(TrimSpacesView(text));
}

// ---- TTagRealDynArray ----

TTagRealDynArray::TTagRealDynArray(std::string aTagName, std::vector<double>* aVarAdr, int32_t aNSPIndent,
                                   TTagFlags aFlags, int32_t aNDec, int32_t aNSignif, double aMult)
    : TTagDynArray(std::move(aTagName), aNSPIndent, aFlags),
      fRealArray(aVarAdr),
      fNDec(aNDec),
      fNSignif(aNSignif),
      fMult(aMult) {}

TTagRealDynArray::~TTagRealDynArray() { TTagRealDynArray::DestroyVar(); }

void TTagRealDynArray::CreateVar() {
  DestroyVar();
  fRealArray = new std::vector<double>();
  VarOwn = true;
}

void TTagRealDynArray::DestroyVar() {
  if (VarOwn) delete fRealArray;
  VarOwn = false;
  fRealArray = nullptr;
}

int TTagRealDynArray::GetCount() const { return fRealArray == nullptr ? 0 : static_cast<int>(fRealArray->size()); }

void TTagRealDynArray::SetCount(int n) {
  if (fRealArray != nullptr) fRealArray->resize(static_cast<size_t>(n < 0 ? 0 : n));
}

double TTagRealDynArray::AutoCodedScale(const std::vector<double>& values, int nSignif) {
  // An empty array counts the largest real as its largest magnitude (so nothing is written).
  const double m = std::max(std::fabs(MinRealArray(values, static_cast<int>(values.size()))),
                            std::fabs(MaxRealArray(values, static_cast<int>(values.size()))));
  // The platform's logarithm and log10(3) in single precision, as this form's scales have always been computed.
  return SignifScaleForMagnitude(
      m, nSignif, [](double x) { return std::log10(x); }, Power10, static_cast<double>(0.47712126f));
}

int TTagRealDynArray::WriteTag(TDOSStr& stream) {
  if (!fTagFlags.Has(tfACoded)) return TTagDynArray::WriteTag(stream);
  Field.clear();
  if (fRealArray == nullptr) return 0;
  fACodedMult = std::fabs(fMult - 1) > 1e-9 ? fMult : AutoCodedScale(*fRealArray, fNSignif);
  if (!(fACodedMult > 1e-9)) return 0;
  Field = IntStr(GetCount(), 0) + "+" + ScaleText(fACodedMult);
  return TTagDynArray::WriteTag(stream);
}

std::string TTagRealDynArray::GetItemStr(int i) const {
  if (i < 0 || i >= GetCount()) return {};
  double v = (*fRealArray)[static_cast<size_t>(i)] * fMult;
  if (fTagFlags.Has(tfAngle)) v /= kAngleFactor;
  if (fTagFlags.Has(tfACoded)) return CodeOfValue(v, fACodedMult);
  if (fTagFlags.Has(tfRealCondensed)) return ReStrCompact(v, Narrow(fNDec));
  if (fTagFlags.Has(tfRealAutom)) return ReStrSignif(v, 0, Narrow(fNSignif), Narrow(fNDec));
  if (fTagFlags.Has(tfPlatformFloatToStr)) return GeneralText(v);
  return ReStr(v, 0, Narrow(fNDec));
}

void TTagRealDynArray::SetItemStr(std::string_view text, int i) {
  if (i < 0 || i >= GetCount()) return;
  double v;
  if (fTagFlags.Has(tfACoded)) {
    // A scale of 0 (a file written with nothing to code) gives 0 rather than a division by zero.
    v = fMult != 0 ? ValueOfCode(TrimSpacesView(text), fACodedMult) / fMult : 0;
  } else {
    v = fMult != 0 ? ValR(TrimSpacesView(text)) / fMult : ValR(TrimSpacesView(text));
  }
  if (fTagFlags.Has(tfAngle)) v *= kAngleFactor;
  (*fRealArray)[static_cast<size_t>(i)] = v;
}

void TTagRealDynArray::ReadItemStrs(tErrorRec& rec, TDOSStr& stream, std::vector<std::string>& items) {
  if (!fTagFlags.Has(tfACoded)) {
    TTagDynArray::ReadItemStrs(rec, stream, items);
    return;
  }
  items.clear();
  if (Field.empty()) {
    rec.SetError(ewIOF_EmptyTag);
    return;
  }
  const std::string declared = TagName;
  // The header's count carries no sign of its own: one is put before it so that every piece is a signed token.
  std::string text = "+" + Field;
  std::vector<std::string> pieces;
  TCodedLine line;
  try {
    while (true) {
      SplitCodedLine(text, line);
      if (line.Tokens.empty() && !line.Continued) {
        // A line without a single signed code (a continuation line of plain text): the array ends before it.
        ReportError("Field has no delimiters (@)", "TTagRealDynArray", "ReadItemStrs");
        break;
      }
      pieces.insert(pieces.end(), line.Tokens.begin(), line.Tokens.end());
      if (!line.Continued) break;
      if (!ReadContinuationLine(rec, stream, declared)) return;
      text = Field;
    }
    if (pieces.size() < 2) return;
    fACodedMult = ValR(std::string_view(pieces[1]).substr(1));
  } catch (const std::exception& e) {
    // Told where it arose, so that a file that broke the reading is named before the caller unwinds.
    ReportError(e.what(), "TTagRealDynArray", "ReadItemStrs");
    throw;
  }
  items.assign(pieces.begin() + 2, pieces.end());
}

tErrorRec TTagRealDynArray::CompareVal(TTagElem& ref) {
  tErrorRec rec;
  auto* other = dynamic_cast<TTagRealDynArray*>(&ref);
  if (other == nullptr) return WrongTypeRec(ref);
  const int assigned = AssignedCount(fRealArray, other->fRealArray);
  if (assigned == 0) return rec;
  if (assigned == 1) {
    rec.SetError(efTAG_ValuesNotAssigned);
    return rec;
  }
  const std::vector<double>& own = *fRealArray;
  const std::vector<double>& theirs = *other->fRealArray;
  if (own.size() != theirs.size()) {
    rec.SetError(eiTAG_TagValuesDiffer, {}, TagName, "Length " + std::to_string(own.size()),
                 std::to_string(theirs.size()));
    return rec;
  }
  const double absTol = static_cast<double>(std::pow(10.0f, static_cast<float>(-fNDec)));
  const double relTol = static_cast<double>(std::pow(10.0f, static_cast<float>(-fNSignif)));
  std::string text = "Differing Values";
  int differ = 0;
  for (size_t j = 0; j < own.size(); ++j) {
    if (CompareRealsTol(theirs[j], own[j], absTol, relTol) == 0) continue;
    if (++differ <= 3)
      text += "\r\nValue " + std::to_string(j) + ": expected " + GeneralText(theirs[j]) + " but found " +
              GeneralText(own[j]);
  }
  if (differ > 3) text += "and " + std::to_string(differ - 3) + " more values";
  if (differ > 0) rec.SetError(eiTAG_TAGArraysDiffer, {}, TagName, text);
  return rec;
}

}  // namespace tarvik
