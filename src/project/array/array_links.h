#pragma once
// What the PV array reaches outside itself through narrow interfaces, each with the answer of "no such object":
// - TArrayVariantLinks: the calculation variant that owns the array (its project, system, needs, collector plane,
//   simulation site and variables). The variant class implements it beside its TObjPV base; the array finds it by
//   casting its parent.
// - TArrayPart: an array-wide part whose class lives elsewhere (vendor inverter lists, spectral correction, the
//   detailed wiring of a sub-array). Its class registers a factory; without one the array holds none.
// - TAgeingModel: what the array compares of its ageing object.
// - TBifacialModel: what the array and its checks read of its bifacial model; without one, the model is not used.
#include <cstdint>
#include <memory>

#include <string>

#include "site/orient_params.h"
#include "util/core/error_rec.h"
#include "util/tags/enum_codes.h"
#include "util/tags/tagged_object.h"

namespace tarvik {

class TObjPV;
class TPlanCapteurs;
class TGeoSite;
class TSysteme;
class TVarSimulList;
class TMainArray;
class TPVModule;
class TSEInverterList;
class THWInverterList;
class TSpectralCorrection;
class TTagList;

class TArrayVariantLinks {
 public:
  virtual ~TArrayVariantLinks() = default;
  // The variant's project (a TProjet when well formed), system and user needs; null when absent.
  virtual TObjPV* ProjetObj() const { return nullptr; }
  virtual TSysteme* SystemeObj() const { return nullptr; }
  virtual TObjPV* UserNeedsObj() const { return nullptr; }
  // The collector plane of the variant's incident-energy object.
  virtual TPlanCapteurs* PlanCapteursObj() const { return nullptr; }
  virtual const TGeoSite* SiteSimulObj() const { return nullptr; }
  // The same site for the array's hourly transposition, which sets its albedo to the month's.
  virtual TGeoSite* SiteSimulForHour() const { return nullptr; }
  // The result variables (their DateSim is the hour being simulated); null before a simulation.
  virtual TVarSimulList* VarListObj() const { return nullptr; }
  // The variant simulates identical MPPT inputs once.
  virtual bool UsesOptimizedSimul() const { return false; }
  // The shading scene computes the electrical shading of the module layout during the simulation.
  virtual bool SimulatesModLayoutShading() const { return false; }
  virtual bool PerezUsedInSimul() const { return true; }
  // Time shift of the variant's meteo file, minutes.
  virtual double MeteoTimeShift() const { return 0.0; }
  // The rows of the variant's near-shading scene: the status flags of their pitch (orientation aNoOrient, 0 for
  // trackers, measured as the rows' axis distance) and of their width (inactive bands included). False when the
  // variant has no scene: the flags are then meaningless.
  virtual bool SceneRowsStatus(int32_t /*aNoOrient*/, uint32_t& bPitchFlags, uint32_t& bWidthFlags) const {
    bPitchFlags = bWidthFlags = 0;
    return false;
  }
};

// The variant links of the array's parent, or null.
const TArrayVariantLinks* ArrayVariantLinksOf(const TObjPV* aParent);

// Kinds of array-wide parts held through TArrayPart.
enum tArrayPartKind : int32_t {
  apSEInverterList = 0,
  apHWInverterList,
  apSGInverterList,
  apSpectralCorrection,
  apWiringResistance,
  apLast
};

// The string wiring of a sub-array detailed from lengths, as the system circuit draws it: layout (1 one combiner
// level, 2 two levels), metal (2 aluminium), groups in parallel, the lengths (m) of the string, group and array
// cables and their wire numbers 1..3.
struct TStringWiringLayout {
  int32_t TypeLayout = 0;
  int32_t TypeMetal = 1;
  int32_t NGroupP = 1;
  double LongString = 0, LongGroup = 0, LongChamp = 0;
  int32_t NoSect[4] = {0, 1, 1, 1};
};

class TArrayPart : public TTaggedObject {
 public:
  // An independent copy owned by aNewOwner (the array, or the sub-array for a wiring definition).
  virtual std::unique_ptr<TArrayPart> Clone(TObjPV* aNewOwner) const = 0;
  // 0 when equal, else a set of differences.
  virtual uint32_t IsEqualPart(const TArrayPart& aOther) const = 0;
  // The SolarEdge list drops the inputs of a sub-array (1-based position); the others ignore it.
  virtual void DeleteSubArray(int32_t /*aNoSubArray*/) {}
  // Empties the list (the Huawei list when a sub-array is deleted).
  virtual void ClearAll() {}
  // Declares the part's block in its owner's tag list under that name (an existing object by default).
  virtual void DeclareTag(TTagList& aList, const std::string& aName, int32_t aIndent);
  // The wiring part gives its layout; the others nothing (false).
  virtual bool StringWiringLayout(TStringWiringLayout& /*aLayout*/) const { return false; }

