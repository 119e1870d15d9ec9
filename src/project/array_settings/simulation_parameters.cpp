// Batch parameters of the PV array.
#include "project/array_settings/simulation_parameters.h"

#include <algorithm>
#include <memory>
#include <string>

#include "base/objects/obj_pv.h"
#include "base/objects/commercial.h"
#include "components/converters/grid_inverter.h"
#include "components/converters/optimizer.h"
#include "components/pv_module/iam.h"
#include "components/pv_module/pv_module.h"
#include "project/array_settings/array_ac_values.h"
#include "project/system/component_files.h"
#include "util/core/error_messages.h"
#include "util/core/value.h"
#include "util/text/number_format.h"
#include "util/text/string_utils.h"

namespace tarvik {

namespace {

// Array flags of the mounting kinds, which make the start of a run replace the thermal factors.
constexpr uint32_t kMountKindBits = (1u << ma_bits::kMountFree) | (1u << ma_bits::kMountSemi) |
                                    (1u << ma_bits::kMountInsulated) | (1u << ma_bits::kMountDomes);

// The result of SetValue is dropped here and in SetInt: a value the parameter refuses is not
// reported by GetArrayParSimul.
void SetReal(TParSimul& p, double v) { (void)p.SetValue(MakeRealValue(v)); }
void SetInt(TParSimul& p, int32_t v) { (void)p.SetValue(TValue(v)); }

// A value that cannot be read as a number counts as 0. It therefore passes the tests for >= 0 in
// SetArrayParSimul and is set as 0, while the thermal factors, which ask for more than 10 or more
// than 0, ignore it.
double RealOf(const TParSimul& p) { return ValueAsReal(p.GetValue()).value_or(0.0); }
int32_t IntOf(const TParSimul& p) { return ValueAsInteger(p.GetValue()).value_or(0); }
std::string TextOf(const TParSimul& p) {
  // The local copy has to outlive the pointer s taken into it. A value of another type gives an
  // empty text, which SetComponentFile treats as nothing to set.
  const TValue v = p.GetValue();
  if (const auto* s = std::get_if<std::string>(&v)) return *s;
  return {};
}

template <class F>
void ForEachSub(TMainArray& a, F&& f) {
  // The sub-arrays are visited in order from 1 and dereferenced without a test, so every number up
  // to NSubArrays() must have one. An empty array calls nothing.
  for (int32_t i = 1; i <= a.NSubArrays(); ++i) f(*a.SubArray(i));
}

void SetWiring(TSubArray& s, double v) {
  // Both flags are cleared because the given value replaces the default and the detailed
  // computation alike; otherwise the sub-array would hold a typed resistance while still marked as
  // taking it from one of them.
  s.SetCalculBit(sa_bits::kWiringLDefault, false);
  s.SetCalculBit(sa_bits::kUsesWiringLExpCalc, false);
  s.RSCablageCh = s.RSCablageSsChamp(v);
}

// A module or inverter file given by name (56, 63); the message text is set on failure.
void SetComponentFile(TMainArray& a, bool aInverter, const std::string& aName, std::string& bMessage) {
  if (aName.empty()) return;
  // The first sub-array stands for the whole array: when it already has this name, the file is not
  // read and no sub-array is changed.
  const TSubArray* first = a.SubArray(1);
  if (first != nullptr && SameStrOpt(aName, aInverter ? first->NomFInverter : first->NomFPann, 7)) return;
  std::unique_ptr<TObjPV> obj;
  // The reader leaves an object of the kind even when the file is missing: its record tells.
  // By its file name, as the run reads it: a batch file is never followed out of the places of the components.
  const tErrorRec read = ReadObjetPV(aInverter ? pvGInverter : pvModule, ProjectFileName(aName), obj);
  // A null object or one of another class gives null here; only the pointer that aInverter selects
  // is used afterwards.
  const auto* module = dynamic_cast<const TPVModule*>(obj.get());
  const auto* inverter = dynamic_cast<const TGridInverter*>(obj.get());
  if (read.HasFatalError() || (aInverter ? inverter == nullptr : module == nullptr)) {
    bMessage = std::string(aInverter ? "Inverter file " : "PV module file ") + "\"" + aName + "\" not found";
    return;
  }
  // At this point the inverter pointer is known not to be null. Like the test above, this one
  // comes before the loop, so a refused file leaves every sub-array as it was.
  if (aInverter && inverter->GetFatalError()) {
    bMessage = "Inverter \"" + aName + "\" invalid";
    return;
  }
  // Each sub-array gets its own copy of the component rather than a shared one, so that a
  // parameter set later, such as Rserie, is applied and recomputed sub-array by sub-array.
  ForEachSub(a, [&](TSubArray& s) {
    if (aInverter) {
      s.NomFInverter = aName;
      if (!s.Inverter) s.Inverter = std::make_unique<TGridInverter>();
      s.Inverter->CopyInst(*inverter);
      // After the copy, because the default AC power per input has to be that of the new inverter.
      s.SetPNomAC_InMPPT_Default();
    } else {
      s.NomFPann = aName;
      if (!s.PVModule) s.PVModule = std::make_unique<TPVModule>();
      s.PVModule->CopyInst(*module);
    }
  });
  // Once after the loop, which may have created inverters or modules that did not exist before.
  a.SetComponentsParentObj();
}

}  // namespace

// Both tests compare positions in tParIdent: an identifier inserted inside one of the ranges is
// accepted at once and then needs a case in the switch.
bool IsArrayParGet(tParIdent p) { return (p >= piPVModule && p <= piNMPPT) || (p >= piThermalUc && p <= piIAMboParam); }

// Narrower than the reading test in the component group: the DC converter has a case in
// GetArrayParSimul but none in SetArrayParSimul. The simulated year is the reverse, set but not
// read.
bool IsArrayParSet(tParIdent p) {
  return (p >= piPVModule && p <= piNParall) || p == piInverter || p == piNMPPT ||
         (p >= piThermalUc && p <= piIAMboParam) || p == piNoYearSimul;
}

tErrorRec GetArrayParSimul(const TMainArray& a, TParSimul* aParSimul) {
  if (aParSimul == nullptr) return {};
  TParSimul& p = *aParSimul;
  // Reset first, so that a parameter without a source (no sub-array, no module, no IAM) comes back
  // without a value instead of keeping the former one. That is not an error: the record returned
  // is empty in all cases.
  p.ResetValue();
  const TSubArray* s1 = a.SubArray(1);
  const TPVModule* m1 = s1 != nullptr ? s1->PVModule.get() : nullptr;
  switch (p.ParIdent) {
    case piPVModule:
      if (s1) (void)p.SetValue(TValue(s1->NomFPann));
      break;
    case piMod_RSerie:
      if (m1) SetReal(p, m1->Rserie);
      break;
    case piMod_RShunt:
      if (m1) SetReal(p, m1->Rshunt);
      break;
    case piMod_RSh0:
      if (m1) SetReal(p, m1->RShunt_0);
      break;
    case piNSerie:
      // The count is in optimizers when the sub-array uses them, else in modules; the setter makes
      // the same choice, so a value read back has the same meaning.
      if (s1) SetInt(p, s1->UsesOptimizer() ? s1->NOptSerie : s1->NModSerie);
      break;
    case piNParall:
      if (s1) SetInt(p, s1->NStringCh);
      break;
    case piDCConverter:
      if (s1) {
        const TOptimizer* o = s1->Optimizer.get();
        (void)p.SetValue(TValue(o != nullptr && o->Commercial ? o->Commercial->Model : std::string("None")));
      }
      break;
    case piInverter:
      if (s1) (void)p.SetValue(TValue(s1->NomFInverter));
      break;
    case piNMPPT:
      if (s1) SetInt(p, s1->NMPPTInputs());
      break;
    case piThermalUc: SetReal(p, a.KTh); break;
    case piThermalUw: SetReal(p, a.KThVent); break;
    case piRWiringArray: SetReal(p, a.RSCablageGlobal()); break;
    case piRWiringSub1:
      if (s1) SetReal(p, s1->RSCablageCh);
      break;
    case piRWiringSub2:
      if (const TSubArray* s2 = a.SubArray(2)) SetReal(p, s2->RSCablageCh);
      break;
    case piRWiringLoss: SetReal(p, a.RSCablagePC_FromCH()); break;
    case piACWireLength: SetReal(p, a.ACWireLength); break;
    case piACWiringLoss: {
      TArrayAC ac = ArrayACValues(a);
      // The AC, transformer and soiling losses are held as fractions and exchanged in percent:
      // 0.015 is given as 1.5, and the setter divides by 100 again. Quality, mismatch and LID
      // losses pass unscaled.
      SetReal(p, ac.ACWireLossFrac_Ref() * 100);
      break;
    }
    case piTransfoLoss: SetReal(p, a.MVTrfResLossFrac * 100); break;
    case piSoilingLoss: SetReal(p, a.SoilingLoss * 100); break;
    case piModQuality:
      if (s1) SetReal(p, s1->PQualityModP);
      break;
    case piMismatchLoss:
      if (s1) SetReal(p, s1->PMismMPP);
      break;
    case piLIDLoss:
      if (s1) SetReal(p, s1->LIDLoss);
      break;
    case piIAMboParam:
      if (s1 && s1->IAM) SetReal(p, s1->IAM->B0_IAM);
      break;
    default: break;
  }
  return {};
}

// Values outside a case's range are ignored without a message. Problems are gathered in two ways:
// codes go straight into rec, texts into msg, which becomes an error at the end.
tErrorRec SetArrayParSimul(TMainArray& a, const TParSimul& p) {
  tErrorRec rec;
  std::string msg;
  switch (p.ParIdent) {
    case piPVModule: SetComponentFile(a, false, TextOf(p), msg); break;
    case piInverter: SetComponentFile(a, true, TextOf(p), msg); break;
    case piMod_RSerie: {
      const double v = RealOf(p);
      if (v < 0) break;
      ForEachSub(a, [&](TSubArray& s) {
        if (!s.PVModule) return;
        TPVModule& m = *s.PVModule;
        // RSMax is computed from the module as it was before the new Rserie, and the model is
        // recalculated only once both are in place.
        m.RSMax = m.CalculRSMax_Vco();
        m.Rserie = v;
        (void)m.CalculModele(false, false, false);
        if (!m.IsValidModel()) msg = "Error when setting Rserie";
        if (!m.BufErrObj.empty()) msg += m.BufErrObj;
      });
      break;
    }
    case piMod_RShunt: {
      const double v = RealOf(p);
      if (v < 0.1) break;
      ForEachSub(a, [&](TSubArray& s) {
        if (!s.PVModule) return;
        TPVModule& m = *s.PVModule;
        m.Rshunt = v;
        (void)m.CalculModele(false, false, false);
        if (!m.IsValidModel()) msg = "Error when setting Rshunt: Value is too low!";
      });
      break;
    }
    case piMod_RSh0: {
      const double v = RealOf(p);
      ForEachSub(a, [&](TSubArray& s) {
        if (!s.PVModule) return;
        TPVModule& m = *s.PVModule;
        // A value below Rshunt is raised to it, and the message goes with the raised value: 200
        // with an Rshunt of 300 stores 300 and still ends in an error record.
        if (v < m.Rshunt)
          msg = "RSh(0) is smaller than Rshunt! Setting RSh(0) = Rshunt (" + ReStrSignif(m.Rshunt, 0, 3, 3) + " ohm)";
        m.RShunt_0 = std::max(v, m.Rshunt);
      });
      break;
    }
    case piNSerie: {
      const int32_t v = IntOf(p);
      ForEachSub(a, [&](TSubArray& s) { (s.UsesOptimizer() ? s.NOptSerie : s.NModSerie) = v; });
      break;
    }
    case piNParall: {
      const int32_t v = IntOf(p);
      // The errors of all sub-arrays are combined; a failure in one does not keep the next ones
      // from getting the number.
      ForEachSub(a, [&](TSubArray& s) { rec.CombineError(s.SetNModParall(v)); });
      break;
    }
    case piNMPPT: {
      const int32_t v = IntOf(p);
      ForEachSub(a, [&](TSubArray& s) { (s.IsMultiMPPT() ? s.NInvMPPT : s.NInverter) = v; });
      break;
    }
    case piThermalUc:
      if (RealOf(p) > 10) {
        a.KTh = RealOf(p);
        // Only the mounting bits are removed. If they stayed, the start of a run would overwrite
        // the factor just set.
        a.Calcul &= ~kMountKindBits;
      }
      break;
    case piThermalUw:
      if (RealOf(p) > 0) {
        a.KThVent = RealOf(p);
        a.Calcul &= ~kMountKindBits;
      }
      break;
    case piRWiringArray:
      if (RealOf(p) >= 0) ForEachSub(a, [&](TSubArray& s) { SetWiring(s, RealOf(p)); });
      break;
    case piRWiringSub1:
    case piRWiringSub2:
      // The array may have no second sub-array; the value is then passed over without a message.
      if (RealOf(p) >= 0)
        if (TSubArray* s = a.SubArray(p.ParIdent == piRWiringSub1 ? 1 : 2)) SetWiring(*s, RealOf(p));
      break;
    case piRWiringLoss:
      if (RealOf(p) >= 0) a.RSCablageCH_fromPC(RealOf(p));
      break;
    case piACWireLength:
    case piACWiringLoss: {
      const double v = RealOf(p);
      if (v < 0) break;
      if (a.IsResACByInverter()) {
        // Merging the inverters' lines into one loses detail only with several sub-arrays, so a
        // single one is converted without notice.
        if (rec.HasNoErrorOrWarning() && a.NSubArrays() > 1) {
          rec.SetError(ewBTM_ACSimplify);
          if (p.ParIdent == piACWireLength) msg = GetErrorMessage(ewBTM_ACSimplify);
        }
        // Cleared before ArrayACValues is called below, so that the length is derived for one line
        // of the whole system.
        a.SetResACByInverter(false);
      }
      bool defined;
      if (p.ParIdent == piACWireLength) {
        a.ACWireLength = v;
        defined = a.ACWireLength > 1e-9;
      } else {
        TArrayAC ac = ArrayACValues(a);
        a.ACWireLength = ac.ACWireLengthFromLossFrac(v / 100);
        // The new length is put back into ac and the reference values are renewed to see whether
        // it really gives a loss. If not, the length returns to 0 and the AC resistance is marked
        // undefined.
        ac.ACWireLength = a.ACWireLength;
        ac.InitValuesAC_Ref(0);
        defined = ac.ACWireLossFrac_Ref() > 1e-9;
        if (!defined) a.ACWireLength = 0;
      }
      a.SetResACDefined(defined);
      // Once the system's line counts, the sub-arrays' own lengths are removed; with an undefined
      // line they are left alone.
      if (defined)
        ForEachSub(a, [&](TSubArray& s) {
          s.SetCalculBit(sa_bits::kOldResACByInverter, false);
          s.ACWireLength = 0;
        });
      break;
    }
    case piTransfoLoss:
      if (RealOf(p) >= 0 && a.IsResACDefined()) {
        // Asked before the flags change below, since afterwards the sub-arrays no longer have
        // transformers of their own. The system's transformer then replaces theirs, and 1 % is
        // stored as 0.01.
        if (a.HasMVTransfoGlob() == 2) rec.SetError(ewBTM_MVSimplify);
        a.SetMVTransfoDefined(true);
        a.MVTrfResLossFrac = RealOf(p) / 100;
        ForEachSub(a, [&](TSubArray& s) { s.SetMVTransfoDefined(false); });
      }
      break;
    case piSoilingLoss:
      if (RealOf(p) >= 0) {
        // The monthly and yearly modes are switched off so that the single loss given here is the
        // one in force; 3 becomes 0.03.
        a.SetCalculBit(ma_bits::kMonthlySoiling, false);
        a.SetCalculBit(ma_bits::kYearlySoiling, false);
        a.SoilingLoss = RealOf(p) * 0.01;
      }
      break;
    case piModQuality:
      ForEachSub(a, [&](TSubArray& s) {
        s.SetCalculBit(sa_bits::kDefaultPQuality, false);
        // One value serves for power, voltage and current. There is no test of sign, unlike in the
        // neighbouring cases: a negative value is accepted.
        s.PQualityModP = s.PQualityModU = s.PQualityModI = RealOf(p);
      });
      break;
    case piMismatchLoss:
      if (RealOf(p) >= 0)
        ForEachSub(a, [&](TSubArray& s) {
          s.SetCalculBit(sa_bits::kDefaultPMismMPP, false);
          s.SetCalculBit(sa_bits::kDefaultMismBatch, false);
          s.PMismMPP = s.PMismUFixe = RealOf(p);
        });
      break;
    case piLIDLoss:
      if (RealOf(p) >= 0)
        ForEachSub(a, [&](TSubArray& s) {
          s.SetCalcul2Bit(sa_bits::kLIDDefault, false);
          s.SetCalcul2Bit(sa_bits::kLIDFromModule, false);
          s.LIDLoss = RealOf(p);
        });
      break;
    case piIAMboParam:
      if (RealOf(p) >= 0)
        ForEachSub(a, [&](TSubArray& s) {
          s.SetCalcul2Bit(sa_bits::kIAMModule, false);
          if (!s.IAM) return;
          // b0 is the parameter of the ASHRAE formula, so the mode is switched along with it; in
          // another mode the value would have no effect.
          s.IAM->IAMMode = imAshrae;
          s.IAM->B0_IAM = RealOf(p);
        });
      break;
    case piNoYearSimul:
      if (a.UsesDegradation()) a.SetNoYearSimul(IntOf(p));
      break;
    default: break;
  }
  // An empty msg leaves rec as the cases filled it, which includes warnings that do not stop the
  // run.
  if (!msg.empty()) rec.SetError(efGEN_Error, {}, msg);
  return rec;
}

}  // namespace tarvik
