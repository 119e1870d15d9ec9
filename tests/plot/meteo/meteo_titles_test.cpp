// Titles of meteo data on their plots.
#include <gtest/gtest.h>

#include <cmath>

#include "meteo/meteo.h"
#include "util/core/texts.h"
#include "util/tags/enum_labels.h"

namespace tarvik::test {
namespace {

TEST(MeteoTitles, GeneralTitleByKind) {
  TMeteo m;
  m.SiteMet.SiteName = "Greensboro";
  m.SetMetOption(meoRefYear, true);
  const std::string typical = m.TitreGen();
  // The 4 is the length of the " -  " separator, so the slice compared is the separator and the
  // text ending the title.
  EXPECT_EQ(typical.substr(typical.size() - T("TMYfull").size() - 4), " -  " + T("TMYfull"));
  m.SetMetOption(meoRefYear, false);
  m.SetMetOption(meoSynthetic, true);
  const std::string synth = m.TitreGen();
  EXPECT_NE(synth.find(" - " + T("SynthGeneratedFromMonthly")), std::string::npos);
  // The double-blank separator belongs to the typical-year title, so none may remain once that
  // option is off.
  EXPECT_EQ(synth.find(" -  "), std::string::npos);
}

// An imported orientation shows its axis angles from one degree on, not from one radian (57 degrees).
TEST(MeteoTitles, AxisAnglesFromOneDegree) {
  TMeteo m;
  TOrientParams& o = m.ImportedOrientRW();
  o.fFieldType = ftTrackHorizNSAxis;
  // 10 degrees is 0.1745 rad, so a threshold of 1 applied to radians would drop this tilt; the 0.5
  // degree azimuth stays below one degree.
  o.AxisTilt = 10 * 0.01745329;
  o.AxisAzim = 0.5 * 0.01745329;
  const std::string t = m.TitrePlan();
  // rfind from position 0 matches only at the very start, so this is a prefix test.
  EXPECT_EQ(t.rfind(FieldTypeText(ftTrackHorizNSAxis), 0), 0u);
  EXPECT_NE(t.find(T("Tilt") + " 10.0"), std::string::npos);
  EXPECT_EQ(t.find(T("Azimuth")), std::string::npos);
  o.fFieldType = ftHorizontal;
  // AxisTilt still holds 10 degrees, so a printed 30.0 can only come from InclPlan.
  m.InclPlan = 30 * 0.01745329;
  m.AzimPlan = 0;
  m.AlbedoPl = 0.2;
  const std::string plane = m.TitrePlan();
  EXPECT_NE(plane.find(T("Tilt") + " 30.0"), std::string::npos);
  EXPECT_NE(plane.find(T("Albedo") + " 0.20"), std::string::npos);
}

}  // namespace
}  // namespace tarvik::test
