#pragma once
// The charge / discharge controller of a stand-alone system: its technology and display, the battery voltage it
// is set for (fixed or by a two-position switch), its current limits and own consumption, the six switching
// thresholds (charging off / on, load off / on, back-up on / off) held three ways (reference voltage per
// element, effective voltage per element, state of charge), their temperature compensation, an embedded
// converter for MPPT and DC-DC controllers, and the switching state the hourly simulation advances.
// Stored as a ".RLT" file and as one line of "ControllersDB.csv".
#include <array>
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

class TBattery;
class TDOSStr;
class TStorageSystemView;
class TSubArrayView;
class TStorageVariantView;

// Flag bits of Calcul (part of the file format).
inline constexpr int kRegBitUniversal = 0;
inline constexpr int kRegBitConverterInPump = 1;
inline constexpr int kRegBitMPPT = 2;
inline constexpr int kRegBitDCDC = 3;
inline constexpr int kRegBitProfilAuto = 4;
inline constexpr int kRegBitOldBackUp = 5;
inline constexpr int kRegBitAssocBattery = 6;
inline constexpr int kRegBitConvOption = 7;
inline constexpr int kRegBitSpecSOC = 8;
inline constexpr int kRegBitUsesSOC = 9;
inline constexpr int kRegBitDefaultThresh = 10;
inline constexpr int kRegBitAdjustable = 11;
inline constexpr int kRegBitEffic3V = 12;
inline constexpr int kRegBitLABattery = 13;
inline constexpr int kRegBitLIBattery = 14;
inline constexpr int kRegBitUsesBackUp = 16;
inline constexpr int kRegBitLoadControl = 28;
inline constexpr int kRegBitBackUpControl = 29;

// The developer switch of the detailed iteration traces (threshold crossings, charging-current searches): off
// unless a developer diagnostic sets it.
extern bool DetailedTrace;

// Switching events of SetStatus.
inline constexpr int32_t kStatChargeOn = 1 << 0;
inline constexpr int32_t kStatLoadOn = 1 << 1;
inline constexpr int32_t kStatBackUpOn = 1 << 2;
inline constexpr int32_t kStatChargeOff = 1 << 4;
inline constexpr int32_t kStatLoadOff = 1 << 5;
inline constexpr int32_t kStatBackUpOff = 1 << 6;

// The six thresholds, in their fixed order.
enum TThreshIndex : uint8_t { thChDecl, thChEncl, thDechDecl, thDechEncl, thBkUpEncl, thBkUpDecl };

// One generation of the switching state.
struct TControllerStatus {
  bool ChampPVON = false;
  bool DechargeON = false;
  bool BackUpON = false;
  bool PmpGThrON = false;
  bool PmpTkFullON = false;
  bool PmpDrawDownON = false;
  int32_t NControllerON = 0;
  bool operator==(const TControllerStatus&) const = default;
};

class TSAController : public TObjPV {
 public:
  TSAController();
  // The common part of a kind under a parent, then the controller's defaults (the pump controller uses it).
  TSAController(tObjPVType aKind, TObjPV* aParent);
  ~TSAController() override;
  TSAController(const TSAController&) = delete;
  TSAController& operator=(const TSAController&) = delete;

  std::string_view ClassName() const override { return "TSAController"; }
  std::unique_ptr<TTaggedObject> NewInstance() const override;

  // ---- Stored object ----
  void SetTagList(int options) override;
  tErrorRec Read(TDOSStr& stream) override;
  tErrorRec ReadLegacyBody(TDOSStr& stream) override;
  int Write(TDOSStr& stream) override;
  void InitInst(int options = 0) override;
  void CopyInst(const TObjPV& source) override;
  uint32_t IsEqual(const TObjPV& ref, uint32_t calculMask = 0xFFFFFFFFu, bool compareComment = true) const override;

  // ---- Links ----
  const TSubArrayView* SubArrayParent() const;
  const TStorageSystemView* SystemeParent() const;
  virtual std::string NomFDefault() const;
  virtual bool IsDirectCoupling() const;
  // A pump controller whose control type is not defined (the stand-alone controller has none to define).
  virtual bool IsPumpTypeUndefined() const { return false; }

