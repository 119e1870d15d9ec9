// Stored form of a converter ("Converter" ... "End of TConverter" inside its owner's block, or the fixed
// record of old files), the corrections applied after reading, copying and comparison.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <exception>
#include <ios>
#include <stdexcept>
#include <utility>

#include "components/converters/converter.h"
#include "components/io/held_decimals.h"
#include "util/core/texts.h"
#include "util/core/version_number.h"
#include "util/files/dos_str.h"
#include "util/files/legacy_record_check.h"
#include "util/files/read_limits.h"
#include "util/math/tags_profile.h"
#include "util/tags/tag_list.h"
#include "util/tags/tags_enum.h"
#include "util/tags/tags_real.h"

namespace tarvik {

namespace {

bool IsZero(double x) { return std::fabs(x) < 1e-9; }

// A value that is not a number on either side counts as no difference, since the comparison is
// then false.
bool Differs(double a, double b, double t) { return std::fabs(a - b) > t; }

// The byte codes of the display mode and unit in old files (index = code).
constexpr tConvertAffMode kLegacyModes[4] = {caNone, caPOutf_PIn, caEfficf_PIn, caEfficf_POut};
constexpr tUnitIdent kLegacyUnits[5] = {uiNone, uiW, uikW, uiMJ_h, uiGJ_h};

// The bit lives in the owner, not in the converter, so it holds for all curves at once. Without an
// owner nothing is recorded.
void SetCalculBit(TObjPV* parent, int bit, bool on) {
  if (parent == nullptr) return;
  const uint32_t mask = uint32_t{1} << bit;
  parent->Calcul = on ? (parent->Calcul | mask) : (parent->Calcul & ~mask);
}

}  // namespace

bool TConverter::StoresThreeCurves() const {
  // Every owner whose converter works on three curves stores them: the reader declares these tags for all
  // owners, and an optimizer with three curves would otherwise lose its profiles on saving.
  return is3Curves();
}

void TConverter::SetTagList(int options) {
  // Binds each name of the stored form to the address of a member, for writing when options is 0
  // and for reading otherwise. The names are the file format and must stay as they are, even where
  // they differ from the member, such as PSeuil for PThresh. A new stored member also needs its
  // place in CopyInst and, if it matters there, in isEqual.
  TTaggedObject::SetTagList(options);
  TTagList& list = *TagList;
  list.EndTag = "End of TConverter";
  const int32_t ind = list.NSPIndent;
  const bool writing = options == 0;
  // Write conditions: "unless zero" is the real tag's default, kTagRealWriteUndef writes undefined values,
  // kTagOptWriteZero writes zeros.
  constexpr int32_t kNotZeroNotUndef = 0;
  constexpr int32_t kWriteUndef = kTagRealWriteUndef;
  constexpr int32_t kWriteZero = kTagOptWriteZero;
  list.AddNew<TTagReal>("PNomConv", &PNomConv, ind, kWriteUndef, 3);
  list.AddNew<TTagReal>("PMaxOUT", &PMaxOUT, ind, kWriteZero, 3);
  list.AddNew<TTagReal>("VOutConv", &VOutConv, ind, kNotZeroNotUndef, 1);
  list.AddNew<TTagReal>("VMppMin", &VMppMin, ind, kNotZeroNotUndef, 0);
  list.AddNew<TTagReal>("VMPPMax", &VMPPMax, ind, kNotZeroNotUndef, 0);
  list.AddNew<TTagReal>("VmppNom", &VmppNom, ind, kNotZeroNotUndef, 1);
  list.AddNew<TTagReal>("Vmpp_PMax", &Vmpp_PMax, ind, kNotZeroNotUndef, 1);
  list.AddNew<TTagReal>("VAbsMax", &VAbsMax, ind, kNotZeroNotUndef, 0);
  list.AddNew<TTagReal>("PSeuil", &PThresh, ind, kWriteZero, 2);
  list.AddNew<TTagReal>("EfficMax", &EfficMax, ind, kWriteZero, 2);
  list.AddNew<TTagReal>("EfficEuro", &EfficEuro, ind, kWriteZero, 2);
  list.AddNew<TTagReal>("FResNorm", &FResNorm, ind, kWriteZero, 2);
  list.AddNew<TTagEnum>("ModeOper", &ModeOper, ind, kTagOptEnumWriteFirst);
  list.AddNew<TTagEnum>("CompPMax", &CompPMax, ind, kTagOptEnumWriteFirst);
  list.AddNew<TTagEnum>("CompVMax", &CompVMax, ind, kTagOptEnumWriteFirst);
  list.AddNew<TTagEnum>("MonoTri", &MonoTri, ind, kTagOptEnumWriteFirst);
  list.AddNew<TTagEnum>("ModeAffEnum", &ModeAff, ind, kTagOptEnumWriteFirst);
  list.AddNew<TTagEnum>("UnitAffEnum", &UnitAff, ind, kTagOptEnumWriteFirst);
  list.AddNew<TTagReal>("PNomDC", &PNomDC, ind, kNotZeroNotUndef, 3);
  list.AddNew<TTagReal>("PMaxDC", &PMaxDC, ind, kNotZeroNotUndef, 3);
  list.AddNew<TTagReal>("IDCMax", &IDCMax, ind, kWriteZero, 3);
  list.AddNew<TTagReal>("IMaxDC", &IMaxDC, ind, kWriteZero, 3);
  list.AddNew<TTagReal>("INomDC", &INomDC, ind, kWriteZero, 3);
  list.AddNew<TTagReal>("INomAC", &INomAC, ind, kWriteZero, 3);
  list.AddNew<TTagReal>("IMaxAC", &IMaxAC, ind, kWriteZero, 3);
  list.AddNew<TTagReal>("TPNom", &TPNom, ind, kNotZeroNotUndef, 1);
  list.AddNew<TTagReal>("TPMax", &TPMax, ind, kNotZeroNotUndef, 1);
  list.AddNew<TTagReal>("TPLim1", &TPLim1, ind, kNotZeroNotUndef, 1);
  list.AddNew<TTagReal>("TPLimAbs", &TPLimAbs, ind, kNotZeroNotUndef, 1);
  list.AddNew<TTagReal>("PLim1", &PLim1, ind, kNotZeroNotUndef, 3);
  list.AddNew<TTagReal>("PLimAbs", &PLimAbs, ind, kNotZeroNotUndef, 3);
  list.AddNew<TTagReal>("PInEffMax ", &PInEffMax, ind, kNotZeroNotUndef, 3);
  list.AddNew<TTagReal>("PThreshEff", &PThreshEff, ind, kNotZeroNotUndef, 2);
  list.AddNew<TTagReal>("ILimSlope ", &ILimSlope, ind, kNotZeroNotUndef, 3);
  list.AddNew<TTagReal>("VLimSlope ", &VLimSlope, ind, kNotZeroNotUndef, 3);
  list.AddNew<TTagReal>("VOutMin", &VOutMin, ind, kNotZeroNotUndef, 1);
  list.AddNew<TTagReal>("VOutMax", &VOutMax, ind, kNotZeroNotUndef, 1);
  // These two carry the byte codes of old files beside the enum tags above. AfterReadCorrections
  // translates them into ModeAff and UnitAff and then sets them to 0.
  list.AddNew<TTagByte>("ModeAff", &ModeAff_Inf644, ind);
  list.AddNew<TTagByte>("UnitAff", &UnitAff_Inf660, ind);
  list.AddNew<TTagBool>("HasdefaultPThresh", &IsDefaultPThresh, ind);

  // The single profile: written when it holds 3 points or more. When it refers to a voltage profile, a copy
  // is written (the file keeps the two independent).
  std::unique_ptr<TProfile>* single = &fOwnProfil;
  int32_t singleOptions = kTagPrfLineBefore;
  if (writing) {
    // The tag keeps a pointer to the holder of the copy, so the copy is a member and not a local:
    // it has to live until the list has been written. Write releases it afterwards.
    fScratchProfil.reset();
    if (ProfilPIO != nullptr && ProfilPIO != fOwnProfil.get()) {
      fScratchProfil = std::make_unique<TProfile>(1, 11);
      fScratchProfil->CopyInst(ProfilPIO);
      single = &fScratchProfil;
    }
    if (ProfilPIO == nullptr || ProfilPIO->NPtsEff < 3) singleOptions |= kTagOptInactive;
  } else if (!fOwnProfil) {
    // The tag reads into the own profile, so one is made ready before the list is filled.
    NewOwnProfile();
  }
  // Powers in W with the converter's power decimals; a profile built from a database line's efficiencies
  // (5.2 kW at 96.8 %, 5033.6 W out) takes the decimals that hold it, up to 3.
  int nDec = NDecPower(1);
  if (writing && single->get() != nullptr)
    nDec = std::max(ProfileDecimalsHolding(single->get(), true, nDec, 3),
                    ProfileDecimalsHolding(single->get(), false, nDec, 3));
  list.AddNew<TTagCProfile>("ProfilPIO", single, ind, singleOptions, nDec, nDec, nDec);

  // When reading, these tags are active for every converter; when writing, they are left out
  // unless it works on three curves. The arrays are stored from index 1, so element 0 does not
  // appear in the file.
  const int32_t curveOptions = writing && !StoresThreeCurves() ? kTagOptInactive : 0;
  list.AddNew<TTagRealArray>("VNomEff", &VNomEff[1], ind, curveOptions | kWriteZero, 3, 1);
  list.AddNew<TTagRealArray>("EfficMaxV", &EfficMaxV[1], ind, curveOptions | kWriteZero, 3, 3);
  list.AddNew<TTagRealArray>("EfficEuroV", &EfficEuroV[1], ind, curveOptions | kWriteZero, 3, 3);
  static constexpr const char* kNames[4] = {"", "ProfilPIOV1", "ProfilPIOV2", "ProfilPIOV3"};
  for (size_t n = 1; n <= 3; ++n) {
    int32_t o = kTagPrfLineBefore | curveOptions;
    // A level without a profile is left out when writing, although the other levels may still be
    // written.
    if (writing && !ProfilPIOV[n]) o |= kTagOptInactive;
    list.AddNew<TTagCProfile>(kNames[n], &ProfilPIOV[n], ind, o, 1, 1, 1);
  }
}

int TConverter::Write(TDOSStr& S) {
  // An indent of 0 or less selects the fixed record of old files. Read makes the same choice from
  // the same member, so both must be called with the same indent.
  if (NSPIndent <= 0) return WriteLegacy(S);
  const int r = TTaggedObject::Write(S);
  fScratchProfil.reset();
  return r;
}

namespace {

// A stream or encoding failure while reading: told as the reading's error; any other exception is a fault that the
// caller hears as it was raised.
tErrorRec ReadExceptionRec(const std::exception& e) {
  tErrorRec r;
  r.SetError(egGEN_SystemException, {}, e.what());
  r.EContext = T("ReadingConverter");
  return r;
}

}  // namespace

// Reads either form, checks the ranges, then applies the corrections. A stream or encoding failure
// becomes an error record and returns at once, leaving the members read so far in place and the
// corrections undone.
tErrorRec TConverter::Read(TDOSStr& S) {
  tErrorRec rec;
  try {
    if (NSPIndent < 1) {
      rec = ReadLegacy(S);
    } else {
      // Noted before SetTagList, which may create the own profile. If ProfilPIO referred to a
      // voltage profile and the file brought no points for the single one, that reference is kept;
      // otherwise the own profile becomes the current one.
      const TProfile* before = ProfilPIO;
      const bool referredToVoltage = before != nullptr && before != fOwnProfil.get();
      SetTagList(1);
      rec = TagList->ReadTagList(S);
      // The single profile read from the file is the own one.
      if (fOwnProfil && (fOwnProfil->NPtsEff > 0 || !referredToVoltage || ProfilPIO == nullptr))
        ProfilPIO = fOwnProfil.get();
      if (ProfilPIO == nullptr) NewOwnProfile();
    }
  } catch (const std::ios_base::failure& e) {
    return ReadExceptionRec(e);
  } catch (const std::range_error& e) {  // a text that is no valid encoding
    return ReadExceptionRec(e);
  }
  // The ranges are tested on the values as stored, before the corrections replace some of them and
  // build profiles from others. A fatal range error takes the place of the reading's record and
  // skips the corrections.
  if (rec.GetSeverity() < esSerious) {
    if (tErrorRec range = StoredVoltageRangeError(); range.HasFatalError()) return range;
  }
  AfterReadCorrections(rec);
  return rec;
}

// Despite its name it covers the efficiencies and profile points as well as the voltages. The
// first value out of range is reported with its tag, and the search ends there.
tErrorRec TConverter::StoredVoltageRangeError() const {
  // A negative minimum MPP voltage let the array work at any voltage down to below 0 V: the run gave a negative
  // energy to the grid without a word.
  constexpr double kMaxVoltage = 5000;
  const std::pair<const char*, double> voltages[] = {{"VMppMin", VMppMin}, {"VMPPMax", VMPPMax}, {"VAbsMax", VAbsMax}};
  tErrorRec rec;
  // The range test is negated so that a value that is not a number is refused as well. The
  // undefined marker is let through, since it stands for a figure that was not given.
  for (const auto& [tag, v] : voltages)
    if (v != kConvUndef && !(v >= 0 && v <= kMaxVoltage)) {
      char value[40];
      std::snprintf(value, sizeof value, "%g", v);
      rec.SetError(efGEN_ValueOutOfRangeRead, {}, tag, value, RangeText(0, kMaxVoltage));
      return rec;
    }
  // No converter gives out more than it takes in: an efficiency above 100 % (or below 0) was taken by one
  // command and refused by another, or kept and ignored; a profile point of more output than input is the same.
  const std::pair<std::string, double> efficiencies[] = {
      {"EfficMax", EfficMax},         {"EfficEuro", EfficEuro},       {"EfficMaxV[1]", EfficMaxV[1]},
      {"EfficMaxV[2]", EfficMaxV[2]}, {"EfficMaxV[3]", EfficMaxV[3]}, {"EfficEuroV[1]", EfficEuroV[1]},
      {"EfficEuroV[2]", EfficEuroV[2]}, {"EfficEuroV[3]", EfficEuroV[3]}};
  for (const auto& [tag, v] : efficiencies)
    if (v != kConvUndef && !(v >= 0 && v <= 100)) {
      char value[40];
      std::snprintf(value, sizeof value, "%g", v);
      rec.SetError(efGEN_ValueOutOfRangeRead, {}, tag, value, RangeText(0, 100) + " %");
      return rec;
    }
  // The own profile is taken here instead of ProfilPIO, which may refer to one of the three
  // voltage profiles listed after it.
  const std::pair<const char*, const TProfile*> profiles[] = {{"ProfilPIO", fOwnProfil.get()},
                                                              {"ProfilPIOV1", ProfilPIOV[1].get()},
                                                              {"ProfilPIOV2", ProfilPIOV[2].get()},
                                                              {"ProfilPIOV3", ProfilPIOV[3].get()}};
  for (const auto& [tag, prof] : profiles) {
    if (prof == nullptr) continue;
    // The count of points and the size of the array are both respected, so that a count larger
    // than the array does not lead past its end.
    const int n = std::min<int>(prof->NPtsEff, static_cast<int>(prof->Pts.size()));
    for (int i = 0; i < n; ++i) {
      const TProfilePoint& pt = prof->Pts[static_cast<size_t>(i)];
      // The small margin absorbs rounding in the stored figures: at 5000 W in, an output of
      // 5000.000001 W passes and 5000.001 W is refused. The point number in the message counts
      // from 1.
      if (pt.X >= 0 && pt.Y <= pt.X * (1 + 1e-9) + 1e-9) continue;  // NaN fails both
      char value[80];
      std::snprintf(value, sizeof value, "%g,%g", pt.X, pt.Y);
      rec.SetError(efGEN_ValueOutOfRangeRead, {}, std::string(tag) + " Point_" + std::to_string(i + 1) + " (PIn, POut)",
                   value, "PIn >= 0, POut <= PIn");
      return rec;
    }
  }
  return rec;
}

// The old byte codes are translated even after a serious reading error, but everything past that
// step needs sound values and is then skipped. A code outside the tables leaves the enum as it
// was.
void TConverter::AfterReadCorrections(const tErrorRec& readRec) {
  if (ModeAff_Inf644 >= 1 && ModeAff_Inf644 <= 3) ModeAff = kLegacyModes[ModeAff_Inf644];
  ModeAff_Inf644 = 0;
  if (UnitAff_Inf660 >= 1 && UnitAff_Inf660 <= 4) UnitAff = kLegacyUnits[UnitAff_Inf660];
  UnitAff_Inf660 = 0;
  if (readRec.GetSeverity() >= esSerious) return;

  // Zero means that the figure was not given, so it becomes the undefined marker.
  for (double* f : {&PNomDC, &PMaxDC, &VmppNom, &Vmpp_PMax})
    if (IsZero(*f)) *f = kConvUndef;
  // A voltage outside the MPP window cannot be where the maximum power is reached, so it is
  // dropped and not moved to the edge.
  if (Vmpp_PMax < VMppMin || Vmpp_PMax > VMPPMax) Vmpp_PMax = kConvUndef;
  for (double* f : {&INomDC, &IMaxDC, &PMaxOUT})
    if (IsZero(*f)) *f = kConvUndef;
  // The maximum output cannot be lower than the nominal one: with PNomConv 5 kW, a stored 4.6 kW
  // is raised to 5.
  if (PMaxOUT > 0 && PMaxOUT < PNomConv) PMaxOUT = PNomConv;
  DeriveProfiles();
}

void TConverter::DeriveProfiles() {
  // A measured profile that is unusable while the two efficiency figures are sound: the automatic profile
  // takes over (the records are only used for that decision).
  if (UsesEffic3VoltagesGI()) {
    // The bit belongs to the owner, so once one level sets it, the levels after it are rebuilt
    // too. The check of a level has to come before its rebuilding, which would overwrite the
    // measured points.
    for (int n = 1; n <= 3; ++n) {
      if (VerifEfficProfile(n).HasErrorOrWarning()) SetCalculBit(Parent, kConvBitProfilAuto, true);
      if (Parent != nullptr && ((Parent->Calcul >> kConvBitProfilAuto) & 1u) != 0) (void)SetAutoProfile(n, false);
    }
    NoVEff = 1;
  } else {
    // Here the two efficiency figures must pass their own check before the automatic profile is
    // chosen. If they do not, the poor profile stays, unless the owner's bit was already set.
    if (VerifEfficProfile(0).HasErrorOrWarning() && !VerifEfficParams(0).HasErrorOrWarning())
      SetCalculBit(Parent, kConvBitProfilAuto, true);
    // The record is dropped and no message is shown, so a failed calculation does not turn the
    // reading into an error.
    if (Parent != nullptr && ((Parent->Calcul >> kConvBitProfilAuto) & 1u) != 0) (void)SetAutoProfile(0, false);
    NoVEff = 0;
  }
}

// ---------------------------------------------------------------------------------------------------------------
// Legacy record

tErrorRec TConverter::ReadLegacy(TDOSStr& S) {
  // Reads the fields strictly in the order in which WriteLegacy puts them, with nothing in the
  // record to name them. The version of the owner, or of the converter itself when it has none,
  // decides which blocks are present. A field moved in one method must be moved in the other.
  const TVersion v = Parent != nullptr ? Parent->GetVersion() : GetVersion();
  TLegacyRecordCheck check(S);
  const uint8_t mode = S.ReadByte();
  ModeOper = mode == 1 ? cvMPPT : (mode == 2 ? cvDCDC : cvNone);
  CompPMax = static_cast<tConvertLim>(S.ReadByte());
  // In records older than 3.0.0 this byte does not exist, and CompVMax keeps the value it had.
  if (v.IsNewerThanOrEqualTo(3, 0, 0)) CompVMax = static_cast<tConvertLim>(S.ReadByte());
  MonoTri = static_cast<tConvertOut>(S.ReadByte());
  for (double* f : {&PNomConv, &VOutConv, &VMppMin, &VMPPMax, &VAbsMax, &PThresh}) *f = S.ReadReal();
  if (v.IsNewerThanOrEqualTo(3, 2, 0))
    for (double* f : {&PMaxOUT, &EfficMax, &EfficEuro, &IDCMax, &INomDC, &VmppNom}) *f = S.ReadReal();
  if (v.IsNewerThanOrEqualTo(3, 5, 0))
    for (double* f : {&Vmpp_PMax, &PNomDC, &PMaxDC, &IMaxDC, &INomAC, &IMaxAC}) *f = S.ReadReal();
  if (v.IsNewerThanOrEqualTo(4, 5, 1)) {
    // A sixth number follows these five and is read away unused; WriteLegacy puts a 0 there.
    // Leaving it out would shift every later field.
    for (double* f : {&FResNorm, &PInEffMax, &PThreshEff, &ILimSlope, &VLimSlope}) *f = S.ReadReal();
    (void)S.ReadReal();
  }
  if (v.IsNewerThanOrEqualTo(6, 2, 7)) {
    for (double* f : {&TPNom, &TPMax, &TPLim1, &TPLimAbs, &PLim1, &PLimAbs}) *f = S.ReadReal();
    // Four more places without a member, written as 0, that must be consumed to keep the position.
    for (int i = 0; i < 4; ++i) (void)S.ReadReal();
  }
  ModeAff_Inf644 = S.ReadByte();
  UnitAff_Inf660 = S.ReadByte();
  check.RecordEnd();
  // When ProfilPIO refers to a voltage profile, a new own profile is made, so that the single
  // curve is not read over that level's points.
  if (ProfilPIO == nullptr || ProfilPIO != fOwnProfil.get()) NewOwnProfile();
  ProfilPIO->NSPIndent = 0;
  (void)ProfilPIO->Read(S, v);
  check.RecordEnd();
  // The file does not say whether this block follows. Reader and writer both ask
  // UsesEffic3VoltagesGI, so what it depends on must be settled before the converter is read.
  if (UsesEffic3VoltagesGI()) {
    // Measured curves follow, so the automatic mode is switched off; DeriveProfiles switches it on
    // again if one of them proves unusable.
    SetCalculBit(Parent, kConvBitProfilAuto, false);
    for (size_t n = 1; n <= 3; ++n) VNomEff[n] = S.ReadReal();
    for (size_t n = 1; n <= 3; ++n) EfficMaxV[n] = S.ReadReal();
    for (size_t n = 1; n <= 3; ++n) EfficEuroV[n] = S.ReadReal();
    check.RecordEnd();
    for (int n = 1; n <= 3; ++n) {
      TProfile* p = NewVoltageProfile(n);
      p->NSPIndent = 0;
      (void)p->Read(S, v);
      p->Compile(32911);
      check.RecordEnd();
    }
  }
  return check.Result("Reading Converter");
}

// Returns the sum of what the single writes report. The 24 numbers below are written whatever the
// version, which matches ReadLegacy from version 4.5.1 on; the temperature block alone depends on
// the version here.
int TConverter::WriteLegacy(TDOSStr& S) {
  int n = 0;
  n += S.WriteByte(ModeOper == cvMPPT ? 1 : (ModeOper == cvDCDC ? 2 : 0));
  n += S.WriteByte(static_cast<uint8_t>(CompPMax));
  n += S.WriteByte(static_cast<uint8_t>(CompVMax));
  n += S.WriteByte(static_cast<uint8_t>(MonoTri));
  const double reals[] = {PNomConv, VOutConv, VMppMin,  VMPPMax,  VAbsMax,   PThresh,   PMaxOUT,   EfficMax,
                          EfficEuro, IDCMax,  INomDC,   VmppNom,  Vmpp_PMax, PNomDC,    PMaxDC,    IMaxDC,
                          INomAC,   IMaxAC,   FResNorm, PInEffMax, PThreshEff, ILimSlope, VLimSlope, 0};
  for (double r : reals) n += S.WriteReal(r);
  // The temperature block exists from version 6.2.7 on. The reader decides by the version in the owner's header,
  // which the owner stamped just before (the older layout is written as 6.2.6): write it exactly when that
  // version makes the reader expect it, or every following byte would be read out of place.
  const TVersion v = Parent != nullptr ? Parent->GetVersion() : GetVersion();
  if (v.IsNewerThanOrEqualTo(6, 2, 7))
    for (double r : {TPNom, TPMax, TPLim1, TPLimAbs, PLim1, PLimAbs, 0.0, 0.0, 0.0, 0.0}) n += S.WriteReal(r);
  // The display mode and unit as the byte codes the reader turns back into them (0: not given).
  uint8_t modeCode = 0, unitCode = 0;
  // Starts at 1, so a mode outside the table, or none at all, keeps code 0, which the reader
  // ignores.
  for (uint8_t k = 1; k <= 3; ++k)
    if (kLegacyModes[k] == ModeAff) modeCode = k;
  for (uint8_t k = 1; k <= 4; ++k)
    if (kLegacyUnits[k] == UnitAff) unitCode = k;
  n += S.WriteByte(modeCode);
  n += S.WriteByte(unitCode);
  n += S.WriteCLN();
  // Stands in for a missing profile. The reader expects one at each of these places, so an empty
  // one has to be written.
  TProfile empty(1, 11);
  TProfile* p = ProfilPIO != nullptr ? ProfilPIO : &empty;
  p->NSPIndent = 0;
  n += p->Write(S);
  n += S.WriteCLN();
  if (UsesEffic3VoltagesGI()) {
    SetCalculBit(Parent, kConvBitProfilAuto, false);
    for (size_t i = 1; i <= 3; ++i) n += S.WriteReal(VNomEff[i]);
    for (size_t i = 1; i <= 3; ++i) n += S.WriteReal(EfficMaxV[i]);
    for (size_t i = 1; i <= 3; ++i) n += S.WriteReal(EfficEuroV[i]);
    n += S.WriteCLN();
    for (size_t i = 1; i <= 3; ++i) {
      TProfile* q = ProfilPIOV[i] ? ProfilPIOV[i].get() : &empty;
      q->NSPIndent = 0;
      n += q->Write(S);
      n += S.WriteCLN();
    }
  }
  return n;
}

// ---------------------------------------------------------------------------------------------------------------
// Copy and comparison

void TConverter::CopyInst(const TConverter* aConverterSource) {
  // Copying onto itself must stop here, because CopyEffProf releases the profiles of the target
  // before it copies.
  if (aConverterSource == nullptr || aConverterSource == this) return;
  const TConverter& s = *aConverterSource;
  // The owner is shared and not copied: both converters then refer to the same object, including
  // its flag for the automatic profile.
  Parent = s.Parent;
  ModeOper = s.ModeOper;
  CompPMax = s.CompPMax;
  CompVMax = s.CompVMax;
  MonoTri = s.MonoTri;
  PNomConv = s.PNomConv;
  VOutConv = s.VOutConv;
  VMppMin = s.VMppMin;
  VMPPMax = s.VMPPMax;
  VAbsMax = s.VAbsMax;
  PThresh = s.PThresh;
  PMaxOUT = s.PMaxOUT;
  EfficMax = s.EfficMax;
  EfficEuro = s.EfficEuro;
  IDCMax = s.IDCMax;
  INomDC = s.INomDC;
  VmppNom = s.VmppNom;
  Vmpp_PMax = s.Vmpp_PMax;
  PNomDC = s.PNomDC;
  PMaxDC = s.PMaxDC;
  IMaxDC = s.IMaxDC;
  INomAC = s.INomAC;
  IMaxAC = s.IMaxAC;
  FResNorm = s.FResNorm;
  PInEffMax = s.PInEffMax;
  PThreshEff = s.PThreshEff;
  ILimSlope = s.ILimSlope;
  VLimSlope = s.VLimSlope;
  TPNom = s.TPNom;
  TPMax = s.TPMax;
  TPLim1 = s.TPLim1;
  TPLimAbs = s.TPLimAbs;
  PLim1 = s.PLim1;
  PLimAbs = s.PLimAbs;
  VOutMin = s.VOutMin;
  VOutMax = s.VOutMax;
  ModeAff = s.ModeAff;
  ModeAff_Inf644 = s.ModeAff_Inf644;
  UnitAff = s.UnitAff;
  UnitAff_Inf660 = s.UnitAff_Inf660;
  VNomEff = s.VNomEff;
  EfficMaxV = s.EfficMaxV;
  EfficEuroV = s.EfficEuroV;
  IsDefaultPThresh = s.IsDefaultPThresh;
  CopyEffProf(aConverterSource);
  NoVEff = s.NoVEff;
}

// Gives the target its own copies of the profiles and rebuilds the same relation between them. If
// ProfilPIO of the source refers to its second voltage profile, that of the target refers to its
// own second one, not to the source's.
void TConverter::CopyEffProf(const TConverter* aConverterSource) {
  if (aConverterSource == nullptr || aConverterSource == this) return;
  const TConverter& s = *aConverterSource;
  for (int n = 1; n <= 3; ++n) ReleaseVoltageProfile(n);
  ReleaseOwnProfile();
  // Cleared because the profile it pointed to may just have been released. The null also tells the
  // steps below whether the loop has found the voltage profile that the source refers to.
  ProfilPIO = nullptr;
  for (size_t n = 1; n <= 3; ++n) {
    if (!s.ProfilPIOV[n]) continue;
    ProfilPIOV[n] = std::make_unique<TProfile>(1, 11);
    ProfilPIOV[n]->CopyInst(s.ProfilPIOV[n].get());
    if (s.ProfilPIO == s.ProfilPIOV[n].get()) ProfilPIO = ProfilPIOV[n].get();
  }
  // Still null here means that the source's single profile is none of its voltage profiles, so it
  // gets an independent copy.
  if (s.ProfilPIO != nullptr && ProfilPIO == nullptr) NewOwnProfile()->CopyInst(s.ProfilPIO);
  // A converter always has a single profile to work on.
  if (ProfilPIO == nullptr) NewOwnProfile();
}

// Returns 0 for equal converters, otherwise a set of bits from 16 up, each standing for a group of
// members. Every group is examined, so several bits can be set together. The tolerances are
// absolute: a PNomConv of 5.00 equals 5.04 but not 5.10.
uint32_t TConverter::isEqual(const TConverter& e, bool /*Complete*/) const {
  uint32_t r = 0;
  if (ModeOper != e.ModeOper || CompPMax != e.CompPMax || CompVMax != e.CompVMax || MonoTri != e.MonoTri)
    r |= 1u << 16;
  if (Differs(PNomConv, e.PNomConv, 0.05) || Differs(VOutConv, e.VOutConv, 0.5) || Differs(VMppMin, e.VMppMin, 0.5) ||
      Differs(VMPPMax, e.VMPPMax, 0.5) || Differs(VAbsMax, e.VAbsMax, 0.5))
    r |= 1u << 17;
  if (Differs(PThresh, e.PThresh, 1)) r |= 1u << 18;
  // The kind of comparison follows this converter's own state and not that of e, so swapping the
  // two can change the answer when their modes differ.
  const bool autoProfile = UsesProfilAuto();
  if (autoProfile && (Differs(EfficMax, e.EfficMax, 0.01) || Differs(EfficEuro, e.EfficEuro, 0.01) ||
                      Differs(PInEffMax, e.PInEffMax, 0.01) || Differs(PThreshEff, e.PThreshEff, 0.01)))
    r |= 1u << 19;
  if (Differs(PMaxOUT, e.PMaxOUT, 0.05) || Differs(IDCMax, e.IDCMax, 0.05) || Differs(INomDC, e.INomDC, 0.05) ||
      Differs(VmppNom, e.VmppNom, 0.5) || Differs(Vmpp_PMax, e.Vmpp_PMax, 0.5))
    r |= 1u << 20;
  if (Differs(PNomDC, e.PNomDC, 0.001) || Differs(PMaxDC, e.PMaxDC, 0.001) || Differs(IMaxDC, e.IMaxDC, 0.1) ||
      Differs(INomAC, e.INomAC, 0.1) || Differs(IMaxAC, e.IMaxAC, 0.1))
    r |= 1u << 21;
  if (Differs(FResNorm, e.FResNorm, 0.01) || Differs(ILimSlope, e.ILimSlope, 1e-9) ||
      Differs(VLimSlope, e.VLimSlope, 1e-9))
    r |= 1u << 22;
  if (Differs(TPNom, e.TPNom, 0.1) || Differs(TPMax, e.TPMax, 0.1) || Differs(TPLim1, e.TPLim1, 0.1) ||
      Differs(TPLimAbs, e.TPLimAbs, 0.1) || Differs(PLim1, e.PLim1, 0.1) || Differs(PLimAbs, e.PLimAbs, 0.1))
    r |= 1u << 23;
  const bool three = is3Voltages();
  for (size_t i = 1; i <= 3 && three; ++i)
    if (Differs(VNomEff[i], e.VNomEff[i], 0.5)) r |= 1u << 26;
  // An automatic profile follows from its efficiency figures, so these are compared, far more
  // strictly than for bit 19. Otherwise the curves themselves are compared.
  if (autoProfile) {
    if (three) {
      for (size_t i = 1; i <= 3; ++i)
        if (Differs(EfficMaxV[i], e.EfficMaxV[i], 1e-7) || Differs(EfficEuroV[i], e.EfficEuroV[i], 1e-7))
          r |= 1u << 27;
    } else if (Differs(EfficMax, e.EfficMax, 1e-7) || Differs(EfficEuro, e.EfficEuro, 1e-7)) {
      r |= 1u << 27;
    }
  } else {
    const int first = three ? 1 : 0, last = three ? 3 : 0;
    for (int n = first; n <= last; ++n) {
      const TProfile* a = ProfileOf(n);
      const TProfile* b = e.ProfileOf(n);
      // A profile present on one side alone sets bit 28. With both present, bit 29 tells of
      // different points or of a maximum or European efficiency more than 0.1 apart; with both
      // missing there is no difference.
      if ((a == nullptr) != (b == nullptr)) {
        r |= 1u << 28;
      } else if (a != nullptr) {
        const double nan = std::nan("");
        if (a->IsEqual(*b, 55, 0, 0, 0, nan, nan) != 0 ||
            Differs(GetMaxEfficiency(n), e.GetMaxEfficiency(n), 0.1) ||
            Differs(GetEurEfficiency(n), e.GetEurEfficiency(n), 0.1))
          r |= 1u << 29;
      }
    }
  }
  return r;
}

}  // namespace tarvik
