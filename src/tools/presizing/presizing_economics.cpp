#include "tools/presizing/presizing_economics.h"

#include <cmath>

#include "base/environment/params.h"
#include "tools/presizing/dimens_grid.h"
#include "tools/presizing/dimens_isole.h"
#include "tools/presizing/dimens_pump.h"

namespace tarvik {

namespace {
// Calcul bit of the grid model: the module price is the user's.
constexpr uint32_t kEcoUserPriceBit = 1u << 14;

double EcoModulePrice(const TDimensIsole& m, double aPNomPV) {
  if (aPNomPV < 1000) return m.PrixMod1;
  if (aPNomPV < 10000) return m.PrixMod10;
  if (aPNomPV < 100000) return m.PrixMod100;
  return m.PrixMod1000;
}

double EcoCostPerKWh(double aYearlyCost, double aEnergyMJ) {
  return std::fabs(aEnergyMJ) < 1e-9 ? 0.0 : aYearlyCost / (aEnergyMJ / 3.6);
}
}  // namespace

// Not the shared AnnuityFactor: its years are a 16-bit count, which would wrap the durations above 32767 years a
// stored loan may hold, and it has no answer for a rate of -100 % or below.
bool PresizingAnnuityFactor(double aRatePct, double aYears, double& bFactor) {
  const double years = std::round(aYears);
  if (!std::isfinite(years) || years < 0 || years > 65535) return false;
  const double n = std::max(years, 1.0);
  const double r = aRatePct / 100;
  // A rate of -100 % or below has no annuity: taken as no interest.
  if (aRatePct <= 1e-9 || !(r > -1)) {
    bFactor = 1 / n;
    return true;
  }
  bFactor = r / (1 - std::pow(1 + r, -n));
  return true;
}

void DeriveGridPrices(TDimensGrid& g, bool aUserPrice) {
  if (aUserPrice) g.Calcul |= kEcoUserPriceBit;
  if (g.Calcul & kEcoUserPriceBit) return;
  const double p = g.ArrayPNom;
  g.PrixSpecMod = p < 1 ? g.PrixMod1 : p < 10 ? g.PrixMod10 : p < 100 ? g.PrixMod100 : g.PrixMod1000;
  if (g.TypeModule == 2) g.PrixSpecMod *= g.PrixCustom;
  g.PrixInverter = p * (p < 5 ? g.PrixSpecInv[1] : p < 20 ? g.PrixSpecInv[2] : g.PrixSpecInv[3]);
}

TPresizingCosts CalculEconomiqueGrid(TDimensGrid& g, double f) {
  TPresizingCosts c;
  const double p = g.ArrayPNom;
  c.ScaledPNom = 5 * std::pow(p / 5, g.ScalingExp);
  // The choices are checked where the supports need them (step 3), the loan where the annuities do (step 7).
  c.PosErr = 2;
  if (g.Mounting < 1 || g.Mounting > 3 || g.Technology < 1 || g.Technology > 3) {
    c.Error = "the mounting and the technology must lie in 1..3 (mounting " + std::to_string(g.Mounting) +
              ", technology " + std::to_string(g.Technology) + ")";
    return c;
  }
  double factor = 0;
  if (!PresizingAnnuityFactor(g.TauxInteret, g.Duration, factor)) {
    c.PosErr = 6;
    c.Error = "the loan duration must lie in 0..65535 years";
    return c;
  }
  c.Module = g.PrixSpecMod * p * 1000 * f;
  // A less efficient technology needs more supported area per Wp.
  const double eff = g.EfficModule[g.Technology];
  c.Supports = eff > 0 ? g.PrixSpecSupp[g.Mounting] * p * (g.EfficModule[1] / eff) * 1000 * f : 0.0;
  c.Inverter = g.PrixInverter * f;
  c.Transport = g.PrixSpecTransp * c.ScaledPNom * f;
  c.Investment = c.Module + c.Supports + c.Inverter + c.Transport;
  c.Annuities = c.Investment * factor;
  c.Maintenance = g.PrixSpecMaint * c.ScaledPNom * f;
  c.YearlyCost = c.Annuities + c.Maintenance;
  c.EnergyCost = EcoCostPerKWh(c.YearlyCost, g.EOutOndul[13]);
  g.Investment = c.Investment;
  g.EnergyCost = c.EnergyCost;
  c.PosErr = 10;
  return c;
}

TPresizingCosts CalculEconomiqueIsole(TDimensIsole& m, double aPNomPV, double f) {
  TPresizingCosts c;
  double factor = 0;
  if (!PresizingAnnuityFactor(m.TauxInteret, m.Amortiss, factor)) {
    c.Error = "the loan duration must lie in 0..65535 years";
    return c;
  }
  const double p = std::max(aPNomPV, 0.0);
  c.ScaledPNom = 500 * std::pow(p / 500, m.ScalingExp);
  c.Module = EcoModulePrice(m, p) * p * f;
  c.Battery = m.PrixSpecBatt * m.UBatterie * m.CBatteries / 1000 * f;
  c.Controller = m.PrixRegul * c.ScaledPNom * f;
  c.Transport = m.PrixMontage * c.ScaledPNom / 1000 * f;
  c.Investment = c.Module + c.Battery + c.Controller + c.Transport;
  c.Annuities = c.Investment * factor;
  // A quarter of the battery each year.
  c.Maintenance = c.Battery / 4;
  c.YearlyCost = c.Annuities + c.Maintenance;
  c.EnergyCost = EcoCostPerKWh(c.YearlyCost, m.EDemande[13] - m.ELossLoad[13]);
  m.Investment = c.Investment;
  m.EnergyCost = c.EnergyCost;
  return c;
}

TPresizingCosts CalculEconomiquePump(TDimensPump& m, double f) {
  TPresizingCosts c;
  double factor = 0;
  if (!PresizingAnnuityFactor(m.TauxInteret, m.Amortiss, factor)) {
    c.Error = "the loan duration must lie in 0..65535 years";
    return c;
  }
  const double p = std::max(m.fPNomPV, 0.0);
  c.ScaledPNom = 500 * std::pow(p / 500, m.ScalingExp);
  // The module cost follows the scaled power here.
  c.Module = EcoModulePrice(m, p) * c.ScaledPNom * f;
  c.Pump = (m.PumpLayout == plSurface ? m.PrixPumpSurf : m.PrixPumpWell) * m.PNomPompe(p) * f;
  const bool plainController = m.RegulType == rpDirectCpl || m.RegulType == rpBooster || m.RegulType == rpCascade ||
                               m.RegulType == rpReconfig || m.RegulType == rpBatteryBuff;
  c.Controller = (plainController ? m.PrixRegulPmp : m.PrixRegulConvPmp) * p * f;
  c.Transport = m.PrixMontage * p / 1000 * f;
  c.Investment = c.Module + c.Pump + c.Controller + c.Transport;
  c.Annuities = c.Investment * factor;
  // A provision for replacing the pump over its lifetime.
  const double life = GlobalParams().GetVal(pi_PumpLifeTime, 5);
  c.Maintenance = life > 0 ? c.Pump / life : c.Pump;
  c.YearlyCost = c.Annuities + c.Maintenance;
  c.EnergyCost = EcoCostPerKWh(c.YearlyCost, m.EDemande[13] - m.ELossLoad[13]);
  const double w = m.WDemande[13] - m.WLossLoad[13];
  c.WaterCost = std::fabs(w) < 1e-9 ? 0.0 : c.YearlyCost / w;
  m.Investment = c.Investment;
  m.EnergyCost = c.EnergyCost;
  m.WaterCost = c.WaterCost;
  return c;
}

}  // namespace tarvik
