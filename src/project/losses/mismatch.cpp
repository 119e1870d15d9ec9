#include "project/losses/mismatch.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <string>

#include "base/environment/params.h"
#include "components/pv_module/pv_module.h"
#include "project/array/main_array.h"
#include "util/core/log.h"

namespace tarvik {

// ---- Generator ----

// The draws follow from the seed and are not taken afresh from a clock at every draw: the ageing study draws with
// this generator from the seed stored in the variant, and a variant simulated again must give the same ageing
// loss; the mismatch dialog shows the same draws for the same seed, so a figure it printed can be shown again.
void TMismatchRandom::Seed(uint64_t aSeed) {
  fEngine.seed(aSeed);
  fHasSpare = false;
}

double TMismatchRandom::Uniform() { return static_cast<double>(fEngine() >> 11) * 0x1.0p-53; }

double TMismatchRandom::Gauss(double aMean, double aSigma) {
  if (fHasSpare) {
    fHasSpare = false;
    return aMean + aSigma * fSpare;
  }
  double u1;
  do u1 = Uniform();
  while (u1 <= 0.0);
  const double u2 = Uniform();
  const double r = std::sqrt(-2.0 * std::log(u1));
  fSpare = r * std::sin(2.0 * std::numbers::pi * u2);
  fHasSpare = true;
  return aMean + aSigma * r * std::cos(2.0 * std::numbers::pi * u2);
}

double TMismatchRandom::GaussLim(double aMean, double aSigma, double aNSigInf, double aNSigSup) {
  if (aSigma < 1e-9) return aMean;
  const double lo = aMean + aNSigInf * aSigma, hi = aMean + aNSigSup * aSigma;
  double v = aMean;
  for (int k = 0; k < 11; ++k) {
    v = Gauss(aMean, aSigma);
    if (v >= lo && v <= hi) break;
  }
  return v;
}

// ---- TMismatch ----

namespace {

// Points of the reference module's curve: finer than the summed curves, so that inverting it adds no visible
// error to the string curves.
constexpr int32_t kModuleCurveFactor = 4;

}  // namespace

TMismatch::TMismatch(TObjPV* aParent, int32_t aNPas, tObjPVType aKind)
    : TObjPV(aKind, aParent), NPas(std::max<int32_t>(aNPas, 3)) {
  TempPann = GlobalParams().GetVal(pi_TempOper, 50);
  ResetHistos();
  if (const auto* array = dynamic_cast<const TMainArray*>(aParent)) TakeArrayDesign(*array);
}

void TMismatch::ResetHistos() {
  HistoPmpp = std::make_unique<THistogramme>(0.0, 0.5, 12);
  HistoVmpp = std::make_unique<THistogramme>(0.0, PasH > 1e-9 ? PasH : 0.5, std::max<int32_t>(NPasH, 1));
}

bool TMismatch::TakeArrayDesign(const TMainArray& aArray) {
  const TSubArrayView* sa = aArray.SubArrayEff();
  const bool withModule = sa != nullptr && sa->ModulePV() != nullptr;
  if (withModule) {
    SetPVModule(sa->ModulePV());
    // An average below one half would round to no module or string at all.
    NSerieM = std::max<int32_t>(static_cast<int32_t>(std::lround(aArray.NSerieAver(0))), 1);
    NParallM = std::max<int32_t>(static_cast<int32_t>(std::lround(aArray.NStringAver(0))), 1);
  }
  NParallM = std::min<int32_t>(NParallM, 20);
  return withModule;
}

TMismatch::~TMismatch() = default;

std::unique_ptr<TTaggedObject> TMismatch::NewInstance() const { return std::make_unique<TMismatch>(); }

void TMismatch::SetPVModule(const TPVModule* aModule) {
  if (aModule == nullptr) {
    PVModule.reset();
    return;
  }
  PVModule = std::make_unique<TPVModule>();
  PVModule->CopyInst(*aModule);
}

void TMismatch::CopyInst(const TObjPV& aSource) {
  TObjPV::CopyInst(aSource);
  const auto* s = dynamic_cast<const TMismatch*>(&aSource);
  if (s == nullptr) return;
  GlobInc = s->GlobInc;
  TempPann = s->TempPann;
  NPas = s->NPas;
  CellsGr = s->CellsGr;
  PannTries = s->PannTries;
  NSerieM = s->NSerieM;
  NParallM = s->NParallM;
  DistribType = s->DistribType;
  ISCEff = s->ISCEff;
  ISCRMS = s->ISCRMS;
  ISCPourCent = s->ISCPourCent;
  VocEff = s->VocEff;
  VocRMS = s->VocRMS;
  VocPourCent = s->VocPourCent;
  Vref_mppRatio = s->Vref_mppRatio;
  PMaxRes = s->PMaxRes;
  VMaxRes = s->VMaxRes;
  IMaxRes = s->IMaxRes;
  IRefRes = s->IRefRes;
  PMaxNom = s->PMaxNom;
  VMaxNom = s->VMaxNom;
  IMaxNom = s->IMaxNom;
  IRefNom = s->IRefNom;
  IMaxMod = s->IMaxMod;
  VMaxMod = s->VMaxMod;
  SetPVModule(s->PVModule.get());
  CaractI_VPann = s->CaractI_VPann;
  CaractAffPann = s->CaractAffPann;
  CaractSerie = s->CaractSerie;
  CaractChamp = s->CaractChamp;
  CaractNom = s->CaractNom;
  CorrISC = s->CorrISC;
  CorrVoc = s->CorrVoc;
  CorrISCMin = s->CorrISCMin;
  CorrISCMax = s->CorrISCMax;
  Seed = s->Seed;
  fRandom = s->fRandom;
}

tErrorRec TMismatch::InitPVModuleCurves() {
  tErrorRec rec;
  if (!PVModule) {
    rec.SetError(ebCNV_ProfileNotDefined);
    return rec;
  }
  TPVModule& m = *PVModule;
  // A module whose parameters were set without its model being computed (one a dialog or an import has just
  // filled) is modelled here once, so that a sound module is not refused for a model nobody has computed yet.
  if (!m.IsValidModel()) m.SetFullModele();
  // The study needs the module's electrical model only: its header, bypass diodes, bifaciality and sizes are
  // not judged here.
  rec = m.VerifPVModule(tErrOptions{eoNotErr1}, ecNone);
  if (!m.IsValidModel()) {
    if (!rec.HasFatalError()) rec.SetError(ebCNV_ProfileNotDefined);
    return rec;
  }
  const double g = GlobInc, t = TempPann;
  CaractI_VPann.Clear();
  // A module is studied with its bypass diodes, one at least. A cell has none of its own: its curve is the module's
  // without diodes, all its cells reversed alike, and the module gets its diodes back once the curve is built.
  // Done here rather than around the unit-by-unit summation only: the draws of the statistics build the same curve.
  const int32_t nDiode = m.NDiode;
  if (CellsGr) m.NDiode = 0;
  else if (m.NDiode == 0) m.NDiode = 1;
  const int32_t nCells = CellsGr ? std::max<int32_t>(m.NCelS, 1) : 1;
  const double voc = m.CaractV(g, t, 0, 1, 1e-5);
  const double vLeft = CellsGr ? -1.0 : -3.0;
  const double iUp = CellsGr ? 1e9 : 1.5 * m.ISC;
  const int32_t n = NPas * kModuleCurveFactor;
  // In a cell study the curve is that of one cell: the module's voltages divided by its cells in series, its
  // currents by its strings of cells in parallel (half-cut modules have two).
  const double cellStrings = CellsGr ? std::max<int32_t>(m.NCelP, 1) : 1;
  for (int32_t k = 0; k < n; ++k) {
    const double v = vLeft + (voc - vLeft) * k / (n - 1);
    double i = k == n - 1 ? 0.0 : m.CaractI(g, t, v, 1, 1e-6);
    i = std::min(i, iUp);
    CaractI_VPann.X.push_back(CellsGr ? v / nCells : v);
    CaractI_VPann.Y.push_back(std::max(i, 0.0) / cellStrings);
  }
  if (CellsGr) m.NDiode = nDiode;
  m.PMaxPV(g, t, 1, 1e-5);
  IMaxMod = m.IMax;
  VMaxMod = m.VMax;
  ISCEff = m.CaractI(g, t, 0, 1, 1e-6);
  VocEff = voc;
  if (CellsGr) {
    IMaxMod = m.IMax / std::max<int32_t>(m.NCelP, 1);
    VMaxMod = m.VMax / nCells;
    ISCEff /= std::max<int32_t>(m.NCelP, 1);
    VocEff = voc / nCells;
    VocRMS = 0;
  }
  SetNominalCurve();
  return rec;
}

// The identical units summed as a draw sums its units, on the same current and voltage grids: with no spread the
// draw's curve is this one and the mismatch is 0. Against the exact maximum power point instead, the summed
// curve's own resolution (50 points) read as a mismatch loss of about a quarter of a percent.
void TMismatch::SetNominalCurve() {
  CaractNom.Clear();
  PMaxNom = VMaxNom = IMaxNom = IRefNom = 0;
  if (NSerieM < 1 || NParallM < 1 || CaractI_VPann.Size() == 0) return;
  // Identical units add the same voltage in a string and the same current in parallel.
  const std::vector<double> one(1, 1.0);
  TIVCurve serie, shown;
  AddModuleTo(1, 1, one, one, 1.0, 1.0, serie, shown, CaractNom);
  for (double& x : serie.X) x *= NSerieM;
  AddModSerieTo(1, serie, CaractNom);
  for (double& y : CaractNom.Y) y *= NParallM;
  CurveMaxPower(CaractNom, PMaxNom, VMaxNom, IMaxNom);
  IRefNom = CurveCurrent(CaractNom, VMaxNom * Vref_mppRatio);
}

void TMismatch::SetRandomDistribution() {
  const size_t n = static_cast<size_t>(std::max<int32_t>(NSerieM, 0)) * static_cast<size_t>(std::max<int32_t>(NParallM, 0));
  CorrISC.assign(n, 0.0);
  CorrVoc.assign(n, 0.0);
  const double rI = ISCEff > 1e-9 ? ISCRMS / ISCEff : 0.0;
  const double rV = VocEff > 1e-9 ? VocRMS / VocEff : 0.0;
  for (size_t k = 0; k < n; ++k) {
    if (DistribType == 1) {
      CorrISC[k] = fRandom.GaussLim(1, rI, -3, 3);
      CorrVoc[k] = fRandom.GaussLim(1, rV, -3, 3);
    } else if (DistribType == 2) {
      CorrISC[k] = 1 - rI + fRandom.Uniform() * 2 * rI;
      CorrVoc[k] = 1 - rV + fRandom.Uniform() * 2 * rV;
    }
  }
  CorrISCMin = n > 0 ? *std::min_element(CorrISC.begin(), CorrISC.end()) : 0.0;
  CorrISCMax = n > 0 ? *std::max_element(CorrISC.begin(), CorrISC.end()) : 0.0;
  if (PannTries) std::sort(CorrISC.begin(), CorrISC.end());
}

double TMismatch::ModuleVoltage(double aCurrent) const {
  int32_t lo = 0;
  return ModuleVoltageNear(aCurrent, false, lo);
}

bool TMismatch::ModuleCurveFalls() const {
  const std::vector<double>& y = CaractI_VPann.Y;
  for (size_t k = 1; k < y.size(); ++k)
    if (!(y[k] <= y[k - 1])) return false;
  return true;
}

double TMismatch::ModuleVoltageNear(double aCurrent, bool aFalls, int32_t& bLo) const {
  const TIVCurve& c = CaractI_VPann;
  const int32_t n = c.Size();
  if (n == 0) return 0.0;
  // Y decreases with X: find the segment whose currents bracket aCurrent.
  if (aCurrent >= c.Y.front()) return c.X.front();
  if (aCurrent <= c.Y.back()) return c.X.back();
  int32_t lo = 0, hi = n - 1;
  if (aFalls && !std::isnan(aCurrent)) {
    // Y[0] > aCurrent > Y[n - 1]: both walks stop within the curve.
    lo = std::clamp(bLo, 0, n - 2);
    while (lo > 0 && c.Y[static_cast<size_t>(lo)] < aCurrent) --lo;
    while (c.Y[static_cast<size_t>(lo + 1)] >= aCurrent) ++lo;
    hi = lo + 1;
  }
  while (hi - lo > 1) {
    const int32_t mid = (lo + hi) / 2;
    if (c.Y[static_cast<size_t>(mid)] >= aCurrent) lo = mid;
    else hi = mid;
  }
  bLo = lo;
  const double y0 = c.Y[static_cast<size_t>(lo)], y1 = c.Y[static_cast<size_t>(hi)];
  const double x0 = c.X[static_cast<size_t>(lo)], x1 = c.X[static_cast<size_t>(hi)];
  return y0 == y1 ? x0 : x0 + (aCurrent - y0) * (x1 - x0) / (y1 - y0);
}

double TMismatch::CurveCurrent(const TIVCurve& c, double aVoltage) {
  const int32_t n = c.Size();
  if (n == 0) return 0.0;
  if (aVoltage <= c.X.front()) return c.Y.front();
  if (aVoltage >= c.X.back()) return aVoltage > c.X.back() ? 0.0 : c.Y.back();
  const auto it = std::upper_bound(c.X.begin(), c.X.end(), aVoltage);
  const size_t hi = static_cast<size_t>(it - c.X.begin()), lo = hi - 1;
  const double x0 = c.X[lo], x1 = c.X[hi];
  return x1 == x0 ? c.Y[lo] : c.Y[lo] + (aVoltage - x0) * (c.Y[hi] - c.Y[lo]) / (x1 - x0);
}

void TMismatch::CurveMaxPower(const TIVCurve& c, double& bP, double& bV, double& bI) {
  bP = 0;
  bV = 0;
  bI = 0;
  for (int32_t k = 0; k < c.Size(); ++k) {
    const double p = c.X[static_cast<size_t>(k)] * c.Y[static_cast<size_t>(k)];
    if (p > bP) {
      bP = p;
      bV = c.X[static_cast<size_t>(k)];
      bI = c.Y[static_cast<size_t>(k)];
    }
    if (k + 1 >= c.Size()) break;
    // On a straight segment the power is a parabola in V: its top may lie inside the segment.
    const double x0 = c.X[static_cast<size_t>(k)], x1 = c.X[static_cast<size_t>(k + 1)];
    const double y0 = c.Y[static_cast<size_t>(k)], y1 = c.Y[static_cast<size_t>(k + 1)];
    if (x1 <= x0) continue;
    const double s = (y1 - y0) / (x1 - x0);
    if (s >= 0) continue;
    const double v = 0.5 * (x0 - y0 / s);
    if (v <= x0 || v >= x1) continue;
    const double i = y0 + s * (v - x0);
    if (v * i > bP) {
      bP = v * i;
      bV = v;
      bI = i;
    }
  }
}

void TMismatch::AddModule(int32_t aNoSerie, int32_t aNoParall) {
  AddModuleTo(aNoSerie, aNoParall, CorrISC, CorrVoc, CorrISCMin, CorrISCMax, CaractSerie, CaractAffPann, CaractChamp);
}

void TMismatch::AddModuleTo(int32_t aNoSerie, int32_t aNoParall, const std::vector<double>& aCorrISC,
                            const std::vector<double>& aCorrVoc, double aISCMin, double aISCMax, TIVCurve& bSerie,
                            TIVCurve& bAffPann, const TIVCurve& aChamp) const {
  const size_t idx = static_cast<size_t>(aNoParall - 1) * static_cast<size_t>(NSerieM) + static_cast<size_t>(aNoSerie - 1);
  if (aNoSerie < 1 || aNoParall < 1 || idx >= aCorrISC.size()) return;
  if (aNoSerie == 1) {
    bSerie.Clear();
    const int32_t m = std::clamp<int32_t>(static_cast<int32_t>(std::lround(0.8 * NPas)), 2, NPas - 1);
    const double iTop = ISCEff * aISCMax * 1.005, iKnee = IMaxMod * aISCMin;
    for (int32_t k = 1; k <= NPas; ++k) {
      const double i = k <= m ? iTop - (iTop - iKnee) * (k - 1) / (m - 1) : iKnee - iKnee * (k - m) / (NPas - m);
      bSerie.Y.push_back(i);
      bSerie.X.push_back(0.0);
    }
  }
  const double cI = aCorrISC[idx], cV = aCorrVoc[idx];
  // The string's currents fall along the grid: each module voltage is found from the segment of the one before.
  const bool falls = ModuleCurveFalls();
  int32_t seg = 0;
  for (int32_t k = 0; k < bSerie.Size(); ++k) {
    const double i = bSerie.Y[static_cast<size_t>(k)];
    const double v =
        cI > 1e-9 ? ModuleVoltageNear(i / cI, falls, seg) : CaractI_VPann.X.empty() ? 0.0 : CaractI_VPann.X.front();
    bSerie.X[static_cast<size_t>(k)] += v * cV;
  }
  // The curve shown while a string is added: the whole string with the strings before it. Each module's call
  // replaced the one before, so only the string's last module needs it (the draws of a large array spent a third
  // of their time on the others).
  if (aNoSerie < NSerieM) return;
  bAffPann.Clear();
  for (int32_t k = 0; k < bSerie.Size(); ++k) {
    const double x = bSerie.X[static_cast<size_t>(k)];
    bAffPann.X.push_back(x);
    bAffPann.Y.push_back(bSerie.Y[static_cast<size_t>(k)] + (aNoParall > 1 ? CurveCurrent(aChamp, x) : 0.0));
  }
}

namespace {

// A curve's points as text, one "V; I" pair a line, for the log.
std::string SerieCurveLogText(const TIVCurve& aCurve) {
  std::string out = std::to_string(aCurve.Size()) + " points";
  char buf[64];
  for (int32_t k = 0; k < aCurve.Size(); ++k) {
    std::snprintf(buf, sizeof buf, "\r\n%.4g; %.4g", aCurve.X[static_cast<size_t>(k)], aCurve.Y[static_cast<size_t>(k)]);
    out += buf;
  }
  return out;
}

}  // namespace

void TMismatch::AddModSerie(int32_t aNoParall) { AddModSerieTo(aNoParall, CaractSerie, CaractChamp); }

void TMismatch::AddModSerieTo(int32_t aNoParall, const TIVCurve& aSerie, TIVCurve& bChamp) const {
  if (aNoParall == 1) {
    bChamp.Clear();
    const double vMax = NSerieM * (VocEff + 2 * VocRMS);
    for (int32_t k = 0; k < NPas; ++k) {
      bChamp.X.push_back(vMax * k / (NPas - 1));
      bChamp.Y.push_back(0.0);
    }
  }
  // The string curve runs from its short-circuit end (lowest voltage) to I = 0: X increases, except where
  // bypassed modules give equal voltages at the top; kept non-decreasing, it always interpolates. Only a string
  // curve of fewer than two points cannot: the string then adds no current, and the log says so.
  if (aSerie.Size() < 2)
    WriteLogMsg("Error in CaractSerie.Compile\r\naNoParall=" + std::to_string(aNoParall) + "\r\n" +
                    "CaractSerie = " + SerieCurveLogText(aSerie),
                "TMismatch", "AddModSerie", ltDev);
  TIVCurve s = aSerie;
  for (size_t k = 1; k < s.X.size(); ++k) s.X[k] = std::max(s.X[k], s.X[k - 1]);
  for (int32_t k = 0; k < bChamp.Size(); ++k)
    bChamp.Y[static_cast<size_t>(k)] += CurveCurrent(s, bChamp.X[static_cast<size_t>(k)]);
}

double TMismatch::GlobalPResult(bool aEscape) {
  InitPVModuleCurves();
  SetRandomDistribution();
  if (aEscape) return 0.0;
  for (int32_t p = 1; p <= NParallM; ++p) {
    for (int32_t s = 1; s <= NSerieM; ++s) AddModule(s, p);
    AddModSerie(p);
  }
  CurveMaxPower(CaractChamp, PMaxRes, VMaxRes, IMaxRes);
  IRefRes = CurveCurrent(CaractChamp, VMaxRes * Vref_mppRatio);
  return PMaxRes;
}

// ---- TIVProfile ----

tErrorRec TIVProfile::RenormaliseCaractCh(double aNewP, double aNewU, int32_t aMode) {
  tErrorRec rec;
  if (!IsValid(0) || NPtsEff < 2) return rec;
  double vm = 0, im = 0;
  const double p = MaximumProduit(0.001, vm, im, aMode, 0.995, 0.98);
  if (aNewP < 1e-8) {
    NPtsEff = 0;
    return rec;
  }
  if (p <= 1e-9 || vm <= 1e-9 || im <= 1e-9) return rec;
  double scaleV, newI;
  if (std::fabs(aNewU) < 1e-8) {
    scaleV = 1;
    newI = aNewP / vm;
  } else {
    newI = aNewP / aNewU;
    scaleV = aNewU / vm;
  }
  const double scaleI = newI / im;
  if (scaleV > 1e-9 && scaleI > 1e-9) {
    rec = MultTableC(scaleV, scaleI, 0);
    if (rec.HasNoErrorOrWarning()) Compile(2185);
  }
  return rec;
}

}  // namespace tarvik
