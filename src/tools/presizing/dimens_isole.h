#pragma once
// The stand-alone pre-sizing model: from the monthly irradiation on a collector plane (TMeteoMens) and the
// household's uses, one year of daily values (irradiation on the plane from a random synthetic year, needs), the
// battery for a number of days of autonomy, and the battery's state of charge simulated day by day for a PV power,
// which gives the loss-of-load probability (LOL). The search of the power that meets a required LOL, over one
// random year or many, is here too. Stored as ".PSS" files; the pumping model (dimens_pump.h) derives from it.
//
// Energies in MJ (irradiations in MJ/m² summed over the period), powers in W, the battery in V and Ah (at the
// 10-hour rate). Monthly arrays: positions 1..12 the months, 13 the year; daily arrays: 1..365 the day of the year
// (position 0 unused in both).
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/objects/obj_pv.h"
#include "meteo/meteo_mens.h"
#include "project/needs/household.h"
#include "site/geo_site.h"

namespace tarvik {

class TTagList;
class TDOSStr;

class TDimensIsole : public TObjPV {
 public:
  using TMonthly = std::array<double, 14>;
  using TDaily = std::array<double, 366>;
  // The bounds of every stepping loop of the searches.
  static constexpr int kMaxSearchSteps = 100;
  static constexpr int kMaxRefineSteps = 201;
  // The largest number of random years CalculPNomPVYears adds in one call.
  static constexpr int kMaxYearsPerCall = 1000;

  TDimensIsole();
  ~TDimensIsole() override;
  std::string_view ClassName() const override { return "TDimensIsole"; }
  std::unique_ptr<TTaggedObject> NewInstance() const override;
  void SetTagList(int options) override;
  tErrorRec Read(TDOSStr& stream) override;
  tErrorRec ReadLegacyBody(TDOSStr& stream) override;
  // From a stand-alone or pumping model: the common fields, the plane, the site and the uses (a model that borrows
  // its uses keeps its lender's unless the source borrows too); neither the year statistics nor the pumping fields.
  void CopyInst(const TObjPV& source) override;

  // The defaults of the efficiencies and prices, from the hidden parameters.
  virtual void SetDefaultValues();

  // ---- The household's uses: owned by the model, or lent by a caller (who keeps it alive).
  THouseHoldUses* HouseHoldUses() const { return fUses; }
  void LendHouseHoldUses(THouseHoldUses* aUses);
  // Told by the object held, not by the flag word (which a file's "Flags" line rewrites).
  bool OwnsHouseHoldUses() const { return fOwnedUses != nullptr && fUses == fOwnedUses.get(); }

  // ---- The chain of the computation, each step reusing the previous ones
  // The plane's monthly irradiation (Meteo.CalculAnnee): the switches of the transposition, the horizon when one
  // is set, and the incidence angle.
  void CalculMeteo();
  // Daily needs of the reference year and the mean power of the uses.
  void CalculDemandeJour();
  // Daily irradiation on the plane: a new random year of daily horizontal values (nothing while CalculEJour).
  void CalculEIncJour();
  // The battery voltage (when 0) and its capacity for NJourStock days of the largest needs.
  void CalculBatterie();
  // Battery energy in MJ (bit 0: kWh; bit 1: without the 100-hour factor) and the usable part.
  double EBattBrute(int aOptions) const;
  double EBattNette(int aOptions) const;
  // Days of autonomy of the battery for the daily need of a period (0 the year; 1..12 the uses' period list).
  virtual double NJourAutonomie(int aNoMois) const;
  // The day-by-day simulation of the year for a PV power (W); nothing while CalculSyst.
  virtual void CalculSysteme(double aPNomPV);
  // The percentage of the year's time without supply at a PV power.
  double CalculPLOL_PC(double aPNomPV);
  static double UBatterieDefautOf(double aPMoyUtile);
  double UBatterieDefaut() const { return UBatterieDefautOf(PMoyUtile); }

  // ---- The searches
  // The PV power (W) whose LOL is the required one (aEpsi: the tolerance on the LOL, percent).
  virtual double CalculPNomPVReq(double aEpsi);
  // The steps of aOptions: bit 0 monthly meteo, 1 a new random year, 2 the needs, 3 the battery, 4 the search
  // (its result returned, else 0).
  double CalculPNomPVGlob(int aOptions, double aEpsi);
  // aNYears more random years (1..kMaxYearsPerCall) in the statistics of the required power.
  void CalculPNomPVYears(int aNYears);
  // A quick default power (W) from the worst month, with its battery voltage and capacity.
  double CalculPuissPVDefaut();

  // The random years: the seed makes every year repeat (each year its own draw), so that the same case gives the
  // same figures in the window and on the command line; a model whose seed is cleared draws from the clock.
  static constexpr uint64_t kDefaultRandomSeed = 1;
  std::optional<uint64_t> RandomSeed = kDefaultRandomSeed;
  // The next year drawn is the seed's first again (a result page opened anew shows the year it showed).
  void RestartYears() { fYearsDrawn = 0; }

