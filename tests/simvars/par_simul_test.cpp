/*
 * Checks simulation parameters from their identifier names up to whole batch lines. A definition
 * text fixes each parameter's type, titles and old index; text or generic values are then stored
 * in the field of that type and read back as display text. The list tests look parameters up by
 * identifier, old index or column titles, keep the batch selection in each parameter's UsedInBatch
 * flag, and build CSV lines by asking a variant to fill the parameters. Two tests replace
 * process-wide state (run context, user interface bridge, message texts) and must put it back
 * before they end, or later tests would run with it.
 */
#include "simvars/par_simul.h"

#include <gtest/gtest.h>

#include <memory>

#include "base/objects/obj_pv.h"
#include "simvars/var_context.h"
#include "util/core/texts.h"
#include "util/core/runtime_env.h"
#include "util/core/ui_bridge.h"

namespace tarvik {
namespace {

// Reading a name ignores case and outer blanks. The two bounds, piNone and piLast, have no name,
// and unknown or empty text gives piNone, so a caller has to test for piNone rather than expect an
// error.
TEST(ParSimulNames, IdentifiersAndTypesByName) {
  EXPECT_EQ(ParIdentToStr(piGCR), "GCR");
  EXPECT_EQ(StrToParIdent("gcr"), piGCR);
  EXPECT_EQ(StrToParIdent(" Tilt "), piTilt);
  EXPECT_EQ(StrToParIdent("Unknown"), piNone);
  EXPECT_EQ(StrToParIdent(""), piNone);
  EXPECT_EQ(ParIdentToStr(piNone), "");
  EXPECT_EQ(ParIdentToStr(piLast), "");
  EXPECT_EQ(ParIdentToStr(piWinOffPeakCons), "WinOffPeakCons");
  EXPECT_EQ(static_cast<int>(piLast), 111);  // 112 values: piNone, 110 parameters, piLast
  EXPECT_EQ(ParTypeToStr(TParType::ptAngle), "Angle");
  EXPECT_EQ(ParTypeToStr(TParType::ptNone), "");
  EXPECT_EQ(StrToParType("date"), TParType::ptDate);
  EXPECT_EQ(StrToParType("Whatever"), TParType::ptNone);
}

TEST(ParSimulNames, DefinitionTextsAndUnits) {
  // The first field is the old index and the fourth the type; the last three are the column
  // titles, the third of which often holds the unit.
  EXPECT_EQ(ParDefinition(piFixedTilt), "9;1;1;Angle;Plane;tilt;[deg]");
  EXPECT_EQ(ParDefinition(piSimulCond), "0;1;1;Group;*** Simulation conditions;;");
  EXPECT_EQ(ParDefinition(piNone), "");
  EXPECT_EQ(ParDefinition(piLast), "");
  EXPECT_EQ(ParIdentUnit(piFixedTilt), uiDeg);
  EXPECT_EQ(ParIdentUnit(piGroundAlbedo), uiPCent);
  EXPECT_EQ(ParIdentUnit(piShedWidth), uim);
  EXPECT_EQ(ParIdentUnit(piThermalUc), uiW_m2K);
  EXPECT_EQ(ParIdentUnit(piThermalUw), uiNone);  // no unit in the table, though its title says W/m2K
  EXPECT_EQ(ParIdentUnit(piMod_RSerie), uiOhm);
}

TEST(ParSimul, CreateTakesTheDefinition) {
  TParSimul tilt(piFixedTilt);
  EXPECT_EQ(tilt.OldIndex, 9);
  EXPECT_EQ(tilt.ExportEnabled, 1);
  EXPECT_EQ(tilt.ParType, TParType::ptAngle);
  EXPECT_EQ(tilt.TitreCol1, "Plane");
  EXPECT_EQ(tilt.TitreCol2, "tilt");
  EXPECT_EQ(tilt.TitreCol3, "[deg]");
  // The label joins the first two titles with a blank.
  EXPECT_EQ(tilt.CheckBLabel, "Plane tilt");
  EXPECT_FALSE(tilt.UsedInBatch);
  EXPECT_EQ(tilt.GetDate(), kZeroDate);

  TParSimul save(piSaveVCi);
  EXPECT_EQ(save.ExportEnabled, 0);
  EXPECT_EQ(save.ParType, TParType::ptBool);
  EXPECT_EQ(save.TitreCol2, "");
  EXPECT_EQ(save.TitreCol3, "Y/N");

  TParSimul group(piSimulCond);
  EXPECT_EQ(group.ParType, TParType::ptGroup);
  EXPECT_EQ(group.TitreCol1, "*** Simulation conditions");
  // A group is only a heading: it has no value to show.
  EXPECT_EQ(group.ValueGlobStr(), "");

  EXPECT_EQ(TParSimul(piPVModule).OldIndex, 37);
  EXPECT_EQ(TParSimul(piPVModule).TitreCol3, "FileName");
}

TEST(ParSimul, ValuesFromText) {
  struct Case {
    tParIdent Par;
    const char* Text;
    const char* Shown;
  };
  // Only an exact capital Y is true; "y" and "Yes" give N without an error. A percent sign divides
  // by 100, so "20%" is stored as 0.20. Angles show one decimal and reals two, and outer blanks
  // are dropped.
  const Case cases[] = {
      {piFixedTilt, "30", "30.0"},         {piFixedTilt, " 25.5 ", "25.5"}, {piShedElec, "Y", "Y"},
      {piShedElec, "y", "N"},              {piShedElec, "Yes", "N"},        {piNSerie, "14", "14"},
      {piShedPitch, "6.5", "6.50"},        {piGroundAlbedo, "20%", "0.20"}, {piNoVci, "  VC3 ", "VC3"},
      {piDateDebS, "15/06/20 12:30", "15/06/20 12:30"},
  };
  for (const Case& c : cases) {
    TParSimul p(c.Par);
    tErrorRec err = p.SetValueFromString(c.Text);
    EXPECT_TRUE(err.IsEmpty()) << c.Text;
    EXPECT_EQ(p.ValueGlobStr(), c.Shown) << c.Text;
  }
  TParSimul angle(piFixedTilt);
  angle.SetValueFromString("30");
  EXPECT_NEAR(angle.ValueAngle, 0.5235987, 1e-12);  // 30 x 0.01745329, the rounded factor
}

// A file name is text: digits in it are no number to read, and the user is shown no box about one.
TEST(ParSimul, FileNamesWithDigitsAreText) {
  struct TBoxes : public THeadlessUiBridge {
    int MessageBox(const std::string&, const std::string&, uint16_t) override {
      ++Count;
      return kIdOK;
    }
    int Count = 0;
  } boxes;
  // The checks below are EXPECTs, which do not leave the test on failure, so the restoring lines
  // at the end are still reached. An ASSERT here could return early and leave the GUI context and
  // the bridge in place.
  const TRunContext saved = RuntimeEnv().RunContext;
  RuntimeEnv().RunContext = rcGUI;
  MarkMainThread();
  SetUiBridge(&boxes);
  // The last name is all digits, the hardest case: it must stay the text "2004".
  for (const char* name : {"Greensboro_2001.MET", "/data/Meteo/Site 12_2003.MET", "2004"}) {
    TParSimul p(piMeteoDef);
    EXPECT_TRUE(p.SetValueFromString(name).IsEmpty()) << name;
    EXPECT_EQ(p.ValueString, name);
  }
  // The bridge points to a local object, so it has to be detached before that object goes out of
  // scope.
  SetUiBridge(nullptr);
  RuntimeEnv().RunContext = saved;
  EXPECT_EQ(boxes.Count, 0);
}

TEST(ParSimul, UnreadableNumbersAndUndefinedValues) {
  TParSimul real(piShedPitch);
  // A value set beforehand shows that the failed read overwrites it with 0 instead of leaving the
  // old one.
  real.ValueReal = 12;
  tErrorRec err = real.SetValueFromString("abc");
  EXPECT_EQ(err.ErrCode, efGEN_InvalidNumericFormat);
  EXPECT_EQ(real.ValueReal, 0);

  TParSimul integer(piNSerie);
  // The whole text must be a number: the leading 12 is not kept.
  EXPECT_EQ(integer.SetValueFromString("12x").ErrCode, efGEN_InvalidNumericFormat);
  EXPECT_EQ(integer.ValueInt, 0);

  // "N/A" is the undefined marker, without an error; for an angle it is never scaled into a bogus radian value.
  TParSimul na(piShedPitch);
  EXPECT_TRUE(na.SetValueFromString("N/A").IsEmpty());
  EXPECT_EQ(na.ValueReal, -9999.0);
  TParSimul naAngle(piFixedAzim);
  EXPECT_TRUE(naAngle.SetValueFromString("N/A").IsEmpty());
  EXPECT_EQ(naAngle.ValueAngle, -9999.0);
}

// A batch value beyond its parameter's range, or not finite, is an error naming the parameter (the run of the line
// does not take it); the range is that of the value as the line writes it (degrees).
TEST(ParSimul, ValuesOutsideTheirRangeAreRefused) {
  // The message's own text, so that its arguments show.
  std::unique_ptr<TTexts> saved = std::move(GlobalTexts);
  // The global texts were moved out above, so a fresh object must stand in before any message is
  // built; the last line of the test moves the saved ones back.
  GlobalTexts = std::make_unique<TTexts>();
  (void)GlobalTexts->ReadText("Err;ValueXXReadYYOutOfRangeZZ;{1} read as {2}: outside its range {3}\n");
  // 4294967297 is 2^32 + 1, which would wrap to a plausible 1 if it were cut to 32 bits before the
  // range check. The azimuth's -180 is accepted. "N/A" passes although its marker, -9999, lies
  // outside the tilt's range.
  const struct {
    tParIdent Par;
    const char* Text;
    bool Refused;
  } cases[] = {
      {piFixedTilt, "30", false},      {piFixedTilt, "nan", true},       {piFixedTilt, "1e308", true},
      {piFixedTilt, "-91", true},      {piFixedAzim, "-180", false},     {piFixedAzim, "inf", true},
      {piNSerie, "20", false},         {piNSerie, "-1", true},           {piNSerie, "2000000000", true},
      {piNParall, "1000000", false},   {piNParall, "4294967297", true},  {piShedPitch, "1e308", true},
      {piGridLimit, "1e308", true},    {piGridLimit, "5000", false},     {piFixedTilt, "N/A", false},
  };
  for (const auto& c : cases) {
    TParSimul p(c.Par);
    // Both fields start at 9 because a refusal must clear both, whatever the parameter's type: a
    // refused tilt also leaves ValueInt at 0.
    p.ValueInt = 9;
    p.ValueAngle = 9;
    const tErrorRec err = p.SetValueFromString(c.Text);
    // Refused as out of range, or as no number at all when the text is none.
    EXPECT_EQ(err.HasFatalError(), c.Refused) << c.Text << ": " << err.EMessage;
    if (!c.Refused) continue;
    EXPECT_NE(err.EMessage.find(p.TitreCol1), std::string::npos) << err.EMessage;
    EXPECT_EQ(p.ValueInt, 0) << c.Text;
    EXPECT_EQ(p.ValueAngle, 0) << c.Text;
  }
  TParSimul tilt(piFixedTilt);
  const tErrorRec err = tilt.SetValueFromString("1e308");
  EXPECT_EQ(err.ErrCode, efGEN_ValueOutOfRangeRead);
  EXPECT_EQ(err.EMessage, "Plane tilt read as 1e308: outside its range [-90, 180]");
  GlobalTexts = std::move(saved);
}

TEST(ParSimul, GenericValuesAndDates) {
  TParSimul angle(piTilt);
  // A generic value is taken in the stored unit: 0.5 stays 0.5 radian, whereas text is read in
  // degrees and scaled.
  angle.SetValue(MakeRealValue(0.5));
  EXPECT_EQ(angle.ValueAngle, 0.5);
  EXPECT_EQ(std::get<double>(angle.GetValue()), 0.5);
  TParSimul n(piNParall);
  n.SetValue(TValue(std::in_place_type<int32_t>, 7));
  EXPECT_EQ(std::get<int32_t>(n.GetValue()), 7);
  TParSimul date(piDateFinS);
  // A date has no generic value of its own and gives an integer 0. std::get would throw if another
  // alternative were held.
  EXPECT_EQ(std::get<int32_t>(date.GetValue()), 0);
  const TDate d{90, 12, 31, 23, 0, 0};
  date.SetDate(d);
  EXPECT_EQ(date.GetDate(), d);
  // Setting a date on a parameter of another type has no visible effect: it still reports
  // kZeroDate.
  angle.SetDate(d);
  EXPECT_EQ(angle.GetDate(), kZeroDate);
  date.ResetValue();
  EXPECT_EQ(date.ValueDate, kDefaultDate);
}

TEST(ParSimulList, HoldsEveryParameter) {
  TParSimulList list;
  // The 112 identifiers less piNone and piLast, for which the lookup gives null.
  EXPECT_EQ(list.GetEnumerator().size(), 110u);
  EXPECT_EQ(list.GetParSimul(piNone), nullptr);
  EXPECT_EQ(list.GetParSimul(piLast), nullptr);
  EXPECT_TRUE(list.Contains(piWinOffPeakCons));
  ASSERT_NE(list.ParSimulByOldIndex(41), nullptr);
  EXPECT_EQ(list.ParSimulByOldIndex(41)->ParIdent, piNSerie);
  EXPECT_EQ(list.ParSimulByOldIndex(999), nullptr);
}

TEST(ParSimulList, ColumnTitles) {
  TParSimulList list;
  TParSimul* p = list.ParSimulByTitlesCol("  PLANE ", "TILT");
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->ParIdent, piFixedTilt);
  // An empty first title finds nothing, even if the second one matches; an empty second title is
  // valid for parameters with a single title.
  EXPECT_EQ(list.ParSimulByTitlesCol("", "tilt"), nullptr);
  ASSERT_NE(list.ParSimulByTitlesCol("Tilt", ""), nullptr);
  EXPECT_EQ(list.ParSimulByTitlesCol("Tilt", "")->ParIdent, piTilt);
  // The two title lines are read in parallel and columns count from 1, with 0 for not found.
  // "Sheds" heads columns 2 and 3, so only the second title tells tilt from pitch.
  EXPECT_EQ(list.GetNoColByParident(piShedPitch, "Date;Sheds;Sheds;", "Begin;tilt;pitch;"), 3);
  EXPECT_EQ(list.GetNoColByParident(piShedTilt, "Date;Sheds;Sheds;", "Begin;tilt;pitch;"), 2);
  EXPECT_EQ(list.GetNoColByParident(piGCR, "Date;Sheds;Sheds;", "Begin;tilt;pitch;"), 0);
}

TEST(ParSimulList, UsedParameters) {
  TParSimulList list;
  TParNameList names;
  // The comment is listed even when its flag is not set, and setting the flag does not list it
  // twice.
  EXPECT_EQ(list.GetUsedInBatch(&names), "Comment;");
  ASSERT_EQ(names.size(), 1u);
  EXPECT_EQ(names[0].second, piComment);

  list.GetParSimul(piComment)->UsedInBatch = true;
  EXPECT_EQ(list.GetUsedInBatch(nullptr), "Comment;");

  // An empty entry ends the list, so Azimuth is not reached. The names passed in are replaced, not
  // added to.
  EXPECT_EQ(list.SetUsedInBatchList("Tilt;;Azimuth", &names), 0);
  EXPECT_TRUE(list.GetParSimul(piTilt)->UsedInBatch);
  EXPECT_FALSE(list.GetParSimul(piAzimuth)->UsedInBatch);
  ASSERT_EQ(names.size(), 1u);
  EXPECT_EQ(names[0].second, piTilt);

  // Selecting from a text adds to the flags already set: Tilt stays selected, and the unknown name
  // is skipped.
  list.SetUsedInBatchList("GCR;Nonsense;NSerie", nullptr);
  EXPECT_EQ(list.GetUsedInBatch(&names), "Tilt;GCR;NSerie;Comment;");
  EXPECT_EQ(names.size(), 4u);

  TParNameList only{{"Pitch", piPitch}};
  // Unlike the text form, this replaces the selection: Tilt, GCR and NSerie are dropped.
  list.SetUsedInBatchValues(&only);
  EXPECT_EQ(list.GetUsedInBatch(nullptr), "Pitch;Comment;");
  list.SetUsedInBatchValues(nullptr);  // nothing for no list
  EXPECT_TRUE(list.GetParSimul(piPitch)->UsedInBatch);
}

// A variant that gives every angle 30 degrees except the azimuth (0).
class TFakeVariant : public TObjPV, public TVariantContext {
 public:
  tErrorRec GetParSimul(TParSimul* p) const override {
    if (!p) return {};
    p->ResetValue();
    // Uses the same rounded factor as the text reader, so that 30 degrees show as "30.0".
    if (p->ParType == TParType::ptAngle) p->ValueAngle = p->ParIdent == piAzimuth ? 0.0 : 30 * kParAngleFactor;
    return {};
  }
};

TEST(ParSimulList, CsvTitleAndValueLines) {
  TParSimulList list;
  const TParNameList entries{{"Tilt", piTilt}, {"Bogus", piNone}, {"Azimuth", piAzimuth}};
  std::string second, units;
  // An entry without a parameter gets no column at all, in the titles and in the values alike,
  // which keeps the lines aligned. Each field, the last included, ends with the separator.
  EXPECT_EQ(list.ParamTitlesLine(entries, second, units, ';'), "Tilt;Azimuth;");
  EXPECT_EQ(second, ";;");
  EXPECT_EQ(units, "[deg];[deg];");

  TFakeVariant variant;
  EXPECT_EQ(list.ParamValuesLine(&variant, entries, ';'), "30.0;0.0;");
  TObjPV notAVariant;
  // An object without a variant context gives an empty line, as null does, instead of a line of
  // default values.
  EXPECT_EQ(list.ParamValuesLine(&notAVariant, entries, ';'), "");
  EXPECT_EQ(list.ParamValuesLine(nullptr, entries, ';'), "");
}

TEST(ParSimulList, DeveloperTexts) {
  TParSimulList list;
  EXPECT_EQ(list.DisplayStr(1, piNone), "Parameters for Simul = Comment;");
  // The first argument is a set of bits: 1 gives the batch list, and adding 256 appends the
  // properties of the named parameter.
  const std::string props = list.DisplayStr(1 | 256, piGCR);
  EXPECT_NE(props.find("*** ParSimul properties: "), std::string::npos);
  EXPECT_NE(props.find("Parident = GCR"), std::string::npos);
  EXPECT_NE(props.find("ParType = Real"), std::string::npos);
  EXPECT_EQ(list.GetParSimul(piGCR)->DisplayStr(1 | 4), "ParIdent=GCR, ParType=Real, ValueGlobStr=0.00");
}

}  // namespace
}  // namespace tarvik
