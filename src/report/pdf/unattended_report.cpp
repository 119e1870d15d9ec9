#include "report/pdf/unattended_report.h"

#include "project/variant/vcalcul.h"
#include "report/variant/variant_print.h"
#include "report/variant/variant_report_inputs.h"

namespace tarvik {

TReportPdfResult WriteUnattendedRunReport(TVCalcul& aVariant, const TRunObjects& aRun, TVarSimulList& aResults,
                                          const TProjet* aProject, const std::string& aProjectName,
                                          const std::string& aName, const std::string& aPath) {
  const TVariantPrintInputs in = VariantPrintInputsOf(aVariant, aRun, aResults, aProject, aProjectName);
  TVariantPrint report(in);
  TPrint print(aName);
  print.ProjectName = aProjectName;
  print.VariantName = aVariant.Comment;
  InitUnattendedVariantPrint(print, report, in);
  return WriteReportPdf(print, aPath);
}

}  // namespace tarvik
