#pragma once
// The report blocks of one sub-array, as content (the report engine lays them out): its title, orientation,
// PV module, module count, operating conditions, optimizer and inverter blocks. The array's report places them.
// The module's operating points are brought up to date (at the project's design temperatures) before its values
// are printed.
#include <string>

#include "components/content/report_content.h"
#include "project/array/sub_array.h"

namespace tarvik {

// The block's title: [prefix + " - "] + "Array #n" [+ " - " + comment].
void SetPrintBlockTitle(const TSubArray& aSub, TReportBlockContent& bBlock, bool aWithComment,
                        const std::string& aPrefix = {});
void PrintOrientationBlock(const TSubArray& aSub, TReportBlockContent& bBlock);
// Nothing without a module.
void PrintPVModuleBlock(TSubArray& aSub, TReportBlockContent& bBlock);
void PrintModuleCountBlock(const TSubArray& aSub, TReportBlockContent& bBlock);
// Nothing without a module.
void PrintOperCondBlock(TSubArray& aSub, TReportBlockContent& bBlock);
// Nothing without an optimizer.
void PrintOptimizerBlock(const TSubArray& aSub, TReportBlockContent& bBlock);
// The inverter blocks, their powers followed by aUnit (" kWac" or " kVA"); nothing without an inverter.
void PrintInverterBlock(TSubArray& aSub, TReportBlockContent& bBlock, const std::string& aUnit);
void PrintInverterGroupBlock(const TSubArray& aSub, TReportBlockContent& bBlock, const std::string& aUnit);
void PrintInverterCharacBlock(const TSubArray& aSub, TReportBlockContent& bBlock, const std::string& aUnit);

}  // namespace tarvik
