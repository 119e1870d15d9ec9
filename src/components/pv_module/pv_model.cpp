// The one-diode equivalent circuit of a PV module: current at a voltage, voltage at a current, maximum power
// point, irradiance for a power, efficiency and the sampled IV curve handed to the shading and optimizer models.
//
// These routines run for every sub-array at every simulated hour, on several threads at once for one module: they
// are const, keep their working values on the stack of the call, allocate nothing on their normal path, and
// compute the temperature- and irradiance-dependent parameters once per call and never inside an iteration.
#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <mutex>
#include <numbers>
#include <string>

#include "base/environment/params.h"
#include "components/pv_module/pv_module.h"
#include "components/pv_module/sandia_module.h"
#include "util/core/global_vars.h"
#include "util/core/log.h"
#include "util/core/texts.h"
#include "util/core/ui_bridge.h"
#include "util/math/profile.h"
#include "util/math/solvers.h"
#include "util/text/number_format.h"
#include "util/text/units.h"

namespace tarvik {

namespace {

constexpr double kBoltzmann = 1.38e-23;
constexpr double kCharge = 1.602e-19;
constexpr double kKelvin = 273.16;
constexpr double kExpMax = 709.78;
constexpr double kDVBiPerCell = 0.02;
// Below this change of the exponent between two Newton iterates, exp(x + dx) = exp(x) (1 + dx + ... + dx^4/24)
// to within 1e-17 relative.
constexpr double kExpSeriesSpan = 1e-3;
// Below this relative change of the diode current between two Newton iterates of the voltage, its logarithm is the
// last one plus the series of log(1 + d) to the twelfth order, exact to rounding (the rest is below 1e-18).
constexpr double kLogSeriesSpan = 0.05;
// Without a reverse characteristic nor a bypass diode a cell driven beyond its short-circuit current has no
// defined voltage; the reverse side then stops at this cell voltage.
constexpr double kReverseCellVoltageFloor = -1000.0;

// The circuit parameters at one operating condition.
struct TDiodeCond {
  double GEff = 0;   // irradiance times the spectral factor
  double dT = 0;     // temperature above the reference
  double Tk = 0, TkRef = 0;
  double n = 1;      // ideality factor per cell
  double Rs = 0, Rsh = 1;
  double I0Ref = 0;  // nA, before the temperature law
  double VBI = 0, DVBi = 0;
  double Iph = 0;
  double f0 = 1;     // recombination factor at short circuit
  double nVt = 1;    // thermal voltage of the module
  double RsOwn = 0;  // the module's own series resistance plus the share of the array wiring, before the laws
  // Quotients every evaluation at this condition needs, taken once here rather than in each solve.
  double KRs = 1;        // 1 + Rs / Rsh
  double RsOverNVt = 0;  // Rs / nVt
  bool Recomb = false;
};

// rsExtra: ohms added to the module's series resistance for this evaluation (the array wiring spread over the
// modules), so that a shared module is never changed.
// The condition's terms of the temperature alone, before any law of irradiance on them: the ideality, the
// reference saturation current, the absolute temperatures and the photocurrent at the reference irradiance.
void TemperatureTerms(const TPVModule& m, double T, TDiodeCond& c) {
  c.dT = T - m.TRef;
  c.n = m.Gamma + m.muGamma * c.dT;
  c.I0Ref = m.I0Ref;
  c.Tk = T + kKelvin;
  c.TkRef = m.TRef + kKelvin;
  c.Iph = m.IPhRef + m.MuISC * 0.001 * c.dT;
}

inline double ThermalVoltage(const TPVModule& m, const TDiodeCond& c) {
  return c.n * m.NCelS * kBoltzmann * c.Tk / kCharge;
}

TDiodeCond Conditions(const TPVModule& m, double G, double T, double spctrl, double rsExtra = 0) {
  TDiodeCond c;
  c.GEff = G * spctrl;
  TemperatureTerms(m, T, c);
  c.RsOwn = m.Rserie + rsExtra;
  c.Rs = c.RsOwn;
  c.Rsh = m.RShuntEff(c.GEff);
  if (m.CalculBit(kPVMExternalParams)) {
    const double dG = (c.GEff - m.GRef) / 1000.0;
    c.Rs = c.RsOwn * (1.0 + m.muRs_G * dG + m.muRs_T * c.dT);
    c.Rsh = c.Rsh * (1.0 + m.muRp_T * c.dT);
    c.n = m.Gamma * (1.0 + m.muGamma_G * dG + m.muGamma_T * c.dT + m.muGamma_T2 * c.dT * c.dT);
    c.I0Ref = m.I0Ref * (1.0 + m.muIoref_G * dG);
  }
  c.Iph = std::abs(m.GRef) < 1.0 ? 0.0 : c.Iph * c.GEff / m.GRef;
  c.Recomb = m.UsesRecombD2MuTau();
  // The built-in voltage enters only the recombination term.
  if (c.Recomb) {
    c.VBI = m.Vbi(T) * m.NCelS;
    c.DVBi = kDVBiPerCell * m.NCelS;
  }
  c.f0 = c.Recomb ? 1.0 - m.D2MuTau / std::max(c.VBI - c.Iph * c.Rs, c.DVBi) : 1.0;
  c.nVt = ThermalVoltage(m, c);
  c.KRs = 1.0 + c.Rs / c.Rsh;
  c.RsOverNVt = c.Rs / c.nVt;
  return c;
}

inline double Cube(double x) { return x * x * x; }

// log(1 + d) for |d| < kLogSeriesSpan.
inline double Log1pSmall(double d) {
  constexpr double k[12] = {1.0,     -1.0 / 2, 1.0 / 3, -1.0 / 4,  1.0 / 5,  -1.0 / 6,
                            1.0 / 7, -1.0 / 8, 1.0 / 9, -1.0 / 10, 1.0 / 11, -1.0 / 12};
  double s = k[11];
  for (int i = 10; i >= 0; --i) s = s * d + k[i];
  return s * d;
}

// Saturation current at the condition's temperature, nA.
double SaturationCurrent_nA(const TPVModule& m, const TDiodeCond& c) {
  const TPVModule::TSaturationLaw law = m.SaturationLaw();
  const double gammaT = c.n / law.GammaDivisor;  // GammaT(c.n)
  double i0 = c.I0Ref * Cube(c.Tk / c.TkRef) *
              std::exp(law.EGap * kCharge / (gammaT * kBoltzmann) * (1.0 / c.TkRef - 1.0 / c.Tk));
  const double floor = 0.001 * law.IoMin_pA;
  if (i0 < floor) i0 = floor;
  return i0;
}

// log(Iph / I0) at the condition, I0 that of SaturationCurrent_nA: its temperature law is a power times an
// exponential, so the logarithm takes the exponent as it stands, without the exponential, unless the floor may
// apply (the exponent then below log2 of the floor's ratio to the rest, bounded from the binary exponents alone).
// The exponent EGap q / (gammaT k) (1 / TkRef - 1 / Tk) is taken as one quotient.
double LnPhotoToSaturation(const TPVModule& m, const TDiodeCond& c) {
  const TPVModule::TSaturationLaw law = m.SaturationLaw();
  const double tkRef3 = Cube(c.TkRef), base3 = c.I0Ref * Cube(c.Tk);  // I0 before the exponential, times TkRef³
  const double z = law.EGap * kCharge * law.GammaDivisor * (c.Tk - c.TkRef) / (c.n * kBoltzmann * c.TkRef * c.Tk);
  const double floor3 = 0.001 * law.IoMin_pA * tkRef3;
  if (floor3 > 0 &&
      !(base3 > 0 && z >= (static_cast<double>(std::ilogb(floor3)) - std::ilogb(base3) + 1.0) * std::numbers::ln2))
    return std::log(c.Iph / (SaturationCurrent_nA(m, c) * 1e-9));
  return std::log(c.Iph * 1e9 * tkRef3 / base3) - z;
}

// The current at VMod were there no diode: the line through the short-circuit point, at or above the curve. The
// Newton iteration of CurrentAt starts there when no neighbouring point is known.
inline double ShortCircuitLine(const TDiodeCond& c, double VMod) {
  return (c.Iph * c.f0 - VMod / c.Rsh) / c.KRs;
}

inline double RecombFactor(const TDiodeCond& c, double d2MuTau, double v, double i) {
  return c.Recomb ? 1.0 - d2MuTau / std::max(c.VBI - v - i * c.Rs, c.DVBi) : 1.0;
}

// "CaractI, G=..., T=..., V=..." into a fixed buffer: the fallback search names its context without allocating.
struct TContextText {
  std::array<char, 96> Buf{};
  size_t Len = 0;
  void Add(std::string_view s) {
    const size_t n = std::min(s.size(), Buf.size() - Len);
    std::copy_n(s.data(), n, Buf.data() + Len);
    Len += n;
  }
  void Add1(double x) {
    auto r = std::to_chars(Buf.data() + Len, Buf.data() + Buf.size(), std::round(x * 10.0) / 10.0,
                           std::chars_format::fixed, 1);
    if (r.ec == std::errc()) Len = static_cast<size_t>(r.ptr - Buf.data());
  }
  std::string_view View() const { return {Buf.data(), Len}; }
};

std::string ModuleModelName(const TPVModule& m) { return m.Commercial ? m.Commercial->Model : std::string(); }
std::string ModuleManufName(const TPVModule& m) { return m.Commercial ? m.Commercial->Manufacturer : std::string(); }

// The developer warning of an evaluation asked of a module without a valid model, titled "Error"; the record
// names the evaluation.
void ReportInvalidModel(const TPVModule& m, TErrorCode code) { m.RecordModelFault(code, {}, T("Error")); }

// The current at VMod for a condition already evaluated, i0 being its saturation current in A and nDiode the
// bypass diodes that clamp the reverse side (0: the cells' own reverse characteristic): the body of CaractI,
// shared with the routines that sample one condition many times (maximum power point, voltage search) so that
// the temperature and irradiance laws are evaluated once per call.
//
// aStart, when finite, is where the Newton iteration starts instead of half the photocurrent: a neighbouring point
// of the same curve. The residual is increasing and convex in the current, so a start at or above the root (the
// short-circuit line, or the curve extrapolated from two points at lower voltages, which the concave curve lies
// under) descends to it monotonically in two or three steps; the root is the same, within the tolerance.
//
// The bracketing search that replaces an iteration that did not converge lives apart (CurrentAtFallback): kept out
// of this routine, which runs several times per maximum power point, it costs the usual path nothing.
double CurrentAtFallback(const TPVModule& m, const TDiodeCond& c, double i0, double TempM, double VMod, double cur);

// One step of CurrentAt's Newton iteration, for the debug trace (kept out of the iteration's own code).
[[gnu::noinline, gnu::cold]] void TraceNewtonStep(double fz, double fd, double step, double lastStep) {
  DebugTrace("FZero=" + ReStr(fz, 0, 6) + ", FDeriv=" + ReStr(fd, 0, 6) + ", Error=" + ReStr(step, 0, 8) +
                 ", LastError=" + ReStr(lastStep, 0, 8),
             "TPVModule", "CaractI");
}

double CurrentAt(const TPVModule& m, const TDiodeCond& c, double i0, double TempM, double VMod, double Epsi,
                 int32_t nDiode, double aStart = std::numeric_limits<double>::quiet_NaN()) {
  const double kRs = c.KRs;
  if (VMod <= 0) {
    if (nDiode != 0) return (c.Iph * c.f0 - std::max(VMod, nDiode * m.VRevDiode) / c.Rsh) / kRs;
    const double vc = VMod / m.NCelS;
    const double iRev = 0.001 * (std::abs(m.ARev) * vc * vc - std::abs(m.BRev) * vc);
    return (c.Iph * c.f0 + m.NCelP * iRev) / kRs;
  }

  const double vOverRsh = VMod / c.Rsh;
  const double dExp = i0 * c.Rs / c.nVt;
  double cur = std::isfinite(aStart) ? aStart : c.Iph / 2.0;
  double lastStep = c.Iph / 2.0;
  double step = 0;
  int nIter = 0;
  bool converged = false;
  // The exponential of the previous iterate: once the steps are small, the next one is that value times the
  // exponential of the small change of its argument, whose series to the fourth order is exact to rounding.
  double lastArg = 0, lastE = 0;
  const bool trace = DebugTraceIsOn();
  do {
    ++nIter;
    const double f = RecombFactor(c, m.D2MuTau, VMod, cur);
    const double arg = std::min((VMod + cur * c.Rs) / c.nVt, kExpMax);
    const double dx = arg - lastArg;
    const double e = nIter > 1 && std::abs(dx) < kExpSeriesSpan
                         ? lastE * (1.0 + dx * (1.0 + dx * (0.5 + dx * (1.0 / 6.0 + dx * (1.0 / 24.0)))))
                         : std::exp(arg);
    lastArg = arg;
    lastE = e;
    const double fz = cur * kRs - c.Iph * f + i0 * e + vOverRsh;
    const double fd = kRs + dExp * e;
    bool fullStep = false;
    if (std::abs(fd) < 1e-7) {
      step = lastStep / 2.0;
    } else {
      const double lim = 2.0 * std::abs(lastStep);
      const double newton = fz / fd;
      step = std::clamp(newton, -lim, lim);
      fullStep = step == newton;
    }
    if (trace) [[unlikely]]
      TraceNewtonStep(fz, fd, step, lastStep);
    cur -= step;
    lastStep = step;
    converged = std::abs(step) < Epsi;
    if (!converged && fullStep && !c.Recomb) {
      // After a full Newton step the next one is, to second order, (f''/2f') step² with f''/f' taken here; when
      // that is below the tolerance the iteration would stop after it, so it is applied without another round.
      const double next = dExp * e * c.RsOverNVt / (2.0 * fd) * step * step;
      if (std::abs(next) < Epsi) {
        cur -= next;
        converged = true;
      }
    }
  } while (!converged && nIter < 31);

  // A converged iteration is kept whatever the number of steps it needed, 25 or more included: the bracketing
  // search stops at 1e-6 A, so putting it in place of a run that met the caller's finer tolerance would give a
  // worse current. Only a run that hit the cap (or went non-finite) is replaced by the search.
  if (converged && std::isfinite(cur)) return cur;
  return CurrentAtFallback(m, c, i0, TempM, VMod, cur);
}

// The bracketing search on the circuit equation, for an iteration of CurrentAt that hit its cap or went non-finite
// (cur: where it stopped, the answer when the search fails too).
[[gnu::noinline, gnu::cold]] double CurrentAtFallback(const TPVModule& m, const TDiodeCond& c, double i0,
                                                     double TempM, double VMod, double cur) {
  // The state of the search; its series resistance is the module's own (with the call's wiring share), not the
  // one the laws of irradiance and temperature corrected for the Newton iteration.
  TPVModule::TDiodeState state;
  state.VModTemp = VMod;
  state.IPhTemp = c.Iph;
  state.I0Temp = i0;
  state.RPEffTemp = c.Rsh;
  state.GammaKTTemp = c.nVt;
  state.VBIMod = c.VBI;
  state.DVBiMin = c.DVBi;
  state.RSerieTemp = c.RsOwn;
  auto residual = [&m, &state](double aIReq) { return m.DIModule(state, aIReq); };
  TGlobalVars& gv = ThreadGlobalVars();
  const uint32_t savedMessage = gv.MathErrMessage;
  gv.MathErrMessage &= ~(uint32_t{1} << 3);
  TContextText ctx;
  ctx.Add("CaractI, G=");
  ctx.Add1(c.GEff);
  ctx.Add(", T=");
  ctx.Add1(TempM);
  ctx.Add(", V=");
  ctx.Add1(VMod);
  const double res = FInverseSecante(0.0, -c.Iph, c.Iph - 0.001, 1e-6, 30, residual, ctx.View());
  gv.MathErrMessage = savedMessage;
  if (!std::isfinite(res)) {
    const std::string text = "PV Module: " + ModuleModelName(m) + ", Manuf: " + ModuleManufName(m) +
                             "\nGIncid=" + ReStr(c.GEff, 0, 0) + " W/m², T =" + ReStr(TempM, 0, 1) + " " +
                             UName_DegC() + ", Voltage = " + ReStr(VMod, 0, 2) + " " + UName_V() +
                             "\nnon-finite current";
    ShowWarning(text, "TPanneauPV.CaractI");
    m.RecordModelFault(efPAN_CaractI_Exception, "non-finite current", {});
    return cur;
  }
  return res;
}

// The currents at the secant search's fixed starting voltages (v0, v0 / 2, 1.1 v0): they depend on the condition
// only, so a caller asking one condition for many voltages keeps them here and each is solved once.
struct TSecantStarts {
  double IV0 = 0, IHalf = 0, IHigh = 0;
  bool V0Known = false, HalfKnown = false, HighKnown = false;
};

// The voltage at IMod for a condition already evaluated, i0nA being its saturation current: the body of CaractV,
// shared with the maximum power point search, which needs the open-circuit voltage at the condition it samples.
// aStarts, when given, belongs to this condition (and to aNDiode) alone.
//
// The Newton form on the voltage is tried first only below the current at v0, which that voltage decides; with
// aNewtonFirst it is tried whatever the current (the secant search stays its fallback): for the open circuit,
// whose Newton form converges in two steps from the short circuit where v0 often lies beyond it (v0 rises with the
// temperature), and for the points of one curve, each started from its neighbours at aVStart (0: the short
// circuit); it then goes on while its steps shrink. Either way the voltage is the circuit's within the tolerance.
// Not with the recombination term, whose curve at low light can cross a current twice: there the usual side
// decides.
double VoltageBySecant(const TPVModule& m, const TDiodeCond& c, double i0nA, double TempM, double IMod, double Epsi,
                       int32_t aNDiode, TSecantStarts* aStarts, double iV0, bool iV0Known);

double VoltageAt(const TPVModule& m, const TDiodeCond& c, double i0nA, double TempM, double IMod, double Epsi,
                 int32_t aNDiode, TSecantStarts* aStarts = nullptr, bool aNewtonFirst = false, double aVStart = 0) {
  const double kRs = c.KRs;
  const double iscEff = c.Iph * c.f0 / kRs;

  if (IMod > iscEff) {
    // Reverse side: the cell's quadratic dark characteristic a·Vc² + b·Vc + cc = 0, negative root, written in
    // the form that stays finite when the quadratic coefficient is 0 (a purely linear characteristic).
    const double a = 0.001 * std::abs(m.ARev);
    const double b = -0.001 * std::abs(m.BRev);
    const double cc = (c.Iph * c.f0 - IMod * kRs) / m.NCelP;
    const double den = -b + std::sqrt(std::max(b * b - 4.0 * a * cc, 0.0));
    double vc = den > 1e-15 ? 2.0 * cc / den : kReverseCellVoltageFloor;
    vc = std::max(vc, kReverseCellVoltageFloor);
    double v = m.NCelS * vc;
    if (aNDiode > 0) v = std::max(v, m.VRevDiode * aNDiode);
    return v;
  }

  const double i0A = i0nA * 1e-9;
  const double v0 = m.Vmp - c.dT * m.muVocMod / 1000.0;
  // The current at v0 decides the search; the Newton form needs only its side of IMod, which the sign of the
  // circuit's residual at (v0, IMod) gives at the cost of one exponential (the residual increases with the
  // current). The current itself is solved only when the secant search needs it.
  double iV0 = 0;
  bool iV0Known = c.GEff <= 0;
  if (!iV0Known && aStarts != nullptr && aStarts->V0Known) {
    iV0 = aStarts->IV0;
    iV0Known = true;
  }
  auto currentAtV0 = [&]() {
    if (!iV0Known) {
      iV0 = CurrentAt(m, c, v0 > 0 ? i0A : 0.0, TempM, v0, 1e-6, aNDiode, ShortCircuitLine(c, v0));
      iV0Known = true;
      if (aStarts != nullptr) {
        aStarts->IV0 = iV0;
        aStarts->V0Known = true;
      }
    }
    return iV0;
  };
  bool belowV0 = false;  // IMod <= current at v0
  const bool newtonFirst = aNewtonFirst && !c.Recomb;
  if (newtonFirst) {
    belowV0 = true;
  } else if (!iV0Known && v0 > 0) {
    const double e = std::exp(std::min((v0 + IMod * c.Rs) / c.nVt, kExpMax));
    const double f = RecombFactor(c, m.D2MuTau, v0, IMod);
    belowV0 = IMod * kRs - c.Iph * f + i0A * e + v0 / c.Rsh <= 0;
  } else {
    belowV0 = IMod <= currentAtV0();
  }
  double v = aVStart > 0 && std::isfinite(aVStart) ? aVStart : 0.0;
  int nIter = 0;
  if (belowV0) {
    const double i0 = i0nA * 1e-9;
    int state = 1;
    double h = 0;
    double s1 = 0, s2 = 0;  // the two previous steps
    double s = 0;
    double lastId = 0, lastLnRatio = 0;  // the previous diode current and the logarithm of its ratio to i0
    do {
      ++nIter;
      double f = RecombFactor(c, m.D2MuTau, v, IMod);
      double id = c.Iph * f - (v + IMod * c.Rs) / c.Rsh - IMod;
      if (id <= 1e-6 && state == 1) {
        v = (c.Rsh * (c.Iph * f - IMod) - c.Rs * IMod) / 2.0;
        f = RecombFactor(c, m.D2MuTau, v, IMod);
        id = c.Iph * f - (v + IMod * c.Rs) / c.Rsh - IMod;
        h = v / 2.0;
        state = 2;
      }
      if (id < 1e-6) {
        id = 1e-6;
        state = 3;
      }
      // Near the root the diode current changes little from one iterate to the next: the logarithm follows from
      // the last one without another call.
      const double dRel = lastId > 0 ? (id - lastId) / lastId : 1.0;
      const double lnRatio = std::abs(dRel) < kLogSeriesSpan ? lastLnRatio + Log1pSmall(dRel) : std::log(id / i0);
      lastId = id;
      lastLnRatio = lnRatio;
      const double fz = v - c.nVt * lnRatio + IMod * c.Rs;
      const double fd = 1.0 + c.nVt / (c.Rsh * id);
      s = fz / fd;
      const bool newtonStep = state == 1;
      if (state == 1) {
        v -= s;
      } else if (state == 2) {
        v = fz > 0 ? v - h : v + h;
        h /= 2.0;
      } else {
        v = c.Rsh * (c.Iph * f - IMod) - c.Rs * IMod;
        s = 0;
      }
      // Three steps of one sign mean a slow run, unless (Newton form first) each Newton step at least halves the
      // last: the iteration converges from one side.
      auto judgeStep = [&]() {
        if (s * s1 > 0 && s1 * s2 > 0 && !(newtonFirst && state == 1 && std::abs(s) <= 0.5 * std::abs(s1))) nIter = 31;
        s2 = s1;
        s1 = s;
      };
      judgeStep();
      if (newtonStep && std::abs(s) >= Epsi && nIter < 30 && !c.Recomb && id > 1e-6) {
        // The next Newton step is, to second order, (f''/2f') s² with f''/f' taken here (the diode current falls
        // by 1/Rsh per volt): when it is below the tolerance the iteration would stop after it, so it is made here
        // as that last round, judged as the round would be.
        const double rId = c.Rsh * id;
        const double next = c.nVt / (rId * rId) / (2.0 * fd) * s * s;
        if (std::abs(next) < Epsi) {
          ++nIter;
          v -= next;
          s = next;
          judgeStep();
        }
      }
    } while (std::abs(s) >= Epsi && nIter < 30);
    if (nIter < 30) return v;
  }
  return VoltageBySecant(m, c, i0nA, TempM, IMod, Epsi, aNDiode, aStarts, iV0, iV0Known);
}

// The secant search of VoltageAt on the module curve, for the currents the Newton form does not take or did not
// solve; iV0 is the current at the starting voltage v0 when iV0Known. Apart from VoltageAt so that the Newton form,
// which answers the hourly open-circuit voltages, carries none of its state.
[[gnu::noinline]] double VoltageBySecant(const TPVModule& m, const TDiodeCond& c, double i0nA, double TempM,
                                         double IMod, double Epsi, int32_t aNDiode, TSecantStarts* aStarts,
                                         double iV0, bool iV0Known) {
  // The module curve at this condition, through the same evaluation as CaractI(c.GEff, TempM, v, 1, 1e-6).
  const double i0A = i0nA * 1e-9;
  auto curI = [&](double vv) {
    if (c.GEff <= 0) return 0.0;
    return CurrentAt(m, c, vv > 0 ? i0A : 0.0, TempM, vv, 1e-6, aNDiode);
  };
  const double v0 = m.Vmp - c.dT * m.muVocMod / 1000.0;
  if (!iV0Known) {
    iV0 = CurrentAt(m, c, v0 > 0 ? i0A : 0.0, TempM, v0, 1e-6, aNDiode, ShortCircuitLine(c, v0));
    if (aStarts != nullptr) {
      aStarts->IV0 = iV0;
      aStarts->V0Known = true;
    }
  }
  // The current at a fixed starting voltage, through aStarts when the caller keeps them.
  auto startI = [&](double vv, double& bKept, bool& bKnown) {
    if (aStarts == nullptr) return curI(vv);
    if (!bKnown) {
      bKept = curI(vv);
      bKnown = true;
    }
    return bKept;
  };
  double va, ia, vb, ib;
  if (IMod > iV0) {
    va = v0 / 2.0;
    ia = aStarts != nullptr ? startI(va, aStarts->IHalf, aStarts->HalfKnown) : curI(va);
    vb = v0;
    ib = iV0;
  } else {
    va = v0;
    ia = iV0;
    vb = 1.1 * v0;
    ib = aStarts != nullptr ? startI(vb, aStarts->IHigh, aStarts->HighKnown) : curI(vb);
  }
  int nPass = 0;
  do {
    ++nPass;
    double vn = std::abs(ib - ia) < 1e-8 ? va : va + (vb - va) * (IMod - ia) / (ib - ia);
    vn = std::clamp(vn, 0.9 * std::min(va, vb), 1.1 * std::max(va, vb));
    const double in = curI(vn);
    if (vn <= va) {
      vb = va;
      ib = ia;
      va = vn;
      ia = in;
    } else if (vn <= (va + vb) / 2.0) {
      vb = vn;
      ib = in;
    } else if (vn <= vb) {
      va = vn;
      ia = in;
    } else {
      va = vb;
      ia = ib;
      vb = vn;
      ib = in;
    }
  } while (std::abs(vb - va) >= Epsi && nPass < 31);
  return va;
}

}  // namespace

double TPVModule::DIModule(const TDiodeState& aState, double aIReq) const {
  const double v = aState.VModTemp + aIReq * aState.RSerieTemp;
  double f = 1.0;
  if (UsesRecombD2MuTau()) f = 1.0 - D2MuTau / std::max(aState.VBIMod - v, aState.DVBiMin);
  return aIReq - aState.IPhTemp * f + aState.I0Temp * std::exp(std::min(v / aState.GammaKTTemp, kExpMax)) +
         v / aState.RPEffTemp;
}

// ---------------------------------------------------------------------------------------------------------
bool TPVModule::RecordModelFault(TErrorCode aCode, std::string_view aDetail, const std::string& aWarnTitle) const {
  tErrorRec rec;
  {
    // The fault log is the one thing a const evaluation writes: threads sharing the module add to it under the
    // module's lock, once per fault, and only when the model cannot answer (a simulation checks the model before
    // it starts, so no reader walks the list meanwhile).
    std::lock_guard<std::mutex> lock(fFaultMutex);
    TErrorList& faults = const_cast<TErrorList&>(ErrorList);
    if (faults.Contains_Code(aCode)) return false;
    // A failing evaluation is put on record only on a list that holds nothing yet: what the list already holds (the
    // reading's or the fit's faults) explains it, and an hourly run would add one at each hour otherwise.
    if ((aCode == efPAN_CaractI_Exception || aCode == efPAN_CaractV_Exception) && !faults.Empty()) return false;
    rec.SetError(aCode, {}, ModuleModelName(*this), std::string(aDetail));
    faults.Add(rec);
  }
  if (!aWarnTitle.empty()) ShowWarning(rec.EMessage, aWarnTitle);
  return true;
}

double TPVModule::CaractI(double GIncid, double TempM, double VMod, double SpctrlCorr, double Epsi) const {
  return CaractIDiodes(GIncid, TempM, VMod, SpctrlCorr, Epsi, NDiode);
}

double TPVModule::CaractIDiodes(double GIncid, double TempM, double VMod, double SpctrlCorr, double Epsi,
                                int32_t aNDiode) const {
  if (UsesSandiaModel() && SandiaModule) return SandiaModule->CaractIS(GIncid, TempM, VMod, SpctrlCorr);
  return CaractIOwn(GIncid, TempM, VMod, SpctrlCorr, Epsi, aNDiode);
}

double TPVModule::CaractIOwn(double GIncid, double TempM, double VMod, double SpctrlCorr, double Epsi,
                             int32_t aNDiode) const {
  return CaractIOwnRs(GIncid, TempM, VMod, SpctrlCorr, Epsi, aNDiode, 0);
}

double TPVModule::CaractIRs(double GIncid, double TempM, double VMod, double SpctrlCorr, double Epsi,
                            double aRsExtra) const {
  if (UsesSandiaModel() && SandiaModule) return SandiaModule->CaractIS(GIncid, TempM, VMod, SpctrlCorr);
  return CaractIOwnRs(GIncid, TempM, VMod, SpctrlCorr, Epsi, NDiode, aRsExtra);
}

double TPVModule::CaractVRs(double GIncid, double TempM, double IMod, double SpctrlCorr, double Epsi,
                            double aRsExtra) const {
  // The junction sees the same voltage whatever resistance follows it: the terminal voltage only loses I x R.
  const double v = CaractV(GIncid, TempM, IMod, SpctrlCorr, Epsi);
  if (UsesSandiaModel() && SandiaModule) return v;
  return v - IMod * aRsExtra;
}

double TPVModule::CaractIOwnRs(double GIncid, double TempM, double VMod, double SpctrlCorr, double Epsi,
                               int32_t aNDiode, double aRsExtra) const {
  if (!IsValidModel()) {
    ReportInvalidModel(*this, efPAN_CaractI_Invalid);
    return 0;
  }
  if (GIncid <= 0) return 0;
  const TDiodeCond c = Conditions(*this, GIncid, TempM, SpctrlCorr, aRsExtra);
  // The saturation current only matters on the forward side.
  return CurrentAt(*this, c, VMod > 0 ? SaturationCurrent_nA(*this, c) * 1e-9 : 0.0, TempM, VMod, Epsi, aNDiode);
}

// ---------------------------------------------------------------------------------------------------------
double TPVModule::CaractV(double GIncid, double TempM, double IMod, double SpctrlCorr, double Epsi) const {
  return CaractVDiodes(GIncid, TempM, IMod, SpctrlCorr, Epsi, NDiode);
}

double TPVModule::CaractVDiodes(double GIncid, double TempM, double IMod, double SpctrlCorr, double Epsi,
                                int32_t aNDiode) const {
  if (UsesSandiaModel() && SandiaModule) return SandiaModule->CaractVS(GIncid, TempM, IMod, SpctrlCorr);
  return CaractVOwn(GIncid, TempM, IMod, SpctrlCorr, Epsi, aNDiode);
}

double TPVModule::CaractVOwn(double GIncid, double TempM, double IMod, double SpctrlCorr, double Epsi,
                             int32_t aNDiode) const {
  if (!IsValidModel()) {
    if (!IsNewObj()) ReportInvalidModel(*this, efPAN_CaractV_Invalid);
    return 0;
  }
  if (GIncid <= 0) return 0;
  const TDiodeCond c = Conditions(*this, GIncid, TempM, SpctrlCorr);
  const double v = VoltageAt(*this, c, SaturationCurrent_nA(*this, c), TempM, IMod, Epsi, aNDiode);
  // A voltage that is not a number means parameters the circuit cannot answer with (a count of 0, a resistance
  // gone non-finite): the module's fault list and the developer learn it once, and the caller gets the value as it
  // is, so that nothing downstream takes it for a real operating point.
  if (!std::isfinite(v)) [[unlikely]] {
    const std::string text = "PV Module: " + ModuleModelName(*this) + ", Manuf: " + ModuleManufName(*this) +
                             "\nGIncid=" + ReStr(c.GEff, 0, 0) + " W/m², T =" + ReStr(TempM, 0, 1) + " " +
                             UName_DegC() + ", Current = " + ReStr(IMod, 0, 3) + " " + UName_A() +
                             "\nnon-finite voltage";
    if (RecordModelFault(efPAN_CaractV_Exception, "non-finite voltage", {})) ShowWarning(text, "TPanneauPV.CaractV");
  }
  return v;
}

// ---------------------------------------------------------------------------------------------------------
double TPVModule::CaractICell(double GIncid, double TempM, double VNCellS, int16_t aNCellS, int16_t aNCellP,
                              double SpctrlCorr, double Epsi) const {
  if (aNCellS == 0 || NCelP == 0) return 0;
  const double v = VNCellS * NCelS / aNCellS;
  return CaractI(GIncid, TempM, v, SpctrlCorr, Epsi) * aNCellP / NCelP;
}

double TPVModule::CaractVCell(double GIncid, double TempM, double INCellP, int16_t aNCellS, int16_t aNCellP,
                              double SpctrlCorr, double Epsi) const {
  if (aNCellP == 0 || NCelS == 0) return 0;
  const double i = INCellP * NCelP / aNCellP;
  const double v = CaractV(GIncid, TempM, i, SpctrlCorr, Epsi);
  if (NDiode > 0 && v < 0.9 * VRevDiode * aNCellS / NCelS) return v;
  return v * aNCellS / NCelS;
}

// ---------------------------------------------------------------------------------------------------------
TPVModule::TMppPoint TPVModule::MppPoint(double GIncid, double TempM, double SpctrlCorr, double Epsi) const {
  return MppPointRs(GIncid, TempM, SpctrlCorr, Epsi, 0);
}

TPVModule::TMppPoint TPVModule::MppPointRs(double GIncid, double TempM, double SpctrlCorr, double Epsi,
                                           double aRsExtra) const {
  TMppPoint mpp;
  if (UsesSandiaModel() && SandiaModule) {
    mpp.I = SandiaModule->Imp_Sandia(GIncid, TempM, SpctrlCorr);
    mpp.V = SandiaModule->Vmp_Sandia(GIncid, TempM, SpctrlCorr);
    mpp.P = mpp.I * mpp.V;
    return mpp;
  }
  if (!IsValidModel()) return mpp;
  const double g = GIncid * SpctrlCorr;
  // One condition for the whole search: the same evaluation as CaractI(g, TempM, v, 1, Epsi), without the
  // temperature and irradiance laws at each of its samples. The open-circuit voltage (CaractV(g, TempM, 0, 1,
  // Epsi / 10)) is taken on that condition too, unless the wiring resistance makes it another one.
  const TDiodeCond c = Conditions(*this, g, TempM, 1.0, aRsExtra);
  const double i0nA = SaturationCurrent_nA(*this, c);
  const double i0A = i0nA * 1e-9;
  double voc = 0;
  if (!(g <= 0)) {
    if (aRsExtra == 0) {
      voc = VoltageAt(*this, c, i0nA, TempM, 0, Epsi / 10.0, NDiode, nullptr, true);
    } else {
      const TDiodeCond own = Conditions(*this, g, TempM, 1.0);
      voc = VoltageAt(*this, own, SaturationCurrent_nA(*this, own), TempM, 0, Epsi / 10.0, NDiode, nullptr, true);
    }
  }
  // Each sample starts its Newton iteration from its neighbours: the curve extrapolated from the two samples
  // nearest to it on one side (above the concave curve on either side), or the short-circuit line for the first.
  auto curI = [&](double v, double aStart) {
    if (g <= 0) return 0.0;
    return CurrentAt(*this, c, v > 0 ? i0A : 0.0, TempM, v, Epsi, NDiode, aStart);
  };
  const double dv = 0.025 * voc;
  double vStart = 0.65 * voc;
  double vMax = 0;
  double start = 0;
  // The maximum is that of a parabola through the highest of ten samples of the power, 0.65 Voc to 0.875 Voc, and
  // its two neighbours; the window moves by six steps while its highest sample (within 1e-5 W) is at an end.
  //
  // Without the recombination term the power V I(V) is concave on the forward side (the current decreases and is
  // concave). The highest sample on the grid 0.65 Voc + j dv is then found by climbing from the expected one, and
  // it decides the moves of the window: a window below it has its highest sample at its end and moves up. The ends of a window need not be computed either: an end is below every sample between it
  // and the highest one, so once one of those lies 1e-5 W below the parabola's maximum the window's test is
  // answered. Only a nearly flat curve, where the test needs samples the climb lacks, takes the full scan below.
  // The samples and the parabola are the scan's own, each sample computed once. The recombination term can bend
  // the curve of a thin-film module at low light below zero before the open circuit and give the power two
  // maxima: such a module keeps the full scan.
  bool climbed = false;
  if (g > 0 && voc > 0 && std::isfinite(voc) && !c.Recomb) {
    // Every sample ten windows can reach, by its place j on the grid.
    constexpr int kJMin = -54, kJMax = 63, kOff = -kJMin;
    std::array<double, kJMax - kJMin + 1> pg, cg;
    int lo = 0, hi = -1;  // the computed samples lo..hi
    const double v0 = vStart;
    auto P = [&](int j) { return pg[static_cast<size_t>(j + kOff)]; };
    auto C = [&](int j) { return cg[static_cast<size_t>(j + kOff)]; };
    auto known = [&](int j) { return j >= lo && j <= hi; };
    auto sample = [&](int j, double aStart) {
      const double v = v0 + static_cast<double>(j) * dv;
      const double i = curI(v, aStart);
      cg[static_cast<size_t>(j + kOff)] = i;
      pg[static_cast<size_t>(j + kOff)] = v * i;
    };
    auto extendDown = [&]() {
      --lo;
      sample(lo, 2.0 * C(lo + 1) - C(lo + 2));
    };
    auto extendUp = [&]() {
      ++hi;
      sample(hi, 2.0 * C(hi - 1) - C(hi - 2));
    };
    // The expected sample: the ideal diode's maximum power voltage, less the drop of its current in the series
    // resistance.
    const double vocN = voc / c.nVt;
    // (vocN is far above 1 here: log(1 + vocN) is as good as log1p and cheaper.)
    const double vmpN = vocN > 1 ? vocN - std::log(1.0 + vocN) : 0.8 * vocN;
    const double ratio = (vmpN * c.nVt - c.Iph * vmpN / (1.0 + vmpN) * c.Rs) / voc;
    int k = std::isfinite(ratio) ? static_cast<int>(std::clamp((ratio - 0.65) / 0.025, 1.0, 9.0) + 0.5) : 6;
    lo = k - 1;
    hi = k + 1;
    sample(k - 1, ShortCircuitLine(c, v0 + static_cast<double>(k - 1) * dv));
    sample(k, C(k - 1));
    sample(k + 1, 2.0 * C(k) - C(k - 1));
    bool ok = true;
    for (;;) {
      if (P(k + 1) > P(k)) {
        if (k + 2 > kJMax) {
          ok = false;
          break;
        }
        ++k;
        if (k + 1 > hi) extendUp();
      } else if (P(k - 1) >= P(k)) {
        // The scan keeps the first of equal samples.
        if (k - 2 < kJMin) {
          ok = false;
          break;
        }
        --k;
        if (k - 1 < lo) extendDown();
      } else {
        break;
      }
    }
    // Whether aPm lies 1e-5 W or more from the sample at aJ (on the side of the highest one), computing the samples
    // between only as far as needed.
    auto farBelow = [&](double aPm, int aJ) {
      if (aJ < lo) {
        while (aPm - P(lo) < 1e-5 && lo > aJ) extendDown();
      } else if (aJ > hi) {
        while (aPm - P(hi) < 1e-5 && hi < aJ) extendUp();
      }
      if (known(aJ)) return std::abs(aPm - P(aJ)) >= 1e-5;
      return true;
    };
    // The moves of the window, as the scan makes them.
    int s = 0;
    for (int window = 0; ok; ++window) {
      if (k >= s + 1 && k <= s + 8) break;
      if (window == 9 || k <= s || !(P(k) > 0)) {
        // A maximum below the first window (a series resistance far beyond the module's own) or a curve without
        // power: the full scan.
        ok = false;
      } else {
        // Its highest sample is its last: it moves up unless that is within 1e-5 W of the first.
        if (!farBelow(P(s + 9), s)) ok = false;
        s += 6;
        vStart += 6.0 * dv;
      }
    }
    if (ok) {
      // The scan's parabola through the highest sample (k - s in the window) and its neighbours.
      const double e = P(k - 1), f = P(k), gg = P(k + 1);
      const double xBase = vStart + (k - s) * dv;
      const double a2 = (e - 2.0 * f + gg) / (2.0 * dv * dv);
      const double a1 = (gg - e) / (2.0 * dv);
      const double l = a2 == 0.0 ? 0.0 : -a1 / (2.0 * a2);
      vMax = xBase + l;
      const double pm = a2 * l * l + a1 * l + f;
      climbed = farBelow(pm, s) && farBelow(pm, s + 9);
      if (climbed) {
        // From the two samples below the maximum when both are known, else from the pair around it (pos counts
        // the steps from the window's first sample).
        const double pos = dv > 0 && std::isfinite(vMax) ? (vMax - vStart) / dv : 0.0;
        // (Truncating the clamped position is its floor, clamped, without a rounding call.)
        const int kw = static_cast<int>(std::clamp(pos, 1.0, 9.0));
        if (known(s + kw) && known(s + kw - 1))
          start = C(s + kw) + (C(s + kw) - C(s + kw - 1)) * (pos - static_cast<double>(kw));
        else
          start = C(k) + (C(k + 1) - C(k)) * (pos - static_cast<double>(k - s));
      }
    }
  }
  if (!climbed) {
    // The full scan: a window moved by six steps keeps four of its samples, only the other six are computed again.
    std::array<double, 10> p{};
    std::array<double, 10> cur{};
    vStart = 0.65 * voc;
    size_t from = 0, to = 10;
    for (int window = 0; window < 10; ++window) {
      for (size_t k = from; k < to; ++k) {
        const double v = vStart + static_cast<double>(k) * dv;
        const double st = k >= 2 ? 2.0 * cur[k - 1] - cur[k - 2] : k == 1 ? cur[0] : ShortCircuitLine(c, v);
        cur[k] = curI(v, st);
        p[k] = v * cur[k];
      }
      const double pm = MaxParabolic(p, vStart, dv, 10, vMax);
      if (std::abs(pm - p[0]) < 1e-5) {
        vStart -= 6.0 * dv;
        std::copy_backward(cur.begin(), cur.begin() + 4, cur.end());
        std::copy_backward(p.begin(), p.begin() + 4, p.end());
        from = 0;
        to = 6;
      } else if (std::abs(pm - p[9]) < 1e-5) {
        vStart += 6.0 * dv;
        std::copy(cur.begin() + 6, cur.end(), cur.begin());
        std::copy(p.begin() + 6, p.end(), p.begin());
        from = 4;
        to = 10;
      } else {
        break;
      }
    }
    // The maximum lies within the last window (or at its edge): extrapolate from the two samples below it.
    const double pos = dv > 0 && std::isfinite(vMax) ? (vMax - vStart) / dv : 0.0;
    const size_t k = static_cast<size_t>(std::clamp(std::floor(pos), 1.0, 9.0));
    start = cur[k] + (cur[k] - cur[k - 1]) * (pos - static_cast<double>(k));
  }
  mpp.V = vMax;
  mpp.I = curI(vMax, start);
  mpp.P = mpp.I * mpp.V;
  return mpp;
}

namespace {

// e^d for |d| <= kExpStepSpan: the series to the sixth order, exact to rounding there (the rest is below 1e-19).
constexpr double kExpStepSpan = 6e-3;
// (Grouped by powers of d², whose terms evaluate side by side: the step's exponential sits on the solve's
// critical path.)
inline double ExpSmall(double d) {
  const double d2 = d * d;
  return (1.0 + d) + d2 * ((0.5 + d * (1.0 / 6.0)) + d2 * ((1.0 / 24.0 + d * (1.0 / 120.0)) + d2 * (1.0 / 720.0)));
}

// The last step of a Newton iteration on f(x) = 0 whose derivatives are those of an exponential in x / nVt past
// the first: f^(k) = f'' / nVt^(k-2) for k >= 2 (the terminal voltage and the current of the one-diode curve by
// its junction voltage). With d the Newton step over nVt (f / f' / nVt) and r = f'' nVt / f', the series
// reversion of f to the fourth order gives the root at x - nVt Q(d, r); what remains is of the order of d^5:
// below 1e-12 of nVt from a step of kLastStep nVt (r up to 1), so one step from a start that close is enough.
constexpr double kLastStep = 5e-3;
inline double ReversedStep(double d, double r) {
  const double c2 = 0.5 * r, c3 = r * (0.5 * r - 1.0 / 6.0), c4 = r * (r * (0.625 * r - 5.0 / 12.0) + 1.0 / 24.0);
  const double d2 = d * d;
  return (d + d2 * c2) + d2 * d * (c3 + d * c4);
}

// The one-diode curve of one condition (without the recombination term) by its junction voltage x, the terminal
// voltage plus the series resistance's drop: the current I(x) = Iph - I0 e^(x / nVt) - x / Rsh and the terminal
// voltage V(x) = x - Rs I(x) are explicit in it (V increasing and convex), which the current at a voltage is not.
struct TJunctionCurve {
  double Iph, LnRatio, Gsh, Rs, NVt, KRs, InvNVt;  // LnRatio: log(Iph / I0)
  // I0 e^(x / nVt), as Iph e^(x / nVt - log(Iph / I0)).
  double DiodeCurrent(double aX) const { return Iph * std::exp(aX * InvNVt - LnRatio); }
  // The junction voltage at the terminal voltage aV, by Newton's steps on V(x) = aV from bX (bE = I0 e^(x / nVt)
  // there, updated by a series once the steps are short), the last one the reversed series' (ReversedStep).
  // Returns false when it does not converge.
  bool SolveAt(double aV, double& bX, double& bE) const {
    double x = bX, e = bE;
    for (int it = 0; it < 40; ++it) {
      const double re = Rs * e * InvNVt;
      const double inv = 1.0 / (KRs + re);
      const double d = (x * KRs - Rs * Iph + Rs * e - aV) * inv * InvNVt;
      if (std::abs(d) < kLastStep) {
        const double q = ReversedStep(d, re * inv);
        x -= NVt * q;
        bX = x;
        bE = e * ExpSmall(-q);
        return std::isfinite(x);
      }
      x -= NVt * d;
      e = std::abs(d) <= kExpStepSpan ? e * ExpSmall(-d) : DiodeCurrent(x);
    }
    return false;
  }
  // SolveAt at three voltages side by side: the steps of the three are independent and overlap. The usual case,
  // every start close enough for its last step, runs without a branch between the lanes; otherwise each lane
  // takes SolveAt from its start (the same steps).
  bool SolveAt3(const std::array<double, 3>& aV, std::array<double, 3>& bX, std::array<double, 3>& bE) const {
    std::array<double, 3> d{}, r{};
    bool near = true;
    for (size_t q = 0; q < 3; ++q) {
      const double re = Rs * bE[q] * InvNVt;
      const double inv = 1.0 / (KRs + re);
      d[q] = (bX[q] * KRs - Rs * Iph + Rs * bE[q] - aV[q]) * inv * InvNVt;
      r[q] = re * inv;
      near &= std::abs(d[q]) < kLastStep;
    }
    if (!near) return SolveAt(aV[0], bX[0], bE[0]) && SolveAt(aV[1], bX[1], bE[1]) && SolveAt(aV[2], bX[2], bE[2]);
    for (size_t q = 0; q < 3; ++q) {
      const double st = ReversedStep(d[q], r[q]);
      bX[q] -= NVt * st;
      bE[q] *= ExpSmall(-st);
    }
    return std::isfinite(bX[0]) && std::isfinite(bX[1]) && std::isfinite(bX[2]);
  }
  double Current(double aX, double aE) const { return Iph - aE - aX * Gsh; }
  double Voltage(double aX, double aE) const { return aX - Rs * Current(aX, aE); }
};

// One warm-started solve of the ten-sample rule, in stages: two solves of different conditions can then run side by
// side, each stage of one beside the same stage of the other (their steps are independent and overlap). A stage
// that meets a case outside the rule's usual one clears Ok: the caller then takes the scan itself.
struct TWarmSolve {
  // (The samples' arrays are left unset: only the places a stage solved are read.)
  TWarmSolve(const TPVModule& aM, double aG, double aT, double aSpctrl, double aRs, TMppWarmStart& aW)
      : M(aM), GIncid(aG), TempM(aT), SpctrlCorr(aSpctrl), RsExtra(aRs), W(aW) {}
  const TPVModule& M;
  double GIncid, TempM, SpctrlCorr, RsExtra;
  TMppWarmStart& W;
  bool Ok = true;
  TJunctionCurve cv{};
  double nVt = 1, lnRatio = 0, voc = 0, eoc = 0;
  double xa = 0, ea = 0, step = 0, va = 0, v0 = 0, dv = 0, invDv = 0, invV1 = 0, r2 = 0, r3 = 0;
  static constexpr int kSlots = 64;
  std::array<double, kSlots> pw, xs, es;
  int k = 0, lo = 0, hi = 0;
  TPVModule::TMppPoint Mpp{};

