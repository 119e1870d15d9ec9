#include "simulation/engine/meteo_hour.h"

#include <algorithm>
#include <cmath>

#include "base/environment/params.h"
#include "simulation/variables/var_simul_list.h"
#include "site/geo_site.h"
#include "site/orient_params.h"
#include "site/sun_position.h"
#include "util/text/dates.h"
#include "util/text/number_format.h"
#include "util/text/units.h"

namespace tarvik {

namespace {

constexpr double kWm2 = 0.0036;  // MJ/m2 in one hour of 1 W/m2

std::string IrradArg(double wm2) { return ReStr(wm2, 0, 0) + " " + UName_W_m2(); }

}  // namespace

void SetTemperatureBand(TMeteoHourParams& bParams) {
  const TParams& p = GlobalParams();
  bParams.TambMin = p.GetVal(pi_TambMonthMin, -30.0) - 10.0;
  bParams.TambMax = p.GetVal(pi_TambMonthMax, 40.0) + 15.0;
}

tErrorRec ReadMeteoHour(TVarSimulList& aList, TVarSimulList& aMeteo, TSunGeom& aSun, const TMeteoHourParams& aParams,
                        double& bTArrMeas) {
  tErrorRec rec;
  const TDate& d = aList.DateSim;
  const int r = TDateHourDiff(d, aMeteo.DateBeg) + 1;
  const double tMeas = aMeteo.VarSimulTMeas != nullptr ? aMeteo.ValueN(viTMeas, r, vaHour, uiNone, 1.0) : 1.0;
  aList.SetValHSim(viTMeas, tMeas);
  bTArrMeas = 0.0;
  if (tMeas < 0.001) {
    rec.SetError(ewSIM_MissingRecord);
    return rec;
  }
  double globH = aMeteo.ValueN(viGlobHor, r, vaHour, uiNone, 1.0);
  double diffH = aMeteo.ValueN(viDiffHor, r, vaHour, uiNone, 1.0);
  double tAmb = aMeteo.ValueN(viT_Amb, r, vaHour, uiNone, 1.0);
  const double wind = aMeteo.Contains(viWindVel) ? aMeteo.ValueN(viWindVel, r, vaHour, uiNone, 1.0) : 0.0;
  diffH = std::min(diffH, globH);
  if (aParams.AltitudeCorrection && d.Month >= 1 && d.Month <= 12) {
    globH *= aParams.CorrAltitude[d.Month - 1];
    tAmb += aParams.CorrAltTemp * aParams.AltitudeDiff;
  }
  aSun.SetDateToIntervalCenter(d, 60, aParams.TimeShiftMinutes);
  aList.DateSimMI = aSun.fDate;

  const double g = globH / kWm2;
  // The limits allow for the single precision in which meteo values are stored (1600 W/m2 reads 1600.00006).
  constexpr double kTol = 1e-3;
  if (g < -10.0 - kTol || g > 1600.0 + kTol) {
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
    tAmb = 25.0;
  }
  aList.SetValHSim(viGlobHor, globH);
  aList.SetValHSim(viDiffHor, diffH);
  aList.SetValHSim(viT_Amb, tAmb);
  aList.SetValHSim(viWindVel, wind);
  if (aMeteo.Contains(viTArrMes)) bTArrMeas = aMeteo.ValueN(viTArrMes, r, vaHour, uiNone, 1.0);
  return rec;
}

tErrorRec PrepareOrientation(TVarSimulList& aList, const TSunGeom& aSun, const TGeoSite& aSite,
                             const TPlaneOrient& aPlane, bool aUsesPerez, double aGlobIncThresh, bool aWriteAngles,
                             TIncidentHour& bHour) {
  tErrorRec rec;
  const double gh = aList.GetValHSim(viGlobHor) / kWm2;
  const double dh = aList.GetValHSim(viDiffHor) / kWm2;
  TTranspositionResult& t = bHour.Transp;
  TransposePCWithSun(t, aPlane, aSun, gh, dh, aUsesPerez, aSite);
  if (t.TranspositionAlgorithm == trCircSolSeparate) t.DiffIsoT -= t.HorizonT;
  bHour.GlobInc = t.GlobT * kWm2;
  bHour.DiffInc = (t.DiffIsoT + t.HorizonT) * kWm2;
  bHour.AlbInc = t.AlbT * kWm2;
  bHour.BeamInc = t.BeamT * kWm2;
  bHour.CircInc = t.CircSolT * kWm2;
  bHour.GIncThr = 0.0;
  bHour.AngInc = AngInc(aSun.HSolR, aSun.AzSolR, aPlane.Tilt, aPlane.Azim);
  if (aGlobIncThresh > t.GlobT) {
    bHour.GIncThr = bHour.GlobInc;
    bHour.GlobInc = bHour.DiffInc = bHour.BeamInc = bHour.CircInc = bHour.AlbInc = 0.0;
  }
  aList.SetValHSim(viGlobInc, bHour.GlobInc);
  aList.SetValHSim(viDifSInc, bHour.DiffInc);
  aList.SetValHSim(viAlb_Inc, bHour.AlbInc);
  aList.SetValHSim(viCircInc, bHour.CircInc);
  aList.SetValHSim(viGincThr, bHour.GIncThr);
  aList.SetValHSim(viBeamHor, t.BeamH * kWm2);
  aList.SetValHSim(viDifIHor, t.DiffIsoH * kWm2);
  aList.SetValHSim(viCircHor, t.CircSolH * kWm2);
  aList.SetValHSim(viHBndVrt, t.HorizonV * kWm2);
  aList.SetValHSim(viAlbVrt, t.AlbV * kWm2);
  aList.SetValHSim(viBeamNor, t.BeamN * kWm2);
  aList.SetValHSim(viCircNor, t.CircSolN * kWm2);
  aList.SetValHSim(viBeamTrp, t.BeamT * kWm2);
  aList.SetValHSim(viDifITrp, t.DiffIsoT * kWm2);
  aList.SetValHSim(viCircTrp, t.CircSolT * kWm2);
  aList.SetValHSim(viHBndTrp, t.HorizonT * kWm2);
  aList.SetValHSim(viAlbTrp, t.AlbT * kWm2);
  aList.SetValHSim(viGlobTrp, t.GlobT * kWm2);
  if (t.GlobT > aGlobIncThresh) {
    aList.SetValHSim(viBeamNor, 0.0);
    if (aSun.HSolR > 0.03490658 && aSun.SolarConst > 0) {
      const double dni = (gh - dh) / std::sin(aSun.HSolR);
      const double high = aSun.SolarConst * GlobalParams().GetVal(pi_KtHourlyDNIHigh, 0.85);
      if (dni > high) rec.SetError(ewSIM_NormalBeamHigh, {}, IrradArg(dni), ReStr(dni / aSun.SolarConst, 0, 3));
    }
  }
  aList.SetValHSim(viHSol, aSun.HSolR);
  aList.SetValHSim(viAzSol, aSun.AzSolR);
  if (aWriteAngles) {
    aList.SetValHSim(viAngInc, bHour.AngInc);
    aList.SetValHSim(viAngProf, ProfileAngle(aSun.HSolR, aSun.AzSolR, aPlane.Azim));
    aList.SetValHSim(viPlTilt, aPlane.Tilt);
    aList.SetValHSim(viPlAzim, aPlane.Azim);
  }
  return rec;
}

}  // namespace tarvik
