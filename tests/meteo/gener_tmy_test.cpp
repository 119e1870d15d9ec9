#include "meteo/gener_tmy.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "meteo/markov_kt.h"
#include "meteo/meteo.h"
#include "meteo/outside_generator.h"
#include "meteo/synth_generator.h"
#include "simvars/var_simul.h"
#include "simvars/var_simul_list.h"
#include "util/text/dates.h"
#include "common/temp_folder.h"

namespace tarvik {
namespace {

// Share of the values not above x.
double Cdf(const std::vector<double>& v, double x) {
  double n = 0;
  for (double a : v) n += a <= x ? 1 : 0;
  return n / v.size();
}

TEST(FinkelsteinSchafer, HandCases) {
  // Year {1,2,3} against {1..6}: |1/3-1/6| + |2/3-2/6| + |1-3/6| = 1, over 3 values.
  TCumulativeDistribution y1, lt1;
  for (double x : {1, 2, 3}) y1.AddValue(x);
  for (double x : {1, 2, 3, 4, 5, 6}) lt1.AddValue(x);
  EXPECT_NEAR(FinkelsteinSchaferStat(y1, lt1), 1.0 / 3.0, 1e-12);
  // Repeated values count once in the sum and fully in the count: {2,2,4} against {1,2,2,3,4,5}:
  // |2/3-3/6| + |1-5/6| = 1/3, over 3 values.
  TCumulativeDistribution y2, lt2;
  for (double x : {2, 2, 4}) y2.AddValue(x);
  for (double x : {1, 2, 2, 3, 4, 5}) lt2.AddValue(x);
  EXPECT_NEAR(FinkelsteinSchaferStat(y2, lt2), 1.0 / 9.0, 1e-12);
  TCumulativeDistribution empty;
  EXPECT_EQ(FinkelsteinSchaferStat(empty, lt2), 0.0);
}

TEST(DewPoint, MagnusFormula) {
  // At saturation the dew point is the temperature; at 20 C and 50 % it is 9.26 C (Magnus, Sonntag constants).
  EXPECT_NEAR(DewPointMagnus(20.0, 1.0), 20.0, 1e-9);
  EXPECT_NEAR(DewPointMagnus(20.0, 0.5), 9.26, 0.01);
  EXPECT_TRUE(std::isnan(DewPointMagnus(20.0, 0.0)));
}

using TDaily = std::function<double(int month, int day)>;

// A year of hourly data: each day's global irradiation at noon, the temperature of the day all day.
TTMYYearData MakeYear(int year, const TDaily& global, const TDaily& temp) {
  TTMYYearData y;
  y.Name = "Site_" + std::to_string(year) + ".MET";
  y.TypeM = std::to_string(year);
  y.SourceM = "Test source";
  y.FirstDate = MakeTDate(year % 100, 1, 1, 0, 0, 0);
  const bool leap = year % 4 == 0;
  const int days[13] = {0, 31, leap ? 29 : 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  auto& g = y.Hourly[TMYCopyVarIndex(viGlobHor)];
  auto& d = y.Hourly[TMYCopyVarIndex(viDiffHor)];
  auto& t = y.Hourly[TMYCopyVarIndex(viT_Amb)];
  for (int m = 1; m <= 12; ++m)
    for (int day = 1; day <= days[m]; ++day)
      for (int h = 0; h < 24; ++h) {
        g.push_back(h == 12 ? static_cast<float>(global(m, day)) : 0.0f);
        d.push_back(h == 12 ? static_cast<float>(global(m, day) / 2) : 0.0f);
        t.push_back(static_cast<float>(temp(m, day)));
      }
  y.Site = std::make_unique<TGeoSite>();
  y.Site->SiteName = "Site";
  y.MetOptions = 0xFF;
  return y;
}

// Three years whose daily globals are spread evenly, the middle one shifted by a quarter: for month m the middle
// year is 2001 + m % 3.
class TMYTest : public ::testing::Test {
 protected:
  void SetUp() override {
    gen.SetTMYGenerMethod(tSourceTypeMet::stTMY_custom);
    for (int v = vwNone; v <= vwLast; ++v) gen.SetVarWeight(static_cast<tVarWeight>(v), 0);
    gen.SetVarWeight(vwGlobalIrrad, 1);
    gen.SetTMYOption(TGenerTMY::gtoNone);
  }
  static double Offset(int year, int month) {
    switch (((year - 2001 - month % 3) % 3 + 3) % 3) {
      case 0: return 10.25;  // the middle year
      case 1: return 0.0;
      default: return 20.5;
    }
  }
  void AddYears(std::initializer_list<int> years) {
    for (int y : years)
      ASSERT_TRUE(gen.AddYearForTMY(MakeYear(
          y, [y](int m, int d) { return 1.0 + (d - 1) + Offset(y, m); }, [y](int m, int) { return 10.0 * m + y % 10; })));
  }
  TGenerTMY gen;
};

TEST_F(TMYTest, EachMonthTakesTheYearWhoseDistributionIsClosest) {
  AddYears({2001, 2002, 2003});
  gen.GenerateTMY();
  ASSERT_TRUE(gen.HasResult());
  const auto months = gen.GetTMYMonths();
  for (int m = 1; m <= 12; ++m) {
    // The statistic of every year, computed independently from the daily values of the three years.
    std::vector<double> lt;
    std::vector<std::vector<double>> years(3);
    const int n = m == 2 ? 28 : (m == 4 || m == 6 || m == 9 || m == 11 ? 30 : 31);
    for (int y = 0; y < 3; ++y)
      for (int d = 1; d <= n; ++d) {
        years[y].push_back(1.0 + (d - 1) + Offset(2001 + y, m));
        lt.push_back(years[y].back());
      }
    int best = 0;
    double fsBest = 1e9;
    for (int y = 0; y < 3; ++y) {
      double fs = 0;
      for (double x : years[y]) fs += std::fabs(Cdf(years[y], x) - Cdf(lt, x));
      fs /= n;
      const auto cands = gen.MonthCandidates(m);
      bool found = false;
      for (const auto& [key, name] : cands)
        if (name == "Site_" + std::to_string(2001 + y) + ".MET") {
          EXPECT_NEAR(key, fs, 1e-12) << "month " << m << " year " << 2001 + y;
          found = true;
        }
      EXPECT_TRUE(found);
      if (fs < fsBest) fsBest = fs, best = y;
    }
    EXPECT_EQ(best, (m % 3)) << "the shifted year is the closest";
    EXPECT_EQ(months[m - 1], std::to_string(2001 + best)) << "month " << m;
  }
  // The result's hours are those of the selected months: temperatures 10 m + last digit of the year.
  const TTMYResult* r = gen.GetResult();
  const auto& t = r->Hourly[TMYCopyVarIndex(viT_Amb)];
  ASSERT_EQ(t.size(), 8760u);
  EXPECT_FLOAT_EQ(t[24 * 15], 12.0f);         // 16 January, year 2002
  EXPECT_FLOAT_EQ(t[24 * (31 + 15)], 23.0f);  // 16 February, year 2003
  EXPECT_EQ(r->TMYMonthsM, "2002;2003;2001;2002;2003;2001;2002;2003;2001;2002;2003;2001");
  EXPECT_NE(r->SourceM.find(";2001-2003"), std::string::npos) << r->SourceM;
}

// The typical year's site is the site of the generated meteo: its monthly globals are the sums of the chosen
// months' hours, not the long-term mean (here empty, since the years' sites hold no monthly values).
TEST_F(TMYTest, TheTypicalSiteHoldsTheGeneratedYear) {
  AddYears({2001, 2002, 2003});
  gen.GenerateTMY();
  ASSERT_NE(gen.GetTMYMeteo(), nullptr);
  const TGeoSite* site = gen.GetTMYSite();
  ASSERT_EQ(site, &gen.GetTMYMeteo()->SiteMet);
  // January of 2002 (the middle year): daily noon values d + 10.25 for d = 1..31.
  EXPECT_NEAR(site->GlobalM[1], 31 * 32 / 2.0 + 31 * 10.25, 1e-3);
  EXPECT_NEAR(gen.GetLongTermSite()->GlobalM[1], 0.0, 1e-9);
}

TEST_F(TMYTest, NothingWithTwoYearsAndTheLeapDayIsDropped) {
  AddYears({2001, 2004});
  gen.GenerateTMY();
  EXPECT_FALSE(gen.HasResult());
  EXPECT_EQ(gen.GetLongTermMonthDistrib(1, vwGlobalIrrad), nullptr);
  AddYears({2002});
  gen.GenerateTMY();
  ASSERT_TRUE(gen.HasResult());
  const auto& g = gen.GetResult()->Hourly[TMYCopyVarIndex(viGlobHor)];
  ASSERT_EQ(g.size(), 8760u);
  // 1 March of the result is 1 March of the year chosen for March, whichever it is.
  const int march1 = 24 * (31 + 28) + 12;
  EXPECT_FLOAT_EQ(g[march1], 1.0f + static_cast<float>(Offset(std::stoi(gen.GetTMYMonths()[2]), 3)));
}

TEST_F(TMYTest, EqualSumsKeepTheOrderOfTheYears) {
  // Three identical years: every month has three equal sums, raised by 1e-9 steps in the order met.
  for (int y : {2003, 2001, 2002})
    ASSERT_TRUE(gen.AddYearForTMY(MakeYear(y, [](int, int d) { return d; }, [](int, int) { return 5.0; })));
  EXPECT_FALSE(gen.AddYearForTMY(MakeYear(2003, [](int, int d) { return d; }, [](int, int) { return 5.0; })));
  gen.GenerateTMY();
  const auto c = gen.MonthCandidates(5);
  ASSERT_EQ(c.size(), 3u);
  EXPECT_EQ(c[0].second, "Site_2003.MET");
  EXPECT_EQ(c[1].second, "Site_2001.MET");
  EXPECT_NEAR(c[1].first - c[0].first, 1e-9, 1e-15);
  EXPECT_NEAR(c[2].first - c[0].first, 2e-9, 1e-15);
  EXPECT_EQ(gen.GetTMYMonths()[4], "2003");
}

TEST_F(TMYTest, ProfileWithoutWeightsTakesTheFirstYear) {
  gen.SetTMYGenerMethod(tSourceTypeMet::stTMY_NSRDB_TPY);
  for (int v = vwGlobalIrrad; v < vwTotalWeight; ++v) EXPECT_EQ(gen.GetVarWeight(static_cast<tVarWeight>(v)), 0);
  AddYears({2002, 2001, 2003});
  gen.GenerateTMY();
  for (const auto& m : gen.GetTMYMonths()) EXPECT_EQ(m, "2002");
}

TEST_F(TMYTest, ISOWithoutWindTakesTheLowestSum) {
  gen.SetTMYGenerMethod(tSourceTypeMet::stTMY_ISO);
  EXPECT_EQ(gen.GetTMYOption(), TGenerTMY::gtoISOWindSelection);
  AddYears({2001, 2002, 2003});
  gen.GenerateTMY();
  for (int m = 1; m <= 12; ++m) {
    const auto c = gen.MonthCandidates(m);
    ASSERT_EQ(c.size(), 3u) << "no wind: no selection among the candidates";
    EXPECT_EQ(gen.GetTMYMonths()[m - 1], c[0].second.substr(5, 4));
  }
}

// Spells: the third year's January starts with five days below every other value, then mid values, then three
// more low days: two spells of low irradiation, the longest five days long.
TEST_F(TMYTest, SpellsOfLowIrradiation) {
  gen.SetTMYOption(TGenerTMY::gtoSandiaMonthExclusion);
  ASSERT_TRUE(gen.AddYearForTMY(MakeYear(2001, [](int, int d) { return d; }, [](int, int) { return 5.0; })));
  ASSERT_TRUE(gen.AddYearForTMY(MakeYear(2002, [](int, int d) { return d + 0.5; }, [](int, int) { return 5.0; })));
  ASSERT_TRUE(gen.AddYearForTMY(MakeYear(
      2003,
      [](int, int d) {
        if (d <= 5) return 0.1 * d;
        if (d >= 20 && d <= 22) return 0.5 + 0.1 * (d - 19);
        return 15.0 + 0.01 * d;
      },
      [](int, int) { return 5.0; })));
  gen.GenerateTMY();
  const TTMYSingleYearRec* rec = gen.YearRecord("Site_2003.MET");
  ASSERT_NE(rec, nullptr);
  EXPECT_EQ(rec->fLongestRun[1].at(vwGlobalIrrad), 5);
  EXPECT_EQ(rec->fRunCount[1].at(vwGlobalIrrad), 2);
  // Values in the order of the days.
  const auto v = rec->GetValues(1, vwGlobalIrrad, false);
  ASSERT_EQ(v.size(), 31u);
  EXPECT_NEAR(v[0], 0.1, 1e-6);
}

TEST_F(TMYTest, JunctionsAreSmoothed) {
  gen.SetTMYGenerMethod(tSourceTypeMet::stTMY_Sandia);  // a = 6
  for (int y : {2001, 2002, 2003})
    ASSERT_TRUE(gen.AddYearForTMY(MakeYear(y, [](int, int d) { return d; }, [](int m, int) { return 10.0 * m; })));
  gen.GenerateTMY();
  const auto& t = gen.GetResult()->Hourly[TMYCopyVarIndex(viT_Amb)];
  // 1 February: first hour 745; A = hour 739 (January, 10), B = hour 750 (February, 20); hours 740..749 get
  // A (1 - k/11) + B k/11.
  EXPECT_FLOAT_EQ(t[738], 10.0f);
  EXPECT_FLOAT_EQ(t[739], 10.0f + 10.0f / 11);
  EXPECT_FLOAT_EQ(t[748], 10.0f + 100.0f / 11);
  EXPECT_FLOAT_EQ(t[749], 20.0f);
  // January joins the end of December of the same result: hour 8755 (120) to hour 6 (10).
  EXPECT_FLOAT_EQ(t[8754], 120.0f);
  EXPECT_FLOAT_EQ(t[8755], 120.0f - 110.0f / 11);
  EXPECT_FLOAT_EQ(t[4], 120.0f - 110.0f * 10 / 11);
  EXPECT_FLOAT_EQ(t[5], 10.0f);
}

TEST(TMYYears, TextOfTheYears) {
  struct Case {
    std::vector<int> years;
    std::string text;
  };
  const Case cases[] = {{{2001, 2002, 2003}, "2001-2003"},
                        {{2001, 2003}, "2001;2003"},
                        {{2001, 2002, 2005}, "2001-2002;2005"},
                        {{2001, 2002, 2004, 2005}, "2001-2002;2004;2005"},
                        {{2005, 2001, 2002}, "2001-2002;2005"}};
  for (const Case& c : cases) {
    TGenerTMY gen;
    for (int y : c.years)
      gen.AddYearForTMY(MakeYear(y, [](int, int) { return 1.0; }, [](int, int) { return 1.0; }));
    EXPECT_EQ(gen.GetTMYYears(), c.text);
  }
}

TEST(TMYWeights, CustomTotalFollowsTheOtherWeights) {
  TGenerTMY gen;
  gen.SetTMYGenerMethod(tSourceTypeMet::stTMY_Sandia);
  EXPECT_EQ(gen.GetVarWeight(vwGlobalIrrad), 12);
  EXPECT_EQ(gen.GetVarWeight(vwTotalWeight), 24);
  EXPECT_EQ(gen.GetTMYOption(), TGenerTMY::gtoSandiaMonthExclusion);
  gen.SetTMYOption(TGenerTMY::gtoNone);  // only for the custom method
  EXPECT_EQ(gen.GetTMYOption(), TGenerTMY::gtoSandiaMonthExclusion);
  gen.SetTMYGenerMethod(tSourceTypeMet::stTMY_custom);
  gen.SetVarWeight(vwGlobalIrrad, 5);
  EXPECT_EQ(gen.GetVarWeight(vwTotalWeight), 24 - 12 + 5);
  gen.SetVarWeight(vwNone, 3);
  EXPECT_EQ(gen.GetVarWeight(vwNone), 0);
  gen.SetTMYGenerMethod(tSourceTypeMet::stNone);  // not a method: ignored
  EXPECT_EQ(gen.GetTMYGenerMethod(), tSourceTypeMet::stTMY_custom);
}


// Persistence: in January each year has its own pattern of low days (51 of the 155 days, all below the other days,
// so exactly the low days lie below the 33rd percentile): 2001 one spell of 16 days, 2002 and 2003 five spells of 2,
// 2004 three spells of 5, 2005 none.
class TMYPersistenceTest : public ::testing::Test {
 protected:
  static bool Low(int year, int d) {
    switch (year) {
      case 2001: return d <= 16;
      case 2002:
      case 2003: return d <= 20 && (d - 1) % 4 < 2;
      case 2004: return d <= 25 && (d - 1) % 10 < 5;
      default: return false;
    }
  }
  void AddYears(TGenerTMY& gen) {
    for (int y = 2001; y <= 2005; ++y)
      ASSERT_TRUE(gen.AddYearForTMY(MakeYear(
          y, [y](int, int d) { return (Low(y, d) ? 1.0 : 5.0) + 0.001 * (y - 2000) + 0.00001 * d; },
          [](int, int) { return 5.0; })));
  }
  static std::set<std::string> Remaining(const TGenerTMY& gen) {
    std::set<std::string> names;
    for (const auto& c : gen.MonthCandidates(1)) names.insert(c.second.substr(5, 4));
    return names;
  }
};

TEST_F(TMYPersistenceTest, LongestAndMostSpellsAndNoSpellAreExcluded) {
  TGenerTMY gen;
  gen.SetTMYGenerMethod(tSourceTypeMet::stTMY_custom);
  for (int v = vwNone; v <= vwLast; ++v) gen.SetVarWeight(static_cast<tVarWeight>(v), 0);
  gen.SetVarWeight(vwGlobalIrrad, 1);
  gen.SetTMYOption(TGenerTMY::gtoSandiaMonthExclusion);
  AddYears(gen);
  gen.GenerateTMY();
  const TTMYSingleYearRec* r2004 = gen.YearRecord("Site_2004.MET");
  ASSERT_NE(r2004, nullptr);
  EXPECT_EQ(r2004->fLongestRun[1].at(vwGlobalIrrad), 5);
  EXPECT_EQ(r2004->fRunCount[1].at(vwGlobalIrrad), 3);
  // Longest spell: 2001; most spells: 2002 and 2003 tie, which empties that list; no spell: 2005.
  EXPECT_EQ(Remaining(gen), (std::set<std::string>{"2002", "2003", "2004"}));
}

TEST_F(TMYPersistenceTest, SandiaExcludesBothYearsTiedForMostSpells) {
  TGenerTMY gen;
  gen.SetTMYGenerMethod(tSourceTypeMet::stTMY_Sandia);
  AddYears(gen);
  gen.GenerateTMY();
  // The constant temperature adds one warm spell of one day to every year: 2001 is the longest, 2002 and 2003
  // tie for the most spells (6) and both go; 2005 now has a spell.
  EXPECT_EQ(Remaining(gen), (std::set<std::string>{"2004", "2005"}));
}

// Three synthetic years of the demo site as meteo objects: the typical year is a meteo object of 8760 hours whose
// months come from the years.
TEST(TMYMeteo, TypicalYearOfMeteoObjects) {
  const std::string dataRO = std::string(TARVIK_SOURCE_DATA_DIR) + "/DataRO/";
  TGeoSite site;
  ASSERT_TRUE(ReadGeoSiteFile(dataRO + "Demo/Sites/Greensboro_USA.SIT", site).HasNoFatalError());
  TMarkovKtLibrary lib;
  ASSERT_TRUE(lib.LoadFromFile(dataRO + "MarkovKt.csv").IsEmpty());
  TGenerTMY gen;
  gen.SetTMYGenerMethod(tSourceTypeMet::stTMY_Sandia);
  for (int i = 0; i < 3; ++i) {
    TGenerSynthe g;
    g.InitInst(&site);
    g.SetMarkovLibrary(&lib);
    g.SetRandomSeed(100 + i);
    std::unique_ptr<TMeteo> m = CreateSynthMeteo(g);
    ASSERT_TRUE(GenerFichierAnnuelMeteo(g, *m, 7));
    m->NomF = "Greensboro_" + std::to_string(i) + ".MET";
    m->TypeM = "1990";
    ASSERT_TRUE(gen.AddMetForTMY(m));
    EXPECT_EQ(m, nullptr);
  }
  std::unique_ptr<TMeteo> dup = std::make_unique<TMeteo>();
  dup->NomF = "Greensboro_1.MET";
  EXPECT_FALSE(gen.AddMetForTMY(dup));
  EXPECT_EQ(dup, nullptr);

  gen.GenerateTMY();
  TMeteo* tmy = gen.GetTMYMeteo();
  ASSERT_NE(tmy, nullptr);
  EXPECT_EQ(tmy->TypeM, "Sandia-TMY");
  EXPECT_EQ(tmy->TMYMonthsM, "1990;1990;1990;1990;1990;1990;1990;1990;1990;1990;1990;1990");
  ASSERT_TRUE(tmy->VarMeteo);
  TVarSimul* g = tmy->VarMeteo->VarSimulByIdent(viGlobHor);
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(g->NValHor, 8760);
  // Each month of the synthetic years is renormalised to the site: so is the typical year's.
  double jan = 0;
  for (int n = 1; n <= 744; ++n) jan += g->ValueN(n, vaHour);
  EXPECT_NEAR(jan, site.GlobalM[1], 0.2);
  EXPECT_TRUE(tmy->SiteMet.GetSiteOption(lgoMultiYear));
  for (int m = 1; m <= 12; ++m) EXPECT_FALSE(gen.MonthCandidates(m).empty());

  // Saved only when the quality check finds neither error nor warning.
  const test::TTempFolder tmp;
  const auto& dir = tmp.Path();
  const bool clean = tmy->VerifMeteo(-1, 0, false, 0).GetSeverity() < esWellDef;
  TMeteo* saved = gen.SaveTMY(dir.string() + "/");
  EXPECT_EQ(saved, clean ? tmy : nullptr);
  EXPECT_EQ(std::filesystem::exists(dir / tmy->NomF), clean);
}

}  // namespace
}  // namespace tarvik
