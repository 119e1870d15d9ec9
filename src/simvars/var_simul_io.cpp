// The file forms of one simulation variable: its tags, the tagged text form with the hourly values coded in
// base 62 one day per line, the same text read through the tag tree, the legacy binary form of old files, and the
// comparison of two variables through their tags and hourly values.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <string>
#include <string_view>

#include "base/objects/obj_pv.h"
#include "simvars/var_context.h"
#include "simvars/var_simul.h"
#include "simvars/var_simul_list.h"
#include "util/core/error_list.h"
#include "util/core/log.h"
#include "util/core/ui_bridge.h"
#include "util/files/dos_str.h"
#include "util/files/read_limits.h"
#include "util/tags/tag_list.h"
#include "util/tags/tag_reader.h"
#include "util/tags/tags_date.h"
#include "util/tags/tags_enum.h"
#include "util/tags/tags_real.h"
#include "util/tags/tags_string.h"
#include "util/text/dates.h"
#include "util/text/number_format.h"
#include "util/text/numeric.h"
#include "util/text/string_utils.h"

namespace tarvik {

namespace {

// Largest magnitude of a three-digit base-62 code: 62^3 - 1. The writer chooses the multiplier so that every
// coded hourly value fits in it.
constexpr int kMaxCodedValue = 238327;

constexpr std::string_view kEndTag = "End of VarSimul";
constexpr std::string_view kEndOfData = "End of Data";

// Appends the sign ('+' or '-') and the base-62 digits of the magnitude, most significant first ("+0" for 0).
void AppendBase62(std::string& out, int32_t value) {
  static constexpr char kDigits[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
  out.push_back(value < 0 ? '-' : '+');
  uint32_t mag = value < 0 ? static_cast<uint32_t>(-static_cast<int64_t>(value)) : static_cast<uint32_t>(value);
  char buf[8];
  int n = 0;
  do {
    buf[n++] = kDigits[mag % 62];
    mag /= 62;
  } while (mag != 0);
  while (n > 0) out.push_back(buf[--n]);
}

// What each character is in a coded line: a digit's value, a sign, or a space (skipped); an unknown digit counts
// as 0. One look-up per character: a meteo year reads some two hundred thousand of them.
constexpr int8_t kCodeSign = -1, kCodeSpace = -2;
constexpr std::array<int8_t, 256> kCodeChars = [] {
  std::array<int8_t, 256> t{};
  for (int c = '0'; c <= '9'; ++c) t[static_cast<size_t>(c)] = static_cast<int8_t>(c - '0');
  for (int c = 'A'; c <= 'Z'; ++c) t[static_cast<size_t>(c)] = static_cast<int8_t>(c - 'A' + 10);
  for (int c = 'a'; c <= 'z'; ++c) t[static_cast<size_t>(c)] = static_cast<int8_t>(c - 'a' + 36);
  t['+'] = t['-'] = kCodeSign;
  t[' '] = kCodeSpace;
  return t;
}();

int8_t CodeChar(char c) { return kCodeChars[static_cast<unsigned char>(c)]; }

// Decodes the codes of a coded line: each code runs from a sign to the next sign. Calls put(index, integer) for
// at most maxCount codes and returns the number decoded.
template <class Put>
int DecodeBase62Codes(std::string_view text, int maxCount, Put put) {
  int count = 0;
  size_t i = 0;
  // Leading characters before the first sign are not part of any code.
  while (i < text.size() && CodeChar(text[i]) != kCodeSign) ++i;
  while (i < text.size() && count < maxCount) {
    const bool negative = text[i] == '-';
    ++i;
    int64_t mag = 0;
    for (int8_t d; i < text.size() && (d = CodeChar(text[i])) != kCodeSign; ++i)
      if (d != kCodeSpace) mag = std::min<int64_t>(mag * 62 + d, int64_t{1} << 40);
    if (mag > INT32_MAX) mag = 0;  // outside the 32-bit range: 0, as the shared decoder does
    put(count, negative ? -mag : mag);
    ++count;
  }
  return count;
}

// "Day_" + day and month, two digits each.
std::string DayTagName(const TDate& d) {
  std::string s = "Day_";
  s.push_back(static_cast<char>('0' + d.Day / 10));
  s.push_back(static_cast<char>('0' + d.Day % 10));
  s.push_back(static_cast<char>('0' + d.Month / 10));
  s.push_back(static_cast<char>('0' + d.Month % 10));
  return s;
}

// Whether name ends with the day's tag ("Day_" and the day and month, two digits each), ASCII letters in any case:
// the day lines of a year, compared in place. false leaves the general comparison to tell.
bool EndsWithDayTag(std::string_view name, const TDate& d) {
  if (name.size() < 8) return false;
  const char* t = name.data() + name.size() - 8;
  return (t[0] | 0x20) == 'd' && (t[1] | 0x20) == 'a' && (t[2] | 0x20) == 'y' && t[3] == '_' &&
         t[4] == '0' + d.Day / 10 && t[5] == '0' + d.Day % 10 && t[6] == '0' + d.Month / 10 &&
         t[7] == '0' + d.Month % 10;
}

std::string UpperTrim(std::string_view s) { return UpperCaseStr(std::string(TrimSpacesView(s))); }

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  const std::string t = UpperTrim(text);
  const std::string p = UpperTrim(prefix);
  return t.size() >= p.size() && t.compare(0, p.size(), p) == 0;
}

bool EndsWithNoCase(std::string_view text, std::string_view suffix) {
  // The day tags of every hourly variable are plain ASCII: compared in place, without the two upper-case copies
  // (the case mapping of ASCII is the ASCII one).
  const std::string_view tv = TrimSpacesView(text), sv = TrimSpacesView(suffix);
  const auto ascii = [](std::string_view x) {
    return std::all_of(x.begin(), x.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
  };
  if (ascii(tv) && ascii(sv)) {
    if (tv.size() < sv.size()) return false;
    const auto up = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; };
    const std::string_view end = tv.substr(tv.size() - sv.size());
    for (size_t i = 0; i < sv.size(); ++i)
      if (up(end[i]) != up(sv[i])) return false;
    return true;
  }
  const std::string t = UpperTrim(text);
  const std::string s = UpperTrim(suffix);
  return t.size() >= s.size() && t.compare(t.size() - s.size(), s.size(), s) == 0;
}

// The stored object that owns the variable (its own parent, or the owner of its list), for the read reports.
TObjPV* StoredParent(const TVarSimul& v) {
  if (auto* obj = dynamic_cast<TObjPV*>(v.Parent)) return obj;
  if (v.ParentList != nullptr && v.ParentList->Parent != nullptr) return v.ParentList->Parent->AsObjPV();
  return nullptr;
}

// The variable is one of a variant's stored results.
bool HoldsRunResults(const TVarSimulList* aList) {
  return aList != nullptr && (aList->ParentType == ptVCalcul || aList->ParentType == ptVCalculMes);
}

int WriteOldFormat(TVarSimul& v, TDOSStr& S) {
  int n = 0;
  std::string line =
      "vi" + VarIdentToStr(v.VarIdent) + ";" + VarAccStr(v.VarAcc) + ";" + VarStoreToStr(v.VarStore) + ";";
  for (TVarIdent a : {v.VarAssoc1, v.VarAssoc2, v.VarAssoc3, v.VarAssoc4}) line += VarIdentToStr(a) + ";";
  n += S.WriteLn(line, -1);
  if (!v.HoldsData()) return n;

  n += S.WriteInteger(v.NValMonth);
  for (int i = 0; i < 14; ++i) n += S.WriteReal(i < static_cast<int>(v.ValMonth.size()) ? v.ValMonth[i] : 0.0);
  n += S.WriteCLN();
  v.SetWordMode();
  if (v.VarAcc == vaHour || v.VarAcc == vaDay) {
    n += S.WriteInteger(v.NValDay);
    n += S.WriteReal(v.ValDMin);
    n += S.WriteReal(v.ValDMax);
    for (int i = 0; i < v.NValDay; ++i)
      n += S.WriteWord(i < static_cast<int>(v.ValDayWord.size()) ? v.ValDayWord[i] : uint16_t{0});
    n += S.WriteCLN();
  }
  if (v.VarAcc == vaHour) {
    n += S.WriteInteger(v.NValHor);
    n += S.WriteReal(v.ValHMin);
    n += S.WriteReal(v.ValHMax);
    for (int i = 0; i < v.NValHor; ++i)
      n += S.WriteWord(i < static_cast<int>(v.ValHorWord.size()) ? v.ValHorWord[i] : uint16_t{0});
    n += S.WriteCLN();
  }
  return n;
}

}  // namespace

// ---------------------------------------------------------------------------------------------------------------
// Tags

void TVarSimul::SetTagList(int aOptions) {
  TTaggedObject::SetTagList(aOptions);
  const bool reading = (aOptions & 1) != 0;
  const int32_t ind = TagList->NSPIndent;
  TagList->AddNew<TTagEnum>("Varident", &VarIdent, ind, 0);
  if (reading || Acronym != VarIdentToStr(VarIdent)) TagList->AddNew<TTagString>("Acronym", &Acronym, ind);
  TagList->AddNew<TTagEnum>("VarAcc", &VarAcc, ind, 0);
  TagList->AddNew<TTagEnum>("VarType", &VarType, ind, 0);
  TagList->AddNew<TTagEnum>("VarStore", &VarStore, ind, 0);
  TagList->AddNew<TTagEnum>("VarMode", &VarMode, ind, 0);
  TagList->AddNew<TTagEnum>("VarModeSS", &VarModeSs, ind, 0);
  TagList->AddNew<TTagEnum>("VarAssoc1", &VarAssoc1, ind, 0);
  TagList->AddNew<TTagEnum>("VarAssoc2", &VarAssoc2, ind, 0);
  TagList->AddNew<TTagEnum>("VarAssoc3", &VarAssoc3, ind, 0);
  TagList->AddNew<TTagEnum>("VarAssoc4", &VarAssoc4, ind, 0);
  TagList->AddNew<TTagDate>("DateBeg", &DateDebut, ind);
  TagList->AddNew<TTagDate>("DateEnd", &DateFin, ind);
  // A run's results keep their monthly and yearly values exactly, those of the hourly variables too: read back,
  // every figure derived from them (the loss diagram's shares at a rounding edge among them) is the run's, not one
  // summed again from the coded hours.
  const bool results = HoldsRunResults(ParentList);
  if (reading) {
    // Room for the 13 months and the year whatever the count the file holds.
    if (ValMonth.size() < 14) ValMonth.resize(14, 0.0);
    const int n = std::max<int>(NValMonth, 14);
    if (static_cast<int>(ValMonth.size()) < n) ValMonth.resize(static_cast<size_t>(n), 0.0);
    TagList->AddNew<TTagRealArray>("ValMonth", ValMonth.data(), ind, kTagOptWriteZero | kTagRealSignif, n, 2, 5);
  } else if (HoldsData() && NValMonth > 0 && (VarAcc == vaMonth || (results && VarAcc == vaHour))) {
    if (static_cast<int>(ValMonth.size()) < std::max<int>(NValMonth, 14))
      ValMonth.resize(static_cast<size_t>(std::max<int>(NValMonth, 14)), 0.0);
    TagList->AddNew<TTagRealArray>("ValMonth", ValMonth.data(), ind,
                                   kTagOptWriteZero | (results ? kTagRealExact : kTagRealSignif), NValMonth, 2, 5);
  }
  // The year of a variant's results: its presence tells a reader that the months and the year are the run's own.
  if (reading) {
    fReadYear = 0.0;
    TagList->AddNew<TTagReal>("ValYear", &fReadYear, ind, kTagOptWriteZero | kTagRealExact);
  } else if (results && HoldsData() && NValMonth > 0 && (VarAcc == vaMonth || VarAcc == vaHour)) {
    // Exact as the months: the year read back must be the run's, not a rounded figure of it.
    TagList->AddNew<TTagReal>("ValYear", &ValMonth[13], ind, kTagOptWriteZero | kTagRealExact);
  }
  if (reading || (HoldsData() && (VarAcc == vaHour || VarAcc == vaDay)))
    TagList->AddNew<TTagReal>("WRFactor", &WRFactor, ind, kTagRealSignif, 6, 7, 1.0);
  TagList->EndTag = std::string(kEndTag);
  if (reading)
    TagList->LastTagToRead = "WRFactor";
  else
    TagList->EndTag += "=vi" + VarIdentToStr(VarIdent);
}

// ---------------------------------------------------------------------------------------------------------------
// Coded-value multiplier

namespace {

// The multiplier the writer starts from for a kind of value, before halving it until the largest value fits in
// a code; 0 for the kinds whose multiplier follows their largest value.
double BaseRWMultiplier(tUnitVarType aType) {
  using enum tUnitVarType;
  switch (aType) {
    case vtPriceKWh: return 100000.0;
    case vtEnergy:
    case vtEnerPF: return 1000.0 / 3.6;
    case vtIrrad: return 10000.0 / 3.6;
    case vtTemper:
    case vtWindVel:
    case vtVoltage: return 100.0;
    case vtCurrent:
    case vtFlowR:
    case vtHead: return 1000.0;
    case vtAngle: return 10.0 / 0.01745329;
    case vtFactor: return 2000.0;
    default: return 0.0;
  }
}

// A variant's results are coded as finely as the codes allow: their multiplier is doubled past the starting one
// while the values fit, up to this bound.
constexpr double kMaxFilledMultiplier = 1e9;

}  // namespace

tErrorRec TVarSimul::StoredFactorRangeError() const {
  // The writer never goes above its starting multiplier (it only halves it), and a multiplier of 0 is the older
  // files' "values as coded". A negative one turns every value's sign, a larger one (1e9 for an irradiance)
  // brings every hour to nearly nothing: a year of 0 W/m2 simulated without a word.
  // A variant's results may hold a filled multiplier, above the starting one but never twice the fill's bound.
  tErrorRec rec;
  const bool results = HoldsRunResults(ParentList);
  const double base = results ? 0.0 : BaseRWMultiplier(VarType);
  const double shown = base > 0 ? base : results ? 2 * kMaxFilledMultiplier : std::numeric_limits<double>::max();
  const double max = base > 0 ? base * (1 + 1e-6) : shown;
  if (WRFactor >= 0 && WRFactor <= max) return rec;  // NaN fails both comparisons
  char value[40];
  std::snprintf(value, sizeof value, "%g", WRFactor);
  rec.SetError(efGEN_ValueOutOfRangeRead, {}, Acronym.empty() ? std::string("WRFactor") : "WRFactor (" + Acronym + ")",
               value, RangeText(0, shown));
  return rec;
}

double TVarSimul::GetRWMultiplier(int aMaxValue, bool aFill) const {
  if (ValHorSingle.empty()) return 0.0;
  const int n = std::min<int>(NValHor, static_cast<int>(ValHorSingle.size()));
  double vMax = 0.0, vMin = 0.0;
  for (int i = 0; i < n; ++i) {
    const double x = ValHorSingle[static_cast<size_t>(i)];
    if (i == 0 || x > vMax) vMax = x;
    if (i == 0 || x < vMin) vMin = x;
  }
  const double m = std::max(vMax, -vMin);
  double mult = BaseRWMultiplier(VarType);
  if (mult <= 0) mult = ValHMax > 1e-9 ? aMaxValue / ValHMax : 1.0;
  if (!std::isfinite(m)) return mult;
  while (mult * m > aMaxValue && mult > 0) mult /= 2.0;
  if (aFill && m > 0 && mult > 0) {
    while (2 * mult * m <= aMaxValue && mult < kMaxFilledMultiplier) mult *= 2.0;
    const double p = std::pow(10.0, std::floor(std::log10(mult)) - 3);
    mult = std::floor(mult / p) * p;
  }
  return mult;
}

// ---------------------------------------------------------------------------------------------------------------
// Writing

int TVarSimul::Write(TDOSStr& S) {
  if (NSPIndent <= 0) return WriteOldFormat(*this, S);

  const bool wasWord = fStoreMode == smWord;
  if (wasWord) SetSingleMode();  // the flags variable stays in words
  const bool hourly = HoldsData() && VarAcc == vaHour;
  // The flags variable keeps its bit sets in words: they are coded as they stand (multiplier 1), so that the
  // eliminations of measured data survive a save.
  const bool flagWords = hourly && ValHorSingle.empty() && !ValHorWord.empty() && VarType == tUnitVarType::vtFlags;
  // A variant's results are coded as finely as the codes allow: the economics' hourly sums of a reopened
  // variant are then those of its run to the cent (at the meteo files' step of 1 Wh they were not).
  const bool results = HoldsRunResults(ParentList);
  if (hourly && WRFactor == 0.0) WRFactor = flagWords ? 1.0 : GetRWMultiplier(kMaxCodedValue, results);

  SetTagList(0);
  int n = TagList->WriteTagList(S, kTagListNoEndTag);
  if (hourly) {
    const int nDays = NValDay;
    const bool fromSingles = !ValHorSingle.empty();
    if (fromSingles || flagWords) {
      const double mult = WRFactor == 0.0 ? 1.0 : WRFactor;
      const size_t nVal = fromSingles ? ValHorSingle.size() : ValHorWord.size();
      std::string line;
      line.reserve(static_cast<size_t>(NSPIndent) + 12 + 24 * 5);
      TDate d = DateDebut;
      for (int i = 0; i < nDays; ++i) {
        line.assign(static_cast<size_t>(NSPIndent + 2), ' ');
        line += DayTagName(d);
        line.push_back('=');
        for (int h = 0; h < 24; ++h) {
          const size_t k = static_cast<size_t>(24 * i + h);
          if (k >= nVal) break;
          const double x = fromSingles ? static_cast<double>(ValHorSingle[k]) : static_cast<double>(ValHorWord[k]);
          AppendBase62(line, Round32(x * mult));
        }
        n += S.WriteLn(line, -1);
        TDateAddDays(d, 1);
      }
    }
    n += S.WriteLn(std::string(static_cast<size_t>(std::max(NSPIndent, 0)), ' ') + std::string(kEndOfData), -1);
  } else if (HoldsData() && VarAcc == vaDay) {
    ShowWarning("A développer", "TVarSimul.Write");
  }
  n += TagList->WriteEndTag(S, 0);
  TagList.reset();
  if (wasWord) SetWordMode();
  return n;
}

// ---------------------------------------------------------------------------------------------------------------
// Reading

tErrorRec TVarSimul::Read(TDOSStr& S) {
  if (NSPIndent <= 0) return ReadOldFormat(S);
  return ReadTagText(S);
}

tErrorRec TVarSimul::ReadTagText(TDOSStr& S) {
  tErrorRec rec;
  SetTagList(1);
  tErrorRec tags = TagList->ReadTagList(S);
  if (tags.HasFatalError()) return tags;

  if (VarIdent == viNone) {
    rec.SetError(efIOE_InvalidVarident, {}, Acronym);
    return rec;
  }
  if (CompareTDate(DateFin, DateDebut, 4) < 0) {
    rec.SetError(efIOE_DatesError, {}, DateStr(DateFin, "dd/mm/yy"), DateStr(DateDebut, "dd/mm/yy"));
    return rec;
  }
  if (TrimSpacesView(Acronym).empty()) Acronym = VarIdentToStr(VarIdent);

  if (HoldsData()) {
    const tVarAcc acc = VarAcc;
    // The months (of an hourly variable) and the year a variant's results were stored with, kept over those summed
    // again from its hours or months.
    fStoredMonths.clear();
    fStoredYear.reset();
    if (const TTagElem* year = TagList->GetTagByName("ValYear");
        year != nullptr && year->NRead > 0 && HoldsRunResults(ParentList) && (acc == vaHour || acc == vaMonth)) {
      if (acc == vaHour && ValMonth.size() >= 13) fStoredMonths.assign(ValMonth.begin(), ValMonth.begin() + 13);
      fStoredYear = fReadYear;
    }
    // vaNone in place of vaMonth keeps the monthly values just read.
    rec = InitSimulData(smSingle, acc == vaMonth ? vaNone : acc);
    VarAcc = acc;
    if (rec.HasFatalError()) return rec;
    rec = tErrorRec{};

    if (VarAcc == vaHour) {
      if (tErrorRec range = StoredFactorRangeError(); range.HasFatalError()) return range;
      // Days absent: the end tag (or the end-of-data line) comes first. Files of older versions write the flags
      // variable that way; its values then keep their defaults.
      bool daysAbsent = TagList->EndTagFound;
      const double mult = WRFactor == 0.0 ? 1.0 : WRFactor;
      const bool intoWords = ValHorSingle.empty() && VarType == tUnitVarType::vtFlags;
      if (intoWords && static_cast<int>(ValHorWord.size()) < NValHor)
        ValHorWord.resize(static_cast<size_t>(NValHor), 0);
      std::string line;
      TDate d = DateDebut;
      for (int i = 0; i < NValDay && !daysAbsent; ++i) {
        line.clear();
        while (S.ReadLine(line, 0, kStripSpaces) && TrimSpacesView(line).empty()) {
        }
        const size_t eq = line.find('=');
        const std::string_view name = TrimSpacesView(std::string_view(line).substr(0, eq));
        if (!EndsWithDayTag(name, d) && !EndsWithNoCase(name, DayTagName(d))) {
          const std::string expected = DayTagName(d);
          if (i == 0 && (EndsWithNoCase(name, kEndOfData) || StartsWithNoCase(name, kEndTag))) {
            S.UnreadLine();
            daysAbsent = true;
            break;
          }
          rec.SetError(efIOE_UnexpectedTag, {}, expected, std::string(name));
          break;
        }
        const int nTarget = intoWords ? static_cast<int>(ValHorWord.size()) : static_cast<int>(ValHorSingle.size());
        if (24 * i + 24 > std::min<int>(NValHor, nTarget)) {
          rec.SetError(efGEN_Memory, {}, DayTagName(d), std::string(name));
          break;
        }
        const std::string_view codes =
            eq == std::string::npos ? std::string_view() : std::string_view(line).substr(eq + 1);
        const size_t base = static_cast<size_t>(24 * i);
        DecodeBase62Codes(codes, 24, [&](int k, int64_t code) {
          if (intoWords)
            ValHorWord[base + static_cast<size_t>(k)] =
                static_cast<uint16_t>(std::clamp<int64_t>(std::llround(code / mult), 0, 65535));
          else
            ValHorSingle[base + static_cast<size_t>(k)] = static_cast<float>(code / mult);
        });
        TDateAddDays(d, 1);
      }
    } else if (VarAcc == vaDay) {
      ShowWarning("VarIdent = " + VarIdentToStr(VarIdent) + "\r\nvaDay: A développer", "TVarSimul.Read");
    }
    if (ParentList == nullptr) {
      AccumAllData();
      if (UsessmWord) SetWordMode();
    }
    if (!TagList->EndTagFound) TagList->ReadUpToEndTag(S);
    if (rec.IsEmpty()) {
      TagList.reset();
      // A variant's stored results are written again with the factor they were coded with, so that a save
      // without a new run gives back the codes read; any other list finds its factor from its values again.
      const bool results = ParentList != nullptr &&
                           (ParentList->ParentType == ptVCalcul || ParentList->ParentType == ptVCalculMes);
      if (!results) WRFactor = 0.0;
    }
  } else if (!TagList->EndTagFound) {
    TagList->ReadUpToEndTag(S);
  }
  if (rec.IsEmpty() && tags.NotEmpty() && tags.ErrCode != ewIOF_NoTagIdentified) rec = tags;
  return rec;
}

void TVarSimul::RestoreStoredMonths() {
  if (!fStoredYear) return;
  if (ValMonth.size() < 14) ValMonth.resize(14, 0.0);
  std::copy(fStoredMonths.begin(), fStoredMonths.end(), ValMonth.begin());
  ValMonth[13] = *fStoredYear;
  fStoredMonths.clear();
  fStoredYear.reset();
}

tErrorRec TVarSimul::GetFromTagReader(const TTagReader& TagReader) {
  tErrorRec rec;
  SetTagList(1);
  rec = TagList->GetFromTagReader(TagReader);
  if (rec.HasFatalError()) return rec;
  rec = tErrorRec{};
  if (VarIdent == viNone) {
    rec.SetError(efIOE_InvalidVarident, {}, Acronym);
    return rec;
  }
  if (TrimSpacesView(Acronym).empty()) Acronym = VarIdentToStr(VarIdent);

  if (HoldsData()) {
    const tVarAcc acc = VarAcc;
    rec = InitSimulData(smSingle, acc == vaMonth ? vaNone : acc);
    VarAcc = acc;
    if (rec.HasFatalError()) return rec;
    rec = tErrorRec{};
    if (VarAcc == vaHour) {
      if (tErrorRec range = StoredFactorRangeError(); range.HasFatalError()) {
        WRFactor = 0.0;
        TagList.reset();
        return range;
      }
      const double mult = WRFactor == 0.0 ? 1.0 : WRFactor;
      const bool intoWords = ValHorSingle.empty() && VarType == tUnitVarType::vtFlags;
      if (intoWords && static_cast<int>(ValHorWord.size()) < NValHor)
        ValHorWord.resize(static_cast<size_t>(NValHor), 0);
      // A node without any day line holds no values (older files write the flags variable so).
      bool anyDay = false;
      for (const auto& child : TagReader)
        if (StartsWithNoCase(TrimSpacesView(child->TagName()), "Day_")) anyDay = true;
      TDate d = DateDebut;
      for (int i = 0; i < NValDay && anyDay; ++i) {
        const std::string expected = DayTagName(d);
        const TTagReader* day = TagReader.FindChild(expected);
        if (day == nullptr) {
          rec.SetError(efIOE_UnexpectedTag, {}, expected);
          break;
        }
        const int nTarget = intoWords ? static_cast<int>(ValHorWord.size()) : static_cast<int>(ValHorSingle.size());
        if (24 * i + 24 > std::min<int>(NValHor, nTarget)) {
          rec.SetError(efGEN_Memory, {}, expected, day->TagName());
          break;
        }
        const size_t base = static_cast<size_t>(24 * i);
        DecodeBase62Codes(day->TagValue(), 24, [&](int k, int64_t code) {
          if (intoWords)
            ValHorWord[base + static_cast<size_t>(k)] =
                static_cast<uint16_t>(std::clamp<int64_t>(std::llround(code / mult), 0, 65535));
          else
            ValHorSingle[base + static_cast<size_t>(k)] = static_cast<float>(code / mult);
        });
        TDateAddDays(d, 1);
      }
    } else if (VarAcc == vaDay) {
      ShowWarning("VarIdent = " + VarIdentToStr(VarIdent) + "\r\nvaDay: A développer", "TVarSimul.Read");
    } else if (VarAcc != vaMonth) {
      rec.SetError(efIOE_NoDataForSimulVar, {}, Acronym);
    }
  }
  Accum_SetWordMode();
  WRFactor = 0.0;
  TagList.reset();
  return rec;
}

// ---------------------------------------------------------------------------------------------------------------
// Legacy binary form

tErrorRec TVarSimul::ReadOldFormat(TDOSStr& S) {
  tErrorRec rec;
  SetVersion(TVersion(6, 5, 0, 0));
  if (ParentList != nullptr) SetVersion(ParentList->FileVersion);
  const TVersion ver = GetVersion();
  const int64_t startPos = S.Position();
  int stage = 0;
  std::string devMsg;
  int64_t keptPos = -1;
  std::string name;

  if (ver.IsOlderThan(TVersion(3, 4, 0))) {
    const int32_t oldStore = S.ReadInteger();
    fStoreMode = oldStore == 1 ? smSingle : (oldStore == 2 ? smWord : smNone);
    OldIndex = S.ReadInteger();
    NValHor = S.ReadInteger();
    NValDay = S.ReadInteger();
    DateDebut = S.ReadDate();
    ValHMin = S.ReadReal();
    ValHMax = S.ReadReal();
    ValDMin = S.ReadReal();
    ValDMax = S.ReadReal();
    S.ReadCLN();
    if (S.IOError != 0) stage = 1;
    if (stage == 0 && fStoreMode == smWord) {
      VarAcc = vaHour;
      const bool sane = NValHor >= 0 && NValHor <= 8784 && NValDay >= 0 && NValDay <= 366;
      if (sane) {
        ValHorWord.assign(static_cast<size_t>(NValHor), 0);
        for (auto& w : ValHorWord) w = S.ReadWord();
        S.ReadCLN();
        ValDayWord.assign(static_cast<size_t>(NValDay), 0);
        for (auto& w : ValDayWord) w = S.ReadWord();
        S.ReadCLN();
      } else {
        S.IOError = 9;
      }
      if (S.IOError != 0) stage = 1;
    }
    name = "OldIndex " + IntStr(OldIndex);
  } else {
    VarIdent = viLast;
    name = S.ReadField(';', 50);
    std::string lookup = name;
    if (SameStrOpt(lookup, "E_GridI", 7)) lookup = "E_Grid";
    if (ver.IsOlderThanOrEqualTo(TVersion(4, 5, 0)) && SameStrOpt(lookup, "EOutInv", 7)) lookup = "E_Grid";
    VarIdent = StrToVarIdent(TrimSpacesView(lookup));
    if (VarIdent == viNone) {
      WriteLogMsg("Read Varident = " + name + ": n'existe pas !", "TVarSimul", "Read", ltErr);
    } else {
      SetDefaultValues('*', kAllVarCategories);
    }
    const std::string acc = S.ReadField(';', 50);
    VarAcc = StrToVarAcc(TrimSpacesView(acc));
    const std::string store = S.ReadField(';', 50);
    VarStore = StrToVarStore(TrimSpacesView(store));
    TVarIdent* assoc[4] = {&VarAssoc1, &VarAssoc2, &VarAssoc3, &VarAssoc4};
    for (int k = 0; k < 4; ++k) {
      const std::string f = S.ReadField(';', 50);
      // The incidence factor keeps the associated variables of the table.
      if (VarIdent == viFIAMGl && k > 0) continue;
      *assoc[k] = StrToVarIdent(TrimSpacesView(f));
    }
    S.ReadLn();
    if (S.IOError != 0) stage = 2;
    InitSimulData(smWord, VarAcc);  // its record is not looked at: the counts come from the file

    if (stage == 0 && HoldsData()) {
      NValMonth = S.ReadInteger();
      if (ValMonth.size() < 14) ValMonth.resize(14, 0.0);
      if (ver.IsOlderThanOrEqualTo(TVersion(6, 1, 3))) {
        for (int i = 0; i < 13; ++i) ValMonth[static_cast<size_t>(i)] = S.ReadReal();
        ValMonth[13] = ValMonth[12];
        ValMonth[12] = 0.0;
      } else {
        for (int i = 0; i < 14; ++i) ValMonth[static_cast<size_t>(i)] = S.ReadReal();
      }
      S.ReadCLN();
      if (S.IOError != 0) stage = 3;

      auto readBlock = [&](int32_t& count, int limit, int replacement, const char* label, double& vMin, double& vMax,
                           std::vector<uint16_t>& words, int failStage) {
        int32_t n = S.ReadInteger();
        if (n != count) {
          devMsg += std::string(label) + " read = " + IntStr(n) + ", expected " + IntStr(count) + "\r\n";
          if (n > limit || n < 0) {
            n = replacement;
            keptPos = S.Position() - 8;
          }
        }
        count = n;
        words.assign(static_cast<size_t>(count), 0);
        vMin = S.ReadReal();
        vMax = S.ReadReal();
        for (auto& w : words) w = S.ReadWord();
        S.ReadCLN();
        if (S.IOError != 0) stage = failStage;
      };
      if (stage == 0 && (VarAcc == vaHour || VarAcc == vaDay))
        readBlock(NValDay, 366, 365, "NValDay", ValDMin, ValDMax, ValDayWord, 4);
      if (stage == 0 && VarAcc == vaHour) readBlock(NValHor, 8784, 8760, "NValHor", ValHMin, ValHMax, ValHorWord, 5);
      if (stage == 0) fStoreMode = smWord;
    }
  }

  if (!devMsg.empty()) {
    std::string msg = "Variable " + name + "\r\n" + devMsg;
    if (TObjPV* obj = StoredParent(*this)) {
      msg = obj->NomF + "\r\n" + msg;
      if (S.IOError != 0) {
        obj->PosErrObj = static_cast<int32_t>(keptPos >= 0 ? keptPos : S.Position());
        obj->BufErrObj = msg;
      }
    }
    const std::string text = "S.IOError = " + IntStr(S.IOError) + "\r\n" + msg;
    ShowWarning(text, "Erreur TVarSimul.Read");
    WriteLogMsg(text, "TVarSimul", "Read", ltErr);
  }
  // The stream reports every failure through IOError and throws none (the counts read are bounded before any
  // array is sized): the line below is the whole report of a record that could not be read.
  if (S.IOError != 0) {
    if (stage == 0) stage = 1;
    S.ErrorBuf += "Read variable " + name + " (" + VarAccStr(VarAcc) + "), Error no " + IntStr(stage) + " at PosInt " +
                  IntStr(static_cast<int32_t>(S.Position() - startPos - 2)) + "\r\n";
  }
  return rec;
}

// ---------------------------------------------------------------------------------------------------------------
// Comparison

void TVarSimul::IsEqualTL(TTaggedObject& aRef, TErrorList& bDifferences) {
  const int before = bDifferences.Count();
  TTaggedObject::IsEqualTL(aRef, bDifferences);
  auto* ref = dynamic_cast<TVarSimul*>(&aRef);
  if (ref == nullptr) {
    tErrorRec rec;
    rec.SetError(efTAG_TagWithWrongType, {}, "TVarSimul", std::string(ClassName()), std::string(aRef.ClassName()));
    bDifferences.Add(rec);
    return;
  }
  if (bDifferences.Count() != before) return;
  if (!HoldsData() || VarAcc != vaHour || ValHorSingle.empty()) return;
  if (ValHorSingle.size() == ref->ValHorSingle.size()) {
    int nDiff = 0;
    std::string lines;
    for (size_t i = 0; i < ValHorSingle.size(); ++i) {
      const double a = ValHorSingle[i], b = ref->ValHorSingle[i];
      if (CompareRealsTol(a, b, 0.0, 0.001) == 0) continue;
      if (++nDiff <= 3)
        lines += "\r\nValue " + IntStr(static_cast<int32_t>(i)) + ": expected " + ReStrCompact(a, 6) + " but found " +
                 ReStrCompact(b, 6);
    }
    if (nDiff > 3) lines += "\r\nand " + IntStr(nDiff - 3) + " more values";
    if (nDiff > 0) {
      tErrorRec rec;
      rec.SetError(eiTAG_TAGArraysDiffer, {}, "TVarSimul", "Differing Values" + lines);
      bDifferences.Add(rec);
    }
  } else {
    tErrorRec rec;
    rec.SetError(eiTAG_TagValuesDiffer, {}, "TVarSimul", "Length " + IntStr(static_cast<int32_t>(ValHorSingle.size())),
                 IntStr(static_cast<int32_t>(ref->ValHorSingle.size())));
    bDifferences.Add(rec);
  }
}

}  // namespace tarvik
