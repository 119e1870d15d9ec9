/*
 * Checks the input validation done before a synthetic year is generated and the factors that show
 * monthly irradiation in other units. Both tests start from one plausible site, then vary a single
 * input or unit per table row and compare the result with an expected code or a factor worked out
 * by hand.
 */
#include "meteo/synthetic_check.h"

#include <gtest/gtest.h>

#include "meteo/meteo.h"
#include "site/site_form_rules.h"

namespace tarvik {
namespace {

// A site of 45 degrees with plausible monthly global (MJ/m2), temperatures and a diffuse of 40 % of the global.
void FillSyntheSite(TGeoSite& s) {
  s.SiteName = "Lyon";
  s.Latitude = 0.785;
  s.Longitude = 0.08;
  const double glob[13] = {0, 140, 210, 360, 470, 580, 630, 650, 560, 410, 260, 150, 120};
  // Months run from 1 to 12, so the leading 0 in the table only fills index 0.
  for (int m = 1; m <= 12; ++m) {
    s.GlobalM[m] = glob[m];
    s.DiffusM[m] = 0.4 * glob[m];
    s.TempM[m] = 3 + m;
  }
  s.SetSiteOption(lgoGlobMDef, true);
  s.SetSiteOption(lgoDiffusMDef, true);
  s.SetSiteOption(lgoTempMDef, true);
}

TEST(SyntheticCheck, FirstFailingInputInOrder) {
  struct TCase {
    const char* name;
    const char* siteM;
    const char* nomF;
    bool diffuse, askDiffuse;
    TErrorCode code;
    int param;
  };
  const TCase cases[] = {
      {"no site name", "  ", "Lyon_Syn.MET", true, false, efSIT_DefSignifSiteName, kSyntheSiteMetId},
      {"other extension", "Lyon", "Lyon_Syn.TXT", true, false, efIOF_DefValidFileExt, kSyntheFileId},
      {"forbidden character", "Lyon", "Ly?on.MET", true, false, efIOF_DefValidFileName, kSyntheFileId},
      {"diffuse unusable", "Lyon", "Lyon_Syn.MET", false, false, eiMET_InvalidSiteSyntheDiffuse, 0},
      {"diffuse used", "Lyon", "Lyon_Syn.MET", true, true, eiMET_ApplyDiffuseRenorm, 0},
      {"all good", "Lyon", "Lyon_Syn.MET", true, false, ecNone, 0},
  };
  for (const TCase& c : cases) {
    TGeoSite site;
    FillSyntheSite(site);
    // Only the flag is cleared; the monthly diffuse values stay in place, so the flag alone
    // decides this case.
    if (!c.diffuse) site.SetSiteOption(lgoDiffusMDef, false);
    TMeteo met;
    met.SiteM = c.siteM;
    met.NomF = c.nomF;
    const tErrorRec r = VerifSyntheParams(met, site, c.askDiffuse);
    EXPECT_EQ(r.ErrCode, c.code) << c.name;
    EXPECT_EQ(r.ErrParam, c.param) << c.name;
  }
  // Without a monthly global the site cannot be used: serious, before the diffuse.
  TGeoSite empty;
  TMeteo met;
  // Site name and file name are valid here, so only the unfilled site can stop the check, even
  // with the diffuse requested.
  met.SiteM = "X";
  met.NomF = "X.MET";
  const tErrorRec r = VerifSyntheParams(met, empty, true);
  EXPECT_EQ(r.ErrCode, efMET_InvalidSiteSynthe);
  EXPECT_TRUE(r.HasFatalError());
}

TEST(SyntheticCheck, MonthlyIrradiationInDisplayUnits) {
  TGeoSite s;
  FillSyntheSite(s);
  // Equal months make the yearly sum 12 x 400 = 4800, the divisor expected for the ratio of month
  // 13.
  for (int m = 1; m <= 12; ++m) s.ExtraterrM[static_cast<size_t>(m)] = 400;
  struct TCase {
    tUnitIdent unit;
    int month;
    double factor;  // by hand
  };
  // Factors start from MJ/m2 per month, and month 13 stands for the 365-day year. January in W/m2:
  // 1000 / (31 x 86.4) = 0.373, so 140 MJ/m2 shows as about 52.3.
  const TCase cases[] = {
      {uiW_m2, 1, 1000 / (31 * 86.4)},  // January
      {uiW_m2, 2, 1000 / (28 * 86.4)},  {uikWh_m2_d, 4, 1 / (30 * 3.6)}, {uikWh_m2_m, 7, 1 / 3.6},
      {uiMJ_m2_d, 1, 1.0 / 31},         {uiMJ_m2_m, 5, 1},               {uiRatio, 3, 1.0 / 400},
      {uiRatio, 13, 1.0 / 4800},        {uiW_m2, 13, 1000 / (365 * 86.4)},
  };
  for (const TCase& c : cases)
    EXPECT_NEAR(SyntheIrradFactor(s, c.unit, c.month), c.factor, 1e-12) << c.unit << " month " << c.month;
  // Units with smaller figures get more decimals: 140 MJ/m2 in January is a ratio of 0.350 but
  // 1.25 kWh/m2 per day.
  EXPECT_EQ(SiteIrradDecimals(uiRatio), 3);
  EXPECT_EQ(SiteIrradDecimals(uikWh_m2_d), 2);
  EXPECT_EQ(SiteIrradDecimals(uiW_m2), 1);
}

}  // namespace
}  // namespace tarvik
