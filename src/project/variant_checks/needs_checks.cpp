// Checks of the user's needs against the system kind (with the well's static level against the pump of a pumping
// system), and of the grid storage: strategy, battery pack, charger and battery inverter, the charging and
// discharging powers against the battery's limits, and in the storage dialog the powers against the array, the
// grid limit and the loads.
#include <cmath>
#include <cstdio>

#include "base/environment/params.h"
#include "components/converters/converter.h"
#include "components/storage/battery.h"
#include "project/needs/user_needs.h"
#include "project/needs/water_use.h"
#include "project/system/grid_storage.h"
#include "project/system/system.h"
#include "project/system/unavailability.h"
#include "project/variant_checks/variant_checks.h"
#include "util/core/error_messages.h"
#include "util/core/log.h"
#include "util/core/texts.h"
#include "util/tags/enum_labels.h"
#include "util/text/dates.h"
#include "util/text/number_format.h"
#include "util/text/units.h"

namespace tarvik {

namespace {

constexpr double kBarPerMetreOfWater = 0.0981;
constexpr double kUndefinedDepth = -9999;

std::string Fixed(double v, int decimals) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
  return buf;
}

// Decimals of a kW or kWh display: 2 below 20, 1 below 200, 0 above.
int DisplayDecimals(double v) { return std::fabs(v) < 20 ? 2 : (std::fabs(v) < 200 ? 1 : 0); }

// A power (kW) or an energy (kWh) in its display unit: the next unit up (MW; MWh, then GWh) from 2000 on, with the
// decimals of the figure shown.
std::string DisplayFigure(double v, bool aEnergy) {
  const std::string names[] = {aEnergy ? UName_kWh() : UName_kW(),
                               aEnergy ? UName_MWh() : TUnits::UName(uiMW), UName_GWh()};
  const int top = aEnergy ? 2 : 1;
  int k = 0;
  while (std::fabs(v) >= 2000 && k < top) {
    v /= 1000;
    ++k;
  }
  return Fixed(v, DisplayDecimals(v)) + " " + names[k];
}

std::string KW(double v, int decimals) { return Fixed(v, decimals) + " " + UName_kW(); }
std::string KWCompact(double v, int decimals) { return ReStrCompact(v, static_cast<uint8_t>(decimals)) + " " + UName_kW(); }

// Altitude (m, negative below the ground) of a water level given as a static head (bar).
double LevelOfHead(double aHead) { return -aHead / kBarPerMetreOfWater; }

// The static level of the water against the depth of the pump's inlet (code 1122).
void CheckStaticLevel(const TWaterUse& w, double aPumpDepth, tErrorRec& r) {
  const std::string depth = Fixed(aPumpDepth, 1) + " " + UName_m();
  const double top = aPumpDepth + 0.5;
  auto finding = [&](const std::string& aPeriod, double aLevel) {
    r.SetError(efUSN_StaticLevelLTPump, {}, aPeriod, Fixed(aLevel, 1) + " " + UName_m(), depth);
  };
  switch (w.HeadModul) {
    case umYearly: {
      const double l = LevelOfHead(w.HeadAn);
      if (top >= l) finding("", l);
      break;
    }
    case umSeasonal: {
      double lowest = 0;
      int season = 0;
      for (int i = 1; i <= 4; ++i) {
        const double l = LevelOfHead(w.HeadSais[static_cast<size_t>(i - 1)]);
        if (l < lowest) {
          lowest = l;
          season = i;
        }
      }
      const std::string name = SeasonName(season);
      if (top > lowest && !name.empty()) finding(T("InXX", {name}), lowest);
      break;
    }
    case umMonthly: {
      double lowest = 0;
      int month = 0;
      for (int i = 1; i <= 12; ++i) {
        const double l = LevelOfHead(w.HeadMois[static_cast<size_t>(i - 1)]);
        if (l < lowest) {
          lowest = l;
          month = i;
        }
      }
      // Month 0 names the year: unlike the seasons, levels all above the ground are still compared.
      std::string name = month == 0 ? T("Year_Fem", toCapital) : MonthName(month, 0, true);
      if (name.size() < 9) name.append(9 - name.size(), ' ');
      if (top > lowest) finding(T("InXX", {name}), lowest);
      break;
    }
    default: break;
  }
}

// The pack's nominal energy (kWh) over the depth of discharge of the storage the check is given (that may be the
// one a dialog edits, while the system's DODEff reads the variant's storage through its links), from the battery
// element itself: the pack voltage is the one the voltage and current limits below judge the pack by.
double EnergyOfStorage(const TSysteme* sys, const TGridStorage& aStorage) {
  const auto* batt = sys != nullptr ? dynamic_cast<const TBattery*>(sys->Batterie.get()) : nullptr;
  if (batt == nullptr) return 0.0;
  const double v = batt->VNomCell * batt->MultVoltage(false) * sys->NBattSerie;
  const double c = batt->CapNomC10 * batt->MultCurrent(false) * sys->NBattParall;
  return (1.0 - aStorage.SOCDischDecl) * v * c / 1000.0;
}

}  // namespace

