#include "util/tags/tags_real.h"

#include <charconv>
#include <cmath>
#include <memory>

#include "util/core/global_vars.h"
#include "util/files/dos_str.h"
#include "util/text/number_format.h"
#include "util/text/number_parse.h"
#include "util/text/numeric.h"
#include "util/text/string_utils.h"
#include "util/tags/coded_reals.h"

namespace tarvik {

namespace {

constexpr size_t kArrayReserve = 0;
constexpr size_t kDynArrayReserve = 12;
constexpr int32_t kMaxArrayValues = 20000;

// Stored numbers always use "." whatever the thread's display choice: files must read back anywhere.
class TPlainDecimalPoint {
 public:
  TPlainDecimalPoint() : fSaved(ThreadGlobalVars().DecCarW) { ThreadGlobalVars().DecCarW = false; }
  ~TPlainDecimalPoint() { ThreadGlobalVars().DecCarW = fSaved; }
  TPlainDecimalPoint(const TPlainDecimalPoint&) = delete;
  TPlainDecimalPoint& operator=(const TPlainDecimalPoint&) = delete;

 private:
  bool fSaved;
};

// The shortest text of at most 15 significant digits. Always with ".", whatever the process's locale (the desktop
// takes the user's): the value is read back by a locale-free conversion, and a file must read back on any machine.
std::string GeneralText(double v) {
  char buf[40];
  const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 15);
  return std::string(buf, r.ptr);
}

std::string ValueText(double v, int32_t options, int32_t nDec, int32_t nSignif) {
  const auto dec = static_cast<uint8_t>(nDec < 0 ? 0 : nDec);
  // kTagRealExact: results must read back bit for bit as computed, which no fixed count of decimals gives.
  if (TagBitOn(options, 7) && std::isfinite(v)) {
    char buf[32];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
  }
  if (TagBitOn(options, 4)) return ReStrCompact(v, dec);
  if (TagBitOn(options, 5)) return ReStrSignif(v, 0, static_cast<uint8_t>(nSignif), dec);
  return ReStr(v, 0, dec);
}

// Logarithm and power of ten with ln 10 taken as 2.30258509, as the stored coding scales were computed: the
// 3 x 10^g scale falls slightly short of it (29999.99964 for g = 4) and headers carry it with five decimals.
constexpr double kLn10Stored = 2.30258509;
double Log10Stored(double x) { return std::log(x) / kLn10Stored; }
double Power10Stored(double x) {
  double n = std::nearbyint(x);
  if (std::fabs(x - n) < 1e-9) return Power10(n);
  return std::exp(x * kLn10Stored);
}

// The automatic coding scale: keeps about nSignif significant digits in the integer codes.
double AutoCodingScale(std::span<const double> values, int nSignif) {
  return SignifScaleFactor(values, nSignif, Log10Stored, Power10Stored);
}

}  // namespace

// ---- TTagReal ----

TTagReal::TTagReal(std::string tagName, double* var, int32_t indent, int32_t options, int32_t nDec, int32_t nSignif,
                   double mult)
    : TTagElem(std::move(tagName), var, indent, options), NDec(nDec), NSignif(nSignif), Mult(mult) {
  VarType = TagBitOn(options, 13) ? vtAngle : vtReal;
}

