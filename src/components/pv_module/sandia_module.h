#pragma once
// The published Sandia array performance model of a PV module (King et al. 2004): its coefficients, read from one
// line of the Sandia module database, the closed-form values at any condition (Isc, Imp, Voc, Vmp, Ix, Ixx, the
// air-mass and incidence-angle polynomials), and the whole IV curve through a one-diode working model fitted to
// the Sandia values of the last condition.
//
// The object belongs to a TPVModule (its parent), which delegates CaractI, CaractV and PMaxPV to it when its
// option bit 17 is set. The hourly code calls the value routines and CaractIS / CaractVS: they allocate nothing
// and open no file or box; a new fit happens only when the condition or the parameters moved. CaractIS and
// CaractVS may be called from several threads at once (they take turns on the working model).
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "base/objects/obj_pv.h"
#include "util/core/error_rec.h"
#include "util/tags/enum_codes.h"

namespace tarvik {

class TPVModule;

// Outcomes of the working-model fit (SetModel).
inline constexpr int kSandiaKeepPreceding = 0;
inline constexpr int kSandiaModelOK = 1;
inline constexpr int kSandiaIxReduced = 2;
inline constexpr int kSandiaIxUnattainable = 3;
inline constexpr int kSandiaIxxUnattainable = 4;
inline constexpr int kSandiaLowIrradiance = 5;

// The Sandia database file in the read-only data folder.
inline constexpr std::string_view kSandiaModuleDB = "SandiaModuleDB_300712.csv";

// The air mass estimated from the irradiance on a module's plane alone (W/m²), where no sun position is known
// (the module's own plots): 1.2 + 6.3 x + 0.0001 exp(13 x) with x = (1000 - G) / 1000, from 1.2001 at 1000 W/m².
double AirMassFromGIncid(double aGIncid);

class TSandiaPanneauPV : public TObjPV {
 public:
  explicit TSandiaPanneauPV(TPVModule* aParent = nullptr);
  ~TSandiaPanneauPV() override;
  TSandiaPanneauPV(const TSandiaPanneauPV&) = delete;
  TSandiaPanneauPV& operator=(const TSandiaPanneauPV&) = delete;

  std::string_view ClassName() const override { return "TSandiaPanneauPV"; }
  std::unique_ptr<TTaggedObject> NewInstance() const override;

  // The common part and every coefficient of another Sandia object; the working model is not copied (the copy
  // fits its own on its first evaluation).
  void CopyInst(const TObjPV& source) override;
  // The Sandia coefficients have no description of their own (the module's describes them): the empty text.
  std::string DisplayStr(bool aClipB) const;
  // Reads one line of the Sandia database (';'-separated, 42 columns; more are ignored). Never an error.
  tErrorRec GetFromString(std::string_view aLine) override;

  // The owning module, or null.
  TPVModule* Module() const;

  // ---- Renormalisation to the module's datasheet ----
  // Ratio of the Sandia Pmpp to the datasheet Pmpp; the reference values become the datasheet's (module bit 19
  // set). 1, nothing changed, when already renormalised or without a module.
  double NormalizeSTC();
  // Back to the values as read; clears module bit 19.
  void RetrieveSTCOrig();

  // ---- The Sandia equations (no state, no allocation) ----
  double FSpectralCorr_Sandia(double aAirMass, double aFracCorrPC) const;
  double FIAMCorr_Sandia(double aIAMDeg) const;
  double Isc_Sandia(double aGlobEff, double aTmod, double aSpcrtlCorr) const;
  double Imp_Sandia(double aGlobEff, double aTmod, double aSpcrtlCorr) const;
  double Voc_Sandia(double aGlobEff, double aTmod, double aSpcrtlCorr) const;
  double Vmp_Sandia(double aGlobEff, double aTmod, double aSpcrtlCorr) const;
  double Pmp_Sandia(double aGlobEff, double aTmod, double aSpcrtlCorr) const;
  double Ix_Sandia(double aGlobEff, double aTmod, double aSpcrtlCorr) const;
  double Ixx_Sandia(double aGlobEff, double aTmod, double aSpcrtlCorr) const;

  // ---- The working model ----
  // Current of the working model at (Voc + Vmp) / 2 when fitted with that series resistance.
  double IxxCalc(double aRserie);
  // Fits the working model to the Sandia values at (aGlobEff, aTmod, aSpcrtlCorr); outcome 0 to 5.
  int SetModel(double aGlobEff, double aTmod, double aSpcrtlCorr);
  double CaractIS(double aGlobEff, double aTmod, double Umod, double aSpcrtlCorr);
  double CaractVS(double aGlobEff, double aTmod, double Imod, double aSpcrtlCorr);

