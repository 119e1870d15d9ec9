// The variant's user needs see the variant: the hemisphere of its site (seasons), its system's well (the head
// check), its system's grid injection (the report's line) and its project's sunrise and sunset (the night share).
#include <gtest/gtest.h>

#include <memory>

#include "base/objects/hydraulic_circuit.h"
#include "project/needs/needs_report.h"
#include "project/needs/user_needs.h"
#include "project/needs/water_use.h"
#include "project/project/project.h"
#include "project/system/system.h"
#include "project/variant/vcalcul.h"
#include "util/core/texts.h"
#include "util/files/dos_str.h"
#include "util/text/dates.h"

namespace tarvik {
namespace {

constexpr double kSiteDeg = 3.14159265358979323846 / 180;

TEST(VariantNeedsContext, SouthernSiteGivesSouthernSeasons) {
  TVCalcul v(std::make_shared<TProjet>(false));
  v.SiteSimul->Latitude = -34 * kSiteDeg;
  TUserNeeds& n = *v.UserNeeds;
  n.LoadType = ltDailyProfile;
  n.UsesModul = umSeasonal;
  EXPECT_EQ(n.SeriesOfDate(MakeTDate(90, 1, 15, 0, 0, 0)), 1);  // January: southern summer
  EXPECT_EQ(n.SeriesOfDate(MakeTDate(90, 7, 15, 0, 0, 0)), 3);  // July: southern winter
  // The run's own copy of the needs asks the same variant.
  TUserNeeds copy(nullptr, n.Context());
  copy.CopyInst(n);
  EXPECT_EQ(copy.SeriesOfDate(MakeTDate(90, 1, 15, 0, 0, 0)), 1);
  v.SiteSimul->Latitude = 46 * kSiteDeg;
  EXPECT_EQ(n.SeriesOfDate(MakeTDate(90, 1, 15, 0, 0, 0)), 3);  // northern winter
}

// A well whose dynamic level (35 m) lies below what the largest head (3 bar = 30.6 m) can lift from.
TEST(VariantNeedsContext, WellDeeperThanTheHead) {
  TVCalcul v(std::make_shared<TProjet>(false));
  v.Systeme->PmpSystLayout = plWell;
  v.Systeme->DynamicLowerLevel = 35;
  TUserNeeds& n = *v.UserNeeds;
  n.LoadType = ltWaterNeeds;
  n.WaterUse = std::make_unique<TWaterUse>();
  n.WaterUse->FlowAn = 5;
  n.WaterUse->HeadAn = 3;
  EXPECT_EQ(n.VerifWaterUse(0, ecNone).ErrCode, efUWT_MaxHead_GT_Depth);
  v.Systeme->PmpSystLayout = plLake;
  EXPECT_EQ(n.VerifWaterUse(0, ecNone).ErrCode, ecNone);
}

// The water needs of a variant carry its system's pumping layout: written with the needs, read back into the
// system of the variant that reads them.
TEST(VariantNeedsContext, WaterNeedsCarryThePumpingLayout) {
  TVCalcul v(std::make_shared<TProjet>(false));
  v.Systeme->PmpSystLayout = plCitern;
  v.Systeme->StaticDepth = 12.5;
  TUserNeeds& n = *v.UserNeeds;
  n.LoadType = ltWaterNeeds;
  n.WaterUse = std::make_unique<TWaterUse>();
  n.WaterUse->FlowAn = 5;
  n.SetContext(n.Context());
  v.Systeme->HydroCircuit = std::make_unique<TCircuit>(ftWater, v.Systeme.get());
  static_cast<TCircuit&>(*v.Systeme->HydroCircuit).Pipes.push_back(std::make_unique<TPipe>());
  auto out = TDOSStr::FromString({}, dosCreate);
  n.Write(*out);
  const std::string text = out->Text();
  const size_t water = text.find("End of WaterUse");
  ASSERT_NE(water, std::string::npos) << text;
  for (const char* tag : {"PmpSystLayout=", "StaticDepth=", "HydroCircuit"}) {
    const size_t at = text.find(tag);
    EXPECT_TRUE(at != std::string::npos && at < water) << tag << "\n" << text;
  }
  TVCalcul r(std::make_shared<TProjet>(false));
  // Read twice, as a variant's file holds the layout with its system and again with its water needs: the
  // circuit's pipes are those stored, not twice as many.
  for (int k = 0; k < 2; ++k) {
    auto in = TDOSStr::FromString(text);
    EXPECT_TRUE(r.UserNeeds->Read(*in).HasNoFatalError());
  }
  EXPECT_EQ(r.Systeme->PmpSystLayout, plCitern);
  EXPECT_DOUBLE_EQ(r.Systeme->StaticDepth, 12.5);
  const auto* circuit = dynamic_cast<const TCircuit*>(r.Systeme->HydroCircuit.get());
  ASSERT_NE(circuit, nullptr);
  EXPECT_EQ(circuit->Pipes.size(), 1u);
}

TEST(VariantNeedsContext, ReportTellsNoGridReinjection) {
  TVCalcul v(std::make_shared<TProjet>(false));
  v.Systeme->SystemType = stGrid;
  TUserNeeds& n = *v.UserNeeds;
  n.LoadType = ltConstant;
  n.ChargeCte = 0.1;
  auto lastLine = [&n]() {
    const TReportBlockContent b = NeedsReportContent(n, NeedsPrintOptions(n));
    const TReportBlockContent* t = b.Find("UserNeedsTitleAverage");
    return t != nullptr && !t->Lines.empty() ? t->Lines.back().Title : std::string();
  };
  EXPECT_NE(lastLine(), T("NoGridReinjection"));
  v.Systeme->SetBit(kSysBitNoGridInjection, true);
  EXPECT_EQ(lastLine(), T("NoGridReinjection"));
}

// At 60 degrees north on the Greenwich meridian (time zone 0), the sun rises on 15 June at about 2.6 h and sets
// at about 21.4 h (declination 23.3 degrees, hour angle acos(-tan 60 tan 23.3) = 138 degrees, and the refraction
// at the horizon); on 15 December it rises at about 9.1 h and sets at about 14.9 h.
TEST(VariantNeedsContext, NightShareFromTheProjectsSite) {
  auto prj = std::make_shared<TProjet>(false);
  prj->SitePrj.Latitude = 60 * kSiteDeg;
  prj->SitePrj.Longitude = 0;
  prj->SitePrj.TimeZone = 0;
  TVCalcul v(prj);
  ASSERT_NE(v.UserNeeds->Context(), nullptr);
  const TNeedsContext& c = *v.UserNeeds->Context();
  EXPECT_EQ(c.SunriseSunset(6), std::make_pair(3, 21));
  EXPECT_EQ(c.SunriseSunset(12), std::make_pair(9, 15));
  // A load in June only: hours 0..3 and 22..23 are night, 6 of 24.
  TUserNeeds& n = *v.UserNeeds;
  n.LoadType = ltMonthly;
  n.ValMens.assign(13, 0.0);
  n.ValMens[5] = 720;
  EXPECT_NEAR(n.NightRatio(), 0.25, 1e-9);
}

}  // namespace
}  // namespace tarvik
