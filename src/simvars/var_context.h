#pragma once
// What a variable list and the values derived from it need to know of the object that owns the list: its kind,
// period, file version and system kind, and, for a calculation variant, its system, PV array (with what the
// variables need of its first sub-array and bifacial model), battery and back-up generator. The orientation record and its
// computations are the site area's (site/orient_params.h, site/orient_calc.h).
//
// The owners (variant, meteo file, measured data, one simulation of a series) live in higher layers. The
// variables reach them only through the small abstract classes below; each method has a default that gives
// the answer for "no such object" (no variant, no battery, no bifacial model...), so that an owner overrides
// only what it really holds. A list without an owner uses NoOwnerContext().
//
// The interfaces are read-only views: every method is const and allocates nothing, so that they may be
// called on the hourly path.
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "util/core/error_rec.h"
#include "util/core/version_number.h"
#include "util/tags/enum_codes.h"
#include "util/text/date_type.h"

namespace tarvik {

class TGeoSite;
class TObjPV;
class TParSimul;
class TTaggedObject;

// ---------------------------------------------------------------------------------------------------------------
// Storage and stand-alone components.
class TBatteryContext {
 public:
  virtual ~TBatteryContext() = default;
  // Reference temperature, °C.
  virtual double BattTempRef() const { return 20.0; }
  // Current (coulombic) efficiency, 0..1.
  virtual double EfficI() const { return 1.0; }
  // Effective capacity (Ah) at a current and a temperature; a NaN current or temperature takes the model's
  // default (the C100 current for aOpt 2, the reference temperature).
  virtual double CapacityEffGlob(int aOpt, double aIBattGlob, double aTBatt) const;
  // Dissociated electrolyte mass per cell for a gassing current and a temperature.
  virtual double GassingMass(double aIGassing, double aTBatt) const;
  // Current equivalent of the change of state of charge from SOCDeb to SOCFin over aDuree hours at a mean
  // current and a temperature (A).
  virtual double IChargeBalance(double SOCDeb, double SOCFin, double IBMoy, double TBatt, double aDuree) const;
  // Multiplier between the current of one battery string and the battery's current.
  virtual int MultCurrent(bool aModeAff) const;
};

class TGeneratorContext {
 public:
  virtual ~TGeneratorContext() = default;
  // Nominal power (kW) and fuel consumption per hour at nominal power (litres).
  virtual double PNomGen() const { return 0.0; }
  virtual double CFuelHor() const { return 0.0; }
};

// ---------------------------------------------------------------------------------------------------------------
// PV array. The components' view of the array (components/converters/sub_array_view.h) extends this one: the
// project's array implements that single interface, and the variables see only the part below.
class TArrayContext {
 public:
  virtual ~TArrayContext() = default;
  // Bifaciality factor of the array's bifacial model; 0 when the array has no model in use.
  virtual double BiFacialityFactor() const { return 0.0; }
  // Mean power factor of a month (0 = year).
  virtual double CosPhiAver(int aMonth) const;
  virtual bool IsConcentrating() const { return false; }
  virtual bool UsesSandiaModel() const { return false; }
  virtual bool UsesAmorphous() const { return false; }
  virtual bool UsesBiFacial() const { return false; }
  // The controller of the first sub-array converts its input (MPPT or DC-DC): a stand-alone array's output is
  // then the converter's; false without a controller.
  virtual bool FirstControllerHasConverter() const { return false; }
  // The first sub-array of a stand-alone or pumping system works through an MPPT converter (true without one).
  virtual bool FirstUsesMPPTConverter() const { return true; }
  // Sum over the sub-arrays of the nominal PV power (kWp) for an orientation and a power kind (0, 0: all).
  virtual double PNomPV(int aNoOrient, int aPNomKind) const;
  // Nominal power of reference (kWp).
  virtual double PNomRef() const { return 0.0; }
  // Total module and cell areas, m2.
  virtual double ModulesArea(int aOptions) const;
  virtual double CellsArea() const { return 0.0; }
};

// ---------------------------------------------------------------------------------------------------------------
// Project system.
class TSystemContext {
 public:
  virtual ~TSystemContext() = default;
  virtual tSystemType SystemType() const { return stNone; }
  // Batteries in series and in parallel; 1 and 1 without a battery bank, so that they may divide.
  virtual int NBattSerie() const { return 1; }
  virtual int NBattParall() const { return 1; }
  virtual const TBatteryContext* Batterie() const { return nullptr; }
  virtual const TGeneratorContext* Generatrice() const { return nullptr; }
  // tan (arccos (aCosPhi)) x aSign, the cosine first limited to 0..1.
  virtual double GetTanPhi(double aCosPhi, double aSign) const;
  // Battery temperature for an ambient temperature and a month; the ambient itself by default.
  virtual double TempBatterie(double aTAmb, int aNoMois) const;
  virtual bool usesGridStorage() const { return false; }
  virtual bool IsNoGridInjection() const { return false; }
  virtual bool UsesBackUp() const { return false; }
};

// ---------------------------------------------------------------------------------------------------------------
// Result record of old variant files: one for the year, one per month. AccSys holds the system accumulations
// (a grid system 5 entries, a DC-grid system 2, a stand-alone system 14 or 19, a pumping system 20).
struct TResult {
  double NHAcc = 0, GlobHor = 0, DiffHor = 0, GlobInc = 0, DiffInc = 0, AlbInc = 0, DirInc = 0, GlobIAM = 0,
         GlobOmbre = 0, GlobEff = 0, EChampPMax = 0, IChamp = 0, EPerteOhm = 0, EPerteMism = 0, EChampUNom = 0,
         EChampNette = 0, EPerteModules = 0, EDemande = 0, EUtilisee = 0, ESurplus = 0, DTChGlob = 0, TChampON = 0,
         TMExt = 0, VitVent = 0, SOCBatt = 0, UBatterie = 0, TMExtON = 0, TMCapt = 0, UChamp = 0, UBattCh = 0,
         UBattDech = 0, SOCFin = 0, StateOfWear = 0;
  int32_t NVAccSys = 0;
  std::vector<double> AccSys;
  // Entry n of AccSys, 0 beyond the stored entries.
  double AccSysEntry(int n) const { return n >= 0 && n < static_cast<int>(AccSys.size()) ? AccSys[n] : 0.0; }
};

// ---------------------------------------------------------------------------------------------------------------
// The owner of a variable list. The default answers are those of a list without an owner.
class TVariantContext;

class TVarOwnerContext {
 public:
  virtual ~TVarOwnerContext() = default;

