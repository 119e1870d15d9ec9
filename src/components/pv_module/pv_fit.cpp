// Fitting the one-diode model to the datasheet point, the bounds of the series resistance, the recombination
// parameter of thin films, and the default series/shunt resistances chosen from a target low-light efficiency.
//
// Every search tries parameter values on the module itself between PushModel and PopModel, so the module comes
// back with its former parameters except for the fields a routine assigns on purpose after the pop.
#include <algorithm>
#include <cmath>
#include <string>

#include "base/environment/params.h"
#include "components/pv_module/pv_module.h"
#include "util/core/global_vars.h"
#include "util/core/log.h"
#include "util/core/texts.h"
#include "util/core/ui_bridge.h"
#include "util/math/solvers.h"
#include "util/text/number_format.h"
#include "util/text/units.h"

namespace tarvik {

namespace {

constexpr double kBoltzmann = 1.38e-23;
constexpr double kCharge = 1.602e-19;
constexpr double kKelvin = 273.16;
// CalculModele stops raising the shunt above this value. It clamps the starting value to 90 % of
// it, which leaves room for a 10 % raise: 90000 becomes 99000.
constexpr double kRShuntMax = 100000.0;
// Limits of the exponent that gives I0Ref. The lower one keeps the exponential at about 1e-12 or
// more, the upper one keeps it below 1.
constexpr double kExpArgMin = -27.631;
constexpr double kExpArgMax = -0.001;
// Masks of the module's Calcul word, ready to combine with & and |, unlike a bit position.
constexpr uint32_t kBitValid = uint32_t{1} << 0;
constexpr uint32_t kBitQuality = uint32_t{1} << 2;
constexpr uint32_t kBitCorrMuGamma = uint32_t{1} << 6;
constexpr uint32_t kBitD2MuTauDefault = uint32_t{1} << 7;
constexpr uint32_t kBitRShuntDefault = uint32_t{1} << 8;
constexpr uint32_t kBitRSerieDefault = uint32_t{1} << 9;
constexpr uint32_t kBitRSh0Default = uint32_t{1} << 10;
constexpr uint32_t kBitD2MuTauFit = uint32_t{1} << 11;
constexpr uint32_t kBitExplicitParams = uint32_t{1} << 14;
constexpr uint32_t kBitSandia = uint32_t{1} << 17;
constexpr uint32_t kBitRsFromLowLight = uint32_t{1} << 22;
// The decreasing search of the series resistance in RSerieDefault_200W multiplies it by 0.99 per step; below
// this many steps (Rs then under 1e-4 of its start) the target lies beyond what a series resistance near 0
// gives and the search stops.
constexpr int kRsDecreaseStepsMax = 1000;

double Par(TParamIdent id, double def) { return GlobalParams().GetVal(id, def); }

// Makes sure every early return pops what was pushed.
class TModelGuard {
 public:
  // With push false the guard does nothing and the trial values stay on the module; routines with
  // a keep or set-model option rely on this.
  TModelGuard(TPVModule& m, bool push) : fM(m), fPushed(push) {
    if (fPushed) fM.PushModel();
  }
  // Runs after the return value has been built, so a routine can return a trial field by value
  // although the field is restored here. Nested guards pop in reverse order of their pushes.
  ~TModelGuard() {
    if (fPushed) fM.PopModel();
  }
  // A copy would pop the same push a second time.
  TModelGuard(const TModelGuard&) = delete;
  TModelGuard& operator=(const TModelGuard&) = delete;

