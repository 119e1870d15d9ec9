#pragma once
// The pump controller's report section as content: its commercial lines, the protections it gives the pumps,
// the operating control by type (direct coupling, booster, cascade with its thresholds, reconfiguration, battery
// buffering with the stand-alone thresholds, converters with their input data).
#include "components/content/report_content.h"
#include "components/storage/storage_report.h"

namespace tarvik {

class TPmpController;

// What the section reads of the system the controller belongs to (absent: no system).
struct TPmpControllerSystemInfo {
  bool PumpIntegratesPCU = false;  // the system's pump has its own power conditioning
  int NPumps = 1;                  // pumps in series x in parallel
};

TPrintOptions PmpControllerPrintOptions(const TPmpController& c);
// With a parent block the section is a child titled "Pumping controller"; without, a top block with the model.
// The converter of a converter type receives the label of its kind and the comment on how the pumps share it.
TStorageReport PmpControllerReportContent(TPmpController& c, const TPrintOptions& opt, bool aHasParent,
                                          const TPmpControllerSystemInfo* aSystem = nullptr);

}  // namespace tarvik
