#pragma once
// What the PV module dialog computes, without a window: the model kept up to date after an edit (by the control the
// user touched), the derived values its pages show and the small state machines of its pages. The dialog only
// shows the results; every routine here is tested on a module without a window.
#include <array>
#include <string>
#include <string_view>

#include "components/pv_module/pv_module.h"
#include "components/pv_module/pv_module_report.h"
#include "util/core/error_rec.h"

namespace tarvik::ui {

// The controls whose edit the model reacts to, by the name the dialog gives them (its object name), and the change
// codes of the model optimisation view.
enum class tPVModuleSender {
  None,
  Technology,     // TechnologyCBox
  GRef,           // GRefEdit
  TRef,           // TRefEdit
  Isc,            // ModIscEdit
  Voc,            // ModVocEdit
  Imp,            // ModImppEdit
  Vmp,            // ModVMppEdit
  MuIsc,          // ModMuIscEdit
  MuIscPC,        // ModMuIscPCEdit
  RShunt,         // RShuntEdit
  RSerie,         // RSerieEdit
  RShuntCheck,    // RShuntCheckB
  RSerieCheck,    // RSerieCheckB
  CellsInSerie,   // CellsInSerieEdit
  CellsParallel,  // CellsParallelEdit
  MuPmppTempCoeff,  // muPmppTempCoeffEdit
  CellWidth,      // CellWidthEdit
  CellHeight,     // CellHeightEdit
  CellArea,       // CellAreaEdit
  CellAreaCheck,  // CellAreaCheckB
  TileModule,     // TileModuleCheckB
  Concentrating,  // ConcentratingCheckB
  BiFacial,       // BiFacialModuleCheckB
  PartitionOther, // PartitionOtherCheckB
};
tPVModuleSender PVModuleSenderOf(std::string_view aObjectName);

// Change codes the optimisation view leaves as the cause of a refresh.
inline constexpr int kPVChangeRShunt = 1;
inline constexpr int kPVChangeRSerie = 2;
inline constexpr int kPVChangeRecomb = 3;
inline constexpr int kPVChangeRelEffic = 4;

// The largest number of by-pass diodes offered: max(round(NCelS / 14), 2) for a crystalline module (halves to the
// even number), max(NCelS, 2) otherwise.
int ByPassDiodeMax(const TPVModule& aModule);

// The temperature coefficient of Isc as %/°C from mA/°C and back, at the short-circuit current aIsc (A); an
// undefined coefficient stays undefined.
double MuIscPCFromMuIsc(double aMuIsc, double aIsc);
double MuIscFromPC(double aMuIscPC, double aIsc);

// The saturation current I0Ref (nA) as the summary shows it: below 10000 in nA with 2 decimals, below 1e7 in µA
// with 1 decimal, else in mA with 1 decimal. Unit is the unit identifier ("uinA", "uiuA", "uimA").
struct TShownValue {
  double Value = 0;
  int NDec = 0;
  std::string Unit;
};
TShownValue I0RefShown(double aI0Ref);

// The degradation line of the summary: "P 2.5% Imp 50%".
std::string DegradStateText(const TPVModule& aModule);

// The limits the model page gives its shunt and series resistances, when a model update set them.
struct TPVModelUpdate {
  tErrorRec Rec;
  bool LimitsSet = false;
  double RShuntMin = 0, RShuntMax = 100000, RSerieMin = 0.01, RSerieMax = 1;
};

// The model brought up to date after an edit (the basic page's routine, called at every refresh): the module
// checked; once the parameters are ready (aReady), an edited resistance leaves its default, and a datasheet,
// resistance or cell-count edit (or change codes 1 to 3) computes the full model again; the result is the last
// check. A fatal check (other than a series resistance limit) clears the model-valid bit. A recomputation is traced
// with the edit that asked for it (aSenderName) and the module as it was.
TPVModelUpdate CalculPVModel_FromDefaults(TPVModule& bModule, bool aReady, tPVModuleSender aSender, int aChangeCode,
                                          std::string_view aSenderName = {});
// The same for the working copy the low-light operating points are fitted on (null: nothing, an empty record):
// checked; once ready, a typed operating value or resistance (aRecompute) computes its full model again and the
// check is made again; a fatal check other than a series resistance limit clears its model-valid bit.
tErrorRec CalculPVModelWrk_FromDefaults(TPVModule* bWrk, bool aReady, bool aRecompute);

// What follows an edit of the datasheet once all four of Isc, Voc, Imp and Vmp are known (the frame's change
// reaction): defaults left by the optimisation view's changes, the default resistances of the new datasheet values,
// the full model computed again, the check. aIsNew: the module was never saved.
void PVModuleAfterEdit(TPVModule& bModule, bool aReady, bool aIsNew, tPVModuleSender aSender, int aChangeCode);

// The explicit-parameters modules follow their file name: a name containing "_ExplP" (any case) sets bits 0 and 14
// (the first time also clearing bits 7 and 11 and D2MuTau and computing the full model); another name clears 14.
void FollowExplicitParamsName(TPVModule& bModule);

// ---- Sizes and technology ----
// Bits of the sizes page's record of what the user typed.
inline constexpr int kCellWidthTyped = 1 << 0;
inline constexpr int kCellHeightTyped = 1 << 1;
inline constexpr int kCellAreaTyped = 1 << 2;
inline constexpr int kCellSizesAuto = 1 << 3;

// The cell sizes after an edit of the sizes page (only for a module longer and wider than 0.1 m with its cell
// counts known): a typed width or height gives the area and makes the sizes specified; a typed area makes them
// automatic; the adjust box (aAutoChecked), or no usable width or height, puts the automatic sizes back.
// aSenderName: the edit that asked for the refresh, for the log.
void SizePageCellSizes(TPVModule& bModule, tPVModuleSender aSender, bool aAutoChecked, int& bCellModified,
                       std::string_view aSenderName = {});
// The developer's check of the automatic cell sizes: X and Y of CellSize with the share of the module's area the
// cells cover, and what the module's width leaves beside the cells across it (-9999 for a layout with no fixed
// number of cells across).
std::string SizePageCellSizeTest(TPVModule& aModule);

// The three special kinds exclude one another: a tile module is neither concentrating nor bifacial, and so on.
void SizePageSpecialKinds(TPVModule& bModule, bool& bTileMode, tPVModuleSender aSender);

// The partitions offered by radio buttons (in length, in width, twin half cells, twin thirds 5 and 6, shingled).
bool IsRadioPartition(tSubModLayout aLayout);

// The developer's check of the module's model ("Test"): the default bits 6 to 10, the resistances and the
// recombination parameters, the series resistance maximum by both methods for ten D2MuTau from 0 to D2MuTauMax, and
// Voc, its coefficient and the saturation current at 1000 W/m² for 13 temperatures (25, 10, 8 ... -12 °C). The
// module's model is given back as it was.
std::string PVModuleModelTestText(TPVModule& bModule);

// ---- Graphs page ----
// The Graphs page's choices and the values the user typed for each kind of parameter, and the machine that moves
// them between the plot's fields when the curve kind or parameter changes.
struct TPVModuleGraphs {
  // The plot's fields.
  int PlotType = 1;   // 1 I(V), 2 P(V), 3 efficiency vs irradiance, 4 efficiency vs temperature
  int ParamType = 1;  // 1 irradiance, 2 temperature, 3 series resistance, 4 shunt resistance
  double Param1 = 0, Param2 = 0;
  std::array<double, 5> ParamP{};
  bool Temp_Irrad = false;
  // The dialog's memory.
  double GIncid = 0, Temper = 45, TempBase = 25, UFactor = 29;
  std::array<double, 5> GIncidP{1000, 800, 600, 400, 200}, TemperP{10, 25, 40, 55, 70},
      RSerieP{200, 400, 600, 800, 1000}, RParallP{200, 300, 400, 500, 600};
  int TypeParam1 = 0, TypeParam2 = 0, TypeParam3 = 0;  // 0 none, 1 irradiance, 2 temperature, 3 Rs, 4 Rsh, 5 U
  int PlotTypeLast = 0, ParamTypeLast = 0;
  bool Temp_IrradLast = false;