 private:
  TPVModule& fM;
  bool fPushed;
};

}  // namespace

// ---------------------------------------------------------------------------------------------------------
tErrorRec TPVModule::CalculModele(bool Mess, bool RpModifEn, bool CalcmuGamma) {
  // Derives IPhRef, Gamma, I0Ref and muVocMod, and muGamma if asked, from ISC, Imp, Vmp, Voc and
  // the two resistances. RSMax must be set beforehand because it caps Rserie. With RpModifEn the
  // shunt may be raised until the equations have a solution; otherwise a single pass decides.
  tErrorRec res;
  const double rShuntIn = Rshunt;
  const double rSerieIn = Rserie;
  const double tkRef = TRef + kKelvin;
  const double c = kCharge / (kBoltzmann * tkRef);
  const double vbi = Vbi(TRef) * NCelS;
  // Smallest distance to the built-in voltage used in the recombination term, 0.02 V per cell (1.2
  // V for 60 cells). It keeps the division finite when v reaches or passes vbi.
  const double dvbi = 0.02 * NCelS;
  const bool recomb = UsesRecombD2MuTau();
  auto l = [&](double v) { return recomb ? 1.0 - D2MuTau / std::max(vbi - v, dvbi) : 1.0; };

  // The value is lowered on the module itself and a warning returned, so a caller that tries
  // values above RSMax must read Rserie back.
  if (Rserie > RSMax) {
    Rserie = 0.99 * RSMax;
    res.SetError(ewPAN_RserieGTRsMax, {}, ReStr(RSMax, 0, 3) + " " + TUnits::UName(uiOhm));
  }
  Rshunt = std::clamp(Rshunt, 1.0, 0.9 * kRShuntMax);

  // h is the diode current at open circuit, and x the diode current at the maximum power point
  // divided by h. With ISC 9, Imp 8.5, Vmp 30, Voc 38, Rserie 0.3 and Rshunt 300, without
  // recombination, IPhRef is 9.009, h is 8.882 and x is 0.0451; for 60 cells at 25 °C this leads
  // to a Gamma of about 1.14.
  double h = 0, x = -1, lv = 1;
  for (;;) {
    lv = l(ISC * Rserie);
    if (lv > 0.1) IPhRef = ISC * (1.0 + Rserie / Rshunt) / lv;
    lv = l(Voc);
    h = IPhRef * lv - Voc / Rshunt;
    if (h <= 1e-9) {
      x = -1;
      // A higher shunt resistance leaks less current at Voc, which brings h back above zero.
      if (RpModifEn) Rshunt *= 1.1;
    } else {
      lv = l(Vmp + Imp * Rserie);
      x = (IPhRef * lv - Imp - (Vmp + Imp * Rserie) / Rshunt) / h;
      if (RpModifEn && x <= 1e-9) Rshunt *= 1.1;
    }
    if (!(RpModifEn && (h < 1e-9 || x < 1e-9) && Rshunt <= kRShuntMax)) break;
  }

  // The ideality factor of the datasheet point; it needs cells in series and a diode current at the MPP that
  // differs from the open-circuit one (ln X = 0 gives no finite factor).
  const double gammaFit =
      (NCelS >= 1 && x > 1e-9) ? c * (Vmp + Imp * Rserie - Voc) / (std::log(x) * NCelS) : 0.0;
  if (NCelS < 1 || x <= 1e-9 || !std::isfinite(gammaFit) || gammaFit <= 0.0) {
    // Without cells in series there is no module to fit: the equation would divide by zero and yield NaN
    // parameters behind a "valid" flag.
    if (NCelS < 1)
      res.SetError(efPAN_NCellS_Undefined);
    else
      res.SetError(efPAN_ImpossibleModelISC, {}, ReStr(ISC != 0 ? Imp / ISC : 0.0, 0, 3));
    // Harmless finite values replace the failed fit, and both resistances return to their entry
    // values, undoing the cap and the raises. The cleared valid bit is what callers must test.
    IPhRef = ISC;
    I0Ref = 1;
    Gamma = 1;
    muVocMod = 0;
    Rshunt = rShuntIn;
    Rserie = rSerieIn;
    Calcul &= ~kBitValid;
  } else {
    if (std::fabs(x - 1) < 0.1 && DebugTraceIsOn())
      DebugTrace("VMP = " + ReStr(Vmp, 0, 3) + ", IMP = " + ReStr(Imp, 0, 3) + "\r\nRSerie = " + ReStr(Rserie, 0, 3) +
                     ", Rshunt = " + ReStr(Rshunt, 0, 1) + ", D2muTau=" + ReStr(D2MuTau, 0, 3) +
                     ", CorrMuTau=" + ReStr(lv, 0, 4) + "\r\nIPhRef=" + ReStr(IPhRef, 0, 4) +
                     ", IC = " + ReStr(ISC, 0, 3) + ", X = " + ReStr(x, 0, 4) + ", RpModifEnable = " + BoolStr(RpModifEn),
                 "TPVModule", "CalculModele");
    Gamma = gammaFit;
    // Exponent of the diode term at Voc. Continuing the example, 38.93 * 38 / (1.14 * 60) gives
    // about -21.6 and I0Ref comes out near 3.7e-9 A. Outside the limits the exponent is clipped
    // and a warning set, but the model is still marked valid.
    double v = -c * Voc / (Gamma * NCelS);
    if (v < kExpArgMin) {
      res.SetErrorIfFirst(ewPAN_Exp_eV_KTTooLittle, {}, ReStr(v, 0, 3), ReStr(kExpArgMin, 0, 3));
      v = kExpArgMin;
    } else if (v > kExpArgMax) {
      res.SetErrorIfFirst(ewPAN_Exp_eV_KTTooBig, {}, ReStr(v, 0, 3), ReStr(kExpArgMax, 0, 3));
      v = kExpArgMax;
    }
    I0Ref = h * std::exp(v);
    // In mV per degree. It needs I0Ref in amperes, so the change to nanoamperes follows after it.
    muVocMod = 1000.0 * (Gamma * NCelS * kBoltzmann / kCharge) *
               (std::log(IPhRef * lv / I0Ref) + tkRef * MuISC * 0.001 / (IPhRef * lv) -
                (c * EGap() / GammaT(Gamma) + 3.0));
    I0Ref *= 1e9;
    Calcul |= kBitValid;
    // Comes last because the search for muGamma evaluates the model with the parameters just
    // fitted.
    muGamma = CalcmuGamma ? muGamma_Pmax(TRef, muPMaxReq) : 0.0;
  }

  if (res.HasErrorOrWarning()) {
    res.EContext = T("Module") + " " + (Commercial ? Commercial->Model : std::string()) + " " + T("OfXX", {Commercial ? std::string_view(Commercial->Manufacturer) : std::string_view()});
    // Asked for, the user sees why the model could not follow the datasheet (a developer warning would show
    // only in debug mode).
    if (Mess) MessageBoxSafe(res.EContext + ":\n" + res.EMessage, T("ModelError"), kMbOK | kMbIconWarning);
    // Clipped exponents, and an impossible point with a fixed shunt, are ordinary outcomes of the
    // searches and stay out of the log. They are still returned in res.
    const bool quiet = res.ErrCode == ewPAN_Exp_eV_KTTooBig || res.ErrCode == ewPAN_Exp_eV_KTTooLittle ||
                       (res.ErrCode == efPAN_ImpossibleModelISC && !RpModifEn);
    if (!quiet && !fTrialFits) {
      WriteLogMsg(res.EMessage, "TPVModule", "CalculModele", ltErr);
      if (!IsValidModel() && DebugTraceIsOn())
        DebugTrace("Rshunt=" + ReStr(Rshunt, 0, 1) + ", Rserie=" + ReStr(Rserie, 0, 3) + ", Rsmax=" +
                       ReStr(RSMax, 0, 3) + ", Echec Modèle",
                   "TPVModule", "CalculModele OUT");
    }
  }
  return res;
}

// ---------------------------------------------------------------------------------------------------------
double TPVModule::CalculRSMax_Vco() {
  // Finds the largest series resistance for which the fit succeeds without warning and the fitted
  // curve still reaches Voc. The bound depends on the shunt, D2MuTau and the datasheet point, so
  // it must be computed again after any of them changes. The result is returned; callers store it
  // in RSMax.
  TModelGuard guard(*this, true);
  const double c = kCharge / (kBoltzmann * (TRef + kKelvin));
  double rs = 1.0;
  if (Imp > 1e-9) {
    // The starting value is the solution for an ideality factor of 1 without shunt. With the same
    // 60-cell figures it is (8 - 4.45) / 8.5, about 0.417 ohm. The limit of 1e-6 keeps the
    // logarithm finite when Imp reaches ISC.
    double a = 1.0 - Imp / ISC;
    if (ISC < 1e-9 || a < 1e-6) a = 1e-6;
    rs = (NCelS / c * std::log(a) + Voc - Vmp) / Imp;
  }
  double step = rs;
  double best = 10001.0;
  // The trial fits must not be capped by the bound being searched (a module never fitted holds 0 there).
  RSMax = 1e9;
  // The former state is kept rather than cleared at the end, so an enclosing trial search stays
  // silent in the log.
  const bool trialFits = fTrialFits;
  fTrialFits = true;
  // Bisection with a step halved before each trial: from 0.417 the next trial is about 0.209 lower
  // or higher. Sixteen halvings bring the step to 1/65536 of the start.
  for (int k = 0; k < 16; ++k) {
    step /= 2.0;
    Rserie = rs;
    const tErrorRec r = CalculModele(false, false, false);
    if (r.HasErrorOrWarning()) {
      rs -= step;
    } else if (CaractV(GRef, TRef, 0, 1, 1e-5) < Voc - 0.001) {
      rs -= step;
    } else {
      best = rs;
      rs += step;
    }
  }
  fTrialFits = trialFits;
  // With no accepted trial the bound is 0, which RShuntMin reads as a shunt too low for the
  // module.
  return best >= 10000.0 ? 0.0 : best;
}

// ---------------------------------------------------------------------------------------------------------
tErrorRec TPVModule::SetFullModele() {
  // The order matters: shunt first, then RSMax which depends on it, then Rserie within that bound,
  // then the recombination parameter, and the full fit last. Default flags override the values
  // held on the module.
  tErrorRec res;
  if ((Calcul & kBitExplicitParams) != 0) {
    res.SetError(eiPAN_UsesExternalParams);
    return res;
  }
  // Runs backwards so that a deletion does not shift the entries still to be visited.
  for (int i = ErrorList.Count() - 1; i >= 0; --i) {
    const TErrorCode code = ErrorList[i].ErrCode;
    if (code == efPAN_CaractI_Invalid || code == efPAN_CaractV_Invalid) ErrorList.Delete(i);
  }
  Rshunt = std::max(Rshunt, RShuntMin(true));
  if ((Calcul & kBitRShuntDefault) != 0) Rshunt = (!IsThinFilm() && RshuntDef > 0) ? RshuntDef : RShuntDefault();
  if ((Calcul & kBitRSh0Default) != 0) RShunt_0 = RShunt_0Default();
  RSMax = CalculRSMax_Vco();
  // With a bound of 0.01 or less there is no interval to clamp to, and Rserie is left for the fit
  // to cap.
  if (RSMax > 0.01) Rserie = std::clamp(Rserie, 0.01, RSMax);
  if ((Calcul & kBitRSerieDefault) != 0)
    Rserie = (!IsThinFilm() && RserieDef > 1e-9) ? RserieDef : RSerieDefault();
  if (!UsesRecombD2MuTau()) Calcul &= ~kBitD2MuTauDefault;
  if ((Calcul & (kBitD2MuTauFit | kBitD2MuTauDefault)) != 0) {
    D2MuTau = D2muTauDefault(false);
    // The new D2MuTau changes the bound that the final fit applies to Rserie.
    RSMax = CalculRSMax_Vco();
  }
  res = CalculModele(false, true, (Calcul & kBitCorrMuGamma) != 0);
  SetParamsDefault(false);
  return res;
}

// ---------------------------------------------------------------------------------------------------------
void TPVModule::SetModele_Quality(double aQualityFactor) {
  const double q = aQualityFactor;
  // The reference power must be taken before the datasheet values below are altered.
  const double p0 = PMaxPV(GRef, TRef, 1, 1e-5);
  PQualFact = q;
  UQualFact = IQualFact = 0.6 * q;
  // Starting guess for a power loss of q percent. For q = 10, Voc and ISC are multiplied by 0.94,
  // Imp and Vmp by 0.95, whose product 0.9025 is already near the target of 0.9.
  Voc *= 1.0 - 0.6 * q / 100.0;
  ISC *= 1.0 - 0.6 * q / 100.0;
  Imp *= 1.0 - q / 200.0;
  Vmp *= 1.0 - q / 200.0;
  if (p0 > 1e-9) {
    for (int pass = 0; pass < 21; ++pass) {
      RSMax = CalculRSMax_Vco();
      if (RSMax > 0) {
        CalculModele(false, true, true);
        PMax = PMaxPV(GRef, TRef, 1, 1e-5);
        Vmp = VMax;
        // Corrects the current by the remaining error: a loss of 8 % where 10 % is wanted
        // multiplies it by 0.98. The loop ends once the error is under 0.01 % of the original
        // power.
        Imp = IMax * ((p0 - PMax) / p0 - q / 100.0 + 1.0);
      }
      if (std::abs((p0 - PMax) / p0 - q / 100.0) < 1e-4) break;
    }
  }
  Calcul |= kBitQuality;
}

// ---------------------------------------------------------------------------------------------------------
double TPVModule::XLog() {
  // The same ratio as x in CalculModele, for the present resistances and without any shunt raise;
  // -1 means no diode current is left at Voc. Here the recombination factor is kept at 0.01 or
  // more so that it can be divided by. IPhRef is overwritten on the way.
  const double vbi = Vbi(TRef) * NCelS;
  const double dvbi = 0.02 * NCelS;
  const bool recomb = UsesRecombD2MuTau();
  auto d = [&](double v) { return recomb ? std::max(1.0 - D2MuTau / std::max(vbi - v, dvbi), 0.01) : 1.0; };
  IPhRef = ISC * (1.0 + Rserie / Rshunt) / d(ISC * Rserie);
  const double h = IPhRef * d(Voc) - Voc / Rshunt;
  if (h <= 1e-9) return -1;
  return (IPhRef * d(Vmp + Imp * Rserie) - Imp - (Vmp + Imp * Rserie) / Rshunt) / h;
}

double TPVModule::CalculRSMax_XLog() {
  // Bounds the series resistance by the sign of XLog alone, without a full fit. If the sign
  // changes at 5.5, the trials run 2, 4, 6, back to 4, then on in steps of 1, and so forth until
  // 12 halvings. Rserie is restored by hand, IPhRef is not.
  const double saved = Rserie;
  Rserie = 2.0;
  double step = 2.0;
  int halvings = 0;
  for (int eval = 0; eval < 41 && halvings < 12; ++eval) {
    if (XLog() > 0) {
      Rserie += step;
    } else {
      Rserie -= step;
      step /= 2.0;
      ++halvings;
    }
  }
  const double res = Rserie;
  Rserie = saved;
  return res;
}

// ---------------------------------------------------------------------------------------------------------
double TPVModule::CalculD2MuTauMax() {
  if (!UsesRecombD2MuTau()) return 0;
  TModelGuard guard(*this, true);
  const double rs0 = Rserie;
  // Starts with 0.01 V per cell and goes up while the trials succeed. A failure halves the step
  // and goes back by that half: with 100 cells, 1, 2, then a failure at 3 leads to 2.5.
  double step = 0.01 * NCelS;
  double best = 0;
  D2MuTau = step;
  for (int pass = 0; pass < 61 && step >= 0.01; ++pass) {
    // An earlier pass may have lowered Rserie, so each pass starts from the entry value.
    Rserie = rs0;
    const tErrorRec r = CalculModele(false, false, false);
    bool ok = r.HasNoFatalError();
    if (ok) {
      RSMax = CalculRSMax_Vco();
      ok = RSMax > 0.1;
      if (ok) {
        // Keeps the series resistance at a set share of the bound, 80 % by default, before testing
        // that the voltage still falls with temperature. Without that condition a larger D2MuTau
        // would be accepted.
        Rserie = std::min(rs0, RSMax * Par(pi_Rs_RsMax_D2muTauMax, 80.0) / 100.0);
        ok = GetmuVoc_mV(GRef, TRef) < 0;
      }
    }
    if (ok) {
      best = D2MuTau;
      D2MuTau += step;
    } else {
      step /= 2.0;
      D2MuTau -= step;
    }
  }
  return best;
}

double TPVModule::D2muTauDefault(bool SetModel) {
  if (!UsesRecombD2MuTau()) return 0;
  double result = 0;
  double rsEnd = 0, rsMaxEnd = 0;
  {
    TModelGuard guard(*this, true);
    // -9999 marks an undefined request and must be excluded by name, as it would pass the test for
    // a negative coefficient.
    if ((Calcul & kBitD2MuTauFit) != 0 && muPMaxReq < -0.1 && std::abs(muPMaxReq + 9999.0) > 1e-8) {
      D2MuTauMax = CalculD2MuTauMax();
      D2MuTau = 0.95 * D2MuTauMax;
      // Even 95 % of the maximum may not fit with the present Rserie, so the value shrinks by 2 %
      // at a time until the fit has no fatal error.
      for (int t = 0; t < 501 && CalculModele(false, false, false).HasFatalError(); ++t) D2MuTau *= 0.98;
      double step = D2MuTau;
      double delta = 1.0;
      do {
        step /= 2.0;
        D2MuTau -= step;
        const tErrorRec r = CalculModele(false, false, false);
        delta = CalculmuPMax(GRef, TRef, 0) - muPMaxReq;
        // Undoes the downward step if the fit fails or the model's coefficient has dropped below
        // the requested one. The next step is half as large, so the value closes in on the request
        // from above.
        if (r.HasFatalError() || delta < 0) D2MuTau += step;
      } while (std::abs(delta) >= 0.001 && step >= 0.002);
      // A coefficient still 0.01 or more above the request means it cannot be matched, and 0 is
      // returned.
      result = delta < 0.01 ? D2MuTau : 0.0;
    } else {
      // Lowering Rserie changes the maximum D2MuTau, so a second pass recomputes it. If Rserie
      // already respects its share of the bound, one pass is enough.
      for (int pass = 0; pass < 2; ++pass) {
        D2MuTau = 0.9 * CalculD2MuTauMax();
        RSMax = CalculRSMax_Vco();
        const double before = Rserie;
        Rserie = std::min(Rserie, RSMax * Par(pi_Rs_RsMax_D2muTauMax, 80.0) / 100.0);
        if (Rserie == before) break;
      }
      result = D2MuTau;
    }
    // Taken before the guard's scope closes, because the pop brings the former values back.
    // SetModel then assigns these two; D2MuTau itself is returned for the caller to store.
    rsEnd = Rserie;
    rsMaxEnd = RSMax;
  }
  if (SetModel) {
    Rserie = rsEnd;
    RSMax = rsMaxEnd;
  }
  WriteLogMsg("Sortie: RS=" + ReStr(rsEnd, 0, 3) + ", D2mutau(Result)=" + ReStr(result, 0, 3), "PanneauPV",
              "D2muTauDefault", ltNorm);
  return result;
}

// ---------------------------------------------------------------------------------------------------------
double TPVModule::muPMax_Gamma(double muGammaVar) {
  // Evaluates the power coefficient for a trial muGamma without refitting the model; it is the
  // function that muGamma_Pmax inverts.
  const double saved = muGamma;
  muGamma = muGammaVar;
  const double res = CalculmuPMax(GRef, TRef, 0);
  muGamma = saved;
  return res;
}

double TPVModule::muGamma_Pmax(double TempMod, double aMuPMaxReq) {
  // A request of 0 or the undefined marker -9999 means no correction of Gamma with temperature.
  if (std::abs(aMuPMaxReq) <= 1e-9 || std::abs(aMuPMaxReq + 9999.0) < 1e-8) return 0;
  const double savedMuGamma = muGamma;
  const double savedTRef = TRef;
  const uint32_t savedCalcul = Calcul;
  TGlobalVars& gv = ThreadGlobalVars();
  const uint32_t savedMessage = gv.MathErrMessage;
  // TRef, one bit of the thread's message mask and the Sandia bit are changed for the duration of
  // the search and put back below. Any return added in between would have to restore them too.
  TRef = TempMod;
  gv.MathErrMessage &= ~(uint32_t{1} << 1);
  Calcul &= ~kBitSandia;
  auto fn = [this](double xv) { return muPMax_Gamma(xv); };
  double x = FInverseGauss(aMuPMaxReq, 0.0, -0.02, 0.02, 30, fn);
  // The solver's result is held to the search interval, so a request that cannot be reached gives
  // an end value.
  x = std::clamp(x, -0.02, 0.02);
  Calcul = (Calcul & ~kBitSandia) | (savedCalcul & kBitSandia);
  gv.MathErrMessage = savedMessage;
  TRef = savedTRef;
  muGamma = savedMuGamma;
  return x;
}

// ---------------------------------------------------------------------------------------------------------
double TPVModule::RSerieApparent(double GIncid, double TempM) {
  // Slope of the curve around open circuit, from two points at plus and minus ISC / 25. For ISC 9
  // these are 0.36 A on each side, and the voltage difference is divided by 0.72. A zero ISC would
  // leave no interval.
  if (!IsValidModel()) return 0;
  const double a = ISC / 25.0;
  if (std::abs(a) < 1e-12) return 0;
  return (CaractV(GIncid, TempM, -a, 1, 1e-5) - CaractV(GIncid, TempM, a, 1, 1e-5)) / (2.0 * a);
}

double TPVModule::RShuntMin(bool FactSecur) {
  // Estimate from the slope between short circuit and maximum power: Vmp 30 and ISC - Imp 0.5 give
  // 240 ohm. It is the answer for an invalid model, then without the safety coefficient, and
  // stands when no trial below succeeds.
  double r = 4.0 * Vmp / std::max(ISC - Imp, 0.01);
  if (!IsValidModel()) return r;
  const double savedRshunt = Rshunt;
  const double savedD2 = D2MuTau;
  const bool savedSandia = (Calcul & kBitSandia) != 0;
  Calcul &= ~kBitSandia;
  D2MuTau = 0;
  SetLogMode(0);
  double e = 0.2;
  // Lowers the shunt as long as some series resistance still allows a fit. From 300 the first
  // trial is 240; if that fails the value goes up to 288 and the next reduction is 10 %. The
  // search ends when the reduction falls under 0.3 %.
  for (int it = 0; it < 30 && e >= 0.003; ++it) {
    Rshunt *= 1.0 - e;
    if (CalculRSMax_Vco() < 1e-9) {
      Rshunt *= 1.0 + e;
      e /= 2.0;
    } else {
      r = Rshunt;
    }
  }
  SetLogMode(3);
  if (FactSecur) r *= Par(pi_RshMin_SecurCoeff, 1.3);
  if (savedSandia) Calcul |= kBitSandia;
  Rshunt = savedRshunt;
  D2MuTau = savedD2;
  return r;
}

// ---------------------------------------------------------------------------------------------------------
// Default series resistance and the low-light fit.

double TPVModule::RelEfficDefault() const {
  switch (Technol) {
    case mtSiPoly:
    case mtSiEFG:
      return Par(pi_RelEffic200W_Poly, -3.0);
    case mtasiH_Single:
    case mtasiH_Tandem:
    case mtasiH_Tripple:
    case mtuCSi_aSiH:
      return Par(pi_RelEffic200W_aSiH, -3.0);
    case mtCdTe:
      return Par(pi_RelEffic200W_CdTe, -3.0);
    case mtCIS:
      return Par(pi_RelEffic200W_CIS, -3.0);
    default:
      // Technologies without a case of their own share the Mono parameter.
      return Par(pi_RelEffic200W_Mono, -3.0);
  }
}

double TPVModule::RSerieDefault() {
  int m = static_cast<int>(std::lround(Par(pi_UsesEff200W_Default, 1.0)));
  // This range test relies on the order of the technology enumeration. For these thin films the
  // low-light method is used if the parameter is 2, otherwise the method based on Gamma.
  if (Technol >= mtasiH_Single && Technol <= mtCdTe && m != 2) m = 0;
  return (m == 1 || m == 2) ? RSerieDefault_200W_Old(0) : RSerieDefault_Gamma(0);
}

double TPVModule::RSerieDefault_Gamma(double aGammaReq) {
  TModelGuard guard(*this, true);
  Rserie = 0;
  const double gammaReq = std::abs(aGammaReq) < 1e-12 ? GammaDefault() : aGammaReq;
  RSMax = CalculRSMax_Vco();
  Rserie = 0;
  CalculModele(false, false, false);
  const double gamma0 = Gamma;
  // With recombination the search on Gamma is not used; half the bound is taken.
  if (UsesRecombD2MuTau()) return 0.5 * RSMax;
  double rs = RSMax;
  for (int pass = 0; pass < 11; ++pass) {
    Rserie = rs;
    CalculModele(false, false, false);
    const double gamma1 = Gamma;
    if (std::abs(gamma1 - gammaReq) < 0.001) break;
    if (std::abs(gamma0 - gamma1) > 1e-9) rs = std::min(rs * (gamma0 - gammaReq) / (gamma0 - gamma1), RSMax);
  }
  // The upper limit is never below the lower one, whatever the two parameters hold, as std::clamp
  // requires.
  return std::clamp(Rserie, RSMax * Par(pi_RS_RsMaxDefMin, 20.0) / 100.0,
                    std::max(RSMax * Par(pi_RS_RsMaxDefMax, 95.0) / 100.0, RSMax * Par(pi_RS_RsMaxDefMin, 20.0) / 100.0));
}

double TPVModule::RelEffic1000(double aGIncid, double ATempM) {
  if (!IsValidModel() || aGIncid <= 0) return 0;
  const double p1000 = PMaxPV(1000.0, ATempM, 1, 1e-5);
  if (p1000 <= 1e-9) return 0;
  const double p = PMaxPV(aGIncid, ATempM, 1, 1e-5);
  // Deviation in percent from an efficiency equal to that at 1000 W/m². With 300 W there and 58.2
  // W at 200, the ratio is 58.2 / 60 and the result -3. An invalid model gives 0, so the fit must
  // be checked first.
  return (p / (p1000 * aGIncid / 1000.0) - 1.0) * 100.0;
}

double TPVModule::RSerieDefault_200W_Old(double aRelEffReq) {
  TModelGuard guard(*this, true);
  if (std::abs(aRelEffReq) < 1e-12) aRelEffReq = RelEfficDefault();
  // Gives the search some room by raising the shunt 10 % at a time until the bound exceeds 0.2
  // ohm. The raise applies to the pushed model.
  for (int pass = 0; pass < 21; ++pass) {
    RSMax = CalculRSMax_Vco();
    if (RSMax > 0.2) break;
    Rshunt *= 1.1;
  }
  double rs1 = 0.8 * RSMax;
  const double rs2 = 0.9 * RSMax;
  Rserie = rs1;
  CalculModele(false, false, false);
  double r1 = RelEffic1000(200, TRef);
  Rserie = rs2;
  CalculModele(false, false, false);
  const double r2 = RelEffic1000(200, TRef);
  // The slope between 80 % and 90 % of the bound serves all following steps. With a slope of 20 %
  // per ohm, a target of -3 and -4 reached at 0.40 ohm, the next trial is 0.45. An almost flat
  // slope skips the search, as the division would throw the value far off.
  const double slope = (rs2 - rs1) != 0 ? (r2 - r1) / (rs2 - rs1) : 0.0;
  if (std::abs(slope) > 0.1) {
    for (int pass = 0; pass < 21 && std::abs(aRelEffReq - r1) >= 0.01; ++pass) {
      // Beyond RSMax the fit would lower the value to 0.99 RSMax itself (and log a warning per trial step):
      // take that value directly.
      Rserie = std::min(rs1 + (aRelEffReq - r1) / slope, 0.99 * RSMax);
      CalculModele(false, false, false);
      r1 = RelEffic1000(200, TRef);
      rs1 = Rserie;
    }
  }
  const double lo = RSMax * Par(pi_RS_RsMaxDefMin, 20.0) / 100.0;
  const double hi = RSMax * Par(pi_RS_RsMaxDefMax, 95.0) / 100.0;
  Rserie = std::clamp(Rserie, std::min(lo, hi), std::max(lo, hi));
  CalculModele(false, false, false);
  return Rserie;
}

tErrorRec TPVModule::RSerieDefault_200W(double aRelEffReq) {
  TModelGuard guard(*this, true);
  if (std::abs(aRelEffReq) < 1e-12) aRelEffReq = RelEfficDefault();
  // The efficiency grows with Rserie, so the first trial just below the bound shows the best that
  // can be reached. The result travels in RValue because the guard restores Rserie.
  RSMax = CalculRSMax_Vco();
  const double rs1 = 0.99 * RSMax;
  Rserie = rs1;
  tErrorRec res = CalculModele(false, false, false);
  if (res.HasErrorOrWarning()) return res;
  double r = RelEffic1000(200, TRef);
  if (aRelEffReq > r) {
    res.SetError(ewPAN_RelEffNotAttainable, {}, ReStr(aRelEffReq, 0, 2) + " %", ReStr(r, 0, 3) + " %");
    res.EAdvice = T("ConsiderIncreasingRShunt_Voc");
    res.RValue = rs1;
    return res;
  }
  // Lower the series resistance until the efficiency falls below the target; bounded, since a target below
  // what a series resistance near 0 gives is never crossed.
  double rs2 = rs1;
  for (int step = 0; step < kRsDecreaseStepsMax && r >= aRelEffReq; ++step) {
    rs2 *= 0.99;
    Rserie = rs2;
    res.KeepFirstError(CalculModele(false, false, false));
    r = RelEffic1000(200, TRef);
  }
  if (r >= aRelEffReq) {
    // Even a series resistance near 0 keeps the efficiency at low light above the target: said, with the value
    // reached at the search's bound, rather than given back as if the target were met.
    WriteLogMsg("Relative efficiency " + ReStr(aRelEffReq, 0, 2) + " % not reached: " + ReStr(r, 0, 3) +
                    " % at Rserie = " + ReStr(rs2, 0, 6) + " Ohm after " + std::to_string(kRsDecreaseStepsMax) +
                    " steps",
                "TPVModule", "RSerieDefault_200W", ltNorm);
    res.SetError(ewPAN_RelEffNotAttainable, {}, ReStr(aRelEffReq, 0, 2) + " %", ReStr(r, 0, 3) + " %");
    res.RValue = Rserie;
    return res;
  }
  // The target now lies between rs2, which is below it, and rs1. Each pass tries the middle and
  // moves lo up when the trial is still at or below the target; d is half the remaining width. The
  // last trial is the result, within 0.05 % of the target or with d under 0.001 ohm.
  double lo = rs2;
  double d = (rs1 - rs2) / 2.0;
  for (int pass = 0; pass < 60; ++pass) {
    Rserie = lo + d;
    CalculModele(false, false, false);
    r = RelEffic1000(200, TRef);
    if (r <= aRelEffReq) lo = Rserie;
    if (std::abs(r - aRelEffReq) < 0.05 || d < 0.001) break;
    d /= 2.0;
  }
  res.RValue = Rserie;
  return res;
}

namespace {
// The shunt resistance raised by 20 %, rounded to a step that grows with it.
double RaiseShunt(double rsh, bool fineSteps) {
  // Starting from 200 the raised value 240 stays 240 with fine steps and becomes 250 with coarse
  // ones; from 300, 360 becomes 350 or 400.
  rsh *= 1.2;
  double step = 100;
  if (rsh <= 150) {
    step = 10;
  } else if (rsh <= 300) {
    step = fineSteps ? 20 : 50;
  } else if (fineSteps && rsh <= 800) {
    step = 50;
  }
  return std::round(rsh / step) * step;
}
}  // namespace

tErrorRec TPVModule::SetRSerieRShunt_Default(int32_t aOptions, double aRelEffReq) {
  // Option bits: 1 leaves the trial values on the module, 2 starts from the default shunt, 4 uses
  // the default RShunt_0, 8 keeps the ratio of RShunt_0 to Rshunt, and 16 holds the shunt fixed
  // and cancels 2 and 4. VocIN must hold the module's own voltage, as it is put back at the end.
  tErrorRec res;
  const bool keep = (aOptions & 1u) != 0;
  if ((aOptions & 16u) != 0) aOptions &= ~6u;
  TModelGuard guard(*this, !keep);
  if ((aOptions & 2u) != 0 || Rshunt <= 1) Rshunt = RShuntDefault();
  if ((aOptions & 4u) != 0 || RShunt_0 <= 1) RShunt_0 = RShunt_0Default();
  // Read before the first raise, because the ratio must be that of the starting values.
  const double rho = ((aOptions & 8u) != 0 && Rshunt > 1) ? RShunt_0 / Rshunt : 10.0;
  RshuntDef = Rshunt;
  RserieDef = Rserie;
  Rshunt_0Def = RShunt_0;
  const double ceiling = 4.0 * RShuntDefault();
  if (std::abs(aRelEffReq) < 1e-12) aRelEffReq = RelEfficDefault();
  if (DebugTraceIsOn())
    DebugTrace("IN: Model = " + (Commercial ? Commercial->Model : std::string()) + "\r\nRSerie =" + ReStr(Rserie, 0, 3) +
                   ", RShunt =" + ReStr(Rshunt, 0, 1) + ", RShunt_0 =" + ReStr(RShunt_0, 0, 0) +
                   ", Voc =" + ReStr(Voc, 0, 2) + ", aRelEffic =" + ReStr(aRelEffReq, 0, 2) + "%",
               "TPVModule", "SetRSerieRShunt_Default");
  // Thin films are not fitted to the target here: the present values are handed on, or defaults
  // where they are nearly zero.
  if (IsThinFilm()) {
    RserieDef = Rserie > 0.1 ? Rserie : RSerieDefault();
    RshuntDef = Rshunt > 0.1 ? Rshunt : RShuntDefault();
    return res;
  }
  auto raise = [&](bool fine) {
    // The shunt is raised first, up to four times its default. Beyond that, or with option 16, the
    // open-circuit voltage grows by 0.2 % per call, for example from 38 to 38.076 V.
    if (Rshunt < ceiling && (aOptions & 16u) == 0) {
      Rshunt = RaiseShunt(Rshunt, fine);
      if ((aOptions & 4u) != 0) {
        RShunt_0 = RShunt_0Default();
      } else if ((aOptions & 8u) != 0) {
        RShunt_0 = Rshunt * rho;
      }
    } else {
      Voc *= 1.002;
    }
  };
  for (int pass = 1; pass <= 30; ++pass) {
    RSMax = CalculRSMax_Vco();
    // The target decides whether another pass is needed: a result without error or warning, or a
    // fatal error, ends the loop, and an unattainable efficiency relaxes the shunt or the voltage.
    res = RSerieDefault_200W(aRelEffReq);
    Rserie = res.RValue;
    if (res.HasFatalError() || res.HasNoErrorOrWarning()) break;
    if (DebugTraceIsOn())
      DebugTrace("Try to attain RelEffic, NPass = " + std::to_string(pass) + ", RShunt = " + ReStr(Rshunt, 0, 1) +
                     ", Voc = " + ReStr(Voc, 0, 2),
                 "TPVModule", "SetRSerieRShunt_Default");
    if (res.ErrCode == ewPAN_RelEffNotAttainable) raise(true);
  }
  if (res.HasNoFatalError()) {
    RSMax = CalculRSMax_Vco();
    CalculModele(false, false, false);
    // Second requirement: the voltage coefficient at -10 °C must be negative. Each further raise
    // changes the bound, so the series resistance is fitted to the efficiency again before the
    // coefficient is read.
    double mu = GetmuVoc_PC(1000, -10);
    for (int pass = 0; pass < 21 && mu >= 0; ++pass) {
      if (pass == 0 && mu <= 0) break;
      if (DebugTraceIsOn())
        DebugTrace("Try to attain muVoc(-10°C), NPass = " + std::to_string(pass + 1) + ", muVoc = " + ReStr(mu, 0, 3) +
                       "%, RShunt = " + ReStr(Rshunt, 0, 1),
                   "TPVModule", "SetRSerieRShunt_Default");
      raise(false);
      RSMax = CalculRSMax_Vco();
      res = RSerieDefault_200W(aRelEffReq);
      Rserie = res.RValue;
      CalculModele(false, false, false);
      mu = GetmuVoc_PC(1000, -10);
    }
  }
  // A raised voltage is a proposal kept in VocCorr; the module keeps its own Voc. The caller
  // decides whether to adopt it.
  VocCorr = Voc;
  Voc = VocIN;
  if (VocCorr > VocIN + 1e-9) {
    res = tErrorRec{};
    res.SetError(eiPAN_VocIncreased, {}, ReStr(VocIN > 0 ? Vmp / VocIN : 0.0, 0, 3) + " V",
                 ReStr(VocIN, 0, 2) + " V", ReStr(VocCorr, 0, 2) + " V");
  }
  // Callers read the outcome from these fields, since the guard returns Rserie, Rshunt and
  // RShunt_0 to their former values unless option 1 was given.
  RserieDef = Rserie;
  RshuntDef = Rshunt;
  Rshunt_0Def = RShunt_0;
  return res;
}

tErrorRec TPVModule::SetRSerieRShunt_LowLight(int32_t aOptions) {
  tErrorRec res;
  TModelGuard guard(*this, (aOptions & 1u) == 0);
  // Option 16 keeps the present shunt values; otherwise the fit starts from the defaults.
  if ((aOptions & 16u) == 0) {
    RshuntDef = RShuntDefault();
    Rshunt = RshuntDef;
    RShunt_0 = RShunt_0Default();
  }
  // Fits when NRelEfficValid returns its code -1 and a negative efficiency at 200 W/m² is given.
  // Several given values are the business of RSerieDefault_LowLight.
  if (!IsThinFilm() && NRelEfficValid() == -1 && std::abs(RelEffic200 + 9999.0) > 1e-8 && RelEffic200 < -1e-9)
    res = SetRSerieRShunt_Default(aOptions, RelEffic200);
  return res;
}

int TPVModule::NRelEfficValid() const {
  auto in = [](double v, double lo, double hi) { return v > lo && v < hi; };
  int n = 0;
  if (in(RelEffic800, -3, 2)) ++n;
  if (in(RelEffic700, -3, 2)) ++n;
  if (in(RelEffic600, -5, 2)) ++n;
  if (in(RelEffic400, -10, 2)) ++n;
  if (in(RelEffic200, -15, 2)) ++n;
  // A single value counted, with RelEffic200 above -15, gives -1 instead of 1.
  // RSerieDefault_LowLight refuses counts of 0 to 2 but lets -1 through.
  if (n == 1 && RelEffic200 > -15) return -1;
  return n;
}

double TPVModule::RelEfficErrorAver(double aRSerie, bool aUseWeights) {
  TModelGuard guard(*this, true);
  Rserie = aRSerie;
  const bool trace = DebugTraceIsOn();
  if (trace)
    DebugTrace("RSerie = " + ReStr(aRSerie, 0, 4) + (aUseWeights ? ", with weights" : ""), "TPVModule",
               "RelEfficErr IN");
  const tErrorRec r = CalculModele(false, false, false);
  if (r.HasErrorOrWarning()) return 0;
  double sum = 0, wSum = 0;
  // Adds given minus model, so a positive mean says that the model is too low and needs a larger
  // series resistance. Differences of 1 with weight 1 and -0.5 with weight 0.4 give 0.8 / 1.4,
  // about 0.57. Values marked -9999 are left out of both sums.
  auto acc = [&](double given, double g, double w) {
    if (std::abs(given + 9999.0) < 1e-8) return;
    const double model = RelEffic1000(g, 25);
    sum += w * (given - model);
    wSum += w;
    if (trace)
      DebugTrace("G = " + ReStr(g, 0, 0) + ", given = " + ReStr(given, 0, 2) + "%, model = " + ReStr(model, 0, 2) +
                     "%, weight = " + ReStr(w, 0, 2),
                 "TPVModule", "RelEfficErr ACC");
  };
  acc(RelEffic800, 800, 1);
  acc(RelEffic700, 700, 1);
  acc(RelEffic600, 600, 1);
  acc(RelEffic400, 400, aUseWeights ? Par(pi_RelEffic400Weight, 0.8) : 1.0);
  acc(RelEffic200, 200, aUseWeights ? Par(pi_RelEffic200Weight, 0.4) : 1.0);
  const double aver = wSum > 0 ? sum / wSum : 0.0;
  if (trace) DebugTrace("Error aver = " + ReStr(aver, 0, 4) + "%", "TPVModule", "RelEfficErr OUT");
  return aver;
}

double TPVModule::RSerieDefault_LowLight(bool aSetModel, bool aUsesWeights) {
  const int nValid = NRelEfficValid();
  if (nValid >= 0 && nValid <= 2) {
    if (aSetModel) Calcul &= ~kBitRsFromLowLight;
    return 0;
  }
  TModelGuard guard(*this, !aSetModel);
  // SetFullModele replaces Rserie and Rshunt by defaults while these bits are set, which would
  // discard the value found here.
  Calcul &= ~(kBitRShuntDefault | kBitRSerieDefault);
  double rs1 = 0.05, rs2 = CalculRSMax_Vco();
  double e1 = RelEfficErrorAver(rs1, aUsesWeights);
  double e2 = RelEfficErrorAver(rs2, aUsesWeights);
  double rs3 = (rs1 + rs2) / 2.0;
  int pass = 0;
  // Bisection on the sign of the mean error: rs1 moves up while the model is too low, rs2 comes
  // down otherwise. If both ends already give nearly the same error, the loop does not run and the
  // middle of the interval is used.
  for (; pass < 21 && std::abs(e2 - e1) >= 0.0005; ++pass) {
    rs3 = (rs1 + rs2) / 2.0;
    const double e3 = RelEfficErrorAver(rs3, aUsesWeights);
    if (e3 > 0) {
      rs1 = rs3;
      e1 = e3;
    } else {
      rs2 = rs3;
      e2 = e3;
    }
  }
  // Lack of convergence is logged, and the last middle value is still applied and returned.
  if (pass >= 21 || e2 > 0.002)
    WriteLogMsg("RSerie_Optimize: No convergency: " + ReStr(e2, 0, 4), "TPVModule", "RSerieDefault_LowLight", ltDev);
  Rserie = rs3;
  Calcul |= kBitRsFromLowLight;
  // Without aSetModel this complete fit runs on the pushed model and is undone by the guard.
  SetFullModele();
  return rs3;
}

}  // namespace tarvik
