// The elimination tools of a comparison plot without a window: the graph kinds offered by step and auxiliary
// values, the criteria read from the mask, the points the limits flag (figures by hand), and Restore all.
#include "plot/comparison/compare_elim.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "plot/comparison/compare_graph.h"
#include "plot/comparison/compare_plot.h"

namespace tarvik {
namespace {

// Daily points from 1 June 2023, (measured, simulated) given, each with its flags.
std::unique_ptr<TComparePlot> Daily(const std::vector<std::pair<double, double>>& aMesSim, tVarAcc aAcc = vaDay) {
  auto p = std::make_unique<TComparePlot>(tPlotMode::pmBitMap, static_cast<int>(aMesSim.size()),
                                          TComparePlot::kCompareOwnArrays, 1, aAcc);
  for (size_t i = 0; i < aMesSim.size(); ++i) {
    p->YPl[5][i] = static_cast<float>(aMesSim[i].first);
    p->XPl[5][i] = static_cast<float>(aMesSim[i].second);
    p->DatesPl[i] = TDate{23, 6, static_cast<uint8_t>(1 + i), 0, 0, 0};
  }
  return p;
}

std::vector<uint8_t> Flags(const TComparePlot& aPlot) {
  std::vector<uint8_t> f;
  for (const TDate& d : aPlot.DatesPl) f.push_back(d.Second);
  return f;
}

TEST(CompareElim, TheKindsOfferedFollowTheStepAndTheAuxiliaryValues) {
  EXPECT_EQ(ComparisonTypesOffered(*Daily({{1, 1}})), (std::vector<int>{1, 2, 3, 10}));
  EXPECT_EQ(ComparisonTypesOffered(*Daily({{1, 1}}, vaMonth)), (std::vector<int>{1, 2, 3, 10}));
  EXPECT_EQ(ComparisonTypesOffered(*Daily({{1, 1}}, vaHour)), (std::vector<int>{1, 2, 3, 4}));
  auto aux = Daily({{1, 1}}, vaHour);
  aux->NPlotVal[3] = 1;
  aux->GetMemVal(4);
  EXPECT_EQ(ComparisonTypesOffered(*aux), (std::vector<int>{1, 2, 3, 4, 5, 6}));
}

TEST(CompareElim, TheCriteriaAreReadFromTheMask) {
  struct TCase {
    uint16_t Mask;
    int A, B;
  };
  for (const TCase& c : {TCase{(1u << 2) | (1u << 11), 2, 3}, TCase{0x0080, 0, 0}, TCase{(1u << 1) | (1u << 3), 1, 0},
                         TCase{1u << 12, 0, 4}})
    EXPECT_EQ(std::make_pair(CriterionFromMask(c.Mask, 1), CriterionFromMask(c.Mask, 2)), std::make_pair(c.A, c.B))
        << std::hex << c.Mask;
  auto p = Daily({{1, 1}});
  p->MaskElim = 1u << 3;
  p->ElimMin = {0.5, 0};
  p->ElimSeuil = {0, 2};
  const auto crit = CriteriaOfPlot(*p);
  EXPECT_EQ(crit[0].Kind, 3);
  EXPECT_TRUE(crit[0].MinOn);
  EXPECT_FALSE(crit[0].MaxOn);
  EXPECT_FALSE(crit[0].ThresholdOn);
  EXPECT_TRUE(crit[1].ThresholdOn);
}

TEST(CompareElim, ALowerLimitOnMeasuredValuesFlagsTheLowOnesAndClearsTheOthers) {
  auto p = Daily({{0.4, 1}, {0.6, 0.1}, {0.49, 3}, {2, 2}});
  p->DatesPl[1].Second = 0x20 | 0x01;  // a former flag of this kind, and an automatic one
  p->DatesPl[3].Second = 0x40;         // the simulated-value criterion's: not touched
  p->ElimMin[0] = 0.5;
  p->MaskElim = 0x0005;  // by hand (bit 0), and formerly the simulated-value criterion
  ApplyEliminations(*p, {TElimCriterion{.Kind = 1, .MinOn = true}, TElimCriterion{.Kind = 3}});
  EXPECT_EQ(Flags(*p), (std::vector<uint8_t>{0x20, 0x01, 0x20, 0x40}));
  // Kinds 1 (bit 1) and 3 of B (bit 11), the hand bit kept, bit 7 set.
  EXPECT_EQ(p->MaskElim, 0x0001 | 0x0002 | 0x0800 | 0x0080);
  EXPECT_EQ(p->ModifStat, 2);
}

TEST(CompareElim, ARatioDividesByAtLeastATenthAndHasItsOwnFlag) {
  // 0.05 / max(0.02, 0.1) = 0.5 is kept under 1.2 (0.05 / 0.02 = 2.5 would not be); 3 / 2 = 1.5 is out.
  auto p = Daily({{0.05, 0.02}, {3, 2}, {1, 1}});
  p->ElimMax[0] = 1.2;
  ApplyEliminations(*p, {TElimCriterion{.Kind = 4, .MaxOn = true}, TElimCriterion{}});
  EXPECT_EQ(Flags(*p), (std::vector<uint8_t>{0, 0x10, 0}));
  EXPECT_EQ(p->MaskElim, (1u << 4) | 0x80);
}

TEST(CompareElim, OnlyTheCriterionWithTheThresholdSkipsTheSmallSimulatedValues) {
  // A: difference above 0.5, no threshold; B: simulated value below 10, tested only where simulated > 1.
  auto p = Daily({{2, 0.5}, {3, 2}, {0.3, 0.2}});
  p->ElimMax = {0.5, 0};
  p->ElimMin = {0, 10};
  p->ElimSeuil = {0, 1};
  ApplyEliminations(*p, {TElimCriterion{.Kind = 3, .MaxOn = true},
                         TElimCriterion{.Kind = 2, .MinOn = true, .ThresholdOn = true}});
  // 2 - 0.5 = 1.5 and 3 - 2 = 1 are out by A; B tests only the second (2 < 10), the others are below 1.
  EXPECT_EQ(Flags(*p), (std::vector<uint8_t>{0x80, 0x80 | 0x40, 0}));
}

TEST(CompareElim, RestoreAllKeepsTheAutomaticFlagsOnly) {
  auto p = Daily({{1, 1}, {2, 2}, {3, 3}});
  p->DatesPl[0].Second = 0xFF;
  p->DatesPl[1].Second = 0x0C;  // by hand
  p->DatesPl[2].Second = 0x12;
  p->MaskElim = 0x0A8B;
  RestoreAllEliminations(*p);
  EXPECT_EQ(Flags(*p), (std::vector<uint8_t>{0x03, 0x00, 0x02}));
  EXPECT_EQ(p->MaskElim, 0x0080);
}

TEST(CompareGraph, TheDisplayFollowsTheStepAndTheUnitTheLargestSimulatedValue) {
  struct TCase {
    tUnitVarType Kind;
    tVarAcc Acc;
    double Max;
    tUnitSize Expected;
  };
  using enum tUnitVarType;
  for (const TCase& c : {TCase{vtEnergy, vaDay, 7.2, usUnits}, TCase{vtEnergy, vaDay, 7.21, usKilo},
                         TCase{vtEnergy, vaHour, 7200, usKilo}, TCase{vtEnergy, vaMonth, 7200.5, usMega},
                         TCase{vtIrrad, vaHour, 1e6, usUnits}, TCase{vtIrrad, vaDay, 1, usKilo},
                         TCase{vtCurrent, vaHour, 1000, usUnits}, TCase{vtCurrent, vaHour, 1000.5, usKilo},
                         TCase{vtTemper, vaHour, 30, usUndef}})
    EXPECT_EQ(ComparisonSizeClass(c.Kind, c.Acc, c.Max), c.Expected) << static_cast<int>(c.Kind) << " " << c.Max;
  // The fourth display: the solar hour for hourly values, both series side by side for the others.
  EXPECT_EQ(ComparisonPlotMode(4, vaHour), 4);
  EXPECT_EQ(ComparisonPlotMode(4, vaDay), 10);
  EXPECT_EQ(ComparisonPlotMode(4, vaMonth), 10);
  EXPECT_EQ(ComparisonPlotMode(3, vaDay), 3);
}

}  // namespace
}  // namespace tarvik
