#pragma once
// A grid-connected inverter: DC input window and limits, AC output, input architecture (MPPT and string inputs,
// unbalanced main/secondary inputs, master/slave), grid capabilities, protections and commercial data. The
// efficiency model is an embedded TConverter. Stored as an ".OND" file and as one line of "InverterDB.csv".
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "base/objects/commercial.h"
#include "base/objects/obj_pv.h"
#include "components/converters/converter.h"
#include "util/core/error_rec.h"
#include "util/tags/enum_codes.h"

namespace tarvik {

class TDOSStr;

// Bit numbers of the options word Calcul of an inverter (part of the file formats).
inline constexpr int kInvBitInit = 0;
inline constexpr int kInvBitOld60Hz = 2;  // files of version 3.4.5 and older only
inline constexpr int kInvBitProfilAuto = 4;
inline constexpr int kInvBit50Hz = 5;
inline constexpr int kInvBit60Hz = 6;
inline constexpr int kInvBitCEC = 7;
inline constexpr int kInvBitStringInv = 8;
inline constexpr int kInvBit17Hz = 9;
inline constexpr int kInvBitMultiMPPT = 10;
inline constexpr int kInvBitBipolar = 11;
inline constexpr int kInvBitEffic3V = 12;
inline constexpr int kInvBitUnbalanced = 13;
inline constexpr int kInvBitSolarEdge = 14;
inline constexpr int kInvBitPNomDCContract = 16;
inline constexpr int kInvBitIMaxDCContract = 17;
inline constexpr int kInvBitPNomOverload = 18;
inline constexpr int kInvBitTempLimit = 19;
inline constexpr int kInvBitPowerFactor = 20;
inline constexpr int kInvBitPNomApparent = 21;
inline constexpr int kInvBitACModule = 24;

// Difference bits of TGridInverter::IsEqual (besides the commercial bits 0..7 and the converter's).
inline constexpr uint32_t kInvDiffFileName = 1u << 0;
inline constexpr uint32_t kInvDiffOptions = 1u << 8;
inline constexpr uint32_t kInvDiffInputs = 1u << 9;
inline constexpr uint32_t kInvDiffReals = 1u << 10;
inline constexpr uint32_t kInvDiffFeatures = 1u << 11;

// VerifGInverter option bits.
inline constexpr int32_t kVerifInvNoHeader = 1 << 16;
inline constexpr int32_t kVerifInvTakeReadFatal = 1 << 19;
inline constexpr int32_t kVerifInvTakeReadWarning = 1 << 20;

class TSubArrayView;

class TGridInverter : public TObjPV {
 public:
  TGridInverter();
  ~TGridInverter() override;
  TGridInverter(const TGridInverter&) = delete;
  TGridInverter& operator=(const TGridInverter&) = delete;

  std::string_view ClassName() const override { return "TGridInverter"; }
  std::unique_ptr<TTaggedObject> NewInstance() const override;

  // ---- Stored object ----
  // Bit 0 of options declares every tag (reading); otherwise the conditional tags only when they hold a value.
  void SetTagList(int options) override;
  tErrorRec Read(TDOSStr& stream) override;
  // The tagged layout, or the older untagged one when modification bit kModifOldLayout is set.
  int Write(TDOSStr& stream) override;
  int WriteLegacy(TDOSStr& stream);
  void InitInst(int options = 0) override;
  void CopyInst(const TObjPV& source) override;
  // Base comparison or'ed with IsEqualInv(other, false); all bits when ref is no inverter.
  uint32_t IsEqual(const TObjPV& ref, uint32_t calculMask = 0xFFFFFFFFu, bool compareComment = true) const override;
  // 0 when equal; 0xFFFFFFFF when other is null.
  uint32_t IsEqualInv(const TGridInverter* other, bool complete) const;
  bool isInit() const;
  // The older untagged block after the base header.
  tErrorRec ReadLegacyBody(TDOSStr& stream) override;

  // ---- Database line ----
  tErrorRec GetFromString(std::string_view line) override;
  std::string SetToString() const override;
  // Checks the inverter lines held by the clipboard (which is cleared): each line is read into a scratch inverter
  // and checked; the faulty ones are logged and listed with this inverter's separator. Shows a summary box and
  // puts the summary and the list back on the clipboard. Returns that text (empty when the clipboard held no
  // inverter lines).
  std::string CheckInvertersFromClibB();

  // ---- Other operations ----
  // The parent when it is a sub-array (none yet: sub-arrays live in a higher area).
  TObjPV* SubArray() const;
  std::string NomFDefault() const;
  void ReCreateConverterEff();

