#include "project/needs/household.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>

#include "util/core/log.h"
#include "util/core/texts.h"
#include "util/core/ui_bridge.h"
#include "util/files/dos_str.h"
#include "util/files/read_limits.h"
#include "util/tags/tag_list.h"
#include "util/tags/tags_enum.h"
#include "util/tags/tags_int.h"
#include "util/tags/tags_real.h"
#include "util/tags/tags_string.h"
#include "util/text/dates.h"
#include "util/text/number_format.h"
#include "util/text/number_parse.h"
#include "util/text/string_utils.h"

namespace tarvik {

namespace {

constexpr int kMonthDays[13] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31, 365};
constexpr const char* kChannelKeys[kNAppChannels + 1] = {"",          "LampsLedOrFluo", "TV_PC_Mobile",
                                                         "DomesticAppliances", "FridgeDeepFreeze",
                                                         "DishClothWasher", "OtherUses", "OtherUses", "Reserve",
                                                         "StandbyConsumers", "Externe"};
// An appliance's power as stored (W): none is negative, and none of a household's draws a megawatt. A value
// outside (a damaged file, a typed 1e308) is refused by name: the day's energy and every sizing would carry it.
constexpr double kStoredAppPowerW[2] = {0, 1e6};

// The period names of the file: the value names of the season and month enumerations, without their prefixes.
std::string PeriodName(tSeason aSeason) { return SeasonStr(aSeason); }
std::string PeriodName(tMonth aMonth) { return MonthStr(aMonth); }

// "Name=Value" of a line, both trimmed; false for a line without "=".
bool SplitTagLine(const std::string& line, std::string& name, std::string& value) {
  const size_t eq = line.find('=');
  name = TrimSpaces(eq == std::string::npos ? line : line.substr(0, eq));
  value = eq == std::string::npos ? std::string() : TrimSpaces(line.substr(eq + 1));
  return eq != std::string::npos;
}

tUsesModul UsesModulFromName(std::string_view v) {
  for (int i = umNone; i <= umWeekly; ++i)
    if (SameTextAscii(v, UsesModulStr(static_cast<tUsesModul>(i)))) return static_cast<tUsesModul>(i);
  return umNone;
}

std::string Indent(int n) { return std::string(static_cast<size_t>(std::max(n, 0)), ' '); }

// A whole number written in a text, within [aMin, aMax]; nothing for any other text.
std::optional<int64_t> WholeInRange(std::string_view aText, int64_t aMin, int64_t aMax) {
  const std::string t = TrimSpaces(aText);
  if (!ValRFormat(t)) return std::nullopt;
  const double v = ValR(t);
  if (!(v >= static_cast<double>(aMin) && v <= static_cast<double>(aMax)) || v != std::floor(v)) return std::nullopt;
  return static_cast<int64_t>(v);
}

}  // namespace

int NeedsSeasonOfMonth(int aMonth, int aSgnLat) { return SeasonOfMonth(aMonth, aSgnLat >= 0 ? 1.0 : -1.0); }

int NeedsMonthDays(int aMonth) { return aMonth >= 1 && aMonth <= 13 ? kMonthDays[aMonth - 1] : 0; }

// ---- One typical day ----

THouseAppliances::THouseAppliances(THouseHoldUses* aParent) : Parent(aParent) {
  InitInst(1);
  NApp[kChannelExternal] = 0;
  NWorkingDays = 7;
}

THouseAppliances::~THouseAppliances() = default;

void THouseAppliances::fSetTagList(int aNoApp, int /*aOptions*/) {
  const int a = std::clamp(aNoApp, 1, kNAppChannels);
  const int32_t in = NSPIndent, in2 = NSPIndent + 2;
  // The end line stands at the header's indentation: the list's own is its fields'.
  TagList = std::make_unique<TTagList>(nullptr, in2);
  TTagList& list = *TagList;
  list.EndTag = "End HouseAppliance no " + std::to_string(a);
  list.AddNew<TTagSmallInt>("HouseAppliance, NoApp", &NoAppRW, in);
  list.AddNew<TTagSmallInt>("NApp", &NApp[static_cast<size_t>(a)], in2);
  list.AddNew<TTagString>("AppName", &AppName[static_cast<size_t>(a)], in2);
  list.AddNew<TTagSmallInt>("NValperHour", &NValPerHour[static_cast<size_t>(a)], in2);
  list.AddNew<TTagIntArray>("HoursDefined", &HoursDefined[static_cast<size_t>(a)][1], in2, 0,
                            std::clamp<int32_t>(NValPerHour[static_cast<size_t>(a)], 1, 4), 4);
  list.AddNew<TTagReal>("AppPower", &AppPower[static_cast<size_t>(a)], in2, kTagOptWriteZero, 1, 4);
}

