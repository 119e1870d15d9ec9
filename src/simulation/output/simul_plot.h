#pragma once
// A simulation plot: a graph whose values a run collects hour by hour or day by day and that the variant keeps with
// its results - a time evolution of one variable, a scatter of one variable against another, a histogram of one
// variable (plain or cumulated from the top), or the daily normalised productions. Predefined plots are installed
// for a system kind; the others are the user's and may be saved alone as a graph model file (".SPL").
//
// The plot reaches the run's variables through pointers bound once before the run (InitForSimul), so collecting a
// step looks nothing up and allocates nothing: the value arrays and the histogram are sized before the first hour.
//
// Bits of the inherited Calcul set: bit 0 the values belong to the last successful run; bits 1 to 4 the system
// kinds (grid, DC grid, stand-alone, pumping) a predefined plot applies to.
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "base/objects/obj_pv.h"
#include "simvars/var_ident.h"
#include "util/math/histogram.h"
#include "util/tags/enum_codes.h"
#include "util/text/date_type.h"
#include "util/text/enum_info.h"
#include "util/text/units.h"

namespace tarvik {

class TVarSimul;
class TVarSimulList;

// Scoped: the pump and pipe kinds own the unscoped "pt" names.
enum class tPlotType : uint8_t { ptNone, ptTimeEvol, ptScatter, ptHisto, ptHistoClass, ptVarNorm, ptLossDiagr };
TARVIK_ENUM_INFO(tPlotType, "pt", "", "ptNone, ptTimeEvol, ptScatter, ptHisto, ptHistoClass, ptVarNorm, ptLossDiagr")

enum class tPlotDefault : uint8_t {
  pdNone, pdLossDiagr, pdYR, pdNormProd, pdNormLoss, pdPR, pdDistrIrrad, pdClassIrradH, pdTArrayvsGlobEff, pdI_O,
  pdEArrayDay, pdESystDay, pdI_OFlowH, pdP_FlowH, pdI_OFlowD, pdDistrEArray, pdDistrESyst, pdClassESystH,
  pdDistrVArray, pdDistrTArray, pdDistrSOC, pdLast
};
TARVIK_ENUM_INFO(tPlotDefault, "pd", "",
                 "pdNone, pdLossDiagr, pdYR, pdNormProd, pdNormLoss, pdPR, pdDistrIrrad, pdClassIrradH, "
                 "pdTArrayvsGlobEff, pdI_O, pdEArrayDay, pdESystDay, pdI_OFlowH, pdP_FlowH, pdI_OFlowD, "
                 "pdDistrEArray, pdDistrESyst, pdClassESystH, pdDistrVArray, pdDistrTArray, pdDistrSOC, pdLast")

inline constexpr uint32_t kSimulPlotValues = 1u << 0;
// The most values a time evolution, scatter or normalised plot reserves.
inline constexpr int kSimulPlotMaxValues = 10900;
// The most bins of a histogram.
inline constexpr int kSimulPlotMaxBins = 4000;

// The variant's facts a plot needs to define itself (its system kind, the array's nominal power and voltage).
class TMeteo;

struct TSimulPlotContext {
  tSystemType SystemKind = stNone;
  bool HasArray = false;
  double PNomPVkW = 0;   // nominal power of the array
  double UNomArray = 0;  // largest nominal voltage of the sub-arrays, V
  const TMeteo* Meteo = nullptr;  // the project's meteo file: a new predefined plot's dates lie within it
};

class TSimulPlot : public TObjPV {
 public:
  explicit TSimulPlot(TObjPV* aParent = nullptr);
  ~TSimulPlot() override;

