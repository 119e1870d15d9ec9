#pragma once
// The rules of the editor's tool panels that are worth more than a binding: the observer's values from the camera
// and the limits they are typed within, and the lowest tilt the selection may take.
#include <vector>

#include "geometry/vertex_arrays.h"
#include "util/tags/enum_codes.h"

namespace tarvik {

class TShdObject;

// The observer distance is never refused: outside 0.1 to 20000 m it is brought to the nearest limit.
double ClipObserverDistance(double aDistance);

struct TObserverValues {
  double Distance = 0;  // m
  double Height = 0;    // radians, -pi/2 to pi/2
  // Radians in (-pi, pi]: the edit takes -180 to 180 degrees, so the value shown can always be read back.
  double Azimuth = 0;
};
// The camera seen from its target.
TObserverValues ObserverFromCamera(TVector3f aPosition, TVector3f aTarget);

// The lowest tilt (radians) the tilt edit takes for the selection: -20 degrees under a seasonal-tilt plane, -90 when
// no PV field is selected or every selected one is a horizontal N-S or tilted-axis tracker, else 0.
double TiltEditMinimum(TFieldType aPlaneKind, const std::vector<const TShdObject*>& aSelected);

}  // namespace tarvik
