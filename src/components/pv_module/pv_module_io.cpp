// The ".PAN" file of a PV module: the tagged text form and the older line layout with binary reals (both read and
// written), followed by the normalisation every reader applies.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <exception>
#include <limits>
#include <string>

#include "base/environment/app_version.h"
#include "base/objects/tag_list_objects.h"
#include "base/objects/tag_pv_object.h"
#include "components/io/held_decimals.h"
#include "components/pv_module/meas_points.h"
#include "components/pv_module/oper_points.h"
#include "components/pv_module/pv_module.h"
#include "util/core/log.h"
#include "util/core/runtime_env.h"
#include "util/files/dos_str.h"
#include "util/files/read_limits.h"
#include "util/math/tags_profile.h"
#include "util/tags/enum_labels.h"
#include "util/tags/tag_list.h"
#include "util/tags/tags_enum.h"
#include "util/tags/tags_real.h"
#include "util/text/number_format.h"
#include "util/text/number_parse.h"
#include "util/text/separated_fields.h"
#include "util/text/string_utils.h"

#if __has_include("components/pv_module/iam.h")
#include "components/pv_module/iam.h"
#define TARVIK_HAS_IAM 1
#endif

namespace tarvik {

namespace {

static_assert(sizeof(tSubModLayout) == 1, "the layout aliases are stored as one byte");

// Write rules of the module tags.
constexpr int32_t kR0 = 0;                   // defined and not zero
constexpr int32_t kRZ = kTagOptWriteZero;    // defined, zero included
constexpr int32_t kRU = kTagRealWriteUndef;  // not zero, undefined included
constexpr int32_t kE = kTagOptEnumWithPrefix;

constexpr std::string_view kTechnolLabels[] = {"",
                                               "Si-mono",
                                               "Si-poly",
                                               "Si-EFG",
                                               "a-Si:H single",
                                               "a-Si:H tandem",
                                               "a-Si:H tripple",
                                               "uCSi-aSi:H",
                                               "CdTe",
                                               "CIS",
                                               "CSG",
                                               "HIT",
                                               "GaAs",
                                               "GaInP2/GaAs/Ge",
                                               "Organic",
                                               "Not Specified"};

// Technology codes of the oldest binary identity (1..12).
constexpr tModTechnol kOldTechnolCodes[] = {mtSiMono, mtSiPoly,  mtasiH_Single,  mtasiH_Tandem, mtasiH_Tripple, mtCdTe,
                                            mtCIS,    mtuCSi_aSiH, mtGaInP2GaAsGe, mtHIT,       mtGaAs,         mtNotSpec};

bool Below(double x, double eps = 1e-9) { return std::fabs(x) < eps; }

// The version of the file an object was read from. A tagged file written by a process that never set its version
// carries 0.0.0: it comes from this program, and must not take the adjustments meant for very old files.
TVersion FileVersion(const TObjPV& obj) {
  const TVersion v = obj.GetVersion();
  return (v.Major == 0 && v.Minor == 0 && v.Release == 0) ? kAppVersion : v;
}

// The module's two lists of one-line points, in place inside the module's block, preceded by an empty line:
//   I   "OperPoints, list of=N tOperPoint"   (or "MeasPoints, list of=N tMeasPoint")
//   I+2 "Point_1=<the point's line>" ...
//   I   "End of List OperPoints"
// The common list tag, bound to the module's own point lists (they are not lists of tagged objects: the low-light
// points keep their working module, the measured points their fitted profile). The module stands as the parent:
// the element creators take its point list from it. Reading creates the module's list when it has none.
class TTagModulePoints final : public TTagListObjects {
 public:
  TTagModulePoints(std::string aName, TPVModule* aModule, tTaggedObjectType aKind, int32_t aIndent)
      : TTagListObjects(std::move(aName), nullptr, aIndent, 1 << 12 /* an empty line before */, aKind,
                        aModule), fModule(aModule) {
    static const bool registered = RegisterPVModulePointElements();
    (void)registered;
    VarAdr = aModule;
  }
  std::string_view ClassName() const override { return "TTagModulePoints"; }

