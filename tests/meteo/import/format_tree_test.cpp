// The working copy of a user format's columns: which irradiances may be read together, the daily step memory,
// and the round trip between the rows and the format's list of columns (gathered fields included).
#include "meteo/import/format_tree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "meteo/data_mes.h"

namespace tarvik {
namespace {

// Drives a TFormatTree as an editor of columns would: FillVar makes the rows for a format, then
// SetTicked or FromFormat sets them, and ToFormat writes them back into a format's list. The
// irradiance checks read the ticked rows of the tree alone, while the units and the daily step
// also depend on settings held in the format. Form type 2 goes with TDataMesFormat and type 1 with
// TMeteoFormat, so each test pairs its tree and format that way. No state is shared between tests.
struct TCombinationCase {
  int TypeForm;
  std::set<TVarIdent> Ticked;
  TErrorCode Expected;
  std::string Names;  // the variables named by the message
};

TEST(FormatTree, IrradianceCombinations) {
  // Two rules are crossed here. GlPMeas refuses another irradiance in form type 1, but accepts a
  // temperature there and GlobHor in type 2. Among GlobHor, DiffHor, DNIMeas and BeamHor, two may
  // be read together, while a third can be derived from them and is refused in both types.
  const std::vector<TCombinationCase> cases{
      {1, {viGlPMeas, viGlobHor}, efMET_RedundantData, "GlPMeas can only be imported alone"},
      {1, {viGlPMeas, viT_Amb}, ecNone, ""},
      {1, {viGlPMeas, viBeamHor}, efMET_RedundantData, "GlPMeas can only be imported alone"},
      {2, {viGlPMeas, viGlobHor}, ecNone, ""},
      {1, {viGlobHor, viDiffHor, viBeamHor}, efMET_RedundantData, "GlobHor - DiffHor - BeamHor"},
      {1, {viGlobHor, viDiffHor, viDNIMeas}, efMET_RedundantData, "GlobHor - DiffHor - DNIMeas"},
      {1, {viGlobHor, viDNIMeas, viBeamHor}, efMET_RedundantData, "GlobHor - DNIMeas - BeamHor"},
      {1, {viDiffHor, viDNIMeas, viBeamHor}, efMET_RedundantData, "DiffHor - DNIMeas - BeamHor"},
      {1, {viGlobHor, viDiffHor, viDNIMeas, viBeamHor}, efMET_RedundantData, "GlobHor - DiffHor - DNIMeas - BeamHor"},
      {1, {viGlobHor, viDiffHor}, ecNone, ""},
      {1, {viDiffHor, viDNIMeas}, ecNone, ""},
      {1, {}, ecNone, ""},
      {2, {viGlobHor, viDiffHor, viBeamHor}, efMET_RedundantData, "GlobHor - DiffHor - BeamHor"},
  };
  for (const auto& c : cases) {
    TDataMesFormat measured;
    TMeteoFormat meteo;
    // Both operands are lvalues, so this binds to the chosen object without copying it, and a
    // TDataMesFormat stays one behind the base reference.
    TMeteoFormat& format = c.TypeForm == 2 ? measured : meteo;
    TFormatTree tree(c.TypeForm);
    tree.FillVar(format);
    for (TVarIdent v : c.Ticked) {
      TFormatVarRow* r = tree.Find(v);
      ASSERT_NE(r, nullptr) << VarIdentToStr(v);
      tree.SetTicked(*r, true, format, true, true);
    }
    const tErrorRec e = CheckVarCombination(tree);
    EXPECT_EQ(e.ErrCode, c.Expected) << c.Names;
    EXPECT_EQ(RedundantIrradianceNames(tree), c.Names);
  }
}

TEST(FormatTree, AMissingIrradianceRowIsNotAssigned) {
  TMeteoFormat format;
  TFormatTree tree(1);
  tree.FillVar(format);
  // Nothing is ticked, so no combination could be refused: the error comes from the absent row
  // itself, which must not pass for an unticked one.
  std::erase_if(tree.Rows, [](const TFormatVarRow& r) { return r.VarIdent == viBeamHor; });
  EXPECT_EQ(CheckVarCombination(tree).ErrCode, efGEN_NotAssigned);
}

TEST(FormatTree, DailyStepRemembersTheSubDailyStep) {
  struct TStepCase {
    int16_t OpenStep;
    int16_t AfterDaily;
    int16_t AfterBack;
  };
  // The remembered step starts as the smaller of the format's step and 60 minutes.
  for (const auto& c : std::vector<TStepCase>{{15, 1440, 15}, {60, 1440, 60}, {1440, 1440, 60}}) {
    TMeteoFormat f;
    f.MeasureStep = c.OpenStep;
    // A format opened at 1440 has no shorter step to go back to, so it remembers 60; one opened at
    // 15 remembers 15.
    int16_t remembered = std::min<int16_t>(c.OpenStep, 60);
    f.SetCalculBit(kMefSourceDaily, true);
    EXPECT_EQ(ApplySourceDailyStep(f, remembered, false), 1440);
    EXPECT_EQ(f.MeasureStep, c.AfterDaily);
    f.SetCalculBit(kMefSourceDaily, false);
    // The value returned is 60 even when the step restored is 15, so it is checked apart from
    // MeasureStep.
    EXPECT_EQ(ApplySourceDailyStep(f, remembered, true), 60);
    EXPECT_EQ(f.MeasureStep, c.AfterBack) << c.OpenStep;
  }
  // A refresh from another control keeps the typed step.
  TMeteoFormat f;
  f.MeasureStep = 10;
  int16_t remembered = 30;
  // The daily bit is clear and the last argument is false, so the remembered 30 must not replace
  // the 10. In the loop above, the same call with true did restore the step.
  ApplySourceDailyStep(f, remembered, false);
  EXPECT_EQ(f.MeasureStep, 10);
}

// Global in field 3; ambient temperature as the sum of fields 5, 6, 7 (0.1 each).
void FillGathered(TDataMesFormat& f) {
  f.AddVarAscii(viGlobHor, VarTypeOf(viGlobHor), 3, 1.0, uiW_m2);
  // Each field of a group is an entry of its own, carrying the same operator: the hundreds give
  // the operation (1 sum, 2 average) and the rest the number of fields, so 103 is a sum of three.
  for (int k = 5; k <= 7; ++k) f.AddVarAscii(viT_Amb, VarTypeOf(viT_Amb), k, 0.1, uiDegC).fOperator = 103;
}

TEST(FormatTree, GatheredFieldsBecomeFieldRowsAndComeBack) {
  TDataMesFormat f;
    FillGathered(f);
  TFormatTree tree(2);
  tree.FillVar(f);
  tree.FromFormat(f);
  const TFormatVarRow* t = tree.Find(viT_Amb);
  ASSERT_NE(t, nullptr);
  EXPECT_TRUE(t->Ticked);
  EXPECT_EQ(t->GatherCount, 3);
  EXPECT_TRUE(t->GatherSum);
  // Must stop the test on failure, since the next lines index into Fields.
  ASSERT_EQ(t->Fields.size(), 3u);
  EXPECT_EQ(t->Fields[2].FieldNo, 7);
  EXPECT_DOUBLE_EQ(t->Fields[1].Mult, 0.1);
  EXPECT_EQ(t->UnitId, uiDegC);
  TDataMesFormat back;
  tree.ToFormat(back);
  ASSERT_EQ(back.NVarAscii(), 4);
  EXPECT_EQ(back.VarAscii(1).VarIdent, viGlobHor);
  EXPECT_EQ(back.VarAscii(1).NoField, 3);
  // Entries are numbered from 1 and GlobHor holds the first, so entries 2 to 4 carry fields 5 to
  // 7, hence i + 3.
  for (int i = 2; i <= 4; ++i) {
    EXPECT_EQ(back.VarAscii(i).VarIdent, viT_Amb);
    EXPECT_EQ(back.VarAscii(i).NoField, i + 3);
    EXPECT_EQ(back.VarAscii(i).fOperator, 103);
  }
}

TEST(FormatTree, UntickingOrRegroupingAGatheredVariable) {
  struct TRegroupCase {
    const char* What;
    bool Untick;
    int NewCount;
    bool Sum;
    std::vector<int> TAmbFields;
    int TAmbOperator;
  };
  // Growing the group to four keeps 5, 6, 7 and adds a field not yet assigned, 0, with operator
  // 104. Shrinking it to one keeps the first field and drops the operator to 0, as a lone field is
  // not a group.
  const std::vector<TRegroupCase> cases{
      {"unticked", true, 3, true, {}, 0},
      {"to one field", false, 1, true, {5}, 0},
      {"averaged", false, 3, false, {5, 6, 7}, 203},
      {"one more", false, 4, true, {5, 6, 7, 0}, 104},
  };
  for (const auto& c : cases) {
    TDataMesFormat f;
    FillGathered(f);
    TFormatTree tree(2);
    tree.FillVar(f);
    tree.FromFormat(f);
    TFormatVarRow& t = *tree.Find(viT_Amb);
    if (c.Untick) {
      tree.SetTicked(t, false, f, true, true);
      EXPECT_TRUE(t.Fields.empty()) << c.What;
    } else {
      TFormatTree::SetGatherCount(t, c.NewCount);
      t.GatherSum = c.Sum;
    }
    // The format still holds the four entries it was filled with, so this also shows that ToFormat
    // replaces the list: appending would leave the old temperature fields in the result.
    tree.ToFormat(f);
    std::vector<int> fields;
    for (int i = 1; i <= f.NVarAscii(); ++i) {
      if (f.VarAscii(i).VarIdent != viT_Amb) continue;
      fields.push_back(f.VarAscii(i).NoField);
      EXPECT_EQ(f.VarAscii(i).fOperator, c.TAmbOperator) << c.What;
    }
    EXPECT_EQ(fields, c.TAmbFields) << c.What;
    EXPECT_EQ(f.NoVarAscii(viGlobHor), 1) << c.What;
  }
}

TEST(FormatTree, AShortGroupIsCompletedSoRowsAndListAgree) {
  TDataMesFormat f;
  // Operator 203 announces three fields but only two entries follow. The group must be filled up
  // with a field 0, and must not take the GlobHor entry that comes next as its third member.
  f.AddVarAscii(viT_Amb, VarTypeOf(viT_Amb), 4, 1.0, uiDegC).fOperator = 203;
  f.AddVarAscii(viT_Amb, VarTypeOf(viT_Amb), 5, 1.0, uiDegC).fOperator = 203;
  f.AddVarAscii(viGlobHor, VarTypeOf(viGlobHor), 2, 1.0, uiW_m2);
  TFormatTree tree(2);
  tree.FillVar(f);
  tree.FromFormat(f);
  const TFormatVarRow& t = *tree.Find(viT_Amb);
  EXPECT_EQ(t.GatherCount, 3);
  EXPECT_FALSE(t.GatherSum);
  EXPECT_EQ(t.Fields[2].FieldNo, 0);
  EXPECT_TRUE(tree.Find(viGlobHor)->Ticked);
  EXPECT_EQ(tree.Find(viGlobHor)->FieldNo, 2);
}

TEST(FormatTree, DateRowsFollowTheDateFormat) {
  TMeteoFormat f;
  f.DatesMode = dmReadOnFile;
  f.DateFmtType = static_cast<TDateFmtType>(1);
  f.SetDateFields();
  TFormatTree tree(1);
  tree.FillVar(f);
  ASSERT_FALSE(tree.DateRows.empty());
  // Too large for the format's field number: the row keeps 300 as typed, while ToFormat stores 255
  // and raises the overflow flag.
  tree.DateRows[0].FieldNo = 300;
  tree.UpdateDateRows(f);  // same format: typed numbers stay
  EXPECT_EQ(tree.DateRows[0].FieldNo, 300);
  tree.ToFormat(f);
  EXPECT_EQ(f.NoFieldDate[1], 255);
  EXPECT_TRUE(f.NoFieldDateOverflow);
  f.DateFmtType = static_cast<TDateFmtType>(2);
  f.SetDateFields();
  // The date format has changed, so numbers typed for the former layout no longer apply and the
  // rows restart at 0.
  tree.UpdateDateRows(f);
  for (const auto& r : tree.DateRows) EXPECT_EQ(r.FieldNo, 0);
  f.DatesMode = dmRefYear;
  tree.UpdateDateRows(f);
  EXPECT_TRUE(tree.DateRows.empty());
}

TEST(FormatTree, DefaultUnitsFollowPowerOrEnergyAndDailySources) {
  TMeteoFormat f;
  TFormatTree tree(1);
  tree.FillVar(f);
  TFormatVarRow& g = *tree.Find(viGlobHor);
  tree.SetTicked(g, true, f, true, true);  // irradiance as power
  EXPECT_EQ(g.UnitId, uiW_m2);
  EXPECT_EQ(TFormatTree::OfferedUnits(g, f, true, true), (std::vector<tUnitIdent>{uiW_m2, uiMJ_m2_h}));
  // The row is already ticked; ticking it again still resets its unit to the default for the new
  // power or energy choice.
  tree.SetTicked(g, true, f, false, true);  // as energy over the step
  EXPECT_EQ(g.UnitId, uikWh_m2);
  EXPECT_EQ(TFormatTree::OfferedUnits(g, f, false, true), (std::vector<tUnitIdent>{uikWh_m2, uiMJ_m2}));
  f.SetCalculBit(kMefSourceDaily, true);
  const auto daily = TFormatTree::OfferedUnits(g, f, false, true);
  EXPECT_NE(std::find(daily.begin(), daily.end(), uikWh_m2_d), daily.end());
}

// A measured energy summed over its record may be in Wh, as the program's own hourly output gives it; read as a
// power, in W. The record's kWh stays the first offered.
TEST(FormatTree, AMeasuredEnergyOverItsRecordMayBeInWh) {
  TDataMesFormat f;
  TFormatTree tree(2);
  tree.FillVar(f);
  TFormatVarRow* e = tree.Find(viE_Grid);
  ASSERT_NE(e, nullptr);
  // The last flag governs this variable, whereas the one before it governed the irradiance in the
  // previous test.
  tree.SetTicked(*e, true, f, true, false);  // energy over the step
  const std::vector<tUnitIdent> amounts = TFormatTree::OfferedUnits(*e, f, true, false);
  EXPECT_EQ(e->UnitId, uikWh);
  EXPECT_NE(std::find(amounts.begin(), amounts.end(), uiWh), amounts.end());
  const std::vector<tUnitIdent> powers = TFormatTree::OfferedUnits(*e, f, true, true);
  EXPECT_NE(std::find(powers.begin(), powers.end(), uiW), powers.end());
  // 1 Wh is a thousandth of a kWh.
  EXPECT_DOUBLE_EQ(TUnits::Mult(uiWh, vaHour, 1, 1) * 1000, TUnits::Mult(uikWh, vaHour, 1, 1));
}

TEST(FormatTree, RedundantNamesInTheirOrder) {
  TMeteoFormat f;
  TFormatTree tree(1);
  tree.FillVar(f);
  // Ticked in an order different from the one expected in the message, so the names cannot simply
  // follow the ticking.
  for (TVarIdent v : {viBeamHor, viDNIMeas, viGlobHor}) tree.SetTicked(*tree.Find(v), true, f, true, true);
  EXPECT_EQ(RedundantIrradianceNames(tree), "GlobHor - DNIMeas - BeamHor");
  tree.SetTicked(*tree.Find(viDNIMeas), false, f, true, true);
  EXPECT_EQ(RedundantIrradianceNames(tree), "");
  // GlobHor and BeamHor are still ticked, a pair accepted by itself, so the message comes from
  // GlPMeas joining them.
  tree.SetTicked(*tree.Find(viGlPMeas), true, f, true, true);
  EXPECT_EQ(RedundantIrradianceNames(tree), "GlPMeas can only be imported alone");
}

}  // namespace
}  // namespace tarvik
