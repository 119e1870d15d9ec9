#include "report/objects/param_solaires_print.h"

#include "meteo/param_solaires.h"
#include "plot/solar/solar_param_tables.h"
#include "project/orientation/coll_plane.h"
#include "project/orientation/orientation_report.h"
#include "util/core/texts.h"

namespace tarvik {

TReportBlockContent ParamSolairesReportContent(const TParamSolaires& aParamSol) {
  TReportBlockContent block;
  block.Name = "SolarParam";
  block.Title = T("SolarParameters", toCapital);
  // The plane serves only this print: the tool's orientation on the tool's site.
  TPlanCapteurs plane;
  plane.SetSiteRef(aParamSol.Site());
  plane.FromOrientParams(aParamSol.OrientParams(), 0);
  block.Children.push_back(aParamSol.Site() != nullptr ? OrientationReportSection(plane, PlaneGetPrintOptions())
                                                       : OrientationReportSection(plane, TPlaneReportOptions{}));
  return block;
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