// A channel outside 1..10 clears nothing, as it counts no hours below, rather than raising a range error: errors
// are values in this program, and the household's hourly load, which asks through these, runs in the simulation.
void THouseAppliances::ClearAppl(int n) {
  if (n < 1 || n > kNAppChannels) return;
  NApp[n] = 0;
  NValPerHour[n] = 2;
  HoursDefined[n].fill(0);
  AppPower[n] = 0;
}

void THouseAppliances::InitInst(int aOptions) {
  for (int i = 1; i <= kNAppChannels; ++i) {
    AppName[i] = T(kChannelKeys[i]);
    ClearAppl(i);
  }
  if ((aOptions & 1) != 0) {
    HoursDefined[4][1] = HoursDefined[4][2] = kAllHours;
    HoursDefined[5][1] = HoursDefined[5][2] = 0x30000;
    AppPower[9] = 1.0;
    NValPerHour[9] = 1;
    HoursDefined[9][1] = kAllHours;
  }
}

void THouseAppliances::SetHourDefault(int aNoCan, const double* aHours) {
  static constexpr double kDefaultHours[kNAppChannels + 1] = {0, 5, 3, 2, 24, 0, 12, 12, 24, 24, 0};
  for (int i = 1; i <= kNAppChannels; ++i) {
    if (aNoCan != 0 && i != aNoCan) continue;
    double v = aHours != nullptr ? aHours[i] : (i == 5 ? 2.0 * NApp[5] : kDefaultHours[i]);
    int a = 0;
    bool half = false;
    switch (i) {
      case 1: a = 19; break;
      case 2: a = 15, v *= 2, half = true; break;
      case 3: case 6: case 7: a = 10; break;
      case 5: a = 14; break;
      case 9: a = 0, half = true; break;
      default: a = 0;
    }
    // A day holds 24 hours (48 half-hours): an old file's figure beyond that, or no number, is clamped first.
    v = std::isfinite(v) ? std::clamp(v, 0.0, 48.0) : 0.0;
    const int c = static_cast<int>(std::nearbyint(v));  // halves to the even neighbour
    int e = a + c - 1;
    if (e > 23) a -= e - 23, e = 23;
    a = std::max(a, 0);
    HoursDefined[i][1] = HoursDefined[i][2] = 0;
    for (int h = a; h <= e; ++h) {
      HoursDefined[i][1] |= 1 << h;
      if (!half) HoursDefined[i][2] |= 1 << h;
    }
  }
}

// A query: the hourly needs of runs on several threads share the appliances, so an out-of-range count of values
// per hour is taken within its bounds here rather than corrected in place.
double THouseAppliances::NHeDayCan(int aNoCan, int aHBeg, int aHEnd) const {
  if (aNoCan < 1 || aNoCan > kNAppChannels) return 0;
  const int n = std::clamp<int>(NValPerHour[aNoCan], 1, 4);
  double s = 0;
  for (int k = 1; k <= n; ++k)
    for (int j = std::max(aHBeg, 0); j <= std::min(aHEnd, 23); ++j)
      if ((HoursDefined[aNoCan][k] >> j) & 1) s += 1.0 / n;
  return s;
}

double THouseAppliances::EnerDayCan(int aNoCan, int aHBeg, int aHEnd, double aNHour) const {
  if (aNoCan == kChannelStandBy) return NApp[9] > 0 ? (aHEnd - aHBeg + 1) * AppPower[9] : 0.0;
  if (aNoCan < 1 || aNoCan > kNAppChannels) return 0;
  if (aNHour < 1e-9) aNHour = NHeDayCan(aNoCan, aHBeg, aHEnd);
  return aNHour * NApp[aNoCan] * AppPower[aNoCan];
}

double THouseAppliances::EnerDayTot(int aHBeg, int aHEnd) const {
  double s = 0;
  for (int i = 1; i <= kNAppChannels; ++i) s += EnerDayCan(i, aHBeg, aHEnd);
  return s;
}

double THouseAppliances::EnerStandBy_WE_Day() { return NApp[9] == 2 ? AppPower[9] * NHeDayCan(9, 0, 23) : 0.0; }

double THouseAppliances::EnerDayAver() {
  return (EnerDayTot(0, 23) * NWorkingDays + EnerStandBy_WE_Day() * (7 - NWorkingDays)) / 7;
}

