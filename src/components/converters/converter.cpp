// Converter efficiency model: output power for an input power and back, efficiency figures, thresholds and the
// temperature derating of the nominal power.
#include "components/converters/converter.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <mutex>
#include <stdexcept>
#include <string>

#include "base/environment/params.h"
#include "util/core/log.h"
#include "util/core/object_utils.h"
#include "util/core/ui_bridge.h"
#include "util/math/interpolation.h"
#include "util/math/profile.h"
#include "util/text/number_format.h"

namespace tarvik {

namespace {

// The default counts when the global parameters give no value of their own; callers pass the
// figure in the unit they use, such as 97 for a percentage.
double HiddenVal(TParamIdent ident, double aDefault) { return GlobalParams().GetVal(ident, aDefault); }

// The three-curve interpolation runs every simulated hour: one profile per thread is refilled at each call, so
// the hourly loop allocates nothing (a temporary profile per call would allocate its slots every hour).
TProfile& ThreeCurveWork() {
  // The reference handed back stays the same object for the life of the thread, so a second call
  // on that thread overwrites the points of the first. Nothing may keep it beyond the
  // interpolation it was filled for.
  thread_local TProfile work(1, 5);
  return work;
}

// The value at x between the three curves' values, through the shared routine on the thread's profile. Three null
// values give 0 without it: its profile refuses a curve of null ordinates and builds an error record (an
// allocation) for it, at every hour below the threshold, where each curve gives 0.
double ThreeCurves(uint32_t options, double x, double v1, double p1, double v2, double p2, double v3, double p3) {
  if (std::fabs(p1) < 1e-9 && std::fabs(p2) < 1e-9 && std::fabs(p3) < 1e-9) return 0;
  return InterpolUpTo5Points(ThreeCurveWork(), options, x, v1, p1, v2, p2, v3, p3, 0, 0, 0, 0);
}

// A converter without an owner reads every option as off, so the predicates below answer false
// instead of reading through a null pointer.
bool CalculBit(const TObjPV* parent, int bit) { return parent != nullptr && ((parent->Calcul >> bit) & 1u) != 0; }

}  // namespace

namespace {
// The table is built at the first call, so a class that registers its hooks during static
// initialization finds it ready whatever the order of the source files.
TConverterParentHooks& Hooks() {
  static TConverterParentHooks hooks;
  return hooks;
}

template <class Fn>
bool InstallHook(Fn& slot, Fn given, std::string_view name) {
  // The null test comes first so that a partial set of hooks leaves the other slots alone.
  // Repeating the same registration is no conflict, which is why an equal pointer also answers
  // true.
  if (given == nullptr || slot == given) return true;
  if (slot == nullptr) {
    slot = given;
    return true;
  }
  WriteLogMsg(std::string("Converter hook ") + std::string(name) + " is already set: the second one is ignored",
              "TConverter", "InstallConverterParentHooks", ltErr);
  return false;
}
}  // namespace

const TConverterParentHooks& ConverterParentHooks() { return Hooks(); }

bool InstallConverterParentHooks(const TConverterParentHooks& aHooks) {
  static std::mutex mutex;
  // The lock only orders installers among themselves. ConverterParentHooks reads the table without
  // it, so installation has to be over before other threads start converting.
  std::lock_guard<std::mutex> lock(mutex);
  TConverterParentHooks& h = Hooks();
  bool ok = InstallHook(h.OptimizerType, aHooks.OptimizerType, "OptimizerType");
  // InstallHook stands to the left of && on purpose: with ok first, one refused hook would
  // short-circuit the call and the remaining hooks would never be installed.
  ok = InstallHook(h.IsSolarEdge, aHooks.IsSolarEdge, "IsSolarEdge") && ok;
  ok = InstallHook(h.IsUniversalController, aHooks.IsUniversalController, "IsUniversalController") && ok;
  ok = InstallHook(h.ConverterOf, aHooks.ConverterOf, "ConverterOf") && ok;
  return ok;
}

// ---------------------------------------------------------------------------------------------------------------
// Life cycle

TConverter::TConverter(TObjPV* aParent) : Parent(aParent) {
  // ProfilPIO must refer to a profile before InitInst, which empties the table it points to;
  // otherwise InitInst would create one itself.
  fOwnProfil = std::make_unique<TProfile>(1, 11);
  ProfilPIO = fOwnProfil.get();
  InitInst(0);
  PCUtype.clear();
  PCUComment.clear();
}

TConverter::~TConverter() {
  // The profiles are owned by smart pointers and a destructor cannot raise: their release cannot fail halfway,
  // so no progress text is kept to tell how far it went. ProfilPIO may refer to a voltage profile: drop the
  // reference before the profiles go.
  ProfilPIO = nullptr;
}

// The new object shares the owner pointer but starts from the defaults of InitInst; none of this
// converter's figures or profiles are copied.
std::unique_ptr<TTaggedObject> TConverter::NewInstance() const { return std::make_unique<TConverter>(Parent); }

// Defaults are laid down in three layers, each overwriting the one before: general values, zeros
// for a grid inverter, then the voltage window when bit 0 of aOptions is set. A grid inverter
// reset with bit 0 therefore ends with VMppMin 100 and VMPPMax 500 but still PNomConv 0.
void TConverter::InitInst(int aOptions) {
  ModeOper = cvMPPT;
  CompPMax = clLim;
  CompVMax = clLim;
  MonoTri = coMono;
  PNomConv = 1;
  VOutConv = 24;
  VMppMin = kConvUndef;
  VMPPMax = kConvUndef;
  VAbsMax = kConvUndef;
  // This follows the PNomConv assigned above, so the order matters: 1 * 20 = 20.
  PThresh = PNomConv * 20;
  PMaxOUT = PNomConv;
  EfficMax = HiddenVal(pi_MaxEfficDefault, 97);
  EfficEuro = HiddenVal(pi_EuroEfficDefault, 95);
  IDCMax = 0;
  VmppNom = kConvUndef;
  Vmpp_PMax = kConvUndef;
  PNomDC = kConvUndef;
  PMaxDC = kConvUndef;
  IMaxDC = kConvUndef;
  INomAC = kConvUndef;
  IMaxAC = kConvUndef;
  FResNorm = HiddenVal(pi_ResNormFactor, 3);
  PInEffMax = 0;
  PThreshEff = 0;
  ILimSlope = 0;
  VLimSlope = 0;
  TPNom = 50;
  TPMax = 25;
  TPLim1 = 60;
  TPLimAbs = 0;
  PLim1 = 0;
  PLimAbs = 0;
  ModeAff = caEfficf_PIn;
  ModeAff_Inf644 = 0;
  UnitAff = uikW;
  UnitAff_Inf660 = 0;
  IsDefaultPThresh = false;
  ProfilState = 0;
  NoProfilEff = 0;
  NoVEff = 0;
  if (Parent != nullptr && Parent->ObjPVType == pvGInverter) {
    PNomConv = 0;
    PMaxOUT = 0;
    VOutConv = 0;
    VMppMin = 0;
    VMPPMax = 0;
    VAbsMax = 0;
    PThresh = 0;
    EfficMax = 0;
    EfficEuro = 0;
    for (int n = 1; n <= 3; ++n) {
      VNomEff[n] = 0;
      EfficMaxV[n] = HiddenVal(pi_MaxEfficDefault, 97);
      EfficEuroV[n] = HiddenVal(pi_EuroEfficDefault, 95);
      // If ProfilPIO was borrowing one of these profiles it is null after the release, which the
      // end of this method makes good.
      ReleaseVoltageProfile(n);
    }
  }
  if ((aOptions & 1) != 0) {
    NoVEff = 0;
    VmppNom = 120;
    VMppMin = 100;
    VMPPMax = 500;
    Vmpp_PMax = 100;
    VAbsMax = 1000;
    PNomDC = 0;
    PMaxDC = 0;
    IMaxDC = 0;
    INomAC = 0;
    IMaxAC = 0;
  }
  // ProfilPIO can be null here because the profile it referred to was just released, or because
  // the own profile had been dropped earlier; the reset below dereferences it.
  if (ProfilPIO == nullptr) NewOwnProfile();
  ProfilPIO->RAZTableC(0);
}

// The pointer is borrowed: it dies with the next release or replacement of that profile. Number 0
// means whatever ProfilPIO currently refers to, which may itself be one of the voltage profiles.
TProfile* TConverter::ProfileOf(int aNoProfil) const {
  if (aNoProfil == 0) return ProfilPIO;
  if (aNoProfil >= 1 && aNoProfil <= 3) return ProfilPIOV[static_cast<size_t>(aNoProfil)].get();
  return nullptr;
}

// When ProfilPIO is cleared here it stays null until one of the setters below aims it again.
// Meanwhile the single-profile conversions still answer: POutBrute gives 0 and PInBrute gives back
// the output as the input.
void TConverter::ReleaseVoltageProfile(int n) {
  if (n < 1 || n > 3) return;
  auto& slot = ProfilPIOV[static_cast<size_t>(n)];
  if (slot && ProfilPIO == slot.get()) ProfilPIO = nullptr;
  slot.reset();
}

// Replacing the profile ProfilPIO was using leaves ProfilPIO null, not on the new one; call
// SetProfilPIOToVoltage afterwards to select it.
TProfile* TConverter::NewVoltageProfile(int n) {
  if (n < 1 || n > 3) return nullptr;
  ReleaseVoltageProfile(n);
  ProfilPIOV[static_cast<size_t>(n)] = std::make_unique<TProfile>(1, 11);
  return ProfilPIOV[static_cast<size_t>(n)].get();
}

// Assigning the new profile destroys the former one, so ProfilPIO has to be set again at once and
// any pointer taken from the old profile is dead.
TProfile* TConverter::NewOwnProfile() {
  fOwnProfil = std::make_unique<TProfile>(1, 11);
  ProfilPIO = fOwnProfil.get();
  return ProfilPIO;
}

// Only the reference moves; the voltage profile keeps its owner and the own profile stays
// allocated. A missing profile or a number outside 1..3 leaves the current choice as it was.
void TConverter::SetProfilPIOToVoltage(int n) {
  if (n < 1 || n > 3 || !ProfilPIOV[static_cast<size_t>(n)]) return;
  ProfilPIO = ProfilPIOV[static_cast<size_t>(n)].get();
}

void TConverter::SetProfilPIOToOwn() {
  if (fOwnProfil)
    ProfilPIO = fOwnProfil.get();
  else
    NewOwnProfile();
}

void TConverter::ReleaseOwnProfile() {
  // ProfilPIO is left alone when it refers to a voltage profile, since that one survives.
  if (fOwnProfil && ProfilPIO == fOwnProfil.get()) ProfilPIO = nullptr;
  fOwnProfil.reset();
}

// ---------------------------------------------------------------------------------------------------------------
// Predicates on the owner

bool TConverter::UsesProfilAuto() const {
  if (Parent == nullptr) return false;
  // Only these four kinds of owner can have an automatic profile; for other kinds the bit is
  // ignored, and EfficMaxEff and EfficEuroEff compute their figures from the profile instead.
  const tObjPVType k = Parent->ObjPVType;
  return (k == pvGInverter || k == pvDCConverter || k == pvRegulator || k == pvRegulPumping) &&
         CalculBit(Parent, kConvBitProfilAuto);
}

bool TConverter::UsesCECEfficiency() const {
  return Parent != nullptr && Parent->ObjPVType == pvGInverter && CalculBit(Parent, kConvBitCECEffic);
}

bool TConverter::is3Voltages() const {
  if (Parent == nullptr) return false;
  const tObjPVType k = Parent->ObjPVType;
  return (k == pvGInverter || k == pvDCConverter) && CalculBit(Parent, kConvBit3Voltages);
}

bool TConverter::is3BuckRatios() const {
  return Parent != nullptr && Parent->ObjPVType == pvDCConverter && CalculBit(Parent, kConvBit3BuckRatios);
}

bool TConverter::HasPnomOverload() const {
  return Parent != nullptr && Parent->ObjPVType == pvGInverter && CalculBit(Parent, kConvBitPnomOverload);
}

bool TConverter::HasTempLimitation() const {
  return Parent != nullptr && Parent->ObjPVType == pvGInverter && CalculBit(Parent, kConvBitTempLimitation);
}

// Reads the same bit as is3Voltages but leaves out DC converters, for which that method can also
// answer true.
bool TConverter::UsesEffic3VoltagesGI() const {
  return Parent != nullptr && Parent->ObjPVType == pvGInverter && CalculBit(Parent, kConvBit3Voltages);
}

// opNone covers both an owner that is no DC converter and a hook that was not installed. For a DC
// converter with three curves, Interp3 then falls to its default branch and gives 0.
tOptimizerType TConverter::OptimizerType() const {
  if (Parent == nullptr || Parent->ObjPVType != pvDCConverter) return opNone;
  const auto fn = ConverterParentHooks().OptimizerType;
  return fn != nullptr ? fn(*Parent) : opNone;
}

// ---------------------------------------------------------------------------------------------------------------
// Output and input powers

double TConverter::DefaultVIn(double x) const {
  // A value of practically zero means that the caller gave no voltage or ratio; anything else is
  // used as it came.
  if (std::fabs(x) >= 1e-9) return x;
  const bool isOptimizer = Parent != nullptr && Parent->ObjPVType == pvDCConverter;
  if (!isOptimizer) {
    // The middle of the MPP window stands for a typical voltage: 100 and 500 give 300.
    if (ModeOper == cvMPPT) return (VMppMin + VMPPMax) * 0.5;
    if (ModeOper == cvDCDC) {
      // An undefined nominal voltage is stored as -9999, so the sign tells whether it is set.
      // Without it 60 % of the absolute maximum is taken, for example 600 for 1000.
      if (VmppNom >= 0) return VmppNom;
      ShowWarning("Error, ModeOper = cvDCDC, VmppNom = " + ReStr(VmppNom, 0, 3), "TConverter.POutBrute");
      return VAbsMax * 0.6;
    }
    return x;
  }
  // For an optimizer the value is normally a boost ratio, with 1 meaning no conversion. Huawei
  // curves are referenced to voltages, hence the middle of the window; Sungrow keeps the zero as
  // given.
  switch (OptimizerType()) {
    case opHuawei:
      return (VMppMin + VMPPMax) * 0.5;
    case opSungrow:
      return x;
    default:
      return 1;
  }
}

// x must be in the same quantity as VNomEff, volts or ratio according to the owner, and p1 to p3
// are the powers of the three curves at one same input power.
double TConverter::Interp3(double x, double p1, double p2, double p3) const {
  const double v1 = VNomEff[1], v2 = VNomEff[2], v3 = VNomEff[3];
  const bool isOptimizer = Parent != nullptr && Parent->ObjPVType == pvDCConverter;
  if (!isOptimizer) return ThreeCurves(2, x, v1, p1, v2, p2, v3, p3);
  const tOptimizerType kind = OptimizerType();
  switch (kind) {
    case opSolarEdge: {
      // Curve 1 is the reference at ratio 1, curve 2 serves the ratios below and curve 3 those
      // above. With v1 = 1, v2 = 0.5, p1 = 980 and p2 = 960, x = 0.75 gives 980 - 20 * 0.5 = 970.
      // Coinciding references give p1 instead of a division by zero.
      if (x < 1) return std::fabs(v2 - v1) > 1e-9 ? p1 + (p2 - p1) * (x - v1) / (v2 - v1) : p1;
      if (x > 1) return std::fabs(v3 - v1) > 1e-9 ? p1 + (p3 - p1) * (x - v1) / (v3 - v1) : p1;
      return p1;
    }
    case opTigo:
    case opAmptStr:
    case opMaxim:
    case opSungrow: {
      // Two straight segments meet at v2, which requires references in ascending order. Outside
      // v1..v3 the nearer segment is simply extended; POutBrute then bounds the result. Equal
      // references give a slope of 0.
      const double s12 = std::fabs(v2 - v1) > 1e-9 ? (p2 - p1) / (v2 - v1) : 0.0;
      const double s23 = std::fabs(v3 - v2) > 1e-9 ? (p3 - p2) / (v3 - v2) : 0.0;
      return x < v2 ? p1 + (x - v1) * s12 : p2 + (x - v2) * s23;
    }
    case opHuawei:
      // The lowest reference is paired with the third curve and the highest with the first.
      return ThreeCurves(0, x, v1, p3, v2, p2, v3, p1);
    default: {
      // A kind without three-curve rules is a definition fault, the same every hour: warned once per kind.
      static std::atomic<uint64_t> warnedKinds{0};
      // The mask keeps the shift below the 64 bits of the word. fetch_or returns the word as it
      // was before, so when several threads meet the same kind together only one of them sees its
      // bit clear and warns.
      const uint64_t bit = uint64_t{1} << (static_cast<unsigned>(kind) & 63u);
      if ((warnedKinds.fetch_or(bit) & bit) == 0)
        ShowWarning("The Optimizer " + OptimizerTypeStr(kind) + " is not references in POutBrute =>\r\n" +
                        "=> Returns POutBrute = 0 !!!",
                    "TConverter.POutBrute");
      return 0;
    }
  }
}

// The three-curve interpolation of a Tigo optimizer, told in the program's log under the trace switch.
void TConverter::TraceTigoCurves(double aPArray, double x, double p1, double p2, double p3, double r) const {
  const double v1 = VNomEff[1], v2 = VNomEff[2], v3 = VNomEff[3];
  const double s12 = std::fabs(v2 - v1) > 1e-9 ? (p2 - p1) / (v2 - v1) : 0.0;
  const double s23 = std::fabs(v3 - v2) > 1e-9 ? (p3 - p2) / (v3 - v2) : 0.0;
  // The caller has checked that aPArray and x are above 1e-9, so neither this percentage nor 1/x
  // below divides by zero.
  const auto eff = [aPArray](double p) { return ReStr(p * 100 / aPArray, 0, 2) + " %"; };
  WriteLogMsg("x = " + ReStr(x, 0, 3) + ", 1/x = " + ReStr(1 / x, 0, 3) + ", PIn = " + ReStr(aPArray, 0, 1) +
                  " W, POut1 = " + ReStr(p1, 0, 1) + " (" + eff(p1) + "), POut2 = " + ReStr(p2, 0, 1) + " (" + eff(p2) +
                  "), POut3 = " + ReStr(p3, 0, 1) + " (" + eff(p3) + "), POut = " + ReStr(r, 0, 1) +
                  " W, Slope = " + ReStr(x < v2 ? s12 : s23, 0, 3),
              "TConverter", "POutBrute", ltNorm);
}

// The address of ProfilPIO is printed beside those of the three voltage profiles so that a reader
// can see which were present and whether ProfilPIO was borrowing one.
void TConverter::ReportProfileFault(const char* aMethod, const char* aWhat, bool aMultCurve, int aNoProfil) const {
  const std::string text = std::string(aWhat) + "\r\nlMultCurve = " + BoolStr(aMultCurve) +
                           ", aNoProfil = " + IntStr(aNoProfil) + ", ProfilPio = " + PointerToStr(ProfilPIO) +
                           ", ProfilPioV = " + PointerToStr(ProfilPIOV[1].get()) + ",  " +
                           PointerToStr(ProfilPIOV[2].get()) + ",  " + PointerToStr(ProfilPIOV[3].get());
  WriteLogMsg(text, "TConverter", aMethod, ltErr);
  ShowWarning(text, std::string("TConverter.") + aMethod);
}

double TConverter::POutBrute(double aPArray, tConvertLim aCPMax, double aVIn_or_Boost, int aNoProfil) const {
  const double x = DefaultVIn(aVIn_or_Boost);
  double r = 0;
  // Curve 1 alone decides here, because a missing curve 2 or 3 is served by ProfilPIO in the inner
  // call. PInBruteImpl asks for all three.
  const bool multi = aNoProfil == 0 && is3Curves() && ProfilPIOV[1];
  try {
    if (aNoProfil < 0 || aNoProfil > 3)
      throw std::out_of_range("Range check error: profile number " + IntStr(aNoProfil) + " outside 0..3");
    if (aNoProfil >= 1) {
      if (const TProfile* p = ProfilPIOV[static_cast<size_t>(aNoProfil)].get())
        r = p->Interpole(aPArray, 1);
      else if (ProfilPIO != nullptr)
        r = ProfilPIO->Interpole(aPArray, 1);
    } else if (multi) {
      // Each inner call names its profile, so the recursion stops after one level. The three
      // values come back already bounded and limited, and the interpolated one goes through the
      // same bounds again below.
      const double p1 = POutBrute(aPArray, aCPMax, x, 1);
      const double p2 = POutBrute(aPArray, aCPMax, x, 2);
      const double p3 = POutBrute(aPArray, aCPMax, x, 3);
      r = Interp3(x, p1, p2, p3);
      if (aPArray > 1e-9 && x > 1e-9 && DebugTraceIsOn() && Parent != nullptr &&
          Parent->ObjPVType == pvDCConverter && OptimizerType() == opTigo)
        TraceTigoCurves(aPArray, x, p1, p2, p3, r);
    } else if (ProfilPIO != nullptr) {
      r = ProfilPIO->Interpole(aPArray, 1);
    }
  } catch (const std::exception& e) {
    // A fault inside one of the three inner calls passes through here as well, this time reported
    // with the multi-curve flag set. The bare throw keeps the exception's original type.
    ReportProfileFault("POutBrute", e.what(), multi, aNoProfil);
    throw;
  }
  // The output never exceeds the input, so no curve or extrapolation can yield more than 100 %.
  // The test for a null or negative input comes first because std::clamp requires its lower bound
  // not to exceed the upper.
  r = aPArray <= 0 ? 0.0 : std::clamp(r, 0.0, aPArray);
  // PNomConv is in kW while the profiles work in W.
  const double pNom = PNomConv * 1000;
  switch (aCPMax) {
    case clLim:
      r = std::min(r, pNom);
      break;
    case clCut:
    case clCutToEvening:
      // The margin of 1 W keeps rounding from cutting a converter that runs just at its nominal
      // power: at 5 kW, 5001 W passes and 5002 W gives 0.
      if (r > pNom + 1) r = 0;
      break;
    default:
      break;
  }
  return r;
}

double TConverter::PInBrute(double POut, tConvertLim CPMax, double aVIn, int aNoProfil) const {
  return PInBruteImpl(POut, CPMax, aVIn, aNoProfil, true);
}

double TConverter::PInBruteImpl(double POut, tConvertLim CPMax, double aVIn, int aNoProfil, bool allowCurves) const {
  double r = POut;
  if (POut < 0) POut = 0;
  if (aVIn == 0) aVIn = (VMppMin + VMPPMax) * 0.5;
  const double pNom = PNomConv * 1000;
  // The limit acts on the output before the inversion, whereas POutBrute limits after its
  // interpolation. Asking 6000 W of a 5 kW converter gives the input for 5000 W under clLim, and
  // the input for 0 W under the cut modes.
  if (CPMax == clLim) {
    POut = std::min(POut, pNom);
  } else if (CPMax == clCut || CPMax == clCutToEvening) {
    if (POut > pNom + 1e-9) POut = 0;
  }
  const bool multi = allowCurves && is3Curves() && ProfilPIOV[1] && ProfilPIOV[2] && ProfilPIOV[3];
  try {
    if (aNoProfil < 0 || aNoProfil > 3)
      throw std::out_of_range("Range check error: profile number " + IntStr(aNoProfil) + " outside 0..3");
    if (aNoProfil >= 1) {
      // Without that voltage profile the output asked is given back as it came (r keeps it).
      if (TProfile* p = ProfilPIOV[static_cast<size_t>(aNoProfil)].get()) r = p->InterpoleInv(POut, 0.001);
    } else if (multi) {
      // The inner calls evaluate one named profile, which does not depend on the voltage, so 0 is
      // passed; aVIn only matters in the interpolation that follows.
      const double r1 = PInBruteImpl(POut, CPMax, 0, 1, true);
      const double r2 = PInBruteImpl(POut, CPMax, 0, 2, true);
      const double r3 = PInBruteImpl(POut, CPMax, 0, 3, true);
      r = ThreeCurves(2, aVIn, VNomEff[1], r1, VNomEff[2], r2, VNomEff[3], r3);
    } else if (ProfilPIO != nullptr) {
      r = ProfilPIO->InterpoleInv(POut, 0.001);
    } else {
      r = POut;
    }
  } catch (const std::exception& e) {
    ReportProfileFault("PInBrute", e.what(), multi, aNoProfil);
    throw;
  }
  // Keeps the input at least equal to the limited output, the counterpart of the bound in
  // POutBrute.
  if (POut > r) r = POut;
  return r;
}

// An input above 0.1 W decides and aPOut is then recomputed; otherwise the input is derived from
// aPOut. The caller's value for the derived side is ignored.
double TConverter::PLossBrute(double aPIn, double aPOut, tConvertLim CPMax, double aVIn, int aNoProfil) const {
  if (aPIn > 0.1)
    aPOut = POutBrute(aPIn, CPMax, aVIn, aNoProfil);
  else
    aPIn = PInBrute(aPOut, CPMax, aVIn, aNoProfil);
  if (aPIn > 1 && DebugTraceIsOn())
    WriteLogMsg("aPout = " + ReStr(aPOut, 0, 1) + " W, aPIn  = " + ReStr(aPIn, 0, 1) + " W, Effic = " +
                    ReStr((aPIn - aPOut) * 100 / aPIn, 0, 2) + " %, PNomConv = " + ReStr(PNomConv * 1000, 0, 0) + " W",
                "TConverter", "PLossBrute", ltNorm);
  return aPIn - aPOut;
}

double TConverter::POutBruteCh(double aPArray, double aPNomMPPT, int aNInverter, double aVIn, tUnitIdent aUnit) const {
  // The profile describes the whole converter, so a smaller or larger unit is projected onto it by
  // the ratio of nominal powers. With PNomConv 10, aPNomMPPT 2.5 and one inverter, k is 0.25: 2000
  // W is read at 8000 W, and an output of 7760 W there comes back as 1940 W. Without aPNomMPPT the
  // full converter is taken, and 0 inverters count as one.
  double k = aPNomMPPT > 1e-9 && std::fabs(PNomConv) > 1e-12 ? aPNomMPPT / PNomConv : 1.0;
  k *= aNInverter == 0 ? 1 : aNInverter;
  if (std::fabs(k) < 1e-12) return 0;
  // In watts (every hour of a run) the factor of 1 is left out: multiplying or dividing by 1 is exact.
  if (aUnit != uikW) return POutBrute(aPArray / k, clNone, aVIn, 0) * k;
  // clNone leaves out the nominal limit, so the result can exceed the nominal power.
  return POutBrute(aPArray * 1000.0 / k, clNone, aVIn, 0) / 1000.0 * k;
}

double TConverter::PInBruteCh(double aPOut, double aPNomMPPT, int aNInverter, double aVIn, tUnitIdent aUnit) const {
  const double m = aUnit == uikW ? 1000.0 : 1.0;
  double k = aPNomMPPT > 1e-9 && std::fabs(PNomConv) > 1e-12 ? aPNomMPPT / PNomConv : 1.0;
  k *= aNInverter == 0 ? 1 : aNInverter;
  if (std::fabs(k) < 1e-12) return 0;
  // Uses the same k as POutBruteCh; the two must scale alike or going from input to output and
  // back would not return to the starting power.
  return PInBrute(aPOut * m / k, clNone, aVIn, 0) / m * k;
}

// In kW. The output asked is exactly the nominal power, so none of the limitation modes alters it.
double TConverter::PInMax() const { return PInBrute(PNomConv * 1000, CompPMax, 0, 0) / 1000; }

// A fraction, not a percentage like EfficMax: 5 kW out of 5.15 kW gives about 0.971. A null
// nominal power gives 0.
double TConverter::EffAtPMax() const {
  const double pIn = PInMax();
  return std::fabs(pIn) > 1e-12 ? PNomConv / pIn : 0.0;
}

double TConverter::EffDutyCycle(double aDutyCycle) const {
  // The loss grows with the distance of the duty cycle from 1: with the default of 5 %, a duty
  // cycle of 0.8 gives 1 - 0.2 * 5 / 100 = 0.99.
  if (OptimizerType() == opHuawei && aDutyCycle < 0.999999999)
    return 1 - (1 - aDutyCycle) * HiddenVal(pi_HWDutyCycleLoss, 5) / 100;
  return 1;
}

// ---------------------------------------------------------------------------------------------------------------
// Temperature derating

double TConverter::PNomEffTemp(double aTempInv) const {
  double p = PNomConv;
  // Below TPNom the overload raises the power towards PMaxOUT at TPMax. With 10 kW nominal, 11 kW
  // maximum and the initial 25 and 50 degrees, 37.5 degrees gives 10.5 kW.
  if (HasPnomOverload() && aTempInv <= TPNom) p = Interpol2PointsLim(aTempInv, TPMax, PMaxOUT, TPNom, PNomConv, 2);
  // The derating runs from TPNom to TPLim1, then to TPLimAbs, and is 0 beyond, so these
  // temperatures must ascend. While TPLimAbs keeps its initial 0, the second segment is never
  // reached and everything above TPLim1 gives 0.
  if (HasTempLimitation() && aTempInv > TPNom) {
    if (aTempInv <= TPLim1)
      p = Interpol2PointsLim(aTempInv, TPNom, PNomConv, TPLim1, PLim1, 2);
    else if (aTempInv <= TPLimAbs)
      p = Interpol2PointsLim(aTempInv, TPLim1, PLim1, TPLimAbs, PLimAbs, 2);
    else
      p = 0;
  }
  return p;
}

double TConverter::PNomTempFactor(double aTempInv) const {
  // Can exceed 1 when the overload applies, for example 11 / 10 = 1.1.
  return std::fabs(PNomConv) > 1e-12 ? PNomEffTemp(aTempInv) / PNomConv : 0.0;
}

// ---------------------------------------------------------------------------------------------------------------
// Thresholds, decimals, efficiency figures

double TConverter::GetPThreshMin() const { return HiddenVal(pi_MPPTThresh_PNomMin, 0.5) / 100 * PNomConv * 1000; }

// The parameter is a percentage of the nominal power and the result is in W: 5 % of 5 kW gives
// 250.
double TConverter::GetPThreshMax() const { return HiddenVal(pi_MPPTThresh_PNomMax, 5) / 100 * PNomConv * 1000; }

int TConverter::NDecPower(int aOption) const {
  auto byPower = [this] {
    if (PNomConv < 0.05) return 3;
    if (PNomConv < 0.5) return 2;
    if (PNomConv < 5) return 1;
    return 0;
  };
  // Option 1 tests strict limits and option 5 inclusive ones, so exactly 0.5 kW gives 1 decimal
  // under option 1 but 3 under option 5.
  switch (aOption) {
    case 1:
      return byPower();
    case 2:
      if (UnitAff == uiW) return byPower();
      if (UnitAff == uikW) {
        if (PNomConv < 10) return 3;
        if (PNomConv < 100) return 2;
        if (PNomConv < 1000) return 1;
        return 0;
      }
      return 1;
    case 5: {
      const auto solarEdge = ConverterParentHooks().IsSolarEdge;
      if (Parent != nullptr && Parent->ObjPVType == pvGInverter && solarEdge != nullptr && solarEdge(*Parent)) return 1;
      if (PNomConv <= 0.5) return 3;
      if (PNomConv <= 10) return 2;
      if (PNomConv <= 80) return 1;
      return 0;
    }
    default:
      return 1;
  }
}

double TConverter::GetVminIn() {
  std::unique_ptr<TObjPV> inverter;
  const auto converterOf = ConverterParentHooks().ConverterOf;
  if (converterOf != nullptr && CreateObjPVOfType(pvGInverter, inverter).HasNoFatalError() && inverter) {
    // The converter belongs to the temporary inverter, so its voltage is copied out before the
    // inverter is released on return.
    if (const TConverter* c = converterOf(*inverter)) return c->VMppMin;
  }
  // No grid inverter class installed: the defaults of a converter owned by a grid inverter.
  TObjPV owner(pvGInverter, nullptr);
  // The owner is declared first because the converter keeps a bare pointer to it and must be
  // destroyed before it. InitInst gives such an owner a VMppMin of 0, which is what this path
  // returns.
  TConverter c(&owner);
  return c.VMppMin;
}

double TConverter::GetMaxEfficiency(int aNoProfil) const {
  const TProfile* p = ProfileOf(aNoProfil);
  if (p == nullptr) return 0;
  double best = 0;
  for (int32_t i = 1; i <= p->NPtsEff; ++i) {
    const TProfilePoint& pt = p->P(i);
    // Looking at the stored points is enough with linear segments, as the ratio Y/X cannot peak
    // between two points. Points at zero input are skipped to avoid the division.
    if (pt.X > 0) best = std::max(best, pt.Y / pt.X);
  }
  return best * 100;
}

double TConverter::GetPInEffMax(int aNoProfil) const {
  const TProfile* p = ProfileOf(aNoProfil);
  if (p == nullptr) return 0;
  double best = 0, x = 0;
  bool found = false;
  for (int32_t i = 2; i <= p->NPtsEff; ++i) {
    const TProfilePoint& pt = p->P(i);
    if (pt.X <= 1e-9) continue;
    const double e = pt.Y / pt.X;
    // The strict comparison keeps the earliest point among equals; without any usable point the
    // answer is 0.
    if (!found || e > best) {
      best = e;
      x = pt.X;
      found = true;
    }
  }
  return x;
}

double TConverter::GetEurEfficiency(int aNoProfil) const {
  // These are fractions of the nominal output power, shared by both weightings; a weight of 0
  // drops a fraction that the weighting does not use. Each set of weights adds up to 1, so the sum
  // below is a true average.
  static constexpr double kFractions[7] = {0.05, 0.10, 0.20, 0.30, 0.50, 0.75, 1.00};
  static constexpr double kEuro[7] = {0.03, 0.06, 0.13, 0.10, 0.48, 0, 0.20};
  static constexpr double kCEC[7] = {0, 0.04, 0.05, 0.12, 0.21, 0.53, 0.05};
  const double* w = UsesCECEfficiency() ? kCEC : kEuro;
  // The input powers of a three-voltage converter come from the one profile asked for, never from the
  // interpolation between the voltage profiles (as with its option bit 12 cleared: boost-ratio curves remain);
  // the owner's options are left untouched.
  const bool allowCurves = !is3Voltages() || is3BuckRatios();
  double sum = 0;
  for (int i = 0; i < 7; ++i) {
    const double pOut = kFractions[i] * PNomConv * 1000;
    const double pIn = PInBruteImpl(pOut, clLim, 0, aNoProfil, allowCurves);
    // At 10 kW the 50 % step asks 5000 W; an input of 5155 W adds 0.48 * 5000 / 5155 = 0.466 to
    // the European figure. A null nominal power makes every input 0 and the result 0.
    if (pIn > 1e-9) sum += w[i] * pOut / pIn;
  }
  return sum * 100;
}

double TConverter::EfficMaxEff(int aNoProfil) const {
  // An automatic profile is built from the stored figures, so these are returned as entered rather
  // than measured back from the curve.
  if (UsesProfilAuto()) {
    if (aNoProfil == 0) return EfficMax;
    if (aNoProfil >= 1 && aNoProfil <= 3) return EfficMaxV[static_cast<size_t>(aNoProfil)];
  }
  return GetMaxEfficiency(aNoProfil);
}

double TConverter::EfficEuroEff(int aNoProfil) const {
  if (UsesProfilAuto()) {
    if (aNoProfil == 0) return EfficEuro;
    if (aNoProfil >= 1 && aNoProfil <= 3) return EfficEuroV[static_cast<size_t>(aNoProfil)];
  }
  // An invalid number raises std::out_of_range from here, whereas GetMaxEfficiency answers 0 for
  // it.
  return GetEurEfficiency(aNoProfil);
}

// Overwrites the stored figures with those of profile 0. Under an automatic profile these same
// fields are what the profile is next built from, so values entered there are lost.
void TConverter::SetMaxAndEuroEfficiencies() {
  EfficMax = GetMaxEfficiency(0);
  EfficEuro = GetEurEfficiency(0);
}

}  // namespace tarvik