  TPVModule::TMppPoint Exact() const { return M.MppPointRs(GIncid, TempM, SpctrlCorr, 1e-5, RsExtra); }

  // The circuit at the condition: a module without laws of irradiance on its resistances, ideality or saturation
  // current keeps the irradiance's and the temperature's terms apart in the state and takes again only those whose
  // condition changed (aSameG: a solve side by side at the same irradiance and added resistance, whose terms are
  // taken as they stand).
  [[gnu::always_inline]] inline void Prepare(const TWarmSolve* aSameG = nullptr) {
    if ((M.UsesSandiaModel() && M.SandiaModule) || !M.IsValidModel()) {
      Ok = false;
      return;
    }
    const double g = GIncid * SpctrlCorr;
    if (!(g > 0)) {
      Ok = false;
      return;
    }
    double iph = 0, rs = 0, rsh = 0, gsh = 0, kRs = 0;
    if (M.CalculBit(kPVMExternalParams) || M.UsesRecombD2MuTau()) {
      const TDiodeCond c = Conditions(M, g, TempM, 1.0, RsExtra);
      if (c.Recomb) {
        Ok = false;
        return;
      }
      iph = c.Iph;
      rs = c.Rs;
      rsh = c.Rsh;
      gsh = 1.0 / c.Rsh;
      kRs = c.KRs;
      nVt = c.nVt;
      lnRatio = LnPhotoToSaturation(M, c);
    } else {
      TMppWarmStart::TTerms& t = W.Terms;
      if (t.Module != &M) {
        t = TMppWarmStart::TTerms{};
        t.Module = &M;
      }
      if (!(t.G == g && t.RsExtra == RsExtra)) {
        if (aSameG != nullptr) {
          const TMppWarmStart::TTerms& o = aSameG->W.Terms;
          t.Rs = o.Rs, t.Rsh = o.Rsh, t.Gsh = o.Gsh, t.KRs = o.KRs, t.GRatio = o.GRatio, t.LnGRatio = o.LnGRatio;
        } else {
          t.Rs = M.Rserie + RsExtra;
          t.Rsh = M.RShuntEff(g);
          t.Gsh = 1.0 / t.Rsh;
          t.KRs = 1.0 + t.Rs / t.Rsh;
          t.GRatio = std::abs(M.GRef) < 1.0 ? 0.0 : g / M.GRef;
          t.LnGRatio = t.GRatio > 0 ? std::log(t.GRatio) : 0.0;
        }
        t.G = g;
        t.RsExtra = RsExtra;
      }
      if (!(t.T == TempM)) {
        TDiodeCond c;
        TemperatureTerms(M, TempM, c);
        t.NVt = ThermalVoltage(M, c);
        t.IphRefG = c.Iph;
        t.LnRatioRefG = c.Iph > 0 ? LnPhotoToSaturation(M, c) : 0.0;
        t.T = TempM;
      }
      iph = t.IphRefG * t.GRatio;
      rs = t.Rs;
      rsh = t.Rsh;
      gsh = t.Gsh;
      kRs = t.KRs;
      nVt = t.NVt;
      lnRatio = t.LnRatioRefG + t.LnGRatio;
    }
    if (!(iph > 0) || !(rsh > 0) || !(rs >= 0) || !(nVt > 0)) {
      Ok = false;
      return;
    }
    cv = TJunctionCurve{iph, lnRatio, gsh, rs, nVt, kRs, 1.0 / nVt};
    if (!(lnRatio > 3.0 && lnRatio < 600.0)) Ok = false;
  }

