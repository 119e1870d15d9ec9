/*
 * Builds two title texts of a meteo object, one naming the site and origin of its data, the other
 * the plane they refer to; both only read the object and give an empty string for object types
 * they don't handle.
 */
#include <cmath>

#include "meteo/meteo.h"
#include "util/core/texts.h"
#include "util/tags/enum_labels.h"
#include "util/text/dates.h"
#include "util/text/number_format.h"
#include "util/text/units.h"

namespace tarvik {

namespace {
// Axis angles are written from 1 degree on: the angles are held in radians, and a smaller axis tilt or azimuth
// is no information worth a title.
constexpr double kAxisAngleShown = 0.01745329;

std::string Deg(double rad) { return DegStr(rad, 0, 1) + " " + TUnits::UName(uiDeg); }
}  // namespace

std::string TMeteo::TitreGen() const {
  const TMeteo& m = *this;
  if (m.ObjPVType == pvMeteo) {
    std::string s = T("MeteoForXX", {m.SiteMet.SiteName}, toCapital);
    // The order decides: an object that is both a reference year and synthetic gets the reference
    // year title, and recording dates appear only when it is neither.
    if (m.isRefYear()) return s + " -  " + T("TMYfull");
    if (m.isSynthetic()) return s + " - " + T("SynthGeneratedFromMonthly");
    return s + " -  " + T("DataRecordedFromXXtoYY", {DateStr(m.DateDebF, "dd/mm/yy"), DateStr(m.DateFinF, "dd/mm/yy")});
  }
  if (m.ObjPVType == pvDataMeas)
    return T("MeasuredData", toCapital | toCommaAfter) + m.Comment + T("AtXX", {m.SiteMet.SiteName}, toSpaceBefore | toSpaceAfter);
  return {};
}

std::string TMeteo::TitrePlan() const {
  const TMeteo& m = *this;
  if (m.ObjPVType != pvMeteo) return {};
  const TOrientParams& o = m.ImportedOrient();
  if (o.fFieldType != ftHorizontal) {
    std::string s = FieldTypeText(o.fFieldType);
    // The absolute value keeps negative angles: -30 degrees is written, while 0.5 degrees (0.0087
    // rad) is left out.
    if (std::fabs(o.AxisTilt) >= kAxisAngleShown) s += ", " + T("Tilt") + " " + Deg(o.AxisTilt);
    if (std::fabs(o.AxisAzim) >= kAxisAngleShown) s += ", " + T("Azimuth") + " " + Deg(o.AxisAzim);
    // Written without a threshold, so a tilt of 0 shows too.
    if (o.fFieldType == ftTrackVertAxis) s += ", " + T("Tilt") + " " + Deg(o.InstTilt);
    return s + o.Title(4);
  }
  return T("Plane", toCapital) + ": " + T("Tilt") + " " + Deg(m.InclPlan) + ", " + T("Azimuth") + " " +
         Deg(m.AzimPlan) + ", " + T("Albedo") + " " + ReStr(m.AlbedoPl, 0, 2);
}

}  // namespace tarvik