  std::string_view ClassName() const override { return "TSimulPlot"; }
  std::unique_ptr<TTaggedObject> NewInstance() const override;
  void InitInst(int aOptions = 0) override;
  // The plot's own fields, and the values when the source's values-present bit is set.
  void CopyInst(const TObjPV& source) override;
  // Stored form after the common object tags: "PlotType", "VarAccP", "VarX" .. "VarU", "UnitX", "UnitY",
  // "PlotDefault", "DateDebP", "DateFinP", "ShowOnReport", "BinDeb", "BinLarg", "SeuilAcc", "NValAcc", "NValRes",
  // then with the values-present bit the value arrays the kind uses ("ValuesX" .. "ValuesU") or the histogram.
  void SetTagList(int options) override;
  tErrorRec Read(TDOSStr& stream) override;
  // The older untagged forms: up to 3.3.9 a binary head of legacy numbers, later a text line of names; then the
  // dates, bins and counts and, when the values belong to a run, the value arrays or the histogram.
  tErrorRec ReadLegacyBody(TDOSStr& stream) override;

  // ---- Kinds and values ----
  bool HasXVal() const;
  bool HasYVal() const;
  bool IsHistogram() const;
  bool HasValues() const { return (Calcul & kSimulPlotValues) != 0; }
  void SetValuesPresent(bool aOn) { Calcul = aOn ? (Calcul | kSimulPlotValues) : (Calcul & ~kSimulPlotValues); }
  // Value number i (from 1) of each array; 0 outside.
  double GetXVal(int i) const { return At(ValX, i); }
  double GetYVal(int i) const { return At(ValY, i); }
  double GetZVal(int i) const { return At(ValZ, i); }
  double GetUVal(int i) const { return At(ValU, i); }
  // Discards the collected values.
  void FreeData();
  // Bits: 0 no values here but some there, 1 the reverse, 2 titles, 3 Calcul, 4 dates (to the hour), 5 kind, step,
  // variables, X unit or predefined value, 6 histogram bins.
  uint32_t Compare(const TSimulPlot& aOther) const;
  std::string DisplayStr(int aOptions) const;

  // ---- Variables and units ----
  TVarIdent GetVarX() const { return VarX; }
  TVarIdent GetVarY() const { return VarY; }
  tUnitIdent GetXUnit() const { return UnitX; }
  void SetVarX(TVarIdent aVar);
  void SetVarY(TVarIdent aVar);
  TUnitIdentSet PossibleXUnits() const;
  TUnitIdentSet PossibleYUnits() const;
  // A histogram keeps its bins where they were in the new unit.
  void SetXUnit(tUnitIdent aUnit);
  std::string AxisLabel(TVarIdent aVar) const;
  std::string VarNameX() const;
  std::string VarNameY() const;

  // ---- Histogram bins ----
  double GetBinStart() const { return BinDeb; }
  double GetBinEnd() const { return BinDeb + NValRes * BinLarg; }
  double GetBinWidth() const { return BinLarg; }
  int GetNBins() const { return NValRes; }
  double GetThresh() const { return SeuilAcc; }
  void SetBinStart(double aStart);
  void SetBinEnd(double aEnd);
  void SetBinWidth(double aWidth);
  void SetNBins(int aNBins);
  void SetThresh(double aThresh) { SeuilAcc = aThresh; }
  // Bins of width 1 (2 from 250 on) centred on aVMax.
  void InitHistoBins(double aVMax);

  // ---- Run ----
  // Installs a predefined plot when it is new or applies to the variant's system kind; a plot that does not
  // apply keeps its fields and loses its title.
  void SetDefaultPlot(tPlotDefault aValue, const TSimulPlotContext& aCtx);
  void SetDefaultBins(tPlotDefault aValue, const TSimulPlotContext& aCtx);
  // Before a run: the dates clipped to the simulation, the values reserved and the run's variables bound.
  void InitForSimul(TVarSimulList& aList, const TSimulPlotContext& aCtx, const TDate& aBeg, const TDate& aEnd);
  // The values of the current step of aList (after the hour's accumulation), by the plot's kind through one of
  // the four below. An error when a value would go beyond what was reserved.
  tErrorRec AccumValues(TVarSimulList& aList);
  // One value of each variable of the kind at place NValAcc, then NValAcc + 1.
  tErrorRec AccumTimeEvolValues(TVarSimulList& aList);
  tErrorRec AccumScatterValues(TVarSimulList& aList);
  tErrorRec AccumVarNormValues(TVarSimulList& aList);
  // The X value counted in the histogram with the Y value (1 without a Y variable) as its weight, when above
  // the threshold; a value that is not a number is logged and skipped.
  void AccumHistoValues(TVarSimulList& aList);

