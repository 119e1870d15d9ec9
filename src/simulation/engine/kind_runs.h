#pragma once
// The stand-alone and pumping steps on a variant's run: their initialisation (each run takes its own copies of the
// system with its battery, generator and pumps, and of the sub-arrays' controllers, because their state of charge,
// switching status, tank content and pump working fields change hour by hour) and their hourly step, which hands
// the hour's values to the steps of standalone/ and pumping/ and lends them the run's PV chain.
#include <memory>

#include "project/array_operation/sub_array_model.h"
#include "project/system/system_links.h"
#include "util/core/error_rec.h"

namespace tarvik {

class TVariantRun;
struct TStandAloneSubArray;
struct TSubArraySim;

tErrorRec InitStandAloneRun(TVariantRun& aRun);
tErrorRec StandAloneRunStep(TVariantRun& aRun);
tErrorRec InitPumpingRun(TVariantRun& aRun);
tErrorRec PumpingRunStep(TVariantRun& aRun);

// The I-V curve of one sub-array of the run under the conditions of the hour, for the battery voltage search and
// the pump's operating point. It works on an hour state of its own, so that asking it for a point never disturbs
// the characteristic the PV chain keeps for its sub-array.
class TRunArrayModel : public TSystemArrayModel {
 public:
  explicit TRunArrayModel(const TSubArraySim& aSub);
  bool IsValidModel() const override;
  double CurrentAt(double aV, double aGIncid, double aTempM, double aSpctrlCorr, int aMode) const override;
  double PMaxAt(double aGIncid, double aTempM, double aSpctrlCorr, double& bV, double& bI) const override;
  double VocAt(double aGIncid, double aTempM, double aSpctrlCorr) const override;
  // Strings in operation (the array rewired at low irradiance).
  void SetStrings(int aNStrings) { fHour->NStringChEff = aNStrings; }

 private:
  const TSubArraySim& fSub;
  std::unique_ptr<TSubArrayHour> fHour;
};

// The PV chain of sub-array aNo of the run on its prepared orientation (effective irradiance, module operating
// point, electrical shading, array losses) into the step's plain sub-array: the hour's conditions and the array's
// maximum power point after its losses.
void RunSubArrayChain(TVariantRun& aRun, int aNo, int aNoOrient, TStandAloneSubArray& bSub);

// aNConvert controllers' converters in parallel (aNConvSerie in series) at the array's point in the plain
// sub-array's PArrayInv, UArrayInv, IArrayInv: their output (W, 0 without a converter); the input point, the power
// available and the converter losses go back into the plain sub-array.
double RunConverter(TVariantRun& aRun, int aNo, int aNConvert, int aNConvSerie, TStandAloneSubArray& bSub);

}  // namespace tarvik
