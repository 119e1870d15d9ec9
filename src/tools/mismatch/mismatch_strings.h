#pragma once
// The string mismatch study: one sub-array of a variant's PV array drawn again as a plan of rows of identical
// tables, each table carrying NbStrInTable strings, with its inverters (or MPPT inputs) as boxes beside it. From
// that plan come the wire length and resistance of every string up to its input; from the module's one-module IV
// curve come the curves of strings in parallel and the mismatch loss of an input, of a specified spread of string
// voltages, or of the principle cases (wiring, temperature, current).
//
// Plan coordinates in metres: x along the rows, y across them (upwards). Angles in radians. String resistances in
// mΩ, specific wire resistances in mΩ/m. Curves are (voltage V, current A).
//
// The study works on copies: of the variant it only changes which sub-array is the array's selected one (it selects
// the one it reads). It is not stored. One study serves one owner (a dialog, a command) on one thread.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "components/iv_shading/pv_module_shd.h"
#include "geometry/polygons.h"
#include "project/circuit/wire.h"
#include "util/math/profile.h"
#include "util/tags/enum_codes.h"

namespace tarvik {

class TGridInverter;
class TMainArray;
class TMismatchStrings;

// How the inverters are placed beside the array.
enum TInvMode : uint8_t { imUnchanged, imGrouped, imStringY, imStringXY };
// The source of the mismatch: the four principle cases (wiring resistance, array temperature difference, current
// deficit of one module of two in series, one weaker module in a string), of which mmRWiring is also the study of
// the real system's wires, then the two specified voltage distributions.
enum TMismMode : uint8_t { mmRWiring, mmTArray, mmCurrent, mmCurrStr, mmGaussianDistrib, mmVSquareDistrib };
// The graph a dialog shows of the study.
enum TMismPlotKind : uint8_t { pkAuto, pkPrinciple, pkIVStrings, pkIVMismatch, pkParamCurve, pkTable, pkLayout };

// One string of the plan: a rectangle along a table, its first corner at its lower-left end.
class TModulestring {
 public:
  TModulestring(const TMismatchStrings& aParent, int32_t aNoString, double aOrigineX, double aOrigineY);

  // Wire length to the upper-left corner of inverter aNoInverter (clamped to the inverters; 0 without any), m:
  // one conductor from each end of the string along x to the inverter's x, both along y to the top of its box.
  double WireLength(int32_t aNoInverter) const;
  // mΩ: the wire's specific resistance times WireLength; 0 unless the study is in mmRWiring.
  double Resistance(int32_t aNoInverter) const;

  const TMismatchStrings* MismatchStrings = nullptr;
  int32_t NoString = 0;
  int32_t NoRow = 0;  // 1 at the top
  int32_t NoCol = 0;  // 1 at the left
  double Width = 0;   // across the table, m
  double Length = 0;  // along the table, m
  TPoly2D Sommets;    // (x, y), (x + Length, y), (x + Length, y + Width), (x, y + Width)
};

// One inverter or MPPT input: a box of 1.8 × 1.8 m; its strings are always consecutive numbers.
class TMismInverter {
 public:
  TMismInverter(const TMismatchStrings& aParent, int32_t aNoInv, double aOrigineX, double aOrigineY);

  // The corners from OrigX, OrigY, Length and Width (a move changes only the origin).
  void RebuildSommets();
  std::string DisplayStr(int32_t aOption) const;

  const TMismatchStrings* MismatchStrings = nullptr;
  int32_t NoInverter = 0;
  int32_t NoStrBeg = 0, NoStrEnd = 0;
  double OrigX = 0, OrigY = 0;
  double Width = 1.8, Length = 1.8;
  TPoly2D Sommets;
};

class TMismatchStrings {
 public:
  // Keeps the array, takes its selected sub-array and a copy of that sub-array's module.
  explicit TMismatchStrings(TMainArray* aMainArray);
  ~TMismatchStrings();
  TMismatchStrings(const TMismatchStrings&) = delete;
  TMismatchStrings& operator=(const TMismatchStrings&) = delete;

  void InitInst();
  // Selects sub-array aNoSubArray in the array (the array's selection changes) and reads its counts, tilt, module
  // and inverter; nothing more when the array has no such sub-array.
  void GetParamsFromSubArray(int32_t aNoSubArray);

  // ---- Geometry ----
  double PNomPVMism() const;  // kWp
  // Strings on input aNoInv: the last NStringsChMism mod NInverterMism inputs take one more; 1 without inverter.
  int32_t NStringsPerMPPT(int32_t aNoInv) const;
  double ModSizeX() const;  // along the table, m
  double ModSizeY() const;  // across the table, m
  double GetTableLength() const;
  double GetTableWidth() const;
  double TableSpacingY() const;
  int32_t GetNbOfTables() const;
  int32_t GetNbOfRows() const;
  double GetArraySizeX() const;
  double GetArraySizeY() const;
  double GetTableOrigX(int32_t aNoString) const;
  // y of the lowest existing band of the table that holds the string.
  double GetTableOrigY(int32_t aNoString) const;
  int32_t GetNbTablesInX_Default(double aTargetRatio);
  int32_t NoInvByPosition(double aOrigX, double aOrigY) const;
  double Pitch_Default(double aAngLim) const;
  double GetGCR() const;
  double Pitch_fromGCR(double aGCR) const;
  double AngleLim() const;

