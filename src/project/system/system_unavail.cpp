// System unavailability: up to five periods during which the whole system is out of service.
//
// A period of D hours starting at S covers every date from S to S + D hours, both ends included: a stop of 2 hours
// from 10:00 blocks the hours 10:00, 11:00 and 12:00. The periods are drawn in the generic year 1990 and moved into
// the simulated years at the start of every run (CheckUnavailYears, called where the run is prepared).
#include <cmath>

#include "project/system/lcg_random.h"
#include "project/system/system.h"
#include "util/core/texts.h"
#include "util/text/dates.h"

namespace tarvik {

namespace {

TDate PeriodEnd(const TDate& start, int hours) {
  TDate e = start;
  TDateAddHours(e, hours);
  return e;
}

void AddYears(TDate& d, int years) {
  int y = (d.Year + years) % 100;
  if (y < 0) y += 100;
  d.Year = static_cast<uint8_t>(y);
  // 29 February in a year without it becomes the 28th.
  if (d.Month == 2 && d.Day > MonthLength(d.Year, 2)) d.Day = static_cast<uint8_t>(MonthLength(d.Year, 2));
}

// Dates from a to b, both ends included.
bool Within(const TDate& x, const TDate& a, const TDate& b) {
  return CompareTDate(x, a) >= 0 && CompareTDate(x, b) <= 0;
}

// Whether period j (from its start to its end) starts or ends within period i: the test VerifUnavailParams makes
// for each ordered pair.
bool StartsOrEndsWithin(const TDate& sj, int dj, const TDate& si, int di) {
  const TDate ei = PeriodEnd(si, di);
  return Within(sj, si, ei) || Within(PeriodEnd(sj, dj), si, ei);
}

// A start drawn too close to one already drawn is drawn again, at most this many times: the periods of a total too
// long for them to lie apart (5 periods of 73 days) keep their last draw and the page says they interfere.
constexpr int kUnavDrawAttempts = 200;

}  // namespace

void TSysteme::SetRandomUnavail(uint32_t aSeed) {
  TSystemVariantLinks* links = Links();
  TDate first, last;
  if (UnavNbPeriods > 0 && links != nullptr && links->MeteoPeriod(first, last)) {
    TLcgRandom rnd = aSeed != 0 ? TLcgRandom(aSeed) : TLcgRandom::FromClock();
    const int s = TDateHourDiff(last, first);
    const int p = static_cast<int>(std::lround(UnavTotDuration * 24.0 / UnavNbPeriods));
    const int a = s - p;
    const int n = std::min(UnavNbPeriods, 5);
    // Independent starts would interfere now and then (three periods of 58 hours in a year: once in 25 draws);
    // the page then does not switch the unavailability on and the fraction just typed is not saved. A start that
    // interferes with an earlier one is drawn again.
    for (int i = 1; i <= n; ++i) {
      TDate d;
      for (int attempt = 1; attempt <= kUnavDrawAttempts; ++attempt) {
        const int k = static_cast<int>(std::lround(a * rnd.Real()));
        d = first;
        TDateAddHours(d, k);
        d.Year = 90;
        if (d.Month == 2 && d.Day == 29) d.Day = 28;
        bool apart = true;
        for (int j = 1; j < i && apart; ++j)
          apart = !StartsOrEndsWithin(d, p, UnavBegDateTime[j], p) && !StartsOrEndsWithin(UnavBegDateTime[j], p, d, p);
        if (apart) break;
      }
      UnavBegDateTime[i] = d;
      UnavDuration[i] = p;
    }
  }
  SortUnavailPeriods();
}

void TSysteme::SortUnavailPeriods() {
  const int n = std::clamp(UnavNbPeriods, 0, 5);
  bool exchanged = true;
  while (exchanged) {
    exchanged = false;
    for (int i = 1; i < n; ++i) {
      if (CompareTDate(UnavBegDateTime[i + 1], UnavBegDateTime[i], 4) < 0) {
        std::swap(UnavBegDateTime[i], UnavBegDateTime[i + 1]);
        std::swap(UnavDuration[i], UnavDuration[i + 1]);
        exchanged = true;
      }
    }
  }
}

int TSysteme::VerifUnavailParams(std::string& Buf) const {
  Buf.clear();
  const int n = std::clamp(UnavNbPeriods, 0, 5);
  int sum = 0;
  for (int i = 1; i <= n; ++i) sum += UnavDuration[i];
  const int d = sum - static_cast<int>(std::lround(UnavTotDuration * 24.0));
  if (d > 2) {
    Buf = T("XXHoursOver", {std::to_string(d)});
    return 11;
  }
  if (d < -2) {
    Buf = T("XXHoursMissing", {std::to_string(-d)});
    return 12;
  }
  for (int i = 1; i <= n; ++i) {
    for (int j = 1; j <= n; ++j) {
      if (j == i) continue;
      if (StartsOrEndsWithin(UnavBegDateTime[j], UnavDuration[j], UnavBegDateTime[i], UnavDuration[i])) {
        Buf = T("intervalXXInterfersWithIntervalYY", {std::to_string(j), std::to_string(i)});
        return std::max(i, j);
      }
    }
  }
  return 0;
}

void TSysteme::CheckUnavailYears() {
  TSystemVariantLinks* links = Links();
  if (!(UsesUnavailability() || UnavTotDuration > 1e-9) || links == nullptr) return;
  TDate first, last;
  if (!links->SimulPeriod(first, last)) return;
  const int n = std::clamp(UnavNbPeriods, 0, 5);
  for (int i = 1; i <= n; ++i) {
    TDate& start = UnavBegDateTime[i];
    for (int guard = 0; guard < 100 && CompareTDate(start, first) < 0; ++guard) AddYears(start, 1);
    // A period that runs past the last simulated date moves back a year as long as it then still starts within
    // the simulation; the start and its end stay in order even for a period across the turn of a year.
    for (int guard = 0; guard < 100; ++guard) {
      if (CompareTDate(PeriodEnd(start, UnavDuration[i]), last) <= 0) break;
      TDate earlier = start;
      AddYears(earlier, -1);
      if (CompareTDate(earlier, first) < 0) break;
      start = earlier;
    }
  }
}

bool TSysteme::IsSystemAvailable(const TDate& aDate) const {
  if (UnavTotDuration <= 0.0375 || UnavNbPeriods <= 0) return true;
  const int n = std::min(UnavNbPeriods, 5);
  for (int i = 1; i <= n; ++i) {
    const TDate& s = UnavBegDateTime[i];
    // A period without hours is one not defined yet (its start is the date of a new system, which the run moves
    // to its first hour): it blocks nothing.
    if (UnavDuration[i] <= 0) continue;
    if (CompareTDate(aDate, s) >= 0 && CompareTDate(aDate, PeriodEnd(s, UnavDuration[i])) <= 0) return false;
  }
  return true;
}

}  // namespace tarvik