  tErrorRec ReadTag(TDOSStr& S) override {
    if (TaggedObjectType == toOperPoints && !fModule->OperPoints) fModule->OperPoints.reset(new TOperPoints(fModule));
    if (TaggedObjectType == toMeasPoints && !fModule->MeasPoints)
      fModule->MeasPoints.reset(new TMeasPoints(fModule, 0));
    tErrorRec rec = TTagListObjects::ReadTag(S);
    if (TaggedObjectType == toMeasPoints) {
      fModule->MeasPoints->SetCubicProfile();
      fModule->MeasPoints->MeasModif = false;
    }
    return rec;
  }

 protected:
  bool HasList() const override { return true; }
  size_t ItemCount() const override {
    if (TaggedObjectType == toOperPoints) return fModule->OperPoints ? fModule->OperPoints->Points.size() : 0;
    return fModule->MeasPoints ? fModule->MeasPoints->Points.size() : 0;
  }
  TTaggedObject* ItemAt(size_t i) const override {
    if (TaggedObjectType == toOperPoints) return fModule->OperPoints->Points[i].get();
    return &fModule->MeasPoints->Points[i];
  }
  void Append(std::unique_ptr<TTaggedObject> e) override {
    if (TaggedObjectType == toOperPoints) {
      if (auto* p = dynamic_cast<TOperPoint*>(e.get())) {
        e.release();
        p->OperPointsPar = fModule->OperPoints.get();
        fModule->OperPoints->Points.emplace_back(p);
      }
    } else if (const auto* p = dynamic_cast<const TMeasPoint*>(e.get())) {
      fModule->MeasPoints->AddItem(p->MeasVoltage, p->MeasCurrent);
    }
  }

