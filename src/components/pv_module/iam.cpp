/*
 * Computes how much of the light striking a module at an angle gets through its front, relative to
 * normal incidence, and stores, checks, compares, imports and exports the law behind it. IAMMode
 * chooses that law. The ASHRAE modes are evaluated directly from B0_IAM, while the others are read
 * from the table IAMProfile, which InitProfil fills from the Fresnel or polynomial formulas or
 * which holds the user's points. FacteurIAM is the entry for simulation: it takes the angle in
 * radians and, when the parent is an array view, averages the laws of its sub-arrays by nominal
 * power. The table holds degrees, so angles are converted at its edge, and it must be compiled
 * after its points change.
 */
#include "components/pv_module/iam.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <string_view>

#include "base/environment/params.h"
#include "components/converters/sub_array_view.h"
#include "util/core/texts.h"
#include "util/core/ui_bridge.h"
#include "util/core/version_number.h"
#include "util/files/clipboard_str.h"
#include "util/files/dos_str.h"
#include "util/files/read_limits.h"
#include "util/math/math_angles.h"
#include "util/math/tags_profile.h"
#include "util/tags/tag_list.h"
#include "util/tags/tags_enum.h"
#include "util/tags/tags_real.h"
#include "util/text/number_format.h"
#include "util/text/separated_fields.h"
#include "util/text/string_utils.h"

