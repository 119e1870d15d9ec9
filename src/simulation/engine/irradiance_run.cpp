/*
 * Drives the meteo file, the sun and the collector plane through a simulated hour and leaves the
 * hour's physics to the free functions of meteo_hour. SimulInitialisations has to succeed first,
 * since it creates fSun and binds fCells, which each step uses. A step then reads the meteo and,
 * only when that gives no error or warning, transposes the irradiance onto orientation 1; Hour and
 * the bound cells receive the result.
 */
#include "simulation/engine/irradiance_run.h"

#include <algorithm>

#include "base/environment/params.h"
#include "meteo/meteo.h"
#include "project/orientation/coll_plane.h"
#include "simvars/var_simul_list.h"
#include "site/geo_site.h"
#include "site/sun_position.h"

namespace tarvik {

TIrradianceRun::TIrradianceRun(TVarSimulList& aList, TMeteo& aMeteo, const TGeoSite& aSite, TPlanCapteurs& aPlane,
                               const TDate& aDateDebS, const TDate& aDateFinS)
    : fList(aList), fMeteo(aMeteo), fSite(aSite), fPlane(aPlane), fDebS(aDateDebS), fFinS(aDateFinS) {}

TIrradianceRun::~TIrradianceRun() = default;

tErrorRec TIrradianceRun::SimulInitialisations(TSimulation&) {
  tErrorRec rec;
  if (!fMeteo.VarMeteo) {
    rec.SetError(efSIM_InvalidMeteo);
    return rec;
  }
  (void)fList.InitSimulData(smSimul);
  fList.DateSim = fDebS;
  fSun = std::make_unique<TSunGeom>(fSite, fDebS);
  fCells.Bind(fList, *fMeteo.VarMeteo);
  GlobIncThresh = GlobalParams().GetVal(pi_Simul_GlobIncThresh, 7.0);
  SetTemperatureBand(MeteoParams);
  MeteoParams.TimeShiftMinutes = fMeteo.TimeShift;
  return rec;
}

// Does not put the plane's angles back: ExecuteSimulationStep saves them before the call and
// restores them after it. Orientation 0 asks the plane for orientation 1.
tErrorRec TIrradianceRun::PrepareOrientation(int aNoOrient) {
  double tilt = fPlane.InclPlR, azim = fPlane.AzPlR;
  fPlane.OrientationPlanCapteursSun(*fSun, std::max(aNoOrient, 1), tilt, azim);
  fNoOrientA = aNoOrient;
  return tarvik::PrepareOrientation(fCells, *fSun, fSite, TPlaneOrient{tilt, azim}, UsesPerez, GlobIncThresh,
                                    aNoOrient <= 1, Hour);
}

tErrorRec TIrradianceRun::ExecuteSimulationStep(TSimulation&) {
  const double tilt = fPlane.InclPlR, azim = fPlane.AzPlR;
  tErrorRec rec = ReadMeteoHour(fList, fCells, *fSun, MeteoParams, T_ArrMeas);
  if (rec.HasNoErrorOrWarning()) {
    for (TVarIdent v : kIncidentVarIdents) {
      fList.SetValHSim(v, 0.0);
      fList.SetValASim(v, 0.0);
      fList.SetValBSim(v, 0.0);
    }
    fNoOrientA = -1;
    // Without a system the first orientation stands for the plane.
    rec.KeepFirstError(PrepareOrientation(1));
  }
  fPlane.InclPlR = tilt;
  fPlane.AzPlR = azim;
  return rec;
}

}  // namespace tarvik
