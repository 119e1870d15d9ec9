#include "util/tags/tag_elem.h"

#include <charconv>
#include <cstring>

#include "util/core/error_messages.h"
#include "util/core/global_vars.h"
#include "util/core/log.h"
#include "util/core/texts.h"
#include "util/core/ui_bridge.h"
#include "util/files/dos_str.h"
#include "util/files/read_limits.h"
#include "util/tags/enum_codes.h"
#include "util/tags/tag_reader.h"
#include "util/text/number_format.h"
#include "util/text/number_parse.h"
#include "util/text/string_utils.h"

namespace tarvik {

namespace {

// Largest value text taken from a line the element reads itself.
constexpr size_t kMaxFieldChars = 100000;

// Conversion error "value out of range" (the number readers' code), value 0.
void RangeError() { ThreadGlobalVars().ErrStr = static_cast<int16_t>(ThreadGlobalVars().ErrStr | 10); }

std::string DecimalText(int64_t v) {
  char buf[24];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}

// IntStr(v, 0), except that an undefined value that the thread would show as blanks is written as its number:
// an empty value text would read back as 0.
std::string IntValueText(int32_t v) {
  std::string s = IntStr(v, 0);
  if (TrimSpacesView(s).empty()) return DecimalText(v);
  return s;
}

// A hexadecimal or decimal text as a value within [lo, hi]; out of range: 0 and the range error.
int64_t ReadRanged(int64_t lo, int64_t hi, int64_t value) {
  if (value < lo || value > hi) {
    RangeError();
    return 0;
  }
  return value;
}

}  // namespace

// ---- TTagElem ----

TTagElem::TTagElem(std::string tagName, void* varAdr, int32_t indent, int32_t options)
    : TagOptions(options), NSPIndent(indent), VarAdr(varAdr), TagName(std::move(tagName)) {}

TTagElem::~TTagElem() { TTagElem::DestroyVar(); }

int TTagElem::WriteTag(TDOSStr& stream) { return WriteFieldLine(stream); }

int TTagElem::WriteFieldLine(TDOSStr& stream) {
  std::string_view value = TrimSpacesView(Field);
  TagLine.clear();
  if (NSPIndent > 0) TagLine.append(static_cast<size_t>(NSPIndent), ' ');
  TagLine.append(TagName);
  if (!value.empty()) {
    TagLine.push_back('=');
    TagLine.append(value);
  }
  return stream.WriteLn(TagLine, -1);
}

TTagElem* TTagElem::SetRange(double aMin, double aMax) {
  fRangeMin = aMin;
  fRangeMax = aMax;
  fHasRange = true;
  return this;
}

tErrorRec TTagElem::CheckRange(double aValue, std::string_view aText) const {
  tErrorRec rec;
  if (!fHasRange || (aValue >= fRangeMin && aValue <= fRangeMax)) return rec;  // NaN fails both comparisons
  rec.SetError(efGEN_ValueOutOfRangeRead, {}, TagName, QuoteInput(TrimSpacesView(aText.empty() ? std::string_view(Field) : aText), 40),
               RangeText(fRangeMin, fRangeMax));
  return rec;
}

tErrorRec TTagElem::CheckCountText(std::string_view aText) const {
  const std::string_view t = TrimSpacesView(aText);
  const size_t sign = t.starts_with('-') || t.starts_with('+') ? 1 : 0;
  const bool whole = sign < t.size() && t.find_first_not_of("0123456789", sign) == std::string_view::npos;
  if (!whole) {
    // "1e3" or "2.5" may lie inside the range as a number: the second line says why the count is refused.
    tErrorRec rec;
    rec.SetError(efGEN_ValueOutOfRangeRead, {}, TagName, QuoteInput(t, 40), RangeText(fRangeMin, fRangeMax),
                 T("UiValueIntegerInvalidCharacter"));
    return rec;
  }
  // The value as written, not as it fits the variable: a count beyond 32 bits must not come back wrapped.
  double v = 0;
  std::from_chars(t.data() + (t.front() == '+' ? 1 : 0), t.data() + t.size(), v);
  return CheckRange(v, t);
}

tErrorRec TTagElem::ReadLineBase(TDOSStr& stream) {
  tErrorRec rec;
  if (ReadObj) {
    std::string line;
    while (stream.ReadLine(line, 0, kStripSpaces) && line.empty()) {
    }
    TagLine = line;
    size_t p = line.find('=');
    if (p != std::string::npos) {
      TagName = std::string(TrimSpacesView(std::string_view(line).substr(0, p)));
      std::string_view rest = std::string_view(line).substr(p + 1);
      if (rest.size() > kMaxFieldChars) rest = rest.substr(0, kMaxFieldChars);
      Field = std::string(TrimSpacesView(rest));
    } else {
      TagName = std::string(TrimSpacesView(line));
      Field.clear();
    }
    if (stream.IOError != 0) {
      rec.ErrCode = efIOF_Generic_IOError;
      rec.ErrOldNo = stream.IOError;
      rec.EMessage =
          "TagName=" + TagName + ": " + GetErrorMessage(efIOF_Generic_IOError, {}, IntStr(stream.IOError, 0));
      // The developer sees the line that failed; the log keeps the message.
      ShowWarning(rec.EMessage + "\r\n\nLine length = " + std::to_string(TagLine.size()) + "\r\n" + TagLine,
                  "TTagElem.ReadTag");
      WriteLogMsg(rec.EMessage, "TTagElem", "ReadTag", ltErr);
    }
  }
  ++NRead;
  return rec;
}

tErrorRec TTagElem::ReadTag(TDOSStr& stream) { return ReadLineBase(stream); }

tErrorRec TTagElem::ReadTagReader(const TTagReader& node) {
  Field = node.TagValue();
  return SetVar();
}

void* TTagElem::GetVar() { return VarAdr; }

tErrorRec TTagElem::SetVar() {
  tErrorRec rec;
  rec.ErrCode = efIOF_Unimpl_SetVar;
  rec.EMessage = "Unimplemented TTagElem.SetVar for type: " + std::string(ClassName());
  return rec;
}

tErrorRec TTagElem::CompareVal(TTagElem& /*ref*/) {
  tErrorRec rec;
  rec.ErrCode = efTAG_Unimpl_CompareVal;
  rec.EMessage = "Unimplemented TTagElem.CompareVal for type: " + std::string(ClassName());
  return rec;
}

void TTagElem::CreateVar() {
  DestroyVar();
  uint32_t size = GetVarSize();
  VarOwn = size > 0;
  if (VarOwn) VarAdr = new std::byte[size]();
}

void TTagElem::DestroyVar() {
  if (VarOwn) delete[] static_cast<std::byte*>(VarAdr);
  VarOwn = false;
  VarAdr = nullptr;
}

std::string TTagElem::DisplayStr(int options) const {
  const std::string vt = VarTypeStr(VarType);
  if (options == 0) {
    return "TagName = " + TagName + "\r\nField = " + Field + "\r\nVarType = " + vt +
           "\r\nOptions = " + HexStrI(TagOptions, 0);
  }
  if (TagBitOn(options, 0)) {
    std::string s = "TagName = " + FixLengthLeft(TagName, 20);
    if (!Field.empty()) s += "Field = " + FixLengthLeft(Field, 20);
    s += "VarType = " + FixLengthLeft(vt, 12) + "Options = " + HexStrI(TagOptions, 6);
    return s;
  }
  return {};
}

bool TTagElem::GetTagDecimals(tTagDecimals /*which*/, int& /*nDec*/) const { return false; }

tErrorRec TTagElem::WrongTypeRec(const TTagElem& ref) const {
  tErrorRec rec;
  rec.SetError(efTAG_TagWithWrongType, {}, TagName, std::string(ClassName()), std::string(ref.ClassName()));
  return rec;
}

tErrorRec TTagElem::ValuesDifferRec(std::string_view ownValue, std::string_view refValue) const {
  tErrorRec rec;
  rec.SetError(eiTAG_TagValuesDiffer, {}, TagName, std::string(ownValue), std::string(refValue));
  return rec;
}

// ---- Continuation lines ----

int TagContinueIfLong(TTagElem& e, TDOSStr& stream, const std::string& declared, size_t reserve, std::string_view token,
                      bool countIndent) {
  size_t indent = (countIndent && e.NSPIndent > 0) ? static_cast<size_t>(e.NSPIndent) : 0;
  if (e.Field.size() + declared.size() + indent + 1 + reserve <= kTagContdLimit) return 0;
  e.Field.append(token);
  int r = e.WriteFieldLine(stream);
  e.TagName = declared + "_contd";
  e.Field.clear();
  return r;
}

bool TagReadContinuation(TTagElem& e, TDOSStr& stream, const std::string& declared, tErrorRec& rec) {
  if (stream.EndFile()) return false;
  e.ReadObj = true;
  tErrorRec r = e.ReadLineBase(stream);
  e.ReadObj = false;
  if (r.NotEmpty()) {
    if (r.GetSeverity() > rec.GetSeverity()) rec = r;
    return false;
  }
  const std::string expected = declared + "_contd";
  if (!SameTextAscii(TrimSpacesView(e.TagName), expected) && rec.IsEmpty())
    rec.SetError(efIOE_UnexpectedTag, {}, expected);
  return true;
}

std::string_view TTagFieldTokens::Next() {
  if (Exhausted()) return {};
  size_t e = fText.find(',', fPos);
  if (e == std::string::npos) e = fText.size();
  std::string_view tok = std::string_view(fText).substr(fPos, e - fPos);
  fPos = e + 1;
  return TrimSpacesView(tok);
}

// ---- TTagBool ----

TTagBool::TTagBool(std::string tagName, bool* var, int32_t indent) : TTagElem(std::move(tagName), var, indent, 0) {
  VarType = vtBoolean;
}

int TTagBool::WriteTag(TDOSStr& stream) {
  Field = (VarAdr != nullptr && *Var<bool>()) ? "True" : "False";
  return WriteFieldLine(stream);
}

tErrorRec TTagBool::ReadTag(TDOSStr& stream) {
  tErrorRec rec = ReadLineBase(stream);
  if (rec.IsEmpty()) rec = SetVar();
  return rec;
}

tErrorRec TTagBool::SetVar() {
  if (VarAdr != nullptr) *Var<bool>() = StrIsTrue(Field);
  return {};
}

tErrorRec TTagBool::CompareVal(TTagElem& ref) {
  auto* other = dynamic_cast<TTagBool*>(&ref);
  if (other == nullptr) return WrongTypeRec(ref);
  bool a = VarAdr != nullptr && *Var<bool>();
  bool b = other->VarAdr != nullptr && *other->Var<bool>();
  if (a != b) return ValuesDifferRec(a ? "-1" : "0", b ? "-1" : "0");
  return {};
}

// ---- TTagVersion ----

TTagVersion::TTagVersion(std::string tagName, TVersion* var, int32_t indent, bool minorOnly)
    : TTagElem(std::move(tagName), var, indent, 0), fMinorOnly(minorOnly) {
  VarType = vtBoolean;
}

int TTagVersion::WriteTag(TDOSStr& stream) {
  Field = VarAdr != nullptr ? Var<TVersion>()->ToString(fMinorOnly) : std::string();
  return WriteFieldLine(stream);
}

tErrorRec TTagVersion::ReadTag(TDOSStr& stream) {
  tErrorRec rec = ReadLineBase(stream);
  if (rec.IsEmpty()) rec = SetVar();
  return rec;
}

tErrorRec TTagVersion::SetVar() {
  if (VarAdr != nullptr) Var<TVersion>()->Parse(Field);
  return {};
}

tErrorRec TTagVersion::CompareVal(TTagElem& ref) {
  auto* other = dynamic_cast<TTagVersion*>(&ref);
  if (other == nullptr) return WrongTypeRec(ref);
  TVersion a = VarAdr != nullptr ? *Var<TVersion>() : TVersion();
  TVersion b = other->VarAdr != nullptr ? *other->Var<TVersion>() : TVersion();
  if (!a.Equals(b)) return ValuesDifferRec(a.ToString(false), b.ToString(false));
  return {};
}

// ---- Integer kinds ----

TTagByte::TTagByte(std::string tagName, uint8_t* var, int32_t indent, int32_t options, uint8_t mask)
    : TTagElem(std::move(tagName), var, indent, options), Mask(mask) {
  VarType = vtByte;
}

int TTagByte::WriteTag(TDOSStr& stream) {
  if (VarAdr == nullptr) return 0;
  uint8_t v = *Var<uint8_t>();
  if (TagBitOn(TagOptions, 13)) v = static_cast<uint8_t>(v & Mask);
  if (v == 0 && !TagBitOn(TagOptions, 2)) return 0;
  Field = TagBitOn(TagOptions, 12) ? HexStrB(v, 2) : IntValueText(v);
  return WriteFieldLine(stream);
}

tErrorRec TTagByte::ReadTag(TDOSStr& stream) {
  tErrorRec rec = ReadLineBase(stream);
  if (rec.NotEmpty() || VarAdr == nullptr) return rec;
  bool hex = TagBitOn(TagOptions, 12);
  uint8_t n = hex ? static_cast<uint8_t>(ReadRanged(0, 255, ValHex(Field))) : ValByte(Field);
  if (TagBitOn(TagOptions, 13)) n = static_cast<uint8_t>(n | (*Var<uint8_t>() & ~Mask));
  *Var<uint8_t>() = n;
  return rec;
}

tErrorRec TTagByte::CompareVal(TTagElem& ref) {
  auto* other = dynamic_cast<TTagByte*>(&ref);
  if (other == nullptr) return WrongTypeRec(ref);
  uint8_t a = VarAdr != nullptr ? *Var<uint8_t>() : 0;
  uint8_t b = other->VarAdr != nullptr ? *other->Var<uint8_t>() : 0;
  if (a != b) return ValuesDifferRec(IntStr(a, 0), IntStr(b, 0));
  return {};
}

TTagSmallInt::TTagSmallInt(std::string tagName, int16_t* var, int32_t indent, int32_t options, uint16_t mask)
    : TTagElem(std::move(tagName), var, indent, options), Mask(mask) {
  VarType = vtSmallInt;
}

int TTagSmallInt::WriteTag(TDOSStr& stream) {
  if (VarAdr == nullptr) return 0;
  int16_t v = *Var<int16_t>();
  if (TagBitOn(TagOptions, 13)) v = static_cast<int16_t>(static_cast<uint16_t>(v) & Mask);
  if (v == 0 && !TagBitOn(TagOptions, 2)) return 0;
  // The hexadecimal text is the 16-bit pattern ("$FFFF" for -1), which reads back to the same value.
  Field = TagBitOn(TagOptions, 12) ? HexStrW(static_cast<uint16_t>(v), 0) : IntValueText(v);
  return WriteFieldLine(stream);
}

tErrorRec TTagSmallInt::ReadTag(TDOSStr& stream) {
  tErrorRec rec = ReadLineBase(stream);
  if (rec.NotEmpty() || VarAdr == nullptr) return rec;
  if (HasRange() && !TagBitOn(TagOptions, 12))
    if (tErrorRec range = CheckCountText(Field); range.NotEmpty()) return range;
  uint16_t bits;
  if (TagBitOn(TagOptions, 12)) {
    // Four digits are the 16-bit pattern; eight digits a 32-bit value that must fit a SmallInt.
    int32_t h = ValHex(Field);
    if (h >= 0 && h <= 0xFFFF)
      bits = static_cast<uint16_t>(h);
    else
      bits = static_cast<uint16_t>(static_cast<int16_t>(ReadRanged(-32768, 32767, h)));
  } else {
    bits = static_cast<uint16_t>(ValInt(Field));
  }
  if (TagBitOn(TagOptions, 13)) bits = static_cast<uint16_t>(bits | (static_cast<uint16_t>(*Var<int16_t>()) & ~Mask));
  *Var<int16_t>() = static_cast<int16_t>(bits);
  return rec;
}

TTagWord::TTagWord(std::string tagName, uint16_t* var, int32_t indent, int32_t options, uint16_t mask)
    : TTagElem(std::move(tagName), var, indent, options), Mask(mask) {
  VarType = vtWord;
}

int TTagWord::WriteTag(TDOSStr& stream) {
  if (VarAdr == nullptr) return 0;
  uint16_t v = *Var<uint16_t>();
  if (TagBitOn(TagOptions, 13)) v = static_cast<uint16_t>(v & Mask);
  if (v == 0 && !TagBitOn(TagOptions, 2)) return 0;
  Field = TagBitOn(TagOptions, 12) ? HexStrW(v, 0) : IntValueText(v);
  return WriteFieldLine(stream);
}

tErrorRec TTagWord::ReadTag(TDOSStr& stream) {
  tErrorRec rec = ReadLineBase(stream);
  if (rec.NotEmpty() || VarAdr == nullptr) return rec;
  uint16_t n = TagBitOn(TagOptions, 12) ? static_cast<uint16_t>(ReadRanged(0, 0xFFFF, ValHex(Field))) : ValWord(Field);
  if (TagBitOn(TagOptions, 13)) n = static_cast<uint16_t>(n | (*Var<uint16_t>() & ~Mask));
  *Var<uint16_t>() = n;
  return rec;
}

TTagLongWord::TTagLongWord(std::string tagName, uint32_t* var, int32_t indent, int32_t options, uint32_t mask)
    : TTagElem(std::move(tagName), var, indent, options), Mask(mask) {
  VarType = vtCardinal;
}

int TTagLongWord::WriteTag(TDOSStr& stream) {
  if (VarAdr == nullptr) return 0;
  uint32_t v = *Var<uint32_t>();
  if (TagBitOn(TagOptions, 13)) v &= Mask;
  if (v == 0 && !TagBitOn(TagOptions, 2)) return 0;
  Field = TagBitOn(TagOptions, 12) ? HexStrLW(v, 0) : DecimalText(v);
  return WriteFieldLine(stream);
}

tErrorRec TTagLongWord::ReadTag(TDOSStr& stream) {
  tErrorRec rec = ReadLineBase(stream);
  if (rec.IsEmpty()) rec = SetVar();
  return rec;
}

tErrorRec TTagLongWord::SetVar() {
  if (VarAdr == nullptr) return {};
  const bool hex = TagBitOn(TagOptions, 12);
  uint32_t n = hex ? static_cast<uint32_t>(ValHex64(Field)) : ValLongWord(Field);
  if (HasRange()) {
    // As for the signed integers: the value as written is checked, not what is left of it in 32 bits.
    if (tErrorRec range = hex ? CheckRange(static_cast<double>(n)) : CheckCountText(Field); range.NotEmpty())
      return range;
  }
  if (TagBitOn(TagOptions, 13)) n |= *Var<uint32_t>() & ~Mask;
  *Var<uint32_t>() = n;
  return {};
}

TTagInteger::TTagInteger(std::string tagName, int32_t* var, int32_t indent, int32_t options, uint32_t mask)
    : TTagElem(std::move(tagName), var, indent, options), Mask(mask) {
  VarType = vtInteger;
}

TTagInteger::TTagInteger(std::string tagName, uint32_t* colour, int32_t indent, int32_t options, uint32_t mask)
    : TTagElem(std::move(tagName), colour, indent, options), Mask(mask) {
  VarType = vtInteger;
}

int TTagInteger::WriteTag(TDOSStr& stream) {
  if (VarAdr == nullptr) return 0;
  int32_t v = *Var<int32_t>();
  if (TagBitOn(TagOptions, 13)) v = static_cast<int32_t>(static_cast<uint32_t>(v) & Mask);
  if (v == 0 && !TagBitOn(TagOptions, 2)) return 0;
  Field = TagBitOn(TagOptions, 12) ? HexStrI(v, HexDigits) : IntValueText(v);
  return WriteFieldLine(stream);
}

tErrorRec TTagInteger::ReadTag(TDOSStr& stream) {
  tErrorRec rec = ReadLineBase(stream);
  if (rec.IsEmpty()) rec = SetVar();
  return rec;
}

tErrorRec TTagInteger::SetVar() {
  if (VarAdr == nullptr) return {};
  std::string_view text = TrimSpacesView(Field);
  int32_t n = 0;
  if (!text.empty()) n = (TagBitOn(TagOptions, 12) && text[0] == '$') ? ValHex(text) : ValLongInt(text);
  if (HasRange()) {
    const bool hex = TagBitOn(TagOptions, 12) && !text.empty() && text[0] == '$';
    if (tErrorRec range = hex ? CheckRange(n) : CheckCountText(text); range.NotEmpty()) return range;
  }
  if (TagBitOn(TagOptions, 13))
    n = static_cast<int32_t>(static_cast<uint32_t>(n) | (static_cast<uint32_t>(*Var<int32_t>()) & ~Mask));
  *Var<int32_t>() = n;
  return {};
}

}  // namespace tarvik
