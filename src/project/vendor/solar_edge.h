#pragma once
// The SolarEdge architecture: strings of power optimizers, each string on one input of a physical SolarEdge
// inverter, an inverter taking strings of several sub-arrays of the same inverter file. TSEInverterInputs is one
// physical inverter (the sub-array of each of its strings, and its reference sub-array); TSEInverterList holds
// the array's inverters, the rules read from "SolarEdge_Rules.csv", fills the inverters from the sub-arrays'
// declarations, gives the counts back to them and checks the design.
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "project/vendor/vendor_array.h"
#include "util/core/error_rec.h"
#include "util/tags/enum_codes.h"
#include "util/tags/tagged_object.h"
#include "util/tags/tags_object_list.h"

namespace tarvik {

class TSEInverterList;

class TSEInverterInputs : public TTaggedObject {
 public:
  TSEInverterInputs(TSEInverterList* aParent = nullptr, int32_t aNoInputID = 0, int32_t aNoSubArray = 0);
  std::string_view ClassName() const override { return "TSEInverterInputs"; }
  // "ref,s1,s2,...," : the reference sub-array, then the sub-array of each string; reading stops at an empty,
  // zero or non-numeric field and skips negative ones.
  void ReadTagField(std::string& text) override;
  std::string WriteTagField() override;

  TVendorArray* MainArray() const;
  int32_t NStrings() const { return static_cast<int32_t>(NoSAStringsList.size()); }
  int32_t NoSubArrayParS(int32_t aNoString) const;
  std::string SubArrayName(int32_t aNoStr) const;
  int32_t NInputsOnSA(int32_t aNoSubArray) const;
  bool HasSubArray(int32_t aNoSubArray) const { return NInputsOnSA(aNoSubArray) > 0; }
  bool IsHomogeneous() const;
  std::string NomFInverter() const;
  std::string InverterModel() const;
  // kW.
  double PNomInverter() const;
  uint32_t isEqual(const TSEInverterInputs* aInverterExt) const;
  int32_t HasInvalidSubArray() const;
  // W for a string, kW for the inverter.
  double PRefString(int32_t aNoStr, tPRefSizingMode aMode) const;
  double PRefInverter(tPRefSizingMode aMode) const;
  double PNomRatio(tPRefSizingMode aMode) const;
  tErrorRec VerifSEInverter() const;
  std::string DisplayStr(int32_t aOptions) const;

  TSEInverterList* ParentList = nullptr;
  int32_t NoInvInputsID = 0;
  int32_t NoSubArrayRef = 0;
  std::vector<int32_t> NoSAStringsList;
};

class TSEInverterList : public TTaggedObject {
 public:
  static constexpr const char* kFileName = "SolarEdge_Rules.csv";

  explicit TSEInverterList(TVendorArray* aParent = nullptr, bool aReadRules = false);
  ~TSEInverterList() override;
  std::string_view ClassName() const override { return "TSEInverterList"; }
  std::unique_ptr<TTaggedObject> NewInstance() const override;
  void SetTagList(int aOptions) override;

  void CopyInst(const TSEInverterList& aSource, TVendorArray* aMainArray);
  uint32_t isEqual(const TSEInverterList* aOther) const;
  void ClearList() { SEInvInputsList.clear(); }

  // ---- Inverters ----
  int32_t NSEInverter() const { return static_cast<int32_t>(SEInvInputsList.size()); }
  TSEInverterInputs* SEInverterInputs(int32_t aNoInvInputs) const;
  TSEInverterInputs* AppendInverter(int32_t aNoSubArrayRef);
  void CreateInverter(int32_t aNoInv);
  void DeleteInverter(int32_t aNoInv);
  void DeleteEmptyInverters();
  void DeleteSubArray(int32_t aNoSubArray);

  // ---- Totals ----
  double PNomInvTot() const;
  double PNomRatioAver() const;
  int32_t SENInverter(const std::string& aNomFInverter) const;
  double SEPNomPV(const std::string& aNomFInverter) const;
  int32_t SENOptParall(const std::string& aNomFInverter) const;
  int32_t NInvConcOnSubArray(int32_t aNoSubArray) const;
  int32_t NStringsDefOneSubArray(int32_t aNoSubArray) const;
  bool IsSubArrayShared(int32_t aNoSubArray) const;
  int32_t SENoInverter(int32_t aNoSubArray, int32_t aNoString) const;
  double NInvEffOnSubArray(int32_t aNoSubArray) const;
  int32_t NStringsOnInverter(int32_t aNoInverter) const;
  int32_t NStringsOnInvMax() const;
  int32_t NoStringInMainArray(int32_t aNoInverter, int32_t aNoString) const;

