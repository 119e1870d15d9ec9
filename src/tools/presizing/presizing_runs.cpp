#include "tools/presizing/presizing_runs.h"

#include <string>

#include "tools/presizing/presizing_economics.h"

namespace tarvik {

int PresizeMonthDays(int aMonth) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return aMonth >= 1 && aMonth <= 12 ? kDays[aMonth - 1] : 365;
}

void PresizeGridCompute(TDimensGrid& bModel, bool aDerivePrices) {
  bModel.Meteo.SetSite(bModel.Site);
  bModel.Meteo.TypeCalcul[3] = true;  // onto the plane
  bModel.Meteo.TypeCalcul[6] = true;  // incidence angle
  // The months every time, not only when none are computed yet: the plane, the season or the site may have changed
  // on the page since the last months, and a year of 22 steps a day costs little beside stale figures.
  bModel.Meteo.CalculAnnee(22);
  bModel.CalculSysteme();
  if (aDerivePrices) DeriveGridPrices(bModel);
}

TPresizeGridMonth PresizeGridMonth(const TDimensGrid& aModel, int aMonth) {
  const double days = PresizeMonthDays(aMonth);
  TPresizeGridMonth r;
  r.GlobHor = aModel.Meteo.Global(1, aMonth - 1) / 3.6 / days;
  r.GlobPlane = aModel.Meteo.Global(3, aMonth - 1) / 3.6 / days;
  r.Out = aModel.EOutOndul[static_cast<size_t>(aMonth)] / 3.6;
  r.OutDay = r.Out / days;
  return r;
}

void PresizeStandaloneOpen(TDimensIsole& bModel) {
  // Monthly meteo, the seed's first year of days, the needs and the battery: the steps before the search.
  bModel.RestartYears();
  bModel.CalculPNomPVGlob(1 | 2 | 4 | 8, 0.1);
}

double PresizeStandaloneRefresh(TDimensIsole& bModel, bool aResize) {
  if (aResize) bModel.CalculBatterie();
  bModel.CalculSyst = false;
  bModel.fPNomPV = bModel.CalculPNomPVReq(0.1);
  return bModel.fPNomPV;
}

void PresizePumpOpen(TDimensPump& bModel) {
  bModel.TankVolume = bModel.TankVolumeAuto();
  bModel.CalculMeteo();
  bModel.RestartYears();
  bModel.CalculEJour = false;
  bModel.CalculEIncJour();
}

double PresizePumpRefresh(TDimensPump& bModel, bool aFromAutonomy, bool aFromTank, std::string* bMessage) {
  if (aFromAutonomy) bModel.TankVolume = bModel.TankVolumeAuto();
  if (aFromTank) bModel.NJourStock = bModel.NJourAutonomie(0);
  bModel.CalculSyst = false;
  std::string message;
  bModel.fPNomPV = bModel.CalculPNomPVReq(0.1, message);
  if (bMessage != nullptr) *bMessage = message;
  return bModel.fPNomPV;
}

}  // namespace tarvik
