#pragma once
// The plain values one sub-array's hourly chain reads (TSubArrayModel, filled once before the hour loop and never
// changed during it) and the values it works on hour by hour (TSubArrayHour, one per sub-array and simulation
// thread). The hour loop reaches the components only through the const pointers of the model: it never walks the
// object tree, copies a sub-array or allocates.
//
// Units: powers in W inside the hour, nominal AC powers in kW, voltages in V, currents in A, the array wiring
// resistance in mΩ.
#include <array>
#include <cstdint>

#include "components/pv_module/mpp_warm_start.h"
#include "util/math/profile.h"
#include "util/tags/enum_codes.h"
#include "util/text/date_type.h"

namespace tarvik {

class TPVModule;
class TGridInverter;
class TConverter;
class TOptimizer;
class TSysteme;

// Irradiance and temperature grids of the curve table.
inline constexpr std::array<double, 11> kIVTableGInc = {10, 50, 100, 160, 240, 340, 460, 600, 750, 900, 1050};
inline constexpr std::array<double, 11> kIVTableTemp = {0, 7.5, 15, 22.5, 30, 37.5, 45, 52.5, 60, 67.5, 75};

// Bits of the mode argument of the curve operations.
inline constexpr int32_t kIVAllStrings = 1;   // the strings as defined instead of those in operation
inline constexpr int32_t kIVWithWiring = 2;   // the wiring resistance and the series diode drop
inline constexpr int32_t kIVPowerForm = 4;    // power (V x I) stored instead of current

// Points of the hour's characteristic of a sub-array.
inline constexpr int32_t kCaractChIPoints = 60;

// What the hourly models read of one sub-array. Filled by the sub-array objects (or by hand in tests); the
// components are borrowed, never owned, and only their const operations are called.
struct TSubArrayModel {
  // ---- Array ----
  const TPVModule* Module = nullptr;
  int32_t NModSerie = 1;        // modules in series per string
  int32_t NStringCh = 1;        // strings as defined
  double RSCablageEff = 0;      // mΩ, wiring resistance of the whole array
  double RSCablageCh = 0;       // mΩ, the same as defined (the proposals read it)
  double VDiodeSerie = 0;       // V, series diode as defined
  double VDiodeSerieEff = 0;    // V, series diode used hourly
  double PMismMPP = 0;          // %, mismatch loss at the maximum power point
  double DesignTempMin = -10;   // °C, the project's lowest design temperature

  // ---- Optimizers ----
  tOptimizerType OptimizerType = opNone;
  const TOptimizer* Optimizer = nullptr;
  // The same optimizer for its output-curve builders, which keep scratch curves of their own: each simulation
  // works on its own copy of the sub-array's optimizer (null: no output characteristic is built).
  TOptimizer* OptimizerCurves = nullptr;
  int32_t NOptSerie = 1;        // optimizers in series per string
  int32_t OptIN_NModSerie = 1;  // modules in series at one optimizer input
  int32_t OptIN_NModParall = 1; // module strings in parallel at one optimizer input
  // Modules on inputs A and B of each of the (at most three) dual-input optimizers of a string, from 1.
  std::array<int32_t, 4> OptIN_NModSerieA{};
  std::array<int32_t, 4> OptIN_NModSerieB{};
  double HWLongStringRatio = 1; // Huawei duty cycle of long strings
  double SGMaxVoltagePerString = 0;  // V, the Sungrow rules' limit for this inverter and optimizer; 0: no rules
  int32_t ShdElecState = 0;     // 1 or more: the module layout's electrical shading is in use

  // ---- Grid inverter ----
  const TGridInverter* Inverter = nullptr;
  bool HasSystem = true;         // the sub-array belongs to a system
  const TSysteme* Systeme = nullptr;  // read only by the detailed trace (grid limit, cos phi of the month)
  bool UsesMultiMPPT = false;    // the inverter's MPPT inputs are used separately
  bool UsesMainInput = true;     // the sub-array is on the main inputs of an unbalanced inverter
  bool IsMasterSlave = false;    // the inverters work in master/slave mode
  bool IsSolarEdge = false;
  bool IsHuawei = false;
  int32_t NInvSlave = 0;
  int32_t BiPolarFactor = 1;     // 2 for bipolar inputs
  bool TrfNightDisconnect = false;  // the main array disconnects its transformer at night
  int32_t NoSubArray = 1;
  int32_t NSubArrays = 1;

