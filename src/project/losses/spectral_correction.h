#pragma once
// Spectral correction of the PV array (TSpectralCorrection): six coefficients of the empirical model that gives a
// spectral factor from the air mass and the precipitable water (the First Solar form), with published sets per
// module technology. The PV array stores it as the nested block "SpectralCorrection" and multiplies each
// sub-array's module model by the factor of the hour.
#include <string>
#include <vector>

#include "util/core/error_list.h"
#include "util/tags/enum_codes.h"
#include "util/text/enum_info.h"
#include "util/tags/tagged_object.h"

namespace tarvik {

// The coefficient sets, stored by value name without the prefix "sc" (ordinals fixed by the stored files).
TARVIK_ENUM(TSpectCorrCoeffSet, "sc", "", scNone, scCdTe, scSiMono, scSiPoly, scCIGS, scSiAm, scCdTeFS41, scCdTeFS42,
            scCustom)

class TPVModule;
class TVarSimulList;

class TSpectralCorrection : public TCompositeTaggedObject {
 public:
  static constexpr int kNCoefficients = 6;

  TSpectralCorrection();
  std::string_view ClassName() const override { return "TSpectralCorrection"; }
  std::unique_ptr<TTaggedObject> NewInstance() const override;
  void SetTagList(int aOptions) override;
  void BeforeRead() override { fCoeffSet = scNone; }
  void AfterRead() override;

  void CopyInst(const TSpectralCorrection& aSource);

  void SetCoeffSet(TSpectCorrCoeffSet aCoeffSet);
  // Ignored unless 0..8.
  void SetCoeffSetInt(int aCoeffSet);
  TSpectCorrCoeffSet GetCoeffSet() const { return fCoeffSet; }
  int GetCoeffSetInt() const { return static_cast<int>(fCoeffSet); }
  static std::string GetCoeffSetStr(TSpectCorrCoeffSet aCoeffSet);
  std::string GetCoeffSetStr() const { return GetCoeffSetStr(fCoeffSet); }
  // A valid index (0..5) stores the value and makes the set custom; otherwise nothing.
  void SetCoefficient(int aIdx, double aValue);
  double GetCoefficient(int aIdx) const;
  const std::vector<double>& Coefficients() const { return fCoefficients; }
  bool UseRelHum() const { return fUseRelHum; }

  // The set that suits a module, from its technology (and, for First Solar CdTe modules, its series).
  static TSpectCorrCoeffSet GetDefaultCoeffSet(const TPVModule* aPanneauPV);
  // Before a run: adapts the hourly variables to what the input check found in the meteo data.
  void ConfigureSpectCorr(TErrorList& aMessages, TVarSimulList& aVarList);
  // The factor of the hour; NaN when the list lacks the precipitable water or the correction variable.
  double CalculateSpectCorr(const TVarSimulList& aVarList, double aAirMass) const;
  // The model at precipitable water aPrecWat (cm) and air mass aAirMass; 1 outside 0.4..1.6, and 1 (no
  // correction) when fewer than six coefficients are held.
  double FirstSolarSpectCorr(double aPrecWat, double aAirMass) const;

 private:
  void SetCoefficientsFromSet();

  TSpectCorrCoeffSet fCoeffSet = scNone;
  std::vector<double> fCoefficients = std::vector<double>(kNCoefficients, 0.0);
  bool fUseRelHum = false;
};

}  // namespace tarvik
