#include "project/needs/needs_report.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "project/needs/needs_plot_data.h"
#include "project/needs/user_needs.h"
#include "project/report_tables/value_tables.h"
#include "util/text/dates.h"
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


// A table of the chapter placed as an untitled picture block: scale 1, its aspect from the table, the parent's
// whole width, the default margin. The monthly and daily tables have no picture size of their own: the report
// prints them as its text table within that block.
void PlaceAsTable(TReportBlockContent& b) {
  b.BlockWidth = 99;
  TReportImageSlot slot;
  slot.Scale = 1;
  slot.AspectRatio = -1;
  slot.ColumnsInParent = 99;
  slot.MarginMm = -1;
  b.Image = slot;
}

// The needs of the twelve months and the year in one row under the months, the unit in the last column; with
// aWater the water needs' flows.
void NeedsMonthTable(TReportBlockContent& b, const TUserNeeds& n, bool aWater = false) {
  const tUnitIdent unit = NeedsMonthUnit(n, aWater);
  PlaceAsTable(b);
  std::vector<std::string> head, row;
  for (int k = 1; k <= 13; ++k) {
    double v = 0;
    if (aWater && n.WaterUse)
      v = k <= 12 ? n.WaterUse->FlowValMens(MakeTDate(90, k, 1, 0, 0, 0)) : n.WaterUse->FlowValAn();
    else if ((n.LoadType == ltMonthly || n.LoadType == ltDailyProfile) && n.ValMens.size() >= static_cast<size_t>(k))
      v = n.ValMens[static_cast<size_t>(k - 1)];
    else
      v = n.NeedsMonthI(k);
    head.push_back(MonthName(k, 4, true));
    row.push_back(ReStrSignif(v / TUnits::Mult(unit, vaMonth, k, 1.0), 7, 3, 2));
  }
  head.emplace_back();
  row.push_back(TUnits::UName(unit));
  b.Table = {std::move(head), std::move(row)};
  // Drawn as the monthly values table over a copy of its own: painting it computes the sums and sets the unit.
  auto copy = std::make_shared<TUserNeeds>(n.GetParentObj(), n.Context());
  copy->CopyInst(n);
  AttachValueTable(b, std::make_shared<TValeursMensTab>(copy.get(), 0), copy);
}

// The label of series aSerie of a daily-profile or probability load, by its modulation.
std::string NeedsSeriesLabel(const TUserNeeds& n, int aSerie) {
  switch (n.UsesModul) {
    case umYearly:
    case umMonthly: return Cap(n.LoadType == ltProbability ? "Probability" : "HourlyLoad");
    case umSeasonal: return SeasonName(aSerie);
    case umWeekly: return Cap(aSerie == 1 ? "WorkingDays" : "WeekEnd");
    default: return {};
  }
}

// The hour-by-hour table of a daily-profile load (four rows a series: hours 0 to 11 and their powers, hours 12 to
// 23 and theirs) or the class table of a probability load (the class bounds, then one row of probabilities a
// series shown: the series NoValAff alone when set). Powers in W or kW by the largest of the first series.
void NeedsDayTable(TReportBlockContent& b, const TUserNeeds& n) {
  const bool prob = n.LoadType == ltProbability;
  if ((!prob && n.LoadType != ltDailyProfile) || n.NValHoraire < 1) return;
  auto at = [&n](int aSerie, size_t i) {
    const std::vector<double>* s = n.ValHoraire.Series(aSerie);
    return s != nullptr && i < s->size() ? (*s)[i] : 0.0;
  };
  double p = 0;
  if (prob) {
    p = 12 * at(1, 14);
  } else {
    for (size_t h = 0; h < 24; ++h) p = std::max(p, at(1, h));
    p /= 3.6;
  }
  double mult = 1;
  uint8_t ndec = 0;
  const tUnitIdent unit = TUnits::SetUnitPower(p, prob ? 1 : 2, mult, ndec);
  const std::string uname = TUnits::UName(unit);
  PlaceAsTable(b);
  AttachValueTable(b, std::make_shared<TValeursJourTab>(&n));
  std::vector<std::vector<std::string>>& rows = b.Table;
  rows.clear();
  if (prob) {
    const int shown = n.NoValAff > 0 ? n.NoValAff : 0;
    const double step = at(std::max(n.NoValAff, 1), 14);
    std::vector<std::string> low{"Class"}, up{std::string()};
    for (int k = 2; k <= 13; ++k) {
      low.push_back(ReStr((k - 2) * step * mult, 5, ndec) + "...");
      up.push_back(ReStr((k - 1) * step * mult, 0, ndec));
    }
    low.push_back(uname);
    up.emplace_back();
    rows.push_back(std::move(low));
    rows.push_back(std::move(up));
    const int nShown = shown > 0 ? 1 : n.NValHoraire;
    for (int l = 1; l <= nShown; ++l) {
      const int o = shown > 0 ? shown : l;
      std::vector<std::string> row{NeedsSeriesLabel(n, o)};
      for (size_t k = 0; k < 12; ++k) row.push_back(ReStr(at(o, k), 0, 1));
      row.push_back("%/class");
      rows.push_back(std::move(row));
    }
    return;
  }
  const double hourMult = TUnits::Mult(unit, vaHour, 4, 1.0);
  for (int i = 1; i <= n.NValHoraire; ++i) {
    for (size_t half = 0; half < 2; ++half) {
      std::vector<std::string> hours{half == 0 ? NeedsSeriesLabel(n, i) : std::string()}, values{std::string()};
      for (size_t k = 0; k < 12; ++k) {
        const size_t h = 12 * half + k;
        hours.push_back(std::to_string(h) + (half == 0 ? " " + T("HourShort") : std::string(" h")));
        values.push_back(ReStr(at(i, h) / hourMult, 0, ndec));
      }
      hours.emplace_back();
      values.push_back(uname);
      rows.push_back(std::move(hours));
      rows.push_back(std::move(values));
    }
  }
}