  // ---- Stand-alone or pumping controller ----
  const TConverter* Controller = nullptr;

  // ---- Hidden parameters, read once ----
  double GlobIncThresh = 7;      // W/m², night below it
};

// What the hourly models work on: the hour's operating point, characteristic, losses and the state that lasts
// from hour to hour. One per sub-array and thread; allocated once (the profiles hold their points).
struct TSubArrayHour {
  TSubArrayHour();

  // Clears the characteristic and its flags at the start of an hour. aCurveClear: the caller knows that nothing has
  // written the characteristic since the last StartHour, which left it cleared; it is then not cleared again.
  void StartHour(bool aCurveClear = false);

  // ---- Set by the engine for the unit of the call ----
  int32_t NStringChEff = 1;      // strings attached this hour
  double PArrMPPInv = 0;         // W at the maximum power point after array losses
  double PArrayInv = 0;          // W operating point (in: MPP, out: operating point)
  double UArrayInv = 0;          // V
  double IArrayInv = 0;          // A
  double ArrayONInv = 0;         // 0 or 1
  double UArray = 0;             // V, the sub-array's voltage from the array model
  double SpectrlCorr = 1;
  double PNomAC_InMPPT = 0;      // kW attributed to the input
  double PNomAC_MPPTLow = 0;     // kW allowed this hour for an input with the fewer strings
  double PNomAC_MPPTHigh = 0;    // kW allowed for an input with one string more
  int32_t NMPPTLow = 1;          // inputs that receive the smallest number of strings
  int32_t NStrPerMPPTLow = 1;    // that smallest number
  double PArrINArrLss = 0, UArrINArrLss = 0;    // before the array losses of the hour
  double PArrOUTArrLss = 0, UArrOUTArrLss = 0;  // after them
  TDate Date{};                  // the hour (the day cut-off compares its day)

  // ---- Characteristic ----
  TProfile CaractChI;
  TProfile Work;                 // scratch of the same capacity (power form of a limitation)
  bool UsesCaractCHI = false;
  bool IsCaractCHIFromML = false;
  bool IsCaractCHIMixed = false;
  bool IsCaractCHIGlobEff = false;
  bool VOperModified = false;
  double IChMax = 0, VChMax = 0, PChMax = 0;
  // The inverter's hour built, reshaped or read the characteristic (set by POutInverter and DispatchEGrdLim, cleared
  // by POutInverter as it starts): the engine then clears it before the next input.
  bool InverterUsedCurve = false;
  // The last maximum power point of the hour with what it was computed for: building the characteristic right
  // after the engine asked for the same point takes it instead of solving the module again.
  struct TMppMemo {
    bool Valid = false;
    const TPVModule* Module = nullptr;
    double G = 0, T = 0, Spctrl = 0, Epsi = 0, Rs = 0, VDiode = 0;
    int32_t NModSerie = 0, NStrings = 0;
    double P = 0, V = 0, I = 0;
  } Mpp;

  // ---- Losses of the hour, W ----
  double IL_PMin = 0, IL_PMax = 0, IL_VMin = 0, IL_VMax = 0, IL_IMax = 0, IL_Nigh = 0, IL_Oper = 0;
  double Aux_Lss = 0;
  double EGrdlim = 0;
  double PInAvail = 0;           // W at the converters' input (stand-alone and pumping)
  double ArrayON = 0;            // the converters are on
  tConvOperMode OperMode = cmNormal;  // final mode of the last model call

  // ---- Lasting from hour to hour ----
  // Where the last warm-started maximum power points sat (the engine's solves): at the module's temperature (the
  // thermal balance's and the operating point's, a few kelvin apart) and at 25 °C, each solve started from the
  // last at a temperature near its own.
  TMppWarmStart MppWarm;
  TMppWarmStart MppWarm25;
  bool CoupureJour = false;      // inverter off until the end of the day
  TDate DateCoupure{};
  bool GridLimited = false;      // the grid limitation lowered the allowed power this hour
};

}  // namespace tarvik