tErrorRec TVariantChecks::VerifUserNeeds(tErrOptions aOptions, TErrorCode) {
  tErrorRec r;
  TUserNeeds* needs = fSource.Needs();
  const tSystemType st = fSource.SystemType();
  if (needs == nullptr) {
    if (st == stBattery || st == stPumping)
      r.SetError(ebUSN_UserNeedsNotDefined, aOptions, T(st == stBattery ? "StandAloneSystem" : "PumpingSystem"));
    return r;
  }
  auto clear = [&r] { return r.HasNoErrorOrWarning(); };
  switch (st) {
    case stGrid:
      if (needs->IsValidUserneeds()) {
        const double perDay = needs->NeedsYear() / 1314.0;
        r.SetError(eiUSN_SelfConsDefined, {},
                   DisplayFigure(perDay, true) + "/" + T("Day"));
        r.SetSignificant();
      } else {
        r.SetError(eiUSN_SelfConsNotDefined);
        r.SetNotSignificant();
      }
      break;
    case stBattery:
      r.SetSignificant();
      if (!needs->IsValidUserneeds()) {
        r.SetError(efUSN_InvalidUserNeeds, aOptions | tErrOptions(eoAddComm));
        r.SetNotSignificant();
      }
      break;
    case stPumping: {
      r.SetSignificant();
      TSysteme* sys = fSource.System();
      if (sys != nullptr) {
        const tErrorRec hydro = sys->VerifHydroCircuit({}, ecNone);
        if (hydro.GetSeverity() > esSerious) {
          r.ErrCode = hydro.ErrCode;
          r.EMessage = hydro.EMessage;
          r.EContext = T("ErrorUserNeedsHydroCircuit");
        }
      }
      const TWaterUse* w = needs->WaterUse.get();
      if (clear() && (w == nullptr || (needs->LoadType != ltWaterNeeds && needs->LoadType != ltWaterHead) ||
                      w->FlowValAn() < 0.1 || w->HeadMoyAn() < 0.01))
        r.SetError(efUSN_InvalidWaterNeeds, aOptions | tErrOptions(eoAddComm));
      if (clear() && sys != nullptr && sys->PmpSystLayout == plWell && w != nullptr &&
          std::fabs(sys->PumpDepth - kUndefinedDepth) > 1e-6)
        CheckStaticLevel(*w, sys->PumpDepth, r);
      break;
    }
    default: break;
  }
  needs->UpdateEState(r);
  if (r.HasNoErrorOrWarning() && (r.EState & kStateNotSignificant) == 0) r.SetLEDOn();
  return r;
}