  // ---- Construction ----
  void ConstructArray();
  void ConstructInverters(TInvMode aInvMode, double aXOrig, double aYOrig);
  void ClearModuleStrings() { ModuleStrings.clear(); }
  void ClearMismInverters() { MismInverters.clear(); }
  int32_t NInverters() const { return static_cast<int32_t>(MismInverters.size()); }
  const TMismInverter* MismInverter(int32_t aNoInv) const;  // null outside 1..count
  TMismInverter* MismInverter(int32_t aNoInv);
  const TModulestring* ModuleString(int32_t aNoString) const;  // null outside 1..count

  // ---- Wires of one input ----
  int32_t NoStringBeg(int32_t aNoInv) const;
  int32_t NoStringEnd(int32_t aNoInv) const;
  int32_t NStringsInv(int32_t aNoInv) const { return NoStringEnd(aNoInv) - NoStringBeg(aNoInv) + 1; }
  double AverStringWireLength(int32_t aNoInv) const;
  double MaxStringWireLength(int32_t aNoInv) const;
  double RWSerieMax(int32_t aNoInv) const;
  double RWSerieMin(int32_t aNoInv) const;
  double RWSerieAver(int32_t aNoInv) const;
  // The input's strings in parallel, mΩ (strings of no resistance left out; 0 when none is left).
  double ArrayInvResistance(int32_t aNoInv) const;
  // Specific resistance of the string wire, mΩ/m.
  double StringWireSpecRes() const;

  // ---- IV curves and loss ----
  void SetModuleIVProfile(double aGlobRef, double aTempRef);
  double GetPmpp(const TProfile* aProfile, double& bVmpp, double& bImpp) const;
  void SetIVPrincipleCurve();
  void SetPrincParamCurve();
  double ResFromVoltageDrop(double aVoltageDrop) const;
  void SetStringsMismDistribution();
  void AccumMismatchedString(int32_t aNoInv);
  void SetIVStringsCurve(int32_t aNoInv);
  void SetIVArrayCurves(int32_t aNoInv);
  double CalculMismatchLoss(int32_t aNoInv, double aGlobInc);
  double GetAverageLoss(int32_t aNoInv);
  double GetMismatchLossExt(TMismMode aMismMode, int32_t aNoInv, int32_t aNStrings, double aGlobInc,
                            double aVoltDistribWidth, double aNSigma);
  std::unique_ptr<TProfile> GetParamCurve(TMismMode aMismMode, int32_t aNoInv, int32_t aNStrings);

  std::string DisplayStr(int32_t aOptions) const;

  // ---- Fields ----
  std::unique_ptr<TPVModuleShd> PVmodule;
  const TGridInverter* Inverter = nullptr;
  TMainArray* MainArray = nullptr;
  int32_t NoSubArray = 1;
  double PlaneTilt = 0;
  double AngLimRequired = 0.3490658;
  double TrackerAngDefault = 0.6981316;
  bool IsTracking = false;
  int32_t NModSerieMism = 0;
  int32_t NStringsChMism = 0;
  int32_t NInverterMism = 0;
  tModuleOrient ModOrient = moUndef;
  int32_t NbModInStrWidth = 1;
  int32_t NbStrInTable = 1;
  int32_t NbTablesInX = 2;
  double ModSpacingX = 0.02;
  double ModSpacingY = 0.02;
  double TableSpacingX = 2.4;
  double Pitch = 6.0;
  double GCR = 0;
  TInvMode InvMode = imUnchanged;
  int32_t NoInvSel = 1;
  int32_t NoInvSelA = 1;
  double XPosInverter = 0, YPosInverter = 0;
  int32_t NoWireSection = 3;
  bool NbTablesInXModif = false;
  TMismMode MismatchMode = mmRWiring;
  TMismMode MismModeCurve = mmRWiring;
  double VoltDistribWidth = 2.0;
  int32_t NStringDistrib = 0;
  double NSigma = 3.0;
  TWire StringWire{wmCopper, 3};
  std::vector<std::unique_ptr<TModulestring>> ModuleStrings;
  std::vector<std::unique_ptr<TMismInverter>> MismInverters;
  std::unique_ptr<std::vector<double>> StringsMismList;
  TMismMode PrincipleMode = mmRWiring;
  double PrincWirelength = 200;
  double PrincArrayTempLow = 40;
  double PrincArrayTempDiff = 10;
  double PrincCurrentDiff = 20;
  int32_t NptsMism = 100;
  double GlobRef = 1000;
  double TempRef = 25;
  std::unique_ptr<TProfile> String1IVCurve, String2IVCurve, AverageIVCurve, MismatchIVCurve, MismParamCurve;

 private:
  // The group of strings an input's curves stand for, and the mean resistance each carries (mΩ): the input's
  // strings in wiring mode, the specified strings (no resistance) in the distribution modes, none otherwise.
  void StringGroup(int32_t aNoInv, int32_t& bNStrings, double& bRAver) const;
  // Loss of the current distribution or input settings; the distribution modes keep the studied sub-array.
  double DistribOrWiringLoss(int32_t aNoInv, double aGlobInc);
  static TProfile& ClearedCurve(std::unique_ptr<TProfile>& bCurve, int32_t aNPts);
  // The last reverse limits the module curve was made with: the module's cache knows only the conditions.
  double fLastLimV = 0, fLastLimI = 0;
  // Scratch curve of one string in AccumMismatchedString, kept so that a refresh does not allocate it again.
  TProfile fStringScratch{1, 0};
};

}  // namespace tarvik