// A series' table, then its day's energy (kept at index 12 of a probability series, 24 of a daily profile).
void SeriesTable(TReportBlockContent& b, const TUserNeeds& n, int aSerie) {
  NeedsDayTable(b, n);
  const std::vector<double>* s = n.ValHoraire.Series(aSerie);
  const size_t i = n.LoadType == ltProbability ? 12 : 24;
  if (s != nullptr && i < s->size())
    b.AddLine(T("DailyAverage"), ReStrSignif((*s)[i] / 3.6, 0, 3, 2), TUnits::UName(uikWh_d));
}

TReportBlockContent& PlotBlock(TReportBlockContent& parent, std::string title, std::string name,
                               TCurveSetContent plot, double scale, double aspect, int columns) {
  TReportBlockContent& b = parent.AddChild(std::move(title), std::move(name));
  b.Image = TReportImageSlot{std::move(plot), scale, aspect, columns, -1};
  return b;
}

// A plot of the report: titles cleared, its curve title in the main title line. The chapter is content of this
// layer, below the drawing one: it holds the load curve's content, the one TUserNeedsPlot (plot/needs) paints, and
// the report draws it as any plot content.
TCurveSetContent ReportPlot(const TUserNeeds& n, tVarAcc acc, int noValAff, int firstDay, int days, int modeProb,
                            const std::string& title) {
  TNeedsPlotSettings s;
  s.VarDispMin = acc;
  s.NoValAff = noValAff;
  s.NoJourDeb = firstDay;
  s.NJoursPl = days;
  s.ModeProb = modeProb;
  s.DateAxis = true;
  TCurveSetContent c = NeedsLoadPlotContent(n, s);
  c.TitleLines = {title};
  return c;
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

TReportBlockContent NeedsReportContent(const TUserNeeds& aNeeds, const TPrintOptions& opt) {
  // The chapter is built on a private copy: the sums, the series count and the series each table or plot shows
  // (NoValAff) are set on it as the tables go, and the needs the dialogs and the simulation read stay as they were.
  TUserNeeds n(aNeeds.GetParentObj(), aNeeds.Context());
  n.CopyInst(aNeeds);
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
    if (n.Context() != nullptr && n.Context()->NoGridReinjection()) t.AddLine(T("NoGridReinjection"));
  }
  if (opt.Has(TPrintOption::proNeedsTable)) {
    if (n.LoadType == ltMonthly || n.LoadType == ltHourlyFile) NeedsMonthTable(b.AddChild({}, "UserNeedsHourlyTable"), n);
    else if ((n.LoadType == ltDailyProfile || n.LoadType == ltProbability) && n.UsesModul == umYearly)
      SeriesTable(b.AddChild({}, "UserNeedsDailyProbTable"), n, std::max(n.NoValAff, 1));
  }
  if (opt.Has(TPrintOption::proNeedsWaterNeeds) && n.WaterUse) {
    const TWaterUse& w = *n.WaterUse;
    // Pumped volumes are shown per day, in the day form of the current unit; the program's current unit stays as
    // it is (a report is no reason to change what the windows show).
    const tUnitIdent unit = TUnits::UnitDay(GlobalUnits != nullptr ? GlobalUnits->VolPmpUnit : uim3_day);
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
    if (opt.Has(TPrintOption::proNeedsMensTable) && w.FlowModul == umMonthly) {
      NeedsMonthTable(b.AddChild(T("WaterNeeds_MonthlyValues"), "UserNeedsWatermonthly"), n, true);
    }
  }
  if (opt.Has(TPrintOption::proNeedsDetailedTables)) {
    const bool monthly = n.LoadType == ltMonthly || n.LoadType == ltHourlyFile ||
                         (n.LoadType == ltDailyProfile && n.UsesModul == umMonthly);
    if (monthly) NeedsMonthTable(b.AddChild({}, "UserNeedsDetailedTable1"), n);
    if (n.LoadType == ltDailyProfile)
      SeriesTable(b.AddChild({}, "UserNeedsDetailedTableDaily"), n, std::max(n.NoValAff, 1));
    if (n.LoadType == ltProbability) {
      // One table when every series has the class width of the one before, else one per series: the series
      // counted by the modulation first.
      n.SetCalcul();
      bool same = true;
      auto width = [&n](int i) {
        const std::vector<double>* s = n.ValHoraire.Series(i);
        return s != nullptr && s->size() > 14 ? (*s)[14] : 0.0;
      };
      for (int i = 2; i <= n.NValHoraire; ++i) same = same && std::fabs(width(i) - width(i - 1)) < 1e-9;
      if (same) {
        n.NoValAff = 0;
        TReportBlockContent& t = b.AddChild({}, "UserNeedsDetailedTableProba");
        NeedsDayTable(t, n);
      } else {
        for (int i = 1; i <= n.NValHoraire; ++i) {
          n.NoValAff = i;
          SeriesTable(b.AddChild({}, "UserNeedsDetailedTableHourVal" + std::to_string(i)), n, i);
        }
      }
    }
  }
  if (opt.Has(TPrintOption::proNeedsPlots)) {
    TReportBlockContent& g = b.AddChild({}, "UserNeedsGraphics");
    g.BlockWidth = 99;
    g.ChildColumns = 2;
    const std::string avg8 = n.TitreStr(8);
    const bool prob = n.LoadType == ltProbability;
    if (n.LoadType == ltMonthly || n.LoadType == ltHourlyFile) {
      n.NoValAff = 1;
      PlotBlock(g, Cap(n.LoadType == ltMonthly ? "MonthlyValues" : "ExtDefinedAsFile"), "UserNeedsHourlyProfile",
                ReportPlot(n, vaMonth, 1, 1, 0, 1, avg8), 0.7, 1.4125, 1);
    } else if (n.LoadType == ltDailyProfile && n.UsesModul == umMonthly) {
      n.NoValAff = 1;
      PlotBlock(g, Cap("DailyProfile"), "UserNeedsDailyProfile", ReportPlot(n, vaHour, 1, 152, 1, 1, avg8), 1, 1.5, 1);
      PlotBlock(g, T("MonthlyNormalizations"), "UserNeedsDailyProfileMonth", ReportPlot(n, vaMonth, 1, 1, 0, 1, avg8),
                1, 1.5, 1);
    } else if (n.LoadType == ltHouseHold && n.HouseHoldUses) {
      n.HouseHoldUses->Print(&g);
    } else if ((n.LoadType == ltDailyProfile || prob) && n.UsesModul == umYearly) {
      n.NoValAff = 1;
      PlotBlock(g, Cap(prob ? "ProbabilityProfiles" : "DailyProfile"), "UserNeedsYearlyPlot",
                ReportPlot(n, vaNone, 1, 152, 1, prob ? 2 : 1, avg8), 1, 1.4125, 1);
    } else if ((n.LoadType == ltDailyProfile || prob) && (n.UsesModul == umSeasonal || n.UsesModul == umWeekly)) {
      const int periods = n.UsesModul == umSeasonal ? 4 : prob ? 2 : 1;
      for (int p = 1; p <= periods; ++p) {
        n.NoValAff = p;
        const bool weekly = n.UsesModul == umWeekly;
        const std::string title = weekly ? n.PeriodeStr(p) : T(SeasonKey(p, n.Sgnlat()));
        const std::string tc = T("DailyAverage") + " " + ReStrSignif(n.NeedsDayAff(p) / 3.6, 0, 1, 2) + " " +
                               TUnits::UName(uikWh_d);
        PlotBlock(g, title, "UserNeedsWeeklyPlot" + std::to_string(p),
                  ReportPlot(n, vaNone, p, weekly ? 151 : 152, weekly && !prob ? 7 : 1, prob ? 2 : 1, tc), 1, 1.4125, 1);
      }
    }
    if (prob) {
      n.NoValAff = 0;
      const std::string tc = T("YearlyAverage") + " " + ReStrSignif(n.NeedsYear() / 1314, 0, 1, 2) + " " +
                             TUnits::UName(uikWh_d);
      PlotBlock(g, T("Sample") + " : " + n.TitreStr(0), "UserNeedsLoadTypeProbability",
                ReportPlot(n, vaNone, 0, 152, 7, 1, tc), 1, 1.5, 2);
    }
  }
  return b;
}

}  // namespace tarvik
