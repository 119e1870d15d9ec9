/*
 * Recomputes the main energy totals of a finished run from its stored losses and compares them
 * with the totals the run stored. VerifSimulBalances calls the five balances in the order of the
 * energy flow, from irradiance to grid or load, and stops at the first finding. Each balance reads
 * its figures through a TReader, takes its tolerance from the global parameters and returns an
 * empty record when the error stays within it. Otherwise the record carries the error in percent
 * and a detail text in EAdvice. The balances do not use each other's results, so one can also be
 * called alone, for a single month number.
 */
#include "project/variant_checks/energy_balances.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "base/environment/params.h"
#include "simvars/var_simul_list.h"
#include "util/core/log.h"
#include "util/core/texts.h"
#include "util/text/number_format.h"

namespace tarvik {

namespace {

constexpr std::string_view kEol = "\r\n";

// Period totals of one check.
class TReader {
 public:
  // Keeps a reference, so the list must outlive the reader. The month number goes unchanged into
  // each lookup; VerifSimulBalances passes 0.
  TReader(TVarSimulList& aList, int aNoMonth) : fList(aList), fNoMonth(aNoMonth) {}
  bool Has(TVarIdent v) const { return fList.Contains(v); }
  // A variable the list lacks reads as 0.
  double Irrad(TVarIdent v) const { return Read(v, uikWh_m2); }
  double Energy(TVarIdent v) const { return Read(v, uikWh); }
  // A factor below 1e-9 (or missing) counts as 1.
  double Factor(TVarIdent v) const {
    // A factor is multiplied into a balance, so a missing one read as 0 would wipe out the whole
    // product; 1 means no loss.
    const double f = Read(v, uiNone);
    return f < 1e-9 ? 1.0 : f;
  }