  // ---- Tools of the module dialog ----
  // Mean relative difference (%) between the module's own one-diode model and the Sandia values over a grid;
  // RMSD receives the deviation about that mean.
  double StatDiff(int Opt, double& RMSD);
  double PMaxErrors(double aRserie);
  double PMaxErrTemp(double amuPMax);
  double Rsh_RsOptimize(bool OptRShunt, bool OptRSerie, bool OptmuPmpp);
  // Bit set of the mismatches with the module (see the source); BufErr the message.
  int VerifSandia(double ErrI, double ErrV, std::string& BufErr);

  // Reference conditions of the coefficients.
  double GRef = 1000;
  double TRef = 25;
  // Condition of an evaluation; declared for the callers, not used here.
  double GlobSd = 0, BeamSd = 0, DiffSd = 0, TmodSd = 0, AirMassSd = 0, AngInc = 0;
  tModTechnol Technol = mteNone;
  int32_t Year = 0;
  int32_t NCelS = 0;
  int32_t NCelP = 0;
  double ModAreaRead = 0;  // m²
  double Isco = 0, Voco = 0, Impo = 0, Vmpo = 0;
  double aIsc = 0, aImp = 0;  // 1/°C
  double C0 = 0, C1 = 0;
  double BVoco = 0, mBVoc = 0;  // V/°C
  double BVmpo = 0, mBVmp = 0;
  double ndiode = 0;
  double C2 = 0, C3 = 0;
  double A0 = 0, A1 = 0, A2 = 0, A3 = 0, A4 = 0;
  double B0 = 0, B1 = 0, B2 = 0, B3 = 0, B4 = 0, B5 = 0;
  double d_Tc = 0, fd = 0, a = 0, b = 0;
  double Ixo = 0, C4 = 0, C5 = 0;
  double Ixxo = 0, C6 = 0, C7 = 0;
  double ModAreaEff = 0;
  double PmpOrig = 0, IscOrig = 0, VocOrig = 0, ImpOrig = 0, VmpOrig = 0, IxOrig = 0, IxxOrig = 0;
  std::string ModelErr;
  // The one-diode working model, fitted to the Sandia values of the last condition (its GRef and TRef).
  std::unique_ptr<TPVModule> PanneauCalc;

 private:
  using TCurveFn = double (TPVModule::*)(double, double, double, double, double, int32_t) const;
  double WorkingCurve(double aGlobEff, double aTmod, double aX, double aSpcrtlCorr, TCurveFn aCurve, double aEpsi,
                      std::string_view aMethod);
  // Ee and the thermal voltage per cell of a condition.
  void Conditions(double aGlobEff, double aTmod, double aSpcrtlCorr, double& ee, double& dT, double& delta) const;
  // What the last fit depended on beside its condition: a fit is redone when any of them changes, since a fit kept
  // after a renormalisation of the reference values or an edit of the module's Rshunt would give the curve of the
  // former values.
  struct TFitKey {
    double Isco = 0, Voco = 0, Impo = 0, Vmpo = 0, Ixo = 0, Ixxo = 0;
    double ModRshunt = 0, ModRSMax = 0;
    bool operator==(const TFitKey&) const = default;
  };
  TFitKey CurrentFitKey() const;
  TFitKey fFitKey;
  bool fHasFit = false;
  int fLastOutcome = kSandiaLowIrradiance;
  // The failure of the working model is logged once, until a fit succeeds again: the hourly calls that fall
  // back on the module's own model would otherwise log it every hour.
  bool fFailureLogged = false;
  // The working model is refitted per condition: threads sharing one module take turns for the Sandia curves
  // (the closed-form values above need no turn).
  std::mutex fFitMutex;
};

// The text of a fit outcome (0 to 5).
std::string_view SandiaOutcomeText(int aOutcome);

// Finds the line of a module in a Sandia database file: the first line whose first 60 characters contain the
// name (case and outer blanks ignored). ebIOF_FileNotFound with the name when absent, the file's error when it
// cannot be read.
tErrorRec FindSandiaLine(const std::string& aPath, std::string_view aName, std::string& aLine);

}  // namespace tarvik
