/*
 * Evaluates a PV module from measured coefficients in two ways: closed formulas for its
 * characteristic currents and voltages, and a complete IV curve through a one-diode model adjusted
 * to those formulas. A database line is located, parsed into coefficients, and optionally rescaled
 * to the parent module's datasheet values. A curve request then goes through WorkingCurve, which
 * takes the mutex, lets SetModel refit or keep the shared working model, and evaluates either that
 * model or, after a failed fit, the parent's own. The dialog tools work the other way round,
 * adjusting or checking the parent against the formulas, and some of them write into it.
 */
#include "components/pv_module/sandia_module.h"

#include "util/core/runtime_env.h"

#include <algorithm>
#include <cmath>
#include <fstream>

#include "components/pv_module/pv_module.h"
#include "util/core/log.h"
#include "util/core/runtime_env.h"
#include "util/math/solvers.h"
#include "util/math/statistics.h"
#include "util/tags/enum_labels.h"
#include "util/text/number_format.h"
#include "util/text/number_parse.h"
#include "util/text/numeric.h"
#include "util/text/separated_fields.h"
#include "util/text/string_utils.h"

namespace tarvik {

namespace {

constexpr double kBoltzmann = 1.38e-23;
constexpr double kCharge = 1.602e-19;
constexpr double kKelvin = 273.16;
// Lowest spectral factor the equations accept.
constexpr double kMinSpectral = 0.4;
// A fit is kept while the condition moves by no more than this.
constexpr double kRefitDG = 3.0;
constexpr double kRefitDT = 1.0;
// Relative error of Ix or Ixx beyond which the working model is not trusted.
constexpr double kFitErrMax = 0.005;

constexpr int kBitSandiaEstimated = 1;  // own Calcul: coefficients estimated by the database
constexpr int kBitCorrmuGamma = kPVMCorrMuGamma;
constexpr int kBitRshuntDefault = kPVMRShuntDefault;
constexpr int kBitRSerieDefault = kPVMRSerieDefault;
constexpr int kBitUsesSandia = kPVMUsesSandia;
constexpr int kBitSandiaRenorm = kPVMSandiaRenormSTC;

// The bit number must lie between 0 and 31, since both helpers shift within a 32-bit word.
bool BitOn(uint32_t word, int n) { return ((word >> n) & 1u) != 0; }
void SetBit(uint32_t& word, int n, bool on) {
  if (on)
    word |= (1u << n);
  else
    word &= ~(1u << n);
}

// Clears the module's Sandia bit for the lifetime of the guard, so that the module's own model answers.
class TOwnModelGuard {
 public:
  // The previous state is remembered, so a module whose bit was already clear stays clear
  // afterwards. The guard changes the shared module itself, so another thread evaluating that
  // module meanwhile would see the cleared bit.
  explicit TOwnModelGuard(TPVModule& m) : fM(m), fWas(BitOn(m.Calcul, kBitUsesSandia)) {
    SetBit(fM.Calcul, kBitUsesSandia, false);
  }
  ~TOwnModelGuard() { SetBit(fM.Calcul, kBitUsesSandia, fWas); }
  // A copy would write the remembered bit back a second time, possibly over a later change, hence
  // no copying.
  TOwnModelGuard(const TOwnModelGuard&) = delete;
  TOwnModelGuard& operator=(const TOwnModelGuard&) = delete;

