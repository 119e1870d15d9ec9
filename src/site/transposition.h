#pragma once
// Transposition of horizontal global and diffuse irradiance onto a tilted plane (Hay and Davies,
// Perez et al.) and the reverse problem.  Angles in radians, azimuths in the program's convention
// (the sun's and the plane's measured the same way), irradiance in W/m2.

#include "site/orient_params.h"
#include "util/text/date_type.h"
#include "util/tags/enum_codes.h"  // tTranspositionAlgorithm

namespace tarvik {

class TGeoSite;
class TSunGeom;


struct TTranspositionResult {
  double BeamH = 0, DiffIsoH = 0, CircSolH = 0;  // horizontal
  double HorizonV = 0, AlbV = 0;                 // vertical plane
  double BeamN = 0, CircSolN = 0;                // normal to the sun
  double BeamT = 0, DiffIsoT = 0, CircSolT = 0, HorizonT = 0, AlbT = 0, GlobT = 0;  // on the plane
  double DifSIncT = 0;  // all diffuse reaching the plane (isotropic, circumsolar, horizon band)
  double CosInc = 0;    // cosine of the sun's incidence angle on the plane (negative: sun behind the plane)
  tTranspositionAlgorithm TranspositionAlgorithm = trCircSolSeparate;

  // Field by field: assigning a fresh object goes through a cleared temporary, which the transposition of every
  // hour would pay for.
  void Init(tTranspositionAlgorithm algorithm = trCircSolSeparate) {
    BeamH = DiffIsoH = CircSolH = HorizonV = AlbV = BeamN = CircSolN = 0;
    BeamT = DiffIsoT = CircSolT = HorizonT = AlbT = GlobT = DifSIncT = CosInc = 0;
    TranspositionAlgorithm = algorithm;
  }
};
// Init names every field: one added must be cleared there too.
static_assert(sizeof(TTranspositionResult) == 15 * sizeof(double) + sizeof(double), "TTranspositionResult::Init");

// Sines and cosines of a plane's tilt and azimuth, kept by a caller that transposes onto the same plane hour after
// hour: Set computes them only when the angles change.
struct TPlaneTrig {
  double Tilt = 0, Azimuth = 0;
  double SinTilt = 0, CosTilt = 1, SinAzim = 0, CosAzim = 1;
  void Set(double tilt, double azimuth);
};

// The sun's and the plane's sines and cosines as the caller already has them (they must agree with the angles of
// the input): the models then take no trigonometric function of those angles again.
struct TTranspositionTrig {
  double SinSunHeight = 0, CosSunHeight = 1, SinSunAzimuth = 0, CosSunAzimuth = 1;
  TPlaneTrig Plane;
};

// Inputs shared by the models.
struct TTranspositionInput {
  double GlobH = 0, DiffH = 0;            // horizontal global and diffuse
  double SunHeight = 0, SunAzimuth = 0;   // rad
  double Tilt = 0, PlaneAzimuth = 0;      // rad; a negative tilt is the positive tilt facing the other way
  double Albedo = 0.2;
  double ExtraNormal = 1367.0;            // extraterrestrial normal irradiance
  double AirMass = 1.0;                   // relative optical air mass (Perez only)
  const TTranspositionTrig* Trig = nullptr;  // when set, the sines and cosines of the angles above
};

// Cosine of the incidence angle of the sun on the plane (may be negative: sun behind the plane). The sun comes
// first, as in every transposition routine of this file and their many callers.
double CosIncidence(double sunHeight, double sunAzimuth, double tilt, double planeAzimuth);

// Hay and Davies (1980): the diffuse is split by the anisotropy index Beam normal / extraterrestrial
// into a circumsolar part, treated as beam, and an isotropic part.
void TransposeHay(const TTranspositionInput& in, TTranspositionResult& out,
                  tTranspositionAlgorithm algorithm = trCircSolSeparate);

// Perez, Ineichen, Seals, Michalsky and Stewart (Solar Energy 44(5), 1990) with the all-sites
// composite coefficients of that paper.
void TransposePerez(const TTranspositionInput& in, TTranspositionResult& out,
                    tTranspositionAlgorithm algorithm = trCircSolSeparate);

// Perez sky clearness bin (1..8) of a sky clearness value.
int PerezBin(double clearness);

// Horizontal global and diffuse (diffuse by the Erbs correlation) that transpose to the given plane
// global with the model (false Hay, true Perez): transposed again with that model, they give the plane global back.
// GlobH and DiffH of the input are ignored. The least horizontal global that does so is chosen (with the sun behind
// the plane two skies may give the same plane); below 2 deg of sun height, whose global the models take as wholly
// diffuse, that diffuse. A plane global above what any clearness index up to 1.2 gives yields the horizontal
// values that come nearest. Answers false, with both values 0, only without sun or without plane irradiance.
bool ReverseTranspose(const TTranspositionInput& in, double planeGlobal, bool usePerez, double& globH,
                      double& diffH);

// ---- Transposition at a date or with a computed sun ----
// The plane is given by its tilt and azimuth (rad, program convention; a negative tilt is the positive tilt
// facing the other way). The model is Hay, or Perez with usePerez; the albedo is the site's.

// The sun of the site at the date (legal time when the site's HLeg is set, else solar time).
void TransposeOrientAtDate(TTranspositionResult& result, double tilt, double planeAzimuth, bool usePerez,
                           const TDate& date, const TGeoSite& site, double globH, double diffH,
                           tTranspositionAlgorithm algorithm = trCircSolSeparate);
// The sun object's current position, extraterrestrial irradiance and air mass.
void TransposeOrientWithSun(TTranspositionResult& result, double tilt, double planeAzimuth, bool usePerez,
                            const TGeoSite& site, const TSunGeom& sun, double globH, double diffH,
                            tTranspositionAlgorithm algorithm = trCircSolSeparate);
// The same onto an orientation record's instantaneous plane (InstTilt, InstAzim).
inline void TransposeOrientAtDate(TTranspositionResult& result, const TOrientParams& orient, bool usePerez,
                                  const TDate& date, const TGeoSite& site, double globH, double diffH,
                                  tTranspositionAlgorithm algorithm = trCircSolSeparate) {
  TransposeOrientAtDate(result, orient.InstTilt, orient.InstAzim, usePerez, date, site, globH, diffH, algorithm);
}
inline void TransposeOrientWithSun(TTranspositionResult& result, const TOrientParams& orient, bool usePerez,
                                   const TGeoSite& site, const TSunGeom& sun, double globH, double diffH,
                                   tTranspositionAlgorithm algorithm = trCircSolSeparate) {
  TransposeOrientWithSun(result, orient.InstTilt, orient.InstAzim, usePerez, site, sun, globH, diffH, algorithm);
}
// The same on a plane whose sines and cosines the caller keeps (bPlane is set to tilt and planeAzimuth first).
void TransposeOrientWithSun(TTranspositionResult& result, double tilt, double planeAzimuth, bool usePerez,
                            const TGeoSite& site, const TSunGeom& sun, double globH, double diffH,
                            TPlaneTrig& bPlane, tTranspositionAlgorithm algorithm = trCircSolSeparate);
// The sky of one hour split once for many planes (the factor tables transpose every hour onto hundreds of planes):
// the beam and circumsolar normal irradiance, the isotropic diffuse, the horizon band and the ground's reflection
// on the horizontal, with the sun's sines and cosines. Onto a plane it gives what TransposeOrientWithSun gives with
// the separate circumsolar part (trCircSolSeparate), tilts from 0 to pi.
struct TSkySplit {
  double BeamN = 0, CircSolN = 0, DiffIsoH = 0, HorizonBand = 0, AlbGlobH = 0;
  double SinSunHeight = 0, CosSunHeight = 1, SinSunAzimuth = 0, CosSunAzimuth = 1;
};
void SplitSky(TSkySplit& bSky, bool usePerez, const TGeoSite& site, const TSunGeom& sun, double globH, double diffH);
// Fills BeamT, CircSolT, DiffIsoT, HorizonT, AlbT, DifSIncT, GlobT and CosInc of the result (the horizontal fields
// are left as they are).
void TransposeSplitSky(const TSkySplit& aSky, const TPlaneTrig& aPlane, TTranspositionResult& bResult);

// The horizontal global and diffuse that transpose to planeGlobal at the date (ReverseTranspose).
bool ReverseTransposeAtDate(double tilt, double planeAzimuth, const TGeoSite& site, const TDate& date,
                            double planeGlobal, double& globH, double& diffH, bool usePerez);
// The same for an orientation record's instantaneous plane.
inline bool ReverseTransposeAtDate(const TOrientParams& orient, const TGeoSite& site, const TDate& date,
                                   double planeGlobal, double& globH, double& diffH, bool usePerez) {
  return ReverseTransposeAtDate(orient.InstTilt, orient.InstAzim, site, date, planeGlobal, globH, diffH, usePerez);
}

// Object form: sky irradiance, plane, site and (optionally) a sun object set once, then transposed at dates.
// Without a sun object, each call computes the site's sun at the date (in the site's time base); with one, the
// sun object is moved to the date. The objects are not owned and must outlive the calls.
class TTransposition {
 public:
  void SetSkyIrrad(double globH, double diffH) {
    fGlobH = globH;
    fDiffH = diffH;
  }
  void SetOrient(double tilt, double planeAzimuth) {
    fTilt = tilt;
    fPlaneAzimuth = planeAzimuth;
  }
  // The orientation record's instantaneous plane.
  void SetOrient(const TOrientParams& orient) { SetOrient(orient.InstTilt, orient.InstAzim); }
  void SetGeoSite(const TGeoSite* site) { fSite = site; }
  void SetSunGeom(TSunGeom* sun) { fSun = sun; }
  void SetAlgorithm(tTranspositionAlgorithm algorithm) { fAlgorithm = algorithm; }
  // Fill TransposResult; false (result cleared) without a site.
  bool TransposeHay(const TDate& date) { return Transpose(date, false); }
  bool TransposePerez(const TDate& date) { return Transpose(date, true); }

  TTranspositionResult TransposResult;

 private:
  bool Transpose(const TDate& date, bool usePerez);

  double fGlobH = 0, fDiffH = 0, fTilt = 0, fPlaneAzimuth = 0;
  const TGeoSite* fSite = nullptr;
  TSunGeom* fSun = nullptr;
  tTranspositionAlgorithm fAlgorithm = trCircSolSeparate;
};

}  // namespace tarvik
