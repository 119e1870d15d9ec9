/*
 * Holds the water demand and the pumping head of a system as one yearly, four seasonal or twelve
 * monthly values, and answers for a day, a month or a year from the set that the flow's or the
 * head's own modulation selects. Flow values are volumes per day whatever the modulation, so
 * monthly and yearly volumes come from multiplying by the days of each month. The object is
 * written as a tag list and read either from one or from a plain positional layout. SgnLat decides
 * which months make up a season, so it must be right before seasonal values are queried or spread.
 */
#include "project/needs/water_use.h"

#include <algorithm>
#include <numeric>

#include "project/needs/household.h"
#include "project/needs/needs_context.h"
#include "util/core/log.h"
#include "util/files/dos_str.h"
#include "util/tags/tag_list.h"
#include "util/tags/tags_enum.h"
#include "util/tags/tags_real.h"
#include "util/text/number_format.h"
#include "util/text/dates.h"
#include "util/text/number_parse.h"
#include "util/text/separated_fields.h"
#include "util/text/string_utils.h"

namespace tarvik {

TWaterUse::TWaterUse() { InitInst(); }

// Leaves SgnLat and NeedsContext as they are; without GlobalUnits the head unit falls back to
// uimeterW.
void TWaterUse::InitInst() {
  Modif = 0;
  FlowModul = HeadModul = umYearly;
  UnitVolPmp = uim3_day;
  UnitFlowR = uim3_h;
  UnitHead = GlobalUnits ? GlobalUnits->HeadUnitPref : uimeterW;
  FlowAn = HeadAn = 0;
  FlowSais.fill(0);
  FlowMois.fill(0);
  HeadSais.fill(0);
  HeadMois.fill(0);
}

double TWaterUse::Value(tUsesModul m, double an, const std::array<double, 4>& sais,
                        const std::array<double, 12>& mois, int month) const {
  switch (m) {
    case umYearly: return an;
    // Seasons are numbered from 1, hence the shift to a 0-based index.
    case umSeasonal: return sais[static_cast<size_t>(NeedsSeasonOfMonth(month, SgnLat) - 1)];
    // A month outside 1..12 has no value rather than raising a range error: errors are values in this program,
    // and the hourly load asks through here in the simulation's workers.
    case umMonthly: return month >= 1 && month <= 12 ? mois[static_cast<size_t>(month - 1)] : 0.0;
    // Read accepts modulation codes beyond these three; they give no water and no head.
    default: return 0;
  }
}

double TWaterUse::FlowValJour(const TDate& d) const { return Value(FlowModul, FlowAn, FlowSais, FlowMois, d.Month); }
double TWaterUse::HeadValJour(const TDate& d) const { return Value(HeadModul, HeadAn, HeadSais, HeadMois, d.Month); }
// A flow of 10 a day gives 310 for January.
double TWaterUse::FlowValMens(const TDate& d) const { return FlowValJour(d) * NeedsMonthDays(d.Month); }

double TWaterUse::FlowValAn() const {
  double s = 0;
  // Only the month of the date counts here: a constant 10 a day adds up to 3650.
  for (int m = 1; m <= 12; ++m) s += FlowValMens(MakeTDate(90, m, 1, 0, 0, 0));
  return s;
}

double TWaterUse::EnergyValAn() const {
  double s = 0;
  for (int m = 1; m <= 12; ++m) s += EnergyValMens(MakeTDate(90, m, 1, 0, 0, 0));
  return s;
}

// Looks only at the values in use, so larger ones left over from another modulation don't count.
double TWaterUse::FlowMaxJour() const {
  switch (FlowModul) {
    case umYearly: return FlowAn;
    case umSeasonal: return *std::max_element(FlowSais.begin(), FlowSais.end());
    case umMonthly: return *std::max_element(FlowMois.begin(), FlowMois.end());
    default: return 0;
  }
}

double TWaterUse::StaticHeadMax() const {
  switch (HeadModul) {
    case umYearly: return HeadAn;
    case umSeasonal: return *std::max_element(HeadSais.begin(), HeadSais.end());
    case umMonthly: return *std::max_element(HeadMois.begin(), HeadMois.end());
    default: return 0;
  }
}

double TWaterUse::HeadMoyAn() const {
  switch (HeadModul) {
    case umYearly: return HeadAn;
    // Seasons weigh the same, whereas months weigh by their days: 24 in January and 12 elsewhere
    // give (744 + 4008) / 365, about 13.02.
    case umSeasonal: return std::accumulate(HeadSais.begin(), HeadSais.end(), 0.0) / 4;
    case umMonthly: {
      double s = 0;
      for (int m = 1; m <= 12; ++m) s += HeadMois[static_cast<size_t>(m - 1)] * NeedsMonthDays(m);
      return s / 365;
    }
    default: return 0;
  }
}

// Derives the values the current modulation doesn't use from those it does. Yearly fills both
// arrays and seasonal fills the months and the mean; monthly updates only the mean and leaves the
// seasons alone.
void TWaterUse::SetValDefault() {
  if (FlowModul == umYearly) {
    FlowSais.fill(FlowAn);
    FlowMois.fill(FlowAn);
  } else if (FlowModul == umSeasonal) {
    for (int m = 1; m <= 12; ++m) FlowMois[static_cast<size_t>(m - 1)] = FlowSais[static_cast<size_t>(NeedsSeasonOfMonth(m, SgnLat) - 1)];
    // FlowValAn still follows the seasonal modulation here, so this mean is weighted by days,
    // while HeadAn below becomes the plain mean of the four seasons.
    FlowAn = FlowValAn() / 365;
  } else if (FlowModul == umMonthly) {
    FlowAn = FlowValAn() / 365;
  }
  if (HeadModul == umYearly) {
    HeadSais.fill(HeadAn);
    HeadMois.fill(HeadAn);
  } else if (HeadModul == umSeasonal) {
    for (int m = 1; m <= 12; ++m) HeadMois[static_cast<size_t>(m - 1)] = HeadSais[static_cast<size_t>(NeedsSeasonOfMonth(m, SgnLat) - 1)];
    HeadAn = HeadMoyAn();
  } else if (HeadModul == umMonthly) {
    HeadAn = HeadMoyAn();
  }
}

void TWaterUse::SetTagList(int aOptions) {
  TTaggedObject::SetTagList(aOptions);
  TTagList& list = *TagList;
  list.EndTag = "End of WaterUse";
  const int32_t ind = list.NSPIndent;
  const bool reading = (aOptions & 1) != 0;
  constexpr int32_t kReal = kTagRealCompact;
  list.AddNew<TTagEnum>("FlowModul", &FlowModul, ind, kTagOptEnumWriteFirst);
  list.AddNew<TTagEnum>("HeadModul", &HeadModul, ind, kTagOptEnumWriteFirst);
  list.AddNew<TTagEnum>("UnitVolPmp", &UnitVolPmp, ind);
  list.AddNew<TTagEnum>("UnitFlowR", &UnitFlowR, ind);
  list.AddNew<TTagEnum>("UnitHead", &UnitHead, ind);
  list.AddNew<TTagReal>("FlowYear", &FlowAn, ind, kReal, 3);
  // When reading, the modulation isn't known until its tag has been read, so the arrays are all
  // registered; when writing, only the one in use is.
  if (reading || FlowModul == umSeasonal) list.AddNew<TTagRealArray>("FlowSeason", FlowSais.data(), ind, kReal, 4, 3);
  if (reading || FlowModul == umMonthly) list.AddNew<TTagRealArray>("FlowMonth", FlowMois.data(), ind, kReal, 12, 3);
  list.AddNew<TTagReal>("HeadYear", &HeadAn, ind, kReal, 3);
  if (reading || HeadModul == umSeasonal) list.AddNew<TTagRealArray>("HeadSeason", HeadSais.data(), ind, kReal, 4, 3);
  if (reading || HeadModul == umMonthly) list.AddNew<TTagRealArray>("HeadMonth", HeadMois.data(), ind, kReal, 12, 3);
  if (NeedsContext != nullptr) NeedsContext->SetTagListPmpLayout(list);
}

int TWaterUse::Write(TDOSStr& S) {
  // Rebuilt at each write, because the arrays it lists depend on the current modulations.
  SetTagList(0);
  const int r = TagList->WriteTagList(S, 0);
  Modif = 4;
  return r;
}

tErrorRec TWaterUse::Read(TDOSStr& S) {
  tErrorRec rec;
  if (NSPIndent > 0) {
    const int sgn = SgnLat;
    // Tags absent from the stream then leave defaults instead of the previous object's values.
    InitInst();
    SgnLat = sgn;
    SetTagList(1);
    rec = TagList->ReadTagList(S);
    std::string seasons;
    for (double h : HeadSais) seasons += ReStr(h / 0.0981, 7, 1);
    WriteLogMsg("HeadModul =" + UsesModulStr(HeadModul) + "\r\nHeadAn = " + ReStr(HeadAn / 0.0981, 0, 1) +
                    "\r\nHeadSais = " + seasons,
                "TWaterUse", "Read", ltNorm);
    // A mean missing from the stream stays at 0 and is computed from the detailed values; a stored
    // one is kept. Twelve monthly flows of 10 give 3650 / 365 = 10.
    if (HeadAn < 1e-9 && (HeadModul == umSeasonal || HeadModul == umMonthly)) HeadAn = HeadMoyAn();
    if (FlowAn < 1e-9 && (FlowModul == umSeasonal || FlowModul == umMonthly)) FlowAn = FlowValAn() / 365;
    return rec;
  }
  // Positional layout: one line of four fields separated by semicolons, then the numbers in fixed
  // order. UnitFlowR isn't part of it and keeps its value.
  const std::string line = S.ReadLn(0);
  int pos = 0;
  // Clamping keeps the cast within 0..4: a stored 7 becomes 4.
  FlowModul = static_cast<tUsesModul>(std::clamp<int>(ValInt(TrimSpaces(ExtractField(line, pos, ';'))), 0, 4));
  HeadModul = static_cast<tUsesModul>(std::clamp<int>(ValInt(TrimSpaces(ExtractField(line, pos, ';'))), 0, 4));
  // Unit names are stored without their prefix, so "m3_day" is looked up as "uim3_day"; an unknown
  // name gives uiNone.
  UnitVolPmp = StrToUnitIdent("ui" + TrimSpaces(ExtractField(line, pos, ';')), uiNone);
  UnitHead = StrToUnitIdent("ui" + TrimSpaces(ExtractField(line, pos, ';')), uiNone);
  // The flow takes 1 + 4 + 12 numbers and the head as many. The two after them are read and
  // dropped to keep the stream in step.
  FlowAn = S.ReadReal();
  for (double& v : FlowSais) v = S.ReadReal();
  for (double& v : FlowMois) v = S.ReadReal();
  HeadAn = S.ReadReal();
  for (double& v : HeadSais) v = S.ReadReal();
  for (double& v : HeadMois) v = S.ReadReal();
  (void)S.ReadReal();
  (void)S.ReadReal();
  S.ReadCLN();
  return rec;
}

// A null source changes nothing; SgnLat, NeedsContext and Modif remain the target's own.
void TWaterUse::CopyInst(const TWaterUse* s) {
  if (s == nullptr) return;
  FlowModul = s->FlowModul, HeadModul = s->HeadModul;
  UnitVolPmp = s->UnitVolPmp, UnitFlowR = s->UnitFlowR, UnitHead = s->UnitHead;
  FlowAn = s->FlowAn, FlowSais = s->FlowSais, FlowMois = s->FlowMois;
  HeadAn = s->HeadAn, HeadSais = s->HeadSais, HeadMois = s->HeadMois;
}

// Returns 0 when equal, otherwise a mask of differences: bits 0 to 3 for modulations and units, 4
// to 6 for the flow, 8 to 10 for the head. A null object sets every bit.
uint32_t TWaterUse::IsEqual(const TWaterUse* o) const {
  if (o == nullptr) return 0xFFFFFFFFu;
  uint32_t r = 0;
  // Absolute tolerance in the stored units: 5 and 5.0005 count as equal.
  auto d = [](double a, double b) { return std::fabs(a - b) > 0.001; };
  auto dArr = [&](const auto& a, const auto& b) {
    for (size_t i = 0; i < a.size(); ++i)
      if (d(a[i], b[i])) return true;
    return false;
  };
  if (FlowModul != o->FlowModul) r |= 1u << 0;
  if (HeadModul != o->HeadModul) r |= 1u << 1;
  if (UnitVolPmp != o->UnitVolPmp) r |= 1u << 2;
  if (UnitHead != o->UnitHead) r |= 1u << 3;
  // Values are compared only under this object's modulation, so differences in an unused array go
  // unreported.
  if (FlowModul == umYearly && d(FlowAn, o->FlowAn)) r |= 1u << 4;
  if (FlowModul == umSeasonal && dArr(FlowSais, o->FlowSais)) r |= 1u << 5;
  if (FlowModul == umMonthly && dArr(FlowMois, o->FlowMois)) r |= 1u << 6;
  if (HeadModul == umYearly && d(HeadAn, o->HeadAn)) r |= 1u << 8;
  if (HeadModul == umSeasonal && dArr(HeadSais, o->HeadSais)) r |= 1u << 9;
  if (HeadModul == umMonthly && dArr(HeadMois, o->HeadMois)) r |= 1u << 10;
  return r;
}

}  // namespace tarvik
