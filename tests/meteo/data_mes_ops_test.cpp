// Measured-data files linked, merged and cut, on small files whose hourly values say which file and which hour
// they come from: a linked file keeps the primary's values before the secondary's first hour and the secondary's
// from it on, up to 13 calendar months; a cut spans whole days with its time of measure; a merge takes the secondary's variable
// date by date; a target that cannot be written says so.
#include <gtest/gtest.h>

#include <cmath>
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

TEST(DataMesOps, TheSecondaryTakesOverFromItsFirstHourWhereTheFilesOverlap) {
  TDataMes prim, sec, target;
  target.Comment = "Linked";
  target.NomF = "Linked.DAM";
  ASSERT_NO_FATAL_FAILURE(DmoFill(prim, {19, 6, 1, 0, 0, 0}, {19, 6, 3, 23, 0, 0}, viGlobHor, 100));
  ASSERT_NO_FATAL_FAILURE(DmoFill(sec, {19, 6, 3, 0, 0, 0}, {19, 6, 6, 23, 0, 0}, viGlobHor, 1000));
  LinkDataMes(prim, sec, target);
  EXPECT_EQ(target.Comment, "Linked");
  EXPECT_EQ(target.NomF, "Linked.DAM");
  EXPECT_EQ(target.DateFinF, (TDate{19, 6, 6, 23, 0, 0}));
  ASSERT_EQ(target.VarMeteo->VarSimulByIdent(viGlobHor)->NValHor, 144);
  // Before the secondary's first hour the primary's own values.
  EXPECT_NEAR(DmoAt(target, viGlobHor, {19, 6, 2, 23, 0, 0}), 100 + 48, 0.5);
  // From it on the secondary's value of the same date, though the primary covers that day too.
  EXPECT_NEAR(DmoAt(target, viGlobHor, {19, 6, 3, 0, 0, 0}), 1000 + 1, 0.5);
  EXPECT_NEAR(DmoAt(target, viGlobHor, {19, 6, 3, 6, 0, 0}), 1000 + 7, 0.5);
  EXPECT_NEAR(DmoAt(target, viGlobHor, {19, 6, 6, 23, 0, 0}), 1000 + 96, 0.5);
}

