/*
 * Holds the definition of a simulation plot (variables, units, step, period, bins) and collects
 * its values while a simulation runs. A definition comes from a row of predefined plots, from the
 * setters or from a stored file. For a run, the plot set drives its plots in a fixed order: the
 * init cuts the period, sizes the storage and binds the variables, each simulated step is then
 * offered to each plot, and the close marks the values as present. NValAcc is the shared cursor,
 * both the count of values stored and the next index to write, with NValRes as its limit. A plot
 * offered a step before its init has no array room or no histogram to put it in.
 */
#include "simulation/output/simul_plot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <span>

#include "meteo/meteo.h"
#include "project/variant/vcalcul.h"
#include "simvars/var_simul.h"
#include "simvars/var_simul_list.h"
#include "util/core/log.h"
#include "util/core/texts.h"
#include "util/core/ui_bridge.h"
#include "util/files/dos_str.h"
#include "util/tags/tag_list.h"
#include "util/tags/tags_date.h"
#include "util/tags/tags_dynarray.h"
#include "util/tags/tags_enum.h"
#include "util/tags/tags_error_list.h"
#include "util/tags/tags_int.h"
#include "util/tags/tags_real.h"
#include "util/text/dates.h"
#include "util/text/number_format.h"
#include "util/text/numeric.h"
#include "util/text/separated_fields.h"
#include "util/text/string_utils.h"

