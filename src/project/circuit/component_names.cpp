#include "project/circuit/component_names.h"

#include <cmath>

#include "base/objects/commercial.h"
#include "components/converters/converter.h"
#include "components/converters/grid_inverter.h"
#include "components/pv_module/pv_module.h"
#include "project/array/main_array.h"
#include "project/array/sub_array.h"
#include "project/circuit/circuit_node.h"
#include "util/core/error_codes.h"
#include "util/core/texts.h"

namespace tarvik {

std::string SubArrayModuleModel(const TSubArray& a) {
  return a.PVModule && a.PVModule->Commercial ? a.PVModule->Commercial->Model : std::string();
}
std::string SubArrayInverterModel(const TSubArray& a) {
  return a.Inverter && a.Inverter->Commercial ? a.Inverter->Commercial->Model : std::string();
}

namespace {
std::vector<std::string> NamesKeys(const std::map<std::string, std::string>& m) {
  std::vector<std::string> v;
  v.reserve(m.size());
  for (const auto& [k, _] : m) v.push_back(k);  // std::map orders by character code
  return v;
}
template <class M>
std::string FindId(const M& m, int32_t k) {
  auto it = m.find(k);
  return it == m.end() ? std::string() : it->second;
}
}  // namespace

void TComponentNameManager::Update(const TMainArray* aArray, TErrorList& aErrorList) {
  if (aArray != nullptr)
    for (int32_t i = 1; i <= aArray->NSubArrays(); ++i) {
      const TSubArray& sa = *aArray->SubArray(i);
      if (SubArrayModuleModel(sa) != GetPVModuleName(sa.SubArrayID))
        aErrorList.Add(eiCRC_CircuitStructureChanged, {});
      if (SubArrayInverterModel(sa) != GetInverterName(sa.SubArrayID))
        aErrorList.Add(eiCRC_CircuitStructureChanged, {});
    }
  *this = TComponentNameManager();
  if (aArray == nullptr) return;
  const std::string wModule = T("PVModule", toCapital), wInverter = T("Inverter", toCapital),
                    wString = T("String", toCapital);
  int32_t nModule = 1, nInverter = 1, nString = 1;
  for (int32_t i = 1; i <= aArray->NSubArrays(); ++i) {
    const TSubArray& sa = *aArray->SubArray(i);
    const int32_t id = sa.SubArrayID;
    const std::string m = SubArrayModuleModel(sa);
    std::string mi;
    if (auto it = fPVModuleNameToShort.find(m); it != fPVModuleNameToShort.end()) {
      mi = it->second;
      fPVModuleCount[mi] += sa.NModuleTot(0);
    } else {
      mi = wModule + " " + std::to_string(nModule++);
      fPVModuleShortToName[mi] = m;
      fPVModuleNameToShort[m] = mi;
      fPVModuleCount[mi] = sa.NModuleTot(0);
    }
    fPVModuleSubArrayToShort[id] = mi;
    std::string si;
    for (const auto& [k, cfg] : fPVStringConfigs)
      if (cfg.first == mi && cfg.second == sa.NModSerie) si = k;
    if (si.empty()) {
      si = wString + " " + std::to_string(nString++);
      fPVStringConfigs[si] = {mi, sa.NModSerie};
      fPVStringCount[si] = sa.NStringCh;
    } else {
      fPVStringCount[si] += sa.NStringCh;
    }
    fPVStringSubArrayToShort[id] = si;

    if (!sa.Inverter || !sa.Inverter->Commercial) continue;
    const std::string im = SubArrayInverterModel(sa);
    const double k = sa.NInverterTot();
    const int32_t p = sa.UsesMultiMPPT() ? sa.NInvMPPT : 0;
    const double w = sa.Inverter->Converter ? sa.Inverter->Converter->PNomConv : 0.0;
    std::string ii;
    if (auto it = fInverterNameToShort.find(im); it != fInverterNameToShort.end()) {
      ii = it->second;
      fInverterCount[ii] += k;
      fMPPTCount[ii] += p;
    } else {
      ii = wInverter + " " + std::to_string(nInverter++);
      fInverterShortToName[ii] = im;
      fInverterNameToShort[im] = ii;
      fInverterCount[ii] = k;
      fMPPTCount[ii] = p;
    }
    fInverterSubArrayToShort[id] = ii;
    fInverterPnom[id] = w;
  }
  // A kind with a single entry goes by the bare word.
  if (fInverterShortToName.size() == 1) {
    const std::string old = fInverterShortToName.begin()->first, name = fInverterShortToName.begin()->second;
    fInverterShortToName = {{wInverter, name}};
    fInverterNameToShort[name] = wInverter;
    fInverterCount = {{wInverter, fInverterCount[old]}};
    fMPPTCount = {{wInverter, fMPPTCount[old]}};
    for (auto& [_, v] : fInverterSubArrayToShort) v = wInverter;
  }
  if (fPVModuleShortToName.size() == 1) {
    const std::string old = fPVModuleShortToName.begin()->first, name = fPVModuleShortToName.begin()->second;
    fPVModuleShortToName = {{wModule, name}};
    fPVModuleNameToShort[name] = wModule;
    fPVModuleCount = {{wModule, fPVModuleCount[old]}};
    for (auto& [_, v] : fPVModuleSubArrayToShort) v = wModule;
    for (auto& [_, cfg] : fPVStringConfigs) cfg.first = wModule;
  }
  if (fPVStringConfigs.size() == 1) {
    const std::string old = fPVStringConfigs.begin()->first;
    fPVStringConfigs = {{wString, fPVStringConfigs.begin()->second}};
    fPVStringCount = {{wString, fPVStringCount[old]}};
    for (auto& [_, v] : fPVStringSubArrayToShort) v = wString;
  }
}

std::vector<std::string> TComponentNameManager::PVModules() const { return NamesKeys(fPVModuleShortToName); }
std::vector<std::string> TComponentNameManager::Inverters() const { return NamesKeys(fInverterShortToName); }
std::vector<std::string> TComponentNameManager::PVStrings() const {
  std::vector<std::string> v;
  for (const auto& [k, _] : fPVStringConfigs) v.push_back(k);
  return v;
}

std::string TComponentNameManager::GetPVModuleShortId(int32_t id) const { return FindId(fPVModuleSubArrayToShort, id); }
std::string TComponentNameManager::GetInverterShortId(int32_t id) const { return FindId(fInverterSubArrayToShort, id); }
std::string TComponentNameManager::GetPVStringShortId(int32_t id) const { return FindId(fPVStringSubArrayToShort, id); }
std::string TComponentNameManager::GetPVModuleName(const std::string& s) const {
  return Find(fPVModuleShortToName, s, std::string());
}
std::string TComponentNameManager::GetInverterName(const std::string& s) const {
  return Find(fInverterShortToName, s, std::string());
}
std::string TComponentNameManager::GetPVStringName(const std::string& s) const {
  auto it = fPVStringConfigs.find(s);
  if (it == fPVStringConfigs.end()) return {};
  return std::to_string(it->second.second) + " x " + GetPVModuleName(it->second.first);
}
int32_t TComponentNameManager::GetNTotPVModule(const std::string& s) const { return Find(fPVModuleCount, s, 0); }
int32_t TComponentNameManager::GetNTotInverter(const std::string& s) const {
  return static_cast<int32_t>(std::ceil(Find(fInverterCount, s, 0.0) - 1e-9));
}
int32_t TComponentNameManager::GetNTotMPPT(const std::string& s) const { return Find(fMPPTCount, s, 0); }
int32_t TComponentNameManager::GetNTotString(const std::string& s) const { return Find(fPVStringCount, s, 0); }
TPhysicalQuant TComponentNameManager::GetInverterPnom(int32_t id) const {
  auto it = fInverterPnom.find(id);
  return {it == fInverterPnom.end() ? 0.0 : it->second, uikVA};
}
TPhysicalQuant TComponentNameManager::GetInverterPnom(const TCircuitNode* n) const {
  if (n == nullptr) return {0.0, uikVA};
  if (n->SubArrayId >= 0) return GetInverterPnom(n->SubArrayId);
  const std::vector<int32_t> ids = n->GetSubArrayIds();
  return ids.empty() ? TPhysicalQuant{0.0, uikVA} : GetInverterPnom(ids.front());
}

}  // namespace tarvik
