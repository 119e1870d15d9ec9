#pragma once
// A PV module that carries the working current-voltage curves of electrical shading: one lit and one shaded
// cell, the sub-module under one bypass diode for each shading level (0 to 4 shaded corners), the whole module,
// and the string and inverter input being summed, with a cache of the shade configurations met in the strings.
//
// Curves are TProfile objects with X the voltage (V) and Y the current (A) in increasing voltage. A sub-module,
// module or string curve may begin with the three points of its bypass diode: the diode point (most negative
// voltage, large current), the knee at the diode threshold and the short-circuit point at exactly 0 V.
// Series sums add voltages at equal current (AddSerie), parallel sums add currents at equal voltage (AddParall).
//
// Each owner (the module layout's hourly shading, a dialog, a mismatch computation) has its own object: nothing
// is locked. The sums work on scratch curves kept by the object, so that once they have reached their size an
// hour of shading allocates nothing. The object adds nothing to the module's stored form.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "components/content/report_content.h"
#include "components/converters/sub_array_view.h"
#include "components/iv_shading/shd_circuit_view.h"
#include "components/pv_module/pv_module.h"
#include "util/core/error_rec.h"
#include "util/math/profile.h"
#include "util/tags/enum_codes.h"
#include "util/tags/enum_labels.h"

namespace tarvik {

class TOptimizer;

// The optimizer a module's strings carry and how its input is wired; set by the owner (the sub-array or the
// module layout), none by default.
struct TShdOptimizerLink {
  TOptimizer* Optimizer = nullptr;
  tOptimizerType OptimizerType = opNone;
  int32_t OptIN_NModParall = 1;
  int32_t OptIN_NModSerie = 1;
};

class TPVModuleShd : public TPVModule {
 public:
  static constexpr int32_t kNShdLevels = 5;
  // Largest point count of a series sum while it is being built.
  static constexpr int32_t kAddSerieMaxPoints = 150;

  TPVModuleShd();
  ~TPVModuleShd() override;

  // ---- Object and configuration cache ----
  // Copies the module's parameters, sets the use mode and rebuilds its curves empty.
  void CopyInstShd(const TPVModule& aPVModule, tModShdUse aModShdUse);
  // Makes the curves and lists of the mode exist and empties them; those of other modes stay as they are.
  void CreatesProfiles(tModShdUse aModShdUse);
  // Empties every curve and list that exists and forgets the conditions they were made for.
  void ClearProfiles();
  // Shaded cells of a sub-module with that many shaded corners.
  int32_t NCellsShd(int32_t aNbSommetsShd) const;
  // Cells of one sub-module (all cells without bypass diodes).
  int32_t NCelSub() const;
  bool IsTwinLayout() const;
  static TNSubModShd GetConfig_fromNSubModShd(int32_t aNCshd0, int32_t aNCshd1, int32_t aNCshd2, int32_t aNCshd3,
                                              int32_t aNCshd4);
  static int32_t GetNShdSubMod_FromConfig(const TNSubModShd& aConfig_NSubMod, int32_t aNCornerShd);
  static int32_t GetNShdSubMod_FromConfig(uint64_t aConfig_ShdBits);
  int32_t GetShdConfigIndex(const TNSubModShd& aConfig_NSubMod) const;
  int32_t GetShdConfigIndex(const std::vector<bool>& aConfig_SubMod) const;
  int32_t GetShdConfigIndex(uint64_t aConfig_ShdBits) const;
  static bool IsListEqual(const std::vector<bool>& aSubModShd1, const std::vector<bool>& aSubModShd2);
  // Where a configuration with aNSubShd shaded sub-modules goes: after every listed one with as many or fewer.
  int32_t GetIndexForIncrNSubMod(int32_t aNSubShd) const;
  // Where a bit-set configuration goes: after every listed one that is smaller or equal (signed order).
  int32_t GetIndexForShdBits(uint64_t aConfig_ShdBits) const;
  // Number of configurations listed (0 without the lists).
  int32_t NShdConfigs() const;

