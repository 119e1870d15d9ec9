// Flags of measured data: the hourly and daily 16-bit words of viFlags (hours eliminated by the user or by the
// conditions of a comparison, failing days, missing values).
#include <algorithm>
#include <cstdio>
#include <string>

#include "base/objects/obj_pv.h"
#include "simvars/var_simul.h"
#include "util/text/dates.h"

namespace tarvik {

namespace {

constexpr uint16_t kDayFlagsOfHours = kFlagDayElimUser | kFlagDayFailing;  // 10: carried by every hour of a day
constexpr uint16_t kCondBits = kFlagHourElimCond | kFlagsOtherConds;       // bits 2, 4..7

std::string Hex(uint32_t value, int digits) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%0*X", digits, value);
  return buf;
}

}  // namespace

// The gate of most methods below: without word storage holding at least one hour they do nothing
// or return 0 or false, so they may be called on any variable.
bool TVarSimul::FlagsActive() const { return VarIdent == viFlags && fStoreMode == smWord && !ValHorWord.empty(); }

uint8_t TVarSimul::FlagsNew(uint8_t FlagsOld) {
  uint8_t f = FlagsOld;
  // Moves bits 3..6 up to 4..7, drops the old bit 7 and leaves bits 0..2 alone, so 0x1A becomes
  // 0x32. The loop has to run downwards: going up, bit 3 would be copied into bit 4, then 5, and
  // so on to 7.
  for (int n = 7; n >= 4; --n) {
    f = static_cast<uint8_t>(f & ~(1u << n));
    if (f & (1u << (n - 1))) f = static_cast<uint8_t>(f | (1u << n));
  }
  // Bit 3 has just been copied into bit 4, so it is left free.
  return static_cast<uint8_t>(f & ~(1u << 3));
}

void TVarSimul::SetFlag(int aNoVal, int aNoFlag, tVarAcc aVarAcc) {
  if (!FlagsActive() || aNoFlag < 0 || aNoFlag > 15) return;
  const uint16_t mask = static_cast<uint16_t>(1u << aNoFlag);
  const int size = static_cast<int>(ValHorWord.size());
  if (aVarAcc == vaHour) {
    if (aNoVal >= 1 && aNoVal <= size) ValHorWord[static_cast<size_t>(aNoVal - 1)] |= mask;
  } else if (aVarAcc == vaDay) {
    const int h1 = FirstHourOfDay(aNoVal);
    // Hours count from 1 and the vector from 0. Clipping at both ends lets a day reach past the
    // stored hours; the rest of it is still marked. The day words are not touched here, they
    // follow at the next SetFlagsDays.
    for (int h = std::max(h1, 1); h <= std::min(h1 + 23, size); ++h) ValHorWord[static_cast<size_t>(h - 1)] |= mask;
  }
}

void TVarSimul::RazFlag(int aNoVal, int aNoFlag, tVarAcc aVarAcc) {
  if (!FlagsActive() || aNoFlag < 0 || aNoFlag > 15) return;
  const uint16_t keep = static_cast<uint16_t>(~(1u << aNoFlag));
  const int size = static_cast<int>(ValHorWord.size());
  if (aVarAcc == vaHour) {
    if (aNoVal >= 1 && aNoVal <= size) ValHorWord[static_cast<size_t>(aNoVal - 1)] &= keep;
  } else if (aVarAcc == vaDay) {
    const int h1 = FirstHourOfDay(aNoVal);
    for (int h = std::max(h1, 1); h <= std::min(h1 + 23, size); ++h) ValHorWord[static_cast<size_t>(h - 1)] &= keep;
  }
}

// For a day, option 0 reads the day bits from its first hour alone, which relies on every hour of
// the day carrying the same ones; option 1 combines all 24 hours; option 2 returns the stored day
// word, which is only as recent as the last SetFlagsDays or MergeFlags.
uint16_t TVarSimul::GetFlags(int aNoVal, int aOption, tVarAcc aVarAcc) const {
  if (!FlagsActive()) return 0;
  const int size = static_cast<int>(ValHorWord.size());
  const auto hour = [&](int h) -> uint16_t { return h >= 1 && h <= size ? ValHorWord[static_cast<size_t>(h - 1)] : 0; };
  if (aVarAcc == vaHour) return hour(aNoVal);
  if (aVarAcc != vaDay) return 0;
  const int h1 = FirstHourOfDay(aNoVal);
  switch (aOption) {
    case 0: return static_cast<uint16_t>(hour(h1) & kDayFlagsOfHours);
    case 1: {
      uint16_t f = 0;
      for (int h = h1; h < h1 + 24; ++h) f = static_cast<uint16_t>(f | hour(h));
      return f;
    }
    case 2:
      return aNoVal >= 1 && static_cast<size_t>(aNoVal) <= ValDayWord.size() ? ValDayWord[static_cast<size_t>(aNoVal - 1)]
                                                                             : 0;
    default: return 0;
  }
}