  // ---- Vendor inverter lists (neutral answers for the other parts) ----
  // Physical inverters and strings the list holds.
  virtual int32_t NInverters() const { return 0; }
  virtual int32_t NStrings() const { return 0; }
  // Total nominal AC power of the list's inverters, kW.
  virtual double PNomInvTot() const { return 0; }
  // Per sub-array id: MPPT inputs, equivalent inverters, strings on one input (1 or 2), AC power (kW).
  virtual int32_t NMPPTPerSubArray(int32_t /*aSubArrayId*/) const { return 0; }
  virtual double NInvTotPerSubArray(int32_t /*aSubArrayId*/) const { return 0; }
  virtual int32_t NStringsPerMPPT(int32_t /*aSubArrayId*/, int32_t /*aNoMPPT*/) const { return 1; }
  virtual double PNomACTotSubArray(int32_t /*aSubArrayId*/) const { return 0; }
  // Per sub-array position: equivalent inverters, shared with another sub-array, reference PV power (W).
  virtual double NInvEffOnSubArray(int32_t /*aNoSubArray*/) const { return 0; }
  virtual bool IsSubArrayShared(int32_t /*aNoSubArray*/) const { return false; }
  virtual double SEPNomPVRef(int32_t /*aNoSubArray*/) const { return 0; }
  // Reference power (W) of one optimizer of the sub-array under the SolarEdge rules; 0 without rule.
  virtual double SEPNomOptRef(int32_t /*aNoSubArray*/) const { return 0; }
  // The largest ratio of array to inverter nominal power the SolarEdge rules allow for the sub-array (position;
  // 0: the largest over the array); 0 without rule.
  virtual double SEPNomRatioMax(int32_t /*aNoSubArray*/) { return 0; }
  // The checks of a sub-array (position) against the list: the SolarEdge list accepts the association of its
  // inverter and optimizer (true without rule); the Huawei list's permission for its inverter and optimizer
  // (isAllowed: 1 or less refused, 2 without rule).
  virtual bool SEIsValidAssoc(int32_t /*aNoSubArray*/) { return true; }
  virtual int32_t VendorIsAllowed(int32_t /*aNoSubArray*/) { return 2; }
  // What the rules say of one optimizer string of the sub-array (position): the fewest and most optimizers in
  // series (-9999 undefined) and the largest PV power of the string, W (0: no limit); false without list.
  virtual bool VendorStringRules(int32_t /*aNoSubArray*/, int32_t& bNOptMin, int32_t& bNOptMax, double& bPMaxW) {
    bNOptMin = bNOptMax = -9999;
    bPMaxW = 0;
    return false;
  }
  // Huawei: the most MPPT inputs per inverter the rules allow for the sub-array's (position) inverter and
  // optimizer; -9999 without list or rule.
  virtual int32_t VendorNMPPTMaxPerInverter(int32_t /*aNoSubArray*/) { return -9999; }
  // Huawei, Sungrow: the largest string voltage (V) the rules allow for the sub-array's (position) inverter and
  // optimizer; 0 without list or rule.
  virtual double VendorMaxVoltagePerString(int32_t /*aNoSubArray*/) { return 0; }
  // The list's own check of the whole array (SolarEdge, Huawei); empty without list.
  virtual tErrorRec VerifList(tErrOptions /*aOptions*/) { return {}; }
  // The list's summary for the developer's log (its strings and inverters); empty without list.
  virtual std::string ListText() const { return {}; }
  // Huawei: the AC power (kW) of the inverter input that holds input aNoMPPT of the sub-array (per string,
  // doubled when the input has a second string) and the inputs used on that inverter; false when not found.
  virtual bool HWInputPower(int32_t /*aSubArrayId*/, int32_t /*aNoMPPT*/, double& /*bPNomAC*/,
                            int32_t& /*bNMPPTUsed*/) const {
    return false;
  }
  // Huawei: the PV/AC power ratio of the inverter that holds the first string of the sub-array (id) and the
  // inputs used on it; false when no inverter holds it.
  virtual bool HWInverterOfSubArray(int32_t /*aSubArrayId*/, double& /*bPNomRatio*/, int32_t& /*bNMPPTUsed*/) const {
    return false;
  }