 private:
  TPVModule* fModule;
};

// Whether the measured points are worth storing (at least 8 points with currents and voltages defined).
bool MeasPointsToWrite(TMeasPoints* m) {
  if (m == nullptr || m->Count() == 0) return false;
  m->SetCubicProfile();
  std::string why;
  return m->IsValidMeasure(why);
}

}  // namespace

std::string_view PVModuleTechnolLabel(tModTechnol aTechnol) {
  const auto i = static_cast<size_t>(aTechnol);
  return i < std::size(kTechnolLabels) ? kTechnolLabels[i] : std::string_view{};
}

// ---- Tagged form ----

void TPVModule::SetTagList(int options) {
  TObjPV::SetTagList(options);
  const bool reading = (options & 1) != 0;
  TTagList& l = *TagList;
  const int32_t ind = l.NSPIndent;
  if (Commercial)
    l.AddNew<TTagPVObject>("Commercial", *Commercial, ind,
                           (1 << 12) | (1 << 13) | kObjPVOptNoVersion | kObjPVOptNoParObj, this);
  l.AddNew<TTagEnum>("Technol", &Technol, ind, kE);
  l.AddNew<TTagInteger>("NCelS", &NCelS, ind);
  l.AddNew<TTagInteger>("NCelP", &NCelP, ind, kTagOptWriteZero);
  l.AddNew<TTagInteger>("NDiode", &NDiode, ind);
  if (reading) {
    auto* layout = reinterpret_cast<uint8_t*>(&SubModLayout);
    l.AddNew<TTagByte>("PartDiode", layout, ind);
    l.AddNew<TTagByte>("SubModLayout", layout, ind);
  }
  l.AddNew<TTagEnum>("SubModuleLayout", &SubModLayout, ind, kE);
  l.AddNew<TTagEnum>("FrontSurface", &FrontSurface, ind, kE);
  l.AddNew<TTagReal>("GRef", &GRef, ind, kR0, 0);
  l.AddNew<TTagReal>("TRef", &TRef, ind, kR0, 1);
  l.AddNew<TTagReal>("PNom", &PNom, ind, kRU, 1);
  l.AddNew<TTagReal>("PNomTolLow", &PNomTolLow, ind, kRZ, 2);
  l.AddNew<TTagReal>("PNomTolUp", &PNomTolUp, ind, kRZ, 2);
  l.AddNew<TTagReal>("BifacialityFactor", &BiFacialityFactor, ind, kRZ, 3);
  l.AddNew<TTagReal>("Isc", &ISC, ind, kRZ, 3);
  l.AddNew<TTagReal>("Voc", &Voc, ind, kRZ, 2);
  l.AddNew<TTagReal>("Imp", &Imp, ind, kRZ, 3);
  l.AddNew<TTagReal>("Vmp", &Vmp, ind, kRZ, 2);
  // Written with up to 6 decimals where 2 would round it: a coefficient taken from a database line must read back
  // as it was written (see held_decimals.h).
  l.AddNew<TTagReal>("muISC", &MuISC, ind, kRZ, reading ? 2 : DecimalsHolding(MuISC, 2, 6));
  l.AddNew<TTagReal>("muVocSpec", &muVocSpec, ind, kRZ, 1);
  l.AddNew<TTagReal>("muPmpReq", &muPMaxReq, ind, kRZ, 3);
  l.AddNew<TTagReal>("RShunt", &Rshunt, ind, kRZ, 0);
  l.AddNew<TTagReal>("Rp_0", &RShunt_0, ind, kRZ, 0);
  l.AddNew<TTagReal>("Rp_Exp", &RShuntExp, ind, kRZ, 2);
  l.AddNew<TTagReal>("RSerie", &Rserie, ind, kRZ, 3);
  l.AddNew<TTagReal>("Gamma", &Gamma, ind, kRZ, 3);
  l.AddNew<TTagReal>("muGamma", &muGamma, ind, kRZ, 4);
  l.AddNew<TTagReal>("D2MuTau", &D2MuTau, ind, kR0, 3);
  l.AddNew<TTagReal>("VMaxIEC", &VMaxIEC, ind, kR0, 0);
  l.AddNew<TTagReal>("VMaxUL", &VMaxUL, ind, kR0, 0);
  l.AddNew<TTagReal>("Absorb", &Absorb, ind, kR0, 2);
  l.AddNew<TTagReal>("ARev", &ARev, ind, kRZ, 3);
  l.AddNew<TTagReal>("BRev", &BRev, ind, kRZ, 3);
  l.AddNew<TTagReal>("RDiode", &RDiode, ind, kRZ, 3);
  l.AddNew<TTagReal>("VRevDiode", &VRevDiode, ind, kRZ, 2);
  l.AddNew<TTagReal>("IMaxDiode", &IMaxDiode, ind, kR0, 1);
  l.AddNew<TTagReal>("AirMassRef", &AirMassRef, ind, kR0, 3);
  if (reading || IsDegraded()) {
    l.AddNew<TTagReal>("PmpDegradFactor", &PmpDegradFactor, ind, kR0, 2);
    l.AddNew<TTagReal>("ImpDegradFactor", &ImpDegradFactor, ind, kR0, 2);
  }
  if (reading) l.AddNew<TTagReal>("CellArea", &CellAreaSpec, ind, kR0, 1);
  if (reading || isCellSizesSpec()) {
    l.AddNew<TTagReal>("CellWidth", &CellWidthSpec, ind, kR0, 3);
    l.AddNew<TTagReal>("CellHeight", &CellHeightSpec, ind, kR0, 3);
  }
  l.AddNew<TTagReal>("AppWidth", &LargApp, ind, kR0, 3);
  l.AddNew<TTagReal>("Applength", &LongApp, ind, kR0, 3);
  l.AddNew<TTagReal>("LightSoak", &LightSoak, ind, kR0, 2);
  l.AddNew<TTagReal>("LIDLoss", &LidLossF, ind, kR0, 2);
  l.AddNew<TTagReal>("SandiaAMCorr", &SandiaAMCorr, ind, kR0, 3);
  l.AddNew<TTagReal>("RelEffic800", &RelEffic800, ind, kR0, 2);
  l.AddNew<TTagReal>("RelEffic700", &RelEffic700, ind, kR0, 2);
  l.AddNew<TTagReal>("RelEffic600", &RelEffic600, ind, kR0, 2);
  l.AddNew<TTagReal>("RelEffic400", &RelEffic400, ind, kR0, 2);
  l.AddNew<TTagReal>("RelEffic200", &RelEffic200, ind, kR0, 2);
  if (reading || IsConcentrating()) {
    l.AddNew<TTagReal>("ConcentrFactor", &ConcentrFactor, ind, kR0, 2);
    l.AddNew<TTagReal>("FullAcceptAngle", &FullAcceptAngle, ind, kR0 | kTagRealAngle, 2);
    l.AddNew<TTagReal>("NullAcceptAngle", &NullAcceptAngle, ind, kR0 | kTagRealAngle, 2);
    l.AddNew<TTagReal>("DiffuseFrac", &FracDiffus, ind, kR0, 3);
    l.AddNew<TTagRealArray>("ConcParams", &ConcParams[1], ind, kTagOptWriteZero, 12, 3);
  }
#ifdef TARVIK_HAS_IAM
  if (IAM && (reading || isIAMExtSpecified()))
    l.AddNew<TTagPVObject>("IAM", *IAM, ind, (1 << 12) | kObjPVOptNoComment | kObjPVOptNoVersion, this);
#endif
  if (reading || (NOperPts > 0 && OperPoints))
    l.AddNew<TTagModulePoints>("OperPoints", this, toOperPoints, ind);
  if (reading || MeasPointsToWrite(MeasPoints.get()))
    l.AddNew<TTagModulePoints>("MeasPoints", this, toMeasPoints, ind);
  if (reading || (CalculBit(kPVMRpMesure) && RpMesure))
    l.AddNew<TTagCProfile>("RPMeasure", &RpMesure, ind, 0, 1, 1, 3);
  if (reading || CalculBit(kPVMExternalParams)) {
    l.AddNew<TTagReal>("muRp_T", &muRp_T, ind, kR0, 3);
    l.AddNew<TTagReal>("muRs_G", &muRs_G, ind, kR0, 3);
    l.AddNew<TTagReal>("muRs_T", &muRs_T, ind, kR0, 3);
    l.AddNew<TTagReal>("muGamma_G", &muGamma_G, ind, kR0, 3);
    l.AddNew<TTagReal>("muGamma_T", &muGamma_T, ind, kR0, 3);
    l.AddNew<TTagReal>("muGamma_T2", &muGamma_T2, ind, kR0, 3);
    l.AddNew<TTagReal>("muIoref_G", &muIoref_G, ind, kR0, 3);
  }
}

int TPVModule::Write(TDOSStr& stream) {
  WriteLogMsg("RelEffic800 = " + ReStrN(RelEffic800, 3), "TPVModule", "Write IN", ltDev);
  SetCalculBit(kPVMWritten, true);
  SetCalculBit(kPVMRpMesure, RpMesure && RpMesure->NPtsEff > 1);
  NOperPts = OperPoints ? OperPoints->Count() : 0;
  NMeasPts = MeasPoints ? MeasPoints->NValidPoints() : 0;
  if (Commercial) {
    Commercial->SetParentObj(this);
    Commercial->SetYears();
  }
  if (!GetModifBit(kModifOldLayout)) return TObjPV::Write(stream);
  return WriteLegacy(stream);
}

// The older line layout, for programs that read no tags: the version is stamped 6.3.9, and what that layout
// cannot hold (measured shunt profile, external parameters, points, sub-module layout) is left out.
int TPVModule::WriteLegacy(TDOSStr& S) {
  const uint32_t saved = Calcul;
  SetCalculBit(kPVMRpMesure, false);
  SetCalculBit(kPVMExternalParams, false);
  const TVersion written(6, 3, 9, 0);
  int n = 0;
  n += S.WriteLn("pv" + std::string(ObjPVTypeValueName(ObjPVType)).substr(2) + ";" + Comment);
  n += S.WriteLn("Version=" + std::to_string(written.Major) + "." + std::to_string(written.Minor) +
                 std::to_string(written.Release) + ";Flags=" + HexStrL(static_cast<int32_t>(Calcul), 8) + ";" +
                 std::to_string(ParObj1) + ";" + std::to_string(ParObj2));
  n += S.WriteLn(std::string(PVModuleTechnolLabel(Technol)) + ";" + std::to_string(NCelS) + ";" +
                 std::to_string(NCelP) + ";" + std::to_string(NDiode));
  const double reals[] = {PNom,        VMaxIEC,     VMaxUL,      ModuleArea(), CellAreaSpec, GRef,
                          TRef,        Absorb,      ISC,         MuISC,        Voc,          muVocSpec,
                          Imp,         Vmp,         VRevDiode,   ARev,         BRev,         Rshunt,
                          Rserie,      RSMax,       IPhRef,      I0Ref,        Gamma,        RShunt_0,
                          RShuntExp,   muPMaxReq,   muGamma,     D2MuTau,      AirMassRef,   IMaxDiode,
                          LargApp,     LongApp,     PNomTolLow,  PNomTolUp,    LightSoak,    LidLossF,
                          SandiaAMCorr, RelEffic800, RelEffic700, RelEffic600, RelEffic400,  RelEffic200};
  static_assert(std::size(reals) == 42, "the older layout holds 42 datasheet reals");
  for (double x : reals) n += S.WriteReal(x);
#ifdef TARVIK_HAS_IAM
  if (isIAMExtSpecified() && IAM) IAM->WritePartial(S);
#endif
  if (IsConcentrating()) {
    for (double x : {ConcentrFactor, FullAcceptAngle, NullAcceptAngle, FracDiffus, 0.0, 0.0, 0.0, 0.0})
      n += S.WriteReal(x);
    for (size_t i = 1; i <= 12; ++i) n += S.WriteReal(ConcParams[i]);
  }
  n += S.WriteCLN();
  if (Commercial) {
    // The commercial block keeps the tagged form (its older layout is not produced by this program); the
    // reader of the older layout takes either form.
    Commercial->NSPIndent = 0;
    n += Commercial->Write(S);
  }
  Calcul = saved;
  UsesTags = false;
  if (S.IOError == 0) SetObjectSaved();
  return n;
}

// ---- Reading ----

tErrorRec TPVModule::Read(TDOSStr& stream) {
  tErrorRec rec;
  try {
    OperPoints.reset(new TOperPoints(this));
    rec = TObjPV::Read(stream);
    // The object reader reads the whole tag list, not the header alone: its record also holds the warnings of
    // single tags, which must not keep a module from its normalisation. Only a file that is not this object
    // returns at once.
    const TErrorCode c = rec.ErrCode;
    if (c == efIOE_UnexpectedPVObject || c == efIOE_UnrecognizedPVObject || c == ewIOF_EndOfList) return rec;
    if (UsesTags) SetCalculBit(kPVMValidModel, false);
    NormaliseAfterRead(rec, stream.IOError == 0);
  } catch (const std::exception& e) {
    rec.SetError(egGEN_SystemException, {}, e.what());
    SetFatalError(true);
    SetCalculBit(kPVMValidModel, false);
    WriteLogMsg(e.what(), "PanneauPV", "Read", ltErr);
  }
  return rec;
}

tErrorRec TPVModule::ReadLegacyBody(TDOSStr& S) {
  tErrorRec rec;
  const TVersion v = FileVersion(*this);
  SubModLayout = slNotDef;
  NOperPts = 0;
  NMeasPts = 0;
  // 1. Identity.
  if (v.IsOlderThanOrEqualTo(3, 3, 9)) {
    int code = S.ReadByte();
    if (code < 1) code = 1;
    if (code > 12) code = 12;
    Technol = kOldTechnolCodes[code - 1];
    NCelS = S.ReadByte();
    NCelP = S.ReadByte();
    NDiode = S.ReadByte();
  } else {
    const std::string line = S.ReadLn();
    const std::vector<std::string> f = SplitFields(line, ';');
    auto field = [&](size_t i) -> std::string { return i < f.size() ? TrimSpaces(f[i]) : std::string{}; };
    size_t k = 0;
    Technol = TechnolByName(field(k++), true);
    NCelS = ValLongInt(field(k++));
    NCelP = ValLongInt(field(k++));
    NDiode = ValLongInt(field(k++));
    if (v.IsOlderThanOrEqualTo(5, 9, 1)) {
      LargApp = ValR(field(k++));
      LongApp = ValR(field(k++));
    }
    if (k < f.size()) {
      const int32_t layout = ValLongInt(field(k++));
      SubModLayout = (layout >= 0 && layout < static_cast<int32_t>(slLast)) ? static_cast<tSubModLayout>(layout)
                                                                              : slNotDef;
      NOperPts = k < f.size() ? ValLongInt(field(k++)) : 0;
      NMeasPts = k < f.size() ? ValLongInt(field(k++)) : 0;
    }
  }
  // 2. The datasheet block.
  double area = 0;
  double* block[] = {&PNom,  &VMaxIEC,   &VMaxUL, &area, &CellAreaSpec, &GRef,   &TRef,   &Absorb,
                     &ISC,   &MuISC,     &Voc,    &muVocSpec, &Imp,     &Vmp,    &VRevDiode, &ARev,
                     &BRev,  &Rshunt,    &Rserie, &RSMax,  &IPhRef,      &I0Ref,  &Gamma};
  for (double* p : block) *p = S.ReadReal();
  if (Absorb < 0.65 || Absorb > 0.95) Absorb = 0.9;
  // 3. The old single power tolerance.
  if (v.IsOlderThan(5, 9, 2)) {
    const double t = VMaxUL;
    PNomTolLow = -100.0 * t;
    if (Below(PNomTolLow)) {
      PNomTolLow = kPVUndef;
    } else if (PNomTolLow > -0.2) {
      PNomTolLow = 0;
    }
    PNomTolUp = IsPVUndef(PNomTolLow) ? kPVUndef : (PNomTolLow < -0.2 ? -PNomTolLow : 3.0);
    VMaxUL = kPVUndef;
  }
  // 4. Shunt law and temperature behaviour.
  if (v.IsNewerThanOrEqualTo(3, 1, 9)) {
    double* b[] = {&RShunt_0, &RShuntExp, &muPMaxReq, &muGamma, &D2MuTau, &AirMassRef, &IMaxDiode};
    for (double* p : b) *p = S.ReadReal();
  }
  // 5. Sizes, tolerances and low-light values.
  if (v.IsNewerThanOrEqualTo(5, 9, 2)) {
    double* b[] = {&LargApp,     &LongApp,     &PNomTolLow,  &PNomTolUp,   &LightSoak,   &LidLossF,
                   &SandiaAMCorr, &RelEffic800, &RelEffic700, &RelEffic600, &RelEffic400, &RelEffic200};
    for (double* p : b) *p = S.ReadReal();
  }
  // 6. Operating points. The header's counts are only claims: a point is made when its bytes are there, so that
  // a false count neither allocates nor loops beyond the data.
  if (!OperPoints) OperPoints.reset(new TOperPoints(this));
  for (int32_t i = 0; i < NOperPts && S.IOError == 0 && !S.EndFile(); ++i) OperPoints->AddPoint()->ReadOld(S);
  // 7. Measured points.
  if (NMeasPts > 0 && S.IOError == 0) {
    MeasPoints.reset(new TMeasPoints(this, 0));
    MeasPoints->Read(S, NMeasPts);
    MeasPoints->SetCubicProfile();
  }
  // 8. Incidence angle modifier.
#ifdef TARVIK_HAS_IAM
  if (isIAMExtSpecified()) {
    if (!IAM) IAM.reset(new TIAM(this));
    IAM->ReadPartial(S);
  }
#endif
  // 9. External second-order parameters.
  if (CalculBit(kPVMExternalParams)) {
    double first[8];
    S.ReadReals(first, 8);
    muRp_T = first[0];
    muRs_G = first[1];
    muRs_T = first[2];
    muGamma_G = first[3];
    muGamma_T = first[4];
    muGamma_T2 = first[5];
    muIoref_G = first[6];
    Reserve2 = first[7];
    double* b[] = {&muRp_T, &muRs_G, &muRs_T, &muGamma_G, &muGamma_T, &muGamma_T2, &muIoref_G};
    for (double* p : b) *p = S.ReadReal();
    (void)S.ReadReal();
  }
  // 10. Concentrator block.
  if (v.IsNewerThanOrEqualTo(5, 2, 2) && IsConcentrating()) {
    ConcentrFactor = S.ReadReal();
    FullAcceptAngle = S.ReadReal();
    NullAcceptAngle = S.ReadReal();
    FracDiffus = S.ReadReal();
    for (int i = 0; i < 4; ++i) (void)S.ReadReal();
    for (size_t i = 1; i <= 12; ++i) ConcParams[i] = S.ReadReal();
  }
  // 11. End-of-block marker.
  S.ReadCLN();
  // 12. Measured shunt profile.
  if (CalculBit(kPVMRpMesure)) {
    RpMesure = std::make_unique<TProfile>();
    if (S.IOError == 0) (void)RpMesure->Read(S, v);
  }
  // 13-15. Voltages and cell area.
  if (VMaxIEC < 1e-9) VMaxIEC = kPVUndef;
  if (VMaxUL < 1e-9) VMaxUL = kPVUndef;
  if (CellAreaSpec < 1e-9) CellAreaSpec = kPVUndef;
  if (v.IsOlderThan(2, 9, 9)) {
    if (Commercial) {
      Commercial->Largeur = IsPVUndef(VMaxIEC) ? 0.0 : VMaxIEC;
      Commercial->Hauteur = IsPVUndef(VMaxUL) ? 0.0 : VMaxUL;
    }
    PNomTolLow = PNomTolUp = VMaxUL = kPVUndef;
  }
  if (VMaxIEC <= 2) VMaxIEC = kPVUndef;
  // 16. The commercial data. Their older block is optional for the module: a block this program cannot read
  // leaves the commercial data empty but the module usable.
  if (S.IOError == 0 && Commercial) {
    const tErrorRec comm = Commercial->Read(S);
    if (!comm.HasNoFatalError()) {
      WriteLogMsg("Commercial data not read: " + comm.EMessage, "TPVModule", "ReadLegacyBody", ltDev);
      S.IOError = 0;
    }
    Commercial->SetParentObj(this);
  }
  // 17.
  if (S.IOError != 0 && rec.ErrCode == 0) rec.SetError(efIOF_ReadError, {}, S.NomFich);
  return rec;
}

}  // namespace tarvik

