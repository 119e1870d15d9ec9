#include "report/objects/param_solaires_print.h"

#include "meteo/param_solaires.h"
#include "plot/solar/solar_param_tables.h"
#include "project/orientation/coll_plane.h"
#include "project/orientation/orientation_report.h"
#include "report/document/content_print.h"
#include "report/document/print.h"
#include "util/core/texts.h"
#include "util/text/dates.h"

namespace tarvik {

TReportBlockContent ParamSolairesReportContent(const TParamSolaires& aParamSol) {
  return ParamSolairesReportContent(aParamSol, PlaneGetPrintOptions());
}

TReportBlockContent ParamSolairesReportContent(const TParamSolaires& aParamSol, const TPrintOptions& aOpt) {
  TReportBlockContent block;
  block.Name = "SolarParam";
  block.Title = T("SolarParameters", toCapital);
  // The plane serves only this print: the tool's orientation on the tool's site.
  TPlanCapteurs plane;
  plane.SetSiteRef(aParamSol.Site());
  plane.FromOrientParams(aParamSol.OrientParams(), 0);
  block.Children.push_back(aParamSol.Site() != nullptr ? OrientationReportSection(plane, aOpt)
                                                       : OrientationReportSection(plane, TPlaneReportOptions{}));
  return block;
}

std::unique_ptr<IPrintable> ParamSolairesPrint(const TParamSolaires& aParamSol) {
  return std::make_unique<TContentPrint>("SolarParam", T("SolarParameters", toCapital), PlaneGetPrintOptions(),
                                         [&aParamSol](const TPrintOptions& aOpt) {
                                           return ParamSolairesReportContent(aParamSol, aOpt);
                                         });
}

void SetParamSolairesTablePrintDates(TPrint& bPrint, const TParamSolaires& aParamSol) {
  const int rows = aParamSol.NLigPage * aParamSol.StepValue;
  TDate end = aParamSol.DateDeb;
  switch (aParamSol.VarStep) {
    case vaNone:
      bPrint.DatesOptions = 1 << 1;
      TDateAddMinutes(end, rows);
      break;
    case vaHour:
      bPrint.DatesOptions = 1 << 2;
      TDateAddHours(end, rows);
      break;
    default:
      bPrint.DatesOptions = 1 << 3;
      TDateAddDays(end, rows);
      break;
  }
  bPrint.VarStepPr = aParamSol.VarStep;
  bPrint.StepValuePr = aParamSol.StepValue;
  bPrint.StartDate = aParamSol.DateDeb;
  bPrint.EndDate = end;
}

TTablePrint::TLayout ParamSolairesTabPrintLayout() {
  return [](TTableau& bTable, const TPrint&) {
    bTable.SetupStandard();
    bTable.SetupCadres(7);
  };
}

TParamSolairesTabPrint::TParamSolairesTabPrint(TParamSolairesTab& aTable)
    : fPrint(aTable, ParamSolairesTabPrintLayout()) {}

std::string TParamSolairesTabPrint::GetPrintTitle() const { return fPrint.GetPrintTitle(); }

void TParamSolairesTabPrint::Print(TPrint& aPrint, const TPrintOptions& aOpt, TPrintBlock*) {
  fPrint.Print(aPrint, aOpt, nullptr);
}

}  // namespace tarvik