double THouseAppliances::PowerDayMax() {
  double m = 0;
  for (int h = 0; h < 24; ++h) m = std::max(m, EnerDayTot(h, h));
  return m;
}

int THouseAppliances::NAppDefined(int aOption) const {
  int n = 0;
  const bool withPower = (aOption & 2) != 0;
  for (int j = 1; j <= kNAppChannels; ++j) {
    if (j == kChannelStandBy && !withPower) continue;
    if (NApp[j] > 0 && (!withPower || AppPower[j] > 0)) ++n;
  }
  return n;
}

void THouseAppliances::SetValeurJour(double aEJourMJ) {
  InitInst(0);
  for (int i = 1; i <= 9; ++i) NApp[i] = 0, AppPower[i] = 0;
  NApp[10] = 1;
  AppPower[10] = aEJourMJ / 0.0864;
  HoursDefined[10][1] = HoursDefined[10][2] = kAllHours;
}

tErrorRec THouseAppliances::VerifAppliances(int /*aOptions*/) {
  tErrorRec rec;
  if (NAppDefined(0) == 0 || EnerDayTot(0, 23) < 0.001) rec.SetError(efUHA_NoApplianceDef);
  for (int n = 1; n <= 8 && rec.IsEmpty(); ++n) {
    if (NApp[n] <= 0) continue;
    if (AppPower[n] < 1e-9)
      rec.SetError(efUHA_AppPower_NotDef, {}, std::to_string(n));
    else if (NHeDayCan(n, 0, 23) < 1e-9)
      rec.SetError(efUHA_DistribHor_NotDef, {}, std::to_string(n));
  }
  for (int n = 1; n <= 8 && rec.IsEmpty(); ++n)
    if (NApp[n] > 0 && std::fabs(NHeDayCan(n, 0, 23) - NHeDay[n]) > 0.1)
      rec.SetError(ewUHA_DistribHor_Adjust, {}, std::to_string(n));
  if (rec.HasWarning()) rec.SetWarning();
  if (rec.HasFatalError()) rec.SetFatalError();
  if (Parent != nullptr) {
    Parent->SetWarning(rec.HasWarning());
    Parent->SetFatalError(rec.HasFatalError());
  }
  return rec;
}

void THouseAppliances::CopyInst(const THouseAppliances* s) {
  // Onto itself it would first clear what it then copies.
  if (s == nullptr || s == this) return;
  InitInst(0);
  AppName = s->AppName;
  NApp = s->NApp;
  NHeDay = s->NHeDay;
  NValPerHour = s->NValPerHour;
  HoursDefined = s->HoursDefined;
  AppPower = s->AppPower;
  NWorkingDays = s->NWorkingDays;
}

uint32_t THouseAppliances::IsEqual(const THouseAppliances* o) const {
  if (o == nullptr) return 0xFFFFFFFFu;
  uint32_t r = 0;
  if (NWorkingDays != o->NWorkingDays) r |= 1u;
  for (int i = 1; i <= kNAppChannels; ++i) {
    // A channel used by neither day makes no difference: the defaults of unused channels (hours, the 1 W
    // stand-by) are not part of what the user defined, and a file does not keep them.
    if (NApp[i] <= 0 && o->NApp[i] <= 0) continue;
    uint32_t b = 0;
    if (UpperCaseStr(TrimSpaces(AppName[i])) != UpperCaseStr(TrimSpaces(o->AppName[i]))) b |= 1u << 11;
    if (NApp[i] != o->NApp[i]) b |= 1u << 12;
    if (NValPerHour[i] != o->NValPerHour[i]) b |= 1u << 13;
    if (HoursDefined[i][1] != o->HoursDefined[i][1] || HoursDefined[i][2] != o->HoursDefined[i][2]) b |= 1u << 14;
    if (std::fabs(AppPower[i] - o->AppPower[i]) > 0.9) b |= 1u << 15;
    if (b != 0) r |= b | (1u << i);
  }
  return r;
}

int THouseAppliances::Write(TDOSStr& S, int aIndent) {
  int n = 0;
  NSPIndent = aIndent;
  for (int a = 1; a <= 9; ++a) {
    if (NApp[a] <= 0) continue;
    // The mask count as the day is counted (1..4): a count outside would write no mask or read back otherwise.
    const int16_t nv = NValPerHour[a];
    NValPerHour[a] = static_cast<int16_t>(std::clamp<int>(nv, 1, 4));
    NoAppRW = static_cast<int16_t>(a);
    fSetTagList(a, 0);
    n += TagList->WriteTagList(S, 0);
    NValPerHour[a] = nv;
  }
  TagList.reset();
  if (n > 0) {
    n += S.WriteLn(Indent(aIndent) + "NJourW_E=" + std::to_string(NWorkingDays));
    n += S.WriteLn(Indent(aIndent - 2) + "End Appliances");
  }
  return n;
}

