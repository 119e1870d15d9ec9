#pragma once
// Geographic coordinates and angles read from text: the latitude and longitude typed by the user, found in
// horizon files or in the names of imported files (decimal degrees, or degrees, minutes and seconds with
// hemisphere letters); angles split into degrees, minutes and seconds; values found after a keyword in a header.
// Angles in radians use the factor kRadPerDeg (0.01745329 per degree), like every degree text of the system.
#include <string>
#include <string_view>

#include "util/core/error_rec.h"

namespace tarvik {

// Reads a latitude and a longitude from a text. The out texts are decimal degrees, negative for south and west;
// a coordinate that cannot be read leaves its text unchanged. The record is ecNone or efGEN_InvalidNumberFormat.
tErrorRec ValCoordinates(std::string_view text, std::string& latitude, std::string& longitude);

// Signed whole degrees of an angle in radians; 0 when they do not fit a 32-bit integer.
int AngleDegPart(double angleRad);
// Minutes of arc (magnitude 0..60), to the nearest with `nearest` (60 is not carried), truncated otherwise; negative
// only for a negative angle of less than one degree.
int AngleMinPart(double angleRad, bool nearest);
// Seconds of arc (magnitude 0..60); negative only for a negative angle of less than one minute.
int AngleSecPart(double angleRad, bool nearest);
// Angle in radians of degrees, minutes and seconds; the sign is that of the first non-zero part.
double DMSToRad(int degrees, int minutes, int seconds);

// The n-th real after the keyword (both compared upper-cased), or -9999 when the keyword is absent.
double ValRAfterKey(std::string_view text, std::string_view keyword, int n);
// The text after the keyword (case ignored), one more character and the first separator, up to a stop character;
// empty when the keyword is absent.
std::string StrAfterKey(std::string_view text, std::string_view keyword, char separator, std::string_view stopChars);

}  // namespace tarvik
