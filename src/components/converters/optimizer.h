#pragma once
// The DC optimizer: a DC/DC converter on one module, a few modules in series or each sub-module, tracking the
// maximum power point of its input and presenting an output current-voltage characteristic of its own to the
// string. Optimizers are read from lines of the "DCConverters.csv" component database; a sub-array keeps the
// one it uses as a child object and asks it for its limits, its output profiles and its checks.
//
// Option bits of Calcul: 4 automatic efficiency profile, 5 output voltage clipped at VOutMax, 6 buck only,
// 12 three efficiency profiles at three input voltages, 13 three profiles at three voltage ratios,
// 14 SolarEdge, 15 Tigo, 16 Ampt (one input), 17 Ampt string optimizer, 18 Maxim, 19 Huawei, 20 Sungrow.
//
// tOptimizerType and TPowerPlateau (the constant-power segment of the last output profile) are shared enums.
//
// Output IV profiles: X the output voltage (V), Y the output current (A), increasing voltage; every profile
// begins with three points of the output bypass diode (the reverse segment).
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "base/objects/commercial.h"
#include "base/objects/obj_pv.h"
#include "components/converters/converter.h"
#include "components/converters/sub_array_view.h"
#include "util/core/error_rec.h"
#include "util/math/profile.h"
#include "util/tags/enum_codes.h"
#include "util/tags/enum_labels.h"

namespace tarvik {

class TPVModule;

inline constexpr uint32_t kOptBitProfilAuto = 4;
inline constexpr uint32_t kOptBitVoltageClipping = 5;
inline constexpr uint32_t kOptBitBuckOnly = 6;
inline constexpr uint32_t kOptBitEffic3Voltages = 12;
inline constexpr uint32_t kOptBitEffic3BuckRatios = 13;
inline constexpr uint32_t kOptBitSolarEdge = 14;
inline constexpr uint32_t kOptBitTigo = 15;
inline constexpr uint32_t kOptBitAmpt = 16;
inline constexpr uint32_t kOptBitAmptStr = 17;
inline constexpr uint32_t kOptBitMaxim = 18;
inline constexpr uint32_t kOptBitHuawei = 19;
inline constexpr uint32_t kOptBitSungrow = 20;

class TOptimizer : public TObjPV {
 public:
  explicit TOptimizer(TObjPV* aParent = nullptr);
  ~TOptimizer() override;

  std::string_view ClassName() const override { return "TOptimizer"; }
  std::unique_ptr<TTaggedObject> NewInstance() const override;

  void CopyInst(const TObjPV& source) override;
  // Reads one line of "DCConverters.csv".
  tErrorRec GetFromString(std::string_view line) override;
  // The line in the layout GetFromString reads, with the thread's list separator.
  std::string SetToString() const override;

  // The owning sub-array (null when the parent is none or not a sub-array).
  TObjPV* SubArray() const;
  // What the checks and the forms read of the sub-array; the sub-array registers itself (null: none).
  void SetSubArrayView(TSubArrayView* aView) { fView = aView; }
  TSubArrayView* SubArrayView() const { return fView; }
  // The module of the owning sub-array (the view's, else the one set by SetPVModule); null without one.
  TPVModule* PVModule() const {
    if (fView != nullptr && fView->ModulePV() != nullptr) return fView->ModulePV();
    return SubArray() != nullptr || fView != nullptr || fModuleStandalone ? fModule : nullptr;
  }
  // aStandalone: the module is used even without a sub-array parent (dialogs and tests drawing profiles).
  void SetPVModule(TPVModule* aModule, bool aStandalone = false) {
    fModule = aModule;
    fModuleStandalone = aStandalone;
  }
  // The shaded-curve object of the module: the one set here, else the view's; null without one.
  void SetShdCurves(TShdSubModuleCurves* aCurves) { fShdCurves = aCurves; }
  TShdSubModuleCurves* ShdCurves() const {
    if (fShdCurves != nullptr) return fShdCurves;
    return fView != nullptr ? fView->ShdCurves() : nullptr;
  }

  bool CalculBit(uint32_t bit) const { return ((Calcul >> bit) & 1u) != 0; }
  void SetCalculBit(uint32_t bit, bool on) { Calcul = on ? (Calcul | (1u << bit)) : (Calcul & ~(1u << bit)); }
  bool UsesProfilAuto() const { return CalculBit(kOptBitProfilAuto); }
  bool UsesVoltageClipping() const { return CalculBit(kOptBitVoltageClipping); }
  bool IsBuckOnly() const { return CalculBit(kOptBitBuckOnly); }
  bool UsesEffic3Voltages() const { return CalculBit(kOptBitEffic3Voltages); }
  bool UsesEffic3BuckRatios() const { return CalculBit(kOptBitEffic3BuckRatios); }

  int32_t NOptPerModule() const;
  double GetClippedVOutMax() const;
  // Factor on the power delivered at the maximum power point when the output voltage is aDutyCycle times the
  // input voltage.
  double EfficDerate_DutyCycle(double aDutyCycle, double aPoper) const;