// The blocks are read line by line rather than through the channel's tag list: each value is checked against the
// range its channel allows (the stand-by mode 0..2, a mask of 24 hours, a power a file can hold) and a value
// outside is reported with its text, where the list's elements would read it as 0 and go on.
tErrorRec THouseAppliances::Read(TDOSStr& S) {
  tErrorRec rec;
  InitInst(0);
  NWorkingDays = 7;
  int channel = 0;
  std::string line, name, value;
  while (S.ReadLine(line)) {
    SplitTagLine(line, name, value);
    if (name == "End Appliances") break;
    if (name == "HouseAppliance, NoApp") {
      channel = ValInt(value);
      if (channel < 1 || channel > kNAppChannels) channel = 0;
    } else if (name.rfind("End HouseAppliance", 0) == 0) {
      channel = 0;
    } else if (name == "NJourW_E") {
      // Days of use in a week: a count outside was brought into the week without a word.
      if (const auto n = WholeInRange(value, 1, 7))
        NWorkingDays = static_cast<int16_t>(*n);
      else if (rec.IsEmpty())
        rec.SetError(efGEN_ValueOutOfRangeRead, {}, "NJourW_E", QuoteInput(value, 40), RangeText(1, 7));
    } else if (channel > 0) {
      if (name == "NApp") {
        // A count as its type holds it; the stand-by channel is a mode (0 none, 1 working days, 2 every day).
        // A billion appliances were read as none, and the day's energy came out below the demo's without them.
        const double maxApp = channel == kChannelStandBy ? 2 : 32767;
        const std::string t = TrimSpaces(value);
        const double n = ValRFormat(t) ? ValR(t) : std::nan("");
        if (n >= 0 && n <= maxApp && n == std::floor(n))
          NApp[channel] = static_cast<int16_t>(n);
        else if (rec.IsEmpty())
          rec.SetError(efGEN_ValueOutOfRangeRead, {}, "NApp", QuoteInput(t, 40), RangeText(0, maxApp));
      } else if (name == "AppName") AppName[channel] = value;
      else if (name == "NValperHour") {
        // The rings of the hour dial, one mask each.
        if (const auto n = WholeInRange(value, 1, 4))
          NValPerHour[channel] = static_cast<int16_t>(*n);
        else if (rec.IsEmpty())
          rec.SetError(efGEN_ValueOutOfRangeRead, {}, "NValperHour", QuoteInput(value, 40), RangeText(1, 4));
      }
      else if (name == "AppPower") {
        const double p = ValRFormat(value) ? ValR(value) : std::nan("");
        // The block is read to its end all the same, so that the lines after it are read where they stand.
        if (p >= kStoredAppPowerW[0] && p <= kStoredAppPowerW[1])
          AppPower[channel] = p;
        else if (rec.IsEmpty())
          rec.SetError(efGEN_ValueOutOfRangeRead, {}, "AppPower", QuoteInput(TrimSpaces(value), 40),
                       RangeText(kStoredAppPowerW[0], kStoredAppPowerW[1]));
      }
      else if (name == "HoursDefined") {
        int k = 1;
        size_t p = 0;
        while (k <= 4 && p < value.size()) {
          const size_t c = value.find(',', p);
          const std::string tok = TrimSpaces(value.substr(p, c == std::string::npos ? std::string::npos : c - p));
          // A mask holds the 24 hours of a day; a text that is no such mask (taken as no hours, or -1 as every
          // hour) changed the day's energy without a word.
          if (!tok.empty()) {
            if (const auto m = WholeInRange(tok, 0, kAllHours))
              HoursDefined[channel][k] = static_cast<int32_t>(*m);
            else if (rec.IsEmpty())
              rec.SetError(efGEN_ValueOutOfRangeRead, {}, "HoursDefined", QuoteInput(tok, 40), RangeText(0, kAllHours));
            ++k;
          }
          if (c == std::string::npos) break;
          p = c + 1;
        }
      }
    }
  }
  // The external channel is the converted form of other load kinds; it is never kept in a file.
  NApp[kChannelExternal] = 0;
  return rec;
}

