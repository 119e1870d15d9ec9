#include "project/needs/needs_report.h"

#include "project/needs/user_needs.h"
#include "util/core/texts.h"
#include "util/text/number_format.h"
#include "util/text/units.h"

namespace tarvik {

namespace {

std::string Cap(std::string_view key) { return T(key, toCapital); }

// Season titles of the water needs, by hemisphere.
const char* SeasonKey(int aSeason, int aSgnLat) {
  static const char* north[4] = {"Summer_Jun_Aug", "Autumn_Sep_Nov", "Winter_Dec_Feb", "Spring_Mar_May"};
  static const char* south[4] = {"Summer_Dec_Feb", "Autumn_Mar_May", "Winter_Jun_Aug", "Spring_Sep_Nov"};
  return (aSgnLat >= 0 ? north : south)[aSeason - 1];
}

}  // namespace

TPrintOptions NeedsPrintOptions(const TUserNeeds&) {
  TPrintOptions o{TPrintOption::proGlbNewPage, TPrintOption::proObjNameAndComment, TPrintOption::proObjFileNameAndDate};
  for (TPrintOption x : {TPrintOption::proNeedsTitleAndAverage, TPrintOption::proNeedsTable,
                         TPrintOption::proNeedsWaterNeeds, TPrintOption::proNeedsMensTable,
                         TPrintOption::proNeedsFullTitle, TPrintOption::proNeedsDetailedTables,
                         TPrintOption::proNeedsPlots})
    o.Include(x);
  return o;
}

TReportBlockContent NeedsReportContent(TUserNeeds& n, const TPrintOptions& opt, bool aNoGridReinjection) {
  TReportBlockContent b;
  b.Name = "UserNeedsPrint";
  b.Title = Cap("UsersNeeds");
  n.CalculSommes();
  if (opt.Has(TPrintOption::proNeedsFullTitle)) b.AddLine(n.TitreStr(4));
  if (opt.Has(TPrintOption::proNeedsTitleAndAverage)) {
    TReportBlockContent& t = b.AddChild(Cap("UsersNeeds"), "UserNeedsTitleAverage");
    t.AddLine(n.LoadTypeDescrStr());
    switch (n.LoadType) {
      case ltConstant:
        t.AddLine(EnergyPowerStr(1, 2, n.ChargeCte));
        t.AddLine(Cap("Global"));
        t.AddLine(EnergyPowerStr(3, 6, n.NeedsYear()) + "/" + Cap("Year_fem"));
        break;
      case ltDailyProfile:
      case ltProbability:
      case ltHouseHold:
        t.AddLine(n.UsesModulDescrStr());
        t.AddLine(Cap("Average_fem"), EnergyPowerStr(3, 6, n.NeedsYear() / 365, true, false),
                  EnergyPowerStr(3, 6, n.NeedsYear() / 365, false, true) + "/" + Cap("Day"));
        break;
      case ltHourlyFile:
        if (n.HourlyLoad) t.AddLine(n.HourlyLoad->FileName);
        break;
      default: break;
    }
    if (aNoGridReinjection) t.AddLine(T("NoGridReinjection"));
  }
  if (opt.Has(TPrintOption::proNeedsTable)) {
    if (n.LoadType == ltMonthly || n.LoadType == ltHourlyFile) b.AddChild({}, "UserNeedsHourlyTable");
    else if ((n.LoadType == ltDailyProfile || n.LoadType == ltProbability) && n.UsesModul == umYearly)
      b.AddChild({}, "UserNeedsDailyProbTable");
  }
  if (opt.Has(TPrintOption::proNeedsWaterNeeds) && n.WaterUse) {
    const TWaterUse& w = *n.WaterUse;
    // Pumped volumes are shown per day.
    const tUnitIdent unit = TUnits::UnitDay(GlobalUnits != nullptr ? GlobalUnits->VolPmpUnit : uim3_day);
    if (GlobalUnits != nullptr) GlobalUnits->VolPmpUnit = unit;
    const double mult = TUnits::Multiplier(unit) > 0 ? TUnits::Multiplier(unit) : 1.0;
    const int dec = TUnits::NDecUnits(unit, 1);
    const std::string name = TUnits::UName(unit);
    TReportBlockContent& wb = b.AddChild(T("WaterNeeds"), "UserNeedsWater");
    switch (w.FlowModul) {
      case umYearly: wb.AddLine(T("YearlyConstant"), ReStr(w.FlowValAn() / 365 / mult, 0, dec), name); break;
      case umSeasonal:
        wb.Title = T("SeasonalWaterNeeds");
        wb.ChildColumns = 2;
        for (int s = 1; s <= 4; ++s) {
          TReportBlockContent& sb = wb.AddChild(T(SeasonKey(s, n.Sgnlat())), "UserNeedsWaterSeasonal");
          sb.AddLine(ReStr(w.FlowSais[static_cast<size_t>(s - 1)] / mult, 0, dec) + " " + name);
        }
        break;
      case umMonthly: wb.AddLine(T("YearlyAverage"), ReStr(w.FlowValAn() / 365 / mult, 0, dec), name); break;
      default: break;
    }
    if (opt.Has(TPrintOption::proNeedsMensTable) && w.FlowModul == umMonthly)
      b.AddChild(T("WaterNeeds_MonthlyValues"), "UserNeedsWatermonthly");
  }
  if (opt.Has(TPrintOption::proNeedsPlots)) {
    TReportBlockContent& g = b.AddChild({}, "UserNeedsGraphics");
    g.BlockWidth = 99;
    g.ChildColumns = 2;
    if (n.LoadType == ltMonthly || n.LoadType == ltHourlyFile)
      g.AddChild(Cap(n.LoadType == ltMonthly ? "MonthlyValues" : "ExtDefinedAsFile"), "UserNeedsHourlyProfile");
  }
  return b;
}

}  // namespace tarvik