// Option 0 adds bits and never clears any. Option 1 replaces: the whole word for an hour, but only
// the day bits for a day, so that the hours keep their own marks. The result is true only if at
// least one stored word really changed; setting bits that are already there returns false.
bool TVarSimul::SetFlags(int aNoVal, int aOption, uint16_t aFlags, tVarAcc aVarAcc) {
  if (!FlagsActive()) return false;
  const int size = static_cast<int>(ValHorWord.size());
  bool changed = false;
  const auto apply = [&](int h, bool replaceDayBits) {
    if (h < 1 || h > size) return;
    uint16_t& w = ValHorWord[static_cast<size_t>(h - 1)];
    const uint16_t old = w;
    if (replaceDayBits)
      w = static_cast<uint16_t>((w & ~kDayFlagsOfHours) | (aFlags & kDayFlagsOfHours));
    else
      w = static_cast<uint16_t>(w | aFlags);
    changed = changed || w != old;
  };
  if (aVarAcc == vaHour) {
    if (aOption == 0) {
      apply(aNoVal, false);
    } else if (aOption == 1 && aNoVal >= 1 && aNoVal <= size) {
      uint16_t& w = ValHorWord[static_cast<size_t>(aNoVal - 1)];
      changed = w != aFlags;
      w = aFlags;
    }
  } else if (aVarAcc == vaDay && (aOption == 0 || aOption == 1)) {
    const int h1 = FirstHourOfDay(aNoVal);
    for (int h = h1; h < h1 + 24; ++h) apply(h, aOption == 1);
  }
  return changed;
}

// Derives the day bits from the hours, then writes them back to every hour of the day and to the
// day word. A day fails when each of its stored hours has some condition bit, not necessarily the
// same one, or when an hour already carries the failing bit; user elimination works likewise. Day
// bits thus persist from one call to the next: to lift one, clear it in all the hours of the day
// first.
void TVarSimul::SetFlagsDays() {
  if (!FlagsActive()) return;
  const int size = static_cast<int>(ValHorWord.size());
  for (int d = 1; d <= NValDay; ++d) {
    const int h1 = FirstHourOfDay(d);
    const int hLast = std::min(h1 + 23, size);
    // The all-hours tests start as true, so a day without stored hours would come out as failing
    // and eliminated if it were not skipped.
    if (h1 < 1 || h1 > hLast) continue;
    bool allCond = true, anyFailing = false, allUser = true, anyUserDay = false;
    for (int h = h1; h <= hLast; ++h) {
      const uint16_t w = ValHorWord[static_cast<size_t>(h - 1)];
      allCond = allCond && (w & kCondBits) != 0;
      anyFailing = anyFailing || (w & kFlagDayFailing) != 0;
      allUser = allUser && (w & kFlagHourElimUser) != 0;
      anyUserDay = anyUserDay || (w & kFlagDayElimUser) != 0;
    }
    const bool b = allCond || anyFailing;
    const bool c = allUser || anyUserDay;
    const uint16_t dayBits = static_cast<uint16_t>((b ? kFlagDayFailing : 0) | (c ? kFlagDayElimUser : 0));
    for (int h = h1; h <= hLast; ++h) {
      uint16_t& w = ValHorWord[static_cast<size_t>(h - 1)];
      w = static_cast<uint16_t>((w & ~kDayFlagsOfHours) | dayBits);
    }
    // The day word is overwritten, not combined: other bits it held are lost.
    if (static_cast<size_t>(d) <= ValDayWord.size()) ValDayWord[static_cast<size_t>(d - 1)] = dayBits;
  }
}

uint16_t TVarSimul::ORFlags(tVarAcc aVarAcc) const {
  // There is no FlagsActive test here: empty storage simply gives 0, and so does any step other
  // than hour or day.
  const std::vector<uint16_t>* words = aVarAcc == vaHour ? &ValHorWord : aVarAcc == vaDay ? &ValDayWord : nullptr;
  if (!words) return 0;
  uint16_t f = 0;
  for (uint16_t w : *words) f = static_cast<uint16_t>(f | w);
  return f;
}