tErrorRec THouseAppliances::ReadLegacy(TDOSStr& S) {
  InitInst(1);
  std::array<double, kNAppChannels + 1> e{};
  for (int i = 1; i <= 8; ++i) NApp[i] = S.ReadInt();
  for (int i = 1; i <= 8; ++i) NHeDay[i] = S.ReadReal();
  for (int i = 1; i <= 8; ++i) AppPower[i] = S.ReadReal();
  for (int i = 1; i <= 8; ++i) e[i] = S.ReadReal();
  NWorkingDays = S.ReadInt();
  S.ReadCLN();
  AppPower[4] = e[4] / 24;
  e[4] *= NApp[4];
  NHeDay[4] = 24;
  NHeDay[5] = 2.0 * NApp[5];
  AppPower[5] = NHeDay[5] > 0 ? e[5] / NHeDay[5] : 0.0;
  NApp[9] = NApp[7], AppPower[9] = AppPower[7], e[9] = e[7];
  NApp[7] = 0, AppPower[7] = 0, e[7] = 0;
  NHeDay[9] = 24, NHeDay[7] = 0;
  for (int i = 1; i <= kNAppChannels; ++i) {
    if (AppPower[i] < 1e-9) NApp[i] = 0;
    if (NApp[i] == 0) NHeDay[i] = AppPower[i] = e[i] = 0;
  }
  SetHourDefault(0, NHeDay.data());
  // The old file kept each channel's daily energy: a channel whose energy the converted hours and powers do not
  // give back is reported with the whole conversion, channel by channel.
  std::string report = "Error in Read old DomesticUse\r\n";
  bool differs = false;
  for (int i = 1; i <= kNAppChannels; ++i) {
    const double computed = EnerDayCan(i, 0, 23, 0);
    char masks[48];
    std::snprintf(masks, sizeof masks, "%08X, HoursDefined2=%08X", static_cast<unsigned>(HoursDefined[i][1]),
                  static_cast<unsigned>(HoursDefined[i][2]));
    report += "NoApp=" + std::to_string(i) + ", NApp=" + std::to_string(NApp[i]) + ", AppPower=" +
              ReStr(AppPower[i], 0, 3) + ", NHeJour=" + ReStr(NHeDay[i], 0, 3) + ", EnerJour=" + ReStr(e[i], 0, 3) +
              "\r\n, HoursDefined1=" + masks + ", EnerDayTot=" + ReStr(computed, 0, 3) + "\r\n";
    if (NApp[i] > 0 && std::fabs(e[i] - computed) > 10) {
      report += "Error: EnerJour[NoCan] = " + ReStr(e[i], 0, 3) + " <>EnerDayTot[NoCan] = " + ReStr(computed, 0, 3) +
                "\r\n";
      differs = true;
    }
  }
  if (differs) ShowWarning(report, "THouseAppliances.Read");
  NApp[kChannelExternal] = 0;
  tErrorRec rec;
  return rec;
}

std::string THouseAppliances::DisplayStr(int aOptions) {
  std::string s = "HouseAppliances: EnerDayTot = " + ReStr(EnerDayTot(0, 23) / 1000, 0, 3) + " kWh\r\n";
  for (int i = 1; i <= kNAppChannels; ++i) {
    if (aOptions != 0 && ((aOptions >> i) & 1) == 0) continue;
    char masks[64];
    std::snprintf(masks, sizeof masks, "%08X  %08X  %08X  %08X  ", HoursDefined[i][1], HoursDefined[i][2],
                  HoursDefined[i][3], HoursDefined[i][4]);
    s += "NoApp=" + std::to_string(i) + ", NApp=" + std::to_string(NApp[i]) + ", \r\nAppName = " + AppName[i] +
         ", AppPower = " + ReStr(AppPower[i], 0, 0) + "W, NVH =" + std::to_string(NValPerHour[i]) +
         ",  HoursDefined = " + masks + "\r\n";
  }
  return s;
}

// ---- The household over the year ----

THouseHoldUses::THouseHoldUses() {
  NSPIndent = 0;
  SetModifBit(8);  // a household made here, not yet read nor saved
  for (int i = 1; i <= 12; ++i) HouseAppls[static_cast<size_t>(i)] = std::make_unique<THouseAppliances>(this);
}

int THouseHoldUses::NHouseAppls() const {
  switch (UsesModul) {
    case umYearly: return 1;
    case umSeasonal: return 4;
    case umMonthly: return 12;
    case umWeekly: return 2;
    default: return 0;
  }
}

