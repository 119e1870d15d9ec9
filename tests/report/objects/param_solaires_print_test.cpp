// The solar parameter tool's report block: the tool's plane and site printed by a plane made for the purpose.
#include <gtest/gtest.h>

#include <string>

#include "meteo/param_solaires.h"
#include "report/objects/param_solaires_print.h"
#include "site/geo_site.h"
#include "util/core/texts.h"

namespace tarvik {
namespace {

constexpr double kPspD = 0.01745329;

TEST(ParamSolairesPrint, ThePlaneOfTheToolOnItsSite) {
  TGeoSite site;
  site.InitInst();
  site.SiteName = "Testville";
  site.Latitude = 45.5 * kPspD;
  TParamSolaires ps;
  ps.SetSite(&site);
  TOrientParams& o = ps.OrientParams();
  o.SetFieldType(ftFixedPlane);
  o.InstTilt = o.Tilt = 30 * kPspD;
  o.InstAzim = o.Azim = -15 * kPspD;
  const TReportBlockContent b = ParamSolairesReportContent(ps);
  EXPECT_EQ(b.Name, "SolarParam");
  EXPECT_EQ(b.Title, T("SolarParameters", toCapital));
  ASSERT_NE(b.Find("TPlanCapteursPrint"), nullptr);
  const TReportLine* plane = b.FindLine(T("Tilt_Azimuth", toCapital));
  ASSERT_NE(plane, nullptr);
  EXPECT_EQ(plane->Value, "30 / -15");
  EXPECT_NE(b.FindLine("Testville"), nullptr);
  const TReportLine* lat = b.FindLine(T("Latitude", toCapital));
  ASSERT_NE(lat, nullptr);
  EXPECT_EQ(lat->Value, "45.50");
  // Without a site the orientation alone.
  TParamSolaires bare;
  bare.OrientParams() = o;
  const TReportBlockContent n = ParamSolairesReportContent(bare);
  EXPECT_NE(n.FindLine(T("Tilt_Azimuth", toCapital)), nullptr);
  EXPECT_EQ(n.FindLine(T("Latitude", toCapital)), nullptr);
}

}  // namespace
}  // namespace tarvik
