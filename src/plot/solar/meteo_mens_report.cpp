/*
 * Builds the report block of the monthly transposition tool as a tree of text lines and image
 * slots, without drawing anything. The options decide which branches exist, and the tool's own
 * switches decide which details go under the orientation. The table and the plot come from two
 * separate functions; the views they return refer to the tool, so it must outlive them.
 */
#include "plot/solar/meteo_mens_report.h"

#include "site/horizon.h"
#include "util/core/texts.h"
#include "util/text/number_format.h"
#include "util/text/units.h"

namespace tarvik {

namespace {
constexpr double kMmrDeg = 0.01745329;  // the program's radians per degree
}  // namespace

TPrintOptions MeteoMensPrintOptions() {
  return {TPrintOption::proPCSiteName, TPrintOption::proPCLocation, TPrintOption::proPCOrientation,
          TPrintOption::proMetMTable, TPrintOption::proMetMGraph};
}

TReportBlockContent MeteoMensReportContent(TMeteoMens& aTool, const TPrintOptions& aOpt) {
  TReportBlockContent root;
  root.Name = "MeteoMensPrint";
  root.Title = aTool.GetPrintTitle();
  const TGeoSite& site = aTool.Site();
  if (aOpt.Has(TPrintOption::proPCSiteName)) {
    root.AddLine(T("GeographicalSite", toCapital), site.SiteName, "");
    if (!site.Country.empty()) root.AddLine(T("Country", toCapital), site.Country, "");
  }
  if (aOpt.Has(TPrintOption::proPCLocation)) {
    root.AddLine(T("Latitude", toCapital), DegStr(site.Latitude, 0, 2), TUnits::UName(uiDeg));
    root.AddLine(T("Longitude", toCapital), DegStr(site.Longitude, 0, 2), TUnits::UName(uiDeg));
    root.AddLine(T("Altitude", toCapital), ReStr(site.Altitude, 0, 0), "m");
  }
  if (aOpt.Has(TPrintOption::proPCOrientation)) {
    root.AddLine(aTool.OrientParams().Title(15));
    TReportBlockContent& add = root.AddChild("", "MeteoMensPCOrientationAdditionnal");
    // The pointer is tested before IsDefined is called through it, so a tool without a horizon
    // just gets no horizon child.
    if (aTool.TypeCalcul[2] && aTool.Horizon != nullptr && aTool.Horizon->IsDefined()) {
      TReportBlockContent& h = add.AddChild(T("HorizonFarShadings"), "MeteoMensPCOrientHorizon");
      // The mean height is in radians: 0.0873 is printed as 5.0 degrees.
      h.AddLine(T("AverageHeight"), ReStr(aTool.Horizon->HauteurMoy() / kMmrDeg, 0, 1), TUnits::UName(uiDeg));
    }
    if (aTool.TypeCalcul[6]) {
      TReportBlockContent& i = add.AddChild(T("IncidenceAngleModifier"), "MeteoMensPCOrientIAM");
      i.AddLine(T("b0Param"), ReStr(aTool.B0IAM, 0, 2), "");
      i.AddLine(T("ASHRAEparam") + ": " + T("ASHRAEFormula"));
    }
  }
  const bool table = aOpt.Has(TPrintOption::proMetMTable), graph = aOpt.Has(TPrintOption::proMetMGraph);
  // The titled parent is made when either option is set, so a report with neither gets no heading
  // standing alone.
  if (table || graph) {
    TReportBlockContent& tg =
        root.AddChild(T("MonthlyMeteo") + " " + T("AtXX", {std::string_view(site.TitreLieu())}), "MeteoMensTableGraph");
    tg.BlockWidth = 99;
    tg.AddLine(aTool.OrientParams().Title(15));
    if (table) {
      TReportBlockContent& t = tg.AddChild("", "MeteoMensTable");
      t.BlockWidth = 99;
      t.Image = TReportImageSlot{};
      t.Image->AspectRatio = -1;
      t.Image->ColumnsInParent = 99;
    }
    if (graph) {
      TReportBlockContent& g = tg.AddChild("", "MeteoMensGraph");
      g.Image = TReportImageSlot{};
      // With integer operands this quotient would be 1 instead of 1.333.
      g.Image->AspectRatio = 4.0 / 3.0;
    }
  }
  return root;
}

// Creating the table also limits the tool's NSelect to 0 to 8, so this call can write to the tool.
std::unique_ptr<TMeteoMensTab> MakeMeteoMensReportTable(TMeteoMens& aTool) {
  return std::make_unique<TMeteoMensTab>(tmPrint, 690, 600, aTool, false);
}

std::unique_ptr<TMeteoMensPlot> MakeMeteoMensReportPlot(TMeteoMens& aTool) {
  // The title switch is cleared before the first paint, because Paint reads it when it fills Tit1
  // and Tit2.
  auto plot = std::make_unique<TMeteoMensPlot>(aTool, tPlotMode::pmBitMap);
  plot->fPrintTitle = false;
  return plot;
}

}  // namespace tarvik
