/*
 * Turns a meteo object into a tree of report lines and empty image slots, and separately builds
 * the table or plot that fills a slot. The link between the two halves is the block name, so a
 * slot name changed in MeteoReportContent must change in the table maker and its caller too. The
 * makers borrow the meteo object's PlotParams: they save them, set the report's choices, construct
 * the view, which copies the parameters, and then put the saved ones back. ShowChecked translates
 * the dialog's check boxes into the numbered variable list that these views read.
 */
#include "plot/meteo/meteo_report.h"

#include "meteo/meteo_sources.h"
#include "project/orientation/orientation_report.h"
#include "simvars/var_ident.h"
#include "simvars/var_simul_list.h"
#include "util/core/texts.h"
#include "util/text/dates.h"
#include "util/text/number_format.h"
#include "util/text/string_utils.h"
#include "util/text/units.h"

namespace tarvik {

namespace {

// The meteo dialog's fixed list of variables, in the order of its check boxes.
constexpr TVarIdent kDialogVars[15] = {viNone,    viGlobHor, viDiffHor, viBeamHor, viBeamNor, viGlPMeas, viGlobInc, viKT,
                                       viT_Amb,   viWindVel, viTArrMes, viPrecWat, viRelHum,  viLinke,   viAoD};

// The checked variables of the dialog's list become the variables shown (at most eight).
void ShowChecked(TMeteo& m, int aOpt) {
  m.CheckVarAvailable(aOpt);
  TMeteoPlotParams& p = m.PlotParams;
  p.NVarAff = 0;
  // The list is filled from index 1, because NVarAff is incremented before it is used as index,
  // and entry 0 stays untouched. With boxes 1, 2 and 8 checked, VarIDAff[1] to [3] become
  // viGlobHor, viDiffHor and viT_Amb, and NVarAff ends at 3. Checked boxes after the eighth hit
  // are dropped.
  for (int j = 1; j <= 14 && p.NVarAff < 8; ++j)
    if (p.VarChecked[static_cast<size_t>(j)]) p.VarIDAff[static_cast<size_t>(++p.NVarAff)] = kDialogVars[j];
}

// The false stands where the hourly table passes the IsDateUS setting, so dates in the report text
// do not follow that setting.
std::string DateTimeText(const TDate& d) { return DateStr(d, "dd/mm/yy hh:nn", false, '/', 'h'); }

// The function of the same name in meteo_table.cpp falls back to the monthly title instead, so the
// two must not be merged without choosing one fallback.
std::string AccumTitle(tVarAcc acc) {
  switch (acc) {
    case vaHour: return T("HourlyValues", toCapital);
    case vaDay: return T("DailyAccumulations", toCapital);
    case vaMonth: return T("MonthlyAccumulations", toCapital);
    // Any other display kind prints the hourly table.
    default: return T("HourlyValues", toCapital);
  }
}

// The meteo data's site prints itself (as in the project's report) with the parts the meteo options ask for.
void AddSiteLines(TReportBlockContent& main, const TGeoSite& s, const TMeteoPrintOptions& o) {
  TPrintOptions site;
  if (o.SiteName) site.Include(TPrintOption::proObjNameAndComment);
  if (o.SiteLocation) site.Include(TPrintOption::proSitLocation);
  if (o.SiteHour) site.Include(TPrintOption::proSitAlbedo);
  if (!site.Empty()) AddSiteReportContent(main, s, site);
}

}  // namespace

TReportBlockContent MeteoReportContent(const TMeteo& m, const TMeteoPrintOptions& o) {
  TReportBlockContent main;
  main.Name = "Meteo";
  main.Title = T("Meteo", toCapital);
  main.ChildColumns = 2;
  if (o.FileNameAndDate) {
    // The reference year is tested first: such data print that wording instead of their dates, and
    // other synthetic data get no range line at all.
    if (m.isRefYear())
      main.AddLine(T("DataRange"), T("ReferenceYear", toCapital), "");
    else if (!m.isSynthetic())
      main.AddLine(T("DataRange"), T("Date1ToDate2", {DateTimeText(m.DateDebF), DateTimeText(m.DateFinF)}), "");
  }
  AddSiteLines(main, m.SiteMet, o);
  if (o.SourceFileCarac) {
    TReportBlockContent& src = main.AddChild(T("SourceFileChatacteristic"), "MetSourceFileCarac");
    src.BlockWidth = 99;
    if (m.isSynthetic()) {
      src.AddLine(T("SyntheticDataGeneration") + (m.isRenormSynth() ? " - " + T("MonthlyRenormalisation") : ""));
    } else {
      src.ChildColumns = 2;
      if (!m.NomFSource.empty()) src.AddLine(T("SourceFile"), m.NomFSource, "");
      using enum tSourceTypeMet;
      // Either the original type or the format type is enough to count as a text source; only then
      // do the conversion protocol and its date have a meaning here.
      const bool ascii = m.SourceTypeOrig == stCustom || m.SourceTypeOrig == stASCII || m.SourceTypeFmt == stCustom ||
                         m.SourceTypeFmt == stASCII;
      if (!m.NomFormat.empty() && ascii) {
        src.AddLine(T("ConversionProtocolFile"), m.NomFormat, "");
        if (!(m.DateFormat == kDefaultDate)) src.AddLine(T("Date", toCapital), DateTimeText(m.DateFormat), "");
      }
      // The order of the tests decides: data that are not sequential are reported so even when
      // they also form a reference year.
      src.AddLine(T("DateType"),
                  m.isNotSequential() ? T("NotSequencial")
                  : m.isRefYear()     ? T("ReferenceYear", toCapital)
                                      : T("SequencialDates"),
                  "");
      // A step of 60 minutes reads as 1 hour; any other step stays in minutes, so 15 prints as 15
      // and 120 as 120.
      if (m.PasAccum == 60) src.AddLine(T("TimeStep", toCapital), "1 " + TUnits::UName(uiHour), "");
      else src.AddLine(T("TimeStep", toCapital), IntStr(m.PasAccum, 3), TUnits::UName(uiMin));
      if (m.TimeShift != 0) src.AddLine(T("TimeShiftOfRealData"), IntStr(m.TimeShift), TUnits::UName(uiMin));
      TReportBlockContent& v1 = src.AddChild(T("UsedParameterSF"), "MetVar1");
      if (m.isGlobHorMeasured()) v1.AddLine(T("HorizGlobal"));
      if (m.isDiffHorMeasured()) v1.AddLine(T("HorizDiffuse"));
      if (m.isPOAMeasured()) v1.AddLine(T("CollPlaneGlobal"));
      if (m.isDiffusefromModel()) v1.AddLine(T("DiffuseFromModel"));
      if (m.isDirectHorMeasured()) v1.AddLine(T("HorizBeam"));
      if (m.isDNIMeasured()) v1.AddLine(T("NormalBeam"));
      TReportBlockContent& v2 = src.AddChild("   ", "MetVar2");
      if (m.isTAmbDefined()) v2.AddLine(T("AmbientTemper"));
      if (m.isWindVelDefined()) v2.AddLine(T("WindVelocity"));
      const TVarSimulList* l = m.VarMeteo.get();
      // VarMeteo may be null, in which case these optional variables are simply not listed.
      auto has = [l](TVarIdent v) { return l != nullptr && l->Contains(v); };
      if (has(viRelHum)) v2.AddLine(T("RelHum"));
      if (has(viPrecWat)) v2.AddLine(T("PrecWat"));
      if (has(viLinke)) v2.AddLine(T("LinkTurbidity"));
      if (has(viAoD)) v2.AddLine(T("AoD"));
      if (has(viAlbedo)) v2.AddLine(T("GroundAlbedo"));
    }
    if (m.isPOAMeasured()) {
      TReportBlockContent& sol = main.AddChild(T("MeasuringSolarimeter"), "MetSolarimeter");
      sol.AddLine(T("Tilt", toCapital), DegStr(m.InclSol, 3, 0), TUnits::UName(uiDeg));
      sol.AddLine(T("Azimuth", toCapital), DegStr(m.AzimSol, 4, 0), TUnits::UName(uiDeg));
      sol.AddLine(T("Albedo", toCapital), ReStr(m.AlbedoSol, 4, 2), "");
    }
  }
  // The image blocks, always in this order.
  auto image = [&main](std::string title, const char* name, double aspect, int columns) {
    TReportBlockContent& b = main.AddChild(std::move(title), name);
    b.Image = TReportImageSlot{};
    b.Image->AspectRatio = aspect;
    b.Image->ColumnsInParent = columns;
  };
  if (o.MonthTable) image(T("HourlyMeteo", toCapital) + " - " + T("MonthlySums"), "MetMonthTable", -1, 99);
  if (o.DayGraph) image(CapitalizeStr(m.TitreGen()), "MetDayGraph", 1.3333, 3);
  // The title is fixed from VarAccDisp now, while the table reads the same field when it is made,
  // so a change of the setting between the two calls would give a title that disagrees with its
  // table.
  if (o.HourTable) image(AccumTitle(m.PlotParams.VarAccDisp), "MetHourTable", -1, 99);
  return main;
}

std::unique_ptr<TMeteoTab> MakeMeteoReportTable(TMeteo& m, std::string_view name) {
  // The table takes its parameters from the meteo object at creation: they are set for the table and put back
  // at once, so that printing leaves the object as it was.
  const TMeteoPlotParams saved = m.PlotParams;
  std::unique_ptr<TMeteoTab> t;
  if (name == "MetMonthTable") {
    m.PlotParams.VarAccDisp = vaMonth;
    m.PlotParams.VarAccDispA = saved.VarAccDisp;
    ShowChecked(m, 2);
    t = std::make_unique<TMeteoTab>(m, tmPrint, 690, 300);
  } else if (name == "MetHourTable") {
    // Unlike the monthly table, this one keeps the accumulation and the variables currently shown,
    // without rebuilding the list from the check boxes.
    t = std::make_unique<TMeteoTab>(m, tmPrint, 690, 280);
  }
  // Putting the parameters back here cannot disturb the new table, which holds its own copy since
  // construction.
  m.PlotParams = saved;
  return t;
}

std::unique_ptr<TMeteoPlot> MakeMeteoReportPlot(TMeteo& m) {
  const TMeteoPlotParams saved = m.PlotParams;
  m.PlotParams.VarAccDisp = vaDay;
  m.PlotParams.VarAccDispA = saved.VarAccDisp;
  ShowChecked(m, 1);
  m.PlotParams.TypeGraphique = 1;
  m.PlotParams.VarTypeLeft = tUnitVarType::vtIrrad;
  // The plotted period is widened to the whole data range, whatever period the user had last
  // chosen.
  m.PlotParams.DateDebP = m.DateDebF;
  m.PlotParams.DateFinP = m.DateFinF;
  m.PlotParams.TypeDate = 1;
  auto plot = std::make_unique<TMeteoPlot>(m, tPlotMode::pmBitMap);
  m.PlotParams = saved;
  // These two switches belong to the plot and not to PlotParams, so they are set on the finished
  // object.
  plot->ModeleCCInd = true;
  plot->PrintTitle = false;
  plot->InitDimPlot();
  plot->AxeY->ValExtMax = 0.1;
  return plot;
}

}  // namespace tarvik