  // ---- Flags ----
  bool Bit(int n) const { return ((Calcul >> n) & 1u) != 0; }
  void SetBit(int n, bool on) { Calcul = on ? (Calcul | (1u << n)) : (Calcul & ~(1u << n)); }
  bool IsUniversal() const { return Bit(kRegBitUniversal); }
  bool isConverterInPump() const { return Bit(kRegBitConverterInPump); }
  bool isMPPT() const { return Bit(kRegBitMPPT); }
  void SetMPPT(bool on) { SetBit(kRegBitMPPT, on); }
  bool isDCDC() const { return Bit(kRegBitDCDC); }
  void SetDCDC(bool on) { SetBit(kRegBitDCDC, on); }
  bool UsesProfilAuto() const { return Bit(kRegBitProfilAuto); }
  // Back-up generator control as files of 6.7.8 and older hold it; reading moves it to HasBackUpControl.
  bool HasBackUp() const { return Bit(kRegBitOldBackUp); }
  bool HasAssocBattery() const { return Bit(kRegBitAssocBattery); }
  bool SpecSOCThresholds() const { return Bit(kRegBitSpecSOC); }
  bool UsesSOCThresholds() const { return Bit(kRegBitUsesSOC); }
  bool AreDefaultThresholds() const { return Bit(kRegBitDefaultThresh); }
  bool HasAdjustableThresholds() const { return Bit(kRegBitAdjustable); }
  bool UsesEffic3V() const { return Bit(kRegBitEffic3V); }
  bool ControlsLABattery() const { return Bit(kRegBitLABattery); }
  bool ControlsLIBattery() const { return Bit(kRegBitLIBattery); }
  bool UsesBackUp() const { return Bit(kRegBitUsesBackUp); }
  bool HasLoadControl() const { return Bit(kRegBitLoadControl); }
  bool HasBackUpControl() const { return Bit(kRegBitBackUpControl); }
  bool HasConverter() const { return isMPPT() || isDCDC(); }
  TBattTechnol AssocBattTechnol() const;
  int32_t SetAssociatedBattery(TBattery* aBatterie);
  // Default of one threshold (aNoPar 1..6, in the fixed order), of the coefficient (7), the reference
  // temperature (8) or the charge hysteresis (9).
  double DefaultValue(uint8_t aNoPar, bool aSOC, TBattTechnol aBattTechnol, double aTempBatt) const;

