// Report blocks of a sub-array.
#include "project/array_report/sub_array_report.h"

#include <algorithm>
#include <cmath>

#include "base/objects/commercial.h"
#include "components/converters/converter.h"
#include "components/converters/grid_inverter.h"
#include "components/converters/optimizer.h"
#include "components/pv_module/pv_module.h"
#include "project/array/main_array.h"
#include "project/array_report/power_sharing_state.h"
#include "project/orientation/coll_plane.h"
#include "project/project/project.h"
#include "util/core/texts.h"
#include "util/text/number_format.h"
#include "util/text/units.h"

namespace tarvik {

namespace {

std::string U(tUnitIdent u) { return TUnits::UName(u); }

// Integer count of a real number of units, the nearest.
int Nearest(double x) { return static_cast<int>(std::nearbyint(x)); }

// Tilt/azimuth of an orientation of the plane in whole degrees.
std::string TiltAzim(const TPlanCapteurs& p, int aNoOrient) {
  // The plane's orientation entries are read from 1 to 8; a number outside is brought to the
  // nearest end, so 0 reads entry 1 and 9 reads entry 8.
  const size_t n = static_cast<size_t>(std::clamp(aNoOrient, 1, 8));
  return DegStr(p.InclPlMulti[n], 0, 0) + "/" + DegStr(p.AzimPlMulti[n], 0, 0);
}

// The decimals of a total power: 2 below 1, 1 below 100, none from 100 up.
std::string PowerText(double p) { return ReStr(p, 0, p < 1 ? 2 : p < 100 ? 1 : 0); }

}  // namespace

void SetPrintBlockTitle(const TSubArray& aSub, TReportBlockContent& bBlock, bool aWithComment,
                        const std::string& aPrefix) {
  // With prefix "A", sub-array 2 and comment "Roof", the title becomes "A - ", the array word,
  // "#2" and " - Roof".
  std::string t = aPrefix.empty() ? std::string() : aPrefix + " - ";
  t += T("Array1", toCapital) + " #" + std::to_string(aSub.NoSubArray());
  if (aWithComment) t += " - " + aSub.Comment;
  bBlock.Title = t;
}

// Two nested blocks carry the same name: the outer one sets the width, the inner one holds the
// title and the lines. A sub-array with one orientation returns early; the rest of the method
// handles strings spread over two consecutive orientations.
void PrintOrientationBlock(const TSubArray& aSub, TReportBlockContent& bBlock) {
  TReportBlockContent& outer = bBlock.AddChild({}, "SubArrayOrientBlock");
  outer.BlockWidth = 99;
  TReportBlockContent& inner = outer.AddChild({}, "SubArrayOrientBlock");
  SetPrintBlockTitle(aSub, inner, true);
  const TPlanCapteurs* plane = aSub.PlanCaptParent();
  const int n = aSub.NoOrientation;
  if (!aSub.IsMixedOrientation()) {
    inner.AddChild({}, "SubArrayOrientNum").AddLine(T("Orientation", toCapital), "#" + std::to_string(n), {});
    TReportBlockContent& ta = inner.AddChild({}, "SubArrayTiltAzim");
    // Without a plane the tilt block is still added, but stays empty, so the block structure does
    // not depend on the plane.
    if (plane != nullptr) ta.AddLine(T("Tilt_Azimuth", toCapital), TiltAzim(*plane, n), U(uiDeg));
    return;
  }
  TReportBlockContent& mixed = inner.AddChild({}, "SubArrayOrientNumMixed");
  mixed.AddLine(T("MixedOrientShort", toCapital));
  // The first NStrOrient1 strings lie on orientation n and the remainder on n + 1. With n = 2, 10
  // strings and NStrOrient1 = 4, the line reads "#2/3: 4/6" and the word for strings.
  mixed.AddLine("#" + std::to_string(n) + "/" + std::to_string(n + 1) + ": " + std::to_string(aSub.NStrOrient1) + "/" +
                std::to_string(aSub.NStringCh - aSub.NStrOrient1) + T("Strings", toSpaceBefore));
  TReportBlockContent& ta = inner.AddChild({}, "SubArrayTiltAzim");
  if (plane != nullptr) {
    ta.AddLine(T("Tilt_Azimuth", toCapital), TiltAzim(*plane, n), U(uiDeg));
    ta.AddLine({}, TiltAzim(*plane, n + 1), U(uiDeg));
  }
}

void PrintPVModuleBlock(TSubArray& aSub, TReportBlockContent& bBlock) {
  if (!aSub.PVModule) return;
  TPVModule& m = *aSub.PVModule;
  TReportBlockContent& b = bBlock.AddChild({}, "SubArrayPVModule");
  b.ChildColumns = 1;
  b.SetPosition(1, true);
  m.MiseAJourPMax(TPVModule::G_STC(), 25, aSub.ProjectDesign());
  if (m.Commercial) AddCommercialContent(b, *m.Commercial, m, {TPrintOption::proCommManufModel});
  TReportBlockContent& orig = b.AddChild({}, "SubArrayPVModOriginal");
  orig.TextMarginMm = 10;
  orig.AddLine("(" + (aSub.UsesSandiaModel() ? T("UsesSandiaModel") : m.IsOriginalDBStr()) + ")");
  // A nominal power gets one decimal only when its fractional part exceeds 0.05: 330.5 is given
  // with one decimal, 330.04 with none.
  const double frac = m.PNom - std::floor(m.PNom);
  b.AddChild({}, "SubArrayPVModPower").AddLine(T("UnitNomPower"), ReStr(m.PNom, 0, frac > 0.05 ? 1 : 0), T("Wp"));
}

void PrintModuleCountBlock(const TSubArray& aSub, TReportBlockContent& bBlock) {
  TReportBlockContent& b = bBlock.AddChild({}, "SubArrayNbOptiMod");
  // Modules in series times strings: 18 in series on 10 strings make 180 modules.
  const int nMod = aSub.NModSerie * aSub.NStringCh;
  b.AddLine(T("NbOfPVModules"), std::to_string(nMod), UnitSingleOrPlural(nMod));
  const double p = aSub.PNomPV(0, 0);
  // The same power is formatted twice, once for the number and once for its unit. Both calls must
  // keep the same leading arguments, or the unit could stop matching the number.
  b.AddLine(T("Nominal_STC"), EnergyPowerStr(2, 2, p, true, false), EnergyPowerStr(2, 2, p, false, true));
  // The word of one string or of several, as the block shows it.
  const std::string strings =
      std::to_string(aSub.NStringCh) + " " + T(aSub.NStringCh < 2 ? "String" : "Strings") + " x ";
  // With optimizers the string length is counted in optimizers, NOptSerie, not in modules. Maxim
  // is the exception and keeps the module count, like a sub-array without optimizers.
  if (aSub.OptimizerType != opNone && aSub.OptimizerType != opMaxim)
    b.AddLine(T("OptimizerArray", toCapital), strings + std::to_string(aSub.NOptSerie), T("inSeries", toCapital));
  else
    b.AddLine(T("Modules", toCapital), strings + std::to_string(aSub.NModSerie), T("inSeries", toCapital));
}

void PrintOperCondBlock(TSubArray& aSub, TReportBlockContent& bBlock) {
  if (!aSub.PVModule) return;
  TPVModule& m = *aSub.PVModule;
  // Refreshes the module before PMppOper, VMppOper and IMppOper are read below; moved after them,
  // the block could print values of earlier conditions.
  m.MiseAJourPMax(TPVModule::G_STC(), 25, aSub.ProjectDesign());
  const auto* prj = dynamic_cast<const TProjet*>(aSub.ProjectParent());
  // This temperature goes only into the block's title; 50 stands in when the parent is not a
  // project.
  const double tOper = prj != nullptr ? prj->TempOper : 50;
  // Module watts become array kilowatts: 300 W with 18 in series on 10 strings gives 54 kW. The
  // voltage grows with the modules in series and the current with the strings.
  const double pmpp = m.PMppOper * aSub.NModSerie * aSub.NStringCh / 1000;
  // The bipolar factor divides the string voltage; the lower bound of 1 keeps a factor of 0 from
  // dividing by zero.
  const double vmpp = m.VMppOper * aSub.NModSerie / std::max(aSub.BiPolarFactor, 1);
  const double impp = m.IMppOper * aSub.NStringCh;
  // A Huawei long string: the optimizers bring its voltage down to the rules' limit, its current up as much.
  const double r = aSub.HWLongStringRatio();
  TReportBlockContent& b =
      bBlock.AddChild(T("AtOperCond") + " (" + ReStr(tOper, 0, 0) + U(uiDegC) + ")", "SubArrayOperCond");
  b.AddLine(T("Pmpp"), EnergyPowerStr(2, 2, pmpp, true, false), EnergyPowerStr(2, 2, pmpp, false, true));
  const TConverter* conv = aSub.Inverter ? aSub.Inverter->Converter.get() : nullptr;
  // A converter with a fixed input voltage sets the voltage itself, so the current follows from
  // the power: 54 kW at 750 V gives 72 A. A nominal voltage of practically zero leaves the current
  // blank.
  if (conv != nullptr && conv->ModeOper == cvDCDC) {
    b.AddLine(T("OutputOfOptimizers"));
    b.AddLine(T("Voper"), aSub.BiPolarStr + ReStr(conv->VmppNom, 0, 0), U(uiV));
    b.AddLine(T("IAtPOper"), conv->VmppNom > 1e-9 ? ReStrSignif(pmpp * 1000 / conv->VmppNom, 0, 2, 1) : "", U(uiA));
  } else if (aSub.OptimizerType == opHuawei) {
    // Dividing the current by r while the voltage is multiplied by it keeps the power: with r =
    // 0.8, 1000 V and 100 A become 800 V and 125 A.
    const double iopt = impp / r;
    std::string lim;
    if (aSub.Optimizer && aSub.Optimizer->Converter) {
      // The optimizer's current limit counts once per string, since iopt is the current of all
      // strings together. Above that limit a note with the limit is added to the label of the
      // current; the current itself is printed unreduced.
      const double imax = aSub.Optimizer->Converter->IMaxAC * aSub.NStringCh;
      if (iopt > imax) lim = "  " + T("OptLimitXXA", {ReStr(imax, 0, 0) + " " + U(uiA)}, toBrackets);
    }
    b.AddLine(T("U_mpp") + " " + T("SumInputModules", toBrackets), ReStr(vmpp, 0, 0), U(uiV));
    b.AddLine(T("U_opt") + " " + T("OptimizerString", toBrackets), ReStr(vmpp * r, 0, 0), U(uiV));
    b.AddLine(T("I_opt") + " " + T("OptimizerString", toBrackets) + lim, ReStrSignif(iopt, 0, 2, 1), U(uiA));
  } else {
    b.AddLine(T("U_mpp"), aSub.BiPolarStr + ReStr(vmpp, 0, 0), U(uiV));
    b.AddLine(T("I_mpp"), ReStrSignif(impp, 0, 2, 1), U(uiA));
  }
}

void PrintOptimizerBlock(const TSubArray& aSub, TReportBlockContent& bBlock) {
  if (!aSub.Optimizer) return;
  const TOptimizer& o = *aSub.Optimizer;
  std::string title, prefix;
  // The title follows the type of the optimizer component, while the layout of the lines further
  // down follows the sub-array's own OptimizerType. A new optimizer type has to be considered in
  // both places.
  switch (o.OptimizType) {
    case opSolarEdge: title = T("SolarEdgePowerOptimizer"); break;
    case opTigo: title = T(aSub.OptIN_NModSerie == 1 ? "TigoOptimizer" : "TigoDualOptimizer"); break;
    case opAmpt: title = T("AMPToptimizer"); break;
    case opAmptStr: title = T("AMPTStringOptimizer"); break;
    case opMaxim:
      title = T("MaximIntOptimizer");
      // The diode count stands before the unit power, for example "3 x " for a module with three
      // diodes; without a module the prefix stays empty.
      if (aSub.PVModule) prefix = std::to_string(aSub.PVModule->NDiode) + " x ";
      break;
    case opHuawei: title = T("HuaweiOptimizer"); break;
    case opSungrow: title = T("SungrowOptimizer"); break;
    default: title = T("PowerOptimizer", toCapital); break;
  }
  TReportBlockContent& b = bBlock.AddChild(title, "SubArrayPowerOptimizer");
  b.SetPosition(1, true);
  b.AddLine(T("Model_Comp", toCapital), o.Commercial ? o.Commercial->Model : std::string(), {});
  const double pNom = o.Converter ? o.Converter->PNomConv : 0;
  // PNomConv is in kW and the line in W, hence the factor 1000; an optimizer without a converter
  // prints 0.
  b.AddLine(T("UnitNomPower", toCapital), prefix + ReStr(pNom * 1000, 0, 0), U(uiW));
  if (aSub.OptimizerType == opMaxim) return;
  const std::string s = T(aSub.OptIN_NModParall < 2 ? "String" : "Strings", toCapital);
  if (aSub.OptimizerType == opAmptStr) {
    // The two bits ask for the series length of each of the optimizer's two inputs. Equal lengths
    // of 10 print as "2 * 10"; lengths of 10 and 9 print as the parallel count and the string
    // word, then "x (10 + 9)".
    const int a = aSub.OptIN_NModSerieEff(1, 1 << 4), bIn = aSub.OptIN_NModSerieEff(1, 1 << 5);
    const std::string text = a == bIn ? "2 * " + std::to_string(a)
                                      : std::to_string(aSub.OptIN_NModParall) + " " + s + " x (" +
                                            std::to_string(a) + " + " + std::to_string(bIn) + ")";
    b.AddLine(T("InputModules", toCapital), text, T("inSeries"));
    return;
  }
  const int np = aSub.OptIN_NModParall, ns = aSub.OptIN_NModSerie;
  // A count of 1 is left out of the text: one module alone gets its own wording, a single string
  // shows only its series length, and single modules in parallel show only their number. Both
  // counts appear when both differ from 1.
  if (np == 1 && ns == 1) b.AddLine(T("InputModules", toCapital), T("OneModule"), {});
  else if (np == 1) b.AddLine(T("InputModules", toCapital), std::to_string(ns), T("inSeries"));
  else if (ns == 1) b.AddLine(T("InputModules", toCapital), std::to_string(np), T("inParallel"));
  else b.AddLine(T("InputModules", toCapital), std::to_string(np) + " " + s + " x " + std::to_string(ns), T("inSeries"));
}

void PrintInverterBlock(TSubArray& aSub, TReportBlockContent& bBlock, const std::string& aUnit) {
  if (!aSub.Inverter) return;
  TGridInverter& inv = *aSub.Inverter;
  TReportBlockContent& b = bBlock.AddChild({}, "SubArrayInverter");
  b.ChildColumns = 1;
  if (inv.Commercial) AddCommercialContent(b, *inv.Commercial, inv, {TPrintOption::proCommManufModel});
  TReportBlockContent& invOrig = b.AddChild({}, "SubArrayInvOriginal");
  invOrig.TextMarginMm = 10;
  invOrig.AddLine("(" + inv.IsOriginalDBStr() + ")");
  // An inverter without a converter has no nominal power to show, so the block then ends after the
  // line on its origin.
  if (inv.Converter)
    b.AddChild({}, "SubArrayInvPower")
        .AddLine(T("UnitNomPower"), ReStr(inv.Converter->PNomConv, 0, static_cast<uint8_t>(inv.Converter->NDecPower(5))),
                 aUnit);
}

// Whole inverters get a plain count. With multi-MPPT use the line gives the MPPT inputs, the share
// of the inverter they stand for, and the equivalent number of inverters.
void PrintInverterGroupBlock(const TSubArray& aSub, TReportBlockContent& bBlock, const std::string& aUnit) {
  if (!aSub.Inverter) return;
  const TGridInverter& inv = *aSub.Inverter;
  TReportBlockContent& b = bBlock.AddChild({}, "SubArrayInverterGroup");
  // The number can be fractional when only part of an inverter's inputs is used. The unit word
  // goes by the nearest integer, so 1.5 inverters take the word for 2.
  const double nTot = aSub.NInverterTot();
  if (!aSub.UsesMultiMPPT() || aSub.IsSolarEdgeInv()) {
    b.AddLine(T("NumberOfInverters"), ReStrCompact(nTot, 1), UnitSingleOrPlural(Nearest(nTot)));
  } else {
    std::string share;
    const double sum = inv.IscMaxMain + inv.IscMaxSec;
    if (aSub.UsesUnbalancedMPPT() && inv.IsValidInverter()) {
      const int32_t input = aSub.UnbalancedInput();
      // On an unbalanced inverter the share is the input's part of the summed short-circuit
      // currents, printed as a fraction: 30 A main and 10 A secondary give 0.75 for input 1.
      // Another input number leaves the share empty.
      if (sum > 1e-9 && (input == 1 || input == 2)) share = ReStr((input == 1 ? inv.IscMaxMain : inv.IscMaxSec) / sum, 0, 2);
    } else if (inv.Converter && inv.Converter->PNomConv > 1e-9) {
      // Otherwise the share is the power assigned to one MPPT input against the inverter's nominal
      // power: 30 of 50 kW gives 60 percent.
      share = ReStr(aSub.PNomAC_InMPPT * 100 / inv.Converter->PNomConv, 0, 0) + U(uiPCent);
    }
    b.AddLine(T("NumberOfInverters"),
              std::to_string(aSub.NInvMPPT) + " * " + T("MPPT") + " " + share + "  " + ReStrCompact(nTot, 1),
              UnitSingleOrPlural(Nearest(nTot)));
  }
  b.AddLine(T("TotalPower"), PowerText(aSub.PNomInvAC()), aUnit);
}

void PrintInverterCharacBlock(const TSubArray& aSub, TReportBlockContent& bBlock, const std::string& aUnit) {
  if (!aSub.Inverter || !aSub.Inverter->Converter) return;
  const TGridInverter& inv = *aSub.Inverter;
  const TConverter& c = *inv.Converter;
  TReportBlockContent& b = bBlock.AddChild({}, "SubArrayInverterCharac");
  // An MPPT converter shows its voltage range and a fixed-voltage one its single nominal voltage;
  // other modes get no voltage line.
  if (c.ModeOper == cvMPPT)
    b.AddLine(T("OperatingVoltage"), aSub.BiPolarStr + ReStr(c.VMppMin, 0, 0) + "-" + ReStr(c.VMPPMax, 0, 0), U(uiV));
  else if (c.ModeOper == cvDCDC)
    b.AddLine(T("OperatingVoltage"), ReStr(c.VmppNom, 0, 0), U(uiV));
  if (inv.HasPnomOverload())
    b.AddLine(T("MaxPower", toCapital) + " (=>" + ReStr(c.TPMax, 0, 0) + U(uiDegC) + ")",
              ReStr(c.PMaxOUT, 0, static_cast<uint8_t>(c.NDecPower(5))), aUnit);
  b.AddLine(T("PnomRatio") + " (" + T("DC", toCapital) + ":" + T("AC", toCapital) + ")", ReStr(aSub.PNomRatio(), 0, 2),
            {});
  // A multi-MPPT inverter used without power sharing is worth a word under its own sub-array.
  if (const TMainArray* a = aSub.MainArray()) {
    // IndexOf counts from 0, while PNomSharingState numbers sub-arrays from 1.
    const TSharingState st = PNomSharingState(*a, a->IndexOf(&aSub) + 1);
    // Levels 1 and 2 are the ones that concern this sub-array's own inverter; the other levels,
    // the error level included, add no line here.
    if (st.I == 1 || st.I == 2) b.AddLine(st.S);
  }
}

}  // namespace tarvik
