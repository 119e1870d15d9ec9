#pragma once
// The meteo part of a simulated hour and the incident irradiance of one orientation:
// - ReadMeteoHour: the hour's global, diffuse, temperature and wind from the meteo file, the optional altitude
//   correction, the sun in the middle of the hour, and the plausibility checks (a warning zeroes the faulty values
//   and makes the hour a meteo-only hour);
// - PrepareOrientation: the plane's orientation for the hour, the transposition, the threshold of the incident
//   global and the incident and transposition variables of the hour.
// Units of the hour: irradiation MJ/m2 (W/m2 x 0.0036), temperatures degC, angles rad. Nothing is allocated.
#include <array>
#include <cstddef>
#include <cstdint>

#include "simvars/var_ident.h"
#include "site/orient_calc.h"
#include "site/transposition.h"
#include "util/core/error_rec.h"
#include "util/text/date_type.h"

namespace tarvik {

class TGeoSite;
class TSunGeom;
struct TSunPlaced;
class TVarSimul;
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

// The cells an hour reads and writes, found once before the loop: the meteo file's variables (null when the file
// has none) and the hour values of the run's list (a variable the list does not store is written to a scratch cell,
// as the list itself would drop the value). The objects bound must outlive the cells; the cells are not copied.
class TMeteoHourCells {
 public:
  TMeteoHourCells() = default;
  TMeteoHourCells(const TMeteoHourCells&) = delete;
  TMeteoHourCells& operator=(const TMeteoHourCells&) = delete;
  void Bind(TVarSimulList& aList, TVarSimulList& aMeteo);
  bool IsBound() const { return fMeteo != nullptr; }

  // Meteo file.
  TVarSimulList* fMeteo = nullptr;
  TVarSimul *fGlobHor = nullptr, *fDiffHor = nullptr, *fT_Amb = nullptr, *fWindVel = nullptr, *fTArrMes = nullptr;
  TVarSimul* fTMeas = nullptr;
  bool fHasTMeas = false;  // the file counts the measured share of its hours
  // Hour values written (to a stored variable or to the scratch) and the horizontal values read back.
  double *wTMeas = nullptr, *wGlobHor = nullptr, *wDiffHor = nullptr, *wT_Amb = nullptr, *wWindVel = nullptr;
  const double *rGlobHor = nullptr, *rDiffHor = nullptr;
  double *wGlobInc = nullptr, *wDifSInc = nullptr, *wAlb_Inc = nullptr, *wCircInc = nullptr, *wGincThr = nullptr;
  double *wBeamHor = nullptr, *wDifIHor = nullptr, *wCircHor = nullptr, *wHBndVrt = nullptr, *wAlbVrt = nullptr;
  double *wBeamNor = nullptr, *wCircNor = nullptr, *wBeamTrp = nullptr, *wDifITrp = nullptr, *wCircTrp = nullptr;
  double *wHBndTrp = nullptr, *wAlbTrp = nullptr, *wGlobTrp = nullptr, *wHSol = nullptr, *wAzSol = nullptr;
  double *wAngInc = nullptr, *wAngProf = nullptr, *wPlTilt = nullptr, *wPlAzim = nullptr;
  // A tracker's rotation angle and its frame's module tilt, written by the run that knows its plane.
  double *wPhiAng = nullptr, *wPhiInFr = nullptr;
  // The list stores the incidence angle: it is then written every hour, also when the plane gets no light.
  bool AngIncStored = false;

  // The meteo file's value number of the hour at aDate (1 for the file's first hour), from the hours between the
  // file's first day and aDate's day, kept while the hours stay on one day.
  int MeteoRow(const TDate& aDate, const TDate& aMeteoBegin) const;

  // One meteo variable's hours read in place: where its single-precision or 16-bit hours lie, taken at the run's
  // first hour (a file's hours stay as they are through the loop). Other hours, and variables that keep none, are
  // asked of the variable.
  struct TReader {
    TVarSimul* Var = nullptr;
    const float* Single = nullptr;
    const uint16_t* Word = nullptr;
    size_t NInPlace = 0;  // hours 1..NInPlace are read in place
    double Min = 0, Span = 0;
    double At(int aRow) const;
  };
  // The readers of the hour's meteo values, set at the first hour read after Bind.
  void TakeReaders() const;
  mutable bool fReadersTaken = false;
  mutable TReader fGlobHorR, fDiffHorR, fT_AmbR, fWindVelR, fTArrMesR, fTMeasR;