  // ---- Rules ----
  tErrorRec ReadSolarEdgeRules();
  tErrorRec ReadSolarEdgeRulesFrom(const std::string& aPath);
  std::string SEInverterName(int32_t aNoSubArray) const;
  double SEInverterPower(int32_t aNoSubArray) const;
  // Some sub-array's inverter has a nominal AC power above aPower (kW).
  bool HasHighPowerInv(double aPower) const;
  // The position (from 1) of the last inverter whose id is above aNoInvDeb, whose reference sub-array is above
  // aNoSubArray and which holds exactly one string; 0 when none.
  int32_t NextInvAlone(int32_t aNoInvDeb, int32_t aNoSubArray) const;
  TSolarEdgeInvKind SEInverterKind(const std::string& aInvName);
  TSolarEdgeInvKind SEInverterKind(int32_t aNoSubArray);
  int32_t SENoLineData(TSolarEdgeInvKind aKind, const std::string& aOptModel);
  std::string SEFieldData(int32_t aNoSubArray, int32_t aNoCol);
  bool SEIsOptAllowed(TSolarEdgeInvKind aKind, const std::string& aOptModel) { return SENoLineData(aKind, aOptModel) > 0; }
  // By the category of the inverter of sub-array aNoSubArray.
  bool SEIsOptAllowed(int32_t aNoSubArray, const std::string& aOptModel) {
    return SEIsOptAllowed(SEInverterKind(aNoSubArray), aOptModel);
  }
  bool SEIsInvAllowed(const std::string& aInvModel, const std::string& aOptModel) {
    return SENoLineData(SEInverterKind(aInvModel), aOptModel) > 0;
  }
  bool SEIsOptOld_BFV6_64(int32_t aNoSubArray) const;
  double SEPNomRatioMax(int32_t aNoSubArray);
  static tPRefSizingMode PRefSizingMode();
  double SEPNomPVRef(int32_t aNoSubArray, tPRefSizingMode aMode) const;
  double SEPNomOptRef(int32_t aNoSubArray, tPRefSizingMode aMode) const;
  double SEPNomPerString(int32_t aNoSubArray, int32_t aNOptSerie);
  double SEPMaxPerString(int32_t aNoSubArray, int32_t aNOptSerie);
  bool IsValidAssoc(int32_t aNoSubArray) { return SEPNomPerString(aNoSubArray, 0) > 0; }
  int32_t SENOptSerieMin(int32_t aNoSubArray);
  int32_t SENOptSerieMax(int32_t aNoSubArray, bool aPNomAC_Predef);

  // ---- Fill and feedback ----
  void SetNStringMax();
  void FillSEInvInputList();
  int32_t TryAddString(int32_t aNoInv, int32_t aNoSubArray);
  void FillSEInvKindList(int32_t aOption);
  // A text for the log by option bits: 0..2 the inverter aNoInv (0: every inverter) with its reference power (bit
  // 1) and power ratio (bit 2); 4 the inverter of every string of every sub-array; 6 the optimizers of the
  // database the rules allow with the inverter aInvName; 8 one line per inverter with the sub-arrays of its first four inputs; 9 the kinds
  // of inverters (first inverter and count of each, as FillSEInvKindList left them).
  std::string DisplayStr(int32_t aOption, int32_t aNoInv, const std::string& aInvName) const;
  // The text of bit 6: the category of the inverter aInvName and those of the optimizers (number in the database
  // list, model) that the rules allow with it.
  std::string AllowedOptimizersStr(const std::string& aInvName,
                                   const std::vector<std::pair<int32_t, std::string>>& aOptimizers);
  // The text of bit 9 for kinds given by their first inverters and counts.
  static std::string KindsDisplayStr(const std::vector<int32_t>& aFirst, const std::vector<int32_t>& aCount);
  void UpdateSubArraysFromInverters();
  void DispatchPNomAC_InMPPT();

  // ---- Checks ----
  tErrorRec VerifSEInverters(tErrOptions aOptions);

  TVendorArray* MainArray = nullptr;
  int32_t NStringMax = 10;
  double PNomRatioLim = 0;
  int32_t NManualModif = 0;
  TOwnedObjList<TTaggedObject> SEInvInputsList;
  bool SEInvListChecked = false;
  std::vector<std::string> SolarEdgeRules;
  std::vector<int32_t> NoSEInvKind, NSEInvKind;

 private:
  TVendorSubArray* SA(int32_t aNo) const { return MainArray != nullptr ? MainArray->SubArray(aNo) : nullptr; }
  void Renumber();
  bool fReadFailed = false;
};

// Registers the element class of the stored SolarEdge inverter list (RegisterVendorListElements does it too).
void RegisterSolarEdgeListElement();

}  // namespace tarvik
