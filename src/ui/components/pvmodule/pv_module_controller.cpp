/*
 * Holds the rules of the PV module dialog apart from its widgets: an edit's name is turned into a
 * sender, and the sender or a change code decides which defaults are dropped and whether the
 * one-diode model is computed again. The functions change the module they are given and report
 * through an error record or the model's valid bit. The Graphs page's state is kept here too, as
 * curve type, curve parameter and main values that depend on each other. Its Refresh compares them
 * with the state of its last run, so it has to run after each change and before the settings are
 * read.
 */
#include "ui/components/pvmodule/pv_module_controller.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>
#include <utility>

#include "base/objects/commercial.h"
#include "util/core/log.h"
#include "util/text/number_format.h"

namespace tarvik::ui {

namespace {

// The senders whose change invalidates the fitted model as a whole. PVModuleAfterEdit also sets
// the resistance defaults again for them, which it does not do for the other senders.
bool PVCtrlIsDatasheetSender(tPVModuleSender aSender) {
  switch (aSender) {
    case tPVModuleSender::Technology:
    case tPVModuleSender::GRef:
    case tPVModuleSender::TRef:
    case tPVModuleSender::Isc:
    case tPVModuleSender::Voc:
    case tPVModuleSender::Imp:
    case tPVModuleSender::Vmp:
    case tPVModuleSender::CellsInSerie:
      return true;
    default:
      return false;
  }
}

// These two codes concern the series resistance limit. They are fatal by rank but let through by
// the recalculation functions, since a new calculation can bring the limit back into range.
bool PVCtrlIsRsLimitCode(TErrorCode aCode) { return aCode == efPAN_RsMax_LT_zero || aCode == efPAN_RsMax_Low; }

// Compares with a margin of 1 above the marker, so a value that is not bit for bit equal to
// kPVUndef still counts as undefined.
bool PVCtrlDefined(double aValue) { return aValue > kPVUndef + 1; }

}  // namespace

// The names must equal the widgets' object names exactly, case included: renaming an edit without
// changing this table makes its changes arrive as None, which starts no recalculation by sender.
// Two edits, on different names, stand for the same cell count.
tPVModuleSender PVModuleSenderOf(std::string_view aObjectName) {
  static const std::pair<std::string_view, tPVModuleSender> kNames[] = {
      {"TechnologyCBox", tPVModuleSender::Technology},
      {"GRefEdit", tPVModuleSender::GRef},
      {"TRefEdit", tPVModuleSender::TRef},
      {"ModIscEdit", tPVModuleSender::Isc},
      {"ModVocEdit", tPVModuleSender::Voc},
      {"ModImppEdit", tPVModuleSender::Imp},
      {"ModVMppEdit", tPVModuleSender::Vmp},
      {"ModMuIscEdit", tPVModuleSender::MuIsc},
      {"ModMuIscPCEdit", tPVModuleSender::MuIscPC},
      {"RShuntEdit", tPVModuleSender::RShunt},
      {"RSerieEdit", tPVModuleSender::RSerie},
      {"RShuntCheckB", tPVModuleSender::RShuntCheck},
      {"RSerieCheckB", tPVModuleSender::RSerieCheck},
      {"CellsInSerieEdit", tPVModuleSender::CellsInSerie},
      {"BasicNCellsEdit", tPVModuleSender::CellsInSerie},
      {"CellsParallelEdit", tPVModuleSender::CellsParallel},
      {"muPmppTempCoeffEdit", tPVModuleSender::MuPmppTempCoeff},
      {"CellWidthEdit", tPVModuleSender::CellWidth},
      {"CellHeightEdit", tPVModuleSender::CellHeight},
      {"CellAreaEdit", tPVModuleSender::CellArea},
      {"CellAreaCheckB", tPVModuleSender::CellAreaCheck},
      {"TileModuleCheckB", tPVModuleSender::TileModule},
      {"ConcentratingCheckB", tPVModuleSender::Concentrating},
      {"BiFacialModuleCheckB", tPVModuleSender::BiFacial},
      {"PartitionOtherCheckB", tPVModuleSender::PartitionOther},
  };
  for (const auto& [name, sender] : kNames)
    if (name == aObjectName) return sender;
  return tPVModuleSender::None;
}

int ByPassDiodeMax(const TPVModule& aModule) {
  // One diode per 14 cells in series, rounded, and never under 2: 72 cells give 5.14 and so 5,
  // while 20 cells give 1.43 and are raised to 2. Other technologies may have as many as one per
  // cell.
  if (aModule.IsCrystalline()) return std::max(static_cast<int>(std::nearbyint(aModule.NCelS / 14.0)), 2);
  return std::max(aModule.NCelS, 2);
}

double MuIscPCFromMuIsc(double aMuIsc, double aIsc) {
  // An undefined input or an Isc near zero returns aMuIsc as it came, which avoids the division
  // and lets the undefined marker through.
  if (!PVCtrlDefined(aMuIsc) || !PVCtrlDefined(aIsc) || std::abs(aIsc) < 1e-9) return aMuIsc;
  // A coefficient of 5 at an Isc of 10 gives 0.05, and MuIscFromPC turns that back into 5. The two
  // factors, 0.1 and 10, must stay each other's inverse.
  return aMuIsc * 0.1 / aIsc;
}

double MuIscFromPC(double aMuIscPC, double aIsc) {
  if (!PVCtrlDefined(aMuIscPC) || !PVCtrlDefined(aIsc)) return kPVUndef;
  return aMuIscPC * 10.0 * aIsc;
}

TShownValue I0RefShown(double aI0Ref) {
  // The input is in nA and the unit changes so that the number stays short: 25000 is shown as 25
  // with uiuA, and 2e7 as 20 with uimA. The limits belong to the larger unit, so exactly 10000 is
  // shown as 10 with uiuA.
  if (aI0Ref < 10000) return {aI0Ref, 2, "uinA"};
  if (aI0Ref < 1e7) return {aI0Ref / 1000.0, 1, "uiuA"};
  return {aI0Ref / 1e6, 1, "uimA"};
}

std::string DegradStateText(const TPVModule& aModule) {
  return "P " + ReStrCompact(aModule.PmpDegradFactor, 1) + "% Imp " + ReStrCompact(aModule.ImpDegradFactor, 0) + "%";
}

namespace {
// Rshunt just put on its default by the view's box (not a value typed in its edit).
bool PVRShuntOnDefault(const TPVModule& aModule) {
  // The flag alone is not enough, as it is still set just after a value was typed. The value has
  // to agree with the default as well, within 1e-6.
  return aModule.UsesRshuntDefault() && std::fabs(aModule.Rshunt - aModule.RshuntDef) < 1e-6;
}
}  // namespace

TPVModelUpdate CalculPVModel_FromDefaults(TPVModule& bModule, bool aReady, tPVModuleSender aSender, int aChangeCode,
                                          std::string_view aSenderName) {
  TPVModelUpdate r;
  // This check is made even when the form is not ready. In that case its result is returned and
  // the module's settings are left as they are.
  r.Rec = bModule.VerifPVModule({}, ecNone);
  if (!aReady) return r;
  // The view's shunt change is its edit or its default box: the box leaves Rshunt on its default, which stays so.
  if (aSender == tPVModuleSender::RShunt || (aChangeCode == kPVChangeRShunt && !PVRShuntOnDefault(bModule)))
    bModule.SetRShuntDefault(false);
  // A series resistance set by the user replaces both automatic sources, the default and the
  // low-light fit. Leaving either bit set would let a recalculation work from the automatic value
  // again.
  if (aSender == tPVModuleSender::RSerie || aChangeCode == kPVChangeRSerie) {
    bModule.SetRSerieDefault(false);
    bModule.SetCalculBit(kPVMAskRsFromLowLight, false);
  }
  // The typed power coefficient becomes the required one before the model is computed, so that the
  // calculation can work towards it.
  if (aSender == tPVModuleSender::MuPmppTempCoeff) bModule.muPMaxReq = bModule.muPMaxD2mt;
  if (!r.Rec.HasFatalError() || PVCtrlIsRsLimitCode(r.Rec.ErrCode)) {
    // Change codes are tested as a range, so the codes from kPVChangeRShunt to kPVChangeRecomb
    // have to stay contiguous. Other senders, such as the cell sizes, get new limits without a new
    // model.
    const bool recompute = PVCtrlIsDatasheetSender(aSender) || aSender == tPVModuleSender::RShunt ||
                           aSender == tPVModuleSender::RSerie || aSender == tPVModuleSender::RShuntCheck ||
                           aSender == tPVModuleSender::RSerieCheck || aSender == tPVModuleSender::CellsParallel ||
                           (aChangeCode >= kPVChangeRShunt && aChangeCode <= kPVChangeRecomb);
    if (recompute) {
      WriteLogMsg("Sender = " + std::string(aSenderName) + "\nBefore SetFullModele for Parent STC\n" +
                      bModule.DisplayStr(63),
                  "TPVModuleForm", "CalculPVModel_FromDefaults", ltTst);
      (void)bModule.SetFullModele();
    }
    // Tells the caller that the four limits below were filled in. They are taken after the
    // recalculation because they depend on the model it leaves.
    r.LimitsSet = true;
    r.RShuntMin = bModule.RShuntMin(true);
    r.RShuntMax = 100000;
    r.RSerieMin = 0.01;
    // Twice the model's maximum, but at least 1 ohm: an RSMax of 0.7 gives 1.4, while 0.3 gives 1
    // and not 0.6.
    r.RSerieMax = std::max(2 * bModule.RSMax, 1.0);
    // Checks again, since the new model may have cured the first result or brought up another.
    r.Rec = bModule.VerifPVModule({}, ecNone);
  }
  // The bit is cleared for a fatal error other than the resistance limits and is not set here.
  // Under a limit code the model thus keeps the state it had.
  if (r.Rec.HasFatalError() && !PVCtrlIsRsLimitCode(r.Rec.ErrCode)) bModule.SetCalculBit(kPVMValidModel, false);
  return r;
}

// The same sequence of check, calculation and check for the work module, except that the caller
// decides on the recalculation. Without a work module the result is an empty record.
tErrorRec CalculPVModelWrk_FromDefaults(TPVModule* bWrk, bool aReady, bool aRecompute) {
  if (bWrk == nullptr) return {};
  tErrorRec rec = bWrk->VerifPVModule({}, ecNone);
  if (!aReady) return rec;
  if (!rec.HasFatalError() || PVCtrlIsRsLimitCode(rec.ErrCode)) {
    if (aRecompute) (void)bWrk->SetFullModele();
    rec = bWrk->VerifPVModule({}, ecNone);
  }
  if (rec.HasFatalError() && !PVCtrlIsRsLimitCode(rec.ErrCode)) bWrk->SetCalculBit(kPVMValidModel, false);
  return rec;
}

void PVModuleAfterEdit(TPVModule& bModule, bool aReady, bool aIsNew, tPVModuleSender aSender, int aChangeCode) {
  // The defaults are released before anything is computed, as the steps below read these flags.
  if (aChangeCode == kPVChangeRShunt && !PVRShuntOnDefault(bModule)) bModule.SetRShuntDefault(false);
  if (aChangeCode == kPVChangeRSerie) {
    bModule.SetRSerieDefault(false);
    bModule.SetCalculBit(kPVMAskRsFromLowLight, false);
  }
  // On an existing module, a new Vmp or Voc also takes the series resistance off its default. A
  // new module keeps it, because its datasheet values are still being filled in.
  if ((aSender == tPVModuleSender::Vmp || aSender == tPVModuleSender::Voc) && !aIsNew) bModule.SetRSerieDefault(false);
  if (aSender == tPVModuleSender::MuPmppTempCoeff) bModule.muPMaxReq = bModule.muPMaxD2mt;
  const bool datasheet = PVCtrlIsDatasheetSender(aSender);
  if (datasheet && aReady) {
    // Voc as entered is saved first, because a corrected value may overwrite it a few lines down,
    // before the model is computed.
    bModule.VocIN = bModule.Voc;
    (void)bModule.SetRSerieRShunt_Default(7, 0);
  }
  if (bModule.UsesRSerieDefault() && PVCtrlDefined(bModule.VocCorr)) bModule.Voc = bModule.VocCorr;
  if (aReady && (datasheet || aSender == tPVModuleSender::RShuntCheck || aSender == tPVModuleSender::RSerieCheck ||
                 aSender == tPVModuleSender::CellsParallel))
    (void)bModule.SetFullModele();
  // Here every fatal code clears the bit, the resistance limits included, unlike in
  // CalculPVModel_FromDefaults.
  if (bModule.VerifPVModule({}, ecNone).HasFatalError()) bModule.SetCalculBit(kPVMValidModel, false);
}

void FollowExplicitParamsName(TPVModule& bModule) {
  std::string name = bModule.NomF;
  // The search ignores case, so "Mono_EXPLP.PAN" matches. The unsigned char matters: tolower is
  // undefined for negative values, which accented letters can give as plain char.
  std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (name.find("_explp") == std::string::npos) {
    bModule.SetCalculBit(kPVMExternalParams, false);
    return;
  }
  // Done once, when the name first carries the mark: the recombination defaults go off, D2MuTau
  // becomes 0 and the model is computed. The bit set at the end keeps later calls from wiping a
  // D2MuTau changed since.
  if (!bModule.CalculBit(kPVMExternalParams)) {
    bModule.SetCalculBit(kPVMD2MuTauDefault, false);
    bModule.SetCalculBit(kPVMThinFilmD2MuTau, false);
    bModule.D2MuTau = 0;
    (void)bModule.SetFullModele();
  }
  bModule.SetCalculBit(kPVMValidModel, true);
  bModule.SetCalculBit(kPVMExternalParams, true);
}

void SizePageCellSizes(TPVModule& bModule, tPVModuleSender aSender, bool aAutoChecked, int& bCellModified,
                       std::string_view aSenderName) {
  const TCommercial* c = bModule.Commercial.get();
  // Without outer dimensions above 0.1 and positive cell counts, no cell size can be derived, so
  // both the module and the flags stay untouched.
  if (c == nullptr || c->Hauteur <= 0.1 || c->Largeur <= 0.1 || bModule.NCelS <= 0 || bModule.NCelP <= 0) return;
  const bool both = bModule.CellWidthSpec > 0 && bModule.CellHeightSpec > 0;
  if (aSender == tPVModuleSender::CellWidth || aSender == tPVModuleSender::CellHeight) {
    // The sizes are in metres and the area in cm², hence the factor 10000: 0.156 x 0.156 gives
    // 243.36. With one size still unset the old area stays.
    if (both) bModule.CellAreaSpec = bModule.CellWidthSpec * bModule.CellHeightSpec * 10000;
    bCellModified |= aSender == tPVModuleSender::CellWidth ? kCellWidthTyped : kCellHeightTyped;
    bModule.SetCalculBit(kPVMCellSizesSpec, true);
  }
  // A typed area says nothing about width and height, so the sizes no longer count as specified.
  if (aSender == tPVModuleSender::CellArea) {
    bCellModified |= kCellAreaTyped;
    bModule.SetCalculBit(kPVMCellSizesSpec, false);
  }
  // Besides the automatic box, any size under 1 mm leads here whoever the sender is, so a page
  // with one size missing gets both computed.
  if ((aSender == tPVModuleSender::CellAreaCheck && aAutoChecked) || bModule.CellWidthSpec < 0.001 ||
      bModule.CellHeightSpec < 0.001) {
    WriteLogMsg("ActualSender = " + std::string(aSenderName) + "\nCellWidthSpec = " + ReStr(bModule.CellWidthSpec, 0, 3) +
                    ", CellHeightSpec = " + ReStr(bModule.CellHeightSpec, 0, 3),
                "TPVModuleForm", "StoreVarSize A", ltDev);
    // The old sizes are cleared before CellSize is called, so that it cannot take them up again
    // from these fields.
    bModule.CellWidthSpec = kPVUndef;
    bModule.CellHeightSpec = kPVUndef;
    const std::array<double, 2> size = bModule.CellSize();
    bModule.CellWidthSpec = size[0];
    bModule.CellHeightSpec = size[1];
    // Negative results are raised to 0 first, as the product of two negative sizes would pass for
    // a real area.
    bModule.CellAreaSpec = std::max(size[0], 0.0) * std::max(size[1], 0.0) * 10000;
    bCellModified |= kCellSizesAuto;
    WriteLogMsg("ActualSender = " + std::string(aSenderName) + ", SubModLayout = " +
                    std::string(EnumTypeInfo<tSubModLayout>().Name(bModule.SubModLayout).substr(2)) +
                    "\nCellWidthSpec = " + ReStr(bModule.CellWidthSpec, 0, 3) + " ,CellHeightSpec = " +
                    ReStr(bModule.CellHeightSpec, 0, 3),
                "TPVModuleForm", "StoreVarSize B", ltDev);
  }
}

std::string SizePageCellSizeTest(TPVModule& aModule) {
  const std::array<double, 2> size = aModule.CellSize();
  const double x = size[0], y = size[1];
  const double area = aModule.ModuleAreaEff();
  // A layout without a case below keeps this value, and the width balance then comes out near
  // 10000, plainly not a real one.
  double across = -9999;
  switch (aModule.SubModLayout) {
    case slInLength:
    case slTwinHalfCells:
    case slTwinThrdCells6: across = 6 * x; break;
    case slTwinHalfCells4: across = 4 * x; break;
    case slTwinThrdCells5: across = 5 * x; break;
    case slStripsL:
    case slStripsW: across = x; break;
    default: break;
  }
  // What the cells leave free of the module's width: 6 cells of 0.16 in a width of 1.00 give 0.04.
  // A negative balance means the cells need more than there is.
  const double balance = aModule.LargEff() - across;
  return "CellSize.X  = " + ReStr(x, 0, 3) + ",   Cells area ratio = " +
         ReStr(area > 0 ? x * y * aModule.NCelS * aModule.NCelP / area : 0, 0, 3) + "\nCellSize.Y = " + ReStr(y, 0, 3) +
         ",   Cells width bal. = " + ReStr(balance, 0, 3);
}

void SizePageSpecialKinds(TPVModule& bModule, bool& bTileMode, tPVModuleSender aSender) {
  // The three kinds exclude each other and the one just switched on wins. Switching a kind off
  // leaves the other two alone.
  if (aSender == tPVModuleSender::TileModule && bTileMode) {
    bModule.SetCalculBit(kPVMConcentrating, false);
    bModule.SetCalculBit(kPVMBiFacial, false);
  }
  if (aSender == tPVModuleSender::Concentrating && bModule.IsConcentrating()) {
    bTileMode = false;
    bModule.SetCalculBit(kPVMBiFacial, false);
  }
  if (aSender == tPVModuleSender::BiFacial && bModule.isBiFacial()) {
    bTileMode = false;
    bModule.SetCalculBit(kPVMConcentrating, false);
  }
  // A module stored without the tile option has no apparent area.
  if (!bTileMode) {
    bModule.LargApp = 0;
    bModule.LongApp = 0;
  }
}

bool IsRadioPartition(tSubModLayout aLayout) {
  switch (aLayout) {
    case slInLength:
    case slInWidth:
    case slTwinHalfCells:
    case slTwinThrdCells5:
    case slTwinThrdCells6:
    case slShingledCells:
      return true;
    default:
      return false;
  }
}

// ---- Graphs page ----

void TPVModuleGraphs::OnClickCurveType(int aIndex) {
  PlotType = aIndex + 1;
  // Irradiance cannot be the curve parameter when it is already the axis, and the same goes for
  // temperature in type 4. The chosen type stays and the parameter gives way.
  if (PlotType == 3 && ParamType == 1) ParamType = 2;
  if (PlotType == 4 && ParamType == 2) ParamType = 1;
}

void TPVModuleGraphs::OnClickCurveParam(int aIndex) {
  ParamType = aIndex + 1;
  // The mirror case: the parameter just clicked stays and the curve type gives way. After the
  // first line moves to type 4, the second cannot undo it, since the parameter is 1.
  if (PlotType == 3 && ParamType == 1) PlotType = 4;
  if (PlotType == 4 && ParamType == 2) PlotType = 3;
}

void TPVModuleGraphs::KeepTypedValues() {
  // While the temperature follows the irradiance the main values are the base temperature and the loss factor,
  // which the mode keeps itself: the temperature the user had is given back when the mode is left.
  if (!Temp_Irrad) {
    if (TypeParam1 == 1) GIncid = Param1;
    if (TypeParam1 == 2) Temper = Param1;
    if (TypeParam2 == 1) GIncid = Param2;
    if (TypeParam2 == 2) Temper = Param2;
  }
  // Each parameter has its own set of five values, so going from irradiance to temperature and
  // back brings the typed irradiances back.
  switch (TypeParam3) {
    case 1: GIncidP = ParamP; break;
    case 2: TemperP = ParamP; break;
    case 3: RSerieP = ParamP; break;
    case 4: RParallP = ParamP; break;
    default: break;
  }
}

bool TPVModuleGraphs::TempIrradOffered() const {
  // The irradiance has to vary within the plot for the temperature to follow it: as the curve
  // parameter in types 1 and 2, or as the axis in type 3.
  return ((PlotType == 1 || PlotType == 2) && ParamType == 1) || (PlotType == 3 && ParamType == 2);
}

void TPVModuleGraphs::Refresh() {
  // The two main edits change meaning with this mode, so their values are swapped once, at the
  // change. With 45 in the first edit and a base of 25, ticking the box puts 45 aside and shows
  // 25; if the base is edited to 30, unticking keeps 30 and shows 45 again.
  if (Temp_Irrad && !Temp_IrradLast) {
    if (ParamType == 2)
      GIncid = Param1;
    else
      Temper = Param1;
    Param1 = TempBase;
    Param2 = UFactor;
  } else if (Temp_IrradLast && !Temp_Irrad) {
    TempBase = Param1;
    Param1 = ParamType == 2 ? GIncid : Temper;
    UFactor = Param2;
  }
  // A new type or parameter reloads the edits, after the swap above has had its chance to save
  // their old contents. Main values without a type number stay 0 and the page hides them.
  if (PlotType != PlotTypeLast || ParamType != ParamTypeLast) {
    TypeParam1 = 0;
    Param1 = 0;
    TypeParam2 = 0;
    Param2 = 0;
    switch (ParamType) {
      case 1:
        if (PlotType == 1 || PlotType == 2) {
          TypeParam1 = 2;
          Param1 = Temper;
          TypeParam2 = 5;
          Param2 = UFactor;
        }
        TypeParam3 = 1;
        ParamP = GIncidP;
        break;
      case 2:
        if (PlotType == 1 || PlotType == 2) {
          TypeParam1 = 1;
          Param1 = GIncidP[0];
        }
        TypeParam3 = 2;
        ParamP = TemperP;
        break;
      default:
        // Resistance curves need both an irradiance and a temperature. They start from the first
        // irradiance and the third temperature of the other two sets.
        TypeParam1 = 1;
        Param1 = GIncidP[0];
        TypeParam2 = 2;
        Param2 = TemperP[2];
        TypeParam3 = ParamType == 3 ? 3 : 4;
        ParamP = ParamType == 3 ? RSerieP : RParallP;
        break;
    }
    // Each change of type or parameter ends the mode, even if the new combination offers it too,
    // because the edits have just been loaded with ordinary values.
    Temp_Irrad = false;
  }
  // Recorded last, so that a second call without a change in between leaves the typed values
  // alone.
  PlotTypeLast = PlotType;
  ParamTypeLast = ParamType;
  Temp_IrradLast = Temp_Irrad;
}

TPVModuleIVPlotSettings TPVModuleGraphs::Settings() const {
  TPVModuleIVPlotSettings s;
  s.PlotType = PlotType;
  s.ParamType = ParamType;
  s.ParamP = ParamP;
  s.TempIrrad = Temp_Irrad;
  // The plot's main values: irradiance families at a temperature, the others at an irradiance (and a temperature).
  s.Param1 = Param1;
  s.Param2 = Param2;
  return s;
}

TPVModuleGraphs::TArrows TPVModuleGraphs::MainParArrows(int aWhich) const {
  // Tested before the type number, because efficiency against irradiance has TypeParam2 at 0 and
  // would otherwise get the wide default range for its loss factor.
  if (aWhich == 2 && Temp_Irrad && TempIrradOffered()) return {15, 40, 1};
  switch (aWhich == 1 ? TypeParam1 : TypeParam2) {
    case 1: return {50, 1200, 50};
    case 2: return {-20, 80, 5};
    case 5: return {15, 40, 1};
    default: return {-1e6, 1e6, 1};
  }
}

double TPVModuleGraphs::MainParStepped(int aWhich, double aShown, int aSign) const {
  const TArrows a = MainParArrows(aWhich);
  // The shown value is rounded and brought into the range before the step: -18 with a step of 5
  // down gives -23 and ends at -20. A value that is not finite starts from the minimum.
  const double at = std::isfinite(aShown) ? std::clamp(std::round(aShown), a.Min, a.Max) : a.Min;
  return std::clamp(at + aSign * a.Step, a.Min, a.Max);
}

std::string PVModuleModelTestText(TPVModule& bModule) {
  TPVModule& m = bModule;
  // The tables below overwrite D2MuTau in the live module, so its model is saved here and brought
  // back by PopModel. An early return in between would leave the saved model behind.
  m.PushModel();
  std::string t = "Default bits 6-10:";
  for (int b = 6; b <= 10; ++b) t += " " + std::to_string(b) + "=" + (m.CalculBit(static_cast<uint8_t>(b)) ? "1" : "0");
  t += "\r\nRShuntMin = " + ReStr(m.RShuntMin(false), 0, 1) + "  Rshunt = " + ReStr(m.Rshunt, 0, 1) +
       "  RSMax = " + ReStr(m.RSMax, 0, 3) + "  Rserie = " + ReStr(m.Rserie, 0, 3) +
       "\r\nmuPMaxReq = " + ReStr(m.muPMaxReq, 0, 3) + "  D2MuTau = " + ReStr(m.D2MuTau, 0, 3) +
       "  D2MuTauMax = " + ReStr(m.D2MuTauMax, 0, 3) + "\r\n\r\nD2MuTau  RSMax_XLog  RSMax_Vco\r\n";
  const double d2Max = m.D2MuTauMax, d2 = m.D2MuTau;
  for (int k = 0; k < 10; ++k) {
    // Ten equal steps that include both ends, from 0 to D2MuTauMax.
    m.D2MuTau = k * d2Max / 9;
    t += ReStr(m.D2MuTau, 7, 3) + "  " + ReStr(m.CalculRSMax_XLog(), 9, 3) + "  " + ReStr(m.CalculRSMax_Vco(), 9, 3) +
         "\r\n";
  }
  // The temperature table has to use the module's own value and not the maximum left by the loop.
  m.D2MuTau = d2;
  t += "\r\nTemp  Voc  muVoc [mV/°C]  I0 [nA]\r\n";
  for (int k = 0; k < 13; ++k) {
    // The first row is 25 °C, then come 10, 8 and so on down to -12 °C.
    const double temp = k == 0 ? 25.0 : 10.0 - 2.0 * (k - 1);
    t += ReStr(temp, 4, 0) + "  " + ReStr(m.CaractV(1000, temp, 0, 1, 1e-5), 7, 2) + "  " +
         ReStr(m.GetmuVoc_mV(1000, temp), 7, 1) + "  " + ReStr(m.SaturationCurrentAt_nA(1000, temp), 9, 4) + "\r\n";
  }
  m.PopModel();
  return t;
}

}  // namespace tarvik::ui