  // ---- Fields ----
  tPlotType PlotType = tPlotType::ptNone;
  // No step until the plot is defined: a zero step is not written, so a stored plot without one (a loss diagram)
  // must read back as none. A user plot takes its hourly step where the plot dialog makes it.
  tVarAcc VarAccP = vaNone;
  TVarIdent VarX = viNone, VarY = viNone, VarZ = viNone, VarU = viNone;
  tUnitIdent UnitX = uiNone, UnitY = uiNone;
  tPlotDefault PlotDefault = tPlotDefault::pdNone;
  // The seconds byte of each date is 1 when the user fixed that date apart from the simulation period.
  TDate DateDebP{}, DateFinP{};
  int16_t NValAcc = 0;
  bool ShowOnReport = false;
  double SeuilAcc = 0, BinDeb = 0, BinLarg = 1;
  int16_t NValRes = 100;
  std::vector<double> ValX, ValY, ValZ, ValU;
  std::unique_ptr<THistogramme> Histo;
  // Set by SetDefaultPlot: a plot not yet defined takes any predefined definition.
  bool IsNew = true;

 private:
  static double At(const std::vector<double>& v, int i) {
    return i >= 1 && i <= static_cast<int>(v.size()) ? v[static_cast<size_t>(i - 1)] : 0.0;
  }
  double ValueOf(TVarSimulList& aList, TVarSimul* aVar, tUnitIdent aUnit) const;
  // The error of a step that finds the reserved values full (aNeeded: the arrays the kind fills).
  tErrorRec NoRoomFor(std::initializer_list<const std::vector<double>*> aNeeded) const;
  // The variable a legacy index of an untagged file stands for; aKeep when none.
  TVarIdent LegacyVariable(int aOldIndex, TVarIdent aKeep) const;
  TVarSimul* fX = nullptr;
  TVarSimul* fY = nullptr;
  TVarSimul* fZ = nullptr;
  TVarSimul* fU = nullptr;
  TVersion fReadVersion;
};

// A plot kind or predefined plot as its name without the prefix ("TimeEvol", "DistrSOC"), and back; a name that is
// no value gives ptNone / pdNone.
std::string PlotTypeStr(tPlotType aValue);
tPlotType StrToPlotType(std::string_view aText);
std::string PlotDefaultStr(tPlotDefault aValue);
tPlotDefault StrToPlotDefault(std::string_view aText);

// The predefined plots of a system kind, in enumeration order, and those redefined when a variant already has them.
std::vector<tPlotDefault> DefaultPlotsOf(tSystemType aKind);
bool IsRedefinedPlot(tPlotDefault aValue);

// The plots of a variant through a run: the predefined plots of its system kind installed, their dates following
// the simulation period, prepared before the first hour, collecting at the end of each hour, their values flagged
// as valid after a successful run.
class TSimulPlotSet {
 public:
  int Count() const { return static_cast<int>(Plots.size()); }
  // Plot n from 1; null outside.
  TSimulPlot* SimulPlot(int n) const;
  void SetSimulPlotDefault(const TSimulPlotContext& aCtx, TObjPV* aParent);
  void SetDatesSimulPlot(const TDate& aBeg, const TDate& aEnd);
  // aVChMax: the array's maximum-power voltage at 1000 W/m2 and 50 degC (0 unknown), to centre the voltage
  // histograms.
  void SimulPlotInit(TVarSimulList& aList, const TSimulPlotContext& aCtx, const TDate& aBeg, const TDate& aEnd,
                     double aVChMax);
  tErrorRec SimulPlotAccum(TVarSimulList& aList);
  void SimulPlotClose();

  std::vector<std::unique_ptr<TSimulPlot>> Plots;
};

// Registers TSimulPlot with the object factory (kind pvSimulPlot).
bool RegisterSimulPlotClass();

}  // namespace tarvik
