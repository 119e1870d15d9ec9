#pragma once
// Incidence angle modifier: the factor (0..1) by which reflection on the module's front surface reduces the beam
// irradiance at an angle of incidence, relative to normal incidence. One law per object; every law but the
// ASHRAE one is evaluated through a nine-point profile built once (InitProfil), so that the hourly factor is an
// interpolation without allocation.
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "base/objects/obj_pv.h"
#include "util/math/profile.h"
#include "util/tags/enum_codes.h"

namespace tarvik {

class TArrayView;
class TDOSStr;

// Radians per degree of the IAM profiles (deliberately this rounded value, in both directions).
inline constexpr double kIAMDegToRad = 0.01745329;
// At and beyond this incidence angle (rad) the factor is 0.
inline constexpr double kIAMAngleMax = 1.57079633;

// Result bits of TIAM::GetFromClipboard.
inline constexpr int kIAMClipEmpty = 1 << 0;
inline constexpr int kIAMClipBadNumber = 1 << 1;
inline constexpr int kIAMClipBadAngle = 1 << 2;
inline constexpr int kIAMClipBadFactor = 1 << 3;
inline constexpr int kIAMClipTooFew = 1 << 4;
inline constexpr int kIAMClipTooMany = 1 << 5;

class TIAM : public TObjPV {
 public:
  explicit TIAM(TObjPV* aParentObj = nullptr);
  ~TIAM() override;
  TIAM(const TIAM&) = delete;
  TIAM& operator=(const TIAM&) = delete;

  std::string_view ClassName() const override { return "TIAM"; }
  std::unique_ptr<TTaggedObject> NewInstance() const override;
  void SetTagList(int aOptions) override;
  tErrorRec Read(TDOSStr& S) override;
  int Write(TDOSStr& S) override;
  void InitInst(int aOptions = 0) override;
  void CopyInst(const TObjPV& ObjSource) override;
  void SetParentObj(TObjPV* aParent) override;
  using TObjPV::IsEqual;
  // Bit set of differences, 0 when equal. Bit 0 parents (option bit 0), 1 modes (an imAshrae law whose b0 is
  // within 0.001 of 0.05 counts as imDefault), 2 b0, 3 profiles, 4 Fresnel indices and thicknesses, 5 Sandia
  // coefficients (always). Neither object is changed.
  uint32_t IsEqual(const TIAM& aIAM, int Options) const;

  // Legacy compact form of the untagged module files.
  void ReadPartial(TDOSStr& S);
  void WritePartial(TDOSStr& S);

  static tIAMMode IAMModeDefault(tFrontSurface aFrontSurface);
  std::string DefaultComment() const;
  bool UsesProfile() const;
  static bool IsAshraeMode(tIAMMode m) { return m == imDefault || m == imAshrae; }
  static bool IsFresnelMode(tIAMMode m) { return m == imFresnelSmooth || m == imFresnelAR; }
  static bool IsProfileMode(tIAMMode m) {
    return m == imUserProfile || m == imFresnelSmooth || m == imFresnelAR || m == imSandia;
  }

  void InitProfil(int OptTest = 0);
  void CheckProfil();
  bool IsValidProfile(const TProfile& aIAMProfile);
  tErrorRec VerifIAM(int aOptions = 0);

  // Factor at an incidence angle (rad), limited to [0, 1]; 0 at and beyond kIAMAngleMax. The IAM of a PV array
  // (its parent is the array's view) answers the mean of its sub-arrays' laws weighted by their nominal power.
  double FacteurIAM(double aAngIncR) const;
  double IAMFactorSimple(double aAngIncR) const;
  double IAMFactorAverage(double aAngIncR) const;
  double CB_FacteurIAM(double aInclPlR, double aAzPlR, double aAngIncR) const;
  double AshraeFactor(double aAngIncR) const;

  static double SnellTheta2(double aTheta1, double aN1, double aN2);
  static double ReflexionElem(tPolarization aPolarization, double aTheta1, double aTheta2, double aN1, double aN2);
  static double ReflFresnelLame(int Option, tPolarization aPolarization, double aAngInc, double aN1, double aN2,
                                double aN3);
  double ReflFresnelGlob(int Option, tPolarization aPolarization, double aAngInc) const;
  double IAMFresnel(int Option, tPolarization aPolarization, double aAngInc) const;
  double OverFresnel(int aOption) const;
  double IAMSandia(int Option, double aAngInc) const;

  std::string ExportAsLine();
  std::string ExportAsColumns(int aMode);
  // Checks (0) or imports (1) a profile from the clipboard text; bits kIAMClip*, 0 when valid.
  int GetFromClipboard(int aOption);
  // The same on a given text (the clipboard is only where the text comes from).
  int GetFromText(const std::string& aText, int aOption);
  std::string DisplayStr(int aOption) const;

  tIAMMode IAMMode = imDefault;
  double B0_IAM = 0.05;
  double N_Glass = 1.526;
  double N_EVA = 1.37;
  double N_ARCoating = 1.29;
  double DGlass = 4.0;
  double DArCoating = 0.1;
  std::array<double, 5> BSandia{};  // b1..b5 at indices 0..4
  std::unique_ptr<TProfile> IAMProfile;
  // The user's own profile, kept by the dialog while other laws are tried; neither stored, copied nor compared.
  std::unique_ptr<TProfile> IAMProfileIN;

 private:
  const TArrayView* AverageSource() const;
  // Finds once, whenever the parent changes, whether it is an array view: the cross-cast costs more than the
  // law itself, and the hourly factor would otherwise make it at every call.
  void FindAverageSource();
  const TObjPV* fAverageParent = nullptr;  // the parent fAverageView was found for
  const TArrayView* fAverageView = nullptr;
};

// Registers TIAM with the object factory, so that a stored IAM file reads as the other stored objects do.
bool RegisterIAMClass();

}  // namespace tarvik
