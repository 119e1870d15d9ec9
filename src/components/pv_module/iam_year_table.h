#pragma once
// What an incidence angle modifier costs over a year of a meteo file on one plane: the table of the IAM tool (six
// IAM functions: the IAM itself, two ASHRAE laws, Fresnel on smooth glass and with AR coating, Sandia), the loss
// factor on beam or global against the plane tilt, and the loss factor on diffuse or albedo against the tilt
// (isotropic integrals, no meteo). Each yearly figure is a pass over every hour of the file, so the tables are
// cached by what they depend on (IAM law and parameters, meteo, tilt, azimuth): a repaint never runs them again.
// The IAM and the meteo's plane are borrowed and given back as they were, on every return path.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "util/tags/enum_codes.h"

namespace tarvik {

class TIAM;
class TMeteo;

// One line of the yearly table. Factors in %, losses in % of the yearly GlobInc (taken as at least 1 kWh/m²).
struct TIAMYearLine {
  bool Defined = false;  // false for the Sandia line when the Sandia law is not asked for
  std::string Name;
  double IAM60 = 0, IAM70 = 0, IAM80 = 0;
  double LossGlobal = 0, LossBeam = 0, LossDiffuse = 0, LossAlbedo = 0;
};
// The lines in order: own, ashrae_1, ashrae_2, fresnel_glass, fresnel_ar, sandia.
inline constexpr int kIAMYearLines = 6;
struct TIAMYearTable {
  double GlobInc = 0, DiffInc = 0, AlbInc = 0;  // kWh/m², yearly, on the plane
  std::array<TIAMYearLine, kIAMYearLines> Lines;
};
// The short names of the lines (the command line's first column).
const std::array<const char*, kIAMYearLines>& IAMYearLineIds();

// The table on the plane (aTilt, aAzim in rad) of aMeteo: line 1 the IAM with its own law, lines 2 and 3 ASHRAE
// with aB0_1 and aB0_2, lines 4 to 6 the Fresnel and Sandia laws with the IAM's own indices and coefficients (the
// Sandia line only with aSandia: a module with a Sandia model, or the IAM tool that always shows it). The
// beam loss is (1 - beam factor) x BeamInc, so that the global loss is the sum of the beam, diffuse and albedo
// losses.
TIAMYearTable IAMYearTable(TIAM& aIAM, TMeteo& aMeteo, double aTilt, double aAzim, double aB0_1, double aB0_2,
                           bool aSandia);

// (1 - yearly IAM factor) x 100 on beam (aGlobal false) or global at the tilts 0, 10, ..., 90° (aNTilts from 0 to
// 90°) of aMeteo with its azimuth aAzim (rad).
std::vector<double> IAMTiltLosses(const TIAM& aIAM, TMeteo& aMeteo, double aAzim, bool aGlobal, int aNTilts = 10);
// (1 - IAM factor) x 100 on isotropic diffuse (aAlbedo false) or ground radiation at aNTilts tilts from 0 to 90°
// (30 heights x 48 azimuths); the albedo at tilt 0, where the plane sees no ground, takes the second tilt's value.
std::vector<double> IAMDiffuseTiltLosses(const TIAM& aIAM, bool aAlbedo, int aNTilts = 20);

// The yearly beam (aGlobal false) or global irradiation on the plane (aTilt, aAzim in rad) of aMeteo by aNClasses
// classes of incidence angle over 0..90° (kWh/m² per class); the meteo's plane is put back afterwards.
std::vector<double> IrradianceDistribution(TMeteo& aMeteo, double aTilt, double aAzim, bool aGlobal,
                                           int aNClasses = 18);

// A text that changes whenever the IAM's law, parameters or profile change (the cache key).
std::string IAMFingerprint(const TIAM& aIAM);

// The cache of the IAM tool: each entry answers again while its key is unchanged. The meteo is known by its
// address and name; Invalidate after loading another file into the same object.
class TIAMYearCache {
 public:
  const TIAMYearTable& Table(TIAM& aIAM, TMeteo& aMeteo, double aTilt, double aAzim, double aB0_1, double aB0_2,
                             bool aSandia);
  const std::vector<double>& TiltLosses(const TIAM& aIAM, TMeteo& aMeteo, double aAzim, bool aGlobal);
  // The distribution does not depend on the IAM: its key is the meteo and the plane.
  const std::vector<double>& Distribution(TMeteo& aMeteo, double aTilt, double aAzim, bool aGlobal);
  void Invalidate();
  // Yearly passes made (each line of a table and each tilt of a curve counts one).
  int64_t Passes() const { return fPasses; }

 private:
  std::string fTableKey;
  TIAMYearTable fTable;
  std::array<std::string, 2> fTiltKey;
  std::array<std::vector<double>, 2> fTilt;
  std::array<std::string, 2> fDistribKey;
  std::array<std::vector<double>, 2> fDistrib;
  int64_t fPasses = 0;
};

}  // namespace tarvik
