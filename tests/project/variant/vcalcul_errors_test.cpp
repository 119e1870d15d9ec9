// The errors of a run: the summaries of frequent problems, where they go in the list, and the list's layout.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "project/project/project.h"
#include "project/system/system.h"
#include "project/variant/vcalcul.h"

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
  v->ShowSimulErrors(&lines, 1);
  int headings = 0;
  for (const std::string& l : lines) headings += l.rfind("*** ", 0) == 0 ? 1 : 0;
  EXPECT_EQ(headings, 3);
  // A record of 12:00 on 1 January 1990, in the display form.
  EXPECT_EQ(lines.back().substr(0, 17), "06/01/90 12:00:  ");
  const std::string clip = v->SimulErrorsText(-1);
  EXPECT_NE(clip.find("beam"), std::string::npos);
  // Nothing to copy from an empty list.
  auto empty = std::make_unique<TVCalcul>(std::make_shared<TProjet>(false));
  EXPECT_TRUE(empty->SimulErrorsText(-1).empty());
}

}  // namespace
}  // namespace tarvik
