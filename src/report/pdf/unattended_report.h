#pragma once
// The unattended report of a simulated run as a PDF file (a batch line's, an ageing year's): every default
// section of the variant's report and the cover page, made of the run's own objects and results.
#include <string>

#include "report/pdf/report_pdf.h"

namespace tarvik {

class TProjet;
class TVarSimulList;
class TVCalcul;
struct TRunObjects;

// Written as aPath, its document named aName and headed by the project's name and the variant's comment.
TReportPdfResult WriteUnattendedRunReport(TVCalcul& aVariant, const TRunObjects& aRun, TVarSimulList& aResults,
                                          const TProjet* aProject, const std::string& aProjectName,
                                          const std::string& aName, const std::string& aPath);

}  // namespace tarvik