  // Kind of owner. A measured-data variant is a calculation variant too; measured data is a meteo object too.
  virtual bool IsCalcVariant() const { return false; }
  virtual bool IsMeasVariant() const { return false; }
  virtual bool IsMeteo() const { return false; }
  virtual bool IsDataMes() const { return false; }
  virtual bool IsSimulSpec() const { return false; }
  virtual bool IsUserNeeds() const { return false; }

  // Period of the owner's data (simulation period of a variant, file period of a meteo object or measured
  // data, period of a simulation of a series); HasPeriod false: no period (the dates keep their zero value).
  virtual bool HasPeriod() const { return false; }
  virtual TDate PeriodBegin() const { return TDate{}; }
  virtual TDate PeriodEnd() const { return TDate{}; }

  // Version of the owner's file: HasVersion false for owners without one (a simulation of a series).
  virtual bool HasVersion() const { return false; }
  virtual TVersion GetVersion() const { return TVersion{}; }

  // System kind and nominal PV power (kWp) of the owner, as the list takes them (a variant: its system's kind
  // and its array's PNomPV (0, 0); measured data: its own), and whether the owner's array concentrates.
  virtual tSystemType SystemType() const { return stNone; }
  virtual double PNomArray() const { return 0.0; }
  virtual bool IsConcentrating() const { return false; }

  // The owner as a calculation variant (nullptr for other owners).
  virtual const TVariantContext* AsVariant() const { return nullptr; }
  // The owner as a stored object (file name, error position and text of a failed read); nullptr when it is
  // not one.
  virtual TObjPV* AsObjPV() const { return nullptr; }
};

// A calculation variant or a measured-data variant. Without a system or an array the derived values use the
// answers of a list without a variant.
class TVariantContext : public TVarOwnerContext {
 public:
  bool IsCalcVariant() const override { return true; }
  bool HasVersion() const override { return true; }
  const TVariantContext* AsVariant() const override { return this; }
  tSystemType SystemType() const override;
  double PNomArray() const override;
  bool IsConcentrating() const override;

  // Simulation period.
  virtual TDate DateDebS() const { return PeriodBegin(); }
  virtual TDate DateFinS() const { return PeriodEnd(); }
  virtual const TSystemContext* Systeme() const { return nullptr; }
  virtual const TArrayContext* MainArray() const { return nullptr; }
  // Strategy of the variant's grid storage.
  virtual tGridStorageStrategy GridStorageStrategy() const { return gsNoStorage; }
  virtual bool UsesSelfConsumption() const { return false; }
  virtual bool usesGridStorage() const { return false; }
  // Resets a batch parameter and sets it from the variant's data; nothing for nullptr.
  virtual tErrorRec GetParSimul(TParSimul* aParSimul) const;
};

// The shared context of a list without an owner.
const TVarOwnerContext& NoOwnerContext();
// The owner context of a stored object that owns variables: the object itself when its class also derives from
// TVarOwnerContext (a variant, a meteo object), nullptr otherwise.
const TVarOwnerContext* OwnerContextOf(const TTaggedObject* aOwner);


}  // namespace tarvik
