/*
 * Groups sub-arrays by inverter file name, then by configuration id, and splits the inverters' AC
 * power among the members of a set. The constructor fills the map that the other methods walk; it
 * holds plain pointers, so the sub-arrays must outlive it. Ids and shares live in the sub-arrays
 * themselves, so ids have to be assigned before SetEqualPnom or the checks can see a set. Verify
 * runs VerifyConfId on the ids in use and stops at the first error.
 */
#include "project/losses/power_sharing.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "util/core/texts.h"

namespace tarvik {

namespace {

// Equal within an absolute or a relative tolerance (the larger one).
bool SameReal(double a, double b, double absTol, double relTol) {
  // The larger tolerance wins: with 0.01 absolute and 0.001 relative, 1.008 passes against 1 and
  // 1.02 does not.
  return std::fabs(a - b) <= std::max(absTol, relTol * std::max(std::fabs(a), std::fabs(b)));
}

}  // namespace

TPowerSharing::TPowerSharing(const std::vector<TSharingSubArray*>& aSubArrays) {
  for (TSharingSubArray* sa : aSubArrays) {
    // Empty names are dropped here, so no key of the map is empty. SetEqualPnom and
    // ReIndexConfigId rely on it: an empty name makes them call themselves for each key.
    if (sa == nullptr || !sa->AllowsPNomSharing(true) || sa->NomFInverter().empty()) continue;
    fSubArr[sa->NomFInverter()].push_back(sa);
  }
}

tErrorRec TPowerSharing::SetInverterConfigId(TSharingSubArray& aSubArray, int32_t aInvConfigId) {
  tErrorRec rec;
  if (aInvConfigId < 0) {
    aSubArray.SetPNomSharingConfigId(-1);
    return rec;
  }
  const auto it = fSubArr.find(aSubArray.NomFInverter());
  if (it == fSubArr.end()) return rec;
  // Members are filed under the name they had at construction, so this finds one that holds the id
  // but has changed its inverter since. The id is then not stored.
  for (TSharingSubArray* sa : it->second)
    if (sa->PNomSharingConfigId() == aInvConfigId && sa->NomFInverter() != it->first)
      rec.SetError(efPWS_InverterTypesDontMatch);
  if (rec.HasNoErrorOrWarning()) {
    aSubArray.SetPNomSharingConfigId(aInvConfigId);
    aSubArray.SetPNomSharing(true);
  }
  return rec;
}

TSubArrayGroupRef TPowerSharing::GetConfigId(const std::string& aInvType, int32_t aInvConfigId) const {
  TSubArrayGroupRef result;
  const auto it = fSubArr.find(aInvType);
  if (it == fSubArr.end()) return result;
  // A negative id selects the members of every configuration. The group's order is kept, and
  // callers take the inverter data from the first member.
  for (TSharingSubArray* sa : it->second)
    if (sa->AllowsPNomSharing(false) && (aInvConfigId < 0 || sa->PNomSharingConfigId() == aInvConfigId))
      result.push_back(sa);
  return result;
}

std::vector<int32_t> TPowerSharing::GetUsedConfigIds(const std::string& aInvType) const {
  std::vector<int32_t> ids;
  const auto it = fSubArr.find(aInvType);
  if (it == fSubArr.end()) return ids;
  for (const TSharingSubArray* sa : it->second) {
    const int32_t id = sa->PNomSharingConfigId();
    if (id >= 0 && std::find(ids.begin(), ids.end(), id) == ids.end()) ids.push_back(id);
  }
  return ids;
}

void TPowerSharing::SetEqualPnom(const std::string& aInvType, int32_t aInvConfigId) {
  if (aInvType.empty()) {
    for (const auto& [type, group] : fSubArr) SetEqualPnom(type, aInvConfigId);
    return;
  }
  // Each configuration is balanced on its own; handing the negative id to GetConfigId would merge
  // them into one set.
  if (fSubArr.count(aInvType) != 0 && aInvConfigId < 0) {
    for (int32_t id : GetUsedConfigIds(aInvType)) SetEqualPnomGroup(GetConfigId(aInvType, id));
    return;
  }
  SetEqualPnomGroup(GetConfigId(aInvType, aInvConfigId));
}

void TPowerSharing::SetEqualPnomGroup(const TSubArrayGroupRef& aGroup) {
  if (aGroup.size() < 2) return;
  for (TSharingSubArray* sa : aGroup) sa->SetPNomAC_InMPPT_Default();
  TSharingSubArray& first = *aGroup.front();
  const int32_t n = first.InverterNbMPPT();
  const double pConv = first.InverterPNomConv(), p1 = first.PNomPV();
  if (n < 1 || p1 < 1e-9 || pConv < 1e-9) {
    first.InValidatePnomSharing();
    return;
  }
  double sumP = 0;
  int32_t sumN = 0;
  for (const TSharingSubArray* sa : aGroup) {
    sumP += sa->PNomPV();
    sumN += sa->NInvMPPT();
  }
  // Used inputs over inputs per inverter give the number of inverters, hence their AC power; r is
  // the common DC/AC ratio. With a 10 kW inverter of 2 inputs and sub-arrays of 8 and 4 kW on one
  // input each, pac = 10 and r = 1.2, giving 6.67 and 3.33 kW.
  const double pac = pConv * sumN / n;
  if (pac <= 0.1) return;
  const double r = sumP / pac;
  for (TSharingSubArray* sa : aGroup)
    if (r > 1e-9 && sa->NInvMPPT() > 0) sa->SetPNomAC_InMPPT(sa->PNomPV() / (sa->NInvMPPT() * r));
}

void TPowerSharing::ConvertFromOldFormat() {
  for (auto& [type, group] : fSubArr) {
    int32_t i = -1, m = 0;
    for (TSharingSubArray* sa : group) {
      if (!sa->AllowsPNomSharing(false) || !sa->UsesMultiMPPT()) continue;
      const int32_t nb = sa->InverterNbMPPT();
      const double perInput = nb > 0 ? sa->InverterPNomConv() / nb : 0.0;
      if (!SameReal(sa->PNomAC_InMPPT(), perInput, 0.0, 0.01)) {
        bool other = false;
        for (const TSharingSubArray* o : group) other = other || (o != sa && o->AllowsPNomSharing(false));
        i = other ? 0 : m + 1;
      }
      SetInverterConfigId(*sa, i);
      m = std::max(m, i);
    }
  }
}

void TPowerSharing::ReIndexConfigId(const std::string& aInvType) {
  if (aInvType.empty()) {
    for (const auto& [type, group] : fSubArr) ReIndexConfigId(type);
    return;
  }
  auto it = fSubArr.find(aInvType);
  if (it == fSubArr.end()) return;
  TSubArrayGroupRef& g = it->second;
  // Sorting brings equal ids together so that one pass can number them from 0; unassigned members
  // come first and keep their negative id. Ids 3, -1, 7, 3 end as -1, 0, 0, 1.
  std::stable_sort(g.begin(), g.end(), [](const TSharingSubArray* a, const TSharingSubArray* b) {
    const int32_t ia = a ? a->PNomSharingConfigId() : INT_MIN, ib = b ? b->PNomSharingConfigId() : INT_MIN;
    return ia < ib;
  });
  int32_t next = -1, last = INT_MIN;
  for (TSharingSubArray* sa : g) {
    const int32_t id = sa->PNomSharingConfigId();
    if (id < 0) continue;
    if (id != last) {
      ++next;
      last = id;
    }
    sa->SetPNomSharingConfigId(next);
  }
}

tErrorRec TPowerSharing::VerifyConfId(const std::string& aInvType, int32_t aConfigId) const {
  tErrorRec rec;
  const TSubArrayGroupRef members = GetConfigId(aInvType, aConfigId);
  if (members.empty()) return rec;
  const std::string ref = members.front()->NomFInverter();
  const int32_t n = members.front()->InverterNbMPPT();
  int32_t sumN = 0;
  double s = 0;
  for (const TSharingSubArray* sa : members) {
    if (sa->NomFInverter() != ref) {
      rec.SetError(efPWS_InverterTypesDontMatch);
      break;
    }
    sumN += sa->NInvMPPT();
    const double pConv = sa->InverterPNomConv();
    if (pConv > 1e-9) s += sa->PNomAC_InMPPT() / pConv * sa->NInvMPPT();
  }
  // The inputs must fill whole inverters; n == 0 is tested first because a remainder by zero is
  // undefined.
  if (rec.HasNoErrorOrWarning() && (n == 0 || sumN % n != 0)) rec.SetError(efPWS_MPPTInputsInConfigNotMultiple);
  if (rec.HasNoErrorOrWarning()) {
    // k is the number of inverters in the set, and each sub-array must spread its inputs evenly
    // over them. With 4 inputs per inverter and 8 used, k = 2: 6 and 2 inputs pass, 5 and 3 do
    // not.
    const int32_t k = sumN / n;
    for (const TSharingSubArray* sa : members)
      if (k == 0 || sa->NInvMPPT() % k != 0) {
        rec.SetError(efPWS_MPPTInputsInConfigNotInvMultiple, {}, sa->Comment(), std::to_string(sa->NInvMPPT()),
                     std::to_string(k));
        break;
      }
  }
  if (rec.HasNoErrorOrWarning() && sumN > 0) {
    // The shares on one inverter must add up to 1: one input at 6.67 and one at 3.33 of 10 kW give
    // s = 1 and x = 1 / 2 * 2 = 1.
    const double x = s / sumN * n;
    if (!SameReal(x, 1.0, 0.01, 0.001))
      rec.SetError(x > 1 ? efPWS_TotalPowerShareLargerOne : efPWS_TotalPowerShareSmallerOne);
  }
  return rec;
}

tErrorRec TPowerSharing::Verify() const {
  tErrorRec rec;
  for (const auto& [type, group] : fSubArr) {
    int32_t n = 0, sumN = 0;
    for (const TSharingSubArray* sa : group) {
      if (!sa->AllowsPNomSharing(true)) continue;
      n = sa->InverterNbMPPT();
      sumN += sa->NInvMPPT();
    }
    if (n == 0 || sumN % n != 0) {
      rec.SetError(efPWS_MPPTInputsNotMultiple, {}, type);
      return rec;
    }
  }
  for (const auto& [type, group] : fSubArr) {
    std::vector<int32_t> done;
    for (const TSharingSubArray* sa : group) {
      const int32_t id = sa->PNomSharingConfigId();
      // Unassigned members are passed over, and done has each id checked once though several
      // members carry it.
      if (!sa->AllowsPNomSharing(true) || id < 0 || std::find(done.begin(), done.end(), id) != done.end()) continue;
      done.push_back(id);
      rec = VerifyConfId(type, id);
      if (rec.HasErrorOrWarning()) {
        if (sa->HasInverter())
          rec.EMessage = sa->InverterModel() + ", " + T("Configuration") + " " + std::to_string(id + 1) + ":" + "\r\n" +
                         rec.EMessage;
        return rec;
      }
    }
  }
  return rec;
}

}  // namespace tarvik
