#pragma once
// A sub-array as the sharing of an inverter's nominal power reads and sets it (TSharingSubArray), for the checks
// and the conversions of older files, which build a power-sharing object over the array's sub-arrays.
#include <memory>
#include <string>
#include <vector>

#include "base/objects/commercial.h"
#include "components/converters/converter.h"
#include "components/converters/grid_inverter.h"
#include "project/array/main_array.h"
#include "project/array/sub_array.h"
#include "project/losses/power_sharing.h"

namespace tarvik {

class TSubArraySharingView final : public TSharingSubArray {
 public:
  explicit TSubArraySharingView(TSubArray& aSub) : S(aSub) {}
  std::string Comment() const override { return S.Comment; }
  std::string NomFInverter() const override { return S.NomFInverter; }
  bool HasInverter() const override { return S.Inverter != nullptr; }
  std::string InverterModel() const override {
    return S.Inverter && S.Inverter->Commercial ? S.Inverter->Commercial->Model : std::string();
  }
  int32_t InverterNbMPPT() const override { return S.Inverter ? S.Inverter->NbMPPT : 0; }
  double InverterPNomConv() const override {
    return S.Inverter && S.Inverter->Converter ? S.Inverter->Converter->PNomConv : 0.0;
  }
  int32_t NInvMPPT() const override { return S.NInvMPPT; }
  bool UsesMultiMPPT() const override { return S.UsesMultiMPPT(); }
  double PNomPV() const override { return S.PNomPV(0, 0); }
  double PNomAC_InMPPT() const override { return S.PNomAC_InMPPT; }
  void SetPNomAC_InMPPT(double aValue) override { S.PNomAC_InMPPT = aValue; }
  void SetPNomAC_InMPPT_Default() override { S.SetPNomAC_InMPPT_Default(); }
  int32_t PNomSharingConfigId() const override { return S.PNomSharingConfigId(); }
  void SetPNomSharingConfigId(int32_t aId) override { S.SetPNomSharingConfigId(aId); }
  void SetPNomSharing(bool aOn) override { S.SetPNomSharing(aOn); }
  void InValidatePnomSharing() override { S.InValidatePnomSharing(); }
  bool AllowsPNomSharing(bool aCheckOthers) const override { return S.AllowsPNomSharing(aCheckOthers); }

 private:
  TSubArray& S;
};

// Views of every sub-array of an array, in list order, and the pointers a power-sharing object takes.
struct TArraySharingViews {
  explicit TArraySharingViews(TMainArray& aArray) {
    for (int32_t i = 1; i <= aArray.NSubArrays(); ++i)
      Views.push_back(std::make_unique<TSubArraySharingView>(*aArray.SubArray(i)));
    for (auto& v : Views) Refs.push_back(v.get());
  }
  std::vector<std::unique_ptr<TSubArraySharingView>> Views;
  std::vector<TSharingSubArray*> Refs;
};

}  // namespace tarvik