  TMeteoMens Meteo;
  TGeoSite Site;  // stored as the site of the pre-sizing; copied into Meteo by CalculMeteo
  std::unique_ptr<TObjPV> Horizon;  // a horizon read with the model (kind pvHorizon), or none

  int32_t fNPass = 0;
  double NJourStock = 4, RequiredLOL = 5, UBatterie = 0;
  double EfficChamp = 0, EfficBatt = 0, SOCMin = 0, GenerEffic = 0;
  double PrixMod1 = 0, PrixMod10 = 0, PrixMod100 = 0, PrixMod1000 = 0;
  double PrixSpecBatt = 0, PrixRegul = 0, PrixMontage = 0, Amortiss = 0, TauxInteret = 0, ScalingExp = 0;
  double C100_C10 = 0;
  double PrixPumpSurf = 0, PrixPumpWell = 0, PrixRegulPmp = 0, PrixRegulConvPmp = 0;
  double CBatteries = 200, PMoyUtile = 0, fPNomPV = 500;
  double Investment = 0, EnergyCost = 0;
  bool CalculEJour = false, CalculSyst = false;
  TMonthly EGlobHorM{}, EnIncidM{}, EOutChamp{}, ESurplus{}, EDemande{}, SOCMoyen{}, TLossLoad{}, ELossLoad{};
  TDaily EGlobHorJ{}, EnIncidJ{}, EDemandeJ{}, SOCJour{};

  double PLOLReq_Used = 0, UBatterie_Used = 0, CBatterie_Used = 0, SOCMin_Used = 0;
  double PNomPV_Aver = 0, PNomPV_RMS = 0, PNomPV_P99 = 0, PNomPV_Worst = 0;
  int32_t NPNomPV_Accum = 0;
  std::vector<double> PNomPVYears;

 protected:
  // A model of another kind (the pumping model).
  explicit TDimensIsole(tObjPVType aKind);
  bool GetCalculBit(int n) const { return ((Calcul >> n) & 1u) != 0; }
  void SetCalculBit(int n, bool v) { Calcul = v ? (Calcul | (1u << n)) : (Calcul & ~(1u << n)); }
  // The plane's and site's tags shared with the other pre-sizing models, then this model's.
  void AddIsoleTags(int ind, bool reading);
  // The 16 (+6) reals of the older untagged layout, after the monthly meteo part; false on a stream error.
  bool ReadLegacyIsoleReals(TDOSStr& stream);
  // Sunrise and sunset on the plane (solar hours) on the 15th of a month, and the time between.
  struct TDayProfile {
    double Rise = 12, Set = 12, Duration = 0;
  };
  const TDayProfile& DayProfile(int aMonth);
  // The pumping model leaves the household's uses out of its stored form.
  virtual bool StoresHouseHoldUses() const { return true; }

 private:
  // The state of one step and its accumulators; returns the new SOC.
  double SOCNext(int aMonth, double aSOC, double aFracJour, double aBilanEn);
  void UsesChanged();

  THouseHoldUses* fUses = nullptr;
  std::unique_ptr<THouseHoldUses> fOwnedUses;
  uint64_t fYearsDrawn = 0;
  double fEB = 0;  // the battery's energy during a simulation, MJ
  bool fSOCWarned = false;  // the developer warning of a battery without voltage or capacity was given
  std::array<TDayProfile, 13> fProfiles{};
  // The plane and site the profiles belong to.
  double fProfLat = 1e9, fProfTilt = 1e9, fProfAzim = 1e9;
};

void RegisterDimensIsoleClass();

// Shared by the three pre-sizing models: the site, the plane's and the horizon's stored tags (the horizon written
// when the horizon switch is on, always read).
void AddPresizingPlaneTags(TTagList& aList, int aInd, TGeoSite& aSite, TMeteoMens& aMeteo,
                           std::unique_ptr<TObjPV>& aHorizon, bool aReading, TObjPV* aOwner);
// Whether n reals remain to be read (missing bytes of a real would read as zeros).
bool PresizingRealsLeft(const TDOSStr& aStream, int aN);
// The error of an older file that ends inside its values.
tErrorRec PresizingCutError(const TDOSStr& aStream, const std::string& aWhat);
// After a read: the monthly meteo takes the horizon read (none when there is none).
void PresizingAttachHorizon(TMeteoMens& bMeteo, const std::unique_ptr<TObjPV>& aHorizon);
// The monthly meteo part of the older untagged files: an old collector plane (its tilt and azimuth become the
// plane's), the site, six switch bytes and, when the horizon's switch is on, the horizon.
tErrorRec PresizingReadLegacyMeteo(TDOSStr& stream, TGeoSite& bSite, TMeteoMens& bMeteo,
                                   std::unique_ptr<TObjPV>& bHorizon, TObjPV* aOwner);
// The monthly meteo of a pre-sizing: the site copied in, transposition onto the plane and incidence angle (the
// horizon when one is set), the year computed with aNPas instants a day.
void PresizingCalculMeteo(TMeteoMens& aMeteo, const TGeoSite& aSite, int aNPas);

}  // namespace tarvik
