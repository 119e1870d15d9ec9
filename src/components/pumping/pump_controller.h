#pragma once
// The control and power-conditioning device of a pumping system: how the PV array drives the pumps (direct
// coupling, booster, cascade, reconfiguration, MPPT or fixed-voltage converter, inverter, battery buffering), the
// protections it gives them and the thresholds of its cascade and irradiance controls. Stored as ".RLP" files and
// as lines of "PumpControllersDB.csv".
//
// It is a stand-alone charge controller (TSAController) of its own kind: everything of that controller stays (its
// thresholds, currents, status machine, converter, commercial data, tags and database columns); this class adds
// the pump part: its fields and tags, flags, the version conversion of the flags, the older binary layout of its
// files, its database columns (before the stand-alone ones), the converter's operating mode by control type and the
// tank-full rule on top of the stand-alone status time.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "base/objects/commercial.h"
#include "base/objects/obj_pv.h"
#include "components/converters/converter.h"
#include "components/storage/sa_controller.h"
#include "util/tags/enum_codes.h"

namespace tarvik {

// Calcul bits of the controller (those of the stand-alone controller it shares: 0 universal, 1 converter within
// the pump, 2 MPPT, 3 DC-DC, 7 one converter per pump, 13 lead-acid battery).
inline constexpr int kPmpCtlBitUniversal = 0;
inline constexpr int kPmpCtlBitConvInPump = 1;
inline constexpr int kPmpCtlBitMPPT = 2;
inline constexpr int kPmpCtlBitDCDC = 3;
inline constexpr int kPmpCtlBitConvPerPump = 7;
inline constexpr int kPmpCtlBitLeadAcid = 13;
inline constexpr int kPmpRegBitOneConvPerPump = 17;
inline constexpr int kPmpRegBitMaxPower = 18;
inline constexpr int kPmpRegBitMaxVoltage = 19;
inline constexpr int kPmpRegBitMaxCurrent = 20;
inline constexpr int kPmpRegBitTankFull = 21;
inline constexpr int kPmpRegBitLowInLevel = 22;
inline constexpr int kPmpRegBitMainSwitch = 23;
inline constexpr int kPmpRegBitTempProtect = 24;
inline constexpr int kPmpRegBitIrradCascade = 25;
inline constexpr int kPmpRegBitPowerCascade = 26;
inline constexpr int kPmpRegBitProtectLim = 27;

// Status types of ModifStatusTime: the tank-full switch turns on (10) or off (14) within the step.
inline constexpr int kStatusTankFullOn = 10;
inline constexpr int kStatusTankFullOff = 14;

class TPmpController : public TSAController {
 public:
  TPmpController();
  ~TPmpController() override;
  TPmpController(const TPmpController&) = delete;
  TPmpController& operator=(const TPmpController&) = delete;

  std::string_view ClassName() const override { return "TPmpController"; }
  bool IsPumpTypeUndefined() const override { return TypeRegulPmp == rpNone; }
  std::unique_ptr<TTaggedObject> NewInstance() const override;

  void SetTagList(int options) override;
  tErrorRec Read(TDOSStr& stream) override;
  // The older binary layout: the stand-alone part, then the pump values and the commercial data.
  tErrorRec ReadLegacyBody(TDOSStr& stream) override;
  int Write(TDOSStr& stream) override;
  void InitInst(int options = 0) override;
  void CopyInst(const TObjPV& source) override;
  uint32_t IsEqual(const TObjPV& ref, uint32_t calculMask = 0xFFFFFFFFu, bool compareComment = true) const override;
  // The commercial header and the 21 pump columns (the stand-alone columns follow them in the database).
  tErrorRec GetFromString(std::string_view line) override;
  std::string SetToString() const override;
  std::string NomFDefault() const override;
  std::string DisplayStr(int aOption) const;

  // Sets the MPPT and DC-DC flags of a type and the converter's operating mode (the converter is neither created
  // nor freed).
  void SetConverterFromType(tTypeRegulPmp aTypeRegulPmp);
  // How a regulation type works its converter: cvMPPT, cvDCDC, or cvNone for a type without one. The flags of a
  // controller read from its file need not say it until SetConverterFromType has run.
  static tConvertType ConverterModeOfType(tTypeRegulPmp aTypeRegulPmp);
  bool IsDirectCoupling() const override;
  // The fraction of the time step at which the status first changes: the stand-alone answer (aStandAlone, with its
  // type in bModifType), brought forward by the tank-full switch when it changes after aDT_TankFull of the step.
  double ModifStatusTime(double aStandAlone, int& bModifType, double aDT_TankFull, bool aTankFullWasOn,
                         bool aTankFullIsOn) const;
  // The stand-alone time of change, then the tank-full rule with the status of the interval and the new one.
  double ModifStatusTime(double aSOCBeg, double aSOCEnd, double aVBattDeb, double aVBattFin, double aIBatt,
                         double aTBatt, int32_t& bModifType, double aDT_TankFull) override;
  // The stand-alone controller's check without back-up, currents and temperatures.
  tErrorRec VerifPumpController(tErrOptions aOptions, TErrorCode aErrCodeBeg, const TObjPV* aVCalcul);
  // Converts the flags of files of version 6.6.3 and older (aLegacyOptions: the older option word; 0 for tagged
  // files), then sets the lead-acid bit by type and drops a converter the type does not use.
  void AfterRead(uint16_t aLegacyOptions);

  bool OneConvertPerPump() const { return Bit(kPmpRegBitOneConvPerPump); }
  bool HasMaxPowerProtection() const { return Bit(kPmpRegBitMaxPower); }
  bool HasMaxVoltageProtection() const { return Bit(kPmpRegBitMaxVoltage); }
  bool HasMaxCurrentProtection() const { return Bit(kPmpRegBitMaxCurrent); }
  bool HasTankFullSwitch() const { return Bit(kPmpRegBitTankFull); }
  bool HasLowInPumpLevel() const { return Bit(kPmpRegBitLowInLevel); }
  bool HasMainSwitch() const { return Bit(kPmpRegBitMainSwitch); }
  bool HasPumpTempProtection() const { return Bit(kPmpRegBitTempProtect); }
  bool UsesIrradCascade() const { return Bit(kPmpRegBitIrradCascade); }
  bool UsesPowerCascade() const { return Bit(kPmpRegBitPowerCascade); }
  bool PVIProtectionLim() const { return Bit(kPmpRegBitProtectLim); }

  tTypeRegulPmp TypeRegulPmp = rpNone;
  double GEffThresh = 500;
  uint16_t NCascThresh = 1;
  std::array<double, 3> CascThresh{-9999, -9999, -9999};
  double PNomPompe = -9999, PMinPompe = -9999, PMaxPompe = -9999;
  double VNomPompe = -9999, VMaxPompe = -9999;
  double IMaxPompe = -9999, IStarting = -9999;

 private:
  void InitPumpDefaults();
  // The option word of an older binary file (0 for a tagged file), for the conversion of its flags.
  uint16_t fLegacyOptions = 0;
};

bool RegisterPmpControllerClass();

}  // namespace tarvik
