/*
 * Checks the text DisplayStr returns for table, rectangle and tracker fields built without a
 * scene; the number passed selects which block follows the header, 16 giving the orientation and
 * 128 the kind and geometry.
 */
#include <gtest/gtest.h>

#include "shading/fields/rect_field.h"
#include "shading/fields/shed_field.h"
#include "shading/fields/tracker_field.h"

namespace tarvik {
namespace {

TEST(FieldDisplayStr, PlaneKindTableAndModules) {
  TShdShedField f;
  f.Comment = "Rows";
  // Angles are held in radians and printed in degrees to one decimal, which hides the rounded
  // conversion factor.
  f.DInclin = 25 * 0.01745329;
  f.PVModSizeStr = "M;1.000;1.700";
  f.ModuleOrient = moLandScape;
  f.ModSpacingX = f.ModSpacingY = 0.02;
  // These stored counts differ on purpose from the 2 x 2 computed from the table size, so the
  // "GetNModInLength" and "Eff. NModInLength" rows can't be swapped unnoticed.
  f.NModInLength = 2;
  f.NModInHeight = 1;
  EXPECT_EQ(f.DisplayStr(16), "ShdObject \"Rows\"\r\nField true orient, Tilt = 25.0\u00b0\r\n");
  // 5 m x 2 m tables: (5.05) / 1.72 = 2 modules along, (2.05) / 1.02 = 2 across.
  const std::string text = f.DisplayStr(128);
  EXPECT_EQ(text, "ShdObject \"Rows\"\r\nRows, ObjPVType = ShdArrayShed\r\n"
                  "LongShed,          LargShed =   5.000  2.000\r\n"
                  "GetSensitiveLength / Height =   5.000  2.000\r\n"
                  "ModuleOrient = LandScape\r\n"
                  "Module  Length / Width      =   1.700  1.000\r\n"
                  "ModSpacingX  / ModSpacingY  =   0.020  0.020\r\n"
                  "GetNModInLength   / Height  =       2      2\r\n"
                  "Eff. NModInLength / Height  =       2      1\r\n");
  TShdRectField r;
  EXPECT_EQ(r.DisplayStr(128).find("LongShed"), std::string::npos) << "no table of the table field's shape";
  EXPECT_EQ(r.DisplayStr(128).find("FieldType"), std::string::npos) << "a fixed field names no tracking";
  // A tracker row names its plane's kind of tracking after its own kind.
  TShdTrackerField t;
  t.Comment = "Trk";
  t.PlanSuiv->FieldType = ftTrackHorizNSAxis;
  // The tracking kind set before this call has to survive it, because the row expected below still
  // names it.
  t.SetDefaultValues();
  EXPECT_NE(t.DisplayStr(128).find("Trk, ObjPVType = ShdArrayTracking, FieldType = TrackHorizNSAxis\r\n"), std::string::npos)
      << t.DisplayStr(128);
}

}  // namespace
}  // namespace tarvik
