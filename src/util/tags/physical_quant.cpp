#include "util/tags/physical_quant.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>
#include <memory>
#include <mutex>
#include <system_error>
#include <vector>

#include "util/core/global_vars.h"
#include "util/text/number_format.h"
#include "util/text/numeric.h"

namespace tarvik {

TPhysicalQuant ZeroQuant1, ZeroQuant2, ZeroQuant3;

namespace {

// "±" in UTF-8, and the single byte of the same sign in Latin-1 texts.
constexpr std::string_view kPlusMinus = "\xC2\xB1";
constexpr char kPlusMinusLatin1 = '\xB1';

// Writes reals with "." whatever the thread's decimal character, for the duration of a scope. The setting is the
// calling thread's own, so no other thread sees the change.
class TPointDecimalScope {
 public:
  TPointDecimalScope() : fSaved(ThreadGlobalVars().DecCarW) { ThreadGlobalVars().DecCarW = false; }
  ~TPointDecimalScope() { ThreadGlobalVars().DecCarW = fSaved; }
  TPointDecimalScope(const TPointDecimalScope&) = delete;
  TPointDecimalScope& operator=(const TPointDecimalScope&) = delete;

 private:
  bool fSaved;
};

std::string UncertaintyPart(const TPhysicalQuant& q, const std::string& uncertText) {
  std::string part;
  if (std::fabs(q.Value) > 0 && std::fabs(q.Uncert / q.Value) > 1e-6) {
    part.reserve(3 + uncertText.size());
    part.push_back(' ');
    part.append(kPlusMinus).append(uncertText);
  }
  return part;
}

std::string TextForm(const TPhysicalQuant& q, std::string_view unitName) {
  std::string s = GeneralFloatStr(q.Value);
  s += UncertaintyPart(q, GeneralFloatStr(q.Uncert));
  s += ' ';
  s += unitName;
  return s;
}

// Groups of units without a kind (vtUndef) that measure the same thing; a conversion stays inside its group.
int UndefKindGroup(tUnitIdent u) {
  switch (u) {
    case uig:
    case uikg:
    case uitons: return 1;  // mass
    case uiOhm:
    case uimOhm: return 2;  // resistance
    case uiOhmm:
    case uimOhmm:
    case uimOhmmm2_m: return 3;  // resistivity
    case uiOhm_m:
    case uimOhm_m: return 4;  // resistance per length
    default: return 100 + u;  // a unit of its own
  }
}

// Factor from the unit to a base common to its kind. The unit table gives hourly powers in MJ per hour and peak
// and apparent powers in W or kVA; conversions between them all go through W (1 kVA taken as 1 kW).
double ConversionFactor(tUnitIdent u) {
  switch (u) {
    case uiW:
    case uiWp: return 1;
    case uikW:
    case uikWac:
    case uikWp:
    case uikVA:
    case uikVAR: return 1000;
    case uiMW:
    case uiMWac:
    case uiMWp:
    case uiMVA:
    case uiMVAR: return 1000000;
    default: return TUnits::Multiplier(u);
  }
}

bool IsPowerKind(tUnitVarType k) { return k == tUnitVarType::vtPower || k == tUnitVarType::vtPowerPF; }

bool Convertible(tUnitIdent a, tUnitIdent b) {
  const tUnitVarType ka = TUnits::Kind(a), kb = TUnits::Kind(b);
  if (IsPowerKind(ka) && IsPowerKind(kb)) return true;
  if (ka != kb) return false;
  return ka != tUnitVarType::vtUndef || UndefKindGroup(a) == UndefKindGroup(b);
}

}  // namespace

// ---------------------------------------------------------------------------------------------------------------
// Numbers

std::string GeneralFloatStr(double x, int precision) {
  precision = std::clamp(precision, 1, 17);
  if (std::isnan(x)) return "NAN";
  if (std::isinf(x)) return x > 0 ? "INF" : "-INF";
  if (x == 0) return "0";
  char buf[40];
  // The significant digits in exponent form give the digits and the decimal exponent.
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::scientific, precision - 1);
  (void)ec;
  std::string_view sci(buf, static_cast<size_t>(end - buf));
  const size_t ePos = sci.find('e');
  int exponent = 0;
  std::from_chars(sci.data() + ePos + 1 + (sci[ePos + 1] == '+' ? 1 : 0), sci.data() + sci.size(), exponent);
  const bool negative = sci.front() == '-';
  std::string digits;
  for (char c : sci.substr(0, ePos))
    if (c >= '0' && c <= '9') digits.push_back(c);
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();

