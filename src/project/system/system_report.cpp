/*
 * Turns the settings of a system into nested report blocks: each function adds children under the
 * block it is given and fills them with lines of label, value and unit. PrintSystem writes
 * unavailability and auxiliaries first, then branches on the kind of system, while
 * PrintPumpingSystem builds the pumping sections separately. The print options select the
 * sections, and a missing component leaves out its block or is replaced by a neutral value.
 * Printing is not purely reading: the stand-alone part writes converter data and converted
 * thresholds into the controller before it prints them.
 */
#include "project/system/system_report.h"

#include <algorithm>
#include <cmath>

#include "base/objects/commercial.h"
#include "base/objects/hydraulic_circuit.h"
#include "components/pumping/pump.h"
#include "components/storage/battery.h"
#include "components/storage/generator.h"
#include "components/storage/sa_controller.h"
#include "components/converters/converter.h"
#include "project/system/grid_storage.h"
#include "project/report_tables/value_tables.h"
#include "util/core/texts.h"
#include "util/tags/enum_labels.h"
#include "util/text/dates.h"
#include "util/text/number_format.h"
#include "util/text/units.h"

namespace tarvik {

namespace {

constexpr int kFullWidth = 99;

// The number of decimals is held at zero or more before the cast, since -1 would turn into 255 in
// an unsigned byte.
std::string R(double v, int dec) { return ReStr(v, 0, static_cast<uint8_t>(std::max(dec, 0))); }
std::string U(tUnitIdent u) { return TUnits::UName(u); }

// The global units are looked up at each call, so a change of GlobalUnits takes effect at the next
// print. The static default lives until the program ends, which keeps the returned reference valid
// when no global units exist.
const TUnits& Units() {
  static const TUnits kDefault;
  return GlobalUnits ? *GlobalUnits : kDefault;
}

// Components without commercial data are simply passed over, so callers need not test the pointer
// themselves.
void AddCommercial(TReportBlockContent& b, const TCommercial* c, const TObjPV& owner, const TPrintOptions& opt) {
  if (c != nullptr) AddCommercialContent(b, *c, owner, opt);
}

// A power in W shown in W below 2 kW, else in kW or MW with fewer decimals as it grows.
void ScaledPower(double w, double ref, std::string& value, std::string& unit) {
  // The unit is chosen from ref and not from the value itself, so that several lines sharing one
  // ref also share their unit. A power of 500 W with a ref of 5000 W prints as 0.50 kW.
  if (ref < 2000) {
    value = R(w, 0), unit = U(uiW);
  } else if (ref < 2e6) {
    // Two decimals below 20 kW, one below 200 kW and none above, which keeps about the same number
    // of significant digits; the MW branch repeats the pattern.
    value = R(w / 1000, ref < 20000 ? 2 : ref < 200000 ? 1 : 0), unit = U(uikW);
  } else {
    value = R(w / 1e6, ref < 2e7 ? 2 : ref < 2e8 ? 1 : 0), unit = U(uiMW);
  }
}

void TemperatureLine(TReportBlockContent& b, const TSysteme& s) {
  const std::string title = T("Temperature", toCapital);
  // The title goes on the first line only; the mixed case continues on a second line with an empty
  // label. A type outside 1 to 4 prints no temperature at all.
  switch (s.TypeTempBatt) {
    case 1: b.AddLine(title, T("Fixed") + " " + R(s.TempBattRef, 0), U(uiDegC)); break;
    case 2: b.AddLine(title, T("GivenMonthlyValues"), {}); break;
    case 3: b.AddLine(title, T("ExternalAmbientTemperature"), {}); break;
    case 4:
      b.AddLine(title, T("AverageBetweenFixed") + " " + R(s.TempBattRef, 0), U(uiDegC));
      b.AddLine({}, T("AndExternal"), {});
      break;
    default: break;
  }
}

void PackCharacteristics(TReportBlockContent& parent, const TSysteme& s, const std::string& name) {
  TReportBlockContent& c = parent.AddChild(T("BatteryPackCharacteristics"), name);
  c.AddLine(T("Voltage", toCapital), R(s.VNomBatt(), 0), U(uiV));
  c.AddLine(T("NominalCapacity"), R(s.CNomBatt(), 0), U(uiAh) + " (C10)");
  TemperatureLine(c, s);
}

double PackStoredEnergy(const TSysteme& s, const TBattery* battery, double socMin) {
  if (battery == nullptr) return 0.0;
  // Energy of one battery down to the lowest permitted state of charge, times the number of
  // batteries. With a minimum of 0.2 each gives its energy for a depth of 0.8, and 12 in series by
  // 2 in parallel multiply it by 24.
  return battery->StoredEnergy(1.0 - socMin, 10) * s.NBattSerie * s.NBattParall;
}

// Power of a charger or inverter in kW, shown in MW above 10000 kW.
void ConverterPower(TReportBlockContent& b, const std::string& title, double kw, tUnitIdent kwUnit, tUnitIdent mwUnit) {
  if (std::isnan(kw)) return;  // no limit set
  // The switch comes strictly above 10000, so 10000 still prints in kW while 12000 prints as 12.0
  // in MW. The caller passes both units, which lets the charger show DC power and the inverter AC
  // power.
  if (kw > 10000)
    b.AddLine(title, R(kw / 1000, 1), U(mwUnit));
  else
    b.AddLine(title, R(kw, 1), U(kwUnit));
}

// Builds one full-width block with the battery on one side and its charger and inverter on the
// other. Without grid storage data the sizing is still printed, but the charger and inverter
// blocks are left out.
void GridBattery(TSysteme& s, TReportBlockContent& parent, const TPrintOptions&) {
  TSystemVariantLinks* links = s.Links();
  const TGridStorage* gs = links != nullptr ? links->GridStorage() : nullptr;
  const auto* battery = dynamic_cast<const TBattery*>(s.Batterie.get());
  TReportBlockContent& top = parent.AddChild(T("BatteryStorage", toCapital), "SystemGridBattery");
  top.BlockWidth = kFullWidth;
  {
    TReportBlockContent& p = top.AddChild(T("Battery", toCapital), "SystemGridBattParams");
    p.BlockWidth = 2;
    p.ChildColumns = 2;
    if (battery != nullptr) AddCommercial(p, battery->Commercial.get(), *battery, {});
    TReportBlockContent& sz = p.AddChild(T("BatteryPack", toCapital), "SystemGridBattSizing");
    AddBatteryUnitLines(sz, s.NBattSerie, s.NBattParall, false);
    // Without storage data the minimum is 0, and the stored energy below then covers the full
    // depth of discharge.
    const double socMin = gs != nullptr ? gs->SOCDischDecl : 0.0;
    sz.AddLine(T("DischargingMinSOC"), R(socMin * 100, 1), U(uiPCent));
    sz.AddLine(T("StoredEnergy", toCapital), R(PackStoredEnergy(s, battery, socMin), 1), U(uikWh));
    PackCharacteristics(p, s, "SystemGridBattCharac");
  }
  TReportBlockContent& ctl = top.AddChild({}, "SystemGridBattController");
  ctl.ChildColumns = 1;
  if (gs != nullptr) {
    TReportBlockContent& ch = ctl.AddChild(T("BatteryInputCharger", toCapital), "SystemGridBattInputCharger");
    ch.AddLine(T("Model_Comp", toCapital), T("Generic", toCapital), {});
    // The limit is NaN when none is set, in which case the power line disappears while the
    // efficiency line stays.
    ConverterPower(ch, T("MaxChargingPower_Short"), gs->PMaxCharge, uikWdc, uiMWdc);
    ch.AddLine(T("Max_EuroEfficiency_Short"), R(gs->BattChrgMaxEffic, 1) + "/" + R(gs->BattChrgEuroEffic, 1),
               U(uiPCent));
    TReportBlockContent& inv = ctl.AddChild(T("BatteryToGridInverter", toCapital), "SystemGridBattOutputInverter");
    inv.AddLine(T("Model_Comp", toCapital), T("Generic", toCapital), {});
    ConverterPower(inv, T("MaxDisChargingPower_short"), gs->PMaxDisch, uikWac, uiMWac);
    inv.AddLine(T("Max_EuroEfficiency_Short"), R(gs->BattInvBMaxEffic, 1) + "/" + R(gs->BattInvBEuroEffic, 1),
                U(uiPCent));
  }
}

void GridInjectionPoint(const TSysteme& s, TReportBlockContent& parent) {
  // The block is added before anything is known about its content, so it exists even when neither
  // a power limit nor a power factor is printed.
  TReportBlockContent& b = parent.AddChild({}, "SystemGridInjectionPoint");
  const bool pfOrApp = s.UsesPowerFactor() || s.isPMaxGridAppPower();
  // The title and the two-column arrangement need both the system bit and a power factor or a
  // limit in apparent power; otherwise the children follow each other in one untitled column.
  if (s.GetBit(kSysBitPowerFactor) && pfOrApp) {
    b.Title = T("GridInjectionPoint", toCapital);
    // The monthly table has thirteen columns and takes the full width, while a single power factor
    // fits in a narrower block.
    b.BlockWidth = s.UsesMonthlyPF() ? kFullWidth : 2;
    b.ChildColumns = 2;
  } else {
    b.ChildColumns = 1;
  }
  if (s.UsesPowerLimGrid()) {
    TReportBlockContent& l = b.AddChild(T("GridPowerLimitation", toCapital), "SystemGridLimitation");
    const bool app = s.isPMaxGridAppPower();
    // This number tells EnergyPowerStr which quantity to format: 6 for apparent power, 5 for
    // active power.
    const int kind = app ? 6 : 5;
    // The same power is formatted twice, with the last two flags swapped, to obtain the figure for
    // the value column and the unit for the unit column separately.
    l.AddLine(T(app ? "ApparentPower" : "ActivePower", toCapital), EnergyPowerStr(kind, 2, s.PLimGrid, true, false),
              EnergyPowerStr(kind, 2, s.PLimGrid, false, true));
    const TSystemVariantLinks* links = s.Links();
    const double pnom = links != nullptr ? links->PNomPV() : 0.0;
    // A limit of zero would make the ratio meaningless, so the line is dropped. An array of 1000
    // behind a limit of 800 prints 1.250.
    if (s.PLimGrid > 1e-9) l.AddLine(T("PnomRatio"), R(pnom / s.PLimGrid, 3), {});
  }
  if (pfOrApp) {
    const std::string sign = T(s.SignPhi(0) == 1 ? "Lagging" : "Leading");
    if (s.UsesMonthlyPF()) {
      // An image block holding the monthly table: the average line, then the values in one row under the months.
      TReportBlockContent& pf = b.AddChild(T("PowerFactor", toCapital), "SystemPowerFactor");
      pf.BlockWidth = kFullWidth;
      pf.AddLine(T("AverageCosPhi", toCapital) + " (" + sign + ")", s.CosPhiGlobStr(4), {});
      pf.Image = TReportImageSlot{{}, 1.0, -1.0, kFullWidth, -1.0};
      // Both rows start with a label cell, empty in the header, so that each month stands above
      // its own value. The two rows must keep the same length of 13 cells.
      std::vector<std::string> head{std::string()}, row{"Cos(phi)"};
      for (int m = 1; m <= 12; ++m) {
        head.push_back(MonthName(m, 4, true));
        row.push_back(R(s.CosPhi(m), 3));
      }
      pf.Table = {std::move(head), std::move(row)};
      // Painting reads the system's power factors only.
      AttachValueTable(pf, std::make_shared<TValeursMensTab>(const_cast<TSysteme*>(&s), 3));
    } else {
      TReportBlockContent& pf = b.AddChild(T("PowerFactor", toCapital), "SystemPowerFactor");
      pf.AddLine(T("CosPhi", toCapital) + " (" + sign + ")", s.CosPhiGlobStr(4), {});
    }
  }
}

std::string Pair(double a, double b, int dec, const std::string& sep) { return R(a, dec) + sep + R(b, dec); }

// Writes the battery first, then the controller with its thresholds, then the back-up generator.
// The thresholds depend on the controller and vanish with it, whereas the generator section is
// printed either way. The system is not const because the controller and its converter are updated
// on the way.
void StandAlone(TSysteme& s, TReportBlockContent& parent, const TPrintOptions&) {
  TSystemVariantLinks* links = s.Links();
  auto* battery = dynamic_cast<TBattery*>(s.Batterie.get());
  TSAController* ctl = links != nullptr ? links->Controller(1) : nullptr;
  TReportBlockContent& b = parent.AddChild(T("Battery", toCapital), "SystemSABatt");
  b.BlockWidth = 1;
  b.ChildColumns = 1;
  if (battery != nullptr) {
    AddCommercial(b, battery->Commercial.get(), *battery, {});
    const std::string techno = BattTechnolText(battery->BattTechnol);
    // A technology without a text gets no line, and the extra block is then not created either.
    if (!techno.empty()) {
      TReportBlockContent& t = b.AddChild({}, {});
      t.LineColumns = {40, 45, 10};
      t.AddLine(T("Technology"), techno, {});
    }
  }
  TReportBlockContent& sz = b.AddChild({}, "SystemSABattSizing");
  AddBatteryUnitLines(sz, s.NBattSerie, s.NBattParall, true);
  // The discharge limit belongs to the controller; without one it is 0 and the energy is given for
  // a full discharge.
  const double socMin = ctl != nullptr ? ctl->SOCDechDecl : 0.0;
  sz.AddLine(T("DischargingMinSOC"), R(socMin * 100, 1), U(uiPCent));
  sz.AddLine(T("StoredEnergy", toCapital), R(PackStoredEnergy(s, battery, socMin), 1), U(uikWh));
  PackCharacteristics(b, s, "SystemSABattCharac");

  if (ctl != nullptr) {
    TReportBlockContent& c = parent.AddChild(T("Controller", toCapital), "SystemSAController");
    c.SetPosition(1, true);
    c.ChildColumns = 1;
    // A universal controller is described by a generic line, since it stands for no particular
    // device; a real one shows its commercial data.
    if (ctl->IsUniversal()) {
      TReportBlockContent& u = c.AddChild({}, {});
      u.LineColumns = {40, 45, 10};
      u.AddLine(T("UniversalController", toCapital));
    } else {
      AddCommercial(c, ctl->Commercial.get(), *ctl, {});
    }
    TReportBlockContent& d = c.AddChild({}, {});
    // The count is taken from the selected sub-array, and a single controller is not worth a line.
    const int nInv = links != nullptr ? links->SelectedSubArrayNInverter() : 1;
    if (nInv > 1) d.AddLine(T("NbUnits"), std::to_string(nInv), T("UnitPlural"));
    d.AddLine(T("Technology", toCapital), RegTechnolText(ctl->RegTechnol), {});
    d.AddLine(T("TempCoeff", toCapital), R(ctl->RegCoeffTemp, 1),
              U(uimV) + "/" + U(uiDegC) + "/" + T("Elem_Short", toCapital));
    if (ctl->HasConverter() && ctl->Converter) {
      TConverter& cv = *ctl->Converter;
      double effMax = 0, effEuro = 0, vIn = 0;
      // For a universal controller the figures come from the selected sub-array and are stored in
      // the converter itself, where they remain after printing. This has to happen before the
      // lines below read them. If the sub-array gives none, the converter's own values are
      // printed.
      if (ctl->IsUniversal() && links != nullptr && links->SelectedSubArrayMPPT(effMax, effEuro, vIn)) {
        cv.EfficMax = effMax;
        cv.EfficEuro = effEuro;
        cv.VMppMin = vIn;
      }
      TReportBlockContent& k = c.AddChild(T("Converter", toCapital), "SystemSAConverter");
      k.AddLine(T("MaxiAndEUROEffic"), Pair(cv.EfficMax, cv.EfficEuro, 1, " / "), U(uiPCent));
      // The input voltage has meaning for a DC-DC converter only; in that case VMppMin holds it.
      if (cv.ModeOper == cvDCDC) k.AddLine(T("DCInputVoltage"), R(cv.VMppMin, 1), U(uiV));
    }
    // Reference currents of the thresholds, per parallel string.
    const double vNom = std::max(s.VNomBatt(), 1e-9);
    const double nPar = std::max<int>(s.NBattParall, 1);
    const double pnom = links != nullptr ? links->PNomPV() : 0.0;
    // Charging current taken from the array at 900 W per kW: 10 kW into a 48 V pack of 4 strings
    // gives 9000 / 48 / 4, about 46.9 A for each string.
    const double iCh = pnom * 900 / vNom / nPar;
    const double load = links != nullptr ? links->NeedsPLoadAver() + links->NeedsPLoadMax() : 0.0;
    // Multiplying the sum by 500 gives the mean of the average and the maximum load in W: 1 kW and
    // 3 kW give 2000 W.
    const double iLoad = load * 500 / vNom / nPar;
    const double iBk = s.PEffBackUp * 1000 / vNom / nPar;
    const double tRef = battery != nullptr ? battery->BattTempRef : 20.0;
    const bool lithium = battery != nullptr && IsLithium(battery->BattTechnol);
    const double ne = ctl->NBattElemR;
    // The controller keeps its voltage thresholds per element. They are multiplied by the number
    // of elements to show the voltage of the whole pack: 2.4 V with 24 elements prints as 57.6 V.
    auto volts = [&](double a, double b) { return Pair(ne * a, ne * b, 1, " / "); };
    TReportBlockContent& m = parent.AddChild(T("BatteryManagementControl", toCapital), "SystemSABattParams");
    m.SetPosition(2, true);
    m.ChildColumns = 1;
    if (ctl->UsesSOCThresholds()) {
      // Derives the voltages from the state-of-charge thresholds and stores them in the
      // controller, so it must run before the approximate voltages are printed. Without a battery
      // the conversion is skipped and the voltages already stored are shown.
      if (battery != nullptr) ctl->SetVRefFromSOCThresholds(battery, iCh, iLoad, iBk, tRef);
      m.AddLine(T("ThresholdCommandsAs", toCapital), T("SOCCalculation", toCapital), {});
      m.AddLine(T("Charging", toCapital), "SOC = " + Pair(ctl->SOCChDecl, ctl->SOCChEncl, 2, " / "), {});
      // For lithium batteries the equivalent voltage is left out, here and in the lines below;
      // only the thresholds actually used are printed.
      if (!lithium) m.AddLine(T("Approx_short"), volts(ctl->VChDeclRef, ctl->VChEnclRef), U(uiV));
      m.AddLine(T("Discharging", toCapital), "SOC = " + Pair(ctl->SOCDechDecl, ctl->SOCDechEncl, 2, " / "), {});
      if (!lithium) m.AddLine(T("Approx_short"), volts(ctl->VDechDeclRef, ctl->VDechEnclRef), U(uiV));
      if (s.UsesBackUp()) {
        // The back-up pair is printed with the switch-on threshold first, the reverse of the
        // charging and discharging pairs, which start with the switch-off threshold.
        m.AddLine(T("BackUpGenCommand"), "SOC = " + Pair(ctl->SOCBkUpEncl, ctl->SOCBkUpDecl, 2, "/"), {});
        if (!lithium) m.AddLine(T("Approx_short"), volts(ctl->VBkUpEnclRef, ctl->VBkUpDeclRef), U(uiV));
      }
    } else {
      // The opposite conversion: here the voltages are the settings, and the states of charge are
      // derived and stored for the lines that show the equivalent.
      if (battery != nullptr) ctl->SetSOCFromVRefThresholds(battery, iCh, iLoad, iBk, tRef);
      m.AddLine(T("ThresholdCommandsAs", toCapital), T("BatteryVoltage", toCapital), {});
      m.AddLine(T("Charging", toCapital), volts(ctl->VChDeclRef, ctl->VChEnclRef), U(uiV));
      if (!lithium) m.AddLine(T("CorrespSOC", toCapital), Pair(ctl->SOCChDecl, ctl->SOCChEncl, 2, " / "), {});
      m.AddLine(T("Discharging", toCapital), volts(ctl->VDechDeclRef, ctl->VDechEnclRef), U(uiV));
      if (!lithium) m.AddLine(T("CorrespSOC", toCapital), Pair(ctl->SOCDechDecl, ctl->SOCDechEncl, 2, " / "), {});
      if (s.UsesBackUp()) {
        m.AddLine(T("BackUpGenCommand"), volts(ctl->VBkUpEnclRef, ctl->VBkUpDeclRef), U(uiV));
        if (!lithium)
          m.AddLine(T("CorrespSOC", toCapital), Pair(ctl->SOCBkUpEncl, ctl->SOCBkUpDecl, 2, " / "), {});
      }
    }
  }
  if (s.UsesBackUp()) {
    const auto* gen = dynamic_cast<const TGenerator*>(s.Generatrice.get());
    // The block appears whenever the system uses a back-up, even if no generator is assigned; it
    // then stays without lines.
    TReportBlockContent& g = parent.AddChild(T("BackUpGenset", toCapital), "SystemSABackupGenParams");
    g.ChildColumns = 1;
    if (gen != nullptr) {
      AddCommercial(g, gen->Commercial.get(), *gen, {});
      TReportBlockContent& v = g.AddChild({}, {});
      // One decimal below 10 kW, none from there on. The effective power uses the same format so
      // that the two figures compare directly.
      const int dec = gen->PNomGen < 10 ? 1 : 0;
      v.AddLine(T("NominalPower", toCapital), R(gen->PNomGen, dec), U(uikW));
      // The effective power is worth its line only when it differs from the nominal one by more
      // than 0.01 kW.
      if (std::fabs(gen->PNomGen - s.PEffBackUp) > 0.01)
        v.AddLine(T("EffectivePower", toCapital), R(s.PEffBackUp, dec), U(uikW));
    }
  }
}

}  // namespace

// Describes how a pack is wired, leaving out whichever factor is 1. For 12 in series and 3 in
// parallel the short form is one line, 3 in parallel x 12 in series; the long form puts the 12 in
// series on one line and x 3 in parallel on the next. The grid section uses the long form and the
// stand-alone section the short one.
void AddBatteryUnitLines(TReportBlockContent& b, int ns, int np, bool oneLine) {
  const std::string title = T("NbOfUnits");
  if (ns * np == 1) {
    b.AddLine(title, "1", T("Unit", toCapital));
  } else if (np == 1) {
    b.AddLine(title, std::to_string(ns), T("inSeries"));
  } else if (ns == 1) {
    b.AddLine(title, std::to_string(np), T("inParallel"));
  } else if (oneLine) {
    b.AddLine(title, std::to_string(np) + " " + T("inParallel") + " x " + std::to_string(ns), T("inSeries"));
  } else {
    b.AddLine(title, std::to_string(ns), T("inSeries"));
    b.AddLine({}, "x " + std::to_string(np), T("inParallel"));
  }
}

// Writes the sections common to any kind of system, then those of its own kind. The system cannot
// be const, because the stand-alone section updates its controller.
void PrintSystem(TSysteme& s, const TPrintOptions& opt, TReportBlockContent* parent) {
  // A pumping system is described by its pumping blocks (PrintPumpingSystem): here it has only its unavailability
  // and auxiliaries, as a system of no kind.
  if (parent == nullptr) return;
  if (opt.Has(TPrintOption::proSysUnavailability) && s.UnavTotDuration > 0.001) {
    TReportBlockContent& b = parent->AddChild(T("UnavOfSystem"), "SystemUnavailLoss");
    // Share of a year of 365 days: 7.3 days print as 2.0 percent.
    b.AddLine(T("TimeFractionShort"), R(s.UnavTotDuration * 100 / 365, 1), U(uiPCent));
    b.AddLine({}, R(s.UnavTotDuration, 1), " " + T("Days") + ", ");
    b.AddLine({}, std::to_string(s.UnavNbPeriods), " " + T("Periods"));
  }
  if (opt.Has(TPrintOption::proSysAuxiliaries) && s.UsesAuxiliaries()) {
    TReportBlockContent& b = parent->AddChild(T("AuxiliariesLoss"), "SystemAuxiliaries");
    // The larger of the constant and the night power sets the unit for both lines. With 300 W and
    // 2500 W both appear in kW, as 0.30 and 2.50, and the reader need not convert.
    const double ref = std::max(s.AuxPower_Const, s.AuxPower_Night);
    std::string v, u;
    // Puts the threshold into the label itself, as a line without value or unit. It belongs
    // directly after the consumption it applies to.
    auto threshLine = [&](double kw) { b.AddLine(R(kw, 1) + " " + U(uikW) + " " + T("FromPowerThresh")); };
    if (s.AuxPower_Const > 1e-9) {
      ScaledPower(s.AuxPower_Const, ref, v, u);
      b.AddLine(T("Constant_Fans"), v, u);
      threshLine(s.AuxPower_CThresh);
    }
    if (s.AuxPower_Pout > 1e-9) {
      // This consumption is a rate, in W for each kW, so it keeps a fixed unit and takes no part
      // in the scaling.
      b.AddLine(T("ProportionnalToPower"), R(s.AuxPower_Pout, 1), U(uiW) + "/" + U(uikW));
      threshLine(s.AuxPower_PThresh);
    }
    if (s.AuxPower_Night > 1e-9) {
      ScaledPower(s.AuxPower_Night, ref, v, u);
      b.AddLine(T("NightAuxiliariesCons_Short"), v, u);
    }
  }
  switch (s.SystemType) {
    case stGrid:
      if (opt.Has(TPrintOption::proSysGridBattery) && s.usesGridStorage()) GridBattery(s, *parent, opt);
      // The option covers the power limit as well as the power factor, since both are printed by
      // this function.
      if (opt.Has(TPrintOption::proSysPowerFactor)) GridInjectionPoint(s, *parent);
      break;
    case stDCGrid:
      if (opt.Has(TPrintOption::proSysMainParams)) {
        TReportBlockContent& b = parent->AddChild(T("DCGridCharacteristics", toCapital), "SystemDCMainParams");
        b.ChildColumns = 1;
        TReportBlockContent& v = b.AddChild(T("GridNominalVoltage", toCapital), "SystemDCGridVoltage");
        v.AddLine(T("Operating_NominalSupply"), R(s.VNomAlim, 0), U(uiV));
        v.AddLine(T("MaxAllowable"), R(s.VPVMax, 0), U(uiV));
        TReportBlockContent& r = b.AddChild(T("GridLineResistance", toCapital), "SystemDCGridLineResist");
        // Resistances are held in ohm and shown in milliohm without decimals: 0.025 prints as 25.
        r.AddLine(T("PVFieldToUser"), R(s.RResPV * 1000, 0), U(uimOhm));
        r.AddLine(T("SupplyToUser"), R(s.RResAlim * 1000, 0), U(uimOhm));
      }
      break;
    case stBattery:
      if (opt.Has(TPrintOption::proSysMainParams)) StandAlone(s, *parent, opt);
      break;
    default: break;
  }
}

// ---- Pumping system ----

void PrintPumpingSystem(const TSysteme& s, const TPrintOptions& opt, TReportBlockContent* parent) {
  if (parent == nullptr) return;
  const TUnits& un = Units();
  // Heads arrive as pressures in bar and are divided by the factor of the chosen head unit. The
  // unit also adapts the number of decimals, so a head must be printed through this function and
  // labelled with UNameH. The function for flows works the same way with UNameF.
  const auto head = [&](double bar, int baseDec) { return R(bar / un.MultH(), un.NDecH(baseDec)); };
  const auto flow = [&](double q) { return R(q / un.MultF(), un.NDecF(2)); };
  const std::string m = U(uim);
  const TSystemVariantLinks* links = s.Links();
  if (opt.Has(TPrintOption::proSysPmpTitleType)) {
    TReportBlockContent& t = parent->AddChild({}, "SystemPmpTitle");
    t.ChildColumns = 1;
    TReportBlockContent& w = t.AddChild(T("SystemRequirements"), "SystemPmpWaterNeeds");
    w.AddLine(T("BasicHead", toCapital), head(s.HeadTot(0, 0, false), 1), un.UNameH(false));
    if (links != nullptr) links->PrintWaterNeeds(t);
  }
  if (opt.Has(TPrintOption::proSysPmpSystemDef)) {
    // Levels down to 20 m below ground keep one decimal, deeper ones none: -15.4 prints in full
    // and -45.3 as -45. The choice follows the static level and holds for the other depths of the
    // section, so they line up.
    const int d = s.StaticDepth >= -20 ? 1 : 0;
    switch (s.PmpSystLayout) {
      case plWell: {
        TReportBlockContent& b = parent->AddChild(T("WellCharacteristics"), "SystemPmpDefinition");
        b.AddLine(T("StaticLevelDepth"), R(s.StaticDepth, d), m);
        b.AddLine(T("SpecificDrawdown"), R(s.SpecDrawDown, 2), m + "/" + U(uim3_h));
        // The diameter is stored in metres and shown in centimetres: 0.15 prints as 15.
        b.AddLine(T("Diameter", toCapital), R(s.WellDiameter * 100, 0), U(uicm));
        b.AddLine(T("PumpLevel"), R(s.PumpDepth, d), m);
        b.AddLine(T("LowerDynamicLevel"), R(s.DynamicLowerLevel, d), m);
        break;
      }
      case plLake: {
        TReportBlockContent& b = parent->AddChild(T("LakeOrRiverToStorage"), "SystemPmpDefinition");
        b.AddLine(T("LakeLevel"), R(s.StaticDepth, d), m);
        b.AddLine(T("PumpLevel"), R(s.PumpDepth, d), m);
        break;
      }
      case plPressuris: {
        TReportBlockContent& b = parent->AddChild(T("WaterSourceCharacteristics"), "SystemPmpDefinition");
        b.AddLine(T("AspirLevelDepth"), R(s.StaticDepth, d), m);
        TReportBlockContent& p = b.AddChild(T("Pressurization"), "SystemPmpPressurization");
        p.AddLine(T("MaxPressure"), head(s.PressurizMax, 2), un.UNameH(false));
        p.AddLine(T("AirVolume"), R(s.PressurVolMax, 1), U(uim3));
        p.AddLine(T("MinPressure"), head(s.PressurizMin, 2), un.UNameH(false));
        // Only the air volume at maximum pressure is stored. The one at minimum pressure is
        // computed from it, and the two pressure and volume pairs are printed with the same label.
        p.AddLine(T("AirVolume"), R(s.PressurVolAir(s.PressurizMin), 1), U(uim3));
        break;
      }
      default: break;
    }
  }
  if (opt.Has(TPrintOption::proSysPmpStorageDef)) {
    TReportBlockContent& b = parent->AddChild(T("StorageTank", toCapital), "SystemPmpStorageDef");
    // Same idea as for the depths: altitudes up to 30 m keep one decimal, higher ones none. The
    // height of the full level below uses this setting too.
    const int e = s.FeedingAltit <= 30 ? 1 : 0;
    b.AddLine(T("Volume", toCapital), R(s.TankVolume, 1), U(uim3));
    b.AddLine(T("Diameter", toCapital), R(s.TankDiameter, 1), m);
    // Bit 0 marks a tank fed from the bottom; the hydraulic check sets it for pressurised systems.
    // Such a tank is described by its bottom level, any other by the altitude of its inlet.
    if ((s.PumpingFlags & 1u) != 0) {
      b.AddLine(T("FeedingByBottom"));
      b.AddLine(T("BottomLevel"), R(s.TankBottomAltit, 1), m);
    } else {
      b.AddLine(T("FeedingByTop"));
      b.AddLine(T("FeedingAltitude"), R(s.FeedingAltit, e), m);
    }
    // A tank stored without its full height would print a height of 0 m: its height then follows from its volume
    // and diameter.
    b.AddLine(T("Height_FullLevel"), R(s.TankHeightFull(), e), m);
  }
  const auto* circuit = dynamic_cast<const TCircuit*>(s.HydroCircuit.get());
  // The section describes the first pipe only, so both the circuit and that pipe must exist.
  if (opt.Has(TPrintOption::proSysPmpPipingDef) && circuit != nullptr && circuit->Pipe(1) != nullptr) {
    const TPipe& pipe = *circuit->Pipe(1);
    TReportBlockContent& b = parent->AddChild(T("HydraulicCircuit", toCapital), "SystemPmpPipingDef");
    b.AddLine(T("PipingLength"), R(pipe.Length, 0), m);
    b.AddLine(T("Pipes"), pipe.PipeName, {});
    b.AddLine(T("Dint"), R(pipe.DiamInt * 1000, 0), U(uimm));
    // The elbows are mentioned only together with a friction coefficient above zero; without one,
    // their number is not printed even if it is known.
    if (pipe.SKFrott > 1e-9) {
      if (pipe.NElbows != 0) b.AddLine(T("NumberOfElbows"), std::to_string(pipe.NElbows), {});
      b.AddLine(T("OtherFrictionLosses"), R(pipe.SKFrott, 3), {});
    }
  }
  const bool all3 = opt.Has(TPrintOption::proSysPmpCharacPump) && opt.Has(TPrintOption::proSysPmpOperCondPump) &&
                    opt.Has(TPrintOption::proSysPmpRegul);
  // When pump, operating conditions and control are all wanted, they are gathered under one
  // untitled block; with fewer, each goes directly under the parent. The grouping follows the
  // options alone, so the block is created even if no pump or controller exists.
  TReportBlockContent& home = all3 ? parent->AddChild({}, {}) : *parent;
  const auto* pump = dynamic_cast<const TPump*>(s.Pump.get());
  if (opt.Has(TPrintOption::proSysPmpCharacPump) && pump != nullptr) {
    TReportBlockContent& b = home.AddChild(T("Pump", toCapital), "SystemPmpPmpCharac");
    b.ChildColumns = 1;
    // Only the manufacturer and model are requested here, since the technical lines follow in the
    // next block.
    AddCommercial(b, pump->Commercial.get(), *pump, {TPrintOption::proCommManufModel});
    TReportBlockContent& k = b.AddChild({}, {});
    k.LineColumns = {40, 45, 10};
    k.AddLine(T("PumpTechnology"), PumpTypeText(pump->PumpType), {});
    k.AddLine({}, PumpLayoutText(pump->PumpLayout), {});
    k.AddLine(T("Motor"), MotorTypeText(pump->MotorType), {});
    // Other kinds of integrated converter print nothing. An MPPT one is described by its voltage
    // range, a DC-DC one by its single operating voltage.
    if (pump->IntegrPCU == cvMPPT || pump->IntegrPCU == cvDCDC) {
      TReportBlockContent& c = b.AddChild(T("AssociatedOrIntegratedConverter"), "SystemPmpConvertisser");
      if (pump->IntegrPCU == cvMPPT) {
        c.AddLine(T("Type", toCapital), T("MPPT"), {});
        c.AddLine(T("VoltageRange"), R(pump->UMin_Conv, 0) + " - " + R(pump->UMax_Conv, 0), U(uiV));
      } else {
        c.AddLine(T("Type", toCapital), T("FixedDCInput"), {});
        c.AddLine(T("OperatingVoltage_Short"), R(pump->UNom_Conv, 0), U(uiV));
      }
    }
  }
  if (opt.Has(TPrintOption::proSysPmpOperCondPump) && pump != nullptr) {
    TReportBlockContent& b = home.AddChild(T("OperatingConditions"), "SystemPmpOperatingCond");
    // The pump's three operating points as a table of 4 rows and 5 columns drawn in an image block: the heads, the
    // flow rates and the powers under the minimum, nominal and maximum heads, the unit in the last column.
    TReportBlockContent& t = b.AddChild({}, "SystemPmpOperatingCondTable");
    t.Image = TReportImageSlot{{}, 1, 0, 1, -1};
    t.Image->TableWidth = 345;
    t.Image->TableHeight = 68;
    // Each row has five cells, with empty texts where a label or unit is missing, so that values
    // stay under their heading.
    t.Table = {{"", T("HeadMin", toCapital), T("HeadNom", toCapital), T("HeadMax", toCapital), ""},
               {"", head(pump->Head_Min, 2), head(pump->Head_Nom, 2), head(pump->Head_Max, 2), un.UNameH(false)},
               {T("CorrespFlowrate"), flow(pump->FlowR_HMin), flow(pump->FlowR_HNom), flow(pump->FlowR_HMax),
                un.UNameF(false)},
               {T("ReqPower"), R(pump->PNom_HMin, 0), R(pump->PNom_HNom, 0), R(pump->PNom_HMax, 0), U(uiW)}};
    const int ns = s.NPumpsESerie, np = s.NPumpsEParall;
    // A single pump gets no count. In a mixed arrangement the parallel number comes first and the
    // series number follows on an unlabelled line.
    if (ns > 1 || np > 1) {
      TReportBlockContent& n = b.AddChild(T("NumberOfPumps"), "SystemPmpNumber");
      if (ns > 1 && np > 1) {
        n.AddLine(T("Pumps"), std::to_string(np), T("inParallel"));
        n.AddLine({}, std::to_string(ns), T("inSeries"));
      } else if (ns > 1) {
        n.AddLine(T("Pumps"), std::to_string(ns), T("inSeries"));
      } else {
        n.AddLine(T("Pumps"), std::to_string(np), T("inParallel"));
      }
    }
  }
  // PumpController is not available on const links, hence the cast. The controller is only asked
  // for its kind, its commercial data and its strategy below, and nothing here assigns to it.
  TSystemPumpController* ctl = links != nullptr ? const_cast<TSystemVariantLinks*>(links)->PumpController() : nullptr;
  if (opt.Has(TPrintOption::proSysPmpRegul) && ctl != nullptr) {
    TReportBlockContent& b = home.AddChild(T("ControlDevice", toCapital), "SystemPmpRegul");
    // A controller that is neither universal nor backed by commercial data gets no model line; its
    // configuration below is printed all the same.
    if (ctl->IsUniversal()) {
      TReportBlockContent& u = b.AddChild({}, {});
      u.LineColumns = {40, 45, 10};
      u.AddLine(T("Model_Comp", toCapital), T("GenericDevice_OptimisedForTheSystem"), {});
    } else if (const TCommercial* c = ctl->Commercial()) {
      TReportBlockContent& u = b.AddChild({}, "CommercialManufModel");
      u.LineColumns = {40, 45, 10};
      u.AddLine(T("Manufacturer", toCapital), c->Manufacturer, {});
      u.AddLine(T("Model_Comp", toCapital), c->Model, {});
    }
    TReportBlockContent& k = b.AddChild({}, {});
    k.LineColumns = {40, 45, 10};
    k.AddLine(T("SystemConfiguration"), TypeRegulPmpText(ctl->TypeRegulPmp()), {});
  }
}

}  // namespace tarvik
