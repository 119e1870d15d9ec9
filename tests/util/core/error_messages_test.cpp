/*
 * Checks the texts that GetErrorMessage builds from an error code, options and strings. The
 * fixture takes the process-wide texts and runtime settings away before a test and puts them back
 * after it. One test loads a small table and compares whole sentences; others run without a table,
 * where a translated piece shows up as its key. The last test walks the numbers from 0 to ecLast
 * and holds them against the lists of codes without a message.
 */
#include "util/core/error_messages.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>

#include "util/core/error_rec.h"
#include "util/core/param_ident.h"
#include "util/core/runtime_env.h"
#include "util/core/texts.h"

namespace tarvik {
namespace {

// A small English table of its own, so the expected texts do not depend on the shipped language file.
constexpr std::string_view kTestTexts =
    "Err;FileXXNotFound;File {1} not found\n"
    "Err;InvalidFileNameXX;invalid file name {1}\n"
    "Err;FileNameNotDefined;file name not defined\n"
    "Err;Error;error\n"
    "Err;File;file\n"
    "Err;FileAccessDenied;access denied\n"
    "Err;PleaseCheckAlreadyOpen;please check whether it is open elsewhere\n"
    "Err;EfficProfileNotDef;Efficiency profile not defined.\n"
    "Err;InverterNotDef;Inverter not defined\n"
    "Err;ChooseInverterModel;Choose an inverter\n"
    "Err;TotalPowerShouldBe;Total power should be\n"
    "Err;KWOptimalOrMore;kW or more\n"
    "Err;Backtracking_XXTrackersWithGCRGreaterThanYYCanBeShaded;{1} trackers with GCR above {2} can be shaded\n"
    "Err;Backtracking_TrackerWithGCRGreaterThanYYCanBeShaded;One tracker with GCR above {1} can be shaded\n"
    "Err;SimulationDone;Simulation done\n"
    "Err;Version;version\n"
    "Err;Date;date\n"
    "Err;TSCorrOutOfRange;Time shift beyond {1} min ({2})\n"
    "Err;FileCreatedWithVersionXX;File created with version {1}\n"
    "Err;ItIsNoMoreReadableInVXX;It cannot be read by version {1}\n"
    "Err;DefineAutoProfile_Thresh;Define the threshold\n"
    "Err;I_E;i.e.\n"
    "Err;NoApplianceDefinedForAnyMonth;No appliance in any month\n"
    "Err;DefineApplianceOnePeriod;Define an appliance\n"
    "Err;DefineCheckXXInModParTab;Check {1} in the parameters\n"
    "Err;RshuntRserieD2MuTau;Rshunt and Rserie\n"
    "Err;METRedundantData;Redundant data{1}\n"
    "Err;ConflictingFields;: fields {1}\n"
    "Err;InvalidFile;invalid file\n"
    "Err;StillXXModulesToBeAttributed;{1} modules still to be assigned\n"
    "Err;StillOneModuleToBeAttributed;{1} module still to be assigned\n";

// Any ident but pi_TimeShiftMax gets the caller's own default back, so a recipe that asked for
// another parameter would not show 30.
double ThirtyMinuteShift(TParamIdent ident, double defaultValue) {
  return ident == pi_TimeShiftMax ? 30.0 : defaultValue;
}

// SetUp moves GlobalTexts out, which leaves it null: a test that compares translated sentences
// must call LoadTestTexts first. TearDown also runs after a failed assertion, so the saved state
// comes back then too.
class ErrorMessagesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fSavedTexts = std::move(GlobalTexts);
    fSavedEnv = RuntimeEnv();
    RuntimeEnv().Language = lgEnglish;
  }
  void TearDown() override {
    GlobalTexts = std::move(fSavedTexts);
    RuntimeEnv() = fSavedEnv;
    SetHiddenParamReader(nullptr);
  }
  // ASSERT_EQ needs a void function, and a failure leaves just this one: the test body that called
  // it goes on.
  static void LoadTestTexts() {
    GlobalTexts = std::make_unique<TTexts>();
    ASSERT_EQ(GlobalTexts->ReadText(kTestTexts), 0);
  }

 private:
  std::unique_ptr<TTexts> fSavedTexts;
  TRuntimeEnv fSavedEnv;
};

// The views point at string literals, which live as long as the program, so a row owns nothing.
struct TMessageCase {
  TErrorCode Code;
  tErrOptions Options;
  std::string_view Str1, Str2, Str3;
  std::string_view Expected;
};