int THouseHoldUses::PeriodOf(const TDate& d) const {
  switch (UsesModul) {
    case umYearly: return 1;
    case umSeasonal: return NeedsSeasonOfMonth(d.Month, SgnLat);
    case umMonthly: return d.Month >= 1 && d.Month <= 12 ? d.Month : 0;
    case umWeekly:
      // Two periods, working days and week-end days, the split given by the first period's working days.
      return TDateDayOfWeek(d) > HouseAppls[1]->NWorkingDays ? 2 : 1;
    default: return 0;
  }
}

bool THouseHoldUses::isWeekEnd(const TDate& d) {
  const int p = PeriodOf(d);
  if (p == 0 || UsesModul == umWeekly) return false;
  return TDateDayOfWeek(d) > HouseAppls[static_cast<size_t>(p)]->NWorkingDays;
}

double THouseHoldUses::ValeurH(const TDate& d, bool aForceLoad) {
  const int p = PeriodOf(d);
  if (p == 0) return 0;
  THouseAppliances& a = *HouseAppls[static_cast<size_t>(p)];
  if (aForceLoad || !isWeekEnd(d)) return a.EnerDayTot(d.Hour, d.Hour) * 0.0036;
  return a.EnerStandBy_WE_Day() / 24 * 0.0036;
}

double THouseHoldUses::ValeurJ(const TDate& d, bool aForceLoad) {
  const int p = PeriodOf(d);
  if (p == 0) return 0;
  THouseAppliances& a = *HouseAppls[static_cast<size_t>(p)];
  if (aForceLoad || !isWeekEnd(d)) return a.EnerDayTotMJ(0, 23);
  return a.EnerStandBy_WE_Day() * 0.0036;
}

double THouseHoldUses::StandbyDayValue(const TDate& d) {
  const int p = PeriodOf(d);
  return p == 0 ? 0.0 : HouseAppls[static_cast<size_t>(p)]->EnerStandBy_WE_Day() * 0.0036;
}

double THouseHoldUses::ValeurM(const TDate& aDate) {
  TDate d = aDate;
  double s = 0;
  for (int day = 1; day <= NeedsMonthDays(aDate.Month); ++day) {
    d.Day = static_cast<uint8_t>(day);
    s += ValeurJ(d, false);
  }
  return s;
}

double THouseHoldUses::ValeurAn(bool aExacte) {
  double s = 0;
  if (aExacte) {
    for (int m = 1; m <= 12; ++m) s += ValeurM(MakeTDate(80, m, 1, 0, 0, 0));
    return s;
  }
  const int n = NHouseAppls();
  for (int i = 1; i <= n; ++i) s += HouseAppls[static_cast<size_t>(i)]->EnerDayAver() * 1.314 / n;
  return s;
}

double THouseHoldUses::LoadBetween(TDate d1, const TDate& d2, bool aForceLoad) {
  auto nextHour = [](TDate& d) {
    if (++d.Hour < 24) return;
    d.Hour = 0;
    if (++d.Day <= NeedsMonthDays(d.Month)) return;
    d.Day = 1;
    if (++d.Month <= 12) return;
    d.Month = 1;
    ++d.Year;
  };
  double e = 0;
  if (d1.Minute > 0) {
    e = ValeurH(d1, aForceLoad) * (60 - d1.Minute) / 60.0;
    nextHour(d1);
    d1.Minute = 0;
  }
  while (CompareTDate(d1, d2, 5) < 0) {
    e += ValeurH(d1, aForceLoad);
    nextHour(d1);
  }
  if (d2.Minute > 0) e -= ValeurH(d2, aForceLoad) * (60 - d2.Minute) / 60.0;
  return e;
}

void THouseHoldUses::ChangeModul(tUsesModul aNew) {
  const tUsesModul old = UsesModul;
  UsesModul = aNew;
  auto set = [this](int i) { return HouseAppls[static_cast<size_t>(i)].get(); };
  if (old == umSeasonal && aNew == umMonthly) {
    std::array<THouseAppliances, 5> seasons;
    for (int s = 1; s <= 4; ++s) seasons[static_cast<size_t>(s)].CopyInst(set(s));
    for (int m = 1; m <= 12; ++m) set(m)->CopyInst(&seasons[static_cast<size_t>(NeedsSeasonOfMonth(m, SgnLat))]);
  } else if (old == umMonthly && aNew == umSeasonal) {
    // The first month of each season: summer, autumn, winter, spring.
    const std::array<int, 4> firstNorth{6, 9, 12, 3}, firstSouth{12, 3, 6, 9};
    std::array<THouseAppliances, 5> firsts;
    for (int s = 1; s <= 4; ++s)
      firsts[static_cast<size_t>(s)].CopyInst(set((SgnLat >= 0 ? firstNorth : firstSouth)[static_cast<size_t>(s - 1)]));
    for (int s = 1; s <= 4; ++s) set(s)->CopyInst(&firsts[static_cast<size_t>(s)]);
  }
}

