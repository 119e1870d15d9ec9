// Presentation of a module rather than computation: the multi-line description written to the log and shown in
// the diagnostics of the module dialog, and the labels of the parameters the characteristic plots can vary.
#include <algorithm>
#include <cmath>
#include <string>

#include "base/objects/sort_object.h"
#include "components/pv_module/oper_points.h"
#include "components/pv_module/pv_module.h"
#include "util/core/texts.h"
#include "util/tags/enum_codes.h"
#include "util/text/number_format.h"
#include "util/text/units.h"

namespace tarvik {

namespace {

constexpr const char* kEol = "\r\n";

// The casts keep only the low eight bits, so width and decimals must lie between 0 and 255; every
// caller here passes small literals.
std::string R(double v, int width, int decimals) {
  return ReStr(v, static_cast<uint8_t>(width), static_cast<uint8_t>(decimals));
}

}  // namespace

// Each tested bit of Opt appends its own block to one string, in ascending bit order, so Opt = 3
// gives the name line followed by the nominal power line; bit 3 selects nothing. The method is not
// const: bits 6, 7 and 8 call PMaxPV, which leaves the module's maximum-power results at the last
// condition evaluated, and nothing here restores them.
std::string TPVModule::DisplayStr(int32_t Opt) {
  // The shift works on an unsigned copy, so a negative Opt is tested bit by bit like any other
  // pattern.
  const auto bit = [Opt](int n) { return ((static_cast<uint32_t>(Opt) >> n) & 1u) != 0; };
  std::string s;

  // A module without a Commercial block still gets its line, with an empty name.
  if (bit(0)) s += "PV Module : " + (Commercial ? Commercial->Model : std::string()) + kEol;
  if (bit(1)) {
    s += "PNom = " + R(PNom, 6, 0) + " Wp, " + "Technol = " + std::string(ModTechnolLabel(Technol)) +
         "  NCelS = " + IntStr(NCelS) + ",  NCelP = " + IntStr(NCelP) + kEol;
  }
  if (bit(2)) {
    s += "GRef = " + R(GRef, 6, 0) + " W/m²,    TRef = " + R(TRef, 5, 1) + " °" + kEol;
    // The ratios to Voc, Isc and PNom print 0 when their divisor is zero. With Vmp = 30 and Voc =
    // 37.5 the ratio reads 80.00 %.
    s += "Voc  = " + R(Voc, 6, 2) + " V,       Vmp  = " + R(Vmp, 5, 2) + " V" + ",     Vmp/Voc = " +
         R(std::fabs(Voc) > 1e-9 ? 100.0 * Vmp / Voc : 0.0, 0, 2) + " %" + kEol;
    s += "Isc  = " + R(ISC, 6, 3) + " A,       Imp  = " + R(Imp, 5, 3) + " A" + ",     Imp/Isc = " +
         R(std::fabs(ISC) > 1e-9 ? 100.0 * Imp / ISC : 0.0, 0, 2) + " %" + kEol;
    // The percentage is the deviation of Vmp * Imp from PNom, not their quotient: 303 W against
    // 300 Wp prints 1.000 %.
    s += "Pmp  = " + R(Vmp * Imp, 6, 3) + " W" + ",   Pmp/PNom = " +
         R(std::fabs(PNom) > 1e-9 ? (Vmp * Imp / PNom - 1.0) * 100.0 : 0.0, 5, 3) + " %" + ",   muPMaxReq = " +
         R(muPMaxReq, 6, 3) + " %" + kEol;
    // Vbi gives a value per cell, hence the product with NCelS for the whole series string; its
    // temperature argument has no effect on the result.
    if (UsesRecombD2MuTau())
      s += "D2MuTau   = " + R(D2MuTau, 6, 3) + " /V, Vbi(T>0°C)=" + R(Vbi(0.0) * NCelS, 0, 3) + kEol;
  }
  if (bit(4)) {
    if (IsValidModel()) {
      s += std::string("Model: ") + "IsValidModel = " + BoolStr(IsValidModel()) + ", Calcul = " + HexStrLW(Calcul, 8) +
           kEol;
      s += "RShunt = " + R(Rshunt, 0, 0) + " (" + (UsesRshuntDefault() ? "default" : "not default") + ")" +
           ", RShunt_0 = " + R(RShunt_0, 0, 0) + kEol;
      std::string rsKind = "not default";
      if (UsesRSerieDefault()) rsKind = UsesRecombD2MuTau() ? "default acc. to Gamma" : "default";
      // The floor of 0.001 ohm keeps the division defined when RSMax is zero: Rserie = 0.0005 then
      // prints 0.500. Bit 5 shows the same ratio differently, as 0 when RSMax is zero.
      s += "RSerie = " + R(Rserie, 0, 3) + " (" + rsKind + ")" + ", RSMax = " + R(RSMax, 0, 3) +
           ", RSerie/RSMax = " + R(Rserie / std::max(RSMax, 0.001), 0, 3) + kEol;
      s += "RelEffic 800, 600, 400, 200 = ";
      // These efficiencies are taken at TRef, whereas bits 5 and 8 use 25 °C, so the figures agree
      // only for a module whose TRef is 25.
      for (double g : {800.0, 600.0, 400.0, 200.0}) s += R(RelEffic1000(g, TRef), 6, 2);
      s += std::string(" %") + kEol;
    } else {
      s += std::string("Model not calculated") + kEol;
      // The check runs only when no model is valid, so that its message can accompany the line
      // above.
      const tErrorRec check = VerifPVModule({}, ecNone);
      if (check.HasWarning())
        s += "VerifPVModule: Warning = " + check.EMessage + kEol;
      else if (check.HasFatalError())
        s += "VerifPVModule: Error = " + check.EMessage + kEol;
      else
        s += "VerifPVModule: No registered error";
    }
  }
  if (bit(5)) {
    s += "RSerie = " + R(Rserie, 5, 3) + " ohm,   " + "RSMax = " + R(RSMax, 5, 3) + " ohm,  " + "RS/RSMax = " +
         R(std::fabs(RSMax) > 1e-12 ? Rserie / RSMax : 0.0, 6, 3) + ", " + "UsesDefault =" +
         BoolStr(UsesRSerieDefault()) + kEol;
    s += "Rshunt = " + R(Rshunt, 5, 1) + " ohm,   " + "RSh_0 = " + R(RShunt_0, 5, 0) + " ohm,   " + "RShExp  =  " +
         R(RShuntExp, 5, 1) + ", " + "UsesDefault =" + BoolStr(UsesRshuntDefault()) + ", " +
         BoolStr(UsesRsh0Default()) + kEol;
    s += "IsValidModel = " + BoolStr(IsValidModel()) + ",     " + "Rel. Effic at 200 W/m2  = " +
         R(RelEffic1000(200.0, 25.0), 0, 3) + " %" + kEol;
    s += "Gamma  = " + R(Gamma, 0, 3) + ",     muGamma = " + R(muGamma, 0, 4) + kEol;
    s += "IPhRef = " + R(IPhRef, 0, 3) + " A,    I0Ref = " + R(I0Ref, 0, 3) + " nA" + kEol;
    // The calculated coefficient needs a valid model and prints 0 without one. It is evaluated at
    // 1000 W/m² and 25 °C, whatever the module's GRef and TRef.
    s += "muVCo Model = " + R(muVocMod, 0, 2) + ", " + "muVCo calculé(TRef) = " +
         R(IsValidModel() ? GetmuVoc_mV(1000.0, 25.0) : 0.0, 0, 2) + " mV/k" + kEol;
    s += "muPMax(0°C) = " + R(CalculmuPMax(GRef, -0.5, 0.5), 0, 2) + ",   " + "muPMax(STC) = " +
         R(CalculmuPMax(GRef, 25.0, 26.0), 0, 2) + "%/k" + kEol;
    if (UsesRecombD2MuTau()) s += "D2MuTauMax =  " + R(D2MuTauMax, 0, 3) + "/V" + kEol;
  }
  if (bit(6) && IsValidModel()) {
    // Called for its side effect: it fills PMax, VMax and IMax, which the next statement prints,
    // so it has to come first.
    PMaxPV(1000.0, 25.0, 1.0, 1e-5);
    s += "Model at STC: Pmax = " + R(PMax, 0, 2) + " Wp, " + "VMax = " + R(VMax, 0, 2) + " V, " + "IMax = " +
         R(IMax, 0, 3) + " A" + kEol;
  }
  if (bit(7) && IsValidModel()) {
    // Diff is positive when the model gives less than the nominal power: PNom = 300 and p = 294
    // print 2.0 %.
    const double p = PMaxPV(1000.0, 25.0, 1.0, 1e-5);
    s += "PV module: PNom = " + R(PNom, 0, 0) + " " + TUnits::UName(uiWp) + ", " + "PSTC_degraded = " + R(p, 0, 1) +
         " " + TUnits::UName(uiW) + ", " + "Diff = " +
         PercentStr(std::fabs(PNom) > 1e-9 ? (PNom - p) * 100.0 / PNom : 0.0, 0, 1);
  }
  if (bit(8)) {
    s += "Rserie = " + R(Rserie, 0, 3) + ", Rshunt = " + R(Rshunt, 0, 0) + ", Rshunt_0 = " + R(RShunt_0, 0, 0) +
         " ohm" + kEol;
    // A module that answers through its Sandia model has these figures even without a one-diode fit.
    s += "PNom (STC) = " + R(PMaxPV(1000.0, 25.0, 1.0, 1e-5), 0, 3) + ", Effic STC = " +
         R(EfficPVB(1000.0, 25.0, 1.0, 1e-5), 0, 3) + kEol;
    // Labels and irradiances are paired by index, so both arrays must keep the same order and the
    // length the loop runs over.
    static constexpr const char* kLabels[5] = {"Rel effic model 1000 = ", "Rel effic model  800 = ",
                                               "Rel effic model  600 = ", "Rel effic model  400 = ",
                                               "Rel effic model  200 = "};
    static constexpr double kG[5] = {1000.0, 800.0, 600.0, 400.0, 200.0};
    for (int k = 0; k < 5; ++k) s += kLabels[k] + R(RelEffic1000(kG[k], 25.0), 0, 2) + kEol;
  }
  if (bit(9)) {
    // Without a Commercial block both dimensions count as zero, and so does the area.
    const double w = Commercial ? Commercial->Largeur : 0.0;
    const double h = Commercial ? Commercial->Hauteur : 0.0;
    s += "SubModLayout = " + SubModLayoutStr(SubModLayout) + kEol;
    s += "Width    = " + R(w, 0, 3) + ", Length   = " + R(h, 0, 3) + ", Area = " + R(w * h, 0, 3) + kEol;
    s += "LargEff  = " + R(LargEff(), 0, 3) + ", LongEff  = " + R(LongEff(), 0, 3) + kEol;
    // An unspecified cell size is left blank like every undefined value here: scaled to mm first, the undefined
    // mark would read as a cell of -9999000 mm.
    s += "CellAreaSpec = " + R(CellAreaSpec, 0, 1) + " cm2" + ", CellWidthSpec = " +
         R(IsPVUndef(CellWidthSpec) ? CellWidthSpec : CellWidthSpec * 1000.0, 0, 0) + " mm" + ", CellHeightSpec = " +
         R(IsPVUndef(CellHeightSpec) ? CellHeightSpec : CellHeightSpec * 1000.0, 0, 0) + " mm" + kEol;
  }
  if (bit(10) && OperPoints && OperPoints->Count() > 0) {
    // Diagnostics only: each evaluation logs its own line. The operating points' working copy is tried with
    // ten series resistances below RSMax (and keeps the last one), then the module's own fit with the same ten
    // (which leaves the module's model as it was).
    const double r0 = std::floor(RSMax * 100.0) / 100.0;
    // The start value r0 is RSMax cut down to a hundredth of an ohm: 0.4567 gives 0.45, and the
    // trials then run from 0.445 down to 0.400. The working copy may be absent, in which case only
    // the module's own trials run.
    if (TPVModule* wrk = OperPoints->PVModuleWrk.get()) {
      for (int k = 1; k <= 10; ++k) {
        wrk->Rserie = r0 - 0.005 * k;
        (void)OperPoints->RelEfficErrorAver();
      }
    }
    for (int k = 1; k <= 10; ++k) (void)RelEfficErrorAver(r0 - 0.005 * k, false);
  }
  // This comes last so that it covers every block, names and messages included: "GRef = 1000, "
  // becomes "GRef ; 1000; ".
  if (bit(11)) std::replace_if(s.begin(), s.end(), [](char c) { return c == '=' || c == ','; }, ';');
  return s;
}

// aNoParam counts from 1 and follows the ParamType codes of the plot settings, so 3 returns the
// series resistance label, with its mOhm unit if asked. Numbers outside 1 to 4 return an empty
// string.
std::string TPVModule::PlotParamStr(int aNoParam, bool aDiplayUnit) {
  static constexpr const char* kKeys[4] = {"IncidentIrrad", "Temperature", "SerieRes", "ShuntRes"};
  static constexpr tUnitIdent kUnits[4] = {uiW_m2, uiDegC, uimOhm, uiOhm};
  if (aNoParam < 1 || aNoParam > 4) return {};
  std::string s = T(kKeys[aNoParam - 1], toCapital);
  if (aDiplayUnit) s += " " + TUnits::UName(kUnits[aNoParam - 1], true);
  return s;
}

std::string TPVModule::PlotParamUnit(int aNoParam) const {
  // This repeats the unit table of PlotParamStr; a change to the order or units must be made in
  // both, or label and unit would disagree.
  static constexpr tUnitIdent kUnits[4] = {uiW_m2, uiDegC, uimOhm, uiOhm};
  if (aNoParam < 1 || aNoParam > 4) return {};
  return TUnits::UName(kUnits[aNoParam - 1]);
}

}  // namespace tarvik
