#pragma once
// Computations on an orientation record: the tracking laws of its kind, the mutual shading of rows, the
// integral of isotropic diffuse and albedo over the plane's view, clear-sky irradiance on the plane and the
// transposition onto it. A record is a value: the operations that change it take it by reference (b...), the
// others work on a copy.
//
// The record form of law B takes the hemisphere sign of the project's site; callers pass it (aSgnLat, +1 by
// default, the value without a project), as the site area knows no project.
#include <cstdint>
#include <span>

#include "site/orient_params.h"
#include "site/tracking_laws.h"
#include "site/transposition.h"
#include "util/text/date_type.h"

namespace tarvik {

class TGeoSite;
class TSunGeom;
class THorizon;

// An attenuation of the diffuse integral: a function of three reals bound to an object (may be unassigned).
struct TFctObjet3Var {
  void* Obj = nullptr;
  double (*Fn)(void* aObj, double aX, double aY, double aZ) = nullptr;
  bool Assigned() const { return Fn != nullptr; }
  double operator()(double x, double y, double z) const { return Fn(Obj, x, y, z); }
};

// The small value record by which the site's transposition receives a plane: its current tilt and azimuth.
struct TPlaneOrient {
  double Tilt = 0, Azim = 0;
};
// Transposition of (globH, diffH) onto a plane at a date (the site's sun, in its time base) or with a sun
// already placed; Perez or Hay.
void TransposePCAtDate(TTranspositionResult& bResult, const TPlaneOrient& aPlane, const TDate& aDate, double aGlobH,
                       double aDiffH, bool aUsesPerez, const TGeoSite& aSite,
                       tTranspositionAlgorithm aAlgorithm = trCircSolSeparate);
void TransposePCWithSun(TTranspositionResult& bResult, const TPlaneOrient& aPlane, const TSunGeom& aSun,
                        double aGlobH, double aDiffH, bool aUsesPerez, const TGeoSite& aSite,
                        tTranspositionAlgorithm aAlgorithm = trCircSolSeparate);

class TOrientCalc {
 public:
  // ---- Tracking laws on a record ----
  // The law state of a record (its fields mapped onto the laws' roles), and back.
  static TTrackGeom GeomOf(const TOrientParams& aOrient, double aSgnLat = 1);
  static void StoreGeom(const TTrackGeom& aGeom, TOrientParams& bOrient);
  // Law A on a profile angle, or on a sun position; the Ext forms work on a copy and return its rotation.
  static double PhiUnlimTracker(TOrientParams& bOrient, double aAngPrf, bool aLimits);
  static double PhiUnlimTrackerExt(const TOrientParams& aOrient, double aAngPrf, bool aLimits);
  static double PhiUnlimTrackerS(TOrientParams& bOrient, double aHSol, double aAzimSol, bool aLimits);
  static double PhiUnlimTrackerSExt(const TOrientParams& aOrient, double aHSol, double aAzimSol, bool aLimits);
  // The law of the record's kind (single-axis to frame trackers); nothing for other kinds.
  static void OrientTracker(TOrientParams& bOrient, double aSunH, double aSunAz, double aSgnLat = 1);
  // Tilt and azimuth of the record at a date (seasonal tilt) and sun position (trackers).
  static void GetPlaneOrient(TOrientParams& bOrient, const TDate& aDate, double& bTilt, double& bAzim, double aSunH,
                             double aSunAz, double aSgnLat = 1);
  // Incidence angle on the record's current plane (pi/2 with the sun down or behind).
  static double AngIncidence(const TOrientParams& aOrient, const TSunGeom& aSun);

  // ---- Rows ----
  static TShedGeom ShedGeomOf(const TOrientParams& aOrient);
  static double FOmbreSheds(const TOrientParams& aOrient, double aHSol, double aAzSol, double aProfileAngle,
                            bool aCalculElec);
  // Rotation of an unlimited tracker at which backtracking starts toward one side (bisection to 0.1 degree).
  static double BackTrackingLimitAngle(TOrientParams& bOrient, bool aPositive);
  static double AngPrfTopLeftShed(const TOrientParams& aOrient, double aXPos);
  static double AngPrfTopRightShed(const TOrientParams& aOrient, double aXPos);

  // ---- Diffuse over the plane's view ----
  // Options: 0 sky view factor; 1 IAM (attenuation of the cosine); 2 rows' mutual shading; 3 shading function of
  // (height, azimuth, incidence); 4 horizon; 10.. the same on the ground (10 gives 1, 14 the horizon's albedo
  // fraction). Returns the fraction that remains (option 0: the sky view factor).
  static double IntegraleDiffus(const TOrientParams& aOrient, uint8_t aOption, int aNHSol, int aNAzSol,
                                const TFctObjet3Var& aFonctAtten = {}, const THorizon* aHorizon = nullptr);
  // Share of the isotropic sky diffuse (aOpt 1) or ground albedo (aOpt 2) in each of aNAngInc classes of
  // incidence angle (0 to 90 degrees) into bDistrib (at least aNAngInc + 1 elements); returns the total.
  static double DiffusDistrib_AngInc(const TOrientParams& aOrient, int aOpt, int aNHSol, int aNAzSol, int aNAngInc,
                                     std::span<double> bDistrib);

  // ---- Clear sky on the plane ----
  static double GlobalCielClair(const TOrientParams& aOrient, const TGeoSite& aSite, const TDate& aDate,
                                double& bDiffusCC, double& bAlbCC, double& bExtTerr);
  // Clear-day irradiation of the plane (MJ/m2), its largest irradiance (W/m2) and an equivalent day length;
  // aIsoDiffuse: the diffuse part counts the isotropic sky only, as a collector plane gives it.
  static void EnsolBeauJour(const TOrientParams& aOrient, const TGeoSite& aSite, const TDate& aDate, int aNPas,
                            double& bHGlobBJ, double& bHDiffBJ, double& bHExtTerr, double& bGMaxBJ, double& bLJour,
                            bool aIsoDiffuse = false);
  static double ExtraTerrJourPlan(const TOrientParams& aOrient, const TGeoSite& aSite, const TDate& aDate);
  // Horizontal global and diffuse that go with a beam normal irradiance at a date; returns 0.
  static int GetGlobDiffHor_FromDNI(const TOrientParams& aOrient, const TGeoSite& aSite, const TDate& aDate,
                                    double aBeamNor, double& bGlobH, double& bDiffH);
};

// The shared diffuse integral on a plane (tilt, azimuth): aShed, when given, supplies the rows' shading of
// options 2 and 12; aGroundAbsTilt tests the plane's absolute tilt for the ground (the collector plane's way).
// bHeights / bAzims, when given, receive the grid's cell heights and azimuths.
double DiffuseIntegral(double aTilt, double aAzim, uint8_t aOption, int aNHSol, int aNAzSol,
                       const TFctObjet3Var& aFonctAtten, const THorizon* aHorizon, const TShedGeom* aShed,
                       bool aGroundAbsTilt, std::span<double> bHeights = {}, std::span<double> bAzims = {});

}  // namespace tarvik
