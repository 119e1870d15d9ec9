// The sub-array's characteristic: maximum power point, current and voltage by the three methods, the cubic
// characteristic and its curve table, mismatch reshaping, two orientations and the rescaling after the array
// losses of the hour. Runs for every hour and sub-array: nothing here allocates once the hour state exists.
#include "project/array_operation/array_iv.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <span>

#include "components/converters/converter.h"
#include "components/converters/grid_inverter.h"
#include "components/converters/optimizer.h"
#include "components/pv_module/pv_module.h"
#include "util/core/global_vars.h"
#include "util/core/log.h"
#include "util/core/ui_bridge.h"
#include "util/tags/enum_codes.h"
#include "util/tags/tag_list.h"
#include "util/text/dates.h"
#include "util/text/number_format.h"

namespace tarvik {

namespace {

// Compilation options of the characteristic. The curves are built in increasing voltage, so they are never sorted
// again (the sort would take a buffer from the heap every hour).
constexpr int32_t kCompileCubic = kPrfOptElimDoubleX | kPrfOptElimNullXNotFirst | kPrfOptElimNullXY;
constexpr int32_t kCompileMixed = kPrfOptElimDoubleX | kPrfOptElimNullXNotFirst;
constexpr int32_t kCompileScaled = kPrfOptElimDoubleX | kPrfOptElimNullXY;
// The power form: the points in use kept as they are, no log.
constexpr int32_t kCompilePower =
    kPrfOptNoLog | kPrfOptMonotonyGuard | kPrfOptKeepNPtsEff | kPrfOptElimNullXY | kPrfOptElimDoubleX;

// Epsi doubles as a selector of the method: 0 asks for the curve table, -1 for the hour's
// characteristic, and a positive value goes to the module model as its tolerance. The 1e-9 window
// leaves tolerances in use such as 1e-6 on the model's side.
bool IsTableEpsi(double e) { return std::abs(e) < 1e-9; }
bool IsProfileEpsi(double e) { return std::abs(e + 1.0) < 1e-9; }

}  // namespace

TSubArrayHour::TSubArrayHour() : CaractChI(3, kCaractChIPoints), Work(3, kCaractChIPoints) {}

// With aCurveClear the caller vouches that the curve is already empty, and only the memo and the
// flags are reset. Otherwise Mode and NPtsMax are put back as well, since SetCaractMixed and
// CubiqueI_V change the size. The flags must fall here: a leftover IsCaractCHIGlobEff would make
// SetCaractChAfterArrayLosses return at once in the next hour.
void TSubArrayHour::StartHour(bool aCurveClear) {
  if (!aCurveClear) {
    CaractChI.Mode = 3;
    CaractChI.NPtsMax = kCaractChIPoints;
    CaractChI.RAZTableC(kCaractChIPoints);
  }
  Mpp.Valid = false;
  UsesCaractCHI = IsCaractCHIFromML = IsCaractCHIMixed = IsCaractCHIGlobEff = VOperModified = false;
}

// ---------------------------------------------------------------------------------------------------------
TIVCurveTable::TIVCurveTable() {
  for (auto& c : fCurves) c = std::make_unique<TProfile>(3, 11);
}

// Solves the curves on a scratch hour state, so a running hour keeps its curve and maximum power
// point. The curves hold the current of aNStrings strings with the wiring included, and the
// lookups do not rescale them: the table answers only for that number of strings. The spectral
// correction is 1 here because the lookups fold it into the irradiance.
void TIVCurveTable::CalculTableCaract(const TSubArrayModel& aModel, int32_t aNStrings) {
  TSubArrayHour scratch;
  scratch.NStringChEff = aNStrings;
  TArrayIV iv(aModel, scratch);
  for (int i = 0; i < 11; ++i)
    for (int j = 0; j < 11; ++j)
      iv.CubiqueI_V(kIVTableGInc[static_cast<size_t>(i)], kIVTableTemp[static_cast<size_t>(j)], 1.0, kIVWithWiring,
                    11, *fCurves[static_cast<size_t>(i * 11 + j)]);
  fBuilt = true;
}

namespace {
// The largest characteristic CubiqueI_V builds on the stack in one go (the hour's has kCaractChIPoints).
constexpr size_t kCubiquePointsMax = 128;
}  // namespace

// ---------------------------------------------------------------------------------------------------------
double TArrayIV::RsExtra(double aRSCablage_mOhm) const {
  // The drop of the wiring, r times the array current, shared among the modules in series and
  // expressed per ampere of one string: 50 mOhm with 4 strings of 20 modules gives 0.05 * 4 / 20 =
  // 0.01 Ohm per module.
  return M.NModSerie > 0 ? aRSCablage_mOhm * 0.001 * H.NStringChEff / M.NModSerie : 0.0;
}

// Answers from the hour's memo when every input of the last solution is exactly equal, and solves
// again otherwise. The three results are written back on a hit because other methods, such as
// PMaxArrayFromProfile, overwrite them without touching the memo.
double TArrayIV::PMaxChampReused(double GIncCh, double TempCh, double SpctrlCorr, double Epsi, bool UsesRSCablage) {
  const TSubArrayHour::TMppMemo& m = H.Mpp;
  if (m.Valid && m.Module == M.Module && m.G == GIncCh && m.T == TempCh && m.Spctrl == SpctrlCorr && m.Epsi == Epsi &&
      m.Rs == (UsesRSCablage ? M.RSCablageEff : 0.0) && m.VDiode == (UsesRSCablage ? M.VDiodeSerieEff : 0.0) &&
      m.NModSerie == M.NModSerie && m.NStrings == H.NStringChEff) {
    H.PChMax = m.P;
    H.VChMax = m.V;
    H.IChMax = m.I;
    return H.PChMax;
  }
  return PMaxChamp(GIncCh, TempCh, SpctrlCorr, Epsi, UsesRSCablage);
}

double TArrayIV::PMaxChamp(double GIncCh, double TempCh, double SpctrlCorr, double Epsi, bool UsesRSCablage) {
  // Results and memo are cleared before the checks, so a sub-array without module leaves zeros
  // rather than the previous solution.
  H.PChMax = H.IChMax = H.VChMax = 0;
  H.Mpp.Valid = false;
  if (M.Module == nullptr || M.NModSerie <= 0) return 0;
  const double r = UsesRSCablage ? M.RSCablageEff : 0.0;
  const TPVModule::TMppPoint mpp = M.Module->MppPointRs(GIncCh, TempCh, SpctrlCorr, Epsi, RsExtra(r));
  return StoreMpp(mpp.V, mpp.I, GIncCh, TempCh, SpctrlCorr, Epsi, UsesRSCablage);
}

// Solves from the caller's warm start, always without the wiring. The point is stored under the
// tolerance 1e-5, the one CubiqueI_V asks for, so a later characteristic without wiring finds it
// in the memo. Without a module it passes through PMaxChampOfModule only to have the results
// zeroed.
double TArrayIV::PMaxChampWarm(double GIncCh, double TempCh, double SpctrlCorr, TMppWarmStart* aWarm) {
  if (aWarm == nullptr) return PMaxChamp(GIncCh, TempCh, SpctrlCorr, 1e-5, false);
  if (M.Module == nullptr || M.NModSerie <= 0) return PMaxChampOfModule(0, 0, GIncCh, TempCh, SpctrlCorr);
  const TPVModule::TMppPoint mpp = M.Module->MppPointWarm(GIncCh, TempCh, SpctrlCorr, 0.0, *aWarm);
  return PMaxChampOfModule(mpp.V, mpp.I, GIncCh, TempCh, SpctrlCorr);
}

// Takes a maximum power point already solved for one module and scales it to the array as
// PMaxChamp does, without wiring.
double TArrayIV::PMaxChampOfModule(double aVMod, double aIMod, double GIncCh, double TempCh, double SpctrlCorr) {
  H.PChMax = H.IChMax = H.VChMax = 0;
  H.Mpp.Valid = false;
  if (M.Module == nullptr || M.NModSerie <= 0) return 0;
  return StoreMpp(aVMod, aIMod, GIncCh, TempCh, SpctrlCorr, 1e-5, false);
}

double TArrayIV::StoreMpp(double aVMod, double aIMod, double GIncCh, double TempCh, double SpctrlCorr, double Epsi,
                          bool UsesRSCablage) {
  const double r = UsesRSCablage ? M.RSCablageEff : 0.0;
  const double vd = UsesRSCablage ? M.VDiodeSerieEff : 0.0;
  // One module's point becomes the array's: voltage times modules in series less the diode drop,
  // current times the strings in operation. The floor at 0 keeps a large diode drop from giving a
  // negative power.
  H.VChMax = std::max(aVMod * M.NModSerie - vd, 0.0);
  H.IChMax = aIMod * H.NStringChEff;
  H.PChMax = H.VChMax * H.IChMax;
  if (UsesRSCablage && M.Module->UsesSandiaModel()) {
    // The Sandia model has no series resistance to raise: the wiring is applied to its point afterwards.
    const double dv = r * 0.001 * H.IChMax;
    H.PChMax -= dv * H.IChMax;
    H.VChMax = H.VChMax - 0.8 * dv - vd;
    H.IChMax = H.VChMax > 1 ? H.PChMax / H.VChMax : 0.0;
  }
  // The values follow the field order of TMppMemo and must change with it. The key holds the
  // resistance and diode drop themselves, not the wiring flag, so a solution with a wiring of zero
  // also serves a request without it.
  H.Mpp = {true, M.Module, GIncCh, TempCh, SpctrlCorr, Epsi, r, vd, M.NModSerie, H.NStringChEff,
           H.PChMax, H.VChMax, H.IChMax};
  return H.PChMax;
}

double TArrayIV::GlobEff_FromPMax(double aPMax, double aPMaxIN, double aGlobEffIN, double aTempCh,
                                  double aSpectrlCorr, double Epsi) {
  // Searches the irradiance whose maximum power is aPMax by proportional steps: with 4000 W at 400
  // and 5000 W wanted, the factor is 1000 / 4000 + 1 = 1.25 and the next trial is 500. A starting
  // irradiance below 10 is too weak to scale from and is replaced by 300 with its own power.
  double g = aGlobEffIN;
  double p = aPMaxIN;
  if (aGlobEffIN < 10) {
    g = 300;
    p = PMaxChamp(300, aTempCh, aSpectrlCorr, 1e-5, true);
  }
  // The best pass is kept apart because a step may overshoot and the last pass need not be the
  // closest. The huge first difference makes the first pass count.
  double bestG = g, bestDiff = 1e300, bestP = H.PChMax, bestV = H.VChMax, bestI = H.IChMax;
  for (int iter = 0; iter < 21; ++iter) {
    g *= (aPMax - p) / std::max(p, 1.0) + 1.0;
    p = PMaxChamp(g, aTempCh, aSpectrlCorr, 1e-5, false);
    // With almost no power the proportional step says nothing, so the irradiance climbs by 2 % at
    // a time, at most by a factor of about 2.7 (1.02 to the power 51).
    for (int k = 0; k < 51 && p <= 1; ++k) {
      g *= 1.02;
      p = PMaxChamp(g, aTempCh, aSpectrlCorr, 1e-5, false);
    }
    const double diff = std::abs(p - aPMax);
    if (diff < bestDiff) {
      bestDiff = diff;
      bestG = g;
      bestP = H.PChMax;
      bestV = H.VChMax;
      bestI = H.IChMax;
    }
    if (diff < Epsi || p < 1) break;
  }
  // The results are put back to those of the returned irradiance. The memo still describes the
  // last point solved, which stays consistent since it is keyed by its own irradiance.
  H.PChMax = bestP;
  H.VChMax = bestV;
  H.IChMax = bestI;
  return bestG;
}

// ---------------------------------------------------------------------------------------------------------
double TArrayIV::CaractICh(double GIncCh, double TempCh, double VCh, double SpctrlCorr, int32_t ModeCh,
                           double Epsi) {
  double result = 0;
  if (IsTableEpsi(Epsi)) {
    result = CaractIChTab(GIncCh, TempCh, VCh, SpctrlCorr);
  } else if (IsProfileEpsi(Epsi)) {
    // Three points or fewer count as no characteristic: the hour's curve is then built in place
    // and serves the following calls, whatever conditions they pass.
    if (H.CaractChI.NPtsEff <= 3)
      CubiqueI_V(GIncCh, TempCh, SpctrlCorr, ModeCh, H.CaractChI.NPtsMax, H.CaractChI);
    result = H.CaractChI.Interpole(VCh, 1);
  }
  // Also reached after the table or the curve when they give zero or a negative current, for
  // instance beyond the open-circuit voltage: the module model then decides.
  if (result < 1e-9 && GIncCh > 1 && M.Module != nullptr && M.NModSerie > 0) {
    const int32_t strings = (ModeCh & kIVAllStrings) != 0 ? M.NStringCh : H.NStringChEff;
    const double r = (ModeCh & kIVWithWiring) != 0 ? M.RSCablageEff : 0.0;
    const double vd = (ModeCh & kIVWithWiring) != 0 ? M.VDiodeSerieEff : 0.0;
    // The selector values 0 and -1 are no tolerances, so 1e-6 stands in for them when the model
    // has to answer.
    const double tol = Epsi >= 1e-9 ? Epsi : 1e-6;
    double i0 = 0;
    // The wiring drop depends on the current being sought, so it is iterated from zero current: at
    // 600 V, 50 mOhm and 40 A the modules are asked for 602 V. Without resistance the first pass
    // is already exact. Otherwise it stops at a relative change below 5e-4 or after 11 passes, and
    // the test on small currents comes before the division by i.
    for (int pass = 1; pass <= 11; ++pass) {
      double i = strings * M.Module->CaractI(GIncCh, TempCh, (VCh + vd + i0 * r / 1000.0) / M.NModSerie, SpctrlCorr,
                                             tol);
      if (i < 0) i = 0;
      result = i;
      if (r < 1e-9 || i < 0.001) break;
      if (std::abs((i0 - i) / i) < 5e-4) break;
      i0 = i;
    }
  }
  return result;
}

double TArrayIV::CaractVCh(double GIncCh, double TempCh, double ICh, double SpctrlCorr, int32_t ModeCh,
                           double Epsi) {
  // The inverse of CaractICh with the same choice of method. The current is given here, so the
  // wiring and diode drops are subtracted directly and no iteration is needed.
  double result = 0;
  if (IsTableEpsi(Epsi)) {
    result = CaractVChTab(GIncCh, TempCh, ICh, SpctrlCorr);
  } else if (IsProfileEpsi(Epsi)) {
    if (H.CaractChI.NPtsEff <= 3)
      CubiqueI_V(GIncCh, TempCh, SpctrlCorr, ModeCh, H.CaractChI.NPtsMax, H.CaractChI);
    int32_t no = 1, n = 0;
    result = H.CaractChI.InterpoleInv(ICh, 1e-5, no, n);
  }
  if (result < 1e-9 && GIncCh > 1 && M.Module != nullptr && M.NModSerie > 0) {
    const int32_t strings = (ModeCh & kIVAllStrings) != 0 ? M.NStringCh : H.NStringChEff;
    // The current is divided among the strings below, so an hour without strings has to leave
    // here; CaractICh only multiplies by them.
    if (strings <= 0) return 0;
    const double r = (ModeCh & kIVWithWiring) != 0 ? M.RSCablageEff : 0.0;
    const double vd = (ModeCh & kIVWithWiring) != 0 ? M.VDiodeSerieEff : 0.0;
    const double tol = Epsi >= 1e-9 ? Epsi : 1e-6;
    result = M.Module->CaractV(GIncCh, TempCh, ICh / strings, SpctrlCorr, tol) * M.NModSerie - vd - ICh * r / 1000.0;
  }
  return result;
}

// ---------------------------------------------------------------------------------------------------------
namespace {

// Row (from 0) of the grid cell that holds x: the count of the first ten grid values that x reaches, at least 1,
// less one. Beyond either end the end cell extrapolates.
int GridCell(const std::array<double, 11>& grid, double x) {
  int n = 0;
  // Only the first ten values are compared, so the row is at most 9 and the callers may read row +
  // 1 of the eleven.
  for (int k = 0; k < 10; ++k)
    if (x >= grid[static_cast<size_t>(k)]) ++n;
  return std::max(n, 1) - 1;
}

}  // namespace

double TArrayIV::CaractIChTab(double GIncCh, double TempCh, double VCh, double SpctrlCorr) {
  // The table has no axis for the spectral correction: it is folded into the irradiance, and the
  // fallbacks therefore pass 1.0, or it would be applied twice. They pass 1e-6 as Epsi because 0
  // would lead straight back here.
  const double g = std::max(GIncCh * SpctrlCorr, 0.0);
  // The table is built before the hour loop and only read in it (121 curves would be allocated and solved in the
  // middle of an hour): without one, the lookup answers from the module model, which the table only approximates.
  if (fTable == nullptr || !fTable->IsBuilt()) return CaractICh(g, TempCh, VCh, 1.0, kIVWithWiring, 1e-6);
  const int i = GridCell(kIVTableGInc, g);
  const int j = GridCell(kIVTableTemp, TempCh);
  // The position inside the cell, 0 at its lower irradiance and 1 at its upper one. Beyond the
  // grid it leaves that range, which is what makes the end cell extrapolate.
  const double fg = (g - kIVTableGInc[static_cast<size_t>(i)]) /
                    (kIVTableGInc[static_cast<size_t>(i + 1)] - kIVTableGInc[static_cast<size_t>(i)]);
  const double ft = (TempCh - kIVTableTemp[static_cast<size_t>(j)]) /
                    (kIVTableTemp[static_cast<size_t>(j + 1)] - kIVTableTemp[static_cast<size_t>(j)]);
  // Interpolates over irradiance at the two temperatures of the cell, then between the two
  // results: 8 A and 12 A at fg = 0.25 give 9 A for one temperature.
  double v[2];
  for (int k = 0; k < 2; ++k) {
    const double a = fTable->Curve(i, j + k).Interpole(VCh, 1);
    const double b = fTable->Curve(i + 1, j + k).Interpole(VCh, 1);
    // A negative current means that the voltage lies past the end of one of the curves. Mixing it
    // with the others would distort the result, so the model answers instead.
    if (a < 0 || b < 0) return CaractICh(g, TempCh, VCh, 1.0, kIVWithWiring, 1e-6);
    v[k] = a + fg * (b - a);
  }
  return v[0] + ft * (v[1] - v[0]);
}

// The same interpolation as CaractIChTab with voltages read at a given current. It overwrites
// H.Work, so nothing may be kept there across a call.
double TArrayIV::CaractVChTab(double GIncCh, double TempCh, double ICh, double SpctrlCorr) {
  const double g = std::max(GIncCh * SpctrlCorr, 0.0);
  if (fTable == nullptr || !fTable->IsBuilt()) return CaractVCh(g, TempCh, ICh, 1.0, kIVWithWiring, 1e-6);
  const int i = GridCell(kIVTableGInc, g);
  const int j = GridCell(kIVTableTemp, TempCh);
  const double fg = (g - kIVTableGInc[static_cast<size_t>(i)]) /
                    (kIVTableGInc[static_cast<size_t>(i + 1)] - kIVTableGInc[static_cast<size_t>(i)]);
  const double ft = (TempCh - kIVTableTemp[static_cast<size_t>(j)]) /
                    (kIVTableTemp[static_cast<size_t>(j + 1)] - kIVTableTemp[static_cast<size_t>(j)]);
  double v[2];
  for (int k = 0; k < 2; ++k) {
    double ab[2];
    for (int r = 0; r < 2; ++r) {
      // The table is read only: the inverse search runs on a copy held by the hour (no allocation: same size).
      H.Work.CopyInst(&fTable->Curve(i + r, j + k));
      int32_t no = 1, n = 0;
      ab[r] = H.Work.InterpoleInv(ICh, 1e-4, no, n);
      // No solution on one of the four curves, as when the current exceeds what the lower
      // irradiance can give, leaves nothing to interpolate and hands over to the model.
      if (n < 1 || ab[r] < 0) return CaractVCh(g, TempCh, ICh, 1.0, kIVWithWiring, 1e-6);
    }
    v[k] = ab[0] + fg * (ab[1] - ab[0]);
  }
  return v[0] + ft * (v[1] - v[0]);
}

// ---------------------------------------------------------------------------------------------------------
void TArrayIV::CubiqueI_V(double GIncCh, double TempCh, double SpectrCorr, int32_t ModeCh, int32_t NPas,
                          TProfile& aCaract) {
  // The first half of the points is spaced in voltage up to the maximum power point, where the
  // curve is flat, and the rest in current down to zero, where it is steep. With 11 points h is 5:
  // voltages at 0, 0.25, 0.5, 0.75 and 0.875 of the maximum's, then currents at 1, 0.875, 0.75,
  // 0.5, 0.25 and 0 of its current. The half steps place points closer to the knee.
  if (NPas < 5) NPas = 5;  // the spacing formulas divide by h - 1 and NPas - h - 2
  aCaract.Mode = 3;
  if (NPas > aCaract.NPtsMax) aCaract.RAZTableC(NPas);
  aCaract.NPtsMax = NPas;
  aCaract.RAZTableC(NPas);
  const bool wiring = (ModeCh & kIVWithWiring) != 0;
  // Without power the curve stays as just cleared, and callers recognise this by NPtsEff. On
  // success H also holds the maximum power point of these conditions, a side effect of every call.
  if (PMaxChampReused(GIncCh, TempCh, SpectrCorr, 1e-5, wiring) <= 1e-9) return;
  if (H.NStringChEff <= 0) return;
  const double rs = wiring ? RsExtra(M.RSCablageEff) : 0.0;
  double imp = H.IChMax / H.NStringChEff;
  const double vmp = H.VChMax / M.NModSerie;
  const int32_t h = NPas / 2;
  // The module's points on one condition: the voltage-spaced ones first, then the current-spaced ones, whose
  // spacing hangs on the last voltage-spaced current.
  std::array<double, kCubiquePointsMax> vs{}, is{};
  // A larger NPas does not fit the stack arrays and takes the point-by-point branch of the loop
  // below, which uses the same spacing.
  const bool batch = static_cast<size_t>(NPas) <= kCubiquePointsMax;
  const auto nV = static_cast<size_t>(h);
  const auto nAll = static_cast<size_t>(NPas);
  if (batch) {
    for (int32_t k = 1; k <= h; ++k)
      vs[static_cast<size_t>(k - 1)] = k < h ? vmp * (k - 1) / (h - 1) : vmp * (k - 1.5) / (h - 1);
    M.Module->CaractIRsPoints(GIncCh, TempCh, SpectrCorr, 1e-6, rs, std::span<const double>(vs.data(), nV),
                              std::span<double>(is.data(), nV));
    const double yLast = is[nV - 1] * H.NStringChEff;
    // The same limit as in the loop below, needed before the remaining currents can be spaced.
    // With 11 points and 8 A per string at the last voltage-spaced point, the next one is held to
    // 8 * 10 / 11 = 7.27 A, so the current cannot rise where the two halves meet.
    const double impC = std::min(imp, yLast * (1.0 - 1.0 / NPas) / H.NStringChEff);
    for (int32_t k = h + 1; k <= NPas; ++k) {
      double i = 0;
      if (k == h + 1)
        i = impC;
      else if (k == h + 2)
        i = impC * (NPas - k - 0.5) / (NPas - h - 2);
      else
        i = impC * static_cast<double>(NPas - k) / (NPas - h - 2);
      is[static_cast<size_t>(k - 1)] = i;
    }
    M.Module->CaractVRsPoints(GIncCh, TempCh, SpectrCorr, 1e-5, rs,
                              std::span<const double>(is.data() + nV, nAll - nV),
                              std::span<double>(vs.data() + nV, nAll - nV));
  }
  for (int32_t k = 1; k <= NPas; ++k) {
    double v = 0, i = 0;
    if (batch) {
      v = vs[static_cast<size_t>(k - 1)];
      i = is[static_cast<size_t>(k - 1)];
    } else if (k <= h) {
      v = k < h ? vmp * (k - 1) / (h - 1) : vmp * (k - 1.5) / (h - 1);
      i = M.Module->CaractIRs(GIncCh, TempCh, v, SpectrCorr, 1e-6, rs);
    } else {
      if (k == h + 1)
        i = imp;
      else if (k == h + 2)
        i = imp * (NPas - k - 0.5) / (NPas - h - 2);
      else
        i = imp * static_cast<double>(NPas - k) / (NPas - h - 2);
      v = M.Module->CaractVRs(GIncCh, TempCh, i, SpectrCorr, 1e-5, rs);
    }
    const double x = std::max(v * M.NModSerie - M.VDiodeSerie, 0.0);
    double y = i * H.NStringChEff;
    // The current-spaced points must stay below the last voltage-spaced one.
    if (k == h) imp = std::min(imp, y * (1.0 - 1.0 / NPas) / H.NStringChEff);
    // The product with the voltage comes after the limit on imp, which compares currents and would
    // be wrong with a power in y.
    if ((ModeCh & kIVPowerForm) != 0) y *= x;
    TProfilePoint& p = aCaract.P(k);
    p.X = x;
    p.Y = y;
  }
  aCaract.NPtsEff = NPas;
  aCaract.Compile(kCompileCubic);
}

// Slope dV/dI of the array without wiring, from two currents 1 % of the voltage apart, at least
// 0.02 V. At 600 V with 9.8 A, and 10 A at 594 V, it gives 6 / -0.2 = -30 Ohm. A flat stretch
// would divide by zero and returns 1e5.
double TArrayIV::PenteU_IChamp(double GIncCh, double TempCh, double VP) {
  const double i1 = CaractICh(GIncCh, TempCh, VP, 1.0, 0, 1e-6);
  const double v2 = VP - std::max(0.01 * VP, 0.02);
  const double i2 = CaractICh(GIncCh, TempCh, v2, 1.0, 0, 1e-6);
  if (std::abs(i1 - i2) < 1e-9) return 1e5;
  return (VP - v2) / (i1 - i2);
}

int TArrayIV::CaractChampPuiss(double Puiss, double GIncCh, double TempCh, double& ip1, double& vp1, double& ip2,
                               double& vp2, bool UsesRSCablage, double PTolPC) {
  // Finds the operating points that deliver Puiss and returns how many there are: 0 when out of
  // reach, 1 at the maximum itself. The first intersection goes into ip1 and vp1, the last one
  // found into ip2 and vp2, so a single one fills both pairs. An hour's curve of more than 10
  // points takes precedence over the conditions passed in.
  ip1 = vp1 = ip2 = vp2 = 0;
  if (M.Module == nullptr || M.NModSerie <= 0 || H.NStringChEff <= 0) return 0;
  TProfile& w = H.Work;
  if (H.CaractChI.NPtsEff <= 10) {
    if (!UsesRSCablage || M.RSCablageEff < 1e-9) {
      // One module answers, scaled to the array.
      const int32_t n = M.NModSerie * H.NStringChEff;
      // For 16000 W on 4 strings of 20 modules the module is asked for 200 W; its currents are
      // then multiplied by 4 and its voltages by 20.
      const int res = M.Module->CaractPuiss(GIncCh, TempCh, Puiss / n, 1.0, ip1, vp1, ip2, vp2, PTolPC);
      ip1 *= H.NStringChEff;
      ip2 *= H.NStringChEff;
      vp1 *= M.NModSerie;
      vp2 *= M.NModSerie;
      return res;
    }
    // With the wiring, the array's own curve (module resistance raised by the wiring share) is searched.
    CubiqueI_V(GIncCh, TempCh, 1.0, kIVWithWiring, kCaractChIPoints, w);
    if (w.NPtsEff < 2) return 0;
  } else {
    w.CopyInst(&H.CaractChI);
  }
  TGlobalVars& gv = ThreadGlobalVars();
  // The thread's setting is cleared for the searches and restored at the end. There must be no
  // return in between, or the thread would keep 0.
  const uint32_t saved = gv.MathErrMessage;
  gv.MathErrMessage = 0;
  // This turns the ordinates from current into power, which is why it works on H.Work and leaves
  // the hour's curve in its current form.
  w.SetProduit(kCompilePower);
  // PTolPC is a percentage of the wanted power: 0.5 at 5000 W gives 25 W. With a maximum of 4990 W
  // the request then counts as met at the maximum, instead of failing for 10 W.
  const double tol = PTolPC * Puiss / 100.0;
  double vMax = 0, pMax = 0;
  w.Maximum(vMax, pMax, 3);
  int result = 0;
  if (Puiss > pMax + tol) {
    WriteLogMsg("Required Puiss = " + std::to_string(Puiss) + " W, above Pmax = " + std::to_string(pMax) +
                    " W, no intersection ! ",
                "TChampPV", "CaractChampPuiss", ltNorm);
  } else if (Puiss > pMax - tol) {
    vp1 = vp2 = vMax;
    if (pMax > 1e-9 && vMax > 1e-9) ip1 = ip2 = pMax / vMax;
    result = 1;
  } else {
    int32_t no = 1, n = 0;
    // Each call gets in no the intersection wanted and returns their number in n. The loop leaves
    // before storing a point beyond the last one, and when no has not moved on; the guard bounds
    // it in any case.
    for (int guard = 0; guard < 16; ++guard) {
      const int32_t asked = no;
      const double v = w.InterpoleInv(Puiss, 0.001, no, n);
      if (asked > n) break;
      vp2 = v;
      ip2 = v > 1e-9 ? Puiss / v : 0.0;
      if (asked == 1) {
        vp1 = vp2;
        ip1 = ip2;
      }
      result = n;
      if (no <= asked) break;
    }
  }
  gv.MathErrMessage = saved;
  return result;
}

// ---------------------------------------------------------------------------------------------------------
double TArrayIV::PMaxArrayFromProfile(bool Mism) {
  // Reads the maximum from the hour's curve rather than from the module model, and leaves the memo
  // of PMaxChamp alone.
  H.PChMax = H.VChMax = H.IChMax = 0;
  // The hour's characteristic is part of the hour state and always exists: an empty one is the only case to report.
  if (H.CaractChI.NPtsEff < 2) {
    const std::string text = "CaractChI = " + H.CaractChI.DisplayStr(0, 1, 2, 1, 1);
    ShowWarning("Cubic profile: " + text, "TChampPV.PMaxChampCubique");
    WriteLogMsg(text, "TChampPV", "PMaxChampCubique", ltErr);
    return 0;
  }
  H.PChMax = H.CaractChI.MaximumProduit(1e-4, H.VChMax, H.IChMax, 0, 0.995, 0.98);
  if (Mism && M.PMismMPP > 0) {
    // Power loses the full mismatch percentage and voltage half of it; the current follows from
    // the two. With 2 % the factors are 0.98 on power, 0.99 on voltage and so about 0.99 on
    // current.
    H.PChMax *= 1.0 - M.PMismMPP / 100.0;
    H.VChMax *= 1.0 - M.PMismMPP / 200.0;
    if (H.VChMax > 0.01) H.IChMax = H.PChMax / H.VChMax;
  }
  return H.PChMax;
}

// Pulls the point after aNoP to the left in steps of 0.2 % until the piece between them no longer
// has a positive B, and returns the number of steps. Only the abscissa of that neighbour changes.
int StraightenKnee(TProfile& aCurve, int32_t aNoP) {
  aCurve.CompilePoint(aNoP, 5);
  if (aNoP < 1 || aNoP + 1 > aCurve.NPtsEff) return 0;
  const double xFloor = aCurve.P(aNoP).X;
  int steps = 0;
  // A piece that still bends upward after the point has come this close to its neighbour will not straighten:
  // the number of steps is bounded rather than trusting the curve's shape.
  while (aCurve.P(aNoP).B > 0 && steps < 500) {
    const double x = aCurve.P(aNoP + 1).X * 0.998;
    // The neighbour must stay to the right of aNoP, as the curve is kept in increasing voltage.
    if (x <= xFloor + 1e-6) break;
    aCurve.P(aNoP + 1).X = x;
    // B is computed from the points, so the piece has to be compiled again after each move or the
    // loop would test an old value.
    aCurve.CompilePoint(aNoP, 5);
    ++steps;
  }
  return steps;
}

// Reshapes the hour's curve for mismatch in two moves: the part beyond the knee is drawn to lower
// voltages, then the flat part is tilted. The memo and the module model are not changed.
void TArrayIV::CubiqueMismatch(double GIncCh, double TempCh) {
  if (std::abs(M.PMismMPP) <= 1e-9) return;
  TProfile& c = H.CaractChI;
  if (c.NPtsEff < 3) return;
  const double m = M.PMismMPP / 100.0;
  // Sets the current and voltage of the maximum before any point moves. They fix the knee here and
  // the tilt further down, so nothing in between may overwrite them.
  PMaxArrayFromProfile(false);
  const double i1 = H.IChMax * (1.0 - 0.9 * m);
  const double v1 = CaractVCh(GIncCh, TempCh, i1, 1.0, kIVAllStrings | kIVWithWiring, 1e-6);
  int32_t last = 0;  // the lowest-numbered point moved left
  int32_t p85 = 0, p45 = c.NPtsEff / 2;
  double d85 = 10000, d45 = 10000;
  for (int32_t k = c.NPtsEff; k >= 1; --k) {
    TProfilePoint& p = c.P(k);
    if (p.X > v1) {
      // The shift is 0.4 * m at the knee current and fades with the square of the current, so the
      // open-circuit point, at zero current, does not move. For 2 % mismatch the knee goes 0.8 %
      // to the left.
      const double r = p.Y / i1;
      p.X *= 1.0 - 0.4 * m * r * r;
      last = k;
    } else if (last > 0 && k == last - 1) {
      // The first point at or left of v1 is moved onto the knee itself, with the shift the formula
      // above gives for r = 1.
      p.X = v1 * (1.0 - 0.4 * m);
      p.Y = i1;
    }
    // The points nearest to 0.85 and 0.45 of v1 are looked for with the abscissas already shifted,
    // since the tilt below is applied to those.
    if (std::abs(p.X - 0.85 * v1) < d85) {
      d85 = std::abs(p.X - 0.85 * v1);
      p85 = k;
    }
    if (std::abs(p.X - 0.45 * v1) < d45) {
      d45 = std::abs(p.X - 0.45 * v1);
      p45 = k;
    }
  }
  if (p85 < 1 || p45 < 1 || std::abs(c.P(p45).X) < 1e-9 || H.VChMax < 1e-9) return;
  const double y1 = c.P(1).Y;
  // The difference between the mean slope up to the 0.45 point and that up to the maximum. With 10
  // A at the start, 9.9 A at 300 V and 9.3 A at 600 V it is 0.00033 - 0.00117 = -0.00083 A/V.
  // Turning about 300 V then adds 0.25 A at zero voltage and takes off 0.2 A at 540 V.
  const double s = (y1 - c.P(p45).Y) / c.P(p45).X - (y1 - H.IChMax) / H.VChMax;
  for (int32_t k = 1; k <= p85; ++k) c.P(k).Y += s * (c.P(k).X - 0.45 * v1);
  if (last > 0) {
    // Clears the points between the tilted part and the shifted one, so that a single piece joins
    // them and StraightenKnee can work on it. All of them are numbered above p85, which therefore
    // stays valid; going downward keeps the numbers still to come valid too.
    for (int32_t k = last - 1; k >= p85 + 1; --k) c.ElimPoint(k);
  }
  c.Compile(16);
  StraightenKnee(c, p85);
}

// Adds the currents of two curves at equal voltage, as for two orientations in parallel. With one
// curve empty or null the other is copied; with both, the hour's curve stays empty and the flags
// are not set. Neither argument may be H.CaractChI, which is cleared before they are read, and
// aCaract2 may not be H.Work, which receives the first copy.
void TArrayIV::SetCaractMixed(const TProfile* aCaract1, const TProfile* aCaract2) {
  const int32_t cap =
      std::max(aCaract1 != nullptr ? aCaract1->NPtsMax : 21, aCaract2 != nullptr ? aCaract2->NPtsMax : 0);
  TProfile& c = H.CaractChI;
  if (cap > c.NPtsMax) c.RAZTableC(cap);
  c.NPtsMax = cap;
  c.RAZTableC(cap);
  const bool has1 = aCaract1 != nullptr && aCaract1->NPtsEff > 0;
  const bool has2 = aCaract2 != nullptr && aCaract2->NPtsEff > 0;
  if (!has1 && !has2) return;
  if (has1 && has2) {
    // Copies are compiled, never the callers' curves. The curve reaching the higher open-circuit voltage gives
    // the voltages of the sum.
    TProfile& first = H.Work;
    first.CopyInst(aCaract1);
    c.CopyInst(aCaract2);
    first.Compile(kCompileMixed);
    c.Compile(kCompileMixed);
    if (first.NPtsEff > 0 && c.NPtsEff > 0 && first.P(first.NPtsEff).X > c.P(c.NPtsEff).X) {
      // The contents are exchanged field by field, without copying the points, so that c carries
      // the wider voltage range. Every field that describes the points has to go along with them.
      std::swap(first.Pts, c.Pts);
      std::swap(first.NPtsMax, c.NPtsMax);
      std::swap(first.NPtsEff, c.NPtsEff);
      std::swap(first.Mode, c.Mode);
      std::swap(first.LastCompile, c.LastCompile);
    }
    for (int32_t k = 1; k <= c.NPtsMax; ++k) {
      TProfilePoint& p = c.P(k);
      p.Y = std::max(p.Y, 0.0) + std::max(first.Interpole(p.X, 1), -M.VDiodeSerie);
    }
    c.Compile(kCompileMixed);
  } else {
    c.CopyInst(has2 ? aCaract2 : aCaract1);
  }
  H.UsesCaractCHI = H.IsCaractCHIMixed = true;
}

double TArrayIV::SetCaractCh_DCConv(double aGIncid, double aTemp, double aPArray, int32_t aNOptParall,
                                    double& bUOper, double& bIOper) {
  // Builds one optimizer's output curve and scales it to the array. The return value is 0 both on
  // failure and when the curve's maximum is not below aPArray by more than 1 %; bUOper and bIOper
  // tell the two apart, being 0 on failure. A power is returned only for the corrected point of
  // the last case.
  bUOper = bIOper = 0;
  TProfile& c = H.CaractChI;
  TOptimizer* opt = M.OptimizerCurves;
  if (DetailTrace) WriteLogMsg("IN", "TSubArray", "SetCaractCh_DCConv", ltDev);
  if (c.NPtsEff > 3 || opt == nullptr || aNOptParall <= 0 || M.NOptSerie <= 0 || aPArray <= 0) return 0;
  c.RAZTableC(c.NPtsMax);
  double s = M.NOptSerie;
  // Power of one optimizer, then of one module behind it: 12000 W on 3 strings of 20 optimizers is
  // 200 W each, and 100 W per module with two modules on the input. The floor of 1 covers counts
  // left at 0.
  const double p1 = aPArray / (static_cast<double>(aNOptParall) * M.NOptSerie);
  const double pm = p1 / std::max(M.OptIN_NModSerie * M.OptIN_NModParall, int32_t{1});
  // The curve builders differ in what they expect: some take the optimizer's power p1, others the
  // module's power pm.
  switch (M.OptimizerType) {
    case opSolarEdge:
      if (opt->IsBuckOnly())
        (void)opt->SetBuckOnly_IVProfile(pm, aTemp, 1.0, c);
      else
        (void)opt->SetSolarEdge_IVProfile(p1, 15, c);
      break;
    case opTigo:
    case opHuawei:
    case opSungrow:
      (void)opt->SetBuckOnly_IVProfile(pm, aTemp, 1.0, c);
      break;
    case opAmpt:
      (void)opt->SetAMPT_IVProfile(p1, 15, c);
      break;
    case opMaxim: {
      // Here the curve is that of one diode section rather than of a whole optimizer, so the
      // voltage factor counts sections: 20 modules with NDiode = 3 give 60.
      const double pMaxim = aPArray / (static_cast<double>(aNOptParall) * std::max(M.NModSerie, int32_t{1}));
      (void)opt->SetMaxim_IVProfile(aGIncid, aTemp, 1.0, pMaxim, 30, c.NPtsMax, c);
      s = static_cast<double>(M.NModSerie) * (M.Module != nullptr ? M.Module->NDiode : 1);
      break;
    }
    default:
      // Strings of dual-input optimizers need the series addition of their inputs' curves: not built here.
      return 0;
  }
  if (c.NPtsEff < 2) return 0;
  // Voltages are multiplied by the number in series and currents by the number in parallel; the
  // maximum read next is therefore the array's.
  c.MultTableC(s, aNOptParall, kCompileScaled);
  c.MaximumProduit(1e-4, bUOper, bIOper, 6, 0.995, 0.98);
  H.UsesCaractCHI = true;
  H.VOperModified = true;
  const double r = bUOper * bIOper / aPArray;
  // Too much power is only logged and the point is kept. Below 0.99 the maximum is searched again
  // over the curve.
  if (r > 1.001) {
    WriteLogMsg("Error out optimizer: aPArray = " + std::to_string(aPArray) + " W, POper = " +
                    std::to_string(bUOper * bIOper) + " W !",
                "TSubArray", "SetCaractCh_DCConv", ltWarn);
  } else if (r < 0.99) {
    c.MaximumProduit(1e-4, bUOper, bIOper, 0, 0.995, 0.98);
    // The voltage is held in the inverter's tracking window and the current read again from the
    // curve there. The upper bound is raised to the lower one when needed, since std::clamp is
    // undefined for reversed bounds.
    if (M.Inverter != nullptr && M.Inverter->Converter)
      bUOper = std::clamp(bUOper, M.Inverter->Converter->VMppMin, std::max(M.Inverter->Converter->VMPPMax,
                                                                           M.Inverter->Converter->VMppMin));
    bIOper = c.Interpole(bUOper, 1);
    if (DetailTrace) WriteLogMsg("OUT", "TSubArray", "SetCaractCh_DCConv", ltDev);
    return bUOper * bIOper;
  }
  if (DetailTrace) WriteLogMsg("OUT", "TSubArray", "SetCaractCh_DCConv", ltDev);
  return 0;
}

void TArrayIV::SetCaractChAfterArrayLosses(double aGlobEff, double aTArray, double aSpctrlCorr) {
  TProfile& c = H.CaractChI;
  // The curve built from the module at the end of this routine is already at the array's level
  // after losses: a second call in the same hour would scale it again.
  if (H.IsCaractCHIGlobEff) return;
  const bool optimizer = M.OptimizerType != opNone && M.OptimizerType != opLast && M.Optimizer != nullptr;
  const double pIn = H.PArrINArrLss, uIn = H.UArrINArrLss, pOut = H.PArrOUTArrLss, uOut = H.UArrOUTArrLss;
  // The ratio of the currents after and before the losses: 9800 W at 495 V against 10000 W at 500
  // V gives 19.8 / 20 = 0.99. It is 1 when one of the divisors is missing.
  auto ratioI = [&]() { return (uOut > 1e-9 && uIn > 1e-9 && pIn > 1e-9) ? (pOut / uOut) / (pIn / uIn) : 1.0; };
  if (optimizer && !H.IsCaractCHIFromML) {
    // The optimizers' output curve for the power before the losses, rescaled to the array after them (the
    // Huawei long strings with their duty cycle on the voltage).
    double u = 0, i = 0;
    SetCaractCh_DCConv(aGlobEff, aTArray, pIn, H.NStringChEff / std::max(M.OptIN_NModParall, int32_t{1}), u, i);
    if (c.NPtsEff <= 3 || uIn <= 1e-9) return;
    const bool huawei = M.OptimizerType == opHuawei;
    const double lambda = huawei ? M.HWLongStringRatio : 1.0;
    // The duty cycle moves voltage and current in opposite directions, so the product of the two
    // factors is still pOut / pIn.
    const double fU = lambda * uOut / uIn, fI = ratioI() / lambda;
    if (DetailTrace) {
      std::string t = "PArrInArrLss  = " + ReStrN(pIn / 1000, 3) + " kW\r\nPArrOUTArrLss = " + ReStrN(pOut / 1000, 3) +
                      " kW\r\nUArrInArrLss  = " + ReStrN(uIn, 1) + " V  (from output optimizer)\r\nUArrOUTArrLss = " +
                      ReStrN(uOut, 1) + " V ";
      if (huawei) {
        t += "\r\nlDutyCycle    = " + ReStrN(lambda, 3) + "    (long string)\r\nlUFactor      = " + ReStrN(fU, 4) +
             "\r\nlIFactor      = " + ReStrN(fI, 4);
      } else {
        t += "\r\nlUFactor = " + ReStrN(fU, 4) + "\r\nlIFactor = " + ReStrN(fI, 4);
      }
      WriteLogMsg(t, "TSubArray", "SetCaractChAfterArrayLosses", ltDev);
    }
    c.MultTableC(fU, fI, 0);
    return;
  }
  if (H.IsCaractCHIFromML && c.NPtsEff > 3) {
    // Behind optimizers the whole loss is put on the current and the voltages stay; otherwise
    // voltage and current each get their own ratio.
    if (optimizer)
      c.MultTableC(1.0, pIn > 1e-9 ? pOut / pIn : 1.0, 0);
    else if (uIn > 1e-9)
      c.MultTableC(uOut / uIn, ratioI(), 0);
    return;
  }
  // A mixed curve with more than 3 points passes through unchanged. Otherwise a curve of more than
  // 2 points has no known origin here: it is reported and left as it is, and only a nearly empty
  // one is rebuilt from the module.
  if (!H.IsCaractCHIMixed || c.NPtsEff <= 3) {
    if (c.NPtsEff > 2) {
      const auto b = [](bool aValue) { return std::string(aValue ? "True" : "False"); };
      ShowWarning("Date = " + DateStr(H.Date, "dd/mm/yy hh:nn", false, '/', ':') +
                      ", Subarray = " + std::to_string(M.NoSubArray) +
                      "\nCaractCHI Case not registered, to be analyzed\naGlobEff = " + ReStrN(aGlobEff, 1) +
                      "\nUsesOptimizer = " + b(optimizer) + "\nIsCaractCHIFromML = " + b(H.IsCaractCHIFromML) +
                      "\nIsCaractCHIMixed = " + b(H.IsCaractCHIMixed) + "\nIsCaractCHIGlobEff = " +
                      b(H.IsCaractCHIGlobEff) + "\nCaractCHI.NPtsEff = " + std::to_string(c.NPtsEff),
                  "TSubArray.SetCaractChAfterArrayLosses");
      return;
    }
    if (M.Module == nullptr) return;
    c.Mode = 3;
    c.NPtsMax = std::max(c.NPtsMax, int32_t{5});
    c.RAZTableC(c.NPtsMax);
    // The module's curve is read for its maximum and compiled again once rescaled: of its pieces only those the
    // maximum's search reads are computed, unless it is kept as it is.
    (void)M.Module->IVProfile(aGlobEff, aTArray, aSpctrlCorr, c, false, false, -1.0, 10.0, {}, nullptr, true);
    PMaxArrayFromProfile(false);
    if (H.VChMax <= 1e-9 || H.IChMax <= 1e-9 || uOut <= 1e-9) {
      c.CompleteDeferred();
      return;
    }
    // The factors relate to the maximum of the module's own curve, not to the values before the
    // losses, so they also carry the step from module to array: 30 V against 600 V after losses is
    // a factor of 20.
    c.MultTableC(uOut / H.VChMax, (pOut / uOut) / H.IChMax, 0);
    H.IsCaractCHIGlobEff = true;
  }
}

// The highest voltage to expect, from the open-circuit voltage at 1000 W/m² and the lowest design
// temperature, as module voltage rises in the cold. aOptimizerIN asks for the input of one
// optimizer instead of the string; without optimizer it makes no difference. An absent or invalid
// module gives 0.
double TArrayIV::VAbsMaxArray(bool aOptimizerIN) const {
  if (M.Module == nullptr || !M.Module->IsValidModel()) return 0;
  const double v = M.Module->CaractV(1000, M.DesignTempMin, 0, 1, 1e-5);
  const double def = v * M.NModSerie;
  const TOptimizer* opt = M.Optimizer;
  const TConverter* conv = opt != nullptr ? opt->Converter.get() : nullptr;
  const double vOutMax = conv != nullptr ? conv->VOutMax : 0.0;
  switch (M.OptimizerType) {
    case opNone:
      return def;
    case opSolarEdge:
      if (aOptimizerIN) return v * M.OptIN_NModSerie;
      // The output voltage is set by the converter and not by the modules, so the temperature
      // plays no part unless the converter is missing.
      return conv != nullptr ? M.NOptSerie * conv->VOutConv : def;
    case opTigo:
      if (aOptimizerIN) return v * M.OptIN_NModSerie;
      if (opt != nullptr && opt->UsesVoltageClipping()) return M.NOptSerie * opt->GetClippedVOutMax();
      return v * M.NOptSerie;
    case opAmpt:
      if (aOptimizerIN) return v * M.OptIN_NModSerie;
      return vOutMax > 1 ? M.NOptSerie * vOutMax : def;
    case opAmptStr: {
      if (aOptimizerIN) {
        int32_t nMax = 0;
        // Entry 0 is not read. The index runs over the first list and is used for both, so the
        // second must be at least as long.
        for (size_t i = 1; i < M.OptIN_NModSerieA.size(); ++i)
          nMax = std::max({nMax, M.OptIN_NModSerieA[i], M.OptIN_NModSerieB[i]});
        return v * nMax;
      }
      return M.NOptSerie * vOutMax;
    }
    case opMaxim: {
      const int32_t nd = std::max(M.Module->NDiode, int32_t{1});
      // With clipping each diode section is limited to vOutMax, and the module to nd times that.
      // The input side is a single section, hence the division by nd.
      const double vp = opt != nullptr && opt->UsesVoltageClipping() ? nd * vOutMax : v;
      return aOptimizerIN ? vp / nd : vp * M.NModSerie;
    }
    case opHuawei:
      return aOptimizerIN ? v * M.OptIN_NModSerie : v * M.NOptSerie;
    case opSungrow:
      if (aOptimizerIN) return v * M.OptIN_NModSerie;
      // A maximum given per string takes the place of the computed one when it is set.
      return M.SGMaxVoltagePerString > 0 ? M.SGMaxVoltagePerString : def;
    default:
      ShowWarning("Définir pour Optimizer " + OptimizerTypeStr(M.OptimizerType), "TChampPV.VAbsMaxArray");
      return def;
  }
}

}  // namespace tarvik
