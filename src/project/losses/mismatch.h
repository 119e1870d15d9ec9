#pragma once
// Module mismatch by Monte-Carlo I-V summation (TMismatch): every module of an array of NSerieM modules in series
// and NParallM strings gets a random factor on its short-circuit current and on its open-circuit voltage; the
// modules' curves are added in series (voltages at equal current) into string curves, the strings in parallel
// (currents at equal voltage) into the array curve, whose maximum power is compared with that of identical
// modules. The draws come from a generator owned by the object and seeded from Seed: the same seed gives the same
// draws on every machine.
//
// TIVProfile: an I-V curve of the array that the simulation brings to the array's operating point after losses.
#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include "base/objects/obj_pv.h"
#include "util/core/error_rec.h"
#include "util/math/histogram.h"
#include "util/math/profile.h"

namespace tarvik {

class TPVModule;

// A sampled curve: X voltage (V), Y current (A).
struct TIVCurve {
  std::vector<double> X, Y;
  int32_t Size() const { return static_cast<int32_t>(X.size()); }
  void Clear() {
    X.clear();
    Y.clear();
  }
};

// The seeded generator of the draws: 64-bit Mersenne twister, uniform reals from its 53 high bits and normal
// numbers by Box-Muller (both exactly defined, so results do not depend on the standard library).
class TMismatchRandom {
 public:
  explicit TMismatchRandom(uint64_t aSeed = 1) { Seed(aSeed); }
  void Seed(uint64_t aSeed);
  double Uniform();  // [0, 1)
  double Gauss(double aMean, double aSigma);
  // A normal number within [mean + aNSigInf sigma, mean + aNSigSup sigma], at most 11 draws (the last kept);
  // exactly the mean for a sigma below 1e-9.
  double GaussLim(double aMean, double aSigma, double aNSigInf, double aNSigSup);

 private:
  std::mt19937_64 fEngine;
  bool fHasSpare = false;
  double fSpare = 0;
};

class TMainArray;

class TMismatch : public TObjPV {
 public:
  TMismatch(TObjPV* aParent = nullptr, int32_t aNPas = 50, tObjPVType aKind = pvMismatch);
  ~TMismatch() override;

  std::string_view ClassName() const override { return "TMismatch"; }
  std::unique_ptr<TTaggedObject> NewInstance() const override;
  void CopyInst(const TObjPV& aSource) override;

  // The design of a PV array: the module of its selected sub-array (when it has one) and its mean layout rounded,
  // the strings held to 20 in every case so that a draw of a large array stays quick. False without a module.
  // A study made with an array as its parent takes it at once.
  bool TakeArrayDesign(const TMainArray& aArray);
  // The module of the study (a copy is kept) and the array's layout.
  void SetPVModule(const TPVModule* aModule);
  TPVModule* PVModuleObj() const { return PVModule.get(); }

  tErrorRec InitPVModuleCurves();
  // CaractNom and the nominal MPP (PMaxNom, VMaxNom, IMaxNom, IRefNom) from the unit curve.
  void SetNominalCurve();
  void SetRandomDistribution();
  void AddModule(int32_t aNoSerie, int32_t aNoParall);
  void AddModSerie(int32_t aNoParall);
  // The same on curves and factors of the caller's (the object is only read: several sums may run at once).
  void AddModuleTo(int32_t aNoSerie, int32_t aNoParall, const std::vector<double>& aCorrISC,
                   const std::vector<double>& aCorrVoc, double aISCMin, double aISCMax, TIVCurve& bSerie,
                   TIVCurve& bAffPann, const TIVCurve& aChamp) const;
  void AddModSerieTo(int32_t aNoParall, const TIVCurve& aSerie, TIVCurve& bChamp) const;
  // A whole draw; with aEscape only the module curve and the factors, and 0 is returned.
  double GlobalPResult(bool aEscape);
  // Restarts the generator from Seed.
  void Reseed() { fRandom.Seed(Seed); }

  // Voltage of the reference module at a current (inverse of its curve).
  double ModuleVoltage(double aCurrent) const;
  // The same for a caller that asks a run of currents: bLo keeps the segment of the last answer (0 to start), from
  // which the next is found in a few steps instead of a bisection. Only on a curve whose currents never rise with
  // the voltage (aFalls, from ModuleCurveFalls), where the bracketing segment is the one after the last point at or
  // above the current, whichever search finds it: the answer is ModuleVoltage's to the last bit.
  double ModuleVoltageNear(double aCurrent, bool aFalls, int32_t& bLo) const;
  bool ModuleCurveFalls() const;
  // Current of a curve at a voltage (X increasing); 0 beyond its last voltage.
  static double CurveCurrent(const TIVCurve& aCurve, double aVoltage);
  // Maximum power point of a piecewise-linear curve (exact on its segments).
  static void CurveMaxPower(const TIVCurve& aCurve, double& bP, double& bV, double& bI);

  // A plain copy of the sub-array's module: the study draws only the module's own curves (the shaded-module kind
  // adds shading profiles and caches it never fills, and no curve of its own), and a stored study keeps its
  // results.
  std::unique_ptr<TPVModule> PVModule;
  double GlobInc = 1000;
  double TempPann = 50;
  int32_t NPas = 50;
  bool CellsGr = false;
  bool PannTries = false;
  int32_t NSerieM = 6;
  int32_t NParallM = 10;
  uint8_t DistribType = 1;
  double ISCEff = 0.05, ISCRMS = 0, ISCPourCent = 0.05;
  double VocEff = 0, VocRMS = 0, VocPourCent = 0.05;
  double Vref_mppRatio = 0.9;
  double PMaxRes = 0, VMaxRes = 0, IMaxRes = 0, IRefRes = 0;
  double PMaxNom = 0, VMaxNom = 0, IMaxNom = 0, IRefNom = 0;
  // The module's maximum power point at the study's conditions.
  double IMaxMod = 0, VMaxMod = 0;
  TIVCurve CaractI_VPann, CaractAffPann, CaractSerie, CaractChamp;
  // The array of identical units, summed on the grids of the draws (empty until the unit curve is made).
  TIVCurve CaractNom;
  std::vector<double> CorrISC, CorrVoc;
  double CorrISCMin = 0, CorrISCMax = 0;
  double PasH = 0.5;
  int32_t NPasH = 12;
  // The losses of the repeated draws, in %: at the MPP (bins of 0.5 % from 0, twelve of them) and of current at
  // the fixed voltage (bins of PasH from 0, NPasH of them). ResetHistos empties them on the present bins.
  std::unique_ptr<THistogramme> HistoPmpp, HistoVmpp;
  void ResetHistos();
  double AccumPLoss = 0, AccumILoss = 0;
  // Seed of the generator (the draws of a study are reproducible).
  uint64_t Seed = 1;

 protected:
  TMismatchRandom fRandom;
};

class TIVProfile : public TProfile {
 public:
  using TProfile::TProfile;
  std::string_view ClassName() const override { return "TIVProfile"; }
  // Scales voltages and currents so that the maximum power point becomes (aNewP, aNewU); aNewU 0 keeps the
  // voltages; aNewP 0 empties the profile.
  tErrorRec RenormaliseCaractCh(double aNewP, double aNewU, int32_t aMode);
};

}  // namespace tarvik