void THouseHoldUses::ClearExtAppliances() {
  for (int i = 1; i <= 12; ++i) HouseAppls[static_cast<size_t>(i)]->ClearAppl(kChannelExternal);
}

tErrorRec THouseHoldUses::VerifHouseHoldUses(int aOptions, TErrorCode aErrCodeBeg) {
  tErrorRec rec;
  const tErrOptions opt = tErrOptions::FromBits(static_cast<uint32_t>(aOptions));
  const int n = NHouseAppls();
  auto runs = [&](TErrorCode c) { return rec.IsEmpty() && aErrCodeBeg < c; };
  auto energy = [&](int i) { return HouseAppls[static_cast<size_t>(i)]->EnerDayTot(0, 23); };
  if ((aOptions & 4096) != 0) {
    if (runs(ewUHH_InsufficientMonths) && UsesModul == umMonthly) {
      int k = 0;
      for (int i = 1; i <= 12; ++i) k += energy(i) > 1e-9 ? 1 : 0;
      if (k < 6) rec.SetError(ewUHH_InsufficientMonths, opt, std::to_string(k) + " " + T("Months"));
    }
  } else {
    if (runs(efUHH_PeriodNotDefined) && UsesModul == umNone) rec.SetError(efUHH_PeriodNotDefined, opt);
    if (runs(efUHH_ApplNotDefined))
      for (int i = 1; i <= n; ++i)
        if (!HouseAppls[static_cast<size_t>(i)]) {
          rec.SetError(efUHH_ApplNotDefined, opt, std::to_string(i));
          break;
        }
    if (runs(efUHH_NoApplianceDef)) {
      bool any = false;
      for (int i = 1; i <= n; ++i) any = any || energy(i) > 1e-9;
      const char* what = UsesModul == umSeasonal ? "season" : UsesModul == umMonthly ? "month" : UsesModul == umWeekly ? "day" : "";
      if (!any && n > 0) rec.SetError(efUHH_NoApplianceDef, opt, {}, what);
    }
    if (runs(ewUHH_PeriodsNotDef)) {
      std::string list;
      for (int i = 1; i <= n; ++i) {
        if (energy(i) >= 1e-9) continue;
        std::string nm = UsesModul == umSeasonal ? PeriodName(static_cast<tSeason>(i))
                         : UsesModul == umMonthly ? MonthName(i, 4, true)
                         : UsesModul == umWeekly  ? T(i == 1 ? "WorkingDays" : "WeekEnds")
                                                  : std::string("Year");
        if (UsesModul == umWeekly) list = nm;
        else list += (list.empty() ? "" : ", ") + nm;
      }
      if (!list.empty()) rec.SetError(ewUHH_PeriodsNotDef, opt, list);
    }
  }
  if (rec.HasWarning()) rec.SetWarning();
  if (rec.HasFatalError()) rec.SetFatalError();
  return rec;
}

void THouseHoldUses::CopyInst(const THouseHoldUses* s) {
  if (s == nullptr) return;
  UsesModul = s->UsesModul;
  SgnLat = s->SgnLat;
  for (int i = 1; i <= 12; ++i) HouseAppls[static_cast<size_t>(i)]->CopyInst(s->HouseAppls[static_cast<size_t>(i)].get());
}

uint32_t THouseHoldUses::IsEqual(const THouseHoldUses* o) const {
  if (o == nullptr) return 0xFFFFFFFFu;
  uint32_t r = UsesModul != o->UsesModul ? (1u << 16) : 0u;
  for (int i = 1; i <= 12; ++i) {
    const uint32_t d = HouseAppls[static_cast<size_t>(i)]->IsEqual(o->HouseAppls[static_cast<size_t>(i)].get());
    if (d != 0) r |= (d & 0xFFFFu) | (1u << std::min(16 + i, 31));
  }
  return r;
}

void THouseHoldUses::SetTagList(int aOptions) {
  TTaggedObject::SetTagList(aOptions);
  TTagList& list = *TagList;
  list.EndTag = "End of HouseHoldUses";
  list.LastTagToRead = "UsesModul";
  list.AddNew<TTagEnum>("UsesModul", &UsesModul, list.NSPIndent, kTagOptEnumWriteFirst);
}

