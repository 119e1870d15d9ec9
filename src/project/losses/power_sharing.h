#pragma once
// Sharing of a multi-MPPT inverter's nominal AC power between the sub-arrays that use its inputs
// (TPowerSharing): sub-arrays with the same inverter file and the same configuration id form one set of
// physical inverters. A short-lived service built over the sub-arrays of an array: it groups them by inverter,
// assigns and renumbers ids, sets equal DC/AC ratios, converts older files and checks the configurations.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "util/core/error_rec.h"

namespace tarvik {

// What power sharing reads and sets of a sub-array; the sub-array implements it.
class TSharingSubArray {
 public:
  virtual ~TSharingSubArray() = default;
  virtual std::string Comment() const = 0;
  // Inverter file name; empty without inverter.
  virtual std::string NomFInverter() const = 0;
  virtual bool HasInverter() const = 0;
  virtual std::string InverterModel() const = 0;
  // MPPT inputs of the inverter model, and its nominal AC power (kW).
  virtual int32_t InverterNbMPPT() const = 0;
  virtual double InverterPNomConv() const = 0;
  // MPPT inputs used by the sub-array.
  virtual int32_t NInvMPPT() const = 0;
  virtual bool UsesMultiMPPT() const = 0;
  // Nominal DC power (kW).
  virtual double PNomPV() const = 0;
  virtual double PNomAC_InMPPT() const = 0;
  virtual void SetPNomAC_InMPPT(double aValue) = 0;
  virtual void SetPNomAC_InMPPT_Default() = 0;
  virtual int32_t PNomSharingConfigId() const = 0;
  virtual void SetPNomSharingConfigId(int32_t aId) = 0;
  virtual void SetPNomSharing(bool aOn) = 0;
  virtual void InValidatePnomSharing() = 0;
  // With aCheckOthers the other sub-arrays of the array are considered too.
  virtual bool AllowsPNomSharing(bool aCheckOthers) const = 0;
};

using TSubArrayGroupRef = std::vector<TSharingSubArray*>;

class TPowerSharing {
 public:
  explicit TPowerSharing(const std::vector<TSharingSubArray*>& aSubArrays);

  tErrorRec SetInverterConfigId(TSharingSubArray& aSubArray, int32_t aInvConfigId);
  TSubArrayGroupRef GetConfigId(const std::string& aInvType, int32_t aInvConfigId) const;
  std::vector<int32_t> GetUsedConfigIds(const std::string& aInvType) const;
  void SetEqualPnom(const std::string& aInvType, int32_t aInvConfigId);
  static void SetEqualPnomGroup(const TSubArrayGroupRef& aGroup);
  void ConvertFromOldFormat();
  void ReIndexConfigId(const std::string& aInvType);
  tErrorRec VerifyConfId(const std::string& aInvType, int32_t aConfigId) const;
  tErrorRec Verify() const;

  const std::map<std::string, TSubArrayGroupRef>& Groups() const { return fSubArr; }

 private:
  std::map<std::string, TSubArrayGroupRef> fSubArr;
};

}  // namespace tarvik