  // The open circuit and a point near the maximum are both started from where the last solve found them against
  // L = log(Iph / I0): their diode currents are Iph times the exponential of that offset, which the state keeps.
  //
  // The open circuit: I(x) is concave and decreasing, so Newton's steps reach its root from either side (from the
  // left the first lands right of it, and from there they descend to it); the last is the reversed series', as in
  // SolveAt.
  [[gnu::always_inline]] inline void OpenCircuit() {
    double xoc = nVt * (lnRatio + W.OcOffset);
    eoc = cv.Iph * W.OcExp;
    for (int it = 0;; ++it) {
      const double ed = eoc * cv.InvNVt;
      const double inv = 1.0 / (ed + cv.Gsh);
      const double d = cv.Current(xoc, eoc) * inv * cv.InvNVt;
      if (std::abs(d) < kLastStep) {
        // The reversed series of the current, whose derivative is -(e / nVt + Gsh): the step's sign turned.
        const double q = -ReversedStep(-d, ed * inv);
        xoc += nVt * q;
        eoc *= ExpSmall(q);
        break;
      }
      xoc += nVt * d;
      eoc = std::abs(d) <= kExpStepSpan ? eoc * ExpSmall(d) : cv.DiodeCurrent(xoc);
      if (it == 40 || !std::isfinite(xoc)) {
        Ok = false;
        return;
      }
    }
    voc = xoc;
    invDv = 40.0 / voc;
    if (!(voc > 0)) Ok = false;
  }