  std::string s = negative ? "-" : "";
  if (exponent >= -5 && exponent < precision) {
    // Fixed form.
    if (exponent < 0) {
      s += "0.";
      s.append(static_cast<size_t>(-exponent - 1), '0');
      s += digits;
    } else {
      const size_t intDigits = static_cast<size_t>(exponent) + 1;
      if (digits.size() <= intDigits) {
        s += digits;
        s.append(intDigits - digits.size(), '0');
      } else {
        s += digits.substr(0, intDigits);
        s += '.';
        s += digits.substr(intDigits);
      }
    }
  } else {
    s += digits.substr(0, 1);
    if (digits.size() > 1) {
      s += '.';
      s += digits.substr(1);
    }
    s += 'E';
    s += std::to_string(exponent);
  }
  return s;
}

bool TryReadFloat(std::string_view text, double& value) {
  if (text.empty()) return false;
  std::string_view t = text;
  if (t == "NAN" || t == "NaN") {
    value = std::nan("");
    return true;
  }
  bool negative = false;
  if (t.front() == '+' || t.front() == '-') {
    negative = t.front() == '-';
    t.remove_prefix(1);
  }
  if (t == "INF") {
    value = negative ? -HUGE_VAL : HUGE_VAL;
    return true;
  }
  if (t.empty() || t.front() == '+' || t.front() == '-') return false;
  double v = 0;
  auto [ptr, ec] = std::from_chars(t.data(), t.data() + t.size(), v, std::chars_format::general);
  if (ec != std::errc() || ptr != t.data() + t.size()) return false;
  value = negative ? -v : v;
  return true;
}

// ---------------------------------------------------------------------------------------------------------------
// TPhysicalQuant

std::string TPhysicalQuant::UnitString() const { return TUnits::UName(UnitId); }

std::string TPhysicalQuant::ToString() const { return TextForm(*this, TUnits::FixedName(UnitId)); }

std::string TPhysicalQuant::DisplayString() const { return TextForm(*this, UnitString()); }

std::string TPhysicalQuant::ToString(uint8_t aNCar, uint8_t NDec) const {
  TPointDecimalScope point;
  std::string s = ReStr(Value, aNCar, NDec);
  s += UncertaintyPart(*this, ReStr(Uncert, 0, 3));
  s += ' ';
  s += UnitString();
  return s;
}