TEST_F(ErrorMessagesTest, RecipesWithTranslatedTexts) {
  LoadTestTexts();
  // efGEN_FormatNoLongerSupp names the running version, so it is fixed here. The simulation rows
  // pass theirs as Str1; when that is empty, version and date both drop out.
  SetRuntimeVersion(TVersion(7, 4, 12));
  // For ewSHB_TrackersHighGCR, Str1 "1" selects the singular text, whose {1} is the limit 0.5; "3"
  // selects the plural text, where {1} is the count 3 and {2} the limit. The same Str2 thus fills
  // a different place in each. Table texts in lower case, such as "error", show where a recipe
  // raises the first letter.
  const TMessageCase cases[] = {
      {ebIOF_FileNotFound, {}, "a.csv", "", "", "File a.csv not found"},
      // capital first letter and " ! " with a name, the plain text and ". " without
      {efIOF_InvalidFileName, {}, "x?", "", "", "Invalid file name x? ! "},
      {efIOF_InvalidFileName, {}, "", "", "", "file name not defined. "},
      {efGEN_Error, {}, "x", "y", "", "Error: x\r\n  y"},
      {efGEN_Error, {}, "", "", "", "Error"},
      {efIOF_FileAccessDenied, {}, "a.txt", "", "",
       "File \"a.txt\": \r\nAccess denied.\r\nPlease check whether it is open elsewhere"},
      // a file error number 5 gives the access-denied message without file name; 0 gives nothing
      {efIOF_Generic_IOError, {}, "5", "", "", "Access denied.\r\nPlease check whether it is open elsewhere"},
      {efIOF_Generic_IOError, {}, "0", "", "", ""},
      // ". " is not added to a text that already ends with "."
      {ebCNV_ProfileNotDefined, {}, "", "", "", "Efficiency profile not defined."},
      {ebSAG_InverterNotDefined, {}, "12", "", "", "Inverter not defined. "},
      {ebSAG_InverterNotDefined, eoDialog, "12", "", "",
       "Choose an inverter ! \r\nTotal power should be 12 kW or more"},
      {ebSAG_InverterNotDefined, eoDialog, "", "", "", "Choose an inverter ! "},
      {ewSHB_TrackersHighGCR, {}, "1", "0.5", "", "One tracker with GCR above 0.5 can be shaded"},
      {ewSHB_TrackersHighGCR, {}, "3", "0.5", "", "3 trackers with GCR above 0.5 can be shaded"},
      {eiSIM_SimulDone_ValidResults, {}, "7.4.12", "16/12/26", "",
       "Simulation done\r\n(version 7.4.12, date 16/12/26)"},
      {eiSIM_SimulDone_ValidResults, {}, "", "16/12/26", "", "Simulation done"},
      {efGEN_FormatNoLongerSupp, {}, "6.2", "", "",
       "File created with version 6.2. \r\n\nIt cannot be read by version 7.4.12"},
      {efCNV_PThreshLow, {}, "5", "", "", "Define the threshold. \r\n(i.e. 5 W)"},
      {efUHH_NoApplianceDef, {}, "", "week", "", ""},
      {efUHH_NoApplianceDef, {}, "", "month", "", "No appliance in any month. "},
      {efUHH_NoApplianceDef, eoDialog, "", "week", "", "\r\nDefine an appliance ! "},
      // a translated text as argument; a key missing from the table gives its readable form
      {efPAN_Invalid_Rsh_Rs, eoAddComm, "", "", "", "Check Rshunt and Rserie in the parameters. "},
      {efPAN_Invalid_Rsh_Rs, {}, "", "", "", "Check Rshunt And Rserie in the parameters. "},
      {efMET_RedundantData, {}, "", "", "", "Redundant data"},
      {efMET_RedundantData, {}, "GHI", "", "", "Redundant data: fields GHI"},
      {efPRT_PDFInvalid, {}, "x.pdf", "", "", "PDF - Invalid file\r\nx.pdf"},
      {efMET_TSUdef_GT_Max, {}, "", "", "", "Time shift beyond 0 min (0)"},
      // one module in the singular
      {efMLC_ModulesNotAttributed, {}, "1", "", "", "1 module still to be assigned. "},
      {efMLC_ModulesNotAttributed, {}, "3", "", "", "3 modules still to be assigned. "},
  };
  for (const auto& c : cases)
    EXPECT_EQ(GetErrorMessage(c.Code, c.Options, c.Str1, c.Str2, c.Str3), c.Expected)
        << ErrorCodeName(c.Code, true) << " \"" << c.Str1 << "\"";
}

// Two codes share one text, and the limit fills both {1} and {2}. The reader's 30.0 is shown as
// 30, without decimals.
TEST_F(ErrorMessagesTest, TimeShiftLimitIsTheHiddenParameter) {
  LoadTestTexts();
  SetHiddenParamReader(&ThirtyMinuteShift);
  EXPECT_EQ(GetErrorMessage(efMET_TSUdef_GT_Max), "Time shift beyond 30 min (30)");
  EXPECT_EQ(GetErrorMessage(efIMP_TZOLimit), "Time shift beyond 30 min (30)");
  // Without a reader the limit is 0 at the very next call, so a recipe must read it each time and
  // not remember it.
  SetHiddenParamReader(nullptr);
  EXPECT_EQ(GetErrorMessage(efIMP_TZOLimit), "Time shift beyond 0 min (0)");
}

