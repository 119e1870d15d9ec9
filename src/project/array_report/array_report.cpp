// The PV array's sections of the report.
#include "project/array_report/array_report.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>
#include <vector>

#include "components/converters/grid_inverter.h"
#include "components/converters/optimizer.h"
#include "components/pv_module/iam.h"
#include "components/pv_module/pv_module.h"
#include "project/array/wire_sections.h"
#include "project/bifacial/bifacial.h"
#include "project/bifacial/bifacial_report.h"
#include "project/array_operation/ac_circuit.h"
#include "project/array_report/power_sharing_state.h"
#include "project/array_report/sub_array_report.h"
#include "project/array_settings/array_ac_values.h"
#include "project/losses/spectral_correction.h"
#include "project/orientation/coll_plane.h"
#include "project/vendor/solar_edge.h"
#include "project/project/project.h"
#include "project/system/system.h"
#include "project/system/system_report.h"
#include "project/report_tables/value_tables.h"
#include "util/core/log.h"
#include "util/core/texts.h"
#include "util/math/profile.h"
#include "util/text/dates.h"
#include "util/text/number_format.h"
#include "util/text/string_utils.h"

namespace tarvik {

namespace {

std::string U(tUnitIdent u) { return TUnits::UName(u); }
std::string Pc() { return U(uiPCent); }

// Up to 15 significant digits, without trailing zeros.
std::string GeneralReal(double x) {
  // Forty bytes hold the longest result: a sign, 15 digits, a point and an exponent such as e-308.
  char buf[40];
  std::snprintf(buf, sizeof buf, "%.15g", x);
  return buf;
}

// The unit text of AC loss fractions for the project's reference.
std::string LossUnit(const TMainArray& a) {
  // A missing project, or a parent of another class, gives a null pointer and falls back to the
  // STC reference. A reference other than STC or PNom gives an empty text, so the line is printed
  // without a unit.
  const auto* prj = dynamic_cast<const TProjet*>(a.ProjectParent());
  const tACLossesRef ref = prj != nullptr ? prj->ACLossesRef : lrSTC;
  if (ref == lrSTC) return " " + T("PCatSTC");
  if (ref == lrPNom) return " " + T("PCatPNom");
  return {};
}

// Uses the same fallback as LossUnit. PrintTransfoParams takes its labels from this one and its
// units from the other, so the two must keep agreeing.
tACLossesRef LossRef(const TMainArray& a) {
  const auto* prj = dynamic_cast<const TProjet*>(a.ProjectParent());
  return prj != nullptr ? prj->ACLossesRef : lrSTC;
}

// Any other material gives an empty word, and the wire line then shows only its section.
std::string MetalWord(TWireMaterial m) {
  if (m == wmCopper) return T("Copper", toCapital);
  if (m == wmAluminium) return T("Aluminium_Short", toCapital);
  return {};
}

// Returns the place of the module block among the children of aInto.
size_t ModuleAndInverterBlocks(TMainArray& a, TSubArray& s, TReportBlockContent& into, bool isGrid) {
  // The place is read before the module block is added, so it is that block's own index. Callers
  // keep it rather than a reference because it stays right when later blocks are appended to the
  // same parent.
  const size_t modAt = into.Children.size();
  TReportBlockContent& mod = into.AddChild(T("PVModule", toCapital), "SubArrayPVModule");
  mod.SetPosition(1, true);
  mod.ChildColumns = 1;
  PrintPVModuleBlock(s, mod);
  PrintModuleCountBlock(s, mod);
  PrintOperCondBlock(s, mod);
  // The module block must be complete before this point: adding the inverter block to the same
  // parent can move its children, and mod would then refer to freed memory.
  if (isGrid) {
    const std::string unit = InverterPowerUnitStr(a);
    TReportBlockContent& inv = into.AddChild(T("Inverter", toCapital), "SubArrayPVModule");
    inv.SetPosition(2, true);
    inv.ChildColumns = 1;
    PrintInverterBlock(s, inv, unit);
    PrintInverterGroupBlock(s, inv, unit);
    PrintInverterCharacBlock(s, inv, unit);
  }
  // The optimizer block is added to the parent itself, beside the module and inverter columns and
  // not inside one of them.
  if (s.UsesOptimizer() && s.Optimizer) PrintOptimizerBlock(s, into);
  return modAt;
}

// The returned reference is to the section's newest child and holds only until another child is
// added to the section. Filling the block's own children does not disturb it.
TReportBlockContent& SubArrayBlock(const TMainArray& a, const TSubArray& s, TReportBlockContent& section,
                                   bool oneOrient) {
  TReportBlockContent& b = section.AddChild({}, "PVArraySubArray" + std::to_string(a.IndexOf(&s)));
  b.BlockWidth = 99;
  b.ChildColumns = 2;
  // With a single orientation a title is enough to tell the sub-arrays apart; otherwise the
  // orientation is printed at the head of each block.
  if (oneOrient) SetPrintBlockTitle(s, b, true);
  else PrintOrientationBlock(s, b);
  return b;
}

}  // namespace

tUnitIdent InverterPowerBaseUnit(const TMainArray& aArray) {
  // Apparent power (kVA) is chosen only when the system uses a power factor and at least one of
  // its two power limits is set as apparent. An array without a system gets kWac.
  const TSysteme* sys = aArray.SystemeParent();
  if (sys != nullptr && sys->UsesPowerFactor() && (sys->IsForcePNomInvAppPower() || sys->isPMaxGridAppPower()))
    return uikVA;
  return uikWac;
}

std::string InverterPowerUnitStr(const TMainArray& aArray) { return " " + U(InverterPowerBaseUnit(aArray)); }

namespace {
TPrintOptions StoredObjectOptions() {
  return {TPrintOption::proGlbNewPage, TPrintOption::proObjNameAndComment, TPrintOption::proObjFileNameAndDate};
}
}  // namespace

// proArrACLosses is not among these options, so ArrayReport prints the AC wiring and transformer
// blocks only for a caller that adds it.
TPrintOptions GetPrintOptions(const TMainArray& /*aArray*/) {
  TPrintOptions o = StoredObjectOptions();
  o.Include(TPrintOption::proArrFieldParams).Include(TPrintOption::proArrLossFactor);
  o.Include(TPrintOption::proArrIAMGraph).Include(TPrintOption::proArrLossGraph);
  o.Include(TPrintOption::proArrBifacial).Include(TPrintOption::proArrSolarEdge);
  return o;
}

TPrintOptions GetPrintOptions(const TSubArray& /*aSubArray*/) { return StoredObjectOptions(); }

// Sections are appended to one top block in a fixed order, each under its own option. The loss
// plot needs both its option and a plot from the caller; a null pointer leaves it out. The array
// is taken as non-const because several of the printing functions need it so.
TReportBlockContent ArrayReport(TMainArray& aArray, const TPrintOptions& aOptions, const TLossEffectsPlot* aLossPlot) {
  TReportBlockContent top;
  top.Name = "MainArrayPrint";
  if (aOptions.Has(TPrintOption::proArrBifacial) && aArray.UsesBiFacial())
    if (auto* b = dynamic_cast<TBiFacial*>(aArray.BiFacial.get())) PrintBifacial(*b, top);
  // Passing true for aParentIsTop puts the array's blocks directly in the top block, without a
  // titled section around them. Only a grid system gets the inverter blocks.
  if (aOptions.Has(TPrintOption::proArrFieldParams))
    PrintArrayCharacteristics(aArray, top, aArray.SystemType() == stGrid, true);
  if (aOptions.Has(TPrintOption::proArrLossFactor)) PrintLossFactors(aArray, top);
  if (aOptions.Has(TPrintOption::proArrACLosses)) {
    PrintACWiringLosses(aArray, top);
    PrintACTransfoLosses(aArray, top);
  }
  if (aOptions.Has(TPrintOption::proArrLossGraph) && aLossPlot != nullptr) PrintLossEffectsPlot(aArray, top, *aLossPlot);
  return top;
}

// Works in two stages: first the module, inverter and optimizer blocks, directly for a single
// sub-array or kind by kind for several, then the totals and the system's own blocks in an order
// set by the system type. Nothing is printed without a plane, since the number of orientations is
// read from it.
void PrintArrayCharacteristics(TMainArray& a, TReportBlockContent& aParent, bool isGrid, bool aParentIsTop) {
  const TPlanCapteurs* plane = a.PlanCaptParent();
  if (plane == nullptr) return;
  const bool single = a.NSubArrays() <= 1;
  // A single sub-array counts as one orientation whatever the plane defines, so no orientation
  // block is printed for it.
  const bool oneOrient = single || plane->NOrient <= 1;
  const std::string title = single ? T("PVArrayCharacteristics")
                                   : T("PVArraysCharacteristics") + "   (" + std::to_string(a.NSubArrays()) + "  " +
                                         T("KindsOfArraysDefined", toCloseBracket);
  TReportBlockContent* section = &aParent;
  // The title is used only when a section is created here; in a top block the content is added to
  // aParent itself.
  if (!aParentIsTop) {
    section = &aParent.AddChild(title, "PVArrayCharac");
    section->BlockWidth = 99;
  }
  section->ChildColumns = 2;
  // The last module block made, as its path of child places under the section: blocks added later move the
  // children in memory, so no address is kept.
  std::vector<size_t> lastModulePath;
  if (single) {
    TSubArray* s = a.SubArray(1);
    if (s == nullptr) return;
    // A path of one index means that the module block is a direct child of the section.
    lastModulePath = {ModuleAndInverterBlocks(a, *s, *section, isGrid)};
    if (isGrid && a.HasSolarEdge() && !a.IsOldSolarEdge()) PrintSEPhysicalInverters(a, section);
  } else {
    for (const std::string& kind : a.SubArrayKindList()) {
      const std::vector<TSubArray*> subs = a.SubArraysInKind(kind);
      if (subs.empty()) continue;
      if (subs.size() == 1) {
        TReportBlockContent& b = SubArrayBlock(a, *subs[0], *section, oneOrient);
        // Read after SubArrayBlock has added its block, so the new block is the last child. The
        // path {2, 0}, for example, stands for the first child of the section's third child.
        const size_t bAt = section->Children.size() - 1;
        lastModulePath = {bAt, ModuleAndInverterBlocks(a, *subs[0], b, isGrid)};
        if (isGrid && a.HasSolarEdge() && !a.IsOldSolarEdge()) PrintSEPhysicalInverters(a, &b);
        continue;
      }
      // Here the index is read before the block is added, so the current size is the place the
      // group is about to take.
      const size_t groupAt = section->Children.size();
      TReportBlockContent& group = section->AddChild({}, "PVArraySubArrayGroup" + kind);
      group.BlockWidth = 99;
      group.ChildColumns = 2;
      TSubArrayGroup view;
      view.AddRange(subs);
      bool oneModel = false, oneLayout = false;
      // Tells whether the whole kind shares one optimizer model and one layout. The answer decides
      // below between one optimizer block for the group and one for each sub-array.
      a.CheckSingleDCConvModelLayout(oneModel, oneLayout, &view);
      int64_t nMod = 0;
      double pNom = 0, nInv = 0, pInv = 0;
      for (const TSubArray* s : subs) {
        // The cast comes before the multiplication so that the product is made in 64 bits; casting
        // the result would be too late for a product beyond the 32-bit range.
        nMod += static_cast<int64_t>(s->NModSerie) * s->NStringCh;
        pNom += s->PNomPV(0, 0);
        nInv += s->NInverterTot();
        pInv += s->PNomInvAC();
      }
      // With SolarEdge and one kind only, the physical inverters of the list count.
      if (a.HasSolarEdge() && a.SubArrayKindList().size() == 1)
        if (const TSEInverterList* se = a.SEInverterList ? std::as_const(*a.SEInverterList).SEList() : nullptr)
          nInv = se->NSEInverter(), pInv = se->PNomInvTot();
      // The printed count and the singular or plural word take an int, so a sum outside its range
      // is held at the nearest limit instead of wrapping round.
      const int nModI = static_cast<int>(std::clamp<int64_t>(nMod, INT32_MIN, INT32_MAX));
      // One member describes the module and inverter of the whole kind. The last one is used, and
      // the counts and powers beside it are the sums over all members.
      TSubArray& last = *subs.back();
      lastModulePath = {groupAt, group.Children.size()};
      TReportBlockContent& mod = group.AddChild(T("PVModule", toCapital), "SubArrayGroupPVModule");
      mod.SetPosition(1, true);
      mod.ChildColumns = 1;
      PrintPVModuleBlock(last, mod);
      TReportBlockContent& sums = mod.AddChild({}, {});
      sums.AddLine(T("NbOfPVModules"), std::to_string(nModI), UnitSingleOrPlural(nModI));
      sums.AddLine(T("Nominal_STC"), EnergyPowerStr(2, 2, pNom, true, false), EnergyPowerStr(2, 2, pNom, false, true));
      if (isGrid) {
        const std::string unit = InverterPowerUnitStr(a);
        TReportBlockContent& inv = group.AddChild(T("Inverter", toCapital), "SubArrayGroupPVModule");
        inv.SetPosition(2, true);
        inv.ChildColumns = 1;
        PrintInverterBlock(last, inv, unit);
        TReportBlockContent& isums = inv.AddChild({}, {});
        // The rounded value only picks the singular or plural word. The line itself prints the
        // count with up to one decimal, since inverters may be counted in fractions when their
        // inputs are used separately.
        const int nInvI = static_cast<int>(std::nearbyint(nInv));
        isums.AddLine(T("NumberOfInverters"), ReStrCompact(nInv, 1), UnitSingleOrPlural(nInvI));
        // Decimals shrink as the power grows: 0.85 is printed with two, 45.3 with one and 250 with
        // none.
        isums.AddLine(T("TotalPower"), ReStr(pInv, 0, pInv < 1 ? 2 : pInv < 100 ? 1 : 0), unit);
      }
      const bool groupOptimizer = oneModel && oneLayout;
      if (last.UsesOptimizer() && last.Optimizer && groupOptimizer) PrintOptimizerBlock(last, group);
      // SubArrayBlock adds to the section and can move the group block, so group and the blocks
      // inside it must not be used from here on. That is why the group's optimizer block is
      // printed before this loop.
      for (TSubArray* s : subs) {
        TReportBlockContent& b = SubArrayBlock(a, *s, *section, oneOrient);
        const std::string unit = InverterPowerUnitStr(a);
        PrintModuleCountBlock(*s, b);
        if (isGrid) PrintInverterGroupBlock(*s, b, unit);
        PrintOperCondBlock(*s, b);
        if (isGrid) PrintInverterCharacBlock(*s, b, unit);
        // Printed for each sub-array only when the group block could not speak for all of them, so
        // an optimizer is described once, either there or here.
        if (s->UsesOptimizer() && s->Optimizer && !groupOptimizer) PrintOptimizerBlock(*s, b);
      }
    }
  }
  TSysteme* sys = a.SystemeParent();
  // An array without a system ends here, with neither totals nor system blocks.
  if (sys == nullptr) return;
  // The system's own blocks beside the array: a grid storage's battery, charger and battery inverter after the
  // array's totals; a DC grid's or a stand-alone system's main blocks (grid, battery pack, controller, back-up)
  // before them.
  const TPrintOptions systemBlocks{TPrintOption::proSysMainParams, TPrintOption::proSysGridBattery};
  switch (sys->SystemType) {
    case stGrid:
      PrintTotalPVPower(a, *section);
      if (isGrid) PrintTotalInvPower(a, *section);
      PrintSystem(*sys, systemBlocks, section);
      break;
    case stDCGrid:
    case stBattery:
      PrintSystem(*sys, systemBlocks, section);
      PrintTotalPVPower(a, *section);
      break;
    case stPumping: {
      // Walks the kept path down from the section so that the total sits inside the last module
      // block. With the path {1, 0} it ends at section->Children[1].Children[0]; an empty path
      // leaves the total in the section itself.
      TReportBlockContent* into = section;
      for (const size_t k : lastModulePath) into = &into->Children[k];
      PrintTotalPVPower(a, *into);
      // The pump, its operating points and count, and its control device sit beside the array that feeds them;
      // the water source, tank and pipes belong to the general parameters.
      PrintPumpingSystem(*sys,
                         TPrintOptions{TPrintOption::proSysPmpCharacPump, TPrintOption::proSysPmpOperCondPump,
                                       TPrintOption::proSysPmpRegul},
                         section);
      break;
    }
    default: PrintTotalPVPower(a, *section); break;
  }
}

void PrintTotalPVPower(const TMainArray& a, TReportBlockContent& aBlock) {
  TReportBlockContent& b = aBlock.AddChild(T("TotalPVPower", toCapital), "PVArrayTotalPVPower");
  b.SetPosition(1, true);
  const double p = a.PNomPV(0, 0);
  // Small arrays get more decimals: 0.845 kWp is printed with three, 3.25 with two, and anything
  // from 5 kWp up as a whole number.
  b.AddLine(T("Nominal_STC"), ReStr(p, 0, p < 1 ? 3 : p < 5 ? 2 : 0), T("kWp"));
  b.AddLine(T("Total", toCapital), std::to_string(a.NModuleTot(0)), T("Modules"));
  // A pumping system's block stops after the power and the module count; the areas are left out.
  if (a.SystemType() == stPumping) return;
  const double area = a.ModulesArea(0);
  b.AddLine(T("ModuleArea"), ReStrSignif(area, 0, 3, 1), U(uim2));
  const double cells = a.CellsArea();
  // Cell areas of 0.1 m² or less are taken as undefined and give no line.
  if (cells > 0.1) b.AddLine(T("CellArea"), ReStrSignif(cells, 0, 3, 1), U(uim2));
}

// Turns a fractional count into whole inverters and the part left over: 2.5 gives 3 inverters with
// 0.5 unused. A fraction under 0.05 is taken as rounding noise, so 3.02 gives 3 and nothing
// unused. Zero, negative, infinite and undefined counts give the default result.
TWholeInverters WholeInverters(double aNInverterTot) {
  if (!std::isfinite(aNInverterTot) || aNInverterTot <= 0) return {};
  const double f = aNInverterTot - std::floor(aNInverterTot);
  if (f < 0.05) return {static_cast<int>(std::nearbyint(aNInverterTot)), 0.0};
  return {static_cast<int>(std::ceil(aNInverterTot)), 1 - f};
}

std::string WholeInvertersText(double aNInverterTot) {
  const TWholeInverters w = WholeInverters(aNInverterTot);
  std::string s = std::to_string(w.Count);
  // For 2.5 inverters the text is the count 3 followed by "(0.5 ...)" with the word for unused; a
  // whole count stands alone.
  if (w.Unused > 0) s += " (" + ReStr(w.Unused, 0, 1) + " " + T("Unused") + ")";
  return s;
}

void PrintTotalInvPower(const TMainArray& a, TReportBlockContent& aBlock) {
  TReportBlockContent& b = aBlock.AddChild(T("TotalInvPower", toCapital), "PVArrayTotalInvPower");
  b.SetPosition(2, true);
  const double pInv = a.PNomInvAC();
  // One decimal is kept below 80, and up to 300 when the array has SolarEdge inverters; larger
  // powers are printed without decimals. The same precision serves the maximum power, so the two
  // lines can be compared.
  const uint8_t d = (pInv < 80 || (a.HasSolarEdge() && pInv < 300)) ? 1 : 0;
  const std::string unit = InverterPowerUnitStr(a);
  b.AddLine(T("TotalPower"), ReStrCompact(pInv, d), unit);
  const double pMax = a.PMaxOut();
  // The maximum is shown only when it is defined and really differs from the nominal power;
  // otherwise the line would repeat the one above.
  if (pMax > 0 && std::fabs(pMax - pInv) > 1e-6) b.AddLine(T("MaxPower", toCapital), ReStrCompact(pMax, d), unit);
  const TWholeInverters whole = WholeInverters(a.NInverterTot());
  // A whole count takes a single line. Otherwise a second line with an empty label shows the
  // unused part beneath the count: 2.5 inverters print as 3, then 0.5.
  if (whole.Unused <= 0) {
    b.AddLine(T("NumberOfInverters"), std::to_string(whole.Count), UnitSingleOrPlural(whole.Count));
  } else {
    b.AddLine(T("NbOfInverters"), std::to_string(whole.Count), UnitSingleOrPlural(whole.Count));
    b.AddLine({}, ReStr(whole.Unused, 0, 1), T("Unused"));
  }
  b.AddLine(T("PnomRatio"), ReStr(a.PNomRatio(), 0, 2), {});
  const TSysteme* sys = a.SystemeParent();
  // The limit's text appears only with a power factor below 1. The test for a system must stay in
  // this condition, because the argument on the next line reads from it.
  if (a.UsesPowerFactor() && a.CosPhi(0) < 1 && sys != nullptr)
    b.AddLine(a.PNomLimitModeStr(sys->IsForcePNomInvActPower() || sys->IsForcePNomInvAppPower() ? 2 : 1), {}, {});
  // The array's power sharing, from "allowed but not used" on.
  const TSharingState st = PNomSharingState(a, 0);
  if (st.I >= 3) b.AddLine(st.S);
}

// Each loss becomes a block of its own, in report order, and most are printed only when the loss
// is defined. Where sub-arrays may differ, a first pass compares them with sub-array 1; equal
// values then give one line, differing ones a full-width block with a child for each sub-array.
void PrintLossFactors(TMainArray& a, TReportBlockContent& aBlock) {
  double monthly = 0;
  // The sum only shows whether any month has a soiling loss; the printed average comes from
  // YearSoilingLoss. The monthly values are indexed from 1 to 12.
  for (size_t m = 1; m <= 12; ++m) monthly += a.SoilingLossM[m];
  if (a.SoilingLoss > 0.001 || monthly > 0.001) {
    TReportBlockContent& b = aBlock.AddChild(T("ArraySoilingLoss"), "PVArraySoilingLoss");
    // The soiling values are stored as fractions and printed as percentages, so 0.03 appears as
    // 3.0.
    b.AddLine(a.UsesMonthlySoiling() ? T("AverageLossFraction", toCapital) : T("LossFraction"),
              ReStr(a.YearSoilingLoss() * 100, 0, 1), Pc());
    if (a.UsesMonthlySoiling()) {
      b.BlockWidth = 99;
      // One row of twelve months, drawn as the monthly values table.
      TReportBlockContent& t = b.AddChild({}, "PVArraySoilingMonth");
      t.BlockWidth = 99;
      std::vector<std::string> head, row;
      for (int m = 1; m <= 12; ++m) {
        head.push_back(MonthName(m, 4, true));
        row.push_back(PercentStr(a.SoilingLossM[static_cast<size_t>(m)] * 100, 0, 1));
      }
      t.Table = {std::move(head), std::move(row)};
      AttachValueTable(t, std::make_shared<TValeursMensTab>(&a, 2));
    }
  }
  TReportBlockContent& th = aBlock.AddChild(T("ThermalLossFactor"), "PVArrayThermalLoss");
  // With measured array temperatures the thermal model's two coefficients are not printed; the
  // block says instead that the values come from the meteo file.
  if (a.UsesTempArrayMeasured()) {
    th.AddLine(T("TArrMes", toCapital));
    th.AddLine(T("ValuesReadMeteoFile"));
  } else {
    th.AddLine(T("ModuleTemperIrradiance", toCapital));
    th.AddLine(T("Uc_const"), ReStr(a.KTh, 0, 1), U(uiW_m2K));
    th.AddLine(T("Uv_wind"), ReStr(a.KThVent, 0, 1), U(uiW_m2K) + "/" + U(uim_s));
  }
  if (a.IsLightSoakingDefined())
    aBlock.AddChild(T("LightSoakingWithCIS"), "PVArrayLightSoakingLoss")
        .AddLine(T("GainFraction"), ReStr(a.LightSoakingEff(), 0, 1), Pc());
  // Everything below reads the first sub-array, so an array without any ends here, after its
  // soiling, thermal and light-soaking blocks.
  TSubArray* s1 = a.SubArray(1);
  if (s1 == nullptr) return;
  // With several sub-arrays whose DC loss is not global this block is left out.
  // PrintDCWiringLosses is the function that gives the array's value together with one for each
  // sub-array.
  if (a.NSubArrays() == 1 || a.IsDCLossGlobal()) {
    TReportBlockContent& b = aBlock.AddChild(T("BatchParDCWiringLoss"), "PVArrayWiringOhmicLoss");
    b.AddLine(T("GlobalArrayRes"), ReStrSignif(s1->RSCablageGlob(false), 0, 2, 3), U(uimOhm));
    if (a.NSubArrays() > 1)
      b.AddLine(T("GlobalWiringResistance"), ReStrSignif(a.RSCablageGlobal(), 0, 2, 3), U(uimOhm));
    b.AddLine(T("LossFraction"), ReStr(s1->RSCablageGlob(true), 0, 1), T("PCatSTC", toSpaceBefore));
  }
  if (s1->VDiodeSerie > 1e-9) {
    TReportBlockContent& b = aBlock.AddChild(T("SerieDiodeLoss"), "PVArraySerieDiodeLoss");
    b.AddLine(T("VoltageDrop"), ReStr(s1->VDiodeSerie, 0, 1), U(uiV));
    // The drop is given relative to the array voltage: 0.7 V on 700 V is printed as 0.1 %. While
    // VChMax is still zero the value is left blank, which avoids dividing by it.
    b.AddLine(T("LossFraction"), s1->VChMax > 1e-9 ? ReStr(s1->VDiodeSerie * 100 / s1->VChMax, 0, 1) : "",
              T("PCatSTC", toSpaceBefore));
  }
  bool mismatchDiffers = false, qualityDiffers = false;
  // The comparison asks GetMismatch_Simul for options 1 and 8 together, while the values printed
  // further down ask for option 1 alone.
  const double mism1 = s1->GetMismatch_Simul(1 | 8), qual1 = s1->GetPQualityModP();
  for (int32_t i = 2; i <= a.NSubArrays(); ++i) {
    TSubArray& s = *a.SubArray(i);
    if (std::fabs(s.GetMismatch_Simul(1 | 8) - mism1) > 1e-9) mismatchDiffers = true;
    if (std::fabs(s.GetPQualityModP() - qual1) > 1e-9) qualityDiffers = true;
  }
  if (a.IsLidLossDefined())
    aBlock.AddChild(T("LID_LightInducedDegrad"), "PVArrayLIDLoss")
        .AddLine(T("LossFraction"), ReStr(a.SetLidLossEff(), 0, 1), Pc());
  TReportBlockContent& q = aBlock.AddChild(T("ModuleQualityLoss"), "PVArrayModQualLoss");
  // The children are numbered from 0 in their names while the sub-arrays count from 1, hence the i
  // - 1. The same numbering is used for the mismatch, IAM, wiring and transformer blocks.
  if (qualityDiffers) {
    q.BlockWidth = 99;
    for (int32_t i = 1; i <= a.NSubArrays(); ++i) {
      const TSubArray& s = *a.SubArray(i);
      TReportBlockContent& c = q.AddChild({}, "PVArrayModQualLossSubArray" + std::to_string(i - 1));
      SetPrintBlockTitle(s, c, true);
      c.AddLine(T("LossFraction"), ReStr(s.PQualityModP, 0, 1), Pc());
    }
  } else {
    q.AddLine(T("LossFraction"), ReStr(qual1, 0, 1), Pc());
  }
  TReportBlockContent& mm = aBlock.AddChild(T("ModuleMismatchLosses"), "PVArrayModMismatchLoss");
  if (mismatchDiffers) {
    mm.BlockWidth = 99;
    for (int32_t i = 1; i <= a.NSubArrays(); ++i) {
      TSubArray& s = *a.SubArray(i);
      TReportBlockContent& c = mm.AddChild({}, "PVArrayModMismatchLossSubArray" + std::to_string(i - 1));
      SetPrintBlockTitle(s, c, true);
      c.AddLine(T("LossFraction"), ReStr(s.GetMismatch_Simul(1), 0, 1), T("PCatMPP", toSpaceBefore));
    }
  } else {
    mm.AddLine(T("LossFraction"), ReStr(a.GetMismatch_Simul(1), 0, 1), T("PCatMPP", toSpaceBefore));
    // The string mismatch is printed only in this branch, where the module mismatch is the same
    // everywhere. It also needs an array of version 6.6.4 or later and a loss of at least 0.01 %.
    if (a.GetVersion().IsNewerThanOrEqualTo(6, 6, 4) && s1->PMismString >= 0.01)
      aBlock.AddChild(T("StringsMismatchloss"), "PVArrayStringMismatchLoss")
          .AddLine(T("LossFraction"), ReStr(s1->PMismString, 0, 1), Pc());
  }
  if (a.UsesDegradation()) {
    TReportBlockContent& b = aBlock.AddChild(T("ModuleAverageDegrad"), "PVArrayModDegradLoss");
    b.AddLine(T("YearNo", toCapital), std::to_string(a.NoYearSimul), {});
    // The yearly rate divides the accumulated loss by the age at the middle of the simulated year:
    // in year 10 a loss of 3.8 % over 9.5 years gives 0.4 % a year. Year 0 would give a negative
    // age, so the rate is left blank.
    const double years = a.NoYearSimul - 0.5;
    b.AddLine(T("LossFactor", toCapital), years > 0 ? ReStrCompact(a.DegradLossFactor / years, 2) : "",
              Pc() + "/" + T("Year"));
    // The dispersion block needs an ageing model of this class; with none, or another class, the
    // cast gives null and only the average degradation is printed.
    if (const auto* ageing = dynamic_cast<const TAgeingModel*>(a.Ageing.get())) {
      TReportBlockContent& m = aBlock.AddChild(T("MismatchDueToDegrad"), "PVArrayModMismatchDegradadLoss");
      m.BlockWidth = 99;
      m.AddLine(T("ImpRMSdispersion"), ReStrCompact(ageing->GetModulesRMSYearISC(), 2), Pc() + "/" + T("Year"));
      m.AddLine(T("VmpRMSdispersion"), ReStrCompact(ageing->GetModulesRMSYearVoc(), 2), Pc() + "/" + T("Year"));
    }
  }
  // IAM: one block per sub-array when their laws differ, else the first one's.
  bool iamDiffers = false;
  // The loop stops at the first sub-array that differs; without that condition a later equal one
  // would overwrite the result with false.
  for (int32_t i = 2; i <= a.NSubArrays() && !iamDiffers; ++i) {
    const TSubArray& s = *a.SubArray(i);
    // Only bits 2, 3 and 4 of IsEqual's result count as a difference here. When one of the two has
    // no IAM, having one against having none is a difference, while two sub-arrays without any are
    // alike.
    if (s1->IAM && s.IAM) iamDiffers = s1->IAM->IsEqual(*s.IAM, 0) & ((1u << 2) | (1u << 3) | (1u << 4));
    else iamDiffers = (s1->IAM == nullptr) != (s.IAM == nullptr);
  }
  // With equal laws the loop runs once, for sub-array 1, under the general title; with differing
  // laws every sub-array gets a block titled with its own name.
  for (int32_t i = 1; i <= (iamDiffers ? a.NSubArrays() : 1); ++i) {
    const TSubArray& s = *a.SubArray(i);
    TReportBlockContent& b = aBlock.AddChild(iamDiffers ? std::string() : T("IAMLossFactor", toCapital),
                                             "PVArrayIAMLossSubArray" + std::to_string(i - 1));
    if (iamDiffers) SetPrintBlockTitle(s, b, false, T("IAMLossFactor", toCapital));
    // A sub-array without IAM keeps its titled block, without lines.
    if (!s.IAM) continue;
    if (s.IAM->UsesProfile()) {
      b.AddLine(T("IncidenceEffect") + " (IAM): " + s.IAM->DefaultComment());
      if (const TProfile* pr = s.IAM->IAMProfile.get(); pr != nullptr && pr->NPtsEff > 0) {
        // The profile's points in one row: incidence angles above, IAM factors below, drawn as the monthly
        // values table of the sub-array.
        b.BlockWidth = 99;
        TReportBlockContent& t = b.AddChild({}, "PVArrayIAMProfile");
        t.BlockWidth = 99;
        // Both limits are needed: NPtsEff is the number of points in use, and the size of Pts
        // keeps the loop within the points that are stored.
        const int n = std::min<int>(pr->NPtsEff, static_cast<int>(pr->Pts.size()));
        std::vector<std::string> head, row;
        for (int k = 0; k < n; ++k) {
          head.push_back(ReStr(pr->Pts[static_cast<size_t>(k)].X, 0, 0) + U(uiDeg));
          row.push_back(ReStr(pr->Pts[static_cast<size_t>(k)].Y, 0, 3));
        }
        t.Table = {std::move(head), std::move(row)};
        // Painting reads the sub-array's profile only.
        AttachValueTable(t, std::make_shared<TValeursMensTab>(const_cast<TSubArray*>(&s), 1));
      }
    } else {
      b.AddLine(T("ASHRAEparam", toColonAfter) + T("ASHRAEFormula"));
      b.AddLine(T("b0Param"), ReStr(s.IAM->B0_IAM, 0, 2), {});
    }
  }
  if (a.UsesFSSpectralCorr()) {
    TReportBlockContent& b = aBlock.AddChild(T("SpectralCorrection"), "PVArraySpectralCorr");
    b.BlockWidth = 99;
    b.AddLine(T("FirstSolarModelShort"));
    // Without a spectral correction object the block keeps only the line that names the model.
    const TSpectralCorrection* sc = a.fSpectralCorrection ? a.fSpectralCorrection->SpectralCorrection() : nullptr;
    if (sc != nullptr) {
      if (sc->UseRelHum()) b.AddLine(T("PrecWatFromRelHumShort"));
      // Drawn as a report table of 690 x 480 over the block's width, as the coefficients' header and row need.
      TReportBlockContent& t = b.AddChild({}, "PVArraySpectralCoeffTable");
      t.BlockWidth = 99;
      t.Image = TReportImageSlot{};
      t.Image->ColumnsInParent = 99;
      t.Image->TableWidth = 690;
      t.Image->TableHeight = 480;
      t.Image->TableColumnsSame = true;
      // The row starts with the name of the coefficient set, and the loop below adds C0 to C5, so
      // it ends with the same seven columns as the header. A new coefficient needs a change in
      // both places.
      t.Table = {{T("SpcCrrCoefficientSet"), "C0", "C1", "C2", "C3", "C4", "C5"}, {sc->GetCoeffSetStr()}};
      for (int k = 0; k <= 5; ++k) t.Table[1].push_back(GeneralReal(sc->GetCoefficient(k)));
    }
  }
}

// The array's overall values come first, then a two-column block with one child for each
// sub-array. The first block is finished before the second is added, because adding to aParent may
// move it.
void PrintDCWiringLosses(const TMainArray& a, TReportBlockContent& aParent) {
  TReportBlockContent& g = aParent.AddChild({}, "PVArrayWiringOhmicLoss");
  g.ForceLineReturn = true;
  g.AddLine(T("GlobalWiringResistance"), ReStrSignif(a.RSCablageGlob(false), 0, 2, 3), U(uimOhm));
  g.AddLine(T("LossFraction"), ReStr(a.RSCablageGlob(true), 0, 1), T("PCatSTC", toSpaceBefore));
  TReportBlockContent& subs = aParent.AddChild({}, "PVArrayWiringOhmicLoss");
  subs.BlockWidth = 99;
  subs.ChildColumns = 2;
  for (int32_t i = 1; i <= a.NSubArrays(); ++i) {
    const TSubArray& s = *a.SubArray(i);
    TReportBlockContent& c = subs.AddChild({}, "PVArrayWiringOhmicLossSubArray" + std::to_string(i - 1));
    SetPrintBlockTitle(s, c, true);
    c.AddLine(T("GlobalArrayRes"), ReStrSignif(s.RSCablageGlob(false), 0, 2, 3), U(uimOhm));
    c.AddLine(T("LossFraction"), ReStr(s.RSCablageGlob(true), 0, 1), T("PCatSTC", toSpaceBefore));
  }
}

// Follows the circuit outwards: inverters to the transformer or injection point, then the
// medium-voltage line, then the high-voltage line. The circuit values are computed once into a
// local object and shared by the three parts. The array is not const here, as the medium-voltage
// part may write an average length into it.
void PrintACWiringLosses(TMainArray& a, TReportBlockContent& aParent) {
  if (!a.IsResACDefined()) return;
  const std::string lossUnit = LossUnit(a);
  TArrayAC ac = InitValuesAC_Ref(a);
  aParent.ChildColumns = 2;
  // Both texts stay empty for a kind of connection not listed here. The prefix gives the number of
  // conductors ahead of the section in the medium- and high-voltage wire lines; coBi shares the
  // texts of coTri.
  std::string phase, prefix;
  if (ac.MonoTriCh == coMono) {
    phase = T("mono");
    prefix = "2 x ";
  } else if (ac.MonoTriCh == coTri || ac.MonoTriCh == coBi) {
    phase = T("tri");
    prefix = "3 x ";
  }
  // A value below 1 means no medium-voltage transformer, so the inverter line runs to the
  // injection point. The value 2 is the case in which each sub-array has its own transformer and
  // line length.
  const int mvGlob = a.HasMVTransfoGlob();
  TReportBlockContent& inv =
      mvGlob < 1 ? aParent.AddChild(T("InvLine_ToInjection", toCapital), "PVArraySystemWiringInvToInjection")
                 : aParent.AddChild(T("InvLine_ToMVTransfo", toCapital), "PVArraySystemWiringInvToMVTransfo");
  inv.BlockWidth = 99;
  inv.ChildColumns = 2;
  inv.AddLine(T("InverterVoltage"), ReStr(ac.VAC_Inv, 0, 0), U(uiVac) + " " + phase);
  double lossKW = 0;
  // Circuits defined by inverter add up one loss for each sub-array; otherwise the array's circuit
  // gives a single loss. Both are in kW, so the same percentage is formed below: 1.5 kW on a
  // reference of 300 kW is printed as 0.50.
  if (a.IsResACByInverter()) {
    for (TSubArrayAC& s : ac.SubArrays) lossKW += ACWireLosskW_Ref(ac, s, false, 0);
  } else {
    lossKW = ac.ACWireLosskW_Ref(0);
  }
  inv.AddLine(a.ACWireLossFracLbl(), ac.PAC_Ref > 1e-9 ? ReStr(lossKW / ac.PAC_Ref * 100, 0, 2) : "", lossUnit);
  for (int32_t sect : a.ACWireNoSectList()) {
    // The width test below works out at 66 characters: 66 x 1.8 x 0.8 is just over 95, while 65
    // gives 93.6. It counts bytes, so accented letters in UTF-8 reach the limit a little sooner.
    TReportBlockContent& b = inv.AddChild(a.ACWireInvNames(sect), "PVArrayACWiringInvSect-" + std::to_string(sect));
    // A long list of inverter models takes the whole width. The title's printed width is known only to the report
    // engine, a layer above this one: it is taken here at 1.8 mm a character of the report's body font.
    if (static_cast<double>(b.Title.size()) * 1.8 * 0.8 > 95) b.BlockWidth = 99;
    b.AddLine(a.ACWireSectionLbl(sect), MetalWord(a.ACWireMetal) + " " + a.ACWireSectionVal(sect), U(uimm2));
    b.AddLine(a.ACWireLengthLbl(sect), a.ACWireLengthAver(sect), U(uim));
  }
  // The section number is checked against 1 to 33 before WireSection is called with it.
  if (mvGlob > 0 && a.MVWireNoSect >= 1 && a.MVWireNoSect <= 33) {
    bool allEqual = true;
    // With one line for each sub-array, the lengths are averaged and compared with the first. A
    // difference of up to 1 m counts as equal, so 100 and 100.8 share one description while 100
    // and 102 are listed separately.
    if (mvGlob == 2 && a.NSubArrays() > 0) {
      double sum = 0;
      const double first = a.SubArray(1)->MVWireLength;
      for (int32_t i = 1; i <= a.NSubArrays(); ++i) {
        sum += a.SubArray(i)->MVWireLength;
        if (std::fabs(a.SubArray(i)->MVWireLength - first) > 1) allEqual = false;
      }
      // The average is stored in the array and in the local circuit alike: the printed length is
      // read from the first and the loss is computed from the second, so they must match. The
      // array keeps this value after the report.
      a.MVWireLength = sum / a.NSubArrays();
      ac.MVWireLength = a.MVWireLength;
    }
    // Tested after the averaging, so that lengths defined only in the sub-arrays still count. A
    // zero length leaves the whole block out.
    if (a.MVWireLength > 1e-9) {
      TReportBlockContent& mv =
          a.IsHVTransfoDefined() ? aParent.AddChild(T("MVLine_toHVTransfo"), "PVArraySystemWiringMVToHVTransfo")
                                 : aParent.AddChild(T("MVLine_toInjection"), "PVArraySystemWiringMVToInjection");
      mv.AddLine(T("MVVoltage"), ReStrCompact(a.VAC_Trf_MV * 0.001, 1), U(uikV));
      const double section = WireSection(a.MVWireNoSect);
      // Takes the target block as an argument because the same wire line goes either into the
      // line's own block or into each sub-array's. Sections below 3.9 mm² keep one decimal, so 2.5
      // is not printed as a whole number.
      const auto wires = [&](TReportBlockContent& b) {
        b.AddLine(T("Wires"), MetalWord(a.MVWireMetal) + " " + prefix + ReStr(section, 0, section < 3.9 ? 1 : 0),
                  U(uimm2));
      };
      const auto loss = [&](const std::string& title) {
        mv.AddLine(title, ReStr(ac.MVWireLossFrac_Ref(0) * 100, 0, 2), lossUnit);
      };
      // One transformer gives the plain description. Several, or one in each sub-array, give
      // either one averaged description or a child for each sub-array with its own length; the
      // loss is then a single average for all.
      if (ac.MVNbTransfosEff() == 1) {
        wires(mv);
        mv.AddLine(T("Length", toCapital), ReStr(a.MVWireLength, 0, 0), U(uim));
        loss(T("LossFraction"));
      } else if (ac.MVNbTransfosEff() > 1 || mvGlob == 2) {
        if (allEqual) {
          mv.AddLine(T("AverageEachInverter"));
          wires(mv);
          mv.AddLine(T("Length", toCapital), ReStr(a.MVWireLength, 0, 0), U(uim));
          loss(T("LossFraction"));
        } else {
          mv.BlockWidth = 99;
          mv.ChildColumns = 2;
          for (int32_t i = 1; i <= a.NSubArrays(); ++i) {
            const TSubArray& s = *a.SubArray(i);
            TReportBlockContent& c = mv.AddChild({}, "PVArrayACWiringSubArray" + std::to_string(i - 1));
            SetPrintBlockTitle(s, c, true);
            wires(c);
            c.AddLine(T("Length", toCapital), ReStr(s.MVWireLength, 0, 0), U(uim));
          }
          loss(T("AverageLossFraction"));
        }
      }
    }
  }
  // The high-voltage line needs a defined transformer, a section number from 1 to 33 and a length
  // of more than 1 m.
  if (a.IsHVTransfoDefined() && a.HVWireNoSect >= 1 && a.HVWireNoSect <= 33 && a.HVWireLength > 1) {
    TReportBlockContent& hv = aParent.AddChild(T("HVLine_toInjection", toCapital), "PVArraySystemWiringHVToInjection");
    hv.AddLine(T("HVLineVoltage"), ReStrCompact(a.VAC_Trf_HV * 0.001, 1), U(uikV));
    const double section = WireSection(a.HVWireNoSect);
    hv.AddLine(T("Wires"), MetalWord(a.HVWireMetal) + " " + prefix + ReStr(section, 0, section < 3.9 ? 1 : 0),
               U(uimm2));
    hv.AddLine(T("Length", toCapital), ReStr(a.HVWireLength, 0, 0), U(uim));
    hv.AddLine(T("LossFraction"), ReStr(ac.HVWireLossFrac_Ref() * 100, 0, 2), lossUnit);
  }
}

// aCount sets the layout. A value of 1 describes the only transformer in one column; above 1, a
// block for one transformer is followed by one for the full system; -1, used for a transformer of
// one sub-array, describes a single one in two columns without the full system. aPRef is the power
// of all the transformers together, and the loss fractions refer to it.
void PrintTransfoParams(const TMainArray& a, int aCount, double aPDS, double aIronDS, double aCopperDS, double aPRef,
                        double aIronFrac, double aResFrac, double aR, TReportBlockContent& aBlock) {
  // The divisor is at least 1, so -1 describes one transformer and a count of 0 cannot cause a
  // division by zero.
  const int n = std::max(std::abs(aCount), 1);
  aBlock.ChildColumns = aCount == 1 ? 1 : 2;
  const tACLossesRef ref = LossRef(a);
  const std::string p = ref == lrSTC ? T("NominalPowerAtSTC", toCapital)
                        : ref == lrPNom ? T("NominalPowerAtPNom", toCapital)
                                        : std::string();
  const std::string u = LossUnit(a);
  std::string conn = T(a.UsesTrfNightDisconnect() ? "NightDisconnect" : "24_24_Connexion", toBrackets);
  // The number and its unit come from two separate calls, so both must be given the same power for
  // the pair to agree.
  const auto kva = [](double x) { return EnergyPowerStr(6, 2, x, true, false); };
  const auto kvaUnit = [](double x) { return EnergyPowerStr(6, 2, x, false, true); };
  // A nominal power above 1 kVA means that datasheet values are defined, and the losses are then
  // given relative to it. Otherwise everything is derived from the reference power: 2000 kW over 2
  // transformers with an iron loss fraction of 0.001 gives 1000 each and a loss of 1.00.
  if (aPDS > 1) {
    if (aCount > 1) conn.clear();
    TReportBlockContent& b = aBlock.AddChild(T("TransfoFromDatasheets"), "PVArrayTransfoDescFromDataSheet");
    b.AddLine(T("NominalPower", toCapital), ReStr(aPDS, 0, 0), U(uikVA));
    b.AddLine(T("IronLoss") + " " + conn, ReStr(aIronDS, 0, 2), U(uikVA));
    b.AddLine(T("IronLossFraction"), ReStr(aIronDS * 100 / aPDS, 0, 2), Pc() + " " + T("OfPNom"));
    b.AddLine(T("CopperLoss"), ReStr(aCopperDS, 0, 2), U(uikVA));
    b.AddLine(T("CopperLossFraction"), ReStr(aCopperDS * 100 / aPDS, 0, 2), T("PCatPNom"));
    b.AddLine(T("CoilsEquivalentResistance", toCapital), "3 x " + ReStr(aR, 0, 2), U(uimOhm));
  } else {
    TReportBlockContent& b = aBlock.AddChild(T(n == 1 ? "TransformerParameters" : "OneTransfoParameters"),
                                             "PVArrayTransfoDescFromDataSheet");
    b.AddLine(p, kva(aPRef / n), kvaUnit(aPRef / n));
    b.AddLine(T("IronLoss") + " " + conn, ReStr(aPRef * aIronFrac / n, 0, 2), U(uikVA));
    b.AddLine(T("IronLossFraction"), ReStr(aIronFrac * 100, 0, 2), u);
    b.AddLine(T("CopperLoss"), ReStr(aPRef * aResFrac / n, 0, 2), U(uikVA));
    b.AddLine(T("CopperLossFraction"), ReStr(aResFrac * 100, 0, 2), u);
    // Resistances above 100 mΩ are printed without decimals.
    b.AddLine(T("CoilsEquivalentResistance", toCapital), "3 x " + ReStr(aR, 0, aR > 100 ? 0 : 2), U(uimOhm));
  }
  // The values here are for all the transformers together, so nothing is divided by n.
  if (aCount > 1) {
    const std::string t = ref == lrSTC ? T("OperatingLossesSTC") : ref == lrPNom ? T("OperatingLossesPNom") : "";
    TReportBlockContent& b = aBlock.AddChild(t + "  (" + T("FullSystem") + ")",
                                             std::string("PVArrayTransfoOperLoss") + (ref == lrPNom ? "PNom" : "STC"));
    b.AddLine(T("NbIdenticalMVTransfos"), std::to_string(n), {});
    b.AddLine(p, kva(aPRef), kvaUnit(aPRef));
    b.AddLine(T("IronLoss") + " " + conn, ReStr(aIronFrac * aPRef, 0, 2), U(uikVA));
    // With datasheet values the fractions above refer to the transformer's nominal power, so those
    // relative to the reference are added here. Without a datasheet the block above already shows
    // them.
    if (aPDS > 1) b.AddLine(T("IronLossFraction"), ReStr(aIronFrac * 100, 0, 2), u);
    b.AddLine(T("CopperLoss"), ReStr(aResFrac * aPRef, 0, 2), U(uikVA));
    if (aPDS > 1) b.AddLine(T("CopperLossFraction"), ReStr(aResFrac * 100, 0, 2), u);
  }
}

void PrintACTransfoLosses(const TMainArray& a, TReportBlockContent& aParent) {
  if (!a.IsResACDefined()) return;
  TArrayAC ac = ArrayACValues(a);
  const int mvGlob = a.HasMVTransfoGlob();
  // One description serves when the sub-arrays' own transformers are all alike.
  const bool identical = !ac.SubArrays.empty() && AreIdenticalTransfos(ac);
  if (mvGlob == 1 || (mvGlob == 2 && identical)) {
    TReportBlockContent& mv = aParent.AddChild(T("MVTransfo"), "PVArrayMVTransfo");
    mv.BlockWidth = 99;
    mv.AddLine(T("MediumVoltage"), ReStrCompact(a.VAC_Trf_MV / 1000, 1), U(uikV));
    if (mvGlob == 1) {
      PrintTransfoParams(a, a.MVNbTransfos, a.MVTrfDSNomPower, a.MVTrfDSIronLoss, a.MVTrfDSCopperLoss, ac.PAC_Ref,
                         ac.GetMVTrfIronLossFrac(), ac.GetMVTrfResLossFrac(), ac.TrfResistance(false), mv);
    } else {
      const int n = ac.MVNbTransfosEff();
      if (n > 1) mv.AddLine(T("XXIdenticalMVTransfos", {std::to_string(n)}));
      const TSubArrayAC& s = ac.SubArrays[0];
      // The first sub-array's transformer stands for all of them, but the reference power is the
      // whole array's; PrintTransfoParams divides it by n.
      PrintTransfoParams(a, n, s.MVTrfDSNomPower, s.MVTrfDSIronLoss, s.MVTrfDSCopperLoss, ac.PAC_Ref,
                         GetMVTrfIronLossFrac(ac, s), GetMVTrfResLossFrac(ac, s), TrfResistance(ac, s), mv);
    }
  } else if (mvGlob == 2) {
    TReportBlockContent& mv = aParent.AddChild(T("MVTransfo"), "PVArrayMVTransfo");
    mv.BlockWidth = 99;
    mv.ChildColumns = 2;
    mv.AddLine(a.IsHVTransfoDefined() ? T("MediumVoltage") : T("GridVoltage"), ReStrCompact(a.VAC_Trf_MV / 1000, 1),
               U(uikV));
    if (a.NSubArrays() > 1) mv.AddLine(T("OneTransfoInEachSubArray"));
    for (int32_t i = 1; i <= a.NSubArrays(); ++i) {
      const TSubArray& s = *a.SubArray(i);
      // The circuit's list counts from 0 and the array's sub-arrays from 1; both are taken to be
      // in the same order.
      TSubArrayAC& sa = ac.SubArrays[static_cast<size_t>(i - 1)];
      TReportBlockContent& c = mv.AddChild({}, "PVArrayMVTransfoSubArray" + std::to_string(i - 1));
      c.BlockWidth = 99;
      // Odd sub-arrays ask for position 1 and even ones for 0.
      c.SetPosition(i % 2, false);
      SetPrintBlockTitle(s, c, true);
      // The -1 asks for a single transformer without a full-system block, and the reference power
      // is this sub-array's own instead of the array's.
      PrintTransfoParams(a, -1, sa.MVTrfDSNomPower, sa.MVTrfDSIronLoss, sa.MVTrfDSCopperLoss, GetPAC_Ref(ac, sa),
                         GetMVTrfIronLossFrac(ac, sa), GetMVTrfResLossFrac(ac, sa), TrfResistance(ac, sa), c);
    }
  }
  if (a.IsHVTransfoDefined()) {
    TReportBlockContent& hv = aParent.AddChild(T("HVtransfo"), "PVArrayHVTransfo");
    hv.BlockWidth = 99;
    hv.AddLine(T("GridVoltage"), ReStrCompact(a.VAC_Trf_HV / 1000, 1), U(uikV));
    // The high-voltage transformer is described as a single one, against its own reference power
    // PAC_Ref_MV and not the PAC_Ref used for the medium-voltage ones.
    PrintTransfoParams(a, 1, a.HVTrfDSNomPower, a.HVTrfDSIronLoss, a.HVTrfDSCopperLoss, ac.PAC_Ref_MV,
                       ac.GetHVTrfIronLossFrac(), ac.GetHVTrfResLossFrac(), ac.TrfResistance(true), hv);
  }
}

// Forms the same percentage as the inverter line of PrintACWiringLosses, here from the values of
// ArrayACValues. A reference power of zero gives an empty text instead of a division by zero.
std::string ACWireLossFracVal(const TMainArray& a) {
  TArrayAC ac = ArrayACValues(a);
  double lossKW = 0;
  if (a.IsResACByInverter()) {
    for (TSubArrayAC& s : ac.SubArrays) lossKW += ACWireLosskW_Ref(ac, s, false, 0);
  } else {
    lossKW = ac.ACWireLosskW_Ref(0);
  }
  return ac.PAC_Ref > 1e-9 ? ReStr(lossKW / ac.PAC_Ref * 100, 0, 2) : std::string();
}

std::string ACWireLogCheck(TMainArray& a) {
  // The section texts read the circuit's phase kinds: set them for the array as it is now.
  (void)InitValuesAC_Ref(a);
  std::string text;
  for (int32_t sect : a.ACWireNoSectList()) {
    const std::string names = a.ACWireInvNames(sect);
    // Sections without inverter names get no heading line, only their length and section.
    if (!names.empty()) text += names + "\r\n";
    // Labels are brought to 40 characters so that the values line up in the log.
    text += FixLengthLeft(a.ACWireLengthLbl(sect), 40) + a.ACWireLengthAver(sect) + " " + U(uim) + "\r\n";
    text += FixLengthLeft(a.ACWireSectionLbl(sect), 40) + a.ACWireSectionVal(sect) + " " + U(uimm2) + "\r\n";
  }
  text += FixLengthLeft(a.ACWireLossFracLbl(), 40) + ACWireLossFracVal(a);
  // The reference is written only for STC and PNom; any other leaves the percentage without a
  // unit. The text that is logged is also the one returned.
  const tACLossesRef ref = LossRef(a);
  if (ref == lrSTC) text += " % at STC";
  else if (ref == lrPNom) text += " % at PNom";
  WriteLogMsg(text, "TMainArray", "ACWireLogCheck", ltDev);
  return text;
}

}  // namespace tarvik

