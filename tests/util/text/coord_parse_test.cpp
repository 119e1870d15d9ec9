/*
 * Feeds texts to ValCoordinates and to the angle and keyword readers beside it, and compares the
 * results with values worked out by hand. A coordinate pair comes back as two strings, with a
 * minus for south and west, while the returned error record tells whether the text was read. One
 * test switches the number locale of the whole process and puts it back before it checks any
 * result.
 */
#include "util/text/coord_parse.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <string>

#include "util/text/number_format.h"

namespace tarvik {
namespace {

TEST(CoordParseTest, PatternsOfEveryKind) {
  struct Case {
    const char* text;
    const char* latitude;
    const char* longitude;
  };
  // Degrees, minutes and seconds are converted and written with four decimals: S33.55.30 is 33 +
  // 55/60 + 30/3600 = 33.925, so "-33.9250". Decimal input keeps its digits. The literals are
  // split after \xb0 because a hex escape would otherwise swallow the digits that follow.
  const Case cases[] = {
      {"N45.30.00 E006.15.00", "45.5000", "006.2500"},
      {"S33.55.30 W070.40.00", "-33.9250", "-070.6667"},
      {"45\xc2\xb0" "30'15\"S 6\xc2\xb0" "7'30\"W", "-45.5042", "-6.1250"},
      {"45\xc2\xb0" "30'15\"N, 6\xc2\xb0" "7'30\"E", "45.5042", "6.1250"},
      {"45 30 15 n 6 7 30 o", "45.5042", "-6.1250"},
      {"site_N 46.2044_E 6.1432.hor", "46.2044", "6.1432"},
      {"46.2, 6.14", "46.2", "6.14"},
      {"-33.9 +18.4", "-33.9", "18.4"},
      {"Lat (deg.) 12.5 Long (deg.) -8.25", "12.5", "-8.25"},
      {"Horizon_45.1_-122.7.csv", "45.1", "-122.7"},
  };
  for (const Case& c : cases) {
    std::string lat = "x", lon = "y";
    const tErrorRec rec = ValCoordinates(c.text, lat, lon);
    EXPECT_EQ(rec.ErrCode, ecNone) << c.text;
    EXPECT_EQ(lat, c.latitude) << c.text;
    EXPECT_EQ(lon, c.longitude) << c.text;
  }
}

// A process whose number locale writes a decimal comma (a program that took the user's) still gets the point.
TEST(CoordParseTest, DegreesMinutesSecondsKeepThePointUnderACommaLocale) {
  // Copied at once, because a later setlocale call may overwrite the string behind the returned
  // pointer.
  const std::string saved = std::setlocale(LC_NUMERIC, nullptr);
  const char* comma = nullptr;
  for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8"})
    if (std::setlocale(LC_NUMERIC, name) != nullptr) {
      comma = name;
      break;
    }
  if (comma == nullptr) GTEST_SKIP() << "no locale with a decimal comma is installed";
  std::string lat, lon;
  const tErrorRec rec = ValCoordinates("45\xc2\xb0" "30'15\"S 6\xc2\xb0" "7'30\"W", lat, lon);
  std::setlocale(LC_NUMERIC, saved.c_str());
  EXPECT_EQ(rec.ErrCode, ecNone) << comma;
  EXPECT_EQ(lat, "-45.5042") << comma;
  EXPECT_EQ(lon, "-6.1250") << comma;
}

TEST(CoordParseTest, UnreadableTextLeavesTheOutputs) {
  std::string lat = "keep", lon = "keep";
  EXPECT_EQ(ValCoordinates("hello", lat, lon).ErrCode, efGEN_InvalidNumberFormat);
  EXPECT_EQ(lat, "keep");
  EXPECT_EQ(lon, "keep");
  EXPECT_EQ(ValCoordinates("", lat, lon).ErrCode, efGEN_InvalidNumberFormat);
  // Both numbers can be read, but a latitude above 90 and a longitude above 180 get the same error
  // as plain words.
  EXPECT_EQ(ValCoordinates("95.5 200.1", lat, lon).ErrCode, efGEN_InvalidNumberFormat);
  EXPECT_EQ(lat, "keep");
}

TEST(CoordParseTest, AngleParts) {
  const double halfDegreeSouth = DMSToRad(0, -30, 0);
  // The factor is pi/180 cut to eight decimals. The comparison allows only a few units in the last
  // place, so a more exact constant here would fail.
  EXPECT_DOUBLE_EQ(halfDegreeSouth, -0.5 * 0.01745329);
  EXPECT_EQ(AngleDegPart(halfDegreeSouth), 0);
  // Zero degrees cannot carry a minus, so the sign passes to the minutes, and further down to the
  // seconds when both are zero.
  EXPECT_EQ(AngleMinPart(halfDegreeSouth, false), -30);
  EXPECT_EQ(AngleSecPart(halfDegreeSouth, true), 0);

  const double a = DMSToRad(45, 30, 15);
  EXPECT_DOUBLE_EQ(a, (45 + 30 / 60.0 + 15 / 3600.0) * 0.01745329);
  EXPECT_EQ(AngleDegPart(a), 45);
  EXPECT_EQ(AngleMinPart(a, false), 30);
  EXPECT_EQ(AngleSecPart(a, true), 15);
  EXPECT_EQ(AngleDegPart(-a), -45);
  EXPECT_EQ(AngleMinPart(-a, false), 30);  // the sign stays on the degrees

  const double seconds = DMSToRad(0, 0, -20);
  EXPECT_LT(seconds, 0);
  EXPECT_EQ(AngleSecPart(seconds, true), -20);
  EXPECT_DOUBLE_EQ(DMSToRad(-1, 30, 0), -1.5 * 0.01745329);

  const double nearlyEleven = (10 + 59 / 60.0 + 59.8 / 3600) * 0.01745329;
  // For 10 degrees 59' 59.8" the flag false cuts the seconds to 59 and true rounds them to 60.
  EXPECT_EQ(AngleMinPart(nearlyEleven, false), 59);
  EXPECT_EQ(AngleSecPart(nearlyEleven, false), 59);
  EXPECT_EQ(AngleSecPart(nearlyEleven, true), 60);  // not carried into the minutes
  EXPECT_EQ(AngleDegPart(1e20), 0);
}

TEST(CoordParseTest, ValuesAfterKeywords) {
  EXPECT_DOUBLE_EQ(ValRAfterKey("Altitude: 450 m", "ALTITUDE", 1), 450);
  // The last argument picks which number after the key is read: 6.1 is the first after "long", 300
  // the second. Case is ignored, and a key that is not found gives -9999.
  EXPECT_DOUBLE_EQ(ValRAfterKey("Lat 45.2 Long 6.1 Alt 300", "long", 2), 300);
  EXPECT_DOUBLE_EQ(ValRAfterKey("Altitude: 450 m", "Height", 1), -9999);
  EXPECT_EQ(StrAfterKey("Latitude = 45.2;x", "LATITUDE", '=', ";"), " 45.2");
  EXPECT_EQ(StrAfterKey("Name:Geneva, CH", "name", '=', ","), "Geneva");
  EXPECT_EQ(StrAfterKey("Name:Geneva", "Site", ':', ""), "");
}

}  // namespace
}  // namespace tarvik
