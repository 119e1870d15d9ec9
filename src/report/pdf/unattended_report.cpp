#include "report/pdf/unattended_report.h"

#include "project/variant/vcalcul.h"
#include "report/variant/variant_print.h"
#include "report/variant/variant_report_inputs.h"
#include "util/files/path_utils.h"

namespace tarvik {

TReportPdfResult WriteUnattendedRunReport(TVCalcul& aVariant, const TRunObjects& aRun, TVarSimulList& aResults,
                                          const TProjet* aProject, const std::string& aProjectName,
                                          const std::string& aName, const std::string& aPath) {
  // A report open in another program is left as it is. The run says so: the file it names is not this run's.
  if (FichEnUsage(aPath, 1) != 0) return {false, "the file is open in another program", 0, 0};
  const TVariantPrintInputs in = VariantPrintInputsOf(aVariant, aRun, aResults, aProject, aProjectName);
  TVariantPrint report(in);
  TPrint print(aName);
  print.ProjectName = aProjectName;
  print.VariantName = aVariant.Comment;
  InitUnattendedVariantPrint(print, report, in);
  return WriteReportPdf(print, aPath);
}

}  // namespace tarvik