tErrorRec TPhysicalQuant::FromString(std::string_view aString) {
  tErrorRec rec;
  // Blanks around the text (a typed value, a line not trimmed by its reader) are no empty words.
  while (!aString.empty() && aString.front() == ' ') aString.remove_prefix(1);
  while (!aString.empty() && aString.back() == ' ') aString.remove_suffix(1);
  std::vector<std::string_view> words;
  for (size_t start = 0;;) {
    const size_t p = aString.find(' ', start);
    words.push_back(aString.substr(start, p == std::string_view::npos ? std::string_view::npos : p - start));
    if (p == std::string_view::npos) break;
    start = p + 1;
  }

  std::string_view valueWord = words[0], uncertWord, unitWord, unitRest;
  if (words.size() == 2) {
    unitWord = words[1];
  } else if (words.size() >= 3) {
    uncertWord = words[1];
    unitWord = words[2];
    unitRest = aString.substr(static_cast<size_t>(words[2].data() - aString.data()));
  }

  double value = Value, uncert = Uncert;
  if (!valueWord.empty() && !TryReadFloat(valueWord, value)) {
    rec.SetError(efGEN_InvalidNumberFormat, {}, std::string(valueWord));
    return rec;
  }
  bool hasUncert = false;
  if (uncertWord.starts_with(kPlusMinus)) {
    uncertWord.remove_prefix(kPlusMinus.size());
    hasUncert = true;
  } else if (!uncertWord.empty() && uncertWord.front() == kPlusMinusLatin1) {
    uncertWord.remove_prefix(1);
    hasUncert = true;
  }
  if (hasUncert && !TryReadFloat(uncertWord, uncert)) {
    rec.SetError(efGEN_InvalidNumberFormat, {}, std::string(uncertWord));
    return rec;
  }
  // The longest reading first: a display name with blanks in it (some translations have one) takes the rest of
  // the text, after the uncertainty or, when the second word is none, after the value.
  tUnitIdent unit = uiNone;
  if (words.size() >= 3 && !hasUncert)
    unit = UnitFromQuantName(aString.substr(static_cast<size_t>(words[1].data() - aString.data())));
  if (unit == uiNone && unitRest != unitWord) unit = UnitFromQuantName(unitRest);
  if (unit == uiNone) unit = UnitFromQuantName(unitWord);

  Value = value;
  Uncert = uncert;
  if (unit != uiNone) UnitId = unit;
  return rec;
}

TPhysicalQuant TPhysicalQuant::ConvertTo(tUnitIdent aNewUnit) const {
  if (aNewUnit == uiNone || aNewUnit == UnitId) return *this;
  if (UnitId == uiNone) return TPhysicalQuant(Value, Uncert, aNewUnit);
  if (!Convertible(UnitId, aNewUnit)) return *this;
  const double fOld = ConversionFactor(UnitId), fNew = ConversionFactor(aNewUnit);
  // Absolute temperatures also shift their zero; the uncertainty is a difference and only scales.
  const double internal = Value * fOld + TUnits::UnitOffset(UnitId);
  return TPhysicalQuant((internal - TUnits::UnitOffset(aNewUnit)) / fNew, Uncert * fOld / fNew, aNewUnit);
}

bool SamePhysicalQuant(const TPhysicalQuant& a, const TPhysicalQuant& b) {
  return a.UnitId == b.UnitId && CompareRealsTol(a.Value, b.Value, 0, 1e-6) == 0;
}

bool EquivPhysicalQuant(const TPhysicalQuant& a, const TPhysicalQuant& b) {
  const TPhysicalQuant c = b.ConvertTo(a.UnitId);
  return a.UnitId == c.UnitId && CompareRealsTol(a.Value, c.Value, a.Uncert + c.Uncert, 1e-6) == 0;
}

// ---------------------------------------------------------------------------------------------------------------
// Lookups

const TUnitNames::TDictionary& TUnitNames::GetInstance() {
  // One dictionary per language and text table: a later change of language or a text table loaded after the
  // first use gets its own. Dictionaries are kept to the end, so a reference handed out stays valid.
  static std::mutex lock;
  static std::map<std::pair<int, const void*>, std::unique_ptr<TDictionary>> built;
  const std::pair<int, const void*> key{static_cast<int>(CurrentLanguage()), GlobalTexts.get()};
  std::lock_guard guard(lock);
  std::unique_ptr<TDictionary>& d = built[key];
  if (!d) {
    d = std::make_unique<TDictionary>();
    for (int i = uiNone; i <= uiLast; ++i) {
      const auto u = static_cast<tUnitIdent>(i);
      std::string name = TUnits::UName(u);
      if (!name.empty()) (*d)[std::move(name)] = u;
    }
  }
  return *d;
}

const TUnitTypes::TDictionary& TUnitTypes::GetInstance() {
  static const TDictionary d = [] {
    TDictionary r;
    for (int i = uiNone; i <= uiLast; ++i) {
      const auto u = static_cast<tUnitIdent>(i);
      if (!TUnits::FixedName(u).empty()) r[u] = TUnits::Kind(u);
    }
    return r;
  }();
  return d;
}

