// The monthly-meteo-on-a-plane tool's interlocks: effect boxes, the variable list's choice and the checks before
// a graph, table or report.
#include <gtest/gtest.h>

#include "meteo/meteo_mens_rules.h"

namespace tarvik {
namespace {

// Effects as a text of the five boxes: H horizon, T transposition, S sheds, U sun shields, I IAM.
std::string MeteoMensEffectsText(const TMeteoMensEffects& e) {
  std::string s;
  if (e[mmeHorizon]) s += 'H';
  if (e[mmeTranspos]) s += 'T';
  if (e[mmeSheds]) s += 'S';
  if (e[mmeSunShields]) s += 'U';
  if (e[mmeIAM]) s += 'I';
  return s;
}

TEST(MeteoMensRules, EffectBoxesHoldTogether) {
  struct TStep {
    int effect;
    bool on;
    const char* after;
  };
  // From the tool's start: the transposition alone.
  const TStep steps[] = {
      {mmeTranspos, false, ""},    // alone it may go
      {mmeSheds, true, "TS"},      // sheds bring the transposition back
      {mmeTranspos, false, "TS"},  // and keep it while they are on
      {mmeSunShields, true, "TU"}, // sun shields replace the sheds
      {mmeSheds, true, "TS"},      // and the other way round
      {mmeIAM, true, "TSI"},
      {mmeHorizon, true, "HTSI"},
      {mmeSheds, false, "HTI"},
      {mmeTranspos, false, "HI"},  // no shading left: free again
  };
  TMeteoMensEffects e{};
  e[mmeTranspos] = true;
  for (const TStep& s : steps) {
    MeteoMensSetEffect(e, s.effect, s.on);
    EXPECT_EQ(MeteoMensEffectsText(e), s.after) << s.effect << " " << s.on;
  }
}

TEST(MeteoMensRules, TenRowsAtMostAndNoHeading) {
  std::array<bool, kMeteoMensListRows + 1> sel{};
  struct TCase {
    int row;
    bool on, accepted;
  };
  const TCase cases[] = {
      {19, true, false},  // "*** Factors on global (GF)"
      {25, true, false},
      {31, true, false},
      {1, true, true},  {2, true, true},  {3, true, true},  {4, true, true},  {5, true, true},
      {6, true, true},  {7, true, true},  {8, true, true},  {9, true, true},  {36, true, true},
      {10, true, false},  // an eleventh
      {36, true, true},   // a chosen row again: no more rows
      {2, false, true},
      {10, true, true},   // room again
  };
  for (const TCase& c : cases) EXPECT_EQ(MeteoMensSelectRow(sel, c.row, c.on), c.accepted) << c.row;
  EXPECT_EQ(MeteoMensSelectList(sel), (std::vector<int>{1, 3, 4, 5, 6, 7, 8, 9, 10, 36}));
}

TEST(MeteoMensRules, FirstMissingInputThenTheVariables) {
  TMeteoMensEffects horizonSheds{};
  horizonSheds[mmeHorizon] = horizonSheds[mmeTranspos] = horizonSheds[mmeSheds] = true;
  TMeteoMensEffects sunShields{};
  sunShields[mmeTranspos] = sunShields[mmeSunShields] = true;
  struct TCase {
    const TMeteoMensEffects* effects;
    TMeteoMensInputs in;
    int state;
    std::vector<std::string> messages;
  };
  const TCase cases[] = {
      {&horizonSheds, {true, true, true, false, 2}, 0, {}},
      {&horizonSheds, {false, false, false, false, 2}, 1, {"UndefinedSite"}},
      {&horizonSheds, {true, false, false, false, 2}, 2, {"UndefinedHorizon"}},
      {&horizonSheds, {true, true, false, false, 2}, 3, {"UndefinedShedParams"}},
      {&sunShields, {true, false, false, false, 1}, 4, {"UndefinedSunShieldParams"}},  // no horizon asked
      {&sunShields, {true, false, false, true, 0}, 5, {"PleaseChooseVarGraph"}},
      {&horizonSheds, {true, false, true, false, 0}, 5, {"UndefinedHorizon", "PleaseChooseVarGraph"}},
  };
  for (const TCase& c : cases) {
    const TMeteoMensCheck r = MeteoMensCheckInputs(*c.effects, c.in);
    EXPECT_EQ(r.State, c.state);
    EXPECT_EQ(r.Messages, c.messages) << c.state;
  }
}

}  // namespace
}  // namespace tarvik