namespace tarvik {

namespace {

constexpr int kNIAMPoints = 9;
// The angles are closer together towards 90 degrees, where the factor falls fastest and
// interpolation needs the most support.
constexpr std::array<double, kNIAMPoints> kIAMAngles = {0, 30, 50, 60, 70, 75, 80, 85, 90};
// Coefficients of the powers 1 to 5 of the angle in degrees; the constant term is the 1 added in
// IAMSandia.
constexpr std::array<double, 5> kBSandiaDefault = {-0.002438, 3.103e-4, -1.246e-5, 2.11e-7, -1.36e-9};
// Profile compile options of the IAM profiles: sorted, doubled X removed, straight pieces at the ends.
constexpr int32_t kIAMCompileOpt = 45453;
constexpr int32_t kIAMCheckCompileOpt = 141;

double Clip01(double v) { return std::clamp(v, 0.0, 1.0); }

// Drops the enum prefix, so imAshrae is shown as "Ashrae"; a name without that prefix is kept
// whole.
std::string ModeName(tIAMMode m) {
  std::string s(EnumName(m));
  if (s.size() > 2 && s.compare(0, 2, "im") == 0) s.erase(0, 2);
  return s;
}

// A field of the clipboard table holding only digits, '.', ',' and a leading '-'.
bool IsNumberField(std::string_view f) {
  // Empty fields are not numbers, so doubled or trailing separators are passed over by the import.
  if (f.empty()) return false;
  for (size_t i = 0; i < f.size(); ++i) {
    const char c = f[i];
    if ((c >= '0' && c <= '9') || c == '.' || c == ',') continue;
    if (c == '-' && i == 0) continue;
    return false;
  }
  return true;
}

// Accepts a comma or a point as the decimal mark, whatever the locale. The whole field has to be
// consumed: "1.2.3" passes IsNumberField but fails here, because parsing ends at the second point.
bool ConvertNumber(std::string f, double& v) {
  std::replace(f.begin(), f.end(), ',', '.');
  const char* b = f.data();
  const char* e = b + f.size();
  auto r = std::from_chars(b, e, v);
  return r.ec == std::errc() && r.ptr == e;
}

// A missing profile counts as an empty one. Coordinates are compared after rounding to five
// decimals, so differences from writing and reading a file mostly vanish.
bool SameProfiles(const TProfile* a, const TProfile* b) {
  const int na = a ? a->NPtsEff : 0;
  const int nb = b ? b->NPtsEff : 0;
  if (na != nb) return false;
  auto r5 = [](double x) { return std::round(x * 1e5); };
  for (int k = 1; k <= na; ++k) {
    if (r5(a->P(k).X) != r5(b->P(k).X) || r5(a->P(k).Y) != r5(b->P(k).Y)) return false;
  }
  return true;
}

// The mode as compared: an ASHRAE law with the default b0 is the default law.
tIAMMode ComparedMode(tIAMMode m, double b0) {
  // For example imAshrae with b0 = 0.0505 compares as imDefault, while 0.052 stays imAshrae.
  return (m == imAshrae && std::fabs(b0 - 0.05) < 0.001) ? imDefault : m;
}

}  // namespace

// Both profiles are created before the body runs, because InitInst clears IAMProfile.
TIAM::TIAM(TObjPV* aParentObj)
    : TObjPV(pvIAM, aParentObj),
      IAMProfile(std::make_unique<TProfile>(3, kNIAMPoints)),
      IAMProfileIN(std::make_unique<TProfile>(3, kNIAMPoints)) {
  InitInst(0);
  FindAverageSource();
}

TIAM::~TIAM() = default;

std::unique_ptr<TTaggedObject> TIAM::NewInstance() const { return std::make_unique<TIAM>(); }

void TIAM::InitInst(int aOptions) {
  TObjPV::InitInst(aOptions);
  IAMMode = imDefault;
  B0_IAM = GlobalParams().GetVal(pi_IAMboFact, 0.05);
  N_Glass = 1.526;
  N_EVA = 1.37;
  N_ARCoating = 1.29;
  DGlass = 4.0;
  DArCoating = 0.1;
  BSandia = kBSandiaDefault;
  // Has to follow the mode and B0_IAM, since the text is composed from both.
  Comment = DefaultComment();
  IAMProfile->RAZTableC(kNIAMPoints);
}

// Describes the fields to the tagged file format. Bit 0 of aOptions lists every field; without it
// the list holds the mode and the parameters which that mode uses. The tags keep the addresses of
// this object's own fields, so the list belongs to this instance and follows the mode it had when
// built.
void TIAM::SetTagList(int aOptions) {
  TObjPV::SetTagList(aOptions);
  TTagList& list = *TagList;
  const int32_t ind = list.NSPIndent;
  const bool all = (aOptions & 1) != 0;
  list.AddNew<TTagEnum>("IAMMode", &IAMMode, ind);
  if (all || IsAshraeMode(IAMMode)) list.AddNew<TTagReal>("B0_IAM", &B0_IAM, ind, kTagOptWriteZero, 3);
  if (all || IsFresnelMode(IAMMode)) {
    list.AddNew<TTagReal>("N_Glass", &N_Glass, ind, 0, 3);
    list.AddNew<TTagReal>("N_EVA", &N_EVA, ind, 0, 3);
    list.AddNew<TTagReal>("N_ARCoating", &N_ARCoating, ind, 0, 3);
    list.AddNew<TTagReal>("DGlass", &DGlass, ind, 0, 2);
    list.AddNew<TTagReal>("DArCoating", &DArCoating, ind, 0, 3);
  }
  if (all || IAMMode == imSandia) list.AddNew<TTagRealArray>("BSandia", BSandia.data(), ind, 0, 5, 6);
  if (all || IsProfileMode(IAMMode)) list.AddNew<TTagCProfile>("IAMProfile", &IAMProfile, ind, 0, 1, 5, 0);
}

namespace {

// What a profile of incidence factors read from a file cannot hold: a point off the angles of incidence, a factor
// that is no transmission ratio (measured factors pass 1 a little, never twice the normal's), not a number, or too
// few points to give a factor at all. Such a profile gives a loss of 100 % or none, as if it were data.
constexpr double kIAMReadMaxAngle = 90, kIAMReadMaxFactor = 2;
constexpr int kIAMReadMinPoints = 2, kIAMReadMaxPoints = 1000000;  // at most as many as a profile file may hold

std::string GeneralNumberText(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", v);
  return buf;
}

// Reports the first point that fails and stops. A point (95, 0.2) is reported as an angle outside
// 0 to 90, and (60, 2.5) as a factor outside 0 to 2; when both are wrong the angle is named.
tErrorRec IAMProfileReadCheck(const TProfile& p) {
  tErrorRec rec;
  if (p.NPtsEff < kIAMReadMinPoints) {
    rec.SetError(efGEN_ValueOutOfRangeRead, {}, "IAMProfile NPtsEff", IntStr(p.NPtsEff),
                 RangeText(kIAMReadMinPoints, kIAMReadMaxPoints));
    return rec;
  }
  // The points are in the order of their angles by now: a point is named by its values.
  for (int k = 1; k <= p.NPtsEff; ++k) {
    const TProfilePoint& q = p.P(k);
    const bool angle = q.X >= 0 && q.X <= kIAMReadMaxAngle;  // NaN fails both comparisons
    if (angle && q.Y >= 0 && q.Y <= kIAMReadMaxFactor) continue;
    rec.SetError(efGEN_ValueOutOfRangeRead, {}, angle ? "IAMProfile factor" : "IAMProfile angle",
                 GeneralNumberText(angle ? q.Y : q.X),
                 angle ? RangeText(0, kIAMReadMaxFactor) : RangeText(0, kIAMReadMaxAngle) + " deg");
    return rec;
  }
  return rec;
}

}  // namespace

tErrorRec TIAM::Read(TDOSStr& S) {
  tErrorRec rec = TObjPV::Read(S);
  // Makes sure a profile object exists before the checks and other methods use it without testing.
  if (!IAMProfile) IAMProfile = std::make_unique<TProfile>(3, kNIAMPoints);
  // The profile is examined in the profile modes alone, as in the others it may rightly be empty.
  // It is compiled after passing the check, so a rejected file returns its error with the points
  // as read.
  if (rec.ErrCode == ecNone && IsProfileMode(IAMMode)) {
    rec = IAMProfileReadCheck(*IAMProfile);
    if (rec.ErrCode == ecNone) IAMProfile->Compile(kIAMCompileOpt);
  }
  return rec;
}

int TIAM::Write(TDOSStr& S) {
  UsesTags = true;
  return TObjPV::Write(S);
}

// Reads the short record of WritePartial: a flag byte, b0, the profile if the flag is set, then
// the end of the line. The law itself is not in the record, so the mode comes back as
// imUserProfile or imDefault. Any change to the order must be made in both methods.
void TIAM::ReadPartial(TDOSStr& S) {
  IAMMode = imDefault;
  const uint8_t withProfile = S.ReadByte();
  B0_IAM = S.ReadReal();
  if (withProfile != 0) {
    IAMMode = imUserProfile;
    IAMProfile->NSPIndent = 0;
    // The record carries no version of its own, so a fixed one is handed to the profile reader.
    IAMProfile->Read(S, TVersion(5, 9, 2));
  }
  S.ReadLn();
}

void TIAM::WritePartial(TDOSStr& S) {
  const bool withProfile = UsesProfile();
  S.WriteByte(withProfile ? 1 : 0);
  S.WriteReal(B0_IAM);
  if (withProfile) {
    IAMProfile->NSPIndent = 0;
    IAMProfile->Write(S);
  }
  S.WriteLn("");
}

// Copying from itself or from an object of another class leaves everything unchanged.
void TIAM::CopyInst(const TObjPV& ObjSource) {
  if (&ObjSource == this) return;
  const auto* s = dynamic_cast<const TIAM*>(&ObjSource);
  if (s == nullptr) return;
  TObjPV::CopyInst(ObjSource);
  // The base copy may have changed the parent, so the cached array view is looked up again.
  FindAverageSource();
  IAMMode = s->IAMMode;
  B0_IAM = s->B0_IAM;
  N_Glass = s->N_Glass;
  N_EVA = s->N_EVA;
  N_ARCoating = s->N_ARCoating;
  DGlass = s->DGlass;
  DArCoating = s->DArCoating;
  BSandia = s->BSandia;
  // The points are copied into this object's own profile; the two objects never share one.
  IAMProfile->CopyInst(s->IAMProfile.get());
}

// Returns a mask of the differences found, so 0 means equal. Bits of Options switch the tests on:
// 1 parent, 2 mode, 4 b0, 8 profile, 16 Fresnel parameters; the BSandia coefficients are compared
// whenever this object's mode is imSandia and give 32. This object's mode also decides which
// parameters matter, so with different modes a.IsEqual(b) and b.IsEqual(a) can differ. The
// tolerances ignore small edits: b0 of 0.050 and 0.055 count as equal.
uint32_t TIAM::IsEqual(const TIAM& aIAM, int Options) const {
  uint32_t res = 0;
  if ((Options & 1) && GetParentObj() != aIAM.GetParentObj()) res |= 1u;
  // The default-b0 ASHRAE law is taken as the default law only for the comparison, never written back: the
  // module comparison and the dialogs compare through const objects and snapshots, and a comparison that
  // rewrote the mode would change what a module file writes ("Ashrae" turning to "Default") without any edit.
  if ((Options & 2) && ComparedMode(IAMMode, B0_IAM) != ComparedMode(aIAM.IAMMode, aIAM.B0_IAM)) res |= 2u;
  if ((Options & 4) && IsAshraeMode(IAMMode) && std::fabs(B0_IAM - aIAM.B0_IAM) > 0.01) res |= 4u;
  if ((Options & 8) && IsProfileMode(IAMMode) && !SameProfiles(IAMProfile.get(), aIAM.IAMProfile.get()))
    res |= 8u;
  if ((Options & 16) && IsFresnelMode(IAMMode) &&
      (std::fabs(N_Glass - aIAM.N_Glass) > 0.001 || std::fabs(N_EVA - aIAM.N_EVA) > 0.001 ||
       std::fabs(N_ARCoating - aIAM.N_ARCoating) > 0.001 || std::fabs(DGlass - aIAM.DGlass) > 0.01 ||
       std::fabs(DArCoating - aIAM.DArCoating) > 0.001))
    res |= 16u;
  if (IAMMode == imSandia) {
    for (size_t k = 0; k < BSandia.size(); ++k)
      if (std::fabs(BSandia[k] - aIAM.BSandia[k]) > 1e-6) res |= 32u;
  }
  return res;
}

// Proposes a law from the module's front surface: coated and textured fronts share the coated
// Fresnel law, and plastic is treated as smooth glass. An unlisted surface gives imNone, which
// VerifIAM rejects.
tIAMMode TIAM::IAMModeDefault(tFrontSurface aFrontSurface) {
  switch (aFrontSurface) {
    case fsNotDef: return imDefault;
    case fsNormalGlass: return imFresnelSmooth;
    case fsARCoating:
    case fsTextured: return imFresnelAR;
    case fsPlastic: return imFresnelSmooth;
    default: return imNone;
  }
}

std::string TIAM::DefaultComment() const {
  switch (IAMMode) {
    case imDefault:
    case imAshrae: return T("ASHRAEwithbo") + " = " + ReStr(B0_IAM, 0, 3);
    case imUserProfile: return T("UserDefinedProfile", toCapital);
    case imFresnelSmooth: return T("FresnelSmoothGlass") + ", " + "n = " + ReStr(N_Glass, 0, 3);
    case imFresnelAR:
      return T("FresnelARcoating") + ", " + T("nGlass") + "=" + ReStr(N_Glass, 0, 3) + ", n(AR)=" +
             ReStr(N_ARCoating, 0, 3);
    case imSandia: return T("SandiaModelAccToDB");
    default: return {};
  }
}

bool TIAM::UsesProfile() const { return IsProfileMode(IAMMode); }

// Computes 1 - b0 (1/cos(angle) - 1), with the angle in radians. With b0 = 0.05 at 60 degrees,
// 1/cos is 2 and the factor 0.95. Near 90 degrees the result turns strongly negative, so callers
// have to clip it.
double TIAM::AshraeFactor(double aAngIncR) const {
  if (aAngIncR <= 1e-9) return 1.0;
  return 1.0 - B0_IAM * (1.0 / std::cos(aAngIncR) - 1.0);
}

// Rebuilds the table from the current law at the nine standard angles. Mode imNone leaves an empty
// table. A user profile of four points or more is kept untouched; a shorter one is replaced by the
// ASHRAE curve as a starting point.
void TIAM::InitProfil(int /*OptTest*/) {
  TProfile& p = *IAMProfile;
  if (IAMMode == imNone) {
    p.RAZTableC(kNIAMPoints);
    return;
  }
  if (IAMMode == imUserProfile && p.NPtsEff > 3) return;
  p.RAZTableC(kNIAMPoints);
  for (int k = 1; k <= kNIAMPoints; ++k) {
    const double deg = kIAMAngles[static_cast<size_t>(k - 1)];
    const double a = deg * kIAMDegToRad;
    double y = 1.0;
    switch (IAMMode) {
      case imDefault:
      case imAshrae:
      case imUserProfile: y = AshraeFactor(a); break;
      // Option 0 is the total reflection of bare glass, option 5 that of glass under its coating.
      case imFresnelSmooth: y = IAMFresnel(0, pzAver, a); break;
      case imFresnelAR: y = IAMFresnel(5, pzAver, a); break;
      case imSandia: y = IAMSandia(0, a); break;
      default: break;
    }
    p.P(k).X = deg;
    // The clip is needed at 90 degrees, where the ASHRAE formula goes far below zero.
    p.P(k).Y = Clip01(y);
  }
  // The count is set before compiling, so that the compile works on all nine points.
  p.NPtsEff = kNIAMPoints;
  p.Compile(kIAMCompileOpt);
  // The stored comment names the profile whatever the law (the law itself is shown by DefaultComment).
  if (IAMMode != imUserProfile) Comment = DefaultComment();
  Comment = "IAMProfile";
}

// Brings edited points back into 0 to 1 before compiling, so the compiled curve is built from the
// clipped values.
void TIAM::CheckProfil() {
  if (IAMMode != imNone) {
    for (int k = 1; k <= IAMProfile->NPtsEff; ++k) IAMProfile->P(k).Y = Clip01(IAMProfile->P(k).Y);
  }
  IAMProfile->Compile(kIAMCompileOpt);
}

// Returns the first problem found. The b0 range 0.01 to 0.1 applies to imAshrae alone, and the
// remaining tests concern user profiles; other laws pass at once.
tErrorRec TIAM::VerifIAM(int /*aOptions*/) {
  tErrorRec rec;
  auto fail = [&rec](TErrorCode code, std::string_view key) {
    rec.SetError(code);
    rec.EMessage = T(key);
  };
  if (IAMMode == imNone) {
    fail(efIAM_ChooseIAMMode, "PleaseChooseIAMmode");
    return rec;
  }
  if (IAMMode == imAshrae && (B0_IAM < 0.01 || B0_IAM > 0.1)) {
    fail(efIAM_boIrrealistic, "bo_ParameterIrrealistic");
    return rec;
  }
  if (IAMMode != imUserProfile) return rec;
  rec = IAMProfile->CompileE(kIAMCheckCompileOpt, "VerifIAM");
  if (rec.ErrCode != ecNone) return rec;
  const TProfile& p = *IAMProfile;
  // Tested before the points are read: an empty profile has no first point to look at.
  if (p.NPtsEff < 4) {
    fail(efIAM_AtLeast4Points, "IAMprofileShouldHave4Points");
    return rec;
  }
  // The table is relative to normal incidence, so it has to start at 1; later points may exceed 1
  // by 0.001 for rounding.
  if (std::fabs(p.P(1).Y - 1.0) > 1e-9) {
    fail(efIAM_FirstPointShouldBeOne, "IAMFirstPointShouldBeOne");
    return rec;
  }
  for (int k = 1; k <= p.NPtsEff; ++k) {
    if (p.P(k).Y > 1.001 || p.P(k).Y < 0) {
      fail(efIAM_PointsBetween0and1, "IAMValuesBetween0_1");
      return rec;
    }
  }
  return rec;
}

// Tests a candidate by placing it in this object, running VerifIAM and putting the kept points
// back, so the object changes for the duration of the call. The candidate's points are examined if
// the present mode is imUserProfile; in another mode the answer concerns that mode.
bool TIAM::IsValidProfile(const TProfile& aIAMProfile) {
  TProfile kept;
  kept.CopyInst(IAMProfile.get());
  IAMProfile->CopyInst(&aIAMProfile);
  const tErrorRec rec = VerifIAM();
  IAMProfile->CopyInst(&kept);
  return rec.ErrCode == ecNone;
}

void TIAM::SetParentObj(TObjPV* aParent) {
  TObjPV::SetParentObj(aParent);
  FindAverageSource();
}

// Keeps the result of the cast together with the parent it was made for, so that the factor, asked
// for at many angles, does not repeat the cast.
void TIAM::FindAverageSource() {
  fAverageParent = GetParentObj();
  fAverageView = dynamic_cast<const TArrayView*>(fAverageParent);
}

// Being const, it leaves the cache as it is: with a changed parent the cast is repeated at each
// call until FindAverageSource runs.
const TArrayView* TIAM::AverageSource() const {
  const TObjPV* parent = GetParentObj();
  // A parent set by a path that did not refresh the finding is looked at afresh.
  return parent == fAverageParent ? fAverageView : dynamic_cast<const TArrayView*>(parent);
}

// The angle is in radians. Grazing angles return 0 before any law is evaluated, and the final clip
// covers what the laws leave outside 0 to 1.
double TIAM::FacteurIAM(double aAngIncR) const {
  if (aAngIncR >= kIAMAngleMax) return 0.0;
  const double f = AverageSource() != nullptr ? IAMFactorAverage(aAngIncR) : IAMFactorSimple(aAngIncR);
  return Clip01(f);
}

// The ASHRAE modes need no table. For the others IAMProfile must already be filled and compiled,
// and the angle is turned into degrees to match it. The result is not clipped.
double TIAM::IAMFactorSimple(double aAngIncR) const {
  if (IsAshraeMode(IAMMode)) return AshraeFactor(aAngIncR);
  return IAMProfile->Interpole(aAngIncR / kIAMDegToRad, 1);
}

// Mean of the sub-arrays' factors weighted by nominal power: 30 kW at 0.95 and 10 kW at 0.91 give
// (28.5 + 9.1) / 40 = 0.94. A sub-array without a law is left out along with its power, so it does
// not pull the mean down.
double TIAM::IAMFactorAverage(double aAngIncR) const {
  const TArrayView* src = AverageSource();
  if (src == nullptr) return 1.0;
  double sw = 0, swf = 0;
  const int32_t n = src->NSubArrayViews();
  for (int32_t k = 1; k <= n; ++k) {
    const TSubArrayView* sub = src->SubArrayView(k);
    const TIAM* iam = sub != nullptr ? sub->SubArrayIAM() : nullptr;
    if (iam == nullptr) continue;
    const double w = sub->PNomPVkW();
    sw += w;
    // Calls the simple factor so that a sub-array's law is taken as it stands, without another
    // averaging.
    swf += w * iam->IAMFactorSimple(aAngIncR);
  }
  // Without any nominal power the mean is undefined: the array's own law answers.
  if (sw <= 1e-9) return IAMFactorSimple(aAngIncR);
  return swf / sw;
}

// The orientation of the plane is ignored, as these laws depend on the incidence angle alone.
double TIAM::CB_FacteurIAM(double /*aInclPlR*/, double /*aAzPlR*/, double aAngIncR) const {
  return FacteurIAM(aAngIncR);
}

// Refraction angle from n1 sin(t1) = n2 sin(t2): 60 degrees from air into glass of 1.526 gives a
// sine of 0.5675, about 34.6 degrees. The divisor is kept at 1 or more, so a zero index cannot
// divide by zero.
double TIAM::SnellTheta2(double aTheta1, double aN1, double aN2) {
  if (aTheta1 < 1e-9) return 0.0;
  if (aTheta1 >= 1.570796329) return kIAMAngleMax;
  const double s = std::sin(aTheta1) * aN1 / std::max(aN2, 1.0);
  // Beyond the critical angle there is no refracted ray, and the limit angle is returned without
  // calling the arcsine outside its domain.
  if (s >= 1.0) return kIAMAngleMax;
  return ArcSin(s, "SnellTheta2");
}

// Fresnel reflectance of one interface, for one polarization or the mean of both. The two angles
// must belong together by SnellTheta2.
double TIAM::ReflexionElem(tPolarization aPolarization, double aTheta1, double aTheta2, double aN1, double aN2) {
  if (aPolarization == pzNone) return 0.0;
  // At normal incidence the sine and tangent ratios become 0/0, so this limit replaces them. From
  // air to 1.526 it is (0.526 / 2.526) squared, about 0.043.
  const double r0 = std::pow((aN1 - aN2) / (aN1 + aN2), 2);
  double rPerp = 0, rPar = 0;
  if (aPolarization == pzPerp || aPolarization == pzAver) {
    const double sp = std::sin(aTheta2 + aTheta1);
    if (std::fabs(sp) < 1e-9) {
      rPerp = r0;
    } else {
      const double sm = std::sin(aTheta2 - aTheta1);
      rPerp = (sm * sm) / (sp * sp);
    }
  }
  if (aPolarization == pzParall || aPolarization == pzAver) {
    const double tp = TanSafe(aTheta2 + aTheta1);
    if (std::fabs(tp) < 1e-9) {
      rPar = r0;
    } else {
      const double tm = TanSafe(aTheta2 - aTheta1);
      rPar = (tm * tm) / (tp * tp);
    }
  }
  switch (aPolarization) {
    case pzPerp: return rPerp;
    case pzParall: return rPar;
    default: return (rPerp + rPar) * 0.5;
  }
}

// Reflection of a layer of index aN2 between aN1 and aN3, without repeated reflections inside it.
// Option 1 is the front surface, 3 the part that passes both surfaces, 7 the part returned by the
// back surface, and 15 the sum of front and back; other values give 0. With indices 1, 1.526 and
// 1.37 at normal incidence, r1 = 0.0434 and r2 = 0.0029, so option 15 gives 0.0434 + 0.9566 x
// 0.0029 x 0.9566 = 0.0460.
double TIAM::ReflFresnelLame(int Option, tPolarization aPolarization, double aAngInc, double aN1, double aN2,
                             double aN3) {
  const double th1 = SnellTheta2(aAngInc, aN1, aN2);
  const double th2 = SnellTheta2(th1, aN2, aN3);
  const double r1 = ReflexionElem(aPolarization, aAngInc, th1, aN1, aN2);
  const double r2 = ReflexionElem(aPolarization, th1, th2, aN2, aN3);
  // The returning ray leaves through the front surface, so the angles and indices are swapped.
  const double r3 = ReflexionElem(aPolarization, th1, aAngInc, aN2, aN1);
  switch (Option) {
    case 1: return r1;
    case 3: return (1 - r1) * (1 - r2);
    case 7: return (1 - r1) * r2 * (1 - r3);
    case 15: return r1 + (1 - r1) * r2 * (1 - r3);
    default: return 0.0;
  }
}

// Reflection of the whole front. Options 0, 1 and 2 are the total, front and back parts for bare
// glass; 5 is the total with the coating, 6 and 7 the coating's front and back parts, 8 the glass
// part under the coating, and 9 or more the coating alone. Options 3 and 4 give 0.
double TIAM::ReflFresnelGlob(int Option, tPolarization aPolarization, double aAngInc) const {
  if (aPolarization == pzNone) return 0.0;
  auto one = [&](tPolarization pz) -> double {
    if (Option <= 4) {
      switch (Option) {
        case 0: return ReflFresnelLame(15, pz, aAngInc, 1.0, N_Glass, N_EVA);
        case 1: return ReflFresnelLame(1, pz, aAngInc, 1.0, N_Glass, N_EVA);
        case 2: return ReflFresnelLame(7, pz, aAngInc, 1.0, N_Glass, N_EVA);
        default: return 0.0;
      }
    }
    if (Option == 6) return ReflFresnelLame(1, pz, aAngInc, 1.0, N_ARCoating, N_Glass);
    if (Option == 7) return ReflFresnelLame(7, pz, aAngInc, 1.0, N_ARCoating, N_Glass);
    const double rAR = ReflFresnelLame(15, pz, aAngInc, 1.0, N_ARCoating, N_Glass);
    if (Option >= 9) return rAR;
    const double thAR = SnellTheta2(aAngInc, 1.0, N_ARCoating);
    const double thG = SnellTheta2(thAR, N_ARCoating, N_Glass);
    const double rG = (1 - rAR) * ReflFresnelLame(15, pz, thG, N_ARCoating, N_Glass, N_EVA) *
                      ReflFresnelLame(3, pz, thG, N_Glass, N_ARCoating, 1.0);
    return Option == 8 ? rG : rAR + rG;
  };
  switch (aPolarization) {
    case pzPerp: return one(pzPerp);
    case pzParall: return one(pzParall);
    // Each polarization is followed through all the surfaces before the mean is taken. Averaging
    // at each surface would give another result, because the reflectances are multiplied along the
    // path.
    default: return (one(pzPerp) + one(pzParall)) * 0.5;
  }
}

// Transmitted part relative to normal incidence, so it starts at exactly 1. With reflections of
// 0.046 at normal and 0.141 at the angle, the factor is 0.859 / 0.954 = 0.900. If nothing passes
// at normal incidence the ratio is undefined and 1 is returned.
double TIAM::IAMFresnel(int Option, tPolarization aPolarization, double aAngInc) const {
  const double r0 = ReflFresnelGlob(Option, aPolarization, 0.0);
  const double r = ReflFresnelGlob(Option, aPolarization, aAngInc);
  if (1.0 - r0 > 1e-9) return (1.0 - r) / (1.0 - r0);
  return 1.0;
}

// Weighted difference in percent between the stored law and the Fresnel law, positive when the
// stored law lets more through. The weights add up to 1, so a law that is 0.02 higher at all four
// angles gives 2. An odd aOption compares with bare glass, an even one with coated glass.
double TIAM::OverFresnel(int aOption) const {
  const int f = (aOption & 1) ? 0 : 5;
  constexpr std::array<double, 4> deg = {50, 60, 70, 80};
  constexpr std::array<double, 4> w = {0.51, 0.29, 0.16, 0.04};
  double s = 0;
  for (size_t k = 0; k < deg.size(); ++k) {
    const double a = deg[k] * kIAMDegToRad;
    s += w[k] * 100.0 * (IAMFactorSimple(a) - IAMFresnel(f, pzAver, a));
  }
  return s;
}

double TIAM::IAMSandia(int /*Option*/, double aAngInc) const {
  const double d = aAngInc / kIAMDegToRad;
  double f = 0;
  // Horner's scheme from the highest power down; multiplying after each addition leaves no
  // constant term. With the default coefficients at 10 degrees the sum is -0.0038, and the factor
  // 0.9962.
  for (size_t k = BSandia.size(); k > 0; --k) f = (f + BSandia[k - 1]) * d;
  return 1.0 + f;
}

std::string TIAM::ExportAsLine() {
  // The ASHRAE factor is computed without the table, which may therefore lag behind B0_IAM. It is
  // rebuilt before export, which also changes this object's stored comment.
  if (IsAshraeMode(IAMMode)) InitProfil(0);
  const std::string sep(1, GetSeparCar());
  std::string s;
  for (int k = 1; k <= IAMProfile->NPtsEff; ++k) {
    s += ReStr(IAMProfile->P(k).X, 0, 1) + sep + ReStr(IAMProfile->P(k).Y, 0, 3) + sep;
  }
  return s;
}

// With aMode up to 1 the stored points are listed. A larger aMode is the number of evenly spaced
// angles from 0 to 90 degrees, evaluated through FacteurIAM and thus averaged for an array: 10
// gives steps of 10 degrees. An empty table returns an empty text in either case.
std::string TIAM::ExportAsColumns(int aMode) {
  if (IsAshraeMode(IAMMode)) InitProfil(0);
  if (IAMProfile->NPtsEff <= 0) return {};
  const std::string sep(1, GetSeparCar());
  std::string s = DefaultComment() + "\r\n" + "Angle" + sep + "FIAM" + sep + "\r\n";
  if (aMode <= 1) {
    for (int k = 1; k <= IAMProfile->NPtsEff; ++k)
      s += ReStr(IAMProfile->P(k).X, 0, 1) + sep + ReStr(IAMProfile->P(k).Y, 0, 3) + sep + "\r\n";
  } else {
    for (int k = 1; k <= aMode; ++k) {
      const double deg = 90.0 * (k - 1) / (aMode - 1);
      s += ReStr(deg, 0, 1) + sep + ReStr(FacteurIAM(deg * kIAMDegToRad), 0, 3) + sep + "\r\n";
    }
  }
  return s;
}

int TIAM::GetFromClipboard(int aOption) { return GetFromText(ReadFromClipB(0, false), aOption); }

// Reads angle and factor pairs from pasted text and returns 0 or a mask of import errors. Fields
// that are not numbers, such as headings, are skipped, and the numbers left are taken alternately
// as angle and factor. The first bad number ends the reading. This object changes when aOption is
// 1 and no error was found; other values just check the text.
int TIAM::GetFromText(const std::string& aText, int aOption) {
  if (aText.empty()) return kIAMClipEmpty;
  const char sep = DetectSeparator(aText);
  std::string text;
  text.reserve(aText.size());
  for (char c : aText) {
    if (c == '\r') continue;
    // Line ends become separators, so rows run together: with ';' as separator, "0;1" followed by
    // "30;0.99" is read as 0, 1, 30, 0.99. The separator is detected beforehand, while the lines
    // are still intact.
    text.push_back(c == '\n' ? sep : c);
  }
  TProfile prf(3, 10);
  int res = 0;
  int nAngles = 0;
  bool expectAngle = true;
  size_t pos = 0;
  while (res == 0 && pos <= text.size()) {
    size_t end = text.find(sep, pos);
    if (end == std::string::npos) end = text.size();
    const std::string field = TrimSpaces(std::string_view(text).substr(pos, end - pos));
    pos = end + 1;
    if (!IsNumberField(field)) continue;
    double v = 0;
    if (!ConvertNumber(field, v)) {
      res |= kIAMClipBadNumber;
      break;
    }
    if (expectAngle) {
      if (v < 0 || v > 90) {
        res |= kIAMClipBadAngle;
      } else if (nAngles >= 9) {
        res |= kIAMClipTooMany;
      } else {
        ++nAngles;
        prf.P(nAngles).X = v;
        prf.P(nAngles).Y = 0;
        prf.NPtsEff = nAngles;
      }
    } else {
      if (v < 0 || v > 1) {
        res |= kIAMClipBadFactor;
      } else if (nAngles > 0) {
        prf.P(nAngles).Y = v;
      }
    }
    expectAngle = !expectAngle;
  }
  // Added to any earlier error, so a bad angle in the third row reports both that and too few
  // points.
  if (nAngles < 6) res |= kIAMClipTooFew;
  if (aOption == 1 && nAngles >= 6 && res == 0) {
    // The points are gathered in a local profile first, so a failed import leaves the existing one
    // intact.
    IAMProfile->RAZTableC(std::max(nAngles, kNIAMPoints));
    for (int k = 1; k <= nAngles; ++k) IAMProfile->P(k) = prf.P(k);
    IAMProfile->NPtsEff = nAngles;
    IAMProfile->Compile(kIAMCompileOpt);
    IAMMode = imUserProfile;
    Comment = T("ImportedProfile");
    MessageBoxSafe(T("IAMProfileImported", toPointAfter), T("Information", toCapital), 64);
  }
  return res;
}

// Bit 0 of aOption asks for the text; without it the result is empty. Only the parameters that the
// current mode uses are listed.
std::string TIAM::DisplayStr(int aOption) const {
  if ((aOption & 1) == 0) return {};
  std::string s = Comment + ", IAMMode = " + ModeName(IAMMode);
  if (IsAshraeMode(IAMMode)) {
    s += ", bo_IAM = " + ReStr(B0_IAM, 0, 3);
  } else if (IAMMode == imFresnelSmooth) {
    s += ", n_Glass = " + ReStr(N_Glass, 0, 3);
  } else if (IAMMode == imFresnelAR) {
    s += ", n_Glass = " + ReStr(N_Glass, 0, 3) + ", n_ARCoating = " + ReStr(N_ARCoating, 0, 3);
  } else if (IAMMode == imSandia) {
    for (size_t k = 0; k < BSandia.size(); ++k)
      s += "\r\nBSandia[" + std::to_string(k + 1) + "] = " + ReStr(BSandia[k], 0, 9);
  }
  if (IsProfileMode(IAMMode)) s += "\r\n" + IAMProfile->DisplayStr(0, 1, 3, 1.0, 1.0);
  return s;
}

// Registers a factory, so that a new instance can be created from the class code pvIAM.
bool RegisterIAMClass() {
  return RegisterObjPVClass(pvIAM, [] { return std::unique_ptr<TObjPV>(new TIAM()); });
}

}  // namespace tarvik
