#include "simvars/var_simul.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "simvars/var_simul_list.h"
#include "util/text/dates.h"

namespace tarvik {
namespace {

std::unique_ptr<TVarSimul> Defined(TVarIdent v, TVarSimulList* list = nullptr) {
  auto var = std::make_unique<TVarSimul>(list, nullptr, v);
  var->SetDefaultValues('*', kAllVarCategories);
  return var;
}

// A stand-alone hourly variable over two days (48 hours), single storage, every value 0.
std::unique_ptr<TVarSimul> TwoDayVariable(TVarIdent v) {
  auto var = std::make_unique<TVarSimul>(nullptr, nullptr, v);
  var->StandardInit(MakeTDate(90, 1, 1, 0, 0, 0), MakeTDate(90, 1, 2, 23, 0, 0));
  return var;
}

TEST(VarSimulDefinition, NoDefinitionChangesNothing) {
  for (TVarIdent v : {viNone, viLast}) {
    TVarSimul var(nullptr, nullptr, v);
    var.Acronym = "keep";
    EXPECT_TRUE(var.SetDefaultValues('G', kAllVarCategories));
    EXPECT_EQ(var.Acronym, "keep");
    EXPECT_EQ(var.VarStore, vsGroup);
  }
}

TEST(VarSimulDefinition, ExistenceBySystemLetter) {
  TVarSimul aux(nullptr, nullptr, viE_Aux1);  // empty system field
  EXPECT_FALSE(aux.SetDefaultValues('G', kAllVarCategories));
  EXPECT_TRUE(aux.SetDefaultValues('*', kAllVarCategories));
  TVarSimul flags(nullptr, nullptr, viFlags);  // "M" alone
  EXPECT_TRUE(flags.SetDefaultValues('M', kAllVarCategories));
  EXPECT_TRUE(flags.SetDefaultValues('*', kAllVarCategories));
  EXPECT_FALSE(flags.SetDefaultValues('G', kAllVarCategories));
  // Without bit 2 the system field is not consulted.
  EXPECT_TRUE(aux.SetDefaultValues('G', kAllVarCategories & ~4));
  TVarSimul load(nullptr, nullptr, viE_Load);  // "DB"
  EXPECT_FALSE(load.SetDefaultValues('G', kAllVarCategories));
  EXPECT_TRUE(load.SetDefaultValues('B', kAllVarCategories));
}

TEST(VarSimulDefinition, FieldsFromTheRow) {
  const auto tamb = Defined(viT_Amb);
  EXPECT_EQ(tamb->Acronym, "T_Amb");
  EXPECT_EQ(tamb->VarType, tUnitVarType::vtTemper);
  EXPECT_EQ(tamb->VarStore, vsSimul);
  EXPECT_EQ(tamb->VarAcc, vaMonth);
  EXPECT_EQ(tamb->OldIndex, 10);
  EXPECT_EQ(Defined(viMI_O)->Acronym, "M_I_O");
  EXPECT_EQ(Defined(viMetData)->VarAcc, vaNone);  // group heading
  const auto yu = Defined(viYu);
  EXPECT_EQ(yu->VarAssoc3, viEArrMPP);  // written "EArrMpp" in the row
  EXPECT_EQ(yu->VarAssoc4, viEArray);
}

TEST(VarSimulDefinition, AccumulationModes) {
  struct Case {
    TVarIdent v;
    tVarMode mode;
    tVarMode modeSs;
  };
  const Case cases[] = {
      {viT_Amb, vmAver, vmAver},         {viTArrWtd, vmCondAver, vmAver}, {viSOC_End, vmInstEnd, vmAver},
      {viSOC_Beg, vmInstDeb, vmAver},    {viE_Grid, vmAccum, vmAccum},    {viGlobHor, vmAccum, vmAver},
      {viFHrzDif, vmNone, vmAver},       {viI_Boost, vmAverNotNull, vmAver}, {viCapaEff, vmAver, vmNone},
      {viFlags, vmFlags, vmNone},        {viWindVel, vmAver, vmAver},     {viMetData, vmNone, vmNone},
      {viWStored, vmInstEnd, vmNone},    {viIArray, vmAccum, vmAccum},
  };
  for (const Case& c : cases) {
    const auto v = Defined(c.v);
    EXPECT_EQ(v->VarMode, c.mode) << VarIdentToStr(c.v);
    EXPECT_EQ(v->VarModeSs, c.modeSs) << VarIdentToStr(c.v);
  }
}

TEST(VarSimulDefinition, ParentListVersionAndContext) {
  TVarSimulList list;
  list.FileVersion = TVersion(3, 0, 9);
  EXPECT_EQ(Defined(viOhmLoss, &list)->OldIndex, 41);  // 43
  EXPECT_EQ(Defined(viDTArr, &list)->OldIndex, 46);    // 47
  EXPECT_EQ(Defined(viModQual, &list)->OldIndex, 40);  // not mapped
  EXPECT_EQ(Defined(viMisLoss, &list)->OldIndex, 42);
  list.FileVersion = TVersion(3, 1, 0);
  EXPECT_EQ(Defined(viOhmLoss, &list)->OldIndex, 43);
  EXPECT_EQ(Defined(viDTArr, &list)->OldIndex, 47);

  list.IsConcentrating = true;
  EXPECT_EQ(Defined(viPR, &list)->VarAssoc1, viBeamNor);
  EXPECT_EQ(Defined(viYr, &list)->VarAssoc1, viBeamNor);
  EXPECT_EQ(Defined(viPRTAux, &list)->VarAssoc1, viNone);
  list.IsConcentrating = false;
  EXPECT_EQ(Defined(viPR, &list)->VarAssoc1, viGlobInc);
  list.SystemType = stGrid;
  const auto solFrac = Defined(viSolFrac, &list);
  EXPECT_EQ(solFrac->VarAssoc1, viE_User);
  EXPECT_EQ(solFrac->VarAssoc2, viE_Solar);
  list.SystemType = stBattery;
  EXPECT_EQ(Defined(viSolFrac, &list)->VarAssoc1, viE_Load);
}

TEST(VarSimulStorage, StandardInitForAYear) {
  TVarSimul v(nullptr, nullptr, viE_Grid);
  v.StandardInit(1990);
  EXPECT_EQ(v.DateDebut, MakeTDate(90, 1, 1, 0, 0, 0));
  EXPECT_EQ(v.DateFin, MakeTDate(90, 12, 31, 23, 0, 0));
  EXPECT_EQ(v.NValHor, 8760);
  EXPECT_EQ(v.NValDay, 365);
  EXPECT_EQ(v.NValMonth, 12);
  EXPECT_EQ(v.GetStoreMode(), smSingle);
  EXPECT_EQ(v.VarMode, vmAccum);
  EXPECT_EQ(v.ValHorSingle.size(), 8760u);
  EXPECT_EQ(v.ValMonth.size(), 14u);
}

// Words stand for ValHMin + w x (ValHMax - ValHMin) / 65535. With values -10 .. 40 the span is 50, so one word
// step is 50 / 65535 = 7.63e-4 and every value comes back within half a step.
TEST(VarSimulStorage, WordQuantisationRoundTrip) {
  auto v = TwoDayVariable(viT_Amb);
  v->VarAcc = vaHour;
  v->SetValHorSingle(1, -10.0);
  v->SetValHorSingle(2, 40.0);
  v->SetValHorSingle(3, 15.0);
  v->SetValHorSingle(4, 0.0);
  v->SetValHorSingle(5, 12.34);
  v->ValDaySingle = {5.0f, 7.0f};
  v->SetWordMode();
  ASSERT_EQ(v->GetStoreMode(), smWord);
  EXPECT_TRUE(v->ValHorSingle.empty());
  EXPECT_DOUBLE_EQ(v->ValHMin, -10.0);
  EXPECT_DOUBLE_EQ(v->ValHMax, 40.0);
  ASSERT_EQ(v->ValHorWord.size(), 48u);
  EXPECT_EQ(v->ValHorWord[0], 0);
  EXPECT_EQ(v->ValHorWord[1], 65535);
  EXPECT_EQ(v->ValHorWord[2], 32768);  // 25 x 65535 / 50 = 32767.5
  EXPECT_EQ(v->ValHorWord[3], 13107);  // 10 x 65535 / 50
  EXPECT_EQ(v->ValHorWord[4], 29281);  // 22.34 x 65535 / 50 = 29281.04
  EXPECT_NEAR(v->ValueN(3, vaHour), -10.0 + 32768 * 50.0 / 65535.0, 1e-9);
  EXPECT_NEAR(v->ValueN(3, vaHour), 15.0, 0.5 * 50.0 / 65535.0);
  EXPECT_NEAR(v->ValueN(5, vaHour), 12.34, 0.5 * 50.0 / 65535.0);
  EXPECT_NEAR(v->ValueN(2, vaDay), 7.0, 1e-9);  // the daily maximum is exact
  EXPECT_NEAR(v->ValueN(1, vaDay), 5.0, 1e-9);

  v->SetSingleMode();
  EXPECT_EQ(v->GetStoreMode(), smSingle);
  EXPECT_TRUE(v->ValHorWord.empty());
  ASSERT_EQ(v->ValHorSingle.size(), 48u);
  EXPECT_NEAR(v->ValHorSingle[0], -10.0, 1e-6);
  EXPECT_NEAR(v->ValHorSingle[2], 15.0, 0.5 * 50.0 / 65535.0 + 1e-6);
}

// Over 0 .. 65535 a word step is 1: the values halfway between two words go to the even one (as every file written
// so far holds them), the others to the nearest.
TEST(VarSimulStorage, WordsRoundHalfToEven) {
  const std::pair<float, uint16_t> cases[] = {{0.5f, 0},      {1.5f, 2},      {2.5f, 2},     {3.49f, 3},
                                              {3.5f, 4},      {32767.5f, 32768}, {32766.5f, 32766}, {65534.5f, 65534},
                                              {100.51f, 101}, {7.0f, 7}};
  auto v = TwoDayVariable(viE_Grid);
  v->VarAcc = vaHour;
  v->SetValHorSingle(1, 0.0);
  v->SetValHorSingle(2, 65535.0);
  for (size_t k = 0; k < std::size(cases); ++k) v->SetValHorSingle(static_cast<int>(k) + 3, cases[k].first);
  v->SetWordMode();
  ASSERT_DOUBLE_EQ(v->ValHMax - v->ValHMin, 65535.0);
  for (size_t k = 0; k < std::size(cases); ++k) EXPECT_EQ(v->ValHorWord[k + 2], cases[k].second) << cases[k].first;

  // A value that is not a number (a fault upstream) is stored as the range's low end; the others as before.
  auto w = TwoDayVariable(viE_Grid);
  w->VarAcc = vaHour;
  w->SetValHorSingle(1, 0.0);
  w->SetValHorSingle(2, 65535.0);
  w->SetValHorSingle(3, std::numeric_limits<double>::quiet_NaN());
  w->SetValHorSingle(4, 2.5);
  w->SetValHorSingle(5, 40000.4);
  w->SetWordMode();
  ASSERT_DOUBLE_EQ(w->ValHMax - w->ValHMin, 65535.0);
  EXPECT_EQ(w->ValHorWord[1], 65535);
  EXPECT_EQ(w->ValHorWord[2], 0);
  EXPECT_EQ(w->ValHorWord[3], 2);
  EXPECT_EQ(w->ValHorWord[4], 40000);
}

// The hourly range is the smallest and the largest of the 48 values wherever they stand (in the first value, in
// the middle, in the last ones past a multiple of eight). Of two zeros of either sign the first is the extreme, and a
// value that is not a number (not the first) is passed over.
TEST(VarSimulStorage, WordRangeIsTheValuesExtremes) {
  constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    const char* what;
    std::vector<std::pair<int, float>> set;  // hour, value; the other hours hold 1
    double lo, hi;
    bool loNegativeZero = false;
  } cases[] = {
      {"extremes inside", {{5, -3.5f}, {20, 7.25f}}, -3.5, 7.25},
      {"extremes first and last", {{1, -8.0f}, {48, 9.0f}}, -8.0, 9.0},
      {"extremes in the last hours", {{45, 0.5f}, {47, 2.0f}}, 0.5, 2.0},
      {"a negative zero first", {{1, -0.0f}, {2, 0.0f}}, 0.0, 1.0, true},
      {"a positive zero first", {{3, 0.0f}, {9, -0.0f}}, 0.0, 1.0, false},
      {"not a number", {{4, kNaN}, {6, 0.25f}, {40, 3.0f}}, 0.25, 3.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto v = TwoDayVariable(viE_Grid);
    v->VarAcc = vaHour;
    for (int h = 1; h <= 48; ++h) v->SetValHorSingle(h, 1.0);
    for (const auto& [hour, value] : c.set) v->SetValHorSingle(hour, value);
    v->SetWordMode();
    EXPECT_EQ(v->ValHMin, c.lo);
    EXPECT_EQ(v->ValHMax, c.hi);
    if (c.lo == 0.0) {
      EXPECT_EQ(std::signbit(v->ValHMin), c.loNegativeZero);
    }
  }
  // Values all at or below zero: the largest is the first zero, with its sign.
  for (const bool negativeFirst : {true, false}) {
    auto v = TwoDayVariable(viE_Grid);
    v->VarAcc = vaHour;
    for (int h = 1; h <= 48; ++h) v->SetValHorSingle(h, -2.0);
    v->SetValHorSingle(10, negativeFirst ? -0.0 : 0.0);
    v->SetValHorSingle(30, negativeFirst ? 0.0 : -0.0);
    v->SetWordMode();
    EXPECT_EQ(v->ValHMax, 0.0);
    EXPECT_EQ(std::signbit(v->ValHMax), negativeFirst);
  }
}

TEST(VarSimulStorage, ConstantValuesGetAWidenedHourlyRangeOnly) {
  auto v = TwoDayVariable(viE_Grid);
  for (int h = 1; h <= 48; ++h) v->SetValHorSingle(h, 3.0);
  v->ValDaySingle = {2.0f, 2.0f};
  v->SetWordMode();
  EXPECT_DOUBLE_EQ(v->ValHMin, 3.0);
  EXPECT_DOUBLE_EQ(v->ValHMax, 103.0);
  EXPECT_DOUBLE_EQ(v->ValDMin, 2.0);
  EXPECT_DOUBLE_EQ(v->ValDMax, 2.0);
  for (uint16_t w : v->ValHorWord) EXPECT_EQ(w, 0);
  for (uint16_t w : v->ValDayWord) EXPECT_EQ(w, 0);
  EXPECT_DOUBLE_EQ(v->ValueN(10, vaHour), 3.0);
  EXPECT_DOUBLE_EQ(v->ValueN(2, vaDay), 2.0);
}

// A period too long for words: the single values are kept (formerly they were dropped without being converted).
TEST(VarSimulStorage, WordModeKeepsValuesItCannotConvert) {
  TVarSimul v(nullptr, nullptr, viE_Grid);
  v.SetDefaultValues('*', kAllVarCategories);
  v.VarAcc = vaHour;
  v.fStoreMode = smSingle;
  v.DateDebut = MakeTDate(90, 1, 1, 0, 0, 0);
  v.DateFin = MakeTDate(91, 12, 31, 23, 0, 0);
  v.ValHorSingle.assign(17520, 1.5f);
  v.ValDaySingle.assign(730, 36.0f);
  v.SetWordMode();
  EXPECT_EQ(v.ValHorSingle.size(), 17520u);
  EXPECT_EQ(v.ValDaySingle.size(), 730u);
  EXPECT_TRUE(v.ValHorWord.empty());
  EXPECT_DOUBLE_EQ(v.ValueN(17000, vaHour), 1.5);
  EXPECT_DOUBLE_EQ(v.ValueN(700, vaDay), 36.0);
}

TEST(VarSimulStorage, FlagsStayInWords) {
  TVarSimul v(nullptr, nullptr, viFlags);
  v.SetDefaultValues('*', kAllVarCategories);
  v.DateDebut = MakeTDate(90, 1, 1, 0, 0, 0);
  v.DateFin = MakeTDate(90, 1, 2, 23, 0, 0);
  v.InitSimulData(smSingle, vaHour);
  v.ValHorWord[3] = 5;
  v.SetSingleMode();
  EXPECT_EQ(v.GetStoreMode(), smWord);
  EXPECT_EQ(v.ValHorWord[3], 5);
  EXPECT_TRUE(v.ValHorSingle.empty());
}

// A copy belongs to its own list: taking the source's list would read another list's period and weights.
TEST(VarSimulCopy, CopyKeepsItsOwnListAndParent) {
  TVarSimulList listA, listB;
  listA.DateBeg = MakeTDate(90, 1, 1, 0, 0, 0);
  listA.DateEnd = MakeTDate(90, 1, 2, 23, 0, 0);
  TVarSimul source(&listA, nullptr, viT_Amb);
  source.StandardInit(listA.DateBeg, listA.DateEnd);
  ASSERT_EQ(source.ValHorSingle.size(), 48u);
  source.SetValHorSingle(5, 7.5);
  source.ShortLib = "short";
  TVarSimul copy(&listB, nullptr, viNone);
  copy.UsessmWord = false;
  copy.CopyInst(source);
  EXPECT_EQ(copy.ParentList, &listB);
  EXPECT_EQ(copy.VarIdent, viT_Amb);
  EXPECT_EQ(copy.ShortLib, "short");
  EXPECT_FALSE(copy.UsessmWord);
  EXPECT_DOUBLE_EQ(copy.GetValHorSingle(5), 7.5);
  EXPECT_EQ(copy.IsEqual(&source), 0u);
  source.SetValHorSingle(5, 1.0);  // deep copy
  EXPECT_DOUBLE_EQ(copy.GetValHorSingle(5), 7.5);
}

TEST(VarSimulCopy, DefinitionComparison) {
  auto a = Defined(viE_Grid);
  EXPECT_EQ(a->IsEqual(nullptr), 1u);
  auto b = Defined(viE_Grid);
  EXPECT_EQ(a->IsEqual(b.get()), 0u);
  b->Acronym = " E_Grid ";  // trimmed
  EXPECT_EQ(a->IsEqual(b.get()), 0u);
  b->Acronym = "e_grid";  // case-sensitive
  EXPECT_EQ(a->IsEqual(b.get()), 2u);
  b = Defined(viE_Grid);
  b->VarAssoc2 = viGlobHor;
  b->DateFin.Hour = 5;
  EXPECT_EQ(a->IsEqual(b.get()), (1u << 8) | (1u << 12));
  // Monthly values of month-kept variables: 5 significant digits, at most 2 decimals.
  a->ValMonth.assign(14, 100.0);
  b = Defined(viE_Grid);
  EXPECT_EQ(a->IsEqual(b.get()), 1u << 13);  // one has monthly values, the other none
  b->ValMonth.assign(14, 100.001);
  EXPECT_EQ(a->IsEqual(b.get()), 0u);
  b->ValMonth[11] = 100.02;
  EXPECT_EQ(a->IsEqual(b.get()), 1u << 13);
  b->ValMonth[11] = 100.0;
  b->ValMonth[12] = 5.0;  // only the first 12 months count
  EXPECT_EQ(a->IsEqual(b.get()), 0u);
}

TEST(VarSimulStorage, SignificanceOfDurationAndFlags) {
  auto tmeas = TwoDayVariable(viTMeas);
  for (int h = 1; h <= 48; ++h) tmeas->SetValHorSingle(h, 1.0);
  EXPECT_FALSE(tmeas->IsSignificant());
  tmeas->SetValHorSingle(7, 0.5);
  EXPECT_TRUE(tmeas->IsSignificant());
  EXPECT_TRUE(Defined(viE_Grid)->IsSignificant());
  EXPECT_FALSE(Defined(viTMeas)->IsSignificant());
}

TEST(VarSimulStorage, CountsWithoutAList) {
  auto v = Defined(viE_Grid);
  v->DateDebut = MakeTDate(92, 1, 16, 6, 0, 0);
  v->DateFin = MakeTDate(92, 3, 1, 23, 0, 0);
  v->SetNVal();
  // 16 Jan .. 1 Mar 1992: 46 days (leap February), raised to 24 x 46 hours; 3 months.
  EXPECT_EQ(v->NValDay, 46);
  EXPECT_EQ(v->NValHor, 24 * 46);
  EXPECT_EQ(v->NValMonth, 3);
  EXPECT_EQ(v->IndexList(), -1);
  EXPECT_EQ(v->VarTypeStr(), "Energy");
  EXPECT_EQ(v->VarTypeChar(), 'E');
}

}  // namespace
}  // namespace tarvik