int TTagReal::WriteTag(TDOSStr& stream) {
  if (VarAdr == nullptr) return 0;
  double v = *Var<double>();
  bool write = !(std::fabs(v) < 1e-9) || TagBitOn(TagOptions, 2);
  bool undefined = std::isnan(v) || std::fabs(v + 9999.0) < 1e-9;
  if (!TagBitOn(TagOptions, 3) && undefined) write = false;
  if (!write) return 0;
  // The not-available text for undefined values, for this line only. The thread's setting is given back as it
  // was rather than cleared: like every thread option it is changed by save, change, restore, and a caller that set
  // it for its own texts (a report showing "N/A") must not find it gone after an object was written.
  TGlobalVars& gv = ThreadGlobalVars();
  const uint8_t savedNA = gv.NA_Val_Use;
  gv.NA_Val_Use = static_cast<uint8_t>(gv.NA_Val_Use | 2);
  TPlainDecimalPoint plain;
  // The undefined mark stays the mark: divided by the angle factor it would go out as an ordinary number
  // (-572958...) and come back as a real angle.
  if (TagBitOn(TagOptions, 13) && !undefined) v /= kTagAngleFactor;
  // The strict form writes every value, the undefined mark included, as a plain number its reader takes back.
  if (TagBitOn(TagOptions, 6))
    Field = GeneralText(undefined ? -9999.0 : v);
  else
    Field = ValueText(v, TagOptions, NDec, NSignif);
  gv.NA_Val_Use = savedNA;
  return WriteFieldLine(stream);
}

tErrorRec TTagReal::ReadTag(TDOSStr& stream) {
  tErrorRec rec = ReadLineBase(stream);
  if (rec.IsEmpty()) rec = SetVar();
  return rec;
}

tErrorRec TTagReal::SetVar() {
  tErrorRec rec;
  TGlobalVars& gv = ThreadGlobalVars();
  gv.ErrStr = 0;
  double v;
  if (TagBitOn(TagOptions, 6)) {
    std::string_view t = TrimSpacesView(Field);
    v = 0;
    auto r = std::from_chars(t.data(), t.data() + t.size(), v);
    if (r.ec != std::errc() || r.ptr != t.data() + t.size()) {
      v = 0;
      gv.ErrStr = 1;
    }
  } else {
    v = ValR(Field);
  }
  // The not-available mark is no value: a range applies to the values written.
  if (HasRange() && !(TagBitOn(TagOptions, 3) && std::fabs(v + 9999.0) < 1e-9)) {
    if (tErrorRec range = CheckRange(v); range.NotEmpty()) return range;
  }
  // The not-available text reads as the undefined mark, which is no angle: it is kept as it is.
  if (TagBitOn(TagOptions, 13) && std::fabs(v + 9999.0) >= 1e-9) v *= kTagAngleFactor;
  if (VarAdr != nullptr) *Var<double>() = v;
  if (gv.ErrStr != 0) {
    rec.SetError(efGEN_InvalidNumFormatRead, {}, TagName);
    gv.ErrStr = 0;
  }
  return rec;
}

tErrorRec TTagReal::CompareVal(TTagElem& ref) {
  auto* other = dynamic_cast<TTagReal*>(&ref);
  if (other == nullptr) return WrongTypeRec(ref);
  double a = VarAdr != nullptr ? *Var<double>() : 0.0;
  double b = other->VarAdr != nullptr ? *other->Var<double>() : 0.0;
  if (CompareRealsTol(a, b, 0.0, 0.001) != 0) {
    auto dec = static_cast<uint8_t>(NDec < 0 ? 0 : NDec);
    return ValuesDifferRec(ReStrCompact(a, dec), ReStrCompact(b, dec));
  }
  return {};
}

bool TTagReal::GetTagDecimals(tTagDecimals which, int& nDec) const {
  if (which != tdValue) return false;
  nDec = NDec;
  return true;
}

// ---- TTagRealArray ----

TTagRealArray::TTagRealArray(std::string tagName, double* var, int32_t indent, int32_t options, int32_t nValues,
                             int32_t nDec, int32_t nSignif, double mult)
    : TTagElem(std::move(tagName), var, indent, options),
      NValues(nValues < 1 ? 1 : (nValues > kMaxArrayValues ? kMaxArrayValues : nValues)),
      NDec(nDec),
      NSignif(nSignif),
      fMult(mult) {
  VarType = TagBitOn(options, 13) ? vtAngleArray : vtRealArray;
}