  // ---- Reverse branch and bypass diode ----
  double IscFromPrf(const TProfile* aProfile) const;
  double ResDiodePrf(const TProfile* aProfile) const;
  double ResShuntPrf(const TProfile* aProfile) const;
  tErrorRec SetDiodePrf(TProfile* aProfile);
  tErrorRec SetRevCurve(TProfile* aProfile, double aVRev);

  // ---- Sums ----
  // Adds aNSubMod elements aProfilAdd in series to aProfilSum. aNPas points (0: Npoints). Option bit 0: give the
  // result a bypass-diode segment; bit 1 cancels bit 0.
  tErrorRec AddSerie(TProfile* aProfilAdd, TProfile* aProfilSum, int32_t aNSubMod, int32_t aNPas, int32_t aOptions);
  // The same with a constant-power plateau on each added element (optimizer outputs).
  tErrorRec AddSerie(TProfile* aProfilAdd, TProfile* aProfilSum, const TPowerPlateau& aPlateau, int32_t aNSubMod,
                     int32_t aNPas, int32_t aOptions);
  // Adds aNStrings curves aProfilAdd in parallel to aProfilSum; aNoString 1 starts the sum. Option bit 0: a curve
  // stops at its own open-circuit voltage; bit 1: the sum stops at the first one reached.
  tErrorRec AddParall(TProfile* aProfilAdd, TProfile* aProfilSum, int32_t aNoString, int32_t aNStrings,
                      int32_t aNSerie, int32_t aNPts, int32_t aOptions);

  // ---- Cell, sub-module and module curves ----
  tErrorRec SetCell_IVProfile(double aGlob, double aTemp, double aSpectrCorr, double aLimV);
  tErrorRec SetShadedCell_IVProfile(double aDiff, double aTemp, double aSpectrCorr, double aLimV);
  // aNoPrfShd 0 to 4: shaded corners; negative: -aNoPrfShd shaded cells, stored in entry 1.
  tErrorRec SetShdSubModule_IVProfile(double aGlob, double aDiff, double aTemp, double aSpectrCorr, int32_t aNDiode,
                                      int32_t aNoPrfShd);
  tErrorRec SetShdSubModules_IVProfile(double aGlob, double aDiff, double aTemp, double aSpectrCorr, int32_t aNDiode);
  // aNDiode -2: the module's diodes, -1: none, else that many.
  tErrorRec SetModule_IVProfile(double aGlob, double aTemp, double aSpectrCorr, int32_t aNDiode, double aLimV,
                                double aLimI);
  tErrorRec SetMain_IVProfiles(double aGlob, double aDiff, double aTemp, double aSpctlCorr, tModShdUse aModShdUse);
  tErrorRec SetTwinModule_IVProfile(uint64_t aSubModShadedState, TProfile* aProfileRes);
  void SetArray_IVProfile(int32_t aNSerie, int32_t aNParall);

  // ---- Optimizers, strings and inverter inputs ----
  TShdOptimizerLink OptimizerLink;
  tErrorRec SetShdOptimiz_IVProfile(const TNSubModShd& aConfigNSubModShd, uint64_t aConfigShdBits,
                                    TProfile& aOptProfile);
  // The input curve the last SetShdOptimiz_IVProfile summed (the shaded-optimizer dialog shows its maximum).
  const TProfile& ShdOptimiz_Input() const { return fOptInput; }
  // Adds module aModule's sub-modules to one optimizer's shade configuration: the count of each one's shaded
  // corners and, when shaded, its bit aBit (grown by one per sub-module; 2 x NDiode per module for the twin
  // layouts), as SetShdOptimiz_IVProfile reads them.
  void AddOptimizerShade(const TShdModuleView& aModule, TNSubModShd& bCounts, uint64_t& bBits, int32_t& bBit) const;
  tErrorRec SetShdOptString_IVProfile(int32_t aNoString, TShdCurvePainter* aPlotC,
                                      const TShdInvCircuitView& aInvCircuit);
  tErrorRec SetShdSubModString_IVProfile(int32_t aNoString, TShdCurvePainter* aPlotC,
                                         const TShdInvCircuitView& aInvCircuit);
  tErrorRec SetShdModString_IVProfile(int32_t aNoString, TShdCurvePainter* aPlotC,
                                      const TShdInvCircuitView& aInvCircuit);
  tErrorRec SetShdMaximString_IVProfile(int32_t aNoString, TShdCurvePainter* aPlotC,
                                        const TShdInvCircuitView& aInvCircuit);
  tErrorRec SetShdArray_IVProfile(TShdCurvePainter* aPlotC, const TShdInvCircuitView& aInvCircuit, int32_t aNoStrBeg,
                                  int32_t aNoStrEnd);

