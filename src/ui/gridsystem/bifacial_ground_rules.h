#pragma once
// What the bifacial dialog's ground views compute without a window: the time of day at which the sun stands at a
// given profile angle (dragging the sun over the trackers sets the time), and the ground point's place from its
// scroll bar and back.
namespace tarvik {
class TGeoSite;
}

namespace tarvik::ui {

// The decimal hour of the 21st of aMonth at which the sun's profile angle on a plane of azimuth aPlaneAzim (rad)
// is aAngle (rad). The day is sampled 20 times between sunrise and sunset and the angle found between two samples
// that bracket it. A morning asks the first such hour, an afternoon the second when there are two (the only one
// otherwise); an angle the sun never takes that day gives sunrise in the morning, sunset in the afternoon. The
// site's hours (legal time when the site says so).
double HourOfProfileAngle(const TGeoSite& aSite, int aMonth, bool aMorning, double aAngle, double aPlaneAzim);

// The ground point of a scroll bar at aPosition of aMaximum over a sketch whose x axis runs aLow..aUp (m): the
// position's share of the axis' length, from 0. Back: the position of a point (0 for an axis of no length).
double GroundPointOfScroll(int aPosition, int aMaximum, double aLow, double aUp);
int ScrollOfGroundPoint(double aX, int aMaximum, double aLow, double aUp);

}  // namespace tarvik::ui