int TTagRealArray::WriteTag(TDOSStr& stream) {
  if (VarAdr == nullptr) return 0;
  const std::string declared = TagName;
  TPlainDecimalPoint plain;
  int total = 0;
  Field.clear();
  const double* values = Var<double>();
  for (int32_t i = 0; i < NValues; ++i) {
    total += TagContinueIfLong(*this, stream, declared, kArrayReserve, "contd,");
    double v = values[i];
    v = TagBitOn(TagOptions, 13) ? v / kTagAngleFactor : v * fMult;
    Field += ValueText(v, TagOptions, NDec, NSignif);
    Field.push_back(',');
  }
  total += WriteFieldLine(stream);
  TagName = declared;
  return total;
}

tErrorRec TTagRealArray::ReadTag(TDOSStr& stream) {
  tErrorRec rec = ReadLineBase(stream);
  if (rec.NotEmpty() || VarAdr == nullptr) return rec;
  const std::string declared = TagName;
  double* values = Var<double>();
  TTagFieldTokens tokens;
  tokens.Reset(Field);
  for (int32_t i = 0; i < NValues;) {
    std::string_view tok = tokens.Next();
    if (tok == "contd") {
      if (!TagReadContinuation(*this, stream, declared, rec)) break;
      tokens.Reset(Field);
      continue;
    }
    double v = ValR(tok);
    if (HasRange()) {
      if (tErrorRec range = CheckRange(v, tok); range.NotEmpty()) {
        TagName = declared;
        return range;
      }
    }
    values[i++] = TagBitOn(TagOptions, 13) ? v * kTagAngleFactor : v / fMult;
  }
  TagName = declared;
  return rec;
}

bool TTagRealArray::GetTagDecimals(tTagDecimals which, int& nDec) const {
  if (which != tdValue) return false;
  nDec = NDec;
  return true;
}

// ---- TTagRealNewDynArray ----

TTagRealNewDynArray::TTagRealNewDynArray(std::string tagName, std::vector<double>* var, int32_t indent, int32_t options,
                                         int32_t nDec, int32_t nValues, int32_t nSignif, int32_t nValRes, double mult)
    : TTagElem(std::move(tagName), var, indent, options),
      NValues(nValues),
      NValRes(nValRes > nValues ? nValRes : nValues),
      NDec(nDec),
      NSignif(nSignif),
      Mult(mult) {
  VarType = vtRealDynArray;
}

TTagRealNewDynArray::TTagRealNewDynArray(std::string tagName, std::vector<double>* var, int32_t indent, int32_t options,
                                         int32_t nDec, int16_t* nValues, int32_t nValRes, int32_t nSignif, double mult)
    : TTagElem(std::move(tagName), var, indent, options),
      NValues(0),
      NValAdr(nValues),
      NValRes(nValRes),
      NDec(nDec),
      NSignif(nSignif),
      Mult(mult) {
  VarType = vtRealDynArray;
}

std::unique_ptr<TTagRealNewDynArray> TTagRealNewDynArray::CreateV(std::string tagName, std::vector<double>* var,
                                                                  int32_t indent, int32_t options, int32_t nDec,
                                                                  int32_t* nValues, int32_t nValRes, int32_t nSignif,
                                                                  double mult) {
  auto e =
      std::make_unique<TTagRealNewDynArray>(std::move(tagName), var, indent, options, nDec, 0, nSignif, nValRes, mult);
  e->NValues = -1;
  e->NValAdr = nValues;
  e->NValRes = nValRes;
  return e;
}

TTagRealNewDynArray::~TTagRealNewDynArray() { TTagRealNewDynArray::DestroyVar(); }

void TTagRealNewDynArray::ResolveCount() {
  // The count variable is a SmallInt (NValues 0) or an Integer (NValues -1), as the constructor was told: a
  // SmallInt holding -1 is not read again as an Integer, which would take four bytes of a two-byte variable.
  if (NValAdr == nullptr) return;
  if (NValues == 0)
    NValues = *static_cast<int16_t*>(NValAdr);
  else if (NValues == -1)
    NValues = *static_cast<int32_t*>(NValAdr);
}