// A time of measure or flags that only one of the files has: the other's hours count as measured in full (1) and
// unflagged (0), whichever file lacks them.
TEST(DataMesOps, ALinkKeepsTheTimeOfMeasureAndFlagsOfEitherFile) {
  struct TCase {
    const char* What;
    TVarIdent Var;
    bool InPrimary;
    double Before, After;  // the linked file's value on a primary hour and on a secondary hour
  };
  const TCase cases[] = {
      {"time of measure in the primary only", viTMeas, true, 0.25, 1},
      {"time of measure in the secondary only", viTMeas, false, 1, 0.25},
      {"flags in the primary only", viFlags, true, 8, 0},
      {"flags in the secondary only", viFlags, false, 0, 8},
  };
  for (const TCase& c : cases) {
    TDataMes prim, sec, target;
    ASSERT_NO_FATAL_FAILURE(DmoFill(prim, {19, 6, 1, 0, 0, 0}, {19, 6, 2, 23, 0, 0}, viGlobHor, 100));
    ASSERT_NO_FATAL_FAILURE(DmoFill(sec, {19, 6, 3, 0, 0, 0}, {19, 6, 4, 23, 0, 0}, viGlobHor, 1000));
    TDataMes& owner = c.InPrimary ? prim : sec;
    const bool flags = c.Var == viFlags;
    TVarSimul* v = owner.VarMeteo->CreateAndAddVarSimul(c.Var, vaHour, vsMeas, flags ? smWord : smSingle);
    ASSERT_NE(v, nullptr);
    for (int h = 1; h <= v->NValHor; ++h) {
      if (flags) v->SetValHorWord(h, static_cast<uint16_t>(8));
      else v->SetValHorSingle(h, 0.25);
    }
    owner.VarMeteo->AccumValuesFromHours();
    LinkDataMes(prim, sec, target);
    ASSERT_TRUE(target.VarMeteo->Contains(c.Var)) << c.What;
    // On the primary's first day, on the secondary's first day.
    EXPECT_NEAR(DmoAt(target, c.Var, {19, 6, 1, 10, 0, 0}), c.Before, 1e-3) << c.What;
    EXPECT_NEAR(DmoAt(target, c.Var, {19, 6, 3, 20, 0, 0}), c.After, 1e-3) << c.What;
  }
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

// The link check, state by state as the user meets them: errors refuse, each warning accepted lets the next show.
TEST(DataMesOps, TheLinkCheckRefusesOrAsksInItsOrder) {
  TDataMes prim, sec, other;
  prim.NomF = "June.DAM";
  sec.NomF = "July.DAM";
  ASSERT_NO_FATAL_FAILURE(DmoFill(prim, {19, 6, 1, 0, 0, 0}, {19, 6, 3, 23, 0, 0}, viGlobHor, 0));
  ASSERT_NO_FATAL_FAILURE(DmoFill(sec, {19, 6, 3, 0, 0, 0}, {19, 6, 6, 23, 0, 0}, viGlobHor, 0));
  prim.SiteMet.Latitude = sec.SiteMet.Latitude = 0.7;
  prim.SiteMet.Longitude = 0.1;
  sec.SiteMet.Longitude = 0.1 + 12.0 / (20000.0 / 3.14159265 * std::cos(0.7));  // 12 km east
  const TDataMesTarget target{"/data/Linked.DAM", false, true};
  struct TCase {
    const char* What;
    TDate Link;
    uint32_t Accepted;
    int State;
    std::string Arg;
  };
  const TCase cases[] = {
      {"before the secondary", {19, 6, 2, 23, 0, 0}, 0, 4, ""},
      {"after the secondary", {19, 6, 7, 0, 0, 0}, 0, 5, ""},
      {"three hours after the primary's last", {19, 6, 4, 2, 0, 0}, 0, 6, "2"},
      {"the missing hours accepted", {19, 6, 4, 2, 0, 0}, 1u << 6, 9, "12"},
      {"right after the primary", {19, 6, 4, 0, 0, 0}, 0, 9, "12"},
      {"the distance accepted", {19, 6, 4, 0, 0, 0}, 1u << 9, 12, "/data/Linked.DAM"},
      {"all accepted", {19, 6, 4, 0, 0, 0}, (1u << 9) | (1u << 12), 0, ""},
  };
  for (const TCase& c : cases) {
    const TDataMesIssue i = CheckLink(prim, sec, c.Link, target, c.Accepted);
    EXPECT_EQ(i.State, c.State) << c.What;
    EXPECT_EQ(i.Arg, c.Arg) << c.What;
    EXPECT_EQ(i.Warning, c.State >= 6) << c.What;
  }
  // Everything accepted, the description another file has: refused.
  TDataMesTarget named = target;
  named.DescriptionInUse = true;
  const TDataMesIssue inUse = CheckLink(prim, sec, {19, 6, 4, 0, 0, 0}, named, (1u << 9) | (1u << 12));
  EXPECT_EQ(inUse.State, 13);
  EXPECT_FALSE(inUse.Warning);
  EXPECT_TRUE(DescriptionInUse({"June site", " Linked june "}, "LINKED June"));
  EXPECT_FALSE(DescriptionInUse({"June site"}, "Linked June"));
  // The same file twice; files of other variables.
  EXPECT_EQ(CheckLink(prim, prim, {19, 6, 4, 0, 0, 0}, target, 0).State, 1);
  other.NomF = "Other.DAM";
  ASSERT_NO_FATAL_FAILURE(DmoFill(other, {19, 6, 3, 0, 0, 0}, {19, 6, 6, 23, 0, 0}, viT_Amb, 0));
  EXPECT_EQ(CheckLink(prim, other, {19, 6, 4, 0, 0, 0}, target, 0).State, 2);
  // A secondary a year and a half long: the link is cut short, and the user is told where.
  TDataMes longSec;
  longSec.NomF = "Long.DAM";
  prim.DateDebF = {19, 3, 15, 0, 0, 0};
  prim.DateFinF = {19, 6, 3, 23, 0, 0};
  longSec.DateDebF = {19, 6, 4, 0, 0, 0};
  longSec.DateFinF = {20, 9, 30, 23, 0, 0};
  prim.VarMeteo.reset();
  const TDataMesIssue cut = CheckLink(prim, longSec, {19, 6, 4, 0, 0, 0}, target, 0);
  EXPECT_EQ(cut.State, 7);
  EXPECT_EQ(cut.Arg, "31/03/20 23h00");
}

TEST(DataMesOps, TheMergeAndCutChecks) {
  TDataMes prim, sec;
  prim.NomF = "A.DAM";
  sec.NomF = "B.DAM";
  prim.DateDebF = {19, 6, 1, 0, 0, 0};
  prim.DateFinF = {19, 6, 30, 23, 0, 0};
  sec.DateDebF = {19, 6, 1, 5, 0, 0};  // the same day: accepted
  sec.DateFinF = {19, 7, 2, 23, 0, 0};  // later, yet not the same last day
  const TDataMesTarget none{"/data/New.DAM", false, false};
  EXPECT_EQ(CheckMerge(prim, sec, {viT_Amb}, none, 0).State, 3);
  sec.DateFinF = prim.DateFinF;
  EXPECT_EQ(CheckMerge(prim, sec, {}, none, 0).State, 4);
  EXPECT_EQ(CheckMerge(prim, sec, {viT_Amb}, none, 0).State, 0);
  TDataMesTarget named = none;
  named.DescriptionInUse = true;
  EXPECT_EQ(CheckMerge(prim, sec, {viT_Amb}, named, 0).State, 13);
  sec.DateDebF = {19, 6, 2, 0, 0, 0};
  EXPECT_EQ(CheckMerge(prim, sec, {viT_Amb}, none, 0).State, 2);

  struct TCase {
    TDate From, To;
    int State;
  };
  const TCase cuts[] = {{{19, 5, 31, 23, 0, 0}, {19, 6, 2, 0, 0, 0}, 1},
                        {{19, 6, 1, 0, 0, 0}, {19, 7, 1, 0, 0, 0}, 2},
                        {{19, 6, 5, 0, 0, 0}, {19, 6, 4, 23, 0, 0}, 3},
                        {{19, 6, 5, 0, 0, 0}, {19, 6, 5, 0, 0, 0}, 0}};
  for (const TCase& c : cuts) EXPECT_EQ(CheckCut(prim, c.From, c.To, none, 0).State, c.State);
  const TDataMesTarget overPrimary{"/data/A.DAM", true, true};
  EXPECT_EQ(CheckCut(prim, {19, 6, 5, 0, 0, 0}, {19, 6, 6, 0, 0, 0}, overPrimary, 0).State, 11);
  EXPECT_EQ(CheckCut(prim, {19, 6, 5, 0, 0, 0}, {19, 6, 6, 0, 0, 0}, overPrimary, 1u << 11).State, 0);
}

}  // namespace
}  // namespace tarvik
