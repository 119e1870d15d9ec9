// Measured-data files linked, merged and cut, on small files whose hourly values say which file and which hour
// they come from: a linked file keeps the primary's values before the link date and the secondary's from it on, up
// to 13 calendar months; a cut spans whole days with its time of measure; a merge takes the secondary's variable
// date by date; a target that cannot be written says so.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "meteo/data_mes.h"
#include "meteo/data_mes_ops.h"
#include "simvars/var_simul.h"
#include "simvars/var_simul_list.h"
#include "util/text/dates.h"

namespace tarvik {
namespace {

// A file from aFrom to aTo whose variable aVar holds aBase + the hour's number (1 at aFrom).
void DmoFill(TDataMes& bFile, const TDate& aFrom, const TDate& aTo, TVarIdent aVar, double aBase) {
  bFile.DateDebF = aFrom;
  bFile.DateFinF = aTo;
  bFile.NewVarMeteo();  // for the period just set
  TVarSimul* v = bFile.VarMeteo->CreateAndAddVarSimul(aVar, vaHour, vsMeas, smSingle);
  ASSERT_NE(v, nullptr);
  for (int h = 1; h <= v->NValHor; ++h) v->SetValHorSingle(h, aBase + h);
  bFile.VarMeteo->AccumValuesFromHours();
}

double DmoAt(TMeteo& aFile, TVarIdent aVar, const TDate& aDate) {
  TVarSimul* v = aFile.VarMeteo->VarSimulByIdent(aVar);
  return v->ValueN(TDateHourDiff(aDate, aFile.DateDebF) + 1, vaHour, uiNone, 1.0);
}

TEST(DataMesOps, ALinkSpansAtMostThirteenMonthsFromThePrimarysFirstMonth) {
  TDataMes prim, sec;
  prim.DateDebF = {19, 3, 15, 0, 0, 0};
  sec.DateFinF = {20, 9, 30, 23, 0, 0};
  EXPECT_EQ(LinkEndDate(prim, sec), (TDate{20, 3, 31, 23, 0, 0}));
  sec.DateFinF = {19, 7, 2, 5, 0, 0};
  EXPECT_EQ(LinkEndDate(prim, sec), sec.DateFinF);
}

TEST(DataMesOps, TheLinkDateDecidesWhereTheSecondaryTakesOver) {
  TDataMes prim, sec, target;
  target.Comment = "Linked";
  target.NomF = "Linked.DAM";
  ASSERT_NO_FATAL_FAILURE(DmoFill(prim, {19, 6, 1, 0, 0, 0}, {19, 6, 3, 23, 0, 0}, viGlobHor, 100));
  ASSERT_NO_FATAL_FAILURE(DmoFill(sec, {19, 6, 3, 0, 0, 0}, {19, 6, 6, 23, 0, 0}, viGlobHor, 1000));
  LinkDataMes(prim, sec, {19, 6, 3, 12, 0, 0}, target);
  EXPECT_EQ(target.Comment, "Linked");
  EXPECT_EQ(target.NomF, "Linked.DAM");
  EXPECT_EQ(target.DateFinF, (TDate{19, 6, 6, 23, 0, 0}));
  ASSERT_EQ(target.VarMeteo->VarSimulByIdent(viGlobHor)->NValHor, 144);
  // Before the link date the primary's own values, though the secondary covers that morning too.
  EXPECT_NEAR(DmoAt(target, viGlobHor, {19, 6, 3, 6, 0, 0}), 100 + 55, 0.5);
  // From it on, the secondary's value of the same date.
  EXPECT_NEAR(DmoAt(target, viGlobHor, {19, 6, 3, 12, 0, 0}), 1000 + 13, 0.5);
  EXPECT_NEAR(DmoAt(target, viGlobHor, {19, 6, 6, 23, 0, 0}), 1000 + 96, 0.5);
}

TEST(DataMesOps, ACutSpansWholeDaysWithItsTimeOfMeasure) {
  TDataMes prim, target;
  ASSERT_NO_FATAL_FAILURE(DmoFill(prim, {19, 5, 10, 14, 0, 0}, {19, 5, 15, 23, 0, 0}, viT_Amb, 10));
  CutDataMes(prim, {19, 5, 10, 14, 0, 0}, {19, 5, 12, 23, 0, 0}, target);
  EXPECT_EQ(target.DateDebF, (TDate{19, 5, 10, 0, 0, 0}));
  EXPECT_EQ(target.DateFinF, (TDate{19, 5, 12, 23, 0, 0}));
  ASSERT_EQ(target.VarMeteo->VarSimulByIdent(viT_Amb)->NValHor, 72);
  EXPECT_NEAR(DmoAt(target, viT_Amb, {19, 5, 10, 13, 0, 0}), 0, 0.05);
  EXPECT_NEAR(DmoAt(target, viT_Amb, {19, 5, 10, 14, 0, 0}), 11, 0.05);
  EXPECT_NEAR(DmoAt(target, viT_Amb, {19, 5, 12, 23, 0, 0}), 10 + 58, 0.05);
  ASSERT_TRUE(target.VarMeteo->Contains(viTMeas));
  EXPECT_NEAR(DmoAt(target, viTMeas, {19, 5, 10, 13, 0, 0}), 0, 1e-3);
  EXPECT_NEAR(DmoAt(target, viTMeas, {19, 5, 10, 14, 0, 0}), 1, 1e-3);
}

TEST(DataMesOps, AMergeTakesTheSecondarysVariableDateByDate) {
  TDataMes prim, sec, target;
  ASSERT_NO_FATAL_FAILURE(DmoFill(prim, {19, 7, 1, 0, 0, 0}, {19, 7, 2, 23, 0, 0}, viGlobHor, 0));
  ASSERT_NO_FATAL_FAILURE(DmoFill(sec, {19, 7, 1, 0, 0, 0}, {19, 7, 2, 23, 0, 0}, viT_Amb, 20));
  prim.SetMetOption(meoTAmbDefined, false);
  MergeDataMes(prim, sec, {viT_Amb, viWindVel}, target);  // the secondary has no wind: passed over
  ASSERT_TRUE(target.VarMeteo->Contains(viT_Amb));
  EXPECT_FALSE(target.VarMeteo->Contains(viWindVel));
  EXPECT_NEAR(DmoAt(target, viT_Amb, {19, 7, 2, 5, 0, 0}), 20 + 30, 0.05);
  EXPECT_NEAR(DmoAt(target, viGlobHor, {19, 7, 2, 5, 0, 0}), 30, 0.05);
  EXPECT_TRUE(target.isTAmbDefined());
}

TEST(DataMesOps, ATargetThatCannotBeWrittenSaysSo) {
  TDataMes prim, target;
  ASSERT_NO_FATAL_FAILURE(DmoFill(prim, {19, 5, 10, 0, 0, 0}, {19, 5, 10, 23, 0, 0}, viT_Amb, 10));
  CutDataMes(prim, {19, 5, 10, 0, 0, 0}, {19, 5, 10, 23, 0, 0}, target);
  const auto dir = std::filesystem::temp_directory_path() / ("tarvik_dmo_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  std::ofstream(dir / "plain") << "a file, no folder";
  target.NomF = "Cut.DAM";
  EXPECT_TRUE(WriteDataMesTarget(target, (dir / "plain" / "sub").string()).HasErrorOrWarning());
  EXPECT_TRUE(WriteDataMesTarget(target, dir.string()).HasNoErrorOrWarning());
  EXPECT_TRUE(std::filesystem::exists(dir / "Cut.DAM"));
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace tarvik
