#pragma once
// The solar parameter tool's report block: the tool's site and its plane, printed by a collector plane made for
// the purpose (never the caller's), under the plane's own default options.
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
