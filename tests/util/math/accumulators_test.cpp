/*
 * Checks five numeric helpers on small inputs with results worked out by hand: a grid of
 * accumulating cells, a list that counts nearly equal reals, a cumulative distribution, the split
 * of elements into groups, and interpolation across a family of profiles. Each test builds its own
 * objects, so no state passes from one test to another. Inside a test the order matters, because
 * later expectations rest on the values added before them.
 */
#include "util/math/accumulators.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "util/math/profile.h"

namespace tarvik {
namespace {

TEST(Accum2D, CellsColumnsRows) {
  TAccum2D a(2, 2);
  a.Accumule(1, 1, 3);
  a.Accumule(1, 1, 5);
  EXPECT_EQ(a.ValueAcc(1, 1), 8.0);
  EXPECT_EQ(a.MeanValue(1, 1), 4.0);
  EXPECT_EQ(a.MinValue(1, 1), 3.0);
  EXPECT_EQ(a.MaxValue(1, 1), 5.0);
  EXPECT_EQ(a.NValAcc(1, 1), 2);
  // A cell that received nothing has mean 0 instead of a division by zero, while its extremes keep
  // the start values that the first accumulated value must replace.
  EXPECT_EQ(a.MeanValue(2, 2), 0.0);
  EXPECT_EQ(a.MaxValue(2, 2), -1.79e308);
  EXPECT_EQ(a.MinValue(2, 2), 1.79e308);
  // Indexes run from 1 to 2 here, so 3 and 0 are both outside: the values are dropped without
  // being counted, and reading such a cell gives 0, not the start values of an empty cell.
  a.Accumule(3, 1, 1);
  a.Accumule(0, 1, 1);
  EXPECT_EQ(a.NAcc, 2);
  EXPECT_EQ(a.ValueAcc(3, 1), 0.0);
  EXPECT_EQ(a.MaxValue(3, 1), 0.0);

  a.Accumule(1, 2, -1);
  a.Accumule(2, 1, 10);
  // The first index is the column. Column 1 holds 3, 5 and -1, so the sum is 7 over 3 values, and
  // the extremes are those of single values, not of cell sums. Row 1 adds cells (1,1) and (2,1): 8
  // + 10 = 18.
  EXPECT_EQ(a.ColumnNVal(1), 3);
  EXPECT_EQ(a.ColumnAcc(1), 7.0);
  EXPECT_DOUBLE_EQ(a.ColumnMean(1), 7.0 / 3);
  EXPECT_EQ(a.ColumnMax(1), 5.0);
  EXPECT_EQ(a.ColumnMin(1), -1.0);
  EXPECT_EQ(a.ColumnMean(2), 10.0);
  EXPECT_EQ(a.RowAcc(1), 18.0);
  EXPECT_EQ(a.RowAcc(2), -1.0);
  // Cell (2,1) has the largest sum, the largest mean and the largest single value of the table,
  // all 10, so the three arguments agree.
  EXPECT_EQ(a.MaxTabValue(1), 10.0);
  EXPECT_EQ(a.MaxTabValue(2), 10.0);
  EXPECT_EQ(a.MaxTabValue(0), 10.0);
  EXPECT_EQ(a.NoColMax(), 2);
  EXPECT_EQ(a.NoRowMax(), 1);
  a.RAZ();
  EXPECT_EQ(a.NAcc, 0);
  EXPECT_EQ(a.ValueAcc(1, 1), 0.0);
  EXPECT_EQ(a.MaxValue(1, 1), -1.79e308);
}

TEST(Accum2D, MaximaSearchStarts) {
  TAccum2D a(2, 3);
  for (int x = 1; x <= 2; ++x)
    for (int y = 1; y <= 3; ++y) a.Accumule(x, y, -2000000);
  // Both searches see equal candidates far below zero, yet they differ: the row search finds
  // nothing and answers 0, the column search still answers the first column.
  EXPECT_EQ(a.NoRowMax(), 0);  // nothing above -1000000
  EXPECT_EQ(a.NoColMax(), 1);
  TAccum2D none(0, 3);
  EXPECT_EQ(none.NoColMax(), 0);
  TAccum2D negative(-2, 3);  // no cell at all
  negative.Accumule(1, 1, 5);
  EXPECT_EQ(negative.NAcc, 0);
}

TEST(RealDistribution, PairsAndSort) {
  TRealDistribution d;
  // The result is -1 when the value opens a new entry, otherwise the index of the entry that took
  // it. 10.6 and 9.9 lie 0.4 and 0.3 from 10.2, within the tolerance of 0.5.
  EXPECT_EQ(d.AddValue(10.2, 0.5), -1);
  EXPECT_EQ(d.AddValue(10.6, 0.5), 0);
  EXPECT_EQ(d.AddValue(9.9, 0.5), 0);
  ASSERT_EQ(d.Values.size(), 1u);
  EXPECT_EQ(d.Values[0].RValue, 10.2);
  EXPECT_EQ(d.Values[0].NOccur, 3);
  // 9.6 is only 0.3 from 9.9, but an entry keeps its first value as reference and does not drift
  // towards later ones.
  EXPECT_EQ(d.AddValue(9.6, 0.5), -1);  // 0.6 away from 10.2
  for (double v : {1.0, 1.1, 5.0, 5.1, 5.2, 5.3}) d.AddValue(v, 0.5);
  d.SortByNOccur(true);
  std::vector<int> counts;
  for (const TRealDistribPair& p : d.Values) counts.push_back(p.NOccur);
  // 5.0 took four values, 10.2 three, 1.0 two and 9.6 one; true sorts the most frequent first.
  EXPECT_EQ(counts, (std::vector<int>{4, 3, 2, 1}));
  EXPECT_EQ(d.Values[0].RValue, 5.0);
  d.SortByNOccur(false);
  EXPECT_EQ(d.Values[0].NOccur, 1);
  EXPECT_EQ(d.Values[3].NOccur, 4);
  TRealDistribution small;
  small.AddValue(2.5, 0.1);
  EXPECT_EQ(small.DisplayStr(), "Distribution: 1 values\r\nNoccur   1 of    2.50\r\n");
  TRealDistribution empty;
  empty.SortByNOccur(true);
  EXPECT_TRUE(empty.Values.empty());
}

TEST(CumulativeDistribution, StatisticsTable) {
  struct Case {
    std::vector<double> values;
    double average, median, sigma;
  };
  // Sigma divides by n, not n - 1: for 1, 2, 3, 4 the squares sum to 5 and 5 / 4 = 1.25, and a
  // single value gives 0. The median counts repeats: 5, 5, 5, 7 gives 5, where the distinct values
  // alone would give 6.
  const Case cases[] = {
      {{1, 2, 2, 3}, 2.0, 2.0, std::sqrt(0.5)},
      {{1, 2, 3, 4}, 2.5, 2.5, std::sqrt(1.25)},
      {{5, 5, 5, 7}, 5.5, 5.0, std::sqrt(0.75)},
      {{3, 1, 2}, 2.0, 2.0, std::sqrt(2.0 / 3)},
      {{4}, 4.0, 4.0, 0.0},
  };
  for (const Case& c : cases) {
    TCumulativeDistribution d(8);
    for (double v : c.values) d.AddValue(v);
    EXPECT_DOUBLE_EQ(d.GetAverage(), c.average);
    EXPECT_DOUBLE_EQ(d.GetMedian(), c.median);
    EXPECT_DOUBLE_EQ(d.GetSigma(), c.sigma);
  }
}

TEST(CumulativeDistribution, ProbabilitiesAndValues) {
  TCumulativeDistribution d;
  for (double v : {3.0, 1.0, 2.0, 2.0}) d.AddValue(v);
  // The share of values up to and including the argument: three of four are at most 2. An argument
  // that was never added, such as 2.5, gives 0 and is not interpolated.
  EXPECT_EQ(d.GetProbability(2), 0.75);
  EXPECT_EQ(d.GetProbability(1), 0.25);
  EXPECT_EQ(d.GetProbability(3), 1.0);
  EXPECT_EQ(d.GetProbability(2.5), 0.0);
  EXPECT_TRUE(d.ContainsValue(3));
  EXPECT_FALSE(d.ContainsValue(4));
  // The index is zero-based over the sorted distinct values; outside that range the answer is -99.
  EXPECT_EQ(d.GetValue(0), 1.0);
  EXPECT_EQ(d.GetValue(2), 3.0);
  EXPECT_EQ(d.GetValue(3), -99.0);
  EXPECT_EQ(d.GetValue(-1), -99.0);
  EXPECT_EQ(d.GetValues(), (std::vector<double>{1, 2, 3}));
  // Repeats are merged here too, but the order is that of first arrival.
  EXPECT_EQ(d.GetUnsortedValues(), (std::vector<double>{3, 1, 2}));
  EXPECT_EQ(d.GetSortedValuesCount(), 3);
  EXPECT_EQ(d.GetTotalValuesCount(), 4);
  // A new value invalidates the cumulative counts and the cached statistics.
  EXPECT_EQ(d.GetAverage(), 2.0);
  // The values are now 0, 1, 2, 2, 3: four of five are at most 2, and the mean is 8 / 5.
  d.AddValue(0.0);
  EXPECT_EQ(d.GetProbability(2), 0.8);
  EXPECT_EQ(d.GetAverage(), 1.6);
  EXPECT_EQ(d.GetTotalValuesCount(), 5);
  d.AddValue(std::nan(""));
  EXPECT_EQ(d.GetSortedValuesCount(), 4);
  TCumulativeDistribution empty;
  EXPECT_EQ(empty.GetTotalValuesCount(), 0);
  EXPECT_TRUE(std::isnan(empty.GetAverage()));
}

TEST(ElementGrouping, Table) {
  // Ten elements divided by a number of groups or by a group size.
  struct Case {
    bool byGroups;
    int argument;
    // The groups come in up to two sizes: group1 groups of elem1 elements, then group2 groups of
    // elem2. Ten in 3 groups is 2 of 3 and 1 of 4.
    int groups, perGroup, elem1, group1, elem2, group2;
    bool single;
  };
  // Arguments out of range are brought back: 20 groups become 10 of one element, 0 groups become
  // one, a size of 30 becomes 10 and a size of 0 becomes 1.
  const Case cases[] = {
      {true, 3, 3, 3, 3, 2, 4, 1, false},    {true, 6, 6, 2, 1, 2, 2, 4, false},
      {true, 20, 10, 1, 1, 10, 0, 0, true},  {true, 5, 5, 2, 2, 5, 0, 0, true},
      {true, 0, 1, 10, 10, 1, 0, 0, true},   {false, 4, 3, 4, 4, 2, 2, 1, false},
      {false, 5, 2, 5, 5, 2, 0, 0, true},    {false, 30, 1, 10, 10, 1, 0, 0, true},
      {false, 0, 10, 1, 1, 10, 0, 0, true},
  };
  for (const Case& c : cases) {
    TElementGrouping g(10, 1);
    if (c.byGroups)
      g.SetNGroups(c.argument);
    else
      g.SetNElemPerGroup(c.argument);
    const std::string where = (c.byGroups ? "groups " : "size ") + std::to_string(c.argument);
    EXPECT_EQ(g.GetNGroups(), c.groups) << where;
    EXPECT_EQ(g.GetNElemPerGroup(), c.perGroup) << where;
    EXPECT_EQ(g.GetNElem1(), c.elem1) << where;
    EXPECT_EQ(g.GetNGroup1(), c.group1) << where;
    EXPECT_EQ(g.GetNElem2(), c.elem2) << where;
    EXPECT_EQ(g.GetNGroup2(), c.group2) << where;
    EXPECT_EQ(g.SingleGroupSize(), c.single) << where;
    // Whatever the split, no element may be lost or counted twice.
    EXPECT_EQ(g.GetNGroup1() * g.GetNElem1() + g.GetNGroup2() * g.GetNElem2(), 10) << where;
    EXPECT_EQ(g.GetNElemTot(), 10);
  }
  TElementGrouping none(0, 3);
  EXPECT_EQ(none.GetNGroups(), 1);
  none.SetNElemPerGroup(4);
  EXPECT_EQ(none.GetNGroups(), 1);
  EXPECT_EQ(none.GetNElemPerGroup(), 0);
}

// A flat profile of the value, labelled by the parameter text.
void Flat(TProfile& p, const char* label, double value) {
  // Equal values at both ends make the profile constant, so the position 4 used below has no
  // influence and only the label decides the result.
  p.AddPoint(0, value);
  p.AddPoint(10, value);
  p.Compile(kPrfOptSortUnique);
  p.Comment = label;
}

TEST(InterpoleProfiles, FamilyByLabel) {
  TProfile p60(1, 0), p30(1, 0), p0(1, 0);
  Flat(p60, "60", 6);
  Flat(p30, "30", 3);
  Flat(p0, "0", 5);
  // (30, 3) and (60, 6) with (0, 5) first: all three kept.
  EXPECT_NEAR(InterpoleProfiles(4, 0, &p0, &p30, &p60), 5.0, 1e-9);
  // A null pointer between profiles is skipped and does not end the list: stopping there would
  // leave p0 alone and give 5.
  EXPECT_NEAR(InterpoleProfiles(4, 30, &p0, nullptr, &p30, &p60), 3.0, 1e-9);
  // Given last, the profile labelled "0" is among the trailing X = 0 slots that the compilation drops:
  // the line through (30, 3) and (60, 6) is extrapolated to 0 instead.
  EXPECT_NEAR(InterpoleProfiles(4, 0, &p60, &p30, &p0), 0.0, 1e-9);
  // Halfway between 30 and 60, hence (3 + 6) / 2.
  EXPECT_NEAR(InterpoleProfiles(4, 45, &p60, &p30, &p0), 4.5, 1e-9);
  EXPECT_EQ(InterpoleProfiles(4, 45, nullptr), 0.0);  // nothing to compile
}

}  // namespace
}  // namespace tarvik