 private:
  // A missing variable and a value that is not finite both become 0, which keeps a NaN from
  // spreading through the sums. The caller can't tell such a 0 from a real one; where the
  // difference matters it asks Has() first.
  double Read(TVarIdent v, tUnitIdent aUnit) const {
    if (!fList.Contains(v)) return 0.0;
    const double x = fList.ValueN(v, fNoMonth, vaMonth, aUnit, 1.0);
    return std::isfinite(x) ? x : 0.0;
  }
  TVarSimulList& fList;
  int fNoMonth;
};

// The clamp comes before the narrowing cast: -1 would otherwise turn into 255 decimals.
std::string Num(double x, int decimals) { return ReStr(x, 0, static_cast<uint8_t>(std::clamp(decimals, 0, 9))); }

// One line of a detail text: label, number, suffix, line end.
void Line(std::string& s, std::string_view label, double x, int decimals, std::string_view suffix = {}) {
  s.append(label).append(Num(x, decimals)).append(suffix).append(kEol);
}

void Heading(std::string& s, std::string_view text) { s.append(text).append(kEol); }

double RelErr(double calculated, double simulated, double reference, double floor) {
  return (calculated - simulated) * 100.0 / std::max(reference, floor);
}

// The message gets the signed error, EAdvice the detail text. Callers move their text in, so it
// must be complete before the call and not read after it.
void Fail(tErrorRec& rec, TErrorCode code, double err, int percentDecimals, std::string advice) {
  rec.SetError(code, {}, PercentStr(err, 0, percentDecimals));
  rec.EAdvice = std::move(advice);
}

double Param(TParamIdent id, double aDefault) { return GlobalParams().GetVal(id, aDefault); }

}  // namespace

// The limits are strict: exactly 1000 still gives 2 decimals, and exactly 100 gives 3.
int BalanceDecimals(double aPNomPV) {
  if (aPNomPV > 10000) return 0;
  if (aPNomPV > 1000) return 1;
  if (aPNomPV > 100) return 2;
  return 3;
}

// Applies the horizon, shading, incidence and soiling factors to GlobInc and compares the product
// with GlobEff. For example 2000 x 0.95 x 0.98 x 0.97 = 1806.1; against a stored 1804 the error is
// 0.12 %, over the default 0.05, while against 1805.5 it is 0.04 % and passes.
tErrorRec GlobEffBalance(TVarSimulList& aList, const TResultCheckContext& aCtx, int aNoMonth) {
  tErrorRec rec;
  if (!aCtx.SimulationDone) return rec;
  const TReader r(aList, aNoMonth);
  const double globHor = r.Irrad(viGlobHor), globInc = r.Irrad(viGlobInc), gincThr = r.Irrad(viGincThr);
  // These fallbacks fill the detail text for runs that did not store each step: a missing step
  // repeats the one before it. They do not enter the balance, and neither does FIAMShd below.
  const double globHrz = r.Has(viGlobHrz) ? r.Irrad(viGlobHrz) : globInc - gincThr;
  const double globShd = r.Has(viGlobShd) ? r.Irrad(viGlobShd) : globHrz;
  const double globIAM = r.Irrad(viGlobIAM);
  const double globSlg = r.Has(viGlobSlg) ? r.Irrad(viGlobSlg) : globIAM;
  const double globEff = r.Irrad(viGlobEff), beamNor = r.Irrad(viBeamNor), difSInc = r.Irrad(viDifSInc),
               albInc = r.Irrad(viAlb_Inc);
  const double fIAMShd = r.Factor(viFIAMShd), fHrz = r.Factor(viFHrzGl), fShd = r.Factor(viFShdGl),
               fIAM = r.Factor(viFIAMGl), fSlg = r.Factor(viFSlgGl);

  double difLoss = 0, focLoss = 0;
  double balance = globInc;
  if (aCtx.IsConcentrating) {
    difLoss = r.Irrad(viDifLoss);
    // The loss is taken off before the factors are applied, because they act on what remains:
    // (1000 - 200) x 0.95 = 760, whereas subtracting afterwards would give 750.
    balance -= difLoss;
  }
  balance *= fHrz * fShd * fIAM;
  // A concentrator's incidence factor is its acceptance: the focusing loss is in it already, and is read for the
  // detail text only.
  if (aCtx.IsConcentrating) focLoss = r.Irrad(viFocLoss);
  balance *= fSlg;
  double reference = globEff;
  double reflFrt = 0, globBak = 0, b = 0;
  if (aCtx.UsesBiFacial) {
    reflFrt = r.Irrad(viReflFrt);
    globBak = r.Irrad(viGlobBak);
    b = aCtx.BifacialityFactorAver;
    // The rear term is added to both sides, so it cancels in the difference and only enlarges the
    // reference. ReflFrt is added to the calculated side alone, after the factors: the balance
    // closes only if GlobEff already contains it.
    balance += reflFrt + globBak * b;
    reference = globEff + globBak * b;
  }
  const double err = RelErr(balance, reference, reference, 1.0);
  if (std::fabs(err) <= Param(pi_GlobEffBalError, 0.05)) return rec;

  const std::string kU = " kWh/m2";
  std::string s;
  Heading(s, "Irradiance global values: ");
  Line(s, "GlobHor = ", globHor, 1, kU);
  Line(s, "GincThr = ", gincThr, 1, kU);
  Line(s, "GlobInc = ", globInc, 1, kU);
  Line(s, "GlobHrz = ", globHrz, 1, kU);
  Line(s, "GlobShd = ", globShd, 1, kU);
  Line(s, "GlobIAM = ", globIAM, 1, kU);
  Line(s, "GlobSlg = ", globSlg, 1, kU);
  Line(s, "GlobEff = ", globEff, 1, kU);
  if (aCtx.UsesBiFacial) {
    Line(s, "ReflFrt = ", reflFrt, 1, kU);
    Line(s, "GlobBak = ", globBak, 1, kU);
    Line(s, "GlobEBF = ", reference, 1, kU);
    Line(s, "  (Including BiFiFactor = ", b, 2, ")");
  }
  s.append(kEol);
  Heading(s, "Irradiance components");
  Line(s, "GincThr = ", gincThr, 1, kU);
  Line(s, "BeamNor = ", beamNor, 1, kU);
  Line(s, "DifsInc = ", difSInc, 1, kU);
  Line(s, "Alb_Inc = ", albInc, 1, kU);
  Heading(s, "Loss factors (as percentages)");
  // Factors are shown as losses: 0.95 prints as 5.00 %, and a missing factor, counted as 1, as
  // 0.00 %.
  Line(s, "FIAMShd = ", (1 - fIAMShd) * 100, 2, " %");
  Line(s, "FHrzGl  = ", (1 - fHrz) * 100, 2, " %");
  Line(s, "FShdGl  = ", (1 - fShd) * 100, 2, " %");
  Line(s, "FIAMGl  = ", (1 - fIAM) * 100, 2, " %");
  Line(s, "FSlgGl  = ", (1 - fSlg) * 100, 2, " %");
  if (aCtx.IsConcentrating) {
    Line(s, "DifLoss = ", difLoss, 1, kU);
    Line(s, "FocLoss = ", focLoss, 1, kU);
    s.append(kEol);
  }
  Heading(s, "Final balance vs GlobEff");
  Line(s, "EGlobBalance =", balance, 1, kU);
  Line(s, "EGlobErr =", balance - reference, 1, kU);
  s.append("EGlobErr =").append(Num(err, 2)).append(" %");
  Fail(rec, ewSIM_GlobEffBalance, err, 2, std::move(s));
  return rec;
}

// Compares irradiance times nominal power with EArrNom. The area cancels out, since the efficiency
// is derived from it: 10 on 50 m2 is 20 %, and 1800 x 50 x 20 / 100 = 18000, the same as 1800 x
// 10. Area and efficiency matter for the detail text only.
tErrorRec EArrNomBalance(TVarSimulList& aList, const TResultCheckContext& aCtx, int aNoMonth) {
  tErrorRec rec;
  if (!aCtx.SimulationDone) return rec;
  const TReader r(aList, aNoMonth);
  const double globEff = r.Irrad(viGlobEff);
  double g = globEff, globBak = 0, b = 0;
  // The rear side counts only when both flags are set, and with BifacialityFactor, whereas
  // GlobEffBalance uses BifacialityFactorAver.
  if (aCtx.UsesBiFacial && aCtx.HasBifacialModel) {
    globBak = r.Irrad(viGlobBak);
    b = aCtx.BifacialityFactor;
    g = globEff + globBak * b;
  }
  const double area = std::max(aCtx.ModulesArea, 0.1);
  const double effic = aCtx.PNomRef * 100.0 / area;
  const double calc = g * area * effic / 100.0;
  const double eArrNom = r.Energy(viEArrNom);
  const double err = RelErr(calc, eArrNom, eArrNom, 1.0);
  if (std::fabs(err) <= Param(pi_EArrNomBalError, 0.05)) return rec;

  std::string s;
  Heading(s, "EArrNom calculation: ");
  Line(s, "GlobBak = ", globBak, 1, " kWh/m2");
  Line(s, "lBiFiFactor = ", b, 2);
  // With a rear side this figure is the sum of front and weighted rear irradiance, not the bare
  // variable.
  Line(s, "GlobEff = ", g, 1, " kWh/m2");
  Line(s, "Area    = ", area, 1, " m2");
  Line(s, "Effic   = ", effic, 3, " %");
  Line(s, "EArrNom calc  = ", calc, 0, " kWh");
  Line(s, "EArrNom simul = ", eArrNom, 0, " kWh");
  s.append("Error   = ").append(Num(err, 2)).append(" %");
  Fail(rec, ewSIM_EArrNomBalance, err, 2, std::move(s));
  // Reached only when the tolerance parameter is set below 0.015, as the default 0.05 has returned
  // by then. The extra text is appended so that the message of the finding stays in front.
  if (std::fabs(err) < 0.015) {
    tErrorRec info;
    info.SetError(eiSIM_EArrNomBalInfo);
    rec.EMessage += std::string(kEol) + info.EMessage;
  }
  return rec;
}

// Subtracts the losses of the table from EArrNom and compares the rest with EArrMPP. The same
// table drives the sum and the detail text, so a new loss needs one entry here. An entry that
// stands for a gain has to be stored negative to raise the result.
tErrorRec EArrMPPBalance(TVarSimulList& aList, const TResultCheckContext& aCtx, int aNoMonth) {
  tErrorRec rec;
  if (!aCtx.SimulationDone) return rec;
  const TReader r(aList, aNoMonth);
  struct TLoss {
    TVarIdent Var;
    const char* Label;
  };
  // In loss-diagram order; the optimizer and mixed-orientation losses are 0 where they do not apply.
  static constexpr TLoss kLosses[] = {
      {viDegrLss, "DegrLss = "}, {viGIncLss, "GIncLss = "}, {viTempLss, "TempLss = "}, {viSpctCor, "SpctCor = "},
      {viShdElec, "ShdElec = "}, {viOP_Oper, "OP_Oper = "}, {viOP_Pmin, "OP_PMin = "}, {viOP_Pmax, "OP_PMax = "},
      {viOP_Imax, "OP_IMax = "}, {viLigSoak, "LigSoak = "}, {viModQual, "ModQual = "}, {viLIDLoss, "LIDLoss = "},
      {viMisLoss, "MisLoss = "}, {viMismBak, "Mismbak = "}, {viOhmLoss, "OhmLoss = "}, {viMixLoss, "MixLoss = "},
  };
  const double eArrNom = r.Energy(viEArrNom), eArrMPP = r.Energy(viEArrMPP);
  double calc = eArrNom;
  double values[std::size(kLosses)];
  for (size_t i = 0; i < std::size(kLosses); ++i) {
    values[i] = r.Energy(kLosses[i].Var);
    calc -= values[i];
  }
  const double err = RelErr(calc, eArrMPP, eArrMPP, 0.001);
  if (std::fabs(err) <= Param(pi_EArrMPPBalError, 0.2)) return rec;

  const int dec = BalanceDecimals(aCtx.PNomPV);
  std::string s;
  Heading(s, "Array losses [kWh]");
  Line(s, "EArrNom = ", eArrNom, dec);
  for (size_t i = 0; i < std::size(kLosses); ++i) {
    const TVarIdent v = kLosses[i].Var;
    // Losses that do not apply are left out of the text only; they have already been subtracted
    // above, so a value other than 0 still shows in the error.
    const bool optimizer = v == viOP_Oper || v == viOP_Pmin || v == viOP_Pmax || v == viOP_Imax;
    if (optimizer && !aCtx.UsesOptimizer) continue;
    if (v == viMixLoss) {
      if (aCtx.HasChampMixed) {
        Line(s, kLosses[i].Label, values[i], dec);
        s.append(kEol);
      }
      continue;
    }
    Line(s, kLosses[i].Label, values[i], dec);
  }
  Line(s, "EArrMPP     = ", eArrMPP, dec);
  Line(s, "EArrMPPCalc = ", calc, dec);
  s.append("EArrMPPErr  = ").append(PercentStr(err, 0, 2));
  Fail(rec, ewSIM_EArrMPPBalance, err, 2, std::move(s));
  return rec;
}

// Four balances follow the energy from the array to its use. The later ones run only while the
// record is clean, so one finding is reported, the one nearest to the array. Other system types
// get an empty record.
tErrorRec EGridSystemBalance(TVarSimulList& aList, const TResultCheckContext& aCtx, int aNoMonth) {
  tErrorRec rec;
  if (!aCtx.SimulationDone || aCtx.SystemType != stGrid) return rec;
  const TReader r(aList, aNoMonth);
  const int dec = BalanceDecimals(aCtx.PNomPV);
  const double tol = Param(pi_EGridSystBalError, 0.1);
  const bool peakShaving = aCtx.Strategy == gsPeakShaving;

  // 1. Inverter losses.
  const double eArrMPP = r.Energy(viEArrMPP), invLoss = r.Energy(viInvLoss), ilOper = r.Energy(viIL_Oper),
               ilPmin = r.Energy(viIL_Pmin), ilPmax = r.Energy(viIL_Pmax), ilVmin = r.Energy(viIL_Vmin),
               ilVmax = r.Energy(viIL_Vmax), ilImax = r.Energy(viIL_Imax), ilNigh = r.Energy(viIL_Nigh),
               eOutInv = r.Energy(viEOutInv);
  // InvLoss is not part of this sum; it is read for the detail text.
  const double eOutInvCalc = eArrMPP - (ilOper + ilPmin + ilPmax + ilVmin + ilVmax + ilImax + ilNigh);
  double err = RelErr(eOutInvCalc, eOutInv, eOutInv, 0.001);
  if (std::fabs(err) > tol) {
    std::string s;
    Heading(s, "Grid system: inverter losses calculation error");
    Line(s, "EArrMPP = ", eArrMPP, dec);
    Line(s, "InvLoss = ", invLoss, dec);
    Line(s, "IL_Oper = ", ilOper, dec);
    Line(s, "IL_Pmin = ", ilPmin, dec);
    Line(s, "IL_Pmax = ", ilPmax, dec);
    Line(s, "IL_Vmin = ", ilVmin, dec);
    Line(s, "IL_Vmax = ", ilVmax, dec);
    Line(s, "IL_Imax = ", ilImax, dec);
    Line(s, "IL_Nigh = ", ilNigh, dec);
    Line(s, "EOutInv = ", eOutInv, dec);
    Line(s, "EOutInvCalc = ", eOutInvCalc, dec);
    s.append("EOutInvErr  = ").append(PercentStr(err, 0, 1));
    Fail(rec, ewSIM_InvLossBalance, err, 2, std::move(s));
  }

  // 2. AC losses after the inverter.
  const double auxLss = r.Energy(viAux_Lss), acOhm = r.Energy(viEACOhmL), mvTrf = r.Energy(viEMVTrfL),
               mvOhm = r.Energy(viEMVOhmL), hvTrf = r.Energy(viEHVTrfL), hvOhm = r.Energy(viEHVOhmL),
               unav = r.Energy(viUnavLss), grdLim = r.Energy(viEGrdLim), eGrid = r.Energy(viE_Grid);
  // Computed outside the check because the energy management balance further down needs it too.
  const double eACLoss = auxLss + acOhm + mvTrf + mvOhm + hvTrf + hvOhm + unav;
  // With self-consumption or storage, energy also goes to the user or the battery, so inverter
  // output less losses would not equal E_Grid; balance 4 covers those cases.
  if (rec.HasNoErrorOrWarning() && !aCtx.UsesSelfConsumption && !aCtx.UsesGridStorage) {
    const double eGridCalc = eOutInv - eACLoss - grdLim;
    err = RelErr(eGridCalc, eGrid, eGrid, 0.001);
    if (std::fabs(err) > tol) {
      std::string s;
      Heading(s, "Grid system: inverter to grid losses calculation error");
      Line(s, "EOutInv = ", eOutInv, dec);
      Line(s, "Aux_Lss = ", auxLss, dec);
      Line(s, "EACOhmL = ", acOhm, dec);
      Line(s, "EMVTrfL = ", mvTrf, dec);
      Line(s, "EMVOhmL = ", mvOhm, dec);
      Line(s, "EHVTrfL = ", hvTrf, dec);
      Line(s, "EHVOhmL = ", hvOhm, dec);
      Line(s, "UnavLss = ", unav, dec);
      Line(s, "EGrdLim = ", grdLim, dec);
      Line(s, "E_Grid  = ", eGrid, dec);
      Line(s, "E_GridCalc = ", eGridCalc, dec);
      s.append("E_GridErr  = ").append(PercentStr(err, 0, 1));
      Fail(rec, ewSIM_ACLossesBalance, err, 2, std::move(s));
    }
  }

  // 3. Battery of a grid storage.
  const double eAvail = r.Energy(viE_Avail), eAvailB = r.Energy(viEAvailB), batCh = r.Energy(viEBatCh),
               batDis = r.Energy(viEBatDis), batLss = r.Energy(viEBatLss), socBal = r.Energy(viESOCBal),
               clChrg = r.Energy(viCL_Chrg), clInvB = r.Energy(viCL_InvB), clOver = r.Energy(viCL_Over),
               unused = r.Energy(viEUnused), miss = r.Energy(viE_Miss);
  if (rec.HasNoErrorOrWarning() && aCtx.UsesGridStorage) {
    // Balanced at the battery's terminals: what goes in is subtracted and what comes out is added,
    // so EBatLss and ESOCBal are printed but not summed. EUnused is taken off here for peak
    // shaving and in balance 4 for the other strategies, which counts it once.
    double eAvailCalc = eAvail - batCh + batDis - clChrg - clInvB - clOver;
    if (peakShaving) eAvailCalc -= unused;
    err = RelErr(eAvailCalc, eAvailB, eAvailB, 0.1);
    if (std::fabs(err) > Param(pi_EBatteryBalError, 0.5)) {
      std::string s;
      Heading(s, "Error on lEAvailB (before-after battery) calculation: ");
      Line(s, "E_Avail = ", eAvail, dec);
      Line(s, "CL_Chrg = ", clChrg, dec);
      Line(s, "EBatCh  = ", batCh, dec);
      Line(s, "EBatDis = ", batDis, dec);
      Line(s, "EBatLss = ", batLss, dec);
      Line(s, "ESOCBal = ", socBal, dec);
      Line(s, "CL_InvB = ", clInvB, dec);
      Line(s, "CL_Over = ", clOver, dec);
      Line(s, "EUnused = ", unused, dec);
      Line(s, "E_Miss  = ", miss, dec);
      Line(s, "EAvailB = ", eAvailB, dec);
      Line(s, "EAvailCalc = ", eAvailCalc, dec);
      s.append("EAvailErr  = ").append(Num(eAvailCalc - eAvailB, dec)).append(", (");
      s.append(PercentStr(err, 0, 1)).append(")");
      Fail(rec, ewSIM_BatteryBalance, err, 2, std::move(s));
    }
  }

  // 4. Energy management of self-consumption and grid storage.
  if (rec.HasNoErrorOrWarning() && (aCtx.UsesSelfConsumption || aCtx.UsesGridStorage)) {
    const double user = r.Energy(viE_User), solar = r.Energy(viE_Solar), frGrid = r.Energy(viEFrGrid);
    const double avail = aCtx.UsesGridStorage ? eAvailB : eOutInv - eACLoss;
    // Energy that came in less energy with a recorded use. With 1000 available, 600 to the grid,
    // 700 to the user and 310 from the grid, 10 remain, an error of 1 %; a negative balance means
    // more use than supply.
    double balance = avail - grdLim - eGrid - user + frGrid + miss;
    if (!peakShaving) balance -= unused;
    err = balance * 100.0 / std::max(avail, 0.1);
    // The limit is much wider than in the other balances: 30 x 0.2 = 6 % with the default given
    // here.
    if (std::fabs(err) > 30.0 * Param(pi_EGridSystBalError, 0.2)) {
      std::string s;
      if (aCtx.UsesGridStorage && (aCtx.Strategy == gsPeakShaving || aCtx.Strategy == gsWeakGrid)) {
        Heading(s, "Energy management (Weak grid or Peak shaving)");
        Line(s, "EAvailB  = ", avail, dec);
        Line(s, "lE_ACLoss= ", eACLoss, dec);
        Line(s, "lEGrdLim = ", grdLim, dec);
        Line(s, "lCL_Over = ", clOver, dec);
        Line(s, "lEUnused = ", unused, dec);
        Line(s, "lE_Miss  = ", miss, dec);
        Line(s, "E_Grid   = ", eGrid, dec);
        Line(s, "Balance    = ", balance, dec);
        s.append("Bal. error = ").append(Num(err, 1)).append(" %");
      } else {
        Heading(s, "Error in the energy use and balance after EAvailB");
        Line(s, "EAvailB  = ", avail, dec);
        Line(s, "lE_ACLoss= ", eACLoss, dec);
        Line(s, "E_User   = ", user, dec);
        Line(s, "E_Solar  = ", solar, dec);
        Line(s, "E_FrGrid = ", frGrid, dec);
        Line(s, "E_Grid   = ", eGrid, dec);
        Line(s, "Error on lEUser + lE_Grid = ", balance, dec);
        s.append("Error on lEUser + lE_Grid = ").append(PercentStr(err, 0, 1));
      }
      Fail(rec, ewSIM_EnergyManagBalance, err, 2, std::move(s));
    }
  }
  return rec;
}

// Checks the converter first, then the energy before, through and after the battery. A converter
// finding does not end the function. Systems other than stBattery get an empty record.
tErrorRec ESASystemBalance(TVarSimulList& aList, const TResultCheckContext& aCtx, int aNoMonth) {
  tErrorRec rec;
  if (!aCtx.SimulationDone || aCtx.SystemType != stBattery) return rec;
  const TReader r(aList, aNoMonth);
  const int dec = BalanceDecimals(aCtx.PNomPV);
  // A fraction, not a percentage: 0.5 becomes 0.005, and the ratios below are compared with it
  // before they are multiplied by 100 for display.
  const double t = Param(pi_EBattSystBalError, 0.5) / 100.0;
  const double eArray = r.Energy(viEArray), outConv = r.Energy(viOutConv);

  // 1. Converter.
  if (r.Has(viCnvLoss)) {
    const double cnvLoss = r.Energy(viCnvLoss), clOper = r.Energy(viCL_Oper), clPmin = r.Energy(viCL_Pmin),
                 clPmax = r.Energy(viCL_Pmax), clVmin = r.Energy(viCL_Vmin), clVmax = r.Energy(viCL_Vmax);
    const double calc = eArray - clOper - clPmin;
    const double e = (calc - outConv) / std::max(outConv, 0.1);
    if (std::fabs(e) > t) {
      const std::string pc = PercentStr(100.0 * e, 0, 2);
      std::string s = "Converter management error: \r\n\n";
      Line(s, "lEArray  = ", eArray, dec);
      Line(s, "CnvLoss  = ", cnvLoss, dec);
      Line(s, "CL_Oper  = ", clOper, dec);
      Line(s, "CL_Pmin  = ", clPmin, dec);
      Line(s, "CL_Pmax  = ", clPmax, dec);
      Line(s, "CL_Vmin  = ", clVmin, dec);
      Line(s, "CL_Vmax  = ", clVmax, dec);
      Line(s, "EOutCnv  = ", outConv, dec);
      Line(s, "EOutCnvCalc = ", calc, dec);
      s.append("EOutCnvErr  = ").append(pc);
      rec.SetError(ewSIM_ConvLossBalance, {}, pc);
      rec.EAdvice = s;
      WriteLogMsg(rec.EMessage + std::string(kEol) + s, "TVCalcul", "ESASystemBalance", ltDev);
    }
  }

  // 2. Before, through and after the battery.
  const double source = r.Has(viOutConv) ? outConv : eArray;
  const double batCh = r.Energy(viEBatCh), batDis = r.Energy(viEBatDis), batLss = r.Energy(viEBatLss),
               socBal = r.Energy(viESOCBal), direct = r.Energy(viEDirect), bkUp = r.Energy(viE_BkUp),
               unused = r.Energy(viEUnused), miss = r.Energy(viE_Miss), user = r.Energy(viE_User),
               load = r.Energy(viE_Load);
  // Files before 7.4.3 did not separate the charge from the PV.
  const double batCPV = aCtx.Version.IsOlderThan(7, 4, 3) ? batCh : r.Energy(viEBatCPV);
  // Back-up energy that went straight to the load: 50 produced, with 200 charged of which 170 came
  // from the PV, leaves 50 - 30 = 20. For the older files batCPV equals batCh, so the whole
  // back-up output counts as direct.
  const double genDirect = bkUp > 0.1 ? bkUp - (batCh - batCPV) : 0.0;
  // With a source of 500, the figures above and 330 direct, 500 + 50 - 200 - 330 - 20 = 0. The
  // battery then closes with 200 - 20 losses - 5 stored - 175 discharged, and the load side with
  // 175 + 330 + 20 - 525.
  const double bb = source + bkUp - batCh - direct - genDirect;
  const double bt = batCh - batLss - socBal - batDis;
  const double ba = batDis + direct + genDirect + miss - load;
  // Charge, discharge and direct energy cancel in this sum, leaving source + bkUp - batLss -
  // socBal + miss - load. Only the total decides whether there is an error; opposite errors in two
  // parts can offset each other.
  const double total = bb + bt + ba;
  const double ref = std::max(source, 0.1);
  if (std::fabs(total / ref) > t) rec.SetError(ewSIM_StandAloneBalance, {}, PercentStr(std::fabs(total) * 100.0 / ref, 0, 2));
  // Also entered after a converter finding; EAdvice is then replaced by this text, and the
  // converter details remain in the log. Each part is printed only if it exceeds the tolerance
  // itself, so three parts of 0.4 % make a total of 1.2 % with no section.
  if (rec.HasErrorOrWarning()) {
    std::string advice;
    auto head = [&](double part, std::string_view what) {
      advice.append("Balance  = ").append(ReStr(part, 7, static_cast<uint8_t>(dec)));
      advice.append("  (").append(PercentStr(part * 100.0 / ref, 0, 2)).append(") : ").append(what).append(kEol);
    };
    auto line = [&](std::string_view label, double x) {
      advice.append(label).append(ReStr(x, 7, static_cast<uint8_t>(dec))).append(kEol);
    };
    if (std::fabs(bb / ref) > t) {
      head(bb, "before battery: ");
      line("lPOutCnv = ", source);
      line("lE_BkUp  = ", bkUp);
      line("lEBatCh  = ", batCh);
      line("lEDirect = ", direct);
      line("lEUnused = ", unused);
    }
    if (std::fabs(ba / ref) > t) {
      head(ba, "after battery: ");
      line("lEBatDis = ", batDis);
      line("lEDirect = ", direct);
      line("lE_Miss  = ", miss);
      line("lE_User  = ", user);
      line("lE_Load  = ", load);
    }
    if (std::fabs(bt / ref) > t) {
      head(bt, "battery losses and SOC: ");
      line("lEBatCh  = ", batCh);
      line("lEBatLss = ", batLss);
      line("lESOCBal = ", socBal);
      line("lEBatDis = ", batDis);
    }
    rec.EAdvice = advice;
    WriteLogMsg(rec.EMessage + std::string(kEol) + advice, "TVCalcul", "ESASystemBalance", ltDev);
  }
  return rec;
}

// Returns the first record more severe than esWellDef; milder ones are dropped. An early error
// tends to disturb the later totals, so the order of the table matters. The last two entries
// exclude each other through SystemType, and new entries need the same signature.
tErrorRec VerifSimulBalances(TVarSimulList& aList, const TResultCheckContext& aCtx) {
  using TCheck = tErrorRec (*)(TVarSimulList&, const TResultCheckContext&, int);
  static constexpr TCheck kChecks[] = {GlobEffBalance, EArrNomBalance, EArrMPPBalance, EGridSystemBalance,
                                       ESASystemBalance};
  for (TCheck check : kChecks) {
    tErrorRec rec = check(aList, aCtx, 0);
    if (rec.GetSeverity() > esWellDef) return rec;
  }
  return {};
}

}  // namespace tarvik