  // ---- Drawing and description ----
  // A curve on channel aChannel: option bit 0 the power instead of the current, bit 1 without the diode point and
  // the knee, bits 4 and 5 the maximum-power dot and label (the other bits are passed to DrawMPPLabel).
  // aPmppForced has no effect: the maximum is always the curve's own.
  void DrawIVProfile(int32_t aOptions, TProfile* aIVProfile, TCurveSetContent* aPlot, int32_t aChannel,
                     TContentLine aLineFmt, uint32_t aColor, double aPmppForced = 0);
  // The bypass diode's line from the top of the current axis through the knee to the 0 V point; nothing for a
  // curve without diode segment. aOptions has no effect.
  void DrawDiode(int32_t aOptions, const TProfile* aIVProfile, TCurveSetContent* aPlot, int32_t aChannel,
                 TContentLine aLineFmt, uint32_t aColor) const;
  // Bit 0: power plot (the label centred 2.5 mm above the maximum); bit 1 the label in aColor; bit 2 registers the
  // label as the first maximum (PmppLabelNo), bit 3 keeps this one 4 mm from the registered one; bit 4 the dot,
  // bit 5 the label (aLabel, or "Pmpp = " and the power: bit 7 one decimal, bit 8 two, bit 9 "Pmpp1 = ", bit 10
  // "Pmpp2 = ").
  void DrawMPPLabel(int32_t aOptions, TCurveSetContent* aPlot, double aVmpp, double aImpp, double aDX, double aDY,
                    const std::string& aLabel, uint32_t aColor);
  static std::string MPPLabelText(int32_t aOptions, double aPmpp);
  // The module's text followed by the configuration cache: bit 12 counts, 13 the circuit's shaded sub-modules,
  // 14 the count keys, 15 the flag lists and bit sets, 16 the beginning of each configuration's curve.
  using TPVModule::DisplayStr;
  std::string DisplayStr(int32_t aOption, const TShdInvCircuitView* aInvCircuit);

  // ---- Developer's test drawings (on the inverter-circuit plot; nothing without a plot) ----
  // The five sub-module curves (0 to 4 shaded corners) at the input's conditions, each titled.
  tErrorRec PlotTest_ShdSubMod_IVProfiles(TShdCurvePainter* aPlotC, const TShdInvCircuitView& aInvCircuit);
  // The sub-module curves 0 to 4 added in series one by one, each partial sum drawn, then again from 4 to 0
  // drawn once: the two final curves coincide.
  tErrorRec TestAddCaractShd(TShdCurvePainter* aPlotC, const TShdInvCircuitView* aInvCircuit);
  // Empties the string curve.
  void PlotTest_AddSerie(TShdCurvePainter* aPlotC, const TShdInvCircuitView* aInvCircuit);

  // The view the optimizers read (sub-module curves of this object).
  TShdSubModuleCurves& Curves() { return fCurves; }
  TProfile* ShdSubModuleProfile(int32_t aIndex) {
    return aIndex >= 0 && aIndex < kNShdLevels ? ShdSubModule_IVProfile[static_cast<size_t>(aIndex)].get() : nullptr;
  }