  // ---- Options ----
  bool GetBit(int n) const { return ((Calcul >> n) & 1u) != 0; }
  void SetBit(int n, bool on) { Calcul = on ? (Calcul | (1u << n)) : (Calcul & ~(1u << n)); }
  bool UsesProfilAuto() const { return GetBit(kInvBitProfilAuto); }
  bool IsGridFrequency50Hz() const { return GetBit(kInvBit50Hz); }
  bool IsGridFrequency60Hz() const { return GetBit(kInvBit60Hz); }
  bool IsGridFrequency17Hz() const { return GetBit(kInvBit17Hz); }
  // 0 clears the three frequencies; 1, 2, 3 add 50 Hz, 60 Hz, 16.7 Hz.
  void SetGridFrequency(int aOption);
  bool UsesCECEfficency() const { return GetBit(kInvBitCEC); }
  bool IsStringInverter() const { return GetBit(kInvBitStringInv); }
  bool IsMultiMPPT() const { return GetBit(kInvBitMultiMPPT); }
  void SetMultiMPPT(bool aMultiMPPT) { SetBit(kInvBitMultiMPPT, aMultiMPPT); }
  bool IsBiPolar() const { return GetBit(kInvBitBipolar); }
  bool UsesEffic3Voltages() const { return GetBit(kInvBitEffic3V); }
  bool IsUnbalanced() const { return GetBit(kInvBitUnbalanced); }
  void SetUnbalanced(bool aUnBalanced) { SetBit(kInvBitUnbalanced, aUnBalanced); }
  bool HasPnomOverload() const { return GetBit(kInvBitPNomOverload); }
  bool HasTempLimitation() const { return GetBit(kInvBitTempLimit); }
  bool HasPowerFactor() const { return GetBit(kInvBitPowerFactor); }
  bool IsPNomAppPower() const { return GetBit(kInvBitPNomApparent); }
  bool IsInvACModule() const { return GetBit(kInvBitACModule); }
  bool HasAnySpecialProperty() const;

  // ---- Powers and currents ----
  double PNomPerInput(bool aIsMain) const;
  double PNomEffTemp(double aTempInv, double aCosPhi) const;
  double IMaxInput(bool aUsesMultiMPPT, bool aIsMain, bool aNA_Value) const;
  double Vmpp_PMax_From_IMax(double aIMaxIN) const;
  static double CosPhi(double aTanPhi);
  double CosPhiMax(int aLeadLag) const;

  // ---- Checks and architectures ----
  tErrorRec VerifGInverter(int32_t aOptions, int32_t aErrCodeBeg);
  bool IsValidInverter() const { return !GetFatalError(); }
  bool SetBipolar();
  // Reads the remarks and also puts the inverter in the SolarEdge layout (one MPPT input, DC-DC converter): for
  // the reading and editing of the inverter itself.
  bool IsSolarEdge();
  // The same answer without touching the inverter, for callers that share it (runs on several threads).
  bool HasSolarEdgeArchitecture() const;
  bool IsSolarEdgeUS();
  TSolarEdgeInvKindOld SolarEdgeInvKindOld();
  // The ratio of array to inverter nominal power the SolarEdge rules allow for the sub-array the inverter serves;
  // 1.35 without a sub-array view or without a rule list in its main array.
  double SEPNomRatioMax() const;
  // The sub-array the inverter serves, as its components see it (set by the sub-array with its parent; never
  // copied with the inverter).
  void SetSubArrayView(const TSubArrayView* aView) { fView = aView; }
  const TSubArrayView* SubArrayView() const { return fView; }
  int SENStringNomPerInverter(double aPMaxString) const;
  bool IsHuawei() const;
  bool IsSungrow() const;
  std::string GetACModule(int aOption);
  void SetProfilAuto(bool aUsesProfilAuto);
  void SetCECEfficiency(bool aUsesCECEfficiency);
  double GetMaxEfficiency() const;
  void SetMaxEfficiency(double aMaxEfficiency);
  double GetEuroEfficiency() const;
  void SetEuroEfficiency(double aEuroEfficiency);
  void SetEffic3Voltages(bool aUsesEffic3Voltages);

  // ---- Fields ----
  int32_t NbInputs = 1;
  int32_t NbMPPT = 1;
  int32_t NbMSInterne = 2;
  tMasterSlave MasterSlave = msNo_M_S;
  tYesNo IsolSurvey = ynNA;
  tYesNo DC_Switch = ynNA;
  tYesNo AC_Switch = ynNA;
  tYesNo DiscAdjust = ynNA;
  tYesNo ENS_Protec = ynNA;
  tInvTransfo Transfo = itNone;
  int32_t NbInputsMain = 1;
  int32_t NbInputsSec = 1;
  double MS_Thresh = 0.8;
  double Aux_Thresh = 0;
  double Aux_Loss = 0;
  double Night_Loss = 0;
  double IscMaxMain = 0;
  double IscMaxSec = 0;
  double TanPhiMin = 0;
  double TanPhiMax = 0;
  std::unique_ptr<TConverter> Converter;
  std::unique_ptr<TConverter> ConverterEff;
  std::unique_ptr<TCommercial> Commercial;

 private:
  const TSubArrayView* fView = nullptr;
  // Rebuilds the automatic profile(s) after an efficiency option changed; records are dropped.
  void RebuildAutoProfiles();
};

// Registers the class with the object factory (kind pvGInverter). Called by the components' registration.
bool RegisterGridInverterClass();
// The grid inverter's answers to the converter's hooks: a SolarEdge inverter, and the embedded converter (null
// when the owner is no grid inverter).
bool IsSolarEdgeInverter(const TObjPV& parent);
TConverter* ConverterOfGridInverter(TObjPV& owner);

}  // namespace tarvik