  // ---- Detailed wiring of a sub-array ----
  // Global resistance of the definition, mOhm.
  virtual double ResGlobal() const { return 0; }
  // The module counts of the wiring (modules in series and in parallel per group, groups in series and in
  // parallel, inputs), as the oldest variant files give them beside the field's values.
  virtual void SetWiringCounts(int16_t /*aNPannS*/, int16_t /*aNPannP*/, int16_t /*aNGroupS*/, int16_t /*aNGroupP*/,
                               int16_t /*aNMPPTEff*/) {}

  // ---- Spectral correction ----
  // Takes the default coefficient set of the module's technology.
  virtual void SetDefaultCoeffSetFor(const TPVModule& /*aModule*/) {}
  // The correction object itself (its coefficient set for the report), null for the other parts.
  virtual const TSpectralCorrection* SpectralCorrection() const { return nullptr; }
  // The SolarEdge list itself (its physical inverters for the report), null for the other parts.
  virtual const TSEInverterList* SEList() const { return nullptr; }
  virtual TSEInverterList* SEList() { return nullptr; }
  // The Huawei list itself (its rules and physical inverters), null for the other parts.
  virtual THWInverterList* HWList() { return nullptr; }
};

using TArrayPartFactory = std::unique_ptr<TArrayPart> (*)(TObjPV* aOwner);
// Registered once at start-up by the area that holds the class; a later registration replaces the former.
void RegisterArrayPartFactory(tArrayPartKind aKind, TArrayPartFactory aFactory);
// A new part of that kind owned by aOwner; null when no class is registered.
std::unique_ptr<TArrayPart> CreateArrayPart(tArrayPartKind aKind, TObjPV* aOwner);

// The ageing object of an array, as its comparisons read it.
class TAgeingModel {
 public:
  virtual ~TAgeingModel() = default;
  virtual double ModuleDegradFactor() const = 0;
  // Yearly RMS dispersion of the modules' Isc and Voc degradation, % per year.
  virtual double GetModulesRMSYearISC() const = 0;
  virtual double GetModulesRMSYearVoc() const = 0;
  // Module and mismatch degradation losses (%) of a simulated year.
  virtual double GetDegradLossModule(int32_t /*aYear*/) const { return 0; }
  virtual double GetDegradLossMismatch(int32_t /*aYear*/) const { return 0; }
};

// The array's bifacial model, as the array reads it. The model's area implements it beside its TObjPV base.
// The rows of a 2D bifacial model (sheds, and trackers by the same geometry): its own copy of the orientation,
// the system's pitch and width it was given, and the height of the rows above the ground (m).
struct TBiFacialRows {
  TOrientParams fOrient;
  double ShedPitchSyst = 0, ShedWidthSyst = 0, HeightGr = 0;
};

class TBifacialModel {
 public:
  virtual ~TBifacialModel() = default;
  // The model chosen for the variant (bmNotUsed: none).
  virtual tBifacialModelKind BifacialModelKind() const = 0;
  // Fraction of the rear irradiance the modules convert, relative to the front.
  virtual double BiFacialityFactor() const = 0;
  // The model's own check, with the checks' options and starting code.
  virtual tErrorRec VerifBiFacial(tErrOptions aOptions, TErrorCode aErrCodeBeg) const = 0;
  // The rows the 2D models (bmSheds2D, bmTrackers2D) keep for themselves, when the model owns them; the variant
  // keeps them consistent with its own geometry.
  virtual TBiFacialRows* ShedModel() { return nullptr; }
  // Yearly ground albedo under the rows.
  virtual double GetGroundAlbedoYear() const { return 0.0; }
  virtual void SetGroundAlbedoYear(double /*aGroundAlbedo*/) {}
  // The ground albedo is given month by month (no yearly value to set).
  virtual bool UsesAlbedoMonth() const { return false; }
  // The 2D model (sheds or trackers) takes the rows' geometry from the system and its operating parameters from
  // the system's (a variant just read).
  virtual void RefreshFromSystem() {}
};

}  // namespace tarvik
