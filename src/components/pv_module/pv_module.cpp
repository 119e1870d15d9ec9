/*
 * Gives a PV module its default state, copies it in depth, compares it with another as a bit mask,
 * and saves and restores its one-diode model. The constructor sets the plain values first and then
 * creates the parts it owns; a copy builds or refills those parts and makes this module their
 * parent. The flags in Calcul are shared by all of this: they tell which resistances are defaults,
 * they are compared, and they travel with a saved model. The registration functions at the end
 * tell the object lists how to create modules and their points, so they must run before such
 * objects are created through those lists.
 */
#include "components/pv_module/pv_module.h"

#include <cmath>

#include "base/environment/params.h"
#include "base/objects/tag_list_objects.h"
#include "util/files/path_utils.h"
#include "util/text/string_utils.h"

#if __has_include("components/pv_module/iam.h")
#include "components/pv_module/iam.h"
// Defined only when the header is found, so that the blocks using TIAM drop out of a build without
// it.
#define TARVIK_HAS_IAM 1
#endif
#include "components/pv_module/meas_points.h"
#include "components/pv_module/oper_points.h"
#if __has_include("components/pv_module/sandia_module.h")
#include "components/pv_module/sandia_module.h"
#define TARVIK_HAS_SANDIA 1
#endif

namespace tarvik {

// ---- Owned parts ----

void TPVModulePartsDeleter::operator()(TIAM* p) const noexcept {
#ifdef TARVIK_HAS_IAM
  // Deleting needs the complete class, which only its header provides. Without that header no TIAM
  // is created in this code, so there is nothing to free.
  delete p;
#else
  (void)p;
#endif
}
void TPVModulePartsDeleter::operator()(TOperPoints* p) const noexcept { delete p; }
void TPVModulePartsDeleter::operator()(TMeasPoints* p) const noexcept { delete p; }
void TPVModulePartsDeleter::operator()(TSandiaPanneauPV* p) const noexcept {
#ifdef TARVIK_HAS_SANDIA
  delete p;
#else
  (void)p;
#endif
}

// ---- Creation ----

TPVModule::TPVModule(TObjPV* parent) : TObjPV(pvModule, parent) {
  // During construction this call resolves to this class's own InitInst, even for a derived
  // object, so a derived class must initialise its own fields. OperPoints is still null at this
  // point.
  InitInst();
  // Room for eight saved models, so that usual nesting of PushModel does not reallocate.
  fModelStack.reserve(8);
#ifdef TARVIK_HAS_IAM
  IAM.reset(new TIAM(this));
#endif
  Commercial = std::make_unique<TCommercial>(this);
}

TPVModule::~TPVModule() {
  // The owned parts go first to last, the fitted models after them, rather than in the reverse order of their
  // declaration the members would otherwise be freed in.
  RpMesure.reset();
  SandiaModule.reset();
  IAM.reset();
  OperPoints.reset();
  MeasPoints.reset();
  Commercial.reset();
  fModelStack.clear();
}

std::unique_ptr<TTaggedObject> TPVModule::NewInstance() const { return std::make_unique<TPVModule>(); }

void TPVModule::InitInst(int options) {
  TObjPV::InitInst(options);
  // An assignment, so every other flag is cleared. Both resistances start as defaults, which fits
  // their undefined values below.
  Calcul = (1u << kPVMWritten) | (1u << kPVMRShuntDefault) | (1u << kPVMRSerieDefault);
  Comment.clear();
  Technol = mtNotSpec;
  NCelS = kPVUndefInt;
  NCelP = 1;
  NDiode = 1;
  NOperPts = 0;
  NMeasPts = 0;
  // kPVUndef marks a value as not given, which differs from a real 0. Code that reads such a field
  // has to test it with IsPVUndef first.
  PNom = kPVUndef;
  BiFacialityFactor = 0;
  FrontSurface = fsNotDef;
  VMaxIEC = VMaxUL = kPVUndef;
  CellWidthSpec = CellHeightSpec = CellAreaSpec = kPVUndef;
  GRef = 1000;
  TRef = 25;
  Absorb = 0.9;
  ISC = MuISC = Voc = muVocSpec = Imp = Vmp = kPVUndef;
  // Read from the global parameters at this moment, as RDiode is below. A later change of the
  // parameters does not reach a module already initialised.
  VRevDiode = GlobalParams().GetVal(pi_DiodeShuntVolt, -0.7);
  ARev = 3.2;
  BRev = kPVUndef;
  Rshunt = Rserie = RShunt_0 = RShuntExp = kPVUndef;
  muPMaxReq = muGamma = D2MuTau = kPVUndef;
  AirMassRef = 1.5;
  IMaxDiode = kPVUndef;
  LargApp = LongApp = 0;
  PNomTolLow = PNomTolUp = LightSoak = LidLossF = kPVUndef;
  SandiaAMCorr = 50;
  RelEffic800 = RelEffic700 = RelEffic600 = RelEffic400 = RelEffic200 = kPVUndef;
  ConcentrFactor = 500;
  FullAcceptAngle = 0.01745329;
  NullAcceptAngle = 0.03490658;
  FracDiffus = 0;
  ConcParams.fill(0.0);
  PmpDegradFactor = 0;
  ImpDegradFactor = 50;
  muRp_T = muRs_G = muRs_T = muGamma_G = muGamma_T = muGamma_T2 = muIoref_G = 0;
  Reserve2 = 0;
  PQualFact = UQualFact = 0;
  RP0Fit = RPExpFit = 0;
  // The parameter is in a unit a thousand times smaller than RDiode's: 10.0 gives 0.01.
  RDiode = GlobalParams().GetVal(pi_DiodeShuntRes, 10.0) / 1000.0;
  VBiFix = 0;
  VocIN = VocCorr = kPVUndef;
  // The list object is kept and only emptied; it is null when the constructor calls this.
  if (OperPoints) OperPoints->Clear();
}

// ---- Copy ----

void TPVModule::CopyInst(const TObjPV& source) {
  // Needed because the code below resets OperPoints and SandiaModule before reading them from the
  // source. On a self-copy they would be lost.
  if (&source == this) return;
  const auto* s = dynamic_cast<const TPVModule*>(&source);
  // Tested before the base copy, so a source of another class leaves this module entirely
  // unchanged.
  if (s == nullptr) return;
  TObjPV::CopyInst(source);
  // The fields are copied one by one, so a new field must be added here too or copies will lose
  // it. fModelStack is left alone: a later PopModel brings back what this module had pushed, not
  // what the source had.
  Technol = s->Technol;
  NCelS = s->NCelS;
  NCelP = s->NCelP;
  NDiode = s->NDiode;
  SubModLayout = s->SubModLayout;
  NOperPts = s->NOperPts;
  NMeasPts = s->NMeasPts;
  PNom = s->PNom;
  BiFacialityFactor = s->BiFacialityFactor;
  FrontSurface = s->FrontSurface;
  VMaxIEC = s->VMaxIEC;
  VMaxUL = s->VMaxUL;
  CellWidthSpec = s->CellWidthSpec;
  CellHeightSpec = s->CellHeightSpec;
  CellAreaSpec = s->CellAreaSpec;
  GRef = s->GRef;
  TRef = s->TRef;
  Absorb = s->Absorb;
  ISC = s->ISC;
  MuISC = s->MuISC;
  Voc = s->Voc;
  muVocSpec = s->muVocSpec;
  Imp = s->Imp;
  Vmp = s->Vmp;
  VRevDiode = s->VRevDiode;
  ARev = s->ARev;
  BRev = s->BRev;
  Rshunt = s->Rshunt;
  Rserie = s->Rserie;
  RSMax = s->RSMax;
  RShunt_0 = s->RShunt_0;
  RShuntExp = s->RShuntExp;
  RshuntDef = s->RshuntDef;
  RserieDef = s->RserieDef;
  Rshunt_0Def = s->Rshunt_0Def;
  IPhRef = s->IPhRef;
  I0Ref = s->I0Ref;
  Gamma = s->Gamma;
  muPMaxReq = s->muPMaxReq;
  muGamma = s->muGamma;
  D2MuTau = s->D2MuTau;
  AirMassRef = s->AirMassRef;
  IMaxDiode = s->IMaxDiode;
  LargApp = s->LargApp;
  LongApp = s->LongApp;
  PNomTolLow = s->PNomTolLow;
  PNomTolUp = s->PNomTolUp;
  LightSoak = s->LightSoak;
  LidLossF = s->LidLossF;
  SandiaAMCorr = s->SandiaAMCorr;
  RelEffic800 = s->RelEffic800;
  RelEffic700 = s->RelEffic700;
  RelEffic600 = s->RelEffic600;
  RelEffic400 = s->RelEffic400;
  RelEffic200 = s->RelEffic200;
  ConcentrFactor = s->ConcentrFactor;
  FullAcceptAngle = s->FullAcceptAngle;
  NullAcceptAngle = s->NullAcceptAngle;
  FracDiffus = s->FracDiffus;
  ConcParams = s->ConcParams;
  PmpDegradFactor = s->PmpDegradFactor;
  ImpDegradFactor = s->ImpDegradFactor;
  muRp_T = s->muRp_T;
  muRs_G = s->muRs_G;
  muRs_T = s->muRs_T;
  muGamma_G = s->muGamma_G;
  muGamma_T = s->muGamma_T;
  muGamma_T2 = s->muGamma_T2;
  muIoref_G = s->muIoref_G;
  Reserve2 = s->Reserve2;
  PQualFact = s->PQualFact;
  UQualFact = s->UQualFact;
  IQualFact = s->IQualFact;
  RP0Fit = s->RP0Fit;
  RPExpFit = s->RPExpFit;
  IMax = s->IMax;
  VMax = s->VMax;
  PMax = s->PMax;
  IMppTmax = s->IMppTmax;
  IscTMax = s->IscTMax;
  VMppTMax = s->VMppTMax;
  PMppTMax = s->PMppTMax;
  VmppTMin = s->VmppTMin;
  ImppTMin = s->ImppTMin;
  PMppOper = s->PMppOper;
  IMppOper = s->IMppOper;
  VMppOper = s->VMppOper;
  VocOper = s->VocOper;
  IscOper = s->IscOper;
  VocMax = s->VocMax;
  muPMax = s->muPMax;
  muVocMod = s->muVocMod;
  I0 = s->I0;
  EfficB = s->EfficB;
  EfficC = s->EfficC;
  FF = s->FF;
  RDiode = s->RDiode;
  VBiFix = s->VBiFix;
  VocIN = s->VocIN;
  VocCorr = s->VocCorr;
  D2MuTauMax = s->D2MuTauMax;
  muPMaxD2mt = s->muPMaxD2mt;
  muPMaxReqIN = s->muPMaxReqIN;
#ifdef TARVIK_HAS_IAM
  // A source without a TIAM leaves this module's own in place. The parent is set after the copy so
  // that the part points to this module and not to the source.
  if (!IAM) IAM.reset(new TIAM(this));
  if (s->IAM) IAM->CopyInst(*s->IAM);
  IAM->SetParentObj(this);
#endif
  // Dropped first, so that a source without operating points leaves none here, unlike IAM and
  // Commercial, which are kept.
  OperPoints.reset();
  if (s->OperPoints) {
    OperPoints.reset(new TOperPoints(this));
    OperPoints->CopyInst(*s->OperPoints);
    OperPoints->SetParentModule(this);
  }
  if (!Commercial) Commercial = std::make_unique<TCommercial>(this);
  if (s->Commercial) Commercial->CopyInst(*s->Commercial);
  Commercial->SetParentObj(this);
  // The measured shunt profile is rebuilt by its own owner, never shared.
  RpMesure.reset();
  // The Sandia parameters travel with the module: a copy without them would silently switch a module that
  // uses the Sandia model back to the one-diode model.
  SandiaModule.reset();
#ifdef TARVIK_HAS_SANDIA
  if (s->SandiaModule) {
    SandiaModule.reset(new TSandiaPanneauPV(this));
    SandiaModule->CopyInst(*s->SandiaModule);
    SandiaModule->SetParentObj(this);
  }
#endif
}

// ---- Comparison ----

namespace {
// Two undefined values count as equal, since their difference never exceeds the tolerance. DiffGE
// differs only at the limit itself, where it already reports a difference.
inline bool Diff(double a, double b, double t) { return std::fabs(a - b) > t; }
inline bool DiffGE(double a, double b, double t) { return std::fabs(a - b) >= t; }
// Two values at or below 0.01 are equal however far apart they are, so a zero matches a negative
// value. 0 against 0.02 differs, while 0.005 against 0.012 does not.
inline bool RelEffDiff(double a, double b) { return (a > 0.01 || b > 0.01) && std::fabs(a - b) > 0.01; }
}  // namespace

// Returns 0 for equal modules, otherwise one bit per group of fields that differs. Without
// complete, testing stops after the first group with a difference, so the mask then proves
// inequality but does not list everything. The file name and the cell sizes are tested in either
// case.
uint32_t TPVModule::isEqual(const TPVModule& o, bool complete) const {
  uint32_t r = 0;
  if (Commercial && o.Commercial) {
    // The commercial part's result goes into the same word as the bits below, so a low bit may
    // come from either source. When only one module has a commercial part, all eight low bits are
    // set.
    r = Commercial->isEqual(*o.Commercial, complete);
  } else if (static_cast<bool>(Commercial) != static_cast<bool>(o.Commercial)) {
    r = 0xFFu;
  }
  if (NomF != o.NomF) r |= 1u << 0;
  if (isCellSizesSpec() != o.isCellSizesSpec() || Diff(CellHeightSpec, o.CellHeightSpec, 0.001) ||
      Diff(CellWidthSpec, o.CellWidthSpec, 0.001))
    r |= 1u << 5;
  // Reads r at each call, so a difference found in one group stops the following ones unless
  // complete is set.
  auto go = [&]() { return complete || r == 0; };
  if (go() && (Diff(PNom, o.PNom, 0.2) || Diff(PNomTolLow, o.PNomTolLow, 0.1) || Diff(PNomTolUp, o.PNomTolUp, 0.1)))
    r |= 1u << 8;
  if (go() && (Technol != o.Technol || NCelS != o.NCelS || NCelP != o.NCelP)) r |= 1u << 9;
  if (go() && (Diff(GRef, o.GRef, 1) || Diff(TRef, o.TRef, 0.5) || Diff(ISC, o.ISC, 0.002) || Diff(Voc, o.Voc, 0.01) ||
               Diff(Imp, o.Imp, 0.002) || Diff(Vmp, o.Vmp, 0.01)))
    r |= 1u << 10;
  if (go() && (Diff(MuISC, o.MuISC, 0.01) || Diff(muPMaxReq, o.muPMaxReq, 0.001))) r |= 1u << 11;
  if (go() && (Diff(Rshunt, o.Rshunt, 1) || Diff(RShunt_0, o.RShunt_0, 1) || Diff(RShuntExp, o.RShuntExp, 0.1) ||
               Diff(Rserie, o.Rserie, 0.001) || Diff(D2MuTau, o.D2MuTau, 0.05)))
    r |= 1u << 12;
  if (go() && (SubModLayout != o.SubModLayout || FrontSurface != o.FrontSurface || NDiode != o.NDiode ||
               Diff(BiFacialityFactor, o.BiFacialityFactor, 0.01) || Diff(VMaxIEC, o.VMaxIEC, 1) ||
               Diff(VMaxUL, o.VMaxUL, 1) || Diff(Absorb, o.Absorb, 0.05) || Diff(VRevDiode, o.VRevDiode, 0.1) ||
               Diff(ARev, o.ARev, 0.1) || Diff(BRev, o.BRev, 0.1) || Diff(LidLossF, o.LidLossF, 0.01) ||
               Diff(LightSoak, o.LightSoak, 0.01) || Diff(muVocSpec, o.muVocSpec, 1)))
    r |= 1u << 13;
  if (go() && (Diff(LargApp, o.LargApp, 0.005) || Diff(LongApp, o.LongApp, 0.005) ||
               Diff(AirMassRef, o.AirMassRef, 0.01)))
    r |= 1u << 14;
  if (go()) {
    // The exclusive or keeps the flags that differ, and the mask keeps those that matter; any
    // other flag may differ without making the modules unequal. Bits 8, 9, 10 and 22, which the
    // low-light transfer changes, are all in the mask.
    constexpr uint32_t mask = (1u << 5) | (1u << 6) | (1u << 7) | (1u << 8) | (1u << 9) | (1u << 10) | (1u << 11) |
                              (1u << 12) | (1u << 14) | (1u << 16) | (1u << 20) | (1u << 21) | (1u << 22) |
                              (1u << 23) | (1u << 24) | (1u << 25);
    if (((Calcul ^ o.Calcul) & mask) != 0) r |= 1u << 15;
  }
  if (go() && (RelEffDiff(RelEffic800, o.RelEffic800) || RelEffDiff(RelEffic700, o.RelEffic700) ||
               RelEffDiff(RelEffic600, o.RelEffic600) || RelEffDiff(RelEffic400, o.RelEffic400) ||
               RelEffDiff(RelEffic200, o.RelEffic200)))
    r |= 1u << 16;
#ifdef TARVIK_HAS_IAM
  // Bit 0 of the TIAM comparison is masked out, so a difference reported there alone does not
  // count.
  if (go() && IAM && o.IAM && (IAM->IsEqual(*o.IAM, -1) & ~1u) != 0) r |= 1u << 17;
  if (go() && static_cast<bool>(IAM) != static_cast<bool>(o.IAM)) r |= 1u << 17;
#endif
  if (go()) {
    bool d = DiffGE(ConcentrFactor, o.ConcentrFactor, 0.01) || DiffGE(FullAcceptAngle, o.FullAcceptAngle, 0.01) ||
             DiffGE(NullAcceptAngle, o.NullAcceptAngle, 0.01) || DiffGE(FracDiffus, o.FracDiffus, 0.01);
    // Elements 1 to 12 are compared and element 0 is not, so ConcParams must hold at least 13. The
    // loop ends at the first difference.
    for (size_t i = 1; i <= 12 && !d; ++i) d = DiffGE(ConcParams[i], o.ConcParams[i], 0.001);
    if (d) r |= 1u << 18;
  }
  // Only the presence of the measured profile is compared, not its points. As CopyInst drops the
  // profile, a full comparison of such a module with its fresh copy sets this bit.
  if (go() && static_cast<bool>(RpMesure) != static_cast<bool>(o.RpMesure)) r |= 1u << 19;
  if (go()) {
    // Presence is tested first, so that the contents are compared only when both lists exist.
    if (static_cast<bool>(OperPoints) != static_cast<bool>(o.OperPoints)) {
      r |= 1u << 20;
    } else if (OperPoints && OperPoints->IsEqual(*o.OperPoints) != 0) {
      r |= 1u << 20;
    }
  }
  return r;
}

// Adds the module's differences to those of the base class in one word, always with the complete
// comparison. For an object of another class only the base result is returned.
uint32_t TPVModule::IsEqual(const TObjPV& ref, uint32_t calculMask, bool compareComment) const {
  uint32_t r = TObjPV::IsEqual(ref, calculMask, compareComment);
  if (const auto* o = dynamic_cast<const TPVModule*>(&ref)) r |= isEqual(*o, true);
  return r;
}

// ---- Model stack ----

void TPVModule::PushModel() {
  // The values are listed in the order of TPVModuleModel's fields; a field added there needs its
  // place here and in PopModel.
  fModelStack.push_back(TPVModuleModel{Calcul, Rserie, Rshunt, RShunt_0, RShuntExp, RSMax, IPhRef, I0Ref, Gamma,
                                       muVocMod, muGamma, D2MuTau});
  // The model worked on after a push starts without a muGamma correction; the saved value returns
  // with PopModel.
  muGamma = 0;
}

// Restores the latest push, so calls must nest as pairs. With nothing saved it changes nothing.
void TPVModule::PopModel() {
  if (fModelStack.empty()) return;
  // Copied out because pop_back destroys the stored element before its values are used.
  const TPVModuleModel m = fModelStack.back();
  fModelStack.pop_back();
  Calcul = m.Calcul;
  Rserie = m.RSerie;
  Rshunt = m.RShunt;
  RShunt_0 = m.RShunt_0;
  RShuntExp = m.RShuntExp;
  RSMax = m.RSMax;
  IPhRef = m.IPhRef;
  I0Ref = m.I0Ref;
  Gamma = m.Gamma;
  muVocMod = m.muVocMod;
  muGamma = m.muGamma;
  D2MuTau = m.D2MuTau;
}

// Works directly from module to module and leaves both stacks alone. Calcul is replaced whole,
// including any flags unrelated to the resistances.
void TPVModule::CopyModel(const TPVModule& aModule) {
  Calcul = aModule.Calcul;
  Rserie = aModule.Rserie;
  Rshunt = aModule.Rshunt;
  RSMax = aModule.RSMax;
  IPhRef = aModule.IPhRef;
  I0Ref = aModule.I0Ref;
  Gamma = aModule.Gamma;
  muVocMod = aModule.muVocMod;
  muGamma = aModule.muGamma;
  D2MuTau = aModule.D2MuTau;
}

// ---- Small queries ----

bool TPVModule::IsSTCRef() const { return std::fabs(GRef - 1000.0) <= 1.0 && std::fabs(TRef - 25.0) <= 1.0; }

// Setting the flag also brings in the stored default, but only when it is above 1e-9; until one
// has been computed, Rshunt keeps its value. Clearing the flag never changes Rshunt.
void TPVModule::SetRShuntDefault(bool aDefault) {
  SetCalculBit(kPVMRShuntDefault, aDefault);
  if (aDefault && RshuntDef > 1e-9) Rshunt = RshuntDef;
}

void TPVModule::SetRSerieDefault(bool aDefault) {
  SetCalculBit(kPVMRSerieDefault, aDefault);
  if (aDefault && RserieDef > 1e-9) Rserie = RserieDef;
}

// Follows the same rule as SetRShuntDefault. Code that must keep its own RShunt_0 while the flag
// is set uses SetCalculBit directly, as TransferLowLightToModule does.
void TPVModule::SetRSh0Default(bool aDefault) {
  SetCalculBit(kPVMRSh0Default, aDefault);
  if (aDefault && Rshunt_0Def > 1e-9) RShunt_0 = Rshunt_0Def;
}

// The parent stays the owner of the result. Callers must expect null, both for a module without a
// parent and for one placed under another kind of object.
TObjPV* TPVModule::SubArray() const {
  TObjPV* p = GetParentObj();
  return (p != nullptr && p->ObjPVType == pvSubArray) ? p : nullptr;
}

std::string TPVModule::NomFDefault() const {
  std::string manuf;
  std::string model;
  if (Commercial) {
    // Trimmed before the search, because a leading space would otherwise leave the manufacturer's
    // part empty.
    const std::string m = TrimSpaces(Commercial->Manufacturer);
    const size_t sp = m.find(' ');
    manuf = sp == std::string::npos ? m : m.substr(0, sp);
    for (char c : Commercial->Model)
      if (c != ' ') model.push_back(c);
  }
  // Manufacturer "Alpha Beta" and model "X 100-M" give "Alpha_X100-M.pan" here, and the loop below
  // then turns the hyphen into an underscore. Without a commercial part the name passed on is just
  // "_.pan".
  std::string name = NomFichValide(manuf + "_" + model + ".pan", false, false);
  for (char& c : name)
    if (c == '-') c = '_';
  return name;
}

// ---- Factory ----

bool RegisterPVModulePointElements() {
  RegisterListElementClass(toOperPoints, [](TTaggedObject* parent, int) -> std::unique_ptr<TTaggedObject> {
    // A parent that is not a module, or one without an OperPoints list, gives a point tied to no
    // list. The list should therefore exist before its points are created.
    auto* module = dynamic_cast<TPVModule*>(parent);
    return std::make_unique<TOperPoint>(module != nullptr ? module->OperPoints.get() : nullptr);
  });
  // Measured points need no parent, so it is ignored. The function returns the result of this
  // registration only.
  return RegisterListElementClass(toMeasPoints, [](TTaggedObject*, int) -> std::unique_ptr<TTaggedObject> {
    return std::make_unique<TMeasPoint>(0, 0);
  });
}

bool RegisterPVModuleClass() {
  // The point classes are registered along with the module, so one call is enough for both. Their
  // result is dropped, and the value returned concerns the module class alone.
  RegisterPVModulePointElements();
#if __has_include("components/pv_module/sandia_module.h")
  RegisterObjPVClass(pvSandiaModule, [] { return std::unique_ptr<TObjPV>(new TSandiaPanneauPV()); });
#endif
  // Lists create and load plain modules, not modules with their shading model (TPVModuleShd, made by the shading
  // tools from a module): a module whose own class is not its copy's (NewInstance gives a TPVModule) could not be
  // put back as it was after a failed read (TObjPV::ReadObjet), so an unreadable file would leave a half-read module.
  return RegisterObjPVClass(pvModule, [] { return std::unique_ptr<TObjPV>(new TPVModule()); });
}

}  // namespace tarvik
