#pragma once
// The system's blocks of a variant's report, as content (the report engine lays them out): unavailability and
// auxiliaries, the grid storage battery with its charger and inverter, the grid injection point, the DC grid,
// the stand-alone battery with its controller, thresholds and back-up generator; and the pumping system.
#include "components/content/report_content.h"
#include "project/system/system.h"

namespace tarvik {

// The system's blocks under aParent, chosen by the options (proSysMainParams, proSysGridBattery,
// proSysPowerFactor, proSysAuxiliaries, proSysUnavailability) and the system kind; nothing for a null parent or a
// pumping system. The stand-alone controller's thresholds are recomputed in one form from the other, and a
// universal controller's converter takes the selected sub-array's MPPT figures, as printed.
void PrintSystem(TSysteme& aSystem, const TPrintOptions& aOpt, TReportBlockContent* aParent);

// The pumping system's blocks under aParent (the proSysPmp... options); nothing for a null parent.
void PrintPumpingSystem(const TSysteme& aSystem, const TPrintOptions& aOpt, TReportBlockContent* aParent);

// Rule A of the grid battery (two lines for a series-parallel pack) and rule A' of the stand-alone battery (one
// line), into a block.
void AddBatteryUnitLines(TReportBlockContent& b, int aNSerie, int aNParall, bool aOneLine);

}  // namespace tarvik