void TTagRealNewDynArray::CreateVar() {
  DestroyVar();
  ResolveCount();
  VarAdr = new std::vector<double>(static_cast<size_t>(NValues > 0 ? NValues : 0));
  VarOwn = true;
}

void TTagRealNewDynArray::DestroyVar() {
  if (VarOwn) delete Array();
  VarOwn = false;
  VarAdr = nullptr;
}

int TTagRealNewDynArray::WriteTag(TDOSStr& stream) {
  const std::string declared = TagName;
  Field.clear();
  if (VarAdr == nullptr) return 0;
  ResolveCount();
  const std::vector<double>& a = *Array();
  const bool coded = TagBitOn(TagOptions, 14);
  const bool angle = TagBitOn(TagOptions, 13);
  TPlainDecimalPoint plain;
  double scale = 1.0;
  uint8_t decimals = static_cast<uint8_t>(NDec < 0 ? 0 : NDec);
  // Values beyond the array are never read: the count written is at most its length.
  if (NValues > static_cast<int32_t>(a.size())) NValues = static_cast<int32_t>(a.size());
  if (NValues < 0) NValues = 0;
  if (coded) {
    if (std::fabs(Mult - 1.0) > 1e-9) {
      scale = Mult;
    } else {
      // The scale is taken over the values written, in the file's units (degrees for angles): the codes then keep
      // about NSignif digits of what is stored, whatever lies beyond the count; the header carries the scale, so
      // a reader needs no more.
      std::vector<double> deg;
      std::span<const double> vals(a.data(), static_cast<size_t>(NValues));
      if (angle) {
        deg.assign(vals.begin(), vals.end());
        for (double& d : deg) d /= kTagAngleFactor;
        vals = deg;
      }
      scale = AutoCodingScale(vals, NSignif);
    }
    // A scale of 0 cannot be divided back: such an array is not written.
    if (std::fabs(scale) < 1e-9) return 0;
    Field.assign(1, '+');
    Field.append(IntStr(NValues, 0));
    Field.push_back('+');
    Field.append(ReStrCompact(scale, 5));
  } else {
    double r = std::numeric_limits<double>::max();
    if (NValues > 0) {
      double lo = a[0], hi = a[0];
      for (int32_t i = 1; i < NValues; ++i) {
        lo = std::min(lo, a[static_cast<size_t>(i)]);
        hi = std::max(hi, a[static_cast<size_t>(i)]);
      }
      r = std::max(std::fabs(lo), std::fabs(hi));
    }
    if (r < 1e-9 && !TagBitOn(TagOptions, 2)) return 0;
    if (TagBitOn(TagOptions, 12)) decimals = static_cast<uint8_t>(SignifDecimals(r, NSignif, 5));
  }
  int total = 0;
  for (int32_t i = 0; i < NValues; ++i) {
    total += TagContinueIfLong(*this, stream, declared, kDynArrayReserve, coded ? kCodedContinuation : "contd,");
    double v = a[static_cast<size_t>(i)];
    if (angle) v /= kTagAngleFactor;
    if (coded) {
      Field += CodeOfValue(v, scale);
    } else {
      Field += ReStrCompact(v * Mult, decimals);
      Field.push_back(',');
    }
  }
  total += WriteFieldLine(stream);
  TagName = declared;
  return total;
}

