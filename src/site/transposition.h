#pragma once
// Transposition of horizontal global and diffuse irradiance onto a tilted plane (Hay and Davies,
// Perez et al.) and the reverse problem.  Angles in radians, azimuths in the program's convention
// (the sun's and the plane's measured the same way), irradiance in W/m2.

#include "util/enum_codes.h"  // tTranspositionAlgorithm

namespace tarvik {


struct TTranspositionResult {
  double BeamH = 0, DiffIsoH = 0, CircSolH = 0;  // horizontal
  double HorizonV = 0, AlbV = 0;                 // vertical plane
  double BeamN = 0, CircSolN = 0;                // normal to the sun
  double BeamT = 0, DiffIsoT = 0, CircSolT = 0, HorizonT = 0, AlbT = 0, GlobT = 0;  // on the plane
  double DifSIncT = 0;  // all diffuse reaching the plane (isotropic, circumsolar, horizon band)
  tTranspositionAlgorithm TranspositionAlgorithm = trCircSolSeparate;

  void Init(tTranspositionAlgorithm algorithm = trCircSolSeparate) {
    *this = TTranspositionResult{};
    TranspositionAlgorithm = algorithm;
  }
};

// Inputs shared by the models.
struct TTranspositionInput {
  double GlobH = 0, DiffH = 0;            // horizontal global and diffuse
  double SunHeight = 0, SunAzimuth = 0;   // rad
  double Tilt = 0, PlaneAzimuth = 0;      // rad; a negative tilt is the positive tilt facing the other way
  double Albedo = 0.2;
  double ExtraNormal = 1367.0;            // extraterrestrial normal irradiance
  double AirMass = 1.0;                   // relative optical air mass (Perez only)
};

// Cosine of the incidence angle of the sun on the plane (may be negative: sun behind the plane).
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
// global with the model (false Hay, true Perez).  GlobH and DiffH of the input are ignored.
// Answers false, with both values 0, when the sun is below 2 deg or no horizontal global fits.
bool ReverseTranspose(const TTranspositionInput& in, double planeGlobal, bool usePerez, double& globH,
                      double& diffH);

}  // namespace tarvik