 private:
  mutable TDate fRowDay{}, fRowBegin{};
  mutable int fRowDayHours = 0;
  mutable bool fRowKept = false;
  double* Write(TVarSimulList& aList, TVarIdent aVar, int aScratch);
  std::array<double, 40> fScratch{};
  double fZero = 0.0;
};

// The band from the hidden parameters: monthly minimum - 10, monthly maximum + 15 (defaults -30 and 40).
void SetTemperatureBand(TMeteoHourParams& bParams);

// The hour at aList.DateSim from the meteo variables aMeteo; the sun is placed in the middle of the hour. Warnings
// 1169 (no record), 1170 (global out of -10..1600 W/m2), 1171 (global above 5 W/m2 at night), 1172 (diffuse above
// the global), 1173 (temperature out of the band; replaces an earlier warning when too high). bTArrMeas: the
// measured module temperature of the hour (0 without).
tErrorRec ReadMeteoHour(TVarSimulList& aList, TVarSimulList& aMeteo, TSunGeom& aSun, const TMeteoHourParams& aParams,
                        double& bTArrMeas);
// The same through cells bound to aList and its meteo variables. aSunAtHour, when given, is the sun already placed
// for this hour on aSun's site (a run's table of its hours): aSun takes it rather than compute it.
tErrorRec ReadMeteoHour(TVarSimulList& aList, const TMeteoHourCells& aCells, TSunGeom& aSun,
                        const TMeteoHourParams& aParams, double& bTArrMeas,
                        const TSunPlaced* aSunAtHour = nullptr);

// Incident irradiation of one orientation for the hour (MJ/m2). Kept from hour to hour by a run for each
// orientation, it also holds what does not change between hours: the plane's sines and cosines (recomputed when the
// plane moves) and the plausibility bound of the beam normal (taken from the parameters at the first hour).
struct TIncidentHour {
  double GlobInc = 0, BeamInc = 0, CircInc = 0, DiffInc = 0, AlbInc = 0, GIncThr = 0;
  double AngInc = 0;  // incidence angle of the beam, rad
  TTranspositionResult Transp;
  TPlaneTrig PlaneTrig;
  double KtDNIHigh = -1;  // fraction of the solar constant; < 0 until read
  // Set by the run: a concentrating array counts the circumsolar with the diffuse.
  tTranspositionAlgorithm Algorithm = trCircSolSeparate;
};

// Transposes the hour's global and diffuse onto a plane of tilt and azimuth aPlane and writes the incident and
// transposition variables of the hour. Below aGlobIncThresh (W/m2) the irradiation counts as zero (GIncThr holds
// it). aWriteAngles: the angle variables of the plane (orientation 0 or 1). Warning 1186 when the beam normal
// derived from the horizontal values exceeds the plausible fraction of the solar constant (values unchanged).
tErrorRec PrepareOrientation(TVarSimulList& aList, const TSunGeom& aSun, const TGeoSite& aSite,
                             const TPlaneOrient& aPlane, bool aUsesPerez, double aGlobIncThresh, bool aWriteAngles,
                             TIncidentHour& bHour);
// The same through bound cells.
tErrorRec PrepareOrientation(const TMeteoHourCells& aCells, const TSunGeom& aSun, const TGeoSite& aSite,
                             const TPlaneOrient& aPlane, bool aUsesPerez, double aGlobIncThresh, bool aWriteAngles,
                             TIncidentHour& bHour);
// The same, its warning kept in bRec as KeepFirstError keeps one: the hour's loop passes its own record down rather
// than build and drop one for every orientation it prepares.
void PrepareOrientation(const TMeteoHourCells& aCells, const TSunGeom& aSun, const TGeoSite& aSite,
                        const TPlaneOrient& aPlane, bool aUsesPerez, double aGlobIncThresh, bool aWriteAngles,
                        TIncidentHour& bHour, tErrorRec& bRec);

}  // namespace tarvik
