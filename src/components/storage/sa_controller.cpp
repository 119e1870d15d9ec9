// The stand-alone controller as a stored object: creation defaults, tags of the ".RLT" file, the older forms,
// copy, comparison, parent look-ups, default file name, the flag queries and the default threshold values.
#include "components/storage/sa_controller.h"

#include <cmath>
#include <ios>
#include <limits>
#include <stdexcept>

#include "base/environment/params.h"
#include "base/objects/tag_pv_object.h"
#include "components/storage/battery.h"
#include "components/storage/storage_views.h"
#include "util/files/dos_str.h"
#include "util/files/legacy_record_check.h"
#include "util/files/path_utils.h"
#include "util/tags/enum_labels.h"
#include "util/tags/tag_list.h"
#include "util/tags/tags_enum.h"
#include "util/tags/tags_error_list.h"
#include "util/tags/tags_real.h"
#include "util/text/number_parse.h"
#include "util/text/separated_fields.h"
#include "util/text/string_utils.h"

namespace tarvik {

namespace {

// A self-consumption the file has not given (yet).
constexpr double kUnreadSelfCurrent = std::numeric_limits<double>::quiet_NaN();

// Absolute tolerance of one thousandth, the last decimal of the stored thresholds: 2.2600 and
// 2.2605 count as equal. A NaN on either side also counts as no difference, as comparisons with
// NaN are false.
bool Differs(double a, double b) { return std::fabs(a - b) > 0.001; }

}  // namespace

TSAController::TSAController() : TSAController(pvRegulator, nullptr) {}

// Takes the kind as a parameter because several methods below branch between pvRegulator and
// pvRegulPumping. The commercial block must exist before SetTagList, which dereferences it without
// a test.
TSAController::TSAController(tObjPVType aKind, TObjPV* aParent) : TObjPV(aKind, aParent) {
  Commercial = std::make_unique<TCommercial>(this);
  InitDefaults();
}

TSAController::~TSAController() = default;

std::unique_ptr<TTaggedObject> TSAController::NewInstance() const { return std::make_unique<TSAController>(); }

// Resets an existing object: the base part first, then the controller's own defaults, then the
// commercial block, which is reset in place and keeps its address.
void TSAController::InitInst(int options) {
  TObjPV::InitInst(options);
  InitDefaults();
  if (Commercial) Commercial->InitInst(0);
}

void TSAController::InitDefaults() {
  Comment.clear();
  // Must come before SetDefaultThresholds, which looks at this choice: a new controller gets
  // default states of charge, while its reference voltages are not filled in here.
  SetBit(kRegBitSpecSOC, true);
  RegModeAff = bmPackBatt;
  RegTechnol = rtNone;
  RegDisplay = rdNone;
  BattTechnol = btNone;
  // Agrees with the voltages below: 6 elements of 2.0 V make the 12 V of the first switch
  // position.
  NBattElemR = 6;
  VNomAssocElem = 2.0;
  CorrTempMode = ctNoCorrTemp;
  VNomSwich = false;
  VNomSwichPos = 1;
  VNomAssocBatt[0] = 12;
  VNomAssocBatt[1] = 24;
  // Two ways to say "no limit known": 0 for the operating currents, which the ILim methods test
  // against 0.1 A, and -9999 for the specified ones, which are also stored in the file.
  IMax_ChargeOper = IMax_DischOper = IMax_BackUpOper = 0;
  IMax_ChargeSpec = IMax_DischSpec = IMax_BackUpSpec = -9999;
  IRef_Charging = IRef_Discharging = IRef_BackUp = 0;
  SelfCurrentCh = SelfCurrentN = 0;
  OperTempMin = 15;
  OperTempMax = 25;
  FourthLine.clear();
  (void)SetDefaultThresholds(btPb_Sealed_Plates);
  BattTechnol = btNone;
  Status = TControllerStatus{true, true, false, false, false, true, 1};
  StatusB = TControllerStatus{};
  StatusA = TControllerStatus{};
  Transfer_StatusA(-1);
  AreThreshAdjusted = false;
  ThresholdsModified = false;
  Converter.reset();
}

// Returns a reference, so the loops over thresholds can read and assign through it. The default
// label stands for thBkUpDecl: an index added to TThreshIndex without its own case would silently
// share that field, here and in the two accessors below.
double& TSAController::VRefAt(TThreshIndex k) {
  switch (k) {
    case thChDecl: return VChDeclRef;
    case thChEncl: return VChEnclRef;
    case thDechDecl: return VDechDeclRef;
    case thDechEncl: return VDechEnclRef;
    case thBkUpEncl: return VBkUpEnclRef;
    default: return VBkUpDeclRef;
  }
}

double& TSAController::VEffAt(TThreshIndex k) {
  switch (k) {
    case thChDecl: return VChDeclEff;
    case thChEncl: return VChEnclEff;
    case thDechDecl: return VDechDeclEff;
    case thDechEncl: return VDechEnclEff;
    case thBkUpEncl: return VBkUpEnclEff;
    default: return VBkUpDeclEff;
  }
}

double& TSAController::SOCAt(TThreshIndex k) {
  switch (k) {
    case thChDecl: return SOCChDecl;
    case thChEncl: return SOCChEncl;
    case thDechDecl: return SOCDechDecl;
    case thDechEncl: return SOCDechEncl;
    case thBkUpEncl: return SOCBkUpEncl;
    default: return SOCBkUpDecl;
  }
}

// The tags hold the addresses of the fields, so reading and writing act on this object directly.
// Bit 0 of options means reading.
void TSAController::SetTagList(int options) {
  TObjPV::SetTagList(options);
  TTagList& list = *TagList;
  const int32_t ind = list.NSPIndent;
  const bool reading = (options & 1) != 0;
  // Zeros are written: a threshold, a temperature or a voltage of 0 is a value of its own, not "the default".
  constexpr int32_t z = kTagOptWriteZero;
  // Registers one real with zero writing on; nDec is its number of decimals.
  auto real = [&](const char* name, double* var, int nDec) { list.AddNew<TTagReal>(name, var, ind, z, nDec); };
  list.AddNew<TTagPVObject>("Commercial", *Commercial, ind,
                            kTagOptBlankLineBefore | kObjPVOptNoVersion | kObjPVOptNoParObj, this);
  list.AddNew<TTagEnum>("RegTechnol", &RegTechnol, ind);
  list.AddNew<TTagEnum>("RegDisplay", &RegDisplay, ind);
  list.AddNew<TTagEnum>("BattTechnol", &BattTechnol, ind);
  list.AddNew<TTagEnum>("RegModeAff", &RegModeAff, ind);
  list.AddNew<TTagEnum>("CorrTempMode", &CorrTempMode, ind, kTagOptWriteZero);
  list.AddNew<TTagBool>("VNomSwich", &VNomSwich, ind);
  list.AddNew<TTagByte>("VNomSwichPos", &VNomSwichPos, ind, kTagOptWriteZero);
  list.AddNew<TTagInteger>("NBattElemR", &NBattElemR, ind, kTagOptWriteZero);
  real("VNomElem", &VNomAssocElem, 2);
  list.AddNew<TTagRealArray>("VNomBatt", VNomAssocBatt, ind, 0, 2, 1);
  real("IMax_Charging", &IMax_ChargeSpec, 1);
  real("IMax_Discharging", &IMax_DischSpec, 1);
  real("IMax_BackUp", &IMax_BackUpSpec, 1);
  // A self-consumption is never negative; a state of charge lies within 0 and 1.
  real("SelfCurrentCh", &SelfCurrentCh, 4);
  // Looks the tag up by the field's address, so it has to follow the registration of that same
  // field.
  list.GetTagByVarAdr(&SelfCurrentCh)->SetRange(0, std::numeric_limits<double>::infinity());
  real("SelfCurrentN", &SelfCurrentN, 4);
  list.GetTagByVarAdr(&SelfCurrentN)->SetRange(0, std::numeric_limits<double>::infinity());
  real("RegCoeffTemp", &RegCoeffTemp, 2);
  real("RegTempBRef", &RegTempBRef, 0);
  real("OperTempMin", &OperTempMin, 0);
  real("OperTempMax", &OperTempMax, 0);
  // When reading, both sets are registered, because the file may hold either one. When writing,
  // only the set in force goes out.
  if (reading || !SpecSOCThresholds()) {
    real("VChDeclRef", &VChDeclRef, 3);
    real("VChEnclRef", &VChEnclRef, 3);
    real("VDechDeclRef", &VDechDeclRef, 3);
    real("VDechEnclRef", &VDechEnclRef, 3);
    real("VBkUpEnclRef", &VBkUpEnclRef, 3);
    real("VBkUpDeclRef", &VBkUpDeclRef, 3);
  }
  if (reading || SpecSOCThresholds()) {
    real("SOCChDecl", &SOCChDecl, 3);
    real("SOCChEncl", &SOCChEncl, 3);
    real("SOCDechDecl", &SOCDechDecl, 3);
    real("SOCDechEncl", &SOCDechEncl, 3);
    real("SOCBkUpEncl", &SOCBkUpEncl, 3);
    real("SOCBkUpDecl", &SOCBkUpDecl, 3);
    // These ranges rely on the six tags registered just above.
    for (double* soc : {&SOCChDecl, &SOCChEncl, &SOCDechDecl, &SOCDechEncl, &SOCBkUpEncl, &SOCBkUpDecl})
      list.GetTagByVarAdr(soc)->SetRange(0, 1);
  }
  // Needs an existing converter even when reading, which is why Read creates one first.
  if ((reading || HasConverter()) && Converter)
    list.AddNew<TTagExistingObject>("Converter", "TConverter", Converter.get(), ind, kTagOptBlankLineBefore);
}

// Reads the file, then brings older versions and dependent values up to date. The order matters:
// the flags must be read before the converter can be kept or dropped, and the element count before
// the converter's voltage is set.
tErrorRec TSAController::Read(TDOSStr& stream) {
  // Created whatever the file holds, so that SetTagList can register its tag; a stand-alone
  // controller without a converter drops it again further down.
  if (!Converter) Converter = std::make_unique<TConverter>(this);
  tErrorRec rec;
  // The file writes its zeros: a self-consumption it does not hold was not given (the database line's empty
  // column), not 0.
  SelfCurrentCh = SelfCurrentN = kUnreadSelfCurrent;
  // Stream failures and range errors become an error record instead of leaving this method as
  // exceptions. Such a return skips all the adjustments below.
  try {
    rec = TObjPV::Read(stream);
  } catch (const std::ios_base::failure& e) {
    rec.SetError(egGEN_SystemException, {}, e.what());
    rec.EContext = "Reading Controller";
    return rec;
  } catch (const std::range_error& e) {
    rec.SetError(egGEN_SystemException, {}, e.what());
    rec.EContext = "Reading Controller";
    return rec;
  }
  // The NaN set before reading survives only if no value was read. It becomes the usual marker
  // -9999 here, so that a 0 in the file stays a real 0.
  for (double* sc : {&SelfCurrentCh, &SelfCurrentN})
    if (std::isnan(*sc)) *sc = -9999;
  const TVersion v = GetVersion();
  if (v.IsOlderThanOrEqualTo(6, 6, 7)) SetBit(kRegBitLABattery, true);
  // Files up to this version get load control switched on. A back-up found in them turns into
  // back-up control, and the old flag is cleared so that only the new one speaks.
  if (v.IsOlderThanOrEqualTo(6, 7, 8)) {
    SetBit(kRegBitLoadControl, true);
    if (HasBackUp()) {
      SetBit(kRegBitBackUpControl, true);
      SetBit(kRegBitOldBackUp, false);
    }
  }
  // Effective voltages are not stored; they start equal to the reference ones, as if the battery
  // were at its reference temperature.
  if (!SpecSOCThresholds())
    for (int k = thChDecl; k <= thBkUpDecl; ++k) VEffAt(static_cast<TThreshIndex>(k)) = VRefAt(static_cast<TThreshIndex>(k));
  if (ObjPVType == pvRegulator && !HasConverter()) Converter.reset();
  // A stand-alone controller's converter charges the battery at the battery's voltage. A pump controller's
  // converter feeds the pumps at an output voltage of its own, which its file holds when it has one (its
  // database column): set to the battery's, a universal controller read back from its file was another one.
  const bool ownOutput = ObjPVType == pvRegulPumping && UsesTags && Converter && Converter->TagList != nullptr &&
                         [&] {
                           // Being registered is not enough: NRead above 0 shows that the file
                           // really gave the voltage.
                           const TTagElem* e = Converter->TagList->GetTagByName("VOutConv");
                           return e != nullptr && e->NRead > 0;
                         }();
  // Without a parent system, a universal controller of 6 elements gets 6 x 2.0 = 12 V.
  if (Converter && !ownOutput) Converter->VOutConv = VNomBattery(btPb_Open_Tub);
  return rec;
}

// Reads the forms without tags. Files up to 3.4.5 hold single bytes, later ones a line of
// separated fields; the thresholds, converter and commercial block then follow in both. Each read
// moves the stream, so the order of the statements is the file format and must not change.
tErrorRec TSAController::ReadLegacyBody(TDOSStr& stream) {
  const TVersion v = GetVersion();
  TLegacyRecordCheck check(stream);
  if (v.IsOlderThanOrEqualTo(3, 4, 5)) {
    SetBit(kRegBitConverterInPump, false);
    // The flag is tested before it is cleared: in these files it is carried over to
    // kRegBitOldBackUp.
    if (Bit(kRegBitDCDC)) SetBit(kRegBitOldBackUp, true);
    SetBit(kRegBitDCDC, false);
    SetBit(kRegBitAssocBattery, true);
    RegModeAff = static_cast<TBattModeAff>(std::min<int>(stream.ReadByte(), bmPackBatt));
    const uint8_t bt = stream.ReadByte();
    // A code outside the enumeration becomes "none" instead of an invalid enum value; the fields
    // below are treated alike.
    BattTechnol = bt < btLast ? static_cast<TBattTechnol>(bt) : btNone;
    NBattElemR = static_cast<int16_t>(stream.ReadWord());
    if (stream.ReadByte() != 0) SetBit(kRegBitOldBackUp, true);
    const uint8_t ct = stream.ReadByte();
    CorrTempMode = ct <= ctExternal ? static_cast<tCorrTempMode>(ct) : ctNone;
    const uint8_t tc = stream.ReadByte();
    // Codes 15 and 16 are mapped first, ahead of the range test, and the two lines after it turn
    // the plain MPPT and DCDC technologies into their converter forms.
    RegTechnol = tc == 15 ? rtMPPT_Conv : tc == 16 ? rtDCDC_Conv : tc < rtLast ? static_cast<tRegTechnol>(tc) : rtNone;
    if (RegTechnol == rtMPPT) RegTechnol = rtMPPT_Conv;
    if (RegTechnol == rtDCDC) RegTechnol = rtDCDC_Conv;
    const uint8_t rd = stream.ReadByte();
    RegDisplay = rd < rdLast ? static_cast<tRegDisplay>(rd) : rdNone;
    VNomSwich = stream.ReadByte() != 0;
    VNomSwichPos = stream.ReadByte();
  } else {
    const std::string line = stream.ReadLn();
    RegTechnol = RegTechnolFromText(TrimSpaces(NthField(line, 1)));
    RegDisplay = RegDisplayFromText(TrimSpaces(NthField(line, 2)));
    const int ct = ValInt(TrimSpaces(NthField(line, 7)));
    CorrTempMode = ct >= 0 && ct <= ctExternal ? static_cast<tCorrTempMode>(ct) : ctNone;
    // The field holds the name without its prefix, so "PackBatt" is looked up as "bmPackBatt"; an
    // unknown name gives bmNone.
    const int mode = EnumTypeInfo<TBattModeAff>().Ordinal("bm" + TrimSpaces(NthField(line, 8)));
    RegModeAff = mode >= 0 ? static_cast<TBattModeAff>(mode) : bmNone;
    BattTechnol = StrToBattTechnol(TrimSpaces(NthField(line, 9)));
    VNomSwich = ValInt(TrimSpaces(NthField(line, 10))) != 0;
    VNomSwichPos = static_cast<uint8_t>(ValInt(TrimSpaces(NthField(line, 11))));
    if (ObjPVType == pvRegulPumping) FourthLine = stream.ReadLn();
  }
  check.Check();  // the thresholds, the converter, the commercial block or the pump's part follow
  if (HasAssocBattery()) {
    // Files before 3.0.0 lack these six values, and reading them would shift everything after
    // them; the defaults stay in place.
    if (!v.IsOlderThan(3, 0, 0)) {
      VNomAssocBatt[0] = stream.ReadReal();
      VNomAssocBatt[1] = stream.ReadReal();
      IMax_ChargeSpec = stream.ReadReal();
      IMax_DischSpec = stream.ReadReal();
      SelfCurrentCh = stream.ReadReal();
      SelfCurrentN = stream.ReadReal();
      // The record has no back-up limit of its own, so the charging limit is used for it.
      if (HasLoadControl()) IMax_BackUpSpec = IMax_ChargeSpec;
    }
    // The six values stand in the order of TThreshIndex, and the flag decides whether they are
    // states of charge or cell voltages.
    for (int k = thChDecl; k <= thBkUpDecl; ++k) {
      const double x = stream.ReadReal();
      if (SpecSOCThresholds()) SOCAt(static_cast<TThreshIndex>(k)) = x;
      else VRefAt(static_cast<TThreshIndex>(k)) = x;
    }
    // Stored in volts per degree and kept in millivolts: -0.005 becomes -5.
    RegCoeffTemp = stream.ReadReal() * 1000;
    RegTempBRef = stream.ReadReal();
    check.RecordEnd();
  }
  if (HasConverter()) {
    if (!Converter) Converter = std::make_unique<TConverter>(this);
    Converter->NSPIndent = 0;
    check.Take(Converter->Read(stream));
    // Before 3.4.4 the operating mode is known only from the converter, so the controller's flags
    // are set once it has been read.
    if (v.IsOlderThan(3, 4, 4)) {
      SetMPPT(Converter->ModeOper == cvMPPT);
      if (Converter->ModeOper == cvDCDC) SetDCDC(true);
    }
  }
  // Has to wait until the technology, the switch and the voltages are in, since NElemBatterie
  // derives the count from them. A count of 0 is replaced by the creation default of 6.
  const int32_t n = NElemBatterie();
  NBattElemR = n == 0 ? 6 : n;
  check.Check();  // the commercial block, or the pump's part, follows
  if (ObjPVType != pvRegulPumping) {
    Commercial->NSPIndent = 0;
    (void)Commercial->Read(stream);
  }
  SetOriginalDB(false);
  return check.Result(ObjPVType == pvRegulPumping ? "Reading Pumping Controller" : "Reading Controller");
}

// The tags read the live fields, so limits belonging to a control the controller lacks are set to
// -9999 for the time of the write, then restored. The file shows them as undefined while the
// object in memory keeps its values.
int TSAController::Write(TDOSStr& stream) {
  const double savedDisch = IMax_DischSpec, savedBackUp = IMax_BackUpSpec;
  if (!HasLoadControl()) IMax_DischSpec = -9999;
  if (!HasBackUpControl()) IMax_BackUpSpec = -9999;
  if (Commercial) Commercial->SetYears();
  const int r = TObjPV::Write(stream);
  IMax_DischSpec = savedDisch;
  IMax_BackUpSpec = savedBackUp;
  return r;
}

void TSAController::CopyInst(const TObjPV& source) {
  const auto* s = dynamic_cast<const TSAController*>(&source);
  // The self test is essential: further down Converter.reset() would destroy the source's
  // converter before it was copied. A source of another kind leaves this object unchanged.
  if (s == nullptr || s == this) return;
  TObjPV::CopyInst(source);
  RegTechnol = s->RegTechnol;
  RegDisplay = s->RegDisplay;
  BattTechnol = s->BattTechnol;
  RegModeAff = s->RegModeAff;
  NBattElemR = s->NBattElemR;
  CorrTempMode = s->CorrTempMode;
  VNomSwich = s->VNomSwich;
  VNomSwichPos = s->VNomSwichPos;
  VNomAssocElem = s->VNomAssocElem;
  VNomAssocBatt[0] = s->VNomAssocBatt[0];
  VNomAssocBatt[1] = s->VNomAssocBatt[1];
  IMax_ChargeSpec = s->IMax_ChargeSpec;
  IMax_DischSpec = s->IMax_DischSpec;
  IMax_BackUpSpec = s->IMax_BackUpSpec;
  SelfCurrentCh = s->SelfCurrentCh;
  SelfCurrentN = s->SelfCurrentN;
  for (int k = thChDecl; k <= thBkUpDecl; ++k) {
    const auto t = static_cast<TThreshIndex>(k);
    VRefAt(t) = s->VRefAt(t);
    VEffAt(t) = s->VEffAt(t);
    SOCAt(t) = s->SOCAt(t);
  }
  RegCoeffTemp = s->RegCoeffTemp;
  RegTempBRef = s->RegTempBRef;
  TempBEff = s->TempBEff;
  OperTempMin = s->OperTempMin;
  OperTempMax = s->OperTempMax;
  IRef_Charging = s->IRef_Charging;
  IRef_Discharging = s->IRef_Discharging;
  IRef_BackUp = s->IRef_BackUp;
  HRef_Charging = s->HRef_Charging;
  HRef_Discharging = s->HRef_Discharging;
  HRef_BackUp = s->HRef_BackUp;
  AreThreshAdjusted = s->AreThreshAdjusted;
  ThresholdsModified = s->ThresholdsModified;
  // The number of controllers in operation belongs to this object, so it is saved before Status is
  // overwritten and put back: a target with 2 running keeps 2 whatever the source says.
  const int32_t nOn = Status.NControllerON;
  StatusB = s->StatusB;
  StatusA = s->StatusA;
  Status = s->Status;
  Status.NControllerON = nOn;
  // Both controllers now refer to the same battery, whereas the converter and the commercial block
  // are copied and get this object as parent.
  BatterieReg = s->BatterieReg;
  Converter.reset();
  if (s->Converter) {
    Converter = std::make_unique<TConverter>(this);
    Converter->CopyInst(s->Converter.get());
    Converter->Parent = this;
  }
  if (!Commercial) Commercial = std::make_unique<TCommercial>(this);
  Commercial->CopyInst(*s->Commercial);
  Commercial->SetParentObj(this);
}

// Returns 0 for equal, otherwise one bit per group of properties, and every bit for another kind
// of object. A difference found by TObjPV is returned alone, without comparing the controller's
// own fields.
uint32_t TSAController::IsEqual(const TObjPV& ref, uint32_t calculMask, bool compareComment) const {
  const auto* o = dynamic_cast<const TSAController*>(&ref);
  if (o == nullptr) return 0xFFFFFFFFu;
  // Whether a battery is attached is masked out here, so that the association alone does not make
  // two controllers differ.
  const uint32_t base = TObjPV::IsEqual(ref, calculMask & ~(1u << kRegBitAssocBattery), compareComment);
  if (base != 0) return base;
  const uint32_t comm = (Commercial && o->Commercial) ? Commercial->isEqual(*o->Commercial, true) : 0;
  uint32_t r = comm;
  auto bitDiff = [&](int b) { return Bit(b) != o->Bit(b); };
  if (NomF != o->NomF || bitDiff(kRegBitUniversal)) r |= 1u << 0;
  if (bitDiff(kRegBitConverterInPump)) r |= 1u << 1;
  // Taken from this object only. If just the other one has a converter technology, bit 8 reports
  // it and the converters are not compared.
  const bool convTech = RegTechnol == rtMPPT_Conv || RegTechnol == rtDCDC_Conv;
  if (convTech && (bitDiff(kRegBitMPPT) || bitDiff(kRegBitDCDC) || bitDiff(kRegBitProfilAuto) || bitDiff(kRegBitConvOption)))
    r |= 1u << 2;
  if (bitDiff(kRegBitLoadControl) || bitDiff(kRegBitBackUpControl)) r |= 1u << 4;
  if (bitDiff(kRegBitUsesBackUp)) r |= 1u << 5;
  if (bitDiff(kRegBitSpecSOC) || bitDiff(kRegBitUsesSOC)) r |= 1u << 6;
  if (bitDiff(kRegBitDefaultThresh) || bitDiff(kRegBitAdjustable)) r |= 1u << 7;
  if (RegTechnol != o->RegTechnol || RegDisplay != o->RegDisplay) r |= 1u << 8;
  if (CorrTempMode != o->CorrTempMode) r |= 1u << 9;
  if (Differs(RegCoeffTemp, o->RegCoeffTemp) || Differs(RegTempBRef, o->RegTempBRef)) r |= 1u << 10;
  if (VNomSwich != o->VNomSwich) r |= 1u << 11;
  if (VNomSwichPos != o->VNomSwichPos) r |= 1u << 12;
  if (Differs(VNomAssocBatt[0], o->VNomAssocBatt[0]) || Differs(VNomAssocBatt[1], o->VNomAssocBatt[1])) r |= 1u << 13;
  if (Differs(IMax_ChargeSpec, o->IMax_ChargeSpec) || Differs(IMax_DischSpec, o->IMax_DischSpec) ||
      Differs(IMax_BackUpSpec, o->IMax_BackUpSpec))
    r |= 1u << 14;
  if (Differs(SelfCurrentCh, o->SelfCurrentCh) || Differs(SelfCurrentN, o->SelfCurrentN)) r |= 1u << 15;
  // The other object's choice decides which set is compared for both. If the two choices differ,
  // bit 6 has already been set.
  const bool soc = o->SpecSOCThresholds();
  auto pair = [&](TThreshIndex a, TThreshIndex b) {
    return soc ? (Differs(SOCAt(a), o->SOCAt(a)) || Differs(SOCAt(b), o->SOCAt(b)))
               : (Differs(VRefAt(a), o->VRefAt(a)) || Differs(VRefAt(b), o->VRefAt(b)));
  };
  if (pair(thChDecl, thChEncl)) r |= 1u << 16;
  if (pair(thDechDecl, thDechEncl)) r |= 1u << 17;
  if (pair(thBkUpEncl, thBkUpDecl)) r |= 1u << 18;
  if (convTech) {
    if ((Converter != nullptr) != (o->Converter != nullptr)) {
      r |= 1u << 20;
    } else if (Converter && o->Converter) {
      // The converter's own difference bits are folded into four bits of this result; for instance
      // 0x40000 and 0x80000 both end up as bit 23.
      const uint32_t c = Converter->isEqual(*o->Converter, false);
      if (c & 0x10000u) r |= 1u << 21;
      if (c & 0x20000u) r |= 1u << 22;
      if (c & 0xC0000u) r |= 1u << 23;
      if (c & 0xCFF00000u) r |= 1u << 24;
    }
  }
  // The low commercial bits, already part of r, are repeated in the top bits: a comm of 0x03 also
  // sets bit 28.
  if (comm & 0x0Fu) r |= 1u << 28;
  if (comm & 0x10u) r |= 1u << 29;
  if (comm & 0x20u) r |= 1u << 30;
  return r;
}

// Gives null both without a parent and when the parent is not a sub-array; callers then use their
// stand-alone values.
const TSubArrayView* TSAController::SubArrayParent() const { return dynamic_cast<const TSubArrayView*>(GetParentObj()); }

const TStorageSystemView* TSAController::SystemeParent() const {
  const TSubArrayView* sa = SubArrayParent();
  return sa == nullptr ? nullptr : sa->StorageSystem();
}

// Built from the first word of the manufacturer and the model without its spaces: "North West" and
// "C 40" give "North_C40.RLT". NomFichValide then has the last word on the name.
std::string TSAController::NomFDefault() const {
  std::string manuf = TrimSpaces(Commercial->Manufacturer);
  const size_t sp = manuf.find(' ');
  if (sp != std::string::npos) manuf.resize(sp);
  std::string model;
  for (char c : Commercial->Model)
    if (c != ' ') model += c;
  return NomFichValide(manuf + "_" + model + ".RLT", false, false);
}

// Lists the series and shunt technologies; all others, including the converter types and rtNone,
// answer false.
bool TSAController::IsDirectCoupling() const {
  switch (RegTechnol) {
    case rtSerTrans: case rtuP_SerTrans: case rtShuntTrans: case rtuP_ShuntTrans: case rtSerRelay:
    case rtuP_SerRelay: case rtSeries: case rtShunt: return true;
    default: return false;
  }
}

TBattTechnol TSAController::AssocBattTechnol() const {
  return BatterieReg != nullptr ? BatterieReg->BattTechnol : btLead_Acid;
}

// The controller only refers to the battery, which must outlive the association. Null detaches it
// and leaves one element.
int32_t TSAController::SetAssociatedBattery(TBattery* aBatterie) {
  if (aBatterie != nullptr) {
    SetBit(kRegBitAssocBattery, true);
    BatterieReg = aBatterie;
    BattTechnol = aBatterie->BattTechnol;
    // Comes after BattTechnol is set, because NElemBatterie divides by that technology's cell
    // voltage: a 24 V setting gives 12 lead-acid elements but 20 NiCd ones. A universal controller
    // keeps its count.
    NBattElemR = NElemBatterie();
  } else {
    SetBit(kRegBitAssocBattery, false);
    BatterieReg = nullptr;
    BattTechnol = btNone;
    NBattElemR = 1;
  }
  return 0;
}

// Numbers 1 to 6 are the thresholds in the order of TThreshIndex; 7 to 9 are answered first,
// whatever the technology and aSOC. The figure beside each parameter is the fallback handed to
// GetVal.
double TSAController::DefaultValue(uint8_t aNoPar, bool aSOC, TBattTechnol aBattTechnol, double aTempBatt) const {
  const TParams& p = GlobalParams();
  if (aNoPar == 7) return p.GetVal(pi_BattTempCoeff_LA, -5);
  if (aNoPar == 8) return p.GetVal(pi_BattRefTemp, 20);
  if (aNoPar == 9) return p.GetVal(pi_ChargeSOCHystMinAbs, 0.07);
  // What is neither open lead-acid, NiCd nor lithium, btNone included, gets the sealed lead-acid
  // values. Open and sealed differ only for threshold 1, for example 2.26 V against 2.23 V.
  const bool open = aBattTechnol == btPb_Open_Tub || aBattTechnol == btPb_Open_Plates || aBattTechnol == btPb_Open_Start;
  const bool nicd = IsNiCd(aBattTechnol);
  const bool li = IsLithium(aBattTechnol);
  if (aSOC) {
    switch (aNoPar) {
      case 1: return li ? p.GetVal(pi_SOCChargOFF_LiIon, 0.96) : nicd ? p.GetVal(pi_SOCChargOFF_NiCd, 0.90)
                     : open ? p.GetVal(pi_SOCChargOFF_OpenLdA, 0.92) : p.GetVal(pi_SOCChargOFF_SealLdA, 0.90);
      case 2: return li ? p.GetVal(pi_SOCChargON_LiIon, 0.80) : nicd ? p.GetVal(pi_SOCChargON_NiCd, 0.75)
                                                                : p.GetVal(pi_SOCChargON_LdA, 0.75);
      case 3: return li ? p.GetVal(pi_SOCDischOFF_LiIon, 0.10) : nicd ? p.GetVal(pi_SOCDischOFF_NiCd, 0.20)
                                                                : p.GetVal(pi_SOCDischOFF_LdA, 0.20);
      case 4: return li ? p.GetVal(pi_SOCDischON_LiIon, 0.35) : nicd ? p.GetVal(pi_SOCDischON_NiCd, 0.45)
                                                               : p.GetVal(pi_SOCDischON_LdA, 0.45);
      case 5: return li ? p.GetVal(pi_SOCBackUpON_LiIon, 0.15) : nicd ? p.GetVal(pi_SOCBackUpON_NiCd, 0.25)
                                                                : p.GetVal(pi_SOCBackUpON_LdA, 0.25);
      case 6: return li ? p.GetVal(pi_SOCBackUpOFF_LiIon, 0.45) : nicd ? p.GetVal(pi_SOCBackUpOFF_NiCd, 0.45)
                                                                 : p.GetVal(pi_SOCBackUpOFF_LdA, 0.45);
      default: return 0;
    }
  }
  double v = 0;
  if (!li) {
    switch (aNoPar) {
      case 1: v = nicd ? p.GetVal(pi_VChargOFF_NiCd, 1.45) : open ? p.GetVal(pi_VChargOFF_OpenLdA, 2.26)
                                                                  : p.GetVal(pi_VChargOFF_SealLdA, 2.23); break;
      case 2: v = nicd ? p.GetVal(pi_VChargON_NiCd, 1.34) : p.GetVal(pi_VChargON_LdA, 2.08); break;
      case 3: v = nicd ? p.GetVal(pi_VDischOFF_NiCd, 1.22) : p.GetVal(pi_VDischOFF_LdA, 1.96); break;
      case 4: v = nicd ? p.GetVal(pi_VDischON_NiCd, 1.35) : p.GetVal(pi_VDischON_LdA, 2.04); break;
      case 5: v = nicd ? p.GetVal(pi_VBackUpON_NiCd, 1.24) : p.GetVal(pi_VBackUpON_LdA, 1.98); break;
      case 6: v = nicd ? p.GetVal(pi_VBackUpOFF_NiCd, 1.35) : p.GetVal(pi_VBackUpOFF_LdA, 2.10); break;
      default: v = 0;
    }
  }
  // Lithium cells have no default voltage threshold (0: "none"); a temperature term on that 0 would make a
  // negative threshold, so the shift applies only to real voltages.
  if (v > 1e-9 && aTempBatt > 1e-9) v += (aTempBatt - RegTempBRef) * RegCoeffTemp / 1000;
  return v;
}

// Links the kind pvRegulator to a function that creates an empty controller, so that one can be
// made from its kind alone.
bool RegisterSAControllerClass() {
  return RegisterObjPVClass(pvRegulator,
                            []() -> std::unique_ptr<TObjPV> { return std::make_unique<TSAController>(); });
}

}  // namespace tarvik
