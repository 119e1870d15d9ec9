#pragma once
// The probabilistic evaluation of a variant's yearly production (TP50_P90, stored under the variant's tag
// "P50_P90"): the simulated energy is the mean of a normal distribution, corrected for the kind of meteo data;
// the spread is the quadratic sum of independent yearly uncertainties in percent. Pxx is the energy exceeded
// with a probability of xx %.
#include <cstdint>
#include <string>

#include "base/objects/obj_pv.h"
#include "util/tags/enum_codes.h"

namespace tarvik {

class TSystemVariantLinks;

class TP50_P90 : public TModifObjPV {
 public:
  explicit TP50_P90(TObjPV* aParent = nullptr);
  std::string_view ClassName() const override { return "TP50_P90"; }
  std::unique_ptr<TTaggedObject> NewInstance() const override;

  void SetTagList(int aOptions) override;
  // Tagged block when embedded (NSPIndent > 0), else the older untagged record.
  tErrorRec Read(TDOSStr& S) override;
  int Write(TDOSStr& S) override;
  void CopyInst(const TP50_P90* aSource);
  // Bits of Options select the fields compared; the same bits mark the differences.
  int IsEqual(const TP50_P90& aRef, int Options) const;

  bool IsDefined() const;
  double MeteoAnnualVariabDefault() const;
  // The meteo variability the evaluation works with: the stored one, or the default while none is given (-1).
  double MeteoAnnualVariabUsed() const;
  void SetMeteoKindFromMETDefault();
  double AverageRMS_PC() const;
  double E_AvailSimulation() const;
  double P50_Energy() const;
  double SigmaEnergy() const;
  double PXX_Energy(int XX) const;
  double P90_Energy() const { return PXX_Energy(90); }
  // The relative correction c of the P50 in percent for the kind of meteo data.
  double MeteoCorrection() const;

  TObjPV* ParentObj = nullptr;
  tMeteoKind MeteoKind = mkNone;
  uint8_t P90Custom = 90;
  uint8_t PxxCustom = 95;
  bool PxxReport = true;
  bool PxxMainResults = false;
  uint8_t PlotKind = 1;
  double ClimateChange = 0;
  double YearDevFromAver = 0;
  double MeteoAnnualVariab = -1;
  double PVModelVariab = 2, InverterVariab = 0.5, SoilingVariab = 1, DegradVariab = 1;
  double CustomVariab = 0;
  std::string CustomVarLabel = "Custom variability";

 private:
  TSystemVariantLinks* Links() const;
};

}  // namespace tarvik