  double Start(int j) const {
    const double dd = (v0 + static_cast<double>(j) * dv - va) * invV1;
    return xa + dd * (1.0 + dd * (-r2 + dd * (2.0 * r2 * r2 - r3)));
  }
  bool Sample(int j) {
    const auto q = static_cast<size_t>(j);
    const double v = v0 + static_cast<double>(j) * dv;
    double x = Start(j);
    double e = cv.DiodeCurrent(x);
    if (!cv.SolveAt(v, x, e)) return false;
    xs[q] = x;
    es[q] = e;
    pw[q] = v * cv.Current(x, e);
    return true;
  }
  double P(int j) const { return pw[static_cast<size_t>(j)]; }

  // The point near the maximum; one Newton step of P'(x) = 0 from there places the maximum closely enough to say
  // which samples the rule takes; then the three samples around that place.
  [[gnu::always_inline]] inline void Samples() {
    xa = nVt * (lnRatio + W.MpOffset);
    ea = cv.Iph * W.MpExp;
    const double ia = cv.Current(xa, ea);
    const double i1 = -ea / nVt - cv.Gsh, i2 = -ea / (nVt * nVt);
    const double v1 = 1.0 - cv.Rs * i1, v2 = -cv.Rs * i2;
    const double p1 = ia + xa * i1 - 2.0 * cv.Rs * ia * i1;
    const double p2 = 2.0 * i1 + xa * i2 - 2.0 * cv.Rs * (i1 * i1 + ia * i2);
    if (!(p2 < 0) || !std::isfinite(p1)) {
      Ok = false;
      return;
    }
    step = std::clamp(-p1 / p2, -nVt, nVt);
    va = cv.Voltage(xa, ea);
    const double vStar = va + v1 * step + 0.5 * v2 * step * step;
    // The rule's grid, as MppPointRs places it: 0.65 Voc + j 0.025 Voc. Each sample is started from the expansion
    // of V(x) at the point near the maximum, reversed to the third order.
    dv = 0.025 * voc;
    v0 = 0.65 * voc;
    invV1 = 1.0 / v1;
    r2 = 0.5 * v2 * invV1;
    r3 = cv.Rs * ea / (nVt * nVt * nVt) * invV1 / 6.0;
    const double pos = (vStar - v0) * invDv + 0.5;
    if (!(pos >= 1.0 && pos < kSlots - 3)) {
      Ok = false;
      return;
    }
    k = static_cast<int>(pos);
    lo = k - 1;
    hi = k + 1;
    // The three samples around the expected place side by side, their exponentials and steps independent.
    std::array<double, 3> x{Start(k - 1), Start(k), Start(k + 1)}, e{}, v{};
    for (size_t q = 0; q < 3; ++q) {
      v[q] = v0 + static_cast<double>(k - 1 + static_cast<int>(q)) * dv;
      e[q] = cv.DiodeCurrent(x[q]);
    }
    if (!cv.SolveAt3(v, x, e)) {
      Ok = false;
      return;
    }
    for (size_t q = 0; q < 3; ++q) {
      const auto slot = static_cast<size_t>(lo) + q;
      xs[slot] = x[q];
      es[slot] = e[q];
      pw[slot] = v[q] * cv.Current(x[q], e[q]);
    }
  }