  // ---- Thresholds and currents ----
  tErrorRec SetDefaultThresholds(TBattTechnol aBattTechnol);
  int32_t NElemBatterie();
  double NBattPackParall() const;
  double VNomBattery(TBattTechnol aBattTechnol);
  static double VNomBattTechnol(TBattTechnol aBattTechnol);
  // The number of cells of the technology that make up a nominal voltage; -1 when no count fits (a voltage no
  // battery has, read from a damaged file).
  static int32_t CellsForVoltage(double aVolts, TBattTechnol aBattTechnol);
  double VNomBattEff_FromSwitch() const;
  double IRefCharging(const TObjPV* aVCalcul, double aChargingTime) const;
  double IRefDisCharging(const TObjPV* aVCalcul, double aDischTime);
  double IRefBackUp(const TObjPV* aVCalcul, double aChargingTime) const;
  double ILimCharging(const TObjPV* aVCalcul, double aChargingTime) const;
  double ILimDisCharging(const TObjPV* aVCalcul, double aDischTime) const;
  double ILimBackUp(const TObjPV* aVCalcul, double aBackUpTime) const;
  double PNomConvRef(const TObjPV* aVCalcul) const;
  double IMaxConvRef();
  bool CompensationActive() const { return CorrTempMode > ctNoCorrTemp; }
  double CorrTempFactor(double aTempBatt, double aVThreshRef) const;
  double GetVThreshEffFromRef(double aTempBatt, double aVThreshRef) const;
  double GetVThreshRefFromEff(double aTempBatt, double aVThreshEff) const;
  // aNElem elements at aTempBatt, the temperature term always applied.
  double GetVThreshPack(TThreshIndex k, int32_t aNElem, double aTempBatt) const;
  double GetVCharge_DeclEff(int32_t n, double t) const { return GetVThreshPack(thChDecl, n, t); }
  double GetVCharge_EnclEff(int32_t n, double t) const { return GetVThreshPack(thChEncl, n, t); }
  double GetVDischarge_DeclEff(int32_t n, double t) const { return GetVThreshPack(thDechDecl, n, t); }
  double GetVDischarge_EnclEff(int32_t n, double t) const { return GetVThreshPack(thDechEncl, n, t); }
  double GetVBackUp_DeclEff(int32_t n, double t) const { return GetVThreshPack(thBkUpDecl, n, t); }
  double GetVBackUp_EnclEff(int32_t n, double t) const { return GetVThreshPack(thBkUpEncl, n, t); }
  // The SOC of a threshold: the SOC threshold itself with SOC thresholds in use, else the SOC at which the battery
  // shows the pack threshold at that current and temperature (0 without battery).
  double GetSOCThresh(TThreshIndex k, TBattery* aBatterie, int32_t aNBattElem, double aIBatt, double aTBatt) const;
  double GetSOCCharge_Decl(TBattery* b, int32_t n, double i, double t) const;
  double GetSOCCharge_Encl(TBattery* b, int32_t n, double i, double t) const { return GetSOCThresh(thChEncl, b, n, i, t); }
  double GetSOCDischarge_Decl(TBattery* b, int32_t n, double i, double t) const {
    return GetSOCThresh(thDechDecl, b, n, i, t);
  }
  double GetSOCDischarge_Encl(TBattery* b, int32_t n, double i, double t) const {
    return GetSOCThresh(thDechEncl, b, n, i, t);
  }
  double GetSOCBackUp_Decl(TBattery* b, int32_t n, double i, double t) const { return GetSOCThresh(thBkUpDecl, b, n, i, t); }
  double GetSOCBackUp_Encl(TBattery* b, int32_t n, double i, double t) const { return GetSOCThresh(thBkUpEncl, b, n, i, t); }
  void SetVEffFromVRefThresholds(TBattery* aBatterie, double aTempBatt);
  void SetVRefFromVEffThresholds(TBattery* aBatterie, double aTempBatt);
  void SetVRefFromSOCThresholds(TBattery* aBatterie, double aICharge, double aIDischarge, double aIBackUp,
                                double aTempBatt);
  void SetVEffFromSOCThresholds(TBattery* aBatterie, double aICharge, double aIDischarge, double aIBackUp,
                                double aTempBatt);
  void SetSOCFromVRefThresholds(TBattery* aBatterie, double aICharge, double aIDischarge, double aIBackUp,
                                double aTempBatt);
  void SetSOCFromVEffThresholds(TBattery* aBatterie, double aICharge, double aIDischarge, double aIBackUp,
                                double aTempBatt);
  double VThreshEffPack(double aVThreshRef, double aSOCThresh, double aIBatt, double aTBatt) const;
  // The battery current each threshold is taken at.
  static double ThreshCurrent(TThreshIndex k, double aICharge, double aIDischarge, double aIBackUp);

  // ---- Status machine ----
  void Transfer_StatusA(int32_t aOption);
  int32_t SetStatus(double aVBatt, double aTBatt, double aSOC, bool aBackUpPriority);
  virtual double ModifStatusTime(double aSOCBeg, double aSOCEnd, double aVBattDeb, double aVBattFin, double aIBatt,
                                 double aTBatt, int32_t& bModifType, double aDT_TankFull);
  std::string DisplayStatus() const;
  int32_t StatusDecNumber(int32_t aOpt) const;