 private:
  TPVModule& fM;
  bool fWas;
};

// A reference near zero can't be divided by: two near-equal values then count as identical, and
// otherwise 1e9 is returned so that the difference exceeds an ordinary tolerance.
double SandiaRelDiff(double value, double ref) {
  if (std::fabs(ref) < 1e-12) return std::fabs(value - ref) < 1e-12 ? 0.0 : 1e9;
  return std::fabs(value - ref) / std::fabs(ref);
}

}  // namespace

// The views point to string literals, so they stay valid for the whole run; an unknown code gives
// an empty text.
std::string_view SandiaOutcomeText(int aOutcome) {
  switch (aOutcome) {
    case kSandiaKeepPreceding: return "No calculation (keep preceding one)";
    case kSandiaModelOK: return "Model over Sandia values OK";
    case kSandiaIxReduced: return "Ix > Isc : reduced according to Rp (parent)";
    case kSandiaIxUnattainable: return "Ix has to be modified for RsMax, Ixx OK";
    case kSandiaIxxUnattainable: return "Ixx unattainable with One-diode model";
    case kSandiaLowIrradiance: return "aGlobEff * aSpcrtlCorr < 10 W/m2: model not calculated";
    default: return {};
  }
}

TSandiaPanneauPV::TSandiaPanneauPV(TPVModule* aParent) : TObjPV(pvSandiaModule, aParent) {
  PanneauCalc = std::make_unique<TPVModule>();
  // A reference that no condition reaches: the first SetModel always fits.
  PanneauCalc->GRef = 0;
  PanneauCalc->TRef = 0;
  GRef = 1000;
  TRef = 25;
  ModelErr.clear();
}

// Defined here rather than in the header because the unique_ptr member needs the complete
// TPVModule type to delete it.
TSandiaPanneauPV::~TSandiaPanneauPV() = default;

// The new object has no parent, so until one is set the methods that need the module return their
// neutral results.
std::unique_ptr<TTaggedObject> TSandiaPanneauPV::NewInstance() const {
  return std::make_unique<TSandiaPanneauPV>();
}

// The members are copied one by one, so a coefficient added to the class must be added here too. A
// source of another class, or the object itself, leaves everything unchanged.
void TSandiaPanneauPV::CopyInst(const TObjPV& source) {
  const auto* s = dynamic_cast<const TSandiaPanneauPV*>(&source);
  if (s == nullptr || s == this) return;
  TObjPV* parent = GetParentObj();
  TObjPV::CopyInst(source);
  // The common copy must not move this object to the source's module, so its own parent is put
  // back.
  SetParentObj(parent);
  GRef = s->GRef;
  TRef = s->TRef;
  GlobSd = s->GlobSd;
  BeamSd = s->BeamSd;
  DiffSd = s->DiffSd;
  TmodSd = s->TmodSd;
  AirMassSd = s->AirMassSd;
  AngInc = s->AngInc;
  Technol = s->Technol;
  Year = s->Year;
  NCelS = s->NCelS;
  NCelP = s->NCelP;
  ModAreaRead = s->ModAreaRead;
  Isco = s->Isco;
  Voco = s->Voco;
  Impo = s->Impo;
  Vmpo = s->Vmpo;
  aIsc = s->aIsc;
  aImp = s->aImp;
  C0 = s->C0;
  C1 = s->C1;
  BVoco = s->BVoco;
  mBVoc = s->mBVoc;
  BVmpo = s->BVmpo;
  mBVmp = s->mBVmp;
  ndiode = s->ndiode;
  C2 = s->C2;
  C3 = s->C3;
  A0 = s->A0;
  A1 = s->A1;
  A2 = s->A2;
  A3 = s->A3;
  A4 = s->A4;
  B0 = s->B0;
  B1 = s->B1;
  B2 = s->B2;
  B3 = s->B3;
  B4 = s->B4;
  B5 = s->B5;
  d_Tc = s->d_Tc;
  fd = s->fd;
  a = s->a;
  b = s->b;
  Ixo = s->Ixo;
  C4 = s->C4;
  C5 = s->C5;
  Ixxo = s->Ixxo;
  C6 = s->C6;
  C7 = s->C7;
  ModAreaEff = s->ModAreaEff;
  PmpOrig = s->PmpOrig;
  IscOrig = s->IscOrig;
  VocOrig = s->VocOrig;
  ImpOrig = s->ImpOrig;
  VmpOrig = s->VmpOrig;
  IxOrig = s->IxOrig;
  IxxOrig = s->IxxOrig;
  ModelErr.clear();
  // The working model still holds a fit of the former coefficients; clearing the flag forces
  // SetModel to refit even when condition and key happen to match.
  fHasFit = false;
  fLastOutcome = kSandiaLowIrradiance;
  fFailureLogged = false;
}

std::string TSandiaPanneauPV::DisplayStr(bool /*aClipB*/) const { return {}; }

// A parent of another class also gives null, so callers test the result before using it.
TPVModule* TSandiaPanneauPV::Module() const { return dynamic_cast<TPVModule*>(GetParentObj()); }

// Each call to the helpers consumes the next column, so the order of the statements is the column
// order of the file and can't be rearranged. Note that C4 and C5 come before Ixo, and Ixxo before
// C6 and C7.
tErrorRec TSandiaPanneauPV::GetFromString(std::string_view aLine) {
  tErrorRec rec;
  RAZNewObj();
  int pos = 1;
  auto next = [&]() { return ExtractField(aLine, pos, ';'); };
  auto real = [&]() { return ValR(next()); };
  NomF = TrimSpaces(next());
  Comment = NomF;
  const std::string vintage = next();
  // A capital E anywhere in this field marks estimated coefficients, and the first four characters
  // give the year: "2001 (E)" sets the bit and gives 2001.
  if (vintage.find('E') != std::string::npos) Calcul |= (1u << kBitSandiaEstimated);
  Year = ValInt(vintage.substr(0, std::min<size_t>(4, vintage.size())));
  ModAreaRead = real();
  // Starts equal to the area as read; VerifSandia may later replace it by the module's area.
  ModAreaEff = ModAreaRead;
  Technol = TechnolByShortName(TrimSpaces(next()));
  NCelS = ValInt(next());
  NCelP = ValInt(next());
  Isco = real();
  Voco = real();
  Impo = real();
  Vmpo = real();
  aIsc = real();
  aImp = real();
  C0 = real();
  C1 = real();
  BVoco = real();
  mBVoc = real();
  BVmpo = real();
  mBVmp = real();
  ndiode = real();
  C2 = real();
  C3 = real();
  for (double* p : {&A0, &A1, &A2, &A3, &A4}) *p = real();
  for (double* p : {&B0, &B1, &B2, &B3, &B4, &B5}) *p = real();
  d_Tc = real();
  fd = real();
  a = real();
  b = real();
  C4 = real();
  C5 = real();
  Ixo = real();
  Ixxo = real();
  C6 = real();
  C7 = real();
  // These copies keep the values as read, so that RetrieveSTCOrig can undo NormalizeSTC, which
  // overwrites the working ones.
  PmpOrig = Impo * Vmpo;
  IscOrig = Isco;
  VocOrig = Voco;
  ImpOrig = Impo;
  VmpOrig = Vmpo;
  IxOrig = Ixo;
  IxxOrig = Ixxo;
  return rec;
}

// ---- Renormalisation ----

double TSandiaPanneauPV::NormalizeSTC() {
  TPVModule* m = Module();
  if (m == nullptr || BitOn(m->Calcul, kBitSandiaRenorm)) return 1.0;
  // Both ratios must be taken before the reference values are overwritten below. The datasheet has
  // no Ix or Ixx, so these are divided by the mean of the two current ratios: with Isco 2% and
  // Impo 4% above the module's values, fI is 1.03. The module's ISC, Imp and Vmp must not be zero.
  const double ratio = (Impo * Vmpo) / (m->Imp * m->Vmp);
  const double fI = (Isco / m->ISC + Impo / m->Imp) / 2.0;
  Isco = m->ISC;
  Impo = m->Imp;
  Ixo = Ixo / fI;
  Ixxo = Ixxo / fI;
  Vmpo = m->Vmp;
  Voco = m->Voc;
  // The bit stops a second call from rescaling Ixo and Ixxo again; it lives in the module, not in
  // this object.
  SetBit(m->Calcul, kBitSandiaRenorm, true);
  return ratio;
}

void TSandiaPanneauPV::RetrieveSTCOrig() {
  Isco = IscOrig;
  Voco = VocOrig;
  Impo = ImpOrig;
  Vmpo = VmpOrig;
  Ixo = IxOrig;
  Ixxo = IxxOrig;
  if (TPVModule* m = Module()) SetBit(m->Calcul, kBitSandiaRenorm, false);
}

// ---- The Sandia equations ----

void TSandiaPanneauPV::Conditions(double aGlobEff, double aTmod, double aSpcrtlCorr, double& ee, double& dT,
                                  double& delta) const {
  // The floor on the spectral factor also keeps ee positive for a positive irradiance, which the
  // logarithms in Voc_Sandia and Vmp_Sandia need. With GRef 1000, an irradiance of 800 and a
  // factor of 0.95 give ee = 0.76. GRef must not be zero.
  const double s = std::max(aSpcrtlCorr, kMinSpectral);
  ee = aGlobEff * s / GRef;
  dT = aTmod - TRef;
  delta = ndiode * kBoltzmann * (aTmod + kKelvin) / kCharge;
}

// At 200 W/m² x is 0.8 and the sum is 1.2 + 5.04 + 3.29, about 9.5. Near zero irradiance the
// exponential takes it to about 51.7, well beyond the 13 at which FSpectralCorr_Sandia clamps its
// input.
double AirMassFromGIncid(double aGIncid) {
  constexpr double kAm0 = 1.2, kAm1 = 6.3, kAmExp = 0.0001, kAmRate = 13.0;
  const double x = (1000 - aGIncid) / 1000;
  return kAm0 + kAm1 * x + kAmExp * std::exp(kAmRate * x);
}

// The air mass is clamped because a fourth-degree polynomial can run away outside its range.
// aFracCorrPC is the percentage of the correction to apply: with f1 = 0.96, 50 gives 0.98, while 0
// gives 1 and 100 gives f1 itself.
double TSandiaPanneauPV::FSpectralCorr_Sandia(double aAirMass, double aFracCorrPC) const {
  const double am = std::clamp(aAirMass, 1.0, 13.0);
  const double f1 = A0 + am * (A1 + am * (A2 + am * (A3 + am * A4)));
  return 1.0 - (1.0 - f1) * aFracCorrPC / 100.0;
}

// The polynomial takes the angle in degrees and is not clamped, so the caller keeps the angle
// within the range where the coefficients hold.
double TSandiaPanneauPV::FIAMCorr_Sandia(double aIAMDeg) const {
  const double t = aIAMDeg;
  return B0 + t * (B1 + t * (B2 + t * (B3 + t * (B4 + t * B5))));
}

double TSandiaPanneauPV::Isc_Sandia(double aGlobEff, double aTmod, double aSpcrtlCorr) const {
  // Written as a negation so that a NaN irradiance also gives zero. The threshold applies to the
  // irradiance before the spectral factor.
  if (!(aGlobEff > 10.0)) return 0.0;
  double ee, dT, delta;
  Conditions(aGlobEff, aTmod, aSpcrtlCorr, ee, dT, delta);
  return Isco * ee * (1.0 + aIsc * dT);
}

double TSandiaPanneauPV::Imp_Sandia(double aGlobEff, double aTmod, double aSpcrtlCorr) const {
  if (aGlobEff < 10.0) return 0.0;
  double ee, dT, delta;
  Conditions(aGlobEff, aTmod, aSpcrtlCorr, ee, dT, delta);
  // The current is a quadratic in ee: with C0 = 1.01 and C1 = -0.01, half the reference irradiance
  // gives 0.5025 Impo at the reference temperature. C0 + C1 must be 1 for Impo to come back at
  // reference conditions.
  return Impo * (C0 * ee + C1 * ee * ee) * (1.0 + aImp * dT);
}

double TSandiaPanneauPV::Voc_Sandia(double aGlobEff, double aTmod, double aSpcrtlCorr) const {
  if (aGlobEff < 10.0) return 0.0;
  double ee, dT, delta;
  Conditions(aGlobEff, aTmod, aSpcrtlCorr, ee, dT, delta);
  // At reference conditions ln(ee) and dT are both zero and Voco comes back. With 60 cells, ndiode
  // 1, 25 °C and ee = 0.5, the logarithmic term is 60 * 0.02568 * -0.693, about 1.07 V less. The
  // temperature coefficient shifts with irradiance and equals BVoco at ee = 1.
  return Voco + NCelS * delta * std::log(ee) + (BVoco + mBVoc * (1.0 - ee)) * dT;
}

double TSandiaPanneauPV::Vmp_Sandia(double aGlobEff, double aTmod, double aSpcrtlCorr) const {
  if (aGlobEff < 10.0) return 0.0;
  double ee, dT, delta;
  Conditions(aGlobEff, aTmod, aSpcrtlCorr, ee, dT, delta);
  const double dl = delta * std::log(ee);
  // The logarithmic term enters linearly and squared, and dl is a per-cell voltage, so both terms
  // are scaled by the number of cells in series.
  return Vmpo + C2 * NCelS * dl + C3 * NCelS * dl * dl + (BVmpo + mBVmp * (1.0 - ee)) * dT;
}

double TSandiaPanneauPV::Pmp_Sandia(double aGlobEff, double aTmod, double aSpcrtlCorr) const {
  return Imp_Sandia(aGlobEff, aTmod, aSpcrtlCorr) * Vmp_Sandia(aGlobEff, aTmod, aSpcrtlCorr);
}

double TSandiaPanneauPV::Ix_Sandia(double aGlobEff, double aTmod, double aSpcrtlCorr) const {
  if (aGlobEff < 10.0) return 0.0;
  double ee, dT, delta;
  Conditions(aGlobEff, aTmod, aSpcrtlCorr, ee, dT, delta);
  // Ix uses the temperature coefficient of Isc, whereas Ixx_Sandia uses that of Imp, being closer
  // to the maximum power point.
  return Ixo * (C4 * ee + C5 * ee * ee) * (1.0 + aIsc * dT);
}

double TSandiaPanneauPV::Ixx_Sandia(double aGlobEff, double aTmod, double aSpcrtlCorr) const {
  if (aGlobEff < 10.0) return 0.0;
  double ee, dT, delta;
  Conditions(aGlobEff, aTmod, aSpcrtlCorr, ee, dT, delta);
  return Ixxo * (C6 * ee + C7 * ee * ee) * (1.0 + aImp * dT);
}

// ---- The working model ----

double TSandiaPanneauPV::IxxCalc(double aRserie) {
  // This is the trial function of the search in SetModel. Only Rserie is put back; whatever else
  // CalculModele changed still belongs to the trial value, which is why SetModel calls
  // CalculModele again after the search.
  TPVModule& w = *PanneauCalc;
  const double rsOld = w.Rserie;
  w.Rserie = aRserie;
  (void)w.CalculModele(false, false, false);
  const double i = w.CaractI(w.GRef, w.TRef, (w.Voc + w.Vmp) / 2.0, 1.0, 1e-6);
  w.Rserie = rsOld;
  return i;
}

// Without a module its two values stay zero. Keys are compared exactly, so even a tiny edit of one
// of these values causes a new fit.
TSandiaPanneauPV::TFitKey TSandiaPanneauPV::CurrentFitKey() const {
  TFitKey k{Isco, Voco, Impo, Vmpo, Ixo, Ixxo, 0, 0};
  if (const TPVModule* m = Module()) {
    k.ModRshunt = m->Rshunt;
    k.ModRSMax = m->RSMax;
  }
  return k;
}

// Takes no lock, although it rewrites the working model; callers sharing the object between
// threads must go through CaractIS or CaractVS.
int TSandiaPanneauPV::SetModel(double aGlobEff, double aTmod, double aSpcrtlCorr) {
  TPVModule* m = Module();
  TPVModule& w = *PanneauCalc;
  // The spectral factor enters once: through the effective irradiance of the Sandia values, which depend on
  // G * S only; the working model is fitted at that product and evaluated there.
  const double gEff = aGlobEff * std::max(aSpcrtlCorr, kMinSpectral);
  int o = kSandiaKeepPreceding;
  // Returns before touching the working model, so an earlier fit remains usable when the
  // irradiance rises again.
  if (gEff < 10.0 || m == nullptr) {
    o = kSandiaLowIrradiance;
    ModelErr = SandiaOutcomeText(o);
    return o;
  }
  const TFitKey key = CurrentFitKey();
  // The comparison is with the condition of the last fit, not of the last call, so small steps
  // can't add up: a fit made at 800 W/m² serves from 797 to 803, then a new one is made.
  if (fHasFit && std::fabs(w.GRef - gEff) <= kRefitDG && std::fabs(w.TRef - aTmod) <= kRefitDT && key == fFitKey) {
    // A failed fit stays failed: the caller keeps taking the module's own model.
    if (fLastOutcome == kSandiaIxUnattainable || fLastOutcome == kSandiaIxxUnattainable) {
      ModelErr = SandiaOutcomeText(fLastOutcome);
      return fLastOutcome;
    }
    ModelErr = SandiaOutcomeText(kSandiaKeepPreceding);
    return kSandiaKeepPreceding;
  }

  w.InitInst(0);
  w.GRef = gEff;
  w.TRef = aTmod;
  w.Technol = Technol;
  w.NCelS = NCelS;
  w.NCelP = NCelP;
  w.Rshunt = m->Rshunt;
  w.Vmp = Vmp_Sandia(gEff, aTmod, 1.0);
  w.Imp = Imp_Sandia(gEff, aTmod, 1.0);
  w.Voc = Voc_Sandia(gEff, aTmod, 1.0);
  w.ISC = Isc_Sandia(gEff, aTmod, 1.0);

  double ix = Ix_Sandia(gEff, aTmod, 1.0);
  // An Ix at or above Isc would leave no current drop from which to derive a shunt resistance. It
  // is lowered to the value the parent's Rshunt implies: with Isc 8 A, Vmp 36 V and 300 ohm, ix
  // becomes 8 - 18/300 = 7.94 A, and the next step finds 300 ohm again.
  if (ix > w.ISC - 1e-9) {
    ix = w.ISC - (w.Vmp / 2.0) / m->Rshunt;
    o = kSandiaIxReduced;
  }
  const double ixx = Ixx_Sandia(gEff, aTmod, 1.0);
  // The shunt resistance is the slope from zero voltage to Vmp / 2: a drop of 0.1 A over 18 V
  // gives 180 ohm. With a negligible drop the parent's value set above remains.
  if (w.ISC - ix > 1e-8) w.Rshunt = 0.5 * w.Vmp / (w.ISC - ix);
  w.RSMax = w.CalculRSMax_Vco();

  // Developer traces are only written in debug mode: the texts are not even built otherwise, since a fit can run
  // every simulated hour.
  const bool trace = RuntimeEnv().Debug;
  if (trace) {
    WriteLogMsg("aGlobEff=" + ReStr(gEff, 0, 3) + ", aTMod=" + ReStr(aTmod, 0, 3) + "\r\nVmp = " + ReStr(w.Vmp, 0, 3) +
                    ", Imp = " + ReStr(w.Imp, 0, 3) + "\r\nVco = " + ReStr(w.Voc, 0, 3) + ", Isc = " +
                    ReStr(w.ISC, 0, 3) + "\r\nIx  = " + ReStr(ix, 0, 3) + ", Ixx = " + ReStr(ixx, 0, 3) +
                    "\r\nRp = Rshunt selon Ix = " + ReStr(w.Rshunt, 0, 1) + ", Rsh parent = " + ReStr(m->Rshunt, 0, 1) +
                    ", RSMax = " + ReStr(w.RSMax, 0, 1) + ", RSMax parent = " + ReStr(m->RSMax, 0, 1),
                "TSandiaPanneauPV", "SetModel", ltDev);
  }
  // A low shunt resistance can leave too little room for the series resistance. It is raised by
  // 10% at a time until RSMax reaches half the parent's; the 21 steps limit the increase to a
  // factor of about 7.4.
  for (int k = 0; k < 21 && w.RSMax < 0.5 * m->RSMax; ++k) {
    w.Rshunt *= 1.1;
    w.RSMax = w.CalculRSMax_Vco();
    if (trace)
      WriteLogMsg("Rshunt = " + ReStr(w.Rshunt, 0, 1) + ", RSMax = " + ReStr(w.RSMax, 0, 3) +
                    ", RSMax parent = " + ReStr(m->RSMax, 0, 3),
                "TSandiaPanneauPV", "SetModel", ltDev);
  }

  const std::string context = "TSandiaPanneauPV.SetModel (GlobP=" + ReStr(gEff, 0, 3) + ")";
  auto fIxx = [this](double rs) { return IxxCalc(rs); };
  // With Rshunt settled, the series resistance is the remaining unknown: the search looks for the
  // value at which the model's current at (Voc + Vmp) / 2 equals ixx. The bounds stay inside
  // RSMax, so Rshunt has to be final first.
  w.Rserie = FInverseSecante(ixx, 0.05 * w.RSMax, 0.98 * w.RSMax, 0.001, 10, fIxx, context);
  (void)w.CalculModele(false, false, false);

  // The search may end without reaching its target, so both currents are read back from the final
  // model. A target near zero counts as a 100% error. With ixx = 4.00 A and 3.97 A from the model
  // the error is 0.75%, above the 0.5% limit.
  const double iAtX = w.CaractI(w.GRef, w.TRef, w.Vmp / 2.0, 1.0, 1e-6);
  const double iAtXX = w.CaractI(w.GRef, w.TRef, (w.Voc + w.Vmp) / 2.0, 1.0, 1e-6);
  const double eIx = std::fabs(ix) > 1e-12 ? (ix - iAtX) / ix : 1.0;
  const double eIxx = std::fabs(ixx) > 1e-12 ? (ixx - iAtXX) / ixx : 1.0;
  // The Ixx error is tested first and hides an Ix error. A reduced Ix stays reported as such and
  // counts as a usable fit, its error being measured against the reduced value.
  if (std::fabs(eIxx) > kFitErrMax)
    o = kSandiaIxxUnattainable;
  else if (std::fabs(eIx) > kFitErrMax)
    o = kSandiaIxUnattainable;
  else if (o != kSandiaIxReduced)
    o = kSandiaModelOK;

  ModelErr = SandiaOutcomeText(o);
  if (trace && (o == kSandiaIxUnattainable || o == kSandiaIxxUnattainable)) {
    WriteLogMsg("aGlobEff=" + ReStr(gEff, 0, 3) + ", aTMod=" + ReStr(aTmod, 0, 3) + ",  \r\nErr_Ix  = " +
                    ReStr(eIx * 100.0, 0, 3) + "%, Ix = " + ReStr(ix, 0, 4) + "\r\nErr_Ixx = " +
                    ReStr(eIxx * 100.0, 0, 3) + "%, Ixx = " + ReStr(ixx, 0, 4),
                "TSandiaPanneauPV", "SetModel", ltDev);
  }
  // Failures are recorded too, so that an unattainable condition isn't searched again on each
  // call.
  fFitKey = key;
  fHasFit = true;
  fLastOutcome = o;
  if (o != kSandiaIxUnattainable && o != kSandiaIxxUnattainable) fFailureLogged = false;
  return o;
}

// The working model's curve at the condition, or the module's own model when the fit failed: the common body of
// CaractIS and CaractVS (aCurve is TPVModule::CaractI or TPVModule::CaractV).
double TSandiaPanneauPV::WorkingCurve(double aGlobEff, double aTmod, double aX, double aSpcrtlCorr, TCurveFn aCurve,
                                      double aEpsi, std::string_view aMethod) {
  const double s = std::max(aSpcrtlCorr, kMinSpectral);
  if (aGlobEff * s <= 10.0) return 0.0;
  // The lock must cover both the fit and the evaluation, or another thread could refit the working
  // model in between. It also protects ModelErr and the logging flag.
  std::lock_guard<std::mutex> turn(fFitMutex);
  const int o = SetModel(aGlobEff, aTmod, s);
  const TPVModule* m = Module();
  if ((o == kSandiaIxUnattainable || o == kSandiaIxxUnattainable) && m != nullptr) {
    // The module's own one-diode model answers, without touching the module's options.
    const double r = (m->*aCurve)(aGlobEff, aTmod, aX, s, aEpsi, m->NDiode);
    if (!fFailureLogged) {
      fFailureLogged = true;
      WriteLogMsg("Sandia model failed: " + ModelErr, "TSandiaPanneauPV", aMethod, ltNorm);
    }
    return r;
  }
  const TPVModule& w = *PanneauCalc;
  // The spectral factor is already contained in the fit's GRef, so 1 is passed here. A kept fit
  // answers at its own irradiance, up to 3 W/m² from the request, but at the requested
  // temperature.
  return (w.*aCurve)(w.GRef, aTmod, aX, 1.0, aEpsi, w.NDiode);
}

// aX is a voltage here and a current in CaractVS. The curve functions passed must not delegate
// back to this object: the mutex is held during the call and one thread can't lock it twice.
double TSandiaPanneauPV::CaractIS(double aGlobEff, double aTmod, double Umod, double aSpcrtlCorr) {
  return WorkingCurve(aGlobEff, aTmod, Umod, aSpcrtlCorr, &TPVModule::CaractIOwn, 1e-6, "CaractIS");
}

double TSandiaPanneauPV::CaractVS(double aGlobEff, double aTmod, double Imod, double aSpcrtlCorr) {
  return WorkingCurve(aGlobEff, aTmod, Imod, aSpcrtlCorr, &TPVModule::CaractVOwn, 1e-5, "CaractVS");
}

// ---- Tools of the module dialog ----

double TSandiaPanneauPV::StatDiff(int Opt, double& RMSD) {
  RMSD = 0;
  TPVModule* m = Module();
  if (m == nullptr) return 0.0;
  static constexpr double kG[] = {1000, 800, 600, 400, 200};
  static constexpr double kT[] = {10, 25, 40, 55, 70};
  MoyenneInit(1);
  double mean = 0;
  {
    // Without the guard a module set to use Sandia would delegate its results here, and the Sandia
    // values would be compared with themselves.
    TOwnModelGuard guard(*m);
    (void)m->PMaxPV(1000, 25, 1, 1e-5);
    const double voc0 = m->CaractV(1000, 25, 0, 1, 1e-5);
    const int tSel = Opt % 10;
    for (int it = 0; it < 5; ++it) {
      const double t = kT[it];
      const bool take = tSel == 3 || (tSel == 2 ? t == 40 : t == 25);
      if (!take) continue;
      for (double g : kG) {
        double d = 0;
        if (Opt < 10) {
          const double p = m->PMaxPV(g, t, 1, 1);
          d = (p - Pmp_Sandia(g, t, 1)) * 100.0 / std::max(p, 1.0);
        } else if (Opt < 20) {
          // Voltage differences are relative to the module's Voc at 1000 W/m² and 25 °C, whereas
          // power differences are relative to the power at each point; the floor of 1 avoids
          // dividing by almost nothing.
          d = (m->CaractV(g, t, 0, 1, 1e-5) - Voc_Sandia(g, t, 1)) * 100.0 / std::max(voc0, 1.0);
        }
        MoyenneAcc(1, d, 1);
      }
    }
  }
  int32_t count = 0;
  MoyenneRes(1, mean, RMSD, count);
  return mean;
}

// Leaves the trial resistance in the module. The mean it returns keeps its sign, so a search for
// zero balances over- and underestimates across the irradiances.
double TSandiaPanneauPV::PMaxErrors(double aRserie) {
  TPVModule* m = Module();
  if (m == nullptr) return 0.0;
  m->Rserie = aRserie;
  (void)m->CalculModele(false, false, false);
  double rmsd = 0;
  return StatDiff(1, rmsd);
}

// Uses the whole temperature grid, since a temperature coefficient shows no effect at a single
// temperature near the reference. The trial values stay in the module.
double TSandiaPanneauPV::PMaxErrTemp(double amuPMax) {
  TPVModule* m = Module();
  if (m == nullptr) return 0.0;
  m->muPMaxReq = amuPMax;
  m->muGamma = m->muGamma_Pmax(m->TRef, amuPMax);
  double rmsd = 0;
  return StatDiff(3, rmsd);
}

// The steps run in this order because the series search depends on the shunt resistance through
// CalculRSMax_Vco. The result is the series resistance before optimisation, or 0 when that step
// isn't requested.
double TSandiaPanneauPV::Rsh_RsOptimize(bool OptRShunt, bool OptRSerie, bool OptmuPmpp) {
  TPVModule* m = Module();
  if (m == nullptr) return 0.0;
  double result = 0;
  if (OptRShunt) {
    const double isc1 = Isc_Sandia(1000, 25, 1);
    const double ix1 = Ix_Sandia(1000, 25, 1);
    if (isc1 - ix1 > 1e-8) m->Rshunt = 0.5 * Vmp_Sandia(1000, 25, 1) / (isc1 - ix1);
    SetBit(m->Calcul, kBitRshuntDefault, false);
  }
  if (OptRSerie) {
    result = m->Rserie;
    m->RSMax = m->CalculRSMax_Vco();
    auto f = [this](double rs) { return PMaxErrors(rs); };
    m->Rserie = FInverseSecante(0.0, 0.05 * m->RSMax, 0.95 * m->RSMax, 5e-4, 20, f, "Rsh_RsOptimize");
    SetBit(m->Calcul, kBitRSerieDefault, false);
  }
  if (OptmuPmpp) {
    SetBit(m->Calcul, kBitCorrmuGamma, true);
    SetBit(m->Calcul, kBitUsesSandia, false);
    auto f = [this](double mu) { return PMaxErrTemp(mu); };
    m->muPMaxReq = FInverseSecante(0.0, -0.55, -0.18, 5e-4, 20, f, "Rsh_RsOptimize");
    SetBit(m->Calcul, kBitUsesSandia, true);
  }
  return result;
}

// Bits 0 to 3 are Isc, Voc, Imp and Vmp; 4 to 8 are reference irradiance, reference temperature,
// technology, cells in series and area. Without a module it returns 0, the same as full agreement.
int TSandiaPanneauPV::VerifSandia(double ErrI, double ErrV, std::string& BufErr) {
  BufErr.clear();
  TPVModule* m = Module();
  if (m == nullptr) return 0;
  int bits = 0;
  if (SandiaRelDiff(m->ISC, Isco) > ErrI) bits |= 1 << 0;
  if (SandiaRelDiff(m->Voc, Voco) > ErrV) bits |= 1 << 1;
  if (SandiaRelDiff(m->Imp, Impo) > ErrI) bits |= 1 << 2;
  if (SandiaRelDiff(m->Vmp, Vmpo) > ErrV) bits |= 1 << 3;
  if (SandiaRelDiff(GRef, m->GRef) > ErrI) bits |= 1 << 4;
  if (std::fabs(TRef - m->TRef) > 0.5) bits |= 1 << 5;
  if (Technol != m->Technol) bits |= 1 << 6;
  if (NCelS != m->NCelS) bits |= 1 << 7;
  const double area = m->ModuleAreaEff();
  if (SandiaRelDiff(ModAreaRead, area) > 0.01) bits |= 1 << 8;
  if ((bits & 0x0F) != 0) {
    BufErr =
        "The STC values don't match.\r\nThe Sandia module is probably a \"one-module\" measurement, not renormalized "
        "to \"official\" STC values as published in the datasheets.";
  } else if ((bits & 0x1F0) != 0) {
    static constexpr std::string_view kSubjects[] = {"The reference irradiances ", "The reference temperatures ",
                                                     "The technologies ", "The number of cells ", "The module areas "};
    // Only the highest mismatch is named: technology plus area gives 64 + 256 = 320 and reports
    // the areas. The module's area is adopted only when the area is the sole mismatch, that is
    // when bits is exactly 256.
    for (int k = 8; k >= 4; --k) {
      if ((bits >> k) & 1) {
        BufErr = std::string(kSubjects[k - 4]) + "don't match";
        break;
      }
    }
    if (bits == 256) {
      BufErr += "\r\n\nThe area of the Tarvik database will be taken for efficiency evaluations !";
      ModAreaEff = area;
    }
  }
  return bits;
}

// ---- Database lookup ----

tErrorRec FindSandiaLine(const std::string& aPath, std::string_view aName, std::string& aLine) {
  tErrorRec rec;
  aLine.clear();
  const std::string name = TrimSpaces(aName);
  std::ifstream in(aPath, std::ios::binary);
  if (!in) {
    rec.SetError(ebIOF_FileNotFound, {}, aPath);
    return rec;
  }
  std::string line;
  while (std::getline(in, line)) {
    // The file is opened in binary mode, so the carriage return of Windows line ends has to be
    // removed here.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const std::string_view head = std::string_view(line).substr(0, std::min<size_t>(60, line.size()));
    // An empty name is refused explicitly, so it ends in the not-found error instead of possibly
    // matching the first line. The complete line is returned, ready for GetFromString.
    if (!name.empty() && SameStrOpt(name, head, 15)) {
      aLine = line;
      return rec;
    }
  }
  rec.SetError(ebIOF_FileNotFound, {}, name);
  return rec;
}

}  // namespace tarvik