  // The curve kind chosen (radio index 0..3) or the parameter (0..3), the other following so that the parameter
  // never is the X axis's quantity.
  void OnClickCurveType(int aIndex);
  void OnClickCurveParam(int aIndex);
  // After the user typed values: the main and curve values go back into the memory of their kind.
  void KeepTypedValues();
  // The refresh: the temperature-according-to-irradiance mode entered or left, the parameters set anew when the
  // kind or parameter changed.
  void Refresh();
  // Whether the "module temperature according to irradiance" box is offered.
  bool TempIrradOffered() const;
  // The plot's settings.
  TPVModuleIVPlotSettings Settings() const;
  // The arrows beside main parameter 1 or 2: the range they keep to and their step, by the kind of value the edit
  // holds (irradiance 50 to 1200 by 50, temperature -20 to 80 by 5, the heat transfer factor 15 to 40 by 1). The
  // typed value itself is not limited.
  struct TArrows {
    double Min = 0, Max = 0, Step = 1;
  };
  TArrows MainParArrows(int aWhich) const;
  // One step up (aSign 1) or down (-1) from the value shown, taken to the nearest whole number within the range
  // first (a typed 1500 W/m² steps down to 1150).
  double MainParStepped(int aWhich, double aShown, int aSign) const;
};

}  // namespace tarvik::ui