  // Linear current and voltage limits of the Ampt kinds; with Full false a string optimizer answers for one of
  // its two inputs.
  double AmptV_PLimit(bool Full) const;
  double AmptI_PLimit(bool Full) const;
  double AmptPLimit(bool Full) const;
  double AmptV_CurrentLimit(double aPoper, bool Full) const;
  double AmptI_CurrentLimit(double aPoper, bool Full) const;
  double AmptV_VoltageLimit(double aPoper, bool Full) const;
  double AmptI_VoltageLimit(double aPoper, bool Full) const;

  tErrorRec VerifOptimizer(tErrOptions aOptions, TErrorCode aErrCodeBeg);
  std::string DisplayStr(int32_t aOption) const;

  // ---- Output IV profiles ----
  tErrorRec SetAMPT_IVProfile(double aPOper, double aIRev, TProfile& aOutProfile);
  tErrorRec SetSolarEdge_IVProfile(double aPOper, double aIRev, TProfile& aProfile);
  tErrorRec SetAMPTStr_IVProfile(TProfile* aINProfile, TProfile* aOUTProfile);
  tErrorRec SetAMPTStr_IVProfile(int32_t aNModulesIN, double aPOper, double aTemp, double aSpectrlCorr,
                                 TProfile& aOutProfile);
  tErrorRec SetBuckOnly_IVProfile(TProfile* aINProfile, TProfile* aOUTProfile);
  tErrorRec SetBuckOnly_IVProfile(TProfile* aINProfile, TProfile* aOUTProfile, double aHWLongStringRatio);
  tErrorRec SetBuckOnly_IVProfile(double aPOper, double aTemp, double aSpectrlCorr, TProfile& aOUTProfile);

  // ---- Sub-module (Maxim) optimizers ----
  // Limits of one sub-module curve (mode 1 lower limit, 2 upper operating voltage, 3 upper limit; else 0).
  double MaximVoptLimits(int32_t aMode, TProfile& aSubModProfile) const;
  // The same for the whole module under an even irradiance (the unshaded sub-module curve x NDiode).
  double MaximVoptLimits(int32_t aMode, double aGincid, double aTemp, double aSpectr);
  double MaximVoptOper(double aPmpp, double aVmpp) const;
  // aINProfile null: the sub-module curve of the shaded-curve object (0 shaded cells: profile 0, else 1).
  tErrorRec SetMaxim_IVProfile(int32_t aNCShd, double aIRev, TProfile* aINProfile, TProfile& aOutProfile);
  // From the module's curve under an even irradiance; aPOper plays no part.
  tErrorRec SetMaxim_IVProfile(double aGIncid, double aTemp, double aSpectrlCorr, double aPOper, double aIRev,
                               int32_t aNPts, TProfile& aOutProfile);

  int32_t CnvNInputs = 1;
  double VRevDiode = -0.7;
  double RRevDiode = 0.01;
  tOptimizerType OptimizType = opNone;
  int32_t NModINSerie = 1;
  int32_t NModINSerieB = 1;
  int32_t NModINParall = 1;
  TPowerPlateau Plateau;
  int32_t NSubModMaxim = 1;
  std::unique_ptr<TConverter> Converter;
  std::unique_ptr<TCommercial> Commercial;

 private:
  // Shared steps of the builders that reshape an input curve (Ampt string and buck only).
  struct TCurveMaxima;
  void FindCurveMaxima(TProfile& in, TCurveMaxima& m) const;
  void CrossSecondMax(TProfile& in, TCurveMaxima& m) const;
  bool CrossVoltageLimit(TProfile& in, TCurveMaxima& m, double t, double Vu) const;
  void StartFromInput(const TProfile& in, TProfile& out, double s) const;
  // Both return the index of the point they found or inserted first (SecondMaxSegment: 0 when there is no second
  // maximum to join).
  int32_t SecondMaxSegment(TProfile& out, const TCurveMaxima& m) const;
  int32_t ClipAtVoltageLimit(TProfile& out, double Xv, double Yv, double Vu) const;
  void SetReverseSegment(TProfile& out, double aIRev, double s, bool aPoint0AtIo) const;

  // Points of the temporary module curve of the forms built from a power.
  int32_t ModuleCurvePoints() const;
  // The module curve of the forms built from a power: kept between calls, so that the hourly evaluations do
  // not allocate (recreated only when the number of points changes).
  TProfile& ScratchCurve(int32_t aNPts);
  std::unique_ptr<TProfile> fScratchCurve;

  TPVModule* fModule = nullptr;
  bool fModuleStandalone = false;
  TSubArrayView* fView = nullptr;
  TShdSubModuleCurves* fShdCurves = nullptr;
};

// Registers the class with the object factory (kind pvDCConverter). Called by the components' registration.
bool RegisterOptimizerClass();
// The optimizer kind of an owner that is an optimizer (opNone otherwise), and its embedded converter (null
// otherwise): the optimizer's answers to the converter's hooks.
tOptimizerType OptimizerTypeOf(const TObjPV& parent);
TConverter* ConverterOfOptimizer(TObjPV& owner);

// Position (from 0) of the point within 0.01 V of aV, or of (aV, aI) inserted in voltage order.
int32_t FindOrInsertPoint(TProfile& aProfile, double aV, double aI);

}  // namespace tarvik
