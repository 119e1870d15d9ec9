#pragma once
// Short identifiers of the array's components for the circuit and its diagram: each distinct PV module model,
// inverter model and string configuration (module, modules in series) gets a translated word and a number ("PV
// module 2"), or the bare word when it is the only one of its kind, with its full name and its total in the array.
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "util/core/error_list.h"
#include "util/tags/physical_quant.h"

namespace tarvik {

class TMainArray;
class TSubArray;
class TCircuitNode;

class TComponentNameManager {
 public:
  // Rebuilds everything from the array's sub-arrays (none: empty); eiCRC_CircuitStructureChanged for each
  // sub-array whose module or inverter model differs from the one held for it.
  void Update(const TMainArray* aArray, TErrorList& aErrorList);

  int32_t NPVModuleTypes() const { return static_cast<int32_t>(fPVModuleShortToName.size()); }
  int32_t NInverterTypes() const { return static_cast<int32_t>(fInverterShortToName.size()); }
  int32_t NStringTypes() const { return static_cast<int32_t>(fPVStringConfigs.size()); }
  // The identifiers of a kind in character-code order ("String 10" before "String 2").
  std::vector<std::string> PVModules() const;
  std::vector<std::string> Inverters() const;
  std::vector<std::string> PVStrings() const;

  std::string GetPVModuleShortId(int32_t aSubArrayId) const;
  std::string GetInverterShortId(int32_t aSubArrayId) const;
  std::string GetPVStringShortId(int32_t aSubArrayId) const;
  std::string GetPVModuleName(const std::string& aShortId) const;
  std::string GetInverterName(const std::string& aShortId) const;
  // "20 x <module model>"; empty for an unknown identifier.
  std::string GetPVStringName(const std::string& aShortId) const;
  // The same by the sub-array's identifier (empty when the sub-array is not registered).
  std::string GetPVModuleName(int32_t aSubArrayId) const { return GetPVModuleName(GetPVModuleShortId(aSubArrayId)); }
  std::string GetInverterName(int32_t aSubArrayId) const { return GetInverterName(GetInverterShortId(aSubArrayId)); }
  std::string GetPVStringName(int32_t aSubArrayId) const { return GetPVStringName(GetPVStringShortId(aSubArrayId)); }
  int32_t GetNTotPVModule(const std::string& aShortId) const;
  // Rounded up: 2.25 inverters are 3.
  int32_t GetNTotInverter(const std::string& aShortId) const;
  int32_t GetNTotMPPT(const std::string& aShortId) const;
  int32_t GetNTotString(const std::string& aShortId) const;
  // The nominal power of the sub-array's inverter in kVA; 0 kVA when unknown.
  TPhysicalQuant GetInverterPnom(int32_t aSubArrayId) const;
  // Of the node's sub-array, else of the first id of its subtree; 0 kVA without a node or an id.
  TPhysicalQuant GetInverterPnom(const TCircuitNode* aInverterNode) const;

 private:
  template <class V>
  static V Find(const std::map<std::string, V>& m, const std::string& k, V dflt) {
    auto it = m.find(k);
    return it == m.end() ? dflt : it->second;
  }
  std::map<std::string, std::string> fPVModuleShortToName, fInverterShortToName;
  std::map<std::string, std::string> fPVModuleNameToShort, fInverterNameToShort;
  std::map<int32_t, std::string> fPVModuleSubArrayToShort, fInverterSubArrayToShort;
  std::map<std::string, int32_t> fPVModuleCount;
  std::map<std::string, double> fInverterCount;
  std::map<std::string, int32_t> fMPPTCount;
  std::map<int32_t, double> fInverterPnom;
  std::map<std::string, std::pair<std::string, int32_t>> fPVStringConfigs;
  std::map<int32_t, std::string> fPVStringSubArrayToShort;
  std::map<std::string, int32_t> fPVStringCount;
};

// The commercial model names of a sub-array's module and inverter (empty without one or without commercial data).
std::string SubArrayModuleModel(const TSubArray& aSubArray);
std::string SubArrayInverterModel(const TSubArray& aSubArray);

}  // namespace tarvik