  // The highest sample, climbed to as the rule's scan finds it (the first of equal samples; a maximum on the first
  // window's last place moves the rule's window up, which still takes the parabola around it), the rule's parabola
  // through it and its neighbours, the current at the parabola's top; the state moved to this solve.
  [[gnu::always_inline]] inline void Finish() {
    for (;;) {
      if (P(k + 1) > P(k)) {
        ++k;
        if (k + 1 > hi) {
          if (k + 1 >= kSlots || !Sample(k + 1)) {
            Ok = false;
            return;
          }
          hi = k + 1;
        }
      } else if (P(k - 1) >= P(k)) {
        --k;
        if (k < 1 || (k - 1 < lo && !Sample(k - 1))) {
          Ok = false;
          return;
        }
        lo = std::min(lo, k - 1);
      } else {
        break;
      }
    }
    // Its top at least 1e-5 W above both neighbours keeps the window where the rule's scan leaves it; a flatter
    // curve takes the scan itself.
    // (The parabola f + a1 u + a2 u², a1 = B / 2dv, a2 = A / 2dv², has its top at l = -B dv / 2A, of height
    // f - B² / 8A: one quotient for both.)
    const double e = P(k - 1), f = P(k), gg = P(k + 1);
    const double xBase = v0 + k * dv;
    const double curv = e - 2.0 * f + gg, slope = gg - e;
    const double t = curv == 0.0 ? 0.0 : slope / curv;
    const double l = -0.5 * t * dv;
    const double vMax = xBase + l;
    const double pm = f - 0.125 * slope * t;
    if (!(pm - std::max(e, gg) >= 1e-5)) {
      Ok = false;
      return;
    }
    // The current at the parabola's top, from the nearest sample.
    const auto kk = static_cast<size_t>(k);
    double x = xs[kk] + l / (1.0 - cv.Rs * (-es[kk] / nVt - cv.Gsh));
    double ex = cv.DiodeCurrent(x);
    if (!cv.SolveAt(vMax, x, ex)) {
      Ok = false;
      return;
    }
    Mpp.V = vMax;
    Mpp.I = cv.Current(x, ex);
    Mpp.P = Mpp.I * Mpp.V;
    // The next solve starts from this open circuit and this top, whose exponentials are known.
    const double invIph = 1.0 / cv.Iph;
    W.OcOffset = voc * cv.InvNVt - lnRatio;
    W.OcExp = eoc * invIph;
    W.MpOffset = x * cv.InvNVt - lnRatio;
    W.MpExp = ex * invIph;
  }
};

}  // namespace

TPVModule::TMppPoint TPVModule::MppPointWarm(double GIncid, double TempM, double SpctrlCorr, double aRsExtra,
                                             TMppWarm& aWarm) const {
  TWarmSolve w(*this, GIncid, TempM, SpctrlCorr, aRsExtra, aWarm);
  w.Prepare();
  if (w.Ok) w.OpenCircuit();
  if (w.Ok) w.Samples();
  if (w.Ok) w.Finish();
  return w.Ok ? w.Mpp : w.Exact();
}

void TPVModule::MppPointsWarm(const TMppAsk& aA, const TMppAsk& aB, TMppPoint& bA, TMppPoint& bB) const {
  TWarmSolve a(*this, aA.GIncid, aA.TempM, aA.SpctrlCorr, aA.RsExtra, *aA.Warm);
  TWarmSolve b(*this, aB.GIncid, aB.TempM, aB.SpctrlCorr, aB.RsExtra, *aB.Warm);
  a.Prepare();
  b.Prepare(a.Ok && aB.GIncid * aB.SpctrlCorr == aA.GIncid * aA.SpctrlCorr && aB.RsExtra == aA.RsExtra ? &a : nullptr);
  if (a.Ok) a.OpenCircuit();
  if (b.Ok) b.OpenCircuit();
  if (a.Ok) a.Samples();
  if (b.Ok) b.Samples();
  if (a.Ok) a.Finish();
  if (b.Ok) b.Finish();
  bA = a.Ok ? a.Mpp : a.Exact();
  bB = b.Ok ? b.Mpp : b.Exact();
}

void TPVModule::CaractIRsPoints(double GIncid, double TempM, double SpctrlCorr, double Epsi, double aRsExtra,
                                std::span<const double> aVolts, std::span<double> bCurrents) const {
  const size_t n = std::min(aVolts.size(), bCurrents.size());
  if ((UsesSandiaModel() && SandiaModule) || !IsValidModel() || GIncid <= 0) {
    for (size_t k = 0; k < n; ++k) bCurrents[k] = CaractIRs(GIncid, TempM, aVolts[k], SpctrlCorr, Epsi, aRsExtra);
    return;
  }
  const TDiodeCond c = Conditions(*this, GIncid, TempM, SpctrlCorr, aRsExtra);
  const double i0A = SaturationCurrent_nA(*this, c) * 1e-9;
  for (size_t k = 0; k < n; ++k) {
    const double v = aVolts[k];
    // A start from the points below on the forward side only: the reverse side has its own closed form.
    double start = std::numeric_limits<double>::quiet_NaN();
    if (k >= 2 && aVolts[k - 1] > 0 && aVolts[k - 1] > aVolts[k - 2] && v > aVolts[k - 1])
      start = bCurrents[k - 1] + (bCurrents[k - 1] - bCurrents[k - 2]) * (v - aVolts[k - 1]) /
                                     (aVolts[k - 1] - aVolts[k - 2]);
    else if (v > 0)
      start = ShortCircuitLine(c, v);
    bCurrents[k] = CurrentAt(*this, c, v > 0 ? i0A : 0.0, TempM, v, Epsi, NDiode, start);
  }
}

void TPVModule::CaractVRsPoints(double GIncid, double TempM, double SpctrlCorr, double Epsi, double aRsExtra,
                                std::span<const double> aCurrents, std::span<double> bVolts) const {
  const size_t n = std::min(aCurrents.size(), bVolts.size());
  if ((UsesSandiaModel() && SandiaModule) || !IsValidModel() || GIncid <= 0) {
    for (size_t k = 0; k < n; ++k) bVolts[k] = CaractVRs(GIncid, TempM, aCurrents[k], SpctrlCorr, Epsi, aRsExtra);
    return;
  }
  // The junction's own condition, as CaractVRs takes it: the wiring only loses I x R after it.
  const TDiodeCond c = Conditions(*this, GIncid, TempM, SpctrlCorr);
  const double i0nA = SaturationCurrent_nA(*this, c);
  TSecantStarts starts;
  // Each voltage by the Newton form first, started from the junction voltages of the two points before it
  // extrapolated to its current (the first from the short circuit); the secant search stays the fallback.
  double v1 = 0, i1 = 0, v2 = 0, i2 = 0;
  int nFwd = 0;
  for (size_t k = 0; k < n; ++k) {
    const double cur = aCurrents[k];
    double st = 0;
    if (nFwd >= 2 && std::abs(i1 - i2) > 1e-12 && cur < i1) st = v1 + (v1 - v2) * (cur - i1) / (i1 - i2);
    const double vj = VoltageAt(*this, c, i0nA, TempM, cur, Epsi, NDiode, &starts, true, st);
    if (vj > 0) {
      v2 = v1;
      i2 = i1;
      v1 = vj;
      i1 = cur;
      ++nFwd;
    }
    bVolts[k] = vj - cur * aRsExtra;
  }
}

double TPVModule::PMaxPV(double GIncid, double TempM, double SpctrlCorr, double Epsi) {
  const TMppPoint mpp = MppPoint(GIncid, TempM, SpctrlCorr, Epsi);
  IMax = mpp.I;
  VMax = mpp.V;
  PMax = mpp.P;
  return PMax;
}

double TPVModule::EfficPVB(double GIncid, double TempM, double SpctrlCorr, double Epsi) const {
  const double area = ModuleAreaEff();
  if (area <= 0.01 || GIncid <= 1) return 0;
  return MppPoint(GIncid, TempM, SpctrlCorr, Epsi).P * 100.0 / (GIncid * area);
}

// ---------------------------------------------------------------------------------------------------------
double TPVModule::GIncidOper(double aPmpp, double TempM, double SpctrlCorr) const {
  if (!(PNom > 0) || aPmpp / PNom <= 0.002) return 0;
  double g = aPmpp * 1000.0 / PNom;
  for (int pass = 0; pass < 21; ++pass) {
    const double p = MppPoint(g, TempM, SpctrlCorr, 1e-5).P;
    const double rel = (aPmpp - p) / aPmpp;
    // The step is taken before the test, the last pass included: the irradiance returned is the one corrected by
    // the power that met the tolerance.
    g *= std::clamp(rel + 1.0, 0.9, 1.1);
    if (std::abs(rel) < 2e-4) break;
  }
  if (g < 0.01 || g > 1600) {
    const std::string text = "Input aPmpp = " + ReStr(aPmpp, 0, 0) + " W" + " for PNom (module) = " +
                             ReStr(PNom, 0, 0) + " Wp: " + "\nAberrant result GIncidOper = " + ReStr(g, 0, 0) +
                             " W !";
    WriteLogMsg(text, "TPanneauPV", "GIncidOper", ltErr);
    ShowWarning(text, "TPanneauPV.GIncidOper");
  }
  return g;
}

double TPVModule::CaractI_Pmpp(double aPmpp, double aVoltage, double aTempM, double aSpctrlCorr) const {
  const double g = GIncidOper(aPmpp, aTempM, aSpctrlCorr);
  return g > 2 ? CaractI(g, aTempM, aVoltage, aSpctrlCorr, 1e-6) : 0.0;
}

double TPVModule::CaractV_Pmpp(double aPmpp, double aCurrent, double aTempM, double aSpctrlCorr) const {
  const double g = GIncidOper(aPmpp, aTempM, aSpctrlCorr);
  return g > 2 ? CaractV(g, aTempM, aCurrent, aSpctrlCorr, 1e-5) : 0.0;
}

// ---------------------------------------------------------------------------------------------------------
// Operating points at a given power: the power curve P(V) sampled on 18 voltages, crossed by the level Puiss.
int TPVModule::CaractPuiss(double GIncid, double TempM, double Puiss, double SpctrlCorr, double& IP1, double& VP1,
                           double& IP2, double& VP2, double TolPC) const {
  IP1 = VP1 = IP2 = VP2 = 0;
  const TMppPoint mpp = MppPoint(GIncid, TempM, SpctrlCorr, 1e-5);
  const double pmpp = mpp.P;
  const double tol = std::max(TolPC * pmpp / 100.0, 0.2);
  if (Puiss > pmpp + tol) {
    WriteLogMsg("Puiss. required = " + ReStr(Puiss, 0, 1) + " W, " + "Pmpp = " + ReStr(pmpp, 0, 1) +
                    " W, no intersection ! ",
                "TPanneauPV", "CaractPuiss", ltNorm);
    return 0;
  }
  if (Puiss > pmpp - tol) {
    IP1 = IP2 = mpp.I;
    VP1 = VP2 = (pmpp > Puiss || mpp.I < 1e-9) ? mpp.V : Puiss / mpp.I;
    return 1;
  }
  static constexpr std::array<double, 18> kFractions = {0.10, 0.20, 0.30, 0.40, 0.48, 0.55, 0.60, 0.65, 0.69,
                                                        0.73, 0.76, 0.80, 0.83, 0.86, 0.90, 0.94, 0.97, 1.00};
  const double vs = GIncid <= 5 ? 0.2 * Voc : CaractV(GIncid, TempM, 0, SpctrlCorr, 1e-5);
  // The reverse region is searched on the cells' own characteristic, without the bypass diodes' clamp.
  const int32_t nDiode = Puiss < 0 ? 0 : NDiode;
  TProfile prf(3, 18);
  auto sample = [&](double m) {
    prf.RAZTableC(18);
    for (size_t i = 0; i < kFractions.size(); ++i) {
      const double v = Puiss > 0 ? kFractions[i] * vs : m * vs * static_cast<double>(17 - i);
      double cur = CaractIDiodes(GIncid, TempM, v, SpctrlCorr, 1e-6, nDiode);
      if (Puiss > 0 && i + 1 == kFractions.size()) cur = 0;
      prf.AddPoint(v, v * cur);
    }
  };
  if (Puiss > 0) {
    sample(0);
  } else {
    // Widen the reverse span until its far end delivers less than the (negative) power asked; the reverse
    // power grows at least linearly with the voltage, so a few widenings suffice.
    double m = -4;
    for (int pass = 0; pass < 50; ++pass, m -= 1) {
      sample(m);
      if (Puiss > prf.Pts[0].Y) break;
    }
  }
  (void)prf.CompileE(0, "CaractPuiss");
  double xMax = 0, yMax = 0;
  if (prf.Maximum(xMax, yMax, 3) != 0 && yMax < Puiss) return 0;
  int32_t no = 1, nInter = 0;
  VP1 = prf.InterpoleInv(Puiss, 1e-5, no, nInter);
  if (nInter >= 1) IP1 = CaractIDiodes(GIncid, TempM, VP1, SpctrlCorr, 1e-6, nDiode);
  if (nInter >= 2) {
    VP2 = prf.InterpoleInv(Puiss, 1e-5, no, nInter);
    IP2 = CaractIDiodes(GIncid, TempM, VP2, SpctrlCorr, 1e-6, nDiode);
  } else {
    VP2 = VP1;
    IP2 = IP1;
  }
  return std::clamp<int32_t>(nInter, 0, 2);
}

// The voltage at which the module delivers aPOper, on the side of the MPP asked: bisection between the MPP and
// the far end of the curve (Voc above, 0 V below).
double TPVModule::VOper_from_POper(double aGIncid, double aTempM, double aPOper, bool aAboveMPP, double aSpctrlCorr,
                                   double aEpsi) const {
  const TMppPoint mpp = MppPoint(aGIncid, aTempM, aSpctrlCorr, aEpsi);
  if (!(aPOper <= mpp.P) || aPOper <= 1e-9) return 0;
  double v1 = mpp.V, i1 = mpp.I, p1 = mpp.P;  // power above the target
  double v2 = aAboveMPP ? CaractV(aGIncid, aTempM, 0, aSpctrlCorr, 1e-5) : 0.0;  // power 0
  double i2 = aAboveMPP ? 0.0 : CaractI(aGIncid, aTempM, 0, aSpctrlCorr, 1e-6), p2 = 0;
  const bool trace = DebugTraceIsOn();
  double vm = v1;
  for (int pass = 1; pass <= 21; ++pass) {
    vm = (v1 + v2) / 2.0;
    const double im = CaractI(aGIncid, aTempM, vm, aSpctrlCorr, 1e-6);
    const double p = vm * im;
    const double err = std::abs(p - aPOper) / aPOper;
    if (trace) [[unlikely]]
      WriteLogMsg("aPOper  = " + ReStr(aPOper, 0, 3) + ", lNPass  = " + std::to_string(pass) + ", lError  = " +
                      ReStr(err, 0, 6) + "\r\nlVOper1 = " + ReStr(v1, 0, 3) + ", lVOper2 = " + ReStr(v2, 0, 3) +
                      "\r\nlIOper1 = " + ReStr(i1, 0, 3) + ", lIOper2 = " + ReStr(i2, 0, 3) +
                      "\r\nlPOper1 = " + ReStr(p1, 0, 3) + ", lPOper2 = " + ReStr(p2, 0, 3),
                  "TPVModule", "VOper_from_POper", ltDev);
    if (err < 10.0 * aEpsi) break;
    if (p > aPOper) {
      v1 = vm, i1 = im, p1 = p;
    } else {
      v2 = vm, i2 = im, p2 = p;
    }
  }
  return vm;
}

// ---------------------------------------------------------------------------------------------------------
tErrorRec TPVModule::SetIV_Profile(double aGlobInc, double aTempM, double aSpctlCorr, TProfile& IV_Profile,
                                   bool aSegRev, bool aCell, double aXL, double aYU, const std::string& aCaller) {
  TMppPoint mpp;
  const tErrorRec res = IVProfile(aGlobInc, aTempM, aSpctlCorr, IV_Profile, aSegRev, aCell, aXL, aYU, aCaller, &mpp);
  if (aGlobInc >= 1) {
    IMax = mpp.I;
    VMax = mpp.V;
    PMax = mpp.P;
  }
  return res;
}

tErrorRec TPVModule::IVProfile(double aGlobInc, double aTempM, double aSpctlCorr, TProfile& IV_Profile, bool aSegRev,
                               bool aCell, double aXL, double aYU, const std::string& aCaller,
                               TMppPoint* aMpp, bool aDeferredCompile) const {
  tErrorRec res;
  if (aGlobInc < 1) return res;
  TProfile& prf = IV_Profile;
  const int32_t n = prf.NPtsMax;
  for (int32_t i = 0; i < n; ++i) TProfile::RAZPoint(prf.Pts[static_cast<size_t>(i)]);
  prf.NPtsEff = 0;
  // A cell's curve is the cells' own characteristic: no bypass diode clamps its reverse side.
  const int32_t nDiode = aCell ? 0 : NDiode;
  if (aCell) aXL *= NCelS;
  const double vd = std::abs(VRevDiode) < 1e-9 ? -0.7 : -std::abs(VRevDiode);
  const TMppPoint mpp = MppPoint(aGlobInc, aTempM, aSpctlCorr, 1e-5);
  if (aMpp != nullptr) *aMpp = mpp;
  // The samples share one condition: evaluated once for the one-diode model, CaractI itself otherwise (Sandia
  // model, unusable model).
  const bool oneCond = !(UsesSandiaModel() && SandiaModule) && IsValidModel();
  const TDiodeCond cond = oneCond ? Conditions(*this, aGlobInc, aTempM, aSpctlCorr) : TDiodeCond{};
  const double i0nA = oneCond ? SaturationCurrent_nA(*this, cond) : 0.0;
  const double i0A = i0nA * 1e-9;
  auto curI = [&](double v) {
    if (!oneCond) return CaractIDiodes(aGlobInc, aTempM, v, aSpctlCorr, 1e-6, nDiode);
    return CurrentAt(*this, cond, v > 0 ? i0A : 0.0, aTempM, v, 1e-6, nDiode);
  };
  TSecantStarts starts;
  // The forward points start from the curve extrapolated from the two points before them: above the concave
  // curve for the currents, beside it for the voltages.
  double v1 = 0, i1 = 0, v2 = 0, i2 = 0;  // the last two forward points, v1 the latest
  int nFwd = 0;
  auto curIFrom = [&](double v) {
    if (!oneCond || v <= 0) return curI(v);
    double st = ShortCircuitLine(cond, v);
    if (nFwd >= 2 && v > v1 && v1 > v2) st = i1 + (i1 - i2) * (v - v1) / (v1 - v2);
    return CurrentAt(*this, cond, i0A, aTempM, v, 1e-6, nDiode, st);
  };
  auto volV = [&](double cur) {
    if (!oneCond) return CaractVDiodes(aGlobInc, aTempM, cur, aSpctlCorr, 1e-5, nDiode);
    double st = 0;
    if (nFwd >= 2 && std::abs(i1 - i2) > 1e-12 && cur < i1) st = v1 + (v1 - v2) * (cur - i1) / (i1 - i2);
    return VoltageAt(*this, cond, i0nA, aTempM, cur, 1e-5, nDiode, &starts, st > 0, st);
  };
  const double isc = curI(0);
  const int32_t nRev = !aSegRev ? 0 : (nDiode != 0 ? 2 : n / 4);
  const int32_t nV = (n - nRev) / 2;
  const int32_t nI = n - nV - nRev;
  if (aSegRev && nDiode == 0) {
    if (std::abs(aXL) < 1e-9) aXL = -mpp.V;
    if (nRev > 2 && aYU > 1e-9 && curI(aXL) >= aYU)
      aXL = CaractVDiodes(aGlobInc, aTempM, aYU, aSpctlCorr, 1e-5, nDiode);
  }
  const double iMpp = mpp.I;
  const double vMpp = mpp.V;
  for (int32_t i = 1; i <= n; ++i) {
    double v = 0, cur = 0;
    if (i <= nRev && nDiode == 0) {
      v = aXL - (i - 1) * aXL / nRev;
      cur = curI(v);
    } else if (i <= nRev) {
      if (i == 1) {
        const double i1st = isc >= aYU ? 1.5 * isc : aYU;
        v = vd * nDiode - nDiode * RDiode * (i1st - isc);
        cur = aYU;
      } else {
        v = vd * nDiode;
        cur = curI(v);
      }
    } else if (i <= nRev + nV) {
      v = vMpp * (i - nRev - 1) / nV;
      cur = curIFrom(v);
    } else {
      cur = nI > 1 ? iMpp - iMpp / (nI - 1) * (i - nRev - nV - 1) : 0.0;
      v = volV(cur);
    }
    if (v > 0) {
      v2 = v1;
      i2 = i1;
      v1 = v;
      i1 = cur;
      ++nFwd;
    }
    if (aCell) {
      v /= NCelS;
      cur /= NCelP;
    }
    prf.AddPoint(v, cur);
  }
  const bool linearStart = aSegRev && !aCell && nDiode != 0;
  int32_t opt = kPrfOptElimDoubleX | kPrfOptElimNullXY | kPrfOptIVCheckEndCur | kPrfOptIVCheckEndSlope;
  if (linearStart) opt |= kPrfOptIVCheckStart;
  res = aDeferredCompile && !linearStart ? prf.CompileDeferred(opt, aCaller) : prf.CompileE(opt, aCaller);
  if (linearStart) {
    for (int32_t k = 1; k <= 3; ++k) prf.CompilePoint(k, 1);
  }
  return res;
}

// ---------------------------------------------------------------------------------------------------------
// Temperature coefficients by central differences of +-0.5 °C; conditions within rounding of the standard ones
// are taken as exactly 1000 W/m² and 25 °C.
namespace {
void SnapToSTC(double& g, double& t, double tTol) {
  if (std::abs(g - 1000.0) < 0.5 && std::abs(t - 25.0) < tTol) {
    g = 1000.0;
    t = 25.0;
  }
}
}  // namespace

double TPVModule::SaturationCurrentAt_nA(double GIncid, double TempM) const {
  return SaturationCurrent_nA(*this, Conditions(*this, GIncid, TempM, 1.0));
}

double TPVModule::GetmuVoc_mV(double GIncid, double TempM) const {
  SnapToSTC(GIncid, TempM, 0.01);
  return (CaractV(GIncid, TempM + 0.5, 0, 1, 1e-5) - CaractV(GIncid, TempM - 0.5, 0, 1, 1e-5)) * 1000.0;
}

double TPVModule::GetmuVoc_PC(double GIncid, double TempM) const {
  SnapToSTC(GIncid, TempM, 0.01);
  const double vUp = CaractV(GIncid, TempM + 0.5, 0, 1, 1e-5);
  const double vLow = CaractV(GIncid, TempM - 0.5, 0, 1, 1e-5);
  const double sum = vLow + vUp;
  if (std::abs(sum) < 1e-12) return 0;
  // Percent of the mean voltage per degree. The fit uses only its sign; other callers read it as %/°C, so it
  // must not be a quarter of that (dividing the sum, then by 2 again, gave one).
  return (vUp - vLow) * 100.0 / (sum / 2.0);
}

double TPVModule::GetmuVmpp(double GIncid, double TempM) const {
  SnapToSTC(GIncid, TempM, 0.01);
  const double vLow = MppPoint(GIncid, TempM - 0.5, 1, 1e-5).V;
  return (MppPoint(GIncid, TempM + 0.5, 1, 1e-5).V - vLow) * 1000.0;
}

double TPVModule::GetmuVmppPC(double GIncid, double TempM) const {
  const double mu = GetmuVmpp(GIncid, TempM);
  // Relative to the upper point of the difference.
  SnapToSTC(GIncid, TempM, 0.01);
  const double vUp = MppPoint(GIncid, TempM + 0.5, 1, 1e-5).V;
  return std::abs(vUp) < 1e-9 ? 0.0 : mu * 0.1 / vUp;
}

double TPVModule::CalculmuImpp(double GIncid, double TempM) const {
  SnapToSTC(GIncid, TempM, 0.01);
  const double iLow = MppPoint(GIncid, TempM - 0.5, 1, 1e-5).I;
  return (MppPoint(GIncid, TempM + 0.5, 1, 1e-5).I - iLow) * 1000.0;
}

double TPVModule::CalculmuPMax(double GIncid, double TempLow, double TempUp) const {
  if (!IsValidModel()) return 0;
  if (std::abs(TempUp) < 1e-12) {
    TempLow = TRef;
    TempUp = GlobalParams().GetVal(pi_muPmppTempRef, 45.0);
    if (TempUp < TempLow + 0.5) TempUp = TempLow + 1.0;
  } else if (std::abs(TempUp - TempLow) < 1.0) {
    TempUp = TempLow + 1.0;
  }
  SnapToSTC(GIncid, TempLow, 0.1);
  const double p1 = MppPoint(GIncid, TempLow, 1, 1e-5).P;
  const double p2 = MppPoint(GIncid, TempUp, 1, 1e-5).P;
  const double slope = (p2 - p1) / (TempUp - TempLow);
  return p1 > 1e-9 ? slope * 100.0 / p1 : slope;
}

// Summary values at a reference condition. The design temperatures are those of the project the caller passes,
// or the hidden parameters without one.
void TPVModule::MiseAJourPMax(double GRefP, double TRefP, const TProjectDesign* aProject) {
  if (!IsValidModel() || GRefP < 10) {
    VMax = IMax = PMax = muPMax = EfficB = EfficC = FF = 0;
    IMppTmax = VMppTMax = PMppTMax = IMppOper = VMppOper = PMppOper = 0;
    return;
  }
  const TProjectDesign design = DesignOf(aProject);
  const double tMin = design.DesignTempMin, tOperMin = design.TempOperMin, tOper = design.TempOper,
               tOperMax = design.TempOperMax;
  VocMax = CaractV(GRefP, tMin, 0, 1, 1e-4);
  PMaxPV(GRefP, tOperMin, 1, 1e-5);
  VmppTMin = VMax;
  ImppTMin = IMax;
  PMppOper = PMaxPV(GRefP, tOper, 1, 1e-5);
  IMppOper = IMax;
  VMppOper = VMax;
  VocOper = CaractV(GRefP, tOper, 0, 1, 1e-5);
  IscOper = CaractI(GRefP, tOper, 0, 1, 1e-6);
  PMppTMax = PMaxPV(GRefP, tOperMax, 1, 1e-5);
  IMppTmax = IMax;
  VMppTMax = VMax;
  IscTMax = CaractI(GRefP, tOperMax, 0, 1, 1e-6);
  const double pLow = PMaxPV(GRefP, TRefP - 1, 1, 1e-5);
  PMaxPV(GRefP, TRefP, 1, 1e-5);
  muPMax = std::abs(PMax) < 1e-9 ? 0.0 : (PMax - pLow) * 100.0 / PMax;
  const double area = ModuleAreaEff();
  EfficB = area < 1e-9 ? 0.0 : PMax * 100.0 / (GRefP * area);
  const double cells = CellAreaSpec * NCelS * NCelP;
  EfficC = std::abs(cells) < 1e-9 ? 0.0 : PMax * 100.0 / (GRefP * cells * 1e-4);
  const double pm = PMax, im = IMax, vm = VMax;
  const double voc = CaractV(GRefP, TRefP, 0, 1, 1e-5);
  const double isc = CaractI(GRefP, TRefP, 0, 1, 1e-6);
  FF = (voc > 1e-8 && isc > 1e-8) ? pm / (isc * voc) : 0.0;
  PMax = pm;
  IMax = im;
  VMax = vm;
}

}  // namespace tarvik
