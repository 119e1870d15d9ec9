// Diagnostic and summary texts of the PV array and its sub-arrays.
#include "project/array_report/array_texts.h"

#include <cmath>

#include "base/objects/commercial.h"
#include "components/converters/converter.h"
#include "components/converters/grid_inverter.h"
#include "components/pv_module/pv_module.h"
#include "project/array/wire_sections.h"
#include "project/array_checks/grid_checks.h"
#include "project/array_checks/stand_alone_checks.h"
#include "project/array_operation/array_iv.h"
#include "project/array_operation/sub_array_fill.h"
#include "project/array_settings/array_ac_values.h"
#include "project/orientation/coll_plane.h"
#include "simvars/var_simul_list.h"
#include "util/core/error_rec.h"
#include "util/core/object_utils.h"
#include "util/core/texts.h"
#include "util/text/dates.h"
#include "util/text/number_format.h"
#include "util/text/string_utils.h"
#include "util/text/units.h"

namespace tarvik {

namespace {

// Builds two kinds of text from the state of the array and its sub-arrays: plain diagnostic
// strings, chosen section by section with option bits, and coloured rich-text runs for a dialog.
// The array functions walk their sub-arrays from 1 to NSubArrays and hand each one to the matching
// sub-array function, so both levels share one layout. Producing text is not purely reading: the
// maximum power section stores fresh results in the sub-array, and the summary rewrites
// NoOrientation before it runs the checks. Callers therefore need a modifiable array even when
// they only want to print it.
constexpr const char* kCRLF = "\r\n";
// Colours are $BBGGRR, as in the text runs: 16711680 is 0xFF0000, pure blue, while 33023 is
// 0x0080FF, red 255 with green 128, which shows as orange.
constexpr uint32_t kTitleColor = 16711680;
constexpr uint32_t kWarnColor = 33023;
constexpr uint32_t kInfoColor = 13434880;

// Bit 0 is the lowest: with aOptions = 40 (binary 101000), bits 3 and 5 are set. n must stay below
// 32, since a larger shift of a 32-bit value is undefined.
bool Bit(uint32_t aOptions, int n) { return ((aOptions >> n) & 1u) != 0; }
std::string R(double x, int dec) { return ReStr(x, 0, static_cast<uint8_t>(dec)); }
std::string Hex8(uint32_t v) { return HexStrLW(v, 8); }
// Gives an empty name when the component has no commercial data, so the texts can be joined
// without a null test at each place.
std::string ModelOf(const std::unique_ptr<TCommercial>& c) { return c ? c->Model : std::string(); }

// One sharing sub-array is enough to answer true; an array without sub-arrays answers false.
bool ArrayUsesPNomSharing(const TMainArray& a) {
  for (int32_t i = 1; i <= a.NSubArrays(); ++i)
    if (a.SubArray(i)->UsesPNomSharing()) return true;
  return false;
}

}  // namespace

// Appends the sections in the fixed order of the code, whatever combination of bits is asked for;
// a bit without a section adds nothing. The parent array may be null, so each section that needs
// it tests it first. The sub-array is not const because bit 5 updates its stored maximum power
// values.
std::string SubArrayDisplayStr(TSubArray& s, uint32_t o) {
  std::string t;
  const TMainArray* a = s.MainArray();
  if (Bit(o, 0))
    t += "Calcul=" + Hex8(s.Calcul) + ",  Modif=" + HexStrLW(s.GetModifVal()) + ",    ClassName = " +
         std::string(s.ClassName()) + kCRLF;
  if (Bit(o, 1))
    t += "NomFPanneauPV = " + s.NomFPann + (s.PVModule ? ", Model = " + ModelOf(s.PVModule->Commercial) : ", Not assigned") +
         kCRLF;
  if (Bit(o, 2))
    t += "NomFInverter = " + s.NomFInverter + "  " +
         (s.Inverter ? ", Model = " + ModelOf(s.Inverter->Commercial) : ", Not assigned") + kCRLF;
  if (Bit(o, 3)) {
    t += "Sous-champ #" + IntStr(s.NoSubArray()) + ", " + PointerToStr(&s) + ", Comment = " + s.Comment + kCRLF;
    t += "NoOrientation = " + IntStr(s.NoOrientation) + ", NModSerie = " + IntStr(s.NModSerie) +
         ", NStringCh = " + IntStr(s.NStringCh) + kCRLF;
    t += "NInverter = " + IntStr(s.NInverter) + kCRLF;
    t += ", NInvMPPT = " + IntStr(s.NInvMPPT) + ", UsesNultiMPPT = " + BoolStr(s.UsesMultiMPPT()) + kCRLF;
  }
  if (Bit(o, 4)) t += "System: PNomPV = " + R(s.PNomPV(0, 0), 3) + ", PNomInvAC = " + R(s.PNomInvAC(), 3) + kCRLF;
  if (Bit(o, 5)) {
    // The computation needs a valid module. Without one the block is skipped and the lines below
    // print whatever values the sub-array already held.
    if (s.IsValidModule()) {
      TSubArrayModel model;
      FillSubArrayModel(s, model);
      TSubArrayHour hour;
      // The model is solved with the full number of strings, not with the sub-array's own
      // NStringChEff, which is only printed below for comparison.
      hour.NStringChEff = s.NStringCh;
      TArrayIV(model, hour).PMaxChamp(1000, 25, 1.0, 0.0001, false);
      // The solver's power is divided by 1000 to match the kW printed below; voltage and current
      // are taken over unchanged.
      s.PChMax = hour.PChMax / 1000;
      s.VChMax = hour.VChMax;
      s.IChMax = hour.IChMax;
    }
    t += "NStringCh=" + IntStr(s.NStringCh) + ", NStringChEff=" + IntStr(s.NStringChEff) +
         ", NModSerie=" + IntStr(s.NModSerie) + kCRLF;
    t += "PChMax=" + R(s.PChMax, 2) + " kW, " + "VChMax=" + R(s.VChMax, 1) + " V, " + "IChMax=" + R(s.IChMax, 1) + " A, ";
    // The equivalent resistance at maximum power, for example 600 V / 10 A = 60.0 ohm. The test
    // keeps a zero current from dividing; the line then simply ends after the current.
    if (s.IChMax > 1e-9) t += "ResChamp=" + R(s.VChMax / s.IChMax, 1) + " ohm";
    t += kCRLF;
  }
  if (Bit(o, 6)) {
    t += "UsesPNomSharing = " + BoolStr(s.UsesPNomSharing()) + kCRLF;
    t += "PNomAC_InMPPT = " + R(s.PNomAC_InMPPT, 3) + kCRLF;
    t += "UsesOrientPNomSharing = " + BoolStr(s.UsesOrientPNomSharing()) + kCRLF;
  }
  if (Bit(o, 9)) {
    const TObjPV* v = s.VCalculParent();
    const double rLoad = s.IsValidModule() ? s.ResLoadMPP(1000, 25) : 0;
    // Wiring resistance as a percentage of the array's load resistance at 1000 and 25. The factor
    // 10 joins mOhm to ohm (1/1000) and fraction to percent (100): 20 mOhm against 0.5 ohm gives
    // 20 / (0.5 * 10) = 4 %. Without a valid module or a usable load resistance it stays 0.
    const double pc = rLoad > 1e-9 ? s.RSCablageCh / (rLoad * 10) : 0;
    t += (v != nullptr ? v->NomF : std::string()) + ", ClassName = " + std::string(s.ClassName()) +
         ", RsCablageCh = " + R(s.RSCablageCh, 3) + ", RsCablageEff = " + R(s.RSCablageEff, 3) + " mOhm" +
         ", RsCablagePC = " + R(pc, 2) + " %" + kCRLF;
  }
  if (Bit(o, 11)) {
    t += std::string("AMPTStr input numbers of modules") + kCRLF;
    t += "NModSerie        = " + IntStr(s.NModSerie) + "  Total number of PV modules in series" + kCRLF;
    t += "NOptSerie        = " + IntStr(s.NOptSerie) + "  Number of Optimizer in series" + kCRLF;
    // The two converter counts are packed in one number: 3 modules on A and 2 on B read 3 * 50 + 2
    // = 152.
    t += "OptIN_NModSerie  = " + IntStr(s.OptIN_NModSerie) + "  AMPTStr: OptIN_NModSerieA * 50  + OptIN_NModSerieB" + kCRLF;
    t += "OptIN_NModSerie2 = " + IntStr(s.OptIN_NModSerie2) + "  AMPTStr: Idem, 2nd optimizer" + kCRLF;
    t += "OptIN_NModSerie3 = " + IntStr(s.OptIN_NModSerie3) + "  AMPTStr: Idem, 3rd optimizer" + kCRLF;
    t += "NoOptAMPTStr     = " + IntStr(s.NoOptAMPTStr) + "  No of the operating optimizer" + kCRLF;
    t += "OptIN_NModSerieA = " + IntStr(s.OptIN_NModSerieA) + "  AMPTStr: Operating optimizer, converter A (for dialog)" +
         kCRLF;
    t += "OptIN_NModSerieB = " + IntStr(s.OptIN_NModSerieB) + "  AMPTStr: Operating optimizer, converter B (for dialog)" +
         kCRLF;
  }
  if (Bit(o, 12)) {
    const bool soc = s.SpecSOCThresholds();
    // SOC thresholds are printed without a unit, voltage thresholds per battery element; the same
    // suffix then serves all three lines.
    const std::string u = soc ? std::string() : std::string(" V/element");
    t += std::string(soc ? "Thresholds specified as SOC" : "Thresholds specified as Voltage") + kCRLF;
    t += "Charging:     VChDecl_syst / VChEncl_syst     = " + R(s.VChDecl_syst, 3) + " / " + R(s.VChEncl_syst, 3) + u +
         kCRLF;
    t += "DisCharging:  VDechDecl_syst / VDechEncl_syst = " + R(s.VDechDecl_syst, 3) + " / " + R(s.VDechEncl_syst, 3) +
         u + kCRLF;
    t += "Back-up:      VBkUpEncl_syst / VBkUpDecl_syst = " + R(s.VBkUpEncl_syst, 3) + " / " + R(s.VBkUpDecl_syst, 3) + u;
  }
  if (Bit(o, 13)) {
    // A sub-array without a parent array counts as not wired by inverter, so its wire length and
    // section are left out.
    const bool byInv = a != nullptr && a->IsResACByInverter();
    t += "IsResACByInverter = " + BoolStr(byInv) + ", IsMVTransfoDefined = " + BoolStr(s.IsMVTransfoDefined());
    if (byInv) {
      t += "ACWireLength = " + R(s.ACWireLength, 0) + ",m" + ", ACWireNoSect = " + IntStr(s.ACWireNoSect);
      // Section numbers start at 1; a number of 0 or less is printed alone, without looking up a
      // section.
      if (s.ACWireNoSect > 0) t += " (" + ReStrCompact(WireSection(s.ACWireNoSect), 1) + " mm²)";
      t += kCRLF;
    }
    if (s.IsMVTransfoDefined()) {
      // The fractions of the sub-array's reference power, as its transformer is costed (its data sheet when the
      // array's transformers are given by data sheets).
      double iron = s.MVTrfIronLossFrac, res = s.MVTrfResLossFrac;
      if (a != nullptr) {
        const TArrayAC ac = ArrayACValues(*a);
        // The sub-array is found by its address, not its number. SubArray(i) counts from 1 and
        // ac.SubArrays from 0, hence i - 1, and the second bound keeps the index inside the
        // computed list. If nothing matches, the stored fractions stay in use.
        for (int32_t i = 1; i <= a->NSubArrays() && static_cast<size_t>(i) <= ac.SubArrays.size(); ++i)
          if (a->SubArray(i) == &s) {
            iron = GetMVTrfIronLossFrac(ac, ac.SubArrays[static_cast<size_t>(i - 1)]);
            res = GetMVTrfResLossFrac(ac, ac.SubArrays[static_cast<size_t>(i - 1)]);
          }
      }
      t += "MVTrfIronLossFrac = " + R(iron, 4) + ", MVTrfResLossFrac = " + R(res, 4);
    }
    if (a != nullptr && a->IsMVTrfFromDataSheets())
      t += "MVTrfDSNomPower = " + R(s.MVTrfDSNomPower, 1) + " kVA" + ", MVTrfDSIronLoss = " + R(s.MVTrfDSIronLoss, 1) +
           " kVA" + ", MVTrfDSCopperLoss = " + R(s.MVTrfDSCopperLoss, 1) + " kVA";
  }
  // PNomAC here is the power of one MPPT share times NInverter: 50 kW with 4 inverters prints 200
  // kW.
  if (Bit(o, 16))
    t += "NInverter = " + IntStr(s.NInverter) + ", NInverterTot = " + ReStr(s.NInverterTot(), 5, 2) +
         ", PNomAC_InMPPT = " + ReStr(s.PNomAC_InMPPT, 5, 2) + " kW" + ", PNomAC = " +
         ReStr(s.PNomAC_InMPPT * s.NInverter, 5, 1) + " kW" + kCRLF;
  return t;
}

// Same scheme as the sub-array text, but the bits are numbered separately: bit 12 is power sharing
// here and controller thresholds there. Only bits 13 and 16 are passed down, each as a single-bit
// option, so that no other sub-array section appears.
std::string ArrayDisplayStr(TMainArray& a, uint32_t o) {
  std::string t;
  if (Bit(o, 0))
    t += "Calcul=" + Hex8(a.Calcul) + ",  Modif=" + HexStrLW(a.GetModifVal()) + ",    ClassName = " +
         std::string(a.ClassName()) + kCRLF;
  if (Bit(o, 3)) {
    t += "MultiChamp:  NSubArrays=" + IntStr(a.NSubArrays()) + ",  NoSubArrayEff=" + IntStr(a.NoSubArrayEff()) + kCRLF;
    for (int32_t i = 1; i <= a.NSubArrays(); ++i) {
      const TSubArray& s = *a.SubArray(i);
      t += "Sub-Array #" + IntStr(i) + ", " + PointerToStr(&s) + ", Comment=" + s.Comment + ", NoSubArray=" +
           IntStr(s.NoSubArray()) + ", SubArrayID=" + IntStr(s.SubArrayID) + ", NoOrientation=" +
           IntStr(s.NoOrientation) + ", IsMixed=" + BoolStr(s.IsMixedOrientation()) + ", NStrOrient1=" +
           IntStr(s.NStrOrient1) + kCRLF;
    }
  }
  if (Bit(o, 4)) {
    t += "System: PNomPV = " + R(a.PNomPV(0, 0), 3) + ", PNomInvAC = " + R(a.PNomInvAC(), 3) + kCRLF;
    for (int32_t i = 1; i <= a.NSubArrays(); ++i) {
      const TSubArray& s = *a.SubArray(i);
      t += "Sous-Champ #" + IntStr(i) + ", PNomPV = " + R(s.PNomPV(0, 0), 3) + ", PNomInvAC = " + R(s.PNomInvAC(), 3) +
           kCRLF;
    }
  }
  // A fixed note stands in for values, since no maximum power point is computed for the array as a
  // whole here.
  if (Bit(o, 5)) t += "MainArray, val. STC undefined";
  if (Bit(o, 8))
    for (int32_t i = 1; i <= a.NSubArrays(); ++i) {
      const TSubArray& s = *a.SubArray(i);
      t += "Ident = " + IntStr(s.SubArrayID) + ", NModSerie = " + IntStr(s.NModSerie) + ", NStringCH = " +
           IntStr(s.NStringCh) + ", NoOrient = " + IntStr(s.NoOrientation) + kCRLF;
    }
  if (Bit(o, 12)) {
    t += "MainArray: UsesPNomSharing = " + BoolStr(ArrayUsesPNomSharing(a)) + kCRLF;
    for (int32_t i = 1; i <= a.NSubArrays(); ++i) {
      const TSubArray& s = *a.SubArray(i);
      std::string m;
      if (s.Inverter) {
        const TGridInverter& inv = *s.Inverter;
        m = "Single MPPT = " + R(inv.PNomPerInput(false), 1);
        if (inv.IsMultiMPPT()) {
          if (!inv.IsUnbalanced()) m += "Multi-MPPT = " + R(inv.PNomPerInput(false), 1);
          else if (s.UsesMainInput()) m += "Main input = " + R(inv.PNomPerInput(true), 1);
          else m += "Sec. input = " + R(inv.PNomPerInput(false), 1);
        }
      }
      t += FixLengthLeft(s.Comment, 15) + ", UsesPNomSharing = " + BoolStr(s.UsesPNomSharing()) +
           ", UsesOrientPNomSharing = " + BoolStr(s.UsesOrientPNomSharing()) + ", Pnom " + m + " kW" +
           ", PNomAC_InMPPT = " + R(s.PNomAC_InMPPT, 2) + " kW" + kCRLF;
    }
  }
  if (Bit(o, 13)) {
    t += "MainArray: IsResACdefined = " + BoolStr(a.IsResACDefined()) + kCRLF;
    t += "IsMVTransfoDefined =" + BoolStr(a.IsMVTransfoDefined()) + kCRLF;
    t += "IsHVTransfoDefined =" + BoolStr(a.IsHVTransfoDefined()) + ", IsMVTrfFromDataSheets =" +
         BoolStr(a.IsMVTrfFromDataSheets()) + kCRLF;
    if (a.IsResACDefined()) {
      t += "Main AC circuit: ACWireLength = " + R(a.ACWireLength, 0) + " m" + ", ACWireNoSect = " + IntStr(a.ACWireNoSect);
      // Only section numbers 1 to 33 are looked up; outside that range the number is printed
      // without its mm².
      if (a.ACWireNoSect >= 1 && a.ACWireNoSect <= 33) t += " (" + ReStrCompact(WireSection(a.ACWireNoSect), 1) + " mm²)";
      t += kCRLF;
    }
    if (a.HasMVTransfoGlob() > 0) {
      int nTrf = a.MVNbTransfos;
      // With the value 2 the transformers belong to the sub-arrays, so those that define one are
      // counted: three sub-arrays of which two have a transformer print 2. Otherwise the array's
      // own MVNbTransfos is shown.
      if (a.HasMVTransfoGlob() == 2) {
        nTrf = 0;
        for (int32_t i = 1; i <= a.NSubArrays(); ++i) nTrf += a.SubArray(i)->IsMVTransfoDefined() ? 1 : 0;
      }
      t += "Main MV circuit: MVWireNoSect = " + IntStr(a.MVWireNoSect) + ", MVWireLength = " + R(a.MVWireLength, 0) +
           " m" + ", Nb Transfos  = " + IntStr(nTrf) + kCRLF;
    }
    if (a.IsMVTransfoDefined())
      t += "MV Transfo: MVTrfIronLossFrac = " + R(a.MVTrfIronLossFrac, 5) + ", MVTrfResLossFrac  = " +
           R(a.MVTrfResLossFrac, 5) + kCRLF;
    if (a.IsMVTrfFromDataSheets())
      t += "Datasheets: MVTrfDSNomPower =   " + R(a.MVTrfDSNomPower, 0) + ", MVTrfDSIronLoss = " +
           R(a.MVTrfDSIronLoss, 1) + ", MVTrfDSCopperLoss = " + R(a.MVTrfDSCopperLoss, 1) + " kVA" + kCRLF;
    if (a.IsHVTransfoDefined()) {
      const double p = a.HVTrfDSNomPower;
      // Despite the label these are percentages of the nominal power: an iron loss of 10 with a
      // nominal power of 5000 prints 0.20 %. With a nominal power of zero the number is left blank
      // instead of dividing.
      t += "HV Transfo: HVTrfIronLossFrac = " + (std::fabs(p) > 1e-9 ? R(a.HVTrfDSIronLoss * 100 / p, 2) : "") + " %" +
           ", HVTrfResLossFrac = " + (std::fabs(p) > 1e-9 ? R(a.HVTrfDSCopperLoss * 100 / p, 2) : "") + " %" + kCRLF;
      t += "Datasheets: HVTrfDSNomPower =   " + R(p, 0) + ", HVTrfDSIronLoss = " + R(a.HVTrfDSIronLoss, 1) +
           ", HVTrfDSCopperLoss = " + R(a.HVTrfDSCopperLoss, 1) + " kVA" + kCRLF;
    }
    t += std::string(kCRLF) + "*** in the SubArrays : " + kCRLF;
    for (int32_t i = 1; i <= a.NSubArrays(); ++i) {
      TSubArray& s = *a.SubArray(i);
      t += "SubArray " + s.Comment + kCRLF + SubArrayDisplayStr(s, 1u << 13) + kCRLF;
    }
  }
  // No bit guards this loop, so even aOptions = 0 gives one line per sub-array; the text is then
  // empty only for an array without sub-arrays.
  for (int32_t i = 1; i <= a.NSubArrays(); ++i) {
    const TSubArray& s = *a.SubArray(i);
    t += "SubArray #" + IntStr(s.NoSubArray()) + ", PNomAC_InMPPT = " + ReStr(s.PNomAC_InMPPT, 6, 1) +
         ", PNomAC_MPPTLow = " + ReStr(s.PNomAC_MPPTLow, 6, 1) + ", PNomAC_MPPTHigh = " +
         ReStr(s.PNomAC_MPPTHigh, 6, 1) + " kW" + kCRLF;
  }
  if (Bit(o, 15)) {
    // The date is reached through the array's parent object and its result list. If either link is
    // missing, the section adds nothing.
    const TArrayVariantLinks* v = ArrayVariantLinksOf(a.GetParentObj());
    if (const TVarSimulList* l = v != nullptr ? v->VarListObj() : nullptr) t += DateStr(l->DateSim, "dd/mm/yy hh:nn");
  }
  if (Bit(o, 16))
    for (int32_t i = 1; i <= a.NSubArrays(); ++i) t += SubArrayDisplayStr(*a.SubArray(i), 1u << 16);
  return t;
}

// Appends to bText and never clears it, so the caller can put a heading in front. A missing
// module, or a missing inverter where one is required, ends the summary after a single warning,
// before NoOrientation is touched and before any check runs.
void SubArrayShowParams(TSubArray& s, TArrayRichText& bText, double aLabelWidthMm, int32_t /*aOption*/) {
  const auto line = [&](const std::string& text, uint32_t color = 0, bool bold = false, double cut = 0) {
    bText.push_back({text, true, color, bold, cut, 8});
  };
  // A label ends without a line break and is cut to the label width, so the next run continues on
  // the same line as a second column.
  const auto label = [&](const std::string& text, uint32_t color = 0) {
    bText.push_back({text, false, color, false, aLabelWidthMm, 8});
  };
  if (!s.PVModule) {
    line(T("PVModuleNotDef", toCapital), kWarnColor);
    return;
  }
  // A sub-array of a system without grid (stand-alone, DC grid, pumping) has no grid inverter: it is described by
  // its modules and its own check, where an "inverter not defined" warning would be wrong.
  const tSystemType kind = s.SystemType();
  const bool grid = kind == stGrid;
  // An undefined system type is treated like a grid system here: it also needs an inverter.
  if (!s.Inverter && (grid || kind == stNone)) {
    line(T("InverterNotDef", toCapital), kWarnColor);
    return;
  }
  line(s.Comment, 0, true);
  const bool mixed = s.IsMixedOrientation();
  // The result is kept in mixed before NoOrientation is overwritten; the steps below rely on that
  // saved value and not on a new query.
  if (mixed) s.NoOrientation = 1;
  const TPlanCapteurs* plane = s.PlanCaptParent();
  const int n = s.NoOrientation;
  const auto orientation = [&](int k) {
    // The clamp protects only the array index, limited to 1 to 8; the label still shows the number
    // as given. The plane must not be null, which both callers test beforehand.
    const size_t i = static_cast<size_t>(std::clamp(k, 1, 8));
    label(T("Orientation", toCapital) + " #" + IntStr(k));
    line(T("Tilt_Azimuth", toCapital) + " = " + DegStr(plane->InclPlMulti[i], 0, 1) + TUnits::UName(uiDeg) + " / " +
         DegStr(plane->AzimPlMulti[i], 0, 1) + "°");
  };
  // Describes the strings on orientation k: 10 strings of 20 modules give a total of 200. Power
  // and area are asked for the same k, so on a mixed sub-array each call covers only its own
  // share.
  const auto modules = [&](int strings, int k, bool cutPower) {
    label(T("PVModules", toCapital) + ": ");
    line(T("XXStringsOfYYModInSerie", {IntStr(strings), IntStr(s.NModSerie)}, toCommaAfter) + " " +
         IntStr(s.NModSerie * strings) + " " + T("total"));
    const std::string pNom = "    " + T("PNom", toCapital) + " = " + ReStr(s.PVModule->PNom, 0, 0) + " " +
                             TUnits::UName(uiWp);
    if (cutPower) label(pNom);
    else bText.push_back({pNom, false, 0, false, 0, 8});
    line(T("PNomArray") + " = " + EnergyPowerStr(2, 1, s.PNomPV(k, 0)) + ", " + T("Area") + " = " +
         ReStr(s.ModulesArea(k), 0, 0) + " " + (cutPower ? TUnits::UName(uim2) : std::string("m²")));
  };
  if (plane != nullptr && plane->FieldType == ftMultiOrient && n > 0) orientation(n);
  modules(mixed ? s.NStrOrient1 : s.NStringCh, n, true);
  if (mixed && plane != nullptr) {
    orientation(n + 1);
    // The second orientation takes the strings the first one leaves: of 12 strings with
    // NStrOrient1 = 5, it shows 7.
    modules(s.NStringCh - s.NStrOrient1, n + 1, false);
    // Has to precede the check at the end of this function, which reads the sub-array in this
    // state.
    s.NoOrientation = -1;
  }
  if (s.Inverter) {
    const TGridInverter& inv = *s.Inverter;
    const double pConv = inv.Converter ? inv.Converter->PNomConv : 0;
    label(T("Inverters", toCapital) + " (" + ReStrSignif(pConv, 0, 3, 2) + " " + TUnits::UName(uikWac) + ")");
    std::string count;
    // A multi-MPPT inverter is counted by its MPPT inputs, split into main and secondary when they
    // are unbalanced; any other is counted in whole units.
    if (inv.IsMultiMPPT())
      count = IntStr(s.NInvMPPT) + " " +
              T(!inv.IsUnbalanced() ? "MPPTInputs" : s.UsesMainInput() ? "MPPTMainInputs" : "MPPTSecInputs");
    else
      count = IntStr(s.NInverter) + " " + UnitSingleOrPlural(s.NInverter);
    line(count + ", " + T("total", toCapital) + " " + ReStr(s.PNomInvAC(), 0, 0) + " " + TUnits::UName(uikWac) +
             ",  " + T("PNomRatio") + " = " + ReStr(s.PNomRatio(), 0, 2),
         0, false, aLabelWidthMm);
  }
  // The sub-array's own checks; a fatal or blocking finding is shown in its colour.
  const tErrorRec r = grid ? CheckSubArrayGrid(s, {}, ecNone) : VerifSubArrayBattery(s, {}, ecNone);
  const tErrorSeverity sev = r.GetSeverity();
  // Lesser findings are dropped without a trace, so a summary that ends without a message can
  // still have warnings.
  if (sev == esFatal || sev == esBlocking) line(r.EMessage, GetErrorColor(r.ErrCode, kInfoColor));
}

TArrayRichText ArrayShowParams(TMainArray& a, double aLabelWidthMm, const tErrorRec* aSystemCheck, int32_t aOption) {
  TArrayRichText text;
  text.push_back({T("SystemParameters", toCapital), true, kTitleColor, true, 0, 10});
  if (a.NSubArrays() > 1) text.push_back({T("XXSubArraysDefined", {IntStr(a.NSubArrays())}, toCapital), true, 0, true, 0, 8});
  for (int32_t i = 1; i <= a.NSubArrays(); ++i) {
    // This title has no line break: the first line of the sub-array's summary, its comment or a
    // warning, appears beside it.
    text.push_back({T("SubArray", toCapital) + " #" + IntStr(i), false, kTitleColor, false, aLabelWidthMm, 8});
    SubArrayShowParams(*a.SubArray(i), text, aLabelWidthMm, aOption);
  }
  if (aSystemCheck != nullptr && !a.GetModifBit(7)) {
    const tErrorSeverity sev = aSystemCheck->GetSeverity();
    if (sev == esFatal || sev == esBlocking)
      text.push_back({aSystemCheck->EMessage, true, GetErrorColor(aSystemCheck->ErrCode, kInfoColor), false, 0, 8});
  }
  return text;
}

}  // namespace tarvik
