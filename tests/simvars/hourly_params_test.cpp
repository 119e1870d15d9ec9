/*
 * Drives THourlyParams from a user's text of dated lines to the hourly values it keeps for a
 * 365-day year. Most tests build the text with MakeFile, pass it through ReadText, which stands in
 * for ReadFromFile, and check the stored result with Hour. Others read files from the test data
 * folder, write and reread the tagged form, or look up the owning variant. Expected loads are
 * written as kWh times 3.6, since energies are held in MJ. The tariff test installs a currency
 * table that is shared by the whole process, and must remove it again.
 */
#include "simvars/hourly_params.h"

#include <gtest/gtest.h>

#include <string>

#include "base/objects/obj_pv.h"
#include "simvars/var_context.h"
#include "simvars/var_simul.h"
#include "util/core/global_vars.h"
#include "util/files/dos_str.h"

namespace tarvik {
namespace {

// Hour number in 1990 of a date (1 January 00:00 is hour 1).
int HourOf(int month, int day, int hour) {
  // Days before each month of a common year; entry 0 is a filler because months count from 1. 1
  // March 12:00 gives (59 + 1 - 1) * 24 + 12 + 1 = hour 1429.
  static const int kCum[] = {0, 0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
  return (kCum[month] + day - 1) * 24 + hour + 1;
}

// A user file: two header lines, then one line per hour of 1 and 2 January 1990 holding `value`, with `extra`
// lines inserted after the line of the same hour.
std::string MakeFile(const std::string& title, const std::string& unit, const std::string& value,
                     const std::vector<std::pair<int, std::string>>& extra = {}) {
  // The reader skips the line starting with #. `title` and `unit` must have their fields in the
  // same order, as the unit is taken from the column of the title found.
  std::string s = "# test file\n" + title + "\n" + unit + "\n";
  for (int d = 1; d <= 2; ++d)
    for (int h = 0; h < 24; ++h) {
      char buf[64];
      std::snprintf(buf, sizeof buf, "%02d/01/1990 %02d:00;", d, h);
      // `value` may hold several fields: "1;2" fills two columns after the date.
      s += buf + value + "\n";
      // The key is the hour number counted from 1 over both days, so 6 adds a line after 01/01
      // 05:00, and a key above 48 would add nothing.
      for (const auto& [hour, line] : extra)
        if (hour == (d - 1) * 24 + h + 1) s += line + "\n";
    }
  return s;
}

// Loads the text as if it were the file's content. The separator found by SetText has to be handed
// to fCSVCar before the lines are parsed, because parsing splits the columns with it.
tErrorRec ReadText(THourlyParams& p, const std::string& text) {
  p.ShowFile = std::make_unique<THourlyFileLines>();
  tErrorRec err = p.ShowFile->SetText(text);
  if (err.NotEmpty()) return err;
  p.fCSVCar = p.ShowFile->Separ;
  return p.GetParSimulFromLines();
}

// Reads hour `h`, counted from 1, in the unit of storage: uiNone asks for no conversion, so a load
// of 1 kWh reads 3.6.
double Hour(const THourlyParams& p, int h) { return p.ParSimulH->ValueN(h, vaHour, uiNone, 1); }

// The variable given to the constructor decides which column titles are looked for. The 8760
// values (365 x 24) exist before anything is read, and VerifParams is satisfied by a file name
// alone, without loading the file.
TEST(HourlyParams, CreateByParameter) {
  THourlyParams load(nullptr, viELoadIN);
  EXPECT_EQ(load.ColTitle, "Load");
  EXPECT_EQ(load.ColTitle2, "E_Load");
  EXPECT_EQ(load.ColTitle3, "E_User");
  EXPECT_EQ(load.StoreMode, 2);
  EXPECT_EQ(load.DataState, 0);
  EXPECT_EQ(load.VarIdentH, viELoadIN);
  ASSERT_NE(load.ParSimulH, nullptr);
  EXPECT_EQ(load.ParSimulH->NValHor, 8760);
  EXPECT_EQ(THourlyParams(nullptr, viTariff).ColTitle, "Price per kWh");
  EXPECT_EQ(THourlyParams(nullptr, viGrdUnav).ColTitle, "GrdUnav");
  EXPECT_EQ(load.VerifParams(0).ErrCode, efHPA_PleaseDefineFile);
  load.FileName = "load.csv";
  EXPECT_TRUE(load.VerifParams(0).IsEmpty());
}

TEST(HourlyParams, MultipliersAndModes) {
  THourlyParams load(nullptr, viELoadIN);
  struct Case {
    tVarAcc Acc;
    tUnitIdent Unit;
    double Mult;
    tVarMode Mode;
  };
  // One watt during an hour is 3600 J, or 0.0036 MJ, hence the hourly factors. Power units are
  // averaged over the lines of an hour while energy units are summed. A length cannot be a load:
  // its -1 is a marker, not a factor.
  const Case cases[] = {
      {vaHour, uiW, 0.0036, vmAver},    {vaHour, uikW, 3.6, vmAver},        {vaHour, uiMW, 3600, vmAver},
      {vaHour, uiWh, 0.0036, vmAccum},  {vaHour, uikWh, 3.6, vmAccum},      {vaHour, uiMWh, 3600, vmAccum},
      {vaDay, uikWh, 0.00015, vmAccum}, {vaDay, uikWh_d, 0.00015, vmAccum}, {vaDay, uikW, 3.6, vmAccum},
      {vaHour, uim, -1, vmAccum},
  };
  for (const Case& c : cases) {
    load.VarAccFile = c.Acc;
    load.ParUnits = c.Unit;
    EXPECT_NEAR(load.GetMultiplicator({}), c.Mult, 1e-12) << c.Unit;
    EXPECT_EQ(load.GetAccMode(), c.Mode) << c.Unit;
  }
  // An unavailability is a plain fraction, so its factor is 1 and its lines are averaged, without
  // a unit having been set.
  THourlyParams unav(nullptr, viGrdUnav);
  EXPECT_EQ(unav.GetMultiplicator({}), 1);
  EXPECT_EQ(unav.GetAccMode(), vmAver);
}

TEST(HourlyParams, LoadInKilowattsIsAveragedWithinTheHour) {
  THourlyParams load(nullptr, viELoadIN);
  // Hour 6 gets a second line (average of 2 and 4 kW); hours 10 and 11 get lines that hold no number.
  const std::string text = MakeFile("Date;Temp;Load", ";[C];[kW]", "1;2",
                                    {{6, "01/01/1990 05:30;1;4"}, {10, "01/01/1990 09:30;1;N/A"},
                                     {11, "01/01/1990 10:30;1;abc"}});
  // The load is the third column here, after a temperature, so it must be found by its title and
  // not by its position.
  const tErrorRec err = ReadText(load, text);
  EXPECT_FALSE(err.HasFatalError()) << err.DisplayStr(0);
  EXPECT_EQ(load.ParUnits, uikW);
  EXPECT_EQ(load.DataState, 1);
  EXPECT_NEAR(Hour(load, 1), 2 * 1000 * 0.0036, 1e-5);
  EXPECT_NEAR(Hour(load, 6), 3 * 1000 * 0.0036, 1e-5);
  // A missing or unreadable value is no number: it neither adds -9999 nor counts in the average.
  EXPECT_NEAR(Hour(load, 10), 2 * 1000 * 0.0036, 1e-5);
  EXPECT_NEAR(Hour(load, 11), 2 * 1000 * 0.0036, 1e-5);
  // Hour 49 is the first one after the two days of the file; hours without a line read as zero.
  EXPECT_NEAR(Hour(load, 49), 0, 1e-9);
  EXPECT_NEAR(load.MaxValue(), 3000, 1e-2);      // W
  EXPECT_NEAR(load.YearlySum(), 47 * 2 + 3, 1e-3);  // kWh
  // The mean is taken over the whole year and not over the 48 hours given: 97 kWh / 8760 h is
  // about 11.07 W.
  EXPECT_NEAR(load.YearlyAver(), (47 * 2 + 3) * 1000.0 / 8760, 1e-3);
}

TEST(HourlyParams, LoadFileOfALeapYear) {
  THourlyParams load(nullptr, viELoadIN);
  load.PathName = TARVIK_TEST_DATA_DIR;
  load.FileName = "batch_load_2020.csv";
  const tErrorRec err = load.ReadFromFile();
  EXPECT_FALSE(err.HasFatalError()) << err.DisplayStr(0);
  EXPECT_EQ(load.fCSVCar, ';');
  EXPECT_EQ(load.ParUnits, uikWh);
  // 28 February at 1.5 kWh (comma decimal), 29 February dropped, 1 March at 2 kWh, with a second line summed
  // into 1 March 12:00.
  EXPECT_NEAR(Hour(load, HourOf(2, 28, 0)), 1.5 * 3.6, 1e-5);
  EXPECT_NEAR(Hour(load, HourOf(3, 1, 0)), 2.0 * 3.6, 1e-5);
  // Energies in kWh are summed within the hour, so the lines of 2 and 1 kWh give 3 kWh; a power
  // would have been averaged.
  EXPECT_NEAR(Hour(load, HourOf(3, 1, 12)), 3.0 * 3.6, 1e-5);
  EXPECT_NEAR(load.YearlySum(), 24 * 1.5 + 24 * 2.0 + 1.0, 1e-3);
  // Dates of any year give the value of the same hour of 1990.
  EXPECT_NEAR(load.ValueHour(TDate{23, 3, 1, 12, 0, 0}), 3.0 * 3.6, 1e-5);
  EXPECT_NEAR(load.ValueN(TDate{5, 2, 28, 7, 0, 0}, vaHour, uiNone), 1.5 * 3.6, 1e-5);
  // The day's total is 24 x 2 kWh plus the extra 1 kWh, or 49 kWh, even when the date asked for
  // belongs to another year.
  EXPECT_NEAR(load.ValueN(TDate{5, 3, 1, 0, 0, 0}, vaDay, uiNone), 49 * 3.6, 1e-3);
}

TEST(HourlyParams, GridUnavailabilityIsAFactorAveraged) {
  THourlyParams unav(nullptr, viGrdUnav);
  const std::string text = MakeFile("Date;GrdUnav", ";[whatever]", "0", {{3, "01/01/1990 02:30;1"}});
  const tErrorRec err = ReadText(unav, text);
  EXPECT_FALSE(err.HasFatalError()) << err.DisplayStr(0);
  EXPECT_EQ(unav.ParUnits, uiFactor);
  EXPECT_NEAR(Hour(unav, 3), 0.5, 1e-6);
  EXPECT_NEAR(Hour(unav, 4), 0, 1e-6);
}

// A fixed table in which EUR is the current currency. A code it does not know gets number 0, which
// the reader reports as an invalid currency.
class TTestCurrencies : public TCurrencyRates {
 public:
  int IdCurrencyNb(std::string_view aCode) const override {
    if (aCode == "EUR") return 1;
    if (aCode == "CHF") return 2;
    return 0;
  }
  double Rate(int aNb) const override { return aNb == 2 ? 0.5 : 1.0; }
  int CurrentCurrencyNb() const override { return 1; }
};

TEST(HourlyParams, TariffInAnotherCurrency) {
  TTestCurrencies currencies;
  // The reader keeps a pointer to this local object, so it must be reset to null before the test
  // returns. The checks in between are EXPECT and not ASSERT, so a failing one cannot skip the
  // reset.
  SetHourlyParamsCurrencies(&currencies);
  THourlyParams tariff(nullptr, viTariff);
  tErrorRec err = ReadText(tariff, MakeFile("Date;Price per kWh", ";CHF", "0.2"));
  EXPECT_FALSE(err.HasFatalError()) << err.DisplayStr(0);
  EXPECT_EQ(tariff.ParUnits, uiCurrency);
  // The price is multiplied by the rate of the current currency and divided by that of the file:
  // 0.2 x 1.0 / 0.5 = 0.4.
  EXPECT_NEAR(Hour(tariff, 1), 0.2 * 1.0 / 0.5, 1e-6);

  THourlyParams unknown(nullptr, viTariff);
  EXPECT_EQ(ReadText(unknown, MakeFile("Date;Price per kWh", ";XYZ", "0.2")).ErrCode, efHPA_InvalidCurrency);
  EXPECT_EQ(ReadText(unknown, MakeFile("Date;Price per kWh", ";", "0.2")).ErrCode, efHPA_UndefinedCurrency);
  SetHourlyParamsCurrencies(nullptr);
}

TEST(HourlyParams, BadFilesAndTheirCodes) {
  struct Case {
    const char* Name;
    std::string Text;
    TErrorCode Code;
  };
  // Each text has one fault. "Date" is what marks the title line, so "Time;Load" has no title line
  // at all, whereas "Date;Power" has one that lacks a load column.
  const Case cases[] = {
      {"no title line", MakeFile("Time;Load", ";[kW]", "1"), efHPA_TitlesLineNotFound},
      {"no value column", MakeFile("Date;Power", ";[kW]", "1"), efHPA_ColTitleNotFound},
      {"no unit", MakeFile("Date;Load", ";", "1"), efHPA_UndefinedUnits},
      {"a number as unit", MakeFile("Date;Load", ";[12.5]", "1"), efHPA_UndefinedUnits},
      {"unknown unit", MakeFile("Date;Load", ";[furlongs]", "1"), efHPA_InvalidUnits},
      {"unit of another kind", MakeFile("Date;Load", ";[m]", "1"), efHPA_NotSuitedUnits},
      {"too few lines", "Date;Load\n;[kW]\n01/01/1990 00:00;1\n01/01/1990 01:00;1\n", efHPA_InsufficientData},
      {"only comments", "# a\n#b\n\n", efIOF_NoDataExceptComm},
      {"empty", "", efIOF_EmptyFile},
  };
  for (const Case& c : cases) {
    // A new object for each case, so that a DataState of 0 shows that this failed read did not
    // mark the data as loaded.
    THourlyParams load(nullptr, viELoadIN);
    EXPECT_EQ(ReadText(load, c.Text).ErrCode, c.Code) << c.Name;
    EXPECT_EQ(load.DataState, 0) << c.Name;
  }
}

TEST(HourlyParams, FileChecks) {
  THourlyParams load(nullptr, viELoadIN);
  load.PathName = TARVIK_TEST_DATA_DIR;
  // The asterisk makes the name itself invalid, which is reported with a different code from a
  // well-formed name that has no file.
  load.FileName = "bad*name.csv";
  EXPECT_EQ(load.ReadFromFile().ErrCode, efIOF_InvalidFileName);
  load.FileName = "batch_no_such_file.csv";
  EXPECT_EQ(load.ReadFromFile().ErrCode, ebIOF_FileNotFound);
  EXPECT_EQ(load.FullFileName(), std::string(TARVIK_TEST_DATA_DIR) + "/batch_no_such_file.csv");
  // An unknown StoreMode leads to no folder, so the full name is empty even though PathName and
  // FileName are both set.
  load.StoreMode = 7;
  EXPECT_EQ(load.FullFileName(), "");
}

TEST(HourlyParams, TitleFoundBelowOtherLines) {
  THourlyParams load(nullptr, viELoadIN);
  std::string text = "Site;x\nSource;y\nYear;1990\nDate;Load\n;[Wh]\n";
  // Each line holds its own index, so hour n must read n - 1 Wh; a shift by one line would show.
  // The times are written without a leading zero.
  for (int h = 0; h < 30; ++h)
    text += "0" + std::to_string(1 + h / 24) + "/01/1990 " + std::to_string(h % 24) + ":00;" + std::to_string(h) + "\n";
  const tErrorRec err = ReadText(load, text);
  EXPECT_FALSE(err.HasFatalError()) << err.DisplayStr(0);
  EXPECT_NEAR(Hour(load, 3), 2 * 0.0036, 1e-7);
}

TEST(HourlyParams, Copy) {
  THourlyParams load(nullptr, viELoadIN);
  // The read must succeed first, otherwise the copy would be compared with a source that holds no
  // data.
  ASSERT_FALSE(ReadText(load, MakeFile("Date;Load", ";[kWh]", "2")).HasFatalError());
  load.FileName = "x.csv";
  THourlyParams copy(nullptr, viELoadIN);
  copy.CopyInst(&load);
  EXPECT_EQ(copy.FileName, "x.csv");
  EXPECT_EQ(copy.ParUnits, uikWh);
  EXPECT_NEAR(Hour(copy, 5), 2 * 3.6, 1e-5);
}

TEST(HourlyParams, TaggedFormRoundTrip) {
  THourlyParams load(nullptr, viELoadIN);
  ASSERT_FALSE(ReadText(load, MakeFile("Date;Load", ";[kW]", "1.5")).HasFatalError());
  load.PathName = "/data/loads";
  load.FileName = "chalet.csv";
  load.NSPIndent = 2;  // as inside its owner's file (the values block is then in its text form)
  auto out = TDOSStr::FromString({}, dosCreate);
  EXPECT_GT(load.Write(*out), 0);
  // Writing moves DataState from 1, values read from a file, to 2, which is also the state found
  // after reading the tagged form back.
  EXPECT_EQ(load.DataState, 2);
  const std::string text = out->Text();
  EXPECT_NE(text.find("ParIdentH=ELoadIN"), std::string::npos) << text.substr(0, 400);
  EXPECT_NE(text.find("ParUnits=kW"), std::string::npos);
  EXPECT_NE(text.find("End of THourlyParams"), std::string::npos);

  // Starts as another variable on purpose: reading has to replace the identity given at
  // construction. Its indent must match the one used for writing.
  THourlyParams back(nullptr, viGrdUnav);
  back.NSPIndent = 2;
  auto in = TDOSStr::FromString(text, dosRead);
  const tErrorRec err = back.Read(*in);
  EXPECT_TRUE(err.IsEmpty()) << err.DisplayStr(0);
  EXPECT_EQ(back.ParIdentH, viELoadIN);
  EXPECT_EQ(back.ParUnits, uikW);
  EXPECT_EQ(back.FileName, "chalet.csv");
  EXPECT_EQ(back.PathName, "/data/loads");
  EXPECT_EQ(back.DataState, 2);
  EXPECT_NEAR(Hour(back, 7), 1.5 * 3.6, 1e-3);
  EXPECT_NEAR(Hour(back, 49), 0, 1e-6);
}

class TTestVariant : public TObjPV, public TVariantContext {};
// User needs are recognised by IsUserNeeds, as the object type passed on is only pvNone.
class TTestUserNeeds : public TObjPV, public TVarOwnerContext {
 public:
  explicit TTestUserNeeds(TObjPV* parent) : TObjPV(pvNone, parent) {}
  bool IsUserNeeds() const override { return true; }
};

// The variant is reached in two steps, from the parameters to the user needs and from there to
// their parent. Without such a parent, or without any owner, the answer is null.
TEST(HourlyParams, VariantAboveTheUserNeeds) {
  TTestVariant variant;
  TTestUserNeeds needs(&variant);
  EXPECT_EQ(THourlyParams(&needs, viELoadIN).VCalcul(), static_cast<const TVariantContext*>(&variant));
  TTestUserNeeds orphan(nullptr);
  EXPECT_EQ(THourlyParams(&orphan, viELoadIN).VCalcul(), nullptr);
  EXPECT_EQ(THourlyParams(&variant, viGrdUnav).VCalcul(), nullptr);  // owned by the system, not by user needs
  EXPECT_EQ(THourlyParams(nullptr, viELoadIN).VCalcul(), nullptr);
}

}  // namespace
}  // namespace tarvik
