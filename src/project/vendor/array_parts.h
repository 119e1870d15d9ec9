#pragma once
// The vendor lists and the loss objects as parts of the real PV array: views of TMainArray and TSubArray behind
// the narrow interfaces of the lists, and the TArrayPart classes that the array creates through its registered
// factories (SolarEdge, Huawei and Sungrow lists, spectral correction, a sub-array's detailed wiring).
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "project/array/array_links.h"
#include "project/vendor/vendor_array.h"
#include "util/core/error_rec.h"

namespace tarvik {

class TMainArray;
class TSubArray;
class TAgeing;
class TWiringResistance;
class TSGInverterList;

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

// The vendor architectures of an array just read from a variant file whose version aOlderThan(major, minor,
// release) tells: strings of older files that counted the modules in parallel at an optimizer input become
// strings of whole modules (the SolarEdge inverters' AC power dispatched again), the Huawei strings and inverters
// are rebuilt from the sub-arrays under the Huawei rules, and the Sungrow rules are read. A rules file that cannot
// be read is reported (a box only on the main thread) and the variant stays loaded; the result holds the first
// finding. The Huawei sub-arrays without a saved inverter must have dropped their optimizers before.
tErrorRec ReadVendorOptimizers(TMainArray& aArray, const std::function<bool(int, int, int)>& aOlderThan);
// Files older than 7.3.1 counted the modules in parallel at an optimizer input in the strings: the sub-arrays get
// their strings of modules back (and the SolarEdge list its AC power per input).
void ConvertOldOptimizerStrings(TMainArray& aArray, const std::function<bool(int, int, int)>& aOlderThan);

// The ageing model takes the array's main module and its mean numbers of modules in series and of strings
// (rounded); without an array it warns the developer and changes nothing.
void UpdateFromMainArray(TAgeing& aAgeing, const TMainArray* aArray);
// The defaults an ageing study made for an array takes from it: modules behind power optimizers age without
// mismatch between them (no dispersion of their yearly current and voltage rates).
void SetAgeingDefaultsOf(TAgeing& bAgeing, const TMainArray& aArray);

// Prepares the array's degradation for a run: without an ageing object the array stops using degradation; with
// one, its curves are computed when missing, the simulated year's losses taken, and every sub-array given its
// degraded module. Curves that cannot be made leave the run without degradation; a module that cannot be degraded
// is a fatal error. Every sub-array's finding (an error or a warning, the fatal one included as it came) is added
// to bFindings when given; the run lists them.
tErrorRec PrepareArrayDegradation(TMainArray& aArray, std::vector<tErrorRec>* bFindings = nullptr);

// The detailed wiring of a sub-array (the object its wiring part holds); null without one.
TWiringResistance* SubArrayWiring(TSubArray& aSubArray);

// The array's Sungrow rules (which inverter takes which optimizer); null when the array holds none.
TSGInverterList* SungrowRules(TMainArray& bArray);

// Registers the ageing class of the array, the part factories of the losses and vendor lists, and the element classes of the stored lists.
void RegisterArrayParts();

}  // namespace tarvik
