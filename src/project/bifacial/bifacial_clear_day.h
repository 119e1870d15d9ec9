#pragma once
// A clear day on the rows of a two-dimensional bifacial model: the day's clear-sky irradiation on the horizontal
// (sampled at the middles of 20 equal steps from sunrise to sunset, its hours in the site's time base, each step's
// clear sky the ESRA model's for the sun's height) and the shares of the day that reach the ground between the
// rows, which are the model's own (TBiFacialShedModel::BeamOnGroundCSDayFraction, GlobOnGroundCSDayFraction).
#include "util/text/dates.h"

namespace tarvik {

class TBiFacial;
class TGeoSite;

// The clear day on the horizontal, kWh/m2 (the beam is the global minus the diffuse).
struct TClearSkyDay {
  double Global = 0, Diffuse = 0, Beam = 0;
};
TClearSkyDay GlobalCielClairJour(const TGeoSite& aSite, const TDate& aDay, double aLinkeTurbidity, int aSteps = 20);

// The day's beam reaching the ground, as a share of the day's horizontal beam (0 without a model or a day).
double BeamOnGroundCSDayFraction(TBiFacial& bBiFacial, const TGeoSite& aSite, const TDate& aDay,
                                 double aLinkeTurbidity);
// The day's beam and diffuse reaching the ground, as a share of the day's horizontal global.
double GlobOnGroundCSDayFraction(TBiFacial& bBiFacial, const TGeoSite& aSite, const TDate& aDay,
                                 double aLinkeTurbidity);

}  // namespace tarvik
