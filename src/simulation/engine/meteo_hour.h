#pragma once
// The meteo part of a simulated hour and the incident irradiance of one orientation:
// - ReadMeteoHour: the hour's global, diffuse, temperature and wind from the meteo file, the optional altitude
//   correction, the sun in the middle of the hour, and the plausibility checks (a warning zeroes the faulty values
//   and makes the hour a meteo-only hour);
// - PrepareOrientation: the plane's orientation for the hour, the transposition, the threshold of the incident
//   global and the incident and transposition variables of the hour.
// Units of the hour: irradiation MJ/m2 (W/m2 x 0.0036), temperatures degC, angles rad. Nothing is allocated.
#include <array>

#include "simulation/variables/var_ident.h"
#include "site/orient_calc.h"
#include "util/core/error_rec.h"

namespace tarvik {

class TGeoSite;
class TSunGeom;
class TVarSimulList;

struct TMeteoHourParams {
  int TimeShiftMinutes = 0;  // of the meteo file
  bool AltitudeCorrection = false;
  std::array<double, 12> CorrAltitude{1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};  // monthly factors on the global
  double CorrAltTemp = 0.0;    // degC per metre
  double AltitudeDiff = 0.0;   // altitude of the project's site minus that of the meteo file's site, m
  double TambMin = -40.0;      // plausible band of the ambient temperature
  double TambMax = 55.0;
};

// The band from the hidden parameters: monthly minimum - 10, monthly maximum + 15 (defaults -30 and 40).
void SetTemperatureBand(TMeteoHourParams& bParams);

// The hour at aList.DateSim from the meteo variables aMeteo; the sun is placed in the middle of the hour. Warnings
// 1169 (no record), 1170 (global out of -10..1600 W/m2), 1171 (global above 5 W/m2 at night), 1172 (diffuse above
// the global), 1173 (temperature out of the band; replaces an earlier warning when too high). bTArrMeas: the
// measured module temperature of the hour (0 without).
tErrorRec ReadMeteoHour(TVarSimulList& aList, TVarSimulList& aMeteo, TSunGeom& aSun, const TMeteoHourParams& aParams,
                        double& bTArrMeas);

// Incident irradiation of one orientation for the hour (MJ/m2).
struct TIncidentHour {
  double GlobInc = 0, BeamInc = 0, CircInc = 0, DiffInc = 0, AlbInc = 0, GIncThr = 0;
  double AngInc = 0;  // incidence angle of the beam, rad
  TTranspositionResult Transp;
};

// Transposes the hour's global and diffuse onto a plane of tilt and azimuth aPlane and writes the incident and
// transposition variables of the hour. Below aGlobIncThresh (W/m2) the irradiation counts as zero (GIncThr holds
// it). aWriteAngles: the angle variables of the plane (orientation 0 or 1). Warning 1186 when the beam normal
// derived from the horizontal values exceeds the plausible fraction of the solar constant (values unchanged).
tErrorRec PrepareOrientation(TVarSimulList& aList, const TSunGeom& aSun, const TGeoSite& aSite,
                             const TPlaneOrient& aPlane, bool aUsesPerez, double aGlobIncThresh, bool aWriteAngles,
                             TIncidentHour& bHour);

}  // namespace tarvik
