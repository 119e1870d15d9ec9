#pragma once
// The solar parameter tool's report block: the tool's site and its plane, printed by a collector plane made for
// the purpose (never the caller's), under the plane's own default options.
#include <memory>
#include <string>

#include "components/content/report_content.h"
#include "report/document/table_print.h"

namespace tarvik {

class TParamSolaires;
class TParamSolairesTab;

// The block "SolarParam" titled with the text of SolarParameters, holding the plane's section (site name, location
// and albedo, orientation and models) for the tool's orientation on its site; without a site, the orientation
// and models only.
TReportBlockContent ParamSolairesReportContent(const TParamSolaires& aParamSol);
// The same block for the plane's print options aOpt (site name, location, albedo, orientation, models).
TReportBlockContent ParamSolairesReportContent(const TParamSolaires& aParamSol, const TPrintOptions& aOpt);

// The tool as the object of a report (its block above the plot or table the report prints); its print options
// are the plane's defaults (PlaneGetPrintOptions). aParamSol outlives the printable.
std::unique_ptr<IPrintable> ParamSolairesPrint(const TParamSolaires& aParamSol);

// The dates of a report of the tool's table: the date choice of the tool's step (bit 1 minutes, 2 hours, 3 days,
// the others cleared), that step, and the range from the tool's first date over one page of rows.
void SetParamSolairesTablePrintDates(TPrint& bPrint, const TParamSolaires& aParamSol);

// The tool's table of parameters printed into the report: before each print its cells are set up afresh (the
// standard frames, then its own, SetupCadres(7)) so that a table laid out for the screen prints with the print's
// metrics; then the table prints as any table does, with the options given and no parent block.
class TParamSolairesTabPrint final : public IPrintable {
 public:
  explicit TParamSolairesTabPrint(TParamSolairesTab& aTable);
  TPrintOptions GetPrintOptions() const override { return {}; }
  std::string GetPrintTitle() const override;
  void Print(TPrint& aPrint, const TPrintOptions& aOpt, TPrintBlock* aParentBlock) override;

 private:
  TTablePrint fPrint;
};

// The same setting up, for a table window that prints the table itself.
TTablePrint::TLayout ParamSolairesTabPrintLayout();

}  // namespace tarvik
