// The rules of the meteo file window without its widgets: the save question's reason, the time-shift correction,
// the exclusions and limits of the shown variables, the graphs page's notice, the periods, and the quality check
// kept between refreshes.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>

#include "base/objects/obj_load.h"
#include "meteo/data_mes.h"
#include "meteo/meteo.h"
#include "plot/meteo/meteo_plot_fixture.h"
#include "ui/meteo/meteo_file_rules.h"
#include "ui_test_app.h"

namespace tarvik::ui {
namespace {

TMeteoFileState RulesLoaded() {
  TMeteoFileState s;
  s.SiteM = "Greensboro";
  s.SourceM = "TMY3";
  s.TypeM = "TMY";
  s.PNomChamp = 5.0;
  s.InclPlan = 0.5;
  s.AzimPlan = 0.0;
  s.TimeShiftOn = true;
  s.TimeShift = 20;
  return s;
}

TEST(MeteoFileRules, ModificationWordAndReason) {
  struct Case {
    const char* what;
    uint32_t former;
    void (*change)(TMeteoFileState&);
    uint32_t word;
    const char* reason;
  };
  const Case cases[] = {
      {"nothing", 0, [](TMeteoFileState&) {}, 0, ""},
      {"former bits but 0 and 5 dropped", 0xDE, [](TMeteoFileState&) {}, 0, ""},
      {"former eliminations kept", 0x20, [](TMeteoFileState&) {}, 0x20, "ModifiedDataElim"},
      {"former bit 0 kept", 0x01, [](TMeteoFileState&) {}, 0x01, "ModifiedPowerOrOrient"},
      {"former bits 0 and 5 kept", 0xFF, [](TMeteoFileState&) {}, 0x21, "ModifiedDataElim"},
      {"source", 0, [](TMeteoFileState& s) { s.SourceM = "Other"; }, 0x10, "ModifiedFileDesc"},
      {"kind", 0, [](TMeteoFileState& s) { s.TypeM = "1990"; }, 0x10, "ModifiedFileDesc"},
      {"tilt below 1e-9", 0, [](TMeteoFileState& s) { s.InclPlan += 1e-10; }, 0, ""},
      {"tilt", 0, [](TMeteoFileState& s) { s.InclPlan += 1e-6; }, 0x01, "ModifiedPowerOrOrient"},
      {"power", 0, [](TMeteoFileState& s) { s.PNomChamp = 6.0; }, 0x01, "ModifiedPowerOrOrient"},
      {"shift flag", 0, [](TMeteoFileState& s) { s.TimeShiftOn = false; }, 0x40, "ModifiedTimeShift"},
      {"description and shift: the shift speaks", 0,
       [](TMeteoFileState& s) {
         s.SiteM = "Elsewhere";
         s.TimeShift = 12;
       },
       0x50, "ModifiedTimeShift"},
  };
  for (const Case& c : cases) {
    TMeteoFileState now = RulesLoaded();
    c.change(now);
    const uint32_t w = MeteoModifWord(c.former, RulesLoaded(), now);
    EXPECT_EQ(w, c.word) << c.what;
    EXPECT_EQ(MeteoModifReasonKey(w), c.reason) << c.what;
  }
  // The reasons the window does not compare itself, in their order.
  EXPECT_EQ(MeteoModifReasonKey(0x02), "ModifiedInverterData");
  EXPECT_EQ(MeteoModifReasonKey(0x04), "ModifiedInverterData");
  EXPECT_EQ(MeteoModifReasonKey(0x21), "ModifiedDataElim");
  EXPECT_EQ(MeteoModifReasonKey(0x11), "ModifiedPowerOrOrient");

  TMeteo m;
  m.SiteM = "Greensboro";
  m.SourceM = "TMY3";
  m.TypeM = "TMY";
  EXPECT_EQ(MeteoDescComment(m), "Greensboro;TMY3;TMY");
}

TEST(MeteoFileRules, TimeShiftCorrection) {
  // Each step: the flag after the click, the sender, the shift in the edit before the refresh, the shift after.
  struct Step {
    bool used;
    TTimeShiftSender sender;
    int before;
    int after;
  };
  struct Case {
    const char* what;
    bool usedAtLoad;
    int shiftAtLoad;
    std::vector<Step> steps;
  };
  using enum TTimeShiftSender;
  const Case cases[] = {
      {"untick then tick gives the shift at load", true, 20, {{false, CheckBox, 20, 0}, {true, CheckBox, 0, 20}}},
      {"typed 12, untick, tick gives 12",
       true,
       20,
       {{true, Edit, 12, 12}, {false, CheckBox, 12, 0}, {true, CheckBox, 0, 12}}},
      {"not used at load: ticking keeps 0", false, 0, {{true, CheckBox, 0, 0}}},
      {"typed while off is ignored, shift 0", false, 0, {{false, Edit, 15, 0}}},
      {"a refresh from elsewhere keeps the typed shift", true, 20, {{true, Edit, 7, 7}, {true, None, 7, 7}}},
  };
  for (const Case& c : cases) {
    TMeteoTimeShiftRule rule;
    rule.Load(c.usedAtLoad, c.shiftAtLoad);
    for (const Step& s : c.steps) {
      int shift = s.before;
      rule.Apply(s.used, s.sender, shift);
      EXPECT_EQ(shift, s.after) << c.what;
    }
  }
}

std::array<bool, 15> RulesTicks(std::initializer_list<int> aBoxes) {
  std::array<bool, 15> t{};
  for (int b : aBoxes) t[static_cast<size_t>(b)] = true;
  return t;
}

TEST(MeteoFileRules, VariableExclusionsOnTheGraphsPage) {
  // Boxes: 1 global, 2 diffuse, 7 clearness index, 8 ambient temperature, 9 wind, 10 array temperature,
  // 12 relative humidity. The click has already ticked or unticked its own box.
  struct Case {
    const char* what;
    std::array<bool, 15> before;
    int clicked;
    std::array<bool, 15> after;
  };
  const Case cases[] = {
      {"ticking Kt unticks every other", RulesTicks({1, 2, 7}), 7, RulesTicks({7})},
      {"ticking global unticks Kt", RulesTicks({1, 7}), 1, RulesTicks({1})},
      {"unticking global unticks Kt, temperature, wind", RulesTicks({2, 7, 8, 9}), 1, RulesTicks({2})},
      {"wind alone", RulesTicks({1, 9, 12}), 9, RulesTicks({9})},
      {"ambient keeps array temperature", RulesTicks({1, 8, 10}), 8, RulesTicks({8, 10})},
      {"array temperature keeps ambient", RulesTicks({2, 8, 10}), 10, RulesTicks({8, 10})},
      {"humidity changes nothing", RulesTicks({1, 7, 12}), 12, RulesTicks({1, 7, 12})},
      {"no box: the rule of global", RulesTicks({2, 7}), 0, RulesTicks({2})},
  };
  for (const Case& c : cases) {
    std::array<bool, 15> t = c.before;
    ApplyMeteoVarClick(t, c.clicked);
    EXPECT_EQ(t, c.after) << c.what;
  }
}

TEST(MeteoFileRules, ShownVariableLimits) {
  std::array<bool, 15> all{};
  all.fill(true);
  EXPECT_EQ(MeteoShownVars(all, true), (std::vector<TVarIdent>{viGlobHor, viDiffHor, viBeamHor, viBeamNor}));
  EXPECT_EQ(MeteoShownVars(all, false), (std::vector<TVarIdent>{viGlobHor, viDiffHor, viBeamHor, viBeamNor,
                                                                viGlPMeas, viGlobInc, viKT, viT_Amb}));
  EXPECT_EQ(MeteoShownVars(RulesTicks({14, 3}), true), (std::vector<TVarIdent>{viBeamHor, viAoD}));

  // The table list of measured data: a ninth selection drops the first of the eight.
  const std::vector<TVarIdent> eight = {viGlobHor, viDiffHor, viBeamHor, viBeamNor,
                                        viGlobInc, viT_Amb,  viWindVel, viTArrMes};
  std::vector<TVarIdent> shown = eight;
  EXPECT_EQ(MeasuredTableClick(shown, viRelHum, true), viGlobHor);
  EXPECT_EQ(shown, (std::vector<TVarIdent>{viDiffHor, viBeamHor, viBeamNor, viGlobInc, viT_Amb, viWindVel,
                                           viTArrMes, viRelHum}));
  EXPECT_EQ(MeasuredTableClick(shown, viBeamNor, false), viNone);
  EXPECT_EQ(shown, (std::vector<TVarIdent>{viDiffHor, viBeamHor, viGlobInc, viT_Amb, viWindVel, viTArrMes,
                                           viRelHum}));
  EXPECT_EQ(MeasuredTableClick(shown, viAoD, true), viNone);
  EXPECT_EQ(shown.back(), viAoD);

  std::vector<TVarIdent> fifteen(15, viGlobHor);
  fifteen.back() = viAoD;
  EXPECT_EQ(MeasuredShownVars(fifteen).size(), 14u);
  EXPECT_EQ(MeasuredShownVars(fifteen).back(), viGlobHor);
  // The columns come in the list's order, not in the order of the clicks.
  const std::vector<TVarIdent> items = {viGlobHor, viDiffHor, viT_Amb, viWindVel, viFlags};
  EXPECT_EQ(MeasuredShownVars(items, {viFlags, viWindVel, viGlobHor}),
            (std::vector<TVarIdent>{viGlobHor, viWindVel, viFlags}));
}

// The graph list of measured data, clicked item by item: each step's selection and shown variables.
TEST(MeteoFileRules, MeasuredGraphList) {
  const std::vector<TVarIdent> items = {viGlobHor, viDiffHor, viGlobInc, viT_Amb, viE_Grid, viEArray,
                                        viM_Graph, viMI_O,    viM_PR};
  std::vector<bool> sel(items.size(), false);
  std::vector<TVarIdent> shown;
  const auto click = [&](int aRow) {
    sel[static_cast<size_t>(aRow)] = !sel[static_cast<size_t>(aRow)];
    return MeasuredGraphListClick(items, sel, shown, aRow);
  };
  TMeasuredGraphClick r = click(0);
  EXPECT_EQ(shown, (std::vector<TVarIdent>{viGlobHor}));
  EXPECT_EQ(r.Left, tUnitVarType::vtIrrad);
  r = click(3);
  EXPECT_EQ(r.Right, tUnitVarType::vtTemper);
  // A third kind of unit is refused and its item unselected.
  r = click(4);
  EXPECT_TRUE(r.KindRefused);
  EXPECT_FALSE(sel[4]);
  EXPECT_EQ(shown, (std::vector<TVarIdent>{viGlobHor, viT_Amb}));
  // Unselected, a variable leaves; the right axis takes the energy then.
  r = click(3);
  EXPECT_EQ(shown, (std::vector<TVarIdent>{viGlobHor}));
  for (int row : {4, 5, 1}) r = click(row);
  EXPECT_FALSE(r.KindRefused);
  EXPECT_EQ(shown, (std::vector<TVarIdent>{viGlobHor, viDiffHor, viE_Grid, viEArray}));
  // A fifth variable drops the first shown one.
  r = click(2);
  EXPECT_EQ(shown, (std::vector<TVarIdent>{viDiffHor, viGlobInc, viE_Grid, viEArray}));
  EXPECT_FALSE(sel[0]);
  // The heading is never chosen; a special graph is drawn alone, and a variable ends it.
  r = click(6);
  EXPECT_FALSE(sel[6]);
  EXPECT_EQ(shown.size(), 4u);
  r = click(7);
  EXPECT_TRUE(r.SpecialChosen);
  EXPECT_EQ(shown, (std::vector<TVarIdent>{viMI_O}));
  EXPECT_EQ(std::count(sel.begin(), sel.end(), true), 1);
  r = click(3);
  EXPECT_FALSE(sel[7]);
  EXPECT_EQ(shown, (std::vector<TVarIdent>{viT_Amb}));
  EXPECT_EQ(r.Left, tUnitVarType::vtTemper);
  r = click(8);
  r = click(8);
  EXPECT_TRUE(shown.empty()) << "the special graph unselected leaves nothing shown";
}

TEST(MeteoFileRules, MeasuredSpecialGraphPeriod) {
  const TDate first{90, 6, 1, 0, 0, 0}, last{90, 6, 30, 23, 0, 0};
  struct Case {
    TVarIdent Graph;
    tVarAcc Before;
    tVarAcc After;
    int TypeDate;
  };
  for (const Case& c : {Case{viMI_O, vaMonth, vaDay, 1}, Case{viMI_O, vaHour, vaHour, 1},
                        Case{viMInvEff, vaDay, vaHour, 1}, Case{viM_Yr, vaHour, vaMonth, 3},
                        Case{viM_PR, vaDay, vaDay, 2}}) {
    TMeteoPeriod p;
    p.VarAccDisp = c.Before;
    p.TypeDate = 3;
    p.DateDebP = p.DateFinP = TDate{90, 6, 10, 0, 0, 0};
    MeasuredSpecialPeriod(p, c.Graph, first, last);
    EXPECT_EQ(p.VarAccDisp, c.After) << VarIdentToStr(c.Graph);
    EXPECT_EQ(p.TypeDate, c.TypeDate) << VarIdentToStr(c.Graph);
    EXPECT_EQ(p.DateDebP, first);
    EXPECT_EQ(p.DateFinP, last);
  }
}

TEST(MeteoFileRules, MeasuredArrayPeak) {
  auto d = test::GenevaMeasured<TDataMes>({90, 6, 1, 0, 0, 0}, {90, 6, 2, 23, 0, 0});
  // 40 MJ in the noon hour: 40 / 3.6 = 11.1 kW.
  EXPECT_NEAR(MeasuredArrayPeak(*d), 11.111, 1e-3);
  d->VarMeteo->RemoveVariable(viEArray);
  EXPECT_EQ(MeasuredArrayPeak(*d), 0.0);
}

TEST(MeteoFileRules, MeteoGraphMenusAndPeriodMoves) {
  const TDate first{90, 1, 1, 0, 0, 0}, last{90, 12, 31, 23, 0, 0};
  TMeteoPlotParams p;
  p.TypeGraphique = 1;
  p.VarAccDisp = vaHour;
  p.TypeDate = 2;
  p.NDays = 3;
  p.NVarAff = 1;
  p.VarIDAff[1] = viGlobInc;
  TMeteoGraphMenus menus = MeteoGraphMenus(p);
  EXPECT_TRUE(menus.Days && menus.ChangePlane && menus.ClearSky);
  EXPECT_FALSE(menus.Months || menus.HistoScale);
  for (TVarIdent v : {viKT, viT_Amb, viWindVel}) {
    p.VarIDAff[1] = v;
    EXPECT_FALSE(MeteoGraphMenus(p).ClearSky) << VarIdentToStr(v);
  }
  p.VarAccDisp = vaMonth;
  p.VarIDAff[1] = viGlobInc;
  EXPECT_FALSE(MeteoGraphMenus(p).ChangePlane);
  p.VarAccDisp = vaHour;

  // Days: nothing before the first day or after the last; otherwise NDays on, from the start of the day.
  p.DateDebP = first;
  p.DateFinP = TDate{90, 1, 4, 0, 0, 0};
  MeteoGraphPrevDays(p, first, last);
  EXPECT_EQ(p.DateDebP, first);
  MeteoGraphNextDays(p, first, last);
  EXPECT_EQ(p.DateDebP, (TDate{90, 1, 4, 0, 0, 0}));
  EXPECT_EQ(p.DateFinP, (TDate{90, 1, 7, 0, 0, 0}));
  p.DateDebP = TDate{90, 12, 29, 0, 0, 0};
  p.DateFinP = last;
  MeteoGraphNextDays(p, first, last);
  EXPECT_EQ(p.DateDebP, (TDate{90, 12, 29, 0, 0, 0}));
  MeteoGraphPrevDays(p, first, last);
  EXPECT_EQ(p.DateDebP, (TDate{90, 12, 26, 0, 0, 0}));
  EXPECT_EQ(p.DateFinP, (TDate{90, 12, 29, 0, 0, 0}));

  // Months: the next month past the last is the file's last month up to its last date.
  p.TypeDate = 3;
  p.DateDebP = TDate{90, 11, 1, 0, 0, 0};
  p.DateFinP = TDate{90, 12, 1, 0, 0, 0};
  MeteoGraphNextMonth(p, first, last);
  EXPECT_EQ(p.DateDebP, (TDate{90, 12, 1, 0, 0, 0}));
  MeteoGraphNextMonth(p, first, last);
  EXPECT_EQ(p.DateDebP, (TDate{90, 12, 1, 0, 0, 0}));
  EXPECT_EQ(p.DateFinP, last);
  p.DateDebP = TDate{90, 1, 15, 0, 0, 0};
  MeteoGraphPrevMonth(p, first, last);
  EXPECT_EQ(p.DateDebP, first);
  EXPECT_EQ(p.DateFinP, (TDate{90, 2, 1, 0, 0, 0}));

  // The day scroll bar: none for one day of a one-day file; the file's days otherwise; the best clear days
  // only when there are two of them.
  p.TypeDate = 2;
  p.NDays = 1;
  EXPECT_FALSE(MeteoGraphDayScroll(p, first, TDate{90, 1, 1, 23, 0, 0}, 0, 0).Visible);
  TMeteoDayScroll scroll = MeteoGraphDayScroll(p, first, last, 0, 0);
  EXPECT_TRUE(scroll.Visible);
  EXPECT_EQ(scroll.Max, 364) << "positions 0 to 364: a start on each of the 365 days";
  EXPECT_EQ(scroll.LargeStep, 30);
  std::array<TDate, 14> best{};
  best[1] = TDate{90, 1, 20, 0, 0, 0};
  best[2] = TDate{90, 2, 11, 0, 0, 0};
  MeteoGraphScrollTo(p, 40, scroll, first, last, best);
  EXPECT_EQ(p.DateDebP, (TDate{90, 2, 10, 0, 0, 0}));
  EXPECT_EQ(p.DateFinP, (TDate{90, 2, 11, 0, 0, 0}));
  p.TypeGraphSpec = 2;
  EXPECT_FALSE(MeteoGraphDayScroll(p, first, last, 1, 1).Visible) << "a single best day";
  scroll = MeteoGraphDayScroll(p, first, last, 1, 2);
  ASSERT_TRUE(scroll.Visible);
  MeteoGraphScrollTo(p, 2, scroll, first, last, best);
  EXPECT_EQ(p.DateDebP, best[2]);
}

TEST(MeteoFileRules, MeteoTableScrollRange) {
  // A daily table of 10 rows over 365 days has no bar; its range would end at 358, a page of 7 rows.
  TMeteoTableScroll s = MeteoTableScrollRange(vaDay, 365, 10);
  EXPECT_FALSE(s.Attached);
  EXPECT_EQ(s.Max, 358);
  EXPECT_EQ(s.LargeStep, 7);
  // A year's hours in 30 rows: the last start 8733, a day per page.
  s = MeteoTableScrollRange(vaHour, 8760, 30);
  EXPECT_TRUE(s.Attached);
  EXPECT_EQ(s.Min, 1);
  EXPECT_EQ(s.Max, 8733);
  EXPECT_EQ(s.LargeStep, 24);
  EXPECT_EQ(MeteoTableScrollRange(vaHour, 10, 30).Max, 2);
  EXPECT_FALSE(MeteoTableScrollRange(vaMonth, 12, 30).Attached);
}

TEST(MeteoFileRules, ComboColumns) {
  // Site, source, kind and distance at 200, 350, 80 and 20 pixels; the file name takes the rest of the box.
  EXPECT_EQ(MeteoComboColWidths(1000, 1.0, kMeteoFileComboCols), (std::array<int, 5>{350, 200, 350, 80, 20}));
  // At 150 %: 300, 525, 120 and 30, leaving 225 of 1200 pixels; a box narrower than them leaves the name none.
  EXPECT_EQ(MeteoComboColWidths(1200, 1.5, kMeteoFileComboCols), (std::array<int, 5>{225, 300, 525, 120, 30}));
  EXPECT_EQ(MeteoComboColWidths(600, 1.0, kMeteoFileComboCols)[0], 0);
  // The TMY dialog's series: 200, 350, 100 and nothing, rounded at 125 %: 250, 438 (437.5), 125.
  EXPECT_EQ(MeteoComboColWidths(1000, 1.25, {200, 350, 100, 0}), (std::array<int, 5>{187, 250, 438, 125, 0}));
}

TEST(MeteoFileRules, TablePrintDates) {
  // Hourly: from the day of the first row shown, two days (48 hours); daily: the rows and one more day; monthly:
  // twelve months. Never past the data.
  const TDate jan1{90, 1, 1, 0, 0, 0}, dec31{90, 12, 31, 23, 0, 0}, dec31y2{91, 12, 31, 23, 0, 0};
  struct Case {
    const char* what;
    tVarAcc acc;
    TDate shown;
    int rows;
    TDate last;
    TDate start, end;
    int options, values;
  };
  const Case cases[] = {
      {"hours within the data", vaHour, {90, 3, 5, 13, 0, 0}, 22, dec31, {90, 3, 5, 0, 0, 0}, {90, 3, 7, 0, 0, 0}, 21, 48},
      {"hours of the last day", vaHour, {90, 12, 31, 10, 0, 0}, 22, dec31, {90, 12, 31, 0, 0, 0}, dec31, 21, 24},
      {"days: 10 rows, 11 days", vaDay, {90, 3, 5, 0, 0, 0}, 10, dec31, {90, 3, 5, 0, 0, 0}, {90, 3, 16, 0, 0, 0}, 25, 11},
      {"days to the data's end", vaDay, {90, 12, 25, 0, 0, 0}, 10, dec31, {90, 12, 25, 0, 0, 0}, dec31, 25, 7},
      {"months of two years", vaMonth, jan1, 15, dec31y2, jan1, {91, 1, 1, 0, 0, 0}, 0, 0},
      {"months of one year", vaMonth, jan1, 15, dec31, jan1, dec31, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const TMeteoTablePrintDates d = MeteoTablePrintDates(c.acc, c.shown, c.rows, jan1, c.last);
    EXPECT_EQ(d.MinDate, jan1);
    EXPECT_EQ(d.MaxDate, c.last);
    EXPECT_EQ(d.StartDate, c.start);
    EXPECT_EQ(d.EndDate, c.end);
    EXPECT_EQ(d.DatesOptions, c.options);
    if (c.acc != vaMonth) {
      EXPECT_EQ(d.Values, c.values);
    }
  }
  // A file that starts within a day prints from its first hour; a row shown before the data counts as its start.
  const TDate six{90, 6, 1, 6, 0, 0};
  TMeteoTablePrintDates d = MeteoTablePrintDates(vaHour, six, 22, six, dec31);
  EXPECT_EQ(d.StartDate, six);
  EXPECT_EQ(d.EndDate, (TDate{90, 6, 3, 6, 0, 0}));
  EXPECT_EQ(d.Values, 48);
  d = MeteoTablePrintDates(vaHour, jan1, 22, six, dec31);
  EXPECT_EQ(d.StartDate, six);
}

TEST(MeteoFileRules, GraphsPageNotice) {
  struct Case {
    int shown;
    const char* key;
    uint32_t color;
    bool enabled;
  };
  const Case cases[] = {{0, "", 0, true},
                        {2, "", 0, true},
                        {3, "GraphVarNumberReach", 0xFF8000, true},
                        {4, "GraphTooManyVariables", 0xFF0000, false},
                        {8, "GraphTooManyVariables", 0xFF0000, false}};
  for (const Case& c : cases) {
    const TMeteoGraphWarning w = MeteoGraphWarning(c.shown);
    EXPECT_EQ(w.Key, c.key) << c.shown;
    EXPECT_EQ(w.Color, c.color) << c.shown;
    EXPECT_EQ(w.GraphEnabled, c.enabled) << c.shown;
  }
}

constexpr TDate kRulesFirst{90, 1, 1, 0, 0, 0};
constexpr TDate kRulesLast{90, 12, 31, 23, 0, 0};

TEST(MeteoFileRules, PeriodOfAGraph) {
  struct Case {
    const char* what;
    TMeteoPeriod in;
    tVarAcc values;
    TDate deb, fin;
  };
  auto dates = [](int kind, TDate deb, TDate fin, TDate debM = kRulesFirst, int nDays = 1) {
    TMeteoPeriod p;
    p.TypeDate = kind;
    p.DateDebP = deb;
    p.DateFinP = fin;
    p.DateDebM = debM;
    p.NDays = nDays;
    return p;
  };
  const Case cases[] = {
      // 1 January + 70 days = 12 March (31 + 28 + 11): daily values over the whole file.
      {"70 days hourly turn daily", dates(1, {90, 1, 1, 0, 0, 0}, {90, 3, 12, 0, 0, 0}), vaDay, kRulesFirst,
       kRulesLast},
      // + 61 days = 3 March: still hourly; the end's day is not the first, the end runs to 23:00.
      {"61 days stay hourly", dates(1, {90, 1, 1, 0, 0, 0}, {90, 3, 3, 0, 0, 0}), vaHour, {90, 1, 1, 0, 0, 0},
       {90, 3, 3, 23, 0, 0}},
      {"an end on a first keeps its hour", dates(1, {90, 2, 10, 0, 0, 0}, {90, 3, 1, 0, 0, 0}), vaHour,
       {90, 2, 10, 0, 0, 0}, {90, 3, 1, 0, 0, 0}},
      {"three days from 5 June", dates(2, kRulesFirst, kRulesLast, {90, 6, 5, 0, 0, 0}, 3), vaHour,
       {90, 6, 5, 0, 0, 0}, {90, 6, 8, 0, 0, 0}},
      {"a month from its first day", dates(3, kRulesFirst, kRulesLast, {90, 12, 1, 0, 0, 0}), vaHour,
       {90, 12, 1, 0, 0, 0}, {91, 1, 1, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    TMeteoPeriod p = c.in;
    MeteoPeriodForGraph(p, kRulesFirst, kRulesLast);
    EXPECT_EQ(p.VarAccDisp, c.values) << c.what;
    EXPECT_EQ(p.DateDebP, c.deb) << c.what;
    EXPECT_EQ(p.DateFinP, c.fin) << c.what;
  }
  // A histogram of 70 days stays hourly.
  TMeteoPeriod h = dates(1, {90, 1, 1, 0, 0, 0}, {90, 3, 12, 0, 0, 0});
  h.TypeGraphique = 2;
  MeteoPeriodForGraph(h, kRulesFirst, kRulesLast);
  EXPECT_EQ(h.VarAccDisp, vaHour);
}

TEST(MeteoFileRules, PeriodChoices) {
  EXPECT_EQ(MeteoMonthWrap(0), 12);
  EXPECT_EQ(MeteoMonthWrap(13), 1);
  EXPECT_EQ(MeteoMonthWrap(3), 3);

  TMeteoPeriod p;
  MeteoPeriodOnMonth(p, 0, kRulesFirst, kRulesLast);
  EXPECT_EQ(p.TypeDate, 3);
  EXPECT_EQ(p.DateDebP, (TDate{90, 12, 1, 0, 0, 0}));
  EXPECT_EQ(p.DateFinP, (TDate{90, 12, 31, 0, 0, 0}));
  MeteoPeriodOnMonth(p, 2, kRulesFirst, kRulesLast);
  EXPECT_EQ(p.DateFinP, (TDate{90, 2, 28, 0, 0, 0}));

  // A month of a time evolution shows daily values; dates or days hourly ones.
  TMeteoPeriod k;
  k.TypeDate = 3;
  EXPECT_TRUE(MeteoPeriodOnKind(k));
  EXPECT_EQ(k.VarAccDisp, vaDay);
  EXPECT_EQ(k.VarAccDispA, vaHour);  // the values before the change
  k.TypeDate = 2;
  EXPECT_TRUE(MeteoPeriodOnKind(k));
  EXPECT_EQ(k.VarAccDisp, vaHour);
  EXPECT_FALSE(MeteoPeriodOnKind(k));

  // Hourly time evolution asks for days; daily values take the whole file.
  TMeteoPeriod v;
  v.DateDebP = {90, 5, 5, 0, 0, 0};
  MeteoPeriodOnValues(v, kRulesFirst, kRulesLast);
  EXPECT_EQ(v.TypeDate, 2);
  EXPECT_EQ(v.DateDebP, (TDate{90, 5, 5, 0, 0, 0}));
  v.VarAccDisp = vaDay;
  MeteoPeriodOnValues(v, kRulesFirst, kRulesLast);
  EXPECT_EQ(v.TypeDate, 1);
  EXPECT_EQ(v.DateDebP, kRulesFirst);
  EXPECT_EQ(v.DateFinP, kRulesLast);

  // Another file: the graph and its period's kind stay, the dates are brought within the new file; a period
  // wholly outside it takes the new file's whole time.
  TMeteoPeriod h;
  h.TypeGraphique = 2;
  h.VarAccDisp = vaDay;
  h.TypeDate = 2;
  h.NDays = 7;
  h.DateDebP = h.DateDebM = {90, 3, 1, 0, 0, 0};
  h.DateFinP = {90, 12, 31, 23, 0, 0};
  const TDate first{90, 6, 1, 0, 0, 0}, last{91, 5, 31, 23, 0, 0};
  MeteoPeriodOnNewFile(h, first, last);
  EXPECT_EQ(h.TypeGraphique, 2);
  EXPECT_EQ(h.VarAccDisp, vaDay);
  EXPECT_EQ(h.TypeDate, 2);
  EXPECT_EQ(h.NDays, 7);
  EXPECT_EQ(h.DateDebP, first);
  EXPECT_EQ(h.DateFinP, (TDate{90, 12, 31, 23, 0, 0}));
  h.DateDebP = {92, 1, 1, 0, 0, 0};
  h.DateFinP = {92, 2, 1, 0, 0, 0};
  MeteoPeriodOnNewFile(h, first, last);
  EXPECT_EQ(h.DateDebP, first);
  EXPECT_EQ(h.DateFinP, last);
}

TEST(MeteoFileRules, QualityCheckRunsOncePerFileOrShift) {
  tarvik_testing::EnsureUiApp();
  std::unique_ptr<TObjPV> obj;
  const std::filesystem::path file =
      std::filesystem::path(TARVIK_SOURCE_DATA_DIR) / "DataRO" / "Demo" / "Meteo" / "Greensboro_USA_TMY3.MET";
  (void)ReadObjetPV(pvMeteo, file.string(), obj);
  auto* met = dynamic_cast<TMeteo*>(obj.get());
  ASSERT_NE(met, nullptr);
  TMeteoCheckCache cache;
  const tErrorRec first = cache.Check(*met, 1, 0);
  cache.Check(*met, 1, 0);
  EXPECT_EQ(cache.Runs(), 1) << "a refresh with nothing changed runs no check";
  EXPECT_EQ(first.ErrCode, met->VerifMeteo(static_cast<int32_t>(tErrOptions(eoParam1).Bits()), ecNone, true, 0).ErrCode);

  met->SetTimeShiftUsed(true);
  met->TimeShift = 12;
  cache.Check(*met, 1, 0);
  EXPECT_EQ(cache.Runs(), 2) << "a new time shift is checked";
  met->TimeShift = 13;
  cache.Check(*met, 1, 0);
  cache.Check(*met, 1, 0);
  EXPECT_EQ(cache.Runs(), 3);
  cache.Check(*met, 2, 0);
  EXPECT_EQ(cache.Runs(), 4) << "another file is checked";
  cache.Invalidate();
  cache.Check(*met, 2, 0);
  EXPECT_EQ(cache.Runs(), 5);
}

}  // namespace
}  // namespace tarvik::ui
