// Which study parameters keep a study's runs on one set of diffuse factors.
#include <gtest/gtest.h>

#include "simulation/engine/diffuse_share.h"

namespace tarvik {
namespace {

TEST(DiffuseShare, ParametersThatMoveTheSkyIntegrals) {
  const struct {
    tParIdent Id;
    bool Moves;
  } cases[] = {
      // The plane, its rows, trackers and shadings; the project, site and meteo a horizon may come with.
      {piFixedTilt, true},   {piShedPitch, true},   {piTrackBacktr, true}, {piShadings, true},
      {piProjectFile, true}, {piSiteDef, true},     {piMeteoDef, true},
      // The modules (their incidence-angle model) and the layout that weighs the sub-arrays; the IAM itself.
      {piPVModule, true},    {piNSerie, true},      {piNParall, true},     {piIAMboParam, true},
      // Losses after the optical ones, the year, the economics.
      {piSoilingLoss, false}, {piThermalUc, false}, {piMismatchLoss, false}, {piNoYearSimul, false},
      {piUnavPC, false},     {piDiscRate, false},   {piDateDebS, false},
  };
  for (const auto& c : cases) EXPECT_EQ(ParMovesDiffuseFactors(c.Id), c.Moves) << ParIdentToStr(c.Id);
}

}  // namespace
}  // namespace tarvik