int THouseHoldUses::Write(TDOSStr& S) {
  SetTagList(0);
  int n = TagList->WriteTagList(S, kTagListNoEndTag);
  TagList.reset();
  const int count = UsesModul == umWeekly ? 2 : NHouseAppls();
  for (int i = 1; i <= count; ++i) {
    const std::string name = UsesModul == umSeasonal ? PeriodName(static_cast<tSeason>(i))
                             : UsesModul == umMonthly ? PeriodName(static_cast<tMonth>(i))
                             : UsesModul == umWeekly  ? (i == 1 ? "WorkingDays" : "WeekEnds")
                                                      : "Year";
    n += S.WriteLn(Indent(NSPIndent + 2) + "Appliances for period=" + name);
    n += HouseAppls[static_cast<size_t>(i)]->Write(S, NSPIndent + 4);
  }
  n += S.WriteLn(Indent(NSPIndent - 2) + "End of HouseHoldUses");
  SetObjectSaved();
  return n;
}

// Read line by line rather than through the tag list that Write uses: the period blocks follow "UsesModul" inside
// the same block, each matched to a period of the modulation just read, and after an error the rest is passed over
// to the end line.
tErrorRec THouseHoldUses::Read(TDOSStr& S) {
  if (NSPIndent <= 0) return ReadLegacy(S);
  tErrorRec rec;
  UsesModul = umNone;
  std::string line, name, value;
  while (S.ReadLine(line)) {
    SplitTagLine(line, name, value);
    if (name == "End of HouseHoldUses") break;
    // After an error the rest of the block is passed over, up to its end line.
    if (!rec.HasNoFatalError()) continue;
    if (name == "UsesModul") {
      UsesModul = UsesModulFromName(value);
    } else if (name == "Appliances for period") {
      int p = 0;
      if (UsesModul == umYearly) p = 1;
      for (int i = 1; i <= 4 && UsesModul == umSeasonal; ++i)
        if (SameTextAscii(value, PeriodName(static_cast<tSeason>(i)))) p = i;
      for (int i = 1; i <= 12 && UsesModul == umMonthly; ++i)
        if (SameTextAscii(value, PeriodName(static_cast<tMonth>(i)))) p = i;
      if (UsesModul == umWeekly) p = SameTextAscii(value, "WeekEnds") ? 2 : 1;
      if (DetailTrace)
        WriteLogMsg("SearchTag_Value: Appliances for period, field  = " + value + "    => NoPeriod = " + std::to_string(p),
                    "THouseHold", "Read", ltDev);
      if (p > 0) {
        rec.KeepFirstError(HouseAppls[static_cast<size_t>(p)]->Read(S));
      } else {
        THouseAppliances skipped;  // a period that names none of the modulation's: its block is read and dropped
        (void)skipped.Read(S);
      }
    }
  }
  SetObjectLoaded();
  return rec;
}

std::string THouseHoldUses::DisplayStr(int aOptions) {
  std::string s = "THouseHoldUses, Version=" + GetVersion().ToString() + ", Modif = " + HexStr(Modif, 8, 8) + ", NSPIndent = " +
                  std::to_string(NSPIndent) + ", LatitSgn = " + std::to_string(SgnLat) +
                  ", UsesModul = " + UsesModulStr(UsesModul) + "\r\n";
  const bool external = (aOptions & (1 << 16)) != 0;
  if (external) s += "Channel#10: External appliance definition\r\n";
  const bool chosen = (aOptions & 0x1FFF) != 0;
  for (int i = 1; i <= NHouseAppls() && i <= 12; ++i) {
    if (chosen && ((aOptions >> i) & 1) == 0) continue;
    s += "NoPeriod = " + std::to_string(i) + "\r\n" +
         HouseAppls[static_cast<size_t>(i)]->DisplayStr(external ? (1 << kChannelExternal) : 0);
  }
  return s;
}

tErrorRec THouseHoldUses::ReadLegacy(TDOSStr& S) {
  const std::string l = S.ReadLn(0);
  const size_t sc = l.find(';');
  UsesModul = static_cast<tUsesModul>(std::clamp<int>(ValInt(TrimSpaces(l.substr(0, sc))), 0, 4));
  const int flag = sc == std::string::npos ? 0 : ValInt(TrimSpaces(l.substr(sc + 1)));
  const int n = NHouseAppls();
  for (int i = 1; i <= n; ++i) (void)HouseAppls[static_cast<size_t>(i)]->ReadLegacy(S);
  if (flag == 1) {
    for (int i = 0; i < 24; ++i) (void)S.ReadReal();
    S.ReadCLN();
  }
  SetObjectLoaded();
  return {};
}

}  // namespace tarvik