namespace tarvik {

namespace {

using enum tPlotType;
using enum tPlotDefault;

// These types keep one value per time step, so their array length follows from the period. For a
// histogram NValRes is the number of bins, which the period does not change.
bool IsValueStep(tPlotType t) { return t == ptTimeEvol || t == ptScatter || t == ptVarNorm; }

// System-kind bits of Calcul: bit 1 grid, 2 DC grid, 3 stand-alone, 4 pumping.
constexpr uint32_t kBitGrid = 1u << 1, kBitDCGrid = 1u << 2, kBitBattery = 1u << 3, kBitPumping = 1u << 4;
constexpr uint32_t kKindsGDB = kBitGrid | kBitDCGrid | kBitBattery;

// Gives a bit position, not a mask: SetDefaultPlot shifts Calcul right by it. It must agree with
// the masks above, as 3 for stand-alone goes with 1 << 3. A kind not listed gives 0, a bit that
// none of these masks contains.
int KindBit(tSystemType aKind) {
  switch (aKind) {
    case stGrid: return 1;
    case stDCGrid: return 2;
    case stBattery: return 3;
    case stPumping: return 4;
    default: return 0;
  }
}

// One row of the predefined plots; viNone / uiNone leave the variable or unit as it is.
struct TDefaultRow {
  tPlotDefault Value;
  // A key for T(), translated when the row is applied.
  const char* Title;
  // Added to the plot's Calcul by SetDefaultPlot, which later decides whether the row may be
  // applied again to a plot that is no longer new.
  uint32_t Kinds;
  tPlotType Type;
  tVarAcc Acc;
  TVarIdent X, Y;
  tUnitIdent UX, UY;
};

// The rows are searched by Value, so their order is free. In a histogram row the Y variable weighs
// each entry: with viEArray on both axes an hour adds its energy to the bin of its power. With
// viNone in Y a new plot has no weight variable, each entry counts 1, and the bars are numbers of
// hours.
constexpr TDefaultRow kDefaults[] = {
    {pdYR, "ReferenceIncidentEnergyInCollectorPlane", kKindsGDB, ptVarNorm, vaDay, viGlobInc, viEArray, uikWh_m2_d,
     uikWh_d},
    {pdNormProd, "NormalizedProductionsPerKWp", kKindsGDB, ptVarNorm, vaDay, viGlobInc, viEArray, uikWh_m2_d, uikWh_d},
    {pdNormLoss, "NormalizedProductionAndLossFactors", kKindsGDB, ptVarNorm, vaDay, viGlobInc, viEArray, uikWh_m2_d,
     uikWh_d},
    {pdPR, "PerformanceRatioPR", kKindsGDB, ptVarNorm, vaDay, viGlobInc, viE_Load, uikWh_m2_d, uikWh_d},
    {pdDistrIrrad, "IncidentIrradiationDistribution", kKindsGDB, ptHisto, vaHour, viGlobInc, viGlobInc, uiW_m2,
     uikWh_m2},
    {pdClassIrradH, "IncidentIrradiationTailDistrib", kKindsGDB, ptHistoClass, vaHour, viGlobInc, viGlobInc, uiW_m2,
     uikWh_m2},
    {pdTArrayvsGlobEff, "ArrayTempvsEffectiveIrr", kKindsGDB, ptScatter, vaHour, viGlobEff, viTArray, uiW_m2, uiDegC},
    {pdI_O, "DailyInputOutputDiagram", kKindsGDB, ptScatter, vaDay, viGlobInc, viEUseful, uikWh_m2_d, uikWh_d},
    {pdEArrayDay, "DailyArrayOutputEnergy", kKindsGDB, ptTimeEvol, vaDay, viNone, viEArray, uiNone, uikWh_d},
    {pdESystDay, "DailySystemOutputEnergy", kKindsGDB, ptTimeEvol, vaDay, viNone, viEUseful, uiNone, uikWh_d},
    {pdI_OFlowH, "FlowrateFunctionOfIrradiance", kBitPumping, ptScatter, vaHour, viGlobEff, viFlRate, uiW_m2, uim3_h},
    {pdP_FlowH, "FlowrateFunctionOfPumpsPower", kBitPumping, ptScatter, vaHour, viE_PmpAv, viFlRate, uiW, uim3_h},
    {pdI_OFlowD, "DailyWaterProductionVsIrradiation", kBitPumping, ptScatter, vaDay, viGlobEff, viWPumped,
     uikWh_m2_d, uim3_day},
    {pdDistrEArray, "ArrayPowerDistribution", kKindsGDB, ptHisto, vaHour, viEArray, viEArray, uiNone, uikWh},
    {pdDistrESyst, "SystemOutputPowerDistribution", kBitGrid, ptHisto, vaHour, viEUseful, viEUseful, uiNone, uikWh},
    {pdClassESystH, "SystemOutputPowerTailDistrib", kKindsGDB, ptHistoClass, vaHour, viEUseful, viEUseful, uiNone,
     uikWh},
    {pdDistrVArray, "ArrayVoltageDistribution", kBitGrid | kBitDCGrid, ptHisto, vaHour, viUArray, viNone, uiV, uiHour},
    {pdDistrTArray, "ArrayTemperatureDistribution", kBitGrid | kBitDCGrid, ptHisto, vaHour, viTArray, viNone, uiDegC,
     uiHour},
    {pdDistrSOC, "StateOfChargeDailyDistribution", kBitBattery, ptTimeEvol, vaDay, viNone, viSOCmean, uiRatio, uiNone},
};

const TDefaultRow* RowOf(tPlotDefault v) {
  for (const TDefaultRow& r : kDefaults)
    if (r.Value == v) return &r;
  // Values without a row, such as pdNone, end here. The loss diagram has none either, so
  // SetDefaultPlot treats it before asking for a row.
  return nullptr;
}

bool SameToMinute(const TDate& a, const TDate& b, int aLength = 5) { return CompareTDate(a, b, aLength) == 0; }

}  // namespace

TSimulPlot::TSimulPlot(TObjPV* aParent) : TObjPV(pvSimulPlot, aParent) { TSimulPlot::InitInst(0); }

TSimulPlot::~TSimulPlot() = default;

std::unique_ptr<TTaggedObject> TSimulPlot::NewInstance() const { return std::make_unique<TSimulPlot>(); }

// The state of a plot nobody has defined yet. IsNew lets SetDefaultPlot apply a predefined row
// whatever the system kind, and the bins start as 100 of width 1 from 0.
void TSimulPlot::InitInst(int aOptions) {
  TObjPV::InitInst(aOptions);
  PlotType = tPlotType::ptNone;
  VarAccP = vaNone;
  VarX = VarY = VarZ = VarU = viNone;
  UnitX = UnitY = uiNone;
  PlotDefault = pdNone;
  DateDebP = DateFinP = kDefaultDate;
  NValAcc = 0;
  ShowOnReport = false;
  SeuilAcc = BinDeb = 0;
  BinLarg = 1;
  NValRes = 100;
  ValX.clear();
  ValY.clear();
  ValZ.clear();
  ValU.clear();
  Histo.reset();
  IsNew = true;
}

// A source of another class, or the plot itself, changes nothing. The bound variables fX to fU are
// not copied, so a copy has to go through InitForSimul before it can collect.
void TSimulPlot::CopyInst(const TObjPV& source) {
  const auto* s = dynamic_cast<const TSimulPlot*>(&source);
  if (s == nullptr || s == this) return;
  TObjPV::CopyInst(source);
  PlotType = s->PlotType;
  VarAccP = s->VarAccP;
  VarX = s->VarX;
  VarY = s->VarY;
  VarZ = s->VarZ;
  VarU = s->VarU;
  UnitX = s->UnitX;
  UnitY = s->UnitY;
  PlotDefault = s->PlotDefault;
  DateDebP = s->DateDebP;
  DateFinP = s->DateFinP;
  NValAcc = s->NValAcc;
  ShowOnReport = s->ShowOnReport;
  SeuilAcc = s->SeuilAcc;
  BinDeb = s->BinDeb;
  BinLarg = s->BinLarg;
  NValRes = s->NValRes;
  IsNew = s->IsNew;
  // The arrays and the histogram are copied just when the source marks its values as present; the
  // definition above is copied in any case.
  if (s->HasValues()) {
    ValX = s->ValX;
    ValY = s->ValY;
    ValZ = s->ValZ;
    ValU = s->ValU;
    if (s->Histo) {
      if (!Histo) Histo = std::make_unique<THistogramme>();
      Histo->CopyInst(*s->Histo);
    } else {
      // Without this a copy of a plot that has no histogram would keep the bars of its former
      // contents.
      Histo.reset();
    }
  }
}

void TSimulPlot::SetTagList(int options) {
  TObjPV::SetTagList(options);
  TTagList& list = *TagList;
  const int32_t ind = list.NSPIndent;
  const bool reading = (options & 1) != 0;
  list.AddNew<TTagEnum>("PlotType", &PlotType, ind);
  list.AddNew<TTagEnum>("VarAccP", &VarAccP, ind);
  list.AddNew<TTagEnum>("VarX", &VarX, ind);
  list.AddNew<TTagEnum>("VarY", &VarY, ind);
  list.AddNew<TTagEnum>("VarZ", &VarZ, ind);
  list.AddNew<TTagEnum>("VarU", &VarU, ind);
  list.AddNew<TTagEnum>("UnitX", &UnitX, ind);
  list.AddNew<TTagEnum>("UnitY", &UnitY, ind);
  list.AddNew<TTagEnum>("PlotDefault", &PlotDefault, ind);
  list.AddNew<TTagDate>("DateDebP", &DateDebP, ind);
  list.AddNew<TTagDate>("DateFinP", &DateFinP, ind);
  list.AddNew<TTagBool>("ShowOnReport", &ShowOnReport, ind);
  list.AddNew<TTagReal>("BinDeb", &BinDeb, ind, 0, 4);
  list.AddNew<TTagReal>("BinLarg", &BinLarg, ind, 0, 4);
  list.AddNew<TTagReal>("SeuilAcc", &SeuilAcc, ind, 0, 4);
  list.AddNew<TTagSmallInt>("NValAcc", &NValAcc, ind);
  list.AddNew<TTagSmallInt>("NValRes", &NValRes, ind);
  const bool values = HasValues();
  const TTagFlags none;
  // While reading, the plot type is itself still to come from the stream, so the tags of all four
  // arrays must be known. While writing, the type is settled and the arrays it does not use are
  // left out.
  if (reading || (values && (PlotType == ptScatter || PlotType == ptVarNorm)))
    list.AddNew<TTagRealDynArray>("ValuesX", &ValX, ind, none, 3, 5);
  if (reading || (values && IsValueStep(PlotType))) list.AddNew<TTagRealDynArray>("ValuesY", &ValY, ind, none, 3, 5);
  if (reading || (values && PlotType == ptVarNorm)) {
    list.AddNew<TTagRealDynArray>("ValuesZ", &ValZ, ind, none, 3, 5);
    list.AddNew<TTagRealDynArray>("ValuesU", &ValU, ind, none, 3, 5);
  }
  // The tag points to the object Histo holds at this moment, so Histo must exist before the list
  // is built and must not be replaced while the list is in use.
  if ((reading || (values && IsHistogram())) && Histo)
    list.AddNew<TTagExistingObject>("Histogram", "THistogramme", Histo.get(), ind);
}

// After the tags have filled the fields, the definition is brought to what the other methods rely
// on: 0 <= NValAcc <= NValRes, finite bin limits, a positive bin width, and a histogram object
// just for the histogram types.
tErrorRec TSimulPlot::Read(TDOSStr& stream) {
  // A nested histogram block needs a target; a plot of another kind gives it up after reading.
  Histo = std::make_unique<THistogramme>(0.0, 0.0, 1);
  tErrorRec rec = TObjPV::Read(stream);
  // The end of a list: no plot was read.
  if (rec.ErrCode == ewIOF_EndOfList) return rec;
  // Dates from a file follow the simulation period (the user's fixing is not stored).
  DateDebP.Second = 0;
  // SetDatesSimulPlot takes a zero second as "follows the simulation period".
  DateFinP.Second = 0;
  if (!IsHistogram()) Histo.reset();
  // A Y unit that is neither hours nor days calls for a weight. For example, UnitY = uikWh without
  // a Y variable takes VarX as the weight, while uiHour stays a plain count.
  if (IsHistogram() && VarY == viNone && UnitY != uiNone && UnitY != uiHour && UnitY != uiDay) VarY = VarX;
  // For these two plots the stored flag of an older file is overruled, which gives them the same
  // setting as SetDefaultPlot does.
  if (GetVersion().IsOlderThan(7, 3, 0) && (PlotDefault == pdI_O || PlotDefault == pdDistrESyst)) ShowOnReport = true;
  // Counts from an outside file are brought within what the value arrays and the bins can hold.
  NValRes = static_cast<int16_t>(std::clamp<int>(NValRes, 0, IsHistogram() ? kSimulPlotMaxBins : kSimulPlotMaxValues));
  // Limited by NValRes, which therefore has to be corrected first.
  NValAcc = static_cast<int16_t>(std::clamp<int>(NValAcc, 0, NValRes));
  if (!std::isfinite(BinDeb)) BinDeb = 0;
  // The finite test is needed beside the limit because a NaN compares false with any number. Zero
  // and negative widths become 1 as well.
  if (!std::isfinite(BinLarg) || BinLarg < 1e-9) BinLarg = 1;
  if (!std::isfinite(SeuilAcc)) SeuilAcc = 0;
  // From here on SetDefaultPlot changes this plot just for the system kinds found in its Calcul.
  if (rec.HasNoFatalError() && PlotDefault != pdNone) IsNew = false;
  return rec;
}

namespace {

// Codes of the predefined plots in files up to 3.3.9.
tPlotDefault LegacyPlotDefault(int aCode) {
  // A code without a case, 9 for example, gives pdNone: the plot then stands as an ordinary one
  // with the variables and units read for it.
  switch (aCode) {
    case 1: return pdYR;
    case 2: return pdNormProd;
    case 3: return pdNormLoss;
    case 4: return pdPR;
    case 5: return pdI_O;
    case 6: return pdEArrayDay;
    case 7: return pdDistrIrrad;
    case 8: return pdDistrEArray;
    case 10: return pdDistrESyst;
    case 11: return pdDistrVArray;
    case 31: return pdDistrSOC;
    default: return pdNone;
  }
}

}  // namespace

// Translates a stored variable number. aKeep, the value the plot already has, comes back for a
// number of zero or below and for one that leads to no variable.
TVarIdent TSimulPlot::LegacyVariable(int aOldIndex, TVarIdent aKeep) const {
  if (aOldIndex <= 0) return aKeep;
  const auto* variant = dynamic_cast<const TVCalcul*>(GetParentObj());
  // Indices of the oldest files were renumbered once; the variant knows how.
  const int index = variant != nullptr ? variant->NoValRUpDate(aOldIndex) : aOldIndex;
  TVarSimulList* list = variant != nullptr ? variant->VarList.get() : nullptr;
  // When the variant has a list, its answer is final: a number it lacks is not tried in the
  // general table below.
  if (list != nullptr) {
    const TVarSimul* v = list->VarSimulByOldIndex(index);
    return v != nullptr ? v->VarIdent : aKeep;
  }
  const TVarIdent v = VarIdentByOldIndex(index, GetVersion());
  return v != viNone ? v : aKeep;
}

// The fields have no names in this form, so each must be read in the file's order, even those that
// are dropped. Up to 3.3.9 the head is a row of bytes; later it is one line of text fields. Dates,
// bins, counts and values follow in both.
tErrorRec TSimulPlot::ReadLegacyBody(TDOSStr& stream) {
  tErrorRec rec;
  const TVersion version = GetVersion();
  if (version.IsOlderThanOrEqualTo(3, 3, 9)) {
    // Limiting the byte before the cast keeps a damaged file from giving a type beyond
    // ptLossDiagr.
    PlotType = static_cast<tPlotType>(std::min<int>(stream.ReadByte(), static_cast<int>(ptLossDiagr)));
    VarAccP = static_cast<tVarAcc>(std::min<int>(stream.ReadByte(), static_cast<int>(vaMinute)));
    (void)stream.ReadByte();
    (void)stream.ReadByte();
    const int yMode = stream.ReadByte();
    // Separate declarators are evaluated from left to right, so x is read before y. Two reads as
    // arguments of one call would have no fixed order.
    const int x = stream.ReadByte(), y = stream.ReadByte();
    const int ux = stream.ReadByte(), uy = stream.ReadByte();
    VarX = LegacyVariable(x, VarX);
    VarY = LegacyVariable(y, VarY);
    UnitX = TUnits::UnitByOldNo(ux);
    UnitY = TUnits::UnitByOldNo(uy);
    if (IsHistogram()) {
      // Mode 1 counts time in steps, in days for daily values and otherwise in hours. Mode 2
      // derives the unit from UnitX, which must therefore be set before this point.
      if (yMode == 1) UnitY = VarAccP == vaDay ? uiDay : uiHour;
      else if (yMode == 2) UnitY = TUnits::UnitGlob(UnitX);
    }
    // This byte is present from 2.9.9 on. Reading it in an older file would shift the dates and
    // all that follows by one byte.
    if (!version.IsOlderThan(2, 9, 9)) PlotDefault = LegacyPlotDefault(stream.ReadByte());
  } else {
    const std::string line = stream.ReadLn();
    auto field = [&line](int n) { return TrimSpaces(NthField(line, n, ';')); };
    PlotType = StrToPlotType(field(1));
    VarAccP = EnumFromCode(field(2), "va", vaNone);
    VarX = StrToVarIdent(field(3));
    VarY = StrToVarIdent(field(4));
    UnitX = EnumFromCode(field(5), "ui", uiNone);
    UnitY = EnumFromCode(field(6), "ui", uiNone);
    PlotDefault = StrToPlotDefault(field(7));
    // Files up to 4.5.0 name viEOutInv where viE_Grid is used now; the reader of the output file
    // definition makes the same replacement.
    if (version.IsOlderThanOrEqualTo(4, 5, 0)) {
      if (VarX == viEOutInv) VarX = viE_Grid;
      if (VarY == viEOutInv) VarY = viE_Grid;
    }
  }
  DateDebP = stream.ReadDate();
  DateFinP = stream.ReadDate();
  BinDeb = stream.ReadReal();
  BinLarg = stream.ReadReal();
  SeuilAcc = stream.ReadReal();
  NValAcc = stream.ReadInt();
  NValRes = stream.ReadInt();
  // The stream gives zeros past its end: a file cut short is told by what is left of it.
  bool cut = stream.EndFile();
  // The end was tested before this line end is taken: a complete definition still has it to come,
  // whereas after it a plot without values may rightly be at the end of the file.
  stream.ReadCLN();
  // Bytes per stored real, which the length check below needs: 100 values take 800 bytes in the
  // double format and 600 in the older one.
  const int64_t realSize = stream.FormatDble ? 8 : 6;
  // Checks that the whole array is there before reading any of it. Once one array is short, cut
  // stays set and the following calls return at once, so no later array is read from a wrong
  // position.
  auto readValues = [&](std::vector<double>& aValues, int n) {
    if (cut || stream.Size() - stream.Position() < realSize * n) {
      cut = true;
      return;
    }
    stream.ReadRealDynArray(aValues, n);
  };
  if (HasValues() && !cut && stream.IOError == 0) {
    // Never more values than a plot can hold, whatever the file claims.
    const int n = std::clamp<int>(NValAcc, 0, kSimulPlotMaxValues);
    NValAcc = static_cast<int16_t>(n);
    if (PlotType == ptScatter || PlotType == ptVarNorm) readValues(ValX, n);
    if (PlotType == ptTimeEvol || PlotType == ptScatter || PlotType == ptVarNorm) {
      // The room is made equal to what is read, so that NValRes again matches the length of the
      // arrays.
      NValRes = NValAcc;
      readValues(ValY, n);
    } else if (IsHistogram() && Histo) {
      Histo->NSPIndent = 0;
      // Just a fatal error of the histogram is passed on; a lesser message is dropped.
      const tErrorRec h = Histo->Read(stream);
      if (h.HasFatalError()) rec = h;
    }
    if (PlotType == ptVarNorm) {
      readValues(ValZ, n);
      readValues(ValU, n);
    }
  }
  // Handles a short file that raised no stream error. A stream error is reported by the next test
  // instead, and a fatal error of the histogram read above is not overwritten by either.
  if (cut && stream.IOError == 0 && !rec.HasFatalError()) {
    // Nothing of a partial run is kept.
    NValAcc = 0;
    ValX.clear();
    ValY.clear();
    ValZ.clear();
    ValU.clear();
    SetValuesPresent(false);
    rec.SetError(efIOF_ErrorReadingFile, {}, stream.NomFich);
  }
  if (stream.IOError != 0 && !rec.HasFatalError())
    rec = IOResultToErrorRec(stream.IOError, "Reading a simulation plot", stream.NomFich);
  return rec;
}

// Normalized plots count in neither this nor HasYVal, although they fill ValX and ValY.
bool TSimulPlot::HasXVal() const { return PlotType == ptScatter || PlotType == ptHisto || PlotType == ptHistoClass; }
bool TSimulPlot::HasYVal() const { return PlotType == ptTimeEvol || PlotType == ptScatter; }
bool TSimulPlot::IsHistogram() const { return PlotType == ptHisto || PlotType == ptHistoClass; }

void TSimulPlot::FreeData() {
  NValAcc = 0;
  // For a histogram NValRes is the number of bins, part of its definition, and must survive. For
  // these two types InitForSimul works it out again from the period.
  if (PlotType == ptTimeEvol || PlotType == ptScatter) NValRes = 0;
  Histo.reset();
  SetValuesPresent(false);
}

// Returns a mask of differences, 0 when none is found. Bits 1 and 2 tell which side alone has
// collected values; the values themselves are not compared. The other bits concern the definition,
// so a caller can ignore a change of title (4) and still see a change of bins (64).
uint32_t TSimulPlot::Compare(const TSimulPlot& o) const {
  uint32_t d = 0;
  if (NValAcc == 0 && o.NValAcc != 0) d |= 1u;
  if (NValAcc != 0 && o.NValAcc == 0) d |= 2u;
  if (Comment != o.Comment) d |= 4u;
  if (Calcul != o.Calcul) d |= 8u;
  if (!SameToMinute(DateDebP, o.DateDebP, 4) || !SameToMinute(DateFinP, o.DateFinP, 4)) d |= 16u;
  if (PlotType != o.PlotType || VarAccP != o.VarAccP || VarX != o.VarX || VarY != o.VarY || UnitX != o.UnitX ||
      PlotDefault != o.PlotDefault)
    d |= 32u;
  // The real numbers are compared with a tolerance, so rounding in a stored file does not count as
  // a change.
  if (IsHistogram() &&
      (CompareRealsTol(BinDeb, o.BinDeb, 0, 0.001) != 0 || CompareRealsTol(BinLarg, o.BinLarg, 0, 0.001) != 0 ||
       CompareRealsTol(SeuilAcc, o.SeuilAcc, 0, 0.001) != 0 || NValRes != o.NValRes))
    d |= 64u;
  return d;
}

// The title always comes first, then aOptions adds blocks: 1 type and system kinds, 2 variables, 4
// bins, 8 array lengths. 15 gives them all.
std::string TSimulPlot::DisplayStr(int aOptions) const {
  std::string s = Comment + "\r\n";
  auto name = [](auto v) { return std::string(EnumName(v)); };
  if (aOptions & 1) {
    char hex[16];
    std::snprintf(hex, sizeof hex, "%08X", Calcul);
    s += "PlotType = " + name(PlotType) + ", PlotDefault = " + name(PlotDefault) + ", VarAccP = " + name(VarAccP) +
         ", Calcul = " + hex + "\r\n";
  }
  if (aOptions & 2) s += "VarX = " + name(VarX) + ", VarY = " + name(VarY) + ", VarZ = " + name(VarZ) + "\r\n";
  if (aOptions & 4)
    s += "SeuilAcc = " + ReStr(SeuilAcc, 0, 2) + ", BinDeb = " + ReStr(BinDeb, 0, 2) + ", BinLarg = " +
         ReStr(BinLarg, 0, 2) + ", BinEnd = " + ReStr(GetBinEnd(), 0, 2) + ", NValRes = " + std::to_string(NValRes) +
         "\r\n";
  if (aOptions & 8) {
    s += "Lengths: ValX = " + std::to_string(ValX.size()) + ",  ValY = " + std::to_string(ValY.size()) +
         ",  ValZ = " + std::to_string(ValZ.size()) + ",  ValU = " + std::to_string(ValU.size());
    if (IsHistogram()) s += ", Histo = " + std::string(Histo ? "THistogramme" : "none");
    s += "\r\n";
  }
  return s;
}

// ---- Variables and units ----

void TSimulPlot::SetVarX(TVarIdent aVar) {
  // Set first, because PossibleXUnits looks at VarX. The present unit is kept when it suits the
  // new variable too. The choice depends on the step, so VarAccP should be set before this call.
  VarX = aVar;
  const TUnitIdentSet u = PossibleXUnits();
  if (std::find(u.begin(), u.end(), UnitX) == u.end() && GlobalUnits != nullptr)
    UnitX = GlobalUnits->UnitByVType(VarTypeFromDefinition(aVar), VarAccP, utGlob, ucCurrent, usUnits);
}

void TSimulPlot::SetVarY(TVarIdent aVar) {
  VarY = aVar;
  const TUnitIdentSet u = PossibleYUnits();
  if (std::find(u.begin(), u.end(), UnitY) == u.end() && GlobalUnits != nullptr)
    UnitY = GlobalUnits->UnitByVType(VarTypeFromDefinition(aVar), VarAccP, utGlob, ucCurrent, usUnits);
  // A histogram without a Y variable counts steps, so its unit is the length of one step.
  if (IsHistogram() && VarY == viNone && UnitY == uiNone) UnitY = VarAccP == vaDay ? uiDay : uiHour;
}

TUnitIdentSet TSimulPlot::PossibleXUnits() const {
  return TUnits::GetComboUnits(VarTypeFromDefinition(VarX), VarAccP, 0);
}
TUnitIdentSet TSimulPlot::PossibleYUnits() const {
  return TUnits::GetComboUnits(VarTypeFromDefinition(VarY), VarAccP, 0);
}

// Converts the bins with the unit, so that they cover the same physical range. With multipliers of
// 1000 for the old unit and 1 for the new, f is 1000 and a width of 0.5 becomes 500.
void TSimulPlot::SetXUnit(tUnitIdent aUnit) {
  if (IsHistogram() && aUnit != UnitX) {
    const double mOld = TUnits::Multiplier(UnitX), mNew = TUnits::Multiplier(aUnit);
    // Keeps the division below from a zero multiplier; the bins then keep their numbers and just
    // the unit changes.
    if (mNew > 1e-12 && mOld > 1e-12) {
      const double f = mOld / mNew;
      BinDeb *= f;
      BinLarg *= f;
      SeuilAcc *= f;
    }
  }
  // Last, since the conversion above needs the old unit.
  UnitX = aUnit;
}

std::string TSimulPlot::AxisLabel(TVarIdent aVar) const {
  if (aVar == viGlobEff && PlotType == ptScatter && VarAccP == vaDay) return T("DailyGlobalIrradiation", toCapital);
  return VarLibelle(aVar);
}

std::string TSimulPlot::VarNameX() const {
  std::string s = AxisLabel(VarX);
  if (PlotType == ptHisto && (VarX == viEArray || VarX == viEOutInv || VarX == viE_Grid)) {
    // An hourly energy sorted into bins reads as a power, so the translated word is exchanged in
    // the label. The search ignores case; the position found in the lower-case copy is then used
    // in the original, which relies on both having the same byte lengths. A label without the word
    // stays as it is.
    const std::string energy = T("Energy");
    const std::string lower = LowerCaseStr(s);
    const size_t at = energy.empty() ? std::string::npos : lower.find(LowerCaseStr(energy));
    if (at != std::string::npos) s.replace(at, energy.size(), T("Power"));
  }
  return s;
}

std::string TSimulPlot::VarNameY() const {
  // Without a Y variable the bars count entries, unless the unit says that something else is
  // summed.
  if (VarY == viNone && (UnitY == uiNone || UnitY == uiHour || UnitY == uiDay)) return T("NbOfOccurences");
  return AxisLabel(VarY);
}

// ---- Bins ----

void TSimulPlot::SetBinStart(double aStart) {
  // Taken before BinDeb changes, because the end depends on it. The end and the number of bins
  // stay and the width gives way: 100 bins from 0 to 100, started at 50 instead, get a width of
  // 0.5.
  const double end = GetBinEnd();
  BinLarg = (end - aStart) / std::max<int>(NValRes, 1);
  BinDeb = aStart;
}

// Start and number of bins stay and the width follows. The lower limit of 1 avoids a division by
// zero when there are no bins.
void TSimulPlot::SetBinEnd(double aEnd) { BinLarg = (aEnd - BinDeb) / std::max<int>(NValRes, 1); }

// Keeps the range and adjusts the width to a whole number of bins. For 0 to 100, a width of 30
// gives round(3.33) = 3 bins of 33.33, not of 30.
void TSimulPlot::SetBinWidth(double aWidth) {
  const double start = BinDeb, end = GetBinEnd();
  const double n = std::round((end - start) / std::max(aWidth, 1e-9));
  // Limited while still a double: converting a value outside the range of int is undefined. A
  // result that is not finite gives one bin.
  const int nb = static_cast<int>(std::clamp(std::isfinite(n) ? n : 1.0, 1.0, double{kSimulPlotMaxBins}));
  NValRes = static_cast<int16_t>(nb);
  BinLarg = (end - start) / nb;
}

void TSimulPlot::SetNBins(int aNBins) {
  // Both ends are taken before NValRes changes, because the end depends on it.
  const double start = BinDeb, end = GetBinEnd();
  const int nb = std::clamp(aNBins, 1, kSimulPlotMaxBins);
  NValRes = static_cast<int16_t>(nb);
  BinLarg = (end - start) / nb;
}

// Centers the histogram on aVMax, changing the histogram and not the plot's BinDeb and BinLarg.
// With 250 bins and 600 V the step is 2 and the range starts at 600 - 250 = 350, so it runs to
// 850.
void TSimulPlot::InitHistoBins(double aVMax) {
  if (!Histo) return;
  Histo->XPas = aVMax < 250 ? 1 : 2;
  Histo->XInf = std::round(aVMax - Histo->NCan * Histo->XPas / 2);
}

// ---- Predefined plots ----

void TSimulPlot::SetDefaultPlot(tPlotDefault aValue, const TSimulPlotContext& aCtx) {
  // The empty title also serves as the sign, tested at the end, that no predefined plot was
  // applied; PlotDefault, IsNew and the bins then stay as they were.
  Comment.clear();
  const int bit = KindBit(aCtx.SystemKind);
  // A new plot takes any row, an existing one just for a system kind in its Calcul. With Calcul =
  // 14 (grid, DC grid, stand-alone) a shift by 3 leaves 1 and the row applies; a shift by 4, for
  // pumping, leaves 0.
  const bool applies = IsNew || ((Calcul >> bit) & 1u) != 0;
  if (applies) {
    if (aValue == pdLossDiagr) {
      Comment = T("SystemLossDiagram");
    } else if (const TDefaultRow* r = RowOf(aValue)) {
      Comment = T(r->Title);
      Calcul |= r->Kinds;
      PlotType = r->Type;
      VarAccP = r->Acc;
      if (r->X != viNone) VarX = r->X;
      if (r->UX != uiNone) UnitX = r->UX;
      if (r->Y != viNone) VarY = r->Y;
      if (r->UY != uiNone) UnitY = r->UY;
      // The normalized plots need two more variables than a row can name. InitForSimul chooses
      // VarZ again at the start of a run, by the system kind.
      if (aValue == pdYR || aValue == pdNormProd || aValue == pdNormLoss || aValue == pdPR) {
        VarU = viEUnused;
        VarZ = viEUseful;
      }
      if (aValue == pdI_O || aValue == pdDistrESyst) ShowOnReport = true;
    }
  }
  if (!Comment.empty()) {
    IsNew = false;
    PlotDefault = aValue;
    // Comes after the row is applied, because the bins depend on VarX and PlotType.
    SetDefaultBins(aValue, aCtx);
  }
}

// Chooses bins by the X variable. InitForSimul calls it too, so a predefined plot over one of
// these variables gets its default bins again at each run, whatever was set in between. Plots that
// are not predefined, and systems without an array, keep their own.
void TSimulPlot::SetDefaultBins(tPlotDefault aValue, const TSimulPlotContext& aCtx) {
  if (aValue == pdNone || !aCtx.HasArray) return;
  switch (VarX) {
    case viGlobInc:
      BinDeb = 0;
      SeuilAcc = 5;
      BinLarg = 20;
      NValRes = 60;
      // The cumulative plot has finer bins over the same range: 240 x 5 = 60 x 20 = 1200.
      if (PlotType == ptHistoClass) {
        BinLarg = 5;
        NValRes = 240;
      }
      break;
    case viEArray:
    case viE_Grid:
    case viEUseful: {
      BinDeb = 0;
      SeuilAcc = 0;
      NValRes = 200;
      const double p = aCtx.PNomPVkW;
      double b;
      // Small arrays are shown in W, larger ones in kW. UnitX is set directly, not by SetXUnit,
      // since the bins are replaced here and need no conversion.
      if (p > 5) {
        UnitX = uikW;
        b = p;
      } else {
        UnitX = uiW;
        b = 1000 * p;
      }
      // The factor 1.2 leaves room above the nominal power: 100 kW over 200 bins asks for a step
      // of 0.6 kW, which NiceStep turns into a round one.
      BinLarg = NiceStep(b / NValRes * 1.2, 2, 2.5, 5, 10);
      if (PlotType == ptHistoClass) {
        // Half the width and twice the number of bins keep the same range.
        BinLarg /= 2;
        NValRes = 400;
      }
      break;
    }
    case viUArray: {
      SeuilAcc = 1;
      UnitY = uiHour;
      const double u = aCtx.UNomArray;
      // The bins start near a third of the nominal voltage, at a round value: 600 V gives 200, a
      // multiple of 50, and 90 V gives 30, a multiple of 10.
      BinDeb = RoundToMultiple(u / 3, u < 100 ? 10 : 50);
      NValRes = 250;
      BinLarg = NiceStep(u / 250, 2, 2.5, 5, 10);
      // An array without a nominal voltage yet would give bins of no width, which no value can fall in.
      if (!(BinLarg > 0)) BinLarg = 1;
      break;
    }
    default: break;
  }
}

// ---- Run ----

void TSimulPlot::InitForSimul(TVarSimulList& aList, const TSimulPlotContext& aCtx, const TDate& aBeg,
                              const TDate& aEnd) {
  if (CompareTDate(DateDebP, aBeg, 5) < 0) DateDebP = aBeg;
  if (CompareTDate(DateFinP, aEnd, 5) > 0) DateFinP = aEnd;
  // Nothing is left when the plot's period lies outside the run, and the whole run is then taken.
  // A plot for March in a run from June to July has its start moved to June, after its end in
  // March.
  if (CompareTDate(DateDebP, DateFinP, 5) >= 0) {
    DateDebP = aBeg;
    DateFinP = aEnd;
  }
  // Before any storage is made, since it can change the number and width of the bins used below.
  SetDefaultBins(PlotDefault, aCtx);
  if (IsValueStep(PlotType)) {
    auto count = [&]() -> int {
      switch (VarAccP) {
        case vaHour: return TDateHourDiff(DateFinP, DateDebP) + 1;
        // Both end dates count: 1 to 31 January differ by 30 days and need 31 places.
        case vaDay: return TDateDayDiff(DateFinP, DateDebP) + 1;
        case vaMonth: return 14;
        default: return NValRes;
      }
    };
    int n = count();
    // Long periods are shortened by whole days until the values fit.
    while (n > kSimulPlotMaxValues && CompareTDate(DateFinP, DateDebP, 5) > 0) {
      // The end date itself moves, so AccumValues skips the steps beyond it and the arrays are not
      // overrun.
      TDateAddDays(DateFinP, -1);
      n = count();
    }
    NValRes = static_cast<int16_t>(std::clamp(n, 0, kSimulPlotMaxValues));
    NValAcc = 0;
  }
  const size_t n = static_cast<size_t>(std::max<int>(NValRes, 0));
  switch (PlotType) {
    case ptTimeEvol: ValY.resize(n); break;
    case ptScatter:
      ValX.resize(n);
      ValY.resize(n);
      break;
    case ptHisto:
    case ptHistoClass:
      // A new object for each run, so that no counts of an earlier run remain. It takes the bins
      // as they stand now; later changes of BinDeb or BinLarg do not reach it.
      Histo = std::make_unique<THistogramme>(BinDeb, BinLarg, std::max<int>(NValRes, 1));
      break;
    case ptVarNorm:
      ValX.resize(n);
      ValY.resize(n);
      ValZ.resize(n);
      ValU.resize(n);
      // Must come before the binding below, which looks the variable up by this identifier.
      VarZ = aCtx.SystemKind == stGrid ? viE_Grid : viE_User;
      VarU = viEUnused;
      break;
    default: break;
  }
  // Bound once: collecting a step looks nothing up. A derived variable the list lacks is made here, before the run.
  auto bind = [&aList](TVarIdent v) -> TVarSimul* {
    if (v == viNone) return nullptr;
    (void)aList.ValueN(v, 1, vaHour, uiNone, 1.0);
    return aList.VarSimulByIdent(v);
  };
  // Pointers to variables the list holds: the list must keep them until the last step has been
  // collected. They stay null for viNone.
  fX = bind(VarX);
  fY = bind(VarY);
  fZ = bind(VarZ);
  fU = bind(VarU);
}

// An unbound variable counts as 0. Daily plots look the value up by the day number, the others by
// the hour number.
double TSimulPlot::ValueOf(TVarSimulList& aList, TVarSimul* aVar, tUnitIdent aUnit) const {
  if (aVar == nullptr) return 0;
  const int no = VarAccP == vaDay ? aList.NoValDSim : aList.NoValHSim;
  return aVar->ValueN(no, VarAccP, aUnit, 1.0);
}

// NValAcc is the index about to be written, so a count equal to the size is already full: with 31
// places, the 32nd value is refused. The real array lengths are tested as well as NValRes, because
// the number can change without the arrays being resized.
tErrorRec TSimulPlot::NoRoomFor(std::initializer_list<const std::vector<double>*> aNeeded) const {
  tErrorRec rec;
  const size_t n = static_cast<size_t>(std::max<int>(NValAcc, 0));
  bool full = n >= static_cast<size_t>(std::max<int>(NValRes, 0));
  for (const std::vector<double>* v : aNeeded) full = full || n >= v->size();
  if (full) rec.SetError(efSIM_InitSimulData, {}, "plot \"" + Comment + "\"", "more values than reserved");
  return rec;
}

tErrorRec TSimulPlot::AccumTimeEvolValues(TVarSimulList& aList) {
  tErrorRec rec = NoRoomFor({&ValY});
  if (rec.HasErrorOrWarning()) return rec;
  const size_t n = static_cast<size_t>(NValAcc);
  ValY[n] = ValueOf(aList, fY, UnitY);
  // Moved on just after the point is complete, so a refused step leaves the earlier values and
  // their count as they were.
  ++NValAcc;
  return rec;
}

tErrorRec TSimulPlot::AccumScatterValues(TVarSimulList& aList) {
  tErrorRec rec = NoRoomFor({&ValX, &ValY});
  if (rec.HasErrorOrWarning()) return rec;
  const size_t n = static_cast<size_t>(NValAcc);
  ValX[n] = ValueOf(aList, fX, UnitX);
  ValY[n] = ValueOf(aList, fY, UnitY);
  ++NValAcc;
  return rec;
}

tErrorRec TSimulPlot::AccumVarNormValues(TVarSimulList& aList) {
  tErrorRec rec = NoRoomFor({&ValX, &ValY, &ValZ, &ValU});
  if (rec.HasErrorOrWarning()) return rec;
  const size_t n = static_cast<size_t>(NValAcc);
  ValX[n] = ValueOf(aList, fX, UnitX);
  ValY[n] = ValueOf(aList, fY, UnitY);
  // Z and U have no unit of their own; they share Y's, which keeps the three series comparable.
  ValZ[n] = ValueOf(aList, fZ, UnitY);
  ValU[n] = ValueOf(aList, fU, UnitY);
  ++NValAcc;
  return rec;
}

void TSimulPlot::AccumHistoValues(TVarSimulList& aList) {
  if (!Histo) return;
  const double x = ValueOf(aList, fX, UnitX);
  // Without a Y variable each entry weighs 1, so the bin holds a count.
  const double w = fY != nullptr ? ValueOf(aList, fY, UnitY) : 1.0;
  // One bad value is logged and left out instead of ending the run; added to a bin, a NaN would
  // spoil its sum for good.
  if (!std::isfinite(x) || !std::isfinite(w)) {
    WriteLogMsg("Not a number", "TSimulPlot", "AccumHistoValues", ltErr);
    return;
  }
  // Strictly above the threshold: with SeuilAcc = 5 a value of exactly 5 is left out, and with 0
  // the hours without production are.
  if (x > SeuilAcc) Histo->Accumule(x, w, 0);
}

tErrorRec TSimulPlot::AccumValues(TVarSimulList& aList) {
  const TDate& d = aList.DateSim;
  // Both ends of the period are included, which matches the + 1 in the count of InitForSimul.
  if (CompareTDate(d, DateDebP, 5) < 0 || CompareTDate(d, DateFinP, 5) > 0) return {};
  // An hourly plot takes each step; a daily one waits for the step that closes the day, when the
  // day's value is complete.
  if (!(VarAccP == vaHour || (VarAccP == vaDay && aList.DayEnd))) return {};
  switch (PlotType) {
    case ptTimeEvol: return AccumTimeEvolValues(aList);
    case ptScatter: return AccumScatterValues(aList);
    case ptVarNorm: return AccumVarNormValues(aList);
    case ptHisto:
    case ptHistoClass: AccumHistoValues(aList); return {};
    default: return {};
  }
}

// ---- Predefined sets ----

std::vector<tPlotDefault> DefaultPlotsOf(tSystemType aKind) {
  static constexpr tPlotDefault kCommon[] = {pdYR,          pdNormProd,        pdNormLoss, pdPR,         pdDistrIrrad,
                                             pdClassIrradH, pdTArrayvsGlobEff, pdI_O,      pdDistrEArray};
  static constexpr tPlotDefault kGrid[] = {pdESystDay, pdDistrESyst, pdClassESystH, pdDistrVArray, pdDistrTArray};
  static constexpr tPlotDefault kDCGrid[] = {pdEArrayDay, pdDistrVArray};
  static constexpr tPlotDefault kBattery[] = {pdEArrayDay, pdDistrSOC};
  static constexpr tPlotDefault kPumping[] = {pdEArrayDay, pdI_OFlowH, pdP_FlowH, pdI_OFlowD};
  // Stays empty for a kind without a case, which then gets the common plots alone.
  std::span<const tPlotDefault> kind;
  switch (aKind) {
    case stGrid: kind = kGrid; break;
    case stDCGrid: kind = kDCGrid; break;
    case stBattery: kind = kBattery; break;
    case stPumping: kind = kPumping; break;
    default: break;
  }
  auto in = [](std::span<const tPlotDefault> aSet, tPlotDefault aValue) {
    return std::find(aSet.begin(), aSet.end(), aValue) != aSet.end();
  };
  // In the order of the values.
  std::vector<tPlotDefault> v;
  v.reserve(static_cast<size_t>(pdLast) + 1);
  // Walking through the values rather than the two sets gives their fixed order, and a plot listed
  // in both would still appear once.
  for (int i = 0; i <= static_cast<int>(pdLast); ++i) {
    const auto d = static_cast<tPlotDefault>(i);
    if (in(kCommon, d) || in(kind, d)) v.push_back(d);
  }
  return v;
}

// Plots that SetSimulPlotDefault sets back to their row even when the variant already has them.
// The other predefined plots keep what the user changed.
bool IsRedefinedPlot(tPlotDefault v) {
  return v == pdYR || v == pdNormProd || v == pdNormLoss || v == pdPR || v == pdI_O || v == pdDistrESyst ||
         v == pdClassESystH;
}

// Numbered from 1; any other number outside the count gives null. The set remains the owner of the
// plot.
TSimulPlot* TSimulPlotSet::SimulPlot(int n) const {
  return n >= 1 && n <= Count() ? Plots[static_cast<size_t>(n - 1)].get() : nullptr;
}

std::string PlotTypeStr(tPlotType aValue) { return EnumCodeStr(aValue); }
tPlotType StrToPlotType(std::string_view aText) { return EnumFromCode(aText, "pt", tPlotType::ptNone); }
std::string PlotDefaultStr(tPlotDefault aValue) { return EnumCodeStr(aValue); }
tPlotDefault StrToPlotDefault(std::string_view aText) { return EnumFromCode(aText, "pd", tPlotDefault::pdNone); }

// Completes the set with the predefined plots of the system kind. An existing plot is recognized
// by its PlotDefault, so a further call adds no second one, and plots that are not predefined are
// left alone.
void TSimulPlotSet::SetSimulPlotDefault(const TSimulPlotContext& aCtx, TObjPV* aParent) {
  for (tPlotDefault v : DefaultPlotsOf(aCtx.SystemKind)) {
    TSimulPlot* found = nullptr;
    for (auto& p : Plots)
      if (p->PlotDefault == v) {
        found = p.get();
        break;
      }
    if (found != nullptr) {
      if (IsRedefinedPlot(v)) found->SetDefaultPlot(v, aCtx);
      continue;
    }
    auto p = std::make_unique<TSimulPlot>(aParent);
    p->SetDefaultPlot(v, aCtx);
    if (aCtx.Meteo != nullptr) (void)aCtx.Meteo->SetLimDates(p->DateDebP, p->DateFinP);
    Plots.push_back(std::move(p));
  }
}

void TSimulPlotSet::SetDatesSimulPlot(const TDate& aBeg, const TDate& aEnd) {
  for (auto& p : Plots) {
    // A second other than 0 marks a date fixed by the user, which is kept. Each end is judged on
    // its own, so a plot can have a fixed start and an end that follows the simulation.
    if (p->DateDebP.Second == 0) p->DateDebP = aBeg;
    if (p->DateFinP.Second == 0) p->DateFinP = aEnd;
  }
}

void TSimulPlotSet::SimulPlotInit(TVarSimulList& aList, const TSimulPlotContext& aCtx, const TDate& aBeg,
                                  const TDate& aEnd, double aVChMax) {
  for (auto& p : Plots) {
    p->InitForSimul(aList, aCtx, aBeg, aEnd);
    // After InitForSimul, which makes a new histogram from the plot's bins and would undo this
    // range.
    if (p->VarX == viUArray && p->Histo && aVChMax > 0) p->InitHistoBins(aVChMax);
    // Stays so until SimulPlotClose: a run that stops on the way leaves no plot claiming complete
    // values.
    p->SetValuesPresent(false);
  }
}

// Offers the current step to each plot in turn. The first failure shows a warning and returns its
// record; the plots after it do not get this step.
tErrorRec TSimulPlotSet::SimulPlotAccum(TVarSimulList& aList) {
  for (auto& p : Plots) {
    tErrorRec r = p->AccumValues(aList);
    if (r.HasErrorOrWarning()) {
      ShowWarning("DateSim =" + DateStr(aList.DateSim, "dd/mm/yy hh:nn") + "\r\nVarAccP =" +
                      std::to_string(static_cast<int>(p->VarAccP)) + "\r\nVarX=" + VarIdentToStr(p->VarX) +
                      ",  VarY=" + VarIdentToStr(p->VarY) + "\r\nError " + r.EMessage,
                  "SimulPlotAccum;");
      return r;
    }
  }
  return {};
}

// To be called once after the last step. Until then HasValues is false, and neither CopyInst nor
// SetTagList when writing takes the values along.
void TSimulPlotSet::SimulPlotClose() {
  for (auto& p : Plots) p->SetValuesPresent(true);
}

// Registers the function that creates an empty plot for the class identifier pvSimulPlot.
bool RegisterSimulPlotClass() {
  return RegisterObjPVClass(pvSimulPlot, []() -> std::unique_ptr<TObjPV> { return std::make_unique<TSimulPlot>(); });
}

}  // namespace tarvik
