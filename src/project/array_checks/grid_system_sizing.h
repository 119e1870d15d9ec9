#pragma once
// The sizing help of a grid sub-array as the grid system dialog and the command line give it: the presizing mode
// (planned power or available area, the other one following through a whole number of modules), the proposed
// counts (modules or optimizers in series, strings, inverters or MPPT inputs, the initial degradation), their
// application on request, the correction after a component change that made the sizing wrong, and the grades
// and colours the dialog shows (overload loss, fitness of a component in a list).
//
// Everything works on the sub-array itself (the dialog edits the variant's own objects); the proposals that
// are only computed leave the sub-array's counts as they were.
#include <cstdint>
#include <string>
#include <vector>

#include "util/core/error_rec.h"

namespace tarvik {

class TSubArray;
class TMainArray;
class TGridInverter;

// Which control started a presizing update (the sub-array's planned-power and planned-area bits follow it).
enum class tPresizingSender { None, NoSizing, PlannedPower, PlannedArea, Module };

// The planned power wins when both bits are set; the sender chooses the mode; an edit of a planned value (or a
// module change) converts it into the other through a whole number of modules (halves to the even number).
void UpdatePresizingMode(TSubArray& bSubArray, tPresizingSender aSender);
// Digits of the integer part of a planned value (1 for 0 to 9 ...; saturated to 0 .. 4294967295): the width
// of its edit; its upper limit is that many nines.
int32_t PresizingDigits(double aValue);
double PresizingLimit(int32_t aDigits);

// The proposals the dialog shows beside its counts (its default boxes).
struct TGridSizingDefaults {
  double NInverter = 1;    // inverters, or MPPT inputs when they are counted
  double NOptSerie = 15;   // optimizers in series
  double NOptParall = 1;   // optimizer strings
  double NModSerie = 1;    // modules in series
  double NModParall = 1;   // strings
  double InitDegrad = 0;   // %
};

// What SetDefaultValues computes (Calc) and applies to the sub-array (Set): series, strings, inverters.
struct TSizingSwitches {
  bool CalcModSer = true, SetModSer = false, CalcModPar = true, SetModPar = false, CalcInv = true, SetInv = false;
  static constexpr TSizingSwitches ComputeOnly() { return {}; }
  static constexpr TSizingSwitches All() { return {true, true, true, true, true, true}; }
};

// What a sizing asks of the vendor architecture lists afterwards.
struct TSizingRequests {
  bool StringsChanged = false;
  bool HWFillStrings = false;
  bool SEFillInputs = false;
  bool SEAdjustInverters = false;
};

// The default counts of a sub-array from its planned size, module and inverter. Without a valid module only the
// inverter count is handled; without a loaded valid inverter the counts stay. aGeneric stands for the generic
// inverter of the overload-ratio search (none: the database's first).
TSizingRequests SetDefaultValues(TSubArray& bSubArray, TSizingSwitches aSw, TGridSizingDefaults& bDefaults,
                                 const TGridInverter* aGeneric = nullptr);

// The initial degradation proposed for the module's technology (%): amorphous and micro-crystalline 10, CdTe 5
// (hidden parameters), 0 otherwise.
double InitDegradDefault(const TSubArray& aSubArray);

// After a component change: aOptions bit 0 the module changed (aPNomOld W and aVmppOld V of the former one),
// bit 2 the inverter changed (aPNomAC_InMPPTOld kW per MPPT input of the former one). A new sub-array is sized
// whole; with presizing on the counts the change made wrong are proposed again; a fatal finding of the grid
// check that the sizing can mend (area, voltages, inverter size) is mended.
TSizingRequests CheckAndCorrectSizing(TSubArray& bSubArray, int32_t aOptions, double aPNomOld, double aVmppOld,
                                      double aPNomAC_InMPPTOld, TGridSizingDefaults& bDefaults,
                                      const TGridInverter* aGeneric = nullptr);

// The grade of an inverter overload loss (%): red above the limit (the project's when above 1e-9, else the
// hidden "overload high", 2 % by default), orange above the hidden "overload low" (0.2 %), green otherwise.
enum class tOverloadGrade { Green, Orange, Red };
tOverloadGrade OverloadGrade(double aLossPC, double aProjectLimitPC);

// Fitness colours of the component lists (Windows colour values 0x00BBGGRR).
inline constexpr uint32_t kFitWhite = 0xFFFFFF;
inline constexpr uint32_t kFitGreen = 0xB0FFB0;
inline constexpr uint32_t kFitOrange = 0x84C0FF;
inline constexpr uint32_t kFitRed = 0xB0B0FF;
inline constexpr uint32_t kFitBlue = 0xF8E8DE;
// The colour of a check's severity: information blue, warning orange, fatal and blocking red, any other green.
uint32_t FitnessColorOfSeverity(tErrorSeverity aSeverity);
// The same as a Qt-style RGB triple 0xRRGGBB.
uint32_t WindowsColorToRgb(uint32_t aColor);

// One row of the optimizer list: element number (0: a separator), manufacturer, model, line text.
struct TFitnessRow {
  int32_t Object = 0;
  std::string Manufacturer;
  std::string Model;
  std::string Text;
};
// The optimizers of the manufacturer "AMPT" heading the list go to its end, the others keeping their order; a
// list of AMPT only stays as it is; a separator left on top goes just before the first AMPT row.
void PushAMPTOptimizersAtEnd(std::vector<TFitnessRow>& bRows);

// The counts the grid dialog proposes for each sub-array of an array, computed on a copy: the array is not
// changed. Sub-arrays without a valid module or inverter keep their own counts.
struct TSizingProposal {
  int32_t SubArray = 0;
  int32_t NModSerie = 0;
  int32_t NStringCh = 0;
  double NInverter = 0;  // inverters or MPPT inputs as the dialog counts them
  double PNomKWp = 0;
  double AreaM2 = 0;
};
std::vector<TSizingProposal> GridSizingProposals(const TMainArray& aArray, const TGridInverter* aGeneric = nullptr);

}  // namespace tarvik