const TUnitMultipliers::TDictionary& TUnitMultipliers::GetInstance() {
  static const TDictionary d = [] {
    TDictionary r;
    for (int i = uiNone; i <= uiLast; ++i) {
      const auto u = static_cast<tUnitIdent>(i);
      if (!TUnits::FixedName(u).empty()) r[u] = TUnits::Multiplier(u);
    }
    return r;
  }();
  return d;
}

tUnitIdent UnitFromQuantName(std::string_view aName) {
  if (aName.empty()) return uiNone;
  // The fixed names first: they are the stored form. Two units share "mA"; the later one is the stored meaning,
  // as for display names.
  tUnitIdent u = uiNone;
  for (int i = uiNone; i < uiLast; ++i)
    if (TUnits::FixedName(static_cast<tUnitIdent>(i)) == aName) u = static_cast<tUnitIdent>(i);
  if (u != uiNone) return u;
  const TUnitNames::TDictionary& names = TUnitNames::GetInstance();
  if (auto it = names.find(std::string(aName)); it != names.end()) return it->second;
  return StrToUnitIdent(aName, uiNone);
}

void PhysQuantToEditTexts(const TPhysicalQuant& aQuant, std::string& aValueText, std::string& aUnitText) {
  aValueText = GeneralFloatStr(aQuant.Value, 4);
  aUnitText = aQuant.UnitString();
}

tErrorRec PhysQuantFromEditTexts(std::string_view aValueText, std::string_view aUnitText, TPhysicalQuant& aQuant) {
  tErrorRec rec;
  double v = 0;
  std::string_view t = aValueText;
  while (!t.empty() && t.front() == ' ') t.remove_prefix(1);
  while (!t.empty() && t.back() == ' ') t.remove_suffix(1);
  if (!TryReadFloat(t, v)) {
    rec.SetError(efGEN_InvalidNumberFormat, {}, std::string(aValueText));
    return rec;
  }
  const TUnitNames::TDictionary& names = TUnitNames::GetInstance();
  auto it = names.find(std::string(aUnitText));
  aQuant = TPhysicalQuant(v, it != names.end() ? it->second : uiNone);
  return rec;
}

// ---------------------------------------------------------------------------------------------------------------
// Tag element

TTagPhysicalQuant::TTagPhysicalQuant(std::string ATagName, TPhysicalQuant* bQuant, int32_t aNSPIndent)
    : TTagElem(std::move(ATagName), nullptr, aNSPIndent, 0), fPhysicalQuant(bQuant) {}

TTagPhysicalQuant::~TTagPhysicalQuant() { TTagPhysicalQuant::DestroyVar(); }

int TTagPhysicalQuant::WriteTag(TDOSStr& S) {
  if (fPhysicalQuant) Field = fPhysicalQuant->ToString();
  return TTagElem::WriteTag(S);
}

tErrorRec TTagPhysicalQuant::ReadTag(TDOSStr& S) {
  tErrorRec rec = TTagElem::ReadTag(S);
  if (rec.IsEmpty()) return SetVar();
  return rec;
}

tErrorRec TTagPhysicalQuant::SetVar() {
  tErrorRec rec;
  if (!fPhysicalQuant) return rec;
  TPhysicalQuant q;
  rec = q.FromString(Field);
  if (rec.NotEmpty()) {
    rec.EContext = TagName;
    q = TPhysicalQuant();
  }
  *fPhysicalQuant = q;
  return rec;
}

void TTagPhysicalQuant::CreateVar() {
  DestroyVar();
  fPhysicalQuant = new TPhysicalQuant();
  VarOwn = true;
}

void TTagPhysicalQuant::DestroyVar() {
  if (VarOwn) delete fPhysicalQuant;
  VarOwn = false;
  fPhysicalQuant = nullptr;
}

}  // namespace tarvik
