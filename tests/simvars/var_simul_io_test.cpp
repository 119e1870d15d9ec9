// File forms of one simulation variable: tagged text with base-62 coded hourly values, tag comparison, and the
// legacy binary form.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "common/developer_boxes.h"
#include "common/shipped_texts.h"
#include "simvars/var_context.h"
#include "simvars/var_simul.h"
#include "simvars/var_simul_list.h"
#include "util/core/error_list.h"
#include "util/core/runtime_env.h"
#include "util/core/ui_bridge.h"
#include "util/files/dos_str.h"
#include "util/tags/tag_reader.h"

namespace tarvik {
namespace {

constexpr TDate kJan1{23, 1, 1, 0, 0, 0};
constexpr TDate kJan2End{23, 1, 2, 23, 0, 0};

std::string WriteText(TVarSimul& v) {
  auto s = TDOSStr::FromString("", dosCreate);
  v.Write(*s);
  return s->TakeText();
}

tErrorRec ReadText(TVarSimul& v, const std::string& text) {
  auto s = TDOSStr::FromString(text, dosRead);
  return v.Read(*s);
}

// A stand-alone hourly variable over two days (48 hours), in single storage.
std::unique_ptr<TVarSimul> TwoDayVar(TVarIdent id, const TDate& beg = kJan1, const TDate& end = kJan2End) {
  auto v = std::make_unique<TVarSimul>(nullptr, nullptr, id);
  v->StandardInit(beg, end);
  v->NSPIndent = 4;
  return v;
}

TEST(VarSimulTaggedText, CodesValuesInBase62WithTheChosenMultiplier) {
  auto v = TwoDayVar(viGlobHor);
  ASSERT_EQ(v->ValHorSingle.size(), 48u);
  // Multiplier 100: 1.0 -> 100 = 1*62 + 38 -> "+1c"; -0.5 -> -50 -> "-o"; 2383.27 -> 238327 = 62^3 - 1 -> "+zzz";
  // 0.62 -> 62 -> "+10"; zero -> "+0".
  v->ValHorSingle[0] = 1.0f;
  v->ValHorSingle[1] = -0.5f;
  v->ValHorSingle[3] = 2383.27f;
  v->ValHorSingle[4] = 0.62f;
  v->WRFactor = 100.0;
  const std::string text = WriteText(*v);
  std::string zeros;
  for (int i = 0; i < 19; ++i) zeros += "+0";
  EXPECT_NE(text.find("\r\n      Day_0101=+1c-o+0+zzz+10" + zeros + "\r\n"), std::string::npos) << text;
  EXPECT_NE(text.find("\r\n      Day_0201=" + zeros + zeros.substr(0, 10) + "\r\n"), std::string::npos) << text;
  EXPECT_NE(text.find("\r\n    End of Data\r\n"), std::string::npos);
  EXPECT_NE(text.find("End of VarSimul=viGlobHor"), std::string::npos);
  // The acronym equals the identifier's name: no tag for it.
  EXPECT_EQ(text.find("Acronym"), std::string::npos);
}

// A coded line read back: characters before the first sign belong to no code, a space inside a code is passed
// over and a character that is no digit counts as the digit 0. Multiplier 100: "+1 c" is 1*62 + 38 = 100 -> 1.0;
// "-o" -> -50 -> -0.5; "+z*z" is (61*62 + 0)*62 + 61 = 234545 -> 2345.45; "+10" -> 62 -> 0.62.
TEST(VarSimulTaggedText, CodedLineReadWithSpacesAndStrayCharacters) {
  auto v = TwoDayVar(viGlobHor);
  v->WRFactor = 100.0;
  std::string text = WriteText(*v);
  const std::string plain = "Day_0101=+0+0+0+0+0";
  const size_t p = text.find(plain);
  ASSERT_NE(p, std::string::npos);
  text.replace(p, plain.size(), "Day_0101=x+1 c-o+0+z*z+10");
  TVarSimul r(nullptr, nullptr, viNone);
  r.NSPIndent = 4;
  r.UsessmWord = false;
  ASSERT_TRUE(ReadText(r, text).HasNoFatalError());
  ASSERT_EQ(r.ValHorSingle.size(), 48u);
  const float expected[] = {1.0f, -0.5f, 0.0f, static_cast<float>(234545 / 100.0), 0.62f, 0.0f};
  for (size_t k = 0; k < std::size(expected); ++k) EXPECT_EQ(r.ValHorSingle[k], expected[k]) << "hour " << k + 1;
}

// A meteo file's variable holds the multiplier its codes were written with: its writer starts from 10000/3.6 for an
// irradiance and only ever halves it, so a larger one (1e9 brings every hour to nearly nothing: a year of 0 W/m2)
// or a negative one (every sign turned) is refused on reading with the field and the value; the starting one
// itself and 0 (the older files' "values as coded") read.
TEST(VarSimulTaggedText, AMeteoVariablesMultiplierBeyondItsWritersIsRefused) {
  const test::TShippedTexts texts;
  auto w = TwoDayVar(viGlobHor);
  w->ValHorSingle[12] = 800.0f;
  const std::string text = WriteText(*w);
  const size_t at = text.find("WRFactor=");
  ASSERT_NE(at, std::string::npos) << text;
  const size_t eol = text.find('\r', at);
  const struct {
    const char* Factor;
    const char* Told;  // empty: read
  } cases[] = {{"1e9", "1e+09"}, {"2777.79", "2777.79"}, {"-2777.778", "-2777.78"}, {"2777.778", ""}, {"0", ""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Factor);
    const std::string spoilt = text.substr(0, at) + "WRFactor=" + c.Factor + text.substr(eol);
    TVarSimul r(nullptr, nullptr, viNone);
    r.NSPIndent = 4;
    r.UsessmWord = false;
    const tErrorRec rec = ReadText(r, spoilt);
    if (*c.Told == '\0') {
      EXPECT_FALSE(rec.HasFatalError()) << rec.EMessage;
      continue;
    }
    EXPECT_EQ(rec.ErrCode, efGEN_ValueOutOfRangeRead) << rec.EMessage;
    EXPECT_NE(rec.EMessage.find("WRFactor (GlobHor)"), std::string::npos) << rec.EMessage;
    EXPECT_NE(rec.EMessage.find(c.Told), std::string::npos) << rec.EMessage;
  }
}

TEST(VarSimulTaggedText, MultiplierOfIrradianceIsHalvedUntilTheLargestValueFits) {
  auto v = TwoDayVar(viGlobHor);
  v->ValHorSingle[10] = 1000.0f;
  v->ValHorSingle[11] = -3.0f;
  // 10000 / 3.6 halved four times: 1000 x 173.61 <= 238327 < 1000 x 347.22.
  EXPECT_NEAR(v->GetRWMultiplier(238327), 2777.777777777778 / 16, 1e-9);
  auto empty = std::make_unique<TVarSimul>(nullptr, nullptr, viGlobHor);
  EXPECT_EQ(empty->GetRWMultiplier(238327), 0.0);
}

TEST(VarSimulTaggedText, SingleStorageRoundTripKeepsQuantisedValues) {
  auto w = TwoDayVar(viGlobHor);
  for (int i = 0; i < 48; ++i) w->ValHorSingle[i] = static_cast<float>(500.0 + 500.0 * std::sin(i * 0.37));
  w->ValHorSingle[7] = 1000.0f;
  const std::string text = WriteText(*w);
  const double wr = w->WRFactor;
  ASSERT_NEAR(wr, 2777.777777777778 / 16, 1e-9);

  TVarSimul r(nullptr, nullptr, viNone);
  r.NSPIndent = 4;
  r.UsessmWord = false;
  const tErrorRec rec = ReadText(r, text);
  ASSERT_TRUE(rec.IsEmpty()) << rec.EMessage;
  EXPECT_EQ(r.VarIdent, viGlobHor);
  EXPECT_EQ(r.Acronym, "GlobHor");
  EXPECT_EQ(r.VarAcc, vaHour);
  EXPECT_EQ(r.WRFactor, 0.0);  // chosen afresh at the next write
  ASSERT_EQ(r.ValHorSingle.size(), 48u);
  for (int i = 0; i < 48; ++i) {
    const double expected = std::round(static_cast<double>(w->ValHorSingle[i]) * wr) / wr;
    EXPECT_NEAR(r.ValHorSingle[i], expected, 1e-3) << "hour " << i;
  }
}

TEST(VarSimulTaggedText, WordStorageRoundTripReturnsToWords) {
  auto w = TwoDayVar(viT_Amb);
  for (int i = 0; i < 48; ++i) w->ValHorSingle[i] = static_cast<float>(-10.0 + i * 0.9);
  w->SetWordMode();
  ASSERT_EQ(w->GetStoreMode(), smWord);
  const std::string text = WriteText(*w);
  EXPECT_EQ(w->GetStoreMode(), smWord);
  EXPECT_DOUBLE_EQ(w->WRFactor, 100.0);  // temperatures: 100, largest magnitude 32.3 fits

  TVarSimul r(nullptr, nullptr, viNone);
  r.NSPIndent = 4;
  ASSERT_TRUE(ReadText(r, text).IsEmpty());
  EXPECT_EQ(r.GetStoreMode(), smWord);
  // Word steps of 42.3/65535 on both sides and the coding step of 0.01.
  for (int h = 1; h <= 48; ++h) EXPECT_NEAR(r.ValueN(h, vaHour), -10.0 + (h - 1) * 0.9, 0.01) << "hour " << h;
}

TEST(VarSimulTaggedText, LeapDayLineIsNamedAfterTwentyNinthOfFebruary) {
  auto v = TwoDayVar(viGlobHor, TDate{24, 2, 28, 0, 0, 0}, TDate{24, 2, 29, 23, 0, 0});
  const std::string text = WriteText(*v);
  EXPECT_NE(text.find("Day_2802="), std::string::npos);
  EXPECT_NE(text.find("Day_2902="), std::string::npos);
}

// The first day line's tag as another file may write it: a day line of another date (or the day and month the other
// way round) stops the reading; the tag's letters in any case, or after a prefix, still name the day.
TEST(VarSimulTaggedText, DayLineOfAnotherDateStopsTheReading) {
  const struct {
    const char* Tag;
    bool Reads;
  } cases[] = {{"Day_0201", false}, {"Day_0110", false}, {"Day_1101", false}, {"Dax_0101", false},
               {"Day-0101", false}, {"day_0101", true},  {"DAY_0101", true},  {"xDay_0101", true}};
  for (const auto& c : cases) {
    auto w = TwoDayVar(viGlobHor);
    std::string text = WriteText(*w);
    const size_t p = text.find("Day_0101");
    ASSERT_NE(p, std::string::npos);
    text.replace(p, 8, c.Tag);
    TVarSimul r(nullptr, nullptr, viNone);
    r.NSPIndent = 4;
    const tErrorRec rec = ReadText(r, text);
    if (c.Reads)
      EXPECT_TRUE(rec.IsEmpty()) << c.Tag << ": " << rec.EMessage;
    else
      EXPECT_EQ(rec.ErrCode, efIOE_UnexpectedTag) << c.Tag;
  }
}

TEST(VarSimulTaggedText, EndBeforeBeginIsADatesError) {
  const std::string text =
      "    Varident=GlobHor\r\n    VarAcc=Month\r\n    VarType=Irrad\r\n    VarStore=Simul\r\n"
      "    DateBeg=02/01/23 00:00\r\n    DateEnd=01/01/23 00:00\r\n  End of VarSimul=viGlobHor\r\n";
  TVarSimul r(nullptr, nullptr, viNone);
  r.NSPIndent = 4;
  EXPECT_EQ(ReadText(r, text).ErrCode, efIOE_DatesError);
}

// Files of older versions write the flags variable without day lines; the block that follows must still read.
TEST(VarSimulTaggedText, FlagsWithoutDayLinesReadAndTheNextVariableFollows) {
  auto next = TwoDayVar(viGlobHor);
  next->ValHorSingle[12] = 500.0f;
  const std::string text =
      "    Varident=Flags\r\n    VarAcc=Hour\r\n    VarType=Flags\r\n    VarStore=Simul\r\n    VarMode=Flags\r\n"
      "    DateBeg=01/01/23 00:00\r\n    DateEnd=02/01/23 23:00\r\n    End of Data\r\n"
      "  End of VarSimul=viFlags\r\n" +
      WriteText(*next);
  auto s = TDOSStr::FromString(text, dosRead);
  TVarSimul flags(nullptr, nullptr, viNone);
  flags.NSPIndent = 4;
  const tErrorRec rec = flags.Read(*s);
  EXPECT_TRUE(rec.IsEmpty()) << rec.EMessage;
  EXPECT_EQ(flags.VarIdent, viFlags);
  TVarSimul second(nullptr, nullptr, viNone);
  second.NSPIndent = 4;
  second.UsessmWord = false;
  ASSERT_TRUE(second.Read(*s).IsEmpty());
  EXPECT_EQ(second.VarIdent, viGlobHor);
  EXPECT_NEAR(second.ValHorSingle[12], 500.0, 0.01);
}

TEST(VarSimulTaggedText, FlagWordsSurviveAWriteAndARead) {
  auto w = TwoDayVar(viFlags);
  ASSERT_EQ(w->GetStoreMode(), smWord);
  ASSERT_EQ(w->ValHorWord.size(), 48u);
  w->ValHorWord[5] = 0x8001;
  w->ValHorWord[30] = 4;
  const std::string text = WriteText(*w);
  EXPECT_NE(text.find("Day_0101="), std::string::npos);
  TVarSimul r(nullptr, nullptr, viNone);
  r.NSPIndent = 4;
  ASSERT_TRUE(ReadText(r, text).IsEmpty());
  ASSERT_EQ(r.ValHorWord.size(), 48u);
  EXPECT_EQ(r.ValHorWord[5], 0x8001);
  EXPECT_EQ(r.ValHorWord[30], 4);
  EXPECT_EQ(r.ValHorWord[6], 0);
}

TEST(VarSimulTaggedText, ComparisonDescribesThreeDifferencesAndCountsTheRest) {
  auto a = TwoDayVar(viGlobHor);
  auto b = TwoDayVar(viGlobHor);
  for (int i : {2, 9, 17, 20, 40}) b->ValHorSingle[i] = 100.0f;
  TErrorList diffs;
  a->IsEqualTL(*b, diffs);
  ASSERT_EQ(diffs.Count(), 1);
  const tErrorRec rec = diffs.GetError(1);
  EXPECT_EQ(rec.ErrCode, eiTAG_TAGArraysDiffer);
  EXPECT_NE(rec.EMessage.find("Value 2: expected 0 but found 100"), std::string::npos) << rec.EMessage;
  EXPECT_EQ(rec.EMessage.find("Value 20:"), std::string::npos) << rec.EMessage;
  EXPECT_NE(rec.EMessage.find("and 2 more values"), std::string::npos) << rec.EMessage;

  TErrorList same;
  auto c = TwoDayVar(viGlobHor);
  a->IsEqualTL(*c, same);
  EXPECT_EQ(same.Count(), 0);
}

TEST(VarSimulTagTree, ReadsTheDayNodesOfAVariableBlock) {
  auto w = TwoDayVar(viGlobHor);
  for (int i = 0; i < 48; ++i) w->ValHorSingle[i] = static_cast<float>(i * 10);
  const std::string text = "  VarSimul_1=GlobHor\r\n" + WriteText(*w);
  TTagReader root;
  root.ReadText(text);
  ASSERT_EQ(root.ChildCount(), 1);
  TVarSimul r(nullptr, nullptr, viNone);
  const tErrorRec rec = r.GetFromTagReader(*root.Child(0));
  ASSERT_TRUE(rec.IsEmpty()) << rec.EMessage;
  EXPECT_EQ(r.VarIdent, viGlobHor);
  EXPECT_EQ(r.GetStoreMode(), smWord);
  EXPECT_EQ(r.WRFactor, 0.0);
  // Coding step 1/173.6 and word step 470/65535.
  for (int h = 1; h <= 48; ++h) EXPECT_NEAR(r.ValueN(h, vaHour), (h - 1) * 10.0, 0.01) << "hour " << h;

  // A missing day node stops the reading.
  std::string cut = text;
  const size_t p = cut.find("Day_0201");
  ASSERT_NE(p, std::string::npos);
  cut.replace(p, 8, "Day_0301");
  TTagReader root2;
  root2.ReadText(cut);
  TVarSimul r2(nullptr, nullptr, viNone);
  EXPECT_EQ(r2.GetFromTagReader(*root2.Child(0)).ErrCode, efIOE_UnexpectedTag);
}

// ---- legacy binary form ----

// An owner with a one-year period, so that variables of its list get their counts from it.
class TYearOwner : public TVarOwnerContext {
 public:
  bool IsMeteo() const override { return true; }
  bool HasPeriod() const override { return true; }
  TDate PeriodBegin() const override { return TDate{90, 1, 1, 0, 0, 0}; }
  TDate PeriodEnd() const override { return TDate{90, 12, 31, 23, 0, 0}; }
  bool HasVersion() const override { return true; }
};

void AppendInt(std::string& s, int32_t v) {
  char b[4];
  std::memcpy(b, &v, 4);
  s.append(b, 4);
}
void AppendDouble(std::string& s, double v) {
  char b[8];
  std::memcpy(b, &v, 8);
  s.append(b, 8);
}

// The record after the two bytes "vi" that the list has read: the text line, the month count, the monthly
// reals and the block end.
std::string MonthlyRecord(const std::string& name, int nReals) {
  std::string s = name + ";Month;Simul;;;;;\r\n";
  AppendInt(s, 12);
  for (int i = 1; i <= nReals; ++i) AppendDouble(s, i * 10.0);
  s += "/\r\n";
  return s;
}

TEST(VarSimulLegacyBinary, ThirteenMonthlyValuesOfOldFilesPutTheYearLast) {
  TYearOwner owner;
  TVarSimulList list(&owner);
  list.FileVersion = TVersion(6, 1, 3);
  TVarSimul v(&list, nullptr, viNone);
  v.NSPIndent = 0;
  auto s = TDOSStr::FromBytes(MonthlyRecord("E_Grid", 13));
  s->FormatDble = true;
  v.Read(*s);
  EXPECT_EQ(s->IOError, 0);
  EXPECT_EQ(v.VarIdent, viE_Grid);
  ASSERT_GE(v.ValMonth.size(), 14u);
  EXPECT_DOUBLE_EQ(v.ValMonth[0], 10.0);
  EXPECT_DOUBLE_EQ(v.ValMonth[11], 120.0);
  EXPECT_DOUBLE_EQ(v.ValMonth[12], 0.0);
  EXPECT_DOUBLE_EQ(v.ValMonth[13], 130.0);

  list.FileVersion = TVersion(6, 2, 0);
  TVarSimul w(&list, nullptr, viNone);
  auto s2 = TDOSStr::FromBytes(MonthlyRecord("E_Grid", 14));
  s2->FormatDble = true;
  w.Read(*s2);
  EXPECT_DOUBLE_EQ(w.ValMonth[12], 130.0);
  EXPECT_DOUBLE_EQ(w.ValMonth[13], 140.0);
}

TEST(VarSimulLegacyBinary, InverterOutputOfOldFilesIsTheGridEnergy) {
  TYearOwner owner;
  TVarSimulList list(&owner);
  struct Case {
    TVersion version;
    TVarIdent expected;
  } cases[] = {{TVersion(4, 5, 0), viE_Grid}, {TVersion(4, 6, 0), viEOutInv}};
  for (const Case& c : cases) {
    list.FileVersion = c.version;
    TVarSimul v(&list, nullptr, viNone);
    auto s = TDOSStr::FromBytes(MonthlyRecord("EOutInv", 13));
    s->FormatDble = true;
    v.Read(*s);
    EXPECT_EQ(v.VarIdent, c.expected) << c.version.Major << "." << c.version.Minor;
  }
}

// Daily values have no text form yet: writing and reading such a variable tell the developer so, in the program's
// words.
TEST(VarSimulTaggedText, DailyValuesAreToldNotBuilt) {
  test::TDeveloperBoxes bridge;
  auto v = TwoDayVar(viGlobHor);
  v->VarAcc = vaDay;
  const std::string text = WriteText(*v);
  TVarSimul r(nullptr, nullptr, viNone);
  r.NSPIndent = 4;
  (void)ReadText(r, text);
  bridge.End();
  const std::vector<std::string> expected{"TVarSimul.Write: A développer",
                                          "TVarSimul.Read: VarIdent = GlobHor\r\nvaDay: A développer"};
  EXPECT_EQ(bridge.shown, expected);
}

TEST(VarSimulLegacyBinary, HourlyWordsRoundTrip) {
  TYearOwner owner;
  TVarSimulList list(&owner);
  list.FileVersion = TVersion(7, 0, 0);
  TVarSimul* w = list.CreateAndAddVarSimul(viGlobHor, vaHour, vsSimul, smSingle);
  ASSERT_EQ(w->NValHor, 8760);
  for (int i = 0; i < w->NValHor; ++i) w->ValHorSingle[i] = static_cast<float>((i % 24) * 40);
  w->NSPIndent = 0;
  auto out = TDOSStr::FromString("", dosCreate);
  out->FormatDble = true;
  w->Write(*out);
  const std::string bytes = out->TakeText();
  ASSERT_EQ(bytes.substr(0, 26), "viGlobHor;Hour;Simul;;;;;\r");

  TVarSimul r(&list, nullptr, viNone);
  r.NSPIndent = 0;
  auto in = TDOSStr::FromBytes(bytes.substr(2));
  in->FormatDble = true;
  r.Read(*in);
  EXPECT_EQ(in->IOError, 0) << in->ErrorBuf;
  EXPECT_EQ(r.VarIdent, viGlobHor);
  EXPECT_EQ(r.GetStoreMode(), smWord);
  EXPECT_EQ(r.ValHorWord, w->ValHorWord);
  EXPECT_EQ(r.ValDayWord, w->ValDayWord);
  EXPECT_DOUBLE_EQ(r.ValHMax, w->ValHMax);
  EXPECT_NEAR(r.ValueN(13, vaHour), 480.0, 0.5 * 920.0 / 65535);  // half a word step of the range 0..920
}

}  // namespace
}  // namespace tarvik
