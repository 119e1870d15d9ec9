#pragma once
// The part of a run that the meteo file, the site and the collector plane give: for each hour the meteo values
// with their checks and the sun, then the incident irradiance of each orientation the plane has. The steps of the
// system kinds (array, inverters, grid, batteries, pumps) build on it; on its own it simulates the irradiance of a
// variant without a system.
//
// The objects stay their owner's and must outlive the run; the plane is moved by trackers during an hour and put
// back at its end.
#include <memory>

#include "simulation/engine/meteo_hour.h"
#include "simulation/engine/simulation.h"

namespace tarvik {

class TMeteo;
class TGeoSite;
class TPlanCapteurs;
class TSunGeom;

// The four incident variables whose buffers a step clears and accumulates per orientation.
inline constexpr TVarIdent kIncidentVarIdents[] = {viGincThr, viGlobInc, viDifSInc, viAlb_Inc};

class TIrradianceRun : public TSimulVariant {
 public:
  TIrradianceRun(TVarSimulList& aList, TMeteo& aMeteo, const TGeoSite& aSite, TPlanCapteurs& aPlane,
                 const TDate& aDateDebS, const TDate& aDateFinS);
  ~TIrradianceRun() override;

  TVarSimulList& VarList() override { return fList; }
  TDate DateDebS() const override { return fDebS; }
  TDate DateFinS() const override { return fFinS; }
  void SetDateFinS(const TDate& aDate) override { fFinS = aDate; }
  TErrorList& ErrorList() override { return fErrors; }

  // Prepares the variables' buffers, the sun on the site, the thresholds and the temperature band.
  tErrorRec SimulInitialisations(TSimulation& aRun) override;
  // Meteo of the hour; without a meteo warning, the incident irradiance of the orientations (an hour with a meteo
  // warning keeps only its corrected meteo values).
  tErrorRec ExecuteSimulationStep(TSimulation& aRun) override;

  // The incident irradiance of orientation aNoOrient for the current hour (the plane takes its orientation for the
  // sun of the hour); aWriteAngles for orientation 0 or 1.
  tErrorRec PrepareOrientation(int aNoOrient);

  TMeteoHourParams MeteoParams;
  bool UsesPerez = true;
  double GlobIncThresh = 7.0;  // W/m2
  TIncidentHour Hour;
  double T_ArrMeas = 0.0;

 private:
  TVarSimulList& fList;
  TMeteo& fMeteo;
  const TGeoSite& fSite;
  TPlanCapteurs& fPlane;
  TDate fDebS, fFinS;
  TErrorList fErrors;
  std::unique_ptr<TSunGeom> fSun;
  TMeteoHourCells fCells;
  int fNoOrientA = -1;
};

}  // namespace tarvik
