// Time shift of the data against the clear-sky model of the site, clear-day candidates, measured days, and the
// sun helper of the hourly meteo computations.
#include "meteo/meteo_timeshift.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "base/environment/params.h"
#include "meteo/meteo.h"
#include "simvars/var_simul.h"
#include "simvars/var_simul_list.h"
#include "site/geo_site.h"
#include "site/irradiance_models.h"
#include "util/core/global_vars.h"
#include "util/core/param_ident.h"
#include "util/core/ui_bridge.h"
#include "util/text/dates.h"
#include "util/text/numeric.h"
#include "util/text/string_utils.h"

namespace tarvik {

namespace {

// The largest time shift (minutes) that data may carry. The parameter table's default is 30; one former caller
// assumed 40: every caller now reads the table.
int TimeShiftMaxParam() { return GlobalParams().GetIntegerVal(pi_TimeShiftMax, 30); }

// The clear-sky daily sums of the clear-day search depend on the site's position, time base and turbidities and on
// the days, not on the measured data: every run of a study (ageing years, batch lines, scan steps) checks a copy of
// the same meteo, and each took some 7,700 clear-sky evaluations for the same 365 values. The process keeps the
// sums of its last few sites, keyed by the bits of everything that decides them; with a cache folder set, the
// sums are also kept there for the next process (the meteo check before every command-line run took a twentieth
// of the run for them).
struct TClearDaysKey {
  std::array<uint64_t, 4> Place{};  // latitude, longitude, time zone, altitude
  std::array<uint64_t, 12> Linke{};
  bool Legal = true;
  int Year = 0, Month = 0, Day = 0, NDays = 0;
  bool operator==(const TClearDaysKey&) const = default;
};

TClearDaysKey ClearDaysKeyOf(const TGeoSite& aSite, const TMeteoSun& aSun, const TDate& aFirst, int aNDays) {
  TClearDaysKey k;
  k.Place = {std::bit_cast<uint64_t>(aSite.Latitude), std::bit_cast<uint64_t>(aSite.Longitude),
             std::bit_cast<uint64_t>(aSite.TimeZone), std::bit_cast<uint64_t>(aSite.Altitude)};
  for (int m = 1; m <= 12; ++m) k.Linke[static_cast<size_t>(m - 1)] = std::bit_cast<uint64_t>(aSun.LinkeOfMonth(m));
  k.Legal = aSite.HLeg;
  k.Year = aFirst.Year;
  k.Month = aFirst.Month;
  k.Day = aFirst.Day;
  k.NDays = aNDays;
  return k;
}

// ---- The sums kept on disk ----
// One file a key, named by a hash of the key: a marker, the key's words (the program's stamp among them, so that a
// rebuilt program never takes the sums of another build), the sums' bits, and the FNV-1a hash of all that before
// it. A file that is short, long, of another key or whose hash differs is not used (and is written again).

constexpr uint64_t kClearDaysFileMark = 0x3130445343564B54ull;  // "TKVCSD01" read as a little-endian word

struct TClearDaysDisk {
  std::mutex Lock;
  std::string Folder;
  uint64_t Stamp = 0;
  uint64_t Generation = 0;  // one more at every setting
};

TClearDaysDisk& ClearDaysDisk() {
  static TClearDaysDisk disk;
  return disk;
}

uint64_t Fnv1a(const void* aBytes, size_t aSize, uint64_t aHash = 14695981039346656037ull) {
  const auto* b = static_cast<const unsigned char*>(aBytes);
  for (size_t i = 0; i < aSize; ++i) {
    aHash ^= b[i];
    aHash *= 1099511628211ull;
  }
  return aHash;
}

std::vector<uint64_t> KeyWords(const TClearDaysKey& aKey, uint64_t aStamp) {
  std::vector<uint64_t> w(aKey.Place.begin(), aKey.Place.end());
  w.insert(w.end(), aKey.Linke.begin(), aKey.Linke.end());
  for (int v : {aKey.Legal ? 1 : 0, aKey.Year, aKey.Month, aKey.Day, aKey.NDays})
    w.push_back(static_cast<uint64_t>(static_cast<int64_t>(v)));
  w.push_back(aStamp);
  return w;
}

std::string ClearDaysFileOf(const std::string& aFolder, const std::vector<uint64_t>& aWords) {
  static constexpr char kHex[] = "0123456789abcdef";
  uint64_t h = Fnv1a(aWords.data(), aWords.size() * sizeof(uint64_t));
  std::string name(16, '0');
  for (int i = 15; i >= 0; --i, h >>= 4) name[static_cast<size_t>(i)] = kHex[h & 15u];
  return (std::filesystem::path(aFolder) / ("ClearSkyDays-" + name + ".bin")).string();
}

// The file's words for these key words and sums: marker, key, sums, hash.
std::vector<uint64_t> ClearDaysFileWords(const std::vector<uint64_t>& aKeyWords, const std::vector<double>& aDays) {
  std::vector<uint64_t> w;
  w.reserve(aKeyWords.size() + aDays.size() + 2);
  w.push_back(kClearDaysFileMark);
  w.insert(w.end(), aKeyWords.begin(), aKeyWords.end());
  for (double d : aDays) w.push_back(std::bit_cast<uint64_t>(d));
  w.push_back(Fnv1a(w.data(), w.size() * sizeof(uint64_t)));
  return w;
}

// Only a regular file is read, opened without waiting: a pipe or a device left under the file's name (by mistake or
// on purpose) would otherwise hold the meteo check for ever or feed it without end. It is then not used, and the
// sums written anew replace it.
std::shared_ptr<const std::vector<double>> ReadClearDaysFile(const std::string& aFile,
                                                             const std::vector<uint64_t>& aKeyWords, int aNDays) {
  const int fd = ::open(aFile.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return nullptr;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return nullptr;
  }
  // One word more than a whole file is read, so that a longer file is told from a whole one.
  std::string bytes((aKeyWords.size() + static_cast<size_t>(aNDays) + 3) * sizeof(uint64_t), '\0');
  size_t got = 0;
  while (got < bytes.size()) {
    const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    got += static_cast<size_t>(n);
  }
  ::close(fd);
  bytes.resize(got);
  std::optional<std::vector<double>> days = DecodeClearSkyDaysFile(bytes, aKeyWords, aNDays);
  if (!days) return nullptr;
  return std::make_shared<const std::vector<double>>(std::move(*days));
}

// Written under a name of its own, created there (never a name that already stands: a link planted at a name
// foreseen would have this process write through it into another file), then renamed: a reader never sees half a
// file, and processes or threads that write the same file at once leave one whole. Any failure only leaves the
// sums unkept.
void WriteClearDaysFile(const std::string& aFile, const std::vector<uint64_t>& aKeyWords,
                        const std::vector<double>& aDays) {
  std::error_code ec;
  std::filesystem::create_directories(std::filesystem::path(aFile).parent_path(), ec);
  std::string temp = aFile + ".tmp-XXXXXX";
  const int fd = ::mkstemp(temp.data());
  if (fd < 0) return;
  ::fchmod(fd, 0644);
  const std::vector<uint64_t> w = ClearDaysFileWords(aKeyWords, aDays);
  const auto* bytes = reinterpret_cast<const char*>(w.data());
  const size_t size = w.size() * sizeof(uint64_t);
  size_t put = 0;
  while (put < size) {
    const ssize_t n = ::write(fd, bytes + put, size - put);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    put += static_cast<size_t>(n);
  }
  const bool ok = ::close(fd) == 0 && put == size;
  if (ok) std::filesystem::rename(temp, aFile, ec);
  if (!ok || ec) std::filesystem::remove(temp, ec);
}

// The clear-sky daily sums (kWh/m2) of aNDays days from aFirst, as GlobalCielClairJour(day, 21) / 3.6 gives them.
std::shared_ptr<const std::vector<double>> ClearSkyDays(const TGeoSite& aSite, const TDate& aFirst, int aNDays) {
  static std::mutex lock;
  static std::vector<std::pair<TClearDaysKey, std::shared_ptr<const std::vector<double>>>> kept;
  static uint64_t keptGeneration = 0;
  TMeteoSun sun(aSite);
  const TClearDaysKey key = ClearDaysKeyOf(aSite, sun, aFirst, aNDays);
  std::string folder;
  uint64_t stamp = 0, generation = 0;
  {
    TClearDaysDisk& disk = ClearDaysDisk();
    std::lock_guard<std::mutex> guard(disk.Lock);
    folder = disk.Folder;
    stamp = disk.Stamp;
    generation = disk.Generation;
  }
  {
    std::lock_guard<std::mutex> guard(lock);
    // A cache setting starts the process's list again.
    if (generation != keptGeneration) {
      kept.clear();
      keptGeneration = generation;
    }
    for (const auto& [k, days] : kept)
      if (k == key) return days;
  }
  std::vector<uint64_t> words;
  std::string file;
  std::shared_ptr<const std::vector<double>> days;
  if (!folder.empty()) {
    words = KeyWords(key, stamp);
    file = ClearDaysFileOf(folder, words);
    days = ReadClearDaysFile(file, words, aNDays);
    // A day without any clear-sky irradiation is one the sun never rises on: a zero kept for another day is damage.
    TDate day = aFirst;
    for (int d = 0; days && d < aNDays; ++d, TDateAddDays(day, 1))
      if ((*days)[static_cast<size_t>(d)] == 0 && sun.GlobalCielClairJour(day, 21) > 0) days = nullptr;
  }
  if (!days) {
    auto computed = std::make_shared<std::vector<double>>(static_cast<size_t>(aNDays));
    TDate day = aFirst;
    for (int d = 0; d < aNDays; ++d, TDateAddDays(day, 1))
      (*computed)[static_cast<size_t>(d)] = sun.GlobalCielClairJour(day, 21) / 3.6;
    if (!folder.empty()) WriteClearDaysFile(file, words, *computed);
    days = std::move(computed);
  }
  std::lock_guard<std::mutex> guard(lock);
  constexpr size_t kKeptSites = 8;
  if (kept.size() >= kKeptSites) kept.erase(kept.begin());
  kept.emplace_back(key, days);
  return days;
}

}  // namespace

std::optional<std::vector<double>> DecodeClearSkyDaysFile(std::string_view aBytes,
                                                          const std::vector<uint64_t>& aKeyWords, int aNDays) {
  if (aNDays < 0) return std::nullopt;
  const size_t nWords = aKeyWords.size() + static_cast<size_t>(aNDays) + 2;
  if (aBytes.size() != nWords * sizeof(uint64_t)) return std::nullopt;  // short or long
  std::vector<uint64_t> w(nWords);
  std::memcpy(w.data(), aBytes.data(), aBytes.size());
  if (w.front() != kClearDaysFileMark || !std::equal(aKeyWords.begin(), aKeyWords.end(), w.begin() + 1) ||
      w.back() != Fnv1a(w.data(), (nWords - 1) * sizeof(uint64_t)))
    return std::nullopt;
  std::vector<double> days(static_cast<size_t>(aNDays));
  for (size_t d = 0; d < days.size(); ++d) {
    days[d] = std::bit_cast<double>(w[1 + aKeyWords.size() + d]);
    // A sum that no day can have (negative, not a number, beyond what the sun gives above the atmosphere) marks
    // the file damaged, whatever its hash says.
    if (!(days[d] >= 0 && days[d] <= kClearSkyDayMaxkWh)) return std::nullopt;
  }
  return days;
}

void SetClearSkyDaysCache(const std::string& aFolder, uint64_t aStamp) {
  TClearDaysDisk& disk = ClearDaysDisk();
  std::lock_guard<std::mutex> guard(disk.Lock);
  disk.Folder = aFolder;
  disk.Stamp = aStamp;
  ++disk.Generation;
}

// ---- TMeteoSun ----

TMeteoSun::TMeteoSun(const TGeoSite& aSite) : fSite(aSite), fSun(aSite, kDefaultDate, aSite.HLeg) {}

double TMeteoSun::MilieuIntervSol(const TDate& aDate, int aIntervMinutes, int aTimeShiftMinutes) {
  const double minutes = fSun.SetDateToIntervalCenter(aDate, aIntervMinutes, aTimeShiftMinutes);
  return fSun.IsNightInterval() ? 0.0 : minutes;
}

double TMeteoSun::LinkeOfMonth(int aMonth) const {
  const double tl = fSite.LinkeTurbidity(aMonth);
  return tl > 0.0 ? tl : kDefaultLinkeTurbidity;
}

double TMeteoSun::GlobalCielClairHor(double aLinke) const {
  if (fSun.HSolR <= 0.0) return 0.0;
  const TParams& params = GlobalParams();
  const bool inRange =
      aLinke >= params.GetVal(pi_LinkeTurbidityMin, 2.0) && aLinke <= params.GetVal(pi_LinkeTurbidityMax, 7.0);
  const double tl = inRange ? aLinke : LinkeOfMonth(fSun.fDate.Month);
  return ClearSkyEsra(fSun.HSolR, fSite.Altitude, tl, fSun.SolarConst).Global;
}

double TMeteoSun::GlobalCielClairJour(const TDate& aDate, int aSteps) {
  TDate day = TDateStartOfPeriodOf(aDate, 1);
  day.Hour = 12;
  fSun.SetDate(day);
  double rise = fSun.HSunrise, set = fSun.HSunset;
  if (fSun.DayKind < 0) return 0.0;
  if (fSun.DayKind > 0) {
    rise = 0.0;
    set = 24.0;
  }
  rise = std::max(rise, 0.0);
  set = std::min(set, 24.0);
  if (set <= rise || aSteps <= 0) return 0.0;
  const double step = (set - rise) / aSteps;
  const int year = FullYear(day.Year);
  double sum = 0.0;
  // Only the height is needed at each step (the day's solar constant and turbidity stay): no azimuth, air mass
  // nor stored date per step.
  const double linke = LinkeOfMonth(day.Month);
  for (int k = 0; k < aSteps; ++k) {
    const double hour = rise + (k + 0.5) * step;
    double height = 0.0;
    if (fSun.HeightAtHour(year, day.Month, day.Day, hour, height)) {
      if (height > 0.0) sum += ClearSkyEsra(height, fSite.Altitude, linke, fSun.SolarConst).Global;
    } else {
      fSun.SetDateHour(year, day.Month, day.Day, hour);
      sum += GlobalCielClairHor();
    }
  }
  return sum * step * 0.0036;  // W/m2 over hours to MJ/m2
}

// ---- Clear-day candidates ----

int TMeteo::SetKtCsDays(double aGlobCSMin) {
  TVarSimul* gh = VarMeteo ? VarMeteo->VarSimulByIdent(viGlobHor) : nullptr;
  // The days of the data, whether or not a global is among them: data without global give candidates of index 0
  // and the warning below, and the arrays never keep the length of an earlier, longer period.
  const int nDays = VarMeteo ? std::max(VarMeteo->NValDay(), 0) : 0;
  NKtCSDaysEff = 0;
  DatesKTCS.resize(nDays);
  GlobHCS.resize(nDays);
  KtCsDays.resize(nDays);
  if (nDays <= 0) return 0;
  std::vector<TDate> dates(nDays);
  std::vector<double> clearSky(nDays), index(nDays);
  std::vector<int> order(nDays);
  const double threshold = std::max(aGlobCSMin, 0.1);
  double sumMeasured = 0.0;
  int n = 0;
  TDate day = TDateStartOfPeriodOf(gh != nullptr ? gh->DateDebut : VarMeteo->DateBeg, 1);
  const std::shared_ptr<const std::vector<double>> clearDays = ClearSkyDays(SiteMet, day, nDays);
  for (int d = 1; d <= nDays; ++d, TDateAddDays(day, 1)) {
    const double cs = (*clearDays)[static_cast<size_t>(d - 1)];
    if (cs <= threshold) continue;
    const double measured = gh != nullptr ? gh->ValueN(d, vaDay) / 3.6 : 0.0;
    dates[n] = day;
    clearSky[n] = cs;
    index[n] = measured / cs;
    order[n] = n;
    sumMeasured += measured;
    ++n;
  }
  if (sumMeasured < 10.0)
    ShowWarning("ValueN (viGlobHor, lNoDay, vaDay) = 0: \r\nCheck that the daily accumulations have been done ! ",
                "TMeteo.SetKtCsDays");
  // Ascending by index, equal indices in date order (the clearest day last); an index that is not a number (a
  // damaged measure) counts as the least clear. A year's candidates are sorted at every check of a meteo file:
  // in n log n, not by exchanges.
  const auto key = [&index](int i) {
    const double x = index[static_cast<size_t>(i)];
    return std::isnan(x) ? -std::numeric_limits<double>::infinity() : x;
  };
  std::sort(order.begin(), order.begin() + n, [&key](int a, int b) {
    const double ka = key(a), kb = key(b);
    return ka < kb || (ka == kb && a < b);
  });
  for (int k = 0; k < n; ++k) {
    const auto at = static_cast<size_t>(order[static_cast<size_t>(k)]);
    DatesKTCS[k] = dates[at];
    GlobHCS[k] = clearSky[at];
    KtCsDays[k] = index[at];
  }
  NKtCSDaysEff = n;
  return n;
}

int TMeteo::GetNoValMaxCC(const TDate& aDate) const {
  TMeteoSun sun(SiteMet);
  TDate hour = TDateStartOfPeriodOf(aDate, 1);
  int best = 0;
  double vBest = 0.0;
  for (int h = 0; h < 24; ++h, TDateAddHours(hour, 1)) {
    const double v = sun.MilieuIntervSol(hour, 60, 0) > 0.0 ? sun.GlobalCielClairHor() : 0.0;
    if (v > vBest) {
      vBest = v;
      best = h;
    }
  }
  return best;
}

TDate TMeteo::GetDateBestCs(int aMonth) {
  if (TDateDayDiff(DateFinF, DateDebF) < 1) return DateDebF;
  if (DatesKTCS.empty()) SetKtCsDays(0.1);
  for (int k = NKtCSDaysEff - 1; k >= 0; --k)
    if (aMonth == 0 || aMonth == 13 || DatesKTCS[k].Month == aMonth) return DatesKTCS[k];
  return kDefaultDate;
}

int TMeteo::GetTimeShift(const TDate& aDate) const {
  TVarSimul* gh = VarMeteo ? VarMeteo->VarSimulByIdent(viGlobHor) : nullptr;
  if (gh == nullptr) return 0;
  double values[24] = {};
  const int first = gh->NoValD(aDate, vaHour);
  for (int i = 0; i < 24; ++i) {
    const int no = first + i;
    if (no >= 1 && no <= gh->NValHor) values[i] = gh->ValueN(no, vaHour, uiW_m2);
  }
  // The middles of the sunny parts of the day's hours (of the whole hour at night), found once; the model is then
  // moved from there. From the day's start they are the middles GetNoValMaxCC places its sun at: the hour of the
  // highest clear sky is found from them on the way.
  const bool dayStart = aDate == TDateStartOfPeriodOf(aDate, 1);
  TMeteoSun sun(SiteMet);
  TDate mids[24];
  TDate hour = aDate;
  int best = 0;
  double vBest = 0.0;
  for (int i = 0; i < 24; ++i, TDateAddHours(hour, 1)) {
    const double sunny = sun.MilieuIntervSol(hour, 60, 0);
    mids[i] = sun.DateMI();
    if (!dayStart) continue;
    const double v = sunny > 0.0 ? sun.GlobalCielClairHor() : 0.0;
    if (v > vBest) {
      vBest = v;
      best = i;
    }
  }
  const int iCS = dayStart ? best : GetNoValMaxCC(aDate);
  TSunGeom geom = sun.Sun();
  const double altitude = SiteMet.Altitude;
  auto clearSky = [&](int i, int s) {
    // The sun at the shifted date at once (moving it after setting the middle computed the position twice).
    TDate at = mids[i];
    if (s != 0) TDateAddMinutes(at, s);
    geom.SetDate(at);
    if (geom.HSolR <= 0.0) return 0.0;
    return ClearSkyEsra(geom.HSolR, altitude, sun.LinkeOfMonth(geom.fDate.Month), geom.SolarConst).Global;
  };
  return DayTimeShift(values, iCS, clearSky);
}

int TMeteo::CalculMonthlyTimeShifts() {
  const int n = SetKtCsDays(0.8);
  DatesKTCSMin = 0;
  DatesKTCSMax = 0;
  NMonthsKTCSSignif = 0;
  for (int m = 1; m <= 13; ++m) {
    DatesKTCSM[m] = GetDateBestCs(m);
    const bool found = !TDateIsDefault(DatesKTCSM[m]);
    if (m <= 12 && found) {
      ++NMonthsKTCSSignif;
      if (DatesKTCSMin == 0) DatesKTCSMin = m;
      DatesKTCSMax = m;
    }
    // The whole data's best day is its month's best day: its shift is that month's, not searched again.
    int sameMonth = 0;
    if (m == 13 && found) {
      const int month = DatesKTCSM[13].Month;
      if (month >= 1 && month <= 12 && DatesKTCSM[month] == DatesKTCSM[13]) sameMonth = month;
    }
    TimeShiftM[m] = sameMonth > 0 ? TimeShiftM[sameMonth] : found ? GetTimeShift(DatesKTCSM[m]) : 0.0;
  }
  TimeShiftM[0] = MeanRealArray(std::span<const double>(TimeShiftM.data() + 1, 12), 12, true);
  const double summer[3] = {TimeShiftM[5], TimeShiftM[6], TimeShiftM[7]};
  const double winter[3] = {TimeShiftM[1], TimeShiftM[2], TimeShiftM[12]};
  TimeShiftSummer = static_cast<int32_t>(std::lround(MeanRealArray(summer, 3, true)));
  TimeShiftWinter = static_cast<int32_t>(std::lround(MeanRealArray(winter, 3, true)));
  return n;
}

int TMeteo::NDayMeasure(int aMonth) const {
  const TGlobalVars& gv = ThreadGlobalVars();
  const int nDays = aMonth == 13 ? gv.NBJourAn : (aMonth >= 1 && aMonth <= 12 ? gv.NbJourMois[aMonth] : 0);
  TVarSimul* tm = VarMeteo ? VarMeteo->VarSimulTMeas : nullptr;
  if (tm == nullptr) return nDays;
  int count = 0;
  if (aMonth == 13) {
    for (int d = 1; d <= tm->NValDay; ++d)
      if (tm->ValueN(d, vaDay) > 0.0) ++count;
    return count;
  }
  if (aMonth < 1 || aMonth > 12) return 0;
  TDate first = TDateStartOfPeriodOf(tm->DateDebut, 1);
  TDate monthStart{first.Year, static_cast<uint8_t>(aMonth), 1, 0, 0, 0};
  if (aMonth < first.Month) monthStart.Year = static_cast<uint8_t>((first.Year + 1) % 100);
  TDate next = monthStart;
  TDateAddMonths(next, 1);
  const TDate last = TDateStartOfPeriodOf(tm->DateFin, 1);
  for (TDate day = monthStart; CompareTDate(day, next, 3) < 0; TDateAddDays(day, 1)) {
    if (CompareTDate(day, first, 3) < 0 || CompareTDate(day, last, 3) > 0) continue;
    if (std::fabs(tm->ValueN(tm->NoValD(day, vaDay), vaDay)) > 0.01) ++count;
  }
  return count;
}

bool TMeteo::isTimeShiftWithinRange(int aTimeShift) const { return std::abs(aTimeShift) <= TimeShiftMaxParam(); }

int TMeteo::TimeShiftLimited() {
  IsTimeShiftLimited = true;
  const int tsMax = TimeShiftMaxParam();
  const int tsEff = GlobalParams().GetIntegerVal(pi_TimeShiftEff, 15);
  const int threshold = isPOAMeasured() ? tsEff : tsMax;
  const int e = static_cast<int>(std::lround(TimeShift - TimeShiftM[0]));
  const int mean = static_cast<int>(std::lround(TimeShiftM[0]));
  int shift = 0;
  if (e > threshold)
    shift = threshold + mean;
  else if (e < -threshold)
    shift = -threshold + mean;
  return std::clamp(shift, -tsMax, tsMax);
}

void TMeteo::SecureSourceM(int aYear) {
  std::string s = SiteMet.SourceValM;
  const std::string year = std::to_string(aYear);
  const size_t at = s.find(year);
  if (at != std::string::npos) s.erase(at, 4);
  const size_t open = s.find('(');
  const size_t close = s.find(')');
  if (open != std::string::npos && close != std::string::npos && close > open) s.erase(open, close - open + 1);
  while (!s.empty() && (s.back() == ' ' || s.back() == ',' || s.back() == '-' || s.back() == '_')) s.pop_back();
  SourceM = s;
}

}  // namespace tarvik