  // ---- Fields ----
  int32_t Npoints = 60;
  tModShdUse ModShdUse = msUndef;
  double GlobPrf = 0, GlobPrfSub = 0, DiffPrfCell = 0, DiffPrfSub = 0, TempPrf = 0;
  double VmppPrf = 0, ImppPrf = 0, PmppPrf = 0, VocPrf = 0, IscPrf = 0;
  // The first maximum-power label registered on the plot being drawn (its index among the plot's texts, -1 for
  // none); the page positions are only known when the plot is painted, which keeps a second label from it.
  int32_t PmppLabelNo = -1;
  std::unique_ptr<TProfile> Cell_IVProfile;
  std::unique_ptr<TProfile> Module_IVProfile;
  std::unique_ptr<TProfile> Array_IVProfile;
  std::unique_ptr<TProfile> ShadedCell_IVProfile;
  std::array<std::unique_ptr<TProfile>, kNShdLevels> ShdSubModule_IVProfile;
  // The configuration lists, parallel by index; absent (null) outside the modes that use them.
  struct TShdConfigLists {
    std::vector<int32_t> ShdModules_NInConfig;
    std::vector<TNSubModShd> ShdModules_ConfigNSubModShd;
    std::vector<std::vector<bool>> ShdModules_ConfigSubModShd;
    std::vector<uint64_t> ShdModules_ConfigShdBits;
    std::vector<std::unique_ptr<TProfile>> ShdModules_IVProfiles;
    std::vector<std::unique_ptr<TProfile>> ShdOptimiz_IVProfiles;
  };
  std::unique_ptr<TShdConfigLists> ConfigLists;
  std::unique_ptr<TProfile> ShdString_IVProfile;
  std::unique_ptr<TProfile> ShdArray_IVProfile;

 private:
  class TCurvesAdapter final : public TShdSubModuleCurves {
   public:
    explicit TCurvesAdapter(TPVModuleShd& aOwner) : fOwner(aOwner) {}
    int32_t Npoints() const override { return fOwner.Npoints; }
    void CreatesProfiles(int32_t aUseMode) override;
    tErrorRec SetShdSubModule_IVProfile(double aGBeam, double aGDiffuse, double aTemp, double aSpectrCorr,
                                        int32_t aNSubMod, int32_t aConfig) override;
    TProfile* ShdSubModule_IVProfile(int32_t aIndex) override { return fOwner.ShdSubModuleProfile(aIndex); }

   private:
    TPVModuleShd& fOwner;
  };

  // A profile of Npoints points in linear interpolation, taken from the pool of released ones when possible.
  std::unique_ptr<TProfile> NewWorkProfile();
  void ReleaseProfile(std::unique_ptr<TProfile>& aProfile);
  void EnsureProfile(std::unique_ptr<TProfile>& aProfile);
  void EmptyConfigLists();
  // Inserts a configuration at aIndex with count 1 and a fresh profile (in the optimizer outputs' list when
  // aOptimiz); returns that profile. The caller inserts the key.
  TProfile& InsertConfig(int32_t aIndex, bool aOptimiz);
  TProfile* ConfigProfile(int32_t aIndex, bool aOptimiz);
  // A string keyed by its counts: a listed configuration (aIndex) counts once more, a new one is inserted in order
  // with a copy of aProfile.
  void RegisterCountsConfig(int32_t aIndex, const TNSubModShd& aConfig, const TProfile& aProfile);
  void PaintPartial(TShdCurvePainter* aPlotC, const TProfile& aProfile, int32_t aOptions, uint32_t aColor);

  TCurvesAdapter fCurves{*this};
  // Scratch curves of the sums and of the sub-module construction, kept at their size between calls.
  TProfile fSerieRes{1, 0};
  TProfile fParallOld{1, 0};
  TProfile fParallAddCopy{1, 0};
  TProfile fLitString{1, 0};
  TProfile fShdString{1, 0};
  TProfile fTwinPair{1, 0};
  TProfile fTwinHalf{1, 0};
  TProfile fOptModule{1, 0};
  TProfile fOptString{1, 0};
  TProfile fOptInput{1, 0};
  // The configuration of each optimizer of the string being summed (its counts and its bit set).
  std::vector<TNSubModShd> fOptConfigCounts;
  std::vector<uint64_t> fOptConfigBits;
  std::vector<std::unique_ptr<TProfile>> fProfilePool;
  // Conditions of the lit and the shaded cell curves.
  double fCellGlob = 0, fCellTemp = 0, fShadedCellTemp = 0;
};

}  // namespace tarvik
