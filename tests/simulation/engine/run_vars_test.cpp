// The constant groups of a run's variables: clearing, combining the sub-arrays of an hour and handing the result
// back, the same whether the list laid the running values out as arrays or left them in the variables.
#include <gtest/gtest.h>

#include <array>
#include <iterator>
#include <vector>

#include "simulation/engine/run_vars.h"
#include "simvars/var_context.h"
#include "simvars/var_simul.h"
#include "simvars/var_simul_list.h"

namespace tarvik {
namespace {

class TGroupOwner : public TVarOwnerContext {
 public:
  bool IsMeteo() const override { return true; }
  bool HasPeriod() const override { return true; }
  TDate PeriodBegin() const override { return {19, 6, 1, 0, 0, 0}; }
  TDate PeriodEnd() const override { return {19, 6, 2, 23, 0, 0}; }
  bool HasVersion() const override { return true; }
  TVersion GetVersion() const override { return TVersion(7, 0, 0, 0); }
};

// Listed out of the order of their kinds, so that a layout has to sort them.
constexpr TVarIdent kGroup[] = {viGlobInc, viArrayON, viT_Amb, viEArray, viTArray};
constexpr tVarMode kModes[] = {vmAccum, vmFlags, vmAver, vmAccum, vmAver};

struct TGroupRun {
  std::array<double, 5> H{}, A{};
  bool Contiguous = false;
};

TGroupRun RunGroup(bool aLaidOut) {
  TGroupOwner owner;
  TVarSimulList list(&owner);
  std::array<TVarSimul*, 5> vars{};
  for (size_t i = 0; i < 5; ++i) {
    vars[i] = list.CreateAndAddVarSimul(kGroup[i], vaHour, vsSimul, smSimul);
    vars[i]->VarModeSs = kModes[i];
  }
  (void)list.InitSimulData(smSimul);
  if (aLaidOut) list.LayOutRunSlots(TVarGroup::SlotOrder(list, kGroup));
  TVarGroup group;
  group.Bind(list, kGroup);
  TGroupRun run;
  run.Contiguous = &vars[2]->ValHSim() + 1 == &vars[4]->ValHSim();
  // Two sub-arrays of one hour: a quarter and three quarters of the array.
  const std::array<double, 5> first = {10.0, 1.0, 20.0, 4.0, 30.0};
  const std::array<double, 5> second = {6.0, 2.0, 28.0, 8.0, 34.0};
  for (size_t i = 0; i < 5; ++i) vars[i]->ValHSim() = first[i];
  group.AccumHA(0.25, true);
  for (size_t i = 0; i < 5; ++i) {
    EXPECT_DOUBLE_EQ(vars[i]->ValHSim(), 0.0) << i;
    vars[i]->ValHSim() = second[i];
  }
  group.AccumHA(0.75, false);
  for (size_t i = 0; i < 5; ++i) EXPECT_DOUBLE_EQ(vars[i]->ValHSim(), second[i]) << i;
  group.TransferAH();
  for (size_t i = 0; i < 5; ++i) {
    run.H[i] = vars[i]->ValHSim();
    run.A[i] = vars[i]->ValASim();
  }
  vars[0]->ValBSim() = 5.0;
  group.Clear(1 | 4);
  EXPECT_DOUBLE_EQ(vars[3]->ValHSim(), 0.0);
  EXPECT_DOUBLE_EQ(vars[0]->ValBSim(), 0.0);
  return run;
}

TEST(RunVarGroups, SubArraysCombineAlikeInArraysAndInVariables) {
  const TGroupRun plain = RunGroup(false);
  const TGroupRun laidOut = RunGroup(true);
  EXPECT_TRUE(laidOut.Contiguous);  // the two averages side by side
  // Sums add, averages weight by the sub-array's share, flags combine bit by bit; the accumulator is then empty.
  const std::array<double, 5> expected = {16.0, 3.0, 0.25 * 20.0 + 0.75 * 28.0, 12.0, 0.25 * 30.0 + 0.75 * 34.0};
  for (size_t i = 0; i < 5; ++i) {
    EXPECT_DOUBLE_EQ(plain.H[i], expected[i]) << i;
    EXPECT_DOUBLE_EQ(laidOut.H[i], expected[i]) << i;
    EXPECT_DOUBLE_EQ(plain.A[i], 0.0) << i;
    EXPECT_DOUBLE_EQ(laidOut.A[i], 0.0) << i;
  }
}

// The hour values of a run bound by identifier: an absent variable keeps what a step wrote to it until the next hour
// starts, apart from every other variable; the groups handed back together give each variable its accumulator.
TEST(RunHourVars, AbsentVariablesKeepTheirOwnCellsAndGroupsHandBackTogether) {
  TGroupOwner owner;
  TVarSimulList list(&owner);
  // One or two variables of each group, sums and an average.
  const TVarIdent present[] = {viGlobInc, viGlobEff, viTArray, viTempLss, viEArray, viUArray, viE_Grid};
  for (TVarIdent v : present) list.CreateAndAddVarSimul(v, vaHour, vsSimul, smSimul);
  list.VarSimulByIdent(viTArray)->VarModeSs = vmAver;
  list.VarSimulByIdent(viUArray)->VarModeSs = vmAver;
  (void)list.InitSimulData(smSimul);
  THourVars hv;
  hv.Bind(list);
  const TVarIdent absent[] = {viDifSInc, viShdBLss, viOhmLoss, viEArrMPP, viEOutInv, viBeamHor};
  for (size_t i = 0; i < std::size(absent); ++i) {
    EXPECT_FALSE(hv.Has(absent[i]));
    hv.SetH(absent[i], 100.0 + i);
  }
  for (size_t i = 0; i < std::size(present); ++i) hv.SetH(present[i], 1.0 + i);
  for (size_t i = 0; i < std::size(absent); ++i) EXPECT_DOUBLE_EQ(hv.H(absent[i]), 100.0 + i) << i;
  for (size_t i = 0; i < std::size(present); ++i) {
    EXPECT_DOUBLE_EQ(hv.H(present[i]), 1.0 + i) << i;
    EXPECT_DOUBLE_EQ(list.VarSimulByIdent(present[i])->ValHSim(), 1.0 + i) << i;
  }
  hv.StartHour();
  for (TVarIdent v : absent) EXPECT_DOUBLE_EQ(hv.H(v), 0.0) << VarIdentToStr(v);
  // The stored variables are the run's: a new hour leaves them to the list's own clearing.
  EXPECT_DOUBLE_EQ(hv.H(viE_Grid), 7.0);
  // A sub-array of a quarter of the array hands its losses, outputs and grid values to the system's sums: the
  // energies as they are, the voltage weighted; its own values are cleared, the optical ones kept.
  hv.AccumArrayGroupsHA(0.25);
  EXPECT_DOUBLE_EQ(hv.A(viTempLss), 4.0);
  EXPECT_DOUBLE_EQ(hv.A(viEArray), 5.0);
  EXPECT_DOUBLE_EQ(hv.A(viUArray), 0.25 * 6.0);
  EXPECT_DOUBLE_EQ(hv.A(viE_Grid), 7.0);
  for (TVarIdent v : {viTempLss, viEArray, viUArray, viE_Grid}) EXPECT_DOUBLE_EQ(hv.H(v), 0.0) << VarIdentToStr(v);
  EXPECT_DOUBLE_EQ(hv.H(viGlobEff), 2.0);
  EXPECT_DOUBLE_EQ(hv.A(viGlobEff), 0.0);
  for (TVarIdent v : {viTempLss, viEArray, viUArray, viE_Grid}) hv.AddA(v, -hv.A(v));
  for (size_t i = 0; i < std::size(present); ++i) hv.AddA(present[i], 10.0 * (i + 1));
  hv.TransferGroupsAH();
  for (size_t i = 0; i < std::size(present); ++i) {
    EXPECT_DOUBLE_EQ(hv.H(present[i]), 10.0 * (i + 1)) << VarIdentToStr(present[i]);
    EXPECT_DOUBLE_EQ(hv.A(present[i]), 0.0) << VarIdentToStr(present[i]);
  }
}

// The hour clears only the scratch cells something may have written: those of the variables the steps write (each
// entered by its SetH<v> or AddH<v>) and those a write by name at run time moved among them. Every other absent cell
// stays 0, and each absent variable keeps its own cell through the moves.
TEST(RunHourVars, TheHourClearsEveryAbsentCellAStepOrANameWrote) {
  TGroupOwner owner;
  TVarSimulList list(&owner);
  list.CreateAndAddVarSimul(viGlobInc, vaHour, vsSimul, smSimul);
  (void)list.InitSimulData(smSimul);
  THourVars hv;
  hv.Bind(list);
  // The array's output at a fixed voltage is a step's (the array losses write it); no step writes the test variable
  // or the aerosol depth.
  EXPECT_TRUE(IsHourWrittenVar(viEArUfix));
  EXPECT_FALSE(IsHourWrittenVar(viTestAux));
  EXPECT_FALSE(IsHourWrittenVar(viAoD));
  hv.SetH<viEArUfix>(3.0);
  hv.AddH<viEArUfix>(1.0);
  EXPECT_DOUBLE_EQ(hv.H(viEArUfix), 4.0);
  // Every absent variable no step writes, written by name: each reads back its own value.
  std::vector<TVarIdent> named;
  for (int i = 1; i < kVarIdentCount; ++i) {
    const auto v = static_cast<TVarIdent>(i);
    if (!hv.Has(v) && !IsHourWrittenVar(v)) named.push_back(v);
  }
  ASSERT_GT(named.size(), 20u);
  for (size_t i = 0; i < named.size(); i += 2) hv.SetH(named[i], 100.0 + i);
  for (size_t i = 1; i < named.size(); i += 2) hv.AddH(named[i], 100.0 + i);
  for (size_t i = 0; i < named.size(); ++i) ASSERT_EQ(hv.H(named[i]), 100.0 + i) << VarIdentToStr(named[i]);
  hv.StartHour();
  EXPECT_EQ(hv.H(viEArUfix), 0.0);
  for (TVarIdent v : named) ASSERT_EQ(hv.H(v), 0.0) << VarIdentToStr(v);
  // Moved once, cleared every hour after.
  hv.AddH(viTestAux, 7.0);
  hv.StartHour();
  EXPECT_EQ(hv.H(viTestAux), 0.0);
  // A new binding starts every cell at 0, whatever the run before left in them.
  THourVars fresh;
  fresh.Bind(list);
  fresh.SetH(viAoD, 8.0);
  fresh.SetH<viEArUfix>(9.0);
  fresh.Bind(list);
  EXPECT_EQ(fresh.H(viAoD), 0.0);
  EXPECT_EQ(fresh.H(viEArUfix), 0.0);
  EXPECT_EQ(fresh.H(viGlobInc), 0.0);
}

}  // namespace
}  // namespace tarvik
