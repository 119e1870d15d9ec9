#include "simvars/var_simul.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "simvars/var_simul_list.h"
#include "util/core/log.h"
#include "util/core/runtime_env.h"
#include "util/core/ui_bridge.h"
#include "util/text/dates.h"
#include "util/text/number_format.h"
#include "util/text/string_utils.h"

namespace tarvik {

namespace {

constexpr double kWordSpan = 65535.0;
constexpr int kMaxWordHours = 8784;  // a leap year
constexpr int kMaxWordDays = 366;

// The next field of a definition string from a running position (past the separator afterwards).
std::string_view NextField(std::string_view text, size_t& pos) {
  if (pos > text.size()) return {};
  const size_t sep = text.find(';', pos);
  const size_t end = sep == std::string_view::npos ? text.size() : sep;
  std::string_view field = text.substr(pos, end - pos);
  pos = end + 1;
  return field;
}

// A definition field read as an integer: 0 when empty or not a number.
int FieldInt(std::string_view field) {
  const std::string_view t = TrimSpacesView(field);
  int value = 0;
  const char* first = t.data();
  const char* last = t.data() + t.size();
  if (!t.empty() && *first == '+') ++first;
  const auto [ptr, ec] = std::from_chars(first, last, value);
  return ec == std::errc() && ptr == last ? value : 0;
}

// Legacy indices of the files of version 3.0.9 and older, where a few array losses were numbered differently.
int MapOldIndex309(int index) {
  switch (index) {
    case 41: return 42;
    case 42: return 43;
    case 43: return 41;
    case 44: return 40;
    default: return index >= 45 && index <= 51 ? index - 1 : index;
  }
}

tVarMode VarModeOfKind(tUnitVarType kind, bool hasAssoc1) {
  using enum tUnitVarType;
  switch (kind) {
    case vtUndef:
    case vtGroup: return vmNone;
    case vtFlags: return vmFlags;
    case vtTemper:
    case vtVoltage:
    case vtFlowR:
    case vtHead:
    case vtFactor: return hasAssoc1 ? vmCondAver : vmAver;
    case vtWindVel:
    case vtPower:
    case vtLength:
    case vtZIrrad:
    case vtYFactor: return vmAver;
    default: return vmAccum;
  }
}

tVarMode VarModeSsOfKind(tUnitVarType kind) {
  using enum tUnitVarType;
  switch (kind) {
    case vtNbHours:
    case vtIrrad:
    case vtTemper:
    case vtWindVel:
    case vtVoltage:
    case vtPower:
    case vtHead:
    case vtFactor: return vmAver;
    case vtEnergy:
    case vtEnerPF:
    case vtCurrent:
    case vtFlowR: return vmAccum;
    default: return vmNone;
  }
}

// Finite single values to words: w = (v - vMin) x scale rounded half to even, 0 outside the word range. Round half to
// even, as nearbyint does in the default rounding mode: adding and taking away 1.5 x 2^52 leaves the nearest integer
// of any |x| < 2^51 (larger values are out of the word range either way). Without SSE4.1 nearbyint is a library
// call per value, and a run converts some hundred thousand of them. A second copy for processors with AVX2 takes
// four values per operation rather than two; the operations and their order are the same (no fused multiply-add),
// so are the words. The thread and address checkers' builds keep the one copy: the copies' resolver runs while the
// program is loaded, before the checker's runtime is up.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__SANITIZE_THREAD__) && !defined(__SANITIZE_ADDRESS__)
__attribute__((target_clones("avx2", "default")))
#endif
void FiniteSinglesToWords(const float* aIn, uint16_t* aOut, int aN, double aMin, double aScale) {
  constexpr double kRoundShift = 6755399441055744.0;  // 1.5 x 2^52
  for (int i = 0; i < aN; ++i) {
    const double w = ((static_cast<double>(aIn[i]) - aMin) * aScale + kRoundShift) - kRoundShift;
    aOut[i] = w >= 0.0 && w <= kWordSpan ? static_cast<uint16_t>(w) : uint16_t{0};
  }
}

// Words of single values scaled between vMin and vMax; a value that cannot be represented becomes 0. aFinite: the
// values are known to be finite (their extremes were just found), so they are not checked again.
void SinglesToWords(const std::vector<float>& singles, int count, double vMin, double vMax, TVarIdent ident,
                    std::vector<uint16_t>& words, bool aFinite) {
  words.assign(static_cast<size_t>(count), 0);
  const double range = vMax - vMin;
  if (range <= 1e-9) return;
  const double scale = kWordSpan / range;
  const int n = std::min(count, static_cast<int>(singles.size()));
  const float* in = singles.data();
  uint16_t* out = words.data();
  // Values are finite but for a fault: checked in one pass (v - v is 0 for a finite value only), then converted
  // in a loop without a branch to a warning, which the compiler can run on several values at once.
  bool finite = aFinite;
  if (!finite) {
    finite = true;
    for (int i = 0; i < n; ++i) finite &= in[i] - in[i] == 0.0f;
  }
  if (finite) {
    FiniteSinglesToWords(in, out, n, vMin, scale);
    return;
  }
  for (int i = 0; i < n; ++i) {
    if (!std::isfinite(in[i])) {
      ShowWarning("VarIdent = " + VarIdentToStr(ident) + "\r\nValHorSingle[" + std::to_string(i) +
                      "] = " + std::to_string(static_cast<double>(in[i])),
                  "TVarSimul.SetWordMode");
      continue;
    }
    FiniteSinglesToWords(in + i, out + i, 1, vMin, scale);
  }
}

// The extremes of the first count values; true when every one of them is finite.
bool MinMaxOf(const std::vector<float>& values, int count, double& vMin, double& vMax) {
  const int n = std::min(count, static_cast<int>(values.size()));
  if (n <= 0) return true;
  const float* in = values.data();
  // The smallest and largest value in eight lanes, two vectors of four (a single running minimum is one long chain
  // of dependent comparisons, and the compiler does not find vectors in eight scalar lanes); lane k sees the values
  // i + k. Exact for finite values, whose order does not matter; not a number anywhere leaves the one-by-one pass
  // below, whose result depends on where it stands. Finiteness is summed as v - v in each lane, arithmetic rather
  // than a branch: the sums stay 0 while every value is finite, and become not a number for good with the first one
  // that is not.
  constexpr int kLanes = 8;
  using TFour = float __attribute__((vector_size(16)));
  const TFour first = TFour{} + in[0];
  TFour lo0 = first, lo1 = first, hi0 = first, hi1 = first, nf0 = {}, nf1 = {};
  int i = 0;
  for (; i + kLanes <= n; i += kLanes) {
    TFour a, b;
    std::memcpy(&a, in + i, sizeof a);
    std::memcpy(&b, in + i + 4, sizeof b);
    lo0 = a < lo0 ? a : lo0;
    lo1 = b < lo1 ? b : lo1;
    hi0 = hi0 < a ? a : hi0;
    hi1 = hi1 < b ? b : hi1;
    nf0 += a - a;
    nf1 += b - b;
  }
  // The lanes copied out whole (taking them one by one made the compiler keep the vectors in memory in the loop).
  float lo[kLanes], hi[kLanes], nonFinite[4];
  std::memcpy(lo, &lo0, sizeof lo0);
  std::memcpy(lo + 4, &lo1, sizeof lo1);
  std::memcpy(hi, &hi0, sizeof hi0);
  std::memcpy(hi + 4, &hi1, sizeof hi1);
  const TFour nf = nf0 + nf1;  // each lane 0, or not a number for good
  std::memcpy(nonFinite, &nf, sizeof nf);
  bool allFinite = true;
  for (const float f : nonFinite) allFinite = allFinite && f == 0.0f;
  float l = lo[0], h = hi[0];
  for (int k = 0; k < kLanes; ++k) {
    l = lo[k] < l ? lo[k] : l;
    h = h < hi[k] ? hi[k] : h;
  }
  for (; i < n; ++i) {
    const float v = in[i];
    allFinite = allFinite && v - v == 0.0f;
    l = v < l ? v : l;
    h = h < v ? v : h;
  }
  if (allFinite) {
    // A one-by-one pass keeps the first of equal values: only the zeros' signs can tell, so a zero extreme takes
    // the sign of the first zero.
    if (l == 0.0f || h == 0.0f) {
      const float* zero = std::find(in, in + n, 0.0f);
      if (l == 0.0f) l = *zero;
      if (h == 0.0f) h = *zero;
    }
    vMin = l;
    vMax = h;
    return true;
  }
  double dlo = in[0], dhi = in[0];
  for (int j = 1; j < n; ++j) {
    const double v = in[j];
    dlo = std::min(dlo, v);
    dhi = std::max(dhi, v);
  }
  vMin = dlo;
  vMax = dhi;
  return false;
}

}  // namespace

TVarSimul::TVarSimul(TVarSimulList* aParentList, TTaggedObject* aParent, TVarIdent aVarIdent)
    : VarIdent(aVarIdent), Parent(aParent), ParentList(aParentList) {}

TVarSimul::~TVarSimul() { FreeData(); }

std::unique_ptr<TTaggedObject> TVarSimul::NewInstance() const { return std::make_unique<TVarSimul>(); }

// ---------------------------------------------------------------- definition

bool TVarSimul::SetDefaultValues(char aSystem, int aCategory) {
  const std::string_view def = VarDefinition(VarIdent);
  if (def.empty()) return true;
  const auto bit = [aCategory](int n) { return (aCategory & (1 << n)) != 0; };
  const std::string prefix = "vi" + VarIdentToStr(VarIdent);
  std::string messages;
  bool result = true;
  size_t pos = 0;

  const std::string_view f1 = NextField(def, pos);
  if (bit(0)) {
    std::string acr = TrimSpaces(f1);
    for (char& c : acr)
      if (c == ' ' || c == '/') c = '_';
    Acronym = acr;
    if (VarIdent != viFlags && VarIdent != viMI_O && !SameTextAscii("vi" + Acronym, prefix))
      messages += prefix + ": Acronym <> VarIdent :\r\nVarIdentStr = " + prefix + "\r\nAcronym read = " + Acronym +
                  "\r\n";
  }
  const std::string_view f2 = NextField(def, pos);
  if (bit(1)) {
    VarType = StrToVarType(f2);
    if (VarType == tUnitVarType::vtUndef && VarIdent <= viPRTemp) messages += prefix + ": VarType undefined\r\n";
  }
  const std::string_view f3 = NextField(def, pos);
  if (bit(2)) result = aSystem == '*' || f3.find(aSystem) != std::string_view::npos;

  OldIndex = FieldInt(NextField(def, pos));
  TVersion version;
  if (ListFileVersion(version) && version.IsOlderThanOrEqualTo(3, 0, 9)) OldIndex = MapOldIndex309(OldIndex);

  const std::string_view f5 = NextField(def, pos);
  if (bit(3)) {
    VarStore = StrToVarStore(f5);
    if (VarStore == vsUndef) messages += prefix + ": VarStore undefined\r\n";
    VarAcc = VarStore == vsSimul || VarStore == vsShow ? vaMonth : VarStore == vsMeas ? vaHour : vaNone;
  }
  TVarIdent assoc[4] = {viNone, viNone, viNone, viNone};
  for (TVarIdent& a : assoc) {
    const std::string name = RemoveAllSpaces(NextField(def, pos));
    if (name.empty()) continue;
    a = StrToVarIdent(name);
    if (a == viNone && bit(4)) messages += prefix + ": associated variable not well defined\r\n";
  }
  if (bit(4)) {
    VarAssoc1 = assoc[0];
    VarAssoc2 = assoc[1];
    VarAssoc3 = assoc[2];
    VarAssoc4 = assoc[3];
    if (ListIsConcentrating() && VarIdent >= viYr && VarIdent <= viPR) VarAssoc1 = viBeamNor;
    if (ListSystemType() == stGrid && VarIdent == viSolFrac) {
      VarAssoc1 = viE_User;
      VarAssoc2 = viE_Solar;
    }
  }
  if (bit(5)) {
    VarMode = VarModeOfKind(VarType, VarAssoc1 != viNone);
    if (IsDiffuseAlbedoFactor(VarIdent)) VarMode = vmNone;
    switch (VarIdent) {
      case viI_Boost: VarMode = vmAverNotNull; break;
      case viSOC_Beg: VarMode = vmInstDeb; break;
      case viSOC_End:
      case viSOWCycl:
      case viSOWStat:
      case viWStored: VarMode = vmInstEnd; break;
      case viCapaEff: VarMode = vmAver; break;
      default: break;
    }
  }
  if (bit(6)) VarModeSs = VarModeSsOfKind(VarType);
  const std::string_view f10 = NextField(def, pos);
  if (bit(7) && TrimSpacesView(f10).size() <= 10) messages += prefix + ": the libelle seems invalid\r\n";

  if (!messages.empty() && RuntimeEnv().Debug) {
    ShowWarning(messages, "Error in TVarSimul.SetDefaultValues");
    WriteLogMsg(messages, "TVarSimul", "SetDefaultValues", ltErr);
    result = false;
  }
  return result;
}

void TVarSimul::CheckSetDefaultValues() {
  const TVarIdent saved = VarIdent;
  for (int i = kFirstVarIdent; i <= kLastVarIdent; ++i) {
    VarIdent = static_cast<TVarIdent>(i);
    SetDefaultValues('*', kAllVarCategories);
  }
  ShowWarning("Checked the whole TVarSimul set", "TVarSimul.CheckSetDefaultValues");
  VarIdent = saved;
  SetDefaultValues('*', kAllVarCategories);
}

void TVarSimul::StandardInit(const TDate& DateBeg, const TDate& DateEnd) {
  SetDefaultValues('*', kAllVarCategories);
  DateDebut = DateBeg;
  DateFin = DateEnd;
  VarMode = vmAccum;
  VarStore = vsSimul;
  InitSimulData(smSingle, vaHour);
}

void TVarSimul::StandardInit(int aYearBeg) {
  TDate beg = kDefaultDate;
  beg.Year = static_cast<uint8_t>(((aYearBeg % 100) + 100) % 100);
  TDate end = beg;
  TDateAddMonths(end, 12);
  TDateAddHours(end, -1);
  StandardInit(beg, end);
}

void TVarSimul::CopyInst(const TVarSimul& aVarSimul) {
  if (&aVarSimul == this) return;
  TTaggedObject::CopyInst(aVarSimul);
  VarIdent = aVarSimul.VarIdent;
  VarType = aVarSimul.VarType;
  VarAcc = aVarSimul.VarAcc;
  VarMode = aVarSimul.VarMode;
  VarModeSs = aVarSimul.VarModeSs;
  VarStore = aVarSimul.VarStore;
  VarAssoc1 = aVarSimul.VarAssoc1;
  VarAssoc2 = aVarSimul.VarAssoc2;
  VarAssoc3 = aVarSimul.VarAssoc3;
  VarAssoc4 = aVarSimul.VarAssoc4;
  fStoreMode = aVarSimul.fStoreMode;
  OldIndex = aVarSimul.OldIndex;
  // The owners are not copied: a copy belongs to the list (and the owner) it was created in. Taking the source's
  // list would let the copy read its period and weights from another object, which may be freed before it.
  LeftAxisSelected = aVarSimul.LeftAxisSelected;
  RightAxisSelected = aVarSimul.RightAxisSelected;
  ValASim() = aVarSimul.ValASim();
  ValBSim() = aVarSimul.ValBSim();
  ValHSim() = aVarSimul.ValHSim();
  ValDSim() = aVarSimul.ValDSim();
  ValMSim() = aVarSimul.ValMSim();
  DateDebut = aVarSimul.DateDebut;
  DateFin = aVarSimul.DateFin;
  NValMonth = aVarSimul.NValMonth;
  NValDay = aVarSimul.NValDay;
  NValHor = aVarSimul.NValHor;
  ValHMin = aVarSimul.ValHMin;
  ValHMax = aVarSimul.ValHMax;
  ValDMin = aVarSimul.ValDMin;
  ValDMax = aVarSimul.ValDMax;
  Acronym = aVarSimul.Acronym;
  ShortLib = aVarSimul.ShortLib;
  ValMonth = aVarSimul.ValMonth;
  ValDayWord = aVarSimul.ValDayWord;
  ValDaySingle = aVarSimul.ValDaySingle;
  ValHorWord = aVarSimul.ValHorWord;
  ValHorSingle = aVarSimul.ValHorSingle;
}

uint32_t TVarSimul::IsEqual(const TVarSimul* RefVarSimul) const {
  if (!RefVarSimul) return 1;
  const TVarSimul& r = *RefVarSimul;
  uint32_t d = 0;
  const auto set = [&d](int n, bool differs) {
    if (differs) d |= 1u << n;
  };
  set(0, VarIdent != r.VarIdent);
  set(1, TrimSpaces(Acronym) != TrimSpaces(r.Acronym));
  set(2, VarAcc != r.VarAcc);
  set(3, VarType != r.VarType);
  set(4, VarStore != r.VarStore);
  set(5, VarMode != r.VarMode);
  set(6, VarModeSs != r.VarModeSs);
  set(7, VarAssoc1 != r.VarAssoc1);
  set(8, VarAssoc2 != r.VarAssoc2);
  set(9, VarAssoc3 != r.VarAssoc3);
  set(10, VarAssoc4 != r.VarAssoc4);
  set(11, !(DateDebut == r.DateDebut));
  set(12, !(DateFin == r.DateFin));
  if ((d & 0x14u) == 0 && HoldsData() && VarAcc == vaMonth) {
    const bool has = !ValMonth.empty(), refHas = !r.ValMonth.empty();
    if (has != refHas) {
      d |= 1u << 13;
    } else if (has) {
      // Monthly values compared as shown: 5 significant digits, at most 2 decimals.
      for (size_t i = 0; i < 12 && i < ValMonth.size() && i < r.ValMonth.size(); ++i) {
        const double a = ValMonth[i], b = r.ValMonth[i];
        const double mag = std::max(std::fabs(a), std::fabs(b));
        const double f = std::pow(10.0, SignifDecimals(mag, 5, 2));
        if (std::nearbyint(a * f) != std::nearbyint(b * f)) {
          d |= 1u << 13;
          break;
        }
      }
    }
  }
  return d;
}

// ---------------------------------------------------------------- storage

void TVarSimul::SetWordMode() {
  if (!HoldsData() || (fStoreMode != smSingle && fStoreMode != smSimul)) {
    fStoreMode = smWord;
    return;
  }
  SetNVal();
  const bool hourly = VarAcc == vaHour;
  const bool daily = VarAcc == vaHour || VarAcc == vaDay;
  // Values are converted only when the whole period fits in words; otherwise they stay in single storage
  // untouched rather than being dropped.
  const bool hoursFit = NValHor > 0 && NValHor <= kMaxWordHours;
  const bool daysFit = NValDay > 0 && NValDay <= kMaxWordDays;
  if ((hourly && !hoursFit && !ValHorSingle.empty()) || (daily && !daysFit && !ValDaySingle.empty())) {
    WriteLogMsg("VarIdent = " + VarIdentToStr(VarIdent) + ": " + std::to_string(NValHor) + " hours, " +
                    std::to_string(NValDay) + " days do not fit in words; values kept in single storage",
                "TVarSimul", "SetWordMode", ltDev);
    return;
  }
  if (hourly) {
    bool finite = false;
    if (VarIdent == viFlags) {
      ValHMin = 0.0;
      ValHMax = kWordSpan;
    } else if (!ValHorSingle.empty()) {
      finite = MinMaxOf(ValHorSingle, NValHor, ValHMin, ValHMax);
    } else {
      ShowWarning("VarIdent = " + VarIdentToStr(VarIdent) + ", VarStore = " + VarStoreToStr(VarStore) +
                      ", fStoreMode = " + StoreModeToStr(fStoreMode) + "\r\nValHorSingle = " +
                      std::to_string(ValHorSingle.size()) + "  (should be not empty)\r\nValHorWord = " +
                      std::to_string(ValHorWord.size()) + "  (should be nil).",
                  "TVarSimul.SetWordMode");
    }
    if (ValHMax - ValHMin < 1e-9) ValHMax = ValHMin + 100.0;
    if (hoursFit) {
      SinglesToWords(ValHorSingle, NValHor, ValHMin, ValHMax, VarIdent, ValHorWord, finite);
      ValHorSingle.clear();
      ValHorSingle.shrink_to_fit();
    }
  }
  if (daily) {
    bool finite = false;
    if (VarIdent == viFlags) {
      ValDMin = 0.0;
      ValDMax = kWordSpan;
    } else if (!ValDaySingle.empty()) {
      finite = MinMaxOf(ValDaySingle, NValDay, ValDMin, ValDMax);
    }
    if (daysFit) {
      SinglesToWords(ValDaySingle, NValDay, ValDMin, ValDMax, VarIdent, ValDayWord, finite);
      ValDaySingle.clear();
      ValDaySingle.shrink_to_fit();
    }
  }
  fStoreMode = smWord;
}

void TVarSimul::SetSingleMode() {
  if (HoldsData() && fStoreMode == smWord && VarType != tUnitVarType::vtFlags) {
    if (VarAcc == vaHour) {
      std::vector<float> hours(static_cast<size_t>(std::max(NValHor, 0)));
      for (int n = 1; n <= NValHor; ++n) hours[static_cast<size_t>(n - 1)] = static_cast<float>(ReadBack(n, vaHour));
      ValHorSingle = std::move(hours);
      ValHorWord.clear();
      ValHorWord.shrink_to_fit();
    }
    if (VarAcc == vaHour || VarAcc == vaDay) {
      std::vector<float> days(static_cast<size_t>(std::max(NValDay, 0)));
      for (int n = 1; n <= NValDay; ++n) days[static_cast<size_t>(n - 1)] = static_cast<float>(ReadBack(n, vaDay));
      ValDaySingle = std::move(days);
      ValDayWord.clear();
      ValDayWord.shrink_to_fit();
    }
  }
  if (VarType != tUnitVarType::vtFlags) fStoreMode = smSingle;
}

void TVarSimul::CountsFromPeriod() {
  int32_t h = 0, d = 0, m = 0;
  if (ListCounts(h, d, m)) {
    NValHor = h;
    NValDay = d;
    NValMonth = m;
  } else {
    NValHor = TDateHourDiff(DateFin, DateDebut) + 1;
    NValDay = TDateDayDiff(DateFin, DateDebut) + 1;
    NValMonth = TDateMonthDiff(DateFin, DateDebut) + 1;
  }
  if (NValHor < 24 * NValDay) NValHor = 24 * NValDay;
}

void TVarSimul::SetNVal() { CountsFromPeriod(); }

void TVarSimul::SetValMinMax() {
  if (VarStore != vsSimul && VarStore != vsShow) return;
  if (VarAcc == vaHour) {
    double lo = 1.79e308, hi = -1.79e308;
    for (int n = 1; n <= NValHor; ++n) {
      const double v = ReadBack(n, vaHour);
      lo = std::min(lo, v);
      hi = std::max(hi, v);
    }
    ValHMin = lo;
    ValHMax = hi;
  }
  if (VarAcc == vaHour || VarAcc == vaDay) {
    double lo = 1.79e308, hi = -1.79e308;
    for (int n = 1; n <= NValDay; ++n) {
      const double v = ReadBack(n, vaDay);
      lo = std::min(lo, v);
      hi = std::max(hi, v);
    }
    ValDMin = lo;
    ValDMax = hi;
  }
}

bool TVarSimul::IsSignificant() {
  if (VarIdent == viTMeas) {
    if (!IsValHorSingleAssigned() && !IsValHorWordAssigned()) return false;
    for (int n = 1; n <= NValHor; ++n)
      if (std::fabs(ReadBack(n, vaHour) - 1.0) > 0.001) return true;
    return false;
  }
  if (VarIdent == viFlags) {
    if (!IsValHorSingleAssigned() && !IsValHorWordAssigned()) return false;
    for (int n = 1; n <= NValHor; ++n)
      if (std::fabs(ReadBack(n, vaHour)) > 0.01) return true;
    return false;
  }
  return true;
}

std::string TVarSimul::VarTypeStr() const { return VarTypeToStr(VarType); }

char TVarSimul::VarTypeChar() const { return VarTypeCharOf(VarType); }

bool TVarSimul::IsHourly() const {
  if (VarStore == vsSimul) return VarAcc == vaHour;
  if (VarStore != vsShow) return false;
  for (TVarIdent a : {VarAssoc1, VarAssoc2, VarAssoc3, VarAssoc4}) {
    if (a == viNone) continue;
    const TVarSimul* v = ListVar(a);
    if (!v || v->VarAcc != vaHour) return false;
  }
  return true;
}

// ---------------------------------------------------------------- values read back

double TVarSimul::ReadBack(int aNoVal, tVarAcc aVarAcc) {
  // Stored singles are read directly (what ValueN gives them, without its unit and derivation steps): the rebuild
  // reads every hour of every variable. The diffuse and albedo factors are always derived by ValueN.
  if (HoldsData() && fStoreMode == smSingle && aNoVal >= 1 && !IsDiffuseAlbedoFactor(VarIdent)) {
    if (aVarAcc == vaHour && aNoVal <= NValHor && static_cast<size_t>(aNoVal) <= ValHorSingle.size())
      return ValHorSingle[static_cast<size_t>(aNoVal - 1)];
    if (aVarAcc == vaDay && aNoVal <= NValDay && static_cast<size_t>(aNoVal) <= ValDaySingle.size())
      return ValDaySingle[static_cast<size_t>(aNoVal - 1)];
  }
  return ValueN(aNoVal, aVarAcc, uiNone, 1.0);
}

int TVarSimul::FirstHourOfDay(int aNoDay) const { return 24 * (aNoDay - 1) + 1; }

// ---------------------------------------------------------------- parent list

bool TVarSimul::ListPeriod(TDate& aBeg, TDate& aEnd) const {
  if (!ParentList) return false;
  aBeg = ParentList->DateBeg;
  aEnd = ParentList->DateEnd;
  return true;
}

bool TVarSimul::ListCounts(int32_t& aNHour, int32_t& aNDay, int32_t& aNMonth) const {
  if (!ParentList) return false;
  aNHour = ParentList->NValHour();
  aNDay = ParentList->NValDay();
  aNMonth = ParentList->NValMonth();
  return true;
}

bool TVarSimul::ListFileVersion(TVersion& aVersion) const {
  if (!ParentList) return false;
  aVersion = ParentList->FileVersion;
  return true;
}

tSystemType TVarSimul::ListSystemType() const { return ParentList ? ParentList->SystemType : stNone; }

bool TVarSimul::ListIsConcentrating() const { return ParentList && ParentList->IsConcentrating; }

bool TVarSimul::ListDateSim(TDate& aDate) const {
  if (!ParentList) return false;
  aDate = ParentList->DateSim;
  return true;
}

TVarSimul* TVarSimul::ListVar(TVarIdent aVarIdent) const {
  return ParentList ? ParentList->VarSimulByIdent(aVarIdent) : nullptr;
}

int TVarSimul::IndexList() const { return ParentList ? ParentList->IndexOf(this) : -1; }

}  // namespace tarvik