tErrorRec TTagRealNewDynArray::ReadValues(TDOSStr* stream) {
  tErrorRec rec;
  const std::string declared = TagName;
  ResolveCount();
  const bool coded = TagBitOn(TagOptions, 14);
  const bool angle = TagBitOn(TagOptions, 13);
  std::string text = Field;
  double scale = 1.0;
  TCodedLine line;
  size_t next = 0;  // the next code among line.Tokens
  if (coded) {
    SplitCodedLine(text, line);
    const std::string_view n = line.Tokens.size() > 0 ? line.Tokens[0] : std::string_view{};
    const std::string_view s = line.Tokens.size() > 1 ? line.Tokens[1] : std::string_view{};
    NValues = ValLongInt(n.size() > 1 ? n.substr(1) : std::string_view{});
    scale = ValR(s.size() > 1 ? s.substr(1) : std::string_view{});
    next = 2;
  }
  if (NValRes < NValues) NValRes = NValues;
  if (VarAdr == nullptr) return rec;
  std::vector<double>& a = *Array();
  // Only the length changes: the elements beyond those the line holds keep what the object had.
  a.resize(static_cast<size_t>(NValRes > 0 ? NValRes : 0));
  if (a.empty()) return rec;
  TTagFieldTokens tokens;
  tokens.Reset(text);
  int32_t stored = 0;
  while (stored < NValues && static_cast<size_t>(stored) < a.size()) {
    double v;
    if (coded) {
      if (next >= line.Tokens.size()) {
        if (!line.Continued || stream == nullptr || !TagReadContinuation(*this, *stream, declared, rec)) break;
        text = Field;
        SplitCodedLine(text, line);
        next = 0;
        continue;
      }
      v = ValueOfCode(line.Tokens[next++], scale);
    } else {
      if (tokens.Exhausted()) break;
      const std::string tok(tokens.Next());
      if (tok == "contd") {
        if (stream == nullptr || !TagReadContinuation(*this, *stream, declared, rec)) break;
        text = Field;
        tokens.Reset(text);
        continue;
      }
      v = ValR(tok) / Mult;
    }
    if (angle) v *= kTagAngleFactor;
    a[static_cast<size_t>(stored++)] = v;
  }
  TagName = declared;
  return rec;
}

tErrorRec TTagRealNewDynArray::ReadTag(TDOSStr& stream) {
  tErrorRec rec = ReadLineBase(stream);
  if (rec.NotEmpty()) return rec;
  return ReadValues(&stream);
}

tErrorRec TTagRealNewDynArray::SetVar() { return ReadValues(nullptr); }

tErrorRec TTagRealNewDynArray::CompareVal(TTagElem& ref) {
  auto* other = dynamic_cast<TTagRealNewDynArray*>(&ref);
  if (other == nullptr) return WrongTypeRec(ref);
  tErrorRec rec;
  const std::vector<double>* a = Array();
  const std::vector<double>* b = other->Array();
  if (a == nullptr && b == nullptr) return rec;
  if (a == nullptr || b == nullptr) {
    rec.SetError(efTAG_ValuesNotAssigned);
    return rec;
  }
  if (a->size() != b->size()) return ValuesDifferRec("Length " + std::to_string(a->size()), std::to_string(b->size()));
  const double absTol = static_cast<double>(std::pow(10.0f, static_cast<float>(-NDec)));
  const double relTol = static_cast<double>(std::pow(10.0f, static_cast<float>(-NSignif)));
  int count = 0;
  std::string text = "Differing Values";
  for (size_t j = 0; j < a->size(); ++j) {
    if (CompareRealsTol((*b)[j], (*a)[j], absTol, relTol) == 0) continue;
    if (++count <= 3)
      text += "\r\nValue " + std::to_string(j) + ": expected " + GeneralText((*b)[j]) + " but found " +
              GeneralText((*a)[j]);
  }
  if (count > 3) text += "and " + std::to_string(count - 3) + " more values";
  if (count > 0) rec.SetError(eiTAG_TAGArraysDiffer, {}, TagName, text);
  return rec;
}

bool TTagRealNewDynArray::GetTagDecimals(tTagDecimals which, int& nDec) const {
  if (which != tdValue) return false;
  nDec = NDec;
  return true;
}

}  // namespace tarvik
