#pragma once
// The vendor lists and the loss objects as parts of the real PV array: views of TMainArray and TSubArray behind
// the narrow interfaces of the lists, and the TArrayPart classes that the array creates through its registered
// factories (SolarEdge, Huawei and Sungrow lists, spectral correction, a sub-array's detailed wiring).
#include <map>
#include <memory>

#include "project/array/array_links.h"
#include "project/vendor/vendor_array.h"

namespace tarvik {

class TMainArray;
class TSubArray;

// The array's sub-arrays as the vendor lists see them.
class TMainArrayVendorView : public TVendorArray {
 public:
  explicit TMainArrayVendorView(TObjPV* aOwner);
  ~TMainArrayVendorView() override;
  void SetOwner(TObjPV* aOwner);
  int32_t NSubArrays() const override;
  TVendorSubArray* SubArray(int32_t aNo) const override;
  int32_t SubArrayEffNo() const override;
  bool IsOldSolarEdge() const override;
  bool IsOldHuawei() const override;
  double PNomPV() const override;

 private:
  TMainArray* fArray = nullptr;
  mutable std::map<const TSubArray*, std::unique_ptr<TVendorSubArray>> fViews;
};

// Registers the part factories of the losses and vendor lists, and the element classes of the stored lists.
void RegisterArrayParts();

}  // namespace tarvik
