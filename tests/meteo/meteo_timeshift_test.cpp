// Time shift of hourly data against the clear-sky model, clear days and measured days.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "meteo/meteo.h"
#include "meteo/meteo_test_data.h"
#include "meteo/meteo_timeshift.h"
#include "site/irradiance_models.h"
#include "site/sun_position.h"
#include "util/text/dates.h"

namespace tarvik {
namespace {

using meteo_test::AddHourly;
using meteo_test::SetGeneva;
using meteo_test::SetPeriod;

// Mean clear-sky global horizontal irradiance (W/m2) over the hour labelled by date, the data's clock being
// `shift` minutes behind the sun's: the hour labelled h covers h:shift to h+1:shift. Computed independently of the
// meteo code, from the sun position and the ESRA model at 6 points of the hour.
double ShiftedHourMean(const TGeoSite& site, const TDate& date, int shift) {
  TSunGeom sun(site, date, true);
  const int year = FullYear(date.Year);
  double sum = 0.0;
  for (int k = 0; k < 6; ++k) {
    sun.SetDateHour(year, date.Month, date.Day, date.Hour + (shift + 5.0 + 10.0 * k) / 60.0);
    if (sun.HSolR > 0)
      sum += ClearSkyEsra(sun.HSolR, site.Altitude, kDefaultLinkeTurbidity, sun.SolarConst).Global;
  }
  return sum / 6.0;
}

// A year (or a part) of clear days whose labels are `shift` minutes early.
void FillClearData(TMeteo& meteo, const TDate& first, const TDate& last, int shift) {
  SetGeneva(meteo.SiteMet);
  SetPeriod(meteo, first, last);
  AddHourly(meteo, viGlobHor,
            [&](int, const TDate& d) { return ShiftedHourMean(meteo.SiteMet, d, shift) * 0.0036; });
}

// The daily clear-sky sum from the sun's height alone is exactly the sum over full positions at the same steps.
TEST(MeteoTimeShift, ClearSkyDayIsTheSumOverFullPositions) {
  TGeoSite site;
  SetGeneva(site);
  TMeteoSun meteoSun(site);
  for (const TDate& day : {TDate{23, 1, 10, 0, 0, 0}, TDate{23, 6, 21, 7, 0, 0}, TDate{24, 2, 29, 0, 0, 0}}) {
    for (const int steps : {10, 21}) {
      TSunGeom sun(site, kDefaultDate, site.HLeg);
      TDate noon = day;
      noon.Hour = 12;
      sun.SetDate(noon);
      const double rise = sun.HSunrise, stepH = (sun.HSunset - sun.HSunrise) / steps;
      double sum = 0.0;
      for (int k = 0; k < steps; ++k) {
        sun.SetDateHour(FullYear(day.Year), day.Month, day.Day, rise + (k + 0.5) * stepH);
        if (sun.HSolR > 0.0)
          sum += ClearSkyEsra(sun.HSolR, site.Altitude, meteoSun.LinkeOfMonth(day.Month), sun.SolarConst).Global;
      }
      ASSERT_GT(sum, 0.0);
      EXPECT_EQ(meteoSun.GlobalCielClairJour(day, steps), sum * stepH * 0.0036) << int(day.Month) << " " << steps;
    }
  }
}

TEST(MeteoTimeShift, FindsTheShiftOfOneClearDay) {
  struct Case {
    TDate Day;
    int Shift;
  };
  // A shift within the search range is found to within the step of the model's hourly sampling.
  for (const Case& c : {Case{{90, 6, 1, 0, 0, 0}, 20}, Case{{90, 3, 1, 0, 0, 0}, -15}, Case{{90, 9, 1, 0, 0, 0}, 0}}) {
    TMeteo meteo;
    TDate last = c.Day;
    TDateAddDays(last, 2);
    last.Hour = 23;
    FillClearData(meteo, c.Day, last, c.Shift);
    TDate day = c.Day;
    TDateAddDays(day, 1);
    EXPECT_NEAR(meteo.GetTimeShift(day), c.Shift, 3) << "shift " << c.Shift;
  }
}

TEST(MeteoTimeShift, DayShapesGivingWholeHours) {
  auto noModel = [](int, int) { return 0.0; };
  // The measured maximum at hour 0: no shift.
  double atMidnight[24] = {};
  atMidnight[0] = 500;
  EXPECT_EQ(DayTimeShift(atMidnight, 12, noModel), 0);
  // The measured maximum 3 hours after the clear-sky maximum: -180 minutes.
  double late[24] = {};
  for (int h = 9; h <= 21; ++h) late[h] = 800.0 - 60.0 * std::abs(h - 15);
  EXPECT_EQ(DayTimeShift(late, 12, noModel), -180);
}

TEST(MeteoTimeShift, MonthlyShiftsOfAYear) {
  TMeteo meteo;
  FillClearData(meteo, {90, 1, 1, 0, 0, 0}, {90, 12, 31, 23, 0, 0}, 10);
  EXPECT_GT(meteo.CalculMonthlyTimeShifts(), 300);
  EXPECT_EQ(meteo.NMonthsKTCSSignif, 12);
  EXPECT_EQ(meteo.DatesKTCSMin, 1);
  EXPECT_EQ(meteo.DatesKTCSMax, 12);
  for (int m = 1; m <= 12; ++m) EXPECT_NEAR(meteo.TimeShiftM[m], 10, 3) << "month " << m;
  EXPECT_NEAR(meteo.TimeShiftM[0], 10, 2);
  EXPECT_NEAR(meteo.TimeShiftSummer, 10, 2);
  EXPECT_NEAR(meteo.TimeShiftWinter, 10, 3);
  // The best day of the whole data is the best of all candidates, whichever of 0 and 13 asks.
  EXPECT_EQ(meteo.GetDateBestCs(0), meteo.GetDateBestCs(13));
  EXPECT_EQ(meteo.GetDateBestCs(13), meteo.DatesKTCS[meteo.NKtCSDaysEff - 1]);
}

// Each month's data labelled with its own delay (-25 minutes in January up to +30 in December): every month finds its
// own, and the whole data's shift is that of its best day, found in that day's month.
TEST(MeteoTimeShift, EachMonthFindsItsOwnShiftAndTheYearItsBestDays) {
  TMeteo meteo;
  SetGeneva(meteo.SiteMet);
  SetPeriod(meteo, {90, 1, 1, 0, 0, 0}, {90, 12, 31, 23, 0, 0});
  const auto shiftOf = [](int aMonth) { return 5 * aMonth - 30; };
  AddHourly(meteo, viGlobHor, [&](int, const TDate& d) {
    return ShiftedHourMean(meteo.SiteMet, d, shiftOf(d.Month)) * 0.0036;
  });
  meteo.CalculMonthlyTimeShifts();
  for (int m = 1; m <= 12; ++m) EXPECT_NEAR(meteo.TimeShiftM[m], shiftOf(m), 3) << "month " << m;
  const TDate best = meteo.DatesKTCSM[13];
  ASSERT_FALSE(TDateIsDefault(best));
  EXPECT_EQ(best, meteo.DatesKTCSM[best.Month]);
  EXPECT_EQ(meteo.TimeShiftM[13], meteo.GetTimeShift(best));
  EXPECT_NEAR(meteo.TimeShiftM[13], shiftOf(best.Month), 3);
}

TEST(MeteoTimeShift, OneMonthOfData) {
  TMeteo meteo;
  FillClearData(meteo, {90, 4, 1, 0, 0, 0}, {90, 4, 30, 23, 0, 0}, 0);
  meteo.CalculMonthlyTimeShifts();
  EXPECT_EQ(meteo.NMonthsKTCSSignif, 1);
  EXPECT_EQ(meteo.DatesKTCSMin, 4);
  EXPECT_EQ(meteo.DatesKTCSMax, 4);
  EXPECT_TRUE(TDateIsDefault(meteo.DatesKTCSM[5]));
  EXPECT_EQ(meteo.TimeShiftM[5], 0.0);
}

TEST(MeteoTimeShift, ClearDayCandidatesAreSortedByIndex) {
  TMeteo meteo;
  SetGeneva(meteo.SiteMet);
  SetPeriod(meteo, {90, 7, 1, 0, 0, 0}, {90, 7, 10, 23, 0, 0});
  // Day n keeps n tenths of the clear-sky values: day 10 is the clearest, day 1 the least clear.
  AddHourly(meteo, viGlobHor, [&](int, const TDate& d) {
    return ShiftedHourMean(meteo.SiteMet, d, 0) * 0.0036 * d.Day / 10.0;
  });
  ASSERT_EQ(meteo.SetKtCsDays(0.1), 10);
  for (int k = 0; k < 10; ++k) EXPECT_EQ(meteo.DatesKTCS[k].Day, k + 1);
  EXPECT_NEAR(meteo.KtCsDays[9], 1.0, 0.05);
  EXPECT_NEAR(meteo.KtCsDays[0] / meteo.KtCsDays[9], 0.1, 0.002);
  EXPECT_EQ(meteo.GetDateBestCs(7).Day, 10);
  EXPECT_TRUE(TDateIsDefault(meteo.GetDateBestCs(8)));
}

// The candidate arrays take the length of the data searched: a shorter period after a longer one leaves none of
// the longer one's entries, and data without a global still give every clear-sky day as a candidate of index 0.
TEST(MeteoTimeShift, CandidateArraysFollowTheDaysOfTheData) {
  TMeteo meteo;
  SetGeneva(meteo.SiteMet);
  SetPeriod(meteo, {90, 7, 1, 0, 0, 0}, {90, 7, 10, 23, 0, 0});
  AddHourly(meteo, viGlobHor, [&](int, const TDate& d) { return ShiftedHourMean(meteo.SiteMet, d, 0) * 0.0036; });
  ASSERT_EQ(meteo.SetKtCsDays(0.1), 10);
  TMeteo shorter;
  SetGeneva(shorter.SiteMet);
  SetPeriod(shorter, {90, 7, 1, 0, 0, 0}, {90, 7, 3, 23, 0, 0});
  shorter.DatesKTCS = meteo.DatesKTCS;
  shorter.GlobHCS = meteo.GlobHCS;
  shorter.KtCsDays = meteo.KtCsDays;
  EXPECT_EQ(shorter.SetKtCsDays(0.1), 3);
  EXPECT_EQ(shorter.DatesKTCS.size(), 3u);
  EXPECT_EQ(shorter.GlobHCS.size(), 3u);
  EXPECT_EQ(shorter.KtCsDays.size(), 3u);
  for (double k : shorter.KtCsDays) EXPECT_EQ(k, 0.0);
}

// Days equally clear keep their date order among the candidates: days without any measure (an index of 0 each) come
// first in their dates' order, then the others from the least clear.
TEST(MeteoTimeShift, EquallyClearDaysKeepTheirDateOrder) {
  TMeteo meteo;
  SetGeneva(meteo.SiteMet);
  SetPeriod(meteo, {90, 7, 1, 0, 0, 0}, {90, 7, 8, 23, 0, 0});
  const double fraction[9] = {0, 1.0, 0, 0, 0.7, 0, 0.9, 0.8, 0};  // by day of the month
  AddHourly(meteo, viGlobHor, [&](int, const TDate& d) {
    return ShiftedHourMean(meteo.SiteMet, d, 0) * 0.0036 * fraction[d.Day];
  });
  ASSERT_EQ(meteo.SetKtCsDays(0.1), 8);
  const int expected[8] = {2, 3, 5, 8, 4, 7, 6, 1};
  for (int k = 0; k < 8; ++k) EXPECT_EQ(meteo.DatesKTCS[k].Day, expected[k]) << "candidate " << k;
  for (int k = 0; k < 4; ++k) EXPECT_EQ(meteo.KtCsDays[k], 0.0);
  EXPECT_EQ(meteo.GetDateBestCs(7).Day, 1);
}

// The clear-sky sums of the clear-day search are kept between searches: the same data searched again gives the
// same sums, and a site moved, raised, turned to solar time or given other turbidities gets sums of its own (those
// of a fresh sun), never the sums of the site before.
TEST(MeteoTimeShift, ClearSkySumsFollowTheSite) {
  TMeteo meteo;
  SetGeneva(meteo.SiteMet);
  SetPeriod(meteo, {90, 6, 1, 0, 0, 0}, {90, 6, 3, 23, 0, 0});
  AddHourly(meteo, viGlobHor, [&](int, const TDate& d) { return ShiftedHourMean(meteo.SiteMet, d, 0) * 0.0036; });
  auto searched = [&meteo] {
    EXPECT_EQ(meteo.SetKtCsDays(0.1), 3);
    return std::vector<double>(meteo.GlobHCS.begin(), meteo.GlobHCS.begin() + 3);
  };
  auto fresh = [&meteo] {
    std::vector<double> sums;
    TMeteoSun sun(meteo.SiteMet);
    for (int k = 0; k < 3; ++k) sums.push_back(sun.GlobalCielClairJour(meteo.DatesKTCS[k], 21) / 3.6);
    return sums;
  };
  const std::vector<double> geneva = searched();
  EXPECT_EQ(geneva, fresh());
  EXPECT_EQ(searched(), geneva);
  const std::function<void(TGeoSite&)> changes[] = {
      [](TGeoSite& s) { s.Latitude += 0.1; },  [](TGeoSite& s) { s.Longitude += 0.1; },
      [](TGeoSite& s) { s.Altitude = 2500; }, [](TGeoSite& s) { s.TimeZone = 2; },
      [](TGeoSite& s) { s.HLeg = false; },
      [](TGeoSite& s) {
        s.SetSiteOption(lgoLinkeMDef, true);
        for (int m = 1; m <= 12; ++m) s.LinkeM[m] = 6.5;
      }};
  for (size_t c = 0; c < std::size(changes); ++c) {
    SetGeneva(meteo.SiteMet);
    changes[c](meteo.SiteMet);
    const std::vector<double> sums = searched();
    EXPECT_EQ(sums, fresh()) << "change " << c;
    EXPECT_NE(sums, geneva) << "change " << c;
  }
}

// December's turbidity alone changed, over December days: the sums are those of a fresh sun, not the ones kept for
// the turbidity before (every month's turbidity decides the sums, the last as well as the first).
TEST(MeteoTimeShift, ClearSkySumsFollowDecembersTurbidity) {
  TMeteo meteo;
  SetGeneva(meteo.SiteMet);
  // Ten days: their clear-sky sum is above the 10 kWh/m2 under which the search says the data has no daily sums.
  SetPeriod(meteo, {90, 12, 1, 0, 0, 0}, {90, 12, 10, 23, 0, 0});
  AddHourly(meteo, viGlobHor, [&](int, const TDate& d) { return ShiftedHourMean(meteo.SiteMet, d, 0) * 0.0036; });
  auto searched = [&meteo] {
    EXPECT_EQ(meteo.SetKtCsDays(0.1), 10);
    return std::vector<double>(meteo.GlobHCS.begin(), meteo.GlobHCS.begin() + 10);
  };
  auto fresh = [&meteo] {
    std::vector<double> sums;
    TMeteoSun sun(meteo.SiteMet);
    for (int k = 0; k < 10; ++k) sums.push_back(sun.GlobalCielClairJour(meteo.DatesKTCS[k], 21) / 3.6);
    return sums;
  };
  const std::vector<double> before = searched();
  EXPECT_EQ(before, fresh());
  // The site's own turbidities: the default's for January to November, 6.5 for December.
  meteo.SiteMet.SetSiteOption(lgoLinkeMDef, true);
  for (int m = 1; m <= 11; ++m) meteo.SiteMet.LinkeM[m] = kDefaultLinkeTurbidity;
  meteo.SiteMet.LinkeM[12] = 6.5;
  const std::vector<double> sums = searched();
  EXPECT_EQ(sums, fresh());
  EXPECT_NE(sums, before);
}

// The 64-bit FNV-1a hash (offset basis 14695981039346656037, prime 1099511628211) of a file's words.
uint64_t Fnv1aOfWords(const std::vector<uint64_t>& aWords, size_t aCount) {
  uint64_t h = 14695981039346656037ull;
  const auto* b = reinterpret_cast<const unsigned char*>(aWords.data());
  for (size_t i = 0; i < aCount * sizeof(uint64_t); ++i) h = (h ^ b[i]) * 1099511628211ull;
  return h;
}

std::vector<uint64_t> ReadWords(const std::filesystem::path& aFile) {
  std::vector<uint64_t> w(std::filesystem::file_size(aFile) / sizeof(uint64_t));
  std::ifstream in(aFile, std::ios::binary);
  in.read(reinterpret_cast<char*>(w.data()), static_cast<std::streamsize>(w.size() * sizeof(uint64_t)));
  return w;
}

void WriteWords(const std::filesystem::path& aFile, const std::vector<uint64_t>& aWords) {
  std::ofstream out(aFile, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(aWords.data()), static_cast<std::streamsize>(aWords.size() * sizeof(uint64_t)));
}

std::vector<std::filesystem::path> FilesIn(const std::filesystem::path& aFolder) {
  std::vector<std::filesystem::path> files;
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator(aFolder, ec)) files.push_back(e.path());
  std::sort(files.begin(), files.end());
  return files;
}

// The clear-sky sums kept in a cache folder for the next process: a search writes its site's file, a later search
// (the process's own list forgotten by a new setting) takes the sums from it, and a file of another build stamp,
// damaged, cut short or that cannot be written is never used: the sums are then those of a fresh sun.
TEST(MeteoTimeShift, ClearSkySumsKeptInTheCacheFolder) {
  const std::filesystem::path folder =
      std::filesystem::path(testing::TempDir()) / ("clear_sky_cache_" + std::to_string(::getpid()));
  std::filesystem::remove_all(folder);
  struct TReset {
    std::filesystem::path Folder;
    ~TReset() {
      SetClearSkyDaysCache({}, 0);
      std::error_code ec;
      std::filesystem::remove_all(Folder, ec);
    }
  } reset{folder};
  TMeteo meteo;
  SetGeneva(meteo.SiteMet);
  meteo.SiteMet.Latitude += 0.37;  // a site no other test searches, so the process's own list cannot answer
  SetPeriod(meteo, {90, 6, 1, 0, 0, 0}, {90, 6, 3, 23, 0, 0});
  AddHourly(meteo, viGlobHor, [&](int, const TDate& d) { return ShiftedHourMean(meteo.SiteMet, d, 0) * 0.0036; });
  auto searched = [&meteo] {
    EXPECT_EQ(meteo.SetKtCsDays(0.1), 3);
    std::vector<double> sums(meteo.GlobHCS.begin(), meteo.GlobHCS.begin() + 3);
    std::sort(sums.begin(), sums.end());
    return sums;
  };
  std::vector<double> fresh;
  {
    TMeteoSun sun(meteo.SiteMet);
    for (TDate d = {90, 6, 1, 0, 0, 0}; d.Day <= 3; TDateAddDays(d, 1)) fresh.push_back(sun.GlobalCielClairJour(d, 21) / 3.6);
    std::sort(fresh.begin(), fresh.end());
  }

  SetClearSkyDaysCache(folder.string(), 7);
  EXPECT_EQ(searched(), fresh);
  std::vector<std::filesystem::path> files = FilesIn(folder);
  ASSERT_EQ(files.size(), 1u);
  const std::filesystem::path file = files[0];
  const std::vector<uint64_t> written = ReadWords(file);
  // Marker, 22 key words, the 3 sums, the hash of all before it.
  ASSERT_EQ(written.size(), 27u);
  EXPECT_EQ(written.back(), Fnv1aOfWords(written, 26));

  // A planted sum that a June day could have, hashed as the file's own: the next process's search takes it from
  // the file.
  std::vector<uint64_t> planted = written;
  planted[23] = std::bit_cast<uint64_t>(7.25);
  planted.back() = Fnv1aOfWords(planted, 26);
  WriteWords(file, planted);
  SetClearSkyDaysCache(folder.string(), 7);
  const std::vector<double> fromFile = searched();
  EXPECT_EQ(std::count(fromFile.begin(), fromFile.end(), 7.25), 1);

  // Another build's stamp: its own file, fresh sums.
  SetClearSkyDaysCache(folder.string(), 8);
  EXPECT_EQ(searched(), fresh);
  EXPECT_EQ(FilesIn(folder).size(), 2u);

  // A damaged or cut file of the right name: fresh sums, and the file written whole again.
  std::vector<uint64_t> damaged = planted;
  damaged[24] ^= 1;
  std::vector<uint64_t> cut = written;
  cut.pop_back();
  for (const std::vector<uint64_t>& bad : {damaged, cut, std::vector<uint64_t>{}}) {
    WriteWords(file, bad);
    SetClearSkyDaysCache(folder.string(), 7);
    EXPECT_EQ(searched(), fresh);
    EXPECT_EQ(ReadWords(file), written);
  }

  // A folder that cannot be made (below a file): the search goes on without keeping anything.
  SetClearSkyDaysCache((file / "below").string(), 7);
  EXPECT_EQ(searched(), fresh);
  // No folder: nothing more is written.
  SetClearSkyDaysCache({}, 0);
  EXPECT_EQ(searched(), fresh);
  EXPECT_EQ(FilesIn(folder).size(), 2u);
}

// A cache folder of its own and a search of a few days at a site no other test searches: each search starts the
// process's list again, so that the sums come from the folder's file whenever it holds a whole one.
struct TClearSkyCacheCase {
  std::filesystem::path Folder;
  TMeteo Meteo;
  int NDays;
  TClearSkyCacheCase(const std::string& aName, double aLatitudeDeg, const TDate& aFirst, int aNDays = 3)
      : NDays(aNDays) {
    Folder = std::filesystem::path(testing::TempDir()) / (aName + "_" + std::to_string(::getpid()));
    std::filesystem::remove_all(Folder);
    SetGeneva(Meteo.SiteMet);
    Meteo.SiteMet.Latitude = aLatitudeDeg * 0.017453292519943295;
    TDate last = aFirst;
    TDateAddDays(last, aNDays - 1);
    last.Hour = 23;
    SetPeriod(Meteo, aFirst, last);
    // The measured light does not decide the clear-sky sums; enough of it keeps the search from warning of none.
    AddHourly(Meteo, viGlobHor, [](int, const TDate&) { return 500 * 0.0036; });
  }
  ~TClearSkyCacheCase() {
    SetClearSkyDaysCache({}, 0);
    std::error_code ec;
    std::filesystem::remove_all(Folder, ec);
  }
  // The clear-sky sums a search gives the days it takes as candidates (those above 0.1 kWh/m2), by day number.
  std::map<int, double> Searched() {
    SetClearSkyDaysCache(Folder.string(), 7);
    std::map<int, double> sums;
    const int n = Meteo.SetKtCsDays(0.1);
    for (int k = 0; k < n; ++k) sums[TDateDayDiff(Meteo.DatesKTCS[k], Meteo.DateDebF)] = Meteo.GlobHCS[k];
    return sums;
  }
  // The same from a fresh sun.
  std::map<int, double> Fresh() const {
    std::map<int, double> sums;
    for (int d = 0; d < NDays; ++d)
      if (const double s = FreshDay(d); s > 0.1) sums[d] = s;
    return sums;
  }
  double FreshDay(int aDay) const {
    TMeteoSun sun(Meteo.SiteMet);
    TDate d = Meteo.DateDebF;
    TDateAddDays(d, aDay);
    return sun.GlobalCielClairJour(d, 21) / 3.6;
  }
  // The one sums file of the folder.
  std::filesystem::path File() const {
    const std::vector<std::filesystem::path> files = FilesIn(Folder);
    EXPECT_EQ(files.size(), 1u);
    return files.empty() ? std::filesystem::path() : files[0];
  }
  // The file with the sum of day aDay replaced, hashed as a whole file of the program is.
  void Plant(const std::vector<uint64_t>& aWords, int aDay, double aSum) const {
    std::vector<uint64_t> w = aWords;
    w[23 + static_cast<size_t>(aDay)] = std::bit_cast<uint64_t>(aSum);
    w.back() = Fnv1aOfWords(w, w.size() - 1);
    WriteWords(File(), w);
  }
};

// Sums that no day can have, planted with the hash of a whole file (as a file of another program or a hand would
// be): the file counts as damaged, the search takes the sums of a fresh sun and writes the file whole again. Taken,
// they moved the meteo check's clear days, so its time shift and its verdict.
TEST(MeteoTimeShift, ImpossibleClearSkySumsMarkTheCacheFileDamaged) {
  TClearSkyCacheCase c("clear_sky_impossible", 46.2 + 0.41, {90, 6, 1, 0, 0, 0});
  const std::map<int, double> fresh = c.Fresh();
  ASSERT_EQ(fresh.size(), 3u);
  ASSERT_EQ(c.Searched(), fresh);
  const std::vector<uint64_t> written = ReadWords(c.File());
  ASSERT_EQ(written.size(), 27u);
  const struct {
    const char* Name;
    double Sum;
  } cases[] = {{"zero on a day of sun", 0.0},
               {"negative", -1.0},
               {"not a number", std::nan("")},
               {"infinite", INFINITY},
               {"1e308", 1e308},
               {"above the sun outside the atmosphere", kClearSkyDayMaxkWh * 1.01}};
  for (const auto& k : cases) {
    c.Plant(written, 1, k.Sum);
    EXPECT_EQ(c.Searched(), fresh) << k.Name;
    EXPECT_EQ(ReadWords(c.File()), written) << k.Name;
  }
}

// Days that the sun does not rise on have a sum of zero: kept in the file, they are taken from it with the other
// days' (a planted sum of a sunlit day shows that the file was read).
TEST(MeteoTimeShift, ZeroClearSkySumsOfThePolarNightTakenFromTheCacheFile) {
  // At 70 N the polar night ends in January: the last day without sun and the first of more than 0.1 kWh/m2.
  TDate first{90, 1, 1, 0, 0, 0};
  int nDays = 0;
  {
    TClearSkyCacheCase scan("clear_sky_polar_scan", 70.0, first, 60);
    int lastDark = -1;
    for (int d = 0; d < 60 && nDays == 0; ++d) {
      const double s = scan.FreshDay(d);
      if (s == 0) lastDark = d;
      else if (s > 0.1 && lastDark >= 0) nDays = d - lastDark + 1;
    }
    ASSERT_GT(nDays, 1);
    TDateAddDays(first, lastDark);
  }
  TClearSkyCacheCase c("clear_sky_polar", 70.0, first, nDays);
  ASSERT_EQ(c.FreshDay(0), 0.0);
  const std::map<int, double> fresh = c.Fresh();
  ASSERT_EQ(c.Searched(), fresh);
  const int sunlit = nDays - 1;
  c.Plant(ReadWords(c.File()), sunlit, c.FreshDay(sunlit) * 1.5);
  std::map<int, double> planted = fresh;
  planted[sunlit] = c.FreshDay(sunlit) * 1.5;
  EXPECT_EQ(c.Searched(), planted);
}

// The sums are written through a temporary file of their own: a link planted at a name a writer could foresee
// (this process's number and a count, as earlier writers named theirs) never has the write go through it into
// another file, and no temporary file stays.
TEST(MeteoTimeShift, ClearSkyCacheWriteNeverFollowsAPlantedLink) {
  TClearSkyCacheCase c("clear_sky_links", 46.2 + 0.43, {90, 6, 1, 0, 0, 0});
  const std::map<int, double> fresh = c.Fresh();
  ASSERT_EQ(c.Searched(), fresh);
  const std::filesystem::path file = c.File();
  const std::vector<uint64_t> written = ReadWords(file);
  std::filesystem::remove(file);
  const std::filesystem::path victim = c.Folder.parent_path() / ("clear_sky_victim_" + std::to_string(::getpid()));
  { std::ofstream(victim) << "not to be written"; }
  std::vector<std::filesystem::path> links;
  for (int n = 0; n < 200; ++n) {
    links.push_back(file.string() + "." + std::to_string(::getpid()) + "." + std::to_string(n) + ".tmp");
    std::filesystem::create_symlink(victim, links.back());
  }
  EXPECT_EQ(c.Searched(), fresh);
  std::ifstream in(victim);
  const std::string kept((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(kept, "not to be written");
  EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(file)));
  EXPECT_EQ(ReadWords(file), written);
  // The sums file and the links: nothing else.
  EXPECT_EQ(FilesIn(c.Folder).size(), links.size() + 1);
  std::filesystem::remove(victim);
}

TEST(MeteoTimeShift, LimitsUseTheParameterTable) {
  TMeteo meteo;
  // The table's largest shift is 30 minutes.
  EXPECT_TRUE(meteo.isTimeShiftWithinRange(30));
  EXPECT_TRUE(meteo.isTimeShiftWithinRange(-30));
  EXPECT_FALSE(meteo.isTimeShiftWithinRange(31));
  meteo.TimeShift = 60;
  meteo.TimeShiftM[0] = 5;
  EXPECT_EQ(meteo.TimeShiftLimited(), 30);  // 30 + 5, limited to 30
  EXPECT_TRUE(meteo.IsTimeShiftLimited);
  meteo.SetMetOption(meoPOAMeasured, true);
  EXPECT_EQ(meteo.TimeShiftLimited(), 20);  // plane-of-array data: 15 + 5
  meteo.TimeShift = 10;
  EXPECT_EQ(meteo.TimeShiftLimited(), 0);
  meteo.TimeShift = -30;
  EXPECT_EQ(meteo.TimeShiftLimited(), -10);  // -15 + 5
}

TEST(MeteoTimeShift, SecureSourceM) {
  TMeteo meteo;
  meteo.SiteMet.SourceValM = "PVGIS 2005-2016 (SARAH) -";
  meteo.SecureSourceM(2005);
  EXPECT_EQ(meteo.SourceM, "PVGIS -2016");
  meteo.SiteMet.SourceValM = "Meteonorm 8.1, 1991-2010_ ";
  meteo.SecureSourceM(2005);
  EXPECT_EQ(meteo.SourceM, "Meteonorm 8.1, 1991-2010");
}

TEST(MeteoTimeShift, MeasuredDays) {
  TMeteo meteo;
  SetGeneva(meteo.SiteMet);
  SetPeriod(meteo, {90, 3, 1, 0, 0, 0}, {91, 2, 28, 23, 0, 0});
  // Daily mean temperature 0.00 on 10 February 1991 and 5 March 1990: those days count as not measured.
  TVarSimul* t = AddHourly(meteo, viT_Amb, [](int, const TDate& d) {
    if ((d.Month == 2 && d.Day == 10) || (d.Month == 3 && d.Day == 5)) return 0.0;
    return 12.0;
  });
  EXPECT_EQ(meteo.NDayMeasure(2), 28);  // no measured-time variable: every day counts
  meteo.VarMeteo->VarSimulTMeas = t;
  EXPECT_EQ(meteo.NDayMeasure(2), 27);  // February of the next year
  EXPECT_EQ(meteo.NDayMeasure(3), 30);
  EXPECT_EQ(meteo.NDayMeasure(13), 363);
}

}  // namespace
}  // namespace tarvik
