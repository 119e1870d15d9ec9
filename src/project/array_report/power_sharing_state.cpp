/*
 * Works out a sharing level from flags gathered over the whole array, then narrows it for the
 * requested sub-array. Earlier results win: the Huawei or SolarEdge exit comes first, then a
 * configuration error, then the two unshared multi-MPPT cases, and last the levels that tell how
 * far sharing is used. The configuration check runs on adapters that forward reads to the live
 * sub-arrays and ignore writes, so it can work on a const array.
 */
#include "project/array_report/power_sharing_state.h"

#include <memory>
#include <vector>

#include "components/converters/grid_inverter.h"
#include "project/array/main_array.h"
#include "project/array/sub_array.h"
#include "project/losses/power_sharing.h"
#include "util/core/texts.h"

namespace tarvik {

namespace {

// A read-only view of a sub-array for the check of the sharing configurations: the check reads, it never sets.
class TSharingView final : public TSharingSubArray {
 public:
  explicit TSharingView(const TSubArray& s) : fS(s) {}
  std::string Comment() const override { return fS.Comment; }
  std::string NomFInverter() const override { return fS.Inverter ? fS.NomFInverter : std::string(); }
  bool HasInverter() const override { return fS.Inverter != nullptr; }
  std::string InverterModel() const override {
    return fS.Inverter && fS.Inverter->Commercial ? fS.Inverter->Commercial->Model : std::string();
  }
  int32_t InverterNbMPPT() const override { return fS.Inverter ? fS.Inverter->NbMPPT : 0; }
  double InverterPNomConv() const override {
    return fS.Inverter && fS.Inverter->Converter ? fS.Inverter->Converter->PNomConv : 0.0;
  }
  int32_t NInvMPPT() const override { return fS.NInvMPPT; }
  bool UsesMultiMPPT() const override { return fS.UsesMultiMPPT(); }
  double PNomPV() const override { return fS.PNomPV(0, 0); }
  double PNomAC_InMPPT() const override { return fS.PNomAC_InMPPT; }
  // The setters are empty because fS is const: a value the check sets is not seen when it is read
  // back.
  void SetPNomAC_InMPPT(double) override {}
  void SetPNomAC_InMPPT_Default() override {}
  int32_t PNomSharingConfigId() const override { return fS.PNomSharingConfigId(); }
  void SetPNomSharingConfigId(int32_t) override {}
  void SetPNomSharing(bool) override {}
  void InValidatePnomSharing() override {}
  bool AllowsPNomSharing(bool aCheckOthers) const override { return fS.AllowsPNomSharing(aCheckOthers); }

 private:
  // Held by reference, so a view must not outlive its sub-array; the views below live within one
  // call.
  const TSubArray& fS;
};

}  // namespace

TSharingState PNomSharingState(const TMainArray& a, int32_t aNoSubArray) {
  TSharingState r{T("PowerSharingNotPertinent", toCapital), 0};
  // Numbers run from 1. One outside 1 to NSubArrays() leaves s null, which skips the tests on a
  // single sub-array.
  const TSubArray* s = aNoSubArray >= 1 && aNoSubArray <= a.NSubArrays() ? a.SubArray(aNoSubArray) : nullptr;
  if (s != nullptr && (s->IsHuawei() || s->IsSolarEdgeInv())) return r;
  bool allows = false, uses = false, usesOrient = false, partial = false;
  for (int32_t i = 1; i <= a.NSubArrays(); ++i) {
    const TSubArray* o = a.SubArray(i);
    if (o == nullptr) continue;
    allows = allows || o->AllowsPNomSharing(true);
    uses = uses || o->UsesPNomSharing();
    usesOrient = usesOrient || o->UsesOrientPNomSharing();
  }
  if (uses)
    for (int32_t i = 1; i <= a.NSubArrays(); ++i) {
      const TSubArray* o = a.SubArray(i);
      // A negative configuration id on a sub-array that allows sharing means it takes no part; one
      // such sub-array is enough for level 5.
      if (o != nullptr && o->AllowsPNomSharing(true) && o->PNomSharingConfigId() < 0) partial = true;
    }
  if (allows && uses) {
    std::vector<std::unique_ptr<TSharingView>> views;
    std::vector<TSharingSubArray*> refs;
    for (int32_t i = 1; i <= a.NSubArrays(); ++i)
      if (const TSubArray* o = a.SubArray(i)) {
        // Each view sits in its own allocation, so the raw pointers in refs stay valid when the
        // vector grows.
        views.push_back(std::make_unique<TSharingView>(*o));
        refs.push_back(views.back().get());
      }
    const tErrorSeverity sev = TPowerSharing(refs).Verify().GetSeverity();
    if (sev == esFatal || sev == esBlocking) return {T("PowerSharingError", toCapital), -1};
  }
  if (s != nullptr && s->Inverter && s->Inverter->IsMultiMPPT() && !s->Inverter->IsUnbalanced() &&
      !s->UsesPNomSharing() && !usesOrient) {
    // The halving is in integers: with 5 MPPT inputs the limit is 2, so 3 inputs give level 1,
    // while 2 leave level 0 and the tests below go on.
    if (s->IsMultiMPPT() && s->NMPPTInputs() > s->Inverter->NbMPPT / 2)
      r = {T("PowerSharingNoMPPT", toCapital), 1};
    else if (!s->IsMultiMPPT())
      r = {T("PowerSharingInv", toCapital), 2};
  }
  if ((s == nullptr || s->AllowsPNomSharing(true)) && r.I == 0 && allows) {
    // partial is set only when uses is true, so it must be tested first; after uses, level 5 could
    // not be reached.
    if (!uses && !usesOrient) r = {T("PowerSharingNo", toCapital), 3};
    else if (partial) r = {T("PowerSharingPartial", toCapital), 5};
    else if (uses) r = {T("PowerSharingYes", toCapital), 4};
    else if (usesOrient) r = {T("PowerSharingOrientations", toCapital), 6};
  }
  return r;
}

}  // namespace tarvik
