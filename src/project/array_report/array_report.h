#pragma once
// The PV array's sections of the report, as content: its characteristics (sub-arrays by kind of module and
// inverter, totals), its loss factors, and the DC wiring, AC wiring and transformer loss pages. The sub-array
// blocks come from sub_array_report.h. The system's own blocks, the physical SolarEdge inverters and the plots
// (loss effects, monthly soiling and IAM tables) are added by their owners.
#include <string>

#include "components/content/report_content.h"
#include "project/array/main_array.h"
#include "util/text/units.h"

namespace tarvik {

// The sections the options ask for (proArrFieldParams, proArrLossFactor, proArrACLosses), under a top block
// "MainArrayPrint".
TReportBlockContent ArrayReport(TMainArray& aArray, const TPrintOptions& aOptions);

// The characteristics section. With aParentIsTop the blocks go straight into aParent, else into a section block
// "PVArrayCharac" under it. Nothing without a collector plane.
void PrintArrayCharacteristics(TMainArray& aArray, TReportBlockContent& aParent, bool aIsGrid,
                               bool aParentIsTop = false);
void PrintTotalPVPower(const TMainArray& aArray, TReportBlockContent& aBlock);
void PrintTotalInvPower(const TMainArray& aArray, TReportBlockContent& aBlock);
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

// The AC wiring summary (inverter names, lengths and sections by wire section, loss fraction) as the log text.
std::string ACWireLogCheck(const TMainArray& aArray);

}  // namespace tarvik
