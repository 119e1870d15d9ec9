#pragma once
// The PV array's sections of the report, as content: its characteristics (sub-arrays by kind of module and
// inverter, totals), its loss factors, and the DC wiring, AC wiring and transformer loss pages. The sub-array
// blocks come from sub_array_report.h; the system's own blocks are added by the system.
#include <string>

#include "components/content/report_content.h"
#include "project/array/main_array.h"
#include "util/text/units.h"

namespace tarvik {

// The operating conditions of the loss-effects plot of the first sub-array, and the plot itself (built by the
// caller from the array characteristics of that sub-array).
struct TLossPlotConditions {
  double GlobInc = 800;         // W/m2
  double Tamb = 20;             // degC
  double WindSpeed = 3;         // m/s
  double AngIncid = 0.6981316;  // rad
  double Dir_Global = 0.8;      // beam fraction
};
struct TLossEffectsPlot {
  TLossPlotConditions Conditions;
  TCurveSetContent Plot;
};

// The report options the array offers: those of every stored object (new page, name and comment, file name
// and date) and its own: characteristics, loss factors, IAM graph, loss graph, bifacial model and SolarEdge
// inverters. The AC loss pages (proArrACLosses) are printed when asked but not offered.
TPrintOptions GetPrintOptions(const TMainArray& aArray);
// A sub-array offers the options of every stored object; its blocks are printed by the array.
TPrintOptions GetPrintOptions(const TSubArray& aSubArray);

// The sections the options ask for (proArrFieldParams, proArrLossFactor, proArrLossGraph with a plot given,
// proArrACLosses), under a top block "MainArrayPrint".
TReportBlockContent ArrayReport(TMainArray& aArray, const TPrintOptions& aOptions,
                                const TLossEffectsPlot* aLossPlot = nullptr);

// The physical SolarEdge inverters by kind (model, inverter numbers, strings and their optimizers), when the list
// holds at least two kinds. Nothing without a block or a list.
void PrintSEPhysicalInverters(const TMainArray& aArray, TReportBlockContent* aBlock);
// "Effect of each loss": the conditions and the plot. Nothing for an array without sub-array.
void PrintLossEffectsPlot(const TMainArray& aArray, TReportBlockContent& aBlock, const TLossEffectsPlot& aPlot);

// The characteristics section. With aParentIsTop the blocks go straight into aParent, else into a section block
// "PVArrayCharac" under it. Nothing without a collector plane.
void PrintArrayCharacteristics(TMainArray& aArray, TReportBlockContent& aParent, bool aIsGrid,
                               bool aParentIsTop = false);
void PrintTotalPVPower(const TMainArray& aArray, TReportBlockContent& aBlock);
void PrintTotalInvPower(const TMainArray& aArray, TReportBlockContent& aBlock);
// The inverters of an equivalent count (NInverterTot, a real when inverters are shared out by their inputs): the
// whole units, and the part of the last left unused (0 below 0.05 of a unit, the count then the nearest whole).
struct TWholeInverters {
  int Count = 0;
  double Unused = 0;
};
TWholeInverters WholeInverters(double aNInverterTot);
// Their text as the grid system dialog's summary shows it: "2", or "2 (0.5 unused)".
std::string WholeInvertersText(double aNInverterTot);
// kVA when the system uses a power factor and its nominal or grid power is apparent, else kWac.
tUnitIdent InverterPowerBaseUnit(const TMainArray& aArray);
// A blank and the display name of that unit.
std::string InverterPowerUnitStr(const TMainArray& aArray);

void PrintLossFactors(TMainArray& aArray, TReportBlockContent& aBlock);
void PrintDCWiringLosses(const TMainArray& aArray, TReportBlockContent& aParent);
// Nothing unless the AC losses are defined. With one MV transformer in each sub-array the array's MV line length
// becomes the mean of theirs.
void PrintACWiringLosses(TMainArray& aArray, TReportBlockContent& aParent);
void PrintACTransfoLosses(const TMainArray& aArray, TReportBlockContent& aParent);

// One transformer's description (from data sheets when aPDS > 1, else from its loss fractions) and, for a bank of
// more than one, the operating losses of the whole bank. A negative count stands for one per sub-array.
void PrintTransfoParams(const TMainArray& aArray, int aCount, double aPDS, double aIronDS, double aCopperDS,
                        double aPRef, double aIronFrac, double aResFrac, double aR, TReportBlockContent& aBlock);

// These two are the array's wiring texts, kept here rather than on the array because they run the AC circuit model,
// which is built above the array's folder.
// The AC wiring loss at the reference power, in percent with 2 decimals (by inverter the sum of the sub-arrays'
// wires); empty without a reference power.
std::string ACWireLossFracVal(const TMainArray& aArray);
// The AC wiring summary (inverter names, lengths and sections by wire section, loss fraction) as the log text; it
// sets the array's reference values first (InitValuesAC_Ref), as the section texts read the circuit's phase kind.
std::string ACWireLogCheck(TMainArray& aArray);

}  // namespace tarvik
