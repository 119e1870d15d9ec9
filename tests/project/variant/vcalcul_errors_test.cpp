// The errors of a run: the summaries of frequent problems, where they go in the list, and the list's layout.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "project/batch/batch_simul.h"
#include "project/project/project.h"
#include "project/project_fakes.h"
#include "project/system/system.h"
#include "project/variant/vcalcul.h"
#include "util/core/texts.h"
#include "util/core/global_vars.h"
#include "util/core/runtime_env.h"
#include "util/files/clipboard_str.h"
#include "util/text/units.h"

namespace tarvik {
namespace {

// A variant whose list holds one initialisation record, then n hourly records of a code (one a day).
std::unique_ptr<TVCalcul> WithHourlyErrors(tSystemType aSystem, TErrorCode aCode, int n, const std::string& aMessage) {
  auto v = std::make_unique<TVCalcul>(std::make_shared<TProjet>(false));
  v->Systeme->SystemType = aSystem;
  v->ErrorList.Add(ewGEN_Warn, {}, "initialisation");
  for (int i = 0; i < n; ++i) {
    tErrorRec r;
    r.SetError(aCode);
    r.EMessage = aMessage;
    r.DateVal = TDate{90, 1, static_cast<uint8_t>(1 + i % 28), 12, 0, 0};
    v->ErrorList.Add(r);
  }
  return v;
}

TEST(SimulationErrors, FrequentProblemsGetOneSummaryAfterTheInitialisation) {
  struct Case {
    const char* name;
    tSystemType system;
    TErrorCode code;
    int n;
    TErrorCode summary;  // ecNone: no summary
    bool advice;
  } const cases[] = {
      {"6 high beams", stGrid, ewSIM_NormalBeamHigh, 6, ewSIM_NormalBeamHighWrn, true},
      {"5 high beams", stGrid, ewSIM_NormalBeamHigh, 5, ecNone, false},
      {"5 overpowers", stGrid, ewSIM_POver_VMaxCut, 5, ewSIM_POver_VMaxCutWrn, true},
      {"201 full tanks", stPumping, ewSIM_TankFull, 201, ewSIM_TankFullWrn, true},
      {"150 full tanks", stPumping, ewSIM_TankFull, 150, ewSIM_TankFullWrn, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto v = WithHourlyErrors(c.system, c.code, c.n, "tank full, 2.5 m3 spilled");
    v->AccumSimulErrors();
    ASSERT_TRUE(v->NSimErrorList);
    EXPECT_EQ(v->NSimErrorList->NOccurences(c.code), c.n);
    const int expectedCount = 1 + c.n + (c.summary != ecNone ? 1 : 0);
    ASSERT_EQ(v->ErrorList.Count(), expectedCount);
    EXPECT_EQ(v->ErrorList[0].EMessage, "initialisation");
    if (c.summary == ecNone) {
      EXPECT_EQ(v->ErrorList[1].ErrCode, c.code);
      continue;
    }
    const tErrorRec& s = v->ErrorList[1];
    EXPECT_EQ(s.ErrCode, c.summary);
    EXPECT_EQ(s.IValue, 1);
    EXPECT_EQ(!s.EAdvice.empty(), c.advice);
    EXPECT_EQ(v->ErrorList[2].ErrCode, c.code);
  }
  // The tank volumes of the messages are added: 201 x 2.5 m3.
  auto tank = WithHourlyErrors(stPumping, ewSIM_TankFull, 201, "tank full, 2.5 m3 spilled");
  tank->AccumSimulErrors();
  EXPECT_DOUBLE_EQ(tank->NSimErrorList->Value(ewSIM_TankFull, 1), 502.5);
  // The summary tells the volume in the unit's own name.
  std::unique_ptr<TTexts> saved = std::move(GlobalTexts);
  GlobalTexts = std::make_unique<TTexts>();
  GlobalTexts->ReadText("//test\nErr;XXOccurTankFullYYUnused;{1} full tanks, {2} unused;;;;;;;;;\n");
  tank = WithHourlyErrors(stPumping, ewSIM_TankFull, 201, "tank full, 2.5 m3 spilled");
  tank->AccumSimulErrors();
  const std::string message = tank->ErrorList[1].EMessage;
  GlobalTexts = std::move(saved);
  EXPECT_EQ(message, "201 full tanks, 503 " + TUnits::UName(uim3) + " unused");
}

TEST(SimulationErrors, ASingleRecordIsNotCounted) {
  auto v = std::make_unique<TVCalcul>(std::make_shared<TProjet>(false));
  tErrorRec r;
  r.SetError(ewSIM_NormalBeamHigh);
  r.DateVal = TDate{90, 5, 3, 14, 0, 0};
  v->ErrorList.Add(r);
  v->AccumSimulErrors();
  EXPECT_EQ(v->NSimErrorList->NOccurences(ewSIM_NormalBeamHigh), 0);
  EXPECT_EQ(v->ErrorList.Count(), 1);
}

TEST(SimulationErrors, LayoutInThreeSections) {
  auto v = WithHourlyErrors(stGrid, ewSIM_NormalBeamHigh, 6, "beam");
  v->AccumSimulErrors();
  std::vector<std::string> lines;
  std::vector<TVCalcul::TErrorLineStyle> styles;
  v->ShowSimulErrors(&lines, 1, &styles);
  ASSERT_EQ(styles.size(), lines.size());
  int headings = 0;
  for (size_t k = 0; k < lines.size(); ++k) {
    const bool heading = lines[k].rfind("*** ", 0) == 0;
    headings += heading ? 1 : 0;
    EXPECT_EQ(heading, styles[k] == TVCalcul::TErrorLineStyle::elHeading) << lines[k];
  }
  EXPECT_EQ(headings, 3);
  // The summary's message stands out from its context and advice and from the hourly records.
  const auto summary = std::find(lines.begin(), lines.end(), v->ErrorList[1].EMessage);
  ASSERT_NE(summary, lines.end());
  const size_t at = static_cast<size_t>(summary - lines.begin());
  EXPECT_EQ(styles[at], TVCalcul::TErrorLineStyle::elMessage);
  EXPECT_EQ(styles[at + 1], TVCalcul::TErrorLineStyle::elDetail);
  EXPECT_EQ(styles.back(), TVCalcul::TErrorLineStyle::elDetail);
  // A record of 12:00 on 1 January 1990, in the display form.
  EXPECT_EQ(lines.back().substr(0, 17), "06/01/90 12:00:  ");
  const std::string clip = v->SimulErrorsText(-1);
  EXPECT_NE(clip.find("beam"), std::string::npos);
  // Nothing to copy from an empty list.
  auto empty = std::make_unique<TVCalcul>(std::make_shared<TProjet>(false));
  EXPECT_TRUE(empty->SimulErrorsText(-1).empty());
}

// The copy for the clipboard: three header lines, then the list in its separated form, one line per CR LF; only
// with the user interface, and only when there is something to copy.
class ErrorsOnTheClipboard : public ::testing::Test {
 protected:
  void SetUp() override {
    SetClipboard(&fClip);
    fSavedContext = RuntimeEnv().RunContext;
    fSavedSepar = ThreadGlobalVars().CSVCar;
    RuntimeEnv().RunContext = rcGUI;
    ThreadGlobalVars().CSVCar = '\t';
    fClip.SetText("before");
  }
  void TearDown() override {
    SetClipboard(nullptr);
    RuntimeEnv().RunContext = fSavedContext;
    ThreadGlobalVars().CSVCar = fSavedSepar;
  }
  // A run of 3 May 2023 14:00 by version 7.4.6 of a variant named "Roof A".
  static std::unique_ptr<TVCalcul> Run() {
    auto v = std::make_unique<TVCalcul>(std::make_shared<TProjet>(false));
    v->Comment = "Roof A";
    v->DateCalcul = TDate{23, 5, 3, 14, 0, 0};
    v->VersionSimul = TVersion(7, 4, 6);
    return v;
  }
  testing::ShippedTexts fTexts;
  TMemoryClipboard fClip;
  TRunContext fSavedContext = rcCommandLine;
  char fSavedSepar = ';';
};

TEST_F(ErrorsOnTheClipboard, HeaderThenTheSeparatedSections) {
  auto v = Run();
  tErrorRec init;
  init.SetError(ewGEN_Warn);
  init.EMessage = "Module file missing";
  init.EContext = "Default module used";
  v->ErrorList.Add(init);
  for (uint8_t hour : {11, 12}) {
    tErrorRec r;
    r.SetError(ewSIM_NormalBeamHigh);
    r.EMessage = "beam high";
    r.DateVal = TDate{23, 5, 3, hour, 0, 0};
    v->ErrorList.Add(r);
  }
  // The limit only tells whether there is anything to copy: both records are copied with 1.
  for (int max : {-1, 1}) {
    SCOPED_TRACE(max);
    fClip.SetText("before");
    v->WriteErrorsToClipB(max);
    EXPECT_EQ(fClip.Text(),
              "Simulation variant\tRoof A\r\n"
              "Simulation date\t03/05/23 14:00\r\n"
              "Simulation version\t7.4.6\r\n\n"
              "*** Warnings during the initialisation\r\n"
              "Initialisation\tModule file missing\r\n"
              "\tDefault module used\r\n"
              "\r\n"
              "*** Detailed warnings during the simulation\r\n"
              "03/05/23 11:00\tbeam high\r\n"
              "03/05/23 12:00\tbeam high\r\n");
  }
}

TEST_F(ErrorsOnTheClipboard, EmptyListOrNoUserInterface) {
  auto v = Run();
  // Whole list asked of an empty list: nothing to copy, the clipboard keeps its text.
  v->WriteErrorsToClipB(-1);
  EXPECT_EQ(fClip.Text(), "before");
  // A positive limit on an empty list: the header and the word that nothing went wrong.
  v->WriteErrorsToClipB(10);
  EXPECT_EQ(fClip.Text(),
            "Simulation variant\tRoof A\r\n"
            "Simulation date\t03/05/23 14:00\r\n"
            "Simulation version\t7.4.6\r\n\n"
            "No error detected");
  // From the command line the clipboard is not touched.
  RuntimeEnv().RunContext = rcCommandLine;
  fClip.SetText("before");
  v->ErrorList.Add(ewGEN_Warn, {}, "initialisation");
  v->WriteErrorsToClipB(-1);
  EXPECT_EQ(fClip.Text(), "before");
}

// The variant's debug text names its file; bit 8 adds the batch simulation's own text on the next line, when
// there is one.
TEST(SimulationErrors, TheVariantsDebugTextNamesItsFileAndItsBatch) {
  TVCalcul v(std::make_shared<TProjet>(false));
  v.NomF = "South.VC0";
  EXPECT_EQ(v.DisplayStr(0), "VCalcul South.VC0");
  EXPECT_EQ(v.DisplayStr(256), "VCalcul South.VC0");
  TBatchSimul batch;
  batch.ParamsFileName = "Roof_Params.CSV";
  batch.WriteBlock(v.BatchSimul, 2);
  ASSERT_FALSE(v.BatchSimul.IsEmpty());
  EXPECT_EQ(v.DisplayStr(0), "VCalcul South.VC0");
  const std::string withBatch = v.DisplayStr(256);
  // The batch's one-line text of option 256: its address, its result list's and their count.
  EXPECT_EQ(withBatch.rfind("VCalcul South.VC0\r\nBatchSimul = ", 0), 0u) << withBatch;
  EXPECT_NE(withBatch.find(", VarResultList = "), std::string::npos) << withBatch;
  EXPECT_NE(withBatch.find(", Count = 0"), std::string::npos) << withBatch;
}

}  // namespace
}  // namespace tarvik
