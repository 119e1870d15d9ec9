#pragma once
// The Huawei architecture: every physical string of a Huawei sub-array (THWString) is attributed to one MPPT input
// of one physical inverter (THWInverter, inputs 1 to 4, each with a first and possibly a second string). The
// array's THWInverterList holds both lists, builds and attributes them, stores the inverters, reads the rules
// file "Huawei_Rules.csv" and checks an attribution against the rules.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "project/vendor/vendor_array.h"
#include "util/core/error_rec.h"
#include "util/tags/tagged_object.h"
#include "util/tags/tags_object_list.h"

namespace tarvik {

class THWInverterList;

class THWString : public TTaggedObject {
 public:
  explicit THWString(THWInverterList* aList = nullptr) : List(aList) {}
  std::string_view ClassName() const override { return "THWString"; }

  void CopyInst(const THWString* aSource, THWInverterList* aList);
  TVendorSubArray* SubArray() const;
  // Commercial models of the sub-array's inverter and optimizer; "Not defined" when absent.
  std::string InverterModel() const;
  std::string OptimizerModel() const;
  bool IsSUN2000() const { return OptimizerModel().compare(0, 3, "SUN") == 0; }
  int32_t GetNextID() const;
  int32_t NOptSerie() const;
  // Nominal DC power of the string (kW).
  double PNomPV_Str() const;
  // Nominal AC power of the sub-array's inverter (kW).
  double PNomInv() const;
  int32_t NMPPTInInv() const;
  int32_t NoMPPTInInv() const;

  THWInverterList* List = nullptr;
  int32_t StringID = 0;
  int32_t SubArrayID = 0;
  int32_t NoStringInSub = 0;
  int32_t InverterID = 0;  // -1 not attributed, 0 free
};

class THWInverter : public TTaggedObject {
 public:
  explicit THWInverter(THWInverterList* aList = nullptr) : List(aList) {}
  std::string_view ClassName() const override { return "THWInverter"; }
  // "model,s1,s2,s3,s4,t1,t2,t3,t4," (first then second string identifiers of inputs 1 to 4).
  void ReadTagField(std::string& text) override;
  std::string WriteTagField() override;

  void CopyInst(const THWInverter* aSource, THWInverterList* aList);
  // The first (aNoStr 1) or second string of an input.
  THWString* HWString(int32_t aNoMPPT, int32_t aNoStr) const;
  int32_t GetNextID() const;
  int32_t NMPPTUsed() const;
  int32_t NStrPerMPPT(int32_t aNoMPPT) const;
  double PNomPV() const;
  double PNomACInv() const;
  double PNomACPerString(int32_t aNoMPPT) const;
  double PNomRatio() const;
  bool HasSubArray(int32_t aSubArrayID) const;
  int32_t SubArrayID(int32_t aNoStr) const;
  int32_t SubArrayNo(int32_t aNoStr) const;
  TVendorSubArray* SubArray(int32_t aNoStr) const;
  std::string SAOptimizModel(int32_t aNoStr) const;
  bool Allows2ndString(int32_t aNoMPPT) const;
  bool IsSubArraySuited(const TVendorSubArray* aSubArray, bool aLimits) const;
  tErrorRec VerifInvInputs() const;

  THWInverterList* List = nullptr;
  int32_t NoInverter = 0;
  int32_t InverterID = 0;
  std::string InverterModel;
  std::string OptimizerModel;
  std::array<int32_t, 5> HWStringsID{};   // 1..4
  std::array<int32_t, 5> HWStrings2ID{};  // 1..4
};

class THWInverterList : public TTaggedObject {
 public:
  static constexpr const char* kFileName = "Huawei_Rules.csv";

  explicit THWInverterList(TVendorArray* aParent = nullptr);
  ~THWInverterList() override;
  std::string_view ClassName() const override { return "THWInverterList"; }
  std::unique_ptr<TTaggedObject> NewInstance() const override;
  void SetTagList(int aOptions) override;
  int Write(TDOSStr& S) override;

  void CopyInst(const THWInverterList& aSource, TVendorArray* aMainArray);
  uint32_t isEqual(const THWInverterList* aOther) const;
  void ClearHWStringsList() { HWStringsList.clear(); }
  void ClearHWInvList() { HWInvList.clear(); }
  void ClearAll() {
    ClearHWStringsList();
    ClearHWInvList();
  }

  int32_t NStrings() const { return static_cast<int32_t>(HWStringsList.size()); }
  int32_t NInverters() const { return static_cast<int32_t>(HWInvList.size()); }
  THWString* StringAt(int32_t aIndex) const;  // 1-based
  THWInverter* HWInverter(int32_t aIndex) const;  // 1-based
  THWInverter* AddInverter();

  // ---- Building ----
  tErrorRec CreateHWStringsList();
  void ReCreateHWStringsList();
  tErrorRec SortHWStringsList();
  tErrorRec CleanHWStringsList();
  tErrorRec CreateHWInverterList();
  tErrorRec SetIDHWInverterList();
  tErrorRec CleanInverters();
  tErrorRec UpDateSubArrays();
  void UpdateNoInverters();