namespace tarvik {

void PrintSEPhysicalInverters(const TMainArray& a, TReportBlockContent* aBlock) {
  if (aBlock == nullptr) return;
  // The kind lists are rebuilt on each request and never stored: refilling them from a print changes nothing the
  // array keeps, so the const array still reaches its list to fill them.
  TSEInverterList* list = a.SEInverterList ? a.SEInverterList->SEList() : nullptr;
  if (list == nullptr) return;
  const int32_t n = list->NSEInverter();
  list->FillSEInvKindList(0);
  WriteLogMsg(list->DisplayStr(1 << 9, 0, ""), "TMainArray", "PrintSEPhysicalInverters", ltDev);
  // These references are taken after FillSEInvKindList has filled the lists. Entry k of the first
  // holds the number of the first inverter of kind k, and entry k of the second how many inverters
  // are of that kind.
  const std::vector<int32_t>& first = list->NoSEInvKind;
  const std::vector<int32_t>& count = list->NSEInvKind;
  // The blocks are printed only when there are at least two kinds of physical inverter.
  if (first.size() < 2) return;
  TReportBlockContent& top = aBlock->AddChild(T("PhysicalInverters", toCapital), "SolarEdgeInvertersPrint");
  top.BlockWidth = 99;
  for (size_t k = 0; k < first.size(); ++k) {
    const TSEInverterInputs& d = *list->SEInverterInputs(first[k]);
    TReportBlockContent& b = top.AddChild(d.InverterModel(), "SolarEdgeInv#" + std::to_string(k + 1));
    std::string label;
    if (count[k] == 1) {
      label = T("Inverter", toCapital) + " #" + std::to_string(first[k]);
    } else {
      label = T("Inverters", toCapital);
      int listed = 0;
      // The search starts at the kind's first inverter, since none of that kind comes before it.
      // isEqual returns 0 for inverters that are alike.
      for (int32_t j = first[k]; j <= n; ++j) {
        if (d.isEqual(list->SEInverterInputs(j)) != 0) continue;
        label += " #" + std::to_string(j) + ",";
        // A long list is broken after every 22 numbers. When the count is an exact multiple of 22
        // the label ends up empty, and the check after the loop keeps pop_back from being called
        // on an empty string; otherwise it removes the last comma.
        if (++listed % 22 == 0) {
          b.AddLine(label);
          label.clear();
        }
      }
      if (!label.empty()) label.pop_back();
    }
    const int32_t nStr = d.NStrings();
    const std::string strings = nStr == 1 ? T("WithOneString") : T("WithXXStrings", {std::to_string(nStr)});
    b.AddLine(label + "  " + strings);
    // The strings by sub-array, in order of first appearance, with their optimizers.
    struct TGroup {
      int32_t NStr = 0, NoSA = 0, NOpt = 0;
      std::string Model;
    };
    std::vector<TGroup> groups;
    // Counts the strings of each sub-array: the list 1, 1, 2, 1 gives 3 strings for sub-array 1
    // and 1 string for sub-array 2.
    for (int32_t sa : d.NoSAStringsList) {
      auto it = std::find_if(groups.begin(), groups.end(), [sa](const TGroup& g) { return g.NoSA == sa; });
      if (it == groups.end()) groups.push_back({1, sa, 0, {}}), it = groups.end() - 1;
      else ++it->NStr;
    }
    bool sameModel = true;
    for (TGroup& g : groups) {
      // A number outside the array's range, or a sub-array without an optimizer or its commercial
      // data, leaves the group with 0 optimizers and no model, and it takes no part in the
      // comparison of models.
      const TSubArray* s = g.NoSA >= 1 && g.NoSA <= a.NSubArrays() ? a.SubArray(g.NoSA) : nullptr;
      if (s == nullptr || !s->Optimizer || !s->Optimizer->Commercial) continue;
      g.NOpt = s->NOptSerie;
      g.Model = s->Optimizer->Commercial->Model;
      if (!SameStrOpt(g.Model, groups.front().Model, 7)) sameModel = false;
    }
    std::string opt;
    auto nm = [](const TGroup& g, const char* sep) { return std::to_string(g.NStr) + sep + std::to_string(g.NOpt); };
    const std::string andW = T("and", toSpaceBefore | toSpaceAfter);
    // The wording depends on the number of sub-arrays that feed the inverter. One gives a full
    // sentence; two are joined by "and", with the model named once if it is shared and after each
    // part if not; more give a short list such as "3*20, 2*18, 1*16", followed by the model only
    // when it is common to all. Without strings the line is empty.
    if (groups.size() == 1) {
      opt = T("XXStringsOfYYOptimizersZZ", {std::to_string(groups[0].NStr), std::to_string(groups[0].NOpt), groups[0].Model});
    } else if (groups.size() == 2) {
      if (sameModel)
        opt = nm(groups[0], " * ") + andW + nm(groups[1], " * ") + T("optimizers", toSpaceBefore | toSpaceAfter) +
              groups[0].Model;
      else
        opt = nm(groups[0], " * ") + " " + groups[0].Model + andW + nm(groups[1], " * ") + " " + groups[1].Model;
    } else if (groups.size() > 2) {
      opt = " ";
      for (size_t g = 0; g < groups.size(); ++g) opt += (g > 0 ? ", " : "") + nm(groups[g], "*");
      opt += " " + T("optimizers");
      if (sameModel) opt += " " + groups.front().Model;
    }
    b.AddLine(opt);
  }
}

// Adds two blocks: the plot, and the operating conditions it was computed for. An array without
// sub-arrays gets neither.
void PrintLossEffectsPlot(const TMainArray& a, TReportBlockContent& aBlock, const TLossEffectsPlot& aPlot) {
  if (a.NSubArrays() < 1) return;
  TReportBlockContent& b = aBlock.AddChild(T("EffectOfEachLoss"), "PVArrayEffectOfEachLoss");
  b.BlockWidth = 99;
  b.AddLine(T("ForGivenOperCond"));
  // The plot goes into its block before the next block is added beside it: adding to aBlock may move b.
  TReportBlockContent& img = b.AddChild({}, "PVArrayCondPlot");
  img.Image = TReportImageSlot{aPlot.Plot, 1, 1.88, 99, -1};
  const TLossPlotConditions& c = aPlot.Conditions;
  TReportBlockContent& cond = aBlock.AddChild(T("ExternalOperConditions"), "PVArrayExternalOperCond");
  cond.BlockWidth = 99;
  cond.ChildColumns = 2;
  // The first column is filled completely before the second is added, because adding to cond may
  // move c1.
  TReportBlockContent& c1 = cond.AddChild({}, "PVArrayConditions1");
  c1.AddLine(T("Irradiation"), ReStr(c.GlobInc, 0, 0), U(uiW_m2));
  // The beam share is held as a fraction, so 0.85 is printed as 85 %.
  c1.AddLine(T("BeamGlobalRatio"), ReStr(c.Dir_Global * 100, 0, 0), Pc());
  c1.AddLine(T("AmbientTemper"), ReStr(c.Tamb, 0, 0), U(uiDegC));
  TReportBlockContent& c2 = cond.AddChild({}, "PVArrayConditions2");
  c2.AddLine(T("WindVelocity"), ReStr(c.WindSpeed, 0, 1), U(uim_s));
  c2.AddLine(T("IncidenceAngle"), DegStr(c.AngIncid, 0, 0), U(uiDeg));
}

}  // namespace tarvik