  // ---- Checks ----
  tErrorRec VerifController(tErrOptions aOptions, TErrorCode aErrCodeBeg, const TObjPV* aVCalcul, bool aUsesBackUp,
                            double aICharge, double aIDischarge, double aIChargeBUp, double aTempBatt1,
                            double aTempBatt2);

  // ---- Database line and description ----
  tErrorRec GetFromString(std::string_view line) override;
  std::string SetToString() const override;
  // Diagnostic text for the log, by blocks: bit 0 the identity, system counts and flags; bit 1 the thresholds as
  // stored (with the effective voltages at aTBatt above 0); bits 4, 5, 6 the charging, load and back-up thresholds
  // of the associated battery (aNElem cells in series, 0 the battery's; at aTBatt and aIBatt, 0 the reference
  // temperature and the charging limit); bit 8 the reference thresholds as specified. aVBatt is not used.
  std::string DisplayStr(int32_t aOpt, int32_t aNElem, double aTBatt, double aVBatt, double aIBatt);

  // ---- Threshold arrays (the fixed order) ----
  std::array<double, 6> VRef() const {
    return {VChDeclRef, VChEnclRef, VDechDeclRef, VDechEnclRef, VBkUpEnclRef, VBkUpDeclRef};
  }
  double& VRefAt(TThreshIndex k);
  double& VEffAt(TThreshIndex k);
  double& SOCAt(TThreshIndex k);
  double VRefAt(TThreshIndex k) const { return const_cast<TSAController*>(this)->VRefAt(k); }
  double VEffAt(TThreshIndex k) const { return const_cast<TSAController*>(this)->VEffAt(k); }
  double SOCAt(TThreshIndex k) const { return const_cast<TSAController*>(this)->SOCAt(k); }

  // ---- Fields ----
  tRegTechnol RegTechnol = rtNone;
  tRegDisplay RegDisplay = rdNone;
  TBattTechnol BattTechnol = btNone;
  TBattModeAff RegModeAff = bmPackBatt;
  int32_t NBattElemR = 6;
  tCorrTempMode CorrTempMode = ctNoCorrTemp;
  bool VNomSwich = false;
  uint8_t VNomSwichPos = 1;
  double VNomAssocElem = 2.0;
  double VNomAssocBatt[2] = {12, 24};
  double IMax_ChargeSpec = -9999;
  double IMax_DischSpec = -9999;
  double IMax_BackUpSpec = -9999;
  double SelfCurrentCh = 0;
  double SelfCurrentN = 0;
  double VChDeclRef = 0, VChEnclRef = 0, VDechDeclRef = 0, VDechEnclRef = 0, VBkUpEnclRef = 0, VBkUpDeclRef = 0;
  double VChDeclEff = 0, VChEnclEff = 0, VDechDeclEff = 0, VDechEnclEff = 0, VBkUpEnclEff = 0, VBkUpDeclEff = 0;
  double SOCChDecl = 0, SOCChEncl = 0, SOCDechDecl = 0, SOCDechEncl = 0, SOCBkUpEncl = 0, SOCBkUpDecl = 0;
  double RegCoeffTemp = -5;
  double RegTempBRef = 20;
  double TempBEff = 20;
  double OperTempMin = 15;
  double OperTempMax = 25;
  std::string FourthLine;
  TBattery* BatterieReg = nullptr;
  std::unique_ptr<TConverter> Converter;
  std::unique_ptr<TCommercial> Commercial;
  double IMax_ChargeOper = 0, IMax_DischOper = 0, IMax_BackUpOper = 0;
  double IRef_Charging = 0, IRef_Discharging = 0, IRef_BackUp = 0;
  double HRef_Charging = 15, HRef_Discharging = 12, HRef_BackUp = 10;
  bool AreThreshAdjusted = false;
  bool ThresholdsModified = false;
  TControllerStatus StatusB;  // the interval before last
  TControllerStatus StatusA;  // the interval being simulated
  TControllerStatus Status;   // the state decided for the interval's end

 private:
  void InitDefaults();
};

// Registers the class with the object factory (kind pvRegulator).
bool RegisterSAControllerClass();

}  // namespace tarvik
