#pragma once
// The electrical characteristic of a sub-array: NModSerie modules in series per string, strings in parallel,
// the array wiring resistance spread over the modules and the series diode drop. It gives the array's maximum
// power point, the current at a voltage and the voltage at a current by three methods chosen by the tolerance
// argument Epsi (0: the 11 x 11 curve table; -1: the hour's characteristic CaractChI, built on demand; any other
// value: the one-diode module model directly, with that tolerance), builds and reshapes the hour's
// characteristic (mismatch, two orientations, array losses of the hour) and finds the operating points at a
// given power.
//
// TArrayIV binds one sub-array's model (read only) to its hour state (written): it is made on the stack for a
// call and holds nothing of its own. The module is never changed: its series resistance is raised for a call by
// the module's Rs-extra forms.
#include <array>
#include <cstdint>
#include <memory>

#include "project/array_operation/sub_array_model.h"
#include "util/math/profile.h"

namespace tarvik {

// The 121 characteristics of the curve table, at the irradiances kIVTableGInc (rows) and the temperatures
// kIVTableTemp (columns), 11 points each, with wiring and diode. Built once before the hour loop, read only after.
class TIVCurveTable {
 public:
  TIVCurveTable();
  // Fills the curve table: every curve for aModel with aNStrings strings. The model carries no module quality
  // loss (it is booked as a loss of its own), so there is none to set aside while the curves are built.
  void CalculTableCaract(const TSubArrayModel& aModel, int32_t aNStrings);
  bool IsBuilt() const { return fBuilt; }
  const TProfile& Curve(int i, int j) const { return *fCurves[static_cast<size_t>(i * 11 + j)]; }

 private:
  std::array<std::unique_ptr<TProfile>, 121> fCurves;
  bool fBuilt = false;
};

class TArrayIV {
 public:
  TArrayIV(const TSubArrayModel& aModel, TSubArrayHour& aHour, const TIVCurveTable* aTable = nullptr)
      : M(aModel), H(aHour), fTable(aTable) {}

  // Maximum power point of the array (W); sets PChMax, VChMax, IChMax of the hour.
  double PMaxChamp(double GIncCh, double TempCh, double SpctrlCorr, double Epsi, bool UsesRSCablage);
  // PMaxChamp(.., 1e-5, false) solved by the module's warm-started form from aWarm (a warm state of the hour), or
  // by PMaxChamp itself when aWarm is null (the engine's exact path).
  double PMaxChampWarm(double GIncCh, double TempCh, double SpctrlCorr, TMppWarmStart* aWarm);
  // PMaxChampWarm with the module's maximum power point already solved (its voltage and current at GIncCh, TempCh,
  // SpctrlCorr, without wiring).
  double PMaxChampOfModule(double aVMod, double aIMod, double GIncCh, double TempCh, double SpctrlCorr);
  // The irradiance at which the array's maximum power is aPMax (W/m²), the point kept in the hour's fields.
  double GlobEff_FromPMax(double aPMax, double aPMaxIN, double aGlobEffIN, double aTempCh, double aSpectrlCorr,
                          double Epsi);
  // Array current (A) at array voltage VCh, and voltage (V) at current ICh.
  double CaractICh(double GIncCh, double TempCh, double VCh, double SpctrlCorr, int32_t ModeCh, double Epsi);
  double CaractVCh(double GIncCh, double TempCh, double ICh, double SpctrlCorr, int32_t ModeCh, double Epsi);
  double CaractIChTab(double GIncCh, double TempCh, double VCh, double SpctrlCorr);
  double CaractVChTab(double GIncCh, double TempCh, double ICh, double SpctrlCorr);
  // A cubic characteristic of NPas points (at least 5) into aCaract.
  void CubiqueI_V(double GIncCh, double TempCh, double SpectrCorr, int32_t ModeCh, int32_t NPas, TProfile& aCaract);
  // Slope dV/dI just below VP (V/A).
  double PenteU_IChamp(double GIncCh, double TempCh, double VP);
  // The operating points at which the array delivers Puiss (W): the count of crossings (0: above the maximum).
  int CaractChampPuiss(double Puiss, double GIncCh, double TempCh, double& ip1, double& vp1, double& ip2,
                       double& vp2, bool UsesRSCablage, double PTolPC);
  // Maximum power point of CaractChI (W), with the mismatch loss when Mism.
  double PMaxArrayFromProfile(bool Mism);
  // Reshapes CaractChI for the mismatch loss at the maximum power point.
  void CubiqueMismatch(double GIncCh, double TempCh);
  // CaractChI := the parallel sum of two curves (either may be null or empty).
  void SetCaractMixed(const TProfile* aCaract1, const TProfile* aCaract2);
  // CaractChI := the output characteristic of aNOptParall parallel strings of optimizers carrying aPArray (W)
  // (not for strings of dual-input optimizers); bUOper, bIOper receive its maximum power point. Returns the power
  // at the operating point when the curve gives less than 99 % of aPArray (the point brought into the inverter's
  // window), else 0.
  double SetCaractCh_DCConv(double aGIncid, double aTemp, double aPArray, int32_t aNOptParall, double& bUOper,
                            double& bIOper);
  // Rescales CaractChI once for the array losses of the hour (PArrINArrLss ... UArrOUTArrLss set by the engine).
  void SetCaractChAfterArrayLosses(double aGlobEff, double aTArray, double aSpctrlCorr);
  // Highest open-circuit voltage at the project's lowest temperature: of a string at the inverter, or of one
  // optimizer input.
  double VAbsMaxArray(bool aOptimizerIN) const;

 private:
  // Ohms added to each module's series resistance for the array wiring (mΩ of the whole array).
  double RsExtra(double aRSCablage_mOhm) const;
  // The hour's fields and memo from the module's maximum power point (aVMod, aIMod) computed for these arguments.
  double StoreMpp(double aVMod, double aIMod, double GIncCh, double TempCh, double SpctrlCorr, double Epsi,
                  bool UsesRSCablage);
  // PMaxChamp, answered from the hour's last point when that was computed for the same arguments.
  double PMaxChampReused(double GIncCh, double TempCh, double SpctrlCorr, double Epsi, bool UsesRSCablage);

  const TSubArrayModel& M;
  TSubArrayHour& H;
  const TIVCurveTable* fTable;
};

// Moves the point after aNoP left (x 0.998) while the piece starting at aNoP bends upward (positive second-order
// coefficient), so that the knee of a reshaped curve stays convex. Bounded: it stops when the point would reach
// aNoP's voltage or after a few hundred steps. Returns the steps taken.
int StraightenKnee(TProfile& aCurve, int32_t aNoP);

}  // namespace tarvik