  // ---- Look-ups ----
  THWString* HWStringByID(int32_t aID) const;
  THWString* HWStringBySubA_InvID(int32_t aSubArrID, int32_t aInvID) const;
  THWString* NextStringAvailable(int32_t aSubArrayID);
  THWInverter* HWInverterByID(int32_t aID) const;
  THWInverter* HWInverterByStringID(int32_t aHWStringID) const;
  THWInverter* HWInverterBySubArray_MPPT(int32_t aSubArrayID, int32_t aNoMPPTInSA, int32_t& bNoMPPTInv) const;
  THWInverter* HWInverterBySubArray_Str(int32_t aSubArrayID, int32_t aNoStrInSA, int32_t& bNoMPPTInv) const;
  // Optimizers of the array: NOptSerie x NStringCh over the sub-arrays whose optimizer model begins with "SUN"
  // (aKind bit 0) or with "MERC" (bit 1).
  int32_t NOptimizers(int32_t aKind) const;
  // The AC power per string of the input that holds that string of the sub-array; 0 when no inverter holds it.
  double PNomPerString(int32_t aSubArrayID, int32_t aNoStrInSA) const;
  int32_t NMPPTPerSubArray(int32_t aSubArrayID) const;
  int32_t NMPPTDefOneSubArray(int32_t aSubArrayID) const;
  int32_t NMPPTUsedPerInverter(int32_t aSubArrayID) const;
  int32_t NStrAttribPerSubarray(int32_t aSubArrayID) const;
  int32_t NStringsDefOneSubArray(int32_t aSubArrayID) const;
  int32_t NInvConcInSubArray(int32_t aSubArrayID) const;
  double NInvTotPerSubArray(int32_t aSubArrayID) const;
  int32_t NoFirstStringWithSAID(int32_t aSubArrayID) const;
  int32_t NoFreeStringWithSAID(int32_t aSubArrayID) const;
  // The number (from 1) among all strings of the PV array of the first string of input aNoMPPT of the inverter at
  // position aNoInverter: the strings of the sub-arrays before its sub-array come first, then that sub-array's in
  // the order of the inputs, first and second string of each; 0 when that input holds no string.
  int32_t NoStringInMainArray(int32_t aNoInverter, int32_t aNoMPPT) const;
  double PNomPVTotSubArray(int32_t aSubArrayID) const;
  double PNomACTotSubArray(int32_t aSubArrayID) const;

  // ---- Rules ----
  tErrorRec ReadHWRules();
  tErrorRec ReadHWRulesFrom(const std::string& aPath);
  static int32_t OptKindCode(const std::string& aOptimizerModel);
  std::string GetLine(const std::string& aInverterModel, const std::string& aOptimizerModel);
  // The same for an inverter and an optimizer, as the lists see components (their commercial identity); an
  // absent component has an empty model.
  std::string GetLine(const TRulesComponent* aInverter, const TRulesComponent* aOptimizer);
  std::string GetLine(const TVendorSubArray* aSubArray);
  int32_t isAllowed(const std::string& aInverterModel, const std::string& aOptimizerModel);
  int32_t isAllowed(const TVendorSubArray* aSubArray);
  int32_t NOptMinPerString(const std::string& aInv, const std::string& aOpt);
  int32_t NOptMaxPerString(const std::string& aInv, const std::string& aOpt);
  int32_t NMPPTMinPerInverter(const std::string& aInv, const std::string& aOpt);
  int32_t NMPPTMaxPerInverter(const std::string& aInv, const std::string& aOpt);
  double MaxPowerPerString(const std::string& aInv, const std::string& aOpt);
  double MaxVoltagePerString(const std::string& aInv, const std::string& aOpt);
  // Limits for an inverter using aNMPPT inputs; 0 inputs (or more than 4) have no rule.
  double DC_AC_RatioMin(const std::string& aInv, const std::string& aOpt, int32_t aNMPPT);
  double DC_AC_RatioMax(const std::string& aInv, const std::string& aOpt, int32_t aNMPPT);

  // ---- Checks ----
  tErrorRec VerifHWInverters(uint32_t aOptions);
  // The list described for the log: a line of counts, then with aOptions bit 0 a line per inverter (model, the
  // strings of each input, the DC/AC ratio), with bit 1 a line per string (its sub-array, its place in it, the
  // inverter holding it or "free", "not attributed").
  std::string DisplayStr(int32_t aOptions) const;
  tErrorRec CheckDoubleStringAttr() const;
  tErrorRec CheckMatchWithSubArrays(int32_t aNoSubArray);

  TVendorArray* MainArray = nullptr;
  std::vector<std::string> HWRulesListLines;
  std::vector<std::unique_ptr<THWString>> HWStringsList;
  TOwnedObjList<TTaggedObject> HWInvList;
  double PNomRatioLim = 1.4;
  int32_t NManualModif = 0;
};

// Registers the element class of the stored inverter lists (Huawei and SolarEdge).
void RegisterVendorListElements();

}  // namespace tarvik