// The XX and YY of a key stay as they are: ArrayOperVXXGTBatteryChargeVYY shows neither the 1 nor
// the 2 passed with it. The rest is the fixed part of a recipe, blanks and line ends included.
TEST_F(ErrorMessagesTest, KeysAndFixedTextsAreUsedExactly) {
  GlobalTexts.reset();  // every translated piece is then its key, untouched
  // Strings need not appear in the order they are passed: for efTAG_TagWithWrongType, Str2 is the
  // type found and Str3 the type expected, which the text names first. An empty Str2 removes the
  // whole position line of egGEN_SystemException.
  const TMessageCase cases[] = {
      {efIAM_InvalidClipbContents, {}, "", "", "", "\tClipboardContents_notValidTable"},
      {ewSAB_VmppSlightOverVBatt, {}, "1", "2", "",
       "(ArrayOperVXXGTBatteryChargeVYY\r\nMeansNotOptimalUseOfPVModules"},
      {efSHT_TrackingIn3D_NotInOrient, {}, "", "", "", "DefinedTrackingIn3DandFixedInOrient "},
      {egGEN_SystemException, {}, "boom", "12", "", "System Exception: \r\nboom\r\nat position 12"},
      {egGEN_SystemException, {}, "boom", "", "", "System Exception: \r\nboom"},
      {efIOF_LineTooLong, {}, "Tag", "", "", "Tagname Tag:  Line tool long"},
      {efIOF_LineTooLong, {}, "", "", "", "Line tool long"},
      {ewIOF_NoTagIdentified, {}, "abc", "TObj", "",
       "Line read \"abc\"\r\nNo correct TAG found for this object \"TObj\"\r\nThis may be an unexpected end of file"},
      {efTAG_TagWithWrongType, {}, "Pnom", "Integer", "Real", "Expected Type Real for Tag Pnom but found Type Integer"},
      {ebUSN_UserNeedsNotDefined, {}, "u", "", "", "UsersNeedsNotDefined\r\nebUSN_UserNeedsNotDefined"},
      {efIMP_MissingMonth, {}, "", "", "", "ColumnXXMissing"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(GetErrorMessage(c.Code, c.Options, c.Str1, c.Str2, c.Str3), c.Expected)
        << ErrorCodeName(c.Code, true);
}

// The codes that have no message: callers set the text themselves.
constexpr int kCodesWithoutRecipe[] = {
    0,    1,    2,    3,    4,    6,    7,    8,    12,   70,   71,   72,   75,   76,   81,   82,
    97,   108,  174,  177,  186,  238,  239,  246,  248,  282,  579,  580,  612,  735,  736,  737,
    738,  740,  743,  744,  1013, 1014, 1028, 1049, 1193, 1233, 1237, 1262, 1263, 1293,
};
// Numbers kept free so that the codes after them keep their numbers.
constexpr int kReservedCodes[] = {5, 1134};
// Both ends belong to the range. A number in it counts as free while its name starts with
// ecReserved_; once a code takes it under another name, the test below demands a recipe.
constexpr int kFirstReservedOfTail = 1264, kLastReservedOfTail = 1292;

TEST_F(ErrorMessagesTest, EveryCodeHasANameAndEveryRecipeAMessage) {
  GlobalTexts.reset();
  std::set<int> empty(std::begin(kCodesWithoutRecipe), std::end(kCodesWithoutRecipe));
  empty.insert(std::begin(kReservedCodes), std::end(kReservedCodes));
  // The slots of the tail that no code has taken yet.
  for (int c = kFirstReservedOfTail; c <= kLastReservedOfTail; ++c)
    if (ErrorCodeName(static_cast<TErrorCode>(c), true).starts_with("ecReserved_")) empty.insert(c);

  // insert().second is false for a name already seen, so two codes with the same name fail here.
  std::set<std::string> names;
  for (int n = 0; n <= ecLast; ++n) {
    const auto code = static_cast<TErrorCode>(n);
    SCOPED_TRACE(n);
    // These two have an empty name, which would fail the length check: a two-letter prefix and at
    // least one more character.
    if (code != ecNone && code != ecLast) {
      std::string name = ErrorCodeName(code, true);
      EXPECT_GE(name.size(), 3u);
      EXPECT_TRUE(names.insert(name).second) << name;
    }
    EXPECT_TRUE(ErrorMessageRecipeIsValid(code)) << ErrorCodeName(code, true);
    // Works both ways: a new code without a recipe fails, and so does a listed code that has
    // gained one. Lists and recipes must change together.
    EXPECT_EQ(HasErrorMessageRecipe(code), !empty.contains(n)) << ErrorCodeName(code, true);
    // Texts that select a non-empty branch wherever a row tests them ("2" is a file error with a text,
    // "day" a period of the household appliances).
    std::string message = GetErrorMessage(code, {}, "2", "day", "x", "y");
    if (empty.contains(n))
      EXPECT_EQ(message, "");
    else
      EXPECT_FALSE(message.empty()) << ErrorCodeName(code, true);
  }
}

}  // namespace
}  // namespace tarvik
