/*
 * Exercises the table of hidden parameters: single values with their defaults, the text format
 * that fills it, and the program-wide table that util code reads through an installed reader. The
 * first two tests use tables of their own. The last one changes the shared table and the reader,
 * and puts both back at its end.
 */
#include "base/params.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "util/runtime_env.h"

namespace tarvik {
namespace {

TEST(Params, ValuesComeFromTheTableOrTheCallersDefault) {
  TParams p;
  EXPECT_EQ(p.GetVal(pi_TimeShiftMax, 0), 0);
  EXPECT_EQ(p.GetVal(pi_TimeShiftMax, 30), 30);  // each call site brings its own default
  EXPECT_EQ(p.GetIntegerVal(pi_TimeShiftMax, 40), 40);
  p.SetVal(pi_TimeShiftMax, 12);  // not in the table: nothing
  EXPECT_FALSE(p.Holds(pi_TimeShiftMax));
  // Add creates the entry, and its value also becomes the default that IsDefault compares with.
  p.Add(pi_TimeShiftMax, 35.6);
  EXPECT_EQ(p.GetVal(pi_TimeShiftMax, 0), 35.6);
  // The integer form rounds to the nearest: 35.6 gives 36, not 35.
  EXPECT_EQ(p.GetIntegerVal(pi_TimeShiftMax, 0), 36);
  EXPECT_TRUE(p.Find(pi_TimeShiftMax)->IsDefault());
  // The comparison with the default has a tolerance: a difference of 5e-8 still counts as the
  // default, while 36, which is 0.4 away, does not.
  p.SetVal(pi_TimeShiftMax, 35.6 + 5e-8);
  EXPECT_TRUE(p.Find(pi_TimeShiftMax)->IsDefault());
  p.SetVal(pi_TimeShiftMax, 36);
  EXPECT_FALSE(p.Find(pi_TimeShiftMax)->IsDefault());
  EXPECT_EQ(p.Find(pi_TimeShiftMax)->Id(), 4);
}

TEST(Params, TheFileIsReadUpToEnd) {
  // The cases show what a line may look like: the name with or without its pi_ prefix, in any
  // case, or the number 4, with spaces around the fields and further fields after the value. When
  // held is false, value is only a filler and is not compared.
  struct Case {
    const char* text;
    bool held;
    double value;
    bool error;
  } cases[] = {
      {"pi_TimeShiftMax;45\nEND\n", true, 45, false},
      {"# hidden parameters\r\n\r\nTimeShiftMax ; 45.5 ; minutes;0;120\r\nEND\r\n", true, 45.5, false},
      {"4;-7\n", true, -7, false},                                      // by number; no END needed
      {"END\npi_TimeShiftMax;45\n", false, 0, false},                   // after END nothing is read
      {"pi_Unknown;3\nnonsense\npi_timeshiftmax;8\n", true, 8, false},  // unknown lines are skipped
      {"pi_TimeShiftMax;4x5\n", false, 0, true},                        // not a number: an error, no value
      {"pi_TimeShiftMax;\n", false, 0, true},
  };
  for (const auto& c : cases) {
    TParams p;
    tErrorRec rec = p.ReadText(c.text, "Param.dat");
    EXPECT_EQ(rec.ErrCode != ecNone, c.error) << c.text;
    EXPECT_EQ(p.Holds(pi_TimeShiftMax), c.held) << c.text;
    if (c.held) {
      // The default of -1 is none of the expected values, so it could not pass for one that was
      // read.
      EXPECT_EQ(p.GetVal(pi_TimeShiftMax, -1), c.value) << c.text;
    }
  }
  TParams p;
  tErrorRec rec = p.ReadText("pi_TimeShiftMax;1\npi_TimeShiftMax;bad\n", "Param.dat");
  EXPECT_EQ(rec.ErrCode, efIOF_ErrorReadingFile);
  // IValue gives the number of the faulty line, counted from 1.
  EXPECT_EQ(rec.IValue, 2);
  EXPECT_EQ(p.GetVal(pi_TimeShiftMax, 0), 1);  // what was read before stays
}

TEST(Params, FilesAndTheProgramTable) {
  TParams p;
  const std::string missing = (std::filesystem::temp_directory_path() / "tarvik_no_such_dir" / "Param.dat").string();
  EXPECT_EQ(p.ReadFile(missing).ErrCode, ebIOF_FileNotFound);

  // The process number keeps test programs running at the same time from sharing a file.
  const std::string file =
      (std::filesystem::temp_directory_path() / ("tarvik_params_" + std::to_string(::getpid()) + ".dat")).string();
  // The temporary stream is destroyed at the end of this statement, so the file is flushed and
  // closed before it is read.
  std::ofstream(file) << "pi_TimeShiftMax;25\nEND\n";
  EXPECT_EQ(GlobalParams().ReadFile(file).ErrCode, ecNone);
  std::filesystem::remove(file);
  // The table already holds 25 here, yet the caller's default of 3 comes back.
  EXPECT_EQ(GetHiddenParamVal(pi_TimeShiftMax, 3), 3);  // util code sees the table only once it is installed
  InstallGlobalParams();
  EXPECT_EQ(GetHiddenParamVal(pi_TimeShiftMax, 3), 25);
  // The reader and the table belong to the whole program; both are reset so that later tests find
  // neither the link nor the value 25.
  SetHiddenParamReader(nullptr);
  GlobalParams().Clear();
}

}  // namespace
}  // namespace tarvik
