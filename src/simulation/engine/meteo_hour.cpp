/*
 * Turns one hour of a meteo file into checked hour values, then into the irradiance on a tilted
 * plane. Bind resolves the variables into raw pointers once, so the hourly functions need no
 * lookup by identifier. ReadMeteoHour writes the horizontal global and diffuse, and
 * PrepareOrientation takes them from the run's list, so it has to follow for the same hour and
 * with the same sun. The cells hold MJ/m2, while the limits, the threshold and the transposition
 * work in W/m2; kWm2 converts between them.
 */
#include "simulation/engine/meteo_hour.h"

#include <algorithm>
#include <cmath>

#include "base/environment/params.h"
#include "simvars/var_simul.h"
#include "simvars/var_simul_list.h"
#include "site/geo_site.h"
#include "site/orient_params.h"
#include "site/sun_position.h"
#include "util/math/math_angles.h"
#include "util/text/dates.h"
#include "util/text/number_format.h"
#include "util/text/units.h"

namespace tarvik {

namespace {

constexpr double kWm2 = 0.0036;  // MJ/m2 in one hour of 1 W/m2

std::string IrradArg(double wm2) { return ReStr(wm2, 0, 0) + " " + UName_W_m2(); }

}  // namespace

// With the default parameters the band is -30 - 10 = -40 to 40 + 15 = 55 degC, the same as the
// initial values of the struct.
void SetTemperatureBand(TMeteoHourParams& bParams) {
  const TParams& p = GlobalParams();
  bParams.TambMin = p.GetVal(pi_TambMonthMin, -30.0) - 10.0;
  bParams.TambMax = p.GetVal(pi_TambMonthMax, 40.0) + 15.0;
}

// Gives a valid address in either case, so the hourly code writes without testing for null.
// aScratch must stay below the size of fScratch (40); Bind uses 0 to 30, one slot per variable, so
// two unstored variables never share a cell.
double* TMeteoHourCells::Write(TVarSimulList& aList, TVarIdent aVar, int aScratch) {
  TVarSimul* v = aList.VarSimulByIdent(aVar);
  if (v != nullptr && (v->VarStore == vsSimul || v->VarStore == vsMeas)) return &v->ValHSim();
  return &fScratch[static_cast<size_t>(aScratch)];
}

void TMeteoHourCells::Bind(TVarSimulList& aList, TVarSimulList& aMeteo) {
  fMeteo = &aMeteo;
  // The readers point into the previous file's hours and must be dropped here. The kept day of
  // MeteoRow can stay, as it depends on dates alone and is compared at each call.
  fReadersTaken = false;
  fGlobHor = aMeteo.VarSimulByIdent(viGlobHor);
  fDiffHor = aMeteo.VarSimulByIdent(viDiffHor);
  fT_Amb = aMeteo.VarSimulByIdent(viT_Amb);
  fWindVel = aMeteo.VarSimulByIdent(viWindVel);
  fTArrMes = aMeteo.VarSimulByIdent(viTArrMes);
  fHasTMeas = aMeteo.VarSimulTMeas != nullptr;
  fTMeas = fHasTMeas ? aMeteo.VarSimulByIdent(viTMeas) : nullptr;
  int k = 0;
  wTMeas = Write(aList, viTMeas, k++);
  wGlobHor = Write(aList, viGlobHor, k++);
  wDiffHor = Write(aList, viDiffHor, k++);
  wT_Amb = Write(aList, viT_Amb, k++);
  wWindVel = Write(aList, viWindVel, k++);
  // Read back as the list answers: the variable's hour value whatever its storage, 0 without the variable.
  const TVarSimul* g = aList.VarSimulByIdent(viGlobHor);
  const TVarSimul* d = aList.VarSimulByIdent(viDiffHor);
  rGlobHor = g != nullptr ? &g->ValHSim() : &fZero;
  rDiffHor = d != nullptr ? &d->ValHSim() : &fZero;
  wGlobInc = Write(aList, viGlobInc, k++);
  wDifSInc = Write(aList, viDifSInc, k++);
  wAlb_Inc = Write(aList, viAlb_Inc, k++);
  wCircInc = Write(aList, viCircInc, k++);
  wGincThr = Write(aList, viGincThr, k++);
  wBeamHor = Write(aList, viBeamHor, k++);
  wDifIHor = Write(aList, viDifIHor, k++);
  wCircHor = Write(aList, viCircHor, k++);
  wHBndVrt = Write(aList, viHBndVrt, k++);
  wAlbVrt = Write(aList, viAlbVrt, k++);
  wBeamNor = Write(aList, viBeamNor, k++);
  wCircNor = Write(aList, viCircNor, k++);
  wBeamTrp = Write(aList, viBeamTrp, k++);
  wDifITrp = Write(aList, viDifITrp, k++);
  wCircTrp = Write(aList, viCircTrp, k++);
  wHBndTrp = Write(aList, viHBndTrp, k++);
  wAlbTrp = Write(aList, viAlbTrp, k++);
  wGlobTrp = Write(aList, viGlobTrp, k++);
  wHSol = Write(aList, viHSol, k++);
  wAzSol = Write(aList, viAzSol, k++);
  wAngInc = Write(aList, viAngInc, k++);
  // Write returned either the list's own cell or one inside fScratch, so an address outside the
  // scratch array means that the list stores the angle.
  AngIncStored = wAngInc < fScratch.data() || wAngInc >= fScratch.data() + fScratch.size();
  wAngProf = Write(aList, viAngProf, k++);
  wPlTilt = Write(aList, viPlTilt, k++);
  wPlAzim = Write(aList, viPlAzim, k++);
  wPhiAng = Write(aList, viPhiAng, k++);
  wPhiInFr = Write(aList, viPhiInFr, k++);
}

// Only a change of day or of the file's beginning recomputes the day's offset. For a file
// beginning on 1 January at 0 h, 2 January at 5 h gives 24 + 5 + 1 = row 30.
int TMeteoHourCells::MeteoRow(const TDate& aDate, const TDate& aMeteoBegin) const {
  if (!fRowKept || aDate.Year != fRowDay.Year || aDate.Month != fRowDay.Month || aDate.Day != fRowDay.Day ||
      !(aMeteoBegin == fRowBegin)) {
    TDate day = aDate;
    day.Hour = day.Minute = day.Second = 0;
    fRowDayHours = TDateHourDiff(day, aMeteoBegin);
    fRowDay = day;
    fRowBegin = aMeteoBegin;
    fRowKept = true;
  }
  return fRowDayHours + aDate.Hour + 1;
}

namespace {

// A file's hours are kept in single precision, or coded on 16 bits between the variable's bounds once read from a
// file: read in place, as the variable itself would answer.
TMeteoHourCells::TReader ReaderOf(TVarSimul* v) {
  TMeteoHourCells::TReader r;
  r.Var = v;
  // These variables keep NInPlace at 0, which makes At ask the variable itself for every row, or
  // answer 0 when there is none.
  if (v == nullptr || !(v->VarStore == vsSimul || v->VarStore == vsMeas) || IsDiffuseAlbedoFactor(v->VarIdent) ||
      v->NValHor < 1)
    return r;
  const auto nHours = static_cast<size_t>(v->NValHor);
  if (v->GetStoreMode() == smSingle) {
    r.Single = v->ValHorSingle.data();
    // The smaller of the two counts keeps At inside the vector when it holds fewer values than
    // NValHor announces.
    r.NInPlace = std::min(nHours, v->ValHorSingle.size());
  } else if (v->GetStoreMode() == smWord) {
    r.Word = v->ValHorWord.data();
    r.NInPlace = std::min(nHours, v->ValHorWord.size());
    r.Min = v->ValHMin;
    r.Span = v->ValHMax - v->ValHMin;
  }
  return r;
}

}  // namespace

// A 16-bit code spans the variable's bounds: with bounds 0 and 10, the code 13107 gives 0 + 13107
// / 65535 x 10 = 2. For row 0 the unsigned index wraps to a huge number, hence the separate test
// on aRow.
double TMeteoHourCells::TReader::At(int aRow) const {
  const auto k = static_cast<size_t>(aRow - 1);
  if (aRow >= 1 && k < NInPlace)
    return Single != nullptr ? static_cast<double>(Single[k]) : Min + Word[k] / 65535.0 * Span;
  return Var != nullptr ? Var->ValueN(aRow, vaHour, uiNone, 1.0) : 0.0;
}

// The readers keep raw pointers into the variables' vectors: if these are refilled or resized
// afterwards, a new Bind is needed before the next hour is read.
void TMeteoHourCells::TakeReaders() const {
  fGlobHorR = ReaderOf(fGlobHor);
  fDiffHorR = ReaderOf(fDiffHor);
  fT_AmbR = ReaderOf(fT_Amb);
  fWindVelR = ReaderOf(fWindVel);
  fTArrMesR = ReaderOf(fTArrMes);
  fTMeasR = ReaderOf(fTMeas);
  fReadersTaken = true;
}

tErrorRec ReadMeteoHour(TVarSimulList& aList, TVarSimulList& aMeteo, TSunGeom& aSun, const TMeteoHourParams& aParams,
                        double& bTArrMeas) {
  // Binding for a single hour repeats all the lookups at each call; a loop over hours should keep
  // its own bound cells.
  TMeteoHourCells cells;
  cells.Bind(aList, aMeteo);
  return ReadMeteoHour(aList, cells, aSun, aParams, bTArrMeas);
}

tErrorRec ReadMeteoHour(TVarSimulList& aList, const TMeteoHourCells& aCells, TSunGeom& aSun,
                        const TMeteoHourParams& aParams, double& bTArrMeas, const TSunPlaced* aSunAtHour) {
  tErrorRec rec;
  const TDate& d = aList.DateSim;
  const int r = aCells.MeteoRow(d, aCells.fMeteo->DateBeg);
  if (!aCells.fReadersTaken) aCells.TakeReaders();
  // A file that counts its measured hours without the variable itself has every hour in full.
  const double tMeas = !aCells.fHasTMeas ? 1.0 : aCells.fTMeas != nullptr ? aCells.fTMeasR.At(r) : 1.0;
  *aCells.wTMeas = tMeas;
  bTArrMeas = 0.0;
  // Leaves before the sun is placed: only the measured share is written, and the other cells and
  // DateSimMI keep what they held.
  if (tMeas < 0.001) {
    rec.SetError(ewSIM_MissingRecord);
    return rec;
  }
  double globH = aCells.fGlobHorR.At(r);
  double diffH = aCells.fDiffHorR.At(r);
  double tAmb = aCells.fT_AmbR.At(r);
  const double wind = aCells.fWindVelR.At(r);
  // The diffuse is limited by the global as read, before the altitude factor, which scales the
  // global alone. The diffuse check further down can therefore only trigger once that factor has
  // lowered the global: 100 W/m2 of each with a factor of 0.9 gives 100 against 90 + 1.
  diffH = std::min(diffH, globH);
  // The test on the month also guards the index into the twelve factors.
  if (aParams.AltitudeCorrection && d.Month >= 1 && d.Month <= 12) {
    globH *= aParams.CorrAltitude[d.Month - 1];
    tAmb += aParams.CorrAltTemp * aParams.AltitudeDiff;
  }
  // The sun has to be in place before DateSimMI is taken from it and before the night check below.
  if (aSunAtHour != nullptr)
    aSun.TakePlaced(*aSunAtHour);
  else
    (void)aSun.SetDateToIntervalCenter(d, 60, aParams.TimeShiftMinutes);
  aList.DateSimMI = aSun.fDate;

  const double g = globH / kWm2;
  // The limits allow for the single precision in which meteo values are stored (1600 W/m2 reads 1600.00006).
  constexpr double kTol = 1e-3;
  // At most one irradiance warning is raised per hour, and each one zeroes both global and
  // diffuse. A slightly negative global within the limits passes unchanged.
  if (g < kHourlyIrradMinWm2 - kTol || g > kHourlyIrradMaxWm2 + kTol) {
    rec.SetError(ewSIM_GlobHInvalid, {}, IrradArg(g));
    globH = diffH = 0.0;
  } else if (aSun.IsNightInterval() && g > 5.0 + kTol) {
    rec.SetError(ewSIM_GlobHByNight, {}, IrradArg(g));
    globH = diffH = 0.0;
  } else if (diffH / kWm2 > g + 1.0 + kTol) {
    rec.SetError(ewSIM_DifffHGTGlobH, {}, IrradArg(diffH / kWm2), IrradArg(g));
    globH = diffH = 0.0;
  }
  // A temperature too high is reported even after an irradiance warning, and then replaces it.
  if ((rec.IsEmpty() && tAmb < aParams.TambMin - kTol) || tAmb > aParams.TambMax + kTol) {
    rec.SetError(ewSIM_InvalidTemper, {}, ReStr(tAmb, 0, 0) + UName_DegC());
    // A neutral 25 degC replaces the rejected value. A temperature that is too low after an
    // irradiance warning is not tested and is written as it is.
    tAmb = 25.0;
  }
  *aCells.wGlobHor = globH;
  *aCells.wDiffHor = diffH;
  *aCells.wT_Amb = tAmb;
  *aCells.wWindVel = wind;
  // Also read in an hour with a warning; without the variable the 0 set above remains.
  if (aCells.fTArrMes != nullptr) bTArrMeas = aCells.fTArrMesR.At(r);
  return rec;
}

tErrorRec PrepareOrientation(TVarSimulList& aList, const TSunGeom& aSun, const TGeoSite& aSite,
                             const TPlaneOrient& aPlane, bool aUsesPerez, double aGlobIncThresh, bool aWriteAngles,
                             TIncidentHour& bHour) {
  // The list serves as its own meteo here, which is harmless because the transposition never uses
  // the meteo readers. Results of variables the list does not store vanish with these local cells.
  TMeteoHourCells cells;
  cells.Bind(aList, aList);
  return PrepareOrientation(cells, aSun, aSite, aPlane, aUsesPerez, aGlobIncThresh, aWriteAngles, bHour);
}

tErrorRec PrepareOrientation(const TMeteoHourCells& aCells, const TSunGeom& aSun, const TGeoSite& aSite,
                             const TPlaneOrient& aPlane, bool aUsesPerez, double aGlobIncThresh, bool aWriteAngles,
                             TIncidentHour& bHour) {
  tErrorRec rec;
  PrepareOrientation(aCells, aSun, aSite, aPlane, aUsesPerez, aGlobIncThresh, aWriteAngles, bHour, rec);
  return rec;
}

// Each call overwrites the same cells, so after several orientations they hold the last one; what
// must survive per orientation is in bHour. The same bHour should be passed again for the same
// orientation, as it carries PlaneTrig, Algorithm and KtDNIHigh between hours.
void PrepareOrientation(const TMeteoHourCells& c, const TSunGeom& aSun, const TGeoSite& aSite,
                        const TPlaneOrient& aPlane, bool aUsesPerez, double aGlobIncThresh, bool aWriteAngles,
                        TIncidentHour& bHour, tErrorRec& bRec) {
  const double gh = *c.rGlobHor / kWm2;
  const double dh = *c.rDiffHor / kWm2;
  TTranspositionResult& t = bHour.Transp;
  TransposeOrientWithSun(t, aPlane.Tilt, aPlane.Azim, aUsesPerez, aSite, aSun, gh, dh, bHour.PlaneTrig,
                         bHour.Algorithm);
  // The transposition keeps the horizon band apart from the isotropic diffuse: the plane's diffuse is their sum, so
  // that beam, diffuse, circumsolar and albedo add up to the plane's global (the band would otherwise be counted in
  // the global and reach the modules by no component).
  bHour.GlobInc = t.GlobT * kWm2;
  bHour.DiffInc = (t.DiffIsoT + t.HorizonT) * kWm2;
  bHour.AlbInc = t.AlbT * kWm2;
  bHour.BeamInc = t.BeamT * kWm2;
  bHour.CircInc = t.CircSolT * kWm2;
  bHour.GIncThr = 0.0;
  // The arc cosine as the arc tangent of the sine over the cosine; the ends and the values out of range as ArcCos
  // takes them. A plane below the threshold (every night hour) has nothing the angle would weigh: it is computed
  // then only for the variable.
  const bool dark = aGlobIncThresh > t.GlobT;
  // For example, a cosine of 0.5 gives a sine of 0.866 and an angle of 1.047 rad (60 degrees).
  const double cosInc = t.CosInc;
  if (!dark || (aWriteAngles && c.AngIncStored))
    bHour.AngInc = std::fabs(cosInc) < 0.999999999 ? ArcTan2(std::sqrt(1.0 - cosInc * cosInc), cosInc)
                                                    : ArcCos(cosInc, "AngInc");
  else
    bHour.AngInc = 0.0;
  // With a threshold of 7 W/m2, a plane receiving 5 W/m2 gets GIncThr = 0.018 MJ/m2 and zero for
  // the incident components. The transposition cells written below still take the unthresholded
  // values from t.
  if (dark) {
    bHour.GIncThr = bHour.GlobInc;
    bHour.GlobInc = bHour.DiffInc = bHour.BeamInc = bHour.CircInc = bHour.AlbInc = 0.0;
  }
  *c.wGlobInc = bHour.GlobInc;
  *c.wDifSInc = bHour.DiffInc;
  *c.wAlb_Inc = bHour.AlbInc;
  *c.wCircInc = bHour.CircInc;
  *c.wGincThr = bHour.GIncThr;
  *c.wBeamHor = t.BeamH * kWm2;
  *c.wDifIHor = t.DiffIsoH * kWm2;
  *c.wCircHor = t.CircSolH * kWm2;
  *c.wHBndVrt = t.HorizonV * kWm2;
  *c.wAlbVrt = t.AlbV * kWm2;
  *c.wBeamNor = t.BeamN * kWm2;
  *c.wCircNor = t.CircSolN * kWm2;
  *c.wBeamTrp = t.BeamT * kWm2;
  *c.wDifITrp = t.DiffIsoT * kWm2;
  *c.wCircTrp = t.CircSolT * kWm2;
  *c.wHBndTrp = t.HorizonT * kWm2;
  *c.wAlbTrp = t.AlbT * kWm2;
  *c.wGlobTrp = t.GlobT * kWm2;
  if (t.GlobT > aGlobIncThresh) {
    *c.wBeamNor = 0.0;
    // Near the horizon the division by the sine of the sun's height would inflate small
    // differences, so the check starts at 0.0349 rad, about 2 degrees. A positive solar constant
    // is needed for the ratio in the warning.
    if (aSun.HSolR > 0.03490658 && aSun.SolarConst > 0) {
      // With 800 W/m2 global, 100 diffuse and a sine of 0.5 this is 1400 W/m2; for a solar
      // constant of 1360 and a fraction of 0.85 the bound is 1156, so the warning is raised.
      const double dni = (gh - dh) / aSun.SinHSol;
      // Read once per bHour, at the first hour that reaches this check; a later change of the
      // parameter has no effect on that bHour.
      if (bHour.KtDNIHigh < 0) bHour.KtDNIHigh = GlobalParams().GetVal(pi_KtHourlyDNIHigh, 0.85);
      const double high = aSun.SolarConst * bHour.KtDNIHigh;
      if (dni > high) {
        tErrorRec warning;
        warning.SetError(ewSIM_NormalBeamHigh, {}, IrradArg(dni), ReStr(dni / aSun.SolarConst, 0, 3));
        bRec.KeepFirstError(warning);
      }
    }
  }
  *c.wHSol = aSun.HSolR;
  *c.wAzSol = aSun.AzSolR;
  // Other orientations leave the angle cells untouched. The profile angle needs the cosine of the
  // azimuth difference, built as cos a cos b + sin a sin b from the kept values; when these do not
  // match the current sun or plane, it is computed from the angles themselves.
  if (aWriteAngles) {
    *c.wAngInc = bHour.AngInc;
    // The plane's sines and cosines were just set to its azimuth by the transposition.
    *c.wAngProf = aSun.KeptValuesCurrent() && bHour.PlaneTrig.Azimuth == aPlane.Azim
                      ? ProfileAngleOfTrig(aSun.SinHSol, aSun.CosHSol,
                                           aSun.CosAzSol * bHour.PlaneTrig.CosAzim +
                                               aSun.SinAzSol * bHour.PlaneTrig.SinAzim)
                      : ProfileAngle(aSun.HSolR, aSun.AzSolR, aPlane.Azim);
    *c.wPlTilt = aPlane.Tilt;
    *c.wPlAzim = aPlane.Azim;
  }
}

}  // namespace tarvik
