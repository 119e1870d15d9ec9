/*
 * Keeps the ranges of a scan, stores them in a tagged and a field-pair form, and expands them into
 * steps. The expansion counts the combinations first, then builds one sequence for each active
 * range, checks the sequence ends and finally combines the values. The limit and the reserved
 * space rest on the count, so GetTotNSteps and GetSequence must agree on how many values a range
 * yields. Both readers keep only definitions of parameters listed by ScannableParIdents. The steps
 * carry their results beside their parameter values, and both are looked up by identifier.
 */
#include "tools/scans/scan_parameters.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "util/tags/tag_elem.h"
#include "util/tags/tags_real.h"
#include "util/files/dos_str.h"
#include "util/text/number_format.h"
#include "util/text/number_parse.h"
#include "util/text/string_utils.h"

namespace tarvik {

namespace {

// A value with at most 4 decimals, its trailing zeros and decimal point dropped.
std::string ScanCompactValue(double v) {
  std::string s = ReStr(v, 0, 4);
  // Zeros are dropped only behind a decimal point, or 50 would turn into 5. So 12.5000 becomes
  // 12.5 and 30.0000 becomes 30.
  if (s.find('.') != std::string::npos) {
    while (!s.empty() && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
  }
  // A tiny negative such as -0.00001 can round to -0.0000, which the trimming leaves as -0.
  if (s == "-0") s = "0";
  return s;
}

// Four significant digits: the decimals by the magnitude.
std::string ScanSignificantValue(double v) {
  const double a = std::fabs(v);
  // The count of decimals stops at 4 below 1, so 0.5 is written as 0.5000, while 12.345 gets two
  // decimals and 1234.5 none.
  const uint8_t decimals = a < 1 ? 4 : a < 10 ? 3 : a < 100 ? 2 : a < 1000 ? 1 : 0;
  return ReStr(v, 0, decimals);
}

}  // namespace

const std::vector<tParIdent>& ScannableParIdents() {
  static const std::vector<tParIdent> list{piTilt, piAzimuth, piPitch, piGCR, piHeight, piTrackPlaneTilt};
  return list;
}

double TOptiScanStep::Parameter(tParIdent aParIdent) const {
  for (const auto& [id, v] : Parameters)
    if (id == aParIdent) return v;
  return std::numeric_limits<double>::quiet_NaN();
}

// Overwrites an existing entry instead of appending a second one: the lookup stops at the first
// match, so a later duplicate would never be read.
void TOptiScanStep::SetParameter(tParIdent aParIdent, double aValue) {
  for (auto& [id, v] : Parameters)
    if (id == aParIdent) {
      v = aValue;
      return;
    }
  Parameters.emplace_back(aParIdent, aValue);
}

bool TOptiScanStep::HasResult(TVarIdent aVar) const {
  return std::any_of(Results.begin(), Results.end(), [aVar](const auto& r) { return r.first == aVar; });
}

double TOptiScanStep::Result(TVarIdent aVar) const {
  for (const auto& [id, v] : Results)
    if (id == aVar) return v;
  return std::numeric_limits<double>::quiet_NaN();
}

void TOptiScanStep::SetResult(TVarIdent aVar, double aValue) {
  for (auto& [id, v] : Results)
    if (id == aVar) {
      v = aValue;
      return;
    }
  Results.emplace_back(aVar, aValue);
}

std::string TOptiScanStep::GetParameterValues(const std::vector<tParIdent>& aParList) const {
  std::string out;
  for (tParIdent p : aParList) {
    const double v = Parameter(p);
    if (!std::isnan(v)) out += ScanCompactValue(v);
    // The separator follows an absent value too, so later fields stay in their columns: a tilt of
    // 30 without an azimuth gives "30;;".
    out += ';';
  }
  return out;
}

std::string TOptiScanStep::GetResultValues(const std::vector<TVarSpec>& aVarList) const {
  std::string out;
  for (const TVarSpec& s : aVarList) {
    // An infinite or NaN result leaves its field empty, just like a missing one.
    if (HasResult(s.VarID) && std::isfinite(Result(s.VarID))) out += ScanSignificantValue(Result(s.VarID));
    out += ';';
  }
  return out;
}

std::vector<double> TParameterSet::GetSequence(double aMin, double aMax, int32_t aNStep, bool aUseList) {
  // One NaN, not an empty vector, keeps the parameter in the expansion as a factor of 1.
  // GetParameterList also reads the front and back of each sequence, which needs at least one
  // value.
  if (!aUseList || aNStep <= 0) return {std::numeric_limits<double>::quiet_NaN()};
  if (aNStep == 1) return {(aMin + aMax) / 2};
  std::vector<double> out(static_cast<size_t>(aNStep));
  // Each value is computed from aMin and not from its predecessor, so rounding does not add up
  // along the sequence: 0 to 50 in 6 values gives 0, 10, 20 and so on to 50. With aMin above aMax
  // the values descend.
  for (int32_t i = 1; i <= aNStep; ++i) out[static_cast<size_t>(i - 1)] = aMin + (aMax - aMin) / (aNStep - 1) * (i - 1);
  return out;
}

TParSpec& TParSpec::operator=(const TParSpec& aSource) {
  if (this == &aSource) return *this;
  // The copy constructor comes through here as well, so a new field must be copied here besides
  // being added to SetTagList and the field-pair form.
  TTaggedObject::CopyInst(aSource);
  Min = aSource.Min;
  Max = aSource.Max;
  NSteps = aSource.NSteps;
  Active = aSource.Active;
  return *this;
}

void TParSpec::SetTagList(int options) {
  TTaggedObject::SetTagList(options);
  const int32_t ind = TagList->NSPIndent;
  TagList->AddNew<TTagBool>("Active", &Active, ind);
  TagList->AddNew<TTagReal>("Min", &Min, ind, kTagOptWriteZero, 20);
  TagList->AddNew<TTagReal>("Max", &Max, ind, kTagOptWriteZero, 20);
  TagList->AddNew<TTagInteger>("NSteps", &NSteps, ind);
}

TParameterSet& TParameterSet::operator=(const TParameterSet& aSource) {
  if (this == &aSource) return *this;
  TTaggedObject::CopyInst(aSource);
  // Cleared first so that no definition absent from the source survives. Each range is then
  // cloned, because every set owns its own.
  fDefinitions.clear();
  for (const auto& [id, range] : aSource.fDefinitions)
    if (range) fDefinitions[id] = std::make_unique<TParSpec>(*range);
  AzimuthTurnScene = aSource.AzimuthTurnScene;
  SpacingGCR = aSource.SpacingGCR;
  return *this;
}

namespace {

std::string OldFormatBool(bool aValue) { return aValue ? "True" : "False"; }

bool OldFormatPairIs(const std::string& a, const std::string& b, std::string_view x, std::string_view y) {
  return SameTextAscii(a, x) && SameTextAscii(b, y);
}

constexpr int kOldFormatPairMax = 300;

}  // namespace

// Pairs with other names are passed over, and the opening "TParSpec" "Start" is one of them, so it
// needs no handling of its own. A field the block does not name keeps its present value.
void TParSpec::ReadOldFormat(TDOSStr& S) {
  std::string a, b;
  while (!S.EndFile() && S.IOError == 0) {
    S.ReadFieldPair(a, b, ';', kOldFormatPairMax);
    if (OldFormatPairIs(a, b, "TParSpec", "End")) break;
    if (SameTextAscii(a, "Active")) Active = SameTextAscii(b, "True");
    else if (SameTextAscii(a, "Min")) Min = ValR(b);
    else if (SameTextAscii(a, "Max")) Max = ValR(b);
    else if (SameTextAscii(a, "NSteps")) NSteps = static_cast<int32_t>(ValLongInt(b));
  }
}

void TParSpec::WriteOldFormat(TDOSStr& S, char aSeparator, const std::string& aIndent) const {
  const std::string in = aIndent + "  ";
  S.WriteFieldPair("TParSpec", "Start", aSeparator, aIndent);
  S.WriteFieldPair("Active", OldFormatBool(Active), aSeparator, in);
  S.WriteFieldPair("Min", ReStrCompact(Min, 6), aSeparator, in);
  S.WriteFieldPair("Max", ReStrCompact(Max, 6), aSeparator, in);
  S.WriteFieldPair("NSteps", std::to_string(NSteps), aSeparator, in);
  S.WriteFieldPair("TParSpec", "End", aSeparator, aIndent);
}

void TParameterSet::ReadOldFormat(TDOSStr& S) {
  std::string a, b;
  while (!S.EndFile() && S.IOError == 0) {
    S.ReadFieldPair(a, b, ';', kOldFormatPairMax);
    if (OldFormatPairIs(a, b, "TParameterSet", "End")) break;
    if (SameTextAscii(a, "SpacingGCR")) {
      SpacingGCR = SameTextAscii(b, "True");
    } else if (SameTextAscii(a, "AzimuthTurnScene")) {
      AzimuthTurnScene = SameTextAscii(b, "True");
    } else if (SameTextAscii(a, "ParameterDefinitions")) {
      TParSpec range;
      // The nested reader fills its own strings, so b still names the parameter afterwards. The
      // range is read before the identifier is judged, which leaves the stream past the block
      // whether or not the definition is kept.
      range.ReadOldFormat(S);
      // As in the tagged form, only the parameters a scan varies are kept.
      const tParIdent id = StrToParIdent(b);
      const auto& scannable = ScannableParIdents();
      if (std::find(scannable.begin(), scannable.end(), id) != scannable.end()) Definition(id) = range;
    }
  }
}

void TParameterSet::WriteOldFormat(TDOSStr& S, char aSeparator, const std::string& aIndent) const {
  const std::string in = aIndent + "  ";
  S.WriteFieldPair("TParameterSet", "Start", aSeparator, aIndent);
  S.WriteFieldPair("SpacingGCR", OldFormatBool(SpacingGCR), aSeparator, in);
  S.WriteFieldPair("AzimuthTurnScene", OldFormatBool(AzimuthTurnScene), aSeparator, in);
  for (const auto& [id, range] : fDefinitions) {
    if (!range || !range->Active) continue;
    S.WriteFieldPair("ParameterDefinitions", ParIdentToStr(id), aSeparator, in);
    range->WriteOldFormat(S, aSeparator, in);
  }
  S.WriteFieldPair("TParameterSet", "End", aSeparator, aIndent);
}

void TParameterSet::SetTagList(int options) {
  TTaggedObject::SetTagList(options);
  const int32_t ind = TagList->NSPIndent;
  TagList->AddNew<TTagEnumDict<tParIdent, TParSpec>>("ParameterDefinitions", &fDefinitions, ind);
  TagList->AddNew<TTagBool>("AzimuthTurnScene", &AzimuthTurnScene, ind);
  TagList->AddNew<TTagBool>("SpacingGCR", &SpacingGCR, ind);
}

tErrorRec TParameterSet::Read(TDOSStr& stream) {
  tErrorRec rec = TTaggedObject::Read(stream);
  const auto& scannable = ScannableParIdents();
  // Runs whatever rec reports, so a failed read is filtered too. Entries without a range are
  // dropped along with the parameters no scan varies.
  std::erase_if(fDefinitions, [&scannable](const auto& d) {
    return !d.second || std::find(scannable.begin(), scannable.end(), d.first) == scannable.end();
  });
  return rec;
}

// The range lives on the heap, so the reference stays valid while other definitions are added, but
// not once the set is assigned to or Read drops the entry.
TParSpec& TParameterSet::Definition(tParIdent aParIdent) {
  std::unique_ptr<TParSpec>& range = fDefinitions[aParIdent];
  if (!range) range = std::make_unique<TParSpec>();
  return *range;
}

const TParSpec* TParameterSet::FindDefinition(tParIdent aParIdent) const {
  const auto it = fDefinitions.find(aParIdent);
  return it != fDefinitions.end() ? it->second.get() : nullptr;
}

std::vector<std::pair<tParIdent, TParSpec>> TParameterSet::Definitions() const {
  std::vector<std::pair<tParIdent, TParSpec>> out;
  out.reserve(fDefinitions.size());
  for (const auto& [id, range] : fDefinitions)
    if (range) out.emplace_back(id, *range);
  return out;
}

// Active is left as it was, and a parameter without a case below keeps its range. The tilt's 0 to
// 50 in 6 values means steps of 10.
void TParameterSet::InitDefaults() {
  for (auto& [id, definition] : fDefinitions) {
    if (!definition) continue;
    TParSpec& range = *definition;
    switch (id) {
      case piTilt: range.Min = 0, range.Max = 50, range.NSteps = 6; break;
      case piAzimuth: range.Min = -90, range.Max = 90, range.NSteps = 5; break;
      case piPitch: range.Min = 5, range.Max = 15, range.NSteps = 6; break;
      case piGCR: range.Min = 5, range.Max = 95, range.NSteps = 6; break;
      case piHeight: range.Min = 0.5, range.Max = 5, range.NSteps = 10; break;
      default: break;
    }
  }
  AzimuthTurnScene = true;
  SpacingGCR = true;
}

uint64_t TParameterSet::GetTotNSteps() const {
  uint64_t n = 1;
  for (const auto& [id, range] : fDefinitions) {
    // A count below 2 yields a single value in GetSequence, so it does not change the product.
    if (!range || !range->Active || range->NSteps < 2) continue;
    const auto k = static_cast<uint64_t>(range->NSteps);
    // The test divides because the product itself would already have wrapped. k is at least 2
    // here, so the division is defined.
    if (n > std::numeric_limits<uint64_t>::max() / k) return std::numeric_limits<uint64_t>::max();
    n *= k;
  }
  return n;
}

tErrorRec TParameterSet::GetParameterList(std::vector<TOptiScanStep>& bSteps, uint64_t aMaxSteps) const {
  // Emptied before any check, so a refusal never leaves the steps of an earlier call behind.
  bSteps.clear();
  tErrorRec rec;
  const uint64_t total = GetTotNSteps();
  // Refused before any sequence is built: a single range of 2e9 values would already take 16 GB.
  if (total > aMaxSteps) {
    rec.SetError(efGEN_Error, {});
    rec.EMessage = "the scan has " + (total == std::numeric_limits<uint64_t>::max() ? std::string("too many")
                                                                                     : std::to_string(total)) +
                   " steps, more than the " + std::to_string(aMaxSteps) + " a scan may run";
    return rec;
  }
  std::vector<std::pair<tParIdent, std::vector<double>>> seqs;
  for (const auto& [id, range] : fDefinitions)
    if (range && range->Active) seqs.emplace_back(id, GetSequence(*range));
  // A sequence runs from its first value to its last: both inside the range hold every value inside.
  for (const auto& [id, values] : seqs) {
    const TParSimul par(id);
    for (const double v : {values.front(), values.back()}) {
      if (std::isnan(v)) continue;  // a parameter without steps: no value set
      // The longest finite text from %g, such as -1.79769e+308, has 13 characters, so 32 are
      // enough.
      char text[32];
      std::snprintf(text, sizeof text, "%g", v);
      // A warning refuses the scan just as an error does, and bSteps is still empty at this point.
      if (tErrorRec r = par.CheckRange(v, text); r.HasErrorOrWarning()) return r;
    }
  }
  bSteps.reserve(static_cast<size_t>(total));
  // An odometer over the sequences: the last parameter turns fastest.
  std::vector<size_t> at(seqs.size(), 0);
  while (true) {
    TOptiScanStep step;
    // A range without steps puts its NaN into the step; RunScanSteps skips such a value and leaves
    // the variant's own setting in place.
    for (size_t k = 0; k < seqs.size(); ++k) step.Parameters.emplace_back(seqs[k].first, seqs[k].second[at[k]]);
    bSteps.push_back(std::move(step));
    size_t k = seqs.size();
    // Advances the last index and carries to the left when it runs out. With 2 tilts and 3
    // azimuths the indices go 00, 01, 02, 10, 11, 12, and the carry out of the first one ends the
    // expansion after 6 steps.
    while (k > 0) {
      --k;
      if (++at[k] < seqs[k].second.size()) break;
      at[k] = 0;
      if (k == 0) return rec;
    }
    // Without sequences the carry loop never runs, so this return is what ends the outer loop
    // after its one empty step.
    if (seqs.empty()) return rec;
  }
}

}  // namespace tarvik