int TVarSimul::NHourElim(int aNoVal, uint16_t aMask, tVarAcc aVarAcc) const {
  if (!FlagsActive()) return 0;
  int first = 0, last = -1;
  switch (aVarAcc) {
    case vaHour:
      first = last = aNoVal;
      break;
    case vaDay:
      first = FirstHourOfDay(aNoVal);
      last = first + 23;
      break;
    // Months count from the one containing DateDebut, which may be partial. With a start on 15
    // March at 0 h, month 1 begins before the data and is raised to hour 1, ending at hour 408 (17
    // days); month 2 starts at hour 409.
    case vaMonth: {
      TDate start = DateDebut;
      TDateAddMonths(start, aNoVal - 1);
      TDateStartOfMonth(start);
      TDate next = start;
      TDateAddMonths(next, 1);
      first = std::max(TDateHourDiff(start, DateDebut) + 1, 1);
      last = std::min(TDateHourDiff(next, DateDebut), NValHor);
      break;
    }
    default: return 0;
  }
  first = std::max(first, 1);
  last = std::min(last, static_cast<int>(ValHorWord.size()));
  int n = 0;
  // An hour counts once, however many bits of the mask it has. The clipping above leaves an empty
  // range, hence 0, for periods outside the data.
  for (int h = first; h <= last; ++h)
    if (ValHorWord[static_cast<size_t>(h - 1)] & aMask) ++n;
  return n;
}

// Words are paired by index and no dates are compared, so both variables must start at the same
// hour for the result to make sense. Bits are only added, and entries beyond the shorter of the
// two keep their value.
void TVarSimul::MergeFlags(const TVarSimul& aVarSimul) {
  if (!ValHorWord.empty() && !aVarSimul.ValHorWord.empty()) {
    // A negative count is raised to 0 before the cast; as size_t it would become huge and no
    // longer limit the length.
    const size_t n = std::min({static_cast<size_t>(std::max(NValHor, 0)), static_cast<size_t>(std::max(aVarSimul.NValHor, 0)),
                               ValHorWord.size(), aVarSimul.ValHorWord.size()});
    for (size_t i = 0; i < n; ++i) ValHorWord[i] |= aVarSimul.ValHorWord[i];
  }
  if (!ValDayWord.empty() && !aVarSimul.ValDayWord.empty()) {
    const size_t n = std::min({static_cast<size_t>(std::max(NValDay, 0)), static_cast<size_t>(std::max(aVarSimul.NValDay, 0)),
                               ValDayWord.size(), aVarSimul.ValDayWord.size()});
    for (size_t i = 0; i < n; ++i) ValDayWord[i] |= aVarSimul.ValDayWord[i];
  }
}

std::string TVarSimul::DisplayFlags(int aNoDay, int aNMes) const {
  const auto* obj = dynamic_cast<const TObjPV*>(Parent);
  std::string s = obj && obj->ObjPVType == pvDataMeas ? "Flags in DataMes," : "Flags in TVCalculMes,";
  const auto* modif = dynamic_cast<const TModifObjPV*>(Parent);
  s += " Modif=" + Hex(modif ? modif->GetModifVal() : 0, 8) + "\r\n";
  // Starts one entry before the requested day, and the loop's two extra lines give one entry of
  // context on each side of the aNMes asked for. Entries outside the data are listed with a zero
  // word.
  int n = VarAcc == vaHour ? FirstHourOfDay(aNoDay) - 1 : VarAcc == vaDay ? aNoDay - 1 : -1;
  for (int line = 0; line < aNMes + 2; ++line, ++n) {
    TDate date = DateDebut;
    // Entry 1 is DateDebut itself, hence n - 1.
    TDateAddHours(date, n - 1);
    const uint16_t word = n >= 1 && static_cast<size_t>(n) <= ValHorWord.size() ? ValHorWord[static_cast<size_t>(n - 1)] : 0;
    s += std::to_string(n) + ":  " + DateStr(date, "dd/mm/yy hh:nn") + "  Flags = " + Hex(word, 4);
    if (VarAcc == vaHour && n % 24 == 1) {
      // The day word appears once, at the first hour of each block of 24: n = 25 gives day 2.
      const int d = n / 24 + 1;
      const uint16_t dayWord =
          d >= 1 && static_cast<size_t>(d) <= ValDayWord.size() ? ValDayWord[static_cast<size_t>(d - 1)] : 0;
      s += "  FlagD = " + Hex(dayWord, 4);
    }
    s += "\r\n";
  }
  return s;
}

}  // namespace tarvik