tErrorRec TVariantChecks::VerifGridStorage(tErrOptions aOptions, TErrorCode) {
  tErrorRec r;
  TGridStorage* gs = fSource.Storage();
  const bool dialog = aOptions.Contains(eoDialog);
  if (gs == nullptr || gs->Strategy == gsNoStorage) {
    if (dialog) {
      r.SetError(ebGST_StrategyNotDefined);
    } else {
      r.SetError(eiGST_StrategyNotDefined);
      r.SetNotSignificant();
    }
  } else {
    auto clear = [&r] { return r.HasNoErrorOrWarning(); };
    const TParams& p = GlobalParams();
    const tGridStorageStrategy s = gs->Strategy;
    const TUserNeeds* needs = fSource.Needs();
    const bool validNeeds = needs != nullptr && needs->IsValidUserneeds();
    const std::string label = GridStorageStrategyText(s) + "\" ";
    const bool selfCons = s == gsSelfConsumption, peak = s == gsPeakShaving, weak = s == gsWeakGrid;
    TSysteme* sys = fSource.System();
    auto* batt = sys != nullptr ? dynamic_cast<TBattery*>(sys->Batterie.get()) : nullptr;
    const int nSer = sys != nullptr ? sys->NBattSerie : 0, nPar = sys != nullptr ? sys->NBattParall : 0;
    const int nBatt = nSer * nPar;

    if (!selfCons && !peak && !weak) r.SetError(efGST_NotYetImplemented, {}, "The \"" + label);
    if (clear() && (selfCons || weak) && !validNeeds) r.SetError(efGST_SelfConsNotDef, {}, "\"" + label);
    if (clear() && peak && validNeeds) r.SetError(efGST_StrategyWOSelfCons, {}, "\"" + label);
    if (clear() && peak && sys != nullptr && sys->PLimGrid < 1) {
      const double pc = fSource.ArrayPMaxAC_ClearSky();
      r.SetError(efGST_PLimGridNotDef, {}, DisplayFigure(pc, false) + "ac");
    }
    // The battery pack.
    if (clear() && (batt == nullptr || sys == nullptr || sys->NomFBattery.empty()))
      r.SetError(ebSYB_BatteryNotDefined, aOptions);
    if (clear() && batt != nullptr && !batt->IsUniversal() && (nSer < 1 || nPar < 1) &&
        p.GetVal(pi_MinBattLoadFraction, 0.05) * gs->BatteryDefaults(1, 0).R > batt->StoredEnergy(0.8, 20))
      r.SetError(efSYB_BattPackNotDefined, aOptions);
    if (clear() && batt != nullptr) {
      const tErrorRec b = batt->VerifBattery({}, ecNone);
      if (b.GetSeverity() > esSerious) {
        r.SetError(efSYB_BatteryError);
        WriteLogMsg("lErrorBatt  = " + b.EMessage + "\r\nNBattSerie  = " + std::to_string(nSer) +
                        "\r\nNBattParall = " + std::to_string(nPar) + "\r\n" + batt->DisplayStr(3, 1, 0, 20),
                    "TVCalcul", "VerifGridStorage", ltDev);
      }
    }
    if (clear() && batt != nullptr && batt->IsUniversal() && sys->BattVoltage_Syst < 1.0)
      r.SetError(efSYB_UnivBattVoltage);
    if (clear() && batt != nullptr && batt->IsUniversal() && sys->BattCapacity_Syst < 1.0)
      r.SetError(efSYB_UnivBattCapacity);
    // Pack voltage and current limits, from the battery element itself: the pack is judged by the voltage of its
    // elements in series, which the charging and discharging limits are worked out from (the system's VNomBatt goes
    // through the system's battery model, whose voltage a universal or adapted battery sets on its own).
    const double vPack = batt != nullptr ? batt->VNomCell * batt->MultVoltage(false) * nSer : 0.0;
    if (clear() && batt != nullptr && vPack > p.GetVal(pi_BattMaxVoltage, 2000)) r.SetError(efGST_BatteryVoltage, aOptions);
    if (clear() && weak) {
      const TUnavailability* u = gs->Unavail();
      if (u == nullptr || !u->IsValidHourlyVal()) r.SetError(efGST_GridUnavailNotDef, aOptions);
    }
    // The converters: their power first, then their own checks.
    auto converter = [&](const TConverter* aConv, TErrorCode aCode, const char* aTitle) {
      if (!clear()) return;
      if (aConv == nullptr || aConv->PNomConv < 0.1) {
        r.SetError(aCode, aOptions);
        return;
      }
      // A storage's charger and inverter are defined by their power and efficiencies; their DC voltages are not
      // part of the storage's definition, so their absence would block every storage.
      const tErrorRec c = aConv->VerifConverter(eoFatal, ecNone);
      const bool voltage = c.ErrCode >= efCNV_VoltageNotDef && c.ErrCode <= efCNV_VOutInvNotDef;
      if (c.HasErrorOrWarning() && !voltage) {
        r = c;
        r.EMessage = T(aTitle) + ": " + r.EMessage;
      }
    };
    converter(gs->BattCharger.get(), efGST_PMaxChNotDef, "ChargerDefinition");
    converter(gs->BattInverter.get(), efGST_PMaxDischNotDef, "InverterDefinition");
    const bool lithium = batt != nullptr && IsLithium(batt->BattTechnol);
    const bool leadAcid = batt != nullptr && IsLeadAcid(batt->BattTechnol);
    const double pCh = gs->PMaxCharge, pDis = gs->PMaxDisch;
    const std::string advice = GetErrorMessage(eiGST_ConsiderIncrBatt);
    // Pack power (kW) at a C-rate, and the C-rate of a pack power, from the battery element.
    auto packPNomDisch = [&](double aRate) { return nBatt > 0 ? batt->PNomDisch(aRate) * nBatt / 1000.0 : 0.0; };
    auto packCRate = [&](double aPower) { return nBatt > 0 ? batt->CRateDisch(aPower / nBatt * 1000.0) : 0.0; };
    auto cRateText = [&](double aPower, int aDecimals) {
      const std::string x = ReStrCompact(packCRate(aPower), static_cast<uint8_t>(aDecimals));
      return "C" + x + " (" + x + " " + T("Hours") + ")";
    };
    if (clear() && lithium) {
      const double pl = batt->IMaxCharge * nPar * batt->MultCurrent(false) * vPack / 1000.0 * 1.01;
      if (pCh > pl) {
        r.SetError(efGST_PMaxChVeryHighLI, {}, KWCompact(pCh, 1), KWCompact(pl, 1));
        r.EAdvice = advice;
      }
    }
    if (clear() && leadAcid && pCh > packPNomDisch(p.GetVal(pi_ChargerRateMaxLA, 3.0))) {
      r.SetError(efGST_PMaxChVeryHighLA, {}, KW(pCh, 1), cRateText(pCh, 2));
      r.EAdvice = advice;
    }
    if (clear() && lithium) {
      const double pl = batt->IMaxDischarge * nPar * batt->MultCurrent(false) * vPack / 1000.0;
      if (pDis > pl) {
        r.SetError(efGST_PMaxDischVeryHighLI, {}, KW(pDis, 1), KWCompact(pl, 1));
        r.EAdvice = advice;
      }
    }
    if (clear() && leadAcid && pDis > packPNomDisch(p.GetVal(pi_DischargeRateMaxLA, 2.0)))
      r.SetError(efGST_PMaxDischVeryHighLA, {}, KW(pDis, 1), cRateText(pDis, 1));
    // The storage dialog compares the powers with the array, the grid limit and the loads.
    if (clear() && dialog) {
      const double pc = fSource.ArrayPMaxAC_ClearSky();
      const double pLoadAver = needs != nullptr ? needs->PLoadAver() : 0.0;
      const double pLoadMax = needs != nullptr ? needs->PLoadMax() : 0.0;
      const double pg = sys != nullptr ? sys->PLimGrid : 0.0;
      if (peak) {
        const double pi = fSource.ArrayPNomInvACEff(20, sys != nullptr ? sys->CosPhi(0) : 1.0);
        if (pg > pi)
          r.SetError(efGST_PNomEffLTPLim, {}, KW(pi, 1), KW(pg, 1));
        else if (pc > pi && pi > pg)
          r.SetError(ewGST_PNomEffLTPMaxCS, {}, KW(pi, 1), KW(pc, 1));
      }
      const double x = peak ? pc - pg : pc - pLoadAver;
      if (clear() && 0.3 * x > pCh) r.SetError(ewGST_PMaxChargeLow, {}, KW(pCh, 1), KW(x, 1));
      if (clear() && selfCons && 0.96 * pLoadAver > pDis)
        r.SetError(ewGST_SC_PMaxDischLow, {}, KW(pDis, 1), KW(pLoadAver, 1));
      if (clear() && peak && pDis > 1e-9) {
        const double hours = EnergyOfStorage(sys, *gs) / pDis;
        if (hours > 12)
          r.SetError(ewGST_PS_PMaxDischLow, {}, KW(pDis, 1), Fixed(hours, 1) + " " + T("hours"));
      }
      if (clear() && weak && 0.95 * pLoadMax > pDis)
        r.SetError(ewGST_WG_PMaxDischLow, {}, KW(pDis, 1), KW(pLoadMax, 1));
    }
    if (clear())
      r.SetError(eiGST_StoredEnergy, {}, ReStrSignif(EnergyOfStorage(sys, *gs), 0, 3, 3) + " " + UName_kWh(),
                 Fixed((1.0 - gs->SOCDischDecl) * 100.0, 0) + "%");
  }
  if (TUserNeeds* needs = fSource.Needs()) needs->UpdateEState(r);
  if (r.HasNoErrorOrWarning() && (r.EState & kStateNotSignificant) == 0) r.SetLEDOn();
  return r;
}

}  // namespace tarvik
