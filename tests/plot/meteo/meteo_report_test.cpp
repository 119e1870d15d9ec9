// The report block of meteo data, and the views it prints leaving the meteo object as it was.
#include <gtest/gtest.h>

#include "plot/meteo/meteo_plot_fixture.h"
#include "plot/meteo/meteo_report.h"
#include "util/core/texts.h"
#include "util/text/units.h"

namespace tarvik::test {
namespace {

const TReportLine* Line(const TReportBlockContent& b, const std::string& title) { return b.FindLine(title); }

TEST(MeteoReport, DataRangeDateTypeAndStep) {
  auto m = GenevaMeteo({90, 1, 1, 0, 0, 0}, {90, 12, 31, 23, 0, 0});
  struct Case {
    bool refYear, notSeq;
    int step;
    std::string range, dateType, stepValue, stepUnit;
  };
  for (const Case& c : {
           Case{true, false, 60, T("ReferenceYear", toCapital), T("ReferenceYear", toCapital), "1 " + TUnits::UName(uiHour), ""},
           Case{true, true, 10, T("ReferenceYear", toCapital), T("NotSequencial"), " 10", TUnits::UName(uiMin)},
           Case{false, false, 60, T("Date1ToDate2", {"01/01/90 00h00", "31/12/90 23h00"}), T("SequencialDates"),
                "1 " + TUnits::UName(uiHour), ""},
       }) {
    m->SetMetOption(meoRefYear, c.refYear);
    m->SetMetOption(meoNOTsequential, c.notSeq);
    m->PasAccum = static_cast<int16_t>(c.step);
    const TReportBlockContent b = MeteoReportContent(*m, {});
    EXPECT_EQ(b.Name, "Meteo");
    ASSERT_NE(Line(b, T("DataRange")), nullptr);
    EXPECT_EQ(Line(b, T("DataRange"))->Value, c.range);
    const TReportBlockContent* src = b.Find("MetSourceFileCarac");
    ASSERT_NE(src, nullptr);
    EXPECT_EQ(Line(*src, T("DateType"))->Value, c.dateType);
    EXPECT_EQ(Line(*src, T("TimeStep", toCapital))->Value, c.stepValue);
    EXPECT_EQ(Line(*src, T("TimeStep", toCapital))->Unit, c.stepUnit);
  }
  // Synthetic data print no range.
  m->SetMetOption(meoRefYear, false);
  m->SetMetOption(meoSynthetic, true);
  EXPECT_EQ(Line(MeteoReportContent(*m, {}), T("DataRange")), nullptr);
}

// The meteo options for the site have the site print itself as in the project's report: its name and country, its
// situation block, its albedo.
TEST(MeteoReport, TheSitePrintsItself) {
  auto m = GenevaMeteo({90, 1, 1, 0, 0, 0}, {90, 12, 31, 23, 0, 0});
  TMeteoPrintOptions o;
  o = {false, true, true, true, false, false, false, false};
  const TReportBlockContent b = MeteoReportContent(*m, o);
  ASSERT_NE(b.Find("SiteNameAndComment"), nullptr);
  EXPECT_EQ(b.Find("SiteNameAndComment")->Title, T("GeographicalSite", toCapital));
  ASSERT_NE(b.Find("SiteLocation"), nullptr);
  EXPECT_NE(Line(*b.Find("SiteLocation"), T("Latitude", toCapital)), nullptr);
  EXPECT_NE(b.Find("SiteAlbedo"), nullptr);
  o = {false, false, false, false, false, false, false, false};
  EXPECT_EQ(MeteoReportContent(*m, o).Find("SiteLocation"), nullptr);
}

// With only the current accumulation's table: no site, no source block, one image block titled by the display
// kind; its table leaves the meteo object's plot parameters as they were.
TEST(MeteoReport, HourTableOnly) {
  auto m = GenevaMeteo({90, 1, 1, 0, 0, 0}, {90, 12, 31, 23, 0, 0});
  AddHourlyVar(*m, viGlobHor, [](int, const TDate& d) { return d.Hour == 12 ? 2.0 : 0.0; });
  m->PlotParams.VarAccDisp = vaDay;
  TMeteoPrintOptions o;
  o = {false, false, false, false, false, false, false, true};
  const TReportBlockContent b = MeteoReportContent(*m, o);
  ASSERT_EQ(b.Children.size(), 1u);
  EXPECT_EQ(b.Children[0].Name, "MetHourTable");
  EXPECT_EQ(b.Children[0].Title, T("DailyAccumulations", toCapital));
  EXPECT_TRUE(b.Children[0].Image.has_value());

  m->PlotParams.NVarAff = 1;
  m->PlotParams.VarIDAff[1] = viGlobHor;
  const TMeteoPlotParams before = m->PlotParams;
  auto month = MakeMeteoReportTable(*m, "MetMonthTable");
  ASSERT_NE(month, nullptr);
  EXPECT_EQ(month->Params.VarAccDisp, vaMonth);
  EXPECT_EQ(month->NLig, 15);
  auto plot = MakeMeteoReportPlot(*m);
  EXPECT_EQ(plot->Params.VarAccDisp, vaDay);
  EXPECT_EQ(plot->Params.DateFinP, m->DateFinF);
  EXPECT_TRUE(plot->ModeleCCInd);
  EXPECT_EQ(m->PlotParams.VarAccDisp, before.VarAccDisp);
  EXPECT_EQ(m->PlotParams.NVarAff, before.NVarAff);
  EXPECT_EQ(m->PlotParams.DateDebP, before.DateDebP);
  EXPECT_EQ(m->PlotParams.TypeDate, before.TypeDate);
  EXPECT_EQ(MakeMeteoReportTable(*m, "Other"), nullptr);
}

}  // namespace
}  // namespace tarvik::test
