#include "project/needs/needs_plot_data.h"

#include <algorithm>
#include <cmath>

#include "project/needs/household.h"
#include "project/needs/user_needs.h"
#include "project/needs/water_use.h"
#include "simvars/var_simul.h"
#include "util/core/texts.h"
#include "util/text/dates.h"
#include "util/text/number_format.h"

namespace tarvik {

namespace {

constexpr uint32_t kBlack = 0x000000, kBlue = 0xFF0000;
constexpr std::array<uint32_t, 5> kChannelColor{0x000080, 0x008000, 0xFF0080, 0x800000, 0x808080};

std::string Cap(std::string_view key) { return T(key, toCapital); }
std::string R(double v, int dec) { return ReStr(v, 0, static_cast<uint8_t>(std::clamp(dec, 0, 12))); }
std::string Bracket(tUnitIdent u) { return " [" + TUnits::UName(u) + "]"; }

double SeriesAt(const TUserNeeds& n, int aSerie, size_t i) {
  const std::vector<double>* s = n.ValHoraire.Series(aSerie);
  return s != nullptr && i < s->size() ? (*s)[i] : 0.0;
}

const char* SeasonKey(int aSeason, int aSgnLat) {
  static const char* north[4] = {"Summer_Jun_Aug", "Autumn_Sep_Nov", "Winter_Dec_Feb", "Spring_Mar_May"};
  static const char* south[4] = {"Summer_Dec_Feb", "Autumn_Mar_May", "Winter_Jun_Aug", "Spring_Sep_Nov"};
  const int s = aSeason < 1 ? 1 : aSeason > 4 ? 4 : aSeason;
  return (aSgnLat >= 0 ? north : south)[s - 1];
}

TContentChannel Histogram(int number, uint32_t color) {
  TContentChannel c;
  c.Number = number;
  c.Kind = TContentCurveKind::ckHisto;
  c.Line = TContentLine::clSingle;
  c.Color = color;
  return c;
}

// MJ per shown unit of the dialog's load curve: an hour's power, a day's average power or energy, a month's energy.
double GraphUnitMJ(tVarAcc aAcc, tUnitIdent aUnit) {
  const double hours = aAcc == vaDay ? 24 : 1;
  switch (aUnit) {
    case uiW: return 0.0036 * hours;
    case uikW: return 3.6 * hours;
    case uiMW: return 3600 * hours;
    case uikWh: return 3.6;
    case uiMWh: return 3600;
    default: return 1;
  }
}

bool GraphPower(tUnitIdent aUnit) { return aUnit == uiW || aUnit == uikW || aUnit == uiMW; }

}  // namespace

bool NeedsGraphUnitOffered(tVarAcc aAcc, tUnitIdent aUnit) {
  if (std::find(kNeedsGraphUnits.begin(), kNeedsGraphUnits.end(), aUnit) == kNeedsGraphUnits.end()) return false;
  return GraphPower(aUnit) ? aAcc == vaHour || aAcc == vaDay : aAcc == vaDay || aAcc == vaMonth;
}

tUnitIdent NeedsGraphUnit(tVarAcc aAcc, tUnitIdent aChosen) {
  // The hourly load file's dialog also offers MW for its hours.
  if (aAcc == vaHour && aChosen == uiMW) return uiMW;
  if (std::find(kNeedsGraphUnits.begin(), kNeedsGraphUnits.end(), aChosen) == kNeedsGraphUnits.end())
    return aAcc == vaHour ? uiW : aAcc == vaDay ? uikWh : uiMWh;
  if (aAcc == vaHour && !GraphPower(aChosen)) return aChosen == uikWh ? uiW : uikW;
  if (aAcc == vaMonth && GraphPower(aChosen)) return aChosen == uiW ? uikWh : uiMWh;
  return aChosen;
}

std::unique_ptr<TVarSimul> NeedsLoadVariable(const TUserNeeds& aNeeds) {
  // A private copy: its sums are brought up to date without touching the needs shown.
  TUserNeeds n(nullptr, aNeeds.Context());
  n.CopyInst(aNeeds);
  n.CalculSommes();
  auto v = std::make_unique<TVarSimul>(nullptr, nullptr, viE_Load);
  v->UsessmWord = false;
  v->StandardInit(1990);
  v->VarType = tUnitVarType::vtEnergy;
  v->VarMode = vmAccum;
  // The hours of a common year (year 0 would hold a 29 February and shift the months after it by a day).
  TDate d = v->DateDebut;
  for (int h = 1; h <= v->NValHor; ++h, TDateAddHours(d, 1)) v->SetValHorSingle(h, n.NeedsHour(d));
  v->AccumAllData();
  return v;
}

TNeedsGraphScale NeedsGraphScale(tVarAcc aAcc, tUnitIdent aChosen, double aMaxMJ) {
  TNeedsGraphScale s;
  if (aChosen != uiNone) {
    s.Unit = NeedsGraphUnit(aAcc, aChosen);
    s.MJPerUnit = GraphUnitMJ(aAcc, s.Unit);
    s.Title = GraphPower(s.Unit) ? T("LoadPower") + Bracket(s.Unit)
                                 : T("LoadEnergy") + Bracket(aAcc == vaDay ? TUnits::UnitDay(s.Unit)
                                                                           : TUnits::UnitMonth(s.Unit));
    return s;
  }
  const char* key = "LoadPower";
  if (aAcc == vaHour) {
    s.Unit = uiW;
    if (aMaxMJ / GraphUnitMJ(vaHour, uiW) > 100000) s.Unit = uikW;
    if (aMaxMJ / GraphUnitMJ(vaHour, uikW) > 100000) s.Unit = uiMW;
    s.MJPerUnit = GraphUnitMJ(vaHour, s.Unit);
  } else if (aAcc == vaDay) {
    key = "DailyLoad";
    s.Unit = uikWh_d;
    s.MJPerUnit = 3.6;
  } else {
    key = "MonthlyLoad";
    s.Unit = uikWh;
    s.MJPerUnit = 3.6;
    for (const tUnitIdent u : {uiMWh, uiGWh})
      if (aMaxMJ / s.MJPerUnit > 100000) s.Unit = u, s.MJPerUnit *= 1000;
  }
  s.Title = T(key) + " " + TUnits::UName(s.Unit);
  return s;
}

TCurveSetContent NeedsProfilePlotContent(const TUserNeeds& aNeeds, bool aImage) {
  TCurveSetContent out;
  out.TitleLines = {aNeeds.FullTitleStr()};
  const tLoadType kind = aNeeds.LoadType;
  if (kind != ltMonthly && kind != ltDailyProfile && kind != ltProbability && kind != ltWaterNeeds &&
      kind != ltWaterHead)
    return out;
  if ((kind == ltWaterNeeds || kind == ltWaterHead) && !aNeeds.WaterUse) return out;
  // The sums are brought up to date on a copy: the plot leaves the needs as they are.
  TUserNeeds n(nullptr, aNeeds.Context());
  n.CopyInst(aNeeds);
  n.CalculSommes();
  const bool profile = kind == ltDailyProfile || kind == ltProbability;
  const int nPts = kind == ltDailyProfile ? 24 : 12;
  int nCurves = 1;
  if (profile && !aImage) nCurves = n.UsesModul == umSeasonal ? 4 : n.UsesModul == umWeekly ? 2 : 1;
  tUnitIdent unit = n.UnitIdCh;
  double w = 1;
  const int firstSerie = aImage ? std::max(n.NoValAff, 1) : 1;
  if (kind == ltProbability)
    w = std::max(SeriesAt(n, firstSerie, 14) / TUnits::MultKW(n.UnitIdCh, vaHour, 1, 1), 0.001);
  for (int i = 1; i <= nCurves; ++i) {
    const int s = aImage ? firstSerie : i;
    TContentChannel ch = Histogram(i, kChannelColor[static_cast<size_t>(i - 1)]);
    const double daily = SeriesAt(n, s, 24);
    for (int k = 1; k <= nPts; ++k) {
      double y = 0;
      switch (kind) {
        case ltMonthly: {
          const double days = NeedsMonthDays(k);
          const double v = n.ValMens.size() > static_cast<size_t>(k - 1) ? n.ValMens[static_cast<size_t>(k - 1)] : 0;
          const double tot = n.ValMens.size() > 12 ? n.ValMens[12] : 0;
          const double d = unit == uiW ? days * 24 * 0.0036 : unit == uikW ? days * 24 * 3.6 : TUnits::Mult(unit, vaMonth, k, tot);
          y = d != 0 ? v / d : 0;
          break;
        }
        case ltDailyProfile: {
          const double v = SeriesAt(n, s, static_cast<size_t>(k - 1));
          if (n.UsesModul == umMonthly && unit == uiPCent) {
            y = daily != 0 ? v * 100 / daily : 0;
            break;
          }
          double d;
          if (unit == uiW) d = 0.0036;
          else if (unit == uikW) d = 3.6;
          else if (daily <= 0.1) unit = uikW, d = 3.6;  // too small for a relative unit: shown in kW
          else d = TUnits::Mult(unit, vaHour, 1, daily);
          y = v / d;
          break;
        }
        case ltProbability: y = SeriesAt(n, s, static_cast<size_t>(k - 1)); break;
        // The month's daily volume and head by the water needs' own modulation (the monthly tables are filled
        // only for a monthly modulation); a daily volume in a unit per month counts the days of its own month
        // (-k), not January's.
        case ltWaterNeeds:
          y = n.WaterUse->FlowValJour(MakeTDate(90, k, 15, 12, 0, 0)) / TUnits::Mult(n.WaterUse->UnitVolPmp, vaMonth, -k, 1);
          break;
        case ltWaterHead:
          y = n.WaterUse->HeadValJour(MakeTDate(90, k, 15, 12, 0, 0)) / TUnits::Mult(n.WaterUse->UnitHead, vaMonth, k, 1);
          break;
        default: break;
      }
      ch.Points.push_back({(k - 0.5) * w, y});
    }
    if (!aImage) {
      std::string t;
      switch (n.UsesModul) {
        case umYearly: t = T("YearlySum"); break;
        case umSeasonal: t = T(SeasonKey(i, n.Sgnlat())); break;
        case umMonthly:
          if (kind == ltMonthly) t = T("YearlySum");
          else if (kind == ltProbability) t = T("BasicDistribution");
          else {
            const int m = std::clamp(n.NoMoisPlot[static_cast<size_t>(i)], 1, 12);
            const double e = n.ValMens.size() > static_cast<size_t>(m - 1) ? n.ValMens[static_cast<size_t>(m - 1)] : 0;
            t = MonthName(m, 9, true) + "   " + R(e / (NeedsMonthDays(m) * 3.6), 1) + " " + TUnits::UName(uikWh_d);
          }
          break;
        case umWeekly: t = n.PeriodeStr(i); break;
        default: break;
      }
      if (kind == ltMonthly) {
        const double tot = n.ValMens.size() > 12 ? n.ValMens[12] : 0;
        t += "  " + R(tot / 3.6, 0) + " " + TUnits::UName(uikWh);
      } else if (profile) {
        const double e = SeriesAt(n, s, kind == ltDailyProfile ? 24 : 12);
        t += "  " + ReStrSignif(e / 3.6, 0, 3, 1) + "   " + TUnits::UName(uikWh_d);
      }
      ch.Title = t;
    }
    out.Channels.push_back(std::move(ch));
  }
  // Axes.
  TContentAxis& x = out.AxisX;
  TContentAxis& y = out.AxisY;
  switch (kind) {
    case ltDailyProfile:
      x = {aImage ? std::string() : T("HourOfDay"), 0, 24, 2, 1, true};
      break;
    case ltProbability:
      // The bins' axis says its unit in the dialog's picture too: the bins are written in W or kW beside it.
      x = {T("InstantaneousPower", toCapital) + Bracket(n.UnitIdCh), 0, 12 * w, w, 1, true};
      break;
    default:
      // The months of a year on a dated axis: its labels name the months, so it has no title.
      x = {std::string(), 0, 12, 0, 0, true};
      x.Time = TContentTimeAxis::ctMonths;
      x.TimeStart = MakeTDate(90, 1, 1, 0, 0, 0);
      x.TimeEnd = MakeTDate(90, 12, 31, 0, 0, 0);
  }
  switch (kind) {
    case ltMonthly: y.Title = T("MonthlyNeeds") + " " + TUnits::UName(unit); break;
    case ltDailyProfile: y.Title = T("HourlyPower") + " " + TUnits::UName(unit); break;
    case ltProbability: y.Title = T("Probability") + " [%]"; break;
    case ltWaterNeeds: y.Title = TUnits::UName(n.WaterUse->UnitVolPmp); break;
    case ltWaterHead: y.Title = TUnits::UName(n.WaterUse->UnitHead); break;
    default: break;
  }
  double yMax = 0;
  for (const TContentChannel& c : out.Channels)
    for (const TContentPoint& p : c.Points) yMax = std::max(yMax, p.Y);
  y.ValMin = aImage ? 0 : 1e-4;
  y.ValMax = yMax > 0 ? yMax * (aImage ? 1.25 : 1.05) : 1;
  return out;
}

double NeedsMonthlyFactor(const TUserNeeds& n) {
  double r = 1;
  if (n.UsesModul == umMonthly && n.ValMens.size() >= 12) {
    const double d1 = SeriesAt(n, 1, 24);
    if (d1 > 0.01)
      for (int m = 1; m <= 12; ++m) r = std::max(r, n.ValMens[static_cast<size_t>(m - 1)] / (d1 * NeedsMonthDays(m)));
  }
  return r;
}

tUnitIdent NeedsLoadUnit(const TUserNeeds& n, tVarAcc acc) {
  tUnitIdent unit = acc == vaHour ? uiW : acc == vaDay ? uikWh_d : uikWh;
  if (acc == vaHour) {
    const double v = n.MaxValHor / TUnits::Mult(unit, vaHour, 4, 1) * NeedsMonthlyFactor(n);
    if (v > 100000) unit = uikW;
    if (v / 1000 > 100000) unit = uiMW;
  } else if (acc == vaMonth) {
    if (n.MaxValMens / TUnits::Mult(unit, vaMonth, 4, 1) > 100000) unit = uiMWh;
    if (n.MaxValMens / TUnits::Mult(unit, vaMonth, 4, 1) > 100000) unit = uiGWh;
  }
  return unit;
}

TCurveSetContent NeedsLoadPlotContent(const TUserNeeds& aNeeds, const TNeedsPlotSettings& s) {
  // A private copy: its sums are brought up to date without touching the needs shown.
  TUserNeeds n(nullptr, aNeeds.Context());
  n.CopyInst(aNeeds);
  if (s.NoValAff >= 0) n.NoValAff = s.NoValAff;
  const tLoadType kind = n.LoadType;
  tVarAcc acc = s.VarDispMin;
  if (acc == vaNone) {
    if (kind == ltMonthly) acc = vaMonth;
    else if (kind == ltDailyProfile || kind == ltProbability || kind == ltHourlyFile) acc = vaHour;
  }
  int nDays = 31;
  if (kind == ltDailyProfile) nDays = n.UsesModul == umYearly || n.UsesModul == umSeasonal ? 1 : 7;
  if (kind == ltProbability) nDays = n.UsesModul == umWeekly ? 7 : 1;
  if (kind == ltHourlyFile) nDays = acc == vaHour ? 7 : acc == vaDay ? 30 : 12;
  if (s.NJoursPl > 0) nDays = std::min(s.NJoursPl, 366);
  n.CalculSommes();
  TCurveSetContent out;
  out.TitleLines = {n.TitreStr(1), n.TitreStr(8)};
  tUnitIdent unit = NeedsLoadUnit(n, acc);
  const double r = NeedsMonthlyFactor(n);
  // The dialog's unit, the user's choice.
  const bool chosen = s.UnitEnergy != uiNone && s.ModeProb != 2;
  if (chosen) unit = NeedsGraphUnit(acc, s.UnitEnergy);
  const auto mjPerUnit = [&](int aMonth) { return chosen ? GraphUnitMJ(acc, unit) : TUnits::Mult(unit, acc, aMonth, 1); };
  const auto yTitle = [&](const char* aKey) {
    if (!chosen) return T(aKey) + " " + TUnits::UName(unit);
    if (GraphPower(unit)) return T("LoadPower") + Bracket(unit);
    return T("LoadEnergy") + Bracket(acc == vaDay ? TUnits::UnitDay(unit) : TUnits::UnitMonth(unit));
  };
  if (s.ModeProb == 2) {
    // The probability histogram of one series.
    if (kind != ltProbability) return out;
    const int serie = std::max(n.NoValAff, 1);
    const std::vector<double>* ser = n.ValHoraire.Series(serie);
    if (ser == nullptr || ser->size() <= 14) return out;
    double w = std::max((*ser)[14], 0.01);
    double mult = 1;
    uint8_t dec = 0;
    const tUnitIdent pu = TUnits::SetUnitPower(12 * w, 0, mult, dec);
    w *= mult;
    double yMax = 0;
    for (int k = 1; k <= std::min<int>(n.NValHoraire, 4); ++k)
      for (size_t i = 0; i < 12; ++i) yMax = std::max(yMax, SeriesAt(n, k, i));
    // One channel: its bars stacked on nothing are the plain histogram (the content has no cumulated kind).
    TContentChannel ch = Histogram(1, kChannelColor[0]);
    ch.Line = TContentLine::clDouble;
    for (int k = 1; k <= 12; ++k) ch.Points.push_back({(k - 0.5) * w, (*ser)[static_cast<size_t>(k - 1)]});
    out.Channels.push_back(std::move(ch));
    out.AxisX = {T("InstantaneousPower") + Bracket(pu), 0, 12 * w, w, 1, true};
    out.AxisY = {T("Probability") + Bracket(uiPCent), 1e-4, yMax > 0 ? yMax : 1};
    return out;
  }
  // The load curve: the first day shown, or the middle month of the season shown.
  TDate start = TDateFromDayOfYear(MakeTDate(0, 1, 1, 0, 0, 0), std::clamp(s.NoJourDeb, 1, 365));
  if ((kind == ltDailyProfile || kind == ltProbability) && n.UsesModul == umSeasonal) {
    static const int north[4] = {7, 10, 1, 4}, south[4] = {1, 4, 7, 10};
    const int v = std::clamp(n.NoValAff, 1, 4) - 1;
    start = MakeTDate(0, n.Sgnlat() >= 0 ? north[v] : south[v], 1, 0, 0, 0);
  }
  TContentChannel ch;
  ch.Number = 1;
  ch.Kind = TContentCurveKind::ckSteps;
  ch.Line = TContentLine::clDouble;
  ch.Color = kBlack;
  // The report's time axis from the first date shown: hours, days or months, as long spans are shown in the larger
  // unit (from 96 hours on in days, from 61 days on in months); its values count from the first of the start's
  // month. The dialog's graph counts hours, days or months from the first one shown: its scroll bar and its scale
  // steps move along those numbers.
  const bool dates = s.DateAxis;
  // The axis runs to the end of the last hour or day shown, not to its start: the last step is drawn whole.
  TDate end = start;
  if (acc == vaHour) TDateAddHours(end, nDays * 24);
  else if (acc == vaDay) TDateAddDays(end, nDays);
  else end = MakeTDate(0, 12, 31, 23, 0, 0);
  TContentTimeAxis time = acc == vaHour ? TContentTimeAxis::ctHours : acc == vaDay ? TContentTimeAxis::ctDays
                                                                                   : TContentTimeAxis::ctMonths;
  const int spanHours = TDateHourDiff(end, start);
  if (dates && time == TContentTimeAxis::ctHours && spanHours >= 96) time = TContentTimeAxis::ctDays;
  if (dates && time == TContentTimeAxis::ctDays && spanHours >= 1464) time = TContentTimeAxis::ctMonths;
  TDate origin = start;
  if (dates) origin.Day = 1, origin.Hour = origin.Minute = origin.Second = 0;
  const auto timeX = [&](const TDate& aDate) {
    switch (time) {
      case TContentTimeAxis::ctHours: return double(TDateHourDiff(aDate, origin));
      case TContentTimeAxis::ctDays: return TDateHourDiff(aDate, origin) / 24.0;
      default: return TDateMonthDiff(aDate, origin) + (aDate.Day - 1) / 30.5;
    }
  };
  TDate d = start;
  double yMax = 0;
  const char* xTitle = "Hours";
  const char* yKey = "LoadPower";
  switch (acc) {
    case vaHour:
      for (int h = 0; h < nDays * 24; ++h, TDateAddHours(d, 1)) ch.Points.push_back({timeX(d), n.NeedsHour(d) / mjPerUnit(4)});
      break;
    case vaDay:
      xTitle = "Days", yKey = "DailyLoad";
      for (int j = 0; j < nDays; ++j, TDateAddDays(d, 1)) ch.Points.push_back({timeX(d), n.NeedsDay(d, uiMJ_d) / mjPerUnit(4)});
      break;
    case vaMonth:
      xTitle = "Month", yKey = "MonthlyLoad";
      for (int j = 1; j <= 12; ++j) {
        const TDate m = MakeTDate(0, j, 1, 0, 0, 0);
        ch.Points.push_back({timeX(m), n.NeedsMonth(m, uiMJ_d) / mjPerUnit(j)});
      }
      TDateAddHours(end, 1);  // the end of December
      break;
    default: return out;
  }
  if (dates) {
    // The dates name what the axis counts: no title.
    out.AxisX.Title.clear();
    out.AxisX.ValMin = timeX(start);
    out.AxisX.ValMax = timeX(end);
    out.AxisX.Fixed = true;
    out.AxisX.Time = time;
    out.AxisX.TimeStart = start;
    out.AxisX.TimeEnd = end;
  } else if (acc == vaHour) {
    // The dialog's plain count of hours, days or months has no dates to say its unit: its title says it.
    out.AxisX = {T(xTitle, toCapital), 0, nDays * 24.0, nDays <= 2 ? 2.0 : 24.0, 0, true};
  } else if (acc == vaDay) {
    out.AxisX = {T(xTitle, toCapital), 0, double(nDays), 0, 0, true};
  } else {
    out.AxisX = {T(xTitle, toCapital), 0, 12, 1, 1, true};
  }
  out.AxisY.Title = yTitle(yKey);
  for (const TContentPoint& p : ch.Points) yMax = std::max(yMax, p.Y);
  if (s.DayAndMonthBars && acc != vaHour) {
    // A bar stands over its whole day or month: its centre is half a step on.
    TDate next = start;
    if (acc == vaDay) TDateAddDays(next, 1);
    else TDateAddMonths(next, 1);
    const double half = (timeX(next) - timeX(start)) / 2;
    ch.Kind = TContentCurveKind::ckHisto;
    for (TContentPoint& p : ch.Points) p.X += half;
  } else if (!ch.Points.empty()) {
    // The last step is closed at the end of the range.
    ch.Points.push_back({out.AxisX.ValMax, ch.Points.back().Y});
  }
  out.Channels.push_back(std::move(ch));
  out.AxisY.ValMin = 0;
  // The report scales its curve to the needs' largest hour (or month) of the year, so that a week shown reads
  // against the year's peak; a maximum of another step than the one drawn (an hourly maximum under days or
  // months) would cut the curve off or flatten it, and the curve's own largest value stands then.
  double ref = 0;
  if (dates && !chosen) {
    const double hourMax = n.MaxValHor / TUnits::Mult(unit, vaHour, 4, 1);
    const double monthMax = n.MaxValMens / TUnits::Mult(unit, vaMonth, 4, 1);
    if (kind == ltMonthly && acc == vaMonth) ref = monthMax;
    else if (kind == ltDailyProfile && acc == vaHour) ref = hourMax * r;
    else if (kind == ltDailyProfile && acc == vaMonth) ref = monthMax;
    else if ((kind == ltProbability || kind == ltHourlyFile) && acc == vaHour) ref = hourMax;
  }
  const double top = ref > 1e-9 ? ref : yMax;
  out.AxisY.ValMax = top > 1e-9 ? top * 1.2 : 1;
  return out;
}

namespace {

TCurveSetContent HouseHistogram(const double (&wh)[24], bool kW, const std::string& title) {
  TCurveSetContent out;
  TContentChannel ch = Histogram(1, kBlue);
  for (int h = 0; h < 24; ++h) ch.Points.push_back({h + 0.5, kW ? wh[h] / 1000 : wh[h]});
  double yMax = 0;
  for (const TContentPoint& p : ch.Points) yMax = std::max(yMax, p.Y);
  out.Channels.push_back(std::move(ch));
  out.AxisX = {" ", 0, 24, 2, 1, true};
  // The hours of one day from the default date: its values count hours from that date.
  out.AxisX.Time = TContentTimeAxis::ctHours;
  out.AxisX.TimeStart = MakeTDate(80, 1, 1, 0, 0, 0);
  out.AxisX.TimeEnd = MakeTDate(80, 1, 2, 0, 0, 0);
  out.AxisY = {title, 0, yMax > 0 ? yMax * 1.05 : 1};
  return out;
}

}  // namespace

TCurveSetContent HouseAppliancesPlotContent(const THouseAppliances& aDay) {
  THouseAppliances a;
  a.CopyInst(&aDay);
  const bool kW = a.PowerDayMax() > 1000;
  double wh[24];
  for (int h = 0; h < 24; ++h) wh[h] = a.EnerDayTot(h, h);
  return HouseHistogram(wh, kW, T("HourlyConsumption") + Bracket(kW ? uikW : uiW));
}

TCurveSetContent HouseHoldUsesPlotContent(const THouseHoldUses& aUses) {
  THouseHoldUses u;
  u.CopyInst(&aUses);
  u.SgnLat = aUses.SgnLat;
  // The average power in kW chooses the unit: kW from 1 kW up. The yearly MJ over 31536 is already in kW, so a
  // threshold of 1000 on it would keep watts up to a megawatt household and print six-digit bars.
  const bool kW = u.ValeurAn(false) / 31536 > 1;
  double wh[24];
  for (int h = 0; h < 24; ++h) wh[h] = u.ValeurH(MakeTDate(80, 1, 2, h, 0, 0), true) / 0.0036;  // MJ in the hour -> W
  return HouseHistogram(wh, kW, T("HourlyConsumption") + Bracket(kW ? uikW : uiW));
}

TNeedsTable HouseUsesTable(const THouseHoldUses& aUses, int aNoUtil1, int aNoUtil2, const std::string& aTitle) {
  TNeedsTable t;
  t.Title = aTitle;
  if (aNoUtil1 < 1 || aNoUtil1 > 12 || !aUses.HouseAppls[static_cast<size_t>(aNoUtil1)]) return t;
  THouseAppliances p1, p2;
  p1.CopyInst(aUses.HouseAppls[static_cast<size_t>(aNoUtil1)].get());
  const bool two = aNoUtil2 >= 1 && aNoUtil2 <= 12 && aUses.HouseAppls[static_cast<size_t>(aNoUtil2)];
  if (two) p2.CopyInst(aUses.HouseAppls[static_cast<size_t>(aNoUtil2)].get());
  const size_t nCol = two ? 9 : 5;
  std::vector<std::string> head(nCol), units(nCol);
  if (p1.NWorkingDays < 7)
    head[0] = Cap("Use") + " " + T("XXDaysAWeek", {std::to_string(p1.NWorkingDays)});
  const char* h1[4] = {"Number_Short", "Power", "Use", "Energy"};
  const char* h2[4] = {"Number_Short", "Power", "Use_Short", "Energy"};
  const std::string perDay = "/" + T("Day");
  for (size_t g = 0; g < (two ? 2u : 1u); ++g) {
    for (size_t c = 0; c < 4; ++c) head[1 + 4 * g + c] = Cap(g == 0 ? h1[c] : h2[c]);
    units[2 + 4 * g] = TUnits::UName(uiW);
    units[3 + 4 * g] = TUnits::UName(uiHour) + perDay;
    units[4 + 4 * g] = TUnits::UName(uiWh) + perDay;
  }
  t.Rows.push_back(std::move(head));
  t.Rows.push_back(std::move(units));
  auto group = [&](THouseAppliances& a, int c, std::vector<std::string>& row, size_t base) {
    if (!(a.EnerDayCan(c, 0, 23, 0) > 1e-9)) return;
    if (c != kChannelStandBy) row[base] = std::to_string(a.NApp[static_cast<size_t>(c)]);
    const double pw = a.AppPower[static_cast<size_t>(c)];
    switch (c) {
      case 1: row[base + 1] = R(pw, 0) + "/" + T("Lamp"); break;
      case 2:
      case 3: row[base + 1] = R(pw, 0) + "/" + T("Appliance_Short"); break;
      case 6:
      case 7: row[base + 1] = R(pw, 0) + " " + T("Total_Short"); break;
      default: break;
    }
    const double hours = a.NHeDayCan(c, 0, 23);
    if (c == 4 || c == 5) row[base + 2] = ReStrSignif(hours, 0, 2, 3);
    else row[base + 2] = R(hours, 1);
    if (c == kChannelStandBy && a.NApp[kChannelStandBy] == 2) row[base + 2] += ", 7 " + T("Days") + "/7";
    row[base + 3] = R(a.EnerDayCan(c, 0, 23, 0), 0);
  };
  // Every channel that uses energy in either period, the stand-by consumers included, gets its row.
  for (int c = 1; c <= kChannelStandBy; ++c) {
    const bool used1 = p1.EnerDayCan(c, 0, 23, 0) > 1e-9, used2 = two && p2.EnerDayCan(c, 0, 23, 0) > 1e-9;
    if (!used1 && !used2) continue;
    std::vector<std::string> row(nCol);
    row[0] = p1.AppName[static_cast<size_t>(c)].empty() && two ? p2.AppName[static_cast<size_t>(c)]
                                                              : p1.AppName[static_cast<size_t>(c)];
    group(p1, c, row, 1);
    if (two) group(p2, c, row, 5);
    t.Rows.push_back(std::move(row));
  }
  std::vector<std::string> total(nCol);
  total[0] = T("TotalDailyEnergy");
  total[4] = R(p1.EnerDayTot(0, 23), 0);
  if (two) total[8] = R(p2.EnerDayTot(0, 23), 0);
  t.Rows.push_back(std::move(total));
  return t;
}

void THouseHoldUses::Print(TReportBlockContent* aParentBlock) const {
  if (aParentBlock == nullptr) return;
  const THouseHoldUses& aUses = *this;
  TReportBlockContent& bParent = *aParentBlock;
  // Each table is a picture of its own block: scale 1, its aspect from the table, a margin of 2 mm beside a table
  // of one period; two periods side by side span the parent. The table is 345 wide a period (690 for two) and 200
  // high. Its columns take the widths their texts ask and the report's own frames and font: the cells' layout
  // belongs to the report's table drawing, a layer above these contents.
  auto table = [&](const std::string& title, const std::string& name, int p1, int p2, int columns) {
    TReportBlockContent& b = bParent.AddChild(title, name);
    b.BlockWidth = columns;
    b.Table = HouseUsesTable(aUses, p1, p2, title).Rows;
    TReportImageSlot slot;
    slot.Scale = 1;
    slot.AspectRatio = -1;
    slot.ColumnsInParent = columns;
    slot.MarginMm = columns == 1 ? 2 : -1;
    slot.TableWidth = p2 > 0 ? 690 : 345;
    slot.TableHeight = 200;
    b.Image = slot;
  };
  switch (aUses.UsesModul) {
    case umYearly: table(T("AnnualValues"), "HouseHoldUsesAnnualTable", 1, 0, 1); break;
    case umSeasonal:
      for (int s = 1; s <= 4; ++s) table(T(SeasonKey(s, aUses.SgnLat)), "HouseHoldUsesSeasonalTable" + std::to_string(s), s, 0, 1);
      break;
    case umMonthly:
      for (int k = 1; k <= 6; ++k)
        table(MonthName(2 * k - 1, 0, true) + " " + T("And") + " " + MonthName(2 * k, 0, true),
              "HouseHoldUsesMonthTables" + std::to_string(k), 2 * k - 1, 2 * k, 99);
      break;
    case umWeekly:
      // Working days and week-end days side by side: a weekly household has its appliances printed too.
      table(T("WorkingDays") + " / " + T("WeekEnds"), "HouseHoldUsesWeeklyTable", 1, 2, 99);
      break;
    default: break;
  }
  TReportBlockContent& g = bParent.AddChild(T("HourlyDistribution", toCapital), "HouseHoldUsesGraph");
  g.Image = TReportImageSlot{HouseHoldUsesPlotContent(aUses), 1, 4.0 / 3.0, 1, -1};
}

}  // namespace tarvik