namespace tarvik {

tErrorRec TPVModule::StoredValueRangeError() const {
  // The nameplate power and the current coefficient within what the module dialog takes: a file's 1e308 Wp made
  // the array's power infinite and the inverter sizing endless, a 1e308 mA/°C made every current at another
  // temperature than the reference one infinite. A nameplate power below 1 Wp and an undefined coefficient have
  // messages of their own in the module checks. A series resistance is never negative: below 0 the model gives
  // more than the datasheet's power (the reading brings it down to what the model admits, never up to 0).
  struct TStoredRange {
    const char* Tag;
    double Value, Min, Max;
    bool Applies;
  };
  const TStoredRange ranges[] = {
      {"PNom", PNom, 1, 6000, !std::isfinite(PNom) || PNom > 6000},
      {"muISC", MuISC, -10, 40, !IsPVUndef(MuISC)},
      {"RSerie", Rserie, 0, std::numeric_limits<double>::infinity(), !IsPVUndef(Rserie)},
  };
  tErrorRec rec;
  for (const TStoredRange& r : ranges)
    if (r.Applies && !(r.Value >= r.Min && r.Value <= r.Max)) {
      char value[40];
      std::snprintf(value, sizeof value, "%g", r.Value);
      rec.SetError(efGEN_ValueOutOfRangeRead, {}, r.Tag, value, RangeText(r.Min, r.Max));
      return rec;
    }
  return rec;
}

void TPVModule::NormaliseAfterRead(tErrorRec& rec, bool streamOk) {
  const TVersion v = FileVersion(*this);
  // A value no module has is refused before the model is fitted to it.
  if (tErrorRec range = StoredValueRangeError(); range.HasFatalError()) {
    rec = range;
    SetCalculBit(kPVMValidModel, false);
    return;
  }
  // 1-2. Resistances within what the model accepts.
  Rshunt = std::max(Rshunt, RShuntDefault());
  RShunt_0 = std::max(RShunt_0, Rshunt);
  RSMax = CalculRSMax_Vco();
  VocIN = Voc;
  Rserie = std::min(Rserie, 0.995 * RSMax);
  // 3. A first fit, to know whether the model is usable (a failed fit clears the valid bit itself). A successful
  // one is the model the module is read with (the full model below runs only after a failed one), so it fits the
  // temperature coefficient of Gamma wherever the module asks for it, as every other fit does: the file holds it
  // to 4 decimals only, and a fit without it would read a module of another Pmpp coefficient than was written.
  const tErrorRec fit = CalculModele(false, false, UsesCorrmuGamma());
  (void)VerifPVModule(tErrOptions{}, ecNone);
  // 4. Default incidence modifier of the front surface.
#ifdef TARVIK_HAS_IAM
  if (FrontSurface != fsNotDef && IAM && IAM->IAMMode == imDefault) {
    IAM->IAMMode = TIAM::IAMModeDefault(FrontSurface);
    IAM->InitProfil();
  }
#endif
  // 5. Specified cell sizes give the cell area.
  if (isCellSizesSpec()) CellAreaSpec = CellWidthSpec * CellHeightSpec * 10000.0;
  // 6. Operating points: their working module is a copy of this one, their relative efficiencies follow.
  if (OperPoints && OperPoints->Count() > 0) {
    OperPoints->SetParentModule(this);
    OperPoints->CreateWorkModule();
    OperPoints->CreateSTCFromModule();
    OperPoints->SetAllRelEffic();
    // Counted with the STC point the list may just have received, as every writer counts them.
    NOperPts = OperPoints->Count();
  } else {
    NOperPts = 0;
    OperPoints.reset();
  }
  // 7. Spectral correction of the old amorphous files.
  if (v.IsOlderThan(3, 3, 9) && IsAmorphous()) SetCalculBit(kPVMSpectralCorr, true);
  // 8-9.
  if (IsSTCRef() || std::fabs(AirMassRef) < 1e-9) AirMassRef = 1.5;
  muPMaxReqIN = muPMaxReq;
  // 10. Temperature behaviour by technology.
  if (IsThinFilm()) {
    if (v.IsOlderThanOrEqualTo(4, 3, 0) && UsesCorrmuGamma()) {
      SetCalculBit(kPVMThinFilmD2MuTau, true);
      SetCalculBit(kPVMCorrMuGamma, false);
    }
    if (CalculBit(kPVMThinFilmD2MuTau) || !UsesCorrmuGamma()) muGamma = 0;
  } else {
    D2MuTau = 0;
    SetCalculBit(kPVMD2MuTauDefault, false);
    SetCalculBit(kPVMThinFilmD2MuTau, false);
    SetCalculBit(kPVMSpectralCorr, false);
    if (!UsesCorrmuGamma()) muGamma = 0;
    if (v.IsOlderThan(4, 5, 0)) SetCalculBit(kPVMRSh0Default, true);
  }
  // 11. The full model.
  if (!IsValidModel() && !CalculBit(kPVMExternalParams)) {
    rec.KeepFirstError(SetFullModele());
  }
  if (CalculBit(kPVMExternalParams)) SetCalculBit(kPVMValidModel, true);
  // 12.
  if ((IsThinFilm() || UsesRsh0Default()) && RShunt_0 < 1e-9) RShunt_0 = RShunt_0Default();
  // 13.
  if (streamOk && IsValidModel()) MiseAJourPMax(G_STC(), T_STC());
  // 14-15.
  SetSpecificitiesFromRemarks();
  if (MeasPoints && MeasPoints->Count() == 0) MeasPoints.reset();
  NMeasPts = MeasPoints ? MeasPoints->NValidPoints() : 0;
  // 16.
  if (rec.IsEmpty()) {
    // The checks evaluate the model at other irradiances; the reference maximum power point stays the one of
    // step 13 for every holder that reads it after loading.
    const double iMax = IMax, vMax = VMax, pMax = PMax;
    rec = VerifPVModule(tErrOptions{}, ecNone);
    IMax = iMax;
    VMax = vMax;
    PMax = pMax;
  }
  // 17.
  if (GlobalLogExists())
    WriteLogMsg("Reading PV module " + NomF + "\r\nlErrorRec = " + fit.EMessage + "\r\n" + DisplayStr(63), "TPVModule",
                "Read OUT", ltDev);
}

}  // namespace tarvik
